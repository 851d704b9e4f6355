// The drawing context: the view's back buffer (a 32-bit DIB section in a memory DC), drawing into it
// clipped to the clip rectangle, the text operations, and the copy to the window when it paints.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "GuiInternals.h"
#include "ResContainer.h"

namespace {

using voGui::Intersection;

// Cut texts kept by a drawing context before it starts afresh.
const size_t kMaxCutTexts = 512;

// Coverage of one line of text turned into coloured pixels by RenderText. Rows run top down with
// no padding, so pixel (x, y) is at y * width + x.
struct RenderedText
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied
};

// A 32-bit, top-down DIB section selected into a memory DC.
struct Dib
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
};

// One of the size, cleared to black; false (nothing made) when it cannot be had.
bool MakeDib(short width, short height, Dib& made)
{
    // The references let the code below fill the fields of made directly. After a failure they
    // still hold handles that have been deleted, so a caller may use made only when the result is
    // true.
    HDC& dc = made.dc;
    HBITMAP& bitmap = made.bitmap;
    void*& bits = made.bits;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // Either step may fail on its own, so each handle is checked before it is released.
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        if (dc != nullptr)
            DeleteDC(dc);
        return false;
    }
    // The bitmap selected before is kept because a bitmap cannot be deleted while a DC holds it.
    // The owner selects it back first, then deletes.
    made.previous = SelectObject(dc, bitmap);
    std::fill(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + static_cast<size_t>(width) * height, 0u);
    return true;
}

// The disabled look of a premultiplied pixel: halfway to its grey, three quarters as bright. Its
// alpha stays, so what shows through it does too.
inline uint32_t Dim(uint32_t pixel)
{
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // The weights add up to 256, so white keeps a grey of 255. Pure red gives 77 * 255 >> 8 = 76,
    // and its red channel then becomes (255 + 76) * 3 >> 3 = 124.
    const uint32_t grey = (77 * r + 150 * g + 29 * b) >> 8;
    // Half of the sum times three quarters is three eighths, hence the shift by 3. If no channel
    // exceeds the alpha, neither does the grey or the result, so the pixel stays premultiplied.
    return (pixel & 0xFF000000u) | ((((r + grey) * 3) >> 3) << 16) | ((((g + grey) * 3) >> 3) << 8) |
           (((b + grey) * 3) >> 3);
}

// Dims a colour that is not premultiplied. The packed value carries a zero alpha, so the alpha is
// taken from the colour itself.
VCRGBAColor Dim(const VCRGBAColor& color)
{
    const uint32_t dimmed = Dim((uint32_t(color.red) << 16) | (uint32_t(color.green) << 8) | color.blue);
    return VCRGBAColor(static_cast<uint8_t>(dimmed >> 16), static_cast<uint8_t>(dimmed >> 8),
                       static_cast<uint8_t>(dimmed), color.alpha);
}

// Puts a premultiplied pixel over a back buffer pixel. The source is added as it is and the
// destination is scaled by 255 - alpha. The top byte of a mixed result is zero, so the buffer's
// top byte carries no usable alpha.
inline uint32_t Blend(uint32_t dst, uint32_t src)
{
    const uint32_t a = src >> 24;
    if (a == 255)
        return src;
    if (a == 0)
        return dst;
    const uint32_t rest = 255 - a;
    // Red and blue are scaled in one multiplication. Each product is at most 255 * 255 + 128 =
    // 65153, which fits the 16 bits between them, so blue never carries into red.
    const uint32_t rb = ((dst & 0x00FF00FFu) * rest + 0x00800080u);
    const uint32_t g = ((dst & 0x0000FF00u) * rest + 0x00008000u);
    // Adding the high byte and shifting again divides by 255 with rounding. For a channel of 200
    // and a rest of 127: 25400 + 128 = 25528, plus 99 is 25627, and >> 8 gives 100.
    const uint32_t rb2 = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    const uint32_t g2 = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    // No channel can overflow as long as the source is premultiplied: its channel is at most a,
    // and the scaled destination is at most 255 - a.
    return (src & 0x00FFFFFFu) + rb2 + g2;
}

