// Registry helpers of the endpoint toolkit and the preset database: text values, the
// system-effects switch of an endpoint, the list of known effect classes, listings of a key, and
// taking control of a key that belongs to the system. Narrow text throughout; paths are relative
// to HKEY_LOCAL_MACHINE unless a root is given.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Access for keys that are written (KEY_READ and KEY_WRITE), and for keys that are only read.
constexpr REGSAM kRegWriteAccess = 0x2001F;
constexpr REGSAM kRegReadAccess = 0x20019;

// Where the maker keeps the list of known effect classes.
constexpr const char* kApoControlKey = "SOFTWARE\\Vorla Audio\\APOControl\\General";
// REG_DWORD of an endpoint's "FxProperties" key: not 0 when system effects are disabled.
constexpr const char* kSysFxDisableValue = "{1da5d803-d492-4edd-8c23-e0c0ffee7f0e},5";

// Name and text: writes the text as REG_SZ, creating the key. Text null: deletes the value (the
// key is created when missing). Name null: deletes the key itself, which fails when it has
// sub-keys.
bool WriteRegString(const char* path, const char* name, const char* text);

// The value as text, whatever its type: its bytes up to the first zero. Empty when the key or the
// value is missing, or when the value does not fit into 1024 bytes.
std::string ReadRegString(HKEY root, const char* path, const char* name);

// Writes the system-effects switch as REG_DWORD into the key, creating it.
bool WriteSysFxDisableValue(const char* path, uint32_t value);

// Both close the key they are given.
// The value as exactly 4 bytes; 0 when it is missing or of another size.
uint32_t ReadRegDwordAndClose(const char* name, HKEY key);
// The value's bytes, owned by the caller; on failure the registry status with no data and size 0.
LONG ReadRegBinaryAndClose(const char* name, std::unique_ptr<BYTE[]>& data, DWORD& size, HKEY key);

// The list of known effect classes as the REG_MULTI_SZ value of the maker's key. The writer
// answers the registry status, or E_FAIL when the key cannot be opened; the reader answers 0 and
// gives an empty list when the value is missing or larger than 1024 bytes.
LONG WriteApoGuidList(const char* name, const std::vector<std::string>& list);
LONG ReadApoGuidList(const char* name, std::vector<std::string>& list);

// The names of the key's sub-keys or values in index order (a name over 259 characters is left
// out); both close the key and answer true.
bool EnumRegSubkeyNames(std::vector<std::string>& names, HKEY key);
bool EnumRegValueNames(std::vector<std::string>& names, HKEY key);

// Enables or disables one privilege of the token; false also when it was not assigned.
bool SetTokenPrivilege(HANDLE token, bool enable, LUID privilege);

// Key control, each answering a Windows error code (0 for success; E_FAIL where a new access list
// cannot be made or taken).
// Makes the Administrators group the owner of the key.
LONG SetRegistryKeyOwner(const char* path);
// Rebuilds the key's access list: its deny entries, then full control for the Administrators
// group (inherited by sub-keys), then its other entries.
LONG GrantRegistryKeyFullControl(const char* path);
// Owner, then access list, with the take-ownership privilege enabled for the time of the call.
LONG TakeRegistryKeyControl(const char* path);

// Deletes the key with all its values and sub-keys; answers the status of emptying it, or of
// opening it.
LONG DeleteRegistryKeyTree(HKEY root, const char* path);
