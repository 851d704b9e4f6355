// Live writes of the client with the system effect's stand-in as a real second process: what goes
// into the endpoint key, what goes over the channel, and which change event is set.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectKeysSupport.h"
#include "KeySecuritySupport.h"
#include "ClientTestSupport.h"
#include "MyAPO.h"
#include "PeerLauncher.h"
#include "SharedDescriptorCheck.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

using Lines = std::vector<std::string>;

// "type=3 count=2 20=0.5 21=0.25" and the registry line that follows it.
Lines ListMessageLines(const std::vector<uint32_t>& ids, const std::vector<double>& values, size_t first,
                       size_t count)
{
    // Builds the two log lines the peer is expected to write for one part of a list. With the
    // descending list of 600 entries below, first 510 and count 90 start the message "type=3
    // count=90 89=255", since entry 510 has id 599 - 510 and value 510 * 0.5. A count of 0 reads
    // neither vector and gives "type=3 count=0" and a bare "registry:".
    std::string message = "type=3 count=" + std::to_string(count);
    std::string registry = "registry:";
    for (size_t i = first; i < first + count; ++i) {
        char entry[64];
        // 17 significant digits are enough to tell any two doubles apart, while 0.5 still prints
        // as "0.5". The longest entry, a ten-digit id with a signed value and exponent, stays
        // below 40 characters.
        std::snprintf(entry, sizeof(entry), " %u=%.17g", ids[i], values[i]);
        message += entry;
        registry += entry;
    }
    // The message line comes first, so a test whose peer logs no registry lines can take element 0
    // alone.
    return {message, registry};
}

TEST_F(ClientTest, WriteReachesTheKeyThenThePeerThenTheOtherClients)
{
    // The second endpoint: number 1, its own key and channel.
    const auto first = Client(m_device);
    const auto client = Client(kOtherEndpoint);
    // Stored before the peer starts, so that the log's start line has a value to show. It proves
    // that the peer looks at the key of endpoint 1.
    ASSERT_TRUE(WriteParamValue(kEndpoint1Key, 7, 0.25));
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO;1", kEndpoint1Key));
    // The names end in 0 although the endpoint is number 1: the digit follows the kind of client,
    // not the endpoint.
    EventProbe parameterEvent("ParameterChangeNotification0"), presetEvent("PresetChangeNotification0");

    EXPECT_EQ(1, VorlaFX_SetParameter(client.get(), 20, 0.5));
    double stored = 0;
    ASSERT_TRUE(ReadParamValue(kEndpoint1Key, 20, stored));
    EXPECT_EQ(0.5, stored);
    EXPECT_FALSE(ValueExists(kGeneralKey, "Param20")) << "the other endpoint's key";
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_FALSE(presetEvent.IsSet());
    EXPECT_EQ(1, VorlaFX_IsConnectionActive(client.get()));
    EXPECT_EQ(0, VorlaFX_IsConnectionActive(first.get())) << "no effect on the first endpoint";
    // Comparing the whole log also proves that nothing else was sent; one message went out for the
    // one write.
    EXPECT_EQ((Lines{"registry start: 7=0.25", "type=1 id=20 value=0.5", "registry: 20=0.5"}), peer.LogLines());
}

// The result tells whether the effect took the value, not whether it was stored. Here the call
// answers false, yet the key holds 0.5 and the event is set, so a caller must not read false as
// "nothing changed".
TEST_F(ClientTest, WithoutTheEffectTheWriteStaysInTheKeyAndIsAnnounced)
{
    const auto client = Client(m_device);
    EventProbe parameterEvent("ParameterChangeNotification0");
    // The clock is read right before the write, so the limit below covers the write and not the
    // making of the client.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->SetParameter(20, 0.5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250)) << "no wait without a server";
    double stored = 0;
    ASSERT_TRUE(ReadParamValue(kGeneralKey, 20, stored));
    EXPECT_EQ(0.5, stored);
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_FALSE(client->IsConnectionActive());
}

