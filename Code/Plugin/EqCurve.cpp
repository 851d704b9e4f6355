// The equaliser's response curve: one section per band designed from the band's parameters,
// each section's response in dB at the points of the graph's frequency axis, and their sum drawn
// through PARAM_GRAPH_PEQ's point buffer in states of the band gain's scale.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "EqDesign.h"
#include "OxilAudioMorvaneAlg.h"

namespace {

constexpr double kShelfLowHz = 15.625;
constexpr double kShelfHighHz = 21357.4366798;
// A band is held just below half the sample rate.
constexpr double kNyquistShare = 0.4999;
constexpr uint16_t kMostNormalisationShifts = 6;
constexpr double kNativeGainFactor = 1.0;
constexpr double kProcessorGainFactor = 0.125;
// The x coordinates of the graph's points run from 0 to this.
constexpr double kGraphXExtent = 500.0;
// A section's position on the axis: 0 at the left end, this at the right end.
constexpr int32_t kAxisEnd = 1000;

// How a band's section is designed. Shelf type 1 holds its gain below the band's frequency,
// type 2 above it.
enum EqDesignType
{
    eDesignPeaking = 0,
    eDesignShelfBelow = 1,
    eDesignShelfAbove = 2,
    eDesignLowPass = 3,
    eDesignHighPass = 4,
};

// Each five-band edition's band keeps its frequency in a range of its own: band 1 up to 128 Hz,
// bands 2 to 4 two octaves each, band 5 from 8192 Hz.
struct BandFrequencyRange
{
    unsigned long param;
    double lowest;
    double highest;
};
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr BandFrequencyRange kFiveBandRanges[] = {
    {24, -kNoLimit, 128.0},
    {29, 128.0, 512.0},
    {34, 512.0, 2048.0},
    {39, 2048.0, 8192.0},
    {44, 8192.0, kNoLimit},
};

// The integer part of a switch's or a type's value.
int IntegerPart(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::min(std::max(std::trunc(value), double(INT_MIN)), double(INT_MAX)));
}

// The frequency parameter's state on the axis's 0 to 1000: its states spread over the same
// 16 to 22000 Hz as the graph's.
int32_t AxisPosition(const sCONTROL_PARAM& frequency, double state)
{
    const long highest = frequency.GetNumStates() - 1;
    const double along = highest > 0 ? state / static_cast<double>(highest) * kAxisEnd : 0.0;
    if (!(along > 0.0))
        return 0;
    return along >= kAxisEnd ? kAxisEnd : static_cast<int32_t>(along);
}

// A state as a graph coordinate: the nearest whole state, within 16 bits.
short GraphCoordinate(double state)
{
    if (!(state == state))
        return 0;
    return static_cast<short>(std::lround(std::min(std::max(state, double(SHRT_MIN)), double(SHRT_MAX))));
}

} // namespace

// The state is zeroed with the object; the sections become the identity.
void COxilAudioMorvaneAlg::InitEqCurveState()
{
    for (int band = 0; band < kEqMaxBands; ++band)
        m_eqCurve.bandOrder[band] = static_cast<int16_t>(band < m_bandCount ? band : -1);
    m_eqCurve.sectionCount = m_bandCount + 1;
    m_eqCurve.channelCount = kEqChannels;
    m_eqCurve.processCodeSize = 5 * static_cast<uint32_t>(m_eqCurve.sectionCount) + 2;
    m_eqCurve.shelfLowHz = kShelfLowHz;
    m_eqCurve.shelfHighHz = kShelfHighHz;
    m_eqCurve.shelfQMin = std::sqrt(0.5);
    m_eqCurve.shelfQMax = std::sqrt(2.0);
    for (EqSetupCurve& curve : m_eqCurve.setups) {
        for (BIQUAD& section : curve.sections)
            ResetSection(&section);
        ResetSection(&curve.firstBandEdge);
        ResetSection(&curve.lastBandEdge);
    }
}

