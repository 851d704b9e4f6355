/*
 * Checks a registry wrapper against the real registry: the tests call CRegistryEx and compare the
 * keys, access lists, types and bytes it left with what plain Win32 calls read back, or plant raw
 * values and read them through the class. The two trees below HKEY_LOCAL_MACHINE named by the path
 * constants are shared state. The fixture deletes both before each test, so no test may rely on
 * another's keys, and two runs at the same time would disturb each other. The account that runs
 * the tests needs write access to that hive.
 */
#include <windows.h>
#include <sddl.h>
#include <winternl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RegistryEx.h"

namespace {

// The class puts "Software\" before the company it is given, so this is the argument and
// kCompanyPath is where the key must turn up; the two have to be changed together.
constexpr char kCompany[] = "Vorla Audio\\RegistryExTest";
constexpr char kCompanyPath[] = "Software\\Vorla Audio\\RegistryExTest";
constexpr char kSettingsPath[] = "Software\\Vorla Audio\\OxilAudio";

// The system allocates the text, so it is released with LocalFree once copied. If the conversion
// fails, the pointer stays null, the result is "" and LocalFree accepts the null.
std::string DaclText(PSECURITY_DESCRIPTOR descriptor)
{
    char* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                         &text, nullptr);
    std::string sddl = text ? text : "";
    LocalFree(text);
    return sddl;
}

// The access list of an SDDL text as the security API writes it back (rights by name or number).
std::string CanonicalDacl(const char* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // This word equals no access-list text, so a mistyped SDDL in a test fails its comparison.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return "invalid";
    UniqueLocalMem owned(descriptor);
    return DaclText(descriptor);
}

// Failures come back as words that are not SDDL, so a comparison with a real list fails and shows
// the cause. READ_CONTROL is the only right that reading the list needs.
std::string DaclOf(HKEY root, const std::string& path)
{
    UniqueKey key;
    if (RegOpenKeyExA(root, path.c_str(), 0, READ_CONTROL, key.put()) != ERROR_SUCCESS)
        return "no key";
    DWORD size = 0;
    // Called without a buffer just to learn the size; the second call fills the vector. A size
    // still 0 means that nothing could be learned about the descriptor.
    RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, nullptr, &size);
    std::vector<BYTE> descriptor(size);
    if (size == 0 || RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor.data(), &size) != ERROR_SUCCESS)
        return "unreadable";
    return DaclText(descriptor.data());
}

// False also covers a key that exists but cannot be opened for reading.
bool KeyExists(HKEY root, const std::string& path)
{
    UniqueKey key;
    return RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

// Asks the system which rights an open handle really holds, whatever was requested in the code.
// The 0 returned on failure equals none of the masks the tests expect.
ACCESS_MASK GrantedAccess(HKEY key)
{
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    if (NtQueryObject(key, ObjectBasicInformation, &info, sizeof(info), nullptr) != 0)
        return 0;
    return info.GrantedAccess;
}

// The raw value as the registry keeps it.
struct RawValue
{
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
    // Tells a missing value from one that is stored with no bytes.
    bool exists = false;
};

RawValue ReadRaw(const std::string& path, const char* value)
{
    RawValue raw;
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return raw;
    // The first query gets the type and size, the second the bytes; exists becomes true only when
    // both succeed.
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), value, nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
        return raw;
    raw.bytes.resize(size);
    raw.exists = RegQueryValueExA(key.get(), value, nullptr, &raw.type, raw.bytes.data(), &size) == ERROR_SUCCESS;
    return raw;
}

// Returns void because the ASSERT macros need that; a failure ends this helper and is recorded,
// but the calling test goes on.
void WriteRaw(const std::string& path, const char* value, DWORD type, const void* bytes, DWORD size)
{
    UniqueKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             key.put(), nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key.get(), value, 0, type, static_cast<const BYTE*>(bytes), size));
}

// For a text, the caller counts the terminator: "abc" with size 4 gives the three letters and a
// zero byte.
std::vector<BYTE> BytesOf(const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(p, p + size);
}

class RegistryExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleaning comes before a test and not after it, so the keys of the last test stay in the
        // registry. Deleting a tree that is not there fails, which does no harm here.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyPath);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSettingsPath);
        m_registry.SetCompany(HKEY_LOCAL_MACHINE, kCompany);
    }

    CRegistryEx m_registry;
};

