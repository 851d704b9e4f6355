// The steps a host run can be given after the calling order's set-up: parameter changes, mouse and
// key events (through the entry points, or as the window gets them from the mouse), idle time,
// setups and screenshots.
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
        kWait,   // pump messages, idling on the timer, for milliseconds (and on until `name` happened)
        kSetup,  // VP_SetActiveSetupType of setup A (0) or B (1)
        kChunk,  // VP_GetChunkSize, VP_GetChunk and VP_SetChunk of chunk 0
        kShow,
        kHide,
        kClick,  // the left button pressed and released at (x, y), as the window gets it from the mouse
        kDrag,   // the left button pressed at (x0, y0), moved in steps to (x1, y1) and released there
        kShot,   // the plug-in window as the screen shows it (else its back buffer), into a PNG file
    };

    Kind kind;
    long values[5];
    std::string text;  // the step as written, without its comment
    std::string note;  // the comment of its script line, without the '#'
    std::string name;  // a parameter named instead of numbered (param, get, wait until); "idle" (wait
                       // until); the file of a shot
};

// Reads one step ("param 24 100", "param PARAM_BALANCE 30", "drag 10 20 10 60"); false with the
// reason when it does not read. A parameter's name is left in `name`, for the caller to look up.
bool ParseHostStep(const std::string& text, HostStep& step, std::string& error);

// The steps of a script: one a line, blank lines ignored, the text after '#' kept as the step's note.
bool ParseHostScript(const std::string& script, std::vector<HostStep>& steps, std::string& error);

// The step lines of the usage text.
const char* HostStepsUsage();
