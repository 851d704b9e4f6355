// Section designs of the equaliser. The bilinear designs take K = tan(pi f / fs), with f / fs
// held at 0.5 or below, and the gain as A = 10^(g / 20).
#include "EqDesign.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kSqrtHalf = 0.70710678118654752440;
// Below this frequency a shelf's quality is held lower, so that its slope does not overshoot.
constexpr double kLowShelfLimitHz = 101.594;
constexpr double kLowShelfQ = 1.019;

double PrewarpedTangent(double frequency, long sampleRate)
{
    // Past a ratio of 0.5 the tangent would turn negative, hence the cap. A quarter of the sample
    // rate gives K = tan(pi / 4) = 1.
    return std::tan(kPi * std::min(frequency / static_cast<double>(sampleRate), 0.5));
}

// Leaves normCount and centreAngle alone, so a design that needs them changed has to set them
// itself.
void SetCoefficients(BIQUAD* s, double b0, double b1, double b2, double a1, double a2)
{
    s->b0 = b0;
    s->b1 = b1;
    s->b2 = b2;
    s->a1 = a1;
    s->a2 = a2;
}

// The pole of the prototype of resonance e, e taken as it is.
ResonantPoleValues PoleOf(double e)
{
    // Needs e above 1, or the root is of zero or a negative number; ResonanceOf ensures that with
    // its floor of 1.01. For e = sqrt 2, k is 1, p about 0.455, q about 1.099 and halfNorm about
    // 0.707.
    const double k = 1.0 / std::sqrt(e * e - 1.0);
    const double t = std::atan2(k, 1.0);
    const double m = std::pow(k * k + 1.0, 0.25);
    ResonantPoleValues pole;
    pole.p = m * std::sin(t / 2.0);
    pole.q = m * std::cos(t / 2.0);
    pole.halfNorm = (pole.p * pole.p + pole.q * pole.q) / 2.0;
    return pole;
}

double ResonanceOf(double r)
{
    return std::max(r * kSqrt2, 1.01);
}

} // namespace

long ResetSection(BIQUAD* section)
{
    SetCoefficients(section, 1.0, 0.0, 0.0, 0.0, 0.0);
    section->normCount = 0;
    return 0;
}

// Equal numerator and denominator give a magnitude of 1 at every frequency, while a1 and a2 stay
// as designed.
void MakeSectionFlat(BIQUAD* section)
{
    section->b0 = 1.0;
    section->b1 = section->a1;
    section->b2 = section->a2;
}

void DesignPeakingSection(double frequency, double gainDb, double q, BIQUAD* section, long sampleRate)
{
    const double a = std::pow(10.0, gainDb / 20.0);
    const double k = PrewarpedTangent(frequency, sampleRate);
    // The gain is split evenly: the numerator's K term is multiplied by r and the denominator's
    // divided by it, so their ratio at the centre frequency is r * r = a. At 0 dB r is 1, both
    // sides are equal and the section passes the signal unchanged.
    const double r = std::sqrt(a);
    const double kkq = k * k * q;
    const double d = k / r + kkq + q;
    const double middle = 2.0 * (kkq - q) / d;
    SetCoefficients(section, (r * k + kkq + q) / d, middle, (kkq - r * k + q) / d, middle, (kkq - k / r + q) / d);
    section->centreAngle = Translate_Frequency(frequency, sampleRate);
}

