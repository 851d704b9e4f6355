// The algorithm base: reading the descriptions, lifecycle, parameters, setups, idle and buffers.
#include "Algorithm.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Control.h"
#include "Descriptions.h"
#include "ScaleFunctions.h"

namespace {

using voXML::CXMLElement;

const VCFourCC kAlgorithmType(VFourCCValue("XALG"));
const VCFourCC kParameterListType(VFourCCValue("XPRM"));
const VCFourCC kPresetsType(VFourCCValue("XPST"));
const VCFourCC kInfoType(VFourCCValue("XINF"));
const short kAlgorithmId = 1001;
const short kParameterListId = 1000;
const short kInfoId = 1000;
const short kDefaultPresetResource = 1000;
// 64u << 20 is 67,108,864 bytes; NewBuffer accepts a request of exactly this size and refuses a
// larger one.
const uint64_t kLargestBuffer = 64u << 20;

// Coefficients go to the processing side as 32-bit floats.
long WriteFloatCoef(double value, char* position)
{
    // The copy through memcpy lets position have any alignment. The return value is the number of
    // bytes written.
    const float coefficient = static_cast<float>(value);
    std::memcpy(position, &coefficient, sizeof coefficient);
    return sizeof coefficient;
}

// Only these two values may index the per-setup arrays. Callers decide for themselves what another
// value means: ChangeActiveSetup refuses it, SetSetupName takes it as both setups.
bool IsSetup(EPluginSetup setup)
{
    return setup == eSetupA || setup == eSetupB;
}

} // namespace

// <PluginInfoDefault> with FileName, Versions (APIVersion, InternalVersion), DynamicPluginLibName
// and CompanyInfo (its string elements in order).
void CVorlaInfo::ReadFromXML(const voXML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    m_fileName = voDesc::ChildText(element, "FileName");
    m_dynamicLibName = voDesc::ChildText(element, "DynamicPluginLibName");
    const CXMLElement* versions = element->FindChild("Versions");
    voDesc::ReadNumber(versions, "APIVersion", m_apiVersion);
    voDesc::ReadNumber(versions, "InternalVersion", m_internalVersion);
    // Cleared first so that a second read replaces the lines instead of adding to them.
    m_companyInfo.clear();
    if (const CXMLElement* company = element->FindChild("CompanyInfo"))
        for (const CXMLElement* line : company->GetChildren())
            if (line->m_name.compare("string") == 0)
                m_companyInfo.push_back(line->GetValue());
}

// Writes the elements that ReadFromXML reads back. The ID attribute is the line's position, so the
// second string gets ID 1; the reader ignores it and relies on the order of the elements.
voXML::CXMLElement* CVorlaInfo::WriteToXML(voXML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    CXMLElement* info = voDesc::AddText(parent, "PluginInfoDefault");
    voDesc::AddText(info, "FileName", m_fileName);
    CXMLElement* versions = voDesc::AddText(info, "Versions");
    voDesc::AddText(versions, "APIVersion", voDesc::NumberText(m_apiVersion));
    voDesc::AddText(versions, "InternalVersion", voDesc::NumberText(m_internalVersion));
    voDesc::AddText(info, "DynamicPluginLibName", m_dynamicLibName);
    CXMLElement* company = voDesc::AddText(info, "CompanyInfo");
    for (size_t i = 0; i < m_companyInfo.size(); ++i)
        voDesc::AddText(company, "string", m_companyInfo[i])->AddAttribute("ID", std::to_string(i).c_str());
    return info;
}

