// The plug-in GUI base against real windows: the visible region, the GUI description's view, the
// drawing context, redraw at idle and mouse tracking.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "SmallPlugin.h"
#include "StandardGUI.h"
#include "TestWindows.h"

using namespace smallplugin;

namespace {

// A top-level window with a child, as a host embeds a plug-in.
struct HostWindows : TestWindows
{
    // The region and update tests count on a child with a client area of 200 by 100.
    HostWindows() : TestWindows("GuiTestWindow", DefWindowProcA, 0, 0, 200, 100) {}
};

// Gives the smallest rectangle around the region, which is enough for the tests because the
// regions they measure are plain rectangles. An empty region gives a rectangle of zeros.
RECT RegionBox(const VCRegion& region)
{
    RECT box = {};
    GetRgnBox(static_cast<HRGN>(region.GetHandle()), &box);
    return box;
}

TEST(VisibleRegion, IsTheSeenPartOfTheWindowInItsClientCoordinates)
{
    struct Case
    {
        const char* what;
        // The lambdas capture nothing, so they convert to this plain function pointer. One that
        // creates a covering window returns it through the reference, and the loop destroys it.
        void (*arrange)(HostWindows& host, HWND& cover);
        bool visible;
    };
    const Case cases[] = {
        {"shown", [](HostWindows&, HWND&) {}, true},
        {"parent hidden", [](HostWindows& h, HWND&) { ShowWindow(h.top, SW_HIDE); }, false},
        {"child hidden", [](HostWindows& h, HWND&) { ShowWindow(h.child, SW_HIDE); }, false},
        {"parent minimised", [](HostWindows& h, HWND&) { ShowWindow(h.top, SW_MINIMIZE); }, false},
        {"covered whole",
         [](HostWindows&, HWND& cover) {
             // The class name is the host's, so the host has to be constructed before arrange
             // runs.
             cover = CreateWindowExA(0, "GuiTestWindow", "cover", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                     nullptr, GetModuleHandleA(nullptr), nullptr);
         },
         false},
        {"covered in part",
         [](HostWindows& h, HWND& cover) {
             // A popup is placed in screen coordinates, so the child's client origin is converted
             // first. The cover takes the left 50 of 200 columns over the full height of 100,
             // which leaves 50..200 visible.
             POINT origin = {0, 0};
             ClientToScreen(h.child, &origin);
             cover = CreateWindowExA(0, "GuiTestWindow", "cover", WS_POPUP | WS_VISIBLE, origin.x, origin.y, 50, 100,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
         },
         true},
    };
    for (const Case& c : cases) {
        HostWindows host;
        HWND cover = nullptr;
        c.arrange(host, cover);
        VCWindow window(host.child);
        VCRegion region;
        // A window of which nothing is seen is a success with an empty region, not an error; only
        // a handle without a window gives another result.
        EXPECT_EQ(0, VMGetVisibleRegion(window, region)) << c.what;
        EXPECT_EQ(!c.visible, region.IsEmpty()) << c.what;
        if (c.visible) {
            // The partial cover hides a strip on the left only, so right and bottom are the same
            // in both visible cases and just the left edge moves from 0 to 50.
            const RECT box = RegionBox(region);
            EXPECT_EQ(200, box.right) << c.what;
            EXPECT_EQ(100, box.bottom) << c.what;
            EXPECT_EQ(cover != nullptr ? 50 : 0, box.left) << c.what;
        }
        // Destroyed within the pass, so that it cannot lie over the windows of a later case.
        if (cover != nullptr)
            DestroyWindow(cover);
    }

    VCWindow gone(reinterpret_cast<void*>(0x1234));
    VCRegion region;
    EXPECT_EQ(kGuiNoWindow, VMGetVisibleRegion(gone, region));
    EXPECT_TRUE(region.IsEmpty());
}

TEST(VisibleRegion, CopiesAreRegionsOfTheirOwnAndOffsetMovesThem)
{
    HostWindows host;
    VCRegion region;
    ASSERT_EQ(0, VMGetVisibleRegion(VCWindow(host.child), region));
    VCRegion copy(region);
    // Two handles mean two system regions. With a shared one, the offset below would also move the
    // original, whose left edge is checked to be still 0.
    ASSERT_NE(region.GetHandle(), copy.GetHandle());
    copy.OffsetBy(-10, -20);
    EXPECT_EQ(-10, RegionBox(copy).left);
    EXPECT_EQ(-20, RegionBox(copy).top);
    EXPECT_EQ(0, RegionBox(region).left);
}

// Records the GUI hooks the base reaches.
class GuiHooks : public cALGORITHM
{
public:
    explicit GuiHooks(VTResContainerType* container) : cALGORITHM(Component(), container) {}
    long DefaultGUIFinishCreateSelf(CStandardGUI_X*) override
    {
        calls.push_back("59");
        // A value other than the usual 0, so that the lifecycle test can see FinishCreate hand the
        // hook's own result back to its caller.
        return 7;
    }
    long InitDefaultGUISelf(CStandardGUI_X*) override
    {
        calls.push_back("61");
        return 0;
    }
    long DestroyDefaultGUISelf(CStandardGUI_X*) override
    {
        calls.push_back("62");
        return 0;
    }
    // Keeps the hooks in the order they ran; comparing the whole vector also shows that none of
    // the recorded hooks ran twice or unasked.
    std::vector<std::string> calls;
};

TEST(GuiDescription, GivesTheViewOfTheSubComponentWhenTheModuleHasOne)
{
    struct Case
    {
        const char* what;
        const char* description;  // null: no GUI description
        long result;
        // The members run top, left, bottom, right, while the text in the description runs left,
        // top, width, height. So "4 2 650 679" becomes top 2, left 4, bottom 2 + 679 = 681 and
        // right 4 + 650 = 654.
        VURect<short> view;
    };
    // An unlisted subcomponent is no error and gives an empty view, while a missing description
    // and a malformed one have result codes of their own.
    const Case cases[] = {
        {"no description", nullptr, kGuiDescriptionMissing, {}},
        {"listed among several",
         "<GUITree version=\"3\"><ViewRect_List>"
         "<ViewRect SubComp=\"ABCD\"><Rect>0 0 10 10</Rect></ViewRect>"
         "<ViewRect SubComp=\"WXYZ;SMLL\"><Rect>4 2 650 679</Rect></ViewRect>"
         "</ViewRect_List><Control_List version=\"3\"/></GUITree>",
         0,
         {2, 4, 681, 654}},
        {"not listed", "<GUITree version=\"3\"><ViewRect_List/></GUITree>", 0, {}},
        {"a rectangle that does not read",
         "<GUITree><ViewRect_List><ViewRect SubComp=\"SMLL\"><Rect>0 0 wide 10</Rect></ViewRect></ViewRect_List>"
         "</GUITree>",
         kGuiDescriptionMalformed,
         {}},
        {"another root", "<Parameter_List/>", kGuiDescriptionMalformed, {}},
    };
    for (const Case& c : cases) {
        auto container = Container();
        if (c.description != nullptr)
            container->SetResource(VCFourCC(VFourCCValue("XGUI")), 1000, c.description);
        GuiHooks algorithm(container.get());
        CStandardGUI_X gui(container.get());
        gui.m_algorithm = &algorithm;
        EXPECT_EQ(c.result, gui.InitDefaultGUI(&algorithm)) << c.what;
        // Filled with nines so that a view left untouched would be noticed: GetViewRect has to
        // write zeros even after a failed initialisation.
        VURect<short> view(9, 9, 9, 9);
        gui.GetViewRect(&view);
        EXPECT_EQ(c.view.top, view.top) << c.what;
        EXPECT_EQ(c.view.left, view.left) << c.what;
        EXPECT_EQ(c.view.bottom, view.bottom) << c.what;
        EXPECT_EQ(c.view.right, view.right) << c.what;
        // The window origin is the top left corner of the view, with left in h and top in v: 4 and
        // 2 for the listed case.
        EXPECT_EQ(c.view.left, gui.m_windowOrigin.h) << c.what;
        EXPECT_EQ(c.view.top, gui.m_windowOrigin.v) << c.what;
        EXPECT_EQ(0u, gui.GetNumControllers()) << c.what;
        // The algorithm's hook runs once in every case, also when the description is missing or
        // malformed.
        EXPECT_EQ(std::vector<std::string>{"61"}, algorithm.calls) << c.what;
    }
}

TEST(GuiLifecycle, FinishAndDisposeReachTheAlgorithmAndTheWindowBindsTheDrawingContext)
{
    auto container = Container();
    GuiHooks algorithm(container.get());
    CStandardGUI_X gui(container.get());
    gui.m_algorithm = &algorithm;
    EXPECT_EQ(7, gui.FinishCreate());
    ASSERT_NE(nullptr, gui.GetGM());
    // After FinishCreate the drawing context exists but is not initialised; that takes a real
    // window, and the invented handle below does not count as one.
    EXPECT_FALSE(gui.GetGM()->IsInitialized());

    VCWindow notAWindow(reinterpret_cast<void*>(0x1234));
    gui.SetWindow(notAWindow);
    EXPECT_FALSE(gui.GetGM()->IsInitialized());

    HostWindows host;
    VCWindow window(host.child);
    gui.ActivateWindow(window);
    // The addresses are equal, so the GUI keeps a pointer to the caller's VCWindow and not a copy.
    // The object has to live as long as the GUI uses it.
    EXPECT_EQ(&window, gui.GetPluginWindow());
    EXPECT_TRUE(gui.GetGM()->IsInitialized());

    // Disposing lets go of the window and uninitialises the drawing context, but the context
    // object itself can still be reached afterwards.
    gui.Dispose();
    EXPECT_EQ((std::vector<std::string>{"59", "62"}), algorithm.calls);
    EXPECT_EQ(nullptr, gui.GetPluginWindow());
    EXPECT_FALSE(gui.GetGM()->IsInitialized());
}

TEST(GuiIdle, CarriesOutAWaitingRedrawOnceTheGuiHasAWindow)
{
    auto container = Container();
    CStandardGUI_X gui(container.get());
    // The order is top, left, bottom, right, so the invalid rectangle expected at the end has left
    // 2 and right 40.
    gui.SetRefresh(VURect<short>(1, 2, 30, 40));
    EXPECT_TRUE(gui.NeedRefresh());
    gui.DoIdle();
    EXPECT_TRUE(gui.NeedRefresh()) << "no window yet: the redraw waits";

    HostWindows host;
    VCWindow window(host.child);
    gui.SetWindow(window);
    // Clears whatever update area the window already has, so that the area read below can only
    // come from DoIdle.
    ValidateRect(host.child, nullptr);
    gui.DoIdle();
    EXPECT_FALSE(gui.NeedRefresh());
    RECT invalid = {};
    EXPECT_TRUE(GetUpdateRect(host.child, &invalid, FALSE));
    EXPECT_EQ(2, invalid.left);
    EXPECT_EQ(40, invalid.right);
}

// Host windows whose own procedure answers a message of its own.
const UINT kOwnQuestion = WM_APP + 1;
// Differs from the 0 that DefWindowProcA returns for a message it does not know, so the answer
// proves that OwnProcedure was reached.
const LRESULT kOwnAnswer = 42;

LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == kOwnQuestion ? kOwnAnswer : DefWindowProcA(window, message, wParam, lParam);
}

struct AnsweringWindows : TestWindows
{
    AnsweringWindows() : TestWindows("GuiTestAnsweringWindow", OwnProcedure, 0, 0, 200, 100) {}
};

// Whether a press on the window reached the GUI: the GUI that takes it tracks the mouse.
bool TakesAPress(HWND window, CStandardGUI_X& gui)
{
    // SendMessageA returns only after the window procedure has run, so the tracking state can be
    // read at once. It must be read before the release, which ends the tracking, and the release
    // leaves the GUI ready for another press.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    const bool tracking = gui.IsTrackingMouse();
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
    return tracking;
}

TEST(GuiWindow, GuisBoundToOneWindowAreAskedLatestFirstAndTheLastToGoGivesTheWindowItsProcedureBack)
{
    AnsweringWindows host;
    VCWindow window(host.child);
    auto container = Container();
    // Both GUIs share one VCWindow. The order of the two SetWindow calls below decides which is
    // asked first.
    CStandardGUI_X first(container.get()), second(container.get());
    first.SetWindow(window);
    second.SetWindow(window);
    EXPECT_TRUE(TakesAPress(host.child, second)) << "the latest is asked first";
    EXPECT_FALSE(first.IsTrackingMouse());
    // Neither GUI takes this message, so it has to pass through both of them to OwnProcedure,
    // which answers 42.
    EXPECT_EQ(kOwnAnswer, SendMessageA(host.child, kOwnQuestion, 0, 0)) << "what no GUI takes goes on";

    second.Dispose();
    EXPECT_TRUE(TakesAPress(host.child, first)) << "the earlier one keeps the window";
    first.Dispose();
    // The procedure is back only now that no GUI is bound. The A form of the call is used because
    // a mismatch of character sets can yield a handle instead of the procedure's address.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OwnProcedure), GetWindowLongPtrA(host.child, GWLP_WNDPROC));
}

// Global because a window procedure has no parameter through which a test could pass it. It has to
// be set before LaterProcedure gets a message.
WNDPROC g_underLater = nullptr;

LRESULT CALLBACK LaterProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_underLater, window, message, wParam, lParam);
}

