// Mirroring to the system effect in the system-effect edition: every change of a mapped parameter
// goes to the effect, the sound mode and the output size switch its presets, the master bypass and
// three dynamics switches live in the presets' type masks, and the effect's values come back. Runs
// on the thread of the plug-in window; without a client every call into the effect answers false.
#include "OxilAudioMorvaneAlg.h"

#include <shellapi.h>
#include <wrl/client.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CodecVendorApi.h"
#include "DebugTrace.h"
#include "ModeMapping.h"
#include "RegistryEx.h"

namespace {

// Effect parameter identifiers that the map and the type masks name.
enum : int32_t
{
    OXAP_SYSTEM_TYPE = 0,
    OXAP_BYPASS_ALL = 1,
    OXAP_BALANCE = 3,
    OXAP_OXIL_BASS_EFFECT = 4,
    OXAP_OXIL_BASS_FREQUENCY = 5,
    OXAP_OXIL_BASS_ACTIVE = 6,
    OXAP_OXIL_HF_EFFECT = 7,
    OXAP_OXIL_HF_FREQUENCY = 8,
    OXAP_OXIL_HF_ACTIVE = 9,
    OXAP_OXIL_3D_EFFECT = 10,
    OXAP_OXIL_3D_SPAN = 11,
    OXAP_OXIL_3D_LOW_FREQUENCY = 12,
    OXAP_OXIL_3D_ACTIVE = 13,
    OXAP_IVOLUME_GAIN = 14,
    OXAP_IVOLUME_DYNAMIC = 15,
    OXAP_IVOLUME_LOW_LEVEL_GAIN = 16,
    OXAP_IVOLUME_GATE = 17,
    OXAP_IVOLUME_HARDKNEE = 19,
    OXAP_IVOLUME_ACTIVE = 20,
    OXAP_IPEQ_ACTIVE = 21,
    OXAP_IVOLUME_LEVELER_SELECT = 26,
    OXAP_IVOLUME_TRIM_OUTPUT = 27,
    OXAP_TRIM_INPUT = 32,
    OXAP_BAND1_TYPE = 40,  // band b (from 1) at 40 + 10 (b - 1): type, freq, gain, Q, active
    OXAP_CENTER_ACTIVE = 150,
    OXAP_CENTER_GAIN_CENTER = 151,
    OXAP_CENTER_GAIN_LEFTRIGHT = 152,
    OXAP_LEVELER_ACTIVE = 153,
};

struct EffectParamEntry
{
    unsigned long param;
    int32_t effectId;
};

// The parameters that are not equaliser bands.
constexpr EffectParamEntry kEffectParams[] = {
    {PARAM_MASTERBP, OXAP_BYPASS_ALL},
    {PARAM_BALANCE, OXAP_BALANCE},
    {PARAM_PEQ_BYPASS, OXAP_IPEQ_ACTIVE},
    {PARAM_OXIL_BASS_BYPASS, OXAP_OXIL_BASS_ACTIVE},
    {PARAM_OXIL_BASS_INTENSITY, OXAP_OXIL_BASS_EFFECT},
    {PARAM_OXIL_BASS_FREQUENCY, OXAP_OXIL_BASS_FREQUENCY},
    {PARAM_OXIL_TREBLE_BYPASS, OXAP_OXIL_HF_ACTIVE},
    {PARAM_OXIL_TREBLE_INTENSITY, OXAP_OXIL_HF_EFFECT},
    {PARAM_OXIL_TREBLE_FREQUENCY, OXAP_OXIL_HF_FREQUENCY},
    {PARAM_OXIL_STEREO_BYPASS, OXAP_OXIL_3D_ACTIVE},
    {PARAM_OXIL_STEREO_INTENSITY, OXAP_OXIL_3D_EFFECT},
    {PARAM_STEREO_SPAN, OXAP_OXIL_3D_SPAN},
    {PARAM_STEREO_LOW_FREQ, OXAP_OXIL_3D_LOW_FREQUENCY},
    {PARAM_SPEAKER, OXAP_SYSTEM_TYPE},
    {PARAM_OXIL_VOLUME_BYPASS, OXAP_IVOLUME_ACTIVE},
    {PARAM_OXIL_VOLUME_SLIDER, OXAP_IVOLUME_GAIN},
    {PARAM_VOLUMN_TRIM_INPUT, OXAP_TRIM_INPUT},
    {PARAM_VOLUMN_TRIM_OUTPUT, OXAP_IVOLUME_TRIM_OUTPUT},
    {PARAM_VOLUME_HARD_KNEE, OXAP_IVOLUME_HARDKNEE},
    {PARAM_VOLUME_DYN_RANGE, OXAP_IVOLUME_DYNAMIC},
    {PARAM_VOLUME_LOW_GAIN, OXAP_IVOLUME_LOW_LEVEL_GAIN},
    {PARAM_VOLUME_GATE, OXAP_IVOLUME_GATE},
    {PARAM_CENTER_ACTIVE, OXAP_CENTER_ACTIVE},
    {PARAM_CENTER_GAIN_C, OXAP_CENTER_GAIN_CENTER},
    {PARAM_CENTER_GAIN_C_2, OXAP_CENTER_GAIN_CENTER},  // shifted by 50
    {PARAM_CENTER_GAIN_LR, OXAP_CENTER_GAIN_LEFTRIGHT},
    {PARAM_LEVELLER_ACTIVE, OXAP_LEVELER_ACTIVE},
    {PARAM_LEVELLER_MODE, OXAP_IVOLUME_LEVELER_SELECT},  // inverted
};

// A band's five parameters (state, type, gain, frequency, Q) by their offset from the band's
// effect identifiers.
constexpr int32_t kBandFieldOffsets[] = {4, 0, 2, 1, 3};
constexpr int kMappedBands = 10;
constexpr size_t kEffectParamMapSize =
    sizeof(kEffectParams) / sizeof(kEffectParams[0]) + kMappedBands * sizeof(kBandFieldOffsets) / sizeof(int32_t);

// The whole map: the table above, then the ten bands.
constexpr std::array<EffectParamEntry, kEffectParamMapSize> MakeEffectParamMap()
{
    std::array<EffectParamEntry, kEffectParamMapSize> map{};
    size_t at = 0;
    for (const EffectParamEntry& entry : kEffectParams)
        map[at++] = entry;
    for (int band = 0; band < kMappedBands; ++band)
        for (int field = 0; field < 5; ++field)
            map[at++] = {BandParam(band, static_cast<EBandParam>(field)),
                         OXAP_BAND1_TYPE + 10 * band + kBandFieldOffsets[field]};
    return map;
}
constexpr std::array<EffectParamEntry, kEffectParamMapSize> kEffectParamMap = MakeEffectParamMap();
static_assert(kEffectParamMap.size() == 78, "the map has 78 entries");

constexpr char kAdvancedPage[] = "QZKA";
constexpr char kSimplePage[] = "QZKB";
constexpr char kGeneralSubKey[] = "General";
// The product's support page, a setting of the plug-in's with this default.
constexpr char kSupportPageValue[] = "SupportPage";
constexpr char kDefaultSupportPage[] = "https://www.vorla-audio.example/oxilaudio/support";
constexpr DWORD kSupportPageSize = 2048;
// Pauses around a preset switch, while the effect is bypassed.
constexpr DWORD kBeforeSwitchMs = 40;
constexpr DWORD kAfterSwitchMs = 30;
constexpr unsigned long kSizeFlagBit = 4;

constexpr int kCodecTraceLevel = 3;

// A value that is not a number counts as not 0.
bool IsZero(double value)
{
    return value == 0.0;
}

// Only a web address may be opened: a setting must not be able to start a program. Blanks,
// control characters and quotes, which could split the handler's command line, are refused too.
bool IsWebAddress(const char* address)
{
    if (_strnicmp(address, "http://", 7) != 0 && _strnicmp(address, "https://", 8) != 0)
        return false;
    for (const char* at = address; *at != '\0'; ++at)
        if (static_cast<unsigned char>(*at) <= ' ' || static_cast<unsigned char>(*at) >= 0x7F || *at == '"')
            return false;
    return true;
}

} // namespace

