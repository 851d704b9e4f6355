/*
 * Checks how a preset set fills itself from the values of a registry key. The fixture clears the
 * tree around each test; the tests write small presets there as images or text, load the key and
 * compare the names of the presets that arrive. Values are taken in the order the key lists them.
 * The set is cleared at the first one that reads in full, a value that breaks off still adds the
 * presets before the break, and the last matching value decides the answer and the error text.
 */
#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OxilAudioPresetSet.h"

using ::testing::ElementsAre;

namespace {

constexpr char kAudioDefaults[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";

using Bytes = std::vector<uint8_t>;

// One preset of modes (0, n) named n, holding identifier 100 + n = n; its tagged image.
COxilAudioPresetSet NumberedSet(int n)
{
    COxilAudioPresetSet set;
    set.name = "Set " + std::to_string(n);
    COxilAudioPreset preset;
    preset.name = std::to_string(n);
    preset.outputMode = 0;
    preset.soundMode = n;
    // The larger identifier comes first, so a loaded order of 1, 103 shows that the lists were
    // sorted. Identifiers and values pair up by position.
    preset.paramIds = {static_cast<uint32_t>(100 + n), 1};
    preset.paramValues = {static_cast<double>(n), 1.0};
    set.AddPresetCopy(preset);
    return set;
}

Bytes ImageOf(const COxilAudioPresetSet& set)
{
    Bytes image;
    EXPECT_TRUE(set.WriteBinary(image));
    return image;
}

Bytes TextBytes(const std::string& text)
{
    // The terminating zero is part of the stored bytes, as is usual for text in the registry.
    return Bytes(text.c_str(), text.c_str() + text.size() + 1);
}

class PresetRegistryLoading : public testing::Test
{
protected:
    // The XML reader among the loader's readers runs on a thread with COM.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
        CoUninitialize();
    }

    // Values written in this order, which is the order the key lists them in.
    static void Write(const char* keyPath, const std::vector<std::pair<std::string, Bytes>>& values,
                      DWORD type = REG_BINARY)
    {
        HKEY key = nullptr;
        // Creates the key or opens the existing one, so a second call adds its values to those of
        // the first. A failed ASSERT returns from this function, while the test that called it
        // goes on.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &key, nullptr));
        for (const auto& [name, bytes] : values)
            EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size())));
        RegCloseKey(key);
    }

    // The names of the set's presets, in order.
    static std::vector<std::string> Names(const COxilAudioPresetSet& set)
    {
        std::vector<std::string> names;
        for (const auto& preset : set.presets)
            names.push_back(preset->name);
        return names;
    }
};

// The prefix is matched in full and with its letter case: "defaultpreset3" and "DefaultPrese" are
// passed over like "Other", so presets 1 and 3 remain. The earlier preset 9 and its error text are
// gone after the load.
TEST_F(PresetRegistryLoading, ReadsTheValuesWhoseNamesBeginWithDefaultPreset)
{
    Write(kAudioDefaults, {{"DefaultPreset", ImageOf(NumberedSet(1))},
                           {"Other", ImageOf(NumberedSet(2))},
                           {"DefaultPreset2", ImageOf(NumberedSet(3))},
                           {"defaultpreset3", ImageOf(NumberedSet(4))},
                           {"DefaultPrese", ImageOf(NumberedSet(5))}});
    COxilAudioPresetSet set = NumberedSet(9);
    set.lastError = "earlier";
    ASSERT_TRUE(set.LoadFromRegistry(kAudioDefaults));
    EXPECT_THAT(Names(set), ElementsAre("1", "3"));
    EXPECT_EQ("", set.lastError);
    // Only presets are gathered, each sorted.
    EXPECT_EQ("", set.name);
    EXPECT_THAT(set.GetPreset(1)->paramIds, ElementsAre(1, 103));
}

