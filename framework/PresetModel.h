// Presets as the framework describes them: the header of one preset and its payloads, the preset
// menus' records, and the presets manager that serves the factory presets of the preset resource.
// Reading presets and building menus are the framework library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VCFixedString.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voFM.h"
#include "voXML.h"

class CPublicAlg;
class CPresetInfo;
class CPresetMenu;
struct sPresetData;

// Results of the preset operations.
enum : long
{
    kPresetNoSuchPreset = -2401,
    kPresetMalformed = -2402,     // the preset's description does not read
    kPresetWrongType = -2403,     // made for another kind of plug-in
    kPresetNotAvailable = -2404,  // user preset files and preset menus other than Save are not kept here
    kPresetMenuFailed = -2405,    // the platform menu could not be made or extended
    kPresetNoSaveFolder = -1002,
};

// Bits of a preset header's flags. The load flags say which parts of a payload a read takes.
enum EPresetInfoFlags
{
    ePresetLoadParameters = 0,
    ePresetLoadPluginSpecific = 1,
    ePresetLoadPluginSpecificXML = 2,
    ePresetLoadControlData = 3,
    ePresetReadOnly = 4,
    ePresetFactory = 5,
};

// What a preset-menu item does.
enum EMenuItemType
{
    eMenuItemNone = 0,
    eMenuItemPreset = 1,
    eMenuItemSaveActiveSetup = 7,
    eMenuItemSaveToNewFile = 8,
    eMenuItemSaveToFileAs = 9,
    eMenuItemSaveAsDefaultPreset = 10,
};

// One plug-in-specific block of a payload (a PluginSpecific element: DataType, TagID, TagName ...).
class VORLA_API sPluginSpecific
{
public:
    sPluginSpecific();
    sPluginSpecific(const sPluginSpecific& other);
    sPluginSpecific& operator=(const sPluginSpecific& other);
    virtual ~sPluginSpecific();

    std::vector<VCAttribute>& GetDescriptorMap() { return m_descriptors; }
    const std::vector<VCAttribute>& GetDescriptorMap() const { return m_descriptors; }
    void SetCacheFilePath(const voFM::VCStPath& path) { m_cacheFilePath = path; }

    // The same descriptors in the same order.
    static bool IsSameData(const sPluginSpecific& a, const sPluginSpecific& b);

    std::vector<VCAttribute> m_descriptors;
    voFM::VCStPath m_cacheFilePath;
};

struct sPresetControlData
{
    std::string m_name;
    int32_t m_control = 0;
    int32_t m_value = 0;
    int32_t m_flags = 0;
};

// One payload of a preset (a PresetData element).
struct VORLA_API sPresetData
{
    explicit sPresetData(CPresetInfo* owner);
    sPresetData(const sPresetData& other);
    sPresetData& operator=(const sPresetData& other);
    ~sPresetData() { ClearPluginSpecific(); }

    unsigned long GetNumParametersData() const { return m_numParameters; }
    unsigned long GetNumPluginSpecific() const { return static_cast<unsigned long>(m_pluginSpecific.size()); }
    void ClearPluginSpecific()
    {
        for (sPluginSpecific* block : m_pluginSpecific)
            delete block;
        m_pluginSpecific.clear();
    }

    // Whether the payload holds value i: it has one there and does not mark it absent. A value
    // without a mark counts as held.
    bool HoldsValue(size_t i) const { return i < m_values.size() && (i >= m_absent.size() || m_absent[i] == 0); }

    // Same blocks, same leading fields, equal XML, and equal values as far as the shorter list goes.
    static bool IsSameData(const sPresetData& a, const sPresetData& b);

    int32_t m_setup;    // the setup the payload was saved from, -1 for the current one
    int32_t m_version;  // -1 when made
    std::vector<sPluginSpecific*> m_pluginSpecific;  // owned
    voXML::CXMLElement m_pluginSpecificXML;
    uint32_t m_numParameters;
    std::vector<uint32_t> m_valueIndices;      // the library's: empty where the values stand in parameter order
    std::vector<double> m_values;              // real-world values in plug-in parameter order
    std::vector<uint32_t> m_absent;            // non-zero where the preset holds no value ("*")
    std::vector<sPresetControlData> m_controlData;
    std::string m_valueType;                   // the Parameters element's Type
    int32_t m_reserved;
    CPresetInfo* m_owner;  // not owned
};

// The header of one preset and its payloads.
class VORLA_API CPresetInfo
{
public:
    CPresetInfo();
    CPresetInfo(const CPresetInfo& other);
    CPresetInfo& operator=(const CPresetInfo& other);
    ~CPresetInfo();

    // Sets or clears every load flag.
    void SetAllLoadFlags(bool on);

