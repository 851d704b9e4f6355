// The plug-in's window at idle, through the host's calls on the QZKA page: an idle step with
// nothing changed (with the heap allocations the two libraries make during it) against the visible-
// region query it cannot do without, and the redraw after one slider change (the idle step that
// draws it and the window's paint) against a plain BitBlt of the window's size.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "BenchReport.h"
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
    // the paint that copies it to the window.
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
    Clock::duration drawTime{}, paintedTime{}, blitTime{};
    const uint64_t drawnBefore = gui.m_redrawCount;
    for (int block = 0; block < kBlocks; ++block) {
        for (int i = 0; i < kRedrawRounds; ++i) {
            const bool done = change() && (record.m_algorithm->cALGORITHM::DoIdle(1), TimeBlock(draw, 1, drawTime)) &&
                              change() && TimeBlock(idleAndPaint, 1, paintedTime);
            if (!done) {
                std::fprintf(stderr, "bench: a step failed\n");
                return 1;
            }
        }
        if (!TimeBlock(blit, kRedrawRounds, blitTime)) {
            std::fprintf(stderr, "bench: the copy failed\n");
            return 1;
        }
    }
    const bool drew = gui.m_redrawCount > drawnBefore;

    const double idleUs = Microseconds(idleTime, kIdleRounds), regionUs = Microseconds(regionTime, kIdleRounds);
    const double drawUs = Microseconds(drawTime, kRedrawRounds), paintedUs = Microseconds(paintedTime, kRedrawRounds);
    const double blitUs = Microseconds(blitTime, kRedrawRounds);
    ReportFigure("idle step, nothing changed (VP_DoIdle)", idleUs, "us", "the visible-region query alone", regionUs,
                 AimValueAtMost(50, "us"));
    ReportFigure("heap allocations of one such idle step", double(idleAllocations) / (double(kBlocks) * kIdleRounds),
                 "allocations", AimValueAtMost(0, "allocations"));
    std::printf("redraw after one slider change (parameter %lu)%s\n", sliderParam, drew ? ":" : ": nothing drawn");
    ReportFigure("redraw after one slider change, into the back buffer", drawUs, "us", "BitBlt of 650 x 679 pixels",
                 blitUs, AimRatioAtMost(3));
    ReportFigure("the same with its idle step and the window's paint", paintedUs, "us", "BitBlt of 650 x 679 pixels",
                 blitUs, AimRatioAtMost(3));
    plugin.VP_DeleteInstance(&record);
    DestroyWindow(top);
    return drew ? 0 : 1;
}

} // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
