/*
 * Pins the behaviour of the preset model in memory. A preset keeps its parameters in two parallel
 * lists and its chunks in two more; a set holds presets that are looked up by output mode, sound
 * mode and type mask. The Preset tests cover duplicates, bad indices, merging and comparison, and
 * the PresetSet tests cover how a set finds, combines, copies and clears its presets. Several
 * tests use a returned reference after adding more presets, so a preset must keep its address
 * while the list grows.
 */
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ClipboardFormats.h"
#include "OxilAudioPresetSet.h"

#ifdef _WIN32
#include <windows.h>
#endif

using ::testing::ElementsAre;

namespace {

// Both lists must have the same length, since a value belongs to the identifier at the same index;
// nothing here checks it.
COxilAudioPreset PresetWith(std::vector<uint32_t> ids, std::vector<double> values, uint8_t priority = 0)
{
    COxilAudioPreset preset;
    preset.paramIds = std::move(ids);
    preset.paramValues = std::move(values);
    preset.priority = priority;
    return preset;
}

// Appends a preset of these modes and mask holding one parameter, and returns it.
COxilAudioPreset& AddPreset(COxilAudioPresetSet& set, int outputMode, int soundMode, uint32_t mask,
                            uint32_t id = 0, double value = 0.0, uint8_t priority = 0, uint16_t flags = 0)
{
    COxilAudioPreset preset = PresetWith({id}, {value}, priority);
    preset.outputMode = outputMode;
    preset.soundMode = soundMode;
    preset.typeMask = mask;
    preset.flags = flags;
    return *set.GetPreset(set.AddPresetCopy(preset));
}

// Every field of the set but its presets.
void FillSetData(COxilAudioPresetSet& set)
{
    // No value is zero or empty, so the clear and assignment tests notice a field that was missed.
    // A field added to the set needs a value here and a check in both tests.
    set.name = "Set";
    set.productType = 4;
    set.headerByte = 7;
    set.SetVersion(1, 2, 3);
    set.headerWord = 0xBEEF;
    set.outputModeNames = {"Speakers", "Headphones"};
    set.outputModeIds = {0, 1};
    set.origin = "origin";
    set.lastError = "File is corrupted";
}

TEST(Preset, NewPresetHasNoModesAndNothingElse)
{
    COxilAudioPreset preset;
    EXPECT_EQ(-1, preset.GetOutputMode());
    EXPECT_EQ(-1, preset.GetSoundMode());
    EXPECT_EQ(0, preset.GetFlags());
    EXPECT_EQ(0u, preset.GetTypeMask());
    EXPECT_EQ(0, preset.priority);
    EXPECT_TRUE(preset.IsEmpty());
    EXPECT_FALSE(preset.IsDefault());
}

TEST(Preset, RepeatedIdentifierAnswersFirstAndSortingKeepsLast)
{
    COxilAudioPreset preset = PresetWith({9, 7, 3, 7}, {0.9, 0.1, 0.3, 0.2});
    double value = 0;
    int index = -1;
    ASSERT_TRUE(preset.GetParamValue(7, value, &index));
    EXPECT_EQ(0.1, value);
    EXPECT_EQ(1, index);

    preset.SetParamValue(7, 0.5);  // the first occurrence only
    EXPECT_THAT(preset.paramValues, ElementsAre(0.9, 0.5, 0.3, 0.2));

    // Sorting leaves one entry per identifier and takes the last occurrence, 0.2, so the 0.5 just
    // written to the first one is lost.
    preset.SortParamsById();
    EXPECT_THAT(preset.paramIds, ElementsAre(3, 7, 9));
    EXPECT_THAT(preset.paramValues, ElementsAre(0.3, 0.2, 0.9));
}

TEST(Preset, ListsStayParallelThroughEveryChange)
{
    COxilAudioPreset preset = PresetWith({5, 6, 5, 8}, {1, 2, 3, 4});
    preset.SetParamValue(11, 5.0);  // absent: appended
    // The first call takes out both entries of 5, so the second finds none. That leaves 6, 8 and
    // 11, of which RemoveParamAt drops 6.
    EXPECT_TRUE(preset.RemoveParam(5));
    EXPECT_FALSE(preset.RemoveParam(5));
    EXPECT_TRUE(preset.RemoveParamAt(0));
    EXPECT_THAT(preset.paramIds, ElementsAre(8, 11));
    EXPECT_THAT(preset.paramValues, ElementsAre(4.0, 5.0));

    preset.SetChunk(3, {1, 2});
    preset.SetChunk(4, {});
    // Setting identifier 3 again replaces its block in place: the order stays 3, 4 and the size
    // goes from 2 to 3.
    preset.SetChunk(3, {7, 7, 7});
    EXPECT_THAT(preset.chunkIds, ElementsAre(3, 4));
    EXPECT_EQ(3u, preset.GetChunkSize(0));
    EXPECT_EQ(1, preset.IndexOfChunk(4));
    EXPECT_TRUE(preset.RemoveChunkAt(0));
    EXPECT_THAT(preset.chunkIds, ElementsAre(4));
    EXPECT_EQ(1u, preset.chunks.size());
}

TEST(Preset, InvalidIndicesAndAbsentIdentifiersLeaveOutputsAlone)
{
    COxilAudioPreset preset = PresetWith({1}, {0.5});
    preset.SetChunk(0, {9});
    // The start values differ from the stored ones, so a write by a failed call shows in the
    // checks at the end.
    uint32_t id = 77;
    double value = 7.0;
    PresetChunk block{4, 4};
    for (int index : {-1, 1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(preset.GetParamByIndex(index, id, value));
        EXPECT_FALSE(preset.GetChunkByIndex(index, block));
        EXPECT_EQ(0u, preset.GetChunkSize(index));
        EXPECT_FALSE(preset.RemoveParamAt(index));
        EXPECT_FALSE(preset.RemoveChunkAt(index));
    }
    EXPECT_FALSE(preset.GetParamValue(2, value));
    EXPECT_EQ(-1, preset.IndexOfParam(2));
    EXPECT_EQ(-1, preset.IndexOfChunk(1));
    EXPECT_EQ(77u, id);
    EXPECT_EQ(7.0, value);
    EXPECT_THAT(block, ElementsAre(4, 4));
    EXPECT_EQ(1, preset.GetParamCount());
    EXPECT_EQ(1, preset.GetChunkCount());
}

// Priority decides only about an identifier the target already has, and it must be strictly
// greater. One that the target lacks is appended in any case, so 30 arrives even from the lower
// priority in {2, 1}. The target keeps its own priority, so a further merge is measured against
// the same number.
TEST(Preset, MergeReplacesOnlyForGreaterPriorityAndAppendsTheRest)
{
    struct Case {
        uint8_t targetPriority;
        uint8_t otherPriority;
        double expected20;
    };
    // With the greater priority each occurrence of 20 in the other preset replaces the value in turn.
    const Case cases[] = {{0, 0, 1.0}, {0, 1, 4.0}, {1, 1, 1.0}, {2, 1, 1.0}, {1, 2, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.targetPriority) << " <- " << int(c.otherPriority));
        COxilAudioPreset target = PresetWith({20}, {1.0}, c.targetPriority);
        target.MergeParams(PresetWith({20, 30, 20}, {2.0, 3.0, 4.0}, c.otherPriority));
        EXPECT_THAT(target.paramIds, ElementsAre(20, 30));
        EXPECT_THAT(target.paramValues, ElementsAre(c.expected20, 3.0));
        EXPECT_EQ(c.targetPriority, target.priority);
    }
}

// The modes, mask, flags, priority and extraText survive, so a cleared preset can still be found
// in its set by mode.
TEST(Preset, ClearEmptiesListsAndNamesOnly)
{
    COxilAudioPreset preset = PresetWith({1}, {1.0}, 3);
    preset.SetChunk(0, {1});
    preset.name = "Movie";
    preset.pluginName = "plug-in";
    preset.source = "C:\\Movie.ini";
    preset.extraText = "extra";
    preset.outputMode = 2;
    preset.soundMode = 3;
    preset.flags = 0x8001;
    preset.typeMask = 4;
    preset.Clear();
    EXPECT_TRUE(preset.IsEmpty());
    EXPECT_TRUE(preset.paramValues.empty() && preset.chunks.empty());
    EXPECT_EQ("", preset.name + preset.pluginName + preset.source);
    EXPECT_EQ("extra", preset.extraText);
    EXPECT_EQ(2, preset.outputMode);
    EXPECT_EQ(3, preset.soundMode);
    EXPECT_EQ(0x8001, preset.flags);
    EXPECT_EQ(4u, preset.typeMask);
    EXPECT_EQ(3, preset.priority);
}

TEST(Preset, EqualityComparesParametersAndChunksInOrder)
{
    COxilAudioPreset a = PresetWith({1, 2}, {0.5, 0.25});
    a.SetChunk(0, {1, 2, 3});
    COxilAudioPreset b = a;
    b.name = "other";
    b.outputMode = 4;
    b.flags = 1;
    b.priority = 9;
    EXPECT_TRUE(a == b);

    // The same pairs in another order count as different; sorting both presets first would give
    // them a common order.
    COxilAudioPreset reordered = PresetWith({2, 1}, {0.25, 0.5});
    reordered.SetChunk(0, {1, 2, 3});
    COxilAudioPreset otherChunk = a;
    otherChunk.chunks[0][2] = 4;
    COxilAudioPreset withNaN = PresetWith({1, 2}, {0.5, std::nan("")});
    withNaN.SetChunk(0, {1, 2, 3});
    for (const COxilAudioPreset* unequal : {&reordered, &otherChunk, &withNaN})
        EXPECT_TRUE(a != *unequal);
    // NaN compares unequal to itself, so a preset that holds one differs even from itself.
    EXPECT_FALSE(withNaN == withNaN);
}

// A preset applies when its mask is not 0 and has no bit outside the given mask. 2, 4 and 6 lie
// inside 0b0110, while 3 brings bit 0 and 12 brings bit 3. Mask 0 has no bit outside either, yet
// 100 is missing from the result: a base preset is not applied as a sub-preset.
TEST(PresetSet, SubPresetsApplyWhenTheirMaskLiesInsideTheGivenMask)
{
    COxilAudioPresetSet set;
    // Masks 3 and 12 share a bit with the given mask but do not lie inside it.
    for (uint32_t mask : {0u, 1u, 2u, 3u, 4u, 6u, 8u, 12u})
        AddPreset(set, 0, 1, mask, 100 + mask, mask);
    AddPreset(set, 1, 1, 2, 200, 1.0);  // other output mode
    COxilAudioPreset target;
    set.ApplyMatchingSubPresets(0, 1, 0b0110, target);
    EXPECT_THAT(target.paramIds, ElementsAre(102, 104, 106));
}

// The target starts with priority 0. For 20 the second preset also has 0, which is not greater, so
// 1.0 stays; for 21 the last preset has 1 and replaces 1.0 by 3.0. Among equal priorities the
// first in the list wins, so the order within the set matters.
TEST(PresetSet, LaterSubPresetOverwritesOnlyWithPriority)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 1, 20, 1.0);
    AddPreset(set, 0, 0, 2, 20, 2.0, /*priority*/ 0);
    AddPreset(set, 0, 0, 4, 21, 1.0);
    AddPreset(set, 0, 0, 8, 21, 3.0, /*priority*/ 1);

    COxilAudioPreset target;
    set.ApplyMatchingSubPresets(0, 0, 0xF, target);
    EXPECT_THAT(target.paramIds, ElementsAre(20, 21));
    EXPECT_THAT(target.paramValues, ElementsAre(1.0, 3.0));
}

