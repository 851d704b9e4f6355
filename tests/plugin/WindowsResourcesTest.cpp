// The plug-in DLL's icon, cursors, version block and manifest, read back with the system's own
// calls.
#include <windows.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginModule.h"
#include "voXML.h"

namespace {

#pragma pack(push, 2)
// Compares the resources built into the plug-in DLL with literal expected values. The fixture maps
// the DLL as data for each test, Bytes copies one resource out of it and Group splits an icon or
// cursor directory into entries, whose ids lead back through Bytes to the images. Those images are
// also turned into real handles by MakeFromResource, so that the directory and the picture are
// checked separately. String tables are read straight from the module, while the version test
// opens the DLL by its path.
struct GroupEntry  // an entry of an icon or cursor group resource
{
    BYTE width;
    BYTE height;
    BYTE colors;
    BYTE reserved;
    WORD planes;    // cursors: width
    WORD bitCount;  // cursors: height, doubled
    DWORD bytes;
    // With two-byte packing the entry ends here at 14 bytes. Default alignment would pad it to 16,
    // and every entry after the first would be read from the wrong offset.
    WORD id;
};
// Six bytes, with the entries following directly.
struct GroupHeader
{
    WORD reserved;
    WORD type;  // 1 icon, 2 cursor
    WORD count;
};
#pragma pack(pop)

class WindowsResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mapped as a data file, the DLL does not run its entry point or have its imports loaded;
        // resource calls work on such a handle, calls to its functions do not.
        module = LoadLibraryExA(plugintest::PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module);
    }
    void TearDown() override
    {
        // TearDown also runs after the assertion in SetUp has failed, when there is no module to
        // free.
        if (module != nullptr)
            FreeLibrary(module);
    }
    // Goes through find, load and lock, passing a null from any step on to the end, so a resource
    // that is absent gives an empty string. The result is a copy; the locked memory belongs to the
    // module and needs no release.
    std::string Bytes(LPCSTR type, int id) const
    {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
        HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        return bytes != nullptr ? std::string(static_cast<const char*>(bytes), SizeofResource(module, found))
                                : std::string();
    }
    std::vector<GroupEntry> Group(LPCSTR type, int id) const
    {
        const std::string bytes = Bytes(type, id);
        std::vector<GroupEntry> entries;
        if (bytes.size() < sizeof(GroupHeader))
            return entries;
        const GroupHeader* header = reinterpret_cast<const GroupHeader*>(bytes.data());
        // The count comes from the resource itself, so it is checked against the size before any
        // entry is read: five entries need 6 + 5 * 14 = 76 bytes. A short resource gives no
        // entries at all, not a partial list.
        if (bytes.size() < sizeof(GroupHeader) + header->count * sizeof(GroupEntry))
            return entries;
        for (WORD i = 0; i < header->count; ++i) {
            GroupEntry entry;
            std::memcpy(&entry, bytes.data() + sizeof(GroupHeader) + i * sizeof(GroupEntry), sizeof entry);
            entries.push_back(entry);
        }
        return entries;
    }

    HMODULE module = nullptr;
};

// The size of an icon or cursor's image and its hot spot.
struct Made
{
    SIZE size;
    POINT hotspot;
};

Made MakeFromResource(const std::string& bytes, bool icon)
{
    // What a failed creation returns: no expected size or hot spot equals these values, so the
    // caller's checks fail.
    Made made = {{0, 0}, {-1, -1}};
    // Zero for both sizes without LR_DEFAULTSIZE keeps the image's own size; scaling to the
    // system's icon size would spoil the comparison with 128, 64, 48 and 16.
    HICON handle = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()), icon, 0x00030000, 0, 0,
                                            LR_DEFAULTCOLOR);
    if (handle == nullptr)
        return made;
    ICONINFO info = {};
    if (GetIconInfo(handle, &info)) {
        BITMAP bitmap = {};
        GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        // A monochrome icon or cursor has no colour bitmap, and its mask holds two images one
        // above the other: a mask 64 high means a cursor 32 high.
        made.size = {bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
        made.hotspot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
        // GetIconInfo creates both bitmaps for the caller, so they are deleted here apart from the
        // handle itself.
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            DeleteObject(info.hbmMask);
    }
    DestroyIcon(handle);
    return made;
}

