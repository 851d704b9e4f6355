// The live settings: the "Param%u", "Chunk%u" and "Property%u" values of the endpoint key that the
// running effect uses, and the pushes of parameters and chunks to it over the channel.
#include "MyAPO.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ChannelMessages.h"
#include "DebugTrace.h"

namespace {

constexpr char kTraceSource[] = "MyAPOLive";
constexpr int kFailureTraceLevel = 1;
constexpr int kResyncTraceLevel = 2;
constexpr int kResyncResultTraceLevel = 4;
// After a live write that the effect did not take, the live settings go to it again no sooner than
// this: a slow effect's late answer has come by then. Each try that fails doubles the wait.
constexpr DWORD kFirstResyncWaitMs = 1000;
constexpr DWORD kLongestResyncWaitMs = 8000;

struct PropertyName
{
    explicit PropertyName(uint32_t id) { std::snprintf(text, sizeof(text), "Property%u", id); }
    char text[32];
};

bool SendMessageBytes(CInterProcessComm& channel, const std::vector<uint8_t>& message)
{
    return !message.empty() && channel.Send(message.data(), static_cast<DWORD>(message.size()));
}

// As type-3 messages of at most 255 entries, in order; an empty list goes out as one message
// without entries. A message that the effect does not take ends the sending.
bool SendParameterList(CInterProcessComm& channel, const std::vector<ChannelParameter>& entries)
{
    bool taken = true;
    size_t first = 0;
    do {
        const size_t length = std::min<size_t>(CMyAPO::kMaxListEntriesPerMessage, entries.size() - first);
        taken = SendMessageBytes(channel, EncodeParameterListMessage(entries.data() + first, length));
        first += length;
    } while (taken && first < entries.size());
    return taken;
}

void TraceFailedWrite(const char* what, uint32_t id)
{
    DebugTrace(kTraceSource, __LINE__, kFailureTraceLevel, nullptr,
               "%s%u could not be written to the endpoint key", what, id);
}

}  // namespace

bool CMyAPO::MayWriteLive()
{
    // A client that never opened its channel knows no exclusive name and is not blocked.
    return m_channel.CanWrite();
}

bool CMyAPO::SetParameter(uint32_t id, double value)
{
    return SendParameter(id, value);
}

bool CMyAPO::SendParameter(uint32_t id, double value)
{
    // In bypass mode the effect keeps identifier 1 at 1.0; the caller's value waits for the end.
    if (m_bypass != 0 && id == kBypassParameter) {
        m_savedBypass = value;
        return true;
    }
    if (!MayWriteLive())
        return false;
    const bool stored = m_live.SetParam(id, value);
    if (!stored)
        TraceFailedWrite("Param", id);
    const bool sent = OpenChannel() && SendMessageBytes(m_channel, EncodeParameterMessage(id, value));
    if (!sent)
        NoteUndelivered();
    SignalEvent(m_parameterEvent);
    // Taken by the effect but not stored, the value would be lost when the effect starts again.
    return stored && sent;
}

bool CMyAPO::GetParameter(uint32_t id, double* value)
{
    if (value == nullptr)
        return false;
    if (m_bypass != 0 && id == kBypassParameter) {
        *value = m_savedBypass;
        return true;
    }
    double stored = 0.0;
    if (!m_live.GetParam(id, stored))
        return false;
    *value = stored;
    return true;
}

bool CMyAPO::GetLiveParameter(const CRegistryParamSnapshot& live, uint32_t id, double& value) const
{
    if (m_bypass != 0 && id == kBypassParameter) {
        value = m_savedBypass;
        return true;
    }
    return live.GetParam(id, value);
}

bool CMyAPO::GetParametersArray(const uint32_t* ids, double* values, uint32_t count)
{
    if (count != 0 && (ids == nullptr || values == nullptr))
        return false;
    bool all = true;
    for (uint32_t i = 0; i < count; ++i)
        all = GetParameter(ids[i], &values[i]) && all;
    return all;
}

bool CMyAPO::SetParametersArray(const uint32_t* ids, const double* values, uint32_t count)
{
    return SendParameters(ids, values, count, true);
}

bool CMyAPO::SendParameters(const uint32_t* ids, const double* values, uint32_t count, bool notify)
{
    if (count != 0 && (ids == nullptr || values == nullptr))
        return false;
    if (!MayWriteLive())
        return false;
    std::vector<ChannelParameter> entries;
    entries.reserve(count);
    bool stored = true;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_bypass != 0 && ids[i] == kBypassParameter) {
            m_savedBypass = values[i];
            entries.push_back({kBypassParameter, 1.0});
        } else {
            if (!m_live.SetParam(ids[i], values[i])) {
                TraceFailedWrite("Param", ids[i]);
                stored = false;
            }
            entries.push_back({ids[i], values[i]});
        }
    }
    if (!OpenChannel()) {
        NoteUndelivered();
        return false;
    }
    const bool taken = SendParameterList(m_channel, entries);
    if (!taken)
        NoteUndelivered();

    if (notify) {
        SignalEvent(m_parameterEvent);
        SignalEvent(m_presetEvent);
    }
    return stored && taken;
}

