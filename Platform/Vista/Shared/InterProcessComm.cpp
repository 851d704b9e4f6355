#include "InterProcessComm.h"

#include <cstdio>
#include <cstring>

namespace {

// Each side asks only for the rights to use the objects, which is all that the audio engine's
// account and interactive users are granted on objects that the other side created.
constexpr DWORD kEventUseAccess = SYNCHRONIZE | EVENT_MODIFY_STATE;
constexpr DWORD kMutexUseAccess = SYNCHRONIZE | MUTEX_MODIFY_STATE;
constexpr DWORD kMemoryUseAccess = FILE_MAP_READ | FILE_MAP_WRITE;

// False when the composed name does not fit: a cut name would reach another object.
bool ComposeName(char (&name)[CInterProcessComm::kNameLength], const char* first, const char* second,
                 const char* third = "")
{
    const int written = std::snprintf(name, sizeof(name), "%s%s%s", first, second, third);
    return written >= 0 && static_cast<size_t>(written) < sizeof(name);
}

HANDLE CreateOrOpenEvent(SECURITY_ATTRIBUTES* attributes, const char* name, bool signalled)
{
    return CreateEventExA(attributes, name, CREATE_EVENT_MANUAL_RESET | (signalled ? CREATE_EVENT_INITIAL_SET : 0),
                          kEventUseAccess);
}

HANDLE CreateOrOpenMapping(SECURITY_ATTRIBUTES* attributes, const char* name)
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, attributes, PAGE_READWRITE, 0,
                                        CInterProcessComm::kMemorySize, name);
    // Creating asks for more than the use rights; the other side's memory can still be opened.
    if (mapping == nullptr && GetLastError() == ERROR_ACCESS_DENIED)
        mapping = OpenFileMappingA(kMemoryUseAccess, FALSE, name);
    return mapping;
}

}  // namespace

CInterProcessComm::CInterProcessComm() : m_serverFlag(0), m_security(kChannelUseRights)
{
    m_discoveryName[0] = '\0';
    m_exclusiveName[0] = '\0';
}

CInterProcessComm::~CInterProcessComm()
{
    Close();
}

void CInterProcessComm::OnMessage() {}

bool CInterProcessComm::Open(const char* channelName, bool exclusive)
{
    return OpenSide(channelName, exclusive, 0);
}

bool CInterProcessComm::OpenSide(const char* channelName, bool exclusive, uint32_t serverFlag)
{
    if (channelName == nullptr)
        return false;
    char syncName[kNameLength], memName[kNameLength], readyName[kNameLength], readName[kNameLength];
    char discoveryName[kNameLength], exclusiveName[kNameLength];
    if (!ComposeName(syncName, "Global\\", channelName, "_Sync") ||
        !ComposeName(memName, "Global\\", channelName, "_Mem") ||
        !ComposeName(readyName, "Global\\", channelName, "_Ready") ||
        !ComposeName(readName, "Global\\", channelName, "_Read") ||
        !ComposeName(discoveryName, "Global\\", channelName, "_Discovery") ||
        !ComposeName(exclusiveName, "Global\\", channelName, "_Exclusive"))
        return false;
    char presenceName[kNameLength];
    if (!ComposeName(presenceName, discoveryName, serverFlag ? "_Server" : "_Client"))
        return false;
    std::memcpy(m_discoveryName, discoveryName, sizeof(m_discoveryName));
    std::memcpy(m_exclusiveName, exclusiveName, sizeof(m_exclusiveName));

    SECURITY_ATTRIBUTES* attributes = SecurityAttributes();
    if (!m_syncMutex)
        m_syncMutex.reset(CreateMutexExA(attributes, syncName, 0, kMutexUseAccess));
    m_serverFlag = serverFlag;
    if (!m_mapping)
        m_mapping.reset(CreateOrOpenMapping(attributes, memName));
    if (m_mapping && !m_view)
        m_view.reset(MapViewOfFile(m_mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, kMemorySize));
    if (!m_mapping || !m_view)
        return false;

    if (!m_readEvent)
        m_readEvent.reset(CreateOrOpenEvent(attributes, readName, false));
    if (!m_readyEvent)
        m_readyEvent.reset(CreateOrOpenEvent(attributes, readyName, false));
    if (!m_presenceEvent)
        m_presenceEvent.reset(CreateOrOpenEvent(attributes, presenceName, false));
    if (exclusive && !m_exclusiveEvent)
        m_exclusiveEvent.reset(CreateOrOpenEvent(attributes, exclusiveName, true));

    if (!m_readEvent || !m_readyEvent)
        return false;
    RefreshState();
    return true;
}

