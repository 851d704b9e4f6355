// The registry helpers against the real registry: text values and their 1024-byte limit, the list
// of known effect classes byte by byte, listings, and key control read back with the security API.
#include <windows.h>
#include <sddl.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Handles.h"
#include "KeySecuritySupport.h"
#include "RegistryUtils.h"

namespace {

constexpr const char* kRoot = "SOFTWARE\\OxilAudio Test";
constexpr const char* kKey = "SOFTWARE\\OxilAudio Test\\Key";

class RegistryUtilsTest : public ::testing::Test
{
protected:
    // Results are ignored, since not every test makes both trees. Tests that expect a key to be
    // missing rely on this cleanup.
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRoot);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
    }

    // Returns null when the key cannot be opened. The caller owns the handle; several tests pass
    // it straight to a function that closes it, so it must not be closed here or wrapped in an
    // owner.
    static HKEY Open(const char* path)
    {
        HKEY key = nullptr;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr;
    }
    static bool Exists(const char* path)
    {
        const UniqueKey key(Open(path));
        return key.valid();
    }
    // Creates the key when it is missing. It returns void because the ASSERT macros need that; a
    // failed assertion leaves only this helper, and the calling test runs on.
    static void SetValue(const char* path, const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &key, nullptr));
        // Takes the handle before the next assertion, which may return early and would otherwise
        // leave the key open.
        const UniqueKey owner(key);
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    }
    static void SetText(const char* path, const char* name, const std::string& text)
    {
        // The terminator is counted, so a text of 1023 characters makes a value of 1024 bytes.
        SetValue(path, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    // The raw bytes and type of a value; false when it is missing.
    static bool ReadRaw(const char* path, const char* name, DWORD& type, std::vector<BYTE>& data)
    {
        DWORD size = 0;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, path, name, RRF_RT_ANY, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        return RegGetValueA(HKEY_LOCAL_MACHINE, path, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size) ==
               ERROR_SUCCESS;
    }
    // A key handed over to a function that closes it is closed afterwards.
    static bool IsClosed(HKEY key) { return RegCloseKey(key) != ERROR_SUCCESS; }
};

using Names = std::vector<std::string>;

TEST_F(RegistryUtilsTest, WriteRegStringWritesDeletesAValueOrTheKey)
{
    ASSERT_TRUE(WriteRegString(kKey, "Text", "hello"));
    ASSERT_TRUE(WriteRegString(kKey, "Other", "kept"));
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(ReadRaw(kKey, "Text", type, data));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ((std::vector<BYTE>{'h', 'e', 'l', 'l', 'o', 0}), data) << "the text goes with its terminator";

    // A null text deletes only that value; deleting it again fails.
    EXPECT_TRUE(WriteRegString(kKey, "Text", nullptr));
    EXPECT_FALSE(ReadRaw(kKey, "Text", type, data));
    // The neighbouring value shows that a null text removes the named value and not the key around
    // it.
    EXPECT_EQ("kept", ReadRegString(HKEY_LOCAL_MACHINE, kKey, "Other"));
    EXPECT_FALSE(WriteRegString(kKey, "Text", nullptr));
    // Deleting a value of a missing key creates the key.
    WriteRegString("SOFTWARE\\OxilAudio Test\\Made", "Text", nullptr);
    EXPECT_TRUE(Exists("SOFTWARE\\OxilAudio Test\\Made"));

    // A null name deletes the key, but not one with sub-keys.
    ASSERT_TRUE(WriteRegString("SOFTWARE\\OxilAudio Test\\Key\\Sub", "Text", "x"));
    EXPECT_FALSE(WriteRegString(kKey, nullptr, nullptr));
    EXPECT_TRUE(Exists(kKey));
    // With a null name the text plays no part; the key is deleted whatever is passed there.
    EXPECT_TRUE(WriteRegString("SOFTWARE\\OxilAudio Test\\Key\\Sub", nullptr, "ignored"));
    EXPECT_FALSE(Exists("SOFTWARE\\OxilAudio Test\\Key\\Sub"));
    // The same call failed above and works now, because the sub-key that blocked it is gone.
    EXPECT_TRUE(WriteRegString(kKey, nullptr, nullptr));
    EXPECT_FALSE(Exists(kKey));
}

TEST_F(RegistryUtilsTest, ReadRegStringTakesTheBytesUpToTheFirstZeroWithin1024)
{
    // Stored with the low byte first, the number becomes 41 42 43 00, so a reader that does not
    // look at the type sees the text "ABC".
    const DWORD number = 0x00434241;  // "ABC" and a zero byte
    const BYTE binary[] = {'a', 'b', 0, 'c', 'd'};
    const BYTE unterminated[] = {'x', 'y'};
    SetText(kKey, "Fits", std::string(1023, 'f'));  // 1024 bytes with the terminator
    // With its terminator this takes 1025 bytes, one over the limit. It must read as an empty
    // text, not as the first 1024 bytes.
    SetText(kKey, "TooLong", std::string(1024, 't'));
    SetValue(kKey, "Number", REG_DWORD, &number, sizeof(number));
    SetValue(kKey, "Binary", REG_BINARY, binary, sizeof(binary));
    // There is no zero to stop at, so the read has to end at the stored size and add the
    // terminator itself.
    SetValue(kKey, "Unterminated", REG_BINARY, unterminated, sizeof(unterminated));
    SetText(kKey, "Empty", "");

    // A missing value, a missing key and a text over the limit all give the same empty result as a
    // value that really is empty, so callers cannot tell these apart.
    const struct {
        const char* path;
        const char* name;
        std::string expected;
    } cases[] = {
        {kKey, "Fits", std::string(1023, 'f')},
        {kKey, "TooLong", ""},
        {kKey, "Number", "ABC"},
        {kKey, "Binary", "ab"},
        {kKey, "Unterminated", "xy"},
        {kKey, "Empty", ""},
        {kKey, "Missing", ""},
        {"SOFTWARE\\OxilAudio Test\\Missing", "Fits", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ReadRegString(HKEY_LOCAL_MACHINE, c.path, c.name)) << c.path << " " << c.name;
}

TEST_F(RegistryUtilsTest, GuidListIsEachTextWithItsZeroAndOneMoreZero)
{
    // The expected bytes show the layout: each text ends with a zero, and one more zero ends the
    // list. A list without entries is therefore a single zero byte, not a value without data.
    const struct {
        Names list;
        std::vector<BYTE> bytes;
    } cases[] = {
        {{"A", "B"}, {'A', 0, 'B', 0, 0}},
        {{}, {0}},
        {{"{902445EE-6CB4-45f8-A14F-A34C3FECBA34}"},
         {'{', '9', '0', '2', '4', '4', '5', 'E', 'E', '-', '6', 'C', 'B', '4', '-', '4', '5', 'f', '8', '-',
          'A', '1', '4', 'F', '-', 'A', '3', '4', 'C', '3', 'F', 'E', 'C', 'B', 'A', '3', '4', '}', 0, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ERROR_SUCCESS, WriteApoGuidList("GUIDs", c.list));
        DWORD type = 0;
        std::vector<BYTE> data;
        ASSERT_TRUE(ReadRaw(kApoControlKey, "GUIDs", type, data));
        EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
        EXPECT_EQ(c.bytes, data);
        // The old entry must be gone afterwards, which shows that reading replaces the list and
        // does not append to it.
        Names read = {"left over"};
        EXPECT_EQ(0, ReadApoGuidList("GUIDs", read));
        EXPECT_EQ(c.list, read);
    }

    // A list that does not fit into 1024 bytes reads as no list; a missing value too.
    ASSERT_EQ(ERROR_SUCCESS, WriteApoGuidList("GUIDs_LFX", Names(30, std::string(38, 'g'))));
    Names read = {"left over"};
    // The result is 0 here too, so a caller has to look at the list itself to learn that nothing
    // was read.
    EXPECT_EQ(0, ReadApoGuidList("GUIDs_LFX", read));
    EXPECT_TRUE(read.empty());
    read = {"left over"};
    EXPECT_EQ(0, ReadApoGuidList("GUIDs_Capture", read));
    EXPECT_TRUE(read.empty());
}

TEST_F(RegistryUtilsTest, NumbersAndBytesOfAnOpenKeyThatIsClosedAfterwards)
{
    const DWORD four = 0x10000001;
    // Holds 7 in two bytes. The expected result is 0, so a value shorter than four bytes is
    // rejected and not widened to a number.
    const WORD two = 7;
    const BYTE bytes[] = {1, 2, 3};
    SetValue(kKey, "Four", REG_DWORD, &four, sizeof(four));
    SetValue(kKey, "Two", REG_BINARY, &two, sizeof(two));
    SetValue(kKey, "Bytes", REG_BINARY, bytes, sizeof(bytes));
    ASSERT_TRUE(WriteSysFxDisableValue("SOFTWARE\\OxilAudio Test\\Fx", 1));

    const struct {
        const char* path;
        const char* name;
        uint32_t expected;
    } numbers[] = {
        {kKey, "Four", 0x10000001},
        {kKey, "Two", 0},
        {kKey, "Bytes", 0},
        {kKey, "Missing", 0},
        {"SOFTWARE\\OxilAudio Test\\Fx", kSysFxDisableValue, 1},
    };
    for (const auto& c : numbers) {
        const HKEY key = Open(c.path);
        EXPECT_EQ(c.expected, ReadRegDwordAndClose(c.name, key)) << c.name;
        // Closing a second time must fail. Nothing may open another key between the two calls,
        // because Windows can give out the same handle value again and the check would then close
        // that one.
        EXPECT_TRUE(IsClosed(key)) << c.name;
    }
    // A null key, as Open returns for a missing path, gives 0 like a missing value does.
    EXPECT_EQ(0u, ReadRegDwordAndClose("Four", nullptr));

    HKEY key = Open(kKey);
    std::unique_ptr<BYTE[]> data;
    DWORD size = 99;
    ASSERT_EQ(ERROR_SUCCESS, ReadRegBinaryAndClose("Bytes", data, size, key));
    EXPECT_TRUE(IsClosed(key));
    ASSERT_EQ(3u, size);
    EXPECT_EQ(0, std::memcmp(bytes, data.get(), 3));

    key = Open(kKey);
    // The data and size still hold the three bytes from the successful read, so the checks below
    // show that a failure clears both.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegBinaryAndClose("Missing", data, size, key));
    EXPECT_TRUE(IsClosed(key));
    EXPECT_EQ(nullptr, data.get());
    EXPECT_EQ(0u, size);
}

TEST_F(RegistryUtilsTest, ListingsInIndexOrderLeaveOutNamesThatDoNotFit)
{
    // Made out of name order, so that the order of creation cannot pass for the order of the
    // listing. {C} comes into being as the parent of Deeper, which must not be listed itself, as
    // only direct sub-keys count.
    for (const char* sub : {"SOFTWARE\\OxilAudio Test\\Key\\{B}", "SOFTWARE\\OxilAudio Test\\Key\\{A}",
                            "SOFTWARE\\OxilAudio Test\\Key\\{C}\\Deeper"})
        ASSERT_TRUE(WriteRegString(sub, "v", "x"));
    const DWORD one = 1;
    SetValue(kKey, "First", REG_DWORD, &one, sizeof(one));
    // Placed between the others in name order, so a listing that stops at it misses later names.
    SetValue(kKey, std::string(300, 'G').c_str(), REG_DWORD, &one, sizeof(one));
    // With its terminator this name takes exactly 260 bytes, the longest that is still listed.
    SetValue(kKey, std::string(259, 'm').c_str(), REG_DWORD, &one, sizeof(one));
    SetValue(kKey, "Last", REG_DWORD, &one, sizeof(one));

    // The registry's own index order is the order of the lists.
    Names expectedKeys, expectedValues;
    {
        const UniqueKey key(Open(kKey));
        // Large enough for the 300-character name. With a smaller buffer the call would fail
        // there, and the loop would take that for the end of the values.
        char name[400];
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof(name);
            if (RegEnumKeyExA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            expectedKeys.push_back(name);
        }
        for (DWORD i = 0;; ++i) {
            // Set again in every round: the call takes the buffer size here and replaces it with
            // the length of the name, without its terminator.
            DWORD length = sizeof(name);
            if (RegEnumValueA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // Applies the limit by hand: the name of 259 characters stays, the one of 300 is
            // dropped, and the loop goes on to the names behind it.
            if (length < 260)
                expectedValues.push_back(name);
        }
    }
    ASSERT_EQ(3u, expectedKeys.size());
    ASSERT_EQ(3u, expectedValues.size()) << "the 300-character name is left out, the 259-character one kept";

    Names names = {"left over"};
    HKEY key = Open(kKey);
    EXPECT_TRUE(EnumRegSubkeyNames(names, key));
    EXPECT_TRUE(IsClosed(key));
    EXPECT_EQ(expectedKeys, names);

    names = {"left over"};
    key = Open(kKey);
    EXPECT_TRUE(EnumRegValueNames(names, key));
    EXPECT_TRUE(IsClosed(key));
    EXPECT_EQ(expectedValues, names);

    names = {"left over"};
    // Open returns null for the missing key. The listing still succeeds, and the old entry must be
    // gone.
    EXPECT_TRUE(EnumRegValueNames(names, Open("SOFTWARE\\OxilAudio Test\\Missing")));
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryUtilsTest, DeleteRegistryKeyTreeRemovesValuesSubKeysAndTheKey)
{
    // Two levels below the key, so deleting only its direct sub-keys would not be enough.
    ASSERT_TRUE(WriteRegString("SOFTWARE\\OxilAudio Test\\Key\\A\\B", "v", "x"));
    ASSERT_TRUE(WriteRegString(kKey, "v", "x"));
    ASSERT_TRUE(WriteRegString("SOFTWARE\\OxilAudio Test\\Beside", "v", "x"));
    EXPECT_EQ(ERROR_SUCCESS, DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_FALSE(Exists(kKey));
    EXPECT_TRUE(Exists("SOFTWARE\\OxilAudio Test\\Beside"));
    // A missing key is made and removed again.
    EXPECT_EQ(ERROR_SUCCESS, DeleteRegistryKeyTree(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_FALSE(Exists(kKey));
}

// Key control: what the functions set is read back from the key, entry by entry.

struct ExpectedAce
{
    // Compared with the ACE_TYPE constants, which tell allow from deny entries. The flags next to
    // it say whether sub-keys inherit the entry, and 0 means they do not.
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    const char* sid;  // in string form
};

// These are the well-known identifiers, the same on every Windows machine. The descriptor strings
// further down name the same accounts as BA, BG, WD and SY.
constexpr const char* kAdministrators = "S-1-5-32-544";
constexpr const char* kGuests = "S-1-5-32-546";
constexpr const char* kEveryone = "S-1-1-0";
constexpr const char* kSystem = "S-1-5-18";

// The key's descriptor for what is asked; empty when it cannot be read.
std::vector<BYTE> KeySecurity(const char* path, SECURITY_INFORMATION what)
{
    HKEY raw = nullptr;
    std::vector<BYTE> descriptor(100000);
    DWORD size = static_cast<DWORD>(descriptor.size());
    // READ_CONTROL is all that reading the owner and the access list needs. Asking for more could
    // fail on keys whose list grants the administrators very little.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, READ_CONTROL, &raw) != ERROR_SUCCESS)
        return {};
    const UniqueKey key(raw);
    if (RegGetKeySecurity(key.get(), what, descriptor.data(), &size) != ERROR_SUCCESS)
        return {};
    // The call has put the real length into the size. Pointers to the owner or the list lead into
    // this buffer, so callers must keep the vector alive while they use them.
    descriptor.resize(size);
    return descriptor;
}

std::string SidText(PSID sid)
{
    char* text = nullptr;
    if (sid == nullptr || !ConvertSidToStringSidA(sid, &text))
        return "(none)";
    // ConvertSidToStringSidA allocates the text for the caller to free. The owner frees it only
    // after the return statement has copied it into the string.
    const UniqueLocalMem owner(text);
    return text;
}

std::string OwnerOf(const char* path)
{
    std::vector<BYTE> descriptor = KeySecurity(path, OWNER_SECURITY_INFORMATION);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (descriptor.empty() || !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted))
        return "(unreadable)";
    return SidText(owner);
}

::testing::AssertionResult HasAces(const char* path, const std::vector<ExpectedAce>& expected)
{
    std::vector<BYTE> descriptor = KeySecurity(path, DACL_SECURITY_INFORMATION);
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    if (descriptor.empty() || !GetSecurityDescriptorDacl(descriptor.data(), &present, &list, &defaulted))
        return ::testing::AssertionFailure() << "descriptor unreadable";
    // A missing list lets everyone in, while an empty one lets nobody in. It is therefore reported
    // as its own failure and not taken for a list with 0 entries.
    if (!present || list == nullptr)
        return ::testing::AssertionFailure() << "no access list";
    // Checked before the loop, so that indexing the expected entries stays in range and surplus
    // entries are noticed.
    if (list->AceCount != expected.size())
        return ::testing::AssertionFailure() << list->AceCount << " entries, not " << expected.size();
    for (WORD i = 0; i < list->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;  // allow and deny entries share this layout
        GetAce(list, i, reinterpret_cast<void**>(&ace));
        const ExpectedAce& want = expected[i];
        // The identifier is stored inside the entry, starting at this member, so its address
        // serves as the pointer to the whole identifier.
        const std::string sid = SidText(&ace->SidStart);
        // Entry i is compared with expected entry i, so the right entries in the wrong order fail.
        // Order matters because Windows evaluates an access list from the top.
        if (ace->Header.AceType != want.type || ace->Header.AceFlags != want.flags || ace->Mask != want.mask ||
            sid != want.sid)
            return ::testing::AssertionFailure()
                   << "entry " << i << ": type " << int(ace->Header.AceType) << " flags " << int(ace->Header.AceFlags)
                   << " rights 0x" << std::hex << ace->Mask << " " << sid << ", wanted type " << int(want.type)
                   << " flags " << int(want.flags) << " rights 0x" << want.mask << " " << want.sid;
    }
    return ::testing::AssertionSuccess();
}

// The entry that granting full control adds. Both inheritance flags are set, so sub-keys made
// later receive it as well.
const ExpectedAce kAdministratorsFull = {ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE,
                                         KEY_ALL_ACCESS, kAdministrators};

TEST_F(RegistryUtilsTest, FullControlGoesAfterTheDenyEntriesAndBeforeTheOthers)
{
    // In the second case the list goes in as allow everyone, deny guests, allow system, deny
    // anonymous. Both deny entries move up in their own order, the new entry follows, then
    // everyone with its inherit flag and the system. A deny entry placed after a matching allow
    // entry would have no effect, hence this order.
    const struct {
        const char* sddl;
        std::vector<ExpectedAce> expected;
    } cases[] = {
        // deny X, allow Y
        {"D:(D;;KA;;;BG)(A;;KR;;;WD)",
         {{ACCESS_DENIED_ACE_TYPE, 0, KEY_ALL_ACCESS, kGuests}, kAdministratorsFull,
          {ACCESS_ALLOWED_ACE_TYPE, 0, KEY_READ, kEveryone}}},
        // Deny entries come first whatever their place; the others keep their order and flags.
        {"D:(A;CI;KR;;;WD)(D;;KW;;;BG)(A;;KA;;;SY)(D;;KR;;;AN)",
         {{ACCESS_DENIED_ACE_TYPE, 0, KEY_WRITE, kGuests},
          {ACCESS_DENIED_ACE_TYPE, 0, KEY_READ, "S-1-5-7"},
          kAdministratorsFull,
          {ACCESS_ALLOWED_ACE_TYPE, CONTAINER_INHERIT_ACE, KEY_READ, kEveryone},
          {ACCESS_ALLOWED_ACE_TYPE, 0, KEY_ALL_ACCESS, kSystem}}},
        // An empty list, and no list at all
        {"D:", {kAdministratorsFull}},
        {"D:NO_ACCESS_CONTROL", {kAdministratorsFull}},
    };
    for (const auto& c : cases) {
        SetKeySecurity(kKey, DACL_SECURITY_INFORMATION, c.sddl);
        // An empty list and no list at all must both end with just the administrators' entry. For
        // a key without a list this narrows the access, since before that everyone was let in.
        EXPECT_EQ(ERROR_SUCCESS, GrantRegistryKeyFullControl(kKey)) << c.sddl;
        EXPECT_TRUE(HasAces(kKey, c.expected)) << c.sddl;
    }
}

TEST_F(RegistryUtilsTest, TakingControlMakesTheAdministratorsOwnerWithFullControl)
{
    // Wine grants the right to change the owner only through the list, not through the
    // take-ownership privilege, so the administrators' entry carries it here.
    SetKeySecurity(kKey, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                   "O:SYD:(A;;KA;;;SY)(D;;KA;;;BG)(A;;0xA0019;;;BA)");
    // Makes sure the key starts out with another owner; otherwise the check after taking control
    // would prove nothing.
    ASSERT_EQ(kSystem, OwnerOf(kKey));
    EXPECT_EQ(ERROR_SUCCESS, TakeRegistryKeyControl(kKey));
    EXPECT_EQ(kAdministrators, OwnerOf(kKey));
    // The deny entry for the guests was second and is now first. The administrators' earlier entry
    // stays beside the new one and is not merged: 0xA0019 is WRITE_OWNER (0x80000) plus KEY_READ
    // (0x20019).
    EXPECT_TRUE(HasAces(kKey, {{ACCESS_DENIED_ACE_TYPE, 0, KEY_ALL_ACCESS, kGuests},
                               kAdministratorsFull,
                               {ACCESS_ALLOWED_ACE_TYPE, 0, KEY_ALL_ACCESS, kSystem},
                               {ACCESS_ALLOWED_ACE_TYPE, 0, KEY_READ | WRITE_OWNER, kAdministrators}}));

    // The owner alone, on a key that is made when missing.
    const char* made = "SOFTWARE\\OxilAudio Test\\Made";
    EXPECT_EQ(ERROR_SUCCESS, SetRegistryKeyOwner(made));
    EXPECT_EQ(kAdministrators, OwnerOf(made));
}

// Whether the process token holds the privilege enabled.
bool IsEnabled(LUID privilege)
{
    HANDLE raw = nullptr;
    // False is also the answer when the token cannot be read or does not hold the privilege at
    // all, not only when it is held but switched off.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
        return false;
    const UniqueHandle token(raw);
    std::vector<BYTE> buffer(4096);
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenPrivileges, buffer.data(), static_cast<DWORD>(buffer.size()), &size))
        return false;
    // The structure declares an array of one entry, but the real number follows from
    // PrivilegeCount, and the entries lie behind each other in the buffer.
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& entry = privileges->Privileges[i];
        // A privilege can be listed without being active, so finding it is not enough; the
        // attribute decides.
        if (entry.Luid.LowPart == privilege.LowPart && entry.Luid.HighPart == privilege.HighPart)
            return (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return false;
}

// With the process token opened to switch privileges, and the take-ownership privilege's id.
class PrivilegeTest : public RegistryUtilsTest
{
protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on a valid
    // token and identifier. The handle allows only adjusting; IsEnabled opens its own one for
    // queries.
    void SetUp() override
    {
        HANDLE raw = nullptr;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &raw)) << "no token";
        token.reset(raw);
        // The number behind a privilege's name is assigned by the running system, so it has to be
        // looked up and cannot be a constant.
        ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeTakeOwnershipPrivilege", &takeOwnership))
            << "no take-ownership privilege";
    }

    UniqueHandle token;
    LUID takeOwnership = {};
};

TEST_F(PrivilegeTest, SetTokenPrivilegeSwitchesOnePrivilege)
{
    // Switched on and then off, each step checked with a separate query of the token, so the
    // result does not depend on how the process started.
    EXPECT_TRUE(SetTokenPrivilege(token.get(), true, takeOwnership));
    EXPECT_TRUE(IsEnabled(takeOwnership));
    EXPECT_TRUE(SetTokenPrivilege(token.get(), false, takeOwnership));
    EXPECT_FALSE(IsEnabled(takeOwnership));

    // A privilege the token does not hold is not assigned; a token without the right fails.
    LUID createToken = {};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeCreateTokenPrivilege", &createToken));
    // Windows lets the adjusting call succeed even when the token lacks the privilege, and reports
    // it only through the last error. The expected false therefore needs more than that call's
    // return value.
    EXPECT_FALSE(SetTokenPrivilege(token.get(), true, createToken));
    EXPECT_FALSE(SetTokenPrivilege(nullptr, true, takeOwnership));
}

// The owner step asks only for the right to change the owner: a key of the system may grant the
// administrators nothing else (here also the right to read the descriptor, which the test needs).
// And the privilege is on only while control is taken.
TEST_F(PrivilegeTest, TakingControlNeedsOnlyTheRightToChangeTheOwnerAndLeavesThePrivilegeOff)
{
    // Switched off first, so that the last check of this test shows what taking control left
    // behind and not how the process started.
    ASSERT_TRUE(SetTokenPrivilege(token.get(), false, takeOwnership));

    SetKeySecurity(kKey, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, "O:SYD:(A;;KA;;;SY)(A;;WORC;;;BA)");
    ASSERT_EQ(kSystem, OwnerOf(kKey));
    // Changing the list works although the old one grants no right to do so: the administrators
    // become the owner first, and an owner may always rewrite the access list. The two steps
    // cannot be swapped.
    EXPECT_EQ(ERROR_SUCCESS, TakeRegistryKeyControl(kKey));
    EXPECT_EQ(kAdministrators, OwnerOf(kKey));
    // The earlier entries for the system and the administrators remain unchanged behind the new
    // one; taking control adds to the list and replaces nothing.
    EXPECT_TRUE(HasAces(kKey, {kAdministratorsFull,
                               {ACCESS_ALLOWED_ACE_TYPE, 0, KEY_ALL_ACCESS, kSystem},
                               {ACCESS_ALLOWED_ACE_TYPE, 0, READ_CONTROL | WRITE_OWNER, kAdministrators}}));
    EXPECT_FALSE(IsEnabled(takeOwnership)) << "left on for the whole process";
}

}  // namespace
