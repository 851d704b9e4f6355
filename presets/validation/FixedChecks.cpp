/*
 * Tests single presets and whole output/sound pairs against fixed parameter ids, values and masks,
 * and appends a message to the caller's report for what fails. The pair checks fetch the base
 * preset (mask 0), sub-presets or both with FindPreset, and most leave the verdict on a parameter
 * to CheckParameter. Both leveler generations share CheckLevelerSubPresets and differ in the masks
 * and names handed to it and in when values are compared with the base. No state is kept between
 * calls, so the order of calls decides only the order of the messages.
 */
#include "FixedChecks.h"

#include <cmath>
#include <map>
#include <tuple>

#include "ParamCatalogue.h"
#include "ParamLookup.h"
#include "ValidationReport.h"

namespace {

// Type masks with one bit per sub-preset; mask 0 is the base preset. Mask 2 is VolumeOff here but
// Normal in kLeveler3, so CheckVolumeOffSubPreset and CheckLevelerSubPresets3 read the same
// sub-preset under different rules.
constexpr uint32_t kMaskOff = 1;
constexpr uint32_t kMaskVolumeOff = 2;
constexpr uint32_t kMaskPeq2 = 32;
constexpr int kSubPresetBits = 6;

constexpr uint32_t kVolumeGain = 14;
constexpr uint32_t kVolumeActive = 20;
constexpr uint32_t kPeq2Active = 39;
constexpr uint32_t kLevelerActive = 153;
constexpr uint32_t kLevelerCurve = 156;  // 153 to 156: the leveler's own parameters

struct ParamValue {
    uint32_t id;
    double value;
};

// What VolumeOff holds beside the volume switch and gain on outputs from 1, in the order checked.
constexpr ParamValue kVolumeOffValues[] = {{15, -80}, {16, 0}, {17, -140}, {19, 1}, {33, 1}};
// The five rows above plus the volume switch (20) and gain (14). A row added to the table must
// raise this count and also the 7 written out in the message.
constexpr int kVolumeOffParamCount = 7;

// Every effect switch, off in the Off sub-preset on outputs from 1, in the order checked.
constexpr ParamValue kOffValues[] = {{1, 0}, {6, 0}, {9, 0}, {13, 0}, {20, 0}, {21, 0}, {30, 0}, {150, 0}, {153, 0}};

// The second equaliser's band n, 1 to 10.
constexpr uint32_t Peq2Type(int band) { return 35 + 10 * band; }
// Each band has five consecutive ids in a block of ten: 45 to 49 for band 1, 135 to 139 for band
// 10. Bands must start at 1, because band 0 would yield 39, which is kPeq2Active.
constexpr uint32_t Peq2Frequency(int band) { return 36 + 10 * band; }
constexpr uint32_t Peq2Gain(int band) { return 37 + 10 * band; }
constexpr uint32_t Peq2Q(int band) { return 38 + 10 * band; }
constexpr uint32_t Peq2BandActive(int band) { return 39 + 10 * band; }
constexpr int kPeq2Bands = 10;
constexpr double kPeqDefaultFrequency[] = {64, 128, 512, 2048, 8192};  // bands 1 to 5
// Selects plain equality in CheckParameter rather than rounding to whole numbers, which would let
// 0.4 pass for 0.
constexpr int kExactly = 1;
constexpr int kSixDecimals = 1000000;

// The three leveler sub-presets of one generation: first, second and third.
struct LevelerSubPresets {
    // Index i of both arrays describes one sub-preset, and the position decides its rule: 0 is the
    // one that is default while the leveler is off, 1 and 2 are the two candidates while it is on.
    uint32_t masks[3];
    const char* names[3];
};
constexpr LevelerSubPresets kLeveler3 = {{1, 2, 4}, {"Off", "Normal", "Midnight"}};
constexpr LevelerSubPresets kLeveler4 = {{4, 8, 16}, {"LevelerOff", "LevelerNormal", "LevelerMidnight"}};

void ExpectParam(std::string& report, const COxilAudioPreset* preset, uint32_t id, double value,
                 int precision = kExactly)
{
    CheckParameter(report, true, true, preset, id, value, true, precision);
}

// With the value check off, a held parameter is reported whatever its value; the 0 passed along
// has no effect.
void ForbidParam(std::string& report, const COxilAudioPreset* preset, uint32_t id)
{
    CheckParameter(report, true, false, preset, id, 0, false, kExactly);
}

// The base's leveler switch (153) decides which sub-presets carry the default flag. Switched off,
// the first must be default and the other two not; switched on, the first must not be and exactly
// one of the others must. A missing sub-preset is passed over without a message.
void CheckLevelerSubPresets(std::string& report, const COxilAudioPresetSet& set, int o, int s,
                            const LevelerSubPresets& rule, bool compareWithBase)
{
    const COxilAudioPreset* base = set.FindPreset(o, s, 0);
    if (!base)
        return;
    // Tests presence only, since either state of the switch is allowed and merely picks the branch
    // below.
    CheckParameter(report, true, false, base, kLevelerActive, 0, true, kExactly);
    double active = 0;
    if (!base->GetParamValue(kLevelerActive, active))
        return;
    const COxilAudioPreset* first = set.FindPreset(o, s, rule.masks[0]);
    const COxilAudioPreset* second = set.FindPreset(o, s, rule.masks[1]);
    const COxilAudioPreset* third = set.FindPreset(o, s, rule.masks[2]);
    const std::string name = GetParamDisplayName(kLevelerActive);
    const int id = static_cast<int>(kLevelerActive);
    const char* const* names = rule.names;
    if (active == 0) {
        if (first)
            ReportIfFalse(report, first->IsDefault(),
                          "[%d, %d] %s (param %d) is 0 then sub-preset %s must be set to default", o, s,
                          name.c_str(), id, names[0]);
        if (second)
            ReportIfFalse(report, !second->IsDefault(),
                          "[%d, %d] %s (param %d) is 0 then sub-preset %s must NOT be set to default", o, s,
                          name.c_str(), id, names[1]);
        if (third)
            ReportIfFalse(report, !third->IsDefault(),
                          "[%d, %d] %s (param %d) is 0 then sub-preset %s must NOT be set to default", o, s,
                          name.c_str(), id, names[2]);
    } else {
        // Any other value, a NaN included, counts as switched on.
        if (first)
            ReportIfFalse(report, !first->IsDefault(),
                          "[%d, %d] %s (param %d) is 1 then sub-preset %s must NOT be set to default", o, s,
                          name.c_str(), id, names[0]);
        // Unequal flags mean exactly one of the two is default, so the message appears when both
        // are and also when neither is.
        if (second && third)
            ReportIfFalse(report, second->IsDefault() != third->IsDefault(),
                          "[%d, %d] %s (param %d) is 1 then sub-preset %s OR %s must be set to default (not both)",
                          o, s, name.c_str(), id, names[1], names[2]);
    }
    // Two comparisons cover all three: if first matches second and second matches third, first and
    // third hold the same ids as well.
    CheckSameParameterSet(report, first, second);
    CheckSameParameterSet(report, second, third);

    if (!first || !compareWithBase)
        return;
    const ParamLookup baseValues(*base);
    const std::string label = PresetLabel(*first);
    // If first holds 153 = 0, 14 = -3 and 20 = 1 over a base with 153 = 1, 14 = 0 and 20 = 1, then
    // 153 is skipped as a leveler parameter, 20 matches, and only 14 is reported.
    for (size_t i = 0; i < first->paramIds.size(); ++i) {
        const uint32_t paramId = first->paramIds[i];
        const double value = first->paramValues[i];
        double baseValue = 0;
        // Find has to run before the comparison because it fills baseValue. An id the base lacks
        // has nothing to differ from and is passed over.
        if ((paramId >= kLevelerActive && paramId <= kLevelerCurve) || !baseValues.Find(paramId, baseValue) ||
            value == baseValue)
            continue;  // a NaN differs from every value
        ReportIfFalse(report, false, "%s %s (param %d) value (=%g) is different then base value (=%g)",
                      label.c_str(), GetParamDisplayName(paramId).c_str(), static_cast<int>(paramId), value,
                      baseValue);
    }
}

} // namespace