// While bypass is on, the key and the effect see 1 for identifier 1, and the client keeps the
// caller's own value beside it. Traced: 0 is written, bypass stores 1, then 0.25 and 0.5 only
// replace the kept value, and switching bypass off writes 0.5 back.
TEST_F(ClientTest, BypassModeHoldsIdentifierOneAndKeepsTheCallersValue)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    EventProbe parameterEvent("ParameterChangeNotification0");
    double value = -1;
    // Reads the key directly, because GetParameter answers with the kept value during bypass and
    // would hide what is stored. The result is -1 when there is no value.
    auto stored = [&] {
        double param = -1;
        ReadParamValue(kGeneralKey, 1, param);
        return param;
    };

    EXPECT_TRUE(client->SetParameter(1, 0.0));
    EXPECT_TRUE(client->SetBypassMode(true));
    EXPECT_EQ(1.0, stored());
    EXPECT_TRUE(client->GetParameter(1, &value));
    EXPECT_EQ(0.0, value) << "the value saved before bypass";
    // If the second request saved the value again, it would take the 1 of the bypass itself for
    // the caller's value, and the original would be lost.
    EXPECT_TRUE(client->SetBypassMode(true)) << "a second request changes nothing";

    // The earlier writes have set the event and it stays set, so without this reset the check
    // below would say nothing about the next write.
    parameterEvent.Reset();
    // Succeeds without any message: the value is only kept, and 0.25 does not appear in the log at
    // the end.
    EXPECT_TRUE(client->SetParameter(1, 0.25));
    EXPECT_EQ(1.0, stored());
    EXPECT_FALSE(parameterEvent.IsSet());
    EXPECT_TRUE(client->GetParameter(1, &value));
    EXPECT_EQ(0.25, value);

    // A list that mixes the held identifier with an ordinary one. It goes out as "1=1 20=0.75":
    // the entry for 1 keeps its place but carries the bypass value, and 20 passes unchanged.
    const uint32_t ids[] = {1, 20};
    const double values[] = {0.5, 0.75};
    EXPECT_TRUE(client->SetParametersArray(ids, values, 2));
    EXPECT_EQ(1.0, stored()) << "a list does not end bypass either";
    EXPECT_TRUE(client->GetParameter(1, &value));
    EXPECT_EQ(0.5, value);

    parameterEvent.Reset();
    EXPECT_TRUE(client->SetBypassMode(false));
    EXPECT_EQ(0.5, stored());
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_TRUE(client->SetBypassMode(false));

    // Seven successful calls lead to only four messages. The repeated requests for bypass on and
    // off and the write of 0.25 leave no line.
    EXPECT_EQ((Lines{"registry start:", "type=1 id=1 value=0", "registry: 1=0", "type=1 id=1 value=1",
                     "registry: 1=1", "type=3 count=2 1=1 20=0.75", "registry: 1=1 20=0.75", "type=1 id=1 value=0.5",
                     "registry: 1=0.5"}),
              peer.LogLines());
}

// The 600 entries need three messages, 255 + 255 + 90. A list sets both change events, where a
// single value sets only the parameter event.
TEST_F(ClientTest, LongListGoesOutInMessagesOf255InOrder)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    EventProbe parameterEvent("ParameterChangeNotification0"), presetEvent("PresetChangeNotification0");
    std::vector<uint32_t> ids;
    std::vector<double> values;
    for (uint32_t i = 0; i < 600; ++i) {
        // Descending ids, from 599 with value 0 down to 0 with value 299.5, so that a client that
        // sorted the list by id would fail the comparison of the log.
        ids.push_back(599 - i);
        values.push_back(i * 0.5);
    }
    EXPECT_EQ(1, VorlaFX_SetParametersArray(client.get(), ids.data(), values.data(), 600));
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_TRUE(presetEvent.IsSet());
    EXPECT_EQ(1, VorlaFX_SetParametersArray(client.get(), nullptr, nullptr, 0)) << "an empty list is one message";

    // Each message is followed by a registry line that names the same entries. The last pair
    // belongs to the empty list: a count of 0 and no entries.
    Lines expected = {"registry start:"};
    for (const auto& part : {ListMessageLines(ids, values, 0, 255), ListMessageLines(ids, values, 255, 255),
                             ListMessageLines(ids, values, 510, 90), ListMessageLines(ids, values, 0, 0)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(expected, peer.LogLines());
}

// The effect answers too late for the first message: the rest of the list is not sent, though
// the key holds every value and the other clients are told.
TEST_F(ClientTest, ListStopsAtTheFirstMessageTheEffectDoesNotTake)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    // The peer is started directly and not through StartPeer, so its log holds messages but no
    // registry lines. The delay is longer than the client waits for an answer.
    ASSERT_TRUE(peer.Start("VAOXAPO", "--delay 400"));
    EventProbe parameterEvent("ParameterChangeNotification0"), presetEvent("PresetChangeNotification0");
    std::vector<uint32_t> ids;
    std::vector<double> values;
    for (uint32_t i = 0; i < 600; ++i) {
        ids.push_back(i);
        values.push_back(i * 0.25);
    }
    EXPECT_EQ(0, VorlaFX_SetParametersArray(client.get(), ids.data(), values.data(), 600));
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_TRUE(presetEvent.IsSet());
    double stored = 0;
    // Entry 599 belongs to the third part, 510 to 599, which was never sent. Finding 149.75 there
    // shows that the key is written to the end even after a message has failed.
    ASSERT_TRUE(ReadParamValue(kGeneralKey, 599, stored));
    EXPECT_EQ(599 * 0.25, stored);
    // The client gives up while the peer may still be busy with the delayed message, so the peer
    // is stopped before its log is read.
    EXPECT_EQ(0, peer.Stop());
    EXPECT_EQ(Lines{ListMessageLines(ids, values, 0, 255)[0]}, peer.LogLines());
}

