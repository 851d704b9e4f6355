// The algorithm's first activation, its idle step, the one-second status timer and the status
// logic that enables or disables the controls for the endpoint the window serves. Everything here
// runs on the thread that owns the plug-in window.
#include "OxilAudioMorvaneAlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "DebugTrace.h"
#include "LocalizedStrings.h"
#include "ModeMapping.h"
#include "StandardGUI.h"

namespace {

constexpr UINT kStatusTimerPeriodMs = 1000;
// The private message by which the host minimises its window.
constexpr UINT kMinimiseMessage = 0x32E0;
constexpr uint32_t kLocalisedLabelsOem = 5;
constexpr UINT kMetersOnlyTooltipString = 900;
constexpr char kRenderEffect[] = "APORenderGFX";
constexpr char kVsdRenderEffect[] = "APOVSDRenderGFX";
// An active preset of this name counts as no preset.
constexpr char kDisabledPresetName[] = "disabled";
constexpr size_t kStatusMessageSize = 300;

// The status messages, built in and not localised.
constexpr char kStereoOnlyMessage[] =
    "OxilAudio supports stereo output only\r\nThe system is currently configured to %u channels";
constexpr char kRatesMessage[] = "OxilAudio supports sample rates from 32kHz to 96kHz and stereo output only\r\n"
                                 "The system is currently configured to %gkHz and %u channels";
constexpr char kSysFxDisabledMessage[] = "Audio enhancement for this device is disabled.\r\n ";
constexpr char kInternalSpeakersMessage[] = "OxilAudio processes internal speakers output only\r\n";

// The launcher's text by the variant's edition.
constexpr const char* kLauncherTexts[] = {
    "Vorla OXILAudio delivers studio quality\nsound for an enhanced listening experience.",
    "Vorla OXILVolume SD delivers studio quality\nsound for an enhanced listening experience.",
    "Vorla OXILAudio LE delivers studio quality\nsound for an enhanced listening experience.",
};

// Each edition's logo; the launcher shows only its own.
struct EditionLogo
{
    unsigned long param;
    int32_t edition;
};
constexpr EditionLogo kEditionLogos[] = {
    {PARAM_LOGO_OXIL_AUDIO, 0},
    {PARAM_LOGO_OXIL_AUDIO_LE, 2},
    {PARAM_LOGO_OXIL_VOLUME_SD, 1},
};

// The labels that take the string table's text, in this order.
struct LabelString
{
    unsigned long param;
    UINT stringId;
};
constexpr LabelString kLocalisedLabels[] = {
    {PARAM_LABEL_HEADPHONES_SMALL, 811}, {PARAM_LABEL_HEADPHONES_MEDIUM, 813}, {PARAM_LABEL_HEADPHONES_LARGE, 814},
    {PARAM_LABEL_SOUNDMODE_CINEMA, 801}, {PARAM_LABEL_SOUNDMODE_MUSIC, 800},   {PARAM_LABEL_SOUNDMODE_GAMES, 802},
    {PARAM_SHOW_ON_HEADPHONES_PLUGGED, 817}, {PARAM_LABEL_COPYRIGHT, 804},    {PARAM_RESET, 803},
};

// Preset names are kept by (sound mode << 16) | output mode: modes beyond 16 bits would share a key
// with others.
constexpr int kLargestNamedMode = 0xFFFF;
constexpr uint32_t PresetNameKey(int outputMode, int soundMode)
{
    return (static_cast<uint32_t>(soundMode) << 16) | (static_cast<uint32_t>(outputMode) & kLargestNamedMode);
}

// Whether the byte lies in memory that can be read, and how many bytes from it do.
size_t ReadableBytesAt(const char* at)
{
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(at, &region, sizeof(region)) != sizeof(region) || region.State != MEM_COMMIT)
        return 0;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if ((region.Protect & kReadable) == 0 || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) != 0)
        return 0;
    return static_cast<const char*>(region.BaseAddress) + region.RegionSize - at;
}

