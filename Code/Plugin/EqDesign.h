// Designs of the equaliser's second-order sections, from which the response curve is drawn.
// Pure: no platform headers, so the maths also builds and runs natively.
#pragma once

#include "EqMaths.h"

// The identity section (b0 = 1, the rest and the normalisation count 0); answers 0.
long ResetSection(BIQUAD* section);
// b0 = 1, the numerator's other two coefficients equal to the denominator's.
void MakeSectionFlat(BIQUAD* section);

// A peak or dip of gainDb at frequency with the quality q; also stores the centre angle.
void DesignPeakingSection(double frequency, double gainDb, double q, BIQUAD* section, long sampleRate);
// A shelf of gainDb: kind 0 holds the gain below the corner frequency, kind 1 above it (the
// equaliser's band types 1 and 2). Below 101.594 Hz a q of 1.019 or more is taken as 1.019.
void DesignShelfSection(int kind, double frequency, double gainDb, double q, BIQUAD* section, long sampleRate);
// A second-order Butterworth low-pass (kind 0) or high-pass (kind 1), in single precision.
void DesignPassSection(int kind, float frequency, float sampleRate, BIQUAD* section);

// The section of an analogue one, (p s^2 + q s + r) / (u s^2 + v s + w), through the bilinear
// map s = (1 + z^-1) / (1 - z^-1). The twin takes single-precision values.
void BilinearSection(double p, double q, double r, double u, double v, double w, BIQUAD* out);
void BilinearSection(float p, float q, float r, float u, float v, float w, BIQUAD* out);

// (sin x - 1) / cos x, 0 when cos x is 0.
double AllpassCoefficient(double x);
// A second-order section and a first-order one that together form an all-pass pair around
// frequency; flag not 0 takes the other sign of the pair. Answers 0.
long DesignAllpassPairSection(int flag, double frequency, double q, BIQUAD* firstOrder, BIQUAD* section,
                              long sampleRate);
// The larger of v / (0.5 - 2v^2) (v = frequency / sampleRate) and minimum; out gets
// 1 - minimum / (2 x that value).
double LimitQForFrequency(double frequency, double minimum, double* out, long sampleRate);

// The pole -p + jq of a resonant second-order prototype, and halfNorm = (p^2 + q^2) / 2.
struct ResonantPoleValues
{
    double p;
    double q;
    double halfNorm;
};
// The pole of a resonance r (held at 1.01 / sqrt 2 or more).
ResonantPoleValues ResonantPole(double r);
// The prototype's magnitude at y relative to x.
double ResonantMagnitudeAt(double x, double r, double y);
// The frequency factor that puts the resonance where it is asked for: at 1 or above when flag is
// not 0, at 1 or below when it is 0.
double ResonantWarpFactor(int flag, double r);
// A resonant low-pass (kind 0) or high-pass (kind not 0) of resonance r at frequency.
void DesignResonantPassSection(int kind, double frequency, double r, BIQUAD* out, long sampleRate);
