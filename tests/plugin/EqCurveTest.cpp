// The equaliser's response curve through the algorithm object, on the plug-in library's own
// parameter list: what PARAM_GRAPH_PEQ's points get for the bands' values, checked against the
// sections' transfer functions evaluated directly.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Controls.h"
#include "EqDesign.h"
#include "OxilAudioMorvaneAlg.h"
#include "PluginModule.h"
#include "PluginPage.h"

using namespace plugintest;

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char kSystemEffect[] = "QZKA";  // ten bands of free type
const char kFiveBand[] = "MNOX";

// The frequency of axis point k: 16 to 22000 Hz, logarithmic.
double PointFrequency(int k)
{
    // Neighbouring points differ by a constant factor, the 99th root of 1375 or about 1.0757.
    // Point 0 gives 16 Hz and point 99 gives 22000 Hz.
    return 16.0 * std::pow(22000.0 / 16.0, k / 99.0);
}

// Evaluates the section on the unit circle. z stands for a delay of one sample, hence the negative
// angle, and the leading denominator coefficient is taken as 1. The norm is already the squared
// magnitude, so the factor is 10 and not 20.
double SectionDb(const BIQUAD& s, double frequency, long sampleRate)
{
    const std::complex<double> z = std::polar(1.0, -2.0 * kPi * frequency / sampleRate);
    const std::complex<double> h = (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z);
    return 10.0 * std::log10(std::norm(h));
}

// One initialised algorithm of a sub-component at a sample rate, every band on, a peak of
// 0 dB (flat) until a test gives it other values.
class Curve
{
public:
    // Builds an algorithm ready to be drawn. The sample rate is given before initialisation, and
    // the bands get their values before the full recalculation, which designs the sections from
    // them. The refill then turns the sections into points, so a test starts with a flat curve.
    Curve(VTResContainerType* container, const char* subType, long sampleRate) : m_sampleRate(sampleRate)
    {
        ClearSettings();
        m_alg.reset(COxilAudioMorvaneAlg::CreateAlgorithm(Component(subType), container));
        m_alg->FinishCreate();
        m_alg->SetSampleRate(sampleRate);
        m_alg->InitAlg(true);
        for (int band = 0; band < Bands(); ++band)
            SetBand(band, 1, 0, 0.0, 1000.0, 1.0);
        m_alg->RecalcAllSelf();
        m_alg->RefillEqGraph();
    }

    COxilAudioMorvaneAlg& Alg() { return *m_alg; }
    int Bands() const { return m_alg->GetBandCount(); }
    long SampleRate() const { return m_sampleRate; }
    EPluginSetup Setup() const { return m_alg->m_activeSetup; }
    sCONTROL_PARAM& Param(unsigned long index) { return m_alg->m_params[index]; }
    sCONTROL_PARAM& Field(int band, EBandParam field) { return Param(BandParam(band, field)); }
    // Reads the stored value, not the one passed to Set: drawing may have limited it in the
    // meantime.
    double Value(int band, EBandParam field) { return Field(band, field).m_realWorld[Setup()]; }

    // A value as the framework stores it: the real-world value and the state derived from it.
    void Set(int band, EBandParam field, double value)
    {
        sCONTROL_PARAM& p = Field(band, field);
        // The state is derived from the real-world value, so this has to be stored first.
        p.m_realWorld[Setup()] = value;
        p.UpdateStateFromRealWorld(Setup());
    }
    // Stores values only. The curve follows when Draw or a full recalculation runs, which lets a
    // test change several fields and pay for one drawing.
    void SetBand(int band, double on, double type, double gain, double frequency, double q)
    {
        Set(band, eBandState, on);
        Set(band, eBandType, type);
        Set(band, eBandGain, gain);
        Set(band, eBandFreq, frequency);
        Set(band, eBandQ, q);
    }
    // What a change of the band's frequency leads to: the five-band editions' clamp, the band's
    // section, and the graph refilled.
    void Draw(int band)
    {
        // The clamp runs before the section is computed, so that the section is designed for the
        // frequency the band is held at.
        if (!m_alg->IsSystemEffectEdition())
            m_alg->ClampBandFrequency(BandParam(band, eBandFreq));
        m_alg->ComputeBandCurve(0, band);
        m_alg->RefillEqGraph();
    }

