// The skinned GUI at work on a description of the tests' own (TestGui.dll beside the program): the
// controls built from it, what they draw into the back buffer, and the mouse and key messages to
// the window going through the parameter model.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "BackBufferPng.h"
#include "Control.h"
#include "Controls.h"
#include "Graph.h"
#include "PresetModel.h"
#include "ProgramFolder.h"
#include "StandardGUI.h"
#include "TestWindows.h"

namespace {

// The values index the algorithm's m_params and must agree with the parameter order in the
// description the controls are built from. The underlying type is that of the ids passed to
// ParamChangedSelf, so the enumerators compare directly with the recorded ids.
enum Param : unsigned long
{
    kPower = 0,
    kMode = 1,
    kLevel = 2,
    kDrive = 3,
    kTone = 4,
    kMeter = 5,
    kSource = 6,
    kChannel = 7,
    kBandState = 8,
    kBandFreq = 9,
    kBandGain = 10,
    kBandQ = 11,
    kGraph = 12,
    kLabel = 13,
    kBypass = 14,
};

// The test skins' colours (MakeTestSkins.cpp), as the back buffer holds them: 0xRRGGBB.
const uint32_t kBackground = 0x141E3C;
const uint32_t kToggleOff = 0x5A5A5A;
const uint32_t kToggleOn = 0x28C850;
const uint32_t kThumb = 0xDC2828;
const uint32_t kTrack = 0x3C3C3C;
const uint32_t kMeterUnlit = 0x1E3C1E;
const uint32_t kMeterLit = 0xF0DC00;
const uint32_t kMarker = 0xFAFAFA;
const uint32_t kMarkerHeld = 0xFF8000;
const uint32_t kGraphBackground = 0x0A0A0A;
const uint32_t kRadioOff = 0x323232;
const uint32_t kRadioOn = 0xC8C8FF;
const uint32_t kDisabledImage = 0xC800C8;
const uint32_t kCurve = 0x00FFE4;

// Frame k of the knob sequence.
uint32_t KnobFrame(int k)
{
    // Each frame has a colour of its own, so one pixel tells which frame was drawn: frame 4 is red
    // 120, green 40, blue 120, or 0x782878. Red fits its byte only up to k = 8; the frames in use
    // are 0 to 7.
    return (uint32_t(30 * k) << 16) | (40u << 8) | uint32_t(200 - 20 * k);
}

// The disabled look of an opaque colour: each channel halfway to the colour's grey, three
// quarters as bright.
uint32_t Dimmed(uint32_t color)
{
    const uint32_t r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    // The weights add up to 256, so the shift by 8 brings the sum back to 0 to 255. For kThumb
    // (220, 40, 40) the sum is 24100 and the grey 94.
    const uint32_t grey = (77 * r + 150 * g + 29 * b) >> 8;
    // Half times three quarters is three eighths, hence times 3 and a shift by 3. kThumb's red
    // gives (220 + 94) * 3 >> 3 = 117 and its green and blue 50, so the result is 0x753232. The
    // bits shifted out are dropped, not rounded, and the tests compare the pixel exactly.
    return ((((r + grey) * 3) >> 3) << 16) | ((((g + grey) * 3) >> 3) << 8) | (((b + grey) * 3) >> 3);
}

// A control the library does not make, which the algorithm makes instead.
class CustomToggle : public CToggle_X
{
public:
    // The copier names this class, so that copying a GUI makes a CustomToggle again. The test of
    // the copied GUI compares the exact types of each pair of controls.
    explicit CustomToggle(CStandardGUI_X* gui) : CToggle_X(gui) { SetCopier(&cControl_X::CopyOf<CustomToggle>); }
};

// The algorithm of the test module: it records the hooks the GUI reaches.
class TestAlgorithm : public cALGORITHM
{
public:
    TestAlgorithm(const VorlaComponentInfo& component, VTResContainerType* container)
        : cALGORITHM(component, container), presets(CPublicAlg(this))
    {
    }
    CPresetsManager* GetPresetsManager() override { return &presets; }
    // Only records the id. Tests clear the list before a gesture and then look whether it stayed
    // empty, which shows that a refused or ineffective gesture did not even notify the algorithm.
    long ParamChangedSelf(unsigned long param) override
    {
        changed.push_back(param);
        return 0;
    }
    long ParamRefreshedSelf(unsigned long param) override
    {
        refreshed.push_back(param);
        // The override takes the mark back itself. The tests rely on this cycle: a change leaves
        // eChangeMarkRedraw, and after the next Idle() the mark is eChangeMarkNone again.
        m_params[param].m_changeMark = eChangeMarkNone;
        return 0;
    }
    // Every class name asked for is recorded, known or not. A null result means that the algorithm
    // has no such control either; the build then leaves the controller out and traces it, as with
    // Knobby.
    cControl_X* CreateSpecificControls(CStandardGUI_X* gui, std::string& className) override
    {
        asked.push_back(className);
        return className == "CustomThing" ? new CustomToggle(gui) : nullptr;
    }

    CPresetsManager presets;
    std::vector<unsigned long> changed;
    std::vector<unsigned long> refreshed;
    std::vector<std::string> asked;
};

// The type is the same for all tests; the subtype selects which sub-component's controllers are
// built, TST1 for most tests and TST2 for OtherSubComponent.
VorlaComponentInfo Component(const char* subType)
{
    VorlaComponentInfo component;
    component.m_type = VCFourCC(VFourCCValue("TGUI"));
    component.m_subType = VCFourCC(VFourCCValueOf(subType));
    return component;
}

// A host's window with the plug-in's child window, as the host embeds it.
struct HostWindows : TestWindows
{
    // The size is that of the described view, so a point in a message to the child window is the
    // same point in the back buffer.
    HostWindows() : TestWindows("GuiControlsTestWindow", DefWindowProcA, 0, 0, 320, 200) {}
};

class GuiAtWork : public ::testing::Test
{
protected:
    GuiAtWork() : GuiAtWork("TST1") {}
    // Brings the GUI up in the order a host would need: build, finish, attach to the window, then
    // one idle step. Each test therefore starts with a drawn back buffer and with the marks of the
    // start already handled.
    explicit GuiAtWork(const char* subType)
        : module(LoadLibraryA(BesideTestProgram("TestGui.dll").c_str())),
          container(module),
          algorithm(Component(subType), &container),
          gui(&container),
          window(host.child)
    {
        // The two point at each other before the build, because InitDefaultGUI already asks the
        // algorithm for controls.
        gui.m_algorithm = &algorithm;
        algorithm.m_GUI = &gui;
        // The result is kept for a test to check, since GoogleTest's ASSERT_ macros return from
        // the function and cannot be used in a constructor.
        buildResult = gui.InitDefaultGUI(&algorithm);
        gui.FinishCreate();
        gui.ActivateWindow(window);
        Idle();
    }
    ~GuiAtWork() override
    {
        // Runs before any member is destroyed, so the host window, the algorithm and the container
        // still exist while the GUI lets go of them.
        gui.Dispose();
    }

