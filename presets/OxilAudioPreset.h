// One preset of the system effect: a base preset of an output mode and sound mode, or a sub-preset
// that overrides some of its parameters when its sub-preset type is switched on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using PresetChunk = std::vector<uint8_t>;

// The client behind a control-API handle; the transfer to and from the effect lives with the
// platform code.
class CVorlaOxilAudioGeneric;

class COxilAudioPreset
{
public:
    COxilAudioPreset() = default;
    COxilAudioPreset(const COxilAudioPreset&) = default;
    COxilAudioPreset& operator=(const COxilAudioPreset&) = default;
    virtual ~COxilAudioPreset() = default;

    std::string GetName() const { return name; }
    int GetOutputMode() const { return outputMode; }
    int GetSoundMode() const { return soundMode; }
    uint16_t GetFlags() const { return flags; }
    uint32_t GetTypeMask() const { return typeMask; }
    // Switched on by default when its output and sound mode become active.
    bool IsDefault() const { return (flags & 1) != 0; }
    bool IsEmpty() const { return paramIds.empty() && chunkIds.empty(); }

    // Identifiers may repeat; every lookup answers for the first occurrence.
    int GetParamCount() const { return static_cast<int>(paramIds.size()); }
    bool GetParamByIndex(int index, uint32_t& id, double& value) const;
    bool GetParamValue(uint32_t id, double& value, int* index = nullptr) const;
    int IndexOfParam(uint32_t id) const;
    void SetParamValue(uint32_t id, double value);
    bool RemoveParamAt(int index);
    bool RemoveParam(uint32_t id);

    int GetChunkCount() const { return static_cast<int>(chunkIds.size()); }
    bool GetChunkByIndex(int index, PresetChunk& block) const;
    uint32_t GetChunkSize(int index) const;
    int IndexOfChunk(uint32_t id) const;
    void SetChunk(uint32_t id, const PresetChunk& block);
    bool RemoveChunkAt(int index);

    // Empties the lists and the name, plug-in name and source; extraText, modes, flags, mask and
    // priority stay.
    void Clear();
    // Each identifier once, ascending; a repeated identifier keeps its last value.
    void SortParamsById();
    // Takes the other preset's parameters; an identifier this preset holds already gets the other
    // value only when the other preset's priority is the greater.
    void MergeParams(const COxilAudioPreset& other);

    // Sends every parameter in one list and every non-empty chunk to the effect, through the
    // given control-API handle or, without one, a connection of its own to the render effect.
    // True when something was sent, whatever the effect answered.
    bool ApplyToEffect(CVorlaOxilAudioGeneric* handle) const;
    // Replaces the parameters and chunks by the effect's live values (chunk 0 only, up to 2048
    // bytes); true when anything was read.
    bool ReadFromEffect(CVorlaOxilAudioGeneric* handle);

    // Source text declaring the identifiers and values and a function that sends them through the
    // control API; empty for a preset without parameters.
    std::string ExportAsCSource() const;

    // Parameters and chunks item by item; texts, modes, flags, mask and priority do not count.
    bool operator==(const COxilAudioPreset& other) const;
    bool operator!=(const COxilAudioPreset& other) const { return !(*this == other); }

    std::string name;
    std::string pluginName;
    std::string source;     // file path, "MrvInf:%x" text, or empty
    std::string extraText;  // carried by the tagged image only
    int32_t outputMode = -1;  // -1: not set
    int32_t soundMode = -1;
    uint16_t flags = 0;     // bit 0: default; the other bits are carried unchanged
    uint32_t typeMask = 0;  // 0: base preset; 1 << k: sub-preset k
    uint8_t priority = 0;
    // Parallel lists: every change adds or removes both members of a pair.
    std::vector<uint32_t> paramIds;
    std::vector<double> paramValues;
    std::vector<uint32_t> chunkIds;
    std::vector<PresetChunk> chunks;
};
