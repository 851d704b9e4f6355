#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"
#include "TextFormatFixtures.h"

using ::testing::ElementsAre;
using fixtures::AddPreset;
using fixtures::HexList;
using fixtures::LegacyImageOf;

namespace {

constexpr char kMarker[] = "HKR,EffectSettings,MNVORLA20,1,";

// A legacy image of one preset of output mode 1, sound mode 2: identifier 7 = 0.5, 20 = -1.0.
Bytes SmallLegacyImage()
{
    COxilAudioPresetSet set;
    AddPreset(set, 1, 2, {7, 20}, {0.5, -1.0});
    return LegacyImageOf(set);
}

std::string MrvLine(const std::string& hex)
{
    return std::string(kMarker) + hex + "\r\n";
}

TEST(MrvInf, BlobsBecomePresetsNamedBySection)
{
    const std::string blob = MrvLine(HexList(SmallLegacyImage()));
    const struct {
        const char* name;
        std::string text;
        const char* source;
    } cases[] = {
        {"section 1F", "[CusEffectSettings1F.AddReg]\r\n" + blob, "MrvInf:1f"},
        {"no section", blob, "MrvInf:0"},
        {"another section", "[CusEffectSettings2.AddReg]\r\n\r\n[Strings]\r\nName=x\r\n" + blob, "MrvInf:0"},
        {"header without .AddReg", "[CusEffectSettings3]\r\n" + blob, "MrvInf:0"},
        {"marker inside the line", "[CusEffectSettingsAB.AddReg]\r\nx=1 " + blob, "MrvInf:ab"},
        {"section number of three digits", "[CusEffectSettings1A2.AddReg]\r\n" + blob, "MrvInf:1a2"},
        // The blob ends at its line's end, though "%x" would read on into the next line's "De".
        {"blob before a line that starts with hex letters", "[CusEffectSettings5.AddReg]\r\n" + blob +
             "DelReg=Old.DelReg\r\n", "MrvInf:5"},
        {"second blob of a section", "[CusEffectSettings7.AddReg]\r\nHKR,EffectSettings,Other,1,01\r\n" + blob,
         "MrvInf:7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet set;
        AddPreset(set, 9, 9, {1}, {1.0});  // cleared first
        ASSERT_TRUE(set.ReadMrvInf(c.text.c_str()));
        ASSERT_EQ(1, set.GetPresetCount());
        const COxilAudioPreset& preset = *set.GetPreset(0);
        EXPECT_EQ(c.source, preset.source);
        EXPECT_EQ(c.source, preset.name);
        EXPECT_EQ(1, preset.outputMode);
        EXPECT_EQ(2, preset.soundMode);
        EXPECT_THAT(preset.paramIds, ElementsAre(7, 20));
        EXPECT_THAT(preset.paramValues, ElementsAre(0.5, -1.0));
    }
}

TEST(MrvInf, HexNumbersGiveTheirLowByteAndBlanksBeforeThemAreSkipped)
{
    Bytes image = SmallLegacyImage();
    // The last byte of the image is the high byte of -1.0, 0xBF: written as 3bf and after blanks.
    ASSERT_EQ(0xBF, image.back());
    image.pop_back();
    const std::string text = MrvLine(HexList(image) + ", \t3bf");
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.ReadMrvInf(text.c_str()));
    EXPECT_THAT(set.GetPreset(0)->paramValues, ElementsAre(0.5, -1.0));

    // 1ff gives 0xFF: a value byte of 0xFF written with three digits.
    COxilAudioPresetSet ones;
    AddPreset(ones, 0, 0, {3}, {0.0}).paramValues[0] = -std::numeric_limits<double>::quiet_NaN();
    Bytes nan = LegacyImageOf(ones);
    std::string hex = HexList(nan);
    ASSERT_EQ("ff", hex.substr(hex.size() - 2));
    hex.replace(hex.size() - 2, 2, "1ff");
    COxilAudioPresetSet read;
    ASSERT_TRUE(read.ReadMrvInf(MrvLine(hex).c_str()));
    EXPECT_EQ(LegacyImageOf(read), nan);
}

TEST(MrvInf, EachBlobAddsItsPresetsEvenForTheSameModes)
{
    const std::string blob = MrvLine(HexList(SmallLegacyImage()));
    const std::string text = "[CusEffectSettings1.AddReg]\r\n" + blob + "[CusEffectSettings2.AddReg]\r\n" + blob;
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.ReadMrvInf(text.c_str()));
    ASSERT_EQ(2, set.GetPresetCount());
    EXPECT_EQ("MrvInf:1", set.GetPreset(0)->name);
    EXPECT_EQ("MrvInf:2", set.GetPreset(1)->name);
    EXPECT_EQ(set.GetPreset(0)->paramIds, set.GetPreset(1)->paramIds);
}

// The small image cut inside its second record, with a length field that agrees with the cut: its
// head reads, its first record (7 = 0.5) too, and the second does not fit.
Bytes CutAfterFirstRecord()
{
    Bytes image = SmallLegacyImage();
    image.resize(8 + 16 + 10);
    PutU32(image, 4, static_cast<uint32_t>(image.size() - 8));
    return image;
}

