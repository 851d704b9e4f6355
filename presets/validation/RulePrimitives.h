// Rules on product identity, preset existence, names, default flags and parameter agreement
// between presets. Each takes the set and the report first, appends every failure and answers
// true only when it appended nothing. The selected presets are those the pattern selects, in the
// set's order; the listed identifiers those of its fourth field, ascending.
#pragma once

#include <cstdint>
#include <string>

#include "OxilAudioPresetSet.h"

// The product type is the voice product's, 4.
bool CheckProductType(const COxilAudioPresetSet& set, std::string& report);
// The major version is 1, and the minor version matches unless it is -1.
bool CheckProductVersion(const COxilAudioPresetSet& set, std::string& report, int32_t minorVersion);
// Outputs 0 and 1, sound modes 0 to 2: the base preset and the sub-presets of type numbers 1 to 3
// (masks 1, 2 and 4).
bool CheckPresetsExist(const COxilAudioPresetSet& set, std::string& report);
// Every selected preset carries exactly this name.
bool CheckPresetNames(const COxilAudioPresetSet& set, std::string& report, const char* pattern, const char* name);
// Every selected preset is default, or every one is not.
bool CheckDefaultFlags(const COxilAudioPresetSet& set, std::string& report, const char* pattern, bool mustBeDefault);
// Per output mode exactly one base preset is default; of two base presets of one output and
// sound mode the later counts.
void CheckOneDefaultPerOutput(const COxilAudioPresetSet& set, std::string& report);
// The selected presets agree with the first in their listed parameters (listedOnly) or in all the
// others, identifiers and values. Sorts the parameters of the selected presets.
bool CheckParamsMatch(COxilAudioPresetSet& set, std::string& report, const char* pattern, bool listedOnly);
// The listed parameters of every selected sub-preset equal its base preset's value less the
// offset, at six decimal places. Sorts the parameters of the selected presets.
bool CheckParamsAgainstBase(COxilAudioPresetSet& set, std::string& report, const char* pattern, double offset);