// Dim of four pixels: each channel and the grey sum stay below 16 bits in their 32-bit lanes.
inline __m128i Dim4(__m128i pixels)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i r = _mm_and_si128(_mm_srli_epi32(pixels, 16), byte);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(pixels, 8), byte);
    const __m128i b = _mm_and_si128(pixels, byte);
    // The 16-bit multiply is enough because the largest product is 150 * 255 = 38250. The logical
    // shift treats the sum, at most 65280, as unsigned.
    const __m128i grey = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(r, _mm_set1_epi32(77)), _mm_mullo_epi16(g, _mm_set1_epi32(150))),
                      _mm_mullo_epi16(b, _mm_set1_epi32(29))),
        8);
    // Three times the sum is made as sum + 2 * sum, then shifted by 3, the same arithmetic as in
    // Dim.
    auto part = [&grey](__m128i c) {
        const __m128i sum = _mm_add_epi32(c, grey);
        return _mm_srli_epi32(_mm_add_epi32(sum, _mm_slli_epi32(sum, 1)), 3);
    };
    return _mm_or_si128(_mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF000000u))),
                        _mm_or_si128(_mm_slli_epi32(part(r), 16), _mm_or_si128(_mm_slli_epi32(part(g), 8), part(b))));
}

// Blend of four pixels: a channel times the rest of the alpha fits a 16-bit lane, so the same sums
// run in 16-bit lanes.
inline __m128i Blend4(__m128i dst, __m128i src)
{
    const __m128i alpha = _mm_srli_epi32(src, 24);
    const __m128i rest = _mm_sub_epi32(_mm_set1_epi32(255), alpha);
    // The rest is copied into both halves of each 32-bit lane, so one 16-bit multiply scales red
    // and blue together.
    const __m128i rest2 = _mm_or_si128(rest, _mm_slli_epi32(rest, 16));
    const __m128i half = _mm_set1_epi16(0x80);
    auto scaled = [&](__m128i channels) {
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(channels, rest2), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i rb = scaled(_mm_and_si128(dst, _mm_set1_epi32(0x00FF00FF)));
    const __m128i g = scaled(_mm_and_si128(_mm_srli_epi32(dst, 8), _mm_set1_epi32(0xFF)));
    const __m128i blended = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(src, _mm_set1_epi32(0x00FFFFFF)), rb),
                                          _mm_slli_epi32(g, 8));
    // Blend returns early for alpha 255 and 0, and here masks make that choice for each pixel.
    // Without them an opaque pixel would lose its top byte, and a clear one would clear the top
    // byte beneath it.
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    const __m128i mixed = _mm_andnot_si128(_mm_or_si128(opaque, clear), blended);
    return _mm_or_si128(mixed, _mm_or_si128(_mm_and_si128(opaque, src), _mm_and_si128(clear, dst)));
}

// A row of source pixels over a row of the back buffer, dimmed first when asked; four at a time,
// to the bit as Blend and Dim give them one by one.
void BlendRow(uint32_t* dst, const uint32_t* src, int count, bool dimmed)
{
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        // The unaligned load and store are needed because a clipped row can begin at any pixel,
        // not just at a 16-byte boundary.
        __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (dimmed)
            pixels = Dim4(pixels);
        __m128i* under = reinterpret_cast<__m128i*>(dst + x);
        _mm_storeu_si128(under, Blend4(_mm_loadu_si128(under), pixels));
    }
    // The last pixels, three at most, go one by one, so nothing is read or written past the row.
    // With a count of 10, two groups of four are done above and pixels 8 and 9 here.
    for (; x < count; ++x)
        dst[x] = Blend(dst[x], dimmed ? Dim(src[x]) : src[x]);
}

