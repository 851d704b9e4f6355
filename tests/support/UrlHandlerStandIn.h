// The web browser's stand-in (stand-ins/url-handler, url-recorder.exe beside the test program)
// named as the http and https handler of the test's own prefix: every address that the shell
// opens is recorded, and the test reads the list.
//
// The CMake target of the test needs add_dependencies(<test> url_recorder).
#pragma once

#include <windows.h>

#include <string>

#include "Handles.h"
#include "ProgramFolder.h"

class UrlHandlerInstall
{
public:
    static constexpr const char* kRecordKey = "SOFTWARE\\OxilAudio Test\\UrlHandler";

    UrlHandlerInstall() : m_opened(CreateEventA(nullptr, TRUE, FALSE, "OxilAudioUrlOpened"))
    {
        const std::string command = "\"" + BesideTestProgram("url-recorder.exe") + "\" \"%1\"";
        for (const char* scheme : {"http", "https"}) {
            const std::string key = std::string("Software\\Classes\\") + scheme + "\\shell\\open\\command";
            RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, REG_SZ, command.c_str(),
                            static_cast<DWORD>(command.size() + 1));
            const std::string root = std::string("Software\\Classes\\") + scheme;
            RegSetKeyValueA(HKEY_LOCAL_MACHINE, root.c_str(), "URL Protocol", REG_SZ, "", 1);
        }
        Clear();
    }
    ~UrlHandlerInstall()
    {
        for (const char* scheme : {"http", "https"})
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string("Software\\Classes\\") + scheme).c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRecordKey);
    }
    UrlHandlerInstall(const UrlHandlerInstall&) = delete;
    UrlHandlerInstall& operator=(const UrlHandlerInstall&) = delete;

    void Clear()
    {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kRecordKey);
        ResetEvent(m_opened.get());
    }
    // Waits until the handler was started or the time is up.
    bool WaitOpened(DWORD milliseconds) const { return WaitForSingleObject(m_opened.get(), milliseconds) == WAIT_OBJECT_0; }
    // The addresses opened so far, one a line.
    std::string Opened() const
    {
        char text[4096] = "";
        DWORD size = sizeof(text) - 1;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, kRecordKey, "Opened", RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
            return std::string();
        return text;
    }

private:
    UniqueHandle m_opened;
};
