/*
 * Drives CGenericWindow with real windows and real messages: creation, the hooks behind commands
 * and dialogs, class registration, and deletion of an object from a thread that does not own its
 * window. RecordingWindow appends a line to one list from its hooks, and the tests compare that
 * list with the expected order, while its answer fields steer what the hooks return.
 * WindowOnItsOwnThread creates a window on a second thread and handles messages there, so that the
 * test thread can delete the object meanwhile. Its Window must be awaited before the object is
 * touched again, and Stop returns once that thread has ended.
 */
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GenericWindow.h"
#include "Handles.h"

namespace {

constexpr uint32_t kTestDialog = 100;  // GenericWindowTest.rc
// Left, top, right, bottom: the window is 100 wide and 50 high.
const RECT kRect = {10, 20, 110, 70};

bool ClassRegistered(const char* name)
{
    // The lookup goes by module as well as by name, so it finds a class registered for this
    // executable.
    WNDCLASSA info;
    return GetClassInfoA(GetModuleHandleA(nullptr), name, &info) != FALSE;
}

// Records every hook it passes through, then does what the base does.
class RecordingWindow : public CGenericWindow
{
public:
    // Does not go on to the base. An answer of -1 makes Windows give up the creation. The window
    // needs a title, because a null lpszName cannot be appended to a string.
    int OnCreate(CREATESTRUCTA& creation) override
    {
        calls.push_back(std::string("create ") + creation.lpszName);
        return createAnswer;
    }
    int OnInitDialog() override
    {
        calls.push_back("init");
        // Has to be read here, while the dialog is up: by the time DoModal returns, the parent is
        // enabled again.
        parentEnabledDuringDialog = IsWindowEnabled(GetParent(m_window)) != FALSE;
        // Posted, not sent: the commands stay queued until the dialog handles messages, so "load"
        // from the base call below is still recorded before the first "command".
        for (WPARAM command : commandsAtInit)
            PostMessageA(m_window, WM_COMMAND, command, 0);
        return CGenericWindow::OnInitDialog();
    }
    // A nonzero answer ends the handling here; with 0 the base goes on to OnOK or OnCancel for the
    // plain IDOK and IDCANCEL.
    int OnCommand(WORD id, WORD code, HWND) override
    {
        calls.push_back("command " + std::to_string(id) + "," + std::to_string(code));
        return commandAnswer;
    }
    void OnOK() override
    {
        calls.push_back("ok");
        CGenericWindow::OnOK();
    }
    void OnCancel() override
    {
        calls.push_back("cancel");
        CGenericWindow::OnCancel();
    }
    // False refuses a save, which keeps the dialog open after OK.
    bool DataExchange(bool save) override
    {
        calls.push_back(save ? "save" : "load");
        return exchangeAnswer;
    }