void DesignShelfSection(int kind, double frequency, double gainDb, double q, BIQUAD* section, long sampleRate)
{
    const double a = std::pow(10.0, gainDb / 20.0);
    const double k = PrewarpedTangent(frequency, sampleRate);
    const double r = std::sqrt(a);
    const double quarter = std::pow(a, 0.25);
    if (frequency < kLowShelfLimitHz && q >= kLowShelfQ)
        q = kLowShelfQ;
    const double kkq = k * k * q;
    double u, v, x, y;
    // The gain at 0 Hz is u / x and at half the sample rate v / y. Kind 0 makes these a and 1,
    // kind 1 makes them 1 and a. At the corner itself the gain is r, half the dB value: a 12 dB
    // shelf stands at 6 dB there.
    if (kind == 0) {
        u = kkq * r;
        v = q;
        x = kkq / r;
        y = q;
    } else {
        u = kkq;
        v = r * q;
        x = kkq;
        y = q / r;
    }
    const double d = k / quarter + x + y;
    SetCoefficients(section, (quarter * k + u + v) / d, 2.0 * (u - v) / d, (u - quarter * k + v) / d,
                    2.0 * (x - y) / d, (x - k / quarter + y) / d);
}

void DesignPassSection(int kind, float frequency, float sampleRate, BIQUAD* section)
{
    const float k = std::tan(static_cast<float>(kPi) * std::min(frequency / sampleRate, 0.5f));
    const float c = 0.70710677f;
    const float p = k * k * c;
    const float d = p + k + c;
    const float a1 = 2.0f * (p - c) / d;
    const float a2 = (p - k + c) / d;
    // Both kinds share the denominator. The numerator gives the low-pass a gain of 1 at 0 Hz and
    // the high-pass a gain of 1 at half the sample rate. At a quarter of the rate k is 1, a1 is 0
    // and a2 about 0.172.
    if (kind == 0)
        SetCoefficients(section, p / d, 2.0f * p / d, p / d, a1, a2);
    else
        SetCoefficients(section, c / d, -2.0f * c / d, c / d, a1, a2);
}

void BilinearSection(double p, double q, double r, double u, double v, double w, BIQUAD* out)
{
    // The sum is the denominator's leading coefficient; dividing by it makes that coefficient the
    // implied 1, so u + v + w must not be 0.
    const double s = u + v + w;
    SetCoefficients(out, (p + q + r) / s, 2.0 * (p - r) / s, (p - q + r) / s, 2.0 * (u - w) / s, (u - v + w) / s);
}

void BilinearSection(float p, float q, float r, float u, float v, float w, BIQUAD* out)
{
    const float s = u + v + w;
    SetCoefficients(out, (p + q + r) / s, 2.0f * (p - r) / s, (p - q + r) / s, 2.0f * (u - w) / s, (u - v + w) / s);
}

double AllpassCoefficient(double x)
{
    const double c = std::cos(x);
    return c == 0.0 ? 0.0 : (std::sin(x) - 1.0) / c;
}

long DesignAllpassPairSection(int flag, double frequency, double q, BIQUAD* firstOrder, BIQUAD* section,
                              long sampleRate)
{
    const double w = Translate_Frequency(frequency, sampleRate);
    const double t = std::tan(std::atan(0.5) / q);
    const double g = (1.0 - t) / (1.0 + t);
    const double c = AllpassCoefficient(w);
    const double u = 1.0 / (c * c * g + 1.0);
    const double a2 = (c * c + g) * u;
    const double a1 = 2.0 * u * c * (g + 1.0);
    const double s = flag != 0 ? -1.0 : 1.0;
    const double outer = (s / 2.0) * (s * a2 + c);
    const double middle = (s / 2.0) * (s * (c * a2 + a1) + (c * a1 + 1.0) - s * (s * a2 + c));
    SetCoefficients(section, outer, middle, outer, a1, a2);
    SetCoefficients(firstOrder, 1.0, s, 0.0, c, 0.0);
    return 0;
}

double LimitQForFrequency(double frequency, double minimum, double* out, long sampleRate)
{
    const double v = frequency / static_cast<double>(sampleRate);
    // For v = 0.25 the first term is 0.25 / 0.375 = 0.667; with a minimum of 0.5 that wins and out
    // gets 0.625. Where the minimum wins, out gets 0.5.
    const double r = std::max(v / (0.5 - 2.0 * v * v), minimum);
    if (out != nullptr)
        *out = 1.0 - minimum / (2.0 * r);
    return r;
}

