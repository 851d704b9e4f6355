// The default preset sets: the "DefaultPreset..." images the client loads, the names, counts and
// default values it answers from them, and the registration of new images, from memory, from a
// file and from a preset set of the preset database.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModePresetSupport.h"
#include "MyAPO.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

// A function that returns a value cannot use ASSERT, so a failed write is recorded and the image
// is returned as it stands.
Bytes LegacyImage(const COxilAudioPresetSet& set)
{
    Bytes image;
    EXPECT_TRUE(set.WriteLegacyBinary(image));
    return image;
}

// The two zeros make this a base preset, the one a lookup with mask 0 finds.
COxilAudioPresetSet OnePresetSet(int outputMode, int soundMode, const std::string& name, double value20)
{
    COxilAudioPresetSet set;
    AddPreset(set, outputMode, soundMode, 0, 0, name, {{20, value20}});
    return set;
}

// The name of a preset as the client gives it; none when it answers false.
std::optional<std::string> NameOf(CMyAPO& client, int outputMode, int soundMode, uint32_t mask = 0,
                                  int32_t size = 200)
{
    // The buffer holds 200 characters while size is what the client is told, so size must not
    // exceed 200.
    char buffer[200] = "untouched";
    if (!client.Preset_GetName(nullptr, buffer, size, outputMode, soundMode, mask))
        return std::nullopt;
    return std::string(buffer);
}

