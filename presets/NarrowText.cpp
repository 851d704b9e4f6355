/*
 * Turns UTF-16 or UTF-8 bytes into a narrow string. On Windows the text goes by way of wide
 * characters into the ANSI code page; elsewhere it becomes ASCII, with '?' for the rest.
 * NarrowFromMarkedText picks the decoder by the byte order mark and drops the mark; unmarked data
 * gives false and leaves the text untouched.
 */
#include "NarrowText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
std::string NarrowFromWide(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    const int count = static_cast<int>(wide.size());
    // The first call only measures, and its explicit count means no terminator is included. A
    // failure measures 0 and gives an empty string.
    const int length = WideCharToMultiByte(CP_ACP, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), count, narrow.data(), length, nullptr, nullptr);
    return narrow;
}
#endif

std::string NarrowFromUtf8(const uint8_t* data, size_t size)
{
#ifdef _WIN32
    const char* const bytes = reinterpret_cast<const char*>(data);
    const int count = static_cast<int>(size);
    const int length = count > 0 ? MultiByteToWideChar(CP_UTF8, 0, bytes, count, nullptr, 0) : 0;
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes, count, wide.data(), length);
    return NarrowFromWide(wide);
#else
    std::string narrow;
    narrow.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        // The bytes C3 A9 give one '?': C3 is a lead byte, A9 a continuation.
        if (data[i] < 0x80)
            narrow += static_cast<char>(data[i]);
        else if ((data[i] & 0xC0) != 0x80)
            narrow += '?';  // the lead byte of a character beyond ASCII; its other bytes are skipped
    }
    return narrow;
#endif
}

} // namespace

std::string NarrowFromUtf16(const uint8_t* data, size_t size)
{
    if (data == nullptr)
        return std::string();
    // Unit by unit from the bytes: the data need not be aligned for 16-bit reads.
    std::basic_string<wchar_t> wide;
    wide.reserve(size / 2);
    // An odd last byte is dropped: 5 bytes give at most two units.
    for (size_t at = 0; at + 1 < size; at += 2) {
        const wchar_t unit = static_cast<wchar_t>(data[at] | data[at + 1] << 8);
        if (unit == 0)
            break;
#ifdef _WIN32
        wide += unit;
#else
        // A surrogate pair is two units and so gives two '?'.
        wide += unit < 0x80 ? unit : L'?';
#endif
    }
#ifdef _WIN32
    return NarrowFromWide(wide);
#else
    // Each unit is below 0x80 here, so narrowing loses nothing.
    return std::string(wide.begin(), wide.end());
#endif
}

bool NarrowFromMarkedText(const uint8_t* data, size_t size, std::string& text)
{
    if (data == nullptr)
        return false;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        text = NarrowFromUtf16(data + 2, size - 2);
        return true;
    }
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        text = NarrowFromUtf8(data + 3, size - 3);
        return true;
    }
    return false;
}
