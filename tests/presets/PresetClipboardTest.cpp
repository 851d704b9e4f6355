#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClipboardFormats.h"
#include "PresetClipboard.h"
#include "PresetImageFixtures.h"
#include "TextFormatFixtures.h"

using fixtures::TaggedImageOf;

namespace {

// Tests run on Wine's real clipboard, owned by a window of the test.
class PresetClipboard : public testing::Test
{
protected:
    void SetUp() override
    {
        m_window = CreateWindowExA(0, "STATIC", "clipboard owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_window);
        ASSERT_TRUE(OpenClipboard(m_window));
        EmptyClipboard();
        CloseClipboard();
    }
    void TearDown() override { DestroyWindow(m_window); }

    // Puts each format's bytes on the emptied clipboard in one session.
    void Put(const std::vector<std::pair<UINT, Bytes>>& items)
    {
        ASSERT_TRUE(OpenClipboard(m_window));
        EmptyClipboard();
        for (const auto& [format, bytes] : items) {
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
            std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(GlobalLock(memory)));
            GlobalUnlock(memory);
            EXPECT_NE(nullptr, SetClipboardData(format, memory));
        }
        CloseClipboard();
    }

    static Bytes WideText(const std::string& text)
    {
        const std::wstring wide(text.begin(), text.end());
        const auto* bytes = reinterpret_cast<const uint8_t*>(wide.c_str());
        return Bytes(bytes, bytes + (wide.size() + 1) * sizeof(wchar_t));
    }

    // The bytes under a format, empty when there are none.
    Bytes Get(UINT format)
    {
        Bytes bytes;
        if (!OpenClipboard(m_window))
            return bytes;
        if (HGLOBAL memory = GetClipboardData(format)) {
            const auto* data = static_cast<const uint8_t*>(GlobalLock(memory));
            bytes.assign(data, data + GlobalSize(memory));
            GlobalUnlock(memory);
        }
        CloseClipboard();
        return bytes;
    }

    HWND m_window = nullptr;
};

// The full set without its empty chunk, so that its image and that of a set read from it agree.
COxilAudioPresetSet CopyableSet()
{
    COxilAudioPresetSet set = fixtures::FullSet();
    set.GetPreset(0)->RemoveChunkAt(1);
    return set;
}

TEST_F(PresetClipboard, CopiedSetPastesBackEqual)
{
    const COxilAudioPresetSet set = CopyableSet();
    ASSERT_TRUE(CopyPresetSetToClipboard(set, m_window, 2));
    EXPECT_EQ(TaggedImageOf(set), Get(RegisterClipboardFormatA("OxilAudioPresets")));
    EXPECT_TRUE(IsPresetClipboardFormatAvailable(2));
    EXPECT_FALSE(IsPresetClipboardFormatAvailable(1));
    EXPECT_EQ(g_presetsClipboardFormat, GetAvailablePresetClipboardFormat());

    COxilAudioPresetSet pasted;
    ASSERT_TRUE(PastePresetSetFromClipboard(pasted, m_window));
    EXPECT_EQ(TaggedImageOf(set), TaggedImageOf(pasted));
    EXPECT_EQ("Factory", pasted.name);
    EXPECT_EQ(5, pasted.GetPresetCount());

    PresetSetList sets;
    ASSERT_TRUE(PastePresetSetsFromClipboard(m_window, sets));
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ(TaggedImageOf(set), TaggedImageOf(*sets[0]));
}

TEST_F(PresetClipboard, CopyReplacesWhatTheClipboardHeld)
{
    COxilAudioPresetSet first = CopyableSet();
    first.name = "First";
    COxilAudioPresetSet second = CopyableSet();
    second.name = "Second";
    // The first copy's format is preferred to the second's: only emptying the clipboard lets the
    // second set paste.
    ASSERT_TRUE(CopyPresetSetToClipboard(first, m_window, 1));
    ASSERT_TRUE(CopyPresetSetToClipboard(second, m_window, 2));
    EXPECT_FALSE(IsPresetClipboardFormatAvailable(1));
    COxilAudioPresetSet pasted;
    ASSERT_TRUE(PastePresetSetFromClipboard(pasted, m_window));
    EXPECT_EQ("Second", pasted.name);
}

TEST_F(PresetClipboard, IndexChoosesTheFormat)
{
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioPresetParameters"), PresetClipboardFormatFromIndex(1));
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioPresets"), PresetClipboardFormatFromIndex(2));
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioOutputModes"), PresetClipboardFormatFromIndex(3));
    EXPECT_EQ(13u, PresetClipboardFormatFromIndex(13));

    // Index 0 copies nothing; the clipboard keeps what it held.
    Put({{CF_UNICODETEXT, WideText("kept")}});
    EXPECT_FALSE(CopyPresetSetToClipboard(CopyableSet(), m_window, 0));
    EXPECT_EQ(WideText("kept"), Get(CF_UNICODETEXT));

    // Index 13 is format 13 itself, and the image pastes from there too.
    // The system ends the data of a text format with a terminator: an image whose last value is
    // 0.0 comes back whole.
    COxilAudioPresetSet endingInZeros = CopyableSet();
    fixtures::AddPreset(endingInZeros, 1, 1, {9}, {0.0});
    ASSERT_TRUE(CopyPresetSetToClipboard(endingInZeros, m_window, 13));
    EXPECT_EQ(TaggedImageOf(endingInZeros), Get(13));
    COxilAudioPresetSet pasted;
    EXPECT_TRUE(PastePresetSetFromClipboard(pasted, m_window));
    EXPECT_EQ(TaggedImageOf(endingInZeros), TaggedImageOf(pasted));
    PresetSetList sets;
    EXPECT_TRUE(PastePresetSetsFromClipboard(m_window, sets));

    // A set that the image cannot hold leaves the clipboard alone.
    COxilAudioPresetSet tooLong = CopyableSet();
    tooLong.name = std::string(256, 'n');
    EXPECT_FALSE(CopyPresetSetToClipboard(tooLong, m_window, 2));
    EXPECT_EQ(TaggedImageOf(endingInZeros), Get(13));
}

TEST_F(PresetClipboard, TextIsNoImageButGivesSetsThroughTheParsers)
{
    const std::string exported = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default]\r\n" +
                                 fixtures::ExportedBinaryValue("DefaultPreset1", TaggedImageOf(CopyableSet()));
    Put({{CF_UNICODETEXT, WideText(exported)}});
    EXPECT_EQ(static_cast<uint32_t>(CF_UNICODETEXT), GetAvailablePresetClipboardFormat());

