#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include <gtest/gtest.h>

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
    EXPECT_EQ(24u, attributes->nLength);
    EXPECT_EQ(security.Descriptor(), attributes->lpSecurityDescriptor);
    EXPECT_FALSE(attributes->bInheritHandle);
}

TEST(SharedSecurity, EventKeepsExactlyTheSharedDescriptor)
{
    CSharedObjectSecurity security(kChannelUseRights);
    UniqueHandle event(CreateEventA(security.Attributes(), TRUE, FALSE, "Global\\SharedSecurityTest"));
    ASSERT_TRUE(event);
    char expected[128];
    EXPECT_EQ(SharedObjectSddl(kChannelUseRights, expected), ReadBackSddl(event.get()));
}

} // namespace
