// The parameter model: setups, scales and the parameter record that the algorithm's parameter
// vector holds, one per entry of the parameter list, in list order.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "VorlaAPI.h"
#include "VorlaTypes.h"

class cControl_X;
class VCParamExtension;
namespace voXML {
class CXMLElement;
}

// The two setups; every per-setup value is an array of two indexed by it.
enum EPluginSetup
{
    eSetupA = 0,
    eSetupB = 1,
};
constexpr int kNumSetups = 2;

// What kind of scale a parameter has; label parameters have none.
enum EParamType
{
    eParamTypeLabel = 0,
    eParamTypeToggle = 1,
    eParamTypeLinear = 2,
    eParamTypeLogarithmic = 3,
    eParamTypeUser = 4,  // a scale type that the algorithm's scale-function map supplies
};

// Flag bits of a parameter. A parameter with either bit stays out of presets; a NotSavable one
// also stays out of saved state (chunks and setup buffers).
enum EParamFlagBit
{
    eParamFlagNotSavable = 2,
    eParamFlagDontSaveToPreset = 5,
};

// Change mark of a parameter: redraw at the next idle pass, or nothing pending.
enum EParamChangeMark
{
    eChangeMarkNone = 0,
    eChangeMarkRedraw = 3,
};

template <class T>
class TBitVector
{
public:
    TBitVector() : m_bits(0) {}
    explicit TBitVector(T bits) : m_bits(bits) {}

    bool Test(unsigned bit) const { return ((m_bits >> bit) & 1u) != 0; }
    void Set(unsigned bit, bool on)
    {
        if (on)
            m_bits |= T(1) << bit;
        else
            m_bits &= ~(T(1) << bit);
    }
    T Bits() const { return m_bits; }

private:
    T m_bits;
};

// A parameter's scale. The five words are what the conversion functions read; the two vectors
// are free for the algorithm's own scale functions.
struct sSCALE_INFO
{
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    double m_resolution = 0.0;
    double m_step = 0.0;       // real-world change of one state (linear), or per state (toggle)
    double m_lastState = 0.0;  // the state at the maximum
    std::vector<double> m_userStates;
    std::vector<double> m_userValues;
};

typedef double (*StateToRealWorldFunc)(double state, sSCALE_INFO* scale);
typedef double (*RealWorldToStateFunc)(double realWorld, sSCALE_INFO* scale);
typedef void (*DisplayFunc)(double state, double realWorld, std::string& text);

// A scale type that the algorithm adds by name (its scale-function map).
struct sUserScaleFunctions
{
    StateToRealWorldFunc stateToRealWorld = nullptr;
    RealWorldToStateFunc realWorldToState = nullptr;
};

// The draw class of a graph parameter: how the GUI draws the parameter's point buffers.
struct sDrawClassInfo
{
    std::string type;    // "DrawLineStrip"
    std::string data;    // the kind of the points ("Point")
    uint32_t numPoints = 0;
    VCRGBAColor lineColor;
    double lineThickness = 0.0;
};

// One parameter. Plain record, copied as a value; copies share the extension object.
struct sCONTROL_PARAM
{
    VORLA_API sCONTROL_PARAM();

