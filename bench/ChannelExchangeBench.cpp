// One type-1 exchange with the peer over the channel, against the floor of the same two
// processes: a bare ping-pong of two events.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchReport.h"
#include "ChannelMessages.h"
#include "InterProcessComm.h"
#include "PeerLauncher.h"

namespace {

constexpr int kWarmUpRounds = 50;
constexpr int kBlocks = 10;
constexpr int kRoundsPerBlock = 200;

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::micro>(elapsed).count();
}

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

    auto pingPong = [&]() { return SetEvent(ping.get()) && WaitForSingleObject(pong.get(), 1000) == WAIT_OBJECT_0; };
    auto exchange = [&]() { return channel.Send(message.data(), static_cast<DWORD>(message.size())); };
    for (int i = 0; i < kWarmUpRounds; ++i) {
        if (!pingPong() || !exchange()) {
            std::fprintf(stderr, "bench: the peer does not answer\n");
            return 1;
        }
    }

    // Blocks of the two alternate, so that a change of the machine's load touches both alike.
    Clock::duration floorTime{}, exchangeTime{};
    for (int block = 0; block < kBlocks; ++block) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kRoundsPerBlock; ++i)
            if (!pingPong()) {
                std::fprintf(stderr, "bench: a ping was not answered\n");
                return 1;
            }
        floorTime += Clock::now() - start;
        start = Clock::now();
        for (int i = 0; i < kRoundsPerBlock; ++i)
            if (!exchange()) {
                std::fprintf(stderr, "bench: a message was not taken\n");
                return 1;
            }
        exchangeTime += Clock::now() - start;
    }
    const double rounds = double(kBlocks) * kRoundsPerBlock;
    const double floorUs = Microseconds(floorTime) / rounds;
    const double exchangeUs = Microseconds(exchangeTime) / rounds;
    ReportFigure("channel type-1 exchange", exchangeUs, "us", "event ping-pong of the same processes", floorUs,
                 AimNone());
    channel.Close();
    return peer.Stop() == 0 ? 0 : 1;
}
