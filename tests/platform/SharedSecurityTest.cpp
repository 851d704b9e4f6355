/*
 * Checks the access list that CSharedObjectSecurity builds, both in the descriptor it holds and on
 * an event made with it. ReadBackSddl asks the system for the event's stored list as text, while
 * the checks of SharedDescriptorCheck.h look at single entries and their rights. The named events
 * are held by UniqueHandle, so each lasts until its test ends.
 */
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include <gtest/gtest.h>

#include "SharedDescriptorCheck.h"
#include "SharedSecurity.h"

namespace {

std::string ReadBackSddl(HANDLE object)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return "unreadable";
    char* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                         &text, nullptr);
    // Both blocks come from the system and are freed with LocalFree, so the text is copied first;
    // a null text gives an empty string.
    std::string sddl = text ? text : "";
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

TEST(SharedSecurity, AttributesCarryTheDescriptorAndDoNotInherit)
{
    CSharedObjectSecurity security(kChannelUseRights);
    ASSERT_TRUE(security.IsValid());
    SECURITY_ATTRIBUTES* attributes = security.Attributes();
    ASSERT_NE(nullptr, attributes);
    // On 64-bit, 4 + 4 padding + 8 for the pointer + 4 + 4 padding make 24.
    EXPECT_EQ(24u, attributes->nLength);
    EXPECT_EQ(security.Descriptor(), attributes->lpSecurityDescriptor);
    EXPECT_FALSE(attributes->bInheritHandle);
}

TEST(SharedSecurity, EventKeepsExactlyTheSharedDescriptor)
{
    CSharedObjectSecurity security(kChannelUseRights);
    UniqueHandle event(CreateEventA(security.Attributes(), TRUE, FALSE, "Global\\SharedSecurityTest"));
    ASSERT_TRUE(event);
    // GA stands here unmapped, as Wine stores it; HasSharedDescriptor maps both sides instead.
    EXPECT_EQ("D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x100007;;;LS)(A;;0x100007;;;IU)(A;;RC;;;OW)",
              ReadBackSddl(event.get()));
}

// Without an owner-rights entry the user who creates an object first could rewrite its access list.
TEST(SharedSecurity, OwnerMayOnlyReadTheDescriptorOfEveryKind)
{
    for (DWORD useRights : {kChannelUseRights, kMeterUseRights, kKeyUseRights}) {
        CSharedObjectSecurity security(useRights);
        ASSERT_TRUE(security.IsValid()) << std::hex << useRights;
        BOOL present = FALSE, defaulted = FALSE;
        PACL acl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(security.Descriptor(), &present, &acl, &defaulted));
        EXPECT_TRUE(OwnerMayOnlyReadTheDescriptor(acl)) << std::hex << useRights;
    }
    // The temporary lives to the end of this full expression, so its attributes still stand while
    // the event is made.
    UniqueHandle event(CreateEventA(CSharedObjectSecurity(kChannelUseRights).Attributes(), TRUE, FALSE,
                                    "Global\\SharedSecurityOwnerTest"));
    ASSERT_TRUE(event);
    EXPECT_TRUE(HasSharedDescriptor(event.get(), kEventMapping, kChannelObjectUse)) << "kept by the object";
}

} // namespace