TEST_F(RegistryExTest, CreatedKeysCarryTheSharedKeyDescriptor)
{
    // Full control for the system and the administrators; read, set values and create subkeys for
    // the audio engine's account and interactive users; read-control alone for the owner.
    const std::string expected =
        CanonicalDacl("D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x2001f;;;LS)(A;;0x2001f;;;IU)(A;;RC;;;OW)");

    CRegistryEx settings{CRegistryEx::PluginSettings{}};
    ASSERT_TRUE(settings.CreateKey());
    EXPECT_EQ(expected, DaclOf(HKEY_LOCAL_MACHINE, kSettingsPath));
    // The entries carry no inheritance flags, so the subkey cannot get this list from its parent;
    // it has to be created with the descriptor itself. The mask 0x2001f is KEY_READ (0x20019)
    // combined with KEY_WRITE (0x20006).
    ASSERT_TRUE(settings.OpenSubKey("General"));
    EXPECT_EQ(expected, DaclOf(HKEY_LOCAL_MACHINE, std::string(kSettingsPath) + "\\General"));
}

TEST_F(RegistryExTest, KeyThatExistedKeepsItsDescriptor)
{
    // As the system effect might have made it.
    const char* effectSddl = "D:P(A;;KA;;;SY)(A;;KA;;;BA)(A;;KR;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA(effectSddl, SDDL_REVISION_1, &descriptor, nullptr));
    UniqueLocalMem owned(descriptor);
    {
        // The inner block closes this handle before CreateKey runs, so the class meets a key that
        // merely exists.
        UniqueKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCompanyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, key.put(), nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, descriptor));
    }
    // Taken from the registry and not from effectSddl, so any rewording of the rights by the
    // system appears on both sides of the comparison.
    const std::string before = DaclOf(HKEY_LOCAL_MACHINE, kCompanyPath);

    ASSERT_TRUE(m_registry.CreateKey());
    EXPECT_EQ(before, DaclOf(HKEY_LOCAL_MACHINE, kCompanyPath));
}

TEST_F(RegistryExTest, ConstructorsChooseRootCompanyAndAccess)
{
    CRegistryEx empty;
    EXPECT_FALSE(empty.CreateKey());  // no root, no company
    EXPECT_FALSE(empty.OpenSubKey("General"));

    UniqueKey key = m_registry.CreateKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(static_cast<ACCESS_MASK>(KEY_READ | KEY_WRITE), GrantedAccess(key.get()));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kCompanyPath));

    CRegistryEx settings{CRegistryEx::PluginSettings{}};
    UniqueKey general = settings.OpenSubKey("General");
    ASSERT_TRUE(general);
    // This is 0x2001f without KEY_ENUMERATE_SUB_KEYS (0x8), so the settings object asks for less
    // than the KEY_READ and KEY_WRITE checked above.
    EXPECT_EQ(0x20017u, GrantedAccess(general.get()));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, std::string(kSettingsPath) + "\\General"));
}

TEST_F(RegistryExTest, CurrentUserKeyIsCreatedBelowTheUsersOwnKey)
{
    // SetUp clears only HKEY_LOCAL_MACHINE, so the test removes its own tree under the user's
    // hive.
    RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyPath);
    CRegistryEx user;
    user.SetCompany(HKEY_CURRENT_USER, kCompany);
    ASSERT_TRUE(user.CreateKey());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kCompanyPath));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kCompanyPath));
}

TEST_F(RegistryExTest, CompanyFromTheHostsStringTable)
{
    CRegistryEx named;
    named.SetCompanyFromString(HKEY_LOCAL_MACHINE, 101);
    ASSERT_TRUE(named.CreateKey());
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Vorla Audio\\FromStringTable"));

    // The object had a valid company until now, so a failed lookup must clear it; keeping the old
    // one would let CreateKey succeed.
    named.SetCompanyFromString(HKEY_LOCAL_MACHINE, 999);  // no such string: no company
    EXPECT_FALSE(named.CreateKey());
}

TEST_F(RegistryExTest, PathsLongerThan259CharactersAreNotOpened)
{
    const std::string prefix = "Software\\";
    for (size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        // sizeof counts the terminator of kCompany, and that extra one pays for the backslash. For
        // 259: 259 - 9 - 27 = 223 letters, and 9 + 26 + 1 + 223 = 259.
        const std::string company = std::string(kCompany) + "\\" + std::string(length - prefix.size() - sizeof(kCompany), 'x');
        ASSERT_EQ(length, prefix.size() + company.size());
        CRegistryEx registry;
        registry.SetCompany(HKEY_LOCAL_MACHINE, company.c_str());
        // The round with 260 follows the one with 259 on purpose of the check: a path cut to 259
        // characters would name the key just created and succeed, so false here also rules out
        // cutting.
        EXPECT_EQ(length <= 259, static_cast<bool>(registry.CreateKey()));
        EXPECT_EQ(length <= 259, KeyExists(HKEY_LOCAL_MACHINE, prefix + company));
    }
}