void COxilAudioMorvaneAlg::BuildEffectParamMap()
{
    m_paramMap.clear();
    for (const EffectParamEntry& entry : kEffectParamMap)
        m_paramMap.emplace(static_cast<uint32_t>(entry.param), entry.effectId);
}

void COxilAudioMorvaneAlg::PushParamToEffect(unsigned long param)
{
    sCONTROL_PARAM* p = Param(param);
    if (p == nullptr)
        return;
    const double value = p->m_realWorld[m_activeSetup];
    int outputMode = -1, soundMode = -1;
    const auto mapped = m_paramMap.find(static_cast<uint32_t>(param));
    const int32_t effectId = mapped != m_paramMap.end() ? mapped->second : -1;
    double effectValue = value;
    bool resync = true;

    switch (param) {
    case PARAM_SOUND_MODE: {
        const int32_t target = SoundModeToPresetIndex(static_cast<int32_t>(std::trunc(value)));
        const bool active = GetActivePair(&outputMode, &soundMode);
        const PresetCount* counted = active ? FindPresetCount(outputMode) : nullptr;
        if (counted != nullptr && soundMode != target && target >= 0 && target < counted->count)
            resync = SwitchToPresetPair(outputMode, target);
        UpdateBypassParamsFromPresetType();
        if (VorlaFX_Preset_GetActive(m_effectClient, nullptr, &soundMode))
            m_activeSoundMode = soundMode;
        uint32_t type = 0;
        if (VorlaFX_Preset_GetType(m_effectClient, outputMode, soundMode, &type))
            m_activePresetType = type;
        break;
    }
    case PARAM_RESET:
        FullResetEffect();
        break;
    case PARAM_VORLA_WEB:
        OpenSupportPage();
        resync = false;
        break;
    case PARAM_MASTERBP:
        // Lives in every preset's type mask; nothing is sent as a value.
        ApplyMasterBypass(value);
        return;
    case PARAM_LEVELLER_MODE:
        effectValue = IsZero(value) ? 1.0 : 0.0;
        ApplyTypeSwitch(effectId, effectValue);
        break;
    case PARAM_OXIL_VOLUME_BYPASS:
    case PARAM_LEVELLER_ACTIVE:
        ApplyTypeSwitch(effectId, value);
        break;
    case PARAM_COLLAPSE:
        if (!m_guiTypeFlag) {
            m_activePage = static_cast<uint32_t>(std::trunc(value));
            CRegistryEx settings{CRegistryEx::PluginSettings()};
            settings.WriteActivePage(m_activePage);
            ApplyCollapseState();
        }
        break;
    case PARAM_OUTPUT_MODE_SIZE_SMALL:
    case PARAM_OUTPUT_MODE_SIZE_MEDIUM:
    case PARAM_OUTPUT_MODE_SIZE_LARGE: {
        if (GetActivePair(&outputMode, &soundMode)) {
            const int32_t kind = IsExternalSpeakersMode(outputMode) ? 1 : 0;
            const int32_t target =
                OutputModeFromSize(static_cast<int32_t>(param - PARAM_OUTPUT_MODE_SIZE_SMALL), kind);
            if (target != outputMode && FindPresetCount(target) != nullptr) {
                resync = SwitchToPresetPair(target, soundMode);
                SetCodecSpeakerSize(target);
            }
            UpdateOutputSizeParams(target);
        }
        int activeOutput = -1, activeSound = -1;
        if (VorlaFX_Preset_GetActive(m_effectClient, &activeOutput, &activeSound) &&
            (activeOutput != m_activeOutputMode || activeSound != m_activeSoundMode)) {
            m_activeOutputMode = activeOutput;
            m_activeSoundMode = activeSound;
        }
        uint32_t type = 0;
        if (VorlaFX_Preset_GetType(m_effectClient, activeOutput, activeSound, &type) && type != m_activePresetType)
            m_activePresetType = type;
        break;
    }
    case PARAM_PRESET_CHANGE_NOTIFICATION:
        OnPresetChangeNotification();
        break;
    case PARAM_PARAMETER_CHANGE_NOTIFICATION:
        // The resync below reads every value again.
        break;
    default:
        resync = false;
        break;
    }

    // One read and, only where the effect holds something else, one send. The comparison is made
    // in the effect's range.
    if (effectId >= 0) {
        if (param == PARAM_CENTER_GAIN_C_2)
            effectValue = value + 50.0;
        double current = 0.0;
        if (VorlaFX_Preset_GetParameter(m_effectClient, static_cast<uint32_t>(effectId), &current, -1, -1) &&
            current != effectValue)
            VorlaFX_Preset_SetParameter(m_effectClient, static_cast<uint32_t>(effectId), effectValue);
    }
    if (resync)
        PullAllParamsFromEffect(0);
}

