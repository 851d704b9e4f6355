// The framework's classes as the program sees them in memory: each listed field where its class's
// list puts it by this platform's rules, each class's size, and each table's length. A plug-in built
// against these headers runs against the framework library's own objects, so a field more, a field
// less or a slot more moves what the program reads.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "Control.h"
#include "ControlParam.h"
#include "Controls.h"
#include "Graph.h"
#include "GuiBase.h"
#include "Menu.h"
#include "MeterManager.h"
#include "ParamExtension.h"
#include "ParamRegistration.h"
#include "PresetModel.h"
#include "ProcessCode.h"
#include "SmallPlugin.h"
#include "StandardGUI.h"
#include "StaticText.h"
#include "SystemBar.h"
#include "Undo.h"
#include "VCFixedString.h"
#include "voMIDI.h"
#include "voXML.h"

// offsetof is what the platform's compiler gives for these classes (single, non-virtual bases).
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// What a list says of a field: its size and alignment, and its type where the list names one.
struct Kind
{
    size_t size;
    size_t align;
    const std::type_info* type;  // null: any type of that size and alignment
    // Goes into the failure message only, so it is worded to read well after a count, as in "2 x a
    // CVOImage".
    const char* what;
};

template <class T>
Kind Like(const char* what)
{
    // The null type leaves size and alignment as the whole test. An int32_t entry thus accepts an
    // enum, an unsigned or a float of four bytes.
    return Kind{sizeof(T), alignof(T), nullptr, what};
}

// A field of this very type (a class of the framework is pinned by its own list).
template <class T>
Kind Exactly(const char* what)
{
    // With the type recorded, a field of another type fails even if it has the same size and
    // alignment.
    return Kind{sizeof(T), alignof(T), &typeid(T), what};
}

// Accepts a bool as well as a character type, since both take one byte here.
const Kind kByte = Like<uint8_t>("a byte");
const Kind k16 = Like<int16_t>("a 16-bit field");
const Kind k32 = Like<int32_t>("a 32-bit field");
// Also stands for pointers and handles, which are eight bytes wide on this target, and for doubles
// whose type the list leaves open.
const Kind k64 = Like<int64_t>("a 64-bit field");
const Kind kDouble = Exactly<double>("a double");
const Kind kString = Exactly<std::string>("a standard string");
const Kind kStrings = Exactly<std::vector<std::string>>("a standard vector of strings");
const Kind kInt32s = Exactly<std::vector<int32_t>>("a standard vector of 32-bit values");
const Kind kPath = Exactly<voFM::VCStPath>("a VCStPath");
// A vector object has the same size whatever its elements are, so a vector of int stands in for
// them. The exception is a vector of bool, which is laid out differently and is listed by exact
// type below.
const Kind kVector = Like<std::vector<int>>("a standard vector");
const Kind kList = Like<std::list<int>>("a standard list");
const Kind kRect = Exactly<VURect<short>>("a VURect<short>");
const Kind kPoint = Exactly<VCPoint<short>>("a VCPoint<short>");
const Kind kColor = Exactly<VCRGBAColor>("a VCRGBAColor");
const Kind kImage = Exactly<CVOImage>("a CVOImage");

// What a laid-out class offers the classes built on it: where its data ends (the platform places
// a derived class's fields from there), its size and its alignment.
struct Shape
{
    // May be less than size, as the padding at a class's end is free for a derived class to use.
    // Base continues from here, not from size.
    size_t dataEnd;
    size_t size;
    size_t align;
};

size_t Align(size_t offset, size_t align)
{
    // Rounds up to the next multiple: offset 13 at alignment 8 gives 20 / 8 * 8 = 16 in integer
    // arithmetic, while 16 stays 16.
    return (offset + align - 1) / align * align;
}

// Lays a class out from its list as this platform does: its own table pointer first when no base
// brings one, the bases in order, then each field at the next offset of its alignment; and checks
// the header against it.
class Layout
{
public:
    // An empty class so far: nothing placed, the weakest alignment, and the next field expected at
    // an exact offset.
    explicit Layout(const char* cls) : m_cls(cls), m_end(0), m_align(1), m_anywhere(false) {}

    // Sets the end instead of advancing it, so it has to come before any base or field. It is left
    // out when the first base already brings a table pointer.
    Layout& Table()
    {
        m_end = sizeof(void*);
        m_align = alignof(void*);
        return *this;
    }

    Layout& Base(const char* name, size_t offset, const Shape& base)
    {
        // Bases obey the same rule as fields: the next offset that fits their alignment.
        EXPECT_EQ(Align(m_end, base.align), offset) << m_cls << "'s base " << name;
        // Continues from where the header really puts the base, so one misplaced base is reported
        // once and does not make every later field fail too.
        m_end = offset + base.dataEnd;
        m_align = std::max(m_align, base.align);
        return *this;
    }

    // The arguments from the name to the type come from the FIELD macro and describe the header;
    // kind and count are what the list says. For an array, count is its length and kind describes
    // one element.
    Layout& Field(const char* name, size_t offset, size_t size, size_t align, const std::type_info& type,
                  const Kind& kind, size_t count = 1)
    {
        const std::string field = std::string(m_cls) + "::" + name + " (" + std::to_string(count) + " x " + kind.what + ")";
        EXPECT_EQ(kind.size * count, size) << field;
        EXPECT_EQ(kind.align, align) << field;
        // The type check is a separate step because kinds made by Like have no type to compare.
        if (kind.type != nullptr) {
            EXPECT_TRUE(*kind.type == type) << field << " is " << type.name();
        }
        // After Further the exact offset is unknown, so the field is only required not to lie
        // before the listed ones.
        if (m_anywhere) {
            EXPECT_LE(Align(m_end, kind.align), offset) << field << " follows the library's fields";
        } else {
            EXPECT_EQ(Align(m_end, kind.align), offset) << field;
        }
        // One call of Further covers one gap. From here on offsets are exact again, counted from
        // where this field was found.
        m_anywhere = false;
        m_end = offset + size;
        // A class is aligned as strictly as its strictest member, which End compares with the
        // header.
        m_align = std::max(m_align, kind.align);
        return *this;
    }

    // Fields of the library's: the next listed field lies somewhere after them.
    Layout& Further()
    {
        // Stays set until the next Field, or until End, where it means that the class closes with
        // unlisted fields.
        m_anywhere = true;
        return *this;
    }

    // The class ends with its last listed field, or with the library's fields after it.
    Shape End(size_t size, size_t align)
    {
        // Call this last, as it compares the totals gathered from the preceding calls. A missing
        // or extra strictly aligned member shows up here even if the listed offsets still agree.
        EXPECT_EQ(m_align, align) << m_cls << "'s alignment";
        if (!m_anywhere) {
            // The size is the data end rounded up to the alignment: data ending at 20 in a class
            // aligned to 8 must give 24. With unlisted fields at the end the size cannot be
            // predicted and is taken from the header.
            EXPECT_EQ(Align(m_end, m_align), size) << m_cls << "'s size";
        }
        // When the end is unknown the full size serves as the data end, so a derived class is
        // expected to start after any padding.
        return Shape{m_anywhere ? size : m_end, size, align};
    }

private:
    const char* m_cls;
    // First offset after what has been placed so far, before any padding for the next item.
    size_t m_end;
    size_t m_align;
    // True between Further and the item after it, while the list cannot say where that item
    // starts.
    bool m_anywhere;
};

// Finds where B sits inside T, which offsetof cannot express for a base. The conversion is done on
// a real address, because a null pointer stays null when converted and would hide the adjustment.
// The storage is just an address: no T is constructed in it, so T needs no default constructor.
template <class T, class B>
size_t BaseOffset()
{
    alignas(T) static char object[sizeof(T)];
    T* whole = reinterpret_cast<T*>(object);
    return static_cast<size_t>(reinterpret_cast<char*>(static_cast<B*>(whole)) - object);
}

// Expands to the five header arguments of Layout::Field. For an array member, sizeof gives the
// whole array, while the alignment and the type are those of one element, which is what Field
// compares with size times count. The class may be a typedef, which also keeps template commas out
// of the macro.
#define FIELD(T, m) #m, offsetof(T, m), sizeof(T::m), alignof(decltype(T::m)), \
                      typeid(std::remove_all_extents_t<decltype(T::m)>)
// Supplies two of Base's three arguments; the caller adds the Shape of the base. The name is the
// token as written, so a short typedef appears in messages in its short form.
#define BASE(T, B) #B, BaseOffset<T, B>()
#define END(T) End(sizeof(T), alignof(T))

// Value types and the XML base.

const Shape& XmlableShape()
{
    // The static makes the checks run once, on the first call, whichever test makes it, and later
    // callers get the stored shape. Building it lazily also means that the expectations run inside
    // a test and not during program start.
    static const Shape shape = Layout("CXMLable").Table().END(CXMLable);
    return shape;
}

