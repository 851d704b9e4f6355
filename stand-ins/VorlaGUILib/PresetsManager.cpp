// The presets manager: the factory presets of the algorithm's preset resource, loading a preset
// into the plug-in, and the Save menu. User preset files and the other preset menus are not kept
// by this library: their operations answer kPresetNotAvailable.
#include <algorithm>

#include "Algorithm.h"
#include "PresetModel.h"
#include "StandardGUI.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using voXML::CXMLElement;

// The Save menu's items, in menu order.
const CMenuItem kSaveMenuItems[] = {
    {"Save Active Setup", 1, 0, eMenuItemSaveActiveSetup},
    {"Save to New File...", 2, 0, eMenuItemSaveToNewFile},
    {"Save to File As...", 3, 0, eMenuItemSaveToFileAs},
    {"Save as Default Preset", 4, 0, eMenuItemSaveAsDefaultPreset},
};

#ifdef _WIN32
bool AppendPlatformItem(void* menu, const CMenuItem& item)
{
    return AppendMenuA(static_cast<HMENU>(menu), MF_STRING, static_cast<UINT_PTR>(item.m_command),
                       item.m_text.c_str()) != FALSE;
}

// The menu mirrors the item list position by position.
bool MakePlatformMenu(CMenuDescription& menu)
{
    HMENU made = CreatePopupMenu();
    if (made == nullptr)
        return false;
    for (const CMenuItem& item : menu.m_items) {
        if (!AppendPlatformItem(made, item)) {
            DestroyMenu(made);
            return false;
        }
    }
    menu.m_menu = made;
    return true;
}
#else
// Natively there is no platform menu; the description alone is built.
bool AppendPlatformItem(void*, const CMenuItem&)
{
    return true;
}

bool MakePlatformMenu(CMenuDescription&)
{
    return true;
}
#endif

cALGORITHM* AlgorithmOf(const CPublicAlg& algorithm)
{
    return algorithm.GetAlgorithm();
}

} // namespace

CPresetsManager::CPresetsManager(const CPublicAlg&) : m_currentSetup(0), m_reserved(0) {}

CPresetsManager::CPresetsManager(const CPresetsManager& other)
    : m_currentSetup(other.m_currentSetup),
      m_currentPresets{other.m_currentPresets[0], other.m_currentPresets[1]},
      m_userFile(other.m_userFile),
      m_lastLoadedFile(other.m_lastLoadedFile),
      m_lastSavedFile(other.m_lastSavedFile),
      m_dynamicFactoryPresets(other.m_dynamicFactoryPresets),
      m_reserved(other.m_reserved),
      m_defaultPresetFile(other.m_defaultPresetFile)
{
    CopyOwned(other);
}

CPresetsManager& CPresetsManager::operator=(const CPresetsManager& other)
{
    if (this == &other)
        return *this;
    ClearOwned();
    m_currentSetup = other.m_currentSetup;
    m_currentPresets[0] = other.m_currentPresets[0];
    m_currentPresets[1] = other.m_currentPresets[1];
    m_userFile = other.m_userFile;
    m_lastLoadedFile = other.m_lastLoadedFile;
    m_lastSavedFile = other.m_lastSavedFile;
    m_dynamicFactoryPresets = other.m_dynamicFactoryPresets;
    m_reserved = other.m_reserved;
    m_defaultPresetFile = other.m_defaultPresetFile;
    CopyOwned(other);
    return *this;
}

CPresetsManager::~CPresetsManager()
{
    ClearOwned();
}

void CPresetsManager::ClearOwned()
{
    for (CPresetInfo* preset : m_factoryPresets)
        delete preset;
    for (CPresetInfo* preset : m_userPresets)
        delete preset;
    for (CMenuDescription* menu : m_menus)
        delete menu;
    m_factoryPresets.clear();
    m_userPresets.clear();
    m_menus.clear();
}

