// Screen regions, and the part of a window that can be seen.
#include <windows.h>

#include "GuiBase.h"

namespace {

HRGN AsRegion(void* handle)
{
    return static_cast<HRGN>(handle);
}

HRGN NewEmptyRegion()
{
    return CreateRectRgn(0, 0, 0, 0);
}

HRGN CopyOf(void* handle)
{
    if (handle == nullptr)
        return nullptr;
    HRGN copy = NewEmptyRegion();
    if (copy != nullptr && CombineRgn(copy, AsRegion(handle), nullptr, RGN_COPY) == ERROR) {
        DeleteObject(copy);
        copy = nullptr;
    }
    return copy;
}

void Subtract(HRGN region, const RECT& rect)
{
    HRGN cut = CreateRectRgnIndirect(&rect);
    if (cut == nullptr) {
        SetRectRgn(region, 0, 0, 0, 0);  // fail safe: nothing counts as seen
        return;
    }
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
}

void Intersect(HRGN region, const RECT& rect)
{
    HRGN keep = CreateRectRgnIndirect(&rect);
    if (keep == nullptr) {
        SetRectRgn(region, 0, 0, 0, 0);
        return;
    }
    CombineRgn(region, region, keep, RGN_AND);
    DeleteObject(keep);
}

// The client area of a window in screen coordinates.
RECT ScreenClientRect(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The rectangle of all screens. Asking costs a round trip to the display settings apiece, so the
// answer is kept for a second: the idle step asks many times a second, screens change seldom. Each thread keeps its own.
RECT VirtualScreen()
{
    thread_local RECT screen = {};
    thread_local ULONGLONG asked = 0;
    const ULONGLONG now = GetTickCount64();
    if (asked == 0 || now - asked >= 1000) {
        const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
        screen = RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
        asked = now;
    }
    return screen;
}

// Hidden or minimised itself or through one of its ancestors.
bool IsOutOfSight(HWND window)
{
    if (!IsWindowVisible(window))
        return true;
    HWND desktop = GetDesktopWindow();
    for (HWND w = window; w != nullptr && w != desktop; w = GetAncestor(w, GA_PARENT)) {
        if (IsIconic(w))
            return true;
    }
    return false;
}

// Removes what the visible windows in front of `window` (its earlier siblings in z-order) cover.
void SubtractWindowsInFront(HRGN region, HWND window)
{
    for (HWND front = GetWindow(window, GW_HWNDPREV); front != nullptr; front = GetWindow(front, GW_HWNDPREV)) {
        if (!IsWindowVisible(front) || IsIconic(front))
            continue;
        RECT rect = {};
        if (GetWindowRect(front, &rect))
            Subtract(region, rect);
    }
}

} // namespace

VCRegion::VCRegion(const VCRegion& other) : handle(CopyOf(other.handle)) {}

VCRegion& VCRegion::operator=(const VCRegion& other)
{
    if (this != &other)
        Adopt(CopyOf(other.handle));
    return *this;
}

VCRegion::~VCRegion()
{
    Adopt(nullptr);
}

void VCRegion::Adopt(void* region)
{
    if (handle != nullptr && handle != region)
        DeleteObject(AsRegion(handle));
    handle = region;
}

bool VCRegion::IsEmpty() const
{
    if (handle == nullptr)
        return true;
    RECT box = {};
    const int kind = GetRgnBox(AsRegion(handle), &box);
    return kind == NULLREGION || kind == ERROR;
}

void VCRegion::OffsetBy(short h, short v)
{
    if (handle != nullptr)
        OffsetRgn(AsRegion(handle), h, v);
}

long VMGetVisibleRegion(const VCWindow& window, VCRegion& region)
{
    HWND target = static_cast<HWND>(window.GetPlatformWindow());
    region.Adopt(NewEmptyRegion());
    if (target == nullptr || !IsWindow(target))
        return kGuiNoWindow;
    HRGN seen = AsRegion(region.GetHandle());
    if (seen == nullptr || IsOutOfSight(target))
        return 0;

    const RECT client = ScreenClientRect(target);
    SetRectRgn(seen, client.left, client.top, client.right, client.bottom);
    Intersect(seen, VirtualScreen());
    // Each level of the window's ancestry clips it and is covered by what lies in front of it.
    HWND desktop = GetDesktopWindow();
    for (HWND level = target; level != nullptr && level != desktop; level = GetAncestor(level, GA_PARENT)) {
        if (level != target)
            Intersect(seen, ScreenClientRect(level));
        SubtractWindowsInFront(seen, level);
    }
    OffsetRgn(seen, -client.left, -client.top);
    return 0;
}