    const std::string& GetPresetName() const { return m_name; }
    const std::string& GetPresetVersion() const { return m_presetVersion; }
    const std::string& GetGroupType() const { return m_groupType; }
    const std::string& GetPluginName() const { return m_pluginName; }
    const std::string& GetPluginVersion() const { return m_pluginVersion; }
    const std::string& GetInfoString() const { return m_info; }
    const std::string& GetActiveSetup() const { return m_activeSetup; }
    void SetPresetName(const std::string& text) { m_name = text; }
    void SetPresetVersion(const std::string& text) { m_presetVersion = text; }
    void SetGroupType(const std::string& text) { m_groupType = text; }
    void SetPluginName(const std::string& text) { m_pluginName = text; }
    void SetPluginVersion(const std::string& text) { m_pluginVersion = text; }
    void SetInfoString(const std::string& text) { m_info = text; }
    void SetActiveSetup(const std::string& text) { m_activeSetup = text; }

    bool GetFlag(EPresetInfoFlags flag) const { return ((m_flags >> (static_cast<unsigned>(flag) % 32)) & 1u) != 0; }
    void SetFlag(EPresetInfoFlags flag, bool on)
    {
        const uint32_t bit = 1u << (static_cast<unsigned>(flag) % 32);
        m_flags = on ? (m_flags | bit) : (m_flags & ~bit);
    }
    uint32_t GetPresetIndex() const { return m_index; }
    void SetPresetIndex(uint32_t index) { m_index = index; }
    VCFourCC GetGenericType() const { return m_genericType; }
    void SetGenericType(VCFourCC type) { m_genericType = type; }
    VCFourCC GetResourceType() const { return m_resourceType; }
    void SetResourceType(VCFourCC type) { m_resourceType = type; }
    EMenuItemType GetChosenMenuItemType() const { return m_chosenMenuItemType; }
    void SetChosenMenuItemType(EMenuItemType type) { m_chosenMenuItemType = type; }
    int16_t GetResID() const { return m_resID; }
    void SetResID(int16_t id) { m_resID = id; }
    std::vector<sPresetData*>* GetPresetDataVec() { return &m_payloads; }
    // Appends a payload; earlier ones stay.
    void SetPresetData(sPresetData* payload) { m_payloads.push_back(payload); }

    // The library's own: the Preset element that the header was read from (owned), or null.
    voXML::CXMLElement* m_source;

    std::vector<sPresetData*> m_payloads;  // owned
    std::string m_name;
    uint32_t m_flags;
    std::string m_presetVersion;
    std::string m_groupType;
    std::string m_pluginName;
    std::string m_pluginVersion;
    std::string m_info;
    std::string m_activeSetup;
    uint32_t m_index;
    VCFourCC m_genericType;
    EMenuItemType m_chosenMenuItemType;
    VCFourCC m_resourceType;
    int16_t m_resID;

private:
    void ClearPayloads();
    void CopyFrom(const CPresetInfo& other);
};

// A preset file reference.
class VORLA_API CPresetsFileInfo
{
public:
    CPresetsFileInfo();
    CPresetsFileInfo(const CPresetsFileInfo& other);
    CPresetsFileInfo& operator=(const CPresetsFileInfo& other);
    ~CPresetsFileInfo();

    int32_t m_kind;  // the library's
    voFM::VCStPath m_path;
    std::string m_name;
};

struct SPresetGroupDesc
{
    voFM::VCStPath path;
    std::string name;
    std::vector<std::string> files;
    std::vector<std::string> presets;
};

struct VCDynamicFactoryPreset
{
    voFM::VCStPath path;
    int32_t kind = 0;
    std::string name;
    std::string group;
    int32_t index = 0;
    int32_t flags = 0;
};

// One item of a preset menu.
struct CMenuItem
{
    std::string m_text;
    int32_t m_command = 0;
    uint64_t m_data = 0;
    EMenuItemType m_type = eMenuItemNone;
};

// One preset menu: its title, its items and the platform menu that shows them.
class CMenuDescription
{
public:
    std::vector<CMenuItem>* GetMenuItems() { return &m_items; }
    // The platform menu (a menu handle), or null before the menu is built.
    void* GetMenuHandle() const { return m_menu; }

    std::string m_title;
    int16_t m_id = 0;
    uint64_t m_data = 0;
    std::vector<CMenuItem> m_items;
    void* m_menu = nullptr;  // the caller destroys it
};

// Serves the factory presets of the algorithm's preset resource, and the Save menu.
class VORLA_API CPresetsManager
{
public:
    struct VCDynamicFactoryPresetsJustInTime
    {
        bool m_scanned = false;
        std::vector<SPresetGroupDesc> m_groups;
        std::vector<VCDynamicFactoryPreset> m_presets;
    };

    explicit CPresetsManager(const CPublicAlg& algorithm);
    CPresetsManager(const CPresetsManager& other);
    CPresetsManager& operator=(const CPresetsManager& other);

