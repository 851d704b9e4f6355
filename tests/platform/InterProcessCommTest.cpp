// The channel as a client sees it, with the system effect's stand-in as a real second process.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChannelMessages.h"
#include "InterProcessComm.h"
#include "PeerLauncher.h"
#include "SharedDescriptorCheck.h"

namespace {

constexpr DWORD kBody = CInterProcessComm::kBodySize;

// Starts on construction and uses the steady clock, so a change of the system time cannot distort
// a measurement. Parts of a millisecond are cut off, so a reading of 250 means that at least that
// much has passed.
class Stopwatch
{
public:
    Stopwatch() : m_start(std::chrono::steady_clock::now()) {}
    long long Milliseconds() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// A wait of zero only polls. On an auto-reset event a successful poll also takes the signal, so a
// second call could answer differently.
bool IsSignalled(const UniqueHandle& event)
{
    return WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

// Opens and never creates, and closes its handle on return, so asking does not bring the event
// into being or keep it alive.
bool EventExists(const std::string& name)
{
    UniqueHandle event(OpenEventA(SYNCHRONIZE, FALSE, name.c_str()));
    return event.valid();
}

bool SendBytes(CInterProcessComm& channel, const std::vector<uint8_t>& message)
{
    return channel.Send(message.data(), static_cast<DWORD>(message.size()));
}

// Without Open the queries must still answer: no state, no body, no peer. CanWrite is true all the
// same, since nobody holds the channel exclusively.
TEST(InterProcessComm, ClosedChannelHoldsNothingAndSendsNothing)
{
    CInterProcessComm channel;
    EXPECT_EQ(0, channel.GetState());
    EXPECT_EQ(nullptr, channel.GetMessageBody());
    EXPECT_FALSE(channel.IsPeerPresent(true));
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_TRUE(channel.CanWrite());
    EXPECT_FALSE(channel.IsExclusiveTaken());
    EXPECT_FALSE(channel.Send(nullptr, 0));
    EXPECT_FALSE(channel.Open(std::string(260, 'n').c_str(), false)) << "a name that does not fit";
    EXPECT_FALSE(channel.m_mapping);
}

TEST(InterProcessComm, WithoutPeerSendFailsAtOnceAndLeavesTheBody)
{
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelAlone", false));
    EXPECT_EQ(CInterProcessComm::kClientPresent, channel.GetState());
    EXPECT_FALSE(channel.IsConnected());
    // A known pattern over the whole body: a single byte written by Send would bring the count
    // below kBody.
    std::memset(channel.GetMessageBody(), 0xA5, kBody);

    Stopwatch watch;
    EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(20, 0.5)));
    // A send that waits for an answer takes at least 250 ms, as the tests with slow peers show, so
    // a shorter time proves that this one did not wait.
    EXPECT_LT(watch.Milliseconds(), 250);
    const BYTE* body = channel.GetMessageBody();
    EXPECT_EQ(kBody, std::count(body, body + kBody, 0xA5)) << "the body was written";
    EXPECT_FALSE(IsSignalled(channel.m_readyEvent));
    // Probing the server's presence left no event behind.
    EXPECT_FALSE(EventExists("Global\\ChannelAlone_Discovery_Server"));
    EXPECT_TRUE(EventExists("Global\\ChannelAlone_Discovery_Client"));
}

TEST(InterProcessComm, OpenAgainAddsOnlyWhatIsMissing)
{
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelReopen", false));
    // Raw values for comparison; the channel keeps ownership. If Open replaced an object instead
    // of keeping it, the handle or view would normally differ from these.
    const HANDLE read = channel.m_readEvent.get(), mapping = channel.m_mapping.get();
    const HANDLE presence = channel.m_presenceEvent.get(), sync = channel.m_syncMutex.get();
    const void* view = channel.m_view.get();
    EXPECT_FALSE(channel.m_exclusiveEvent);

    // Closes one handle and leaves the rest open. The next Open must restore it and, being asked
    // for exclusive use this time, add the exclusive event as well.
    channel.m_readyEvent.reset();  // half-open
    ASSERT_TRUE(channel.Open("ChannelReopen", true));
    EXPECT_TRUE(channel.m_readyEvent);
    EXPECT_TRUE(channel.m_exclusiveEvent);
    const HANDLE ready = channel.m_readyEvent.get(), exclusive = channel.m_exclusiveEvent.get();
    ASSERT_TRUE(channel.Open("ChannelReopen", true));
    EXPECT_EQ(ready, channel.m_readyEvent.get());
    EXPECT_EQ(exclusive, channel.m_exclusiveEvent.get());
    EXPECT_EQ(read, channel.m_readEvent.get());
    EXPECT_EQ(mapping, channel.m_mapping.get());
    EXPECT_EQ(presence, channel.m_presenceEvent.get());
    EXPECT_EQ(sync, channel.m_syncMutex.get());
    EXPECT_EQ(view, channel.m_view.get());
}

// Whoever comes first, the client or the effect, creates the objects with the same descriptor.
TEST(InterProcessComm, EveryObjectCarriesTheSharedDescriptor)
{
    // One kind of named object with the way to open it. The lambdas below capture nothing and so
    // convert to the plain function pointer. The mapping differs by kind, because generic rights
    // stand for different specific rights on a mutex, a section and an event.
    struct Object
    {
        const char* suffix;
        UniqueHandle (*open)(const std::string& name);
        GENERIC_MAPPING mapping;
    };
    // READ_CONTROL is the right to read an object's security descriptor, and the check needs no
    // other access.
    auto openEvent = [](const std::string& name) { return UniqueHandle(OpenEventA(READ_CONTROL, FALSE, name.c_str())); };
    auto openMutex = [](const std::string& name) { return UniqueHandle(OpenMutexA(READ_CONTROL, FALSE, name.c_str())); };
    auto openMemory = [](const std::string& name) {
        return UniqueHandle(OpenFileMappingA(READ_CONTROL, FALSE, name.c_str()));
    };
    const Object common[] = {
        {"_Sync", openMutex, kMutexMapping},
        {"_Mem", openMemory, kSectionMapping},
        {"_Ready", openEvent, kEventMapping},
        {"_Read", openEvent, kEventMapping},
    };
    // Names are put together as prefix plus suffix, so "Global\\ChannelSecurity" and "_Sync" give
    // the mutex of that channel. The second argument names the events that exist on one side only.
    auto check = [&](const std::string& prefix, const std::vector<std::string>& ownEvents) {
        for (const Object& object : common)
            EXPECT_TRUE(HasSharedDescriptor(object.open(prefix + object.suffix).get(), object.mapping, kChannelObjectUse))
                << prefix << object.suffix;
        for (const std::string& suffix : ownEvents)
            EXPECT_TRUE(HasSharedDescriptor(openEvent(prefix + suffix).get(), kEventMapping, kChannelObjectUse))
                << prefix << suffix;
    };

    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelSecurity", true));
    // CreateGlobalEvent puts "Global\\" before the name itself, which is why the check finds this
    // event as the prefix plus "Event". The handle must stay open until then, or the event would
    // vanish.
    const UniqueHandle extra = channel.CreateGlobalEvent("ChannelSecurityEvent");
    ASSERT_TRUE(extra);
    check("Global\\ChannelSecurity", {"_Discovery_Client", "_Exclusive", "Event"});

    // A channel name of its own, which no client here opens, so the peer is the one that creates
    // the objects checked next.
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("ChannelSecurityPeer"));
    check("Global\\ChannelSecurityPeer", {"_Discovery_Server"});
    EXPECT_EQ(0, peer.Stop());
}

