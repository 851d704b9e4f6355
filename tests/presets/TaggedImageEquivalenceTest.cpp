// The tagged image's writer and reader against their reference (ReferenceTaggedImage.h), over the
// images that seed the tagged reader's fuzz target, every cut of them and bytes overwritten in
// them: the same answer, the same image and the same set, field for field.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzSeedSets.h"
#include "OxilAudioPresetSet.h"
#include "ReferenceTaggedImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Doubles compared by their bits, so that a NaN read from the bytes equals itself.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Every field that the reader fills, and the error text.
void ExpectSameSet(const COxilAudioPresetSet& expected, const COxilAudioPresetSet& actual)
{
    EXPECT_EQ(expected.name, actual.name);
    EXPECT_EQ(expected.productType, actual.productType);
    EXPECT_EQ(expected.headerByte, actual.headerByte);
    EXPECT_EQ(expected.versionMajor, actual.versionMajor);
    EXPECT_EQ(expected.versionMinor, actual.versionMinor);
    EXPECT_EQ(expected.versionThird, actual.versionThird);
    EXPECT_EQ(expected.headerWord, actual.headerWord);
    EXPECT_EQ(expected.outputModeNames, actual.outputModeNames);
    EXPECT_EQ(expected.outputModeIds, actual.outputModeIds);
    EXPECT_EQ(expected.lastError, actual.lastError);
    ASSERT_EQ(expected.GetPresetCount(), actual.GetPresetCount());
    for (int i = 0; i < expected.GetPresetCount(); ++i) {
        SCOPED_TRACE(i);
        const COxilAudioPreset& a = *expected.GetPreset(i);
        const COxilAudioPreset& b = *actual.GetPreset(i);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.extraText, b.extraText);
        EXPECT_EQ(a.outputMode, b.outputMode);
        EXPECT_EQ(a.soundMode, b.soundMode);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.typeMask, b.typeMask);
        EXPECT_EQ(a.priority, b.priority);
        EXPECT_EQ(a.paramIds, b.paramIds);
        EXPECT_TRUE(SameBits(a.paramValues, b.paramValues));
        EXPECT_EQ(a.chunkIds, b.chunkIds);
        EXPECT_EQ(a.chunks, b.chunks);
    }
}

// Both readers on the bytes, into a fresh set and, without clearing, into a set that holds one
// already; then both writers on what was read.
void ExpectSameReading(const Bytes& bytes)
{
    for (bool clearFirst : {true, false}) {
        COxilAudioPresetSet expected = fixtures::FullSet();
        COxilAudioPresetSet actual = fixtures::FullSet();
        const bool expectedRead = reference::ReadBinary(expected, bytes.data(), bytes.size(), clearFirst);
        ASSERT_EQ(expectedRead, actual.ReadBinary(bytes.data(), bytes.size(), clearFirst)) << clearFirst;
        ExpectSameSet(expected, actual);
        Bytes expectedImage;
        Bytes actualImage = {1};
        EXPECT_EQ(reference::WriteBinary(expected, expectedImage), actual.WriteBinary(actualImage));
        EXPECT_EQ(expectedImage, actualImage);
    }
}

TEST(TaggedImageEquivalence, WriterAndReaderAgreeWithTheReferenceOnTheFuzzSeeds)
{
    for (const fixtures::NamedSet& seed : fixtures::SeedSets()) {
        SCOPED_TRACE(seed.name);
        Bytes image;
        Bytes expected;
        ASSERT_TRUE(reference::WriteBinary(seed.set, expected));
        ASSERT_TRUE(seed.set.WriteBinary(image));
        ASSERT_EQ(expected, image);

        // Every cut of a small image and every byte overwritten; about 50 of a larger one's,
        // spread over the whole image (an odd step, so that they fall on every kind of field).
        const size_t step = image.size() <= 1024 ? 1 : image.size() / 50 | 1;
        for (size_t cut = 0; cut <= image.size(); cut += step) {
            SCOPED_TRACE(cut);
            ExpectSameReading(Bytes(image.begin(), image.begin() + cut));
        }
        for (size_t at = 0; at < image.size(); at += step)
            for (uint8_t value : {0x00, 0x05, 0xFF}) {
                SCOPED_TRACE(at);
                Bytes changed = image;
                changed[at] = value;
                ExpectSameReading(changed);
            }
    }
}

TEST(TaggedImageEquivalence, WriterRefusesWhatTheReferenceRefuses)
{
    std::vector<COxilAudioPresetSet> sets(4, fixtures::FullSet());
    sets[0].name = std::string(256, 'n');
    sets[1].GetPreset(2)->extraText = std::string(256, 'x');
    sets[2].outputModeNames[1] = std::string(300, 'm');
    sets[3].GetPreset(0)->chunks[0] = Bytes(70000, 1);
    for (const COxilAudioPresetSet& set : sets) {
        Bytes expected = {1};
        Bytes image = {1};
        EXPECT_EQ(reference::WriteBinary(set, expected), set.WriteBinary(image));
        EXPECT_EQ(expected, image);
    }
}

} // namespace
