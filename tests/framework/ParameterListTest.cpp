// The plug-in's descriptions as the framework library reads them from the plug-in DLL's resources.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "ProgramFolder.h"

namespace {

// SetUp and the container tests also print this path when loading fails, so a missing DLL is easy
// to tell from a bad resource.
std::string PluginPath()
{
    return BesideTestProgram("OxilAudioMorvane64.dll");
}

// Lets the tables and calls below spell resource types and component codes as text, while lookups
// and comparisons use the code type.
VCFourCC Code(const char* text)
{
    return VCFourCC(VFourCCValueOf(text));
}

// The plug-in DLL loaded as a data file, with its resource container attached.
class PluginModule
{
public:
    // Loading as a data file maps the DLL without running its entry point or resolving its
    // imports. The handle therefore serves for reading resources, not for calling exported
    // functions.
    PluginModule() : m_module(LoadLibraryExA(PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
        // With a null module nothing is attached and m_attached keeps its initial -1, so a test
        // that checks for 0 fails there too.
        if (m_module != nullptr)
            m_attached = RMAttachResContainer(m_module, &m_container);
    }
    // Undoes the constructor in reverse order. The container refers to the module, so it is
    // detached while the module is still loaded. Each step is skipped if its counterpart did not
    // succeed.
    ~PluginModule()
    {
        if (m_container != nullptr)
            RMDetachResContainer(m_container);
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    // Null when the DLL could not be loaded, so tests assert on it before they use the container.
    HMODULE Module() const { return m_module; }
    VTResContainerType* Container() const { return m_container; }
    long Attached() const { return m_attached; }

private:
    HMODULE m_module;
    VTResContainerType* m_container = nullptr;
    // Result of the attach call, where 0 means success. The -1 stands until a call has been made.
    long m_attached = -1;
};

// The main type is fixed, and only the sub-type and the host kind vary. Those two select the
// process code, so tests pass other values to reach other matches, such as the unlisted sub-type
// ABCD.
VorlaComponentInfo Component(const char* subType = "MNOX", const char* host = "raPI")
{
    VorlaComponentInfo component;
    component.m_type = Code("MNOX");
    component.m_subType = Code(subType);
    component.m_hostType = Code(host);
    return component;
}

// Gives each test a freshly loaded module and an algorithm built from its resources. Changes that
// one test makes to the algorithm do not reach the next.
class PluginDescriptions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are fatal assertions, and GoogleTest does not run the test body after a fatal
        // failure in SetUp. The bodies can therefore rely on alg being set and on the indices 0 to
        // 137 being valid.
        ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
        ASSERT_EQ(0, plugin.Attached());
        // Constructing the algorithm reads the descriptions. Failures in reading show up in
        // GetReadError, which is checked before any parameter is used.
        alg.reset(new cALGORITHM(Component(), plugin.Container()));
        ASSERT_EQ(0, alg->GetReadError());
        ASSERT_EQ(138u, alg->GetNumParams());
    }
    // Read-only access for the checks. The index itself is not checked here; the count asserted in
    // SetUp is what makes the literal indices in the tests valid.
    const sCONTROL_PARAM& Param(size_t index) const { return alg->m_params[index]; }