// Settles both verdicts before any text is made. The value is looked at only when the parameter is
// present, so an absent parameter that is not required passes.
void CheckParameter(std::string& report, bool checkPresence, bool checkValue, const COxilAudioPreset* preset,
                    uint32_t paramId, double expected, bool mustExist, int precision)
{
    if (!preset)
        return;
    double actual = 0;
    const bool present = preset->GetParamValue(paramId, actual);
    const bool presenceOk = !checkPresence || present == mustExist;
    bool valueOk = true;
    if (checkValue && present) {
        const double scale = precision;
        // At precision 1000000 an expected 0.707107 becomes 707107, and an actual 0.70710678
        // becomes floor(707106.78 + 0.5) = 707107, so they match; 0.7071 becomes 707100 and fails.
        // A NaN equals nothing in either form and is reported.
        valueOk = precision == kExactly ? actual == expected
                                        : std::floor(scale * expected + 0.5) == std::floor(scale * actual + 0.5);
    }
    if (presenceOk && valueOk)
        return;  // labels and names are made only for a message

    const std::string label = PresetLabel(*preset);
    const std::string name = GetParamDisplayName(paramId);
    const int id = static_cast<int>(paramId);
    // One of the two verdicts failed, but perhaps not this one, so each call still passes its own
    // flag and a verdict that held adds no text.
    if (checkPresence) {
        if (mustExist)
            ReportIfFalse(report, presenceOk, "%s Parameter %s (param %d) does not exist", label.c_str(), name.c_str(),
                          id);
        else
            ReportIfFalse(report, presenceOk, "%s Parameter %s (param %d) exist and should be removed", label.c_str(),
                          name.c_str(), id);
    }
    ReportIfFalse(report, valueOk, "%s Parameter \"%s\" (param %d) value must be %g", label.c_str(), name.c_str(), id,
                  expected);
}

