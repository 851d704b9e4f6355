// Level meters: values from the processing side in linear gain, shown in dB with a held peak
// and a clip count.
#include "ParamExtension.h"

#include <cmath>
#include <limits>

#include "Descriptions.h"

namespace {

// Implements level meters that belong to parameters, including their XML form. A level from the
// processing side is scaled and checked in SetValueFromProcess, then SetValue turns it into dB,
// limits its fall, clamps it to the range and lifts the peak. Levels and the clip level are linear
// gain, while m_value, m_peak and the range are in dB. A change of value or peak raises m_refresh,
// which tells a reader that the display is out of date. The clip variant counts loud levels before
// that conversion, and the attenuation variant narrows which levels are legal.
struct NamedValue
{
    const char* name;
    int32_t value;
};

const NamedValue kOrientations[] = {{"BottomLeft", eMeterBottomLeft}, {"TopRight", eMeterTopRight}};
const NamedValue kMeterTypes[] = {
    {"Input", eMeterInput}, {"Output", eMeterOutput}, {"Attenuation", eMeterAttenuation}};

// A missing or unknown name leaves the value alone, so the default set by the constructor
// survives.
template <size_t N>
void ReadNamed(const std::string& text, const NamedValue (&table)[N], int32_t& value)
{
    for (const NamedValue& entry : table)
        if (text == entry.name)
            value = entry.value;
}

template <size_t N>
const char* NameOf(int32_t value, const NamedValue (&table)[N])
{
    for (const NamedValue& entry : table)
        if (entry.value == value)
            return entry.name;
    // A value outside the table is written as the first entry, so the XML gets a name that
    // ReadNamed knows.
    return table[0].name;
}

} // namespace

VCParamExtensionMeter::VCParamExtensionMeter()
    : m_orientation(eMeterBottomLeft),
      m_meterType(eMeterOutput),
      m_holdsPeak(true),
      m_hasClip(false),
      m_value(-100.0),
      m_peak(-100.0),
      m_clipCount(0),
      m_resetMeterState(false),
      m_readResetNative(0.0),
      m_readResetDSP(0.0),
      m_refresh(false),
      m_stateOffset(0),
      m_lastLevel(0.0),
      m_gainMultiplier(1.0),
      m_minimum(-100.0),
      m_maximum(0.0),
      m_clipLevel(1.0),
      m_fallPerRead(1.5),
      m_reserved1(0),
      m_reserved2(0),
      m_reserved3(0)
{
}

VCParamExtensionMeter::VCParamExtensionMeter(const VCParamExtensionMeter& other) : VCParamExtension(other)
{
    CopyFields(other);
}

VCParamExtensionMeter& VCParamExtensionMeter::operator=(const VCParamExtensionMeter& other)
{
    CopyFields(other);
    return *this;
}

VCParamExtensionMeter::~VCParamExtensionMeter() {}

// The copy constructor and the assignment both depend on this list, so a new field has to be added
// here or copies will miss it.
void VCParamExtensionMeter::CopyFields(const VCParamExtensionMeter& o)
{
    m_orientation = o.m_orientation;
    m_meterType = o.m_meterType;
    m_holdsPeak = o.m_holdsPeak;
    m_hasClip = o.m_hasClip;
    m_value = o.m_value;
    m_peak = o.m_peak;
    m_clipCount = o.m_clipCount;
    m_resetMeterState = o.m_resetMeterState;
    m_readResetNative = o.m_readResetNative;
    m_readResetDSP = o.m_readResetDSP;
    m_refresh = o.m_refresh;
    m_stateOffset = o.m_stateOffset;
    m_lastLevel = o.m_lastLevel;
    m_gainMultiplier = o.m_gainMultiplier;
    m_minimum = o.m_minimum;
    m_maximum = o.m_maximum;
    m_clipLevel = o.m_clipLevel;
    m_fallPerRead = o.m_fallPerRead;
    m_reserved1 = o.m_reserved1;
    m_reserved2 = o.m_reserved2;
    m_reserved3 = o.m_reserved3;
}

