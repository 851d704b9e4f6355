// The system volume against an endpoint volume that changes and notifies: the stand-in's, served
// for Wine's real render endpoint by the stand-in enumerator registered in this test's prefix.
#include <windows.h>

#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SystemVolumeControl.h"
#include "TestVolumeStandIn.h"
#include "VolumeComNotification.h"

namespace {

using Microsoft::WRL::ComPtr;

// The event context that stands for another program's changes; it has to differ from the control's
// own, or the control would take these changes for its own and drop them.
const GUID kOtherProgram = {0x6d1c2e8a, 0x3b4f, 0x4c1e, {0x9a, 0x52, 0x11, 0x7e, 0x0b, 0x94, 0x3c, 0xd5}};

// One call to the listener, with the values copied out, since the notification's block belongs to
// the caller.
struct Heard
{
    DWORD thread;
    bool hadData;
    GUID context;
    float scalar;
    BOOL muted;
};

// Calls can come on a thread of the endpoint volume while the test reads on its own, so both sides
// take the lock.
class RecordingListener : public CVolumeNotification
{
public:
    void OnVolumeChanged(PAUDIO_VOLUME_NOTIFICATION_DATA data) override
    {
        std::lock_guard<std::mutex> held(m_lock);
        // A null notification is recorded with hadData false and neutral values, so a test can
        // tell it from a real one.
        m_heard.push_back(Heard{GetCurrentThreadId(), data != nullptr, data ? data->guidEventContext : GUID_NULL,
                                data ? data->fMasterVolume : 0.0f, data ? data->bMuted : FALSE});
    }
    std::vector<Heard> Heard_() const
    {
        // Returns a copy, so the caller may look at it while more calls come in.
        std::lock_guard<std::mutex> held(m_lock);
        return m_heard;
    }

private:
    mutable std::mutex m_lock;
    std::vector<Heard> m_heard;
};

// Each test starts from the same endpoint state: scalar 1.0, not muted, nothing left to deliver.
// m_other is a second way to the same volume, used to change it as another program and to read its
// level past the control under test.
class SystemVolume : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterVolumeStandIn()); }

    void SetUp() override
    {
        // SUCCEEDED also takes S_FALSE, which a thread already in COM gets and which TearDown's
        // CoUninitialize balances just the same.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_other = OpenRenderEndpointVolume();
        ASSERT_TRUE(m_other);
        ASSERT_TRUE(m_standIn.IsLoaded()) << "the stand-in enumerator did not serve the endpoint";
        ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(1.0f, &kOtherProgram));
        ASSERT_EQ(S_OK, m_other->SetMute(FALSE, &kOtherProgram));
        // The two changes above notify too; waiting here keeps them out of the counts and
        // listeners of the test.
        m_standIn.WaitDelivered();
    }
    void TearDown() override
    {
        // Members outlive TearDown, so the interface has to be let go by hand before COM is left.
        m_other.Reset();
        CoUninitialize();
    }

    float Scalar() const
    {
        // -1 lies outside the scalar's range of 0 to 1, so a failed read cannot pass for a level.
        float scalar = -1.0f;
        EXPECT_EQ(S_OK, m_other->GetMasterVolumeLevelScalar(&scalar));
        return scalar;
    }

    CVolumeStandIn m_standIn;
    ComPtr<IAudioEndpointVolume> m_other;
};

TEST_F(SystemVolume, BindsTheEndpointWithItsRangeAndHardwareMask)
{
    // The empty entry becomes a null identifier below, which asks for the default endpoint; both
    // ways must report the same range and mask.
    const std::string ids[] = {"", RenderEndpointId()};
    ASSERT_EQ('{', ids[1][0]);
    for (const std::string& id : ids) {
        CSystemVolumeControl volume;
        ASSERT_TRUE(volume.Init(id.empty() ? nullptr : id.c_str())) << id;
        EXPECT_NE(nullptr, volume.GetEndpointVolume());
        EXPECT_EQ(kTestVolumeMinimumDb, volume.GetVolumeRange().minimumDb);
        EXPECT_EQ(kTestVolumeMaximumDb, volume.GetVolumeRange().maximumDb);
        EXPECT_EQ(kTestVolumeStepDb, volume.GetVolumeRange().stepDb);
        EXPECT_EQ(kTestVolumeHardwareSupport, volume.GetHardwareSupport());
    }
    // The contexts exist before any Init and differ per object, so that two controls do not take
    // each other's changes for their own.
    CSystemVolumeControl first, second;
    EXPECT_FALSE(IsEqualGUID(GUID_NULL, first.GetEventContext()));
    EXPECT_FALSE(IsEqualGUID(first.GetEventContext(), second.GetEventContext()));
}

