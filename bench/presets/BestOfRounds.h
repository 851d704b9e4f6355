// The time of a piece of work as the best of several rounds, so that other work on the machine
// counts less.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

inline constexpr int kBenchRounds = 15;

// The best time of each piece of work, the pieces taking turns round by round: a change of the
// machine's load then touches a figure and its floor alike.
inline std::vector<double> BestMillisecondsTakingTurns(const std::vector<std::function<void()>>& works,
                                                       int rounds = kBenchRounds)
{
    std::vector<double> best(works.size(), 1e300);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < works.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            works[i]();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
        }
    return best;
}

inline double BestMilliseconds(const std::function<void()>& work)
{
    return BestMillisecondsTakingTurns({work})[0];
}
