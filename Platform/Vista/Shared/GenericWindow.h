// A base class that ties a Win32 window or modal dialog to an object: one window procedure for
// all such objects finds the object of a window in a process-wide map and calls its WindowProc,
// which turns creation, dialog initialisation and commands into hooks. Every window of these
// objects is created and used on one thread; an object may be destroyed on another thread, which
// then waits for a message that the window's thread is handling through the object.
#pragma once

#include <windows.h>

#include <cstdint>

class CGenericWindow
{
public:
    static constexpr const char* kDefaultClassName = "VorlaGenericWindow";

    CGenericWindow();
    // Detaches the object and unregisters the class this object registered.
    virtual ~CGenericWindow();
    virtual bool Create(const char* className, HWND parent, const char* title, const RECT& rect, DWORD style,
                        DWORD exStyle, HMENU idOrMenu);
    virtual void OnOK();
    virtual void OnCancel();
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool DataExchange(bool save);
    virtual int OnCreate(CREATESTRUCTA& creation);
    virtual int OnInitDialog();
    virtual int OnCommand(WORD id, WORD code, HWND control);

    CGenericWindow(const CGenericWindow&) = delete;
    CGenericWindow& operator=(const CGenericWindow&) = delete;

    // Shows the dialog template m_dialogId of the module; answers the dialog's result.
    INT_PTR DoModal(HWND parent);

    // The window procedure of the registered class and the dialog procedure of DoModal.
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The object bound to a window, or null.
    static CGenericWindow* FindObject(HWND window);

    // Destroys the window when this thread may (it is the window's), forgets the object in the
    // window map in every case, and returns once no other thread is inside its WindowProc. A class
    // whose WindowProc uses members of its own calls it first in its destructor, before those
    // members go; the window's procedure must not wait for the destroying thread meanwhile.
    void Detach();

    HWND m_window;
    uint32_t m_dialogId;
    HWND m_parent;         // DoModal's parent when it is given none
    HINSTANCE m_instance;  // null: the process's main module
    int32_t m_isDialog;    // 1 once WM_INITDIALOG arrived
    ATOM m_classAtom;      // the class this object registered, else 0

private:
    HINSTANCE Module() const;
};