TEST(FrameworkLayout, ValueTypesAndTheXmlBase)
{
    typedef VURect<short> S;
    // Four 16-bit fields give eight bytes aligned to 2. Since names are tied to offsets,
    // exchanging left and bottom would fail although the size stayed the same.
    Layout("VURect<short>").Field(FIELD(S, top), k16).Field(FIELD(S, left), k16).Field(FIELD(S, bottom), k16)
        .Field(FIELD(S, right), k16).END(S);
    typedef VURect<double> D;
    Layout("VURect<double>").Field(FIELD(D, top), kDouble).Field(FIELD(D, left), kDouble)
        .Field(FIELD(D, bottom), kDouble).Field(FIELD(D, right), kDouble).END(D);
    typedef VCPoint<short> P;
    Layout("VCPoint<short>").Field(FIELD(P, h), k16).Field(FIELD(P, v), k16).END(P);
    // With an alignment of 1, a colour can follow any field without padding; its channel order is
    // pinned along with its size.
    Layout("VCRGBAColor").Field(FIELD(VCRGBAColor, red), kByte).Field(FIELD(VCRGBAColor, green), kByte)
        .Field(FIELD(VCRGBAColor, blue), kByte).Field(FIELD(VCRGBAColor, alpha), kByte).END(VCRGBAColor);
    EXPECT_EQ(0u, offsetof(VCRegion, handle));
    // Called for its checks alone, so that they run even when this test is the only one selected.
    XmlableShape();
    // Eight bytes and four single ones end at 12, which the 8-byte alignment rounds up to a size
    // of 16.
    Layout("VCRegisterInfo").Field(FIELD(VCRegisterInfo, registerTypes), k64)
        .Field(FIELD(VCRegisterInfo, mouseButton), kByte).Field(FIELD(VCRegisterInfo, modifiers), kByte)
        .Field(FIELD(VCRegisterInfo, canDisable), kByte).Field(FIELD(VCRegisterInfo, updateGraphics), kByte)
        .END(VCRegisterInfo);
    typedef VCParamRegistrationData R;
    // Padding matters here: m_paramID takes 24 to 27 and the byte sits at 28, so the double has to
    // skip to 32. The rectangle follows at 40, the 16-byte VCRegisterInfo at 48 and the four
    // window pointers from 64, for a size of 96.
    Layout("VCParamRegistrationData").Field(FIELD(R, m_control), k64).Field(FIELD(R, m_position), k64)
        .Field(FIELD(R, m_drawnState), k64).Field(FIELD(R, m_paramID), k32)
        .Field(FIELD(R, m_registeredToUpdateController), kByte).Field(FIELD(R, m_fixedState), kDouble)
        .Field(FIELD(R, m_imageRect), kRect).Field(FIELD(R, m_registerInfo), Exactly<VCRegisterInfo>("a VCRegisterInfo"))
        .Field(FIELD(R, m_labelWin), Exactly<VCStaticText*>("the label window"))
        .Field(FIELD(R, m_unitsWin), Exactly<VCStaticText*>("the units window"))
        .Field(FIELD(R, m_valueWin), Exactly<VCStaticText*>("the value window"))
        .Field(FIELD(R, m_imageWin), Exactly<VCStaticText*>("a fourth window"))
        .END(R);
}

// The small value types, the XML wrapper, the parameter model's records, the algorithm's
// records, the preset model and the meter manager.

// The fields a subclass may name.
struct OpenParser : expatpp
{
    // Being a member of a derived class, this function can name protected fields. The derived
    // class adds no data and its base starts at offset 0, so an offset taken through it is also
    // the base's, while END still measures the base itself.
    static void Pin()
    {
        Layout("expatpp").Table().Field(FIELD(OpenParser, m_parser), k64).END(expatpp);
    }
};

struct OpenMeter : VCParamExtensionMeterWithClip
{
    // One derived class at the end of the chain reaches the fields of every class above it. The
    // shapes are passed down step by step: the extension's into the meter, and the meter's into
    // both classes built on it.
    static void Pin()
    {
        typedef OpenMeter M;
        const Shape extension = Layout("VCParamExtension").Base(BASE(VCParamExtension, CXMLable), XmlableShape())
                                    .Field(FIELD(M, m_data), k64).END(VCParamExtension);
        // The extension ends at 16, so the two 32-bit fields lie at 16 and 20 and the two flags at
        // 24 and 25. m_value then moves up to 32. Adding one more byte after the flags would shift
        // nothing, and the exact-offset rule is what notices an added eight-byte field.
        const Shape meter =
            Layout("VCParamExtensionMeter").Base(BASE(VCParamExtensionMeter, VCParamExtension), extension)
                .Field(FIELD(M, m_orientation), k32).Field(FIELD(M, m_meterType), k32)
                .Field(FIELD(M, m_holdsPeak), kByte).Field(FIELD(M, m_hasClip), Exactly<bool>("the clipping flag"))
                .Field(FIELD(M, m_value), k64).Field(FIELD(M, m_peak), k64).Field(FIELD(M, m_clipCount), k64)
                .Field(FIELD(M, m_resetMeterState), Exactly<bool>("the reset flag"))
                .Field(FIELD(M, m_readResetNative), k64).Field(FIELD(M, m_readResetDSP), k64)
                .Field(FIELD(M, m_refresh), Exactly<bool>("the refresh flag")).Field(FIELD(M, m_stateOffset), k32)
                // nine 64-bit fields, the second the gain multiplier
                .Field(FIELD(M, m_lastLevel), k64).Field(FIELD(M, m_gainMultiplier), kDouble)
                .Field(FIELD(M, m_minimum), k64).Field(FIELD(M, m_maximum), k64).Field(FIELD(M, m_clipLevel), k64)
                .Field(FIELD(M, m_fallPerRead), k64).Field(FIELD(M, m_reserved1), k64)
                .Field(FIELD(M, m_reserved2), k64).Field(FIELD(M, m_reserved3), k64).END(VCParamExtensionMeter);
        Layout("VCParamExtensionMeterWithClip").Base(BASE(VCParamExtensionMeterWithClip, VCParamExtensionMeter), meter)
            .Field(FIELD(M, m_lastClipLevel), k64).Field(FIELD(M, m_reserved), k64).END(VCParamExtensionMeterWithClip);
        // Adds no data of its own, so its size must equal the meter's.
        Layout("VCParamExtensionAttenuationMeter")
            .Base(BASE(VCParamExtensionAttenuationMeter, VCParamExtensionMeter), meter)
            .END(VCParamExtensionAttenuationMeter);
    }
};

