// The registry record of one audio endpoint: its key below the multimedia-device branch, its
// description and adapter, the effect class installed on it, whether its system effects are
// enabled, and its device state.
#pragma once

#include "ApoInfo.h"

#include <windows.h>

#include <cstdint>
#include <string>

class CMyEndpoint
{
public:
    // A record read by the endpoint list; the effect is loaded from the class id.
    CMyEndpoint(std::string keyPath, std::string description, std::string adapterName, const char* clsid,
                uint32_t kind, bool sysFxEnabled, uint32_t deviceState, std::string deviceId, bool isDefault);
    // A record of the endpoint with this GUID, whose registry state is read at once.
    CMyEndpoint(uint32_t kind, const char* endpointGuid);
    virtual ~CMyEndpoint();

    // Reads the device state and the system-effects switch again.
    void Refresh();
    // Installs the effect class on the endpoint; an empty or null class id removes the effect.
    bool SetFxClsid(const char* clsid);
    bool EnableSysFx();

    const ApoInfo& GetApoInfo() const { return m_effect; }
    std::string GetEndpointGuid() const { return m_endpointGuid; }
    std::string GetDescription() const { return m_description; }
    std::string GetDeviceId() const { return m_deviceId; }
    bool IsSysFxEnabled() const { return m_sysFxEnabled != FALSE; }
    bool IsDefault() const { return m_isDefault != FALSE; }
    bool IsActive() const { return (m_deviceState & 0xFFFF) == 1; }

    // Read-outs of the remaining fields.
    std::string GetKeyPath() const { return m_keyPath; }
    std::string GetAdapterName() const { return m_adapterName; }
    uint32_t GetKind() const { return m_kind; }
    uint32_t GetDeviceState() const { return m_deviceState; }

private:
    std::string FxPropertiesPath() const { return m_keyPath + "\\FxProperties"; }
    void TakeControl() const;

    ApoInfo m_effect;
    std::string m_keyPath;
    std::string m_endpointGuid;
    std::string m_description;
    std::string m_adapterName;
    std::string m_deviceId;  // empty when the device enumerator knows no endpoint of the GUID
    uint32_t m_kind;
    BOOL m_sysFxEnabled;
    uint32_t m_deviceState;
    BOOL m_isDefault;
};

// The endpoint's "DeviceState" and whether its "FxProperties" key leaves system effects enabled,
// as the registry holds them now.
uint32_t ReadEndpointDeviceState(const std::string& keyPath);
bool ReadEndpointSysFxEnabled(const std::string& keyPath);
