// Endpoint records and effect discovery on a made-up set of endpoints: their multimedia-device
// keys written here, their identifiers served by the test device enumerator; and the identifier
// map and endpoint properties of Wine's own render endpoint.
#include <windows.h>

#include <mmdeviceapi.h>
#include <sddl.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApoInfo.h"
#include "EndpointDevice.h"
#include "EndpointKinds.h"
#include "EndpointPropertyKeys.h"
#include "HResultError.h"
#include "Handles.h"
#include "KeySecuritySupport.h"
#include "MyAPOList.h"
#include "MyEndpoint.h"
#include "MyEndpointList.h"
#include "RegistryUtils.h"
#include "TestEndpoints.h"

namespace {

using Names = std::vector<std::string>;

// The HRESULT that the call raised as the class library's error; S_OK when it raised none.
HRESULT RaisedError(const std::function<void()>& call)
{
    // Only the class library's error becomes a return value; an exception of another type leaves
    // this function and fails the test that called it.
    try {
        call();
    } catch (const CHResultError& error) {
        return error.Error();
    }
    return S_OK;
}

// Each branch has one subkey per endpoint, named by the endpoint's GUID. The fixture deletes both
// branches whole, before and after every test.
constexpr const char* kRender = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Render";
constexpr const char* kCapture = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\MMDevices\\Audio\\Capture";
// Names of the values below "FxProperties" that hold an effect's class id. Kind 2 uses the one
// ending in ",2"; kinds 1 and 3 use the one ending in ",1".
constexpr const char* kLocalEffectValue = "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},1";
constexpr const char* kGlobalEffectValue = "{d04e05a6-594b-4fb6-a80d-01af5eed7d1d},2";

// Effect classes registered here: two of our own and built-in ones of each kind.
constexpr const char* kOurFx = "{0A0A0A0A-1111-2222-3333-444444444444}";
constexpr const char* kOtherFx = "{0B0B0B0B-1111-2222-3333-444444444444}";
// SetUp does not register this class, and the tests depend on that: lists must drop it, and its
// name must fall back to the class id.
constexpr const char* kUnregisteredFx = "{0C0C0C0C-1111-2222-3333-444444444444}";
// Expected in the list of every kind. Saved lists are compared as exact text, so the mixed case of
// this spelling matters there.
constexpr const char* kBuiltInAll = "{902445EE-6CB4-45f8-A14F-A34C3FECBA34}";
// Expected in the list of kind 1 only; the next one belongs to kinds 2 and 3, the last to kind 3.
constexpr const char* kBuiltInKind1 = "{62dc1a93-ae24-464c-a43e-452f824c4250}";
constexpr const char* kBuiltInKind23 = "{637C490D-EEE3-4C0A-973F-371958802DA2}";
constexpr const char* kBuiltInKind3 = "{eeeeee85-667f-4aac-b04f-fb6ba4c6ac6c}";

// Creates the key when it is missing; a null name writes the key's default value. The size counts
// the terminating zero, which REG_SZ data includes. A failed ASSERT leaves only this helper, so
// the calling test is marked as failed but runs on.
void SetText(const char* path, const char* name, const char* text)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_LOCAL_MACHINE, path, name, REG_SZ, text,
                                             static_cast<DWORD>(strlen(text) + 1)));
}
void SetDword(const std::string& path, const char* name, DWORD value)
{
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, REG_DWORD, &value, sizeof(value)));
}
// The module path is the default value of "InprocServer32", where COM looks for it. No module is
// put at that path; the tests need only the registration.
void RegisterClass(const char* clsid, const char* module)
{
    SetText(("Software\\Classes\\CLSID\\" + std::string(clsid) + "\\InprocServer32").c_str(), nullptr, module);
}
// The first call passes no buffer and learns the size, the second fetches the data. Any registry
// type is accepted, so callers check the type themselves.
bool ReadRaw(const std::string& path, const char* name, DWORD& type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_ANY, &type, data.data(), &size) ==
           ERROR_SUCCESS;
}
bool HasValue(const std::string& path, const char* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    return ReadRaw(path, name, type, data);
}
std::string Text(const std::string& path, const char* name)
{
    return ReadRegString(HKEY_LOCAL_MACHINE, path.c_str(), name);
}
// A missing value or one of another type gives 0xDEADBEEF, which cannot be mistaken for the 0 or 1
// that the tests expect.
DWORD Dword(const std::string& path, const char* name)
{
    DWORD value = 0, size = sizeof(value);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    return value;
}
// The owner of a key as a SID string, or a text in parentheses when a step fails, so that a
// failure shows up in the comparison. READ_CONTROL is the right needed to read the owner.
std::string OwnerOf(const std::string& path)
{
    HKEY raw = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, READ_CONTROL, &raw) != ERROR_SUCCESS)
        return "(no key)";
    const UniqueKey key(raw);
    // The owner pointer obtained below points into this buffer, so the buffer must live until the
    // SID is converted. A descriptor of more than 4096 bytes would end in "(unreadable)".
    std::vector<BYTE> descriptor(4096);
    DWORD size = static_cast<DWORD>(descriptor.size());
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    char* text = nullptr;
    if (RegGetKeySecurity(key.get(), OWNER_SECURITY_INFORMATION, descriptor.data(), &size) != ERROR_SUCCESS ||
        !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || !ConvertSidToStringSidA(owner, &text))
        return "(unreadable)";
    // The converted text is allocated by the system and has to be freed here. The returned string
    // is built from it before this guard is destroyed.
    const UniqueLocalMem freeText(text);
    return text;
}

