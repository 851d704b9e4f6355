/*
 * Checks how the meter manager and its meter classes turn linear gain levels into decibel
 * readings. The manager calls its listener with an array of records, the listener pushes a level
 * into each record's meter, and the result is read back through the manager, the meter itself or
 * the parameter the meter belongs to. Peak, clip flag and fall rate carry over from one read to
 * the next, so the order of reads and resets within a test matters. Later tests work on meters
 * without a manager and cover copying, assignment, XML round trips and level checks.
 */
#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "SmallPlugin.h"

using namespace smallplugin;

namespace {

// Fills each meter with the next level of its list when the manager reads the meters.
class MeterReader : public cALGORITHM
{
public:
    MeterReader(VTResContainerType* container) : cALGORITHM(Component(), container) {}

    void ReadMeters(VCMeterManager::sMeter* records, unsigned long count, bool resetAfterRead) override
    {
        ++reads;
        // The records are copied so that a test can inspect them after the call; the copies still
        // point at the manager's own meters.
        seen.assign(records, records + count);
        flag = resetAfterRead;
        // Both bounds are needed: with fewer levels than meters the remaining meters get no new
        // value, and extra levels are ignored.
        for (unsigned long i = 0; i < count && i < levels.size(); ++i)
            records[i].meter->SetValueFromProcess(levels[i]);
    }

    std::vector<double> levels;
    std::vector<VCMeterManager::sMeter> seen;
    // Starts false, so a test that finds it true knows the manager passed true.
    bool flag = false;
    int reads = 0;
};

class CountingListener : public VCMeterManager::Listener
{
public:
    void ReadMeters(VCMeterManager::sMeter*, unsigned long, bool) override { ++reads; }
    int reads = 0;
};

// Gives the expected reading for a linear gain: 1.0 is 0 dB, 0.5 about -6.02 dB and 0.1 is -20 dB.
// A gain of zero gives minus infinity, so silence is compared with the range's minimum instead.
double Db(double gain)
{
    return 20.0 * std::log10(gain);
}

TEST(MeterManager, WithoutMetersNothingIsRead)
{
    VCMeterManager manager;
    EXPECT_EQ(0u, manager.GetNumMeters());
    // Must come before SetListener: a missing listener is reported even when there is nothing to
    // read.
    EXPECT_EQ(kMeterNoListener, manager.ReadFromDSP());
    CountingListener listener;
    manager.SetListener(&listener);
    // With a listener set, an empty manager reports success and doesn't call it.
    EXPECT_EQ(0, manager.ReadFromDSP());
    EXPECT_EQ(0, listener.reads);
    EXPECT_EQ(kNoMeter, manager.GetMeterIndex(63));
    double value = 0.0;
    long clipped = 0;
    EXPECT_EQ(kMeterNoSuchMeter, manager.GetMeterValue(0, &value, &clipped));
    VorlaMeterInfo info;
    EXPECT_EQ(kMeterNoSuchMeter, manager.GetMeterInfo(0, info));
    EXPECT_EQ(kMeterNoSuchMeter, manager.ResetClip(0));
    EXPECT_EQ(kMeterNoSuchMeter, manager.SetMeterReadOffset(0, 2));
    // Nothing to compare here: the two calls only have to cope with an empty list.
    manager.ResetAllClip();
    manager.ResetAllPeak();
}

TEST(MeterManager, CopiesShareTheMeters)
{
    auto container = Container();
    MeterReader a(container.get());
    // Full level on both meters sets their clip flags, so the later reset through the copy has
    // something to clear.
    a.levels = {1.0, 1.0};
    a.m_meterManager.ReadFromDSP();
    VCMeterManager copy(a.m_meterManager);
    ASSERT_EQ(2u, copy.GetNumMeters());
    for (unsigned long i = 0; i < 2; ++i)
        EXPECT_EQ(a.m_meterManager.m_records[i].meter, copy.m_records[i].meter);
    EXPECT_EQ(a.m_meterManager.m_listener, copy.m_listener);
    copy.ResetClip(0);
    double value = 0.0;
    // Preset to 1 so that the expected 0 must have been written by GetMeterValue.
    long clipped = 1;
    a.m_meterManager.GetMeterValue(0, &value, &clipped);
    EXPECT_EQ(0, clipped);  // reset through the copy
    VCMeterManager assigned;
    assigned = copy;
    EXPECT_EQ(copy.m_records[1].meter, assigned.m_records[1].meter);
}

TEST(MeterManager, ReadingFillsTheMetersAndTheirParameters)
{
    auto container = Container();
    MeterReader a(container.get());
    VCMeterManager& meters = a.m_meterManager;
    ASSERT_EQ(2u, meters.GetNumMeters());
    EXPECT_EQ(0u, meters.GetMeterIndex(kVuLeft));
    EXPECT_EQ(1u, meters.GetMeterIndex(kVuRight));
    EXPECT_EQ(kNoMeter, meters.GetMeterIndex(kGain));

    a.levels = {0.5, 1.0};
    // Clears the marks left from construction, so the redraw mark checked below can only come from
    // the read.
    for (sCONTROL_PARAM& p : a.m_params)
        p.m_changeMark = eChangeMarkNone;
    EXPECT_EQ(0, meters.ReadFromDSP());
    EXPECT_EQ(1, a.reads);
    ASSERT_EQ(2u, a.seen.size());
    EXPECT_TRUE(a.flag);  // the meters want their slots reset after each read
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(i, a.seen[i].index);
        // Relies on kVuRight directly following kVuLeft.
        EXPECT_EQ(kVuLeft + i, a.seen[i].paramIndex);
        EXPECT_EQ(i, a.seen[i].meter->GetStateOffset());  // consecutive slots unless told otherwise
    }

