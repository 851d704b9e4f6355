// The driver package's control-application folder, and the stand-in of its control panel: a
// top-level window titled as the real one, which counts the registered messages (wParam 2,
// lParam 0) that reach it. The test's own g_cplNotifyMessage must be registered first
// (InitCplNotifyMessage).
#pragma once

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "ControlPanel.h"
#include "Handles.h"

// The folder of the driver package's control application, as the package records it.
constexpr char kGuiInformationKey[] = "SOFTWARE\\Morvane\\Audio\\GUI_INFORMATION";

inline void SetCplDirectory(const std::string& folder)
{
    UniqueKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGuiInformationKey, 0, nullptr, 0, KEY_WRITE,
                                             nullptr, key.put(), nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key.get(), "CplDirectory", 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(folder.c_str()),
                                            static_cast<DWORD>(folder.size() + 1)));
}

inline void RemoveCplDirectory()
{
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kGuiInformationKey);
}

// The control panel's window, which counts the registered messages it receives.
class ControlPanelWindow
{
public:
    ControlPanelWindow()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "StandInCplWindow";
        RegisterClassA(&windowClass);
        m_window = CreateWindowA("StandInCplWindow", "Morvane HD Audio CPL for Vista", WS_OVERLAPPEDWINDOW, 0, 0, 10,
                                 10, nullptr, nullptr, windowClass.hInstance, nullptr);
        s_received = 0;
    }
    ~ControlPanelWindow()
    {
        DestroyWindow(m_window);
        UnregisterClassA("StandInCplWindow", GetModuleHandleA(nullptr));
    }
    int Received()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return s_received;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == g_cplNotifyMessage && wParam == 2 && lParam == 0)
            ++s_received;
        return DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window;
    static inline int s_received = 0;
};
