// volume-enumerator.dll: a test Core Audio device enumerator that a test registers in its own
// prefix in place of the system one. It hands out Wine's real enumerator and devices, wrapped so
// that a device activates the stand-in's endpoint volume instead of Wine's; everything else
// reaches Wine's device API as it stands.
#include <windows.h>

#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <wrl/client.h>

#include <utility>

#include "TestComServer.h"
#include "TestEndpointVolume.h"

using Microsoft::WRL::ComPtr;

namespace {

volatile LONG g_liveObjects = 0;

// Reference counting for the wrappers, which delete themselves at the last release.
class CRefCounted
{
protected:
    CRefCounted() { InterlockedIncrement(&g_liveObjects); }
    // Virtual because ReleaseCount deletes through this base: the derived destructor has to run to
    // release the wrapped object.
    virtual ~CRefCounted() { InterlockedDecrement(&g_liveObjects); }
    ULONG AddRefCount() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG ReleaseCount()
    {
        // The count goes into a local first, since the member is gone after the delete.
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

private:
    // Starts at one for the creator: WrapDevice and EnumAudioEndpoints pass that reference to
    // their caller, and MakeEnumerator puts it into a ComPtr.
    volatile LONG m_refs = 1;
};

// One interface of our own; other interfaces of the wrapped object are answered by it.
template <class Interface>
HRESULT AnswerQueryInterface(Interface* self, IUnknown* wrapped, REFIID iid, void** object)
{
    // wrapped decides what happens to an interface the wrapper does not implement: given an
    // object, the question goes to it; given null, the answer is E_NOINTERFACE.
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(Interface))) {
        self->AddRef();
        *object = self;
        return S_OK;
    }
    // A pointer handed out here belongs to the wrapped object, so its references count there and
    // not on the wrapper.
    if (wrapped != nullptr)
        return wrapped->QueryInterface(iid, object);
    *object = nullptr;
    return E_NOINTERFACE;
}

// Stands for one device and changes a single answer, Activate for IAudioEndpointVolume; the other
// device methods go to the wrapped device unchanged. CRefCounted is a private base, so callers see
// just the COM methods.
class CDevice : public IMMDevice, private CRefCounted
{
public:
    explicit CDevice(ComPtr<IMMDevice> real) : m_real(std::move(real)) {}

    // An IMMEndpoint asked of the device comes from Wine's device itself.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return AnswerQueryInterface<IMMDevice>(this, m_real.Get(), iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefCount(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseCount(); }

    HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD context, PROPVARIANT* parameters, void** object) override
    {
        // Other interfaces, such as IAudioClient, are activated on the wrapped device. For the
        // endpoint volume, context and parameters play no part.
        if (!IsEqualIID(iid, __uuidof(IAudioEndpointVolume)))
            return m_real->Activate(iid, context, parameters, object);
        LPWSTR id = nullptr;
        // The identifier is the key to the shared volume state, so two wrappers around the same
        // device control the same volume.
        const HRESULT result = m_real->GetId(&id);
        if (FAILED(result))
            return result;
        const HRESULT made = CreateTestEndpointVolume(id, object);
        // GetId allocates the string for its caller to free. CreateTestEndpointVolume keeps its
        // own copy as the map key, so this one can go whether or not the creation worked.
        CoTaskMemFree(id);
        return made;
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD access, IPropertyStore** store) override
    {
        return m_real->OpenPropertyStore(access, store);
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* id) override { return m_real->GetId(id); }
    HRESULT STDMETHODCALLTYPE GetState(DWORD* state) override { return m_real->GetState(state); }

private:
    ComPtr<IMMDevice> m_real;
};

// Wraps the device that call hands out, or passes Wine's failure on.
template <class Call>
HRESULT WrapDevice(IMMDevice** device, Call call)
{
    // call receives the address of an empty pointer and is expected to put a referenced device
    // there. The caller's pointer is cleared first, so each failure below leaves it null.
    if (device == nullptr)
        return E_POINTER;
    *device = nullptr;
    ComPtr<IMMDevice> real;
    const HRESULT result = call(real.GetAddressOf());
    if (FAILED(result))
        return result;
    // A success without a device becomes a failure, since CDevice uses its wrapped pointer without
    // a check.
    if (!real)
        return E_FAIL;
    *device = new CDevice(std::move(real));
    return S_OK;
}

