/*
 * Checks the ids, counts and values of parameters on presets picked by a text pattern, and writes
 * failures to the report. CheckParamRule hands a single row to CheckParamRules, which leaves each
 * verdict to CheckParameter; failures of these two show only in the report, not in the result. The
 * other rules also return false after a failure. CheckParamsPresent and the list comparison in
 * CheckParamListsMatch sort presets in place and therefore need a writable set.
 */
#include "ParamListRules.h"

#include <iterator>

#include "FixedChecks.h"
#include "PresetMap.h"
#include "PresetRule.h"
#include "ValidationReport.h"

namespace {

constexpr int kRequiredParamCount = 3;
// Asks CheckParamListsMatch to compare lists; any other number, 0 included, is taken as an exact
// count.
constexpr int32_t kCompareLists = -1;
constexpr int kExactly = 1;

} // namespace

bool CheckParamCount(const COxilAudioPresetSet& set, std::string& report)
{
    // The report call stands before passed in the && below, so it still runs after an earlier
    // failure and each bad preset gets its message.
    bool passed = true;
    for (const COxilAudioPreset* preset : SelectedPresets(set, PresetRule("0|*|3-5")))
        passed = ReportIfFalse(report, preset->GetParamCount() == kRequiredParamCount,
                               "%s Preset does not contain %d number of parameters. It must contain exactly %d number "
                               "of parameters.",
                               PresetLabel(*preset).c_str(), kRequiredParamCount, kRequiredParamCount) &&
                 passed;
    return passed;
}

bool CheckParamRule(const COxilAudioPresetSet& set, std::string& report, const char* pattern, int32_t mustExist,
                    uint32_t paramId, double value)
{
    // A mustExist of 0 does not forbid the parameter: it only drops the presence check, while a
    // held parameter must still match the value.
    const ParamRuleEntry entry = {mustExist, 1, paramId, value};
    return CheckParamRules(set, report, pattern, &entry, 1);
}

bool CheckParamRules(const COxilAudioPresetSet& set, std::string& report, const char* pattern,
                     const ParamRuleEntry* entries, int32_t count)
{
    if (!entries)
        return true;
    // Going through the rows inside the preset loop keeps the messages of one preset together. A
    // count of 0 or less checks nothing.
    for (const COxilAudioPreset* preset : SelectedPresets(set, PresetRule(pattern)))
        for (int32_t row = 0; row < count; ++row)
            CheckParameter(report, entries[row].checkPresence != 0, entries[row].checkValue != 0, preset,
                           entries[row].paramId, entries[row].value, true, kExactly);
    return true;
}

bool CheckParamsPresent(COxilAudioPresetSet& set, std::string& report)
{
    const PresetRule rule("*|*|3-5|27, 153");
    // The fourth field lists the required ids, so changing the rule means editing this text alone;
    // the message is built from the same list.
    const std::vector<uint32_t> listed = ListedParams(rule);
    if (listed.empty())
        return true;
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, rule, PresetMapKey::TypeNumber))
        for (const auto& [type, preset] : pair) {
            preset->SortParamsById();
            std::vector<uint32_t> held;
            std::copy_if(preset->paramIds.begin(), preset->paramIds.end(), std::back_inserter(held), IdInList(listed));
            if (held.size() >= listed.size())
                continue;
            // Collected only for the message: a preset that holds 27 but not 153 is reported as
            // lacking 153.
            std::vector<uint32_t> lacking;
            const IdInList inPreset(preset->paramIds);
            std::copy_if(listed.begin(), listed.end(), std::back_inserter(lacking),
                         [&inPreset](uint32_t id) { return !inPreset(id); });
            passed = ReportIfFalse(report, false, "%s preset MUST contain %s parameters.", PresetLabel(*preset).c_str(),
                                   FormatIntList(lacking).c_str()) &&
                     passed;
        }
    return passed;
}

bool CheckParamListsMatch(COxilAudioPresetSet& set, std::string& report, int32_t expectedCount)
{
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, PresetRule("*|*|3-5"), PresetMapKey::TypeNumber)) {
        // Lists are compared only within one output/sound pair.
        std::vector<uint32_t> reference;
        std::string referenceLabel;
        for (const auto& [type, preset] : pair) {
            // Count mode neither sorts the presets nor sets a reference; each preset is judged
            // alone.
            if (expectedCount != kCompareLists) {
                passed = ReportIfFalse(report, preset->GetParamCount() == expectedCount,
                                       "%s preset contains %d number of parameters. While it must contain exactly %d "
                                       "number of parameters.",
                                       PresetLabel(*preset).c_str(), preset->GetParamCount(), expectedCount) &&
                         passed;
                continue;
            }
            // Both lists must be in id order before they are compared, so that 153, 27 and 27, 153
            // count as the same parameters.
            preset->SortParamsById();
            // The first preset with parameters becomes the reference and stays so after a
            // mismatch, so later presets of the pair are measured against the same list.
            if (reference.empty()) {
                // A preset without parameters leaves the next one to be the reference.
                reference = preset->paramIds;
                referenceLabel = PresetLabel(*preset);
                continue;
            }
            if (ParamIdsEqual(preset->paramIds, reference))
                continue;
            passed = false;
            // A message over the report's limit is cut there.
            ReportIfFalse(report, false,
                          "%s preset contains %s parameters while %s preset contains %s parameters. Their parameters "
                          "MUST match.",
                          referenceLabel.c_str(), FormatIntList(reference).c_str(), PresetLabel(*preset).c_str(),
                          FormatIntList(preset->paramIds).c_str());
        }
    }
    return passed;
}
