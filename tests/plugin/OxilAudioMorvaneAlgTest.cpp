// The algorithm object, its GUI and its preset manager, made on the plug-in library's own
// resources, with the registry's settings of a fresh prefix.
#include <windows.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Control.h"
#include "MyGUI.h"
#include "MyPresetsManager.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginModule.h"

using namespace plugintest;

namespace {

// Gives each test its own resource container and cleared settings. The clearing matters because
// creating an algorithm reads the registry and can write to it, and destroying one writes the
// active page, so values left by one test would change the next.
class AlgorithmObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
        // null container.
        ASSERT_NE(nullptr, resources.Container());
        ClearSettings();
    }

    // Stops after FinishCreate and leaves out InitAlg, so a test can inspect the state right after
    // creation or change members, such as the coefficient writer, before initialisation uses them.
    std::unique_ptr<COxilAudioMorvaneAlg> Make(const char* subType)
    {
        std::unique_ptr<COxilAudioMorvaneAlg> alg(
            COxilAudioMorvaneAlg::CreateAlgorithm(Component(subType), resources.Container()));
        if (alg != nullptr)
            alg->FinishCreate();
        return alg;
    }

    std::unique_ptr<COxilAudioMorvaneAlg> MakeInitialised(const char* subType)
    {
        auto alg = Make(subType);
        alg->InitAlg(true);
        return alg;
    }

    // Being a fixture member, this outlives the algorithms and GUIs that the test bodies hold in
    // local variables and that were created on its container.
    PluginResources resources;
};

