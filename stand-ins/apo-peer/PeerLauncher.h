// Starts apo-peer.exe from the folder of the running program as a real second process, waits
// until it serves its channel, and ends it on request. For tests and benchmarks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Handles.h"

class CPeerProcess
{
public:
    CPeerProcess();
    ~CPeerProcess();
    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    // arguments: further options of apo-peer (--silent, --delay MS, ...). With keepLog the
    // message lines go to a file of this object, read by LogLines.
    bool Start(const std::string& channel, const std::string& arguments = "", bool keepLog = true);
    // Asks the peer to end and waits for it: its exit code, or -1 when it did not end in time.
    int Stop();
    // Ends the peer at once, as a crash would, in the middle of whatever it does; true when it is
    // gone. Only this process is ended: the one this object started.
    bool Kill();
    bool IsRunning() const;
    std::vector<std::string> LogLines() const;
    // The log file of a peer started with keepLog; empty otherwise.
    const std::string& LogPath() const { return m_logPath; }

private:
    UniqueHandle m_process;
    UniqueHandle m_stopEvent;
    std::string m_logPath;
};
