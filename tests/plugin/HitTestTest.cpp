// The hit test of a subclassed window, the draggable client over a page's controls, and the
// tooltip control with its one tool, on windows of the test's own.
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Control.h"
#include "CustomHitTest.h"
#include "CustomTooltip.h"
#include "DraggableClient.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginPage.h"
#include "StandardGUI.h"

using namespace plugintest;

namespace {

// No standard HT code has this value, so a result equal to it can only have come from OwnProc.
constexpr LRESULT kOwnAnswer = 0x1234;  // what the windows' own procedure answers to WM_NCHITTEST

// Owned by OwnProc once set: it deletes the object at the next WM_DESTROY. Null leaves WM_DESTROY
// to the default handling.
CDraggableClient* g_deletedAtDestroy = nullptr;

// Serves the top window and the child alike, so both report OwnProc as the procedure that a
// subclass replaces.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST)
        return kOwnAnswer;
    // A host that ends the plug-in when its window goes.
    if (message == WM_DESTROY && g_deletedAtDestroy != nullptr) {
        // The message came here through the object's own subclass, so the object ends while that
        // subclass is still on the call stack and must not be touched when control returns to it.
        delete g_deletedAtDestroy;
        // The child window gets its WM_DESTROY after its parent's and runs this procedure too.
        // Without the reset the object would be deleted twice.
        g_deletedAtDestroy = nullptr;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDPROC g_laterPrevious = nullptr;
// Passes each message on unchanged to the procedure it replaced. It changes no answer, but it
// means the procedure on top of the window is no longer the hit test's own.
LRESULT CALLBACK LaterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_laterPrevious, window, message, wParam, lParam);
}

// A local of this type must be declared before the object under test if that object is to be
// destroyed first, while its window still exists. AWindowDestroyedWhileSubclassedLeavesNoEntry
// turns that order round on purpose.
struct Windows : TestWindows
{
    Windows() : TestWindows("HitTestTestWindow", OwnProc, 0, 0, 650, 679) {}
};

TEST(CustomHitTest, RectanglesAnswerCaptionMinimiseAndCloseThenTheDefault)
{
    Windows windows;
    CCustomHitTest top, child;
    ASSERT_TRUE(top.Attach(windows.top));
    ASSERT_TRUE(child.Attach(windows.child));
    // Both objects get the same rectangles, so a differing answer can only come from one window
    // being top-level and the other a child.
    for (CCustomHitTest* test : {&top, &child}) {
        // The caption is given by its edges, the two buttons by position and size: 600, 0, 20, 22
        // covers x 600 to 619 and y 0 to 21.
        test->m_captionRect = RECT{0, 0, 600, 22};
        test->SetMinimizeRect(600, 0, 20, 22);
        test->SetCloseRect(620, 0, 20, 22);
    }
    struct Case
    {
        int x, y;
        LRESULT top, child;
    };
    // The points lie on both sides of the edges. Left and top belong to a rectangle, right and
    // bottom do not: (599, 21) is the caption's last point, (599, 22) falls to the default and
    // (600, 0) is already the minimise button. A child answers HTTRANSPARENT in the caption, which
    // makes Windows ask the window beneath it. 77 is the default handed in, and no HT code equals
    // it.
    const Case cases[] = {
        {0, 0, HTCAPTION, HTTRANSPARENT},      {599, 21, HTCAPTION, HTTRANSPARENT},
        {599, 22, 77, 77},                     {600, 0, HTMINBUTTON, HTMINBUTTON},
        {619, 21, HTMINBUTTON, HTMINBUTTON},   {620, 0, HTCLOSE, HTCLOSE},
        {639, 21, HTCLOSE, HTCLOSE},           {640, 0, 77, 77},
        {-1, 0, 77, 77},                       {300, 300, 77, 77},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.top, top.HitTest(c.x, c.y, 77)) << c.x << "," << c.y;
        EXPECT_EQ(c.child, child.HitTest(c.x, c.y, 77)) << c.x << "," << c.y;
    }
    // The reset empties the caption but leaves its bottom edge at 22, so looking at that edge
    // alone proves nothing. The loop tries the old rows 0 to 21 and a few beside them.
    top.ResetCaptionRect();
    for (int y = -1; y <= 23; ++y)
        EXPECT_EQ(77, top.HitTest(0, y, 77)) << "the reset caption holds no point";
    EXPECT_EQ(22, top.m_captionRect.bottom);
}

