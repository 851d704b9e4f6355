/*
 * Wraps one common-controls tooltip window with a single tool, either placed by the program or
 * left to react to the mouse. Create ends an earlier tooltip, makes the window and registers the
 * tool; Show then moves, shows or hides the tracking tool, and Destroy brings the object back to
 * its empty state. The text lives in m_text, which the tool structures point to, and m_visible
 * follows the tracking tool alone.
 */
#include "CustomTooltip.h"

#include <commctrl.h>

#include <cwchar>

namespace {

constexpr UINT_PTR kTrackingToolId = 1;

// The tracking tool as the tooltip's messages address it; the size is the one every version of
// the common controls takes.
TOOLINFOW TrackingTool(HWND tooltip, wchar_t* text)
{
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = tooltip;
    tool.uId = kTrackingToolId;
    tool.lpszText = text;
    return tool;
}

} // namespace

CCustomTooltip::CCustomTooltip() : m_text{}, m_window(nullptr), m_visible(false) {}

CCustomTooltip::~CCustomTooltip()
{
    Destroy();
}

void CCustomTooltip::CopyText(const wchar_t* text)
{
    // A null or empty text keeps the one already held, so Show can move the tooltip without being
    // given its text again.
    if (text == nullptr || text[0] == L'\0')
        return;
    const size_t capacity = sizeof(m_text) / sizeof(m_text[0]);
    wcsncpy(m_text, text, capacity - 1);
    m_text[capacity - 1] = L'\0';
}

bool CCustomTooltip::Create(HWND window, bool automatic, const wchar_t* text)
{
    Destroy();
    HWND owner = automatic ? GetParent(window) : window;
    // The tooltip class comes with the common controls; on some systems only once they were asked.
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    m_window = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    if (m_window == nullptr)
        return false;
    CopyText(text);
    TOOLINFOW tool = TrackingTool(m_window, m_text);
    if (automatic) {
        // The tool is the window itself, so uId carries its handle, and the control subclasses it
        // to see the mouse.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(window);
    } else {
        tool.uFlags = TTF_SUBCLASS | TTF_TRACK | TTF_ABSOLUTE;
    }
    // A tooltip window that did not get its tool is dropped, so after Create a non-null m_window
    // means both exist.
    if (!SendMessageW(m_window, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    return m_window != nullptr;
}

bool CCustomTooltip::Show(bool show, int x, int y, const wchar_t* text)
{
    if (m_window == nullptr) {
        m_visible = false;
        return false;
    }
    TOOLINFOW tool = TrackingTool(m_window, m_text);
    if (!show) {
        SendMessageW(m_window, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        m_visible = false;
        return true;
    }
    CopyText(text);
    POINT point = {x, y};
    // For a popup GetParent gives the owner, whose client coordinates x and y are;
    // TTM_TRACKPOSITION takes screen coordinates.
    ClientToScreen(GetParent(m_window), &point);
    SendMessageW(m_window, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_window, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y));
    // Activation is sent only on the change from hidden to shown; further calls just move the
    // tooltip and renew its text.
    if (!m_visible)
        SendMessageW(m_window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    m_visible = true;
    return true;
}

long CCustomTooltip::Destroy()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
    m_window = nullptr;
    m_visible = false;
    m_text[0] = L'\0';
    return 0;
}

void CCustomTooltip::GetWindowRect(RECT* rect) const
{
    if (m_window != nullptr && rect != nullptr)
        ::GetWindowRect(m_window, rect);
}
