// Mirroring of the system-effect edition (QZKA) to the system effect, end to end through the
// plug-in library's exports: the effect's stand-in is a real second process that logs every
// message it gets, the effect's presets and modes are its registry keys, and the codec vendor's
// component is a stand-in that records its calls.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DebugOutputListener.h"
#include "HostRun.h"
#include "HostedPluginTest.h"
#include "ParamCatalogue.h"
#include "PeerLauncher.h"
#include "PluginEffectKeys.h"
#include "TestCodecComponent.h"

using namespace plugintest;

namespace {

// Output 0 has three sound modes, outputs 1 to 6 (the sized ones) one each.
constexpr int kOutputModes = 7;

// Every preset: not bypassed, balance 10, centre 10, volume and leveller on, the leveller's
// selection 1. The second sound mode of output 0 has a balance of 25.
COxilAudioPresetSet EffectPresets()
{
    COxilAudioPresetSet set;
    const std::vector<std::pair<uint32_t, double>> values = {{3, 10}, {151, 10}, {1, 0}, {20, 1}, {153, 1}, {26, 1}};
    auto movie = values;
    movie[0].second = 25;
    for (int output = 0; output < kOutputModes; ++output) {
        set.outputModeIds.push_back(static_cast<uint8_t>(output));
        set.outputModeNames.push_back("Output " + std::to_string(output));
    }
    AddPreset(set, 0, 0, 0, 1, "Music", values);
    AddPreset(set, 0, 1, 0, 0, "Movie", movie);
    AddPreset(set, 0, 2, 0, 0, "Game", values);
    for (int output = 1; output < kOutputModes - 1; ++output)
        AddPreset(set, output, 0, 0, 1, "Sized " + std::to_string(output), values);
    // Large speakers hold no value of the type mask's switches.
    AddPreset(set, kOutputModes - 1, 0, 0, 1, "Sized 6", {{3, 10}});
    return set;
}

// The pairs that the effect names, in the plug-in's order.
std::vector<std::pair<int, int>> Pairs()
{
    std::vector<std::pair<int, int>> pairs = {{0, 0}, {0, 1}, {0, 2}};
    for (int output = 1; output < kOutputModes; ++output)
        pairs.push_back({output, 0});
    return pairs;
}

double ModeValue(int output, int sound, uint32_t id)
{
    double value = -1234;
    return ReadParamValue(ModeKey(output, sound), id, value) ? value : -1234;
}

bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class Mirroring : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        if (HasFatalFailure())
            return;
        // Every preset has a type: volume and leveller on, selection not 0.
        ASSERT_TRUE(StoreTypedEffectPresets(EffectPresets(), 16));
        WriteDwordValue(kGeneralKey, "Debug", 3);  // the codec call's traces
        ASSERT_TRUE(peer.Start("VAOXAPO", "--times"));
    }
    void TearDown() override
    {
        host.reset();
        EXPECT_EQ(0, peer.Stop());
        HostedPluginTest::TearDown();
    }

    void Open(DWORD outputMode = 0, DWORD soundMode = 0)
    {
        HostedPluginTest::Open(outputMode, soundMode);
        m_seen = peer.LogLines().size();
    }
    // The trace lines of a change, made on the capturing thread (in an apartment of its own).
    std::vector<std::string> TracesOfChange(unsigned long param, double state)
    {
        return CaptureDebugOutput([&] {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            Change(param, state);
            CoUninitialize();
        });
    }
    // The peer's lines since the last call (or since the window was opened), without their
    // times of arrival, which go to m_arrivals.
    std::vector<std::string> NewLines()
    {
        const std::vector<std::string> lines = peer.LogLines();
        std::vector<std::string> fresh;
        m_arrivals.clear();
        for (size_t i = std::min(m_seen, lines.size()); i < lines.size(); ++i) {
            unsigned long arrived = 0;
            int length = 0;
            if (std::sscanf(lines[i].c_str(), "t=%lu %n", &arrived, &length) == 1 && length > 0) {
                m_arrivals.push_back(static_cast<DWORD>(arrived));
                fresh.push_back(lines[i].substr(static_cast<size_t>(length)));
            } else {
                m_arrivals.push_back(0);
                fresh.push_back(lines[i]);
            }
        }
        m_seen = lines.size();
        return fresh;
    }
    // Parameters 74, 91, 123 and 125, which show the active preset's type.
    std::vector<double> TypeSwitches()
    {
        return {host->RealWorld(PARAM_MASTERBP), host->RealWorld(PARAM_OXIL_VOLUME_BYPASS),
                host->RealWorld(PARAM_LEVELLER_ACTIVE), host->RealWorld(PARAM_LEVELLER_MODE)};
    }
    // What the peer got since the last look: the effect bypassed, what the change put into force,
    // the bypass ended. The live settings are left un-bypassed.
    void ExpectBypassedAround(const std::vector<std::string>& within)
    {
        std::vector<std::string> expected = {"type=1 id=1 value=1"};
        expected.insert(expected.end(), within.begin(), within.end());
        expected.push_back("type=1 id=1 value=0");
        EXPECT_EQ(expected, NewLines());
        double live = -1;
        EXPECT_TRUE(ReadParamValue(kGeneralKey, 1, live));
        EXPECT_EQ(0.0, live) << "the live settings un-bypassed";
    }
    static uint32_t Type(int output, int sound) { return static_cast<uint32_t>(ReadModeValue(ModeKey(output, sound), "Type")); }

    CPeerProcess peer;
    size_t m_seen = 0;
    std::vector<DWORD> m_arrivals;  // GetTickCount at which the peer took each of NewLines()
};