TEST(CustomHitTest, WithoutAButtonDownTheWindowsOwnAnswerStands)
{
    Windows windows;
    CCustomHitTest test;
    // The caption covers the whole window, so an answer other than HTCAPTION at (5, 5) shows that
    // the rectangles were not consulted.
    test.m_captionRect = RECT{0, 0, 650, 679};
    ASSERT_TRUE(test.Attach(windows.top));
    EXPECT_EQ(OwnProc, test.GetOriginalWndProc());
    EXPECT_TRUE(test.m_topLevel);
    // GetAsyncKeyState sets the top bit of its SHORT while the key is down, so a negative value
    // means held. A button really held on the machine would spoil the next check, so the test
    // stops here.
    ASSERT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
    ASSERT_GE(GetAsyncKeyState(VK_RBUTTON), 0);
    EXPECT_EQ(kOwnAnswer, SendMessageA(windows.top, WM_NCHITTEST, 0, ScreenPoint(windows.top, 5, 5)));
    {
        // The button counts as held until the end of this block. The check after both blocks
        // relies on its being up again.
        LeftButtonHeld held;
        ASSERT_LT(GetAsyncKeyState(VK_LBUTTON), 0) << "the system sees the button down";
        EXPECT_EQ(HTCAPTION, SendMessageA(windows.top, WM_NCHITTEST, 0, ScreenPoint(windows.top, 5, 5)));
        // The point at x 660 lies past the caption's right edge at 650. With no rectangle hit, the
        // default handed to the hit test is the answer of the window's own procedure.
        EXPECT_EQ(kOwnAnswer, SendMessageA(windows.top, WM_NCHITTEST, 0, ScreenPoint(windows.top, 660, 5)))
            << "outside every rectangle";
    }
    {
        RightButtonHeld held;
        ASSERT_LT(GetAsyncKeyState(VK_RBUTTON), 0);
        EXPECT_EQ(HTCAPTION, SendMessageA(windows.top, WM_NCHITTEST, 0, ScreenPoint(windows.top, 5, 5)))
            << "the right button as well";
    }
    EXPECT_EQ(kOwnAnswer, SendMessageA(windows.top, WM_NCHITTEST, 0, ScreenPoint(windows.top, 5, 5)));
    test.Detach();
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(OwnProc), GetWindowLongPtrA(windows.top, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, test.m_window);
}

TEST(CustomHitTest, AWindowDestroyedWhileSubclassedLeavesNoEntry)
{
    // Entries are compared with this starting count rather than with 0, so the test does not
    // depend on what other objects have registered.
    const size_t before = GetHitTestWindowCount();
    HWND window;
    // Declared outside the block so that it outlives the window: the destruction of the window,
    // not Detach, has to remove the entry and clear m_window.
    auto test = std::make_unique<CCustomHitTest>();
    {
        Windows windows;
        window = windows.child;
        ASSERT_TRUE(test->Attach(window));
        EXPECT_EQ(test.get(), FindHitTestObject(window));
        EXPECT_EQ(before + 1, GetHitTestWindowCount());
    }
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(before, GetHitTestWindowCount());
    EXPECT_EQ(nullptr, test->m_window);
    // The handle is used only as a key here, since its window has gone. An unknown key must give
    // null without an entry being made for it, which the next count confirms.
    EXPECT_EQ(nullptr, FindHitTestObject(window));
    EXPECT_EQ(before, GetHitTestWindowCount()) << "looking a window up adds nothing";
    test.reset();

    // The window's own procedure may end the object while the window goes.
    {
        Windows windows;
        // OwnProc takes ownership. The end of the block destroys the window and so deletes the
        // object, even if Attach has failed.
        g_deletedAtDestroy = new CDraggableClient;
        ASSERT_TRUE(g_deletedAtDestroy->Attach(windows.top));
    }
    // Null proves that WM_DESTROY reached OwnProc through the subclass. The unchanged count then
    // proves that deleting the object in the middle of the message removed its entry.
    EXPECT_EQ(nullptr, g_deletedAtDestroy);
    EXPECT_EQ(before, GetHitTestWindowCount());
}