cALGORITHM::cALGORITHM(const VorlaComponentInfo& component, VTResContainerType* container)
    : m_sizeUnit(sizeof(float)),
      m_execCallBack(nullptr),
      m_execRefCon(0),
      m_activeSetup(eSetupA),
      m_capabilities(0),
      m_undoLevel(0),
      m_undoType(eUndoNone),
      m_numStates(0),
      m_numCoefs(0),
      m_presetResourceNumber(kDefaultPresetResource),
      m_resContainer(container),
      m_GUI(nullptr),
      m_component(component),
      m_algType(0),
      m_sampleRate(48000),
      m_readError(0),
      m_initialBuffers(nullptr),
      m_coefWriter(WriteFloatCoef),
      m_bufferParam(0),
      m_stateSizeUnit(sizeof(float)),
      m_bypassed(false),
      m_processActive(0)
{
    m_algMutex.init();
    m_processSemaphore.init();
    // The listener is set before ReadDescriptions, which registers the first meters.
    m_meterManager.SetListener(this);
    // A constructor returns no result, so a failed read is left in m_readError.
    ReadDescriptions();
}

cALGORITHM::~cALGORITHM()
{
    DisposeBuffers(m_initialBuffers);
    // The manager was given plain pointers to meters that the parameters' extensions own, so it is
    // cleared here while those still exist.
    m_meterManager.Clear();
    m_processSemaphore.uninit();
    m_algMutex.uninit();
}

// Reads five descriptions in turn and carries on after a failure, so a bad one does not keep the
// others from loading. The algorithm description and the parameter list must be there; the plug-in
// info, the factory presets and the components may be missing without an error.
void cALGORITHM::ReadDescriptions()
{
    // Keeps the first failure only: if the algorithm description and then the parameter list fail,
    // m_readError holds the result of the former.
    auto note = [this](long result) {
        if (m_readError == 0)
            m_readError = result;
    };
    std::unique_ptr<CXMLElement> root;

    long result = voDesc::Read(m_resContainer, kAlgorithmType, kAlgorithmId, "cALGORITHMs", root);
    if (result == 0) {
        ReadFromXML(root->FindChild("cALGORITHM"));
        // ReadFromXML does nothing for a missing cALGORITHM child and leaves the type alone when
        // its text cannot be parsed. Both cases end here with the type still 0, so this one test
        // catches them.
        if (m_algType == 0)
            result = kAlgDescriptionMalformed;
    }
    note(result);

    result = voDesc::Read(m_resContainer, kInfoType, kInfoId, "PluginInfoDefault", root);
    if (result == 0)
        m_vorlaInfo.ReadFromXML(root.get());
    // Absence is accepted, but info that is present and cannot be read still counts as an error.
    if (result != kAlgDescriptionMissing)
        note(result);

    result = voDesc::Read(m_resContainer, kParameterListType, kParameterListId, "Parameter_List", root);
    if (result == 0) {
        voDesc::DisplayFunctions displays;
        voScale::AddDisplayFunctions(displays);
        voDesc::ExtensionFactories extensions;
        voDesc::AddExtensionFactories(extensions);
        result = voDesc::ReadParameterList(*root, displays, extensions, m_params);
        // Done whatever ReadParameterList returned, so the manager matches the parameters that
        // m_params holds now.
        RegisterMeters();
    }
    note(result);

    result = voDesc::Read(m_resContainer, kPresetsType, m_presetResourceNumber, "PresetXMLTree", root);
    // Ownership of the tree passes to m_factoryPresets; root is not used after this.
    m_factoryPresets = std::move(root);
    if (result != kAlgDescriptionMissing)
        note(result);

    result = voDesc::ReadComponents(m_resContainer, m_component, m_readProcessCode);
    // m_readProcessCode stays as the starting point that InitProcessCode goes back to.
    m_processCodeManager = m_readProcessCode;
    if (result != kAlgDescriptionMissing)
        note(result);
}

// Starts from an empty manager and goes through the whole list, so it can run again after
// extensions are added without registering a meter twice. The cast gives null for a parameter
// without an extension or with one of another kind. A meter is registered with its parameter's
// index because the two numberings differ: UpdateMeterDisplay needs it to get from a meter to its
// parameter.
void cALGORITHM::RegisterMeters()
{
    m_meterManager.Clear();
    for (size_t i = 0; i < m_params.size(); ++i)
        if (auto* meter = dynamic_cast<VCParamExtensionMeter*>(m_params[i].m_extension.get()))
            m_meterManager.AddMeter(meter, static_cast<uint32_t>(i));
}

