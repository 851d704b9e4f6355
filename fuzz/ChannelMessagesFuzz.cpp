// The channel's message decoder on any body. A message it decodes encodes again into a message
// no longer than the body, which decodes to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ChannelMessages.h"
#include "FuzzCheck.h"

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameMessage(const ChannelMessage& a, const ChannelMessage& b)
{
    if (a.type != b.type || a.id != b.id || !SameBits(a.value, b.value) || a.chunk != b.chunk ||
        a.parameters.size() != b.parameters.size())
        return false;
    for (size_t i = 0; i < a.parameters.size(); ++i)
        if (a.parameters[i].id != b.parameters[i].id || !SameBits(a.parameters[i].value, b.parameters[i].value))
            return false;
    return true;
}

std::vector<uint8_t> Encode(const ChannelMessage& message)
{
    switch (message.type) {
    case kParameterMessage:
        return EncodeParameterMessage(message.id, message.value);
    case kParameterListMessage:
        return EncodeParameterListMessage(message.parameters.data(), message.parameters.size());
    default:
        return EncodeChunkMessage(message.id, message.chunk.data(), message.chunk.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The channel's body holds 4096 bytes; what follows them is not the sender's.
    if (size > kMessageBodySize)
        size = kMessageBodySize;
    ChannelMessage message;
    if (!DecodeChannelMessage(data, size, message))
        return 0;
    const std::vector<uint8_t> encoded = Encode(message);
    FUZZ_CHECK(!encoded.empty() && encoded.size() <= size);
    ChannelMessage again;
    FUZZ_CHECK(DecodeChannelMessage(encoded.data(), encoded.size(), again));
    FUZZ_CHECK(SameMessage(message, again));
    return 0;
}