// Wraps the list so that devices reached by index are wrapped as well. Item makes a fresh CDevice
// at each successful call; what such wrappers share is the volume state behind the identifier.
class CCollection : public IMMDeviceCollection, private CRefCounted
{
public:
    explicit CCollection(ComPtr<IMMDeviceCollection> real) : m_real(std::move(real)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // Null is passed for the wrapped object because handing other interfaces on could lead a
        // caller to the real collection, whose Item gives out unwrapped devices.
        return AnswerQueryInterface<IMMDeviceCollection>(this, nullptr, iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefCount(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseCount(); }

    HRESULT STDMETHODCALLTYPE GetCount(UINT* count) override { return m_real->GetCount(count); }
    HRESULT STDMETHODCALLTYPE Item(UINT index, IMMDevice** device) override
    {
        return WrapDevice(device, [&](IMMDevice** real) { return m_real->Item(index, real); });
    }

private:
    ComPtr<IMMDeviceCollection> m_real;
};

// The routes to a device, by default role, by identifier or through a collection, each end in a
// CDevice. A route added here has to wrap its device too, or its volume would be Wine's.
class CEnumerator : public IMMDeviceEnumerator, private CRefCounted
{
public:
    explicit CEnumerator(ComPtr<IMMDeviceEnumerator> real) : m_real(std::move(real)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        return AnswerQueryInterface<IMMDeviceEnumerator>(this, nullptr, iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefCount(); }
    ULONG STDMETHODCALLTYPE Release() override { return ReleaseCount(); }

    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow flow, DWORD states,
                                                 IMMDeviceCollection** devices) override
    {
        if (devices == nullptr)
            return E_POINTER;
        *devices = nullptr;
        ComPtr<IMMDeviceCollection> real;
        const HRESULT result = m_real->EnumAudioEndpoints(flow, states, &real);
        if (FAILED(result))
            return result;
        *devices = new CCollection(std::move(real));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** device) override
    {
        return WrapDevice(device, [&](IMMDevice** real) { return m_real->GetDefaultAudioEndpoint(flow, role, real); });
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR id, IMMDevice** device) override
    {
        return WrapDevice(device, [&](IMMDevice** real) { return m_real->GetDevice(id, real); });
    }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        // The client is passed on as it is: its methods receive device identifiers as strings, not
        // device objects, so there is nothing to replace.
        return m_real->RegisterEndpointNotificationCallback(client);
    }
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient* client) override
    {
        return m_real->UnregisterEndpointNotificationCallback(client);
    }

private:
    ComPtr<IMMDeviceEnumerator> m_real;
};

// Wine's own enumerator, reached through its DLL rather than the registry, which names us.
HRESULT CreateWineEnumerator(ComPtr<IMMDeviceEnumerator>& enumerator)
{
    // Loaded once and not freed, since the objects made through it keep running its code.
    static const HMODULE module = LoadLibraryW(L"mmdevapi.dll");
    if (module == nullptr)
        return HRESULT_FROM_WIN32(GetLastError());
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    const auto getClassObject =
        reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    if (getClassObject == nullptr)
        return E_FAIL;
    ComPtr<IClassFactory> factory;
    // This is the same class identifier that DllGetClassObject below answers for; asking the
    // module's own entry point keeps the request from leading back here.
    const HRESULT result = getClassObject(__uuidof(MMDeviceEnumerator), IID_PPV_ARGS(&factory));
    if (FAILED(result))
        return result;
    return factory->CreateInstance(nullptr, IID_PPV_ARGS(&enumerator));
}

HRESULT MakeEnumerator(REFIID iid, void** object)
{
    ComPtr<IMMDeviceEnumerator> real;
    const HRESULT result = CreateWineEnumerator(real);
    if (FAILED(result))
        return result;
    ComPtr<IMMDeviceEnumerator> wrapper;
    // Attach takes over the initial reference without adding one. A successful QueryInterface
    // raises the count to two, and leaving the function brings it to one, the caller's. After a
    // refused interface it falls from one to zero, which deletes the wrapper.
    wrapper.Attach(new CEnumerator(std::move(real)));
    return wrapper->QueryInterface(iid, object);
}

CModuleClassFactory<MakeEnumerator> g_factory;

}  // namespace

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    return AnswerGetClassObject(clsid, __uuidof(MMDeviceEnumerator), g_factory, iid, object);
}

// Its notification thread runs for the life of the process: the DLL stays.
extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return S_FALSE;
}

extern "C" void WINAPI TestVolume_GetCounts(TestVolumeCounts* counts)
{
    // GetTestVolumeCounts writes through the pointer unconditionally, so null is filtered out
    // here.
    if (counts != nullptr)
        GetTestVolumeCounts(counts);
}

// Blocks the calling thread until the queue is empty and no delivery runs, so a callback must not
// call it from OnNotify.
extern "C" void WINAPI TestVolume_WaitDelivered()
{
    WaitTestVolumeDelivered();
}
