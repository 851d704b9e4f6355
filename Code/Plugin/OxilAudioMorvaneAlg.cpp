/*
 * Builds, configures and tears down the algorithm object and answers the framework's requests for
 * its buffers, GUI, controls, preset manager and display texts. The constructor reads the
 * settings, which select the edition; the band count, the starting page, the parameter ranges and
 * whether there is a preset manager follow from it. InitDataSelf later takes the reset values from
 * the "Full Reset" factory preset, applies the edition's scales, opens the meters where the
 * variant asks for them and prepares the graph. The destructor closes the effect client first and
 * leaves the COM apartment last.
 */
#include "OxilAudioMorvaneAlg.h"

#include <objbase.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "Control.h"
#include "ControlPanel.h"
#include "CustomHitTest.h"
#include "DebugTrace.h"
#include "Handles.h"
#include "HyperlinkToggle.h"
#include "MyGUI.h"
#include "MyPresetsManager.h"
#include "RegistryEx.h"
#include "TooltipSlider.h"

namespace {

const char kLanguageKey[] = "Software\\Vorla Audio\\OxilAudioMorvane\\General";
const char kLanguageValue[] = "LangID";
// Read under HKEY_LOCAL_MACHINE, whereas the language key above is read under HKEY_CURRENT_USER.
const char kSettingsKey[] = "Software\\Vorla Audio\\OxilAudio\\General";
const char kFullReset[] = "Full Reset";
const char kDisableLayer[] = "DisableLayer";
const char kHyperlinkToggleClass[] = "HyperlinkToggle";
const char kTooltipSliderClass[] = "TooltipSlider";

constexpr uint32_t kSystemEffectOem = 4;
// The window's pages: 0 and 1.
constexpr DWORD kLastPage = 1;
constexpr int32_t kSystemEffectBands = 10;
constexpr int32_t kOtherBands = 5;

// Band frequencies and Q of bands 1 to 5 take typed text as the nearest whole state.
constexpr unsigned long kWholeStateTextParams[] = {24, 25, 29, 30, 34, 35, 39, 40, 44, 45};

// Towards zero, kept within the integers.
long long Truncated(double value)
{
    // Infinities and values that are not a number become 0; the limits below keep the conversion
    // to an integer defined for very large values.
    if (!std::isfinite(value))
        return 0;
    const double whole = std::trunc(value);
    return static_cast<long long>(std::min(std::max(whole, double(INT_MIN)), double(INT_MAX)));
}

} // namespace

// The active output and sound mode start at -1, so OnPresetChangeNotification takes the first real
// pair it reads as a change. The band count is provisional until ReadSettings knows the edition.
COxilAudioMorvaneAlg::COxilAudioMorvaneAlg(const VorlaComponentInfo& component, VTResContainerType* container)
    : cALGORITHM(component, container),
      m_endpointProperties(),
      m_statusTimerWindow(nullptr),
      m_statusPolling(0),
      m_formatCheckLevel(3),
      m_activePage(0),
      m_viewActive(true),
      m_options(0),
      m_firstActivationDone(false),
      m_languageId(0),
      m_languageRead(false),
      m_metersOnlyTooltipText{},
      m_eqCurve(),
      m_effectClient(nullptr),
      m_launcher(false),
      m_meters(),
      m_metersOpen(false),
      m_metersReopenPending(false),
      m_lastMeterOpenAttempt(0),
      m_heldValueTime(GetTickCount()),
      m_notSupported(false),
      m_metersOnlyTooltip(false),
      m_sliderDragging(false),
      m_savedEnhancementSwitch(0.0),
      m_bandCount(kOtherBands),
      m_fiveBandClamp(false),
      m_systemVolume(),
      m_guiVariant(nullptr),
      m_systemEffectEdition(false),
      m_guiTypeFlag(false),
      m_pendingWindowCommand(0),
      m_endpointId{},
      m_activeOutputMode(-1),
      m_activeSoundMode(-1),
      m_activePresetType(0),
      m_comInitialized(false),
      m_windowThread(GetCurrentThreadId()),
      m_volumeChangePending(false),
      m_setUpGui(nullptr)
{
    // Only an apartment that this object entered is left again at its end: a host thread that is
    // already in another apartment keeps it.
    m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    m_activeSetup = eSetupA;
    ReadSettings();
}

