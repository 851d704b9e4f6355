// Change notifications between clients: a write of one client reaches the callbacks that another
// registered, on the registering thread, through the kind's machine-wide events.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "MyAPO.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

// Both callback kinds are flattened into this one record, so the tests can compare them alike. The
// sound mode is an int widened to double, which is exact, so comparing it with 2.0 by equality is
// sound.
struct Call
{
    int first;      // parameter identifier, or active output mode
    double second;  // value, or active sound mode
    DWORD thread;
};

// A test hands the address of its recorder to the registration as the context pointer. The vector
// has no lock: it relies on the callbacks running on the test's own thread, which the recorded
// thread id lets a test check.
struct Recorder
{
    std::vector<Call> calls;
};

void OnParameterChange(uint32_t id, double value, void* context)
{
    // The thread id is taken inside the callback, so it names the thread that delivers the call,
    // not the one that made the write.
    static_cast<Recorder*>(context)->calls.push_back({static_cast<int>(id), value, GetCurrentThreadId()});
}

void OnPresetChange(int outputMode, int soundMode, void* context)
{
    static_cast<Recorder*>(context)->calls.push_back({outputMode, static_cast<double>(soundMode), GetCurrentThreadId()});
}

// Dispatches this thread's messages until done answers true or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    // The 64-bit tick count does not wrap in practice, so a plain comparison with the deadline is
    // enough.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG message;
        // The null window filter takes messages for every window of this thread, the hidden one
        // included. The queue is emptied before the condition is asked, so one pass can deliver
        // several calls.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        if (done())
            return true;
        // The time is checked after the condition, so even a timeout of 0 dispatches what is
        // waiting and asks once.
        if (GetTickCount64() >= deadline)
            return false;
        // There are no handles to wait for: the wait ends on new input or after 10 ms. The short
        // limit keeps the deadline in view when no message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// The condition is never true, so this runs for the whole time. Tests use it to show that no
// further call comes; a plain sleep would not do, because it dispatches nothing and would hide a
// message still waiting in the queue.
void Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

class ChangeNotificationTest : public ClientTest
{
protected:
    void SetUp() override
    {
        // A fatal assertion in the base version leaves only that function, so the loop below runs
        // even then.
        ClientTest::SetUp();
        // A manual-reset event stays set until some watcher resets it: start from quiet events.
        for (const char* name : {"ParameterChangeNotification0", "PresetChangeNotification0",
                                 "ParameterChangeNotification2", "PresetChangeNotification2"})
            EventProbe{name};
    }

    // Answers true as soon as at least count calls are there. A test that needs an exact number
    // must pump on and compare the size afterwards.
    static bool CallsReach(const Recorder& recorder, size_t count, DWORD timeoutMs = 3000)
    {
        return PumpUntil([&] { return recorder.calls.size() >= count; }, timeoutMs);
    }
};

TEST_F(ChangeNotificationTest, WriteOfOneEndpointReachesAnotherEndpointsCallbackOnItsThread)
{
    const auto watching = Client(m_device);
    const auto writing = Client(kOtherEndpoint);
    Recorder recorder;
    // The value 5 given here does not come back: the callback is expected to get 0 and 0.0,
    // whatever was registered or written.
    EXPECT_EQ(1, VorlaFX_RegisterChangeNotification(watching.get(), 5, &OnParameterChange, &recorder));
    // The search covers the top-level windows of the whole desktop, which is why the owning thread
    // is compared next.
    const HWND window = FindWindowA("VorlaNotifications", "ChangeNotify");
    ASSERT_NE(nullptr, window) << "the hidden window";
    EXPECT_EQ(GetCurrentThreadId(), GetWindowThreadProcessId(window, nullptr));
    EXPECT_FALSE(IsWindowVisible(window));

    // The write answers false because no effect takes it, yet the other client must still be
    // notified.
    EXPECT_FALSE(writing->SetParameter(20, 0.5)) << "no effect runs";
    ASSERT_TRUE(CallsReach(recorder, 1));
    // Goes on dispatching after the first call, so that a duplicate would be counted by the check
    // for exactly one.
    Pump(200);
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ(0, recorder.calls[0].first);
    EXPECT_EQ(0.0, recorder.calls[0].second);
    EXPECT_EQ(GetCurrentThreadId(), recorder.calls[0].thread);
}

