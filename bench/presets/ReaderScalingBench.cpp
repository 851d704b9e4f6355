// Times every reader of outside preset data on 1, 4 and 16 MB of its format, each beside one pass
// over the same bytes (the line feeds of a text counted, the bytes of an image copied): a reader
// whose time grows faster than its input shows as a time per MB at 16 MB well above that at 1 MB.
// usage: presets_reader_scaling_bench [largest size in MB, default 16]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <objbase.h>
#endif

#include "BenchReport.h"
#include "BestOfRounds.h"
#include "OxilAudioPresetSet.h"
#include "PresetImageFixtures.h"
#include "RegistryExport.h"
#include "TextFormatFixtures.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr int kRounds = 3;

// Presets of the render layout, numbered on: output mode, sound mode and sub-preset of the n-th.
COxilAudioPresetSet SetOf(int presets, uint32_t params)
{
    COxilAudioPresetSet set;
    set.name = "Scaling";
    for (int n = 0; n < presets; ++n) {
        std::vector<uint32_t> ids;
        std::vector<double> values;
        for (uint32_t id = 0; id < params; ++id) {
            ids.push_back(id);
            values.push_back(id * 0.25 - n);
        }
        COxilAudioPreset& preset = fixtures::AddPreset(set, n / 35 % 7, n / 7 % 5, std::move(ids), std::move(values));
        preset.typeMask = n % 7 == 0 ? 0 : 1u << (n % 7 - 1);
        preset.name = "Preset " + std::to_string(n);
    }
    return set;
}

