// The active pair of output and sound mode, the mode presets over the default set's base presets
// with their sub-presets, and the switch that puts the active one into force, with the system
// effect's stand-in as a real second process.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModePresetSupport.h"
#include "MyAPO.h"
#include "RegistryParamSnapshot.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

// Stands for a value that is not in the registry, both when a case stores nothing and when it
// expects to read nothing back. -1, -2 and -3 cannot serve, since the tests pass or store them as
// modes.
constexpr int32_t kMissing = INT32_MIN;

// Answers -1 for a parameter the key does not hold, so that presence and value are checked with
// one comparison. This works because no test here stores a parameter of -1.
double ReadParam(const std::string& keyPath, uint32_t id)
{
    double value = -1;
    return ReadParamValue(keyPath, id, value) ? value : -1;
}

// Activation lays the default sub-preset over the base preset and compares the result with the
// live values. Identifier 20 is 0.75 on both sides and is skipped; 21 goes from 0.25 to 0.125, and
// 300 and 1100 have no live value yet, so the list has three entries.
TEST_F(ModePresetTest, ActivatingAPairWithoutAKeyCreatesItAndSendsOnlyTheValuesThatDiffer)
{
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(RenderSet())));
    ASSERT_TRUE(WriteParamValue(kGeneralKey, 20, 0.75));  // already the base preset's value
    ASSERT_TRUE(WriteParamValue(kGeneralKey, 21, 0.25));  // the base preset's, but the default sub-preset overrides it
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    ResetEvents();

    EXPECT_FALSE(KeyExists(ModeKey(0, 1)));
    EXPECT_EQ(1, VorlaFX_Preset_SetActive(client.get(), 0, 1));
    EXPECT_TRUE(KeyExists(ModeKey(0, 1)));
    EXPECT_EQ(2, ReadModeValue(ModeKey(0, 1), "Type")) << "the default sub-preset mask";
    EXPECT_EQ(0, ReadModeValue(kGeneralKey, "ActiveOutputMode"));
    EXPECT_EQ(1, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
    EXPECT_EQ(1, ReadModeValue(kGeneralKey, "SoundModeOnOutput0"));
    DWORD type = 0;
    Bytes chunk;
    ASSERT_TRUE(ReadRawValue(kGeneralKey, "Chunk0", type, chunk));
    EXPECT_EQ((Bytes{1, 2, 3}), chunk) << "stored for the effect, not sent";
    EXPECT_FALSE(ValueExists(kGeneralKey, "Param500")) << "outside the live ranges";
    EXPECT_TRUE(BothEventsSet());
    int output = -1, sound = -1;
    EXPECT_EQ(1, VorlaFX_Preset_GetActive(client.get(), &output, &sound));
    EXPECT_EQ(0, output);
    EXPECT_EQ(1, sound);

    // Once in force, activating the pair again sends nothing but still tells the other clients.
    ResetEvents();
    EXPECT_TRUE(client->Preset_SetActive(0, 1));
    EXPECT_TRUE(BothEventsSet());
    EXPECT_EQ((Lines{"registry start: 20=0.75 21=0.25", "type=3 count=3 21=0.125 300=2 1100=3",
                     "registry: 21=0.125 300=2 1100=3"}),
              peer.LogLines());
}

