/*
 * Pins down the two text exports of presets, the CSV table of a set and the C source of a single
 * preset, by comparing complete strings, so order, quoting, number format and line ends are fixed
 * together. CsvOf runs the table export and strips its closing NUL; MovieSet supplies the
 * one-preset set that several tests start from and extend.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"
#include "WholeFile.h"

using fixtures::AddPreset;

namespace {

std::string CsvOf(const COxilAudioPresetSet& set, uint32_t filter)
{
    // Two stale bytes go in first: an export that appended instead of replacing would return them
    // at the head of the text and fail the comparisons.
    std::vector<uint8_t> csv = {1, 2};
    EXPECT_TRUE(set.ExportCsv(csv, filter));
    EXPECT_FALSE(csv.empty());
    EXPECT_EQ('\0', csv.back());
    return std::string(csv.begin(), csv.end() - 1);
}

COxilAudioPresetSet MovieSet()
{
    COxilAudioPresetSet set;
    // Identifier 153 is stored before 20, so the ascending columns expected below must come from
    // the export and not from the stored order.
    COxilAudioPreset& movie = AddPreset(set, 0, 1, {153, 20}, {1.0, 0.5});
    movie.name = "Movie";
    movie.flags = 1;
    return set;
}

TEST(CsvExport, OneRowPerBasePresetAndOneColumnPerIdentifierInOrder)
{
    EXPECT_EQ("Name,Default,Output Mode,Sound Mode,[20} VOLUME ACTIVE,[153} LEVELER ACTIVE\r\n"
              "\"Movie\",Yes,0,1,0.5,1\r\n",
              CsvOf(MovieSet(), 0));
    // A cell holds the value of the identifier's first entry.
    COxilAudioPresetSet twice = MovieSet();
    // Identifiers and values are parallel lists, so both grow together. The second entry for 20
    // adds no column, and its 0.75 does not replace 0.5.
    twice.GetPreset(0)->paramIds.push_back(20);
    twice.GetPreset(0)->paramValues.push_back(0.75);
    EXPECT_EQ("Name,Default,Output Mode,Sound Mode,[20} VOLUME ACTIVE,[153} LEVELER ACTIVE\r\n"
              "\"Movie\",Yes,0,1,0.5,1\r\n",
              CsvOf(twice, 0));
}

TEST(CsvExport, FilterAddsMatchingSubPresetsWithTheirSubtype)
{
    COxilAudioPresetSet set = MovieSet();
    // 4 & 4 is not zero, so this preset gets a row, with Subtype 2 for bit 2. The next one has 2 &
    // 4 == 0, and its identifier 1 gets no column either.
    AddPreset(set, 0, 1, {7}, {0.123456789}).typeMask = 4;  // shares the filter's bit
    AddPreset(set, 0, 1, {1}, {1.0}).typeMask = 2;           // does not
    // Output mode -1 appears as the unsigned 4294967295. Cells stay empty where a preset lacks the
    // column's identifier.
    COxilAudioPreset& other = AddPreset(set, -1, 2, {999}, {-3.0});
    other.name = "Say \"hi\"";
    EXPECT_EQ("Name,Default,Output Mode,Sound Mode,Subtype,[7} TREBLE EFFECT,[20} VOLUME ACTIVE,"
              "[153} LEVELER ACTIVE,[999} <Unknown 999>\r\n"
              "\"Movie\",Yes,0,1,,,0.5,1,\r\n"
              "\"\",,0,1,2,0.123457,,,\r\n"
              "\"Say \"hi\"\",,4294967295,2,,,,,-3\r\n",
              CsvOf(set, 4));
    // Without a filter no sub-preset is included, and neither are their identifiers.
    EXPECT_EQ("Name,Default,Output Mode,Sound Mode,[20} VOLUME ACTIVE,[153} LEVELER ACTIVE,[999} <Unknown 999>\r\n"
              "\"Movie\",Yes,0,1,0.5,1,\r\n"
              "\"Say \"hi\"\",,4294967295,2,,,-3\r\n",
              CsvOf(set, 0));
}

TEST(CsvExport, SubtypeIsTheBitIndexOfTheMask)
{
    // Single-bit masks give their bit position; 6, with bits 1 and 2 set, is expected to give 3.
    const struct {
        uint32_t mask;
        const char* subtype;
    } cases[] = {{1, "0"}, {2, "1"}, {32, "5"}, {0x80000000u, "31"}, {6, "3"}};
    for (const auto& c : cases) {
        COxilAudioPresetSet set;
        AddPreset(set, 0, 0, {1}, {1.0}).typeMask = c.mask;
        // For mask 6 the filter is 2, so sharing one bit is enough to be included.
        EXPECT_EQ(std::string("Name,Default,Output Mode,Sound Mode,Subtype,[1} BYPASS ALL\r\n\"\",,0,0,") +
                      c.subtype + ",1\r\n",
                  CsvOf(set, c.mask & (0u - c.mask)))  // a filter of the mask's lowest bit
            << c.mask;
    }
}

TEST(CsvExport, EmptySetGivesTheHeaderAndSaveWritesTheNulToo)
{
    EXPECT_EQ("Name,Default,Output Mode,Sound Mode\r\n", CsvOf(COxilAudioPresetSet(), 0));

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "oxil-csv-export-test.csv";
    ASSERT_TRUE(MovieSet().SaveCsv(path.string().c_str(), 0));
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(path.string().c_str(), file));
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(path);
    const std::string expected = CsvOf(MovieSet(), 0);
    // The extra byte is the NUL that CsvOf stripped; the file must hold it too.
    EXPECT_EQ(std::vector<uint8_t>(expected.c_str(), expected.c_str() + expected.size() + 1), file);
    EXPECT_FALSE(MovieSet().SaveCsv("", 0));
}

TEST(SourceExport, DeclaresIdentifiersAndValuesAndTheSendingFunction)
{
    COxilAudioPreset preset;
    // Unlike the CSV columns, the arrays keep this stored order.
    preset.paramIds = {7, 1, 999};
    preset.paramValues = {0.123456789, 1.0, -2.5};
    EXPECT_EQ("const int cnParamCount = 3;\r\n"
              "unsigned int anParamIDs[cnParamCount] = \r\n"
              "{\r\n"
              "\tOXAP_OXIL_HF_EFFECT,\r\n"
              "\tOXAP_BYPASS_ALL,\r\n"
              "\t<Unknown 999>,\r\n"
              "};\r\n"
              "\r\n"
              "double adParamValues[cnParamCount] = \r\n"
              "{\r\n"
              "\t0.123457,\t// OXAP_OXIL_HF_EFFECT,\r\n"
              "\t1,\t// OXAP_BYPASS_ALL,\r\n"
              "\t-2.5,\t// <Unknown 999>,\r\n"
              "};\r\n"
              "\r\n"
              "bool WriteOxilAudioPreset(VORLAFX hVorlaFX)\r\n"
              "{\r\n"
              "\treturn VorlaFX_SetParametersArray(hVorlaFX, &anParamIDs[0], &adParamValues[0], cnParamCount);\r\n"
              "}\r\n",
              preset.ExportAsCSource());
    // Without parameters the result is empty text, not a zero-length array.
    EXPECT_EQ("", COxilAudioPreset().ExportAsCSource());
}

} // namespace