TEST_F(SystemVolume, PercentSetsTheScalarAndReadsBackRounded)
{
    CSystemVolumeControl volume;
    ASSERT_TRUE(volume.Init(nullptr));
    EXPECT_TRUE(volume.SetVolumePercent(50));
    EXPECT_EQ(0.5f, Scalar());
    EXPECT_EQ(50, volume.GetVolumePercent());

    // Zero percent is a level of 0.0, not mute.
    EXPECT_TRUE(volume.SetVolumePercent(0));
    EXPECT_EQ(0.0f, Scalar());
    EXPECT_EQ(0, volume.GetMute());

    // Half a percent goes up: 0.335 is 33.5 and gives 34, 0.125 is 12.5 and gives 13 (rounding to
    // even would give 12), and 0.995 reaches 100.
    const struct
    {
        float scalar;
        int32_t percent;
    } rounding[] = {{0.335f, 34}, {0.334f, 33}, {0.125f, 13}, {0.124f, 12}, {1.0f, 100}, {0.0f, 0}, {0.995f, 100}};
    for (const auto& row : rounding) {
        ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(row.scalar, &kOtherProgram));
        EXPECT_EQ(row.percent, volume.GetVolumePercent()) << row.scalar;
    }
}

TEST_F(SystemVolume, PercentAbove100ChangesNothing)
{
    CSystemVolumeControl volume;
    ASSERT_TRUE(volume.Init(nullptr));
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.4f, &kOtherProgram));
    m_standIn.WaitDelivered();
    // Counted once the change to 0.4 is delivered; the second wait gives a wrongly sent
    // notification time to arrive before the counts are compared.
    const LONG notifications = m_standIn.Counts().notifications;
    EXPECT_FALSE(volume.SetVolumePercent(101));
    EXPECT_FALSE(volume.SetVolumePercent(0xFFFFFFFFu));
    m_standIn.WaitDelivered();
    EXPECT_EQ(0.4f, Scalar());
    EXPECT_EQ(notifications, m_standIn.Counts().notifications);
}

TEST_F(SystemVolume, DecibelsAndMuteReachTheEndpoint)
{
    CSystemVolumeControl volume;
    ASSERT_TRUE(volume.Init(nullptr));
    EXPECT_TRUE(volume.SetVolumeDb(-6.0f));
    // Scalar and decibels are tied by 10^(dB / 20): -6 dB is about 0.501.
    EXPECT_NEAR(std::pow(10.0f, -6.0f / 20.0f), Scalar(), 1e-6);
    EXPECT_NEAR(-6.0f, volume.GetVolumeDb(), 1e-4);
    // Below the endpoint's range: refused, unchanged.
    EXPECT_FALSE(volume.SetVolumeDb(kTestVolumeMinimumDb - 1.0f));
    EXPECT_NEAR(-6.0f, volume.GetVolumeDb(), 1e-4);

    ASSERT_EQ(S_OK, m_other->SetMute(TRUE, &kOtherProgram));
    EXPECT_EQ(1, volume.GetMute());
}

TEST_F(SystemVolume, OwnChangesAreDroppedAndOthersReachTheListenerOnceOnTheSystemsThread)
{
    RecordingListener listener;
    CSystemVolumeControl volume;
    volume.SetListener(&listener);
    ASSERT_TRUE(volume.Init(nullptr));
    const LONG notifications = m_standIn.Counts().notifications;

    EXPECT_TRUE(volume.SetVolumePercent(30));
    // This change and the one before carry the control's own context, the next one kOtherProgram;
    // only the context tells them apart.
    EXPECT_TRUE(volume.SetVolumeDb(-12.0f));
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.7f, &kOtherProgram));
    m_standIn.WaitDelivered();

    // All three reached the callback; only the other program's went on.
    EXPECT_EQ(notifications + 3, m_standIn.Counts().notifications);
    const std::vector<Heard> heard = listener.Heard_();
    ASSERT_EQ(1u, heard.size());
    EXPECT_TRUE(heard[0].hadData);
    EXPECT_TRUE(IsEqualGUID(kOtherProgram, heard[0].context));
    EXPECT_EQ(0.7f, heard[0].scalar);
    EXPECT_NE(GetCurrentThreadId(), heard[0].thread);

    // Without a listener nothing is forwarded.
    volume.SetListener(nullptr);
    ASSERT_EQ(S_OK, m_other->SetMute(TRUE, &kOtherProgram));
    m_standIn.WaitDelivered();
    EXPECT_EQ(1u, listener.Heard_().size());
}