// Stores a starting state, activates a pair and compares the stored pair with the expected one. In
// the first case output 1 and sound mode 0 are active and 2 is the last sound mode on output 1, so
// -1, -1 becomes 1, 2; without that value the active sound mode 1 stays.
TEST_F(ModePresetTest, ActivationResolvesTheLastSoundModeOfTheOutputAndNone)
{
    struct Case
    {
        const char* what;
        int32_t storedOutput, storedSound, storedSoundOnOutput1;  // kMissing: no value
        int output, sound;
        bool answer;
        int32_t activeOutput, activeSound;  // as stored afterwards
        // Whether the pair's mode key is created, which is separate from the answer: -2 answers
        // true but creates none.
        bool applied;
    };
    const Case cases[] = {
        {"-1 takes the active output and the sound mode last chosen on it", 1, 0, 2, -1, -1, true, 1, 2, true},
        {"without a last sound mode the active one stays", 1, 1, kMissing, -1, -1, true, 1, 1, true},
        {"-2 stores none and applies nothing", 1, 1, kMissing, -2, -2, true, -2, -2, false},
        {"any other negative mode is refused", kMissing, kMissing, kMissing, -3, 5, false, kMissing, kMissing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEffectKeys();
        if (c.storedOutput != kMissing)
            WriteDwordValue(kGeneralKey, "ActiveOutputMode", static_cast<DWORD>(c.storedOutput));
        if (c.storedSound != kMissing)
            WriteDwordValue(kGeneralKey, "ActiveSoundMode", static_cast<DWORD>(c.storedSound));
        if (c.storedSoundOnOutput1 != kMissing)
            WriteDwordValue(kGeneralKey, "SoundModeOnOutput1", static_cast<DWORD>(c.storedSoundOnOutput1));
        const auto client = Client(m_device);

        EXPECT_EQ(c.answer, client->Preset_SetActive(c.output, c.sound));
        EXPECT_EQ(c.activeOutput, ReadModeValue(kGeneralKey, "ActiveOutputMode"));
        EXPECT_EQ(c.activeSound, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
        if (c.applied)
            EXPECT_TRUE(KeyExists(ModeKey(c.activeOutput, c.activeSound)));
        else
            EXPECT_FALSE(KeyExists(kUserPresetsKey));
    }
}

// An edit is written to the pair's mode key when that key exists. It goes on to the live values
// and the effect when the pair is active and no switched-on sub-preset holds the identifier, since
// the sub-preset's value lies over the pair's own.
TEST_F(ModePresetTest, ParameterGoesLiveOnlyOnTheActivePairWhenNoSwitchedOnSubPresetHoldsIt)
{
    COxilAudioPresetSet set = RenderSet();
    set.FindPreset(0, 1, 2)->SetParamValue(22, 0.0625);  // which the pair's base preset lacks
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
    const auto client = Client(m_device);
    // Activated first to create its mode key: the fourth case needs a pair that exists but is not
    // active, and the next activation makes (0, 1) the active one.
    ASSERT_TRUE(client->Preset_SetActive(0, 0));
    ASSERT_TRUE(client->Preset_SetActive(0, 1));  // the sub-preset of mask 2 holds 21 and 22
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));

    struct Case
    {
        const char* what;
        uint32_t id;
        double value;
        int output, sound;
        bool answer;
        bool live;
    };
    const Case cases[] = {
        {"active pair", 20, 0.875, -1, -1, true, true},
        {"held by a switched-on sub-preset", 21, 0.375, 0, 1, true, false},
        {"held by a switched-on sub-preset alone", 22, 0.75, -1, -1, true, false},
        {"a pair that is not active", 20, 0.625, 0, 0, true, false},
        {"a pair whose key was never created", 20, 0.625, 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEvents();
        // An edit that does not go live must leave the old live value. In the second case the mode
        // key takes 21=0.375 while the general key keeps the sub-preset's 0.125.
        const double liveBefore = ReadParam(kGeneralKey, c.id);
        EXPECT_EQ(c.answer, client->Preset_SetParameter(c.id, c.value, c.output, c.sound));
        const int output = c.output < 0 ? 0 : c.output, sound = c.sound < 0 ? 1 : c.sound;
        // A refused edit stores nothing, which ReadParam reports as -1.
        EXPECT_EQ(c.answer ? c.value : -1, ReadParam(ModeKey(output, sound), c.id));
        EXPECT_EQ(c.live ? c.value : liveBefore, ReadParam(kGeneralKey, c.id));
        EXPECT_EQ(c.live, m_parameterEvent.IsSet());
    }

    // With the sub-preset switched off, the pair's own value comes into force and edits go live.
    ASSERT_TRUE(client->Preset_SetType(0, 1, 0));
    EXPECT_TRUE(client->Preset_SetParameter(21, 0.4375, -1, -1));
    EXPECT_EQ((Lines{"registry start: 20=0.75 21=0.125 22=0.0625 300=2 1100=3", "type=1 id=20 value=0.875",
                     "registry: 20=0.875", "type=3 count=2 21=0.375 22=0.75", "registry: 21=0.375 22=0.75",
                     "type=1 id=21 value=0.4375", "registry: 21=0.4375"}),
              peer.LogLines());
}

// The mask chooses the sub-presets that lie over the base preset. From 2 to 6 the bit 4 is added,
// whose sub-preset changes 300 from 2 to 4; 21 keeps the 0.125 of mask 2, so just one value is
// sent.
TEST_F(ModePresetTest, SubPresetMaskOfTheActivePairDecidesWhatIsInForce)
{
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(RenderSet())));
    const auto client = Client(m_device);
    // Leaves a mode key for (0, 0), whose mask is changed below while (0, 1) is active.
    ASSERT_TRUE(client->Preset_SetActive(0, 0));
    ASSERT_TRUE(client->Preset_SetActive(0, 1));
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));

    ResetEvents();
    EXPECT_EQ(1, VorlaFX_Preset_SetType(client.get(), 0, 1, 2)) << "the mask it already has";
    EXPECT_TRUE(BothEventsSet());
    EXPECT_EQ(1u, peer.LogLines().size()) << "nothing changed, nothing sent";

    EXPECT_TRUE(client->Preset_SetType(-1, -1, 6));
    uint32_t mask = 0;
    EXPECT_EQ(1, VorlaFX_Preset_GetType(client.get(), 0, 1, &mask));
    EXPECT_EQ(6u, mask);

    ResetEvents();
    EXPECT_TRUE(client->Preset_SetType(0, 0, 2)) << "a pair that is not active";
    EXPECT_EQ(2, ReadModeValue(ModeKey(0, 0), "Type"));
    EXPECT_FALSE(m_parameterEvent.IsSet());
    EXPECT_FALSE(client->Preset_SetType(1, 2, 2)) << "no mode key";
    EXPECT_FALSE(client->Preset_GetType(1, 2, &mask));
    EXPECT_FALSE(client->Preset_GetType(0, 1, nullptr));
    EXPECT_EQ((Lines{"registry start: 20=0.75 21=0.125 300=2 1100=3", "type=3 count=1 300=4", "registry: 300=4"}),
              peer.LogLines());
}

