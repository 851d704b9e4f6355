// The plug-in's output meters and its system-volume parameter, through the library's exports: the
// system effect's stand-in writes the meter block as a real second process, and Wine's render
// endpoint carries the stand-in's endpoint volume (Wine's own keeps neither scalar nor mute and
// never notifies).
#include <windows.h>
#include <sddl.h>
#include <imm.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "HostedPlugin.h"
#include "MeterIPC.h"
#include "PluginEffectKeys.h"
#include "PeerLauncher.h"
#include "RegistryUtils.h"
#include "TestVolumeStandIn.h"

using namespace plugintest;
using Microsoft::WRL::ComPtr;

namespace {

// The event context of "another program" changing the volume.
constexpr GUID kOtherProgram = {0x6d1f0a11, 0x2b3c, 0x4d5e, {0x8f, 0x90, 0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6}};
constexpr char kBlockName[] = "Global\\Meter_OxilAudioGFX";
constexpr double kMeterFloor = -30.0;  // the meters' range in the parameter list: -30 to 0 dB
constexpr unsigned long kLeft = 0, kRight = 1;  // meter indices of parameters 63 and 64

// Records the thread on which the endpoint volume's notifications arrive.
class ThreadRecorder : public IAudioEndpointVolumeCallback
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid != __uuidof(IUnknown) && iid != __uuidof(IAudioEndpointVolumeCallback)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnNotify(PAUDIO_VOLUME_NOTIFICATION_DATA) override
    {
        thread.store(GetCurrentThreadId());
        return S_OK;
    }
    std::atomic<DWORD> thread{0};
};

class MetersAndVolume : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterVolumeStandIn()); }

    void SetUp() override
    {
        ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(ResetEffectKeysWithNamedPreset());
        ClearSettings();
        // The advanced page is QZKA's own, so its meters are read.
        WriteDwordValue(kGeneralKey, "ActivePage", 0);
        m_endpointId = RenderEndpointId();
        ASSERT_FALSE(m_endpointId.empty());
        m_other = OpenRenderEndpointVolume();
        ASSERT_TRUE(m_other);
        ASSERT_EQ(S_OK, m_other->SetMute(FALSE, &kOtherProgram));
        ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(1.0f, &kOtherProgram));
    }
    void TearDown() override
    {
        if (!m_fxProperties.empty())
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, m_fxProperties.c_str());
        m_other.Reset();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
        CoUninitialize();
    }

    std::unique_ptr<HostedPlugin> Host(const char* subType)
    {
        return std::make_unique<HostedPlugin>(plugin, subType, m_endpointId);
    }
    double Meter(HostedPlugin& host, unsigned long meter)
    {
        double value = 1.0;
        long clipped = 0;
        EXPECT_EQ(0, plugin.VP_MetersGetValue(&host.Record(), meter, &value, &clipped));
        return value;
    }
    void ReadMeters(HostedPlugin& host, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(0, plugin.VP_MetersReadFromDSP(&host.Record()));
    }
    // The system effects of Wine's endpoint switched off in its record.
    void DisableSystemEffects(HostedPlugin& host)
    {
        ASSERT_NE(nullptr, host.Alg().m_endpointProperties.GetEndpoint());
        m_fxProperties = host.Alg().m_endpointProperties.GetEndpoint()->GetKeyPath() + "\\FxProperties";
        ASSERT_TRUE(WriteSysFxDisableValue(m_fxProperties.c_str(), 1));
    }

    PluginLibrary plugin{PluginPath()};
    CVolumeStandIn m_standIn;
    std::string m_endpointId;
    std::string m_fxProperties;
    ComPtr<IAudioEndpointVolume> m_other;  // another program's hold on the endpoint volume
};

