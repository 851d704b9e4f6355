#include "PresetRule.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kWildcard = -2;
constexpr int kParamField = 3;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal integer with an optional sign; a number beyond the 32-bit range counts as the
// nearest end of the range. The cursor stays where it was when there is no integer.
bool ReadInteger(const char*& cursor, int32_t& value)
{
    const char* at = cursor;
    bool negative = false;
    if (*at == '+' || *at == '-') {
        negative = *at == '-';
        ++at;
    }
    if (!IsDigit(*at))
        return false;
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude = 0;
    for (; IsDigit(*at); ++at)
        if (magnitude < kLimit)
            magnitude = magnitude * 10 + (*at - '0');
    if (magnitude > kLimit)
        magnitude = kLimit;
    const int64_t signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int32_t>(signedValue > std::numeric_limits<int32_t>::max()
                                     ? std::numeric_limits<int32_t>::max()
                                     : signedValue);
    cursor = at;
    return true;
}

void InsertRange(std::set<int32_t>& field, int32_t first, int32_t last)
{
    // Counted in 64 bits, so that a range ending at the largest value ends.
    for (int64_t value = first; value <= last; ++value)
        field.insert(static_cast<int32_t>(value));
}

// The rule patterns' type numbers stand for masks by bit length: 0 the base preset, t the
// sub-preset with mask 1 << (t - 1). Other numbers stand for no mask.
bool MaskOfTypeNumber(int32_t typeNumber, uint32_t& mask)
{
    if (typeNumber < 0 || typeNumber > 32)
        return false;
    mask = typeNumber == 0 ? 0 : uint32_t{1} << (typeNumber - 1);
    return true;
}

} // namespace

int BitLength(uint32_t value)
{
    int length = 0;
    for (; value != 0; value >>= 1)
        ++length;
    return length;
}

PresetRule::PresetRule(const char* pattern)
{
    Parse(pattern);
}

bool PresetRule::ParseToken(const char*& cursor, int32_t& value, char& separator)
{
    const char* at = cursor;
    if (*at == '*') {
        // The separator follows the '*' at once: no white space is skipped after it.
        value = kWildcard;
        ++at;
    } else {
        while (IsBlank(*at))
            ++at;
        if (!ReadInteger(at, value))
            return false;
        while (IsBlank(*at))
            ++at;
    }
    separator = *at;
    if (*at != '\0')
        ++at;
    cursor = at;
    return true;
}

void PresetRule::Parse(const char* pattern)
{
    // The parameter field is not emptied here: a rule is parsed once, by its constructor.
    outputs.clear();
    sounds.clear();
    types.clear();
    anyOutput = anySound = anyType = false;
    if (!pattern)
        return;

    std::set<int32_t>* const fields[] = {&outputs, &sounds, &types, &params};
    bool* const flags[] = {&anyOutput, &anySound, &anyType, nullptr};
    int field = 0;
    bool itemStarting = true;
    int32_t rangeStart = 0;
    const char* cursor = pattern;
    int32_t value = 0;
    char separator = '\0';
    while (ParseToken(cursor, value, separator)) {
        if (itemStarting)
            rangeStart = value;
        if (value == kWildcard && flags[field])
            *flags[field] = true;
        if (separator == '-') {
            itemStarting = false;
            continue;
        }
        if (separator != ',' && separator != '|' && separator != '\0')
            continue;  // the item is dropped; a pending range start stays
        InsertRange(*fields[field], rangeStart, value);
        if (separator == '|') {
            if (field == kParamField)
                return;  // a fifth field is ignored
            ++field;
        }
        if (separator == '\0')
            return;
        itemStarting = true;
    }
}

bool PresetRule::Matches(int32_t outputMode, int32_t soundMode, int32_t typeNumber) const
{
    if (!anyOutput && outputs.count(outputMode) == 0)
        return false;
    if (!anySound && sounds.count(soundMode) == 0)
        return false;
    return anyType || types.count(typeNumber) != 0;
}

void PresetRule::SelectPresets(const COxilAudioPresetSet& set, std::vector<COxilAudioPreset*>& list) const
{
    list.clear();
    for (const auto& preset : set.presets)
        if (preset && Matches(preset->outputMode, preset->soundMode, BitLength(preset->typeMask)))
            list.push_back(preset.get());
}

void PresetRule::MissingCombinations(const COxilAudioPresetSet& set, std::vector<PresetCombination>& list) const
{
    list.clear();
    if (anyOutput || anySound || anyType)
        return;
    // A type number reads here as everywhere else: 0 asks for the base preset, t for the
    // sub-preset with mask 1 << (t - 1). A number that stands for no mask has no preset.
    for (int32_t output : outputs)
        for (int32_t sound : sounds)
            for (int32_t type : types) {
                uint32_t mask = 0;
                if (!MaskOfTypeNumber(type, mask) || !set.FindPreset(output, sound, mask))
                    list.push_back({output, sound, type});
            }
}

void PresetRule::GetParams(std::vector<uint32_t>& list) const
{
    list.clear();
    for (int32_t id : params)
        list.push_back(static_cast<uint32_t>(id));
    // Ascending as identifiers: a negative number of the pattern is a large identifier.
    std::sort(list.begin(), list.end());
}

std::vector<COxilAudioPreset*> SelectedPresets(const COxilAudioPresetSet& set, const PresetRule& rule)
{
    std::vector<COxilAudioPreset*> selected;
    rule.SelectPresets(set, selected);
    return selected;
}

std::vector<uint32_t> ListedParams(const PresetRule& rule)
{
    std::vector<uint32_t> listed;
    rule.GetParams(listed);
    return listed;
}
