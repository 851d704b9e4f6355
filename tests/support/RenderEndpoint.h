// The default render endpoint of whichever enumerator is registered in the test's prefix (Wine's
// own unless a test enumerator is in place): the device, its identifier and an endpoint volume
// of its own, as another program would hold it. The calling thread must have entered COM.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <wrl/client.h>

#include <string>

inline Microsoft::WRL::ComPtr<IMMDevice> DefaultRenderEndpoint(ERole role = eConsole)
{
    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> enumerator;
    Microsoft::WRL::ComPtr<IMMDevice> device;
    if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))))
        enumerator->GetDefaultAudioEndpoint(eRender, role, &device);
    return device;
}

// Empty when there is none.
inline std::wstring DefaultRenderEndpointId(ERole role = eConsole)
{
    const Microsoft::WRL::ComPtr<IMMDevice> device = DefaultRenderEndpoint(role);
    LPWSTR id = nullptr;
    if (!device || FAILED(device->GetId(&id)))
        return std::wstring();
    const std::wstring text = id;
    CoTaskMemFree(id);
    return text;
}

// The same, narrow.
inline std::string RenderEndpointId()
{
    const std::wstring id = DefaultRenderEndpointId();
    char narrow[MAX_PATH] = "";
    if (!id.empty())
        WideCharToMultiByte(CP_ACP, 0, id.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
}

inline Microsoft::WRL::ComPtr<IAudioEndpointVolume> OpenRenderEndpointVolume()
{
    const Microsoft::WRL::ComPtr<IMMDevice> device = DefaultRenderEndpoint();
    Microsoft::WRL::ComPtr<IAudioEndpointVolume> volume;
    if (device)
        device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                         reinterpret_cast<void**>(volume.GetAddressOf()));
    return volume;
}
