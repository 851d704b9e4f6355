// The meter block as the plug-in sees it, with the system effect's stand-in publishing meters as
// a real second process.
#include <windows.h>
#include <sddl.h>

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MeterIPC.h"
#include "PeerLauncher.h"
#include "SharedDescriptorCheck.h"

namespace {

// The Global prefix puts the name into the namespace shared by all sessions, so processes in
// different sessions meet in one block.
const char kBlock[] = "Global\\Meter_OxilAudioGFX";

// The whole block as another process sees it, through a view of the test's own.
class BlockView
{
public:
    // Only opens and never creates, so looking at the block cannot bring it into being. If it is
    // missing, both members stay empty.
    BlockView()
        : m_mapping(OpenFileMappingA(FILE_MAP_READ, FALSE, kBlock)),
          m_view(m_mapping ? MapViewOfFile(m_mapping.get(), FILE_MAP_READ, 0, 0, CMeterIPC::kBlockSize) : nullptr)
    {
    }
    // A missing block answers false, so true means both that the block exists and that all its
    // bytes are 0.
    bool IsZero() const
    {
        if (!m_view)
            return false;
        BYTE zeros[CMeterIPC::kBlockSize] = {};
        return std::memcmp(m_view.get(), zeros, sizeof(zeros)) == 0;
    }

private:
    // Must be declared before the view: members are initialized in this order, and the view is
    // made from the mapping.
    UniqueHandle m_mapping;
    UniqueMapView m_view;
};

// The handle is closed on return, so the probe does not keep the block alive. It also answers
// false for a block that exists but refuses reading.
bool BlockExists()
{
    UniqueHandle mapping(OpenFileMappingA(FILE_MAP_READ, FALSE, kBlock));
    return mapping.valid();
}

// A refused read fails the running test without ending it and returns -1, which lies outside the
// levels that the peer publishes in these tests.
float Slot(const CMeterIPC& meters, uint32_t slot)
{
    float value = -1.0f;
    EXPECT_TRUE(meters.GetValue(slot, value)) << "slot " << slot;
    return value;
}

TEST(MeterIPC, OpenedBeforeThePeerCreatesTheBlockZeroedAndReadsThePeersValues)
{
    // A block left over from elsewhere would make the check for zeros meaningless, as the plug-in
    // would open it instead of creating it.
    ASSERT_FALSE(BlockExists());
    CMeterIPC meters;
    ASSERT_TRUE(meters.Open());
    EXPECT_EQ(CMeterIPC::kSlotCount, meters.GetCount());
    EXPECT_TRUE(BlockView().IsZero());

    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("MeterPeer", "--meters 0:0.5,0.25,0.75,0.125"));
    const float published[] = {0.5f, 0.25f, 0.75f, 0.125f};
    // The peer gives four values for 17 slots; the others must keep the zeros from the creation.
    for (uint32_t slot = 0; slot < CMeterIPC::kSlotCount; ++slot)
        EXPECT_EQ(slot < 4 ? published[slot] : 0.0f, Slot(meters, slot)) << "slot " << slot;
    EXPECT_EQ(0, peer.Stop());
}

// All 17 slots are filled, slot i with i + 1, so none is 0. An Open that cleared a block it did
// not create would show in every slot.
TEST(MeterIPC, OpenedAfterThePeerKeepsItsValues)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("MeterPeer", "--meters 0:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"));
    CMeterIPC meters;
    ASSERT_TRUE(meters.Open());
    for (uint32_t slot = 0; slot < CMeterIPC::kSlotCount; ++slot)
        EXPECT_EQ(static_cast<float>(slot + 1), Slot(meters, slot));
    EXPECT_EQ(0, peer.Stop());
    // The plug-in still holds the block: the effect's last values stay.
    EXPECT_EQ(17.0f, Slot(meters, 16));
}