// The lines of a text window's text: "\r\n", "\n" and "\r" each end a line; breaks at the text's
// end add no empty line below it.
std::vector<std::wstring> TextLines(std::wstring text)
{
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
    // The list starts with one empty line, so the result is never empty, even for a text made up
    // of breaks. "a\r\n\nb\n" gives "a", "" and "b".
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// GDI colours have no alpha, so lines and strings drawn with the result ignore the alpha of the
// colour they are given.
COLORREF ToColorRef(const VCRGBAColor& c)
{
    return RGB(c.red, c.green, c.blue);
}

} // namespace

// Holds the back buffer and the GDI objects and texts that outlive it. A change of view size
// replaces the buffer, while fonts, rendered texts, cut lines and the dimmed flag stay.
struct CGraphicManagerAbs::Surface
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    // Points into the bitmap's own memory and goes with it. It is null when there is no back
    // buffer, which is what the methods writing pixels check first.
    uint32_t* bits = nullptr;
    short width = 0;
    short height = 0;
    // In view coordinates and kept within the buffer, so loops over a rectangle cut to it need no
    // bounds checks of their own. The rectangle's constructor takes top, left, bottom, right.
    VURect<short> clip;
    bool dimmed = false;
    // Owns the fonts, by name, rounded size, weight and style. They live until the destructor, so
    // their handles can serve as keys in the two maps below.
    std::map<std::tuple<std::string, int, int, int>, HFONT> fonts;
    // Owns the texts handed out by RenderText, and tells whether a handle given back still stands
    // for one of them.
    std::set<RenderedText*> texts;
    // A drawn string's lines as cut to its width, measured when the string, its font or its width
    // first comes, and the height of a line of each font.
    std::map<std::tuple<std::string, HFONT, short>, std::vector<std::wstring>, std::less<>> cutLines;
    std::map<HFONT, long> lineHeights;
    // A scratch DC for measuring and rendering text when there is no back buffer.
    HDC measureDC = nullptr;

    ~Surface()
    {
        // The buffer's DC goes before the fonts are deleted, so that none is still selected into
        // it.
        Drop();
        for (auto& font : fonts)
            DeleteObject(font.second);
        for (RenderedText* text : texts)
            delete text;
        if (measureDC != nullptr)
            DeleteDC(measureDC);
    }
    void Drop()
    {
        if (dc != nullptr) {
            // The order matters: the bitmap must leave the DC before it can be deleted.
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        dc = nullptr;
        bitmap = nullptr;
        bits = nullptr;
        width = height = 0;
        clip = VURect<short>();
    }
    // Made at first need and then kept, so text can be measured before the view has a size.
    HDC MeasureDC()
    {
        if (measureDC == nullptr)
            measureDC = CreateCompatibleDC(nullptr);
        return measureDC;
    }
    // Finds or creates a font. The cache keeps ownership, so callers must not delete the handle. A
    // failed creation returns null and is not stored, so the next call tries again.
    HFONT Font(const VCFontInfo& info)
    {
        // Sizes are rounded to whole pixels and are at least 1: 11.4 gives 11 and 0.2 gives 1. A
        // height of 0 would make GDI pick a default size.
        const int size = std::max(1, static_cast<int>(std::lround(info.m_size)));
        auto key = std::make_tuple(info.m_name, size, static_cast<int>(info.m_weight), static_cast<int>(info.m_style));
        auto found = fonts.find(key);
        if (found != fonts.end())
            return found->second;
        const std::wstring name = voGui::Widen(info.m_name.empty() ? std::string("Tahoma") : info.m_name);
        // A negative height asks for the character height, without the internal leading that a
        // positive cell height includes.
        HFONT font = CreateFontW(-size, 0, 0, 0, info.m_weight, (info.m_style & VCFontInfo::eStyleItalic) != 0,
                                 (info.m_style & VCFontInfo::eStyleUnderline) != 0, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                 name.c_str());
        if (font != nullptr)
            fonts[key] = font;
        return font;
    }
};

CGraphicManagerAbs::CGraphicManagerAbs()
    : m_surface(new Surface), m_window(nullptr), m_initialized(false), m_drawCount(0), m_resContainer(nullptr),
      m_embedded(false)
{
}

