// The equaliser's section designs, against the transfer function evaluated directly from the
// coefficients: a peak's height at its centre, a shelf's plateaus, a pass section's -3 dB point.
#include <array>
#include <cmath>
#include <complex>

#include <gtest/gtest.h>

#include "EqDesign.h"

namespace {

// The classes of check below differ mainly in tolerance: double-precision designs are held to 1e-6
// dB or tighter at exact points, while single-precision or asymptotic ones get looser bounds.
constexpr double kPi = 3.14159265358979323846;
// About -3.0103 dB, the exact half-power level. A rounded -3.0 would miss by 0.01 dB, far more
// than the 1e-6 allowed in the allpass test.
const double kMinus3Db = 20.0 * std::log10(std::sqrt(0.5));

// Here z stands for the one-sample delay, e^(-jw), so the polynomials are in rising powers of
// delay. The denominator's leading coefficient is taken as 1, and a1 and a2 are added, not
// subtracted; a section stored with the opposite signs would give a different curve. Frequency 0
// gives z = 1 and half the sample rate gives z = -1.
std::complex<double> Response(const BIQUAD& s, double frequency, double sampleRate)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * kPi * frequency / sampleRate);
    return (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z);
}

// A response of zero has no finite level in dB, so checks at a section's null compare the
// magnitude from Response instead.
double GainDb(const BIQUAD& s, double frequency, double sampleRate)
{
    return 20.0 * std::log10(std::abs(Response(s, frequency, sampleRate)));
}

// Value-initialised, so a field that a design function leaves alone does not hold an indeterminate
// value when it is read.
BIQUAD Blank()
{
    BIQUAD s{};
    return s;
}

const long kSampleRates[] = {32000, 48000, 192000};

TEST(EqDesign, PeakReachesItsGainAtItsCentreAndNothingAtDc)
{
    struct Case
    {
        double frequency;
        double gain;
        double q;
    };
    // The highest centre, 15000 Hz, still lies below 16000 Hz, half of the lowest sample rate, so
    // each case can be designed at all three rates.
    const Case cases[] = {
        {16.0, 9.0, 1.0}, {1000.0, 6.0, 1.0}, {1000.0, -18.0, 6.0}, {8000.0, 18.0, 0.4}, {15000.0, -9.0, 3.0},
    };
    for (long fs : kSampleRates) {
        for (const Case& c : cases) {
            BIQUAD s = Blank();
            DesignPeakingSection(c.frequency, c.gain, c.q, &s, fs);
            EXPECT_NEAR(c.gain, GainDb(s, c.frequency, fs), 1e-6) << c.frequency << " Hz at " << fs;
            EXPECT_NEAR(0.0, GainDb(s, 0.0, fs), 1e-6) << c.frequency << " Hz at " << fs;
            // The design also stores its centre in radians per sample: 1000 Hz at 48000 gives 2 pi
            // / 48, about 0.1309.
            EXPECT_DOUBLE_EQ(2.0 * kPi * c.frequency / fs, s.centreAngle);
        }
    }
}

