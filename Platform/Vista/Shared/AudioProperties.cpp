/*
 * Reads the device format and effect state of one audio endpoint through the MMDevice API, and
 * forwards that API's notifications to a single listener. UpdateDeviceFormat opens the endpoint
 * when no property store is held and caches its format, which IsFormatSupported then judges. An
 * open store is kept until Reset, so a new device id takes effect only after that. The calls
 * create COM objects, so COM must be initialised on the calling thread.
 */
#include "AudioProperties.h"

#include "ComOwners.h"
#include "EndpointKinds.h"
#include "EndpointPropertyKeys.h"
#include "WideText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using Microsoft::WRL::ComPtr;

namespace {

constexpr size_t kDeviceIdCapacity = 260;

HRESULT MakeEnumerator(DWORD context, ComPtr<IMMDeviceEnumerator>& enumerator)
{
    return CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, context, IID_PPV_ARGS(&enumerator));
}

bool IsSpeakerOfInterest(IPropertyStore* store)
{
    // GetValue also succeeds for a property that is absent and then returns an empty variant, so
    // the types are tested before the numbers are read.
    UniquePropVariant formFactor, selector;
    if (FAILED(store->GetValue(kPKeyAudioEndpointFormFactor, formFactor.put())) ||
        FAILED(store->GetValue(kPKeySpeakerSelector, selector.put())))
        return false;
    return formFactor.get().vt == VT_UI4 && selector.get().vt == VT_UI4 && formFactor.get().ulVal == 1 &&
           selector.get().ulVal == 16;
}

}  // namespace

CAudioProperties::CAudioProperties() : m_references(0), m_deviceFormat{}, m_listener(nullptr), m_deviceId{}
{
}

CAudioProperties::~CAudioProperties()
{
    // The enumerator must not keep calling an object that is gone.
    if (m_listener != nullptr)
        UnregisterNotification();
    m_endpoint.reset();
    m_store.Reset();
}

HRESULT STDMETHODCALLTYPE CAudioProperties::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMNotificationClient)) {
        // COM requires the reference to be counted before the pointer is handed out.
        AddRef();
        *object = static_cast<IMMNotificationClient*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CAudioProperties::AddRef()
{
    return static_cast<ULONG>(++m_references);
}

ULONG STDMETHODCALLTYPE CAudioProperties::Release()
{
    // Reaching 0 does not delete the object: its lifetime belongs to whoever created it, and the
    // count only serves the COM contract.
    return static_cast<ULONG>(--m_references);
}

HRESULT STDMETHODCALLTYPE CAudioProperties::OnDeviceStateChanged(LPCWSTR deviceId, DWORD newState)
{
    // Notifications arrive on a thread of the audio API. The local copy makes the null test and
    // the call use the same pointer.
    if (CPropChangeEvent* listener = m_listener)
        listener->OnDeviceStateChanged(deviceId, newState);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioProperties::OnDeviceAdded(LPCWSTR)
{
    // The interface demands this method, but the listener is not told of added, removed or default
    // devices.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioProperties::OnDeviceRemoved(LPCWSTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioProperties::OnDefaultDeviceChanged(EDataFlow, ERole, LPCWSTR)
{
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAudioProperties::OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key)
{
    if (CPropChangeEvent* listener = m_listener)
        listener->OnPropertyValueChanged(deviceId, key);
    return S_OK;
}

// Takes the endpoint's property store and makes its record from the endpoint GUID.
void CAudioProperties::OpenEndpoint()
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(MakeEnumerator(CLSCTX_ALL, enumerator)))
        return;
    ComPtr<IMMDevice> device;
    // An empty id stands for the default render endpoint of the multimedia role.
    const HRESULT found = m_deviceId[0] != '\0'
                              ? enumerator->GetDevice(ToWide(m_deviceId).c_str(), &device)
                              : enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, &device);
    if (FAILED(found) || !device)
        return;

    // A render endpoint also when the device cannot tell its data flow.
    uint32_t kind = kEndpointRenderLocal;
    ComPtr<IMMEndpoint> endpoint;
    EDataFlow flow = eRender;
    if (SUCCEEDED(device.As(&endpoint)) && SUCCEEDED(endpoint->GetDataFlow(&flow)) && flow != eRender)
        kind = kEndpointCapture;

    // On failure the store is left empty, which is how UpdateDeviceFormat knows to try opening
    // again next time.
    if (FAILED(device->OpenPropertyStore(STGM_READ, &m_store)) || !m_store) {
        m_store.Reset();
        return;
    }
    UniquePropVariant guid;
    // A missing GUID does not undo the opening: the format can still be read, and only the
    // endpoint record stays null.
    const HRESULT read = m_store->GetValue(kPKeyAudioEndpointGuid, guid.put());
    m_endpoint.reset();
    // Only a text names the endpoint's key.
    if (read == S_OK && guid.get().vt == VT_LPWSTR && guid.get().pwszVal != nullptr)
        m_endpoint = std::make_unique<CMyEndpoint>(kind, ToNarrow(guid.get().pwszVal, kDeviceIdCapacity - 1).c_str());
}

