/*
 * Checks a preset set against rules and appends a message to the report for each failure found.
 * The pattern-driven checks build a PresetRule, walk the presets it selects, either as a list or
 * grouped by mode pair through the preset map, and label a failure with the modes it concerns. A
 * failure does not end a check, so one run lists them all. The two parameter checks also sort the
 * parameters of the presets they select, which is why they take the set as non-const.
 */
#include "RulePrimitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "ParamCatalogue.h"
#include "PresetMap.h"
#include "PresetRule.h"
#include "ValidationReport.h"

namespace {

constexpr uint32_t kVoiceProductType = 4;
constexpr int kVoiceMajorVersion = 1;
constexpr int32_t kAnyMinorVersion = -1;
// Two outputs, three sound modes and four type numbers make 24 combinations. The fields are
// spelled out because MissingCombinations lists nothing once one of them holds a wildcard.
constexpr char kVoicePresetsPattern[] = "0-1|0-2|0-3";

// At six decimal places: value + offset must round like the base value.
bool EqualsBaseLessOffset(double value, double baseValue, double offset)
{
    // Adding 0.5 before floor rounds to the nearest millionth. With offset 3, a value of -9
    // matches a base value of -6, as both sides give -6000000. A NaN on either side compares
    // unequal.
    return std::floor((value + offset) * 1000000 + 0.5) == std::floor(baseValue * 1000000 + 0.5);
}

} // namespace

bool CheckProductType(const COxilAudioPresetSet& set, std::string& report)
{
    return ReportIfFalse(report, set.productType == kVoiceProductType, "Product Type should be \"%s\"",
                         GetVoiceProductName());
}

bool CheckProductVersion(const COxilAudioPresetSet& set, std::string& report, int32_t minorVersion)
{
    bool passed = ReportIfFalse(report, set.versionMajor == kVoiceMajorVersion, "Product Major version should be %d",
                                kVoiceMajorVersion);
    // ReportIfFalse stands left of the &&, so it still runs after a wrong major version. With the
    // operands swapped, short-circuiting would drop the second message.
    if (minorVersion != kAnyMinorVersion)
        passed = ReportIfFalse(report, set.versionMinor == minorVersion, "Product Minor version should be %d",
                               minorVersion) &&
                 passed;
    return passed;
}

bool CheckPresetsExist(const COxilAudioPresetSet& set, std::string& report)
{
    // Type number 0 asks for the base preset, so its combination label is the base preset's
    // "[output, sound]"; the others carry the type number as their third number.
    std::vector<PresetCombination> missing;
    PresetRule(kVoicePresetsPattern).MissingCombinations(set, missing);
    for (const PresetCombination& combination : missing)
        ReportIfFalse(report, false, "%s Preset does not exists", CombinationLabel(combination).c_str());
    return missing.empty();
}

bool CheckPresetNames(const COxilAudioPresetSet& set, std::string& report, const char* pattern, const char* name)
{
    // A pattern that selects no preset passes, as the loop then has nothing to report.
    bool passed = true;
    // A null name is compared as an empty one, because a std::string must not be built from a null
    // pointer.
    const std::string wanted = name ? name : "";
    for (const COxilAudioPreset* preset : SelectedPresets(set, PresetRule(pattern)))
        passed = ReportIfFalse(report, StringsEqual(preset->name, wanted), "%s Preset name mismatch, should be \"%s\"",
                               PresetLabel(*preset).c_str(), wanted.c_str()) &&
                 passed;
    return passed;
}

bool CheckDefaultFlags(const COxilAudioPresetSet& set, std::string& report, const char* pattern, bool mustBeDefault)
{
    bool passed = true;
    // The loop keeps the returned list alive. The temporary rule is not needed after the
    // selection, since the pointers lead to the set's own presets.
    for (const COxilAudioPreset* preset : SelectedPresets(set, PresetRule(pattern))) {
        if (mustBeDefault)
            passed = ReportIfFalse(report, preset->IsDefault(), "%s Preset must be set to default",
                                   PresetLabel(*preset).c_str()) &&
                     passed;
        else
            passed = ReportIfFalse(report, !preset->IsDefault(), "%s Preset must NOT be set to default",
                                   PresetLabel(*preset).c_str()) &&
                     passed;
    }
    return passed;
}

void CheckOneDefaultPerOutput(const COxilAudioPresetSet& set, std::string& report)
{
    std::map<int32_t, int> defaultsByOutput;
    for (const auto& [modes, pair] : MapSelectedPresets(set, PresetRule("*|*|0"), PresetMapKey::Mask)) {
        // Indexing creates the count at 0 even when the base preset is not default. Without that
        // entry the second loop could not report an output mode that has no default.
        int& defaults = defaultsByOutput[modes.first];
        if (const COxilAudioPreset* base = BaseOf(pair); base && base->IsDefault())
            ++defaults;
    }
    for (const auto& [output, defaults] : defaultsByOutput) {
        // A count of 0 appends the first message, 2 or more the second, and 1 neither.
        ReportIfFalse(report, defaults != 0, "[%d, x] Default flag was not defined to any of the sound modes", output);
        ReportIfFalse(report, defaults < 2, "[%d, x] Default flag was defined to more than one sound mode", output);
    }
}