// The window's user data as the endpoint identifier: a text that begins with '{', cut to fit. The
// host may keep anything there, so only memory that can be read is read.
void CopyEndpointIdFromWindow(HWND window, char (&endpointId)[261])
{
    const char* text = reinterpret_cast<const char*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    size_t readable = text != nullptr ? ReadableBytesAt(text) : 0;
    if (readable == 0 || text[0] != '{')
        return;
    size_t length = 0;
    while (length + 1 < sizeof(endpointId)) {
        if (readable == 0 && (readable = ReadableBytesAt(text + length)) == 0)
            break;
        if (text[length] == '\0')
            break;
        endpointId[length] = text[length];
        ++length;
        --readable;
    }
    endpointId[length] = '\0';
}

} // namespace

void COxilAudioMorvaneAlg::SetupOnFirstActivate()
{
    if (m_firstActivationDone) {
        TakeOverNewGui();
        return;
    }
    m_firstActivationDone = true;
    m_setUpGui = m_GUI;

    if (m_systemEffectEdition)
        BuildEffectParamMap();
    if (GuiVariantHasFlag(m_guiVariant, kGuiVariantLauncher))
        ApplyLauncherTexts();

    const HWND pluginWindow = GetPluginWindowHandle();
    m_statusTimerWindow = GetPluginWindow();
    if (m_statusTimerWindow != nullptr) {
        m_windowThread = GetWindowThreadProcessId(m_statusTimerWindow, nullptr);
        CopyEndpointIdFromWindow(m_statusTimerWindow, m_endpointId);
    }
    m_formatCheckLevel = 3;

    if (!m_launcher) {
        char effect[sizeof(kVsdRenderEffect) + 1 + sizeof(m_endpointId)];
        const char* kind = m_guiVariant != nullptr && m_guiVariant->edition == 1 ? kVsdRenderEffect : kRenderEffect;
        if (m_endpointId[0] != '\0')
            std::snprintf(effect, sizeof(effect), "%s;%s", kind, m_endpointId);
        else
            std::snprintf(effect, sizeof(effect), "%s", kind);
        m_effectClient = VorlaFX_Initialize(effect);
        m_endpointProperties.SetDeviceId(m_endpointId);
        m_endpointProperties.UpdateDeviceFormat();
    }

    // The skin is drawn left to right whatever the host's layout.
    if (pluginWindow != nullptr)
        SetWindowLongPtrA(pluginWindow, GWL_EXSTYLE, GetWindowLongPtrA(pluginWindow, GWL_EXSTYLE) & ~WS_EX_LAYOUTRTL);
    // Launchers run the timer too; their status logic returns at once.
    StartStatusTimer();

    if (GuiVariantHasOem(m_guiVariant, kLocalisedLabelsOem)) {
        if (m_languageRead && m_languageId != 0)
            SetThreadLocale(m_languageId);
        LoadLocalizedLabels();
    }

    if (m_systemEffectEdition) {
        SetParamValue(PARAM_COLLAPSE, m_activePage);
        ApplyCollapseState();
    }

    if (IsMetersOnlyVariant()) {
        LoadLocalizedString(GetResourceInstance(), kMetersOnlyTooltipString, m_metersOnlyTooltipText,
                            static_cast<int>(sizeof(m_metersOnlyTooltipText) / sizeof(m_metersOnlyTooltipText[0])));
        m_metersOnlyTooltip = true;
        m_formatCheckLevel = 4;
        SetDraggableClients(true, false);
        m_systemVolume.Init(m_endpointId);
        m_systemVolume.SetListener(this);
        OnVolumeChanged(nullptr);
    } else if (GuiVariantHasFlag(m_guiVariant, kGuiVariantFollowsSystemVolume)) {
        m_systemVolume.Init(m_endpointId);
    }
    if (m_systemEffectEdition)
        m_systemVolume.Init(m_endpointId);

    LoadPresetNamesFromEffect();

    if (m_systemEffectEdition) {
        EnsurePresetTypes();
        PullAllParamsFromEffect(0);
        RefreshBandCurves();
        int outputMode = -1, soundMode = -1;
        if (VorlaFX_Preset_GetActive(m_effectClient, &outputMode, &soundMode)) {
            m_activeOutputMode = outputMode;
            m_activeSoundMode = soundMode;
        } else {
            outputMode = soundMode = -1;
        }
        uint32_t type = 0;
        if (VorlaFX_Preset_GetType(m_effectClient, outputMode, soundMode, &type))
            m_activePresetType = type;
    }

    UpdateEnableState();
}