ResonantPoleValues ResonantPole(double r)
{
    return PoleOf(ResonanceOf(r));
}

double ResonantMagnitudeAt(double x, double r, double y)
{
    const ResonantPoleValues pole = ResonantPole(r);
    const double v = y / x;
    const double damping = kSqrt2 * pole.p * v;
    const double distance = pole.halfNorm - v * v;
    // Scaled to be 1 at y = 0, so the result is relative to the response at zero frequency; x must
    // not be 0.
    return pole.halfNorm / std::sqrt(damping * damping + distance * distance);
}

double ResonantWarpFactor(int flag, double r)
{
    const ResonantPoleValues pole = ResonantPole(r);
    const double h = pole.p * pole.p - pole.halfNorm;
    double w = std::sqrt(h * h + pole.halfNorm * pole.halfNorm) - h;
    // The reciprocal puts w on the side of 1 that the flag asks for. With r = 1, w starts at about
    // 1.366, so the factor is about 1.169 for a flag other than 0 and 0.856 for 0.
    if ((flag != 0 && w < 1.0) || (flag == 0 && w > 1.0))
        w = 1.0 / w;
    return std::sqrt(w);
}

void DesignResonantPassSection(int kind, double frequency, double r, BIQUAD* out, long sampleRate)
{
    const double e = ResonanceOf(r);
    const double warp = ResonantWarpFactor(kind, r);
    const double v = std::min(warp * frequency / static_cast<double>(sampleRate), 0.4536);
    const double m = ResonantMagnitudeAt(v, e, 0.5);
    // PoleOf takes e directly because ResonanceOf has already scaled it; ResonantPole would apply
    // the sqrt 2 again.
    const ResonantPoleValues pole = PoleOf(e);
    const double pp = pole.halfNorm;
    double s = kSqrt2 * pole.p;

    // The analogue prototype's numerator terms X, U, E and denominator terms S, F, G, then the
    // bilinear map at T.
    double g, bigE, u, f, bigG, x, h;
    // With u and x at 0 only the E term is left in the numerator, giving b0, -2 b0, b0: a double
    // zero at 0 Hz.
    if (kind != 0) {
        g = 1.0;
        bigE = pp;
        u = 0.0;
        f = 1.0;
        bigG = pp;
        x = 0.0;
        h = 1.0;
    } else {
        // Divides the warp back out, so g * v is the requested frequency over the sample rate
        // unless v was capped.
        g = 1.0 / warp;
        u = pp;
        // Must be taken before s is widened: z is the squared magnitude at g with the original
        // damping, and x is later solved so that the widened denominator still gives that
        // magnitude.
        const double spread = (g * s) * (g * s) + (pp - g * g) * (pp - g * g);
        const double z = pp * pp / spread;
        const double c = std::min(kSqrtHalf * warp * 0.2125 / v, 1.0);
        s = s / c;
        // E over G is the gain at half the sample rate, so this makes it m, where a plain bilinear
        // low-pass would fall to 0.
        bigE = m;
        f = pp;
        bigG = 1.0;
        const double widened = (g * s) * (g * s) + (pp - g * g) * (pp - g * g);
        x = -std::sqrt((widened * z - (pp - g * g * m) * (pp - g * g * m)) / (g * g));
        h = g * g;
    }
    // First-order terms take one factor of t and second-order terms two; the constant terms u and
    // f take none.
    const double t = 1.0 / std::tan(g * v * kPi);
    s = s * g * t;
    x = x * g * t;
    bigG = bigG * h * t * t;
    bigE = bigE * h * t * t;
    const double d = s + f + bigG;
    SetCoefficients(out, (x + u + bigE) / d, (2.0 * u - 2.0 * bigE) / d, (u - x + bigE) / d, (2.0 * f - 2.0 * bigG) / d,
                    (f - s + bigG) / d);
}
