/*
 * Moves a position through a bounded text, one scanf-like conversion per call, and cuts byte data
 * at its first NUL. The calls share only that position: a conversion that succeeds leaves it just
 * behind what it read, and one that fails leaves it where it was and its output untouched, so a
 * caller can try another pattern at the same place.
 */
#include "TextScan.h"

#include <cstring>

namespace {

bool IsSpace(char c)
{
    // The set that isspace has in the "C" locale, so neither the current locale nor a negative
    // char changes the answer.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

void CTextScanner::Skip(size_t count)
{
    // Compared with what is left before moving, since adding a large count first would carry the
    // pointer beyond the text.
    m_at += count < static_cast<size_t>(m_end - m_at) ? count : static_cast<size_t>(m_end - m_at);
}

void CTextScanner::SkipSpace()
{
    while (!AtEnd() && IsSpace(*m_at))
        ++m_at;
}

bool CTextScanner::Literal(const char* text)
{
    const size_t length = std::strlen(text);
    if (static_cast<size_t>(m_end - m_at) < length || std::memcmp(m_at, text, length) != 0)
        return false;
    m_at += length;
    return true;
}

bool CTextScanner::Hex(uint32_t& value, size_t width)
{
    const char* const start = m_at;
    SkipSpace();
    // The width counts the sign and the prefix, not the white space before them.
    const char* const limit = width == 0 || static_cast<size_t>(m_end - m_at) <= width ? m_end : m_at + width;
    const char* p = m_at;
    bool negative = false;
    if (p != limit && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // The prefix counts only with a hexadecimal digit behind it: "0x1F" gives 31, while "0xg"
    // gives 0 and stops at the "x".
    if (limit - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0)
        p += 2;
    uint32_t number = 0;
    const char* const digits = p;
    for (; p != limit && HexDigit(*p) >= 0; ++p)
        number = number << 4 | static_cast<uint32_t>(HexDigit(*p));
    if (p == digits) {
        m_at = start;
        return false;
    }
    // Unsigned negation wraps: "-1" gives 0xFFFFFFFF.
    value = negative ? 0u - number : number;
    m_at = p;
    return true;
}

bool CTextScanner::Decimal(int32_t& value)
{
    const char* const start = m_at;
    SkipSpace();
    const char* p = m_at;
    bool negative = false;
    if (p != m_end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    uint32_t number = 0;
    const char* const digits = p;
    for (; p != m_end && *p >= '0' && *p <= '9'; ++p)
        number = number * 10u + static_cast<uint32_t>(*p - '0');
    if (p == digits) {
        m_at = start;
        return false;
    }
    // Summed unsigned, so too many digits wrap instead of overflowing a signed number:
    // "4294967295" gives -1.
    value = static_cast<int32_t>(negative ? 0u - number : number);
    m_at = p;
    return true;
}

bool CTextScanner::CharsUntil(char stop, size_t width, std::string& text)
{
    const char* p = m_at;
    while (p != m_end && *p != stop && static_cast<size_t>(p - m_at) < width)
        ++p;
    // An empty run fails: the stop character comes first, the text is at its end, or the width is
    // 0.
    if (p == m_at)
        return false;
    text.assign(m_at, p);
    m_at = p;
    return true;
}

std::string TextUpToNul(const uint8_t* data, size_t size)
{
    if (data == nullptr || size == 0)
        return std::string();
    const char* const chars = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(chars, '\0', size);
    return std::string(chars, nul ? static_cast<size_t>(static_cast<const char*>(nul) - chars) : size);
}