TEST(InterProcessComm, PeerTakesEveryMessageTypeAndReadEndsReset)
{
    CPeerProcess peer;
    // The peer comes first, so the client finds a server present and the state is connected right
    // after Open.
    ASSERT_TRUE(peer.Start("ChannelPeer"));
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelPeer", false));
    EXPECT_EQ(CInterProcessComm::kConnected, channel.GetState());
    EXPECT_TRUE(channel.IsConnected());
    EXPECT_TRUE(channel.IsPeerPresent(true));

    const ChannelParameter list[] = {{1, 1.0}, {21, -6.5}};
    const std::vector<uint8_t> chunk(kMaxChunkSize, 0x3C);
    // The first byte of a message is its type: 1 for a parameter, 3 for a list, 5 for a chunk. The
    // empty list is a valid message too. The chunk's 4080 bytes of data leave 16 of the 4096 for
    // what precedes them.
    const std::vector<std::vector<uint8_t>> messages = {
        EncodeParameterMessage(20, 0.5),
        EncodeParameterListMessage(list, 2),
        EncodeParameterListMessage(nullptr, 0),
        EncodeChunkMessage(3, chunk.data(), chunk.size()),  // fills the body: 4096 bytes
    };
    for (const auto& message : messages) {
        EXPECT_TRUE(SendBytes(channel, message)) << "type " << int(message[0]);
        // An answer that stayed signalled would be taken by the next send for its own.
        EXPECT_FALSE(IsSignalled(channel.m_readEvent));
    }
    // One byte more than the body holds. It must be refused, and the peer's log below accordingly
    // has four lines, not five.
    std::vector<uint8_t> tooLong(kBody + 1, 0);
    EXPECT_FALSE(SendBytes(channel, tooLong));

    // The peer is stopped before its log is read, so no line is still to come.
    EXPECT_EQ(0, peer.Stop());
    const std::vector<std::string> expected = {
        "type=1 id=20 value=0.5",
        "type=3 count=2 1=1 21=-6.5",
        "type=3 count=0",
        "type=5 id=3 size=4080",
    };
    EXPECT_EQ(expected, peer.LogLines());
}

