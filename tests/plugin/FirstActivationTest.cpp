// The window's first activation, the idle step, the status timer and the status logic, through the
// plug-in library's exports: the endpoints (their formats) come from the test device enumerator,
// the system effect's preset names from its registry keys as the effect's installation leaves them.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostedPlugin.h"
#include "LocalizedStrings.h"
#include "ModePresetSupport.h"
#include "RegistryUtils.h"
#include "TestEndpointPlugin.h"

using namespace plugintest;

namespace {

// An identifier that begins with a brace, as the window's user data must for its endpoint to be
// taken. Its last part is the GUID of kEndpointGuid, which also stands in kFxProperties, so the
// three have to change together.
constexpr wchar_t kEndpointId[] = L"{0.0.0.00000000}.{50000000-0000-0000-0000-000000000001}";
constexpr wchar_t kEndpointGuid[] = L"{50000000-0000-0000-0000-000000000001}";
// The status logic's system-effects switch for the test endpoint lies under this key. The tests
// write it with WriteSysFxDisableValue, and the fixture removes it before and after each test.
constexpr char kFxProperties[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render\\"
    "{50000000-0000-0000-0000-000000000001}\\FxProperties";

// The messages are compared with the label as a whole, so the line breaks count, as does the blank
// that ends kSysFxDisabled.
constexpr char kStereoOnly6[] =
    "OxilAudio supports stereo output only\r\nThe system is currently configured to 6 channels";
constexpr char kRates176[] = "OxilAudio supports sample rates from 32kHz to 96kHz and stereo output only\r\n"
                             "The system is currently configured to 176.4kHz and 2 channels";
constexpr char kSysFxDisabled[] = "Audio enhancement for this device is disabled.\r\n ";
constexpr char kInternalOnly[] = "OxilAudio processes internal speakers output only\r\n";

// Turns each wide character into one char by plain conversion, which keeps the text right for
// ASCII only. The endpoint identifiers it is used on are ASCII.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Output 0 has three named sound modes, output 1 one, output 2 one named "disabled".
COxilAudioPresetSet NamedPresets()
{
    COxilAudioPresetSet set;
    set.outputModeIds = {0, 1, 2};
    set.outputModeNames = {"Speakers", "Headphones", "External"};
    AddPreset(set, 0, 0, 0, 1, "Music", {{20, 1.0}});
    AddPreset(set, 0, 1, 0, 0, "Movie", {{20, 1.0}});
    AddPreset(set, 0, 2, 0, 0, "Game", {{20, 1.0}});
    AddPreset(set, 1, 0, 0, 1, "Cinema", {{20, 1.0}});
    AddPreset(set, 2, 0, 0, 1, "disabled", {{20, 1.0}});
    return set;
}

// The parameters in [0, 138) except the given ones.
std::set<unsigned long> AllBut(std::set<unsigned long> except)
{
    std::set<unsigned long> all;
    for (unsigned long i = 0; i < 138; ++i)
        if (except.count(i) == 0)
            all.insert(i);
    return all;
}

class FirstActivation : public TestEndpointPlugin
{
protected:
    void SetUp() override
    {
        TestEndpointPlugin::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, so without this
        // check the rest would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Clears a disable value that an earlier run may have left. The result is not looked at,
        // since the key need not exist.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kFxProperties);
        // Stereo at 48 kHz with system effects on is the combination that yields an empty message,
        // so a test changes just what it wants reported.
        UseEndpoint(MakeDeviceFormat(2, 48000, 32));
        ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(NamedPresets())));
    }
    void TearDown() override
    {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kFxProperties);
        TestEndpointPlugin::TearDown();
    }

    // The default render endpoint with this device format; the window names it.
    static void UseEndpoint(const std::vector<BYTE>& format)
    {
        // This one-argument form hides the base's three-argument one, so the base has to be named
        // in the call.
        TestEndpointPlugin::UseEndpoint(kEndpointId, kEndpointGuid, format);
    }
    // Chooses the preset that the status logic judges. The pair must be written before the window
    // opens for the first activation to see it: (1, 0) selects "Cinema" on output 1.
    static void SetActivePair(DWORD outputMode, DWORD soundMode)
    {
        WriteDwordValue(kGeneralKey, "ActiveOutputMode", outputMode);
        WriteDwordValue(kGeneralKey, "ActiveSoundMode", soundMode);
    }
    // Builds the host without opening it, which leaves a test room to change the window or the
    // plug-in object between Create and Activate. The caller owns the result, so in a loop each
    // host ends with its turn.
    std::unique_ptr<HostedPlugin> Host(const char* subType, std::string userData = Narrow(kEndpointId))
    {
        return std::make_unique<HostedPlugin>(plugin, subType, std::move(userData));
    }
    // Collects the whole set, so that a comparison catches a parameter wrongly disabled as well as
    // one wrongly left enabled.
    static std::set<unsigned long> DisabledParams(HostedPlugin& host)
    {
        std::set<unsigned long> disabled;
        for (unsigned long i = 0; i < host.Alg().GetNumParams(); ++i)
            if (host.Disabled(i))
                disabled.insert(i);
        return disabled;
    }
};

