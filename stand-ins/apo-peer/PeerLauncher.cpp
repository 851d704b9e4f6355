/*
 * Runs the peer program as a child process and controls it through a named stop event. Start
 * builds the command line, creates the process and returns once the peer's presence event exists,
 * or cleans up and fails if the peer ends early or takes too long. Stop asks for an orderly end
 * and falls back to termination, while Kill terminates at once. The log file outlives both, so its
 * lines can still be read until the object is destroyed.
 */
#include "PeerLauncher.h"

#include <atomic>
#include <fstream>

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kStopTimeoutMs = 10000;

// Expects the peer beside the running executable: C:\\bin\\tests.exe leads to
// C:\\bin\\apo-peer.exe. If the path does not fit the buffer, the folder is empty and the bare
// file name remains.
std::string PeerPath()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    folder.resize(folder.find_last_of("\\/") + 1);
    return folder + "apo-peer.exe";
}

// The process number separates concurrent processes and the atomic counter separates calls within
// one, as in 1234.1 and 1234.2.
std::string UniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    return std::to_string(GetCurrentProcessId()) + "." + std::to_string(++counter);
}

}  // namespace

CPeerProcess::CPeerProcess() = default;

CPeerProcess::~CPeerProcess()
{
    // The peer must have ended first, since it holds the log file open.
    Stop();
    if (!m_logPath.empty())
        DeleteFileA(m_logPath.c_str());
}

bool CPeerProcess::Start(const std::string& channel, const std::string& arguments, bool keepLog)
{
    if (m_process)
        return false;
    const std::string suffix = UniqueSuffix();
    const std::string stopName = "ApoPeerStop." + suffix;
    // Created before the child starts, which then opens the same event by its name. Manual reset
    // keeps a stop request standing even if the child is not waiting yet.
    m_stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, stopName.c_str()));
    if (!m_stopEvent)
        return false;

    std::string commandLine = "\"" + PeerPath() + "\" --channel \"" + channel + "\" --stop-event " + stopName;
    if (keepLog) {
        char temp[MAX_PATH];
        const DWORD length = GetTempPathA(MAX_PATH, temp);
        if (length == 0 || length >= MAX_PATH)
            return false;
        m_logPath = std::string(temp) + "apo-peer." + suffix + ".log";
        commandLine += " --log \"" + m_logPath + "\"";
    } else {
        commandLine += " --quiet";
    }
    if (!arguments.empty())
        commandLine += " " + arguments;

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessA takes a non-const buffer, hence the copy with its own terminator.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    m_process.reset(process.hProcess);

    // Up once its presence event as the channel's server exists.
    const std::string presence = "Global\\" + channel + "_Discovery_Server";
    const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
    while (GetTickCount64() < deadline) {
        UniqueHandle event(OpenEventA(SYNCHRONIZE, FALSE, presence.c_str()));
        if (event)
            return true;
        // Doubles as the polling pause of 5 ms and as the check for a peer that ended before it
        // was ready.
        if (WaitForSingleObject(m_process.get(), 5) == WAIT_OBJECT_0)
            break;
    }
    Stop();
    return false;
}

// Returns the peer's exit code, or -1 if there was no process or it had to be terminated.
int CPeerProcess::Stop()
{
    if (!m_process)
        return -1;
    SetEvent(m_stopEvent.get());
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(m_process.get(), kStopTimeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(m_process.get(), &exitCode);
    } else {
        TerminateProcess(m_process.get(), exitCode);
        // Termination only begins with the call above, so the end has to be awaited.
        WaitForSingleObject(m_process.get(), kStopTimeoutMs);
    }
    m_process.reset();
    m_stopEvent.reset();
    return static_cast<int>(exitCode);
}

// Gives the peer no chance to leave the channel in order, as in a crash. True means that it was
// gone within the time limit.
bool CPeerProcess::Kill()
{
    if (!m_process)
        return false;
    TerminateProcess(m_process.get(), 1);
    const bool gone = WaitForSingleObject(m_process.get(), kStopTimeoutMs) == WAIT_OBJECT_0;
    m_process.reset();
    m_stopEvent.reset();
    return gone;
}

bool CPeerProcess::IsRunning() const
{
    return m_process && WaitForSingleObject(m_process.get(), 0) == WAIT_TIMEOUT;
}

// Without a readable log file the result is simply empty.
std::vector<std::string> CPeerProcess::LogLines() const
{
    std::vector<std::string> lines;
    std::ifstream log(m_logPath);
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
