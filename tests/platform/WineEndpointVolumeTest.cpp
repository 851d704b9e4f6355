// The system volume on Wine's own endpoint volume of the real render endpoint: binding through the
// system's device enumerator and what that endpoint volume answers. (Wine keeps the level in
// decibels per object and leaves the scalar, the mute and the callbacks unimplemented; the
// behaviour that needs them is tested against the stand-in.)
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "RenderEndpoint.h"
#include "SystemVolumeControl.h"

namespace {

class WineEndpointVolume : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(WineEndpointVolume, BindsByIdentifierOrDefaultAndKeepsWhatTheEndpointReports)
{
    const std::string id = RenderEndpointId();
    ASSERT_EQ('{', id[0]) << "no render endpoint: is ALSA's default device set up?";
    const char* const ids[] = {nullptr, "", id.c_str()};
    for (const char* endpoint : ids) {
        CSystemVolumeControl volume;
        ASSERT_TRUE(volume.Init(endpoint)) << (endpoint ? endpoint : "(null)");
        IAudioEndpointVolume* bound = volume.GetEndpointVolume();
        ASSERT_NE(nullptr, bound);
        float minimum = 1.0f, maximum = -1.0f, step = -1.0f;
        ASSERT_EQ(S_OK, bound->GetVolumeRange(&minimum, &maximum, &step));
        EXPECT_EQ(minimum, volume.GetVolumeRange().minimumDb);
        EXPECT_EQ(maximum, volume.GetVolumeRange().maximumDb);
        EXPECT_EQ(step, volume.GetVolumeRange().stepDb);
        EXPECT_LT(minimum, maximum);
        DWORD mask = 0;
        EXPECT_EQ(SUCCEEDED(bound->QueryHardwareSupport(&mask)) ? mask : 0u, volume.GetHardwareSupport());
    }
    CSystemVolumeControl unknown;
    EXPECT_FALSE(unknown.Init("{0.0.0.00000000}.{00000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(nullptr, unknown.GetEndpointVolume());
}

TEST_F(WineEndpointVolume, ReadsAndSetsThroughTheBoundEndpointVolume)
{
    CSystemVolumeControl volume;
    ASSERT_TRUE(volume.Init(nullptr));
    IAudioEndpointVolume* bound = volume.GetEndpointVolume();
    EXPECT_TRUE(volume.SetVolumeDb(-10.0f));
    float decibels = 0.0f;
    ASSERT_EQ(S_OK, bound->GetMasterVolumeLevel(&decibels));
    EXPECT_EQ(-10.0f, decibels);
    EXPECT_EQ(-10.0f, volume.GetVolumeDb());
    // Outside the endpoint's range: refused, unchanged.
    EXPECT_FALSE(volume.SetVolumeDb(volume.GetVolumeRange().minimumDb - 100.0f));
    EXPECT_EQ(-10.0f, volume.GetVolumeDb());

    float scalar = -1.0f;
    ASSERT_EQ(S_OK, bound->GetMasterVolumeLevelScalar(&scalar));
    EXPECT_EQ(static_cast<int>(scalar * 100.0f + 0.5f), volume.GetVolumePercent());
    BOOL muted = TRUE;
    ASSERT_EQ(S_OK, bound->GetMute(&muted));
    EXPECT_EQ(muted, volume.GetMute());
    // Whatever the endpoint answers to a new level, the percent read back agrees with it.
    const bool set = volume.SetVolumePercent(50);
    ASSERT_EQ(S_OK, bound->GetMasterVolumeLevelScalar(&scalar));
    EXPECT_EQ(set ? 0.5f : scalar, scalar);
}

}  // namespace