// Reverting empties the mode key, writes the default mask and puts the result into force. With the
// key empty, 300 falls back from 7 to the base preset's 2, and mask 2 puts the sub-preset's
// 21=0.125 back over the base's 0.25.
TEST_F(ModePresetTest, RevertEmptiesTheModeKeyAndPutsTheBasePresetIntoForceOnTheActivePair)
{
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(RenderSet())));
    const auto client = Client(m_device);

    // A pair without a base preset keeps its mode key.
    ASSERT_TRUE(client->Preset_SetActive(2, 0));
    ASSERT_TRUE(client->Preset_SetParameter(20, 1.0, 2, 0));
    // The refusal must come before the mode key is emptied, or the stored 1.0 would be lost with
    // nothing to replace it.
    EXPECT_FALSE(client->Preset_RevertToDefault(2, 0));
    EXPECT_EQ(1.0, ReadParam(ModeKey(2, 0), 20));

    ASSERT_TRUE(client->Preset_SetActive(0, 1));
    ASSERT_TRUE(client->Preset_SetParameter(300, 7.0, -1, -1));
    ASSERT_TRUE(client->Preset_SetType(-1, -1, 0));
    EXPECT_EQ(1, VorlaFX_Preset_SetProperty(client.get(), 4, "xyz", 3, -1, -1));
    uint32_t size = 0;
    EXPECT_EQ(1, VorlaFX_Preset_GetProperty(client.get(), 4, nullptr, 0, &size, 0, 1));
    EXPECT_EQ(3u, size);
    // Started after the edits, so the first log line shows them in force, 21=0.25 from mask 0 and
    // 300=7, and what follows comes from the revert alone.
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    ResetEvents();

    EXPECT_EQ(1, VorlaFX_Preset_RevertToDefault(client.get()));
    EXPECT_EQ(std::vector<std::string>{"Type"}, ValueNames(ModeKey(0, 1))) << "only the default mask is written";
    EXPECT_EQ(2, ReadModeValue(ModeKey(0, 1), "Type"));
    double value = 0;
    EXPECT_TRUE(client->Preset_GetParameter(300, &value, -1, -1));
    EXPECT_EQ(2.0, value) << "the base preset's value";
    EXPECT_FALSE(client->Preset_GetProperty(4, nullptr, 0, &size, 0, 1));
    EXPECT_TRUE(BothEventsSet());
    EXPECT_EQ((Lines{"registry start: 20=0.75 21=0.25 300=7 1100=3", "type=3 count=2 21=0.125 300=2",
                     "registry: 21=0.125 300=2"}),
              peer.LogLines());
}

