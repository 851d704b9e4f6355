// The GUI-variant table and its queries. The table is shared with sibling libraries of the
// family, so it also holds rows that this library's components never name.
#include "GuiVariants.h"

#include <cstring>

namespace {

// Window sizes below 120 DPI and from 120 DPI on.
struct WindowSizes
{
    // A row's four numbers go in this order: {614, 329, 719, 408} means 614 by 329 below 120 DPI
    // and 719 by 408 from there on.
    uint32_t widthBelow120Dpi;
    uint32_t heightBelow120Dpi;
    uint32_t widthFrom120Dpi;
    uint32_t heightFrom120Dpi;
};
// For rows that state no size. GetGuiVariantWindowSize then answers 0 by 0, the same as for a null
// row, so a caller can't tell the two cases apart.
constexpr WindowSizes kNoSize = {0, 0, 0, 0};

// An empty tag type. Passing kNoEntries as a row's last column picks the constructor of Entries
// that yields a null list with count 0.
struct NoEntries
{
};
constexpr NoEntries kNoEntries{};

// A row's entry list: a constant array, or none.
struct Entries
{
    // Takes the count from the array's type, so adding an entry to a list needs no second edit.
    // Only the address is kept: the array must outlive the row, which the namespace-scope arrays
    // below do.
    template <size_t N>
    constexpr Entries(const GuiVariantEntry (&array)[N]) : list(array), count(static_cast<uint32_t>(N))
    {
    }
    // Null list and zero count go together; loops bounded by the count therefore never touch the
    // null pointer.
    constexpr Entries(NoEntries) : list(nullptr), count(0) {}

