/*
 * Checks the reader and writer of the legacy preset image byte by byte: an 8-byte head of magic
 * and length, then records of parameters and chunks that carry their modes. Small builders put
 * images together by hand, so that the reader also meets bytes that did not come from the writer.
 * The tests cover the layout, the round trip, merging into a set that already holds presets, and
 * failure, where a bad head leaves the set alone but a bad record keeps what was read before it.
 * The last test cuts and overwrites a full image to look for reads past its end.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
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

Bytes LegacyImageOf(const COxilAudioPresetSet& set)
{
    Bytes image;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so need a
    // void function.
    EXPECT_TRUE(set.WriteLegacyBinary(image));
    // The announced size must match what is written, since a caller may rely on it without writing
    // first.
    EXPECT_EQ(static_cast<size_t>(set.GetLegacyBinarySize()), image.size());
    return image;
}

bool ReadLegacy(COxilAudioPresetSet& set, const Bytes& image, bool clearFirst = true, const char* source = nullptr)
{
    return set.ReadLegacyBinary(image.data(), image.size(), source, clearFirst);
}

// The head with a length that agrees with the records after it.
Bytes LegacyImage(const Bytes& records)
{
    // The length stays zero until the records are in place. It counts only the bytes after the
    // head, so one parameter record gives 16, not 24.
    Bytes image = {'M', 'N', 'O', 'L', 0, 0, 0, 0};
    image.insert(image.end(), records.begin(), records.end());
    PutU32(image, 4, static_cast<uint32_t>(records.size()));
    return image;
}

// A parameter record: output mode, sound mode, identifier, kind 0 and the value.
Bytes ParamRecord(uint8_t outputMode, uint8_t soundMode, uint16_t id, double value)
{
    // The eight bytes are the record's head: modes at 0 and 1, identifier at 2, kind at 4. The
    // value follows them.
    Bytes record = {outputMode, soundMode, 0, 0, 0, 0, 0, 0};
    PutU16(record, 2, id);
    uint64_t bits = 0;
    // Copying the bits and shifting them out gives low byte first on any host: 0.5 ends in E0 3F.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        record.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return record;
}

// Joins records in the order written, which is the order the reader meets them in. The left
// operand is a copy, so named records can be used again.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LegacyImage, ParameterAndChunkRecordsAreSpelledOut)
{
    COxilAudioPresetSet set;
    // Identifiers 300 and 1254 need both bytes of their field: 0x012C is stored as 2C 01 and
    // 0x04E6 as E6 04. Three records of 16 bytes make the length 48.
    COxilAudioPreset& preset = AddPreset(set, 1, -1, {7, 300, 1254}, {0.5, 1.0, -2.0});
    preset.SetChunk(40, {});  // empty chunks get no record
    EXPECT_THAT(LegacyImageOf(set), ElementsAreArray<uint8_t>({
        'M', 'N', 'O', 'L', 48, 0, 0, 0,  // magic, size - 8
        1, 0xFF, 7, 0, 0, 0, 0, 0,        // output mode, sound mode -1 as 255, id 7, kind 0
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,     //   0.5
        1, 0xFF, 0x2C, 1, 0, 0, 0, 0,     // id 300
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F,     //   1.0
        1, 0xFF, 0xE6, 4, 0, 0, 0, 0,     // id 1254
        0, 0, 0, 0, 0, 0, 0, 0xC0,        //   -2.0
    }));

    COxilAudioPresetSet chunks;
    COxilAudioPreset& holder = AddPreset(chunks, 3, 4);
    // The empty chunk at position 0 gets no record but still counts, so the second is written as
    // 1, and its own identifier 41 is lost. The length 12 is 8 bytes of head, 2 of size and 2 of
    // data.
    holder.chunkIds = {40, 41};
    holder.chunks = {{}, {7, 8}};
    EXPECT_THAT(LegacyImageOf(chunks), ElementsAreArray<uint8_t>({
        'M', 'N', 'O', 'L', 12, 0, 0, 0,
        3, 4, 1, 0, 3, 0, 0, 0,  // modes, the chunk's position 1 as identifier, kind 3
        2, 0, 7, 8,              //   size and bytes
    }));
}

TEST(LegacyImage, RoundTripKeepsParametersByModesAndRenumberedChunksOnly)
{
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadLegacy(read, LegacyImageOf(fixtures::FullSet())));
    EXPECT_EQ("", read.name);
    EXPECT_EQ(0u, read.productType);
    EXPECT_EQ(0, read.headerWord);
    EXPECT_TRUE(read.outputModeNames.empty());

    // Sub-presets land in the first preset of their modes; -1 comes back as 255.
    ASSERT_EQ(3, read.GetPresetCount());
    const COxilAudioPreset& pair01 = *read.GetPreset(0);
    EXPECT_EQ(0, pair01.outputMode);
    EXPECT_EQ(1, pair01.soundMode);
    // The base preset's 1, 7, 300 come first, then the parameters of its two sub-presets. A record
    // has no field for the mask, so nothing keeps them apart and 7 appears three times.
    EXPECT_THAT(pair01.paramIds, ElementsAre(1, 7, 300, 7, 1000, 7));
    EXPECT_THAT(pair01.paramValues, ElementsAre(1.0, -0.5, 1e-300, 0.25, 1254.0, 0.75));
    EXPECT_THAT(pair01.chunkIds, ElementsAre(0, 2));
    EXPECT_THAT(pair01.chunks, ElementsAre(PresetChunk{1, 2, 3}, PresetChunk{9}));
    double value = 0;
    ASSERT_TRUE(pair01.GetParamValue(7, value));
    // With repeated identifiers the lookup returns the first, here the base preset's value and not
    // 0.25 or 0.75 from the sub-presets.
    EXPECT_EQ(-0.5, value);
    for (int i = 0; i < read.GetPresetCount(); ++i) {
        const COxilAudioPreset& preset = *read.GetPreset(i);
        EXPECT_EQ("", preset.name + preset.extraText + preset.source);
        EXPECT_EQ(0u, preset.typeMask);
        EXPECT_EQ(0, preset.flags);
        EXPECT_EQ(0, preset.priority);
    }
    EXPECT_EQ(2, read.GetPreset(1)->outputMode);
    EXPECT_EQ(255, read.GetPreset(1)->soundMode);
    EXPECT_EQ(200, read.GetPreset(2)->outputMode);
}

// The name is the file name without folder and extension, while the source keeps the whole path.
TEST(LegacyImage, ReaderNamesNewPresetsAfterTheSource)
{
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadLegacy(read, LegacyImage(ParamRecord(0, 1, 5, 1.0)), true, "C:\\Presets\\Night.bin"));
    EXPECT_EQ("Night", read.GetPreset(0)->name);
    EXPECT_EQ("C:\\Presets\\Night.bin", read.GetPreset(0)->source);
}

// Success depends on whether the set holds a preset at the end, not on whether the image brought
// one. The same head therefore fails on an empty set and succeeds on one that keeps its preset.
TEST(LegacyImage, HeadAloneFindsNoPresetUnlessTheSetHoldsSome)
{
    const Bytes head = LegacyImage({});
    COxilAudioPresetSet empty;
    EXPECT_FALSE(ReadLegacy(empty, head));
    EXPECT_EQ("No preset has been found", empty.lastError);

    COxilAudioPresetSet holding;
    AddPreset(holding, 0, 0, {1}, {1.0});
    EXPECT_TRUE(ReadLegacy(holding, head, false));
    EXPECT_EQ(1, holding.GetPresetCount());
    // Clearing first, after a valid head, leaves nothing to find.
    EXPECT_FALSE(ReadLegacy(holding, head, true));
    EXPECT_EQ("No preset has been found", holding.lastError);
    EXPECT_EQ(0, holding.GetPresetCount());
}

TEST(LegacyImage, ClearingFirstReplacesWhatTheSetHeldAndKeepingAppends)
{
    // Modes the set lacks, then those of the full set's base preset (its two sub-presets come
    // after it) and of its last preset.
    const Bytes image = LegacyImage(ParamRecord(3, 4, 5, 5.0) + ParamRecord(0, 1, 6, 6.0) + ParamRecord(200, 3, 8, 8.0));
    for (bool clearFirst : {true, false}) {
        SCOPED_TRACE(clearFirst);
        COxilAudioPresetSet set = fixtures::FullSet();
        ASSERT_TRUE(ReadLegacy(set, image, clearFirst));
        // Cleared, the three pairs of modes make three presets. Kept, only (3, 4) is new to the
        // five presets of the full set, which gives six.
        EXPECT_EQ(clearFirst ? 3 : 6, set.GetPresetCount());
        EXPECT_EQ(clearFirst ? "" : "Factory", set.name);
        // A new preset goes to the end, so it is at index 5 behind the five kept ones, or at 0
        // when it is the first.
        const COxilAudioPreset& added = *set.GetPreset(clearFirst ? 0 : 5);
        EXPECT_EQ(3, added.outputMode);
        EXPECT_THAT(added.paramIds, ElementsAre(5));
        if (clearFirst)
            continue;
        // Records of modes the set holds join the first preset of those modes, whatever its mask.
        EXPECT_THAT(set.GetPreset(0)->paramIds, ElementsAre(1, 7, 300, 6));
        // This sub-preset has the modes of the record for identifier 6 as well, but the search
        // stops at the first match and leaves it alone.
        EXPECT_THAT(set.GetPreset(2)->paramIds, ElementsAre(7));
        EXPECT_THAT(set.GetPreset(4)->paramIds, ElementsAre(6, 8));
    }
}

TEST(LegacyImage, RecordsAreAppendedAsTheyStandAndOtherKindsAreHeadsAlone)
{
    // Kind 5 is neither parameter nor chunk: the reader steps over its 8 bytes and goes on with
    // the next record. Its identifier 9 must turn up in no preset.
    const Bytes kindFive = {0, 1, 9, 0, 5, 0, 0, 0};
    const Bytes image = LegacyImage(ParamRecord(0, 1, 7, 1.0) + kindFive + ParamRecord(0, 1, 7, 2.0) +
                                    Bytes(16, 0));  // 16 zero bytes: one more parameter record
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadLegacy(read, image));
    ASSERT_EQ(2, read.GetPresetCount());
    // This reader does not sort or merge repeated identifiers; both values of 7 stay in record
    // order.
    EXPECT_THAT(read.GetPreset(0)->paramIds, ElementsAre(7, 7));
    EXPECT_THAT(read.GetPreset(0)->paramValues, ElementsAre(1.0, 2.0));
    double value = 0;
    ASSERT_TRUE(read.GetPreset(0)->GetParamValue(7, value));
    EXPECT_EQ(1.0, value);
    // Zero padding is not ignored: sixteen zero bytes read as modes (0, 0), identifier 0, kind 0
    // and value 0.0, and make a preset of their own.
    const COxilAudioPreset& zero = *read.GetPreset(1);
    EXPECT_EQ(0, zero.outputMode);
    EXPECT_EQ(0, zero.soundMode);
    EXPECT_THAT(zero.paramIds, ElementsAre(0));
    EXPECT_THAT(zero.paramValues, ElementsAre(0.0));
}

// The head's length bounds nothing: records after it are read to the end of the data.
TEST(LegacyImage, DataBeyondTheDeclaredLengthIsStillRead)
{
    Bytes image = LegacyImage(ParamRecord(0, 1, 7, 1.0));
    image.insert(image.end(), 16, 0);  // 16 zero bytes appended, the length left as it was
    // Makes sure the length still covers the first record only; otherwise the test would prove
    // nothing about data beyond it.
    ASSERT_EQ(16u, GetU32(image, 4));
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadLegacy(read, image));
    ASSERT_EQ(2, read.GetPresetCount());
    EXPECT_THAT(read.GetPreset(1)->paramIds, ElementsAre(0));
    EXPECT_THAT(read.GetPreset(1)->paramValues, ElementsAre(0.0));
}

TEST(LegacyImage, RecordThatDoesNotFitFailsAndKeepsTheRecordsBefore)
{
    const Bytes first = ParamRecord(0, 1, 7, 1.0);
    const Bytes second = ParamRecord(0, 2, 8, 2.0);
    // Its modes are those of the first record, so a chunk stored too early would show up in that
    // record's preset.
    const Bytes chunkHead = {0, 1, 0, 0, 3, 0, 0, 0, 200, 0};  // a block of 200 bytes follows
    // Each case stops inside a different field: 7 bytes are short of a record head, 12 hold a head
    // and half a value, and 9 hold a head and half of a size field. The chunk of 200 bytes has
    // only 16 left to take.
    const struct {
        const char* name;
        Bytes records;
    } cases[] = {
        {"seven bytes after the last record", first + Bytes(7, 0)},
        {"parameter head without its value", first + Bytes(second.begin(), second.begin() + 12)},
        {"chunk whose size runs past the data", first + chunkHead + ParamRecord(0, 3, 9, 3.0)},
        {"chunk head without its size", first + Bytes(chunkHead.begin(), chunkHead.begin() + 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet read;
        EXPECT_FALSE(ReadLegacy(read, LegacyImage(c.records)));
        EXPECT_EQ("File is corrupted", read.lastError);
        // The cut parameter record has modes (0, 2), so a count of 1 also shows that no empty
        // preset is made for a record that fails.
        ASSERT_EQ(1, read.GetPresetCount());
        EXPECT_THAT(read.GetPreset(0)->paramIds, ElementsAre(7));
        EXPECT_TRUE(read.GetPreset(0)->chunks.empty());
    }
}

TEST(LegacyImage, BadHeadLeavesTheSetUntouched)
{
    Bytes wrongMagic = LegacyImageOf(fixtures::FullSet());
    std::copy_n("KZPT", 4, wrongMagic.begin());
    Bytes longerThanData = LegacyImage(ParamRecord(0, 0, 1, 1.0));
    // One more than the 16 bytes of records present, the smallest length that must be refused.
    PutU32(longerThanData, 4, 17);
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {{"magic KZPT", wrongMagic},
                 {"length past the data", longerThanData},
                 {"head cut short", Bytes(longerThanData.begin(), longerThanData.begin() + 7)},
                 {"no data", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet set = fixtures::FullSet();
        // Clearing is asked for, yet the five presets stay: the head is checked before anything is
        // removed.
        EXPECT_FALSE(ReadLegacy(set, c.data, true));
        EXPECT_EQ("File is corrupted", set.lastError);
        EXPECT_EQ(5, set.GetPresetCount());
        EXPECT_EQ("Factory", set.name);
    }
}

TEST(LegacyImage, WriterRefusesABlockItsSizeFieldCannotHold)
{
    COxilAudioPresetSet set = fixtures::FullSet();
    // The size field has 16 bits, so 65536 is the first size that does not fit; stored anyway it
    // would wrap to 0.
    set.GetPreset(1)->SetChunk(5, PresetChunk(65536, 1));
    // Starts with a byte in it, to show that a refused write empties the buffer.
    Bytes image = {1};
    EXPECT_FALSE(set.WriteLegacyBinary(image));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(set.SaveLegacyBinary("never-written.bin"));

    // One byte less gives 65535, the largest block that fits.
    set.GetPreset(1)->chunks.back().pop_back();
    COxilAudioPresetSet read;
    ASSERT_TRUE(ReadLegacy(read, LegacyImageOf(set)));
    // The chunk was set on the sub-preset at index 1, and comes back in preset 0 because both have
    // the same modes.
    EXPECT_EQ(65535u, read.GetPreset(0)->chunks.back().size());
}

TEST(LegacyImage, NoCutOrOverwrittenByteMakesTheReaderPassTheEnd)
{
    const Bytes image = LegacyImageOf(fixtures::FullSet());
    for (size_t cut = 0; cut < image.size(); ++cut) {
        SCOPED_TRACE(cut);
        COxilAudioPresetSet read;
        // Exactly sized copies, so that a read past the end leaves the allocation.
        const Bytes plain(image.begin(), image.begin() + cut);
        // The declared length is still that of the whole image, so every cut fails at the head
        // check. A cut below 8 bytes has no complete length field to patch and stops here.
        EXPECT_FALSE(ReadLegacy(read, plain));
        EXPECT_EQ("File is corrupted", read.lastError);
        if (cut < 8)
            continue;
        Bytes agreeing = plain;
        // With a length that agrees, the head passes and the cut reaches the record loop. A cut
        // between two records may then read well, so only the message of a failure is checked.
        PutU32(agreeing, 4, static_cast<uint32_t>(cut - 8));
        if (!ReadLegacy(read, agreeing)) {
            EXPECT_THAT(read.lastError, testing::AnyOf("File is corrupted", "No preset has been found"));
        }
    }
    // A 3 in a kind byte turns a parameter into a chunk, whose size is then taken from value
    // bytes; 0xFF makes lengths and sizes run past the data.
    for (size_t at = 0; at < image.size(); ++at)
        for (uint8_t value : {0x00, 0x03, 0xFF}) {
            Bytes changed = image;
            changed[at] = value;
            COxilAudioPresetSet read;
            if (!ReadLegacy(read, changed)) {
                EXPECT_THAT(read.lastError, testing::AnyOf("File is corrupted", "No preset has been found")) << at;
            }
        }
}

} // namespace
