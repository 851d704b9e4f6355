// A Windows tooltip control with one tool: a tracking tooltip that the program places and shows,
// or an automatic tooltip of a window that the control shows while the mouse rests over it.
#pragma once

#include <windows.h>

class CCustomTooltip
{
public:
    CCustomTooltip();
    CCustomTooltip(const CCustomTooltip&) = delete;
    CCustomTooltip& operator=(const CCustomTooltip&) = delete;
    virtual ~CCustomTooltip();  // 0

    // Replaces an earlier tooltip. automatic: the tool is the window itself (owned by its
    // parent); otherwise a tracking tool (id 1) owned by the window. The text is cut to 259
    // characters. True when a tooltip window exists.
    bool Create(HWND window, bool automatic, const wchar_t* text);
    // Shows the tracking tool at (x, y) in the client coordinates of the tooltip's owner, with the
    // text when one is given, or hides it. False without a tooltip window.
    bool Show(bool show, int x, int y, const wchar_t* text);
    long Destroy();
    void GetWindowRect(RECT* rect) const;
    bool IsCreated() const { return m_window != nullptr; }
    bool IsVisible() const { return m_visible; }
    HWND GetWindow() const { return m_window; }
    const wchar_t* GetText() const { return m_text; }

    wchar_t m_text[260];
    HWND m_window;
    bool m_visible;

private:
    void CopyText(const wchar_t* text);
};
