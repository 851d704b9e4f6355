// Parameter bodies: conversions through the scale, validation, scales set by the program,
// disabled modes and the graph buffers.
#include "ControlParam.h"

#include <cmath>

#include "ParamExtension.h"
#include "ParamRegistration.h"
#include "ScaleFunctions.h"

// Keeps a parameter both as a state and as a real-world value and ties the two together through a
// scale. A new parameter is a label without conversion functions, so until these are set
// RealWorldToState answers 0 and ValidateRealWorld refuses the value. The scale setters hand the
// whole object to voScale::SetScale. Disabled mode and graph are held per plug-in setup, so the
// setup argument serves as an array index.
sCONTROL_PARAM::sCONTROL_PARAM()
    : m_disabledMode{0, 0},
      m_state{0.0, 0.0},
      m_realWorld{0.0, 0.0},
      m_resetState(0.0),
      m_resetRealWorld(0.0),
      m_type(eParamTypeLabel),
      m_changeMark(eChangeMarkNone),
      m_currentImage(0),
      m_stateToRealWorld(nullptr),
      m_realWorldToState(nullptr),
      m_numStates(0),
      m_stateStep(0.0),
      m_displayFunc(nullptr),
      m_initialState(0.0),
      m_initialRealWorld(0.0)
{
}

double sCONTROL_PARAM::RealWorldToState(double realWorld) const
{
    if (m_realWorldToState == nullptr)
        return 0.0;
    // The conversion functions take a non-const scale, hence the cast; they must leave the scale
    // as it is.
    return m_realWorldToState(realWorld, const_cast<sSCALE_INFO*>(&m_scale));
}

bool sCONTROL_PARAM::ValidateRealWorld(double realWorld) const
{
    if (m_type == eParamTypeLabel || !std::isfinite(realWorld))
        return false;
    // A scale may run downwards: ends of 10 and -10 are sorted into -10 to 10, both included.
    const double low = std::fmin(m_scale.m_minimum, m_scale.m_maximum);
    const double high = std::fmax(m_scale.m_minimum, m_scale.m_maximum);
    return low <= realWorld && realWorld <= high;
}

void sCONTROL_PARAM::SetDisplayFunc(DisplayFunc function)
{
    m_displayFunc = function;
}

void sCONTROL_PARAM::SetLabelString(const std::string& label)
{
    m_label = label;
}

void sCONTROL_PARAM::SetScaleLin(double minimum, double maximum, double resolution)
{
    voScale::SetScale(*this, "linear", minimum, maximum, resolution);
}

// A switch of that many states, from 0 to the last state.
void sCONTROL_PARAM::SetScaleToggle(long numStates)
{
    // Four states give the range 0 to 3; a count of 1 or less gives the single state 0.
    const double states = numStates > 1 ? static_cast<double>(numStates) : 1.0;
    voScale::SetScale(*this, "toggle", 0.0, states - 1.0, states);
}

void sCONTROL_PARAM::UpdateDisabledMode(bool disabled, EPluginSetup s)
{
    const int32_t mode = disabled ? 1 : 0;
    // An unchanged mode must not ask for a redraw.
    if (m_disabledMode[s] == mode)
        return;
    m_disabledMode[s] = mode;
    m_changeMark = eChangeMarkRedraw;
}

VCPoint<short>* sCONTROL_PARAM::GetGraph(EPluginSetup s)
{
    return m_graph[s].empty() ? nullptr : m_graph[s].data();
}

unsigned long sCONTROL_PARAM::GetGraphSize(EPluginSetup s) const
{
    // Counts bytes, not points.
    return static_cast<unsigned long>(m_graph[s].size() * sizeof(VCPoint<short>));
}

VCParamRegistrationData::VCParamRegistrationData(const VCParamRegistrationData& other) = default;
VCParamRegistrationData::~VCParamRegistrationData() {}

void VCParamRegistrationData::SetLabelWin(VCStaticText* window)
{
    m_labelWin = window;
}