    // One idle step of the host: the algorithm's (the change marks), then the GUI's (the drawing).
    void Idle()
    {
        // The order matters: the algorithm's step turns change marks into areas to redraw, and the
        // GUI's step draws them. The other way round, a change would reach the back buffer one
        // idle later.
        algorithm.DoIdle(1);
        gui.DoIdle();
    }
    // Reads the back buffer and not the screen, so a result does not depend on what covers the
    // window. A change shows here only after an idle step.
    uint32_t Pixel(short x, short y) const { return gui.GetGM()->GetPixel(x, y); }
    // The state counts the parameter's steps, while RealWorld() gives the value in its unit: Drive
    // at state 36 of 48 is 6 dB, and at 48 it is 12 dB. Both read setup A, whichever setup is
    // active.
    double State(Param p) const { return algorithm.m_params[p].m_state[eSetupA]; }
    double RealWorld(Param p) const { return algorithm.m_params[p].m_realWorld[eSetupA]; }
    cControl_X* Control(const char* name) const { return gui.FindControl(name); }

    // Each coordinate is packed into 16 bits. A negative one, such as the y of -400 in a drag
    // beyond the window, survives as long as the receiver reads the word as signed.
    LPARAM At(int x, int y) const { return MAKELPARAM(x, y); }
    void Press(int x, int y) { SendMessageA(host.child, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(int x, int y, bool held = true) { SendMessageA(host.child, WM_MOUSEMOVE, held ? MK_LBUTTON : 0, At(x, y)); }
    void Release(int x, int y) { SendMessageA(host.child, WM_LBUTTONUP, 0, At(x, y)); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }
    // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates, so the point is
    // converted first. The high word holds the turn in units of WHEEL_DELTA, negative for a turn
    // towards the user.
    void Wheel(int x, int y, int notches)
    {
        POINT screen = {x, y};
        ClientToScreen(host.child, &screen);
        SendMessageA(host.child, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    }
    void Key(int key) { SendMessageA(host.child, WM_KEYDOWN, static_cast<WPARAM>(key), 1); }
    // Writes the picture beside the program for a person to look at. Only the writing is checked;
    // the picture is not compared with anything.
    void Save(const char* name) const
    {
        EXPECT_TRUE(SaveBackBufferPng(*gui.GetGM(), BesideTestProgram(name))) << name;
    }

    // Members are constructed in the order declared here: the container takes the module, the
    // algorithm and the GUI take the container, and the window takes the host's child. Reordering
    // them would hand over members not yet constructed.
    HostWindows host;
    HMODULE module;
    VTResContainerType container;
    TestAlgorithm algorithm;
    CStandardGUI_X gui;
    VCWindow window;
    long buildResult = 0;
};

TEST_F(GuiAtWork, BuildsTheSubComponentsControllersWithTheirClassesAndBindings)
{
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(0, buildResult);
    VURect<short> view;
    gui.GetViewRect(&view);
    EXPECT_EQ(320, view.Width());
    EXPECT_EQ(200, view.Height());
    EXPECT_TRUE(gui.m_guiFlags.Has(vo::GuiFlags_type::eNoSelectRect));
    EXPECT_EQ(101, gui.GetBackground().GetResID());
    EXPECT_TRUE(gui.GetBackground().IsTextureLoaded());

    struct Row
    {
        const char* name;
        bool (*isClass)(const cControl_X*);
        long leadParam;
        size_t registrations;
    };
// dynamic_cast also accepts a derived class, so a CustomToggle would pass as a CToggle_X; its own
// row asks for the derived class. A lambda without captures converts to the plain function pointer
// in Row.
#define CLASS(T) [](const cControl_X* c) { return dynamic_cast<const T*>(c) != nullptr; }
    // The rows stand in build order, as rows[i] is compared with m_controls[i]. A controller with
    // a bad image or a bad parameter is still built and has a row; one with a bad class, a bad
    // rectangle or no class is not built and appears only in the traces.
    const Row rows[] = {
        {"Power", CLASS(CToggle_X), kPower, 1},      {"Mode", CLASS(CToggle_X), kMode, 1},
        {"Bypass", CLASS(CToggle_X), kBypass, 1},    {"Level", CLASS(CSlider_X), kLevel, 1},
        {"Drive", CLASS(CSlider_X), kDrive, 1},      {"Tone", CLASS(CDigitDisplay_X), kTone, 1},
        {"Meter", CLASS(CVuMeter_X), kMeter, 1},     {"Source", CLASS(CPopup_X), kSource, 1},
        {"Channel", CLASS(CRadioButton_X), kChannel, 1}, {"Curve", CLASS(VCGraph), kGraph, 1},
        {"Band1", CLASS(CMarker_X), kBandFreq, 4},   {"Caption", CLASS(CDigitDisplay_X), kLabel, 1},
        {"Custom", CLASS(CustomToggle), kPower, 1},  {"Shared", CLASS(CToggle_X), kMode, 1},
        {"BadImage", CLASS(CToggle_X), kMode, 1},    {"BadPng", CLASS(CToggle_X), kMode, 1},
        {"BadParam", CLASS(CToggle_X), kBypass, 1},
    };
#undef CLASS
    // A fatal check, because the loop below indexes rows by the number of controls and would read
    // past the array if there were more.
    ASSERT_EQ(sizeof rows / sizeof rows[0], gui.GetNumControllers());
    for (size_t i = 0; i < gui.m_controls.size(); ++i) {
        const Row& row = rows[i];
        const cControl_X* control = gui.m_controls[i];
        EXPECT_STREQ(row.name, control->GetNamePtr()) << i;
        EXPECT_TRUE(row.isClass(control)) << row.name;
        EXPECT_EQ(row.leadParam, static_cast<long>(control->GetLeadParamIndex())) << row.name;
        EXPECT_EQ(row.registrations, control->m_paramData.size()) << row.name;
        // Every registration that updates the control is among its parameter's registered controls.
        for (const VCParamRegistrationData& r : control->m_paramData) {
            const std::list<cControl_X*>& registered = algorithm.m_params[r.GetParamID()].m_controls;
            // Exactly one: a control that was not registered fails here, and so does one
            // registered twice.
            EXPECT_EQ(1, std::count(registered.begin(), registered.end(), control)) << row.name;
        }
    }
    // The complete list, in order. It shows that the algorithm is asked only for classes the
    // library cannot make itself, and not for the toggles, sliders and other controls in the rows
    // above.
    EXPECT_EQ((std::vector<std::string>{"CustomThing", "Knobby"}), algorithm.asked);

    CMarker_X* band = dynamic_cast<CMarker_X*>(Control("Band1"));
    VCGraph* curve = dynamic_cast<VCGraph*>(Control("Curve"));
    ASSERT_NE(nullptr, band);
    // Marker and graph are linked both ways: the marker knows its home, and the graph lists the
    // marker.
    EXPECT_EQ(curve, band->GetMarkerHome());
    EXPECT_EQ(std::vector<CMarker_X*>{band}, curve->GetMarkers());
    EXPECT_EQ(0u, band->GetIndex());
    ASSERT_NE(nullptr, curve->m_graphData);
    EXPECT_EQ("DrawLineStrip", curve->m_graphData->m_type);

    std::vector<std::string> tabs;
    for (const cControl_X* control : gui.GetTabOrder(false))
        tabs.push_back(control->GetNamePtr());
    EXPECT_EQ((std::vector<std::string>{"Power", "Mode", "Level", "Drive", "Tone"}), tabs);
    EXPECT_EQ(2u, gui.GetTabOrder(true).size());

    // What could not be built, and why.
    const std::vector<std::string> expected = {
        "no PNG_ 9999 (BadImage)",
        "no PNG_ 199 (BadPng)",
        "image id 70000 does not read (BadPng)",
        "no parameter PARAM_NOPE (BadParam)",
        "unknown RegisterType Sideways (BadParam)",
        "no control of class Knobby (BadClass)",
        "ControlRect missing or malformed (BadRect)",
        "controller without a Class Type (NoClass)",
    };
    // The whole list is compared, so an additional trace or another order fails too. One
    // controller can leave several traces, as BadPng and BadParam do.
    EXPECT_EQ(expected, gui.GetBuildTraces());
}

// The same module and set-up with the other subtype, so that only the choice of the controllers
// differs.
class OtherSubComponent : public GuiAtWork
{
protected:
    OtherSubComponent() : GuiAtWork("TST2") {}
};

TEST_F(OtherSubComponent, ShowsOnlyItsOwnControllersOverABackgroundThatIsNotThere)
{
    // Shared is also among the first sub-component's controls, so one controller can belong to
    // both. Fatal, since the two controls are indexed next.
    ASSERT_EQ(2u, gui.GetNumControllers());
    EXPECT_STREQ("Shared", gui.m_controls[0]->GetNamePtr());
    EXPECT_STREQ("OnlyTwo", gui.m_controls[1]->GetNamePtr());
    EXPECT_EQ(std::vector<std::string>{"image id 150041 does not read (background)"}, gui.GetBuildTraces());
    // No background image: the view is black where no control stands.
    EXPECT_EQ(0u, Pixel(80, 40));
    EXPECT_EQ(kToggleOff, Pixel(20, 10));
}

TEST_F(GuiAtWork, DrawsEachControlInItsStateIntoTheBackBuffer)
{
    for (int i = 0; i < 100; ++i) {
        // A curve at +4.5 dB (state 135 of the gain axis) over the whole axis.
        VCPoint<short>& point = algorithm.m_params[kGraph].m_graph[eSetupA].at(i);
        // Spreads the 100 points from 0 at i = 0 to the full extent at i = 99, hence the division
        // by 99 and not 100.
        point.h = static_cast<short>(std::lround(kGraphPointsExtent * i / 99.0));
        // The gain axis has 180 states with 0 dB at 90, so 135 is 45 steps of 0.1 dB above it. On
        // the screen that is y = 189 - 135 / 180 * 79, about 130, where the curve is probed below.
        point.v = 135;
    }
    // Writing the points directly goes round the parameter's own update, so the mark is set by
    // hand; it is what makes the next idle redraw the graph.
    algorithm.m_params[kGraph].m_changeMark = eChangeMarkRedraw;
    Idle();
    Save("gui-controls-test.png");

    struct Probe
    {
        const char* what;
        short x, y;
        uint32_t color;
    };
    // The places follow from the starting values. The thumb stands at y = 145 - 50 = 95. Drive at
    // state 24 of 48 gives 24 / 48 * 7 = 3.5, drawn as frame 4. On the logarithmic axis 1 kHz lies
    // at 100 + 159 * ln(1000 / 16) / ln(22000 / 16), which is x = 191.
    const Probe probes[] = {
        {"background", 5, 195, kBackground},
        {"toggle off", 30, 20, kToggleOff},
        {"slider thumb at 50 of 100", 20, 95, kThumb},
        {"slider track above the thumb", 20, 60, kTrack},
        {"knob frame 4 of 8 at 0 dB", 66, 56, KnobFrame(4)},
        {"meter lit up to half", 165, 95, kMeterLit},
        {"meter unlit above", 165, 45, kMeterUnlit},
        {"radio button 0 on", 190, 80, kRadioOn},
        {"radio button 0 on across its whole width", 198, 75, kRadioOn},
        {"radio button 1 off", 210, 80, kRadioOff},
        {"graph background", 105, 115, kGraphBackground},
        {"marker at 1 kHz and 0 dB", 191, 150, kMarker},
        {"curve at +4.5 dB", 120, 130, kCurve},
        {"text window's background", 101, 41, 0x000000},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.color, Pixel(p.x, p.y)) << p.what << std::hex << " got 0x" << Pixel(p.x, p.y);

    // Texts: some pixels of the text windows are lit (the value of Tone, the label, the level).
    auto litIn = [this](short left, short top, short right, short bottom, uint32_t background) {
        // Counts the pixels that differ from the background, with right and bottom left out. The
        // callers ask for more than a handful and not for an exact number, so the checks do not
        // depend on how the font's glyphs are rendered.
        int lit = 0;
        for (short y = top; y < bottom; ++y)
            for (short x = left; x < right; ++x)
                lit += Pixel(x, y) != background ? 1 : 0;
        return lit;
    };
    EXPECT_GT(litIn(100, 40, 148, 54, 0x000000), 5) << "Tone's value";
    EXPECT_EQ(0, litIn(100, 40, 112, 54, 0x000000)) << "Tone's value is right-justified";
    EXPECT_GT(litIn(250, 10, 310, 24, kBackground), 5) << "the label";
    EXPECT_GT(litIn(2, 152, 42, 166, kBackground), 5) << "the level's value";
    // A redraw of the text window's area alone (outside its slider) draws the text again.
    gui.SetRefresh(VURect<short>(152, 2, 166, 42));
    // VURect takes top and left first, while litIn takes left and top: both calls here mean the
    // same area, x 2 to 42 and y 152 to 166.
    gui.DoIdle();
    EXPECT_GT(litIn(2, 152, 42, 166, kBackground), 5) << "the level's value, drawn again";
    EXPECT_EQ("50 %", Control("Level")->m_valueText);
    EXPECT_EQ("Hello", Control("Caption")->m_valueText);
    EXPECT_EQ("Line", Control("Source")->m_valueText);

    // A text with a line break inside shows two lines, one above the other; a break at its end
    // adds none.
    algorithm.m_params[kLabel].SetLabelString("Top\r\nBottom\r\n");
    // As with the graph's points, the new label is followed by a mark set by hand to have it
    // drawn.
    algorithm.m_params[kLabel].m_changeMark = eChangeMarkRedraw;
    Idle();
    EXPECT_GT(litIn(250, 10, 310, 19, kBackground), 5) << "the first line, above the middle";
    EXPECT_GT(litIn(250, 30, 310, 38, kBackground), 5) << "the second line, below it";
    algorithm.m_params[kLabel].SetLabelString("Hello\r\n");
    algorithm.m_params[kLabel].m_changeMark = eChangeMarkRedraw;
    Idle();
    EXPECT_GT(litIn(250, 19, 310, 30, kBackground), 5) << "one line, in the middle";
    // Neither count can be negative, so a sum of 0 means that both strips are empty.
    EXPECT_EQ(0, litIn(250, 10, 310, 18, kBackground) + litIn(250, 31, 310, 38, kBackground))
        << "nothing above or below it";
}

TEST_F(GuiAtWork, RedrawsOnlyWhatChangedAndShowsTheNewState)
{
    // The constructor has already idled once, so nothing is waiting and a further idle must leave
    // the count as it is.
    const uint64_t before = gui.m_redrawCount;
    Idle();
    EXPECT_EQ(before, gui.m_redrawCount) << "nothing changed, nothing drawn";

    // A toggle's two states differ where their images differ; the slider's thumb moves.
    algorithm.UpdateParamState(kPower, 1);
    algorithm.UpdateParamState(kLevel, 80);
    EXPECT_FALSE(gui.IsRedrawPending()) << "drawn at the next idle, through the change marks";
    // The idle step is taken apart here: after the algorithm's half the areas can be examined
    // before the GUI's half runs.
    algorithm.DoIdle(1);
    std::vector<VURect<short>> areas;
    gui.FlushRedraw(&areas);
    // The two toggles of the power, and the slider with its text: the knob beside them and the
    // graph are not drawn.
    EXPECT_EQ(3u, areas.size());
    for (const VURect<short>& area : areas)
        EXPECT_LE(area.right, 50) << area.left << "," << area.top;
    gui.DoIdle();
    EXPECT_EQ(kToggleOn, Pixel(30, 20));
    EXPECT_EQ(kThumb, Pixel(20, 65));   // 145 - 80
    EXPECT_EQ(kTrack, Pixel(20, 95));   // where the thumb was
    EXPECT_EQ(kToggleOff, Pixel(80, 20)) << "the other toggle is left alone";
    EXPECT_EQ(eChangeMarkNone, algorithm.m_params[kPower].m_changeMark);
    EXPECT_GE(std::count(algorithm.refreshed.begin(), algorithm.refreshed.end(), kPower), 1);
}

TEST_F(GuiAtWork, ADisabledControlIsDrawnAsDisabledAndRefusesTheMouse)
{
    // The mode is set on the parameter, not on the control, which follows at the next idle. Bypass
    // has an image of its own for this state and Level has none, so both ways of drawing are
    // covered.
    algorithm.m_params[kBypass].UpdateDisabledMode(true, eSetupA);
    algorithm.m_params[kLevel].UpdateDisabledMode(true, eSetupA);
    Idle();
    Save("gui-controls-test-disabled.png");
    EXPECT_TRUE(Control("Bypass")->IsDisabled());
    EXPECT_EQ(kDisabledImage, Pixel(130, 20)) << "its disabled image";
    EXPECT_EQ(Dimmed(kThumb), Pixel(20, 95)) << "dimmed, without a disabled image";
    EXPECT_EQ(kBackground, Pixel(12, 60)) << "what lies behind it, in its rectangle, is left as it is";
    // Tries a click and a drag. Were the slider enabled, moving from y 95 to 60 would take it from
    // 50 to 85; the states must stay and the algorithm must not be notified.
    Click(130, 20);
    Press(20, 95);
    Move(20, 60);
    Release(20, 60);
    EXPECT_EQ(0.0, State(kBypass));
    EXPECT_EQ(50.0, State(kLevel));
    EXPECT_TRUE(algorithm.changed.empty());

    algorithm.m_params[kLevel].UpdateDisabledMode(false, eSetupA);
    Idle();
    EXPECT_EQ(kThumb, Pixel(20, 95));
    EXPECT_FALSE(Control("Level")->IsDisabled());
}

TEST_F(GuiAtWork, MouseMessagesToTheWindowChangeParametersThroughTheModel)
{
    // A toggle that changes on the press.
    Press(20, 20);
    // SendMessage returns only after the window has handled the message, so the new state can be
    // read at once. The drawing still waits for the idle step, as the mark in the next line shows.
    EXPECT_EQ(1.0, State(kPower));
    EXPECT_EQ(eChangeMarkRedraw, algorithm.m_params[kPower].m_changeMark);
    EXPECT_EQ(std::vector<unsigned long>{kPower}, algorithm.changed);
    Release(20, 20);
    Idle();
    EXPECT_EQ(eChangeMarkNone, algorithm.m_params[kPower].m_changeMark);
    EXPECT_EQ(kToggleOn, Pixel(30, 20));

    // A toggle that changes on the release, only when released over it.
    Press(80, 20);
    EXPECT_EQ(0.0, State(kMode));
    Release(80, 20);
    EXPECT_EQ(1.0, State(kMode));
    Press(80, 20);
    Move(200, 180);
    Release(200, 180);
    EXPECT_EQ(1.0, State(kMode));
    Click(80, 20);
    Click(80, 20);
    EXPECT_EQ(0.0, State(kMode)) << "three states, then back to the first";

    struct Drag
    {
        const char* what;
        int fromX, fromY, toX, toY;
        Param param;
        double state;
    };
    // The rows build on each other: the first needs Level at its starting 50, with the thumb at y
    // 95. The second is absolute, 145 - 125 = 20. The knob goes from 24 by 50 / 200 * 48 = 12 to
    // 36, and Tone loses 100 / 200 * 100 = 50.
    const Drag drags[] = {
        {"slider thumb up 20 of its 100 pixels", 20, 95, 20, 75, kLevel, 70},
        {"slider beside the thumb moves the thumb there first", 20, 125, 20, 125, kLevel, 20},
        {"knob up 50 of 200 pixels: a quarter of 48 states", 66, 56, 66, 6, kDrive, 36},
        {"text knob down 100 pixels: half of 100 states", 120, 45, 120, 145, kTone, 0},
        {"radio button 2", 230, 80, 230, 80, kChannel, 2},
    };
    for (const Drag& d : drags) {
        algorithm.changed.clear();
        Press(d.fromX, d.fromY);
        // Five moves instead of one, so that a drag must add up over several messages. The
        // division comes last, and step 5 therefore lands exactly on the end point: the knob
        // passes y 46, 36, 26, 16 and 6.
        for (int step = 1; step <= 5; ++step)
            Move(d.fromX + (d.toX - d.fromX) * step / 5, d.fromY + (d.toY - d.fromY) * step / 5);
        Release(d.toX, d.toY);
        EXPECT_EQ(d.state, State(d.param)) << d.what;
        EXPECT_FALSE(algorithm.changed.empty()) << d.what;
        EXPECT_EQ(eChangeMarkRedraw, algorithm.m_params[d.param].m_changeMark) << d.what;
    }
    // Past the end of the range the value stays at the end, and a drag that cannot move it any
    // further changes nothing.
    Press(66, 56);
    // 456 pixels up would be some 109 states, far more than the 12 that are left, so the state
    // stops at 48, which is 12 dB. The pointer is then outside the window, and the drag still goes
    // on.
    Move(66, -400);
    Release(66, -400);
    EXPECT_EQ(12.0, RealWorld(kDrive));
    algorithm.changed.clear();
    Press(66, 56);
    Move(66, -400);
    Release(66, -400);
    EXPECT_TRUE(algorithm.changed.empty());
    Press(66, 56);
    Move(66, 106);
    Release(66, 106);
    // Back down by 50 pixels, or 12 states, from the end: 48 - 12 = 36. The excess of the earlier
    // drags is not carried over into a new press.
    EXPECT_EQ(6.0, RealWorld(kDrive));
    Idle();
    EXPECT_EQ(kThumb, Pixel(20, 125)) << "the thumb drawn at 20";
    EXPECT_EQ(KnobFrame(5), Pixel(66, 56)) << "the knob at +6 dB: frame 5.25 of 0 to 7";
    EXPECT_EQ(kRadioOn, Pixel(230, 80));
    EXPECT_EQ(kRadioOff, Pixel(190, 80));

    // The wheel over a control steps its lead parameter (a fortieth of the range a notch).
    Wheel(120, 45, 2);
    // Tone stands at 0 after its drag. A fortieth of 100 states is 2.5, and a notch comes out as 3
    // whole states: 2 notches give 6, and one back gives 3.
    EXPECT_NEAR(6.0, State(kTone), 1e-9);
    Wheel(120, 45, -1);
    EXPECT_NEAR(3.0, State(kTone), 1e-9);
}

TEST_F(GuiAtWork, MarkersMoveTheirBandsOnTheGraphsAxes)
{
    CMarker_X* band = dynamic_cast<CMarker_X*>(Control("Band1"));
    ASSERT_NE(nullptr, band);
    const VCPoint<short> center = band->GetCenter();
    EXPECT_EQ(191, center.h);
    EXPECT_EQ(150, center.v);
    Press(center.h, center.v);
    Idle();
    EXPECT_EQ(kMarkerHeld, Pixel(center.h, center.v)) << "held";
    // 40 pixels left and 20 up from (191, 150), so the marker is aimed at (151, 130).
    Move(center.h - 40, center.v - 20);
    Release(center.h - 40, center.v - 20);
    Idle();
    Save("gui-controls-test-marker.png");
    // x 151 on a logarithmic axis of 159 pixels from x 100; y 130 on 180 states over 79 pixels
    // from y 189 up.
    const double expectedFreq = std::exp(std::log(16.0) + (151.0 - 100.0) / 159.0 * std::log(22000.0 / 16.0));
    // One pixel is about 4.6 percent in frequency and 2.3 states in gain, so these tolerances are
    // less than a pixel wide: being off by one pixel would fail.
    EXPECT_NEAR(expectedFreq, RealWorld(kBandFreq), expectedFreq * 0.01);
    EXPECT_NEAR((189.0 - 130.0) / 79.0 * 180.0, State(kBandGain), 1.0);
    // The marker stays selected: its second image.
    EXPECT_EQ(kMarkerHeld, Pixel(band->GetCenter().h, band->GetCenter().v));
    EXPECT_EQ(kGraphBackground, Pixel(center.h, center.v)) << "where it was";
    // The centre is worked out again from the parameters, whose values are rounded to states, so
    // it may differ by a pixel from where the marker was dropped.
    EXPECT_NEAR(center.h - 40, band->GetCenter().h, 1);
    EXPECT_NEAR(center.v - 20, band->GetCenter().v, 1);

    // The wheel changes its Q; a band switched off dims its marker and holds it.
    Wheel(band->GetCenter().h, band->GetCenter().v, 1);
    EXPECT_GT(RealWorld(kBandQ), 1.0);
    algorithm.UpdateParamState(kBandState, 0);
    Idle();
    // It is still selected, so it is the second image that is dimmed and not the first.
    EXPECT_EQ(Dimmed(kMarkerHeld), Pixel(band->GetCenter().h, band->GetCenter().v));
    const double freq = RealWorld(kBandFreq);
    Press(band->GetCenter().h, band->GetCenter().v);
    Move(band->GetCenter().h + 30, band->GetCenter().v);
    Release(band->GetCenter().h + 30, band->GetCenter().v);
    EXPECT_EQ(freq, RealWorld(kBandFreq));
}

TEST_F(GuiAtWork, HoverShowsTheHoverImageAndLeavingTakesItAway)
{
    Move(20, 20, false);
    Idle();
    EXPECT_TRUE(Control("Power")->IsHovered());
    // The half transparent white over the grey.
    const uint32_t hovered = Pixel(30, 20);
    // Half of white over the grey 0x5A is (255 + 90) / 2, about 173. The tolerance allows for
    // rounding of the alpha. One channel is enough, since both colours are grey.
    EXPECT_NEAR(173, static_cast<int>(hovered & 0xFF), 2);
    Move(200, 180, false);
    Idle();
    EXPECT_FALSE(Control("Power")->IsHovered());
    EXPECT_EQ(kToggleOff, Pixel(30, 20));
}

TEST_F(GuiAtWork, KeysGoToTheSelectedControlAndTabMovesTheSelection)
{
    // A click at y 125 sets 145 - 125 = 20 and also selects the slider, which the keys below
    // depend on.
    Click(20, 125);  // the slider, to 20
    ASSERT_EQ(Control("Level"), gui.GetSelectedControl());
    Key(VK_UP);
    EXPECT_EQ(21.0, State(kLevel));
    Key(VK_END);
    EXPECT_EQ(100.0, State(kLevel));
    Key(VK_TAB);
    // Drive follows Level in the tab order that the build test checks.
    EXPECT_EQ(Control("Drive"), gui.GetSelectedControl());
    Key(VK_DOWN);
    EXPECT_EQ(23.0, State(kDrive));
    Idle();
    Save("gui-controls-test-selected.png");
    // State 23 is frame 3, as 23 / 48 * 7 is about 3.4. That colour would be at the corner if the
    // selection frame were not drawn over it.
    EXPECT_NE(KnobFrame(3), Pixel(50, 40)) << "the selection frame over the knob's corner";

    // Ctrl+Z and Ctrl+Y undo and redo the last changes (through the host's key call).
    VCEventData undo;
    undo.m_keyCode = 'Z';
    undo.m_control = true;
    bool handled = false;
    gui.DoKey(nullptr, &undo, handled);
    EXPECT_TRUE(handled);
    // Each key press is a command of its own: the first undo takes back only the Down key, 23 to
    // 24, and the second only the End key, 100 to 21.
    EXPECT_EQ(24.0, State(kDrive));
    gui.DoKey(nullptr, &undo, handled);
    EXPECT_EQ(21.0, State(kLevel)) << "back before the End key";
    VCEventData redo = undo;
    redo.m_keyCode = 'Y';
    gui.DoKey(nullptr, &redo, handled);
    // The redo takes the command undone last, which is the End key, and not the Down key.
    EXPECT_EQ(100.0, State(kLevel));
}

TEST_F(GuiAtWork, UndoKeepsTheAlgorithmsUndoLevelOfChanges)
{
    voUndo::VTUndoManagerType* undo = gui.GetUndoManagerRef();
    ASSERT_NE(nullptr, undo);
    EXPECT_EQ(3, undo->getUndoLevel());
    for (int i = 0; i < 4; ++i)
        Click(20, 20);  // Power on, off, on, off
    Click(230, 80);     // Channel 2
    // Five changes were made and three are kept: Power on, Power off and Channel. Index 0 is the
    // latest command.
    EXPECT_EQ(3u, undo->GetUndoStackSize());
    EXPECT_EQ("Change Channel", undo->GetUndoCommandName(0));
    EXPECT_TRUE(undo->IsDirty());
    gui.System_ExecuteUndo(2);
    EXPECT_EQ(0.0, State(kChannel));
    // The two steps take back Channel and then the last Power off, so Power is on again.
    EXPECT_EQ(1.0, State(kPower));
    // Asking for more steps than there are is allowed: the two undone commands are redone, and it
    // ends there.
    gui.System_ExecuteRedo(5);
    EXPECT_EQ(2.0, State(kChannel));
    EXPECT_EQ(0.0, State(kPower));

    // A press that changes nothing makes no command; Alt+click resets, as one command.
    Press(300, 195);
    Release(300, 195);
    EXPECT_EQ(3u, undo->GetUndoStackSize());
    // Mouse messages have flags for Shift and Ctrl but none for Alt, so the event is filled by
    // hand and given to the GUI directly.
    VCEventData alt;
    alt.SetWhere(20, 95);
    alt.m_alt = true;
    alt.GetMouseButtonPressed()[eMouseButtonLeft] = true;
    gui.DoMouseDown(nullptr, &alt);
    gui.DoMouseUp(nullptr, &alt);
    // Level stood at its starting 50, so the reset to 25 is a real change and makes a command.
    EXPECT_EQ(25.0, State(kLevel));
    EXPECT_EQ("Change Level", undo->GetUndoCommandName(0));
    gui.System_ExecuteReset();
    EXPECT_EQ("Reset", undo->GetUndoCommandName(0));
    gui.System_ExecuteUndo(1);
    // The reset of everything is one command, so a single undo is enough to bring the state before
    // it back.
    EXPECT_EQ(2.0, State(kChannel));
}

// Chooses the n-th item of the menu that opens, by keys, once its loop waits for input.
LRESULT CALLBACK MenuChooser(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR downs)
{
    // Windows sends WM_ENTERIDLE to the owner when the menu's own loop has run out of messages, so
    // the menu is then open and takes the keys. Keys posted earlier could be handled before there
    // is a menu.
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
        for (DWORD_PTR i = 0; i < downs; ++i)
            PostMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        // Takes itself off after one choice. The menu can go idle again before it closes, and a
        // second round of keys would choose once more or reach the next menu.
        RemoveWindowSubclass(window, MenuChooser, 1);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(GuiAtWork, APopupsMenuChoosesItsItemAndTheMenuTakesTheRelease)
{
    CPopup_X* source = dynamic_cast<CPopup_X*>(Control("Source"));
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(3, source->GetNumItems());
    EXPECT_EQ("Aux", source->ItemText(2));
    std::string text;
    // The value is a share of the range: 0.5 over the items 0 to 2 is item 1, Mic.
    EXPECT_EQ(0, source->TranslateController(0.5, text));
    EXPECT_EQ("Mic", text);

    // Down twice: Line, then Mic (the separator is passed over).
    SetWindowSubclass(host.child, MenuChooser, 1, 2);
    // The menu runs its own loop inside this call, which returns only when an item has been
    // chosen. The chooser must therefore be installed before the press.
    Press(200, 48);
    EXPECT_EQ(1.0, State(kSource));
    // The menu has taken the button's release, so the GUI must not still be waiting for it; the
    // release sent next is a stray one and must do no harm to the choice.
    EXPECT_FALSE(gui.IsTrackingMouse());
    Release(200, 48);
    Idle();
    EXPECT_EQ("Mic", source->m_valueText);
}

TEST_F(GuiAtWork, ACopyOfTheGuiHoldsControlsOfItsOwn)
{
    CStandardGUI_X copy(gui);
    ASSERT_EQ(gui.GetNumControllers(), copy.GetNumControllers());
    for (size_t i = 0; i < copy.m_controls.size(); ++i) {
        EXPECT_NE(gui.m_controls[i], copy.m_controls[i]);
        // Compares the exact types, so a CustomToggle copied as its base class would fail here.
        EXPECT_EQ(typeid(*gui.m_controls[i]), typeid(*copy.m_controls[i]));
        EXPECT_EQ(&copy, copy.m_controls[i]->GetGUI());
        EXPECT_STREQ(gui.m_controls[i]->GetNamePtr(), copy.m_controls[i]->GetNamePtr());
    }
    CMarker_X* band = dynamic_cast<CMarker_X*>(copy.FindControl("Band1"));
    ASSERT_NE(nullptr, band);
    // Links between controls must lead to the copy's own controls. A pointer still aimed at the
    // first GUI would dangle once that GUI is gone. The dependents and the text windows are
    // checked for the same reason.
    EXPECT_EQ(dynamic_cast<VCGraph*>(copy.FindControl("Curve")), band->GetMarkerHome());
    EXPECT_EQ(copy.FindControl("Band1"), copy.FindControl("Curve")->GetDependents()[0]);
    VCStaticText* window = copy.FindControl("Level")->m_paramData[0].GetValueWin();
    EXPECT_NE(gui.FindControl("Level")->m_paramData[0].GetValueWin(), window);
    EXPECT_NE(copy.m_textWindows.end(), std::find(copy.m_textWindows.begin(), copy.m_textWindows.end(), window));
    // The algorithm is shared and not copied: both GUIs work on the same parameters.
    EXPECT_EQ(&gui.m_algorithm->m_params, &copy.GetAlg()->m_params);

    CStandardGUI_X assigned(&container);
    assigned = gui;
    EXPECT_EQ(gui.GetNumControllers(), assigned.GetNumControllers());
    // Assigning an empty GUI must drop the controls held until then.
    assigned = CStandardGUI_X(&container);
    EXPECT_EQ(0u, assigned.GetNumControllers());
}

TEST_F(GuiAtWork, ACursorShowsWhileHoveringAControlThatDisplaysOne)
{
    for (void* cursor : gui.m_cursors)
        EXPECT_NE(nullptr, cursor) << "cursors 1 to 4 of the module";
    Move(20, 20, false);
    EXPECT_EQ(gui.m_cursors[3], VCCursorUtilities::GetCursor()) << "a toggle shows cursor 4";
    // TRUE tells Windows that the cursor has been set and ends the handling. With FALSE, as over
    // the next toggle, the default choice of a cursor follows.
    EXPECT_EQ(TRUE, SendMessageA(host.child, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    Move(80, 20, false);
    EXPECT_EQ(nullptr, VCCursorUtilities::GetCursor()) << "the next toggle does not display its cursor";
    EXPECT_EQ(FALSE, SendMessageA(host.child, WM_SETCURSOR, reinterpret_cast<WPARAM>(host.child), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

TEST_F(GuiAtWork, EachSkinIsDecodedOncePerProcess)
{
    const unsigned long decoded = VMSkinImageDecodes();
    // Shows first that the counter counts at all; otherwise the comparison below would hold
    // trivially.
    EXPECT_GT(decoded, 10u);
    CStandardGUI_X second(&container);
    // Only this side of the link is made: the algorithm's m_GUI still points at the fixture's GUI.
    second.m_algorithm = &algorithm;
    EXPECT_EQ(0, second.InitDefaultGUI(&algorithm));
    second.SetWindow(window);
    second.DoIdle();
    EXPECT_EQ(kToggleOff, second.GetGM()->GetPixel(30, 20));
    EXPECT_EQ(decoded, VMSkinImageDecodes());
    second.Dispose();
    // The second GUI had taken over the window, so it is given back before the fixture disposes of
    // its own GUI.
    gui.SetWindow(window);
}

TEST_F(GuiAtWork, TextIsCutToItsWidthRenderedAndDrawnWithItsAlpha)
{
    CGraphicManagerAbs& gm = *gui.GetGM();
    VCFontInfo font;
    font.m_size = 12;
    std::wstring text = L"A label much wider than its control";
    gm.TruncateStringToPixelsSize(font, 60, eTruncateEnd, text, L"...");
    EXPECT_EQ(L"...", text.substr(text.size() - 3));
    // The ending counts towards the width: text and dots together must fit into the 60 pixels.
    EXPECT_LE(gm.StringWidth(text, font), 60);
    EXPECT_GT(text.size(), 4u);
    const std::wstring cut = text;
    gm.TruncateStringToPixelsSize(font, 400, eTruncateEnd, text, L"...");
    EXPECT_EQ(cut, text) << "a text that fits stays as it is";
    std::wstring whole = L"A label much wider than its control";
    gm.TruncateStringToPixelsSize(font, 60, eTruncateNone, whole, L"...");
    EXPECT_EQ(L"A label much wider than its control", whole);

    // A text window shows one line: a line break at the end is not drawn.
    gm.SetClipRect(VURect<short>(0, 0, 200, 320));
    gm.FillRect(VURect<short>(170, 0, 190, 200), VCRGBAColor(0, 0, 0));
    gm.DrawString("Ends\r\n", VURect<short>(170, 0, 190, 200), font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    // Copies the rows 170 to 189 over the whole width of 320 pixels. Both drawings start from the
    // same black area, so any mark left by the line break would show as a difference.
    std::vector<uint32_t> withBreak(gm.GetPixels() + 170 * 320, gm.GetPixels() + 190 * 320);
    gm.FillRect(VURect<short>(170, 0, 190, 200), VCRGBAColor(0, 0, 0));
    gm.DrawString("Ends", VURect<short>(170, 0, 190, 200), font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    EXPECT_TRUE(std::equal(withBreak.begin(), withBreak.end(), gm.GetPixels() + 170 * 320));

    // A text drawn whole in a wide window is cut again in a narrow one.
    const std::string label = "A label much wider than its control";
    gm.DrawString(label, VURect<short>(100, 0, 118, 320), font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    const VURect<short> narrow(130, 0, 150, 60);
    gm.FillRect(narrow, VCRGBAColor(0, 0, 0));
    gm.DrawString(label, narrow, font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    std::vector<uint32_t> drawnCut(gm.GetPixels() + 130 * 320, gm.GetPixels() + 150 * 320);
    gm.FillRect(narrow, VCRGBAColor(0, 0, 0));
    // The text cut earlier to 60 pixels is drawn into the same rectangle, which is 60 wide, as the
    // picture to compare with. Narrowing it character by character is possible because it holds
    // ASCII only.
    gm.DrawString(std::string(cut.begin(), cut.end()), narrow, font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    EXPECT_TRUE(std::equal(drawnCut.begin(), drawnCut.end(), gm.GetPixels() + 130 * 320)) << "as it was cut to 60";

    VTRenderedText rendered = nullptr;
    ASSERT_TRUE(gm.RenderText(rendered, L"Wide", font, VCRGBAColor(255, 0, 0), eJustifyLeft, 60, 16));
    EXPECT_EQ(1u, gm.GetNumRenderedTexts());
    // The handle is passed in again while it still holds a text. The count in the next check stays
    // at 1, so reusing a handle does not pile up texts.
    EXPECT_TRUE(gm.RenderText(rendered, L"Again", font, VCRGBAColor(255, 0, 0), eJustifyLeft, 60, 16));
    EXPECT_EQ(1u, gm.GetNumRenderedTexts()) << "the earlier text in the handle is released";
    gm.SetClipRect(VURect<short>(0, 0, 200, 320));
    gm.FillRect(VURect<short>(150, 200, 170, 260), VCRGBAColor(0, 0, 255));
    gm.DrawRenderedText(rendered, VCPoint<short>(200, 150));
    int reddish = 0;
    for (short y = 150; y < 166; ++y)
        for (short x = 200; x < 260; ++x) {
            const uint32_t p = gm.GetPixel(x, y);
            // Any mixture of pure red and pure blue has no green, whatever the alpha at a glyph's
            // edge. Red above 100 counts the pixels well covered by the text.
            reddish += ((p >> 16) & 0xFF) > 100 ? 1 : 0;
            EXPECT_EQ(0u, (p >> 8) & 0xFF) << "red over blue has no green";
        }
    EXPECT_GT(reddish, 10);
    gm.UnRegisterText(rendered);
    EXPECT_EQ(nullptr, rendered);
    EXPECT_EQ(0u, gm.GetNumRenderedTexts());
    // A pointer that is not a rendered text at all. The manager must recognise its own handles
    // without reading through this one.
    VTRenderedText unknown = &font;
    gm.UnRegisterText(unknown);  // not one of its own: left alone
    gm.DrawRenderedText(&font, VCPoint<short>(0, 0));
}

TEST_F(GuiAtWork, ToolbarCommandsStepLoadCopyAndSwitchThroughThePresetsAndSetups)
{
    // No preset has been loaded yet, so the first step goes to the first of the two, Quiet with
    // Level 10, and the next to Loud with 90. Stepping wraps round in both directions.
    gui.System_ExecuteNextPreset();
    EXPECT_EQ(10.0, RealWorld(kLevel)) << "the first factory preset";
    EXPECT_EQ("Quiet", algorithm.presets.GetCurrentPreset().GetPresetName());
    gui.System_ExecuteNextPreset();
    EXPECT_EQ(90.0, RealWorld(kLevel));
    gui.System_ExecuteNextPreset();
    EXPECT_EQ(10.0, RealWorld(kLevel)) << "round to the first";
    gui.System_ExecutePrevPreset();
    EXPECT_EQ(90.0, RealWorld(kLevel));
    EXPECT_EQ("Load Preset", gui.GetUndoManagerRef()->GetUndoCommandName(0));
    // Loading a preset is an undoable command like any other change, so this returns to the 10
    // that was there before the last step.
    gui.System_ExecuteUndo(1);
    EXPECT_EQ(10.0, RealWorld(kLevel));

    // The load menu, its second item chosen by keys.
    SetWindowSubclass(host.child, MenuChooser, 1, 2);
    // Returns only after the menu has closed, so the chooser is installed beforehand, as with the
    // popup.
    gui.System_ExecuteLoadPreset(VCPoint<short>(10, 10));
    EXPECT_EQ(90.0, RealWorld(kLevel));
    EXPECT_EQ("Loud", algorithm.presets.GetCurrentPreset().GetPresetName());

    // Copy the active setup to the other, switch to it, change it, switch back.
    gui.System_ExecuteCopy();
    gui.System_ExecuteSwitch();
    EXPECT_EQ(eSetupB, algorithm.m_activeSetup);
    // Read directly, since State() and RealWorld() look at setup A only.
    EXPECT_EQ(90.0, algorithm.m_params[kLevel].m_realWorld[eSetupB]);
    // The update goes to the active setup, now B. A must keep its 90, and B its 5 after the switch
    // back.
    algorithm.UpdateParamState(kLevel, 5);
    gui.System_ExecuteSwitch();
    EXPECT_EQ(eSetupA, algorithm.m_activeSetup);
    EXPECT_EQ(90.0, RealWorld(kLevel));
    EXPECT_EQ(5.0, algorithm.m_params[kLevel].m_state[eSetupB]);
}

} // namespace