    double value = 0.0;
    long clipped = -1;
    EXPECT_EQ(0, meters.GetMeterValue(0, &value, &clipped));
    EXPECT_NEAR(Db(0.5), value, 1e-9);
    EXPECT_EQ(0, clipped);
    EXPECT_EQ(0, meters.GetMeterValue(1, &value, &clipped));
    EXPECT_EQ(0.0, value);
    EXPECT_EQ(1, clipped);  // 1.0 reaches the clip level 0.999999

    // The display update put the levels into the meters' parameters.
    const sCONTROL_PARAM& left = a.m_params[kVuLeft];
    EXPECT_NEAR(Db(0.5), left.m_realWorld[eSetupA], 1e-9);
    // The state counts steps of 0.1 dB from the minimum of -30: (-6.02 + 30) / 0.1 is about 239.8.
    EXPECT_NEAR((Db(0.5) + 30.0) / 0.1, left.m_state[eSetupA], 1e-6);
    EXPECT_EQ(eChangeMarkRedraw, left.m_changeMark);
    EXPECT_EQ("-6.0", left.m_valueText);

    // A falling level drops 1.5 dB a read; the read-reset marker is no level; the peak holds.
    a.levels = {0.1, -1.0};
    // The left level falls to -20 dB, but the reading moves only from -6.02 to -7.52. The right
    // meter ignores -1.0 and stays at 0 dB.
    meters.ReadFromDSP();
    meters.GetMeterValue(0, &value, &clipped);
    EXPECT_NEAR(Db(0.5) - 1.5, value, 1e-9);
    meters.GetMeterValue(1, &value, &clipped);
    EXPECT_EQ(0.0, value);
    VorlaMeterInfo info;
    EXPECT_EQ(0, meters.GetMeterInfo(0, info));
    EXPECT_NEAR(Db(0.5), info.peak, 1e-9);
    EXPECT_EQ(-30.0, info.minimum);
    EXPECT_EQ(0.0, info.maximum);
    EXPECT_TRUE(info.hasClip);
    EXPECT_EQ(0.999999, info.clipLevel);
    EXPECT_EQ(eMeterBottomLeft, info.orientation);
    EXPECT_EQ(eMeterOutput, info.meterType);

    // Brings the peak down from the held -6.02 to the current value of -7.52.
    meters.ResetAllPeak();
    meters.GetMeterInfo(0, info);
    EXPECT_EQ(info.value, info.peak);
    EXPECT_EQ(0, meters.ResetClip(1));
    meters.GetMeterValue(1, &value, &clipped);
    EXPECT_EQ(0, clipped);
    // Sets both clip flags again; the left one has not been set so far and the right one was just
    // cleared, so ResetAllClip would otherwise have nothing to do.
    a.levels = {1.0, 1.0};
    meters.ReadFromDSP();
    meters.ResetAllClip();
    for (unsigned long i = 0; i < 2; ++i) {
        meters.GetMeterValue(i, &value, &clipped);
        EXPECT_EQ(0, clipped);
    }

