// Every sub-component's window as the plug-in library builds and draws it through its exports:
// the controllers with their classes and bound parameters, and each page drawn over its
// background where its controls stand (each page's back buffer is saved beside the test program,
// gui-page-<code>.png, for a person to look at); the windows dragged by their background, the
// meters-only window's tooltip, and the windows as the plug-in leaves them.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "BackBufferPng.h"
#include "Graph.h"
#include "HostedPlugin.h"
#include "HyperlinkToggle.h"
#include "LocalizedStrings.h"
#include "ModePresetSupport.h"
#include "PluginPage.h"
#include "RegistryUtils.h"
#include "SubComponentRows.h"
#include "TestEndpointPlugin.h"
#include "TooltipSlider.h"

using namespace plugintest;

namespace {

// Both constants name the same endpoint: the id is the GUID behind a prefix, and UseFormat hands
// the two over together, so a change to one needs the same change to the other.
constexpr wchar_t kEndpointId[] = L"{0.0.0.00000000}.{50000000-0000-0000-0000-000000000002}";
constexpr wchar_t kEndpointGuid[] = L"{50000000-0000-0000-0000-000000000002}";
constexpr char kVolumeEffectPresets[] = "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\Default";

// Sizes are short because the GUI's own rectangles are VURect<short>. A size of 0 by 0 stands for
// a row without a window text.
struct ViewSize
{
    short width = 0;
    short height = 0;
};

// Reads the text as "left top width height" and keeps the last two numbers: "0 0 650 626" gives
// 650 by 626. A null text, or one that ends early, leaves zeros for what was not read.
ViewSize SizeOf(const char* window)
{
    ViewSize size;
    if (window != nullptr) {
        std::istringstream numbers(window);
        int left = 0, top = 0, width = 0, height = 0;
        numbers >> left >> top >> width >> height;
        size.width = static_cast<short>(width);
        size.height = static_cast<short>(height);
    }
    return size;
}

// The C++ class the GUI makes for each class type of the description.
const std::map<std::string, std::type_index>& ClassesByType()
{
    // Built once, at the first call. "Slider" and "RotationKnob" share one class, so the class
    // alone cannot tell them apart; the first test asks IsKnob() for that.
    static const std::map<std::string, std::type_index> classes = {
        {"Toggle", typeid(CToggle_X)},          {"HyperlinkToggle", typeid(CHyperlinkToggle)},
        {"Slider", typeid(CSlider_X)},          {"RotationKnob", typeid(CSlider_X)},
        {"TooltipSlider", typeid(CTooltipSlider)}, {"TextKnob", typeid(CDigitDisplay_X)},
        {"VU", typeid(CVuMeter_X)},             {"Popup", typeid(CPopup_X)},
        {"Marker", typeid(CMarker_X)},          {"Graph", typeid(VCGraph)},
        {"RadioButton", typeid(CRadioButton_X)},
    };
    return classes;
}

class GuiPages : public TestEndpointPlugin
{
protected:
    // Puts the endpoint and its presets in place before a page is opened, since Open() takes
    // nothing but the row and the plug-in has to find the rest in the registry.
    void SetUp() override
    {
        // A fatal assertion in the base class returns from that function only, so the failure has
        // to be asked for here; without the check the set-up would go on with a half-made
        // endpoint.
        TestEndpointPlugin::SetUp();
        if (HasFatalFailure())
            return;
        UseFormat(2);
        // A supported stereo endpoint whose effect has named presets: every page shows itself
        // enabled, as a user sees it.
        COxilAudioPresetSet set;
        // Ids and names pair up by position: mode 0 is "Speakers", mode 1 "Headphones".
        set.outputModeIds = {0, 1};
        set.outputModeNames = {"Speakers", "Headphones"};
        AddPreset(set, 0, 0, 0, 1, "Music", {{20, 1.0}});
        AddPreset(set, 0, 1, 0, 0, "Movie", {{20, 1.0}});
        AddPreset(set, 1, 0, 0, 1, "Cinema", {{20, 1.0}});
        const Bytes image = TaggedImage(set);
        ASSERT_TRUE(StoreDefaultImage("DefaultPreset", image));
        // The volume edition's pages serve an effect of its own.
        ASSERT_TRUE(WriteValue(kVolumeEffectPresets, "DefaultPreset", REG_BINARY, image.data(),
                               static_cast<DWORD>(image.size())));
    }