void CPresetsManager::CopyOwned(const CPresetsManager& other)
{
    for (const CPresetInfo* preset : other.m_factoryPresets)
        m_factoryPresets.push_back(new CPresetInfo(*preset));
    for (const CPresetInfo* preset : other.m_userPresets)
        m_userPresets.push_back(new CPresetInfo(*preset));
    for (const CMenuDescription* menu : other.m_menus)
        m_menus.push_back(new CMenuDescription(*menu));
}

// One header per Preset element of the algorithm's preset resource, each keeping its element.
void CPresetsManager::MakeFactoryPresets(const CPublicAlg& algorithm)
{
    if (!m_factoryPresets.empty())
        return;
    const cALGORITHM* alg = AlgorithmOf(algorithm);
    const CXMLElement* tree = alg != nullptr ? alg->GetFactoryPresets() : nullptr;
    if (tree == nullptr)
        return;
    for (const CXMLElement* child : tree->GetChildren()) {
        if (child->m_name.compare("Preset") != 0)
            continue;
        CPresetInfo* preset = new CPresetInfo;
        preset->m_source = new CXMLElement(*child);
        const char* name = child->FindAttribute("Name");
        preset->SetPresetName(name != nullptr ? name : "");
        preset->SetPresetIndex(static_cast<uint32_t>(m_factoryPresets.size()));
        preset->SetResID(alg->GetPresetResourceNumber());
        preset->SetResourceType(VCFourCC(VFourCCValue("XPST")));
        preset->SetFlag(ePresetFactory, true);
        m_factoryPresets.push_back(preset);
    }
}

unsigned long CPresetsManager::GetNumFactoryPresets(const CPublicAlg& algorithm)
{
    MakeFactoryPresets(algorithm);
    return static_cast<unsigned long>(m_factoryPresets.size());
}

long CPresetsManager::GetFactoryPresetName(const CPublicAlg& algorithm, unsigned long index, std::string& name)
{
    MakeFactoryPresets(algorithm);
    if (index >= m_factoryPresets.size())
        return kPresetNoSuchPreset;
    name = m_factoryPresets[index]->GetPresetName();
    return 0;
}

long CPresetsManager::GetFactoryPreset(const CPublicAlg& algorithm, CPresetInfo** preset, unsigned long index)
{
    MakeFactoryPresets(algorithm);
    if (preset == nullptr || index >= m_factoryPresets.size())
        return kPresetNoSuchPreset;
    *preset = m_factoryPresets[index];
    return 0;
}

long CPresetsManager::LoadFactoryPresetToPlugin(const CPublicAlg& algorithm, char* name)
{
    const cALGORITHM* alg = AlgorithmOf(algorithm);
    if (alg == nullptr || name == nullptr)
        return kPresetNoSuchPreset;
    const unsigned long count = GetNumFactoryPresets(algorithm);
    for (unsigned long i = 0; i < count; ++i) {
        if (m_factoryPresets[i]->GetPresetName() != name)
            continue;
        CPresetInfo& preset = *m_factoryPresets[i];
        preset.SetAllLoadFlags(true);
        const long read = CPresetAPI::ReadPresetInfo(algorithm, preset, alg->GetAlgType());
        return read != 0 ? read : LoadPresetToPlugin(algorithm, preset);
    }
    return kPresetNoSuchPreset;
}

long CPresetsManager::LoadPresetToPlugin(const CPublicAlg& algorithm, CPresetInfo& preset)
{
    cALGORITHM* alg = AlgorithmOf(algorithm);
    if (alg == nullptr || preset.GetPresetDataVec()->empty())
        return kPresetNoSuchPreset;
    const sPresetData& payload = *preset.GetPresetDataVec()->front();
    const EPluginSetup setup = alg->m_activeSetup;
    const unsigned long count = std::min<unsigned long>(payload.GetNumParametersData(), alg->GetNumParams());
    for (unsigned long i = 0; i < count && i < payload.m_values.size(); ++i) {
        sCONTROL_PARAM& p = alg->m_params[i];
        if (p.GetFlags().Test(eParamFlagNotSavable) || p.GetFlags().Test(eParamFlagDontSaveToPreset) ||
            !payload.HoldsValue(i))
            continue;
        p.SetRealWorldAndUpdate(payload.m_values[i], setup);
        p.UpdateValueString(setup);
        alg->ParamChangedSelf(i);
    }
    m_currentSetup = setup == eSetupB ? 1 : 0;
    m_currentPresets[m_currentSetup] = preset;
    if (alg->m_GUI != nullptr)
        alg->m_GUI->PresetLoaded();
    return 0;
}

