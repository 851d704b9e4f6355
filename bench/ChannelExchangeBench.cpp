// One type-1 exchange with the peer over the channel, against two floors of the same two
// processes: the five calls a send makes (take "_Sync", look at both handshake events, set
// "_Ready" and wait for "_Read", reset "_Read", release "_Sync") made bare on the channel's own
// objects, and a bare ping-pong of two events. Beside them, the wineserver requests of a send and
// of its calls made bare, against the five that those calls must make.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "ChannelMessages.h"
#include "InterProcessComm.h"
#include "PeerLauncher.h"

namespace {

constexpr int kWarmUpRounds = 50;
constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 200;
constexpr char kForcedExchange[] = "forced: mutex 1, both events 1, signal and wait 1, reset 1, release 1";

}  // namespace

int main()
{
    const std::string channelName = "ChannelBench";
    const std::string pingPongName = "ChannelBench." + std::to_string(GetCurrentProcessId());
    CPeerProcess peer;
    if (!peer.Start(channelName, "--ping-pong " + pingPongName, false)) {
        std::fprintf(stderr, "bench: the peer did not start\n");
        return 1;
    }
    UniqueHandle ping(CreateEventA(nullptr, FALSE, FALSE, (pingPongName + "_Ping").c_str()));
    UniqueHandle pong(CreateEventA(nullptr, FALSE, FALSE, (pingPongName + "_Pong").c_str()));
    CInterProcessComm channel;
    if (!ping || !pong || !channel.Open(channelName.c_str(), false)) {
        std::fprintf(stderr, "bench: cannot reach the peer\n");
        return 1;
    }
    const std::vector<uint8_t> message = EncodeParameterMessage(20, 0.5);

    auto pingPong = [&](int) { return SetEvent(ping.get()) && WaitForSingleObject(pong.get(), 1000) == WAIT_OBJECT_0; };
    // The peer takes whatever the body holds: the message of the sends before.
    const HANDLE sync = channel.m_syncMutex.get(), ready = channel.m_readyEvent.get(), read = channel.m_readEvent.get();
    const HANDLE handshake[2] = {ready, read};
    auto bareCalls = [&](int) {
        const bool taken = WaitForSingleObject(sync, CInterProcessComm::kSyncTimeoutMs) == WAIT_OBJECT_0 &&
                           WaitForMultipleObjects(2, handshake, FALSE, 0) == WAIT_TIMEOUT &&
                           SignalObjectAndWait(ready, read, CInterProcessComm::kAnswerTimeoutMs, FALSE) == WAIT_OBJECT_0;
        ResetEvent(read);
        ReleaseMutex(sync);
        return taken;
    };
    auto exchange = [&](int) { return channel.Send(message.data(), static_cast<DWORD>(message.size())); };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!pingPong(i) || !exchange(i) || !bareCalls(i)) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }

    if (!CountRequests("channel-exchange", exchange) || !CountRequests("bare-calls", bareCalls))
        return 1;

    if (!CountingRequests()) {
        std::vector<double> us;
        if (!TimeAlternatingBlocks({pingPong, bareCalls, exchange}, kBlocks, kRoundsPerBlock, us)) {
            std::fprintf(stderr, "bench: the peer stopped answering\n");
            return 1;
        }
        const double pingPongUs = us[0], bareUs = us[1], exchangeUs = us[2];
        ReportFigure("channel type-1 exchange", exchangeUs, "us", "its five calls made bare", bareUs,
                     AimRatioAtMost(1.1));
        ReportFigure("channel type-1 exchange", exchangeUs, "us", "event ping-pong of the same processes", pingPongUs,
                     AimNone());
        ReportRequests("requests per channel exchange", "channel-exchange", kForcedExchangeRequests, kForcedExchange);
        ReportRequests("requests per five bare calls", "bare-calls", kForcedExchangeRequests, kForcedExchange);
    }
    channel.Close();
    return peer.Stop() == 0 ? 0 : 1;
}
