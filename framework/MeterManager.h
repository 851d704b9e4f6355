// The meter manager: the list of the algorithm's meters, read through its listener.
#pragma once

#include <cstdint>
#include <vector>

#include "ParamExtension.h"
#include "VorlaAPI.h"

// Results of the meter operations.
enum : long
{
    kMeterNoSuchMeter = -1,
    kMeterNoListener = -2,
};
constexpr unsigned long kNoMeter = ~0ul;

class VORLA_API VCMeterManager
{
public:
    struct sMeter
    {
        VCParamExtensionMeter* meter;  // not owned: the parameter's extension
        uint32_t index;                // the meter's index in the manager
        uint32_t paramIndex;           // the library's: the parameter that carries the meter
    };

    class Listener
    {
    public:
        Listener() {}
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }

        virtual void UpdateMeterDisplay(unsigned long, VCParamExtensionMeter*) {}      // slot 0
        virtual void ReadMeters(VCMeterManager::sMeter*, unsigned long, bool) {}       // slot 1
        virtual void Meters_ExecuteTrim(double) {}                                     // slot 2
        virtual ~Listener() {}                                                         // slot 3
    };

    VCMeterManager() : m_autoTrim(0.0), m_listener(nullptr), m_readResets(false) {}

    unsigned long GetNumMeters() const { return static_cast<unsigned long>(m_records.size()); }
    double AutoTrimGet() const { return m_autoTrim; }

    // The level shown (dB) and whether the meter clipped since its clip was reset (1 or 0).
    long GetMeterValue(unsigned long meterIndex, double* value, long* clipped);
    long GetMeterInfo(unsigned long meterIndex, VorlaMeterInfo& info);
    long ResetClip(unsigned long meterIndex);
    // The listener fills the meters from the processing side; then each meter that changed is
    // handed to the listener's display update. Without meters the listener is not called.
    long ReadFromDSP();
    unsigned long GetMeterIndex(unsigned long paramIndex) const;  // kNoMeter when none
    long SetMeterReadOffset(unsigned long meterIndex, unsigned long offset);
    void ResetAllClip();
    void ResetAllPeak();

    // The library's own: building the list.
    void AddMeter(VCParamExtensionMeter* meter, uint32_t paramIndex);
    void SetListener(Listener* listener) { m_listener = listener; }
    void Clear() { m_records.clear(); }

    std::vector<sMeter> m_records;
    double m_autoTrim;
    Listener* m_listener;  // not owned
    bool m_readResets;     // some meter wants its slot reset after each read
};
