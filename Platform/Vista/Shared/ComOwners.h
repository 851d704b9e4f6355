// Owners of what COM calls hand out: a PROPVARIANT (cleared once) and a text allocated with
// CoTaskMemAlloc (freed once). COM interface pointers use Microsoft::WRL::ComPtr.
#pragma once

#include <windows.h>

#include <propidl.h>

class UniquePropVariant
{
public:
    UniquePropVariant() { PropVariantInit(&m_value); }
    UniquePropVariant(const UniquePropVariant&) = delete;
    UniquePropVariant& operator=(const UniquePropVariant&) = delete;
    ~UniquePropVariant() { PropVariantClear(&m_value); }

    const PROPVARIANT& get() const { return m_value; }
    // For out-parameters: clears what is held and hands out the slot.
    PROPVARIANT* put()
    {
        PropVariantClear(&m_value);
        return &m_value;
    }

private:
    PROPVARIANT m_value;
};

class UniqueCoTaskString
{
public:
    UniqueCoTaskString() = default;
    UniqueCoTaskString(const UniqueCoTaskString&) = delete;
    UniqueCoTaskString& operator=(const UniqueCoTaskString&) = delete;
    ~UniqueCoTaskString() { CoTaskMemFree(m_text); }

    const wchar_t* get() const { return m_text; }
    LPWSTR* put()
    {
        CoTaskMemFree(m_text);
        m_text = nullptr;
        return &m_text;
    }

private:
    LPWSTR m_text = nullptr;
};
