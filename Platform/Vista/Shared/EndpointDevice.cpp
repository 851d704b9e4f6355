/*
 * Finds the default endpoint and reads or writes one 32-bit property of an endpoint. Each call
 * makes its own enumerator, device and store, so nothing is kept between calls, but COM must
 * already be initialized on the calling thread. In the property functions the HRESULT of the first
 * failing step skips the later steps and becomes the error text.
 */
#include "EndpointDevice.h"

#include "ComOwners.h"
#include "WideText.h"

#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <cstdio>

using Microsoft::WRL::ComPtr;

namespace {

// The store of the endpoint with this identifier, or the HRESULT of the step that failed.
HRESULT OpenEndpointStore(const char* deviceId, DWORD access, ComPtr<IPropertyStore>& store)
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator));
    if (FAILED(hr))
        return hr;
    ComPtr<IMMDevice> device;
    // The temporary wide text lives until the end of this statement, long enough for the call.
    hr = enumerator->GetDevice(ToWide(deviceId).c_str(), &device);
    if (FAILED(hr))
        return hr;
    return device->OpenPropertyStore(access, &store);
}

}  // namespace

std::string GetDefaultEndpointId(bool capture)
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    UniqueCoTaskString id;
    // The chain stops at the first failure, so no step uses a pointer that the step before did not
    // fill.
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))) ||
        FAILED(enumerator->GetDefaultAudioEndpoint(capture ? eCapture : eRender, eConsole, &device)) ||
        FAILED(device->GetId(id.put())))
        return std::string();
    return ToUpperText(ToNarrow(id.get()));
}

bool SetEndpointPropertyDword(const char* deviceId, const PROPERTYKEY& key, uint32_t value, std::string& errorText)
{
    errorText.clear();
    ComPtr<IPropertyStore> store;
    HRESULT hr = OpenEndpointStore(deviceId, STGM_WRITE, store);
    if (SUCCEEDED(hr)) {
        // A plain PROPVARIANT is enough here: a VT_UI4 value owns no memory that would need
        // clearing.
        PROPVARIANT number;
        PropVariantInit(&number);
        number.vt = VT_UI4;
        number.ulVal = value;
        hr = store->SetValue(key, number);
    }
    // A written value is only pending until Commit, so a failed commit counts as a failed write.
    if (SUCCEEDED(hr))
        hr = store->Commit();
    if (FAILED(hr))
        errorText = FormatWin32ErrorText(hr);
    return SUCCEEDED(hr);
}

bool GetEndpointPropertyDword(const char* deviceId, const PROPERTYKEY& key, uint32_t& value, std::string& errorText)
{
    errorText.clear();
    ComPtr<IPropertyStore> store;
    UniquePropVariant read;
    HRESULT hr = OpenEndpointStore(deviceId, STGM_READ, store);
    if (SUCCEEDED(hr))
        hr = store->GetValue(key, read.put());
    if (FAILED(hr)) {
        errorText = FormatWin32ErrorText(hr);
        return false;
    }
    // A property that the store lacks also ends here, since GetValue then succeeds with VT_EMPTY;
    // value stays untouched.
    if (read.get().vt != VT_UI4)
        return false;
    value = read.get().ulVal;
    return true;
}

std::string FormatWin32ErrorText(long code)
{
    char* message = nullptr;
    // The message is used as it stands: inserts are not expanded.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&message), 0,
        nullptr);
    if (length == 0 || message == nullptr)
        return std::string();
    // Copied before the system's buffer is freed; that buffer was allocated by FormatMessageA and
    // has to go back through LocalFree.
    const std::string description(message, length);
    LocalFree(message);
    char head[64];
    // The code prints as a signed number: 0x80070005 appears as -2147024891. The head takes at
    // most 46 characters, so 64 bytes hold it.
    std::snprintf(head, sizeof(head), "Error code = %d, Error description : ", static_cast<int>(code));
    return head + description;
}
