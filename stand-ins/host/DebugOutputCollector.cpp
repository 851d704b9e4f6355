/*
 * Listens on the system's debugger output buffer and keeps the lines this process writes. Start
 * creates the shared objects and the thread that runs Listen; Listen fills m_lines, and Take
 * empties it after sending a mark line through the same buffer and waiting for it to come back.
 * m_lock guards m_lines and m_mark, which both threads use.
 */
#include "DebugOutputCollector.h"

#include <cstring>

namespace {

constexpr DWORD kBufferSize = 4096;
// A writer waits for the buffer up to 10 s; the end mark is given as long.
constexpr DWORD kMarkWaitMs = 10000;

} // namespace

DebugOutputCollector::~DebugOutputCollector()
{
    Stop();
}

bool DebugOutputCollector::Start(std::string& error)
{
    m_mapping.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize, "DBWIN_BUFFER"));
    // An existing mapping still yields a valid handle, so only the last error, read before any
    // other call, tells that someone else made it.
    if (m_mapping && GetLastError() == ERROR_ALREADY_EXISTS) {
        m_mapping.reset();
        error = "another debugger output listener holds DBWIN_BUFFER";
        return false;
    }
    if (m_mapping)
        m_view.reset(MapViewOfFile(m_mapping.get(), FILE_MAP_READ, 0, 0, kBufferSize));
    m_bufferReady.reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    m_dataReady.reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    m_stop.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    m_markSeen.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!m_view || !m_bufferReady || !m_dataReady || !m_stop || !m_markSeen) {
        error = "cannot make the debugger output buffer and its events (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    m_thread.reset(CreateThread(nullptr, 0, &DebugOutputCollector::ListenProc, this, 0, nullptr));
    if (!m_thread) {
        error = "cannot start the debugger output listener";
        return false;
    }
    return true;
}

std::vector<std::string> DebugOutputCollector::Take()
{
    std::vector<std::string> lines;
    if (!m_thread)
        return lines;
    static unsigned takes = 0;
    const std::string mark = "oxil-host: end of take " + std::to_string(++takes);
    {
        // The lock is held only to set the mark: Listen needs it to compare lines, so waiting with
        // it held would stall until the timeout.
        std::lock_guard<std::mutex> hold(m_lock);
        m_mark = mark;
    }
    // Written after every line before it, so once the listener has it they are all in.
    OutputDebugStringA(mark.c_str());
    WaitForSingleObject(m_markSeen.get(), kMarkWaitMs);
    std::lock_guard<std::mutex> hold(m_lock);
    // After a timeout the lines gathered so far are returned all the same.
    m_mark.clear();
    lines.swap(m_lines);
    return lines;
}

void DebugOutputCollector::Stop()
{
    if (m_thread) {
        SetEvent(m_stop.get());
        WaitForSingleObject(m_thread.get(), INFINITE);
        m_thread.reset();
    }
}

// Runs on a thread of its own until Stop.
DWORD WINAPI DebugOutputCollector::ListenProc(void* self)
{
    static_cast<DebugOutputCollector*>(self)->Listen();
    return 0;
}

void DebugOutputCollector::Listen()
{
    const HANDLE waits[] = {m_dataReady.get(), m_stop.get()};
    const DWORD ownProcess = GetCurrentProcessId();
    for (;;) {
        // Signalled on every round, also after another process's line was skipped; otherwise the
        // next writer would find no free buffer.
        SetEvent(m_bufferReady.get());
        // With both events set the lower index wins, so a line already delivered is handled before
        // the stop.
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
            break;
        const char* buffer = static_cast<const char*>(m_view.get());
        DWORD processId = 0;
        std::memcpy(&processId, buffer, sizeof(processId));
        if (processId != ownProcess)
            continue;
        const char* start = buffer + sizeof(processId);
        // The length is bounded to the 4092 bytes after the process id, in case no terminator is
        // found.
        std::string text(start, strnlen(start, kBufferSize - sizeof(processId)));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_mark.empty() && text == m_mark)
            SetEvent(m_markSeen.get());
        else
            m_lines.push_back(text);
    }
}
