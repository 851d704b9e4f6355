/*
 * Pins the byte layout of the three channel message types and checks that decoding gives back what
 * encoding wrote. The layout tests compare the encoders' output with hand-written little-endian
 * bytes, so a changed offset or field size fails even if encoder and decoder change together. The
 * size tests work at the edge of the message body: the largest list and chunk fill it exactly, and
 * one more entry or byte is refused. An encoder refuses by returning an empty vector, the decoder
 * by returning false.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "ChannelMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(ChannelMessages, ParameterMessageLayout)
{
    // 276 is 256 + 20, so its lowest byte 20 comes first and then 1. The double 0.5 has the bits
    // 0x3FE0000000000000 and is stored lowest byte first as well. The whole message takes 32
    // bytes.
    const Bytes expected = {
        1, 0, 0, 0,                                       // type 1
        0, 0, 0, 0,                                       // reserved
        20, 1, 0, 0,                                      // identifier 276
        0, 0, 0, 0,                                       // zero
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0x3F,   // 0.5
        0, 0, 0, 0, 0, 0, 0, 0,                           // zero
    };
    EXPECT_EQ(expected, EncodeParameterMessage(276, 0.5));
}

TEST(ChannelMessages, ParameterListMessageLayout)
{
    // The second identifier has four different bytes, so a wrong byte order cannot go unnoticed. A
    // 16-byte header and two entries of 16 bytes make 48 bytes.
    const ChannelParameter entries[] = {{1, 1.0}, {0x01020304, -2.0}};
    const Bytes expected = {
        3, 0, 0, 0,                                       // type 3
        0, 0, 0, 0,                                       // reserved
        2, 0, 0, 0,                                       // count
        0, 0, 0, 0,                                       // reserved
        1, 0, 0, 0,                                       // entry 0: identifier 1
        0, 0, 0, 0,                                       //          reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,   //          1.0
        4, 3, 2, 1,                                       // entry 1: identifier 0x01020304
        0, 0, 0, 0,                                       //          reserved
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,   //          -2.0
    };
    EXPECT_EQ(expected, EncodeParameterListMessage(entries, 2));
}

TEST(ChannelMessages, ChunkMessageLayout)
{
    // The chunk follows the 16-byte header without padding at its end: three bytes give a message
    // of 19.
    const uint8_t chunk[] = {0xAA, 0xBB, 0xCC};
    const Bytes expected = {
        5, 0, 0, 0,        // type 5
        0, 0, 0, 0,        // reserved
        7, 0, 0, 0,        // chunk identifier
        3, 0, 0, 0,        // size
        0xAA, 0xBB, 0xCC,  // the chunk
    };
    EXPECT_EQ(expected, EncodeChunkMessage(7, chunk, sizeof(chunk)));
}

TEST(ChannelMessages, LargestMessagesFillTheBodyAndLargerOnesAreRefused)
{
    // Each buffer holds one element more than the limit, so the refused calls still point at
    // enough real data.
    const std::vector<ChannelParameter> entries(kMaxParameterListEntries + 1, ChannelParameter{5, 0.25});
    const std::vector<uint8_t> chunk(kMaxChunkSize + 1, 0x5A);
    // 255 entries of 16 bytes and the 16-byte header make 4096 bytes, the whole body; a 256th
    // would need 4112. For a chunk the edge is 4080 + 16 = 4096.
    EXPECT_EQ(kMessageBodySize, EncodeParameterListMessage(entries.data(), 255).size());
    EXPECT_TRUE(EncodeParameterListMessage(entries.data(), 256).empty());
    EXPECT_EQ(kMessageBodySize, EncodeChunkMessage(1, chunk.data(), 4080).size());
    EXPECT_TRUE(EncodeChunkMessage(1, chunk.data(), 4081).empty());
    // Nothing to send is not a refusal: the result is the bare header, and a null pointer is
    // accepted with a count of 0.
    EXPECT_EQ(kMessageHeaderSize, EncodeParameterListMessage(nullptr, 0).size());
    EXPECT_EQ(kMessageHeaderSize, EncodeChunkMessage(1, nullptr, 0).size());
}

TEST(ChannelMessages, DecodeReadsWhatEncodeWrote)
{
    uint8_t body[kMessageBodySize];
    std::memset(body, 0xEE, sizeof(body));  // what a previous message left behind
    // One message object takes all three decodes, so each must replace the fields it reports,
    // whatever the decode before it left there.
    ChannelMessage message;

    Bytes encoded = EncodeParameterMessage(443, -0.125);
    std::memcpy(body, encoded.data(), encoded.size());
    ASSERT_TRUE(DecodeChannelMessage(body, sizeof(body), message));
    EXPECT_EQ(kParameterMessage, message.type);
    EXPECT_EQ(443u, message.id);
    EXPECT_EQ(-0.125, message.value);

    std::vector<ChannelParameter> entries;
    // Quarters are exact in binary, so the values can be compared for equality after the round
    // trip.
    for (uint32_t i = 0; i < kMaxParameterListEntries; ++i)
        entries.push_back({1000 + i, i / 4.0});
    encoded = EncodeParameterListMessage(entries.data(), entries.size());
    std::memcpy(body, encoded.data(), encoded.size());
    ASSERT_TRUE(DecodeChannelMessage(body, sizeof(body), message));
    EXPECT_EQ(kParameterListMessage, message.type);
    // This check is fatal because the loop below indexes the decoded list by the size of the
    // original.
    ASSERT_EQ(entries.size(), message.parameters.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].id, message.parameters[i].id);
        EXPECT_EQ(entries[i].value, message.parameters[i].value);
    }

    const std::vector<uint8_t> chunk = {1, 2, 3, 4, 5};
    encoded = EncodeChunkMessage(9, chunk.data(), chunk.size());
    std::memcpy(body, encoded.data(), encoded.size());
    ASSERT_TRUE(DecodeChannelMessage(body, sizeof(body), message));
    EXPECT_EQ(kChunkMessage, message.type);
    EXPECT_EQ(9u, message.id);
    // The comparison covers the length too: five bytes must come back, although the body behind
    // them still holds the list message.
    EXPECT_EQ(chunk, message.chunk);
}

TEST(ChannelMessages, DecodeRefusesWhatDoesNotFitOrIsUnknown)
{
    // The fields are laid straight over the header: the type at byte 0, the entry count or chunk
    // identifier at byte 8, the chunk size at byte 12. The encoders refuse such sizes, so these
    // messages have to be built by hand.
    struct Case
    {
        const char* what;
        uint32_t type;
        uint32_t countOrId;
        uint32_t size;
    };
    const Case cases[] = {
        {"unknown type", 2, 0, 0},
        {"list of 256 entries", kParameterListMessage, 256, 0},
        {"chunk of 4081 bytes", kChunkMessage, 1, 4081},
    };
    for (const Case& c : cases) {
        // The buffer has the full body size, so a refusal comes from the header's content. The
        // list would need 16 + 256 * 16 = 4112 bytes and the chunk 16 + 4081 = 4097, against 4096.
        uint8_t body[kMessageBodySize] = {};
        std::memcpy(body, &c.type, 4);
        std::memcpy(body + 8, &c.countOrId, 4);
        std::memcpy(body + 12, &c.size, 4);
        ChannelMessage message;
        EXPECT_FALSE(DecodeChannelMessage(body, sizeof(body), message)) << c.what;
    }
    // A short buffer is not read past its end.
    const Bytes parameter = EncodeParameterMessage(1, 1.0);
    ChannelMessage message;
    // The message itself is valid and 32 bytes long; with 31 given, its length alone must make the
    // decoder refuse.
    EXPECT_FALSE(DecodeChannelMessage(parameter.data(), parameter.size() - 1, message));
}

}  // namespace