TEST_F(Mirroring, TheMapNamesTheEffectsParameterOfEachControl)
{
    Open();
    // Names of the parameter list against the catalogue's names of the effect's identifiers.
    const std::vector<std::pair<std::string, std::string>> named = {
        {"PARAM_MASTERBP", "OXAP_BYPASS_ALL"},
        {"PARAM_BALANCE", "OXAP_BALANCE"},
        {"PARAM_PEQ_BYPASS", "OXAP_IPEQ_ACTIVE"},
        {"PARAM_OXIL_BASS_BYPASS", "OXAP_OXIL_BASS_ACTIVE"},
        {"PARAM_OXIL_BASS_INTENSITY", "OXAP_OXIL_BASS_EFFECT"},
        {"PARAM_OXIL_BASS_FREQUENCY", "OXAP_OXIL_BASS_FREQUENCY"},
        {"PARAM_OXIL_TREBLE_BYPASS", "OXAP_OXIL_HF_ACTIVE"},
        {"PARAM_OXIL_TREBLE_INTENSITY", "OXAP_OXIL_HF_EFFECT"},
        {"PARAM_OXIL_TREBLE_FREQUENCY", "OXAP_OXIL_HF_FREQUENCY"},
        {"PARAM_OXIL_STEREO_BYPASS", "OXAP_OXIL_3D_ACTIVE"},
        {"PARAM_OXIL_STEREO_INTENSITY", "OXAP_OXIL_3D_EFFECT"},
        {"PARAM_STEREO_SPAN", "OXAP_OXIL_3D_SPAN"},
        {"PARAM_STEREO_LOW_FREQ", "OXAP_OXIL_3D_LOW_FREQUENCY"},
        {"PARAM_SPEAKER", "OXAP_SYSTEM_TYPE"},
        {"PARAM_OXIL_VOLUME_BYPASS", "OXAP_IVOLUME_ACTIVE"},
        {"PARAM_OXIL_VOLUME_SLIDER", "OXAP_IVOLUME_GAIN"},
        {"PARAM_VOLUMN_TRIM_INPUT", "OXAP_TRIM_INPUT"},
        {"PARAM_VOLUMN_TRIM_OUTPUT", "OXAP_IVOLUME_TRIM_OUTPUT"},
        {"PARAM_VOLUME_HARD_KNEE", "OXAP_IVOLUME_HARDKNEE"},
        {"PARAM_VOLUME_DYN_RANGE", "OXAP_IVOLUME_DYNAMIC"},
        {"PARAM_VOLUME_LOW_GAIN", "OXAP_IVOLUME_LOW_LEVEL_GAIN"},
        {"PARAM_VOLUME_GATE", "OXAP_IVOLUME_GATE"},
        {"PARAM_CENTER_ACTIVE", "OXAP_CENTER_ACTIVE"},
        {"PARAM_CENTER_GAIN_C", "OXAP_CENTER_GAIN_CENTER"},
        {"PARAM_CENTER_GAIN_C_2", "OXAP_CENTER_GAIN_CENTER"},
        {"PARAM_CENTER_GAIN_LR", "OXAP_CENTER_GAIN_LEFTRIGHT"},
        {"PARAM_LEVELLER_ACTIVE", "OXAP_LEVELER_ACTIVE"},
        {"PARAM_LEVELLER_MODE", "OXAP_IVOLUME_LEVELER_SELECT"},
    };
    const std::vector<std::pair<std::string, std::string>> bandFields = {
        {"_STATE", "_ACTIVE"}, {"_TYPE", "_TYPE"}, {"_GAIN", "_GAIN"}, {"_FREQ", "_FREQ"}, {"_Q", "_Q"}};
    std::vector<std::pair<std::string, std::string>> expected = named;
    for (int band = 1; band <= 10; ++band)
        for (const auto& [param, effect] : bandFields)
            expected.push_back({"PARAM_BAND_" + std::to_string(band) + param,
                                "OXAP_BAND" + std::to_string(band) + effect});

    std::vector<std::pair<std::string, std::string>> mapped;
    for (const auto& [param, effectId] : host->Alg().m_paramMap)
        mapped.push_back({host->Param(param).GetParamName(), GetParamIdentifier(static_cast<uint32_t>(effectId))});
    std::sort(expected.begin(), expected.end());
    std::sort(mapped.begin(), mapped.end());
    EXPECT_EQ(78u, mapped.size());
    EXPECT_EQ(expected, mapped);
}