CGraphicManagerAbs::~CGraphicManagerAbs()
{
    delete m_surface;
}

// The window is remembered but not owned. The result is false when it is null or its platform
// handle is not an existing window.
bool CGraphicManagerAbs::Init(const VCWindow* window)
{
    m_window = window;
    m_initialized = window != nullptr && IsWindow(static_cast<HWND>(window->GetPlatformWindow()));
    return m_initialized;
}

// Only lets go of the window. The back buffer, fonts and rendered texts stay until the destructor
// deletes the surface.
void CGraphicManagerAbs::Release()
{
    m_window = nullptr;
    m_initialized = false;
}

bool CGraphicManagerAbs::SetViewSize(short width, short height)
{
    // An unchanged size keeps the buffer with its pixels, clip rectangle and draw count.
    if (width == m_surface->width && height == m_surface->height && m_surface->bits != nullptr)
        return true;
    // The old buffer goes before the new one is tried, so after a false result there is no back
    // buffer and the drawing methods do nothing.
    m_surface->Drop();
    if (width <= 0 || height <= 0)
        return false;
    Dib made;
    if (!MakeDib(width, height, made))
        return false;
    HDC dc = made.dc;
    m_surface->dc = made.dc;
    m_surface->bitmap = made.bitmap;
    m_surface->previous = made.previous;
    m_surface->bits = static_cast<uint32_t*>(made.bits);
    m_surface->width = width;
    m_surface->height = height;
    // The whole view, which matches the new DC: it has no clip region selected yet.
    m_surface->clip = VURect<short>(0, 0, height, width);
    SetBkMode(dc, TRANSPARENT);
    m_drawCount = 0;
    return true;
}

short CGraphicManagerAbs::GetViewWidth() const
{
    return m_surface->width;
}

short CGraphicManagerAbs::GetViewHeight() const
{
    return m_surface->height;
}

// Rows run top down, GetViewWidth() pixels each. The pointer is null without a back buffer and
// stops being valid when SetViewSize changes the size.
const uint32_t* CGraphicManagerAbs::GetPixels() const
{
    return m_surface->bits;
}

uint32_t CGraphicManagerAbs::GetPixel(short x, short y) const
{
    if (m_surface->bits == nullptr || x < 0 || y < 0 || x >= m_surface->width || y >= m_surface->height)
        return 0;
    // The top byte is masked off because blending and GDI drawing leave no meaningful alpha there.
    // A black pixel thus reads the same as a point outside the view: 0.
    return m_surface->bits[static_cast<size_t>(y) * m_surface->width + x] & 0x00FFFFFFu;
}

// Copies part of the back buffer to the same coordinates in the given DC. The area is cut to the
// view first, and nothing is copied if none of it is left.
void CGraphicManagerAbs::Present(void* deviceContext, const VURect<short>& area) const
{
    const VURect<short> part = Intersection(area, VURect<short>(0, 0, m_surface->height, m_surface->width));
    if (deviceContext == nullptr || m_surface->dc == nullptr || part.IsEmpty())
        return;
    BitBlt(static_cast<HDC>(deviceContext), part.left, part.top, part.Width(), part.Height(), m_surface->dc, part.left,
           part.top, SRCCOPY);
}

void CGraphicManagerAbs::SetClipRect(const VURect<short>& rect)
{
    // The clip is kept twice: this rectangle limits the code that writes pixels itself, and the
    // DC's region limits GDI's lines and strings. Both must change together.
    m_surface->clip = Intersection(rect, VURect<short>(0, 0, m_surface->height, m_surface->width));
    if (m_surface->dc == nullptr)
        return;
    HRGN region = CreateRectRgn(m_surface->clip.left, m_surface->clip.top, m_surface->clip.right, m_surface->clip.bottom);
    // The DC takes a copy of the region, so this one can be deleted straight after.
    SelectClipRgn(m_surface->dc, region);
    if (region != nullptr)
        DeleteObject(region);
}

