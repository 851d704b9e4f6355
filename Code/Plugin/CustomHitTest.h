// Answers the system's hit-test question for a window from rectangles of our own (caption,
// minimise and close buttons): the window is subclassed, and while a mouse button is down its
// WM_NCHITTEST goes through HitTest. A process-wide map leads the subclass procedure from a window
// to its object. Everything here runs on the thread that owns the windows.
#pragma once

#include <windows.h>

#include <cstddef>

class CCustomHitTest
{
public:
    CCustomHitTest();
    CCustomHitTest(const CCustomHitTest&) = delete;
    CCustomHitTest& operator=(const CCustomHitTest&) = delete;

    virtual ~CCustomHitTest();                                        // 0
    // x and y in the window's client coordinates.
    virtual LRESULT HitTest(int x, int y, LRESULT defaultResult);    // 1

    // Subclasses the window (an attached object lets its old window go first), or takes over our
    // procedure left in its chain. False when the window's procedure could not be had, or when
    // another object already holds the window.
    bool Attach(HWND window);
    // Gives the window its procedure back while it exists and still runs ours, and leaves the map.
    // Under a procedure installed later ours stays in the chain, passing every message on to the
    // procedure below it, and the next object attached to the window takes it over.
    void Detach();

    void SetCloseRect(int x, int y, int width, int height);
    void SetMinimizeRect(int x, int y, int width, int height);
    // A caption 22 pixels high but of no width: it holds no point.
    void ResetCaptionRect();
    WNDPROC GetOriginalWndProc() const { return m_previousProc; }

    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window;            // null while detached
    WNDPROC m_previousProc;   // null while detached
    bool m_topLevel;          // the window had no parent when it was attached
    RECT m_closeRect;
    RECT m_minimizeRect;
    RECT m_captionRect;
};

// Makes the process-wide window map; the library's first static initialiser calls it, and the map
// goes when the library unloads.
void InitHitTestWindowMap();
// The object that holds the window, or null; looking a window up adds nothing to the map.
CCustomHitTest* FindHitTestObject(HWND window);
size_t GetHitTestWindowCount();