TEST(FrameworkLayout, ValueTypesXmlParametersAlgorithmPresetsAndMeters)
{
    // The class has no Table call, so it must have no virtual functions: a table pointer would
    // push the single field from 0 to 8.
    Layout("VCFourCC").Field(FIELD(VCFourCC, value), k32).END(VCFourCC);
    Layout("UMicroseconds").Field(FIELD(UMicroseconds, count), k64).END(UMicroseconds);
    // Its one field, the error code, is its own to keep.
    EXPECT_EQ(2 * sizeof(void*), sizeof(VUValidatable));
    typedef VCFixedString<63> S63;
    // The buffer has one byte more than the template argument: three 64-bit fields and 64 bytes
    // make 88, and for 127 they make 152.
    Layout("VCFixedString<63>").Field(FIELD(S63, begin), k64).Field(FIELD(S63, limit), k64)
        .Field(FIELD(S63, end), k64).Field(FIELD(S63, buffer), kByte, 64).END(S63);
    typedef VCFixedString<127> S127;
    Layout("VCFixedString<127>").Field(FIELD(S127, begin), k64).Field(FIELD(S127, limit), k64)
        .Field(FIELD(S127, end), k64).Field(FIELD(S127, buffer), kByte, 128).END(S127);
    // The two strings are held by value one after the other, 88 + 152 = 240 bytes. The alias
    // VCAttribute is used in the macros because a template name with a comma would be split into
    // two arguments.
    Layout("VCFixedStringPair<63,127>").Field(FIELD(VCAttribute, name), Exactly<S63>("the name"))
        .Field(FIELD(VCAttribute, value), Exactly<S127>("the value")).END(VCAttribute);
    // Just the total is checked, three 32-bit values, which also shows that long is 32 bits wide
    // on this platform.
    EXPECT_EQ(3 * sizeof(int32_t), sizeof(TRanged<long>));
    Layout("VorlaComplex").Field(FIELD(VorlaComplex, re), kDouble).Field(FIELD(VorlaComplex, im), kDouble)
        .END(VorlaComplex);
    // The 32-bit precision ends at 12, and the double's alignment raises the size to 16. Arrays of
    // this type therefore step by 16.
    Layout("PDoubleWithPrecision").Field(FIELD(PDoubleWithPrecision, value), kDouble)
        .Field(FIELD(PDoubleWithPrecision, precision), k32).END(PDoubleWithPrecision);
    typedef voThread::ThreadMutexInited T;
    Layout("ThreadMutexInited").Field(FIELD(T, handle), k64).END(T);

    // Pin is an ordinary static function, so its expectations count only because a test calls it.
    OpenParser::Pin();

    // The first five are listed by size alone, but the two vectors by exact type, because their
    // elements must be doubles for the header to match.
    Layout("sSCALE_INFO").Field(FIELD(sSCALE_INFO, m_minimum), k64).Field(FIELD(sSCALE_INFO, m_maximum), k64)
        .Field(FIELD(sSCALE_INFO, m_resolution), k64).Field(FIELD(sSCALE_INFO, m_step), k64)
        .Field(FIELD(sSCALE_INFO, m_lastState), k64)
        .Field(FIELD(sSCALE_INFO, m_userStates), Exactly<std::vector<double>>("a standard vector of doubles"))
        .Field(FIELD(sSCALE_INFO, m_userValues), Exactly<std::vector<double>>("a standard vector of doubles"))
        .END(sSCALE_INFO);
    // Compares the size of the whole object with one 32-bit word, so the bit vector can carry
    // neither a length nor a table pointer.
    EXPECT_EQ(sizeof(uint32_t), sizeof(TBitVector<unsigned long>));
    OpenMeter::Pin();

    typedef CVorlaInfo I;
    // The base brings the table pointer, so the class's own fields begin at 8.
    Layout("CVorlaInfo").Base(BASE(I, CXMLable), XmlableShape()).Field(FIELD(I, m_apiVersion), k64)
        .Field(FIELD(I, m_internalVersion), k64)
        .Field(FIELD(I, m_companyInfo), kStrings)
        .Field(FIELD(I, m_algType), k64).Field(FIELD(I, m_fileName), kString).Field(FIELD(I, m_dynamicLibName), kString)
        .Field(FIELD(I, m_pluginName), kString).Field(FIELD(I, m_algName), kString).END(I);
    typedef CProcCodeDesc D;
    // Bytes need no alignment, so the 64-character name starts right after the 16-bit ID, at 14,
    // and ends at 78. Two bytes of padding then bring m_processorFamily to 80. A name of another
    // length would fail on its own size first.
    Layout("CProcCodeDesc").Table().Field(FIELD(D, m_resType), Exactly<VCFourCC>("the resource type"))
        .Field(FIELD(D, m_resID), k16).Field(FIELD(D, m_processFuncName), kByte, 64)
        .Field(FIELD(D, m_processorFamily), k32).Field(FIELD(D, m_internalX), k32).Field(FIELD(D, m_internalY), k32)
        .Field(FIELD(D, m_internalP), k32).Field(FIELD(D, m_maxSampleRate), k32).Field(FIELD(D, m_totalInputs), k32)
        .Field(FIELD(D, m_sideChainInputs), k32).Field(FIELD(D, m_outputs), k32)
        .Field(FIELD(D, m_externBuffDescs), Exactly<std::vector<D::SExternBuffDesc>>("buffer descriptions"))
        .Field(FIELD(D, m_cyclesList), Exactly<std::vector<int32_t>>("cycle counts")).Field(FIELD(D, m_idleResID), k16)
        .Field(FIELD(D, m_idleInternalP), k32).Field(FIELD(D, m_midiInput), Exactly<bool>("the MIDI-input flag"))
        .Field(FIELD(D, m_nsParams), Exactly<D::CNSParamDesc>("the native-processing parameters")).END(D);
    typedef CProcessCodeManager C;
    Layout("CProcessCodeManager").Base(BASE(C, CXMLable), XmlableShape()).Field(FIELD(C, m_descs), kVector)
        .Field(FIELD(C, m_resBase), k16).END(C);
    Layout("SProcessorSpec").Field(FIELD(SProcessorSpec, value), k64).END(SProcessorSpec);
    typedef voMIDI::VorlaMidiEvent E;
    // The four data bytes end at 28, and the table pointer's alignment brings the size to 32.
    Layout("VorlaMidiEvent").Table().Field(FIELD(E, m_port), k32).Field(FIELD(E, m_timeStamp), k32)
        .Field(FIELD(E, m_type), k32).Field(FIELD(E, m_channel), k32).Field(FIELD(E, m_data), kByte, 4).END(E);
    // A bare wrapper round one pointer, so it has the size of that pointer.
    Layout("CPublicAlg").Field(FIELD(CPublicAlg, m_algorithm), Exactly<cALGORITHM*>("the algorithm")).END(CPublicAlg);

    typedef CPresetInfo P;
    // The list opens with unlisted fields, so m_payloads can lie anywhere from the start on. From
    // m_name on each offset is exact again.
    Layout("CPresetInfo").Further().Field(FIELD(P, m_payloads), Exactly<std::vector<sPresetData*>>("payloads"))
        .Field(FIELD(P, m_name), kString).Field(FIELD(P, m_flags), k32).Field(FIELD(P, m_presetVersion), kString)
        .Field(FIELD(P, m_groupType), kString).Field(FIELD(P, m_pluginName), kString)
        .Field(FIELD(P, m_pluginVersion), kString).Field(FIELD(P, m_info), kString)
        .Field(FIELD(P, m_activeSetup), kString).Field(FIELD(P, m_index), k32)
        .Field(FIELD(P, m_genericType), Exactly<VCFourCC>("the generic type")).Field(FIELD(P, m_chosenMenuItemType), k32)
        .Field(FIELD(P, m_resourceType), Exactly<VCFourCC>("the resource type")).Field(FIELD(P, m_resID), k16).END(P);
    typedef sPresetData A;
    // The fields mix two strictnesses: m_valueIndices may have any element type, whereas the
    // values, marks and control data must have the very types given here.
    Layout("sPresetData").Field(FIELD(A, m_setup), k32).Field(FIELD(A, m_version), k32)
        .Field(FIELD(A, m_pluginSpecific), Exactly<std::vector<sPluginSpecific*>>("plug-in-specific blocks"))
        .Field(FIELD(A, m_pluginSpecificXML), Exactly<voXML::CXMLElement>("the plug-in-specific XML"))
        .Field(FIELD(A, m_numParameters), k32).Field(FIELD(A, m_valueIndices), kVector)
        .Field(FIELD(A, m_values), Exactly<std::vector<double>>("the values"))
        .Field(FIELD(A, m_absent), Exactly<std::vector<uint32_t>>("the marks"))
        .Field(FIELD(A, m_controlData), Exactly<std::vector<sPresetControlData>>("the control data"))
        .Field(FIELD(A, m_valueType), kString).Field(FIELD(A, m_reserved), k32)
        .Field(FIELD(A, m_owner), Exactly<CPresetInfo*>("the owner")).END(A);
    Layout("sPresetControlData").Field(FIELD(sPresetControlData, m_name), kString)
        .Field(FIELD(sPresetControlData, m_control), k32).Field(FIELD(sPresetControlData, m_value), k32)
        .Field(FIELD(sPresetControlData, m_flags), k32).END(sPresetControlData);
    // The path's position is left open, but the name must follow it directly and the class must
    // end there.
    Layout("CPresetsFileInfo").Further().Field(FIELD(CPresetsFileInfo, m_path), kPath)
        .Field(FIELD(CPresetsFileInfo, m_name), kString).END(CPresetsFileInfo);
    // The description holds its path, name and two vectors by value, and the just-in-time record
    // below holds a vector of such descriptions.
    Layout("SPresetGroupDesc").Field(FIELD(SPresetGroupDesc, path), kPath).Field(FIELD(SPresetGroupDesc, name), kString)
        .Field(FIELD(SPresetGroupDesc, files), kVector).Field(FIELD(SPresetGroupDesc, presets), kVector)
        .END(SPresetGroupDesc);
    typedef VCDynamicFactoryPreset F;
    Layout("VCDynamicFactoryPreset").Field(FIELD(F, path), kPath).Field(FIELD(F, kind), k32).Field(FIELD(F, name), kString)
        .Field(FIELD(F, group), kString).Field(FIELD(F, index), k32).Field(FIELD(F, flags), k32).END(F);
    typedef CPresetsManager::VCDynamicFactoryPresetsJustInTime J;
    // Pinned before CPresetsManager, which embeds this record by value: a change here would move
    // the manager's fields behind it as well.
    Layout("VCDynamicFactoryPresetsJustInTime").Field(FIELD(J, m_scanned), Exactly<bool>("a flag"))
        .Field(FIELD(J, m_groups), Exactly<std::vector<SPresetGroupDesc>>("the groups"))
        .Field(FIELD(J, m_presets), Exactly<std::vector<VCDynamicFactoryPreset>>("the presets")).END(J);
    typedef CPresetsManager M;
    // Shared by the four file records of the manager, whose own contents are pinned by the
    // CPresetsFileInfo list above.
    const Kind file = Exactly<CPresetsFileInfo>("a CPresetsFileInfo");
    // The manager embeds large records by value, among them an array of two CPresetInfo. Each is
    // checked here as one block, so a growing record fails in its own list, and the offsets here
    // go on from where the header puts it.
    Layout("CPresetsManager").Table().Field(FIELD(M, m_currentSetup), k32)
        .Field(FIELD(M, m_currentPresets), Exactly<CPresetInfo>("a CPresetInfo"), 2).Field(FIELD(M, m_userFile), file)
        .Field(FIELD(M, m_lastLoadedFile), file).Field(FIELD(M, m_lastSavedFile), file)
        .Field(FIELD(M, m_factoryPresets), kVector).Field(FIELD(M, m_userPresets), kVector).Field(FIELD(M, m_menus), kVector)
        .Field(FIELD(M, m_dynamicFactoryPresets), Exactly<J>("the dynamic factory presets"))
        .Field(FIELD(M, m_reserved), k64).Field(FIELD(M, m_defaultPresetFile), file).END(M);
    // The 32-bit command is followed by a 64-bit value, so four bytes of padding lie between them
    // if the string ends on a multiple of eight.
    Layout("CMenuItem").Field(FIELD(CMenuItem, m_text), kString).Field(FIELD(CMenuItem, m_command), k32)
        .Field(FIELD(CMenuItem, m_data), k64).Field(FIELD(CMenuItem, m_type), k32).END(CMenuItem);
    typedef CMenuDescription N;
    Layout("CMenuDescription").Field(FIELD(N, m_title), kString).Field(FIELD(N, m_id), k16).Field(FIELD(N, m_data), k64)
        .Field(FIELD(N, m_items), Exactly<std::vector<CMenuItem>>("the items")).Field(FIELD(N, m_menu), k64).END(N);

    typedef VCMeterManager::sMeter R;
    // The trailing Further leaves the size open. What is pinned is the pointer at 0 and the index
    // at 8; unlisted fields may follow.
    Layout("VCMeterManager::sMeter").Field(FIELD(R, meter), Exactly<VCParamExtensionMeter*>("the meter"))
        .Field(FIELD(R, index), k32).Further().END(R);
    typedef VCMeterManager G;
    // The second of the two 64-bit fields of the library's holds a flag.
    Layout("VCMeterManager").Field(FIELD(G, m_records), Exactly<std::vector<R>>("the records"))
        .Field(FIELD(G, m_autoTrim), kDouble).Field(FIELD(G, m_listener), k64).Field(FIELD(G, m_readResets), kByte)
        .END(G);
    // The empty derived struct adds no data, so measuring it measures the listener, which must
    // consist of its table pointer alone.
    struct Listener : VCMeterManager::Listener
    {
    };
    Layout("VCMeterManager::Listener").Table().END(Listener);
}

// The GUI's base records.

