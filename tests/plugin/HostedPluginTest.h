// What the tests of one hosted system-effect edition (QZKA) share: the plug-in library loaded, fresh
// effect keys, no settings, the render endpoint the host names, and the host, made by a test.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EffectKeysSupport.h"
#include "HostedPlugin.h"
#include "PluginModule.h"

namespace plugintest {

class HostedPluginTest : public EffectKeysTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, plugin.Module()) << PluginPath();
        EffectKeysTest::SetUp();
        if (HasFatalFailure())
            return;
        ClearSettings();
        m_endpointId = RenderEndpointId();
        ASSERT_FALSE(m_endpointId.empty());
    }
    void TearDown() override
    {
        host.reset();
        EffectKeysTest::TearDown();
    }

    // The pair the plug-in finds active when it opens.
    static void WriteActiveModes(DWORD outputMode, DWORD soundMode)
    {
        WriteDwordValue(kGeneralKey, "ActiveOutputMode", outputMode);
        WriteDwordValue(kGeneralKey, "ActiveSoundMode", soundMode);
    }
    void OpenHost()
    {
        host = std::make_unique<HostedPlugin>(plugin, "QZKA", m_endpointId);
        ASSERT_TRUE(host->Open());
    }
    void Open(DWORD outputMode = 0, DWORD soundMode = 0)
    {
        WriteActiveModes(outputMode, soundMode);
        OpenHost();
    }
    void Change(unsigned long param, double state) { host->Alg().UpdateParamState(param, state); }

    PluginLibrary plugin{PluginPath()};
    std::string m_endpointId;
    std::unique_ptr<HostedPlugin> host;
};

} // namespace plugintest
