// One plug-in instance driven through the library's real exports as a host drives it: a top-level
// window with the endpoint's identifier in its user data and a child that the plug-in draws in.
// The algorithm object is the library's own; a test reads its members through the class's header.
#pragma once

#include <windows.h>

#include <string>

#include "OxilAudioMorvaneAlg.h"
#include "PluginLibrary.h"
#include "PluginModule.h"
#include "StandardGUI.h"

namespace plugintest {

class HostedPlugin
{
public:
    // userData: the text the host leaves in its window's user data, none when empty.
    HostedPlugin(PluginLibrary& plugin, const char* subType, std::string userData = std::string())
        : m_plugin(plugin), m_userData(std::move(userData))
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HostedPluginWindow";
        RegisterClassA(&windowClass);
        m_top = CreateWindowA("HostedPluginWindow", "host", WS_OVERLAPPEDWINDOW, 40, 40, 700, 720, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
        m_child = CreateWindowA("HostedPluginWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 650, 679, m_top, nullptr,
                                windowClass.hInstance, nullptr);
        if (!m_userData.empty())
            SetWindowLongPtrA(m_top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_userData.c_str()));
        ShowWindow(m_top, SW_SHOWNORMAL);
        m_window = VCWindow(m_child);
        m_record.m_componentInfo = Component(subType);
        m_record.m_resContainerKey = plugin.Module();
        m_record.m_hostWindow = &m_window;
    }
    ~HostedPlugin()
    {
        if (m_record.m_algorithm != nullptr)
            m_plugin.VP_DeleteInstance(&m_record);
        DestroyWindow(m_top);
    }
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    // The instance, its data initialised (the meters opened where the variant reads them).
    bool Create()
    {
        return m_plugin.VP_CreateInstance(&m_record) == 0 && m_plugin.VP_InitAlg(&m_record) == 0;
    }
    // Its GUI on the child window, activated: the first activation's set-up runs.
    bool Activate()
    {
        return m_plugin.VP_CreateGUI(&m_record) == 0 && m_plugin.VP_InitGUI(&m_record) == 0 &&
               m_plugin.VP_SetWindow(&m_record) == 0 && m_plugin.VP_ActivateWindow(&m_record) == 0;
    }
    bool Open() { return Create() && Activate(); }

    void Idle() { m_plugin.VP_DoIdle(&m_record); }
    // Dispatches the thread's messages (the status timer's among them) for that long.
    static void Pump(DWORD milliseconds)
    {
        const DWORD start = GetTickCount();
        do {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            Sleep(5);
        } while (GetTickCount() - start < milliseconds);
    }

    COxilAudioMorvaneAlg& Alg() { return *static_cast<COxilAudioMorvaneAlg*>(m_record.m_algorithm); }
    sCONTROL_PARAM& Param(unsigned long index) { return (*Alg().GetParamVector())[index]; }
    double RealWorld(unsigned long index) { return Param(index).m_realWorld[Alg().m_activeSetup]; }
    bool Disabled(unsigned long index) { return Param(index).GetDisabledMode(Alg().m_activeSetup) != 0; }
    const std::string& Label(unsigned long index) { return Param(index).GetLabelString(); }

    PluginInstance& Record() { return m_record; }
    HWND Top() const { return m_top; }
    HWND Child() const { return m_child; }

private:
    PluginLibrary& m_plugin;
    std::string m_userData;
    HWND m_top = nullptr;
    HWND m_child = nullptr;
    VCWindow m_window;
    PluginInstance m_record;
};

} // namespace plugintest
