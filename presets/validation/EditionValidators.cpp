/*
 * Checks a preset set against the fixed rules of one product edition and returns the findings as
 * one text. Each Validate function hands the same report string to its checks in turn, and none of
 * them returns early, so a set that fails one check still goes through the later ones. Rules that
 * differ only in their data stand in constexpr tables, which small templates feed row by row to
 * the shared checks. The editions with a full render layout also share a walk over output and
 * sound modes.
 */
#include "EditionValidators.h"

#include <cstdint>

#include "FixedChecks.h"
#include "ParamListRules.h"
#include "RulePrimitives.h"
#include "SetStructureRule.h"
#include "ValidationReport.h"
#include "ValueRules.h"

namespace {

constexpr uint32_t kRenderProductType = 0;
constexpr int kOutputModes = 7;  // of the full render layouts
constexpr uint32_t kMute = 2;
constexpr uint32_t kEchoCancellerSupport = 175;

// ---- Rows of the rule tables ----------------------------------------------------------------------

struct NameRule {
    // Handed on unread, here and in the other row types; the check that receives the pattern
    // interprets it. In the tables its fields are separated by "|" and hold "*", numbers, lists
    // such as "0,2" or ranges such as "3-4".
    const char* pattern;
    const char* name;
};

struct DefaultRule {
    const char* pattern;
    bool mustBeDefault;
};

struct ParamRule {
    const char* pattern;
    int32_t mustExist;
    uint32_t paramId;
    double value;
};

struct AgainstBaseRule {
    const char* pattern;
    double offset;
};

struct EqualsRule {
    const char* pattern;
    double value;
    // Both flags go unchanged to CheckParamEquals; the tables set whenNotDefault only together
    // with baseMode.
    bool baseMode;
    bool whenNotDefault;
};

// The array is taken by reference so that its length N comes with it: a row added to a table is
// run without any other change. The four templates that follow work the same way.
template <size_t N>
void RunNameRules(COxilAudioPresetSet& set, std::string& report, const NameRule (&rules)[N])
{
    for (const NameRule& rule : rules)
        CheckPresetNames(set, report, rule.pattern, rule.name);
}

template <size_t N>
void RunDefaultRules(COxilAudioPresetSet& set, std::string& report, const DefaultRule (&rules)[N])
{
    for (const DefaultRule& rule : rules)
        CheckDefaultFlags(set, report, rule.pattern, rule.mustBeDefault);
}

template <size_t N>
void RunParamRules(COxilAudioPresetSet& set, std::string& report, const ParamRule (&rules)[N])
{
    for (const ParamRule& rule : rules)
        CheckParamRule(set, report, rule.pattern, rule.mustExist, rule.paramId, rule.value);
}

template <size_t N>
void RunAgainstBaseRules(COxilAudioPresetSet& set, std::string& report, const AgainstBaseRule (&rules)[N])
{
    for (const AgainstBaseRule& rule : rules)
        CheckParamsAgainstBase(set, report, rule.pattern, rule.offset);
}

template <size_t N>
void RunEqualsRules(COxilAudioPresetSet& set, std::string& report, const EqualsRule (&rules)[N])
{
    for (const EqualsRule& rule : rules)
        CheckParamEquals(set, report, rule.pattern, rule.value, rule.baseMode, rule.whenNotDefault);
}

// ---- The rules shared by the render editions --------------------------------------------------------

// The five named base presets of the 3.x named layout, in the order they are checked.
struct NamedPreset {
    int outputMode;
    int soundMode;
    const char* name;
    bool mustBeDefault;  // the only preset of its output mode
};
// For output 0 the flag is false in all three rows because ValidateOxilAudio3NamedSet counts the
// defaults of those sound modes instead of asking for a particular one.
constexpr NamedPreset kNamedPresets[] = {
    {0, 0, "Movie", false},
    {0, 1, "Music", false},
    {0, 2, "Web", false},
    {1, 0, "Headphones", true},
    {2, 0, "External Speakers", true},
};
constexpr int kNamedSubPresetBits = 3;  // Off, Normal and Midnight
// Has to agree with the output 0 rows of kNamedPresets: a sound mode added only there would have
// its name checked but would be left out of the count of defaults.
constexpr int kNamedSoundModes = 3;     // of output 0, one of them default

// A mismatch is only reported; the caller's remaining checks still run on the set. The expected
// major version comes from the edition, not from the set.
void CheckRenderIdentity(const COxilAudioPresetSet& set, std::string& report, int majorVersion)
{
    ReportIfFalse(report, set.productType == kRenderProductType, "Product Type should be \"OxilAudio\"");
    ReportIfFalse(report, set.versionMajor == majorVersion, "Product Version should be %d.x", majorVersion);
}

// Every preset, in order: a mute parameter where present is 0.
void CheckMuteOff(const COxilAudioPresetSet& set, std::string& report)
{
    for (const auto& preset : set.presets)
        CheckParameter(report, false, true, preset.get(), kMute, 0, true, 1);
}

// Every output mode of the full layout and each of its sound modes: the presets exist, the
// sub-presets of an existing base preset follow their rules, and one base preset is default.
void CheckModes(const COxilAudioPresetSet& set, std::string& report, int soundModes)
{
    // With four sound modes this visits 28 combinations, with five 35.
    for (int output = 0; output < kOutputModes; ++output) {
        int defaults = 0;
        for (int sound = 0; sound < soundModes; ++sound) {
            CheckPresetExists(report, &set, output, sound);
            const COxilAudioPreset* base = set.FindPreset(output, sound, 0);
            // The sub-preset checks and the count of defaults need a base preset; its absence has
            // already been put to CheckPresetExists.
            if (!base)
                continue;
            CheckOffSubPreset(report, &set, output, sound);
            CheckVolumeOffSubPreset(report, &set, output, sound);
            // The version passed is the set's own, not the one the edition expects, so a set with
            // another major version is checked here under its own number.
            CheckLevelerSubPresets4(report, &set, output, sound, set.versionMajor);
            CheckPeq2SubPreset(report, &set, output, sound);
            if (base->IsDefault())
                ++defaults;
        }
        // Only a count of 1 passes both lines: 0 gives the first message, 2 or more the second. An
        // output mode without a single base preset also counts 0 and gets the first message.
        ReportIfFalse(report, defaults != 0, "[%d, x] Default flag was not defined to any of the sound modes", output);
        ReportIfFalse(report, defaults < 2, "[%d, x] Default flag was defined to more than one sound mode", output);
    }
}

// The Off sub-presets of output 0 carry the same parameters in every sound mode.
void CompareOffSubPresets(const COxilAudioPresetSet& set, std::string& report, int soundModes)
{
    // Sound mode 0 supplies the reference. Without its Off sub-preset nothing is compared, even if
    // other sound modes have theirs.
    const COxilAudioPreset* first = set.FindPreset(0, 0, 1);
    if (!first)
        return;
    for (int sound = 1; sound < soundModes; ++sound)
        if (const COxilAudioPreset* off = set.FindPreset(0, sound, 1)) {
            // Both directions are needed: one alone would let the other preset carry extra
            // parameters unnoticed. Each sound mode is compared with the first one only, so five
            // sound modes take at most 8 calls.
            CheckParamsContainedIn(report, first, off);
            CheckParamsContainedIn(report, off, first);
        }
}

// ---- The edition tables ------------------------------------------------------------------------

constexpr NameRule kAudio4Names[] = {
    {"*|0|0", "Movies"}, {"*|1|0", "Music"}, {"*|2|0", "Voice"}, {"*|3|0", "Gaming"}, {"*|4|0", "OxilSense"},
};

// Used by both ValidateOxilAudio4Set and ValidateOxilVoicePro1Set, so a changed row changes both
// editions. The first fields "0" and "1-6" together span the seven output modes, with offset 9 for
// the first and 6 for the others.
constexpr AgainstBaseRule kTrimAgainstBase[] = {
    {"*|*|0,3-4|27", 0},
    {"0|*|0,5|27", 9},
    {"1-6|*|0,5|27", 6},
};

// The first two rows have the same pattern and differ in value and whenNotDefault, so that pattern
// is run twice, once with 0 and once with 1.
constexpr EqualsRule kAudio4Equals[] = {
    {"*|*|0,2|20", 0, true, false},
    {"*|*|0,2|20", 1, true, true},
    {"*|*|4|26", 0, false, false},
    {"*|*|5|26", 1, false, false},
};

constexpr NameRule kVoicePro10Names[] = {
    {"*|0|0", "Private Chat"}, {"*|1|0", "Conference Call"}, {"*|2|0", "Noisy Background"},
};

// Second fields 0 to 2 are spelled out for each of the third fields 0, 3 and 4; one wildcard row
// covers third field 2. Of the rows ending in 0 only "*|0|0" is true, the pattern that
// kVoicePro10Names ties to "Private Chat".
constexpr DefaultRule kVoicePro10Defaults[] = {
    {"*|*|2", false}, {"*|0|0", true},  {"*|0|3", true},  {"*|0|4", false}, {"*|1|0", false},
    {"*|1|3", false}, {"*|1|4", true},  {"*|2|0", false}, {"*|2|3", true},  {"*|2|4", false},
};

constexpr ParamRule kVoicePro10Params[] = {
    {"0|*|3-4", 1, 1005, 1},
    {"0|*|*", 0, 1006, 0},
    {"1|*|*", 0, 1005, 0},
    {"*|*|1", 1, 1034, 0},
};

// These entries carry no pattern of their own, unlike ParamRule rows: the whole table goes to
// CheckParamRules under the single pattern given at the call.
constexpr ParamRuleEntry kVoicePro10SwitchesOff[] = {
    {1, 1, 1002, 0},
    {1, 1, 1003, 0},
    {1, 1, 1005, 0},
};

constexpr EqualsRule kVoicePro10Equals[] = {
    {"*|*|3|1063", 0, false, false},
    {"*|*|4|1063", 1, false, false},
};

constexpr NameRule kVoicePro1Names[] = {
    {"*|0|0", "Video"}, {"*|1|0", "Music"}, {"*|2|0", "Voice"},
};

// The 175 in the last row is the number of kEchoCancellerSupport. Here it is passed with value 1,
// while ValidateOxilAudio4Set passes it with 0.
constexpr ParamRule kVoicePro1Params[] = {
    {"*|*|1", 0, 9, 0},
    {"0|*|*", 0, 1006, 0},
    {"1|*|*", 0, 1005, 0},
    {"0|*|*", 0, 175, 1},
};

constexpr ParamRuleEntry kVoicePro1SwitchesOff[] = {
    {0, 1, 150, 0},
    {0, 1, 13, 0},
};

// The count comes from the array's type, so the number passed beside a table follows it when rows
// are added or removed.
template <size_t N>
constexpr int32_t RowCount(const ParamRuleEntry (&)[N])
{
    return static_cast<int32_t>(N);
}

} // namespace

