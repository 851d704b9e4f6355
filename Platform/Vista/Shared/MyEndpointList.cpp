/*
 * Keeps the records of one endpoint kind as the registry lists them and answers lookups on them.
 * The constructor initialises COM, builds the GUID to identifier map, then reads the records,
 * which take their device identifiers from that map, so the map has to exist first. A later
 * Refresh uses the same map: an endpoint added since gets an empty identifier until BuildIdMap
 * runs again. The list owns its records, so a pointer from GetAt or a Find method dies with
 * RemoveAll or Refresh.
 */
#include "MyEndpointList.h"

#include "ComOwners.h"
#include "EndpointDevice.h"
#include "EndpointKinds.h"
#include "EndpointPropertyKeys.h"
#include "HResultError.h"
#include "RegistryUtils.h"
#include "WideText.h"

#include <windows.h>

#include <mmdeviceapi.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// The endpoint property names of the "Properties" key: the description and the adapter's name.
constexpr const char* kDescriptionValue = "{a45c254e-df1c-4efd-8020-67d146a850e0},2";
constexpr const char* kAdapterNameValue = "{b3f8fa53-0004-438e-9003-51a46e139bfc},6";

}  // namespace

CMyEndpointList::CMyEndpointList(uint32_t kind) : m_apoList(kind), m_kind(kind)
{
    // A thread already in another apartment keeps it; only our own initialisation is ended.
    m_comInitialised = SUCCEEDED(CoInitialize(nullptr));
    BuildIdMap();
    Refresh();
}

CMyEndpointList::~CMyEndpointList()
{
    RemoveAll();
    m_idMap.clear();
    // S_FALSE, meaning COM was already initialised on this thread, counts as success too and needs
    // its own CoUninitialize.
    if (m_comInitialised)
        CoUninitialize();
}

void CMyEndpointList::BuildIdMap()
{
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDeviceCollection> endpoints;
    UINT count = 0;
    // A failure here leaves the map as it was, empty on the first run; Refresh can still list the
    // endpoints then, with empty identifiers and none marked as default.
    if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, IID_PPV_ARGS(&enumerator))) ||
        FAILED(enumerator->EnumAudioEndpoints(eAll, DEVICE_STATEMASK_ALL, &endpoints)) ||
        FAILED(endpoints->GetCount(&count)))
        return;
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        UniqueCoTaskString id;
        ComPtr<IPropertyStore> store;
        UniquePropVariant guid;
        // One unreadable endpoint is skipped and the rest are still mapped. The type check comes
        // before pwszVal is used, since another variant type holds no string there.
        if (FAILED(endpoints->Item(i, &device)) || FAILED(device->GetId(id.put())) ||
            FAILED(device->OpenPropertyStore(STGM_READ, &store)) ||
            FAILED(store->GetValue(kPKeyAudioEndpointGuid, guid.put())) || guid.get().vt != VT_LPWSTR)
            continue;
        m_idMap[ToUpperText(ToNarrow(guid.get().pwszVal))] = ToUpperText(ToNarrow(id.get()));
    }
}

void CMyEndpointList::Refresh()
{
    RemoveAll();
    const EndpointKind& kind = FindEndpointKind(m_kind);
    HKEY branch = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kind.branch, 0, kRegReadAccess, &branch) != ERROR_SUCCESS)
        return;
    std::vector<std::string> guids;
    EnumRegSubkeyNames(guids, branch);
    const std::string defaultId = GetDefaultEndpointId(m_kind == kEndpointCapture);

    for (const std::string& guid : guids) {
        const std::string path = std::string(kind.branch) + "\\" + guid;
        const std::string properties = path + "\\Properties";
        const std::string clsid = ReadRegString(HKEY_LOCAL_MACHINE, (path + "\\FxProperties").c_str(), kind.effectValue);
        if (!clsid.empty())
            m_apoList.Add(clsid.c_str(), true);
        // The map's keys are upper case and its lookup is exact, so a subkey "{ab12...}" must be
        // looked up as "{AB12...}".
        const std::string deviceId = LookupDeviceId(ToUpperText(guid));
        // Without a default endpoint no record is the default one.
        const bool isDefault = !defaultId.empty() && _stricmp(deviceId.c_str(), defaultId.c_str()) == 0;
        AppendToList(m_endpoints, std::make_unique<CMyEndpoint>(
            path, ReadRegString(HKEY_LOCAL_MACHINE, properties.c_str(), kDescriptionValue),
            ReadRegString(HKEY_LOCAL_MACHINE, properties.c_str(), kAdapterNameValue), clsid.c_str(), m_kind,
            ReadEndpointSysFxEnabled(path), ReadEndpointDeviceState(path), deviceId, isDefault));
    }
}

