// Change notifications: the two machine-wide events per effect kind that every client of the kind
// sets after its changes, and the hidden window and watcher threads that turn a signal into a
// callback on the thread that registered it.
#include "MyAPO.h"

#include <objbase.h>

#include <cstdio>

// One watcher thread's own argument: the state it shares with the client and its own handle of
// the event, which stays valid when the client closes its handle.
struct CMyAPO::Watcher
{
    std::shared_ptr<WatchState> state;
    UniqueHandle event;
};

void CMyAPO::SignalEvent(const UniqueHandle& event)
{
    if (event)
        SetEvent(event.get());
}

bool CMyAPO::OpenChannel()
{
    // Every client of the kind shares the two events, whatever its endpoint.
    auto ensureEvent = [this](UniqueHandle& event, const char* format) {
        if (event)
            return;
        char name[64];
        std::snprintf(name, sizeof(name), format, static_cast<int>(m_kind));
        event = m_channel.CreateGlobalEvent(name);
    };
    ensureEvent(m_presetEvent, "PresetChangeNotification%d");
    ensureEvent(m_parameterEvent, "ParameterChangeNotification%d");
    if (m_channel.IsConnected())
        return true;
    return m_channel.Open(m_channelName.c_str(), (m_flags & kExclusiveFlag) != 0);
}

bool CMyAPO::EnsureNotificationWindow()
{
    if (m_window == nullptr) {
        const RECT empty = {0, 0, 0, 0};
        Create("VorlaNotifications", nullptr, "ChangeNotify", empty, WS_POPUP | WS_CLIPSIBLINGS, 0, nullptr);
    }
    m_watch->window.store(m_window);
    return m_window != nullptr;
}

UniqueHandle CMyAPO::StartWatcher(const UniqueHandle& event, LPTHREAD_START_ROUTINE procedure)
{
    auto watcher = std::make_unique<Watcher>();
    watcher->state = m_watch;
    HANDLE own = nullptr;
    // Without an event there is nothing to watch: no thread that would end at once.
    if (!event || !DuplicateHandle(GetCurrentProcess(), event.get(), GetCurrentProcess(), &own, 0, FALSE,
                                   DUPLICATE_SAME_ACCESS))
        return UniqueHandle();
    watcher->event.reset(own);
    UniqueHandle thread(CreateThread(nullptr, 0, procedure, watcher.get(), 0, nullptr));
    if (thread)
        watcher.release();  // the thread owns it now
    return thread;
}

namespace {

bool IsRunning(const UniqueHandle& thread)
{
    return thread && WaitForSingleObject(thread.get(), 0) == WAIT_TIMEOUT;
}

// Gives a watcher the time to end; one that does not is left to end by itself.
void EndWatcher(UniqueHandle& thread)
{
    if (thread)
        WaitForSingleObject(thread.get(), CMyAPO::kWatcherEndTimeoutMs);
    thread.reset();
}

}  // namespace

bool CMyAPO::RegisterChangeNotification(uint32_t, VorlaFXParameterCallback callback, void* context)
{
    // Without the window the watcher still runs; its signals then reach nobody.
    EnsureNotificationWindow();
    m_parameterCallback = callback;
    m_parameterContext = context;
    if (!IsRunning(m_parameterThread))
        m_parameterThread = StartWatcher(m_parameterEvent, &CMyAPO::ParameterChangeWatcher);
    return m_parameterThread.valid();
}

bool CMyAPO::Preset_RegisterChangeNotification(VorlaFXPresetCallback callback, void* context)
{
    EnsureNotificationWindow();
    m_presetCallback = callback;
    m_presetContext = context;
    if (!IsRunning(m_presetThread))
        m_presetThread = StartWatcher(m_presetEvent, &CMyAPO::PresetChangeWatcher);
    return m_presetThread.valid();
}

// Runs on a watcher thread: reads only its own argument and posts to the hidden window.
DWORD CMyAPO::ChangeWatcherLoop(Watcher& watcher, UINT message)
{
    DWORD wait = WAIT_FAILED;
    // The stop flag is also looked at before each wait: a stop whose signal this watcher's own
    // reset swallowed still ends it.
    while (watcher.state->stop.load() == 0) {
        wait = WaitForSingleObject(watcher.event.get(), INFINITE);
        if (watcher.state->stop.load() != 0 || wait != WAIT_OBJECT_0)
            break;
        const HWND window = watcher.state->window.load();
        if (window != nullptr)
            PostMessageA(window, message, 0, 0);
        // Signals that arrive meanwhile merge into the one message.
        ResetEvent(watcher.event.get());
    }
    return wait;
}

// Runs on a preset watcher thread.
DWORD CMyAPO::PresetChangeWatcherLoop(Watcher& watcher)
{
    return ChangeWatcherLoop(watcher, kPresetChangeMessage);
}

// Runs on a parameter watcher thread.
DWORD CMyAPO::ParameterChangeWatcherLoop(Watcher& watcher)
{
    return ChangeWatcherLoop(watcher, kParameterChangeMessage);
}

// Runs on a watcher thread of its own, which owns the argument.
DWORD CMyAPO::RunWatcher(void* argument, DWORD (*loop)(Watcher&))
{
    std::unique_ptr<Watcher> watcher(static_cast<Watcher*>(argument));
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    loop(*watcher);
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

// Runs on a watcher thread of its own.
DWORD WINAPI CMyAPO::PresetChangeWatcher(void* watcher)
{
    return RunWatcher(watcher, &CMyAPO::PresetChangeWatcherLoop);
}

// Runs on a watcher thread of its own.
DWORD WINAPI CMyAPO::ParameterChangeWatcher(void* watcher)
{
    return RunWatcher(watcher, &CMyAPO::ParameterChangeWatcherLoop);
}

LRESULT CMyAPO::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPresetChangeMessage:
        return NotifyPresetChange();
    case kParameterChangeMessage:
        return NotifyParameterChange();
    case WM_DESTROY:
        // The watchers post to nothing from now on, however the window goes. (The window map
        // forgets the window at this message, so WM_NCDESTROY never reaches the client.)
        m_watch->window.store(nullptr);
        break;
    }
    return CGenericWindow::WindowProc(window, message, wParam, lParam);
}

int CMyAPO::NotifyPresetChange()
{
    if (m_presetCallback != nullptr) {
        ReadActiveModes();
        m_presetCallback(m_activeOutputMode, m_activeSoundMode, m_presetContext);
    }
    return 0;
}

int CMyAPO::NotifyParameterChange()
{
    // The callback learns only that something changed.
    if (m_parameterCallback != nullptr)
        m_parameterCallback(0, 0.0, m_parameterContext);
    return 0;
}

bool CMyAPO::Uninitialize()
{
    Stop();
    return true;
}

void CMyAPO::Stop()
{
    if (m_window != nullptr)
        DestroyWindow(m_window);
    m_watch->window.store(nullptr);
    // Written before the events are set, so that a watcher woken by them sees it.
    m_watch->stop.store(1);
    // Wakes this client's watchers and tells every other client of the kind.
    SignalEvent(m_presetEvent);
    SignalEvent(m_parameterEvent);
    EndWatcher(m_presetThread);
    EndWatcher(m_parameterThread);
    m_presetEvent.reset();
    m_parameterEvent.reset();
    ClearPresetCache();
}