// One made-up endpoint: its multimedia-device key and what the enumerator says of it.
struct MadeUpEndpoint
{
    const char* guid;  // the key's name, in the case Windows writes it
    // It also picks the name of the effect value: the global one for kEndpointRenderGlobal, the
    // local one for any other kind.
    uint32_t kind;     // selects the branch
    // Written unchanged. The tests expect 1 and 0x10000001 to count as active, 4 and 0x10004 as
    // inactive, so higher bits must not disturb the decision.
    DWORD deviceState;
    const char* description;
    const char* adapter;
    const char* effect;   // null: no "FxProperties" key
    DWORD sysFxDisable;   // written only with an effect key; 0xFFFFFFFF: not written
};

// Only the capture kind leads to the capture branch; any other number lands in the render branch.
// Kinds 1 and 2 with the same GUID therefore share one key.
std::string KeyOf(const MadeUpEndpoint& e)
{
    return std::string(e.kind == kEndpointCapture ? kCapture : kRender) + "\\" + e.guid;
}

// Writing a value creates the keys on its path, so none is created separately. Without an effect
// "FxProperties" is not created at all, and sysFxDisable is then ignored.
void WriteEndpointKeys(const MadeUpEndpoint& e)
{
    const std::string key = KeyOf(e);
    SetDword(key, "DeviceState", e.deviceState);
    SetText((key + "\\Properties").c_str(), "{a45c254e-df1c-4efd-8020-67d146a850e0},2", e.description);
    SetText((key + "\\Properties").c_str(), "{b3f8fa53-0004-438e-9003-51a46e139bfc},6", e.adapter);
    if (e.effect != nullptr) {
        SetText((key + "\\FxProperties").c_str(), e.kind == kEndpointRenderGlobal ? kGlobalEffectValue
                                                                                  : kLocalEffectValue,
                e.effect);
        if (e.sysFxDisable != 0xFFFFFFFF)
            SetDword(key + "\\FxProperties", kSysFxDisableValue, e.sysFxDisable);
    }
}

// Widens character by character, which is right only for ASCII text such as identifiers and GUIDs.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Every test starts with empty endpoint branches and six registered effect classes. A test writes
// its endpoints first and builds records or lists afterwards, because these read the registry when
// they are constructed.
class EndpointRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the endpoints of a test are in the branches, whatever the device API wrote before.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRender);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCapture);
        RegisterClass(kOurFx, "C:\\Effects\\OurFx.dll");
        RegisterClass(kOtherFx, "OtherFx.dll");
        RegisterClass(kBuiltInAll, "C:\\Windows\\System32\\BuiltIn.dll");
        RegisterClass(kBuiltInKind1, "C:\\Windows\\System32\\BuiltIn1.dll");
        RegisterClass(kBuiltInKind23, "C:\\Windows\\System32\\BuiltIn23.dll");
        RegisterClass(kBuiltInKind3, "C:\\Windows\\System32\\BuiltIn3.dll");
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    // Runs after the locals of the test body are destroyed, so lists, records and the installed
    // enumerator are gone before COM is closed.
    void TearDown() override
    {
        CoUninitialize();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRender);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCapture);
        // Removes what a test left under the company key, so that the next one does not start with
        // its leftovers.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
        for (const char* clsid : {kOurFx, kOtherFx, kBuiltInAll, kBuiltInKind1, kBuiltInKind23, kBuiltInKind3})
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\CLSID\\" + std::string(clsid)).c_str());
    }

    // Reads the list back from the registry instead of from a CMyAPOList, so it shows what was
    // really saved and in which order.
    static Names SavedList(const char* name)
    {
        Names list;
        ReadApoGuidList(name, list);
        return list;
    }
};