const Shape& DrawableShape()
{
    // The table pointer takes 0 to 7 and the flags 8 to 10; the rectangle, aligned to 2, takes 12
    // to 19. Data thus ends at 20 in an object of 24 bytes, and a derived class may use the last
    // four.
    static const Shape shape = Layout("CDrawable").Table().Field(FIELD(CDrawable, m_visible), kByte)
                                   .Field(FIELD(CDrawable, m_needRefresh), kByte).Field(FIELD(CDrawable, m_hidden), kByte)
                                   .Field(FIELD(CDrawable, m_drawableRect), kRect).END(CDrawable);
    return shape;
}

const Shape& SelectableShape()
{
    // The table pointer and two 32-bit limits fill 16 bytes exactly, so a derived class finds no
    // padding to reuse.
    static const Shape shape = Layout("CSelectable").Table().Field(FIELD(CSelectable, m_minSelection), k32)
                                   .Field(FIELD(CSelectable, m_maxSelection), k32).END(CSelectable);
    return shape;
}

// The selectable home keeps its list of the library's after the selectable.
const Shape& SelectableHomeShape()
{
    // The size is not predicted here, and the shape handed on treats the whole object as occupied.
    static const Shape shape = Layout("CSelectableHome").Base(BASE(CSelectableHome, CSelectable), SelectableShape())
                                   .Further().END(CSelectableHome);
    return shape;
}

const Shape& HoverShape()
{
    typedef VCMouseHover H;
    // Three 32-bit fields end at 20 and the flag at 21. The object is 24 bytes, but a derived
    // class continues from 21.
    static const Shape shape = Layout("VCMouseHover").Table().Field(FIELD(H, m_hoverTime), k32)
                                   .Field(FIELD(H, m_hoverState), k32).Field(FIELD(H, m_previousHoverState), k32)
                                   .Field(FIELD(H, m_measureTime), kByte).END(H);
    return shape;
}




const Shape& StaticTextShape()
{
    typedef VCStaticText T;
    // Two bases mean two table pointers: the XML part at 0 and the drawable part at 8. The
    // drawable's data ends at 8 + 20 = 28, so the 64-bit m_gm goes to 32.
    static const Shape shape =
        Layout("VCStaticText").Base(BASE(T, CXMLable), XmlableShape()).Base(BASE(T, CDrawable), DrawableShape())
            .Field(FIELD(T, m_gm), k64).Field(FIELD(T, m_justification), k32).Field(FIELD(T, m_truncation), k32)
            .Field(FIELD(T, m_textColor), kColor).Field(FIELD(T, m_font), Exactly<VCFontInfo>("the font"))
            .Field(FIELD(T, m_text), kString).Field(FIELD(T, m_renderedText), k64).Field(FIELD(T, m_redraw), kByte)
            .Field(FIELD(T, m_rect), kRect).Field(FIELD(T, m_background), kImage).Field(FIELD(T, m_showOnHover), kByte)
            .END(T);
    return shape;
}

TEST(FrameworkLayout, GuiBaseRecords)
{
    // These four calls run the checks of the base shapes here, though other tests may already have
    // built them.
    DrawableShape();
    SelectableShape();
    SelectableHomeShape();
    HoverShape();
    // The 16-bit ID at 8 is followed without padding by the rectangle at 10 and the point at 18,
    // since both are aligned to 2. The point ends at 22, so the reference goes to 24 and the size
    // is 32.
    Layout("CVOImage").Base(BASE(CVOImage, CXMLable), XmlableShape())
        .Field(FIELD(CVOImage, m_resID), k16).Field(FIELD(CVOImage, m_bounds), kRect)
        .Field(FIELD(CVOImage, m_position), kPoint).Field(FIELD(CVOImage, m_imageRef), k64)
        .END(CVOImage);
    Layout("CVOImageContainer").Field(FIELD(CVOImageContainer, m_images), Exactly<std::vector<CVOImage>>("images"))
        .END(CVOImageContainer);
    // Ends at 20 in 24 bytes. ImageData's first field needs eight-byte alignment, so it cannot use
    // the gap and starts at 24.
    const Shape image = Layout("VCImage").Table().Field(FIELD(VCImage, m_width), k32)
                            .Field(FIELD(VCImage, m_height), k32).Field(FIELD(VCImage, m_rowPixels), k32).END(VCImage);
    Layout("ImageData").Base(BASE(ImageData, VCImage), image).Field(FIELD(ImageData, m_pixels), k64)
        .Field(FIELD(ImageData, m_module), k64).Field(FIELD(ImageData, m_resID), k64)
        .Field(FIELD(ImageData, m_opaque), k64).END(ImageData);
    Layout("VCFontInfo").Table().Field(FIELD(VCFontInfo, m_size), k64)
        .Field(FIELD(VCFontInfo, m_name), kString).Field(FIELD(VCFontInfo, m_weight), k32)
        .Field(FIELD(VCFontInfo, m_style), k32).END(VCFontInfo);
    typedef CGraphicManagerAbs G;
    // No Table call although the class is a base by its name: the surface must lie at 0, and a
    // virtual function added to the header would move everything by eight bytes. The font is
    // embedded, not pointed to.
    Layout("CGraphicManagerAbs").Field(FIELD(G, m_surface), k64)
        .Field(FIELD(G, m_window), Exactly<const VCWindow*>("the window"))
        .Field(FIELD(G, m_initialized), Exactly<bool>("the initialised flag")).Field(FIELD(G, m_drawCount), k32)
        .Field(FIELD(G, m_resContainer), k64).Field(FIELD(G, m_embedded), Exactly<bool>("the embedded flag"))
        .Field(FIELD(G, m_defaultFont), Exactly<VCFontInfo>("the default font")).END(G);
    typedef VCWindow W;
    // The short rectangle fills 16 to 23 exactly, so m_userData follows at 24 without padding.
    Layout("VCWindow").Field(FIELD(W, m_platformWindow), k64).Field(FIELD(W, m_parentWindow), k64)
        .Field(FIELD(W, m_bounds), kRect).Field(FIELD(W, m_userData), k64).Field(FIELD(W, m_reserved1), k64)
        .Field(FIELD(W, m_styles), k32).Field(FIELD(W, m_exStyles), k32).Field(FIELD(W, m_reserved2), k64).END(W);
    Layout("VCEventMessage").Field(FIELD(VCEventMessage, m_message), k64).END(VCEventMessage);
    typedef VCEventData E;
    // Six 16-bit fields end at 12, which suits the 32-bit run that follows without a gap. The
    // button array takes its length from the header's constant, and the single-byte flags pack
    // directly behind it.
    Layout("VCEventData").Field(FIELD(E, m_whereH), k16).Field(FIELD(E, m_whereV), k16)
        .Field(FIELD(E, m_wheelDelta), k16).Field(FIELD(E, m_clickCount), k16).Field(FIELD(E, m_controlID), k16)
        .Field(FIELD(E, m_command), k16)
        .Field(FIELD(E, m_keyCode), k32).Field(FIELD(E, m_character), k32).Field(FIELD(E, m_time), k32)
        .Field(FIELD(E, m_screenH), k32).Field(FIELD(E, m_screenV), k32).Field(FIELD(E, m_repeatCount), k32)
        .Field(FIELD(E, m_mouseButtons), kByte, kMouseButtonCount).Field(FIELD(E, m_shift), kByte)
        .Field(FIELD(E, m_control), kByte).Field(FIELD(E, m_alt), kByte).Field(FIELD(E, m_repeat), kByte)
        .Field(FIELD(E, m_capsLock), kByte)
        .Field(FIELD(E, m_eventType), k32).Field(FIELD(E, m_userData), k64)
        .Field(FIELD(E, m_systemMsg), Exactly<VCEventMessage>("the system message"))
        .Field(FIELD(E, m_modalWindowOnMouseDown), kByte).Field(FIELD(E, m_reserved), k64).END(E);
    typedef VCDispatcherAbs D;
    // The event record is embedded after the table pointer, so any change to VCEventData also
    // moves the dispatcher's later fields.
    const Shape dispatcher =
        Layout("VCDispatcherAbs").Table().Field(FIELD(D, m_event), Exactly<VCEventData>("the event"))
            .Field(FIELD(D, m_userData), k64).Field(FIELD(D, m_callBack), k64).Field(FIELD(D, m_owner), k64)
            .Field(FIELD(D, m_state), k32).END(D);
    // The platform class must add no data: its size is what the abstract dispatcher's data end
    // predicts.
    Layout("VCDispatcherWIN").Base(BASE(VCDispatcherWIN, VCDispatcherAbs), dispatcher).END(VCDispatcherWIN);

    typedef VCControlCreationOptionsBase O;
    // Five 16-bit fields end at 18, so the 64-bit parent goes to 24. The shape is kept for the two
    // option classes below.
    const Shape options = Layout("VCControlCreationOptionsBase").Table().Field(FIELD(O, m_left), k16)
                              .Field(FIELD(O, m_top), k16).Field(FIELD(O, m_width), k16).Field(FIELD(O, m_height), k16)
                              .Field(FIELD(O, m_id), k16).Field(FIELD(O, m_parent), k64).Field(FIELD(O, m_style), k64)
                              .END(O);
    typedef VCListControlCreationOptions L;
    Layout("VCListControlCreationOptions").Base(BASE(L, O), options).Field(FIELD(L, m_items), kList)
        .Field(FIELD(L, m_visibleItems), k16).Field(FIELD(L, m_itemHeight), k16).END(L);
    typedef VCControlCreationOptions C;
    Layout("VCControlCreationOptions").Base(BASE(C, O), options).Field(FIELD(C, m_font), k64)
        .Field(FIELD(C, m_text), kString).Field(FIELD(C, m_className), kString).Field(FIELD(C, m_callBack), k64)
        .Field(FIELD(C, m_userData), k64).Field(FIELD(C, m_readOnly), kByte).END(C);
    // This class has neither a table pointer nor a base, unlike cControl_X, so its handle is at
    // offset 0.
    Layout("VCControl").Field(FIELD(VCControl, m_handle), k64).Field(FIELD(VCControl, m_owner), k64)
        .Field(FIELD(VCControl, m_name), kString).Field(FIELD(VCControl, m_userData), k64).END(VCControl);
    typedef voFM::VCDialogCreationOptions F;
    Layout("VCDialogCreationOptions").Field(FIELD(F, m_fileTypes), kVector).Field(FIELD(F, m_owner), k64)
        .Field(FIELD(F, m_title), kString).Field(FIELD(F, m_defaultName), kString).Field(FIELD(F, m_message), kString)
        .Field(FIELD(F, m_defaultFolder), kPath).Field(FIELD(F, m_flags), k64).END(F);
    typedef voFM::VCDialogReply Y;
    Layout("VCDialogReply").Field(FIELD(Y, m_path), kPath).Field(FIELD(Y, m_accepted), kByte).END(Y);
    Layout("VCLinePattern").Table().Field(FIELD(VCLinePattern, m_on), k32).Field(FIELD(VCLinePattern, m_off), k32)
        .END(VCLinePattern);
    typedef vo::GuiFlags_type V;
    // The vector of bool is a specialisation with a layout of its own, so the general vector kind
    // would be the wrong yardstick here.
    Layout("GuiFlags_type").Field(FIELD(V, m_flags), Exactly<std::vector<bool>>("a standard vector of bool"))
        .Field(FIELD(V, m_bits), k64).END(V);
    // Emptiness is asked for directly because a size of 1 would not prove it: a class with a
    // single byte field has that size too. It rules out data members and virtual functions alike.
    EXPECT_TRUE(std::is_empty<VCCursorUtilities>::value);
    EXPECT_TRUE(std::is_empty<CGeneralSysUtils>::value);
}