// Looks at ids in one direction only: values are not compared, and ids that only b holds go
// unnoticed.
void CheckParamsContainedIn(std::string& report, const COxilAudioPreset* a, const COxilAudioPreset* b)
{
    if (!a || !b)
        return;
    const ParamLookup inB(*b);
    const std::string labelA = PresetLabel(*a);
    const std::string labelB = PresetLabel(*b);
    for (uint32_t paramId : a->paramIds) {
        const bool held = inB.Holds(paramId);
        if (held)
            continue;  // names are made only for a message
        ReportIfFalse(report, held,
                      "%s Parameter \"%s\" (param %d) exist in preset \"%s\" but not exist in preset %s \"%s\"",
                      labelA.c_str(), GetParamDisplayName(paramId).c_str(), static_cast<int>(paramId),
                      a->name.c_str(), labelB.c_str(), b->name.c_str());
    }
}

void CheckSameParameterSet(std::string& report, const COxilAudioPreset* a, const COxilAudioPreset* b)
{
    if (!a || !b)
        return;
    // With a holding 14 and 20 and b holding 14 and 33, the first call reports 20 and the second
    // reports 33.
    CheckParamsContainedIn(report, a, b);
    CheckParamsContainedIn(report, b, a);
}

// The range test must stand before the shift, since shifting a 32-bit value by a negative count or
// by 32 and more is undefined.
void CheckSubPresetExists(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode,
                          int bitIndex)
{
    if (!set)
        return;
    // A bit index outside the mask's 32 bits names no sub-preset that could exist.
    const bool exists = bitIndex >= 0 && bitIndex < 32 &&
                        set->FindPreset(outputMode, soundMode, uint32_t{1} << bitIndex) != nullptr;
    // The third number is the bit index, not the mask: a missing mask 32 shows as 5.
    // CheckDuplicatePresets prints the mask itself in that place.
    ReportIfFalse(report, exists, "[%d, %d, %d] Sub-preset does not exist", outputMode, soundMode, bitIndex);
}

