// A preset sent to and read from the running effect through the control API.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "OxilAudioPreset.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

using Lines = std::vector<std::string>;

TEST_F(ClientTest, PresetGoesToTheEffectAsOneListAndItsNonEmptyChunks)
{
    CPeerProcess peer;
    ASSERT_TRUE(StartPeer(peer, "VAOXAPO", kGeneralKey));
    COxilAudioPreset preset;
    preset.SetParamValue(21, 0.25);
    preset.SetParamValue(20, 0.5);
    preset.SetChunk(0, PresetChunk{1, 2, 3});
    preset.SetChunk(1, PresetChunk{});
    preset.SetChunk(2, PresetChunk{9});

    // Without a handle it opens a render client of its own and closes it again.
    EXPECT_TRUE(preset.ApplyToEffect(nullptr));
    EXPECT_FALSE(ClientOfChannelExists("VAOXAPO")) << "its own client is closed";
    EXPECT_EQ((Lines{"registry start:", "type=3 count=2 21=0.25 20=0.5", "registry: 21=0.25 20=0.5",
                     "type=5 id=0 size=3", "registry: chunk0 size=3", "type=5 id=2 size=1", "registry: chunk2 size=1"}),
              peer.LogLines());

    COxilAudioPreset empty;
    empty.SetChunk(0, PresetChunk{});
    const auto client = Client(m_device);
    EXPECT_FALSE(empty.ApplyToEffect(client.get())) << "nothing to send";
    EXPECT_EQ(7u, peer.LogLines().size());
}

TEST_F(ClientTest, PresetReadsTheEffectsParametersAndFirstChunk)
{
    const auto client = Client(m_device);
    const uint32_t ids[] = {1254, 500, 20, 434, 1000, 0};
    const double values[] = {6, 5, 2, 4, 3, 1};
    client->SetParametersArray(ids, values, 6);
    client->SetChunk(0, "abcd", 4);
    client->SetChunk(1, "ef", 2);

    COxilAudioPreset preset;
    preset.name = "Kept";
    preset.SetParamValue(99, 9.0);
    EXPECT_TRUE(preset.ReadFromEffect(client.get()));
    EXPECT_EQ("Kept", preset.name);
    // Identifiers between the render and the capture ranges are not read.
    EXPECT_EQ((std::vector<uint32_t>{0, 20, 434, 1000, 1254}), preset.paramIds);
    EXPECT_EQ((std::vector<double>{1, 2, 4, 3, 6}), preset.paramValues);
    EXPECT_EQ(std::vector<uint32_t>{0}, preset.chunkIds);
    EXPECT_EQ((std::vector<PresetChunk>{{'a', 'b', 'c', 'd'}}), preset.chunks);

    // A chunk 0 larger than the 2048-byte area is not read.
    const std::vector<uint8_t> large(3000, 7);
    client->SetChunk(0, large.data(), 3000);
    COxilAudioPreset own;
    EXPECT_TRUE(own.ReadFromEffect(nullptr)) << "through a render client of its own";
    EXPECT_TRUE(own.chunkIds.empty());
    EXPECT_EQ(5, own.GetParamCount());

    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
    EXPECT_FALSE(own.ReadFromEffect(nullptr)) << "nothing to read";
    EXPECT_TRUE(own.IsEmpty());
}

}  // namespace
