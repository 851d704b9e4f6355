// The host program, run as a second process against the plug-in library: what it prints and how
// it ends.
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "ProgramFolder.h"

namespace {

// The tests run the host through RunHost with one argument string and then read the exit code and
// the captured output, searching it with Has for a piece of text or with Lines for the lines that
// begin with a prefix. The successful runs check the exit code first, since the later output
// checks mean little when the run broke off. Arguments in quotes are the steps to carry out, while
// the words with two dashes are options. The last test covers the other side: refused command
// lines that must end before the first plug-in call.
TEST(HostStandIn, FollowsTheCallingOrderAndPrintsEveryCall)
{
    // The inner quotes keep a step with its numbers together as one argument; chunk has none and
    // needs no quotes.
    const HostRun run = RunHost("\"param 24 100\" \"down 10 20 2\" \"up 10 20 2\" \"setup B\" chunk \"wait 120 until idle\"");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(run.Has("sub-component: QZKA \"OxilAudio Kesto Morvane - Advance\"")) << run.output;
    EXPECT_TRUE(run.Has("endpoint: {")) << "the default render endpoint: " << run.output;
    EXPECT_TRUE(run.Has("VP_GetParamState(24) = 0, state 100")) << run.output;
    EXPECT_TRUE(run.Has("VP_GetActiveSetupType = 0, setB")) << run.output;
    // The first eight calls come from the start-up, before the first step. After them one step may
    // give two lines: "param 24 100" sets the value and reads it back, and "setup B" does the same
    // for the setup.
    const std::vector<std::string> expected = {
        "VP_CreateInstance = 0",
        "VP_InitAlg = 0",
        "VP_CreateGUI = 0",
        "VP_InitGUI = 0",
        "VP_GetViewRect = 0",
        "VP_SetWindow = 0",
        "VP_ActivateWindow = 0",
        "VP_DoIdle = 0",
        "VP_UpdatePar(24, 100) = 0",
        "VP_GetParamState(24) = 0, state 100",
        "VP_DoMouseDown(10, 20, button 2) = 0",
        "VP_DoMouseUp(10, 20, button 2) = 0",
        "VP_SetActiveSetupType(setB) = 0",
        "VP_GetActiveSetupType = 0, setB",
        "VP_GetChunkSize(0) = 0",
    };
    std::vector<std::string> calls = run.Lines("VP_");
    // This has to stand before the resize, which would fill a short list with empty strings and
    // hide how many calls were really made.
    ASSERT_GE(calls.size(), expected.size()) << run.output;
    // More calls follow the expected ones, at least the idle calls of the wait and the deletion,
    // and their number depends on timing. So just the first fifteen are compared.
    calls.resize(expected.size());
    EXPECT_EQ(expected, calls);
    EXPECT_EQ("VP_DeleteInstance = 0", run.Lines("VP_").back());
    // The idle timer drives VP_DoIdle: the wait goes on until it has ticked (a loaded machine may
    // take longer than the 120 ms), and the host gives up on a timer that never ticks.
    ASSERT_EQ(1u, run.Lines("pumped 120 ms: ").size()) << run.output;
    // Either the count after the colon is not 0, or a "waited" line shows that the host went on. A
    // count of 10 does not match the prefix, because the 0 must follow the colon and space.
    EXPECT_TRUE(run.Lines("pumped 120 ms: 0 VP_DoIdle calls").empty() ||
                !run.Lines("waited ").empty()) << run.output;
    EXPECT_FALSE(run.Has("gave up after")) << run.output;
}

// A wait shorter than the idle timer's interval: the idle step comes in the time the wait goes on.
TEST(HostStandIn, WaitsOnUntilTheIdleTimerTicks)
{
    // With a tick due after 300 ms, the 10 ms are over first, so exactly one "waited" line must
    // appear.
    const HostRun run = RunHost("--idle-interval 300 \"wait 10 until idle\"");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    EXPECT_EQ(1u, run.Lines("waited ").size()) << run.output;
    EXPECT_FALSE(run.Has("gave up after")) << run.output;
}

TEST(HostStandIn, TakesItsStepsFromAScriptAndTheEndpointFromTheCommandLine)
{
    char folder[MAX_PATH] = {};
    // The path comes back with a closing backslash, so the file name can be appended directly.
    GetTempPathA(MAX_PATH, folder);
    const std::string script = std::string(folder) + "host-script.txt";
    {
        // The inner block closes the file, and so writes it out, before the host process opens it.
        std::ofstream file(script);
        file << "# a script\nparam 75 2\n\nget 75   # the state stays\nidle 2\nhide\nidle\n";
    }
    const HostRun run = RunHost("--sub MNOX --hidden --run 0 --endpoint {0.0.0.00000000}.{given} --script \"" + script +
                            "\"");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(run.Has("endpoint: {0.0.0.00000000}.{given} (given)")) << run.output;
    // One line comes from "param 75 2", which reads the state back, and one from "get 75".
    EXPECT_EQ(2u, run.Lines("VP_GetParamState(75) = 0, state 2").size()) << run.output;
    // "idle 2" and the plain "idle" after "hide" give one line each; the form "VP_DoIdle = 0" does
    // not match this prefix.
    EXPECT_EQ(2u, run.Lines("VP_DoIdle x ").size()) << run.output;
    EXPECT_TRUE(run.Lines("pumped").empty()) << "--run 0 pumps nothing";

    const HostRun none = RunHost("--no-endpoint --run 0");
    EXPECT_EQ(0u, none.exitCode) << none.output;
    EXPECT_TRUE(none.Has("endpoint: none given")) << none.output;
    DeleteFileA(script.c_str());
}

TEST(HostStandIn, EndsWithAClearErrorAndItsOwnCode)
{
    struct Case
    {
        const char* arguments;
        DWORD exitCode;
        const char* message;
    };
    // This library exists and can be loaded but has no VP_ functions, which separates exit code 4
    // from the load failure with code 3. Both strings must outlive the table, because it keeps a
    // bare pointer to the text.
    const std::string framework = BesideTestProgram("VorlaGUILib64.dll");
    const std::string withoutEntryPoints = "--dll \"" + framework + "\"";
    const Case cases[] = {
        {"--dll C:\\no\\such\\OxilAudioMorvane64.dll", 3, "cannot load the plug-in library C:\\no\\such"},
        {withoutEntryPoints.c_str(), 4, "does not export the entry points: VP_CreateInstance"},
        {"--sub ABCD", 5, "unknown sub-component \"ABCD\"; the library offers ZVKA"},
        {"--sub QZK", 2, "a sub-component code has four characters"},
        {"\"jump 3\"", 2, "unknown step \"jump\""},
        {"\"down 1 2 5\"", 2, "the button is 0, 1 or 2"},
        {"\"drag 1 2 3\"", 2, "drag takes 4 to 5 numbers"},
        {"\"drag 1 2 3 4 0\"", 2, "a drag passes through 1 to 1000 positions"},
        {"\"shot\"", 2, "shot takes a file"},
        {"\"param PARAM_NO_SUCH 1\"", 2, "the library has no parameter PARAM_NO_SUCH"},
        {"\"wait 10 until 5\"", 2, "wait until takes a parameter's name or idle"},
        {"\"wait 10 until PARAM_NO_SUCH\"", 2, "the library has no parameter PARAM_NO_SUCH"},
        {"--script C:\\no\\such\\script.txt", 2, "cannot read the script"},
        {"--idle-interval 0", 2, "--idle-interval takes a number of milliseconds"},
        {"--frobnicate", 2, "unknown option or missing value: --frobnicate"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.Has("oxil-host: error: ")) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.Has(c.message)) << c.arguments << "\n" << run.output;
        // The message for missing entry points contains VP_CreateInstance in mid-line, so this
        // check relies on Lines matching from the start of a line.
        EXPECT_TRUE(run.Lines("VP_").empty()) << "nothing was called: " << c.arguments;
    }

    const HostRun help = RunHost("--help");
    EXPECT_EQ(0u, help.exitCode);
    EXPECT_TRUE(help.Has("usage: oxil-host")) << help.output;
    EXPECT_TRUE(help.Has("param <index> <state>")) << help.output;
}

} // namespace