TEST(InterProcessComm, LateOrSilentPeerCostsTheTimeLimit)
{
    struct Case
    {
        const char* peerOptions;
        bool taken;
        size_t linesLogged;
    };
    // The time limit lies between the first two delays: an answer after 100 ms counts, one after
    // 1000 ms comes too late. The late peer still logs its line, so a failed Send does not prove
    // that the message went unprocessed. The silent peer takes nothing and logs nothing.
    const Case cases[] = {
        {"--delay 100", true, 1},
        {"--delay 1000", false, 1},
        {"--silent", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peerOptions);
        CPeerProcess peer;
        ASSERT_TRUE(peer.Start("ChannelSlow", c.peerOptions));
        CInterProcessComm channel;
        ASSERT_TRUE(channel.Open("ChannelSlow", false));
        Stopwatch watch;
        EXPECT_EQ(c.taken, SendBytes(channel, EncodeParameterMessage(7, 2.0)));
        const long long elapsed = watch.Milliseconds();
        // The lower bound shows that the send really waited; the upper one is generous, to allow
        // for a busy machine.
        if (!c.taken) {
            EXPECT_GE(elapsed, 250);
            EXPECT_LT(elapsed, 3000);
        }
        // A timeout alone must not mark the server as gone, because it is still running.
        EXPECT_EQ(CInterProcessComm::kConnected, channel.GetState()) << "the peer is still there";
        EXPECT_FALSE(IsSignalled(channel.m_readEvent));
        EXPECT_EQ(0, peer.Stop());
        EXPECT_EQ(c.linesLogged, peer.LogLines().size());
    }
}

// The peer answers every message a second late, so the first send gives up; whenever the second
// one comes (while the peer still works on the first, or after its late answer), it must not take
// that late answer for its own.
TEST(InterProcessComm, ALateAnswerIsNotTakenForTheNextMessage)
{
    // The first send takes at least 250 ms before it gives up. With a gap of 0 the second one
    // meets a peer that is still busy; with 900 it starts after 1150 ms or more, when the late
    // answer due at about 1000 ms should already have been given.
    for (DWORD gapMs : {0u, 500u, 900u}) {
        SCOPED_TRACE(gapMs);
        CPeerProcess peer;
        ASSERT_TRUE(peer.Start("ChannelLate", "--delay 1000"));
        CInterProcessComm channel;
        ASSERT_TRUE(channel.Open("ChannelLate", false));
        EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(1, 1.0)));
        Sleep(gapMs);
        Stopwatch watch;
        // Fails for every gap, since the peer needs a second for this message as well. Success
        // could only come from the answer to the first message.
        EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(2, 2.0))) << "the peer has not answered it";
        EXPECT_GE(watch.Milliseconds(), 250);
        EXPECT_FALSE(IsSignalled(channel.m_readEvent));
        EXPECT_EQ(0, peer.Stop());
        const std::vector<std::string> lines = peer.LogLines();
        // The first message is processed exactly once. The second may or may not have reached the
        // peer, depending on the gap, so at most one line is allowed for it.
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "type=1 id=1 value=1"));
        EXPECT_GE(1, std::count(lines.begin(), lines.end(), "type=1 id=2 value=2"));
    }
}