TEST_F(MetersAndVolume, TheEffectsLevelsReachTheMetersScaledByTheMasterVolumeAndMute)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO", "--meters 100:0,0,1.0,0.25"));
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    ASSERT_TRUE(host->Alg().m_metersOpen);
    ASSERT_TRUE(host->Alg().m_viewActive);

    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevel(-6.0f, &kOtherProgram));
    ReadMeters(*host);
    EXPECT_NEAR(-6.0, Meter(*host, kLeft), 1e-4) << "1.0 at -6 dB";
    EXPECT_NEAR(20 * std::log10(0.25) - 6.0, Meter(*host, kRight), 1e-4);
    EXPECT_NEAR(-6.0, host->RealWorld(PARAM_VU_OUT_L), 1e-4) << "the meter's parameter shows it";

    // Muted, every read passes 0: the meters fall to their floor.
    ASSERT_EQ(S_OK, m_other->SetMute(TRUE, &kOtherProgram));
    ReadMeters(*host, 30);
    EXPECT_EQ(kMeterFloor, Meter(*host, kLeft));
    EXPECT_EQ(kMeterFloor, Meter(*host, kRight));
    ASSERT_EQ(S_OK, m_other->SetMute(FALSE, &kOtherProgram));

    // A product above 1.0 reaches the meter as 1.0.
    ASSERT_EQ(0, peer.Stop());
    ASSERT_TRUE(peer.Start("VAOXAPO", "--meters 0:0,0,4.0,0.5"));
    ReadMeters(*host);
    const auto* left = static_cast<VCParamExtensionMeterWithClip*>(host->Param(PARAM_VU_OUT_L).GetExtension());
    EXPECT_EQ(1.0, left->GetLastClipLevel());
    EXPECT_NEAR(0.0, Meter(*host, kLeft), 1e-9);
    EXPECT_NEAR(20 * std::log10(0.5) - 6.0, Meter(*host, kRight), 1e-4);

    // Each read leaves the read-reset value in the slots; a level that stays there holds the
    // shown value for 600 ms, then lets it drop.
    CMeterIPC block;
    ASSERT_TRUE(block.Open());
    float slot = 0.0f;
    ASSERT_TRUE(block.GetValue(2, slot));
    EXPECT_EQ(-1.0f, slot);
    Sleep(200);
    ReadMeters(*host);
    EXPECT_NEAR(0.0, Meter(*host, kLeft), 1e-9) << "held";
    Sleep(600);
    ReadMeters(*host);
    EXPECT_EQ(kMeterFloor, Meter(*host, kLeft)) << "dropped";
    EXPECT_EQ(kMeterFloor, Meter(*host, kRight));
    ASSERT_EQ(0, peer.Stop());
}

TEST_F(MetersAndVolume, AnEndpointThatIsNotProcessedShowsNoLevel)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO", "--meters 100:0,0,1.0,1.0"));
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    ReadMeters(*host);
    ASSERT_NEAR(0.0, Meter(*host, kLeft), 1e-9);

    DisableSystemEffects(*host);
    HostedPlugin::Pump(1300);  // a tick of the status timer judges the endpoint again
    ASSERT_TRUE(host->Alg().m_notSupported);
    ReadMeters(*host, 30);
    EXPECT_EQ(kMeterFloor, Meter(*host, kLeft));
    EXPECT_EQ(kMeterFloor, Meter(*host, kRight));
    EXPECT_EQ(100.0, host->RealWorld(PARAM_SYSTEM_VOLUME)) << "the volume shows 100 while not processed";
    ASSERT_EQ(0, peer.Stop());

    // A read that is not asked to reset the slots resets them all the same.
    CMeterIPC block;
    ASSERT_TRUE(block.Open());
    ASSERT_TRUE(block.SetValue(2, 0.5f));
    std::vector<VCMeterManager::sMeter>& meters = host->Alg().m_meterManager.m_records;
    host->Alg().ReadMeters(meters.data(), static_cast<unsigned long>(meters.size()), false);
    float slot = 0.0f;
    ASSERT_TRUE(block.GetValue(2, slot));
    EXPECT_EQ(-1.0f, slot);
}

TEST_F(MetersAndVolume, AnotherPagesMetersAreNotRead)
{
    WriteDwordValue(kGeneralKey, "ActivePage", 1);
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO", "--meters 0:0,0,1.0,1.0"));
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    EXPECT_FALSE(host->Alg().m_viewActive) << "page 1 is QZKB's";
    ReadMeters(*host);
    EXPECT_EQ(kMeterFloor, Meter(*host, kLeft));
    CMeterIPC block;
    ASSERT_TRUE(block.Open());
    float slot = 0.0f;
    ASSERT_TRUE(block.GetValue(2, slot));
    EXPECT_EQ(1.0f, slot) << "left as the effect wrote it";
    ASSERT_EQ(0, peer.Stop());
}

TEST_F(MetersAndVolume, ABlockThatCannotBeOpenedIsTriedAgainAtMostEvery500Ms)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;GA;;;SY)", SDDL_REVISION_1, &descriptor,
                                                                     nullptr));
    UniqueLocalMem descriptorOwner(descriptor);
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    UniqueHandle refusing(
        CreateFileMappingA(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, CMeterIPC::kBlockSize, kBlockName));
    ASSERT_TRUE(refusing);
    const auto blockExists = [] { return UniqueHandle(OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockName)).valid(); };

    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    EXPECT_FALSE(host->Alg().m_metersOpen);
    EXPECT_TRUE(host->Alg().m_metersReopenPending);
    ReadMeters(*host);  // the first read tries at once, and is refused again
    EXPECT_FALSE(host->Alg().m_metersOpen);

    // Once the refusing block is gone a try would make it anew: none comes within 500 ms.
    refusing.reset();
    ReadMeters(*host);
    EXPECT_FALSE(blockExists());
    EXPECT_FALSE(host->Alg().m_metersOpen);
    Sleep(550);
    ReadMeters(*host);
    EXPECT_TRUE(host->Alg().m_metersOpen);
    EXPECT_FALSE(host->Alg().m_metersReopenPending);
    EXPECT_TRUE(blockExists());
}