bool CInterProcessComm::Send(const void* message, DWORD length)
{
    if (!m_view || GetState() != kConnected)
        RefreshState();
    if (GetState() != kConnected || !m_readyEvent || !m_readEvent) {
        TakeBackUntakenMessage();
        return false;
    }
    if (length > kBodySize)
        return false;

    const DWORD taken = WaitForSingleObject(m_syncMutex.get(), kSyncTimeoutMs);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED)
        return false;

    // Both handshake events in one look. "_Ready" still set: a sender that gave up before the
    // server answered left its message there, and the server has not taken it yet or still reads
    // it from the body; its late answer is awaited as another sender's exchange, and without it the
    // body still belongs to the server and is left alone. "_Read" alone: a late answer to an
    // earlier message, which must not pass for this one's.
    // One late answer can still pass for this one's: the server resets "_Ready" before it sets
    // "_Read", and a look that falls between the two sees both clear. The message is then taken
    // all the same, only later than this send reports; the wire format has no way to tell the two
    // answers apart.
    const HANDLE handshake[2] = {m_readyEvent.get(), m_readEvent.get()};
    switch (WaitForMultipleObjects(2, handshake, FALSE, 0)) {
    case WAIT_OBJECT_0:
        if (WaitForSingleObject(m_readEvent.get(), kAnswerTimeoutMs) != WAIT_OBJECT_0) {
            NoticeUnanswered();
            ReleaseMutex(m_syncMutex.get());
            return false;
        }
        ResetEvent(m_readEvent.get());
        break;
    case WAIT_OBJECT_0 + 1:
        ResetEvent(m_readEvent.get());
        break;
    case WAIT_TIMEOUT:
        break;
    default:
        ReleaseMutex(m_syncMutex.get());
        return false;
    }
    if (message != nullptr && length != 0)
        std::memcpy(GetMessageBody(), message, length);
    bool result = false;
    const DWORD answer = SignalObjectAndWait(m_readyEvent.get(), m_readEvent.get(), kAnswerTimeoutMs, FALSE);
    if (answer == WAIT_OBJECT_0)
        result = true;
    else if (answer == WAIT_TIMEOUT)
        NoticeUnanswered();
    ResetEvent(m_readEvent.get());
    ReleaseMutex(m_syncMutex.get());
    return result;
}

// With "_Sync" held, after "_Read" did not come in time.
void CInterProcessComm::NoticeUnanswered()
{
    // A server that has gone away is noticed here.
    RefreshState();
    if ((GetState() & kServerPresent) == 0)
        TakeBackMessage();
}

// A message that lies in the body with "_Ready" set while no server is there was never taken (a
// server that dies while it reads one never answers it either). Left there, the next server would
// take it as soon as it starts, after it has read its settings, which by then may be newer than
// the message: so it is taken back. Only a server that starts in the moment between the look at
// its presence and this reset can have taken it all the same.
void CInterProcessComm::TakeBackMessage()
{
    ResetEvent(m_readyEvent.get());
}

