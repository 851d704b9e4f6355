// The framework's small value types: four-character codes, colours, time stamps, the validity base,
// the range-clamped integer, rectangles, points, complex numbers and a few utility records.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "VorlaAPI.h"

// Byte order reversed: 0x11223344 becomes 0x44332211.
inline uint32_t VFourCCSwap(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// The code of four characters written as text: VFourCCValue("setA") is 0x73657441.
constexpr uint32_t VFourCCValue(const char (&text)[5])
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The code of a text's first four characters, as VFourCCValue gives it for a literal; a shorter
// text counts as padded with zero bytes.
inline uint32_t VFourCCValueOf(const char* text)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = text != nullptr ? static_cast<uint8_t>(*text) : 0;
        value = (value << 8) | c;
        if (c != 0)
            ++text;
    }
    return value;
}

// Four 8-bit characters, the first one in the most significant byte.
class VCFourCC
{
public:
    VCFourCC() : value(0x3F3F3F3Fu) {}  // "????"
    VCFourCC(uint32_t v) : value(v) {}

    char operator[](int i) const { return static_cast<char>((value >> ((3 - i) * 8)) & 0xFF); }

    // Always four characters: a zero byte stays inside the string as a NUL.
    std::string ToString() const
    {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[i] = (*this)[i];
        return s;
    }

    uint32_t Swapped() const { return VFourCCSwap(value); }
    operator uint32_t() const { return value; }

    uint32_t value;
};

// Red, green, blue, alpha; opaque black by default.
struct VCRGBAColor
{
    VCRGBAColor() : red(0), green(0), blue(0), alpha(255) {}
    VCRGBAColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a) {}

    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};

// Microseconds on the library's clock.
VORLA_API int64_t ReadTime();

class UMicroseconds
{
public:
    UMicroseconds() : count(ReadTime()) {}
    explicit UMicroseconds(int64_t microseconds) : count(microseconds) {}

    operator uint64_t() const { return static_cast<uint64_t>(count); }
    operator double() const { return static_cast<double>(count); }
    double MicroSeconds() const { return static_cast<double>(count); }
    double MilliSeconds() const { return count / 1000.0; }
    double Seconds() const { return count / 1e6; }

    int64_t count;
};

VORLA_API const char* VTErrName(long error);

// Base of objects that can be invalid: a virtual validity test and an error code.
class VUValidatable
{
public:
    VUValidatable() : m_error(0) {}
    VUValidatable(const VUValidatable&) = default;
    VUValidatable& operator=(const VUValidatable&) = default;
    virtual ~VUValidatable() {}

    bool IsValid() const { return IsValidSelf() && m_error == 0; }
    bool IsValid(long& error) const
    {
        error = m_error;
        return IsValid();
    }
    long GetError() const { return m_error; }
    void SetError(long error) const { m_error = error; }
    const char* ErrorName() const { return VTErrName(m_error); }

protected:
    virtual bool IsValidSelf() const { return true; }

private:
    mutable long m_error;
};

// A signed value kept within an inclusive range.
template <class T>
class TRanged
{
public:
    TRanged() : m_min(0), m_max(0), m_value(0) {}
    TRanged(T min, T max, T value) : m_min(0), m_max(0), m_value(0)
    {
        if (min > max)
            return;
        m_min = min;
        m_max = max;
        m_value = Clamp(value);
    }
    TRanged(const TRanged& other) = default;
    TRanged& operator=(const TRanged& other) = default;

    T Value() const { return m_value; }
    operator T() const { return m_value; }
    T RangeMin() const { return m_min; }
    T RangeMax() const { return m_max; }
    bool InRange(T v) const { return m_min <= v && v <= m_max; }

    void SetValue(T v) { m_value = Clamp(v); }
    TRanged& operator=(T v)
    {
        SetValue(v);
        return *this;
    }

    void SetRange(const TRanged& other)
    {
        m_min = other.m_min;
        m_max = other.m_max;
        m_value = Clamp(m_value);
    }
    void WidenRange(const TRanged& other)
    {
        m_min = other.m_min < m_min ? other.m_min : m_min;
        m_max = other.m_max > m_max ? other.m_max : m_max;
    }
    // Only ranges that overlap with one end of the other inside this one narrow it.
    void NarrowRange(const TRanged& other)
    {
        if (!InRange(other.m_min) && !InRange(other.m_max))
            return;
        m_min = other.m_min > m_min ? other.m_min : m_min;
        m_max = other.m_max < m_max ? other.m_max : m_max;
        m_value = Clamp(m_value);
    }