// <ExtensionClass Type="..."> with Description (Orientation, MeterType) and Dsp (one
// ReadResetVal per Type, "Native" and "DSP": what the reader leaves in the slot).
void VCParamExtensionMeter::ReadFromXML(const voXML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    if (const voXML::CXMLElement* description = element->FindChild("Description")) {
        ReadNamed(voDesc::ChildText(description, "Orientation"), kOrientations, m_orientation);
        ReadNamed(voDesc::ChildText(description, "MeterType"), kMeterTypes, m_meterType);
    }
    if (const voXML::CXMLElement* dsp = element->FindChild("Dsp")) {
        for (const voXML::CXMLElement* child : dsp->GetChildren()) {
            if (child->m_name.compare("ReadResetVal") != 0)
                continue;
            const char* type = child->FindAttribute("Type");
            double value = 0.0;
            // A child without a Type or a readable number is passed over; it does not make the
            // description invalid.
            if (type == nullptr || !voDesc::ParseNumber(child->GetValue(), value))
                continue;
            if (std::string(type) == "Native")
                m_readResetNative = value;
            else if (std::string(type) == "DSP")
                m_readResetDSP = value;
            else
                continue;
            // Reached only for a known Type with a readable number. One such child is enough to
            // switch read resets on, and the other side's value then keeps what it had, 0.0 in a
            // new meter.
            m_resetMeterState = true;
        }
    }
}

voXML::CXMLElement* VCParamExtensionMeter::WriteToXML(voXML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    auto* element = voDesc::AddText(parent, "ExtensionClass");
    element->AddAttribute("Type", m_hasClip ? "MeterWithClip" : "Meter");
    auto* description = voDesc::AddText(element, "Description");
    voDesc::AddText(description, "Orientation", NameOf(m_orientation, kOrientations));
    voDesc::AddText(description, "MeterType", NameOf(m_meterType, kMeterTypes));
    // Written only when resets are on, because reading a ReadResetVal back would switch them on.
    if (m_resetMeterState) {
        auto* dsp = voDesc::AddText(element, "Dsp");
        voDesc::AddText(dsp, "ReadResetVal", voDesc::NumberText(m_readResetNative))->AddAttribute("Type", "Native");
        voDesc::AddText(dsp, "ReadResetVal", voDesc::NumberText(m_readResetDSP))->AddAttribute("Type", "DSP");
    }
    if (m_hasClip)
        voDesc::AddText(voDesc::AddText(element, "Clip"), "ClipLevel", voDesc::NumberText(m_clipLevel));
    return element;
}

VCParamExtension* VCParamExtensionMeter::CreateCopy() const
{
    return new VCParamExtensionMeter(*this);
}

VorlaMeterInfo VCParamExtensionMeter::GetMeterInfo() const
{
    VorlaMeterInfo info;
    info.orientation = m_orientation;
    info.meterType = m_meterType;
    info.minimum = m_minimum;
    info.maximum = m_maximum;
    info.value = m_value;
    info.peak = m_peak;
    info.hasClip = m_hasClip;
    info.clipped = IsClipped();
    info.clipLevel = m_clipLevel;
    return info;
}

// A level of 0.5 becomes about -6.02 dB. Zero, a negative level or a NaN becomes minus infinity,
// which the fall limit and the clamp bring back to a finite value.
void VCParamExtensionMeter::SetValue(double level)
{
    double dB = level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
    // Compares with the previous m_value, so it must run before that is overwritten. With m_value
    // at -10 and silence coming in, the result is -10 - 1.5 = -11.5 dB, and the bar sinks by that
    // step at each further silent read until it meets the minimum.
    Smooth(dB);
    dB = std::fmin(std::fmax(dB, m_minimum), m_maximum);
    if (dB != m_value)
        m_refresh = true;
    m_value = dB;
    // The peak only rises here; it comes down through a reset, a new range or a direct
    // SetPeakValue.
    if (m_holdsPeak && dB > m_peak)
        SetPeakValue(dB);
}

double VCParamExtensionMeter::GetStateValue() const
{
    return m_value;
}

void VCParamExtensionMeter::SetValueFromProcess(double level)
{
    // The gain comes first, so the legality check and m_lastLevel both see the scaled level.
    level *= m_gainMultiplier;
    if (!IsLegalValue(level))
        return;  // the read-reset marker and other non-levels leave the meter as it is
    m_lastLevel = level;
    SetValue(level);
}