    VCParamExtensionMeter* meter = meters.m_records[0].meter;
    // True asks for the native reset value. It equals the -1.0 marker used above, which a meter
    // doesn't take for a level.
    EXPECT_EQ(-1.0, meter->GetReadResetValue(true));
    EXPECT_EQ(0.0, meter->GetReadResetValue(false));
    meter->ResetValue();
    EXPECT_EQ(-30.0, meter->GetStateValue());
    a.levels = {0.0, 0.0};  // silence shows at the bottom of the range
    meters.ReadFromDSP();
    meters.ReadFromDSP();
    EXPECT_EQ(-30.0, meter->GetStateValue());

    EXPECT_EQ(0, meters.SetMeterReadOffset(1, 3));
    EXPECT_EQ(3u, meters.m_records[1].meter->GetStateOffset());
    // Index 2 is one past the last of the two meters.
    EXPECT_EQ(kMeterNoSuchMeter, meters.SetMeterReadOffset(2, 3));
}

// A top-right input meter with clip level 0.5 and the native read-reset value -2, plus the
// further Dsp elements given.
bool ReadMeter(VCParamExtensionMeter& meter, const std::string& moreDsp = "")
{
    voXML::CXMLTreeBuilder builder;
    const std::string text =
        "<ExtensionClass Type=\"MeterWithClip\"><Description><Orientation>TopRight</Orientation>"
        "<MeterType>Input</MeterType></Description><Dsp><ReadResetVal Type=\"Native\">-2</ReadResetVal>" +
        moreDsp + "</Dsp><Clip><ClipLevel>0.5</ClipLevel></Clip></ExtensionClass>";
    // On a parse failure the meter is left untouched, so callers assert on the result before using
    // it. The text in moreDsp goes in unescaped and has to be well-formed.
    if (!builder.ParseDocument(text.data(), text.size()))
        return false;
    meter.ReadFromXML(builder.GetRoot());
    return true;
}

// Smallest concrete data object. The tests compare addresses, so a copy that went through
// CreateCopy would show up as a different pointer.
struct MeterData : VCParamExtension::Data
{
    Data* CreateCopy() const override { return new MeterData(*this); }
};

// Copies take every field and share the data object; assignments take every field after the
// base and keep their own data object.
TEST(MeterManager, MeterCopiesAndAssignmentsTakeEveryField)
{
    VCParamExtensionMeterWithClip source;
    // The DSP reset value -3 differs from the native -2, so a copy that mixed up the two would be
    // noticed.
    ASSERT_TRUE(ReadMeter(source, "<ReadResetVal Type=\"DSP\">-3</ReadResetVal>"));
    source.SetRange(-60, 6);
    source.SetGainMultiplier(2.0);
    source.SetStateOffset(5);
    // 1.2 is about +1.58 dB, inside the range of -60 to 6, and lies above the clip level of 0.5.
    source.SetValueFromProcess(0.6);  // 1.2 after the gain: clipped
    source.SetRefresh(true);
    MeterData sourceData, targetData;
    source.SetDataPtr(&sourceData);

    // Compares with the source as it is at the time of the call, so it must run before the source
    // is changed again.
    auto same = [&](const VCParamExtensionMeterWithClip& m) {
        const VorlaMeterInfo a = source.GetMeterInfo(), b = m.GetMeterInfo();
        EXPECT_EQ(a.orientation, b.orientation);
        EXPECT_EQ(a.meterType, b.meterType);
        EXPECT_EQ(a.minimum, b.minimum);
        EXPECT_EQ(a.maximum, b.maximum);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.peak, b.peak);
        EXPECT_EQ(a.clipped, b.clipped);
        EXPECT_EQ(a.clipLevel, b.clipLevel);
        EXPECT_EQ(source.GetStateValue(), m.GetStateValue());
        EXPECT_EQ(source.GetReadResetValue(true), m.GetReadResetValue(true));
        EXPECT_EQ(source.GetReadResetValue(false), m.GetReadResetValue(false));
        EXPECT_EQ(5u, m.GetStateOffset());
        EXPECT_TRUE(m.NeedsRefresh());
        EXPECT_TRUE(m.DoesResetMeterState());
        EXPECT_EQ(source.GetLastClipLevel(), m.GetLastClipLevel());
    };
    VCParamExtensionMeterWithClip copied(source);
    same(copied);
    EXPECT_EQ(&sourceData, copied.GetDataPtr()) << "shared, not duplicated";

    VCParamExtensionMeterWithClip assigned;
    // Set before the assignment, so that a pointer taken over from the source could be told from
    // one that was kept.
    assigned.SetDataPtr(&targetData);
    assigned = source;
    same(assigned);
    EXPECT_EQ(&targetData, assigned.GetDataPtr()) << "an assignment leaves the data object";
    // The gain multiplier came along: the same level gives the same value.
    for (VCParamExtensionMeterWithClip* m : {&source, &copied, &assigned}) {
        // Without the reset the limited fall would hold the reading near the old +1.58 dB. From
        // the bottom of the range it rises at once to 0.25 * 2 = 0.5, about -6.02 dB.
        m->ResetValue();
        m->SetValueFromProcess(0.25);
    }
    EXPECT_NEAR(Db(0.5), source.GetStateValue(), 1e-9);
    EXPECT_EQ(source.GetStateValue(), copied.GetStateValue());
    EXPECT_EQ(source.GetStateValue(), assigned.GetStateValue());
}

