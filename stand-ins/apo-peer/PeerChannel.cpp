#include "PeerChannel.h"

#include <cinttypes>
#include <cstdarg>

namespace {

void AppendFormat(std::string& text, const char* format, ...)
{
    char piece[96];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(piece, sizeof(piece), format, arguments);
    va_end(arguments);
    text += piece;
}

}  // namespace

std::string DescribeChannelMessage(const ChannelMessage& message, bool decoded)
{
    std::string line;
    AppendFormat(line, "type=%" PRIu32, message.type);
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

CPeerChannel::CPeerChannel(std::FILE* log, DWORD delayMs) : m_log(log), m_delayMs(delayMs) {}

CPeerChannel::~CPeerChannel()
{
    Close();
}

bool CPeerChannel::Start(const char* channelName, bool answer)
{
    if (!OpenSide(channelName, false, 1))
        return false;
    if (!answer)
        return true;
    m_stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!m_stopEvent)
        return false;
    m_serverThread.reset(CreateThread(nullptr, 0, &CInterProcessComm::ServerThreadProc, this, 0, nullptr));
    return m_serverThread.valid();
}

void CPeerChannel::OnMessage()
{
    ChannelMessage message;
    const bool decoded = DecodeChannelMessage(GetMessageBody(), kBodySize, message);
    if (m_log != nullptr) {
        std::fprintf(m_log, "%s\n", DescribeChannelMessage(message, decoded).c_str());
        std::fflush(m_log);
    }
    if (m_delayMs != 0)
        Sleep(m_delayMs);
}
