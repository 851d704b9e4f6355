// Preset files that the system's own registry editor writes: keys laid out as the system effect
// keeps them, exported by regedit in this test's prefix as UTF-16 text, and the same export
// converted to the narrow REGEDIT4 form, both read back through LoadPresetSetsFromFile.
#include <windows.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "NarrowText.h"
#include "PresetImageFixtures.h"
#include "RegistryExport.h"
#include "TextFormatFixtures.h"
#include "WholeFile.h"

using ::testing::ElementsAre;
using fixtures::AddPreset;
using fixtures::DoubleBytes;

namespace {

constexpr char kVorlaKey[] = "SOFTWARE\\Vorla Audio";
constexpr char kAudioDefaults[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";
constexpr char kVoiceDefaults[] = "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\Default";
constexpr char kModeKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode 0,1,0";
constexpr char kEndpointModeKey[] = "SOFTWARE\\Vorla Audio\\OxilVoice\\Endpoint1\\Presets\\Mode 1,2,0";

// A set of one base preset and one sub-preset of (output, 1), holding identifier 7 = n and a few
// more, enough for the export to wrap its hex list over several lines.
COxilAudioPresetSet NumberedSet(int output, double n)
{
    COxilAudioPresetSet set;
    set.name = "Set " + std::to_string(n);
    AddPreset(set, output, 1, {7, 20, 153, 1000}, {n, 0.5, 1.0, -3.25}).name = "Base";
    COxilAudioPreset& sub = AddPreset(set, output, 1, {7}, {n + 1});
    sub.typeMask = 4;
    sub.flags = 1;
    return set;
}

class RegistryEditorExport : public testing::Test
{
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, kVorlaKey); }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kVorlaKey);
        for (const std::string& file : m_files)
            DeleteFileA(file.c_str());
    }

    static void Write(const char* keyPath, const char* name, DWORD type, const Bytes& bytes)
    {
        EXPECT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_LOCAL_MACHINE, keyPath, name, type, bytes.data(),
                                                 static_cast<DWORD>(bytes.size())));
    }

    static void WriteDword(const char* keyPath, const char* name, DWORD value)
    {
        Write(keyPath, name, REG_DWORD, Bytes(reinterpret_cast<const uint8_t*>(&value),
                                              reinterpret_cast<const uint8_t*>(&value) + sizeof value));
    }

    std::string TempFile(const char* name)
    {
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        m_files.push_back(std::string(folder) + name);
        return m_files.back();
    }

    // regedit /e of the maker's whole key into the file; true once it ended with the file written.
    static bool ExportWithRegedit(const std::string& file)
    {
        std::string command = "regedit.exe /e \"" + file + "\" \"HKEY_LOCAL_MACHINE\\" + kVorlaKey + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return false;
        const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return ended && GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::vector<std::string> m_files;
};

// What the sets read from an export carry, by origin: the tagged image of each.
std::map<std::string, Bytes> ByOrigin(const PresetSetList& sets)
{
    std::map<std::string, Bytes> byOrigin;
    for (const auto& set : sets) {
        Bytes image;
        EXPECT_TRUE(set->WriteBinary(image));
        EXPECT_EQ(0u, byOrigin.count(set->origin)) << set->origin;
        byOrigin[set->origin] = image;
    }
    return byOrigin;
}

const COxilAudioPresetSet& SetOf(const PresetSetList& sets, const std::string& origin)
{
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const auto& set) { return set->origin == origin; });
    if (found == sets.end())
        throw std::logic_error("no set " + origin);
    return **found;
}