std::string ValidateOxilAudio3NamedSet(COxilAudioPresetSet& set)
{
    std::string report;
    CheckRenderIdentity(set, report, 3);
    // Absence is reported for all five presets before any name or flag is looked at, so these
    // messages come first in the report.
    for (const NamedPreset& named : kNamedPresets)
        ReportIfFalse(report, set.FindPreset(named.outputMode, named.soundMode, 0) != nullptr,
                      "[%d, %d] %s preset does not exists", named.outputMode, named.soundMode, named.name);
    for (const NamedPreset& named : kNamedPresets) {
        const COxilAudioPreset* preset = set.FindPreset(named.outputMode, named.soundMode, 0);
        // Already reported as missing by the loop above; there is no name or flag to read.
        if (!preset)
            continue;
        ReportIfFalse(report, StringsEqual(preset->name, named.name), "[%d, %d] Preset name mismatch, should be \"%s\"",
                      named.outputMode, named.soundMode, named.name);
        if (named.mustBeDefault)
            ReportIfFalse(report, preset->IsDefault(), "[%d, %d] %s preset must be set as default", named.outputMode,
                          named.soundMode, named.name);
    }
    // Missing presets simply do not count. If "Movie" and "Web" are both default the count is 2
    // and the second message appears; if none of the three is, it is 0 and the first appears.
    int defaults = 0;
    for (int sound = 0; sound < kNamedSoundModes; ++sound)
        if (const COxilAudioPreset* preset = set.FindPreset(0, sound, 0); preset && preset->IsDefault())
            ++defaults;
    ReportIfFalse(report, defaults != 0, "[0, x] Default flag was not defined to any of the sound modes");
    ReportIfFalse(report, defaults < 2, "[0, x] Default flag was defined to more than one preset");
    CheckDuplicatePresets(report, &set);
    // Five presets with bits 0 to 2 make 15 calls. They are made for a missing base preset too,
    // since nothing here looks it up first.
    for (const NamedPreset& named : kNamedPresets)
        for (int bit = 0; bit < kNamedSubPresetBits; ++bit)
            CheckSubPresetExists(report, &set, named.outputMode, named.soundMode, bit);
    for (const NamedPreset& named : kNamedPresets)
        CheckLevelerSubPresets3(report, &set, named.outputMode, named.soundMode);
    CheckMuteOff(set, report);
    for (const NamedPreset& named : kNamedPresets)
        CheckPeqDefaults3(report, &set, named.outputMode, named.soundMode);
    return report;
}

