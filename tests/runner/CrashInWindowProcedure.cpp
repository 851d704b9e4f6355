// A program that crashes inside a window procedure. The test runner must report it as a crash
// and end it at once: nothing may keep the crashed program's message loop turning.
#include <windows.h>

static LRESULT CALLBACK CrashingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
    {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CrashingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CrashInWindowProcedure";
    if (!RegisterClassA(&windowClass))
        return 2;
    HWND window = CreateWindowA(windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    if (!window || !SetTimer(window, 1, 10, nullptr))
        return 2;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0)
        DispatchMessageA(&message);
    return 0;
}
