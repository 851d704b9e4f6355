/*
 * Packs parameters and byte chunks into message bodies and unpacks such bodies. Each encoder
 * starts from a zero-filled buffer of the final size and writes its fields at fixed offsets, so
 * the bytes it skips go out as zero. The decoder lets the type choose the layout and holds the
 * size or count against the bytes at hand before it reads further. No state outlives a call.
 */
#include "ChannelMessages.h"

#include <cstring>

namespace {

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutDouble(uint8_t* at, double value)
{
    // The bits are copied because reading a double through an integer pointer is undefined; the
    // shifts then give the same bytes on any host.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

uint32_t GetU32(const uint8_t* at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

double GetDouble(const uint8_t* at)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(at[i]) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

std::vector<uint8_t> EncodeParameterMessage(uint32_t id, double value)
{
    std::vector<uint8_t> message(kParameterMessageSize, 0);
    PutU32(&message[0], kParameterMessage);
    PutU32(&message[8], id);
    PutDouble(&message[16], value);
    return message;
}

std::vector<uint8_t> EncodeParameterListMessage(const ChannelParameter* entries, size_t count)
{
    // Checked before the size is computed, so the product cannot overflow; 255 entries make 16 +
    // 16 * 255 = 4096 bytes, a full body.
    if (count > kMaxParameterListEntries)
        return {};
    std::vector<uint8_t> message(kMessageHeaderSize + kParameterEntrySize * count, 0);
    PutU32(&message[0], kParameterListMessage);
    PutU32(&message[8], static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        uint8_t* entry = &message[kMessageHeaderSize + kParameterEntrySize * i];
        PutU32(entry, entries[i].id);
        PutDouble(entry + 8, entries[i].value);
    }
    return message;
}

std::vector<uint8_t> EncodeChunkMessage(uint32_t id, const void* bytes, size_t size)
{
    if (size > kMaxChunkSize || (size != 0 && bytes == nullptr))
        return {};
    std::vector<uint8_t> message(kMessageHeaderSize + size, 0);
    PutU32(&message[0], kChunkMessage);
    PutU32(&message[8], id);
    PutU32(&message[12], static_cast<uint32_t>(size));
    // An empty chunk is a bare header: message[16] would then lie past the end, and bytes may be
    // null.
    if (size != 0)
        std::memcpy(&message[kMessageHeaderSize], bytes, size);
    return message;
}

bool DecodeChannelMessage(const uint8_t* body, size_t size, ChannelMessage& message)
{
    // Drops what an earlier use left; after a false return the type, and for a chunk the id, may
    // already be set.
    message = ChannelMessage();
    if (body == nullptr || size < kMessageHeaderSize)
        return false;
    message.type = GetU32(body);
    switch (message.type) {
    case kParameterMessage:
        if (size < kParameterMessageSize)
            return false;
        message.id = GetU32(body + 8);
        message.value = GetDouble(body + 16);
        return true;
    case kParameterListMessage: {
        const uint32_t count = GetU32(body + 8);
        // Dividing keeps a huge count from wrapping: of 48 bytes, (48 - 16) / 16 = 2 entries fit,
        // so a count of 3 is refused.
        if (count > (size - kMessageHeaderSize) / kParameterEntrySize)
            return false;
        message.parameters.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = body + kMessageHeaderSize + kParameterEntrySize * i;
            message.parameters.push_back({GetU32(entry), GetDouble(entry + 8)});
        }
        return true;
    }
    case kChunkMessage: {
        message.id = GetU32(body + 8);
        const uint32_t chunkSize = GetU32(body + 12);
        if (chunkSize > size - kMessageHeaderSize)
            return false;
        message.chunk.assign(body + kMessageHeaderSize, body + kMessageHeaderSize + chunkSize);
        return true;
    }
    default:
        return false;
    }
}
