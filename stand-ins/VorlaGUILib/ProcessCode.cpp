// Process-code descriptions and the component descriptions that choose them.
#include "ProcessCode.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

#include "Algorithm.h"
#include "Descriptions.h"
#include "SideTable.h"

namespace {

// Each description's Name: the description holds only the fields the program shares.
voDesc::SideTable<CProcCodeDesc, std::string>& Names()
{
    // A local static is constructed on first use, so the table exists even for a description
    // created during static initialization.
    static voDesc::SideTable<CProcCodeDesc, std::string> names;
    return names;
}

using voXML::CXMLElement;

// A whole number of the element's child; a missing child leaves the value.
template <class T>
bool ReadWhole(const CXMLElement* element, const char* name, T& value)
{
    // Starting from the current value means a missing child passes the checks below and writes the
    // same value back.
    double number = static_cast<double>(value);
    if (!voDesc::ReadNumber(element, name, number))
        return false;
    // The range is checked before the cast, because converting an out-of-range double to an
    // integer is undefined. For a 16-bit field, 12.5 and 40000 are both refused.
    if (number != std::floor(number) || number < static_cast<double>(std::numeric_limits<T>::min()) ||
        number > static_cast<double>(std::numeric_limits<T>::max()))
        return false;
    value = static_cast<T>(number);
    return true;
}

bool ReadFourCC(const CXMLElement* element, const char* name, VCFourCC& code)
{
    const CXMLElement* child = element->FindChild(name);
    // A missing child counts as success and leaves the code unchanged; one that is present must
    // parse.
    return child == nullptr || voDesc::ParseFourCC(voDesc::Text(child), code);
}

bool ReadFlag(const CXMLElement* element, const char* name, bool& flag)
{
    const CXMLElement* child = element->FindChild(name);
    if (child == nullptr)
        return true;
    const std::string text = voDesc::Text(child);
    // An empty element counts as true, so its mere presence switches the flag on. Unknown text is
    // an error and leaves the flag as it was.
    if (text.empty() || text == "yes" || text == "true" || text == "1")
        flag = true;
    else if (text == "no" || text == "false" || text == "0")
        flag = false;
    else
        return false;
    return true;
}

struct FamilyName
{
    const char* name;
    EProcessorFamily family;
};

const FamilyName kFamilies[] = {
    {"Native", eProcessorNative}, {"56k", eProcessor56k}, {"PPC", eProcessorPPC}, {"x86", eProcessorX86}};

bool ReadFamily(const CXMLElement* element, EProcessorFamily& family)
{
    const CXMLElement* child = element->FindChild("ProcessorFamily");
    if (child == nullptr)
        return true;
    // The text must match a listed name exactly, including case; a missing element keeps the
    // default family.
    for (const FamilyName& known : kFamilies) {
        if (voDesc::Text(child) == known.name) {
            family = known.family;
            return true;
        }
    }
    return false;
}

// "62 38": cycles a sample per processor.
bool ReadCycles(const CXMLElement* element, std::vector<int32_t>& cycles)
{
    const CXMLElement* child = element->FindChild("CyclesList");
    if (child == nullptr)
        return true;
    std::istringstream words(child->GetValue());
    std::string word;
    while (words >> word) {
        double number = 0.0;
        // The limit of 1e9 lies within the int32_t range, so the cast below cannot overflow. "62
        // 38" gives the entries 62 and 38.
        if (!voDesc::ParseNumber(word, number) || number != std::floor(number) || std::fabs(number) > 1e9)
            return false;
        cycles.push_back(static_cast<int32_t>(number));
    }
    return true;
}

} // namespace

// <ExternalRequest> with memSpace, theSize, accessCount, unitSize, extraSize and an empty cyclic.
void CProcCodeDesc::SExternBuffDesc::ReadFromXML(const voXML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    ReadFourCC(element, "memSpace", m_memSpace);
    ReadWhole(element, "theSize", m_theSize);
    ReadWhole(element, "accessCount", m_accessCount);
    ReadWhole(element, "unitSize", m_unitSize);
    ReadWhole(element, "extraSize", m_extraSize);
    // Presence alone decides; the element's text is not looked at.
    m_cyclic = element->FindChild("cyclic") != nullptr;
}

// These values stand for elements missing from a description, since the readers leave such fields
// alone. A description without MaxSampleRate therefore keeps 48000.
CProcCodeDesc::CProcCodeDesc()
    : m_resID(0),
      m_processFuncName{},
      m_processorFamily(eProcessorNative),
      m_internalX(0),
      m_internalY(0),
      m_internalP(0),
      m_maxSampleRate(48000),
      m_totalInputs(0),
      m_sideChainInputs(0),
      m_outputs(0),
      m_idleResID(0),
      m_idleInternalP(0),
      m_midiInput(false)
{
}

