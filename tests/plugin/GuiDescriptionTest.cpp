// The GUI description "XGUI" 1000 as the plug-in DLL carries it, parsed with the framework's
// element model: every sub-component's window, background and controllers with their classes and
// parameters, the keyboard orders, and every image the description names as a skin that decodes.
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PluginModule.h"
#include "SubComponentRows.h"
#include "voXML.h"

namespace {

using plugintest::Classes;
using plugintest::kSubComponentRows;
using plugintest::Ranges;
using plugintest::SubComponentRow;

using Microsoft::WRL::ComPtr;
using voXML::CXMLElement;

// The one image that is named without being carried: the skin test expects it in the description,
// expects it to be absent from the resources, and takes it out before looking for the others.
constexpr int kNoImage = 150041;  // the background the description names for ZVVA and ZVVF

// Each step runs only if the one before it succeeded, so a missing resource ends as an empty
// string, which Parse turns into null. The bytes are copied by length, so zero bytes inside a PNG
// are kept.
std::string ResourceBytes(HMODULE module, const char* type, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), SizeofResource(module, found))
                            : std::string();
}

// DetachRoot hands the tree over, so it outlives the local builder and belongs to the caller.
// Empty or malformed text gives null.
std::unique_ptr<CXMLElement> Parse(const std::string& text)
{
    voXML::CXMLTreeBuilder builder;
    if (text.empty() || !builder.ParseDocument(text.data(), text.size()))
        return nullptr;
    return std::unique_ptr<CXMLElement>(builder.DetachRoot());
}

// Looks at direct children only and keeps their document order. A null element gives an empty
// list, so the result of a FindChild that found nothing can be passed straight in. The pointers
// stay owned by the tree.
std::vector<const CXMLElement*> Children(const CXMLElement* element, const char* name)
{
    std::vector<const CXMLElement*> found;
    if (element != nullptr)
        for (const CXMLElement* child : element->GetChildren())
            if (std::string(child->GetName()) == name)
                found.push_back(child);
    return found;
}

// Cuts blanks and line breaks at both ends: for " 12 " the first kept position is 1 and the last
// 2, giving two characters. Text with nothing else in it becomes empty.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Text(const CXMLElement* element)
{
    return element != nullptr ? Trim(element->GetValue()) : std::string();
}

// Splits the page list at the semicolons and compares whole codes: "QZKA; QZKB" names QZKB but not
// QZK. An element without the attribute belongs to no page. The element itself must not be null.
bool Names(const CXMLElement* element, const std::string& code)
{
    const char* list = element->FindAttribute("SubComp");
    std::istringstream codes(list != nullptr ? list : "");
    std::string each;
    while (std::getline(codes, each, ';'))
        if (Trim(each) == code)
            return true;
    return false;
}

