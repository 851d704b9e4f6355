// The presets manager: the factory presets of the algorithm's preset resource, loading a preset
// into the plug-in, the Load menu of the factory presets, the Save menu, and stepping through the
// factory presets. User preset files are not kept by this library: their operations answer
// kPresetNotAvailable.
#ifdef _WIN32
// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "Algorithm.h"
#include "Menu.h"
#include "PresetModel.h"
#include "StandardGUI.h"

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
// The command number becomes the Windows item identifier, which TrackPopupMenuEx later returns to
// SavePresetMenu.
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
        // A half-built menu is destroyed at once, and m_menu is set after the last append, so a
        // failure leaves the description without a handle.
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
    // Answering true lets SaveMenu_PrepareMenu go on and fill m_items while m_menu stays as it
    // was.
    return true;
}
#endif

cALGORITHM* AlgorithmOf(const CPublicAlg& algorithm)
{
    return algorithm.GetAlgorithm();
}

} // namespace

// The algorithm is not used here: factory presets are made on the first request, by
// MakeFactoryPresets.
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
    // The presets and menus are held by pointer and need clones, so they are left out of the
    // initializers above.
    CopyOwned(other);
}

CPresetsManager& CPresetsManager::operator=(const CPresetsManager& other)
{
    // Without this check, ClearOwned would delete the very objects that CopyOwned is about to
    // copy.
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
    // The lists must end up empty, not just their objects deleted: CopyOwned appends to them, and
    // MakeFactoryPresets builds only when its list is empty.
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
    // The list is built once and then kept, so pointers to its presets stay valid between calls.
    // If no preset was found, the next call tries again.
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
        // The preset gets its own copy of the element, which ReadPresetInfo parses later; until
        // then the preset has a header but no payloads.
        preset->m_source = new CXMLElement(*child);
        const char* name = child->FindAttribute("Name");
        preset->SetPresetName(name != nullptr ? name : "");
        // Taken before the push, so it equals the preset's position in the list. Other elements do
        // not count: the third Preset gets 2 even if something else stands between them.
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

// Hands out the manager's own object, not a copy. The caller must not delete it, and it ends when
// the manager is assigned to or destroyed.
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
    // This call also builds the list if needed, so it has to come before the indexing below.
    const unsigned long count = GetNumFactoryPresets(algorithm);
    for (unsigned long i = 0; i < count; ++i) {
        // The match is exact, and with duplicate names the first preset in the list is loaded.
        if (m_factoryPresets[i]->GetPresetName() != name)
            continue;
        CPresetInfo& preset = *m_factoryPresets[i];
        // The flags must be on before the read, since ReadPayload skips parts whose flag is off
        // and a preset without values would then change no parameter.
        preset.SetAllLoadFlags(true);
        // The element is parsed again on each load, replacing the earlier payloads. Passing the
        // algorithm's type refuses a preset that names another type.
        const long read = CPresetAPI::ReadPresetInfo(algorithm, preset, alg->GetAlgType());
        return read != 0 ? read : LoadPresetToPlugin(algorithm, preset);
    }
    return kPresetNoSuchPreset;
}

long CPresetsManager::LoadPresetToPlugin(const CPublicAlg& algorithm, CPresetInfo& preset)
{
    cALGORITHM* alg = AlgorithmOf(algorithm);
    // A preset that has not been read has no payloads, so ReadPresetInfo must have succeeded
    // before this call.
    if (alg == nullptr || preset.GetPresetDataVec()->empty())
        return kPresetNoSuchPreset;
    // The first payload supplies the values, and the active setup receives them.
    const sPresetData& payload = *preset.GetPresetDataVec()->front();
    const EPluginSetup setup = alg->m_activeSetup;
    // Preset and plug-in may differ in length: 4 stored values and 3 parameters give 3 writes,
    // while 3 values and 4 parameters leave the last parameter alone.
    const unsigned long count = std::min<unsigned long>(payload.GetNumParametersData(), alg->GetNumParams());
    for (unsigned long i = 0; i < count && i < payload.m_values.size(); ++i) {
        sCONTROL_PARAM& p = alg->m_params[i];
        // A parameter that is not saved to presets, or for which the payload holds no value, is
        // skipped and keeps its present setting.
        if (p.GetFlags().Test(eParamFlagNotSavable) || p.GetFlags().Test(eParamFlagDontSaveToPreset) ||
            !payload.HoldsValue(i))
            continue;
        // The value is set first, then its text is refreshed for the same setup, and the algorithm
        // is told last, when both are in place.
        p.SetRealWorldAndUpdate(payload.m_values[i], setup);
        p.UpdateValueString(setup);
        alg->ParamChangedSelf(i);
    }
    m_currentSetup = setup == eSetupB ? 1 : 0;
    // A deep copy, so the current preset survives changes to the list it came from.
    // ComputePresetIndex and the Load menu's check mark later recognise it by name.
    m_currentPresets[m_currentSetup] = preset;
    // The GUI is told last, after the parameters and the current preset have been updated; a
    // plug-in without an open GUI loads the same way.
    if (alg->m_GUI != nullptr)
        alg->m_GUI->PresetLoaded();
    return 0;
}

