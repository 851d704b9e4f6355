// Text values, the system-effects switch, the list of known effect classes and key listings.
#include "RegistryUtils.h"

#include "HResultError.h"
#include "Handles.h"

#include <shlwapi.h>

#include <cstring>
#include <new>

namespace {

// A text value is read into this many bytes; a larger value reads as nothing.
constexpr DWORD kTextValueCapacity = 1024;
// Room for a listed name and its terminator.
constexpr DWORD kNameCapacity = 260;

// Null with the status in the second form when the key cannot be created or opened.
UniqueKey CreateKey(HKEY root, const char* path, REGSAM access, LONG& status)
{
    HKEY key = nullptr;
    status = path != nullptr ? RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &key, nullptr)
                             : ERROR_INVALID_PARAMETER;
    return UniqueKey(status == ERROR_SUCCESS ? key : nullptr);
}

UniqueKey CreateWritableKey(const char* path)
{
    LONG status = ERROR_SUCCESS;
    return CreateKey(HKEY_LOCAL_MACHINE, path, kRegWriteAccess, status);
}

UniqueKey OpenKey(HKEY root, const char* path, REGSAM access)
{
    HKEY key = nullptr;
    return UniqueKey(RegOpenKeyExA(root, path, 0, access, &key) == ERROR_SUCCESS ? key : nullptr);
}

// The value's bytes as read, in a zero-filled buffer one byte longer than what is read, so the
// text and every entry of a list end within it. Answers how many bytes were read (0 on failure).
DWORD ReadTextValueBytes(HKEY root, const char* path, const char* name, char (&buffer)[kTextValueCapacity + 1])
{
    std::memset(buffer, 0, sizeof(buffer));
    const UniqueKey key = OpenKey(root, path, KEY_READ);
    if (!key)
        return 0;
    DWORD size = kTextValueCapacity;
    if (RegQueryValueExA(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
        // A value that does not fit leaves nothing half-copied behind.
        std::memset(buffer, 0, sizeof(buffer));
        return 0;
    }
    return size;
}

// Walks index 0, 1, 2 ... until the registry has no more; a name that does not fit is skipped.
template <class Enumerate>
bool EnumNames(std::vector<std::string>& names, HKEY key, Enumerate enumerate)
{
    UniqueKey owner(key);
    names.clear();
    for (DWORD index = 0;; ++index) {
        char name[kNameCapacity];
        DWORD length = kNameCapacity;
        const LONG status = enumerate(owner.get(), index, name, &length);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            break;
        AppendToList(names, name, length);
    }
    return true;
}

}  // namespace