// Both conditions must hold together: edition 1 fails despite OEM 4, and edition 0 fails when the
// list has only OEM 0. The two-entry list shows that the search goes past the first entry.
TEST(SystemEffectEdition, NeedsAnEntryWithOem4AndEditionZero)
{
    const GuiVariantEntry oem4[] = {{4, 1, "OxilAudioMorvane64.dll"}};
    const GuiVariantEntry oem0Then4[] = {{0, 1, "a.dll"}, {4, 1, "b.dll"}};
    const GuiVariantEntry oem0[] = {{0, 1, "a.dll"}};
    struct Case
    {
        const char* what;
        const GuiVariantEntry* entries;
        uint32_t count;
        int32_t edition;
        bool systemEffect;
    };
    const Case cases[] = {
        {"OEM 4, edition 0", oem4, 1, 0, true},
        {"OEM 4, edition 1", oem4, 1, 1, false},
        {"OEM 4 second in the list", oem0Then4, 2, 0, true},
        {"no OEM 4", oem0, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Only the entry list, its count and the edition differ between rows; the remaining
        // numbers stay 0, so they cannot be what decides the result.
        GuiVariant row = {"TEST", "test", c.entries, c.count, c.edition, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(c.systemEffect, COxilAudioMorvaneAlg::IsSystemEffectEditionRow(&row)) << c.what;
    }
    // A missing row counts as not being the edition, in line with sub-component ZZZZ in the next
    // test, which has no row.
    EXPECT_FALSE(COxilAudioMorvaneAlg::IsSystemEffectEditionRow(nullptr));
}

// An unknown sub-component is no error: ZZZZ is still created with read error 0, but gets no
// variant row, five bands and no preset manager, the same as the MNOX edition apart from the row.
TEST_F(AlgorithmObject, TheSubComponentChoosesVariantEditionBandsAndPresetManager)
{
    struct Case
    {
        const char* subType;
        bool hasRow;
        bool systemEffect;
        int32_t bands;
    };
    const Case cases[] = {
        {"QZKA", true, true, 10},
        {"QZKC", true, true, 10},
        {"MNOX", true, false, 5},
        {"ZZZZ", false, false, 5},
    };
    for (const Case& c : cases) {
        auto alg = Make(c.subType);
        ASSERT_NE(nullptr, alg) << c.subType;
        EXPECT_EQ(0, alg->GetReadError()) << c.subType;
        EXPECT_EQ(c.hasRow, alg->m_guiVariant != nullptr) << c.subType;
        EXPECT_EQ(c.systemEffect, alg->IsSystemEffectEdition()) << c.subType;
        EXPECT_EQ(c.bands, alg->GetBandCount()) << c.subType;
        CPresetsManager* manager = alg->GetPresetsManager();
        EXPECT_EQ(c.systemEffect, manager != nullptr) << c.subType;
        // A second call must return the same object. For MNOX and ZZZZ both calls give null, so
        // this line proves reuse only for the two system-effect rows.
        EXPECT_EQ(manager, alg->GetPresetsManager()) << "made once: " << c.subType;
        EXPECT_EQ(3, alg->m_formatCheckLevel);
        EXPECT_EQ(-1, alg->m_activeOutputMode);
        EXPECT_EQ('\0', alg->m_endpointId[0]);
    }
}

TEST_F(AlgorithmObject, ActivePageDefaultIsWrittenBackOnlyWhenTheFirstReadFails)
{
    struct Case
    {
        const char* what;
        const char* subType;
        const char* stored;  // the bytes in the registry, null for none
        DWORD storedSize;
        uint32_t page;
    };
    // The table keeps raw pointers to these variables, so they have to stay alive for as long as
    // the cases are used.
    const DWORD zero = 0, one = 1;
    const WORD shortValue = 1;
    // Each stored 4-byte value is the opposite of its edition's default (QZKA defaults to 1, MNOX
    // to 0), so the resulting page shows whether the registry or the default was used. They are
    // stored as REG_BINARY, which shows that the size counts and not the registry type.
    const Case cases[] = {
        {"none, system-effect edition", "QZKA", nullptr, 0, 1},
        {"none, other edition", "MNOX", nullptr, 0, 0},
        {"stored 0", "QZKA", reinterpret_cast<const char*>(&zero), 4, 0},
        {"stored 1", "MNOX", reinterpret_cast<const char*>(&one), 4, 1},
        {"a value of 2 bytes counts as none", "MNOX", reinterpret_cast<const char*>(&shortValue), 2, 0},
    };
    for (const Case& c : cases) {
        ClearSettings();
        // The value has to be in place before Make, because the page is read while the algorithm
        // is being created.
        if (c.stored != nullptr)
            SetValue(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage", REG_BINARY, c.stored, c.storedSize);
        auto alg = Make(c.subType);
        EXPECT_EQ(c.page, alg->m_activePage) << c.what;
        // The length is passed explicitly because the bytes contain zeros, which would end a C
        // string early. For the 2-byte value the expectation is the default as a full DWORD, so
        // the short value must have been replaced.
        const std::string expected = c.stored != nullptr && c.storedSize == 4 ? std::string(c.stored, 4)
                                                                              : DwordBytes(c.page);
        // The algorithm is still alive here, so a default found in the registry was written during
        // creation and not by the destructor.
        EXPECT_EQ(expected, ValueBytes(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage")) << c.what;
    }

    ClearSettings();
    auto alg = Make("QZKA");
    // Creation has just stored the default 1 for QZKA. Changing the page to 0 makes the
    // destructor's write distinguishable from that earlier one.
    alg->m_activePage = 0;
    alg.reset();
    EXPECT_EQ(DwordBytes(0), ValueBytes(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage")) << "written at the end";
}

TEST_F(AlgorithmObject, LanguageOptionsAndGuiTypeComeFromTheRegistry)
{
    struct Case
    {
        const char* what;
        DWORD type;
        std::string bytes;  // empty: no value
        bool read;
        uint32_t id;
    };
    // The 2-byte and 8-byte values both begin with 07 04, which is 1031 in little-endian order. A
    // reader that ignored the size could therefore return 1031, while the expected result is
    // unread with id 0.
    const Case cases[] = {
        {"no value", REG_DWORD, "", false, 0},
        {"4 bytes", REG_DWORD, DwordBytes(1031), true, 1031},
        {"2 bytes", REG_BINARY, std::string("\x07\x04", 2), false, 0},
        {"8 bytes", REG_QWORD, std::string("\x07\x04\0\0\0\0\0\0", 8), false, 0},
    };
    for (const Case& c : cases) {
        ClearSettings();
        if (!c.bytes.empty())
            SetValue(HKEY_CURRENT_USER, kLanguageKey, "LangID", c.type, c.bytes.data(),
                     static_cast<DWORD>(c.bytes.size()));
        auto alg = Make("QZKA");
        EXPECT_EQ(c.read, alg->m_languageRead) << c.what;
        EXPECT_EQ(c.id, alg->m_languageId) << c.what;
        EXPECT_EQ(0u, alg->m_options) << c.what;
        EXPECT_FALSE(alg->m_guiTypeFlag) << c.what;
    }

    ClearSettings();
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "OxilAudioOptions", 1);
    // The flag depends on the position of the 1 within the DWORD: 0x01000000 sets it, while
    // 0x00000001 below does not, so a plain test for non-zero would be wrong.
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "OxilAudioGUIType", 0x01000000);
    auto marked = Make("MNOX");
    EXPECT_EQ(1u, marked->m_options);
    EXPECT_TRUE(marked->m_guiTypeFlag) << "top byte 1";
    SetDword(HKEY_LOCAL_MACHINE, kSettingsKey, "OxilAudioGUIType", 0x00000001);
    EXPECT_FALSE(Make("MNOX")->m_guiTypeFlag) << "low byte 1";
}

// Compares an initialised algorithm with a plain cALGORITHM built from the same resources. The
// plain one keeps the reset values of the parameter list, which makes it the baseline for
// parameters that the Full Reset preset must not touch.
TEST_F(AlgorithmObject, FullResetGivesTheResetValuesAndIsLoadedInTheSystemEffectEdition)
{
    cALGORITHM listed(Component("QZKA"), resources.Container());
    auto alg = MakeInitialised("QZKA");
    // Equal counts are asserted first because the loops below use one index for both parameter
    // arrays.
    ASSERT_EQ(listed.GetNumParams(), alg->GetNumParams());

    struct Case
    {
        unsigned long param;
        double reset;
    };
    // The band frequencies double from band to band, 32 * 2^band: band 4 gives 512, band 5 gives
    // 1024 and band 9 gives 16384. Sampling both ends and the middle would expose a shifted
    // parameter index.
    const Case fromPreset[] = {
        {BandParam(0, eBandType), 4}, {BandParam(0, eBandFreq), 32},    {BandParam(0, eBandQ), 1},
        {BandParam(4, eBandFreq), 512}, {77, -80},                       {81, 79.799999999999997},
        {BandParam(5, eBandFreq), 1024}, {BandParam(9, eBandType), 2},  {BandParam(9, eBandFreq), 16384},
        {121, 65},                     {122, 50},
    };
    for (const Case& c : fromPreset) {
        const sCONTROL_PARAM& p = alg->m_params[c.param];
        // The real-world value must match exactly because it is taken as written in the preset,
        // whereas the state is computed from it and is compared with a tolerance. Setup A has to
        // hold the value too, since changing the reset value alone would leave the current setting
        // as it was.
        EXPECT_EQ(c.reset, p.m_resetRealWorld) << c.param;
        EXPECT_DOUBLE_EQ(p.RealWorldToState(c.reset), p.m_resetState) << c.param;
        EXPECT_EQ(c.reset, p.m_realWorld[eSetupA]) << "loaded into the plug-in: " << c.param;
    }
    EXPECT_EQ(4.0, alg->m_params[BandParam(0, eBandType)].m_resetState) << "a toggle of five states";
    // Left alone: flagged out of presets, "*" in the preset, or past its list.
    for (unsigned long param : {0ul, 8ul, 19ul, 46ul, 127ul, 137ul})
        EXPECT_EQ(listed.m_params[param].m_resetRealWorld, alg->m_params[param].m_resetRealWorld) << param;

    // The baseline was made for QZKA but also serves here: in the MNOX edition every parameter
    // must keep its listed reset value even after InitAlg.
    auto other = MakeInitialised("MNOX");
    for (unsigned long i = 0; i < listed.GetNumParams(); ++i)
        EXPECT_EQ(listed.m_params[i].m_resetRealWorld, other->m_params[i].m_resetRealWorld) << i;
}

// A preset resource of the test's own: a decoy named with a blank more, a "Full Reset" that does
// not read, the one that is taken (param 0 is kept out of presets, 22 is "*"), and a later one.
TEST_F(AlgorithmObject, TheFirstFullResetThatReadsSetsTheHeldResetValuesAndMarksThem)
{
    // Fills parameters 0 to 20 with 1, so the first token after it belongs to parameter 21. In the
    // preset that is taken, "1 * 3.5" therefore gives state 1 to 21, skips the type at 22 and sets
    // the gain at 23 to 3.5.
    std::string flagged;
    for (int i = 0; i <= 20; ++i)
        flagged += "1 ";
    // Every readable candidate has its own gain, -7 for the decoy, 3.5 for the one taken and -4
    // for the later one, so the gain alone shows which preset was loaded. The preset with "x" must
    // be passed over as a whole, not end the search.
    const std::string presets =
        "<PresetXMLTree version=\"1\">"
        "<Preset Name=\"Full Reset \" GenericType=\"MNOX\"><PresetData Setup=\"CURRENT\">"
        "<Parameters Type=\"RealWorld\">" + flagged + "0 0 -7</Parameters></PresetData></Preset>"
        "<Preset Name=\"Full Reset\" GenericType=\"MNOX\"><PresetData Setup=\"CURRENT\">"
        "<Parameters Type=\"RealWorld\">1 x</Parameters></PresetData></Preset>"
        "<Preset Name=\"Full Reset\" GenericType=\"MNOX\"><PresetData Setup=\"CURRENT\">"
        "<Parameters Type=\"RealWorld\">" + flagged + "1 * 3.5</Parameters></PresetData></Preset>"
        "<Preset Name=\"Full Reset\" GenericType=\"MNOX\"><PresetData Setup=\"CURRENT\">"
        "<Parameters Type=\"RealWorld\">" + flagged + "0 0 -4 99</Parameters></PresetData></Preset>"
        "</PresetXMLTree>";
    resources.Container()->SetResource(VCFourCC(VFourCCValue("XPST")), 1000, presets);
    cALGORITHM listed(Component("QZKA"), resources.Container());
    // InitAlg is left out so that the explicit call below is the one being observed.
    auto alg = Make("QZKA");
    // With all marks cleared beforehand, a redraw mark found afterwards can only come from the
    // load, and parameters that were skipped must still show none.
    for (sCONTROL_PARAM& p : alg->m_params)
        p.m_changeMark = eChangeMarkNone;
    alg->LoadResetValuesFromFullReset();

    struct Case
    {
        unsigned long param;
        bool taken;
        double reset;
    };
    const Case cases[] = {
        {0, false, 0},                          // kept out of presets: the preset's 1 is not taken
        {BandParam(0, eBandState), true, 1},
        {BandParam(0, eBandType), false, 0},    // "*"
        {BandParam(0, eBandGain), true, 3.5},
        {BandParam(0, eBandFreq), false, 0},    // past the payload
    };
    for (const Case& c : cases) {
        const sCONTROL_PARAM& p = alg->m_params[c.param];
        const double expected = c.taken ? c.reset : listed.m_params[c.param].m_resetRealWorld;
        EXPECT_EQ(expected, p.m_resetRealWorld) << c.param;
        EXPECT_DOUBLE_EQ(c.taken ? p.RealWorldToState(c.reset) : listed.m_params[c.param].m_resetState, p.m_resetState)
            << c.param;
        EXPECT_EQ(c.taken ? eChangeMarkRedraw : eChangeMarkNone, p.m_changeMark) << c.param;
    }
}

// The gain limits are +-18 in the system-effect edition, while MNOX has a minimum of -9 and sets
// the five-band clamp. Both editions install the knee display, but only the system-effect edition
// replaces the stereo span display.
TEST_F(AlgorithmObject, TheSystemEffectEditionScalesTenBandsAndInstallsTheDisplays)
{
    auto alg = MakeInitialised("QZKA");
    for (int band = 0; band < 10; ++band) {
        const sSCALE_INFO& gain = alg->m_params[BandParam(band, eBandGain)].m_scale;
        EXPECT_EQ(-18.0, gain.m_minimum) << band;
        EXPECT_EQ(18.0, gain.m_maximum) << band;
        EXPECT_EQ(5, alg->m_params[BandParam(band, eBandType)].GetNumStates()) << band;
        EXPECT_EQ(6.0, alg->m_params[BandParam(band, eBandQ)].m_scale.m_maximum) << band;
    }
    EXPECT_FALSE(alg->m_fiveBandClamp);
    EXPECT_EQ(&COxilAudioMorvaneAlg::DisplayStereoSpan, alg->m_params[PARAM_STEREO_SPAN].m_displayFunc);
    EXPECT_EQ(&COxilAudioMorvaneAlg::DisplayKnee, alg->m_params[PARAM_VOLUME_HARD_KNEE].m_displayFunc);
    EXPECT_EQ("", alg->GetSetupName(eSetupB));

    auto other = MakeInitialised("MNOX");
    // Index 9 lies beyond the five bands of MNOX, yet its parameter exists and is scaled, so code
    // may address all ten bands in either edition.
    EXPECT_EQ(-9.0, other->m_params[BandParam(9, eBandGain)].m_scale.m_minimum);
    EXPECT_TRUE(other->m_fiveBandClamp);
    EXPECT_EQ(&COxilAudioMorvaneAlg::DisplayKnee, other->m_params[PARAM_VOLUME_HARD_KNEE].m_displayFunc);
    EXPECT_NE(&COxilAudioMorvaneAlg::DisplayStereoSpan, other->m_params[PARAM_STEREO_SPAN].m_displayFunc);
}

TEST(DisplayFunctions, ShowTheRealWorldValueTruncatedTowardsZero)
{
    struct Case
    {
        void (*display)(double, double, std::string&);
        double value;
        const char* text;
    };
    // Truncation comes before the choice or the sign change: 1.9 becomes 1 and shows "Hard", 2.9
    // becomes 2 and shows "Wide", and -20.7 becomes -20 and shows "20", where rounding would give
    // "21". NaN has its own row because converting it to an integer is undefined in C++; the
    // expected text is "0".
    const Case cases[] = {
        {COxilAudioMorvaneAlg::DisplayKnee, 1.0, "Hard"},
        {COxilAudioMorvaneAlg::DisplayKnee, 1.9, "Hard"},
        {COxilAudioMorvaneAlg::DisplayKnee, 0.0, "Soft"},
        {COxilAudioMorvaneAlg::DisplayKnee, 2.0, "Soft"},
        {COxilAudioMorvaneAlg::DisplayStereoSpan, 1.0, "Normal"},
        {COxilAudioMorvaneAlg::DisplayStereoSpan, 2.9, "Wide"},
        {COxilAudioMorvaneAlg::DisplayStereoSpan, 3.0, "Narrow"},
        {COxilAudioMorvaneAlg::DisplayStereoSpan, 0.0, "Narrow"},
        {COxilAudioMorvaneAlg::DisplayDynamicRange, -60.0, "60"},
        {COxilAudioMorvaneAlg::DisplayDynamicRange, -20.7, "20"},
        {COxilAudioMorvaneAlg::DisplayDynamicRange, 5.0, "-5"},
        {COxilAudioMorvaneAlg::DisplayDynamicRange, std::nan(""), "0"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        // The first argument is 99 in every call, so text derived from it would fail the
        // comparison. Starting from "old" shows that the text is replaced and not appended to.
        c.display(99.0, c.value, text);
        EXPECT_EQ(c.text, text) << c.value;
    }
}

TEST_F(AlgorithmObject, TypedFrequencyOfBandOneTakesTheNearestWholeState)
{
    auto alg = MakeInitialised("QZKA");
    const sCONTROL_PARAM& band1 = alg->m_params[BandParam(0, eBandFreq)];
    // Recomputes the expected value independently: convert 1000.4 to a state, round to the nearest
    // whole state with floor(x + 0.5), and convert back.
    const double nearest = band1.StateToRealWorld(std::floor(band1.RealWorldToState(1000.4) + 0.5));
    // If 1000.4 happened to lie on a whole state, snapped and unsnapped results would be equal and
    // the checks below would prove nothing.
    ASSERT_NE(1000.4, nearest);

    double value = 0.0;
    EXPECT_EQ(eTranslateAccepted, alg->TranslateTextToRealWorld(BandParam(0, eBandFreq), "1000.4", value));
    EXPECT_EQ(nearest, value);
    EXPECT_EQ(eTranslateAccepted, alg->TranslateTextToRealWorld(BandParam(5, eBandFreq), "1000.4", value));
    EXPECT_EQ(1000.4, value) << "band 6 goes through the framework's conversion";
    // Q of the first band is snapped as well: the typed 2.004 comes back as 2.0.
    EXPECT_EQ(eTranslateAccepted, alg->TranslateTextToRealWorld(BandParam(0, eBandQ), "2.004", value));
    EXPECT_DOUBLE_EQ(2.0, value);

    // Cleared so that a value above 22000 can only have been written by the rejected call. Callers
    // must look at the return code, because the output changes in both cases.
    value = 0.0;
    EXPECT_EQ(eTranslateRejected, alg->TranslateTextToRealWorld(BandParam(0, eBandFreq), "30000", value));
    EXPECT_GT(value, 22000.0) << "the value is written even when it is rejected";
}

TEST_F(AlgorithmObject, ProcessCodeAndInitialBuffersGrowWithTheBands)
{
    struct Case
    {
        const char* subType;
        long coefficients;  // 2 of the description and 5 x (bands + 1) + 2
        uint32_t unitSize;  // 6 x (bands + 1) - 2
        uint32_t extraSize; // 10 x (bands + 1) - 4
    };
    // With ten bands the factor is 11: 2 + 5 * 11 + 2 = 59 coefficients, unit size 6 * 11 - 2 = 64
    // and extra size 10 * 11 - 4 = 106. With five bands it is 6, which gives 34, 34 and 56.
    const Case cases[] = {{"QZKA", 59, 64, 106}, {"MNOX", 34, 34, 56}};
    for (const Case& c : cases) {
        auto alg = MakeInitialised(c.subType);
        EXPECT_EQ(c.coefficients, alg->GetCoefsNum()) << c.subType;
        const CProcCodeDesc::SExternBuffDesc* request = alg->GetExternalBuffer(0);
        ASSERT_NE(nullptr, request) << c.subType;
        EXPECT_EQ(c.unitSize, request->m_unitSize) << c.subType;
        EXPECT_EQ(c.extraSize, request->m_extraSize) << c.subType;

        // The initial buffers form a linked list whose order matters: states first, then
        // coefficients, then the end of the list.
        const BUFFER_HEADER* states = alg->m_initialBuffers;
        ASSERT_NE(nullptr, states) << c.subType;
        EXPECT_EQ(0, states->type);
        EXPECT_EQ(13u * 4u, states->size) << "13 states of the final description";
        const BUFFER_HEADER* coefficients = states->next;
        ASSERT_NE(nullptr, coefficients) << c.subType;
        EXPECT_EQ(100, coefficients->type);
        EXPECT_EQ(c.extraSize, coefficients->size) << "no elements, the extra bytes";
        EXPECT_EQ(nullptr, coefficients->next);
    }
}

// Kept at namespace scope because the writer is a plain function with no context argument. It
// outlives each test, so it has to be cleared before a run whose writes are counted.
std::vector<std::pair<double, const char*>> g_coefficientsWritten;

// Records each write; every coefficient takes eight bytes here.
long RecordCoefficient(double value, char* position)
{
    // The returned 8 is the distance by which the caller must move on, which the test checks by
    // comparing the recorded positions.
    g_coefficientsWritten.push_back({value, position});
    return 8;
}

// Process code of the test's own: a native description and a final one of processor family 1
// whose external request has three elements.
TEST_F(AlgorithmObject, FamilyOneCyclesGrowAndEveryCoefficientElementIsWritten)
{
    const char components[] =
        "<ComponentDefinitions><SubComponent><SubComponentType>QZKA</SubComponentType><ProcessCodeMatch>"
        "<ProcessCode>test_native</ProcessCode><ProcessCode final=\"yes\">test_56k</ProcessCode>"
        "</ProcessCodeMatch></SubComponent><ProcessCodeDescriptions ResBase=\"0\">"
        "<ProcessCodeDescription Name=\"test_native\"><ProcessorFamily>Native</ProcessorFamily>"
        "<CyclesList>100 200 300</CyclesList><States>13</States><Coefs>2</Coefs></ProcessCodeDescription>"
        "<ProcessCodeDescription Name=\"test_56k\"><ProcessorFamily>56k</ProcessorFamily>"
        "<CyclesList>100 -1 300 50</CyclesList><States>13</States><Coefs>2</Coefs>"
        "<ExternalRequest><memSpace>XMEM</memSpace><theSize>3</theSize><unitSize>4</unitSize>"
        "<extraSize>0</extraSize></ExternalRequest></ProcessCodeDescription>"
        "</ProcessCodeDescriptions></ComponentDefinitions>";
    // The component resource has to be replaced before Make, because the process code descriptions
    // come from it; the read error of 0 then confirms that the test's XML was accepted.
    resources.Container()->SetResource(VCFourCC(VFourCCValue("XCLI")), 1001, components);
    auto alg = Make("QZKA");
    ASSERT_EQ(0, alg->GetReadError());
    g_coefficientsWritten.clear();
    // Installed before InitAlg so that the buffers built during initialisation already go through
    // the recorder.
    alg->m_coefWriter = RecordCoefficient;
    alg->InitAlg(true);

    // Sections S = 11, one channel: entries 0 and 1 grow by 5S x 8, entry 2 by 25S; -1 and later
    // entries stay, and only family 1 grows.
    const auto& descs = alg->m_processCodeManager.m_descs;
    ASSERT_EQ(2u, descs.size());
    EXPECT_EQ((std::vector<int32_t>{100, 200, 300}), descs[0]->m_cyclesList);
    // With S = 11, entry 0 becomes 100 + 5 * 11 * 8 = 540 and entry 2 becomes 300 + 25 * 11 = 575.
    // The native list has the same 100 and 300 and stays unchanged, so the processor family makes
    // the difference.
    EXPECT_EQ((std::vector<int32_t>{540, -1, 575, 50}), descs[1]->m_cyclesList);
    EXPECT_EQ(2u + 57u, descs[1]->m_internalY);

    const BUFFER_HEADER* coefficients = alg->m_initialBuffers != nullptr ? alg->m_initialBuffers->next : nullptr;
    ASSERT_NE(nullptr, coefficients);
    // The description asks for a unit size of 4 and no extra bytes; after the adjustment these are
    // 64 and 106, so the buffer holds 3 * 64 + 106 = 298 bytes.
    EXPECT_EQ(3u * 64u + 106u, coefficients->size) << "three elements of the adjusted unit size";
    // Drops the writes recorded during InitAlg, so that the count of three below belongs to the
    // explicit call alone.
    g_coefficientsWritten.clear();
    BUFFER_HEADER* again = alg->CreateInitialBuffersSelf();
    ASSERT_NE(nullptr, again);
    ASSERT_NE(nullptr, again->next);
    const char* data = again->next->Data();
    ASSERT_EQ(3u, g_coefficientsWritten.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0.0, g_coefficientsWritten[i].first);
        EXPECT_EQ(data + 8 * i, g_coefficientsWritten[i].second) << "each write goes where the last one ended";
    }
    // The list returned by CreateInitialBuffersSelf belongs to the caller. It is released only now
    // because the recorded positions are compared with addresses inside it.
    cALGORITHM::DisposeBuffers(again);
}

// The framework adds four save items, the last of type 10, and the manager takes one away, which
// leaves three. If an item of type 10 is already at the front, that one goes instead and the added
// one stays: 1 + 4 - 1 = 4 items.
TEST_F(AlgorithmObject, PresetManagerRemovesOnlyTheFirstSaveItemOfType10)
{
    auto alg = Make("QZKA");
    CMyPresetsManager manager{CPublicAlg(alg.get())};

    CMenuDescription plain;
    ASSERT_EQ(0, manager.SaveMenu_PrepareMenu(plain));
    ASSERT_EQ(3u, plain.GetMenuItems()->size());
    for (const CMenuItem& item : plain.m_items)
        EXPECT_NE(eMenuItemSaveAsDefaultPreset, item.m_type) << item.m_text;
    // The native menu must agree with the item list, since the user sees the menu and not the
    // list. It is attached to no window, so the test has to destroy it.
    EXPECT_EQ(3, GetMenuItemCount(static_cast<HMENU>(plain.GetMenuHandle())));
    DestroyMenu(static_cast<HMENU>(plain.GetMenuHandle()));

    CMenuDescription twice;
    twice.m_items.push_back(CMenuItem{"Earlier default", 9, 0, eMenuItemSaveAsDefaultPreset});
    ASSERT_EQ(0, manager.SaveMenu_PrepareMenu(twice));
    ASSERT_EQ(4u, twice.GetMenuItems()->size());
    EXPECT_EQ("Save Active Setup", twice.m_items[0].m_text) << "the items behind the removed one moved up";
    EXPECT_EQ(eMenuItemSaveAsDefaultPreset, twice.m_items[3].m_type);
    // Checks the same removal in the native menu, by position, so that an entry left behind at the
    // front would be noticed.
    HMENU menu = static_cast<HMENU>(twice.GetMenuHandle());
    ASSERT_EQ(4, GetMenuItemCount(menu));
    char text[64] = {};
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("Save Active Setup", text);
    DestroyMenu(menu);
}

TEST_F(AlgorithmObject, GuiSwallowsButtonTwoAndOnlyTheSystemEffectEditionHasADisableLayer)
{
    auto alg = Make("QZKA");
    VTResContainerType* container = resources.Container();
    // The caller owns the GUI. It is declared after the algorithm and is therefore destroyed
    // before it.
    std::unique_ptr<CStandardGUI_X> gui(alg->CreateGUI(container));
    ASSERT_NE(nullptr, gui);
    CMyGUI* mine = dynamic_cast<CMyGUI*>(gui.get());
    ASSERT_NE(nullptr, mine);
    EXPECT_TRUE(mine->m_mouseSwallow);

    VCEventData press;
    press.GetMouseButtonPressed()[eMouseButtonOther] = true;
    EXPECT_EQ(0, gui->DoMouseDown(nullptr, &press));
    EXPECT_FALSE(gui->IsTrackingMouse()) << "button 2 reaches no control";
    VCEventData left;
    left.GetMouseButtonPressed()[eMouseButtonLeft] = true;
    // The left button serves as the counter-check: it does start tracking with the same null
    // argument, so the earlier lack of tracking comes from the button.
    gui->DoMouseDown(nullptr, &left);
    EXPECT_TRUE(gui->IsTrackingMouse());
    EXPECT_EQ(0, gui->DoMouseUp(nullptr, &press));
    EXPECT_TRUE(gui->IsTrackingMouse()) << "its release is swallowed too";
    gui->DoMouseUp(nullptr, &left);
    EXPECT_FALSE(gui->IsTrackingMouse());

    auto other = Make("MNOX");
    struct Case
    {
        const COxilAudioMorvaneAlg* alg;
        const char* name;
        bool disableLayer;
    };
    // The name must match in full and in case, so a longer name, lower case and a mere prefix all
    // fail. The last row has the right name but the wrong edition.
    const Case cases[] = {
        {alg.get(), "DisableLayer", true},
        {alg.get(), "DisableLayerX", false},
        {alg.get(), "disablelayer", false},
        {alg.get(), "Disable", false},
        {other.get(), "DisableLayer", false},
    };
    for (const Case& c : cases) {
        cControl_X control(gui.get());
        control.SetName(c.name);
        EXPECT_EQ(c.disableLayer, c.alg->IsDisableLayerControl(&control)) << c.name;
    }
    EXPECT_FALSE(alg->IsDisableLayerControl(nullptr));
}

// Three nested windows give each accessor a different answer: the plug-in window itself, its
// direct parent, and the top-level window above both.
TEST_F(AlgorithmObject, WindowAccessorsFollowTheGuiWindowAndDisposeStopsTheStatusTimer)
{
    auto alg = Make("QZKA");
    EXPECT_EQ(nullptr, alg->GetPluginWindowHandle());
    EXPECT_EQ(nullptr, alg->GetPluginWindow());
    EXPECT_EQ(resources.Module(), alg->GetResourceInstance());

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "AlgTestWindow";
    RegisterClassA(&windowClass);
    HWND top = CreateWindowA("AlgTestWindow", "top", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    HWND middle = CreateWindowA("AlgTestWindow", "", WS_CHILD, 0, 0, 200, 200, top, nullptr, windowClass.hInstance,
                                nullptr);
    HWND plugin = CreateWindowA("AlgTestWindow", "", WS_CHILD, 0, 0, 100, 100, middle, nullptr,
                                windowClass.hInstance, nullptr);
    std::unique_ptr<CStandardGUI_X> gui(alg->CreateGUI(resources.Container()));
    VCWindow window(plugin);
    gui->SetWindow(window);
    alg->m_GUI = gui.get();
    EXPECT_EQ(plugin, alg->GetPluginWindowHandle());
    EXPECT_EQ(middle, alg->GetPluginWindow());
    EXPECT_EQ(top, alg->GetTopLevelWindow());

    // The status timer is identified by the address of the algorithm, so the test sets its timer
    // under that id for Dispose to find it.
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(alg.get());
    ASSERT_EQ(id, SetTimer(top, id, 1000, nullptr));
    alg->m_statusTimerWindow = top;
    alg->m_statusPolling = 1;
    alg->Dispose();
    EXPECT_EQ(0, alg->m_statusPolling);
    // KillTimer fails when no such timer exists, so FALSE here shows that Dispose killed it and
    // did not just clear the polling flag.
    EXPECT_FALSE(KillTimer(top, id)) << "the timer was killed already";
    // The GUI is destroyed before the algorithm because it was declared later. Clearing the
    // pointer keeps the algorithm's destructor from seeing a GUI that is already gone.
    alg->m_GUI = nullptr;
    DestroyWindow(top);
}

// The client's presence on the channel and the kind's change events show whether it was closed.
TEST_F(AlgorithmObject, DestructorClosesTheSystemEffectClient)
{
    auto alg = Make("QZKA");
    EXPECT_EQ(nullptr, alg->m_effectClient) << "none until first activation";
    // Assigned by hand in place of a first activation. From here on the algorithm owns the client,
    // and the test must not close it.
    alg->m_effectClient = VorlaFX_Initialize("APORenderGFX");
    ASSERT_NE(nullptr, alg->m_effectClient);
    UniqueHandle presetEvent(OpenEventA(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, "Global\\PresetChangeNotification0"));
    ASSERT_TRUE(presetEvent);
    // Clears any signal left from initialising the client, so that the signal found at the end
    // comes from closing it.
    ResetEvent(presetEvent.get());
    const char presence[] = "Global\\VAOXAPO_Discovery_Client";
    // A named event can be opened only while someone holds a handle to it. The temporary handle is
    // closed at the end of the statement; keeping it would hold the presence event alive and make
    // the later check fail.
    ASSERT_TRUE(UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, presence))) << "the client is on the channel";

    alg.reset();
    EXPECT_FALSE(UniqueHandle(OpenEventA(SYNCHRONIZE, FALSE, presence))) << "the client left the channel";
    // A timeout of 0 means the signal must already be set when the destructor returns. The test's
    // own handle, opened earlier, keeps the event available after the client has left.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(presetEvent.get(), 0)) << "closing told the other clients";
}

} // namespace