const VURect<short>& CGraphicManagerAbs::GetClipRect() const
{
    return m_surface->clip;
}

// Looks up the image's data by its resource ID and stores the pointer in the image, so later calls
// return at once. It fails for an invalid image, without a resource container, or when the ID is
// not found.
bool CGraphicManagerAbs::LoadTexture(CVOImage& image) const
{
    if (image.IsTextureLoaded())
        return true;
    if (!image.IsValid() || m_resContainer == nullptr)
        return false;
    const ImageData* data = voGui::FindImage(m_resContainer->GetModule(), image.GetResID());
    if (data == nullptr)
        return false;
    image.SetImageRef(const_cast<ImageData*>(data));
    image.m_bounds = VURect<short>(0, 0, static_cast<short>(data->m_height), static_cast<short>(data->m_width));
    return true;
}

void CGraphicManagerAbs::DrawImage(CVOImage& image, VCPoint<short> where)
{
    if (!LoadTexture(image))
        return;
    const ImageData* data = static_cast<const ImageData*>(image.GetImageRef());
    DrawImagePart(image, VURect<short>(0, 0, static_cast<short>(data->m_height), static_cast<short>(data->m_width)),
                  where);
}

// Draws the source part of the image with its top left corner at where, cut first to the image and
// then to the clip rectangle.
void CGraphicManagerAbs::DrawImagePart(CVOImage& image, const VURect<short>& source, VCPoint<short> where)
{
    if (m_surface->bits == nullptr || !LoadTexture(image))
        return;
    const ImageData* data = static_cast<const ImageData*>(image.GetImageRef());
    if (voGui::ImagePixels(data) == nullptr)
        return;
    const VURect<short> inImage =
        Intersection(source, VURect<short>(0, 0, static_cast<short>(data->m_height), static_cast<short>(data->m_width)));
    if (inImage.IsEmpty())
        return;
    // Where the source lands, cut to the clip rectangle.
    const int offsetH = where.h + (inImage.left - source.left);
    const int offsetV = where.v + (inImage.top - source.top);
    const VURect<short> target(static_cast<short>(offsetV), static_cast<short>(offsetH),
                               static_cast<short>(offsetV + inImage.Height()),
                               static_cast<short>(offsetH + inImage.Width()));
    const VURect<short> drawn = Intersection(target, m_surface->clip);
    if (drawn.IsEmpty())
        return;
    const int width = m_surface->width;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        // The source skips what the clip cut off: with target.left at -10 and drawn.left at 0,
        // each row starts 10 pixels in. Rows are m_rowPixels apart, which need not be the image's
        // width.
        const uint32_t* src = data->m_pixels + static_cast<size_t>(inImage.top + (y - target.top)) * data->m_rowPixels +
                              inImage.left + (drawn.left - target.left);
        uint32_t* dst = m_surface->bits + static_cast<size_t>(y) * width + drawn.left;
        const int count = drawn.right - drawn.left;
        // An opaque image can be copied straight over the buffer, but a dimmed one has to go
        // through BlendRow, where the dimming is done.
        if (data->m_opaque != 0 && !m_surface->dimmed)
            std::copy(src, src + count, dst);
        else
            BlendRow(dst, src, count, m_surface->dimmed);
    }
    ++m_drawCount;
}

void CGraphicManagerAbs::FillRect(const VURect<short>& rect, const VCRGBAColor& given)
{
    const VURect<short> drawn = Intersection(rect, m_surface->clip);
    if (m_surface->bits == nullptr || drawn.IsEmpty())
        return;
    const VCRGBAColor color = m_surface->dimmed ? Dim(given) : given;
    const uint32_t a = color.alpha;
    // The colour is premultiplied here, as Blend expects: a red of 200 with alpha 128 becomes 200
    // * 128 / 255 = 100. Rounding down keeps each channel at or below the alpha.
    const uint32_t src = (a << 24) | ((color.red * a / 255) << 16) | ((color.green * a / 255) << 8) | (color.blue * a / 255);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        uint32_t* dst = m_surface->bits + static_cast<size_t>(y) * m_surface->width;
        // An opaque colour covers what is there: the blend would give the colour itself.
        if (a == 255) {
            std::fill(dst + drawn.left, dst + drawn.right, src);
            continue;
        }
        for (int x = drawn.left; x < drawn.right; ++x)
            dst[x] = Blend(dst[x], src);
    }
    ++m_drawCount;
}

