// From VP_CreateInstance to the first complete paint of a page, through the host's calls: the
// instance made and initialised, its GUI built from the description, bound to the window and
// activated (the first activation's set-up), the first idle step that draws the whole page into
// the back buffer, and the window's paint. QZKA first in the process (its skins decoded then),
// QZKA again (nothing decoded again), then every sub-component with a window in turn, each beside
// a plain BitBlt of its window's size. The wineserver requests of each part are counted too: the
// opening (to the window's activation) and the first paint (the idle step that draws the page and
// the window's paint), first in the process and again; the first paint's excess over a later one
// is the skins' decoding.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchRequests.h"
#include "BenchTiming.h"
#include "PluginLibrary.h"
#include "ProgramFolder.h"
#include "StandardGUI.h"

namespace {

constexpr int kWarmRounds = 5;
constexpr int kBlitRounds = 200;

// The sub-components with a window, in the order of the components' list.
const char* const kPages[] = {"ZVKA", "ZVKB", "ZVKF", "ZVKG", "MNOX", "MNOB", "ZVVA", "ZVVF", "MNSA",
                              "MNSB", "MNSE", "MNSF", "MNSG", "YWKA", "MNOF", "MNOG", "ZVLA", "ZVLB",
                              "ZVLF", "ZVLG", "PXOT", "ZLCA", "ZLCB", "ZLCC", "QZKA", "QZKB", "QZKC"};

double Milliseconds(Clock::duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

class Host
{
public:
    explicit Host(PluginLibrary& plugin) : m_plugin(plugin)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "FirstPaintBench";
        RegisterClassA(&windowClass);
        // Large enough for the largest page.
        m_top = CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 920, 760, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
        m_child = CreateWindowExA(0, windowClass.lpszClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 880, 700, m_top,
                                  nullptr, windowClass.hInstance, nullptr);
        ShowWindow(m_top, SW_SHOWNORMAL);
        m_window = VCWindow(m_child);
    }
    ~Host() { DestroyWindow(m_top); }

    // Creation to the first complete paint; false when a call fails or something waits still.
    // With a label, the counting run counts the opening and the paint under "<label>-open" and
    // "<label>-paint".
    bool OpenAndPaint(const char* page, Clock::duration& time, short& width, short& height,
                      const std::string& label = std::string())
    {
        m_record = PluginInstance();
        m_record.m_componentInfo.m_type = VCFourCC(VFourCCValue("MNOX"));
        m_record.m_componentInfo.m_subType = VCFourCC(VFourCCValueOf(page));
        m_record.m_resContainerKey = m_plugin.Module();
        m_record.m_hostWindow = &m_window;
        auto open = [&] {
            return m_plugin.VP_CreateInstance(&m_record) == 0 && m_plugin.VP_InitAlg(&m_record) == 0 &&
                   m_plugin.VP_CreateGUI(&m_record) == 0 && m_plugin.VP_InitGUI(&m_record) == 0 &&
                   m_plugin.VP_SetWindow(&m_record) == 0 && m_plugin.VP_ActivateWindow(&m_record) == 0;
        };
        auto paint = [&] {
            const bool idled = m_plugin.VP_DoIdle(&m_record) == 0;
            UpdateWindow(m_child);
            return idled;
        };
        const std::string openLabel = label + "-open", paintLabel = label + "-paint";
        const Clock::time_point start = Clock::now();
        bool opened = label.empty() ? open() : CountOnce(openLabel.c_str(), open);
        m_opening = Clock::now() - start;
        opened = opened && (label.empty() ? paint() : CountOnce(paintLabel.c_str(), paint));
        time = Clock::now() - start;
        bool complete = false;
        if (opened) {
            VURect<short> view;
            m_record.m_GUI->GetViewRect(&view);
            width = view.Width();
            height = view.Height();
            complete = !m_record.m_GUI->IsRedrawPending() && m_record.m_GUI->GetGM()->GetPixels() != nullptr;
        }
        m_plugin.VP_DeleteInstance(&m_record);
        return opened && complete;
    }

    // The last window's opening, to its activation.
    Clock::duration LastOpening() const { return m_opening; }

private:
    PluginLibrary& m_plugin;
    HWND m_top = nullptr;
    HWND m_child = nullptr;
    VCWindow m_window;
    PluginInstance m_record;
    Clock::duration m_opening{};
};

// A plain copy of a bitmap of the window's size, in milliseconds.
double BlitMilliseconds(short width, short height)
{
    const WindowSizedCopy copy(width, height);
    Clock::duration time{};
    TimeBlock([&](int round) { return copy(round); }, kBlitRounds, time);
    return Milliseconds(time) / kBlitRounds;
}

std::string SizeText(short width, short height)
{
    return "BitBlt of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

int Run()
{
    PluginLibrary plugin(BesideTestProgram("OxilAudioMorvane64.dll"));
    if (plugin.Module() == nullptr || !plugin.Missing().empty()) {
        std::fprintf(stderr, "bench: the plug-in does not load\n");
        return 1;
    }
    Host host(plugin);
    short width = 0, height = 0;
    // The counting run opens the windows as the timed run does, and ends there.
    const bool counting = CountingRequests();

    Clock::duration cold{};
    const unsigned long decodesBefore = VMSkinImageDecodes();
    if (!host.OpenAndPaint("QZKA", cold, width, height, "qzka-first")) {
        std::fprintf(stderr, "bench: QZKA does not paint\n");
        return 1;
    }
    const unsigned long coldDecodes = VMSkinImageDecodes() - decodesBefore;
    const Clock::duration coldOpening = host.LastOpening();
    const double qzkaBlit = counting ? 0 : BlitMilliseconds(width, height);
    if (!counting) {
        ReportFigure("QZKA, VP_CreateInstance to the first complete paint, first in the process", Milliseconds(cold),
                     "ms", SizeText(width, height), qzkaBlit, AimValueAtMost(70, "ms"));
        std::printf("skin images decoded for it: %lu\n", coldDecodes);
        // What the first window must do once in a process: the opening parses the GUI description
        // and makes the first activation's calls, the first paint decodes the skins it shows.
        ReportFigure("of it the opening, to the window's activation", Milliseconds(coldOpening), "ms", AimNone());
        ReportFigure("and the first paint, with its skins' decoding", Milliseconds(cold - coldOpening), "ms", AimNone());
    }

    Clock::duration warm = Clock::duration::max();
    for (int round = 0; round < kWarmRounds; ++round) {
        Clock::duration time{};
        if (!host.OpenAndPaint("QZKA", time, width, height, round < kCountedRounds ? "qzka-again" : "")) {
            std::fprintf(stderr, "bench: QZKA does not paint again\n");
            return 1;
        }
        warm = std::min(warm, time);
    }
    if (!counting) {
        ReportFigure("QZKA again, its skins decoded already (best of 5)", Milliseconds(warm), "ms",
                     SizeText(width, height), qzkaBlit, AimValueAtMost(100, "ms"));
        ReportFigure("skin images decoded again by the later QZKA windows",
                     double(VMSkinImageDecodes() - decodesBefore - coldDecodes), "images", AimValueAtMost(0, "images"));
    }

    Clock::duration all{};
    double allBlits = 0;
    const bool painted = CountOnce("all-pages", [&] {
        for (const char* page : kPages) {
            Clock::duration time{};
            if (!host.OpenAndPaint(page, time, width, height)) {
                std::fprintf(stderr, "bench: %s does not paint\n", page);
                return false;
            }
            if (!counting) {
                const double blit = BlitMilliseconds(width, height);
                ReportFigure(std::string(page) + ", VP_CreateInstance to the first complete paint", Milliseconds(time),
                             "ms", SizeText(width, height), blit, AimNone());
                all += time;
                allBlits += blit;
            }
        }
        return true;
    });
    if (!painted)
        return 1;
    if (counting)
        return 0;
    ReportFigure("all 27 windows in turn, to their first complete paint", Milliseconds(all), "ms",
                 "their 27 BitBlts", allBlits, AimValueAtMost(450, "ms"));
    std::printf("skin images decoded in the whole run: %lu\n", VMSkinImageDecodes() - decodesBefore);

    ReportRequests("wineserver requests of QZKA's opening, first in the process", "qzka-first-open");
    ReportRequests("wineserver requests of its first paint", "qzka-first-paint");
    ReportRequests("wineserver requests of QZKA's opening again", "qzka-again-open");
    ReportRequests("wineserver requests of its first paint again", "qzka-again-paint");
    const int firstPaint = CountedRequests("qzka-first-paint"), againPaint = CountedRequests("qzka-again-paint");
    if (firstPaint >= 0 && againPaint >= 0)
        ReportFigure("wineserver requests of decoding QZKA's " + std::to_string(coldDecodes) +
                         " skins (the first paint's less a later one's)",
                     firstPaint - againPaint, "requests", AimNone());
    ReportRequests("wineserver requests of all 27 windows in turn", "all-pages");
    return 0;
}

} // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
