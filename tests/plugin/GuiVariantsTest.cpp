/*
 * Pins down the table of GUI variants and the functions that read it. Rows are looked up by code
 * or by index, and flags, sizes, entries and names are then compared with values written out here.
 * Positions matter: many cases name a row by its number, so a row inserted or moved in the table
 * shifts the expectations after it. The lookups are also tried with a null row, an index out of
 * range and ids without a name, each with a defined answer.
 */
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "GuiVariants.h"

namespace {

// Finds the row by address, not by content, so it tells apart two rows that bear the same code. A
// null row matches no valid index and gives -1, which the lookup test uses for "not found".
int RowIndex(const GuiVariant* row)
{
    for (int32_t i = 0; i < GetGuiVariantCount(); ++i) {
        if (GetGuiVariant(i) == row)
            return i;
    }
    return -1;
}

// Row ranges, both ends included.
using Rows = std::initializer_list<std::pair<int, int>>;

// Whether the index lies in one of the ranges: with {{0, 0}, {52, 53}} it is true for 0, 52 and 53
// and false for 51.
bool InRows(int index, Rows rows)
{
    for (const auto& range : rows) {
        if (range.first <= index && index <= range.second)
            return true;
    }
    return false;
}

TEST(GuiVariants, FindGuiVariantReturnsTheFirstRowWithTheWholeCode)
{
    // A code that occurs twice must give the lower row, so "PXKA" answers 19 and never 22; moving
    // the later row in front would change which build is found.
    struct Case
    {
        const char* code;
        int row;  // -1: no row
    } cases[] = {
        {"MNOX", 15},
        {"PXKA", 19},  // also row 22, another build of the same variant
        {"PXKI", 27},  // also row 30
        {"QZKC", 51},
        {"PelkPresets", 82},
        // The library's own sub-components without a row.
        {"MNSG", -1},
        {"MNOI", -1},
        {"MNOJ", -1},
        // Case-sensitive, whole text: a family or effect-kind code never matches a four-character text.
        {"mnox", -1},
        {"MNOXA", -1},
        {"MNO ", -1},
        {"APOR", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code != nullptr ? c.code : "(null)");
        EXPECT_EQ(c.row, RowIndex(FindGuiVariant(c.code)));
    }
}

TEST(GuiVariants, RowsAreIndexedFromZeroToEightyTwo)
{
    // With 83 rows the last valid index is 82, so -1 and 83 are the nearest indexes outside on
    // either side.
    EXPECT_EQ(83, GetGuiVariantCount());
    EXPECT_EQ(nullptr, GetGuiVariant(-1));
    EXPECT_EQ(nullptr, GetGuiVariant(83));
    EXPECT_STREQ("OQ5S", GetGuiVariant(0)->subTypeCode);
    EXPECT_STREQ("Pelk Presets DB", GetGuiVariant(82)->description);
}

TEST(GuiVariants, RowsKeepTheirColumnsInOrder)
{
    // The rows are picked to give most columns differing values, so two columns swapped in the
    // table, such as width and height, show up in at least one case.
    struct Case
    {
        int row;
        const char* code;
        const char* description;
        int32_t edition;
        uint32_t flags, secondFlag, widthLow, heightLow, widthHigh, heightHigh, generation, entryCount;
        const char* firstFile;  // null: no entries
    } cases[] = {
        {0, "OQ5S", "EQ OX 2.x", 7, 0x201, 1, 0, 0, 0, 0, 2, 1, "OxilAudioEQ64.dll"},
        {22, "PXKA", "Main 3.0", 0, 0x14B07, 0, 0, 0, 0, 0, 3, 1, "OxilAudioMorvane2Test64.dll"},
        {51, "QZKC", "All-in-One", 0, 0x289, 1, 650, 626, 0, 0, 3, 1, "OxilAudioMorvane64.dll"},
        {63, "ZVVF", "OVSD (embedded for Morvane and Standalone for Volquin)", 1, 0x283, 1, 397, 195, 477, 235, 3,
         2, "OxilAudioMorvane64.dll"},
        {64, "BXYA", "Qiro", 4, 0x289, 1, 700, 500, 700, 500, 3, 1, "OxilAudioCommon64.dll"},
        {68, "PXOT", "OxilAudio Pelk Meters", 0, 0x499, 0, 191, 349, 191, 349, 4, 4, "OxilAudioMorvane64.dll"},
        {77, "APOVSDRenderGFX", "Render VSD APO - GFX", -1, 0, 1, 0, 0, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        const GuiVariant& r = *GetGuiVariant(c.row);
        EXPECT_STREQ(c.code, r.subTypeCode);
        EXPECT_STREQ(c.description, r.description);
        EXPECT_EQ(c.edition, r.edition);
        EXPECT_EQ(c.flags, r.flags);
        EXPECT_EQ(c.secondFlag, r.secondFlag);
        EXPECT_EQ(c.widthLow, r.widthBelow120Dpi);
        EXPECT_EQ(c.heightLow, r.heightBelow120Dpi);
        EXPECT_EQ(c.widthHigh, r.widthFrom120Dpi);
        EXPECT_EQ(c.heightHigh, r.heightFrom120Dpi);
        EXPECT_EQ(c.generation, r.generation);
        EXPECT_EQ(c.entryCount, r.entryCount);
        // Row 77 has no entries and thus no first entry to read.
        if (c.firstFile != nullptr) {
            EXPECT_STREQ(c.firstFile, r.entries[0].fileName);
        }
    }
}

// Each property holds on exactly the rows named, which the table's own notes give apart from its rows.
TEST(GuiVariants, PropertiesHoldOnExactlyTheirRows)
{
    // The property is a plain function pointer, which works because the lambdas capture nothing.
    struct Case
    {
        const char* property;
        bool (*holds)(const GuiVariant&);
        Rows rows;
    } cases[] = {
        {"second flag 0", [](const GuiVariant& r) { return r.secondFlag == 0; }, {{19, 46}, {68, 68}, {82, 82}}},
        {"generation 1", [](const GuiVariant& r) { return r.generation == 1; }, {{34, 46}}},
        {"generation 2", [](const GuiVariant& r) { return r.generation == 2; }, {{0, 0}, {52, 53}}},
        {"generation 4", [](const GuiVariant& r) { return r.generation == 4; },
         {{25, 30}, {68, 68}, {74, 74}, {82, 82}}},
        {"generation 0", [](const GuiVariant& r) { return r.generation == 0; }, {{75, 81}}},
        {"edition -1", [](const GuiVariant& r) { return r.edition == -1; }, {{75, 81}}},
        {"no entries", [](const GuiVariant& r) { return r.entryCount == 0 && r.entries == nullptr; }, {{75, 82}}},
        {"launcher", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, kGuiVariantLauncher); }, {{6, 8}}},
        {"meters-only", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, kGuiVariantMetersOnly); },
         {{68, 68}}},
        {"meters from shared memory",
         [](const GuiVariant& r) { return GuiVariantHasFlag(&r, kGuiVariantMetersFromSharedMemory); },
         {{14, 18}, {48, 51}, {55, 55}, {57, 57}, {64, 64}, {68, 68}}},
        {"follows the system volume",
         [](const GuiVariant& r) { return GuiVariantHasFlag(&r, kGuiVariantFollowsSystemVolume); },
         {{15, 15}, {17, 17}, {68, 68}}},
        {"bit 6", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, 0x40); }, {{82, 82}}},
        {"bit 7", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, 0x80); }, {{1, 5}, {9, 18}, {47, 74}}},
        {"bit 8", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, 0x100); }, {{19, 46}}},
        {"bit 9", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, 0x200); },
         {{0, 1}, {6, 9}, {12, 14}, {19, 48}, {51, 54}, {59, 60}, {62, 65}, {69, 69}}},
        {"page and line bits", [](const GuiVariant& r) { return GuiVariantHasFlag(&r, 0x3F800); }, {{19, 46}}},
        {"system-effect edition",
         [](const GuiVariant& r) { return GuiVariantHasOem(&r, 4) && GuiVariantIsEditionZero(&r); }, {{48, 51}}},
        {"localised labels", [](const GuiVariant& r) { return GuiVariantHasOem(&r, 5); }, {{52, 53}}},
        {"edition one", [](const GuiVariant& r) { return GuiVariantIsEditionOne(&r); }, {{9, 13}, {59, 63}}},
    };
    // Every property is asked of every row, so a row that wrongly has it fails just like one that
    // lacks it. A flag mask of several bits counts as held when any of them is set: row 22 has
    // 0x14B07, which shares 0x14800 with the mask 0x3F800, not the whole mask, and is still
    // expected to answer yes.
    for (const Case& c : cases) {
        for (int32_t i = 0; i < GetGuiVariantCount(); ++i) {
            SCOPED_TRACE(std::string(c.property) + ", row " + std::to_string(i));
            EXPECT_EQ(InRows(i, c.rows), c.holds(*GetGuiVariant(i)));
        }
    }
}

