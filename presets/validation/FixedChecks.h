// Checks with built-in parameters, values and messages, on one output mode and sound mode of a
// render set. Each appends its failures to the report; a missing set or preset makes it do
// nothing. Finding (o, s, m) means the first preset of output o, sound s and mask m.
#pragma once

#include <cstdint>
#include <string>

#include "OxilAudioPresetSet.h"

// Presence (must exist, or must not) and value of one parameter. Precision 1 compares exactly;
// precision p compares the values rounded at p (1000000: six decimal places). A missing
// parameter gets no value message.
void CheckParameter(std::string& report, bool checkPresence, bool checkValue, const COxilAudioPreset* preset,
                    uint32_t paramId, double expected, bool mustExist, int precision);
// Every parameter of a exists in b.
void CheckParamsContainedIn(std::string& report, const COxilAudioPreset* a, const COxilAudioPreset* b);
// Both directions, only when both presets are given.
void CheckSameParameterSet(std::string& report, const COxilAudioPreset* a, const COxilAudioPreset* b);

// The sub-preset with mask 1 << bitIndex exists.
void CheckSubPresetExists(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode,
                          int bitIndex);
// The base preset and its sub-presets with masks 1 to 32 exist.
void CheckPresetExists(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);

// The Off, Normal and Midnight sub-presets (masks 1, 2, 4) against the base's leveler switch.
void CheckLevelerSubPresets3(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);
// The LevelerOff, LevelerNormal and LevelerMidnight sub-presets (masks 4, 8, 16); LevelerOff is
// compared with the base only for major versions below 4.
void CheckLevelerSubPresets4(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode,
                             uint8_t majorVersion);
// The VolumeOff sub-preset (mask 2) against the base's volume switch.
void CheckVolumeOffSubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);
// The Off sub-preset (mask 1): not default, and on outputs from 1 every effect switched off.
void CheckOffSubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);
// The second equaliser's fixed values in the base preset.
void CheckPeqDefaults3(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);
// The second equaliser lives only in the default PEQ2 sub-preset (mask 32), with fixed values.
void CheckPeq2SubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode);
// At most one preset per output mode, sound mode and mask.
void CheckDuplicatePresets(std::string& report, const COxilAudioPresetSet* set);
