// Output and sound modes: the active pair as the endpoint key holds it, the mode preset of each
// pair (its own values over the pair's base preset, refined by the switched-on sub-presets) and the
// switch that puts the active one into force in the live settings and the running effect.
#include "MyAPO.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "DebugTrace.h"

namespace {

// "Stored as the active mode": no mode is active.
constexpr int kNoMode = -2;
// Asks Preset_SetActive for the active output and for the sound mode last chosen on it.
constexpr int kActiveMode = -1;
constexpr char kTraceSource[] = "MyAPOModes";
constexpr int kBadValueTraceLevel = 1;
// Chunk 0 of a mode preset is copied to the live settings up to this size.
constexpr uint32_t kLiveChunkCapacity = 2048;

struct SoundModeOnOutputName
{
    explicit SoundModeOnOutputName(int outputMode)
    {
        std::snprintf(text, sizeof(text), "SoundModeOnOutput%d", outputMode);
    }
    char text[32];
};

// Whether a sub-preset of the pair holds the identifier. When none does, no mask of the pair keeps
// the identifier's live value from the mode preset's, so the mask need not be read.
bool AnySubPresetHolds(const COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t id)
{
    for (int i = 0; i < set.GetPresetCount(); ++i) {
        const COxilAudioPreset* preset = set.GetPreset(i);
        if (preset != nullptr && preset->typeMask != 0 && preset->outputMode == outputMode &&
            preset->soundMode == soundMode && preset->IndexOfParam(id) >= 0)
            return true;
    }
    return false;
}

}  // namespace

void CMyAPO::ReadActiveModes()
{
    ReadActiveMode("ActiveOutputMode", m_activeOutputMode);
    ReadActiveMode("ActiveSoundMode", m_activeSoundMode);
}

// A value that holds no mode (another type or size, a negative number other than "none") falls
// back to mode 0, as a new client starts with; the next switch writes a good value.
void CMyAPO::ReadActiveMode(const char* name, int32_t& mode)
{
    uint32_t value = 0;
    const COxilAudioRegistryPreset::ExactDword read = m_live.GetExactDword(name, value);
    if (read == COxilAudioRegistryPreset::ExactDword::kAbsent)
        return;
    if (read == COxilAudioRegistryPreset::ExactDword::kNotDword) {
        DebugTrace(kTraceSource, __LINE__, kBadValueTraceLevel, nullptr, "\"%s\" is no REG_DWORD; mode 0 is taken",
                   name);
        mode = 0;
        return;
    }
    const int32_t stored = static_cast<int32_t>(value);
    if (stored < 0 && stored != kNoMode) {
        DebugTrace(kTraceSource, __LINE__, kBadValueTraceLevel, nullptr, "\"%s\" %ld is no mode; mode 0 is taken",
                   name, static_cast<long>(stored));
        mode = 0;
        return;
    }
    mode = stored;
}

void CMyAPO::ClearPresetCache()
{
    // Each cached mode preset closes its key as it goes.
    m_modePresets.clear();
}

uint64_t CMyAPO::ModePresetKey(int outputMode, int soundMode)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(outputMode)) << 32 | static_cast<uint32_t>(soundMode);
}

void CMyAPO::RelinkModePresets()
{
    for (auto& [key, preset] : m_modePresets) {
        const int outputMode = static_cast<int>(static_cast<uint32_t>(key >> 32));
        const int soundMode = static_cast<int>(static_cast<uint32_t>(key));
        preset->SetDefaultPreset(m_defaultPresets.FindPreset(outputMode, soundMode, 0));
    }
}

void CMyAPO::ResolveModes(int& outputMode, int& soundMode) const
{
    if (outputMode < 0)
        outputMode = m_activeOutputMode;
    if (soundMode < 0)
        soundMode = m_activeSoundMode;
}

bool CMyAPO::IsActivePair(int outputMode, int soundMode) const
{
    return outputMode == m_activeOutputMode && soundMode == m_activeSoundMode;
}

void CMyAPO::AdoptDefaultSoundMode(int outputMode, int soundMode)
{
    m_live.SetDword(SoundModeOnOutputName(outputMode).text, static_cast<uint32_t>(soundMode));
    if (outputMode == m_activeOutputMode) {
        m_activeSoundMode = soundMode;
        m_live.SetDword("ActiveSoundMode", static_cast<uint32_t>(soundMode));
    }
}

COxilAudioRegistryPreset* CMyAPO::GetModePreset(int outputMode, int soundMode, bool create)
{
    if (outputMode < 0 || soundMode < 0)
        return nullptr;
    const uint64_t key = ModePresetKey(outputMode, soundMode);
    if (const auto cached = m_modePresets.find(key); cached != m_modePresets.end()) {
        // A key deleted meanwhile is made again where a new one would be made.
        if (create)
            cached->second->CreateWhenReopened();
        return cached->second.get();
    }
    // Kinds 1, 3 and 10 have no mode keys.
    if (m_userPresetsKeyPath.empty())
        return nullptr;
    char mode[64];
    std::snprintf(mode, sizeof(mode), "\\Mode %d,%d,%u", outputMode, soundMode, 0u);
    auto preset = std::make_unique<COxilAudioRegistryPreset>();
    if (!preset->Open((m_userPresetsKeyPath + mode).c_str(), create))
        return nullptr;
    preset->SetDefaultPreset(FindDefaultPreset(outputMode, soundMode, 0));
    COxilAudioRegistryPreset* opened = preset.get();
    m_modePresets.emplace(key, std::move(preset));
    return opened;
}

