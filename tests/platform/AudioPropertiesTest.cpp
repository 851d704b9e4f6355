// The endpoint properties: device formats that Wine cannot produce come from the test device
// enumerator, the default format from Wine's own render endpoint; system effects are switched in
// the endpoint's registry record.
#include <windows.h>

#include <mmdeviceapi.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AudioProperties.h"
#include "EndpointPropertyKeys.h"
#include "RegistryUtils.h"
#include "TestEndpoints.h"

namespace {

// These tests drive CAudioProperties and GetEndpointFormFactor through endpoints described in
// memory and check the stored format, the registry record and the notifications. Except in the
// last test, a TestEnumeratorInstall supplies the endpoints; SetEndpoints replaces its list, and
// UpdateDeviceFormat then reads the format from it. The GUID property of an endpoint, not its
// identifier, leads to the record under Render or Capture, where SwitchSysFx sets the switch that
// IsFormatSupported reads. The registry and the enumerator's counters are shared between tests, so
// records have to be deleted again and live objects are expected to return to 0.
constexpr const char* kRender = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render";
constexpr const char* kCapture = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture";
// The identifier is a prefix followed by the same GUID as in the next constant. The two are kept
// apart because the device is opened by the first and its registry record is named by the second.
constexpr const wchar_t* kSpeakersId = L"{0.0.0.00000000}.{40000000-0000-0000-0000-000000000001}";
constexpr const wchar_t* kSpeakersGuid = L"{40000000-0000-0000-0000-000000000001}";
constexpr const wchar_t* kOtherId = L"{0.0.0.00000000}.{40000000-0000-0000-0000-000000000002}";
constexpr const wchar_t* kOtherGuid = L"{40000000-0000-0000-0000-000000000002}";

// Each wide character is cut to one byte, which keeps the text intact for plain ASCII such as the
// identifiers and GUIDs used here.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The system-effects switch of an endpoint's record; -1 removes it.
void SwitchSysFx(const char* branch, const wchar_t* guid, int disable)
{
    // The helper returns void because ASSERT_TRUE can be used just in such functions. The result
    // of the deletion is not checked, since the value may not exist yet, as in the first row of
    // the format table.
    const std::string key = std::string(branch) + "\\" + Narrow(guid) + "\\FxProperties";
    if (disable < 0)
        RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), kSysFxDisableValue);
    else
        ASSERT_TRUE(WriteSysFxDisableValue(key.c_str(), static_cast<uint32_t>(disable)));
}

// The endpoint is the default one unless the caller says otherwise. Lists with several endpoints
// pass false for the rest, so that an update without an identifier has a single candidate.
TestEndpoint Endpoint(const wchar_t* id, const wchar_t* guid, const std::vector<BYTE>& format, bool isDefault = true)
{
    TestEndpoint endpoint(id);
    endpoint.isDefault = isDefault;
    endpoint.Text(kTestGuidProperty, guid).Blob(kTestDeviceFormatProperty, format);
    return endpoint;
}

// 40 is the size of the whole structure: 18 bytes of WAVEFORMATEX, 2 for the valid bits, 4 for the
// channel mask and 16 for the sub-format GUID.
std::vector<BYTE> Bytes(const WAVEFORMATEXTENSIBLE* format)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(format);
    return std::vector<BYTE>(bytes, bytes + 40);
}

// Keeps the forwarded notifications as text in the order of their arrival, so that one comparison
// covers kind, device and value. Of the property key just the pid is kept.
struct Listener : CPropChangeEvent
{
    void OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY& key) override
    {
        calls.push_back(L"property " + std::wstring(deviceId) + L" " + std::to_wstring(key.pid));
    }
    void OnDeviceStateChanged(LPCWSTR deviceId, DWORD state) override
    {
        calls.push_back(L"state " + std::wstring(deviceId) + L" " + std::to_wstring(state));
    }
    std::vector<std::wstring> calls;
};

class AudioPropertiesTest : public ::testing::Test
{
protected:
    // The device enumerator is a COM object, so COM must be ready on this thread before a test
    // body creates one.
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    // Runs after the test body, also when an assertion ended it early. The local CAudioProperties
    // objects are gone by then, so their COM references are released before CoUninitialize. A
    // record under another GUID than the speakers' must be removed by the test that made it.
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kRender) + "\\" + Narrow(kSpeakersGuid)).c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kCapture) + "\\" + Narrow(kSpeakersGuid)).c_str());
        CoUninitialize();
    }
};

