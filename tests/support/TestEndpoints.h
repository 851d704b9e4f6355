// The test Core Audio enumerator (stand-ins/test-com, TestMMDevices.dll): describing the endpoints
// it shows and putting it in place of the system's enumerator in this test program's own prefix.
// Whatever in the process then calls CoCreateInstance(CLSID_MMDeviceEnumerator), the code under
// test or the plug-in DLL it loaded, gets these endpoints.
//
//   TestEndpoint speakers(L"{0.0.0.00000000}.{11111111-0000-0000-0000-000000000001}");
//   speakers.Text(kTestGuidProperty, L"{11111111-0000-0000-0000-000000000001}")
//           .Blob(kTestDeviceFormatProperty, MakeDeviceFormat(6, 176400, 24))
//           .Dword(kTestFormFactorProperty, 1);
//   speakers.isDefault = true;
//   TestEnumeratorInstall install({speakers});   // from here on the enumerator is ours
//   ... code under test ...
//   install.SetEndpoints({other});               // seen by the next call into the enumerator
//   EXPECT_EQ(0, TestEnumeratorLiveObjects());   // every reference was released
//
// The destructor registers the system's enumerator again. The CMake target of the test needs
// add_dependencies(<test> test_mmdevices), so the DLL is built beside the test program.
#pragma once

#include <windows.h>

#include <mmdeviceapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProgramFolder.h"
#include "RenderEndpoint.h"

// Property names as the enumerator's description spells them: "{fmtid},pid".
constexpr const wchar_t* kTestGuidProperty = L"{1DA5D803-D492-4EDD-8C23-E0C0FFEE7F0E},4";        // endpoint GUID
constexpr const wchar_t* kTestFormFactorProperty = L"{1DA5D803-D492-4EDD-8C23-E0C0FFEE7F0E},0";  // form factor
constexpr const wchar_t* kTestDeviceFormatProperty = L"{F19F064D-082C-4E27-BC73-6882A1BB8E4C},0";
constexpr const wchar_t* kTestA4A2Property = L"{A4A2C5A8-D979-4939-B4D5-AA85D6F08162},0";

struct TestProperty
{
    std::wstring name;
    DWORD type;  // REG_DWORD (VT_UI4), REG_SZ (VT_LPWSTR) or REG_BINARY (VT_BLOB)
    std::vector<BYTE> data;
};

struct TestEndpoint
{
    TestEndpoint() = default;
    explicit TestEndpoint(std::wstring endpointId) : id(std::move(endpointId)) {}

    std::wstring id;
    EDataFlow flow = eRender;
    DWORD state = DEVICE_STATE_ACTIVE;
    bool isDefault = false;  // the default endpoint of its data flow, for every role
    // Calls that fail for this endpoint.
    bool failGetDevice = false;
    bool failOpenPropertyStore = false;
    bool failGetId = false;
    bool noEndpointInterface = false;  // IMMEndpoint is not offered
    std::vector<std::wstring> failingProperties;
    std::vector<TestProperty> properties;

    TestEndpoint& Dword(const wchar_t* name, DWORD value)
    {
        std::vector<BYTE> data(sizeof(value));
        std::memcpy(data.data(), &value, sizeof(value));
        properties.push_back({name, REG_DWORD, data});
        return *this;
    }
    TestEndpoint& Text(const wchar_t* name, const std::wstring& text)
    {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
        properties.push_back({name, REG_SZ, std::vector<BYTE>(bytes, bytes + (text.size() + 1) * sizeof(wchar_t))});
        return *this;
    }
    TestEndpoint& Blob(const wchar_t* name, const std::vector<BYTE>& data)
    {
        properties.push_back({name, REG_BINARY, data});
        return *this;
    }
};

