/*
 * Checks COxilAudioRegistryPreset against the real registry under HKEY_LOCAL_MACHINE, so the
 * process needs the right to write there. Tests change values through the object and then look at
 * the key directly, to see the stored type and bytes and not only what the object reads back. A
 * COxilAudioPreset serves as the fallback for reads the key cannot answer, and it has to be set
 * after Open, because opening forgets the one set before. The tests share one key path, so the
 * teardown removes the whole tree after each of them.
 */
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OxilAudioPreset.h"
#include "OxilAudioRegistryPreset.h"

namespace {

constexpr const char* kModeKey = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode 0,1,0";

class RegistryPresetTest : public ::testing::Test
{
protected:
    // The result is ignored because a test may have left nothing to delete. Without this cleanup a
    // key left by one test would break the checks that expect it to be missing.
    void TearDown() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio"); }

    // The raw value as the registry holds it.
    static bool ReadRaw(const char* name, DWORD& type, std::vector<uint8_t>& data)
    {
        DWORD size = 0;
        // The first call passes no buffer and only asks for the type and size, so a missing value
        // or key ends here with false.
        if (RegGetValueA(HKEY_LOCAL_MACHINE, kModeKey, name, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        // RRF_NOEXPAND keeps environment variables in a REG_EXPAND_SZ value as text, so the bytes
        // compared are those stored.
        return RegGetValueA(HKEY_LOCAL_MACHINE, kModeKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(),
                            &size) == ERROR_SUCCESS;
    }

    static bool KeyExists(const char* path)
    {
        // Opens and never creates, so asking whether the key exists cannot make it exist.
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

TEST_F(RegistryPresetTest, ParamFallsBackToTheDefaultPreset)
{
    COxilAudioPreset base;
    base.SetParamValue(20, 0.5);
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(kModeKey, true));
    preset.SetDefaultPreset(&base);

    double value = 0;
    ASSERT_TRUE(preset.GetParam(20, value));
    EXPECT_EQ(0.5, value);
    DWORD type = 0;
    std::vector<uint8_t> raw;
    EXPECT_FALSE(ReadRaw("Param20", type, raw)) << "a read created the value";

    ASSERT_TRUE(preset.SetParam(20, 0.7));
    ASSERT_TRUE(preset.GetParam(20, value));
    EXPECT_EQ(0.7, value);
    ASSERT_TRUE(ReadRaw("Param20", type, raw));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    double stored = 0;
    ASSERT_EQ(sizeof(stored), raw.size());
    // The bytes are copied into a double because the vector holds plain bytes. 0.7 has no exact
    // binary form, yet the exact comparison holds as long as the eight bytes are stored unchanged.
    std::memcpy(&stored, raw.data(), sizeof(stored));
    EXPECT_EQ(0.7, stored);

    ASSERT_TRUE(preset.DeleteParam(20));
    ASSERT_TRUE(preset.GetParam(20, value));
    EXPECT_EQ(0.5, value);
    // Parameter 20 is still readable through the default preset, but only a stored value counts
    // for deletion, so the second delete fails.
    EXPECT_FALSE(preset.DeleteParam(20));

    // A marker value: neither failing read below may write to it. Parameter 21 is in neither
    // place, and 20 has no source left once the default preset is detached.
    value = 3.0;
    EXPECT_FALSE(preset.GetParam(21, value));
    preset.SetDefaultPreset(nullptr);
    EXPECT_FALSE(preset.GetParam(20, value));
    EXPECT_EQ(3.0, value);
}

TEST_F(RegistryPresetTest, ChunkFallsBackByPositionWhenTheStoredOneIsMissingOrTooLarge)
{
    COxilAudioPreset base;
    // The identifiers are deliberately out of order. If chunks were sorted by identifier, position
    // 1 would hold the 10 bytes of 0xB0, and the case for chunk 1 would fail.
    base.SetChunk(7, PresetChunk(10, 0xB0));  // position 0
    base.SetChunk(3, PresetChunk(20, 0xB1));  // position 1
    base.SetChunk(9, PresetChunk(4000, 0xB2));  // position 2: larger than the area
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(kModeKey, true));
    // Measured against the 2048-byte area used below, 100 bytes fit and 3000 do not. Storing the
    // large chunk still succeeds; only reading it into the small area is refused.
    const std::vector<uint8_t> small(100, 0x51), large(3000, 0x52);
    ASSERT_TRUE(preset.SetChunk(0, small.data(), static_cast<uint32_t>(small.size())));
    ASSERT_TRUE(preset.SetChunk(1, large.data(), static_cast<uint32_t>(large.size())));
    ASSERT_TRUE(preset.SetChunk(4, nullptr, 0));

    // The size is what the in/out argument holds after the call: the chunk's length on success, or
    // the untouched capacity of 2048 on failure. The fill byte tells which source the chunk came
    // from.
    struct Case {
        uint32_t id;
        bool withDefault;
        bool found;
        uint32_t size;
        uint8_t fill;
    };
    const Case cases[] = {
        {0, true, true, 100, 0x51},   // stored and fitting
        {0, false, true, 100, 0x51},
        {1, true, true, 20, 0xB1},    // stored one too large: the default's chunk at position 1
        {1, false, false, 2048, 0},
        {2, true, false, 2048, 0},    // the default's chunk too large as well
        {4, true, false, 2048, 0},    // stored empty, no default chunk at position 4
        {3, true, false, 2048, 0},    // identifier 3 names the chunk at position 1, not 3
        {5, false, false, 2048, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.withDefault ? " with default" : ""));
        preset.SetDefaultPreset(c.withDefault ? &base : nullptr);
        std::vector<uint8_t> area(2048, 0);
        // Goes in as the capacity of the area and must be set again for each case, since a
        // successful call overwrites it.
        uint32_t size = static_cast<uint32_t>(area.size());
        ASSERT_EQ(c.found, preset.GetChunk(c.id, area.data(), &size));
        EXPECT_EQ(c.size, size);
        if (c.found) {
            EXPECT_EQ(std::vector<uint8_t>(c.size, c.fill), std::vector<uint8_t>(area.begin(), area.begin() + size));
        }
    }
    std::vector<uint8_t> area(2048, 0);
    // Chunk 0 is stored and would fit, so the missing size pointer is the only reason for this
    // failure.
    EXPECT_FALSE(preset.GetChunk(0, area.data(), nullptr));
}

TEST_F(RegistryPresetTest, WithoutAKeyOnlyTheDefaultPresetAnswers)
{
    COxilAudioPreset base;
    base.SetParamValue(1, 1.0);
    base.SetChunk(0, {1, 2, 3});
    COxilAudioRegistryPreset preset;
    // With false as the second argument Open does not create the key, so it fails here and the
    // object stays closed, yet still usable with a default preset.
    EXPECT_FALSE(preset.Open(kModeKey, false));
    EXPECT_FALSE(preset.IsOpen());
    EXPECT_FALSE(KeyExists(kModeKey));
    preset.SetDefaultPreset(&base);

    double value = 0;
    EXPECT_TRUE(preset.GetParam(1, value));
    uint8_t area[16] = {};
    uint32_t size = sizeof(area);
    EXPECT_TRUE(preset.GetChunk(0, area, &size));
    EXPECT_EQ(3u, size);

    uint32_t dword = 0;
    uint32_t nameLength = 16;
    char name[16];
    // From here on each call needs a key. Writes are refused and not passed on to the default
    // preset, even for parameter 1, which that preset holds.
    EXPECT_FALSE(preset.SetParam(1, 2.0));
    EXPECT_FALSE(preset.DeleteParam(1));
    EXPECT_FALSE(preset.SetChunk(0, area, 3));
    EXPECT_FALSE(preset.SetDword("Type", 1));
    EXPECT_FALSE(preset.GetDword("Type", dword));
    EXPECT_FALSE(preset.GetBinary("Chunk0", nullptr, &size));
    EXPECT_FALSE(preset.EnumValue(0, name, &nameLength, nullptr));
    EXPECT_FALSE(preset.Clear());
}

TEST_F(RegistryPresetTest, OpenAgainAndCloseForgetTheDefaultPreset)
{
    COxilAudioPreset base;
    base.SetParamValue(1, 1.0);
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(kModeKey, true));
    EXPECT_TRUE(KeyExists(kModeKey));
    double value = 0;
    for (bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "reopen" : "close");
        // Set again in each round, because the round before has just made the object forget it.
        preset.SetDefaultPreset(&base);
        if (reopen)
            ASSERT_TRUE(preset.Open(kModeKey, false));
        else
            preset.Close();
        // Nothing was ever stored for parameter 1, so a successful read could only come from the
        // forgotten default preset.
        EXPECT_FALSE(preset.GetParam(1, value));
        EXPECT_EQ(reopen, preset.IsOpen());
    }
}

