#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ImageBytes.h"
#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using fixtures::AddPreset;

namespace {

Bytes TaggedImageOf(const COxilAudioPresetSet& set)
{
    Bytes image;
    EXPECT_TRUE(set.WriteBinary(image));
    EXPECT_EQ(static_cast<size_t>(set.GetBinarySize()), image.size());
    return image;
}

bool ReadTagged(COxilAudioPresetSet& set, const Bytes& image, bool clearFirst = true)
{
    return set.ReadBinary(image.data(), image.size(), clearFirst);
}

// Offset of the block with this tag in a written image: the blocks follow the 8-byte head in the
// order 1, 2, 3, 4.
size_t BlockOffset(const Bytes& image, uint8_t tag)
{
    size_t offset = 8;
    for (uint8_t t = 1; t < tag; ++t)
        offset += 4 + GetU32(image, offset);
    return offset;
}

// The image cut at the given size, with the head's length and the length of the block that the
// cut falls in made to agree with the cut, so that the reader runs into the end of the data in
// the middle of a block's fields rather than stopping at a length.
Bytes CutInsideBlock(const Bytes& image, size_t cut)
{
    Bytes data(image.begin(), image.begin() + cut);
    if (cut < 8)
        return data;
    PutU32(data, 4, static_cast<uint32_t>(cut - 8));
    for (size_t offset = 8; offset + 4 <= cut; offset += 4 + GetU32(image, offset))
        if (offset + 4 + GetU32(image, offset) > cut)
            PutU32(data, offset, static_cast<uint32_t>(cut - offset - 4));
    return data;
}

TEST(TaggedImage, EmptySetIs52BytesOfFourBlocks)
{
    COxilAudioPresetSet set;
    set.productType = 0x01020304;
    set.headerByte = 5;
    set.SetVersion(6, 7, 8);
    set.headerWord = 0xBEEF;
    EXPECT_THAT(TaggedImageOf(set), ElementsAreArray<uint8_t>({
        'K', 'Z', 'P', 'T', 44, 0, 0, 0,  // magic, size - 8
        21, 0, 0, 0, 1,                   // header block: length (tag and body), tag
        4, 3, 2, 1,                       //   product type
        5, 6, 7, 8,                       //   header byte, version major, minor, third
        0xEF, 0xBE, 0, 0,                 //   header word in 32 bits
        0, 0, 0, 0, 0, 0, 0, 0,           //   two zero words
        2, 0, 0, 0, 2, 0,                 // output-mode block: length, tag, count 0
        2, 0, 0, 0, 3, 0,                 // name block: length, tag, empty text
        3, 0, 0, 0, 4, 0, 0,              // preset block: length, tag, count 0 in 16 bits
    }));
}

TEST(TaggedImage, PresetRecordHoldsModesMaskFlagsTextsAndItems)
{
    COxilAudioPresetSet set;
    COxilAudioPreset& movie = AddPreset(set, 2, -1, {1, 300, 1254}, {0.5, 1.0, -2.0});
    movie.name = "Movie";
    movie.typeMask = 4;
    movie.priority = 9;
    movie.flags = 0x8001;
    movie.chunkIds = {40};
    movie.chunks = {{}};  // empty chunks get no item
    const Bytes image = TaggedImageOf(set);
    ASSERT_EQ(52u + 60u, image.size());
    const size_t block = BlockOffset(image, 4);
    EXPECT_EQ(1u + 2u + 60u, GetU32(image, block));
    EXPECT_THAT(Bytes(image.begin() + block + 5, image.end()), ElementsAreArray<uint8_t>({
        1, 0,                              // preset count
        58, 0,                             // record length after this field
        2, 0xFF,                           // output mode, sound mode -1 in 8 bits
        4, 0, 0, 0,                        // mask
        3, 0,                              // item count: three parameters
        9, 0,                              // priority, spare byte
        0x01, 0x80,                        // flags
        5, 'M', 'o', 'v', 'i', 'e',        // name
        0,                                 // extra text
        1, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F,          // id 1, kind 0, size 8, 0.5
        0x2C, 1, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,       // id 300, 1.0
        0xE6, 4, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0,          // id 1254, -2.0
    }));
}

TEST(TaggedImage, RoundTripKeepsTheSetButOriginErrorPluginNameSourceAndEmptyChunks)
{
    const COxilAudioPresetSet original = fixtures::FullSet();
    const Bytes image = TaggedImageOf(original);
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadTagged(read, image));