// The library and the parsed tree are loaded once for the whole suite, since the tests only read
// them.
class GuiDescription : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Mapped as a data file, the library gives access to its resources without its start-up
        // code being run.
        module = LoadLibraryExA(plugintest::PluginPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, module) << plugintest::PluginPath();
        // The static pointer takes over ownership from the unique_ptr; TearDownTestSuite deletes
        // the tree.
        root = Parse(ResourceBytes(module, "XGUI", 1000)).release();
        ASSERT_NE(nullptr, root);
        std::unique_ptr<CXMLElement> params = Parse(ResourceBytes(module, "XPRM", 1000));
        ASSERT_NE(nullptr, params);
        // A parameter's number is its place in the document, from 0. This relies on the size being
        // read before the subscript inserts the new name, an order that C++17 guarantees for an
        // assignment.
        for (const CXMLElement* param : Children(params.get(), "Parameter"))
            paramIndex[param->FindAttribute("Name")] = static_cast<int>(paramIndex.size());
        // Also catches a name that appears twice, as the map would then hold fewer entries than
        // the document has parameters.
        ASSERT_EQ(138u, paramIndex.size());
    }
    static void TearDownTestSuite()
    {
        // Copes with a set-up that stopped early: delete accepts a null tree, and a library that
        // did not load is not freed.
        delete root;
        root = nullptr;
        if (module != nullptr)
            FreeLibrary(module);
        module = nullptr;
    }

    static const CXMLElement* List(const char* name) { return root->FindChild(name); }
    // A controller may name several pages, so the same element can be returned for more than one
    // code.
    static std::vector<const CXMLElement*> Controllers(const std::string& code)
    {
        std::vector<const CXMLElement*> shown;
        for (const CXMLElement* c : Children(List("Control_List"), "cCONTROLLER"))
            if (Names(c, code))
                shown.push_back(c);
        return shown;
    }
    // A missing class gives an empty string, which turns up as an entry of its own in the class
    // counts and fails the comparison there.
    static std::string ClassOf(const CXMLElement* controller)
    {
        const CXMLElement* klass = controller->FindChild("Class");
        const char* type = klass != nullptr ? klass->FindAttribute("Type") : nullptr;
        return type != nullptr ? type : "";
    }
    // Translates the bound names into parameter numbers. An unknown name is reported and left out.
    // The set drops order and repeats; the order is checked by the test of the bindings.
    static std::set<int> ParamsOf(const CXMLElement* controller)
    {
        std::set<int> bound;
        for (const CXMLElement* param : Children(controller->FindChild("ParameterList"), "Param")) {
            const auto found = paramIndex.find(param->FindAttribute("Name"));
            EXPECT_NE(paramIndex.end(), found) << param->FindAttribute("Name");
            if (found != paramIndex.end())
                bound.insert(found->second);
        }
        return bound;
    }

    static HMODULE module;
    static CXMLElement* root;
    static std::map<std::string, int> paramIndex;
};

HMODULE GuiDescription::module = nullptr;
CXMLElement* GuiDescription::root = nullptr;
std::map<std::string, int> GuiDescription::paramIndex;

TEST_F(GuiDescription, EverySubComponentHasItsWindowBackgroundControllersClassesAndParameters)
{
    for (const SubComponentRow& row : kSubComponentRows) {
        const std::string code = row.codes;
        std::string window, background;
        // The first view with a non-empty rectangle for the page counts; once one is found, later
        // ones are passed over.
        for (const CXMLElement* view : Children(List("ViewRect_List"), "ViewRect"))
            if (window.empty() && Names(view, code))
                window = Text(view->FindChild("Rect"));
        // A page can name several pictures, and the one of type "Base" is its background.
        for (const CXMLElement* bitmap : Children(List("Pict_List"), "Bitmap"))
            if (background.empty() && Names(bitmap, code) && std::string(bitmap->FindAttribute("Type")) == "Base")
                background = Text(bitmap);
        // A null in the table stands for a page that has none, which matches the string left empty
        // by the search above.
        EXPECT_EQ(row.window != nullptr ? row.window : "", window) << code;
        EXPECT_EQ(row.backgrounds != nullptr ? row.backgrounds : "", background) << code;

        const std::vector<const CXMLElement*> controllers = Controllers(code);
        EXPECT_EQ(static_cast<size_t>(row.controllers), controllers.size()) << code;
        std::map<std::string, int> classes;
        std::set<int> params;
        std::set<std::string> names;
        for (const CXMLElement* c : controllers) {
            ++classes[ClassOf(c)];
            const std::set<int> bound = ParamsOf(c);
            params.insert(bound.begin(), bound.end());
            // Names must be unique within a page, since insert answers false for a repeat. The
            // same name on another page is allowed and may have another binding there.
            EXPECT_TRUE(names.insert(c->FindAttribute("Name")).second) << code << ": " << c->FindAttribute("Name");
            // The number 10 is the place of PARAM_VORLA_WEB in the parameter document, the single
            // parameter that the binding table gives for "logo".
            if (ClassOf(c) == "HyperlinkToggle") {
                EXPECT_STREQ("logo", c->FindAttribute("Name")) << code;
                EXPECT_EQ(std::set<int>{10}, bound) << code;
            }
            if (ClassOf(c) == "TooltipSlider") {
                EXPECT_STREQ("Volume", c->FindAttribute("Name")) << code;
                EXPECT_EQ(std::set<int>{65}, bound) << code;
            }
        }
        // Both sides are complete collections, so an extra class or parameter on the page fails
        // just as a missing one does.
        EXPECT_EQ(Classes(row.classes), classes) << code;
        EXPECT_EQ(Ranges(row.params), params) << code;
    }
}

