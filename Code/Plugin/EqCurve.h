// The state of the equaliser's response curve: one second-order section per band, their
// responses at the points of the graph's frequency axis and the total that the graph draws.
// Pure: no platform headers.
#pragma once

#include <cstdint>

#include "ControlParam.h"
#include "EqMaths.h"
#include "VorlaTypes.h"

// The curve is computed for one channel.
constexpr uint32_t kEqChannels = 1;
constexpr int kEqMaxBands = 10;
// Bands and the combined edge section behind them.
constexpr int kEqSectionsPerChannel = 11;
// Points of the graph's frequency axis.
constexpr int kEqPoints = 100;

// The curve of one setup.
struct EqSetupCurve
{
    // Section c x 11 + b is band b of channel c; index band count is the combined edge section.
    BIQUAD sections[kEqChannels * kEqSectionsPerChannel];
    BIQUAD firstBandEdge;
    BIQUAD lastBandEdge;
    float response[kEqChannels * kEqSectionsPerChannel][kEqPoints];  // dB, each section's own
    float total[kEqPoints];                                           // dB, what the graph draws
    // For the processing side; nothing in the plug-in reads them.
    uint16_t normalisationShifts[kEqChannels];  // the bands' normalisation counts, at most 6
    double gainFactor[kEqChannels];             // 1.0 natively, else 0.125
};

struct EqCurveState
{
    EqSetupCurve setups[kNumSetups];
    // The evaluation points of the axis, shared by both setups.
    VorlaComplex z[kEqPoints];
    VorlaComplex zSquared[kEqPoints];
    // Per band: 0 or more for the bands the full recalculation computes, -1 for none.
    int16_t bandOrder[kEqMaxBands];
    int32_t sectionCount;      // bands + 1
    uint32_t channelCount;
    uint32_t processCodeSize;  // 5 x sections + 2
    double shelfLowHz;         // where a lower-half shelf is drawn exactly (left end)
    double shelfHighHz;        // where an upper-half shelf is drawn exactly (right end)
    double shelfQMin;
    double shelfQMax;
};
