#include "RegistryParamSnapshot.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "OxilAudioPreset.h"

namespace {

// The longest value name the registry allows, and its terminator.
constexpr DWORD kLongestValueName = 16384;
// A value that keeps growing while it is listed is not chased for ever.
constexpr int kListAttempts = 8;

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The identifier whose "Param%u" query the registry would answer with this value: value names
// compare without regard to case, and "%u" writes no sign and no leading zero.
bool ParamIdOf(const wchar_t* name, DWORD length, uint32_t& id)
{
    static constexpr wchar_t kPrefix[] = L"param";
    constexpr DWORD kPrefixLength = 5;
    constexpr DWORD kLongestNumber = 10;  // 4294967295
    if (length <= kPrefixLength || length > kPrefixLength + kLongestNumber)
        return false;
    for (DWORD i = 0; i < kPrefixLength; ++i) {
        const wchar_t c = name[i];
        const wchar_t lower = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (lower != kPrefix[i])
            return false;
    }
    const wchar_t* digits = name + kPrefixLength;
    const DWORD count = length - kPrefixLength;
    if (count > 1 && digits[0] == L'0')
        return false;
    uint64_t number = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!IsAsciiDigit(digits[i]))
            return false;
        number = number * 10 + static_cast<uint64_t>(digits[i] - L'0');
    }
    if (number > UINT32_MAX)
        return false;
    id = static_cast<uint32_t>(number);
    return true;
}

bool IsTextType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

}  // namespace

CRegistryParamSnapshot::CRegistryParamSnapshot(const COxilAudioRegistryPreset& preset) : m_preset(preset)
{
    m_complete = Read(preset.Key());
    if (!m_complete) {
        m_values.clear();
        m_readAlone.clear();
    }
}

bool CRegistryParamSnapshot::Read(HKEY key)
{
    if (key == nullptr)
        return false;
    DWORD longestName = 0;
    DWORD largestData = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                         &largestData, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    std::vector<wchar_t> name(longestName + 1);
    std::vector<BYTE> data(std::max<DWORD>(largestData, sizeof(double)));
    int attempts = 0;
    for (DWORD index = 0;;) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD size = static_cast<DWORD>(data.size());
        DWORD type = REG_NONE;
        const LSTATUS status = RegEnumValueW(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &size);
        if (status == ERROR_NO_MORE_ITEMS)
            return true;
        if (status == ERROR_MORE_DATA) {
            // Another writer made a value longer since the key was measured.
            if (++attempts > kListAttempts)
                return false;
            name.resize(kLongestValueName);
            data.resize(std::max<size_t>(size, data.size() * 2));
            continue;
        }
        if (status != ERROR_SUCCESS)
            return false;
        attempts = 0;
        ++index;

        uint32_t id = 0;
        if (!ParamIdOf(name.data(), nameLength, id))
            continue;
        if (IsTextType(type)) {
            m_readAlone.insert(id);
        } else if (size <= sizeof(double)) {
            // A shorter value reads as its bytes followed by zeros, as the single read does.
            unsigned char raw[sizeof(double)] = {};
            std::memcpy(raw, data.data(), size);
            double value = 0.0;
            std::memcpy(&value, raw, sizeof(value));
            m_values[id] = value;
        }
        // A value larger than a double does not fit the single read either: the key has none.
    }
}

bool CRegistryParamSnapshot::GetParam(uint32_t id, double& value) const
{
    if (!m_complete || m_readAlone.count(id) != 0)
        return m_preset.GetParam(id, value);
    const auto found = m_values.find(id);
    if (found != m_values.end()) {
        value = found->second;
        return true;
    }
    const COxilAudioPreset* fallback = m_preset.DefaultPreset();
    return fallback != nullptr && fallback->GetParamValue(id, value);
}
