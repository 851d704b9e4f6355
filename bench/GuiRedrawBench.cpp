// The plug-in's window at idle, through the host's calls on the QZKA page: an idle step with
// nothing changed (with the heap allocations the two libraries make during it) against the visible-
// region query it cannot do without, and the redraw after one slider change: into the back buffer
// against a plain BitBlt of the window's size, and with the idle step that draws it and the
// window's paint against a plain window that paints the same area from a back buffer of its own,
// and against that paint after what the idle step must do besides (the visible-region query, the
// pass over the change marks and the redraw), made bare.
// Each Wine operation also counts its wineserver requests beside those of its floor.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "Control.h"
#include "PluginLibrary.h"
#include "ProgramFolder.h"
#include "StandardGUI.h"

namespace {

constexpr int kBlocks = 10;
constexpr int kIdleRounds = 2000;
constexpr int kRedrawRounds = 100;

double Microseconds(Clock::duration time, int rounds)
{
    return std::chrono::duration<double, std::micro>(time).count() / (double(kBlocks) * rounds);
}

// A window of the area's size that paints it from a back buffer of its own: all the window calls
// a paint needs. A child of a window of its own, as the plug-in's is, beside the host's window so
// that it covers no part of the plug-in's.
class PlainPaintedWindow
{
public:
    PlainPaintedWindow(int width, int height) : m_copy(width, height)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &PlainPaintedWindow::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "GuiRedrawBenchPlain";
        RegisterClassA(&windowClass);
        m_top = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP | WS_VISIBLE,
                                GetSystemMetrics(SM_CXSCREEN) - width, 0, width, height, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_top,
                                   nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        UpdateWindow(m_top);
    }
    ~PlainPaintedWindow() { DestroyWindow(m_top); }
    PlainPaintedWindow(const PlainPaintedWindow&) = delete;
    PlainPaintedWindow& operator=(const PlainPaintedWindow&) = delete;

    // The whole window invalidated and painted, as a round of TimeBlock.
    bool operator()(int)
    {
        const int painted = m_paints;
        InvalidateRect(m_window, nullptr, FALSE);
        UpdateWindow(m_window);
        return m_paints == painted + 1;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<PlainPaintedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_ERASEBKGND)
            return 1;
        if (message != WM_PAINT || self == nullptr)
            return DefWindowProcA(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(window, &paint))
            self->m_copy.CopyTo(dc, paint.rcPaint);
        EndPaint(window, &paint);
        ++self->m_paints;
        return 0;
    }

    WindowSizedCopy m_copy;
    HWND m_top = nullptr;
    HWND m_window = nullptr;
    int m_paints = 0;
};

