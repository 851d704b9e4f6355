#include "GenericWindow.h"

#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Made on first use of the window procedure, destroyed when the library unloads.
std::map<HWND, CGenericWindow*>& WindowMap()
{
    static std::map<HWND, CGenericWindow*> map;
    return map;
}

// A message being handled: the object's WindowProc runs on that thread.
struct Dispatch
{
    const CGenericWindow* object;
    DWORD thread;
};

// Windows are used on their own thread, but an object may be destroyed on another one (a client
// stopped from another thread than the one that registered): the map is kept whole, and the
// destruction waits for a message that the window's thread is handling. No hook runs while the
// lock is held.
struct Dispatches
{
    std::mutex lock;
    std::condition_variable ended;
    std::vector<Dispatch> running;
};

Dispatches& WindowDispatches()
{
    static Dispatches dispatches;
    return dispatches;
}

// The window's object, bound first when the message binds one; it stays whole until EndDispatch.
CGenericWindow* BeginDispatch(HWND window, CGenericWindow* bound)
{
    Dispatches& dispatches = WindowDispatches();
    std::lock_guard<std::mutex> hold(dispatches.lock);
    auto& map = WindowMap();
    if (bound != nullptr)
        map[window] = bound;
    const auto found = map.find(window);
    if (found == map.end())
        return nullptr;
    dispatches.running.push_back({found->second, GetCurrentThreadId()});
    return found->second;
}

void EndDispatch(HWND window, const CGenericWindow* object, bool unbind)
{
    Dispatches& dispatches = WindowDispatches();
    {
        std::lock_guard<std::mutex> hold(dispatches.lock);
        if (unbind)
            WindowMap().erase(window);
        auto& running = dispatches.running;
        const DWORD thread = GetCurrentThreadId();
        for (auto it = running.end(); object != nullptr && it != running.begin();) {
            --it;
            if (it->object == object && it->thread == thread) {
                running.erase(it);
                break;
            }
        }
    }
    dispatches.ended.notify_all();
}

}  // namespace

CGenericWindow::CGenericWindow()
    : m_window(nullptr), m_dialogId(0), m_parent(nullptr), m_instance(nullptr), m_isDialog(0), m_classAtom(0)
{
}

CGenericWindow::~CGenericWindow()
{
    Detach();
    // Fails harmlessly when another object registered the class or windows of it remain.
    if (m_classAtom != 0)
        UnregisterClassA(MAKEINTATOM(m_classAtom), m_instance);
}

void CGenericWindow::Detach()
{
    if (m_window != nullptr) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    // DestroyWindow fails on another thread than the window's: the window lives on, and its
    // messages must no longer find this object. One that its thread is handling now is let finish.
    // Messages of this thread are on this thread's own stack, below this call.
    Dispatches& dispatches = WindowDispatches();
    std::unique_lock<std::mutex> hold(dispatches.lock);
    auto& map = WindowMap();
    for (auto it = map.begin(); it != map.end();)
        it = it->second == this ? map.erase(it) : std::next(it);
    const DWORD thread = GetCurrentThreadId();
    dispatches.ended.wait(hold, [&] {
        for (const Dispatch& dispatch : dispatches.running) {
            if (dispatch.object == this && dispatch.thread != thread)
                return false;
        }
        return true;
    });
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
    std::lock_guard<std::mutex> hold(WindowDispatches().lock);
    auto& map = WindowMap();
    const auto found = map.find(window);
    return found != map.end() ? found->second : nullptr;
}

LRESULT CALLBACK CGenericWindow::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CGenericWindow* bound = nullptr;
    if (message == WM_NCCREATE || message == WM_CREATE)
        bound = static_cast<CGenericWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    else if (message == WM_INITDIALOG)
        bound = reinterpret_cast<CGenericWindow*>(lParam);
    CGenericWindow* const object = BeginDispatch(window, bound);
    if (bound != nullptr)
        object->m_window = window;

    const LRESULT result = object != nullptr ? object->WindowProc(window, message, wParam, lParam) : 0;

    const bool destroyed = message == WM_DESTROY || message == WM_NCDESTROY;
    if (destroyed && object != nullptr)
        object->m_window = nullptr;
    EndDispatch(window, object, destroyed);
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