TEST_F(ModePresetTest, EveryDefaultPresetValueIsLoadedWithTheLegacyReaderFirst)
{
    struct Value
    {
        std::string name;
        Bytes image;
    };
    struct Case
    {
        const char* what;
        std::vector<Value> values;
        int outputCount, soundCount;
        double default20;  // of pair (0, 0); -1: none
        std::optional<std::string> cinema;  // the name of pair (1, 2)
    };
    COxilAudioPresetSet tagged = OnePresetSet(0, 0, "Second", 0.25);
    AddPreset(tagged, 1, 2, 0, 0, "Cinema", {{20, 0.125}});
    // In the first case DefaultPreset and DefaultPresetB both define pair (0, 0), and the first
    // listed wins: 0.5, not 0.25. The second image adds pair (1, 2), so the counts become 1 + 1 =
    // 2 outputs and 2 + 1 = 3 sound modes. Had defaultPresetC been loaded, its pair (3, 4) would
    // have made them 4 and 5. With no preset loaded the counts are still 1 and 1.
    const Case cases[] = {
        {"both images, in the order listed; another case of the prefix is not a default preset",
         {{"DefaultPreset", LegacyImage(OnePresetSet(0, 0, "", 0.5))},
          {"DefaultPresetB", TaggedImage(tagged)},
          {"defaultPresetC", TaggedImage(OnePresetSet(3, 4, "Ignored", 1.0))}},
         2, 3, 0.5, "Cinema"},
        {"a value without data ends the list",
         {{"DefaultPreset", {}}, {"DefaultPresetB", TaggedImage(tagged)}}, 1, 1, -1, std::nullopt},
        {"no default-presets key", {}, 1, 1, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEffectKeys();
        for (const Value& value : c.values)
            ASSERT_TRUE(StoreDefaultImage(value.name, value.image));
        // Created afresh after the values are stored, so no set loaded for an earlier case can
        // answer.
        const auto client = Client(m_device);

        int outputs = 0, sounds = 0;
        EXPECT_TRUE(client->Preset_GetCount(&outputs, &sounds));
        EXPECT_EQ(c.outputCount, outputs);
        EXPECT_EQ(c.soundCount, sounds);
        outputs = 0;
        EXPECT_EQ(1, VorlaFX_Preset_GetCount(client.get(), &outputs));
        EXPECT_EQ(c.outputCount, outputs);
        // Stays -1 when the client has no default for the pair, which is how the cases without one
        // are recognised.
        double value = -1;
        client->Preset_GetDefaultParameter(20, &value, 0, 0);
        EXPECT_EQ(c.default20, value);
        EXPECT_EQ(c.cinema, NameOf(*client, 1, 2));
    }
}

TEST_F(ModePresetTest, CountsCoverTheLargestModesFromZero)
{
    COxilAudioPresetSet set;
    // Outputs 0 to 3 get sound modes 0, 1, 2 and 0, so the largest numbers are 3 and 2 and the
    // counts 4 and 3.
    for (int output = 0; output <= 3; ++output)
        AddPreset(set, output, output % 3, 0, 0, "", {{20, 1.0}});
    // A preset with negative modes leaves the counts as they are.
    AddPreset(set, -1, -1, 0, 0, "Any", {{20, 1.0}});
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
    const auto client = Client(m_device);
    int outputs = 0, sounds = 0;
    EXPECT_TRUE(client->Preset_GetCount(&outputs, &sounds));
    EXPECT_EQ(4, outputs);
    EXPECT_EQ(3, sounds);
    // Null for both counts is accepted, which lets a caller use this call just to load the set.
    EXPECT_TRUE(client->Preset_GetCount(nullptr, nullptr));
}

TEST_F(ModePresetTest, NamesAreCutToTheBuffer)
{
    COxilAudioPresetSet set = OnePresetSet(0, 0, "Nightclub", 0.5);
    AddPreset(set, 0, 0, 2, 0, "Late", {{21, 1.0}});
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
    const auto client = Client(m_device);

    struct Case
    {
        int32_t size;
        uint32_t mask;
        std::optional<std::string> name;
    };
    // The size includes the terminator: 5 leaves four letters, so Nightclub becomes Nigh and Late
    // fits exactly, while 1 gives an empty name that still counts as an answer and 0 is refused.
    // Mask 2 picks the sub-preset, and mask 4 matches none.
    const Case cases[] = {
        {5, 0, "Nigh"}, {200, 0, "Nightclub"}, {1, 0, ""}, {0, 0, std::nullopt},
        {5, 2, "Late"}, {5, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", mask " << c.mask);
        // Modes -1 and -1 mean the active pair, here (0, 0), so this must agree with the explicit
        // (0, 0) of the wide call below.
        EXPECT_EQ(c.name, NameOf(*client, -1, -1, c.mask, c.size));
        wchar_t wide[200] = L"untouched";
        // The size counts wide characters, not bytes.
        const bool answer = client->Preset_GetNameW(wide, c.size, 0, 0, c.mask);
        EXPECT_EQ(c.name.has_value(), answer);
        if (answer)
            EXPECT_EQ(std::wstring(c.name->begin(), c.name->end()), std::wstring(wide));
        else
            EXPECT_EQ(std::wstring(L"untouched"), std::wstring(wide));
    }
    // The exported call takes no size, so the caller's buffer must have room for
    // kPresetNameCapacity characters.
    char buffer[kPresetNameCapacity] = "";
    EXPECT_EQ(1, VorlaFX_Preset_GetName(client.get(), buffer, 0, 0));
    EXPECT_STREQ("Nightclub", buffer);
    EXPECT_FALSE(client->Preset_GetName(nullptr, nullptr, 200, 0, 0, 0));
    EXPECT_FALSE(client->Preset_GetNameW(nullptr, 200, 0, 0, 0));
}

TEST_F(ModePresetTest, OutputNamesAreFoundByTheModesNumber)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> ids;
        std::vector<std::string> names;
        int output;
        int32_t size;
        std::optional<std::string> name;
    };
    // An output's number must be in the id list and is then itself the index into the names. With
    // ids {0, 2, 1}, output 2 gives names[2], Line out, although it stands at place 1; with ids
    // {0, 2} and two names, output 2 is listed but names[2] does not exist, so there is no answer.
    const Case cases[] = {
        {"the third of three", {0, 1, 2}, {"Speakers", "Headphones", "Line out"}, 2, 200, "Line out"},
        {"the number, not its place, indexes the names", {0, 2, 1}, {"Speakers", "Headphones", "Line out"}, 2, 200,
         "Line out"},
        {"fewer names than the number", {0, 2}, {"Speakers", "Headphones"}, 2, 200, std::nullopt},
        {"a number the set does not list", {0, 1, 2}, {"Speakers", "Headphones", "Line out"}, 7, 200, std::nullopt},
        {"negative: the active output", {0, 1, 2}, {"Speakers", "Headphones", "Line out"}, -1, 200, "Headphones"},
        {"cut to the buffer", {0, 1, 2}, {"Speakers", "Headphones", "Line out"}, 0, 3, "Sp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEffectKeys();
        COxilAudioPresetSet set = OnePresetSet(0, 0, "Music", 0.5);
        set.outputModeIds = c.ids;
        set.outputModeNames = c.names;
        ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
        // Output -1 resolves to this number, so names[1], Headphones, is expected.
        WriteDwordValue(kGeneralKey, "ActiveOutputMode", 1);
        const auto client = Client(m_device);

        char buffer[200] = "untouched";
        EXPECT_FALSE(client->Preset_GetOutputName(buffer, c.size, c.output)) << "the set is not loaded for it";
        // Called for its side effect alone: once it has loaded the default set, the same name
        // lookup can succeed.
        client->Preset_GetCount(nullptr, nullptr);
        const int answer = VorlaFX_Preset_GetOutputName(client.get(), buffer, c.size, c.output);
        EXPECT_EQ(c.name.has_value() ? 1 : 0, answer);
        EXPECT_EQ(c.name.value_or("untouched"), std::string(buffer));
    }
}