    EXPECT_EQ(original.name, read.name);
    EXPECT_EQ(original.productType, read.productType);
    EXPECT_EQ(original.headerByte, read.headerByte);
    EXPECT_EQ(original.headerWord, read.headerWord);
    uint8_t major = 0, minor = 0, third = 0;
    read.GetVersion(major, minor, third);
    EXPECT_THAT((std::vector<int>{major, minor, third}), ElementsAre(3, 2, 1));
    EXPECT_EQ(original.outputModeNames, read.outputModeNames);
    EXPECT_EQ(original.outputModeIds, read.outputModeIds);
    EXPECT_EQ("", read.origin);
    EXPECT_EQ("", read.lastError);

    ASSERT_EQ(original.GetPresetCount(), read.GetPresetCount());
    for (int i = 0; i < read.GetPresetCount(); ++i) {
        SCOPED_TRACE(i);
        const COxilAudioPreset& was = *original.GetPreset(i);
        const COxilAudioPreset& is = *read.GetPreset(i);
        EXPECT_EQ(was.name, is.name);
        EXPECT_EQ(was.extraText, is.extraText);
        EXPECT_EQ(was.soundMode, is.soundMode);
        EXPECT_EQ(was.outputMode == 200 ? -56 : was.outputMode, is.outputMode);
        EXPECT_EQ(was.typeMask, is.typeMask);
        EXPECT_EQ(was.flags, is.flags);
        EXPECT_EQ(was.priority, is.priority);
        EXPECT_EQ(was.paramIds, is.paramIds);
        EXPECT_EQ(was.paramValues, is.paramValues);
        EXPECT_EQ("", is.pluginName + is.source);
    }
    // Chunks are numbered by their position; the empty one is gone.
    EXPECT_THAT(read.GetPreset(0)->chunkIds, ElementsAre(0, 2));
    EXPECT_THAT(read.GetPreset(0)->chunks, ElementsAre(PresetChunk{1, 2, 3}, PresetChunk{9}));
    // Without the empty chunk the positions agree, and what was read writes the same image.
    COxilAudioPresetSet withoutEmptyChunk = original;
    withoutEmptyChunk.GetPreset(0)->RemoveChunkAt(1);
    EXPECT_EQ(TaggedImageOf(withoutEmptyChunk), TaggedImageOf(read));
}

