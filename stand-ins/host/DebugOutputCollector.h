// A debugger output listener that runs beside the program: while it runs it owns the shared buffer
// "DBWIN_BUFFER" and its events "DBWIN_BUFFER_READY" and "DBWIN_DATA_READY", through which
// OutputDebugStringA hands each line to whoever listens (process id in the first 4 bytes, then the
// text), and it keeps the lines of this process until they are taken.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "Handles.h"

class DebugOutputCollector
{
public:
    DebugOutputCollector() = default;
    ~DebugOutputCollector();
    DebugOutputCollector(const DebugOutputCollector&) = delete;
    DebugOutputCollector& operator=(const DebugOutputCollector&) = delete;

    // False with the reason when another listener holds the buffer or it cannot be made.
    bool Start(std::string& error);
    // The lines this process wrote since the last call, in order: every line written before the
    // call is in them (a line of its own marks the end).
    std::vector<std::string> Take();
    void Stop();

private:
    static DWORD WINAPI ListenProc(void* self);
    void Listen();

    UniqueHandle m_mapping;
    UniqueMapView m_view;
    UniqueHandle m_bufferReady;
    UniqueHandle m_dataReady;
    UniqueHandle m_stop;
    UniqueHandle m_markSeen;
    UniqueHandle m_thread;
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    std::string m_mark;  // the end-of-take line that is awaited
};
