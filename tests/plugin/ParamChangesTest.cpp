// The parameter-change hook's own reactions, through the plug-in library's exports in the
// system-effect edition: the radio group, the system volume (the stand-in's endpoint volume on
// Wine's endpoint), window commands, always-on-top, the control panel's message, the control
// application's start and the support page, which the shell opens through the prefix's web-address
// handler, here a stand-in that records what it gets.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlPanelWindow.h"
#include "DebugOutputListener.h"
#include "HostedPluginTest.h"
#include "PluginEffectKeys.h"
#include "RegistryUtils.h"
#include "TestVolumeStandIn.h"
#include "UrlHandlerStandIn.h"

using namespace plugintest;
using Microsoft::WRL::ComPtr;

namespace {

constexpr GUID kOtherProgram = {0x2c4e6a80, 0x1b3d, 0x4f5a, {0x9c, 0x8e, 0x7d, 0x6c, 0x5b, 0x4a, 0x39, 0x28}};

// Matches the text anywhere inside a line, so callers need not know what surrounds a message in
// the trace; with no lines captured the answer is false.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Each test gets freshly reset keys, a volume interface of its own and then an open host, in that
// order, so that the named preset and the Debug value are in place when the host opens.
class ParamChanges : public HostedPluginTest
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterVolumeStandIn()); }

    void SetUp() override
    {
        HostedPluginTest::SetUp();
        // A fatal assertion in a called function leaves only that function, so the failure is
        // checked here and again after OpenHost; going on would use a host that may not be open.
        if (HasFatalFailure())
            return;
        InitCplNotifyMessage();
        ASSERT_TRUE(ResetEffectKeysWithNamedPreset());
        WriteDwordValue(kGeneralKey, "Debug", 1);  // the traces of refusals
        m_other = OpenRenderEndpointVolume();
        ASSERT_TRUE(m_other);
        OpenHost();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(host->Alg().m_notSupported);
    }
    void TearDown() override
    {
        // The host goes first, while the control directory and the base fixture's set-up are still
        // in place; the base tears down last, in the reverse order of SetUp.
        host.reset();
        m_other.Reset();
        RemoveCplDirectory();
        HostedPluginTest::TearDown();
    }

    // Called while the host is already open, so the tests that use it also show that the address
    // is read when the button is pressed and not kept from the opening.
    static void SetSupportPage(const std::string& address)
    {
        WriteStringValue(kGeneralKey, "SupportPage", address);
    }

    ComPtr<IAudioEndpointVolume> m_other;  // another program's hold on the endpoint volume
};

