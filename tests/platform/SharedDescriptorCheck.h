// Checks that a named object carries exactly the shared-object descriptor: a protected access
// list whose entries match the descriptor's one by one, with the object type's generic rights
// mapped to its specific ones on both sides (Windows stores them mapped, Wine as given), and whose
// owner may only read it.
#pragma once

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include "SharedSecurity.h"

#ifndef EVENT_QUERY_STATE
#define EVENT_QUERY_STATE 0x0001
#endif

const GENERIC_MAPPING kEventMapping = {STANDARD_RIGHTS_READ | EVENT_QUERY_STATE,
                                       STANDARD_RIGHTS_WRITE | EVENT_MODIFY_STATE,
                                       STANDARD_RIGHTS_EXECUTE | SYNCHRONIZE, EVENT_ALL_ACCESS};
const GENERIC_MAPPING kMutexMapping = {STANDARD_RIGHTS_READ | MUTANT_QUERY_STATE, STANDARD_RIGHTS_WRITE,
                                       STANDARD_RIGHTS_EXECUTE | SYNCHRONIZE, MUTANT_ALL_ACCESS};
const GENERIC_MAPPING kSectionMapping = {STANDARD_RIGHTS_READ | SECTION_QUERY | SECTION_MAP_READ,
                                         STANDARD_RIGHTS_WRITE | SECTION_MAP_WRITE,
                                         STANDARD_RIGHTS_EXECUTE | SECTION_MAP_EXECUTE, SECTION_ALL_ACCESS};

// The owner-rights entry (S-1-3-4) of an access list: exactly one, allowing read-control only, so
// that an object's owner cannot rewrite the list.
inline ::testing::AssertionResult OwnerMayOnlyReadTheDescriptor(PACL acl)
{
    BYTE ownerRights[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof ownerRights;
    if (acl == nullptr || !CreateWellKnownSid(WinCreatorOwnerRightsSid, nullptr, ownerRights, &sidSize))
        return ::testing::AssertionFailure() << "no access list";
    int entries = 0;
    for (WORD i = 0; i < acl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        if (!GetAce(acl, i, reinterpret_cast<void**>(&ace)) || !EqualSid(&ace->SidStart, ownerRights))
            continue;
        ++entries;
        if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || ace->Mask != READ_CONTROL)
            return ::testing::AssertionFailure() << "the owner-rights entry grants 0x" << std::hex << ace->Mask
                                                 << " (type " << int(ace->Header.AceType) << ")";
    }
    if (entries != 1)
        return ::testing::AssertionFailure() << entries << " owner-rights entries, not 1";
    return ::testing::AssertionSuccess();
}

// object: a handle opened with READ_CONTROL.
inline ::testing::AssertionResult HasSharedDescriptor(HANDLE object, GENERIC_MAPPING mapping, DWORD useRights)
{
    if (object == nullptr)
        return ::testing::AssertionFailure() << "no handle";
    PSECURITY_DESCRIPTOR actualDescriptor = nullptr;
    PACL actual = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &actual, nullptr,
                        &actualDescriptor) != ERROR_SUCCESS)
        return ::testing::AssertionFailure() << "descriptor unreadable";
    UniqueLocalMem actualOwner(actualDescriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(actualDescriptor, &control, &revision);
    if (!(control & SE_DACL_PROTECTED))
        return ::testing::AssertionFailure() << "access list not protected";

    char sddl[128];
    PSECURITY_DESCRIPTOR expectedDescriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorA(SharedObjectSddl(useRights, sddl), SDDL_REVISION_1,
                                                         &expectedDescriptor, nullptr);
    UniqueLocalMem expectedOwner(expectedDescriptor);
    BOOL present = FALSE, defaulted = FALSE;
    PACL expected = nullptr;
    GetSecurityDescriptorDacl(expectedDescriptor, &present, &expected, &defaulted);
    if (actual == nullptr || expected == nullptr || actual->AceCount != expected->AceCount)
        return ::testing::AssertionFailure() << "access list has " << (actual ? actual->AceCount : 0)
                                             << " entries, not " << (expected ? expected->AceCount : 0);
    for (WORD i = 0; i < expected->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* want = nullptr;
        ACCESS_ALLOWED_ACE* have = nullptr;
        GetAce(expected, i, reinterpret_cast<void**>(&want));
        GetAce(actual, i, reinterpret_cast<void**>(&have));
        ACCESS_MASK wantMask = want->Mask, haveMask = have->Mask;
        MapGenericMask(&wantMask, &mapping);
        MapGenericMask(&haveMask, &mapping);
        if (have->Header.AceType != want->Header.AceType || have->Header.AceFlags != want->Header.AceFlags ||
            !EqualSid(&have->SidStart, &want->SidStart) || haveMask != wantMask)
            return ::testing::AssertionFailure() << "entry " << i << " differs: rights 0x" << std::hex << haveMask
                                                 << " instead of 0x" << wantMask;
    }
    return OwnerMayOnlyReadTheDescriptor(actual);
}
