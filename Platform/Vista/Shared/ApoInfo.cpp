/*
 * Looks up an effect class in the COM registration and keeps the path of its module, whose
 * presence is what counts as being registered.
 */
#include "ApoInfo.h"

#include "EndpointKinds.h"
#include "RegistryUtils.h"

#include <windows.h>

ApoInfo::ApoInfo(const char* clsid)
{
    Load(clsid);
}

bool ApoInfo::Load(const char* clsid)
{
    m_clsid = clsid != nullptr ? clsid : "";
    // An empty class id skips the lookup, which would otherwise ask for a malformed path.
    m_modulePath = m_clsid.empty()
                       ? std::string()
                       : ReadRegString(HKEY_CLASSES_ROOT, ("CLSID\\" + m_clsid + "\\InprocServer32").c_str(), nullptr);
    m_name.clear();
    return IsRegistered();
}

bool ApoInfo::IsRegistered() const
{
    return !m_modulePath.empty();
}

std::string ApoInfo::GetClsid() const
{
    return m_clsid;
}

std::string ApoInfo::GetName() const
{
    if (!m_name.empty())
        return m_name;
    const size_t separator = m_modulePath.rfind('\\');
    // A path such as "C:\fx\a.dll" gives "a.dll".
    if (separator != std::string::npos)
        return m_modulePath.substr(separator + 1);
    if (!m_modulePath.empty())
        return m_modulePath;
    return m_clsid;
}

bool IsKnownApoClsid(const ApoInfo& effect)
{
    const std::string clsid = effect.GetClsid();
    for (size_t i = 0; i < kBuiltInApoCount; ++i) {
        // Case is ignored because the hex digits of a class id may be written either way. Entries
        // limited to certain kinds do not count.
        if (kBuiltInApos[i].kinds == kApoForAllKinds && _stricmp(kBuiltInApos[i].clsid, clsid.c_str()) == 0)
            return true;
    }
    return _stricmp(clsid.c_str(), "{eeeeee85-667f-4aac-b04f-fb6ba4c6ac6c}") == 0;
}
