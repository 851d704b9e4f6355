// The steps a host run can be given after the calling order's set-up: parameter changes, mouse and
// key events, idle time and setups.
#pragma once

#include <string>
#include <vector>

struct HostStep
{
    enum Kind
    {
        kParam,  // VP_UpdatePar(index, state), then VP_GetParamState
        kGet,    // VP_GetParamState(index)
        kDown,   // VP_DoMouseDown at (x, y) with a button
        kUp,
        kMove,
        kWheel,  // at (x, y), notches
        kKey,    // VP_DoKeyDown, then VP_DoKeyUp, of a virtual key
        kIdle,   // VP_DoIdle count times
        kWait,   // pump messages, idling on the timer, for milliseconds
        kSetup,  // VP_SetActiveSetupType of setup A (0) or B (1)
        kChunk,  // VP_GetChunkSize, VP_GetChunk and VP_SetChunk of chunk 0
        kShow,
        kHide,
    };

    Kind kind;
    long values[3];
    std::string text;  // the step as written
};

// Reads one step ("param 24 100", "down 10 20 2"); false with the reason when it does not read.
bool ParseHostStep(const std::string& text, HostStep& step, std::string& error);

// The steps of a script: one a line, blank lines and text after '#' ignored.
bool ParseHostScript(const std::string& script, std::vector<HostStep>& steps, std::string& error);

// The step lines of the usage text.
const char* HostStepsUsage();
