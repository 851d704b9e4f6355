#include "GenericWindow.h"

#include <iterator>
#include <map>
#include <mutex>

namespace {

// Made on first use of the window procedure, destroyed when the library unloads.
std::map<HWND, CGenericWindow*>& WindowMap()
{
    static std::map<HWND, CGenericWindow*> map;
    return map;
}

// Windows are used on their own thread, but an object may be destroyed on another one (a client
// stopped from another thread than the one that registered): the map itself is kept whole. No
// hook runs while it is held.
std::mutex& WindowMapLock()
{
    static std::mutex lock;
    return lock;
}

void Bind(HWND window, CGenericWindow* object)
{
    std::lock_guard<std::mutex> hold(WindowMapLock());
    WindowMap()[window] = object;
}

void Unbind(HWND window)
{
    std::lock_guard<std::mutex> hold(WindowMapLock());
    WindowMap().erase(window);
}

// Every entry of the object, whatever window it names.
void UnbindObject(const CGenericWindow* object)
{
    std::lock_guard<std::mutex> hold(WindowMapLock());
    auto& map = WindowMap();
    for (auto it = map.begin(); it != map.end();)
        it = it->second == object ? map.erase(it) : std::next(it);
}

}  // namespace

CGenericWindow::CGenericWindow()
    : m_window(nullptr), m_dialogId(0), m_parent(nullptr), m_instance(nullptr), m_isDialog(0), m_classAtom(0)
{
}

CGenericWindow::~CGenericWindow()
{
    if (m_window != nullptr) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    // DestroyWindow fails on another thread than the window's: the window lives on, and its
    // messages must no longer find this object.
    UnbindObject(this);
    // Fails harmlessly when another object registered the class or windows of it remain.
    if (m_classAtom != 0)
        UnregisterClassA(MAKEINTATOM(m_classAtom), m_instance);
}

HINSTANCE CGenericWindow::Module() const
{
    return m_instance != nullptr ? m_instance : GetModuleHandleA(nullptr);
}

bool CGenericWindow::Create(const char* className, HWND parent, const char* title, const RECT& rect, DWORD style,
                            DWORD exStyle, HMENU idOrMenu)
{
    const HINSTANCE module = Module();
    const char* name = className != nullptr ? className : kDefaultClassName;
    WNDCLASSA existing;
    if (!GetClassInfoA(module, name, &existing)) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &CGenericWindow::StaticProc;
        windowClass.hInstance = module;
        windowClass.lpszClassName = name;
        m_classAtom = RegisterClassA(&windowClass);
    }
    m_window = CreateWindowExA(exStyle, name, title, style, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent, idOrMenu, module, this);
    return m_window != nullptr;
}

void CGenericWindow::OnOK()
{
    if (DataExchange(true))
        EndDialog(m_window, IDOK);
}

void CGenericWindow::OnCancel()
{
    EndDialog(m_window, IDCANCEL);
}

bool CGenericWindow::DataExchange(bool)
{
    return true;
}

int CGenericWindow::OnCreate(CREATESTRUCTA&)
{
    return 0;
}

int CGenericWindow::OnInitDialog()
{
    DataExchange(false);
    return 1;  // the system sets the focus
}

int CGenericWindow::OnCommand(WORD, WORD, HWND)
{
    return 0;
}

LRESULT CGenericWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        m_isDialog = 0;
        return OnCreate(*reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_INITDIALOG:
        m_isDialog = 1;
        return OnInitDialog();
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) != 0)
            return 0;
        if (wParam == IDOK) {
            OnOK();
            return 1;
        }
        if (wParam == IDCANCEL) {
            OnCancel();
            return 1;
        }
        return 0;
    default:
        return m_isDialog == 0 ? DefWindowProcA(window, message, wParam, lParam) : 0;
    }
}

CGenericWindow* CGenericWindow::FindObject(HWND window)
{
    std::lock_guard<std::mutex> hold(WindowMapLock());
    auto& map = WindowMap();
    const auto found = map.find(window);
    return found != map.end() ? found->second : nullptr;
}

LRESULT CALLBACK CGenericWindow::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CGenericWindow* object = FindObject(window);
    CGenericWindow* bound = nullptr;
    if (message == WM_NCCREATE || message == WM_CREATE)
        bound = static_cast<CGenericWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    else if (message == WM_INITDIALOG)
        bound = reinterpret_cast<CGenericWindow*>(lParam);
    if (bound != nullptr) {
        object = bound;
        Bind(window, object);
        object->m_window = window;
    }

    const LRESULT result = object != nullptr ? object->WindowProc(window, message, wParam, lParam) : 0;

    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        if (object != nullptr)
            object->m_window = nullptr;
        Unbind(window);
    }
    return result;
}

INT_PTR CGenericWindow::DoModal(HWND parent)
{
    if (parent == nullptr)
        parent = m_parent;
    bool disabledParent = false;
    if (parent != nullptr && IsWindowEnabled(parent)) {
        EnableWindow(parent, FALSE);
        disabledParent = true;
    }
    const INT_PTR result =
        DialogBoxParamA(Module(), MAKEINTRESOURCEA(m_dialogId), parent, &CGenericWindow::StaticProc,
                        reinterpret_cast<LPARAM>(this));
    if (disabledParent)
        EnableWindow(parent, TRUE);
    if (parent != nullptr && GetActiveWindow() == m_window)
        SetActiveWindow(parent);
    return result;
}
