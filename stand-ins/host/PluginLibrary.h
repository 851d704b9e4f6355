// A plug-in library as a host loads it: the module and its VP_* entry points, resolved by their
// plain names.
#pragma once

#include <windows.h>

#include <string>

#include "PluginEntryPoints.h"

class PluginLibrary
{
public:
    explicit PluginLibrary(const std::string& path) : m_module(LoadLibraryA(path.c_str()))
    {
        m_loadError = m_module == nullptr ? GetLastError() : 0;
        if (m_module == nullptr)
            return;
#define VP_RESOLVE(name)                                                                                              \
    name = reinterpret_cast<decltype(&::name)>(reinterpret_cast<void (*)()>(GetProcAddress(m_module, #name)));        \
    if (name == nullptr)                                                                                              \
        m_missing += m_missing.empty() ? #name : " " #name;
        VP_ENTRY_POINTS(VP_RESOLVE)
#undef VP_RESOLVE
    }
    ~PluginLibrary()
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    HMODULE Module() const { return m_module; }
    DWORD LoadError() const { return m_loadError; }
    // The entry points that the library does not export, separated by blanks; empty when none.
    const std::string& Missing() const { return m_missing; }

#define VP_DECLARE(name) decltype(&::name) name = nullptr;
    VP_ENTRY_POINTS(VP_DECLARE)
#undef VP_DECLARE

private:
    HMODULE m_module;
    DWORD m_loadError;
    std::string m_missing;
};
