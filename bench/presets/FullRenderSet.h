// The full render set of the preset benchmarks: 7 output modes x 5 sound modes, each with a base
// preset and 6 sub-presets of 300 parameters, 245 presets in all.
#pragma once

#include <cstdint>
#include <string>

#include "OxilAudioPresetSet.h"

// Builds its set from loop indices alone, so each call yields the same presets and timings rest on
// identical data.
inline constexpr int kOutputModes = 7;
inline constexpr int kSoundModes = 5;
inline constexpr int kSubPresets = 6;
inline constexpr uint32_t kParamsPerPreset = 300;

inline COxilAudioPresetSet FullRenderSet()
{
    COxilAudioPresetSet set;
    set.name = "Render factory presets";
    set.SetVersion(5, 1, 0);
    for (int output = 0; output < kOutputModes; ++output) {
        set.outputModeNames.push_back("Output mode " + std::to_string(output));
        set.outputModeIds.push_back(static_cast<uint8_t>(output));
    }
    // The preset at output, sound, type lands at index output * 35 + sound * 7 + type, so a
    // leading part of the set holds whole output modes first.
    for (int output = 0; output < kOutputModes; ++output)
        for (int sound = 0; sound < kSoundModes; ++sound)
            for (int type = 0; type <= kSubPresets; ++type) {
                COxilAudioPreset preset;
                preset.outputMode = output;
                preset.soundMode = sound;
                // Type 0, the base, has no bit; types 1 to 6 give 1, 2, 4, 8, 16, 32.
                preset.typeMask = type == 0 ? 0 : 1u << (type - 1);
                preset.flags = type == 1 ? 1 : 0;
                preset.name = "Preset " + std::to_string(output) + "," + std::to_string(sound) + "," +
                              std::to_string(type);
                for (uint32_t id = 0; id < kParamsPerPreset; ++id) {
                    preset.paramIds.push_back(id);
                    // The double factor keeps the unsigned id from wrapping below zero: id 0,
                    // output 6, sound 4 gives -5.5.
                    preset.paramValues.push_back(id * 0.25 - output + sound * 0.125);
                }
                set.AddPresetCopy(preset);
            }
    return set;
}
