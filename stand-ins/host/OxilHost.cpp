// The host: loads the plug-in library, lays out the instance record for one sub-component, makes
// a top-level window with a child for the plug-in (the endpoint identifier in the parent's user
// data), follows the calling order, runs the steps it is given, pumps messages with VP_DoIdle on a
// timer, and prints what it did line by line, with what each step changed when asked. It ends with
// a non-zero code on any failed step.
#include <windows.h>
#include <mmdeviceapi.h>
#include <objbase.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BackBufferPng.h"
#include "HostReport.h"
#include "HostSteps.h"
#include "PluginLibrary.h"
#include "StandardGUI.h"
#include "voXML.h"
#include "WindowPixels.h"

namespace {

// The numbers are repeated in kUsage, so change both together. None may be negative, because
// ParseOptions returns -1 to say that help was shown.
enum ExitCode
{
    kExitDone = 0,
    kExitStepFailed = 1,
    kExitUsage = 2,
    kExitNoLibrary = 3,
    kExitNoEntryPoint = 4,
    kExitUnknownSubComponent = 5,
    kExitNoWindow = 6,
};

// ParseOptions prints this with HostStepsUsage() after it. The defaults named here repeat the
// initialisers of Options, and the 30 s repeats kXShotWaitMs, so they must be kept in step by
// hand.
const char kUsage[] =
    "usage: oxil-host [options] [step ...]\n"
    "Loads the plug-in library, creates an instance for one sub-component, embeds its window, runs\n"
    "the steps and deletes the instance, printing every call and its result. Each step is one\n"
    "argument (quote it: \"param 24 100\"). Exit codes: 0 done, 1 a call failed, 2 usage, 3 no\n"
    "library, 4 an entry point missing, 5 unknown sub-component, 6 no window.\n"
    "options:\n"
    "  --dll <path>           the plug-in library (default: OxilAudioMorvane64.dll beside this program)\n"
    "  --sub <code>           the sub-component to create (default: QZKA, the system-effect edition)\n"
    "  --endpoint <id>        the endpoint identifier left in the parent window's user data\n"
    "                         (default: the default render endpoint's identifier)\n"
    "  --no-endpoint          leave the parent window's user data empty\n"
    "  --script <file>        steps from a file, one a line ('#' starts a comment)\n"
    "  --run <ms>             pump messages for that long after the steps (default 200)\n"
    "  --idle-interval <ms>   the idle timer's period (default 50); each tick reads the meters\n"
    "                         (VP_MetersReadFromDSP) and calls VP_DoIdle\n"
    "  --hidden               keep the host window hidden\n"
    "  --x-shots              after each shot FILE.png, keep the window as it is (no idle steps)\n"
    "                         until FILE-x11.png appears beside it, at most 30 s: the X display's\n"
    "                         own screenshot, which tools/demo.sh takes when it reads the shot line\n"
    "after the opening calls and after each step, show what changed:\n"
    "  --changes              the parameters whose state changed (names from the library's list)\n"
    "  --traces               the plug-in's debugger output (OutputDebugString) of this process\n"
    "  --peer-log <file>      the lines added to a log file (the effect's stand-in's)\n"
    "  --watch-key <key>      the values added, changed or removed below HKEY_LOCAL_MACHINE\\<key>\n"
    "  --help                 this text\n";

// The window size when the plug-in gives no view.
const int kDefaultWidth = 650;
// MakeWindows also uses this size for both windows, since they exist before the plug-in can be
// asked for its view.
const int kDefaultHeight = 679;
// Pump recognises its own tick by this number together with the top-level window's handle.
const UINT_PTR kIdleTimer = 1;
// How long a shot waits for the X display's own screenshot.
const ULONGLONG kXShotWaitMs = 30000;
// How long "wait ... until" goes on past its time: only a hang takes that long.
const ULONGLONG kWaitUntilMs = 60000;

// ParseOptions fills this and main then replaces parameter names in the steps by indexes. Host
// keeps only a reference, so the object must outlive it.
struct Options
{
    std::string dll;
    std::string subComponent = "QZKA";
    std::string endpoint;
    // Tells an endpoint given as empty text from one not given at all: with the first, Run does
    // not look up the default and MakeWindows leaves the user data unset.
    bool endpointGiven = false;
    // Run tests this before endpointGiven, so it wins over --endpoint in whichever order the two
    // are given.
    bool noEndpoint = false;
    // With 0 the final pumping in Run is skipped altogether.
    long runMs = 200;
    long idleMs = 50;
    bool hidden = false;
    bool xShots = false;
    std::vector<HostStep> steps;
    ReportOptions report;
};

// The attribute has the compiler check the arguments against the format by MinGW's own printf
// rules, which accept %llu.
void Say(const char* format, ...) __attribute__((format(__MINGW_PRINTF_FORMAT, 1, 2)));
// The flush after each line matters to a reader at the other end of a pipe: whoever takes the X
// display's screenshot acts on the shot line, and AwaitXShot is already waiting for the result.
void Say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Hands the code back so that a caller can print and leave in one return statement. Errors go to
// stderr, apart from the record that Say writes to stdout.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "oxil-host: error: %s\n", message.c_str());
    std::fflush(stderr);
    return code;
}

// The last separator is kept, so a file name can be appended directly: C:\tools\host.exe gives
// C:\tools\. With no separator, npos + 1 wraps to 0 and the result is empty, which leaves a bare
// file name.
std::string OwnFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