TEST_F(ModePresetTest, DefaultValuesAndTypesComeFromTheDefaultSet)
{
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(RenderSet())));
    const auto client = Client(m_device);
    uint32_t mask = 0;
    // Must come before any call that loads the set; the parameter lookup below does so, after
    // which the same query succeeds.
    EXPECT_FALSE(client->Preset_GetDefaultType(0, 1, &mask)) << "it does not load the set";

    double value = 0;
    EXPECT_EQ(1, VorlaFX_Preset_GetDefaultParameter(client.get(), 20, &value)) << "the active pair (0, 0)";
    EXPECT_EQ(0.5, value);
    EXPECT_TRUE(client->Preset_GetDefaultParameter(300, &value, 0, 1));
    EXPECT_EQ(2.0, value);
    EXPECT_FALSE(client->Preset_GetDefaultParameter(999, &value, 0, 1));
    EXPECT_FALSE(client->Preset_GetDefaultParameter(20, &value, 2, 0)) << "no base preset";
    EXPECT_FALSE(client->Preset_GetDefaultParameter(20, nullptr, 0, 1));

    EXPECT_TRUE(client->Preset_GetDefaultType(0, 1, &mask));
    EXPECT_EQ(2u, mask) << "the sub-preset switched on by default";
    EXPECT_FALSE(client->Preset_GetDefaultType(0, 0, &mask)) << "a default base preset adds no bit";
    EXPECT_FALSE(client->Preset_GetDefaultType(0, 1, nullptr));
}

