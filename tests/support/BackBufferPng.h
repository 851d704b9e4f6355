// Saves a GUI's back buffer (or pixels in its form) as a PNG file, so that a person can look at
// what a test drew.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include <string>
#include <vector>

#include "GuiBase.h"

// Pixels as a back buffer holds them (blue, green, red, x; top row first) written opaque; false
// when there are none or the file cannot be written.
inline bool SavePixelsPng(const uint32_t* pixels, UINT width, UINT height, const std::string& path)
{
    if (pixels == nullptr || width == 0 || height == 0)
        return false;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    const std::wstring file(path.begin(), path.end());
    // The fourth byte is not alpha: every pixel is written opaque.
    std::vector<uint32_t> opaque(pixels, pixels + static_cast<size_t>(width) * height);
    for (uint32_t& p : opaque)
        p |= 0xFF000000u;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(hr))
        hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE);
    if (SUCCEEDED(hr))
        hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    if (SUCCEEDED(hr))
        hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (SUCCEEDED(hr))
        hr = encoder->CreateNewFrame(&frame, nullptr);
    if (SUCCEEDED(hr))
        hr = frame->Initialize(nullptr);
    if (SUCCEEDED(hr))
        hr = frame->SetSize(width, height);
    if (SUCCEEDED(hr))
        hr = frame->SetPixelFormat(&format);
    if (SUCCEEDED(hr))
        hr = frame->WritePixels(height, width * 4, width * height * 4,
                                reinterpret_cast<BYTE*>(const_cast<uint32_t*>(opaque.data())));
    if (SUCCEEDED(hr))
        hr = frame->Commit();
    if (SUCCEEDED(hr))
        hr = encoder->Commit();
    for (IUnknown* object : std::initializer_list<IUnknown*>{frame, encoder, stream, factory})
        if (object != nullptr)
            object->Release();
    if (SUCCEEDED(com))
        CoUninitialize();
    return SUCCEEDED(hr);
}

// False when the buffer is empty or the file cannot be written.
inline bool SaveBackBufferPng(const CGraphicManagerAbs& gm, const std::string& path)
{
    return SavePixelsPng(gm.GetPixels(), static_cast<UINT>(gm.GetViewWidth()), static_cast<UINT>(gm.GetViewHeight()),
                         path);
}