TEST_F(EndpointRecordsTest, EffectNamesAndKnownClasses)
{
    const struct {
        const char* clsid;
        bool registered;
        std::string name;
    } effects[] = {
        {kOurFx, true, "OurFx.dll"},               // the module's file name
        {kOtherFx, true, "OtherFx.dll"},           // a module path without folders
        {kUnregisteredFx, false, kUnregisteredFx}, // the class id
        {nullptr, false, ""},
    };
    for (const auto& e : effects) {
        ApoInfo effect(e.clsid);
        EXPECT_EQ(e.registered, effect.IsRegistered()) << e.name;
        EXPECT_EQ(e.name, effect.GetName());
        EXPECT_EQ(e.clsid != nullptr ? e.clsid : "", effect.GetClsid());
    }

    // Being known is narrower than being built in: the classes bound to kind 1 and to kinds 2 and
    // 3 join their lists, yet count as unknown here. The comparison ignores case.
    const struct {
        const char* clsid;
        bool known;
    } known[] = {
        {"{902445ee-6cb4-45F8-a14f-a34c3fecba34}", true},  // a class of every kind, in other case
        {"{919E321F-A0D6-460d-9333-1A0FAD222AB7}", true},
        {"{EEEEEE85-667F-4AAC-B04F-FB6BA4C6AC6C}", true},
        {kBuiltInKind1, false},
        {kBuiltInKind23, false},
        {kOurFx, false},
    };
    for (const auto& k : known)
        EXPECT_EQ(k.known, IsKnownApoClsid(ApoInfo(k.clsid))) << k.clsid;
}

TEST_F(EndpointRecordsTest, RecordReadsStateAndSystemEffectsSwitch)
{
    // The switch is a "disable" value, so its meaning is reversed: missing or 0 means that effects
    // are enabled, and any other number, such as 7, that they are disabled.
    const struct {
        MadeUpEndpoint endpoint;
        bool active;
        bool sysFxEnabled;
    } cases[] = {
        {{"{10000000-0000-0000-0000-000000000001}", 1, 1, "A", "X", nullptr, 0}, true, true},  // no FxProperties
        {{"{10000000-0000-0000-0000-000000000002}", 2, 0x10000001, "A", "X", kOurFx, 1}, true, false},
        {{"{10000000-0000-0000-0000-000000000003}", 1, 4, "A", "X", kOurFx, 0}, false, true},
        {{"{10000000-0000-0000-0000-000000000004}", 3, 0x10004, "A", "X", kOurFx, 0xFFFFFFFF}, false, true},
        {{"{10000000-0000-0000-0000-000000000005}", 3, 1, "A", "X", kOurFx, 7}, true, false},
    };
    for (const auto& c : cases) {
        WriteEndpointKeys(c.endpoint);
        const CMyEndpoint record(c.endpoint.kind, c.endpoint.guid);
        EXPECT_EQ(KeyOf(c.endpoint), record.GetKeyPath());
        EXPECT_EQ(c.endpoint.guid, record.GetEndpointGuid());
        EXPECT_EQ(c.endpoint.deviceState, record.GetDeviceState()) << c.endpoint.guid;
        EXPECT_EQ(c.active, record.IsActive()) << c.endpoint.guid;
        EXPECT_EQ(c.sysFxEnabled, record.IsSysFxEnabled()) << c.endpoint.guid;
        EXPECT_FALSE(record.IsDefault());
        EXPECT_EQ("", record.GetDescription()) << "the short record reads no description";
        EXPECT_EQ("", record.GetApoInfo().GetClsid());
    }

    // A record of an endpoint with no key at all; Refresh follows the registry.
    CMyEndpoint record(kEndpointRenderLocal, "{10000000-0000-0000-0000-0000000000FF}");
    // Missing values read as state 0, which is inactive, and as effects enabled.
    EXPECT_EQ(0u, record.GetDeviceState());
    EXPECT_TRUE(record.IsSysFxEnabled());
    const std::string key = std::string(kRender) + "\\{10000000-0000-0000-0000-0000000000FF}";
    SetDword(key, "DeviceState", 1);
    SetDword(key + "\\FxProperties", kSysFxDisableValue, 1);
    record.Refresh();
    EXPECT_TRUE(record.IsActive());
    EXPECT_FALSE(record.IsSysFxEnabled());
}

TEST_F(EndpointRecordsTest, InstallingAnEffectTakesTheKeysAndWritesTheKindsValue)
{
    const struct {
        uint32_t kind;
        const char* valueName;
    } kinds[] = {{1, kLocalEffectValue}, {2, kGlobalEffectValue}, {3, kLocalEffectValue}};
    for (const auto& k : kinds) {
        // Starts with another class and with effects disabled, so that both the replaced class and
        // the changed switch can be seen.
        const MadeUpEndpoint e = {"{20000000-0000-0000-0000-000000000001}", k.kind, 1, "A", "X", kOtherFx, 1};
        WriteEndpointKeys(e);
        const std::string fx = KeyOf(e) + "\\FxProperties";
        CMyEndpoint record(k.kind, e.guid);
        ASSERT_FALSE(record.IsSysFxEnabled());

        ASSERT_TRUE(record.SetFxClsid(kOurFx)) << k.kind;
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(ReadRaw(fx, k.valueName, type, data));
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
        EXPECT_EQ(std::string(kOurFx), Text(fx, k.valueName));
        EXPECT_EQ(kOurFx, record.GetApoInfo().GetClsid());
        EXPECT_EQ("OurFx.dll", record.GetApoInfo().GetName());
        // Both keys now belong to the administrators.
        EXPECT_EQ("S-1-5-32-544", OwnerOf(KeyOf(e)));
        EXPECT_EQ("S-1-5-32-544", OwnerOf(fx));

        // Enabling writes 0 instead of deleting the value; had it been deleted, Dword would give
        // 0xDEADBEEF below.
        ASSERT_TRUE(record.EnableSysFx());
        EXPECT_TRUE(record.IsSysFxEnabled());
        EXPECT_EQ(0u, Dword(fx, kSysFxDisableValue));

        // An empty class id removes the value, and the record's effect with it.
        ASSERT_TRUE(record.SetFxClsid(""));
        EXPECT_FALSE(HasValue(fx, k.valueName));
        EXPECT_FALSE(record.GetApoInfo().IsRegistered());
        // All three turns use the same GUID, and kinds 1 and 2 the same branch. Without this, the
        // second turn would find keys whose owner has already been changed.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, KeyOf(e).c_str());
    }
}

