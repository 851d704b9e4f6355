// Preset headers and payloads, and reading a preset from its description.
#include "PresetModel.h"

#include <sstream>

#include "Algorithm.h"
#include "Descriptions.h"

// Holds presets as headers with payloads, copies them deeply and fills them from an XML element. A
// CPresetInfo owns its source element and its payloads, and a payload points back to its preset
// through m_owner. ReadPresetInfo needs m_source and the load flags set beforehand, since the
// flags decide which parts ReadPayload takes. It reads the header straight into the preset but
// builds the payloads aside, and they replace the earlier ones once the whole description has
// parsed.
sPluginSpecific::sPluginSpecific() {}
sPluginSpecific::sPluginSpecific(const sPluginSpecific& other) = default;
sPluginSpecific& sPluginSpecific::operator=(const sPluginSpecific& other) = default;
sPluginSpecific::~sPluginSpecific() {}

bool sPluginSpecific::IsSameData(const sPluginSpecific& a, const sPluginSpecific& b)
{
    return a.m_descriptors == b.m_descriptors;
}

// A setup of -1 means neither A nor B, the same value ReadPayload gives for CURRENT.
sPresetData::sPresetData(CPresetInfo* owner)
    : m_setup(-1),
      m_version(-1),
      m_pluginSpecificXML("PluginSpecificXMLData", ""),
      m_numParameters(0),
      m_reserved(0),
      m_owner(owner)
{
}

sPresetData::sPresetData(const sPresetData& other)
    : m_setup(other.m_setup),
      m_version(other.m_version),
      m_pluginSpecificXML(other.m_pluginSpecificXML),
      m_numParameters(other.m_numParameters),
      m_valueIndices(other.m_valueIndices),
      m_values(other.m_values),
      m_absent(other.m_absent),
      m_controlData(other.m_controlData),
      m_valueType(other.m_valueType),
      m_reserved(other.m_reserved),
      m_owner(other.m_owner)
{
    // The blocks are held by pointer, so each is cloned; copying the pointers would leave two
    // payloads sharing one block.
    for (const sPluginSpecific* block : other.m_pluginSpecific)
        m_pluginSpecific.push_back(new sPluginSpecific(*block));
}

sPresetData& sPresetData::operator=(const sPresetData& other)
{
    if (this == &other)
        return *this;
    // The copy allocates its blocks before this payload is touched, so a failed allocation leaves
    // the payload as it was. The swaps then take the new contents and leave the old block pointers
    // with copy.
    sPresetData copy(other);
    m_setup = copy.m_setup;
    m_version = copy.m_version;
    m_pluginSpecific.swap(copy.m_pluginSpecific);
    m_pluginSpecificXML = copy.m_pluginSpecificXML;
    m_numParameters = copy.m_numParameters;
    m_valueIndices.swap(copy.m_valueIndices);
    m_values.swap(copy.m_values);
    m_absent.swap(copy.m_absent);
    m_controlData.swap(copy.m_controlData);
    m_valueType.swap(copy.m_valueType);
    m_reserved = copy.m_reserved;
    m_owner = copy.m_owner;
    return *this;
}

bool sPresetData::IsSameData(const sPresetData& a, const sPresetData& b)
{
    // The block counts are compared first because the last loop indexes b's blocks up to a's
    // count; with unequal counts, same is false and that loop does not run.
    bool same = a.m_pluginSpecific.size() == b.m_pluginSpecific.size() && a.m_setup == b.m_setup &&
                a.m_version == b.m_version &&
                voXML::XMLElementsEqual(&a.m_pluginSpecificXML, &b.m_pluginSpecificXML);
    const size_t shorter = a.m_values.size() < b.m_values.size() ? a.m_values.size() : b.m_values.size();
    for (size_t i = 0; same && i < shorter; ++i)
        same = a.m_values[i] == b.m_values[i];
    for (size_t i = 0; same && i < a.m_pluginSpecific.size(); ++i)
        same = sPluginSpecific::IsSameData(*a.m_pluginSpecific[i], *b.m_pluginSpecific[i]);
    return same;
}

