// The Windows endpoint volume of the plug-in's endpoint: sets and reads its master volume, and
// passes the volume changes other programs make to a listener. Every change this object makes
// carries an event context of its own, by which the callback recognises it and drops it.
#pragma once

#include <windows.h>

#include <endpointvolume.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>

#include "VolumeComNotification.h"
#include "VolumeNotification.h"

class CSystemVolumeControl
{
public:
    // In decibels, as the endpoint reported them when bound; zero before.
    struct VolumeRange
    {
        float minimumDb;
        float maximumDb;
        float stepDb;
    };

    CSystemVolumeControl();
    // Unregisters the callback before it lets the endpoint volume go.
    virtual ~CSystemVolumeControl();
    CSystemVolumeControl(const CSystemVolumeControl&) = delete;
    CSystemVolumeControl& operator=(const CSystemVolumeControl&) = delete;

    // Binds the endpoint volume of the endpoint with that identifier (narrow text), or of the
    // default render endpoint for multimedia when it is null or empty; true when bound. A
    // binding held from before is let go first.
    bool Init(const char* endpointId);
    // Not owned; it must outlive the binding. Null forwards nothing.
    void SetListener(CVolumeNotification* listener) { m_listener.store(listener); }

    // Each answers false, 0 or 0.0 while unbound, without calling Windows.
    bool SetVolumePercent(uint32_t percent);
    int32_t GetVolumePercent();
    bool SetVolumeDb(float decibels);
    float GetVolumeDb();
    int GetMute();

    // The callback's half that decides: drops this object's own changes and hands the others to
    // the listener. Runs on a thread of the system's. Answers S_OK.
    HRESULT OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data);

    // The bound endpoint volume (null while unbound), for callers that read it themselves.
    IAudioEndpointVolume* GetEndpointVolume() const { return m_endpointVolume.Get(); }
    const VolumeRange& GetVolumeRange() const { return m_range; }
    DWORD GetHardwareSupport() const { return m_hardwareSupport; }
    const GUID& GetEventContext() const { return m_eventContext; }

    // Unregisters the callback and lets the endpoint volume go; an owner calls it before its COM
    // apartment ends. Unbound afterwards.
    void Unbind();

private:

    Microsoft::WRL::ComPtr<IAudioEndpointVolume> m_endpointVolume;
    CVolumeComNotification m_notification;
    // Stored on the window's thread, read on the system's.
    std::atomic<CVolumeNotification*> m_listener;
    VolumeRange m_range;
    DWORD m_hardwareSupport;
    GUID m_eventContext;
};
