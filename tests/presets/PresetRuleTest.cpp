#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PresetRule.h"
#include "ValidationFixtures.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Ints = std::set<int32_t>;

struct PatternCase {
    const char* pattern;
    Ints outputs;
    Ints sounds;
    Ints types;
    Ints params;
    bool anyOutput;
    bool anySound;
    bool anyType;
};

const PatternCase kPatterns[] = {
    {"*|*|*", {-2}, {-2}, {-2}, {}, true, true, true},
    {"0-1|0-2|0-3", {0, 1}, {0, 1, 2}, {0, 1, 2, 3}, {}, false, false, false},
    {"*|*|3-5|27, 153", {-2}, {-2}, {3, 4, 5}, {27, 153}, true, true, false},
    {"1-6|*|0,5|27", {1, 2, 3, 4, 5, 6}, {-2}, {0, 5}, {27}, false, true, false},
    {"*|*|0, 3-5", {-2}, {-2}, {0, 3, 4, 5}, {}, true, true, false},
    {"  7 ,  8|0|0", {7, 8}, {0}, {0}, {}, false, false, false},
    // Two fields leave the types empty; a fifth field is ignored; '*' as the fourth field.
    {"0|1", {0}, {1}, {}, {}, false, false, false},
    {"0|1|2|3|4", {0}, {1}, {2}, {3}, false, false, false},
    {"0|1|2|*", {0}, {1}, {2}, {-2}, false, false, false},
    // Ending in '*' or in an integer and white space.
    {"0|1|*", {0}, {1}, {-2}, {}, false, false, true},
    {"0|1|2 \t", {0}, {1}, {2}, {}, false, false, false},
    // A number token of -2 counts as the wildcard.
    {"-2|0|0", {-2}, {0}, {0}, {}, true, false, false},
    // Ranges: a chain covers first to last, a reversed range inserts nothing, negative bounds.
    {"1-2-4|0|0", {1, 2, 3, 4}, {0}, {0}, {}, false, false, false},
    {"5-3|1|1", {}, {1}, {1}, {}, false, false, false},
    {"-3--1|0|0", {-3, -2, -1}, {0}, {0}, {}, false, false, false},
    // A second field starting with a letter, a blank before '*', a token that is cut off: the
    // parse stops there and the later fields stay empty.
    {"0|x|1", {0}, {}, {}, {}, false, false, false},
    {"0| *|1", {0}, {}, {}, {}, false, false, false},
    {"3-|0|0", {}, {}, {}, {}, false, false, false},
    // A number followed by a letter is dropped; the ',' after it starts no token.
    {"3a,4|0|0", {}, {}, {}, {}, false, false, false},
    // A dropped item keeps the range start before it.
    {"3-5a7|0|0", {3, 4, 5, 6, 7}, {0}, {0}, {}, false, false, false},
    // The separator follows '*' at once: a blank after it drops the item (the flag stays set),
    // and the parse stops at the '|' that follows.
    {"*|* |0", {-2}, {}, {}, {}, true, true, false},
    // '*' followed by another character sets the flag although nothing is inserted.
    {"*x|1|2", {}, {}, {}, {}, true, false, false},
    // Numbers beyond 32 bits stand for the end of the range.
    {"99999999999|0|0", {2147483647}, {0}, {0}, {}, false, false, false},
    {"2147483646-99999999999|-99999999999|0", {2147483646, 2147483647}, {-2147483647 - 1}, {0}, {}, false, false,
     false},
    // Empty, separator-only and non-numeric patterns.
    {"", {}, {}, {}, {}, false, false, false},
    {"|||", {}, {}, {}, {}, false, false, false},
    {",,,", {}, {}, {}, {}, false, false, false},
    {"---", {}, {}, {}, {}, false, false, false},
    {"abc", {}, {}, {}, {}, false, false, false},
    {"+", {}, {}, {}, {}, false, false, false},
};

TEST(PresetRule, PatternsFillTheFieldsAndFlags)
{
    for (const PatternCase& row : kPatterns) {
        SCOPED_TRACE(row.pattern);
        const PresetRule rule(row.pattern);
        EXPECT_EQ(row.outputs, rule.outputs);
        EXPECT_EQ(row.sounds, rule.sounds);
        EXPECT_EQ(row.types, rule.types);
        EXPECT_EQ(row.params, rule.params);
        EXPECT_EQ(row.anyOutput, rule.anyOutput);
        EXPECT_EQ(row.anySound, rule.anySound);
        EXPECT_EQ(row.anyType, rule.anyType);
    }
}