TEST(EqDesign, ShelvesHoldTheirGainOnOneSideOfTheirFrequency)
{
    struct Case
    {
        // Kind 0 applies the gain below the frequency and kind 1 above it, as the expected levels
        // in the table show.
        int kind;
        double frequency;
        double gain;
        double belowDb;  // at DC and two decades below
        double aboveDb;  // at half the sample rate and near it
    };
    const Case cases[] = {
        {0, 200.0, 6.0, 6.0, 0.0},
        {0, 200.0, -18.0, -18.0, 0.0},
        {1, 200.0, 6.0, 0.0, 6.0},
        {1, 200.0, -18.0, 0.0, -18.0},
    };
    // The 200 Hz corner times 100 is 20000 Hz, which must stay under the 24000 Hz half rate for
    // the upper plateau check to mean anything.
    const long fs = 48000;
    for (const Case& c : cases) {
        for (double q : {std::sqrt(0.5), 1.0, std::sqrt(2.0)}) {
            BIQUAD s = Blank();
            DesignShelfSection(c.kind, c.frequency, c.gain, q, &s, fs);
            EXPECT_NEAR(c.belowDb, GainDb(s, 0.0, fs), 1e-9) << "kind " << c.kind << " Q " << q;
            EXPECT_NEAR(c.aboveDb, GainDb(s, fs / 2.0, fs), 1e-9) << "kind " << c.kind << " Q " << q;
            // The plateaus are exact only at DC and half the sample rate. At 2 Hz and 20000 Hz the
            // curve is still approaching them, hence 0.05 dB here against 1e-9 above.
            EXPECT_NEAR(c.belowDb, GainDb(s, c.frequency / 100.0, fs), 0.05) << "kind " << c.kind << " Q " << q;
            EXPECT_NEAR(c.aboveDb, GainDb(s, c.frequency * 100.0, fs), 0.05) << "kind " << c.kind << " Q " << q;
        }
    }
}

// The peaking and shelving biquads of the usual audio-EQ cookbook, written out from the sine and
// cosine of the centre angle, as an independent reference for the whole curve.
enum class Cookbook
{
    kPeak,
    kLowShelf,
    kHighShelf
};

// Its section, the coefficients divided by the denominator's first.
BIQUAD CookbookSection(Cookbook type, double f0, double gainDb, double q, double sampleRate)
{
    // The divisor is 40 because a is the square root of the linear gain: a peak's centre response
    // is (1 + alpha a) / (1 + alpha / a) over matching terms, which comes to a squared. For 6 dB,
    // a is about 1.4125 and a squared about 1.995, which is 6 dB again.
    const double a = std::pow(10.0, gainDb / 40.0), w0 = 2.0 * kPi * f0 / sampleRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q), root = 2.0 * std::sqrt(a) * alpha;
    // Numerator b0, b1, b2 and denominator a0, a1, a2.
    std::array<double, 6> k = {};
    switch (type) {
    case Cookbook::kPeak:
        k = {1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a};
        break;
    case Cookbook::kLowShelf:
        k = {a * ((a + 1) - (a - 1) * c + root), 2 * a * ((a - 1) - (a + 1) * c),
             a * ((a + 1) - (a - 1) * c - root), (a + 1) + (a - 1) * c + root,
             -2 * ((a - 1) + (a + 1) * c),      (a + 1) + (a - 1) * c - root};
        break;
    case Cookbook::kHighShelf:
        k = {a * ((a + 1) + (a - 1) * c + root), -2 * a * ((a - 1) + (a + 1) * c),
             a * ((a + 1) + (a - 1) * c - root), (a + 1) - (a - 1) * c + root,
             2 * ((a - 1) - (a + 1) * c),        (a + 1) - (a - 1) * c - root};
        break;
    }
    // Dividing by k[3] makes the leading denominator coefficient 1, which Response assumes.
    BIQUAD s = Blank();
    s.b0 = k[0] / k[3];
    s.b1 = k[1] / k[3];
    s.b2 = k[2] / k[3];
    s.a1 = k[4] / k[3];
    s.a2 = k[5] / k[3];
    return s;
}

