// The framework's equaliser maths, against the transfer function evaluated directly.
#include <cmath>
#include <complex>
#include <limits>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "EqMaths.h"
#include "SmallPlugin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The denominator's leading coefficient is taken as 1, as DirectSqMag does, which is why there is
// no a0. Value initialisation comes before the five assignments, so that normCount starts at 0.
BIQUAD Section(double b0, double b1, double b2, double a1, double a2)
{
    BIQUAD s{};
    s.b0 = b0;
    s.b1 = b1;
    s.b2 = b2;
    s.a1 = a1;
    s.a2 = a2;
    return s;
}

// |H(e^jw)|^2 straight from the coefficients.
double DirectSqMag(const BIQUAD& s, double w)
{
    // This is the unit delay, z to the power -1 at angle w, hence the negative angle.
    const std::complex<double> z = std::polar(1.0, -w);
    const std::complex<double> h = (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z);
    return std::norm(h);
}

// Runs the framework's version on the same section. It wants the delay and its square worked out
// beforehand, hence the angles -w and -2w. The section is a copy because its address is handed on.
double SqMagAt(BIQUAD s, double w)
{
    VorlaComplex z = VorlaComplex::FromPolar(1.0, -w);
    VorlaComplex z2 = VorlaComplex::FromPolar(1.0, -2.0 * w);
    return BiquadSqMag(&z, &z2, &s);
}

// Both ends are included: at 0 the delay is 1 and at pi it is -1, where zeros and poles on the
// unit circle show up.
const double kAngles[] = {0.0, 0.01, 0.3, 1.0, 2.0, 3.0, kPi};

TEST(EqMaths, TranslateFrequencyIsTheAngleOfASample)
{
    struct Case
    {
        double frequency;
        long sampleRate;
        double angle;
    };
    // Half the sample rate maps to pi, and a sample rate of zero or less gives angle 0 instead of
    // a division.
    const Case cases[] = {
        {1000.0, 48000, 2.0 * kPi / 48.0},
        {24000.0, 48000, kPi},
        {0.0, 48000, 0.0},
        {15.625, 32000, 2.0 * kPi * 15.625 / 32000.0},
        {1000.0, 0, 0.0},
        {1000.0, -48000, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.angle, Translate_Frequency(c.frequency, c.sampleRate)) << c.frequency << " at " << c.sampleRate;
}

TEST(EqMaths, SquaredMagnitudeIsThatOfTheTransferFunction)
{
    const BIQUAD sections[] = {
        Section(1.0, 0.0, 0.0, 0.0, 0.0),
        Section(1.05, -1.9, 0.86, -1.9, 0.91),
        Section(0.25, 0.5, 0.25, -0.6, 0.2),
        Section(-0.3, 1.7, 0.4, 0.5, -0.1),
    };
    // The tolerance is relative above 1 and absolute below it: a squared magnitude of 100 may be
    // off by 1e-10, one of 0.01 by 1e-12.
    for (const BIQUAD& s : sections)
        for (double w : kAngles)
            EXPECT_NEAR(DirectSqMag(s, w), SqMagAt(s, w), 1e-12 * std::max(1.0, DirectSqMag(s, w))) << "w " << w;
}

TEST(EqMaths, SquaredMagnitudeStaysAPositiveFiniteNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        BIQUAD section;
        double w;
        double expected;
    };
    // At pi the first numerator is 0.25 - 0.5 + 0.25 = 0, which must give the floor 1e-30. The
    // second denominator is 1 - 2 + 1 = 0 and gives the ceiling 1e30. 1e20 squared would be 1e40
    // and is held to the same ceiling, while NaN falls to the floor.
    const Case cases[] = {
        {"a zero on the unit circle", Section(0.25, 0.5, 0.25, 0.0, 0.0), kPi, 1e-30},
        {"a pole on the unit circle", Section(1.0, 0.0, 0.0, -2.0, 1.0), 0.0, 1e30},
        {"a coefficient that is not a number", Section(nan, 0.0, 0.0, 0.0, 0.0), 1.0, 1e-30},
        {"beyond the loudest value", Section(1e20, 0.0, 0.0, 0.0, 0.0), 1.0, 1e30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SqMagAt(c.section, c.w)) << c.what;
}

// Cascading multiplies the polynomials. Here b0 = 0.5 * 1.2 = 0.6, b1 = 0.5 * -0.4 + 0.3 * 1.2 =
// 0.16 and b2 = 0.3 * -0.4 = -0.12; a1 = 0.4 and a2 = -0.12 follow likewise.
TEST(EqMaths, DoubleOrd1CascadesTwoFirstOrderSections)
{
    BIQUAD first = Section(0.5, 0.3, 0.0, -0.2, 0.0);
    BIQUAD second = Section(1.2, -0.4, 0.0, 0.6, 0.0);
    // Stale values fill the result beforehand, so a coefficient or count that DoubleOrd1 failed to
    // write would be noticed.
    BIQUAD out = Section(9.0, 9.0, 9.0, 9.0, 9.0);
    out.normCount = 3;
    DoubleOrd1(&first, &second, &out);
    for (double w : kAngles)
        EXPECT_NEAR(DirectSqMag(first, w) * DirectSqMag(second, w), DirectSqMag(out, w), 1e-12) << "w " << w;
    EXPECT_EQ(0, out.normCount);

    BIQUAD identity = Section(1.0, 0.0, 0.0, 0.0, 0.0);
    BIQUAD alsoIdentity = identity;
    DoubleOrd1(&identity, &alsoIdentity, &out);
    for (double coefficient : {out.b1, out.b2, out.a1, out.a2})
        EXPECT_EQ(0.0, coefficient);
    EXPECT_EQ(1.0, out.b0);
}

TEST(EqMaths, NormalisationHalvesIntoRangeAndKeepsTheResponse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        BIQUAD section;
        uint16_t count;
    };
    // Halving goes on until the coefficients lie below 2: 7.0 becomes 3.5, then 1.75, so the count
    // is 2. Exactly 2 still needs one halving. NaN must not keep the loop going, and 1e9 stops at
    // 15 halvings, still about 30518.
    const Case cases[] = {
        {"the identity", Section(1.0, 0.0, 0.0, 0.0, 0.0), 0},
        {"a boost just inside the range", Section(1.99, -1.9, 0.86, -1.9, 0.91), 0},
        {"a coefficient of exactly 2", Section(2.0, -1.9, 0.86, -1.9, 0.91), 1},
        {"a large boost", Section(7.0, -6.5, 1.2, -1.9, 0.91), 2},
        {"a coefficient that is not a number", Section(nan, 0.0, 0.0, 0.0, 0.0), 0},
        {"more than the halvings allow", Section(1e9, 0.0, 0.0, 0.0, 0.0), 15},
    };
    for (const Case& c : cases) {
        BIQUAD s = c.section;
        Normalise_EqSec(&s);
        EXPECT_EQ(c.count, s.normCount) << c.what;
        // With no halving there is nothing to compare, and at the limit of 15 the coefficients
        // remain out of range.
        if (c.count == 0 || c.count == 15)
            continue;
        for (double coefficient : {s.b0, s.b1, s.b2, s.a1, s.a2})
            EXPECT_LT(std::fabs(coefficient), 2.0) << c.what;
        // DirectSqMag ignores normCount, so it gets the untouched section. BiquadSqMag gets the
        // halved one and has to make up for the halvings by its count.
        for (double w : kAngles)
            EXPECT_NEAR(DirectSqMag(c.section, w), SqMagAt(s, w), 1e-9 * DirectSqMag(c.section, w)) << c.what;
    }
}