CPresetInfo::CPresetInfo()
    : m_source(nullptr),
      m_flags(0),
      m_index(0),
      m_genericType(VCFourCC()),
      m_chosenMenuItemType(eMenuItemNone),
      m_resourceType(VCFourCC()),
      m_resID(-1)
{
}

// CopyFrom sets m_source only when the other preset has one, so the pointer must be null
// beforehand.
CPresetInfo::CPresetInfo(const CPresetInfo& other) : m_source(nullptr)
{
    CopyFrom(other);
}

CPresetInfo& CPresetInfo::operator=(const CPresetInfo& other)
{
    if (this != &other) {
        // CopyFrom appends payloads and does not release anything, so the old payloads and source
        // go first. The self-check above matters: without it, this would delete the data about to
        // be copied.
        ClearPayloads();
        delete m_source;
        m_source = nullptr;
        CopyFrom(other);
    }
    return *this;
}

CPresetInfo::~CPresetInfo()
{
    ClearPayloads();
    delete m_source;
}

void CPresetInfo::ClearPayloads()
{
    for (sPresetData* payload : m_payloads)
        delete payload;
    // Without the clear, the vector would keep dangling pointers, which a later copy or the
    // destructor would delete again.
    m_payloads.clear();
}

// Payloads are copied whole and belong to the copy.
void CPresetInfo::CopyFrom(const CPresetInfo& other)
{
    if (other.m_source != nullptr)
        m_source = new voXML::CXMLElement(*other.m_source);
    for (const sPresetData* payload : other.m_payloads) {
        m_payloads.push_back(new sPresetData(*payload));
        // The payload's copy constructor carries over the other preset's m_owner, so the back
        // pointer is set to this preset here.
        m_payloads.back()->m_owner = this;
    }
    m_name = other.m_name;
    m_flags = other.m_flags;
    m_presetVersion = other.m_presetVersion;
    m_groupType = other.m_groupType;
    m_pluginName = other.m_pluginName;
    m_pluginVersion = other.m_pluginVersion;
    m_info = other.m_info;
    m_activeSetup = other.m_activeSetup;
    m_index = other.m_index;
    m_genericType = other.m_genericType;
    m_chosenMenuItemType = other.m_chosenMenuItemType;
    m_resourceType = other.m_resourceType;
    m_resID = other.m_resID;
}

// Changes the load flags alone; others, such as ePresetFactory or ePresetReadOnly, are not named
// here. ReadPresetInfo skips a payload part whose flag is off.
void CPresetInfo::SetAllLoadFlags(bool on)
{
    for (EPresetInfoFlags flag : {ePresetLoadParameters, ePresetLoadPluginSpecific, ePresetLoadPluginSpecificXML,
                                  ePresetLoadControlData})
        SetFlag(flag, on);
}

CPresetsFileInfo::CPresetsFileInfo() : m_kind(0) {}
CPresetsFileInfo::CPresetsFileInfo(const CPresetsFileInfo& other) = default;
CPresetsFileInfo& CPresetsFileInfo::operator=(const CPresetsFileInfo& other) = default;
CPresetsFileInfo::~CPresetsFileInfo() {}

namespace {

using voXML::CXMLElement;

// "0 4 * 32": one value per word, "*" where the preset holds none.
bool ReadValues(const std::string& text, sPresetData& payload)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        double value = 0.0;
        const bool absent = word == "*";
        if (!absent && !voDesc::ParseNumber(word, value))
            return false;
        // An absent word still takes a place, so positions match parameter numbers. "0 4 * 32"
        // gives values 0, 4, 0, 32 and absent marks 0, 0, 1, 0, with a count of 4.
        payload.m_values.push_back(value);
        payload.m_absent.push_back(absent ? 1u : 0u);
    }
    payload.m_numParameters = static_cast<uint32_t>(payload.m_values.size());
    return true;
}