TEST(EqDesign, PeaksAndShelvesFollowTheCookbookCurvesOverTheWholeBand)
{
    struct Case
    {
        Cookbook type;
        double frequency;
        double gain;
        double q;
    };
    const Case cases[] = {
        {Cookbook::kPeak, 1000.0, 6.0, 4.0},       {Cookbook::kPeak, 250.0, -12.0, 0.5},
        {Cookbook::kPeak, 8000.0, 18.0, 2.5},      {Cookbook::kLowShelf, 300.0, 9.0, std::sqrt(0.5)},
        {Cookbook::kLowShelf, 2000.0, -6.0, 1.3},  {Cookbook::kHighShelf, 4000.0, 12.0, std::sqrt(2.0)},
        {Cookbook::kHighShelf, 600.0, -9.0, 0.8},
    };
    for (long fs : kSampleRates) {
        for (const Case& c : cases) {
            BIQUAD s = Blank();
            // Peaks and shelves have separate design functions, and the shelf one takes a number
            // for its kind, so the enum is translated here: low shelf to 0, high shelf to 1.
            if (c.type == Cookbook::kPeak)
                DesignPeakingSection(c.frequency, c.gain, c.q, &s, fs);
            else
                DesignShelfSection(c.type == Cookbook::kLowShelf ? 0 : 1, c.frequency, c.gain, c.q, &s, fs);
            const BIQUAD cookbook = CookbookSection(c.type, c.frequency, c.gain, c.q, fs);
            // Only the largest deviation is kept, so a bad curve yields one failure naming its
            // worst frequency, not one for each point.
            double worst = 0.0, worstAt = 0.0;
            // Steps of 10 per cent give about seven points an octave, spreading the samples evenly
            // on a logarithmic scale. The sweep ends just short of half the sample rate.
            for (double f = 10.0; f < 0.49 * fs; f *= 1.1) {
                const double off = std::fabs(GainDb(cookbook, f, fs) - GainDb(s, f, fs));
                if (off > worst) {
                    worst = off;
                    worstAt = f;
                }
            }
            EXPECT_LT(worst, 1e-6) << "type " << static_cast<int>(c.type) << ", " << c.frequency << " Hz, Q " << c.q
                                   << " at " << fs << ": most off at " << worstAt << " Hz";
        }
    }
}

// Whether the Q was limited is seen by comparing two designs, one with the requested Q and one
// with 1.019. Both kinds are run, so the limit depends on the frequency being low and not on which
// shelf it is.
TEST(EqDesign, LowShelvesTakeAtMostQ1019)
{
    struct Case
    {
        double frequency;
        double q;
        bool designedWith1019;
    };
    // At 100 Hz a Q of 1.414 is brought down to 1.019, while 1.0 is under the limit and stays as
    // asked. At 101.594 Hz the same 1.414 is already used unchanged.
    const Case cases[] = {
        {100.0, 1.41421356, true},
        {100.0, 1.019, true},
        {100.0, 1.0, false},
        {101.594, 1.41421356, false},
        {1000.0, 1.41421356, false},
    };
    for (int kind : {0, 1}) {
        for (const Case& c : cases) {
            BIQUAD asked = Blank(), with1019 = Blank();
            DesignShelfSection(kind, c.frequency, 6.0, c.q, &asked, 48000);
            DesignShelfSection(kind, c.frequency, 6.0, 1.019, &with1019, 48000);
            // Exact equality is intended: equal inputs go through the same arithmetic and give
            // identical coefficients, and a tolerance could hide a small difference in Q.
            EXPECT_EQ(c.designedWith1019, asked.b0 == with1019.b0 && asked.a1 == with1019.a1 && asked.a2 == with1019.a2)
                << "kind " << kind << ", " << c.frequency << " Hz, Q " << c.q;
        }
    }
}

TEST(EqDesign, PassSectionsAreDown3DbAtTheirFrequency)
{
    // Single precision: a hundredth of a dB, away from the ends of the band where the
    // coefficients' rounding outweighs what they differ by.
    for (long fs : kSampleRates) {
        // Corners are fractions of the sample rate, so their position in the band is the same at
        // each rate; at 48000 they are 480, 2400 and 9600 Hz.
        for (double share : {0.01, 0.05, 0.2}) {
            const double f = share * fs;
            BIQUAD low = Blank(), high = Blank();
            DesignPassSection(0, static_cast<float>(f), static_cast<float>(fs), &low);
            DesignPassSection(1, static_cast<float>(f), static_cast<float>(fs), &high);
            EXPECT_NEAR(kMinus3Db, GainDb(low, f, fs), 0.01) << f << " Hz at " << fs;
            EXPECT_NEAR(kMinus3Db, GainDb(high, f, fs), 0.01) << f << " Hz at " << fs;
            EXPECT_NEAR(0.0, GainDb(low, 0.0, fs), 0.01) << f << " Hz at " << fs;
            EXPECT_NEAR(0.0, GainDb(high, fs / 2.0, fs), 0.01) << f << " Hz at " << fs;
            // The low pass has its null at half the sample rate and the high pass at DC, so these
            // two are checked as plain magnitudes.
            EXPECT_LT(std::abs(Response(low, fs / 2.0, fs)), 1e-6) << f << " Hz at " << fs;
            EXPECT_LT(std::abs(Response(high, 0.0, fs)), 1e-6) << f << " Hz at " << fs;
        }
    }
}