TEST_F(AudioPropertiesTest, FormatCheckByChannelsRateBitsLevelAndSystemEffects)
{
    // Upper limits: level 2 96000 Hz; level 3 192000 Hz, or 96000 Hz when strict; level 4 192000 Hz.
    const struct {
        WORD channels;
        DWORD rate;
        WORD bits;
        WORD validBits;
        int sysFxDisable;
        // The names hold the two arguments of the check: l3s1 is level 3 with strict 1. For
        // example 96001 Hz is above the limit of l2s0 and l3s1, 96000, but within the 192000 of
        // the other three. At level 4 strict makes no difference.
        bool l2s0, l3s0, l3s1, l4s0, l4s1;
    } rows[] = {
        {2, 48000, 16, 0, -1, true, true, true, true, true},
        {1, 48000, 16, 0, -1, false, false, false, false, false},
        {6, 48000, 16, 0, -1, false, false, false, false, false},
        {2, 31999, 16, 0, -1, false, false, false, false, false},
        {2, 32000, 16, 0, -1, true, true, true, true, true},
        {2, 96000, 16, 0, -1, true, true, true, true, true},
        {2, 96001, 16, 0, -1, false, true, false, true, true},
        {2, 176400, 16, 0, -1, false, true, false, true, true},
        {2, 192000, 16, 0, -1, false, true, false, true, true},
        {2, 192001, 16, 0, -1, false, false, false, false, false},
        {2, 48000, 8, 0, -1, true, true, true, true, true},
        {2, 48000, 20, 0, -1, false, false, false, false, false},  // 20 bits in the container
        {2, 48000, 24, 0, -1, true, true, true, true, true},
        {2, 48000, 32, 24, -1, true, true, true, true, true},      // 24 valid bits in 32
        {2, 48000, 32, 0, 0, true, true, true, true, true},
        {2, 48000, 16, 0, 1, false, false, false, false, false},   // system effects disabled
        {2, 48000, 16, 0, 2, false, false, false, false, false},
    };
    const TestEnumeratorInstall enumerator({});
    for (const auto& row : rows) {
        enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid,
                                          MakeDeviceFormat(row.channels, row.rate, row.bits, row.validBits))});
        // The switch outlives the row that wrote it, so each row sets or removes its own before
        // the check.
        SwitchSysFx(kRender, kSpeakersGuid, row.sysFxDisable);
        // A new object starts from a zeroed format, so the update must answer 1 for each row, even
        // where two rows in succession have the same format.
        CAudioProperties properties;
        ASSERT_EQ(1, properties.UpdateDeviceFormat());
        const std::string name = std::to_string(row.channels) + " channels, " + std::to_string(row.rate) + " Hz, " +
                                 std::to_string(row.bits) + " bits, switch " + std::to_string(row.sysFxDisable);
        EXPECT_EQ(row.l2s0, properties.IsFormatSupported(2, 0)) << name << " at level 2";
        EXPECT_EQ(row.l3s0, properties.IsFormatSupported(3, 0)) << name << " at level 3";
        EXPECT_EQ(row.l3s1, properties.IsFormatSupported(3, 1)) << name << " at level 3, strict";
        EXPECT_EQ(row.l4s0, properties.IsFormatSupported(4, 0)) << name << " at level 4";
        EXPECT_EQ(row.l4s1, properties.IsFormatSupported(4, 1)) << name << " at level 4, strict";
    }
}

