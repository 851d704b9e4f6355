// One VorlaFX_Preset_SetActive that changes every live value, with the peer answering, against
// the floor of its registry writes and messages done bare in the same run: the three mode values,
// one "Param%u" per identifier and the type-3 messages of 255 entries at most. Beside it, the
// part that decides what changed: the live and mode values of every identifier read one query at
// a time, against one enumeration of each key. Beside them, the wineserver requests of the switch
// and of its floor, against those that their calls must make.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "ChannelMessages.h"
#include "InterProcessComm.h"
#include "OxilAudioPresetSet.h"
#include "OxilAudioRegistryPreset.h"
#include "PeerLauncher.h"
#include "RegistryParamSnapshot.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

constexpr int kWarmUpRounds = 4;
constexpr int kBlocks = 5;
constexpr int kRoundsPerBlock = 10;
constexpr char kGeneralKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\General";
constexpr char kDefaultPresetsKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";
constexpr char kModeKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode 0,0,0";

// Every identifier a preset puts into force: render 0-434, capture 1000-1254.
std::vector<uint32_t> LiveIdentifiers()
{
    std::vector<uint32_t> ids;
    for (uint32_t id = 0; id <= 434; ++id)
        ids.push_back(id);
    for (uint32_t id = 1000; id <= 1254; ++id)
        ids.push_back(id);
    return ids;
}

// Sound modes 0 and 1 of output 0, whose base presets differ in every value.
std::vector<uint8_t> TwoPairImage(const std::vector<uint32_t>& ids)
{
    COxilAudioPresetSet set;
    for (int sound = 0; sound <= 1; ++sound) {
        COxilAudioPreset preset;
        preset.outputMode = 0;
        preset.soundMode = sound;
        for (uint32_t id : ids)
            preset.SetParamValue(id, id + (sound + 1) * 0.25);
        set.AddPresetCopy(preset);
    }
    std::vector<uint8_t> image;
    set.WriteBinary(image);
    return image;
}

// Every value of the mode preset and of the live settings that the switch looks at.
template <class Values>
double SumOfValues(const std::vector<uint32_t>& ids, const Values& mode, const Values& live)
{
    double sum = 0;
    for (uint32_t id : ids) {
        double value = 0;
        if (mode.GetParam(id, value))
            sum += value;
        if (live.GetParam(id, value))
            sum += value;
    }
    return sum;
}

DWORD ValueCount(const char* keyPath)
{
    UniqueKey key;
    DWORD values = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS ||
        RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    return values;
}