void CheckPresetExists(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (!set)
        return;
    // A missing base does not end the check, so a pair with no presets at all gives seven
    // messages: one for the base and six for bits 0 to 5.
    ReportIfFalse(report, set->FindPreset(outputMode, soundMode, 0) != nullptr, "[%d, %d] Preset does not exist",
                  outputMode, soundMode);
    for (int bit = 0; bit < kSubPresetBits; ++bit)
        CheckSubPresetExists(report, set, outputMode, soundMode, bit);
}

void CheckLevelerSubPresets3(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (set)
        CheckLevelerSubPresets(report, *set, outputMode, soundMode, kLeveler3, true);
}

void CheckLevelerSubPresets4(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode,
                             uint8_t majorVersion)
{
    // Below version 4, LevelerOff must repeat the base's values outside the leveler's own
    // parameters; from version 4 on it may differ from them.
    if (set)
        CheckLevelerSubPresets(report, *set, outputMode, soundMode, kLeveler4, majorVersion < 4);
}

void CheckVolumeOffSubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (!set)
        return;
    const COxilAudioPreset* base = set->FindPreset(outputMode, soundMode, 0);
    const COxilAudioPreset* volumeOff = set->FindPreset(outputMode, soundMode, kMaskVolumeOff);
    if (!base || !volumeOff)
        return;
    double baseActive = 0;
    const bool baseHasActive = base->GetParamValue(kVolumeActive, baseActive);

    CheckParameter(report, true, false, base, kVolumeActive, 0, true, kExactly);
    ExpectParam(report, volumeOff, kVolumeActive, 1);
    ExpectParam(report, volumeOff, kVolumeGain, 0);
    if (outputMode >= 1) {
        for (const ParamValue& expected : kVolumeOffValues)
            ExpectParam(report, volumeOff, expected.id, expected.value);
        // The expected values alone would let additional parameters through; the exact count is
        // what catches them.
        ReportIfFalse(report, volumeOff->GetParamCount() == kVolumeOffParamCount,
                      "%s VolumeOff sub-preset must have exactly 7 parameters", PresetLabel(*volumeOff).c_str());
    }
    // Without the switch in the base there is no state to hold the default flag against; its
    // absence has already been reported above.
    if (!baseHasActive)
        return;
    const std::string name = GetParamDisplayName(kVolumeActive);
    // VolumeOff has to be the default exactly when the base's volume switch is 0. Any other value,
    // a NaN included, takes the second branch.
    if (baseActive == 0)
        ReportIfFalse(report, volumeOff->IsDefault(),
                      "[%d, %d] %s (param %d) is 0 then sub-preset VolumeOff must be set to default", outputMode,
                      soundMode, name.c_str(), static_cast<int>(kVolumeActive));
    else
        ReportIfFalse(report, !volumeOff->IsDefault(),
                      "[%d, %d] %s (param %d) is 1 then sub-preset VolumeOff must NOT be set to default", outputMode,
                      soundMode, name.c_str(), static_cast<int>(kVolumeActive));
}

void CheckOffSubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (!set)
        return;
    const COxilAudioPreset* off = set->FindPreset(outputMode, soundMode, kMaskOff);
    if (!off)
        return;
    ReportIfFalse(report, !off->IsDefault(), "%s must NOT be set to default", PresetLabel(*off).c_str());
    if (outputMode < 1)
        return;
    for (const ParamValue& expected : kOffValues)
        ExpectParam(report, off, expected.id, expected.value);
}

