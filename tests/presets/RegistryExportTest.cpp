#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BinaryBuffer.h"
#include "PresetImageFixtures.h"
#include "RegistryExport.h"
#include "TextFormatFixtures.h"
#include "WholeFile.h"

using ::testing::ElementsAre;
using fixtures::AddPreset;
using fixtures::DoubleHex;
using fixtures::ExportedBinaryValue;
using fixtures::TaggedImageOf;

namespace {

constexpr char kAudioDefaults[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default]\r\n";

COxilAudioPresetSet DefaultSet()
{
    COxilAudioPresetSet set;
    set.name = "Defaults";
    set.outputModeNames = {"Speakers"};
    set.outputModeIds = {0};
    COxilAudioPreset& preset = AddPreset(set, 0, 1, {3, 7, 20}, {1.0, 0.5, -2.0});
    preset.name = "Movie";
    AddPreset(set, 0, 1, {7}, {0.25}).typeMask = 1;
    return set;
}

std::string ParamLine(int id, double value)
{
    return "\"Param" + std::to_string(id) + "\"=hex:" + DoubleHex(value) + "\r\n";
}

PresetSetList Parse(const std::string& text, bool expected = true)
{
    PresetSetList sets;
    EXPECT_EQ(expected, ParseRegistryExportText(text.c_str(), sets));
    return sets;
}

void ExpectDefaultSet(const COxilAudioPresetSet& set, const char* origin)
{
    const COxilAudioPresetSet expected = DefaultSet();
    EXPECT_EQ(origin, set.origin);
    EXPECT_EQ(expected.name, set.name);
    EXPECT_EQ(expected.outputModeNames, set.outputModeNames);
    ASSERT_EQ(2, set.GetPresetCount());
    EXPECT_TRUE(set == expected);
    EXPECT_EQ(1u, set.GetPreset(1)->typeMask);
}

TEST(RegistryExport, BlobOverSeveralLinesBecomesALabelledSet)
{
    const std::string blob = ExportedBinaryValue("DefaultPreset1", TaggedImageOf(DefaultSet()));
    std::string blobWithBlankLine = blob;
    blobWithBlankLine.insert(blob.find("\r\n") + 2, "\r\n");
    const struct {
        const char* name;
        std::string text;
        bool lineFeedsOnly;
    } cases[] = {
        {"ended by a line after the next key header",
         std::string("Windows Registry Editor Version 5.00\r\n\r\n") + kAudioDefaults + blob + "\r\n" +
             "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\General]\r\n\"Other\"=dword:00000001\r\n",
         false},
        {"ended by the end of the text after a key header",
         kAudioDefaults + blob + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\General]\r\n", false},
        {"ended by the end of the text", kAudioDefaults + blob, false},
        // Without carriage returns a blank line is skipped and does not end the blob.
        {"line feeds only", std::string("\r\n\r\n") + kAudioDefaults + blobWithBlankLine, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        if (c.lineFeedsOnly)
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        const PresetSetList sets = Parse(text);
        ASSERT_EQ(1u, sets.size());
        ExpectDefaultSet(*sets[0], "OxilAudio - DefaultPreset1");
    }
}

TEST(RegistryExport, BlobsOfEveryKeyAndTheParameterSetAfterThem)
{
    COxilAudioPresetSet second = DefaultSet();
    second.name = "Second";
    // Two values of one key, the second right after the first; then the next key's value after a
    // blank line and a key header that hold no blob.
    const std::string text =
        std::string(kAudioDefaults) + ExportedBinaryValue("DefaultPreset", TaggedImageOf(DefaultSet())) +
        ExportedBinaryValue("DefaultPreset1", TaggedImageOf(second)) + "\r\n" +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint\\Mode 0,1,0]\r\n" + ParamLine(7, 0.5) +
        ParamLine(3, 1.0) + ParamLine(7, -1.0) +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default]\r\n" +
        ExportedBinaryValue("DefaultPreset2", TaggedImageOf(DefaultSet())) + "\r\n" +
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n" + ParamLine(7, 2.0);
    const PresetSetList sets = Parse(text);
    ASSERT_EQ(4u, sets.size());
    ExpectDefaultSet(*sets[0], "OxilAudio - DefaultPreset");
    EXPECT_EQ("OxilAudio - DefaultPreset1", sets[1]->origin);
    EXPECT_EQ("Second", sets[1]->name);
    ExpectDefaultSet(*sets[2], "OxilVoice - DefaultPreset2");