TEST_F(AudioPropertiesTest, SystemEffectsAreReadAgainOnlyWhenChannelsAndRatePass)
{
    const TestEnumeratorInstall enumerator({Endpoint(kSpeakersId, kSpeakersGuid, MakeDeviceFormat(2, 48000, 16))});
    SwitchSysFx(kRender, kSpeakersGuid, 0);
    CAudioProperties properties;
    ASSERT_EQ(1, properties.UpdateDeviceFormat());
    ASSERT_NE(nullptr, properties.GetEndpoint());
    // The record's path is the branch for the data flow followed by the endpoint's GUID.
    EXPECT_EQ(std::string(kRender) + "\\" + Narrow(kSpeakersGuid), properties.GetEndpoint()->GetKeyPath());
    EXPECT_TRUE(properties.IsFormatSupported(3, 0));

    // The record follows the registry at each check, without a new update.
    SwitchSysFx(kRender, kSpeakersGuid, 1);
    // The getter gives the value of the last reading, so it still says enabled although the
    // registry has changed. The format check below reads the registry again, and after it the
    // getter says disabled.
    EXPECT_TRUE(properties.GetEndpoint()->IsSysFxEnabled());
    EXPECT_FALSE(properties.IsFormatSupported(3, 0));
    EXPECT_FALSE(properties.GetEndpoint()->IsSysFxEnabled());
    EXPECT_TRUE(properties.IsSysFxDisabled());

    // A rate above the limit fails before the record is read.
    SwitchSysFx(kRender, kSpeakersGuid, 0);
    // The strict limit at level 3 is 96000 Hz, so 192000 Hz is refused before the switch is looked
    // at. The kept value remains disabled although the registry says enabled, which also shows
    // that the update does not refresh it. The check without strict allows 192000 Hz, gets as far
    // as the switch and reads it.
    enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, MakeDeviceFormat(2, 192000, 16))});
    ASSERT_EQ(1, properties.UpdateDeviceFormat());
    EXPECT_FALSE(properties.IsFormatSupported(3, 1));
    EXPECT_FALSE(properties.GetEndpoint()->IsSysFxEnabled()) << "the record was read again";
    EXPECT_TRUE(properties.IsFormatSupported(3, 0));
    EXPECT_TRUE(properties.GetEndpoint()->IsSysFxEnabled());
}

TEST_F(AudioPropertiesTest, UpdateAnswersWhetherTheStoredFormatChanged)
{
    const std::vector<BYTE> stereo = MakeDeviceFormat(2, 48000, 16);
    const TestEnumeratorInstall enumerator({Endpoint(kSpeakersId, kSpeakersGuid, stereo)});
    // The counter is compared with this earlier value instead of a fixed number, so enumerators
    // made by other tests do not matter.
    const LONG madeBefore = TestEnumeratorsMade();
    {
        CAudioProperties properties;
        // Before the first update the format is 40 zero bytes; this is what the first update
        // compares with.
        EXPECT_EQ(std::vector<BYTE>(40, 0), Bytes(properties.GetDeviceFormat()));
        EXPECT_EQ(1, properties.UpdateDeviceFormat());
        EXPECT_EQ(stereo, Bytes(properties.GetDeviceFormat()));
        EXPECT_EQ(0, properties.UpdateDeviceFormat());

        // The kept store reads the new format; no new enumerator is made for it.
        const LONG made = TestEnumeratorsMade();
        // Channels, rate and bits all differ from the stereo format, so the stored bytes must
        // change.
        const std::vector<BYTE> six = MakeDeviceFormat(6, 176400, 24);
        enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, six)});
        EXPECT_EQ(1, properties.UpdateDeviceFormat());
        EXPECT_EQ(six, Bytes(properties.GetDeviceFormat()));
        EXPECT_EQ(6, properties.GetDeviceFormat()->Format.nChannels);
        EXPECT_EQ(176400u, properties.GetDeviceFormat()->Format.nSamplesPerSec);
        EXPECT_EQ(made, TestEnumeratorsMade());

        // A value of another type changes nothing.
        TestEndpoint number(kSpeakersId);
        number.isDefault = true;
        number.Text(kTestGuidProperty, kSpeakersGuid).Dword(kTestDeviceFormatProperty, 2);
        enumerator.SetEndpoints({number});
        EXPECT_EQ(0, properties.UpdateDeviceFormat());
        EXPECT_EQ(six, Bytes(properties.GetDeviceFormat()));

        // After a reset the first update reopens the endpoint and answers 1, the second 0.
        enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, six)});
        properties.Reset();
        // Reset lets go of the COM objects while the CAudioProperties object itself lives on,
        // which is why the next update needs a new enumerator.
        EXPECT_EQ(0, TestEnumeratorLiveObjects());
        EXPECT_EQ(nullptr, properties.GetEndpoint());
        EXPECT_EQ(std::vector<BYTE>(40, 0), Bytes(properties.GetDeviceFormat()));
        EXPECT_EQ(1, properties.UpdateDeviceFormat());
        EXPECT_EQ(made + 1, TestEnumeratorsMade());
        EXPECT_EQ(0, properties.UpdateDeviceFormat());
        properties.Reset();
        // A second Reset finds nothing left to release and must leave the same state: the update
        // after it still opens the endpoint and answers 1.
        properties.Reset();
        EXPECT_EQ(1, properties.UpdateDeviceFormat());
    }
    EXPECT_EQ(0, TestEnumeratorLiveObjects()) << "every reference is released with the object";
    EXPECT_GT(TestEnumeratorsMade(), madeBefore);
}

