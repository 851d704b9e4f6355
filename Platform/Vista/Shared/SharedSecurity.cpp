#include "SharedSecurity.h"

#include <sddl.h>

#include <cstdio>

const char* SharedObjectSddl(DWORD useRights, char (&buffer)[128])
{
    // SY and BA: generic all; LS (the audio engine's account) and IU: the use rights only. OW (owner
    // rights) takes away the read-control and write-DAC rights that an object's owner has without
    // an entry: a user who created an object first may read its descriptor but not rewrite it.
    std::snprintf(buffer, sizeof(buffer), "D:P(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x%lx;;;LS)(A;;0x%lx;;;IU)(A;;RC;;;OW)",
                  static_cast<unsigned long>(useRights), static_cast<unsigned long>(useRights));
    return buffer;
}

CSharedObjectSecurity::CSharedObjectSecurity(DWORD useRights) : m_attributes{}
{
    char sddl[128];
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA(SharedObjectSddl(useRights, sddl), SDDL_REVISION_1,
                                                             &descriptor, nullptr))
        m_descriptor.reset(descriptor);
    m_attributes.nLength = sizeof(SECURITY_ATTRIBUTES);
    m_attributes.lpSecurityDescriptor = m_descriptor.get();
    m_attributes.bInheritHandle = FALSE;
}
