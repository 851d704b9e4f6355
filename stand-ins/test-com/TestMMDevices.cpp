// A Core Audio device enumerator for tests: an in-process COM server that a test registers as
// CLSID_MMDeviceEnumerator in its own prefix, so that code asking the system for endpoints gets
// the endpoints the test describes. The description is a registry key (HKEY_LOCAL_MACHINE) named
// by the "Endpoints" value of the class key; it is read afresh on every call, so a test may change
// it between calls. Layout (tests/support/TestEndpoints.h writes it):
//   <key>                    "FailCreate" (DWORD, not 0: no enumerator is made)
//   <key>\<name>             one endpoint per sub-key, listed in name order:
//       "Id" (text), "DataFlow" (0 render, 1 capture), "State" (DWORD; active when missing),
//       "Default" (not 0: the default endpoint of its data flow),
//       "FailGetDevice", "FailOpenPropertyStore", "FailGetId", "NoEndpointInterface" (not 0: that
//       call fails), "FailProperties" (multi-text: property names whose read fails)
//   <key>\<name>\Properties  one value per property, named "{fmtid},pid": DWORD is VT_UI4, text
//       VT_LPWSTR, binary VT_BLOB; a missing value reads as VT_EMPTY.
// Every object counts itself, so a test can check that all references were released.
#include <windows.h>

#include <mmdeviceapi.h>
#include <propidl.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "TestComServer.h"