bool CMyAPO::SetChunk(uint32_t id, const void* bytes, uint32_t size)
{
    if (size != 0 && bytes == nullptr)
        return false;
    if (!MayWriteLive())
        return false;
    const bool stored = m_live.SetChunk(id, bytes, size);
    if (!stored)
        TraceFailedWrite("Chunk", id);
    const bool open = OpenChannel();
    // A chunk larger than a message is never sent: the effect reads it from its key.
    if (open && size > kMaxSentChunk)
        return false;
    const bool sent = open && SendMessageBytes(m_channel, EncodeChunkMessage(id, bytes, size));
    if (!sent) {
        m_unsentChunks.insert(id);
        NoteUndelivered();
    }
    return stored && sent;
}

bool CMyAPO::GetChunk(uint32_t id, void* bytes, uint32_t* size)
{
    return bytes != nullptr && m_live.GetChunk(id, bytes, size);
}

bool CMyAPO::WriteProperty(COxilAudioRegistryPreset& key, uint32_t id, const void* bytes, uint32_t size)
{
    if (size != 0 && bytes == nullptr)
        return false;
    return key.SetBinary(PropertyName(id).text, bytes, size);
}

bool CMyAPO::ReadProperty(const COxilAudioRegistryPreset& key, uint32_t id, void* bytes, uint32_t capacity,
                          uint32_t* size)
{
    const PropertyName name(id);
    uint32_t stored = 0;
    if (!key.GetBinary(name.text, nullptr, &stored))
        return false;
    if (bytes != nullptr) {
        uint32_t read = capacity;
        if (stored > capacity || !key.GetBinary(name.text, bytes, &read))
            return false;
        stored = read;
    }
    if (size != nullptr)
        *size = stored;
    return true;
}

bool CMyAPO::SetProperty(uint32_t id, const void* bytes, uint32_t size)
{
    return WriteProperty(m_live, id, bytes, size);
}

bool CMyAPO::GetProperty(uint32_t id, void* bytes, uint32_t capacity, uint32_t* size)
{
    return ReadProperty(m_live, id, bytes, capacity, size);
}

bool CMyAPO::SetBypassMode(bool on)
{
    if (on && m_bypass == 0) {
        double current = 0.0;
        if (GetParameter(kBypassParameter, &current))
            m_savedBypass = current;
        SetParameter(kBypassParameter, 1.0);
        m_bypass = 1;
    } else if (!on && m_bypass != 0) {
        m_bypass = 0;
        SetParameter(kBypassParameter, m_savedBypass);
    }
    return true;
}

bool CMyAPO::IsConnectionActive()
{
    // Does not open the channel: one that was never opened is not active.
    return m_channel.IsConnected();
}

bool CMyAPO::CreatePluginWindow(HWND, const RECT*, uint32_t, uintptr_t, uintptr_t)
{
    return false;
}

void CMyAPO::NoteUndelivered()
{
    if (!m_outOfStep)
        m_resyncWaitMs = kFirstResyncWaitMs;
    m_outOfStep = true;
    // Writes that keep failing put the next try off until they stop.
    m_resyncDue = GetTickCount() + m_resyncWaitMs;
}

bool CMyAPO::ResyncLiveSettings()
{
    if (!m_outOfStep)
        return true;
    if (static_cast<LONG>(GetTickCount() - m_resyncDue) < 0)
        return false;
    // No effect to send to, or another client uses the channel exclusively: later.
    if (!MayWriteLive() || !m_channel.IsConnected()) {
        m_resyncDue = GetTickCount() + m_resyncWaitMs;
        return false;
    }
    DebugTrace(kTraceSource, __LINE__, kResyncTraceLevel, nullptr,
               "The effect missed live values; sending it the live settings again");

    bool taken = true;
    for (auto chunk = m_unsentChunks.begin(); taken && chunk != m_unsentChunks.end();) {
        std::vector<uint8_t> bytes(kMaxSentChunk);
        uint32_t size = kMaxSentChunk;
        // A chunk gone from the key, or grown beyond a message, is the effect's to read.
        if (m_live.GetChunk(*chunk, bytes.data(), &size))
            taken = SendMessageBytes(m_channel, EncodeChunkMessage(*chunk, bytes.data(), size));
        if (taken)
            chunk = m_unsentChunks.erase(chunk);
    }

    // Every live value, the bypass switch last, so that the effect leaves a bypass only with all
    // the values of the preset it comes back to.
    const CRegistryParamSnapshot live(m_live);
    std::vector<ChannelParameter> entries;
    double bypass = 0.0;
    const bool hasBypass = GetLiveParameter(live, kBypassParameter, bypass);
    for (const IdentifierRange& range : kLiveIdentifierRanges) {
        for (uint32_t id = range.first; id <= range.last; ++id) {
            double value = 0.0;
            if (id != kBypassParameter && live.GetParam(id, value))
                entries.push_back({id, value});
        }
    }
    if (hasBypass)
        entries.push_back({kBypassParameter, m_bypass != 0 ? 1.0 : bypass});
    if (taken && !entries.empty())
        taken = SendParameterList(m_channel, entries);

    DebugTrace(kTraceSource, __LINE__, kResyncResultTraceLevel, nullptr, "%u live values sent again: %s",
               static_cast<unsigned>(entries.size()), taken ? "taken" : "not taken");
    if (taken) {
        m_outOfStep = false;
        return true;
    }
    m_resyncWaitMs = std::min(2 * m_resyncWaitMs, kLongestResyncWaitMs);
    m_resyncDue = GetTickCount() + m_resyncWaitMs;
    return false;
}