TEST_F(Mirroring, AChangeIsSentOnlyWhenTheEffectHoldsAnotherValue)
{
    Open();
    ASSERT_EQ(10.0, host->RealWorld(PARAM_BALANCE)) << "pulled at first activation";

    Change(PARAM_BALANCE, 110);  // 10, what the effect holds
    EXPECT_FALSE(Contains(NewLines(), "type=1 id=3 ")) << "nothing sent";
    Change(PARAM_BALANCE, 130);  // 30
    EXPECT_EQ((std::vector<std::string>{"type=1 id=3 value=30"}), NewLines());
    EXPECT_EQ(30.0, ModeValue(0, 0, 3)) << "the active mode's preset";
    double live = 0;
    EXPECT_TRUE(ReadParamValue(kGeneralKey, 3, live));
    EXPECT_EQ(30.0, live) << "the live settings";

    Change(PARAM_LEVELLER_TARGET, 5);
    EXPECT_EQ(std::vector<std::string>{}, NewLines()) << "the leveller's target is never sent";

    // The second centre control reaches the effect shifted by 50 and comes back shifted.
    Change(PARAM_CENTER_GAIN_C_2, 60);  // 10, while the effect holds 10 in its own range
    EXPECT_EQ((std::vector<std::string>{"type=1 id=151 value=60"}), NewLines());
    Change(PARAM_PARAMETER_CHANGE_NOTIFICATION, 0);  // the effect's values are pulled again
    EXPECT_EQ(10.0, host->RealWorld(PARAM_CENTER_GAIN_C_2));
    EXPECT_EQ(60.0, host->RealWorld(PARAM_CENTER_GAIN_C));
}