    // The table, in slot order.
    virtual ~CPresetsManager();                                                                     // 0
    virtual long LoadPresetMenu(const CPublicAlg& algorithm, VCPoint<short> where);                // 1
    virtual long SavePresetMenu(const CPublicAlg& algorithm, VCPoint<short> where);                // 2
    virtual long SetUserPresetsFile(const CPublicAlg& algorithm, CPresetsFileInfo file);          // 3
    virtual long UserPresetFile_Open(const CPublicAlg& algorithm, const voFM::VCStPath& path);    // 4
    virtual long UserPresetFile_Close();                                                           // 5
    // This library keeps no default save folder.
    virtual long GetSaveDirectoryDefaultPath(voFM::VCStPath&) { return kPresetNoSaveFolder; }      // 6
    virtual long SaveMenu_PreparePresetUniqueName(const CPublicAlg& algorithm, CPresetInfo& preset,
                                                  std::vector<CPresetInfo*>& existing, bool& renamed); // 7
    virtual long SaveMenu_SaveToNewFile(const CPublicAlg& algorithm);                              // 8
    virtual long SaveMenu_SaveActiveSetup(const CPublicAlg& algorithm);                            // 9
    virtual long SaveMenu_SaveToFileAs(const CPublicAlg& algorithm);                               // 10
    virtual long SaveMenu_SaveAsDefaultPreset(const CPublicAlg& algorithm);                        // 11
    // Appends the Save menu's items to the description and to its menu, which it makes when the
    // description has none yet.
    virtual long SaveMenu_PrepareMenu(CMenuDescription& menu);                                     // 12
    virtual long LoadMenu_PrepareMenu(const CPublicAlg& algorithm, CPresetMenu& menu,
                                      std::vector<CMenuDescription*>& descriptions, bool* hasPresets); // 13
    virtual long LoadMenu_IterateDynamicFactoryPresetsFiles(std::vector<SPresetGroupDesc>::iterator group,
                                                            CPresetMenu& menu,
                                                            std::vector<CMenuDescription*>& descriptions,
                                                            bool* hasPresets, long depth);           // 14
    virtual long LoadMenu_IterateOneDynamicFactoryPresetsFile(CPresetMenu& menu,
                                                              std::vector<CMenuDescription*>& descriptions,
                                                              bool* hasPresets, std::vector<CPresetInfo*>& presets,
                                                              long depth);                           // 15
    virtual long LoadMenu_LoadPreset(const CPublicAlg& algorithm, CPresetInfo* preset);            // 16
    virtual long LoadMenu_DeletePreset(const CPublicAlg& algorithm, CPresetInfo* preset);          // 17
    virtual long LoadMenu_LoadPluginSpecificPreset(const CPublicAlg& algorithm,
                                                   std::vector<CMenuItem>::iterator item);          // 18
    virtual long ComputePresetIndex(unsigned long& index, bool next, int step);                    // 19
    // Applies the first payload's values to the active setup; parameters kept out of presets and
    // values that the preset does not hold are left alone.
    virtual long LoadPresetToPlugin(const CPublicAlg& algorithm, CPresetInfo& preset);             // 20
    virtual long SavePresetFromPlugin(const CPublicAlg& algorithm, CPresetInfo& preset);           // 21
    virtual long LoadPresetFromCurrentPresetSection(const CPublicAlg& algorithm, bool both);       // 22
    virtual long LoadMenu_OpenUserPresetsFile(const CPublicAlg& algorithm);                        // 23

    const CPresetInfo& GetCurrentPreset() const { return m_currentPresets[m_currentSetup == 1 ? 1 : 0]; }

    // The factory presets of the algorithm's preset resource, in resource order.
    unsigned long GetNumFactoryPresets(const CPublicAlg& algorithm);
    long GetFactoryPresetName(const CPublicAlg& algorithm, unsigned long index, std::string& name);
    // The header of a factory preset, kept by the manager; read its payloads with
    // CPresetAPI::ReadPresetInfo. 0 on success.
    long GetFactoryPreset(const CPublicAlg& algorithm, CPresetInfo** preset, unsigned long index);
    // Reads the factory preset of that name whole and applies it.
    long LoadFactoryPresetToPlugin(const CPublicAlg& algorithm, char* name);

    int32_t m_currentSetup;
    CPresetInfo m_currentPresets[2];
    CPresetsFileInfo m_userFile;
    CPresetsFileInfo m_lastLoadedFile;
    CPresetsFileInfo m_lastSavedFile;
    std::vector<CPresetInfo*> m_factoryPresets;  // owned; made on first use
    std::vector<CPresetInfo*> m_userPresets;     // owned
    std::vector<CMenuDescription*> m_menus;      // owned
    VCDynamicFactoryPresetsJustInTime m_dynamicFactoryPresets;
    uint64_t m_reserved;
    CPresetsFileInfo m_defaultPresetFile;

private:
    void MakeFactoryPresets(const CPublicAlg& algorithm);
    void ClearOwned();
    void CopyOwned(const CPresetsManager& other);
};