TEST(EqDesign, FlatSectionsPassEverythingUnchanged)
{
    BIQUAD reset;
    // Non-zero starting values, so that the reset has to overwrite them for the checks to pass.
    reset.b0 = reset.b1 = reset.b2 = reset.a1 = reset.a2 = 0.5;
    reset.normCount = 2;
    EXPECT_EQ(0, ResetSection(&reset));
    EXPECT_EQ(0, reset.normCount);

    BIQUAD flat = Blank();
    // A real 9 dB peak is designed first, so flattening has something to undo.
    DesignPeakingSection(1000.0, 9.0, 2.0, &flat, 48000);
    MakeSectionFlat(&flat);
    for (double f : {0.0, 100.0, 1000.0, 20000.0}) {
        EXPECT_NEAR(0.0, GainDb(reset, f, 48000), 1e-12) << f;
        EXPECT_NEAR(0.0, GainDb(flat, f, 48000), 1e-12) << f;
    }
}

// The first three arguments are the numerator's s squared, s and constant terms, the last three
// the denominator's. The coefficients are arbitrary and unequal, so swapping any two would show
// up.
TEST(EqDesign, BilinearSectionMapsTheAnalogueSection)
{
    const double p = 0.7, q = -1.3, r = 2.1, u = 1.1, v = 0.4, w = 0.9;
    BIQUAD twice = Blank(), single = Blank();
    BilinearSection(p, q, r, u, v, w, &twice);
    // The casts pass float arguments, and the result is held to 1e-5 where the double call is held
    // to 1e-12.
    BilinearSection(float(p), float(q), float(r), float(u), float(v), float(w), &single);
    for (double angle : {0.2, 1.0, 2.5}) {
        const std::complex<double> z = std::polar(1.0, -angle);
        // With z as the delay, this is the reciprocal of the usual bilinear substitution. On the
        // unit circle s is -j cot(angle / 2), about -1.83j at angle 1.0, so DC maps to infinity
        // and half the sample rate to zero. Angle 0 must stay out of the list because it would
        // divide by zero.
        const std::complex<double> s = (1.0 + z) / (1.0 - z);
        const std::complex<double> analogue = (p * s * s + q * s + r) / (u * s * s + v * s + w);
        // Response takes hertz, so the angle is converted for it to turn back; 1.0 becomes about
        // 7639 Hz.
        const double f = angle * 48000 / (2.0 * kPi);
        EXPECT_NEAR(0.0, std::abs(analogue - Response(twice, f, 48000)), 1e-12) << angle;
        EXPECT_NEAR(0.0, std::abs(analogue - Response(single, f, 48000)), 1e-5) << angle;
    }
}

