// What the platform benchmarks share: timed blocks of rounds, and a run that leaves no effect keys
// behind.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

// Runs the rounds of one block and adds their time; false at the first round that fails.
inline bool TimeBlock(const std::function<bool(int)>& round, int rounds, Clock::duration& total)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (!round(i))
            return false;
    }
    total += Clock::now() - start;
    return true;
}

// Blocks of the works alternate, in their order, so that a change of the machine's load touches
// all alike; each figure is the average time of one round of a work, in microseconds, in the works'
// order. False when a round failed.
inline bool TimeAlternatingBlocks(const std::vector<std::function<bool(int)>>& works, int blocks, int roundsPerBlock,
                                  std::vector<double>& us)
{
    std::vector<Clock::duration> times(works.size());
    for (int block = 0; block < blocks; ++block) {
        for (size_t i = 0; i < works.size(); ++i) {
            if (!TimeBlock(works[i], roundsPerBlock, times[i]))
                return false;
        }
    }
    const double rounds = double(blocks) * roundsPerBlock;
    us.clear();
    for (const Clock::duration& time : times)
        us.push_back(std::chrono::duration<double, std::micro>(time).count() / rounds);
    return true;
}

// The floor's blocks and the work's, alternating.
inline bool TimeAlternatingBlocks(const std::function<bool(int)>& floor, const std::function<bool(int)>& work,
                                  int blocks, int roundsPerBlock, double& floorUs, double& workUs)
{
    std::vector<double> us;
    if (!TimeAlternatingBlocks({floor, work}, blocks, roundsPerBlock, us))
        return false;
    floorUs = us[0];
    workUs = us[1];
    return true;
}

// The benchmark's answer, after removing the effect keys it wrote.
inline int RunRemovingEffectKeys(int (*run)())
{
    const int result = run();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
    return result;
}

// A plain copy of a bitmap of a window's size into another: the floor of the drawing benchmarks.
class WindowSizedCopy
{
public:
    WindowSizedCopy(int width, int height)
        : m_width(width), m_height(height), m_from(CreateCompatibleDC(nullptr)), m_to(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_fromBitmap = CreateDIBSection(m_from, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_toBitmap = CreateDIBSection(m_to, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_fromBefore = SelectObject(m_from, m_fromBitmap);
        m_toBefore = SelectObject(m_to, m_toBitmap);
    }
    ~WindowSizedCopy()
    {
        SelectObject(m_from, m_fromBefore);
        SelectObject(m_to, m_toBefore);
        DeleteObject(m_fromBitmap);
        DeleteObject(m_toBitmap);
        DeleteDC(m_from);
        DeleteDC(m_to);
    }
    WindowSizedCopy(const WindowSizedCopy&) = delete;
    WindowSizedCopy& operator=(const WindowSizedCopy&) = delete;

    // One copy, as a round of TimeBlock.
    bool operator()(int) const
    {
        const bool copied = BitBlt(m_to, 0, 0, m_width, m_height, m_from, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        return copied;
    }

    // That part of the bitmap into another DC, at the same place.
    bool CopyTo(HDC dc, const RECT& part) const
    {
        return BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, m_from, part.left,
                      part.top, SRCCOPY) != FALSE;
    }

private:
    int m_width;
    int m_height;
    HDC m_from;
    HDC m_to;
    HBITMAP m_fromBitmap = nullptr;
    HBITMAP m_toBitmap = nullptr;
    HGDIOBJ m_fromBefore = nullptr;
    HGDIOBJ m_toBefore = nullptr;
};
