// The shape of a whole preset set against the layout its product type expects: the number of
// output modes, of sound modes per output mode and of sub types per output/sound pair, and the
// sound mode of each output mode's default base preset.
#pragma once

#include <cstdint>
#include <string>

#include "OxilAudioPresetSet.h"

// Appends every difference and answers true when it appended nothing. The output-mode count is
// checked only with checkOutputModeCount.
bool CheckSetStructure(const COxilAudioPresetSet& set, std::string& report, int32_t productType, bool renderExtended,
                       bool checkOutputModeCount, bool voiceExtended);