// The effect is bypassed while it switches, with pauses for it to settle.
bool COxilAudioMorvaneAlg::SwitchToPresetPair(int outputMode, int soundMode)
{
    VorlaFX_SetBypassMode(m_effectClient, true);
    Sleep(kBeforeSwitchMs);
    const bool switched = VorlaFX_Preset_SetActive(m_effectClient, outputMode, soundMode) != 0;
    VorlaFX_SetBypassMode(m_effectClient, false);
    Sleep(kAfterSwitchMs);
    return switched;
}

// The plug-in's 1 means the effect is on, the effect's bypass 1 that it is off. Every preset of
// the effect gets the same bypass bit.
void COxilAudioMorvaneAlg::ApplyMasterBypass(double value)
{
    const double bypass = value == 1.0 ? 0.0 : 1.0;
    uint32_t activeType = 0;
    if (!VorlaFX_Preset_GetType(m_effectClient, -1, -1, &activeType))
        activeType = 0;
    if (((activeType & 1) != 0) != (bypass == 1.0)) {
        for (const PresetCount& named : m_presetCounts) {
            for (int soundMode = 0; soundMode < named.count; ++soundMode) {
                const int output = named.outputMode;
                uint32_t type = 0;
                if (!VorlaFX_Preset_GetType(m_effectClient, output, soundMode, &type))
                    continue;
                TypeState state;
                ReadPresetTypeState(state, output, soundMode);
                state[OXAP_BYPASS_ALL] = bypass;
                const uint32_t wanted = PresetTypeFromState(state);
                if (wanted != type)
                    VorlaFX_Preset_SetType(m_effectClient, output, soundMode, wanted);
            }
        }
    }
    if (VorlaFX_Preset_GetType(m_effectClient, -1, -1, &activeType))
        m_activePresetType = activeType;
    PullAllParamsFromEffect(0);
}

