// What reaches a window or the screen: pixels read back from a device context. A window's client
// area comes in the form a back buffer holds it (0xRRGGBB, top row first), so that a test can
// compare the screen with what a GUI drew; the host reads the screen with the same reader.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The pixels of a rectangle of a device context as it holds them (blue, green, red, x; top row
// first), or none when they cannot be read.
inline std::vector<uint32_t> ReadPixels(HDC source, POINT origin, int width, int height, DWORD rop)
{
    std::vector<uint32_t> pixels;
    if (source == nullptr)
        return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = memory != nullptr ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, origin.x, origin.y, rop)) {
            GdiFlush();
            const uint32_t* at = static_cast<const uint32_t*>(bits);
            pixels.assign(at, at + static_cast<size_t>(width) * height);
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    if (memory != nullptr)
        DeleteDC(memory);
    return pixels;
}

// The client area's pixels, or none when they cannot be read.
inline std::vector<uint32_t> ReadWindowPixels(HWND window, int width, int height)
{
    HDC windowDc = GetDC(window);
    std::vector<uint32_t> pixels = ReadPixels(windowDc, POINT{0, 0}, width, height, SRCCOPY);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    if (windowDc != nullptr)
        ReleaseDC(window, windowDc);
    return pixels;
}