    // Must be declared before alg. Members are destroyed in reverse order, so the algorithm goes
    // away while the container it was built from is still attached.
    PluginModule plugin;
    std::unique_ptr<cALGORITHM> alg;
};

TEST(ResourceContainer, OneContainerPerKeyCountedByAttachment)
{
    PluginModule plugin;
    ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
    ASSERT_EQ(0, plugin.Attached());
    // The module handle is the key. A second attachment with other trailing arguments still yields
    // the container that the first one made, and it needs a detach of its own.
    VTResContainerType* again = nullptr;
    EXPECT_EQ(0, RMAttachResContainer(plugin.Module(), &again, 1, 2));
    EXPECT_EQ(plugin.Container(), again);
    VTResContainerType* found = nullptr;
    EXPECT_EQ(0, RMGetResContainer(plugin.Module(), &found));
    EXPECT_EQ(plugin.Container(), found);
    EXPECT_EQ(plugin.Module(), found->GetModule());
    // Balances only the second attachment. The first is released by the PluginModule destructor.
    EXPECT_EQ(0, RMDetachResContainer(again));
    EXPECT_EQ(0, RMGetResContainer(plugin.Module(), &found));  // the first attachment still holds it

    // The address of a local variable is a key that nothing has attached, so the lookup must fail.
    int otherKey = 0;
    // Set to a real pointer beforehand, so the null check after the failed lookup proves that the
    // call cleared the output. The variable none is prepared in the same way.
    found = plugin.Container();
    EXPECT_EQ(kResContainerNotAttached, RMGetResContainer(&otherKey, &found));
    EXPECT_EQ(nullptr, found);
    VTResContainerType* none = plugin.Container();
    EXPECT_EQ(kResContainerNoKey, RMAttachResContainer(nullptr, &none));
    EXPECT_EQ(nullptr, none);
    EXPECT_EQ(kResContainerNotAttached, RMDetachResContainer(nullptr));

    struct Case {
        const char* type;
        short id;
        const char* root;
    };
    // A resource is identified by type and id together: most types here share the id 1000, and
    // XCLI appears under two ids. The root texts must match the resources letter for letter. The
    // PresetXMLTree entry has no closing bracket because attributes may follow the name.
    const Case present[] = {
        {"XALG", 1001, "<cALGORITHMs>"},    {"XPRM", 1000, "<Parameter_List>"},
        {"XPST", 1000, "<PresetXMLTree"},   {"XINF", 1000, "<PluginInfoDefault>"},
        {"XCLI", 1000, "<ComponentDefinitions>"}, {"XCLI", 1001, "<ComponentDefinitions>"},
        {"XDAE", 1000, "<DAEFlags>"},       {"XSIG", 1, "<BuildSigniture>"},
    };
    for (const Case& c : present) {
        std::string bytes;
        ASSERT_TRUE(plugin.Container()->GetResource(Code(c.type), c.id, bytes)) << c.type << " " << c.id;
        // Searches for the root instead of comparing from the first byte, since an XML declaration
        // or other text may come before it.
        EXPECT_NE(std::string::npos, bytes.find(c.root)) << c.type << " " << c.id;
    }
    std::string bytes;
    // Each id exists, but under the other type: the parameter list is 1000 and the algorithm
    // description is 1001. A lookup that ignored the type would wrongly succeed.
    EXPECT_FALSE(plugin.Container()->GetResource(Code("XPRM"), 1001, bytes));
    EXPECT_FALSE(plugin.Container()->GetResource(Code("XALG"), 1000, bytes));
}

TEST(ResourceContainer, ItsOwnResourcesComeBeforeTheModules)
{
    PluginModule plugin;
    ASSERT_NE(nullptr, plugin.Container());
    // Built directly over the module and not registered through RMAttachResContainer, so the
    // resource set next stays private to this test.
    VTResContainerType container(plugin.Module());
    // Replaces the 138 declared parameters with a single one. The count of 1 below shows that the
    // two lists are not merged.
    container.SetResource(Code("XPRM"), 1000, "<Parameter_List><Parameter Name=\"ONLY\"/></Parameter_List>");
    cALGORITHM alg(Component(), &container);
    ASSERT_EQ(1u, alg.GetNumParams());
    EXPECT_EQ("ONLY", alg.m_params[0].GetParamName());
    EXPECT_EQ(Code("MNOX"), alg.GetAlgType());  // still the module's algorithm description
}

// What one parameter declares, as the parameter object should report it after loading.
struct Row
{
    // Position in m_params. The table skips indices, so a row must be looked up by this value and
    // not by its place in the table.
    int index;
    const char* name;
    const char* scaleType;
    // For a toggle the resolution holds the number of positions. Sound mode, for example, has 0,
    // 3, 4: positions 0 to 3. The linear and logarithmic rows hold a step size here.
    double minimum, maximum, resolution;
    // The text state means that the number beside it is a state. The other kinds in the table,
    // RealWorld and double, both mean a real-world value.
    const char* resetKind;  // null: not declared
    double reset;
    // Null only for parameter 65, which then starts at state 0.
    const char* initialKind;
    double initial;
    const char* label;  // null: not declared
    // Null and an empty text give the same result in the check, as the getter returns an empty
    // string for both. Row 53 is the one that declares empty units.
    const char* units;
    const char* display;
    // Expected values of flag bits 2 and 5.
    bool notSavable, dontSaveToPreset;
};

// Holds 78 of the 138 parameters. The 15 label parameters and the 45 parameters of bands two to
// ten have tests of their own, so the three tests together cover each index once. Texts are
// compared letter for letter, so spellings such as LeverelOff must stay as the resources have
// them.
const Row kRows[] = {
    {0, "PARAM_OXILAUDIO_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilAudioActive", nullptr, "DisplayState", false, true},
    {1, "PARAM_VOLUME_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilVolume Active", nullptr, "DisplayState", false, true},
    {2, "PARAM_STEREO_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilStereo Active", nullptr, "DisplayState", false, true},
    {3, "PARAM_TREBLE_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilTreble Active", nullptr, "DisplayState", false, true},
    {4, "PARAM_TREBLE_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilTreble Intensity", "dB", "DisplayFloat0", false, true},
    {5, "PARAM_BASS_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilBass Active", nullptr, "DisplayState", false, true},
    {6, "PARAM_BASS_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilBass Intensity", "dB", "DisplayFloat0", false, true},
    {7, "PARAM_HEADPHONES_MODE", "toggle", 0, 2, 3, "RealWorld", 0, "RealWorld", 0, "Headphones Mode", nullptr, nullptr, false, true},
    {8, "PARAM_SOUND_MODE", "toggle", 0, 3, 4, "RealWorld", 0, "RealWorld", 0, "Sound Mode", nullptr, nullptr, false, true},
    {9, "PARAM_RESET", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Reset", nullptr, nullptr, false, true},
    {10, "PARAM_VORLA_WEB", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Vorla Web", nullptr, nullptr, true, true},
    {11, "PARAM_CLOSE", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Close Window", nullptr, nullptr, false, true},
    {12, "PARAM_MINIMIZE", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Minimize Window", nullptr, nullptr, false, true},
    {20, "PARAM_SHOW_ON_HEADPHONES_PLUGGED", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Show when headphones are plugged in", nullptr, "DisplayState", false, true},
    {21, "PARAM_BAND_1_STATE", "toggle", 0, 1, 2, nullptr, 0, "state", 1, "In/Out", nullptr, nullptr, false, false},
    {22, "PARAM_BAND_1_TYPE", "toggle", 0, 1, 2, nullptr, 0, "state", 2, "Type", nullptr, nullptr, false, false},
    {23, "PARAM_BAND_1_GAIN", "linear", -9, 9, 0.1, nullptr, 0, "double", 0.5, "Gain", "dB", "DisplayFloat1", false, false},
    {24, "PARAM_BAND_1_FREQ", "logarithmic", 16, 22000, 1, nullptr, 0, "state", 16, "Freq", "Hz", "DisplayFloat0", false, false},
    {25, "PARAM_BAND_1_Q", "logarithmic", 1, 3, 0.01, nullptr, 0, "RealWorld", 1, "Q", nullptr, "DisplayFloat2", false, false},
    {46, "PARAM_GRAPH_PEQ", "logarithmic", 16.0, 22000, 1, nullptr, 0, "state", 0, nullptr, nullptr, nullptr, true, true},
    {47, "PARAM_EQ_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "PEQ Bypass", nullptr, nullptr, false, true},
    {48, "PARAM_SELECT_GUI_A", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Select GUI A", nullptr, nullptr, false, true},
    {49, "PARAM_SELECT_GUI_B", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Select GUI B", nullptr, nullptr, false, true},
    {50, "PARAM_LEVELER", "toggle", 0, 2, 3, "RealWorld", 0, "RealWorld", 0, "Leveler Type", nullptr, nullptr, false, true},
    {52, "PARAM_DIALOG_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilDialog Active", nullptr, "DisplayState", false, true},
    {53, "PARAM_DIALOG_INTENSITY", "linear", -50, 50, 1, "RealWorld", 0.0, "RealWorld", 0.0, "OxilDialog Intensity", "", "DisplayFloat0", false, true},
    {54, "PARAM_PRESET_PREV", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Preset Prev", nullptr, nullptr, false, true},
    {55, "PARAM_PRESET_NEXT", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Preset Next", nullptr, nullptr, false, true},
    {58, "PARAM_STEREO_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilStereo Intensity", "dB", "DisplayFloat0", false, true},
    {59, "PARAM_VOLUME_INTENSITY", "linear", 0, 20, 1, "RealWorld", 0.0, "RealWorld", 0.0, "OxilVolume Intensity", "dB", "DisplayFloat0", false, true},
    {60, "PARAM_LEVELER_OFF", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "LeverelOff", nullptr, "DisplayState", false, true},
    {61, "PARAM_LEVELER_NORMAL", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "LeverelNormal", nullptr, "DisplayState", false, true},
    {62, "PARAM_LEVELER_MIDNIGHT", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "LeverelMidnight", nullptr, "DisplayState", false, true},
    {63, "PARAM_VU_OUT_L", "linear", -30, 0, 0.1, "state", 0, "state", 0, "Out VU L", nullptr, "DisplayVuHold", true, false},
    {64, "PARAM_VU_OUT_R", "linear", -30, 0, 0.1, "state", 0, "state", 0, "Out VU R", nullptr, "DisplayVuHold", true, false},
    {65, "PARAM_SYSTEM_VOLUME", "linear", 0, 100, 1, nullptr, 0, nullptr, 0, "SystemVolume", "dB", "DisplayFloat0", false, true},
    {67, "PARAM_ALWAYS_ON_TOP", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Always On Top", nullptr, nullptr, false, true},
    {68, "PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "LaunchPelk", nullptr, nullptr, false, true},
    {69, "PARAM_LAUNCH_OXILAUDIO_ARVENTO_STANDALONE", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "LaunchArvento", nullptr, nullptr, false, true},
    {71, "PARAM_LOGO_OXIL_AUDIO", "toggle", 0, 0, 2, "RealWorld", 0, "RealWorld", 0, "Logo OxilAudio", nullptr, nullptr, false, true},
    {72, "PARAM_LOGO_OXIL_VOLUME_SD", "toggle", 0, 0, 2, "RealWorld", 0, "RealWorld", 0, "Logo OxilVolumeSD", nullptr, nullptr, false, true},
    {73, "PARAM_LOGO_OXIL_AUDIO_LE", "toggle", 0, 0, 2, "RealWorld", 0, "RealWorld", 0, "Logo OxilAudioLE", nullptr, nullptr, false, true},
    {74, "PARAM_MASTERBP", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "MasterBP", nullptr, "DisplayState", false, false},
    {75, "PARAM_STEREO_SPAN", "toggle", 0, 2, 3, "RealWorld", 0, "RealWorld", 0, "StereoSpan", nullptr, "DisplayStereoSpan", false, false},
    {76, "PARAM_STEREO_LOW_FREQ", "toggle", 0, 10, 11, "RealWorld", 6, "RealWorld", 6, "StereoLowFreq", nullptr, "DisplayFloat0", false, false},
    {77, "PARAM_VOLUME_DYN_RANGE", "linear", -20, -80, 1, "double", 0.0, "double", 0.0, "VolDynRange", "dB", "DisplayDynamicRange", false, false},
    {78, "PARAM_VOLUME_LOW_GAIN", "linear", 0, 40, 1, "double", 0.0, "double", 0.0, "VolLowGain", "dB", "DisplayFloat0", false, false},
    {79, "PARAM_VOLUME_GATE", "linear", -140, -30, 1, "RealWorld", -140, "RealWorld", -140, "VolGate", "dB", "DisplayFloat0", false, false},
    {80, "PARAM_OXIL_TREBLE_FREQUENCY", "linear", 500, 20000, 0.1, "RealWorld", 508, "RealWorld", 508, "TrebleFreq", "dB", "DisplayFloat1", false, false},
    {81, "PARAM_OXIL_BASS_FREQUENCY", "linear", 20, 650, 0.1, "RealWorld", 20.0, "RealWorld", 20.0, "BassFreq", "dB", "DisplayFloat1", false, false},
    {82, "PARAM_OXIL_VOLUME_SLIDER", "linear", 0, 20, 0.78125, "RealWorld", 0.0, "RealWorld", 0.0, "OxilVolume", "dB", "DisplayFloat2", false, false},
    {83, "PARAM_OXIL_STEREO_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilStereo", "dB", "DisplayFloat0", false, false},
    {84, "PARAM_OXIL_TREBLE_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilTreble", "dB", "DisplayFloat0", false, false},
    {85, "PARAM_OXIL_BASS_INTENSITY", "linear", 0, 100, 1, "double", 0.0, "double", 0.0, "OxilBass", "dB", "DisplayFloat0", false, false},
    {86, "PARAM_BALANCE", "linear", -100, 100, 1, "RealWorld", 0.0, "RealWorld", 0.0, "Balance", nullptr, "DisplayFloat0", false, false},
    {87, "PARAM_PEQ_BYPASS", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "PEQ Bypass", nullptr, "DisplayState", false, false},
    {88, "PARAM_OXIL_BASS_BYPASS", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilBass Bypass", nullptr, "DisplayState", false, false},
    {89, "PARAM_OXIL_TREBLE_BYPASS", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilTreble Bypass", nullptr, "DisplayState", false, false},
    {90, "PARAM_OXIL_STEREO_BYPASS", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilStereo Bypass", nullptr, "DisplayState", false, false},
    {91, "PARAM_OXIL_VOLUME_BYPASS", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "OxilVolume Bypass", nullptr, "DisplayState", false, false},
    {92, "PARAM_VOLUME_HARD_KNEE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Hard Knee", nullptr, "DisplayKnee", false, false},
    {93, "PARAM_VOLUMN_TRIM_OUTPUT", "linear", -40, 0, 0.1, "RealWorld", 0, "RealWorld", 0, "TrimOutput", "dB", "DisplayFloat1", false, false},
    {119, "PARAM_VOLUMN_TRIM_INPUT", "linear", -20, 0, 0.1, "RealWorld", 0, "RealWorld", 0, "TrimInput", "dB", "DisplayFloat1", false, false},
    {120, "PARAM_CENTER_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Center Active", nullptr, "DisplayState", false, false},
    {121, "PARAM_CENTER_GAIN_C", "linear", 0, 100, 1, "RealWorld", 50.0, "RealWorld", 50.0, "CenterC", nullptr, "DisplayFloat0", false, false},
    {122, "PARAM_CENTER_GAIN_LR", "linear", 0, 100, 1, "RealWorld", 50.0, "RealWorld", 50.0, "CenterLR", nullptr, "DisplayFloat0", false, false},
    {123, "PARAM_LEVELLER_ACTIVE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Leveller Active", nullptr, "DisplayState", false, false},
    {124, "PARAM_LEVELLER_TARGET", "linear", -20, 0, 1, "RealWorld", -20.0, "RealWorld", -20.0, "Leveller Target", nullptr, "DisplayFloat0", false, false},
    {125, "PARAM_LEVELLER_MODE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Leveller Mode", nullptr, "DisplayState", false, false},
    {126, "PARAM_SPEAKER", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Speaker", nullptr, "DisplayState", false, false},
    {127, "PARAM_COLLAPSE", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 1, "Collapse", nullptr, "DisplayState", false, true},
    {128, "PARAM_OUTPUT_MODE_SIZE_SMALL", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Output Mode Size Small", nullptr, "DisplayState", false, true},
    {129, "PARAM_OUTPUT_MODE_SIZE_MEDIUM", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Output Mode Size Medium", nullptr, "DisplayState", false, true},
    {130, "PARAM_OUTPUT_MODE_SIZE_LARGE", "toggle", 0, 1, 2, "RealWorld", 0, "RealWorld", 0, "Output Mode Size Large", nullptr, "DisplayState", false, true},
    {131, "PARAM_OUTPUT_MODE_TYPE_HEADPHONES", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Output Mode Type - Headphones", nullptr, nullptr, false, true},
    {132, "PARAM_OUTPUT_MODE_TYPE_EXTERNAL_SPEAKERS", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Output Mode Type - External Speakers", nullptr, nullptr, false, true},
    {133, "PARAM_OUTPUT_MODE_TYPE_INTERNAL_SPEAKERS", "toggle", 0, 1, 2, nullptr, 0, "RealWorld", 0, "Output Mode Type - Internal Speakers", nullptr, nullptr, false, true},
    {135, "PARAM_CENTER_GAIN_C_2", "linear", -50, 50, 1, "RealWorld", 0.0, "RealWorld", 0.0, "CenterC2", nullptr, "DisplayFloat0", false, false},
};

// Anything that is not toggle or linear counts as logarithmic, even an empty name. It suits only
// the three scale names used in the table; label parameters, whose scale name is empty, are
// checked without it.
EParamType TypeOf(const std::string& scaleType)
{
    if (scaleType == "toggle")
        return eParamTypeToggle;
    if (scaleType == "linear")
        return eParamTypeLinear;
    return eParamTypeLogarithmic;
}

// False for an empty name and for names such as DisplayKnee, DisplayStereoSpan and
// DisplayDynamicRange. For those the loaded parameter is expected to have a name but no function
// yet.
bool IsLibraryDisplay(const std::string& name)
{
    static const std::set<std::string> names = {"DisplayState",  "DisplayFloat0", "DisplayFloat1",
                                                "DisplayFloat2", "DisplayVuHold", "DisplayIgnore"};
    return names.count(name) != 0;
}

// The value as declared: a state or a real-world value, and the other derived from it.
void ExpectValue(const sCONTROL_PARAM& p, const char* kind, double declared, double state, double realWorld,
                 const char* what)
{
    // The kind must not be null, so callers test it first. The declared number has to survive
    // exactly, while the derived one may differ by rounding. For parameter 23 the real-world value
    // is exactly 0.5, and its state is compared with the converted value, about 95.
    if (std::string(kind) == "state") {
        EXPECT_EQ(declared, state) << p.GetParamName() << " " << what;
        EXPECT_DOUBLE_EQ(p.StateToRealWorld(declared), realWorld) << p.GetParamName() << " " << what;
    } else {
        EXPECT_EQ(declared, realWorld) << p.GetParamName() << " " << what;
        EXPECT_DOUBLE_EQ(p.RealWorldToState(declared), state) << p.GetParamName() << " " << what;
    }
}

TEST_F(PluginDescriptions, EveryDeclaredParameterHoldsItsRow)
{
    for (const Row& row : kRows) {
        const sCONTROL_PARAM& p = Param(row.index);
        // Adds the parameter name to failures in this pass, as most checks below do not print it.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.name, p.GetParamName());
        EXPECT_EQ(row.scaleType, p.GetScaleType());
        EXPECT_EQ(TypeOf(row.scaleType), p.GetType());
        EXPECT_EQ(row.minimum, p.m_scale.m_minimum);
        EXPECT_EQ(row.maximum, p.m_scale.m_maximum);
        EXPECT_EQ(row.resolution, p.m_scale.m_resolution);
        if (row.initialKind != nullptr) {
            ExpectValue(p, row.initialKind, row.initial, p.m_initialState, p.m_initialRealWorld, "initial");
        } else {
            EXPECT_EQ(0.0, p.m_initialState);  // the first position of the scale
            EXPECT_EQ(p.StateToRealWorld(0.0), p.m_initialRealWorld);
        }
        // Loading fills the current values of every setup from the initial ones, so no setup
        // starts out unset.
        for (int s = 0; s < kNumSetups; ++s) {
            EXPECT_EQ(p.m_initialState, p.m_state[s]);
            EXPECT_EQ(p.m_initialRealWorld, p.m_realWorld[s]);
        }
        // A missing reset falls back to the initial value and not to zero. Parameter 127 shows the
        // difference: it declares only an initial 1, so its reset is 1 as well.
        if (row.resetKind != nullptr) {
            ExpectValue(p, row.resetKind, row.reset, p.m_resetState, p.m_resetRealWorld, "reset");
        } else {
            EXPECT_EQ(p.m_initialState, p.m_resetState);  // resets to its initial value
            EXPECT_EQ(p.m_initialRealWorld, p.m_resetRealWorld);
        }
        // An undeclared text reads back as an empty string, so null in the table is turned into
        // one before the comparison.
        EXPECT_EQ(row.label != nullptr ? row.label : "", p.GetLabelString());
        EXPECT_EQ(row.units != nullptr ? row.units : "", p.GetUnitsString());
        const std::string display = row.display != nullptr ? row.display : "";
        EXPECT_EQ(display, p.GetDisplayFuncName());
        // The algorithm attaches its own display functions later; the library resolves its own names.
        EXPECT_EQ(IsLibraryDisplay(display), p.m_displayFunc != nullptr);
        // The bits are independent: parameter 10 has both, parameter 63 only bit 2, and parameter
        // 0 only bit 5.
        EXPECT_EQ(row.notSavable, p.GetFlags().Test(2));
        EXPECT_EQ(row.dontSaveToPreset, p.GetFlags().Test(5));
        // Only the two output meters carry an extension. The others must return null, not an empty
        // object.
        EXPECT_EQ(row.index == 63 || row.index == 64, p.GetExtension() != nullptr);
    }
}

TEST_F(PluginDescriptions, LabelParametersCarryOnlyTheirText)
{
    struct Label {
        int index;
        const char* name;
        const char* label;
    };
    // The entries for 134 and 136 share the same text although their names differ, so a label
    // cannot be used to identify a parameter.
    const Label labels[] = {
        {13, "PARAM_LABEL_SOUNDMODE_MUSIC", "Music"},
        {14, "PARAM_LABEL_SOUNDMODE_CINEMA", "Cinema"},
        {15, "PARAM_LABEL_SOUNDMODE_GAMES", "Gaming"},
        {16, "PARAM_LABEL_HEADPHONES_SMALL", "Earphones"},
        {17, "PARAM_LABEL_HEADPHONES_MEDIUM", "Medium"},
        {18, "PARAM_LABEL_HEADPHONES_LARGE", "Large"},
        {19, "PARAM_LABEL_COPYRIGHT", "Copyright"},
        {51, "PARAM_LABEL_SPEAKERS", "Speakers"},
        {56, "PARAM_NON_ACTIVE_LAYER", "OxilAudio Non Active Layer"},
        {57, "PARAM_LABEL_NOT_ACTIVE", "OxilAudio Not Active"},
        {66, "PARAM_LABEL_METERS_CAPTION", "Vorla Meters"},
        {70, "PARAM_LABEL_LAUNCHER_TEXT",
         "Vorla OXILAudio delivers studio quality sound for an enhanced listening experience."},
        {134, "PARAM_PRESET_CHANGE_NOTIFICATION", "Preset Change Notification"},
        {136, "PARAM_PARAMETER_CHANGE_NOTIFICATION", "Preset Change Notification"},
        {137, "PARAM_DISABLED_RADIO_BUTTONS", "Disable Radio Buttons"},
    };
    for (const Label& l : labels) {
        const sCONTROL_PARAM& p = Param(l.index);
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.name, p.GetParamName());
        EXPECT_EQ(l.label, p.GetLabelString());
        EXPECT_EQ(eParamTypeLabel, p.GetType());
        EXPECT_EQ("", p.GetScaleType());
        // A label has no scale, so there are no conversion functions and no states. A parameter
        // without a scale also rejects each value in ValidateRealWorld.
        EXPECT_EQ(nullptr, p.m_stateToRealWorld);
        EXPECT_EQ(nullptr, p.m_realWorldToState);
        EXPECT_EQ(0, p.GetNumStates());
        EXPECT_EQ("DisplayIgnore", p.GetDisplayFuncName());
        EXPECT_NE(nullptr, p.m_displayFunc);
        // 0x24 is bit 2 plus bit 5, 4 + 32: neither savable nor stored in presets. Comparing the
        // whole value also proves that no other flag is set.
        EXPECT_EQ(0x24ul, p.GetFlags().Bits());
    }
}

TEST_F(PluginDescriptions, BandsTwoToTenInheritBandOne)
{
    const char* fields[] = {"STATE", "TYPE", "GAIN", "FREQ", "Q"};
    for (int band = 2; band <= 10; ++band) {
        // The bands are not contiguous. Bands 2 to 5 start at 26, 31, 36 and 41; indices 46 to 93
        // belong to other parameters, and bands 6 to 10 continue at 94, 99, 104, 109 and 114.
        const int first = band <= 5 ? 21 + 5 * (band - 1) : 94 + 5 * (band - 6);
        for (int f = 0; f < 5; ++f) {
            const sCONTROL_PARAM& p = Param(first + f);
            // The matching field of band one, itself checked against the table in the test above.
            // Comparing with it keeps the expected values in one place.
            const sCONTROL_PARAM& parent = Param(21 + f);
            SCOPED_TRACE(p.GetParamName());
            // The name is the one property compared here that differs from the parent, so each
            // band must declare its own.
            EXPECT_EQ("PARAM_BAND_" + std::to_string(band) + "_" + fields[f], p.GetParamName());
            EXPECT_EQ(parent.GetScaleType(), p.GetScaleType());
            EXPECT_EQ(parent.m_scale.m_minimum, p.m_scale.m_minimum);
            EXPECT_EQ(parent.m_scale.m_maximum, p.m_scale.m_maximum);
            EXPECT_EQ(parent.m_scale.m_resolution, p.m_scale.m_resolution);
            EXPECT_EQ(parent.GetNumStates(), p.GetNumStates());
            EXPECT_EQ(parent.m_initialState, p.m_initialState);
            EXPECT_EQ(parent.m_initialRealWorld, p.m_initialRealWorld);
            EXPECT_EQ(parent.m_resetRealWorld, p.m_resetRealWorld);
            EXPECT_EQ(parent.GetLabelString(), p.GetLabelString());
            EXPECT_EQ(parent.GetUnitsString(), p.GetUnitsString());
            // Compares the function pointers. Both are null for STATE and TYPE, which declare no
            // display function.
            EXPECT_EQ(parent.m_displayFunc, p.m_displayFunc);
            EXPECT_EQ(parent.GetFlags().Bits(), p.GetFlags().Bits());
        }
    }
    // 94 + 5 + 3 is the FREQ field of band seven. The literal values catch an error that changes
    // parent and child alike, which the comparisons above would not notice.
    const sCONTROL_PARAM& freq7 = Param(102);
    EXPECT_EQ("PARAM_BAND_7_FREQ", freq7.GetParamName());
    EXPECT_EQ(eParamTypeLogarithmic, freq7.GetType());
    EXPECT_EQ(16.0, freq7.m_scale.m_minimum);
    EXPECT_EQ(22000.0, freq7.m_scale.m_maximum);
    EXPECT_EQ("Freq", freq7.GetLabelString());
    EXPECT_EQ("Hz", freq7.GetUnitsString());
    EXPECT_EQ("PARAM_BAND_6_STATE", Param(94).GetParamName());
    EXPECT_EQ(1.0, Param(26).m_initialState);
}

TEST_F(PluginDescriptions, UnusualDeclarationsStayAsDeclared)
{
    // The initial value 0 lies above the top end of -20. Converted with a step of -1 it gives (0 +
    // 20) / -1 = -20, a negative state that is kept without clamping.
    const sCONTROL_PARAM& range = Param(77);
    EXPECT_EQ(-20.0, range.m_scale.m_minimum);
    EXPECT_EQ(-80.0, range.m_scale.m_maximum);
    EXPECT_EQ(0.0, range.m_initialRealWorld);  // outside its own range, kept
    EXPECT_EQ(-20.0, range.m_initialState);
    EXPECT_FALSE(range.ValidateRealWorld(0.0));

    // Starts in state 2 although its two positions are 0 and 1. Loading must not pull it back to
    // 1, because the number is valid once the scale has more positions.
    const sCONTROL_PARAM& type = Param(22);
    EXPECT_EQ(2, type.GetNumStates());
    EXPECT_EQ(2.0, type.m_initialState);
    EXPECT_EQ(2.0, type.m_initialRealWorld);
    // Works on a copy, so the loaded parameter keeps its two positions.
    sCONTROL_PARAM fiveTypes = type;
    fiveTypes.SetScaleToggle(5);
    EXPECT_EQ(2.0, fiveTypes.m_state[eSetupA]);

    // The state count comes from the declared number of positions and not from the range, so a
    // range of 0 to 0 still has two states. Both stand for the value 0.
    for (int logo = 71; logo <= 73; ++logo) {
        const sCONTROL_PARAM& p = Param(logo);
        EXPECT_EQ(0.0, p.m_scale.m_minimum);
        EXPECT_EQ(0.0, p.m_scale.m_maximum);
        EXPECT_EQ(2, p.GetNumStates());
        EXPECT_EQ(0.0, p.StateToRealWorld(1.0));
    }
    EXPECT_EQ(Param(134).GetLabelString(), Param(136).GetLabelString());
    EXPECT_EQ("dB", Param(80).GetUnitsString());
    EXPECT_EQ("dB", Param(81).GetUnitsString());
    EXPECT_EQ("", Param(53).GetUnitsString());
    // 25 whole steps plus the state at the minimum make 26. State 25 stands for 19.53125, and the
    // maximum of 20 falls at the fractional state 25.6.
    EXPECT_EQ(26, Param(82).GetNumStates());  // 20 / 0.78125 steps: the maximum lies between two
    EXPECT_DOUBLE_EQ(25.6, Param(82).RealWorldToState(20.0));
}

TEST_F(PluginDescriptions, ConversionsBothWaysAtTheEndsAndBetween)
{
    struct Case {
        int param;
        double state;
        double realWorld;
    };
    // Linear scales count steps from the minimum: for parameter 23, (0.5 + 9) / 0.1 = 95.
    // Logarithmic ones spread their states evenly over the ratio of the ends, so the middle state
    // gives the geometric mean: state 10992 of 21984 is about 593.3 Hz, not 11008.
    const Case cases[] = {
        {8, 0, 0},         {8, 3, 3},           {8, 1, 1},           {76, 6, 6},         {71, 0, 0},
        {23, 0, -9},       {23, 180, 9},        {23, 95, 0.5},       {23, 90, 0},        {77, 0, -20},
        {77, 60, -80},     {77, 30, -50},       {82, 0, 0},          {82, 1, 0.78125},   {82, 25.6, 20},
        {24, 0, 16},       {24, 21984, 22000},  {24, 10992, std::sqrt(16.0 * 22000.0)},
        {25, 0, 1},        {25, 200, 3},        {25, 100, std::sqrt(3.0)},
        {46, 0, 16},       {46, 21984, 22000},  {63, 0, -30},        {63, 300, 0},       {65, 100, 100},
    };
    for (const Case& c : cases) {
        const sCONTROL_PARAM& p = Param(c.param);
        // Relative for large values and absolute near zero: 2.2e-5 at 22000, but 1e-9 for anything
        // up to 1.
        const double tolerance = 1e-9 * std::fmax(1.0, std::fabs(c.realWorld));
        EXPECT_NEAR(c.realWorld, p.StateToRealWorld(c.state), tolerance) << c.param << " state " << c.state;
        EXPECT_NEAR(c.state, p.RealWorldToState(c.realWorld), 1e-7) << c.param << " value " << c.realWorld;
    }
    // Toggles take a value to the nearest position; a range of 0 to 0 has every position at 0.
    EXPECT_EQ(1.0, Param(8).RealWorldToState(1.4));
    // Together with 1.4 above, this shows rounding and not truncation.
    EXPECT_EQ(2.0, Param(8).RealWorldToState(1.6));
    EXPECT_EQ(0.0, Param(71).StateToRealWorld(1));
    // States beyond the ends stand for values beyond the range.
    EXPECT_NEAR(-9.1, Param(23).StateToRealWorld(-1), 1e-9);
    // State 21984 is the maximum, so one more step goes past 22000 and is not held at the end.
    EXPECT_GT(Param(24).StateToRealWorld(21985), 22000.0);
    // The logarithm of zero is minus infinity, and it comes back as the state without being
    // clamped to the first one.
    EXPECT_EQ(-HUGE_VAL, Param(24).RealWorldToState(0.0));
}

TEST_F(PluginDescriptions, MetersAndTheGraph)
{
    for (int index : {63, 64}) {
        const sCONTROL_PARAM& p = Param(index);
        // GetExtension returns a more general pointer, so the cast checks the kind of extension as
        // well as its presence. It gives null in either case, and the assertion stops the test
        // before the pointer is used.
        auto* meter = dynamic_cast<VCParamExtensionMeterWithClip*>(p.GetExtension());
        ASSERT_NE(nullptr, meter) << index;
        EXPECT_TRUE(meter->HasClippingIndicator());
        EXPECT_EQ(0.999999, meter->GetClipLevel());
        EXPECT_TRUE(meter->DoesResetMeterState());
        EXPECT_EQ(-1.0, meter->GetReadResetValue(true));
        EXPECT_EQ(0.0, meter->GetReadResetValue(false));
        const VorlaMeterInfo info = meter->GetMeterInfo();
        EXPECT_EQ(eMeterBottomLeft, info.orientation);
        EXPECT_EQ(eMeterOutput, info.meterType);
        // The same limits as the scale of parameters 63 and 64 in the table, so the meter display
        // and the parameter cover one range.
        EXPECT_EQ(-30.0, info.minimum);
        EXPECT_EQ(0.0, info.maximum);
    }
    // The manager numbers the meters on their own, in parameter order. It translates parameter
    // index 63 to meter 0 and 64 to meter 1.
    const VCMeterManager& meters = alg->m_meterManager;
    ASSERT_EQ(2u, meters.GetNumMeters());
    EXPECT_EQ(0u, meters.GetMeterIndex(63));
    EXPECT_EQ(1u, meters.GetMeterIndex(64));
    // The record points to the extension object of the parameter itself. A separate copy would
    // fail this check.
    EXPECT_EQ(Param(63).GetExtension(), meters.m_records[0].meter);

    sCONTROL_PARAM& graph = alg->m_params[46];
    const sDrawClassInfo& draw = graph.GetDrawClass();
    EXPECT_EQ("DrawLineStrip", draw.type);
    EXPECT_EQ("Point", draw.data);
    EXPECT_EQ(100u, draw.numPoints);
    EXPECT_EQ(0, draw.lineColor.red);
    EXPECT_EQ(255, draw.lineColor.green);
    EXPECT_EQ(228, draw.lineColor.blue);
    EXPECT_EQ(2.0, draw.lineThickness);
    for (EPluginSetup s : {eSetupA, eSetupB}) {
        // The size grows with the declared points: 100 points at 4 each give 400, for each setup
        // alike.
        EXPECT_EQ(400u, graph.GetGraphSize(s));
        ASSERT_NE(nullptr, graph.GetGraph(s));
    }
    // Setups have separate buffers, so drawing the graph of one cannot overwrite the other.
    EXPECT_NE(graph.GetGraph(eSetupA), graph.GetGraph(eSetupB));
    // A parameter that declares no graph reports null and size 0, so callers can test either one.
    EXPECT_EQ(nullptr, alg->m_params[45].GetGraph(eSetupA));
    EXPECT_EQ(0u, alg->m_params[45].GetGraphSize(eSetupA));
}

TEST_F(PluginDescriptions, AlgorithmInformationAndProcessCode)
{
    EXPECT_EQ(Code("MNOX"), alg->GetAlgType());
    EXPECT_EQ(Code("MNOX"), alg->GetAlgSubType());
    EXPECT_EQ(20u, alg->GetUndoLevel());
    const CVorlaInfo& info = alg->GetVorlaInfo();
    EXPECT_EQ("OxilAudioMorvane", info.m_algName);
    EXPECT_EQ("OxilAudioMorvane", info.m_pluginName);
    EXPECT_EQ(3.9, info.m_apiVersion);
    EXPECT_EQ(9.3, info.m_internalVersion);
    EXPECT_EQ("PluginInfoDefault.xml", info.m_fileName);
    EXPECT_EQ("VorlaGUILib64.dll", info.m_dynamicLibName);
    EXPECT_EQ(3u, info.m_companyInfo.size());
    EXPECT_EQ(1000, alg->GetPresetResourceNumber());

    CProcessCodeManager& codes = alg->m_processCodeManager;
    std::vector<std::string> names;
    // The order matters as well as the names, because the checks below pick descriptions by
    // position.
    for (const auto& desc : codes.Descriptions())
        names.push_back(desc->GetName());
    EXPECT_EQ((std::vector<std::string>{"default_stereo", "PEQ_external_requests", "PEQ_native", "PEQ_native_stereo"}),
              names);
    EXPECT_EQ(4400, codes.GetResBase());
    ASSERT_NE(nullptr, codes.GetCurrent());
    // The current description is the last in the list, PEQ_native_stereo. The assertion before
    // this line is needed, since the pointer is dereferenced here.
    CProcCodeDesc& stereo = *codes.GetCurrent();
    EXPECT_STREQ("PEQSproc", stereo.GetProcessFuncName());
    // Resource ids count up from the base of 4400. The current description takes the base itself,
    // and PEQ_native takes the next number.
    EXPECT_EQ(4400, stereo.ResID_());
    EXPECT_EQ(13u, stereo.InternalX());
    EXPECT_EQ(2u, stereo.InternalY());
    CProcCodeDesc& native = *codes.Descriptions()[2];
    EXPECT_EQ(192000u, native.GetMaxSampleRate());
    EXPECT_EQ(4401, native.ResID_());
    EXPECT_EQ(9u, native.InternalX());
    CProcCodeDesc& defaults = *codes.Descriptions()[0];
    EXPECT_EQ(48000u, defaults.GetMaxSampleRate());
    EXPECT_EQ(2u, defaults.TotalInputs());
    EXPECT_EQ(2u, defaults.Outputs());
    EXPECT_FALSE(defaults.HasMIDIInput());

    // The counts below are read after initialization. They equal the 13 and 2 that the current
    // description reports as its internal X and Y sizes.
    EXPECT_EQ(0, alg->InitAlg(true));
    EXPECT_EQ(13, alg->GetStatesNum());
    EXPECT_EQ(2, alg->GetCoefsNum());
    // Exactly one request is expected at the start of the list: index 0 exists, and index 1 gives
    // null instead of failing. Its size and access count are still 0.
    CProcCodeDesc::SExternBuffDesc* request = alg->GetExternalBuffer(0);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(Code("XMEM"), request->m_memSpace);
    EXPECT_EQ(0u, request->m_theSize);
    EXPECT_EQ(0u, request->m_accessCount);
    EXPECT_TRUE(request->m_cyclic);
    EXPECT_EQ(nullptr, alg->GetExternalBuffer(1));

    // A sub-component that the plug-in does not list runs the framework's defaults.
    cALGORITHM other(Component("ABCD"), plugin.Container());
    // Reuses the list from above, so the earlier names have to go first.
    names.clear();
    for (const auto& desc : other.m_processCodeManager.Descriptions())
        names.push_back(desc->GetName());
    // An unlisted sub-type is no error. It still gets a current description, so callers need no
    // special case for it.
    EXPECT_EQ((std::vector<std::string>{"default_stereo", "Empty_Final"}), names);
    EXPECT_EQ("Empty_Final", other.m_processCodeManager.GetCurrent()->GetName());
}

// Returns null if the resource is absent or does not parse, so callers assert on the result. The
// caller owns the tree, and element pointers taken from it are valid only while the returned
// pointer lives.
std::unique_ptr<voXML::CXMLElement> ReadTree(VTResContainerType* container, VCFourCC type, short id)
{
    std::string bytes;
    if (!container->GetResource(type, id, bytes))
        return nullptr;
    voXML::CXMLTreeBuilder builder;
    if (!builder.ParseDocument(bytes.data(), bytes.size()))
        return nullptr;
    // DetachRoot takes the tree out of the builder, which is destroyed on return. Without it the
    // elements would not outlive this function.
    return std::unique_ptr<voXML::CXMLElement>(builder.DetachRoot());
}

TEST_F(PluginDescriptions, TheSubComponentsAndTheirMatches)
{
    // All 29 sub-types in the order of the resource. The comparison below is between vectors, so a
    // changed order fails just like a missing or repeated entry.
    const char* codes[] = {"ZVKA", "ZVKB", "ZVKF", "ZVKG", "MNOX", "MNOB", "ZVVA", "ZVVF", "MNSA", "MNSB",
                           "MNSE", "MNSF", "MNSG", "YWKA", "MNOF", "MNOG", "MNOI", "MNOJ", "ZVLA", "ZVLB",
                           "ZVLF", "ZVLG", "PXOT", "ZLCA", "ZLCB", "ZLCC", "QZKA", "QZKB", "QZKC"};
    const auto components = ReadTree(plugin.Container(), Code("XCLI"), 1001);
    ASSERT_NE(nullptr, components);
    std::vector<std::string> listed;
    for (const voXML::CXMLElement* sub : components->GetChildren()) {
        // Other kinds of elements may stand beside the sub-components and are passed over.
        if (sub->m_name.compare("SubComponent") != 0)
            continue;
        listed.push_back(sub->FindChild("SubComponentType")->GetValue());
        const voXML::CXMLElement* match = sub->FindChild("ProcessCodeMatch");
        ASSERT_NE(nullptr, match);
        std::vector<std::string> entries;
        // Only the presence of the attribute counts, not its value. The mark is added to the text
        // so that one comparison covers names, order and the position of the final entry.
        for (const voXML::CXMLElement* entry : match->GetChildren())
            entries.push_back(entry->GetValue() + (entry->FindAttribute("final") ? " final" : ""));
        // The list starts with the two host kinds, followed by the process code names. Each
        // sub-component must have the same list, with the final mark on the last entry only.
        EXPECT_EQ((std::vector<std::string>{"raPI", "phPI", "default_stereo", "PEQ_external_requests", "PEQ_native",
                                            "PEQ_native_stereo final"}),
                  entries);
    }
    EXPECT_EQ(std::vector<std::string>(std::begin(codes), std::end(codes)), listed);

    // Every listed sub-component and every host kind finds its process code.
    for (const char* code : codes)
        for (const char* host : {"raPI", "phPI"}) {
            // Goes beyond the text of the resource: it builds an algorithm for each of the 58
            // combinations of sub-type and host and checks the description that was really
            // selected.
            cALGORITHM a(Component(code, host), plugin.Container());
            ASSERT_NE(nullptr, a.m_processCodeManager.GetCurrent()) << code << " " << host;
            EXPECT_EQ("PEQ_native_stereo", a.m_processCodeManager.GetCurrent()->GetName());
        }

    const auto flags = ReadTree(plugin.Container(), Code("XDAE"), 1000);
    ASSERT_NE(nullptr, flags);
    std::vector<std::string> flagged;
    // A list of its own: it has fewer entries than the 29 sub-components above, so the two cannot
    // be compared one to one.
    for (const voXML::CXMLElement* sub : flags->GetChildren())
        flagged.push_back(sub->FindAttribute("Type"));
    EXPECT_EQ(24u, flagged.size());  // "Any", then 23 sub-components
    EXPECT_EQ("????", flagged[0]);
    EXPECT_EQ(1, std::count(flagged.begin(), flagged.end(), "MNOI"));
    EXPECT_EQ(1, std::count(flagged.begin(), flagged.end(), "MNOJ"));
    const auto signature = ReadTree(plugin.Container(), Code("XSIG"), 1);
    ASSERT_NE(nullptr, signature);
    // Must equal the text stored in the resource, so a resource with a new date needs this line
    // changed as well.
    EXPECT_EQ("2012/7/19, 16:39:48", signature->FindChild("Date")->GetValue());
}

TEST_F(PluginDescriptions, FactoryPresetsFullResetTouchesOnlyItsParameters)
{
    // A plain pointer into data that the test does not free, so it is used only while alg exists.
    const voXML::CXMLElement* tree = alg->GetFactoryPresets();
    ASSERT_NE(nullptr, tree);
    EXPECT_STREQ("1", tree->FindAttribute("version"));
    // Fatal, because the next two lines index the children directly.
    ASSERT_EQ(2u, tree->GetChildren().size());
    const voXML::CXMLElement* sync = tree->GetChildren()[0];
    const voXML::CXMLElement* reset = tree->GetChildren()[1];
    EXPECT_STREQ("Load Current System Preset", sync->FindAttribute("Name"));
    EXPECT_STREQ("Full Reset", reset->FindAttribute("Name"));
    // Header and target are the same for both presets. The differences in their data are checked
    // separately below.
    for (const voXML::CXMLElement* preset : {sync, reset}) {
        EXPECT_STREQ("MNOX", preset->FindAttribute("GenericType"));
        EXPECT_EQ("OxilAudioMorvane", preset->FindChild("PresetHeader")->FindChild("PluginName")->GetValue());
        EXPECT_EQ("true", preset->FindChild("PresetHeader")->FindChild("ReadOnly")->GetValue());
        EXPECT_STREQ("CURRENT", preset->FindChild("PresetData")->FindAttribute("Setup"));
    }
    // This preset carries a named request without data. It has no Parameters element, so it holds
    // no parameter values of its own.
    const voXML::CXMLElement* specific = sync->FindChild("PresetData")->FindChild("PluginSpecific");
    ASSERT_NE(nullptr, specific);
    EXPECT_STREQ("NoData", specific->FindAttribute("DataType"));
    EXPECT_STREQ("0", specific->FindAttribute("TagID"));
    EXPECT_STREQ("SyncToSystem", specific->FindAttribute("TagName"));
    EXPECT_EQ(nullptr, sync->FindChild("PresetData")->FindChild("Parameters"));
    EXPECT_EQ("4.0.3.3", reset->FindChild("PresetHeader")->FindChild("PluginVersion")->GetValue());

    const voXML::CXMLElement* parameters = reset->FindChild("PresetData")->FindChild("Parameters");
    ASSERT_NE(nullptr, parameters);
    EXPECT_STREQ("RealWorld", parameters->FindAttribute("Type"));
    std::vector<std::string> values;
    // The values are one text separated by white space, with one word per parameter. A word's
    // position is therefore the parameter index, and a missing word would shift all that follow.
    std::istringstream words(parameters->GetValue());
    for (std::string word; words >> word;)
        values.push_back(word);
    // Fatal, since the loops below index the words up to 137.
    ASSERT_EQ(138u, values.size());

    // Consecutive parameters starting at index first, which keeps the table short and lines the
    // values up with the bands.
    struct Run {
        int first;
        std::vector<double> values;
    };
    // The runs set 78 parameters: 21 to 45 and 74 to 126. Each band run holds STATE, TYPE, GAIN,
    // FREQ and Q, with the frequency doubling from 32 to 16384. The type 4 of band one exceeds the
    // declared positions 0 and 1, and only the stored text is checked here. Parameter 135 has
    // neither save flag set, yet this preset leaves it alone.
    const Run runs[] = {
        {21, {0, 4, 0, 32, 1}},     {26, {0, 0, 0, 64, 3}},   {31, {0, 0, 0, 128, 3}},
        {36, {0, 0, 0, 256, 3}},    {41, {0, 0, 0, 512, 3}},
        {74, {0, 1, 0, -80, 0, -140, 12005, 79.8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {94, {0, 0, 0, 1024, 3}},   {99, {0, 0, 0, 2048, 3}}, {104, {0, 0, 0, 4096, 3}},
        {109, {0, 0, 0, 8192, 3}},  {114, {0, 2, 0, 16384, 1}}, {119, {0, 0, 65, 50, 0, 0, 0, 0}},
    };
    // Records which indices the runs cover, so the last loop can check the remaining 60.
    std::vector<bool> set(138, false);
    for (const Run& run : runs)
        for (size_t k = 0; k < run.values.size(); ++k) {
            const size_t index = run.first + k;
            set[index] = true;
            // Compares numbers and not text, so the spelling of a value in the resource does not
            // matter. In the run from 74, for instance, index 80 must read as 12005 and index 81
            // as 79.8.
            EXPECT_EQ(run.values[k], VUAtof(values[index].c_str())) << index;
        }
    // The reverse check: an extra value at an index outside the runs fails, so the preset cannot
    // quietly begin to change another parameter.
    for (size_t index = 0; index < 138; ++index) {
        if (!set[index]) {
            EXPECT_EQ("*", values[index]) << index;  // left alone
        }
    }
}

} // namespace