// Requires band parameters in the base that CheckPeq2SubPreset forbids there, so no base preset
// can pass both checks; apply only one of them to a given pair.
void CheckPeqDefaults3(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (!set)
        return;
    const COxilAudioPreset* base = set->FindPreset(outputMode, soundMode, 0);
    if (!base)
        return;
    // A separate loop for each property groups the messages by property instead of by band.
    for (int band = 1; band <= 5; ++band)
        ExpectParam(report, base, Peq2BandActive(band), 1);
    for (int band = 1; band <= 5; ++band)
        ExpectParam(report, base, Peq2Type(band), 0);
    for (int band = 1; band <= 5; ++band)
        ExpectParam(report, base, Peq2Frequency(band), kPeqDefaultFrequency[band - 1]);
    for (int band = 1; band <= 5; ++band)
        ExpectParam(report, base, Peq2Q(band), 3);
    for (int band = 1; band <= 5; ++band)
        ExpectParam(report, base, Peq2Gain(band), 0);
    // The upper bands only have to be switched off; their type, frequency, gain and Q are left
    // open.
    for (int band = 6; band <= kPeq2Bands; ++band)
        ExpectParam(report, base, Peq2BandActive(band), 0);
}

void CheckPeq2SubPreset(std::string& report, const COxilAudioPresetSet* set, int outputMode, int soundMode)
{
    if (!set)
        return;
    if (const COxilAudioPreset* base = set->FindPreset(outputMode, soundMode, 0)) {
        // Together with the loop below this bars 51 ids from the base: 39 and five for each of the
        // ten bands.
        ForbidParam(report, base, kPeq2Active);
        for (int band = 1; band <= kPeq2Bands; ++band)
            for (uint32_t id : {Peq2Type(band), Peq2Frequency(band), Peq2Gain(band), Peq2Q(band), Peq2BandActive(band)})
                ForbidParam(report, base, id);
    }
    const COxilAudioPreset* peq2 = set->FindPreset(outputMode, soundMode, kMaskPeq2);
    if (!peq2)
        return;
    // The equaliser's own switch must be 0 although every band's switch below must be 1.
    ExpectParam(report, peq2, kPeq2Active, 0);
    ReportIfFalse(report, peq2->IsDefault(), "%s PEQ2 Sub-preset must be set to default", PresetLabel(*peq2).c_str());
    for (int band = 1; band <= kPeq2Bands; ++band) {
        ExpectParam(report, peq2, Peq2BandActive(band), 1);
        ExpectParam(report, peq2, Peq2Type(band), 0);
        ExpectParam(report, peq2, Peq2Gain(band), 0);
        // Doubles from band to band: 32 for band 1, 64 for band 2, up to 32 * 512 = 16384 for band
        // 10.
        ExpectParam(report, peq2, Peq2Frequency(band), 32.0 * (1 << (band - 1)));
        const double q = band == 1 ? 0.4 : band == kPeq2Bands ? 0.707107 : 3;
        // Compared at six decimals because 0.707107 is itself rounded; exact equality would refuse
        // a stored 0.70710678.
        ExpectParam(report, peq2, Peq2Q(band), q, kSixDecimals);
    }
}

// FindPreset returns the first match only, so the other checks do not see a second preset with the
// same keys; counting over the whole list does.
void CheckDuplicatePresets(std::string& report, const COxilAudioPresetSet* set)
{
    if (!set)
        return;
    std::map<std::tuple<int32_t, int32_t, uint32_t>, int> counts;
    for (const auto& preset : set->presets)
        if (preset)
            ++counts[{preset->outputMode, preset->soundMode, preset->typeMask}];
    // The map gives one message per combination, sorted by output, sound and mask. Three presets
    // sharing 0, 1 and 2 yield a single message with the count 3.
    for (const auto& [keys, count] : counts) {
        const auto& [outputMode, soundMode, mask] = keys;
        ReportIfFalse(report, count < 2, "[%d, %d, %d] has %d presets for the same output/sound/type combination",
                      outputMode, soundMode, static_cast<int>(mask), count);
    }
}