// <cALGORITHM> with AlgType (four characters), AlgName, PluginName and UndoLevel.
void cALGORITHM::ReadFromXML(const voXML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    VCFourCC type;
    if (voDesc::ParseFourCC(voDesc::ChildText(element, "AlgType"), type))
        m_algType = type;
    m_vorlaInfo.m_algType = m_algType;
    m_vorlaInfo.m_algName = voDesc::ChildText(element, "AlgName");
    m_vorlaInfo.m_pluginName = voDesc::ChildText(element, "PluginName");
    double undoLevel = m_undoLevel;
    // A value outside 0 to 1000, or a NaN, leaves the former level in place. A fraction is cut
    // off, so 12.7 becomes 12.
    if (voDesc::ReadNumber(element, "UndoLevel", undoLevel) && undoLevel >= 0.0 && undoLevel <= 1000.0)
        m_undoLevel = static_cast<uint32_t>(undoLevel);
}

voXML::CXMLElement* cALGORITHM::WriteToXML(voXML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    CXMLElement* element = voDesc::AddText(parent, "cALGORITHM");
    voDesc::AddText(element, "AlgType", m_algType.ToString());
    voDesc::AddText(element, "AlgName", m_vorlaInfo.m_algName);
    voDesc::AddText(element, "PluginName", m_vorlaInfo.m_pluginName);
    voDesc::AddText(element, "UndoLevel", std::to_string(m_undoLevel));
    return element;
}

VCAlgorithmBroadcaster* cALGORITHM::Broadcaster()
{
    return nullptr;  // this library broadcasts nothing to other plug-ins
}

// Out-of-range text is rejected here, whereas UpdateParamState pulls such a value to the nearest
// limit. On rejection state keeps what the caller had in it.
ETranslateTextRetType cALGORITHM::TranslateTextToState(unsigned long param, const std::string& text, double& state)
{
    const sCONTROL_PARAM* p = Param(param);
    double value = 0.0;
    if (p == nullptr || p->m_type == eParamTypeLabel || !voDesc::ParseNumber(text, value))
        return eTranslateRejected;
    double lowest = 0.0, highest = 0.0;
    voScale::StateRange(*p, lowest, highest);
    if (value < lowest || value > highest)
        return eTranslateRejected;
    state = value;
    return eTranslateAccepted;
}

ETranslateTextRetType cALGORITHM::TranslateTextToRealWorld(unsigned long param, const std::string& text,
                                                           double& realWorld)
{
    const sCONTROL_PARAM* p = Param(param);
    double value = 0.0;
    // The parameter itself judges the value, so no state range is involved. On rejection realWorld
    // is left untouched.
    if (p == nullptr || !voDesc::ParseNumber(text, value) || !p->ValidateRealWorld(value))
        return eTranslateRejected;
    realWorld = value;
    return eTranslateAccepted;
}

EPluginSetup cALGORITHM::ToggleActiveSetup(EPluginSetup setup)
{
    // The argument names the setup to leave, not the one that is active now. Passing eSetupA while
    // B is active changes nothing and returns B.
    ChangeActiveSetup(setup == eSetupA ? eSetupB : eSetupA);
    return m_activeSetup;
}

long cALGORITHM::TransportChangeSelf(bool, bool, long, long)
{
    return 0;
}

// An unknown index leaves text as the caller passed it; the returned reference is that same
// string.
std::string& cALGORITHM::TranslateParam(unsigned long param, double state, std::string& text)
{
    if (sCONTROL_PARAM* p = Param(param))
        p->TranslateValueString(state, text);
    return text;
}