// Whoever comes first, the plug-in or the effect, creates the block with the same descriptor.
TEST(MeterIPC, CreatedBlockCarriesTheSharedDescriptor)
{
    for (bool peerFirst : {false, true}) {
        SCOPED_TRACE(peerFirst ? "created by the peer" : "created by the plug-in");
        CPeerProcess peer;
        if (peerFirst) {
            ASSERT_TRUE(peer.Start("MeterPeer", "--meters 0:0.5"));
        }
        CMeterIPC meters;
        ASSERT_TRUE(meters.Open());
        // The block is checked through a handle of the test's own. In the second round no peer is
        // started, so the plug-in must have created it.
        UniqueHandle block(OpenFileMappingA(READ_CONTROL, FALSE, kBlock));
        EXPECT_TRUE(HasSharedDescriptor(block.get(), kSectionMapping, kMeterBlockUse));
        if (peerFirst) {
            EXPECT_EQ(0, peer.Stop());
        }
    }
}

// The layout as bytes, written and read through a view of the test's own: 4 bytes the plug-in
// leaves alone, then slot i at byte 4 + 4 i.
TEST(MeterIPC, SlotIsTheFloatAtFourPlusFourTimesItsNumber)
{
    // The size is written out, 4 + 17 * 4 = 72, and not taken from CMeterIPC, so that a change to
    // its constants cannot pass unnoticed.
    UniqueHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 72, kBlock));
    ASSERT_TRUE(mapping);
    UniqueMapView view(MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 72));
    ASSERT_TRUE(view);
    BYTE* bytes = static_cast<BYTE*>(view.get());
    const uint32_t header = 0xA5A5A5A5u;
    std::memcpy(bytes, &header, 4);
    for (uint32_t slot = 0; slot < 17; ++slot) {
        const float value = 0.5f + static_cast<float>(slot);
        std::memcpy(bytes + 4 + 4 * slot, &value, 4);
    }

    CMeterIPC meters;
    ASSERT_TRUE(meters.Open());
    for (uint32_t slot = 0; slot < 17; ++slot)
        EXPECT_EQ(0.5f + static_cast<float>(slot), Slot(meters, slot)) << "slot " << slot;
    // Slot 2 lies at byte 12 and slot 16 at byte 68, the last four bytes of the block. The values
    // differ from those stored before, so an ignored write would show.
    ASSERT_TRUE(meters.SetValue(2, -1.0f));
    ASSERT_TRUE(meters.SetValue(16, 0.25f));
    float written = 0.0f;
    std::memcpy(&written, bytes + 4 + 4 * 2, 4);
    EXPECT_EQ(-1.0f, written);
    std::memcpy(&written, bytes + 4 + 4 * 16, 4);
    EXPECT_EQ(0.25f, written);
    uint32_t headerAfter = 0;
    std::memcpy(&headerAfter, bytes, 4);
    EXPECT_EQ(header, headerAfter) << "the plug-in wrote the first 4 bytes";
}

TEST(MeterIPC, PeerRampMovesTheMeters)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("MeterPeer", "--meters 100:ramp"));
    CMeterIPC meters;
    ASSERT_TRUE(meters.Open());
    std::set<float> seen;
    // Ends as soon as three different levels were seen and gives up after 40 reads, about 600 ms
    // of sleep. The set counts a level once, however often it is read.
    for (int read = 0; read < 40 && seen.size() < 3; ++read) {
        const float level = Slot(meters, 2);
        EXPECT_GE(level, 0.0f);
        EXPECT_LE(level, 1.0f);
        EXPECT_EQ(level, Slot(meters, 3));
        seen.insert(level);
        Sleep(15);
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(0, peer.Stop());
}

TEST(MeterIPC, PeerRefusesPatternsItCannotWrite)
{
    // Covers a missing colon or value, a first number outside its range, text left over behind a
    // number, empty entries, "nan", 1e40, which is too large for a float, and 18 values for 17
    // slots.
    const char* const patterns[] = {
        "0",   "0:",      ":0.5",  "-1:0.5", "1001:0.5", "x:0.5", "0:0.5,", "0:,0.5", "0:0.5x", "0:nan",
        "0:1e40", "0:rampx", "0:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18",
    };
    for (const char* pattern : patterns) {
        CPeerProcess peer;
        EXPECT_FALSE(peer.Start("MeterPeer", std::string("--meters ") + pattern)) << pattern;
    }
    EXPECT_FALSE(BlockExists());
}