TEST(PresetRule, ParseTokenReadsOneTokenAndItsSeparator)
{
    struct Row {
        const char* text;
        bool read;
        int32_t value;
        char separator;
        size_t advance;  // the cursor never passes the terminator
    };
    const Row rows[] = {
        {"*", true, -2, '\0', 1},   {"*,5", true, -2, ',', 2},  {"*x", true, -2, 'x', 2},
        {" 12 |x", true, 12, '|', 5}, {"-7", true, -7, '\0', 2}, {"7   ", true, 7, '\0', 4},
        {"+3-4", true, 3, '-', 3},   {"x", false, 0, 0, 0},      {" *", false, 0, 0, 0},
        {"", false, 0, 0, 0},        {"-", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const char* cursor = row.text;
        int32_t value = 0;
        char separator = '?';
        ASSERT_EQ(row.read, PresetRule::ParseToken(cursor, value, separator));
        EXPECT_EQ(row.text + row.advance, cursor);
        if (!row.read)
            continue;
        EXPECT_EQ(row.value, value);
        EXPECT_EQ(row.separator, separator);
    }
}

TEST(PresetRule, LongPatternsAreReadToTheirEndAndNoFurther)
{
    std::string items;
    for (int i = 0; i < 10000; ++i)
        items += std::to_string(i) + ",";
    items.pop_back();
    const PresetRule many((items + "|0|0").c_str());
    EXPECT_EQ(10000u, many.outputs.size());
    EXPECT_EQ(Ints{0}, many.types);

    // Built on the heap with nothing after the terminator, so that a read past it shows under the
    // address sanitizer.
    for (const std::string& text : {std::string(100000, 'x'), std::string(50000, '|'), std::string(50000, ','),
                                    std::string(30000, '*'), std::string(20000, ' ') + "*", "1" + std::string(40000, '-')}) {
        std::vector<char> pattern(text.begin(), text.end());
        pattern.push_back('\0');
        const PresetRule rule(pattern.data());
        EXPECT_THAT(rule.sounds, IsEmpty());
        EXPECT_THAT(rule.types, IsEmpty());
    }
    const PresetRule none(nullptr);
    EXPECT_THAT(none.outputs, IsEmpty());
}

TEST(PresetRule, BitLengthIsTheTypeNumberOfAMask)
{
    const uint32_t masks[] = {0, 1, 2, 4, 8, 16, 32, 6, 3, 0x80000000u};
    const int lengths[] = {0, 1, 2, 3, 4, 5, 6, 3, 2, 32};
    for (size_t i = 0; i < std::size(masks); ++i)
        EXPECT_EQ(lengths[i], BitLength(masks[i])) << masks[i];
}

// Two output modes, two sound modes, masks 0, 1, 4, 8 and 16 each; then a mask-6 sub-preset.
COxilAudioPresetSet SelectionSet()
{
    COxilAudioPresetSet set;
    for (int output = 0; output <= 7; output += 7)
        for (int sound = 0; sound < 2; ++sound)
            for (uint32_t mask : {0u, 1u, 4u, 8u, 16u})
                AddPreset(set, output, sound, mask);
    AddPreset(set, 1, 0, 6);
    AddPreset(set, 1, 0, 0);
    return set;
}

std::vector<std::string> Selected(const COxilAudioPresetSet& set, const char* pattern)
{
    std::vector<COxilAudioPreset*> list = {nullptr};  // emptied first
    PresetRule(pattern).SelectPresets(set, list);
    std::vector<std::string> keys;
    for (const COxilAudioPreset* preset : list)
        keys.push_back(std::to_string(preset->outputMode) + "," + std::to_string(preset->soundMode) + "," +
                       std::to_string(preset->typeMask));
    return keys;
}

TEST(PresetRule, SelectionFollowsTheSetsOrderAndTypeNumbers)
{
    COxilAudioPresetSet set = SelectionSet();
    EXPECT_EQ(static_cast<size_t>(set.GetPresetCount()), Selected(set, "*|*|*").size());
    EXPECT_THAT(Selected(set, "*|*|3-5|27, 153"),
                ElementsAre("0,0,4", "0,0,8", "0,0,16", "0,1,4", "0,1,8", "0,1,16", "7,0,4", "7,0,8", "7,0,16", "7,1,4",
                            "7,1,8", "7,1,16", "1,0,6"));
    EXPECT_THAT(Selected(set, "1-6|*|0,5|27"), ElementsAre("1,0,0"));
    EXPECT_THAT(Selected(set, "7|1|0,5"), ElementsAre("7,1,0", "7,1,16"));
    EXPECT_THAT(Selected(set, "0|1"), IsEmpty());
    EXPECT_THAT(Selected(set, "0|x|0"), IsEmpty());

    PresetRule rule("*|*|3-5|27, 153");
    std::vector<uint32_t> params = {99};
    rule.GetParams(params);
    EXPECT_THAT(params, ElementsAre(27u, 153u));
    PresetRule("0|0|0").GetParams(params);
    EXPECT_THAT(params, IsEmpty());
}

TEST(PresetRule, MissingCombinationsListTheExplicitOnesTheSetLacks)
{
    std::vector<PresetCombination> missing;
    PresetRule("*|*|*").MissingCombinations(SelectionSet(), missing);
    EXPECT_THAT(missing, IsEmpty());
    PresetRule("0|*|0").MissingCombinations(COxilAudioPresetSet(), missing);
    EXPECT_THAT(missing, IsEmpty());

    PresetRule("0-1|0-2|0-3").MissingCombinations(COxilAudioPresetSet(), missing);
    ASSERT_EQ(24u, missing.size());
    int at = 0;
    for (int output = 0; output <= 1; ++output)
        for (int sound = 0; sound <= 2; ++sound)
            for (int type = 0; type <= 3; ++type, ++at) {
                EXPECT_EQ(output, missing[at].outputMode);
                EXPECT_EQ(sound, missing[at].soundMode);
                EXPECT_EQ(type, missing[at].typeNumber);
            }

    // Type number 0 stands for the base preset, t for the sub-preset with mask 1 << (t - 1).
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0);
    AddPreset(set, 0, 0, 1);
    AddPreset(set, 0, 0, 4);
    PresetRule("0|0|0-3, 40").MissingCombinations(set, missing);
    ASSERT_EQ(2u, missing.size());
    EXPECT_EQ(2, missing[0].typeNumber);
    EXPECT_EQ(40, missing[1].typeNumber);
}

} // namespace