// Gives the system's text with the number behind it, such as "Access is denied (error 5)", or only
// "error 5" when the system has no text for it.
std::string ErrorText(DWORD error)
{
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer, so it must be released with LocalFree. IGNORE_INSERTS is needed because some
    // messages hold placeholders such as %1 and no arguments are passed. On failure the pointer
    // stays null, which LocalFree accepts.
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = text != nullptr ? text : "";
    LocalFree(text);
    // System messages end in a full stop and a line break, which would otherwise split the line
    // and stand before the bracketed number.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    char code[32];
    std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
    return message.empty() ? code : message + " (" + code + ")";
}

// True only if the number takes up the text to its end: "200" passes, "200ms" stops at the m and
// fails, and empty text fails. The value is written even when the result is false.
bool ReadWhole(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

// 0 to go on, else the exit code (usage text shown for --help).
int ParseOptions(int argc, char** argv, Options& options)
{
    // Set before the arguments are read, so that --dll simply replaces it.
    options.dll = OwnFolder() + "OxilAudioMorvane64.dll";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of its branches and ends in
        // the "--" branch below, which is why that message covers both cases. The next argument is
        // taken as the value whatever it looks like.
        const bool hasValue = i + 1 < argc;
        std::string error;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s%s", kUsage, HostStepsUsage());
            // Negative so that main can tell "help shown, leave with success" from 0, which means
            // go on.
            return -1;
        } else if (arg == "--hidden") {
            options.hidden = true;
        } else if (arg == "--no-endpoint") {
            options.noEndpoint = true;
        } else if (arg == "--x-shots") {
            options.xShots = true;
        } else if (arg == "--changes") {
            options.report.params = true;
        } else if (arg == "--traces") {
            options.report.traces = true;
        } else if (arg == "--peer-log" && hasValue) {
            options.report.peerLog = argv[++i];
        } else if (arg == "--watch-key" && hasValue) {
            options.report.watchKey = argv[++i];
        } else if (arg == "--dll" && hasValue) {
            options.dll = argv[++i];
        } else if (arg == "--sub" && hasValue) {
            options.subComponent = argv[++i];
        } else if (arg == "--endpoint" && hasValue) {
            options.endpoint = argv[++i];
            options.endpointGiven = true;
        } else if ((arg == "--run" || arg == "--idle-interval") && hasValue) {
            long value = 0;
            // ReadWhole comes first and advances i, so argv[i] in the message is the rejected
            // value. A run of 0 ms is allowed and means no final pumping, but the timer period
            // must be at least 1.
            if (!ReadWhole(argv[++i], value) || value < (arg == "--run" ? 0 : 1))
                return Fail(kExitUsage, arg + " takes a number of milliseconds, not \"" + argv[i] + "\"");
            (arg == "--run" ? options.runMs : options.idleMs) = value;
        } else if (arg == "--script" && hasValue) {
            // Binary mode leaves the line ends as they are in the file; ParseHostScript receives
            // them unchanged.
            std::ifstream file(argv[++i], std::ios::binary);
            if (!file)
                return Fail(kExitUsage, std::string("cannot read the script ") + argv[i]);
            std::ostringstream script;
            script << file.rdbuf();
            if (!ParseHostScript(script.str(), options.steps, error))
                return Fail(kExitUsage, std::string(argv[i]) + ", " + error);
        } else if (arg.compare(0, 2, "--") == 0) {
            return Fail(kExitUsage, "unknown option or missing value: " + arg + " (see --help)");
        } else {
            // Anything that does not begin with two dashes is a step, so steps and options may be
            // mixed on the command line.
            HostStep step;
            if (!ParseHostStep(arg, step, error))
                return Fail(kExitUsage, error + " (see --help)");
            options.steps.push_back(step);
        }
    }
    // Checked after the loop, so only the last --sub counts. Code turns this text into a
    // four-character code and does no length check itself.
    if (options.subComponent.size() != 4)
        return Fail(kExitUsage, "a sub-component code has four characters: \"" + options.subComponent + "\"");
    return 0;
}

VCFourCC Code(const std::string& text)
{
    return VCFourCC(VFourCCValueOf(text.c_str()));
}

// One of the library's XML descriptions, parsed; false when it is missing or does not read.
bool ReadDescription(HMODULE module, int id, const char* type, voXML::CXMLTreeBuilder& builder)
{
    // Each stage runs only if the one before it succeeded, so a non-null data pointer implies that
    // found is valid for SizeofResource. The bytes belong to the loaded module and are not freed
    // here. The size is passed because a resource need not end in a zero byte.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const char* data = loaded != nullptr ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return data != nullptr && builder.ParseDocument(data, SizeofResource(module, found)) &&
           builder.GetRoot() != nullptr;
}

// The parameters' names in index order, from the library's parameter list ("XPRM" 1000).
std::vector<std::string> ParameterNames(HMODULE module)
{
    // Stays empty if the list cannot be read. Steps that name a parameter are then refused by
    // main, while steps without a name are not looked up.
    std::vector<std::string> names;
    voXML::CXMLTreeBuilder builder;
    if (!ReadDescription(module, 1000, "XPRM", builder))
        return names;
    for (const voXML::CXMLElement* child : builder.GetRoot()->GetChildren()) {
        const char* name = child->FindAttribute("Name");
        // A nameless entry still takes its place, because the position in this vector is the index
        // passed to the plug-in's calls. If the second of three entries has no name, the third
        // must remain index 2.
        names.push_back(name != nullptr ? name : "");
    }
    return names;
}