TEST_F(EndpointRecordsTest, EffectListsKeepTheSavedClassesThenTheBuiltInOnesOfTheKind)
{
    // Only kind 1 starts with a saved list. Loading it drops kUnregisteredFx and keeps kOurFx and
    // kBuiltInKind1 in order; of the built-in classes of the kind only kBuiltInAll is then
    // missing, so it goes to the end.
    ASSERT_EQ(ERROR_SUCCESS, WriteApoGuidList("GUIDs_LFX", {kOurFx, kUnregisteredFx, kBuiltInKind1}));
    // The order of the rows matters. Kind 7 saves a capture list of one class, and kind 3 loads it
    // and adds two more. The other way round, kind 7 would find three classes.
    const struct {
        uint32_t kind;
        const char* value;
        Names saved;
    } lists[] = {
        // the saved list without its unregistered class, then the built-in classes not in it yet
        {1, "GUIDs_LFX", {kOurFx, kBuiltInKind1, kBuiltInAll}},
        {2, "GUIDs", {kBuiltInAll, kBuiltInKind23}},
        // another kind: the classes of every kind, in the capture list (which kind 3 then loads)
        {7, "GUIDs_Capture", {kBuiltInAll}},
        {3, "GUIDs_Capture", {kBuiltInAll, kBuiltInKind23, kBuiltInKind3}},
    };
    for (const auto& l : lists) {
        // Construction loads the saved list and adds the built-in classes in memory; Save then
        // writes the result, which is what gets compared.
        CMyAPOList list(l.kind);
        list.Save();
        EXPECT_EQ(l.saved, SavedList(l.value)) << l.kind;
    }

    CMyAPOList list(kEndpointRenderGlobal);
    // Known in another case: nothing is added, but the list is saved.
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kApoControlKey, "GUIDs");
    // The value has just been deleted, so it can only be there again because this call saved the
    // list, although the class was already in it.
    list.Add("{902445ee-6cb4-45f8-a14f-a34c3fecba34}", true);
    EXPECT_EQ((Names{kBuiltInAll, kBuiltInKind23}), SavedList("GUIDs"));
    // Not registered: the same.
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kApoControlKey, "GUIDs");
    list.Add(kUnregisteredFx, true);
    EXPECT_EQ((Names{kBuiltInAll, kBuiltInKind23}), SavedList("GUIDs"));
    // Added without saving, then saved.
    list.Add(kOtherFx, false);
    // With false as the second argument the class is only in memory, and the registry still has
    // the two classes from before.
    EXPECT_EQ((Names{kBuiltInAll, kBuiltInKind23}), SavedList("GUIDs"));
    list.Save();
    EXPECT_EQ((Names{kBuiltInAll, kBuiltInKind23, kOtherFx}), SavedList("GUIDs"));
    list.RemoveAll();
    list.Save();
    // The built-in classes do not come back on Save; they are added when a list is constructed, so
    // an emptied list can be saved as empty.
    EXPECT_EQ(Names{}, SavedList("GUIDs"));
}

// Three render endpoints in the registry and what the enumerator knows of them.
const MadeUpEndpoint kSpeakers = {"{30000000-0000-0000-0000-00000000000a}", 1, 1, "Speakers", "Morvane HD Audio",
                                  kOurFx, 0};
// Active despite the high bit in its state, but not in state exactly 1, which
// IsEndpointActiveWithFx asks for. It has no "FxProperties" key, so its effects count as enabled.
const MadeUpEndpoint kHeadphones = {"{30000000-0000-0000-0000-00000000000b}", 1, 0x10000001, "Headphones",
                                    "Morvane HD Audio", nullptr, 0};
