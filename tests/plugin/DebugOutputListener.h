// A debugger output listener for tests. While it captures, it owns the shared buffer
// "DBWIN_BUFFER" and its events "DBWIN_BUFFER_READY" and "DBWIN_DATA_READY", through which
// OutputDebugStringA hands each line to whoever listens (process id in the first 4 bytes, then the
// text). Outside a capture nobody listens, so other output (such as the test framework's own
// failure reports) does not wait for a reader.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the action on a thread of its own and returns the lines that this process wrote meanwhile,
// in order. A listener that cannot be set up or an action that does not end is a test failure.
std::vector<std::string> CaptureDebugOutput(const std::function<void()>& action);