    // The page in host windows of its size, opened and drawn once.
    std::unique_ptr<HostedPlugin> Open(const SubComponentRow& row)
    {
        // The id is narrowed character by character, which loses nothing because it is plain
        // ASCII.
        const std::wstring id(kEndpointId);
        auto host = std::make_unique<HostedPlugin>(plugin, row.codes, std::string(id.begin(), id.end()));
        const ViewSize size = SizeOf(row.window);
        // A row without a window text keeps the sizes the host windows already have.
        if (size.width > 0) {
            // The parent is made larger than the plug-in window: a page of 650 by 626 gets a
            // parent of 690 by 686. Both are sized before Open(), so the page is built and drawn
            // in windows that already fit.
            SetWindowPos(host->Top(), nullptr, 0, 0, size.width + 40, size.height + 60, SWP_NOZORDER | SWP_NOMOVE);
            SetWindowPos(host->Child(), nullptr, 0, 0, size.width, size.height, SWP_NOZORDER | SWP_NOMOVE);
        }
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. After a
        // failure the caller still gets the host and runs on.
        EXPECT_TRUE(host->Open()) << row.codes;
        host->Idle();
        return host;
    }
    // The reference belongs to the GUI the record holds now. VP_CreateGUI replaces that GUI, so
    // fetch the reference again afterwards.
    static CStandardGUI_X& Gui(HostedPlugin& host) { return *host.Record().m_GUI; }
    // The channel count is what the tests vary: 2 makes the endpoint a supported stereo one, 6 an
    // unsupported one.
    static void UseFormat(WORD channels)
    {
        UseEndpoint(kEndpointId, kEndpointGuid, MakeDeviceFormat(channels, 48000, 32));
    }
};

TEST_F(GuiPages, EverySubComponentBuildsItsControllersWithTheirClassesAndParameters)
{
    for (const SubComponentRow& row : kSubComponentRows) {
        SCOPED_TRACE(row.codes);
        auto host = Open(row);
        CStandardGUI_X& gui = Gui(*host);
        // ZVVA and ZVVF name a background that no image bears.
        const std::vector<std::string> traces =
            row.backgrounds != nullptr && std::string(row.backgrounds) == "150041" ? std::vector<std::string>{"image id 150041 does not read (background)"}
                                                     : std::vector<std::string>();
        // The whole list is compared, so an unexpected trace fails and so does the absence of the
        // expected one.
        EXPECT_EQ(traces, gui.GetBuildTraces()) << "every controller built whole";
        EXPECT_EQ(static_cast<size_t>(row.controllers), gui.m_controls.size());
        VURect<short> view;
        gui.GetViewRect(&view);
        EXPECT_EQ(SizeOf(row.window).width, view.Width());
        EXPECT_EQ(SizeOf(row.window).height, view.Height());

        std::map<std::string, int> classes;
        std::set<int> params;
        for (cControl_X* control : gui.m_controls) {
            const std::string& type = control->GetClassType();
            ++classes[type];
            const auto made = ClassesByType().find(type);
            // Fatal, because the next line reads through the iterator, which must not be the end
            // of the map.
            ASSERT_NE(ClassesByType().end(), made) << type;
            // typeid of the dereferenced pointer gives the object's own class, so a derived class
            // where the base is expected fails too; a dynamic_cast would let it pass.
            EXPECT_EQ(made->second, std::type_index(typeid(*control))) << control->GetNamePtr();
            if (auto* slider = dynamic_cast<CSlider_X*>(control)) {
                EXPECT_EQ(type == "RotationKnob", slider->IsKnob()) << control->GetNamePtr();
            }
            // One control's parameter ids, kept apart from the page's set in params so that the
            // two special controls below can be checked for exactly their own. Being sets, both
            // count an id bound twice once.
            std::set<int> bound;
            for (const VCParamRegistrationData& r : *control->GetParamDataVec())
                bound.insert(static_cast<int>(r.GetParamID()));
            params.insert(bound.begin(), bound.end());
            if (type == "HyperlinkToggle") {
                EXPECT_STREQ("logo", control->GetNamePtr());
                EXPECT_EQ(std::set<int>{10}, bound);
            }
            if (type == "TooltipSlider") {
                EXPECT_STREQ("Volume", control->GetNamePtr());
                EXPECT_EQ(std::set<int>{65}, bound);
            }
        }
        // The row's texts are expanded into the same containers and compared whole: a missing
        // class, a wrong count or one parameter too many fails the row.
        EXPECT_EQ(Classes(row.classes), classes);
        EXPECT_EQ(Ranges(row.params), params);
    }
}

// Works by comparison: the page's back buffer is held against a second one that bears nothing but
// the background, and within each control's rectangle the two must differ somewhere.
TEST_F(GuiPages, EveryPageIsDrawnOverItsBackgroundWhereItsControlsStand)
{
    for (const SubComponentRow& row : kSubComponentRows) {
        if (row.window == nullptr)
            continue;
        SCOPED_TRACE(row.codes);
        auto host = Open(row);
        CStandardGUI_X& gui = Gui(*host);
        const CGraphicManagerAbs& gm = *gui.GetGM();
        EXPECT_FALSE(gui.IsRedrawPending()) << "the first idle step draws the whole page";
        const std::string file = BesideTestProgram(("gui-page-" + std::string(row.codes) + ".png").c_str());
        EXPECT_TRUE(SaveBackBufferPng(gm, file)) << file;

        // The page's background alone, in a back buffer of its own.
        CGraphicManagerAbs blank;
        // The second buffer gets the GUI's resources and the same view size, so a pixel at x, y in
        // one buffer corresponds to the same pixel in the other.
        blank.SetResContainer(gui.GetPluginResourceRef());
        ASSERT_TRUE(blank.SetViewSize(gm.GetViewWidth(), gm.GetViewHeight()));
        CVOImage background = gui.GetBackground();
        blank.DrawImage(background, VCPoint<short>(0, 0));

        std::vector<std::string> unchanged;
        for (cControl_X* control : gui.m_controls) {
            // A label with nothing to say (the status message of a supported endpoint) shows the
            // background.
            const sCONTROL_PARAM* lead = control->GetParam(0);
            // A control without a first parameter is not skipped here; it has to show something
            // like the others.
            if (lead != nullptr && lead->GetType() == eParamTypeLabel && lead->GetLabelString().empty())
                continue;
            // The rectangle is cut to the view before pixels are read: in a view 650 wide, a
            // control that reaches to 660 is compared up to x = 649. A control wholly outside the
            // view has no pixel to compare and is reported as unchanged.
            const VURect<short> r = control->GetGeneralRect1();
            long changed = 0;
            for (short y = std::max<short>(r.top, 0); y < std::min(r.bottom, gm.GetViewHeight()); ++y)
                for (short x = std::max<short>(r.left, 0); x < std::min(r.right, gm.GetViewWidth()); ++x)
                    changed += gm.GetPixel(x, y) != blank.GetPixel(x, y) ? 1 : 0;
            // One differing pixel is enough. The names are collected instead of failing at once,
            // so a single run lists all such controls of the page.
            if (changed == 0)
                unchanged.push_back(control->GetNamePtr());
        }
        EXPECT_EQ(std::vector<std::string>(), unchanged) << "controllers that look like the bare background";
    }
}

// The system's hit-test answer for a point of the window's client area.
LRESULT HitTestAt(HWND window, int x, int y)
{
    // WM_NCHITTEST takes its point in screen coordinates, hence the conversion. SendMessage calls
    // the window's current procedure, so the answer includes what the plug-in puts in front of the
    // window's own.
    return SendMessageA(window, WM_NCHITTEST, 0, ScreenPoint(window, x, y));
}

// The code is compared with the row's whole text. An unknown code gives the first row and no
// failure, so a new caller must spell its code exactly as the table does.
const SubComponentRow& RowOf(const char* code)
{
    for (const SubComponentRow& row : kSubComponentRows)
        if (std::string(row.codes) == code)
            return row;
    return kSubComponentRows[0];
}

// A spot of the page that no control covers except the system-effect edition's disable layer.
VCPoint<short> EmptySpot(CStandardGUI_X& gui, short fromTop)
{
    VURect<short> view;
    gui.GetViewRect(&view);
    for (short y = fromTop; y < view.bottom; y += 2)
        for (short x = 2; x < view.right; x += 2) {
            bool covered = false;
            for (const cControl_X* c : gui.m_controls)
                covered = covered || (std::string(c->GetNamePtr()) != "DisableLayer" && c->IsPointInside(VCPoint<short>(x, y)));
            if (!covered)
                return VCPoint<short>(x, y);
        }
    // No free spot. Callers check the result before use, since a hit test at -1, -1 would ask
    // about a point outside the client area.
    return VCPoint<short>(-1, -1);
}

TEST_F(GuiPages, TheMetersWindowIsDraggedByItsBackgroundAndGivesBothWindowsBackWhole)
{
    auto host = Open(RowOf("PXOT"));
    HWND child = host->Child(), top = host->Top();
    // The class keeps its procedure when a single window's procedure is replaced, so this value
    // still tells, after the plug-in is gone, what the windows must have again.
    const LONG_PTR ownProc = GetClassLongPtrA(child, GCLP_WNDPROC);
    CStandardGUI_X& gui = Gui(*host);
    const VCPoint<short> empty = EmptySpot(gui, 0);
    const VURect<short> volume = gui.FindControl("Volume")->GetGeneralRect1();
    ASSERT_GE(empty.h, 0);
    EXPECT_EQ(HTCLIENT, HitTestAt(child, empty.h, empty.v)) << "no button down";
    {
        // The button counts as held until the end of the block, so the lines above and below run
        // without it.
        LeftButtonHeld held;
        // HTTRANSPARENT makes Windows ask the window underneath in the same thread, here the
        // parent; its HTCAPTION then makes the system treat the press as a drag of the title bar.
        // Both answers are needed for the drag to work.
        EXPECT_EQ(HTTRANSPARENT, HitTestAt(child, empty.h, empty.v)) << "the plug-in window lets its parent answer";
        EXPECT_EQ(HTCAPTION, HitTestAt(top, empty.h, empty.v)) << "the top-level window is dragged";
        EXPECT_EQ(HTCLIENT, HitTestAt(child, volume.left + 2, volume.top + 2)) << "a control keeps its click";
        EXPECT_EQ(HTCAPTION, HitTestAt(top, empty.h, 300)) << "no caption strip: the whole window";
    }

    // Deletes the instance while both host windows still exist, so that the loop can look at what
    // the plug-in leaves behind.
    ASSERT_EQ(0, plugin.VP_DeleteInstance(&host->Record()));
    for (HWND window : {child, top}) {
        EXPECT_EQ(ownProc, GetWindowLongPtrA(window, GWLP_WNDPROC)) << "its own procedure again";
        // Setting and reading the text sends messages through the restored procedure, which shows
        // that it works and not merely that its address is right.
        EXPECT_TRUE(SetWindowTextA(window, "still whole"));
        char text[32] = {};
        GetWindowTextA(window, text, sizeof text);
        EXPECT_STREQ("still whole", text);
        LeftButtonHeld held;
        // Held again on purpose: with the button down these points gave a drag before, and now
        // they must be plain client area.
        EXPECT_EQ(HTCLIENT, HitTestAt(window, empty.h, empty.v));
    }
}

TEST_F(GuiPages, TheMetersWindowExplainsInATooltipThatTheEndpointIsNotStereo)
{
    {
        // The block ends this host before the format changes, so the next one starts from the
        // six-channel format alone.
        auto host = Open(RowOf("PXOT"));
        EXPECT_FALSE(host->Alg().m_tooltip.IsCreated()) << "a supported endpoint needs no word";
    }
    UseFormat(6);
    auto host = Open(RowOf("PXOT"));
    const CCustomTooltip& tooltip = host->Alg().m_tooltip;
    ASSERT_TRUE(tooltip.IsCreated());
    // Kept as a bare handle, so that the end of the test can ask Windows itself whether the window
    // is gone.
    HWND window = tooltip.GetWindow();
    EXPECT_EQ(host->Top(), GetParent(window)) << "owned by the plug-in window's parent";
    wchar_t expected[500] = {};
    ASSERT_GT(LoadLocalizedString(plugin.Module(), 900, expected, 500), 0);
    wchar_t text[260] = {};
    TOOLINFOW tool = {};
    // The shorter structure size is accepted by the common controls both with and without a
    // version 6 manifest; the full size is refused by the older ones and the message would fail.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(host->Child()), tool.uId) << "the plug-in window is the tool";
    EXPECT_STREQ(expected, text);
    EXPECT_EQ("", host->Label(PARAM_LABEL_NOT_ACTIVE)) << "no status message beside it";

    UseFormat(2);
    // The open page is brought up to date by hand, in this order: the endpoint's properties are
    // reset, the format is read again, and the enable state, on which the tooltip depends, is
    // worked out last.
    host->Alg().m_endpointProperties.Reset();
    host->Alg().m_endpointProperties.UpdateDeviceFormat();
    host->Alg().UpdateEnableState();
    EXPECT_FALSE(host->Alg().m_tooltip.IsCreated()) << "supported again: the tooltip goes";
    EXPECT_FALSE(IsWindow(window));
}

// The system-effect edition's pages are dragged by a caption strip of 22 pixels, and only the page
// that is shown: QZKA while the active page is 0, QZKB while it is 1.
TEST_F(GuiPages, TheShownPageOfTheSystemEffectEditionIsDraggedByItsTopStrip)
{
    struct Case
    {
        const char* code;
        DWORD activePage;
        bool draggable;
    };
    // Each of the two pages is tried with both values of the setting, so a page that ignored the
    // setting would fail one of its two cases.
    const Case cases[] = {{"QZKA", 0, true}, {"QZKA", 1, false}, {"QZKB", 1, true}, {"QZKB", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " on page " + std::to_string(c.activePage));
        // Written before Open(), because the page takes its first state from the setting when it
        // is opened.
        SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage", c.activePage);
        auto host = Open(RowOf(c.code));
        CStandardGUI_X& gui = Gui(*host);
        const VCPoint<short> strip = EmptySpot(gui, 0), below = EmptySpot(gui, 30);
        const VURect<short> logo = gui.FindControl("logo")->GetGeneralRect1();
        ASSERT_LT(strip.v, 22);
        ASSERT_GE(below.v, 30);
        EXPECT_EQ(c.draggable, host->Alg().m_viewActive);
        LeftButtonHeld held;
        // On the page that is not shown every expected answer falls back to HTCLIENT, even with
        // the button held: its windows are left alone.
        EXPECT_EQ(c.draggable ? HTCAPTION : HTCLIENT, HitTestAt(host->Top(), strip.h, strip.v));
        EXPECT_EQ(c.draggable ? HTTRANSPARENT : HTCLIENT, HitTestAt(host->Child(), strip.h, strip.v));
        EXPECT_EQ(c.draggable ? HTTRANSPARENT : HTCLIENT, HitTestAt(host->Top(), below.h, below.v))
            << "the disable layer and the rest of the page are no caption";
        EXPECT_EQ(HTCLIENT, HitTestAt(host->Child(), logo.left + 2, logo.top + 2));
    }

    // The collapse switch shows the other page: QZKA lets its windows go, and takes them again.
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage", 0);
    auto host = Open(RowOf("QZKA"));
    const VCPoint<short> strip = EmptySpot(Gui(*host), 0);
    // The page opens as the shown one, so the turns let go, take again and let go once more; the
    // last one shows that taking the windows a second time can be undone as well.
    for (long page : {1, 0, 1}) {
        BUFFER_HEADER* buffers = nullptr;
        ASSERT_EQ(0, plugin.VP_UpdatePar(&host->Record(), PARAM_COLLAPSE, page, &buffers));
        LeftButtonHeld held;
        EXPECT_EQ(page == 0 ? HTCAPTION : HTCLIENT, HitTestAt(host->Top(), strip.h, strip.v)) << "page " << page;
    }
}

// The host may make the GUI again at any time: the GUI that goes is held by nothing, and the
// draggable clients take the new one with its window.
TEST_F(GuiPages, AGuiMadeAgainIsTheOneTheDraggableClientsWalk)
{
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage", 0);
    auto host = Open(RowOf("QZKA"));
    PluginInstance& record = host->Record();
    // The clients hold a plain pointer to the GUI. The test compares it with the record's three
    // times: after opening, between the two GUIs, and after the new one has its window.
    const CDraggableClient* clients[] = {&host->Alg().m_firstDraggable, &host->Alg().m_secondDraggable};
    for (const CDraggableClient* client : clients)
        EXPECT_EQ(record.m_GUI, client->m_gui);
    // Both places are noted before the GUI is replaced, because its controls go with it. They stay
    // valid for the new GUI, which lays out the same page.
    const VCPoint<short> strip = EmptySpot(Gui(*host), 0);
    const VURect<short> logo = Gui(*host).FindControl("logo")->GetGeneralRect1();

    ASSERT_EQ(0, plugin.VP_CreateGUI(&record));
    for (const CDraggableClient* client : clients)
        EXPECT_EQ(nullptr, client->m_gui) << "the deleted GUI";
    {
        LeftButtonHeld held;
        EXPECT_EQ(HTCAPTION, HitTestAt(host->Top(), strip.h, strip.v)) << "no GUI: no control to walk";
    }
    // The new GUI is taken through the remaining host calls in order: initialise, give it its
    // window, activate, then one idle step. The clients are expected to have it once that is done.
    ASSERT_EQ(0, plugin.VP_InitGUI(&record));
    ASSERT_EQ(0, plugin.VP_SetWindow(&record));
    ASSERT_EQ(0, plugin.VP_ActivateWindow(&record));
    host->Idle();
    for (const CDraggableClient* client : clients)
        EXPECT_EQ(record.m_GUI, client->m_gui) << "the new GUI";
    // As it is shown (-1), then on the other page and back.
    for (long page : {-1L, 1L, 0L}) {
        BUFFER_HEADER* buffers = nullptr;
        // The first turn, -1, sends no parameter, so it sees the windows just as the re-creation
        // left them.
        if (page >= 0) {
            ASSERT_EQ(0, plugin.VP_UpdatePar(&record, PARAM_COLLAPSE, page, &buffers));
        }
        const bool dragged = page != 1;
        LeftButtonHeld held;
        EXPECT_EQ(dragged ? HTCAPTION : HTCLIENT, HitTestAt(host->Top(), strip.h, strip.v)) << "page " << page;
        EXPECT_EQ(dragged ? HTTRANSPARENT : HTCLIENT, HitTestAt(host->Child(), strip.h, strip.v)) << "page " << page;
        EXPECT_EQ(HTCLIENT, HitTestAt(host->Child(), logo.left + 2, logo.top + 2)) << "its control keeps the click";
    }
}

// These are Itanium C++ ABI names: C1 and C2 are the complete and base object constructors, D1 and
// D0 the complete and deleting destructors, aS the assignment. A changed signature gives another
// name, and programs that import the old one no longer find it.
TEST_F(GuiPages, TheUnicodeTextWindowIsExportedUnderItsDecoratedNames)
{
    // Constructors, copy constructor, assignment, destructors and the drawing slot.
    const char* const names[] = {
        "_ZN12CUnicodeTextC1ER18CGraphicManagerAbs", "_ZN12CUnicodeTextC2ER18CGraphicManagerAbs",
        "_ZN12CUnicodeTextC1ERKS_",                  "_ZN12CUnicodeTextaSERKS_",
        "_ZN12CUnicodeTextD0Ev",                     "_ZN12CUnicodeTextD1Ev",
        "_ZN12CUnicodeText8DrawTextER18CGraphicManagerAbs",
    };
    for (const char* name : names)
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(plugin.Module(), name))) << name;
}

} // namespace
