/*
 * Checks reading and writing of little-endian values through a moving cursor. Each call gets the
 * cursor by reference and an end pointer, and returns a bool: on success the cursor stands right
 * behind the value, on refusal it stays where it was. A table of writer cases feeds one test that
 * tries each case at two buffer sizes, and the readers are tried the same way on one shared array.
 * Separate tests cover length-prefixed strings and the image head.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BinaryBuffer.h"

using ::testing::ElementsAreArray;

namespace {

using Bytes = std::vector<uint8_t>;

// The size of expected also sets both buffer sizes in the test, one of them a byte shorter, so it
// must not be empty.
struct WriterCase {
    const char* name;
    std::function<bool(uint8_t*&, const uint8_t*)> write;
    Bytes expected;
};

const std::vector<WriterCase>& WriterCases()
{
    // The F64 row follows from the IEEE 754 layout: -2.5 is -1.25 times 2, which gives
    // 0xC004000000000000 and so 04 C0 as the last two bytes.
    static const std::vector<WriterCase> cases = {
        {"U8", [](uint8_t*& c, const uint8_t* e) { return WriteU8(c, e, 0xAB); }, {0xAB}},
        {"U16", [](uint8_t*& c, const uint8_t* e) { return WriteU16(c, e, 0x1234); }, {0x34, 0x12}},
        {"U32", [](uint8_t*& c, const uint8_t* e) { return WriteU32(c, e, 0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
        {"F64", [](uint8_t*& c, const uint8_t* e) { return WriteF64(c, e, -2.5); },
         {0, 0, 0, 0, 0, 0, 0x04, 0xC0}},
        {"Bytes", [](uint8_t*& c, const uint8_t* e) { return WriteBytes(c, e, {1, 2, 3}); }, {1, 2, 3}},
        {"ShortString", [](uint8_t*& c, const uint8_t* e) { return WriteShortString(c, e, "Movie"); },
         {5, 'M', 'o', 'v', 'i', 'e'}},
        {"ShortString empty", [](uint8_t*& c, const uint8_t* e) { return WriteShortString(c, e, ""); }, {0}},
    };
    return cases;
}

TEST(BinaryBuffer, WritersPutLittleEndianBytesAndNeverPassTheEnd)
{
    for (const WriterCase& c : WriterCases()) {
        SCOPED_TRACE(c.name);
        // One byte short: nothing written, the cursor stays.
        Bytes area(c.expected.size() - 1 + 4, 0xEE);
        // Four bytes ahead of the cursor and the short room behind it hold 0xEE, a value in no
        // expected row, so even a partial write shows. For U16 that is five bytes, one of them
        // writable.
        uint8_t* cursor = area.data() + 4;
        EXPECT_FALSE(c.write(cursor, area.data() + area.size()));
        EXPECT_EQ(area.data() + 4, cursor);
        EXPECT_EQ(Bytes(area.size(), 0xEE), area);

        Bytes exact(c.expected.size());
        cursor = exact.data();
        EXPECT_TRUE(c.write(cursor, exact.data() + exact.size()));
        EXPECT_EQ(exact.data() + exact.size(), cursor);
        EXPECT_THAT(exact, ElementsAreArray(c.expected));
    }
}

TEST(BinaryBuffer, ShortStringHoldsAtMost255Bytes)
{
    // The length is one byte, so 255 is the largest that fits. With 300 bytes of room, the refusal
    // of 256 characters cannot come from lack of space.
    Bytes area(300);
    uint8_t* cursor = area.data();
    EXPECT_TRUE(WriteShortString(cursor, area.data() + area.size(), std::string(255, 'x')));
    EXPECT_EQ(area.data() + 256, cursor);
    EXPECT_EQ(255, area[0]);
    cursor = area.data();
    EXPECT_FALSE(WriteShortString(cursor, area.data() + area.size(), std::string(256, 'x')));
    EXPECT_EQ(area.data(), cursor);
}

TEST(BinaryBuffer, ReadersTakeLittleEndianBytesAndNeverPassTheEnd)
{
    // Each reader in the table takes a prefix of this array, low byte first: four bytes give
    // 0x12345678, all eight 0xC004000012345678.
    const Bytes data = {0x78, 0x56, 0x34, 0x12, 0, 0, 0x04, 0xC0};
    struct Case {
        const char* name;
        size_t size;
        std::function<bool(const uint8_t*&, const uint8_t*)> read;
    };
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    Bytes bytes;
    const Case cases[] = {
        {"U8", 1, [&](const uint8_t*& c, const uint8_t* e) { return ReadU8(c, e, u8); }},
        {"U16", 2, [&](const uint8_t*& c, const uint8_t* e) { return ReadU16(c, e, u16); }},
        {"U32", 4, [&](const uint8_t*& c, const uint8_t* e) { return ReadU32(c, e, u32); }},
        {"U64", 8, [&](const uint8_t*& c, const uint8_t* e) { return ReadU64(c, e, u64); }},
        {"Bytes", 3, [&](const uint8_t*& c, const uint8_t* e) { return ReadBytes(c, e, 3, bytes); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t* cursor = data.data();
        EXPECT_FALSE(c.read(cursor, data.data() + c.size - 1));
        EXPECT_EQ(data.data(), cursor);
        EXPECT_TRUE(c.read(cursor, data.data() + c.size));
        EXPECT_EQ(data.data() + c.size, cursor);
    }
    EXPECT_EQ(0x78, u8);
    EXPECT_EQ(0x5678, u16);
    EXPECT_EQ(0x12345678u, u32);
    EXPECT_EQ(0xC004000012345678ull, u64);
    EXPECT_EQ(Bytes({0x78, 0x56, 0x34}), bytes);

    const uint8_t minusTwoAndAHalf[] = {0, 0, 0, 0, 0, 0, 0x04, 0xC0};
    const uint8_t* cursor = minusTwoAndAHalf;
    ASSERT_TRUE(ReadU64(cursor, minusTwoAndAHalf + 8, u64));
    EXPECT_EQ(-2.5, DoubleFromBits(u64));
}

TEST(BinaryBuffer, ShortStringReadRefusesALengthThatRunsPastTheEnd)
{
    // The leading 3 promises three letters. An end at data + 3 leaves two, and an end at data
    // leaves not even the length byte.
    const uint8_t data[] = {3, 'a', 'b', 'c'};
    std::string text = "kept";
    const uint8_t* cursor = data;
    EXPECT_FALSE(ReadShortString(cursor, data + 3, text));
    EXPECT_FALSE(ReadShortString(cursor, data, text));
    EXPECT_EQ(data, cursor);
    EXPECT_EQ("kept", text);
    EXPECT_TRUE(ReadShortString(cursor, data + 4, text));
    EXPECT_EQ("abc", text);
    EXPECT_EQ(data + 4, cursor);
}

TEST(BinaryBuffer, ImageHeadNeedsItsMagicAndNoMoreBytesThanFollow)
{
    // Four magic bytes, a count of 2 with its low byte first, then the two bytes counted. Size 9
    // cuts off one of those, size 7 the head itself.
    const uint8_t head[] = {'K', 'Z', 'P', 'T', 2, 0, 0, 0, 0xAA, 0xBB};
    struct Case {
        size_t size;
        const char* magic;
        bool accepted;
    };
    const Case cases[] = {{10, "KZPT", true}, {9, "KZPT", false}, {10, "MNOL", false}, {7, "KZPT", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.magic);
        const uint8_t* cursor = head;
        char magic[5] = {};
        std::copy(c.magic, c.magic + 4, magic);
        EXPECT_EQ(c.accepted, ReadImageHead(cursor, head + c.size, magic));
        EXPECT_EQ(c.accepted ? head + 8 : head, cursor);
    }
}

} // namespace