TEST_F(AudioPropertiesTest, BlobsOfEverySizeAreComparedAsFortyBytes)
{
    const std::vector<BYTE> full = MakeDeviceFormat(2, 48000, 16);
    std::vector<BYTE> longer = full;
    // Four bytes more than the structure, 44 in all; the surplus must be dropped from the stored
    // format.
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC, 0xDD});
    // 24 bytes are the 18 of WAVEFORMATEX, 2 for the valid bits and 4 for the mask, so the
    // sub-format GUID is cut off.
    std::vector<BYTE> shortWithZeros(full.begin(), full.begin() + 24);  // up to the channel mask
    std::vector<BYTE> fullThenZeros(full.begin(), full.begin() + 24);
    // The same 24 bytes with 16 zeros in place of the GUID: what the short blob must look like
    // once stored.
    fullThenZeros.resize(40, 0);

    const struct {
        std::vector<BYTE> blob;
        std::vector<BYTE> stored;
    } cases[] = {
        {{}, std::vector<BYTE>(40, 0)},                     // empty: no change from zero
        {std::vector<BYTE>(full.begin(), full.begin() + 2), {0xFE, 0xFF}},
        {shortWithZeros, fullThenZeros},
        {longer, full},
        {full, full},
    };
    const TestEnumeratorInstall enumerator({});
    for (const auto& c : cases) {
        enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, c.blob)});
        CAudioProperties properties;
        std::vector<BYTE> stored = c.stored;
        // The table gives just the leading bytes where the rest is zero. The two bytes 0xFE, 0xFF
        // become a 40-byte format with 38 zeros behind them.
        stored.resize(40, 0);
        // The expected answer follows from the stored bytes: a new object already holds zeros, so
        // the empty blob is no change and gives 0, while the others give 1.
        EXPECT_EQ(stored != std::vector<BYTE>(40, 0) ? 1 : 0, properties.UpdateDeviceFormat()) << c.blob.size();
        EXPECT_EQ(stored, Bytes(properties.GetDeviceFormat())) << c.blob.size();
    }

    // A short blob equal to the stored bytes followed by zeros is no change.
    enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, fullThenZeros)});
    CAudioProperties properties;
    ASSERT_EQ(1, properties.UpdateDeviceFormat());
    // The blob shrinks from 40 to 24 bytes, but filled up with zeros it equals the stored format,
    // so the answer is 0. A comparison of lengths would wrongly report a change.
    enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, shortWithZeros)});
    EXPECT_EQ(0, properties.UpdateDeviceFormat());
    // Nothing of the stored format stays behind a shorter blob.
    enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, {0xFE, 0xFF})});
    // Bytes 2 to 39 must fall back to zero here; copying just the two new bytes over the old
    // format would leave the former channels and rate in place.
    EXPECT_EQ(1, properties.UpdateDeviceFormat());
    std::vector<BYTE> tagOnly(40, 0);
    tagOnly[0] = 0xFE;
    tagOnly[1] = 0xFF;
    EXPECT_EQ(tagOnly, Bytes(properties.GetDeviceFormat()));
}

