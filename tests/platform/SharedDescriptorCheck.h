// Checks that a named object carries exactly the shared-object descriptor: a protected access
// list whose entries are the ones written out here, one by one, with the object type's generic
// rights mapped to its specific ones on both sides (Windows stores them mapped, Wine as given).
#pragma once

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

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

// The rights to use each kind of shared object, written out as numbers so that a change of the
// code's own constants shows: the channel's events, mutex and memory (synchronise, and query and
// modify the state, or map for reading and writing), and the meter block (map for reading and
// writing).
constexpr ACCESS_MASK kChannelObjectUse = 0x00100007;
constexpr ACCESS_MASK kMeterBlockUse = 0x00000006;

struct ExpectedEntry
{
    const char* sid;
    ACCESS_MASK mask;
};

// Every shared object's access list, entry by entry: full access for the local system account and
// the administrators, the use rights for the audio engine's account (local service) and
// interactive users, read-control alone for the owner.
inline std::vector<ExpectedEntry> SharedEntries(ACCESS_MASK useRights)
{
    return {{"S-1-5-18", GENERIC_ALL},
            {"S-1-5-32-544", GENERIC_ALL},
            {"S-1-5-19", useRights},
            {"S-1-5-4", useRights},
            {"S-1-3-4", READ_CONTROL}};
}

// object: a handle opened with READ_CONTROL; useRights: one of the numbers above.
inline ::testing::AssertionResult HasSharedDescriptor(HANDLE object, GENERIC_MAPPING mapping, ACCESS_MASK useRights)
{
    if (object == nullptr)
        return ::testing::AssertionFailure() << "no handle";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    PACL actual = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &actual, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return ::testing::AssertionFailure() << "descriptor unreadable";
    UniqueLocalMem owner(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    if (!(control & SE_DACL_PROTECTED))
        return ::testing::AssertionFailure() << "access list not protected";

    const std::vector<ExpectedEntry> expected = SharedEntries(useRights);
    if (actual == nullptr || actual->AceCount != expected.size())
        return ::testing::AssertionFailure() << "access list has " << (actual ? actual->AceCount : 0)
                                             << " entries, not " << expected.size();
    for (WORD i = 0; i < actual->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* have = nullptr;
        GetAce(actual, i, reinterpret_cast<void**>(&have));
        char* sid = nullptr;
        ConvertSidToStringSidA(&have->SidStart, &sid);
        const std::string haveSid = sid != nullptr ? sid : "(none)";
        LocalFree(sid);
        ACCESS_MASK wantMask = expected[i].mask, haveMask = have->Mask;
        MapGenericMask(&wantMask, &mapping);
        MapGenericMask(&haveMask, &mapping);
        if (have->Header.AceType != ACCESS_ALLOWED_ACE_TYPE || have->Header.AceFlags != 0 ||
            haveSid != expected[i].sid || haveMask != wantMask)
            return ::testing::AssertionFailure() << "entry " << i << ": " << haveSid << " rights 0x" << std::hex
                                                 << haveMask << " (type " << int(have->Header.AceType) << ", flags "
                                                 << int(have->Header.AceFlags) << "), wanted " << expected[i].sid
                                                 << " rights 0x" << wantMask;
    }
    return ::testing::AssertionSuccess();
}