// <PresetData Setup="CURRENT|A|B"> with Parameters, PluginSpecific and PluginSpecificXMLData.
bool ReadPayload(const CXMLElement& element, CPresetInfo& preset, sPresetData& payload)
{
    const char* setup = element.FindAttribute("Setup");
    const std::string setupText = setup != nullptr ? setup : "CURRENT";
    // Text other than "A" or "B", including a missing attribute, gives -1.
    payload.m_setup = setupText == "A" ? eSetupA : setupText == "B" ? eSetupB : -1;
    for (const CXMLElement* child : element.GetChildren()) {
        if (child->m_name.compare("Parameters") == 0 && preset.GetFlag(ePresetLoadParameters)) {
            const char* type = child->FindAttribute("Type");
            payload.m_valueType = type != nullptr ? type : "RealWorld";
            // Values are real-world values; no other kind is written for this plug-in.
            if (payload.m_valueType != "RealWorld" || !ReadValues(child->GetValue(), payload))
                return false;
        } else if (child->m_name.compare("PluginSpecific") == 0 && preset.GetFlag(ePresetLoadPluginSpecific)) {
            // The block keeps the element's attributes as its descriptors; they are not
            // interpreted or checked here.
            sPluginSpecific* block = new sPluginSpecific;
            block->m_descriptors = child->GetAttribVec();
            payload.m_pluginSpecific.push_back(block);
        } else if (child->m_name.compare("PluginSpecificXMLData") == 0 &&
                   preset.GetFlag(ePresetLoadPluginSpecificXML)) {
            // The children are cloned because the originals stay in the preset's source element,
            // which can be read again later.
            for (const CXMLElement* data : child->GetChildren())
                payload.m_pluginSpecificXML.AddChild(new CXMLElement(*data));
        }
    }
    return true;
}

} // namespace

// <Preset Name GenericType> with PresetHeader (PluginName, PluginVersion, ReadOnly) and one
// PresetData per payload. The header is always read; the payloads as far as the load flags say.
long CPresetAPI::ReadPresetInfo(const CPublicAlg&, CPresetInfo& preset, VCFourCC type)
{
    const CXMLElement* source = preset.m_source;
    if (source == nullptr)
        return kPresetNoSuchPreset;
    VCFourCC generic;
    const char* genericText = source->FindAttribute("GenericType");
    // A missing GenericType is accepted, but one that does not parse is an error. Both type checks
    // come before the header is written, so these failures leave the preset unchanged.
    if (genericText != nullptr && !voDesc::ParseFourCC(genericText, generic))
        return kPresetMalformed;
    // A default type asks for no particular kind and accepts whatever the description names.
    if (type != VCFourCC() && genericText != nullptr && generic != type)
        return kPresetWrongType;

    const char* name = source->FindAttribute("Name");
    preset.SetPresetName(name != nullptr ? name : "");
    if (genericText != nullptr)
        preset.SetGenericType(generic);
    const CXMLElement* header = source->FindChild("PresetHeader");
    preset.SetPluginName(voDesc::ChildText(header, "PluginName"));
    preset.SetPluginVersion(voDesc::ChildText(header, "PluginVersion"));
    // The flag is set or cleared on each read; text other than exactly "true" clears it.
    preset.SetFlag(ePresetReadOnly, voDesc::ChildText(header, "ReadOnly") == "true");

    std::vector<sPresetData*> payloads;
    bool ok = true;
    for (const CXMLElement* child : source->GetChildren()) {
        if (!ok || child->m_name.compare("PresetData") != 0)
            continue;
        // The payload joins the vector before it is read, so the cleanup below also frees the one
        // that failed. After a failure, the loop skips the remaining children.
        payloads.push_back(new sPresetData(&preset));
        ok = ReadPayload(*child, preset, *payloads.back());
    }
    // A read replaces the payloads of an earlier one; a failed read leaves them.
    if (!ok) {
        for (sPresetData* payload : payloads)
            delete payload;
        return kPresetMalformed;
    }
    // Reached only after the new payloads have parsed. The old ones are deleted and the vector
    // emptied before the new ones are handed over, so no deleted pointer stays in it.
    for (sPresetData* old : *preset.GetPresetDataVec())
        delete old;
    preset.GetPresetDataVec()->clear();
    for (sPresetData* payload : payloads)
        preset.SetPresetData(payload);
    return 0;
}