// Someone deletes the key while it is open: the next call opens it again, and makes it again only
// where it was made before; the default preset stays.
TEST_F(RegistryPresetTest, AKeyDeletedWhileOpenIsOpenedAgainOnce)
{
    COxilAudioPreset base;
    base.SetParamValue(7, 0.5);
    for (bool create : {true, false}) {
        SCOPED_TRACE(create ? "opened with create" : "opened only");
        COxilAudioRegistryPreset made;
        // Makes the key first, so that the second round, which opens without creating, has
        // something to open.
        ASSERT_TRUE(made.Open(kModeKey, true));
        COxilAudioRegistryPreset preset;
        ASSERT_TRUE(preset.Open(kModeKey, create));
        preset.SetDefaultPreset(&base);
        // Both objects still hold handles, but these now refer to a deleted key, and Windows fails
        // calls made through them. This also removes the parameter 3 that the first round stored.
        ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio"));

        EXPECT_EQ(create, preset.SetParam(3, 1.0));
        EXPECT_EQ(create, KeyExists(kModeKey));
        double value = 0;
        // The default preset has no parameter 3, so this succeeds only if the write above landed
        // in the key made again.
        EXPECT_EQ(create, preset.GetParam(3, value));
        EXPECT_TRUE(preset.GetParam(7, value)) << "the default preset still answers";
        EXPECT_EQ(0.5, value);
        if (!create) {
            // Made again by someone else: found on the next call.
            ASSERT_TRUE(made.Open(kModeKey, true));
            EXPECT_TRUE(preset.SetParam(3, 2.0));
            // Read through the other object, so the value must be in the registry and not just
            // known to the object that wrote it.
            EXPECT_TRUE(made.GetParam(3, value));
            EXPECT_EQ(2.0, value);
        }
    }
}