TEST(GuiVariants, MissingRowAnswersNo)
{
    // Both start at 1, so the zeros below can only come from the call.
    uint32_t width = 1, height = 1;
    GetGuiVariantWindowSize(nullptr, 96, &width, &height);
    EXPECT_EQ(0u, width);
    EXPECT_EQ(0u, height);
    EXPECT_FALSE(GuiVariantHasFlag(nullptr, 0xFFFFFFFFu));
    EXPECT_EQ(0u, GetGuiVariantEntryCount(nullptr));
    EXPECT_EQ(nullptr, GetGuiVariantEntry(nullptr, 0));
    EXPECT_FALSE(GuiVariantHasOem(nullptr, 0));
    EXPECT_FALSE(GuiVariantHasVendor(nullptr, 1));
    EXPECT_FALSE(GuiVariantIsEditionZero(nullptr));
    EXPECT_FALSE(GuiVariantIsEditionOne(nullptr));
    char name[kGuiVariantTextSize] = "";
    EXPECT_FALSE(GetGuiVariantEditionName(nullptr, name));
}

// The change lies exactly at 120 dpi: row 15 gives 614 by 329 at 119 and 719 by 408 at 120. A size
// missing for one class is not borrowed from the other, so row 51, with 650 by 626 below 120,
// answers 0 by 0 from there on.
TEST(GuiVariants, WindowSizeDependsOnTheResolutionClass)
{
    struct Case
    {
        int row;
        uint32_t dpi, width, height;
    } cases[] = {
        {15, 119, 614, 329}, {15, 120, 719, 408}, {9, 96, 397, 195}, {9, 144, 477, 235},
        {51, 96, 650, 626},  {51, 120, 0, 0},     {68, 120, 191, 349}, {19, 96, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " at " + std::to_string(c.dpi));
        uint32_t width = 1, height = 1;
        GetGuiVariantWindowSize(GetGuiVariant(c.row), c.dpi, &width, &height);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
    }
}

