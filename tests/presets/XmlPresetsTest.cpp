/*
 * Feeds preset XML built from strings to the set's reader and to the loaders on top of it, and
 * checks names, sources, mapped parameters, errors and what a failed read leaves behind.
 * PresetElement and Document assemble the text, and the expected identifiers come from the same
 * catalogue functions that map a plug-in index to a parameter identifier. Calling the reader
 * directly lets a COM error through for an incomplete preset, while the multi-format loader and
 * the registry parser turn it into a failed result. COM must be initialised on the thread that
 * reads.
 */
#include <windows.h>

#include <comdef.h>

#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "OxilAudioPresetSet.h"
#include "ParamCatalogue.h"
#include "PresetImageFixtures.h"
#include "RegistryExport.h"
#include "TextFormatFixtures.h"

using ::testing::ElementsAre;
using ::testing::StartsWith;
using fixtures::AddPreset;

namespace {

// The reader runs on a thread with COM initialised.
class XmlPresets : public testing::Test
{
protected:
    // Initialisation holds for the calling thread only. The apartment-threaded model matters to
    // the test that reads from another thread: if the process had a multithreaded apartment, a
    // plain thread would join it implicitly and could create COM objects.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

std::string PresetElement(const std::string& name, const std::string& type, const std::string& values,
                          const std::string& extra = "")
{
    // The State list with its 9s is a decoy, since only the RealWorld values may reach the preset.
    // IncompleteSecondPresets cuts pieces out of this text by exact match, so spacing and line
    // ends must stay in step with it.
    return "  <Preset Name=\"" + name + "\" GenericType=\"" + type + "\">\n"
           "    <PresetHeader><PluginName>OxilAudioMorvane</PluginName></PresetHeader>\n"
           "    <PresetData Setup=\"CURRENT\">\n"
           "      <Parameters Type=\"State\">9 9 9</Parameters>\n"
           "      <Parameters Type=\"RealWorld\">" + values + "</Parameters>\n" + extra +
           "    </PresetData>\n"
           "  </Preset>\n";
}

std::string Document(const std::string& presets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PresetXMLTree version=\"1\">\n" + presets + "</PresetXMLTree>\n";
}

// "1 2 3 ... count": value i + 1 at position i.
std::string CountingValues(int count)
{
    std::string values;
    // Every tenth value is followed by a line break and not a space, so the reader has to accept
    // both as separators.
    for (int i = 1; i <= count; ++i)
        values += std::to_string(i) + (i % 10 == 0 ? "\r\n" : " ");
    return values;
}

// The identifiers and values that a render list gives when the value at each index is that of
// the given position.
void ExpectRenderList(const COxilAudioPreset& preset, const std::vector<int>& positionOfIndex)
{
    std::vector<uint32_t> ids;
    std::vector<double> values;
    for (size_t index = 0; index < positionOfIndex.size(); ++index) {
        uint32_t id = 0;
        // An index without an identifier adds neither an identifier nor a value, so the two lists
        // stay parallel. The 1.0 added below turns a position into the number CountingValues wrote
        // there.
        if (RenderPluginParamToApoParam(static_cast<int>(index), id)) {
            ids.push_back(id);
            values.push_back(positionOfIndex[index] + 1.0);
        }
    }
    EXPECT_EQ(ids, preset.paramIds);
    EXPECT_EQ(values, preset.paramValues);
}

TEST_F(XmlPresets, RenderListsOf68To117ValuesLoseThe68th)
{
    // The counts sit on both sides of the limits: 67 and 118 keep all their values, while 68, 70
    // and 117 drop position 67. With 70 values, index 67 then takes position 68, which holds 69,
    // and 69 indices remain.
    for (int count : {67, 68, 70, 117, 118}) {
        SCOPED_TRACE(count);
        COxilAudioPresetSet set;
        const std::string text = Document(PresetElement("Movie", "OLAD", CountingValues(count)));
        // The catalogue names every index it is asked for and has no identifier for; most of
        // the indices around 67 have none, so this also shows which indices were asked.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(set.ReadXmlPresets(text.c_str(), "C:\\Presets\\Movie.xml"));
        // The capture ends before ExpectRenderList runs, because that helper asks the catalogue
        // too and its output would mix with the reader's.
        const std::string asked = testing::internal::GetCapturedStdout();
        ASSERT_EQ(1, set.GetPresetCount());
        std::vector<int> positions;
        for (int p = 0; p < count; ++p)
            if (p != 67 || count < 68 || count > 117)
                positions.push_back(p);
        ExpectRenderList(*set.GetPreset(0), positions);
        // Index 60 lies within every count and has no identifier, so its line proves that the
        // capture works. The next check shows that the reader stops at the end of the list: for 70
        // values index 69 is not asked for.
        EXPECT_NE(std::string::npos, asked.find("Unknown Param 60\n"));
        EXPECT_EQ(std::string::npos, asked.find("Unknown Param " + std::to_string(positions.size()) + "\n"));
    }
}

TEST_F(XmlPresets, PresetsCarryNameSourceAndPluginNameAndNoModes)
{
    // The first list splits into the five tokens 1, *, 2, x3 and 4 with a tab and 5, the last of
    // which reads as 4. Voice sits inside a Group, so presets are found below nested elements as
    // well, and the lower-case olad shows that the type is matched by case.
    const std::string text = Document(
        PresetElement("Movie", "OLAD", "1 * 2 x3 4\t5", "      <PluginSpecific><Data>  private  </Data></PluginSpecific>\n") +
        "  <Group>\n" + PresetElement("Voice", "OVAP", "0.5 -1") + "  </Group>\n" +
        PresetElement("Other case", "olad", "1 2 3") + PresetElement("Own type", "MNOX", "1 2 3"));
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.ReadXmlPresets(text.c_str(), "C:\\Presets\\All.xml"));
    ASSERT_EQ(4, set.GetPresetCount());

