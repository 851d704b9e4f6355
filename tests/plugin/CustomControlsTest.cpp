// The plug-in's own controls: the Unicode text window, the tooltip slider and the hyperlink
// toggle, made by the algorithm for the GUI description's class types and driven on the pages
// that carry them, built from the plug-in library's own resources.
#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HyperlinkToggle.h"
#include "LocalizedStrings.h"
#include "MyGUI.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginPage.h"
#include "TooltipSlider.h"
#include "UnicodeText.h"

using namespace plugintest;

namespace {

constexpr unsigned long kSystemVolume = 65;
constexpr short kFieldImage = 1017;  // a 160 x 20 value field of the skins

// The host's windows: the plug-in window sits inside its top-level window, not at its corner.
struct HostWindows : TestWindows
{
    HostWindows() : TestWindows("CustomControlsTestWindow", DefWindowProcA, 20, 30, 191, 349) {}
};

// The event that the mouse tests hand in for press, drag and release alike: a point in the plug-in
// window's coordinates with the left button marked as down.
VCEventData LeftButtonAt(VCPoint<short> where)
{
    VCEventData event;
    event.SetWhere(where.h, where.v);
    event.GetMouseButtonPressed()[eMouseButtonLeft] = true;
    return event;
}

std::wstring TooltipText(HWND tooltip)
{
    wchar_t text[260] = {};
    TOOLINFOW tool = {};
    // The V2 size leaves out the structure's last field, which older common controls do not
    // accept.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tool is looked up by hwnd and uId together, so the tooltip itself and 1 must match what
    // the tooltip registered. No match leaves the text empty.
    tool.hwnd = tooltip;
    tool.uId = 1;
    tool.lpszText = text;
    // The length goes in as characters, 260, not as bytes.
    SendMessageW(tooltip, TTM_GETTEXTW, sizeof text / sizeof text[0], reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Loads the plug-in library's resources for each test; the pages are built from them, so SetUp
// stops when there is no container.
class CustomControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, resources.Container());
        ClearSettings();
    }

    PluginResources resources;
};