TEST(EqDesign, AllpassPairSplitsAtItsFrequencyIntoHalvesThatSumToAnAllpass)
{
    const long fs = 48000;
    EXPECT_DOUBLE_EQ((std::sin(0.3) - 1.0) / std::cos(0.3), AllpassCoefficient(0.3));
    for (double f : {100.0, 1000.0, 5000.0}) {
        for (double q : {0.5, 1.0, 2.0}) {
            BIQUAD lowOrder1 = Blank(), low = Blank(), highOrder1 = Blank(), high = Blank();
            EXPECT_EQ(0, DesignAllpassPairSection(0, f, q, &lowOrder1, &low, fs));
            EXPECT_EQ(0, DesignAllpassPairSection(1, f, q, &highOrder1, &high, fs));
            // The first-order sections differ in the sign of b1, which is +1 for the lower half
            // and -1 for the upper. Both signs are expected exactly, without rounding.
            EXPECT_EQ(1.0, lowOrder1.b1);
            EXPECT_EQ(-1.0, highOrder1.b1);
            EXPECT_EQ(AllpassCoefficient(2.0 * kPi * f / fs), lowOrder1.a1);
            for (double at : {20.0, f / 2.0, f, 2.0 * f, 20000.0}) {
                // Each half is a second-order section in cascade with its first-order one, so
                // their responses multiply.
                const std::complex<double> lower = Response(low, at, fs) * Response(lowOrder1, at, fs);
                const std::complex<double> upper = Response(high, at, fs) * Response(highOrder1, at, fs);
                // The halves are added as complex numbers before taking the magnitude, because
                // their phases decide whether the sum stays at 1.
                EXPECT_NEAR(1.0, std::abs(lower + upper), 1e-9) << f << " Hz, Q " << q << " at " << at;
            }
            const double lowerAtF = 20.0 * std::log10(std::abs(Response(low, f, fs) * Response(lowOrder1, f, fs)));
            EXPECT_NEAR(kMinus3Db, lowerAtF, 1e-6) << f << " Hz, Q " << q;
        }
    }
}

TEST(EqDesign, QLimitForFrequency)
{
    struct Case
    {
        double frequency;
        double minimum;
        double limit;
        double out;
    };
    // At a tenth of the sample rate v / (0.5 - 2v^2) is 0.1 / 0.48.
    const Case cases[] = {
        {4800.0, 0.1, 0.1 / 0.48, 1.0 - 0.1 / (2.0 * 0.1 / 0.48)},
        {4800.0, 0.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        double out = 0.0;
        EXPECT_DOUBLE_EQ(c.limit, LimitQForFrequency(c.frequency, c.minimum, &out, 48000));
        EXPECT_DOUBLE_EQ(c.out, out);
    }
}

TEST(EqDesign, ResonantPassSectionsAreDown3DbAtTheirFrequencyAndPassTheirBand)
{
    const long fs = 48000;
    for (double r : {0.5, 1.0, 2.0, 4.0}) {
        // The factor for kind 1 may not fall below 1 and that for kind 0 may not rise above it;
        // exactly 1 is allowed for both.
        EXPECT_GE(ResonantWarpFactor(1, r), 1.0) << r;
        EXPECT_LE(ResonantWarpFactor(0, r), 1.0) << r;
        const ResonantPoleValues pole = ResonantPole(r);
        EXPECT_GT(pole.p, 0.0) << r;
        // halfNorm is derived from p and q, so changing either means recomputing it.
        EXPECT_DOUBLE_EQ((pole.p * pole.p + pole.q * pole.q) / 2.0, pole.halfNorm);
        for (double f : {100.0, 1000.0}) {
            BIQUAD low = Blank(), high = Blank();
            DesignResonantPassSection(0, f, r, &low, fs);
            DesignResonantPassSection(1, f, r, &high, fs);
            // The corner is held only to 0.1 dB, whereas the passband ends at DC and half the
            // sample rate are held to 1e-9.
            EXPECT_NEAR(kMinus3Db, GainDb(low, f, fs), 0.1) << f << " Hz, r " << r;
            EXPECT_NEAR(kMinus3Db, GainDb(high, f, fs), 0.1) << f << " Hz, r " << r;
            EXPECT_NEAR(0.0, GainDb(low, 0.0, fs), 1e-9) << f << " Hz, r " << r;
            EXPECT_NEAR(0.0, GainDb(high, fs / 2.0, fs), 1e-9) << f << " Hz, r " << r;
        }
    }
}

} // namespace
