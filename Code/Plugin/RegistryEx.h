// Settings keys below "Software\<company>" of a registry root, all opened with one access mask.
// A key that it creates gets the descriptor of shared keys, so that the audio engine's account and
// interactive users can read it, set its values and create subkeys; a key that existed before
// (made by the system effect) keeps its own.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "Handles.h"
#include "SharedSecurity.h"

class CRegistryEx
{
public:
    // Selects the constructor for the plug-in's settings key.
    struct PluginSettings
    {
    };

    // KEY_READ and KEY_WRITE, no root, no company.
    CRegistryEx();
    // HKEY_LOCAL_MACHINE "Software\Vorla Audio\OxilAudio", query, set, create subkeys and notify.
    explicit CRegistryEx(PluginSettings);
    virtual ~CRegistryEx();
    CRegistryEx(const CRegistryEx&) = delete;
    CRegistryEx& operator=(const CRegistryEx&) = delete;

    void SetCompany(HKEY root, const char* name);
    // The company name from the string table of the host process's module (at most 259 characters).
    void SetCompanyFromString(HKEY root, UINT stringId);
    void ClearSectionAndSubkey();

    // Creates or opens "Software\<company>[\<section>[\<subkey>]]"; null without a root or a company,
    // or when the path is longer than 259 characters.
    UniqueKey CreateKey();
    // Creates or opens the key `name` below that key.
    UniqueKey OpenSubKey(const char* name);

    // Each opens the subkey `key`, reads or writes the value and closes it again.
    bool WriteDword(const char* key, const char* value, DWORD number);
    bool WriteInt(const char* key, const char* value, int number);
    bool WriteBinary(const char* key, const char* value, const void* bytes, DWORD size);
    bool WriteDouble(const char* key, const char* value, double number);
    bool ReadDouble(const char* key, const char* value, double* number);
    // A value name and a text: REG_SZ with its terminator; no text: deletes the value;
    // no value name: deletes the subkey `key` below the company key.
    bool WriteString(const char* key, const char* value, const char* text);
    bool WriteStdString(const char* key, const char* value, const std::string& text);
    // Always true. Without a readable value the buffer gets the default cut to size - 1 characters
    // (empty without one). `size` is the buffer's size in and the bytes used with the terminator out.
    bool ReadString(const char* key, const char* value, const char* defaultText, char* buffer, DWORD* size);
    // The text up to its first terminator; a value without one is taken whole.
    bool ReadStdString(const char* key, const char* value, std::string& text);
    // On failure the buffer is null and the size 0.
    bool ReadBinaryAlloc(const char* key, const char* value, std::unique_ptr<BYTE[]>& buffer, DWORD& size);

    // "ActivePage" and "OxilAudioOptions" of the subkey "General", 4 bytes each.
    bool ReadActivePage(DWORD* page);
    bool ReadOptions(DWORD* options);
    bool WriteActivePage(DWORD page);

private:
    UniqueKey CreateOrOpen(HKEY parent, const char* path);
    bool WriteValue(const char* key, const char* value, DWORD type, const void* bytes, DWORD size);
    bool ReadFixedSize(const char* key, const char* value, void* out, DWORD size);

    // Empty when not set. Section and subkey are never set in this library; the path honours them.
    std::string m_company;
    std::string m_section;
    std::string m_subkey;
    HKEY m_root;
    CSharedObjectSecurity m_security;
    DWORD m_access;
};

// Reads "ActivePage" (4 bytes) from an open key, then closes the key and sets the handle to null.
bool ReadActivePageFromKey(HKEY& key, DWORD* page);
