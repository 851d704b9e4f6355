// Files that lie beside the running test program in build/bin (the DLLs, the stand-in programs).
#pragma once

#include <windows.h>

#include <string>

// The running program's folder, without a trailing separator.
inline std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string file(path);
    return file.substr(0, file.find_last_of("\\/"));
}

inline std::string BesideTestProgram(const char* file)
{
    return ProgramFolder() + "\\" + file;
}
