// The demo's scripts (tools/demo/*.steps, copied beside the test program) run headless by the host
// stand-in against the effect's stand-in, in a prefix set up as the demo sets up its own: what
// each step did must still show in the host's report, so that a moved control or a changed
// parameter cannot leave the demo clicking at nothing.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "PeerLauncher.h"
#include "ProgramFolder.h"

namespace {

// Waits for the program to end; its exit code, or -1 when it cannot be run or does not end.
long RunProgram(std::string commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.hProcess, &code))
        code = static_cast<DWORD>(-1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The host's report, step by step: the lines under each "step: " line, by the step's comment, so
// that a step may change its positions or values as long as it still does what it says.
std::map<std::string, std::vector<std::string>> StepBlocks(const HostRun& run)
{
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : run.Lines("")) {
        if (line.compare(0, 6, "step: ") == 0) {
            const size_t note = line.find("   # ");
            current = &blocks[note != std::string::npos ? line.substr(note + 5) : line.substr(6)];
        } else if (current != nullptr) {
            current->push_back(line);
        }
    }
    return blocks;
}

bool HasLineWith(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// The change of a parameter's state that a block reports: "  param NAME (index): from -> to".
bool ParamChange(const std::vector<std::string>& lines, const std::string& name, double& from, double& to)
{
    const std::string start = "  param " + name + " (";
    for (const std::string& line : lines) {
        if (line.compare(0, start.size(), start) != 0)
            continue;
        const size_t colon = line.find("): ");
        const size_t arrow = line.find(" -> ");
        if (colon == std::string::npos || arrow == std::string::npos)
            return false;
        from = std::strtod(line.c_str() + colon + 3, nullptr);
        to = std::strtod(line.c_str() + arrow + 4, nullptr);
        return true;
    }
    return false;
}

struct Expected
{
    const char* step;  // the step's comment in the script
    const char* text;  // found in a line of what the step reported
};

struct Direction
{
    const char* step;
    const char* param;
    int sign;  // +1 the state rose, -1 it fell, 0 either
};

class DemoScript : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Install());
        ASSERT_TRUE(m_peer.Start("VAOXAPO", "--meters 10:ramp"));
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_shots = std::string(temp) + "demo-shots";
        CreateDirectoryA(m_shots.c_str(), nullptr);
        GetCurrentDirectoryA(MAX_PATH, m_previousFolder);
        SetCurrentDirectoryA(m_shots.c_str());
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(m_previousFolder);
        for (const char* shot : {"before.png", "after.png"})
            DeleteFileA((m_shots + "\\" + shot).c_str());
        RemoveDirectoryA(m_shots.c_str());
        EXPECT_EQ(0, m_peer.Stop());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
    }

    // What the demo's prefix holds: the effect's installation and the demo's settings, anew (the
    // effect keeps what a run changed).
    static void Install()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
        ASSERT_EQ(0, RunProgram(Quoted(BesideTestProgram("apo-peer.exe")) + " --install"));
        ASSERT_EQ(0, RunProgram("regedit.exe /s " + Quoted(BesideTestProgram("demo\\settings.reg"))));
    }

    // The script run as the demo runs it, with every report the demo shows.
    HostRun RunScript(const char* subComponent, const char* script)
    {
        return RunHost("--sub " + std::string(subComponent) +
                       " --changes --traces --peer-log " + Quoted(m_peer.LogPath()) +
                       " --watch-key \"SOFTWARE\\Vorla Audio\" --script " +
                       Quoted(BesideTestProgram((std::string("demo\\") + script).c_str())));
    }

    // Each step shows what it did, and only that: a later step repeats nothing of an earlier one's.
    void ExpectReports(const HostRun& run, const std::vector<Expected>& expected,
                       const std::vector<Direction>& directions, const std::vector<Expected>& absent = {})
    {
        const auto blocks = StepBlocks(run);
        for (const Expected& e : expected) {
            const auto block = blocks.find(e.step);
            ASSERT_NE(blocks.end(), block) << "the script has no step \"# " << e.step << "\"\n" << run.output;
            EXPECT_TRUE(HasLineWith(block->second, e.text)) << e.step << ": no \"" << e.text << "\"\n" << run.output;
        }
        for (const Expected& e : absent) {
            const auto block = blocks.find(e.step);
            ASSERT_NE(blocks.end(), block) << "the script has no step \"# " << e.step << "\"\n" << run.output;
            EXPECT_FALSE(HasLineWith(block->second, e.text)) << e.step << ": \"" << e.text << "\"\n" << run.output;
        }
        for (const Direction& d : directions) {
            const auto block = blocks.find(d.step);
            ASSERT_NE(blocks.end(), block) << "the script has no step \"# " << d.step << "\"";
            double from = 0.0, to = 0.0;
            ASSERT_TRUE(ParamChange(block->second, d.param, from, to)) << d.step << ": " << d.param << " did not change\n"
                                                                     << run.output;
            if (d.sign != 0) {
                EXPECT_EQ(d.sign, to > from ? 1 : -1) << d.step << ": " << d.param << " " << from << " -> " << to;
            }
        }
        for (const char* shot : {"before.png", "after.png"})
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_shots + "\\" + shot).c_str())) << shot;
    }

    CPeerProcess m_peer;
    std::string m_shots;
    char m_previousFolder[MAX_PATH] = {};
};

