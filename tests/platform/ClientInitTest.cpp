// The client's initialisation against Wine's real render endpoint: its endpoint number in the
// "EndpointID%u" list, the channel name and the keys that number selects.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ClientTestSupport.h"
#include "MyAPO.h"
#include "VorlaOxilAudioGeneric.h"

namespace {

// Only endpoint number 0 keeps its user presets here; a higher number has them in a Presets key
// below its own endpoint key.
constexpr char kUserPresets[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User";

std::string Upper(std::string text)
{
    // The parameter is an unsigned char because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Answers whether the key can be opened for reading, so a key without read access counts as
// missing too.
bool KeyExists(const char* path)
{
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        // After a failed open there is no key to close, so the holder is made to let go before its
        // destructor runs.
        key.release();
        return false;
    }
    return true;
}

using ClientInitTest = ClientTest;

TEST_F(ClientInitTest, FirstEndpointTakesNumberZeroAndTheGeneralKey)
{
    const auto client = Client(m_device);
    EXPECT_EQ(m_device, ReadStringValue(kGeneralKey, "EndpointID0"));
    // One endpoint takes one number: the place after it must stay empty.
    EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID1"));
    EXPECT_EQ("VAOXAPO", client->ChannelName());
    EXPECT_TRUE(ClientOfChannelExists("VAOXAPO"));
    EXPECT_EQ(kGeneralKey, client->EndpointKeyPath());
    EXPECT_EQ(kUserPresets, client->UserPresetsKeyPath());
    // The text is a format whose three places are still unfilled, so it is compared with the
    // placeholders in it.
    EXPECT_EQ(std::string(kUserPresets) + "\\Mode %d,%d,%u", client->ModeKeyFormat());
    // Nothing has stored any modes yet, so both stand at 0.
    EXPECT_EQ(0, client->ActiveOutputMode());
    EXPECT_EQ(0, client->ActiveSoundMode());
}

TEST_F(ClientInitTest, SecondEndpointTakesNumberOneWithItsOwnKeys)
{
    // The order matters: this client claims number 0 first, which leaves number 1 to the next
    // endpoint.
    const auto first = Client(m_device);
    auto second = Client(kOtherEndpoint);
    EXPECT_EQ(m_device, ReadStringValue(kGeneralKey, "EndpointID0"));
    EXPECT_EQ(kOtherEndpoint, ReadStringValue(kGeneralKey, "EndpointID1"));
    // Number 0 gives the bare channel name; any other number is appended after a semicolon.
    EXPECT_EQ("VAOXAPO;1", second->ChannelName());
    EXPECT_TRUE(ClientOfChannelExists("VAOXAPO;1"));
    EXPECT_EQ(kEndpoint1Key, second->EndpointKeyPath());
    EXPECT_TRUE(KeyExists(kEndpoint1Key));
    EXPECT_EQ("SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint1\\Presets", second->UserPresetsKeyPath());

    // An endpoint keeps its number, whatever the letter case of its identifier.
    const auto again = Client(Upper(m_device));
    EXPECT_EQ("VAOXAPO", again->ChannelName());
    EXPECT_EQ(m_device, ReadStringValue(kGeneralKey, "EndpointID0")) << "the stored identifier stays as it was";
    EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID2"));

    second.reset();
    EXPECT_FALSE(ClientOfChannelExists("VAOXAPO;1")) << "the destroyed client left its channel";
}

TEST_F(ClientInitTest, StaleIdentifierIsTakenOverByTheNextEndpoint)
{
    // The planted identifier belongs to no endpoint the system knows, so its place counts as free,
    // and the real endpoint moves in.
    ASSERT_TRUE(WriteStringValue(kGeneralKey, "EndpointID0", kOtherEndpoint));
    const auto first = Client(m_device);
    EXPECT_EQ("VAOXAPO", first->ChannelName());
    EXPECT_EQ(m_device, ReadStringValue(kGeneralKey, "EndpointID0"));

    // Place 0 is now held by the real endpoint, 1 by a stale identifier and 2 by the very endpoint
    // that comes next. The search stops at 1, the first place it may use, and never gets as far as
    // the endpoint's own entry.
    ASSERT_TRUE(WriteStringValue(kGeneralKey, "EndpointID1", kOtherEndpoint));
    ASSERT_TRUE(WriteStringValue(kGeneralKey, "EndpointID2", kThirdEndpoint));
    const auto third = Client(kThirdEndpoint);
    EXPECT_EQ("VAOXAPO;1", third->ChannelName()) << "the first stale place, before its own";
    EXPECT_EQ(kThirdEndpoint, ReadStringValue(kGeneralKey, "EndpointID1"));
}

TEST_F(ClientInitTest, WithoutTheDeviceEnumeratorNothingCountsAsStale)
{
    ASSERT_TRUE(WriteStringValue(kGeneralKey, "EndpointID0", kOtherEndpoint));
    // The temporary client lives and dies on the other thread. The join comes before the name is
    // read, so the two threads do not touch the string at the same time.
    std::string channel;
    // A thread without COM cannot make the enumerator.
    std::thread([&] { channel = Client(m_device)->ChannelName(); }).join();
    EXPECT_EQ("VAOXAPO;1", channel);
    // Without the enumerator a stale identifier cannot be told from a live one, so place 0 is left
    // alone and the endpoint takes number 1.
    EXPECT_EQ(kOtherEndpoint, ReadStringValue(kGeneralKey, "EndpointID0"));
    EXPECT_EQ(m_device, ReadStringValue(kGeneralKey, "EndpointID1"));
}

TEST_F(ClientInitTest, EndpointTextWithoutBraceIsANumberOrZeroAndWritesNothing)
{
    // Leading digits are the number and the rest is ignored, so "12th" gives 12. Text without
    // leading digits gives 0, which means the bare channel name and the general key.
    struct Case
    {
        const char* endpoint;
        const char* channel;
        const char* endpointKey;
    } cases[] = {
        {"3", "VAOXAPO;3", "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint3"},
        {"12th", "VAOXAPO;12", "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint12"},
        {"0", "VAOXAPO", kGeneralKey},
        {"", "VAOXAPO", kGeneralKey},
        {"speakers", "VAOXAPO", kGeneralKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endpoint);
        const auto client = Client(c.endpoint);
        EXPECT_EQ(c.channel, client->ChannelName());
        EXPECT_EQ(c.endpointKey, client->EndpointKeyPath());
        EXPECT_TRUE(KeyExists(c.endpointKey));
        // An endpoint given as a number must not be entered in the identifier list, although its
        // key is created.
        EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID0"));
    }
}

TEST_F(ClientInitTest, MissingGeneralKeyGivesNumberZeroAndWritesNothing)
{
    // The whole tree goes before the client starts, so there is no list to search or to enter the
    // endpoint in.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
    const auto client = Client(kOtherEndpoint);
    EXPECT_EQ("VAOXAPO", client->ChannelName());
    // The endpoint key of number 0 is the general key, which initialisation creates.
    EXPECT_TRUE(KeyExists(kGeneralKey));
    EXPECT_FALSE(ValueExists(kGeneralKey, "EndpointID0"));
}

TEST_F(ClientInitTest, EachKindHasItsKeysAndChannel)
{
    const std::string capture = "SOFTWARE\\Vorla Audio\\OxilAudio\\Capture";
    // An empty path means that the kind has no such key. The channel name follows the same rule
    // for each kind: the suffix appears only when the number is not 0.
    struct Case
    {
        uint32_t kind;
        const char* endpoint;
        const char* custom;
        std::string channel, endpointKey, userPresets;
    } cases[] = {
        // The capture kinds keep their live settings in their general key whatever their number.
        {kKindCapture, "3", nullptr, "VAOXAPOCAPTURE;3", capture, ""},
        {kKindVolumeRender, "2", nullptr, "VAOVSDAPO;2", "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint2",
         "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint2\\Presets"},
        {kKindVolumeCapture, "", nullptr, "VAOVSDAPOCAPTURE", "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Capture", ""},
        {kKindVoiceCapture, "", nullptr, "VAOVAPOCAPTURE", "SOFTWARE\\Vorla Audio\\OxilVoice\\General",
         "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\User"},
        // The custom kind has no keys at all.
        {kKindCustom, "4", "CustomChannel", "CustomChannel;4", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const auto client = Client(c.endpoint, c.kind, c.custom);
        EXPECT_EQ(c.channel, client->ChannelName());
        EXPECT_EQ(c.endpointKey, client->EndpointKeyPath());
        EXPECT_EQ(c.userPresets, client->UserPresetsKeyPath());
        // The mode key format must be empty exactly when there is no user preset key to build it
        // on.
        EXPECT_EQ(c.userPresets.empty(), client->ModeKeyFormat().empty());
        EXPECT_TRUE(ClientOfChannelExists(c.channel));
    }

    // The endpoint number 3 shows only in the channel name: the write below must land in the
    // Capture key itself.
    const auto captureClient = Client("3", kKindCapture);
    // False tells only that no effect took the value; the stored value is checked next and must be
    // there.
    EXPECT_FALSE(captureClient->SetParameter(5, 0.5)) << "no effect is running";
    double value = 0;
    EXPECT_TRUE(ReadParamValue(capture, 5, value));
    EXPECT_EQ(0.5, value);
    // The capture kind has no user preset key, so both preset operations must be refused.
    EXPECT_FALSE(captureClient->Preset_SetActive(0, 0));
    EXPECT_FALSE(captureClient->Preset_SetParameter(5, 0.5, 0, 0));

    const auto custom = Client("", kKindCustom, "CustomChannel");
    EXPECT_FALSE(custom->SetParameter(5, 0.5));
    EXPECT_FALSE(custom->GetParameter(5, &value)) << "the custom kind keeps no live settings";
}

// An object of another type holds the channel memory's name: the channel cannot open, the client
// is handed out all the same, and a live write after the name is free completes the channel.
TEST_F(ClientInitTest, AFailedChannelOpenIsCompletedByALaterLiveWrite)
{
    // Named kernel objects share one namespace whatever their type. While this event holds the
    // name, a memory mapping of that name can be neither created nor opened.
    UniqueHandle squatter(CreateEventA(nullptr, TRUE, FALSE, "Global\\VAOXAPO_Mem"));
    ASSERT_TRUE(squatter);
    CMyAPO direct(kKindRender);
    // The client's own function reports the failure, whereas the API function below hands out a
    // handle in the same situation.
    EXPECT_FALSE(direct.Initialize((";" + m_device).c_str(), 0, nullptr));
    VORLAFX handle = VorlaFX_Initialize(("APORenderGFX;" + m_device).c_str());
    ASSERT_NE(nullptr, handle) << "the handle is handed out";
    EXPECT_FALSE(handle->IsConnectionActive());

    // The name has to be free before the peer starts, because the peer serves the same channel.
    squatter.reset();
    CPeerProcess peer;
    ASSERT_TRUE(peer.Start("VAOXAPO"));
    EXPECT_EQ(1, VorlaFX_SetParameter(handle, 20, 0.5)) << "the write opened the channel";
    EXPECT_TRUE(handle->IsConnectionActive());
    EXPECT_EQ(1, VorlaFX_Uninitialize(handle));
    EXPECT_EQ(0, peer.Stop());
    // The log is read after the peer has stopped. One line means that the write which completed
    // the channel was itself delivered, and only once.
    EXPECT_EQ(std::vector<std::string>{"type=1 id=20 value=0.5"}, peer.LogLines());
}

TEST_F(ClientInitTest, ActiveModesAreReadFromTheEndpointKey)
{
    const auto first = Client(m_device);
    // The values are in place before the second client starts, since they must be picked up by its
    // initialisation. They go to the key of number 1, which the second endpoint is about to get.
    ASSERT_TRUE(WriteDwordValue(kEndpoint1Key, "ActiveOutputMode", 1));
    // The registry stores unsigned numbers: -2 is written as 0xFFFFFFFE and has to come back as
    // -2.
    ASSERT_TRUE(WriteDwordValue(kEndpoint1Key, "ActiveSoundMode", static_cast<DWORD>(-2)));
    const auto second = Client(kOtherEndpoint);
    EXPECT_EQ(1, second->ActiveOutputMode());
    EXPECT_EQ(-2, second->ActiveSoundMode());
    EXPECT_EQ(0, first->ActiveOutputMode()) << "the other endpoint's modes";
}

// A value that holds no mode is taken as mode 0; a missing one leaves the mode as it was.
TEST_F(ClientInitTest, ActiveModesThatAreNoModeFallBackToZero)
{
    const auto client = Client(m_device);
    // Both modes start from nonzero values that are read once, so a later 0 must come from the
    // fallback and not from an untouched start value.
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "ActiveOutputMode", 3));
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "ActiveSoundMode", 2));
    int output = -1, sound = -1;
    ASSERT_TRUE(client->Preset_GetActive(&output, &sound));
    ASSERT_EQ(3, output);
    struct Case
    {
        const char* what;
        DWORD type;
        // A string with an explicit length, because the data contain zero bytes: "1" with length 2
        // includes its terminator.
        std::string bytes;
        int32_t mode;
    };
    const auto dword = [](int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    // Type, size and range each have a failing case. The binary value has the right four bytes but
    // the wrong type, the two-byte value the right type but the wrong size, and -5 only the wrong
    // range. Of the negative numbers here, -2 is accepted.
    const Case cases[] = {
        {"none", REG_DWORD, dword(-2), -2},
        {"a mode", REG_DWORD, dword(5), 5},
        {"a negative number", REG_DWORD, dword(-5), 0},
        {"text", REG_SZ, std::string("1", 2), 0},
        {"a binary value", REG_BINARY, dword(5), 0},
        {"two bytes", REG_DWORD, std::string("\5\0", 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"ActiveOutputMode", "ActiveSoundMode"})
            ASSERT_TRUE(WriteValue(kGeneralKey, name, c.type, c.bytes.data(), static_cast<DWORD>(c.bytes.size())));
        ASSERT_TRUE(client->Preset_GetActive(&output, &sound));
        EXPECT_EQ(c.mode, output);
        EXPECT_EQ(c.mode, sound);
    }
    // The client has to read the 4 before the value is deleted; only then can the last check tell
    // a kept mode from the fallback to 0.
    ASSERT_TRUE(WriteDwordValue(kGeneralKey, "ActiveOutputMode", 4));
    ASSERT_TRUE(client->Preset_GetActive(&output, &sound));
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kGeneralKey, "ActiveOutputMode");
    ASSERT_TRUE(client->Preset_GetActive(&output, &sound));
    EXPECT_EQ(4, output) << "missing: as it was";
}

