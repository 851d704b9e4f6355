// What the tests of the plug-in's windows share: host windows of the test's own (TestWindows.h), one
// sub-component's algorithm and GUI made in the test program on the plug-in library's resources,
// and the left mouse button held down for the system.
#pragma once

#include <windows.h>

#include <memory>

#include "MyGUI.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginModule.h"
#include "TestWindows.h"

namespace plugintest {

// One sub-component's algorithm and GUI, built as the host interface builds them.
struct Page
{
    Page(PluginResources& resources, const char* subType)
        : alg(COxilAudioMorvaneAlg::CreateAlgorithm(Component(subType), resources.Container()))
    {
        alg->FinishCreate();
        alg->InitAlg(true);
        MakeGui(resources);
    }
    ~Page()
    {
        gui->Dispose();
        alg->Dispose();
        gui.reset();
        alg->m_GUI = nullptr;
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // The algorithm's GUI, made as the host interface makes it, in place of any it had.
    void MakeGui(PluginResources& resources)
    {
        gui.reset(alg->CreateGUI(resources.Container()));
        gui->m_algorithm = alg.get();
        alg->m_GUI = gui.get();
        gui->InitDefaultGUI(alg.get());
        gui->FinishCreate();
    }

    std::unique_ptr<COxilAudioMorvaneAlg> alg;
    std::unique_ptr<CStandardGUI_X> gui;
};

// The screen point of a point of the window's client area, as WM_NCHITTEST carries it.
inline LPARAM ScreenPoint(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    return MAKELPARAM(point.x, point.y);
}

// A mouse button held down for the system (its asynchronous key state) while the object lives.
template <DWORD Down, DWORD Up>
struct ButtonHeld
{
    ButtonHeld() { Send(Down); }
    ~ButtonHeld() { Send(Up); }
    ButtonHeld(const ButtonHeld&) = delete;
    ButtonHeld& operator=(const ButtonHeld&) = delete;
    static void Send(DWORD flags)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
    }
};
using LeftButtonHeld = ButtonHeld<MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP>;
using RightButtonHeld = ButtonHeld<MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP>;

} // namespace plugintest