// The limit of the message does not limit the key: 5000 bytes are stored in full and the call
// still answers false, because the effect did not get them. A chunk of 4080 bytes fits and goes
// both ways.
TEST_F(ClientTest, ChunkTooLargeForAMessageIsStoredButNotSent)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    EventProbe parameterEvent("ParameterChangeNotification0");

    const std::vector<uint8_t> large(5000, 0x5A), largest(4080, 0x3C);
    EXPECT_EQ(0, VorlaFX_SetChunk(client.get(), 7, large.data(), 5000));
    DWORD type = 0;
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadRawValue(kGeneralKey, "Chunk7", type, stored));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ(large, stored);

    EXPECT_EQ(1, VorlaFX_SetChunk(client.get(), 7, largest.data(), 4080));
    // The size is passed in as the room in the buffer, 4096, and comes back as the length of the
    // chunk. Getting 4080 also shows that the second write replaced the 5000 bytes stored under
    // the same number.
    std::vector<uint8_t> read(4096);
    uint32_t size = 4096;
    EXPECT_TRUE(client->GetChunk(7, read.data(), &size));
    EXPECT_EQ(4080u, size);
    // A null buffer is refused here, unlike in GetProperty, where it asks for the size.
    EXPECT_FALSE(client->GetChunk(7, nullptr, &size));
    EXPECT_FALSE(parameterEvent.IsSet()) << "a chunk sets no change event";
    EXPECT_EQ((Lines{"registry start:", "type=5 id=7 size=4080", "registry: chunk7 size=4080"}), peer.LogLines());
}

// A write blocked by an exclusive holder differs from one that finds no effect: it reaches neither
// the key nor the events, so nothing has changed when it answers false.
TEST_F(ClientTest, AnotherClientsExclusiveChannelBlocksEveryLiveWrite)
{
    // Held by pointer so that the test can destroy it halfway, which is what frees the channel for
    // the other client.
    auto holder = std::make_unique<CMyAPO>(kKindRender);
    ASSERT_TRUE(holder->Initialize(("APORenderGFX;" + m_device).c_str(), CMyAPO::kExclusiveFlag, nullptr));
    auto other = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    EventProbe parameterEvent("ParameterChangeNotification0"), presetEvent("PresetChangeNotification0");

    const uint32_t ids[] = {21};
    const double values[] = {0.25};
    EXPECT_FALSE(other->SetParameter(20, 0.5));
    EXPECT_FALSE(other->SetParametersArray(ids, values, 1));
    EXPECT_FALSE(other->SetChunk(3, "abc", 3));
    for (const char* name : {"Param20", "Param21", "Chunk3"})
        EXPECT_FALSE(ValueExists(kGeneralKey, name)) << name;
    EXPECT_FALSE(parameterEvent.IsSet());
    EXPECT_FALSE(presetEvent.IsSet());

    EXPECT_TRUE(holder->SetParameter(20, 0.5)) << "the holder itself is not blocked";
    holder.reset();
    EXPECT_TRUE(other->SetParameter(21, 0.25)) << "free again once the holder has gone";
    // Only the holder's write and the one made after its end are logged. The three blocked writes
    // are not sent later.
    EXPECT_EQ((Lines{"registry start:", "type=1 id=20 value=0.5", "registry: 20=0.5", "type=1 id=21 value=0.25",
                     "registry: 21=0.25"}),
              peer.LogLines());
}