TEST(PresetSet, DefaultSubPresetMaskJoinsDefaultFlaggedPresetsOfThePair)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 1, 0, 0, 0, 0, /*flags*/ 1);  // a default base preset adds nothing
    AddPreset(set, 0, 1, 2, 0, 0, 0, 1);
    AddPreset(set, 0, 1, 4, 0, 0, 0, 0x0003);
    AddPreset(set, 0, 1, 8, 0, 0, 0, 0x0002);     // bit 0 clear
    AddPreset(set, 0, 2, 16, 0, 0, 0, 1);         // other sound mode
    // 2 | 4 = 6. The preset with flags 0x0003 counts because bit 0 is set, whatever the other bits
    // are.
    EXPECT_EQ(6u, set.GetDefaultSubPresetMask(0, 1));
    EXPECT_EQ(16u, set.GetDefaultSubPresetMask(0, 2));
    EXPECT_EQ(0u, set.GetDefaultSubPresetMask(1, 1));
}

// The pair of modes alone decides whether a preset is found. The source shapes a new preset and is
// ignored, even when null, if one exists.
TEST(PresetSet, FindOrCreateNamesTheNewPresetAfterTheSource)
{
    COxilAudioPresetSet set;
    COxilAudioPreset* night = set.FindOrCreatePreset(0, 1, "C:\\Presets\\Night.bin");
    ASSERT_NE(nullptr, night);
    EXPECT_EQ("Night", night->name);
    EXPECT_EQ("C:\\Presets\\Night.bin", night->source);
    EXPECT_EQ(0u, night->typeMask);
    EXPECT_EQ(0, night->flags);
    EXPECT_EQ(0, night->priority);
    EXPECT_EQ(night, set.FindOrCreatePreset(0, 1, "D:\\Other.ini"));
    EXPECT_EQ(night, set.FindOrCreatePreset(0, 1, nullptr));
    EXPECT_EQ(1, set.GetPresetCount());

    struct Case {
        const char* source;
        const char* name;
    };
    // The name is the part behind the last backslash, cut at its last dot unless that dot comes
    // first: a.b.c gives a.b, and .ini stays whole. A forward slash does not separate, so C:/x/
    // stays in the name.
    const Case cases[] = {
        {"C:\\x\\Movie.ini", "Movie"}, {"Movie", "Movie"},         {".ini", ".ini"},
        {"C:\\x\\.ini", ".ini"},       {"a.b.c", "a.b"},           {"C:\\dir.d\\Movie", "Movie"},
        {"C:/x/Movie.ini", "C:/x/Movie"}, {"C:\\x\\", ""},          {"", ""},
    };
    // Each source gets an output mode of its own, 10 to 18; for a pair already present the earlier
    // preset would come back with its old name.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].source);
        EXPECT_EQ(cases[i].name, set.FindOrCreatePreset(10 + i, 0, cases[i].source)->name);
    }
    EXPECT_EQ("", set.FindOrCreatePreset(99, 0, nullptr)->name);
    // The source has 304 characters, of which the name keeps the first 259.
    const std::string longName(300, 'n');
    EXPECT_EQ(std::string(259, 'n'), set.FindOrCreatePreset(98, 0, (longName + ".ini").c_str())->name);
}

