/*
 * Holds a pair's sub-presets against its base preset and reports each breach as text. The four
 * checks are independent and share one shape: a rule pattern picks the presets, MapSelectedPresets
 * groups them into pairs, and the presets of each pair are compared. Every message goes through
 * ReportIfFalse, whose answer is folded into the result, so one failure does not stop the search
 * for others. Pairs to which a rule does not apply are skipped and count as passed. The two checks
 * that take the set as non-const reorder parameters inside its presets.
 */
#include "ValueRules.h"

#include <cstdint>
#include <vector>

#include "ParamCatalogue.h"
#include "ParamLookup.h"
#include "PresetMap.h"
#include "PresetRule.h"
#include "ValidationReport.h"

namespace {

// Key 0 is the base preset, whose own default flag must not count here. A pair that holds nothing
// but its base therefore gives false.
bool AnySubPresetDefault(const PresetPair& pair)
{
    for (const auto& [key, preset] : pair)
        if (key != 0 && preset->IsDefault())
            return true;
    return false;
}

} // namespace

bool CheckParamMinimum(const COxilAudioPresetSet& set, std::string& report, double minimum)
{
    // The 0 is selected along with the 4 because the base preset has to be in the pair to be
    // measured.
    const PresetRule rule("*|*|0,4|17");
    const std::vector<uint32_t> listed = ListedParams(rule);
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, rule, PresetMapKey::Mask)) {
        const COxilAudioPreset* base = BaseOf(pair);
        if (!base || !AnySubPresetDefault(pair))
            continue;
        const std::string label = PresetLabel(*base);
        for (uint32_t id : listed) {
            const std::string name = GetParamDisplayName(id);
            double value = 0;
            if (!base->GetParamValue(id, value)) {
                // The call stands to the left of && on purpose: with passed first,
                // short-circuiting would drop every message after the first failure.
                passed = ReportIfFalse(report, false, "%s Parameter %s (param %d) does not exist.", label.c_str(),
                                       name.c_str(), static_cast<int>(id)) &&
                         passed;
                continue;
            }
            // Written as a negated less-than so that the limit itself passes. With a minimum of
            // -20, a value of -20 passes and -20.5 is reported.
            passed = ReportIfFalse(report, !(value < minimum),
                                   "%s %s (param %d) value (=%g) should be equal or greater than %g.", label.c_str(),
                                   name.c_str(), static_cast<int>(id), value, minimum) &&
                     passed;
        }
    }
    return passed;
}

// Which preset is measured (subject) and whether the pair is looked at (triggered) are worked out
// separately, then combined. With a default preset at masks 0 and 4 and a non-default one at 1,
// plain mode measures mask 4, while baseMode measures mask 0 because mask 4 triggers it.
bool CheckParamEquals(const COxilAudioPresetSet& set, std::string& report, const char* pattern, double value,
                      bool baseMode, bool whenNotDefault)
{
    const PresetRule rule(pattern);
    const std::vector<uint32_t> listed = ListedParams(rule);
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, rule, PresetMapKey::Mask)) {
        const COxilAudioPreset* subject = nullptr;
        bool triggered = false;
        for (const auto& [mask, preset] : pair) {
            // In baseMode the base is taken whatever its default flag says, and it never triggers
            // the check itself. Without baseMode a default base counts like any other entry.
            if (baseMode && mask == 0) {
                subject = preset;
            } else if (preset->IsDefault()) {
                triggered = true;
                if (!baseMode)
                    subject = preset;  // the last default entry in mask order
            }
        }
        // whenNotDefault without baseMode examines nothing.
        const bool examined = subject && ((!whenNotDefault && triggered) || (whenNotDefault && baseMode && !triggered));
        // This also skips a pair in baseMode that has no preset at mask 0, since subject is then
        // still null.
        if (!examined)
            continue;
        const std::string label = PresetLabel(*subject);
        for (uint32_t id : listed) {
            const std::string name = GetParamDisplayName(id);
            double held = 0;
            if (!subject->GetParamValue(id, held)) {
                passed = ReportIfFalse(report, false,
                                       "%s Parameter %s (param %d) does not exist. %s (param %d) must exist with value %g.",
                                       label.c_str(), name.c_str(), static_cast<int>(id), name.c_str(),
                                       static_cast<int>(id), value) &&
                         passed;
                continue;
            }
            // The comparison is exact, without a tolerance, and a held NaN is reported because it
            // equals nothing.
            passed = ReportIfFalse(report, held == value, "%s %s (param %d) value (=%g) should be equal to %g.",
                                   label.c_str(), name.c_str(), static_cast<int>(id), held, value) &&
                     passed;
        }
    }
    return passed;
}

