// What the system volume tells its listener: the endpoint's master volume or mute changed. The
// data is the system's notification, or null when the owner asks the listener to catch up by itself.
// A notification from the system arrives on one of the system's threads.
#pragma once

#include <windows.h>

#include <endpointvolume.h>

class CVolumeNotification
{
public:
    virtual void OnVolumeChanged(PAUDIO_VOLUME_NOTIFICATION_DATA /*data*/) {}  // 0

protected:
    // Listeners are never deleted through this interface.
    ~CVolumeNotification() = default;
};
