// The system-effect edition (QZKA) under faults, end to end through the plug-in library's exports:
// an effect's stand-in that is slow beyond the channel's bound, silent, or killed in the middle of
// an exchange and started again; the effect's keys deleted or denied while the plug-in runs; and
// values in the effect's keys and the plug-in's settings that no parameter can hold. What the
// effect runs with is read back from the stand-in's log: the values it read from its key when it
// started, then every message in the order it took them.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostedPluginTest.h"
#include "PeerLauncher.h"
#include "PluginEffectKeys.h"

using namespace plugintest;

namespace {

using Values = std::map<uint32_t, double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Bound for what only a hang reaches: a slow effect takes a try every few seconds.
constexpr DWORD kInStepWithinMs = 60000;

// Output 0 with two sound modes (balance 10 and 25), the six sized outputs with one each: every
// preset on, volume and leveller on, the leveller's selection 1.
COxilAudioPresetSet EffectPresets()
{
    COxilAudioPresetSet set;
    auto values = [](double balance) {
        return std::vector<std::pair<uint32_t, double>>{{1, 0}, {3, balance}, {151, 10}, {20, 1}, {153, 1}, {26, 1}};
    };
    for (int output = 0; output <= 6; ++output) {
        set.outputModeIds.push_back(static_cast<uint8_t>(output));
        set.outputModeNames.push_back("Output " + std::to_string(output));
        AddPreset(set, output, 0, 0, 1, "Preset " + std::to_string(output), values(10));
    }
    AddPreset(set, 0, 1, 0, 0, "Movie", values(25));
    return set;
}

// "3=10" into the values; "3=missing" takes nothing.
void TakePair(const std::string& word, Values& values)
{
    const size_t equals = word.find('=');
    if (equals == std::string::npos || word.compare(equals + 1, std::string::npos, "missing") == 0)
        return;
    values[static_cast<uint32_t>(std::stoul(word.substr(0, equals)))] = std::stod(word.substr(equals + 1));
}

// "registry start: 1=0 3=10", "type=1 id=3 value=30", "type=3 count=2 1=0 3=25"; the registry lines
// after each message say what the key held, not what the effect took.
Values EffectValues(const std::vector<std::string>& lines)
{
    Values values;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "registry") {
            if (!(words >> word) || word != "start:")
                continue;
            while (words >> word)
                TakePair(word, values);
        } else if (word == "type=1") {
            std::string id, value;
            words >> id >> value;
            TakePair(id.substr(3) + "=" + value.substr(6), values);
        } else if (word == "type=3") {
            words >> word;  // count=
            while (words >> word)
                TakePair(word, values);
        }
    }
    return values;
}

// The live settings of endpoint 0: the "Param%u" values of the general key.
Values LiveValues()
{
    Values values;
    for (const std::string& name : ValueNames(kGeneralKey)) {
        double value = 0;
        if (name.compare(0, 5, "Param") == 0 && ReadParamValue(kGeneralKey, std::stoul(name.substr(5)), value))
            values[static_cast<uint32_t>(std::stoul(name.substr(5)))] = value;
    }
    return values;
}

// Every live value as the effect holds it.
bool InStep(const Values& effect, const Values& live)
{
    for (const auto& [id, value] : live) {
        const auto held = effect.find(id);
        if (held == effect.end() || held->second != value)
            return false;
    }
    return true;
}

std::string Describe(const Values& values)
{
    std::string text;
    for (const auto& [id, value] : values)
        text += " " + std::to_string(id) + "=" + std::to_string(value);
    return text;
}