// Each row writes format, system-effects switch, options and active pair first and opens a fresh
// window afterwards, so the label, the status text and the enable states come from the first
// activation alone.
TEST_F(FirstActivation, TheStatusLogicJudgesTheEndpointAndTheActivePreset)
{
    struct Case
    {
        const char* what;
        std::vector<BYTE> format;
        bool sysFxDisabled;
        // Written as "OxilAudioOptions". The value 1 turns the strict sample-rate check on, as the
        // two 176.4 kHz rows show.
        DWORD options;
        bool presets;
        DWORD outputMode, soundMode;
        // An empty text stands for a supported endpoint; the check on m_notSupported below is
        // derived from it.
        const char* message;
        const char* status;
        std::set<unsigned long> disabled;
        double volume;  // no endpoint volume is bound: 100 while not supported, else 0
    };
    // The output-size group follows the active output mode: 0 has no size, 1 is small headphones,
    // 2 small external speakers.
    const std::set<unsigned long> allButWindowCommands = AllBut({11, 12, 56, 57, 67, 68, 133, 137});
    // The two 176.4 kHz rows differ in the options alone: with 1 the message names the rate and
    // 130 parameters are disabled, with 0 the message is empty and seven are. Parameters 54 and 55
    // stay enabled for output 0 with its three sound modes, but are disabled for output 1, which
    // has one.
    const Case cases[] = {
        {"6 channels", MakeDeviceFormat(6, 48000, 24), false, 0, true, 0, 0, kStereoOnly6, "Music",
         allButWindowCommands, 100},
        {"system effects disabled, whatever the options", MakeDeviceFormat(2, 48000, 32), true, 1, true, 0, 0,
         kSysFxDisabled, "Music", allButWindowCommands, 100},
        {"176.4 kHz with the strict check", MakeDeviceFormat(2, 176400, 24), false, 1, true, 0, 0, kRates176, "Music",
         allButWindowCommands, 100},
        {"176.4 kHz without it", MakeDeviceFormat(2, 176400, 24), false, 0, true, 0, 0, "", "Music",
         {56, 57, 128, 129, 130, 131, 132}, 0},
        {"active preset named disabled", MakeDeviceFormat(2, 48000, 32), false, 0, true, 2, 0, kInternalOnly, "",
         AllBut({11, 12, 56, 57, 67, 68, 128, 129, 130, 132}), 100},
        {"one named sound mode on the active output", MakeDeviceFormat(2, 48000, 32), false, 0, true, 1, 0, "",
         "Cinema", {54, 55, 56, 57, 132, 133, 137}, 0},
        {"the effect names no preset", MakeDeviceFormat(2, 48000, 32), false, 0, false, 0, 0, kInternalOnly, "",
         allButWindowCommands, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp and the row before have stored a preset image. It has to be gone for the row in
        // which the effect names no preset, so the image is stored anew for the others.
        ResetEffectKeys();
        if (c.presets) {
            ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(NamedPresets())));
        }
        UseEndpoint(c.format);
        // The 0 is written out as well, so that the 1 of the second row does not last into the
        // third.
        ASSERT_TRUE(WriteSysFxDisableValue(kFxProperties, c.sysFxDisabled ? 1 : 0));
        WriteDwordValue(kGeneralKey, "OxilAudioOptions", c.options);
        SetActivePair(c.outputMode, c.soundMode);

        auto host = Host("QZKA");
        ASSERT_TRUE(host->Open());
        EXPECT_EQ(c.message, host->Label(PARAM_LABEL_NOT_ACTIVE));
        // The active preset's name is shown even while the format or the system-effects switch
        // rules the endpoint out. It is empty where the preset itself is the reason.
        EXPECT_EQ(c.status, host->Label(PARAM_LABEL_SPEAKERS));
        EXPECT_EQ(c.disabled, DisabledParams(*host));
        EXPECT_EQ(0.0, host->RealWorld(PARAM_OXILAUDIO_ACTIVE));
        EXPECT_EQ(c.volume, host->RealWorld(PARAM_SYSTEM_VOLUME));
        EXPECT_EQ(c.message[0] != '\0', host->Alg().m_notSupported);
        // The sound mode's control shows the effect's mode; the size group its output.
        EXPECT_EQ(1.0, host->RealWorld(PARAM_SOUND_MODE)) << "sound mode 0 is the control's second state";
        EXPECT_EQ(c.outputMode == 1 || c.outputMode == 2 ? 1.0 : 0.0, host->RealWorld(PARAM_OUTPUT_MODE_SIZE_SMALL));
    }
}