long cALGORITHM::GetParamNumStates(unsigned long param)
{
    const sCONTROL_PARAM* p = Param(param);
    return p != nullptr ? p->m_numStates : 0;
}

bool cALGORITHM::GetDefaultProcessorForComponentSelf(SProcessorSpec& processor)
{
    processor.value = eProcessorNative;
    return true;
}

long cALGORITHM::ReadVU(long meter, short, long fallback)
{
    double value = 0.0;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
    if (meter < 0 || m_meterManager.GetMeterValue(static_cast<unsigned long>(meter), &value, nullptr) != 0)
        return fallback;
    // Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives
    // -3.
    return std::lround(value);
}

double cALGORITHM::ReadVU(long meter, short, double fallback)
{
    double value = 0.0;
    if (meter < 0 || m_meterManager.GetMeterValue(static_cast<unsigned long>(meter), &value, nullptr) != 0)
        return fallback;
    return value;
}

// The processing side's buffers are the only externals this library keeps.
void cALGORITHM::DumpAllExternals()
{
    DisposeBuffers(m_initialBuffers);
    // Without this the destructor or the next InitData would free the same chain again.
    m_initialBuffers = nullptr;
}

EReplyFromPresetFilter cALGORITHM::QueryPresetFilter(EQueryPresetFilter query, std::string* name,
                                                     CPresetInfo* preset, long value)
{
    return QueryPresetFilterSelf(query, name, preset, value);
}

// Each parameter marked for redraw gets its text brought up to date and is handed to the
// algorithm's refresh hook, which clears the mark.
// The controls registered with a changed parameter are redrawn (the GUI draws them at its own
// idle), then the algorithm hears that the parameter was refreshed.
void cALGORITHM::DoIdle(short)
{
    for (size_t i = 0; i < m_params.size(); ++i) {
        sCONTROL_PARAM& p = m_params[i];
        if (p.m_changeMark != eChangeMarkRedraw)
            continue;
        // The text is renewed before the controls are told to refresh, so that they draw the
        // current value.
        p.UpdateValueString(m_activeSetup);
        for (cControl_X* control : p.m_controls)
            control->SetRefresh();
        // Nothing in this loop resets the mark itself. A hook that leaves it at redraw has the
        // parameter handled again at every idle.
        ParamRefreshedSelf(static_cast<unsigned long>(i));
    }
}

long cALGORITHM::Locate(LocateInfo*, long* first, long* second)
{
    // Native processing needs no card: found at once.
    if (first != nullptr)
        *first = 0;
    if (second != nullptr)
        *second = 0;
    return 0;
}

void cALGORITHM::UpdateMeterDisplay(unsigned long meterIndex, VCParamExtensionMeter* meter)
{
    if (meterIndex >= m_meterManager.m_records.size() || meter == nullptr)
        return;
    // meterIndex counts meters, not parameters; the record leads to the parameter that shows this
    // meter.
    sCONTROL_PARAM* p = Param(m_meterManager.m_records[meterIndex].paramIndex);
    const double value = meter->GetStateValue();
    // An unchanged reading stops here, so a steady meter causes no redraw.
    if (p == nullptr || p->m_realWorld[m_activeSetup] == value)
        return;
    // A meter supplies the real-world value and the state is derived from it, the reverse of
    // UpdateParamState. Only the active setup is written, and ParamChangedSelf is not called.
    p->m_realWorld[m_activeSetup] = value;
    p->UpdateStateFromRealWorld(m_activeSetup);
    p->UpdateValueString(m_activeSetup);
    p->m_changeMark = eChangeMarkRedraw;
}