void COxilAudioMorvaneAlg::ApplyLauncherTexts()
{
    m_launcher = true;
    const int32_t edition = m_guiVariant->edition;
    if (edition >= 0 && edition < static_cast<int32_t>(sizeof(kLauncherTexts) / sizeof(kLauncherTexts[0])))
        if (sCONTROL_PARAM* text = Param(PARAM_LABEL_LAUNCHER_TEXT))
            text->SetLabelString(kLauncherTexts[edition]);
    for (const EditionLogo& logo : kEditionLogos) {
        SetParamDisabled(logo.param, logo.edition != edition);
        MarkParamChanged(logo.param);
    }
}

void COxilAudioMorvaneAlg::StartStatusTimer()
{
    // Without a window the system would choose the timer's id, and the timer procedure finds the
    // algorithm by its id.
    if (m_statusTimerWindow == nullptr)
        return;
    SetTimer(m_statusTimerWindow, reinterpret_cast<UINT_PTR>(this), kStatusTimerPeriodMs, StatusTimerProc);
    m_statusPolling = 1;
}

void COxilAudioMorvaneAlg::LoadPresetNamesFromEffect()
{
    if (m_effectClient == nullptr)
        return;
    m_presetCounts.clear();
    m_presetNames.clear();
    int outputCount = 0;
    if (!VorlaFX_Preset_GetCount(m_effectClient, &outputCount))
        outputCount = 0;
    for (int outputMode = 0; outputMode < outputCount && outputMode <= kLargestNamedMode; ++outputMode) {
        int32_t named = 0;
        for (int soundMode = 0; soundMode <= kLargestNamedMode; ++soundMode) {
            char name[200] = "";
            if (!VorlaFX_Preset_GetName(m_effectClient, name, outputMode, soundMode))
                break;
            name[sizeof(name) - 1] = '\0';
            if (name[0] == '\0')
                break;
            m_presetNames[PresetNameKey(outputMode, soundMode)] = name;
            ++named;
        }
        if (named > 0)
            m_presetCounts.push_back(PresetCount{outputMode, named});
    }
}

// A GUI made again after the first activation: the draggable clients attach to its window again
// (they stay detached while the page is not shown) and its labels are localised like the first
// GUI's.
void COxilAudioMorvaneAlg::TakeOverNewGui()
{
    if (m_GUI == nullptr || m_GUI == m_setUpGui)
        return;
    m_setUpGui = m_GUI;
    if (m_firstDraggable.m_window != nullptr || m_secondDraggable.m_window != nullptr)
        SetDraggableClients(true, m_firstDraggable.m_captionRect.bottom != 0);
    if (GuiVariantHasOem(m_guiVariant, kLocalisedLabelsOem))
        LoadLocalizedLabels();
}

const COxilAudioMorvaneAlg::PresetCount* COxilAudioMorvaneAlg::FindPresetCount(int32_t outputMode) const
{
    for (const PresetCount& counted : m_presetCounts)
        if (counted.outputMode == outputMode)
            return &counted;
    return nullptr;
}

void COxilAudioMorvaneAlg::LoadLocalizedLabels()
{
    for (const LabelString& label : kLocalisedLabels)
        SetParamLabelFromStringTable(label.param, label.stringId);
}

void COxilAudioMorvaneAlg::SetParamLabelFromStringTable(unsigned long param, UINT stringId)
{
    sCONTROL_PARAM* p = Param(param);
    wchar_t text[500];
    if (p == nullptr || LoadLocalizedString(GetResourceInstance(), stringId, text, 500) == 0)
        return;
    for (cControl_X* control : p->m_controls) {
        SetControlUnicodeLabel(control, text);
        p->m_changeMark = eChangeMarkRedraw;
    }
}

void COxilAudioMorvaneAlg::DoIdle(short visible)
{
    if (m_statusTimerWindow != nullptr && m_statusPolling == 0 && IsWindowVisible(m_statusTimerWindow)) {
        m_endpointProperties.UpdateDeviceFormat();
        UpdateEnableState();
        StartStatusTimer();
    }
    if (m_volumeChangePending.exchange(false))
        OnVolumeChanged(nullptr);
    // Live values that the running effect missed (a switch among them, bypassed meanwhile) go to
    // it again once its channel answers.
    if (m_effectClient != nullptr)
        VorlaFX_ResyncLiveSettings(m_effectClient);

    cALGORITHM::DoIdle(visible);

    const HWND topLevel = GetTopLevelWindow();
    if (topLevel != nullptr && m_pendingWindowCommand == 1)
        PostMessageA(topLevel, kMinimiseMessage, 0, 0);
    else if (topLevel != nullptr && m_pendingWindowCommand == 2)
        PostMessageA(topLevel, WM_CLOSE, 0, 0);
    m_pendingWindowCommand = 0;
}

