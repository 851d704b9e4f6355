#include "RegistryExport.h"

#include <cstring>

#include "BinaryBuffer.h"
#include "NamedPresetIndex.h"
#include "NarrowText.h"
#include "TextScan.h"
#include "WholeFile.h"

namespace {

// A key text and a blob-name suffix hold at most this many characters: a longer key text is cut,
// a line with a longer suffix does not start a blob.
constexpr size_t kMaxKeyText = 1024;

constexpr char kSoftwareKeyPrefix[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\";
constexpr char kPresetsDefaultKey[] = "\\Presets\\Default";
constexpr char kDefaultPresetName[] = "DefaultPreset";
constexpr char kBareBlobStart[] = "\"DefaultPreset\"=hex:";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string Trimmed(const char* begin, const char* end)
{
    while (begin != end && IsSpace(*begin))
        ++begin;
    while (end != begin && IsSpace(end[-1]))
        --end;
    return std::string(begin, end);
}

// " [ %1024[^]]": the key text between '[' and the first ']'.
bool ScanKeyHeader(const std::string& line, std::string& keyText)
{
    CTextScanner scan(line);
    scan.SkipSpace();
    if (!scan.Literal("["))
        return false;
    scan.SkipSpace();
    return scan.CharsUntil(']', kMaxKeyText, keyText);
}

// "\"Param%d\"=hex:%x,%x,%x,%x,%x,%x,%x,%x": the identifier and the eight bytes of the double,
// lowest first.
bool ScanParameterLine(const std::string& line, uint32_t& id, double& value)
{
    CTextScanner scan(line);
    int32_t number = 0;
    if (!scan.Literal("\"Param") || !scan.Decimal(number) || !scan.Literal("\"=hex:"))
        return false;
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        uint32_t byte = 0;
        if ((i > 0 && !scan.Literal(",")) || !scan.Hex(byte))
            return false;
        bits |= uint64_t(byte & 0xFF) << (8 * i);
    }
    id = static_cast<uint32_t>(number);
    value = DoubleFromBits(bits);
    return true;
}

// "\"DefaultPreset%1024[^\"]\"=hex:%n", or a line beginning with "\"DefaultPreset\"=hex:": the
// value's name and where its bytes begin.
bool ScanBlobStart(const std::string& line, std::string& valueName, size_t& bytesAt)
{
    CTextScanner scan(line);
    std::string suffix;
    if (scan.Literal("\"") && scan.Literal(kDefaultPresetName) && scan.CharsUntil('"', kMaxKeyText, suffix) &&
        scan.Literal("\"=hex:")) {
        valueName = kDefaultPresetName + suffix;
        bytesAt = static_cast<size_t>(scan.Position() - line.data());
        return true;
    }
    if (line.compare(0, std::strlen(kBareBlobStart), kBareBlobStart) == 0) {
        valueName = kDefaultPresetName;
        bytesAt = std::strlen(kBareBlobStart);
        return true;
    }
    return false;
}

// Hex numbers of at most two digits between commas, blanks and backslashes, each giving its low
// 8 bits; a token that holds no number gives the byte before it again.
void AppendBlobBytes(const char* text, const char* end, std::vector<uint8_t>& bytes)
{
    const auto isSeparator = [](char c) { return c == ',' || c == ' ' || c == '\\'; };
    uint32_t number = 0;
    const char* p = text;
    while (p != end) {
        if (isSeparator(*p)) {
            ++p;
            continue;
        }
        const char* tokenEnd = p;
        while (tokenEnd != end && !isSeparator(*tokenEnd))
            ++tokenEnd;
        CTextScanner token(p, tokenEnd);
        token.Hex(number, 2);
        bytes.push_back(static_cast<uint8_t>(number));
        p = tokenEnd;
    }
}

class CRegistryExportParser
{
public:
    explicit CRegistryExportParser(PresetSetList& sets) : m_sets(sets) {}

