/*
 * Keeps an in-memory copy of an endpoint's registry state and writes changes through to
 * HKEY_LOCAL_MACHINE. Reads go through two free functions that open a key, fetch one value and
 * close it, so no key handle is held between calls. The two writers first take control of the
 * keys, then write, and update the cached member only once the write has succeeded.
 */
#include "MyEndpoint.h"

#include "EndpointKinds.h"
#include "RegistryUtils.h"

#include <windows.h>

#include <utility>

namespace {

// Null when the key cannot be opened; the readers that close it take null as a missing value.
HKEY OpenForRead(const std::string& path)
{
    HKEY key = nullptr;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, kRegReadAccess, &key) == ERROR_SUCCESS ? key : nullptr;
}

std::string GuidOfKeyPath(const std::string& keyPath)
{
    // "A\\B\\{guid}" gives "{guid}"; a path with no backslash is returned whole.
    const size_t separator = keyPath.rfind('\\');
    return separator != std::string::npos ? keyPath.substr(separator + 1) : keyPath;
}

}  // namespace

uint32_t ReadEndpointDeviceState(const std::string& keyPath)
{
    return ReadRegDwordAndClose("DeviceState", OpenForRead(keyPath));
}

bool ReadEndpointSysFxEnabled(const std::string& keyPath)
{
    // The stored value is a disable switch, so 0 means enabled.
    return ReadRegDwordAndClose(kSysFxDisableValue, OpenForRead(keyPath + "\\FxProperties")) == 0;
}

// The GUID is cut from m_keyPath, not from the parameter, which has already been moved from; this
// relies on m_keyPath being declared before m_endpointGuid.
CMyEndpoint::CMyEndpoint(std::string keyPath, std::string description, std::string adapterName, const char* clsid,
                         uint32_t kind, bool sysFxEnabled, uint32_t deviceState, std::string deviceId, bool isDefault)
    : m_effect(clsid),
      m_keyPath(std::move(keyPath)),
      m_endpointGuid(GuidOfKeyPath(m_keyPath)),
      m_description(std::move(description)),
      m_adapterName(std::move(adapterName)),
      m_deviceId(std::move(deviceId)),
      m_kind(kind),
      m_sysFxEnabled(sysFxEnabled ? TRUE : FALSE),
      m_deviceState(deviceState),
      m_isDefault(isDefault ? TRUE : FALSE)
{
}

// Only the state and the switch are read here: description, adapter name and device id stay empty,
// and the effect is not loaded from the registry.
CMyEndpoint::CMyEndpoint(uint32_t kind, const char* endpointGuid)
    : m_keyPath(std::string(FindEndpointKind(kind).branch) + "\\" + (endpointGuid != nullptr ? endpointGuid : "")),
      m_endpointGuid(endpointGuid != nullptr ? endpointGuid : ""),
      m_kind(kind),
      m_sysFxEnabled(TRUE),
      m_deviceState(0),
      m_isDefault(FALSE)
{
    Refresh();
}

CMyEndpoint::~CMyEndpoint() = default;

void CMyEndpoint::Refresh()
{
    m_deviceState = ReadEndpointDeviceState(m_keyPath);
    m_sysFxEnabled = ReadEndpointSysFxEnabled(m_keyPath) ? TRUE : FALSE;
}

// The endpoint keys belong to the system; whether taking them over works or not, the write that
// follows tells.
void CMyEndpoint::TakeControl() const
{
    TakeRegistryKeyControl(m_keyPath.c_str());
    TakeRegistryKeyControl(FxPropertiesPath().c_str());
}

bool CMyEndpoint::SetFxClsid(const char* clsid)
{
    TakeControl();
    const bool remove = clsid == nullptr || *clsid == '\0';
    // A null value stands for removal, so an empty class id takes the same path as a null one.
    if (!WriteRegString(FxPropertiesPath().c_str(), FindEndpointKind(m_kind).effectValue, remove ? nullptr : clsid))
        return false;
    // Reached only after a successful write, so a failed one leaves the former effect in the
    // record.
    m_effect.Load(clsid);
    return true;
}

bool CMyEndpoint::EnableSysFx()
{
    TakeControl();
    // Writes the 0 that ReadEndpointSysFxEnabled tests for, so a later Refresh agrees with the
    // flag set below.
    if (!WriteSysFxDisableValue(FxPropertiesPath().c_str(), 0))
        return false;
    m_sysFxEnabled = TRUE;
    return true;
}