TEST(MrvInf, CutBlobsAndTextsWithoutBlobsFail)
{
    const std::string hex = HexList(SmallLegacyImage());
    const std::string good = MrvLine(hex);
    const std::string cut = MrvLine(HexList(CutAfterFirstRecord()));
    // A continuation after a backslash is not read: the blob ends at the backslash.
    const std::string continued = std::string(kMarker) + hex.substr(0, 30) + "\\\r\n  " + hex.substr(30) + "\r\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<uint32_t> firstIds;  // of the only preset left, if any
    } cases[] = {
        {"no marker", "[CusEffectSettings1.AddReg]\r\nHKR,EffectSettings,Other,1,01\r\n", {}},
        {"backslash continuation", continued, {}},
        {"good blob, then a cut one", good + MrvLine(hex.substr(0, hex.size() - 3)), {7, 20}},
        // A blob that fails after its head keeps the records read before the failure, and the
        // blobs after it are not read.
        {"blob cut after its first record", cut, {7}},
        {"cut blob, then a good one", cut + good, {7}},
        {"blob ending at a letter that is no number", std::string(kMarker) + hex.substr(0, 23) + ",zz," + hex.substr(24), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COxilAudioPresetSet set;
        AddPreset(set, 9, 9, {1}, {1.0});
        set.lastError = "earlier";
        EXPECT_FALSE(set.ReadMrvInf(c.text.c_str()));
        // The presets of the blobs before the failing one stay; the reader leaves no message.
        ASSERT_EQ(c.firstIds.empty() ? 0 : 1, set.GetPresetCount());
        if (!c.firstIds.empty()) {
            EXPECT_EQ(c.firstIds, set.GetPreset(0)->paramIds);
        }
        EXPECT_EQ("", set.lastError);
    }
}

std::string VolquinLine(const std::string& fields)
{
    return "HKLM,SOFTWARE\\Volquin\\OXIL\\" + fields + "\r\n";
}

TEST(VolquinInf, LinesSetValuesOfPresetsByName)
{
    const std::string name31(31, 'n');
    const std::string text = "[Volquin.AddReg]\r\n" +
        VolquinLine("Movie,7,0x00010001,00,00,00,00,00,00,e0,3f") +       // 7 = 0.5
        VolquinLine("Music,7,0x1,0,0,0,0,0,0,f0,3f") +                    // 7 = 1.0
        VolquinLine("Movie,20,0x1,00,00,00,00,00,00,00,c0") +             // 20 = -2.0
        VolquinLine("Movie,7,0x1,00,00,00,00,00,00,f0,bf") +              // 7 again: -1.0
        VolquinLine("Movie,-3,0x1,00,00,00,00,00,00,f0,3f") +             // negative identifier
        VolquinLine("Movie,9,0x1,00,00,00,00,00,00,f0") +                 // seven value bytes
        VolquinLine(",9,0x1,00,00,00,00,00,00,f0,3f") +                   // no name
        VolquinLine("Movie,9,1,00,00,00,00,00,00,f0,3f") +                // flags without 0x
        VolquinLine(std::string(32, 'n') + ",9,0x1,00,00,00,00,00,00,f0,3f") +  // name too long
        VolquinLine(name31 + ",9,0x1,00,00,00,00,00,00,1f0,3f") +              // 31 characters
        "HKLM,SOFTWARE\\Other\\OXIL\\Movie,9,0x1,00,00,00,00,00,00,f0,3f\r\n";
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, {1}, {1.0});
    ASSERT_TRUE(set.ReadVolquinInf(text.c_str()));
    ASSERT_EQ(3, set.GetPresetCount());
    const COxilAudioPreset& movie = *set.GetPreset(0);
    EXPECT_EQ("Movie", movie.name);
    EXPECT_THAT(movie.paramIds, ElementsAre(7, 20));
    EXPECT_THAT(movie.paramValues, ElementsAre(-1.0, -2.0));
    EXPECT_EQ("Music", set.GetPreset(1)->name);
    EXPECT_THAT(set.GetPreset(1)->paramValues, ElementsAre(1.0));
    EXPECT_EQ(name31, set.GetPreset(2)->name);
    EXPECT_THAT(set.GetPreset(2)->paramValues, ElementsAre(1.0));
    for (const auto& preset : set.presets) {
        EXPECT_EQ(-1, preset->outputMode);
        EXPECT_EQ(-1, preset->soundMode);
        EXPECT_EQ(0u, preset->typeMask + preset->flags + preset->priority);
        EXPECT_EQ("", preset->source);
    }
}

TEST(VolquinInf, TextWithoutMatchingLinesLeavesTheSetEmpty)
{
    const std::string text = VolquinLine("Movie,-1,0x1,00,00,00,00,00,00,f0,3f") + "[Strings]\r\n";
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, {1}, {1.0});
    EXPECT_FALSE(set.ReadVolquinInf(text.c_str()));
    EXPECT_EQ(0, set.GetPresetCount());
    EXPECT_EQ("", set.lastError);
}

} // namespace