    const COxilAudioPresetSet& parameters = *sets[3];
    EXPECT_EQ("Parameter - Presets", parameters.origin);
    ASSERT_EQ(2, parameters.GetPresetCount());
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint\\Mode 0,1,0", parameters.GetPreset(0)->name);
    // Sorted, identifier 7 once with its second value.
    EXPECT_THAT(parameters.GetPreset(0)->paramIds, ElementsAre(3, 7));
    EXPECT_THAT(parameters.GetPreset(0)->paramValues, ElementsAre(1.0, -1.0));
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", parameters.GetPreset(1)->name);
    EXPECT_THAT(parameters.GetPreset(1)->paramValues, ElementsAre(2.0));
}

TEST(RegistryExport, ParameterLines)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<uint32_t> ids;  // of the one preset; none when no set comes back
        const char* presetName;
    } cases[] = {
        {"before any key header", ParamLine(12, 1.0), {12}, "Parameter - Presets"},
        {"identifier taken as unsigned", "[K]\r\n" + ParamLine(-1, 1.0), {0xFFFFFFFFu}, "K"},
        {"seven bytes", "[K]\r\n\"Param5\"=hex:00,00,00,00,00,00,f0\r\n", {}, ""},
        {"blank before a comma", "[K]\r\n\"Param5\"=hex:00 ,00,00,00,00,00,f0,3f\r\n", {}, ""},
        {"blanks before numbers", "[K]\r\n\"Param5\"=hex: 00, 00,00,00,00,00,f0,3f\r\n", {5}, "K"},
        {"value of another type", "[K]\r\n\"Param5\"=dword:00000001\r\n", {}, ""},
        {"blanks around the key header's opening bracket", "  [  K]\r\n" + ParamLine(5, 1.0), {5}, "K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PresetSetList sets = Parse(c.text, !c.ids.empty());
        if (c.ids.empty()) {
            EXPECT_TRUE(sets.empty());
            continue;
        }
        ASSERT_EQ(1u, sets.size());
        ASSERT_EQ(1, sets[0]->GetPresetCount());
        EXPECT_EQ(c.presetName, sets[0]->GetPreset(0)->name);
        EXPECT_EQ(c.ids, sets[0]->GetPreset(0)->paramIds);
    }
}

TEST(RegistryExport, KeyTextsAndValueNamesAreBounded)
{
    const std::string image = ExportedBinaryValue("DefaultPreset1", TaggedImageOf(DefaultSet()));
    // A key text over 1024 characters is cut; a value's parameter goes to the cut name.
    const std::string longKey(1100, 'k');
    PresetSetList sets = Parse("[" + longKey + "]\r\n" + ParamLine(1, 1.0));
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(longKey.substr(0, 1024), sets[0]->GetPreset(0)->name);

    // A value-name suffix of 1024 characters starts a blob; one of 1025 does not.
    for (size_t length : {1024u, 1025u}) {
        SCOPED_TRACE(length);
        std::string text = kAudioDefaults + image;
        text.replace(text.find("DefaultPreset1") + 13, 1, std::string(length, '1'));
        sets = Parse(text, length == 1024);
        ASSERT_EQ(length == 1024 ? 1u : 0u, sets.size());
        if (length == 1024) {
            EXPECT_EQ("OxilAudio - DefaultPreset" + std::string(length, '1'), sets[0]->origin);
        }
    }
}

