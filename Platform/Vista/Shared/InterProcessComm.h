// The shared-memory channel between the system effect (the server, in the Windows audio engine)
// and its clients. One block of shared memory holds a state byte and one message; "_Ready" and
// "_Read" hand each message over and acknowledge it; presence events tell each side whether the
// other is there. This library only plays the client; the server's receive loop and handler are
// part of the class all the same.
#pragma once

#include <windows.h>

#include <cstdint>

#include "Handles.h"
#include "SharedSecurity.h"

class CInterProcessComm
{
public:
    static constexpr DWORD kBodySize = 4096;
    static constexpr DWORD kMemorySize = 1 + kBodySize;  // state byte, then the body
    static constexpr DWORD kNameLength = MAX_PATH;
    // How long a sender waits for the server to take its message.
    static constexpr DWORD kAnswerTimeoutMs = 300;
    // How long a sender waits for other senders' exchanges before it gives up.
    static constexpr DWORD kSyncTimeoutMs = 2000;
    static constexpr DWORD kServerStopTimeoutMs = 5000;

    // State byte bits.
    static constexpr BYTE kClientPresent = 1;
    static constexpr BYTE kServerPresent = 2;
    static constexpr BYTE kConnected = kClientPresent | kServerPresent;

    CInterProcessComm();
    virtual ~CInterProcessComm();
    // Called by the receive loop for each message, while it lies in the body.
    virtual void OnMessage();

    CInterProcessComm(const CInterProcessComm&) = delete;
    CInterProcessComm& operator=(const CInterProcessComm&) = delete;

    // Creates or opens what is not held yet; true when the mapping, the view and both handshake
    // events are held. Calling it again completes a half-open channel.
    bool Open(const char* channelName, bool exclusive);
    // True when the server took the message within kAnswerTimeoutMs.
    bool Send(const void* message, DWORD length);
    void RefreshState();
    bool IsConnected();
    bool IsPeerPresent(bool server);
    bool IsExclusiveTaken();
    bool CanWrite();
    // A manual-reset, non-signalled event named "Global\\" + name, with the channel's security.
    UniqueHandle CreateGlobalEvent(const char* name);
    BYTE GetState() const;
    void SetState(BYTE value);
    bool GetDiscoveryName(bool server, char (&name)[kNameLength]) const;
    BYTE* GetMessageBody();
    void Close();

    // The server's receive loop; its argument is the channel. Runs on the server's own thread
    // until the stop event is set.
    static DWORD WINAPI ServerThreadProc(void* channel);

    // Used for every object the channel creates, and lent to the client's change events.
    SECURITY_ATTRIBUTES* SecurityAttributes() { return m_security.Attributes(); }

    UniqueHandle m_readyEvent;      // "_Ready": set by the sender when a message lies in the body
    UniqueHandle m_readEvent;       // "_Read": set by the receiver when it has taken the message
    UniqueHandle m_serverThread;    // server side only
    UniqueHandle m_stopEvent;       // server side only
    UniqueHandle m_mapping;         // "_Mem"
    UniqueHandle m_presenceEvent;   // "_Discovery" + "_Client" or "_Server", held while present
    UniqueHandle m_syncMutex;       // "_Sync"
    UniqueHandle m_exclusiveEvent;  // "_Exclusive", held only by an exclusive client
    uint32_t m_serverFlag;          // 0 client, 1 server
    char m_discoveryName[kNameLength];
    char m_exclusiveName[kNameLength];
    CSharedObjectSecurity m_security;
    UniqueMapView m_view;

protected:
    // Open as either side: Open is the client's form. A server also starts ServerThreadProc
    // with a stop event of its own.
    bool OpenSide(const char* channelName, bool exclusive, uint32_t serverFlag);

private:
    void NoticeUnanswered();
    void TakeBackMessage();
    void TakeBackUntakenMessage();
    bool Probe(const char* name);
    bool ExclusiveEventExists() const;
};