// A dynamics switch that the active preset's type mask carries.
void COxilAudioMorvaneAlg::ApplyTypeSwitch(int32_t effectId, double value)
{
    uint32_t type = 0;
    if (VorlaFX_Preset_GetType(m_effectClient, -1, -1, &type)) {
        TypeState state;
        ReadPresetTypeState(state, -1, -1);
        state[effectId] = value;
        const uint32_t wanted = PresetTypeFromState(state);
        if (wanted != type)
            VorlaFX_Preset_SetType(m_effectClient, -1, -1, wanted);
    }
    if (VorlaFX_Preset_GetType(m_effectClient, -1, -1, &type))
        m_activePresetType = type;
}

// A value that cannot be read takes what the pair's type mask says of it.
void COxilAudioMorvaneAlg::ReadPresetTypeState(TypeState& state, int outputMode, int soundMode)
{
    uint32_t type = 0;
    if (!VorlaFX_Preset_GetType(m_effectClient, outputMode, soundMode, &type))
        type = 0;
    state[OXAP_BYPASS_ALL] = (type & 1) != 0 ? 1.0 : 0.0;
    struct TypeValue
    {
        int32_t effectId;
        uint32_t zeroBit;  // the mask's bit that says the value is 0
    };
    constexpr TypeValue kTypeValues[] = {
        {OXAP_IVOLUME_ACTIVE, 2}, {OXAP_LEVELER_ACTIVE, 4}, {OXAP_IVOLUME_LEVELER_SELECT, 8}};
    for (const TypeValue& entry : kTypeValues) {
        double value = 0.0;
        if (!VorlaFX_Preset_GetParameter(m_effectClient, static_cast<uint32_t>(entry.effectId), &value, outputMode,
                                         soundMode))
            value = (type & entry.zeroBit) != 0 ? 0.0 : 1.0;
        state[entry.effectId] = value;
    }
}

