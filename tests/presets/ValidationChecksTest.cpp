/*
 * Checks the messages that preset validation appends to a report string, from the basic formatting
 * and comparison helpers up to the rules for whole sets. A typical test builds a small set with
 * AddPreset, runs one check on it and splits the text with ReportLines; an empty report means that
 * the check passed. Expected lines are written out in full in most cases, so wording and order are
 * part of what is tested. Many tests add a null or an empty input, or a NaN, to fix what happens
 * at the edges.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FixedChecks.h"
#include "ValidationFixtures.h"
#include "ValidationReport.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// NaN is unequal to every number and to itself, so the tests use it to show which way a comparison
// falls when neither side can match.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ValidationReport, FailedChecksAppendOneLineEachInOrder)
{
    std::string report;
    // The result is the condition itself, and a passing check leaves the report untouched although
    // it was given a message.
    EXPECT_TRUE(ReportIfFalse(report, true, "never %d", 1));
    EXPECT_EQ("", report);
    EXPECT_FALSE(ReportIfFalse(report, false, "first %d", 1));
    // The percent sign arrives as an argument of %s and must come out unchanged; formatting the
    // finished message a second time would take it for a conversion.
    EXPECT_FALSE(ReportIfFalse(report, false, "%s", "100% second"));
    EXPECT_EQ("first 1\r\n100% second\r\n", report);
}

TEST(ValidationReport, AMessageIsCutAtItsLimit)
{
    COxilAudioPresetSet set;
    // The 400-character name pushes the message past the limit. Identifier 27 is missing from the
    // second preset, which gives exactly one line to measure.
    COxilAudioPreset& a = AddPreset(set, 0, 0, 0, {{27, 0}}, false, std::string(400, 'a'));
    COxilAudioPreset& b = AddPreset(set, 0, 1, 0, {}, false, "b");
    std::string report;
    CheckParamsContainedIn(report, &a, &b);
    const std::vector<std::string> lines = ReportLines(report);
    ASSERT_EQ(1u, lines.size());
    // ReportLines drops the line end and would prefix an unterminated line, so this equality also
    // shows that "\r\n" is added after the cut and does not count towards the limit.
    EXPECT_EQ(kMaxReportMessage, lines[0].size());
    const std::string start = "[0, 0] Parameter \"VOLUME TRIM OUTPUT\" (param 27) exist in preset \"aaa";
    EXPECT_EQ(start, lines[0].substr(0, start.size()));
}

TEST(ValidationReport, LabelsAndLists)
{
    COxilAudioPreset preset;
    preset.outputMode = 3;
    preset.soundMode = 1;
    // Mask 0 marks a base preset and gives a label of two numbers. Other masks add a bit index: 32
    // gives 5, and 6, with bits 1 and 2 set, gives the higher one, 2. The Subtype column of the
    // CSV export gives 3 for that same mask.
    const uint32_t masks[] = {0, 1, 2, 4, 8, 16, 32, 6};
    const char* labels[] = {"[3, 1]",    "[3, 1, 0]", "[3, 1, 1]", "[3, 1, 2]",
                            "[3, 1, 3]", "[3, 1, 4]", "[3, 1, 5]", "[3, 1, 2]"};
    for (size_t i = 0; i < std::size(masks); ++i) {
        preset.typeMask = masks[i];
        EXPECT_EQ(labels[i], PresetLabel(preset)) << masks[i];
    }
    EXPECT_EQ("[1, 2]", CombinationLabel({1, 2, 0}));
    // The third number is printed as it stands, not turned into a bit index, and is left out when
    // it is 0.
    EXPECT_EQ("[1, 2, 3]", CombinationLabel({1, 2, 3}));
    EXPECT_EQ("[-1, -1]", CombinationLabel({-1, -1, 0}));

    EXPECT_EQ("(none)", FormatIntList(std::vector<int32_t>{}));
    EXPECT_EQ("(-2)", FormatIntList(std::vector<int32_t>{-2}));
    EXPECT_EQ("(27, 153)", FormatIntList(std::vector<int32_t>{27, 153}));
    EXPECT_EQ("(27, 153)", FormatIntList(std::vector<uint32_t>{27, 153}));
    EXPECT_STREQ("OxilVoicePro", GetVoiceProductName());
}

TEST(ValidationReport, ComparisonsAreExactAndANaNEqualsNothing)
{
    EXPECT_TRUE(StringsEqual("Music", "Music"));
    EXPECT_FALSE(StringsEqual("Music", "Music "));
    EXPECT_TRUE(ParamIdsEqual({1, 2}, {1, 2}));
    // Order matters: the same identifiers in another sequence count as different, as do lists of
    // unequal length.
    EXPECT_TRUE(ParamIdsDiffer({1, 2}, {2, 1}));
    EXPECT_TRUE(ParamIdsDiffer({1, 2}, {1}));
    // Values are compared as numbers, not as bits, so -0.0 equals 0.0, while a NaN differs even
    // from itself.
    EXPECT_TRUE(ParamValuesEqual({0.5, -0.0}, {0.5, 0.0}));
    EXPECT_TRUE(ParamValuesDiffer({kNaN}, {kNaN}));
    EXPECT_TRUE(ChunksEqual({{1, 2}, {}}, {{1, 2}, {}}));
    EXPECT_FALSE(ChunksEqual({{1, 2}}, {{1, 2, 0}}));
}

TEST(ValidationReport, ExpectedLayoutByProductType)
{
    struct Row {
        int32_t type;
        bool renderExtended;
        bool voiceExtended;
        int32_t outputs, sounds, subTypes, defaultSound;
    };
    // Types 1 and 2 share one layout. For type 4 the voice flag raises the sub-types from 4 to 6
    // and moves the default sound mode from 0 to 1. Types 5 and -1 give zero counts and a default
    // of -1, even with both flags set for type 5.
    const Row rows[] = {
        {0, false, false, 6, 4, 6, 1},  {2, true, false, 7, 5, 6, 4},   {1, true, true, 7, 5, 6, 4},
        {3, false, false, 2, 3, 4, 0},  {4, true, true, 2, 3, 6, 1},    {4, true, false, 2, 3, 4, 0},
        {5, true, true, 0, 0, 0, -1},   {-1, false, false, 0, 0, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.outputs, ExpectedOutputModeCount(row.type, row.renderExtended));
        EXPECT_EQ(row.sounds, ExpectedSoundModeCount(row.type, row.renderExtended));
        EXPECT_EQ(row.subTypes, ExpectedSubTypeCount(row.type, row.renderExtended, row.voiceExtended));
        EXPECT_EQ(row.defaultSound, ExpectedDefaultSoundMode(row.type, row.renderExtended, row.voiceExtended));
    }

    std::vector<NamedPresetKey> keys;
    // The single argument 5 is expected in both the second and the third field.
    AppendNamedPresetKey(keys, "Movie", 2, 5);
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ("Movie", keys[0].name);
    EXPECT_EQ(2, keys[0].first);
    EXPECT_EQ(5, keys[0].second);
    EXPECT_EQ(5u, keys[0].third);
    EXPECT_EQ(-1, NamedPresetKey().first);
}

TEST(CheckParameter, ComparesExactlyOrAtThePrecision)
{
    struct Row {
        int precision;
        double expected;
        double actual;
        bool passes;
    };
    // Precision 1 demands equality, so 3.0000001 fails against 3. At 1000000 a gap of 0.2
    // millionths (0.7071068 against 0.707107) passes, while one of 3 millionths (0.70711) fails.
    // NaN fails at both precisions.
    const Row rows[] = {
        {1, 3, 3, true},
        {1, 3, 3.0000001, false},
        {1000000, 0.707107, 0.7071068, true},
        {1000000, 0.707107, 0.70711, false},
        {1000000, 3, 3.0000004, true},
        {1, 0, kNaN, false},
        {1000000, 0, kNaN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.actual);
        COxilAudioPresetSet set;
        const COxilAudioPreset& preset = AddPreset(set, 0, 1, 4, {{2, row.actual}});
        std::string report;
        CheckParameter(report, true, true, &preset, 2, row.expected, true, row.precision);
        char line[100];
        // Mask 4 is bit 2, hence the label [0, 1, 2]. The message states the expected value and
        // not the one found.
        std::snprintf(line, sizeof(line), "[0, 1, 2] Parameter \"MUTE\" (param 2) value must be %g\r\n", row.expected);
        EXPECT_EQ(row.passes ? "" : line, report);
    }
}

TEST(CheckParameter, PresenceMessagesAndNoValueLineForAMissingParameter)
{
    COxilAudioPresetSet set;
    const COxilAudioPreset& preset = AddPreset(set, 2, 0, 0, {{39, 1}});
    std::string report;
    // The value check is requested as well, but a missing parameter gives just the presence line.
    CheckParameter(report, true, true, &preset, 14, 0, true, 1);    // missing
    CheckParameter(report, true, false, &preset, 39, 0, false, 1);  // present, must not be
    CheckParameter(report, false, true, &preset, 14, 0, true, 1);   // missing, value only: nothing
    // A null preset adds no line, even with both checks requested.
    CheckParameter(report, true, true, nullptr, 14, 0, true, 1);
    EXPECT_THAT(ReportLines(report), ElementsAre("[2, 0] Parameter VOLUME GAIN (param 14) does not exist",
                                                 "[2, 0] Parameter PEQ2 ACTIVE (param 39) exist and should be removed"));
}

TEST(FixedChecks, ContainedInNamesBothPresetsByTheirOwnLabels)
{
    COxilAudioPresetSet set;
    // Identifiers 14 and 17 are missing from the other preset and give a line each; 20 is in both.
    // Nothing is reported in the other direction, because the second preset holds nothing that the
    // first lacks.
    const COxilAudioPreset& a = AddPreset(set, 0, 1, 2, {{14, 0}, {20, 1}, {17, 0}}, false, "50% a");
    const COxilAudioPreset& b = AddPreset(set, 0, 1, 4, {{20, 1}}, false, "b");
    std::string report;
    CheckSameParameterSet(report, &a, &b);
    CheckSameParameterSet(report, &a, nullptr);
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[0, 1, 1] Parameter \"VOLUME GAIN\" (param 14) exist in preset \"50% a\" but not exist in "
                            "preset [0, 1, 2] \"b\"",
                            "[0, 1, 1] Parameter \"VOLUME GATE\" (param 17) exist in preset \"50% a\" but not exist in "
                            "preset [0, 1, 2] \"b\""));
}

TEST(FixedChecks, PresetExistsOnAnEmptySetListsThePresetAndSixSubPresets)
{
    const COxilAudioPresetSet empty;
    std::string report;
    // A missing base preset does not end the check: the six sub-presets are still looked up and
    // listed, which makes seven lines. The null set in the next call adds none.
    CheckPresetExists(report, &empty, 4, 2);
    CheckPresetExists(report, nullptr, 4, 2);
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[4, 2] Preset does not exist", "[4, 2, 0] Sub-preset does not exist",
                            "[4, 2, 1] Sub-preset does not exist", "[4, 2, 2] Sub-preset does not exist",
                            "[4, 2, 3] Sub-preset does not exist", "[4, 2, 4] Sub-preset does not exist",
                            "[4, 2, 5] Sub-preset does not exist"));
}

TEST(FixedChecks, DuplicatesAreCountedByModesAndMask)
{
    COxilAudioPresetSet set;
    for (int i = 0; i < 3; ++i)
        AddPreset(set, 1, 2, 8);
    // A single preset with its own mask is no duplicate, although it shares both modes with the
    // three above.
    AddPreset(set, 1, 2, 16);
    AddPreset(set, 0, 0, 0);
    AddPreset(set, 0, 0, 0);
    std::string report;
    CheckDuplicatePresets(report, &set);
    // Lines are ordered by key and not by insertion, so [0, 0, 0] comes first. The third number is
    // the raw mask 8, not its bit index 3, and is printed even when it is 0.
    EXPECT_THAT(ReportLines(report), ElementsAre("[0, 0, 0] has 2 presets for the same output/sound/type combination",
                                                 "[1, 2, 8] has 3 presets for the same output/sound/type combination"));
}

TEST(FixedChecks, VolumeOffOnOutputZeroChecksOnlyTheSwitchAndTheGain)
{
    for (int output : {0, 1}) {
        SCOPED_TRACE(output);
        COxilAudioPresetSet set;
        AddPreset(set, output, 0, 0, {{20, 0}});
        // The sub-preset holds two parameters, the switch and the gain. That is enough on output
        // 0; on output 1 the five others are reported missing, and so is the total, which must be
        // 2 + 5 = 7. It is marked default because the base switch is 0, which keeps the default
        // rule quiet.
        AddPreset(set, output, 0, 2, {{20, 1}, {14, 0}}, true);
        std::string report;
        CheckVolumeOffSubPreset(report, &set, output, 0);
        if (output == 0) {
            EXPECT_EQ("", report);
            continue;
        }
        EXPECT_THAT(ReportLines(report),
                    ElementsAre("[1, 0, 1] Parameter VOLUME DYNAMIC (param 15) does not exist",
                                "[1, 0, 1] Parameter VOLUME LOW LEVEL GAIN (param 16) does not exist",
                                "[1, 0, 1] Parameter VOLUME GATE (param 17) does not exist",
                                "[1, 0, 1] Parameter VOLUME HARDKNEE (param 19) does not exist",
                                "[1, 0, 1] Parameter VOLUME RANGE FACTOR (param 33) does not exist",
                                "[1, 0, 1] VolumeOff sub-preset must have exactly 7 parameters"));
    }
}

TEST(FixedChecks, VolumeOffIsTheDefaultOnlyWhenTheBaseSwitchIsZero)
{
    struct Row {
        double baseSwitch;
        bool volumeOffDefault;
        const char* line;
    };
    // A base switch of 0 requires the sub-preset to be the default, and a nonzero one forbids it.
    // The message has a fixed text, so it says "is 1" for a switch of 2 as well. NaN is not zero,
    // so a sub-preset that is not the default passes.
    const Row rows[] = {
        {0, false, "[0, 0] VOLUME ACTIVE (param 20) is 0 then sub-preset VolumeOff must be set to default"},
        {0, true, nullptr},
        {1, true, "[0, 0] VOLUME ACTIVE (param 20) is 1 then sub-preset VolumeOff must NOT be set to default"},
        {2, false, nullptr},
        {2, true, "[0, 0] VOLUME ACTIVE (param 20) is 1 then sub-preset VolumeOff must NOT be set to default"},
        {kNaN, false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.baseSwitch);
        COxilAudioPresetSet set;
        AddPreset(set, 0, 0, 0, {{20, row.baseSwitch}});
        // On output 0 these two parameters suffice, so the default rule is the only possible
        // source of a line.
        AddPreset(set, 0, 0, 2, {{20, 1}, {14, 0}}, row.volumeOffDefault);
        std::string report;
        CheckVolumeOffSubPreset(report, &set, 0, 0);
        EXPECT_EQ(row.line ? std::string(row.line) + "\r\n" : "", report);
    }
}

TEST(FixedChecks, OffSubPresetHoldsEverySwitchOffFromOutputOne)
{
    const uint32_t switches[] = {1, 6, 9, 13, 20, 21, 30, 150, 153};
    for (uint32_t on : switches) {
        SCOPED_TRACE(on);
        std::vector<Param> params;
        // One switch at a time is on, so each of the nine must be found by itself, with no other
        // line to hide a gap.
        for (uint32_t id : switches)
            params.push_back({id, id == on ? 1.0 : 0.0});
        COxilAudioPresetSet set;
        AddPreset(set, 0, 2, 1, params);
        AddPreset(set, 1, 2, 1, params);
        std::string report;
        CheckOffSubPreset(report, &set, 0, 2);  // output 0: the switches are not checked
        CheckOffSubPreset(report, &set, 1, 2);
        const std::vector<std::string> lines = ReportLines(report);
        // Both outputs hold the same parameters; the single line, labelled with output 1, shows
        // that output 0 added nothing.
        ASSERT_EQ(1u, lines.size());
        const std::string head = "[1, 2, 0] Parameter \"";
        const std::string tail = "(param " + std::to_string(on) + ") value must be 0";
        EXPECT_EQ(head, lines[0].substr(0, head.size()));
        // Head and tail are compared apart from each other, which leaves out the parameter name
        // between them.
        EXPECT_EQ(tail, lines[0].substr(lines[0].size() - tail.size()));
    }
}

TEST(FixedChecks, LevelerSwitchOfNaNCountsAsOnAndTheBaseComparisonStopsAtVersionFour)
{
    COxilAudioPresetSet set;
    // NaN in the base switch is treated as on, so the messages say "is 1". The gain to compare
    // with is 2; the later 7 is ignored.
    AddPreset(set, 3, 1, 0, {{153, kNaN}, {14, 2}, {154, 1}, {14, 7}});  // the first 14 counts
    // These three sub-presets are all marked default, which breaks both default rules at once. All
    // of them hold gain 3 against the base's 2, but just the one with mask 4, label [3, 1, 2], is
    // reported for it. The differing values of 154 give no line.
    AddPreset(set, 3, 1, 4, {{153, 0}, {14, 3}, {154, 2}}, true);
    AddPreset(set, 3, 1, 8, {{153, 0}, {14, 3}, {154, 2}}, true);
    AddPreset(set, 3, 1, 16, {{153, 0}, {14, 3}, {154, 2}}, true);
    std::string report;
    CheckLevelerSubPresets4(report, &set, 3, 1, 3);
    EXPECT_THAT(ReportLines(report),
                ElementsAre("[3, 1] LEVELER ACTIVE (param 153) is 1 then sub-preset LevelerOff must NOT be set to default",
                            "[3, 1] LEVELER ACTIVE (param 153) is 1 then sub-preset LevelerNormal OR LevelerMidnight must "
                            "be set to default (not both)",
                            "[3, 1, 2] VOLUME GAIN (param 14) value (=3) is different then base value (=2)"));
    std::string version4;
    // The same set under version 4 gives two lines instead of three, as the comparison with the
    // base value no longer applies.
    CheckLevelerSubPresets4(version4, &set, 3, 1, 4);
    EXPECT_EQ(2u, ReportLines(version4).size());
}

} // namespace
