// Little-endian fields of byte images, read and patched by the image tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Every access goes through at(), so an offset past the image throws std::out_of_range instead of
// reading stray memory.
inline uint32_t GetU32(const Bytes& bytes, size_t at)
{
    // The top byte is widened before its shift, since 0x80 << 24 does not fit a signed int.
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 | uint32_t(bytes.at(at + 3)) << 24;
}

inline uint16_t GetU16(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

inline void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
    // Overwrites in place, low byte first: 17 becomes 11 00 00 00 in hex.
    for (size_t i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutU16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes.at(at) = static_cast<uint8_t>(value);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}
