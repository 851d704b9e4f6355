/*
 * Turns a failed condition into a line of report text and supplies the checks with labels, list
 * text, comparisons and expected layout figures. ReportIfFalse hands its condition back, so that
 * callers can fold it into their own result. Both kinds of label go through one formatter, and the
 * expected figures are chosen by product type, with a fallback for types outside the two layouts.
 */
#include "ValidationReport.h"

#include <cstdarg>
#include <cstdio>

bool ReportIfFalse(std::string& report, bool condition, const char* format, ...)
{
    if (condition)
        return true;
    // The extra byte holds the terminating null, so vsnprintf can write up to 259 characters and
    // cuts the rest.
    char message[kMaxReportMessage + 1] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    report += message;
    // Added after the message is cut, so that even a shortened message ends its line.
    report += "\r\n";
    return false;
}

namespace {

// "[output, sound]", or with a third number "[output, sound, third]".
std::string ModesLabel(int32_t outputMode, int32_t soundMode, bool withThird, int third)
{
    // Three 32-bit numbers of up to 11 characters each, with brackets and separators, need 39
    // characters and a null, so no label is cut.
    char label[64];
    if (withThird)
        std::snprintf(label, sizeof(label), "[%d, %d, %d]", outputMode, soundMode, third);
    else
        std::snprintf(label, sizeof(label), "[%d, %d]", outputMode, soundMode);
    return label;
}

bool IsRenderType(int32_t productType)
{
    return productType >= 0 && productType <= 2;
}

bool IsVoiceType(int32_t productType)
{
    return productType == 3 || productType == 4;
}

} // namespace

std::string PresetLabel(const COxilAudioPreset& preset)
{
    // Mask 4 has bit length 3 and shows 2 as its third number. For mask 0 the result of -1 is
    // passed but not printed.
    return ModesLabel(preset.outputMode, preset.soundMode, preset.typeMask != 0, BitLength(preset.typeMask) - 1);
}

std::string CombinationLabel(const PresetCombination& combination)
{
    // The type number is shown as it is, so the sub-preset with mask 4 reads 3 here but 2 in
    // PresetLabel.
    return ModesLabel(combination.outputMode, combination.soundMode, combination.typeNumber != 0,
                      combination.typeNumber);
}

std::string FormatIntList(const std::vector<int32_t>& items)
{
    if (items.empty())
        return "(none)";
    std::string text = "(";
    for (int32_t item : items) {
        text += std::to_string(item);
        text += ", ";
    }
    // Drops the separator after the last item: "(27, 153, " becomes "(27, 153". The early return
    // for an empty list matters here, since cutting two characters from "(" would wrap the size.
    text.resize(text.size() - 2);
    return text + ")";
}

std::string FormatIntList(const std::vector<uint32_t>& ids)
{
    // Identifiers pass through signed numbers, so those from 2147483648 up print as negative:
    // 4294967295 shows as -1.
    return FormatIntList(std::vector<int32_t>(ids.begin(), ids.end()));
}

const char* GetVoiceProductName()
{
    return "OxilVoicePro";
}

bool StringsEqual(const std::string& a, const std::string& b)
{
    return a == b;
}

bool ParamIdsEqual(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    return a == b;
}

bool ParamIdsDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    return !ParamIdsEqual(a, b);
}

bool ParamValuesEqual(const std::vector<double>& a, const std::vector<double>& b)
{
    return a == b;  // item by item with ==, so a NaN equals nothing
}

bool ParamValuesDiffer(const std::vector<double>& a, const std::vector<double>& b)
{
    return !ParamValuesEqual(a, b);
}

bool ChunksEqual(const std::vector<PresetChunk>& a, const std::vector<PresetChunk>& b)
{
    return a == b;
}

int32_t ExpectedOutputModeCount(int32_t productType, bool renderExtended)
{
    if (IsRenderType(productType))
        return renderExtended ? 7 : 6;
    return IsVoiceType(productType) ? 2 : 0;
}

int32_t ExpectedSoundModeCount(int32_t productType, bool renderExtended)
{
    if (IsRenderType(productType))
        return renderExtended ? 5 : 4;
    return IsVoiceType(productType) ? 3 : 0;
}

int32_t ExpectedSubTypeCount(int32_t productType, bool /*renderExtended*/, bool voiceExtended)
{
    if (IsRenderType(productType))
        return 6;
    if (IsVoiceType(productType))
        return voiceExtended ? 6 : 4;
    return 0;
}

int32_t ExpectedDefaultSoundMode(int32_t productType, bool renderExtended, bool voiceExtended)
{
    if (IsRenderType(productType))
        return renderExtended ? 4 : 1;
    if (IsVoiceType(productType))
        return voiceExtended ? 1 : 0;
    return -1;
}

void AppendNamedPresetKey(std::vector<NamedPresetKey>& list, const std::string& name, int32_t first, int32_t second)
{
    // The cast wraps a negative second number: -1 is stored as 4294967295 in the third field.
    list.push_back({name, first, second, static_cast<uint32_t>(second)});
}
