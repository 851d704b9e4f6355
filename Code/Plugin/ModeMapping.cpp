/*
 * Plain arithmetic on mode numbers, with no state. The size and kind tests share one range check,
 * so a number such as 8 or -1 answers false to every predicate here, IsNoOutputMode included.
 */
#include "ModeMapping.h"

namespace {

// The system effect's preset order puts the sound modes 0 and 1 the other way round.
constexpr int32_t kPresetIndexOfSoundMode[] = {1, 0, 2, 3};

constexpr bool HasSize(int32_t outputMode)
{
    return outputMode >= 1 && outputMode <= 6;
}

} // namespace

int32_t SoundModeToPresetIndex(int32_t soundMode)
{
    if (soundMode < 0 || soundMode > 3)
        return -1;
    return kPresetIndexOfSoundMode[soundMode];
}

uint32_t SoundModeToPresetIndexUnsigned(int32_t soundMode)
{
    return static_cast<uint32_t>(SoundModeToPresetIndex(soundMode));
}

int32_t OutputModeFromSize(int32_t size, int32_t kind)
{
    if (size < 0 || size > 2 || kind < 0 || kind > 1)
        return 0;
    // Size 2 with kind 1 gives 1 + 4 + 1 = 6; OutputModeToSizeClass turns it back as (6 - 1) / 2 =
    // 2.
    return 1 + 2 * size + kind;
}

bool IsNoOutputMode(int32_t outputMode)
{
    return outputMode == 0 || outputMode == 7;
}

bool IsHeadphonesMode(int32_t outputMode)
{
    return HasSize(outputMode) && outputMode % 2 == 1;
}

bool IsExternalSpeakersMode(int32_t outputMode)
{
    return HasSize(outputMode) && outputMode % 2 == 0;
}

int32_t OutputModeToSizeClass(int32_t outputMode)
{
    return HasSize(outputMode) ? (outputMode - 1) / 2 : 0;
}

bool IsSmallOutputMode(int32_t outputMode)
{
    // The range check is needed because OutputModeToSizeClass also gives 0 for modes without a
    // size; mode 0 would otherwise count as small.
    return HasSize(outputMode) && OutputModeToSizeClass(outputMode) == 0;
}

bool IsMediumOutputMode(int32_t outputMode)
{
    return HasSize(outputMode) && OutputModeToSizeClass(outputMode) == 1;
}

bool IsLargeOutputMode(int32_t outputMode)
{
    return HasSize(outputMode) && OutputModeToSizeClass(outputMode) == 2;
}
