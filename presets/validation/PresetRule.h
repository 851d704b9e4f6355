// Rule patterns: which presets of a set a validation rule applies to, written as
// "outputs|sounds|types|parameters", for example "*|*|0,3-4|27".
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "OxilAudioPresetSet.h"

// Number of significant bits: 0 for 0, 1 for 1, 3 for 4 and for 6. A preset's type number is the
// bit length of its sub-preset mask.
int BitLength(uint32_t value);

// One explicit combination that a pattern lists and a set lacks.
struct PresetCombination {
    int32_t outputMode;
    int32_t soundMode;
    int32_t typeNumber;
};

class PresetRule
{
public:
    explicit PresetRule(const char* pattern);

    // Reads the pattern into the fields. A malformed pattern reports nothing: parsing stops at the
    // first text that is neither '*' nor an integer, and the later fields stay empty.
    void Parse(const char* pattern);
    // Reads one token at the cursor ('*' gives -2) and the separator after it ('\0' at the end
    // of the text), moving the cursor past the separator; false when no token can be read.
    static bool ParseToken(const char*& cursor, int32_t& value, char& separator);

    bool Matches(int32_t outputMode, int32_t soundMode, int32_t typeNumber) const;
    // The set's presets that match, in the set's order; the set keeps owning them.
    void SelectPresets(const COxilAudioPresetSet& set, std::vector<COxilAudioPreset*>& list) const;
    // The listed combinations of output mode, sound mode and type number without a preset, output
    // first and type last, ascending; nothing when the first three fields hold a wildcard.
    void MissingCombinations(const COxilAudioPresetSet& set, std::vector<PresetCombination>& list) const;
    // The identifiers of the fourth field, ascending.
    void GetParams(std::vector<uint32_t>& list) const;

    // -2 stands for the wildcard in every field, beside the flags of the first three.
    std::set<int32_t> outputs;
    std::set<int32_t> sounds;
    std::set<int32_t> types;
    std::set<int32_t> params;
    bool anyOutput = false;
    bool anySound = false;
    bool anyType = false;
};

// The presets the rule selects and the identifiers it lists, as new lists.
std::vector<COxilAudioPreset*> SelectedPresets(const COxilAudioPresetSet& set, const PresetRule& rule);
std::vector<uint32_t> ListedParams(const PresetRule& rule);