// A server that never answers: the next send waits for the late answer once, within the time
// limit, and leaves the body to the server, which may still be reading the first message.
TEST(InterProcessComm, AnUnansweredMessageIsAwaitedOnceAndItsBodyLeftAlone)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("ChannelUnanswered", "--silent"));
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelUnanswered", false));
    // Kept so that the body can be compared with it after the second send.
    const std::vector<uint8_t> first = EncodeParameterMessage(1, 1.0);
    EXPECT_FALSE(SendBytes(channel, first));
    Stopwatch watch;
    EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(2, 2.0)));
    const long long elapsed = watch.Milliseconds();
    // Both bounds matter: the second send does wait for the overdue answer, but it does not go on
    // to wait again and again.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(0, std::memcmp(first.data(), channel.GetMessageBody(), first.size())) << "the body was written";
    EXPECT_TRUE(IsSignalled(channel.m_readyEvent)) << "the server may still take it";
    EXPECT_EQ(0, peer.Stop());
    EXPECT_TRUE(peer.LogLines().empty());
}

// A message that lies in the body when its server dies was never taken; the next server reads its
// settings first, which may be newer by then, so it must not receive that message afterwards.
TEST(InterProcessComm, AMessageNoServerTookNeverReachesTheNextServer)
{
    struct Case
    {
        const char* what;
        const char* peerOptions;
        bool killedBeforeTheFirstSend;  // the state byte still says connected
        bool refreshedBeforeTheSecondSend;
    };
    // The rows differ in when the server dies and in how the client learns of it: before the first
    // send, or after it with the client either running into the missing answer or having refreshed
    // its state.
    const Case cases[] = {
        {"server gone unnoticed", "", true, false},
        {"silent server, the next send awaits its answer", "--silent", false, false},
        {"silent server, the next send finds it gone", "--silent", false, true},
        {"killed while it reads, the next send awaits its answer", "--delay 5000", false, false},
        {"killed while it reads, the next send finds it gone", "--delay 5000", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPeerProcess first;
        ASSERT_TRUE(first.Start("ChannelRestart", c.peerOptions));
        CInterProcessComm channel;
        ASSERT_TRUE(channel.Open("ChannelRestart", false));
        // A killed server cannot withdraw its presence, so the first send still believes in it,
        // writes the message and waits in vain.
        if (c.killedBeforeTheFirstSend) {
            ASSERT_TRUE(first.Kill());
        }
        const std::vector<uint8_t> old = EncodeParameterMessage(3, 30.0);
        EXPECT_FALSE(SendBytes(channel, old));
        if (!c.killedBeforeTheFirstSend) {
            ASSERT_TRUE(first.Kill());
        }
        // With the refresh the channel already knows that the server has gone when the second send
        // starts; without it that send first has to await the old answer.
        if (c.refreshedBeforeTheSecondSend)
            channel.RefreshState();
        EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(3, 100.0)));
        // The ready event is what would make the next server read the body, so it must be reset
        // even though the old bytes may stay where they are.
        EXPECT_FALSE(IsSignalled(channel.m_readyEvent)) << "the message was not taken back";
        EXPECT_EQ(0, std::memcmp(old.data(), channel.GetMessageBody(), old.size()))
            << "a send without a server wrote the body";

        // Starts while the body still holds the message with id 3. The new message has id 4, so a
        // leftover one would show up as an extra line in this peer's log.
        CPeerProcess next;
        ASSERT_TRUE(next.Start("ChannelRestart"));
        EXPECT_TRUE(SendBytes(channel, EncodeParameterMessage(4, 1.0)));
        EXPECT_EQ(0, next.Stop());
        EXPECT_EQ(std::vector<std::string>{"type=1 id=4 value=1"}, next.LogLines());
    }
}