bool WriteRegString(const char* path, const char* name, const char* text)
{
    if (path == nullptr)
        return false;
    if (name == nullptr)
        return RegDeleteKeyA(HKEY_LOCAL_MACHINE, path) == ERROR_SUCCESS;
    const UniqueKey key = CreateWritableKey(path);
    if (!key)
        return false;
    if (text == nullptr)
        return RegDeleteValueA(key.get(), name) == ERROR_SUCCESS;
    return RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

std::string ReadRegString(HKEY root, const char* path, const char* name)
{
    char buffer[kTextValueCapacity + 1];
    ReadTextValueBytes(root, path, name, buffer);
    return std::string(buffer);
}

bool WriteSysFxDisableValue(const char* path, uint32_t value)
{
    const UniqueKey key = CreateWritableKey(path);
    const DWORD data = value;
    return key && RegSetValueExA(key.get(), kSysFxDisableValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof(data)) == ERROR_SUCCESS;
}

uint32_t ReadRegDwordAndClose(const char* name, HKEY key)
{
    const UniqueKey owner(key);
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(owner.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        size != sizeof(value))
        return 0;
    return value;
}

LONG ReadRegBinaryAndClose(const char* name, std::unique_ptr<BYTE[]>& data, DWORD& size, HKEY key)
{
    const UniqueKey owner(key);
    data.reset();
    size = 0;
    DWORD needed = 0;
    LONG status = RegQueryValueExA(owner.get(), name, nullptr, nullptr, nullptr, &needed);
    if (status != ERROR_SUCCESS)
        return status;
    std::unique_ptr<BYTE[]> bytes(new BYTE[needed]);
    DWORD read = needed;
    status = RegQueryValueExA(owner.get(), name, nullptr, nullptr, bytes.get(), &read);
    if (status != ERROR_SUCCESS)
        return status;
    data = std::move(bytes);
    size = read;
    return ERROR_SUCCESS;
}

LONG WriteApoGuidList(const char* name, const std::vector<std::string>& list)
{
    const UniqueKey key = CreateWritableKey(kApoControlKey);
    if (!key)
        return E_FAIL;
    std::string data;
    for (const std::string& entry : list) {
        data += entry;
        data += '\0';
    }
    data += '\0';
    return RegSetValueExA(key.get(), name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

LONG ReadApoGuidList(const char* name, std::vector<std::string>& list)
{
    list.clear();
    char buffer[kTextValueCapacity + 1];
    ReadTextValueBytes(HKEY_LOCAL_MACHINE, kApoControlKey, name, buffer);
    // The extra zero byte at the end stops the walk within the buffer.
    for (size_t at = 0; at < kTextValueCapacity && buffer[at] != '\0';) {
        const size_t length = std::strlen(buffer + at);
        AppendToList(list, buffer + at, length);
        at += length + 1;
    }
    return 0;
}

bool EnumRegSubkeyNames(std::vector<std::string>& names, HKEY key)
{
    return EnumNames(names, key, [](HKEY k, DWORD index, char* name, DWORD* length) {
        return RegEnumKeyExA(k, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

bool EnumRegValueNames(std::vector<std::string>& names, HKEY key)
{
    return EnumNames(names, key, [](HKEY k, DWORD index, char* name, DWORD* length) {
        return RegEnumValueA(k, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

LONG DeleteRegistryKeyTree(HKEY root, const char* path)
{
    LONG opened = ERROR_SUCCESS;
    UniqueKey key = CreateKey(root, path, kRegWriteAccess, opened);
    if (!key)
        return opened;
    const LONG status = static_cast<LONG>(SHDeleteKeyA(key.get(), nullptr));
    key.reset();
    RegDeleteKeyA(root, path);
    return status;
}

// Key control. The endpoint keys of the multimedia devices belong to the system; an installer
// makes the Administrators group their owner and gives it full control before it writes them.

namespace {

// The Administrators group's SID; the system's error when it cannot be made, else 0.
LONG MakeAdministratorsSid(BYTE (&sid)[SECURITY_MAX_SID_SIZE])
{
    DWORD size = sizeof(sid);
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size) ? ERROR_SUCCESS
                                                                                : static_cast<LONG>(GetLastError());
}

constexpr bool IsDenyAce(BYTE type)
{
    return type == ACCESS_DENIED_ACE_TYPE || type == ACCESS_DENIED_OBJECT_ACE_TYPE ||
           type == ACCESS_DENIED_CALLBACK_ACE_TYPE || type == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE;
}

// Appends whole every entry of the old list whose deny type is the one asked for.
bool CopyAces(PACL to, PACL from, DWORD count, bool deny)
{
    for (DWORD i = 0; i < count; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(from, i, reinterpret_cast<void**>(&ace)))
            return false;
        if (IsDenyAce(ace->AceType) != deny)
            continue;
        if (!AddAce(to, from->AclRevision, MAXDWORD, ace, ace->AceSize))
            return false;
    }
    return true;
}

}  // namespace

bool SetTokenPrivilege(HANDLE token, bool enable, LUID privilege)
{
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Luid = privilege;
    privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr, nullptr))
        return false;
    return GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

LONG SetRegistryKeyOwner(const char* path)
{
    LONG status = ERROR_SUCCESS;
    // Only the right that the change needs: the take-ownership privilege grants it on a key whose
    // list lets the administrators do nothing else.
    const UniqueKey key = CreateKey(HKEY_LOCAL_MACHINE, path, WRITE_OWNER, status);
    if (!key)
        return status;
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    if ((status = MakeAdministratorsSid(administrators)) != ERROR_SUCCESS)
        return status;
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorOwner(&descriptor, administrators, FALSE))
        return static_cast<LONG>(GetLastError());
    return RegSetKeySecurity(key.get(), OWNER_SECURITY_INFORMATION, &descriptor);
}

LONG GrantRegistryKeyFullControl(const char* path)
{
    LONG status = ERROR_SUCCESS;
    // Only the rights that reading and writing the list need, which the owner holds whatever the
    // list says (read access would fail on a key with an empty list).
    const UniqueKey key = CreateKey(HKEY_LOCAL_MACHINE, path, READ_CONTROL | WRITE_DAC, status);
    if (!key)
        return status;
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    if ((status = MakeAdministratorsSid(administrators)) != ERROR_SUCCESS)
        return status;

    std::vector<BYTE> current(100000);
    DWORD currentSize = static_cast<DWORD>(current.size());
    status = RegGetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, current.data(), &currentSize);
    if (status != ERROR_SUCCESS)
        return status;
    BOOL present = FALSE, defaulted = FALSE;
    PACL old = nullptr;
    if (!GetSecurityDescriptorDacl(current.data(), &present, &old, &defaulted) || !present)
        old = nullptr;
    ACL_SIZE_INFORMATION oldSize = {0, sizeof(ACL), 0};
    if (old != nullptr && !GetAclInformation(old, &oldSize, sizeof(oldSize), AclSizeInformation))
        return E_FAIL;

    // The old entries and one allow entry (its header and mask, 8 bytes, then the SID).
    const DWORD newSize = oldSize.AclBytesInUse + 8 + GetLengthSid(administrators);
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[newSize]);
    if (!buffer)
        return E_FAIL;
    PACL list = reinterpret_cast<PACL>(buffer.get());
    // Deny entries stay in front, so the new entry grants nothing that they withhold. A list that
    // cannot be filled whole is not written.
    if (!InitializeAcl(list, newSize, ACL_REVISION) ||
        (old != nullptr && !CopyAces(list, old, oldSize.AceCount, true)) ||
        !AddAccessAllowedAceEx(list, ACL_REVISION, CONTAINER_INHERIT_ACE | OBJECT_INHERIT_ACE, KEY_ALL_ACCESS,
                               administrators) ||
        (old != nullptr && !CopyAces(list, old, oldSize.AceCount, false)))
        return E_FAIL;

    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE))
        return E_FAIL;
    return RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, &descriptor);
}

LONG TakeRegistryKeyControl(const char* path)
{
    // Without the privilege the owner cannot be set on a key of the system, and the steps below
    // fail on their own; so failing to enable it is not an error here.
    HANDLE rawToken = nullptr;
    const UniqueHandle token(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &rawToken) ? rawToken
                                                                                                        : nullptr);
    LUID takeOwnership = {};
    const bool known = LookupPrivilegeValueA(nullptr, "SeTakeOwnershipPrivilege", &takeOwnership) != FALSE;
    if (known)
        SetTokenPrivilege(token.get(), true, takeOwnership);

    LONG status = SetRegistryKeyOwner(path);
    if (status == ERROR_SUCCESS)
        status = GrantRegistryKeyFullControl(path);

    if (known)
        SetTokenPrivilege(token.get(), false, takeOwnership);
    return status;
}
