// Parameter extensions: objects that a parameter of the list may carry (its ExtensionClass).
// Level meters are such extensions.
#pragma once

#include <cstdint>

#include "VorlaAPI.h"
#include "voXML.h"

// Base of parameter extensions. The data object is not owned.
class VORLA_API VCParamExtension : public CXMLable
{
public:
    // Data that an extension can carry; made by the extension's CreateData.
    class Data
    {
    public:
        Data() {}
        Data(const Data&) {}
        Data& operator=(const Data&) { return *this; }
        virtual ~Data() {}
        virtual Data* CreateCopy() const = 0;
    };

    VCParamExtension() : m_data(nullptr) {}
    VCParamExtension(const VCParamExtension& other) : CXMLable(other), m_data(other.m_data) {}
    ~VCParamExtension() override {}

    virtual VCParamExtension* CreateCopy() const = 0;  // slot 3
    virtual void SetDataPtr(Data* data) { m_data = data; }  // slot 4
    virtual Data* GetDataPtr() const { return m_data; }  // slot 5
    virtual Data* CreateData() const { return nullptr; }  // slot 6

protected:
    VCParamExtension& operator=(const VCParamExtension&) { return *this; }

    Data* m_data;
};

// What a host learns of a meter.
struct VorlaMeterInfo
{
    int32_t orientation = 0;
    int32_t meterType = 0;
    double minimum = 0.0;  // the meter's range, in its parameter's units
    double maximum = 0.0;
    double value = 0.0;
    double peak = 0.0;
    bool hasClip = false;
    bool clipped = false;
    double clipLevel = 0.0;  // linear gain
};

enum EMeterOrientation
{
    eMeterBottomLeft = 0,
    eMeterTopRight = 1,
};

enum EMeterType
{
    eMeterInput = 0,
    eMeterOutput = 1,
    eMeterAttenuation = 2,
};

// A level meter bound to a parameter. The processing side delivers linear gain (1.0 full scale);
// the meter shows it in dB within its parameter's range, holds the highest value until it is
// reset, and counts the reads that reached the clip level.
class VORLA_API VCParamExtensionMeter : public VCParamExtension
{
public:
    VCParamExtensionMeter();
    VCParamExtensionMeter(const VCParamExtensionMeter& other);
    VCParamExtensionMeter& operator=(const VCParamExtensionMeter& other);
    ~VCParamExtensionMeter() override;

    void ReadFromXML(const voXML::CXMLElement* element) override;
    voXML::CXMLElement* WriteToXML(voXML::CXMLElement* parent) const override;
    VCParamExtension* CreateCopy() const override;
    virtual VorlaMeterInfo GetMeterInfo() const;     // slot 7
    virtual void SetValue(double level);            // slot 8: linear gain
    virtual double GetStateValue() const;           // slot 9: the value shown, in dB
    virtual void SetValueFromProcess(double level); // slot 10
    virtual void SetPeakValue(double value);        // slot 11
    virtual bool IsLegalValue(double level) const;  // slot 12
    virtual void Smooth(double& value);             // slot 13

    // The value the reader leaves in the processing side's slot after reading it.
    double GetReadResetValue(bool native) const;
    // The held value drops to the bottom of the range.
    void ResetValue();
    void ResetPeak() { m_peak = m_value; }
    void ResetClip() { m_clipCount = 0; }
    bool IsClipped() const { return m_clipCount > 0; }
    void SetRange(double minimum, double maximum);
    void SetStateOffset(uint32_t offset) { m_stateOffset = offset; }

    bool NeedsRefresh() const { return m_refresh; }
    void SetRefresh(bool refresh = true) { m_refresh = refresh; }
    bool HasClippingIndicator() const { return m_hasClip; }
    bool DoesResetMeterState() const { return m_resetMeterState; }
    void SetGainMultiplier(double gain) { m_gainMultiplier = gain; }
    uint32_t GetStateOffset() const { return m_stateOffset; }

protected:
    void CopyFields(const VCParamExtensionMeter& other);

    int32_t m_orientation;
    int32_t m_meterType;
    bool m_holdsPeak;
    bool m_hasClip;
    double m_value;  // dB, within the range
    double m_peak;   // dB, held until reset
    int64_t m_clipCount;
    bool m_resetMeterState;
    double m_readResetNative;
    double m_readResetDSP;
    bool m_refresh;
    uint32_t m_stateOffset;
    double m_lastLevel;  // linear gain of the last legal read
    double m_gainMultiplier;
    double m_minimum;
    double m_maximum;
    double m_clipLevel;    // linear gain; the clip indicator needs a clip level
    double m_fallPerRead;  // dB that a falling value may drop in one read
    uint64_t m_reserved1;
    uint64_t m_reserved2;
    uint64_t m_reserved3;
};

// "MeterWithClip": a meter with a clipping indicator at a given level.
class VORLA_API VCParamExtensionMeterWithClip : public VCParamExtensionMeter
{
public:
    VCParamExtensionMeterWithClip();
    VCParamExtensionMeterWithClip(const VCParamExtensionMeterWithClip& other);
    VCParamExtensionMeterWithClip& operator=(const VCParamExtensionMeterWithClip& other);

    void ReadFromXML(const voXML::CXMLElement* element) override;
    VCParamExtension* CreateCopy() const override;
    VorlaMeterInfo GetMeterInfo() const override;
    void SetValue(double level) override;

    double GetClipLevel() const { return m_clipLevel; }
    double GetLastClipLevel() const { return m_lastClipLevel; }

protected:
    double m_lastClipLevel;  // the level of the last read that clipped
    uint64_t m_reserved;
};

// A meter of gain reduction: its levels are attenuations, 1.0 or less.
class VORLA_API VCParamExtensionAttenuationMeter : public VCParamExtensionMeter
{
public:
    VCParamExtensionAttenuationMeter();
    VCParamExtension* CreateCopy() const override;
    bool IsLegalValue(double level) const override;
};