TEST_F(Mirroring, TheLevellerAndVolumeSwitchesLiveInTheActivePresetsTypeMask)
{
    Open();
    struct Case
    {
        const char* what;
        unsigned long param;
        double state;
        uint32_t type;
        const char* sent;  // a line the peer gets, if any
    };
    const Case cases[] = {
        {"leveller mode 0 selects 1.0", PARAM_LEVELLER_MODE, 0, 16, nullptr},
        {"leveller mode 1 selects 0.0", PARAM_LEVELLER_MODE, 1, 8, "type=1 id=26 value=0"},
        {"leveller back to mode 0", PARAM_LEVELLER_MODE, 0, 16, "type=1 id=26 value=1"},
        {"leveller off: neither selection bit", PARAM_LEVELLER_ACTIVE, 0, 4, "type=1 id=153 value=0"},
        {"volume off too", PARAM_OXIL_VOLUME_BYPASS, 0, 4 | 2, "type=1 id=20 value=0"},
        {"both on again", PARAM_LEVELLER_ACTIVE, 1, 2 | 16, "type=1 id=153 value=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Change(c.param, c.state);
        EXPECT_EQ(c.type, Type(0, 0));
        EXPECT_EQ(c.type, host->Alg().m_activePresetType);
        const std::vector<std::string> lines = NewLines();
        if (c.sent != nullptr) {
            EXPECT_TRUE(Contains(lines, c.sent));
        }
    }
    EXPECT_EQ(1.0, ModeValue(0, 0, 26)) << "mode 0 is the effect's selection 1";
    EXPECT_EQ(16u, Type(0, 1)) << "only the active preset's type";
}

TEST_F(Mirroring, TheMasterBypassRewritesEveryPresetOnlyWhenTheBitDiffers)
{
    // A preset whose type says "volume off" though its values say otherwise shows a rewrite.
    WriteDwordValue(ModeKey(1, 0), "Type", 2);
    Open();
    ASSERT_EQ(1.0, host->RealWorld(PARAM_MASTERBP)) << "the type mask's, not the effect's value of its own";

    Change(PARAM_MASTERBP, 1);
    EXPECT_EQ(2u, Type(1, 0)) << "the bit matches already: no preset rewritten";
    Change(PARAM_MASTERBP, 0);
    for (const auto& [output, sound] : Pairs())
        EXPECT_EQ(1u, Type(output, sound)) << output << "," << sound;
    EXPECT_EQ(1u, host->Alg().m_activePresetType);
    Change(PARAM_MASTERBP, 1);
    for (const auto& [output, sound] : Pairs())
        EXPECT_EQ(16u, Type(output, sound)) << output << "," << sound;
    EXPECT_FALSE(Contains(NewLines(), "type=1 id=1 ")) << "the master bypass is no value of its own";
}

TEST_F(Mirroring, OutputModesWithoutNamedPresetsAreSkippedNotRenumbered)
{
    using Count = COxilAudioMorvaneAlg::PresetCount;
    struct SizeStep
    {
        unsigned long param;
        int32_t output;  // the active output mode afterwards
    };
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> named;  // the pairs the effect names
        std::pair<int, int> untyped;             // a preset of them that has no type yet
        std::vector<Count> counts;
        int32_t firstOutput;
        bool navigation;  // whether the previous and next buttons are enabled there
        std::vector<SizeStep> sizes;
    };
    const Case cases[] = {
        {"outputs 0 and 2", {{0, 0}, {0, 1}, {2, 0}, {2, 1}}, {2, 1}, {{0, 2}, {2, 2}}, 2, true,
         {{PARAM_OUTPUT_MODE_SIZE_MEDIUM, 2}}},  // medium speakers (4) are not named
        {"outputs 1 and 3", {{1, 0}, {3, 0}, {3, 1}}, {3, 1}, {{1, 1}, {3, 2}}, 1, false,
         {{PARAM_OUTPUT_MODE_SIZE_LARGE, 1}, {PARAM_OUTPUT_MODE_SIZE_MEDIUM, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetEffectKeys();
        COxilAudioPresetSet set;
        for (int output = 0; output <= 3; ++output) {
            set.outputModeIds.push_back(static_cast<uint8_t>(output));
            set.outputModeNames.push_back("Output " + std::to_string(output));
        }
        for (const auto& [output, sound] : c.named) {
            AddPreset(set, output, sound, 0, sound == 0 ? 1 : 0, "Named " + std::to_string(output), {{3, 10}, {20, 1}, {153, 1}, {26, 1}});
            if (std::make_pair(output, sound) != c.untyped)
                WriteDwordValue(ModeKey(output, sound), "Type", 16);
        }
        const double balance = 10;
        WriteValue(ModeKey(c.untyped.first, c.untyped.second), "Param3", REG_BINARY, &balance, sizeof(balance));
        ASSERT_TRUE(StoreDefaultImage("DefaultPreset", TaggedImage(set)));
        Open(static_cast<DWORD>(c.firstOutput), 0);
        ASSERT_FALSE(host->Alg().m_notSupported);

        EXPECT_EQ(c.counts, host->Alg().m_presetCounts);
        EXPECT_EQ(1u, Type(c.untyped.first, c.untyped.second)) << "typed at first activation: bypass all";
        EXPECT_EQ(!c.navigation, host->Disabled(PARAM_PRESET_PREV));
        EXPECT_EQ(!c.navigation, host->Disabled(PARAM_PRESET_NEXT));
        for (const SizeStep& step : c.sizes) {
            Change(step.param, 1);
            EXPECT_EQ(step.output, ReadModeValue(kGeneralKey, "ActiveOutputMode")) << step.param;
        }
        Change(PARAM_SOUND_MODE, 0);  // sound mode 1
        EXPECT_EQ(1, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
        // Every preset of the effect gets the same bypass bit, both ways.
        for (const uint32_t type : {16u, 1u}) {
            Change(PARAM_MASTERBP, type == 1 ? 0 : 1);
            for (const auto& [output, sound] : c.named)
                EXPECT_EQ(type, Type(output, sound)) << output << "," << sound;
        }
        host.reset();
    }
}

TEST_F(Mirroring, SwitchesThatThePresetDoesNotHoldFollowItsTypeMask)
{
    struct Case
    {
        uint32_t type;
        double volume, leveller, mode;  // parameters 91, 123 and 125
    };
    for (const Case& c : {Case{2 | 4, 0, 0, 0}, Case{8, 1, 1, 1}, Case{16, 1, 1, 0}}) {
        SCOPED_TRACE(c.type);
        WriteDwordValue(ModeKey(6, 0), "Type", c.type);
        Open(6, 0);
        EXPECT_EQ(c.volume, host->RealWorld(PARAM_OXIL_VOLUME_BYPASS));
        EXPECT_EQ(c.leveller, host->RealWorld(PARAM_LEVELLER_ACTIVE));
        EXPECT_EQ(c.mode, host->RealWorld(PARAM_LEVELLER_MODE));
        host.reset();
    }
}

TEST_F(Mirroring, ASoundModeChangeSwitchesThePresetOrOnlyPullsAgain)
{
    WriteDwordValue(ModeKey(0, 1), "Type", 1);  // the new preset: bypass all
    Open();
    // Behind the plug-in's back; only a pull shows it.
    const double behindItsBack = 42.0;
    WriteValue(ModeKey(0, 0), "Param3", REG_BINARY, &behindItsBack, sizeof(double));
    Change(PARAM_SOUND_MODE, 1);  // sound mode 0, the active one
    EXPECT_EQ(42.0, host->RealWorld(PARAM_BALANCE));
    EXPECT_EQ(0, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
    EXPECT_FALSE(Contains(NewLines(), "type=1 id=1 value=1")) << "no switch, so no bypass";

    Change(PARAM_SOUND_MODE, 0);  // sound mode 1
    const DWORD end = GetTickCount();
    EXPECT_EQ(1, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
    EXPECT_EQ(1, host->Alg().m_activeSoundMode);
    EXPECT_EQ(1u, host->Alg().m_activePresetType);
    EXPECT_EQ(25.0, host->RealWorld(PARAM_BALANCE)) << "the new preset's values";
    EXPECT_EQ((std::vector<double>{0, 1, 1, 0}), TypeSwitches()) << "the new preset's type";
    ExpectBypassedAround({"type=3 count=5 3=25 20=1 26=1 151=10 153=1"});
    // The plug-in waits for each answer, so its pauses lie between the arrivals.
    ASSERT_EQ(3u, m_arrivals.size());
    EXPECT_GE(m_arrivals[1] - m_arrivals[0], 35u) << "the pause before the switch";
    EXPECT_GE(end - m_arrivals[2], 25u) << "the pause after it";
}

TEST_F(Mirroring, TheLargeOutputSizeSwitchesToItsModeAndTellsTheCodec)
{
    TestCodecInstall codec;
    const std::wstring endpoint(m_endpointId.begin(), m_endpointId.end());
    struct Case
    {
        const char* what;
        DWORD small;    // the output mode at first
        int kind;       // what the codec is told: 1 external speakers, 2 headphones
        int32_t large;  // the output mode of the same kind, large
    };
    // The headphones come last: the failure below switches them.
    for (const Case& c : {Case{"external speakers", 2, 1, 6}, Case{"headphones", 1, 2, 5}}) {
        SCOPED_TRACE(c.what);
        codec.Clear();
        Open(c.small, 0);
        EXPECT_EQ((std::vector<TestCodecCall>{{c.kind, 0, endpoint}}), codec.Calls()) << "told at first activation";
        codec.Clear();

        Change(PARAM_OUTPUT_MODE_SIZE_LARGE, 1);
        EXPECT_EQ(c.large, ReadModeValue(kGeneralKey, "ActiveOutputMode")) << "the kind stays";
        EXPECT_EQ(c.large, host->Alg().m_activeOutputMode);
        EXPECT_EQ((std::vector<TestCodecCall>{{c.kind, 2, endpoint}}), codec.Calls()) << "large";
        EXPECT_EQ((std::vector<double>{0, 0, 1}),
                  (std::vector<double>{host->RealWorld(PARAM_OUTPUT_MODE_SIZE_SMALL),
                                       host->RealWorld(PARAM_OUTPUT_MODE_SIZE_MEDIUM),
                                       host->RealWorld(PARAM_OUTPUT_MODE_SIZE_LARGE)}));
        EXPECT_EQ(0, codec.LiveObjects()) << "released";
    }

    // A component that fails is traced; the switch stands.
    codec.SetAnswer(E_FAIL);
    const std::vector<std::string> traces = TracesOfChange(PARAM_OUTPUT_MODE_SIZE_MEDIUM, 1);
    EXPECT_EQ(3, ReadModeValue(kGeneralKey, "ActiveOutputMode"));
    EXPECT_TRUE(Contains(traces, "MrvVorlaApi: Setting size 1 for Headphones"));
    EXPECT_TRUE(Contains(traces, "MrvVorlaApi: Failure, hr = 0x80004005"));
}

TEST_F(Mirroring, WithoutTheCodecsComponentTheOutputSwitchStands)
{
    Open(1, 0);
    const std::vector<std::string> traces = TracesOfChange(PARAM_OUTPUT_MODE_SIZE_LARGE, 1);
    EXPECT_EQ(5, ReadModeValue(kGeneralKey, "ActiveOutputMode"));
    EXPECT_TRUE(Contains(traces, "OxilAudioMorvaneAlg("));
    EXPECT_TRUE(Contains(traces, "MrvVorlaApi: Object creation failed."));
    EXPECT_TRUE(Contains(traces, "MrvVorlaApi: Failure, hr = 0x80040154"));
}

TEST_F(Mirroring, TheResetRevertsTheActivePresetAndPullsItsDefaults)
{
    Open();
    Change(PARAM_BALANCE, 130);
    ASSERT_EQ(30.0, ModeValue(0, 0, 3));
    NewLines();
    Change(PARAM_RESET, 1);
    EXPECT_EQ(-1234, ModeValue(0, 0, 3)) << "the user's value is gone";
    EXPECT_EQ(10.0, host->RealWorld(PARAM_BALANCE));
    EXPECT_EQ(1u, Type(0, 0)) << "no default type: bypass all";
    EXPECT_EQ(0.0, host->RealWorld(PARAM_MASTERBP));
    ExpectBypassedAround({"type=3 count=5 3=10 20=1 26=1 151=10 153=1"});
}

TEST_F(Mirroring, APresetChangeElsewhereIsJudgedAgainOnlyWhenThePairOrTypeDiffer)
{
    Open();
    WriteDwordValue(kGeneralKey, "ActiveSoundMode", 1);  // another client switched
    Change(PARAM_PRESET_CHANGE_NOTIFICATION, 0);
    EXPECT_EQ(1, host->Alg().m_activeSoundMode);
    EXPECT_EQ(25.0, host->RealWorld(PARAM_BALANCE));
    EXPECT_EQ("Movie", host->Label(PARAM_LABEL_SPEAKERS));

    // The same pair and type: the status is not judged again; the values are read as after any
    // notification.
    host->Param(PARAM_LABEL_SPEAKERS).SetLabelString("left alone");
    const double changed = 77.0;
    WriteValue(ModeKey(0, 1), "Param3", REG_BINARY, &changed, sizeof(double));
    Change(PARAM_PRESET_CHANGE_NOTIFICATION, 0);
    EXPECT_EQ("left alone", host->Label(PARAM_LABEL_SPEAKERS));
    EXPECT_EQ(77.0, host->RealWorld(PARAM_BALANCE));

    // Only the active preset's type changed elsewhere: judged again, and the switches follow it.
    WriteDwordValue(ModeKey(0, 1), "Type", 1);
    Change(PARAM_PRESET_CHANGE_NOTIFICATION, 0);
    EXPECT_EQ("Movie", host->Label(PARAM_LABEL_SPEAKERS));
    EXPECT_EQ(1u, host->Alg().m_activePresetType);
    EXPECT_EQ(0.0, host->RealWorld(PARAM_MASTERBP)) << "bypassed";
}

TEST_F(Mirroring, TheCollapseSwitchKeepsThePageAndDecidesWhetherThisPageIsShown)
{
    Open();
    EXPECT_FALSE(host->Alg().m_viewActive) << "page 1 is QZKB's";
    Change(PARAM_COLLAPSE, 0);
    EXPECT_EQ(0, ReadModeValue(kGeneralKey, "ActivePage"));
    EXPECT_TRUE(host->Alg().m_viewActive);
    Change(PARAM_COLLAPSE, 1);
    EXPECT_EQ(1, ReadModeValue(kGeneralKey, "ActivePage"));
    EXPECT_FALSE(host->Alg().m_viewActive);
}

TEST_F(Mirroring, TheHostStandInsSliderChangeReachesTheEffect)
{
    // The host as its own process: its window carries the endpoint, its step moves the balance.
    const HostRun run = RunHost("--sub QZKA \"param 86 130\"");
    ASSERT_EQ(0u, run.exitCode) << run.output;
    EXPECT_TRUE(Contains(peer.LogLines(), "type=1 id=3 value=30"));
    EXPECT_EQ(30.0, ModeValue(0, 0, 3));
}

TEST_F(Mirroring, WithoutAClientNothingIsSentOrChanged)
{
    host = std::make_unique<HostedPlugin>(plugin, "QZKA", m_endpointId);
    ASSERT_TRUE(host->Create());  // never activated: no client
    ASSERT_EQ(nullptr, host->Alg().m_effectClient);
    const auto before = ValueNames(ModeKey(0, 0));
    const size_t lines = peer.LogLines().size();
    for (unsigned long param : {PARAM_BALANCE, PARAM_SOUND_MODE, PARAM_MASTERBP, PARAM_LEVELLER_MODE,
                                PARAM_LEVELLER_ACTIVE, PARAM_OUTPUT_MODE_SIZE_LARGE, PARAM_RESET,
                                PARAM_PRESET_CHANGE_NOTIFICATION, PARAM_PARAMETER_CHANGE_NOTIFICATION,
                                PARAM_CENTER_GAIN_C_2})
        Change(param, 1);
    EXPECT_EQ(lines, peer.LogLines().size());
    EXPECT_EQ(before, ValueNames(ModeKey(0, 0)));
    EXPECT_EQ(16u, Type(0, 0));
    EXPECT_EQ(INT32_MIN, ReadModeValue(kGeneralKey, "ActiveOutputMode")) << "no switch";
}

} // namespace