// Settings, variant, edition and band count, in the order they build on each other. A registry
// value that cannot be read leaves its default.
void COxilAudioMorvaneAlg::ReadSettings()
{
    UniqueKey language;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kLanguageKey, 0, KEY_READ, language.put()) == ERROR_SUCCESS) {
        DWORD id = 0, size = sizeof(id);
        // The size check refuses a value shorter than four bytes, which the call itself would
        // accept; a longer one already fails the call. The language then stays 0 and unread.
        if (RegQueryValueExA(language.get(), kLanguageValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&id),
                             &size) == ERROR_SUCCESS &&
            size == sizeof(id)) {
            m_languageId = id;
            m_languageRead = true;
        }
    }

    BYTE guiType[4] = {};
    ReadGuiTypeCode(&guiType[0], &guiType[1], &guiType[2], &guiType[3]);
    m_guiTypeFlag = guiType[3] == 1;

    m_guiVariant = FindGuiVariant(GetAlgSubType().ToString().c_str());
    // The edition comes from the variant row, so the row must be found first; the band count and
    // the default page below both depend on the edition.
    m_systemEffectEdition = IsSystemEffectEditionRow(m_guiVariant);
    m_bandCount = m_systemEffectEdition ? kSystemEffectBands : kOtherBands;
    InitEqCurveState();
    m_activePage = m_systemEffectEdition ? 1 : 0;

    // The default page is written back only when the first read found no page.
    DWORD page = 0;
    // This first read only settles whether a page is stored at all. The page that is shown comes
    // from the second read, through the settings object.
    HKEY query = nullptr;
    bool pageRead = false;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &query) == ERROR_SUCCESS)
        pageRead = ReadActivePageFromKey(query, &page);
    CRegistryEx settings{CRegistryEx::PluginSettings()};
    if (pageRead) {
        // A page that the window does not have keeps the default; the next page switch, or the
        // page written back at the end, puts a good value into the registry.
        DWORD again = 0;
        if (settings.ReadActivePage(&again) && again <= kLastPage)
            m_activePage = again;
        else if (again > kLastPage)
            DebugTrace(kTraceSource, __LINE__, kRefusalTraceLevel, nullptr,
                       "\"ActivePage\" %lu is no page of the window; page %u is shown",
                       static_cast<unsigned long>(again), m_activePage);
    } else {
        settings.WriteActivePage(m_activePage);
    }

    DWORD options = 0;
    if (settings.ReadOptions(&options))
        m_options = options;
}

COxilAudioMorvaneAlg::~COxilAudioMorvaneAlg()
{
    // The system-effect client is closed first.
    VorlaFX_Uninitialize(m_effectClient);
    m_effectClient = nullptr;
    CRegistryEx settings{CRegistryEx::PluginSettings()};
    settings.WriteActivePage(m_activePage);
    m_paramMap.clear();
    // A notification already under way on the system's thread then finds no listener.
    m_systemVolume.SetListener(nullptr);
    m_systemVolume.Unbind();
    m_meters.Close();
    m_presetCounts.clear();
    m_presetNames.clear();
    SetMetersOnlyTooltip(false);
    SetDraggableClients(false, false);
    // Reset by hand because the members' own destructors run after this body, and so after
    // CoUninitialize.
    m_endpointProperties.Reset();
    // The apartment ends after every COM object of this object is gone.
    if (m_comInitialized)
        CoUninitialize();
}

