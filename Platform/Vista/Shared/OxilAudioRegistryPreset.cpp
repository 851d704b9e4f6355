/*
 * Reads and writes preset values in one registry key. Value calls go through OnKey, which runs the
 * registry call and, when the key turns out deleted, opens it again from the path and create flag
 * that Open stored. GetParam and GetChunk turn to the default preset for what the key does not
 * give; the getters by name do not. Without an open key the registry calls fail, yet those two can
 * still answer from the default preset.
 */
#include "OxilAudioRegistryPreset.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "OxilAudioPreset.h"

namespace {

// Query value, set value, create subkey, notify, read control: what the effect's clients use.
constexpr REGSAM kPresetKeyAccess = 0x20017;
// Emptying a key also needs to list and delete its subkeys.
constexpr REGSAM kClearAccess = KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE;

// Param4294967295, the longest name, takes 16 bytes with its terminator. A temporary lives until
// the end of the full expression, so its text may be passed straight to a call but not kept.
struct ValueName {
    ValueName(const char* format, uint32_t id) { std::snprintf(text, sizeof(text), format, id); }
    char text[32];
};

// The slot holds no key after a failure.
bool OpenPresetKey(const char* path, bool create, UniqueKey& key)
{
    const LSTATUS status = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                    kPresetKeyAccess, nullptr, key.put(), nullptr)
                                  : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, kPresetKeyAccess, key.put());
    if (status != ERROR_SUCCESS) {
        key.release();
        return false;
    }
    return true;
}

} // namespace

bool COxilAudioRegistryPreset::Open(const char* path, bool create)
{
    // Close also forgets the default preset, so after replacing a held key the caller must set it
    // again.
    if (m_key)
        Close();
    if (!path)
        return false;
    m_path = path;
    m_create = create;
    return OpenPresetKey(path, create, m_key);
}

bool COxilAudioRegistryPreset::Reopen() const
{
    UniqueKey again;
    if (m_path.empty() || !OpenPresetKey(m_path.c_str(), m_create, again))
        return false;
    m_key = std::move(again);
    return true;
}

void COxilAudioRegistryPreset::Close()
{
    m_key.reset();
    m_defaultPreset = nullptr;
    m_path.clear();
    m_create = false;
}

// The call may run twice, so it has to set its in-out arguments itself: Read puts capacity back
// into size inside the lambda, because the first run may have changed it. If reopening fails, the
// caller gets ERROR_KEY_DELETED.
template <class Call>
LSTATUS COxilAudioRegistryPreset::OnKey(Call call) const
{
    if (!m_key)
        return ERROR_INVALID_HANDLE;
    LSTATUS status = call(m_key.get());
    // Someone deleted the key while it was open: every call would fail on the old handle.
    if (status == ERROR_KEY_DELETED && Reopen())
        status = call(m_key.get());
    return status;
}

bool COxilAudioRegistryPreset::Clear()
{
    if (!m_key)
        return false;
    // The key is held with the clients' narrower rights; a second handle may delete.
    UniqueKey full;
    // A null subkey opens a second handle to the same key with other rights; going through OnKey,
    // a deleted key is opened again first.
    if (OnKey([&](HKEY key) { return RegOpenKeyExA(key, nullptr, 0, kClearAccess, full.put()); }) != ERROR_SUCCESS) {
        full.release();
        return false;
    }
    // A null subkey empties the key and keeps it.
    return RegDeleteTreeA(full.get(), nullptr) == ERROR_SUCCESS;
}

// Null bytes with capacity 0 ask only for the size. The value's type is not checked, and a value
// larger than capacity fails.
bool COxilAudioRegistryPreset::Read(const char* name, void* bytes, DWORD capacity, DWORD& size) const
{
    return OnKey([&](HKEY key) {
               size = capacity;
               return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(bytes), &size);
           }) == ERROR_SUCCESS;
}

bool COxilAudioRegistryPreset::Write(const char* name, DWORD type, const void* bytes, DWORD size)
{
    return OnKey([&](HKEY key) { return RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size); }) ==
           ERROR_SUCCESS;
}

bool COxilAudioRegistryPreset::SetParam(uint32_t id, double value)
{
    return SetDouble(ValueName("Param%u", id).text, value);
}

bool COxilAudioRegistryPreset::GetParam(uint32_t id, double& value) const
{
    if (GetDouble(ValueName("Param%u", id).text, value))
        return true;
    return m_defaultPreset && m_defaultPreset->GetParamValue(id, value);
}

// False also when the value is absent. After a deletion GetParam answers from the default preset,
// if one is set.
bool COxilAudioRegistryPreset::DeleteParam(uint32_t id)
{
    const ValueName name("Param%u", id);
    return OnKey([&](HKEY key) { return RegDeleteValueA(key, name.text); }) == ERROR_SUCCESS;
}

bool COxilAudioRegistryPreset::SetChunk(uint32_t id, const void* bytes, uint32_t size)
{
    return SetBinary(ValueName("Chunk%u", id).text, bytes, size);
}

