// The records of every render or every capture endpoint in the registry, with their Windows
// endpoint identifiers, and the installation of an effect class on matching endpoints. Made and
// destroyed on one thread: it initialises COM for that thread.
#pragma once

#include "MyAPOList.h"
#include "MyEndpoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CMyEndpointList
{
public:
    explicit CMyEndpointList(uint32_t kind);
    virtual ~CMyEndpointList();

    // Maps every endpoint's GUID to its identifier (both upper case), from the device enumerator.
    void BuildIdMap();
    // Reads the records again from the kind's registry branch.
    void Refresh();
    // Installs the effect class on every record whose description, or else endpoint GUID, equals
    // the match text ignoring case. True when at least one matched and none failed.
    bool InstallApo(const char* match, const char* clsid, bool enableSysFx, std::vector<std::string>* guids,
                    std::vector<std::string>* previousClsids);

    void RemoveAll();
    size_t GetCount() const;
    // An index outside the list raises CHResultError (E_INVALIDARG).
    CMyEndpoint* GetAt(size_t index) const;
    std::string LookupDeviceId(const std::string& upperGuid) const;
    CMyEndpoint* FindByClsid(const char* clsid) const;
    CMyEndpoint* FindInactive() const;
    CMyEndpoint* FindDefault() const;
    // The first record of this identifier (compared exactly) has system effects enabled and the
    // device state 1.
    bool IsEndpointActiveWithFx(const char* deviceId) const;

private:
    CMyAPOList m_apoList;
    std::vector<std::unique_ptr<CMyEndpoint>> m_endpoints;
    uint32_t m_kind;
    std::unordered_map<std::string, std::string> m_idMap;
    bool m_comInitialised;
};