bool CheckParamsMatch(COxilAudioPresetSet& set, std::string& report, const char* pattern, bool listedOnly)
{
    const PresetRule rule(pattern);
    const std::vector<uint32_t> listed = ListedParams(rule);
    bool passed = true;
    bool haveReference = false;
    std::vector<uint32_t> referenceIds;
    std::vector<double> referenceValues;
    std::string referenceLabel;  // kept apart before the other label is made
    for (COxilAudioPreset* preset : SelectedPresets(set, rule)) {
        // The lists are compared position by position below, so presets holding the same
        // parameters in a different order match only once both are sorted.
        preset->SortParamsById();
        std::vector<uint32_t> ids;
        std::vector<double> values;
        // Comparing membership with listedOnly serves both modes: with 27 listed and parameters 27
        // and 30, true keeps 27 and false keeps 30. The binary search needs the ascending order
        // that ListedParams gives.
        for (size_t i = 0; i < preset->paramIds.size(); ++i)
            if (std::binary_search(listed.begin(), listed.end(), preset->paramIds[i]) == listedOnly) {
                ids.push_back(preset->paramIds[i]);
                values.push_back(preset->paramValues[i]);
            }
        // The first selected preset only becomes the reference, so a selection of one passes. Its
        // lists can be moved out because each pass of the loop makes new ones.
        if (!haveReference) {
            haveReference = true;
            referenceIds = std::move(ids);
            referenceValues = std::move(values);
            referenceLabel = PresetLabel(*preset);
            continue;
        }
        // Identifiers are compared as well, since equal values could belong to different
        // parameters. Values must be exactly equal here, without the rounding of
        // EqualsBaseLessOffset, and a NaN fails even against a NaN.
        const bool same = !ParamIdsDiffer(ids, referenceIds) && !ParamValuesDiffer(values, referenceValues);
        passed = ReportIfFalse(report, same, "%s parameters and their values do not match with %s.",
                               PresetLabel(*preset).c_str(), referenceLabel.c_str()) &&
                 passed;
    }
    return passed;
}

bool CheckParamsAgainstBase(COxilAudioPresetSet& set, std::string& report, const char* pattern, double offset)
{
    const PresetRule rule(pattern);
    const std::vector<uint32_t> listed = ListedParams(rule);
    bool passed = true;
    // Grouped by mask, so that sub-presets with masks 4 and 6 are both checked. By type number
    // both would take key 3 and one would go unchecked.
    for (const auto& [modes, pair] : MapSelectedPresets(set, rule, PresetMapKey::Mask)) {
        // Values of the base preset, taken before the group is sorted; a group without a base
        // preset, or a parameter its base lacks, has none.
        std::map<uint32_t, double> baseValues;
        if (COxilAudioPreset* base = BaseOf(pair)) {
            const std::string label = PresetLabel(*base);
            for (uint32_t id : listed) {
                double value = 0;
                const bool held = base->GetParamValue(id, value);
                if (held)
                    baseValues[id] = value;
                passed = ReportIfFalse(report, held, "%s Parameter %s (param %d) does not exist.", label.c_str(),
                                       GetParamDisplayName(id).c_str(), static_cast<int>(id)) &&
                         passed;
            }
        }
        for (const auto& entry : pair)
            entry.second->SortParamsById();
        for (const auto& [mask, preset] : pair) {
            if (mask == 0)
                continue;
            const std::string label = PresetLabel(*preset);
            for (uint32_t id : listed) {
                const std::string name = GetParamDisplayName(id);
                double value = 0;
                // A parameter that the sub-preset lacks is a failure whether or not the base
                // preset has it.
                if (!preset->GetParamValue(id, value)) {
                    passed = ReportIfFalse(report, false, "%s Parameter %s (param %d) does not exist.", label.c_str(),
                                           name.c_str(), static_cast<int>(id)) &&
                             passed;
                    continue;
                }
                const auto base = baseValues.find(id);
                // Without a base value there is nothing to compare. If the base preset exists, the
                // loop over it has already reported the parameter; if the pair has no base preset,
                // its absence adds no message.
                if (base == baseValues.end() || EqualsBaseLessOffset(value, base->second, offset))
                    continue;
                passed = false;
                // With base value -6 and offset 3 the expected value is -9, and the message shows
                // -9 as the sum of -6 and -3.
                if (offset == 0)
                    ReportIfFalse(report, false, "%s %s (param %d) value (=%g) is different then base value (=%g).",
                                  label.c_str(), name.c_str(), static_cast<int>(id), value, base->second);
                else  // the offset shows negated, so that the sum shown holds
                    ReportIfFalse(report, false,
                                  "%s %s (param %d) value (=%g) should be (%g = base-param-value (%g) + offset (%g) ).",
                                  label.c_str(), name.c_str(), static_cast<int>(id), value, base->second - offset,
                                  base->second, -offset);
            }
        }
    }
    return passed;
}