TEST(CustomHitTest, AProcedureInstalledLaterKeepsTheChainAndASecondObjectIsRefused)
{
    Windows windows;
    CCustomHitTest first, second;
    ASSERT_TRUE(first.Attach(windows.child));
    EXPECT_FALSE(second.Attach(windows.child)) << "one object per window";
    EXPECT_EQ(&first, FindHitTestObject(windows.child));
    EXPECT_EQ(kOwnAnswer, SendMessageA(windows.child, WM_NCHITTEST, 0, ScreenPoint(windows.child, 5, 5)));

    // The value returned is the hit test's procedure, not OwnProc, so messages now run from
    // LaterSubclass through the hit test to OwnProc.
    g_laterPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(windows.child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LaterSubclass)));
    // Putting OwnProc back on the window here would cut LaterSubclass out of the chain. Detach
    // therefore leaves the top procedure alone and only gives up the object's entry.
    first.Detach();
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(LaterSubclass), GetWindowLongPtrA(windows.child, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, FindHitTestObject(windows.child));
    // LaterSubclass still calls the hit test's procedure, which now has no object for this window
    // and must nevertheless know that OwnProc comes next.
    const LPARAM corner = ScreenPoint(windows.child, 5, 5);
    EXPECT_EQ(kOwnAnswer, SendMessageA(windows.child, WM_NCHITTEST, 0, corner)) << "the chain under ours still answers";

    // Attached again under the later procedure, detached again, and again once that one has gone.
    second.m_captionRect = RECT{0, 0, 650, 679};
    // In the first pass the hit test's procedure lies beneath LaterSubclass, in the second it is
    // on top.
    for (const bool laterGone : {false, true}) {
        SCOPED_TRACE(laterGone ? "the later procedure gone" : "under the later procedure");
        ASSERT_TRUE(second.Attach(windows.child)) << "free again";
        // Had Attach taken LaterSubclass for the original, the two procedures would call each
        // other without end, because LaterSubclass already passes its messages to the hit test's.
        EXPECT_EQ(OwnProc, second.GetOriginalWndProc());
        EXPECT_EQ(kOwnAnswer, SendMessageA(windows.child, WM_NCHITTEST, 0, corner));
        {
            LeftButtonHeld held;
            EXPECT_EQ(HTTRANSPARENT, SendMessageA(windows.child, WM_NCHITTEST, 0, corner));
        }
        second.Detach();
        EXPECT_EQ(kOwnAnswer, SendMessageA(windows.child, WM_NCHITTEST, 0, corner));
        // Takes LaterSubclass off by putting back what it had replaced. The second pass then finds
        // the hit test's procedure on top, and its Detach can restore OwnProc.
        if (!laterGone)
            SetWindowLongPtrA(windows.child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_laterPrevious));
    }
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(OwnProc), GetWindowLongPtrA(windows.child, GWLP_WNDPROC))
        << "on top again, ours gives the window its own procedure back";
}

// A page of the system-effect edition and of a five-band edition, with their controls.
// A point of the control that no other control covers.
VCPoint<short> OnlyOn(const Page& page, const char* name)
{
    // The result is used without a null check, so the control must exist. The test asserts that
    // before calling.
    const cControl_X* layer = page.gui->FindControl(name);
    const VURect<short> r = layer->GetGeneralRect1();
    // Steps of three pixels keep the search short, but a free spot narrower than that can be
    // missed. The right and bottom edges are left out.
    for (short y = r.top; y < r.bottom; y += 3)
        for (short x = r.left; x < r.right; x += 3) {
            const VCPoint<short> where(x, y);
            bool other = false;
            for (const cControl_X* c : page.gui->m_controls)
                other = other || (c != layer && c->IsPointInside(where));
            if (!other)
                return where;
        }
    // Tells the caller that no free point was found. No real point has negative coordinates here,
    // so callers check for h of at least 0.
    return VCPoint<short>(-1, -1);
}

class DraggableClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can build pages
        // without checking the container again.
        ASSERT_NE(nullptr, resources.Container());
        ClearSettings();
    }

    PluginResources resources;
};