// Names that the library did not know when it read the list may be the algorithm's own: its
// display-function, scale-function and extension maps are asked once it is fully made.
void cALGORITHM::ResolveByAlgorithmMaps()
{
    DisplayFunctionsMap displays;
    voScale::AddDisplayFunctions(displays);
    PrepareDisplayFunctionsMapSelf(displays);
    ScaleFunctionsMap scales;
    PrepareScaleFunctionsMapSelf(scales);
    ParamExtensionFactoryMap extensions;
    voDesc::AddExtensionFactories(extensions);
    PrepareParamExtensionFactoryMapSelf(extensions);

    bool newExtensions = false;
    for (sCONTROL_PARAM& p : m_params) {
        const auto display = displays.find(p.m_displayName);
        // A display function found while the list was read is kept. The text is renewed because it
        // was made without the function.
        if (p.m_displayFunc == nullptr && display != displays.end()) {
            p.m_displayFunc = display->second;
            p.UpdateValueString(m_activeSetup);
        }
        const auto scale = scales.find(p.m_scaleType);
        // Only user-type parameters that still lack a conversion are given one, so scales already
        // in place stay as they are.
        if (p.m_type == eParamTypeUser && p.m_realWorldToState == nullptr && scale != scales.end()) {
            // The declared values are taken as real-world values of the new scale.
            p.m_stateToRealWorld = scale->second.stateToRealWorld;
            p.m_realWorldToState = scale->second.realWorldToState;
            voScale::DeriveStates(p);
        }
        if (p.m_extensionDecl != nullptr && p.m_extension == nullptr) {
            const char* type = p.m_extensionDecl->FindAttribute("Type");
            // A missing Type attribute is looked up as an empty name, because a std::string must
            // not be built from a null pointer.
            const auto factory = extensions.find(type != nullptr ? type : "");
            if (factory != extensions.end() && factory->second != nullptr) {
                // The parameter takes ownership of the object that the factory returns.
                p.m_extension.reset(factory->second());
                p.m_extension->ReadFromXML(p.m_extensionDecl.get());
                if (auto* meter = dynamic_cast<VCParamExtensionMeter*>(p.m_extension.get()))
                    meter->SetRange(p.m_scale.m_minimum, p.m_scale.m_maximum);
                // With the declaration gone, a later call does not build the extension a second
                // time.
                p.m_extensionDecl.reset();
                newExtensions = true;
            }
        }
    }
    // All meters are registered afresh rather than appended, which keeps them in parameter order.
    if (newExtensions)
        RegisterMeters();
}

// Names are resolved first so that FinishCreateSelf finds the display functions, scales and
// extensions in place.
void cALGORITHM::FinishCreate()
{
    ResolveByAlgorithmMaps();
    FinishCreateSelf();
}

// Without resetToInitial the parameters keep their values and only the process code and the data
// are set up again. InitData runs only if InitProcessCode returned 0.
long cALGORITHM::InitAlg(bool resetToInitial)
{
    if (resetToInitial) {
        for (sCONTROL_PARAM& p : m_params) {
            // Both setups go back to the initial values, but the text below is made for the active
            // one alone.
            for (int s = 0; s < kNumSetups; ++s) {
                p.m_state[s] = p.m_initialState;
                p.m_realWorld[s] = p.m_initialRealWorld;
            }
            p.UpdateValueString(m_activeSetup);
            p.m_changeMark = eChangeMarkRedraw;
        }
    }
    const long result = InitProcessCode();
    return result != 0 ? result : InitData();
}

long cALGORITHM::InitData()
{
    // The former chain is freed before its replacement is made, so repeated initialisation does
    // not pile up buffers.
    DisposeBuffers(m_initialBuffers);
    m_initialBuffers = CreateInitialBuffersSelf();
    return InitDataSelf();
}

long cALGORITHM::InitProcessCode()
{
    // Each run starts from the code that ReadDescriptions stored. The two hooks come before
    // GetCurrent, so the counts below reflect what they select or adjust.
    m_processCodeManager = m_readProcessCode;
    InitProcessCodeSelf();
    AdjustProcessCodeDescsSelf();
    const CProcCodeDesc* current = m_processCodeManager.GetCurrent();
    // Without a current description both counts are 0, and GetInitialStates then writes nothing.
    m_numStates = current != nullptr ? static_cast<int32_t>(current->m_internalX) : 0;
    m_numCoefs = current != nullptr ? static_cast<int32_t>(current->m_internalY) : 0;
    return 0;
}