TEST(PresetSet, FindOrCreateReturnsTheFirstPresetOfThePairWhateverItsMask)
{
    COxilAudioPresetSet set;
    COxilAudioPreset& sub = AddPreset(set, 0, 1, 4);
    COxilAudioPreset& base = AddPreset(set, 0, 1, 0);
    // sub comes first and is returned although its mask is 4. FindPreset compares the mask exactly
    // and creates nothing, so mask 2 gives null and the count stays 2.
    EXPECT_EQ(&sub, set.FindOrCreatePreset(0, 1, "C:\\Night.bin"));
    EXPECT_EQ(&base, set.FindPreset(0, 1, 0));
    EXPECT_EQ(nullptr, set.FindPreset(0, 1, 2));
    EXPECT_EQ(2, set.GetPresetCount());
}

TEST(PresetSet, FindOrCreateByNameComparesBytes)
{
    COxilAudioPresetSet set;
    COxilAudioPreset* movie = set.FindOrCreatePresetByName("Movie");
    EXPECT_EQ(movie, set.FindOrCreatePresetByName("Movie"));
    COxilAudioPreset* lower = set.FindOrCreatePresetByName("movie");
    EXPECT_NE(movie, lower);
    EXPECT_EQ(1, set.IndexOf(lower));
    EXPECT_EQ("movie", lower->name);
    // A preset created by name gets no output mode, so a search for a pair such as (0, 1) passes
    // it over.
    EXPECT_EQ(-1, lower->outputMode);
}