// The sub-components that the library's component descriptions ("XCLI" 1001) offer, with names.
std::vector<std::pair<std::string, std::string>> OfferedSubComponents(HMODULE module)
{
    // Stays empty if the description cannot be read, and main then refuses every sub-component
    // code.
    std::vector<std::pair<std::string, std::string>> offered;
    voXML::CXMLTreeBuilder builder;
    if (!ReadDescription(module, 1001, "XCLI", builder))
        return offered;
    for (const voXML::CXMLElement* child : builder.GetRoot()->GetChildren()) {
        const voXML::CXMLElement* type = child->FindChild("SubComponentType");
        if (type == nullptr)
            continue;
        std::string code = type->GetValue();
        // The element's text may be wrapped in white space and line breaks, while main compares
        // codes exactly. If the text is nothing but white space, the first erase removes all of
        // it, and the second starts at npos + 1, which is 0, and does nothing.
        code.erase(0, code.find_first_not_of(" \t\r\n"));
        code.erase(code.find_last_not_of(" \t\r\n") + 1);
        const char* name = type->FindAttribute("Name");
        offered.emplace_back(code, name != nullptr ? name : "");
    }
    return offered;
}

// The default render endpoint's identifier, or empty with the reason.
std::string DefaultRenderEndpoint(std::string& reason)
{
    // The calls form a chain on hr: each runs only if the previous one succeeded, so the reason
    // holds the first failure. COM must be initialised on this thread, which main does before Run.
    IMMDeviceEnumerator* enumerator = nullptr;
    HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL, __uuidof(IMMDeviceEnumerator),
                                  reinterpret_cast<void**>(&enumerator));
    IMMDevice* device = nullptr;
    if (SUCCEEDED(hr))
        hr = enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device);
    LPWSTR id = nullptr;
    if (SUCCEEDED(hr))
        hr = device->GetId(&id);
    std::string narrow;
    if (SUCCEEDED(hr)) {
        // The first call only asks for the size, and the length of -1 makes it include the
        // terminating zero. An identifier of 55 single-byte characters gives 56, the second call
        // writes all 56, and the last resize drops the zero again.
        const int size = WideCharToMultiByte(CP_ACP, 0, id, -1, nullptr, 0, nullptr, nullptr);
        if (size > 1) {
            narrow.resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_ACP, 0, id, -1, &narrow[0], size, nullptr, nullptr);
            narrow.resize(static_cast<size_t>(size) - 1);
        }
        // GetId allocates the string with COM's task allocator and leaves it to the caller to
        // free.
        CoTaskMemFree(id);
    } else {
        char code[32];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
        reason = code;
    }
    // Both pointers start as null and are released here on success and failure alike.
    if (device != nullptr)
        device->Release();
    if (enumerator != nullptr)
        enumerator->Release();
    return narrow;
}

// What the plug-in asked of the top-level window.
struct WindowRequests
{
    // Once set it stays set: Pump returns, and Run starts no further step and goes on to the
    // deletion.
    bool close = false;
    // Only remembered for a line at the end of Run; the window is minimised as soon as the message
    // arrives.
    bool minimise = false;
};

// The number lies in the range that Windows leaves to window classes for their own messages. The
// sender must use the same number, or the message falls through to DefWindowProcA.
const UINT kMinimiseRequest = 0x32E0;