TEST_F(ModePresetTest, RegistrationStoresTheImageAndRevertsEveryPairOfTheReloadedSet)
{
    ASSERT_TRUE(StoreDefaultImage("DefaultPresetOld", TaggedImage(OnePresetSet(2, 0, "Old", 0.25))));
    const auto client = Client(m_device);
    // Parameters set with modes -1, -1 go to the active pair, so each SetActive decides where the
    // next edit lands: Param20 under (2, 0), Param300 under (0, 1). The first pair has its base
    // preset in the old image, the second in the new one, and both must be reverted.
    ASSERT_TRUE(client->Preset_SetActive(2, 0));
    ASSERT_TRUE(client->Preset_SetParameter(20, 1.0, -1, -1));
    ASSERT_TRUE(client->Preset_SetActive(0, 1));
    ASSERT_TRUE(client->Preset_SetParameter(300, 7.0, -1, -1));
    CPeerProcess peer;
    // The peer has to run before the registration so that its log shows the edited values first
    // and then the change.
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    auto edited = [] {
        return ValueExists(ModeKey(2, 0), "Param20") && ValueExists(ModeKey(0, 1), "Param300");
    };

    const Bytes image = TaggedImage(RenderSet());
    EXPECT_EQ(0, VorlaFX_Preset_RegisterMem(client.get(), "garbage", 7, "Bad", 0)) << "neither reader takes it";
    // DefaultPreset has 13 characters, so 247 more make 260, one above the longest name taken; the
    // 246 used at the end make 259.
    EXPECT_FALSE(client->Preset_RegisterMem(image.data(), static_cast<uint32_t>(image.size()),
                                            std::string(247, 'n').c_str()))
        << "a value name of 260 characters";
    EXPECT_EQ((std::vector<std::string>{"DefaultPresetOld"}), ValueNames(kDefaultPresetsKey));
    EXPECT_TRUE(edited()) << "a refused image changes nothing";

    // Clears signals left by the edits above, so the events found set later come from the
    // registration.
    ResetEvents();
    EXPECT_EQ(1, VorlaFX_Preset_RegisterMem(client.get(), image.data(), static_cast<uint32_t>(image.size()), "New", 0));
    DWORD type = 0;
    Bytes stored;
    ASSERT_TRUE(ReadRawValue(kDefaultPresetsKey, "DefaultPresetNew", type, stored));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ(image, stored);
    EXPECT_TRUE(ValueNames(ModeKey(2, 0)).empty()) << "a pair of the other image is reverted too";
    // Param300 is gone; what remains is Type 2, the bit of the sub-preset that is on by default.
    EXPECT_EQ(std::vector<std::string>{"Type"}, ValueNames(ModeKey(0, 1)));
    EXPECT_EQ(2, ReadModeValue(ModeKey(0, 1), "Type"));
    EXPECT_TRUE(KeyExists(ModeKey(1, 2)));
    // The default base presets name the sound mode of their outputs; output 0 is the active one.
    EXPECT_EQ(0, ReadModeValue(kGeneralKey, "SoundModeOnOutput0"));
    EXPECT_EQ(2, ReadModeValue(kGeneralKey, "SoundModeOnOutput1"));
    // The active sound mode was 1; it follows the active output's default back to 0.
    EXPECT_EQ(0, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
    EXPECT_TRUE(BothEventsSet());
    // The peer follows without a restart: parameter 20 falls from the edited 1 to 0.5 and 300
    // drops out, because pair (0, 0) is now the active one.
    EXPECT_EQ((Lines{"registry start: 20=1 300=7", "type=3 count=2 20=0.5 21=0.5", "registry: 20=0.5 21=0.5"}),
              peer.LogLines());

    EXPECT_TRUE(client->Preset_RegisterMem(image.data(), static_cast<uint32_t>(image.size()),
                                           std::string(246, 'n').c_str()));
    EXPECT_TRUE(ValueExists(kDefaultPresetsKey, "DefaultPreset" + std::string(246, 'n')));
}

TEST_F(ModePresetTest, RegistrationFromAFileReadsItWhole)
{
    char folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
    const std::string path = std::string(folder) + "default-set.bin";
    const std::string emptyPath = std::string(folder) + "empty-set.bin";
    const Bytes image = TaggedImage(RenderSet());
    // Binary mode keeps the image bytes as they are, and the empty file skips fwrite since an
    // empty vector's data may be null.
    for (const auto& [file, bytes] : {std::pair{path, image}, std::pair{emptyPath, Bytes{}}}) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(nullptr, out);
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    const auto client = Client(m_device);

    EXPECT_FALSE(client->Preset_RegisterFile((std::string(folder) + "missing.bin").c_str(), "Missing"));
    EXPECT_FALSE(client->Preset_RegisterFile(emptyPath.c_str(), "Empty"));
    EXPECT_FALSE(client->Preset_RegisterFile("", "Empty"));
    // None of the three failures may leave even the key behind.
    EXPECT_FALSE(KeyExists(kDefaultPresetsKey));
    EXPECT_EQ(1, VorlaFX_Preset_RegisterFile(client.get(), path.c_str(), "File", 0));
    // SaveDefault takes no name and stores under plain DefaultPreset, while RegisterFile appends
    // its name to that prefix.
    EXPECT_EQ(1, VorlaFX_Preset_SaveDefault(client.get(), path.c_str()));
    for (const char* name : {"DefaultPresetFile", "DefaultPreset"}) {
        DWORD type = 0;
        Bytes stored;
        EXPECT_TRUE(ReadRawValue(kDefaultPresetsKey, name, type, stored) && stored == image) << name;
    }
    // The same client answers from the new image without being created again.
    EXPECT_EQ("Movie", NameOf(*client, 0, 1));
    DeleteFileA(path.c_str());
    DeleteFileA(emptyPath.c_str());
}

TEST_F(ModePresetTest, PresetSetSentAsTheDefaultIsFoundByTheEffectsClients)
{
    struct Case
    {
        int kind;
        const char* key;
        const char* clientName;
    };
    // Kinds 1 and 3 have keys of their own; 0, 2 and the otherwise unused 9 share one. Each client
    // name must lead to the key its kind was sent to, and a null name leads to the shared one.
    const Case cases[] = {
        {0, kDefaultPresetsKey, "APORenderGFX"},
        {1, "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default", "APOVSDRenderGFX"},
        {2, kDefaultPresetsKey, "APORenderGFX"},
        {3, "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default", "APOOVCaptureLFX"},
        {9, kDefaultPresetsKey, nullptr},
    };
    const COxilAudioPresetSet set = RenderSet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without the reset, an image stored by an earlier kind could satisfy this one.
        ResetEffectKeys();
        EXPECT_TRUE(set.SendDefaultToApo(c.kind));
        DWORD type = 0;
        Bytes stored;
        ASSERT_TRUE(ReadRawValue(c.key, "DefaultPreset", type, stored));
        EXPECT_EQ(TaggedImage(set), stored);
        const VORLAFX client = VorlaFX_Initialize(c.clientName);
        char name[kPresetNameCapacity] = "";
        EXPECT_EQ(1, VorlaFX_Preset_GetName(client, name, 0, 1));
        EXPECT_STREQ("Movie", name);
        VorlaFX_Uninitialize(client);
    }

    ResetEffectKeys();
    COxilAudioPresetSet unwritable = RenderSet();
    // A name of 256 characters makes the set impossible to write as an image, so sending must fail
    // before it creates the key.
    unwritable.name = std::string(256, 'n');
    EXPECT_FALSE(unwritable.SendDefaultToApo(0));
    EXPECT_FALSE(KeyExists(kDefaultPresetsKey));
}

}  // namespace
