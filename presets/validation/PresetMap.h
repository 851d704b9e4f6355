// The presets that a rule selected, grouped by output mode and sound mode and, within a pair, by
// a key: the type number or the mask itself. A later preset with the same keys replaces the earlier
// one. Pairs go output mode first, both ascending as signed numbers; within a pair the keys ascend,
// so the base preset (key 0) comes first. The map refers to the set's presets and owns none.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "PresetRule.h"

enum class PresetMapKey { TypeNumber, Mask };

using PresetPair = std::map<uint32_t, COxilAudioPreset*>;
using PresetMap = std::map<std::pair<int32_t, int32_t>, PresetPair>;

PresetMap BuildPresetMap(const std::vector<COxilAudioPreset*>& selected, PresetMapKey key);
// The presets of the set that the rule selects, mapped.
PresetMap MapSelectedPresets(const COxilAudioPresetSet& set, const PresetRule& rule, PresetMapKey key);
// The pair's base preset, or null.
COxilAudioPreset* BaseOf(const PresetPair& pair);
