// The host stand-in (oxil-host.exe beside the test program) run as a second process against the
// plug-in library: what it printed and how it ended.
#pragma once

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "ProgramFolder.h"

// Runs the host with the given arguments and keeps its merged output and exit code for a test to
// examine. RunHost fills the structure; Has then searches the whole text, while Lines matches only
// at line starts.
struct HostRun
{
    // Keeps this value when the pipe or the process could not be created.
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;  // standard output and error together

    bool Has(const std::string& text) const { return output.find(text) != std::string::npos; }
    // The lines that start with the prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        std::istringstream text(output);
        for (std::string line; std::getline(text, line);) {
            // getline removes only the line feed, so "ok\r\n" would otherwise leave "ok\r".
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        }
        return lines;
    }
};

inline HostRun RunHost(const std::string& arguments)
{
    HostRun run;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    // The child inherits handles but needs only the write end, so the read end is kept out of it.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string command = "\"" + BesideTestProgram("oxil-host.exe") + "\" " + arguments;
    const bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &process) != FALSE;
    // This process must drop its own write end: ReadFile sees the end of the pipe only once every
    // write handle is closed.
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        // The output is drained before the wait, because a child that fills the pipe would block
        // in its write and never exit.
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0)
            run.output.append(buffer, read);
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return run;
}
