// Times the full validator of the largest edition (OxilAudio 4.x) on the full render set
// (FullRenderSet.h), on its first half and on its first quarter: the time should grow with
// presets times parameters, so the time per preset parameter should stay about the same.
// Each figure is the best of several rounds, each on a fresh copy (the validator sorts parameter
// lists), so that other work on the machine counts less.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchReport.h"
#include "EditionValidators.h"
#include "FullRenderSet.h"

namespace {

constexpr int kRounds = 15;

COxilAudioPresetSet FirstPresets(const COxilAudioPresetSet& full, int count)
{
    COxilAudioPresetSet part;
    part.productType = full.productType;
    part.versionMajor = full.versionMajor;
    for (int i = 0; i < count; ++i)
        part.AddPresetCopy(*full.GetPreset(i));
    return part;
}

size_t LineCount(const std::string& report)
{
    size_t lines = 0;
    for (size_t at = 0; (at = report.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    return lines;
}

double BestMilliseconds(const COxilAudioPresetSet& set, size_t& lines)
{
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        COxilAudioPresetSet copy(set);
        const auto start = std::chrono::steady_clock::now();
        const std::string report = ValidateOxilAudio4Set(copy);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        lines = LineCount(report);
    }
    return best;
}

} // namespace

int main()
{
    const COxilAudioPresetSet full = FullRenderSet();
    const int presets = full.GetPresetCount();
    std::printf("OxilAudio 4.x validator, %u parameters a preset\n", kParamsPerPreset);
    // The quarter first: the larger sets are compared with its time grown in proportion.
    const int quarter = presets / 4;
    double quarterMs = 0;
    for (int count : {quarter, presets / 2, presets}) {
        size_t lines = 0;
        const double ms = BestMilliseconds(FirstPresets(full, count), lines);
        const double nsPerParam = ms * 1e6 / (static_cast<double>(count) * kParamsPerPreset);
        std::printf("%4d presets %9.3f ms   %6.1f ns a preset parameter   %5zu report lines\n", count, ms, nsPerParam,
                    lines);
        const std::string figure = "4.x validator, " + std::to_string(count) + " presets";
        const BenchAim linear = AimText("linear in presets x parameters (ratio about 1 or below)");
        if (count == quarter) {
            quarterMs = ms;
            ReportFigure(figure, ms, "ms", linear);
        } else {
            ReportFigure(figure, ms, "ms", std::to_string(quarter) + " presets' time x " + std::to_string(count) + "/" +
                         std::to_string(quarter), quarterMs * count / quarter, linear);
        }
    }
    return 0;
}
