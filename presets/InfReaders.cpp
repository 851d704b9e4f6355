// The two codec vendors' driver setup texts that carry the effect's factory presets: Morvane's
// lines hold whole legacy images as hex bytes, Volquin's one parameter value each.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BinaryBuffer.h"
#include "NamedPresetIndex.h"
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

// The number of the section that each blob lies in: the nearest '[' before its marker opens the
// section, and only a header "[CusEffectSettings<hex>.AddReg]" gives a number; any other section,
// or none, gives 0. The markers come in text order, so the text is searched for '[' once, from
// where the search for the marker before stopped, and each header is read once.
class CMrvSections
{
public:
    CMrvSections(const char* text, const char* textEnd) : m_searched(text), m_textEnd(textEnd) {}

    uint32_t NumberAt(const char* markerEnd)
    {
        for (; m_searched < markerEnd; ++m_searched)
            if (*m_searched == '[')
                m_open = m_searched;
        if (m_open != m_read) {
            m_read = m_open;
            m_number = 0;
            CTextScanner header(m_open, m_textEnd);
            uint32_t number = 0;
            if (header.Literal("[CusEffectSettings") && header.Hex(number) && header.Literal(".AddReg]"))
                m_number = number;
        }
        return m_number;
    }

private:
    const char* m_searched;
    const char* const m_textEnd;
    const char* m_open = nullptr;  // the last '[' found
    const char* m_read = nullptr;  // the '[' whose header gave m_number
    uint32_t m_number = 0;
};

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

// The first occurrence of the mark from the position on, or null. Searched within the text's known
// end: strstr may measure the rest of the text at every call (sanitizers' versions of it do), which
// makes a search for every mark of a long text cost the square of its length.
const char* FindMark(const char* from, const char* textEnd, const char* mark, size_t markLength)
{
    while (static_cast<size_t>(textEnd - from) >= markLength) {
        const void* first = std::memchr(from, mark[0], static_cast<size_t>(textEnd - from) - markLength + 1);
        if (!first)
            return nullptr;
        from = static_cast<const char*>(first);
        if (std::memcmp(from, mark, markLength) == 0)
            return from;
        ++from;
    }
    return nullptr;
}

// Calls found(scan, at) with a scanner from the end of each occurrence of the mark to the end of
// the text, in order, while it answers true; each search starts at the end of the mark before.
template <typename Found>
void ForEachMark(const char* text, const char* mark, Found found)
{
    const char* const textEnd = text + std::strlen(text);
    const size_t markLength = std::strlen(mark);
    for (const char* at = FindMark(text, textEnd, mark, markLength); at;
         at = FindMark(at, textEnd, mark, markLength)) {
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
    CMrvSections sections(text, text + std::strlen(text));
    bool result = false;
    ForEachMark(text, kMrvBlobMarker, [&](CTextScanner& scan, const char* blobStart) {
        const std::vector<uint8_t> bytes = ReadMrvBlob(scan);
        char source[32];
        std::snprintf(source, sizeof(source), "MrvInf:%x", sections.NumberAt(blobStart));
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
    CNamedPresetIndex byName(*this);
    bool taken = false;
    ForEachMark(text, kVolquinLinePrefix, [&](CTextScanner& scan, const char*) {
        std::string presetName;
        int32_t id = 0;
        double value = 0.0;
        if (ScanVolquinLine(scan, presetName, id, value) && id >= 0) {
            byName.SetParamValue(presetName, static_cast<uint32_t>(id), value);
            taken = true;
        }
        return true;
    });
    return taken;
}
