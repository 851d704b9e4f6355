// One VorlaFX_SetParameter with the peer answering, against the floor of the same work done bare
// in the same run: one registry write of the value and one type-1 exchange with the peer. Beside
// them, the wineserver requests of each, against those that their calls must make.
#include <windows.h>

#include <cstdio>
#include <string>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "ChannelMessages.h"
#include "InterProcessComm.h"
#include "PeerLauncher.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

constexpr int kWarmUpRounds = 50;
constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 100;
constexpr char kGeneralKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\General";
constexpr int kForcedFloor = 1 + kForcedExchangeRequests;

int Run()
{
    // The render client of no endpoint: number 0, channel "VAOXAPO", the general key.
    CPeerProcess peer;
    if (!peer.Start("VAOXAPO", "", false)) {
        std::fprintf(stderr, "bench: the peer did not start\n");
        return 1;
    }
    const VORLAFX client = VorlaFX_Initialize(nullptr);
    CInterProcessComm channel;
    UniqueKey key;
    if (client == nullptr || !channel.Open("VAOXAPO", false) ||
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGeneralKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "bench: cannot reach the peer or the key\n");
        return 1;
    }

    auto setParameter = [&](int i) { return VorlaFX_SetParameter(client, 20, i * 0.5) == 1; };
    auto floor = [&](int i) {
        const double value = i * 0.5;
        const std::vector<uint8_t> message = EncodeParameterMessage(20, value);
        return RegSetValueExA(key.get(), "Param20", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value),
                              sizeof(value)) == ERROR_SUCCESS &&
               channel.Send(message.data(), static_cast<DWORD>(message.size()));
    };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!setParameter(i) || !floor(i)) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }

    if (!CountRequests("set-parameter", setParameter) || !CountRequests("floor", floor))
        return 1;

    if (!CountingRequests()) {
        double floorUs = 0, setUs = 0;
        if (!TimeAlternatingBlocks(floor, setParameter, kBlocks, kRoundsPerBlock, floorUs, setUs)) {
            std::fprintf(stderr, "bench: a message was not taken\n");
            return 1;
        }
        ReportFigure("VorlaFX_SetParameter", setUs, "us", "registry write + bare exchange", floorUs, AimNone());
        ReportRequests("requests per VorlaFX_SetParameter", "set-parameter", kForcedSetParameterRequests,
                       "forced: probe 1, write 1, exchange 5, event 1");
        ReportRequests("requests per registry write + bare exchange", "floor", kForcedFloor,
                       "forced: write 1, exchange 5");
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
