/*
 * Turns a folder and a bare file name into a full path, and hands it out only when it names an
 * existing file. The searches are layered: a row's matching entries go to the two-folder search,
 * which runs the single-folder search on each folder in turn. A failed search leaves the caller's
 * path empty.
 */
#include "GuiVariantFiles.h"

#include <windows.h>

#include <cstring>

namespace {

// The folder with its trailing backslash.
bool FolderPath(int folder, char (&path)[kGuiVariantTextSize])
{
    if (folder == kExecutableFolder) {
        DWORD length = GetModuleFileNameA(nullptr, path, kGuiVariantTextSize);
        // When the buffer is too small, the call cuts the path and returns the buffer size, so an
        // equal length means a cut path.
        if (length == 0 || length >= kGuiVariantTextSize)
            return false;
        char* lastSlash = std::strrchr(path, '\\');
        if (lastSlash == nullptr)
            return false;
        lastSlash[1] = '\0';
        return true;
    }
    if (folder == kSystemFolder) {
        UINT length = GetSystemDirectoryA(path, kGuiVariantTextSize);
        // The returned length excludes the terminator; the extra 1 leaves room for the backslash
        // added below.
        if (length == 0 || length + 1 >= kGuiVariantTextSize)
            return false;
        path[length] = '\\';
        path[length + 1] = '\0';
        return true;
    }
    return false;
}

bool IsFile(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

bool FindFileInFolder(int folder, const char* fileName, char (&path)[kGuiVariantTextSize])
{
    path[0] = '\0';
    if (fileName == nullptr || *fileName == '\0')
        return false;
    // Built apart from the caller's buffer, which stays empty until the file is known to exist.
    char candidate[kGuiVariantTextSize];
    if (!FolderPath(folder, candidate))
        return false;
    size_t folderLength = std::strlen(candidate);
    size_t nameLength = std::strlen(fileName);
    if (folderLength + nameLength >= kGuiVariantTextSize)
        return false;
    std::memcpy(candidate + folderLength, fileName, nameLength + 1);
    if (!IsFile(candidate))
        return false;
    std::memcpy(path, candidate, folderLength + nameLength + 1);
    return true;
}

bool FindFileNearHostOrSystem(const char* fileName, char (&path)[kGuiVariantTextSize])
{
    return FindFileInFolder(kExecutableFolder, fileName, path) || FindFileInFolder(kSystemFolder, fileName, path);
}

bool FindGuiVariantFile(const GuiVariant* row, uint32_t oemId, uint32_t vendorId,
                        char (&path)[kGuiVariantTextSize])
{
    path[0] = '\0';
    for (uint32_t i = 0; i < GetGuiVariantEntryCount(row); ++i) {
        const GuiVariantEntry& entry = row->entries[i];
        if (entry.oemId == oemId && entry.vendorId == vendorId && FindFileNearHostOrSystem(entry.fileName, path))
            return true;
    }
    return false;
}
