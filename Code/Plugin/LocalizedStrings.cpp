#include "LocalizedStrings.h"

#include <algorithm>
#include <cstring>

namespace {

// A string table holds its strings in blocks of 16: block (id / 16) + 1, each string a count of
// characters followed by them, without terminator.
constexpr UINT kStringsPerBlock = 16;

// The language-neutral table, as the resource compiler files it, and the plainly neutral one.
constexpr LANGID kNeutralLanguages[] = {MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)};

int CopyCut(const wchar_t* text, int length, wchar_t* buffer, int capacity)
{
    const int copied = std::min(length, capacity - 1);
    std::memcpy(buffer, text, static_cast<size_t>(copied) * sizeof(wchar_t));
    buffer[copied] = L'\0';
    return copied;
}

} // namespace

int LoadStringOfLanguage(HINSTANCE module, UINT id, LANGID language, wchar_t* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    HRSRC found = FindResourceExW(module, reinterpret_cast<LPCWSTR>(RT_STRING),
                                  MAKEINTRESOURCEW(id / kStringsPerBlock + 1), language);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* words = loaded != nullptr ? static_cast<const WORD*>(LockResource(loaded)) : nullptr;
    if (words == nullptr)
        return 0;
    const DWORD size = SizeofResource(module, found) / sizeof(WORD);
    DWORD at = 0;
    // Each entry is its length and its characters; the walk stays within the block.
    for (UINT index = 0; index < id % kStringsPerBlock; ++index) {
        if (at >= size)
            return 0;
        at += 1 + words[at];
    }
    if (at >= size || words[at] == 0 || at + 1 + words[at] > size)
        return 0;
    return CopyCut(reinterpret_cast<const wchar_t*>(words + at + 1), words[at], buffer, capacity);
}

int LoadLocalizedString(HINSTANCE module, UINT id, wchar_t* buffer, int capacity)
{
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // The system's loader first, as every Windows version offers it; its choice stands only where
    // neither the thread's language nor the neutral table has the string.
    int length = LoadStringW(module, id, buffer, capacity);
    if (length <= 0) {
        buffer[0] = L'\0';
        length = 0;
    }
    const LANGID threadLanguage = LANGIDFROMLCID(GetThreadLocale());
    if (const int chosen = LoadStringOfLanguage(module, id, threadLanguage, buffer, capacity))
        return chosen;
    for (LANGID neutral : kNeutralLanguages)
        if (const int chosen = LoadStringOfLanguage(module, id, neutral, buffer, capacity))
            return chosen;
    return length;
}
