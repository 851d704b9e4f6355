// A preset set as a CSV table (one row per preset, one column per effect parameter), and one
// preset as source text that sends its values to the effect through the control API.
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

#include "OxilAudioPresetSet.h"
#include "ParamCatalogue.h"
#include "WholeFile.h"

namespace {

// Each formatted part of a line is made in an area of this size; a parameter's name with its
// value fits in it many times over.
constexpr size_t kLinePartArea = 500;

void AppendFormatted(std::string& text, const char* format, ...)
{
    char part[kLinePartArea];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(part, sizeof(part), format, arguments);
    va_end(arguments);
    if (length > 0)
        text.append(part, static_cast<size_t>(length) < sizeof(part) ? static_cast<size_t>(length) : sizeof(part) - 1);
}

// Base presets always; sub-presets only when they share a bit with the filter.
bool IsIncluded(const COxilAudioPreset& preset, uint32_t subPresetFilter)
{
    return preset.typeMask == 0 || (preset.typeMask & subPresetFilter) != 0;
}

// The sub-preset's number in the Subtype column: the bit length of (mask - 1), which for a
// one-bit mask is the index of its bit.
unsigned SubtypeNumber(uint32_t typeMask)
{
    unsigned length = 0;
    for (uint32_t rest = typeMask - 1; rest != 0; rest >>= 1)
        ++length;
    return length;
}

} // namespace

bool COxilAudioPresetSet::ExportCsv(std::vector<uint8_t>& csv, uint32_t subPresetFilter) const
{
    std::set<uint32_t> columns;
    for (const auto& preset : presets)
        if (preset && IsIncluded(*preset, subPresetFilter))
            columns.insert(preset->paramIds.begin(), preset->paramIds.end());

    std::string text = "Name,Default,Output Mode,Sound Mode";
    if (subPresetFilter != 0)
        text += ",Subtype";
    for (uint32_t id : columns)
        AppendFormatted(text, ",[%u} %s", id, GetParamDisplayName(id).c_str());
    text += "\r\n";

    for (const auto& preset : presets) {
        if (!preset || !IsIncluded(*preset, subPresetFilter))
            continue;
        // The name stands between double quotes as it is; a quote inside it is not doubled.
        text += '"' + preset->name + '"';
        AppendFormatted(text, ",%s,%u,%u", preset->IsDefault() ? "Yes" : "", static_cast<unsigned>(preset->outputMode),
                        static_cast<unsigned>(preset->soundMode));
        if (subPresetFilter != 0) {
            if (preset->typeMask == 0)
                text += ',';
            else
                AppendFormatted(text, ",%u", SubtypeNumber(preset->typeMask));
        }
        for (uint32_t id : columns) {
            double value = 0.0;
            if (preset->GetParamValue(id, value))
                AppendFormatted(text, ",%g", value);
            else
                text += ',';
        }
        text += "\r\n";
    }

    csv.assign(text.begin(), text.end());
    csv.push_back('\0');
    return true;
}

bool COxilAudioPresetSet::SaveCsv(const char* path, uint32_t subPresetFilter) const
{
    std::vector<uint8_t> csv;
    return ExportCsv(csv, subPresetFilter) && WriteWholeFile(path, csv.data(), csv.size());
}

std::string COxilAudioPreset::ExportAsCSource() const
{
    std::string text;
    if (paramIds.empty())
        return text;
    AppendFormatted(text, "const int cnParamCount = %u;\r\nunsigned int anParamIDs[cnParamCount] = \r\n{\r\n",
                    static_cast<unsigned>(paramIds.size()));
    for (uint32_t id : paramIds)
        AppendFormatted(text, "\t%s,\r\n", GetParamIdentifier(id).c_str());
    text += "};\r\n\r\ndouble adParamValues[cnParamCount] = \r\n{\r\n";
    for (size_t i = 0; i < paramIds.size(); ++i)
        AppendFormatted(text, "\t%g,\t// %s,\r\n", paramValues[i], GetParamIdentifier(paramIds[i]).c_str());
    text += "};\r\n\r\n"
            "bool WriteOxilAudioPreset(VORLAFX hVorlaFX)\r\n{\r\n"
            "\treturn VorlaFX_SetParametersArray(hVorlaFX, &anParamIDs[0], &adParamValues[0], cnParamCount);\r\n"
            "}\r\n";
    return text;
}
