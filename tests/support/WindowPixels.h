// What reaches a window: its client area's pixels read back through the window's own device
// context, in the form a back buffer holds them (0xRRGGBB, top row first), so that a test can
// compare the screen with what a GUI drew.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The client area's pixels, or none when they cannot be read.
inline std::vector<uint32_t> ReadWindowPixels(HWND window, int width, int height)
{
    std::vector<uint32_t> pixels;
    HDC windowDc = GetDC(window);
    if (windowDc == nullptr)
        return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = memory != nullptr ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY)) {
            GdiFlush();
            const uint32_t* at = static_cast<const uint32_t*>(bits);
            pixels.assign(at, at + static_cast<size_t>(width) * height);
            for (uint32_t& p : pixels)
                p &= 0xFFFFFF;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    if (memory != nullptr)
        DeleteDC(memory);
    ReleaseDC(window, windowDc);
    return pixels;
}
