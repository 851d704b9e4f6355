// Conversions between the narrow texts of the registry helpers and the wide texts of the device
// API, in the thread's ANSI code page.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

inline std::wstring ToWide(const char* text)
{
    if (text == nullptr || *text == '\0')
        return std::wstring();
    const int length = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// Cut to at most maxChars characters.
inline std::string ToNarrow(const wchar_t* text, size_t maxChars = std::string::npos)
{
    if (text == nullptr || *text == L'\0')
        return std::string();
    const int length = WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_THREAD_ACP, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.resize(std::min(static_cast<size_t>(length - 1), maxChars));
    return narrow;
}

inline std::string ToUpperText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}
