// A working endpoint volume for tests, in place of the one Wine leaves unimplemented (its scalar
// cannot be set, its mute is not kept and its callbacks are never called). One volume state per
// device identifier is shared by every endpoint-volume object of that device in the process, as
// the system shares it; every change goes to every registered callback on a notification thread
// of the stand-in's own, never on the caller's thread.
#pragma once

#include <windows.h>

// What the stand-in's endpoints report.
constexpr float kTestVolumeMinimumDb = -64.0f;
constexpr float kTestVolumeMaximumDb = 0.0f;
constexpr float kTestVolumeStepDb = 0.5f;
constexpr DWORD kTestVolumeHardwareSupport = 0x3;  // volume and mute
constexpr UINT kTestVolumeChannels = 2;

// A new endpoint volume of that device (its state made at the first request) into *object.
HRESULT CreateTestEndpointVolume(const wchar_t* deviceId, void** object);

// What a test can ask of the stand-in. liveObjects: endpoint-volume objects not yet released;
// registeredCallbacks: callbacks registered now; releasedWhileRegistered: objects whose last
// reference went while a callback registered through them was still registered (that
// registration is dropped without touching the callback); notifications: OnNotify calls made;
// callsOutsideApartment: unregistrations and last releases made on a thread that was in no COM
// apartment of its own, such as one whose apartment had ended already.
struct TestVolumeCounts
{
    LONG liveObjects;
    LONG registeredCallbacks;
    LONG releasedWhileRegistered;
    LONG notifications;
    LONG callsOutsideApartment;
};
void GetTestVolumeCounts(TestVolumeCounts* counts);
// Returns once every change made so far has reached every callback registered for it.
void WaitTestVolumeDelivered();
