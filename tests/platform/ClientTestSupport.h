// A client of the control API on the prefix's render endpoint, and the effect's stand-in reading
// the key of the endpoint it serves.
#pragma once

#include <memory>
#include <string>

#include "EffectKeysSupport.h"
#include "MyAPO.h"
#include "PeerLauncher.h"

// Whether some client holds its presence event on the channel.
inline bool ClientOfChannelExists(const std::string& channel)
{
    UniqueHandle event(OpenEventA(SYNCHRONIZE, FALSE, ("Global\\" + channel + "_Discovery_Client").c_str()));
    return event.valid();
}

class ClientTest : public EffectKeysTest
{
protected:
    void SetUp() override
    {
        EffectKeysTest::SetUp();
        m_device = RenderEndpointId();
        ASSERT_FALSE(m_device.empty()) << "the prefix has no render endpoint";
    }

    // An initialised client of the endpoint text (an identifier or a number).
    static std::unique_ptr<CMyAPO> Client(const std::string& endpoint, uint32_t kind = kKindRender,
                                          const char* customChannel = nullptr)
    {
        auto client = std::make_unique<CMyAPO>(kind);
        client->Initialize((";" + endpoint).c_str(), 0, customChannel);
        return client;
    }

    // The peer logs what the endpoint key holds at its start and after each message.
    static bool StartPeer(CPeerProcess& peer, const std::string& channel, const std::string& endpointKey)
    {
        return peer.Start(channel, "--endpoint-key \"" + endpointKey + "\"");
    }

    std::string m_device;
};