TEST_F(DemoScript, TheAdvancedPagesMouseStepsMoveItsControlsAndReachTheEffect)
{
    const HostRun run = RunScript("QZKA", "QZKA.steps");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    // An enabled page: the status logic found the effect's presets for the endpoint.
    EXPECT_FALSE(run.Has("processes internal speakers output only")) << run.output;
    ExpectReports(run,
                  {
                      {"the page as it opens", "shot: before.png, 650 x 679 from the back buffer"},
                      {"the sound mode CINEMA", "trace VorlaFX_Preset_SetActive("},
                      {"the sound mode CINEMA", "key   OxilAudio\\General\\ActiveSoundMode = 0 (was 1)"},
                      {"the output size LARGE", "key   OxilAudio\\General\\ActiveOutputMode = 5"},
                      {"the balance: its thumb dragged to the right", "peer  type=1 id=3 value="},
                      {"the balance: its thumb dragged to the right",
                       "key   OxilAudio\\Presets\\User\\Mode 5,0,0\\Param3 = "},
                      {"reset: the preset as the factory made it", "trace VorlaFX_Preset_RevertToDefault("},
                      {"band 3's gain: its field dragged up", "peer  type=1 id=62 value="},
                      {"the balance: dragged to the left", "key   OxilAudio\\Presets\\User\\Mode 5,0,0\\Param3 = -"},
                      {"the leveller: NIGHT", "param PARAM_LEVELLER_MODE (125): 0 -> 1"},
                      {"the leveller: NIGHT", "key   OxilAudio\\Presets\\User\\Mode 5,0,0\\Type = 8 (was 16)"},
                      {"the page with the moved controls", "shot: after.png, 650 x 679 from the back buffer"},
                  },
                  {
                      {"the balance: its thumb dragged to the right", "PARAM_BALANCE", +1},
                      {"reset: the preset as the factory made it", "PARAM_BALANCE", -1},
                      {"band 3's gain: its field dragged up", "PARAM_BAND_3_GAIN", +1},
                      {"the balance: dragged to the left", "PARAM_BALANCE", -1},
                      {"the meters move", "PARAM_VU_OUT_L", 0},
                  },
                  {
                      {"the leveller: NIGHT", "peer  type=1 id=62 "},
                      {"the leveller: NIGHT", "param PARAM_BAND_3_GAIN"},
                      {"the leveller: NIGHT", "param PARAM_BALANCE"},
                      {"the leveller: NIGHT", "key   OxilAudio\\General\\Param3 "},
                  });
}

TEST_F(DemoScript, TheScriptOfEveryOtherPageChangesItsParametersAndReachesTheEffect)
{
    const HostRun run = RunScript("QZKB", "any-page.steps");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    ExpectReports(run,
                  {
                      {"the sound mode CINEMA", "key   OxilAudio\\General\\ActiveSoundMode = 0 (was 1)"},
                      {"the output size LARGE", "key   OxilAudio\\General\\ActiveOutputMode = 5"},
                      {"reset: the preset as the factory made it", "trace VorlaFX_Preset_RevertToDefault("},
                      {"the balance, to the right (100 is the middle)", "peer  type=1 id=3 value=50"},
                      {"band 3's gain, up to 6 dB (180 is 0 dB)", "peer  type=1 id=62 value=6"},
                      {"the leveller: NIGHT", "key   OxilAudio\\Presets\\User\\Mode 5,0,0\\Type = 8 (was 16)"},
                  },
                  {});
}

TEST_F(DemoScript, AClickAndADragEndWhereTheMouseIsReleased)
{
    // The window's own mouse messages against the same presses through the host's entry points.
    struct Case
    {
        const char* byWindow;
        const char* byEntryPoints;
        const char* param;
    };
    const Case cases[] = {
        {"\"drag 541 279 596 279\"", "\"down 541 279\" \"move 596 279\" \"up 596 279\"", "PARAM_BALANCE"},
        {"\"drag 203 570 203 530 3\"", "\"down 203 570\" \"move 203 530\" \"up 203 530\"", "PARAM_BAND_3_GAIN"},
        {"\"click 371 295\"", "\"down 371 295\" \"up 371 295\"", "PARAM_LEVELLER_MODE"},
    };
    for (const Case& c : cases) {
        const std::string get = std::string(" \"get ") + c.param + "\"";
        const HostRun window = RunHost(std::string("--run 0 ") + c.byWindow + get);
        ASSERT_NO_FATAL_FAILURE(Install());
        const HostRun entryPoints = RunHost(std::string("--run 0 ") + c.byEntryPoints + get);
        ASSERT_NO_FATAL_FAILURE(Install());
        ASSERT_EQ(0u, window.exitCode) << window.output;
        ASSERT_EQ(0u, entryPoints.exitCode) << entryPoints.output;
        const std::vector<std::string> moved = window.Lines("VP_GetParamState(");
        ASSERT_EQ(1u, moved.size()) << window.output;
        EXPECT_EQ(entryPoints.Lines("VP_GetParamState("), moved) << c.byWindow;
        EXPECT_TRUE(window.Has("mouse: left button pressed")) << window.output;
    }
}

} // namespace