// Unlike the named layout, this one has no table of names: it walks the seven output modes with
// four sound modes each and then compares the Off sub-presets of output 0.
std::string ValidateOxilAudio3Set(COxilAudioPresetSet& set)
{
    constexpr int kSoundModes = 4;
    std::string report;
    CheckRenderIdentity(set, report, 3);
    CheckDuplicatePresets(report, &set);
    CheckModes(set, report, kSoundModes);
    CheckMuteOff(set, report);
    CompareOffSubPresets(set, report, kSoundModes);
    return report;
}

std::string ValidateOxilAudio4Set(COxilAudioPresetSet& set)
{
    // Matches the five rows of kAudio4Names, whose second fields run from 0 to 4; a further sound
    // mode needs both changed.
    constexpr int kSoundModes = 5;
    std::string report;
    CheckRenderIdentity(set, report, 4);
    CheckDuplicatePresets(report, &set);
    RunNameRules(set, report, kAudio4Names);
    CheckModes(set, report, kSoundModes);
    CheckMuteOff(set, report);
    CompareOffSubPresets(set, report, kSoundModes);
    // The version flag is worked out from the set, so a set of major version 3, already reported
    // by CheckRenderIdentity, passes false here.
    CheckSetStructure(set, report, static_cast<int32_t>(set.productType), set.versionMajor >= 4, true, true);
    CheckParamRule(set, report, "*|*|*", 0, kEchoCancellerSupport, 0);
    RunAgainstBaseRules(set, report, kTrimAgainstBase);
    CheckParamMinimum(set, report, -80);
    CheckParamListsMatch(set, report, 2);
    CheckParamListsMatch(set, report, -1);
    RunEqualsRules(set, report, kAudio4Equals);
    return report;
}