long CPresetsManager::LoadMenu_LoadPreset(const CPublicAlg& algorithm, CPresetInfo* preset)
{
    return preset != nullptr ? LoadPresetToPlugin(algorithm, *preset) : kPresetNoSuchPreset;
}

// Adds the save items to a description. A null m_menu is first created with the items already
// listed; an existing one is extended. Items are appended on each call, so a second call on the
// same description would list them twice.
long CPresetsManager::SaveMenu_PrepareMenu(CMenuDescription& menu)
{
    if (menu.m_title.empty())
        menu.m_title = "Save Preset";
    if (menu.m_menu == nullptr && !MakePlatformMenu(menu))
        return kPresetMenuFailed;
    for (const CMenuItem& item : kSaveMenuItems) {
        // The platform item goes in before the list entry, so a failed append does not leave an
        // entry in m_items without its menu item. The handle stays in m_menu for the caller to
        // destroy.
        if (!AppendPlatformItem(menu.m_menu, item))
            return kPresetMenuFailed;
        menu.m_items.push_back(item);
    }
    return 0;
}

#ifdef _WIN32
namespace {

// The plug-in window and the point of the view (where) on the screen; null without a window.
HWND MenuWindow(const cALGORITHM* alg, VCPoint<short> where, POINT& screen)
{
    const CStandardGUI_X* gui = alg != nullptr ? alg->m_GUI : nullptr;
    HWND window = gui != nullptr && gui->GetPluginWindow() != nullptr
                      ? static_cast<HWND>(gui->GetPluginWindow()->GetPlatformWindow())
                      : nullptr;
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    // The point is relative to the view, so the view's origin in the window is added before
    // converting to the screen: a point of 10 with an origin of 30 is client coordinate 40.
    screen = POINT{where.h + gui->m_windowOrigin.h, where.v + gui->m_windowOrigin.v};
    ClientToScreen(window, &screen);
    // Mouse capture still held by the plug-in window is given up before the menu is shown; capture
    // held elsewhere is left alone.
    if (GetCapture() == window)
        ReleaseCapture();
    return window;
}

} // namespace

// The factory presets, the current one checked; the one chosen is loaded. Dismissing the menu
// loads nothing and answers 0.
long CPresetsManager::LoadPresetMenu(const CPublicAlg& algorithm, VCPoint<short> where)
{
    POINT screen = {};
    HWND window = MenuWindow(AlgorithmOf(algorithm), where, screen);
    if (window == nullptr)
        return kPresetMenuFailed;
    VCMenuItemData root;
    const unsigned long count = GetNumFactoryPresets(algorithm);
    // The position doubles as the item number, a short, so the loop stops before 32767 and the
    // cast cannot overflow.
    for (unsigned long i = 0; i < count && i < 0x7FFF; ++i) {
        VCMenuItemData* item = root.AddSubItem(new VCMenuItemData(m_factoryPresets[i]->GetPresetName().c_str(),
                                                                  static_cast<short>(i)));
        // Compared by name, so the mark follows the preset loaded last into the current setup, and
        // no item is checked if that name is not in the list.
        item->SetChecked(m_factoryPresets[i]->GetPresetName() == GetCurrentPreset().GetPresetName());
    }
    VCMenu menu;
    if (!menu.Build(root))
        return kPresetMenuFailed;
    const long chosen = menu.Track(window, screen.x, screen.y);
    if (chosen < 0)
        return 0;
    // The item number is the position in m_factoryPresets. The local string gives the loader the
    // writable char pointer it asks for.
    std::string name = m_factoryPresets[static_cast<size_t>(chosen)]->GetPresetName();
    return LoadFactoryPresetToPlugin(algorithm, &name[0]);
}