TEST(PresetSet, CollectAndSoundModesWalkThePresetsInOrder)
{
    COxilAudioPresetSet set;
    COxilAudioPreset& a = AddPreset(set, 0, 1, 3);
    AddPreset(set, 0, 1, 0);
    AddPreset(set, 0, 2, 1);
    COxilAudioPreset& b = AddPreset(set, 0, 1, 1);
    AddPreset(set, 0, 1, 4);
    AddPreset(set, 3, 5, 0);

    // CollectPresets takes a bare pointer without a length, so the buffer has room for as many
    // presets as the set holds.
    std::vector<COxilAudioPreset*> found(set.GetPresetCount(), nullptr);
    int count = -1;
    // One shared bit is enough here: a has mask 3 and 3 & 1 is not 0, whereas
    // ApplyMatchingSubPresets wants the whole mask inside the given one. A given mask of 0 shares
    // no bit, so the second call misses even the preset with mask 0.
    set.CollectPresets(0, 1, 1, found.data(), count);
    ASSERT_EQ(2, count);
    EXPECT_EQ(&a, found[0]);
    EXPECT_EQ(&b, found[1]);
    set.CollectPresets(0, 1, 0, found.data(), count);
    EXPECT_EQ(0, count);

    std::map<int, std::set<int>> soundModes{{0, {7}}, {9, {9}}};
    // Modes are added to what the map already holds: 7 and the entry for 9 survive, and output
    // mode 0 gains 1 and 2.
    set.GetSoundModesByOutput(soundModes);
    EXPECT_EQ((std::map<int, std::set<int>>{{0, {1, 2, 7}}, {3, {5}}, {9, {9}}}), soundModes);
}