TEST_F(RegistryExTest, TypedWritesStoreTheirRegistryTypes)
{
    const std::string path = std::string(kCompanyPath) + "\\Values";
    const double half = 0.5;
    // The zero in the middle shows that the size, not a terminator, decides how much is stored.
    const BYTE blob[] = {1, 2, 0, 3};
    const DWORD dword = 0xA1B2C3D4;
    const int negative = -2;
    struct Case
    {
        const char* value;
        std::function<bool(CRegistryEx&)> write;
        DWORD type;
        // The numbers are expected as their bytes in memory, a double as eight bytes of
        // REG_BINARY; strings include the terminator, so "de" takes three bytes.
        std::vector<BYTE> bytes;
    } cases[] = {
        {"Dword", [&](CRegistryEx& r) { return r.WriteDword("Values", "Dword", dword); }, REG_DWORD,
         BytesOf(&dword, 4)},
        {"Int", [&](CRegistryEx& r) { return r.WriteInt("Values", "Int", negative); }, REG_DWORD,
         BytesOf(&negative, 4)},
        {"Binary", [&](CRegistryEx& r) { return r.WriteBinary("Values", "Binary", blob, sizeof(blob)); }, REG_BINARY,
         BytesOf(blob, sizeof(blob))},
        {"Double", [&](CRegistryEx& r) { return r.WriteDouble("Values", "Double", half); }, REG_BINARY,
         BytesOf(&half, 8)},
        {"String", [](CRegistryEx& r) { return r.WriteString("Values", "String", "abc"); }, REG_SZ,
         BytesOf("abc", 4)},
        {"StdString", [](CRegistryEx& r) { return r.WriteStdString("Values", "StdString", std::string("de")); },
         REG_SZ, BytesOf("de", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(c.write(m_registry));
        RawValue raw = ReadRaw(path, c.value);
        EXPECT_TRUE(raw.exists);
        EXPECT_EQ(c.type, raw.type);
        EXPECT_EQ(c.bytes, raw.bytes);
    }
}

TEST_F(RegistryExTest, TypedReadsTakeWhatWasWritten)
{
    const BYTE blob[] = {9, 8, 7};
    ASSERT_TRUE(m_registry.WriteDouble("Values", "Double", -1.25));
    ASSERT_TRUE(m_registry.WriteBinary("Values", "Binary", blob, sizeof(blob)));
    ASSERT_TRUE(m_registry.WriteString("Values", "String", "text"));

    double number = 0;
    EXPECT_TRUE(m_registry.ReadDouble("Values", "Double", &number));
    EXPECT_EQ(-1.25, number);

    std::unique_ptr<BYTE[]> buffer;
    DWORD size = 0;
    ASSERT_TRUE(m_registry.ReadBinaryAlloc("Values", "Binary", buffer, size));
    EXPECT_EQ(BytesOf(blob, sizeof(blob)), BytesOf(buffer.get(), size));
    // The buffer still holds the three bytes of the read before, so this also checks that a failed
    // read releases them and sets the size to 0.
    EXPECT_FALSE(m_registry.ReadBinaryAlloc("Values", "Missing", buffer, size));
    EXPECT_EQ(nullptr, buffer);
    EXPECT_EQ(0u, size);

    std::string text;
    EXPECT_TRUE(m_registry.ReadStdString("Values", "String", text));
    EXPECT_EQ("text", text);
    EXPECT_FALSE(m_registry.ReadStdString("Values", "Missing", text));
}

TEST_F(RegistryExTest, ReadsOfTheWrongSizeLeaveTheNumberAlone)
{
    ASSERT_TRUE(m_registry.WriteDword("Values", "Four", 4));
    double number = 3.5;
    // A double needs eight bytes and the stored value has four; the read must fail without writing
    // part of the number.
    EXPECT_FALSE(m_registry.ReadDouble("Values", "Four", &number));
    EXPECT_EQ(3.5, number);
    EXPECT_FALSE(m_registry.ReadDouble("Values", "Missing", &number));
    EXPECT_EQ(3.5, number);
}

TEST_F(RegistryExTest, ReadStdStringStopsAtTheFirstTerminator)
{
    const std::string path = std::string(kCompanyPath) + "\\Values";
    WriteRaw(path, "Bare", REG_BINARY, "abc", 3);
    // The literal is six bytes long: two letters, the inner zero, two more letters and the closing
    // zero. Reading stops at the inner one, giving "ab".
    WriteRaw(path, "Inner", REG_SZ, "ab\0cd", 6);
    std::string text;
    EXPECT_TRUE(m_registry.ReadStdString("Values", "Bare", text));
    EXPECT_EQ("abc", text);
    EXPECT_TRUE(m_registry.ReadStdString("Values", "Inner", text));
    EXPECT_EQ("ab", text);
}

TEST_F(RegistryExTest, ReadStringFallsBackToTheCutDefault)
{
    const std::string path = std::string(kCompanyPath) + "\\Values";
    WriteRaw(path, "Stored", REG_SZ, "stored", 7);
    WriteRaw(path, "Bare", REG_BINARY, "xyz", 3);
    struct Case
    {
        const char* value;
        const char* defaultText;
        DWORD size;
        const char* expected;
    } cases[] = {
        {"Missing", "abc", 2, "a"},
        {"Missing", "abc", 10, "abc"},
        {"Missing", nullptr, 10, ""},
        {"Stored", "abc", 10, "stored"},
        {"Stored", "abc", 4, "abc"},  // does not fit: the default instead
        {"Bare", "abc", 4, "xyz"},    // terminated by the reader
        {"Bare", "abc", 3, "ab"},     // no room for the terminator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in " + std::to_string(c.size));
        // One buffer size fits all cases: the largest size passed is 10, so the guard byte at
        // buffer[c.size] is still inside the 16.
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        // The size goes in as the room available and comes back as the length used with the
        // terminator. "stored" needs 7, so with 10 it returns 7, while with 4 the default "abc"
        // returns 4.
        DWORD size = c.size;
        // The result is true even when the default was used, so a caller cannot tell from it
        // whether the value exists.
        EXPECT_TRUE(m_registry.ReadString("Values", c.value, c.defaultText, buffer, &size));
        EXPECT_STREQ(c.expected, buffer);
        EXPECT_EQ(std::strlen(c.expected) + 1, size);
        EXPECT_EQ('#', buffer[c.size]);  // nothing beyond the buffer's size
    }
}

TEST_F(RegistryExTest, WriteStringWithoutTextOrNameDeletes)
{
    const std::string path = std::string(kCompanyPath) + "\\Values";
    ASSERT_TRUE(m_registry.WriteString("Values", "Gone", "x"));
    ASSERT_TRUE(m_registry.WriteString("Values", "Kept", "y"));

    EXPECT_TRUE(m_registry.WriteString("Values", "Gone", nullptr));
    EXPECT_FALSE(ReadRaw(path, "Gone").exists);
    EXPECT_TRUE(ReadRaw(path, "Kept").exists);

    // Without a name the whole subkey goes, including the value "Kept", while the company key
    // above it stays.
    EXPECT_TRUE(m_registry.WriteString("Values", nullptr, nullptr));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, path));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kCompanyPath));
    EXPECT_FALSE(m_registry.WriteString("Values", nullptr, nullptr));  // nothing left to delete
}

