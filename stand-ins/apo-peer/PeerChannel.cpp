/*
 * Serves one side of a shared-memory channel and turns each message taken from it into a line of
 * text, with a second line on what a registry key holds if one was named. Start logs the key's
 * contents, opens the channel and, if it is to answer, creates the receive thread. That thread
 * brings each message to OnMessage, which decodes it, logs it and then waits out the configured
 * delay. The describing functions only build strings from a message or the registry; WriteLine
 * alone touches the log.
 */
#include "PeerChannel.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// A piece is cut off after 95 characters, so callers add lists entry by entry; the whole line has
// no such limit.
void AppendFormat(std::string& text, const char* format, ...)
{
    char piece[96];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(piece, sizeof(piece), format, arguments);
    va_end(arguments);
    text += piece;
}

// Opened anew for every read: the key may appear after the peer started.
UniqueKey OpenEndpointKey(const std::string& keyPath)
{
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
        key.release();
    return key;
}

// Only a binary value of exactly eight bytes counts as a number. A null key, another type or
// another size is reported as missing. Seventeen digits identify a double exactly, which is why
// 0.1 appears as 0.10000000000000001.
void AppendParam(std::string& text, HKEY key, uint32_t id)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Param%" PRIu32, id);
    double value = 0.0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (key != nullptr &&
        RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size == sizeof(value))
        AppendFormat(text, " %" PRIu32 "=%.17g", id, value);
    else
        AppendFormat(text, " %" PRIu32 "=missing", id);
}

}  // namespace

std::string DescribeRegistryAtStart(const std::string& keyPath)
{
    std::string line = "registry start:";
    const UniqueKey key = OpenEndpointKey(keyPath);
    if (!key)
        return line + " no key";
    // Ascending by identifier, whatever order the registry lists them in.
    std::map<uint32_t, bool> ids;
    char name[256];
    for (DWORD index = 0;; ++index) {
        // Set anew on each pass, because the call replaces the buffer size with the length of the
        // name it found.
        DWORD length = sizeof(name);
        if (RegEnumValueA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        char* end = nullptr;
        // Accepts the prefix followed by a number that runs to the end of the name: "Param20"
        // gives 20, while "Param" and "Param2x" are passed over.
        if (std::strncmp(name, "Param", 5) == 0 && name[5] != '\0') {
            const unsigned long id = std::strtoul(name + 5, &end, 10);
            if (*end == '\0')
                ids[static_cast<uint32_t>(id)] = true;
        }
    }
    // The listing looked at names only, so a value of the wrong type still appears here, as
    // missing.
    for (const auto& id : ids)
        AppendParam(line, key.get(), id.first);
    return line;
}

// Reads back just the values the message names. If the key cannot be opened, each of them is shown
// as missing, unlike the start line, which says "no key".
std::string DescribeRegistryFor(const std::string& keyPath, const ChannelMessage& message)
{
    std::string line = "registry:";
    const UniqueKey key = OpenEndpointKey(keyPath);
    switch (message.type) {
    case kParameterMessage:
        AppendParam(line, key.get(), message.id);
        break;
    case kParameterListMessage:
        for (const ChannelParameter& entry : message.parameters)
            AppendParam(line, key.get(), entry.id);
        break;
    case kChunkMessage: {
        char name[32];
        std::snprintf(name, sizeof(name), "Chunk%" PRIu32, message.id);
        DWORD size = 0;
        // With no data buffer the query reports only the size, so the chunk itself is not read.
        if (key && RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS)
            AppendFormat(line, " chunk%" PRIu32 " size=%lu", message.id, static_cast<unsigned long>(size));
        else
            AppendFormat(line, " chunk%" PRIu32 " missing", message.id);
        break;
    }
    }
    return line;
}

std::string DescribeChannelMessage(const ChannelMessage& message, bool decoded)
{
    std::string line;
    AppendFormat(line, "type=%" PRIu32, message.type);
    // After a failed decoding only the type is shown; the other fields are not used.
    if (!decoded) {
        line += " undecodable";
        return line;
    }
    switch (message.type) {
    case kParameterMessage:
        AppendFormat(line, " id=%" PRIu32 " value=%.17g", message.id, message.value);
        break;
    case kParameterListMessage:
        AppendFormat(line, " count=%u", static_cast<unsigned>(message.parameters.size()));
        for (const ChannelParameter& entry : message.parameters)
            AppendFormat(line, " %" PRIu32 "=%.17g", entry.id, entry.value);
        break;
    case kChunkMessage:
        AppendFormat(line, " id=%" PRIu32 " size=%u", message.id, static_cast<unsigned>(message.chunk.size()));
        break;
    }
    return line;
}

CPeerChannel::CPeerChannel(std::FILE* log, DWORD delayMs, const std::string& endpointKey)
    : m_log(log), m_delayMs(delayMs), m_endpointKey(endpointKey)
{
}

void CPeerChannel::WriteLine(const std::string& line)
{
    if (m_log == nullptr)
        return;
    std::fprintf(m_log, "%s\n", line.c_str());
    // Flushed line by line, so that a log file can be followed while the peer is still running.
    std::fflush(m_log);
}

CPeerChannel::~CPeerChannel()
{
    Close();
}

bool CPeerChannel::Start(const char* channelName, bool answer)
{
    // The effect takes its settings from its key when it starts, before it serves the channel:
    // a client that sees the server present may already be writing.
    if (!m_endpointKey.empty())
        WriteLine(DescribeRegistryAtStart(m_endpointKey));
    if (!OpenSide(channelName, false, 1))
        return false;
    // The channel is held but no thread takes messages, so OnMessage does not run and no message
    // lines appear.
    if (!answer)
        return true;
    m_stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!m_stopEvent)
        return false;
    m_serverThread.reset(CreateThread(nullptr, 0, &CInterProcessComm::ServerThreadProc, this, 0, nullptr));
    return m_serverThread.valid();
}

// Order matters here: the arrival time is taken first, the lines are written next and the pause
// comes last, so the delay holds back the answer but not the log.
void CPeerChannel::OnMessage()
{
    // Taken first: the client waits for the answer, so a pause it makes lies between two arrivals.
    const DWORD arrived = GetTickCount();
    ChannelMessage message;
    const bool decoded = DecodeChannelMessage(GetMessageBody(), kBodySize, message);
    std::string line;
    if (m_times)
        AppendFormat(line, "t=%lu ", static_cast<unsigned long>(arrived));
    WriteLine(line + DescribeChannelMessage(message, decoded));
    // What the key holds when the message arrives: the client writes it before it pushes.
    if (decoded && !m_endpointKey.empty())
        WriteLine(DescribeRegistryFor(m_endpointKey, message));
    if (m_delayMs != 0)
        Sleep(m_delayMs);
}