void VCParamExtensionMeter::SetPeakValue(double value)
{
    if (value != m_peak)
        m_refresh = true;
    m_peak = value;
}

bool VCParamExtensionMeter::IsLegalValue(double level) const
{
    // Zero is legal and stands for silence; negative, infinite and NaN levels are refused.
    return std::isfinite(level) && level >= 0.0;
}

// A falling value drops at most m_fallPerRead dB a read; a rising one shows at once.
void VCParamExtensionMeter::Smooth(double& value)
{
    if (value < m_value - m_fallPerRead)
        value = m_value - m_fallPerRead;
}

double VCParamExtensionMeter::GetReadResetValue(bool native) const
{
    return native ? m_readResetNative : m_readResetDSP;
}

// Drops value and peak to the minimum at once, without the fall limit. The clip count is not
// touched.
void VCParamExtensionMeter::ResetValue()
{
    if (m_value != m_minimum || m_peak != m_minimum)
        m_refresh = true;
    m_value = m_minimum;
    m_peak = m_minimum;
}

// The ends may come in either order: 0 and -60 give a range of -60 to 0. Value and peak move to
// the new minimum, since their old values could lie outside the new range.
void VCParamExtensionMeter::SetRange(double minimum, double maximum)
{
    m_minimum = std::fmin(minimum, maximum);
    m_maximum = std::fmax(minimum, maximum);
    m_value = m_minimum;
    m_peak = m_minimum;
}

VCParamExtensionMeterWithClip::VCParamExtensionMeterWithClip() : m_lastClipLevel(0.0), m_reserved(0)
{
    // The base constructor has just set this to false, so it has to be set in the body.
    m_hasClip = true;
}

VCParamExtensionMeterWithClip::VCParamExtensionMeterWithClip(const VCParamExtensionMeterWithClip& other)
    : VCParamExtensionMeter(other), m_lastClipLevel(other.m_lastClipLevel), m_reserved(other.m_reserved)
{
}

VCParamExtensionMeterWithClip& VCParamExtensionMeterWithClip::operator=(const VCParamExtensionMeterWithClip& other)
{
    VCParamExtensionMeter::operator=(other);
    m_lastClipLevel = other.m_lastClipLevel;
    m_reserved = other.m_reserved;
    return *this;
}

// Adds <Clip><ClipLevel> (linear gain) to the meter's elements.
void VCParamExtensionMeterWithClip::ReadFromXML(const voXML::CXMLElement* element)
{
    VCParamExtensionMeter::ReadFromXML(element);
    if (element != nullptr)
        voDesc::ReadNumber(element->FindChild("Clip"), "ClipLevel", m_clipLevel);
}

// Each meter type needs its own version: the inherited one would build a plain meter and lose the
// clip fields and the overridden behaviour.
VCParamExtension* VCParamExtensionMeterWithClip::CreateCopy() const
{
    return new VCParamExtensionMeterWithClip(*this);
}

VorlaMeterInfo VCParamExtensionMeterWithClip::GetMeterInfo() const
{
    VorlaMeterInfo info = VCParamExtensionMeter::GetMeterInfo();
    info.hasClip = true;
    return info;
}

void VCParamExtensionMeterWithClip::SetValue(double level)
{
    // Tested on the linear level, because after the clamp an overload would look the same as the
    // top of the range. With a clip level of 1.0, the levels 0.9, 1.0 and 1.2 leave a count of 2
    // and a last clip level of 1.2.
    if (level >= m_clipLevel) {
        // Only the first clip after a zero count asks for a redraw; later ones just add to the
        // count.
        if (m_clipCount == 0)
            m_refresh = true;
        ++m_clipCount;
        m_lastClipLevel = level;
    }
    VCParamExtensionMeter::SetValue(level);
}

VCParamExtensionAttenuationMeter::VCParamExtensionAttenuationMeter()
{
    m_meterType = eMeterAttenuation;
}

VCParamExtension* VCParamExtensionAttenuationMeter::CreateCopy() const
{
    return new VCParamExtensionAttenuationMeter(*this);
}

// An attenuation never amplifies.
bool VCParamExtensionAttenuationMeter::IsLegalValue(double level) const
{
    // A level of 1.2 is refused outright, not limited to 1.0.
    return VCParamExtensionMeter::IsLegalValue(level) && level <= 1.0;
}
