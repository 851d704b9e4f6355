/*
 * Tests parameter objects on their own, mostly by setting a state or a real-world value for one
 * setup and reading back the other. A scale call installs the conversions between the two, and the
 * later updates, range checks and state counts depend on it. Display functions are reached by name
 * through a parsed parameter list, so that test builds an algorithm from an in-memory container.
 * The last test covers the image rectangle and the copying of registration data.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "ParamRegistration.h"
#include "SmallPlugin.h"

namespace {

TEST(Param, WithoutConversionFunctionsTheStateStays)
{
    // No scale has been set, so nothing links the two values. The real-world value is stored and
    // the redraw mark set, but the state stays 4.0, and both conversions return 0.0 instead of
    // passing their input through.
    sCONTROL_PARAM p;
    p.m_state[eSetupA] = 4.0;
    p.SetRealWorldAndUpdate(7.5, eSetupA);
    EXPECT_EQ(4.0, p.m_state[eSetupA]);
    EXPECT_EQ(7.5, p.m_realWorld[eSetupA]);
    EXPECT_EQ(eChangeMarkRedraw, p.m_changeMark);
    EXPECT_EQ(0.0, p.StateToRealWorld(4.0));
    EXPECT_EQ(0.0, p.RealWorldToState(7.5));
    EXPECT_EQ(4.0, p.UpdateStateFromRealWorld(eSetupA));
    EXPECT_EQ(7.5, p.UpdateRealWorldFromState(eSetupA));
    std::string text = "kept";
    p.TranslateValueString(1.0, text);
    p.UpdateValueString(eSetupA);
    EXPECT_EQ("kept", text);
    EXPECT_FALSE(p.ValidateRealWorld(0.0));  // a label has no range
}

TEST(Param, ARealWorldValueThatGivesTheStateIsKept)
{
    sCONTROL_PARAM p;
    p.SetScaleToggle(2);
    // The kept value is not snapped to its position: 0.3 converts to state 0, which matches, so it
    // survives. With state 1 it no longer matches and is replaced by 1.0.
    p.m_realWorld[eSetupA] = 0.3;  // nearest position: 0
    p.m_state[eSetupA] = 0.0;
    EXPECT_EQ(0.3, p.UpdateRealWorldFromState(eSetupA));
    p.m_state[eSetupA] = 1.0;
    EXPECT_EQ(1.0, p.UpdateRealWorldFromState(eSetupA));

    p.m_changeMark = eChangeMarkNone;
    p.m_realWorld[eSetupB] = 1.0;
    EXPECT_EQ(1.0, p.UpdateStateFromRealWorld(eSetupB));
    EXPECT_EQ(eChangeMarkNone, p.m_changeMark);
}

TEST(Param, NewScalesKeepTheRealWorldValues)
{
    sCONTROL_PARAM p;
    p.SetScaleLin(-9, 9, 0.1);
    p.SetRealWorldAndUpdate(0.5, eSetupA);
    // Written directly, so the reset state is not yet in step. The next SetScaleLin derives it:
    // (-9 + 18) / 0.1 = 90.
    p.m_resetRealWorld = -9.0;
    // (0.5 + 9) / 0.1 = 95, and the range of 18 has 180 steps, hence 181 states.
    EXPECT_NEAR(95.0, p.m_state[eSetupA], 1e-9);
    EXPECT_EQ(181, p.GetNumStates());
    p.SetScaleLin(-18, 18, 0.1);
    EXPECT_EQ(0.5, p.m_realWorld[eSetupA]);
    EXPECT_NEAR(185.0, p.m_state[eSetupA], 1e-9);
    EXPECT_NEAR(90.0, p.m_resetState, 1e-9);
    EXPECT_EQ(361, p.GetNumStates());
    EXPECT_EQ("linear", p.GetScaleType());

    // A two-position switch that holds position 2 keeps it on a five-position one.
    sCONTROL_PARAM type;
    // State 2 lies past the positions 0 and 1, and the toggle conversion does not clamp it.
    type.SetScaleToggle(2);
    type.m_state[eSetupA] = 2.0;
    type.UpdateRealWorldFromState(eSetupA);
    EXPECT_EQ(2.0, type.m_realWorld[eSetupA]);
    type.SetScaleToggle(5);
    EXPECT_EQ(2.0, type.m_state[eSetupA]);
    EXPECT_EQ(5, type.GetNumStates());
    EXPECT_EQ(4.0, type.StateToRealWorld(4.0));
    EXPECT_EQ(eParamTypeToggle, type.GetType());
}

// A count beyond the 32-bit field is bounded, never wrapped to a negative number.
TEST(Param, ScalesOfMoreStatesThanTheCountHoldsReportTheLargestCount)
{
    constexpr long kMost = std::numeric_limits<int32_t>::max();
    sCONTROL_PARAM fine;
    // This scale has 1e15 steps. Only the reported count is bounded; conversion works from the
    // resolution and not from the count.
    fine.SetScaleLin(0, 1e12, 1e-3);
    EXPECT_EQ(kMost, fine.GetNumStates());
    EXPECT_NEAR(1e12, fine.StateToRealWorld(1e15), 1.0) << "every state is still reached";
    sCONTROL_PARAM atTheLimit;
    // Exactly as many states as the count can hold, so this checks the boundary itself.
    atTheLimit.SetScaleLin(0, kMost - 1, 1);
    EXPECT_EQ(kMost, atTheLimit.GetNumStates());
    sCONTROL_PARAM unbounded;
    unbounded.SetScaleLin(0, HUGE_VAL, 1);
    EXPECT_EQ(kMost, unbounded.GetNumStates());
    sCONTROL_PARAM noRange;
    noRange.SetScaleLin(0, std::nan(""), 1);
    EXPECT_EQ(1, noRange.GetNumStates());
    sCONTROL_PARAM manyPositions;
    manyPositions.SetScaleToggle(std::numeric_limits<long>::max());
    EXPECT_EQ(kMost, manyPositions.GetNumStates());
}

TEST(Param, ValidationFollowsTheRangeInEitherDirection)
{
    sCONTROL_PARAM inverted;
    inverted.SetScaleLin(-20, -80, 1);
    struct Case {
        double value;
        bool valid;
    };
    // Both ends are inclusive although the minimum is the larger number, and NaN and infinity are
    // rejected.
    const Case cases[] = {{-20, true}, {-80, true}, {-50, true}, {-19.9, false}, {-80.1, false}, {0, false},
                          {std::nan(""), false}, {HUGE_VAL, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, inverted.ValidateRealWorld(c.value)) << c.value;
    // The declared direction counts down: state 0 is -20, state 60 is -80.
    EXPECT_EQ(-20.0, inverted.StateToRealWorld(0));
    EXPECT_EQ(-80.0, inverted.StateToRealWorld(60));
    EXPECT_EQ(30.0, inverted.RealWorldToState(-50));
}

TEST(Param, DisabledModeChangesMarkTheParameter)
{
    sCONTROL_PARAM p;
    p.UpdateDisabledMode(true, eSetupB);
    EXPECT_EQ(1, p.GetDisabledMode(eSetupB));
    EXPECT_EQ(0, p.GetDisabledMode(eSetupA));
    EXPECT_EQ(eChangeMarkRedraw, p.m_changeMark);
    // Cleared so that the second, identical call can show that only a real change of mode sets the
    // mark.
    p.m_changeMark = eChangeMarkNone;
    p.UpdateDisabledMode(true, eSetupB);
    EXPECT_EQ(eChangeMarkNone, p.m_changeMark);
}

TEST(Param, DisplayFunctionsFormatTheValue)
{
    struct Case {
        const char* function;
        double state;
        double realWorld;
        const char* text;
    };
    // Only DisplayState reads the state. The cases -0.4 and -0.04 round to zero and must lose
    // their minus sign.
    const Case cases[] = {
        {"DisplayState", 1.0, 0.0, "1"},      {"DisplayState", 2.6, 0.0, "3"},
        {"DisplayFloat0", 0.0, 12.6, "13"},   {"DisplayFloat0", 0.0, -0.4, "0"},
        {"DisplayFloat1", 0.0, -0.04, "0.0"}, {"DisplayFloat1", 0.0, -3.26, "-3.3"},
        {"DisplayFloat2", 0.0, 0.78125, "0.78"}, {"DisplayVuHold", 0.0, -12.34, "-12.3"},
        {"DisplayIgnore", 0.0, 5.0, "before"},
    };
    // One parameter per case, in case order, so the same index serves both arrays below.
    std::string list = "<Parameter_List>";
    for (const Case& c : cases)
        list += std::string("<Parameter Name=\"P\"><DisplayFunction>") + c.function + "</DisplayFunction></Parameter>";
    list += "</Parameter_List>";
    auto container = smallplugin::Container(list);
    cALGORITHM a(smallplugin::Component(), container.get());
    ASSERT_EQ(sizeof cases / sizeof cases[0], a.GetNumParams());
    for (size_t i = 0; i < a.GetNumParams(); ++i) {
        sCONTROL_PARAM& p = a.m_params[i];
        ASSERT_NE(nullptr, p.m_displayFunc) << cases[i].function;
        // A seed text, which shows that DisplayIgnore writes nothing.
        p.m_valueText = "before";
        p.m_state[eSetupA] = cases[i].state;
        p.m_realWorld[eSetupA] = cases[i].realWorld;
        p.UpdateValueString(eSetupA);
        EXPECT_EQ(cases[i].text, p.m_valueText) << cases[i].function << " " << cases[i].realWorld;
        std::string copy;
        p.GetValueString(copy);
        EXPECT_EQ(p.m_valueText, copy);
    }
}

TEST(Registration, ImageWindowAndSharedWindows)
{
    VCParamRegistrationData r;
    // The second and fourth coordinates are equal, so the rectangle is empty and counts as no
    // image window.
    r.SetImageRect(VURect<short>(0, 10, 20, 10));
    EXPECT_FALSE(r.HasImageWin());
    r.SetImageRect(VURect<short>(0, 10, 20, 30));
    EXPECT_TRUE(r.HasImageWin());
    // Only a recognizable pointer value to compare later. No VCStaticText exists at this address,
    // so it must not be dereferenced.
    auto* window = reinterpret_cast<VCStaticText*>(&r);
    r.SetLabelWin(window);
    r.SetFixedState(2.5);
    const VCParamRegistrationData copy(r);
    VCParamRegistrationData assigned;
    assigned = r;
    for (const VCParamRegistrationData* d : {&copy, static_cast<const VCParamRegistrationData*>(&assigned)}) {
        EXPECT_EQ(window, d->GetLabelWin());
        EXPECT_EQ(2.5, d->GetFixedState());
        EXPECT_TRUE(d->HasImageWin());
    }
}

} // namespace
