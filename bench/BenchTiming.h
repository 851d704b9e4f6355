// What the platform benchmarks share: timed blocks of rounds, and a run that leaves no effect keys
// behind.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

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

// The benchmark's answer, after removing the effect keys it wrote.
inline int RunRemovingEffectKeys(int (*run)())
{
    const int result = run();
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vorla Audio");
    return result;
}
