// The framework's equaliser maths: second-order sections, their magnitude on the unit circle and
// the frequency axis of a response graph. Pure: no platform headers.
#pragma once

#include <cstdint>

#include "ControlParam.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"

// One second-order section, H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
// After Normalise_EqSec the five coefficients are scaled by 2^-normCount and the leading 1 of
// the denominator with them; BiquadSqMag takes that into account.
struct BIQUAD
{
    double b0;
    double b1;
    double b2;
    double a1;
    double a2;
    double reserved;      // the processing side's; the plug-in leaves it alone
    uint16_t evaluated;   // the section's response is in the curve
    uint16_t normCount;   // halvings made by Normalise_EqSec
    double centreAngle;   // where the curve draws the section exactly (radians a sample)
    int32_t position;     // on the frequency axis: 0 left end to 1000 right end
};

// The angle in radians a sample of a frequency: 2 pi f / fs; 0 without a sample rate above 0.
VORLA_API double Translate_Frequency(double frequency, long sampleRate);

// |H(z)|^2 of the section at z (which stands for z^-1) and z squared. Always a positive number:
// the value is held within 1e-30 to 1e30 (-300 to 300 dB), so a zero or a pole on the unit
// circle, or a section that is not a number, still gives a value a curve can add.
VORLA_API double BiquadSqMag(VorlaComplex* z, VorlaComplex* zSquared, BIQUAD* section);

// Cascades two first-order sections (b0 + b1 z^-1) / (1 + a1 z^-1) into one second-order
// section in out; the inputs' second-order coefficients are not part of them. Only the five
// coefficients and the normalisation count (0) of out are written.
VORLA_API void DoubleOrd1(BIQUAD* first, BIQUAD* second, BIQUAD* out);

// Fixed-point form: halves the coefficients until every one lies within [-2, 2), the range of
// the processing side's coefficients, at most 15 times, and stores the number of halvings. A
// section that holds a value that is not a finite number stays as it is, with count 0.
VORLA_API void Normalise_EqSec(BIQUAD* section);

// The frequency axis of a response graph of numPoints points: the points' frequencies spread
// evenly over the states of the graph parameter's scale (16 to 22000 Hz, logarithmic, for the
// equaliser graph). For each point k it writes z[k] = e^(-jw), zSquared[k] = e^(-j2w) with w
// the point's angle, and, when points is given, the x coordinate: 0 at the left end rising
// evenly to xExtent at the right end. Nothing is written without a graph parameter.
VORLA_API void VUInit_ZPlain_Axes(long numPoints, VCPoint<short>* points, sCONTROL_PARAM* graphParam,
                                  VorlaComplex* z, VorlaComplex* zSquared, long sampleRate, double xExtent);
