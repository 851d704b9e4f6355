// Rule patterns on any text: the pattern parser, the questions a rule answers about a set, and
// the rule primitives that take a pattern, on a small set of base presets and sub-presets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "ParamListRules.h"
#include "PresetRule.h"
#include "RulePrimitives.h"
#include "ValueRules.h"

namespace {

// A pattern asks for every value of its ranges, and the validators' patterns are literals of a
// few values each. Patterns whose values lie further apart than this measure the allocator, not
// the parser, and are left out; ranges of up to this many values are still read whole.
constexpr int64_t kMaxSpan = 4096;

// The values of every token the parser reads, read by its own tokeniser.
bool ValuesWithinSpan(const char* pattern)
{
    int64_t lowest = std::numeric_limits<int64_t>::max();
    int64_t highest = std::numeric_limits<int64_t>::min();
    int32_t value = 0;
    char separator = '\0';
    for (const char* cursor = pattern; PresetRule::ParseToken(cursor, value, separator);) {
        lowest = std::min<int64_t>(lowest, value);
        highest = std::max<int64_t>(highest, value);
    }
    return lowest > highest || highest - lowest <= kMaxSpan;
}

// Outputs 0 and 1, sound modes 0 and 1, each with a base preset and the sub-presets of masks 1, 4
// and 8, their parameters 17, 20, 26 and 27 with values that differ by preset.
COxilAudioPresetSet SmallSet()
{
    COxilAudioPresetSet set;
    for (int output = 0; output <= 1; ++output)
        for (int sound = 0; sound <= 1; ++sound)
            for (uint32_t mask : {0u, 1u, 4u, 8u}) {
                COxilAudioPreset preset;
                preset.outputMode = output;
                preset.soundMode = sound;
                preset.typeMask = mask;
                preset.flags = mask == 4 ? 1 : 0;
                preset.name = mask == 0 ? "Movie" : "Sub";
                for (uint32_t id : {27u, 17u, 20u, 26u}) {
                    preset.paramIds.push_back(id);
                    preset.paramValues.push_back(id + output - 0.5 * sound + mask);
                }
                set.AddPresetCopy(preset);
            }
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // the pattern ends at a NUL
    const char* pattern = text.c_str();
    if (!ValuesWithinSpan(pattern))
        return 0;
    static const COxilAudioPresetSet small = SmallSet();

    const PresetRule rule(pattern);
    for (int32_t mode : {-2, -1, 0, 1, 5})
        rule.Matches(mode, mode, mode);
    SelectedPresets(small, rule);
    const std::vector<uint32_t> params = ListedParams(rule);
    FUZZ_CHECK(std::is_sorted(params.begin(), params.end()));
    if (rule.outputs.size() * rule.sounds.size() * rule.types.size() <= kMaxSpan) {
        std::vector<PresetCombination> missing;
        rule.MissingCombinations(small, missing);
    }

    std::string report;
    COxilAudioPresetSet set(small);  // several rules sort parameter lists
    CheckPresetNames(set, report, pattern, "Movie");
    CheckDefaultFlags(set, report, pattern, true);
    CheckParamsMatch(set, report, pattern, true);
    CheckParamsMatch(set, report, pattern, false);
    CheckParamsAgainstBase(set, report, pattern, 1.0);
    CheckParamEquals(set, report, pattern, 27.0, true, true);
    CheckParamEquals(set, report, pattern, 27.0, false, false);
    CheckParamRule(set, report, pattern, 1, 27, 27.0);
    const ParamRuleEntry entries[] = {{1, 1, 17, 17.0}, {0, 1, 99, 0.0}};
    CheckParamRules(set, report, pattern, entries, 2);
    return 0;
}
