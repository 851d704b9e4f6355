/*
 * Tests the base class cALGORITHM through two small subclasses, one showing the default behaviour
 * and one logging the hooks it is called on. The tests build a container of XML parameter
 * descriptions, construct an algorithm on it and drive its methods, then compare states, value
 * texts, change marks and logged calls. Later tests cover the execution callback, the two setups,
 * the buffers and the mutexes. The algorithm keeps a pointer to its container, so the container is
 * declared first and destroyed last.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "SmallPlugin.h"

using namespace smallplugin;

namespace {

// A plug-in algorithm that overrides nothing.
class Bare : public cALGORITHM
{
public:
    Bare(VTResContainerType* container) : cALGORITHM(Component(), container) {}
};

// Records which hooks the base reaches, in order.
class Recording : public cALGORITHM
{
public:
    Recording(VTResContainerType* container) : cALGORITHM(Component(), container) {}

    void FinishCreateSelf() override { calls.push_back("12 FinishCreateSelf"); }
    long InitDataSelf() override
    {
        calls.push_back("14 InitDataSelf");
        // Zero unless a test sets it, which lets a test make this step fail and see what the base
        // does with the code.
        return initDataResult;
    }
    void InitProcessCodeSelf() override { calls.push_back("15 InitProcessCodeSelf"); }
    long ParamChangedSelf(unsigned long param) override
    {
        calls.push_back("23 ParamChangedSelf " + std::to_string(param));
        return 0;
    }
    BUFFER_HEADER* CreateInitialBuffersSelf() override
    {
        calls.push_back("25 CreateInitialBuffersSelf");
        // Gives the base a real buffer to keep, where the default hook answers null.
        return NewBuffer(0, 0, 0, 4, 2, 0);
    }
    long ParamRefreshedSelf(unsigned long param) override
    {
        calls.push_back("26 ParamRefreshedSelf " + std::to_string(param));
        // The base does not clear the mark after this hook; left set, the parameter would come up
        // again at the next DoIdle.
        m_params[param].m_changeMark = eChangeMarkNone;
        return 0;
    }
    long PrepareDisplayFunctionsMapSelf(DisplayFunctionsMap& functions) override
    {
        // The key has to equal the name in a description's DisplayFunction element for the base to
        // find the function.
        functions["DisplayCustom"] = [](double, double, std::string& text) { text = "custom"; };
        return 0;
    }
    void DisposeSelf() override { calls.push_back("36 DisposeSelf"); }
    void AdjustProcessCodeDescsSelf() override { calls.push_back("37 AdjustProcessCodeDescsSelf"); }

    // Holds the hooks in order of arrival. Tests clear it between steps so that each comparison
    // covers one step.
    std::vector<std::string> calls;
    long initDataResult = 0;
};

// Takes one state per parameter, in list order, for a single setup. Comparing two such snapshots
// shows whether a call has touched any parameter's state.
std::vector<double> States(const cALGORITHM& a, EPluginSetup s)
{
    std::vector<double> states;
    for (const sCONTROL_PARAM& p : a.m_params)
        states.push_back(p.m_state[s]);
    return states;
}

TEST(AlgorithmBase, ReadsTheDescriptionsIntoParametersInListOrder)
{
    auto container = Container();
    Bare a(container.get());
    EXPECT_EQ(0, a.GetReadError());
    ASSERT_EQ(static_cast<unsigned long>(kCount), a.GetNumParams());
    EXPECT_EQ(VCFourCC(VFourCCValue("TEST")), a.GetAlgType());
    EXPECT_EQ(VCFourCC(VFourCCValue("SMLL")), a.GetAlgSubType());
    EXPECT_EQ(5u, a.GetUndoLevel());
    EXPECT_EQ("Small Plugin", a.GetVorlaInfo().m_pluginName);
    EXPECT_EQ(container.get(), a.GetPluginResContainerRef());
    // The position in this array is the parameter index that the other tests rely on: GAIN is 1
    // and TEXT is 3, as the logged hook calls show.
    const char* names[] = {"SWITCH", "GAIN", "FREQ", "TEXT", "VU_L", "VU_R"};
    for (unsigned long i = 0; i < kCount; ++i)
        EXPECT_EQ(names[i], a.m_params[i].GetParamName()) << i;
    EXPECT_EQ(2u, a.m_meterManager.GetNumMeters());
}

// A fault in the list has to empty the whole result: the error code is set and neither parameters
// nor meters remain. Each case holds one kind of fault, which why names in a failure message.
TEST(AlgorithmBase, UnreadableDescriptionsLeaveNoParameters)
{
    struct Case {
        const char* why;
        std::string parameters;
        long error;
    };
    const Case cases[] = {
        {"not XML", "<Parameter_List><Parameter Name=\"A\">", kAlgDescriptionMalformed},
        {"another root", "<Parameters/>", kAlgDescriptionMalformed},
        {"parent declared later",
         "<Parameter_List><Parameter Name=\"B\" Parent=\"A\"/><Parameter Name=\"A\"/></Parameter_List>",
         kAlgDescriptionMalformed},
        {"number that does not read",
         "<Parameter_List><Parameter Name=\"A\"><Scale><Minimum>zero</Minimum><Maximum>1</Maximum>"
         "<Resolution>2</Resolution><ScaleType>toggle</ScaleType></Scale></Parameter></Parameter_List>",
         kAlgDescriptionMalformed},
        {"unknown flag", "<Parameter_List><Parameter Name=\"A\"><Flags><Savable/></Flags></Parameter></Parameter_List>",
         kAlgDescriptionMalformed},
        {"value without a type", "<Parameter_List><Parameter Name=\"A\"><InitialValue>1</InitialValue></Parameter></Parameter_List>",
         kAlgDescriptionMalformed},
    };
    for (const Case& c : cases) {
        // The good parameters before the fault are not kept either.
        std::string list = c.parameters;
        auto container = Container(list);
        Bare a(container.get());
        EXPECT_EQ(c.error, a.GetReadError()) << c.why;
        EXPECT_EQ(0u, a.GetNumParams()) << c.why;
        EXPECT_EQ(0u, a.m_meterManager.GetNumMeters()) << c.why;
    }

    // A container without descriptions is told apart from one with faulty ones by its error code.
    // A null container has to be survived too and leaves no parameters.
    VTResContainerType empty;
    Bare a(&empty);
    EXPECT_EQ(kAlgDescriptionMissing, a.GetReadError());
    EXPECT_EQ(0u, a.GetNumParams());
    Bare none(nullptr);
    EXPECT_EQ(0u, none.GetNumParams());
}

// The arguments start with recognisable values, so a default that wrote to one of them would show
// up in the comparisons after the calls.
TEST(AlgorithmBase, HooksThatAreNotOverriddenDoNothingAndAnswerZero)
{
    auto container = Container();
    Bare a(container.get());
    const std::vector<double> before = States(a, eSetupA);

    voMIDI::VorlaMidiEvent event;
    bool flag = false;
    std::string text = "x";
    long size = 7;
    voXML::CXMLElement element("Preset", "");
    std::map<std::string, double (*)(double)> mouseDeltas;
    cALGORITHM::ScaleFunctionsMap scales;
    cALGORITHM::DrawClassFactoryMap drawClasses;
    cALGORITHM::DisplayFunctionsMap displays;
    cALGORITHM::ParamExtensionFactoryMap extensions;
    double value = 1.5;

    a.SetBypassSelf();
    a.SetBypassCoefsSelf();
    a.CopySetupSelf(0, 1);
    a.FinishCreateSelf();
    a.InitProcessCodeSelf();
    a.ActivatePluginSpecificToolBarSelf(text);
    a.ChangeStreamOutInSizeSelf(&size);
    a.PreScanSelf(nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
    a.SetTimeCodeDataSelf(nullptr);
    a.SetTrimModeRatioSelf(0.5);
    a.SetTempoSelf();
    a.DisposeSelf();
    a.AdjustProcessCodeDescsSelf();
    a.ReadMeterSelf(0, nullptr, value);
    a.ConsumeTextSelf("text");
    // The hooks called so far return nothing to check, so their lack of effect is read from the
    // parameter states and from the arguments, still "x", 7 and 1.5.
    EXPECT_EQ(before, States(a, eSetupA));
    EXPECT_EQ("x", text);
    EXPECT_EQ(7, size);
    EXPECT_EQ(1.5, value);

    EXPECT_EQ(0, a.MidiProcessInputSelf(event, flag));
    EXPECT_EQ(0, a.ChangeSampleRateSelf());
    EXPECT_EQ(0, a.InitDataSelf());
    EXPECT_EQ(0, a.ReceiveMessageSelf(nullptr, VCFourCC()));
    EXPECT_EQ(0, a.ParamChangedSelf(0));
    EXPECT_EQ(0, a.RecalcAllSelf());
    EXPECT_EQ(nullptr, a.CreateInitialBuffersSelf());
    EXPECT_EQ(0, a.ParamRefreshedSelf(0));
    EXPECT_EQ(0, a.QueryFlagSelf());
    EXPECT_EQ(nullptr, a.DragParamSelf(0, 1.0));
    EXPECT_EQ(0, a.PrepareMouseDeltaFunctionsMapSelf(mouseDeltas));
    EXPECT_EQ(0, a.PrepareScaleFunctionsMapSelf(scales));
    EXPECT_EQ(0, a.PrepareDrawClassFactoryMapSelf(drawClasses));
    EXPECT_EQ(0, a.PrepareDisplayFunctionsMapSelf(displays));
    EXPECT_EQ(0, a.PrepareParamExtensionFactoryMapSelf(extensions));
    EXPECT_TRUE(mouseDeltas.empty() && scales.empty() && drawClasses.empty() && displays.empty() &&
                extensions.empty());
    EXPECT_EQ(nullptr, a.GetPresetsManager());
    EXPECT_EQ(eReplyFromPresetFilterNone, a.QueryPresetFilterSelf(eQueryPresetFilterNone, &text, nullptr, 0));
    EXPECT_EQ(eReplyFromPresetFilterNone, a.QueryPresetFilter(eQueryPresetFilterNone, &text, nullptr, 0));
    EXPECT_EQ(0, a.LoadFromPresetSelf(element, eSetupA));
    // The cast picks the CPresetInfo overload; the call before it takes the XML element.
    EXPECT_EQ(0, a.LoadFromPresetSelf(static_cast<CPresetInfo*>(nullptr), eSetupA));
    EXPECT_EQ(0, a.SaveToPresetSelf(element, eSetupA));
    EXPECT_EQ(0, a.SaveToPresetSelf(static_cast<CPresetInfo*>(nullptr), eSetupA));
    EXPECT_EQ(nullptr, a.CreateGUI(container.get()));
    EXPECT_EQ(0, a.DefaultGUIFinishCreateSelf(nullptr));
    EXPECT_EQ(0, a.SetProcessActiveSelf(1));
    EXPECT_EQ(0, a.InitDefaultGUISelf(nullptr));
    EXPECT_EQ(0, a.DestroyDefaultGUISelf(nullptr));
    std::string className = "HyperlinkToggle";
    EXPECT_EQ(nullptr, a.CreateSpecificControls(nullptr, className));
    EXPECT_EQ(0, a.GetSessionChunk(text, true));
    EXPECT_EQ(0, a.SetSessionChunk(nullptr));
    EXPECT_EQ(0, a.DisplayMessageSelf("message"));

    std::vector<VCDynamicFactoryPreset> presets(1);
    // This default answers -1 rather than zero, and the one entry already in the vector stays.
    EXPECT_EQ(-1, a.GetPluginDynamicFactoryPresetsDirectories(presets));
    EXPECT_EQ(1u, presets.size());
    std::string port = "port";
    // An exception among the defaults: the string passed in is cleared, not left alone.
    a.GetMidiPortName(port);
    EXPECT_TRUE(port.empty());
    EXPECT_EQ(4, event.GetEventDataLength());

    // The meter listener's defaults.
    VCMeterManager::Listener& listener = a;
    // Called through the listener base class; a trim of 3.0 must leave the parameter states as
    // they were.
    listener.Meters_ExecuteTrim(3.0);
    EXPECT_EQ(before, States(a, eSetupA));
}

TEST(AlgorithmBase, CapabilityBitsOneToEightHaveOneAccessorEach)
{
    auto container = Container();
    Bare a(container.get());
    // The order of this list matters: entry n belongs to bit n + 1, which the loop below counts
    // on.
    auto answers = [&a] {
        return std::vector<bool>{a.IsTempoListener(),       a.IsMidiListener(),     a.IsMidiBroadcaster(),
                                 a.IsTrackInfoListener(),   a.IsBeatInfoListener(), a.IsUsesFunctionFromProcess(),
                                 a.IsUsesVecLibSetup(),     a.CanProcessVarIO()};
    };
    // 0x1FE sets bits 1 to 8 and leaves bit 0 clear. The second value, 0x1, sets bit 0 alone, and
    // no accessor may answer to it.
    a.m_capabilities = 0x1FE;
    EXPECT_EQ(std::vector<bool>(8, true), answers());
    a.m_capabilities = 0x1;
    EXPECT_EQ(std::vector<bool>(8, false), answers());
    // Setting one bit at a time catches accessors that are swapped or that test too wide a mask.
    // Bit 3, for example, gives 0x8 and expects entry 2, IsMidiBroadcaster, alone.
    for (unsigned bit = 1; bit <= 8; ++bit) {
        a.m_capabilities = 1u << bit;
        std::vector<bool> expected(8, false);
        expected[bit - 1] = true;
        EXPECT_EQ(expected, answers()) << "bit " << bit;
    }
}

TEST(AlgorithmBase, BufferSizesAreCountsTimesTheSizeUnit)
{
    auto container = Container();
    Bare a(container.get());
    a.m_numCoefs = 0;
    a.m_numStates = 3;
    // Three states take 12 bytes at unit 4 and 24 bytes at unit 8, while a count of zero gives
    // size zero with either unit.
    for (uint32_t unit : {4u, 8u}) {
        a.m_sizeUnit = unit;
        EXPECT_EQ(0u, a.GetCoefsSize());
        EXPECT_EQ(3u * unit, a.GetStatesSize());
    }
    // The unit is still 8 from the last pass of the loop, so five coefficients take 40 bytes.
    a.m_numCoefs = 5;
    EXPECT_EQ(40u, a.GetCoefsSize());
}

TEST(AlgorithmBase, ChangeMarkThreeIsRefreshedAtIdleAndTheSubclassClearsIt)
{
    auto container = Container();
    Recording a(container.get());
    // Starts from no marks, so that the calls logged below stem from the two marks set by hand.
    for (sCONTROL_PARAM& p : a.m_params)
        p.m_changeMark = eChangeMarkNone;
    a.m_params[kGain].m_changeMark = eChangeMarkRedraw;
    a.m_params[kText].m_changeMark = eChangeMarkRedraw;
    // Written straight into the field, which leaves the value text behind. DoIdle has to bring the
    // text up to date, and 4.26 comes out as 4.3 with one decimal.
    a.m_params[kGain].m_realWorld[eSetupA] = 4.26;
    a.DoIdle(1);
    EXPECT_EQ((std::vector<std::string>{"26 ParamRefreshedSelf 1", "26 ParamRefreshedSelf 3"}), a.calls);
    EXPECT_EQ("4.3", a.m_params[kGain].m_valueText);  // the text follows the value before the refresh
    for (const sCONTROL_PARAM& p : a.m_params)
        EXPECT_EQ(eChangeMarkNone, p.m_changeMark);
    a.calls.clear();
    // The hook has cleared both marks, so a second idle finds nothing to refresh.
    a.DoIdle(1);
    EXPECT_TRUE(a.calls.empty());

    // The base leaves the mark to the subclass: a subclass that does not clear it is asked again.
    Bare bare(container.get());
    bare.m_params[kGain].m_changeMark = eChangeMarkRedraw;
    bare.DoIdle(1);
    EXPECT_EQ(eChangeMarkRedraw, bare.m_params[kGain].m_changeMark);
}

TEST(AlgorithmBase, LifecycleReachesItsHooksInOrder)
{
    auto container = Container();
    Recording a(container.get());
    a.FinishCreate();
    EXPECT_EQ(0, a.InitAlg(true));
    ASSERT_NE(nullptr, a.m_initialBuffers);
    EXPECT_EQ(0, a.InitData());  // the earlier chain is released, a new one made
    a.Dispose();
    // Hooks 25 and 14 appear twice, once for InitAlg and once for InitData called directly. Both
    // times the buffers are made before InitDataSelf runs.
    EXPECT_EQ((std::vector<std::string>{"12 FinishCreateSelf", "15 InitProcessCodeSelf",
                                        "37 AdjustProcessCodeDescsSelf", "25 CreateInitialBuffersSelf",
                                        "14 InitDataSelf", "25 CreateInitialBuffersSelf", "14 InitDataSelf",
                                        "36 DisposeSelf"}),
              a.calls);
    // A failure code from the hook has to come back through InitAlg unchanged.
    a.initDataResult = -7;
    EXPECT_EQ(-7, a.InitAlg(false));

    EXPECT_EQ(0, a.SetSampleRate(96000));
    EXPECT_EQ(96000, a.GetSampleRate());
    // A refused rate leaves the last accepted one in force.
    EXPECT_EQ(kAlgBadSampleRate, a.SetSampleRate(0));
    EXPECT_EQ(96000, a.GetSampleRate());
}

TEST(AlgorithmBase, FinishCreateResolvesTheSubclassDisplayFunctions)
{
    // One toggle parameter that names the display function Recording supplies in its map.
    const std::string list =
        "<Parameter_List><Parameter Name=\"A\"><Scale><Minimum>0</Minimum><Maximum>1</Maximum>"
        "<Resolution>2</Resolution><ScaleType>toggle</ScaleType></Scale>"
        "<DisplayFunction>DisplayCustom</DisplayFunction></Parameter></Parameter_List>";
    auto container = Container(list);
    Recording a(container.get());
    EXPECT_EQ(nullptr, a.m_params[0].m_displayFunc);  // the subclass is not made yet while the list is read
    EXPECT_EQ("DisplayCustom", a.m_params[0].GetDisplayFuncName());
    // FinishCreate runs after construction, when virtual calls reach Recording, so it can ask the
    // subclass for its functions. It also renders the value text with the function found.
    a.FinishCreate();
    ASSERT_NE(nullptr, a.m_params[0].m_displayFunc);
    EXPECT_EQ("custom", a.m_params[0].m_valueText);
}

TEST(AlgorithmBase, UpdateParamStateKeepsTheScaleAndReachesSlot23)
{
    auto container = Container();
    Recording a(container.get());
    struct Case {
        unsigned long param;
        double state;
        double expectedState;
        double expectedRealWorld;
    };
    // Expected states are rounded to a whole step and clamped to the scale. The gain's value is -9
    // + state * 0.1: 95 gives 0.5, and 500 is held at 180, which gives 9. The frequency starts at
    // 16 in steps of 1, so 21984 gives 22000. The switch rounds 1.4 to 1.
    const Case cases[] = {
        {kSwitch, 2, 2, 2},          {kSwitch, 1.4, 1, 1},        {kSwitch, 9, 2, 2},
        {kGain, 95, 95, 0.5},        {kGain, -4, 0, -9},          {kGain, 500, 180, 9},
        {kFreq, 0, 0, 16},           {kFreq, 21984, 21984, 22000}, {kVuLeft, 150, 150, -15},
    };
    for (const Case& c : cases) {
        a.calls.clear();
        // Cleared so that the redraw mark found afterwards must come from this update.
        a.m_params[c.param].m_changeMark = eChangeMarkNone;
        EXPECT_EQ(nullptr, a.UpdateParamState(c.param, c.state));
        const sCONTROL_PARAM& p = a.m_params[c.param];
        EXPECT_DOUBLE_EQ(c.expectedState, a.GetParamState(c.param)) << c.param << " " << c.state;
        EXPECT_NEAR(c.expectedRealWorld, p.m_realWorld[eSetupA], 1e-9) << c.param << " " << c.state;
        EXPECT_EQ(eChangeMarkRedraw, p.m_changeMark);
        EXPECT_EQ(std::vector<std::string>{"23 ParamChangedSelf " + std::to_string(c.param)}, a.calls);
    }
    // Left by the last gain case, where 500 was clamped to 180 and the value became 9.
    EXPECT_EQ("9.0", a.m_params[kGain].m_valueText);

    // A label parameter keeps whatever state the host gives it; its value has no scale.
    a.UpdateParamState(kText, 1);
    EXPECT_EQ(1.0, a.GetParamState(kText));
    EXPECT_EQ(0.0, a.m_params[kText].m_realWorld[eSetupA]);

    a.calls.clear();
    // kCount is one past the last index. Neither it nor a NaN state may reach ParamChangedSelf,
    // and the gain stays at the 180 set earlier.
    EXPECT_EQ(nullptr, a.UpdateParamState(kCount, 1));
    a.UpdateParamState(kGain, std::nan(""));
    EXPECT_TRUE(a.calls.empty());
    EXPECT_EQ(180.0, a.GetParamState(kGain));
    EXPECT_EQ(0.0, a.GetParamState(kCount));
    // The updates went to the active setup, A, so B still holds its initial state.
    EXPECT_EQ(0.0, a.m_params[kGain].m_state[eSetupB] - a.m_params[kGain].m_initialState);
}

TEST(AlgorithmBase, TextEntryIsAcceptedOnlyWithinTheScale)
{
    auto container = Container();
    Bare a(container.get());
    struct Case {
        unsigned long param;
        const char* text;
        bool accepted;
        double realWorld;
    };
    // Surrounding spaces are allowed, trailing letters are not. 9.01 lies just above the gain's
    // top of 9, and 0 lies below the frequency's bottom of 16. The label has no scale to accept a
    // number, and kCount is no parameter.
    const Case cases[] = {
        {kGain, "4.5", true, 4.5}, {kGain, " -9 ", true, -9}, {kGain, "9.01", false, 0},
        {kGain, "4.5dB", false, 0}, {kGain, "", false, 0},    {kFreq, "20000", true, 20000},
        {kFreq, "0", false, 0},    {kText, "1", false, 0},    {kCount, "1", false, 0},
    };
    for (const Case& c : cases) {
        // A fresh zero for each case, because the rejected ones expect the output to be left at
        // zero.
        double value = 0.0;
        EXPECT_EQ(c.accepted ? eTranslateAccepted : eTranslateRejected,
                  a.TranslateTextToRealWorld(c.param, c.text, value))
            << c.param << " '" << c.text << "'";
        EXPECT_EQ(c.realWorld, value) << c.param << " '" << c.text << "'";
    }
    double state = 0.0;
    EXPECT_EQ(eTranslateAccepted, a.TranslateTextToState(kSwitch, "2", state));
    EXPECT_EQ(2.0, state);
    // The switch has the states 0 to 2, so 3 is outside its scale.
    EXPECT_EQ(eTranslateRejected, a.TranslateTextToState(kSwitch, "3", state));

    std::string text;
    EXPECT_EQ("0.5", a.TranslateParam(kGain, 95, text));
    EXPECT_EQ(3, a.GetParamNumStates(kSwitch));
    // Both ends count: the gain's states 0 to 180 make 181.
    EXPECT_EQ(181, a.GetParamNumStates(kGain));
}

// Filled by RecordExec. The callback is a plain function pointer that cannot capture anything, so
// its arguments reach the test through globals.
long g_selector = 0;
long g_refCon = 0;
unsigned long g_index = 0;
double g_state = 0.0;

long RecordExec(long selector, long refCon, void* index, void* state, void*)
{
    g_selector = selector;
    g_refCon = refCon;
    // Index and state arrive as untyped addresses and must point to an unsigned long and a double,
    // the types read here.
    g_index = *static_cast<unsigned long*>(index);
    g_state = *static_cast<double*>(state);
    return 0;
}

TEST(AlgorithmBase, OwnChangesAreToldToTheExecutionCallback)
{
    auto container = Container();
    Bare a(container.get());
    a.Touch(kGain);  // no callback yet: nothing to tell
    // The 42 is the caller's own value, which has to come back with each callback.
    EXPECT_EQ(0, a.SetExecCallBack(RecordExec, 42));
    EXPECT_EQ(&RecordExec, a.GetExecCallBack());
    EXPECT_EQ(42, a.GetlExecRefCon());
    // Set in the field itself, since the calls below report the current state and are not meant to
    // change it.
    a.m_params[kGain].m_state[eSetupA] = 120;
    struct Case {
        void (cALGORITHM::*call)(unsigned long);
        long selector;
    };
    const Case cases[] = {
        {&cALGORITHM::Touch, eExecTouch},
        {&cALGORITHM::NotifyParamValue, eExecParamValue},
        {&cALGORITHM::Release, eExecRelease},
    };
    for (const Case& c : cases) {
        // Reset so that a call that tells nothing cannot pass on the selector left by the case
        // before.
        g_selector = 0;
        (a.*c.call)(kGain);
        EXPECT_EQ(c.selector, g_selector);
        EXPECT_EQ(42, g_refCon);
        EXPECT_EQ(static_cast<unsigned long>(kGain), g_index);
        EXPECT_EQ(120.0, g_state);
    }
    g_selector = 0;
    // An index out of range is not reported, so the selector stays at zero.
    a.Touch(kCount);
    EXPECT_EQ(0, g_selector);
}

TEST(AlgorithmBase, SetupsAreIndependentAndChangeOnlyToAOrB)
{
    auto container = Container();
    Bare a(container.get());
    EXPECT_EQ(eSetupA, a.m_activeSetup);
    a.UpdateParamState(kGain, 10);
    EXPECT_TRUE(a.ChangeActiveSetup(eSetupB));
    EXPECT_DOUBLE_EQ(95.0, a.GetParamState(kGain));  // B still holds the initial value
    a.UpdateParamState(kGain, 20);
    // Switching to the setup already active, or to something other than A or B, answers false and
    // leaves B active.
    EXPECT_FALSE(a.ChangeActiveSetup(eSetupB));
    EXPECT_FALSE(a.ChangeActiveSetup(static_cast<EPluginSetup>(-1)));
    EXPECT_EQ(eSetupB, a.m_activeSetup);
    // Given B, the toggle answers A and makes it active. That brings back the 10 stored there,
    // while B keeps its 20.
    EXPECT_EQ(eSetupA, a.ToggleActiveSetup(eSetupB));
    EXPECT_EQ(10.0, a.GetParamState(kGain));
    EXPECT_EQ(20.0, a.m_params[kGain].m_state[eSetupB]);

    // For naming, -1 addresses both setups, although ChangeActiveSetup refuses it. The next call
    // then replaces B's name alone.
    a.SetSetupName(static_cast<EPluginSetup>(-1), "both");
    a.SetSetupName(eSetupB, "second");
    EXPECT_EQ("both", a.GetSetupName(eSetupA));
    EXPECT_EQ("second", a.GetSetupName(eSetupB));
}

TEST(AlgorithmBase, BuffersChainInOrderAndStatesStartAtZero)
{
    auto container = Container();
    Bare a(container.get());
    // The sizes checked below fit the fourth argument times the fifth plus the sixth: 4 * 13 + 0 =
    // 52 and 34 * 0 + 56 = 56.
    BUFFER_HEADER* states = a.NewBuffer(0, 3, 0, 4, 13, 0);
    BUFFER_HEADER* coefs = a.NewBuffer(100, 3, 0, 34, 0, 56);
    ASSERT_NE(nullptr, states);
    ASSERT_NE(nullptr, coefs);
    EXPECT_EQ(52u, states->size);
    EXPECT_EQ(56u, coefs->size);
    EXPECT_EQ(100, coefs->type);
    EXPECT_EQ(std::string(56, '\0'), std::string(coefs->Data(), coefs->size));
    BUFFER_HEADER* chain = cALGORITHM::ChainBufs(states, coefs);
    EXPECT_EQ(states, chain);
    EXPECT_EQ(coefs, chain->next);
    EXPECT_EQ(nullptr, coefs->next);
    // With a null head the second buffer becomes the chain, so a caller can start from nothing.
    EXPECT_EQ(coefs, cALGORITHM::ChainBufs(nullptr, coefs));
    // The chain is given back through its head, and neither buffer may be used afterwards.
    cALGORITHM::DisposeBuffers(chain);
    // The product is 2^40, which would wrap to 0 in 32 bits; the answer has to be null and not a
    // tiny buffer.
    EXPECT_EQ(nullptr, a.NewBuffer(0, 0, 0, 1u << 20, 1u << 20, 0));  // far beyond any real buffer

    a.m_numStates = 3;
    char block[16];
    // The fill pattern shows where the zeros stop: three states of 4 bytes clear 12 bytes, and the
    // byte at index 12 keeps 0x55.
    std::memset(block, 0x55, sizeof block);
    EXPECT_EQ(12, a.GetInitialStates(block));
    EXPECT_EQ(std::string(12, '\0'), std::string(block, 12));
    EXPECT_EQ(0x55, block[12]);
    EXPECT_EQ(0, a.GetInitialStates(nullptr));

    // The block a host receives for a chunk copy, and gives back.
    void* hostBlock = VCMemUtils::NewVTPtr(64);
    ASSERT_NE(nullptr, hostBlock);
    // Writes the whole block, since a host may use all 64 bytes it asked for.
    std::memset(hostBlock, 0xAB, 64);
    VCMemUtils::DisposeVTPtr(hostBlock);
}

TEST(AlgorithmBase, TheAlgorithmMutexKeepsOtherThreadsOut)
{
    auto container = Container();
    Bare a(container.get());
    // This thread's hold count goes 1, 2, 1 before the first other thread tries, and reaches 0
    // before the second one does.
    a.LockAlg();
    EXPECT_TRUE(a.TryLockAlg());  // the same thread may take it again
    a.UnLockAlg();
    // Starts as true, so the false expected below must come from the thread. Each thread is joined
    // before its result is read.
    std::atomic<bool> other{true};
    std::thread([&] { other = a.TryLockAlg(); }).join();
    EXPECT_FALSE(other);
    a.UnLockAlg();
    std::thread([&] {
        other = a.TryLockAlg();
        // The thread that took the mutex has to give it back, so the unlock happens inside the
        // lambda.
        if (other)
            a.UnLockAlg();
    }).join();
    EXPECT_TRUE(other);

    // The process mutex has to be ready once the object is constructed, without a separate set-up
    // call. It is held here while another thread tries for it.
    voThread::ThreadMutexInited* process = a.GetProcessSemaphoreIDPtr();
    ASSERT_TRUE(process->is_init());
    process->obtain();
    std::thread([&] { other = process->tryobtain(); }).join();
    EXPECT_FALSE(other);
    process->release();
}

} // namespace
