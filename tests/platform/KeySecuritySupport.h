// Owners and access lists of test keys, written in the security descriptor language.
#pragma once

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "Handles.h"

// Gives a key below HKEY_LOCAL_MACHINE (made when missing) an owner or an access list.
inline void SetKeySecurity(const char* path, SECURITY_INFORMATION what, const char* sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    const UniqueLocalMem owner(descriptor);
    HKEY raw = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, WRITE_DAC | WRITE_OWNER,
                                             nullptr, &raw, nullptr));
    const UniqueKey key(raw);
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key.get(), what, descriptor));
}
