// Rules that relate the presets of one output/sound pair to each other: the base preset (mask 0)
// and its sub-presets, whose default flag marks the ones that apply by default. Each takes the set
// and the report first and answers true when it appended nothing.
#pragma once

#include <string>

#include "OxilAudioPresetSet.h"

// While a type-number-4 sub-preset of a pair is default, the base preset holds parameter 17 at
// the minimum or above (a NaN passes).
bool CheckParamMinimum(const COxilAudioPresetSet& set, std::string& report, double minimum);
// The listed parameters hold the value on each pair's subject: the last default preset of the
// pair, or with baseMode its base preset. The pair is examined when a preset of it is default, or
// with whenNotDefault (and baseMode) when none is.
bool CheckParamEquals(const COxilAudioPresetSet& set, std::string& report, const char* pattern, double value,
                      bool baseMode, bool whenNotDefault);
// A default sub-preset of type number 3 to 5 holds only parameters of its base preset, with the
// base preset's values. Sorts the parameters of the presets it compares.
bool CheckSubPresetsMatchBase(COxilAudioPresetSet& set, std::string& report);
// When a base preset holds parameter 153 at 0, each of its type-number-3 sub-presets is default.
// Sorts the parameters of the base presets.
bool CheckDefaultWhenBaseOff(COxilAudioPresetSet& set, std::string& report);