TEST_F(AudioPropertiesTest, EndpointByIdentifierOrDefaultAndWhatIsMissing)
{
    const std::vector<BYTE> stereo = MakeDeviceFormat(2, 48000, 16);
    const std::vector<BYTE> six = MakeDeviceFormat(6, 48000, 16);
    // It shares the GUID of the speakers on purpose: the record's branch, Capture instead of
    // Render, must then come from the data flow alone.
    TestEndpoint microphone = Endpoint(L"{0.0.1.00000000}.{mic}", kSpeakersGuid, stereo, false);
    microphone.flow = eCapture;
    TestEndpoint noFlow = Endpoint(L"{0.0.0.00000000}.{noflow}", kSpeakersGuid, stereo, false);
    // The flow says capture, but without the endpoint interface it cannot be asked for, and the
    // record is expected under Render.
    noFlow.flow = eCapture;
    noFlow.noEndpointInterface = true;
    TestEndpoint noStore = Endpoint(L"{0.0.0.00000000}.{nostore}", kOtherGuid, stereo, false);
    noStore.failOpenPropertyStore = true;
    TestEndpoint noDevice = Endpoint(L"{0.0.0.00000000}.{nodevice}", kOtherGuid, stereo, false);
    noDevice.failGetDevice = true;
    TestEndpoint noGuid = Endpoint(L"{0.0.0.00000000}.{noguid}", kOtherGuid, stereo, false);
    // Here reading the GUID fails, while in the next endpoint it is a number instead of text. Both
    // leave the format readable and give no record.
    noGuid.failingProperties = {kTestGuidProperty};
    TestEndpoint numberGuid(L"{0.0.0.00000000}.{numberguid}");
    numberGuid.Dword(kTestGuidProperty, 7).Blob(kTestDeviceFormatProperty, stereo);
    const TestEnumeratorInstall enumerator({Endpoint(kSpeakersId, kSpeakersGuid, stereo),
                                            Endpoint(kOtherId, kOtherGuid, six, false), microphone, noFlow, noStore,
                                            noDevice, noGuid, numberGuid});

    const struct {
        const wchar_t* id;
        int update;
        std::vector<BYTE> format;
        // A missing record and a missing format are separate outcomes: without a store or device
        // the update answers 0 and the format stays zero, but without a usable GUID it still
        // answers 1.
        const char* recordBranch;  // null: no record
        const wchar_t* recordGuid;
    } cases[] = {
        {L"", 1, stereo, kRender, kSpeakersGuid},  // the default render endpoint
        {kOtherId, 1, six, kRender, kOtherGuid},
        {L"{0.0.1.00000000}.{mic}", 1, stereo, kCapture, kSpeakersGuid},
        {L"{0.0.0.00000000}.{noflow}", 1, stereo, kRender, kSpeakersGuid},  // kind 1 without IMMEndpoint
        {L"{0.0.0.00000000}.{nostore}", 0, std::vector<BYTE>(40, 0), nullptr, nullptr},
        {L"{0.0.0.00000000}.{nodevice}", 0, std::vector<BYTE>(40, 0), nullptr, nullptr},
        {L"{0.0.0.00000000}.{unknown}", 0, std::vector<BYTE>(40, 0), nullptr, nullptr},
        {L"{0.0.0.00000000}.{noguid}", 1, stereo, nullptr, nullptr},
        {L"{0.0.0.00000000}.{numberguid}", 1, stereo, nullptr, nullptr},
    };
    // The endpoint that has no record is disabled in the registry: it counts as enabled all the same.
    SwitchSysFx(kRender, kOtherGuid, 1);
    for (const auto& c : cases) {
        CAudioProperties properties;
        // An empty identifier stands for the default render endpoint, as in the first case.
        properties.SetDeviceId(Narrow(c.id).c_str());
        EXPECT_EQ(c.update, properties.UpdateDeviceFormat()) << Narrow(c.id);
        EXPECT_EQ(c.format, Bytes(properties.GetDeviceFormat())) << Narrow(c.id);
        if (c.recordBranch == nullptr) {
            EXPECT_EQ(nullptr, properties.GetEndpoint()) << Narrow(c.id);
            EXPECT_FALSE(properties.IsSysFxDisabled());
        } else {
            ASSERT_NE(nullptr, properties.GetEndpoint()) << Narrow(c.id);
            EXPECT_EQ(std::string(c.recordBranch) + "\\" + Narrow(c.recordGuid),
                      properties.GetEndpoint()->GetKeyPath());
        }
        EXPECT_EQ(Narrow(c.id), properties.GetDeviceId());
        properties.Reset();
        EXPECT_EQ(Narrow(c.id), properties.GetDeviceId()) << "the identifier stays";
        EXPECT_EQ(0, TestEnumeratorLiveObjects()) << Narrow(c.id);
    }
    CAudioProperties noRecord;
    noRecord.SetDeviceId("{0.0.0.00000000}.{noguid}");
    noRecord.UpdateDeviceFormat();
    // The format of this endpoint was read, so the answer depends on the missing record alone.
    EXPECT_TRUE(noRecord.IsFormatSupported(3, 0)) << "no record: system effects count as enabled";
    // TearDown covers the speakers' GUID but not this one, so the record made above is removed
    // here.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kRender) + "\\" + Narrow(kOtherGuid)).c_str());

    // No enumerator at all: nothing changes, and the next update opens the endpoint.
    CAudioProperties properties;
    enumerator.SetCreateFails(true);
    EXPECT_EQ(0, properties.UpdateDeviceFormat());
    enumerator.SetCreateFails(false);
    EXPECT_EQ(1, properties.UpdateDeviceFormat());
    // The new format is in the list, but the reset dropped the open endpoint and no enumerator can
    // be made. So the format must stay zero instead of showing the old or the new one.
    enumerator.SetEndpoints({Endpoint(kSpeakersId, kSpeakersGuid, six)});
    enumerator.SetCreateFails(true);
    properties.Reset();
    EXPECT_EQ(0, properties.UpdateDeviceFormat());
    EXPECT_EQ(std::vector<BYTE>(40, 0), Bytes(properties.GetDeviceFormat()));

    // The identifier is cut to 259 characters.
    properties.SetDeviceId(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(259, 'x'), properties.GetDeviceId());
}