bool CMyAPO::Preset_GetActive(int* outputMode, int* soundMode)
{
    ReadActiveModes();
    if (outputMode != nullptr)
        *outputMode = m_activeOutputMode;
    if (soundMode != nullptr)
        *soundMode = m_activeSoundMode;
    return outputMode != nullptr || soundMode != nullptr;
}

bool CMyAPO::Preset_SetActive(int outputMode, int soundMode)
{
    ReadActiveModes();
    if (outputMode == kActiveMode)
        outputMode = m_activeOutputMode;
    if (soundMode == kActiveMode) {
        uint32_t last = 0;
        soundMode = m_live.GetDword(SoundModeOnOutputName(outputMode).text, last) ? static_cast<int>(last)
                                                                                   : m_activeSoundMode;
    }

    if (outputMode >= 0 && soundMode >= 0) {
        COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, true);
        if (modePreset == nullptr)
            return false;
        uint32_t mask = 0;
        if (!modePreset->GetDword("Type", mask)) {
            mask = m_defaultPresets.GetDefaultSubPresetMask(outputMode, soundMode);
            if (mask != 0)
                modePreset->SetDword("Type", mask);
        }
        m_activeOutputMode = outputMode;
        m_activeSoundMode = soundMode;
        m_live.SetDword(SoundModeOnOutputName(outputMode).text, static_cast<uint32_t>(soundMode));
        m_live.SetDword("ActiveOutputMode", static_cast<uint32_t>(outputMode));
        m_live.SetDword("ActiveSoundMode", static_cast<uint32_t>(soundMode));
        ApplyActivePreset(nullptr, modePreset);
        return true;
    }

    // Nothing is put into force for "none"; any other negative mode is refused.
    if (outputMode == kNoMode) {
        m_activeOutputMode = kNoMode;
        m_live.SetDword("ActiveOutputMode", static_cast<uint32_t>(kNoMode));
    }
    if (soundMode == kNoMode) {
        m_activeSoundMode = kNoMode;
        m_live.SetDword("ActiveSoundMode", static_cast<uint32_t>(kNoMode));
    }
    return outputMode == kNoMode || soundMode == kNoMode;
}

COxilAudioPreset CMyAPO::SwitchedOnSubPresets(int outputMode, int soundMode)
{
    uint32_t mask = 0;
    if (!Preset_GetType(outputMode, soundMode, &mask))
        mask = 0;
    COxilAudioPreset merged;
    if (mask != 0)
        m_defaultPresets.ApplyMatchingSubPresets(outputMode, soundMode, mask, merged);
    return merged;
}

bool CMyAPO::ApplyActivePreset(const COxilAudioPreset* basePreset, COxilAudioRegistryPreset* modePreset)
{
    if (basePreset == nullptr)
        LoadDefaultPresets();
    if (modePreset == nullptr)
        return true;
    const COxilAudioPreset overridePreset = SwitchedOnSubPresets(m_activeOutputMode, m_activeSoundMode);
    CopyPresetToLive(*modePreset, overridePreset);
    return true;
}

bool CMyAPO::CopyPresetToLive(const COxilAudioRegistryPreset& modePreset, const COxilAudioPreset& overridePreset)
{
    // Two enumerations instead of up to 1380 single reads on the thread of the plug-in window.
    const CRegistryParamSnapshot modeValues(modePreset);
    const CRegistryParamSnapshot liveValues(m_live);
    std::vector<uint32_t> ids;
    std::vector<double> values;
    for (const IdentifierRange& range : kLiveIdentifierRanges) {
        for (uint32_t id = range.first; id <= range.last; ++id) {
            double value = 0.0;
            if (!overridePreset.GetParamValue(id, value) && !modeValues.GetParam(id, value))
                continue;
            double live = 0.0;
            if (!GetLiveParameter(liveValues, id, live) || live != value) {
                ids.push_back(id);
                values.push_back(value);
            }
        }
    }
    if (!ids.empty())
        SendParameters(ids.data(), values.data(), static_cast<uint32_t>(ids.size()), false);

    // The chunk is stored for the effect's next read; it is not sent.
    std::vector<uint8_t> chunk(kLiveChunkCapacity);
    uint32_t size = kLiveChunkCapacity;
    if (modePreset.GetChunk(0, chunk.data(), &size) && !m_live.SetChunk(0, chunk.data(), size))
        return false;

    SignalEvent(m_parameterEvent);
    SignalEvent(m_presetEvent);
    return true;
}