// The peer runs only to show that it hears nothing: its log ends with the start line, although the
// property was written with success.
TEST_F(ClientTest, PropertiesAreStoredOnlyAndReadBackWithinTheirCapacity)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    EventProbe parameterEvent("ParameterChangeNotification0");

    EXPECT_EQ(1, VorlaFX_SetProperty(client.get(), 4, "xyz", 3));
    DWORD type = 0;
    std::vector<uint8_t> stored;
    ASSERT_TRUE(ReadRawValue(kGeneralKey, "Property4", type, stored));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    EXPECT_EQ((std::vector<uint8_t>{'x', 'y', 'z'}), stored);

    // The dashes make each written byte visible. A refused read must leave all seven, and a read
    // of three bytes must leave the four behind them, as no terminator is added.
    char buffer[8] = "-------";
    uint32_t size = 0;
    // With no buffer and a capacity of 0 the call only reports the size, so a caller can ask first
    // and then allocate.
    EXPECT_TRUE(client->GetProperty(4, nullptr, 0, &size));
    EXPECT_EQ(3u, size);
    EXPECT_FALSE(client->GetProperty(4, buffer, 2, &size)) << "larger than the capacity";
    EXPECT_STREQ("-------", buffer);
    EXPECT_TRUE(client->GetProperty(4, buffer, sizeof(buffer), nullptr));
    EXPECT_STREQ("xyz----", buffer);
    EXPECT_FALSE(client->GetProperty(5, buffer, sizeof(buffer), &size));
    // Written past the client, straight into the key. A value of zero bytes is answered like a
    // missing one, even when only its size is asked for.
    ASSERT_TRUE(WriteValue(kGeneralKey, "Property6", REG_BINARY, nullptr, 0));
    EXPECT_FALSE(client->GetProperty(6, nullptr, 0, &size)) << "an empty property";
    EXPECT_FALSE(parameterEvent.IsSet());
    EXPECT_EQ(Lines{"registry start:"}, peer.LogLines());
}

TEST_F(ClientTest, ListReadTriesEveryEntry)
{
    const auto client = Client(m_device);
    // No effect runs here, so the results of the two writes are not checked; the values are in the
    // key all the same, and the reads come from there.
    client->SetParameter(20, 0.5);
    client->SetParameter(21, 0.25);
    const uint32_t ids[] = {20, 99, 21};
    double values[] = {-1, -1, -1};
    EXPECT_TRUE(client->GetParametersArray(ids, values, 0));
    // One missing entry makes the whole call answer false, but 21, which stands behind the missing
    // 99, is still read. The caller can tell the entries apart only by what it put into the buffer
    // beforehand.
    EXPECT_FALSE(client->GetParametersArray(ids, values, 3));
    EXPECT_EQ(0.5, values[0]);
    EXPECT_EQ(-1, values[1]) << "a missing value leaves the buffer";
    EXPECT_EQ(0.25, values[2]);
    EXPECT_FALSE(client->GetParameter(20, nullptr));
}

TEST_F(ClientTest, ConnectionIsActiveOnlyWhileTheEffectServesAnOpenChannel)
{
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    // The effect is already running here, so the false answer comes from this object, which was
    // never initialized.
    CMyAPO unopened(kKindRender);
    EXPECT_FALSE(unopened.IsConnectionActive()) << "it does not open the channel";
    const auto client = Client(m_device);
    EXPECT_TRUE(client->IsConnectionActive());
    EXPECT_EQ(0, peer.Stop());
    EXPECT_FALSE(client->IsConnectionActive());
}