long COxilAudioMorvaneAlg::InitEqGraphAxes()
{
    const long sampleRate = GetSampleRate();
    const double leftEndAngle = Translate_Frequency(m_eqCurve.shelfLowHz, sampleRate);
    for (EqSetupCurve& curve : m_eqCurve.setups) {
        ResetSection(&curve.firstBandEdge);
        ResetSection(&curve.lastBandEdge);
        std::fill(std::begin(curve.total), std::end(curve.total), 0.0f);
        for (int i = 0; i <= m_bandCount; ++i) {
            BIQUAD& section = curve.sections[i];
            ResetSection(&section);
            section.evaluated = 0;
            section.position = 0;
            section.centreAngle = leftEndAngle;
            std::fill(std::begin(curve.response[i]), std::end(curve.response[i]), 0.0f);
        }
    }

    sCONTROL_PARAM* graph = Param(PARAM_GRAPH_PEQ);
    if (graph == nullptr)
        return 1;
    // The axis has as many points as the graph holds, at most as many as the curve keeps.
    const auto pointsOf = [graph](EPluginSetup setup) {
        return std::min<long>(kEqPoints, static_cast<long>(graph->GetGraphSize(setup) / sizeof(VCPoint<short>)));
    };
    VCPoint<short>* active = graph->GetGraph(m_activeSetup);
    const long count = active != nullptr ? pointsOf(m_activeSetup) : kEqPoints;
    VUInit_ZPlain_Axes(count, active, graph, m_eqCurve.z, m_eqCurve.zSquared, sampleRate, kGraphXExtent);
    // The other setup's graph gets the same x coordinates, so that its curve lies along the axis
    // too when that setup becomes the active one.
    const EPluginSetup other = m_activeSetup == eSetupA ? eSetupB : eSetupA;
    if (VCPoint<short>* points = graph->GetGraph(other))
        if (pointsOf(other) >= count)
            VUInit_ZPlain_Axes(count, points, graph, m_eqCurve.z, m_eqCurve.zSquared, sampleRate, kGraphXExtent);
    return 1;
}

long COxilAudioMorvaneAlg::ComputeBandCurve(uint32_t channel, int band)
{
    if (channel >= kEqChannels || band < 0 || band >= m_bandCount)
        return 0;
    sCONTROL_PARAM* onParam = Param(BandParam(band, eBandState));
    sCONTROL_PARAM* typeParam = Param(BandParam(band, eBandType));
    sCONTROL_PARAM* gainParam = Param(BandParam(band, eBandGain));
    sCONTROL_PARAM* freqParam = Param(BandParam(band, eBandFreq));
    const sCONTROL_PARAM* qParam = Param(BandParam(band, eBandQ));
    if (onParam == nullptr || typeParam == nullptr || gainParam == nullptr || freqParam == nullptr ||
        qParam == nullptr)
        return 0;
    const EPluginSetup setup = m_activeSetup;
    const long sampleRate = GetSampleRate();
    EqSetupCurve& curve = m_eqCurve.setups[setup];
    BIQUAD& section = curve.sections[channel * kEqSectionsPerChannel + band];
    BIQUAD& combinedEdge = curve.sections[channel * kEqSectionsPerChannel + m_bandCount];
    const bool lastBand = band == m_bandCount - 1;

    const int on = IntegerPart(onParam->m_realWorld[setup]);
    const int type = IntegerPart(typeParam->m_realWorld[setup]);
    const double gain = gainParam->m_realWorld[setup];
    double frequency = freqParam->m_realWorld[setup];
    int32_t position = AxisPosition(*freqParam, freqParam->m_state[setup]);

    // Five-band editions: band 1 may be a high-pass, the last band a low-pass, every other
    // band and type a peak.
    int design = eDesignPeaking;
    if (m_systemEffectEdition)
        design = type;
    else if (type != 0 && band == 0)
        design = eDesignHighPass;
    else if (type != 0 && lastBand)
        design = eDesignLowPass;

    // The frequency is written back, its state left as it was.
    const double nyquistLimit = kNyquistShare * static_cast<double>(sampleRate);
    if (frequency > nyquistLimit) {
        frequency = nyquistLimit;
        freqParam->m_realWorld[setup] = frequency;
        position = AxisPosition(*freqParam, freqParam->RealWorldToState(frequency));
    }
    onParam->m_state[setup] = on;
    typeParam->m_state[setup] = type;
    if (band == 0)
        ResetSection(&curve.firstBandEdge);
    if (lastBand)
        ResetSection(&curve.lastBandEdge);

    switch (design) {
    case eDesignPeaking:
        if (on != 0)
            DesignPeakingSection(frequency, gain, qParam->m_realWorld[setup], &section, sampleRate);
        section.centreAngle = Translate_Frequency(frequency, sampleRate);
        section.position = position;
        break;
    case eDesignShelfBelow:
    case eDesignShelfAbove: {
        // The Q is held also while the band is off, so that it is in range when it comes on.
        const double q = ClampParamToLimits(BandParam(band, eBandQ));
        if (on != 0)
            DesignShelfSection(design == eDesignShelfBelow ? 0 : 1, frequency, gain, q, &section, sampleRate);
        // A shelf is drawn exactly at the end of the axis it lies towards.
        const bool lowerHalf = IsLowerHalfBand(band);
        section.centreAngle =
            Translate_Frequency(lowerHalf ? m_eqCurve.shelfLowHz : m_eqCurve.shelfHighHz, sampleRate);
        section.position = lowerHalf ? 0 : kAxisEnd;
        break;
    }
    case eDesignLowPass:
    case eDesignHighPass:
        if (on != 0)
            DesignPassSection(design == eDesignLowPass ? 0 : 1, static_cast<float>(frequency),
                              static_cast<float>(sampleRate), &section);
        break;
    default:
        break;
    }
    // A band that is off adds nothing, whatever its type.
    if (on == 0)
        ResetSection(&section);

    DoubleOrd1(&curve.firstBandEdge, &curve.lastBandEdge, &combinedEdge);
    if (!IsNative()) {
        Normalise_EqSec(&section);
        Normalise_EqSec(&combinedEdge);
    } else {
        section.normCount = 0;
        combinedEdge.normCount = 0;
    }
    section.evaluated = 0;
    if (band == 0 || lastBand)
        combinedEdge.evaluated = 0;
    curve.normalisationShifts[channel] = CountNormalisationShifts(channel);
    curve.gainFactor[channel] = IsNative() ? kNativeGainFactor : kProcessorGainFactor;
    return 0;
}