// Every controller by name, with the parameters it is bound to in their order: "Band#..." stands
// for the controller of each band and "_#_" for its number. A name whose binding differs between
// pages has a row for each, with the pages that show it so.
TEST_F(GuiDescription, EveryControllerIsBoundToTheParametersOfItsName)
{
    struct Binding
    {
        const char* name;
        const char* params;
        const char* codes;  // empty: every page that shows the controller
    };
    // A name with several rows must list different pages in each, and a row with empty codes must
    // be the only one of its name, because the search below keeps the last match. "BassOn" is
    // PARAM_BASS_ACTIVE on MNOF but PARAM_OXIL_BASS_BYPASS on QZKA.
    const Binding bindings[] = {
        {"logo", "PARAM_VORLA_WEB", ""},
        {"TabMain", "PARAM_SELECT_GUI_A", ""},
        {"TabEQ", "PARAM_SELECT_GUI_B", ""},
        {"PresetPrev", "PARAM_PRESET_PREV", ""},
        {"PresetName", "PARAM_LABEL_SPEAKERS", ""},
        {"PresetNext", "PARAM_PRESET_NEXT", ""},
        {"Power", "PARAM_OXILAUDIO_ACTIVE", ""},
        {"Reset", "PARAM_RESET", ""},
        {"DisableLayer", "PARAM_NON_ACTIVE_LAYER", ""},
        {"TrebleOn", "PARAM_TREBLE_ACTIVE", "MNOF MNOX YWKA ZVKA ZVKF"},
        {"Treble", "PARAM_TREBLE_INTENSITY", "MNOF MNOX YWKA ZVKA ZVKF"},
        {"BassOn", "PARAM_BASS_ACTIVE", "MNOF MNOX YWKA ZVKA ZVKF"},
        {"Bass", "PARAM_BASS_INTENSITY", "MNOF MNOX YWKA ZVKA ZVKF"},
        {"DialogOn", "PARAM_DIALOG_ACTIVE", ""},
        {"Dialog", "PARAM_DIALOG_INTENSITY", ""},
        {"VolumeOn", "PARAM_VOLUME_ACTIVE", "MNOF MNOX YWKA ZVKA ZVKF ZVLA ZVLF"},
        {"LevelerOff", "PARAM_LEVELER_OFF", ""},
        {"LevelerNormal", "PARAM_LEVELER_NORMAL", ""},
        {"LevelerMidnight", "PARAM_LEVELER_MIDNIGHT", ""},
        {"ClipL", "PARAM_VU_OUT_L", ""},
        {"ClipR", "PARAM_VU_OUT_R", ""},
        {"MeterL", "PARAM_VU_OUT_L", ""},
        {"MeterR", "PARAM_VU_OUT_R", ""},
        {"MeterSum", "PARAM_VU_OUT_L PARAM_VU_OUT_R", ""},
        {"EqGraph", "PARAM_GRAPH_PEQ", ""},
        {"Band#Point", "PARAM_BAND_#_FREQ PARAM_BAND_#_GAIN PARAM_BAND_#_Q PARAM_BAND_#_STATE PARAM_BAND_#_TYPE", ""},
        {"EqOn", "PARAM_EQ_ACTIVE", "MNOB MNOG ZVKB ZVKG ZVLB ZVLG"},
        {"Band#Gain", "PARAM_BAND_#_GAIN", ""},
        {"Band#Freq", "PARAM_BAND_#_FREQ", ""},
        {"Band#Q", "PARAM_BAND_#_Q", ""},
        {"Band#On", "PARAM_BAND_#_STATE", ""},
        {"Band#Type", "PARAM_BAND_#_TYPE", ""},
        {"NotActive", "PARAM_LABEL_NOT_ACTIVE", ""},
        {"Leveler", "PARAM_LEVELER", ""},
        {"Minimize", "PARAM_MINIMIZE", ""},
        {"Close", "PARAM_CLOSE", ""},
        {"Simple", "PARAM_COLLAPSE", ""},
        {"Advanced", "PARAM_COLLAPSE", ""},
        {"MasterBypass", "PARAM_MASTERBP", ""},
        {"Speakers", "PARAM_SPEAKER", ""},
        {"Headphones", "PARAM_SPEAKER", "QZKA"},
        {"BassOn", "PARAM_OXIL_BASS_BYPASS", "QZKA"},
        {"Bass", "PARAM_OXIL_BASS_INTENSITY", "QZKA QZKB QZKC"},
        {"BassFreq", "PARAM_OXIL_BASS_FREQUENCY", ""},
        {"TrebleOn", "PARAM_OXIL_TREBLE_BYPASS", "QZKA"},
        {"Treble", "PARAM_OXIL_TREBLE_INTENSITY", "QZKA QZKB QZKC"},
        {"TrebleFreq", "PARAM_OXIL_TREBLE_FREQUENCY", ""},
        {"StereoOn", "PARAM_OXIL_STEREO_BYPASS", "QZKA"},
        {"Stereo", "PARAM_OXIL_STEREO_INTENSITY", "QZKA"},
        {"StereoSpan", "PARAM_STEREO_SPAN", ""},
        {"StereoLowFreq", "PARAM_STEREO_LOW_FREQ", ""},
        {"VolumeOn", "PARAM_OXIL_VOLUME_BYPASS", "QZKA QZKB QZKC"},
        {"Volume", "PARAM_OXIL_VOLUME_SLIDER", "QZKA"},
        {"DynRange", "PARAM_VOLUME_DYN_RANGE", ""},
        {"LowGain", "PARAM_VOLUME_LOW_GAIN", ""},
        {"Gate", "PARAM_VOLUME_GATE", ""},
        {"Knee", "PARAM_VOLUME_HARD_KNEE", ""},
        {"CenterOn", "PARAM_CENTER_ACTIVE", ""},
        {"CenterC", "PARAM_CENTER_GAIN_C", ""},
        {"CenterLR", "PARAM_CENTER_GAIN_LR", ""},
        {"LevellerOn", "PARAM_LEVELLER_ACTIVE", ""},
        {"LevellerNormal", "PARAM_LEVELLER_MODE", ""},
        {"LevellerNight", "PARAM_LEVELLER_MODE", ""},
        {"Balance", "PARAM_BALANCE", ""},
        {"EqOn", "PARAM_PEQ_BYPASS", "QZKA QZKC"},
        {"Band#Chip", "PARAM_BAND_#_STATE", ""},
        {"PeakL", "PARAM_VU_OUT_L", ""},
        {"PeakR", "PARAM_VU_OUT_R", ""},
        {"Collapse", "PARAM_COLLAPSE", ""},
        {"RadioLayer", "PARAM_DISABLED_RADIO_BUTTONS", ""},
        {"SoundMode", "PARAM_SOUND_MODE", ""},
        {"Headphones", "PARAM_OUTPUT_MODE_TYPE_HEADPHONES", "QZKB QZKC"},
        {"ExternalSpeakers", "PARAM_OUTPUT_MODE_TYPE_EXTERNAL_SPEAKERS", ""},
        {"InternalSpeakers", "PARAM_OUTPUT_MODE_TYPE_INTERNAL_SPEAKERS", ""},
        {"SizeSmall", "PARAM_OUTPUT_MODE_SIZE_SMALL", ""},
        {"SizeMedium", "PARAM_OUTPUT_MODE_SIZE_MEDIUM", ""},
        {"SizeLarge", "PARAM_OUTPUT_MODE_SIZE_LARGE", ""},
        {"Voice", "PARAM_CENTER_GAIN_C_2", ""},
        {"NeedleL", "PARAM_VU_OUT_L", ""},
        {"NeedleR", "PARAM_VU_OUT_R", ""},
        {"LogoOxilAudio", "PARAM_LOGO_OXIL_AUDIO", ""},
        {"LogoOxilVolumeSD", "PARAM_LOGO_OXIL_VOLUME_SD", ""},
        {"LogoOxilAudioLE", "PARAM_LOGO_OXIL_AUDIO_LE", ""},
        {"LauncherText", "PARAM_LABEL_LAUNCHER_TEXT", ""},
        {"Launch", "PARAM_LAUNCH_OXILAUDIO_ARVENTO_STANDALONE", ""},
        {"StereoOn", "PARAM_STEREO_ACTIVE", "YWKA ZVLA ZVLF"},
        {"Stereo", "PARAM_STEREO_INTENSITY", "YWKA ZVLA ZVLF"},
        {"StereoLevel", "PARAM_STEREO_INTENSITY", ""},
        {"Volume", "PARAM_VOLUME_INTENSITY", "ZVLA ZVLF"},
        {"VolumeLevel", "PARAM_VOLUME_INTENSITY", ""},
        {"DialogLevel", "PARAM_DIALOG_INTENSITY", ""},
        {"AlwaysOnTop", "PARAM_ALWAYS_ON_TOP", ""},
        {"Volume", "PARAM_SYSTEM_VOLUME", "PXOT"},
        {"LaunchPelk", "PARAM_LAUNCH_OXILAUDIO_IN_PELK_GUI", ""},
    };
    for (const CXMLElement* c : Children(List("Control_List"), "cCONTROLLER")) {
        std::string name = c->FindAttribute("Name"), band;
        // The size is tested before the fifth character is read, and the cast keeps isdigit within
        // its valid range. A name that has no digit after "Band" is left as it is.
        if (name.compare(0, 4, "Band") == 0 && name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[4]))) {
            // For "Band12Gain" the digits end at position 6, so band becomes "12" and the name
            // "Band#Gain".
            const size_t end = name.find_first_not_of("0123456789", 4);
            band = name.substr(4, end - 4);
            name = "Band#" + name.substr(end);
        }
        std::string params;
        for (const CXMLElement* param : Children(c->FindChild("ParameterList"), "Param")) {
            std::string each = param->FindAttribute("Name");
            // The underscores keep band 1 from matching inside "_12_". A parameter of another band
            // keeps its number, so a controller of band 1 bound to PARAM_BAND_2_GAIN does not
            // match its row and fails.
            const std::string numbered = "_" + band + "_";
            if (!band.empty() && each.find(numbered) != std::string::npos)
                each.replace(each.find(numbered), numbered.size(), "_#_");
            // Joined in document order with single blanks, the form used in the table, so two
            // parameters in exchanged order fail too.
            params += (params.empty() ? "" : " ") + each;
        }
        std::istringstream codes(c->FindAttribute("SubComp"));
        std::string code;
        while (std::getline(codes, code, ';')) {
            const Binding* found = nullptr;
            for (const Binding& b : bindings) {
                // Blanks on both sides let the first and the last code of a row be found by the
                // same whole-word search as the others.
                const std::string pages = std::string(" ") + b.codes + " ";
                if (name == b.name && (*b.codes == '\0' || pages.find(" " + code + " ") != std::string::npos))
                    found = &b;
            }
            // Each controller needs a row for each page that shows it. The check has to be fatal
            // because the row is dereferenced right after it.
            ASSERT_NE(nullptr, found) << c->FindAttribute("Name") << " on " << code;
            EXPECT_EQ(found->params, params) << c->FindAttribute("Name") << " on " << code;
        }
    }
}