TEST(TaggedImage, ModesTravelInEightBitsAndComeBackSigned)
{
    const struct {
        int written;
        int read;
    } cases[] = {{-1, -1}, {0, 0}, {127, 127}, {200, -56}, {255, -1}, {-128, -128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        COxilAudioPresetSet set;
        AddPreset(set, c.written, c.written, {1}, {1.0});
        COxilAudioPresetSet read;
        ASSERT_TRUE(ReadTagged(read, TaggedImageOf(set)));
        EXPECT_EQ(c.read, read.GetPreset(0)->outputMode);
        EXPECT_EQ(c.read, read.GetPreset(0)->soundMode);
    }
}

TEST(TaggedImage, WriterRefusesSetsTheImageCannotHold)
{
    const std::string longText(256, 'n');
    const struct {
        const char* name;
        std::function<void(COxilAudioPresetSet&)> change;
    } cases[] = {
        {"set name of 256 bytes", [&](COxilAudioPresetSet& s) { s.name = longText; }},
        {"output-mode name of 256 bytes", [&](COxilAudioPresetSet& s) { s.outputModeNames[1] = longText; }},
        {"preset name of 256 bytes", [&](COxilAudioPresetSet& s) { s.GetPreset(1)->name = longText; }},
        {"extra text of 256 bytes", [&](COxilAudioPresetSet& s) { s.GetPreset(3)->extraText = longText; }},
        {"256 output modes",
         [](COxilAudioPresetSet& s) {
             s.outputModeNames.resize(256);
             s.outputModeIds.resize(256);
         }},
        {"output-mode lists of different lengths", [](COxilAudioPresetSet& s) { s.outputModeIds.push_back(3); }},
        {"record of more than 65535 bytes",
         [](COxilAudioPresetSet& s) { s.GetPreset(0)->SetChunk(99, PresetChunk(65535 - 30, 1)); }},
        {"65536 presets",
         [](COxilAudioPresetSet& s) {
             while (s.GetPresetCount() < 65536)
                 s.presets.push_back(std::make_unique<COxilAudioPreset>());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet set = fixtures::FullSet();
        c.change(set);
        Bytes image = {1, 2, 3};
        EXPECT_FALSE(set.WriteBinary(image));
        EXPECT_TRUE(image.empty());
        EXPECT_FALSE(set.SaveBinary("never-written.bin"));
    }

    // At the limits the image is written.
    COxilAudioPresetSet set = fixtures::FullSet();
    set.name = std::string(255, 'n');
    set.outputModeNames.resize(255);
    set.outputModeIds.resize(255);
    COxilAudioPreset& largest = AddPreset(set, 1, 1);
    // Fixed fields, two empty texts and the chunk item's head leave 65516 bytes to a record
    // whose length field says 65535.
    largest.SetChunk(0, PresetChunk(65535 - 12 - 2 - 5, 1));
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadTagged(read, TaggedImageOf(set)));
    EXPECT_EQ(set.name, read.name);
    EXPECT_EQ(255u, read.outputModeNames.size());
    EXPECT_EQ(largest.chunks, read.GetPreset(read.GetPresetCount() - 1)->chunks);
}

TEST(TaggedImage, BadHeadFailsAndLeavesTheSetClearedOnlyWhenAskedTo)
{
    Bytes image = TaggedImageOf(fixtures::FullSet());
    Bytes wrongMagic = image;
    std::copy_n("MNOL", 4, wrongMagic.begin());
    Bytes longerThanData = image;
    PutU32(longerThanData, 4, static_cast<uint32_t>(image.size() - 8 + 1));
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {{"magic MNOL", wrongMagic},
                 {"length past the data", longerThanData},
                 {"head cut short", Bytes(image.begin(), image.begin() + 7)},
                 {"no data", {}}};
    for (const auto& c : cases) {
        for (bool clearFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (clearFirst ? ", cleared" : ", kept"));
            COxilAudioPresetSet set = fixtures::FullSet();
            EXPECT_FALSE(ReadTagged(set, c.data, clearFirst));
            EXPECT_EQ("File is corrupted", set.lastError);
            EXPECT_EQ(clearFirst ? 0 : 5, set.GetPresetCount());
            EXPECT_EQ(clearFirst ? "" : "Factory", set.name);
        }
    }
}

TEST(TaggedImage, FieldCutOffKeepsWhatWasReadBefore)
{
    COxilAudioPresetSet set = fixtures::FullSet();
    set.outputModeNames = {"A", "Bcd", "E"};
    set.outputModeIds = {5, 6, 7};
    const Bytes image = TaggedImageOf(set);

    // Cut after the first output-mode entry: the rest of the entries stay as mode 0, unnamed.
    const size_t modes = BlockOffset(image, 2);
    COxilAudioPresetSet read;
    EXPECT_FALSE(ReadTagged(read, CutInsideBlock(image, modes + 6 + 3)));
    EXPECT_EQ("File is corrupted", read.lastError);
    EXPECT_EQ(4u, read.productType);
    EXPECT_THAT(read.outputModeIds, ElementsAre(5, 0, 0));
    EXPECT_THAT(read.outputModeNames, ElementsAre("A", "", ""));
    EXPECT_EQ("", read.name);

    // Cut inside the second preset record: the first preset stays, the cut one is dropped.
    const size_t presets = BlockOffset(image, 4);
    const size_t secondRecord = presets + 7 + 2 + GetU16(image, presets + 7);
    for (size_t cut : {secondRecord + 1, secondRecord + 20, secondRecord + 30}) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ReadTagged(read, CutInsideBlock(image, cut)));
        EXPECT_EQ("File is corrupted", read.lastError);
        EXPECT_EQ("Factory", read.name);
        ASSERT_EQ(1, read.GetPresetCount());
        EXPECT_EQ("Movie", read.GetPreset(0)->name);
    }
}

TEST(TaggedImage, BlockClaimingToRunPastTheDataEndsTheReadQuietly)
{
    const Bytes image = TaggedImageOf(fixtures::FullSet());
    const size_t presets = BlockOffset(image, 4);
    Bytes cut(image.begin(), image.begin() + presets + 20);
    PutU32(cut, 4, static_cast<uint32_t>(cut.size() - 8));
    COxilAudioPresetSet read;
    read.lastError = "earlier";
    EXPECT_TRUE(read.ReadBinary(cut.data(), cut.size(), false));
    EXPECT_EQ("Factory", read.name);
    EXPECT_EQ(2u, read.outputModeNames.size());
    EXPECT_EQ(0, read.GetPresetCount());
    EXPECT_EQ("earlier", read.lastError);
}

