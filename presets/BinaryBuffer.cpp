/*
 * Moves byte runs, short strings and image heads between memory and a bounded image. Whatever
 * takes a cursor checks the room for its whole item first and advances the caller's cursor last,
 * so a refused item leaves no partial field behind.
 */
#include "BinaryBuffer.h"

#include <cstring>

using imagebytes::Fits;

bool WriteBytes(uint8_t*& cursor, const uint8_t* end, const std::vector<uint8_t>& bytes)
{
    if (!Fits(cursor, end, bytes.size()))
        return false;
    // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
    if (!bytes.empty())
        std::memcpy(cursor, bytes.data(), bytes.size());
    cursor += bytes.size();
    return true;
}

bool WriteShortString(uint8_t*& cursor, const uint8_t* end, const std::string& text)
{
    if (text.size() > kMaxShortString || !Fits(cursor, end, 1 + text.size()))
        return false;
    *cursor = static_cast<uint8_t>(text.size());
    if (!text.empty())
        std::memcpy(cursor + 1, text.data(), text.size());
    cursor += 1 + text.size();
    return true;
}

bool ReadBytes(const uint8_t*& cursor, const uint8_t* end, size_t count, std::vector<uint8_t>& bytes)
{
    if (!Fits(cursor, end, count))
        return false;
    bytes.assign(cursor, cursor + count);
    cursor += count;
    return true;
}

bool ReadShortString(const uint8_t*& cursor, const uint8_t* end, std::string& text)
{
    // The length byte may be looked at only after the first check; a length of 5 then needs 6
    // bytes in all.
    if (!Fits(cursor, end, 1) || !Fits(cursor + 1, end, *cursor))
        return false;
    const size_t length = *cursor;
    text.assign(reinterpret_cast<const char*>(cursor + 1), length);
    cursor += 1 + length;
    return true;
}

double DoubleFromBits(uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool WriteImageHead(uint8_t*& cursor, const uint8_t* end, const char (&magic)[5], uint32_t length)
{
    if (!Fits(cursor, end, kImageHeadSize))
        return false;
    std::memcpy(cursor, magic, 4);
    cursor += 4;
    return WriteU32(cursor, end, length);
}

bool ReadImageHead(const uint8_t*& cursor, const uint8_t* end, const char (&magic)[5])
{
    // A copy moves past the magic, so a bad length still leaves the caller's cursor at the head.
    const uint8_t* at = cursor;
    uint32_t length = 0;
    if (!Fits(at, end, kImageHeadSize) || std::memcmp(at, magic, 4) != 0)
        return false;
    at += 4;
    if (!ReadU32(at, end, length) || length > static_cast<size_t>(end - at))
        return false;
    cursor = at;
    return true;
}