// StorePreset copies a preset to a target, leaving out the identifiers that the override preset
// holds and the empty chunks. With the live settings as target, the values that differ also go to
// the effect. Live 20 is 0.5 already, so 21 is sent alone.
TEST_F(ModePresetTest, StoringAPresetWritesTheTargetAndSendsOnlyChangedLiveValues)
{
    const auto client = Client(m_device);
    ASSERT_TRUE(WriteParamValue(kGeneralKey, 20, 0.5));
    COxilAudioPreset preset;
    preset.SetParamValue(20, 0.5);
    preset.SetParamValue(21, 0.25);
    preset.SetParamValue(22, 1.0);
    preset.SetChunk(7, PresetChunk{});
    preset.SetChunk(8, PresetChunk{4, 5});
    COxilAudioPreset overridePreset;
    overridePreset.SetParamValue(22, 9.0);
    ASSERT_TRUE(client->Preset_SetActive(1, 1));
    COxilAudioRegistryPreset* modePreset = client->GetModePreset(1, 1, false);
    ASSERT_NE(nullptr, modePreset);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));

    EXPECT_TRUE(client->StorePreset(&preset, modePreset, &overridePreset));
    // The chunk with identifier 8 is stored as Chunk1, after its position in the preset: the empty
    // chunk 7 before it is skipped but still counts as position 0. The names are sorted so that
    // the order in which the key lists them does not matter.
    EXPECT_EQ((std::vector<std::string>{"Chunk1", "Param20", "Param21"}), [] {
        auto names = ValueNames(ModeKey(1, 1));
        std::sort(names.begin(), names.end());
        return names;
    }()) << "the override's identifier and the empty chunk are left out";

    ResetEvents();
    EXPECT_TRUE(client->StorePreset(&preset, &client->LiveSettings(), &overridePreset));
    EXPECT_FALSE(ValueExists(kGeneralKey, "Param22"));
    EXPECT_TRUE(ValueExists(kGeneralKey, "Chunk1"));
    EXPECT_TRUE(BothEventsSet());
    EXPECT_TRUE(client->StorePreset(nullptr, modePreset, nullptr));
    EXPECT_EQ((Lines{"registry start: 20=0.5", "type=3 count=1 21=0.25", "registry: 21=0.25"}), peer.LogLines());
}

// A capture client has no mode keys, so each operation answers false. The pair (0, 0) is given
// outright, so the refusal does not come from an active pair that was never set.
TEST_F(ModePresetTest, KindsWithoutModeKeysRefuseEveryModeOperation)
{
    const auto client = Client(m_device, kKindCapture);
    double value = 0;
    uint32_t mask = 0, size = 0;
    const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
        {"SetActive", [&] { return client->Preset_SetActive(0, 0); }},
        {"SetParameter", [&] { return client->Preset_SetParameter(20, 0.5, 0, 0); }},
        {"GetParameter", [&] { return client->Preset_GetParameter(20, &value, 0, 0); }},
        {"SetType", [&] { return client->Preset_SetType(0, 0, 1); }},
        {"GetType", [&] { return client->Preset_GetType(0, 0, &mask); }},
        {"RevertToDefault", [&] { return client->Preset_RevertToDefault(0, 0); }},
        {"SetProperty", [&] { return client->Preset_SetProperty(4, "x", 1, 0, 0); }},
        {"GetProperty", [&] { return client->Preset_GetProperty(4, nullptr, 0, &size, 0, 0); }},
    };
    for (const auto& [name, operation] : operations)
        EXPECT_FALSE(operation()) << name;
    EXPECT_FALSE(KeyExists(kUserPresetsKey));
}

// 65536 is 0x10000, whose low 16 bits are 0. Were the output mode cut to 16 bits on the way to the
// key name, (65536, 0) would share the key of (0, 0), and the value set below would turn up there.
TEST_F(ModePresetTest, ModesBeyondSixteenBitsKeepTheirOwnModeKey)
{
    const auto client = Client(m_device);
    ASSERT_TRUE(client->Preset_SetActive(0, 0));
    ASSERT_TRUE(client->Preset_SetActive(65536, 0));
    EXPECT_TRUE(KeyExists(ModeKey(65536, 0)));
    EXPECT_TRUE(client->Preset_SetParameter(20, 0.5, -1, -1));
    EXPECT_EQ(0.5, ReadParam(ModeKey(65536, 0), 20));
    EXPECT_FALSE(ValueExists(ModeKey(0, 0), "Param20"));
}

