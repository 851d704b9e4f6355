// One read of the plug-in's two output meters through the host's meter call, against the floor of
// a plain read of the same two slots of the meter block, in the same run: the system effect's
// stand-in publishes the levels, the plug-in scales them by Wine's endpoint volume. Beside them,
// the wineserver requests of one read, against those that its calls must make.
#include <windows.h>

#include <cstdio>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "HostedPlugin.h"
#include "MeterIPC.h"
#include "PeerLauncher.h"

using namespace plugintest;

namespace {

constexpr int kWarmUpRounds = 1000;
constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 10000;
// Under Wine a read asks nothing of the server: the slots are shared memory, and the tick count and
// the endpoint volume's level and mute are answered in the process.
constexpr int kForcedMeterRead = 0;
constexpr char kForcedMeterReadCalls[] = "forced: none, shared memory and calls in the process";

int Run()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CPeerProcess peer;
    if (!peer.Start("VAOXAPO", "--meters 1000:0,0,0.5,0.25", false)) {
        std::fprintf(stderr, "bench: the peer did not start\n");
        return 1;
    }
    // The advanced page is QZKA's own, so its meters are read.
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage", 0);
    PluginLibrary plugin(PluginPath());
    HostedPlugin host(plugin, "QZKA");
    CMeterIPC block;
    if (plugin.Module() == nullptr || !host.Open() || !host.Alg().m_metersOpen || !block.Open()) {
        std::fprintf(stderr, "bench: the plug-in or its meters did not open\n");
        return 1;
    }
    volatile float* slots = block.GetSlots();
    volatile double sum = 0.0;  // keeps the floor's reads
    auto meterRead = [&](int) { return plugin.VP_MetersReadFromDSP(&host.Record()) == 0; };
    auto floor = [&](int) {
        sum = sum + slots[2] + slots[3];
        return true;
    };
    for (int i = 0; i < kWarmUpRounds; ++i)
        meterRead(i), floor(i);

    if (!CountRequests("meter-read", meterRead))
        return 1;

    if (!CountingRequests()) {
        double floorUs = 0, readUs = 0;
        if (!TimeAlternatingBlocks(floor, meterRead, kBlocks, kRoundsPerBlock, floorUs, readUs)) {
            std::fprintf(stderr, "bench: a meter read failed\n");
            return 1;
        }
        ReportFigure("VP_MetersReadFromDSP (two meters)", readUs * 1000, "ns", "plain read of the two slots",
                     floorUs * 1000, AimNone());
        ReportRequests("requests per VP_MetersReadFromDSP", "meter-read", kForcedMeterRead, kForcedMeterReadCalls);
    }
    return peer.Stop() == 0 ? 0 : 1;
}

}  // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
