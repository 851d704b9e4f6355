#include "CustomHitTest.h"

#include <windowsx.h>

#include <map>
#include <memory>

namespace {

typedef std::map<HWND, CCustomHitTest*> WindowMap;

std::unique_ptr<WindowMap>& MapHolder()
{
    static std::unique_ptr<WindowMap> map;
    return map;
}

WindowMap& Map()
{
    std::unique_ptr<WindowMap>& map = MapHolder();
    if (map == nullptr)
        map.reset(new WindowMap);
    return *map;
}

bool Inside(const RECT& rect, int x, int y)
{
    const POINT point = {x, y};
    return PtInRect(&rect, point) != FALSE;
}

RECT Rect(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

bool ButtonDown()
{
    return GetAsyncKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_RBUTTON) < 0;
}

// Our procedure left in a window's chain under a procedure installed over it later: it forwards
// to the procedure below it (kept here) until an object attaches to the window again or the
// window goes, so that neither the later procedure nor the window's own answers are cut off.
std::map<HWND, WNDPROC>& LeftBehind()
{
    static std::map<HWND, WNDPROC> procedures;
    return procedures;
}

// Asked of a window to learn whether our procedure still runs in its chain (a later procedure may
// have put back what it found below it when it went).
UINT ChainProbeMessage()
{
    static const UINT message = RegisterWindowMessageA("CCustomHitTest in chain");
    return message;
}

constexpr LRESULT kInChain = 0x48495454;

// The procedure below ours when ours was left in the window's chain and still runs there; the
// window's entry goes either way.
WNDPROC TakeLeftBehind(HWND window)
{
    std::map<HWND, WNDPROC>& leftBehind = LeftBehind();
    const auto found = leftBehind.find(window);
    if (found == leftBehind.end())
        return nullptr;
    const WNDPROC below = found->second;
    leftBehind.erase(found);
    const UINT probe = ChainProbeMessage();
    return probe != 0 && SendMessageA(window, probe, 0, 0) == kInChain ? below : nullptr;
}

} // namespace

void InitHitTestWindowMap()
{
    Map();
}

CCustomHitTest* FindHitTestObject(HWND window)
{
    const WindowMap& map = Map();
    const auto found = map.find(window);
    return found != map.end() ? found->second : nullptr;
}

size_t GetHitTestWindowCount()
{
    return Map().size();
}

CCustomHitTest::CCustomHitTest()
    : m_window(nullptr), m_previousProc(nullptr), m_topLevel(false), m_closeRect{}, m_minimizeRect{}, m_captionRect{}
{
}

CCustomHitTest::~CCustomHitTest()
{
    Detach();
}

bool CCustomHitTest::Attach(HWND window)
{
    Detach();
    WindowMap& map = Map();
    // A second object on the same window would find itself as its own previous procedure.
    if (FindHitTestObject(window) != nullptr)
        return false;
    map[window] = this;
    m_window = window;
    // Ours left in the chain serves again: installing it a second time would make it its own
    // previous procedure.
    m_previousProc = TakeLeftBehind(window);
    if (m_previousProc == nullptr)
        m_previousProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CCustomHitTest::SubclassProc)));
    m_topLevel = GetParent(window) == nullptr;
    if (m_previousProc == nullptr) {
        map.erase(window);
        m_window = nullptr;
    }
    return m_previousProc != nullptr;
}

void CCustomHitTest::Detach()
{
    if (m_window != nullptr && m_previousProc != nullptr && IsWindow(m_window)) {
        // A procedure installed over ours since calls ours: putting the previous one back would
        // cut it off, so ours stays and forwards.
        if (GetWindowLongPtrA(m_window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CCustomHitTest::SubclassProc))
            SetWindowLongPtrA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        else
            LeftBehind()[m_window] = m_previousProc;
    }
    if (m_window != nullptr) {
        WindowMap& map = Map();
        const auto found = map.find(m_window);
        if (found != map.end() && found->second == this)
            map.erase(found);
    }
    m_window = nullptr;
    m_previousProc = nullptr;
}

LRESULT CCustomHitTest::HitTest(int x, int y, LRESULT defaultResult)
{
    if (Inside(m_captionRect, x, y))
        return m_topLevel ? HTCAPTION : HTTRANSPARENT;
    if (Inside(m_minimizeRect, x, y))
        return HTMINBUTTON;
    if (Inside(m_closeRect, x, y))
        return HTCLOSE;
    return defaultResult;
}

void CCustomHitTest::SetCloseRect(int x, int y, int width, int height)
{
    m_closeRect = Rect(x, y, width, height);
}

void CCustomHitTest::SetMinimizeRect(int x, int y, int width, int height)
{
    m_minimizeRect = Rect(x, y, width, height);
}

void CCustomHitTest::ResetCaptionRect()
{
    m_captionRect = RECT{0, 0, 0, 22};
}

// The previous procedure may end this object (a host that deletes the plug-in when its window
// goes), so the object is looked up again after every call of it.
LRESULT CALLBACK CCustomHitTest::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == ChainProbeMessage() && message != 0)
        return kInChain;
    CCustomHitTest* self = FindHitTestObject(window);
    if (self == nullptr || self->m_previousProc == nullptr) {
        const auto found = LeftBehind().find(window);
        if (found == LeftBehind().end())
            return DefWindowProcA(window, message, wParam, lParam);
        const LRESULT answer = CallWindowProcA(found->second, window, message, wParam, lParam);
        if (message == WM_NCDESTROY)
            LeftBehind().erase(window);
        return answer;
    }
    const LRESULT answer = CallWindowProcA(self->m_previousProc, window, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST: {
        self = FindHitTestObject(window);
        if (self == nullptr || !ButtonDown())
            return answer;
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &point);
        return self->HitTest(point.x, point.y, answer);
    }
    case WM_DESTROY:
    case WM_NCDESTROY:
        if (CCustomHitTest* holder = FindHitTestObject(window))
            holder->Detach();
        return answer;
    default:
        return answer;
    }
}
