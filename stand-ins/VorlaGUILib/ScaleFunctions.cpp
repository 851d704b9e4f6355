// State <-> real-world conversions of the scale types, and the display functions.
//
// How a state relates to a real-world value. A state is a position on the scale, 0 at the
// declared Minimum; the host passes whole states, the controls step by one state, text entry
// rounds to the nearest whole state, and the equaliser graph is drawn in states of the gain
// scale. Every caller goes through the functions below, so the relation is the same everywhere.
// - "toggle": Resolution positions, spread evenly from Minimum to Maximum:
//       value = Minimum + (Maximum - Minimum) x state / (Resolution - 1);
//   a value converts to the nearest position. A range of 0 to 0 has every position at 0.
// - "linear": one state per Resolution, counted from Minimum towards Maximum (a range declared
//   from high to low counts down), so the highest state is |Maximum - Minimum| / Resolution:
//       value = Minimum + (Maximum - Minimum) x state / highest;
//   the state of a value is not rounded.
// - "logarithmic": as many whole states as the linear scale of that Resolution, spread evenly
//   over the logarithm of the value:
//       value = Minimum x (Maximum / Minimum)^(state / highest);
//   a value at or below 0 lies infinitely far below the range. A range that does not lie above
//   0 is taken as linear.
// The conversions do not clamp: a state beyond the ends stands for a value beyond the range (the
// list keeps unusual declared values as they stand). UpdateParamState keeps a new state within
// the range; ValidateRealWorld answers whether a value lies within it.
#include "ScaleFunctions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace voScale {

namespace {

double Span(const sSCALE_INFO* s)
{
    return s->m_maximum - s->m_minimum;
}

double LinearToRealWorld(double state, sSCALE_INFO* s)
{
    if (s->m_lastState <= 0.0)
        return s->m_minimum;
    return s->m_minimum + Span(s) * state / s->m_lastState;
}

double LinearToState(double value, sSCALE_INFO* s)
{
    if (s->m_lastState <= 0.0 || Span(s) == 0.0)
        return 0.0;
    return (value - s->m_minimum) / Span(s) * s->m_lastState;
}

// A toggle's positions lie where a linear scale's whole states would; a value takes the nearest.
double ToggleToState(double value, sSCALE_INFO* s)
{
    return std::floor(LinearToState(value, s) + 0.5);
}

double LogToRealWorld(double state, sSCALE_INFO* s)
{
    if (s->m_lastState <= 0.0)
        return s->m_minimum;
    return s->m_minimum * std::pow(s->m_maximum / s->m_minimum, state / s->m_lastState);
}

double LogToState(double value, sSCALE_INFO* s)
{
    if (value <= 0.0)
        return -std::numeric_limits<double>::infinity();
    if (s->m_lastState <= 0.0 || s->m_maximum == s->m_minimum)
        return 0.0;
    return s->m_lastState * std::log(value / s->m_minimum) / std::log(s->m_maximum / s->m_minimum);
}

// Steps of the given size over the range; a tiny margin keeps 18 / 0.1 at 180 steps.
double StepsOver(double span, double resolution)
{
    if (!(resolution > 0.0))
        return span != 0.0 ? 1.0 : 0.0;
    return std::fabs(span) / resolution;
}

// The number of states as the parameter's 32-bit count holds it. A scale of more states than that
// (a tiny resolution over a wide range, a switch of more positions) reports INT32_MAX states; its
// conversions still reach every state. No number (a NaN range) counts as one state.
int32_t StateCount(double states)
{
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    if (!(states >= 1.0))
        return 1;
    return states >= static_cast<double>(kMost) ? kMost : static_cast<int32_t>(states);
}

struct ScaleType
{
    const char* name;
    EParamType type;
    StateToRealWorldFunc toRealWorld;
    RealWorldToStateFunc toState;
};

const ScaleType kScaleTypes[] = {
    {"toggle", eParamTypeToggle, LinearToRealWorld, ToggleToState},
    {"linear", eParamTypeLinear, LinearToRealWorld, LinearToState},
    {"logarithmic", eParamTypeLogarithmic, LogToRealWorld, LogToState},
};

void Install(sCONTROL_PARAM& p, const ScaleType& type, double minimum, double maximum, double resolution)
{
    sSCALE_INFO& s = p.m_scale;
    s.m_minimum = minimum;
    s.m_maximum = maximum;
    s.m_resolution = resolution;
    p.m_type = type.type;
    p.m_stateToRealWorld = type.toRealWorld;
    p.m_realWorldToState = type.toState;
    p.m_stateStep = 1.0;
    if (type.type == eParamTypeToggle) {
        const double positions = std::floor(resolution + 0.5);
        s.m_lastState = positions > 1.0 ? positions - 1.0 : 0.0;
        p.m_numStates = StateCount(positions);
        s.m_step = s.m_lastState > 0.0 ? (maximum - minimum) / s.m_lastState : 0.0;
        return;
    }
    const double steps = StepsOver(maximum - minimum, resolution);
    const double whole = std::floor(steps + 1e-9);
    // Only whole states reach a logarithmic scale's ends; a linear one may end between two.
    s.m_lastState = type.type == eParamTypeLogarithmic ? whole : steps;
    p.m_numStates = StateCount(whole + 1.0);
    s.m_step = s.m_lastState > 0.0 ? (maximum - minimum) / s.m_lastState : 0.0;
}

// Text without a lone minus sign on a value that shows as zero.
void Format(double value, int decimals, std::string& text)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    const char* shown = buffer;
    if (buffer[0] == '-' && std::strspn(buffer + 1, "0.") == std::strlen(buffer + 1))
        ++shown;
    text = shown;
}

