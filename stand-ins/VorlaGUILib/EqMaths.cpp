// The equaliser maths: section magnitude, cascade, fixed-point normalisation and the graph axis.
#include "EqMaths.h"

#include <algorithm>
#include <cmath>

#include "ScaleFunctions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Taken as squared magnitudes, these limits are -300 dB and +300 dB, so a logarithm of the result
// stays finite.
constexpr double kSmallestSqMag = 1e-30;
constexpr double kLargestSqMag = 1e30;
// Fifteen halvings divide by 32768, which brings any coefficient below 65536 under 2.
constexpr int kMostHalvings = 15;

VorlaComplex Times(const VorlaComplex& c, double x)
{
    return VorlaComplex(c.re * x, c.im * x);
}

bool AllFinite(const BIQUAD& s)
{
    for (double c : {s.b0, s.b1, s.b2, s.a1, s.a2})
        if (!std::isfinite(c))
            return false;
    return true;
}

} // namespace

double Translate_Frequency(double frequency, long sampleRate)
{
    if (sampleRate <= 0)
        return 0.0;
    // A quarter of the sample rate, such as 12000 at 48000, gives pi/2.
    return 2.0 * kPi * frequency / static_cast<double>(sampleRate);
}

// The squared gain of one section at one frequency; z holds the unit delay there and zSquared its
// square, as VUInit_ZPlain_Axes fills them. Null input answers 1, which leaves a product of
// sections unchanged.
double BiquadSqMag(VorlaComplex* z, VorlaComplex* zSquared, BIQUAD* section)
{
    if (z == nullptr || zSquared == nullptr || section == nullptr)
        return 1.0;
    const BIQUAD& s = *section;
    // Normalising halves the stored coefficients but not the implied leading 1 of the denominator,
    // so that 1 is scaled here: a normCount of 2 makes it 0.25 and the ratio stays the same.
    const double a0 = std::ldexp(1.0, -static_cast<int>(s.normCount));
    const VorlaComplex numerator = s.b0 + (Times(*z, s.b1) + Times(*zSquared, s.b2));
    const VorlaComplex denominator = a0 + (Times(*z, s.a1) + Times(*zSquared, s.a2));
    const double top = numerator.SquaredMagnitude();
    const double bottom = denominator.SquaredMagnitude();
    // A pole on the unit circle is as loud as a value may be; a value that is not a number
    // compares false and is as quiet.
    double value = bottom > 0.0 ? top / bottom : kLargestSqMag;
    if (!(value >= kSmallestSqMag))
        value = kSmallestSqMag;
    return std::min(value, kLargestSqMag);
}

// Multiplies two first-order sections into one second-order section. The inputs' b2, a2 and
// normCount are not read, so both must be first-order and not yet normalised.
void DoubleOrd1(BIQUAD* first, BIQUAD* second, BIQUAD* out)
{
    if (first == nullptr || second == nullptr || out == nullptr)
        return;
    // All products are taken before out is written, so out may be one of the inputs. Denominator
    // terms 0.5 and 0.25 give a1 = 0.75 and a2 = 0.125.
    const double b0 = first->b0 * second->b0;
    const double b1 = first->b0 * second->b1 + first->b1 * second->b0;
    const double b2 = first->b1 * second->b1;
    const double a1 = first->a1 + second->a1;
    const double a2 = first->a1 * second->a1;
    out->b0 = b0;
    out->b1 = b1;
    out->b2 = b2;
    out->a1 = a1;
    out->a2 = a2;
    out->normCount = 0;
}

void Normalise_EqSec(BIQUAD* section)
{
    if (section == nullptr)
        return;
    BIQUAD& s = *section;
    // The count starts again from zero, so the coefficients passed in must not have been halved
    // already.
    s.normCount = 0;
    if (!AllFinite(s))
        return;
    const auto largest = [&s] {
        return std::max({std::fabs(s.b0), std::fabs(s.b1), std::fabs(s.b2), std::fabs(s.a1), std::fabs(s.a2)});
    };
    // A largest coefficient of 5.0 goes to 2.5 and then 1.25, leaving normCount at 2. All five are
    // halved together to keep their proportions.
    while (largest() >= 2.0 && s.normCount < kMostHalvings) {
        for (double* c : {&s.b0, &s.b1, &s.b2, &s.a1, &s.a2})
            *c *= 0.5;
        ++s.normCount;
    }
}

void VUInit_ZPlain_Axes(long numPoints, VCPoint<short>* points, sCONTROL_PARAM* graphParam, VorlaComplex* z,
                        VorlaComplex* zSquared, long sampleRate, double xExtent)
{
    if (graphParam == nullptr || z == nullptr || zSquared == nullptr || numPoints <= 0)
        return;
    double lowest = 0.0, highest = 0.0;
    voScale::StateRange(*graphParam, lowest, highest);
    // The limit of 32767 keeps the rounded position within a short.
    const double extent = std::isfinite(xExtent) ? std::min(std::max(xExtent, 0.0), 32767.0) : 0.0;
    for (long k = 0; k < numPoints; ++k) {
        // The first point lies at 0 and the last at exactly 1; a single point stays at the low
        // end.
        const double along = numPoints > 1 ? static_cast<double>(k) / static_cast<double>(numPoints - 1) : 0.0;
        // Steps are even in the parameter's state, so the spacing in frequency follows the
        // parameter's own scale.
        const double frequency = graphParam->StateToRealWorld(lowest + (highest - lowest) * along);
        const double w = Translate_Frequency(frequency, sampleRate);
        // The angle is negative because BiquadSqMag multiplies z as a delay.
        z[k] = VorlaComplex::FromPolar(1.0, -w);
        zSquared[k] = VorlaComplex::FromPolar(1.0, -2.0 * w);
        if (points != nullptr)
            points[k].h = static_cast<short>(std::lround(extent * along));
    }
}
