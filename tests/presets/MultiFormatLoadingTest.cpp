/*
 * Checks that loading data of unknown form finds the reader that takes it, be it a legacy image, a
 * tagged image or one of two driver texts. Unlike the single readers, loading also sorts the
 * parameters and drops repeated identifiers, and it empties the set when no reader takes the data.
 * An unreadable file is different: it fails before any data is tried, so the set stays as it was.
 * The last test feeds damaged inputs to the loader and to the registry export parser.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"
#include "RegistryExport.h"
#include "TextFormatFixtures.h"
#include "WholeFile.h"

using ::testing::ElementsAre;
using ::testing::EndsWith;
using fixtures::AddPreset;
using fixtures::BytesOf;
using fixtures::HexList;

namespace {

// One preset of modes (1, 2) whose identifiers repeat and stand out of order: 20, 3, 20.
COxilAudioPresetSet UnsortedSet()
{
    COxilAudioPresetSet set;
    // After loading, 3 = 2.0 comes first and 20 keeps 3.0, its last value, not 1.0.
    COxilAudioPreset& preset = AddPreset(set, 1, 2, {20, 3, 20}, {1.0, 2.0, 3.0});
    preset.name = "Unsorted";
    return set;
}

std::string MrvText(const Bytes& legacyImage)
{
    // The section number 5 is what gives the preset its name and source, "MrvInf:5".
    return "[CusEffectSettings5.AddReg]\r\nHKR,EffectSettings,MNVORLA20,1," + HexList(legacyImage) + "\r\n";
}

// Value bytes stand low byte first, so f0,3f at the end is 1.0 and 00,40 is 2.0. Identifier 20
// comes before 3 to give the sort something to do.
constexpr char kVolquinText[] =
    "HKLM,SOFTWARE\\Volquin\\OXIL\\Night,20,0x1,00,00,00,00,00,00,f0,3f\r\n"
    "HKLM,SOFTWARE\\Volquin\\OXIL\\Night,3,0x1,00,00,00,00,00,00,00,40\r\n";

// The default source matters to the legacy image, which holds no name: its preset is called
// "Night" after this path.
bool Load(COxilAudioPresetSet& set, const Bytes& data, const char* source = "C:\\Sets\\Night.bin")
{
    return set.LoadFromMemory(data.data(), data.size(), source);
}

TEST(MultiFormatLoading, EachFormIsTakenByItsReaderAndLeftSorted)
{
    const Bytes legacy = fixtures::LegacyImageOf(UnsortedSet());
    const struct {
        const char* name;
        Bytes data;
        const char* presetName;
        const char* source;
        int outputMode;
    } cases[] = {
        {"legacy image", legacy, "Night", "C:\\Sets\\Night.bin", 1},
        {"Morvane driver text", BytesOf(MrvText(legacy)), "MrvInf:5", "MrvInf:5", 1},
        {"Volquin driver text", BytesOf(kVolquinText), "Night", "", -1},
        {"tagged image", fixtures::TaggedImageOf(UnsortedSet()), "Unsorted", "", 1},
        // The text readers stop at the first NUL byte.
        {"Morvane text before a NUL", BytesOf(MrvText(legacy) + std::string(1, '\0') + kVolquinText), "MrvInf:5",
         "MrvInf:5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet set;
        // A preset of other modes that must be gone afterwards, since loading replaces the set's
        // content.
        AddPreset(set, 9, 9, {1}, {1.0});
        ASSERT_TRUE(Load(set, c.data));
        ASSERT_EQ(1, set.GetPresetCount());
        const COxilAudioPreset& preset = *set.GetPreset(0);
        EXPECT_EQ(c.presetName, preset.name);
        EXPECT_EQ(c.source, preset.source);
        EXPECT_EQ(c.outputMode, preset.outputMode);
        // Each identifier once, ascending; a repeated one keeps its last value.
        EXPECT_THAT(preset.paramIds, ElementsAre(3, 20));
        // Output mode -1 marks the Volquin case, whose text gives 20 once, as 1.0; the other forms
        // come from the unsorted set and end with 3.0.
        EXPECT_THAT(preset.paramValues, ElementsAre(2.0, c.outputMode == -1 ? 1.0 : 3.0));
    }
}

TEST(MultiFormatLoading, EarlierReadersComeFirst)
{
    // A Morvane text that holds Volquin lines too is Morvane's.
    COxilAudioPresetSet set;
    // The count of 1 shows that the readers do not add up: once one succeeds, the Volquin lines
    // are not read.
    ASSERT_TRUE(Load(set, BytesOf(MrvText(fixtures::LegacyImageOf(UnsortedSet())) + kVolquinText)));
    ASSERT_EQ(1, set.GetPresetCount());
    EXPECT_EQ("MrvInf:5", set.GetPreset(0)->name);

    // A Morvane blob that fails ends that reader's turn; the Volquin reader takes the text.
    ASSERT_TRUE(Load(set, BytesOf(MrvText({'M', 'N', 'O', 'L'}) + kVolquinText)));
    ASSERT_EQ(1, set.GetPresetCount());
    // Volquin lines carry no modes, so -1 tells that reader's preset from a Morvane one, which
    // would have 1.
    EXPECT_EQ(-1, set.GetPreset(0)->outputMode);
}

TEST(MultiFormatLoading, DataThatNoReaderTakesLeavesTheSetEmpty)
{
    // The last text has the legacy magic but no length after it, so it must fail like data of no
    // known form.
    for (const std::string& text : {std::string("neither XML nor INF text"), std::string(), std::string("MNOL")}) {
        SCOPED_TRACE(text);
        COxilAudioPresetSet set = UnsortedSet();
        // The name has to go along with the presets, though the legacy reader alone would leave a
        // set untouched on a bad head.
        set.name = "kept?";
        EXPECT_FALSE(Load(set, BytesOf(text)));
        EXPECT_EQ(0, set.GetPresetCount());
        EXPECT_EQ("", set.name);
        EXPECT_EQ("File is corrupted", set.lastError);
    }
    COxilAudioPresetSet set = UnsortedSet();
    // A null pointer is refused even with a size of 10, and must not be read.
    EXPECT_FALSE(set.LoadFromMemory(nullptr, 10, nullptr));
    EXPECT_EQ("File is corrupted", set.lastError);
}

TEST(MultiFormatLoading, FromAFile)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "oxil-multi-format-test.bin";
    const Bytes legacy = fixtures::LegacyImageOf(UnsortedSet());
    ASSERT_TRUE(WriteWholeFile(path.string().c_str(), legacy.data(), legacy.size()));
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.LoadFromFile(path.string().c_str()));
    // Removed only after loading, so that the same path then serves as the file that cannot be
    // opened.
    std::filesystem::remove(path);
    ASSERT_EQ(1, set.GetPresetCount());
    EXPECT_EQ(path.string(), set.GetPreset(0)->source);
    EXPECT_THAT(set.GetPreset(0)->name, EndsWith("oxil-multi-format-test"));

    // A file that cannot be read leaves the set as it was.
    EXPECT_FALSE(set.LoadFromFile(path.string().c_str()));
    EXPECT_EQ("Failed to open file: " + path.string(), set.lastError);
    EXPECT_EQ(1, set.GetPresetCount());
    // A null path is treated as a file that does not open, with nothing after the colon in the
    // message.
    EXPECT_FALSE(set.LoadFromFile(nullptr));
    EXPECT_EQ("Failed to open file: ", set.lastError);
}

// The valid inputs of every text and binary form, for the cut and overwrite runs below.
std::vector<std::pair<const char*, Bytes>> ValidInputs()
{
    const COxilAudioPresetSet full = fixtures::FullSet();
    const Bytes legacy = fixtures::LegacyImageOf(full);
    const Bytes tagged = fixtures::TaggedImageOf(full);
    // Holds two kinds of value under two keys: a whole tagged image as binary data, and a single
    // parameter, 7 = 0.5.
    const std::string exportText =
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default]\r\n" +
        fixtures::ExportedBinaryValue("DefaultPreset1", tagged) + "\r\n[K]\r\n\"Param7\"=hex:" +
        fixtures::DoubleHex(0.5) + "\r\n";
    return {{"legacy image", legacy},
            {"tagged image", tagged},
            {"Morvane text", BytesOf(MrvText(legacy))},
            {"Volquin text", BytesOf(kVolquinText)},
            {"registry export", BytesOf(exportText)}};
}

TEST(MultiFormatLoading, NoCutOrOverwrittenByteMakesAReaderPassItsData)
{
    for (const auto& [name, input] : ValidInputs()) {
        SCOPED_TRACE(name);
        // Exactly sized copies, so that a read past the end leaves the allocation.
        for (size_t cut = 0; cut <= input.size(); ++cut) {
            const Bytes data(input.begin(), input.begin() + cut);
            COxilAudioPresetSet set;
            // The result is ignored because some cuts still load, such as a text that loses only
            // its line end. The run is about reads past the data.
            Load(set, data);
            PresetSetList sets;
            ParsePresetSets(nullptr, data.data(), data.size(), sets);
        }
        // The values include characters the texts are built from, such as separators, brackets,
        // quotes and a hex digit, as well as NUL, which ends a text early.
        for (size_t at = 0; at < input.size(); ++at)
            for (char value : {'\0', '\x7F', '\xFF', ',', '\n', '[', '"', '\\', 'f'}) {
                Bytes data = input;
                data[at] = static_cast<uint8_t>(value);
                COxilAudioPresetSet set;
                if (!Load(set, data)) {
                    // Whichever reader failed last, the caller sees this one message, never a
                    // single reader's own, such as "No preset has been found".
                    EXPECT_EQ("File is corrupted", set.lastError) << at;
                }
                PresetSetList sets;
                ParsePresetSets(nullptr, data.data(), data.size(), sets);
            }
    }
}

} // namespace