TEST_F(ChangeNotificationTest, OtherKindsEventsDoNotWakeTheWatcher)
{
    const auto watching = Client(m_device);
    const auto volume = Client("", kKindVolumeRender);
    Recorder recorder;
    ASSERT_TRUE(watching->RegisterChangeNotification(0, &OnParameterChange, &recorder));
    // The probe is there before the write, so the check below proves that the volume client did
    // signal its own kind's event. Without it, the silence of the recorder could simply mean that
    // nothing was sent.
    const EventProbe volumeEvent("ParameterChangeNotification2");
    volume->SetParameter(20, 0.5);
    EXPECT_TRUE(volumeEvent.IsSet());
    Pump(300);
    EXPECT_TRUE(recorder.calls.empty());

    // A write of the same kind must still get through; otherwise a dead watcher would pass the
    // silence check above as well.
    Client(kOtherEndpoint)->SetParameter(20, 0.5);
    EXPECT_TRUE(CallsReach(recorder, 1)) << "the watcher is alive";
}

TEST_F(ChangeNotificationTest, RegisteringAgainReplacesTheCallbackAndKeepsOneWatcher)
{
    const auto watching = Client(m_device);
    const auto writing = Client(kOtherEndpoint);
    Recorder first, second;
    ASSERT_TRUE(watching->RegisterChangeNotification(0, &OnParameterChange, &first));
    // Only the context differs between the two registrations, so the recorder that fills tells
    // which one is in force.
    ASSERT_TRUE(watching->RegisterChangeNotification(0, &OnParameterChange, &second));
    writing->SetParameter(20, 0.5);
    ASSERT_TRUE(CallsReach(second, 1));
    // A second watcher would have posted a second message for the same signal.
    Pump(300);
    EXPECT_EQ(1u, second.calls.size());
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(ChangeNotificationTest, RegisteringWithoutTheEventsAnswersFalse)
{
    // This client is never initialised, while the next one is initialised and then stopped. Both
    // lack the events, and both kinds of registration must answer false.
    CMyAPO uninitialised(kKindRender);
    const auto stopped = Client(m_device);
    stopped->Uninitialize();
    Recorder recorder;
    for (CMyAPO* client : {&uninitialised, stopped.get()}) {
        const char* what = client == &uninitialised ? "before Initialize" : "after Stop";
        EXPECT_FALSE(client->RegisterChangeNotification(0, &OnParameterChange, &recorder)) << what;
        EXPECT_FALSE(client->Preset_RegisterChangeNotification(&OnPresetChange, &recorder)) << what;
    }
}

// Whoever destroys the hidden window, its watchers stop posting to it; the next registration
// makes a new one.
TEST_F(ChangeNotificationTest, HiddenWindowDestroyedFromOutsideStopIsForgottenByTheWatchers)
{
    const auto watching = Client(m_device);
    const auto writing = Client(kOtherEndpoint);
    Recorder recorder;
    ASSERT_TRUE(watching->RegisterChangeNotification(0, &OnParameterChange, &recorder));
    // The client holds the window in two places: its own member and the one its watchers post to.
    // They must agree now, and both must be null once the window is gone.
    const HWND window = watching->m_window;
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, watching->WatchedWindow());

    // Windows lets only the thread that created a window destroy it. This works here because the
    // registration made the window on the test's thread.
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(nullptr, watching->m_window);
    EXPECT_EQ(nullptr, watching->WatchedWindow()) << "the watchers would post to a dead window";
    writing->SetParameter(20, 0.5);
    Pump(300);
    EXPECT_TRUE(recorder.calls.empty());

    // The registration is repeated with the same callback and context, so the new window is the
    // only thing that lets the next write arrive.
    ASSERT_TRUE(watching->RegisterChangeNotification(0, &OnParameterChange, &recorder));
    EXPECT_NE(nullptr, watching->WatchedWindow());
    writing->SetParameter(20, 0.25);
    EXPECT_TRUE(CallsReach(recorder, 1));
}

