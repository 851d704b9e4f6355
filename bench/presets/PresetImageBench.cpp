// Times writing and reading the tagged image of the full render set (FullRenderSet.h) against
// copying the image's bytes: both come down to one pass over the image's bytes and the lists of
// the presets, so the aims are small multiples of the copy.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BestOfRounds.h"
#include "FullRenderSet.h"

namespace {

// Each figure is the best of this many rounds, the three pieces of work taking turns.
constexpr int kRounds = 61;

void Print(const char* what, double ms, double copyMs, double aim)
{
    ReportFigure(std::string(what) + " the tagged image", ms, "ms", "plain copy of its bytes", copyMs,
                 AimRatioAtMost(aim));
}

} // namespace

int main()
{
    const COxilAudioPresetSet set = FullRenderSet();
    std::vector<uint8_t> image;
    if (!set.WriteBinary(image)) {
        std::printf("the full render set could not be written\n");
        return 1;
    }

    COxilAudioPresetSet check;
    if (!check.ReadBinary(image.data(), image.size(), true) || check.GetPresetCount() != set.GetPresetCount() ||
        check != set) {
        std::printf("the image did not read back as the set\n");
        return 1;
    }

    volatile unsigned sink = 0;  // keeps every result in use
    const std::vector<double> best = BestMillisecondsTakingTurns(
        {[&] {
             std::vector<uint8_t> written;
             sink = sink + (set.WriteBinary(written) ? written.back() : 1);
         },
         [&] {
             COxilAudioPresetSet read;
             sink = sink + (read.ReadBinary(image.data(), image.size(), true) ? read.GetPresetCount() : 1);
         },
         [&] {
             std::vector<uint8_t> copy(image);
             sink = sink + copy[copy.size() / 2];
         }},
        kRounds);
    const double writeMs = best[0], readMs = best[1], copyMs = best[2];

    std::printf("tagged image of %d presets, %u parameters each: %zu bytes\n", set.GetPresetCount(),
                kParamsPerPreset, image.size());
    // The aims are the native build's: under Wine the copy takes its memory fresh from the system
    // each time and is slower, so that they hold there with room to spare.
    Print("write", writeMs, copyMs, 3);
    Print("read", readMs, copyMs, 4);
    return 0;
}