// The activation opens the mode preset when there is no base preset to fall back on. Once the set
// is loaded, the fallback must reach that mode preset too, so 300 reads 2.0 without a new
// activation.
TEST_F(ModePresetTest, ModePresetOpenedBeforeAnyDefaultSetFallsBackOnTheSetLoadedLater)
{
    const auto client = Client(m_device);
    ASSERT_TRUE(client->Preset_SetActive(0, 1));
    double value = 0;
    EXPECT_FALSE(client->Preset_GetParameter(300, &value, 0, 1)) << "no default set yet";

    // Another process registers the set; this client loads it when it next needs it.
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(RenderSet())));
    EXPECT_TRUE(client->Preset_GetDefaultParameter(300, &value, 0, 1));
    EXPECT_TRUE(client->Preset_GetParameter(300, &value, 0, 1));
    EXPECT_EQ(2.0, value);
}

TEST_F(ModePresetTest, DefaultSetWithoutValuesIsReloadedUnderAnOpenModePreset)
{
    // A set that offers nothing is loaded again by every operation that needs it, also while the
    // operation holds the pair's mode preset.
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0, 1, "Names only", {});
    AddPreset(set, 0, 0, 1, 1, "Sub-preset", {});
    ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
    const auto client = Client(m_device);

    EXPECT_TRUE(client->Preset_SetActive(0, 0));
    EXPECT_EQ(1, ReadModeValue(ModeKey(0, 0), "Type"));
    EXPECT_TRUE(client->Preset_SetType(-1, -1, 0));
    EXPECT_TRUE(client->Preset_SetParameter(20, 0.5, -1, -1));
    // The base preset exists, though without values, so the revert is accepted; Param20 goes and
    // the mask is written again.
    EXPECT_TRUE(client->Preset_RevertToDefault(-1, -1));
    EXPECT_EQ(std::vector<std::string>{"Type"}, ValueNames(ModeKey(0, 0)));
    char name[kPresetNameCapacity] = "";
    EXPECT_EQ(1, VorlaFX_Preset_GetName(client.get(), name, -1, -1));
    EXPECT_STREQ("Names only", name);
    EXPECT_FALSE(client->Preset_GetActive(nullptr, nullptr));
}

// Compares a snapshot, which reads the key's values in one enumeration, with GetParam, which reads
// a single one. The names cover points where the two could part: other letter case, a leading
// zero, a sign, no digits, wrong types and sizes, and a number past 32 bits.
TEST_F(ModePresetTest, ValuesReadInOneEnumerationAnswerAsSingleReads)
{
    const std::string keyPath = std::string(kGeneralKey) + "\\Snapshot";
    const double one = 1.5;
    const uint32_t word = 0x12345678;
    const struct
    {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
    } values[] = {
        {"Param1", REG_BINARY, &one, 8},       {"PARAM2", REG_BINARY, &one, 8},
        {"param3", REG_BINARY, &one, 4},       {"Param4", REG_BINARY, "123456789012", 12},
        {"Param05", REG_BINARY, &one, 8},      {"Param6", REG_SZ, "abc", 4},
        {"Param7", REG_DWORD, &word, 4},       {"Param8", REG_BINARY, nullptr, 0},
        {"Param", REG_BINARY, &one, 8},        {"Param+9", REG_BINARY, &one, 8},
        {"Param4294967295", REG_BINARY, &one, 8}, {"Param4294967296", REG_BINARY, &one, 8},
        {"Chunk0", REG_BINARY, "abcdefghijklmnop", 16},
    };
    for (const auto& v : values)
        ASSERT_TRUE(WriteValue(keyPath, v.name, v.type, v.data, v.size)) << v.name;
    COxilAudioPreset fallback;
    fallback.SetParamValue(4, 40.0);
    fallback.SetParamValue(5, 50.0);
    fallback.SetParamValue(10, 100.0);
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(keyPath.c_str(), false));
    preset.SetDefaultPreset(&fallback);

    const CRegistryParamSnapshot snapshot(preset);
    // 0 is in the list because 4294967296 wraps to 0 in 32 bits: a snapshot that let the number
    // overflow would find a value for 0 that a single read does not.
    for (uint32_t id : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 4294967295u}) {
        SCOPED_TRACE(id);
        double single = -1, listed = -1;
        const bool answer = preset.GetParam(id, single);
        EXPECT_EQ(answer, snapshot.GetParam(id, listed));
        EXPECT_EQ(single, listed);
    }
    // A preset that was never opened has no key to enumerate; the snapshot must still answer from
    // the fallback.
    COxilAudioRegistryPreset unopened;
    unopened.SetDefaultPreset(&fallback);
    double value = 0;
    EXPECT_TRUE(CRegistryParamSnapshot(unopened).GetParam(10, value));
    EXPECT_EQ(100.0, value);
}

}  // namespace