TEST(RegistryExport, BlobTokensAreReadAsTwoDigitNumbers)
{
    // A legacy image takes no byte more or less, so each token must give exactly one byte.
    const Bytes image = fixtures::LegacyImageOf(DefaultSet());
    std::string blob = ExportedBinaryValue("DefaultPreset1", image);
    // A token that holds no number repeats the byte before it: the length field's "00,00".
    ASSERT_EQ(0u, image[5]);
    ASSERT_EQ(0u, image[6]);
    blob.replace(blob.find("=hex:") + 5 + 3 * 6, 2, "zz");
    // Only two digits are read: 4d7 gives 0x4D.
    blob.replace(blob.find("=hex:4d") + 5, 2, "4d7");
    // The repeated byte is that of the token before, also when it is not 0: the 0x11 bytes of a
    // value.
    COxilAudioPresetSet elevens;
    AddPreset(elevens, 0, 1, {9}, {DoubleFromBits(0x3FF1111111111111u)});
    const Bytes image11 = fixtures::LegacyImageOf(elevens);
    std::string blob11 = ExportedBinaryValue("DefaultPreset2", image11);
    ASSERT_EQ(0x11u, image11[20]);
    ASSERT_EQ(0x11u, image11[21]);
    blob11.replace(blob11.find("=hex:") + 5 + 3 * 21, 2, "xy");
    // The key header after the blob ends it: the value line after the header adds no byte.
    const std::string text = kAudioDefaults + blob + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n\"Other\"=dword:00000001\r\n" +
                             kAudioDefaults + blob11;
    const PresetSetList sets = Parse(text);
    ASSERT_EQ(2u, sets.size());
    ASSERT_EQ(1, sets[1]->GetPresetCount());
    EXPECT_THAT(sets[1]->GetPreset(0)->paramValues, ElementsAre(DoubleFromBits(0x3FF1111111111111u)));
    // The sub-preset's value joined the base preset of its modes, and the loader sorted them.
    ASSERT_EQ(1, sets[0]->GetPresetCount());
    EXPECT_THAT(sets[0]->GetPreset(0)->paramIds, ElementsAre(3, 7, 20));
    EXPECT_THAT(sets[0]->GetPreset(0)->paramValues, ElementsAre(1.0, 0.25, -2.0));
}

TEST(RegistryExport, BlobEndsAtTheLineOfAnotherValue)
{
    // A legacy image takes no byte more: a line read into its hex list drops the whole set.
    const Bytes legacy = fixtures::LegacyImageOf(DefaultSet());
    const std::string voiceDefaults = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default]\r\n";
    const struct {
        const char* name;
        std::string text;
        size_t parameterPresets;  // in the set of "Param%u" values after the blob's set; 0: none
    } cases[] = {
        {"a value of another type", voiceDefaults + ExportedBinaryValue("DefaultPreset1", legacy) +
                                        "\"Version\"=dword:00000002\r\n", 0},
        {"a parameter value, then a line of hex numbers",
         voiceDefaults + ExportedBinaryValue("DefaultPreset1", legacy) + ParamLine(7, 0.5) + "  01,02\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PresetSetList sets = Parse(c.text);
        ASSERT_EQ(c.parameterPresets == 0 ? 1u : 2u, sets.size());
        EXPECT_EQ("OxilVoice - DefaultPreset1", sets[0]->origin);
        ASSERT_EQ(1, sets[0]->GetPresetCount());
        EXPECT_THAT(sets[0]->GetPreset(0)->paramIds, ElementsAre(3, 7, 20));
        if (c.parameterPresets != 0) {
            EXPECT_EQ(static_cast<int>(c.parameterPresets), sets[1]->GetPresetCount());
        }
    }
}

TEST(RegistryExport, BlobsThatNoReaderTakesAreDropped)
{
    // Bytes that no reader takes, a cut head, and an image of a set without presets.
    const std::string text = std::string(kAudioDefaults) + "\"DefaultPreset1\"=hex:01,02,03\r\n\r\n" +
                             "\"DefaultPreset2\"=hex:" + fixtures::HexList(fixtures::BytesOf("KZPT")) + "\r\n\r\n" +
                             ExportedBinaryValue("DefaultPreset3", TaggedImageOf(COxilAudioPresetSet()));
    Parse(text, false);
}