TEST(PresetSet, ClearKeepsOnlyTheOrigin)
{
    COxilAudioPresetSet set;
    FillSetData(set);
    AddPreset(set, 0, 0, 0, 1, 1.0);
    EXPECT_FALSE(set.AllPresetsEmpty());

    set.Clear();
    uint8_t major = 9, minor = 9, third = 9;
    set.GetVersion(major, minor, third);
    EXPECT_EQ(0, set.GetPresetCount());
    EXPECT_TRUE(set.AllPresetsEmpty());
    EXPECT_EQ("", set.name + set.lastError);
    EXPECT_EQ(0u, set.productType + set.headerByte + set.headerWord + major + minor + third);
    EXPECT_TRUE(set.outputModeNames.empty() && set.outputModeIds.empty());
    EXPECT_EQ("origin", set.origin);
}

TEST(PresetSet, RemoveAndEmptinessByIndex)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, 0).Clear();
    COxilAudioPreset& second = AddPreset(set, 1, 0, 0);
    second.Clear();
    EXPECT_TRUE(set.AllPresetsEmpty());
    second.SetChunk(0, {});
    EXPECT_FALSE(set.AllPresetsEmpty());  // an identifier counts even with an empty block
    EXPECT_FALSE(set.RemovePresetAt(2));
    EXPECT_FALSE(set.RemovePresetAt(-1));
    EXPECT_EQ(nullptr, set.GetPreset(2));
    // Removal moves later presets down, so index 0 then gives the one with output mode 1.
    EXPECT_TRUE(set.RemovePresetAt(0));
    EXPECT_EQ(1, set.GetPresetCount());
    EXPECT_EQ(1, set.GetPreset(0)->outputMode);
}

// Presets are compared in pairs up to the shorter length and the rest is ignored. empty and two
// form no pair, so nothing differs; one matches the first preset of two. Code that needs sets of
// the same size must compare the counts as well.
TEST(PresetSet, EqualityWalksTheShorterList)
{
    COxilAudioPresetSet empty, one, two, different, laterSame;
    AddPreset(one, 0, 0, 0, 1, 1.0);
    AddPreset(two, 5, 5, 5, 1, 1.0);  // modes and masks do not count
    AddPreset(two, 0, 0, 0, 2, 2.0);
    AddPreset(different, 0, 0, 0, 1, 1.5);
    different.name = "named";
    // The first pair differs, the second is equal: the difference stands.
    AddPreset(laterSame, 0, 0, 0, 1, 1.5);
    AddPreset(laterSame, 0, 0, 0, 2, 2.0);
    EXPECT_TRUE(empty == two);
    EXPECT_TRUE(two == empty);
    EXPECT_TRUE(one == two);
    EXPECT_TRUE(one != different);
    EXPECT_TRUE(different != two);
    EXPECT_TRUE(laterSame != two);
    EXPECT_TRUE(two != laterSame);
}