// Delegating to the default constructor initializes the members before the assignment, which also
// copies the name held outside the object.
CProcCodeDesc::CProcCodeDesc(const CProcCodeDesc& other) : CProcCodeDesc()
{
    *this = other;
}

CProcCodeDesc& CProcCodeDesc::operator=(const CProcCodeDesc& other)
{
    m_resType = other.m_resType;
    m_resID = other.m_resID;
    std::memcpy(m_processFuncName, other.m_processFuncName, sizeof m_processFuncName);
    m_processorFamily = other.m_processorFamily;
    m_internalX = other.m_internalX;
    m_internalY = other.m_internalY;
    m_internalP = other.m_internalP;
    m_maxSampleRate = other.m_maxSampleRate;
    m_totalInputs = other.m_totalInputs;
    m_sideChainInputs = other.m_sideChainInputs;
    m_outputs = other.m_outputs;
    m_externBuffDescs = other.m_externBuffDescs;
    m_cyclesList = other.m_cyclesList;
    m_idleResID = other.m_idleResID;
    m_idleInternalP = other.m_idleInternalP;
    m_midiInput = other.m_midiInput;
    m_nsParams = other.m_nsParams;
    // The name is not a member, so it has to be copied separately; a new field likewise needs its
    // own line in this function.
    Names().Copy(&other, this);
    return *this;
}

CProcCodeDesc::~CProcCodeDesc()
{
    // Entries are keyed by the object's address. Left behind, one could be found by a later
    // description created at the same address.
    Names().Drop(this);
}

const std::string& CProcCodeDesc::GetName() const
{
    return Names().Of(this);
}

// Fills a freshly constructed description and returns false if a checked field is malformed. The
// cycles and external requests are appended, so reading twice into one object would accumulate
// them.
bool CProcCodeDesc::Read(const voXML::CXMLElement& element)
{
    const char* name = element.FindAttribute("Name");
    Names().Of(this) = name != nullptr ? name : "";
    std::string function = voDesc::ChildText(&element, "ProcessFunctionName");
    // DSPCode is consulted only when ProcessFunctionName gives no text.
    if (function.empty())
        function = voDesc::ChildText(&element, "DSPCode");
    // strncpy does not terminate a name that fills the buffer, so the last byte is set explicitly;
    // longer names are cut.
    std::strncpy(m_processFuncName, function.c_str(), sizeof m_processFuncName - 1);
    m_processFuncName[sizeof m_processFuncName - 1] = '\0';
    // The chain stops at the first malformed field, and the fields after it keep their defaults.
    // The caller should discard the object when this is false.
    bool ok = ReadFourCC(&element, "resType", m_resType) && ReadWhole(&element, "resID", m_resID) &&
              ReadFamily(&element, m_processorFamily) && ReadWhole(&element, "States", m_internalX) &&
              ReadWhole(&element, "Coefs", m_internalY) && ReadWhole(&element, "InternalP", m_internalP) &&
              ReadWhole(&element, "MaxSampleRate", m_maxSampleRate) &&
              ReadWhole(&element, "NumInputs", m_totalInputs) &&
              ReadWhole(&element, "NumSideChainInputs", m_sideChainInputs) &&
              ReadWhole(&element, "NumOutputs", m_outputs) && ReadCycles(&element, m_cyclesList) &&
              ReadWhole(&element, "IdleCodeResID", m_idleResID) &&
              ReadWhole(&element, "IdleInternalP", m_idleInternalP) && ReadFlag(&element, "MIDIInput", m_midiInput);
    for (const CXMLElement* child : element.GetChildren()) {
        if (child->m_name.compare("ExternalRequest") != 0)
            continue;
        m_externBuffDescs.emplace_back();
        m_externBuffDescs.back().ReadFromXML(child);
    }
    return ok;
}

CProcessCodeManager::CProcessCodeManager(const CProcessCodeManager& other)
    : CXMLable(other), m_resBase(other.m_resBase)
{
    // The descriptions are uniquely owned, so each is cloned; its copy constructor also brings the
    // name along.
    for (const auto& desc : other.m_descs)
        m_descs.emplace_back(new CProcCodeDesc(*desc));
}

CProcessCodeManager& CProcessCodeManager::operator=(const CProcessCodeManager& other)
{
    if (this != &other) {
        // The clones are made before this manager changes. The swap leaves the old descriptions in
        // copy, which frees them at the end of the block.
        CProcessCodeManager copy(other);
        m_descs.swap(copy.m_descs);
        m_resBase = other.m_resBase;
    }
    return *this;
}

CProcessCodeManager::~CProcessCodeManager() {}