// A write goes unanswered while no effect runs. The first call that finds an effect on the
// channel (its wait since the last failure over) sends it the chunk it missed and every live value,
// the bypass switch last.
TEST_F(ClientTest, WritesTheEffectMissedReachItOnceItsChannelAnswersTheBypassLast)
{
    // The switch needs a stored value to be part of the catch-up list. Though 1 is the lowest
    // identifier, it is expected at the end, after 20.
    ASSERT_TRUE(WriteParamValue(kGeneralKey, 1, 0.0));
    const uint32_t ids[] = {20};
    const double values[] = {0.5};
    struct Case
    {
        const char* what;
        std::function<bool(CMyAPO&)> write;
        Lines sent;
    };
    const Case cases[] = {
        {"a value", [](CMyAPO& c) { return c.SetParameter(20, 0.5); }, {"type=3 count=2 20=0.5 1=0"}},
        {"a list", [&](CMyAPO& c) { return c.SetParametersArray(ids, values, 1); }, {"type=3 count=2 20=0.5 1=0"}},
        {"a chunk", [](CMyAPO& c) { return c.SetChunk(2, "abc", 3); },
         {"type=5 id=2 size=3", "type=3 count=2 20=0.5 1=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto client = Client(m_device);
        EXPECT_TRUE(client->ResyncLiveSettings()) << "nothing missed yet";
        EXPECT_FALSE(c.write(*client));
        EXPECT_FALSE(client->ResyncLiveSettings()) << "no effect to send to";
        // The chunk case writes no value for 20 itself. Storing it here, past the client, lets
        // every case expect the same list.
        ASSERT_TRUE(WriteParamValue(kGeneralKey, 20, values[0]));

        CPeerProcess peer;
        ASSERT_TRUE(peer.Start("VAOXAPO"));
        bool inStep = false;
        // The client may hold back for a while after a failure, so the call is repeated for up to
        // 20 seconds. The unsigned difference stays right when the tick count wraps: from
        // 0xFFFFFFF0 to 0x10 it gives 32.
        for (const DWORD start = GetTickCount(); !inStep && GetTickCount() - start < 20000; Sleep(20))
            inStep = VorlaFX_ResyncLiveSettings(client.get()) != 0;
        EXPECT_TRUE(inStep);
        EXPECT_TRUE(client->ResyncLiveSettings()) << "nothing more to send";
        EXPECT_EQ(0, peer.Stop());
        // The chunk is sent only in the case that missed it, ahead of the values. The single list
        // proves that the second successful call sent nothing.
        EXPECT_EQ(c.sent, peer.LogLines());
    }
}

// A write that the key refuses is reported, though the effect took the value. A key that was
// deleted is made again first.
TEST_F(ClientTest, AValueTheEndpointKeyDoesNotStoreIsReported)
{
    const auto client = Client(m_device);
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO"));
    // Removes the key while the client and the peer are running, so the next write cannot rely on
    // a key opened or made earlier.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
    EXPECT_TRUE(client->SetParameter(20, 0.5)) << "stored in the key made again";
    double stored = 0;
    ASSERT_TRUE(ReadParamValue(kGeneralKey, 20, stored));
    EXPECT_EQ(0.5, stored);

    // Deleted again and made anew by someone who lets nobody set its values.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
    ResetEffectKeys();
    // The entry that denies setting values must stand before the one that grants full access,
    // because access entries are checked in order. Changing the access list is not denied, which
    // is what lets the test lift the ban afterwards.
    SetKeySecurity(kGeneralKey, DACL_SECURITY_INFORMATION, "D:(D;;0x2;;;WD)(A;;KA;;;WD)");
    const uint32_t ids[] = {21};
    const double values[] = {0.25};
    EXPECT_FALSE(client->SetParameter(20, 0.75));
    EXPECT_FALSE(client->SetParametersArray(ids, values, 1));
    EXPECT_FALSE(client->SetChunk(3, "abc", 3));
    SetKeySecurity(kGeneralKey, DACL_SECURITY_INFORMATION, "D:(A;;KA;;;WD)");  // for the clean-up
    // The 0.5 stored earlier went with the deleted key, so a Param20 found here could only come
    // from a refused write.
    for (const char* name : {"Param20", "Param21", "Chunk3"})
        EXPECT_FALSE(ValueExists(kGeneralKey, name)) << name;
    EXPECT_EQ(0, peer.Stop());
    EXPECT_EQ((Lines{"type=1 id=20 value=0.5", "type=1 id=20 value=0.75", "type=3 count=1 21=0.25",
                     "type=5 id=3 size=3"}),
              peer.LogLines());
}

// The client has to stay alive during the loop, since a named event disappears with its last
// handle. Opening it for READ_CONTROL alone is enough to read the descriptor.
TEST_F(ClientTest, ChangeEventsAreNamedByKindAndCarryTheSharedDescriptor)
{
    const auto client = Client("", kKindVolumeRender);
    for (const char* name : {"Global\\PresetChangeNotification2", "Global\\ParameterChangeNotification2"}) {
        UniqueHandle event(OpenEventA(READ_CONTROL, FALSE, name));
        EXPECT_TRUE(HasSharedDescriptor(event.get(), kEventMapping, kChannelObjectUse)) << name;
    }
}

}  // namespace