    const GuiVariantEntry* list;
    uint32_t count;
};

// The columns in the order in which the table is written.
constexpr GuiVariant Row(const char* code, const char* description, int32_t edition, uint32_t flags,
                         uint32_t secondFlag, WindowSizes sizes, uint32_t generation, Entries entries)
{
    // This order has to follow the fields of GuiVariant, not the table's columns: the entry list
    // and its count come last in a table row but third and fourth here. Several neighbouring
    // values share a type, so two swapped ones would still compile.
    return {code,
            description,
            entries.list,
            entries.count,
            edition,
            flags,
            secondFlag,
            sizes.widthBelow120Dpi,
            sizes.heightBelow120Dpi,
            sizes.widthFrom120Dpi,
            sizes.heightFrom120Dpi,
            generation};
}

// The builds a variant exists in: OEM id, codec-vendor id, plug-in library file.
constexpr GuiVariantEntry kEq[] = {{0, 1, "OxilAudioEQ64.dll"}};
constexpr GuiVariantEntry kMorvane[] = {{0, 1, "OxilAudioMorvane64.dll"}};
// The rows with this list stand before those with the same codes and kMorvane2Test, so
// FindGuiVariant returns these: "PXKA" gives row 19, not row 22.
constexpr GuiVariantEntry kMorvane2[] = {{2, 1, "OxilAudioMorvane264.dll"}};
// Each row with this list repeats the code of an earlier row, so FindGuiVariant never returns one.
// They are reached by index, through GetGuiVariant.
constexpr GuiVariantEntry kMorvane2Test[] = {{7, 6, "OxilAudioMorvane2Test64.dll"}};
// The same file name also stands under other OEM ids. The id pair tells the builds apart, not the
// file name.
constexpr GuiVariantEntry kYomraMorvane[] = {{3, 1, "OxilAudioMorvane64.dll"}};
constexpr GuiVariantEntry kKestoMorvane[] = {{4, 1, "OxilAudioMorvane64.dll"}};
constexpr GuiVariantEntry kQuensoMorvane[] = {{5, 1, "OxilAudioMorvane64.dll"}};
// Zero is a real id in both columns, with a name in kOemNames and in kVendorNames; it doesn't mean
// that the id is absent.
constexpr GuiVariantEntry kVolquin[] = {{0, 0, "OxilAudioVolquin64.dll"}};
// Two OEMs with one file name: a search for the pair 3, 1 skips the first entry and matches the
// second.
constexpr GuiVariantEntry kMorvaneAndYomra[] = {{0, 1, "OxilAudioMorvane64.dll"}, {3, 1, "OxilAudioMorvane64.dll"}};
// One OEM with two vendors and a different file for each: 0, 1 leads to the Morvane library and 0,
// 0 to the Volquin one. This is why a file search has to compare both ids.
constexpr GuiVariantEntry kMorvaneAndVolquin[] = {{0, 1, "OxilAudioMorvane64.dll"}, {0, 0, "OxilAudioVolquin64.dll"}};
constexpr GuiVariantEntry kCommon[] = {{1, 1, "OxilAudioCommon64.dll"}};
// Here the vendor id alone decides the file, as all four entries carry OEM id 2.
constexpr GuiVariantEntry kPelkMeters[] = {
    {2, 1, "OxilAudioMorvane64.dll"},
    {2, 0, "OxilAudioVolquin64.dll"},
    {2, 2, "OxilAudioKLV64.dll"},
    {2, 3, "OxilAudioNembra64.dll"},
};
// Has the same id pair as kMorvane2Test but another file, so the ids settle the library only
// together with the row.
constexpr GuiVariantEntry kTuningGui[] = {{7, 6, "OxilAudioGUI64.dll"}};

// Sub-type codes stand twice where one variant has two builds (PXKA to PXKI); the first row wins.
// clang-format off
constexpr GuiVariant kGuiVariants[] = {
    //       sub-type code, description, edition, flags, second flag, window sizes, generation, entries
    /*  0 */ Row("OQ5S", "EQ OX 2.x", 7, 0x201, 1, kNoSize, 2, kEq),
    /*  1 */ Row("ZVK", "(embedded) OxilAudio", 0, 0x282, 1, {614, 329, 719, 408}, 3, kMorvane),
    /*  2 */ Row("ZVKA", "(embedded) OxilAudio - Main", 0, 0x81, 1, {614, 329, 719, 408}, 3, kMorvane),
    /*  3 */ Row("ZVKB", "(embedded) OxilAudio - EQ", 0, 0x81, 1, {614, 329, 719, 408}, 3, kMorvane),
    /*  4 */ Row("ZVKF", "(embedded) OxilAudio - Main - 120 DPI", 0, 0x83, 1, {614, 329, 719, 408}, 3, kMorvane),
    /*  5 */ Row("ZVKG", "(embedded) OxilAudio - EQ - 120 DPI", 0, 0x83, 1, {614, 329, 719, 408}, 3, kMorvane),
    /*  6 */ Row("ZLCA", "Launcher 96 DPI", 0, 0x221, 1, kNoSize, 3, kMorvane),
    /*  7 */ Row("ZLCB", "Launcher 120 DPI", 0, 0x223, 1, kNoSize, 3, kMorvane),
    /*  8 */ Row("ZLCC", "Launcher 144 DPI", 0, 0x225, 1, kNoSize, 3, kMorvane),
    /*  9 */ Row("MNS", "OVSD - Standalone", 1, 0x283, 1, {397, 195, 477, 235}, 3, kMorvane),
    /* 10 */ Row("MNSA", "OVSD - New GUI for Standalone", 1, 0x81, 1, {397, 195, 477, 235}, 3, kMorvane),
    /* 11 */ Row("MNSB", "OVSD - New GUI for Standalone - 120 DPI", 1, 0x83, 1, {397, 195, 477, 235}, 3, kMorvane),
    /* 12 */ Row("MNSE", "OVSD - Standalone New", 1, 0x281, 1, {397, 195, 477, 235}, 3, kMorvane),
    /* 13 */ Row("MNSF", "OVSD - Standalone - 120 DPI", 1, 0x283, 1, {397, 195, 477, 235}, 3, kMorvane),
    /* 14 */ Row("MNO", "Meters", 0, 0x28A, 1, {614, 329, 719, 408}, 3, kMorvane),
    /* 15 */ Row("MNOX", "Meters - Main", 0, 0x99, 1, {614, 329, 719, 408}, 3, kMorvane),
    /* 16 */ Row("MNOB", "Meters - EQ", 0, 0x89, 1, {614, 329, 719, 408}, 3, kMorvane),
    /* 17 */ Row("MNOF", "Meters - Main - 120 DPI", 0, 0x9B, 1, {614, 329, 719, 408}, 3, kMorvane),
    /* 18 */ Row("MNOG", "Meters - EQ - 120 DPI", 0, 0x8B, 1, {614, 329, 719, 408}, 3, kMorvane),
    /* 19 */ Row("PXKA", "Main 3.0", 0, 0x14B07, 0, kNoSize, 3, kMorvane2),
    /* 20 */ Row("PXKB", "EQ 3.0", 0, 0x15307, 0, kNoSize, 3, kMorvane2),
    /* 21 */ Row("PXKC", "Simple 3.0", 0, 0x16307, 0, kNoSize, 3, kMorvane2),
    /* 22 */ Row("PXKA", "Main 3.0", 0, 0x14B07, 0, kNoSize, 3, kMorvane2Test),
    /* 23 */ Row("PXKB", "EQ 3.0", 0, 0x15307, 0, kNoSize, 3, kMorvane2Test),
    /* 24 */ Row("PXKC", "Simple 3.0", 0, 0x16307, 0, kNoSize, 3, kMorvane2Test),
    /* 25 */ Row("PXKG", "Main 4.0", 0, 0x14B07, 0, kNoSize, 4, kMorvane2),
    /* 26 */ Row("PXKH", "EQ 4.0", 0, 0x15307, 0, kNoSize, 4, kMorvane2),
    /* 27 */ Row("PXKI", "Simple 4.0", 0, 0x16307, 0, kNoSize, 4, kMorvane2),
    /* 28 */ Row("PXKG", "Main 4.0", 0, 0x14B07, 0, kNoSize, 4, kMorvane2Test),
    /* 29 */ Row("PXKH", "EQ 4.0", 0, 0x15307, 0, kNoSize, 4, kMorvane2Test),
    /* 30 */ Row("PXKI", "Simple 4.0", 0, 0x16307, 0, kNoSize, 4, kMorvane2Test),
    /* 31 */ Row("PXKM", "Business Main 3.0", 0, 0x24B07, 0, kNoSize, 3, kMorvane2),
    /* 32 */ Row("PXKN", "Business EQ 3.0", 0, 0x25307, 0, kNoSize, 3, kMorvane2),
    /* 33 */ Row("PXKO", "Business Simple 3.0", 0, 0x26307, 0, kNoSize, 3, kMorvane2),
    /* 34 */ Row("PXKP", "OVP Render Main", 3, 0x14B07, 0, kNoSize, 1, kMorvane2),
    /* 35 */ Row("PXKQ", "OVP Capture Main (Dual Array Mic)", 3, 0x18B07, 0, kNoSize, 1, kMorvane2),
    /* 36 */ Row("PXKR", "OVP EQ", 3, 0x15307, 0, kNoSize, 1, kMorvane2),
    /* 37 */ Row("PXKS", "OVP Capture Simple", 3, 0x1A307, 0, kNoSize, 1, kMorvane2),
    /* 38 */ Row("PXKT", "OVP Render Simple", 3, 0x16307, 0, kNoSize, 1, kMorvane2),
    /* 39 */ Row("PXKU", "OVP Capture Main (Single Array Mic)", 3, 0x18B07, 0, kNoSize, 1, kMorvane2),
    /* 40 */ Row("PXKD", "OVP Business Capture Main (Dual Array Mic)", 3, 0x28B07, 0, kNoSize, 1, kMorvane2),
    /* 41 */ Row("PXKE", "OVP Business Capture Main (Single Array Mic)", 3, 0x28B07, 0, kNoSize, 1, kMorvane2),
    /* 42 */ Row("PXKV", "OVP Business Render Main", 3, 0x24B07, 0, kNoSize, 1, kMorvane2),
    /* 43 */ Row("PXKX", "OVP Business EQ", 3, 0x25307, 0, kNoSize, 1, kMorvane2),
    /* 44 */ Row("PXKF", "OVP Business Capture Simple", 3, 0x2A307, 0, kNoSize, 1, kMorvane2),
    /* 45 */ Row("PXKY", "OVP Business Render Simple", 3, 0x26307, 0, kNoSize, 1, kMorvane2),
    /* 46 */ Row("PXKW", "OX 4.X Microphone", 3, 0x18B07, 0, kNoSize, 1, kMorvane2),
    /* 47 */ Row("YWKA", "Main", 0, 0x281, 1, kNoSize, 3, kYomraMorvane),
    /* 48 */ Row("QZK", "Q-Line", 0, 0x288, 1, {650, 679, 650, 679}, 3, kKestoMorvane),
    /* 49 */ Row("QZKA", "Advance", 0, 0x88, 1, {650, 679, 650, 679}, 3, kKestoMorvane),
    /* 50 */ Row("QZKB", "Basic", 0, 0x88, 1, {650, 679, 650, 679}, 3, kKestoMorvane),
    /* 51 */ Row("QZKC", "All-in-One", 0, 0x289, 1, {650, 626, 0, 0}, 3, kKestoMorvane),
    /* 52 */ Row("QSWA", "OX - A", 0, 0x281, 1, kNoSize, 2, kQuensoMorvane),
    /* 53 */ Row("QSWB", "OX - B", 0, 0x281, 1, kNoSize, 2, kQuensoMorvane),
    /* 54 */ Row("ZVH", "OX", 0, 0x282, 1, {614, 329, 719, 408}, 3, kVolquin),
    /* 55 */ Row("ZVHA", "OX - Main", 0, 0x89, 1, {614, 329, 719, 408}, 3, kVolquin),
    /* 56 */ Row("ZVHB", "OX - EQ", 0, 0x81, 1, {614, 329, 719, 408}, 3, kVolquin),
    /* 57 */ Row("ZVHF", "OX - Main - 120 DPI", 0, 0x8B, 1, {614, 329, 719, 408}, 3, kVolquin),
    /* 58 */ Row("ZVHG", "OX - EQ - 120 DPI", 0, 0x83, 1, {614, 329, 719, 408}, 3, kVolquin),
    /* 59 */ Row("ZVHC", "OVSD - Main - 120 DPI", 1, 0x283, 1, {397, 195, 477, 235}, 3, kVolquin),
    /* 60 */ Row("ZVV", "(embedded) OVSD", 1, 0x281, 1, kNoSize, 3, kMorvaneAndYomra),
    /* 61 */ Row("ZVVA", "(embedded) OVSD - A", 1, 0x81, 1, kNoSize, 3, kMorvane),
    /* 62 */ Row("ZVVE", "OVSD", 1, 0x281, 1, {397, 195, 477, 235}, 3, kVolquin),
    /* 63 */ Row("ZVVF", "OVSD (embedded for Morvane and Standalone for Volquin)", 1, 0x283, 1, {397, 195, 477, 235}, 3, kMorvaneAndVolquin),
    /* 64 */ Row("BXYA", "Qiro", 4, 0x289, 1, {700, 500, 700, 500}, 3, kCommon),
    /* 65 */ Row("BXU", "OX", 0, 0x280, 1, {650, 402, 650, 402}, 3, kCommon),
    /* 66 */ Row("BXUA", "OX - Main", 0, 0x81, 1, {650, 402, 650, 402}, 3, kCommon),
    /* 67 */ Row("BXUB", "OX - EQ", 0, 0x81, 1, {650, 402, 650, 402}, 3, kCommon),
    /* 68 */ Row("PXOT", "OxilAudio Pelk Meters", 0, 0x499, 0, {191, 349, 191, 349}, 4, kPelkMeters),
    /* 69 */ Row("ZVL", "OxilAudioLE", 2, 0x282, 1, {614, 329, 719, 408}, 3, kMorvaneAndVolquin),
    /* 70 */ Row("ZVLA", "OxilAudioLE - Main", 2, 0x81, 1, {614, 329, 719, 408}, 3, kMorvaneAndVolquin),
    /* 71 */ Row("ZVLB", "OxilAudioLE - EQ", 2, 0x81, 1, {614, 329, 719, 408}, 3, kMorvaneAndVolquin),
    /* 72 */ Row("ZVLF", "OxilAudioLE - Main 120 DPI", 2, 0x82, 1, {614, 329, 719, 408}, 3, kMorvaneAndVolquin),
    /* 73 */ Row("ZVLG", "OxilAudioLE - EQ 120 DPI", 2, 0x82, 1, {614, 329, 719, 408}, 3, kMorvaneAndVolquin),
    /* 74 */ Row("OXGA", "OxilAudio 4 Tuning GUI", 0, 0x81, 1, kNoSize, 4, kTuningGui),
    /* 75 */ Row("APORenderGFX", "Render APO - GFX", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 76 */ Row("APOCaptureLFX", "Capture APO - LFX", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 77 */ Row("APOVSDRenderGFX", "Render VSD APO - GFX", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 78 */ Row("APOVSDCaptureLFX", "Capture VSD APO - LFX", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 79 */ Row("APOOVCaptureLFX", "Capture OV APO - LFX", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 80 */ Row("TCPIP", "TCPIP", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 81 */ Row("APOCustom", "Custom APO", -1, 0x0, 1, kNoSize, 0, kNoEntries),
    /* 82 */ Row("PelkPresets", "Pelk Presets DB", 3, 0x40, 0, kNoSize, 4, kNoEntries),
};
// clang-format on
static_assert(sizeof(kGuiVariants) / sizeof(kGuiVariants[0]) == 83, "the table has 83 rows");

struct NamedId
{
    // Unique within each of the lists below, so the search order doesn't change which name is
    // found.
    int32_t id;
    const char* name;
};

// Searched in this order.
constexpr NamedId kEditionNames[] = {
    {0, "OXILAudio"},    {1, "OXILVolume SD"},           {2, "OXILAudio LE"},
    {3, "OxilVoicePro"}, {4, "OXILAudio for Brelo Qiro"}, {6, "OxilAudio Pelk Meters"},
};
// Id 6 has no name here; FindName then returns null and FormatOemVendorName leaves the OEM part
// out.
constexpr NamedId kOemNames[] = {
    {0, "Arvento"}, {2, "Pelk"}, {3, "Yomra"}, {4, "KESTO"}, {5, "Quenso"}, {1, "Brelo"}, {7, "Vorla Audio"},
};
constexpr NamedId kVendorNames[] = {
    {1, "Morvane"}, {2, "KLV"}, {6, "Tuning GUI"}, {0, "Volquin"}, {3, "Nembra Devices"},
};
// Stands in for the edition's own name on rows with the meters-only flag. Such a row may share its
// edition number with ordinary variants, so the number alone couldn't select this text.
constexpr const char* kMetersOnlyEditionName = "OxilAudio Pelk Meters";

// The id is 64 bits wide so that signed editions and unsigned OEM and vendor ids both arrive
// unchanged. Edition -1 stays -1, while an unsigned 0xFFFFFFFF becomes 4294967295 and can't match
// a negative id.
template <size_t N>
const char* FindName(const NamedId (&names)[N], int64_t id)
{
    for (const NamedId& entry : names) {
        if (entry.id == id)
            return entry.name;
    }
    return nullptr;
}

// Appends as much of the text as fits; the result stays terminated.
void AppendText(char (&text)[kGuiVariantTextSize], const char* tail)
{
    // The text must be terminated on entry, because the append starts at its terminator. The
    // callers write an empty string first.
    size_t length = std::strlen(text);
    // Stops while one element is still free, which the terminator below then takes.
    while (*tail != '\0' && length + 1 < kGuiVariantTextSize)
        text[length++] = *tail++;
    text[length] = '\0';
}

} // namespace

// Valid indexes run from 0 to this count less one, at present 0 to 82, and match the numbers in
// the table's row comments.
int32_t GetGuiVariantCount()
{
    return static_cast<int32_t>(sizeof(kGuiVariants) / sizeof(kGuiVariants[0]));
}

const GuiVariant* GetGuiVariant(int32_t index)
{
    if (index < 0 || index >= GetGuiVariantCount())
        return nullptr;
    // Points into the constant table: the caller doesn't free it, and it stays valid as long as
    // the library is loaded.
    return &kGuiVariants[index];
}

// Walks the table from the top and returns the first row with this code, or null for a null or
// unknown code. The pointer refers to the table itself.
const GuiVariant* FindGuiVariant(const char* subTypeCode)
{
    if (subTypeCode == nullptr)
        return nullptr;
    for (const GuiVariant& row : kGuiVariants) {
        // The whole code must match, case included: "ZVK" finds row 1 and not "ZVKA", and "zvk"
        // finds nothing.
        if (std::strcmp(row.subTypeCode, subTypeCode) == 0)
            return &row;
    }
    return nullptr;
}

// One common bit is enough when the mask has several: flags 0x282 with mask 0x81 share 0x80 and
// give true. A mask of 0 gives false, as does a null row.
bool GuiVariantHasFlag(const GuiVariant* row, uint32_t mask)
{
    return row != nullptr && (row->flags & mask) != 0;
}

// Answering 0 for a null row lets the loops over entries, here and in FindGuiVariantFile, go
// without a null test of their own.
uint32_t GetGuiVariantEntryCount(const GuiVariant* row)
{
    return row != nullptr ? row->entryCount : 0;
}

const GuiVariantEntry* GetGuiVariantEntry(const GuiVariant* row, uint32_t index)
{
    // Covers a null row too: its count is 0, so every index is out of range and the row isn't
    // dereferenced below.
    if (index >= GetGuiVariantEntryCount(row))
        return nullptr;
    return &row->entries[index];
}

// True when at least one entry has the OEM id, whatever its vendor. COxilAudioMorvaneAlg asks this
// with id 5 to decide whether labels are localised; in the table only the rows with kQuensoMorvane
// qualify.
bool GuiVariantHasOem(const GuiVariant* row, uint32_t oemId)
{
    for (uint32_t i = 0; i < GetGuiVariantEntryCount(row); ++i) {
        if (row->entries[i].oemId == oemId)
            return true;
    }
    return false;
}

// Looks at the vendor id alone. A true from here and one from GuiVariantHasOem may stem from
// different entries; FindGuiVariantFile tests both ids on the same entry.
bool GuiVariantHasVendor(const GuiVariant* row, uint32_t vendorId)
{
    for (uint32_t i = 0; i < GetGuiVariantEntryCount(row); ++i) {
        if (row->entries[i].vendorId == vendorId)
            return true;
    }
    return false;
}

// Either output pointer may be null when the caller wants just one dimension. A null row gives 0
// by 0.
void GetGuiVariantWindowSize(const GuiVariant* row, uint32_t dpi, uint32_t* width, uint32_t* height)
{
    uint32_t w = 0;
    uint32_t h = 0;
    if (row != nullptr) {
        // 120 itself belongs to the larger sizes: row 1 gives 614 by 329 at 96 or 119 DPI and 719
        // by 408 at 120. There is no scaling beyond that, so 144 DPI gives the same as 120. Width
        // and height must use the same limit, or the two would come from different sizes.
        w = dpi < 120 ? row->widthBelow120Dpi : row->widthFrom120Dpi;
        h = dpi < 120 ? row->heightBelow120Dpi : row->heightFrom120Dpi;
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

bool GuiVariantIsEditionOne(const GuiVariant* row)
{
    return row != nullptr && row->edition == 1;
}

// A null row is not edition zero. Zero is an edition in its own right, and rows without a named
// edition, such as the APO ones, carry -1.
bool GuiVariantIsEditionZero(const GuiVariant* row)
{
    return row != nullptr && row->edition == 0;
}

// On failure the name is left as the caller passed it, unlike FormatOemVendorName, which empties
// its text first. Callers have to go by the return value.
bool GetGuiVariantEditionName(const GuiVariant* row, char (&name)[kGuiVariantTextSize])
{
    if (row == nullptr)
        return false;
    const char* found = FindName(kEditionNames, row->edition);
    // Editions without a name end here, for example -1 on the APO rows and 7 on row 0.
    if (found == nullptr)
        return false;
    // Runs after the lookup, so the flag replaces a name that was found but doesn't supply one for
    // an unnamed edition.
    if (GuiVariantHasFlag(row, kGuiVariantMetersOnly))
        found = kMetersOnlyEditionName;
    if (*found == '\0')
        return false;
    // AppendText continues at the existing terminator, so the buffer has to be made an empty
    // string first; its old content could otherwise stay in front or lack a terminator.
    name[0] = '\0';
    AppendText(name, found);
    return true;
}

// Joins the names that are known: 2 and 1 give "Pelk - Morvane". It returns false with an empty
// text when neither id has a name, and true as soon as one of them has.
bool FormatOemVendorName(uint32_t oemId, uint32_t vendorId, char (&text)[kGuiVariantTextSize])
{
    text[0] = '\0';
    bool written = false;
    const char* oem = FindName(kOemNames, oemId);
    if (oem != nullptr && *oem != '\0') {
        AppendText(text, oem);
        written = true;
    }
    const char* vendor = FindName(kVendorNames, vendorId);
    if (vendor != nullptr && *vendor != '\0') {
        // The separator is written together with the vendor, so a known OEM with an unknown
        // vendor, such as 3 and 9, reads "Yomra" with nothing trailing.
        AppendText(text, " - ");
        AppendText(text, vendor);
        written = true;
    }
    return written;
}
