/*
 * Gathers the shape of a preset set in one pass over its presets, then compares it with the
 * figures expected for the product type. The maps hold only what the presets bring, so an output
 * mode without a default base preset, or a mode pair without sub-presets, adds no message of its
 * own.
 */
#include "SetStructureRule.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "PresetRule.h"
#include "ValidationReport.h"

bool CheckSetStructure(const COxilAudioPresetSet& set, std::string& report, int32_t productType, bool renderExtended,
                       bool checkOutputModeCount, bool voiceExtended)
{
    std::map<int32_t, std::set<int32_t>> soundsByOutput;
    std::map<int32_t, int32_t> defaultSoundByOutput;  // of the first default base preset
    std::map<std::pair<int32_t, int32_t>, std::set<uint32_t>> subTypesByPair;  // non-zero masks only
    for (const COxilAudioPreset* preset : SelectedPresets(set, PresetRule("*|*|*"))) {
        // The inner set keeps distinct sound modes, so a base preset and its sub-presets count as
        // one.
        soundsByOutput[preset->outputMode].insert(preset->soundMode);
        // emplace leaves an existing entry alone, where assigning through an index would let a
        // later default preset replace the first.
        if (preset->typeMask == 0 && preset->IsDefault())
            defaultSoundByOutput.emplace(preset->outputMode, preset->soundMode);
        if (preset->typeMask != 0)
            subTypesByPair[{preset->outputMode, preset->soundMode}].insert(preset->typeMask);
    }

    const int32_t outputModes = ExpectedOutputModeCount(productType, renderExtended);
    const int32_t soundModes = ExpectedSoundModeCount(productType, renderExtended);
    const int32_t defaultSound = ExpectedDefaultSoundMode(productType, renderExtended, voiceExtended);
    const int32_t subTypes = ExpectedSubTypeCount(productType, renderExtended, voiceExtended);
    bool passed = true;
    // A set without presets counts 0 output modes and can fail only here, because the loops below
    // then have nothing to visit.
    if (checkOutputModeCount) {
        const int found = static_cast<int>(soundsByOutput.size());
        passed = ReportIfFalse(report, found == outputModes, "Input preset file contains (%d) Output Modes. It should be (%d).",
                               found, outputModes) &&
                 passed;
    }
    for (const auto& [output, sounds] : soundsByOutput) {
        const int found = static_cast<int>(sounds.size());
        passed = ReportIfFalse(report, found == soundModes, "Output Mode (%d) has (%d) Sound Modes. It should be (%d).",
                               output, found, soundModes) &&
                 passed;
    }
    // Worded as a warning, counted as a failure like the others.
    for (const auto& [output, sound] : defaultSoundByOutput)
        passed = ReportIfFalse(report, sound == defaultSound,
                               "WARNING : Sound Mode (%d) is default Sound Mode for Output Mode (%d). It should be (%d).",
                               sound, output, defaultSound) &&
                 passed;
    // Repeated masks count once. Product type 4 without voiceExtended expects 4 sub types, so a
    // pair with only masks 1, 2 and 4 fails with a count of 3.
    for (const auto& [modes, masks] : subTypesByPair) {
        const int found = static_cast<int>(masks.size());
        passed = ReportIfFalse(report, found == subTypes, "[%d, %d] preset has (%d) number of Sub Types. It should be (%d).",
                               modes.first, modes.second, found, subTypes) &&
                 passed;
    }
    return passed;
}
