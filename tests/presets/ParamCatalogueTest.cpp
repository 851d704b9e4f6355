/*
 * Checks the parameter name lookups and the two plug-in position maps against tables written out
 * by hand. ExistingIdentifiers decides which numbers count as known; Exists reads it, and the
 * sweeps over names and over positions both rely on that answer. The sweeps test general
 * properties, such as uniqueness and the text for an unknown number, while the tests with a Case
 * table pin single names and targets. A new identifier has to enter the ranges and the expected
 * total together.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParamCatalogue.h"

namespace {

// Both ends belong to the range. One table holds identifiers in it, another holds list positions.
struct Range {
    uint32_t first;
    uint32_t last;
};

// The identifiers that exist: render, then capture, each with its ten blocks of five.
std::vector<Range> ExistingIdentifiers()
{
    std::vector<Range> ranges = {{0, 139}, {150, 176}, {180, 300}, {1000, 1008}, {1021, 1035},
                                 {1051, 1064}, {1081, 1087}, {1101, 1105}, {1121, 1125}};
    // Blocks start ten apart but fill only five numbers: block 0 adds 340 to 344, and 345 to 349
    // stay unknown.
    for (uint32_t block = 0; block < 10; ++block) {
        ranges.push_back({340 + 10 * block, 344 + 10 * block});
        ranges.push_back({1160 + 10 * block, 1164 + 10 * block});
    }
    return ranges;
}

bool Exists(uint32_t id)
{
    for (const Range& r : ExistingIdentifiers())
        if (id >= r.first && id <= r.last)
            return true;
    return false;
}

std::string UnknownText(uint32_t id)
{
    return "<Unknown " + std::to_string(id) + ">";
}

TEST(ParamCatalogue, EveryIdentifierOfTheRangesHasNamesAndNoOtherNumberHas)
{
    std::set<std::string> identifiers;
    int known = 0;
    // The sweep runs past 1254, the last known number, so that the numbers behind the end are
    // checked too.
    for (uint32_t id = 0; id <= 1400; ++id) {
        SCOPED_TRACE(id);
        const std::string identifier = GetParamIdentifier(id);
        const std::string displayName = GetParamDisplayName(id);
        if (!Exists(id)) {
            EXPECT_EQ(UnknownText(id), identifier);
            EXPECT_EQ(UnknownText(id), displayName);
            continue;
        }
        ++known;
        EXPECT_EQ(id < 1000 ? "OXAP_" : "OVAP_", identifier.substr(0, 5));
        EXPECT_TRUE(identifiers.insert(identifier).second) << identifier << " names two identifiers";
        EXPECT_FALSE(displayName.empty());
        EXPECT_EQ(std::string::npos, displayName.find('_'));
        EXPECT_EQ(std::string::npos, displayName.find_first_of("abcdefghijklmnopqrstuvwxyz"));
    }
    // 288 numbers in the fixed render ranges, 55 in the fixed capture ranges and 2 * 10 * 5 in the
    // blocks make 443.
    EXPECT_EQ(443, known);
}

TEST(ParamCatalogue, NamesByRuleAndException)
{
    struct Case {
        uint32_t id;
        const char* identifier;
        const char* displayName;
    };
    // Identifier 1 shows the plain rule: the prefix goes and underscores become spaces. Others
    // depart from it: 30 turns AEQ into SEQ, and 181 counts its band from 1 where the identifier
    // counts from 0. 145 lies in a gap and 1255 just behind the last block.
    const Case cases[] = {
        {1, "OXAP_BYPASS_ALL", "BYPASS ALL"},
        {7, "OXAP_OXIL_HF_EFFECT", "TREBLE EFFECT"},
        {12, "OXAP_OXIL_3D_LOW_FREQUENCY", "STEREO LOW FREQ"},
        {18, "OXAP_IVOLUME_A_LEVELER_ACTIVE", "VOLUME A LVLR ACTIVE"},
        {30, "OXAP_AEQ_ACTIVE", "SEQ ACTIVE"},
        {37, "OXAP_OXIL_BASS_ORIGINAL_BASS", "BASS ORIGINAL-BASS"},
        {39, "OXAP_IPEQ_2_ACTIVE", "PEQ2 ACTIVE"},
        {40, "OXAP_BAND1_TYPE", "BAND1 TYPE"},
        {49, "OXAP_PEQ2_BAND1_ACTIVE", "PEQ2 BAND1 ACTIVE"},
        {133, "OXAP_BAND10_Q", "BAND10 Q"},
        {152, "OXAP_CENTER_GAIN_LEFTRIGHT", "CENTER GAIN LEFTRIGHT"},
        {176, "OXAP_IVOLUME_CEILING", "VOLUME CEILING"},
        {180, "OXAP_MULTIBAND_ACTIVE", "OVBAND ACTIVE"},
        {181, "OXAP_OVBAND0_ONOFF", "OVBAND1 ONOFF"},
        {198, "OXAP_OVBAND1_FILT_TYPE", "OVBAND2 FILT TYPE"},
        {300, "OXAP_OVBAND7_LIMITER_MODE", "OVBAND8 LIMITER MODE"},
        {341, "OXAP_BAND1_R_FREQ", "BAND1 R FREQ"},
        {434, "OXAP_BAND10_R_ACTIVE", "BAND10 R ACTIVE"},
        {1000, "OVAP_MAIN_ACTIVE", "MAIN ACTIVE"},
        {1160, "OVAP_EQ_BAND1_TYPE", "EQ BAND1 TYPE"},
        {1254, "OVAP_EQ_BAND10_ACTIVE", "EQ BAND10 ACTIVE"},
        {145, "<Unknown 145>", "<Unknown 145>"},
        {1255, "<Unknown 1255>", "<Unknown 1255>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.identifier, GetParamIdentifier(c.id));
        EXPECT_EQ(c.displayName, GetParamDisplayName(c.id));
    }
}

struct ListCase {
    const char* list;
    bool (*map)(int, uint32_t&);
    int positions;
    std::vector<Range> unmapped;
};

// The ranges are positions that the map must refuse. Giving such a position a target means
// narrowing its range here as well.
const ListCase kLists[] = {
    {"render", RenderPluginParamToApoParam, 393,
     {{25, 29}, {60, 70}, {72, 72}, {77, 91}, {97, 98}, {117, 118}, {146, 148}, {168, 168}, {170, 171},
      {173, 173}, {225, 228}, {260, 260}, {382, 390}}},
    {"capture", CapturePluginParamToApoParam, 110, {{98, 98}, {103, 103}, {105, 108}}},
};

TEST(ParamCatalogue, ListPositionsMapToDistinctKnownIdentifiers)
{
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.list);
        std::set<uint32_t> targets;
        for (int position = 0; position < list.positions; ++position) {
            SCOPED_TRACE(position);
            bool expectMapped = true;
            for (const Range& r : list.unmapped)
                if (position >= static_cast<int>(r.first) && position <= static_cast<int>(r.last))
                    expectMapped = false;
            // No known identifier has this value, so the check after a refused position shows that
            // the map left its output alone.
            uint32_t id = 0xDEADBEEF;
            testing::internal::CaptureStdout();
            const bool mapped = list.map(position, id);
            // The capture ends before the assertion below, because a failing ASSERT leaves the
            // test at once and would leave standard output redirected.
            const std::string printed = testing::internal::GetCapturedStdout();
            ASSERT_EQ(expectMapped, mapped);
            if (!mapped) {
                EXPECT_EQ(0xDEADBEEF, id);
                EXPECT_EQ("Unknown Param " + std::to_string(position) + "\n", printed);
                continue;
            }
            EXPECT_EQ("", printed);
            EXPECT_TRUE(Exists(id)) << id;
            EXPECT_TRUE(targets.insert(id).second) << id << " is the target of two positions";
        }
        for (int outside : {-1, list.positions}) {
            uint32_t id = 0;
            testing::internal::CaptureStdout();
            EXPECT_FALSE(list.map(outside, id));
            EXPECT_EQ("Unknown Param " + std::to_string(outside) + "\n", testing::internal::GetCapturedStdout());
        }
    }
}

TEST(ParamCatalogue, ListPositionsByRule)
{
    struct Case {
        bool (*map)(int, uint32_t&);
        int position;
        uint32_t id;
    };
    // Position 24 is the last slot of the fifth band, its Q. Band identifiers start at 40 and step
    // by ten, with Q at offset 3, so the target is 40 + 4 * 10 + 3 = 83. Position 59, counted from
    // 30, is the Q of the sixth block: 340 + 5 * 10 + 3 = 393.
    const Case cases[] = {
        // a band runs ACTIVE, TYPE, GAIN, FREQ, Q
        {RenderPluginParamToApoParam, 0, 44},    {RenderPluginParamToApoParam, 1, 40},
        {RenderPluginParamToApoParam, 2, 42},    {RenderPluginParamToApoParam, 3, 41},
        {RenderPluginParamToApoParam, 4, 43},    {RenderPluginParamToApoParam, 24, 83},
        {RenderPluginParamToApoParam, 30, 344},  {RenderPluginParamToApoParam, 59, 393},
        {RenderPluginParamToApoParam, 121, 94},  {RenderPluginParamToApoParam, 145, 133},
        {RenderPluginParamToApoParam, 175, 49},  {RenderPluginParamToApoParam, 224, 138},
        {RenderPluginParamToApoParam, 240, 404}, {RenderPluginParamToApoParam, 259, 433},
        {RenderPluginParamToApoParam, 261, 180}, {RenderPluginParamToApoParam, 381, 300},
        {RenderPluginParamToApoParam, 71, 0},    {RenderPluginParamToApoParam, 115, 27},
        {RenderPluginParamToApoParam, 161, 163}, {RenderPluginParamToApoParam, 162, 150},
        {RenderPluginParamToApoParam, 233, 166}, {RenderPluginParamToApoParam, 392, 176},
        {CapturePluginParamToApoParam, 0, 1000}, {CapturePluginParamToApoParam, 9, 1059},
        {CapturePluginParamToApoParam, 10, 1164}, {CapturePluginParamToApoParam, 11, 1160},
        {CapturePluginParamToApoParam, 59, 1253}, {CapturePluginParamToApoParam, 75, 1101},
        {CapturePluginParamToApoParam, 95, 1064}, {CapturePluginParamToApoParam, 109, 1008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        uint32_t id = 0;
        // The start value 0 is also the target of position 71, so the result has to be checked
        // before id is compared.
        ASSERT_TRUE(c.map(c.position, id));
        EXPECT_EQ(c.id, id);
    }
}

} // namespace