// 1 bypass all; else 2 volume off, with 4 leveller off, or 8 / 16 by the leveller's selection.
uint32_t COxilAudioMorvaneAlg::PresetTypeFromState(const TypeState& state)
{
    const auto at = [&state](int32_t id) {
        const auto found = state.find(id);
        return found != state.end() ? found->second : 0.0;
    };
    if (!IsZero(at(OXAP_BYPASS_ALL)))
        return 1;
    const uint32_t mask = IsZero(at(OXAP_IVOLUME_ACTIVE)) ? 2 : 0;
    if (IsZero(at(OXAP_LEVELER_ACTIVE)))
        return mask | 4;
    return mask | (IsZero(at(OXAP_IVOLUME_LEVELER_SELECT)) ? 8 : 16);
}

// The four switches show the active preset's type; the framework is not told.
void COxilAudioMorvaneAlg::UpdateBypassParamsFromPresetType()
{
    TypeState state;
    ReadPresetTypeState(state, -1, -1);
    SetParamValue(PARAM_MASTERBP, state[OXAP_BYPASS_ALL] == 1.0 ? 0.0 : 1.0);
    if (AcceptsEffectValue(PARAM_OXIL_VOLUME_BYPASS, state[OXAP_IVOLUME_ACTIVE]))
        SetParamValue(PARAM_OXIL_VOLUME_BYPASS, state[OXAP_IVOLUME_ACTIVE]);
    if (AcceptsEffectValue(PARAM_LEVELLER_ACTIVE, state[OXAP_LEVELER_ACTIVE]))
        SetParamValue(PARAM_LEVELLER_ACTIVE, state[OXAP_LEVELER_ACTIVE]);
    SetParamValue(PARAM_LEVELLER_MODE, IsZero(state[OXAP_IVOLUME_LEVELER_SELECT]) ? 1.0 : 0.0);
}

// A value of the effect's keys becomes a parameter's value only when it lies within the
// parameter's range: anything else (not a number, infinite, far out) would make a saved state
// that cannot be loaded again. The parameter keeps its value.
bool COxilAudioMorvaneAlg::AcceptsEffectValue(unsigned long param, double value)
{
    const sCONTROL_PARAM* p = Param(param);
    if (p != nullptr && p->ValidateRealWorld(value))
        return true;
    DebugTrace(kTraceSource, __LINE__, kRefusalTraceLevel, nullptr,
               "The effect's value %g for parameter %lu lies outside its range; the parameter keeps its value", value,
               param);
    return false;
}

void COxilAudioMorvaneAlg::PullAllParamsFromEffect(int mode)
{
    for (const auto& [param, effectId] : m_paramMap)
        PullParamFromEffect(effectId, param, mode);
}