// Matches after a failed one are still tried, and only the successes enter the output lists. With
// three matches of which the second fails, guids and previousClsids each get two entries, in the
// same order, and the result is false.
bool CMyEndpointList::InstallApo(const char* match, const char* clsid, bool enableSysFx,
                                 std::vector<std::string>* guids, std::vector<std::string>* previousClsids)
{
    if (m_endpoints.empty())
        return false;
    const char* text = match != nullptr ? match : "";
    bool matched = false;
    bool failed = false;
    for (const auto& endpoint : m_endpoints) {
        if (_stricmp(endpoint->GetDescription().c_str(), text) != 0 &&
            _stricmp(endpoint->GetEndpointGuid().c_str(), text) != 0)
            continue;
        matched = true;
        const std::string previous = endpoint->GetApoInfo().GetClsid();
        if (!endpoint->SetFxClsid(clsid)) {
            failed = true;
            continue;
        }
        if (enableSysFx)
            endpoint->EnableSysFx();
        if (guids != nullptr)
            AppendToList(*guids, endpoint->GetEndpointGuid());
        if (previousClsids != nullptr)
            AppendToList(*previousClsids, previous);
    }
    return matched && !failed;
}

void CMyEndpointList::RemoveAll()
{
    m_endpoints.clear();
}

size_t CMyEndpointList::GetCount() const
{
    return m_endpoints.size();
}

CMyEndpoint* CMyEndpointList::GetAt(size_t index) const
{
    if (index >= m_endpoints.size())
        throw CHResultError(E_INVALIDARG);
    return m_endpoints[index].get();
}

std::string CMyEndpointList::LookupDeviceId(const std::string& upperGuid) const
{
    const auto found = m_idMap.find(upperGuid);
    return found != m_idMap.end() ? found->second : std::string();
}

// A null class is taken as empty, which finds the first record without an effect class.
CMyEndpoint* CMyEndpointList::FindByClsid(const char* clsid) const
{
    for (const auto& endpoint : m_endpoints) {
        if (_stricmp(endpoint->GetApoInfo().GetClsid().c_str(), clsid != nullptr ? clsid : "") == 0)
            return endpoint.get();
    }
    return nullptr;
}

CMyEndpoint* CMyEndpointList::FindInactive() const
{
    for (const auto& endpoint : m_endpoints) {
        if (!endpoint->IsActive())
            return endpoint.get();
    }
    return nullptr;
}

// Null when Refresh got no default endpoint or could not match its identifier to a record.
CMyEndpoint* CMyEndpointList::FindDefault() const
{
    for (const auto& endpoint : m_endpoints) {
        if (endpoint->IsDefault())
            return endpoint.get();
    }
    return nullptr;
}

bool CMyEndpointList::IsEndpointActiveWithFx(const char* deviceId) const
{
    for (const auto& endpoint : m_endpoints) {
        // The records hold identifiers in upper case, as BuildIdMap stored them, so deviceId has
        // to be upper case too. The first match decides, whatever later records hold; null is
        // taken as empty and meets the first record that found no identifier.
        if (endpoint->GetDeviceId() == (deviceId != nullptr ? deviceId : ""))
            return endpoint->IsSysFxEnabled() && endpoint->GetDeviceState() == 1;
    }
    return false;
}