TEST_F(RegistryExTest, SettingsShortcutsReadFourBytesOfGeneral)
{
    const std::string general = std::string(kSettingsPath) + "\\General";
    const DWORD page = 1, options = 5;
    const ULONGLONG wide = 7;
    WriteRaw(general, "ActivePage", REG_DWORD, &page, 4);
    WriteRaw(general, "OxilAudioOptions", REG_DWORD, &options, 4);

    CRegistryEx settings{CRegistryEx::PluginSettings{}};
    DWORD read = 0;
    EXPECT_TRUE(settings.ReadActivePage(&read));
    EXPECT_EQ(1u, read);
    EXPECT_TRUE(settings.ReadOptions(&read));
    EXPECT_EQ(5u, read);

    // A plain HKEY, because the function takes the handle by reference and sets it to null;
    // afterwards the test has nothing left to close.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, general.c_str(), 0, KEY_QUERY_VALUE, &key));
    read = 0;
    EXPECT_TRUE(ReadActivePageFromKey(key, &read));
    EXPECT_EQ(1u, read);
    EXPECT_EQ(nullptr, key);

    WriteRaw(general, "OxilAudioOptions", REG_BINARY, &wide, 8);
    // A value found in neither the old data nor the new: cutting the eight bytes to four would
    // give 7, and leaving the variable alone keeps 9.
    read = 9;
    EXPECT_FALSE(settings.ReadOptions(&read));
    EXPECT_EQ(9u, read);
}

} // namespace