void CALLBACK COxilAudioMorvaneAlg::StatusTimerProc(HWND, UINT, UINT_PTR timerId, DWORD)
{
    if (timerId != 0)
        reinterpret_cast<COxilAudioMorvaneAlg*>(timerId)->OnStatusTimer();
}

void COxilAudioMorvaneAlg::OnStatusTimer()
{
    if (m_statusTimerWindow != nullptr && IsWindowVisible(m_statusTimerWindow)) {
        // The reset empties the stored format, so every tick with a format re-runs the status.
        m_endpointProperties.Reset();
        if (m_endpointProperties.UpdateDeviceFormat() != 0)
            UpdateEnableState();
        return;
    }
    if (m_statusTimerWindow != nullptr)
        KillTimer(m_statusTimerWindow, reinterpret_cast<UINT_PTR>(this));
    m_statusPolling = 0;
}

// A pair that the effect names no preset for (a value spoilt in the registry) would make every
// switch from it fail: it counts as the first pair the effect names on that output, else on any,
// until a switch writes a good one.
bool COxilAudioMorvaneAlg::GetActivePair(int* outputMode, int* soundMode)
{
    int output = -1, sound = -1;
    if (!VorlaFX_Preset_GetActive(m_effectClient, &output, &sound))
        return false;
    const auto named = [this](int o, int s) {
        if (o < 0 || o > kLargestNamedMode || s < 0 || s > kLargestNamedMode)
            return false;
        const auto found = m_presetNames.find(PresetNameKey(o, s));
        return found != m_presetNames.end() && !found->second.empty();
    };
    if (!named(output, sound)) {
        int takenOutput = output;
        if (!named(output, 0)) {
            const auto first = std::find_if(m_presetNames.begin(), m_presetNames.end(),
                                            [](const auto& entry) { return !entry.second.empty(); });
            takenOutput = first != m_presetNames.end() ? static_cast<int>(first->first & kLargestNamedMode) : output;
        }
        if (named(takenOutput, 0)) {
            DebugTrace(kTraceSource, __LINE__, kRefusalTraceLevel, nullptr,
                       "The effect names no preset for the active modes %d,%d; %d,0 is taken", output, sound,
                       takenOutput);
            output = takenOutput;
            sound = 0;
        }
    }
    if (outputMode != nullptr)
        *outputMode = output;
    if (soundMode != nullptr)
        *soundMode = sound;
    return true;
}

void COxilAudioMorvaneAlg::UpdateEnableState()
{
    if (m_launcher)
        return;
    const bool sysFxDisabled = m_endpointProperties.IsSysFxDisabled();
    m_notSupported = !m_endpointProperties.IsFormatSupported(m_formatCheckLevel, static_cast<int>(m_options & 1));

    int outputMode = 0, soundMode = 0;
    std::string statusText;
    if (m_effectClient != nullptr && GetActivePair(&outputMode, &soundMode)) {
        const std::string& name = m_presetNames[PresetNameKey(outputMode, soundMode)];
        if (!name.empty())
            statusText = name;
    }

    char message[kStatusMessageSize] = "";
    const WAVEFORMATEX& format = m_endpointProperties.GetDeviceFormat()->Format;
    const auto stereoOnly = [&] {
        m_endpointProperties.UpdateDeviceFormat();
        std::snprintf(message, sizeof(message), kStereoOnlyMessage, static_cast<unsigned>(format.nChannels));
    };
    if (m_notSupported) {
        if (m_formatCheckLevel >= 4) {
            // The meters-only variant says it in a tooltip instead.
            if (m_metersOnlyTooltip)
                SetMetersOnlyTooltip(true);
            else
                stereoOnly();
        } else if (sysFxDisabled) {
            std::snprintf(message, sizeof(message), "%s", kSysFxDisabledMessage);
        } else if ((m_options & 1) != 0) {
            m_endpointProperties.UpdateDeviceFormat();
            m_endpointProperties.UpdateDeviceFormat();
            std::snprintf(message, sizeof(message), kRatesMessage, format.nSamplesPerSec / 1000.0,
                          static_cast<unsigned>(format.nChannels));
        } else {
            stereoOnly();
        }
    } else {
        SetMetersOnlyTooltip(false);
    }

    const PresetCount* counted = FindPresetCount(outputMode);
    const bool presetNavigation = !(counted != nullptr && counted->count <= 1);

    if (message[0] == '\0' && (statusText.empty() || statusText == kDisabledPresetName)) {
        m_notSupported = true;
        std::snprintf(message, sizeof(message), "%s", kInternalSpeakersMessage);
        statusText.clear();
    }

    if (m_systemEffectEdition) {
        UpdateOutputSizeParams(outputMode);
        SetParamValue(PARAM_SOUND_MODE, SoundModeToPresetIndex(soundMode));
    }
    if (sCONTROL_PARAM* speakers = Param(PARAM_LABEL_SPEAKERS))
        speakers->SetLabelString(statusText);
    if (sCONTROL_PARAM* notActive = Param(PARAM_LABEL_NOT_ACTIVE))
        notActive->SetLabelString(message);

    ApplyEnableRules(presetNavigation, outputMode);
    OnVolumeChanged(nullptr);
}

