// Sets that the image tests write and read: one that uses every field of the model, and plain
// presets to add to a set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"

namespace fixtures {

inline COxilAudioPreset& AddPreset(COxilAudioPresetSet& set, int outputMode, int soundMode,
                                   std::vector<uint32_t> ids = {}, std::vector<double> values = {})
{
    COxilAudioPreset preset;
    preset.outputMode = outputMode;
    preset.soundMode = soundMode;
    preset.paramIds = std::move(ids);
    preset.paramValues = std::move(values);
    return *set.GetPreset(set.AddPresetCopy(preset));
}

// Set data, two output modes, a base preset and two sub-presets of (0, 1), a preset of (2, -1)
// and one of (200, 3); texts, flags and priorities that differ per preset; chunks whose
// identifiers are not their positions, among them an empty one.
inline COxilAudioPresetSet FullSet()
{
    COxilAudioPresetSet set;
    set.name = "Factory";
    set.productType = 4;
    set.headerByte = 0x5A;
    set.SetVersion(3, 2, 1);
    set.headerWord = 0xBEEF;
    set.outputModeNames = {"Speakers", "Headphones"};
    set.outputModeIds = {0, 2};
    set.origin = "registry export";
    set.lastError = "earlier failure";

    COxilAudioPreset& base = AddPreset(set, 0, 1, {1, 7, 300}, {1.0, -0.5, 1e-300});
    base.name = "Movie";
    base.pluginName = "plug-in";
    base.source = "C:\\Presets\\Movie.ini";
    base.extraText = "base";
    base.flags = 0x8001;
    base.chunkIds = {40, 41, 42};
    base.chunks = {{1, 2, 3}, {}, {9}};

    COxilAudioPreset& first = AddPreset(set, 0, 1, {7, 1000}, {0.25, 1254.0});
    first.name = "Night";
    first.typeMask = 1;
    first.priority = 2;
    first.flags = 1;

    COxilAudioPreset& second = AddPreset(set, 0, 1, {7}, {0.75});
    second.typeMask = 4;
    second.extraText = "sub";

    AddPreset(set, 2, -1, {5}, {5.0}).name = "Any sound";
    AddPreset(set, 200, 3, {6}, {6.0});
    return set;
}

} // namespace fixtures
