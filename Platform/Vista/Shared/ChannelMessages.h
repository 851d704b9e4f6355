// The messages that travel through the shared-memory channel between a client and the system
// effect: one parameter (type 1), a list of parameters (type 3) and one chunk (type 5). All
// numbers are little-endian, reserved bytes are zero, and a message carries no length field:
// the receiver knows it from the type and the count or size fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kParameterMessage = 1;
constexpr uint32_t kParameterListMessage = 3;
constexpr uint32_t kChunkMessage = 5;

// Every message must fit the channel's body.
constexpr size_t kMessageBodySize = 4096;
constexpr size_t kParameterMessageSize = 32;
constexpr size_t kMessageHeaderSize = 16;
constexpr size_t kParameterEntrySize = 16;
constexpr size_t kMaxParameterListEntries = (kMessageBodySize - kMessageHeaderSize) / kParameterEntrySize;  // 255
constexpr size_t kMaxChunkSize = kMessageBodySize - kMessageHeaderSize;                                       // 4080

struct ChannelParameter
{
    uint32_t id;
    double value;
};

// A decoded message: the fields that its type uses.
struct ChannelMessage
{
    uint32_t type = 0;
    uint32_t id = 0;      // type 1: the parameter; type 5: the chunk
    double value = 0.0;   // type 1
    std::vector<ChannelParameter> parameters;  // type 3, in the order sent
    std::vector<uint8_t> chunk;                 // type 5
};

std::vector<uint8_t> EncodeParameterMessage(uint32_t id, double value);
// Empty when the list has more than kMaxParameterListEntries entries.
std::vector<uint8_t> EncodeParameterListMessage(const ChannelParameter* entries, size_t count);
// Empty when the chunk has more than kMaxChunkSize bytes.
std::vector<uint8_t> EncodeChunkMessage(uint32_t id, const void* bytes, size_t size);

// Reads a message from the first size bytes of a body. False for an unknown type or for count or
// size fields that do not fit those bytes.
bool DecodeChannelMessage(const uint8_t* body, size_t size, ChannelMessage& message);