TEST_F(FirstActivation, RunsOnceAndOpensTheEffectsClientForTheWindowsEndpoint)
{
    // Six channels give a message on the label, so a second run of the set-up would overwrite the
    // text "left alone" further down and be noticed.
    UseEndpoint(MakeDeviceFormat(6, 48000, 24));
    WriteDwordValue(kGeneralKey, "ActivePage", 0);  // parameter 127 starts at 1
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Create());
    const HWND window = host->Child();
    // The mirrored style is set between Create and Activate, because the activation is what has to
    // take it off again.
    SetWindowLongPtrA(window, GWL_EXSTYLE, GetWindowLongPtrA(window, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    ASSERT_TRUE(host->Activate());
    COxilAudioMorvaneAlg& alg = host->Alg();
    ASSERT_EQ(window, alg.GetPluginWindowHandle());
    EXPECT_EQ(0, GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) << "drawn left to right";
    EXPECT_EQ(0.0, host->RealWorld(PARAM_COLLAPSE)) << "the page shown";
    for (unsigned long size : {PARAM_OUTPUT_MODE_SIZE_SMALL, PARAM_OUTPUT_MODE_SIZE_MEDIUM, PARAM_OUTPUT_MODE_SIZE_LARGE})
        EXPECT_TRUE(host->Param(size).GetFlags().Test(4)) << size;
    EXPECT_STREQ(Narrow(kEndpointId).c_str(), alg.m_endpointId);
    EXPECT_STREQ(Narrow(kEndpointId).c_str(), alg.m_endpointProperties.GetDeviceId());
    ASSERT_NE(nullptr, alg.m_effectClient);
    EXPECT_EQ(Narrow(kEndpointId), ReadStringValue(kGeneralKey, "EndpointID0")) << "the client numbered the endpoint";
    // The timer hangs on the parent, not on the plug-in's own window, which is why the visibility
    // test hides Top().
    EXPECT_EQ(host->Top(), alg.m_statusTimerWindow) << "the plug-in window's parent";
    EXPECT_EQ(1, alg.m_statusPolling);
    EXPECT_EQ(3, alg.m_formatCheckLevel);
    // Each pair is an output mode and the number of its sound modes: output 0 has Music, Movie and
    // Game, hence {0, 3}.
    EXPECT_EQ((std::vector<COxilAudioMorvaneAlg::PresetCount>{{0, 3}, {1, 1}, {2, 1}}), alg.m_presetCounts);
    // The key holds the sound mode in the upper 16 bits and the output mode in the lower: sound
    // mode 1 on output 0 is 65536, "Movie".
    EXPECT_EQ("Movie", alg.m_presetNames[(1u << 16) | 0u]);

    // A second activation binds the window again but runs none of the set-up.
    const VORLAFX client = alg.m_effectClient;
    host->Param(PARAM_LABEL_NOT_ACTIVE).SetLabelString("left alone");
    // Goes straight to the plug-in's entry with the same window record, where 0 means success. An
    // unchanged client and label show that the set-up was skipped.
    ASSERT_EQ(0, plugin.VP_ActivateWindow(&host->Record()));
    EXPECT_EQ(client, alg.m_effectClient);
    EXPECT_EQ("left alone", host->Label(PARAM_LABEL_NOT_ACTIVE));
}

TEST_F(FirstActivation, TheVolumeEditionOpensItsOwnEffect)
{
    // Its installation leaves its general key, where its client numbers the endpoint.
    const char volumeGeneralKey[] = "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\General";
    HKEY key = nullptr;
    // The key is needed only to exist, so the handle is closed at once. An existing key is opened
    // rather than reported as an error.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, volumeGeneralKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegCloseKey(key);
    auto host = Host("MNSA");  // edition 1, no launcher
    ASSERT_TRUE(host->Open());
    ASSERT_NE(nullptr, host->Alg().m_effectClient);
    EXPECT_EQ(Narrow(kEndpointId), ReadStringValue(volumeGeneralKey, "EndpointID0"));
    EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID0")) << "not the render effect's client";
}

TEST_F(FirstActivation, TheWindowsUserDataNamesTheEndpointOnlyAsATextBeginningWithABrace)
{
    // The channel count in the message tells which endpoint was judged: 6 for the default
    // endpoint, 0 for an identifier that no endpoint has.
    UseEndpoint(MakeDeviceFormat(6, 48000, 24));
    // A brace and 300 letters make 301 characters; the expected cut keeps the brace and 259
    // letters.
    const std::string longId = "{" + std::string(300, 'a');
    struct Case
    {
        const char* what;
        std::string userData;  // none when empty
        LONG_PTR raw;          // user data that is no text at all, when not 0
        std::string endpointId;
        const char* message;
    };
    const Case cases[] = {
        {"the endpoint's identifier", Narrow(kEndpointId), 0, Narrow(kEndpointId), kStereoOnly6},
        {"a longer text is cut to 260 characters", longId, 0, longId.substr(0, 260),
         "OxilAudio supports stereo output only\r\nThe system is currently configured to 0 channels"},
        {"another first character: the default endpoint", "0.0.0.00000000", 0, "", kStereoOnly6},
        {"no user data: the default endpoint", "", 0, "", kStereoOnly6},
        {"a number that points nowhere", "", 0x10, "", kStereoOnly6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = Host("QZKA", c.userData);
        // Replaces the user data on the top-level window before Open, since the activation reads
        // it. The value 0x10 lies in the low address range that Windows keeps unmapped, so the
        // plug-in must reject it without a fault.
        if (c.raw != 0)
            SetWindowLongPtrA(host->Top(), GWLP_USERDATA, c.raw);
        ASSERT_TRUE(host->Open());
        EXPECT_EQ(c.endpointId, host->Alg().m_endpointId);
        EXPECT_EQ(c.message, host->Label(PARAM_LABEL_NOT_ACTIVE)) << "an unknown endpoint has no format";
    }
}

TEST_F(FirstActivation, ALauncherOpensNoClientShowsItsEditionAndLeavesTheEnableStatesAlone)
{
    const GuiVariantEntry entry[] = {{0, 1, "OxilAudioMorvane64.dll"}};
    // The host keeps a plain pointer to this row, and the row one to its entry, so both are
    // declared outside the loop and outlive each host.
    const GuiVariant editionOne = {"ZLCX", "Launcher", entry, 1, 1, 0x221, 1, 0, 0, 0, 0, 3};
    struct Case
    {
        const char* what;
        const GuiVariant* row;  // the sub-type's own when null
        const char* text;
        std::set<unsigned long> disabledLogos;
    };
    const Case cases[] = {
        {"edition 0", nullptr,
         "Vorla OXILAudio delivers studio quality\nsound for an enhanced listening experience.",
         {PARAM_LOGO_OXIL_VOLUME_SD, PARAM_LOGO_OXIL_AUDIO_LE}},
        {"edition 1", &editionOne,
         "Vorla OXILVolume SD delivers studio quality\nsound for an enhanced listening experience.",
         {PARAM_LOGO_OXIL_AUDIO, PARAM_LOGO_OXIL_AUDIO_LE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto host = Host("ZLCA");
        ASSERT_TRUE(host->Create());
        // The row is exchanged after Create and before Activate, so that the activation already
        // works with edition 1.
        if (c.row != nullptr)
            host->Alg().m_guiVariant = c.row;
        // Taken before the activation, with the parameter number as index, so that single entries
        // can be set equal below.
        std::vector<long> before;
        for (unsigned long i = 0; i < host->Alg().GetNumParams(); ++i)
            before.push_back(host->Param(i).GetDisabledMode(eSetupA));
        ASSERT_TRUE(host->Activate());
        host->Idle();

        COxilAudioMorvaneAlg& alg = host->Alg();
        EXPECT_TRUE(alg.m_launcher);
        EXPECT_EQ(nullptr, alg.m_effectClient);
        EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID0")) << "no client numbered the endpoint";
        EXPECT_EQ(1, alg.m_statusPolling);
        EXPECT_EQ(c.text, host->Label(PARAM_LABEL_LAUNCHER_TEXT));
        for (unsigned long logo : {PARAM_LOGO_OXIL_AUDIO, PARAM_LOGO_OXIL_VOLUME_SD, PARAM_LOGO_OXIL_AUDIO_LE}) {
            EXPECT_EQ(c.disabledLogos.count(logo) != 0, host->Disabled(logo)) << logo;
        }
        std::vector<long> after;
        for (unsigned long i = 0; i < alg.GetNumParams(); ++i)
            after.push_back(host->Param(i).GetDisabledMode(eSetupA));
        // Only the logos changed.
        for (unsigned long logo : {PARAM_LOGO_OXIL_AUDIO, PARAM_LOGO_OXIL_VOLUME_SD, PARAM_LOGO_OXIL_AUDIO_LE})
            before[logo] = after[logo];
        EXPECT_EQ(before, after);
        // A judged stereo endpoint would have emptied this label, as in the visibility test. The
        // text that remains shows that no judgement was written, although the polling flag is set.
        EXPECT_EQ("OxilAudio Not Active", host->Label(PARAM_LABEL_NOT_ACTIVE));
    }
}

TEST_F(FirstActivation, AHiddenWindowStopsTheTimerAndTheNextVisibleIdleStepRestartsIt)
{
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    COxilAudioMorvaneAlg& alg = host->Alg();
    ASSERT_EQ("", host->Label(PARAM_LABEL_NOT_ACTIVE));
    ASSERT_EQ(1, alg.m_statusPolling);

    // While visible each tick runs the status logic.
    ASSERT_TRUE(WriteSysFxDisableValue(kFxProperties, 1));
    // The time has to cover at least one timer tick, or the value just written would not reach the
    // label.
    HostedPlugin::Pump(1300);
    EXPECT_EQ(kSysFxDisabled, host->Label(PARAM_LABEL_NOT_ACTIVE));
    EXPECT_EQ(1, alg.m_statusPolling);

    // A tick that finds the window hidden stops the timer; nothing is judged while it is off.
    ShowWindow(host->Top(), SW_HIDE);
    HostedPlugin::Pump(1300);
    EXPECT_EQ(0, alg.m_statusPolling);
    // The switch is turned back while the timer is off. The label must keep the outdated message,
    // which proves that no tick judged the endpoint.
    ASSERT_TRUE(WriteSysFxDisableValue(kFxProperties, 0));
    HostedPlugin::Pump(1300);
    EXPECT_EQ(kSysFxDisabled, host->Label(PARAM_LABEL_NOT_ACTIVE));

    // The first idle step while visible judges at once and starts the timer again.
    ShowWindow(host->Top(), SW_SHOWNORMAL);
    // No messages are pumped between this call and the check, so the emptied label is the idle
    // step's own work and not a tick's.
    host->Idle();
    EXPECT_EQ("", host->Label(PARAM_LABEL_NOT_ACTIVE));
    EXPECT_EQ(1, alg.m_statusPolling);
    ASSERT_TRUE(WriteSysFxDisableValue(kFxProperties, 1));
    HostedPlugin::Pump(1300);
    EXPECT_EQ(kSysFxDisabled, host->Label(PARAM_LABEL_NOT_ACTIVE));
}

TEST_F(FirstActivation, TheIdleStepPostsAPendingWindowCommandToTheTopLevelWindowOnce)
{
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    struct Case
    {
        int32_t command;
        UINT message;
    };
    for (const Case& c : {Case{1, 0x32E0u}, Case{2, UINT(WM_CLOSE)}}) {
        SCOPED_TRACE(c.command);
        // Set directly in the field, in place of the control that would request it. Command 1
        // stands for the message 0x32E0, command 2 for WM_CLOSE.
        host->Alg().m_pendingWindowCommand = c.command;
        host->Idle();
        EXPECT_EQ(0, host->Alg().m_pendingWindowCommand);
        MSG message;
        // Equal bounds let just this message through. PM_REMOVE takes it from the queue
        // undispatched, so WM_CLOSE does not close the window under test and the second look can
        // find only a newly posted message.
        EXPECT_TRUE(PeekMessageA(&message, host->Top(), c.message, c.message, PM_REMOVE));
        host->Idle();
        EXPECT_FALSE(PeekMessageA(&message, host->Top(), c.message, c.message, PM_REMOVE)) << "posted once";
    }
}

TEST_F(FirstActivation, StringsAreChosenInTheThreadsLanguageElseTheNeutralTable)
{
    const HINSTANCE module = plugin.Module();
    struct Case
    {
        LANGID language;
        UINT id;
        const wchar_t* text;
    };
    // Language 1050 has its own string 900 but not 800, which therefore comes from the neutral
    // table as "Music". String 850 yields length 0 and an empty text.
    const Case cases[] = {
        {1031, 800, L"Musik"},
        {1031, 803, L"Zur\u00fccksetzen"},
        {1031, 900, L"OXILAudio unterst\u00fctzt nur Stereoausgabe."},
        {1050, 800, L"Music"},
        {1050, 900, L"OXILAudio podr\u017eava samo stereo izlaz."},
        {1041, 814, L"\u5927"},
        {1033, 811, L"Earphones"},
        {1031, 850, L""},
    };
    // The locale belongs to the thread that later tests run on too, so it is put back at the end.
    const LCID original = GetThreadLocale();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(c.id));
        ASSERT_TRUE(SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT)));
        // The old content shows that the buffer is emptied, not left as it was, when there is no
        // text to load.
        wchar_t text[500] = L"old";
        EXPECT_EQ(static_cast<int>(wcslen(c.text)), LoadLocalizedString(module, c.id, text, 500));
        EXPECT_STREQ(c.text, text);
    }
    SetThreadLocale(MAKELCID(1031, SORT_DEFAULT));
    // Room for three characters and the terminator: "Musik" becomes "Mus", and the answer is the 3
    // characters copied, not the full length of 5.
    wchar_t cut[4];
    EXPECT_EQ(3, LoadLocalizedString(module, 800, cut, 4));
    EXPECT_STREQ(L"Mus", cut);
    SetThreadLocale(original);
}

