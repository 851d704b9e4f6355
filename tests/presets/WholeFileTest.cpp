/*
 * Exercises the whole-file read and write helpers, and the savers of a preset set built on the
 * same idea, against real files in a temporary folder. The fixture empties and recreates that
 * folder before a test and removes it afterwards, so no test sees another's files. Saved files are
 * read back and compared with the bytes the in-memory writers produce.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageBytes.h"
#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"
#include "WholeFile.h"

namespace {

class WholeFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / "oxil-whole-file-test";
        // A run that was cut short may have left files behind, and the tests for absent paths need
        // an empty folder.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Returns a temporary string, so a c_str() taken directly from the call is valid only until
    // the end of that full expression.
    std::string PathOf(const char* name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(WholeFile, WrittenBytesReadBackWhole)
{
    const std::string path = PathOf("data.bin");
    const Bytes data = {0, 1, 2, 0xFF, 0x1A, '\r', '\n'};  // binary mode: no byte is translated
    ASSERT_TRUE(WriteWholeFile(path.c_str(), data.data(), data.size()));
    const Bytes shorter = {9};
    ASSERT_TRUE(WriteWholeFile(path.c_str(), shorter.data(), shorter.size()));  // truncates
    // The buffer starts with two bytes to show that reading replaces its contents and does not
    // append.
    Bytes read = {4, 4};
    ASSERT_TRUE(ReadWholeFile(path.c_str(), read));
    EXPECT_EQ(shorter, read);
}

TEST_F(WholeFile, MissingPathsFilesAndBytesAnswerFalse)
{
    const std::string kept = PathOf("kept.bin");
    const Bytes data = {1, 2, 3};
    ASSERT_TRUE(WriteWholeFile(kept.c_str(), data.data(), data.size()));
    EXPECT_FALSE(WriteWholeFile(nullptr, data.data(), data.size()));
    EXPECT_FALSE(WriteWholeFile("", data.data(), data.size()));
    EXPECT_FALSE(WriteWholeFile(PathOf("no-folder/x.bin").c_str(), data.data(), data.size()));
    // Nothing to write: the file is not truncated for it.
    EXPECT_FALSE(WriteWholeFile(kept.c_str(), data.data(), 0));

    Bytes read = {7};
    EXPECT_FALSE(ReadWholeFile(nullptr, read));
    EXPECT_FALSE(ReadWholeFile("", read));
    EXPECT_FALSE(ReadWholeFile(PathOf("absent.bin").c_str(), read));
    // Opening for writing and closing at once leaves a file of zero bytes, which the reader treats
    // as a failure.
    std::fclose(std::fopen(PathOf("empty.bin").c_str(), "wb"));
    EXPECT_FALSE(ReadWholeFile(PathOf("empty.bin").c_str(), read));
    EXPECT_TRUE(read.empty());
    ASSERT_TRUE(ReadWholeFile(kept.c_str(), read));
    EXPECT_EQ(data, read);
}

TEST_F(WholeFile, SaversWriteTheImagesTheWritersMake)
{
    const COxilAudioPresetSet set = fixtures::FullSet();
    const std::string tagged = PathOf("set.bin");
    const std::string legacy = PathOf("set.legacy");
    ASSERT_TRUE(set.SaveBinary(tagged.c_str()));
    ASSERT_TRUE(set.SaveLegacyBinary(legacy.c_str()));
    Bytes expected, read;
    ASSERT_TRUE(set.WriteBinary(expected));
    ASSERT_TRUE(ReadWholeFile(tagged.c_str(), read));
    EXPECT_EQ(expected, read);
    // The buffer still holds the tagged image, so this also needs the writer to replace its
    // contents.
    ASSERT_TRUE(set.WriteLegacyBinary(expected));
    ASSERT_TRUE(ReadWholeFile(legacy.c_str(), read));
    EXPECT_EQ(expected, read);
    EXPECT_FALSE(set.SaveBinary(PathOf("no-folder/set.bin").c_str()));
    EXPECT_FALSE(set.SaveLegacyBinary(""));
}

} // namespace
