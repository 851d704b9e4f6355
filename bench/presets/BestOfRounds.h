// The time of a piece of work as the best of several rounds, so that other work on the machine
// counts less.
#pragma once

#include <algorithm>
#include <chrono>

inline constexpr int kBenchRounds = 15;

template <typename Work>
double BestMilliseconds(Work work)
{
    double best = 1e300;
    for (int round = 0; round < kBenchRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}