TEST(MeterManager, MeterClassesCopyThemselvesAndJudgeTheirLevels)
{
    VCParamExtensionMeterWithClip withClip;
    ASSERT_TRUE(ReadMeter(withClip));
    withClip.SetRange(-60, 0);

    // What it writes reads back into the same meter.
    voXML::CXMLElement parent("Parameter", "");
    VCParamExtensionMeterWithClip reread;
    reread.ReadFromXML(withClip.WriteToXML(&parent));
    reread.SetRange(-60, 0);
    const VorlaMeterInfo a = withClip.GetMeterInfo(), b = reread.GetMeterInfo();
    EXPECT_EQ(eMeterTopRight, b.orientation);
    EXPECT_EQ(eMeterInput, b.meterType);
    EXPECT_EQ(a.clipLevel, b.clipLevel);
    EXPECT_EQ(0.5, b.clipLevel);
    EXPECT_EQ(-2.0, reread.GetReadResetValue(true));
    EXPECT_TRUE(reread.DoesResetMeterState());

    // 0.6 exceeds the clip level of 0.5 without any multiplier, which gives the copy a set clip
    // flag to carry over.
    withClip.SetValueFromProcess(0.6);
    // The caller owns what CreateCopy returns.
    std::unique_ptr<VCParamExtension> copy(withClip.CreateCopy());
    auto* copied = dynamic_cast<VCParamExtensionMeterWithClip*>(copy.get());
    ASSERT_NE(nullptr, copied);
    EXPECT_TRUE(copied->IsClipped());
    EXPECT_EQ(withClip.GetStateValue(), copied->GetStateValue());

    VCParamExtensionAttenuationMeter attenuation;
    std::unique_ptr<VCParamExtension> attenuationCopy(attenuation.CreateCopy());
    EXPECT_NE(nullptr, dynamic_cast<VCParamExtensionAttenuationMeter*>(attenuationCopy.get()));
    VCParamExtensionMeter plain;
    std::unique_ptr<VCParamExtension> plainCopy(plain.CreateCopy());
    // An exact type comparison, because a dynamic_cast to this base class would also accept a
    // derived meter.
    EXPECT_EQ(typeid(VCParamExtensionMeter), typeid(*plainCopy));

    struct Case {
        // A reference keeps each meter's real class; storing by value would slice the attenuation
        // meter down to the base.
        const VCParamExtensionMeter& meter;
        double level;
        bool legal;
    };
    // The plain meter accepts levels above 1, while the attenuation meter refuses 1.5. NaN needs
    // its own case because it compares false with every number and would slip past a simple "less
    // than zero" test.
    const Case cases[] = {
        {plain, 0.0, true},        {plain, 2.0, true},       {plain, -1.0, false},
        {plain, std::nan(""), false}, {attenuation, 0.5, true}, {attenuation, 1.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.legal, c.meter.IsLegalValue(c.level)) << c.level;

    // The gain multiplier scales what the processing side delivers.
    plain.SetRange(-60, 0);
    plain.SetGainMultiplier(0.5);
    // 1.0 * 0.5 = 0.5, so the meter shows about -6.02 dB instead of 0.
    plain.SetValueFromProcess(1.0);
    EXPECT_NEAR(Db(0.5), plain.GetStateValue(), 1e-9);
}

} // namespace
