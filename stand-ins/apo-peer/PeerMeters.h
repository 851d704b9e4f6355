// The system effect's side of the meter block: it publishes level values in the block's slots,
// rewriting them at a chosen rate the way a running effect refreshes its meters.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Handles.h"
#include "MeterIPC.h"

struct MeterPattern
{
    // 0: written once, at start.
    DWORD writesPerSecond = 0;
    // Every slot rises from 0.0 to 1.0 in steps of kRampStep, one step per write, then starts over.
    bool ramp = false;
    // Slot i gets values[i]; the slots after them are left alone.
    std::vector<float> values;
};

constexpr float kRampStep = 0.05f;
constexpr DWORD kMaxMeterWritesPerSecond = 1000;

// "RATE:ramp" or "RATE:V0,V1,..." (at most 17 finite values); false for anything else.
bool ParseMeterPattern(const std::string& text, MeterPattern& pattern);

class CPeerMeters
{
public:
    CPeerMeters() = default;
    ~CPeerMeters() { Stop(); }
    CPeerMeters(const CPeerMeters&) = delete;
    CPeerMeters& operator=(const CPeerMeters&) = delete;

    // Opens or creates the block, writes the pattern once and, with a rate, keeps writing it on a
    // thread of its own until Stop. False when the block cannot be opened.
    bool Start(const MeterPattern& pattern);
    void Stop();

private:
    void Write();
    // Runs on the publishing thread.
    static DWORD WINAPI PublishProc(void* meters);

    CMeterIPC m_block;
    MeterPattern m_pattern;
    unsigned m_step = 0;
    UniqueHandle m_stopEvent;
    UniqueHandle m_thread;
};