    // Refers to the setup that is active at the time of the call, so the same accessor reads
    // another curve after a change of setup.
    const EqSetupCurve& State() { return m_alg->m_eqCurve.setups[Setup()]; }
    const BIQUAD& Section(int index) { return State().sections[index]; }
    const float* Response(int index) { return State().response[index]; }
    const float* Total() { return State().total; }
    VCPoint<short>* Graph(EPluginSetup setup) { return Param(PARAM_GRAPH_PEQ).GetGraph(setup); }
    // The point the section is drawn at exactly.
    int ExactPoint(int index) { return static_cast<int>(std::floor(Section(index).position * 99 * 0.001 + 0.5)); }

private:
    long m_sampleRate;
    std::unique_ptr<COxilAudioMorvaneAlg> m_alg;
};

class EqCurve : public ::testing::Test
{
protected:
    // Every algorithm is created in this container. Without it the assertion ends the test before
    // its body runs.
    void SetUp() override { ASSERT_NE(nullptr, resources.Container()); }
    // The tests hold the result in a local variable, so the algorithm is destroyed before the
    // fixture's resources that it was built with.
    std::unique_ptr<Curve> Make(const char* subType, long sampleRate = 48000)
    {
        return std::unique_ptr<Curve>(new Curve(resources.Container(), subType, sampleRate));
    }

    PluginResources resources;
};

