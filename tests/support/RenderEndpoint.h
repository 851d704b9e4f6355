// The default render endpoint of the test's prefix, as whatever enumerator is registered there
// shows it: its identifier and an endpoint volume of its own, as another program would hold it.
// The calling thread must have entered COM.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <wrl/client.h>

#include <string>

inline Microsoft::WRL::ComPtr<IMMDevice> DefaultRenderEndpoint()
{
    Microsoft::WRL::ComPtr<IMMDeviceEnumerator> enumerator;
    Microsoft::WRL::ComPtr<IMMDevice> device;
    if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))))
        enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    return device;
}

// Narrow; empty when there is none.
inline std::string RenderEndpointId()
{
    const Microsoft::WRL::ComPtr<IMMDevice> device = DefaultRenderEndpoint();
    LPWSTR id = nullptr;
    if (!device || FAILED(device->GetId(&id)))
        return std::string();
    char narrow[MAX_PATH] = "";
    WideCharToMultiByte(CP_ACP, 0, id, -1, narrow, sizeof(narrow), nullptr, nullptr);
    CoTaskMemFree(id);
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
