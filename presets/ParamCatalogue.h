// The effect parameter identifiers: their identifier texts and display names, and the positions of
// the render and capture preset parameter lists that preset files use.
#pragma once

#include <cstdint>
#include <string>

// "OXAP_BYPASS_ALL" for 1; "<Unknown %d>" for a number that names no parameter.
std::string GetParamIdentifier(uint32_t id);
// "TREBLE EFFECT" for 7; unknown numbers as above.
std::string GetParamDisplayName(uint32_t id);

// Positions 0 to 392 of a render list and 0 to 109 of a capture list. A position without a
// parameter prints "Unknown Param %d\n" to standard output and leaves the identifier untouched.
bool RenderPluginParamToApoParam(int position, uint32_t& id);
bool CapturePluginParamToApoParam(int position, uint32_t& id);