void COxilAudioMorvaneAlg::PullParamFromEffect(int32_t effectId, unsigned long param, int mode)
{
    sCONTROL_PARAM* p = Param(param);
    if (p == nullptr || effectId < 0)
        return;
    const bool upperBand = param >= BandParam(5, eBandState) && param <= BandParam(9, eBandQ);
    double value = 0.0;
    const bool read = mode == 0 || upperBand
                          ? VorlaFX_Preset_GetParameter(m_effectClient, static_cast<uint32_t>(effectId), &value, -1, -1)
                          : VorlaFX_Preset_GetDefaultParameter(m_effectClient, static_cast<uint32_t>(effectId), &value);
    // The switches of the type mask follow it instead.
    if (!read || param == PARAM_MASTERBP || param == PARAM_OXIL_VOLUME_BYPASS || param == PARAM_LEVELLER_ACTIVE ||
        param == PARAM_LEVELLER_MODE)
        return;
    if (param == PARAM_CENTER_GAIN_C_2)
        value -= 50.0;
    if (!AcceptsEffectValue(param, value))
        return;
    if (p->m_realWorld[m_activeSetup] != value) {
        p->m_realWorld[m_activeSetup] = value;
        p->UpdateStateFromRealWorld(m_activeSetup);
        Touch(param);
        NotifyParamValue(param);
        Release(param);
    }
    p->m_changeMark = eChangeMarkRedraw;
    if (IsEqBandParam(param)) {
        if (m_fiveBandClamp)
            ClampBandFrequency(param);
        ComputeBandCurve(0, ParamToEqBand(param));
        MarkParamChanged(PARAM_GRAPH_PEQ);
    }
}

// A preset without a type gets its default type, or bypass all when the effect has none.
void COxilAudioMorvaneAlg::EnsurePresetTypes()
{
    for (const PresetCount& counted : m_presetCounts) {
        for (int soundMode = 0; soundMode < counted.count; ++soundMode) {
            const int output = counted.outputMode;
            uint32_t type = 0;
            if (!VorlaFX_Preset_GetType(m_effectClient, output, soundMode, &type))
                type = 0;
            if (type != 0)
                continue;
            type = 1;
            VorlaFX_Preset_GetDefaultType(m_effectClient, output, soundMode, &type);
            VorlaFX_Preset_SetType(m_effectClient, output, soundMode, type);
        }
    }
    UpdateBypassParamsFromPresetType();
    int outputMode = -1;
    if (VorlaFX_Preset_GetActive(m_effectClient, &outputMode, nullptr)) {
        UpdateOutputSizeParams(outputMode);
        for (unsigned long i = 0; i < 3; ++i)
            if (sCONTROL_PARAM* size = Param(PARAM_OUTPUT_MODE_SIZE_SMALL + i))
                size->m_flags.Set(kSizeFlagBit, true);
        if (!IsNoOutputMode(outputMode))
            SetCodecSpeakerSize(outputMode);
    }
}

void COxilAudioMorvaneAlg::UpdateOutputSizeParams(int32_t outputMode)
{
    const bool sized = !IsNoOutputMode(outputMode);
    const bool selected[] = {IsSmallOutputMode(outputMode), IsMediumOutputMode(outputMode),
                             IsLargeOutputMode(outputMode)};
    for (unsigned long i = 0; i < 3; ++i) {
        const unsigned long param = PARAM_OUTPUT_MODE_SIZE_SMALL + i;
        SetParamValue(param, sized && selected[i] ? 1.0 : 0.0);
        SetParamDisabled(param, !sized);
    }
}

// The reset button: the active preset back to the effect's defaults, bypassed meanwhile.
void COxilAudioMorvaneAlg::FullResetEffect()
{
    VorlaFX_SetBypassMode(m_effectClient, true);
    VorlaFX_Preset_RevertToDefault(m_effectClient);
    uint32_t type = 1;
    VorlaFX_Preset_GetDefaultType(m_effectClient, -1, -1, &type);
    VorlaFX_Preset_SetType(m_effectClient, -1, -1, type);
    VorlaFX_SetBypassMode(m_effectClient, false);
    UpdateBypassParamsFromPresetType();
    PullAllParamsFromEffect(1);
    RefreshBandCurves();
    if (VorlaFX_Preset_GetType(m_effectClient, -1, -1, &type))
        m_activePresetType = type;
}