TEST_F(DraggableClient, ControlsKeepTheClickAndEverythingElseIsCaption)
{
    Windows windows;
    Page systemEffect(resources, "QZKA"), fiveBands(resources, "ZVLA");
    ASSERT_NE(nullptr, systemEffect.gui->FindControl("DisableLayer"));
    ASSERT_NE(nullptr, fiveBands.gui->FindControl("DisableLayer"));
    const VCPoint<short> layer = OnlyOn(systemEffect, "DisableLayer");
    const VCPoint<short> fiveBandLayer = OnlyOn(fiveBands, "DisableLayer");
    const VURect<short> logo = systemEffect.gui->FindControl("logo")->GetGeneralRect1();
    ASSERT_GE(layer.h, 0);
    ASSERT_GE(fiveBandLayer.h, 0);
    // The same point serves in the table as the one below the strip, so it must lie at row 22 or
    // lower.
    ASSERT_GE(layer.v, 22) << "below the caption strip";

    CDraggableClient top, child;
    ASSERT_TRUE(top.Attach(windows.top));
    ASSERT_TRUE(child.Attach(windows.child));
    struct Case
    {
        const char* what;
        Page* page;
        VCPoint<short> where;
        LONG captionHeight;
        LRESULT top, child;
    };
    // With a caption height of 0 the whole area outside the controls is caption; with 22 only rows
    // 0 to 21 are, and even the top window answers HTTRANSPARENT lower down. The disable layer
    // counts as no control in the system-effect edition but as a control in the five-band one,
    // where the default 77 stands.
    const Case cases[] = {
        {"a control", &systemEffect, VCPoint<short>(logo.left, logo.top), 0, 77, 77},
        {"the disable layer of the system-effect edition", &systemEffect, layer, 0, HTCAPTION, HTTRANSPARENT},
        {"the disable layer of a five-band edition", &fiveBands, fiveBandLayer, 0, 77, 77},
        {"no control, within the caption strip", &systemEffect, VCPoint<short>(1, 1), 22, HTCAPTION, HTTRANSPARENT},
        {"no control, below the caption strip", &systemEffect, layer, 22, HTTRANSPARENT, HTTRANSPARENT},
        {"a control within the caption strip", &systemEffect, VCPoint<short>(logo.left, logo.top), 22, 77, 77},
    };
    ASSERT_LT(logo.top, 22) << "the logo stands in the caption strip";
    for (const Case& c : cases) {
        for (CDraggableClient* client : {&top, &child}) {
            client->SetOwners(c.page->gui.get(), c.page->alg.get());
            // Only the height matters to this class. The rectangle has no width, yet (1, 1) is
            // still found in the strip.
            client->m_captionRect = RECT{0, 0, 0, c.captionHeight};
        }
        EXPECT_EQ(c.top, top.HitTest(c.where.h, c.where.v, 77)) << c.what;
        EXPECT_EQ(c.child, child.HitTest(c.where.h, c.where.v, 77)) << c.what;
    }
    CDraggableClient alone;
    // This object is never attached, so the flag that Attach sets for a top-level window is set by
    // hand.
    alone.m_topLevel = true;
    EXPECT_EQ(HTCAPTION, alone.HitTest(5, 5, 77)) << "without a GUI nothing is a control";
    alone.m_captionRect = RECT{0, 0, 0, 22};
    EXPECT_EQ(HTCAPTION, alone.HitTest(5, 21, 77)) << "the caption strip's last row";
    EXPECT_EQ(HTTRANSPARENT, alone.HitTest(5, 22, 77)) << "the first row below it";
}

