/*
 * Exercises five validators, one for each product edition, that turn a preset set into a text
 * report, empty when the set conforms. For each edition a builder assembles a conforming set and a
 * table lists small changes with the exact report lines they must cause; ExpectPassesAndBreaks
 * runs both. The builders address a preset by output mode, sound mode and a mask, 0 for the base
 * preset and a single bit for a sub-preset. Many report lines show the bit's position instead, so
 * mask 32 appears as 5, while the duplicate line shows the mask itself. Two further tests feed in
 * an empty set and extreme sets.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EditionValidators.h"
#include "ValidationFixtures.h"

using ::testing::ElementsAreArray;
using ::testing::Not;
using ::testing::IsEmpty;

namespace {

// NaN compares unequal to every value, itself included, so a check for a required value has to
// report it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Change = std::function<void(COxilAudioPresetSet&)>;
using Builder = COxilAudioPresetSet (*)();
using Validator = std::string (*)(COxilAudioPresetSet&);

// One rule broken once, and the report's lines it must give.
struct Break {
    // Shown through SCOPED_TRACE when the case fails; it plays no part in the comparison.
    const char* rule;
    Change change;
    // The whole report in its exact order, since the matcher compares count and position too. An
    // empty list says that the validator must accept the change.
    std::vector<std::string> lines;
};

void ExpectPassesAndBreaks(Builder build, Validator validate, const std::vector<Break>& breaks)
{
    // The unchanged set must give an empty report; otherwise the lines of a later report could not
    // be put down to the change alone.
    COxilAudioPresetSet conforming = build();
    EXPECT_EQ("", validate(conforming));
    for (const Break& broken : breaks) {
        SCOPED_TRACE(broken.rule);
        // Each case starts from a newly built set, because the change edits it in place and would
        // otherwise carry over into the next case.
        COxilAudioPresetSet set = build();
        broken.change(set);
        EXPECT_THAT(ReportLines(validate(set)), ElementsAreArray(broken.lines));
    }
}

Change SetParam(int output, int sound, uint32_t mask, uint32_t id, double value)
{
    // The lambda runs after this call has returned, so it captures its arguments by value;
    // references to them would dangle. Setting an id that the preset does not hold adds it, which
    // several cases use to bring in an extra parameter.
    return [=](COxilAudioPresetSet& set) { PresetOf(set, output, sound, mask).SetParamValue(id, value); };
}

Change RemoveParam(int output, int sound, uint32_t mask, uint32_t id)
{
    return [=](COxilAudioPresetSet& set) { PresetOf(set, output, sound, mask).RemoveParam(id); };
}

Change MakeDefault(int output, int sound, uint32_t mask, bool isDefault)
{
    // Turning one flag on leaves the flags of the other presets alone, which is how a case gets
    // two defaults on one output.
    return [=](COxilAudioPresetSet& set) { SetDefault(PresetOf(set, output, sound, mask), isDefault); };
}

Change Remove(int output, int sound, uint32_t mask)
{
    return [=](COxilAudioPresetSet& set) { RemovePreset(set, output, sound, mask); };
}

Change Duplicate(int output, int sound, uint32_t mask)
{
    // The copy keeps output, sound and mask, so the set then holds two presets for one
    // combination.
    return [=](COxilAudioPresetSet& set) { set.AddPresetCopy(PresetOf(set, output, sound, mask)); };
}

Change Rename(int output, int sound, const char* name)
{
    // The mask is fixed at 0, so only base presets can be renamed. Just the pointer is captured,
    // so the text must outlive the Change; the callers pass string literals.
    return [=](COxilAudioPresetSet& set) { PresetOf(set, output, sound, 0).name = name; };
}

// The lines of an output mode without any preset in the full render layouts.
std::vector<std::string> OutputModeMissing(int output, int soundModes)
{
    std::vector<std::string> lines;
    // Within a sound mode the base preset's line precedes those of its six sub-presets, and the
    // default line comes once at the end. Four sound modes make 4 * 7 + 1 = 29 lines, five make
    // 36.
    for (int sound = 0; sound < soundModes; ++sound) {
        const std::string pair = std::to_string(output) + ", " + std::to_string(sound);
        lines.push_back("[" + pair + "] Preset does not exist");
        for (int bit = 0; bit < 6; ++bit)
            lines.push_back("[" + pair + ", " + std::to_string(bit) + "] Sub-preset does not exist");
    }
    lines.push_back("[" + std::to_string(output) + ", x] Default flag was not defined to any of the sound modes");
    return lines;
}

// ---- OxilAudio 3.x with named presets ----------------------------------------------------------------

// The second equaliser's defaults that the named layout's base presets carry.
std::vector<Param> PeqDefaults()
{
    // Holds values for bands 1 to 5 only, so the loop must not index it for bands 6 to 10.
    const double frequencies[] = {64, 128, 512, 2048, 8192};
    std::vector<Param> params;
    for (int band = 1; band <= 10; ++band) {
        // Each band owns five consecutive ids. Band 3 starts at 35 + 30 = 65, so its frequency is
        // id 66 with the value 512, the one that the equaliser case changes to 500.
        const uint32_t type = 35 + 10 * band;
        // Bands 6 to 10 add nothing but this id, with the value 0, so the list ends up with 5 * 5
        // + 5 = 30 entries.
        params.push_back({type + 4, band <= 5 ? 1.0 : 0.0});
        if (band <= 5)
            params.insert(params.end(), {{type, 0}, {type + 1, frequencies[band - 1]}, {type + 2, 0}, {type + 3, 3}});
    }
    return params;
}

COxilAudioPresetSet NamedSet()
{
    struct Named {
        int output, sound;
        const char* name;
        bool isDefault;
    };
    // Each of the three output modes has exactly one default base preset. Output 0 has three sound
    // modes to choose from; outputs 1 and 2 have one each, so that one carries the flag.
    const Named named[] = {{0, 0, "Movie", true},
                           {0, 1, "Music", false},
                           {0, 2, "Web", false},
                           {1, 0, "Headphones", true},
                           {2, 0, "External Speakers", true}};
    COxilAudioPresetSet set;
    set.SetVersion(3, 1, 0);
    for (const Named& preset : named) {
        // The reports call id 2 MUTE, 14 VOLUME GAIN and 153 LEVELER ACTIVE. The gain of 5 is
        // repeated in the sub-presets below, because Off is compared with the base on it.
        std::vector<Param> base = {{2, 0}, {14, 5}, {153, 1}};
        for (const Param& param : PeqDefaults())
            base.push_back(param);
        AddPreset(set, preset.output, preset.sound, 0, base, preset.isDefault, preset.name);
        AddPreset(set, preset.output, preset.sound, 1, {{14, 5}, {153, 0}}, false, "Off");
        // With 153 at 1 in the base, one of Normal and Midnight must be default, not both, and Off
        // must not be. A change to the base value would need the flags moved as well.
        AddPreset(set, preset.output, preset.sound, 2, {{14, 5}, {153, 1}}, true, "Normal");
        AddPreset(set, preset.output, preset.sound, 4, {{14, 5}, {153, 1}}, false, "Midnight");
    }
    return set;
}

// Adding id 21 to Normal alone gives two lines, as its parameter ids are compared with those of
// Off and of Midnight. Removing 153 from a base preset gives only the line on the absent parameter
// and none on the leveler flags that depend on it.
TEST(EditionValidators, OxilAudio3Named)
{
    ExpectPassesAndBreaks(
        NamedSet, ValidateOxilAudio3NamedSet,
        {
            {"product type", [](COxilAudioPresetSet& set) { set.productType = 4; },
             {"Product Type should be \"OxilAudio\""}},
            {"version", [](COxilAudioPresetSet& set) { set.SetVersion(2, 0, 0); }, {"Product Version should be 3.x"}},
            {"named preset", Remove(0, 1, 0), {"[0, 1] Music preset does not exists"}},
            {"name", Rename(0, 2, "web"), {"[0, 2] Preset name mismatch, should be \"Web\""}},
            {"name of External Speakers", Rename(2, 0, "External speakers"),
             {"[2, 0] Preset name mismatch, should be \"External Speakers\""}},
            {"Headphones default", MakeDefault(1, 0, 0, false), {"[1, 0] Headphones preset must be set as default"}},
            {"two defaults on output 0", MakeDefault(0, 2, 0, true),
             {"[0, x] Default flag was defined to more than one preset"}},
            {"no default on output 0", MakeDefault(0, 0, 0, false),
             {"[0, x] Default flag was not defined to any of the sound modes"}},
            {"duplicate", Duplicate(2, 0, 4), {"[2, 0, 4] has 2 presets for the same output/sound/type combination"}},
            {"two defaults and a duplicate",
             [](COxilAudioPresetSet& set) {
                 // Two unrelated rules are broken on different outputs, so the expected lines also
                 // pin the order of the report: default flags before duplicates.
                 SetDefault(PresetOf(set, 0, 2, 0), true);
                 set.AddPresetCopy(PresetOf(set, 1, 0, 2));
             },
             {"[0, x] Default flag was defined to more than one preset",
              "[1, 0, 2] has 2 presets for the same output/sound/type combination"}},
            {"sub-preset", Remove(1, 0, 2), {"[1, 0, 1] Sub-preset does not exist"}},
            {"leveler defaults", MakeDefault(0, 0, 4, true),
             {"[0, 0] LEVELER ACTIVE (param 153) is 1 then sub-preset Normal OR Midnight must be set to default (not "
              "both)"}},
            {"Off default", MakeDefault(0, 2, 1, true),
             {"[0, 2] LEVELER ACTIVE (param 153) is 1 then sub-preset Off must NOT be set to default"}},
            {"Off against base", SetParam(0, 1, 1, 14, 6),
             {"[0, 1, 0] VOLUME GAIN (param 14) value (=6) is different then base value (=5)"}},
            {"leveler parameter sets", SetParam(1, 0, 2, 21, 1),
             {"[1, 0, 1] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"Normal\" but not exist in preset [1, 0, "
              "0] \"Off\"",
              "[1, 0, 1] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"Normal\" but not exist in preset [1, 0, "
              "2] \"Midnight\""}},
            {"leveler switch", RemoveParam(1, 0, 0, 153),
             {"[1, 0] Parameter LEVELER ACTIVE (param 153) does not exist"}},
            {"mute", SetParam(2, 0, 0, 2, 1), {"[2, 0] Parameter \"MUTE\" (param 2) value must be 0"}},
            {"equaliser defaults", SetParam(0, 0, 0, 66, 500),
             {"[0, 0] Parameter \"PEQ2 BAND3 FREQ\" (param 66) value must be 512"}},
        });
}

TEST(EditionValidators, OxilAudio3NamedOnAnEmptySet)
{
    // A new set already has the product type this edition wants, so no line on the type is
    // expected, but its version is reported.
    COxilAudioPresetSet empty;
    // Only output 0 gets a line about the absent default flag; for outputs 1 and 2 the line on the
    // missing named preset stands alone.
    std::vector<std::string> expected = {
        "Product Version should be 3.x",
        "[0, 0] Movie preset does not exists",
        "[0, 1] Music preset does not exists",
        "[0, 2] Web preset does not exists",
        "[1, 0] Headphones preset does not exists",
        "[2, 0] External Speakers preset does not exists",
        "[0, x] Default flag was not defined to any of the sound modes",
    };
    // Three lines for each of five pairs follow the seven above, 22 in all. They come after all
    // the base preset lines, whereas the full layouts mix the two kinds sound mode by sound mode.
    for (const char* pair : {"0, 0", "0, 1", "0, 2", "1, 0", "2, 0"})
        for (int bit = 0; bit < 3; ++bit)
            expected.push_back(std::string("[") + pair + ", " + std::to_string(bit) + "] Sub-preset does not exist");
    EXPECT_THAT(ReportLines(ValidateOxilAudio3NamedSet(empty)), ElementsAreArray(expected));
}

// ---- OxilAudio 3.x and 4.x, full layout ----------------------------------------------------------

std::vector<Param> Peq2SubPreset()
{
    // Id 39 is PEQ2 ACTIVE in the reports. It belongs here, while in a base preset it is reported
    // even at 0. With ten bands of five ids the list has 51 entries.
    std::vector<Param> params = {{39, 0}};
    for (int band = 1; band <= 10; ++band) {
        const uint32_t type = 35 + 10 * band;
        // The outer bands differ from the eight between them. The value for band 10 is given to
        // six places, the precision at which the cases below expect it to be compared.
        const double q = band == 1 ? 0.4 : band == 10 ? 0.707107 : 3;
        // The frequency doubles from band to band: 32 * 1 = 32 for band 1, 32 * 512 = 16384 for
        // band 10.
        params.insert(params.end(),
                      {{type + 4, 1}, {type, 0}, {type + 2, 0}, {type + 1, 32.0 * (1 << (band - 1))}, {type + 3, q}});
    }
    return params;
}

// Seven output modes; the last sound mode's base preset is each output's default. The leveler is
// off in the base presets, so LevelerOff is the default leveler sub-preset.
COxilAudioPresetSet RenderSet(uint8_t major, int soundModes)
{
    // Indexed by sound mode, so soundModes may be at most 5. With 4, the last name is left out and
    // Gaming becomes the default.
    const char* const names[] = {"Movies", "Music", "Voice", "Gaming", "OxilSense"};
    const std::vector<Param> off = {{1, 0}, {6, 0}, {9, 0}, {13, 0}, {20, 0}, {21, 0}, {30, 0}, {150, 0}, {153, 0}};
    // The edition 3 validator insists on exactly 7 parameters in this sub-preset, so one entry
    // more or less would make the conforming set fail.
    const std::vector<Param> volumeOff = {{20, 1}, {14, 0}, {15, -80}, {16, 0}, {17, -140}, {19, 1}, {33, 1}};
    COxilAudioPresetSet set;
    set.SetVersion(major, 2, 0);
    // Each sound mode gets seven presets, one base and six sub-presets: 7 * 4 * 7 = 196 presets
    // for edition 3 and 7 * 5 * 7 = 245 for edition 4.
    for (int output = 0; output < 7; ++output)
        for (int sound = 0; sound < soundModes; ++sound) {
            // LevelerMidnight's trim lies this far below the base trim of -3: -3 - 9 = -12 on
            // output 0 and -3 - 6 = -9 on the others. The other two leveler sub-presets repeat the
            // base's -3.
            const double trimOffset = output == 0 ? 9 : 6;
            // Two values here decide default flags further down: 153 at 0 calls for LevelerOff,
            // and 20 at 1 forbids VolumeOff. Changing either value means moving the matching flag
            // too.
            AddPreset(set, output, sound, 0, {{2, 0}, {17, -60}, {20, 1}, {27, -3}, {153, 0}},
                      sound == soundModes - 1, names[sound]);
            AddPreset(set, output, sound, 1, off, false, "Off");
            AddPreset(set, output, sound, 2, volumeOff, false, "VolumeOff");
            AddPreset(set, output, sound, 4, {{27, -3}, {153, 0}}, true, "LevelerOff");
            AddPreset(set, output, sound, 8, {{27, -3}, {153, 1}}, false, "LevelerNormal");
            AddPreset(set, output, sound, 16, {{27, -3 - trimOffset}, {153, 1}}, false, "LevelerMidnight");
            // Default alongside LevelerOff: these flags do not compete, so one sound mode can have
            // several default sub-presets.
            AddPreset(set, output, sound, 32, Peq2SubPreset(), true, "PEQ2");
        }
    return set;
}

// A Builder is a plain function pointer without parameters, so the arguments of RenderSet are
// fixed in a wrapper for each edition.
COxilAudioPresetSet Render3Set()
{
    return RenderSet(3, 4);
}

COxilAudioPresetSet Render4Set()
{
    return RenderSet(4, 5);
}

// Two cases expect no lines at all. A switch at 1 in Off is reported on output 4 but not on output
// 0. And 0.7071068 rounds to 0.707107 at six places and is accepted, whereas 0.70711 becomes
// 0.707110 and is not.
TEST(EditionValidators, OxilAudio3)
{
    // On output 0 the Off sub-presets are compared by parameter ids with the one of sound mode 0.
    // That one is the reference: an extra id in [0, 2, 0] gives one line, while an id taken from
    // [0, 0, 0] gives three, one for each other sound mode.
    std::vector<Break> breaks = {
        {"product type", [](COxilAudioPresetSet& set) { set.productType = 1; },
         {"Product Type should be \"OxilAudio\""}},
        {"version", [](COxilAudioPresetSet& set) { set.SetVersion(4, 0, 0); }, {"Product Version should be 3.x"}},
        {"duplicate", Duplicate(6, 3, 8), {"[6, 3, 8] has 2 presets for the same output/sound/type combination"}},
        {"base preset", Remove(3, 2, 0), {"[3, 2] Preset does not exist"}},
        {"sub-preset", Remove(5, 1, 32), {"[5, 1, 5] Sub-preset does not exist"}},
        {"Off default", MakeDefault(2, 0, 1, true), {"[2, 0, 0] must NOT be set to default"}},
        {"Off switches", SetParam(4, 1, 1, 13, 1), {"[4, 1, 0] Parameter \"STEREO ACTIVE\" (param 13) value must be 0"}},
        {"Off switches on output 0, which are not checked", SetParam(0, 1, 1, 13, 1), {}},
        {"VolumeOff parameters", RemoveParam(1, 2, 2, 19),
         {"[1, 2, 1] Parameter VOLUME HARDKNEE (param 19) does not exist",
          "[1, 2, 1] VolumeOff sub-preset must have exactly 7 parameters"}},
        {"VolumeOff default", MakeDefault(3, 1, 2, true),
         {"[3, 1] VOLUME ACTIVE (param 20) is 1 then sub-preset VolumeOff must NOT be set to default"}},
        {"VolumeOff not default", SetParam(3, 1, 0, 20, 0),
         {"[3, 1] VOLUME ACTIVE (param 20) is 0 then sub-preset VolumeOff must be set to default"}},
        {"LevelerNormal default", MakeDefault(2, 2, 8, true),
         {"[2, 2] LEVELER ACTIVE (param 153) is 0 then sub-preset LevelerNormal must NOT be set to default"}},
        {"LevelerOff not default", MakeDefault(5, 3, 4, false),
         {"[5, 3] LEVELER ACTIVE (param 153) is 0 then sub-preset LevelerOff must be set to default"}},
        {"LevelerOff against base", SetParam(0, 1, 4, 27, -4),
         {"[0, 1, 2] VOLUME TRIM OUTPUT (param 27) value (=-4) is different then base value (=-3)"}},
        {"PEQ2 default", MakeDefault(6, 0, 32, false), {"[6, 0, 5] PEQ2 Sub-preset must be set to default"}},
        {"PEQ2 Q at six places", SetParam(6, 0, 32, 138, 0.70711),
         {"[6, 0, 5] Parameter \"PEQ2 BAND10 Q\" (param 138) value must be 0.707107"}},
        {"PEQ2 Q within six places", SetParam(6, 0, 32, 138, 0.7071068), {}},
        {"PEQ2 in the base", SetParam(1, 1, 0, 39, 0),
         {"[1, 1] Parameter PEQ2 ACTIVE (param 39) exist and should be removed"}},
        {"no default", MakeDefault(4, 3, 0, false), {"[4, x] Default flag was not defined to any of the sound modes"}},
        {"two defaults", MakeDefault(3, 0, 0, true), {"[3, x] Default flag was defined to more than one sound mode"}},
        {"mute", SetParam(5, 0, 1, 2, 1), {"[5, 0, 0] Parameter \"MUTE\" (param 2) value must be 0"}},
        {"Off parameters alike", SetParam(0, 2, 1, 22, 0),
         {"[0, 2, 0] Parameter \"ATTACH SYSTEM VOLUME\" (param 22) exist in preset \"Off\" but not exist in preset [0, "
          "0, 0] \"Off\""}},
        {"Off parameters alike from sound mode 1", RemoveParam(0, 0, 1, 21),
         {"[0, 1, 0] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"Off\" but not exist in preset [0, 0, 0] "
          "\"Off\"",
          "[0, 2, 0] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"Off\" but not exist in preset [0, 0, 0] "
          "\"Off\"",
          "[0, 3, 0] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"Off\" but not exist in preset [0, 0, 0] "
          "\"Off\""}},
        {"output mode missing",
         [](COxilAudioPresetSet& set) {
             // Counts down because a removal shifts the presets behind it; counting up would skip
             // the neighbour of each removed one. The 4 * 7 = 28 presets of output mode 6 go.
             for (int i = set.GetPresetCount() - 1; i >= 0; --i)
                 if (set.GetPreset(i)->outputMode == 6)
                     set.RemovePresetAt(i);
         },
         OutputModeMissing(6, 4)},
    };
    ExpectPassesAndBreaks(Render3Set, ValidateOxilAudio3Set, breaks);
}

// One change can break two rules. Making VolumeOff default while param 20 is 1 in the base gives a
// line about the flag and one about the value; setting 20 to 0 with the flag left off gives the
// mirrored pair. Making LevelerMidnight default calls for param 26 at 1, whereas LevelerNormal
// calls for 0.
TEST(EditionValidators, OxilAudio4)
{
    // This edition also counts the output modes, so one more line follows the 36 for the missing
    // mode.
    std::vector<std::string> outputMissing = OutputModeMissing(6, 5);
    outputMissing.push_back("Input preset file contains (6) Output Modes. It should be (7).");
    // Adding id 21 to LevelerMidnight causes three lines: against LevelerNormal, on the count of
    // 2, and on the differing id lists, which print in ascending order. A base preset without
    // param 27 is reported twice in the same words, and both lines must be listed. The added sound
    // mode 5 has no sub-presets, yet only the sound mode count is expected to complain.
    const std::vector<Break> breaks = {
        {"version", [](COxilAudioPresetSet& set) { set.SetVersion(5, 0, 0); }, {"Product Version should be 4.x"}},
        {"duplicate", Duplicate(0, 0, 32), {"[0, 0, 32] has 2 presets for the same output/sound/type combination"}},
        {"name", Rename(3, 4, "oxilsense"), {"[3, 4] Preset name mismatch, should be \"OxilSense\""}},
        {"output mode missing",
         [](COxilAudioPresetSet& set) {
             // Runs from the end for the same reason as in the edition 3 test; here 5 * 7 = 35
             // presets go.
             for (int i = set.GetPresetCount() - 1; i >= 0; --i)
                 if (set.GetPreset(i)->outputMode == 6)
                     set.RemovePresetAt(i);
         },
         outputMissing},
        {"sound mode count",
         [](COxilAudioPresetSet& set) { AddPreset(set, 2, 5, 0, {{2, 0}, {17, -60}, {20, 1}, {27, -3}, {153, 0}}); },
         {"Output Mode (2) has (6) Sound Modes. It should be (5)."}},
        {"default sound mode",
         [](COxilAudioPresetSet& set) {
             // The flag moves from sound mode 4 to 0, so the output still has exactly one default
             // and only the warning about which one it is remains.
             SetDefault(PresetOf(set, 1, 4, 0), false);
             SetDefault(PresetOf(set, 1, 0, 0), true);
         },
         {"WARNING : Sound Mode (0) is default Sound Mode for Output Mode (1). It should be (4)."}},
        {"sub types", [](COxilAudioPresetSet& set) { AddPreset(set, 5, 3, 64, {{1000, 0}}); },
         {"[5, 3] preset has (7) number of Sub Types. It should be (6)."}},
        {"echo canceller", SetParam(3, 0, 1, 175, 1),
         {"[3, 0, 0] Parameter \"ECHO CANCELLER SUPPORT\" (param 175) value must be 0"}},
        {"trim against base", SetParam(2, 1, 8, 27, -2),
         {"[2, 1, 3] VOLUME TRIM OUTPUT (param 27) value (=-2) is different then base value (=-3)."}},
        {"trim against base with offset", SetParam(0, 3, 16, 27, -12.01),
         {"[0, 3, 4] VOLUME TRIM OUTPUT (param 27) value (=-12.01) should be (-12 = base-param-value (-3) + offset "
          "(-9) )."}},
        {"trim against base and gate minimum",
         [](COxilAudioPresetSet& set) {
             // The value -80.5 lies just below the minimum of -80. LevelerNormal becomes default
             // while the base keeps 153 at 0, which breaks the flag rule and also calls for param
             // 26. The trim of -2 against the base's -3 adds the second of the four lines.
             PresetOf(set, 5, 2, 0).SetParamValue(17, -80.5);
             SetDefault(PresetOf(set, 5, 2, 8), true);
             PresetOf(set, 5, 2, 8).SetParamValue(27, -2);
         },
         {"[5, 2] LEVELER ACTIVE (param 153) is 0 then sub-preset LevelerNormal must NOT be set to default",
          "[5, 2, 3] VOLUME TRIM OUTPUT (param 27) value (=-2) is different then base value (=-3).",
          "[5, 2] VOLUME GATE (param 17) value (=-80.5) should be equal or greater than -80.",
          "[5, 2, 3] Parameter VOLUME LVLR SELECT (param 26) does not exist. VOLUME LVLR SELECT (param 26) must exist "
          "with value 0."}},
        {"trim in the base", RemoveParam(4, 4, 0, 27),
         {"[4, 4] Parameter VOLUME TRIM OUTPUT (param 27) does not exist.",
          "[4, 4] Parameter VOLUME TRIM OUTPUT (param 27) does not exist."}},
        {"gate minimum",
         [](COxilAudioPresetSet& set) {
             // The same changes without the trim, so that line drops out and the other three keep
             // their order.
             PresetOf(set, 5, 2, 0).SetParamValue(17, -80.5);
             SetDefault(PresetOf(set, 5, 2, 8), true);
         },
         {"[5, 2] LEVELER ACTIVE (param 153) is 0 then sub-preset LevelerNormal must NOT be set to default",
          "[5, 2] VOLUME GATE (param 17) value (=-80.5) should be equal or greater than -80.",
          "[5, 2, 3] Parameter VOLUME LVLR SELECT (param 26) does not exist. VOLUME LVLR SELECT (param 26) must exist "
          "with value 0."}},
        {"leveler lists", SetParam(1, 4, 16, 21, 0),
         {"[1, 4, 4] Parameter \"PEQ ACTIVE\" (param 21) exist in preset \"LevelerMidnight\" but not exist in preset "
          "[1, 4, 3] \"LevelerNormal\"",
          "[1, 4, 4] preset contains 3 number of parameters. While it must contain exactly 2 number of parameters.",
          "[1, 4, 2] preset contains (27, 153) parameters while [1, 4, 4] preset contains (21, 27, 153) parameters. "
          "Their parameters MUST match."}},
        {"volume switch while VolumeOff is default", MakeDefault(6, 1, 2, true),
         {"[6, 1] VOLUME ACTIVE (param 20) is 1 then sub-preset VolumeOff must NOT be set to default",
          "[6, 1] VOLUME ACTIVE (param 20) value (=1) should be equal to 0."}},
        {"volume switch while VolumeOff is not default", SetParam(6, 1, 0, 20, 0),
         {"[6, 1] VOLUME ACTIVE (param 20) is 0 then sub-preset VolumeOff must be set to default",
          "[6, 1] VOLUME ACTIVE (param 20) value (=0) should be equal to 1."}},
        {"leveler select", MakeDefault(0, 2, 16, true),
         {"[0, 2] LEVELER ACTIVE (param 153) is 0 then sub-preset LevelerMidnight must NOT be set to default",
          "[0, 2, 4] Parameter VOLUME LVLR SELECT (param 26) does not exist. VOLUME LVLR SELECT (param 26) must exist "
          "with value 1."}},
        {"mute NaN", SetParam(2, 3, 0, 2, kNaN), {"[2, 3] Parameter \"MUTE\" (param 2) value must be 0"}},
        {"Off parameters alike", SetParam(0, 4, 1, 22, 0),
         {"[0, 4, 0] Parameter \"ATTACH SYSTEM VOLUME\" (param 22) exist in preset \"Off\" but not exist in preset [0, "
          "0, 0] \"Off\""}},
    };
    ExpectPassesAndBreaks(Render4Set, ValidateOxilAudio4Set, breaks);
}

// ---- OxilVoicePro 1.0 and 1.x ----------------------------------------------------------------------

COxilAudioPresetSet VoicePro10Set()
{
    // Shared by both outputs and compared with regard to case: "Conference call" is reported as a
    // mismatch.
    const char* const names[] = {"Private Chat", "Conference Call", "Noisy Background"};
    COxilAudioPresetSet set;
    // Both OxilVoicePro sets use type 4, a value that the named OxilAudio validator reports.
    set.productType = 4;
    // The minor version counts here as well: 1.1 is refused by this validator, while the set for
    // the other OxilVoicePro edition is 1.2.
    set.SetVersion(1, 0, 0);
    for (int output = 0; output <= 1; ++output)
        for (int sound = 0; sound <= 2; ++sound) {
            // Output 0 carries more parameters: 1006 in the base, and 1005 and 1004 next to 1063
            // in sub-presets 4 and 8. On output 1 those two hold 1063 alone.
            const bool first = output == 0;
            AddPreset(set, output, sound, 0, first ? std::vector<Param>{{1000, 1}, {1006, 0}} : std::vector<Param>{{1000, 1}},
                      sound == 0, names[sound]);
            // Only this sub-preset holds id 1034, CNS ENVIRONMENT ACTIVE in the reports, and its
            // absence is an error of its own.
            AddPreset(set, output, sound, 1, {{1002, 0}, {1003, 0}, {1005, 0}, {1034, 0}});
            AddPreset(set, output, sound, 2, {{1002, 0}, {1003, 0}, {1005, 0}});
            // Sub-presets 4 and 8 take turns at being default: 4 in sound modes 0 and 2, 8 in
            // sound mode 1. Param 1063 tells them apart, 0 in this one and 1 in the next.
            AddPreset(set, output, sound, 4,
                      first ? std::vector<Param>{{1005, 1}, {1063, 0}, {1004, 1}} : std::vector<Param>{{1063, 0}},
                      sound != 1);
            AddPreset(set, output, sound, 8,
                      first ? std::vector<Param>{{1005, 1}, {1063, 1}, {1004, 1}} : std::vector<Param>{{1063, 1}},
                      sound == 1);
        }
    return set;
}

// Some parameters may be absent but not wrong: the base presets of output 1 lack 1005 and pass,
// yet adding it with 1 is reported. In the parameter count case 1006 arrives as a fourth entry
// with the value 0, so only the count is at fault. The line on a removed sub-preset counts from
// one, so mask 4 is named 3 there.
TEST(EditionValidators, OxilVoicePro10)
{
    ExpectPassesAndBreaks(
        VoicePro10Set, ValidateOxilVoicePro10Set,
        {
            {"duplicate", Duplicate(1, 2, 2), {"[1, 2, 2] has 2 presets for the same output/sound/type combination"}},
            {"product type", [](COxilAudioPresetSet& set) { set.productType = 3; },
             {"Product Type should be \"OxilVoicePro\""}},
            {"minor version", [](COxilAudioPresetSet& set) { set.SetVersion(1, 1, 0); },
             {"Product Minor version should be 0"}},
            {"major version", [](COxilAudioPresetSet& set) { set.SetVersion(2, 0, 0); },
             {"Product Major version should be 1"}},
            {"default per output", MakeDefault(1, 0, 0, false),
             {"[1, x] Default flag was not defined to any of the sound modes", "[1, 0] Preset must be set to default"}},
            {"parameter count", SetParam(0, 1, 4, 1006, 0),
             {"[0, 1, 2] Preset does not contain 3 number of parameters. It must contain exactly 3 number of "
              "parameters."}},
            {"sub types", Remove(1, 1, 8), {"[1, 1] preset has (3) number of Sub Types. It should be (4)."}},
            {"base preset", Remove(0, 2, 0), {"[0, 2] Preset does not exists"}},
            {"sub-preset", Remove(1, 0, 4),
             {"[1, 0] preset has (3) number of Sub Types. It should be (4).", "[1, 0, 3] Preset does not exists"}},
            {"name", Rename(1, 1, "Conference call"), {"[1, 1] Preset name mismatch, should be \"Conference Call\""}},
            {"default flag", MakeDefault(0, 2, 4, false), {"[0, 2, 2] Preset must be set to default"}},
            {"no default flag", MakeDefault(1, 0, 2, true), {"[1, 0, 1] Preset must NOT be set to default"}},
            {"beamforming on output 0", SetParam(0, 0, 8, 1005, 0),
             {"[0, 0, 3] Parameter \"BEAMFORMING ACTIVE\" (param 1005) value must be 1"}},
            {"environment", RemoveParam(1, 1, 1, 1034),
             {"[1, 1, 0] Parameter CNS ENVIRONMENT ACTIVE (param 1034) does not exist"}},
            {"beamforming on output 1", SetParam(1, 2, 0, 1005, 1),
             {"[1, 2] Parameter \"BEAMFORMING ACTIVE\" (param 1005) value must be 0"}},
            {"de-esser", SetParam(0, 1, 0, 1006, 1), {"[0, 1] Parameter \"DEESSER ACTIVE\" (param 1006) value must be 0"}},
            {"switches off", RemoveParam(0, 1, 2, 1003), {"[0, 1, 1] Parameter AEC ACTIVE (param 1003) does not exist"}},
            {"beam select 0", SetParam(1, 2, 4, 1063, 1),
             {"[1, 2, 2] BEAMFORMING SELECT (param 1063) value (=1) should be equal to 0."}},
            {"beam select 1", SetParam(0, 1, 8, 1063, 0),
             {"[0, 1, 3] BEAMFORMING SELECT (param 1063) value (=0) should be equal to 1."}},
        });
}

COxilAudioPresetSet VoicePro1Set()
{
    const char* const names[] = {"Video", "Music", "Voice"};
    COxilAudioPresetSet set;
    set.productType = 4;
    set.SetVersion(1, 2, 0);
    for (int output = 0; output <= 1; ++output)
        for (int sound = 0; sound <= 2; ++sound) {
            std::vector<Param> base = {{17, -60}, {27, -3}, {153, 1}};
            // Output 0 must have param 175 at 1, while output 1 passes without it. The edition 4
            // validator, by contrast, demands 0 for this id where it is tested.
            if (output == 0)
                base.push_back({175, 1});
            // The offsets match those in RenderSet: sub-preset 16 gets -12 on output 0 and -9 on
            // output 1.
            const double trimOffset = output == 0 ? 9 : 6;
            // Sub-presets 4 and 8 share this flag: both are default in sound modes 0 and 2,
            // neither in sound mode 1. In the 1.0 set they alternate instead.
            const bool levelerDefault = sound != 1;
            AddPreset(set, output, sound, 0, base, sound == 1, names[sound]);
            AddPreset(set, output, sound, 1, {{9, 0}});
            AddPreset(set, output, sound, 2, {{1000, 1}});
            // A value in 8 that differs from 4 is reported as a mismatch, so the two lists are
            // kept identical.
            AddPreset(set, output, sound, 4, {{27, -3}, {153, 1}}, levelerDefault);
            AddPreset(set, output, sound, 8, {{27, -3}, {153, 1}}, levelerDefault);
            AddPreset(set, output, sound, 16, {{27, -3 - trimOffset}, {153, 1}});
            AddPreset(set, output, sound, 32, {{1000, 0}});
        }
    return set;
}

// Product type 0 also raises the expected number of sound modes from 3 to 4, hence the extra line
// for each output. The two match cases use sound mode 1, where 4 and 8 are not default; there a
// changed 153 gives the mismatch line alone. In a default sub-preset 153 must also equal the base
// value.
TEST(EditionValidators, OxilVoicePro1)
{
    ExpectPassesAndBreaks(
        VoicePro1Set, ValidateOxilVoicePro1Set,
        {
            {"duplicate", Duplicate(0, 2, 32), {"[0, 2, 32] has 2 presets for the same output/sound/type combination"}},
            {"product type of the render product", [](COxilAudioPresetSet& set) { set.productType = 0; },
             {"Product Type should be \"OxilVoicePro\"", "Output Mode (0) has (3) Sound Modes. It should be (4).",
              "Output Mode (1) has (3) Sound Modes. It should be (4)."}},
            {"major version", [](COxilAudioPresetSet& set) { set.SetVersion(2, 5, 0); },
             {"Product Major version should be 1"}},
            {"default per output", MakeDefault(0, 1, 0, false),
             {"[0, x] Default flag was not defined to any of the sound modes"}},
            {"parameters match", SetParam(0, 1, 8, 27, -4),
             {"[0, 1, 3] parameters and their values do not match with [0, 1, 2].",
              "[0, 1, 3] VOLUME TRIM OUTPUT (param 27) value (=-4) is different then base value (=-3)."}},
            {"listed parameters match", SetParam(0, 1, 8, 153, 0),
             {"[0, 1, 3] parameters and their values do not match with [0, 1, 2]."}},
            {"sub types", Remove(1, 2, 32), {"[1, 2] preset has (5) number of Sub Types. It should be (6)."}},
            {"sub-preset", Remove(1, 1, 2),
             {"[1, 1] preset has (5) number of Sub Types. It should be (6).", "[1, 1, 2] Preset does not exists"}},
            {"name", Rename(0, 0, "Video "), {"[0, 0] Preset name mismatch, should be \"Video\""}},
            {"default flag", MakeDefault(0, 0, 2, true), {"[0, 0, 1] Preset must NOT be set to default"}},
            {"treble", SetParam(1, 0, 1, 9, 1), {"[1, 0, 0] Parameter \"TREBLE ACTIVE\" (param 9) value must be 0"}},
            {"echo canceller", SetParam(0, 2, 0, 175, 0),
             {"[0, 2] Parameter \"ECHO CANCELLER SUPPORT\" (param 175) value must be 1"}},
            {"centre", SetParam(1, 1, 32, 150, 1), {"[1, 1, 5] Parameter \"CENTER ACTIVE\" (param 150) value must be 0"}},
            {"stereo", SetParam(1, 1, 32, 13, 1), {"[1, 1, 5] Parameter \"STEREO ACTIVE\" (param 13) value must be 0"}},
            {"de-esser on output 0", SetParam(0, 1, 1, 1006, 1),
             {"[0, 1, 0] Parameter \"DEESSER ACTIVE\" (param 1006) value must be 0"}},
            {"beamforming on output 1", SetParam(1, 2, 2, 1005, 1),
             {"[1, 2, 1] Parameter \"BEAMFORMING ACTIVE\" (param 1005) value must be 0"}},
            {"trim against base", SetParam(1, 0, 16, 27, -8.5),
             {"[1, 0, 4] VOLUME TRIM OUTPUT (param 27) value (=-8.5) should be (-9 = base-param-value (-3) + offset "
              "(-6) )."}},
            {"gate minimum", SetParam(1, 2, 0, 17, -81),
             {"[1, 2] VOLUME GATE (param 17) value (=-81) should be equal or greater than -80."}},
            {"listed parameters present", RemoveParam(0, 0, 16, 153),
             {"[0, 0, 4] preset MUST contain (153) parameters.",
              "[0, 0, 2] preset contains (27, 153) parameters while [0, 0, 4] preset contains (27) parameters. Their "
              "parameters MUST match."}},
            {"default sub-preset against base", SetParam(1, 0, 4, 153, 0),
             {"LEVELER ACTIVE (param 153, value = 0) in [1, 0, 2] preset must have the same value (1) as in [1, 0] "
              "base-preset."}},
            {"default while the base is off",
             [](COxilAudioPresetSet& set) {
                 // With 153 at 0 in the base, sub-preset 4 has to be default, and its flag is
                 // taken away. Sub-preset 8 stays default with 153 at 1, so it is reported for its
                 // value, and that line comes first.
                 PresetOf(set, 0, 2, 0).SetParamValue(153, 0);
                 SetDefault(PresetOf(set, 0, 2, 4), false);
             },
             {"LEVELER ACTIVE (param 153, value = 1) in [0, 2, 3] preset must have the same value (0) as in [0, 2] "
              "base-preset.",
              "[0, 2, 2] preset MUST be set to default as [0, 2] base-preset has LEVELER ACTIVE (param 153) = 0."}},
        });
}

// ---- Sets no edition ships -------------------------------------------------------------------------

TEST(EditionValidators, StrangeSetsAreReportedWithoutFailing)
{
    // The set at index 0 stays empty; the others are filled below.
    std::vector<COxilAudioPresetSet> sets(5);
    sets[1] = Render4Set();
    sets[1].AppendCopiesOf(Render4Set());  // every preset twice
    sets[2] = VoicePro1Set();
    // Ids and flags stay intact, so a check still finds its parameter and then meets NaN, for
    // which ==, < and > are all false.
    for (auto& preset : sets[2].presets)
        for (double& value : preset->paramValues)
            value = kNaN;
    sets[3] = VoicePro10Set();
    for (auto& preset : sets[3].presets) {
        // Ids and values sit in two parallel vectors, so both are emptied together to keep one
        // value for each id.
        preset->paramIds.clear();
        preset->paramValues.clear();
    }
    // Negative modes, a mask with all 32 bits set and the largest 32-bit parameter id. The name
    // holds printf conversions, which would be interpreted if a report ever used it as a format
    // string.
    AddPreset(sets[4], -1, -1, 0xFFFFFFFFu, {{0xFFFFFFFFu, 1}, {2, 1}}, true, "%s%n");
    // The largest int, the smallest int and the top mask bit. The smallest is written as a
    // difference because the literal 2147483648 does not fit a 32-bit int.
    AddPreset(sets[4], 2147483647, -2147483647 - 1, 0x80000000u);
    // All 5 * 5 = 25 pairs run on the same set objects, which go by non-const reference through
    // one validator after another.
    for (Validator validate : {ValidateOxilAudio3NamedSet, ValidateOxilAudio3Set, ValidateOxilAudio4Set,
                               ValidateOxilVoicePro10Set, ValidateOxilVoicePro1Set})
        for (COxilAudioPresetSet& set : sets) {
            const std::string report = validate(set);
            // Each set must break some rule in each edition. Even the edition 4 set fails its own
            // validator here, because each of its combinations is present twice.
            EXPECT_THAT(report, Not(IsEmpty()));
            EXPECT_EQ(std::string::npos, ReportLines(report).back().find("<unterminated>"));
        }
}

} // namespace
