// How every benchmark reports a figure: one line for a person and one machine line, which
// tools/bench.sh collects from all benchmarks into one table.
//
// A figure is what the benchmark measured, beside the floor it is compared with (the same work done
// bare, measured in the same run) when it has one, and the aim the benchmark states for it. The
// machine line is tab-separated:
//   BENCH <figure> <value> <unit> <floor name> <floor> <ratio> <aim> <verdict>
// with the floor fields "-" when there is no floor, and the verdict "met", "missed" or "-" (an aim
// without a bound that can be checked, or no aim).
//
// To fit a new benchmark: include "BenchReport.h" (vorla_add_bench puts bench/ on the include
// path) and call ReportFigure once per figure, with the aim its comment states (AimRatioAtMost,
// AimValueAtMost, AimText, or AimNone). Nothing else is needed: tools/bench.sh finds every program
// labelled "bench" and reads its lines.
//
// Request counts: a benchmark of a Wine operation also reports how many wineserver requests the
// operation makes, beside the number that the calls it must make cost, as a figure of unit
// "requests" whose floor is that forced number; a regression then shows as a count, which does not
// drift with the machine's load. BenchRequests.h says how: register the benchmark with
// COUNT_REQUESTS, run each counted operation through CountRequests after the warm-up, time nothing
// when CountingRequests() answers true, and report each count with ReportRequests.
#pragma once

#include <cstdio>
#include <string>

struct BenchAim
{
    enum Bound { kNoBound, kRatioBound, kValueBound };
    std::string text;       // as a person reads it
    Bound bound = kNoBound;
    double most = 0;        // the largest ratio to the floor, or the largest figure in its unit, that meets it
};

inline BenchAim AimNone()
{
    return {"none stated"};
}

// An aim that no single figure can check (for example how two figures relate).
inline BenchAim AimText(const std::string& text)
{
    return {text};
}

inline BenchAim AimRatioAtMost(double ratio)
{
    char text[64];
    std::snprintf(text, sizeof text, "at most %g times the floor", ratio);
    return {text, BenchAim::kRatioBound, ratio};
}

inline BenchAim AimValueAtMost(double value, const char* unit)
{
    char text[64];
    std::snprintf(text, sizeof text, "at most %g %s", value, unit);
    return {text, BenchAim::kValueBound, value};
}

namespace benchreport {

inline const char* Verdict(const BenchAim& aim, double value, double ratio, bool hasFloor)
{
    if (aim.bound == BenchAim::kRatioBound && hasFloor)
        return ratio <= aim.most ? "met" : "missed";
    if (aim.bound == BenchAim::kValueBound)
        return value <= aim.most ? "met" : "missed";
    return "-";
}

inline void Report(const std::string& figure, double value, const char* unit, const std::string& floorName,
                   double floor, bool hasFloor, const BenchAim& aim)
{
    const double ratio = hasFloor && floor != 0 ? value / floor : 0;
    const char* verdict = Verdict(aim, value, ratio, hasFloor);
    std::string line = figure + ": ";
    char number[64];
    std::snprintf(number, sizeof number, "%.4g %s", value, unit);
    line += number;
    if (hasFloor) {
        std::snprintf(number, sizeof number, "%.4g %s, ratio %.2f", floor, unit, ratio);
        line += "   floor (" + floorName + "): " + number;
    }
    line += "   aim: " + aim.text;
    if (verdict[0] != '-')
        line += std::string(" (") + verdict + ")";
    std::printf("%s\n", line.c_str());
    if (hasFloor)
        std::printf("BENCH\t%s\t%.6g\t%s\t%s\t%.6g\t%.4g\t%s\t%s\n", figure.c_str(), value, unit, floorName.c_str(),
                    floor, ratio, aim.text.c_str(), verdict);
    else
        std::printf("BENCH\t%s\t%.6g\t%s\t-\t-\t-\t%s\t%s\n", figure.c_str(), value, unit, aim.text.c_str(), verdict);
    std::fflush(stdout);
}

} // namespace benchreport

// A figure beside its floor, both in the figure's unit.
inline void ReportFigure(const std::string& figure, double value, const char* unit, const std::string& floorName,
                         double floor, const BenchAim& aim)
{
    benchreport::Report(figure, value, unit, floorName, floor, true, aim);
}

// A figure without a floor.
inline void ReportFigure(const std::string& figure, double value, const char* unit, const BenchAim& aim)
{
    benchreport::Report(figure, value, unit, "", 0, false, aim);
}