// The comparison runs one way only: a parameter that the base holds and the sub-preset lacks is
// not reported.
bool CheckSubPresetsMatchBase(COxilAudioPresetSet& set, std::string& report)
{
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, PresetRule("*|*|0, 3-5"), PresetMapKey::TypeNumber)) {
        COxilAudioPreset* base = BaseOf(pair);
        if (!base)
            continue;
        base->SortParamsById();
        const ParamLookup baseValues(*base);
        const std::string baseLabel = PresetLabel(*base);
        for (const auto& [type, preset] : pair) {
            // The base is not compared with itself, and a sub-preset that is not default may
            // differ freely.
            if (type == 0 || !preset->IsDefault())
                continue;
            preset->SortParamsById();
            const std::string label = PresetLabel(*preset);
            // paramIds and paramValues are parallel: index i in both belongs to the same
            // parameter. The sort above makes the messages of a preset follow the id order.
            for (size_t i = 0; i < preset->paramIds.size(); ++i) {
                const uint32_t id = preset->paramIds[i];
                const double held = preset->paramValues[i];
                double baseValue = 0;
                if (!baseValues.Find(id, baseValue)) {
                    passed = ReportIfFalse(report, false,
                                           "%s (param %d, value = %g) exists in %s preset but does not exists in %s "
                                           "base-preset.",
                                           GetParamDisplayName(id).c_str(), static_cast<int>(id), held, label.c_str(),
                                           baseLabel.c_str()) &&
                             passed;
                } else if (!(held == baseValue)) {  // a NaN on either side differs
                    passed = ReportIfFalse(report, false,
                                           "%s (param %d, value = %g) in %s preset must have the same value (%g) as in "
                                           "%s base-preset.",
                                           GetParamDisplayName(id).c_str(), static_cast<int>(id), held, label.c_str(),
                                           baseValue, baseLabel.c_str()) &&
                             passed;
                }
            }
        }
    }
    return passed;
}

bool CheckDefaultWhenBaseOff(COxilAudioPresetSet& set, std::string& report)
{
    const PresetRule rule("*|*|0, 3|153");
    const std::vector<uint32_t> listed = ListedParams(rule);
    bool passed = true;
    for (const auto& [modes, pair] : MapSelectedPresets(set, rule, PresetMapKey::TypeNumber)) {
        COxilAudioPreset* base = BaseOf(pair);
        if (!base)
            continue;
        base->SortParamsById();
        const std::string baseLabel = PresetLabel(*base);
        for (uint32_t id : listed) {
            // Off: the parameter is there at 0 (negative zero too; a NaN is not 0).
            double held = 0;
            // A base preset without the parameter is passed over in silence here, unlike in
            // CheckParamMinimum, where its absence is a failure.
            if (!base->GetParamValue(id, held) || held != 0)
                continue;
            const std::string name = GetParamDisplayName(id);
            // Each sub-preset that is not default gets its own message, once for each listed
            // parameter that is off.
            for (const auto& [type, preset] : pair)
                if (type != 0)
                    passed = ReportIfFalse(report, preset->IsDefault(),
                                           "%s preset MUST be set to default as %s base-preset has %s (param %d) = 0.",
                                           PresetLabel(*preset).c_str(), baseLabel.c_str(), name.c_str(),
                                           static_cast<int>(id)) &&
                             passed;
        }
    }
    return passed;
}
