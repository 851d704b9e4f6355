/*
 * Files each selected preset under its mode pair and then under a key taken from its mask. A mask
 * of 0 gives key 0 with either kind of key, which BaseOf relies on.
 */
#include "PresetMap.h"

PresetMap BuildPresetMap(const std::vector<COxilAudioPreset*>& selected, PresetMapKey key)
{
    PresetMap map;
    for (COxilAudioPreset* preset : selected) {
        // Mask 4 is filed under 4 by Mask and under 3 by TypeNumber. By TypeNumber, masks 4 and 6
        // share key 3, so only the later preset stays.
        const uint32_t at =
            key == PresetMapKey::Mask ? preset->typeMask : static_cast<uint32_t>(BitLength(preset->typeMask));
        map[{preset->outputMode, preset->soundMode}][at] = preset;
    }
    return map;
}

PresetMap MapSelectedPresets(const COxilAudioPresetSet& set, const PresetRule& rule, PresetMapKey key)
{
    return BuildPresetMap(SelectedPresets(set, rule), key);
}

COxilAudioPreset* BaseOf(const PresetPair& pair)
{
    const auto base = pair.find(0);
    return base == pair.end() ? nullptr : base->second;
}
