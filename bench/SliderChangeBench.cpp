// One slider change of the system-effect edition (QZKA) from VP_UpdatePar to the effect's
// acknowledgement of its message, against the floor of one bare VorlaFX_SetParameter to the same
// effect's stand-in in the same run. A change is one read of the effect's value plus one send.
#include <windows.h>

#include <cstdio>

#include "BenchReport.h"
#include "BenchTiming.h"
#include "HostedPlugin.h"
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
    // A second client of the same effect for the floor.
    const VORLAFX client = VorlaFX_Initialize(("APORenderGFX;" + RenderEndpointId()).c_str());
    if (plugin.Module() == nullptr || !host.Open() || host.Alg().m_effectClient == nullptr || client == nullptr) {
        std::fprintf(stderr, "bench: the plug-in or the client did not open\n");
        return 1;
    }

    // The balance moves between two values, so that every change differs from what the effect holds.
    auto sliderChange = [&](int i) {
        return plugin.VP_UpdatePar(&host.Record(), PARAM_BALANCE, 100 + (i % 2 == 0 ? 20 : 30), nullptr) == 0;
    };
    auto floor = [&](int i) { return VorlaFX_SetParameter(client, kBalanceId, i % 2 == 0 ? 5.0 : 15.0) == 1; };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!sliderChange(i) || !floor(i)) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }

    double floorUs = 0, changeUs = 0;
    if (!TimeAlternatingBlocks(floor, sliderChange, kBlocks, kRoundsPerBlock, floorUs, changeUs)) {
        std::fprintf(stderr, "bench: a change was not taken\n");
        return 1;
    }
    ReportFigure("QZKA slider change (VP_UpdatePar to the effect's answer)", changeUs, "us",
                 "bare VorlaFX_SetParameter", floorUs, AimRatioAtMost(1.3));

    VorlaFX_Uninitialize(client);
    // Every change and every bare send reached the effect as one message.
    const size_t messages = peer.LogLines().size();
    if (peer.Stop() != 0 || messages < 2u * (kWarmUpRounds + kBlocks * kRoundsPerBlock)) {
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
