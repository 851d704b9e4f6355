/*
 * Implements the COM side of the endpoint volume callback and hands each notification to the owner
 * given through SetOwner; the count starts at 0, and falling back to 0 frees nothing.
 */
#include "VolumeComNotification.h"

#include "SystemVolumeControl.h"

CVolumeComNotification::CVolumeComNotification() : m_count(0), m_owner(nullptr) {}

HRESULT STDMETHODCALLTYPE CVolumeComNotification::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IAudioEndpointVolumeCallback))) {
        // COM counts one reference for each interface pointer handed out, which the receiver later
        // releases.
        AddRef();
        *object = static_cast<IAudioEndpointVolumeCallback*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CVolumeComNotification::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_count));
}

ULONG STDMETHODCALLTYPE CVolumeComNotification::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&m_count));
}

HRESULT STDMETHODCALLTYPE CVolumeComNotification::OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA data)
{
    if (m_owner == nullptr)
        return E_FAIL;
    return m_owner->OnNotify(data);
}