TEST_F(EqCurve, EdgeCasesOfTheBands)
{
    struct Case
    {
        const char* what;
        const char* subType;
        long sampleRate;
        // Gets a curve made for this case alone, so no case sees the values another has left.
        std::function<void(Curve&)> check;
    };
    const Case cases[] = {
        {"five-band editions hold each band's frequency in its range", kFiveBand, 48000,
         [](Curve& c) {
             struct Clamp
             {
                 unsigned long param;
                 double value;
                 double held;
             };
             // The ranges meet at their ends: up to 128 Hz for parameter 24, then 128 to 512, 512
             // to 2048, 2048 to 8192, and from 8192 Hz for parameter 44. A value on the edge stays
             // as it is. For example, 600 Hz becomes 128 in the first band and 512 in the second.
             const Clamp clamps[] = {
                 {24, 600.0, 128.0},   {24, 16.0, 16.0},     {29, 100.0, 128.0},     {29, 128.0, 128.0},
                 {29, 600.0, 512.0},   {34, 300.0, 512.0},   {34, 3000.0, 2048.0},   {39, 1000.0, 2048.0},
                 {39, 9000.0, 8192.0}, {44, 8000.0, 8192.0}, {44, 20000.0, 20000.0},
                 {28, 100.0, 100.0},  // a gain: not a frequency
             };
             for (const Clamp& clamp : clamps) {
                 sCONTROL_PARAM& p = c.Param(clamp.param);
                 p.m_realWorld[c.Setup()] = clamp.value;
                 // A mark that shows whether the clamp rewrote the state. It must survive when the
                 // value was already in range and be replaced when the value was moved.
                 p.m_state[c.Setup()] = -1.0;
                 c.Alg().ClampBandFrequency(clamp.param);
                 EXPECT_EQ(clamp.held, p.m_realWorld[c.Setup()]) << clamp.param << ": " << clamp.value;
                 EXPECT_EQ(clamp.held == clamp.value ? -1.0 : p.RealWorldToState(clamp.held), p.m_state[c.Setup()])
                     << clamp.param << ": " << clamp.value;
             }
         }},
        {"a frequency changed through the framework is held in its band too", kFiveBand, 48000,
         [](Curve& c) {
             sCONTROL_PARAM& p = c.Param(29);
             // Goes through the general parameter update instead of calling the clamp directly.
             // The given state stands for 100 Hz, below the band's range, and both value and state
             // must end at 128 Hz.
             c.Alg().UpdateParamState(29, p.RealWorldToState(100.0));
             EXPECT_EQ(128.0, p.m_realWorld[c.Setup()]);
             EXPECT_EQ(p.RealWorldToState(128.0), p.m_state[c.Setup()]);
         }},
        {"20000 Hz is cut to 15996.8 Hz at 32 kHz, its state kept", kSystemEffect, 32000,
         [](Curve& c) {
             c.SetBand(3, 1, 0, 6.0, 20000.0, 1.0);
             // Taken before drawing, because this cut changes the value alone. The clamp of the
             // five-band editions, by contrast, renews the state as well.
             const double state = c.Field(3, eBandFreq).m_state[c.Setup()];
             c.Draw(3);
             EXPECT_DOUBLE_EQ(0.4999 * 32000, c.Value(3, eBandFreq));
             EXPECT_NEAR(15996.8, c.Value(3, eBandFreq), 1e-9);
             EXPECT_EQ(state, c.Field(3, eBandFreq).m_state[c.Setup()]);
             const sCONTROL_PARAM& f = c.Field(3, eBandFreq);
             // The position is the cut frequency's share of the state range in thousandths, with
             // the fraction dropped by the cast. It follows the frequency really used, not the
             // state that still stands for 20000 Hz.
             const double along = f.RealWorldToState(15996.8) / (f.GetNumStates() - 1) * 1000.0;
             EXPECT_EQ(static_cast<int32_t>(along), c.Section(3).position);
             EXPECT_NEAR(6.0, c.Response(3)[c.ExactPoint(3)], 1e-4) << "the peak at its cut frequency";
             // Just above the limit is cut too; the limit itself stays.
             for (double f : {15996.9, 15996.8, 15000.0}) {
                 c.Set(3, eBandFreq, f);
                 c.Draw(3);
                 EXPECT_EQ(std::min(f, 0.4999 * 32000), c.Value(3, eBandFreq)) << f;
             }
         }},
        {"a shelf's Q is held within sqrt 0.5 to sqrt 2, and below 101.594 Hz it is designed with 1.019",
         kSystemEffect, 48000,
         [](Curve& c) {
             struct Shelf
             {
                 double frequency;
                 double q;
                 // What the parameter keeps after drawing. It can differ from the Q of the design:
                 // at 80 Hz a Q of 3 is stored as the square root of 2, while the section is
                 // designed with 1.019.
                 double held;
                 double designedWith;
             };
             const Shelf shelves[] = {
                 {1000.0, 3.0, std::sqrt(2.0), std::sqrt(2.0)},
                 {80.0, 3.0, std::sqrt(2.0), 1.019},
                 {1000.0, 0.4, std::sqrt(0.5), std::sqrt(0.5)},
                 {1000.0, 1.0, 1.0, 1.0},
             };
             for (int type : {1, 2}) {
                 for (const Shelf& shelf : shelves) {
                     c.SetBand(2, 1, type, 9.0, shelf.frequency, shelf.q);
                     // Cleared so that a mark found later comes from this drawing. Only a Q that
                     // was moved asks for a redraw; the row that starts at 1.0 must leave the mark
                     // at 0.
                     c.Field(2, eBandQ).m_changeMark = 0;
                     c.Draw(2);
                     EXPECT_NEAR(shelf.held, c.Value(2, eBandQ), 1e-12) << shelf.frequency << ", " << shelf.q;
                     EXPECT_EQ(shelf.held != shelf.q ? eChangeMarkRedraw : 0, c.Field(2, eBandQ).m_changeMark);
                     EXPECT_EQ(c.Field(2, eBandQ).RealWorldToState(c.Value(2, eBandQ)),
                               c.Field(2, eBandQ).m_state[c.Setup()]);
                     BIQUAD expected{};
                     // The design function counts the two shelves from 0 and the band types count
                     // them from 1. The result is compared by coefficients, which also catches a
                     // difference the drawn curve would hide.
                     DesignShelfSection(type - 1, shelf.frequency, 9.0, shelf.designedWith, &expected, 48000);
                     EXPECT_NEAR(expected.b0, c.Section(2).b0, 1e-12) << shelf.frequency << ", " << shelf.q;
                     EXPECT_NEAR(expected.a1, c.Section(2).a1, 1e-12) << shelf.frequency << ", " << shelf.q;
                 }
             }
             // Also while the band is off.
             c.SetBand(2, 0, 1, 9.0, 1000.0, 3.0);
             c.Draw(2);
             EXPECT_NEAR(std::sqrt(2.0), c.Value(2, eBandQ), 1e-12);
         }},
        {"a band that is off adds 0 dB at every point, whatever its type", kSystemEffect, 48000,
         [](Curve& c) {
             for (int type = 0; type <= 4; ++type) {
                 // Drawn once while switched on, with 18 dB, so that the zeros checked below
                 // cannot simply be the initial ones.
                 c.SetBand(4, 1, type, 18.0, 500.0, 2.0);
                 c.Draw(4);
                 // The integer part of the switch decides, and becomes its state.
                 c.Set(4, eBandState, 0.9);
                 // The fraction is dropped here too: type 3.9 counts as 3, and 3 is what its state
                 // must become.
                 c.Set(4, eBandType, type + 0.9);
                 c.Draw(4);
                 EXPECT_EQ(0.0, c.Field(4, eBandState).m_state[c.Setup()]);
                 EXPECT_EQ(type, c.Field(4, eBandType).m_state[c.Setup()]);
                 for (int k = 0; k < 100; ++k) {
                     ASSERT_EQ(0.0f, c.Response(4)[k]) << "type " << type << ", point " << k;
                     ASSERT_NEAR(0.0f, c.Total()[k], 1e-4) << "type " << type << ", point " << k;
                 }
             }
         }},
        {"in a five-band edition only band 1 becomes a high-pass and only band 5 a low-pass", kFiveBand, 48000,
         [](Curve& c) {
             // Type 1 means a different filter at each end of a five-band edition. At the corner
             // both are about 3.01 dB down, and a check far beyond the corner tells the high-pass
             // from the low-pass.
             c.SetBand(0, 1, 1, 0.0, 100.0, 1.0);
             c.Draw(0);
             EXPECT_NEAR(20.0 * std::log10(std::sqrt(0.5)), SectionDb(c.Section(0), 100.0, 48000), 0.01);
             EXPECT_LT(SectionDb(c.Section(0), 10.0, 48000), -30.0) << "a high-pass";
             c.SetBand(4, 1, 1, 0.0, 10000.0, 1.0);
             c.Draw(4);
             EXPECT_NEAR(20.0 * std::log10(std::sqrt(0.5)), SectionDb(c.Section(4), 10000.0, 48000), 0.01);
             EXPECT_LT(SectionDb(c.Section(4), 23990.0, 48000), -60.0) << "a low-pass";
             for (int band = 1; band <= 3; ++band) {
                 c.SetBand(band, 1, 0, 6.0, 1000.0, 2.0);
                 c.Draw(band);
                 // A copy, since the response array is overwritten by the next drawing. For the
                 // three middle bands type 1 must give exactly the points of type 0.
                 std::vector<float> peak(c.Response(band), c.Response(band) + 100);
                 c.Set(band, eBandType, 1);
                 c.Draw(band);
                 EXPECT_EQ(peak, std::vector<float>(c.Response(band), c.Response(band) + 100)) << "band " << band + 1;
             }
         }},
        {"evaluating an unchanged section again leaves the curve as it was", kSystemEffect, 48000,
         [](Curve& c) {
             c.SetBand(1, 1, 0, 9.0, 300.0, 1.0);
             c.SetBand(6, 1, 2, -6.0, 5000.0, 0.7);
             c.Draw(1);
             c.Draw(6);
             // Copied for the same reason: the pointer refers to the live totals, which the
             // evaluations below update.
             const std::vector<float> total(c.Total(), c.Total() + 100);
             VCPoint<short>* graph = c.Graph(c.Setup());
             std::vector<short> ys;
             for (int k = 0; k < 100; ++k)
                 ys.push_back(graph[k].v);
             // The loop runs one past the bands, because the combined edge section is stored after
             // them. A section evaluated twice must not be counted twice in the total.
             for (int i = 0; i <= c.Bands(); ++i)
                 c.Alg().EvaluateBandResponse(i, 100, graph);
             for (int k = 0; k < 100; ++k) {
                 EXPECT_NEAR(total[k], c.Total()[k], 1e-4) << k;
                 EXPECT_EQ(ys[k], graph[k].v) << k;
             }
         }},
        {"a section at position 1000 is drawn exactly at point 99, one at 0 at point 0", kSystemEffect, 48000,
         [](Curve& c) {
             c.SetBand(9, 1, 2, 18.0, 20000.0, 1.0);  // an upper-half shelf
             c.SetBand(0, 1, 1, 18.0, 20.0, 1.0);     // a lower-half shelf
             c.Draw(9);
             c.Draw(0);
             EXPECT_EQ(1000, c.Section(9).position);
             EXPECT_EQ(0, c.Section(0).position);
             // The end point is drawn at the section's own frequency of about 21357.4 Hz and not
             // at the 22000 Hz of the axis. The two responses differ by more than 0.01 dB, so the
             // check can tell which one was used. At the other end 15.625 Hz takes the place of 16
             // Hz.
             const double exact = SectionDb(c.Section(9), 21357.4366798, 48000);
             EXPECT_NEAR(exact, c.Response(9)[99], 1e-4);
             EXPECT_GT(std::fabs(exact - SectionDb(c.Section(9), 22000.0, 48000)), 1e-2) << "not the axis point";
             EXPECT_NEAR(SectionDb(c.Section(0), 15.625, 48000), c.Response(0)[0], 1e-4);
             EXPECT_NEAR(SectionDb(c.Section(9), PointFrequency(98), 48000), c.Response(9)[98], 1e-4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto curve = Make(c.subType, c.sampleRate);
        c.check(*curve);
    }
}

TEST_F(EqCurve, TotalIsTheSumOfTheSectionsAtTheAxisPoints)
{
    auto c = Make(kSystemEffect);
    // Six bands cover all five types, each with its own frequency; the other four stay flat and
    // add nothing to the sum.
    c->SetBand(0, 1, 1, 6.0, 100.0, 1.0);
    c->SetBand(3, 1, 0, -9.0, 1000.0, 2.0);
    c->SetBand(5, 1, 0, 12.0, 4000.0, 0.7);
    c->SetBand(7, 1, 2, -4.0, 8000.0, 1.2);
    c->SetBand(8, 1, 3, 0.0, 15000.0, 1.0);
    c->SetBand(9, 1, 4, 0.0, 30.0, 1.0);
    c->Alg().RecalcAllSelf();
    c->Alg().RefillEqGraph();

    const sCONTROL_PARAM& gain = c->Param(BandParam(0, eBandGain));
    VCPoint<short>* graph = c->Graph(c->Setup());
    for (int k = 0; k < 100; ++k) {
        double sum = 0.0;
        for (int i = 0; i <= c->Bands(); ++i) {
            const BIQUAD& s = c->Section(i);
            // Each section has one point that is drawn at its own centre instead of the axis
            // frequency. The angle is in radians per sample, so a quarter turn, pi / 2, would be
            // 12000 Hz at this rate.
            const double at = k == c->ExactPoint(i) ? s.centreAngle * 48000 / (2.0 * kPi) : PointFrequency(k);
            const double expected = SectionDb(s, at, 48000);
            // The tolerance grows with the level, as a pass filter far beyond its corner reaches
            // large negative values that a float holds less finely.
            EXPECT_NEAR(expected, c->Response(i)[k], 1e-3 + 1e-6 * std::fabs(expected)) << "section " << i << ", point " << k;
            sum += c->Response(i)[k];
        }
        EXPECT_NEAR(sum, c->Total()[k], 1e-3) << k;
        // The height drops the fraction of the decibels before it is converted, so -3.7 dB is
        // drawn as -3. The horizontal place is spread over 0 to 500 and rounded: point 50 lies at
        // 252.5 and a little, hence 253.
        EXPECT_EQ(std::lround(gain.RealWorldToState(std::trunc(c->Total()[k]))), graph[k].v) << k;
        EXPECT_EQ(std::lround(k * 500.0 / 99.0), graph[k].h) << k;
    }
    // Types 3 and 4 are a low-pass and a high-pass at the band's frequency.
    EXPECT_NEAR(20.0 * std::log10(std::sqrt(0.5)), SectionDb(c->Section(8), 15000.0, 48000), 0.01);
    EXPECT_LT(SectionDb(c->Section(8), 23990.0, 48000), -60.0);
    EXPECT_NEAR(20.0 * std::log10(std::sqrt(0.5)), SectionDb(c->Section(9), 30.0, 48000), 0.01);
    EXPECT_LT(SectionDb(c->Section(9), 1.0, 48000), -40.0);

    for (int i = 0; i <= c->Bands(); ++i)
        EXPECT_EQ(1, c->Section(i).evaluated) << i;
    // Computing a band's section withdraws its evaluated flag. Band 0 is an edge band, so the
    // combined edge section loses its flag as well, while band 1 keeps its own.
    c->Alg().ComputeBandCurve(0, 0);
    EXPECT_EQ(0, c->Section(0).evaluated);
    EXPECT_EQ(0, c->Section(c->Bands()).evaluated) << "the combined edge section";
    EXPECT_EQ(1, c->Section(1).evaluated);
    // Sets the flags again. Without this the combined section would still be unevaluated from band
    // 0, and the check for the last band would prove nothing.
    c->Alg().RefillEqGraph();
    c->Alg().ComputeBandCurve(0, c->Bands() - 1);
    EXPECT_EQ(0, c->Section(c->Bands()).evaluated) << "the combined edge section, by the last band";

    // A longer point buffer than the curve keeps gets only the curve's points.
    std::vector<VCPoint<short>> longer(150, VCPoint<short>(-7, -7));
    // Section 1 is compared before and after, to show that a request for 150 points of section 0
    // does not spill into another section's values.
    const std::vector<float> next(c->Response(1), c->Response(1) + 100);
    c->Alg().EvaluateBandResponse(0, 150, longer.data());
    EXPECT_EQ(-7, longer[100].v);
    EXPECT_EQ(next, std::vector<float>(c->Response(1), c->Response(1) + 100));

    // The peak is drawn at its own frequency at the axis point nearest it.
    const int k0 = c->ExactPoint(3);
    EXPECT_NEAR(-9.0, c->Response(3)[k0], 1e-5);
    // The nearest point is at most half a step away. A step is ln(1375) / 99, about 0.073, so half
    // of it is 0.0365; the small extra allows for the position being a whole number.
    EXPECT_LT(std::fabs(std::log(PointFrequency(k0) / 1000.0)), 0.5 * std::log(22000.0 / 16.0) / 99.0 + 1e-3);
}

// The band type pop-ups of the ten-band pages name each shelf by the side of its corner that its
// curve raises.
TEST_F(EqCurve, EachShelfIsNamedForTheSideItsCurveRaises)
{
    Page page(resources, kSystemEffect);
    auto c = Make(kSystemEffect);
    for (int band : {0, 9}) {
        const std::string name = "Band" + std::to_string(band + 1) + "Type";
        // The cast gives null both when there is no such control and when it is not a pop-up, so
        // one assertion covers the two.
        const CPopup_X* popup = dynamic_cast<const CPopup_X*>(page.gui->FindControl(name.c_str()));
        ASSERT_NE(nullptr, popup) << name;
        for (int type : {1, 2}) {
            c->SetBand(band, 1, type, 9.0, 1000.0, 1.0);
            c->Draw(band);
            // The first and last points lie far from the 1000 Hz corner on either side, so one
            // shows nearly the full 9 dB and the other nearly none. Which of them is the higher
            // decides the expected name.
            const double below = c->Response(band)[0], above = c->Response(band)[99];
            EXPECT_NEAR(9.0, std::max(below, above), 0.5) << name << " type " << type;
            EXPECT_NEAR(0.0, std::min(below, above), 0.5) << name << " type " << type;
            EXPECT_EQ(below > above ? "Lo shelf" : "Hi shelf", popup->ItemText(type)) << name << " type " << type;
        }
        c->SetBand(band, 1, 0, 0.0, 1000.0, 1.0);
        c->Draw(band);
    }
}

// Every band, every type, the ends of every range and values beyond them (and values that are no
// number at all, as a corrupted store might give), at the lowest and highest rates the plug-in
// serves and at the usual one: each point of the curve stays a finite number.
TEST_F(EqCurve, EverySweptBandGivesAFiniteCurve)
{
    for (const char* subType : {kSystemEffect, kFiveBand}) {
        for (long sampleRate : {32000L, 48000L, 192000L}) {
            auto c = Make(subType, sampleRate);
            const sSCALE_INFO& gain = c->Field(0, eBandGain).m_scale;
            const sSCALE_INFO& q = c->Field(0, eBandQ).m_scale;
            const sSCALE_INFO& frequency = c->Field(0, eBandFreq).m_scale;
            // Read from the parameter itself, so each edition is swept over just the types it
            // offers.
            const int lastType = static_cast<int>(c->Field(0, eBandType).m_scale.m_maximum);
            // The ends of the range come first, then values far outside it. NaN comes last: a
            // comparison with it is false, so a limit made of plain comparisons can let it
            // through.
            const double gains[] = {gain.m_minimum, gain.m_maximum, -1000.0, 1000.0, kNaN};
            const double qs[] = {q.m_minimum, q.m_maximum, 0.0, 100.0, kNaN};
            // Zero is a case of its own, as a logarithmic scale has no place for it.
            const double frequencies[] = {frequency.m_minimum, frequency.m_maximum, 0.0, 1e6, kNaN};
            std::string firstFault;
            int faults = 0;
            for (int band = 0; band < c->Bands(); ++band)
                for (int type = 0; type <= lastType; ++type)
                    for (double on : {0.0, 1.0})
                        for (double g : gains)
                            for (double qValue : qs)
                                for (double f : frequencies) {
                                    // A finished band keeps its last combination while the next
                                    // one is swept, so damage it left in the total would still
                                    // show there.
                                    c->SetBand(band, on, type, g, f, qValue);
                                    c->Draw(band);
                                    for (int k = 0; k < 100; ++k) {
                                        if (std::isfinite(c->Total()[k]) && std::isfinite(c->Response(band)[k]))
                                            continue;
                                        // Only the first failing combination is described; the
                                        // others are counted, which keeps the report readable
                                        // after so many loops.
                                        if (faults++ == 0) {
                                            std::ostringstream what;
                                            what << "band " << band << " type " << type << " on " << on << " gain "
                                                 << g << " Q " << qValue << " f " << f << " point " << k;
                                            firstFault = what.str();
                                        }
                                    }
                                }
            EXPECT_EQ(0, faults) << subType << " at " << sampleRate << ": " << firstFault;
            // Looks at every section once more, including the combined edge one, which the sweep
            // above does not read by itself.
            for (int k = 0; k < 100; ++k)
                for (int i = 0; i <= c->Bands(); ++i)
                    ASSERT_TRUE(std::isfinite(c->Response(i)[k])) << subType << " section " << i << " point " << k;
        }
    }
}

TEST_F(EqCurve, FullRecalculationMarksTheGraphAndTheRefreshDrawsIt)
{
    auto c = Make(kFiveBand);
    c->SetBand(2, 1, 0, 6.0, 1000.0, 2.0);
    sCONTROL_PARAM& graph = c->Param(PARAM_GRAPH_PEQ);
    // Cleared first, so that the mark checked below can only come from the recalculation.
    graph.m_changeMark = 0;
    EXPECT_EQ(0, c->Alg().UpdateDSPCoefs(true));
    EXPECT_EQ(eChangeMarkRedraw, graph.m_changeMark);
    // The coefficients are already new here, so the position is known, but the graph still holds
    // its old heights until something refreshes it.
    const int k0 = c->ExactPoint(2);
    EXPECT_NE(150, c->Graph(c->Setup())[k0].v) << "not drawn before the refresh";

    // The framework's idle pass refreshes what is marked.
    c->Alg().cALGORITHM::DoIdle(1);
    // The qualified name runs the base class's version directly, without virtual dispatch.
    EXPECT_EQ(0, graph.m_changeMark);
    // The height is (6 + 9) / 18 * 180 = 150, and by the same rule 0 dB lies in the middle at 90.
    EXPECT_EQ(150, c->Graph(c->Setup())[k0].v) << "6 dB on the -9 to 9 dB scale of 180 states";
    EXPECT_EQ(90, c->Graph(c->Setup())[0].v) << "0 dB";
}

TEST_F(EqCurve, SetupBHasACurveOfItsOwnAlongTheSameAxis)
{
    auto c = Make(kSystemEffect);
    // Both graphs are fetched by setup, so the pointers keep their meaning after the active setup
    // changes.
    VCPoint<short>* a = c->Graph(eSetupA);
    VCPoint<short>* b = c->Graph(eSetupB);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(a[k].h, b[k].h) << k;
    EXPECT_EQ(500, b[99].h);

    std::vector<short> aBefore;
    for (int k = 0; k < 100; ++k)
        aBefore.push_back(a[k].v);
    // From here on the helpers work on setup B, because they ask for the active setup at each
    // call. Setup A's points must stay as copied, and its band 5 must still be flat.
    ASSERT_TRUE(c->Alg().ChangeActiveSetup(eSetupB));
    c->SetBand(4, 1, 0, 12.0, 2000.0, 1.0);
    c->Draw(4);
    EXPECT_NEAR(12.0, c->Response(4)[c->ExactPoint(4)], 1e-4);
    EXPECT_EQ(std::lround(c->Field(0, eBandGain).RealWorldToState(12.0)), b[c->ExactPoint(4)].v);
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(aBefore[k], a[k].v) << k;
    EXPECT_EQ(0.0f, c->Alg().m_eqCurve.setups[eSetupA].response[4][c->ExactPoint(4)]);
}

TEST_F(EqCurve, StateOfTheConstructorAndTheBandsOfTheParameters)
{
    struct Case
    {
        const char* subType;
        int bands;
        uint32_t processCodeSize;
    };
    for (const Case& edition : {Case{kSystemEffect, 10, 57}, Case{kFiveBand, 5, 32}}) {
        auto c = Make(edition.subType);
        const EqCurveState& state = c->Alg().m_eqCurve;
        // One more than the bands, for the combined edge section.
        EXPECT_EQ(edition.bands + 1, state.sectionCount);
        EXPECT_EQ(1u, state.channelCount);
        EXPECT_EQ(edition.processCodeSize, state.processCodeSize);
        // Bands are listed in their natural order and unused places hold -1: with five bands the
        // list is 0 to 4, then only -1.
        for (int band = 0; band < kEqMaxBands; ++band)
            EXPECT_EQ(band < edition.bands ? band : -1, state.bandOrder[band]) << band;
        EXPECT_DOUBLE_EQ(std::sqrt(0.5), state.shelfQMin);
        EXPECT_DOUBLE_EQ(std::sqrt(2.0), state.shelfQMax);
        EXPECT_EQ(0, c->Alg().CountNormalisationShifts(0)) << "the framework runs natively";
        EXPECT_EQ(1.0, c->State().gainFactor[0]);
        EXPECT_TRUE(c->Alg().IsEdgeBand(0));
        EXPECT_TRUE(c->Alg().IsEdgeBand(edition.bands - 1));
        EXPECT_FALSE(c->Alg().IsEdgeBand(1));
        // The division drops the fraction, so with five bands the middle one already counts as
        // upper half: index 1 is lower and index 2 is not. With ten bands the halves are 0 to 4
        // and 5 to 9.
        EXPECT_TRUE(c->Alg().IsLowerHalfBand(edition.bands / 2 - 1));
        EXPECT_FALSE(c->Alg().IsLowerHalfBand(edition.bands / 2));
        EXPECT_EQ(1.0, c->Alg().GetLastBandHeadroom(0)) << "a flat peak";
    }

    EXPECT_EQ(46u, COxilAudioMorvaneAlg::GetEqGraphParam());
    for (int band = 0; band < 10; ++band)
        for (EBandParam field : {eBandState, eBandType, eBandGain, eBandFreq, eBandQ}) {
            // The two conversions must undo each other for every field. The second takes the field
            // as its parameter in the first band and moves it to the band asked for.
            EXPECT_EQ(band, COxilAudioMorvaneAlg::ParamToEqBand(BandParam(band, field))) << band << "/" << field;
            EXPECT_EQ(static_cast<long>(BandParam(band, field)),
                      COxilAudioMorvaneAlg::EqBandToParam(band, BandParam(0, field)))
                << band << "/" << field;
        }
    // Band indexes end at 9, so 10 has no parameter and gives 0.
    EXPECT_EQ(0, COxilAudioMorvaneAlg::EqBandToParam(10, 21));
}

} // namespace