long cALGORITHM::SetSampleRate(long rate)
{
    // A zero or negative rate is refused and the former rate stays in force.
    if (rate <= 0)
        return kAlgBadSampleRate;
    m_sampleRate = rate;
    return 0;
}

long cALGORITHM::SetExecCallBack(ExecCallBack callback, long refCon)
{
    m_execCallBack = callback;
    m_execRefCon = refCon;
    return 0;
}

void cALGORITHM::Dispose()
{
    DisposeSelf();
}

// An index past the end gives null, which callers must test for. The pointer leads into m_params
// itself, so it does not survive a change that moves the vector's elements.
sCONTROL_PARAM* cALGORITHM::Param(unsigned long index)
{
    return index < m_params.size() ? &m_params[index] : nullptr;
}

// Stores a state for the active setup, then derives the real-world value and the text from it, in
// that order. The null result says nothing about success: a refused call and a completed one both
// return it.
BUFFER_HEADER* cALGORITHM::UpdateParamState(unsigned long index, double state)
{
    sCONTROL_PARAM* p = Param(index);
    // Infinities are refused along with NaN, although a saved image may put an infinite state into
    // a parameter.
    if (p == nullptr || !std::isfinite(state))
        return nullptr;
    if (p->m_type != eParamTypeLabel) {
        double lowest = 0.0, highest = 0.0;
        voScale::StateRange(*p, lowest, highest);
        // With a range of 0 to 10, 12.3 becomes 10 and -1 becomes 0. Labels skip this block and
        // keep the state as given.
        state = std::fmin(std::fmax(state, lowest), highest);
        // Toggles snap to a whole state with halves going up: 0.5 gives 1 and 0.49 gives 0.
        if (p->m_type == eParamTypeToggle)
            state = std::floor(state + 0.5);
    }
    p->m_state[m_activeSetup] = state;
    p->UpdateRealWorldFromState(m_activeSetup);
    p->UpdateValueString(m_activeSetup);
    p->m_changeMark = eChangeMarkRedraw;
    // Called last so that the hook sees the new state, real-world value and text together.
    ParamChangedSelf(index);
    return nullptr;  // no processing code: no coefficients to send
}

void cALGORITHM::NotifyExec(EExecSelector selector, unsigned long index)
{
    sCONTROL_PARAM* p = Param(index);
    if (p == nullptr || m_execCallBack == nullptr)
        return;
    double state = p->m_state[m_activeSetup];
    // The callback gets the addresses of local copies. They are valid only during the call, and
    // anything it writes there does not reach the parameter.
    m_execCallBack(selector, m_execRefCon, &index, &state, nullptr);
}

void cALGORITHM::Touch(unsigned long index)
{
    NotifyExec(eExecTouch, index);
}

void cALGORITHM::NotifyParamValue(unsigned long index)
{
    NotifyExec(eExecParamValue, index);
}

void cALGORITHM::Release(unsigned long index)
{
    NotifyExec(eExecRelease, index);
}

// An index past the end gives 0.0, which cannot be told from a real state of 0.
double cALGORITHM::GetParamState(unsigned long index) const
{
    return index < m_params.size() ? m_params[index].m_state[m_activeSetup] : 0.0;
}

// Returns true only when the active setup really changed; an invalid setup or the current one
// gives false. Both setups keep their values, so the switch only renews the texts and marks every
// parameter for DoIdle.
bool cALGORITHM::ChangeActiveSetup(EPluginSetup setup)
{
    if (!IsSetup(setup) || setup == m_activeSetup)
        return false;
    m_activeSetup = setup;
    for (sCONTROL_PARAM& p : m_params) {
        p.UpdateValueString(setup);
        p.m_changeMark = eChangeMarkRedraw;
    }
    return true;
}