    const COxilAudioPreset& movie = *set.GetPreset(0);
    EXPECT_EQ("Movie", movie.name);
    EXPECT_EQ("OxilAudioMorvane", movie.pluginName);
    // "*" and a token that is no number give 0.0; a tab separates nothing.
    uint32_t id[5] = {};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(RenderPluginParamToApoParam(i, id[i]));
    EXPECT_THAT(movie.paramIds, ElementsAre(id[0], id[1], id[2], id[3], id[4]));
    EXPECT_THAT(movie.paramValues, ElementsAre(1.0, 0.0, 2.0, 0.0, 4.0));

    const COxilAudioPreset& voice = *set.GetPreset(1);
    uint32_t capture0 = 0, capture1 = 0;
    ASSERT_TRUE(CapturePluginParamToApoParam(0, capture0) && CapturePluginParamToApoParam(1, capture1));
    EXPECT_THAT(voice.paramIds, ElementsAre(capture0, capture1));
    EXPECT_THAT(voice.paramValues, ElementsAre(0.5, -1.0));

    // Another generic type gives a preset without parameters, still with its names.
    for (int i : {2, 3}) {
        EXPECT_TRUE(set.GetPreset(i)->IsEmpty());
        EXPECT_EQ("OxilAudioMorvane", set.GetPreset(i)->pluginName);
    }
    EXPECT_EQ("Own type", set.GetPreset(3)->name);