long CPresetsManager::LoadMenu_LoadPreset(const CPublicAlg& algorithm, CPresetInfo* preset)
{
    return preset != nullptr ? LoadPresetToPlugin(algorithm, *preset) : kPresetNoSuchPreset;
}

long CPresetsManager::SaveMenu_PrepareMenu(CMenuDescription& menu)
{
    if (menu.m_title.empty())
        menu.m_title = "Save Preset";
    if (menu.m_menu == nullptr && !MakePlatformMenu(menu))
        return kPresetMenuFailed;
    for (const CMenuItem& item : kSaveMenuItems) {
        if (!AppendPlatformItem(menu.m_menu, item))
            return kPresetMenuFailed;
        menu.m_items.push_back(item);
    }
    return 0;
}

long CPresetsManager::LoadPresetMenu(const CPublicAlg&, VCPoint<short>)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SavePresetMenu(const CPublicAlg&, VCPoint<short>)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SetUserPresetsFile(const CPublicAlg&, CPresetsFileInfo)
{
    return kPresetNotAvailable;
}

long CPresetsManager::UserPresetFile_Open(const CPublicAlg&, const voFM::VCStPath&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::UserPresetFile_Close()
{
    return 0;
}

long CPresetsManager::SaveMenu_PreparePresetUniqueName(const CPublicAlg&, CPresetInfo&, std::vector<CPresetInfo*>&,
                                                       bool& renamed)
{
    renamed = false;
    return kPresetNotAvailable;
}

long CPresetsManager::SaveMenu_SaveToNewFile(const CPublicAlg&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SaveMenu_SaveActiveSetup(const CPublicAlg&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SaveMenu_SaveToFileAs(const CPublicAlg&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SaveMenu_SaveAsDefaultPreset(const CPublicAlg&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_PrepareMenu(const CPublicAlg&, CPresetMenu&, std::vector<CMenuDescription*>&,
                                           bool* hasPresets)
{
    if (hasPresets != nullptr)
        *hasPresets = false;
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_IterateDynamicFactoryPresetsFiles(std::vector<SPresetGroupDesc>::iterator, CPresetMenu&,
                                                                 std::vector<CMenuDescription*>&, bool* hasPresets,
                                                                 long)
{
    if (hasPresets != nullptr)
        *hasPresets = false;
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_IterateOneDynamicFactoryPresetsFile(CPresetMenu&, std::vector<CMenuDescription*>&,
                                                                   bool* hasPresets, std::vector<CPresetInfo*>&, long)
{
    if (hasPresets != nullptr)
        *hasPresets = false;
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_DeletePreset(const CPublicAlg&, CPresetInfo*)
{
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_LoadPluginSpecificPreset(const CPublicAlg&, std::vector<CMenuItem>::iterator)
{
    return kPresetNotAvailable;
}

long CPresetsManager::ComputePresetIndex(unsigned long&, bool, int)
{
    return kPresetNotAvailable;
}

long CPresetsManager::SavePresetFromPlugin(const CPublicAlg&, CPresetInfo&)
{
    return kPresetNotAvailable;
}

long CPresetsManager::LoadPresetFromCurrentPresetSection(const CPublicAlg&, bool)
{
    return kPresetNotAvailable;
}

long CPresetsManager::LoadMenu_OpenUserPresetsFile(const CPublicAlg&)
{
    return kPresetNotAvailable;
}