TEST_F(FirstActivation, TheMakersLanguageAndTheMetersOnlyTooltipComeFromTheStringTables)
{
    const LCID original = GetThreadLocale();
    // A variant that localises its labels switches the thread to the user's language first.
    SetDword(HKEY_CURRENT_USER, kLanguageKey, "LangID", 1031);
    {
        // The inner block ends this host before the locale and the settings are put back for the
        // next one.
        auto host = Host("QSWA");
        ASSERT_TRUE(host->Open());
        EXPECT_EQ(1031u, LANGIDFROMLCID(GetThreadLocale()));
    }
    // The plug-in leaves the thread in the language it chose, so without this the second host
    // would start in 1031 and prove nothing.
    SetThreadLocale(original);
    ClearSettings();
    {
        auto host = Host("QSWA");
        ASSERT_TRUE(host->Open());
        EXPECT_EQ(original, GetThreadLocale()) << "no language read: the thread's stays";
    }

    // The meters-only variant takes string 900 in the thread's language, where only it exists.
    ASSERT_TRUE(SetThreadLocale(MAKELCID(1050, SORT_DEFAULT)));
    auto host = Host("PXOT");
    ASSERT_TRUE(host->Open());
    EXPECT_STREQ(L"OXILAudio podr\u017eava samo stereo izlaz.", host->Alg().m_metersOnlyTooltipText);
    EXPECT_TRUE(host->Alg().m_metersOnlyTooltip);
    EXPECT_EQ(4, host->Alg().m_formatCheckLevel);
    SetThreadLocale(original);
}

} // namespace