TEST_F(MetersAndVolume, AMeterReadAllocatesNothing)
{
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO", "--meters 100:0,0,0.5,0.25"));
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    ReadMeters(*host);
    CAllocationCounter counter({plugin.Module(), GetModuleHandleA("VorlaGUILib64.dll")});
    ASSERT_GT(counter.PatchedEntries(), 0u);
    for (int i = 0; i < 200; ++i) {
        ReadMeters(*host);
        if (i % 50 == 0)
            Sleep(10);  // new levels from the effect in between
    }
    EXPECT_EQ(0, counter.Count());
    ASSERT_EQ(0, peer.Stop());
}

TEST_F(MetersAndVolume, AnotherProgramsVolumeChangeReachesTheParameterOnTheWindowsThread)
{
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.5f, &kOtherProgram));
    auto host = Host("PXOT");  // the meters-only variant listens to the volume
    ASSERT_TRUE(host->Open());
    ASSERT_FALSE(host->Alg().m_notSupported);
    EXPECT_EQ(50.0, host->RealWorld(PARAM_SYSTEM_VOLUME)) << "shown at first activation";
    ThreadRecorder recorder;
    ASSERT_EQ(S_OK, m_other->RegisterControlChangeNotify(&recorder));

    struct Case
    {
        float scalar;
        double percent;
    };
    double shown = 50.0;
    for (const Case& c : {Case{0.37f, 37}, Case{0.335f, 34}, Case{0.334f, 33}}) {
        SCOPED_TRACE(c.scalar);
        ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(c.scalar, &kOtherProgram));
        m_standIn.WaitDelivered();
        EXPECT_NE(0u, recorder.thread.load());
        EXPECT_NE(GetCurrentThreadId(), recorder.thread.load()) << "the system notifies on a thread of its own";
        EXPECT_EQ(shown, host->RealWorld(PARAM_SYSTEM_VOLUME)) << "nothing written on the system's thread";
        host->Idle();
        EXPECT_EQ(c.percent, host->RealWorld(PARAM_SYSTEM_VOLUME));
        EXPECT_EQ(eChangeMarkNone, host->Param(PARAM_SYSTEM_VOLUME).m_changeMark) << "redrawn by that idle step";
        shown = c.percent;
    }

    // While the user drags the volume slider its own changes win.
    host->Alg().SetSliderDragging(true);
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.8f, &kOtherProgram));
    m_standIn.WaitDelivered();
    host->Idle();
    EXPECT_EQ(shown, host->RealWorld(PARAM_SYSTEM_VOLUME));
    host->Alg().SetSliderDragging(false);
    ASSERT_EQ(S_OK, m_other->UnregisterControlChangeNotify(&recorder));
}

TEST_F(MetersAndVolume, TheInstanceLetsTheVolumeGoBeforeItsApartmentEnds)
{
    const TestVolumeCounts before = m_standIn.Counts();
    ASSERT_TRUE(m_standIn.IsLoaded());
    // On a thread that joins no apartment itself, the instance's own is the thread's only one:
    // without input methods, whose support would join the thread to one at its first window.
    std::thread([this, &before] {
        ImmDisableIME(0);
        auto host = Host("PXOT");  // binds the volume and listens to it
        ASSERT_TRUE(host->Open());
        EXPECT_EQ(before.registeredCallbacks + 1, m_standIn.Counts().registeredCallbacks);
    }).join();
    const TestVolumeCounts after = m_standIn.Counts();
    EXPECT_EQ(before.liveObjects, after.liveObjects);
    EXPECT_EQ(before.registeredCallbacks, after.registeredCallbacks);
    EXPECT_EQ(before.releasedWhileRegistered, after.releasedWhileRegistered) << "unregistered first";
    EXPECT_EQ(before.callsOutsideApartment, after.callsOutsideApartment) << "let go within the apartment";
}

TEST_F(MetersAndVolume, VariantsThatDoNotListenCatchUpThroughTheStatusLogic)
{
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.5f, &kOtherProgram));
    auto host = Host("QZKA");
    ASSERT_TRUE(host->Open());
    EXPECT_EQ(50.0, host->RealWorld(PARAM_SYSTEM_VOLUME));
    ASSERT_EQ(S_OK, m_other->SetMasterVolumeLevelScalar(0.25f, &kOtherProgram));
    m_standIn.WaitDelivered();
    host->Idle();
    EXPECT_EQ(50.0, host->RealWorld(PARAM_SYSTEM_VOLUME)) << "no listener";
    HostedPlugin::Pump(1300);
    EXPECT_EQ(25.0, host->RealWorld(PARAM_SYSTEM_VOLUME)) << "the status timer's tick";
}

} // namespace
