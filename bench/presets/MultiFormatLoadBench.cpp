// Times LoadFromMemory of the full render set's tagged image, which passes the legacy, XML and
// driver-text readers before the tagged reader takes it, against ReadBinary alone on the same
// bytes: the earlier readers must turn a binary image away quickly.
#include <cstdint>
#include <cstdio>
#include <vector>

#ifdef _WIN32
#include <objbase.h>
#endif

#include "BenchReport.h"
#include "BestOfRounds.h"
#include "FullRenderSet.h"
#include "OxilAudioPresetSet.h"

int main()
{
#ifdef _WIN32
    // The XML reader runs only on a thread with COM, as it does for its callers.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::printf("COM could not be initialised\n");
        return 1;
    }
#endif
    const COxilAudioPresetSet set = FullRenderSet();
    std::vector<uint8_t> image;
    COxilAudioPresetSet check;
    if (!set.WriteBinary(image) || !check.LoadFromMemory(image.data(), image.size(), nullptr) || check != set ||
        check.GetPresetCount() != set.GetPresetCount()) {
        std::printf("the full render set did not load back from its image\n");
        return 1;
    }

    volatile int sink = 0;  // keeps every result in use
    const double loadMs = BestMilliseconds([&] {
        COxilAudioPresetSet loaded;
        sink = sink + (loaded.LoadFromMemory(image.data(), image.size(), nullptr) ? loaded.GetPresetCount() : 1);
    });
    const double readMs = BestMilliseconds([&] {
        COxilAudioPresetSet read;
        sink = sink + (read.ReadBinary(image.data(), image.size(), true) ? read.GetPresetCount() : 1);
    });

    std::printf("tagged image of %d presets, %u parameters each: %zu bytes\n", set.GetPresetCount(),
                kParamsPerPreset, image.size());
    ReportFigure("LoadFromMemory of the tagged image", loadMs, "ms", "ReadBinary alone", readMs, AimRatioAtMost(1.2));
#ifdef _WIN32
    CoUninitialize();
#endif
    return 0;
}