TEST_F(RegistryPresetTest, ClearEmptiesTheKeyAndKeepsIt)
{
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(kModeKey, true));
    ASSERT_TRUE(preset.SetParam(3, 1.0));
    ASSERT_TRUE(preset.SetDword("Type", 2));
    HKEY sub = nullptr;
    // Two levels deep on purpose: RegDeleteKey refuses a key that has sub-keys, so clearing has to
    // work its way down the tree.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(preset.Key(), "Nested\\Deeper", 0, nullptr, 0, KEY_WRITE, nullptr,
                                             &sub, nullptr));
    RegSetValueExA(sub, "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4);
    RegCloseKey(sub);

    ASSERT_TRUE(preset.Clear());
    ASSERT_TRUE(KeyExists(kModeKey));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kModeKey, 0, KEY_READ, &key));
    // Starting at 99 keeps a failed query from passing as an empty key.
    DWORD subkeys = 99, values = 99;
    EXPECT_EQ(ERROR_SUCCESS,
              RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr));
    RegCloseKey(key);
    EXPECT_EQ(0u, subkeys);
    EXPECT_EQ(0u, values);
    // The object still holds its key.
    EXPECT_TRUE(preset.SetParam(3, 2.0));
}

TEST_F(RegistryPresetTest, NamedValuesKeepTheirTypes)
{
    COxilAudioRegistryPreset preset;
    ASSERT_TRUE(preset.Open(kModeKey, true));
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(preset.SetDouble("Gain", -2.5));
    ASSERT_TRUE(preset.SetDword("Type", 0x80000001u));
    ASSERT_TRUE(preset.SetBinary("Blob", bytes, sizeof(bytes)));
    ASSERT_TRUE(preset.SetBinary("Empty", nullptr, 0));
    ASSERT_TRUE(preset.SetString("Name", "Movie"));

    struct Case {
        const char* name;
        DWORD type;
        size_t size;
    };
    // A double is stored as its 8 raw bytes, and "Movie" takes 6 because the terminator is stored
    // with the five letters.
    const Case cases[] = {{"Gain", REG_BINARY, 8}, {"Type", REG_DWORD, 4}, {"Blob", REG_BINARY, 5},
                          {"Empty", REG_BINARY, 0}, {"Name", REG_SZ, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0;
        std::vector<uint8_t> raw;
        ASSERT_TRUE(ReadRaw(c.name, type, raw));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(c.size, raw.size());
    }

    double gain = 0;
    uint32_t dword = 0;
    EXPECT_TRUE(preset.GetDouble("Gain", gain));
    EXPECT_EQ(-2.5, gain);
    EXPECT_TRUE(preset.GetDword("Type", dword));
    EXPECT_EQ(0x80000001u, dword);
    EXPECT_FALSE(preset.GetDword("Gain", dword)) << "an 8-byte value does not fit 4 bytes";

    uint32_t size = 0;
    // Without a buffer the call only reports the size needed, and that counts as success.
    EXPECT_TRUE(preset.GetBinary("Blob", nullptr, &size));
    EXPECT_EQ(5u, size);
    uint8_t area[8] = {};
    size = 4;
    EXPECT_FALSE(preset.GetBinary("Blob", area, &size));
    size = sizeof(area);
    EXPECT_TRUE(preset.GetBinary("Blob", area, &size));
    EXPECT_EQ(5u, size);
    EXPECT_EQ(0, std::memcmp(area, bytes, sizeof(bytes)));
    size = sizeof(area);
    // A value without data reads as a failure, just like a missing one, although "Empty" does
    // exist.
    EXPECT_FALSE(preset.GetBinary("Empty", area, &size));
    EXPECT_FALSE(preset.GetBinary("Missing", area, &size));
    EXPECT_FALSE(preset.GetBinaryFixed("Blob", area, 4));
    // The size given is a capacity and not an exact length: 5 bytes are accepted into 8, while 4
    // were too few.
    EXPECT_TRUE(preset.GetBinaryFixed("Blob", area, sizeof(area)));

    // Every value once, with whether it holds data (the order is the registry's).
    std::map<std::string, bool> listed;
    // EnumValue returns false both for an empty value and past the end. Only the size tells them
    // apart: an empty value sets it to 0, while past the end the 99 stays.
    for (uint32_t index = 0;; ++index) {
        char name[32] = {};
        uint32_t nameLength = sizeof(name);
        uint32_t dataSize = 99;
        const bool hasData = preset.EnumValue(index, name, &nameLength, &dataSize);
        if (!hasData && dataSize == 99)
            break;  // past the last value
        EXPECT_EQ(std::strlen(name), nameLength);
        EXPECT_EQ(hasData, dataSize != 0);
        listed[name] = hasData;
    }
    EXPECT_EQ((std::map<std::string, bool>{
                  {"Blob", true}, {"Empty", false}, {"Gain", true}, {"Name", true}, {"Type", true}}),
              listed);
}

} // namespace