class Reliability : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StoreTypedEffectPresets(EffectPresets(), 16));
    }
    void TearDown() override
    {
        host.reset();
        for (CPeerProcess& peer : peers)
            peer.Stop();
        HostedPluginTest::TearDown();
    }

    // The effect's stand-in, logging what its key holds when it starts.
    void StartPeer(CPeerProcess& peer, const std::string& options = "")
    {
        ASSERT_TRUE(peer.Start("VAOXAPO", "--endpoint-key \"" + std::string(kGeneralKey) + "\" " + options));
    }
    // Idle steps, as a host makes them, until the effect holds every live value; else what each holds.
    ::testing::AssertionResult IdleUntilInStep(const CPeerProcess& peer)
    {
        const DWORD start = GetTickCount();
        do {
            host->Idle();
            HostedPlugin::Pump(20);
            if (InStep(EffectValues(peer.LogLines()), LiveValues()))
                return ::testing::AssertionSuccess();
        } while (GetTickCount() - start < kInStepWithinMs);
        return ::testing::AssertionFailure() << "the effect holds" << Describe(EffectValues(peer.LogLines()))
                                             << "\nthe registry" << Describe(LiveValues());
    }
    // The host's saved state, loaded back.
    long ChunkRoundTrip()
    {
        void* bytes = nullptr;
        unsigned long size = 0;
        if (plugin.VP_GetChunk(&host->Record(), 0, &bytes, &size, false) != 0 || bytes == nullptr)
            return -1;
        std::string saved(static_cast<const char*>(bytes), size);
        VCMemUtils::DisposeVTPtr(bytes);
        return plugin.VP_SetChunk(&host->Record(), 0, &saved[0], size);
    }

    CPeerProcess peers[2];
};

TEST_F(Reliability, ASwitchAndAResetThatASlowEffectMissedReachItOnceItAnswers)
{
    // Each answer a second late: of three messages in a row the effect takes one.
    StartPeer(peers[0], "--delay 1000");
    Open();
    Change(PARAM_SOUND_MODE, 0);  // sound mode 1: bypass on, the new preset's values, bypass off
    ASSERT_EQ(25.0, LiveValues()[3]) << "the registry holds the new preset";
    EXPECT_TRUE(IdleUntilInStep(peers[0]));
    EXPECT_EQ(0.0, EffectValues(peers[0].LogLines())[1]) << "not left bypassed";

    Change(PARAM_RESET, 1);
    EXPECT_TRUE(IdleUntilInStep(peers[0]));
    EXPECT_EQ(LiveValues()[1], EffectValues(peers[0].LogLines())[1]);
}

TEST_F(Reliability, AnEffectKilledInTheMiddleOfAnExchangeEndsWithTheRegistrysValuesWhenItStartsAgain)
{
    // It holds the channel and never answers: the message stays in the channel's body.
    StartPeer(peers[0], "--silent");
    Open();
    Change(PARAM_BALANCE, 130);  // 30, never taken

    // Trying again costs the window a wait now and then (one try after a second, the next two
    // seconds later), not at every idle step.
    host->Idle();  // the first draws the whole page
    int waits = 0;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 3500;) {
        const DWORD before = GetTickCount();
        host->Idle();
        if (GetTickCount() - before >= 250)
            ++waits;
        HostedPlugin::Pump(20);
    }
    EXPECT_LE(waits, 3) << "idle steps that waited for the silent effect";

    ASSERT_TRUE(peers[0].Kill());
    Change(PARAM_BALANCE, 200);  // 100, while no effect runs
    StartPeer(peers[1]);
    EXPECT_TRUE(IdleUntilInStep(peers[1]));
    EXPECT_EQ(100.0, EffectValues(peers[1].LogLines())[3]);
}

TEST_F(Reliability, KeysDeletedWhileThePluginRunsAreOpenedAgain)
{
    StartPeer(peers[0]);
    Open();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);  // an uninstaller, or a user in the registry editor
    Change(PARAM_BALANCE, 130);
    double stored = 0;
    ASSERT_TRUE(ReadParamValue(kGeneralKey, 3, stored)) << "the live write went to the deleted key";
    EXPECT_EQ(30.0, stored);
    EXPECT_EQ(30.0, EffectValues(peers[0].LogLines())[3]);

    // The switch makes the mode key of the pair it activates again.
    Change(PARAM_SOUND_MODE, 0);
    EXPECT_EQ(1, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
    EXPECT_TRUE(KeyExists(ModeKey(0, 1)));
    EXPECT_TRUE(InStep(EffectValues(peers[0].LogLines()), LiveValues()));
}