// Without "_Sync": only when no other sender holds it, and only when the server is absent. A
// sender that holds it takes the message back itself when its wait finds the server gone.
void CInterProcessComm::TakeBackUntakenMessage()
{
    if (!m_readyEvent || !m_syncMutex || (GetState() & kServerPresent) != 0 ||
        WaitForSingleObject(m_readyEvent.get(), 0) != WAIT_OBJECT_0)
        return;
    const DWORD taken = WaitForSingleObject(m_syncMutex.get(), 0);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED)
        return;
    TakeBackMessage();
    ReleaseMutex(m_syncMutex.get());
}

// Creating the event and closing it at once tells whether it existed, and leaves nothing behind.
bool CInterProcessComm::Probe(const char* name)
{
    UniqueHandle probe(CreateEventExA(SecurityAttributes(), name, CREATE_EVENT_MANUAL_RESET, SYNCHRONIZE));
    const DWORD error = GetLastError();
    // An event whose descriptor lets us not even wait on it exists all the same.
    return probe ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
}

bool CInterProcessComm::IsPeerPresent(bool server)
{
    if (m_discoveryName[0] == '\0')
        return false;
    char name[kNameLength];
    GetDiscoveryName(server, name);
    return Probe(name);
}

void CInterProcessComm::RefreshState()
{
    BYTE state = 0;
    if (IsPeerPresent(false))
        state |= kClientPresent;
    if (IsPeerPresent(true))
        state |= kServerPresent;
    SetState(state);
}

bool CInterProcessComm::IsConnected()
{
    if (GetState() != kConnected)
        RefreshState();
    return GetState() == kConnected;
}

bool CInterProcessComm::ExclusiveEventExists() const
{
    if (m_exclusiveName[0] == '\0')
        return false;
    UniqueHandle event(OpenEventA(SYNCHRONIZE, FALSE, m_exclusiveName));
    return event || GetLastError() == ERROR_ACCESS_DENIED;
}

bool CInterProcessComm::IsExclusiveTaken()
{
    return m_exclusiveEvent || ExclusiveEventExists();
}

bool CInterProcessComm::CanWrite()
{
    return m_exclusiveEvent || !ExclusiveEventExists();
}

UniqueHandle CInterProcessComm::CreateGlobalEvent(const char* name)
{
    char fullName[kNameLength];
    if (name == nullptr || !ComposeName(fullName, "Global\\", name))
        return UniqueHandle();
    return UniqueHandle(CreateOrOpenEvent(SecurityAttributes(), fullName, false));
}

BYTE CInterProcessComm::GetState() const
{
    // The other side writes this byte at any time.
    return m_view ? *static_cast<volatile const BYTE*>(m_view.get()) : 0;
}

void CInterProcessComm::SetState(BYTE value)
{
    if (m_view && GetState() != value)
        *static_cast<volatile BYTE*>(m_view.get()) = value;
}

bool CInterProcessComm::GetDiscoveryName(bool server, char (&name)[kNameLength]) const
{
    std::snprintf(name, sizeof(name), "%s%s", m_discoveryName, server ? "_Server" : "_Client");
    return true;
}

BYTE* CInterProcessComm::GetMessageBody()
{
    return m_view ? static_cast<BYTE*>(m_view.get()) + 1 : nullptr;
}

void CInterProcessComm::Close()
{
    if (m_serverThread) {
        SetEvent(m_stopEvent.get());
        WaitForSingleObject(m_serverThread.get(), kServerStopTimeoutMs);
        m_serverThread.reset();
    }
    m_stopEvent.reset();
    m_presenceEvent.reset();
    // Byte 0 then shows who remains.
    RefreshState();
    m_view.reset();
    m_mapping.reset();
    m_readyEvent.reset();
    m_readEvent.reset();
    m_syncMutex.reset();
    m_exclusiveEvent.reset();
}

DWORD WINAPI CInterProcessComm::ServerThreadProc(void* channel)
{
    auto* self = static_cast<CInterProcessComm*>(channel);
    const HANDLE waits[2] = {self->m_stopEvent.get(), self->m_readyEvent.get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        self->OnMessage();
        ResetEvent(self->m_readyEvent.get());
        SetEvent(self->m_readEvent.get());
    }
    return 0;
}