// Inactive, with effects disabled, and not among the served endpoints, so its record has no
// identifier. Its description differs from that of kSpeakers only in case, so one search by
// description finds both.
const MadeUpEndpoint kOldSpeakers = {"{30000000-0000-0000-0000-00000000000c}", 1, 4, "SPEAKERS", "USB Audio",
                                     kOtherFx, 1};
const MadeUpEndpoint kMicrophone = {"{30000000-0000-0000-0000-00000000000d}", 3, 1, "Microphone",
                                    "Morvane HD Audio", nullptr, 0};

// The prefix tells the data flow: "{0.0.1." for capture, "{0.0.0." for render. The GUID keeps its
// lower-case letters, while the list's identifier map is in upper case.
std::string IdOf(const MadeUpEndpoint& e)
{
    return std::string(e.kind == kEndpointCapture ? "{0.0.1.00000000}." : "{0.0.0.00000000}.") + e.guid;
}

// The GUID property is the link between the two sides: the registry knows an endpoint by its GUID,
// the enumerator by its identifier, and the list joins them through this property.
TestEndpoint Served(const MadeUpEndpoint& e, bool isDefault)
{
    TestEndpoint endpoint(Wide(IdOf(e)));
    endpoint.flow = e.kind == kEndpointCapture ? eCapture : eRender;
    endpoint.isDefault = isDefault;
    endpoint.Text(kTestGuidProperty, Wide(e.guid));
    return endpoint;
}