TEST_F(RegistryEditorExport, BothFormsOfTheEditorsExportGiveTheSetsOfTheKeys)
{
    const COxilAudioPresetSet tagged = NumberedSet(0, 1);
    const COxilAudioPresetSet legacy = NumberedSet(2, 2);
    const COxilAudioPresetSet voice = NumberedSet(1, 3);
    Write(kAudioDefaults, "DefaultPreset", REG_BINARY, fixtures::TaggedImageOf(tagged));
    Write(kAudioDefaults, "DefaultPreset1", REG_BINARY, fixtures::LegacyImageOf(legacy));
    // A value after the last blob of a key, as the voice product's presets-default key holds; a
    // legacy image takes no byte more.
    Write(kVoiceDefaults, "DefaultPreset1", REG_BINARY, fixtures::LegacyImageOf(voice));
    WriteDword(kVoiceDefaults, "Version", 2);
    Write(kModeKey, "Param7", REG_BINARY, DoubleBytes(0.5));
    Write(kModeKey, "Param20", REG_BINARY, DoubleBytes(-2.0));
    WriteDword(kModeKey, "Type", 4);
    Write(kEndpointModeKey, "Param1005", REG_BINARY, DoubleBytes(1.0));
    Write(kEndpointModeKey, "Chunk0", REG_BINARY, Bytes(40, 0xAB));

    const std::string unicode = TempFile("oxil-presets-regedit.reg");
    ASSERT_TRUE(ExportWithRegedit(unicode));
    std::vector<uint8_t> exported;
    ASSERT_TRUE(ReadWholeFile(unicode.c_str(), exported));
    ASSERT_GE(exported.size(), 2u);
    ASSERT_EQ(0xFF, exported[0]);  // the editor writes UTF-16 only
    ASSERT_EQ(0xFE, exported[1]);

    PresetSetList sets;
    ASSERT_TRUE(LoadPresetSetsFromFile(unicode.c_str(), sets));
    const std::map<std::string, Bytes> read = ByOrigin(sets);
    ASSERT_EQ(4u, read.size());
    EXPECT_EQ(fixtures::TaggedImageOf(tagged), read.at("OxilAudio - DefaultPreset"));
    // A legacy image keeps only the values, each sub-preset's joined to its base preset; the
    // loader's sort keeps the sub-preset's 7 = n + 1, the last entry.
    for (const auto& [origin, n] : {std::pair<const char*, double>{"OxilAudio - DefaultPreset1", 3},
                                    std::pair<const char*, double>{"OxilVoice - DefaultPreset1", 4}}) {
        SCOPED_TRACE(origin);
        const COxilAudioPresetSet& fromLegacy = SetOf(sets, origin);
        ASSERT_EQ(1, fromLegacy.GetPresetCount());
        EXPECT_THAT(fromLegacy.GetPreset(0)->paramIds, ElementsAre(7, 20, 153, 1000));
        EXPECT_THAT(fromLegacy.GetPreset(0)->paramValues, ElementsAre(n, 0.5, 1.0, -3.25));
    }
    // One preset per mode key, named by its key text.
    const COxilAudioPresetSet& parameters = SetOf(sets, "Parameter - Presets");
    ASSERT_EQ(2, parameters.GetPresetCount());
    std::map<std::string, std::vector<double>> values;
    for (const auto& preset : parameters.presets)
        values[preset->name] = preset->paramValues;
    EXPECT_THAT(values.at(std::string("HKEY_LOCAL_MACHINE\\") + kModeKey), ElementsAre(0.5, -2.0));
    EXPECT_THAT(values.at(std::string("HKEY_LOCAL_MACHINE\\") + kEndpointModeKey), ElementsAre(1.0));

    // The narrow REGEDIT4 form of the same export gives the same sets.
    const std::string text = NarrowFromUtf16(exported.data() + 2, exported.size() - 2);
    const std::string header = "Windows Registry Editor Version 5.00";
    ASSERT_EQ(header, text.substr(0, header.size()));
    const std::string regedit4 = "REGEDIT4" + text.substr(header.size());
    const std::string narrow = TempFile("oxil-presets-regedit4.reg");
    ASSERT_TRUE(WriteWholeFile(narrow.c_str(), reinterpret_cast<const uint8_t*>(regedit4.data()), regedit4.size()));
    PresetSetList again;
    ASSERT_TRUE(LoadPresetSetsFromFile(narrow.c_str(), again));
    EXPECT_EQ(read, ByOrigin(again));
}

} // namespace