TEST(EqMaths, AxisSpreadsThePointsOverTheGraphParametersScale)
{
    auto container = smallplugin::Container();
    cALGORITHM alg(smallplugin::Component(), container.get());
    sCONTROL_PARAM& frequency = alg.m_params[smallplugin::kFreq];  // 16 to 22000 Hz, logarithmic
    const long n = 100;
    const long sampleRate = 48000;
    VCPoint<short> points[n];
    VorlaComplex z[n], z2[n];
    VUInit_ZPlain_Axes(n, points, &frequency, z, z2, sampleRate, 500.0);

    EXPECT_EQ(0, points[0].h);
    EXPECT_EQ(500, points[n - 1].h);
    // Logarithmic spacing means a constant ratio: 1375 to the power 1/99, about 1.076. Point 0 is
    // then 16 Hz and point 99 is 22000 Hz.
    const double step = std::pow(22000.0 / 16.0, 1.0 / (n - 1));
    for (long k = 0; k < n; ++k) {
        const double expected = 16.0 * std::pow(step, static_cast<double>(k));
        const double w = 2.0 * kPi * expected / sampleRate;
        EXPECT_NEAR(std::cos(w), z[k].re, 1e-9) << k;
        EXPECT_NEAR(-std::sin(w), z[k].im, 1e-9) << k;
        EXPECT_NEAR(std::cos(2.0 * w), z2[k].re, 1e-9) << k;
        EXPECT_NEAR(-std::sin(2.0 * w), z2[k].im, 1e-9) << k;
        // Neighbours are about 500 / 99, or 5, pixels apart on average, so rounding to whole
        // pixels must not make two coincide.
        if (k > 0) {
            EXPECT_GT(points[k].h, points[k - 1].h) << k;
        }
    }

    // Without a graph parameter nothing is written.
    VCPoint<short> untouched[2] = {VCPoint<short>(7, 7), VCPoint<short>(7, 7)};
    // One array serves as both outputs, as the call is expected to write neither.
    VorlaComplex zz[2] = {VorlaComplex(7.0, 7.0), VorlaComplex(7.0, 7.0)};
    VUInit_ZPlain_Axes(2, untouched, nullptr, zz, zz, sampleRate, 500.0);
    EXPECT_EQ(7, untouched[1].h);
    EXPECT_EQ(7.0, zz[1].re);
}

} // namespace