// Only a lack of memory becomes null; any other exception from the constructor reaches the caller.
COxilAudioMorvaneAlg* COxilAudioMorvaneAlg::CreateAlgorithm(const VorlaComponentInfo& component,
                                                            VTResContainerType* container)
{
    try {
        return new COxilAudioMorvaneAlg(component, container);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Both tests must hold: the OEM number alone does not make a row the system-effect edition.
bool COxilAudioMorvaneAlg::IsSystemEffectEditionRow(const GuiVariant* row)
{
    return GuiVariantHasOem(row, kSystemEffectOem) && GuiVariantIsEditionZero(row);
}

// Null for an index past the end, which is why the callers test the pointer before they use it.
sCONTROL_PARAM* COxilAudioMorvaneAlg::Param(unsigned long index)
{
    return index < m_params.size() ? &m_params[index] : nullptr;
}

// For the listed parameters the text becomes a number, the number a state, and the state is
// rounded before it is turned back into a value: a state of 12.5 becomes 13, and -12.5 becomes
// -12, since halves go up. Parameters outside the list take the framework's translation. The
// result is written to realWorld even when the range check then rejects it.
ETranslateTextRetType COxilAudioMorvaneAlg::TranslateTextToRealWorld(unsigned long param, const std::string& text,
                                                                     double& realWorld)
{
    const sCONTROL_PARAM* p = Param(param);
    if (p == nullptr || std::find(std::begin(kWholeStateTextParams), std::end(kWholeStateTextParams), param) ==
                            std::end(kWholeStateTextParams))
        return cALGORITHM::TranslateTextToRealWorld(param, text, realWorld);
    const double state = std::floor(p->RealWorldToState(VUAtof(text.c_str())) + 0.5);
    realWorld = p->StateToRealWorld(state);
    return p->ValidateRealWorld(realWorld) ? eTranslateAccepted : eTranslateRejected;
}

long COxilAudioMorvaneAlg::InitDataSelf()
{
    if (sCONTROL_PARAM* knee = Param(PARAM_VOLUME_HARD_KNEE))
        knee->SetDisplayFunc(DisplayKnee);
    LoadResetValuesFromFullReset();
    SetSetupName(static_cast<EPluginSetup>(-1), "");

    if (m_systemEffectEdition) {
        // The edition's own band ranges are in place before "Full Reset" is loaded further down,
        // so the preset's values meet the scales they will be used with.
        for (int band = 0; band < m_bandCount; ++band) {
            if (sCONTROL_PARAM* gain = Param(BandParam(band, eBandGain)))
                gain->SetScaleLin(-18.0, 18.0, 0.1);
            if (sCONTROL_PARAM* type = Param(BandParam(band, eBandType)))
                type->SetScaleToggle(5);
            if (sCONTROL_PARAM* q = Param(BandParam(band, eBandQ)))
                q->SetScaleLin(0.4, 6.0, 0.01);
        }
        if (sCONTROL_PARAM* span = Param(PARAM_STEREO_SPAN))
            span->SetDisplayFunc(DisplayStereoSpan);
        if (sCONTROL_PARAM* range = Param(PARAM_VOLUME_DYN_RANGE))
            range->SetDisplayFunc(DisplayDynamicRange);
        if (CPresetsManager* manager = GetPresetsManager()) {
            char fullReset[sizeof kFullReset];
            // The name is handed over as a writable copy, as kFullReset is constant; sizeof counts
            // the terminating zero, so the copy stays a complete string.
            std::memcpy(fullReset, kFullReset, sizeof kFullReset);
            manager->LoadFactoryPresetToPlugin(CPublicAlg(this), fullReset);
        }
    }

    // Tells PullParamFromEffect to clamp band frequencies, which the ten-band edition does not
    // want.
    m_fiveBandClamp = !m_systemEffectEdition;
    // A failed opening does not fail the initialisation; the flag only notes that the meters are
    // still to be opened.
    if (GuiVariantHasFlag(m_guiVariant, kGuiVariantMetersFromSharedMemory))
        m_metersReopenPending = !OpenMeters();
    InitEqGraphAxes();
    return 0;
}

// Walks the factory presets until one named "Full Reset" can be fetched and read, and makes its
// values the parameters' reset values. The current values are not touched. The preset calls answer
// 0 for success. Editions without a preset manager return at once and keep the reset values they
// have.
void COxilAudioMorvaneAlg::LoadResetValuesFromFullReset()
{
    CPresetsManager* manager = GetPresetsManager();
    if (manager == nullptr)
        return;
    const CPublicAlg alg(this);
    const unsigned long count = manager->GetNumFactoryPresets(alg);
    for (unsigned long index = 0; index < count; ++index) {
        std::string name;
        CPresetInfo* preset = nullptr;
        if (manager->GetFactoryPresetName(alg, index, name) != 0 || name != kFullReset ||
            manager->GetFactoryPreset(alg, &preset, index) != 0 || preset == nullptr)
            continue;
        preset->SetAllLoadFlags(true);
        if (CPresetAPI::ReadPresetInfo(alg, *preset, VCFourCC()) != 0)
            continue;

        // The first preset that reads is the source, whether or not it has a payload.
        if (!preset->GetPresetDataVec()->empty()) {
            const sPresetData& payload = *preset->GetPresetDataVec()->front();
            // The preset's stated count is not relied on alone: with 80 stated and 78 values held,
            // 78 are used. The loop also stops at the plug-in's own number of parameters.
            const unsigned long values =
                std::min<unsigned long>(payload.GetNumParametersData(), static_cast<unsigned long>(payload.m_values.size()));
            for (unsigned long i = 0; i < values && i < GetNumParams(); ++i) {
                sCONTROL_PARAM& p = m_params[i];
                // Parameters that are never saved, and those for which the preset holds no value,
                // keep their former reset value.
                if (p.GetFlags().Test(eParamFlagNotSavable) || p.GetFlags().Test(eParamFlagDontSaveToPreset) ||
                    !payload.HoldsValue(i))
                    continue;
                p.m_resetRealWorld = payload.m_values[i];
                p.m_resetState = p.RealWorldToState(payload.m_values[i]);
                p.m_changeMark = eChangeMarkRedraw;
            }
        }
        return;
    }
}

// The coefficient buffer of the first memory request, each element written as 0.0, behind the
// state buffer with the initial states.
BUFFER_HEADER* COxilAudioMorvaneAlg::CreateInitialBuffersSelf()
{
    BUFFER_HEADER* coefficients = nullptr;
    // Without a memory request there is no coefficient buffer, and the pointer stays null.
    if (const CProcCodeDesc::SExternBuffDesc* request = GetExternalBuffer(0)) {
        coefficients = NewBuffer(100, m_bufferParam, 0, request->m_unitSize, request->m_theSize, request->m_extraSize);
        if (coefficients != nullptr) {
            char* position = coefficients->Data();
            const char* end = position + coefficients->size;
            // The writer decides how wide an element is and returns the bytes it used, so the
            // position moves by that result. Each turn needs room for a whole double, which keeps
            // writing inside the buffer; a result of 0 or less ends the filling.
            for (uint32_t i = 0; i < request->m_theSize && end - position >= static_cast<long>(sizeof(double)); ++i) {
                const long written = m_coefWriter(0.0, position);
                if (written <= 0)
                    break;
                position += written;
            }
        }
    }
    // A negative state count is treated as 0, because the conversion to unsigned would make it a
    // huge size.
    BUFFER_HEADER* states =
        NewBuffer(0, m_bufferParam, 0, m_stateSizeUnit, static_cast<unsigned long>(std::max(m_numStates, 0)), 0);
    if (states != nullptr)
        GetInitialStates(states->Data());
    return ChainBufs(states, coefficients);
}

long COxilAudioMorvaneAlg::ParamRefreshedSelf(unsigned long param)
{
    if (sCONTROL_PARAM* p = Param(param))
        p->m_changeMark = eChangeMarkNone;
    // The other end of PullParamFromEffect's mark on this parameter: a band's curve is computed
    // there, and the graph is filled again here when the framework refreshes it.
    if (param == PARAM_GRAPH_PEQ)
        RefillEqGraph();
    return 0;
}

void COxilAudioMorvaneAlg::DisposeSelf()
{
    SetDraggableClients(false, false);
    // The object's address serves as the timer's identifier, so instances that share a window do
    // not stop each other's timer.
    if (m_statusTimerWindow != nullptr)
        KillTimer(m_statusTimerWindow, reinterpret_cast<UINT_PTR>(this));
    m_statusPolling = 0;
    m_endpointProperties.Reset();
}

// Each process-code description grows by the equaliser's sections (bands + 1) for its channels.
void COxilAudioMorvaneAlg::AdjustProcessCodeDescsSelf()
{
    // Ten bands make 11 sections. With two channels that adds 2 x (55 + 2) = 114 to the internal
    // memory, sets the extra size to 2 x (110 - 4) = 212 and the unit size to 6 x 11 x 2 - 2 =
    // 130.
    const uint32_t sections = static_cast<uint32_t>(m_bandCount) + 1;
    const uint32_t channels = kEqChannels;
    for (auto& desc : m_processCodeManager.m_descs) {
        // Added to what is there, like the cycles below, so a second run over the same description
        // would count the equaliser twice. The request's two sizes are assigned and would not
        // change.
        desc->m_internalY += channels * (5 * sections + 2);
        if (!desc->m_externBuffDescs.empty()) {
            CProcCodeDesc::SExternBuffDesc& request = desc->m_externBuffDescs.front();
            request.m_extraSize = channels * (10 * sections - 4);
            request.m_unitSize = 6 * sections * channels - 2;
        }
        // Cycle counts are adjusted for this processor family only; other descriptions are
        // finished once their memory is set.
        if (desc->m_processorFamily != eProcessor56k)
            continue;
        std::vector<int32_t>& cycles = desc->m_cyclesList;
        for (size_t i = 0; i < cycles.size() && i < 3; ++i) {
            // An entry of -1 stays as it is, since adding to it would make it look like an
            // ordinary count.
            if (cycles[i] == -1)
                continue;
            // With 11 sections and two channels the first two entries grow by 5 x 11 x 16 = 880
            // and the third by 50 x 11 = 550.
            if (i < 2)
                cycles[i] += static_cast<int32_t>(5 * sections * (channels == 2 ? 16 : 8));
            else
                cycles[i] += static_cast<int32_t>(channels == 2 ? 50 * sections : 25 * sections);
        }
    }
}

// The manager is made at the first request and kept by this object, so callers must not delete it.
// Null means another edition or a lack of memory; in the second case the next call tries again.
CPresetsManager* COxilAudioMorvaneAlg::GetPresetsManager()
{
    if (!m_systemEffectEdition)
        return nullptr;
    if (m_presetsManager == nullptr) {
        CMyPresetsManager* made = new (std::nothrow) CMyPresetsManager(CPublicAlg(this));
        // The preset manager's base is not public; the framework's field holds it as the base.
        m_presetsManager.reset(made != nullptr ? (CPresetsManager*)made : nullptr);
    }
    return m_presetsManager.get();
}

// Gives null when memory runs out. The swallow flag is set before the GUI is handed over, so it
// already holds for the first mouse event.
CStandardGUI_X* COxilAudioMorvaneAlg::CreateGUI(VTResContainerType* container)
{
    CMyGUI* gui = new (std::nothrow) CMyGUI(container);
    if (gui != nullptr)
        gui->m_mouseSwallow = true;
    return gui;
}

// Null means that the class name is not one of the two made here; the comparison is
// case-sensitive.
cControl_X* COxilAudioMorvaneAlg::CreateSpecificControls(CStandardGUI_X* gui, std::string& className)
{
    if (className == kHyperlinkToggleClass)
        return new CHyperlinkToggle(gui);
    if (className == kTooltipSliderClass)
        return new CTooltipSlider(gui);
    return nullptr;
}

void COxilAudioMorvaneAlg::DisplayKnee(double, double realWorld, std::string& text)
{
    // The fraction is dropped first: 1.9 still reads "Hard", while 0.9 reads "Soft".
    text = Truncated(realWorld) == 1 ? "Hard" : "Soft";
}

void COxilAudioMorvaneAlg::DisplayStereoSpan(double, double realWorld, std::string& text)
{
    const long long n = Truncated(realWorld);
    // Whatever is neither 1 nor 2 after truncation reads "Narrow", a value that is not a number
    // included.
    text = n == 1 ? "Normal" : n == 2 ? "Wide" : "Narrow";
}

// The range is kept negative; it reads as a positive number (-60 reads 60).
void COxilAudioMorvaneAlg::DisplayDynamicRange(double, double realWorld, std::string& text)
{
    char digits[32];
    // Truncated stays within the range of int, so the negation cannot overflow in the wider type,
    // and the longest text fits the buffer easily.
    std::snprintf(digits, sizeof digits, "%lld", -Truncated(realWorld));
    text = digits;
}

// Null as long as there is no GUI or its window is not there; the two window searches below start
// from this handle and pass the null on.
HWND COxilAudioMorvaneAlg::GetPluginWindowHandle() const
{
    if (m_GUI == nullptr || m_GUI->GetPluginWindow() == nullptr)
        return nullptr;
    return static_cast<HWND>(m_GUI->GetPluginWindow()->GetPlatformWindow());
}

// The window around the plug-in's own, or the plug-in's own window when it has no parent.
HWND COxilAudioMorvaneAlg::GetPluginWindow() const
{
    HWND window = GetPluginWindowHandle();
    HWND parent = window != nullptr ? GetParent(window) : nullptr;
    return parent != nullptr ? parent : window;
}

// Climbs until a window has no parent. GetParent gives a popup's owner, so the climb can go on
// from a floating plug-in window to the window that owns it.
HWND COxilAudioMorvaneAlg::GetTopLevelWindow() const
{
    HWND window = GetPluginWindowHandle();
    for (HWND parent = window != nullptr ? GetParent(window) : nullptr; parent != nullptr; parent = GetParent(window))
        window = parent;
    return window;
}

HINSTANCE COxilAudioMorvaneAlg::GetResourceInstance() const
{
    return m_resContainer != nullptr ? static_cast<HINSTANCE>(m_resContainer->GetModule()) : nullptr;
}

bool COxilAudioMorvaneAlg::IsDisableLayerControl(cControl_X* control) const
{
    // The edition is tested first, so in other editions a control of this name gets no special
    // treatment.
    return m_systemEffectEdition && control != nullptr && std::strcmp(control->GetNamePtr(), kDisableLayer) == 0;
}

namespace {

// The library's load-time set-up, in this order.
struct LibraryInitialisers
{
    LibraryInitialisers()
    {
        // 1. The hit-test helper's process-wide window map.
        InitHitTestWindowMap();
        // 2. The message that asks the driver package's control application to act.
        InitCplNotifyMessage();
        // 3. The component-code table of the framework header (ComponentCodes.h) and 4. the trace
        // facility's module tag are constants, in place before any of this runs.
    }
};

// Its constructor runs while the library loads, before an algorithm object can be made. The
// language sets no order between this and static objects of other source files, so their
// constructors must not count on the window map or the message.
const LibraryInitialisers g_libraryInitialisers;

} // namespace