// The voice editions use neither CheckRenderIdentity nor CheckModes: type, version and default
// flags go through separate checks that take the whole set.
std::string ValidateOxilVoicePro10Set(COxilAudioPresetSet& set)
{
    std::string report;
    CheckDuplicatePresets(report, &set);
    CheckProductType(set, report);
    CheckProductVersion(set, report, 0);
    CheckOneDefaultPerOutput(set, report);
    CheckParamCount(set, report);
    CheckSetStructure(set, report, static_cast<int32_t>(set.productType), false, false, false);
    CheckPresetsExist(set, report);
    RunNameRules(set, report, kVoicePro10Names);
    RunDefaultRules(set, report, kVoicePro10Defaults);
    RunParamRules(set, report, kVoicePro10Params);
    CheckParamRules(set, report, "*|*|1-2", kVoicePro10SwitchesOff, RowCount(kVoicePro10SwitchesOff));
    RunEqualsRules(set, report, kVoicePro10Equals);
    return report;
}

std::string ValidateOxilVoicePro1Set(COxilAudioPresetSet& set)
{
    std::string report;
    CheckDuplicatePresets(report, &set);
    CheckProductType(set, report);
    CheckProductVersion(set, report, -1);
    CheckOneDefaultPerOutput(set, report);
    CheckParamsMatch(set, report, "0|1|3-4|153", false);
    CheckParamsMatch(set, report, "0|1|3-4|152-154", true);
    CheckSetStructure(set, report, static_cast<int32_t>(set.productType), false, false, true);
    CheckPresetsExist(set, report);
    RunNameRules(set, report, kVoicePro1Names);
    // A single default rule, so it is called directly instead of through a table and
    // RunDefaultRules.
    CheckDefaultFlags(set, report, "*|*|2", false);
    RunParamRules(set, report, kVoicePro1Params);
    CheckParamRules(set, report, "*|*|*", kVoicePro1SwitchesOff, RowCount(kVoicePro1SwitchesOff));
    RunAgainstBaseRules(set, report, kTrimAgainstBase);
    CheckParamMinimum(set, report, -80);
    CheckParamsPresent(set, report);
    CheckParamListsMatch(set, report, -1);
    CheckSubPresetsMatchBase(set, report);
    CheckDefaultWhenBaseOff(set, report);
    return report;
}