// Returns 1 only when the format differs from the cached one; 0 means either unchanged or
// unreadable, and the cached format then stays as it was.
int CAudioProperties::UpdateDeviceFormat()
{
    if (!m_store)
        OpenEndpoint();
    if (!m_store)
        return 0;
    UniquePropVariant value;
    if (FAILED(m_store->GetValue(kPKeyAudioEngineDeviceFormat, value.put())) || value.get().vt != VT_BLOB)
        return 0;
    // A shorter blob counts as its bytes followed by zeros.
    const BLOB& blob = value.get().blob;
    // A plain 18-byte WAVEFORMATEX fills the first 18 of the 40 bytes and the rest stay zero; a
    // longer blob is cut. Zeroing also keeps the byte comparison below from seeing leftovers.
    BYTE read[sizeof(m_deviceFormat)] = {};
    if (blob.pBlobData != nullptr)
        std::memcpy(read, blob.pBlobData, std::min<size_t>(blob.cbSize, sizeof(read)));
    if (std::memcmp(read, &m_deviceFormat, sizeof(read)) == 0)
        return 0;
    std::memcpy(&m_deviceFormat, read, sizeof(read));
    return 1;
}

bool CAudioProperties::IsFormatSupported(int32_t level, int strict)
{
    // The strict flag matters only for level 3, whose limit drops from 192000 to 96000 Hz. Levels
    // up to 2 allow 96000 and levels from 4 allow 192000 either way.
    uint32_t limit = level <= 2 ? 96000 : 192000;
    if (strict != 0)
        limit = level <= 3 ? 96000 : 192000;
    // Before a format has been read the structure is all zeros, so the channel test rejects it.
    const WAVEFORMATEX& format = m_deviceFormat.Format;
    if (format.nChannels != 2 || format.nSamplesPerSec < 32000 || format.nSamplesPerSec > limit)
        return false;
    // Only now: this reads the endpoint's registry record again.
    if (IsSysFxDisabled())
        return false;
    const WORD bits = format.wBitsPerSample;
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool CAudioProperties::IsSysFxDisabled()
{
    // Without an endpoint record the effects count as not disabled, so the format alone decides in
    // IsFormatSupported.
    if (!m_endpoint)
        return false;
    m_endpoint->Refresh();
    return !m_endpoint->IsSysFxEnabled();
}

void CAudioProperties::Reset()
{
    // The device id is kept, so the next UpdateDeviceFormat opens the same choice of endpoint
    // again. With the format zeroed, that call reports a change once it reads a format.
    if (m_listener != nullptr)
        UnregisterNotification();
    m_store.Reset();
    m_deviceFormat = WAVEFORMATEXTENSIBLE{};
    m_endpoint.reset();
}

void CAudioProperties::SetDeviceId(const char* deviceId)
{
    // An id that is too long is cut and still terminated. A store that is already open keeps
    // serving the earlier endpoint.
    std::snprintf(m_deviceId, sizeof(m_deviceId), "%s", deviceId != nullptr ? deviceId : "");
}

bool CAudioProperties::RegisterNotification(CPropChangeEvent* listener)
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(MakeEnumerator(CLSCTX_ALL, enumerator)) || FAILED(enumerator->RegisterEndpointNotificationCallback(this)))
        return false;
    // Balanced by the Release in UnregisterNotification. The listener is not owned and must
    // outlive the registration; it is set only after registering succeeded, so a notification
    // arriving before that is dropped.
    AddRef();
    m_listener = listener;
    return true;
}

bool CAudioProperties::UnregisterNotification()
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    // On failure the reference and the listener both stay, matching a registration that may still
    // be in force.
    if (FAILED(MakeEnumerator(CLSCTX_ALL, enumerator)) ||
        FAILED(enumerator->UnregisterEndpointNotificationCallback(this)))
        return false;
    Release();
    m_listener = nullptr;
    return true;
}

void CAudioProperties::FindSpeakerEndpointId(int32_t selector)
{
    // For a nonzero selector the current device id stays untouched.
    if (selector != 0)
        return;
    // Cleared first, so when no speaker matches the id stays empty and OpenEndpoint uses the
    // default endpoint.
    m_deviceId[0] = '\0';
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDeviceCollection> endpoints;
    UINT count = 0;
    if (FAILED(MakeEnumerator(CLSCTX_INPROC_SERVER, enumerator)) ||
        FAILED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &endpoints)) ||
        FAILED(endpoints->GetCount(&count)))
        return;
    // The walk goes on past a match: the last speaker wins.
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        ComPtr<IPropertyStore> store;
        // An error ends the walk, but an id found earlier is kept.
        if (FAILED(endpoints->Item(i, &device)) || FAILED(device->OpenPropertyStore(STGM_READ, &store)))
            return;
        if (!IsSpeakerOfInterest(store.Get()))
            continue;
        UniqueCoTaskString id;
        if (FAILED(device->GetId(id.put())))
            return;
        SetDeviceId(ToNarrow(id.get(), kDeviceIdCapacity - 1).c_str());
    }
}

HRESULT GetEndpointFormFactor(LPCWSTR deviceId, UINT32& formFactor)
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    // S_FALSE passes the SUCCEEDED test, so a caller must compare with S_OK to know that the form
    // factor was written; it is left untouched here.
    if (FAILED(MakeEnumerator(CLSCTX_ALL, enumerator)))
        return S_FALSE;
    ComPtr<IMMDevice> device;
    if (deviceId == nullptr || *deviceId == L'\0' || FAILED(enumerator->GetDevice(deviceId, &device)) || !device)
        return S_FALSE;
    ComPtr<IPropertyStore> store;
    const HRESULT opened = device->OpenPropertyStore(STGM_READ, &store);
    if (FAILED(opened))
        return opened;
    UniquePropVariant value;
    const HRESULT read = store->GetValue(kPKeyAudioEndpointFormFactor, value.put());
    // A failed read or a value of another type gives 0, and the result of the read itself is
    // returned.
    formFactor = SUCCEEDED(read) && value.get().vt == VT_UI4 ? value.get().ulVal : 0;
    return read;
}