// The control base and the control family.

const Shape& ControlShape()
{
    typedef cControl_X C;
    // Three bases bring three table pointers. The selectable part fills 0 to 15, the drawable part
    // starts at 16 and ends at 36, and the hover part starts at 40 and ends at 61, so the
    // registrations begin at 64. Every control class below rests on this shape, so a mistake here
    // shows first in this list.
    static const Shape shape =
        Layout("cControl_X").Base(BASE(C, CSelectable), SelectableShape()).Base(BASE(C, CDrawable), DrawableShape())
            .Base(BASE(C, VCMouseHover), HoverShape())
            .Field(FIELD(C, m_paramData), Exactly<std::vector<VCParamRegistrationData>>("registrations"))
            .Field(FIELD(C, m_controlIndex), k32).Field(FIELD(C, m_automationRefCon1), k32)
            .Field(FIELD(C, m_automationRefCon2), k32).Field(FIELD(C, m_highlight), k64)
            // the lead parameter index, then nine 32-bit fields
            .Field(FIELD(C, m_leadParamIndex), k32).Field(FIELD(C, m_direction), k32).Field(FIELD(C, m_steps), k32)
            .Field(FIELD(C, m_cursorID), k32).Field(FIELD(C, m_disabled), k32).Field(FIELD(C, m_pressed), k32)
            .Field(FIELD(C, m_dragging), k32).Field(FIELD(C, m_selected), k32).Field(FIELD(C, m_drawnFrame), k32)
            .Field(FIELD(C, m_pressInside), k32)
            .Field(FIELD(C, m_dependents), Exactly<std::vector<cControl_X*>>("dependents"))
            .Field(FIELD(C, m_nameList), kStrings)
            .Field(FIELD(C, m_name), kString).Field(FIELD(C, m_gui), k64).Field(FIELD(C, m_userData), k64)
            .Field(FIELD(C, m_image1), kImage).Field(FIELD(C, m_image2), kImage)
            .Field(FIELD(C, m_bitmapList), kImage, 5).Field(FIELD(C, m_sequence), kImage)
            .Field(FIELD(C, m_sequenceFrameHeight), k64)
            .Field(FIELD(C, m_classType), kString).Field(FIELD(C, m_subComp), kString)
            .Field(FIELD(C, m_valueText), kString)
            // the control flags, then fields of the library's
            .Field(FIELD(C, m_controlFlags), k32).Further()
            .Field(FIELD(C, m_generalRect1), kRect).Field(FIELD(C, m_generalRect2), kRect)
            .Field(FIELD(C, m_keyStep), k32).END(C);
    return shape;
}

const Shape& ToggleShape()
{
    // Kept as a function of its own because CIncDec needs this shape as a base. The two images are
    // embedded, one array of two.
    static const Shape shape = Layout("CToggle_X").Base(BASE(CToggle_X, cControl_X), ControlShape())
                                   .Field(FIELD(CToggle_X, m_stateImages), kImage, 2).END(CToggle_X);
    return shape;
}

TEST(FrameworkLayout, ControlBaseAndFamily)
{
    const Shape& control = ControlShape();
    typedef CSlider_X S;
    // Eleven 32-bit fields, then four rectangles that need an alignment of just 2, then the
    // embedded image, which goes to the next multiple of eight.
    Layout("CSlider_X").Base(BASE(S, cControl_X), control).Field(FIELD(S, m_knob), k32)
        .Field(FIELD(S, m_thumbCenterH), k32).Field(FIELD(S, m_thumbCenterV), k32).Field(FIELD(S, m_grabOffsetH), k32)
        .Field(FIELD(S, m_grabOffsetV), k32).Field(FIELD(S, m_pixelsForRange), k32).Field(FIELD(S, m_lastState), k32)
        .Field(FIELD(S, m_trackDrawn), k32).Field(FIELD(S, m_reserved1), k32).Field(FIELD(S, m_reserved2), k32)
        .Field(FIELD(S, m_reserved3), k32).Field(FIELD(S, m_movementArea), kRect).Field(FIELD(S, m_thumbRect), kRect)
        .Field(FIELD(S, m_trackRect), kRect).Field(FIELD(S, m_backgroundPictRect), kRect)
        .Field(FIELD(S, m_thumbImage), kImage).END(S);
    const Shape& toggle = ToggleShape();
    // A single 64-bit field is all that the meter adds to the control base.
    Layout("CVuMeter_X").Base(BASE(CVuMeter_X, cControl_X), control).Field(FIELD(CVuMeter_X, m_level), k64)
        .END(CVuMeter_X);
    typedef CRadioButton_X R;
    // The four 32-bit fields fill two 64-bit units and the four 16-bit ones another, so no padding
    // arises between them.
    Layout("CRadioButton_X").Base(BASE(R, cControl_X), control).Field(FIELD(R, m_reserved1), k64)
        .Field(FIELD(R, m_reserved2), k64).Field(FIELD(R, m_horizontalDivisions), k32)
        .Field(FIELD(R, m_verticalDivisions), k32).Field(FIELD(R, m_pressedCell), k32).Field(FIELD(R, m_drawnCell), k32)
        .Field(FIELD(R, m_cellWidth), k16).Field(FIELD(R, m_cellHeight), k16).Field(FIELD(R, m_reserved3), k16)
        .Field(FIELD(R, m_reserved4), k16).END(R);
    typedef CDigitDisplay_X D;
    // The reserved 16-bit pair is listed so that the run after the 32-bit field is complete and
    // the vector's offset can be predicted.
    Layout("CDigitDisplay_X").Base(BASE(D, cControl_X), control).Field(FIELD(D, m_pixelsForRange), k32)
        .Field(FIELD(D, m_digits), k16).Field(FIELD(D, m_decimals), k16).Field(FIELD(D, m_reserved1), k16)
        .Field(FIELD(D, m_reserved2), k16).Field(FIELD(D, m_texts), kVector).END(D);
    typedef CMarker_X M;
    // Four calls of Further split this list into stretches. Within a stretch offsets are exact;
    // across a gap a field is just required to lie behind the previous one. A field moved inside a
    // stretch is therefore noticed, one added in a gap is not.
    Layout("CMarker_X").Base(BASE(M, cControl_X), control).Field(FIELD(M, m_size16), k16).Further()
        .Field(FIELD(M, m_focused), kByte).Field(FIELD(M, m_reserved1), k64).Field(FIELD(M, m_reserved2), k64)
        .Field(FIELD(M, m_markerRect), kRect).Field(FIELD(M, m_lastDrawn), kRect).Field(FIELD(M, m_selectionRect), kRect)
        .Field(FIELD(M, m_centerH), k32).Field(FIELD(M, m_centerV), k32).Field(FIELD(M, m_width), k32)
        .Field(FIELD(M, m_height), k32)
        // the library's fields, among them the two images
        .Further().Field(FIELD(M, m_normalImage), kImage).Further().Field(FIELD(M, m_selectedImage), kImage)
        .Further().Field(FIELD(M, m_boundsInHome), kRect).Field(FIELD(M, m_index), k32).Field(FIELD(M, m_reserved3), k32)
        .Field(FIELD(M, m_home), Exactly<VCMarkerHome*>("the marker home")).END(M);
    typedef CPopup_X P;
    // The menu, its data and the extended menu are embedded by value. Their own layouts are
    // checked in the menu test, so a fault there can show up here as a shift of later fields.
    Layout("CPopup_X").Base(BASE(P, cControl_X), control).Field(FIELD(P, m_open), kByte).Field(FIELD(P, m_built), kByte)
        .Field(FIELD(P, m_checkCurrent), kByte).Field(FIELD(P, m_registration), k32)
        .Field(FIELD(P, m_menu), Exactly<VCMenu>("the menu")).Field(FIELD(P, m_menuData), Exactly<VCMenuData>("the menu data"))
        .Field(FIELD(P, m_menuEx), Exactly<VCMenuEx>("the extended menu")).END(P);
    typedef X_CMultiField F;
    // The fields vector must hold 32-bit values, as its kind is exact, while the two leading flags
    // are checked by size alone.
    Layout("X_CMultiField").Base(BASE(F, cControl_X), control).Field(FIELD(F, m_editing), kByte)
        .Field(FIELD(F, m_allSelectedOnClick), kByte).Field(FIELD(F, m_fieldImage), kImage)
        .Field(FIELD(F, m_currentField), k32).Field(FIELD(F, m_separator), kString)
        .Field(FIELD(F, m_fields), kInt32s)
        .Field(FIELD(F, m_numSelected), k32).Field(FIELD(F, m_reserved), k32).END(F);
    // Adds no fields, so its size must follow from the control base alone.
    Layout("CButton_X").Base(BASE(CButton_X, cControl_X), control).END(CButton_X);
    typedef CLRB_X B;
    // The two reserved fields separate the channel pair from the arrays: three rectangles, six
    // channel images and three link images, all embedded by value.
    Layout("CLRB_X").Base(BASE(B, cControl_X), control).Field(FIELD(B, m_currentChannel), k16)
        .Field(FIELD(B, m_bothLinked), k16).Field(FIELD(B, m_reserved1), k64).Field(FIELD(B, m_reserved2), k64)
        .Field(FIELD(B, m_channelRects), kRect, 3).Field(FIELD(B, m_channelImages), kImage, 6)
        .Field(FIELD(B, m_linkImages), kImage, 3).Field(FIELD(B, m_channelStates), kVector).END(B);
    typedef VCTimer T;
    // A table pointer, a double and a handle: 24 bytes without padding. It becomes the second base
    // of CIncDec.
    const Shape timer = Layout("VCTimer").Table().Field(FIELD(T, m_interval), kDouble)
                            .Field(FIELD(T, m_platformTimer), k64).END(T);
    typedef CIncDec I;
    // The timer part lies behind all of the toggle's data and has its own table pointer, so
    // converting this control to VCTimer changes the address. The class's own fields start after
    // the timer part.
    Layout("CIncDec").Base(BASE(I, CToggle_X), toggle).Base(BASE(I, VCTimer), timer).Field(FIELD(I, m_reserved1), k64)
        .Field(FIELD(I, m_holding), kByte).Field(FIELD(I, m_up), kByte).Field(FIELD(I, m_repeats), k32)
        .Field(FIELD(I, m_reserved2), k64).Field(FIELD(I, m_firstDelay), k32).Field(FIELD(I, m_repeatDelay), k32)
        .Field(FIELD(I, m_reserved3), k32).END(I);
    typedef CScroller C;
    // The class declares an m_dragging of one byte, which hides the 32-bit field of the same name
    // in cControl_X. FIELD picks the one declared last in the chain, so this entry describes the
    // scroller's own.
    Layout("CScroller").Base(BASE(C, cControl_X), control).Field(FIELD(C, m_pageSize), k32)
        .Field(FIELD(C, m_position), k32).Field(FIELD(C, m_reserved1), k64).Field(FIELD(C, m_reserved2), k64)
        .Field(FIELD(C, m_dragging), kByte).Field(FIELD(C, m_reserved3), k64).Field(FIELD(C, m_reserved4), k64)
        .Field(FIELD(C, m_vertical), kByte).Field(FIELD(C, m_knobRect), kRect).END(C);
    typedef VCSelectionTextWin W;
    // The selection bounds may begin in the padding after m_showOnHover, as they need an alignment
    // of just 4.
    Layout("VCSelectionTextWin").Base(BASE(W, VCStaticText), StaticTextShape()).Field(FIELD(W, m_selectionStart), k32)
        .Field(FIELD(W, m_selectionEnd), k32).END(W);
}

