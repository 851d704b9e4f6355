/*
 * Checks the exact lines that DebugTrace hands to the debugger, and the calls for which it must
 * stay silent. The tests make their calls inside CaptureDebugOutput and compare the returned lines
 * whole, prefix and line end included. The trace level outlives a test, so the fixture puts it
 * back to -1 after each one, and the first test depends on running before any other has set it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugOutputListener.h"
#include "DebugTrace.h"

namespace {

using Lines = std::vector<std::string>;

class DebugTraceTest : public ::testing::Test
{
protected:
    void TearDown() override { SetDebugTraceLevel(-1); }
};

// Runs first, while the level is still the one the library loads with.
TEST_F(DebugTraceTest, NothingIsWrittenAtTheInitialLevel)
{
    EXPECT_EQ(Lines{}, CaptureDebugOutput([] {
        DebugTrace("VorlaOxilAudioGeneric", 1, -1, nullptr, "lowest");
        DebugTrace("VorlaOxilAudioGeneric", 2, 0, nullptr, "zero");
        DebugTrace("VorlaOxilAudioGeneric", 3, 2, "x", "call");
    }));
}

TEST_F(DebugTraceTest, WritesLinesUpToTheTraceLevel)
{
    // A line is written when its level is not above the trace level: {4, 2} writes and {2, 3} does
    // not. The last row is the exception, as level -1 stays silent although the two are equal.
    struct Case
    {
        int traceLevel, level;
        bool written;
    } cases[] = {{2, 2, true}, {2, 3, false}, {4, 2, true}, {4, 4, true}, {0, 1, false}, {0, 0, true}, {-1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " at trace level " + std::to_string(c.traceLevel));
        SetDebugTraceLevel(c.traceLevel);
        Lines lines = CaptureDebugOutput([&] { DebugTrace("VorlaOxilAudioGeneric", 7, c.level, nullptr, "call"); });
        EXPECT_EQ(c.written ? Lines{"{VorlaFX} VorlaOxilAudioGeneric(7) : trace call\n"} : Lines{}, lines);
    }
}

TEST_F(DebugTraceTest, LineFormatsShowTheFileNameWithoutFolders)
{
    SetDebugTraceLevel(4);
    Lines lines = CaptureDebugOutput([] {
        DebugTrace("C:\\src\\Code\\Plugin\\OxilAudioMorvaneAlg.cpp", 120, 3, nullptr, "codec %s(%d)", "size", 2);
        DebugTrace("VorlaOxilAudioGeneric", 42, 4, nullptr, "%s(...)=%d", "VorlaFX_Uninitialize", 1);
        // An expression switches the line to its assert form, in which the message is quoted as
        // well.
        DebugTrace("Code\\Plugin\\Alg.cpp", 9, 2, "pValue != NULL", "value %g", 0.5);
        DebugTrace("/src/Platform/Vista/Shared/Preset.cpp", 5, 2, nullptr, "%s", "");
        // Nothing follows the last separator, so the name is empty and the line starts with its
        // number in brackets.
        DebugTrace("Folder\\", 1, 2, nullptr, "empty name");
    });
    EXPECT_EQ((Lines{
                  "{VorlaFX} OxilAudioMorvaneAlg.cpp(120) : trace codec size(2)\n",
                  "{VorlaFX} VorlaOxilAudioGeneric(42) : trace VorlaFX_Uninitialize(...)=1\n",
                  "{VorlaFX} Alg.cpp(9) : assert(\"pValue != NULL\") \"value 0.5\"\n",
                  "{VorlaFX} Preset.cpp(5) : trace \n",
                  "{VorlaFX} (1) : trace empty name\n",
              }),
              lines);
}

TEST_F(DebugTraceTest, LevelTestComesBeforeFormatting)
{
    SetDebugTraceLevel(2);
    // Formatting this argument would read from an invalid address.
    const char* unreadable = reinterpret_cast<const char*>(1);
    EXPECT_EQ(Lines{}, CaptureDebugOutput([&] { DebugTrace("File.cpp", 1, 3, nullptr, "%s", unreadable); }));
}

TEST_F(DebugTraceTest, MessageAndLineAreCut)
{
    SetDebugTraceLevel(2);
    const std::string longText(3000, 'm');
    const std::string longExpression(1000, 'e');
    Lines lines = CaptureDebugOutput([&] {
        DebugTrace("F.cpp", 1, 2, nullptr, "%s", longText.c_str());
        DebugTrace("F.cpp", 2, 2, longExpression.c_str(), "%s", longText.c_str());
    });
    // In the first line the 27 characters before the message, its 2047 and the line end make 2075,
    // which is below the limit of 2103.
    ASSERT_EQ(2u, lines.size());
    // The message keeps 2047 characters; the line fits its buffer whole.
    EXPECT_EQ("{VorlaFX} F.cpp(1) : trace " + std::string(2047, 'm') + "\n", lines[0]);
    // The whole line keeps 2103 characters and loses its end.
    const std::string head = "{VorlaFX} F.cpp(2) : assert(\"" + longExpression + "\") \"";
    // The head takes 29 + 1000 + 4 = 1033 characters, which leaves 1070 for the message. The
    // closing quote and the line end are what gets lost.
    EXPECT_EQ(head + std::string(2103 - head.size(), 'm'), lines[1]);
}

} // namespace