// Four entries make 3 the last index, and 4 must give null. The id checks look through all of the
// row's entries: oem 2 and vendor 3 are found although they stand in the last one.
TEST(GuiVariants, EntriesOfTheMetersOnlyRow)
{
    const GuiVariant* row = FindGuiVariant("PXOT");
    ASSERT_EQ(68, RowIndex(row));
    EXPECT_EQ(4u, GetGuiVariantEntryCount(row));
    EXPECT_EQ(nullptr, GetGuiVariantEntry(row, 4));
    const GuiVariantEntry* last = GetGuiVariantEntry(row, 3);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(2u, last->oemId);
    EXPECT_EQ(3u, last->vendorId);
    EXPECT_STREQ("OxilAudioNembra64.dll", last->fileName);
    EXPECT_TRUE(GuiVariantHasOem(row, 2));
    EXPECT_FALSE(GuiVariantHasOem(row, 0));
    EXPECT_TRUE(GuiVariantHasVendor(row, 3));
    EXPECT_FALSE(GuiVariantHasVendor(row, 6));
}

TEST(GuiVariants, EditionNames)
{
    struct Case
    {
        int row;
        const char* name;  // null: no name
    } cases[] = {
        {0, nullptr},  // edition 7 has no name
        {75, nullptr},  // edition -1
        {68, "OxilAudio Pelk Meters"},  // edition 0, but the meters-only bit names it
        {15, "OXILAudio"},
        {9, "OXILVolume SD"},
        {69, "OXILAudio LE"},
        {34, "OxilVoicePro"},
        {64, "OXILAudio for Brelo Qiro"},
    };
    // The name is compared only where one is expected; for the other rows the false result is all
    // that is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        char name[kGuiVariantTextSize] = "";
        EXPECT_EQ(c.name != nullptr, GetGuiVariantEditionName(GetGuiVariant(c.row), name));
        if (c.name != nullptr) {
            EXPECT_STREQ(c.name, name);
        }
    }
}

// The two halves are written independently, and the separator belongs to the vendor half. So 1/99,
// whose vendor has no name, gives the oem name alone, and 6/2, whose oem has none, gives a text
// that starts with " - ". With neither name, as for 6/4, the call answers false and the text stays
// empty.
TEST(GuiVariants, OemAndVendorNames)
{
    struct Case
    {
        uint32_t oem, vendor;
        const char* text;  // null: nothing written
    } cases[] = {
        {4, 1, "KESTO - Morvane"},
        {2, 3, "Pelk - Nembra Devices"},
        {7, 6, "Vorla Audio - Tuning GUI"},
        {0, 0, "Arvento - Volquin"},
        {1, 99, "Brelo"},
        {6, 2, " - KLV"},
        {6, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.oem) + "/" + std::to_string(c.vendor));
        char text[kGuiVariantTextSize] = "";
        EXPECT_EQ(c.text != nullptr, FormatOemVendorName(c.oem, c.vendor, text));
        EXPECT_STREQ(c.text != nullptr ? c.text : "", text);
    }
}

} // namespace
