// The plug-in library beside the test program, and small registry helpers for its settings.
#pragma once

#include <windows.h>

#include <string>

#include "Handles.h"
#include "PluginInstance.h"
#include "ProgramFolder.h"
#include "ResContainer.h"

namespace plugintest {

constexpr char kSettingsKey[] = "Software\\Vorla Audio\\OxilAudio\\General";
constexpr char kLanguageKey[] = "Software\\Vorla Audio\\OxilAudioMorvane\\General";

inline std::string PluginPath()
{
    return BesideTestProgram("OxilAudioMorvane64.dll");
}

// Writes a value of any type and size, creating the key.
inline void SetValue(HKEY root, const char* key, const char* name, DWORD type, const void* bytes, DWORD size)
{
    UniqueKey opened;
    RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, opened.put(), nullptr);
    RegSetValueExA(opened.get(), name, 0, type, static_cast<const BYTE*>(bytes), size);
}

inline void SetDword(HKEY root, const char* key, const char* name, DWORD value)
{
    SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

inline void DeleteValue(HKEY root, const char* key, const char* name)
{
    UniqueKey opened;
    if (RegOpenKeyExA(root, key, 0, KEY_SET_VALUE, opened.put()) == ERROR_SUCCESS)
        RegDeleteValueA(opened.get(), name);
}

// The value's bytes, or "" when it is missing.
inline std::string ValueBytes(HKEY root, const char* key, const char* name)
{
    UniqueKey opened;
    if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, opened.put()) != ERROR_SUCCESS)
        return std::string();
    char bytes[64];
    DWORD size = sizeof bytes;
    if (RegQueryValueExA(opened.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(bytes), &size) != ERROR_SUCCESS)
        return std::string();
    return std::string(bytes, size);
}

inline std::string DwordBytes(DWORD value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The host's description of the plug-in's sub-component.
inline VorlaComponentInfo Component(const char* subType)
{
    VorlaComponentInfo component;
    component.m_type = VCFourCC(VFourCCValue("MNOX"));
    component.m_subType = VCFourCC(VFourCCValueOf(subType));
    return component;
}

// The settings every test starts without.
inline void ClearSettings()
{
    for (const char* name : {"ActivePage", "OxilAudioOptions", "OxilAudioGUIType"})
        DeleteValue(HKEY_LOCAL_MACHINE, kSettingsKey, name);
    DeleteValue(HKEY_CURRENT_USER, kLanguageKey, "LangID");
}

// The plug-in library loaded as data, with its resource container attached.
class PluginResources
{
public:
    PluginResources() : m_module(LoadLibraryExA(PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
        if (m_module != nullptr)
            RMAttachResContainer(m_module, &m_container);
    }
    ~PluginResources()
    {
        if (m_container != nullptr)
            RMDetachResContainer(m_container);
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    PluginResources(const PluginResources&) = delete;
    PluginResources& operator=(const PluginResources&) = delete;

    HMODULE Module() const { return m_module; }
    VTResContainerType* Container() const { return m_container; }

private:
    HMODULE m_module;
    VTResContainerType* m_container = nullptr;
};

} // namespace plugintest
