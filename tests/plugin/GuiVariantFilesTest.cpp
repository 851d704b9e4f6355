/*
 * Checks how GUI files are looked up on disk: in one given folder, in the host's folder and then
 * the system folder, and through a table row that must list both ids. The tests use real files,
 * namely the test program itself, kernel32.dll and the plug-in library beside the program, so they
 * depend on where the program is run from. A failed lookup is expected to leave an empty path.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "GuiVariantFiles.h"

namespace {

std::string Folder(int folder)
{
    char path[MAX_PATH] = "";
    if (folder == kExecutableFolder) {
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        *(std::strrchr(path, '\\') + 1) = '\0';
    } else {
        GetSystemDirectoryA(path, MAX_PATH);
        // GetSystemDirectory gives the folder without a closing backslash; one is added so that
        // both branches return a text to which a file name can be appended directly.
        std::strcat(path, "\\");
    }
    return path;
}

std::string ExecutableName()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::strrchr(path, '\\') + 1;
}

TEST(GuiVariantFiles, FindFileInFolderLooksInOneFolderOnly)
{
    const std::string self = ExecutableName();
    struct Case
    {
        int folder;
        std::string name;
        bool found;
    } cases[] = {
        {kExecutableFolder, self, true},
        {kExecutableFolder, "kernel32.dll", false},
        {kSystemFolder, "kernel32.dll", true},
        {kSystemFolder, self, false},
        {kSystemFolder, "", false},
        {kSystemFolder, "..", false},  // a folder is no file
        {2, "kernel32.dll", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.folder) + " " + c.name);
        char path[kGuiVariantTextSize] = "";
        EXPECT_EQ(c.found, FindFileInFolder(c.folder, c.name.c_str(), path));
        EXPECT_EQ(c.found ? Folder(c.folder) + c.name : "", path);
    }
}

TEST(GuiVariantFiles, HostFolderComesBeforeTheSystemFolder)
{
    char path[kGuiVariantTextSize] = "";
    ASSERT_TRUE(FindFileNearHostOrSystem(ExecutableName().c_str(), path));
    EXPECT_EQ(Folder(kExecutableFolder) + ExecutableName(), path);

    ASSERT_TRUE(FindFileNearHostOrSystem("kernel32.dll", path));
    EXPECT_EQ(Folder(kSystemFolder) + "kernel32.dll", path);

    EXPECT_FALSE(FindFileNearHostOrSystem("NoSuchLibrary64.dll", path));
    // The buffer still held the kernel32.dll path from the call before, so this shows that a
    // failure clears it.
    EXPECT_STREQ("", path);
}

TEST(GuiVariantFiles, OverLongPathIsNotFound)
{
    // A name that fits the buffer alone but not after the folder.
    const std::string name(kGuiVariantTextSize - 2, 'x');
    // The guard follows the path directly, so a write past the path's end would change its '#'
    // characters.
    struct
    {
        char path[kGuiVariantTextSize];
        char guard[4];
    } out;
    std::memset(&out, '#', sizeof(out));
    EXPECT_FALSE(FindFileNearHostOrSystem(name.c_str(), out.path));
    EXPECT_STREQ("", out.path);
    EXPECT_EQ(std::string(4, '#'), std::string(out.guard, 4));
}

TEST(GuiVariantFiles, VariantFileNeedsAnEntryWithBothIds)
{
    // The plug-in library lies beside the test programs.
    const GuiVariant* row = FindGuiVariant("ZVKA");  // 0/1/OxilAudioMorvane64.dll
    char path[kGuiVariantTextSize] = "";
    ASSERT_TRUE(FindGuiVariantFile(row, 0, 1, path));
    EXPECT_EQ(Folder(kExecutableFolder) + "OxilAudioMorvane64.dll", path);

    EXPECT_FALSE(FindGuiVariantFile(row, 0, 0, path));
    EXPECT_FALSE(FindGuiVariantFile(row, 3, 1, path));
    EXPECT_FALSE(FindGuiVariantFile(FindGuiVariant("ZVHA"), 0, 0, path));  // OxilAudioVolquin64.dll is not built
    EXPECT_FALSE(FindGuiVariantFile(nullptr, 0, 1, path));
    // The four failures follow a successful call with the same buffer; the path must have been
    // emptied since.
    EXPECT_STREQ("", path);
}

} // namespace