// A device format as the engine keeps it: 40 bytes of WAVEFORMATEXTENSIBLE, integer samples.
inline std::vector<BYTE> MakeDeviceFormat(WORD channels, DWORD rate, WORD bits, WORD validBits = 0)
{
    std::vector<BYTE> format(40, 0);
    const WORD blockAlign = static_cast<WORD>(channels * bits / 8);
    const DWORD bytesPerSecond = rate * blockAlign;
    const WORD tag = 0xFFFE, extra = 22;
    const WORD valid = validBits != 0 ? validBits : bits;
    const DWORD mask = channels == 6 ? 0x3F : channels == 2 ? 0x3 : 0x4;
    // KSDATAFORMAT_SUBTYPE_PCM
    const GUID pcm = {0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    std::memcpy(&format[0], &tag, 2);
    std::memcpy(&format[2], &channels, 2);
    std::memcpy(&format[4], &rate, 4);
    std::memcpy(&format[8], &bytesPerSecond, 4);
    std::memcpy(&format[12], &blockAlign, 2);
    std::memcpy(&format[14], &bits, 2);
    std::memcpy(&format[16], &extra, 2);
    std::memcpy(&format[18], &valid, 2);
    std::memcpy(&format[20], &mask, 4);
    std::memcpy(&format[24], &pcm, 16);
    return format;
}

class TestEnumeratorInstall
{
public:
    static constexpr const wchar_t* kClassKey =
        L"Software\\Classes\\CLSID\\{BCDE0395-E52F-467C-8E3D-C4579291692E}";
    static constexpr const wchar_t* kDefaultDescription = L"SOFTWARE\\OxilAudio Test\\MMDevices";

    // Registers the enumerator beside the test program and describes its endpoints under the
    // given key of HKEY_LOCAL_MACHINE.
    explicit TestEnumeratorInstall(const std::vector<TestEndpoint>& endpoints,
                                   std::wstring descriptionKey = kDefaultDescription)
        : m_description(std::move(descriptionKey))
    {
        m_hadServer = ReadDefault(m_previousServer);
        const std::string narrow = BesideTestProgram("TestMMDevices.dll");
        const std::wstring dll(narrow.begin(), narrow.end());
        const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
        SetText(server.c_str(), nullptr, dll);
        SetText(server.c_str(), L"ThreadingModel", L"Both");
        SetText(kClassKey, L"Endpoints", m_description);
        SetEndpoints(endpoints);
    }
    TestEnumeratorInstall(const TestEnumeratorInstall&) = delete;
    TestEnumeratorInstall& operator=(const TestEnumeratorInstall&) = delete;
    ~TestEnumeratorInstall()
    {
        const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
        if (m_hadServer)
            SetText(server.c_str(), nullptr, m_previousServer);
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kClassKey, L"Endpoints");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_description.c_str());
    }

    // Replaces the description (a failing creation too); in effect from the next call into the
    // enumerator.
    void SetEndpoints(const std::vector<TestEndpoint>& endpoints) const
    {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, m_description.c_str());
        CreateKey(m_description);
        for (size_t i = 0; i < endpoints.size(); ++i) {
            const TestEndpoint& e = endpoints[i];
            wchar_t name[16];
            swprintf(name, 16, L"%03u", static_cast<unsigned>(i));  // name order is listing order
            const std::wstring path = m_description + L"\\" + name;
            SetText(path.c_str(), L"Id", e.id);
            SetDword(path.c_str(), L"DataFlow", static_cast<DWORD>(e.flow));
            SetDword(path.c_str(), L"State", e.state);
            SetDword(path.c_str(), L"Default", e.isDefault);
            SetDword(path.c_str(), L"FailGetDevice", e.failGetDevice);
            SetDword(path.c_str(), L"FailOpenPropertyStore", e.failOpenPropertyStore);
            SetDword(path.c_str(), L"FailGetId", e.failGetId);
            SetDword(path.c_str(), L"NoEndpointInterface", e.noEndpointInterface);
            std::wstring failing;
            for (const std::wstring& property : e.failingProperties)
                failing += property + L'\0';
            failing += L'\0';
            SetValue(path.c_str(), L"FailProperties", REG_MULTI_SZ, failing.data(),
                     static_cast<DWORD>(failing.size() * sizeof(wchar_t)));
            const std::wstring properties = path + L"\\Properties";
            CreateKey(properties);
            for (const TestProperty& p : e.properties)
                SetValue(properties.c_str(), p.name.c_str(), p.type, p.data.data(), static_cast<DWORD>(p.data.size()));
        }
    }
    // No enumerator can be made while this is set.
    void SetCreateFails(bool fails) const { SetDword(m_description.c_str(), L"FailCreate", fails); }

private:
    static void CreateKey(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) ==
            ERROR_SUCCESS)
            RegCloseKey(key);
    }
    static void SetValue(const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, path, name, type, data, size);
    }
    static void SetText(const wchar_t* path, const wchar_t* name, const std::wstring& text)
    {
        SetValue(path, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    static void SetDword(const wchar_t* path, const wchar_t* name, DWORD value)
    {
        SetValue(path, name, REG_DWORD, &value, sizeof(value));
    }
    static bool ReadDefault(std::wstring& text)
    {
        wchar_t value[MAX_PATH] = L"";
        DWORD size = sizeof(value) - sizeof(wchar_t);
        const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
        if (RegGetValueW(HKEY_LOCAL_MACHINE, server.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                         nullptr, value, &size) != ERROR_SUCCESS)
            return false;
        text = value;
        return true;
    }

    std::wstring m_description;
    bool m_hadServer = false;
    std::wstring m_previousServer;
};

// What the enumerator reports, read through the exports of the loaded DLL.
namespace TestEnumeratorDetail {
template <class Function>
Function* Export(const char* name)
{
    const HMODULE module = GetModuleHandleA("TestMMDevices.dll");
    return module != nullptr ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                             : nullptr;
}
inline LONG Count(const char* name)
{
    auto* read = Export<LONG()>(name);
    return read != nullptr ? read() : -1;
}
}  // namespace TestEnumeratorDetail

// Objects of the enumerator (enumerators, collections, devices, stores) that are still referenced.
inline LONG TestEnumeratorLiveObjects()
{
    const LONG count = TestEnumeratorDetail::Count("TestMMDevices_LiveObjects");
    return count < 0 ? 0 : count;
}
// Enumerators made so far; -1 before the DLL was loaded.
inline LONG TestEnumeratorsMade()
{
    return TestEnumeratorDetail::Count("TestMMDevices_EnumeratorsMade");
}
// Notification clients registered now.
inline LONG TestEnumeratorRegisteredClients()
{
    const LONG count = TestEnumeratorDetail::Count("TestMMDevices_RegisteredClients");
    return count < 0 ? 0 : count;
}
// Calls every registered client's notification, as the system would.
inline bool TestEnumeratorNotifyPropertyChanged(LPCWSTR id, const PROPERTYKEY& key)
{
    auto* notify = TestEnumeratorDetail::Export<void(LPCWSTR, const PROPERTYKEY*)>("TestMMDevices_NotifyPropertyChanged");
    if (notify != nullptr)
        notify(id, &key);
    return notify != nullptr;
}
inline bool TestEnumeratorNotifyStateChanged(LPCWSTR id, DWORD state)
{
    auto* notify = TestEnumeratorDetail::Export<void(LPCWSTR, DWORD)>("TestMMDevices_NotifyStateChanged");
    if (notify != nullptr)
        notify(id, state);
    return notify != nullptr;
}
