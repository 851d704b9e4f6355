/*
 * Starts the control application from a folder named in the registry, or posts a registered
 * message to the control panel's window, and handles a few related registry values. A launch in
 * mode 0 reads the folder, appends the program name and turns to the message when the start fails.
 * InitCplNotifyMessage has to run before a launch, since the message id is 0 until then. The
 * folder functions leave the caller's buffer alone when they find nothing, so callers set it to an
 * empty string first.
 */
#include "ControlPanel.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>

#include "Handles.h"

UINT g_cplNotifyMessage = 0;

namespace {

const char kControlPanelTitle[] = "Morvane HD Audio CPL for Vista";
const char kGuiInformationKey[] = "SOFTWARE\\Morvane\\Audio\\GUI_INFORMATION";

// Appends text to a bounded path; false (and the path unchanged) when the whole does not fit.
bool AppendPath(char (&path)[MAX_PATH], const char* text)
{
    // The comparison leaves room for the final zero, which the copy of more + 1 bytes brings
    // along: 259 characters fit, 260 do not.
    const size_t used = std::strlen(path), more = std::strlen(text);
    if (used + more >= MAX_PATH)
        return false;
    std::memcpy(path + used, text, more + 1);
    return true;
}

bool PostToControlPanel()
{
    // Searches the top-level windows by title alone, whatever their class. The answer tells
    // whether such a window was found; the message itself is handled later, on that window's
    // thread.
    HWND panel = FindWindowExA(nullptr, nullptr, nullptr, kControlPanelTitle);
    if (panel == nullptr)
        return false;
    PostMessageA(panel, g_cplNotifyMessage, 2, 0);
    return true;
}

// The value as four bytes, least significant first; only a 4-byte REG_DWORD counts.
bool ReadGuiTypeFrom(const char* path, BYTE* bytes[4])
{
    UniqueKey key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS)
        return false;
    DWORD value = 0, type = 0, size = sizeof(value);
    if (RegQueryValueExA(key.get(), "OxilAudioGUIType", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return false;
    // The outputs are written only after every check has passed; a value of 0x0102 gives 2, 1, 0,
    // 0.
    for (int i = 0; i < 4; ++i)
        *bytes[i] = static_cast<BYTE>(value >> (8 * i));
    return true;
}

} // namespace

void InitCplNotifyMessage()
{
    // The system gives every process that registers the same text the same id, which is how both
    // sides agree on it.
    g_cplNotifyMessage = RegisterWindowMessageA("{25CB91DC-741D-4279-890F-7FD4008A89A5}");
}

bool IsProcessor64()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
           info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

bool LaunchControlPanel(int mode)
{
    if (mode == 0) {
        char path[MAX_PATH] = "";
        GetVendorCplDirectory(0, path);
        // Without a folder the launch ends here, and the control panel is not asked either.
        if (path[0] == '\0')
            return false;
        // A path that does not fit is a failed start: the control panel is asked instead.
        if (AppendPath(path, IsProcessor64() ? "OxilAudioControl64.exe" : "OxilAudioControl.exe")) {
            const INT_PTR started = reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_HIDE));
            if (static_cast<int32_t>(started) >= 32)
                return true;
        }
        return PostToControlPanel();
    }
    if (mode == 2)
        return PostToControlPanel();
    return false;
}

bool ReadGuiTypeCode(BYTE* byte0, BYTE* byte1, BYTE* byte2, BYTE* byte3)
{
    BYTE* bytes[4] = {byte0, byte1, byte2, byte3};
    // The second key is read only when the first yields no valid value; if both fail, the four
    // bytes keep what they held.
    return ReadGuiTypeFrom("SOFTWARE\\Vorla Audio\\OxilAudio\\General", bytes) ||
           ReadGuiTypeFrom("Software\\Volquin", bytes);
}

void GetVendorCplDirectory(int selector, char (&folder)[MAX_PATH])
{
    if (selector != 0)
        return;
    char value[MAX_PATH] = {};
    UniqueKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGuiInformationKey, 0, KEY_READ, key.put()) != ERROR_SUCCESS)
        return;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(key.get(), "CplDirectory", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) !=
        ERROR_SUCCESS)
        return;
    // The folder ends at the first zero byte; without one within the buffer it counts as empty.
    if (std::memchr(value, '\0', sizeof(value)) == nullptr || value[0] == '\0')
        return;
    // The separator lets callers append a file name directly; a folder of 259 characters has no
    // room for it and counts as not found.
    if (!AppendPath(value, "\\"))
        return;
    std::memcpy(folder, value, sizeof(folder));
}

void GetControlPanelFolder(int selector, int folderKind, char (&folder)[MAX_PATH])
{
    if (selector != 0 && selector != 2)
        return;
    if (folderKind == 0) {
        char programFiles[MAX_PATH] = "";
        if (!SHGetSpecialFolderPathA(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE))
            return;
        if (AppendPath(programFiles, "\\Volquin\\OxilAudio\\"))
            std::memcpy(folder, programFiles, sizeof(folder));
    } else if (folderKind == 1) {
        // Passes 0 rather than the selector, because GetVendorCplDirectory ignores any other, and
        // 2 is accepted here too.
        GetVendorCplDirectory(0, folder);
    }
}

// Stores a single byte as REG_BINARY; the key stays the caller's and must be open for setting
// values.
LSTATUS WriteShowTabValue(HKEY key, BYTE value)
{
    return RegSetValueExA(key, "ShowOXTab", 0, REG_BINARY, &value, 1);
}