// The request record is found through a window property, which MakeWindows sets after the window
// has been created and Run removes before destroying it. Messages outside that span find null and
// get the default handling.
LRESULT CALLBACK TopLevelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* requests = reinterpret_cast<WindowRequests*>(GetPropA(window, "OxilHostRequests"));
    if (message == WM_CLOSE && requests != nullptr) {
        requests->close = true;  // the host ends the run and deletes the instance itself
        return 0;
    }
    if (message == kMinimiseRequest && requests != nullptr) {
        requests->minimise = true;
        ShowWindow(window, SW_MINIMIZE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Takes one plug-in instance from creation to deletion in a single call of Run. Addresses of its
// members are handed out: m_window in the record, m_requests as a window property, the text of
// m_endpoint as window user data, and this in the callback for WatchParams. The object must
// therefore stay where it is while Run is working, and the plug-in and options must outlive it.
class Host
{
public:
    Host(PluginLibrary& plugin, const Options& options, std::vector<std::string> paramNames)
        : m_plugin(plugin), m_options(options), m_paramNames(std::move(paramNames)), m_report(options.report)
    {
    }

    int Run();

private:
    // Prints a call's result and remembers a failure, but does not stop the run. Only a caller
    // that tests the returned value stops, as Run does during the opening calls.
    bool Call(const char* what, long result)
    {
        Say("%s = %ld", what, result);
        if (result != 0)
            m_failed = true;
        return result == 0;
    }
    bool MakeWindows();
    void Pump(long milliseconds, bool idle = true);
    void RunStep(const HostStep& step);
    VCEventData Mouse(const HostStep& step);
    void SendMouse(UINT message, WPARAM keys, long x, long y);
    bool ReadScreen(std::vector<uint32_t>& pixels, int& width, int& height, POINT& origin) const;
    void Shot(const std::string& file);
    void AwaitXShot(const std::string& file);
    double ParamState(long index);
    void WaitUntil(const HostStep& step, int idleCallsBefore, double stateBefore);
    void Report();

    PluginLibrary& m_plugin;
    const Options& m_options;
    const std::vector<std::string> m_paramNames;
    HostReport m_report;
    // The one record passed to each VP_ call. Run fills in the input fields before
    // VP_CreateInstance, and reads m_algorithm and m_GUI from it afterwards.
    PluginInstance m_record;
    HWND m_top = nullptr;
    HWND m_child = nullptr;
    VCWindow m_window;
    // The parent window's user data points at this string's characters, so it must not be changed
    // once MakeWindows has run.
    std::string m_endpoint;
    WindowRequests m_requests;
    // Goes from false to true and never back, so one failed step decides the exit code even if
    // later ones succeed.
    bool m_failed = false;
    // Counts only the calls made on timer ticks in Pump, not the direct ones of Run, Shot or an
    // idle step. WaitUntil relies on this to tell whether the timer has ticked.
    int m_idleCalls = 0;
};

// Must run after the endpoint is chosen and before VP_CreateInstance, since both the record and
// the user data depend on it. On false, Run reports GetLastError.
bool Host::MakeWindows()
{
    WNDCLASSA topClass = {};
    topClass.lpfnWndProc = TopLevelProc;
    topClass.hInstance = GetModuleHandleA(nullptr);
    topClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    topClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    topClass.lpszClassName = "OxilHostWindow";
    // The child copies everything but the procedure, so a close or minimise message sent to the
    // child is not taken for a request to the host.
    WNDCLASSA childClass = topClass;
    childClass.lpfnWndProc = DefWindowProcA;
    childClass.lpszClassName = "OxilHostPluginWindow";
    RegisterClassA(&topClass);
    RegisterClassA(&childClass);
    const std::string title = "OxilAudio host - " + m_options.subComponent;
    // Created without WS_VISIBLE, so that nothing shows before Run has set the final size. The
    // child has WS_VISIBLE and appears together with its parent. WS_CLIPCHILDREN keeps the
    // parent's background from being painted over the child.
    m_top = CreateWindowA("OxilHostWindow", title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                          CW_USEDEFAULT, kDefaultWidth, kDefaultHeight, nullptr, nullptr, topClass.hInstance, nullptr);
    if (m_top == nullptr)
        return false;
    SetPropA(m_top, "OxilHostRequests", &m_requests);
    m_child = CreateWindowA("OxilHostPluginWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, kDefaultWidth,
                            kDefaultHeight, m_top, nullptr, topClass.hInstance, nullptr);
    if (m_child == nullptr)
        return false;
    m_window = VCWindow(m_child);
    // Stores a pointer to the text, not a copy. Without an endpoint the value stays zero.
    if (!m_endpoint.empty())
        SetWindowLongPtrA(m_top, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_endpoint.c_str()));
    return true;
}

// Messages for that long, VP_MetersReadFromDSP and VP_DoIdle on each tick of the idle timer
// unless the window is to stay as it is.
void Host::Pump(long milliseconds, bool idle)
{
    if (idle)
        SetTimer(m_top, kIdleTimer, static_cast<UINT>(m_options.idleMs), nullptr);
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    // A close request is noticed here, between rounds, after the queue has been emptied.
    while (!m_requests.close) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            break;
        // Sleeps until a message arrives or the remaining time is over: with 200 ms asked for and
        // 150 ms gone, at most 50 ms. The cast is fine because now is less than end at this point.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        // The queue has to be emptied before waiting again, because the wait returns for new input
        // only and would sleep on messages already seen.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Both the window and the number are compared, so timers that belong to other windows
            // are dispatched as usual. The host's own tick is dealt with here and never reaches
            // TopLevelProc.
            if (message.message == WM_TIMER && message.hwnd == m_top && message.wParam == kIdleTimer) {
                // A host reads the meters at its own rate; this one at every idle step.
                m_plugin.VP_MetersReadFromDSP(&m_record);
                m_plugin.VP_DoIdle(&m_record);
                ++m_idleCalls;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // No tick is wanted outside the pumping. The next Pump sets the timer again with a full
    // period.
    if (idle)
        KillTimer(m_top, kIdleTimer);
}

// Builds the event for the steps that call the plug-in directly. The third value depends on the
// kind: the button's index for down and up, the distance for the wheel, and unused for a move.
VCEventData Host::Mouse(const HostStep& step)
{
    VCEventData event;
    event.SetWhere(static_cast<short>(step.values[0]), static_cast<short>(step.values[1]));
    event.m_clickCount = 1;
    event.m_time = static_cast<int32_t>(GetTickCount());
    // The value is used directly as an index into the button array, so it must already be in range
    // here.
    if (step.kind == HostStep::kDown || step.kind == HostStep::kUp)
        event.GetMouseButtonPressed()[step.values[2]] = true;
    if (step.kind == HostStep::kWheel)
        event.m_wheelDelta = static_cast<int16_t>(step.values[2]);
    return event;
}

// A mouse message as the plug-in window gets it from the system, at (x, y) of the view.
void Host::SendMouse(UINT message, WPARAM keys, long x, long y)
{
    // SendMessageA returns only after the window procedure has dealt with the message, so its
    // effects are there when the step is reported. The real pointer does not move.
    SendMessageA(m_child, message, keys, MAKELPARAM(static_cast<short>(x), static_cast<short>(y)));
}

// The screen's pixels where the plug-in window is (blue, green, red, x; top row first); false
// when the screen cannot be read, as with the null graphics driver, which draws nowhere.
bool Host::ReadScreen(std::vector<uint32_t>& pixels, int& width, int& height, POINT& origin) const
{
    RECT client = {};
    GetClientRect(m_child, &client);
    origin = {0, 0};
    ClientToScreen(m_child, &origin);
    // A client rectangle starts at (0, 0), so right and bottom are the width and height.
    width = client.right;
    height = client.bottom;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    // This copies from the screen, not the window, so anything lying over the plug-in shows in the
    // picture too. CAPTUREBLT includes layered windows.
    pixels = ReadPixels(screen, origin, width, height, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
    return !pixels.empty();
}

// What the screen shows of the plug-in window once whatever was pending has been drawn, compared
// with the plug-in's back buffer, from which its window paints; the back buffer itself where the
// screen cannot be read.
void Host::Shot(const std::string& file)
{
    // The order counts: the idle call lets pending changes be drawn, the redraw paints the windows
    // at once, and the pumping gives the display time to show it.
    m_plugin.VP_DoIdle(&m_record);
    RedrawWindow(m_top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(200);
    // Fetched after the pumping, because the idle ticks in it may still change what the plug-in
    // has drawn.
    const CGraphicManagerAbs* gm = m_record.m_GUI != nullptr ? m_record.m_GUI->GetGM() : nullptr;
    const uint32_t* drawn = gm != nullptr ? gm->GetPixels() : nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    POINT origin = {};
    if (!ReadScreen(pixels, width, height, origin)) {
        if (gm == nullptr || !SaveBackBufferPng(*gm, file)) {
            Say("shot: %s could not be written", file.c_str());
            m_failed = true;
            return;
        }
        Say("shot: %s, %d x %d from the back buffer (the screen cannot be read here)", file.c_str(),
            gm->GetViewWidth(), gm->GetViewHeight());
        return;
    }
    if (!SavePixelsPng(pixels.data(), static_cast<UINT>(width), static_cast<UINT>(height), file)) {
        Say("shot: %s could not be written", file.c_str());
        m_failed = true;
        return;
    }
    // Stays -1 in the printed line when there is no back buffer to compare with, which sets that
    // case apart from 0, a full match.
    long differing = -1;
    if (drawn != nullptr) {
        differing = 0;
        const int stride = gm->GetViewWidth();
        // Only the area that both pictures cover is compared. Each is indexed by its own row
        // length, width for the screen and stride for the back buffer, as the two may differ. The
        // mask leaves out the top byte, so 0xFF102030 and 0x00102030 count as equal.
        const int rows = std::min(height, static_cast<int>(gm->GetViewHeight()));
        const int columns = std::min(width, stride);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                differing += ((pixels[y * width + x] ^ drawn[y * stride + x]) & 0xFFFFFFu) != 0 ? 1 : 0;
    }
    Say("shot: %s, %d x %d from the screen at (%ld, %ld); %ld pixels differ from the back buffer", file.c_str(), width,
        height, origin.x, origin.y, differing);
    // Must follow the printed line, which is the signal for taking the other screenshot.
    if (m_options.xShots)
        AwaitXShot(file);
}

// Reads quietly: it neither prints nor marks a failure, so it can be polled. The result is 0.0 if
// the call writes nothing.
double Host::ParamState(long index)
{
    double state = 0.0;
    m_plugin.VP_GetParamState(&m_record, static_cast<unsigned long>(index), &state);
    return state;
}

// After a wait's time: pumps on until what the step waits for has happened since the step began,
// so that a loaded machine makes the step slower, never different. A step whose event does not
// come within the bound has failed.
void Host::WaitUntil(const HostStep& step, int idleCallsBefore, double stateBefore)
{
    const bool idle = step.name == "idle";
    // Compared with the values from before the step's own pumping, so something that happened
    // during the plain wait counts and no further round is needed. For a parameter, a change in
    // either direction will do.
    const auto happened = [&] {
        return idle ? m_idleCalls > idleCallsBefore : ParamState(step.values[1]) != stateBefore;
    };
    // Pump sets the idle timer anew each time: each round lasts a few of its ticks, or it would
    // never tick.
    const long round = 4 * m_options.idleMs;
    const ULONGLONG start = GetTickCount64();
    // The time is checked between rounds, so the wait can pass the bound by up to one round, 200
    // ms with the default timer period.
    while (!happened() && !m_requests.close && GetTickCount64() - start < kWaitUntilMs)
        Pump(round);
    // Asked again, since the loop also ends on a close request or when time is up. In those cases
    // the step fails unless the event came in the last round.
    if (happened()) {
        Say("waited %llu ms more until %s", static_cast<unsigned long long>(GetTickCount64() - start), idle ? "the idle timer ticked" :
            (step.name + " changed").c_str());
        return;
    }
    Say("gave up after %llu ms more: %s", static_cast<unsigned long long>(GetTickCount64() - start), idle ? "the idle timer never ticked" :
        (step.name + " did not change").c_str());
    m_failed = true;
}

// The X display's own screenshot of the shot, taken by whoever reads the shot's line.
void Host::AwaitXShot(const std::string& file)
{
    // "a.png" becomes "a-x11.png", and a name without that ending, such as "a", becomes
    // "a-x11.png" as well. The comparison is case-sensitive.
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    const std::string xShot = (png ? file.substr(0, file.size() - 4) : file) + "-x11.png";
    const ULONGLONG end = GetTickCount64() + kXShotWaitMs;
    // Looks for the file between pumps of 50 ms. Passing false starts no idle timer, so the host
    // does not drive the plug-in to redraw and the second screenshot can match the first.
    while (GetFileAttributesA(xShot.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount64() < end)
        Pump(50, false);
    const bool arrived = GetFileAttributesA(xShot.c_str()) != INVALID_FILE_ATTRIBUTES;
    Say("shot: %s %s", xShot.c_str(), arrived ? "taken from the X display" : "did not arrive");
    m_failed = m_failed || !arrived;
}

void Host::Report()
{
    for (const std::string& line : m_report.Collect())
        Say("%s", line.c_str());
}

// The meaning of the values depends on the kind of step. Parameter names must have been turned
// into indexes by main before this runs. A failure sets m_failed and the run goes on.
void Host::RunStep(const HostStep& step)
{
    char call[160];
    const unsigned long index = static_cast<unsigned long>(step.values[0]);
    switch (step.kind) {
    case HostStep::kParam: {
        std::snprintf(call, sizeof call, "VP_UpdatePar(%lu, %ld)", index, step.values[1]);
        BUFFER_HEADER* buffers = nullptr;
        Call(call, m_plugin.VP_UpdatePar(&m_record, index, step.values[1], &buffers));
    }
        // A set parameter is read back at once, so the output shows the state the plug-in really
        // holds beside the value sent.
        [[fallthrough]];
    case HostStep::kGet: {
        double state = 0.0;
        const long result = m_plugin.VP_GetParamState(&m_record, index, &state);
        Say("VP_GetParamState(%lu) = %ld, state %g", index, result, state);
        m_failed = m_failed || result != 0;
        break;
    }
    // These four call the plug-in's entry points directly, whereas click and drag go through the
    // plug-in window as messages.
    case HostStep::kDown:
    case HostStep::kUp:
    case HostStep::kMove:
    case HostStep::kWheel: {
        VCEventData event = Mouse(step);
        const char* name = step.kind == HostStep::kDown   ? "VP_DoMouseDown"
                           : step.kind == HostStep::kUp   ? "VP_DoMouseUp"
                           : step.kind == HostStep::kMove ? "VP_DoMouseMove"
                                                          : "VP_DoMouseWheel";
        const long result = step.kind == HostStep::kDown   ? m_plugin.VP_DoMouseDown(&m_record, &event)
                            : step.kind == HostStep::kUp   ? m_plugin.VP_DoMouseUp(&m_record, &event)
                            : step.kind == HostStep::kMove ? m_plugin.VP_DoMouseMove(&m_record, &event)
                                                           : m_plugin.VP_DoMouseWheel(&m_record, &event);
        std::snprintf(call, sizeof call, "%s(%ld, %ld, %s %ld)", name, step.values[0], step.values[1],
                      step.kind == HostStep::kWheel ? "notches" : "button", step.values[2]);
        Call(call, result);
        break;
    }
    case HostStep::kKey: {
        VCEventData event;
        event.m_keyCode = static_cast<int32_t>(step.values[0]);
        bool handled = false;
        std::snprintf(call, sizeof call, "VP_DoKeyDown(key %ld)", step.values[0]);
        const long result = m_plugin.VP_DoKeyDown(&m_record, &event, &handled);
        // "Not handled" is a valid answer and only a non-zero result counts as a failure. The
        // key-up call follows in either case.
        Say("%s = %ld, %s", call, result, handled ? "handled" : "not handled");
        m_failed = m_failed || result != 0;
        std::snprintf(call, sizeof call, "VP_DoKeyUp(key %ld)", step.values[0]);
        Call(call, m_plugin.VP_DoKeyUp(&m_record, &event));
        break;
    }
    // Calls straight after one another, with no messages pumped and no meters read, and not
    // counted in m_idleCalls.
    case HostStep::kIdle: {
        long failures = 0;
        for (long i = 0; i < step.values[0]; ++i)
            failures += m_plugin.VP_DoIdle(&m_record) != 0 ? 1 : 0;
        Say("VP_DoIdle x %ld: %ld failed", step.values[0], failures);
        m_failed = m_failed || failures != 0;
        break;
    }
    case HostStep::kWait: {
        const int before = m_idleCalls;
        // Read before the pumping, so that a change during it is not missed. The 0.0 is only a
        // filler for waits that do not look at a parameter.
        const double stateBefore = step.name.empty() || step.name == "idle" ? 0.0 : ParamState(step.values[1]);
        Pump(step.values[0]);
        Say("pumped %ld ms: %d VP_DoIdle calls", step.values[0], m_idleCalls - before);
        if (!step.name.empty())
            WaitUntil(step, before, stateBefore);
        break;
    }
    // A value of 1 selects setB and anything else setA. The active type is then read back and
    // printed, but not compared with the one asked for.
    case HostStep::kSetup: {
        const char* code = step.values[0] == 1 ? "setB" : "setA";
        std::snprintf(call, sizeof call, "VP_SetActiveSetupType(%s)", code);
        Call(call, m_plugin.VP_SetActiveSetupType(&m_record, Code(code)));
        VCFourCC active;
        const long result = m_plugin.VP_GetActiveSetupType(&m_record, &active);
        Say("VP_GetActiveSetupType = %ld, %s", result, active.ToString().c_str());
        m_failed = m_failed || result != 0;
        break;
    }
    // A round trip: the state is fetched and given back unchanged. The size announced by the first
    // call must equal the number of bytes delivered, or the step fails.
    case HostStep::kChunk: {
        unsigned long size = 0;
        Call("VP_GetChunkSize(0)", m_plugin.VP_GetChunkSize(&m_record, &size, false, 0));
        void* bytes = nullptr;
        unsigned long got = 0;
        const long result = m_plugin.VP_GetChunk(&m_record, 0, &bytes, &got, false);
        Say("VP_GetChunk(0) = %ld, %lu bytes (size %lu)", result, got, size);
        m_failed = m_failed || result != 0 || got != size;
        if (bytes != nullptr) {
            Call("VP_SetChunk(0)", m_plugin.VP_SetChunk(&m_record, 0, static_cast<char*>(bytes), got));
            // The host disposes of the block that VP_GetChunk delivered, and only after
            // VP_SetChunk has read it.
            VCMemUtils::DisposeVTPtr(bytes);
        }
        break;
    }
    case HostStep::kShow:
    case HostStep::kHide:
        ShowWindow(m_top, step.kind == HostStep::kShow ? SW_SHOWNORMAL : SW_HIDE);
        Say("host window %s", step.kind == HostStep::kShow ? "shown" : "hidden");
        break;
    case HostStep::kClick:
        // The move comes first so that the window knows the pointer's place before the press, as
        // with a real mouse. MK_LBUTTON tells that the button is held, so it is absent from the
        // release.
        SendMouse(WM_MOUSEMOVE, 0, step.values[0], step.values[1]);
        SendMouse(WM_LBUTTONDOWN, MK_LBUTTON, step.values[0], step.values[1]);
        SendMouse(WM_LBUTTONUP, 0, step.values[0], step.values[1]);
        Say("mouse: left button pressed and released at (%ld, %ld)", step.values[0], step.values[1]);
        break;
    case HostStep::kDrag: {
        const long moves = step.values[4];
        SendMouse(WM_MOUSEMOVE, 0, step.values[0], step.values[1]);
        SendMouse(WM_LBUTTONDOWN, MK_LBUTTON, step.values[0], step.values[1]);
        // The points lie evenly on the line and the last is exactly the end point: x from 10 to 50
        // in 4 moves gives 20, 30, 40, 50. Multiplying before dividing keeps short distances from
        // vanishing: 10 to 13 in 4 moves gives 10, 11, 12, 13. With 0 moves the loop, and so the
        // division, is skipped.
        for (long i = 1; i <= moves; ++i)
            SendMouse(WM_MOUSEMOVE, MK_LBUTTON, step.values[0] + (step.values[2] - step.values[0]) * i / moves,
                      step.values[1] + (step.values[3] - step.values[1]) * i / moves);
        SendMouse(WM_LBUTTONUP, 0, step.values[2], step.values[3]);
        Say("mouse: left button pressed at (%ld, %ld), moved in %ld steps, released at (%ld, %ld)", step.values[0],
            step.values[1], moves, step.values[2], step.values[3]);
        break;
    }
    case HostStep::kShot:
        Shot(step.name);
        break;
    }
}

int Host::Run()
{
    if (m_options.noEndpoint) {
        Say("endpoint: none given");
    } else if (m_options.endpointGiven) {
        m_endpoint = m_options.endpoint;
        Say("endpoint: %s (given)", m_endpoint.c_str());
    } else {
        std::string reason;
        // Without a default endpoint the run goes on with no user data, as it does with
        // --no-endpoint, and only the printed line differs.
        m_endpoint = DefaultRenderEndpoint(reason);
        if (m_endpoint.empty())
            Say("endpoint: none (no default render endpoint: %s)", reason.c_str());
        else
            Say("endpoint: %s (the default render endpoint)", m_endpoint.c_str());
    }
    std::string reportError;
    // Started before the instance is created, so that output from the opening calls can be
    // followed too.
    if (!m_report.Start(reportError))
        return Fail(kExitStepFailed, "cannot follow the plug-in's traces: " + reportError);
    if (!MakeWindows())
        return Fail(kExitNoWindow, "cannot make the host windows: " + ErrorText(GetLastError()));
    Say("windows: top-level %p, plug-in child %p%s", static_cast<void*>(m_top), static_cast<void*>(m_child),
        m_endpoint.empty() ? "" : ", endpoint in the parent's user data");

    // These fields must be complete before VP_CreateInstance, which gets nothing but the record.
    // By now main has checked that the library offers this sub-component.
    m_record.m_componentInfo.m_type = Code("MNOX");  // the plug-in type of this library's components
    m_record.m_componentInfo.m_subType = Code(m_options.subComponent);
    m_record.m_componentInfo.m_hostType = Code("raPI");
    m_record.m_resContainerKey = m_plugin.Module();
    m_record.m_hostWindow = &m_window;

    if (!Call("VP_CreateInstance", m_plugin.VP_CreateInstance(&m_record))) {
        // A failed creation may still have left an algorithm in the record, which then has to be
        // deleted. With none there is nothing to delete.
        if (m_record.m_algorithm != nullptr)
            Call("VP_DeleteInstance", m_plugin.VP_DeleteInstance(&m_record));
        DestroyWindow(m_top);
        return kExitStepFailed;
    }
    // Set up only now because the callback reads states through the instance, which has to exist.
    m_report.WatchParams(m_paramNames, [this](unsigned long index) {
        double state = 0.0;
        m_plugin.VP_GetParamState(&m_record, index, &state);
        return state;
    });
    // The chain stops at the first failure. The test of m_GUI in the middle keeps VP_InitGUI from
    // being called when VP_CreateGUI reports success but leaves no GUI.
    bool ready = Call("VP_InitAlg", m_plugin.VP_InitAlg(&m_record)) &&
                 Call("VP_CreateGUI", m_plugin.VP_CreateGUI(&m_record)) && m_record.m_GUI != nullptr &&
                 Call("VP_InitGUI", m_plugin.VP_InitGUI(&m_record));
    if (ready) {
        VURect<short> view;
        Call("VP_GetViewRect", m_plugin.VP_GetViewRect(&m_record, &view));
        const int width = view.IsEmpty() ? kDefaultWidth : view.Width();
        const int height = view.IsEmpty() ? kDefaultHeight : view.Height();
        Say("view: %d x %d%s", width, height, view.IsEmpty() ? " (the plug-in gives none: the host's default)" : "");
        // AdjustWindowRect widens the wanted client area by the frame, so left and top become
        // negative. A frame of 8 at the sides and bottom and 31 at the top turns 650 x 679 into
        // (-8, -31, 658, 687), which makes a window of 666 x 718.
        RECT frame = {0, 0, width, height};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        SetWindowPos(m_top, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(m_child, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        // Called once both windows have their final size and before the host window is shown.
        Call("VP_SetWindow", m_plugin.VP_SetWindow(&m_record));
        if (!m_options.hidden)
            ShowWindow(m_top, SW_SHOWNORMAL);
        Say("host window %s", m_options.hidden ? "hidden" : "shown");
        Call("VP_ActivateWindow", m_plugin.VP_ActivateWindow(&m_record));
        Call("VP_DoIdle", m_plugin.VP_DoIdle(&m_record));
        // Reported apart from the steps, so that changes from the opening calls are not put down
        // to the first step.
        if (m_options.report.Any()) {
            Say("opened:");
            Report();
        }

        for (const HostStep& step : m_options.steps) {
            if (m_requests.close)
                break;
            Say("step: %s%s%s", step.text.c_str(), step.note.empty() ? "" : "   # ", step.note.c_str());
            RunStep(step);
            Report();
        }
        if (!m_requests.close && m_options.runMs > 0) {
            const int before = m_idleCalls;
            Pump(m_options.runMs);
            Say("pumped %ld ms: %d VP_DoIdle calls", m_options.runMs, m_idleCalls - before);
        }
        if (m_requests.minimise)
            Say("the plug-in asked to minimise the window");
        if (m_requests.close)
            Say("the plug-in asked to close the window");
        // Pairs with VP_ActivateWindow, so it is called only on the path where that was called.
        Call("VP_DeactivateWindow", m_plugin.VP_DeactivateWindow(&m_record));
    } else if (m_record.m_GUI == nullptr) {
        // VP_CreateGUI may have returned 0, in which case Call has not marked the failure, so it
        // is marked here.
        Say("no GUI was made");
        m_failed = true;
    }
    // Reached whether the opening succeeded or not, and before the windows are destroyed, because
    // the record still points to the plug-in's window.
    Call("VP_DeleteInstance", m_plugin.VP_DeleteInstance(&m_record));
    // Windows expects a property to be removed before its window is destroyed. From here on
    // TopLevelProc gives messages the default handling.
    RemovePropA(m_top, "OxilHostRequests");
    DestroyWindow(m_top);
    return m_failed ? kExitStepFailed : kExitDone;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const int parsed = ParseOptions(argc, argv, options);
    if (parsed != 0)
        return parsed < 0 ? kExitDone : parsed;

    // Tested in two stages: a null module means the library did not load, and a non-empty list of
    // missing names means it loaded but lacks entry points. Each has its own exit code.
    PluginLibrary plugin(options.dll);
    if (plugin.Module() == nullptr)
        return Fail(kExitNoLibrary, "cannot load the plug-in library " + options.dll + ": " +
                                        ErrorText(plugin.LoadError()));
    Say("loaded %s", options.dll.c_str());
    if (!plugin.Missing().empty())
        return Fail(kExitNoEntryPoint, options.dll + " does not export the entry points: " + plugin.Missing());
    Say("entry points: all resolved by name");

    const auto offered = OfferedSubComponents(plugin.Module());
    std::string name;
    bool known = false;
    // Checked against the library's own list before any instance or window is made. If a code is
    // listed twice, the name of the last entry is shown.
    for (const auto& each : offered) {
        if (each.first == options.subComponent) {
            known = true;
            name = each.second;
        }
    }
    if (!known) {
        std::string list;
        for (const auto& each : offered)
            list += (list.empty() ? "" : " ") + each.first;
        return Fail(kExitUnknownSubComponent, "unknown sub-component \"" + options.subComponent + "\"; " +
                                                  (list.empty() ? "the library offers none" : "the library offers " + list));
    }
    Say("sub-component: %s \"%s\"", options.subComponent.c_str(), name.c_str());

    std::vector<std::string> paramNames = ParameterNames(plugin.Module());
    // Steps were parsed before the library was loaded, so names can only be resolved here. An
    // unknown name ends the program before any step runs.
    for (HostStep& step : options.steps) {
        // In a wait step, "idle" stands for the timer and not for a parameter, so it is not looked
        // up.
        const bool waitsForParam = step.kind == HostStep::kWait && !step.name.empty() && step.name != "idle";
        if (step.name.empty() || (step.kind != HostStep::kParam && step.kind != HostStep::kGet && !waitsForParam))
            continue;
        const auto found = std::find(paramNames.begin(), paramNames.end(), step.name);
        if (found == paramNames.end())
            return Fail(kExitUsage, "\"" + step.text + "\": the library has no parameter " + step.name);
        // A wait keeps its milliseconds in the first value, so its index goes into the second,
        // where WaitUntil reads it. The third name in the list gives index 2.
        step.values[waitsForParam ? 1 : 0] = static_cast<long>(found - paramNames.begin());
    }

    // Each successful call needs its CoUninitialize, including one that reports COM as already
    // initialised, while a failed one must have none. On failure the run goes on.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // The temporary Host is destroyed at the end of this statement, before COM is closed. The
    // names are moved into it and not used again here.
    const int code = Host(plugin, options, std::move(paramNames)).Run();
    if (com)
        CoUninitialize();
    Say("done: exit code %d", code);
    return code;
}