TEST(TaggedImage, UnknownBlocksAndItemsAreSkippedByTheirLength)
{
    COxilAudioPresetSet set;
    set.name = "Before";
    AddPreset(set, 0, 0, {1, 2}, {1.0, 2.0});
    Bytes image = TaggedImageOf(set);
    const size_t firstItem = BlockOffset(image, 4) + 7 + 16;  // past the record's fields and texts
    image[firstItem + 2] = 7;  // kind 7: its 8 bytes are skipped
    PutU16(image, firstItem + 13 + 3, 4);  // a value whose size says 4 is still 8 bytes
    const Bytes appended = {
        4, 0, 0, 0, 9, 0xAA, 0xBB, 0xCC,  // block of unknown tag 9 with three body bytes
        3, 0, 0, 0, 3, 1, 'Z',            // a name block after it
    };
    image.insert(image.end(), appended.begin(), appended.end());
    PutU32(image, 4, static_cast<uint32_t>(image.size() - 8));

    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadTagged(read, image));
    EXPECT_EQ("Z", read.name);
    ASSERT_EQ(1, read.GetPresetCount());
    EXPECT_THAT(read.GetPreset(0)->paramIds, ElementsAre(2));
    EXPECT_THAT(read.GetPreset(0)->paramValues, ElementsAre(2.0));
}

// Neither the head's length, nor a known block's length, nor a preset record's length bound what
// is read: known blocks are read field by field and the next block starts where their fields end.
TEST(TaggedImage, LengthFieldsBoundNothingTheFieldsAreReadAsTheyStand)
{
    COxilAudioPresetSet set;
    set.name = "Before";
    AddPreset(set, 0, 0, {1, 2}, {1.0, 2.0});
    const Bytes image = TaggedImageOf(set);
    const size_t nameBlock = BlockOffset(image, 3);
    const size_t record = BlockOffset(image, 4) + 7;
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* name;
    };
    const Case cases[] = {
        {"a name block after the head's length",
         [](Bytes& data) { data.insert(data.end(), {3, 0, 0, 0, 3, 1, 'Z'}); }, "Z"},
        {"a name block claiming 13 bytes more than its fields",
         [&](Bytes& data) { PutU32(data, nameBlock, GetU32(data, nameBlock) + 13); }, "Before"},
        {"a name block claiming only its tag", [&](Bytes& data) { PutU32(data, nameBlock, 1); }, "Before"},
        {"a record length shorter than its items", [&](Bytes& data) { PutU16(data, record, 14); }, "Before"},
        {"a record length longer than its items", [&](Bytes& data) { PutU16(data, record, 0xFFFF); }, "Before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes data = image;
        c.change(data);
        COxilAudioPresetSet read;
        ASSERT_TRUE(ReadTagged(read, data));
        EXPECT_EQ(c.name, read.name);
        ASSERT_EQ(1, read.GetPresetCount());
        EXPECT_THAT(read.GetPreset(0)->paramIds, ElementsAre(1, 2));
        EXPECT_THAT(read.GetPreset(0)->paramValues, ElementsAre(1.0, 2.0));
    }
}

TEST(TaggedImage, ReadingWithoutClearingAppendsPresetsAndModesAndReplacesHeader)
{
    COxilAudioPresetSet set;
    set.name = "Mine";
    set.productType = 1;
    set.outputModeNames = {"Mine"};
    set.outputModeIds = {9};
    AddPreset(set, 0, 1, {99}, {9.0});
    ASSERT_TRUE(ReadTagged(set, TaggedImageOf(fixtures::FullSet()), false));
    EXPECT_EQ("Factory", set.name);
    EXPECT_EQ(4u, set.productType);
    EXPECT_THAT(set.outputModeNames, ElementsAre("Mine", "Speakers", "Headphones"));
    EXPECT_THAT(set.outputModeIds, ElementsAre(9, 0, 2));
    ASSERT_EQ(6, set.GetPresetCount());
    // Records are never merged into a preset of the same modes already in the set.
    EXPECT_THAT(set.GetPreset(0)->paramIds, ElementsAre(99));
    EXPECT_EQ("Movie", set.GetPreset(1)->name);
}

TEST(TaggedImage, NoCutOrOverwrittenByteMakesTheReaderPassTheEnd)
{
    const Bytes image = TaggedImageOf(fixtures::FullSet());
    for (size_t cut = 0; cut < image.size(); ++cut) {
        SCOPED_TRACE(cut);
        COxilAudioPresetSet read;
        // Exactly sized copies, so that a read past the end leaves the allocation.
        const Bytes plain(image.begin(), image.begin() + cut);
        EXPECT_FALSE(ReadTagged(read, plain));
        EXPECT_EQ("File is corrupted", read.lastError);
        const Bytes inside = CutInsideBlock(image, cut);
        if (!ReadTagged(read, inside)) {
            EXPECT_EQ("File is corrupted", read.lastError);
        }
    }
    for (size_t at = 0; at < image.size(); ++at)
        for (uint8_t value : {0x00, 0x7F, 0xFF}) {
            Bytes changed = image;
            changed[at] = value;
            COxilAudioPresetSet read;
            if (!ReadTagged(read, changed)) {
                EXPECT_EQ("File is corrupted", read.lastError) << at;
            }
        }
}

} // namespace
