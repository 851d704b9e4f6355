// The skin images: "PNG_" resources of the plug-in module, decoded with the Windows imaging
// component into premultiplied 32-bit pixels once per process and kept for the process's life.
// A GUI is built from the images' sizes, read from their headers; the pixels are decoded when an
// image is first drawn, so that a window's first paint waits only for the images it shows.
#include <windows.h>
#include <emmintrin.h>
#include <wincodec.h>

#include <cstring>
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
    const void* bytes = nullptr;  // the resource's, for the decode
    DWORD size = 0;
    bool found = false;    // a PNG with a readable size
    bool decoded = false;  // its pixels are there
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

// The width and height of the PNG's header chunk, which comes first after the signature.
bool ReadPngSize(const void* bytes, DWORD size, UINT& width, UINT& height)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    if (size < 24 || std::memcmp(b, kSignature, sizeof kSignature) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [b](size_t at) { return (UINT(b[at]) << 24) | (UINT(b[at + 1]) << 16) | (UINT(b[at + 2]) << 8) | b[at + 3]; };
    width = bigEndian(16);
    height = bigEndian(20);
    return width > 0 && height > 0 && width <= 32767 && height <= 32767;
}

// Straight alpha premultiplied (each channel times its alpha / 255) where asked, and whether
// every pixel is opaque; four pixels at a time: a channel times its alpha fits a 16-bit lane, and
// (x + 1 + (x >> 8)) >> 8 is x / 255 there.
bool PremultiplyAndTellOpaque(uint32_t* pixels, size_t count, bool straight)
{
    const __m128i full = _mm_set1_epi32(255);
    __m128i opaque = _mm_set1_epi32(-1);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i pixel = _mm_loadu_si128(at);
        const __m128i alpha = _mm_srli_epi32(pixel, 24);
        opaque = _mm_and_si128(opaque, _mm_cmpeq_epi32(alpha, full));
        if (!straight)
            continue;
        const __m128i alpha2 = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        auto scaled = [&alpha2](__m128i channels) {
            const __m128i x = _mm_mullo_epi16(channels, alpha2);
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
        };
        const __m128i rb = scaled(_mm_and_si128(pixel, _mm_set1_epi32(0x00FF00FF)));
        const __m128i g = scaled(_mm_and_si128(_mm_srli_epi32(pixel, 8), _mm_set1_epi32(0xFF)));
        _mm_storeu_si128(at, _mm_or_si128(_mm_slli_epi32(alpha, 24), _mm_or_si128(rb, _mm_slli_epi32(g, 8))));
    }
    bool all = _mm_movemask_epi8(opaque) == 0xFFFF;
    for (; i < count; ++i) {
        uint32_t& pixel = pixels[i];
        const uint32_t a = pixel >> 24;
        if (a == 255)
            continue;
        all = false;
        if (!straight)
            continue;
        auto times = [a](uint32_t c) { return c * a / 255; };
        pixel = (a << 24) | (times((pixel >> 16) & 0xFF) << 16) | (times((pixel >> 8) & 0xFF) << 8) | times(pixel & 0xFF);
    }
    return all;
}

// The imaging component's class objects, got once per process (under the cache's lock): the
// factory and each PNG decoder are made through them, where CoCreateInstance would look the class
// up in the registry every time, and a decoder made from a stream is found by asking every decoder
// registered. The module that serves one stays loaded while the process lives, whatever the
// threads' COM does meanwhile.
IClassFactory* ClassObject(REFCLSID id)
{
    IClassFactory* object = nullptr;
    if (FAILED(CoGetClassObject(id, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&object))))
        return nullptr;
    // Its table of operations lies in that module.
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       *reinterpret_cast<LPCWSTR*>(object), &module);
    return object;
}

IClassFactory* g_factoryClass = nullptr;
IClassFactory* g_pngDecoderClass = nullptr;

bool Decode(const void* bytes, DWORD size, CachedImage& image)
{
    ComScope com;
    if (g_factoryClass == nullptr)
        g_factoryClass = ClassObject(CLSID_WICImagingFactory);
    if (g_pngDecoderClass == nullptr)
        g_pngDecoderClass = ClassObject(CLSID_WICPngDecoder);
    if (g_factoryClass == nullptr || g_pngDecoderClass == nullptr)
        return false;
    Released<IWICImagingFactory> factory;
    if (FAILED(g_factoryClass->CreateInstance(nullptr, IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))))
        return false;
    Released<IWICStream> stream;
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), size)))
        return false;
    Released<IWICBitmapDecoder> decoder;
    if (FAILED(g_pngDecoderClass->CreateInstance(nullptr, IID_IWICBitmapDecoder, reinterpret_cast<void**>(&decoder))) ||
        FAILED(decoder->Initialize(stream.p, WICDecodeMetadataCacheOnDemand)))
        return false;
    Released<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, &frame)))
        return false;
    // Straight alpha is premultiplied here; other formats go through the imaging component's
    // converter (making one costs more than decoding a small image).
    WICPixelFormatGUID format = {};
    const bool straight = SUCCEEDED(frame->GetPixelFormat(&format)) && format == GUID_WICPixelFormat32bppBGRA;
    Released<IWICBitmapSource> converted;
    if (straight) {
        converted.p = frame.p;
        converted.p->AddRef();
    } else if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted))) {
        return false;
    }
    UINT width = 0, height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width != static_cast<UINT>(image.data.m_width) ||
        height != static_cast<UINT>(image.data.m_height))
        return false;
    image.pixels.resize(static_cast<size_t>(width) * height);
    const UINT stride = width * 4;
    if (FAILED(converted->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(image.pixels.data()))))
        return false;
    const bool opaque = PremultiplyAndTellOpaque(image.pixels.data(), image.pixels.size(), straight);
    image.data.m_pixels = image.pixels.data();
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
        UINT width = 0, height = 0;
        entry->found = ResourceBytes(static_cast<HMODULE>(module), id, entry->bytes, entry->size) &&
                       ReadPngSize(entry->bytes, entry->size, width, height);
        if (entry->found) {
            entry->data.m_width = static_cast<int32_t>(width);
            entry->data.m_height = static_cast<int32_t>(height);
            entry->data.m_rowPixels = static_cast<int32_t>(width);
        } else {
            Trace("SkinImages", "PNG_ " + std::to_string(id) + " is missing or is no PNG");
        }
    }
    return entry->found ? &entry->data : nullptr;
}

const uint32_t* ImagePixels(const ImageData* image)
{
    if (image == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_cacheLock);
    const auto found = g_cache.find(std::make_pair(image->m_module, static_cast<int>(image->m_resID)));
    if (found == g_cache.end() || !found->second->found)
        return nullptr;
    CachedImage& entry = *found->second;
    if (!entry.decoded && entry.bytes != nullptr) {
        ++g_decodes;
        entry.decoded = Decode(entry.bytes, entry.size, entry);
        // A failure is kept too: the image draws nothing, and is not decoded again.
        entry.bytes = nullptr;
        if (!entry.decoded) {
            entry.pixels.clear();
            entry.data.m_pixels = nullptr;
            Trace("SkinImages", "PNG_ " + std::to_string(entry.data.m_resID) + " does not decode");
        }
    }
    return entry.data.m_pixels;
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