TEST_F(AudioPropertiesTest, NotificationClientForwardsToItsListenerWhileRegistered)
{
    const TestEnumeratorInstall enumerator({Endpoint(kSpeakersId, kSpeakersGuid, MakeDeviceFormat(2, 48000, 16))});
    // Declared outside the block so that it outlives the CAudioProperties object, which holds it
    // while registered and unregisters when it ends.
    Listener listener;
    {
        CAudioProperties properties;
        // The interfaces it answers, with its counted references.
        const struct {
            IID iid;
            bool answered;
        } interfaces[] = {{__uuidof(IUnknown), true},
                          {__uuidof(IMMNotificationClient), true},
                          {__uuidof(IMMDevice), false},
                          {__uuidof(IPropertyStore), false}};
        for (const auto& i : interfaces) {
            // Starts as a value that is not null, so the null expected after a refusal proves that
            // QueryInterface wrote to it.
            void* object = reinterpret_cast<void*>(1);
            const HRESULT hr = properties.QueryInterface(i.iid, &object);
            EXPECT_EQ(i.answered ? S_OK : E_NOINTERFACE, hr);
            EXPECT_EQ(i.answered ? static_cast<IMMNotificationClient*>(&properties) : nullptr, object);
        }
        // The count starts at 0 and the two answered interfaces took one reference each, so this
        // call makes it 3. The three releases bring it back to 0, and the object is used further:
        // its life is bound to the block, not to the count.
        EXPECT_EQ(3u, properties.AddRef());
        EXPECT_EQ(2u, properties.Release());
        EXPECT_EQ(1u, properties.Release());
        EXPECT_EQ(0u, properties.Release());

        // Not registered: the notifications reach no listener.
        EXPECT_EQ(S_OK, properties.OnPropertyValueChanged(kSpeakersId, kPKeyAudioEngineDeviceFormat));
        EXPECT_EQ(S_OK, properties.OnDeviceAdded(kSpeakersId));
        EXPECT_EQ(S_OK, properties.OnDeviceRemoved(kSpeakersId));
        EXPECT_EQ(S_OK, properties.OnDefaultDeviceChanged(eRender, eConsole, kSpeakersId));

        ASSERT_TRUE(properties.RegisterNotification(&listener));
        EXPECT_EQ(1, TestEnumeratorRegisteredClients());
        // AddRef serves to read the count: 2 references from registering plus this one make 3. The
        // Release after it takes the extra one back.
        EXPECT_EQ(3u, properties.AddRef()) << "one reference for the registration, one the enumerator took";
        properties.Release();
        ASSERT_TRUE(TestEnumeratorNotifyPropertyChanged(kSpeakersId, kPKeyAudioEngineDeviceFormat));
        ASSERT_TRUE(TestEnumeratorNotifyStateChanged(kSpeakersId, DEVICE_STATE_UNPLUGGED));
        // The property arrives with pid 0, and DEVICE_STATE_UNPLUGGED has the value 8.
        EXPECT_EQ((std::vector<std::wstring>{L"property " + std::wstring(kSpeakersId) + L" 0",
                                              L"state " + std::wstring(kSpeakersId) + L" 8"}),
                  listener.calls);

        ASSERT_TRUE(properties.UnregisterNotification());
        EXPECT_EQ(0, TestEnumeratorRegisteredClients());
        // Just the reference taken here is left, so unregistering gave back both that registering
        // had taken.
        EXPECT_EQ(1u, properties.AddRef());
        properties.Release();
        // The answer is not checked, as no client is registered; what counts is that the listener
        // still has its two calls.
        TestEnumeratorNotifyStateChanged(kSpeakersId, DEVICE_STATE_ACTIVE);
        EXPECT_EQ(2u, listener.calls.size());
        EXPECT_FALSE(properties.UnregisterNotification()) << "nothing to unregister";

        // Reset unregisters; so does the end of the object.
        ASSERT_TRUE(properties.RegisterNotification(&listener));
        properties.Reset();
        EXPECT_EQ(0, TestEnumeratorRegisteredClients());
        ASSERT_TRUE(properties.RegisterNotification(&listener));
        EXPECT_EQ(1, TestEnumeratorRegisteredClients());

        // Without an enumerator there is no registration.
        CAudioProperties other;
        enumerator.SetCreateFails(true);
        EXPECT_FALSE(other.RegisterNotification(&listener));
        enumerator.SetCreateFails(false);
        // The one client is the first object; the failed attempt of the other neither added a
        // client nor removed it.
        EXPECT_EQ(1, TestEnumeratorRegisteredClients());
    }
    // The first object was still registered when the block ended, so its destructor must have
    // unregistered it.
    EXPECT_EQ(0, TestEnumeratorRegisteredClients());
    EXPECT_EQ(0, TestEnumeratorLiveObjects());
}

