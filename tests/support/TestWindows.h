// Host windows of a test's own: a shown top-level window with a visible child where a plug-in draws,
// as a host embeds one.
#pragma once

#include <windows.h>

// A shown top-level window with a visible child where the plug-in draws, of a window class with
// that procedure.
struct TestWindows
{
    TestWindows(const char* className, WNDPROC procedure, int childLeft, int childTop, int childWidth, int childHeight)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassA(&windowClass);
        top = CreateWindowA(className, "host", WS_OVERLAPPEDWINDOW, 60, 60, childLeft + childWidth + 40,
                            childTop + childHeight + 60, nullptr, nullptr, windowClass.hInstance, nullptr);
        child = CreateWindowA(className, "", WS_CHILD | WS_VISIBLE, childLeft, childTop, childWidth, childHeight, top,
                              nullptr, windowClass.hInstance, nullptr);
        ShowWindow(top, SW_SHOWNORMAL);
    }
    ~TestWindows() { DestroyWindow(top); }
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    HWND top;
    HWND child;
};