// Draws a frame one pixel thick just inside the rectangle. Right and bottom are exclusive, so
// those edges start at right - 1 and bottom - 1.
void CGraphicManagerAbs::FrameRect(const VURect<short>& rect, const VCRGBAColor& color)
{
    if (rect.IsEmpty())
        return;
    FillRect(VURect<short>(rect.top, rect.left, static_cast<short>(rect.top + 1), rect.right), color);
    FillRect(VURect<short>(static_cast<short>(rect.bottom - 1), rect.left, rect.bottom, rect.right), color);
    FillRect(VURect<short>(rect.top, rect.left, rect.bottom, static_cast<short>(rect.left + 1)), color);
    FillRect(VURect<short>(rect.top, static_cast<short>(rect.right - 1), rect.bottom, rect.right), color);
}

void CGraphicManagerAbs::DrawPolyline(const VCPoint<short>* points, size_t count, const VCRGBAColor& color,
                                      double thickness)
{
    if (m_surface->dc == nullptr || points == nullptr || count < 2)
        return;
    std::vector<POINT> line(count);
    for (size_t i = 0; i < count; ++i)
        line[i] = POINT{points[i].h, points[i].v};
    // A thickness that rounds to 0 still gives a line one pixel wide.
    const int width = std::max(1, static_cast<int>(std::lround(thickness)));
    HPEN pen = CreatePen(PS_SOLID, width, ToColorRef(m_surface->dimmed ? Dim(color) : color));
    if (pen == nullptr)
        return;
    HGDIOBJ before = SelectObject(m_surface->dc, pen);
    Polyline(m_surface->dc, line.data(), static_cast<int>(count));
    // The pen has to be out of the DC before it can be deleted.
    SelectObject(m_surface->dc, before);
    DeleteObject(pen);
    // GDI may queue its drawing, while images and fills write to the pixels directly. Flushing
    // here keeps later drawing on top and lets the pixels be read back correctly.
    GdiFlush();
    ++m_drawCount;
}

// Stays in force for images, fills, lines, strings and rendered texts until it is set again, even
// when the view size changes.
void CGraphicManagerAbs::SetDimmed(bool dimmed)
{
    m_surface->dimmed = dimmed;
}

bool CGraphicManagerAbs::IsDimmed() const
{
    return m_surface->dimmed;
}

// Measures on the back buffer's DC, or on the scratch DC when there is none, and puts the former
// font back. Without a DC or font the width is 0, which TruncateStringToPixelsSize takes as
// fitting.
long CGraphicManagerAbs::StringWidth(const std::wstring& text, const VCFontInfo& font) const
{
    HDC dc = m_surface->dc != nullptr ? m_surface->dc : m_surface->MeasureDC();
    HFONT handle = m_surface->Font(font);
    if (dc == nullptr || handle == nullptr)
        return 0;
    HGDIOBJ before = SelectObject(dc, handle);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    return size.cx;
}

void CGraphicManagerAbs::TruncateStringToPixelsSize(const VCFontInfo& font, long width, ETextTruncation mode,
                                                    std::wstring& text, const std::wstring& ellipsis)
{
    if (mode == eTruncateNone || StringWidth(text, font) <= width)
        return;
    // The longest start that fits with the ellipsis after it; a surrogate pair is never split.
    size_t keep = text.size();
    // Tries ever shorter starts, measuring each together with the ellipsis, since the ellipsis
    // takes up part of the width.
    while (keep > 0) {
        --keep;
        // A low surrogate at the cut means its other half would be left at the end, so the cut
        // moves one unit further back.
        if (keep > 0 && keep < text.size() && text[keep] >= 0xDC00 && text[keep] <= 0xDFFF)
            --keep;
        if (StringWidth(text.substr(0, keep) + ellipsis, font) <= width)
            break;
    }
    text = text.substr(0, keep) + ellipsis;
    // When not even the ellipsis fits, the text becomes empty rather than too wide.
    if (keep == 0 && StringWidth(ellipsis, font) > width)
        text.clear();
}