TEST_F(GuiDescription, HoldsItsControllersByClassAndBothKeyboardOrders)
{
    // The counts add up to the 623 controllers checked below. Here a controller counts once,
    // however many pages show it.
    const std::map<std::string, int> expected = {
        {"Toggle", 259}, {"TextKnob", 189}, {"Marker", 50}, {"Popup", 35}, {"Slider", 23}, {"VU", 18},
        {"RotationKnob", 18}, {"HyperlinkToggle", 16}, {"Graph", 8}, {"RadioButton", 6}, {"TooltipSlider", 1}};
    std::map<std::string, int> classes;
    // Gathered over all pages, because the two keyboard orders refer to controllers by name alone.
    std::set<std::string> named;
    const std::vector<const CXMLElement*> all = Children(List("Control_List"), "cCONTROLLER");
    for (const CXMLElement* c : all) {
        ++classes[ClassOf(c)];
        named.insert(c->FindAttribute("Name"));
    }
    EXPECT_EQ(623u, all.size());
    EXPECT_EQ(expected, classes);
    EXPECT_STREQ("3", root->FindAttribute("version"));
    EXPECT_STREQ("3", List("Control_List")->FindAttribute("version"));

    for (const char* order : {"TabHORIZ", "TabVERT"}) {
        const std::vector<const CXMLElement*> entries = Children(List("TabOrder_List")->FindChild(order), "Control");
        EXPECT_EQ(86u, entries.size()) << order;
        // An entry whose name no controller bears would be a stop that leads nowhere. The set
        // holds a name once, so the count can only be 0 or 1.
        for (const CXMLElement* entry : entries)
            EXPECT_EQ(1u, named.count(Text(entry))) << order << ": " << Text(entry);
    }
}

