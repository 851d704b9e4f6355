// Soak: 500 cycles of the system-effect edition (QZKA) in one host process, each one instance made,
// its window activated, an idle step, deactivated and deleted, through the DLL's exports, with the
// effect's stand-in serving the channel and the effect's factory presets installed. The first 10
// cycles make what a process makes once (COM's and the C runtime's state, the decoded skins); after
// them nothing may grow: the bytes and blocks in use on every heap of the process, its handles, its
// GDI objects and its windows. The time of a cycle is printed early and late beside each other.
// The program fails when a count grew.
#include <windows.h>

#include <winternl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BenchTiming.h"
#include "HostedPlugin.h"
#include "PeerInstall.h"
#include "PeerLauncher.h"
#include "RenderEndpoint.h"

using namespace plugintest;

namespace {

constexpr int kCycles = 500;
constexpr int kSettlingCycles = 10;
// The cycles whose times are compared: early after the settling ones, late the last ones.
constexpr int kTimedCycles = 50;
// Handles are multiples of 4; Wine hands out small ones.
constexpr uintptr_t kLastHandle = 0x40000;

struct Counts
{
    size_t heapBytes = 0;
    size_t heapBlocks = 0;
    size_t handles = 0;
    size_t gdiObjects = 0;
    size_t windows = 0;
};

void CountHeaps(Counts& counts)
{
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap))
            continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                counts.heapBytes += entry.cbData;
                ++counts.heapBlocks;
            }
        }
        HeapUnlock(heap);
    }
}

// GetProcessHandleCount answers 0 under Wine: every handle value is asked instead.
size_t CountHandles()
{
    size_t count = 0;
    for (uintptr_t value = 4; value <= kLastHandle; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++count;
    }
    return count;
}

// GetGuiResources answers 0 under Wine; there the process's table of GDI handles (which the process
// environment block points at, as on older Windows) is walked, each entry checked with GetObjectType.
size_t CountGdiObjects()
{
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0)
        return reported;
    struct GdiHandleEntry
    {
        UINT64 object;
        ULONG owner;
        USHORT unique;
        UCHAR type;
        UCHAR flags;
        UINT64 user;
    };
    constexpr size_t kGdiTableOffset = 0xF8;  // PEB::GdiSharedHandleTable on x64
    constexpr uintptr_t kGdiHandles = 0x10000;
    PROCESS_BASIC_INFORMATION process = {};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof(process), nullptr) !=
            0 ||
        process.PebBaseAddress == nullptr)
        return 0;
    const auto* peb = reinterpret_cast<const BYTE*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kGdiTableOffset);
    if (table == nullptr)
        return 0;
    size_t count = 0;
    for (uintptr_t index = 0; index < kGdiHandles; ++index) {
        if (table[index].type == 0)
            continue;
        const auto handle = reinterpret_cast<HGDIOBJ>(index | (static_cast<uintptr_t>(table[index].unique) << 16));
        if (GetObjectType(handle) != 0)
            ++count;
    }
    return count;
}

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<size_t*>(count);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<size_t*>(count);
        EnumChildWindows(window, CountChild, count);
    }
    return TRUE;
}

// Top-level windows of this process with their descendants, and its message-only windows.
size_t CountWindows()
{
    size_t count = 0;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
        CountTopLevel(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

Counts CountResources()
{
    Counts counts;
    CountHeaps(counts);
    counts.handles = CountHandles();
    counts.gdiObjects = CountGdiObjects();
    counts.windows = CountWindows();
    return counts;
}

// One instance from creation to deletion, as a host drives it.
bool Cycle(PluginLibrary& plugin, const std::string& endpointId)
{
    HostedPlugin host(plugin, "QZKA", endpointId);
    if (!host.Open() || host.Alg().m_effectClient == nullptr)
        return false;
    host.Idle();
    HostedPlugin::Pump(0);
    return plugin.VP_DeactivateWindow(&host.Record()) == 0;
}

double Milliseconds(Clock::duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

std::string CyclesText(int first, int last)
{
    return "cycles " + std::to_string(first) + " to " + std::to_string(last);
}

std::string AfterText(int cycles)
{
    return "after " + std::to_string(cycles) + " cycles";
}

int Run()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CPeerProcess peer;
    if (!InstallEffectKeys() || !peer.Start("VAOXAPO", "", false)) {
        std::fprintf(stderr, "soak: the effect's keys or its stand-in could not be had\n");
        return 1;
    }
    PluginLibrary plugin(PluginPath());
    const std::string endpointId = RenderEndpointId();
    if (plugin.Module() == nullptr || endpointId.empty()) {
        std::fprintf(stderr, "soak: no plug-in library or no render endpoint\n");
        return 1;
    }

    Counts settled;
    Clock::duration early{}, late{};
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        const Clock::time_point start = Clock::now();
        if (!Cycle(plugin, endpointId)) {
            std::fprintf(stderr, "soak: cycle %d failed\n", cycle);
            return 1;
        }
        const Clock::duration time = Clock::now() - start;
        if (cycle > kSettlingCycles && cycle <= kSettlingCycles + kTimedCycles)
            early += time;
        if (cycle > kCycles - kTimedCycles)
            late += time;
        if (cycle == kSettlingCycles)
            settled = CountResources();
    }
    const Counts last = CountResources();

    ReportFigure("QZKA create, activate, idle, deactivate, delete: late (" +
                     CyclesText(kCycles - kTimedCycles + 1, kCycles) + ")",
                 Milliseconds(late) / kTimedCycles, "ms",
                 "early (" + CyclesText(kSettlingCycles + 1, kSettlingCycles + kTimedCycles) + ")",
                 Milliseconds(early) / kTimedCycles, AimText("no slower late than early"));
    struct Row
    {
        const char* what;
        size_t settled, last;
    };
    const Row rows[] = {
        {"heap bytes in use", settled.heapBytes, last.heapBytes},
        {"heap blocks in use", settled.heapBlocks, last.heapBlocks},
        {"handles", settled.handles, last.handles},
        {"GDI objects", settled.gdiObjects, last.gdiObjects},
        {"windows", settled.windows, last.windows},
    };
    bool grew = false;
    for (const Row& row : rows) {
        ReportFigure(std::string(row.what) + " " + AfterText(kCycles), static_cast<double>(row.last), "",
                     AfterText(kSettlingCycles), static_cast<double>(row.settled), AimValueAtMost(row.settled, ""));
        if (row.last > row.settled) {
            std::fprintf(stderr, "soak: %s grew from %zu to %zu\n", row.what, row.settled, row.last);
            grew = true;
        }
    }
    return peer.Stop() == 0 && !grew ? 0 : 1;
}

}  // namespace

int main()
{
    return RunRemovingEffectKeys(&Run);
}
