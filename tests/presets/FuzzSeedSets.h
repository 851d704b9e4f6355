// The preset sets whose images seed the fuzz targets of the image readers (fuzz/MakeSeeds.cpp),
// and which the tests that compare two implementations of a reader run over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"

namespace fixtures {

// The layout an edition's validator looks for: every output and sound mode with a base preset and
// the sub-presets of masks 1 to 4, each with the parameters the rules name and as many more as
// asked for.
inline COxilAudioPresetSet EditionSet(uint32_t productType, int outputs, int sounds, uint32_t moreParams = 0)
{
    COxilAudioPresetSet set;
    set.productType = productType;
    set.SetVersion(productType == 4 ? 1 : 4, 0, 0);
    for (int output = 0; output < outputs; ++output) {
        set.outputModeNames.push_back("Output " + std::to_string(output));
        set.outputModeIds.push_back(static_cast<uint8_t>(output));
        for (int sound = 0; sound < sounds; ++sound)
            for (uint32_t mask : {0u, 1u, 2u, 4u}) {
                COxilAudioPreset& preset = AddPreset(set, output, sound, {17, 20, 27, 153}, {0, 1, 0.5, 0});
                for (uint32_t id = 0; id < moreParams; ++id) {
                    preset.paramIds.push_back(1000 + id);
                    preset.paramValues.push_back(id * 0.25 - output);
                }
                preset.typeMask = mask;
                preset.flags = mask == 0 && sound == 0 ? 1 : 0;
                preset.name = "Preset";
            }
    }
    return set;
}

struct NamedSet {
    const char* name;
    COxilAudioPresetSet set;
};

// The last, of more than 100 kB in either image, is large enough for a reader whose time grows
// faster than its input to show within the fuzz targets' time for one input.
inline std::vector<NamedSet> SeedSets()
{
    std::vector<NamedSet> sets;
    sets.push_back({"empty", COxilAudioPresetSet()});
    sets.push_back({"every-field", FullSet()});
    sets.push_back({"render-edition", EditionSet(0, 7, 5)});
    sets.push_back({"voice-edition", EditionSet(4, 2, 3)});
    sets.push_back({"render-edition-large", EditionSet(0, 7, 5, 60)});
    return sets;
}

} // namespace fixtures