TEST_F(SystemVolume, DestructionUnregistersBeforeItReleases)
{
    RecordingListener listener;
    // Counts are compared with this snapshot and not with zero, since the fixture's m_other holds
    // an endpoint volume too.
    const TestVolumeCounts before = m_standIn.Counts();
    // On the heap, so that the destructor runs in the middle of the test and its effect can be
    // counted.
    auto* volume = new CSystemVolumeControl;
    volume->SetListener(&listener);
    ASSERT_TRUE(volume->Init(nullptr));
    EXPECT_EQ(before.registeredCallbacks + 1, m_standIn.Counts().registeredCallbacks);
    EXPECT_EQ(before.liveObjects + 1, m_standIn.Counts().liveObjects);
    delete volume;

    const TestVolumeCounts after = m_standIn.Counts();
    EXPECT_EQ(before.registeredCallbacks, after.registeredCallbacks);
    EXPECT_EQ(before.liveObjects, after.liveObjects);
    // Counts endpoint volumes released with a callback still registered; no growth shows that the
    // destructor unregistered first.
    EXPECT_EQ(before.releasedWhileRegistered, after.releasedWhileRegistered);
    // A callback left registered would now be called for a control that is gone.
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.2f, &kOtherProgram));
    m_standIn.WaitDelivered();
    EXPECT_TRUE(listener.Heard_().empty());
}

TEST_F(SystemVolume, SecondInitLetsTheFirstBindingGo)
{
    RecordingListener listener;
    const TestVolumeCounts before = m_standIn.Counts();
    {
        CSystemVolumeControl volume;
        volume.SetListener(&listener);
        ASSERT_TRUE(volume.Init(nullptr));
        ASSERT_TRUE(volume.Init(RenderEndpointId().c_str()));
        // One more than before and not two: the second Init gave up the first callback and
        // endpoint volume.
        EXPECT_EQ(before.registeredCallbacks + 1, m_standIn.Counts().registeredCallbacks);
        EXPECT_EQ(before.liveObjects + 1, m_standIn.Counts().liveObjects);
        ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.6f, &kOtherProgram));
        m_standIn.WaitDelivered();
        // With both bindings alive this change would be heard twice.
        EXPECT_EQ(1u, listener.Heard_().size());

        // A second Init that fails leaves the object unbound.
        EXPECT_FALSE(volume.Init("{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}"));
        EXPECT_EQ(nullptr, volume.GetEndpointVolume());
        EXPECT_EQ(before.registeredCallbacks, m_standIn.Counts().registeredCallbacks);
    }
    EXPECT_EQ(before.liveObjects, m_standIn.Counts().liveObjects);
    EXPECT_EQ(before.releasedWhileRegistered, m_standIn.Counts().releasedWhileRegistered);
}

// Init on a thread that has not entered COM: the enumerator cannot be made.
bool InitWithoutCom(CSystemVolumeControl& volume)
{
    // Starts as true so that only Init's own answer can make it false; join orders the thread's
    // write before the read.
    bool bound = true;
    std::thread([&] { bound = volume.Init(nullptr); }).join();
    return bound;
}

