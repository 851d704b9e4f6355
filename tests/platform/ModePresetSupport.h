// What the tests of the mode presets and the default preset sets share: a render client on the
// prefix's endpoint (number 0, so its live settings are the general key), default preset sets
// stored as the effect's installation stores them, and raw reads of the mode keys.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "EffectKeysSupport.h"
#include "OxilAudioPresetSet.h"

constexpr char kDefaultPresetsKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";
constexpr char kUserPresetsKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User";

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

inline std::string ModeKey(int outputMode, int soundMode)
{
    return std::string(kUserPresetsKey) + "\\Mode " + std::to_string(outputMode) + "," + std::to_string(soundMode) +
           ",0";
}

inline bool KeyExists(const std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The names of the key's values; empty for a missing key.
inline std::vector<std::string> ValueNames(const std::string& path)
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    char name[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(name);
        if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

// A REG_DWORD read as the signed mode it stores; "missing" as INT32_MIN.
inline int32_t ReadModeValue(const std::string& keyPath, const std::string& name)
{
    DWORD type = 0;
    Bytes data;
    if (!ReadRawValue(keyPath, name, type, data) || type != REG_DWORD || data.size() != 4)
        return INT32_MIN;
    int32_t value = 0;
    memcpy(&value, data.data(), sizeof(value));
    return value;
}

inline COxilAudioPreset& AddPreset(COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t typeMask,
                                   uint16_t flags, const std::string& name,
                                   const std::vector<std::pair<uint32_t, double>>& params)
{
    COxilAudioPreset preset;
    preset.outputMode = outputMode;
    preset.soundMode = soundMode;
    preset.typeMask = typeMask;
    preset.flags = flags;
    preset.name = name;
    for (const auto& [id, value] : params)
        preset.SetParamValue(id, value);
    return *set.GetPreset(set.AddPresetCopy(preset));
}

inline Bytes TaggedImage(const COxilAudioPresetSet& set)
{
    Bytes image;
    EXPECT_TRUE(set.WriteBinary(image));
    return image;
}

inline bool StoreDefaultImage(const std::string& valueName, const Bytes& image)
{
    return WriteValue(kDefaultPresetsKey, valueName, REG_BINARY, image.data(), static_cast<DWORD>(image.size()));
}

// Output modes 0 to 2 with their names. Pair (0, 1): a base preset with a chunk and a value
// outside the live ranges, a sub-preset switched on by default (mask 2) and one that is not
// (mask 4). Pair (0, 0) and (1, 2): base presets that are the default sound mode of their output.
inline COxilAudioPresetSet RenderSet()
{
    COxilAudioPresetSet set;
    set.outputModeIds = {0, 1, 2};
    set.outputModeNames = {"Speakers", "Headphones", "Line out"};
    AddPreset(set, 0, 0, 0, 1, "Music", {{20, 0.5}, {21, 0.5}});
    COxilAudioPreset& movie =
        AddPreset(set, 0, 1, 0, 0, "Movie", {{20, 0.75}, {21, 0.25}, {300, 2.0}, {500, 9.0}, {1100, 3.0}});
    movie.SetChunk(0, PresetChunk{1, 2, 3});
    AddPreset(set, 0, 1, 2, 1, "Night", {{21, 0.125}});
    AddPreset(set, 0, 1, 4, 0, "Loud", {{300, 4.0}});
    AddPreset(set, 1, 2, 0, 1, "Cinema", {{20, 0.0625}});
    return set;
}

class ModePresetTest : public ClientTest
{
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        // A manual-reset event stays set until someone resets it: start from quiet events.
        m_parameterEvent.Reset();
        m_presetEvent.Reset();
    }

    bool BothEventsSet() const { return m_parameterEvent.IsSet() && m_presetEvent.IsSet(); }

    void ResetEvents()
    {
        m_parameterEvent.Reset();
        m_presetEvent.Reset();
    }

    EventProbe m_parameterEvent{"ParameterChangeNotification0"};
    EventProbe m_presetEvent{"PresetChangeNotification0"};
};