    TRanged& operator++()
    {
        m_value = Moved(1, true);
        return *this;
    }
    TRanged& operator--()
    {
        m_value = Moved(1, false);
        return *this;
    }
    TRanged operator++(int)
    {
        TRanged before(*this);
        ++*this;
        return before;
    }
    TRanged operator--(int)
    {
        TRanged before(*this);
        --*this;
        return before;
    }
    TRanged& operator+=(T v)
    {
        m_value = Moved(v, true);
        return *this;
    }
    TRanged& operator-=(T v)
    {
        m_value = Moved(v, false);
        return *this;
    }

private:
    T Clamp(T v) const { return v < m_min ? m_min : (v < m_max ? v : m_max); }
    // The value moved by v (added when add is set, else subtracted) and clamped. The step is
    // measured against the room left towards the end it moves to, in the unsigned type, so that a
    // step beyond the type's own ends (LONG_MAX + 1, 0 - LONG_MIN) clamps instead of overflowing.
    T Moved(T v, bool add) const
    {
        using U = std::make_unsigned_t<T>;
        const U magnitude = v >= 0 ? U(v) : U(U(0) - U(v));
        if (add == (v >= 0)) {
            const U room = U(m_max) - U(m_value);
            return magnitude >= room ? m_max : T(U(m_value) + magnitude);
        }
        const U room = U(m_value) - U(m_min);
        return magnitude >= room ? m_min : T(U(m_value) - magnitude);
    }

    T m_min;
    T m_max;
    T m_value;
};

template <class T>
struct VCPoint
{
    VCPoint() : h(0), v(0) {}
    VCPoint(T horizontal, T vertical) : h(horizontal), v(vertical) {}

    void Set(T horizontal, T vertical)
    {
        h = horizontal;
        v = vertical;
    }
    VCPoint& Negate()
    {
        h = -h;
        v = -v;
        return *this;
    }

    T h;
    T v;
};

template <class T>
struct VURect
{
    VURect() : top(0), left(0), bottom(0), right(0) {}
    VURect(T t, T l, T b, T r) : top(t), left(l), bottom(b), right(r) {}

    void Set(const VURect& rect) { *this = rect; }
    bool IsEmpty() const { return left >= right || bottom <= top; }
    T Width() const { return static_cast<T>(right - left); }
    T Height() const { return static_cast<T>(bottom - top); }
    void SetTopLeftWidthHeight(T t, T l, T width, T height)
    {
        top = t;
        left = l;
        bottom = static_cast<T>(t + height);
        right = static_cast<T>(l + width);
    }
    VCPoint<T> TopLeft() const { return VCPoint<T>(left, top); }

    T top;
    T left;
    T bottom;
    T right;
};

struct VorlaComplex
{
    VorlaComplex() : re(0.0), im(0.0) {}
    VorlaComplex(double real, double imaginary) : re(real), im(imaginary) {}

    static VorlaComplex FromPolar(double magnitude, double angle)
    {
        return VorlaComplex(magnitude * std::cos(angle), magnitude * std::sin(angle));
    }

    double Real() const { return re; }
    double Magnitude() const { return std::sqrt(re * re + im * im); }
    double SquaredMagnitude() const { return re * re + im * im; }
    VorlaComplex Sqrt() const
    {
        const double angle = std::atan2(im, re);
        const double m = std::sqrt(Magnitude());
        return VorlaComplex(m * std::cos(angle / 2), m * std::sin(angle / 2));
    }

    double re;
    double im;
};

inline VorlaComplex operator+(const VorlaComplex& a, const VorlaComplex& b) { return VorlaComplex(a.re + b.re, a.im + b.im); }
inline VorlaComplex operator+(double x, const VorlaComplex& c) { return VorlaComplex(c.re + x, c.im); }
inline VorlaComplex operator*(const VorlaComplex& a, const VorlaComplex& b)
{
    return VorlaComplex(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}
inline VorlaComplex operator*(double x, const VorlaComplex& c) { return VorlaComplex(x * c.re, x * c.im); }

// A value with the number of decimals it is shown with.
struct PDoubleWithPrecision
{
    PDoubleWithPrecision(double v, int32_t p) : value(v), precision(p) {}

    double value;
    int32_t precision;
};

struct PCurrentDateAndTime
{
    PCurrentDateAndTime& operator=(const PCurrentDateAndTime&) { return *this; }
};

struct VCMemUtils
{
    VCMemUtils& operator=(const VCMemUtils&) { return *this; }

    // A block of the library's heap, handed to the host (a chunk copy); null when it cannot be
    // had. The host gives it back with DisposeVTPtr.
    static VORLA_API void* NewVTPtr(unsigned long size);
    static VORLA_API void DisposeVTPtr(void* block);
};

// A number in the C notation ("12.5", "-3e2"), 0.0 for text that does not start with one.
VORLA_API double VUAtof(const char* text);

namespace voThread {

class noncopyableobject
{
protected:
    noncopyableobject() {}
};

// A recursive mutex: the thread that obtained it releases it, as often as it obtained it.
struct ThreadMutexInited
{
    ThreadMutexInited() : handle(nullptr) {}
    bool is_init() const { return handle != nullptr; }

    VORLA_API void init();
    VORLA_API void uninit();
    VORLA_API void obtain();
    VORLA_API void release();
    VORLA_API bool tryobtain();

    void* handle;
};

} // namespace voThread

// A screen region; the platform handle (a region handle, owned) comes first. Copies are copies of
// the region. The bodies are the framework library's.
struct VORLA_API VCRegion
{
    VCRegion() : handle(nullptr) {}
    VCRegion(const VCRegion& other);
    VCRegion& operator=(const VCRegion& other);
    ~VCRegion();

    void* GetHandle() const { return handle; }
    // Takes the platform region over, releasing the one held before.
    void Adopt(void* region);
    bool IsEmpty() const;
    void OffsetBy(short h, short v);

    void* handle;
};
