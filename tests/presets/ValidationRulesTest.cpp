/*
 * Runs the preset validation rules on small sets built in memory and checks the lines they append
 * to a report string. AddPreset fills a set from output mode, sound mode, type mask, parameters,
 * default flag and name; a rule then selects presets by a pattern of fields divided by bars, or by
 * its own fixed choice. Type numbers in patterns count from 1, so mask 4 is type 3, while the
 * parameter messages print the bit position, here 2. Several rules sort parameters inside the set,
 * and many tests pass one report through successive calls, so the order of calls matters.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ParamListRules.h"
#include "RulePrimitives.h"
#include "SetStructureRule.h"
#include "ValidationFixtures.h"
#include "ValueRules.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// NaN is unequal to every value and any less-than test on it is false, so rows with it show how a
// rule writes its comparison.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives the identifiers in stored order, which is how the tests see whether a rule sorted a preset
// inside the set.
std::vector<uint32_t> Ids(const COxilAudioPreset& preset)
{
    return preset.paramIds;
}

// ---- Product, presets, names and defaults ---------------------------------------------------------

TEST(RulePrimitives, ProductVersionChecksTheMinorOnlyWhenGiven)
{
    struct Row {
        uint8_t major, minor;
        // A value of -1 asks for no minor version: 1.2 passes with -1 and draws the minor line
        // with 0.
        int32_t wanted;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {1, 2, -1, {}},
        {1, 2, 0, {"Product Minor version should be 0"}},
        {2, 0, 0, {"Product Major version should be 1"}},
        {0, 3, 3, {"Product Major version should be 1"}},
    };
    for (const Row& row : rows) {
        COxilAudioPresetSet set;
        set.SetVersion(row.major, row.minor, 0);
        std::string report;
        EXPECT_EQ(row.lines.empty(), CheckProductVersion(set, report, row.wanted));
        EXPECT_EQ(row.lines, ReportLines(report));
    }
    COxilAudioPresetSet set;
    std::string report;
    // A new set does not carry the accepted product type. The second call appends nothing, so one
    // line stands for both calls.
    EXPECT_FALSE(CheckProductType(set, report));
    set.productType = 4;
    EXPECT_TRUE(CheckProductType(set, report));
    EXPECT_THAT(ReportLines(report), ElementsAre("Product Type should be \"OxilVoicePro\""));
}

// The pattern takes any output mode, sound mode 1 and type 0, the base preset. Output 1 fails on
// case and output 2 on the trailing space alone, so names are neither folded nor trimmed.
TEST(RulePrimitives, NamesMatchByCaseAndLength)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 1, 0, {}, false, "Music");
    AddPreset(set, 1, 1, 0, {}, false, "music");
    AddPreset(set, 2, 1, 0, {}, false, "Music ");
    AddPreset(set, 3, 1, 4, {}, false, "Other");  // not selected
    std::string report;
    EXPECT_FALSE(CheckPresetNames(set, report, "*|1|0", "Music"));
    EXPECT_THAT(ReportLines(report), ElementsAre("[1, 1] Preset name mismatch, should be \"Music\"",
                                                 "[2, 1] Preset name mismatch, should be \"Music\""));
}

// No preset has output mode 5, so the first four calls examine nothing, and an empty selection
// counts as a pass. The last two calls do select: both presets are default, so asking for false
// draws two lines and asking for true none.
TEST(RulePrimitives, APatternThatSelectsNothingAppendsNothing)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{27, 1}}, true, "Movie");
    AddPreset(set, 0, 0, 4, {{27, 5}}, true, "Sub");
    std::string report;
    EXPECT_TRUE(CheckPresetNames(set, report, "5|*|*", "x"));
    EXPECT_TRUE(CheckDefaultFlags(set, report, "5|*|*", false));
    EXPECT_TRUE(CheckParamsMatch(set, report, "5|*|*", false));
    EXPECT_TRUE(CheckParamsAgainstBase(set, report, "5|*|*|27", 0));
    EXPECT_TRUE(CheckParamsMatch(set, report, "0|0|3", false));  // one preset: nothing to compare
    EXPECT_EQ("", report);

    EXPECT_FALSE(CheckDefaultFlags(set, report, "*|*|*", false));
    EXPECT_TRUE(CheckDefaultFlags(set, report, "*|*|*", true));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 0] Preset must NOT be set to default", "[0, 0, 2] Preset must NOT be set to default"));
}

// The set starts complete with 2 output modes, 3 sound modes and 4 masks, 24 presets. This rule
// prints type numbers and not bit positions, so the missing mask 4 is reported as 3. Lines follow
// the order of modes and types, not that of the removals.
TEST(RulePrimitives, PresetsExistNamesABasePresetByTwoNumbers)
{
    COxilAudioPresetSet set;
    for (int output = 0; output <= 1; ++output)
        for (int sound = 0; sound <= 2; ++sound)
            for (uint32_t mask : {0u, 1u, 2u, 4u})
                AddPreset(set, output, sound, mask);
    std::string report;
    EXPECT_TRUE(CheckPresetsExist(set, report));
    RemovePreset(set, 1, 2, 0);
    RemovePreset(set, 0, 1, 4);
    RemovePreset(set, 0, 1, 1);
    EXPECT_FALSE(CheckPresetsExist(set, report));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 1, 1] Preset does not exists", "[0, 1, 3] Preset does not exists",
                            "[1, 2] Preset does not exists"));
}

// Output 1 ends without a default, because its later base preset takes the place of the flagged
// one and mask 4 is not counted. Output 2 has two flagged base presets, and output 3 has exactly
// one and stays silent.
TEST(RulePrimitives, OneDefaultPerOutputCountsTheLaterOfTwoBasePresets)
{
    COxilAudioPresetSet set;
    AddPreset(set, 1, 2, 0, {}, true);
    AddPreset(set, 1, 2, 0, {}, false);  // replaces the default one
    AddPreset(set, 1, 0, 4, {}, true);   // a sub-preset does not count
    AddPreset(set, 2, 0, 0, {}, true);
    AddPreset(set, 2, 1, 0, {}, true);
    AddPreset(set, 3, 0, 0, {}, true);
    AddPreset(set, 4, 0, 8, {}, false);  // no base preset: no line
    std::string report;
    CheckOneDefaultPerOutput(set, report);
    EXPECT_THAT(ReportLines(report), ElementsAre("[1, x] Default flag was not defined to any of the sound modes",
                                                 "[2, x] Default flag was defined to more than one sound mode"));
}

// ---- Parameter agreement between presets -------------------------------------------------------

TEST(RulePrimitives, ParamsMatchComparesTheSubsetsWithTheFirstPreset)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 1, 4, {{153, 1}, {20, 1}, {27, 2}});
    AddPreset(set, 0, 1, 8, {{27, 2}, {20, 1}, {153, 0}});  // differs only in 153
    std::string report;
    // With false the listed parameters are left out, so 153 may differ. With true, as in the next
    // check, only the listed ones are compared, and 153 is 1 against 0.
    EXPECT_TRUE(CheckParamsMatch(set, report, "0|1|3-4|153", false));
    EXPECT_THAT(Ids(PresetOf(set, 0, 1, 8)), ElementsAre(20u, 27u, 153u));  // sorted inside the set
    EXPECT_FALSE(CheckParamsMatch(set, report, "0|1|3-4|152-154", true));
    // The calls above sorted this preset, so index 0 is now parameter 20 and not 27. NaN must
    // count as a difference here; a test for a gap above some tolerance would let it through.
    PresetOf(set, 0, 1, 8).paramValues[0] = kNaN;
    EXPECT_FALSE(CheckParamsMatch(set, report, "0|1|3-4|153", false));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 1, 3] parameters and their values do not match with [0, 1, 2].",
                                                 "[0, 1, 3] parameters and their values do not match with [0, 1, 2]."));

    // Every later preset is compared with the first, not with the one before it.
    COxilAudioPresetSet three;
    AddPreset(three, 0, 1, 4, {{27, 2}});
    AddPreset(three, 0, 1, 8, {{27, 3}});
    AddPreset(three, 0, 1, 16, {{27, 3}});
    report.clear();
    EXPECT_FALSE(CheckParamsMatch(three, report, "0|1|3-5", false));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 1, 3] parameters and their values do not match with [0, 1, 2].",
                                                 "[0, 1, 4] parameters and their values do not match with [0, 1, 2]."));
}

// The offset is subtracted from the base value: -3 with offset 9 gives -12. At six places
// -12.0000004 equals that and passes, while -11.99 fails. Type 5 in the pattern is mask 16,
// printed as 4.
TEST(RulePrimitives, ParamsAgainstBaseComparesAtSixDecimalPlacesWithTheOffset)
{
    struct Row {
        double value;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {-3 - 9, {}},
        {-3 - 9.0000004, {}},
        {-3 - 8.99,
         {"[0, 2, 4] VOLUME TRIM OUTPUT (param 27) value (=-11.99) should be (-12 = base-param-value (-3) + offset "
          "(-9) )."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        COxilAudioPresetSet set;
        AddPreset(set, 0, 2, 0, {{27, -3}});
        AddPreset(set, 0, 2, 16, {{27, row.value}});
        std::string report;
        EXPECT_EQ(row.lines.empty(), CheckParamsAgainstBase(set, report, "0|*|0,5|27", 9));
        EXPECT_EQ(row.lines, ReportLines(report));
    }

    // With offset 0 a mismatch is worded without the sum. Output 0 differs from its base, output 1
    // has no base so even 40 passes, and output 2 is reported for the base alone, with no line
    // about the 7. Output 3 passes because -3 comes first in the base's list.
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{27, -3}});
    AddPreset(set, 0, 0, 4, {{27, -2}});
    AddPreset(set, 1, 0, 4, {{27, 40}});  // no base preset: presence only
    AddPreset(set, 1, 0, 8, {});
    AddPreset(set, 2, 0, 0, {});          // base without the parameter
    AddPreset(set, 2, 0, 8, {{27, 7}});
    AddPreset(set, 3, 0, 0, {{27, -3}, {27, -5}});  // the base value is the first, taken before the sort
    AddPreset(set, 3, 0, 4, {{27, -3}});
    std::string report;
    EXPECT_FALSE(CheckParamsAgainstBase(set, report, "*|*|0,3-4|27", 0));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 0, 2] VOLUME TRIM OUTPUT (param 27) value (=-2) is different then base value (=-3).",
                            "[1, 0, 3] Parameter VOLUME TRIM OUTPUT (param 27) does not exist.",
                            "[2, 0] Parameter VOLUME TRIM OUTPUT (param 27) does not exist."));
}

// ---- Set structure -----------------------------------------------------------------------------

// Render type: 6 output modes of 4 sound modes, defaults on sound mode 1, masks 1 to 32.
COxilAudioPresetSet RenderStructure()
{
    COxilAudioPresetSet set;
    for (int output = 0; output < 6; ++output)
        for (int sound = 0; sound < 4; ++sound) {
            AddPreset(set, output, sound, 0, {}, sound == 1);
            // The mask doubles until it passes 32, which gives six sub-presets per pair; with the
            // base presets the set holds 6 * 4 * 7 = 168.
            for (uint32_t mask = 1; mask <= 32; mask <<= 1)
                AddPreset(set, output, sound, mask);
        }
    return set;
}

// With the fourth argument true the rule wants 7 output modes, 5 sound modes in each and the
// default on sound mode 4, so the same set draws 1 + 6 + 6 = 13 lines, in that order. No sub type
// line follows, so six sub types suit both variants.
TEST(SetStructure, RenderLayoutInItsTwoVariants)
{
    COxilAudioPresetSet set = RenderStructure();
    std::string report;
    EXPECT_TRUE(CheckSetStructure(set, report, 0, false, true, false));
    EXPECT_EQ("", report);

    EXPECT_FALSE(CheckSetStructure(set, report, 0, true, true, false));
    std::vector<std::string> expected = {"Input preset file contains (6) Output Modes. It should be (7)."};
    for (int output = 0; output < 6; ++output)
        expected.push_back("Output Mode (" + std::to_string(output) + ") has (4) Sound Modes. It should be (5).");
    for (int output = 0; output < 6; ++output)
        expected.push_back("WARNING : Sound Mode (1) is default Sound Mode for Output Mode (" + std::to_string(output) +
                           "). It should be (4).");
    EXPECT_THAT(ReportLines(report), ElementsAreArray(expected));
}

// The fifth argument switches on the count of output modes: an empty set passes for product type 0
// without it and fails with it. An unknown type such as 7 expects 0 output modes and so accepts an
// empty set.
TEST(SetStructure, EmptySetsAndUnknownProductTypes)
{
    const COxilAudioPresetSet empty;
    std::string report;
    EXPECT_TRUE(CheckSetStructure(empty, report, 0, false, false, false));
    EXPECT_TRUE(CheckSetStructure(empty, report, 7, false, true, false));  // expects 0 output modes
    EXPECT_FALSE(CheckSetStructure(empty, report, 0, false, true, false));
    EXPECT_THAT(ReportLines(report), ElementsAre("Input preset file contains (0) Output Modes. It should be (6)."));

    COxilAudioPresetSet set;
    AddPreset(set, 2, 0, 0, {}, true);
    AddPreset(set, 2, 1, 0, {}, true);  // a later default of the same output is not compared
    AddPreset(set, 2, 1, 4);
    AddPreset(set, 3, -1, 0, {}, true);
    report.clear();
    // For the unknown type -5 the rule expects 0 sound modes, default sound mode -1 and 0 sub
    // types. Output 3 has its default on sound mode -1, which matches, so only output 2 gets the
    // warning.
    EXPECT_FALSE(CheckSetStructure(set, report, -5, true, false, true));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("Output Mode (2) has (2) Sound Modes. It should be (0).",
                            "Output Mode (3) has (1) Sound Modes. It should be (0).",
                            "WARNING : Sound Mode (0) is default Sound Mode for Output Mode (2). It should be (-1).",
                            "[2, 1] preset has (1) number of Sub Types. It should be (0)."));
}

TEST(SetStructure, SubTypesAreTheDistinctNonZeroMasksOfAPair)
{
    COxilAudioPresetSet set;
    for (int sound = 0; sound < 3; ++sound)
        AddPreset(set, 0, sound, 0, {}, sound == 0);
    // Mask 3 is added twice and counts once, while masks 1 and 3 count separately although they
    // share a bit.
    for (uint32_t mask : {1u, 3u, 3u, 8u})
        AddPreset(set, 0, 0, mask);  // three sub types
    AddPreset(set, 0, 2, 2);         // a pair without a base preset counts too
    for (uint32_t mask : {1u, 2u, 4u, 8u})
        AddPreset(set, 0, 1, mask);
    std::string report;
    EXPECT_FALSE(CheckSetStructure(set, report, 4, false, false, false));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 0] preset has (3) number of Sub Types. It should be (4).",
                                                 "[0, 2] preset has (1) number of Sub Types. It should be (4)."));
}

// ---- Parameter lists ---------------------------------------------------------------------------

TEST(ParamListRules, ParamCountOnOutputZeroOnly)
{
    // Mask 4 on output 0 fails with five parameters; the same list on output 1 is not examined.
    // The raw report is compared, which also fixes the carriage return and line feed at the end.
    COxilAudioPresetSet set;
    const std::vector<Param> five = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    AddPreset(set, 0, 1, 4, five);
    AddPreset(set, 1, 1, 4, five);
    AddPreset(set, 0, 1, 8, {{1, 0}, {1, 0}, {2, 0}});  // a repeated identifier counts twice
    std::string report;
    EXPECT_FALSE(CheckParamCount(set, report));
    EXPECT_EQ("[0, 1, 2] Preset does not contain 3 number of parameters. It must contain exactly 3 number of "
              "parameters.\r\n",
              report);
}

// These rules return true even when they append lines, so the report is the only sign of a breach.
// With presence checking off the absent 1034 is ignored, with it on it is reported.
TEST(ParamListRules, ParamRuleAndRowsCheckPresenceOnlyWhenAsked)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 1, {{1002, 1}});
    std::string report;
    EXPECT_TRUE(CheckParamRule(set, report, "*|*|1", 0, 1034, 0));
    EXPECT_EQ("", report);
    EXPECT_TRUE(CheckParamRule(set, report, "*|*|1", 1, 1034, 0));
    const ParamRuleEntry rows[] = {{0, 0, 1002, 0}, {0, 1, 1002, 0}, {1, 1, 1003, 0}};
    EXPECT_TRUE(CheckParamRules(set, report, "*|*|*", rows, 3));
    // A count of -1 adds no line, so both row lines in the report come from the call with 3.
    EXPECT_TRUE(CheckParamRules(set, report, "*|*|*", rows, -1));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 0, 0] Parameter CNS ENVIRONMENT ACTIVE (param 1034) does not exist",
                                                 "[0, 0, 0] Parameter \"CNS ACTIVE\" (param 1002) value must be 0",
                                                 "[0, 0, 0] Parameter AEC ACTIVE (param 1003) does not exist"));
}

// Parameters 27 and 153 are both required, and the message lists only what is lacking: mask 4 has
// 27 and lacks 153, mask 16 holds only 9 and lacks both.
TEST(ParamListRules, ParamsPresentNamesTheLackingOnesAndSorts)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 4, {{27, 1}, {14, 0}});
    AddPreset(set, 0, 0, 8, {{153, 1}, {27, 0}});
    AddPreset(set, 0, 0, 16, {{9, 1}});
    AddPreset(set, 0, 0, 2, {});  // type number 2: not selected
    std::string report;
    EXPECT_FALSE(CheckParamsPresent(set, report));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 0, 2] preset MUST contain (153) parameters.",
                                                 "[0, 0, 4] preset MUST contain (27, 153) parameters."));
    EXPECT_THAT(Ids(PresetOf(set, 0, 0, 4)), ElementsAre(14u, 27u));
    EXPECT_THAT(Ids(PresetOf(set, 0, 0, 8)), ElementsAre(27u, 153u));  // sorted though it passed
}

// The last argument is a required count, and -1 turns it off so that the lists themselves are
// compared. An empty preset is passed over only while its pair has no reference yet: it is skipped
// at the start of pair (0, 0) but reported as (none) in pair (0, 1).
TEST(ParamListRules, ListsMatchWithinEachPair)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 4, {});  // no parameters: the next one is the reference
    AddPreset(set, 0, 0, 8, {{153, 1}, {27, 0}});
    AddPreset(set, 0, 0, 16, {{27, 0}, {153, 1}});  // same list in another order
    AddPreset(set, 0, 1, 4, {{27, 0}, {153, 1}});
    AddPreset(set, 0, 1, 8, {});
    AddPreset(set, 1, 0, 4, {{9, 0}});  // another pair's list may differ
    AddPreset(set, 1, 0, 8, {{9, 0}});
    std::string report;
    EXPECT_FALSE(CheckParamListsMatch(set, report, -1));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 1, 2] preset contains (27, 153) parameters while [0, 1, 3] preset contains (none) "
                            "parameters. Their parameters MUST match."));

    // With a count given only the number matters: the two lists differ, yet no mismatch line
    // appears.
    COxilAudioPresetSet counted;
    AddPreset(counted, 2, 0, 4, {{27, 0}, {27, 1}, {153, 0}});
    AddPreset(counted, 2, 0, 8, {{27, 0}, {153, 0}});
    report.clear();
    EXPECT_FALSE(CheckParamListsMatch(counted, report, 2));
    EXPECT_EQ("[2, 0, 2] preset contains 3 number of parameters. While it must contain exactly 2 number of "
              "parameters.\r\n",
              report);
    EXPECT_EQ(3, PresetOf(counted, 2, 0, 4).GetParamCount());  // counting sorts nothing
}

TEST(ParamListRules, IdInListSearchesTheListItRefersTo)
{
    // The functor refers to the caller's vector, which must outlive it. That is why 20 is found
    // after push_back, even if the elements moved to new storage.
    std::vector<uint32_t> list = {27, 153};
    const IdInList inList(list);
    EXPECT_TRUE(inList(153));
    EXPECT_FALSE(inList(20));
    list.push_back(20);
    EXPECT_TRUE(inList(20));
}

// ---- Base and sub-preset values ----------------------------------------------------------------

TEST(ValueRules, ParamMinimumWhileATypeFourSubPresetIsDefault)
{
    struct Row {
        double gate;
        bool subDefault;
        std::vector<std::string> lines;
    };
    // The limit is inclusive. NaN passes because NaN < -80 is false, and -80.5 passes while the
    // type 4 sub-preset, mask 8, is not default.
    const Row rows[] = {
        {-80, true, {}},
        {kNaN, true, {}},
        {-80.5, false, {}},
        {-80.5, true, {"[1, 3] VOLUME GATE (param 17) value (=-80.5) should be equal or greater than -80."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gate);
        COxilAudioPresetSet set;
        AddPreset(set, 1, 3, 0, {{17, row.gate}});
        AddPreset(set, 1, 3, 8, {}, row.subDefault);
        std::string report;
        EXPECT_EQ(row.lines.empty(), CheckParamMinimum(set, report, -80));
        EXPECT_EQ(row.lines, ReportLines(report));
    }

    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{17, -60}});
    AddPreset(set, 0, 0, 8, {}, true);
    AddPreset(set, 0, 1, 0, {});
    // Mask 9 also has type number 4, so it triggers the rule, and the base preset is then reported
    // for lacking the parameter.
    AddPreset(set, 0, 1, 9, {}, true);
    std::string report;
    EXPECT_FALSE(CheckParamMinimum(set, report, -80));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 1] Parameter VOLUME GATE (param 17) does not exist."));
}

// The last two arguments select base mode and reverse the trigger. Without base mode the subject
// is a default preset from the selection. With it, a default sub-preset only triggers the rule,
// and the value checked is that of the base preset.
TEST(ValueRules, ParamEqualsExaminesTheLastDefaultPresetOrTheBase)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 4, {{1063, 1}}, true);
    AddPreset(set, 0, 0, 5, {{1063, 2}}, true);  // the last default entry: the subject
    AddPreset(set, 0, 1, 4, {{1063, 1}}, false);
    std::string report;
    EXPECT_FALSE(CheckParamEquals(set, report, "*|*|3|1063", 0, false, false));
    EXPECT_TRUE(CheckParamEquals(set, report, "*|*|3", 0, false, false));  // lists no parameter
    // Reversed, pair (0, 0) no longer triggers because it has a default, and pair (0, 1) has no
    // default preset to examine, so nothing is appended.
    EXPECT_TRUE(CheckParamEquals(set, report, "*|*|3|1063", 0, false, true));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 0, 2] BEAMFORMING SELECT (param 1063) value (=2) should be equal to 0."));

    COxilAudioPresetSet modes;
    AddPreset(modes, 0, 0, 0, {{20, 1}});
    AddPreset(modes, 0, 0, 2, {}, true);  // triggers: the base must hold 0
    AddPreset(modes, 0, 1, 0, {});        // not triggered, lacks the parameter
    AddPreset(modes, 0, 1, 2, {}, false);
    AddPreset(modes, 0, 2, 0, {{20, 0}}); // no sub-preset at all: not triggered
    AddPreset(modes, 0, 3, 2, {}, true);  // no base preset: never examined
    report.clear();
    EXPECT_FALSE(CheckParamEquals(modes, report, "*|*|0,2|20", 0, true, false));
    EXPECT_FALSE(CheckParamEquals(modes, report, "*|*|0,2|20", 1, true, true));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 0] VOLUME ACTIVE (param 20) value (=1) should be equal to 0.",
                            "[0, 1] Parameter VOLUME ACTIVE (param 20) does not exist. VOLUME ACTIVE (param 20) must "
                            "exist with value 1.",
                            "[0, 2] VOLUME ACTIVE (param 20) value (=0) should be equal to 1."));
}

// The pattern takes type 0 as well as 3, so the base preset is itself a candidate. As the only
// default of the pair it is examined, and the sub-preset's 0 plays no part.
TEST(ValueRules, ParamEqualsTakesADefaultBasePresetAsTheSubjectWithoutBaseMode)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{1063, 1}}, true);
    AddPreset(set, 0, 0, 4, {{1063, 0}}, false);
    std::string report;
    EXPECT_FALSE(CheckParamEquals(set, report, "*|*|0,3|1063", 0, false, false));
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 0] BEAMFORMING SELECT (param 1063) value (=1) should be equal to 0."));
}

// Masks 8 and 9 share type number 4: the rules keyed by mask see both, those keyed by type number
// only the later.
TEST(ValueRules, RulesKeyTheirMapByMaskOrByTypeNumber)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{17, -90}, {26, 0}, {153, 0}});
    AddPreset(set, 0, 0, 8, {{17, -90}, {26, 1}, {27, 5}}, true);
    AddPreset(set, 0, 0, 9, {}, false);
    AddPreset(set, 0, 0, 4, {}, false);
    AddPreset(set, 0, 0, 5, {}, true);
    std::string report;
    // Keyed by mask, the default 8 stays visible beside 9, so the base preset's -90 is measured
    // against -80. Keyed by type number only the non-default 9 would remain and nothing would
    // trigger.
    EXPECT_FALSE(CheckParamMinimum(set, report, -80));
    EXPECT_FALSE(CheckParamEquals(set, report, "*|*|4|26", 0, false, false));
    // Keyed by type number, 9 hides 8, so the 1 against 0 in parameter 26 goes unreported, and 5
    // hides 4 and has no parameters to compare.
    EXPECT_TRUE(CheckSubPresetsMatchBase(set, report));
    // Parameter 153 is 0 in the base, so type 3 must be default. It is, because 5 hides the
    // non-default 4.
    EXPECT_TRUE(CheckDefaultWhenBaseOff(set, report));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 0] VOLUME GATE (param 17) value (=-90) should be equal or greater than -80.",
                            "[0, 0, 3] VOLUME LVLR SELECT (param 26) value (=1) should be equal to 0."));
}

// The comparison runs from the sub-preset to the base: 20 is missing from the base and is
// reported, while mask 16 lacks the base's 153 and draws no line for it. NaN counts as different
// from -3.
TEST(ValueRules, SubPresetsMatchBaseComparesDefaultSubPresetsOnly)
{
    COxilAudioPresetSet set;
    AddPreset(set, 1, 0, 0, {{153, 1}, {27, -3}});
    AddPreset(set, 1, 0, 4, {{153, 1}, {20, 1}, {27, -3}}, true);
    AddPreset(set, 1, 0, 8, {{153, 1}, {27, 5}}, false);
    AddPreset(set, 1, 0, 16, {{27, kNaN}}, true);
    AddPreset(set, 2, 0, 0, {{27, 0}, {14, 0}});  // no default sub-preset
    std::string report;
    EXPECT_FALSE(CheckSubPresetsMatchBase(set, report));
    EXPECT_THAT(ReportLines(report),
                ElementsAre("VOLUME ACTIVE (param 20, value = 1) exists in [1, 0, 2] preset but does not exists in [1, 0] "
                            "base-preset.",
                            "VOLUME TRIM OUTPUT (param 27, value = nan) in [1, 0, 4] preset must have the same value (-3) "
                            "as in [1, 0] base-preset."));
    EXPECT_THAT(Ids(PresetOf(set, 1, 0, 0)), ElementsAre(27u, 153u));
    EXPECT_THAT(Ids(PresetOf(set, 1, 0, 4)), ElementsAre(20u, 27u, 153u));
    EXPECT_THAT(Ids(PresetOf(set, 1, 0, 8)), ElementsAre(153u, 27u));  // not compared: left as stored
    // The base preset is sorted even though its pair has no default sub-preset to compare.
    EXPECT_THAT(Ids(PresetOf(set, 2, 0, 0)), ElementsAre(14u, 27u));
}

TEST(ValueRules, DefaultWhenBaseOff)
{
    struct Row {
        double active;
        bool subDefault;
        size_t lines;
    };
    // Only a base value equal to 0 demands a default sub-preset. -0.0 == 0 holds, so it counts as
    // 0, while NaN equals nothing and demands nothing.
    const Row rows[] = {{0, false, 1}, {-0.0, false, 1}, {0, true, 0}, {1, false, 0}, {kNaN, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.active);
        COxilAudioPresetSet set;
        AddPreset(set, 0, 2, 0, {{153, row.active}});
        AddPreset(set, 0, 2, 4, {}, row.subDefault);
        std::string report;
        EXPECT_EQ(row.lines == 0, CheckDefaultWhenBaseOff(set, report));
        // This check is fatal because the one below reads element 0.
        ASSERT_EQ(row.lines, ReportLines(report).size());
        if (row.lines) {
            EXPECT_EQ("[0, 2, 2] preset MUST be set to default as [0, 2] base-preset has LEVELER ACTIVE (param 153) = 0.",
                      ReportLines(report)[0]);
        }
    }

    // Of two presets with the same keys the later is the one examined.
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, {{153, 0}});
    AddPreset(set, 0, 0, 4, {}, false);
    AddPreset(set, 0, 0, 4, {}, true);
    std::string report;
    EXPECT_TRUE(CheckDefaultWhenBaseOff(set, report));
}

} // namespace
