// One slider change of the system-effect edition (QZKA) from VP_UpdatePar to the effect's
// acknowledgement of its message, against two floors measured in the same run with the same
// effect's stand-in: one bare VorlaFX_SetParameter, and the calls a change must make, made bare.
// A change reads the effect's value of the active pair (the active modes, then the mode key's
// value) and, as it differs, stores it there (the active modes again, the mode key's value) and
// puts it into force (the exclusive probe, the live value, one exchange, the change event). Beside
// the times, the wineserver requests of each against those that its calls must make.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "ChannelMessages.h"
#include "HostedPlugin.h"
#include "InterProcessComm.h"
#include "MyAPO.h"
#include "OxilAudioPresetSet.h"
#include "PeerLauncher.h"
#include "RenderEndpoint.h"
#include "VorlaOxilAudioGeneric.h"

using namespace plugintest;

namespace {

constexpr int kWarmUpRounds = 50;
constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 100;
constexpr uint32_t kBalanceId = 3;
constexpr char kDefaultPresetsKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default";
constexpr char kActiveModeKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode 0,0,0";

// The requests of the calls a change must make, one each but the exchange.
constexpr int kForcedChange = 3 + 3 + kForcedSetParameterRequests;
constexpr char kForcedSetParameterCalls[] = "forced: probe 1, live write 1, exchange 5, event 1";
constexpr char kForcedChangeCalls[] = "forced: read 3, store 3, probe 1, live write 1, exchange 5, event 1";
constexpr int kOperations = 3;  // the change and its two floors, each one message per round

// The calls a change must make, on keys and a channel of its own: those of the plug-in's client.
class MandatedCalls
{
public:
    explicit MandatedCalls(const CMyAPO& client)
        : m_parameterEvent(CreateEventA(nullptr, TRUE, FALSE, "BenchParameterChange"))
    {
        const std::string modeKey = client.UserPresetsKeyPath() + "\\Mode 0,0,0";
        m_open = RegOpenKeyExA(HKEY_LOCAL_MACHINE, client.EndpointKeyPath().c_str(), 0,
                               KEY_QUERY_VALUE | KEY_SET_VALUE, m_live.put()) == ERROR_SUCCESS &&
                 RegOpenKeyExA(HKEY_LOCAL_MACHINE, modeKey.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                               m_mode.put()) == ERROR_SUCCESS &&
                 m_channel.Open(client.ChannelName().c_str(), false) && m_parameterEvent;
    }

    bool IsOpen() const { return m_open; }