// Besides the good endpoints, two fail at different steps: one opens its property store but fails
// to read the GUID, the other cannot open the store at all. Neither may stop the rest from being
// mapped.
std::vector<TestEndpoint> ServedSet()
{
    TestEndpoint unreadable(L"{0.0.0.00000000}.{30000000-0000-0000-0000-0000000000ee}");
    unreadable.Text(kTestGuidProperty, L"{30000000-0000-0000-0000-0000000000EE}");
    unreadable.failingProperties = {kTestGuidProperty};
    TestEndpoint noStore(L"{0.0.0.00000000}.{30000000-0000-0000-0000-0000000000ef}");
    noStore.Text(kTestGuidProperty, L"{30000000-0000-0000-0000-0000000000EF}");
    noStore.failOpenPropertyStore = true;
    // A second endpoint with the headphones' GUID: the later one is mapped.
    TestEndpoint headphonesAgain(L"{0.0.0.00000000}.{later}");
    // This identifier differs from IdOf(kHeadphones), so a lookup that gives "{LATER}" proves
    // which of the two was mapped. It has to come after the headphones in the returned order.
    headphonesAgain.Text(kTestGuidProperty, Wide(kHeadphones.guid));
    // One default endpoint for each data flow: the speakers for render, the microphone for
    // capture.
    return {Served(kSpeakers, true), Served(kHeadphones, false), unreadable, noStore, headphonesAgain,
            Served(kMicrophone, true)};
}

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST_F(EndpointRecordsTest, EndpointListReadsEveryRecordWithItsIdentifier)
{
    for (const MadeUpEndpoint& e : {kSpeakers, kHeadphones, kOldSpeakers, kMicrophone})
        WriteEndpointKeys(e);
    // Has to be installed before a list is constructed, since that is when the list asks the
    // enumerator for identifiers and the default endpoint.
    const TestEnumeratorInstall enumerator(ServedSet());

    {
        // Construction also saves the effect classes it meets. No list is saved yet, so the two
        // built-in classes of kind 1 come first, followed by kOurFx and kOtherFx from the
        // speakers' records; the headphones have no effect to add.
        CMyEndpointList render(kEndpointRenderLocal);
        // The identifier map covers both data flows, in upper case; endpoints whose GUID cannot be
        // read are left out.
        EXPECT_EQ(Upper(IdOf(kSpeakers)), render.LookupDeviceId(Upper(kSpeakers.guid)));
        EXPECT_EQ("{0.0.0.00000000}.{LATER}", render.LookupDeviceId(Upper(kHeadphones.guid)));
        EXPECT_EQ(Upper(IdOf(kMicrophone)), render.LookupDeviceId(Upper(kMicrophone.guid)));
        EXPECT_EQ("", render.LookupDeviceId("{30000000-0000-0000-0000-0000000000EE}"));
        EXPECT_EQ("", render.LookupDeviceId("{30000000-0000-0000-0000-0000000000EF}"));
        EXPECT_EQ("", render.LookupDeviceId(kSpeakers.guid)) << "the map is looked up in upper case";

        // In the order of the registry keys, whose GUIDs end in a, b and c. The old speakers get
        // an empty identifier because the enumerator does not serve them.
        const struct {
            const MadeUpEndpoint& e;
            std::string deviceId;
            bool isDefault;
            bool sysFxEnabled;
            bool active;
        } records[] = {
            {kSpeakers, Upper(IdOf(kSpeakers)), true, true, true},
            {kHeadphones, "{0.0.0.00000000}.{LATER}", false, true, true},
            {kOldSpeakers, "", false, false, false},
        };
        // An ASSERT, because with fewer records GetAt below would raise an error out of the test.
        // The microphone is in the other branch and does not count.
        ASSERT_EQ(3u, render.GetCount());
        for (size_t i = 0; i < 3; ++i) {
            const CMyEndpoint* record = render.GetAt(i);
            const auto& want = records[i];
            EXPECT_EQ(want.e.guid, record->GetEndpointGuid());
            EXPECT_EQ(KeyOf(want.e), record->GetKeyPath());
            EXPECT_EQ(want.e.description, record->GetDescription());
            EXPECT_EQ(want.e.adapter, record->GetAdapterName());
            EXPECT_EQ(want.e.effect != nullptr ? want.e.effect : "", record->GetApoInfo().GetClsid());
            EXPECT_EQ(want.deviceId, record->GetDeviceId());
            EXPECT_EQ(want.isDefault, record->IsDefault()) << want.e.guid;
            EXPECT_EQ(want.sysFxEnabled, record->IsSysFxEnabled()) << want.e.guid;
            EXPECT_EQ(want.active, record->IsActive()) << want.e.guid;
            EXPECT_EQ(want.e.deviceState, record->GetDeviceState());
            EXPECT_EQ(kEndpointRenderLocal, record->GetKind());
        }
        // Index 3 is the first one past the end, and size_t(-1) the largest there is; both must
        // raise the error instead of giving a null pointer.
        EXPECT_EQ(E_INVALIDARG, RaisedError([&] { render.GetAt(3); }));
        EXPECT_EQ(E_INVALIDARG, RaisedError([&] { render.GetAt(size_t(-1)); }));

        // Pointers are compared: the Find methods return the list's own records, not copies.
        EXPECT_EQ(render.GetAt(0), render.FindDefault());
        EXPECT_EQ(render.GetAt(2), render.FindInactive());
        EXPECT_EQ(render.GetAt(2), render.FindByClsid("{0b0b0b0b-1111-2222-3333-444444444444}"));
        EXPECT_EQ(nullptr, render.FindByClsid(kUnregisteredFx));
        // Active with effects: exactly state 1 and the switch off, looked up by the exact text.
        EXPECT_TRUE(render.IsEndpointActiveWithFx(Upper(IdOf(kSpeakers)).c_str()));
        EXPECT_FALSE(render.IsEndpointActiveWithFx(IdOf(kSpeakers).c_str()));
        // The headphones are active and their effects are enabled, but their state is 0x10000001
        // and not exactly 1.
        EXPECT_FALSE(render.IsEndpointActiveWithFx("{0.0.0.00000000}.{LATER}"));
        EXPECT_FALSE(render.IsEndpointActiveWithFx("none"));

        // The effect classes found on the endpoints join the kind's saved list.
        EXPECT_EQ((Names{kBuiltInAll, kBuiltInKind1, kOurFx, kOtherFx}), SavedList("GUIDs_LFX"));

        CMyEndpointList capture(kEndpointCapture);
        ASSERT_EQ(1u, capture.GetCount());
        EXPECT_EQ(kMicrophone.guid, capture.GetAt(0)->GetEndpointGuid());
        EXPECT_TRUE(capture.GetAt(0)->IsDefault());
        EXPECT_EQ(nullptr, capture.FindInactive());
    }
    // Checked after the inner block, when both lists are destroyed; 0 shows that they released
    // every enumerator object they obtained.
    EXPECT_EQ(0, TestEnumeratorLiveObjects());

    // Without a default endpoint no record is the default one, not even those without identifier.
    TestEndpoint speakers = Served(kSpeakers, false);
    // Now nothing is the default, and the headphones and old speakers have no identifier.
    // Comparing their empty identifier with an empty default one would wrongly match, which is
    // what the null result rules out.
    enumerator.SetEndpoints({speakers});
    CMyEndpointList render(kEndpointRenderLocal);
    ASSERT_EQ(3u, render.GetCount());
    EXPECT_EQ(nullptr, render.FindDefault());
}