// Graph primitives.

const Shape& GraphDataShape()
{
    typedef VCGraphData G;
    // The base order is the reverse of VCStaticText's: the drawable part comes first and ends at
    // 20, the XML part takes 24 to 31, and m_type starts at 32. Exchanging the bases would break
    // existing pointers to either part.
    static const Shape shape =
        Layout("VCGraphData").Base(BASE(G, CDrawable), DrawableShape()).Base(BASE(G, CXMLable), XmlableShape())
            .Field(FIELD(G, m_type), kString).Field(FIELD(G, m_dataType), kString).Field(FIELD(G, m_points), kVector)
            .Field(FIELD(G, m_gm), k64).END(G);
    return shape;
}

TEST(FrameworkLayout, GraphPrimitives)
{
    // All but the last of the classes tested with this shape differ solely in what follows the
    // common graph data, so an error in that part appears in one place.
    const Shape& data = GraphDataShape();
    Layout("VCDrawGraph_ColorRect").Base(BASE(VCDrawGraph_ColorRect, VCGraphData), data)
        .Field(FIELD(VCDrawGraph_ColorRect, m_fillColor), kColor).END(VCDrawGraph_ColorRect);
    typedef VCDrawGraph_Polygon P;
    // The described points and the drawn points are separate vectors, the first with a fixed
    // element type and the second open.
    Layout("VCDrawGraph_Polygon").Base(BASE(P, VCGraphData), data)
        .Field(FIELD(P, m_pointDescriptions), Exactly<std::vector<sPointDescription>>("points"))
        .Field(FIELD(P, m_drawnPoints), kVector).Field(FIELD(P, m_closed), kByte).Field(FIELD(P, m_thickness), k32)
        .Field(FIELD(P, m_outlineColor), kColor).END(P);
    typedef VCDrawGraph_LineStrip L;
    // The shape is kept because the surround scope is built on the strip, not directly on the
    // graph data.
    const Shape strip = Layout("VCDrawGraph_LineStrip").Base(BASE(L, VCGraphData), data)
                            .Field(FIELD(L, m_antialias), kByte).Field(FIELD(L, m_skipOutside), kByte)
                            .Field(FIELD(L, m_reserved), kByte).Field(FIELD(L, m_thickness), k32)
                            .Field(FIELD(L, m_lineColor), kColor).END(L);
    typedef VCDrawGraph_SurroundScope S;
    Layout("VCDrawGraph_SurroundScope").Base(BASE(S, L), strip).Field(FIELD(S, m_channels), k32).END(S);
    Layout("VCDrawGraph_Text").Base(BASE(VCDrawGraph_Text, VCGraphData), data)
        .Field(FIELD(VCDrawGraph_Text, m_texts), kVector).END(VCDrawGraph_Text);
    typedef VCDrawGraph_ClippedTexture T;
    // The two clip flags are followed by 32-bit sizes, so two bytes of padding lie between them
    // unless the flags start at an odd distance from a multiple of four; the list computes this
    // from the base's data end.
    Layout("VCDrawGraph_ClippedTexture").Base(BASE(T, VCGraphData), data).Field(FIELD(T, m_clipH), kByte)
        .Field(FIELD(T, m_clipV), kByte).Field(FIELD(T, m_width), k32).Field(FIELD(T, m_height), k32)
        .Field(FIELD(T, m_sourceH), k16).Field(FIELD(T, m_sourceV), k16).Field(FIELD(T, m_offsetH), k16)
        .Field(FIELD(T, m_offsetV), k16).Field(FIELD(T, m_frames), k16).Field(FIELD(T, m_resID), k16)
        .Field(FIELD(T, m_reserved), k64).END(T);
    typedef VCDrawGraph_GradientPipe G;
    // Both vectors must hold 32-bit values. The five 32-bit fields at the end leave four bytes of
    // padding in the object's size.
    Layout("VCDrawGraph_GradientPipe").Base(BASE(G, VCGraphData), data).Field(FIELD(G, m_colors), kInt32s)
        .Field(FIELD(G, m_positions), kInt32s).Field(FIELD(G, m_reserved1), k64).Field(FIELD(G, m_reserved2), k64)
        .Field(FIELD(G, m_reserved3), k64).Field(FIELD(G, m_width), k32).Field(FIELD(G, m_a), k32)
        .Field(FIELD(G, m_b), k32).Field(FIELD(G, m_c), k32).Field(FIELD(G, m_d), k32).END(G);
    Layout("VCDrawGraph_LineSeries").Base(BASE(VCDrawGraph_LineSeries, VCGraphData), data)
        .Field(FIELD(VCDrawGraph_LineSeries, m_lines), Exactly<std::vector<sLineDescription>>("lines"))
        .END(VCDrawGraph_LineSeries);

    typedef VCMarkerHome H;
    // Three 32-bit fields end at 20, where the short rectangle fits at once; it ends at 28, so the
    // vector goes to 32.
    const Shape home = Layout("VCMarkerHome").Table().Field(FIELD(H, m_masterMarker), k32)
                           .Field(FIELD(H, m_focusedMarker), k32).Field(FIELD(H, m_reserved), k32)
                           .Field(FIELD(H, m_bounds), kRect).Field(FIELD(H, m_markers), kVector).END(H);
    typedef VCGraph V;
    // The marker home is a second base behind the complete control part, so a VCGraph carries four
    // table pointers: three from the control and one from the home.
    const Shape graph = Layout("VCGraph").Base(BASE(V, cControl_X), ControlShape()).Base(BASE(V, VCMarkerHome), home)
                            .Field(FIELD(V, m_plotRect), kRect).Field(FIELD(V, m_drawnPlot), kRect)
                            .Field(FIELD(V, m_verticalAxisParam), k32).Field(FIELD(V, m_background), kImage)
                            .Field(FIELD(V, m_graphData), k64).END(V);
    typedef VCZoomVerticesGraph Z;
    // Three flags sit behind the zoom rectangle, and the next rectangle is aligned to 2, which
    // leaves one byte of padding. The view is checked as a block of 17 values of 64 bits.
    Layout("VCZoomVerticesGraph").Base(BASE(Z, VCGraph), graph).Field(FIELD(Z, m_zoomLevel), k32)
        .Field(FIELD(Z, m_zoomRect), kRect).Field(FIELD(Z, m_zooming), kByte).Field(FIELD(Z, m_panning), kByte)
        .Field(FIELD(Z, m_reserved1), kByte).Field(FIELD(Z, m_visibleRect), kRect).Field(FIELD(Z, m_reserved2), k64)
        .Field(FIELD(Z, m_view), k64, 17).END(Z);
    typedef VCGraphZoomRange R;
    // Eight doubles, 64 bytes, with the data rectangle before the view rectangle; exact kinds keep
    // integers out.
    Layout("VCGraphZoomRange").Field(FIELD(R, dataLeft), kDouble).Field(FIELD(R, dataTop), kDouble)
        .Field(FIELD(R, dataRight), kDouble).Field(FIELD(R, dataBottom), kDouble).Field(FIELD(R, viewLeft), kDouble)
        .Field(FIELD(R, viewTop), kDouble).Field(FIELD(R, viewRight), kDouble).Field(FIELD(R, viewBottom), kDouble)
        .END(R);
}