// The text of a string id in the table of one language, read from its block of sixteen; empty
// when that language has no block for it.
std::wstring StringOf(HMODULE module, UINT id, LANGID language)
{
    // Blocks are numbered from 1: id 804 is in block 804 / 16 + 1 = 51, at position 804 % 16 = 4.
    HRSRC found = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING), MAKEINTRESOURCEW(id / 16 + 1), language);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const WCHAR* at = loaded != nullptr ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    if (at == nullptr)
        return std::wstring();
    // Entries vary in length, so the ones before must be walked; an unused id still takes one
    // WORD, a length of 0.
    for (UINT i = 0; i < id % 16; ++i)
        at += 1 + *at;  // each entry: its length, then its characters
    // The characters have no terminator, so the length must be passed.
    return std::wstring(at + 1, *at);
}

// The last argument carries the address of the caller's set. Returning FALSE would end the
// enumeration after the first language.
BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR languages)
{
    reinterpret_cast<std::set<int>*>(languages)->insert(language);
    return TRUE;
}

TEST_F(WindowsResources, StringTablesHoldTheEnglishTextsAndTheirLanguages)
{
    struct English
    {
        UINT id;
        const wchar_t* text;
    };
    const English texts[] = {
        {800, L"Music"},
        {801, L"Cinema"},
        {802, L"Gaming"},
        {803, L"Reset"},
        {805, L"OxilAudio processes internal speaker output only"},
        {806, L"OxilAudio supports sample rates from 32kHz to 96kHz only"},
        {807, L"OxilAudio supports stereo output only "},
        {808, L"Mode"},
        {809, L"Speakers"},
        {810, L"Headphones"},
        {811, L"Earphones"},
        {812, L"Small"},
        {813, L"Medium"},
        {814, L"Large"},
        {815, L"External speakers"},
        {816, L"OxilAudio processes internal speakers and headphones outputs only"},
        {817, L"Enable Headphones Detection"},
        {900, L"OXILAudio supports stereo output only."},
    };
    // This is 1024, the first of the languages listed below.
    const LANGID neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
    for (const English& e : texts)
        EXPECT_EQ(e.text, StringOf(module, e.id, neutral)) << e.id;
    EXPECT_FALSE(StringOf(module, 804, neutral).empty()) << "the trademark notice";

    const std::set<int> labels = {1024, 1025, 1028, 1029, 1030, 1031, 1032, 1034, 1035, 1036, 1037, 1038,
                                  1040, 1041, 1042, 1043, 1044, 1045, 1046, 1049, 1053, 1055, 2052, 2070};
    std::set<int> tooltip = labels;
    // The tooltip's block is expected in 29 languages, the labels' blocks in 24.
    tooltip.insert({1050, 1051, 1054, 1060, 1063});
    // Ids 800 to 815, 816 and 817, and 900 lie in blocks 51, 52 and 57.
    for (const auto& block : {std::make_pair(51, labels), std::make_pair(52, labels), std::make_pair(57, tooltip)}) {
        std::set<int> languages;
        EnumResourceLanguagesW(module, reinterpret_cast<LPCWSTR>(RT_STRING), MAKEINTRESOURCEW(block.first), AddLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        // Whole sets are compared, so an extra language fails as well as a lacking one.
        EXPECT_EQ(block.second, languages) << "block " << block.first;
        for (int language : block.second) {
            // Block 51 covers ids 800 to 815, block 57 ids 896 to 911; the condition inside keeps
            // only those with an expected text.
            for (UINT id = (block.first - 1) * 16; id < static_cast<UINT>(block.first) * 16; ++id) {
                if ((id >= 800 && id <= 817) || id == 900) {
                    EXPECT_FALSE(StringOf(module, id, static_cast<LANGID>(language)).empty()) << id << " in " << language;
                }
            }
        }
    }
}

TEST_F(WindowsResources, TheIconComesInFiveSizesOf32BitsAPixel)
{
    const std::vector<GroupEntry> entries = Group(RT_GROUP_ICON, 1);
    // Fatal, because the loop uses the same index for the five expected sizes.
    ASSERT_EQ(5u, entries.size());
    // The order counts: entry i of the group must have size i.
    const int sizes[] = {128, 64, 48, 32, 16};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(sizes[i], entries[i].width) << i;
        EXPECT_EQ(sizes[i], entries[i].height) << i;
        EXPECT_EQ(32, entries[i].bitCount) << i;
        // The entry's id names the image under RT_ICON, which is a different resource type from
        // the group's.
        const Made made = MakeFromResource(Bytes(RT_ICON, entries[i].id), true);
        EXPECT_EQ(sizes[i], made.size.cx) << i;
        EXPECT_EQ(sizes[i], made.size.cy) << i;
    }
}

