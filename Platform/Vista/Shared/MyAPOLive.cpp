// The live settings: the "Param%u", "Chunk%u" and "Property%u" values of the endpoint key that the
// running effect uses, and the pushes of parameters and chunks to it over the channel.
#include "MyAPO.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ChannelMessages.h"

namespace {

struct PropertyName
{
    explicit PropertyName(uint32_t id) { std::snprintf(text, sizeof(text), "Property%u", id); }
    char text[32];
};

bool SendMessageBytes(CInterProcessComm& channel, const std::vector<uint8_t>& message)
{
    return !message.empty() && channel.Send(message.data(), static_cast<DWORD>(message.size()));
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
    m_live.SetParam(id, value);
    const bool sent = OpenChannel() && SendMessageBytes(m_channel, EncodeParameterMessage(id, value));
    SignalEvent(m_parameterEvent);
    return sent;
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
    for (uint32_t i = 0; i < count; ++i) {
        if (m_bypass != 0 && ids[i] == kBypassParameter) {
            m_savedBypass = values[i];
            entries.push_back({kBypassParameter, 1.0});
        } else {
            m_live.SetParam(ids[i], values[i]);
            entries.push_back({ids[i], values[i]});
        }
    }
    if (!OpenChannel())
        return false;

    // An empty list still goes out, as one message without entries.
    bool taken = true;
    size_t first = 0;
    do {
        const size_t length = std::min<size_t>(kMaxListEntriesPerMessage, entries.size() - first);
        taken = SendMessageBytes(m_channel, EncodeParameterListMessage(entries.data() + first, length));
        first += length;
    } while (taken && first < entries.size());

    if (notify) {
        SignalEvent(m_parameterEvent);
        SignalEvent(m_presetEvent);
    }
    return taken;
}

bool CMyAPO::SetChunk(uint32_t id, const void* bytes, uint32_t size)
{
    if (size != 0 && bytes == nullptr)
        return false;
    if (!MayWriteLive())
        return false;
    m_live.SetChunk(id, bytes, size);
    if (!OpenChannel() || size > kMaxSentChunk)
        return false;
    return SendMessageBytes(m_channel, EncodeChunkMessage(id, bytes, size));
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
