// What the tests of the control API's client share: fresh effect keys, the real render endpoint
// of the Wine prefix, raw reads of the values the client writes, and probes of the change events.
#pragma once

#include <windows.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Handles.h"
#include "RenderEndpoint.h"

constexpr char kCompanyKey[] = "SOFTWARE\\Vorla Audio";
constexpr char kGeneralKey[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\General";
constexpr char kEndpoint1Key[] = "SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint1";
// Not a device the system knows: a stale or a second endpoint.
constexpr char kOtherEndpoint[] = "{0.0.0.00000000}.{5a0f3e55-1d2c-4b7a-9e61-000000000002}";
constexpr char kThirdEndpoint[] = "{0.0.0.00000000}.{5a0f3e55-1d2c-4b7a-9e61-000000000003}";

// Nothing under the company key but the render effect's general key, as the effect's installation
// leaves it.
inline void ResetEffectKeys()
{
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGeneralKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
        ERROR_SUCCESS)
        RegCloseKey(key);
}

class EffectKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ResetEffectKeys();
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kCompanyKey);
        CoUninitialize();
    }
};

// The raw value as the registry holds it; false when it is missing.
inline bool ReadRawValue(const std::string& keyPath, const std::string& name, DWORD& type, std::vector<uint8_t>& data)
{
    DWORD size = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                     &size) != ERROR_SUCCESS)
        return false;
    data.resize(size);
    return RegGetValueA(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                        data.data(), &size) == ERROR_SUCCESS;
}

inline bool ValueExists(const std::string& keyPath, const std::string& name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    return ReadRawValue(keyPath, name, type, data);
}

// "Param%u" as the effect reads it: 8 bytes of REG_BINARY.
inline bool ReadParamValue(const std::string& keyPath, uint32_t id, double& value)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!ReadRawValue(keyPath, "Param" + std::to_string(id), type, data) || type != REG_BINARY ||
        data.size() != sizeof(double))
        return false;
    memcpy(&value, data.data(), sizeof(value));
    return true;
}

inline std::string ReadStringValue(const std::string& keyPath, const std::string& name)
{
    DWORD type = 0;
    std::vector<uint8_t> data;
    if (!ReadRawValue(keyPath, name, type, data) || type != REG_SZ || data.empty())
        return "(missing)";
    return std::string(reinterpret_cast<const char*>(data.data()));
}

inline bool WriteValue(const std::string& keyPath, const std::string& name, DWORD type, const void* data, DWORD size)
{
    return RegSetKeyValueA(HKEY_LOCAL_MACHINE, keyPath.c_str(), name.c_str(), type, data, size) == ERROR_SUCCESS;
}

// "Param%u" as the effect reads it: 8 bytes of REG_BINARY.
inline bool WriteParamValue(const std::string& keyPath, uint32_t id, double value)
{
    return WriteValue(keyPath, "Param" + std::to_string(id), REG_BINARY, &value, sizeof(value));
}

inline bool WriteStringValue(const std::string& keyPath, const std::string& name, const std::string& text)
{
    return WriteValue(keyPath, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}

inline bool WriteDwordValue(const std::string& keyPath, const std::string& name, DWORD value)
{
    return WriteValue(keyPath, name, REG_DWORD, &value, sizeof(value));
}

// A test's own handle of a "Global\\" event that the client creates; it starts reset.
class EventProbe
{
public:
    explicit EventProbe(const std::string& name)
        : m_event(CreateEventA(nullptr, TRUE, FALSE, ("Global\\" + name).c_str()))
    {
        Reset();
    }
    void Reset() { ResetEvent(m_event.get()); }
    bool IsSet() const { return WaitForSingleObject(m_event.get(), 0) == WAIT_OBJECT_0; }

private:
    UniqueHandle m_event;
};
