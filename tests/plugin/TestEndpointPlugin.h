// A fixture for tests of the plug-in library on an endpoint the test describes: the test device
// enumerator stands in for the system's while the suite runs, and every test starts from the
// system effect's keys as its installation leaves them and no plug-in settings, on the calling
// thread's own COM apartment.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostedPlugin.h"
#include "ModePresetSupport.h"
#include "TestEndpoints.h"

namespace plugintest {

class TestEndpointPlugin : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_enumerator = std::make_unique<TestEnumeratorInstall>(std::vector<TestEndpoint>{}); }
    static void TearDownTestSuite() { s_enumerator.reset(); }

    void SetUp() override
    {
        ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ResetEffectKeys();
        ClearSettings();
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
        CoUninitialize();
    }

    // The default render endpoint, with this identifier, GUID and device format.
    static void UseEndpoint(const wchar_t* id, const wchar_t* guid, const std::vector<BYTE>& format)
    {
        TestEndpoint endpoint(id);
        endpoint.isDefault = true;
        endpoint.Text(kTestGuidProperty, guid).Blob(kTestDeviceFormatProperty, format);
        s_enumerator->SetEndpoints({endpoint});
    }

    static inline std::unique_ptr<TestEnumeratorInstall> s_enumerator;
    PluginLibrary plugin{PluginPath()};
};

} // namespace plugintest