namespace {

// {BCDE0395-E52F-467C-8E3D-C4579291692E}
const CLSID kEnumeratorClass = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
// The same class id as kEnumeratorClass, in text form and relative to HKEY_LOCAL_MACHINE; the two
// have to change together, or the server would look for its description under another class.
constexpr const wchar_t* kClassKey = L"Software\\Classes\\CLSID\\{BCDE0395-E52F-467C-8E3D-C4579291692E}";

// Raised and lowered by Counted. Atomic, because COM objects may be made and released on different
// threads.
std::atomic<LONG> g_liveObjects{0};
// Goes up in MakeEnumerator and is not lowered on release, so it tells how often an enumerator was
// asked for, not how many are left.
std::atomic<LONG> g_enumeratorsMade{0};

// Registered notification clients, shared by every enumerator of the process as the system's are.
SRWLOCK g_clientsLock = SRWLOCK_INIT;
// An entry holds one reference to its client, taken on registration and given back on
// unregistration. A client registered twice has two entries. Guarded by g_clientsLock.
std::vector<IMMNotificationClient*> g_clients;

// Registry access to the description.

class Key
{
public:
    Key() = default;
    Key(HKEY parent, const std::wstring& path, REGSAM access = KEY_READ)
    {
        // A failed open leaves the handle null instead of reporting an error. The readers below
        // check for that, so a missing key looks like a key without values.
        if (parent == nullptr || RegOpenKeyExW(parent, path.c_str(), 0, access, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    // A copy would share the handle, and the second destructor would close it again.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
    }
    HKEY get() const { return m_key; }

    // The fallback also stands in for a value of another type. A value longer than four bytes does
    // not fit the buffer, so the query fails and gives the fallback as well.
    DWORD Dword(const wchar_t* name, DWORD fallback = 0) const
    {
        DWORD value = 0, size = sizeof(value), type = 0;
        if (m_key == nullptr ||
            RegQueryValueExW(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
            type != REG_DWORD)
            return fallback;
        return value;
    }
    bool Flag(const wchar_t* name) const { return Dword(name) != 0; }
    // Type and bytes of a value; false when it is missing.
    bool Value(const wchar_t* name, DWORD& type, std::vector<BYTE>& data) const
    {
        DWORD size = 0;
        // Without a buffer the call reports just the type and the size in bytes, which sizes the
        // vector for the second call.
        if (m_key == nullptr || RegQueryValueExW(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        // If the value has grown since the first call, the buffer is too small and the value
        // counts as missing.
        if (RegQueryValueExW(m_key, name, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            return false;
        // The second call sets size to the bytes it really wrote, which may be fewer than
        // announced.
        data.resize(size);
        return true;
    }
    // Gives an empty string for a missing value or one that is not text. Of a multi-text value it
    // gives the first string, since reading stops at the first null.
    std::wstring Text(const wchar_t* name) const
    {
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!Value(name, type, data) || (type != REG_SZ && type != REG_MULTI_SZ))
            return std::wstring();
        // Registry text may be stored without its terminator. The added zero character makes sure
        // that the string constructor stops inside the buffer.
        data.resize(data.size() + sizeof(wchar_t), 0);
        return std::wstring(reinterpret_cast<const wchar_t*>(data.data()));
    }
    std::vector<std::wstring> MultiText(const wchar_t* name) const
    {
        std::vector<std::wstring> list;
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!Value(name, type, data) || type != REG_MULTI_SZ)
            return list;
        // One zero character ends a last string stored without terminator, the other forms the
        // empty string that stops the loop. Stored as a, 0, b, the data becomes a, 0, b, 0, 0 and
        // yields "a" and "b"; empty data yields an empty list.
        data.resize(data.size() + 2 * sizeof(wchar_t), 0);
        for (const wchar_t* at = reinterpret_cast<const wchar_t*>(data.data()); *at != L'\0'; at += wcslen(at) + 1)
            list.emplace_back(at);
        return list;
    }
    std::vector<std::wstring> SubkeyNames() const
    {
        return Names([](HKEY key, DWORD i, wchar_t* name, DWORD* length) {
            return RegEnumKeyExW(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }
    std::vector<std::wstring> ValueNames() const
    {
        return Names([](HKEY key, DWORD i, wchar_t* name, DWORD* length) {
            return RegEnumValueW(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
        });
    }

private:
    // Shared walk for sub-keys and values: asks for index 0, 1, 2 and so on until the call fails,
    // which is how the registry reports the end. A key that did not open gives an empty list.
    template <class Enumerate>
    std::vector<std::wstring> Names(Enumerate enumerate) const
    {
        std::vector<std::wstring> names;
        wchar_t name[256];
        for (DWORD i = 0; m_key != nullptr; ++i) {
            // Set anew on each turn, because the call takes the buffer size here and replaces it
            // with the length of the name, without its terminator. Left alone, a short name would
            // shrink the room for the next.
            DWORD length = 256;
            if (enumerate(m_key, i, name, &length) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, length);
        }
        return names;
    }

    HKEY m_key = nullptr;
};

// The description key, from the class key's "Endpoints" value.
std::wstring DescriptionPath()
{
    // Empty when the class key or the value is missing; callers have to check for that before they
    // use it as a path.
    return Key(HKEY_LOCAL_MACHINE, kClassKey).Text(L"Endpoints");
}

// Text form under which a property is stored and under which "FailProperties" lists it.
// ParsePropertyName turns it back into a key.
std::wstring PropertyName(const PROPERTYKEY& key)
{
    // A GUID in braces takes 38 characters, 39 with the terminator. With a comma and at most ten
    // digits the full name needs 50, which fits the 64 below.
    wchar_t guid[40] = L"";
    StringFromGUID2(key.fmtid, guid, 40);
    wchar_t name[64];
    std::swprintf(name, 64, L"%ls,%lu", guid, static_cast<unsigned long>(key.pid));
    return name;
}

bool ParsePropertyName(const std::wstring& name, PROPERTYKEY& key)
{
    // The position found is that of the closing brace. In a well-formed name it is 37, so the GUID
    // is the first 38 characters and the number starts at 39, two places after the brace.
    const size_t comma = name.find(L"},");
    if (comma == std::wstring::npos)
        return false;
    const std::wstring guid = name.substr(0, comma + 1);
    if (FAILED(CLSIDFromString(guid.c_str(), &key.fmtid)))
        return false;
    // Reads decimal digits up to the first other character; text without digits gives pid 0.
    key.pid = static_cast<DWORD>(wcstoul(name.c_str() + comma + 2, nullptr, 10));
    return true;
}

// PROPVARIANT from a registry value; false for a type the store does not hold.
bool ToPropVariant(DWORD type, const std::vector<BYTE>& data, PROPVARIANT& value)
{
    // Starts as VT_EMPTY. The type is set after a buffer has been allocated and filled, so a
    // failed allocation does not leave a value that claims to own memory.
    PropVariantInit(&value);
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        value.vt = VT_UI4;
        std::memcpy(&value.ulVal, data.data(), sizeof(DWORD));
        return true;
    }
    if (type == REG_SZ) {
        std::vector<BYTE> text(data);
        // As in Key::Text, the zero character covers text stored without terminator. The length is
        // then taken up to the first null, so anything after an embedded null is dropped.
        text.resize(text.size() + sizeof(wchar_t), 0);
        const wchar_t* chars = reinterpret_cast<const wchar_t*>(text.data());
        const size_t bytes = (wcslen(chars) + 1) * sizeof(wchar_t);
        // The receiver frees the value with PropVariantClear, which expects memory from the COM
        // task allocator; new or malloc would not match it.
        value.pwszVal = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (value.pwszVal == nullptr)
            return false;
        std::memcpy(value.pwszVal, chars, bytes);
        value.vt = VT_LPWSTR;
        return true;
    }
    if (type == REG_BINARY) {
        value.blob.cbSize = static_cast<ULONG>(data.size());
        // Asks for at least one byte, so an empty value still gets a real pointer and a null
        // result can only mean that memory ran out.
        value.blob.pBlobData = static_cast<BYTE*>(CoTaskMemAlloc(data.size() > 0 ? data.size() : 1));
        if (value.blob.pBlobData == nullptr)
            return false;
        if (!data.empty())
            std::memcpy(value.blob.pBlobData, data.data(), data.size());
        value.vt = VT_BLOB;
        return true;
    }
    return false;
}

// Counterpart of ToPropVariant: the registry types written here are the ones it reads back into
// the same variant types. Other variant types are refused.
bool WritePropVariant(HKEY key, const std::wstring& name, const PROPVARIANT& value)
{
    switch (value.vt) {
    case VT_UI4:
        return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.ulVal),
                              sizeof(DWORD)) == ERROR_SUCCESS;
    case VT_LPWSTR:
        // The size is in bytes and includes the terminator: "ab" is written as (2 + 1) * 2 = 6
        // bytes.
        return RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.pwszVal),
                              static_cast<DWORD>((wcslen(value.pwszVal) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    case VT_BLOB:
        return RegSetValueExW(key, name.c_str(), 0, REG_BINARY, value.blob.pBlobData, value.blob.cbSize) ==
               ERROR_SUCCESS;
    // A missing value reads as VT_EMPTY, so writing VT_EMPTY means deleting the value. One that is
    // already gone counts as success.
    case VT_EMPTY: {
        const LONG status = RegDeleteValueW(key, name.c_str());
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    default:
        return false;
    }
}

// IUnknown for the objects of this server; each counts itself while it lives.
template <class Derived>
class Counted
{
public:
    Counted() { ++g_liveObjects; }
    virtual ~Counted() { --g_liveObjects; }
    ULONG Add() { return ++m_references; }
    ULONG Drop()
    {
        // The result is kept in a local because the counter is destroyed together with the object.
        // Reading m_references after the decrement could also see the change of another thread.
        const ULONG left = --m_references;
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }

private:
    // The creator holds the first reference. Methods that store a new object straight into an out
    // parameter pass that reference to the caller, so they do not call AddRef.
    std::atomic<ULONG> m_references{1};
};

// Forwards the interface's reference methods to Counted. In Device, which has two COM interfaces,
// the one pair overrides the methods of both, so they share a single count.
#define COUNTED_REFERENCES                                  \
    ULONG STDMETHODCALLTYPE AddRef() override { return Add(); } \
    ULONG STDMETHODCALLTYPE Release() override { return Drop(); }

// Stores the pointer as it is, so the caller must first cast to the interface that was asked for.
// The added reference belongs to the receiver.
template <class Interface>
HRESULT Hand(Interface* object, void** out)
{
    object->AddRef();
    *out = object;
    return S_OK;
}

// QueryInterface of an object with one interface besides IUnknown.
template <class Interface>
HRESULT QueryOne(Interface* object, REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface))
        return Hand(object, out);
    *out = nullptr;
    return E_NOINTERFACE;
}

// One endpoint of the description: the path of its sub-key.
struct EndpointEntry
{
    // Relative to HKEY_LOCAL_MACHINE. Objects made from the entry keep it to look up the failure
    // flags and properties at the time of a call.
    std::wstring path;
    std::wstring id;
    DWORD flow;
    // Like id and flow, a snapshot from the moment of reading: a device already handed out keeps
    // answering with it after the registry changes.
    DWORD state;
};

std::vector<EndpointEntry> ReadEndpoints()
{
    std::vector<EndpointEntry> endpoints;
    const std::wstring root = DescriptionPath();
    // An empty path would open HKEY_LOCAL_MACHINE itself, and its sub-keys would be taken for
    // endpoints.
    if (root.empty())
        return endpoints;
    const Key description(HKEY_LOCAL_MACHINE, root);
    for (const std::wstring& name : description.SubkeyNames()) {
        const std::wstring path = root + L"\\" + name;
        const Key endpoint(HKEY_LOCAL_MACHINE, path);
        endpoints.push_back({path, endpoint.Text(L"Id"), endpoint.Dword(L"DataFlow", eRender),
                             endpoint.Dword(L"State", DEVICE_STATE_ACTIVE)});
    }
    return endpoints;
}

class PropertyStore final : public IPropertyStore, public Counted<PropertyStore>
{
public:
    // The path is that of the endpoint's key; the properties lie in its "Properties" sub-key,
    // which is opened anew for each access.
    PropertyStore(std::wstring path, bool writable) : m_path(std::move(path)), m_writable(writable) {}
    ~PropertyStore() override
    {
        // Changes that were set but not committed are dropped here, and their copied buffers
        // freed.
        for (auto& pending : m_pending)
            PropVariantClear(&pending.second);
    }
    COUNTED_REFERENCES
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return QueryOne(static_cast<IPropertyStore*>(this), iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<DWORD>(Keys().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAt(DWORD index, PROPERTYKEY* key) override
    {
        if (key == nullptr)
            return E_POINTER;
        // Read again on each call, so an index is good only while the set of values stays the same
        // between GetCount and GetAt.
        const std::vector<PROPERTYKEY> keys = Keys();
        if (index >= keys.size())
            return E_INVALIDARG;
        *key = keys[index];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY key, PROPVARIANT* value) override
    {
        if (value == nullptr)
            return E_POINTER;
        // Done before anything can fail, so that the caller can clear the value whatever the
        // result.
        PropVariantInit(value);
        const std::wstring name = PropertyName(key);
        // The temporary key closes before the loop body runs; the returned list is a value of its
        // own and lives until the loop ends.
        for (const std::wstring& failing : Key(HKEY_LOCAL_MACHINE, m_path).MultiText(L"FailProperties")) {
            if (_wcsicmp(failing.c_str(), name.c_str()) == 0)
                return E_FAIL;
        }
        DWORD type = 0;
        std::vector<BYTE> data;
        if (!Key(HKEY_LOCAL_MACHINE, m_path + L"\\Properties").Value(name.c_str(), type, data))
            return S_OK;
        // A registry type without a counterpart reads as an empty property with S_OK, just like a
        // missing one.
        if (!ToPropVariant(type, data, *value))
            PropVariantInit(value);
        return S_OK;
    }
    // Queues the change; GetValue goes on reading the old value from the registry until Commit.
    HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY key, REFPROPVARIANT value) override
    {
        if (!m_writable)
            return STG_E_ACCESSDENIED;
        PROPVARIANT copy;
        PropVariantInit(&copy);
        // A deep copy, because the caller keeps its own value and may clear it before Commit.
        const HRESULT copied = PropVariantCopy(&copy, &value);
        if (FAILED(copied))
            return copied;
        // The list takes over the buffers of the copy, so it is not cleared here. Setting a
        // property twice queues both values, and the later one wins because Commit writes in
        // order.
        m_pending.emplace_back(PropertyName(key), copy);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Commit() override
    {
        if (!m_writable)
            return STG_E_ACCESSDENIED;
        HKEY properties = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (m_path + L"\\Properties").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &properties, nullptr) != ERROR_SUCCESS)
            return E_FAIL;
        bool written = true;
        for (auto& pending : m_pending) {
            // The write stands before the && so that it also runs after an earlier failure: one
            // bad value makes Commit return E_FAIL but does not hold back the others.
            written = WritePropVariant(properties, pending.first, pending.second) && written;
            PropVariantClear(&pending.second);
        }
        // Clearing a variant turns it into VT_EMPTY. Were the entries kept, a second Commit would
        // delete the values that the first one wrote.
        m_pending.clear();
        RegCloseKey(properties);
        return written ? S_OK : E_FAIL;
    }

private:
    // Values whose names do not parse are left out, so GetCount and GetAt agree on the same list.
    std::vector<PROPERTYKEY> Keys() const
    {
        std::vector<PROPERTYKEY> keys;
        for (const std::wstring& name : Key(HKEY_LOCAL_MACHINE, m_path + L"\\Properties").ValueNames()) {
            PROPERTYKEY key;
            if (ParsePropertyName(name, key))
                keys.push_back(key);
        }
        return keys;
    }

    std::wstring m_path;
    bool m_writable;
    std::vector<std::pair<std::wstring, PROPVARIANT>> m_pending;
};

class Device final : public IMMDevice, public IMMEndpoint, public Counted<Device>
{
public:
    explicit Device(EndpointEntry entry) : m_entry(std::move(entry)) {}
    COUNTED_REFERENCES
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        // Both bases derive from IUnknown. Answering IUnknown with the IMMDevice pointer each time
        // keeps to the COM rule that an object has one identity.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IMMDevice))
            return Hand(static_cast<IMMDevice*>(this), out);
        // The flag is read at query time, so a test can switch it for a device that already
        // exists.
        if (iid == __uuidof(IMMEndpoint) && !Description().Flag(L"NoEndpointInterface"))
            return Hand(static_cast<IMMEndpoint*>(this), out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE Activate(REFIID, DWORD, PROPVARIANT*, void** out) override
    {
        if (out != nullptr)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD access, IPropertyStore** store) override
    {
        if (store == nullptr)
            return E_POINTER;
        *store = nullptr;
        if (access != STGM_READ && access != STGM_WRITE && access != STGM_READWRITE)
            return E_INVALIDARG;
        if (Description().Flag(L"FailOpenPropertyStore"))
            return E_FAIL;
        *store = new PropertyStore(m_entry.path, access != STGM_READ);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override
    {
        if (id == nullptr)
            return E_POINTER;
        *id = nullptr;
        if (Description().Flag(L"FailGetId"))
            return E_FAIL;
        // Counts the terminator. The caller owns the copy and frees it with CoTaskMemFree.
        const size_t bytes = (m_entry.id.size() + 1) * sizeof(wchar_t);
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
        if (*id == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(*id, m_entry.id.c_str(), bytes);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override
    {
        if (state == nullptr)
            return E_POINTER;
        *state = m_entry.state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataFlow(EDataFlow* flow) override
    {
        if (flow == nullptr)
            return E_POINTER;
        *flow = static_cast<EDataFlow>(m_entry.flow);
        return S_OK;
    }

private:
    // Key can be neither copied nor moved; this return works because the object is built directly
    // in the caller, which C++17 guarantees.
    Key Description() const { return Key(HKEY_LOCAL_MACHINE, m_entry.path); }

    EndpointEntry m_entry;
};

class Collection final : public IMMDeviceCollection, public Counted<Collection>
{
public:
    explicit Collection(std::vector<EndpointEntry> entries) : m_entries(std::move(entries)) {}
    COUNTED_REFERENCES
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return QueryOne(static_cast<IMMDeviceCollection*>(this), iid, out);
    }
    HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = static_cast<UINT>(m_entries.size());
        return S_OK;
    }
    // Makes a new Device on each call, so asking twice for one index gives two objects, each to be
    // released.
    HRESULT STDMETHODCALLTYPE Item(UINT index, IMMDevice** device) override
    {
        if (device == nullptr)
            return E_POINTER;
        *device = nullptr;
        if (index >= m_entries.size())
            return E_INVALIDARG;
        *device = new Device(m_entries[index]);
        return S_OK;
    }

private:
    std::vector<EndpointEntry> m_entries;
};

class Enumerator final : public IMMDeviceEnumerator, public Counted<Enumerator>
{
public:
    COUNTED_REFERENCES
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return QueryOne(static_cast<IMMDeviceEnumerator*>(this), iid, out);
    }
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow flow, DWORD mask, IMMDeviceCollection** devices) override
    {
        if (devices == nullptr)
            return E_POINTER;
        *devices = nullptr;
        // The flow may be 0, 1 or 2 (eAll), and the mask may hold just the four state bits. A mask
        // of 0 passes the check but selects nothing.
        if (flow < eRender || flow > eAll || (mask & ~DEVICE_STATEMASK_ALL) != 0)
            return E_INVALIDARG;
        std::vector<EndpointEntry> chosen;
        for (EndpointEntry& entry : ReadEndpoints()) {
            // The state is a bit, not a number to compare: an unplugged endpoint (8) is left out
            // by a mask of 1 and taken by a mask of 9.
            if ((flow == eAll || entry.flow == static_cast<DWORD>(flow)) && (entry.state & mask) != 0)
                chosen.push_back(std::move(entry));
        }
        *devices = new Collection(std::move(chosen));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) override
    {
        if (device == nullptr)
            return E_POINTER;
        *device = nullptr;
        // eAll is refused, as a default belongs to one direction. The role is checked for its
        // range but does not affect the choice.
        if ((flow != eRender && flow != eCapture) || role < eConsole || role > eCommunications)
            return E_INVALIDARG;
        // If several endpoints of the flow are marked as default, the first in the list wins. The
        // state is not considered.
        for (EndpointEntry& entry : ReadEndpoints()) {
            if (entry.flow == static_cast<DWORD>(flow) && Key(HKEY_LOCAL_MACHINE, entry.path).Flag(L"Default")) {
                *device = new Device(std::move(entry));
                return S_OK;
            }
        }
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR id, IMMDevice** device) override
    {
        if (id == nullptr || device == nullptr)
            return E_POINTER;
        *device = nullptr;
        for (EndpointEntry& entry : ReadEndpoints()) {
            // Ids are compared without regard to case, and the first match decides, including
            // whether the call fails.
            if (_wcsicmp(entry.id.c_str(), id) != 0)
                continue;
            if (Key(HKEY_LOCAL_MACHINE, entry.path).Flag(L"FailGetDevice"))
                return E_FAIL;
            *device = new Device(std::move(entry));
            return S_OK;
        }
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        if (client == nullptr)
            return E_POINTER;
        // Called before the lock is taken, so that no client code runs while it is held.
        client->AddRef();
        AcquireSRWLockExclusive(&g_clientsLock);
        g_clients.push_back(client);
        ReleaseSRWLockExclusive(&g_clientsLock);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        if (client == nullptr)
            return E_POINTER;
        AcquireSRWLockExclusive(&g_clientsLock);
        bool found = false;
        // Removes one entry per call, so a client registered twice has to be unregistered twice.
        for (auto at = g_clients.begin(); at != g_clients.end(); ++at) {
            if (*at == client) {
                g_clients.erase(at);
                found = true;
                break;
            }
        }
        ReleaseSRWLockExclusive(&g_clientsLock);
        if (!found)
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        // Gives back the reference from registration. It comes after the lock is released because
        // it may destroy the client, and a destructor that came back to this list would block on a
        // lock its own thread holds.
        client->Release();
        return S_OK;
    }
};

HRESULT MakeEnumerator(REFIID iid, void** out)
{
    const std::wstring root = DescriptionPath();
    if (!root.empty() && Key(HKEY_LOCAL_MACHINE, root).Flag(L"FailCreate"))
        return E_FAIL;
    // Starts with one reference. QueryInterface adds the caller's, and the Release below drops the
    // first; if the interface is refused, that Release deletes the object.
    Enumerator* enumerator = new Enumerator();
    ++g_enumeratorsMade;
    const HRESULT result = enumerator->QueryInterface(iid, out);
    enumerator->Release();
    return result;
}

// Lives as long as the module; not counted.
CModuleClassFactory<MakeEnumerator> g_factory;

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    return AnswerGetClassObject(clsid, kEnumeratorClass, g_factory, iid, out);
}

// Kept loaded, so the counts below last as long as the test program.
__declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

// What a test reads back.

// Objects of this server that are still referenced (enumerators, collections, devices, stores).
__declspec(dllexport) LONG TestMMDevices_LiveObjects()
{
    return g_liveObjects;
}

// Enumerators made so far.
__declspec(dllexport) LONG TestMMDevices_EnumeratorsMade()
{
    return g_enumeratorsMade;
}

// Counts registrations, not different clients: one registered twice counts as two.
__declspec(dllexport) LONG TestMMDevices_RegisteredClients()
{
    AcquireSRWLockShared(&g_clientsLock);
    const LONG count = static_cast<LONG>(g_clients.size());
    ReleaseSRWLockShared(&g_clientsLock);
    return count;
}

// Tells every registered client, on the calling thread, as the system would on its own.
__declspec(dllexport) void TestMMDevices_NotifyPropertyChanged(LPCWSTR id, const PROPERTYKEY* key)
{
    AcquireSRWLockShared(&g_clientsLock);
    // The calls work on a copy, made under the lock and used after its release. A client that
    // registers or unregisters inside its callback would otherwise wait for a lock that its own
    // thread holds.
    const std::vector<IMMNotificationClient*> clients = g_clients;
    ReleaseSRWLockShared(&g_clientsLock);
    for (IMMNotificationClient* client : clients)
        client->OnPropertyValueChanged(id, *key);
}

// Passes on the id and state as given and does not touch the description. A test that wants new
// devices to report the same state must also write "State" in the registry.
__declspec(dllexport) void TestMMDevices_NotifyStateChanged(LPCWSTR id, DWORD state)
{
    AcquireSRWLockShared(&g_clientsLock);
    const std::vector<IMMNotificationClient*> clients = g_clients;
    ReleaseSRWLockShared(&g_clientsLock);
    for (IMMNotificationClient* client : clients)
        client->OnDeviceStateChanged(id, state);
}

}  // extern "C"