TEST_F(CustomControls, TheAlgorithmMakesThePluginClassesByTheirExactNames)
{
    Page page(resources, "QZKA");
    struct Case
    {
        const char* name;
        const char* made;  // the class made, or null
    };
    // The name has to match whole and in case: other capitals, a trailing blank, an added letter,
    // a part of a name and the empty name make nothing.
    const Case cases[] = {
        {"HyperlinkToggle", "CHyperlinkToggle"}, {"TooltipSlider", "CTooltipSlider"},
        {"hyperlinktoggle", nullptr},            {"Tooltipslider", nullptr},
        {"HyperlinkToggle ", nullptr},           {"TooltipSliderX", nullptr},
        {"Hyperlink", nullptr},                  {"Toggle", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        std::unique_ptr<cControl_X> control(page.alg->CreateSpecificControls(page.gui.get(), name));
        if (c.made == nullptr) {
            EXPECT_EQ(nullptr, control) << "'" << c.name << "'";
            continue;
        }
        ASSERT_NE(nullptr, control) << c.name;
        const bool hyperlink = dynamic_cast<CHyperlinkToggle*>(control.get()) != nullptr;
        const bool tooltip = dynamic_cast<CTooltipSlider*>(control.get()) != nullptr;
        EXPECT_EQ(std::string(c.made) == "CHyperlinkToggle", hyperlink) << c.name;
        EXPECT_EQ(std::string(c.made) == "CTooltipSlider", tooltip) << c.name;
        EXPECT_EQ(page.gui.get(), control->GetGUI()) << c.name;
    }
}

TEST_F(CustomControls, TooltipSliderMakesItsTooltipAtTheFirstPressAndHidesItAtTheRelease)
{
    Page page(resources, "PXOT");
    auto* slider = dynamic_cast<CTooltipSlider*>(page.gui->FindControl("Volume"));
    ASSERT_NE(nullptr, slider);
    EXPECT_FALSE(slider->GetTooltip().IsCreated()) << "the GUI had no window when it was built";

    HostWindows host;
    VCWindow window(host.child);
    page.gui->SetWindow(window);
    page.alg->m_params[kSystemVolume].SetRealWorldAndUpdate(37.9, eSetupA);
    // The thumb is put where the parameter stands before its centre is asked for; otherwise the
    // press could land beside it.
    slider->SetThumbRect(std::lround(page.alg->m_params[kSystemVolume].m_state[eSetupA]));
    // A press on the thumb grabs it without moving it.
    VCEventData press = LeftButtonAt(slider->GetThumbCenter());
    page.gui->DoMouseDown(nullptr, &press);
    ASSERT_TRUE(slider->GetTooltip().IsCreated());
    // Kept for after Dispose, when the slider is gone and only the handle can still be asked
    // about.
    HWND tooltip = slider->GetTooltip().GetWindow();
    EXPECT_EQ(host.top, GetParent(tooltip)) << "owned by the plug-in window's top-level window";
    EXPECT_TRUE(slider->GetTooltip().IsVisible());
    EXPECT_TRUE(IsWindowVisible(tooltip));
    EXPECT_EQ(L"37", TooltipText(tooltip));
    EXPECT_TRUE(page.alg->m_sliderDragging);

    // Once it knows its size, the tooltip stands left of the thumb, centred on it, wherever the
    // plug-in window sits in its owner.
    VCEventData drag = press;
    VURect<double> valueRect;
    slider->MouseDragSelf(&drag, 0.0, 0.0, &valueRect);
    RECT placed = {};
    GetWindowRect(tooltip, &placed);
    // The slider's coordinates are those of the child window, so they are turned into screen
    // coordinates to compare with GetWindowRect.
    POINT thumb = {slider->GetThumbRect().left, slider->GetThumbCenter().v};
    ClientToScreen(host.child, &thumb);
    EXPECT_NEAR(thumb.x, placed.right, 1) << "its border aside";
    EXPECT_LE(std::abs((placed.top + placed.bottom) / 2 - thumb.y), 1);

    page.gui->DoMouseUp(nullptr, &press);
    EXPECT_FALSE(slider->GetTooltip().IsVisible());
    EXPECT_FALSE(IsWindowVisible(tooltip));
    EXPECT_FALSE(page.alg->m_sliderDragging);
    page.gui->Dispose();
    EXPECT_FALSE(IsWindow(tooltip)) << "the slider's end takes its tooltip";
}

TEST_F(CustomControls, TooltipShowsTheVolumeCutTowardZero)
{
    Page page(resources, "PXOT");
    auto* slider = dynamic_cast<CTooltipSlider*>(page.gui->FindControl("Volume"));
    ASSERT_NE(nullptr, slider);
    HostWindows host;
    VCWindow window(host.child);
    page.gui->SetWindow(window);
    struct Case
    {
        double volume;
        const wchar_t* shown;
    };
    // Cut, not rounded or floored: 37.9 shows 37, -3.7 shows -3 where a floor would give -4, and
    // -0.4 shows 0 without a sign.
    const Case cases[] = {{37.9, L"37"}, {100.0, L"100"}, {0.99, L"0"}, {-0.4, L"0"}, {-3.7, L"-3"}};
    VCEventData drag = LeftButtonAt(VCPoint<short>(0, 0));
    VURect<double> valueRect;
    for (const Case& c : cases) {
        // Written straight into m_realWorld, so the drag shows this number whatever the
        // parameter's own setter would make of it.
        page.alg->m_params[kSystemVolume].m_realWorld[eSetupA] = c.volume;
        // No press comes first: the drag alone must make the tooltip and fill in its text.
        slider->MouseDragSelf(&drag, 0.0, 0.0, &valueRect);
        EXPECT_EQ(c.shown, TooltipText(slider->GetTooltip().GetWindow())) << c.volume;
    }
}

TEST_F(CustomControls, ATooltipSliderMadeOnceTheGuiHasAWindowMakesItsTooltipAtOnce)
{
    Page page(resources, "PXOT");
    HostWindows host;
    VCWindow window(host.child);
    // The window has to be set before the control is made; that is the difference from the slider
    // built with its page, which waits for its first press.
    page.gui->SetWindow(window);
    std::string name = "TooltipSlider";
    std::unique_ptr<cControl_X> control(page.alg->CreateSpecificControls(page.gui.get(), name));
    auto* slider = dynamic_cast<CTooltipSlider*>(control.get());
    ASSERT_NE(nullptr, slider);
    ASSERT_TRUE(slider->GetTooltip().IsCreated());
    EXPECT_FALSE(slider->GetTooltip().IsVisible());
    EXPECT_EQ(host.top, GetParent(slider->GetTooltip().GetWindow()));
}

TEST_F(CustomControls, ReleaseClearsTheDraggingFlagWithoutATooltipWindow)
{
    Page page(resources, "PXOT");
    auto* slider = dynamic_cast<CTooltipSlider*>(page.gui->FindControl("Volume"));
    ASSERT_NE(nullptr, slider);
    // Takes the place of a press, so that the release has a flag to clear though no tooltip was
    // made.
    page.alg->SetSliderDragging(true);
    VCEventData release = LeftButtonAt(slider->GetThumbCenter());
    slider->MouseUpSelf(&release);
    EXPECT_FALSE(slider->GetTooltip().IsCreated());
    EXPECT_FALSE(page.alg->m_sliderDragging);
    EXPECT_FALSE(slider->EnsureTooltip()) << "still no window to own it";
}

TEST_F(CustomControls, HyperlinkToggleShowsTheHandOnlyWhileHovered)
{
    Page page(resources, "MNSE");
    auto* logo = dynamic_cast<CHyperlinkToggle*>(page.gui->FindControl("logo"));
    ASSERT_NE(nullptr, logo);
    VCEventData over = LeftButtonAt(VCPoint<short>(logo->GetGeneralRect1().left, logo->GetGeneralRect1().top));
    bool changed = false;
    logo->MouseOver(&over, true, &changed);
    // IDC_HAND is a shared system cursor, so loading it again gives the same handle and the
    // comparison holds.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_HAND), VCCursorUtilities::GetCursor());
    logo->MouseOver(&over, false, &changed);
    EXPECT_EQ(nullptr, VCCursorUtilities::GetCursor());
}

// Every pixel of the rectangle.
std::vector<uint32_t> Pixels(const CGraphicManagerAbs& gm, const VURect<short>& rect)
{
    // Row by row, with bottom and right left out; two results compare point by point only for
    // rectangles of the same size.
    std::vector<uint32_t> pixels;
    for (short y = rect.top; y < rect.bottom; ++y)
        for (short x = rect.left; x < rect.right; ++x)
            pixels.push_back(gm.GetPixel(x, y));
    return pixels;
}

// No page of the GUI description shows the label parameters, and only the variants of one maker
// localise them: controls of the test's own show them on such a variant's GUI.
// A control of the page that shows a label parameter in a text window of its own (no page of the
// variants that localise their labels has one).
cControl_X* AddLabelControl(Page& page, unsigned long param, const VURect<short>& rect)
{
    // The GUI's lists and the parameter's list hold plain pointers, so control and window must
    // outlive this function and are not deleted here.
    auto* control = new CToggle_X(page.gui.get());
    control->SetName("Label" + std::to_string(param));
    control->m_generalRect1 = rect;
    VCParamRegistrationData& registration = control->AddParam(param, 1u << eRegisterNone);
    auto* window = new VCStaticText(*page.gui->GetGM());
    window->SetDrawableRect(rect);
    window->m_justification = eJustifyLeft;
    // The same text window is the registration's value window and one of the GUI's text windows;
    // the localised label later takes over its place and justification.
    registration.m_valueWin = window;
    page.gui->m_textWindows.push_back(window);
    page.gui->m_controls.push_back(control);
    page.alg->m_params[param].m_controls.push_back(control);
    return control;
}

TEST_F(CustomControls, LabelsOfAVariantThatLocalisesThemAreDrawnInTheUsersLanguage)
{
    // Showing the GUI changes the thread's locale, so it is kept and put back at the end for the
    // tests that follow.
    const LCID original = GetThreadLocale();
    // 1031 is German (Germany), the language the thread has to take on when the window is shown.
    SetDword(HKEY_CURRENT_USER, kLanguageKey, "LangID", 1031);
    Page page(resources, "QSWA");
    ASSERT_TRUE(page.gui->m_controls.empty());
    CGraphicManagerAbs& gm = *page.gui->GetGM();
    struct Label
    {
        unsigned long param;
        UINT stringId;
    };
    const Label labels[] = {{13, 800}, {14, 801}, {15, 802}, {9, 803}, {16, 811}, {17, 813}, {18, 814}, {20, 817}};
    std::vector<cControl_X*> controls;
    // Rectangles are top, left, bottom, right: eight rows 20 high and 24 apart, the last from 172
    // to 192, within the view of 200.
    for (size_t i = 0; i < std::size(labels); ++i)
        controls.push_back(AddLabelControl(page, labels[i].param,
                                           VURect<short>(static_cast<short>(4 + 24 * i), 4, static_cast<short>(24 + 24 * i), 124)));
    HostWindows host;
    VCWindow window(host.child);
    page.gui->SetWindow(window);
    ASSERT_TRUE(gm.SetViewSize(200, 200));
    // The labels as drawn before the window is shown, while they are still in English, to compare
    // with later.
    std::vector<std::vector<uint32_t>> english;
    for (cControl_X* control : controls) {
        control->Draw(gm);
        english.push_back(Pixels(gm, control->GetGeneralRect1()));
    }

    page.gui->ActivateWindow(window);
    EXPECT_EQ(1031u, LANGIDFROMLCID(GetThreadLocale()));
    CGraphicManagerAbs reference;
    ASSERT_TRUE(reference.SetViewSize(200, 200));
    for (size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(labels[i].param);
        wchar_t german[500] = {}, neutral[500] = {};
        ASSERT_GT(LoadStringOfLanguage(resources.Module(), labels[i].stringId, 1031, german, 500), 0);
        // A string may read the same in both languages; the neutral text tells, further down,
        // whether the pictures must differ at all.
        LoadStringOfLanguage(resources.Module(), labels[i].stringId, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                             neutral, 500);
        auto* label = dynamic_cast<CUnicodeText*>((*controls[i]->GetParamDataVec())[0].GetLabelWin());
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(controls[i]->GetGeneralRect1().left, label->m_rect.left) << "in its text window's place";
        EXPECT_EQ(eJustifyLeft, label->m_justification);

        // Drawn on a clear ground as before, whatever the status logic made of the label.
        controls[i]->ClearDisabled();
        gm.FillRect(controls[i]->GetGeneralRect1(), VCRGBAColor(0, 0, 0));
        controls[i]->Draw(gm);
        const std::vector<uint32_t> drawn = Pixels(gm, controls[i]->GetGeneralRect1());
        if (std::wstring(german) != neutral) {
            EXPECT_NE(english[i], drawn) << "no longer the English label";
        }
        // Assigning the VCStaticText part takes over the label's place and look; m_gm and
        // m_renderedText are then set anew, so that this text renders in reference and does not
        // share the label's rendering.
        CUnicodeText expected(reference);
        static_cast<VCStaticText&>(expected) = *label;
        expected.m_gm = &reference;
        expected.m_renderedText = nullptr;
        expected.m_unicodeText = german;
        // Drawing also cuts a text that is too wide, so the comparison with the label's text comes
        // after it.
        expected.DrawText(reference);
        EXPECT_EQ(expected.m_unicodeText, label->m_unicodeText) << "the German text, cut alike";
        EXPECT_EQ(Pixels(reference, controls[i]->GetGeneralRect1()), drawn) << "drawn as the German text";
    }
    SetThreadLocale(original);
}

// The host makes the GUI again (a second VP_CreateGUI, then VP_InitGUI) after the window was shown:
// the new GUI's labels are localised when it is shown, once.
TEST_F(CustomControls, AGuiMadeAgainGetsTheLocalisedLabelsWhenItIsShown)
{
    Page page(resources, "QSWA");
    HostWindows host;
    VCWindow window(host.child);
    page.gui->ActivateWindow(window);
    // ForgetGui still needs the old GUI's pointer, so both calls come before MakeGui makes the new
    // one.
    page.gui->Dispose();
    page.alg->ForgetGui(page.gui.get());
    page.MakeGui(resources);
    cControl_X* reset = AddLabelControl(page, PARAM_RESET, VURect<short>(4, 4, 24, 124));
    // Counted with the test's own text window already in: the first showing adds the label window,
    // the second must find it and add none.
    const size_t windows = page.gui->m_textWindows.size();

    for (int shown = 1; shown <= 2; ++shown) {
        page.gui->ActivateWindow(window);
        EXPECT_NE(nullptr, dynamic_cast<CUnicodeText*>((*reset->GetParamDataVec())[0].GetLabelWin())) << shown;
        EXPECT_EQ(windows + 1, page.gui->m_textWindows.size()) << "one label window, however often it is shown";
    }
}

// A back buffer with the field image as every text's background.
class UnicodeText : public CustomControls
{
protected:
    void SetUp() override
    {
        CustomControls::SetUp();
        gm.SetResContainer(resources.Container());
        alone.SetResContainer(resources.Container());
        ASSERT_TRUE(gm.SetViewSize(200, 40));
        ASSERT_TRUE(alone.SetViewSize(200, 40));
        Fill(VCRGBAColor(0, 0, 0));
    }

    std::unique_ptr<CUnicodeText> Label(const std::wstring& text, short width)
    {
        auto label = std::make_unique<CUnicodeText>(gm);
        // Top 10, left 10 is the corner where Fill puts the field image in alone; the two must
        // agree, or Marked would count the image itself.
        label->SetDrawableRect(VURect<short>(10, 10, 30, static_cast<short>(10 + width)));
        label->m_background = CVOImage(kFieldImage);
        label->m_textColor = VCRGBAColor(255, 255, 255);
        label->m_unicodeText = text;
        return label;
    }
    void Fill(const VCRGBAColor& color)
    {
        // Both buffers get the same ground, but only alone gets the field image: in gm the label
        // has to draw it, so what still differs afterwards is text.
        for (CGraphicManagerAbs* each : {&gm, &alone})
            each->FillRect(VURect<short>(0, 0, 40, 200), color);
        CVOImage field(kFieldImage);
        alone.DrawImage(field, VCPoint<short>(10, 10));
    }
    // Pixels in the rectangle that differ from the field image drawn alone on the same ground.
    long Marked(const VURect<short>& rect)
    {
        long marked = 0;
        for (short y = rect.top; y < rect.bottom; ++y)
            for (short x = rect.left; x < rect.right; ++x)
                marked += gm.GetPixel(x, y) != alone.GetPixel(x, y) ? 1 : 0;
        return marked;
    }

    // The labels draw here and their rendered texts are counted here; as a member of the fixture
    // it outlives a test's labels, which refer to it.
    CGraphicManagerAbs gm;
    // The field image without text, for Marked to compare with.
    CGraphicManagerAbs alone;
};

TEST_F(UnicodeText, ALabelWiderThanItsWindowIsCutWithAnEllipsisAndStaysCut)
{
    const std::wstring whole = L"Kopfh\u00f6rererkennung aktivieren";
    auto label = Label(whole, 60);
    label->DrawText(gm);
    const std::wstring cut = label->m_unicodeText;
    ASSERT_LT(cut.size(), whole.size());
    EXPECT_EQ(L"...", cut.substr(cut.size() - 3));
    EXPECT_EQ(whole.substr(0, cut.size() - 3), cut.substr(0, cut.size() - 3));
    EXPECT_LE(gm.StringWidth(cut, label->m_font), 60);
    EXPECT_GT(Marked(label->m_rect), 0) << "the text is drawn";
    // The field image is 160 wide and runs from 10 to 170, so this strip is its part right of the
    // 60 wide window; text spilling over would count.
    EXPECT_EQ(0, Marked(VURect<short>(10, 70, 30, 170))) << "nothing beyond the window";

    // A wider window later does not bring the cut characters back; drawn, it waits for no refresh.
    label->SetDrawableRect(VURect<short>(10, 10, 30, 190));
    label->SetRefresh();
    ASSERT_TRUE(label->NeedRefresh());
    label->DrawText(gm);
    EXPECT_FALSE(label->NeedRefresh());
    EXPECT_GT(Marked(label->m_rect), 0);
    EXPECT_EQ(cut, label->m_unicodeText);
    // Two draws, one rendered text: the second does not leave another behind.
    EXPECT_EQ(1u, gm.GetNumRenderedTexts());
    label.reset();
    EXPECT_EQ(0u, gm.GetNumRenderedTexts()) << "its end releases the rendered text";
}

TEST_F(UnicodeText, AnEmptyLabelDrawsOnlyItsBackground)
{
    // A ground other than black, so that a text rectangle filled with black would show.
    Fill(VCRGBAColor(200, 30, 30));
    auto label = Label(L"", 100);
    label->DrawText(gm);
    EXPECT_EQ(0, Marked(label->m_rect)) << "the background image and nothing else";
    EXPECT_EQ(0u, gm.GetNumRenderedTexts());
}

TEST_F(UnicodeText, ACopyRendersItsOwnTextAndOutlivesTheOriginal)
{
    auto label = Label(L"Musik", 100);
    label->DrawText(gm);
    auto copy = std::make_unique<CUnicodeText>(*label);
    EXPECT_EQ(L"Musik", copy->m_unicodeText);
    // A rendered text belongs to one label; a copy that shared it would be left with a released
    // one when the original goes.
    EXPECT_EQ(nullptr, copy->m_renderedText);
    label.reset();
    copy->DrawText(gm);
    EXPECT_GT(Marked(copy->m_rect), 0);
    CUnicodeText assigned(gm);
    assigned = *copy;
    assigned.DrawText(gm);
    // The copy's and the assigned label's; the original's went with it.
    EXPECT_EQ(2u, gm.GetNumRenderedTexts());
    copy.reset();
    EXPECT_EQ(1u, gm.GetNumRenderedTexts());
}

} // namespace