    int createAnswer = 0;
    int commandAnswer = 0;
    bool exchangeAnswer = true;
    std::vector<WPARAM> commandsAtInit;
    // Starts as true, so a dialog whose OnInitDialog never ran fails the check for a disabled
    // parent.
    bool parentEnabledDuringDialog = true;
    std::vector<std::string> calls;
};

// The object's window, created on a thread of its own that handles its messages until Stop; that
// thread then destroys the window.
class WindowOnItsOwnThread
{
public:
    // The thread keeps references to the object and to this helper, and the bare name pointer;
    // they must stay valid until Window has returned.
    WindowOnItsOwnThread(CGenericWindow& object, const char* className)
    {
        m_thread = std::thread([this, &object, className] {
            if (object.Create(className, nullptr, className, kRect, WS_POPUP, 0, nullptr))
                m_window = object.m_window;
            // Set after m_window is written, so a reader that has waited for the event sees the
            // final handle. It is set on failure too, so Window returns null at once instead of
            // after its 5 seconds.
            SetEvent(m_created.get());
            const HANDLE waits[] = {m_done.get()};
            // WAIT_OBJECT_0 is m_done and WAIT_OBJECT_0 + 1 is queue input, so the loop ends on
            // Stop, or after 10 seconds without either. The inner loop must empty the queue,
            // because input that was already seen does not wake the wait again. Messages sent from
            // the test thread are delivered inside PeekMessageA.
            while (MsgWaitForMultipleObjects(1, waits, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
                MSG message;
                while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageA(&message);
            }
            // Windows lets a window be destroyed by its creating thread alone, hence here. The
            // helper's own copy of the handle is used because the object may be gone by now.
            DestroyWindow(m_window);
        });
    }
    ~WindowOnItsOwnThread() { Stop(); }

    // The window once its thread made it; null when it could not.
    HWND Window() const { return WaitForSingleObject(m_created.get(), 5000) == WAIT_OBJECT_0 ? m_window : nullptr; }
    // May be called twice, by a test and then by the destructor: the event simply stays set and a
    // joined thread is no longer joinable. After the join the window has been destroyed.
    void Stop()
    {
        SetEvent(m_done.get());
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // Manual-reset, so it stays signalled and Window can be asked repeatedly.
    UniqueHandle m_created{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    UniqueHandle m_done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    HWND m_window = nullptr;
    std::thread m_thread;
};

TEST(GenericWindow, CreatedWindowIsBoundUntilItIsDestroyed)
{
    CGenericWindow window;  // no hook overridden: creation goes through DefWindowProcA
    ASSERT_TRUE(window.Create(nullptr, nullptr, "Plain", kRect, WS_POPUP, 0, nullptr));
    // Copied because the object's m_window is null after the destruction, when the handle is
    // needed for one more lookup.
    const HWND handle = window.m_window;
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(&window, CGenericWindow::FindObject(handle));
    // Nonzero since this object registered the default class itself.
    EXPECT_NE(0, window.m_classAtom);
    EXPECT_EQ(0, window.m_isDialog);

    char text[64] = {};
    GetClassNameA(handle, text, sizeof(text));
    EXPECT_STREQ(CGenericWindow::kDefaultClassName, text);
    GetWindowTextA(handle, text, sizeof(text));
    EXPECT_STREQ("Plain", text);
    RECT placed = {};
    GetWindowRect(handle, &placed);
    EXPECT_EQ(kRect.left, placed.left);
    EXPECT_EQ(kRect.top, placed.top);
    EXPECT_EQ(kRect.right - kRect.left, placed.right - placed.left);
    EXPECT_EQ(kRect.bottom - kRect.top, placed.bottom - placed.top);

    ASSERT_TRUE(DestroyWindow(handle));
    EXPECT_EQ(nullptr, window.m_window);
    EXPECT_EQ(nullptr, CGenericWindow::FindObject(handle));
}

// An object destroyed on another thread than its window's cannot destroy the window: the window
// lives on, and its messages must no longer find the object.
TEST(GenericWindow, ObjectDestroyedOnAnotherThreadIsNoLongerFoundByItsLiveWindow)
{
    auto object = std::make_unique<RecordingWindow>();
    WindowOnItsOwnThread owner(*object, "GenericWindowOtherThread");
    const HWND handle = owner.Window();
    ASSERT_NE(nullptr, handle);

    // Runs the destructor on the test thread while the window still belongs to the helper's
    // thread.
    object.reset();
    EXPECT_TRUE(IsWindow(handle)) << "the window belongs to the other thread";
    const bool forgotten = CGenericWindow::FindObject(handle) == nullptr;
    EXPECT_TRUE(forgotten);
    // If the window still led to the object, the message would run on freed memory, so it is sent
    // only once the lookup has come back empty.
    if (forgotten) {
        EXPECT_EQ(0, SendMessageA(handle, WM_COMMAND, IDOK, 0)) << "no object answers";
    }
    owner.Stop();
    EXPECT_FALSE(IsWindow(handle));
}

// The window's thread is inside the object's WindowProc when another thread deletes the object:
// the deletion waits until that message has been handled.
TEST(GenericWindow, ObjectDeletedOnAnotherThreadOutlivesTheMessageBeingHandled)
{
    constexpr UINT kSlowMessage = WM_APP + 1;
    struct Progress
    {
        UniqueHandle entered{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        std::atomic<bool> left{false};
    };
    // Touches only the progress it is given, never members that its own destructor would free
    // before the window base waits.
    class SlowWindow : public CGenericWindow
    {
    public:
        explicit SlowWindow(Progress* progress) : m_progress(progress) {}
        LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != kSlowMessage)
                return CGenericWindow::WindowProc(window, message, wParam, lParam);
            // Nothing of the object is read after the wait: a deletion that does not wait for it
            // fails the test instead of corrupting the heap.
            Progress* progress = m_progress;
            SetEvent(progress->entered.get());
            // Keeps WindowProc busy long enough for the test thread to reach the delete while this
            // call is still running.
            Sleep(300);
            progress->left = true;
            return 1;
        }

    private:
        Progress* m_progress;
    };

    // Declared before the owner and so destroyed after it, when the window's thread has been
    // joined and can no longer write to it.
    Progress progress;
    auto* object = new SlowWindow(&progress);
    WindowOnItsOwnThread owner(*object, "GenericWindowSlow");
    const HWND handle = owner.Window();
    ASSERT_NE(nullptr, handle);
    // Posted, because SendMessageA would hold the test thread until the handler had finished, and
    // the delete would never overlap it.
    ASSERT_TRUE(PostMessageA(handle, kSlowMessage, 0, 0));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(progress.entered.get(), 5000));

    delete object;
    EXPECT_TRUE(progress.left) << "the object went while its WindowProc still ran";
    EXPECT_EQ(nullptr, CGenericWindow::FindObject(handle));
}

TEST(GenericWindow, CreationHookSeesTheCreationDataAndCanRefuse)
{
    RecordingWindow accepted;
    ASSERT_TRUE(accepted.Create("GenericWindowHooks", nullptr, "Made", kRect, WS_POPUP, 0, nullptr));
    EXPECT_EQ(std::vector<std::string>{"create Made"}, accepted.calls);

    RecordingWindow refused;
    // WM_CREATE answered with -1 makes Windows destroy the half-made window, so Create fails and
    // m_window must end up null.
    refused.createAnswer = -1;
    EXPECT_FALSE(refused.Create("GenericWindowHooks", nullptr, "Refused", kRect, WS_POPUP, 0, nullptr));
    EXPECT_EQ(nullptr, refused.m_window);
}

TEST(GenericWindow, CommandsReachTheHooks)
{
    struct Case
    {
        int commandAnswer;
        WPARAM wParam;
        LRESULT result;
        std::vector<std::string> calls;
    };
    // IDOK is 1 and IDCANCEL is 2. The low word of wParam is the id and the high word the code, so
    // MAKEWPARAM(IDOK, 1) is recorded as "command 1,1" and, being unequal to IDOK, reaches no
    // OnOK.
    const Case cases[] = {
        {0, IDOK, 1, {"command 1,0", "ok", "save"}},
        {1, IDOK, 0, {"command 1,0"}},
        {0, IDCANCEL, 1, {"command 2,0", "cancel"}},
        {0, MAKEWPARAM(IDOK, 1), 0, {"command 1,1"}},  // from an accelerator: not exactly IDOK
        {0, 1234, 0, {"command 1234,0"}},
    };
    // One window serves all the rows, so OK and Cancel must leave a window that is not a dialog
    // alive; otherwise the later sends would have no target.
    RecordingWindow window;
    ASSERT_TRUE(window.Create("GenericWindowCommands", nullptr, "Commands", kRect, WS_POPUP, 0, nullptr));
    for (const Case& c : cases) {
        window.calls.clear();
        window.commandAnswer = c.commandAnswer;
        EXPECT_EQ(c.result, SendMessageA(window.m_window, WM_COMMAND, c.wParam, 0)) << c.wParam;
        EXPECT_EQ(c.calls, window.calls) << c.wParam;
    }
}

// The scopes fix the order: the second object goes first and must leave the class alone, then the
// first one removes it. Windows refuses to unregister a class that still has windows.
TEST(GenericWindow, ClassBelongsToTheObjectThatRegisteredIt)
{
    HWND secondWindow = nullptr;
    {
        CGenericWindow first;
        ASSERT_TRUE(first.Create("GenericWindowShared", nullptr, "First", kRect, WS_POPUP, 0, nullptr));
        EXPECT_NE(0, first.m_classAtom);
        {
            CGenericWindow second;
            ASSERT_TRUE(second.Create("GenericWindowShared", nullptr, "Second", kRect, WS_POPUP, 0, nullptr));
            EXPECT_EQ(0, second.m_classAtom) << "found the class registered";
            secondWindow = second.m_window;
        }
        EXPECT_FALSE(IsWindow(secondWindow)) << "the destructor destroys the window";
        EXPECT_TRUE(ClassRegistered("GenericWindowShared"));
        EXPECT_EQ(&first, CGenericWindow::FindObject(first.m_window));
    }
    EXPECT_FALSE(ClassRegistered("GenericWindowShared"));
}

TEST(GenericWindow, ModalDialogRunsTheHooksAndFreesItsParent)
{
    struct Case
    {
        const char* what;
        bool exchangeAnswer;
        std::vector<WPARAM> commandsAtInit;
        bool parentGiven;
        INT_PTR result;
        std::vector<std::string> calls;
    };
    // In the second row DataExchange answers false. The failed load does not end the dialog, the
    // failed save makes OK leave it open, and the queued Cancel then closes it with IDCANCEL.
    const Case cases[] = {
        {"OK", true, {IDOK}, true, IDOK, {"init", "load", "command 1,0", "ok", "save"}},
        {"OK refused, then Cancel",
         false,
         {IDOK, IDCANCEL},
         false,
         IDCANCEL,
         {"init", "load", "command 1,0", "ok", "save", "command 2,0", "cancel"}},
    };
    CGenericWindow parent;
    ASSERT_TRUE(parent.Create("GenericWindowParent", nullptr, "Parent", kRect, WS_OVERLAPPEDWINDOW, 0, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWindow dialog;
        dialog.m_dialogId = kTestDialog;
        dialog.exchangeAnswer = c.exchangeAnswer;
        dialog.commandsAtInit = c.commandsAtInit;
        // The parent arrives either as the argument of DoModal or through m_parent; both ways must
        // disable it during the dialog and enable it afterwards.
        if (!c.parentGiven)
            dialog.m_parent = parent.m_window;
        EXPECT_EQ(c.result, dialog.DoModal(c.parentGiven ? parent.m_window : nullptr));
        EXPECT_EQ(c.calls, dialog.calls);
        EXPECT_EQ(1, dialog.m_isDialog);
        EXPECT_FALSE(dialog.parentEnabledDuringDialog);
        EXPECT_TRUE(IsWindowEnabled(parent.m_window));
        EXPECT_EQ(nullptr, dialog.m_window);
    }
}

}  // namespace