void DisplayState(double state, double, std::string& text)
{
    Format(std::floor(state + 0.5), 0, text);
}

void DisplayFloat0(double, double value, std::string& text)
{
    Format(value, 0, text);
}

void DisplayFloat1(double, double value, std::string& text)
{
    Format(value, 1, text);
}

void DisplayFloat2(double, double value, std::string& text)
{
    Format(value, 2, text);
}

// A meter's held level in dB.
void DisplayVuHold(double, double value, std::string& text)
{
    Format(value, 1, text);
}

// The parameter's text stays as it is (label parameters).
void DisplayIgnore(double, double, std::string&) {}

} // namespace

bool SetScale(sCONTROL_PARAM& param, const std::string& type, double minimum, double maximum, double resolution)
{
    for (const ScaleType& known : kScaleTypes) {
        if (type != known.name)
            continue;
        const bool aboveZero = minimum > 0.0 && maximum > 0.0;
        const ScaleType& used = known.type == eParamTypeLogarithmic && !aboveZero ? kScaleTypes[1] : known;
        Install(param, used, minimum, maximum, resolution);
        param.m_scaleType = type;
        DeriveStates(param);
        return true;
    }
    return false;
}

void SetUserScale(sCONTROL_PARAM& param, const std::string& type, const sUserScaleFunctions& functions,
                  double minimum, double maximum, double resolution)
{
    Install(param, kScaleTypes[1], minimum, maximum, resolution);
    param.m_type = eParamTypeUser;
    param.m_scaleType = type;
    param.m_stateToRealWorld = functions.stateToRealWorld;
    param.m_realWorldToState = functions.realWorldToState;
    DeriveStates(param);
}

void DeriveStates(sCONTROL_PARAM& p)
{
    if (p.m_realWorldToState == nullptr)
        return;
    for (int s = 0; s < kNumSetups; ++s)
        p.m_state[s] = p.m_realWorldToState(p.m_realWorld[s], &p.m_scale);
    p.m_resetState = p.m_realWorldToState(p.m_resetRealWorld, &p.m_scale);
    p.m_initialState = p.m_realWorldToState(p.m_initialRealWorld, &p.m_scale);
}

void StateRange(const sCONTROL_PARAM& p, double& lowest, double& highest)
{
    lowest = 0.0;
    highest = p.m_type == eParamTypeUser ? p.RealWorldToState(p.m_scale.m_maximum) : p.m_scale.m_lastState;
    if (highest < lowest)
        std::swap(lowest, highest);
}

void AddDisplayFunctions(std::map<std::string, DisplayFunc>& functions)
{
    functions["DisplayState"] = DisplayState;
    functions["DisplayFloat0"] = DisplayFloat0;
    functions["DisplayFloat1"] = DisplayFloat1;
    functions["DisplayFloat2"] = DisplayFloat2;
    functions["DisplayVuHold"] = DisplayVuHold;
    functions["DisplayIgnore"] = DisplayIgnore;
}

} // namespace voScale
