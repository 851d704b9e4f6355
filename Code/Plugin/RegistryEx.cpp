/*
 * Every value access goes through OpenSubKey, which gets the parent from CreateKey, and both use
 * CreateOrOpen to reach their key. Because opening is done with the registry's create call, even a
 * read makes the keys that are absent. UniqueKey owners hold the handles for the length of one
 * call, so nothing stays open between calls. Failures come back as an empty key or false, without
 * the registry's error code; ReadString instead falls back to the caller's default.
 */
#include "RegistryEx.h"

#include <cstring>
#include <vector>

namespace {

// The one right that this mask has and kSettingsAccess lacks is KEY_ENUMERATE_SUB_KEYS: 0x2001F -
// 0x20017 = 0x8.
constexpr DWORD kDefaultAccess = KEY_READ | KEY_WRITE;  // 0x2001F
// Query and set values, create subkeys, notify, read the descriptor: 0x20017.
constexpr DWORD kSettingsAccess = READ_CONTROL | KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_NOTIFY;
constexpr size_t kMaxPathLength = 259;
constexpr size_t kMaxCompanyLength = 259;

constexpr char kGeneralKey[] = "General";
constexpr char kActivePageValue[] = "ActivePage";
constexpr char kOptionsValue[] = "OxilAudioOptions";

// Reads a value of exactly `size` bytes (at most 8); nothing is stored on failure, so a value of
// another size never leaves a half-written number.
bool QueryFixedSize(HKEY key, const char* value, void* out, DWORD size)
{
    // Eight bytes hold the largest number read this way, a double; the others are 4-byte DWORDs.
    BYTE data[8];
    if (key == nullptr || out == nullptr || size > sizeof(data))
        return false;
    // Goes in as the capacity and comes back as the stored size. A larger value makes the query
    // fail, a smaller one succeeds and is caught by the comparison. The type is not asked for,
    // since doubles are stored as REG_BINARY and the other numbers as REG_DWORD.
    DWORD read = size;
    if (RegQueryValueExA(key, value, nullptr, nullptr, data, &read) != ERROR_SUCCESS || read != size)
        return false;
    std::memcpy(out, data, size);
    return true;
}

// The whole value: its size first, then its bytes.
bool QueryWholeValue(HKEY key, const char* value, std::vector<BYTE>& bytes)
{
    DWORD size = 0;
    if (key == nullptr || RegQueryValueExA(key, value, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bytes.assign(size, 0);
    if (RegQueryValueExA(key, value, nullptr, nullptr, bytes.data(), &size) != ERROR_SUCCESS)
        return false;
    // The second query reports the bytes it delivered, so a value that shrank between the two
    // calls loses the surplus zeros.
    bytes.resize(size);
    return true;
}

// Copies at most size - 1 characters and terminates.
void CopyCut(char* buffer, DWORD size, const char* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    // The size must be at least 1, or size - 1 would wrap around; ReadString returns early for 0.
    // With size 4, "abcdef" is stored as "abc" and a terminator.
    if (length > size - 1)
        length = size - 1;
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

} // namespace

CRegistryEx::CRegistryEx() : m_root(nullptr), m_security(kKeyUseRights), m_access(kDefaultAccess) {}

// The company holds a backslash and so spans two key levels; the create call makes missing levels
// in between.
CRegistryEx::CRegistryEx(PluginSettings)
    : m_company("Vorla Audio\\OxilAudio"),
      m_root(HKEY_LOCAL_MACHINE),
      m_security(kKeyUseRights),
      m_access(kSettingsAccess)
{
}

CRegistryEx::~CRegistryEx() = default;

void CRegistryEx::SetCompany(HKEY root, const char* name)
{
    m_root = root;
    // A null name clears the company, after which CreateKey returns an empty key.
    m_company = name != nullptr ? name : "";
}

void CRegistryEx::SetCompanyFromString(HKEY root, UINT stringId)
{
    char name[kMaxCompanyLength + 1];
    // LoadStringA returns the length without the terminator, and 0 when the string is absent; the
    // buffer is not used then.
    int length = LoadStringA(GetModuleHandleA(nullptr), stringId, name, sizeof(name));
    SetCompany(root, length > 0 ? name : nullptr);
}

void CRegistryEx::ClearSectionAndSubkey()
{
    m_section.clear();
    m_subkey.clear();
}

UniqueKey CRegistryEx::CreateOrOpen(HKEY parent, const char* path)
{
    // Without attributes nothing is opened at all, so no key is ever created with an unintended
    // descriptor.
    SECURITY_ATTRIBUTES* attributes = m_security.Attributes();
    if (parent == nullptr || path == nullptr || attributes == nullptr)
        return UniqueKey();
    UniqueKey key;
    DWORD disposition = 0;
    if (RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, m_access, attributes, key.put(),
                        &disposition) != ERROR_SUCCESS)
        return UniqueKey();
    if (disposition == REG_CREATED_NEW_KEY) {
        // Some registries give a new key the default descriptor whatever the attributes say; set it
        // once more through a handle that may change it. The key serves this process either way.
        UniqueKey dacKey;
        // An empty subkey name opens the same key again, here with WRITE_DAC, which neither access
        // mask includes. A failure of this step is ignored.
        if (RegOpenKeyExA(key.get(), "", 0, WRITE_DAC, dacKey.put()) == ERROR_SUCCESS)
            RegSetKeySecurity(dacKey.get(), DACL_SECURITY_INFORMATION, m_security.Descriptor());
    }
    return key;
}

UniqueKey CRegistryEx::CreateKey()
{
    // An empty company would otherwise put the settings straight below "Software".
    if (m_root == nullptr || m_company.empty())
        return UniqueKey();
    // The plug-in's own settings give "Software\Vorla Audio\OxilAudio", 30 characters, when
    // section and subkey are empty.
    std::string path = "Software\\" + m_company;
    if (!m_section.empty())
        path += "\\" + m_section;
    if (!m_subkey.empty())
        path += "\\" + m_subkey;
    if (path.size() > kMaxPathLength)
        return UniqueKey();

    // HKEY_CURRENT_USER is cached for the process, whereas RegOpenCurrentUser follows the user
    // that the calling thread impersonates.
    if (m_root == HKEY_CURRENT_USER) {
        UniqueKey user;
        if (RegOpenCurrentUser(m_access, user.put()) != ERROR_SUCCESS)
            return UniqueKey();
        return CreateOrOpen(user.get(), path.c_str());
    }
    return CreateOrOpen(m_root, path.c_str());
}

UniqueKey CRegistryEx::OpenSubKey(const char* name)
{
    if (name == nullptr)
        return UniqueKey();
    // The parent handle closes on return; the child handle stays valid without it.
    UniqueKey parent = CreateKey();
    if (!parent)
        return UniqueKey();
    return CreateOrOpen(parent.get(), name);
}

bool CRegistryEx::WriteValue(const char* key, const char* value, DWORD type, const void* bytes, DWORD size)
{
    // Null bytes are accepted with size 0, which stores an empty value.
    if (bytes == nullptr && size != 0)
        return false;
    UniqueKey subKey = OpenSubKey(key);
    return subKey &&
           RegSetValueExA(subKey.get(), value, 0, type, static_cast<const BYTE*>(bytes), size) == ERROR_SUCCESS;
}

bool CRegistryEx::ReadFixedSize(const char* key, const char* value, void* out, DWORD size)
{
    // An empty key needs no test here, because QueryFixedSize refuses a null handle and leaves the
    // output unchanged.
    UniqueKey subKey = OpenSubKey(key);
    return QueryFixedSize(subKey.get(), value, out, size);
}

bool CRegistryEx::WriteDword(const char* key, const char* value, DWORD number)
{
    return WriteValue(key, value, REG_DWORD, &number, sizeof(number));
}

bool CRegistryEx::WriteInt(const char* key, const char* value, int number)
{
    // A negative number keeps its bit pattern: -1 is stored as 0xFFFFFFFF.
    return WriteValue(key, value, REG_DWORD, &number, sizeof(number));
}

bool CRegistryEx::WriteBinary(const char* key, const char* value, const void* bytes, DWORD size)
{
    return WriteValue(key, value, REG_BINARY, bytes, size);
}

bool CRegistryEx::WriteDouble(const char* key, const char* value, double number)
{
    // The registry has no floating-point type, so the eight raw bytes are stored as they lie in
    // memory.
    return WriteValue(key, value, REG_BINARY, &number, sizeof(number));
}

bool CRegistryEx::ReadDouble(const char* key, const char* value, double* number)
{
    return ReadFixedSize(key, value, number, sizeof(double));
}

bool CRegistryEx::WriteString(const char* key, const char* value, const char* text)
{
    // The value name is tested before the text, so a null name deletes the subkey even when a text
    // is given. RegDeleteKeyA refuses a key that still has subkeys.
    if (value == nullptr) {
        UniqueKey company = CreateKey();
        return company && key != nullptr && RegDeleteKeyA(company.get(), key) == ERROR_SUCCESS;
    }
    if (text == nullptr) {
        UniqueKey subKey = OpenSubKey(key);
        return subKey && RegDeleteValueA(subKey.get(), value) == ERROR_SUCCESS;
    }
    return WriteValue(key, value, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

bool CRegistryEx::WriteStdString(const char* key, const char* value, const std::string& text)
{
    // c_str() is never null, so this cannot delete a value by way of a missing text. A text with
    // an embedded null character is stored only up to it.
    return WriteString(key, value, text.c_str());
}

bool CRegistryEx::ReadString(const char* key, const char* value, const char* defaultText, char* buffer, DWORD* size)
{
    if (buffer == nullptr || size == nullptr || *size == 0)
        return true;
    const DWORD capacity = *size;
    bool read = false;
    if (UniqueKey subKey = OpenSubKey(key)) {
        DWORD bytes = capacity;
        // A value larger than the buffer makes the query fail, so the caller gets the default and
        // not the start of the stored text.
        if (RegQueryValueExA(subKey.get(), value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) ==
            ERROR_SUCCESS) {
            // A stored text need not end in a terminator; one that fills the buffer without it is cut short.
            if (bytes > 0 && buffer[bytes - 1] == '\0')
                read = true;
            else if (bytes < capacity) {
                // In a 4-byte buffer an unterminated "abc" gets its terminator at index 3, while
                // "abcd" leaves no room and is replaced by the default. A stored value of 0 bytes
                // counts as read and gives an empty text.
                buffer[bytes] = '\0';
                read = true;
            }
        }
    }
    if (!read)
        CopyCut(buffer, capacity, defaultText);
    *size = static_cast<DWORD>(std::strlen(buffer) + 1);
    return true;
}

bool CRegistryEx::ReadStdString(const char* key, const char* value, std::string& text)
{
    UniqueKey subKey = OpenSubKey(key);
    std::vector<BYTE> bytes;
    // On failure the caller's text keeps its earlier content.
    if (!QueryWholeValue(subKey.get(), value, bytes))
        return false;
    const char* chars = reinterpret_cast<const char*>(bytes.data());
    text.assign(chars, strnlen(chars, bytes.size()));
    return true;
}

bool CRegistryEx::ReadBinaryAlloc(const char* key, const char* value, std::unique_ptr<BYTE[]>& buffer, DWORD& size)
{
    buffer.reset();
    size = 0;
    UniqueKey subKey = OpenSubKey(key);
    std::vector<BYTE> bytes;
    if (!QueryWholeValue(subKey.get(), value, bytes))
        return false;
    // An empty value still gets one byte, so a successful read always returns a non-null buffer,
    // with size 0.
    buffer.reset(new BYTE[bytes.empty() ? 1 : bytes.size()]);
    if (!bytes.empty())
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
    size = static_cast<DWORD>(bytes.size());
    return true;
}

bool CRegistryEx::ReadActivePage(DWORD* page)
{
    return ReadFixedSize(kGeneralKey, kActivePageValue, page, sizeof(DWORD));
}

bool CRegistryEx::WriteActivePage(DWORD page)
{
    return WriteDword(kGeneralKey, kActivePageValue, page);
}

bool CRegistryEx::ReadOptions(DWORD* options)
{
    return ReadFixedSize(kGeneralKey, kOptionsValue, options, sizeof(DWORD));
}

bool ReadActivePageFromKey(HKEY& key, DWORD* page)
{
    // The handle passes to the local owner, so it is closed whether or not the read succeeds, and
    // the caller cannot close it a second time.
    UniqueKey owned(key);
    key = nullptr;
    return QueryFixedSize(owned.get(), kActivePageValue, page, sizeof(DWORD));
}