TEST_F(EndpointRecordsTest, InstallationMatchesByDescriptionOrGuid)
{
    for (const MadeUpEndpoint& e : {kSpeakers, kHeadphones, kOldSpeakers})
        WriteEndpointKeys(e);
    const TestEnumeratorInstall enumerator(ServedSet());
    CMyEndpointList render(kEndpointRenderLocal);
    const std::string speakersFx = KeyOf(kSpeakers) + "\\FxProperties";
    const std::string headphonesFx = KeyOf(kHeadphones) + "\\FxProperties";
    const std::string oldFx = KeyOf(kOldSpeakers) + "\\FxProperties";

    // No match: false, and nothing is written.
    Names guids, previous;
    EXPECT_FALSE(render.InstallApo("Line Out", kBuiltInAll, true, &guids, &previous));
    // The lists are filled for matching endpoints only, and the switch of the old speakers keeps
    // its 1 even though enabling was asked for.
    EXPECT_TRUE(guids.empty());
    EXPECT_EQ(kOurFx, Text(speakersFx, kLocalEffectValue));
    EXPECT_EQ(1u, Dword(oldFx, kSysFxDisableValue));

    // By description, ignoring case: both speakers, in record order.
    EXPECT_TRUE(render.InstallApo("speakers", kBuiltInAll, true, &guids, &previous));
    // The two lists run in parallel: the first GUID belongs to the first previous class id, so a
    // caller can put each endpoint back as it was.
    EXPECT_EQ((Names{kSpeakers.guid, kOldSpeakers.guid}), guids);
    EXPECT_EQ((Names{kOurFx, kOtherFx}), previous);
    EXPECT_EQ(kBuiltInAll, Text(speakersFx, kLocalEffectValue));
    EXPECT_EQ(kBuiltInAll, Text(oldFx, kLocalEffectValue));
    EXPECT_EQ(0u, Dword(oldFx, kSysFxDisableValue));
    // The list's own record follows the installation without a call of Refresh.
    EXPECT_TRUE(render.GetAt(2)->IsSysFxEnabled());
    // Two records now carry this class; the first in record order is returned.
    EXPECT_EQ(render.GetAt(0), render.FindByClsid(kBuiltInAll));

    // By GUID, ignoring case, without the lists and without enabling effects.
    EXPECT_TRUE(render.InstallApo("{30000000-0000-0000-0000-00000000000B}", kOtherFx, false, nullptr, nullptr));
    // The headphones had no "FxProperties" key, so the installation has to create it.
    EXPECT_EQ(kOtherFx, Text(headphonesFx, kLocalEffectValue));
    EXPECT_FALSE(HasValue(headphonesFx, kSysFxDisableValue));

    // A key that refuses the write: that endpoint fails, the others are still installed.
    SetKeySecurity(oldFx.c_str(), DACL_SECURITY_INFORMATION, "D:(D;;0x6;;;WD)(A;;KA;;;BA)");
    // In the descriptor just set, the entry that denies everyone stands before the one that allows
    // the administrators, so it also holds for them. The lists are emptied so that the checks see
    // only what the next call reports.
    guids.clear();
    previous.clear();
    // False as soon as one matching endpoint fails, even though another was installed. The GUID
    // list tells which ones succeeded, and the failed endpoint keeps the class from before.
    EXPECT_FALSE(render.InstallApo("Speakers", kOurFx, false, &guids, &previous));
    EXPECT_EQ(Names{kSpeakers.guid}, guids);
    EXPECT_EQ(kOurFx, Text(speakersFx, kLocalEffectValue));
    EXPECT_EQ(kBuiltInAll, Text(oldFx, kLocalEffectValue));
}

// Wine's own render endpoint, through the system's device enumerator. Wine writes the endpoint's
// keys when its device API first loads in the process, which is in this test (the tests before it
// empty the branches and use the test enumerator).
TEST_F(EndpointRecordsTest, WinesRenderEndpointIsMappedAndItsPropertiesWritten)
{
    // This call comes first because SetUp emptied the branches: it loads the device API, which
    // writes the endpoint's keys, and the list constructed below needs them.
    const std::wstring wideId = DefaultRenderEndpointId();
    ASSERT_NE(L"", wideId);
    const std::string id(wideId.begin(), wideId.end());
    EXPECT_EQ(Upper(id), GetDefaultEndpointId(false));

    CMyEndpointList render(kEndpointRenderLocal);
    const CMyEndpoint* record = render.FindDefault();
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(Upper(id), record->GetDeviceId());
    // The identifier contains the GUID that names the registry key; both are put in upper case
    // because their spelling may differ.
    EXPECT_NE(std::string::npos, Upper(id).find(Upper(record->GetEndpointGuid())));
    EXPECT_TRUE(record->IsActive());
    EXPECT_TRUE(record->IsSysFxEnabled());

    // A 32-bit property written and read back through the property store.
    const PROPERTYKEY made = {{0x0D0D0D0D, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}}, 3};
    // Starts with text so that the check after the call shows that success clears the error.
    std::string error = "left over";
    ASSERT_TRUE(SetEndpointPropertyDword(id.c_str(), made, 0x12345678, error)) << error;
    EXPECT_EQ("", error);
    uint32_t value = 0;
    ASSERT_TRUE(GetEndpointPropertyDword(id.c_str(), made, value, error)) << error;
    EXPECT_EQ(0x12345678u, value);
    // The form factor of a missing device: the failing step's error text.
    EXPECT_FALSE(GetEndpointPropertyDword("{0.0.0.00000000}.{none}", kPKeyAudioEndpointFormFactor, value, error));
    EXPECT_NE("", error);
    // A failed HRESULT has its top bit set and is printed as a signed number, hence the minus
    // sign. Only the start is compared, as the description comes from the system.
    EXPECT_EQ(0u, error.find("Error code = -")) << error;
}

