// The validation report and what every check of a preset set shares: the message appender, the
// labels that name a preset in messages, the list formatter and the value comparisons.
//
// A report is a narrow text; each failed check appends one message and "\r\n", and an empty report
// means that the set passed. Checks only append, and none stops at a failure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OxilAudioPreset.h"
#include "PresetRule.h"

#if defined(__MINGW32__)
#define VALIDATION_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define VALIDATION_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define VALIDATION_FORMAT(formatIndex, firstArgument)
#endif

// The longest message; a longer one is cut to this many characters.
inline constexpr size_t kMaxReportMessage = 259;

// Returns the condition. When it is false, appends the printf-style message and "\r\n". A
// message formatted already goes in through "%s", so that a '%' in it stays as it is.
bool ReportIfFalse(std::string& report, bool condition, const char* format, ...) VALIDATION_FORMAT(3, 4);

// "[output, sound]" for a base preset, "[output, sound, k]" for a sub-preset whose highest mask bit
// is bit k (one less than its type number in rule patterns).
std::string PresetLabel(const COxilAudioPreset& preset);
// "[output, sound]" for type number 0, else "[output, sound, type number]".
std::string CombinationLabel(const PresetCombination& combination);
// "(27, 153)"; "(none)" for an empty list.
std::string FormatIntList(const std::vector<int32_t>& items);
std::string FormatIntList(const std::vector<uint32_t>& ids);
// The product that the voice validators ask for.
const char* GetVoiceProductName();

bool StringsEqual(const std::string& a, const std::string& b);
// Same length and the same items in order; a NaN value equals nothing.
bool ParamIdsEqual(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
bool ParamIdsDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
bool ParamValuesEqual(const std::vector<double>& a, const std::vector<double>& b);
bool ParamValuesDiffer(const std::vector<double>& a, const std::vector<double>& b);
bool ChunksEqual(const std::vector<PresetChunk>& a, const std::vector<PresetChunk>& b);

// The layout a product type expects. Types 0 to 2 share the render layout, chosen by
// renderExtended; types 3 and 4 the voice layout, chosen by voiceExtended; any other type expects
// nothing (0, and -1 for the default sound mode).
int32_t ExpectedOutputModeCount(int32_t productType, bool renderExtended);
int32_t ExpectedSoundModeCount(int32_t productType, bool renderExtended);
int32_t ExpectedSubTypeCount(int32_t productType, bool renderExtended, bool voiceExtended);
int32_t ExpectedDefaultSoundMode(int32_t productType, bool renderExtended, bool voiceExtended);

// A preset named with its keys; -1 and 0 mean unset.
struct NamedPresetKey {
    std::string name;
    int32_t first = -1;
    int32_t second = -1;
    uint32_t third = 0;
};
// Appends a record with the first number, and the second number as its second and third.
void AppendNamedPresetKey(std::vector<NamedPresetKey>& list, const std::string& name, int32_t first, int32_t second);
