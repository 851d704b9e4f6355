// Bounded little-endian primitives in which the preset-set images are written and read. Each takes
// a cursor into a byte area and the end of that area; when its bytes do not fit before the end it
// answers false and leaves the cursor (and, for a reader, its output) as they were. The images are
// unaligned, so nothing here assumes alignment. The fixed-size ones are inline: the images are
// made of little else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

// Texts in the images: one length byte, then that many bytes, no terminator.
constexpr size_t kMaxShortString = 255;

// The pieces the primitives are made of, for a writer or reader that checks the room of several
// fields at once and then moves a cursor of its own over them: the image writers' and readers'
// inner loops, where a call and a check per field would cost more than the field.
namespace imagebytes {

// Counted from the cursor, so that no pointer is ever formed past the end of the area.
inline bool Fits(const uint8_t* cursor, const uint8_t* end, size_t count)
{
    return cursor <= end && static_cast<size_t>(end - cursor) >= count;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kLittleEndianHost = true;
#else
constexpr bool kLittleEndianHost = false;
#endif

// The value's bytes at the position, lowest first; the room must have been checked.
template <typename T>
inline uint8_t* Store(uint8_t* at, T value)
{
    if constexpr (kLittleEndianHost) {
        std::memcpy(at, &value, sizeof value);
    } else {
        for (size_t i = 0; i < sizeof value; ++i)
            at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return at + sizeof value;
}

inline uint8_t* StoreDouble(uint8_t* at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return Store(at, bits);
}

template <typename T>
inline T Load(const uint8_t* at)
{
    T value = 0;
    if constexpr (kLittleEndianHost) {
        std::memcpy(&value, at, sizeof value);
    } else {
        for (size_t i = 0; i < sizeof value; ++i)
            value = static_cast<T>(value | static_cast<T>(static_cast<T>(at[i]) << (8 * i)));
    }
    return value;
}

inline double LoadDouble(const uint8_t* at)
{
    const uint64_t bits = Load<uint64_t>(at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T>
inline bool Write(uint8_t*& cursor, const uint8_t* end, T value)
{
    if (!Fits(cursor, end, sizeof value))
        return false;
    cursor = Store(cursor, value);
    return true;
}

template <typename T>
inline bool Read(const uint8_t*& cursor, const uint8_t* end, T& value)
{
    if (!Fits(cursor, end, sizeof value))
        return false;
    value = Load<T>(cursor);
    cursor += sizeof value;
    return true;
}

} // namespace imagebytes

inline bool WriteU8(uint8_t*& cursor, const uint8_t* end, uint8_t value)
{
    return imagebytes::Write(cursor, end, value);
}

inline bool WriteU16(uint8_t*& cursor, const uint8_t* end, uint16_t value)
{
    return imagebytes::Write(cursor, end, value);
}

inline bool WriteU32(uint8_t*& cursor, const uint8_t* end, uint32_t value)
{
    return imagebytes::Write(cursor, end, value);
}

inline bool WriteF64(uint8_t*& cursor, const uint8_t* end, double value)
{
    if (!imagebytes::Fits(cursor, end, sizeof value))
        return false;
    cursor = imagebytes::StoreDouble(cursor, value);
    return true;
}

bool WriteBytes(uint8_t*& cursor, const uint8_t* end, const std::vector<uint8_t>& bytes);
// False for a text of more than 255 bytes, which its length byte cannot count.
bool WriteShortString(uint8_t*& cursor, const uint8_t* end, const std::string& text);

inline bool ReadU8(const uint8_t*& cursor, const uint8_t* end, uint8_t& value)
{
    return imagebytes::Read(cursor, end, value);
}

inline bool ReadU16(const uint8_t*& cursor, const uint8_t* end, uint16_t& value)
{
    return imagebytes::Read(cursor, end, value);
}

inline bool ReadU32(const uint8_t*& cursor, const uint8_t* end, uint32_t& value)
{
    return imagebytes::Read(cursor, end, value);
}

// The eight bytes of a double, as its bits.
inline bool ReadU64(const uint8_t*& cursor, const uint8_t* end, uint64_t& value)
{
    return imagebytes::Read(cursor, end, value);
}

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
