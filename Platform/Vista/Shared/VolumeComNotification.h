// The callback that the system calls on every change of the endpoint's master volume or mute. It
// lives inside its owner, the system volume, so it never deletes itself: its reference count only
// answers AddRef and Release.
#pragma once

#include <windows.h>

#include <endpointvolume.h>

class CSystemVolumeControl;

class CVolumeComNotification : public IAudioEndpointVolumeCallback
{
public:
    CVolumeComNotification();
    CVolumeComNotification(const CVolumeComNotification&) = delete;
    CVolumeComNotification& operator=(const CVolumeComNotification&) = delete;

    void SetOwner(CSystemVolumeControl* owner) { m_owner = owner; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // Runs on a thread of the system's, not on the plug-in window's: the owner decides.
    HRESULT STDMETHODCALLTYPE OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data) override;

private:
    // The system takes and drops references on its own threads.
    volatile LONG m_count;
    CSystemVolumeControl* m_owner;
};
