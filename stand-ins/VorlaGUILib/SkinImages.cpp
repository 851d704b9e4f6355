// The skin images: "PNG_" resources of the plug-in module, decoded with the Windows imaging
// component into premultiplied 32-bit pixels once per process and kept for the process's life.
#include <windows.h>
#include <wincodec.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "GuiInternals.h"

namespace {

struct CachedImage
{
    ImageData data;
    std::vector<uint32_t> pixels;
    bool decoded = false;
};

std::mutex g_cacheLock;
std::map<std::pair<void*, int>, std::unique_ptr<CachedImage>> g_cache;
unsigned long g_decodes = 0;

// COM for the decode, whatever apartment the calling thread is in.
class ComScope
{
public:
    ComScope() : m_initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (m_initialised)
            CoUninitialize();
    }

private:
    bool m_initialised;
};

template <class T>
struct Released
{
    T* p = nullptr;
    ~Released()
    {
        if (p != nullptr)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

bool Decode(const void* bytes, DWORD size, CachedImage& image)
{
    ComScope com;
    Released<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))))
        return false;
    Released<IWICStream> stream;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)))
        return false;
    Released<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)))
        return false;
    Released<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame)))
        return false;
    Released<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted)))
        return false;
    UINT width = 0, height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0 || width > 32767 || height > 32767)
        return false;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const UINT stride = width * 4;
    if (FAILED(converted->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(image.pixels.data()))))
        return false;
    image.data.m_width = static_cast<int32_t>(width);
    image.data.m_height = static_cast<int32_t>(height);
    image.data.m_rowPixels = static_cast<int32_t>(width);
    image.data.m_pixels = image.pixels.data();
    bool opaque = true;
    for (uint32_t pixel : image.pixels)
        if ((pixel >> 24) != 0xFF) {
            opaque = false;
            break;
        }
    image.data.m_opaque = opaque ? 1 : 0;
    return true;
}

// The resource's bytes, bounded by its size.
bool ResourceBytes(HMODULE module, int id, const void*& bytes, DWORD& size)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), "PNG_");
    if (found == nullptr)
        return false;
    size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    return bytes != nullptr && size > 0;
}

} // namespace

namespace voGui {

const ImageData* FindImage(void* module, int id)
{
    if (module == nullptr || id < 0 || id > 32767)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    std::unique_ptr<CachedImage>& entry = g_cache[std::make_pair(module, id)];
    if (entry == nullptr) {
        // A failure is kept too, so a missing image is looked for once.
        entry.reset(new CachedImage);
        entry->data.m_module = module;
        entry->data.m_resID = id;
        const void* bytes = nullptr;
        DWORD size = 0;
        ++g_decodes;
        entry->decoded = ResourceBytes(static_cast<HMODULE>(module), id, bytes, size) && Decode(bytes, size, *entry);
        if (!entry->decoded) {
            entry->pixels.clear();
            Trace("SkinImages", "PNG_ " + std::to_string(id) + " is missing or does not decode");
        }
    }
    return entry->decoded ? &entry->data : nullptr;
}

unsigned long DecodeCount()
{
    std::lock_guard<std::mutex> lock(g_cacheLock);
    return g_decodes;
}

} // namespace voGui

unsigned long VMSkinImageDecodes()
{
    return voGui::DecodeCount();
}
