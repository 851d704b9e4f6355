/*
 * Binds to the volume interface of one audio endpoint and wraps its getters and setters, so that
 * an unbound object or a failed call gives a plain default. Init drops the old binding, finds the
 * device, activates the interface and registers the embedded callback; Unbind undoes this and also
 * serves the destructor. The setters tag their changes with the object's GUID, and OnNotify
 * compares that tag so that the listener hears only of changes made elsewhere.
 */
#include "SystemVolumeControl.h"

#include <mmdeviceapi.h>

#include <cmath>
#include <string>

#include "WideText.h"

CSystemVolumeControl::CSystemVolumeControl()
    : m_listener(nullptr), m_range{0.0f, 0.0f, 0.0f}, m_hardwareSupport(0), m_eventContext{}
{
    // The callback needs its owner before Init registers it; without one it answers E_FAIL.
    m_notification.SetOwner(this);
    CoCreateGuid(&m_eventContext);
}

CSystemVolumeControl::~CSystemVolumeControl()
{
    Unbind();
}

void CSystemVolumeControl::Unbind()
{
    // A second Unbind, or one before any successful Init, ends here.
    if (!m_endpointVolume)
        return;
    // Once unregistered the system calls the embedded callback no more; only then may it go.
    m_endpointVolume->UnregisterControlChangeNotify(&m_notification);
    m_endpointVolume.Reset();
}

bool CSystemVolumeControl::Init(const char* endpointId)
{
    // A callback left registered on a binding this object no longer holds would outlive it.
    Unbind();

    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))))
        return false;
    Microsoft::WRL::ComPtr<IMMDevice> device;
    if (endpointId != nullptr && endpointId[0] != '\0') {
        const std::wstring wide = ToWide(endpointId);
        // A named endpoint that cannot be converted or found is not replaced by the default one:
        // Init answers false.
        if (wide.empty() || FAILED(enumerator->GetDevice(wide.c_str(), &device)))
            device.Reset();
    } else if (FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device))) {
        device.Reset();
    }
    Microsoft::WRL::ComPtr<IAudioEndpointVolume> endpointVolume;
    if (device && FAILED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                          reinterpret_cast<void**>(endpointVolume.GetAddressOf()))))
        endpointVolume.Reset();
    // The old binding is already gone at this point, so a failed Init leaves the object unbound.
    if (!endpointVolume)
        return false;

    m_endpointVolume = endpointVolume;
    m_range = VolumeRange{0.0f, 0.0f, 0.0f};
    m_hardwareSupport = 0;
    // A range or mask the endpoint cannot report stays zero.
    VolumeRange range{0.0f, 0.0f, 0.0f};
    if (SUCCEEDED(m_endpointVolume->GetVolumeRange(&range.minimumDb, &range.maximumDb, &range.stepDb)))
        m_range = range;
    DWORD mask = 0;
    if (SUCCEEDED(m_endpointVolume->QueryHardwareSupport(&mask)))
        m_hardwareSupport = mask;
    m_endpointVolume->RegisterControlChangeNotify(&m_notification);
    return true;
}

bool CSystemVolumeControl::SetVolumePercent(uint32_t percent)
{
    if (!m_endpointVolume)
        return false;
    // Above 100 the level lies above 1.0, which the endpoint refuses.
    const float level = static_cast<float>(percent / 100.0);
    return SUCCEEDED(m_endpointVolume->SetMasterVolumeLevelScalar(level, &m_eventContext));
}

int32_t CSystemVolumeControl::GetVolumePercent()
{
    float level = 0.0f;
    if (!m_endpointVolume || FAILED(m_endpointVolume->GetMasterVolumeLevelScalar(&level)))
        return 0;
    // Rounds to the nearest whole percent: a level of 0.426 gives 42.6 + 0.5 = 43.1, floored to
    // 43.
    return static_cast<int32_t>(std::floor(level * 100.0 + 0.5));
}

bool CSystemVolumeControl::SetVolumeDb(float decibels)
{
    if (!m_endpointVolume)
        return false;
    return SUCCEEDED(m_endpointVolume->SetMasterVolumeLevel(decibels, &m_eventContext));
}

float CSystemVolumeControl::GetVolumeDb()
{
    float decibels = 0.0f;
    if (!m_endpointVolume || FAILED(m_endpointVolume->GetMasterVolumeLevel(&decibels)))
        return 0.0f;
    return decibels;
}

int CSystemVolumeControl::GetMute()
{
    BOOL muted = FALSE;
    if (!m_endpointVolume || FAILED(m_endpointVolume->GetMute(&muted)))
        return 0;
    return muted;
}

HRESULT CSystemVolumeControl::OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data)
{
    // The event context is fixed since construction; the listener is read once.
    if (data != nullptr && IsEqualGUID(data->guidEventContext, m_eventContext))
        return S_OK;
    // Loading into a local keeps the null test and the call on the same pointer when SetListener
    // stores another in between.
    if (CVolumeNotification* listener = m_listener.load())
        listener->OnVolumeChanged(data);
    return S_OK;
}