    for (const auto& preset : set.presets) {
        EXPECT_EQ("C:\\Presets\\All.xml", preset->source);
        EXPECT_EQ(0u, preset->typeMask + preset->flags + preset->priority);
    }
    // A preset read from XML is found under -1 for both modes and mask 0, and the first one in the
    // set is returned.
    EXPECT_EQ(set.GetPreset(0), set.FindPreset(-1, -1, 0));
}

TEST_F(XmlPresets, ASecondDocumentReplacesTheSetAndOneWithoutPresetsEmptiesIt)
{
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, {1}, {1.0});
    set.name = "Earlier";
    ASSERT_TRUE(set.ReadXmlPresets(Document(PresetElement("A", "OLAD", "1")).c_str(), nullptr));
    ASSERT_TRUE(set.ReadXmlPresets(Document(PresetElement("B", "OLAD", "2") + PresetElement("C", "OLAD", "3")).c_str(), nullptr));
    ASSERT_EQ(2, set.GetPresetCount());
    EXPECT_EQ("B", set.GetPreset(0)->name);
    // A null source path gives an empty source, and the set's earlier name is gone as well.
    EXPECT_EQ("", set.GetPreset(0)->source);
    EXPECT_EQ("", set.name);

    ASSERT_TRUE(set.ReadXmlPresets("<PresetXMLTree/>", nullptr));
    EXPECT_EQ(0, set.GetPresetCount());
}

TEST_F(XmlPresets, TextThatIsNotWellFormedLeavesTheSetWithTheParseError)
{
    // The three texts are a mismatched end tag, no text at all and text that is no markup. The
    // preset added beforehand must survive each of them.
    for (const char* text : {"<PresetXMLTree><Preset Name=\"A\"></PresetXMLTree>", "", "KZPT\x05"}) {
        SCOPED_TRACE(text);
        COxilAudioPresetSet set;
        AddPreset(set, 0, 0, {1}, {1.0});
        EXPECT_FALSE(set.ReadXmlPresets(text, nullptr));
        EXPECT_THAT(set.lastError, StartsWith("Failed to parse XML file"));
        // The reason the parser gives follows after ": ".
        EXPECT_TRUE(set.lastError == "Failed to parse XML file" || set.lastError.rfind("Failed to parse XML file: ", 0) == 0)
            << set.lastError;
        EXPECT_EQ(1, set.GetPresetCount());
    }
}

TEST_F(XmlPresets, WithoutTheDocumentObjectNothingIsRead)
{
    // A thread without COM cannot make the document object: false, no message, nothing changed.
    COxilAudioPresetSet set;
    AddPreset(set, 0, 0, {1}, {1.0});
    // Starts as true so that the false expected below can only come from the call.
    bool read = true;
    // The new thread never initialises COM. Joining at once makes the result and the set complete
    // before they are checked, and keeps the captured locals alive while the thread runs.
    std::thread([&] { read = set.ReadXmlPresets(Document(PresetElement("A", "OLAD", "1")).c_str(), nullptr); }).join();
    EXPECT_FALSE(read);
    EXPECT_EQ("", set.lastError);
    EXPECT_EQ(1, set.GetPresetCount());
}

// A second preset that lacks one of the nodes every preset must have.
std::vector<std::pair<const char*, std::string>> IncompleteSecondPresets()
{
    const std::string first = PresetElement("First", "OLAD", "1 2");
    const std::string second = PresetElement("Second", "OLAD", "3 4");
    // The part must occur literally in the second preset: if find returned npos, erase would throw
    // std::out_of_range. The complete third preset shows whether reading goes on after the broken
    // one.
    const auto without = [&](const std::string& part) {
        std::string broken = second;
        broken.erase(broken.find(part), part.size());
        return Document(first + broken + PresetElement("Third", "OLAD", "5"));
    };
    return {{"name", without(" Name=\"Second\"")},
            {"generic type", without(" GenericType=\"OLAD\"")},
            {"plug-in name", without("<PluginName>OxilAudioMorvane</PluginName>")},
            {"real-world values", without("      <Parameters Type=\"RealWorld\">3 4</Parameters>\n")}};
}

TEST_F(XmlPresets, PresetLackingANodeRaisesWithTheEarlierPresetsKept)
{
    for (const auto& [missing, text] : IncompleteSecondPresets()) {
        SCOPED_TRACE(missing);
        COxilAudioPresetSet set;
        try {
            set.ReadXmlPresets(text.c_str(), nullptr);
            ADD_FAILURE() << "no COM error";
        } catch (const _com_error& error) {
            // E_POINTER is what a COM smart pointer raises when a member is called through it
            // while it is null, as for a node that was not found.
            EXPECT_EQ(E_POINTER, error.Error());
        }
        // The first preset was stored before the error, and neither the broken one nor the third
        // was added.
        ASSERT_EQ(1, set.GetPresetCount());
        EXPECT_EQ("First", set.GetPreset(0)->name);
    }
}