TEST(PresetSet, AssignmentCopiesEverythingButTheOrigin)
{
    COxilAudioPresetSet source;
    FillSetData(source);
    AddPreset(source, 0, 1, 2, 20, 0.5);

    COxilAudioPresetSet target;
    AddPreset(target, 9, 9, 0);
    target.origin = "target origin";
    // The preset with modes (9, 9) goes, and the source's preset arrives as a separate object, so
    // later changes to one set do not reach the other.
    target = source;
    EXPECT_EQ("Set", target.name);
    EXPECT_EQ(4u, target.productType);
    EXPECT_EQ(7, target.headerByte);
    EXPECT_EQ(1, target.versionMajor);
    EXPECT_EQ(2, target.versionMinor);
    EXPECT_EQ(3, target.versionThird);
    EXPECT_EQ(0xBEEF, target.headerWord);
    EXPECT_EQ(source.outputModeNames, target.outputModeNames);
    EXPECT_EQ(source.outputModeIds, target.outputModeIds);
    EXPECT_EQ("File is corrupted", target.lastError);
    EXPECT_EQ("target origin", target.origin);
    ASSERT_EQ(1, target.GetPresetCount());
    EXPECT_NE(source.GetPreset(0), target.GetPreset(0));
    EXPECT_EQ(2u, target.GetPreset(0)->typeMask);
    EXPECT_TRUE(target == source);

    target.GetPreset(0)->SetParamValue(20, 0.7);
    double value = 0;
    source.GetPreset(0)->GetParamValue(20, value);
    EXPECT_EQ(0.5, value);

    const COxilAudioPresetSet copy(source);
    EXPECT_EQ("", copy.origin);
    EXPECT_EQ("Set", copy.name);
    EXPECT_TRUE(copy == source);

    COxilAudioPresetSet& alias = source;
    // Self-assignment must keep the preset; clearing the target before reading the source would
    // leave the count at 0.
    source = alias;
    EXPECT_EQ(1, source.GetPresetCount());
    // The list grows while it is being read, so the copying has to stop after the presets that
    // were there at the start: 1 becomes 2.
    source.AppendCopiesOf(source);
    EXPECT_EQ(2, source.GetPresetCount());
}

TEST(PresetSet, NullEntriesAreSkipped)
{
    COxilAudioPresetSet set;
    set.presets.emplace_back();
    COxilAudioPreset& preset = AddPreset(set, 0, 1, 2, 5, 1.0, 0, 1);
    set.presets.emplace_back();
    EXPECT_EQ(&preset, set.FindPreset(0, 1, 2));
    EXPECT_EQ(2u, set.GetDefaultSubPresetMask(0, 1));
    EXPECT_FALSE(set.AllPresetsEmpty());
    COxilAudioPresetSet copy;
    copy = set;
    // The list of set reads null, preset, null, and assignment drops the nulls. Equality has to
    // pass over them on both sides, since by plain position the copy's preset would meet a null.
    EXPECT_EQ(1, copy.GetPresetCount());
    EXPECT_TRUE(copy == set && set == copy);
}

TEST(PresetSet, ConstructionRegistersTheClipboardFormats)
{
    COxilAudioPresetSet set;
#ifdef _WIN32
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioPresets"), g_presetsClipboardFormat.load());
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioPresetParameters"), g_presetParametersClipboardFormat.load());
    EXPECT_EQ(RegisterClipboardFormatA("OxilAudioOutputModes"), g_outputModesClipboardFormat.load());
    // A failed registration returns 0, and failures on both sides would satisfy the comparisons
    // above.
    EXPECT_NE(0u, g_presetsClipboardFormat.load());
    EXPECT_NE(g_presetsClipboardFormat.load(), g_presetParametersClipboardFormat.load());
#else
    // Without Windows nothing is registered, and the joined value is 0 only when all three numbers
    // are.
    EXPECT_EQ(0u, g_presetsClipboardFormat.load() | g_presetParametersClipboardFormat.load() |
                      g_outputModesClipboardFormat.load());
#endif
}

} // namespace
