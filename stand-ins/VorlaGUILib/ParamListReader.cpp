// The parameter-list reader: Parameter elements into parameter records, with Parent inheritance.
#include <cmath>
#include <map>
#include <memory>

#include "Algorithm.h"
#include "Descriptions.h"
#include "ParamExtension.h"
#include "ScaleFunctions.h"

namespace voDesc {

namespace {

using voXML::CXMLElement;

// Turns the Parameter elements of a description into parameter records. ReadParameterList merges
// each element with the finished declaration of its parent, and ReadParameter fills a record from
// the result. The scale is read first, because initial and reset values are converted through it
// and a meter takes its range from it. The records gather in a local list that is swapped into the
// caller's only at the end, so an error leaves the caller with an empty list and never a partial
// one.
struct FlagName
{
    const char* name;
    unsigned bit;
};

const FlagName kFlags[] = {
    {"NotSavable", eParamFlagNotSavable},
    {"DontSaveToPreset", eParamFlagDontSaveToPreset},
};

// The declaration that a Parameter stands for: its parent's, with each child it gives in place of
// the inherited one of that name.
std::unique_ptr<CXMLElement> Inherit(const CXMLElement* parent, const CXMLElement& own)
{
    if (parent == nullptr)
        return std::unique_ptr<CXMLElement>(new CXMLElement(own));
    // Only children are inherited. Text and attributes are the element's own, so a parent's Name
    // or other attribute does not carry over.
    std::unique_ptr<CXMLElement> merged(new CXMLElement(own.GetName(), own.GetValue().c_str()));
    merged->m_attributes = own.m_attributes;
    for (const CXMLElement* inherited : parent->GetChildren()) {
        // A child is replaced whole, not merged: a Scale that gives only Minimum hides the
        // parent's entire Scale, and ReadScale then fails for want of Maximum and Resolution.
        const CXMLElement* given = own.FindChild(inherited->GetName());
        merged->AddChild(new CXMLElement(given != nullptr ? *given : *inherited));
    }
    // Children that the parent does not have follow after the inherited ones.
    for (const CXMLElement* child : own.GetChildren())
        if (parent->FindChild(child->GetName()) == nullptr)
            merged->AddChild(new CXMLElement(*child));
    return merged;
}

bool ReadScale(const CXMLElement& scale, sCONTROL_PARAM& p)
{
    double minimum = 0.0, maximum = 0.0, resolution = 0.0;
    // There are no defaults for these three; a Scale that lacks one makes the whole list
    // malformed.
    if (scale.FindChild("Minimum") == nullptr || scale.FindChild("Maximum") == nullptr ||
        scale.FindChild("Resolution") == nullptr)
        return false;
    if (!ReadNumber(&scale, "Minimum", minimum) || !ReadNumber(&scale, "Maximum", maximum) ||
        !ReadNumber(&scale, "Resolution", resolution))
        return false;
    const std::string type = ChildText(&scale, "ScaleType");
    // A type that is refused here is no error: it is kept as a user scale with empty conversion
    // functions.
    if (voScale::SetScale(p, type, minimum, maximum, resolution))
        return true;
    // A scale type of the algorithm's own: its conversion functions come with FinishCreate.
    voScale::SetUserScale(p, type, sUserScaleFunctions(), minimum, maximum, resolution);
    return true;
}

// <ResetValue Type="RealWorld|double|state">value</ResetValue>: a real-world value or a state.
bool ReadValue(const CXMLElement* element, const sCONTROL_PARAM& p, double& state, double& realWorld)
{
    // The element must not be null; callers look for the child first. Both outputs are set
    // together on success and left alone on failure, so state and real-world value stay a pair.
    const char* type = element->FindAttribute("Type");
    double value = 0.0;
    if (type == nullptr || !ParseNumber(element->GetValue(), value))
        return false;
    const std::string kind = type;
    if (kind == "RealWorld" || kind == "double") {
        realWorld = value;
        state = p.RealWorldToState(value);
    } else if (kind == "state") {
        state = value;
        // A scale of the algorithm's own can still be without its conversion function here, and
        // then the real-world value is given as 0.0.
        realWorld = p.m_stateToRealWorld != nullptr ? p.StateToRealWorld(value) : 0.0;
    } else {
        return false;
    }
    return true;
}

bool ReadFlags(const CXMLElement& flags, sCONTROL_PARAM& p)
{
    for (const CXMLElement* flag : flags.GetChildren()) {
        bool known = false;
        for (const FlagName& entry : kFlags) {
            if (flag->m_name.compare(entry.name) == 0) {
                p.m_flags.Set(entry.bit, true);
                known = true;
            }
        }
        // An unknown flag is refused, not skipped, so a misspelt name fails the whole list.
        if (!known)
            return false;
    }
    return true;
}

// <DrawClass Type="DrawLineStrip"> with <Data Type="Point">points</Data>, <LineColor> (Red,
// Green, Blue) and <LineThickness>; each setup gets a buffer of that many points.
bool ReadDrawClass(const CXMLElement& drawClass, sCONTROL_PARAM& p)
{
    sDrawClassInfo& info = p.m_drawClass;
    const char* type = drawClass.FindAttribute("Type");
    info.type = type != nullptr ? type : "";
    // Stays 0 without a Data child, which gives each setup an empty buffer.
    double points = 0.0;
    if (const CXMLElement* data = drawClass.FindChild("Data")) {
        const char* kind = data->FindAttribute("Type");
        info.data = kind != nullptr ? kind : "";
        // Only whole numbers from 0 to 65535 pass; 12.5 and 70000 fail. The test has to precede
        // the cast below, since converting a double that does not fit an integer type is
        // undefined.
        if (!ParseNumber(data->GetValue(), points) || points != std::floor(points) || points < 0.0 || points > 65535.0)
            return false;
    }
    info.numPoints = static_cast<uint32_t>(points);
    if (const CXMLElement* color = drawClass.FindChild("LineColor")) {
        double red = 0.0, green = 0.0, blue = 0.0;
        if (!ReadNumber(color, "Red", red) || !ReadNumber(color, "Green", green) || !ReadNumber(color, "Blue", blue))
            return false;
        // Checked before the casts to eight bits, which then only drop a fraction: 127.9 becomes
        // 127.
        for (double channel : {red, green, blue})
            if (channel < 0.0 || channel > 255.0)
                return false;
        info.lineColor = VCRGBAColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    }
    if (!ReadNumber(&drawClass, "LineThickness", info.lineThickness))
        return false;
    for (auto& graph : p.m_graph)
        graph.assign(info.numPoints, VCPoint<short>());
    return true;
}

void ReadExtension(const CXMLElement& declaration, const ExtensionFactories& extensions, sCONTROL_PARAM& p)
{
    const char* type = declaration.FindAttribute("Type");
    // A missing Type is looked up as an empty name.
    const auto factory = extensions.find(type != nullptr ? type : "");
    if (factory == extensions.end()) {
        // A type without a factory is not an error: the record keeps a copy of the declaration and
        // gets no extension object.
        p.m_extensionDecl = std::make_shared<CXMLElement>(declaration);
        return;
    }
    p.m_extension.reset(factory->second());
    p.m_extension->ReadFromXML(&declaration);
    // A meter's range comes from the parameter's scale and not from its own XML, so the scale must
    // already be in the record. A scale of -60 to 0 gives a meter of that range, resting at -60.
    if (auto* meter = dynamic_cast<VCParamExtensionMeter*>(p.m_extension.get()))
        meter->SetRange(p.m_scale.m_minimum, p.m_scale.m_maximum);
}

bool ReadParameter(const CXMLElement& d, const DisplayFunctions& displays, const ExtensionFactories& extensions,
                   sCONTROL_PARAM& p)
{
    // The name is known to be there: ReadParameterList refuses an element without one, and the
    // merge keeps the element's own attributes.
    p.m_name = d.FindAttribute("Name");
    if (const CXMLElement* scale = d.FindChild("Scale"))
        if (!ReadScale(*scale, p))
            return false;
    if (const CXMLElement* label = d.FindChild("Label"))
        p.m_label = label->GetValue();
    if (const CXMLElement* units = d.FindChild("Units"))
        p.m_units = units->GetValue();
    p.m_displayName = ChildText(&d, "DisplayFunction");
    const auto display = displays.find(p.m_displayName);
    // An unknown display function is accepted and leaves a null pointer.
    p.m_displayFunc = display != displays.end() ? display->second : nullptr;
    if (const CXMLElement* flags = d.FindChild("Flags"))
        if (!ReadFlags(*flags, p))
            return false;

    // Without an initial value a parameter starts at its first position; without a reset value
    // it resets to its initial value.
    p.m_initialState = 0.0;
    // Uses the scale read above, so it cannot move in front of it.
    p.m_initialRealWorld = p.StateToRealWorld(0.0);
    if (const CXMLElement* initial = d.FindChild("InitialValue"))
        if (!ReadValue(initial, p, p.m_initialState, p.m_initialRealWorld))
            return false;
    p.m_resetState = p.m_initialState;
    p.m_resetRealWorld = p.m_initialRealWorld;
    if (const CXMLElement* reset = d.FindChild("ResetValue"))
        if (!ReadValue(reset, p, p.m_resetState, p.m_resetRealWorld))
            return false;
    // Every setup starts from the same initial pair, whichever one is active later.
    for (int s = 0; s < kNumSetups; ++s) {
        p.m_state[s] = p.m_initialState;
        p.m_realWorld[s] = p.m_initialRealWorld;
    }

    if (const CXMLElement* drawClass = d.FindChild("DrawClass"))
        if (!ReadDrawClass(*drawClass, p))
            return false;
    if (const CXMLElement* extension = d.FindChild("ExtensionClass"))
        ReadExtension(*extension, extensions, p);
    p.UpdateValueString(eSetupA);
    return true;
}

// Gives each extension type a plain function that fits the factory map. T must derive from
// VCParamExtension and have a default constructor; the receiver owns the new object.
template <class T>
VCParamExtension* Make()
{
    return new T;
}

} // namespace

// The keys are the Type values of ExtensionClass. Entries already in the map under these names are
// replaced, others stay.
void AddExtensionFactories(ExtensionFactories& factories)
{
    factories["Meter"] = Make<VCParamExtensionMeter>;
    factories["MeterWithClip"] = Make<VCParamExtensionMeterWithClip>;
    factories["AttenuationMeter"] = Make<VCParamExtensionAttenuationMeter>;
}

long ReadParameterList(const voXML::CXMLElement& root, const DisplayFunctions& displays,
                       const ExtensionFactories& extensions, std::vector<sCONTROL_PARAM>& params)
{
    params.clear();
    std::vector<sCONTROL_PARAM> read;
    std::vector<std::unique_ptr<CXMLElement>> declarations;
    std::map<std::string, size_t> byName;
    for (const CXMLElement* element : root.GetChildren()) {
        if (element->m_name.compare("Parameter") != 0)
            continue;
        const char* name = element->FindAttribute("Name");
        const char* parentName = element->FindAttribute("Parent");
        const CXMLElement* parent = nullptr;
        if (parentName != nullptr) {
            const auto found = byName.find(parentName);
            if (found == byName.end())
                return kAlgDescriptionMalformed;  // a parent must be declared before its children
            // This is the parent's merged declaration, so inheritance chains: if C names B and B
            // names A, C also receives what B took from A.
            parent = declarations[found->second].get();
        }
        if (name == nullptr || *name == '\0')
            return kAlgDescriptionMalformed;
        declarations.push_back(Inherit(parent, *element));
        read.emplace_back();
        if (!ReadParameter(*declarations.back(), displays, extensions, read.back()))
            return kAlgDescriptionMalformed;
        // Recorded only after the parameter was read, so an element cannot name itself as its
        // parent. emplace keeps an earlier entry: with a repeated name both parameters are read,
        // but later children inherit from the first.
        byName.emplace(name, declarations.size() - 1);
    }
    params.swap(read);
    return 0;
}

} // namespace voDesc