void COxilAudioMorvaneAlg::ApplyEnableRules(bool presetNavigation, int32_t outputMode)
{
    for (unsigned long i = 0; i < GetNumParams(); ++i) {
        bool disabled = m_notSupported;
        switch (i) {
        case PARAM_OXILAUDIO_ACTIVE:
            // The switch shows the user's choice only while the endpoint can be processed.
            SetParamValue(i, m_notSupported ? 0.0 : m_savedEnhancementSwitch);
            break;
        case PARAM_CLOSE:
        case PARAM_MINIMIZE:
        case PARAM_ALWAYS_ON_TOP:
        case PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI:
            disabled = false;
            break;
        case PARAM_PRESET_PREV:
        case PARAM_PRESET_NEXT:
            disabled = m_notSupported || !presetNavigation;
            break;
        case PARAM_NON_ACTIVE_LAYER:
        case PARAM_LABEL_NOT_ACTIVE:
            disabled = !m_notSupported;
            break;
        case PARAM_OUTPUT_MODE_SIZE_SMALL:
        case PARAM_OUTPUT_MODE_SIZE_MEDIUM:
        case PARAM_OUTPUT_MODE_SIZE_LARGE:
            disabled = IsNoOutputMode(outputMode);
            break;
        case PARAM_OUTPUT_MODE_TYPE_HEADPHONES:
            disabled = !IsHeadphonesMode(outputMode);
            break;
        case PARAM_OUTPUT_MODE_TYPE_EXTERNAL_SPEAKERS:
            disabled = !IsExternalSpeakersMode(outputMode);
            break;
        case PARAM_OUTPUT_MODE_TYPE_INTERNAL_SPEAKERS:
        case PARAM_DISABLED_RADIO_BUTTONS:
            disabled = !IsNoOutputMode(outputMode);
            break;
        default:
            break;
        }
        m_params[i].UpdateDisabledMode(disabled, m_activeSetup);
        m_params[i].m_changeMark = eChangeMarkRedraw;
    }
}

void COxilAudioMorvaneAlg::SetParamValue(unsigned long param, double value)
{
    if (sCONTROL_PARAM* p = Param(param))
        p->SetRealWorldAndUpdate(value, m_activeSetup);
}

void COxilAudioMorvaneAlg::SetParamDisabled(unsigned long param, bool disabled)
{
    if (sCONTROL_PARAM* p = Param(param))
        p->UpdateDisabledMode(disabled, m_activeSetup);
}

void COxilAudioMorvaneAlg::MarkParamChanged(unsigned long param)
{
    if (sCONTROL_PARAM* p = Param(param))
        p->m_changeMark = eChangeMarkRedraw;
}

void COxilAudioMorvaneAlg::RefreshBandCurves()
{
    for (int band = 0; band < m_bandCount; ++band)
        ComputeBandCurve(0, band);
    RefillEqGraph();
    // The graph is drawn already; no refresh is to refill it again.
    if (sCONTROL_PARAM* graph = Param(PARAM_GRAPH_PEQ))
        graph->m_changeMark = eChangeMarkNone;
}