// Another client changed the effect's preset: the plug-in follows when the active pair or its
// type differ from what it last read.
void COxilAudioMorvaneAlg::OnPresetChangeNotification()
{
    int outputMode = -1, soundMode = -1;
    uint32_t type = 0;
    VorlaFX_Preset_GetActive(m_effectClient, &outputMode, &soundMode);
    VorlaFX_Preset_GetType(m_effectClient, outputMode, soundMode, &type);
    if (outputMode == m_activeOutputMode && soundMode == m_activeSoundMode && type == m_activePresetType)
        return;
    m_activeOutputMode = outputMode;
    m_activeSoundMode = soundMode;
    m_activePresetType = type;
    UpdateEnableState();
    UpdateBypassParamsFromPresetType();
    PullAllParamsFromEffect(0);
    RefreshBandCurves();
}

void COxilAudioMorvaneAlg::ApplyCollapseState()
{
    bool draggable = m_guiTypeFlag;
    if (!draggable) {
        const std::string subType = GetAlgSubType().ToString();
        draggable = (m_activePage == 0 && subType == kAdvancedPage) || (m_activePage == 1 && subType == kSimplePage);
    }
    // The page shown is this sub-type's own only while it is draggable; the meters read only then.
    m_viewActive = draggable;
    SetDraggableClients(false, false);
    if (draggable)
        SetDraggableClients(true, true);
}

// The codec vendor's component is told the size of what the output mode drives.
bool COxilAudioMorvaneAlg::SetCodecSpeakerSize(int32_t outputMode)
{
    wchar_t endpointId[260] = L"";
    if (std::mbstowcs(endpointId, m_endpointId, 259) == static_cast<size_t>(-1))
        endpointId[0] = L'\0';
    endpointId[259] = L'\0';

    Microsoft::WRL::ComPtr<ICodecVendorApi> codec;
    HRESULT result = CoCreateInstance(kCodecVendorClassId, nullptr, CLSCTX_ALL, kCodecVendorApiId,
                                      reinterpret_cast<void**>(codec.GetAddressOf()));
    if (FAILED(result)) {
        DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr, "MrvVorlaApi: Object creation failed.");
        DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr, "MrvVorlaApi: Failure, hr = 0x%08x",
                   static_cast<unsigned>(result));
        return false;
    }
    DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr, "MrvVorlaApi: Object created successfully.");
    const int32_t sizeClass = OutputModeToSizeClass(outputMode);
    if (IsExternalSpeakersMode(outputMode)) {
        DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr,
                   "MrvVorlaApi: Setting size %d for External Speakers", sizeClass);
        result = codec->SetSpeakerSize(endpointId, eCodecExternalSpeakers, sizeClass);
    } else if (IsHeadphonesMode(outputMode)) {
        DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr, "MrvVorlaApi: Setting size %d for Headphones",
                   sizeClass);
        result = codec->SetSpeakerSize(endpointId, eCodecHeadphones, sizeClass);
    } else {
        return true;
    }
    if (FAILED(result))
        DebugTrace(kTraceSource, __LINE__, kCodecTraceLevel, nullptr, "MrvVorlaApi: Failure, hr = 0x%08x",
                   static_cast<unsigned>(result));
    return SUCCEEDED(result);
}

// The product's support page from the plug-in's settings, opened only as a web address.
void COxilAudioMorvaneAlg::OpenSupportPage()
{
    char address[kSupportPageSize] = "";
    DWORD size = sizeof(address);
    CRegistryEx settings{CRegistryEx::PluginSettings()};
    settings.ReadString(kGeneralSubKey, kSupportPageValue, kDefaultSupportPage, address, &size);
    if (!IsWebAddress(address)) {
        DebugTrace(kTraceSource, __LINE__, kRefusalTraceLevel, nullptr,
                   "The support page \"%s\" is not an http or https address; not opened", address);
        return;
    }
    ShellExecuteA(nullptr, "open", address, nullptr, nullptr, 0);
}
