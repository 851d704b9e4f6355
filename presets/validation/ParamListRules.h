// Rules on which parameters the presets of a set carry: a fixed count, presence and value of
// single parameters on the presets a pattern selects, the parameters a pattern lists, and equal
// lists within each output/sound pair. Each takes the set and the report first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "OxilAudioPresetSet.h"

// Whether a list of identifiers holds one, searched from the front. Refers to the list, which
// must outlive it.
class IdInList
{
public:
    explicit IdInList(const std::vector<uint32_t>& list) : m_list(list) {}
    explicit IdInList(const std::vector<uint32_t>&&) = delete;
    bool operator()(uint32_t id) const { return std::find(m_list.begin(), m_list.end(), id) != m_list.end(); }

private:
    const std::vector<uint32_t>& m_list;
};

// One row of CheckParamRules: a missing parameter is reported when checkPresence is non-zero, a
// present one's value compared with value when checkValue is non-zero.
struct ParamRuleEntry {
    int32_t checkPresence;
    int32_t checkValue;
    uint32_t paramId;
    double value;
};

// Every preset of output 0 with type number 3 to 5 holds exactly 3 parameters.
bool CheckParamCount(const COxilAudioPresetSet& set, std::string& report);
// On every selected preset: the parameter exists (when mustExist is non-zero) and, where present,
// holds exactly the value. Always true.
bool CheckParamRule(const COxilAudioPresetSet& set, std::string& report, const char* pattern, int32_t mustExist,
                    uint32_t paramId, double value);
// The same for each row of the table on every selected preset. Always true.
bool CheckParamRules(const COxilAudioPresetSet& set, std::string& report, const char* pattern,
                     const ParamRuleEntry* entries, int32_t count);
// Presets of type number 3 to 5 hold parameters 27 and 153. Sorts their parameters.
bool CheckParamsPresent(COxilAudioPresetSet& set, std::string& report);
// Presets of type number 3 to 5: with -1, the same identifiers within each output/sound pair
// (sorting their parameters); otherwise exactly expectedCount parameters each.
bool CheckParamListsMatch(COxilAudioPresetSet& set, std::string& report, int32_t expectedCount);