int Run()
{
    const std::vector<uint32_t> ids = LiveIdentifiers();
    const std::vector<uint8_t> image = TwoPairImage(ids);
    UniqueKey key;
    if (image.empty() ||
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, kDefaultPresetsKey, "DefaultPreset", REG_BINARY, image.data(),
                        static_cast<DWORD>(image.size())) != ERROR_SUCCESS ||
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGeneralKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "bench: cannot write the effect's keys\n");
        return 1;
    }
    CPeerProcess peer;
    if (!peer.Start("VAOXAPO", "", false)) {
        std::fprintf(stderr, "bench: the peer did not start\n");
        return 1;
    }
    const VORLAFX client = VorlaFX_Initialize(nullptr);
    CInterProcessComm channel;
    UniqueHandle parameterEvent(CreateEventA(nullptr, TRUE, FALSE, "BenchParameterChange"));
    UniqueHandle presetEvent(CreateEventA(nullptr, TRUE, FALSE, "BenchPresetChange"));
    if (client == nullptr || !channel.Open("VAOXAPO", false) || !parameterEvent || !presetEvent) {
        std::fprintf(stderr, "bench: cannot reach the peer\n");
        return 1;
    }

    // Each round switches to the other sound mode, so that every value changes.
    auto setActive = [&](int i) { return VorlaFX_Preset_SetActive(client, 0, i % 2) == 1; };
    auto floor = [&](int i) {
        const DWORD sound = static_cast<DWORD>(i % 2);
        const DWORD output = 0;
        bool ok = RegSetValueExA(key.get(), "SoundModeOnOutput0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&sound),
                                 sizeof(sound)) == ERROR_SUCCESS &&
                  RegSetValueExA(key.get(), "ActiveOutputMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&output),
                                 sizeof(output)) == ERROR_SUCCESS &&
                  RegSetValueExA(key.get(), "ActiveSoundMode", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&sound),
                                 sizeof(sound)) == ERROR_SUCCESS;
        std::vector<ChannelParameter> entries;
        for (uint32_t id : ids) {
            const double value = id + (sound + 1) * 0.25;
            char name[32];
            std::snprintf(name, sizeof(name), "Param%u", id);
            ok = ok && RegSetValueExA(key.get(), name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value),
                                      sizeof(value)) == ERROR_SUCCESS;
            entries.push_back({id, value});
        }
        for (size_t first = 0; ok && first < entries.size(); first += kMaxParameterListEntries) {
            const size_t count = std::min(kMaxParameterListEntries, entries.size() - first);
            const std::vector<uint8_t> message = EncodeParameterListMessage(entries.data() + first, count);
            ok = channel.Send(message.data(), static_cast<DWORD>(message.size()));
        }
        SetEvent(parameterEvent.get());
        SetEvent(presetEvent.get());
        return ok;
    };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!setActive(i) || !floor(i)) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }

    if (!CountRequests("set-active", setActive) || !CountRequests("floor", floor))
        return 1;

    if (!CountingRequests()) {
        // What the switch reads to find the changed values, on the keys as the switch leaves them.
        COxilAudioRegistryPreset live, mode;
        if (!live.Open(kGeneralKey, false) || !mode.Open(kModeKey, false)) {
            std::fprintf(stderr, "bench: the switch left no mode key\n");
            return 1;
        }
        double sum = 0;
        auto singleReads = [&](int) {
            sum += SumOfValues(ids, mode, live);
            return true;
        };
        auto enumerations = [&](int) {
            sum += SumOfValues(ids, CRegistryParamSnapshot(mode), CRegistryParamSnapshot(live));
            return true;
        };

        std::vector<double> us;
        if (!TimeAlternatingBlocks({floor, setActive, singleReads, enumerations}, kBlocks, kRoundsPerBlock, us)) {
            std::fprintf(stderr, "bench: a message was not taken\n");
            return 1;
        }
        const double floorMs = us[0] / 1000, setMs = us[1] / 1000, singleMs = us[2] / 1000,
                     enumerationMs = us[3] / 1000;
        const size_t messages = (ids.size() + kMaxParameterListEntries - 1) / kMaxParameterListEntries;
        ReportFigure("VorlaFX_Preset_SetActive, " + std::to_string(ids.size()) + " values changed", setMs, "ms",
                     std::to_string(ids.size() + 3) + " registry writes + " + std::to_string(messages) + " messages",
                     floorMs, AimNone());
        // The switch reads by enumeration; the single queries are what it would cost otherwise.
        ReportFigure("reading live and mode values in one enumeration of each key", enumerationMs, "ms",
                     "one query each", singleMs, AimNone());
        // One request per call, but an enumeration: the key's size, each value and the end of the list.
        const int modeReads = static_cast<int>(ValueCount(kModeKey)) + 2;
        const int liveReads = static_cast<int>(ValueCount(kGeneralKey)) + 2;
        const int writes = static_cast<int>(ids.size());
        const int exchanges = static_cast<int>(messages) * kForcedExchangeRequests;
        const std::string sending = "writes " + std::to_string(writes) + ", exchanges " + std::to_string(messages) +
                                    " x " + std::to_string(kForcedExchangeRequests) + ", events 2";
        ReportRequests("requests per VorlaFX_Preset_SetActive", "set-active",
                       2 + 1 + 3 + 1 + modeReads + liveReads + 1 + writes + exchanges + 1 + 2,
                       "forced: modes 2, types 2, mode writes 3, lists " + std::to_string(modeReads) + " + " +
                           std::to_string(liveReads) + ", probe 1, chunk 1, " + sending);
        ReportRequests("requests of the floor", "floor", 3 + writes + exchanges + 2,
                       "forced: mode writes 3, " + sending);
        if (sum == 0)
            std::printf("(no values read)\n");
    }

    VorlaFX_Uninitialize(client);
    channel.Close();
    return peer.Stop() == 0 ? 0 : 1;
}

}  // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
