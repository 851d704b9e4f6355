// A GoogleTest program that overflows its stack inside a window procedure, in the middle of a
// test. However Wine ends that process, the test runner must report it as failed.
#include <gtest/gtest.h>

#include <windows.h>

// Never ends before the stack does: the depth only grows (the test keeps the compiler from
// seeing that).
static int Recurse(volatile int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)
        return frame[0];
    return Recurse(depth + 1) + frame[0];
}

static LRESULT CALLBACK RecursingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        return Recurse(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(RunnerChecks, StackOverflowInsideAWindowProcedure)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecursingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StackOverflowInWindowProcedure";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowA(windowClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    SendMessageA(window, WM_APP, 0, 0);
    DestroyWindow(window);
}
