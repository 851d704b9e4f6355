// The codec vendor's component for tests: registered only in a test's own prefix under the class
// id the plug-in creates, it answers the speaker-size call with the HRESULT a test chose and keeps
// a record of every call (kind, size class, endpoint) that the test reads through the exports.
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "CodecVendorApi.h"
#include "TestComServer.h"

namespace {

struct Call
{
    int kind;
    int sizeClass;
    std::wstring endpointId;
};

SRWLOCK g_callsLock = SRWLOCK_INIT;
std::vector<Call> g_calls;
LONG g_liveObjects = 0;

// The answer a test chose: HKLM "SOFTWARE\OxilAudio Test\Codec" "Answer" (REG_DWORD), else S_OK.
HRESULT ChosenAnswer()
{
    DWORD answer = S_OK, size = sizeof(answer);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OxilAudio Test\\Codec", "Answer", RRF_RT_REG_DWORD, nullptr,
                     &answer, &size) != ERROR_SUCCESS)
        return S_OK;
    return static_cast<HRESULT>(answer);
}

class CodecComponent : public ICodecVendorApi
{
public:
    CodecComponent() { InterlockedIncrement(&g_liveObjects); }
    virtual ~CodecComponent() { InterlockedDecrement(&g_liveObjects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        if (iid != __uuidof(IUnknown) && iid != kCodecVendorApiId) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ICodecVendorApi*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Reserved3() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSpeakerSize(LPCWSTR endpointId, int kind, int sizeClass) override
    {
        AcquireSRWLockExclusive(&g_callsLock);
        g_calls.push_back({kind, sizeClass, endpointId != nullptr ? endpointId : L""});
        ReleaseSRWLockExclusive(&g_callsLock);
        return ChosenAnswer();
    }

private:
    LONG m_references = 1;
};

HRESULT MakeComponent(REFIID iid, void** object)
{
    CodecComponent* component = new (std::nothrow) CodecComponent;
    if (component == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT result = component->QueryInterface(iid, object);
    component->Release();
    return result;
}

CModuleClassFactory<MakeComponent> g_factory;

} // namespace

extern "C" {

HRESULT STDMETHODCALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    return AnswerGetClassObject(clsid, kCodecVendorClassId, g_factory, iid, out);
}

HRESULT STDMETHODCALLTYPE DllCanUnloadNow()
{
    return S_FALSE;
}

// Calls recorded so far.
LONG TestCodec_CallCount()
{
    AcquireSRWLockShared(&g_callsLock);
    const LONG count = static_cast<LONG>(g_calls.size());
    ReleaseSRWLockShared(&g_callsLock);
    return count;
}

// The call at that place: false when there is none. The endpoint is cut to the capacity.
BOOL TestCodec_GetCall(LONG index, int* kind, int* sizeClass, wchar_t* endpointId, int capacity)
{
    AcquireSRWLockShared(&g_callsLock);
    const bool found = index >= 0 && static_cast<size_t>(index) < g_calls.size();
    if (found) {
        const Call& call = g_calls[index];
        *kind = call.kind;
        *sizeClass = call.sizeClass;
        if (endpointId != nullptr && capacity > 0)
            lstrcpynW(endpointId, call.endpointId.c_str(), capacity);
    }
    ReleaseSRWLockShared(&g_callsLock);
    return found;
}

void TestCodec_Clear()
{
    AcquireSRWLockExclusive(&g_callsLock);
    g_calls.clear();
    ReleaseSRWLockExclusive(&g_callsLock);
}

// Components not yet released.
LONG TestCodec_LiveObjects()
{
    return g_liveObjects;
}

} // extern "C"