TEST_F(Reliability, ValuesThatNoParameterCanHoldLeaveItAsItWasAndTheSavedStateLoadsBack)
{
    StartPeer(peers[0]);
    Open();
    ASSERT_EQ(10.0, host->RealWorld(PARAM_BALANCE));
    ASSERT_EQ(10.0, host->RealWorld(PARAM_CENTER_GAIN_C));
    ASSERT_EQ(1.0, host->RealWorld(PARAM_OXIL_VOLUME_BYPASS));
    struct Case
    {
        const char* what;
        double value;
    };
    const Case cases[] = {
        {"not a number", kNaN}, {"infinite", kInfinity}, {"minus infinite", -kInfinity},
        {"far out", 1e300},     {"beyond the range", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Balance and centre are pulled as values, the volume switch through the type mask.
        for (uint32_t id : {3u, 151u, 20u})
            WriteValue(ModeKey(0, 0), "Param" + std::to_string(id), REG_BINARY, &c.value, sizeof c.value);
        Change(PARAM_PARAMETER_CHANGE_NOTIFICATION, 0);  // the effect's values are pulled again
        EXPECT_EQ(10.0, host->RealWorld(PARAM_BALANCE));
        EXPECT_EQ(10.0, host->RealWorld(PARAM_CENTER_GAIN_C));
        EXPECT_EQ(-40.0, host->RealWorld(PARAM_CENTER_GAIN_C_2));
        Change(PARAM_SOUND_MODE, 1);  // the same sound mode: the type mask's switches are read again
        EXPECT_EQ(1.0, host->RealWorld(PARAM_OXIL_VOLUME_BYPASS));
        EXPECT_EQ(0, ChunkRoundTrip());
    }
}

TEST_F(Reliability, SettingsThatNoPageOrModeHasAreTakenAsTheDefaultsAndTheNextSwitchMendsThem)
{
    StartPeer(peers[0]);
    struct Setting
    {
        const char* what;
        const char* name;
        DWORD type;
        std::string bytes;
    };
    const std::string text("1", 2);
    const Setting pages[] = {
        {"page 0xFFFFFFFF", "ActivePage", REG_DWORD, DwordBytes(0xFFFFFFFF)},
        {"page 2", "ActivePage", REG_DWORD, DwordBytes(2)},
        {"page as text", "ActivePage", REG_SZ, text},
    };
    for (const Setting& s : pages) {
        SCOPED_TRACE(s.what);
        SetValue(HKEY_LOCAL_MACHINE, kSettingsKey, s.name, s.type, s.bytes.data(), static_cast<DWORD>(s.bytes.size()));
        Open();
        EXPECT_EQ(1u, host->Alg().m_activePage) << "the edition's default page";
        EXPECT_EQ(1.0, host->RealWorld(PARAM_COLLAPSE));
        EXPECT_EQ(0, ChunkRoundTrip());
        Change(PARAM_COLLAPSE, 0);
        EXPECT_EQ(DwordBytes(0), ValueBytes(HKEY_LOCAL_MACHINE, kSettingsKey, "ActivePage"));
        host.reset();
    }

    // The output mode spoilt: a sound-mode switch on output 0. The sound mode spoilt: a size switch
    // from small headphones to large ones.
    struct ModeCase
    {
        const char* what;
        const char* name;
        DWORD outputMode;
        unsigned long param;
        double state;
        int32_t output, sound;  // the pair active afterwards
    };
    const ModeCase modes[] = {
        {"output", "ActiveOutputMode", 0, PARAM_SOUND_MODE, 0, 0, 1},
        {"sound", "ActiveSoundMode", 1, PARAM_OUTPUT_MODE_SIZE_LARGE, 1, 5, 0},
    };
    struct Spoilt
    {
        const char* what;
        DWORD type;
        std::string bytes;
    };
    const Spoilt spoilt[] = {
        {"-5", REG_DWORD, DwordBytes(static_cast<DWORD>(-5))},
        {"1000000", REG_DWORD, DwordBytes(1000000)},
        {"as text", REG_SZ, text},
    };
    for (const ModeCase& c : modes) {
        for (const Spoilt& value : spoilt) {
            SCOPED_TRACE(std::string(c.what) + " " + value.what);
            WriteActiveModes(c.outputMode, 0);
            WriteValue(kGeneralKey, c.name, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size()));
            ASSERT_NO_FATAL_FAILURE(OpenHost());
            EXPECT_FALSE(host->Disabled(c.param)) << "the switch can be used";
            Change(c.param, c.state);
            EXPECT_EQ(c.output, ReadModeValue(kGeneralKey, "ActiveOutputMode"));
            EXPECT_EQ(c.sound, ReadModeValue(kGeneralKey, "ActiveSoundMode"));
            EXPECT_TRUE(InStep(EffectValues(peers[0].LogLines()), LiveValues()));
            host.reset();
        }
    }
}

} // namespace