int Run()
{
    PluginLibrary plugin(BesideTestProgram("OxilAudioMorvane64.dll"));
    HMODULE framework = GetModuleHandleA("VorlaGUILib64.dll");
    if (plugin.Module() == nullptr || framework == nullptr || !plugin.Missing().empty()) {
        std::fprintf(stderr, "bench: the plug-in does not load\n");
        return 1;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "GuiRedrawBench";
    RegisterClassA(&windowClass);
    HWND top = CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 700, 740, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
    HWND child = CreateWindowExA(0, windowClass.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 650, 679, top, nullptr,
                                 windowClass.hInstance, nullptr);
    ShowWindow(top, SW_SHOWNORMAL);
    VCWindow window(child);
    PluginInstance record;
    record.m_componentInfo.m_type = VCFourCC(VFourCCValue("MNOX"));
    record.m_componentInfo.m_subType = VCFourCC(VFourCCValue("QZKA"));
    record.m_resContainerKey = plugin.Module();
    record.m_hostWindow = &window;
    if (plugin.VP_CreateInstance(&record) != 0 || plugin.VP_InitAlg(&record) != 0 || plugin.VP_CreateGUI(&record) != 0 ||
        plugin.VP_InitGUI(&record) != 0 || plugin.VP_SetWindow(&record) != 0 || plugin.VP_ActivateWindow(&record) != 0) {
        std::fprintf(stderr, "bench: the plug-in's GUI does not open\n");
        return 1;
    }
    CStandardGUI_X& gui = *record.m_GUI;
    // The page's slider (not a knob) and its parameter.
    unsigned long sliderParam = ~0ul;
    for (cControl_X* control : gui.m_controls)
        if (control->GetClassType() == "Slider" && !control->m_paramData.empty())
            sliderParam = control->GetLeadParamIndex();
    if (sliderParam == ~0ul) {
        std::fprintf(stderr, "bench: the page has no slider\n");
        return 1;
    }
    for (int i = 0; i < 10; ++i)
        plugin.VP_DoIdle(&record);
    UpdateWindow(child);
    CAllocationCounter allocations({framework, plugin.Module()});
    if (allocations.PatchedEntries() == 0) {
        std::fprintf(stderr, "bench: the allocations cannot be counted\n");
        return 1;
    }

    // Idle with nothing changed, against the visible-region query of every idle step.
    auto idle = [&](int) { return plugin.VP_DoIdle(&record) == 0; };
    auto region = [&](int) {
        VCRegion visible;
        return VMGetVisibleRegion(window, visible) == 0;
    };
    Clock::duration idleTime{}, regionTime{};
    long idleAllocations = 0;
    for (int block = 0; block < kBlocks; ++block) {
        const long before = allocations.Count();
        TimeBlock(idle, kIdleRounds, idleTime);
        idleAllocations += allocations.Count() - before;
        TimeBlock(region, kIdleRounds, regionTime);
    }

    // One slider change drawn and painted, against a plain BitBlt of the window's size.
    const WindowSizedCopy copy(650, 679);
    auto blit = [&](int round) { return copy(round); };
    // The change itself (the algorithm's handling of it) is not timed: only its redraw. First the
    // drawing into the back buffer alone (after the framework's pass over the change marks), then
    // with everything around it: the idle step that draws it, with the window's invalidation and
    // the paint that copies it to the window; then what that must do, made bare in the same order
    // after a change of its own: the visible-region query, the pass over the change marks, the
    // drawing, and a plain window's paint of as much.
    int round = 0;
    auto change = [&]() {
        BUFFER_HEADER* buffers = nullptr;
        return plugin.VP_UpdatePar(&record, sliderParam, (round++ % 2) * 40 + 10, &buffers) == 0;
    };
    auto draw = [&](int) {
        gui.FlushRedraw(nullptr);
        return true;
    };
    auto idleAndPaint = [&](int) {
        const bool drawn = plugin.VP_DoIdle(&record) == 0;
        UpdateWindow(child);
        return drawn;
    };
    // The area one change invalidates, for the plain window to paint as much.
    RECT area = {};
    if (!change() || plugin.VP_DoIdle(&record) != 0 || !GetUpdateRect(child, &area, FALSE)) {
        std::fprintf(stderr, "bench: a slider change invalidates nothing\n");
        return 1;
    }
    UpdateWindow(child);
    PlainPaintedWindow plainWindow(area.right - area.left, area.bottom - area.top);
    auto plain = [&](int round) { return plainWindow(round); };
    auto mandated = [&](int round) {
        VCRegion visible;
        VMGetVisibleRegion(window, visible);
        record.m_algorithm->cALGORITHM::DoIdle(1);
        gui.FlushRedraw(nullptr);
        return plainWindow(round);
    };

    const bool counted =
        CountRequests("idle-unchanged", idle) && CountRequests("visible-region", region) &&
        CountRequests("plain-paint", plain) &&
        CountRequests("idle-and-paint", [&](int) { return change(); }, idleAndPaint);
    if (!counted)
        return 1;
    if (CountingRequests())
        return 0;

    Clock::duration drawTime{}, paintedTime{}, mandatedTime{}, blitTime{}, plainTime{};
    const uint64_t drawnBefore = gui.m_redrawCount;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kRedrawRounds; ++i) {
            const bool done = change() && (record.m_algorithm->cALGORITHM::DoIdle(1), TimeBlock(draw, 1, drawTime)) &&
                              change() && TimeBlock(idleAndPaint, 1, paintedTime) && change() &&
                              TimeBlock(mandated, 1, mandatedTime);
            if (!done) {
                std::fprintf(stderr, "bench: a step failed\n");
                return 1;
            }
        }
        if (!TimeBlock(blit, kRedrawRounds, blitTime) || !TimeBlock(plain, kRedrawRounds, plainTime)) {
            std::fprintf(stderr, "bench: the copy or the plain paint failed\n");
            return 1;
        }
    }
    const bool drew = gui.m_redrawCount > drawnBefore;

    const double idleUs = Microseconds(idleTime, kIdleRounds), regionUs = Microseconds(regionTime, kIdleRounds);
    const double drawUs = Microseconds(drawTime, kRedrawRounds), paintedUs = Microseconds(paintedTime, kRedrawRounds);
    const double blitUs = Microseconds(blitTime, kRedrawRounds), plainUs = Microseconds(plainTime, kRedrawRounds);
    const double mandatedUs = Microseconds(mandatedTime, kRedrawRounds);
    const std::string areaText = std::to_string(area.right - area.left) + " x " + std::to_string(area.bottom - area.top);
    ReportFigure("idle step, nothing changed (VP_DoIdle)", idleUs, "us", "the visible-region query alone", regionUs,
                 AimValueAtMost(50, "us"));
    ReportRequests("wineserver requests of that idle step", "idle-unchanged",
                   CountedRequests("visible-region"), "the visible-region query's");
    ReportFigure("heap allocations of one such idle step", double(idleAllocations) / (double(kBlocks) * kIdleRounds),
                 "allocations", AimValueAtMost(0, "allocations"));
    std::printf("redraw after one slider change (parameter %lu, an area of %s pixels)%s\n", sliderParam,
                areaText.c_str(), drew ? ":" : ": nothing drawn");
    ReportFigure("redraw after one slider change, into the back buffer", drawUs, "us", "BitBlt of 650 x 679 pixels",
                 blitUs, AimRatioAtMost(1.3));
    // The idle step must ask for the visible region, pass over the change marks and draw the
    // change: no plain window does any of it, so the second floor adds all three.
    ReportFigure("the same with its idle step and the window's paint", paintedUs, "us",
                 "a plain window's paint of " + areaText + " pixels from a back buffer", plainUs, AimRatioAtMost(1.1));
    ReportFigure("the same against what it must do", paintedUs, "us",
                 "that paint after the visible-region query, the pass over the change marks and the redraw",
                 mandatedUs, AimRatioAtMost(1.1));
    const int regionRequests = CountedRequests("visible-region"), plainRequests = CountedRequests("plain-paint");
    ReportRequests("wineserver requests of the idle step and the paint", "idle-and-paint", regionRequests + plainRequests,
                   "the plain paint's " + std::to_string(plainRequests) + " and the visible-region query's " +
                       std::to_string(regionRequests));
    plugin.VP_DeleteInstance(&record);
    DestroyWindow(top);
    return drew ? 0 : 1;
}

} // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
