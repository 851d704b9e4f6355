// Translation between the plug-in's output and sound-mode controls and the output and sound modes
// by which the system effect keys its presets.
//
// Output modes: 1 small headphones, 2 small external speakers, 3 medium headphones, 4 medium
// external speakers, 5 large headphones, 6 large external speakers; 0 and 7 have no size.
// Size: 0 small, 1 medium, 2 large. Kind: 0 headphones, 1 external speakers.
#pragma once

#include <cstdint>

// 0 -> 1, 1 -> 0, 2 -> 2, 3 -> 3, any other -> -1. The same mapping converts back.
int32_t SoundModeToPresetIndex(int32_t soundMode);
// The same numbers as an unsigned value (-1 as its 32-bit pattern).
uint32_t SoundModeToPresetIndexUnsigned(int32_t soundMode);

// 1 + 2 x size + kind; 0 for any other size or kind.
int32_t OutputModeFromSize(int32_t size, int32_t kind);

bool IsNoOutputMode(int32_t outputMode);
bool IsHeadphonesMode(int32_t outputMode);
bool IsExternalSpeakersMode(int32_t outputMode);
bool IsSmallOutputMode(int32_t outputMode);
bool IsMediumOutputMode(int32_t outputMode);
bool IsLargeOutputMode(int32_t outputMode);
// The size of an output mode with a size; 0 for the others.
int32_t OutputModeToSizeClass(int32_t outputMode);
