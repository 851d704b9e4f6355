/*
 * Builds one endpoint kind's list in memory by passing the saved and then the built-in class ids
 * through Add, which drops duplicates and unregistered classes; Save writes the result back.
 */
#include "MyAPOList.h"

#include "EndpointKinds.h"
#include "HResultError.h"
#include "RegistryUtils.h"

#include <windows.h>

#include <string>

CMyAPOList::CMyAPOList(uint32_t kind) : m_kind(kind)
{
    Load();
    // A built-in class that the saved list already names keeps its place there.
    for (size_t i = 0; i < kBuiltInApoCount; ++i) {
        if (BuiltInApoApplies(kBuiltInApos[i], kind))
            Add(kBuiltInApos[i].clsid, false);
    }
}

CMyAPOList::~CMyAPOList()
{
    RemoveAll();
}

void CMyAPOList::RemoveAll()
{
    m_apos.clear();
}

void CMyAPOList::Load()
{
    std::vector<std::string> saved;
    ReadApoGuidList(FindEndpointKind(m_kind).apoListValue, saved);
    for (const std::string& clsid : saved)
        Add(clsid.c_str(), false);
}

void CMyAPOList::Add(const char* clsid, bool save)
{
    const char* id = clsid != nullptr ? clsid : "";
    bool known = false;
    for (const auto& apo : m_apos) {
        if (_stricmp(apo->GetClsid().c_str(), id) == 0) {
            known = true;
            break;
        }
    }
    // An unregistered class is skipped without an error, so the next Save leaves its id out too.
    if (!known) {
        auto apo = std::make_unique<ApoInfo>(id);
        if (apo->IsRegistered())
            AppendToList(m_apos, std::move(apo));
    }
    if (save)
        Save();
}

void CMyAPOList::Save() const
{
    // Built-in classes added by the constructor are written along with the saved ones.
    std::vector<std::string> clsids;
    for (const auto& apo : m_apos)
        AppendToList(clsids, apo->GetClsid());
    WriteApoGuidList(FindEndpointKind(m_kind).apoListValue, clsids);
}