TEST_F(SystemVolume, UnboundObjectAnswersFalseOrZeroAndTouchesNothing)
{
    const struct
    {
        const char* name;
        // Null skips Init; a lambda without captures converts to this plain function pointer.
        bool (*init)(CSystemVolumeControl&);
    } cases[] = {
        {"never bound", nullptr},
        {"unknown endpoint",
         [](CSystemVolumeControl& v) { return v.Init("{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}"); }},
        {"no COM on the thread", &InitWithoutCom},
    };
    // Neither zero nor unmuted, so that the 0 answers below cannot have been read from the
    // endpoint.
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.8f, &kOtherProgram));
    ASSERT_EQ(S_OK, m_other->SetMute(TRUE, &kOtherProgram));
    m_standIn.WaitDelivered();
    for (const auto& row : cases) {
        const TestVolumeCounts before = m_standIn.Counts();
        CSystemVolumeControl volume;
        if (row.init != nullptr) {
            EXPECT_FALSE(row.init(volume)) << row.name;
        }
        EXPECT_EQ(nullptr, volume.GetEndpointVolume()) << row.name;
        EXPECT_FALSE(volume.SetVolumePercent(50)) << row.name;
        EXPECT_FALSE(volume.SetVolumeDb(-6.0f)) << row.name;
        EXPECT_EQ(0, volume.GetVolumePercent()) << row.name;
        EXPECT_EQ(0.0f, volume.GetVolumeDb()) << row.name;
        EXPECT_EQ(0, volume.GetMute()) << row.name;
        EXPECT_EQ(0.0f, volume.GetVolumeRange().minimumDb) << row.name;
        EXPECT_EQ(0u, volume.GetHardwareSupport()) << row.name;
        m_standIn.WaitDelivered();
        const TestVolumeCounts after = m_standIn.Counts();
        EXPECT_EQ(before.liveObjects, after.liveObjects) << row.name;
        EXPECT_EQ(before.registeredCallbacks, after.registeredCallbacks) << row.name;
        EXPECT_EQ(before.notifications, after.notifications) << row.name;
        EXPECT_EQ(0.8f, Scalar()) << row.name;
    }
}

TEST(VolumeComNotification, AnswersTheCallbackAndIUnknownAndNeverDeletes)
{
    CVolumeComNotification notification;
    const struct
    {
        IID iid;
        HRESULT answer;
    } interfaces[] = {
        {__uuidof(IUnknown), S_OK},
        {__uuidof(IAudioEndpointVolumeCallback), S_OK},
        {__uuidof(IAudioEndpointVolume), E_NOINTERFACE},
        {__uuidof(IMMDevice), E_NOINTERFACE},
    };
    // Each successful query must add a reference. The count starts at 0 and two of the four
    // succeed, so the next AddRef answers 3 and the loop then releases down to 2, 1 and 0.
    ULONG references = 0;
    for (const auto& row : interfaces) {
        // Not null beforehand, so that a refused query is seen to clear the pointer.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.answer, notification.QueryInterface(row.iid, &object));
        if (row.answer == S_OK) {
            EXPECT_EQ(static_cast<IAudioEndpointVolumeCallback*>(&notification), object);
            ++references;
        } else {
            EXPECT_EQ(nullptr, object);
        }
    }
    EXPECT_EQ(references + 1, notification.AddRef());
    for (ULONG count = references + 1; count > 0; --count)
        EXPECT_EQ(count - 1, notification.Release());
    // Embedded: a release to zero deletes nothing, the object answers on.
    EXPECT_EQ(1u, notification.AddRef());
    EXPECT_EQ(0u, notification.Release());
}

TEST(VolumeComNotification, WithoutOwnerFailsAndWithOneTheOwnerDecides)
{
    AUDIO_VOLUME_NOTIFICATION_DATA data = {};
    CVolumeComNotification orphan;
    EXPECT_EQ(E_FAIL, orphan.OnNotify(&data));

    RecordingListener listener;
    // Never bound by Init: the filter needs the object's event context and listener, not an
    // endpoint.
    CSystemVolumeControl owner;
    owner.SetListener(&listener);
    CVolumeComNotification notification;
    notification.SetOwner(&owner);
    // The owner's own context: answered with S_OK but not passed on, so the listener stays empty.
    data.guidEventContext = owner.GetEventContext();
    EXPECT_EQ(S_OK, notification.OnNotify(&data));
    EXPECT_TRUE(listener.Heard_().empty());
    data.guidEventContext = kOtherProgram;
    EXPECT_EQ(S_OK, notification.OnNotify(&data));
    EXPECT_EQ(1u, listener.Heard_().size());
    // A catch-up without data goes on as it is.
    EXPECT_EQ(S_OK, owner.OnNotify(nullptr));
    ASSERT_EQ(2u, listener.Heard_().size());
    EXPECT_FALSE(listener.Heard_()[1].hadData);
}

}  // namespace