// Builds an endpoint with the two numbers the speaker search compares. It counts as a match with
// form factor 1 and selector 16.
TestEndpoint Speaker(const wchar_t* id, DWORD formFactor, DWORD selector)
{
    TestEndpoint endpoint(id);
    endpoint.Dword(kTestFormFactorProperty, formFactor).Dword(kTestA4A2Property, selector);
    return endpoint;
}

TEST_F(AudioPropertiesTest, SpeakerSearchKeepsTheLastMatchingSpeaker)
{
    TestEndpoint disabled = Speaker(L"disabled", 1, 16);
    disabled.state = DEVICE_STATE_DISABLED;
    TestEndpoint capture = Speaker(L"capture", 1, 16);
    capture.flow = eCapture;
    // The form factor is the text "1", which must not pass for the number 1.
    TestEndpoint textForm(L"text");
    textForm.Text(kTestFormFactorProperty, L"1").Dword(kTestA4A2Property, 16);
    TestEndpoint unreadable = Speaker(L"unreadable", 1, 16);
    unreadable.failingProperties = {kTestA4A2Property};
    TestEndpoint noStore = Speaker(L"nostore", 1, 16);
    noStore.failOpenPropertyStore = true;
    TestEndpoint noId = Speaker(L"noid", 1, 16);
    noId.failGetId = true;

    // In the first case "first" and "second" match, and the later one wins; "headphones" fails on
    // the form factor 3 and "other" on the selector 15. In the two cases with a broken endpoint in
    // the middle the walk ends there, so "first" is kept and "second" is not reached.
    const struct {
        std::vector<TestEndpoint> endpoints;
        std::string found;
    } cases[] = {
        {{Speaker(L"first", 1, 16), Speaker(L"headphones", 3, 16), Speaker(L"second", 1, 16),
          Speaker(L"other", 1, 15)},
         "second"},
        // Endpoints that are not listed, or whose properties do not match or cannot be read
        {{Speaker(L"first", 1, 16), disabled, capture, textForm, unreadable}, "first"},
        // The walk stops at a store that does not open, and at an identifier that cannot be read.
        {{Speaker(L"first", 1, 16), noStore, Speaker(L"second", 1, 16)}, "first"},
        {{Speaker(L"first", 1, 16), noId, Speaker(L"second", 1, 16)}, "first"},
        {{Speaker(L"headphones", 3, 16)}, ""},
    };
    const TestEnumeratorInstall enumerator({});
    for (const auto& c : cases) {
        enumerator.SetEndpoints(c.endpoints);
        CAudioProperties properties;
        // A known identifier shows what the search writes. It must survive the call with 1, and in
        // the last case, where no speaker matches, the call with 0 must replace it with an empty
        // one.
        properties.SetDeviceId("before");
        properties.FindSpeakerEndpointId(1);
        EXPECT_STREQ("before", properties.GetDeviceId()) << "another selector changes nothing";
        properties.FindSpeakerEndpointId(0);
        EXPECT_EQ(c.found, properties.GetDeviceId());
        EXPECT_EQ(0, TestEnumeratorLiveObjects());
    }
}

