// The multi-format loader on any bytes: the legacy image, both driver setup texts and the tagged
// image in turn. What it loads has every preset's identifiers sorted and unique.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "FuzzCheck.h"
#include "OxilAudioPresetSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    COxilAudioPresetSet set;
    if (!set.LoadFromMemory(data, size, "fuzz input"))
        return 0;
    for (const auto& preset : set.presets) {
        if (!preset)
            continue;
        const std::vector<uint32_t>& ids = preset->paramIds;
        FUZZ_CHECK(ids.size() == preset->paramValues.size());
        FUZZ_CHECK(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<uint32_t>()) == ids.end());
    }
    return 0;
}