TEST_F(WindowsResources, FourCursorsOf32PixelsWithTheirHotSpots)
{
    // In order of cursor id, so id 1 is at index 0.
    const POINT hotspots[] = {{6, 7}, {6, 7}, {6, 7}, {10, 1}};
    for (int id = 1; id <= 4; ++id) {
        const std::vector<GroupEntry> entries = Group(RT_GROUP_CURSOR, id);
        ASSERT_EQ(1u, entries.size()) << "cursor " << id;
        const std::string image = Bytes(RT_CURSOR, entries[0].id);
        // The two WORDs of the hot spot are read straight from the data, which must therefore be
        // longer than four bytes.
        ASSERT_GT(image.size(), 4u) << "cursor " << id;
        // A cursor image starts with its hot spot.
        const WORD* spot = reinterpret_cast<const WORD*>(image.data());
        EXPECT_EQ(hotspots[id - 1].x, spot[0]) << "cursor " << id;
        EXPECT_EQ(hotspots[id - 1].y, spot[1]) << "cursor " << id;
        // Passing false makes the system take the leading hot spot as part of the data, so the
        // handle must report the same point as the raw bytes.
        const Made made = MakeFromResource(image, false);
        EXPECT_EQ(32, made.size.cx) << "cursor " << id;
        EXPECT_EQ(32, made.size.cy) << "cursor " << id;
        EXPECT_EQ(hotspots[id - 1].x, made.hotspot.x) << "cursor " << id;
        EXPECT_EQ(hotspots[id - 1].y, made.hotspot.y) << "cursor " << id;
    }
}

TEST_F(WindowsResources, FileAndProductVersionAre4170)
{
    const std::string path = plugintest::PluginPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
    // VerQueryValueA sets this to a place inside block, so block must stay alive and unchanged
    // while it is used.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    // Each DWORD holds two parts, the higher one first: 0x00040001 is 4.1 and 0x00070000 is 7.0,
    // together 4.1.7.0.
    EXPECT_EQ(0x00040001u, fixed->dwFileVersionMS);
    EXPECT_EQ(0x00070000u, fixed->dwFileVersionLS);
    EXPECT_EQ(0x00040001u, fixed->dwProductVersionMS);
    EXPECT_EQ(0x00070000u, fixed->dwProductVersionLS);
    char* text = nullptr;
    // The text is looked up under US English (0409) and the Unicode code page (04B0), and is
    // stored apart from the fixed numbers, so either could be changed without the other.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\FileVersion", reinterpret_cast<void**>(&text),
                               &length));
    EXPECT_STREQ("4.1.7.0", text);
}

TEST_F(WindowsResources, TheManifestRunsAsInvokerWithoutUiAccessAndIsDpiAware)
{
    // Id 2 is the usual place for a DLL's manifest; an executable's has id 1.
    const std::string manifest = Bytes(RT_MANIFEST, 2);
    ASSERT_FALSE(manifest.empty());
    voXML::CXMLTreeBuilder builder;
    ASSERT_TRUE(builder.ParseDocument(manifest.data(), manifest.size()));
    const voXML::CXMLElement* assembly = builder.GetRoot();
    ASSERT_NE(nullptr, assembly);
    // Stays null if any element on the way down is absent, so the test stops at the assertion
    // below instead of following a null pointer.
    const voXML::CXMLElement* level = nullptr;
    if (const voXML::CXMLElement* trust = assembly->FindChild("trustInfo"))
        if (const voXML::CXMLElement* security = trust->FindChild("security"))
            if (const voXML::CXMLElement* privileges = security->FindChild("requestedPrivileges"))
                level = privileges->FindChild("requestedExecutionLevel");
    ASSERT_NE(nullptr, level);
    EXPECT_STREQ("asInvoker", level->FindAttribute("level"));
    EXPECT_STREQ("false", level->FindAttribute("uiAccess"));
    const voXML::CXMLElement* dpiAware = nullptr;
    if (const voXML::CXMLElement* application = assembly->FindChild("application"))
        if (const voXML::CXMLElement* settings = application->FindChild("windowsSettings"))
            dpiAware = settings->FindChild("dpiAware");
    ASSERT_NE(nullptr, dpiAware);
    // Only the plain value passes; a per-monitor form such as "true/pm" would fail.
    EXPECT_EQ("true", dpiAware->GetValue());
}

} // namespace
