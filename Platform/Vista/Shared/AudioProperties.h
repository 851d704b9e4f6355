// The audio endpoint that the plug-in serves: which render endpoint (by identifier, or the
// default one), its current device format, and its registry record, which tells whether system
// effects are enabled. It is also an endpoint-notification client that forwards device and
// property changes to a listener once registered. Used on the plug-in window's thread; only the
// notification methods run on the system's threads.
#pragma once

#include "MyEndpoint.h"
#include "PropChangeEvent.h"

#include <windows.h>

#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The first 40 bytes of the endpoint's engine device format.
static_assert(sizeof(WAVEFORMATEXTENSIBLE) == 40, "the device format is 40 bytes");

class CAudioProperties : public IMMNotificationClient
{
public:
    CAudioProperties();
    // Lives inside its owner: Release never deletes it.
    virtual ~CAudioProperties();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Called by the device enumerator on a thread of its own, once registered.
    HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState) override;
    HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR deviceId) override;
    HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) override;

    // Reads the device format (opening the endpoint first when no store is held); 1 when the
    // stored format changed by this call, else 0.
    int UpdateDeviceFormat();
    const WAVEFORMATEXTENSIBLE* GetDeviceFormat() const { return &m_deviceFormat; }
    // Stereo, 32000 Hz up to the level's limit, system effects enabled, 8, 16, 24 or 32 bits.
    bool IsFormatSupported(int32_t level, int strict);
    // Refreshes the endpoint record; false without one.
    bool IsSysFxDisabled();
    // Forgets the endpoint (store, format, record); the device identifier stays.
    void Reset();

    const char* GetDeviceId() const { return m_deviceId; }
    // Cut to 259 characters; empty stands for the default render endpoint.
    void SetDeviceId(const char* deviceId);
    // The endpoint record, null when none could be made.
    CMyEndpoint* GetEndpoint() const { return m_endpoint.get(); }

    bool RegisterNotification(CPropChangeEvent* listener);
    bool UnregisterNotification();

    // Selector 0: the identifier becomes that of the last active render endpoint that is a
    // speaker (form factor 1) answering 16 in {A4A2C5A8-D979-4939-B4D5-AA85D6F08162},0; empty
    // when none is. Other selectors change nothing.
    void FindSpeakerEndpointId(int32_t selector);

private:
    void OpenEndpoint();

    std::atomic<LONG> m_references;
    WAVEFORMATEXTENSIBLE m_deviceFormat;
    std::atomic<CPropChangeEvent*> m_listener;  // not owned
    Microsoft::WRL::ComPtr<IPropertyStore> m_store;
    char m_deviceId[260];
    std::unique_ptr<CMyEndpoint> m_endpoint;
};

// The form factor of the endpoint with this identifier, 0 when it cannot be read; the answer is
// the read's. S_FALSE, with the form factor left alone, when there is no enumerator or device.
HRESULT GetEndpointFormFactor(LPCWSTR deviceId, UINT32& formFactor);