TEST(EndpointKeyPaths, ByKindAndNumber)
{
    // The capture kinds 1 and 3 get no path here, although a client of either has an endpoint key
    // in the test of the kinds above. That key must therefore come from somewhere else than these
    // functions.
    struct Case
    {
        uint32_t kind, number;
        const char* endpointKey;  // null: the buffer stays untouched
        const char* userPresets;
    } cases[] = {
        {0, 0, "SOFTWARE\\Vorla Audio\\OxilAudio\\General", "SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User"},
        {0, 7, "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint7", "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint7\\Presets"},
        {2, 0, "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\General", "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Presets\\User"},
        {2, 1, "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint1",
         "SOFTWARE\\Vorla Audio\\OxilVolumeSD\\Endpoint1\\Presets"},
        {4, 0, "SOFTWARE\\Vorla Audio\\OxilVoice\\General", "SOFTWARE\\Vorla Audio\\OxilVoice\\Presets\\User"},
        {4, 12, "SOFTWARE\\Vorla Audio\\OxilVoice\\Endpoint12", "SOFTWARE\\Vorla Audio\\OxilVoice\\Endpoint12\\Presets"},
        {1, 1, nullptr, nullptr},
        {3, 0, nullptr, nullptr},
        {10, 0, nullptr, nullptr},
        {5, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.number));
        // The marker shows whether a refused call wrote to the buffer: it must come back unchanged
        // along with the answer false.
        char endpoint[kKeyPathCapacity] = "untouched";
        char presets[kKeyPathCapacity] = "untouched";
        EXPECT_EQ(c.endpointKey != nullptr, GetEndpointKeyPath(c.kind, c.number, endpoint));
        EXPECT_EQ(c.userPresets != nullptr, GetUserPresetsKeyPath(c.kind, c.number, presets));
        EXPECT_STREQ(c.endpointKey != nullptr ? c.endpointKey : "untouched", endpoint);
        EXPECT_STREQ(c.userPresets != nullptr ? c.userPresets : "untouched", presets);
    }
}

TEST_F(ClientInitTest, StringValuesAreReadUpToTheirFirstTerminatorWhateverTheirType)
{
    UniqueKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGeneralKey, 0, KEY_ALL_ACCESS, key.put()));
    ASSERT_TRUE(WriteRegStringValue(key.get(), "Text", "endpoint"));
    EXPECT_EQ("endpoint", ReadStringValue(kGeneralKey, "Text")) << "REG_SZ with its terminator";
    ASSERT_TRUE(WriteValue(kGeneralKey, "Binary", REG_BINARY, "abc", 3));
    // The six bytes are "ab", a zero, "cd" and the final terminator, so reading must stop after
    // two characters. The binary value above has no terminator at all and must end at its stored
    // length.
    ASSERT_TRUE(WriteValue(kGeneralKey, "Two", REG_SZ, "ab\0cd", 6));
    struct Case
    {
        const char* name;
        const char* text;
    } cases[] = {{"Text", "endpoint"}, {"Binary", "abc"}, {"Two", "ab"}, {"Missing", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(c.text, ReadRegStringValue(key.get(), c.name)) << c.name;
    // A null key reads like a missing value: the result is an empty string.
    EXPECT_EQ("", ReadRegStringValue(nullptr, "Text"));
}

}  // namespace
