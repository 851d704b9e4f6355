// Writes the seed corpus of every fuzz target, made by the writers under test: preset-set images,
// channel messages, saved state, the parameter lists of the small plug-in and of the plug-in's
// resources, and the rule patterns that the validators use.
// usage: fuzz_seeds <source folder> <seed folder>; each target's seeds go to <seed folder>/<target>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ChannelMessages.h"
#include "OxilAudioPresetSet.h"
#include "FuzzSeedSets.h"
#include "PresetImageFixtures.h"
#include "SmallPluginAlgorithm.h"
#include "TextFormatFixtures.h"

namespace fs = std::filesystem;

namespace {

class SeedFolder
{
public:
    SeedFolder(const fs::path& root, const char* target) : m_folder(root / target) { fs::create_directories(m_folder); }

    template <typename Bytes>
    void Write(const std::string& name, const Bytes& bytes)
    {
        std::ofstream out(m_folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (m_folder / name).c_str());
        ++m_count;
    }
    int Count() const { return m_count; }

private:
    fs::path m_folder;
    int m_count = 0;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ImageWriter = bool (*)(const COxilAudioPresetSet&, std::vector<uint8_t>&);

bool TaggedImage(const COxilAudioPresetSet& set, std::vector<uint8_t>& image)
{
    return set.WriteBinary(image);
}

bool LegacyImage(const COxilAudioPresetSet& set, std::vector<uint8_t>& image)
{
    return set.WriteLegacyBinary(image);
}

// The seed sets as the writer's images, named with the prefix.
void WriteSets(SeedFolder& folder, const std::string& prefix, ImageWriter write)
{
    for (const fixtures::NamedSet& entry : fixtures::SeedSets()) {
        std::vector<uint8_t> image;
        if (write(entry.set, image))
            folder.Write(prefix + entry.name, image);
    }
}

// Large seeds: each reader of outside bytes gets one of the shape that makes a reader whose time
// grows with the square of its input slowest, sized so that such a reader takes several times the
// time allowed for one input (tools/fuzz.sh) while one in linear time takes a tenth of it.
constexpr size_t kLargeImage = 512 * 1024;
constexpr size_t kLargeText = 2 * 1024 * 1024;

// A legacy image of one value for each of as many pairs of modes as the size holds: every record
// finds or makes the preset of another pair.
void WriteManyModesImage(SeedFolder& folder, const std::string& prefix)
{
    COxilAudioPresetSet set;
    for (size_t pair = 0; pair < kLargeImage / 16 && pair <= 0xFFFF; ++pair)
        fixtures::AddPreset(set, static_cast<int>(pair & 0xFF), static_cast<int>(pair >> 8),
                            {static_cast<uint32_t>(pair)}, {pair * 0.5});
    folder.Write(prefix + "many-modes", fixtures::LegacyImageOf(set));
}

void WriteLargeDriverTexts(SeedFolder& folder)
{
    // Blobs of a one-value image with no section header before any of them.
    COxilAudioPresetSet one;
    fixtures::AddPreset(one, 1, 2, {7}, {0.5});
    const std::string blob = fixtures::MrvBlobLine(fixtures::LegacyImageOf(one));
    folder.Write("morvane-blobs-without-sections.inf", fixtures::Repeated(kLargeImage, [&](size_t) { return blob; }));
    // A value line for each of many identifiers of many preset names.
    folder.Write("volquin-many-names.inf", fixtures::Repeated(kLargeText, [](size_t n) {
                     return "HKLM,SOFTWARE\\Volquin\\OXIL\\P" + std::to_string(n % 2000) + "," + std::to_string(n) +
                            ",0x1," + fixtures::DoubleHex(n * 0.25) + "\r\n";
                 }));
}

// Mode keys of one "Param%u" value each: every value finds or makes the preset of another key.
void WriteLargeRegistryExport(SeedFolder& folder)
{
    folder.Write("export-many-keys.reg", fixtures::Repeated(kLargeText, [](size_t n) {
                     return "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\User\\Mode " +
                            std::to_string(n) + ",0,0]\r\n\"Param" + std::to_string(n) + "\"=hex:" +
                            fixtures::DoubleHex(n * 0.25) + "\r\n";
                 }));
}

// Driver setup texts of both vendors: Morvane's hex lists of legacy images, Volquin's value lines
// of the values of a set's presets.
void WriteDriverTexts(SeedFolder& folder)
{
    folder.Write("morvane.inf", std::string(fixtures::kInfHeader) + "[CusEffectSettings1F.AddReg]\r\n" +
                                    fixtures::MrvBlobLine(fixtures::LegacyImageOf(fixtures::FullSet())) +
                                    "\r\n[CusEffectSettings2.AddReg]\r\n" +
                                    fixtures::MrvBlobLine(fixtures::LegacyImageOf(fixtures::EditionSet(4, 1, 2))));
    std::string volquin = "[Volquin.AddReg]\r\n";
    for (const auto& preset : fixtures::FullSet().presets)
        for (size_t i = 0; i < preset->paramIds.size(); ++i)
            volquin += "HKLM,SOFTWARE\\Volquin\\OXIL\\" + (preset->name.empty() ? "Unnamed" : preset->name) + "," +
                       std::to_string(preset->paramIds[i]) + ",0x1," + fixtures::DoubleHex(preset->paramValues[i]) +
                       "\r\n";
    folder.Write("volquin.inf", volquin);
}

// A registry export of the presets-default key, with a tagged and a legacy image, and of a mode
// key with its "Param%u" values.
void WriteRegistryExport(SeedFolder& folder)
{
    const COxilAudioPresetSet set = fixtures::FullSet();
    folder.Write("export.reg",
                 "Windows Registry Editor Version 5.00\r\n\r\n"
                 "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Presets\\Default]\r\n" +
                     fixtures::ExportedBinaryValue("DefaultPreset", fixtures::TaggedImageOf(set)) +
                     fixtures::ExportedBinaryValue("DefaultPreset1", fixtures::LegacyImageOf(set)) +
                     "\"Other\"=dword:00000001\r\n\r\n"
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vorla Audio\\OxilAudio\\Endpoint\\Mode 0,1,0]\r\n"
                     "\"Param7\"=hex:" + fixtures::DoubleHex(0.5) + "\r\n\"Param300\"=hex:" + fixtures::DoubleHex(-2.0) +
                     "\r\n");
}

void WriteMessages(SeedFolder& folder)
{
    const ChannelParameter entries[] = {{20, 0.5}, {1000, -3.25}, {434, 1e300}};
    const uint8_t chunk[] = {'c', 'h', 'u', 'n', 'k', 0, 1, 2, 3, 255};
    folder.Write("parameter", EncodeParameterMessage(20, 0.5));
    folder.Write("list", EncodeParameterListMessage(entries, 3));
    folder.Write("empty-list", EncodeParameterListMessage(entries, 0));
    folder.Write("chunk", EncodeChunkMessage(7, chunk, sizeof chunk));
    folder.Write("empty-chunk", EncodeChunkMessage(7, nullptr, 0));
}

void WriteSavedState(SeedFolder& folder)
{
    const std::unique_ptr<VTResContainerType> container = smallplugin::Container();
    CSmallPluginAlgorithm algorithm(container.get());
    for (size_t i = 0; i < algorithm.m_params.size(); ++i)
        for (int s = 0; s < kNumSetups; ++s) {
            algorithm.m_params[i].m_state[s] = 1.0 + i + s;
            algorithm.m_params[i].m_realWorld[s] = -0.5 * (1.0 + i + s);
        }
    std::string image;
    algorithm.GetChunk(0, image, false);
    folder.Write("both-setups", image);
    algorithm.GetChunk(0, image, true);
    folder.Write("one-setup", image);
}

// The plug-in's parameter list whole, and each of its parameters as a list of its own: the fuzzer
// changes a small input more thoroughly than the whole list's 40 kB.
void WriteParameterLists(SeedFolder& folder, const std::string& list)
{
    folder.Write("plugin.xml", list);
    const std::string open = "<Parameter ";
    const std::string end = "</Parameter_List>";
    int n = 0;
    for (size_t at = list.find(open); at != std::string::npos;) {
        const size_t next = list.find(open, at + open.size());
        const size_t stop = next != std::string::npos ? next : list.find(end, at);
        if (stop == std::string::npos)
            break;
        folder.Write("plugin-parameter-" + std::to_string(n++) + ".xml",
                     "<Parameter_List>" + list.substr(at, stop - at) + end);
        at = next;
    }
}

// Every literal of the validators' sources that reads as a pattern: digits, '*', ',', '-', blanks
// and at least one '|'.
std::set<std::string> ValidatorPatterns(const fs::path& folder)
{
    std::set<std::string> patterns;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string source = ReadText(entry.path());
        for (size_t open = source.find('"'); open != std::string::npos; open = source.find('"', open + 1)) {
            const size_t close = source.find('"', open + 1);
            if (close == std::string::npos)
                break;
            const std::string literal = source.substr(open + 1, close - open - 1);
            if (literal.find('|') != std::string::npos &&
                literal.find_first_not_of("0123456789*,-| ") == std::string::npos) {
                patterns.insert(literal);
                open = close;
            }
        }
    }
    return patterns;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source folder> <seed folder>\n", argv[0]);
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path seeds = argv[2];