// The Save menu (SaveMenu_PrepareMenu's items); the item chosen runs its save operation.
long CPresetsManager::SavePresetMenu(const CPublicAlg& algorithm, VCPoint<short> where)
{
    POINT screen = {};
    HWND window = MenuWindow(AlgorithmOf(algorithm), where, screen);
    if (window == nullptr)
        return kPresetMenuFailed;
    CMenuDescription menu;
    const long prepared = SaveMenu_PrepareMenu(menu);
    // Preparation can fail with a menu already created, so the handle is destroyed before the
    // error is returned.
    if (prepared != 0 || menu.m_menu == nullptr) {
        if (menu.m_menu != nullptr)
            DestroyMenu(static_cast<HMENU>(menu.m_menu));
        return prepared != 0 ? prepared : long(kPresetMenuFailed);
    }
    // TPM_RETURNCMD makes the call return the chosen item's identifier instead of posting a
    // command message. 0 means nothing was chosen, which is why the items' commands start at 1.
    const int command = static_cast<int>(TrackPopupMenuEx(static_cast<HMENU>(menu.m_menu),
                                                          TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON,
                                                          screen.x, screen.y, window, nullptr));
    // The handle is no longer needed once the choice is known; the search below uses the
    // description's own item list.
    DestroyMenu(static_cast<HMENU>(menu.m_menu));
    for (const CMenuItem& item : menu.m_items) {
        if (command == 0 || item.m_command != command)
            continue;
        switch (item.m_type) {
        case eMenuItemSaveActiveSetup:
            return SaveMenu_SaveActiveSetup(algorithm);
        case eMenuItemSaveToNewFile:
            return SaveMenu_SaveToNewFile(algorithm);
        case eMenuItemSaveToFileAs:
            return SaveMenu_SaveToFileAs(algorithm);
        case eMenuItemSaveAsDefaultPreset:
            return SaveMenu_SaveAsDefaultPreset(algorithm);
        default:
            return 0;
        }
    }
    return 0;
}
#else
// Natively there are no platform menus to show.
long CPresetsManager::LoadPresetMenu(const CPublicAlg&, VCPoint<short>)
{
    return kPresetMenuFailed;
}

long CPresetsManager::SavePresetMenu(const CPublicAlg&, VCPoint<short>)
{
    return kPresetMenuFailed;
}
#endif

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
    // No user file is ever opened here, so closing has nothing to do and succeeds, unlike the
    // other file operations.
    return 0;
}

long CPresetsManager::SaveMenu_PreparePresetUniqueName(const CPublicAlg&, CPresetInfo&, std::vector<CPresetInfo*>&,
                                                       bool& renamed)
{
    // The output is set even though the call fails, so the caller does not read an undefined flag.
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
    // The pointer is optional. When given, it is cleared so that a caller who looks at it sees no
    // presets.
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

// The factory preset step places after (next) or before the current one, wrapping round; from a
// current preset that is no factory preset, the first or the last.
long CPresetsManager::ComputePresetIndex(unsigned long& index, bool next, int step)
{
    const long count = static_cast<long>(m_factoryPresets.size());
    if (count == 0)
        return kPresetNoSuchPreset;
    const std::string& current = GetCurrentPreset().GetPresetName();
    long at = -1;
    // An empty current name means nothing has been loaded, so the search is skipped and at stays
    // -1, even if a factory preset has no name.
    for (long i = 0; i < count && !current.empty(); ++i)
        if (m_factoryPresets[static_cast<size_t>(i)]->GetPresetName() == current)
            at = i;
    // The sign of step is dropped because next gives the direction, and a step of 0 counts as 1.
    // The remainder keeps the distance below count.
    const long places = std::max(1, std::abs(step)) % count;
    if (at < 0)
        index = static_cast<unsigned long>(next ? 0 : count - 1);
    else
        index = static_cast<unsigned long>(((at + (next ? places : -places)) % count + count) % count);
    return 0;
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