TEST_F(AudioPropertiesTest, FormFactorOfAnEndpoint)
{
    TestEndpoint text(L"text");
    text.Text(kTestFormFactorProperty, L"1");
    TestEndpoint unreadable = Speaker(L"unreadable", 3, 0);
    unreadable.failingProperties = {kTestFormFactorProperty};
    TestEndpoint noStore = Speaker(L"nostore", 3, 0);
    noStore.failOpenPropertyStore = true;
    // The endpoint "none" is in the list but has no properties, unlike "unknown" in the table,
    // which is not in the list.
    const TestEnumeratorInstall enumerator(
        {Speaker(L"headphones", 3, 0), text, unreadable, noStore, TestEndpoint(L"none")});

    const struct {
        const wchar_t* id;
        HRESULT answer;
        // 99 means that the output was left alone. It becomes 0 once the property store is open,
        // even if reading then fails, as for "unreadable"; without a store or a device it stays
        // 99.
        UINT32 formFactor;
    } cases[] = {
        {L"headphones", S_OK, 3},
        {L"text", S_OK, 0},  // another type
        {L"none", S_OK, 0},  // no such property
        {L"unreadable", E_FAIL, 0},
        {L"nostore", E_FAIL, 99},
        {L"unknown", S_FALSE, 99},
        {L"", S_FALSE, 99},
    };
    for (const auto& c : cases) {
        UINT32 formFactor = 99;
        EXPECT_EQ(c.answer, GetEndpointFormFactor(c.id, formFactor)) << Narrow(c.id);
        EXPECT_EQ(c.formFactor, formFactor) << Narrow(c.id);
    }
    // A missing enumerator gives the same answer as an unknown device: S_FALSE, with the output
    // untouched.
    enumerator.SetCreateFails(true);
    UINT32 formFactor = 99;
    EXPECT_EQ(S_FALSE, GetEndpointFormFactor(L"headphones", formFactor));
    EXPECT_EQ(99u, formFactor);
    EXPECT_EQ(0, TestEnumeratorLiveObjects());
}

// Wine's own render endpoint through the system's enumerator: the default format and the record.
TEST_F(AudioPropertiesTest, WinesDefaultRenderEndpoint)
{
    // No TestEnumeratorInstall is made in this test, so the object reaches the system's own
    // enumerator.
    CAudioProperties properties;
    ASSERT_EQ(1, properties.UpdateDeviceFormat());
    const WAVEFORMATEX& format = properties.GetDeviceFormat()->Format;
    EXPECT_EQ(2, format.nChannels);
    EXPECT_EQ(48000u, format.nSamplesPerSec);
    EXPECT_EQ(32, format.wBitsPerSample);
    EXPECT_EQ(0, properties.UpdateDeviceFormat());
    ASSERT_NE(nullptr, properties.GetEndpoint());
    EXPECT_TRUE(properties.GetEndpoint()->IsActive());
    EXPECT_TRUE(properties.IsFormatSupported(3, 0));

    const std::string fx = properties.GetEndpoint()->GetKeyPath() + "\\FxProperties";
    ASSERT_TRUE(WriteSysFxDisableValue(fx.c_str(), 1));
    EXPECT_FALSE(properties.IsFormatSupported(3, 0));
    // With the key gone the value is missing, which counts as enabled, so the format is accepted
    // again.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, fx.c_str());
    EXPECT_TRUE(properties.IsFormatSupported(3, 0));

    // Its identifier names the same endpoint.
    const std::wstring id = DefaultRenderEndpointId(eMultimedia);
    // An empty identifier would select the default endpoint by itself, and the comparison at the
    // end would then prove nothing about opening by identifier.
    ASSERT_NE(L"", id);
    const std::string narrowId = Narrow(id);
    UINT32 formFactor = 99;
    // S_FALSE, the answer for an endpoint that was not found, also passes SUCCEEDED. The check
    // that the value is no longer 99 is what shows that the endpoint was opened.
    EXPECT_TRUE(SUCCEEDED(GetEndpointFormFactor(id.c_str(), formFactor)));
    EXPECT_NE(99u, formFactor);
    CAudioProperties byId;
    byId.SetDeviceId(narrowId.c_str());
    EXPECT_EQ(1, byId.UpdateDeviceFormat());
    EXPECT_EQ(0, std::memcmp(properties.GetDeviceFormat(), byId.GetDeviceFormat(), 40));
}

}  // namespace
