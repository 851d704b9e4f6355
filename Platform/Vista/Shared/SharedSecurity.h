// The security descriptor of named objects and keys that the audio engine's service account
// and interactive users must reach: full access for the local system account and the
// Administrators group; for the local service account and interactive users only the rights
// to use the object; nobody else. The access list is protected (nothing inherited), and the
// object's owner may only read it, so only the system and the administrators may change it or
// take ownership.
#pragma once

#include <windows.h>

#include "Handles.h"

// Rights to use an object, for the audio engine's account and interactive users.
// One descriptor serves every object of the channel, so its mask covers events (wait, set,
// reset), the mutex (wait, release) and the memory (map for reading and writing).
constexpr DWORD kChannelUseRights = SYNCHRONIZE | 0x0007;
// The meter block: map for reading and writing.
constexpr DWORD kMeterUseRights = FILE_MAP_READ | FILE_MAP_WRITE;
// Shared keys: read, set values, create subkeys.
constexpr DWORD kKeyUseRights = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

class CSharedObjectSecurity
{
public:
    explicit CSharedObjectSecurity(DWORD useRights);
    CSharedObjectSecurity(const CSharedObjectSecurity&) = delete;
    CSharedObjectSecurity& operator=(const CSharedObjectSecurity&) = delete;

    bool IsValid() const { return m_descriptor.valid(); }
    PSECURITY_DESCRIPTOR Descriptor() const { return m_descriptor.get(); }
    // Length 24, the descriptor, handles not inherited; null when the descriptor could not be built.
    SECURITY_ATTRIBUTES* Attributes() { return IsValid() ? &m_attributes : nullptr; }

private:
    UniqueLocalMem m_descriptor;
    SECURITY_ATTRIBUTES m_attributes;
};

// The SDDL text of that descriptor for the given use rights.
const char* SharedObjectSddl(DWORD useRights, char (&buffer)[128]);