TEST_F(EndpointRecordsTest, PropertyReadsOfOtherTypesAndFailingSteps)
{
    TestEndpoint speakers(L"{0.0.0.00000000}.{speakers}");
    // The form factor is stored as text although it is read as a number, while the second property
    // has the expected type.
    speakers.Text(kTestFormFactorProperty, L"not a number").Dword(kTestA4A2Property, 16);
    TestEndpoint noStore(L"{0.0.0.00000000}.{nostore}");
    noStore.failOpenPropertyStore = true;
    const TestEnumeratorInstall enumerator({speakers, noStore});

    uint32_t value = 5;
    std::string error = "left over";
    EXPECT_TRUE(GetEndpointPropertyDword("{0.0.0.00000000}.{speakers}", kPKeySpeakerSelector, value, error));
    EXPECT_EQ(16u, value);
    EXPECT_EQ("", error);
    // Set back to 5 because the read before left 16 in it; the check below can then tell that a
    // failed read leaves the output alone.
    value = 5;
    EXPECT_FALSE(GetEndpointPropertyDword("{0.0.0.00000000}.{speakers}", kPKeyAudioEndpointFormFactor, value, error));
    EXPECT_EQ(5u, value);
    EXPECT_EQ("", error) << "another type is no error";
    // False has two meanings, told apart by the error text: empty when the property has another
    // type, filled when a step such as opening the store failed.
    EXPECT_FALSE(GetEndpointPropertyDword("{0.0.0.00000000}.{nostore}", kPKeySpeakerSelector, value, error));
    EXPECT_EQ(FormatWin32ErrorText(E_FAIL), error);
    EXPECT_FALSE(SetEndpointPropertyDword("{0.0.0.00000000}.{nostore}", kPKeySpeakerSelector, 1, error));
    EXPECT_EQ(FormatWin32ErrorText(E_FAIL), error);

    // Writing a number replaces the text stored before, so the same read that failed above now
    // succeeds.
    ASSERT_TRUE(SetEndpointPropertyDword("{0.0.0.00000000}.{speakers}", kPKeyAudioEndpointFormFactor, 1, error));
    EXPECT_TRUE(GetEndpointPropertyDword("{0.0.0.00000000}.{speakers}", kPKeyAudioEndpointFormFactor, value, error));
    EXPECT_EQ(1u, value);
    EXPECT_EQ(0, TestEnumeratorLiveObjects());
}

// An allocator that refuses any one allocation of more items than it has room for.
template <class T>
struct ScarceAllocator
{
    using value_type = T;
    // Points to a limit owned by the test, shared by all copies of the allocator, including those
    // for other item types. The limit must outlive the container.
    size_t* room;
    explicit ScarceAllocator(size_t* items) : room(items) {}
    template <class U>
    ScarceAllocator(const ScarceAllocator<U>& other) : room(other.room)
    {
    }
    T* allocate(size_t count)
    {
        // The limit holds for each request alone and is not used up: with room for 4, any number
        // of requests for up to 4 items succeed, and one for 5 fails.
        if (count > *room)
            throw std::bad_alloc();
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* items, size_t count) { std::allocator<T>().deallocate(items, count); }
    bool operator==(const ScarceAllocator& other) const { return room == other.room; }
    bool operator!=(const ScarceAllocator& other) const { return room != other.room; }
};

TEST(HResultErrorTest, AListThatCannotGrowRaisesOutOfMemory)
{
    // Declared before the list, which keeps a pointer to it, so that it is destroyed after the
    // list.
    size_t room = 4;
    std::vector<std::string, ScarceAllocator<std::string>> list{ScarceAllocator<std::string>(&room)};
    HRESULT raised = S_OK;
    // The limit of 100 ends the loop if no error is ever raised; the check below then fails
    // instead of the test running forever.
    while (raised == S_OK && list.size() < 100)
        raised = RaisedError([&] { AppendToList(list, "{0A0A0A0A-1111-2222-3333-444444444444}"); });
    // RaisedError catches only the class library's error, so this also shows that AppendToList
    // turned std::bad_alloc into one.
    EXPECT_EQ(E_OUTOFMEMORY, raised);
    // Not an exact size, because the growth of a vector depends on the library: with capacities 1,
    // 2, 4 and 8 the request for 8 is refused while the list holds 4 items.
    EXPECT_LE(list.size(), room);
}

TEST(FormatWin32ErrorTextTest, SystemMessageAfterTheCode)
{
    const std::string text = FormatWin32ErrorText(ERROR_FILE_NOT_FOUND);
    const std::string head = "Error code = 2, Error description : ";
    ASSERT_EQ(0u, text.find(head)) << text;
    // The description depends on the system and its language, so the test only asks that some text
    // follows the head.
    EXPECT_GT(text.size(), head.size());
    EXPECT_EQ("", FormatWin32ErrorText(0x2FFFFFFF)) << "no message for the code";
}

}  // namespace