TEST_F(PresetRegistryLoading, SetIsClearedAtTheFirstValueThatReads)
{
    // A tagged image cut inside its second preset record, with the head's and the preset block's
    // lengths made to agree with the cut: the record before the cut is kept.
    COxilAudioPresetSet two = NumberedSet(1);
    two.AddPresetCopy(*NumberedSet(2).GetPreset(0));
    Bytes cut = ImageOf(two);
    cut.resize(cut.size() - 3);
    // Writes four bytes, lowest first: 300, or 0x12C, becomes 2C 01 00 00.
    const auto putU32 = [&cut](size_t at, size_t value) {
        for (int i = 0; i < 4; ++i)
            cut[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    // Starts behind the 8-byte head and steps over three blocks by 4 plus the block's length; a
    // length of 10 at offset 8 leads to 22. Two bytes of the length are read, enough while a block
    // is shorter than 65536.
    size_t block = 8;
    for (int tag = 1; tag < 4; ++tag)  // blocks 1 to 3 come first: a length, then the tag and body
        block += 4 + (cut[block] | cut[block + 1] << 8);
    // Both lengths leave out what precedes them: an image cut to 97 bytes gets 89 in the head, and
    // the preset block's length excludes its own 4 bytes.
    putU32(4, cut.size() - 8);
    putU32(block, cut.size() - block - 4);
    // The cut value comes first and adds preset 1, then the whole one reads, clears the set and
    // leaves 3 alone; as the last value it also makes the answer true.
    Write(kAudioDefaults, {{"DefaultPreset1", cut}, {"DefaultPreset2", ImageOf(NumberedSet(3))}});
    COxilAudioPresetSet set = NumberedSet(9);
    ASSERT_TRUE(set.LoadFromRegistry(kAudioDefaults));
    EXPECT_THAT(Names(set), ElementsAre("3"));
    EXPECT_EQ("", set.lastError);

    // The other way round the last value decides: false, with the kept records after the good
    // value's presets.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAudioDefaults);
    Write(kAudioDefaults, {{"DefaultPreset1", ImageOf(NumberedSet(3))}, {"DefaultPreset2", cut}});
    set = NumberedSet(9);
    EXPECT_FALSE(set.LoadFromRegistry(kAudioDefaults));
    EXPECT_THAT(Names(set), ElementsAre("3", "1"));
    EXPECT_EQ("Failed to read from registry", set.lastError);
}

TEST_F(PresetRegistryLoading, ValuesThatNoReaderTakesFailWithTheMessage)
{
    Write(kAudioDefaults, {{"DefaultPreset", {1, 2, 3}}, {"DefaultPreset1", {}}});
    COxilAudioPresetSet set = NumberedSet(9);
    EXPECT_FALSE(set.LoadFromRegistry(kAudioDefaults));
    // Nothing read: the set was never cleared.
    EXPECT_THAT(Names(set), ElementsAre("9"));
    EXPECT_EQ("Failed to read from registry", set.lastError);
}

TEST_F(PresetRegistryLoading, ValuesOfEveryFormAreRead)
{
    Bytes legacy;
    ASSERT_TRUE(NumberedSet(1).WriteLegacyBinary(legacy));
    const std::string xml = "<PresetXMLTree><Preset Name=\"Xml\" GenericType=\"OLAD\"><PresetHeader><PluginName>P"
                            "</PluginName></PresetHeader><Parameters Type=\"RealWorld\">1 2</Parameters></Preset>"
                            "</PresetXMLTree>";
    const std::string volquin = "HKLM,SOFTWARE\\Volquin\\OXIL\\Volquin,7,0x1,00,00,00,00,00,00,e0,3f";
    Write(kAudioDefaults, {{"DefaultPresetA", legacy}, {"DefaultPresetB", TextBytes(xml)},
                           {"DefaultPresetC", ImageOf(NumberedSet(4))}});
    // A second call, because Write gives one type to all its values.
    Write(kAudioDefaults, {{"DefaultPresetD", TextBytes(volquin)}}, REG_SZ);
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.LoadFromRegistry(kAudioDefaults));
    // The legacy image's preset has no source, so no name.
    EXPECT_THAT(Names(set), ElementsAre("", "Xml", "4", "Volquin"));
    EXPECT_EQ(2, set.GetPreset(1)->GetParamCount());
}

TEST_F(PresetRegistryLoading, IncompleteXmlPresetIsAFailedReadThatKeepsThePresetsBeforeIt)
{
    const std::string xml = "<PresetXMLTree><Preset Name=\"First\" GenericType=\"OLAD\"><PresetHeader><PluginName>P"
                            "</PluginName></PresetHeader><Parameters Type=\"RealWorld\">1</Parameters></Preset>"
                            "<Preset Name=\"Second\" GenericType=\"OLAD\"></Preset></PresetXMLTree>";
    Write(kAudioDefaults, {{"DefaultPreset1", ImageOf(NumberedSet(1))}, {"DefaultPreset2", TextBytes(xml)}});
    COxilAudioPresetSet set;
    // The first value clears the set and adds 1; the XML adds First, then fails on Second, which
    // lacks its header and parameters. It is the last value, so the load answers false.
    EXPECT_FALSE(set.LoadFromRegistry(kAudioDefaults));
    EXPECT_THAT(Names(set), ElementsAre("1", "First"));
    EXPECT_EQ("Failed to read from registry", set.lastError);
}

// Unlike a value that fails to read, a missing key, a key without a matching name and a null path
// set no error text, so a caller can tell nothing found from something unreadable.
TEST_F(PresetRegistryLoading, MissingKeysAndKeysWithoutValuesChangeNothing)
{
    COxilAudioPresetSet set = NumberedSet(9);
    EXPECT_FALSE(set.LoadFromRegistry(kAudioDefaults));
    Write(kAudioDefaults, {{"Other", ImageOf(NumberedSet(1))}});
    EXPECT_FALSE(set.LoadFromRegistry(kAudioDefaults));
    EXPECT_FALSE(set.LoadFromRegistry(nullptr));
    EXPECT_THAT(Names(set), ElementsAre("9"));
    EXPECT_EQ("", set.lastError);
}

TEST_F(PresetRegistryLoading, DefaultKeyOfEachKind)
{
    Write(kAudioDefaults, {{"DefaultPreset", ImageOf(NumberedSet(0))}});
    Write("SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default", {{"DefaultPreset", ImageOf(NumberedSet(1))}});
    Write("SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default", {{"DefaultPreset", ImageOf(NumberedSet(3))}});
    // Kinds 0 and 2 share the first key, so both yield preset 0; kinds 1 and 3 each have their
    // own.
    const struct {
        int kind;
        const char* presetName;
    } cases[] = {{0, "0"}, {1, "1"}, {2, "0"}, {3, "3"}};
    for (const auto& c : cases) {
        COxilAudioPresetSet set;
        ASSERT_TRUE(set.LoadDefaultFromRegistry(c.kind)) << c.kind;
        EXPECT_THAT(Names(set), ElementsAre(c.presetName)) << c.kind;
    }
    // The numbers just outside 0 to 3 name no kind, and the set is left as it was.
    for (int kind : {4, -1}) {
        COxilAudioPresetSet set = NumberedSet(9);
        EXPECT_FALSE(set.LoadDefaultFromRegistry(kind)) << kind;
        EXPECT_THAT(Names(set), ElementsAre("9"));
    }
}

} // namespace