void CGraphicManagerAbs::DrawString(const std::string& utf8, const VURect<short>& rect, const VCFontInfo& font,
                                    const VCRGBAColor& color, ETextJustification justification)
{
    if (m_surface->dc == nullptr || rect.IsEmpty() || utf8.empty())
        return;
    HFONT handle = m_surface->Font(font);
    const short width = rect.Width();
    // The tuple of references finds an entry without copying the string, which the map's
    // std::less<> makes possible. Colour and justification are not in the key because they do not
    // affect where a line is cut.
    auto cut = m_surface->cutLines.find(std::forward_as_tuple(utf8, handle, width));
    if (cut == m_surface->cutLines.end()) {
        // The texts of a page are few; one that changes with every value is not kept for ever.
        if (m_surface->cutLines.size() >= kMaxCutTexts)
            m_surface->cutLines.clear();
        std::vector<std::wstring> lines = TextLines(voGui::Widen(utf8));
        // Each line is cut on its own, so a long line gets its ellipsis and a short one beside it
        // stays whole. This comes before the font is selected below, because measuring selects and
        // restores fonts on the same DC.
        for (std::wstring& line : lines)
            TruncateStringToPixelsSize(font, rect.Width(), eTruncateEnd, line, L"...");
        cut = m_surface->cutLines.emplace(std::make_tuple(utf8, handle, width), std::move(lines)).first;
    }
    const std::vector<std::wstring>& lines = cut->second;
    HGDIOBJ before = handle != nullptr ? SelectObject(m_surface->dc, handle) : nullptr;
    SetTextColor(m_surface->dc, ToColorRef(m_surface->dimmed ? Dim(color) : color));
    SetBkMode(m_surface->dc, TRANSPARENT);
    const UINT align = justification == eJustifyLeft ? DT_LEFT : justification == eJustifyRight ? DT_RIGHT : DT_CENTER;
    // The lines stand one under the other, the block centred in the window's height.
    auto height = m_surface->lineHeights.find(handle);
    // Measured once for each font. The font must already be selected, because the metrics are
    // those of the DC's current font.
    if (height == m_surface->lineHeights.end()) {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(m_surface->dc, &metrics);
        height = m_surface->lineHeights.emplace(handle, std::max<long>(1, metrics.tmHeight)).first;
    }
    const long lineHeight = height->second;
    const long blockHeight = lineHeight * static_cast<long>(lines.size());
    // In a window with top 10 and height 40, two lines of 16 start at 10 + (40 - 32) / 2 = 14.
    // Three lines start at 10 + (40 - 48) / 2 = 6, above the window, so they need the extra
    // clipping.
    long top = rect.top + (rect.Height() - blockHeight) / 2;
    // Lines that do not fit are cut at the window's edges, never drawn over its neighbours. Each
    // line is cut at its own box already, so only a block taller than the window needs more.
    const bool inside = top >= rect.top && top + blockHeight <= rect.bottom;
    // The extra clipping narrows the region set by SetClipRect, and RestoreDC brings that region
    // back. Without this, later GDI drawing would stay confined to this window.
    const int saved = inside ? 0 : SaveDC(m_surface->dc);
    if (!inside)
        IntersectClipRect(m_surface->dc, rect.left, rect.top, rect.right, rect.bottom);
    for (const std::wstring& line : lines) {
        RECT box = {rect.left, top, rect.right, top + lineHeight};
        // DT_NOPREFIX draws an ampersand as it is instead of underlining the next character.
        DrawTextW(m_surface->dc, line.c_str(), static_cast<int>(line.size()), &box,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        top += lineHeight;
    }
    if (!inside)
        RestoreDC(m_surface->dc, saved);
    if (before != nullptr)
        SelectObject(m_surface->dc, before);
    GdiFlush();
    ++m_drawCount;
}

// Renders a single line into pixels of its own, without needing a back buffer. The surface owns
// the result until UnRegisterText or the destructor frees it. Dimming is left to DrawRenderedText,
// so one rendering serves both looks.
bool CGraphicManagerAbs::RenderText(VTRenderedText& rendered, const std::wstring& text, const VCFontInfo& font,
                                    const VCRGBAColor& color, ETextJustification justification, short width,
                                    short height)
{
    // The handle's former text is freed first, so after a failure the handle is null. It must
    // therefore be null or a handle from RenderText when passed in.
    UnRegisterText(rendered);
    if (width <= 0 || height <= 0)
        return false;
    Dib dib;
    if (!MakeDib(width, height, dib))
        return false;
    HDC dc = dib.dc;
    const void* bits = dib.bits;
    const size_t count = static_cast<size_t>(width) * height;
    HFONT handle = m_surface->Font(font);
    if (handle != nullptr)
        SelectObject(dc, handle);
    // White on black: the lightness of each pixel is the text's coverage there.
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    RECT box = {0, 0, width, height};
    const UINT align = justification == eJustifyLeft ? DT_LEFT : justification == eJustifyRight ? DT_RIGHT : DT_CENTER;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The text must have reached the bitmap before its pixels are read below.
    GdiFlush();
    RenderedText* made = new RenderedText;
    made->width = width;
    made->height = height;
    made->pixels.resize(count);
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        // The alpha of the colour scales the coverage: full lightness at alpha 128 gives 255 * 128
        // / 255 = 128. A red of 200 is then stored as 200 * 128 / 255 = 100, premultiplied for
        // BlendRow.
        const uint32_t coverage = std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) * color.alpha / 255;
        made->pixels[i] = (coverage << 24) | ((color.red * coverage / 255) << 16) |
                          ((color.green * coverage / 255) << 8) | (color.blue * coverage / 255);
    }
    // The pixels have been copied, so the temporary bitmap is taken out of its DC and both are
    // deleted.
    SelectObject(dc, dib.previous);
    DeleteObject(dib.bitmap);
    DeleteDC(dc);
    m_surface->texts.insert(made);
    rendered = made;
    return true;
}

