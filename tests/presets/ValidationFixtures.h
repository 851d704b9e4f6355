// Small builders for the validation tests: presets added by their keys, and reports split into
// lines.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"

struct Param {
    uint32_t id;
    double value;
};

inline COxilAudioPreset& AddPreset(COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t mask,
                                   const std::vector<Param>& params = {}, bool isDefault = false,
                                   const std::string& name = "")
{
    COxilAudioPreset preset;
    preset.outputMode = outputMode;
    preset.soundMode = soundMode;
    preset.typeMask = mask;
    preset.flags = isDefault ? 1 : 0;
    preset.name = name;
    for (const Param& param : params) {
        preset.paramIds.push_back(param.id);
        preset.paramValues.push_back(param.value);
    }
    return *set.GetPreset(set.AddPresetCopy(preset));
}

// The first preset of these keys; a test that asks for one the set lacks fails.
inline COxilAudioPreset& PresetOf(COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t mask)
{
    COxilAudioPreset* preset = set.FindPreset(outputMode, soundMode, mask);
    if (!preset)
        throw std::logic_error("no preset [" + std::to_string(outputMode) + ", " + std::to_string(soundMode) + "] mask " +
                               std::to_string(mask));
    return *preset;
}

inline void RemovePreset(COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t mask)
{
    set.RemovePresetAt(set.IndexOf(&PresetOf(set, outputMode, soundMode, mask)));
}

inline void SetDefault(COxilAudioPreset& preset, bool isDefault)
{
    preset.flags = static_cast<uint16_t>(isDefault ? preset.flags | 1 : preset.flags & ~1);
}

// The report's lines without their "\r\n"; a text after the last line end shows as a line of its
// own marked as unterminated.
inline std::vector<std::string> ReportLines(const std::string& report)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    if (start < report.size())
        lines.push_back("<unterminated> " + report.substr(start));
    return lines;
}