void cALGORITHM::SetSetupName(EPluginSetup setup, const std::string& name)
{
    if (IsSetup(setup)) {
        m_setupNames[setup] = name;
        return;
    }
    // Any value other than A or B names both setups at once.
    for (std::string& each : m_setupNames)
        each = name;
}

const std::string& cALGORITHM::GetSetupName(EPluginSetup setup) const
{
    // Here a value other than A or B stands for the active setup, not for both as in SetSetupName.
    return m_setupNames[IsSetup(setup) ? setup : m_activeSetup];
}

// Treats the external buffers of all descriptions as one continuous list. With 2 buffers in the
// first description and 3 in the second, index 3 becomes 3 - 2 = 1, the second buffer of the
// second description; index 5 runs off the end and gives null.
CProcCodeDesc::SExternBuffDesc* cALGORITHM::GetExternalBuffer(unsigned long index)
{
    for (auto& desc : m_processCodeManager.m_descs) {
        if (index < desc->m_externBuffDescs.size())
            return &desc->m_externBuffDescs[index];
        index -= static_cast<unsigned long>(desc->m_externBuffDescs.size());
    }
    return nullptr;
}

// Header and data come from a single zeroed allocation, with the data directly after the header.
// The caller owns the result and must free it through DisposeBuffers. Null means that the request
// was too large or memory ran out.
BUFFER_HEADER* cALGORITHM::NewBuffer(long type, long param, long position, unsigned long unit, unsigned long count,
                                     unsigned long extra)
{
    // Widened before the multiplication because unsigned long has 32 bits on some platforms: 65536
    // x 65536 would wrap to 0 there and get past the size limit.
    const uint64_t bytes = static_cast<uint64_t>(unit) * count + extra;
    if (bytes > kLargestBuffer)
        return nullptr;
    auto* buffer = static_cast<BUFFER_HEADER*>(std::calloc(1, sizeof(BUFFER_HEADER) + static_cast<size_t>(bytes)));
    if (buffer == nullptr)
        return nullptr;
    buffer->next = nullptr;
    buffer->type = static_cast<int32_t>(type);
    buffer->param = static_cast<int32_t>(param);
    buffer->position = static_cast<int32_t>(position);
    // Counts the data only, without the header.
    buffer->size = static_cast<uint32_t>(bytes);
    return buffer;
}

// Appends second to the end of first and returns the head of the joined chain, which then owns
// both. Either argument may be null. The two chains must not share a buffer: joining a chain to
// itself makes a loop that never ends.
BUFFER_HEADER* cALGORITHM::ChainBufs(BUFFER_HEADER* first, BUFFER_HEADER* second)
{
    if (first == nullptr)
        return second;
    BUFFER_HEADER* last = first;
    while (last->next != nullptr)
        last = last->next;
    last->next = second;
    return first;
}

void cALGORITHM::DisposeBuffers(BUFFER_HEADER* chain)
{
    while (chain != nullptr) {
        // The link is read before the free, since the header that holds it goes away with the
        // buffer.
        BUFFER_HEADER* next = chain->next;
        std::free(chain);
        chain = next;
    }
}

// The buffer must have room for m_numStates times m_stateSizeUnit bytes, for example 10 states of
// 4 bytes for 40. The return value is the number of bytes cleared, which is 0 until
// InitProcessCode has found a description with states.
long cALGORITHM::GetInitialStates(char* buffer)
{
    if (buffer == nullptr || m_numStates <= 0)
        return 0;
    const size_t bytes = static_cast<size_t>(m_numStates) * m_stateSizeUnit;
    std::memset(buffer, 0, bytes);
    return static_cast<long>(bytes);
}

CPublicAlg::CPublicAlg(cALGORITHM* algorithm) : m_algorithm(algorithm) {}