// Another sender holds "_Sync" for longer than a sender waits: it gives up without writing.
TEST(InterProcessComm, ASenderThatCannotTakeTheSyncMutexGivesUpWithoutWriting)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("ChannelBusy"));
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelBusy", false));
    ASSERT_TRUE(channel.IsConnected());
    std::memset(channel.GetMessageBody(), 0xA5, kBody);

    // The two events order the threads: the send starts after the mutex has been taken, and the
    // mutex is given back after the send has returned.
    UniqueHandle taken(CreateEventA(nullptr, TRUE, FALSE, nullptr)), release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    // It has to be another thread. A mutex belongs to the thread that took it, so a wait on the
    // test thread would succeed at once if that thread were the holder. For the same reason the
    // release happens in here.
    std::thread holder([&] {
        UniqueHandle sync(OpenMutexA(SYNCHRONIZE, FALSE, "Global\\ChannelBusy_Sync"));
        if (sync && WaitForSingleObject(sync.get(), 1000) == WAIT_OBJECT_0) {
            SetEvent(taken.get());
            WaitForSingleObject(release.get(), 10000);
            ReleaseMutex(sync.get());
        }
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(taken.get(), 5000));
    Stopwatch watch;
    EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(20, 0.5)));
    const long long elapsed = watch.Milliseconds();
    // Measured first, released second, and joined before the checks, so the peer is stopped with
    // the mutex free again.
    SetEvent(release.get());
    holder.join();
    // The sender waits for the mutex for about two seconds, much longer than it waits for an
    // answer; the lower bound leaves a little room for timer inaccuracy.
    EXPECT_GE(elapsed, 1900);
    EXPECT_LT(elapsed, 5000);
    const BYTE* body = channel.GetMessageBody();
    EXPECT_EQ(kBody, std::count(body, body + kBody, 0xA5)) << "the body was written";
    EXPECT_FALSE(IsSignalled(channel.m_readyEvent));
    EXPECT_EQ(0, peer.Stop());
    EXPECT_TRUE(peer.LogLines().empty());
}

TEST(InterProcessComm, UnansweredSendNoticesThatTheServerHasGone)
{
    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelStale", false));
    // The stale state lets Send pass its first check, write the message and wait. After the time
    // limit it finds no server and must correct the state to the client alone.
    channel.SetState(CInterProcessComm::kConnected);  // left over from a server that has gone
    Stopwatch watch;
    EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(7, 2.0)));
    EXPECT_GE(watch.Milliseconds(), 250);
    EXPECT_EQ(CInterProcessComm::kClientPresent, channel.GetState());
}

TEST(InterProcessComm, StateByteShowsWhoRemains)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("ChannelLeave"));
    // A mapping of the test's own, read-only and independent of the channel object, so the state
    // can still be read after the channel has closed.
    UniqueHandle memory(OpenFileMappingA(FILE_MAP_READ, FALSE, "Global\\ChannelLeave_Mem"));
    ASSERT_TRUE(memory);
    UniqueMapView view(MapViewOfFile(memory.get(), FILE_MAP_READ, 0, 0, 1));
    ASSERT_TRUE(view);
    // The state is the first byte of the shared memory. It changes from another process, and
    // volatile makes each comparison read it afresh.
    const volatile BYTE& state = *static_cast<const BYTE*>(view.get());
    EXPECT_EQ(CInterProcessComm::kServerPresent, state);

    CInterProcessComm channel;
    ASSERT_TRUE(channel.Open("ChannelLeave", false));
    EXPECT_EQ(CInterProcessComm::kConnected, state);
    // Close removes the client's presence and leaves the server's; the same object can be opened
    // again afterwards.
    channel.Close();
    EXPECT_EQ(CInterProcessComm::kServerPresent, state) << "the only client left";

    ASSERT_TRUE(channel.Open("ChannelLeave", false));
    EXPECT_EQ(CInterProcessComm::kConnected, state);
    // Unlike a killed server, one that stops in the regular way takes its presence out of the
    // state, so the send below fails without waiting.
    EXPECT_EQ(0, peer.Stop());
    EXPECT_EQ(CInterProcessComm::kClientPresent, channel.GetState()) << "the server left";
    EXPECT_FALSE(channel.IsPeerPresent(true));
    Stopwatch watch;
    EXPECT_FALSE(SendBytes(channel, EncodeParameterMessage(1, 0.0)));
    EXPECT_LT(watch.Milliseconds(), 250);
}

