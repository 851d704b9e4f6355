// The two codec vendors' driver setup texts that carry the effect's factory presets: Morvane's
// lines hold whole legacy images as hex bytes, Volquin's one parameter value each.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BinaryBuffer.h"
#include "OxilAudioPresetSet.h"
#include "TextScan.h"

namespace {

constexpr char kMrvBlobMarker[] = "HKR,EffectSettings,MNVORLA20,1,";
constexpr char kVolquinLinePrefix[] = "HKLM,SOFTWARE\\Volquin\\OXIL\\";
// A Volquin preset name holds at most this many characters; a line with a longer one does not
// match its pattern and is skipped.
constexpr size_t kMaxVolquinName = 31;

// The blob's bytes: hex numbers up to the line end or the first thing that is not a number, each
// giving its low 8 bits, with a comma stepped over after each.
std::vector<uint8_t> ReadMrvBlob(CTextScanner& scan)
{
    std::vector<uint8_t> bytes;
    uint32_t number = 0;
    while (scan.Peek() != '\r' && scan.Peek() != '\n' && scan.Hex(number)) {
        bytes.push_back(static_cast<uint8_t>(number));
        if (scan.Peek() == ',')
            scan.Skip(1);
    }
    return bytes;
}

// The number of the section that a marker ending at markerEnd lies in: the nearest '[' before it
// opens the section, and only a header "[CusEffectSettings<hex>.AddReg]" gives a number; any other
// section, or none, gives 0.
uint32_t MrvSectionNumber(const char* text, const char* markerEnd, const char* textEnd)
{
    const char* open = markerEnd - 1;
    while (open != text && *open != '[')
        --open;
    if (*open != '[')
        return 0;
    CTextScanner header(open, textEnd);
    uint32_t number = 0;
    if (header.Literal("[CusEffectSettings") && header.Hex(number) && header.Literal(".AddReg]"))
        return number;
    return 0;
}

// What follows a Volquin line prefix, as "%31[^,],%d,0x%*x,%x,%x,%x,%x,%x,%x,%x,%x": the preset
// name, the identifier, an unused flags word and the eight bytes of the double, lowest first.
bool ScanVolquinLine(CTextScanner& scan, std::string& presetName, int32_t& id, double& value)
{
    uint32_t flags = 0;
    if (!scan.CharsUntil(',', kMaxVolquinName, presetName) || !scan.Literal(",") || !scan.Decimal(id) ||
        !scan.Literal(",0x") || !scan.Hex(flags))
        return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t byte = 0;
        if (!scan.Literal(",") || !scan.Hex(byte))
            return false;
        bits |= uint64_t(byte & 0xFF) << (8 * i);
    }
    value = DoubleFromBits(bits);
    return true;
}

// Calls found(scan, at) with a scanner from the end of each occurrence of the mark to the end of
// the text, in order, while it answers true; each search starts at the end of the mark before.
template <typename Found>
void ForEachMark(const char* text, const char* mark, Found found)
{
    const char* const textEnd = text + std::strlen(text);
    const size_t markLength = std::strlen(mark);
    for (const char* at = std::strstr(text, mark); at; at = std::strstr(at, mark)) {
        at += markLength;
        CTextScanner scan(at, textEnd);
        if (!found(scan, at))
            return;
    }
}

} // namespace

bool COxilAudioPresetSet::ReadMrvInf(const char* text)
{
    Clear();
    if (text == nullptr)
        return false;
    const char* const textEnd = text + std::strlen(text);
    bool result = false;
    ForEachMark(text, kMrvBlobMarker, [&](CTextScanner& scan, const char* blobStart) {
        const std::vector<uint8_t> bytes = ReadMrvBlob(scan);
        char source[32];
        std::snprintf(source, sizeof(source), "MrvInf:%x", MrvSectionNumber(text, blobStart, textEnd));
        // The blob's presets are appended as they came, also those read before a failure.
        COxilAudioPresetSet blob;
        result = blob.ReadLegacyBinary(bytes.data(), bytes.size(), source, true);
        AppendCopiesOf(blob);
        return result;
    });
    return result;
}

bool COxilAudioPresetSet::ReadVolquinInf(const char* text)
{
    Clear();
    if (text == nullptr)
        return false;
    bool taken = false;
    ForEachMark(text, kVolquinLinePrefix, [&](CTextScanner& scan, const char*) {
        std::string presetName;
        int32_t id = 0;
        double value = 0.0;
        if (ScanVolquinLine(scan, presetName, id, value) && id >= 0) {
            FindOrCreatePresetByName(presetName)->SetParamValue(static_cast<uint32_t>(id), value);
            taken = true;
        }
        return true;
    });
    return taken;
}