TEST(GuiWindow, TheWindowGetsItsProcedureBackEvenFromUnderAProcedureInstalledLater)
{
    AnsweringWindows host;
    VCWindow window(host.child);
    auto container = Container();
    CStandardGUI_X gui(container.get());
    gui.SetWindow(window);
    // SetWindowLongPtrA returns the procedure it replaces, here the GUI's. A message now goes from
    // LaterProcedure to the GUI's procedure and from there to OwnProcedure.
    g_underLater = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host.child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterProcedure)));
    EXPECT_TRUE(TakesAPress(host.child, gui)) << "through the later procedure";
    // The GUI's procedure is not the outermost one at this point, yet disposing puts OwnProcedure
    // back directly, which takes LaterProcedure out of the window as well.
    gui.Dispose();
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&OwnProcedure), GetWindowLongPtrA(host.child, GWLP_WNDPROC));
    EXPECT_FALSE(TakesAPress(host.child, gui));
    // Whoever kept the later procedure still reaches the window's own one through the GUI's.
    EXPECT_EQ(kOwnAnswer, CallWindowProcA(&LaterProcedure, host.child, kOwnQuestion, 0, 0));

    // A disposed GUI can be bound to the window again and takes presses as before.
    gui.SetWindow(window);
    EXPECT_TRUE(TakesAPress(host.child, gui)) << "bound again";
    // Sent without a release, so the GUI is still tracking when the window is destroyed and only
    // the destruction can end it.
    SendMessageA(host.child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    DestroyWindow(host.child);
    EXPECT_FALSE(gui.IsTrackingMouse()) << "the window's end ends the press";
}