// Both channels live in one process but are separate clients. The one opened without exclusive use
// creates no exclusive event of its own, yet it must notice the holder's.
TEST(InterProcessComm, ExclusiveClientAloneMayWrite)
{
    CInterProcessComm holder, other;
    ASSERT_TRUE(holder.Open("ChannelExclusive", true));
    EXPECT_TRUE(IsSignalled(holder.m_exclusiveEvent));
    ASSERT_TRUE(other.Open("ChannelExclusive", false));
    EXPECT_FALSE(other.m_exclusiveEvent);

    EXPECT_TRUE(holder.CanWrite());
    EXPECT_TRUE(holder.IsExclusiveTaken());
    EXPECT_FALSE(other.CanWrite());
    EXPECT_TRUE(other.IsExclusiveTaken());

    // The right ends with the holder's Close, and the other channel sees that without being opened
    // again.
    holder.Close();
    EXPECT_TRUE(other.CanWrite());
    EXPECT_FALSE(other.IsExclusiveTaken());
}

TEST(InterProcessComm, SendersTakeTurns)
{
    // The peer answers a little late, so that an unserialised second sender would overwrite the
    // body or take the first one's answer.
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("ChannelTurns", "--delay 5"));
    constexpr int kMessagesPerSender = 10;
    // Enough entries that a body overwritten halfway would show as a line mixing the two senders'
    // values.
    constexpr uint32_t kEntries = 32;
    // Builds the log line expected for one message. Sender 2 with sequence 3 gives "type=3
    // count=32 2000=3 2001=3" and so on up to "2031=3", so no two messages share a line.
    auto messageLine = [](int sender, int sequence) {
        std::string line = "type=3 count=" + std::to_string(kEntries);
        for (uint32_t i = 0; i < kEntries; ++i)
            line += " " + std::to_string(sender * 1000 + i) + "=" + std::to_string(sequence);
        return line;
    };
    // Runs on its own thread with its own channel, as a separate client would. If the channel does
    // not open, all ten messages count as failed.
    auto sendAll = [&](int sender, int& failures) {
        CInterProcessComm channel;
        if (!channel.Open("ChannelTurns", false)) {
            failures = kMessagesPerSender;
            return;
        }
        for (int sequence = 0; sequence < kMessagesPerSender; ++sequence) {
            std::vector<ChannelParameter> entries;
            for (uint32_t i = 0; i < kEntries; ++i)
                entries.push_back({sender * 1000 + i, double(sequence)});
            if (!SendBytes(channel, EncodeParameterListMessage(entries.data(), entries.size())))
                ++failures;
        }
    };
    int failures[2] = {0, 0};
    // std::thread copies its arguments, so std::ref is needed to let each sender count in its own
    // element of the array.
    std::thread first(sendAll, 1, std::ref(failures[0]));
    std::thread second(sendAll, 2, std::ref(failures[1]));
    first.join();
    second.join();
    EXPECT_EQ(0, failures[0]);
    EXPECT_EQ(0, failures[1]);

    EXPECT_EQ(0, peer.Stop());
    const std::vector<std::string> lines = peer.LogLines();
    // Twenty lines in total, and below each of the twenty different messages exactly once:
    // together this rules out lost, repeated and mixed messages. The order in which the two
    // senders alternate is left open.
    EXPECT_EQ(size_t(2 * kMessagesPerSender), lines.size());
    for (int sender = 1; sender <= 2; ++sender)
        for (int sequence = 0; sequence < kMessagesPerSender; ++sequence)
            EXPECT_EQ(1, std::count(lines.begin(), lines.end(), messageLine(sender, sequence)))
                << "sender " << sender << " message " << sequence;
}

}  // namespace