void COxilAudioMorvaneAlg::EvaluateBandResponse(int index, long numPoints, VCPoint<short>* points)
{
    const sCONTROL_PARAM* gainScale = Param(BandParam(0, eBandGain));
    if (index < 0 || index > m_bandCount || points == nullptr || gainScale == nullptr)
        return;
    // The curve keeps as many points as the axis has.
    const long n = std::min<long>(numPoints, kEqPoints);
    if (n <= 0)
        return;
    EqSetupCurve& curve = m_eqCurve.setups[m_activeSetup];
    BIQUAD& section = curve.sections[index];
    float* response = curve.response[index];
    float* total = curve.total;

    // The section's earlier contribution leaves the total before its new one comes in.
    for (long k = 0; k < n; ++k)
        total[k] -= response[k];
    const auto evaluate = [&](long k, VorlaComplex z, VorlaComplex zSquared) {
        const double value = 10.0 * std::log10(BiquadSqMag(&z, &zSquared, &section));
        response[k] = static_cast<float>(value);
        total[k] += static_cast<float>(value);
        points[k].v = GraphCoordinate(gainScale->RealWorldToState(std::trunc(total[k])));
    };

    // The point nearest the section's own frequency is evaluated exactly there, so that a peak
    // is drawn at its true height.
    const double nearest = std::floor(section.position * static_cast<double>(n - 1) * 0.001 + 0.5);
    const long k0 = static_cast<long>(std::min(std::max(nearest, 0.0), static_cast<double>(n - 1)));
    evaluate(k0, VorlaComplex::FromPolar(1.0, -section.centreAngle),
             VorlaComplex::FromPolar(1.0, -2.0 * section.centreAngle));
    for (long k = k0 - 1; k >= 0; --k)
        evaluate(k, m_eqCurve.z[k], m_eqCurve.zSquared[k]);
    for (long k = k0 + 1; k < n; ++k)
        evaluate(k, m_eqCurve.z[k], m_eqCurve.zSquared[k]);
    section.evaluated = 1;
}