namespace voDesc {

namespace {

struct Components
{
    std::unique_ptr<CXMLElement> root;
    long result;
};

// The sub-component whose SubComponentType names the code.
const CXMLElement* FindSubComponent(const CXMLElement* root, const std::string& code)
{
    if (root == nullptr)
        return nullptr;
    for (const CXMLElement* child : root->GetChildren())
        if (child->m_name.compare("SubComponent") == 0 && ChildText(child, "SubComponentType") == code)
            return child;
    return nullptr;
}

// The match of the sub-component that lists the host's kind (or lists none).
const CXMLElement* FindMatch(const CXMLElement* subComponent, VCFourCC hostType)
{
    for (const CXMLElement* match : subComponent->GetChildren()) {
        if (match->m_name.compare("ProcessCodeMatch") != 0)
            continue;
        // A match without HostType children applies to any host. One HostType child is enough to
        // end that, even if its code does not parse.
        bool listed = false, any = true;
        for (const CXMLElement* host : match->GetChildren()) {
            if (host->m_name.compare("HostType") != 0)
                continue;
            any = false;
            VCFourCC code;
            if (ParseFourCC(Text(host), code) && code == hostType)
                listed = true;
        }
        // The first suitable match in document order wins, so a match without hosts hides those
        // after it. A hostType of 0 takes the first match whatever it lists.
        if (any || listed || hostType == 0)
            return match;
    }
    return nullptr;
}

const CXMLElement* FindDescription(const CXMLElement* root, const std::string& name, int16_t* resBase)
{
    if (root == nullptr)
        return nullptr;
    for (const CXMLElement* group : root->GetChildren()) {
        if (group->m_name.compare("ProcessCodeDescriptions") != 0)
            continue;
        for (const CXMLElement* desc : group->GetChildren()) {
            const char* descName = desc->FindAttribute("Name");
            if (desc->m_name.compare("ProcessCodeDescription") != 0 || descName == nullptr || name != descName)
                continue;
            double base = 0.0;
            const char* baseText = group->FindAttribute("ResBase");
            // The base belongs to the group, not the description, and is written only once a
            // description is found. Without a valid ResBase, the caller's value stays.
            if (resBase != nullptr && baseText != nullptr && ParseNumber(baseText, base))
                *resBase = static_cast<int16_t>(base);
            return desc;
        }
    }
    return nullptr;
}

} // namespace

long ReadComponents(const VTResContainerType* container, const VorlaComponentInfo& component,
                    CProcessCodeManager& manager)
{
    // Cleared first, so a failure or a component without process code leaves no descriptions from
    // an earlier read.
    manager.m_descs.clear();
    Components own, defaults;
    // Resource 1001 holds the plug-in's own definitions and 1000 the defaults. One of them may be
    // missing, but a malformed one fails the whole read, even if the other would do.
    own.result = Read(container, VCFourCC(VFourCCValue("XCLI")), 1001, "ComponentDefinitions", own.root);
    defaults.result = Read(container, VCFourCC(VFourCCValue("XCLI")), 1000, "ComponentDefinitions", defaults.root);
    if (own.result == kAlgDescriptionMalformed || defaults.result == kAlgDescriptionMalformed)
        return kAlgDescriptionMalformed;
    if (own.root == nullptr && defaults.root == nullptr)
        return kAlgDescriptionMissing;

    const CXMLElement* subComponent = FindSubComponent(own.root.get(), component.m_subType.ToString());
    // The default entry is used only when the plug-in's own definitions lack the subtype. An own
    // entry without a match for the host does not fall back to it.
    if (subComponent == nullptr)
        subComponent = FindSubComponent(defaults.root.get(), "????");
    const CXMLElement* match = subComponent != nullptr ? FindMatch(subComponent, component.m_hostType) : nullptr;
    if (match == nullptr)
        return 0;  // a component without process code

    // Descriptions are collected aside, so an error halfway through the list does not leave the
    // manager partly filled.
    CProcessCodeManager read;
    for (const CXMLElement* code : match->GetChildren()) {
        if (code->m_name.compare("ProcessCode") != 0)
            continue;
        // Starts from the base found so far, so a description that brings none keeps it; otherwise
        // the latest one replaces it.
        int16_t resBase = read.m_resBase;
        const CXMLElement* desc = FindDescription(own.root.get(), Text(code), &resBase);
        // Own descriptions take precedence by name. Passing null here means a default description
        // does not change the resource base.
        if (desc == nullptr)
            desc = FindDescription(defaults.root.get(), Text(code), nullptr);
        std::unique_ptr<CProcCodeDesc> parsed(new CProcCodeDesc);
        // A name found in neither resource is treated like a description that fails to parse.
        if (desc == nullptr || !parsed->Read(*desc))
            return kAlgDescriptionMalformed;
        read.m_resBase = resBase;
        read.m_descs.push_back(std::move(parsed));
        // The final one ends the match, so the plug-in runs with the last description read.
        const char* final = code->FindAttribute("final");
        if (final != nullptr && std::string(final) == "yes")
            break;
    }
    manager = read;
    return 0;
}

} // namespace voDesc
