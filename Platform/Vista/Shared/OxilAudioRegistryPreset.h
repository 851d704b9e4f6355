// One registry key of the system effect's settings seen as a preset: parameter values as
// "Param%u" and chunks as "Chunk%u", with a default preset that answers for what the key lacks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "Handles.h"

class COxilAudioPreset;

class COxilAudioRegistryPreset
{
public:
    COxilAudioRegistryPreset() = default;
    COxilAudioRegistryPreset(const COxilAudioRegistryPreset&) = delete;
    COxilAudioRegistryPreset& operator=(const COxilAudioRegistryPreset&) = delete;
    virtual ~COxilAudioRegistryPreset() { Close(); }

    // Opens (or, with create, creates) the key at the path below HKEY_LOCAL_MACHINE, after
    // closing a key held before. A call that finds the key deleted meanwhile opens it again once
    // (creating it again when it was opened with create) and is repeated on it.
    bool Open(const char* path, bool create);
    // From now on a deleted key is created again when it is opened again.
    void CreateWhenReopened() { m_create = true; }
    // Opens the key at its path again, keeping the default preset; false when that fails, and the
    // key held stays.
    bool Reopen() const;
    void Close();
    bool IsOpen() const { return m_key.valid(); }
    HKEY Key() const { return m_key.get(); }

    // The preset that answers for values the key does not hold; not owned.
    void SetDefaultPreset(const COxilAudioPreset* preset) { m_defaultPreset = preset; }
    const COxilAudioPreset* DefaultPreset() const { return m_defaultPreset; }
    // Deletes every value and subkey; the key itself stays.
    bool Clear();

    bool SetParam(uint32_t id, double value);
    // The key's value, else the default preset's first value for the identifier.
    bool GetParam(uint32_t id, double& value) const;
    bool DeleteParam(uint32_t id);
    bool SetChunk(uint32_t id, const void* bytes, uint32_t size);
    // size gives the capacity of bytes and receives the size read. A stored chunk that is missing,
    // empty or too large gives way to the default preset's chunk at position id.
    bool GetChunk(uint32_t id, void* bytes, uint32_t* size) const;

    bool SetDouble(const char* name, double value);
    bool SetDword(const char* name, uint32_t value);
    bool SetBinary(const char* name, const void* bytes, uint32_t size);
    bool SetString(const char* name, const char* text);
    bool GetDouble(const char* name, double& value) const;
    bool GetDword(const char* name, uint32_t& value) const;
    // A REG_DWORD of exactly 4 bytes is read; a value of another type or size is "not a DWORD"; a
    // value that cannot be read, or is empty, is absent. One query.
    enum class ExactDword { kRead, kNotDword, kAbsent };
    ExactDword GetExactDword(const char* name, uint32_t& value) const;
    // With null bytes only the value's size is reported; otherwise size gives the capacity and
    // receives the size read.
    bool GetBinary(const char* name, void* bytes, uint32_t* size) const;
    bool GetBinaryFixed(const char* name, void* bytes, uint32_t capacity) const;
    // The value at the index: its name (nameLength gives the capacity and receives the length)
    // and its data size; true when that size is not 0.
    bool EnumValue(uint32_t index, char* name, uint32_t* nameLength, uint32_t* dataSize) const;

private:
    // The registry call on the key, repeated once on the key opened again when it answers that the
    // key was deleted.
    template <class Call>
    LSTATUS OnKey(Call call) const;
    // Reads at most capacity bytes; size receives the value's size.
    bool Read(const char* name, void* bytes, DWORD capacity, DWORD& size) const;
    bool Write(const char* name, DWORD type, const void* bytes, DWORD size);
    // Reads at most sizeof(T) bytes.
    template <class T>
    bool ReadPadded(const char* name, T& value) const;

    // Changes only when a deleted key is opened again: the same key to every caller.
    mutable UniqueKey m_key;
    const COxilAudioPreset* m_defaultPreset = nullptr;
    std::string m_path;
    bool m_create = false;
};