    bool operator()(double value)
    {
        // The reads' answers do not matter here: each is one request whether the value is there or not.
        double current = 0.0;
        ReadActiveModes();
        Read(m_mode.get(), "Param3", &current, sizeof(current));
        ReadActiveModes();
        const std::vector<uint8_t> message = EncodeParameterMessage(kBalanceId, value);
        return Write(m_mode.get(), value) && m_channel.CanWrite() && Write(m_live.get(), value) &&
               m_channel.Send(message.data(), static_cast<DWORD>(message.size())) && SetEvent(m_parameterEvent.get());
    }

private:
    static bool Read(HKEY key, const char* name, void* data, DWORD size)
    {
        return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &size) == ERROR_SUCCESS;
    }
    static bool Write(HKEY key, double value)
    {
        return RegSetValueExA(key, "Param3", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
               ERROR_SUCCESS;
    }
    void ReadActiveModes() const
    {
        DWORD mode = 0;
        Read(m_live.get(), "ActiveOutputMode", &mode, sizeof(mode));
        Read(m_live.get(), "ActiveSoundMode", &mode, sizeof(mode));
    }

    UniqueKey m_live;
    UniqueKey m_mode;
    CInterProcessComm m_channel;
    UniqueHandle m_parameterEvent;
    bool m_open = false;
};

// The effect's presets as its installation leaves them: one preset that holds the balance, and
// the mode key of the active pair with its type.
bool StoreEffectPresets()
{
    COxilAudioPresetSet set;
    set.outputModeIds = {0};
    set.outputModeNames = {"Speakers"};
    COxilAudioPreset preset;
    preset.name = "Music";
    preset.outputMode = 0;
    preset.soundMode = 0;
    preset.flags = 1;
    preset.SetParamValue(kBalanceId, 0.0);
    set.AddPresetCopy(preset);
    std::vector<uint8_t> image;
    const DWORD type = 16;
    return set.WriteBinary(image) &&
           RegSetKeyValueA(HKEY_LOCAL_MACHINE, kActiveModeKey, "Type", REG_DWORD, &type, sizeof(type)) ==
               ERROR_SUCCESS &&
           RegSetKeyValueA(HKEY_LOCAL_MACHINE, kDefaultPresetsKey, "DefaultPreset", REG_BINARY, image.data(),
                           static_cast<DWORD>(image.size())) == ERROR_SUCCESS;
}

int Run()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CPeerProcess peer;
    if (!StoreEffectPresets() || !peer.Start("VAOXAPO")) {
        std::fprintf(stderr, "bench: the peer did not start\n");
        return 1;
    }
    PluginLibrary plugin(PluginPath());
    HostedPlugin host(plugin, "QZKA", RenderEndpointId());
    // A second client of the same effect for the floors.
    const VORLAFX client = VorlaFX_Initialize(("APORenderGFX;" + RenderEndpointId()).c_str());
    if (plugin.Module() == nullptr || !host.Open() || host.Alg().m_effectClient == nullptr || client == nullptr) {
        std::fprintf(stderr, "bench: the plug-in or the client did not open\n");
        return 1;
    }
    MandatedCalls mandatedCalls(*dynamic_cast<CMyAPO*>(client));
    if (!mandatedCalls.IsOpen()) {
        std::fprintf(stderr, "bench: the effect's keys or channel did not open\n");
        return 1;
    }

    // The balance moves between two values, so that every change differs from what the effect holds.
    auto sliderChange = [&](int i) {
        return plugin.VP_UpdatePar(&host.Record(), PARAM_BALANCE, 100 + (i % 2 == 0 ? 20 : 30), nullptr) == 0;
    };
    auto floor = [&](int i) { return VorlaFX_SetParameter(client, kBalanceId, i % 2 == 0 ? 5.0 : 15.0) == 1; };
    auto mandated = [&](int i) { return mandatedCalls(i % 2 == 0 ? 25.0 : 35.0); };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!sliderChange(i) || !floor(i) || !mandated(i)) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }
    if (!CountRequests("slider-change", sliderChange) || !CountRequests("bare-set-parameter", floor) ||
        !CountRequests("mandated-calls", mandated))
        return 1;

    if (!CountingRequests()) {
        std::vector<double> us;
        if (!TimeAlternatingBlocks({floor, mandated, sliderChange}, kBlocks, kRoundsPerBlock, us)) {
            std::fprintf(stderr, "bench: a change was not taken\n");
            return 1;
        }
        const double floorUs = us[0], mandatedUs = us[1], changeUs = us[2];
        const char* figure = "QZKA slider change (VP_UpdatePar to the effect's answer)";
        ReportFigure(figure, changeUs, "us", "bare VorlaFX_SetParameter", floorUs, AimRatioAtMost(1.3));
        ReportFigure(figure, changeUs, "us", "its mandated calls made bare", mandatedUs, AimRatioAtMost(1.15));
        ReportRequests("requests per slider change", "slider-change", kForcedChange, kForcedChangeCalls);
        ReportRequests("requests per bare VorlaFX_SetParameter", "bare-set-parameter", kForcedSetParameterRequests,
                       kForcedSetParameterCalls);
        ReportRequests("requests of the mandated calls made bare", "mandated-calls", kForcedChange,
                       kForcedChangeCalls);
    }

    VorlaFX_Uninitialize(client);
    // Every change and every bare send reached the effect as one message.
    const int rounds = kWarmUpRounds + (CountingRequests() ? kCountedRounds : kBlocks * kRoundsPerBlock);
    const size_t messages = peer.LogLines().size();
    if (peer.Stop() != 0 || messages < size_t(kOperations) * rounds) {
        std::fprintf(stderr, "bench: the effect got %zu messages\n", messages);
        return 1;
    }
    return 0;
}

}  // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