std::string TextOf(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Each form, made to about the size asked for.

// The records of the 35 base presets of the render layout, many parameters each.
std::string LegacyImage(size_t size)
{
    return TextOf(fixtures::LegacyImageOf(SetOf(35, static_cast<uint32_t>(std::min<size_t>(size / 35 / 16, 65535)))));
}

// Presets of 300 parameters, as many as the size holds.
std::string TaggedImage(size_t size)
{
    return TextOf(fixtures::TaggedImageOf(SetOf(static_cast<int>(size / (300 * 13 + 30)), 300)));
}

// Blobs of one small legacy image of the 35 base presets, ten parameters each, with or without a
// section header before each.
std::string MrvInf(size_t size, bool sections)
{
    const std::string blob = fixtures::MrvBlobLine(fixtures::LegacyImageOf(SetOf(35, 10)));
    return fixtures::Repeated(
        size,
        [&](size_t n) {
            if (!sections)
                return blob;
            char header[64];
            std::snprintf(header, sizeof header, "\r\n[CusEffectSettings%X.AddReg]\r\n", static_cast<unsigned>(n + 1));
            return header + blob;
        },
        fixtures::kInfHeader);
}

std::string MrvInfInSections(size_t size)
{
    return MrvInf(size, true);
}

std::string MrvInfWithoutSections(size_t size)
{
    return MrvInf(size, false);
}

// 300 value lines a preset name, as many names as the size holds.
std::string VolquinInf(size_t size)
{
    return fixtures::Repeated(
        size,
        [](size_t n) {
            std::string lines;
            for (int id = 0; id < 300; ++id)
                lines += "HKLM,SOFTWARE\\Volquin\\OXIL\\Preset " + std::to_string(n) + "," + std::to_string(id) +
                         ",0x1," + fixtures::DoubleHex(id * 0.5 - n) + "\r\n";
            return lines;
        },
        "[Volquin.AddReg]\r\n");
}

// Mode keys of 300 "Param%u" values each, as many keys as the size holds.
std::string ParameterExport(size_t size)
{
    return fixtures::Repeated(
        size,
        [](size_t n) {
            std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode " +
                              std::to_string(n % 7) + "," + std::to_string(n / 7) + ",0]\r\n";
            for (int id = 0; id < 300; ++id)
                key += "\"Param" + std::to_string(id) + "\"=hex:" + fixtures::DoubleHex(id * 0.5 - n) + "\r\n";
            return key + "\"Type\"=dword:00000000\r\n\r\n";
        },
        "Windows Registry Editor Version 5.00\r\n\r\n");
}

// "DefaultPreset" values of tagged images of 35 presets of ten parameters, as many as fit.
std::string BlobExport(size_t size)
{
    const Bytes image = fixtures::TaggedImageOf(SetOf(35, 10));
    return fixtures::Repeated(
               size,
               [&](size_t n) { return fixtures::ExportedBinaryValue("DefaultPreset" + std::to_string(n), image); },
               "Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default]\r\n") +
           "\"Version\"=dword:00000002\r\n";
}

#ifdef _WIN32
// "Preset" elements of 25 render values each, at positions that all name an effect parameter.
std::string XmlPresets(size_t size)
{
    std::string values;
    for (int i = 0; i < 25; ++i)
        values += std::to_string(i * 0.5) + " ";
    return fixtures::Repeated(
               size,
               [&](size_t n) {
                   return "<Preset Name=\"Preset " + std::to_string(n) +
                          "\" GenericType=\"OLAD\"><PresetHeader><PluginName>Plug-in</PluginName></PresetHeader>"
                          "<Parameters Type=\"RealWorld\">" + values + "</Parameters></Preset>\r\n";
               },
               "<?xml version=\"1.0\"?>\r\n<PresetXMLTree>\r\n") +
           "</PresetXMLTree>\r\n";
}
#endif

// Each reader on its input; false when it read nothing.

bool ReadLegacy(const std::string& input)
{
    COxilAudioPresetSet set;
    return set.ReadLegacyBinary(reinterpret_cast<const uint8_t*>(input.data()), input.size(), "C:\\x.bin", true) &&
           set.GetPresetCount() > 0;
}

bool ReadTagged(const std::string& input)
{
    COxilAudioPresetSet set;
    return set.ReadBinary(reinterpret_cast<const uint8_t*>(input.data()), input.size(), true) &&
           set.GetPresetCount() > 0;
}

bool ReadMrv(const std::string& input)
{
    COxilAudioPresetSet set;
    return set.ReadMrvInf(input.c_str()) && set.GetPresetCount() > 0;
}

bool ReadVolquin(const std::string& input)
{
    COxilAudioPresetSet set;
    return set.ReadVolquinInf(input.c_str()) && set.GetPresetCount() > 0;
}

bool ParseExport(const std::string& input)
{
    PresetSetList sets;
    return ParseRegistryExportText(input.c_str(), sets) && !sets.empty();
}

// The whole road of a preset file or a clipboard text: the registry-export parser first, then the
// multi-format loader, whose readers before Volquin's turn the text away.
bool ParseVolquinAsPresetSets(const std::string& input)
{
    PresetSetList sets;
    return ParsePresetSets("C:\\x.inf", reinterpret_cast<const uint8_t*>(input.data()), input.size(), sets) &&
           sets.size() == 1;
}

#ifdef _WIN32
bool ReadXml(const std::string& input)
{
    COxilAudioPresetSet set;
    return set.ReadXmlPresets(input.c_str(), nullptr) && set.GetPresetCount() > 0;
}
#endif

// The floors: what any reader of the bytes does at the least.

bool CountLines(const std::string& input)
{
    size_t lines = 0;
    const char* const end = input.data() + input.size();
    for (const char* at = input.data(); (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at)
        ++lines;
    return lines > 0;
}

bool CopyBytes(const std::string& input)
{
    const std::vector<uint8_t> copy(input.begin(), input.end());
    return !copy.empty();
}

struct Reader {
    const char* name;
    std::string (*make)(size_t size);
    bool (*read)(const std::string& input);
    bool driverText;  // an INF text, with an aim of its own at 16 MB natively
    bool image;       // an image, whose floor copies it; a text's floor counts its lines
    size_t largest = 16;  // MB
};

const Reader kReaders[] = {
    {"legacy image", LegacyImage, ReadLegacy, false, true},
    {"tagged image", TaggedImage, ReadTagged, false, true},
    {"Morvane INF, a section per blob", MrvInfInSections, ReadMrv, true, false},
    {"Morvane INF, no section", MrvInfWithoutSections, ReadMrv, true, false},
    {"Volquin INF", VolquinInf, ReadVolquin, true, false},
    {"registry export, mode keys", ParameterExport, ParseExport, false, false},
    {"registry export, DefaultPreset blobs", BlobExport, ParseExport, false, false},
    {"ParsePresetSets of Volquin INF", VolquinInf, ParseVolquinAsPresetSets, true, false},
#ifdef _WIN32
    // Wine's XML document object refuses a document of more than 10 MB ("error"); Windows' reads it.
    {"XML preset file", XmlPresets, ReadXml, false, false, 4},
#endif
};

BenchAim AimAtSize(const Reader& reader, size_t megabytes)
{
#ifdef _WIN32
    (void)reader;
    (void)megabytes;
#else
    // Natively, 16 MB of driver text in under half a second.
    if (reader.driverText && megabytes == 16)
        return AimValueAtMost(500, "ms");
#endif
    return AimNone();
}

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The XML reader runs only on a thread with COM, as it does for its callers.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::printf("COM could not be initialised\n");
        return 1;
    }
#endif
    const size_t largest = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 16;
    int failed = 0;
    for (const Reader& reader : kReaders) {
        // Every size's reading and floor take turns, round by round, so that a change of the
        // machine's load touches the sizes alike.
        std::vector<size_t> sizes;
        for (size_t megabytes = 1; megabytes <= std::min(largest, reader.largest); megabytes *= 4)
            sizes.push_back(megabytes);
        std::vector<std::string> inputs;
        for (size_t megabytes : sizes)
            inputs.push_back(reader.make(megabytes * kMegabyte));
        bool readAll = true;
        std::vector<std::function<void()>> works;
        for (const std::string& input : inputs) {
            works.push_back([&] { readAll = reader.read(input) && readAll; });
            works.push_back([&] { readAll = (reader.image ? CopyBytes : CountLines)(input) && readAll; });
        }
        const std::vector<double> best = BestMillisecondsTakingTurns(works, kRounds);
        if (!readAll) {
            std::printf("%s: an input read nothing\n", reader.name);
            ++failed;
            continue;
        }
        double firstPerMegabyte = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const double ms = best[2 * i];
            ReportFigure(std::string(reader.name) + ", " + std::to_string(sizes[i]) + " MB", ms, "ms",
                         reader.image ? "copying its bytes" : "counting its lines", best[2 * i + 1],
                         AimAtSize(reader, sizes[i]));
            const double perMegabyte = ms / (static_cast<double>(inputs[i].size()) / kMegabyte);
            if (i == 0)
                firstPerMegabyte = perMegabyte;
            else if (i + 1 == sizes.size())
                ReportFigure(std::string(reader.name) + ", time per MB at " + std::to_string(sizes[i]) + " MB",
                             perMegabyte, "ms/MB", "time per MB at 1 MB", firstPerMegabyte, AimRatioAtMost(1.5));
        }
    }
#ifdef _WIN32
    CoUninitialize();
#endif
    return failed == 0 ? 0 : 1;
}
