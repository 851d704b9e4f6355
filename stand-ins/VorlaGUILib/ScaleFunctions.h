// The scale types and display functions that the library knows by name.
#pragma once

#include <map>
#include <string>

#include "ControlParam.h"

namespace voScale {

// Gives the parameter the scale of that type; false for a type the library does not know.
// Real-world values stay; the states are derived from them again.
bool SetScale(sCONTROL_PARAM& param, const std::string& type, double minimum, double maximum, double resolution);
// A scale of the algorithm's own conversion functions.
void SetUserScale(sCONTROL_PARAM& param, const std::string& type, const sUserScaleFunctions& functions,
                  double minimum, double maximum, double resolution);
// Derives every state (both setups, reset, initial) from its real-world value.
void DeriveStates(sCONTROL_PARAM& param);

// The lowest and highest state of the parameter's range.
void StateRange(const sCONTROL_PARAM& param, double& lowest, double& highest);

// "DisplayState", "DisplayFloat0", "DisplayFloat1", "DisplayFloat2", "DisplayVuHold", "DisplayIgnore".
void AddDisplayFunctions(std::map<std::string, DisplayFunc>& functions);

} // namespace voScale