void CGraphicManagerAbs::DrawRenderedText(VTRenderedText rendered, VCPoint<short> where)
{
    RenderedText* text = static_cast<RenderedText*>(rendered);
    // The set is asked before the pointer is followed, so a handle whose text has been freed is
    // ignored instead of read.
    if (m_surface->bits == nullptr || m_surface->texts.count(text) == 0)
        return;
    const VURect<short> target(where.v, where.h, static_cast<short>(where.v + text->height),
                               static_cast<short>(where.h + text->width));
    const VURect<short> drawn = Intersection(target, m_surface->clip);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        const uint32_t* src = text->pixels.data() + static_cast<size_t>(y - target.top) * text->width +
                              (drawn.left - target.left);
        uint32_t* dst = m_surface->bits + static_cast<size_t>(y) * m_surface->width + drawn.left;
        BlendRow(dst, src, drawn.right - drawn.left, m_surface->dimmed);
    }
    ++m_drawCount;
}

void CGraphicManagerAbs::UnRegisterText(VTRenderedText& rendered)
{
    RenderedText* text = static_cast<RenderedText*>(rendered);
    // Erasing from the set decides whether to delete, so a null handle, or a second copy of one
    // already freed, does no harm. The caller's handle is null afterwards in each case.
    if (text != nullptr && m_surface->texts.erase(text) != 0)
        delete text;
    rendered = nullptr;
}

// Counts the texts rendered and not yet unregistered; those still there are freed with the
// surface.
size_t CGraphicManagerAbs::GetNumRenderedTexts() const
{
    return m_surface->texts.size();
}