TEST(CustomTooltip, TracksWithoutReactivatingAndHides)
{
    Windows windows;
    CCustomTooltip tooltip;
    EXPECT_FALSE(tooltip.Show(true, 1, 2, L"none"));
    EXPECT_FALSE(tooltip.IsVisible());
    ASSERT_TRUE(tooltip.Create(windows.child, false, nullptr));
    HWND window = tooltip.GetWindow();
    // For a popup window GetParent returns the owner.
    EXPECT_EQ(windows.top, GetParent(window)) << "a child window's top-level window owns it";
    // Only these three bits are compared, because the system and the control may set further
    // styles of their own.
    EXPECT_EQ(static_cast<LONG>(WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP),
              GetWindowLongA(window, GWL_STYLE) & static_cast<LONG>(WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP));
    TOOLINFOW tool = {};
    // This size ends before the structure's last member. Older common controls refuse the full
    // size, and the message would then fail.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // A tool is looked up by window and id together. The tracking tool is registered on the
    // tooltip window itself under id 1.
    tool.hwnd = window;
    tool.uId = 1;
    ASSERT_TRUE(SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(static_cast<UINT>(TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE), tool.uFlags)
        << "a tracking tool shown exactly where it is told";

    struct Seen
    {
        int activations = 0, deactivations = 0, positions = 0;
        LPARAM lastPosition = 0;
    } seen;
    // The lambda captures nothing, so it converts to the plain function pointer that a subclass
    // needs, and the counts are reached through the reference data. Each message goes on to the
    // control, which therefore really shows and hides.
    auto counter = [](HWND w, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) -> LRESULT {
        Seen& s = *reinterpret_cast<Seen*>(data);
        if (message == TTM_TRACKACTIVATE)
            ++(wParam ? s.activations : s.deactivations);
        if (message == TTM_TRACKPOSITION) {
            ++s.positions;
            s.lastPosition = lParam;
        }
        return DefSubclassProc(w, message, wParam, lParam);
    };
    // Installed after Create, so only messages caused by Show are counted. The counts are a local
    // of the test and must outlive the subclass.
    ASSERT_TRUE(SetWindowSubclass(window, counter, 1, reinterpret_cast<DWORD_PTR>(&seen)));

    EXPECT_TRUE(tooltip.Show(true, 10, 20, L"first"));
    EXPECT_TRUE(tooltip.Show(true, 30, 40, L"second"));
    // Two shows give one activation and two positions: the tooltip is already active at the
    // second, so it is only moved.
    EXPECT_EQ(1, seen.activations) << "a second show only moves it";
    EXPECT_EQ(2, seen.positions);
    EXPECT_EQ(ScreenPoint(windows.top, 30, 40), seen.lastPosition) << "in the client coordinates of its owner";
    EXPECT_STREQ(L"second", tooltip.GetText());
    EXPECT_TRUE(tooltip.Show(true, 30, 40, nullptr));
    EXPECT_STREQ(L"second", tooltip.GetText()) << "no text keeps the last";
    EXPECT_TRUE(tooltip.Show(false, 0, 0, nullptr));
    EXPECT_EQ(1, seen.deactivations);
    EXPECT_FALSE(tooltip.IsVisible());
    RemoveWindowSubclass(window, counter, 1);

    EXPECT_EQ(0, tooltip.Destroy());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(tooltip.IsCreated());
    EXPECT_STREQ(L"", tooltip.GetText());
}

TEST(CustomTooltip, AnAutomaticToolIsTheWindowOwnedByItsParentWithItsTextCut)
{
    Windows windows;
    CCustomTooltip tooltip;
    const std::wstring longText(300, L'x');
    ASSERT_TRUE(tooltip.Create(windows.child, true, longText.c_str()));
    HWND first = tooltip.GetWindow();
    EXPECT_EQ(windows.top, GetParent(first));
    // Of the 300 characters the first 259 remain.
    EXPECT_EQ(longText.substr(0, 259), tooltip.GetText());
    EXPECT_EQ(1, SendMessageW(first, TTM_GETTOOLCOUNT, 0, 0));
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    ASSERT_TRUE(SendMessageW(first, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    // TTF_TRACK is in the mask but not in the expected value, so the check also proves that the
    // tool does not track.
    EXPECT_EQ(static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS), tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS | TTF_TRACK));
    EXPECT_EQ(windows.top, tool.hwnd);
    // With TTF_IDISHWND the id is a window handle: the tool is the child itself, while its hwnd
    // names the top-level window.
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(windows.child), tool.uId);

    ASSERT_TRUE(tooltip.Create(windows.child, false, L"again"));
    EXPECT_FALSE(IsWindow(first)) << "a new tooltip replaces the old one";
    EXPECT_STREQ(L"again", tooltip.GetText());
}

} // namespace
