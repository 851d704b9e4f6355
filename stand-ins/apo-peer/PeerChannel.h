// The system effect's side of the shared-memory channel: it becomes the server of a channel and
// writes one line per message it takes.
#pragma once

#include <cstdio>
#include <string>

#include "ChannelMessages.h"
#include "InterProcessComm.h"

// One line per message: "type=1 id=20 value=0.5", "type=3 count=2 20=0.5 21=0.25",
// "type=5 id=3 size=100", or "type=9 undecodable".
std::string DescribeChannelMessage(const ChannelMessage& message, bool decoded);

// What the endpoint key below HKEY_LOCAL_MACHINE holds, as the effect reads it. At start every
// "Param%u": "registry start: 20=0.5 21=0.25"; after a message the values it names:
// "registry: 20=0.5 22=missing" or "registry: chunk3 size=100".
std::string DescribeRegistryAtStart(const std::string& keyPath);
std::string DescribeRegistryFor(const std::string& keyPath, const ChannelMessage& message);

class CPeerChannel : public CInterProcessComm
{
public:
    // log: where the message lines go, or null for none. delayMs: how late each answer comes.
    // endpointKey: the key read at start and after each message, or empty for none.
    CPeerChannel(std::FILE* log, DWORD delayMs, const std::string& endpointKey = std::string());
    // The receive loop calls OnMessage: it ends here, while the object is still whole.
    ~CPeerChannel() override;

    // Holds the channel as its server; with answer set, also runs the receive loop. A server that
    // does not answer is what a hung effect looks like to its clients.
    bool Start(const char* channelName, bool answer);
    // With times set, each message line begins with "t=MS ", the tick count at its arrival.
    void SetTimes(bool times) { m_times = times; }

    // Runs on the receive loop's thread.
    void OnMessage() override;

private:
    void WriteLine(const std::string& line);

    std::FILE* m_log;
    DWORD m_delayMs;
    std::string m_endpointKey;
    bool m_times = false;
};
