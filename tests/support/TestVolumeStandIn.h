// The stand-in endpoint volume (stand-ins/test-com/volume) for tests that need a volume that
// changes and notifies: it registers volume-enumerator.dll, which lies beside the test program,
// as the system's device enumerator in the test's own prefix, and reaches the stand-in's counts.
// Register before the first enumerator is made.
#pragma once

#include <windows.h>

#include <string>

#include "ProgramFolder.h"
#include "RenderEndpoint.h"
#include "TestEndpointVolume.h"

inline bool RegisterVolumeStandIn()
{
    const std::string path = BesideTestProgram("volume-enumerator.dll");
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                        "Software\\Classes\\CLSID\\{BCDE0395-E52F-467C-8E3D-C4579291692E}\\InprocServer32", 0,
                        nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const char threading[] = "Both";
    const bool written =
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS &&
        RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(threading),
                       sizeof(threading)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// The stand-in once COM has loaded it; each call answers nothing until then.
class CVolumeStandIn
{
public:
    TestVolumeCounts Counts() const
    {
        TestVolumeCounts counts = {};
        if (auto get = reinterpret_cast<void(WINAPI*)(TestVolumeCounts*)>(Export("TestVolume_GetCounts")))
            get(&counts);
        return counts;
    }
    void WaitDelivered() const
    {
        if (auto wait = reinterpret_cast<void(WINAPI*)()>(Export("TestVolume_WaitDelivered")))
            wait();
    }
    bool IsLoaded() const { return GetModuleHandleA("volume-enumerator.dll") != nullptr; }

private:
    static void* Export(const char* name)
    {
        const HMODULE module = GetModuleHandleA("volume-enumerator.dll");
        return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
    }
};