// Every image id the description names, anywhere.
void CollectImages(const CXMLElement* element, std::set<int>& ids)
{
    static const std::set<std::string> imageElements = {"Bitmap", "BitmapSequence", "EraseBitmap", "Image"};
    if (imageElements.count(element->GetName()) != 0)
        ids.insert(std::atoi(Text(element).c_str()));
    for (const CXMLElement* child : element->GetChildren())
        CollectImages(child, ids);
}

// Called by Windows for each resource name, with the address of the caller's set as the last
// argument. Names that are strings are skipped, as they have no id; TRUE keeps the enumeration
// going.
BOOL CALLBACK AddName(HMODULE, LPCSTR, LPSTR name, LONG_PTR ids)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::set<int>*>(ids)->insert(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// Decodes a PNG with WIC to 32-bit pixels; answers its size, or 0 x 0 when it does not decode.
SIZE Decode(IWICImagingFactory* factory, const std::string& bytes)
{
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The chain stops at the first failure, so each call can rely on the interface that an earlier
    // one delivered.
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)))
        return SIZE{0, 0};
    // Four bytes for each pixel: an image of 10 x 20 needs 800 bytes in rows of 40. The cast comes
    // first so that the product is formed in size_t rather than in 32 bits.
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 4);
    // The null rectangle asks for the whole image. Pixels are decoded on demand, so damage behind
    // an intact header shows up here and not in the calls above.
    if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()), pixels.data())))
        return SIZE{0, 0};
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