// The rows run in order on one host, and some build on the row before: 62 takes the group over
// from 61, and 67 off undoes 67 on. Reordering them changes what they test.
TEST_F(ParamChanges, EachParameterActsAsItsRowSays)
{
    std::unique_ptr<ControlPanelWindow> panel;
    UrlHandlerInstall browser;
    // The event is manual-reset, unsignalled and created before any row runs, so a start that
    // finishes before row 69 begins to wait is still seen.
    UniqueHandle controlStarted(CreateEventA(nullptr, TRUE, FALSE, "OxilAudioControlStarted"));
    const std::string https = "https://support.vorla-audio.example/oxilaudio?from=plugin";
    // The order is off, normal, midnight, so {0, 1, 0} means that normal alone is chosen.
    auto leveller = [this] {
        return std::vector<double>{host->RealWorld(PARAM_LEVELER_OFF), host->RealWorld(PARAM_LEVELER_NORMAL),
                                   host->RealWorld(PARAM_LEVELER_MIDNIGHT)};
    };
    auto topmost = [this] { return (GetWindowLongPtrA(host->Top(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    auto meters = [this] {
        std::vector<VCParamExtensionMeter*> both;
        for (unsigned long param : {PARAM_VU_OUT_L, PARAM_VU_OUT_R})
            both.push_back(static_cast<VCParamExtensionMeter*>(host->Param(param).GetExtension()));
        return both;
    };
    // The command arrives with the idle step and not during Change, so Idle runs first.
    // PeekMessageA filters on this one message and removes it, which also keeps WM_CLOSE from
    // being dispatched and closing the window that later rows use.
    auto posted = [this](UINT message) {
        host->Idle();
        MSG msg;
        return PeekMessageA(&msg, host->Top(), message, message, PM_REMOVE) != 0;
    };

    struct Row
    {
        const char* what;
        std::function<void()> before;
        unsigned long param;
        double state;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"61 sets the radio group, whatever its own value", [] {}, PARAM_LEVELER_NORMAL, 0,
         [&] { EXPECT_EQ((std::vector<double>{0, 1, 0}), leveller()); }},
        {"62 takes it over", [] {}, PARAM_LEVELER_MIDNIGHT, 1,
         [&] { EXPECT_EQ((std::vector<double>{0, 0, 1}), leveller()); }},
        {"65 at 37.9 sets 37 percent", [] {}, PARAM_SYSTEM_VOLUME, 37.9,
         [&] {
             // Read through the second interface, so the value must have reached the endpoint
             // itself. 37.9 is cut to 37 percent, giving 0.37; rounding would give 0.38.
             float scalar = 0.0f;
             ASSERT_EQ(S_OK, m_other->GetMasterVolumeLevelScalar(&scalar));
             EXPECT_FLOAT_EQ(0.37f, scalar);
         }},
        {"67 on makes the top-level window topmost", [] {}, PARAM_ALWAYS_ON_TOP, 1, [&] { EXPECT_TRUE(topmost()); }},
        {"67 off takes it back", [] {}, PARAM_ALWAYS_ON_TOP, 0, [&] { EXPECT_FALSE(topmost()); }},
        {"68 messages the control panel", [&] { panel = std::make_unique<ControlPanelWindow>(); }, PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI, 1,
         [&] {
             // Dropping the window after the count gives the next row its case without a control
             // panel.
             EXPECT_EQ(1, panel->Received());
             panel.reset();
         }},
        {"68 without the control panel does nothing", [] {}, PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI, 0, [] {}},
        {"69 starts the control application", [] { SetCplDirectory(ProgramFolder()); },
         PARAM_LAUNCH_OXILAUDIO_ARVENTO_STANDALONE, 1,
         [&] { EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(controlStarted.get(), 10000)); }},
        {"10 opens the support page", [&] { SetSupportPage(https); }, PARAM_VORLA_WEB, 1,
         [&] {
             ASSERT_TRUE(browser.WaitOpened(10000));
             EXPECT_EQ(https + "\n", browser.Opened());
         }},
        {"11 closes the window at the next idle step", [] {}, PARAM_CLOSE, 1, [&] { EXPECT_TRUE(posted(WM_CLOSE)); }},
        {"12 minimises it, also when the button goes back", [] {}, PARAM_MINIMIZE, 0,
         [&] { EXPECT_TRUE(posted(0x32E0)); }},
        {"0 keeps the user's switch and shows it", [] {}, PARAM_OXILAUDIO_ACTIVE, 1,
         [&] {
             EXPECT_EQ(1.0, host->Alg().m_savedEnhancementSwitch);
             EXPECT_EQ(1.0, host->RealWorld(PARAM_OXILAUDIO_ACTIVE));
         }},
        {"63 resets every meter's clip and held peak",
         [&] {
             ASSERT_TRUE(host->Alg().m_metersOpen);
             for (VCParamExtensionMeter* meter : meters()) {
                 // The first value clips and raises the held peak; the second lowers the current
                 // value while clip and peak stay, so the reset has something visible to change.
                 meter->SetValue(4.0);  // clips
                 meter->SetValue(0.25);
                 ASSERT_TRUE(meter->GetMeterInfo().clipped);
                 ASSERT_GT(meter->GetMeterInfo().peak, meter->GetMeterInfo().value);
             }
         },
         PARAM_VU_OUT_L, 1,
         [&] {
             for (VCParamExtensionMeter* meter : meters()) {
                 EXPECT_FALSE(meter->GetMeterInfo().clipped);
                 EXPECT_EQ(meter->GetMeterInfo().value, meter->GetMeterInfo().peak);
             }
             EXPECT_EQ(eChangeMarkRedraw, host->Param(PARAM_VU_OUT_R).m_changeMark) << "both meters redrawn";
         }},
        {"64 without the meter block only marks itself",
         [&] {
             for (VCParamExtensionMeter* meter : meters())
                 meter->SetValue(4.0);
             // Cleared so that the check can tell a mark set by this change from one left by an
             // earlier row.
             host->Param(PARAM_VU_OUT_L).m_changeMark = eChangeMarkNone;
             host->Alg().m_metersOpen = false;
         },
         PARAM_VU_OUT_R, 0,
         [&] {
             // Put back before the expectations, so the last row and the shutdown find the host as
             // it was.
             host->Alg().m_metersOpen = true;
             for (VCParamExtensionMeter* meter : meters())
                 EXPECT_TRUE(meter->GetMeterInfo().clipped);
             EXPECT_EQ(eChangeMarkNone, host->Param(PARAM_VU_OUT_L).m_changeMark);
             EXPECT_EQ(eChangeMarkRedraw, host->Param(PARAM_VU_OUT_R).m_changeMark);
         }},
        {"a band's gain recomputes the curve and marks the graph",
         [&] { host->Param(PARAM_GRAPH_PEQ).m_changeMark = eChangeMarkNone; }, BandParam(1, eBandGain), 200,
         [&] { EXPECT_EQ(eChangeMarkRedraw, host->Param(PARAM_GRAPH_PEQ).m_changeMark); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // An ASSERT inside a row's lambda leaves only that lambda, so the remaining rows still run
        // after a failed one.
        row.before();
        Change(row.param, row.state);
        row.check();
    }
}

// While the endpoint is not processed the switch shows 0, but the user's choice of 1 is saved;
// once processing is allowed again, the status logic shows that saved choice.
TEST_F(ParamChanges, TheSwitchComesBackWhenTheEndpointCanBeProcessedAgain)
{
    const std::string fx = host->Alg().m_endpointProperties.GetEndpoint()->GetKeyPath() + "\\FxProperties";
    ASSERT_TRUE(WriteSysFxDisableValue(fx.c_str(), 1));
    Change(PARAM_OXILAUDIO_ACTIVE, 1);
    EXPECT_EQ(0.0, host->RealWorld(PARAM_OXILAUDIO_ACTIVE)) << "not shown while not processed";
    EXPECT_EQ(1.0, host->Alg().m_savedEnhancementSwitch);
    ASSERT_TRUE(WriteSysFxDisableValue(fx.c_str(), 0));
    Change(PARAM_LABEL_SPEAKERS, 0);  // runs the status logic
    EXPECT_EQ(1.0, host->RealWorld(PARAM_OXILAUDIO_ACTIVE));
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, fx.c_str());
}

TEST_F(ParamChanges, TheSupportPageIsOpenedOnlyAsAWebAddress)
{
    UrlHandlerInstall browser;
    struct Case
    {
        std::string setting;
        bool opened;
    };
    const Case cases[] = {
        {"http://support.vorla-audio.example/", true},
        {BesideTestProgram("url-recorder.exe"), false},
        {"file:///C:/windows/system32/cmd.exe", false},
        {"https://support.vorla-audio.example/a\"--other", false},
        {"https://support.vorla-audio.example/ a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The recorder is shared by the cases; without this the address opened by the first one
        // would still be there for the refused ones.
        browser.Clear();
        SetSupportPage(c.setting);
        const std::vector<std::string> lines = CaptureDebugOutput([this] { Change(PARAM_VORLA_WEB, 1); });
        EXPECT_EQ(!c.opened, Contains(lines, "is not an http or https address; not opened"));
        // An accepted address gets up to ten seconds to arrive; a refused one is watched for 1.5
        // seconds to see that nothing does.
        EXPECT_EQ(c.opened, browser.WaitOpened(c.opened ? 10000 : 1500));
        EXPECT_EQ(c.opened ? c.setting + "\n" : "", browser.Opened());
    }
}

// SetUp has reset the keys, so no SupportPage is set. The button's state is 0 here and 1 in the
// other tests, and the page opens for both.
TEST_F(ParamChanges, WithoutASettingTheDefaultSupportPageIsOpened)
{
    UrlHandlerInstall browser;
    Change(PARAM_VORLA_WEB, 0);
    ASSERT_TRUE(browser.WaitOpened(10000));
    EXPECT_EQ("https://www.vorla-audio.example/oxilaudio/support\n", browser.Opened());
}

} // namespace