TEST(MeterIPC, SlotsBeyondTheCountOrOfAClosedBlockAnswerFalseAndTouchNothing)
{
    CMeterIPC meters;
    // This value must survive every refused read in the test; a read that failed but still wrote
    // to it would show at one of the two checks.
    float value = 42.0f;
    EXPECT_EQ(0u, meters.GetCount());
    EXPECT_EQ(nullptr, meters.GetSlots());
    EXPECT_FALSE(meters.GetValue(0, value));
    EXPECT_FALSE(meters.SetValue(0, 1.0f));
    EXPECT_EQ(42.0f, value);
    meters.Close();  // closing a closed block does nothing
    EXPECT_FALSE(BlockExists());

    ASSERT_TRUE(meters.Open());
    EXPECT_TRUE(meters.SetValue(16, 0.5f));
    EXPECT_EQ(0.5f, Slot(meters, 16));
    // 17 is the first number past the end. The largest one catches arithmetic that wraps: in 32
    // bits, 4 + 4 * 0xFFFFFFFF is 0, which would lead to the first bytes of the block.
    const uint32_t beyond[] = {17, 18, 0xFFFFFFFFu};
    for (uint32_t slot : beyond) {
        EXPECT_FALSE(meters.SetValue(slot, 1.0f)) << slot;
        EXPECT_FALSE(meters.GetValue(slot, value)) << slot;
    }
    EXPECT_EQ(42.0f, value);

    // A slot written is the block's: another object of the same block reads it.
    CMeterIPC second;
    ASSERT_TRUE(second.Open());
    EXPECT_EQ(0.5f, Slot(second, 16));

    // The second object still holds the block, so the refusals below come from the closed object
    // itself and not from a missing block.
    meters.Close();
    EXPECT_EQ(0u, meters.GetCount());
    EXPECT_FALSE(meters.GetValue(16, value));
    EXPECT_FALSE(meters.SetValue(16, 1.0f));
}

TEST(MeterIPC, SecondOpenMapsNothingNew)
{
    CMeterIPC meters;
    ASSERT_TRUE(meters.Open());
    // The same address after the second Open shows that the first view is still in use, and the
    // value written in between shows that the block was not cleared.
    volatile float* const slots = meters.GetSlots();
    ASSERT_TRUE(meters.SetValue(2, 0.75f));
    ASSERT_TRUE(meters.Open());
    EXPECT_EQ(slots, meters.GetSlots());
    EXPECT_EQ(CMeterIPC::kSlotCount, meters.GetCount());
    EXPECT_EQ(0.75f, Slot(meters, 2));
}

TEST(MeterIPC, BlockThatRefusesThisUserLeavesItClosedWithNothingHeldAndCanBeRetried)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Grants access to the system account alone, so the test needs to run as another user. The
    // handle from the creation still works, which lets the test hold a block that nobody else of
    // this user can open.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;GA;;;SY)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    UniqueLocalMem descriptorOwner(descriptor);
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    UniqueHandle refusing(
        CreateFileMappingA(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, CMeterIPC::kBlockSize, kBlock));
    ASSERT_TRUE(refusing);

    CMeterIPC meters;
    EXPECT_FALSE(meters.Open());
    // Tried twice, so that a first failure that left something behind would show in the second
    // answer.
    EXPECT_FALSE(meters.Open());
    EXPECT_EQ(0u, meters.GetCount());
    EXPECT_EQ(nullptr, meters.GetSlots());
    float value = 0.0f;
    EXPECT_FALSE(meters.GetValue(2, value));

    // Once the test lets its block go, nothing else holds it: the object kept no handle.
    refusing.reset();
    // Taken alone this would also hold for a refusing block that still exists. The successful Open
    // and the zeros that follow prove that the old one has gone and a new one was made.
    EXPECT_FALSE(BlockExists());
    ASSERT_TRUE(meters.Open());
    EXPECT_TRUE(BlockView().IsZero());
}

}  // namespace