void COxilAudioMorvaneAlg::RefillEqGraph()
{
    sCONTROL_PARAM* graph = Param(PARAM_GRAPH_PEQ);
    VCPoint<short>* points = graph != nullptr ? graph->GetGraph(m_activeSetup) : nullptr;
    if (points == nullptr || m_bandCount < 0)
        return;
    const long count = static_cast<long>(graph->GetGraphSize(m_activeSetup) / sizeof(VCPoint<short>));
    for (int i = 0; i <= m_bandCount; ++i)
        EvaluateBandResponse(i, count, points);
}

long COxilAudioMorvaneAlg::RecalcAllSelf()
{
    for (uint32_t channel = 0; channel < kEqChannels; ++channel) {
        m_eqCurve.setups[m_activeSetup].gainFactor[channel] = 0.0;
        for (int band = 0; band < m_bandCount; ++band)
            if (m_eqCurve.bandOrder[band] >= 0)
                ComputeBandCurve(channel, band);
    }
    if (sCONTROL_PARAM* graph = Param(PARAM_GRAPH_PEQ))
        graph->m_changeMark = eChangeMarkRedraw;
    return 0;
}

void COxilAudioMorvaneAlg::ClampBandFrequency(unsigned long param)
{
    sCONTROL_PARAM* p = Param(param);
    const auto range = std::find_if(std::begin(kFiveBandRanges), std::end(kFiveBandRanges),
                                    [param](const BandFrequencyRange& r) { return r.param == param; });
    if (p == nullptr || range == std::end(kFiveBandRanges))
        return;
    const double value = p->m_realWorld[m_activeSetup];
    double held = value;
    if (held <= range->lowest)
        held = range->lowest;
    if (held > range->highest)
        held = range->highest;
    if (held == value)
        return;
    p->m_realWorld[m_activeSetup] = held;
    p->m_state[m_activeSetup] = p->RealWorldToState(held);
}

double COxilAudioMorvaneAlg::ClampParamToLimits(unsigned long param)
{
    sCONTROL_PARAM* p = Param(param);
    if (p == nullptr)
        return 0.0;
    const double value = p->m_realWorld[m_activeSetup];
    double held = value;
    if (value < m_eqCurve.shelfQMin)
        held = m_eqCurve.shelfQMin;
    else if (value > m_eqCurve.shelfQMax)
        held = m_eqCurve.shelfQMax;
    else
        return value;
    p->m_realWorld[m_activeSetup] = held;
    p->UpdateStateFromRealWorld(m_activeSetup);
    p->m_changeMark = eChangeMarkRedraw;
    return held;
}

int COxilAudioMorvaneAlg::ParamToEqBand(unsigned long param)
{
    const long p = static_cast<long>(param);
    return static_cast<int>(p >= 21 && p <= 45 ? (p - 21) / 5 : (p - 94) / 5 + 5);
}

long COxilAudioMorvaneAlg::EqBandToParam(int band, unsigned long bandOneParam)
{
    const long field = static_cast<long>(bandOneParam);
    if (band < 5)
        return field + 5L * band;
    if (band <= 9)
        return field + 5L * (band - 5) + 73;
    return 0;
}

uint16_t COxilAudioMorvaneAlg::CountNormalisationShifts(uint32_t channel) const
{
    if (channel >= kEqChannels)
        return 0;
    const EqSetupCurve& curve = m_eqCurve.setups[m_activeSetup];
    unsigned sum = 0;
    for (int band = 0; band < m_bandCount; ++band)
        if (m_eqCurve.bandOrder[band] >= 0)
            sum += curve.sections[channel * kEqSectionsPerChannel + band].normCount;
    return static_cast<uint16_t>(std::min<unsigned>(sum, kMostNormalisationShifts));
}

double COxilAudioMorvaneAlg::GetLastBandHeadroom(uint32_t channel) const
{
    if (channel >= kEqChannels || m_bandCount <= 0)
        return 1.0;
    const BIQUAD& last = m_eqCurve.setups[m_activeSetup].sections[channel * kEqSectionsPerChannel + m_bandCount - 1];
    return std::max(1.0, 1.0 / std::max({last.b0, last.b1, last.b2}));
}