    COxilAudioPresetSet set = CopyableSet();
    EXPECT_FALSE(PastePresetSetFromClipboard(set, m_window));
    EXPECT_EQ(0, set.GetPresetCount());

    PresetSetList sets;
    ASSERT_TRUE(PastePresetSetsFromClipboard(m_window, sets));
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("OxilVoice - DefaultPreset1", sets[0]->origin);
    EXPECT_EQ(TaggedImageOf(CopyableSet()), TaggedImageOf(*sets[0]));

    // Text of another form goes to the multi-format loader.
    Put({{CF_UNICODETEXT, WideText("HKLM,SOFTWARE\\Volquin\\OXIL\\Movie,7,0x1,00,00,00,00,00,00,e0,3f\r\n")}});
    ASSERT_TRUE(PastePresetSetsFromClipboard(m_window, sets));
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Movie", sets[1]->GetPreset(0)->name);

    Put({{CF_UNICODETEXT, WideText("no presets here")}});
    EXPECT_FALSE(PastePresetSetsFromClipboard(m_window, sets));
    EXPECT_EQ(2u, sets.size());

    // The text ends at its first NUL character: a tagged image spelled out as text, whose length
    // field holds NUL bytes, is not read whole. Its bytes are below 0x80, so that each character
    // stands for one byte in any code page.
    COxilAudioPresetSet small;
    fixtures::AddPreset(small, 0, 0, {7}, {2.0});
    const Bytes image = TaggedImageOf(small);
    ASSERT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t byte) { return byte < 0x80; }));
    Put({{CF_UNICODETEXT, WideText(std::string(image.begin(), image.end()))}});
    EXPECT_FALSE(PastePresetSetsFromClipboard(m_window, sets));
    EXPECT_EQ(2u, sets.size());
}

TEST_F(PresetClipboard, FormatsArePreferredInOrder)
{
    COxilAudioPresetSet parameters = CopyableSet();
    parameters.name = "Parameters";
    COxilAudioPresetSet presets = CopyableSet();
    presets.name = "Presets";
    COxilAudioPresetSet modes = CopyableSet();
    modes.name = "Modes";
    const UINT parametersFormat = PresetClipboardFormatFromIndex(1);
    const UINT presetsFormat = PresetClipboardFormatFromIndex(2);
    const UINT modesFormat = PresetClipboardFormatFromIndex(3);
    const struct {
        std::vector<std::pair<UINT, Bytes>> items;
        UINT chosen;
        const char* name;
    } cases[] = {
        {{{presetsFormat, TaggedImageOf(presets)}, {parametersFormat, TaggedImageOf(parameters)}}, parametersFormat,
         "Parameters"},
        {{{CF_UNICODETEXT, WideText("text")}, {modesFormat, TaggedImageOf(modes)}, {presetsFormat, TaggedImageOf(presets)}},
         presetsFormat, "Presets"},
        {{{CF_UNICODETEXT, WideText("text")}, {modesFormat, TaggedImageOf(modes)}}, modesFormat, "Modes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.items);
        EXPECT_EQ(c.chosen, GetAvailablePresetClipboardFormat());
        COxilAudioPresetSet pasted;
        ASSERT_TRUE(PastePresetSetFromClipboard(pasted, m_window));
        EXPECT_EQ(c.name, pasted.name);
    }
}

TEST_F(PresetClipboard, EmptyClipboardHasNothingToPaste)
{
    EXPECT_EQ(0u, GetAvailablePresetClipboardFormat());
    COxilAudioPresetSet set = CopyableSet();
    EXPECT_FALSE(PastePresetSetFromClipboard(set, m_window));
    EXPECT_EQ(5, set.GetPresetCount());
    PresetSetList sets;
    EXPECT_FALSE(PastePresetSetsFromClipboard(m_window, sets));
    EXPECT_TRUE(sets.empty());
}

TEST_F(PresetClipboard, FormatsAreFoundBeforeAnySetRegisteredThem)
{
    Put({{RegisterClipboardFormatA("OxilAudioOutputModes"), TaggedImageOf(CopyableSet())}});
    g_presetsClipboardFormat = g_presetParametersClipboardFormat = g_outputModesClipboardFormat = 0;
    PresetSetList sets;
    ASSERT_TRUE(PastePresetSetsFromClipboard(m_window, sets));
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("Factory", sets[0]->name);
}

} // namespace
