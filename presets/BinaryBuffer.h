// Bounded little-endian primitives in which the preset-set images are written and read. Each takes
// a cursor into a byte area and the end of that area; when its bytes do not fit before the end it
// answers false and leaves the cursor (and, for a reader, its output) as they were. The images are
// unaligned, so nothing here assumes alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Texts in the images: one length byte, then that many bytes, no terminator.
constexpr size_t kMaxShortString = 255;

bool WriteU8(uint8_t*& cursor, const uint8_t* end, uint8_t value);
bool WriteU16(uint8_t*& cursor, const uint8_t* end, uint16_t value);
bool WriteU32(uint8_t*& cursor, const uint8_t* end, uint32_t value);
bool WriteF64(uint8_t*& cursor, const uint8_t* end, double value);
bool WriteBytes(uint8_t*& cursor, const uint8_t* end, const std::vector<uint8_t>& bytes);
// False for a text of more than 255 bytes, which its length byte cannot count.
bool WriteShortString(uint8_t*& cursor, const uint8_t* end, const std::string& text);

bool ReadU8(const uint8_t*& cursor, const uint8_t* end, uint8_t& value);
bool ReadU16(const uint8_t*& cursor, const uint8_t* end, uint16_t& value);
bool ReadU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value);
// The eight bytes of a double, as its bits.
bool ReadU64(const uint8_t*& cursor, const uint8_t* end, uint64_t& value);
bool ReadBytes(const uint8_t*& cursor, const uint8_t* end, size_t count, std::vector<uint8_t>& bytes);
bool ReadShortString(const uint8_t*& cursor, const uint8_t* end, std::string& text);

// The double whose bits ReadU64 gave.
double DoubleFromBits(uint64_t bits);

// The head that both preset-set images begin with: four magic characters and the number of bytes
// after the head.
constexpr size_t kImageHeadSize = 8;
bool WriteImageHead(uint8_t*& cursor, const uint8_t* end, const char (&magic)[5], uint32_t length);
// False unless the magic matches and the length claims no more bytes than follow the head.
bool ReadImageHead(const uint8_t*& cursor, const uint8_t* end, const char (&magic)[5]);

// Sizes the image to its computed size, writes the head and lets write(cursor, end) put the rest.
// The image is handed out only when that filled it exactly; otherwise it is left empty.
template <typename Write>
bool WriteImage(std::vector<uint8_t>& image, int64_t size, const char (&magic)[5], Write write)
{
    image.clear();
    if (size < static_cast<int64_t>(kImageHeadSize) || size > std::numeric_limits<int32_t>::max())
        return false;
    image.resize(static_cast<size_t>(size));
    uint8_t* cursor = image.data();
    const uint8_t* const end = cursor + image.size();
    const bool written =
        WriteImageHead(cursor, end, magic, static_cast<uint32_t>(size - kImageHeadSize)) && write(cursor, end);
    if (!written || cursor != end) {
        image.clear();
        return false;
    }
    return true;
}