// Menus, toolbar commands and undo.

const Shape& BarListenerShape()
{
    struct Listener : VCSystemBarListener
    {
    };
    // Kept as a shape because the GUI class uses this listener as its second base. The local empty
    // struct stands for it without adding data.
    static const Shape shape = Layout("VCSystemBarListener").Table().END(Listener);
    return shape;
}

TEST(FrameworkLayout, MenusToolbarAndUndo)
{
    typedef VCMenuData D;
    // The root item is embedded behind the 64-bit ID, so the data object contains its first item
    // rather than pointing to it.
    Layout("VCMenuData").Table().Field(FIELD(D, m_chosenID), k64)
        .Field(FIELD(D, m_root), Exactly<VCMenuItemData>("the root item")).END(D);
    typedef VCMenu M;
    // The two pointers are checked by exact type, while the platform menu and the last chosen item
    // are checked by width.
    const Shape menu = Layout("VCMenu").Table().Field(FIELD(M, m_items), kVector).Field(FIELD(M, m_subMenus), kVector)
                           .Field(FIELD(M, m_menu), k64)
                           .Field(FIELD(M, m_resContainer), Exactly<VTResContainerType*>("the resource container"))
                           .Field(FIELD(M, m_window), Exactly<VCWindow*>("the window")).Field(FIELD(M, m_lastChosen), k64)
                           .END(M);
    // The toolbar menu must add no data to VCMenu.
    Layout("VCToolBarMenu").Base(BASE(VCToolBarMenu, VCMenu), menu).END(VCToolBarMenu);
    typedef VCMenuEx X;
    // Holds a menu and menu data by value, plus a pointer to the data in use. That pointer is a
    // field of its own, so it may refer to data outside the object.
    Layout("VCMenuEx").Table().Field(FIELD(X, m_menu), Exactly<VCMenu>("a VCMenu"))
        .Field(FIELD(X, m_ownData), Exactly<VCMenuData>("a VCMenuData"))
        .Field(FIELD(X, m_menuData), Exactly<VCMenuData*>("the menu data in use")).Field(FIELD(X, m_reserved), k64)
        .END(X);

    BarListenerShape();
    // The exact list type matters, since the broadcaster's elements have to be listener pointers.
    Layout("VCSystemBarBroadcaster").Table()
        .Field(FIELD(VCSystemBarBroadcaster, m_listeners), Exactly<std::list<VCSystemBarListener*>>("listeners"))
        .END(VCSystemBarBroadcaster);

    const Shape abs = Layout("VCUndoManagerAbs").Table().END(voUndo::VCUndoManagerAbs);
    typedef voUndo::VCUndoManager U;
    // Unlisted fields lie between the clean count and the pending events, so that set is required
    // merely to come later; nothing may follow it but padding.
    Layout("VCUndoManager").Base(BASE(U, voUndo::VCUndoManagerAbs), abs).Field(FIELD(U, m_undoStack), kList)
        .Field(FIELD(U, m_redoStack), kList).Field(FIELD(U, m_undoLevel), k32).Field(FIELD(U, m_cleanCount), k32)
        .Further().Field(FIELD(U, m_pendingEvents), Exactly<std::set<std::string>>("the pending events")).END(U);
    typedef voUndo::Command K;
    // The command's 32-bit ID lies between a string and a set, both of which need stricter
    // alignment, so four bytes of padding follow it.
    const Shape command = Layout("Command").Table().Field(FIELD(K, m_name), kString).Field(FIELD(K, m_id), k32)
                              .Field(FIELD(K, m_events), Exactly<std::set<std::string>>("the events")).END(K);
    typedef voUndo::VCUndoCommandPreset P;
    Layout("VCUndoCommandPreset").Base(BASE(P, K), command).Field(FIELD(P, m_algorithm), k64)
        .Field(FIELD(P, m_setup), k64).END(P);
}

// The standard GUI base.

TEST(FrameworkLayout, StandardGuiBase)
{
    // Measured through an empty derived struct, as the other listener interfaces are.
    struct Listener : VCAlgorithmListener
    {
    };
    const Shape algorithmListener = Layout("VCAlgorithmListener").Table().END(Listener);

    typedef CStandardGUI_X G;
    // One general kind for all vectors of pointers whose element type the list leaves open.
    const Kind pointers = Like<std::vector<void*>>("a standard vector of pointers");
    // Five bases give five table pointers, in the order in which the table test lists them. The
    // first own field is a 16-bit value, and it goes into the drawable part's padding: with that
    // part at X its data ends at X + 20, so the field lies there and not at X + 24. Vectors,
    // rectangles and flags then alternate, which is why one inserted field would shift most of
    // what follows.
    Layout("CStandardGUI_X").Base(BASE(G, VCAlgorithmListener), algorithmListener)
        .Base(BASE(G, VCSystemBarListener), BarListenerShape()).Base(BASE(G, CSelectableHome), SelectableHomeShape())
        .Base(BASE(G, CXMLable), XmlableShape()).Base(BASE(G, CDrawable), DrawableShape())
        .Field(FIELD(G, m_descriptionVersion), k16)
        .Field(FIELD(G, m_controls), Exactly<std::vector<cControl_X*>>("the controls"))
        .Field(FIELD(G, m_textWindows), pointers)
        // six 64-bit fields, the sixth the algorithm
        .Field(FIELD(G, m_dispatcher), k64).Field(FIELD(G, m_trackedControl), k64).Field(FIELD(G, m_hoverControl), k64)
        .Field(FIELD(G, m_selectedControl), k64).Field(FIELD(G, m_lastClickTime), k64)
        .Field(FIELD(G, m_algorithm), Exactly<cALGORITHM*>("the algorithm"))
        .Field(FIELD(G, m_active), kByte).Field(FIELD(G, m_dragSelecting), kByte).Field(FIELD(G, m_viewRect), kRect)
        .Field(FIELD(G, m_hasView), kByte).Field(FIELD(G, m_hatchRect), kRect)
        .Field(FIELD(G, m_windowOrigin), kPoint)
        .Field(FIELD(G, m_guiFlags), Exactly<vo::GuiFlags_type>("the GUI flags"))
        .Field(FIELD(G, m_trackingMouse), kByte).Field(FIELD(G, m_lastMouseH), k32).Field(FIELD(G, m_lastMouseV), k32)
        .Field(FIELD(G, m_selectRect), kRect).Field(FIELD(G, m_undoSerial), k64).Field(FIELD(G, m_trackButton), k32)
        .Field(FIELD(G, m_wheelRest), k32)
        .Field(FIELD(G, m_graphData), pointers).Field(FIELD(G, m_windowBound), kByte)
        .Field(FIELD(G, m_undoManager), Exactly<voUndo::VTUndoManagerType*>("the undo manager"))
        .Field(FIELD(G, m_undoRecording), k32).Field(FIELD(G, m_aboutImage), kImage)
        .Field(FIELD(G, m_tabHorizontal), pointers)
        .Field(FIELD(G, m_dragSelect), Exactly<bool>("the drag-select flag")).Field(FIELD(G, m_needFullRedraw), kByte)
        .Field(FIELD(G, m_embeddedGraphicManager), Exactly<bool>("the embedded-graphic-manager flag"))
        // eight 64-bit fields, a 32-bit field, two 64-bit fields, two rectangles, a 32-bit field, a vector
        .Field(FIELD(G, m_cursors), k64, 4).Field(FIELD(G, m_subclassedWindow), k64).Field(FIELD(G, m_paintCount), k64)
        .Field(FIELD(G, m_redrawCount), k64).Field(FIELD(G, m_own), k64).Field(FIELD(G, m_numDirty), k32)
        .Field(FIELD(G, m_popupOpen), k64).Field(FIELD(G, m_reserved13b), k64).Field(FIELD(G, m_dirtyBounds), kRect)
        .Field(FIELD(G, m_lastRedraw), kRect).Field(FIELD(G, m_keySelection), k32).Field(FIELD(G, m_tabVertical), pointers)
        .Field(FIELD(G, m_resContainer), Exactly<VTResContainerType*>("the resource container"))
        .Field(FIELD(G, m_pressedToolbarButton), Exactly<X_CToolbarButton*>("the pressed toolbar button"))
        .Field(FIELD(G, m_GM), Exactly<CGraphicManagerAbs*>("the drawing context"))
        .Field(FIELD(G, m_pluginWindow), Exactly<VCWindow*>("the plug-in window"))
        .Field(FIELD(G, m_dirtyRects), kVector).Field(FIELD(G, m_undoBefore), kVector)
        .Field(FIELD(G, m_buildTraces), kStrings)
        .END(G);
}

// The tables' lengths.

// Ends a probe's group of tables: its table comes last.
struct Tail
{
    // Having a virtual function gives the struct a table of its own, and that table is the
    // landmark at which counting stops.
    virtual void Mark() {}
};