    // Each target's seeds, by the writers of what it reads.
    const struct {
        const char* target;
        std::function<void(SeedFolder&)> write;
    } targets[] = {
        {"fuzz_tagged_image", [](SeedFolder& f) { WriteSets(f, "", TaggedImage); }},
        {"fuzz_validators", [](SeedFolder& f) { WriteSets(f, "", TaggedImage); }},
        {"fuzz_legacy_image",
         [](SeedFolder& f) {
             WriteSets(f, "", LegacyImage);
             WriteManyModesImage(f, "");
         }},
        {"fuzz_inf_readers",
         [](SeedFolder& f) {
             WriteDriverTexts(f);
             WriteLargeDriverTexts(f);
         }},
        {"fuzz_registry_export",
         [](SeedFolder& f) {
             WriteRegistryExport(f);
             WriteLargeRegistryExport(f);
             WriteLargeDriverTexts(f);
         }},
        {"fuzz_multi_format",
         [](SeedFolder& f) {
             WriteDriverTexts(f);
             WriteLargeDriverTexts(f);
             WriteRegistryExport(f);
             WriteSets(f, "tagged-", TaggedImage);
             WriteSets(f, "legacy-", LegacyImage);
             WriteManyModesImage(f, "legacy-");
         }},
        {"fuzz_channel_messages", WriteMessages},
        {"fuzz_state_chunk", WriteSavedState},
        {"fuzz_parameter_list",
         [&](SeedFolder& f) {
             f.Write("small-plugin.xml", std::string(smallplugin::kParameters));
             WriteParameterLists(f, ReadText(source / "resources/xml/ParameterList.xml"));
         }},
        {"fuzz_rule_patterns",
         [&](SeedFolder& f) {
             int n = 0;
             for (const std::string& pattern : ValidatorPatterns(source / "presets/validation"))
                 f.Write("validator-" + std::to_string(++n), pattern);
             for (const char* example : {"*|*|0,3-4|27", "*|*|3-5|27, 153", "0-1|0-2|0-3", "1-6|*|0,5|27", " *|1|2|3|4"})
                 f.Write("example-" + std::to_string(++n), std::string(example));
             // Many items, their values within the span the target reads (RulePatternsFuzz.cpp).
             f.Write("many-items",
                     fixtures::Repeated(kLargeImage / 4, [](size_t i) { return std::to_string(i % 4000) + ","; }) +
                         "0|*|0,3-5|27, 153");
         }},
    };
    for (const auto& entry : targets) {
        SeedFolder folder(seeds, entry.target);
        entry.write(folder);
        if (folder.Count() == 0) {
            std::fprintf(stderr, "fuzz_seeds: %s got no seeds\n", entry.target);
            return 1;
        }
    }
    return 0;
}