TEST_F(ChangeNotificationTest, PresetCallbackGetsTheActivePairReadWhenItIsCalled)
{
    const auto watching = Client(m_device);
    const auto writing = Client(kOtherEndpoint);
    Recorder recorder;
    ASSERT_EQ(1, VorlaFX_Preset_RegisterChangeNotification(watching.get(), &OnPresetChange, &recorder));
    // The modes are written straight to the registry after the client was initialised and
    // registered. The callback can report 1 and 2 only if they are read again afterwards.
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "ActiveOutputMode", 1));
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "ActiveSoundMode", 2));

    const uint32_t ids[] = {20};
    const double values[] = {0.5};
    // The preset callback is woken by a plain parameter write through the array function, here
    // with a single entry.
    writing->SetParametersArray(ids, values, 1);
    ASSERT_TRUE(CallsReach(recorder, 1));
    EXPECT_EQ(1, recorder.calls[0].first);
    EXPECT_EQ(2.0, recorder.calls[0].second);
    EXPECT_EQ(GetCurrentThreadId(), recorder.calls[0].thread);
    // Delivering the notification also brings the client's own active mode up to date.
    EXPECT_EQ(1, watching->ActiveOutputMode());
}

TEST_F(ChangeNotificationTest, UninitializeWithoutRegistrationSetsBothEvents)
{
    VORLAFX handle = VorlaFX_Initialize(("APORenderGFX;" + m_device).c_str());
    ASSERT_NE(nullptr, handle);
    EventProbe parameterEvent("ParameterChangeNotification0"), presetEvent("PresetChangeNotification0");
    // The event must be quiet at this point, so that finding it set afterwards can be put down to
    // the uninitialisation.
    EXPECT_FALSE(parameterEvent.IsSet());
    EXPECT_EQ(1, VorlaFX_Uninitialize(handle));
    EXPECT_TRUE(parameterEvent.IsSet());
    EXPECT_TRUE(presetEvent.IsSet());
}

TEST_F(ChangeNotificationTest, StopEndsTheWatchersAtOnceAndTellsTheOtherClients)
{
    auto stopping = Client(m_device);
    const auto other = Client(kOtherEndpoint);
    // One recorder serves both registrations of the stopping client, so a late call of either kind
    // would show up in it.
    Recorder own, otherParameters, otherPresets;
    ASSERT_TRUE(stopping->RegisterChangeNotification(0, &OnParameterChange, &own));
    ASSERT_TRUE(stopping->Preset_RegisterChangeNotification(&OnPresetChange, &own));
    ASSERT_TRUE(other->RegisterChangeNotification(0, &OnParameterChange, &otherParameters));
    ASSERT_TRUE(other->Preset_RegisterChangeNotification(&OnPresetChange, &otherPresets));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(stopping->Uninitialize());
    // The bound covers the whole stop with two registrations in force; a stop that waited out a
    // long timeout for its watchers would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "the watchers did not end at once";
    EXPECT_EQ(nullptr, stopping->m_window);
    // The answer of the second stop is left unchecked; what matters is that it may be called, and
    // that the destruction after it works too.
    stopping->Uninitialize();  // a second stop finds nothing left to do
    stopping.reset();

    EXPECT_TRUE(CallsReach(otherParameters, 1));
    EXPECT_TRUE(CallsReach(otherPresets, 1));
    // The stop signals the very events that this client was listening to, so its own recorder is
    // checked only after more dispatching.
    Pump(200);
    EXPECT_TRUE(own.calls.empty()) << "the stopped client's window is gone";
}

}  // namespace