bool COxilAudioRegistryPreset::GetChunk(uint32_t id, void* bytes, uint32_t* size) const
{
    if (!size)
        return false;
    // The caller's size changes only on success. With a capacity of 100 and a stored chunk of 150
    // bytes, the size query stops the read, and the default preset is asked with the same 100.
    const uint32_t capacity = *size;
    if (bytes) {
        const ValueName name("Chunk%u", id);
        DWORD stored = 0;
        DWORD read = 0;
        // The size first, so that a chunk too large for the area leaves it untouched.
        if (Read(name.text, nullptr, 0, stored) && stored > 0 && stored <= capacity &&
            Read(name.text, bytes, capacity, read) && read > 0) {
            *size = read;
            return true;
        }
    }
    // The preset-set formats number chunks by their position, so the identifier is the position.
    if (!m_defaultPreset || id > static_cast<uint32_t>(INT_MAX))
        return false;
    // The check above keeps this cast from turning negative and indexing before the first chunk.
    const int position = static_cast<int>(id);
    if (position >= m_defaultPreset->GetChunkCount())
        return false;
    const PresetChunk& chunk = m_defaultPreset->chunks[position];
    if (chunk.size() > capacity || (!bytes && !chunk.empty()))
        return false;
    if (!chunk.empty())
        std::memcpy(bytes, chunk.data(), chunk.size());
    *size = static_cast<uint32_t>(chunk.size());
    return true;
}

bool COxilAudioRegistryPreset::SetDouble(const char* name, double value)
{
    return Write(name, REG_BINARY, &value, sizeof(value));
}

bool COxilAudioRegistryPreset::SetDword(const char* name, uint32_t value)
{
    DWORD dword = value;
    return Write(name, REG_DWORD, &dword, sizeof(dword));
}

bool COxilAudioRegistryPreset::SetBinary(const char* name, const void* bytes, uint32_t size)
{
    return Write(name, REG_BINARY, bytes, size);
}

bool COxilAudioRegistryPreset::SetString(const char* name, const char* text)
{
    if (!text)
        return false;
    return Write(name, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

// Bytes 34 12 (hex) read into a uint32_t give 0x1234, the missing high bytes being zero. A value
// longer than T fails and leaves the caller's variable alone.
template <class T>
bool COxilAudioRegistryPreset::ReadPadded(const char* name, T& value) const
{
    // A shorter value reads as its bytes followed by zeros, never mixed with what value held.
    unsigned char raw[sizeof(T)] = {};
    DWORD read = 0;
    if (!Read(name, raw, sizeof(raw), read))
        return false;
    std::memcpy(&value, raw, sizeof(value));
    return true;
}

bool COxilAudioRegistryPreset::GetDouble(const char* name, double& value) const
{
    return ReadPadded(name, value);
}

bool COxilAudioRegistryPreset::GetDword(const char* name, uint32_t& value) const
{
    return ReadPadded(name, value);
}

// A 4-byte REG_BINARY is kNotDword here, though GetDword would read it. The output is written only
// with kRead.
COxilAudioRegistryPreset::ExactDword COxilAudioRegistryPreset::GetExactDword(const char* name, uint32_t& value) const
{
    DWORD type = REG_NONE;
    DWORD dword = 0;
    DWORD size = 0;
    const LONG result = OnKey([&](HKEY key) {
        size = sizeof(dword);
        return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&dword), &size);
    });
    // A value larger than four bytes answers that it needs more room.
    if (result == ERROR_MORE_DATA)
        return ExactDword::kNotDword;
    if (result != ERROR_SUCCESS || size == 0)
        return ExactDword::kAbsent;
    if (type != REG_DWORD || size != sizeof(dword))
        return ExactDword::kNotDword;
    value = dword;
    return ExactDword::kRead;
}

bool COxilAudioRegistryPreset::GetBinary(const char* name, void* bytes, uint32_t* size) const
{
    DWORD stored = 0;
    if (!size || !Read(name, nullptr, 0, stored) || stored == 0)
        return false;
    if (!bytes) {
        *size = stored;
        return true;
    }
    DWORD read = 0;
    // The whole capacity is offered rather than the stored size, so a value that grew after the
    // size query still reads if it fits.
    if (stored > *size || !Read(name, bytes, *size, read))
        return false;
    *size = read;
    return true;
}

// Nothing tells how much was read: a shorter value leaves the rest of the area as it was.
bool COxilAudioRegistryPreset::GetBinaryFixed(const char* name, void* bytes, uint32_t capacity) const
{
    DWORD read = 0;
    return bytes && Read(name, bytes, capacity, read);
}

bool COxilAudioRegistryPreset::EnumValue(uint32_t index, char* name, uint32_t* nameLength, uint32_t* dataSize) const
{
    if (!name || !nameLength)
        return false;
    DWORD length = 0;
    DWORD data = 0;
    if (OnKey([&](HKEY key) {
            // The length counts the terminator on the way in but not on the way out: "Param7"
            // needs 7 and returns 6.
            length = *nameLength;
            return RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, &data);
        }) != ERROR_SUCCESS)
        return false;
    *nameLength = length;
    if (dataSize)
        *dataSize = data;
    // The name and sizes are already written when an empty value gives false, so false does not by
    // itself mean the end of the values.
    return data != 0;
}
