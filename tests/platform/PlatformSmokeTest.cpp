// The ground the library stands on: registry, named kernel objects, the render endpoint and
// its device format, windows and timers. When this fails, the platform broke, not the code.
#include <windows.h>
#include <initguid.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <propsys.h>

#include <gtest/gtest.h>

namespace {

// {F19F064D-082C-4E27-BC73-6882A1BB8E4C},0: the engine's device format of an endpoint.
const PROPERTYKEY kDeviceFormatKey = {
    {0xF19F064D, 0x082C, 0x4E27, {0xBC, 0x73, 0x68, 0x82, 0xA1, 0xBB, 0x8E, 0x4C}}, 0};

// The key is under HKEY_LOCAL_MACHINE, so the process needs write access there. It is removed at
// the end so that the next run starts without it.
TEST(Platform, MachineRegistryValueRoundTrips)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\PlatformSmoke", 0, nullptr, 0,
                                             KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
    const DWORD written = 0x12345678;
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Value", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&written), sizeof(written)));
    DWORD read = 0, size = sizeof(read), type = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Value", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(written, read);
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\PlatformSmoke"));
}

// Each object is opened a second time by name: a signal or a byte that goes in through one handle
// and comes out through the other shows that both refer to the same object.
TEST(Platform, GlobalEventAndNamedMappingAreShared)
{
    // A manual-reset event, unsignaled at first. It stays set until it is reset, and the zero
    // timeout below checks it without waiting.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "Global\\PlatformSmokeEvent");
    ASSERT_NE(nullptr, event);
    HANDLE again = OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, "Global\\PlatformSmokeEvent");
    ASSERT_NE(nullptr, again);
    EXPECT_TRUE(SetEvent(again));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(event, 0));
    CloseHandle(again);
    CloseHandle(event);

    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4097, "PlatformSmokeMap");
    ASSERT_NE(nullptr, mapping);
    HANDLE second = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, "PlatformSmokeMap");
    ASSERT_NE(nullptr, second);
    auto* a = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 4097));
    auto* b = static_cast<char*>(MapViewOfFile(second, FILE_MAP_ALL_ACCESS, 0, 0, 4097));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // 4097 bytes is one more than a 4096-byte page, so this offset is the first byte of the second
    // page and shows that the sharing goes beyond the first.
    a[4096] = 42;
    EXPECT_EQ(42, b[4096]);
    UnmapViewOfFile(b);
    UnmapViewOfFile(a);
    CloseHandle(second);
    CloseHandle(mapping);
}

TEST(Platform, DefaultRenderEndpointIsStereo48k)
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        IMMDeviceEnumerator* enumerator = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                         __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator)));
        IMMDevice* device = nullptr;
        ASSERT_EQ(S_OK, enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))
            << "no render endpoint: is ALSA's default device set up ($HOME/.asoundrc)?";
        LPWSTR id = nullptr;
        ASSERT_EQ(S_OK, device->GetId(&id));
        EXPECT_EQ(L'{', id[0]);
        CoTaskMemFree(id);

        IPropertyStore* store = nullptr;
        ASSERT_EQ(S_OK, device->OpenPropertyStore(STGM_READ, &store));
        PROPVARIANT value;
        PropVariantInit(&value);
        ASSERT_EQ(S_OK, store->GetValue(kDeviceFormatKey, &value));
        // A missing property can also answer S_OK, with an empty variant, so the type and then the
        // size are checked before the blob is read as a format.
        ASSERT_EQ(VT_BLOB, value.vt);
        ASSERT_GE(value.blob.cbSize, sizeof(WAVEFORMATEX));
        const auto* format = reinterpret_cast<const WAVEFORMATEX*>(value.blob.pBlobData);
        EXPECT_EQ(2, format->nChannels);
        EXPECT_EQ(48000u, format->nSamplesPerSec);
        // Frees the blob that format points into, so it follows the last read of format. The
        // interfaces are released next, before COM is shut down on this thread.
        PropVariantClear(&value);
        store->Release();
        device->Release();
        enumerator->Release();
    }
    CoUninitialize();
}

TEST(Platform, WindowReceivesTimer)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "PlatformSmokeWindow";
    ASSERT_NE(0, RegisterClassA(&windowClass));
    HWND window = CreateWindowA("PlatformSmokeWindow", "smoke", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(nullptr, window) << "window creation failed: is the null graphics driver set?";
    // With no callback the timer arrives as a WM_TIMER message with the identifier 7 in wParam,
    // which the loop below looks for.
    ASSERT_NE(0u, SetTimer(window, 7, 10, nullptr));

    bool ticked = false;
    const DWORD start = GetTickCount();
    MSG msg;
    // The unsigned difference stays right when the tick count wraps round to 0. After 5 seconds
    // the loop gives up, so a missing timer fails the test instead of hanging it.
    while (!ticked && GetTickCount() - start < 5000) {
        if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER && msg.wParam == 7)
                ticked = true;
            DispatchMessageA(&msg);
        } else {
            Sleep(1);
        }
    }
    EXPECT_TRUE(ticked);
    KillTimer(window, 7);
    // A window class can be unregistered once no window of it is left, so the window is destroyed
    // first.
    DestroyWindow(window);
    UnregisterClassA("PlatformSmokeWindow", windowClass.hInstance);
}

} // namespace
