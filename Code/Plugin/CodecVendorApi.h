// The codec vendor's component, as the plug-in calls it: a COM class of the driver package that
// is told the size of the speakers or headphones an endpoint drives. Only the method in the
// interface's slot 7 is called; what the four before it do is the vendor's.
#pragma once

#include <windows.h>

#include <unknwn.h>

// {f2464a7e-5b09-4199-826f-7d6a16af2e59}
constexpr CLSID kCodecVendorClassId = {0xf2464a7e, 0x5b09, 0x4199, {0x82, 0x6f, 0x7d, 0x6a, 0x16, 0xaf, 0x2e, 0x59}};
// {1887cde7-4d3e-4111-a406-25264493f449}
constexpr IID kCodecVendorApiId = {0x1887cde7, 0x4d3e, 0x4111, {0xa4, 0x06, 0x25, 0x26, 0x44, 0x93, 0xf4, 0x49}};

// Kinds of output the speaker size is given for.
enum ECodecOutputKind : int
{
    eCodecExternalSpeakers = 1,
    eCodecHeadphones = 2,
};

class ICodecVendorApi : public IUnknown
{
public:
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    // Slot 7: the endpoint (its identifier), the kind of output, the size class (0 small,
    // 1 medium, 2 large).
    virtual HRESULT STDMETHODCALLTYPE SetSpeakerSize(LPCWSTR endpointId, int kind, int sizeClass) = 0;
};
