// How a benchmark of a Wine operation counts the wineserver requests the operation makes, and
// reports them beside the number the operation must make. Under Wine every registry, event or
// window call is one request to the server; unlike a time, the count does not drift with the
// machine's load, so a regression shows as a larger count.
//
// A benchmark registered with COUNT_REQUESTS (vorla_add_bench) runs twice, through
// tools/wine-bench.sh. The first run is the counting run: the wineserver traces every request
// (WINEDEBUG=+server) and CountingRequests() answers true. The benchmark sets itself up as always,
// calls CountRequests for each counted operation, which does a few rounds of it, each between two
// markers, and then ends without timing anything. The runner counts the requests that the
// markers' thread makes between them (each marker is one failed open of a named event whose name
// holds the label, so it shows in the trace and leaves nothing behind). Every round must give the
// same count; the runner warns when they differ and keeps the smallest. The second run is the
// normal one: it gets the counts in VORLA_BENCH_REQUESTS, CountRequests does nothing, and
// ReportRequests prints each count as a figure through BenchReport.h, with the number of requests
// that the calls the operation must make cost as its floor, for example
//   requests per slider change: 16 requests   floor (forced): 14 requests, ratio 1.14   aim: ...
// In a benchmark, after its warm-up (a round is what TimeBlock times; it runs on the calling thread,
// and only that thread's requests count):
//   if (!CountRequests("slider-change", sliderChange))
//       return 1;
//   if (!CountingRequests()) {
//       ... time and report as before ...
//       ReportRequests("requests per slider change", "slider-change", kForced, "forced: ...");
//   }
// Labels are made of letters, digits and '-'.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "BenchReport.h"

// The rounds of each counted operation in the counting run.
constexpr int kCountedRounds = 3;

// What one exchange over the effect's channel must ask of the server, one request each: take the
// "_Sync" mutex, look at "_Ready" and "_Read" at once, set "_Ready" and wait for "_Read", reset
// "_Read", release the mutex.
constexpr int kForcedExchangeRequests = 5;

// What one VorlaFX_SetParameter must ask of the server, one request each but the exchange: the probe
// for another client's exclusive use, the write of the live value, the exchange, setting the
// parameter-change event.
constexpr int kForcedSetParameterRequests = 1 + 1 + kForcedExchangeRequests + 1;

inline bool CountingRequests()
{
    return GetEnvironmentVariableA("VORLA_BENCH_COUNTING", nullptr, 0) != 0;
}

namespace benchrequests {

inline void Mark(const char* which, const char* label)
{
    const std::string name = std::string("VorlaBenchRequests.") + which + "." + label;
    // The name exists nowhere: one request, and no handle to close.
    if (HANDLE found = OpenEventA(SYNCHRONIZE, FALSE, name.c_str()))
        CloseHandle(found);
}

} // namespace benchrequests

// In the counting run: rounds 0 to kCountedRounds - 1 of the operation, each between the label's
// markers, on the calling thread, each after prepare (outside the markers) when one is given;
// false at the first round or preparation that fails. Otherwise nothing, true.
inline bool CountRequests(const char* label, const std::function<bool(int)>& prepare,
                          const std::function<bool(int)>& round)
{
    if (!CountingRequests())
        return true;
    for (int i = 0; i < kCountedRounds; ++i) {
        if (prepare && !prepare(i)) {
            std::fprintf(stderr, "bench: a counted round of %s could not be prepared\n", label);
            return false;
        }
        benchrequests::Mark("begin", label);
        const bool done = round(i);
        benchrequests::Mark("end", label);
        if (!done) {
            std::fprintf(stderr, "bench: a counted round of %s failed\n", label);
            return false;
        }
    }
    return true;
}

inline bool CountRequests(const char* label, const std::function<bool(int)>& round)
{
    return CountRequests(label, nullptr, round);
}

// Runs the operation once, between the label's markers in the counting run: for what a process
// does only once (its first window, say). Called again with the same label, it counts another
// round. The operation's answer.
inline bool CountOnce(const char* label, const std::function<bool()>& operation)
{
    if (!CountingRequests())
        return operation();
    benchrequests::Mark("begin", label);
    const bool done = operation();
    benchrequests::Mark("end", label);
    return done;
}

// The label's count from the counting run, or -1 when there is none. The runner passes the counts
// as "label=count label=count ...".
inline int CountedRequests(const char* label)
{
    char counts[4096];
    const DWORD length = GetEnvironmentVariableA("VORLA_BENCH_REQUESTS", counts, sizeof counts);
    if (length == 0 || length >= sizeof counts)
        return -1;
    const size_t labelLength = std::strlen(label);
    for (const char* entry = counts; *entry != '\0';) {
        const char* end = std::strchr(entry, ' ');
        if (end == nullptr)
            end = entry + std::strlen(entry);
        if (static_cast<size_t>(end - entry) > labelLength && std::strncmp(entry, label, labelLength) == 0 &&
            entry[labelLength] == '=')
            return std::atoi(entry + labelLength + 1);
        entry = *end == ' ' ? end + 1 : end;
    }
    return -1;
}

// The label's count from the counting run as a figure, beside the requests the operation must
// make (forcedName says which calls they are); its aim is to make no more than those.
inline void ReportRequests(const std::string& figure, const char* label, int forced, const std::string& forcedName)
{
    const int count = CountedRequests(label);
    if (count < 0) {
        std::printf("%s: not counted (run through ctest or tools/bench.sh)   forced: %d requests\n", figure.c_str(),
                    forced);
        std::fflush(stdout);
        return;
    }
    ReportFigure(figure, count, "requests", forcedName, forced, AimValueAtMost(forced, "requests"));
}

// The label's count from the counting run as a figure without a floor, for an operation whose
// requests no list of calls fixes; nothing when there is no count.
inline void ReportRequests(const std::string& figure, const char* label)
{
    const int count = CountedRequests(label);
    if (count >= 0)
        ReportFigure(figure, count, "requests", AimNone());
}