TEST_F(XmlPresets, LoadersTakeAnIncompletePresetAsAFailedRead)
{
    for (const auto& [missing, text] : IncompleteSecondPresets()) {
        SCOPED_TRACE(missing);
        // The multi-format loader stops there: the INF and tagged readers would clear the set.
        COxilAudioPresetSet set;
        EXPECT_FALSE(set.LoadFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nullptr));
        // The message is the bare one, without a reason after it, because the document itself was
        // well formed.
        EXPECT_EQ("Failed to parse XML file", set.lastError);
        ASSERT_EQ(1, set.GetPresetCount());
        EXPECT_EQ("First", set.GetPreset(0)->name);

        // As a registry-export blob the set is dropped.
        PresetSetList sets;
        const std::string exported = "[K]\r\n" + fixtures::ExportedBinaryValue("DefaultPreset", fixtures::BytesOf(text));
        EXPECT_FALSE(ParseRegistryExportText(exported.c_str(), sets));
    }
}

TEST_F(XmlPresets, MultiFormatLoaderTriesXmlSecond)
{
    // An XML preset file whose text holds a driver-text marker is still read as XML, sorted.
    const std::string text = Document("<!-- HKR,EffectSettings,MNVORLA20,1,4d,4e,4f,4c -->\n" +
                                      PresetElement("Movie", "OLAD", "1 2 3"));
    COxilAudioPresetSet set;
    ASSERT_TRUE(set.LoadFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "C:\\x\\Movie.xml"));
    ASSERT_EQ(1, set.GetPresetCount());
    EXPECT_EQ("Movie", set.GetPreset(0)->name);
    EXPECT_EQ("C:\\x\\Movie.xml", set.GetPreset(0)->source);
    EXPECT_TRUE(std::is_sorted(set.GetPreset(0)->paramIds.begin(), set.GetPreset(0)->paramIds.end()));
    EXPECT_EQ(3, set.GetPreset(0)->GetParamCount());

    // A document without presets is a success with an empty set.
    const std::string empty = Document("");
    // The set still holds Movie from the load above, so the count of 0 shows that it was replaced.
    ASSERT_TRUE(set.LoadFromMemory(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), nullptr));
    EXPECT_EQ(0, set.GetPresetCount());
}

TEST_F(XmlPresets, NoCutOrOverwrittenByteMakesTheLoaderFailBadly)
{
    const std::string text = Document(PresetElement("Movie", "OLAD", "1 * 2") + PresetElement("Voice", "OVAP", "3"));
    for (size_t cut = 0; cut <= text.size(); cut += 3) {
        // The copy has exactly the cut length with no terminating zero, so the loader has to go by
        // the size it is given. The result is not checked; the call only has to return normally.
        const std::vector<uint8_t> data(text.begin(), text.begin() + cut);
        COxilAudioPresetSet set;
        set.LoadFromMemory(data.data(), data.size(), nullptr);
    }
    for (size_t at = 0; at < text.size(); at += 2)
        for (char value : {'\0', '<', '"', '\xFF'}) {
            std::vector<uint8_t> data(text.begin(), text.end());
            data[at] = static_cast<uint8_t>(value);
            COxilAudioPresetSet set;
            // Success is allowed too, since a changed byte inside a name or value can leave the
            // document well formed. A failure must carry one of the two known messages.
            if (!set.LoadFromMemory(data.data(), data.size(), nullptr)) {
                EXPECT_TRUE(set.lastError == "File is corrupted" || set.lastError == "Failed to parse XML file")
                    << at << ": " << set.lastError;
            }
        }
}

} // namespace