TEST(RegistryExport, SetNames)
{
    const struct {
        const char* key;
        const char* label;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default", "OxilAudio - DefaultPreset1"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default\\Old", "OxilVolumeSD - DefaultPreset1"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\General", ""},
        {"HKEY_CURRENT_USER\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default", ""},
        {"\\Presets\\Default HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\", " - DefaultPreset1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, MakeRegistryPresetSetName(c.key, "DefaultPreset1")) << c.key;

    EXPECT_TRUE(IsDefaultPresetValueName("DefaultPreset"));
    for (const char* other : {"defaultpreset", "DefaultPreset1", "DefaultPrese", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(IsDefaultPresetValueName(other)) << (other ? other : "null");
}

TEST(ParsePresetSets, TextWithoutRegistryLinesGoesToTheMultiFormatLoader)
{
    const std::string volquin = "HKLM,SOFTWARE\\Volquin\\OXIL\\Movie,7,0x1,00,00,00,00,00,00,e0,3f\r\n";
    PresetSetList sets;
    ASSERT_TRUE(ParsePresetSets("C:\\Presets\\vq.inf", reinterpret_cast<const uint8_t*>(volquin.data()),
                                volquin.size(), sets));
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("Movie", sets[0]->GetPreset(0)->name);

    // The text ends at its first NUL byte; the binary readers see every byte.
    COxilAudioPresetSet tagged = DefaultSet();
    const Bytes image = TaggedImageOf(tagged);
    ASSERT_TRUE(ParsePresetSets(nullptr, image.data(), image.size(), sets));
    ASSERT_EQ(2u, sets.size());
    EXPECT_TRUE(*sets[1] == tagged);

    const std::string nothing = "neither registry text nor presets";
    EXPECT_FALSE(ParsePresetSets(nullptr, reinterpret_cast<const uint8_t*>(nothing.data()), nothing.size(), sets));
    EXPECT_FALSE(ParsePresetSets(nullptr, nullptr, 0, sets));
    EXPECT_EQ(2u, sets.size());
}

// The text as registry editors save it: UTF-16 with its byte-order mark, or UTF-8 with one.
Bytes Utf16File(const std::string& text)
{
    Bytes bytes = {0xFF, 0xFE};
    for (char c : text)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    return bytes;
}

Bytes Utf8File(const std::string& text)
{
    Bytes bytes = {0xEF, 0xBB, 0xBF};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST(ParsePresetSets, FromAFile)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "oxil-registry-export-test.reg";
    const std::string text = kAudioDefaults + ExportedBinaryValue("DefaultPreset1", TaggedImageOf(DefaultSet()));
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"narrow text", fixtures::BytesOf(text)},
        {"UTF-16", Utf16File("Windows Registry Editor Version 5.00\r\n\r\n" + text)},
        {"UTF-8 with a byte-order mark", Utf8File(text)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ASSERT_TRUE(WriteWholeFile(path.string().c_str(), file.bytes.data(), file.bytes.size()));
        PresetSetList sets;
        EXPECT_TRUE(LoadPresetSetsFromFile(path.string().c_str(), sets));
        ASSERT_EQ(1u, sets.size());
        ExpectDefaultSet(*sets[0], "OxilAudio - DefaultPreset1");
    }

    // A marked text that gives no set is read as its bytes, which give none either.
    const Bytes marked = {0xFF, 0xFE, 'x', 0};
    ASSERT_TRUE(WriteWholeFile(path.string().c_str(), marked.data(), marked.size()));
    PresetSetList none;
    EXPECT_FALSE(LoadPresetSetsFromFile(path.string().c_str(), none));
    EXPECT_TRUE(none.empty());

    std::filesystem::remove(path);
    PresetSetList sets;
    EXPECT_FALSE(LoadPresetSetsFromFile(path.string().c_str(), sets));
    EXPECT_FALSE(LoadPresetSetsFromFile(nullptr, sets));
    EXPECT_TRUE(sets.empty());
}

} // namespace
