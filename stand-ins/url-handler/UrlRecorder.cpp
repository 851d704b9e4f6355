// Stand-in of the web browser for tests: a test names it as the http and https handler of its own
// prefix; it records the address it was started with in the registry (HKLM "SOFTWARE\OxilAudio
// Test\UrlHandler" "Opened", one address a line) and sets the event "OxilAudioUrlOpened".
#include <windows.h>
#include <shellapi.h>

#include <string>

int main()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return 1;
    std::wstring address = count > 1 ? arguments[1] : L"";
    LocalFree(arguments);

    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\OxilAudio Test\\UrlHandler", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return 1;
    wchar_t before[4096] = L"";
    DWORD size = sizeof(before) - sizeof(wchar_t);
    std::wstring opened;
    if (RegQueryValueExW(key, L"Opened", nullptr, nullptr, reinterpret_cast<BYTE*>(before), &size) == ERROR_SUCCESS)
        opened = before;
    opened += address + L"\n";
    RegSetValueExW(key, L"Opened", 0, REG_SZ, reinterpret_cast<const BYTE*>(opened.c_str()),
                   static_cast<DWORD>((opened.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "OxilAudioUrlOpened");
    if (event != nullptr) {
        SetEvent(event);
        CloseHandle(event);
    }
    return 0;
}