// The platform lays the tables of a class's parts out one after another, each after the part's
// offset from the whole object and the class's type record; the probe's tail part comes last.
template <class T>
struct Probe : T, Tail
{
    using T::T;
};

// How many entries each table of the class holds, its primary table's first.
template <class T, class... A>
std::vector<long> TableEntries(A&&... args)
{
    // The probe inherits the constructors of T, so it takes the same arguments. Its destructor
    // runs on return, so classes whose constructors need a context or algorithm require that
    // object to outlive the call.
    Probe<T> probe(std::forward<A>(args)...);
    // The object's first word points at the first function entry of the primary table. Reading on
    // from there crosses into the tables of the other parts, because they lie in one block.
    void* const* entries = *reinterpret_cast<void* const* const*>(&probe);
    // Each table of the block refers to the type record of the whole object, not of the part, so
    // this one address marks the head of every table.
    const void* type = &typeid(Probe<T>);
    // A part's table stores the distance back to the whole object, so the tail's table is
    // recognised by the negative of this value.
    const intptr_t tail = reinterpret_cast<char*>(static_cast<Tail*>(&probe)) - reinterpret_cast<char*>(&probe);
    std::vector<long> counts;
    long start = 0;
    // Starts at 1 because a head consists of two entries, the offset and then the type record, and
    // entries[i - 1] must exist. The bound keeps a scan without a tail from running on.
    for (long i = 1; i < 512; ++i) {
        if (entries[i] != type)
            continue;
        // The functions of the finished table lie from start to i - 2. With eight functions at 0
        // to 7, the offset is at 8 and the type record at 9, so the count is 9 - 1 - 0 = 8 and the
        // next table starts at 10.
        counts.push_back(i - 1 - start);
        start = i + 1;
        // This head belongs to the tail, so the counts are complete. The test comes after the push
        // because the table just before the tail still has to be recorded, and the tail's own
        // entry is left out.
        if (reinterpret_cast<intptr_t>(entries[i - 1]) == -tail)
            return counts;
    }
    // Reached when the bound is hit first; the counts gathered so far are returned, and the test
    // has already failed.
    ADD_FAILURE() << "no end to the tables of " << typeid(T).name();
    return counts;
}

// A table as its class's list gives it: its slots, whether slot 0 is the destructor (held twice
// here, for the complete and the deleting object), and the operations of the class that take
// another part's slot (this platform repeats them at the primary table's end).
struct Table
{
    // Counts the destructor once, as the class lists do; the second entry for it is added when the
    // expected number is worked out.
    long slots;
    bool destructor;
    long repeated;
};

// Seven slots and the second destructor entry make eight entries. The hover part has two, both for
// its destructor, and the XML part has four.
const Table kDrawablePart{7, true, 0};
const Table kHoverPart{1, true, 0};
const Table kXmlablePart{3, true, 0};

struct TableRow
{
    // One row sets the measured lengths beside the listed tables. Both go in the order of the
    // class's parts, so the first element belongs to the primary table.
    const char* cls;
    std::vector<long> entries;
    std::vector<Table> tables;
};

TEST(FrameworkLayout, EachTableHasTheSlotsItsListGivesAndNoMore)
{
    // The text windows take a drawing context in their constructors, so one is kept alive for the
    // whole test.
    CGraphicManagerAbs gm;
    auto container = smallplugin::Container();
    // Each control: the primary table, then its drawable and hover parts'.
    auto control = [](long slots, long repeated = 0) {
        // The selectable part shares the control's primary table, so a plain control has three
        // tables and not four.
        return std::vector<Table>{{slots, true, repeated}, kDrawablePart, kHoverPart};
    };
    // The presets manager is built on an algorithm, which therefore has to exist before the rows
    // are made.
    cALGORITHM algorithm(smallplugin::Component(), container.get());
    // Building the array does the measuring: every TableEntries call constructs its probe, counts
    // and destroys it, all before the loop starts. The cALGORITHM row, for example, expects 69 + 1
    // + 1 = 71 entries and then 4 + 1 = 5. The GUI row expects 49 + 0 + 19 = 68, then 13, 10, 4
    // and 8.
    const TableRow rows[] = {
        {"VUValidatable", TableEntries<VUValidatable>(), {{2, true, 0}}},
        {"CXMLable", TableEntries<CXMLable>(), {kXmlablePart}},
        {"expatpp", TableEntries<expatpp>(), {{8, true, 0}}},
        {"VCParamExtensionMeter", TableEntries<VCParamExtensionMeter>(), {{14, true, 0}}},
        {"VCParamExtensionMeterWithClip", TableEntries<VCParamExtensionMeterWithClip>(), {{14, true, 0}}},
        {"VCParamExtensionAttenuationMeter", TableEntries<VCParamExtensionAttenuationMeter>(), {{14, true, 0}}},
        // The meter listener's destructor is its last slot.
        {"VCMeterManager::Listener", TableEntries<VCMeterManager::Listener>(), {{4, true, 0}}},
        // The meter listener part's UpdateMeterDisplay is the algorithm base's own.
        {"cALGORITHM", TableEntries<cALGORITHM>(smallplugin::Component(), container.get()), {{69, true, 1}, {4, true, 0}}},
        {"CPresetsManager", TableEntries<CPresetsManager>(CPublicAlg(&algorithm)), {{24, true, 0}}},
        {"CDrawable", TableEntries<CDrawable>(), {kDrawablePart}},
        {"CSelectable", TableEntries<CSelectable>(), {{7, true, 0}}},
        {"CSelectableHome", TableEntries<CSelectableHome>(), {{9, true, 0}}},
        {"VCMouseHover", TableEntries<VCMouseHover>(), {kHoverPart}},
        {"CVOImage", TableEntries<CVOImage>(), {kXmlablePart}},
        {"VCDispatcherWIN", TableEntries<VCDispatcherWIN>(), {{4, true, 0}}},
        // The drawable part's SetDrawableRect is the text window's own.
        {"VCStaticText", TableEntries<VCStaticText>(gm), {{4, true, 1}, kDrawablePart}},
        {"VCSelectionTextWin", TableEntries<VCSelectionTextWin>(gm), {{4, true, 1}, kDrawablePart}},
        {"cControl_X", TableEntries<cControl_X>(nullptr), control(47)},
        {"CSlider_X", TableEntries<CSlider_X>(nullptr), control(48)},
        {"CToggle_X", TableEntries<CToggle_X>(nullptr), control(47)},
        {"CVuMeter_X", TableEntries<CVuMeter_X>(nullptr), control(47)},
        {"CRadioButton_X", TableEntries<CRadioButton_X>(nullptr), control(47)},
        {"CDigitDisplay_X", TableEntries<CDigitDisplay_X>(nullptr), control(47)},
        {"CMarker_X", TableEntries<CMarker_X>(nullptr), control(49)},
        {"CPopup_X", TableEntries<CPopup_X>(nullptr), control(50)},
        {"X_CMultiField", TableEntries<X_CMultiField>(nullptr), control(47)},
        {"CButton_X", TableEntries<CButton_X>(nullptr), control(47)},
        {"CLRB_X", TableEntries<CLRB_X>(nullptr), control(47)},
        // The timer part's tick is the control's own.
        {"CIncDec", TableEntries<CIncDec>(nullptr), {{48, true, 1}, kDrawablePart, kHoverPart, {4, true, 0}}},
        {"CScroller", TableEntries<CScroller>(nullptr), control(47)},
        {"VCGraphData", TableEntries<VCGraphData>(), {{10, true, 0}, kXmlablePart}},
        {"VCDrawGraph_LineStrip", TableEntries<VCDrawGraph_LineStrip>(), {{10, true, 0}, kXmlablePart}},
        {"VCMarkerHome", TableEntries<VCMarkerHome>(), {{10, true, 0}}},
        {"VCGraph", TableEntries<VCGraph>(nullptr), {{49, true, 0}, kDrawablePart, kHoverPart, {10, true, 0}}},
        // The marker-home part's RequestGraphicRefresh is the zoomable graph's own.
        {"VCZoomVerticesGraph", TableEntries<VCZoomVerticesGraph>(nullptr),
         {{49, true, 1}, kDrawablePart, kHoverPart, {10, true, 0}}},
        {"VCSystemBarListener", TableEntries<VCSystemBarListener>(), {{13, false, 0}}},
        {"VCSystemBarBroadcaster", TableEntries<VCSystemBarBroadcaster>(), {{13, false, 0}}},
        {"VCUndoManager", TableEntries<voUndo::VCUndoManager>(), {{17, true, 0}}},
        {"VCUndoCommandPreset", TableEntries<voUndo::VCUndoCommandPreset>("preset", 1u, nullptr, eSetupA),
         {{5, true, 0}}},
        {"VCAlgorithmListener", TableEntries<VCAlgorithmListener>(), {{4, false, 0}}},
        // The GUI's primary table has no destructor; the toolbar commands, its selectable home's
        // BuildSelectableListSelf, its drawable's two SetRefresh and SetVisible(region), and the
        // destructor of its other parts are its own.
        {"CStandardGUI_X", TableEntries<CStandardGUI_X>(container.get()),
         {{49, false, 13 + 1 + 3 + 2}, {13, false, 0}, {9, true, 0}, kXmlablePart, kDrawablePart}},
    };
    for (const TableRow& row : rows) {
        std::vector<long> expected;
        // Turns listed slots into real entries: a destructor takes two places but is listed as one
        // slot, and repeated operations are added at the end.
        for (const Table& table : row.tables)
            expected.push_back(table.slots + (table.destructor ? 1 : 0) + table.repeated);
        // Comparing whole vectors also checks how many tables there are, so a base added to or
        // dropped from a class fails even if the remaining lengths agree.
        EXPECT_EQ(expected, row.entries) << row.cls << "'s tables, the primary one first";
    }
}

} // namespace
