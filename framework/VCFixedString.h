// Fixed-capacity text: at most N characters in an inline buffer, never allocating.
// A longer text is cut to N characters without a report; texts order by length first.
#pragma once

#include <cstdint>
#include <cstring>

template <unsigned N>
class VCFixedString
{
public:
    VCFixedString() : begin(buffer), limit(buffer + N), end(buffer) { buffer[0] = '\0'; }
    VCFixedString(const char* text) : VCFixedString() { *this << text; }
    VCFixedString(const VCFixedString& other) : VCFixedString() { *this << other.c_str(); }

    VCFixedString& operator=(const VCFixedString& other)
    {
        if (this != &other) {
            clear();
            *this << other.c_str();
        }
        return *this;
    }
    VCFixedString& operator=(const char* text)
    {
        clear();
        return *this << text;
    }

    void clear()
    {
        end = begin;
        *end = '\0';
    }

    // Appends until the text's NUL or until the capacity is reached.
    VCFixedString& operator<<(const char* text)
    {
        if (text == nullptr)
            return *this;
        while (*text != '\0' && end < limit)
            *end++ = *text++;
        *end = '\0';
        return *this;
    }

    const char* c_str() const
    {
        *end = '\0';
        return buffer;
    }
    uint32_t size() const { return static_cast<uint32_t>(end - begin); }

    // By length first; only texts of equal length compare byte by byte.
    int32_t compare(const VCFixedString& other) const { return compare(other.begin, other.size()); }
    int32_t compare(const char* text) const
    {
        return compare(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0u);
    }

    template <unsigned M>
    bool operator==(const VCFixedString<M>& other) const
    {
        return size() == other.size() && std::memcmp(begin, other.begin, size()) == 0;
    }
    template <unsigned M>
    bool operator!=(const VCFixedString<M>& other) const { return !(*this == other); }

    char* begin;
    char* limit;
    char* end;
    char buffer[N + 1];

private:
    int32_t compare(const char* text, uint32_t length) const
    {
        if (size() != length)
            return static_cast<int32_t>(size()) - static_cast<int32_t>(length);
        return length ? std::memcmp(begin, text, length) : 0;
    }
};

template <unsigned N, unsigned V>
struct VCFixedStringPair
{
    VCFixedStringPair() {}
    VCFixedStringPair(const char* n, const char* v) : name(n), value(v) {}

    bool operator==(const VCFixedStringPair& other) const { return name == other.name && value == other.value; }
    bool operator!=(const VCFixedStringPair& other) const { return !(*this == other); }

    VCFixedString<N> name;
    VCFixedString<V> value;
};

using VCFixedString63 = VCFixedString<63>;
using VCFixedString127 = VCFixedString<127>;
using VCAttribute = VCFixedStringPair<63, 127>;