TEST_F(GuiDescription, EveryImageItNamesIsASkinThatDecodes)
{
    std::set<int> named;
    CollectImages(root, named);
    // If the description stopped naming this image, the exception would be out of date, so that is
    // checked before the id is removed.
    EXPECT_EQ(1u, named.count(kNoImage));
    named.erase(kNoImage);

    std::set<int> skins;
    EnumResourceNamesA(module, "PNG_", &AddName, reinterpret_cast<LONG_PTR>(&skins));
    EXPECT_EQ(600u, skins.size());
    // Fatal, because the next two lines dereference the ends of the set. The set is sorted, so
    // these are the lowest and the highest id.
    ASSERT_FALSE(skins.empty());
    EXPECT_EQ(102, *skins.begin());
    EXPECT_EQ(20002, *skins.rbegin());
    EXPECT_EQ(0u, skins.count(kNoImage));
    // Checks one direction only: a skin that the description does not name is allowed, and it
    // still has to decode below.
    for (int id : named)
        EXPECT_EQ(1u, skins.count(id)) << "image " << id << " is named but missing";

    // WIC is reached through COM, which this thread has to enter first. SUCCEEDED also accepts the
    // answer that COM was already initialised, and that too needs its CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    {
        // The inner block releases the factory before CoUninitialize; a ComPtr that let go of its
        // object afterwards would call into COM after it was shut down.
        ComPtr<IWICImagingFactory> factory;
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                               IID_PPV_ARGS(&factory))));
        for (int id : skins) {
            // The temporary string lives until the end of this statement, long enough for the
            // stream inside Decode that reads from it.
            const SIZE size = Decode(factory.Get(), ResourceBytes(module, "PNG_", id));
            // Decode answers 0 x 0 for a failure at any step, so a positive size means that the
            // pixels were copied out as well.
            EXPECT_GT(size.cx, 0) << "image " << id;
            EXPECT_GT(size.cy, 0) << "image " << id;
        }
    }
    CoUninitialize();
}

} // namespace