    void SetRealWorldAndUpdate(double value, EPluginSetup s)
    {
        m_realWorld[s] = value;
        if (m_realWorldToState != nullptr)
            m_state[s] = m_realWorldToState(value, &m_scale);
        m_changeMark = eChangeMarkRedraw;
    }
    // A real-world value that already converts to the current state is kept as it is.
    double UpdateRealWorldFromState(EPluginSetup s)
    {
        if (RealWorldToState(m_realWorld[s]) == m_state[s])
            return m_realWorld[s];
        if (m_stateToRealWorld != nullptr)
            m_realWorld[s] = m_stateToRealWorld(m_state[s], &m_scale);
        return m_realWorld[s];
    }
    double UpdateStateFromRealWorld(EPluginSetup s)
    {
        if (m_realWorldToState != nullptr)
            m_state[s] = m_realWorldToState(m_realWorld[s], &m_scale);
        return m_state[s];
    }
    void UpdateValueString(EPluginSetup s)
    {
        if (m_displayFunc != nullptr)
            m_displayFunc(m_state[s], m_realWorld[s], m_valueText);
    }
    double StateToRealWorld(double state) const
    {
        return m_stateToRealWorld != nullptr ? m_stateToRealWorld(state, const_cast<sSCALE_INFO*>(&m_scale)) : 0.0;
    }
    void TranslateValueString(double state, std::string& text)
    {
        if (m_displayFunc != nullptr)
            m_displayFunc(state, StateToRealWorld(state), text);
    }
    void GetValueString(std::string& text) const { text = m_valueText; }

    long GetDisabledMode(EPluginSetup s) const { return m_disabledMode[s]; }
    EParamType GetType() const { return m_type; }
    TBitVector<unsigned long> GetFlags() const { return m_flags; }
    const std::string& GetScaleType() const { return m_scaleType; }
    long GetNumStates() const { return m_numStates; }
    double GetStateStep() const { return m_stateStep; }
    long GetCurrentImageIndex() const { return m_currentImage; }
    void SetCurrentImage(long index) { m_currentImage = static_cast<int32_t>(index); }

    // The state of a real-world value (0.0 without a scale), unclamped: states beyond the ends
    // stand for values beyond the range.
    VORLA_API double RealWorldToState(double realWorld) const;
    // Whether a real-world value lies within the scale's range (inclusive, in either direction).
    VORLA_API bool ValidateRealWorld(double realWorld) const;
    VORLA_API void SetDisplayFunc(DisplayFunc function);
    VORLA_API void SetLabelString(const std::string& label);
    // New scales keep the real-world values and derive the states again.
    VORLA_API void SetScaleLin(double minimum, double maximum, double resolution);
    VORLA_API void SetScaleToggle(long numStates);
    VORLA_API void UpdateDisabledMode(bool disabled, EPluginSetup s);
    // The per-setup point buffer of a graph parameter (4 bytes a point), null without one.
    VORLA_API VCPoint<short>* GetGraph(EPluginSetup s);
    VORLA_API unsigned long GetGraphSize(EPluginSetup s) const;

    const std::string& GetParamName() const { return m_name; }
    const std::string& GetLabelString() const { return m_label; }
    const std::string& GetUnitsString() const { return m_units; }
    const std::string& GetDisplayFuncName() const { return m_displayName; }
    VCParamExtension* GetExtension() const { return m_extension.get(); }
    const sDrawClassInfo& GetDrawClass() const { return m_drawClass; }

    int32_t m_disabledMode[kNumSetups];
    double m_state[kNumSetups];
    double m_realWorld[kNumSetups];
    double m_resetState;
    double m_resetRealWorld;
    EParamType m_type;
    TBitVector<unsigned long> m_flags;
    sSCALE_INFO m_scale;
    std::string m_valueText;
    int32_t m_changeMark;
    int32_t m_currentImage;
    std::string m_scaleType;
    StateToRealWorldFunc m_stateToRealWorld;
    RealWorldToStateFunc m_realWorldToState;
    int32_t m_numStates;
    double m_stateStep;
    DisplayFunc m_displayFunc;
    std::list<cControl_X*> m_controls;  // not owned

    // The library's own.
    std::string m_name;
    std::string m_label;
    std::string m_units;
    std::string m_displayName;  // the declared display-function name
    double m_initialState;
    double m_initialRealWorld;
    std::shared_ptr<VCParamExtension> m_extension;
    // The declaration of an extension class that the library did not know when it read the list;
    // the algorithm's extension factories may still make it.
    std::shared_ptr<const voXML::CXMLElement> m_extensionDecl;
    sDrawClassInfo m_drawClass;
    std::vector<VCPoint<short>> m_graph[kNumSetups];
};
