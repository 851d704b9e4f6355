/*
 * Runs the conversions between sound mode and preset index, and between size, kind and output
 * mode, through tables of literal cases that include values just outside the valid range. Each row
 * puts its input in the trace, so a failed expectation names it. The tests share no state and need
 * no set-up.
 */
#include <string>

#include <gtest/gtest.h>

#include "ModeMapping.h"

namespace {

TEST(ModeMapping, SoundModeSwapsTheFirstTwoPresets)
{
    struct Case
    {
        int32_t soundMode, presetIndex;
    } cases[] = {{-1, -1}, {0, 1}, {1, 0}, {2, 2}, {3, 3}, {4, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundMode);
        EXPECT_EQ(c.presetIndex, SoundModeToPresetIndex(c.soundMode));
        // The unsigned variant must carry the same bits, so the out-of-range result -1 arrives as
        // 0xFFFFFFFF.
        EXPECT_EQ(static_cast<uint32_t>(c.presetIndex), SoundModeToPresetIndexUnsigned(c.soundMode));
        if (c.presetIndex >= 0) {  // the mapping is its own inverse
            EXPECT_EQ(c.soundMode, SoundModeToPresetIndex(c.presetIndex));
        }
    }
    EXPECT_EQ(0xFFFFFFFFu, SoundModeToPresetIndexUnsigned(4));
}

// Valid pairs follow 2 * size + kind + 1, so size 2 with kind 1 gives 6. The rows with size -1 or
// 3, or kind -1 or 2, give 0.
TEST(ModeMapping, OutputModeFromSizeAndKind)
{
    struct Case
    {
        int32_t size, kind, outputMode;
    } cases[] = {
        {0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {0, 1, 2}, {1, 1, 4}, {2, 1, 6},
        {3, 0, 0}, {-1, 0, 0}, {0, 2, 0}, {0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "," + std::to_string(c.kind));
        EXPECT_EQ(c.outputMode, OutputModeFromSize(c.size, c.kind));
    }
}

// Size class 0 is also the result for modes without a size, so only the small predicate tells mode
// 1 from mode 8. Modes 0 and 7 both count as none, while -1 and 8 satisfy no predicate.
TEST(ModeMapping, OutputModePredicatesAndSizeClass)
{
    struct Case
    {
        int32_t outputMode;
        bool none, headphones, speakers, small, medium, large;
        int32_t sizeClass;
    } cases[] = {
        // mode  none   phones speakers small  medium large  size
        {-1, false, false, false, false, false, false, 0},
        {0, true, false, false, false, false, false, 0},
        {1, false, true, false, true, false, false, 0},
        {2, false, false, true, true, false, false, 0},
        {3, false, true, false, false, true, false, 1},
        {4, false, false, true, false, true, false, 1},
        {5, false, true, false, false, false, true, 2},
        {6, false, false, true, false, false, true, 2},
        {7, true, false, false, false, false, false, 0},
        {8, false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputMode);
        EXPECT_EQ(c.none, IsNoOutputMode(c.outputMode));
        EXPECT_EQ(c.headphones, IsHeadphonesMode(c.outputMode));
        EXPECT_EQ(c.speakers, IsExternalSpeakersMode(c.outputMode));
        EXPECT_EQ(c.small, IsSmallOutputMode(c.outputMode));
        EXPECT_EQ(c.medium, IsMediumOutputMode(c.outputMode));
        EXPECT_EQ(c.large, IsLargeOutputMode(c.outputMode));
        EXPECT_EQ(c.sizeClass, OutputModeToSizeClass(c.outputMode));
    }
}

} // namespace