bool CMyAPO::StorePreset(const COxilAudioPreset* preset, COxilAudioRegistryPreset* target,
                         const COxilAudioPreset* overridePreset)
{
    if (preset == nullptr || target == nullptr)
        return true;
    const bool live = target == &m_live;
    bool stored = true;
    std::vector<uint32_t> ids;
    std::vector<double> values;
    std::optional<CRegistryParamSnapshot> liveValues;
    if (live)
        liveValues.emplace(m_live);
    for (size_t i = 0; i < preset->paramIds.size(); ++i) {
        const uint32_t id = preset->paramIds[i];
        const double value = preset->paramValues[i];
        if (overridePreset != nullptr && overridePreset->IndexOfParam(id) >= 0)
            continue;
        if (live) {
            double current = 0.0;
            if (!GetLiveParameter(*liveValues, id, current) || current != value) {
                ids.push_back(id);
                values.push_back(value);
            }
        } else if (!target->SetParam(id, value)) {
            stored = false;
        }
    }
    if (live && !ids.empty())
        SendParameters(ids.data(), values.data(), static_cast<uint32_t>(ids.size()), false);

    for (size_t position = 0; position < preset->chunks.size(); ++position) {
        const PresetChunk& chunk = preset->chunks[position];
        if (!chunk.empty() &&
            !target->SetChunk(static_cast<uint32_t>(position), chunk.data(), static_cast<uint32_t>(chunk.size())))
            stored = false;
    }
    if (live && stored) {
        SignalEvent(m_parameterEvent);
        SignalEvent(m_presetEvent);
    }
    return stored;
}

bool CMyAPO::Preset_SetParameter(uint32_t id, double value, int outputMode, int soundMode)
{
    if (outputMode < 0 || soundMode < 0) {
        ReadActiveModes();
        ResolveModes(outputMode, soundMode);
    }
    COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    if (modePreset == nullptr)
        return false;
    const bool written = modePreset->SetParam(id, value);
    // A switched-on sub-preset that holds the identifier keeps the live value its own; the live
    // write's answer reaches no caller.
    if (IsActivePair(outputMode, soundMode) &&
        (!AnySubPresetHolds(m_defaultPresets, outputMode, soundMode, id) ||
         SwitchedOnSubPresets(outputMode, soundMode).IndexOfParam(id) < 0))
        SetParameter(id, value);
    return written;
}

bool CMyAPO::Preset_GetParameter(uint32_t id, double* value, int outputMode, int soundMode)
{
    if (outputMode < 0 || soundMode < 0) {
        ReadActiveModes();
        ResolveModes(outputMode, soundMode);
    }
    const COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    if (modePreset == nullptr || value == nullptr)
        return false;
    return modePreset->GetParam(id, *value);
}

bool CMyAPO::Preset_RevertToDefault(int outputMode, int soundMode)
{
    ReadActiveModes();
    ResolveModes(outputMode, soundMode);
    LoadDefaultPresets();
    // The mode preset first: opening it may reload the set, which the base preset belongs to.
    COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    const COxilAudioPreset* basePreset = m_defaultPresets.FindPreset(outputMode, soundMode, 0);
    if (basePreset == nullptr || modePreset == nullptr)
        return false;
    modePreset->Clear();
    if (basePreset->IsDefault())
        AdoptDefaultSoundMode(outputMode, soundMode);
    const uint32_t mask = m_defaultPresets.GetDefaultSubPresetMask(outputMode, soundMode);
    if (mask != 0)
        modePreset->SetDword("Type", mask);
    if (IsActivePair(outputMode, soundMode))
        ApplyActivePreset(basePreset, modePreset);
    return true;
}

bool CMyAPO::Preset_SetType(int outputMode, int soundMode, uint32_t mask)
{
    ReadActiveModes();
    ResolveModes(outputMode, soundMode);
    COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    if (modePreset == nullptr)
        return false;
    modePreset->SetDword("Type", mask);
    if (IsActivePair(outputMode, soundMode)) {
        ApplyActivePreset(nullptr, modePreset);
        SignalEvent(m_parameterEvent);
        SignalEvent(m_presetEvent);
    }
    return true;
}

bool CMyAPO::Preset_GetType(int outputMode, int soundMode, uint32_t* mask)
{
    ResolveModes(outputMode, soundMode);
    const COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    uint32_t stored = 0;
    if (modePreset == nullptr || mask == nullptr || !modePreset->GetDword("Type", stored))
        return false;
    *mask = stored;
    return true;
}

bool CMyAPO::Preset_SetProperty(uint32_t id, const void* bytes, uint32_t size, int outputMode, int soundMode)
{
    ReadActiveModes();
    ResolveModes(outputMode, soundMode);
    COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    return modePreset != nullptr && WriteProperty(*modePreset, id, bytes, size);
}

bool CMyAPO::Preset_GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size, int outputMode,
                                int soundMode)
{
    ReadActiveModes();
    ResolveModes(outputMode, soundMode);
    const COxilAudioRegistryPreset* modePreset = GetModePreset(outputMode, soundMode, false);
    return modePreset != nullptr && ReadProperty(*modePreset, id, bytes, capacity, size);
}
