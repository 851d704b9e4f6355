// Times writing and reading the tagged image of the full render set (FullRenderSet.h) against
// copying the image's bytes.
// Each figure is the best of several rounds (BestOfRounds.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "BestOfRounds.h"
#include "FullRenderSet.h"

namespace {

void Print(const char* what, double ms, double copyMs)
{
    ReportFigure(std::string(what) + " the tagged image", ms, "ms", "plain copy of its bytes", copyMs, AimNone());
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
    const double writeMs = BestMilliseconds([&] {
        std::vector<uint8_t> written;
        sink = sink + (set.WriteBinary(written) ? written.back() : 1);
    });
    const double readMs = BestMilliseconds([&] {
        COxilAudioPresetSet read;
        sink = sink + (read.ReadBinary(image.data(), image.size(), true) ? read.GetPresetCount() : 1);
    });
    const double copyMs = BestMilliseconds([&] {
        std::vector<uint8_t> copy(image);
        sink = sink + copy[copy.size() / 2];
    });

    std::printf("tagged image of %d presets, %u parameters each: %zu bytes\n", set.GetPresetCount(),
                kParamsPerPreset, image.size());
    Print("write", writeMs, copyMs);
    Print("read", readMs, copyMs);
    return 0;
}