TEST(GuiEvents, APressIsTrackedUntilItsReleaseAndVisibilityFollowsTheRegion)
{
    auto container = Container();
    CStandardGUI_X gui(container.get());
    VCEventData event;
    event.SetWhere(5, 6);
    // The handlers are called directly and with a null window: tracking a press needs no bound
    // window.
    EXPECT_EQ(0, gui.DoMouseDown(nullptr, &event));
    EXPECT_TRUE(gui.IsTrackingMouse());
    EXPECT_EQ(0, gui.DoMouseUp(nullptr, &event));
    EXPECT_FALSE(gui.IsTrackingMouse());
    // Starts as true so that DoKey is seen to write false for a key it does not take.
    bool handled = true;
    EXPECT_EQ(0, gui.DoKey(nullptr, &event, handled));
    EXPECT_FALSE(handled);

    long control = 0;
    // This GUI has no controls, so any point misses. The index starts at 0, a possible control,
    // and must come back as -1.
    EXPECT_EQ(kGuiNoSuchControl, gui.InsideWhichControl(event.Where(), &control));
    EXPECT_EQ(-1, control);
    gui.ResetPressedToolbarButtonMember();
    EXPECT_EQ(nullptr, gui.GetPressedToolbarButton());

    HostWindows host;
    VCRegion region;
    ASSERT_EQ(0, VMGetVisibleRegion(VCWindow(host.child), region));
    gui.SetVisible(region);
    EXPECT_TRUE(gui.IsVisible());
    // A default region is empty, and an empty region means hidden.
    gui.SetVisible(VCRegion());
    EXPECT_FALSE(gui.IsVisible());

    // Minus one marks both setups as modified in one call, while the reset below is given a single
    // setup.
    gui.PresetModified(static_cast<EPluginSetup>(-1));
    EXPECT_TRUE(gui.IsPresetModified(eSetupA));
    EXPECT_TRUE(gui.IsPresetModified(eSetupB));
    gui.PresetModifiedReset(eSetupB);
    EXPECT_FALSE(gui.IsPresetModified(eSetupB));
}

TEST(GuiEvents, ACopiedEventStartsWithoutItsPlatformMessageAndAnAssignedOneKeepsIt)
{
    MSG message = {};
    VCEventData event;
    // The event holds only the address of this local message. The copy constructor drops that
    // pointer but keeps the button states; assignment carries the pointer over, so an assigned
    // event must not be used for its message once the message is gone.
    event.m_systemMsg.m_message = &message;
    event.GetMouseButtonPressed()[eMouseButtonOther] = true;
    VCEventData copy(event);
    EXPECT_EQ(nullptr, copy.GetSystemMsg()->m_message);
    EXPECT_TRUE(copy.GetMouseButtonPressed()[eMouseButtonOther]);
    VCEventData assigned;
    assigned = event;
    EXPECT_EQ(&message, assigned.GetSystemMsg()->m_message);
}

} // namespace