    void Line(const std::string& line)
    {
        std::string keyText;
        uint32_t id = 0;
        double value = 0.0;
        std::string valueName;
        size_t bytesAt = 0;
        if (ScanKeyHeader(line, keyText)) {
            m_keyText = keyText;
            m_haveKey = true;
            m_inBlob = false;
        } else if (ScanParameterLine(line, id, value)) {
            if (!m_parameters) {
                m_parameters = std::make_unique<COxilAudioPresetSet>();
                m_parameters->origin = kParameterPresetsOrigin;
                m_byKey = std::make_unique<CNamedPresetIndex>(*m_parameters);
            }
            m_byKey->SetParamValue(m_haveKey ? m_keyText : kParameterPresetsOrigin, id, value);
            m_inBlob = false;
        } else if (ScanBlobStart(line, valueName, bytesAt)) {
            // A new value's bytes never join those of the value before it, which is finished
            // first (the next value of the same key, or one under a later key header).
            FinishBlob();
            m_blobLabel = MakeRegistryPresetSetName(m_keyText, valueName);
            AppendBlobBytes(line.data() + bytesAt, line.data() + line.size(), m_blobBytes);
            m_inBlob = true;
        } else if (!m_inBlob || (!line.empty() && line[0] == '"')) {
            // A line of another value cannot continue the blob's hex list: it ends the blob, as
            // "Version"=dword:... after a presets-default key's last blob does in every export.
            m_inBlob = false;
            FinishBlob();
        } else {
            AppendBlobBytes(line.data(), line.data() + line.size(), m_blobBytes);
        }
    }

    // Blob sets first, then the set of parameter values with each preset's identifiers sorted.
    void End()
    {
        FinishBlob();
        if (m_parameters) {
            for (auto& preset : m_parameters->presets)
                if (preset)
                    preset->SortParamsById();
            m_sets.push_back(std::move(m_parameters));
        }
    }

private:
    void FinishBlob()
    {
        if (!m_blobBytes.empty()) {
            if (auto set = ParseDefaultPresetBlob(m_blobBytes, m_blobLabel))
                m_sets.push_back(std::move(set));
            m_blobBytes.clear();
        }
        m_blobLabel.clear();
    }

    PresetSetList& m_sets;
    std::string m_keyText;
    bool m_haveKey = false;
    std::string m_blobLabel;
    std::vector<uint8_t> m_blobBytes;
    bool m_inBlob = false;
    std::unique_ptr<COxilAudioPresetSet> m_parameters;
    std::unique_ptr<CNamedPresetIndex> m_byKey;  // the presets of m_parameters by key text
};

} // namespace

bool ParseRegistryExportText(const char* text, PresetSetList& sets)
{
    if (text == nullptr)
        return false;
    const size_t before = sets.size();
    CRegistryExportParser parser(sets);
    const char* const end = text + std::strlen(text);
    // Lines end at line feeds; empty ones are skipped, one that holds only white space is not.
    for (const char* line = text; line != end;) {
        const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        if (lineEnd == nullptr)
            lineEnd = end;
        if (lineEnd != line)
            parser.Line(Trimmed(line, lineEnd));
        line = lineEnd == end ? end : lineEnd + 1;
    }
    parser.End();
    return sets.size() > before;
}

bool ParsePresetSets(const char* source, const uint8_t* data, size_t size, PresetSetList& sets)
{
    if (data == nullptr)
        size = 0;
    const std::string text = TextUpToNul(data, size);
    if (ParseRegistryExportText(text.c_str(), sets))
        return true;
    auto set = std::make_unique<COxilAudioPresetSet>();
    if (!set->LoadFromMemory(data, size, source))
        return false;
    sets.push_back(std::move(set));
    return true;
}

bool LoadPresetSetsFromFile(const char* path, PresetSetList& sets)
{
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data))
        return false;
    // Registry editors save their exports as UTF-16 text, and other tools save UTF-8 with a
    // byte-order mark: such a file is read as its narrow text first, as a clipboard text is.
    std::string text;
    if (NarrowFromMarkedText(data.data(), data.size(), text) &&
        ParsePresetSets(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), sets))
        return true;
    const size_t size = data.size();
    data.push_back('\0');
    return ParsePresetSets(path, data.data(), size, sets);
}

std::string MakeRegistryPresetSetName(const std::string& keyText, const std::string& valueName)
{
    const size_t productAt = std::strlen(kSoftwareKeyPrefix);
    const size_t presetsAt = keyText.find(kPresetsDefaultKey);
    if (keyText.find(kSoftwareKeyPrefix) == std::string::npos || presetsAt == std::string::npos)
        return std::string();
    // The product's key name stands between the two; a key text that has them the other way round
    // names no product.
    const std::string product = presetsAt > productAt ? keyText.substr(productAt, presetsAt - productAt) : std::string();
    return product + " - " + valueName;
}

std::unique_ptr<COxilAudioPresetSet> ParseDefaultPresetBlob(const std::vector<uint8_t>& bytes, const std::string& label)
{
    auto set = std::make_unique<COxilAudioPresetSet>();
    set->origin = label;
    if (!set->LoadFromMemory(bytes.data(), bytes.size(), "") || set->GetPresetCount() == 0)
        return nullptr;
    return set;
}

bool IsDefaultPresetValueName(const char* valueName)
{
    return valueName != nullptr && std::strcmp(valueName, kDefaultPresetName) == 0;
}
