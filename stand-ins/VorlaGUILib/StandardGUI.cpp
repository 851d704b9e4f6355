// The plug-in GUI base: the GUI description's view, background and controls, the controls'
// registration with their parameters, the host's controller calls, the toolbar commands, undo, and
// copies of a whole GUI. Window binding, events and drawing are in GuiEvents.cpp.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "StandardGUI.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "Algorithm.h"
#include "Control.h"
#include "Controls.h"
#include "Descriptions.h"
#include "Graph.h"
#include "GuiDescription.h"
#include "GuiInternals.h"
#include "PresetModel.h"

namespace {

using voXML::CXMLElement;

// Resource type and number under which InitDefaultGUI asks the resource container for the GUI
// description.
const VCFourCC kGuiType(VFourCCValue("XGUI"));
const short kGuiId = 1000;

// A change of parameter states by the user; running it gives the parameters the other states.
class ParamChangeCommand : public voUndo::Command
{
public:
    struct Change
    {
        unsigned long param;
        double other;  // the state the next Execute gives back
    };

    ParamChangeCommand(const std::string& name, unsigned id, cALGORITHM* algorithm, std::vector<Change> changes)
        : Command(name.c_str(), id), m_algorithm(algorithm), m_changes(std::move(changes))
    {
    }

    // Two commands match here whatever parameters they hold. A null pointer gives false, since
    // dynamic_cast of null yields null.
    bool IsSameType(const Command* other) const override
    {
        return dynamic_cast<const ParamChangeCommand*>(other) != nullptr;
    }
    // Equality needs the same algorithm, the same parameters in the same order and exactly equal
    // states. A command for parameters 1 and 2 differs from one for 2 and 1. The name and id play
    // no part.
    bool operator==(const Command& other) const override
    {
        const ParamChangeCommand* change = dynamic_cast<const ParamChangeCommand*>(&other);
        if (change == nullptr || change->m_changes.size() != m_changes.size() || change->m_algorithm != m_algorithm)
            return false;
        for (size_t i = 0; i < m_changes.size(); ++i)
            if (change->m_changes[i].param != m_changes[i].param || change->m_changes[i].other != m_changes[i].other)
                return false;
        return true;
    }
    // Each run swaps the stored states with the current ones, so one command serves both undo and
    // redo. If parameter 3 went from 0.2 to 0.7, the command starts with 0.2. The first run sets
    // 0.2 and stores 0.7, and the second sets 0.7 and stores 0.2.
    void Execute() override
    {
        for (Change& change : m_changes) {
            // The command keeps parameter numbers, not pointers, so each number is checked against
            // the table as it is now.
            if (change.param >= m_algorithm->m_params.size())
                continue;
            // Must be read before UpdateParamState overwrites it, because this is the value the
            // next Execute puts back.
            const double now = m_algorithm->m_params[change.param].m_state[m_algorithm->m_activeSetup];
            m_algorithm->UpdateParamState(change.param, change.other);
            m_algorithm->NotifyParamValue(change.param);
            change.other = now;
        }
    }

private:
    cALGORITHM* m_algorithm;
    std::vector<Change> m_changes;
};

// Decides which parameters take part in undo recording and in Reset. Being a label or having just
// one of the two flags is enough to be left out.
bool Savable(const sCONTROL_PARAM& p)
{
    return p.m_type != eParamTypeLabel && !p.GetFlags().Test(eParamFlagNotSavable) &&
           !p.GetFlags().Test(eParamFlagDontSaveToPreset);
}

} // namespace

// Starts without algorithm, view or controls; InitDefaultGUI supplies them later. Until then the
// methods that need an algorithm test m_algorithm for null.
CStandardGUI_X::CStandardGUI_X(VTResContainerType* container)
    : m_descriptionVersion(0),
      m_dispatcher(new VCDispatcherWIN),
      m_trackedControl(nullptr),
      m_hoverControl(nullptr),
      m_selectedControl(nullptr),
      m_lastClickTime(0),
      m_algorithm(nullptr),
      m_active(0),
      m_dragSelecting(0),
      m_hasView(0),
      m_trackingMouse(0),
      m_lastMouseH(0),
      m_lastMouseV(0),
      m_undoSerial(1),
      m_trackButton(0),
      m_wheelRest(0),
      m_windowBound(0),
      m_undoManager(nullptr),
      m_undoRecording(0),
      m_dragSelect(false),
      m_needFullRedraw(0),
      m_embeddedGraphicManager(false),
      m_cursors{},
      m_subclassedWindow(nullptr),
      m_paintCount(0),
      m_redrawCount(0),
      m_own(new voGui::GuiState),
      m_numDirty(0),
      m_popupOpen(0),
      m_reserved13b(0),
      m_keySelection(0),
      m_resContainer(container),
      m_pressedToolbarButton(nullptr),
      m_GM(nullptr),
      m_pluginWindow(nullptr)
{
    m_own->ownGM.SetResContainer(container);
    // m_GM only points into m_own here. CopyFrom compares it with this address to tell a GUI
    // drawing with its own context from one using a shared context.
    m_GM = &m_own->ownGM;
    m_dispatcher->InstallEventHandler(this, this, &CStandardGUI_X::DispatchEvent);
}

// The dispatcher is created anew because the destructor deletes it and its handler is bound to
// this object. m_undoManager must start as null, since CopyFrom deletes whatever it holds before
// assigning.
CStandardGUI_X::CStandardGUI_X(const CStandardGUI_X& other)
    : VCAlgorithmListener(other),
      VCSystemBarListener(other),
      CSelectableHome(other),
      CXMLable(other),
      CDrawable(other),
      m_dispatcher(new VCDispatcherWIN),
      m_undoManager(nullptr),
      m_own(new voGui::GuiState)
{
    m_dispatcher->InstallEventHandler(this, this, &CStandardGUI_X::DispatchEvent);
    CopyFrom(other);
}

CStandardGUI_X& CStandardGUI_X::operator=(const CStandardGUI_X& other)
{
    // Without this test, self-assignment would delete the very controls that CopyFrom is about to
    // clone.
    if (this == &other)
        return *this;
    // The old state is taken down while m_algorithm still names the old algorithm, so the controls
    // leave the right parameter lists. CopyFrom appends to the control, window and graph lists, so
    // these must be empty by then.
    UnbindWindow();
    RegisterControls(false);
    DeleteControls();
    VCAlgorithmListener::operator=(other);
    VCSystemBarListener::operator=(other);
    CSelectableHome::operator=(other);
    CXMLable::operator=(other);
    CDrawable::operator=(other);
    CopyFrom(other);
    return *this;
}

CStandardGUI_X::~CStandardGUI_X()
{
    UnbindWindow();
    // The parameters hold plain pointers to the controls, so the controls must leave those lists
    // before DeleteControls frees them.
    RegisterControls(false);
    DeleteControls();
    delete m_undoManager;
    delete m_dispatcher;
}

// Frees the controls, text windows and graph data, which this GUI owns, and empties every list
// that merely refers to them. It does not touch the parameters' lists, so call
// RegisterControls(false) first.
void CStandardGUI_X::DeleteControls()
{
    for (cControl_X* control : m_controls)
        delete control;
    m_controls.clear();
    for (VCStaticText* window : m_textWindows) {
        // The handle is read from the window, so unregistering has to come before the delete. It
        // also needs m_GM to be usable still.
        m_GM->UnRegisterText(window->m_renderedText);
        delete window;
    }
    m_textWindows.clear();
    for (VCGraphData* data : m_graphData)
        delete data;
    m_graphData.clear();
    // The tab and selectable lists and the three control pointers below own nothing. They refer to
    // the controls just deleted, so they would dangle if left as they were.
    m_tabHorizontal.clear();
    m_tabVertical.clear();
    m_selectables.clear();
    m_trackedControl = m_hoverControl = m_selectedControl = nullptr;
    m_trackingMouse = 0;
}

// Every field; what the GUI owns is copied and the copies are pointed at each other.
void CStandardGUI_X::CopyFrom(const CStandardGUI_X& other)
{
    // These maps lead from each original object to its copy. They are filled first and then used
    // to translate every pointer between controls, windows and graph data.
    std::map<const cControl_X*, cControl_X*> controls;
    std::map<const VCStaticText*, VCStaticText*> windows;
    std::map<const VCGraphData*, VCGraphData*> graphData;
    m_descriptionVersion = other.m_descriptionVersion;
    for (const VCStaticText* window : other.m_textWindows) {
        // A bitmap window has to be copied as its own type. Copying it as a plain VCStaticText
        // would slice off its images and state.
        const voGui::VCBitmapWin* bitmap = dynamic_cast<const voGui::VCBitmapWin*>(window);
        VCStaticText* copy = bitmap != nullptr ? new voGui::VCBitmapWin(*bitmap) : new VCStaticText(*window);
        copy->m_renderedText = nullptr;  // rendered texts belong to the other GUI's drawing context
        m_textWindows.push_back(copy);
        windows[window] = copy;
    }
    for (const VCGraphData* data : other.m_graphData) {
        VCGraphData* copy = data->Clone();
        m_graphData.push_back(copy);
        graphData[data] = copy;
    }
    for (const cControl_X* control : other.m_controls) {
        cControl_X* copy = control->Clone();
        // A control whose Clone returns null is left out. It gets no map entry, so it also drops
        // out of the dependents, the tab orders and the selection below.
        if (copy == nullptr)
            continue;
        copy->m_gui = this;
        m_controls.push_back(copy);
        controls[control] = copy;
    }
    // Gives the copy of a control of the other GUI, or null if it has none. A null argument also
    // gives null, as null is never a key.
    auto mapped = [&controls](const cControl_X* control) -> cControl_X* {
        const auto found = controls.find(control);
        return found != controls.end() ? found->second : nullptr;
    };
    // This needs a second pass, because a control may depend on one that comes later in the list
    // and was not yet cloned during the first pass.
    for (cControl_X* control : m_controls) {
        for (cControl_X*& dependent : control->m_dependents)
            dependent = mapped(dependent);
        // Dependents without a copy became null above and are removed here, so the list holds only
        // controls of this GUI.
        control->m_dependents.erase(std::remove(control->m_dependents.begin(), control->m_dependents.end(), nullptr),
                                    control->m_dependents.end());
        for (VCParamRegistrationData& r : control->m_paramData) {
            r.m_control = control;
            // A window pointer with no copy becomes null rather than pointing into the other GUI,
            // whose windows may be deleted before this one.
            for (VCStaticText** window : {&r.m_labelWin, &r.m_unitsWin, &r.m_valueWin, &r.m_imageWin})
                if (*window != nullptr)
                    *window = windows.count(*window) != 0 ? windows[*window] : nullptr;
        }
        // A graph refers both to shared graph data and to its markers, and both must move to the
        // copies. Graph data without a copy becomes null.
        if (VCGraph* graph = dynamic_cast<VCGraph*>(control)) {
            graph->m_graphData = graph->m_graphData != nullptr && graphData.count(graph->m_graphData) != 0
                                     ? graphData[graph->m_graphData]
                                     : nullptr;
            for (CMarker_X*& marker : graph->GetMarkers())
                marker = dynamic_cast<CMarker_X*>(mapped(marker));
        }
        // The link from marker to graph is the reverse of the one above and is translated
        // separately. The casts are needed because the map is keyed by cControl_X.
        if (CMarker_X* marker = dynamic_cast<CMarker_X*>(control))
            marker->SetMarkerHome(dynamic_cast<VCGraph*>(mapped(dynamic_cast<VCGraph*>(marker->GetMarkerHome()))));
    }
    m_tabHorizontal.clear();
    for (const cControl_X* control : other.m_tabHorizontal)
        if (cControl_X* copy = mapped(control))
            m_tabHorizontal.push_back(copy);
    m_tabVertical.clear();
    for (const cControl_X* control : other.m_tabVertical)
        if (cControl_X* copy = mapped(control))
            m_tabVertical.push_back(copy);
    m_selectables.clear();
    for (CSelectable* selectable : other.m_selectables)
        if (cControl_X* copy = mapped(dynamic_cast<cControl_X*>(selectable)))
            m_selectables.push_back(copy);
    // Tracking and hovering belong to the mouse in the other GUI's window, so the copy starts with
    // neither. The selection is carried over to the matching copy.
    m_trackedControl = nullptr;
    m_hoverControl = nullptr;
    m_selectedControl = mapped(other.m_selectedControl);
    m_lastClickTime = other.m_lastClickTime;
    m_algorithm = other.m_algorithm;
    m_active = 0;
    m_dragSelecting = 0;
    m_viewRect = other.m_viewRect;
    m_hasView = other.m_hasView;
    m_hatchRect = other.m_hatchRect;
    m_windowOrigin = other.m_windowOrigin;
    m_guiFlags = other.m_guiFlags;
    m_trackingMouse = 0;
    m_lastMouseH = other.m_lastMouseH;
    m_lastMouseV = other.m_lastMouseV;
    m_selectRect = other.m_selectRect;
    m_undoSerial = other.m_undoSerial;
    m_trackButton = 0;
    m_wheelRest = 0;
    m_windowBound = 0;
    delete m_undoManager;
    m_undoManager = nullptr;
    // Only a VCUndoManager is copied. Otherwise the pointer stays null and FinishCreate makes a
    // new manager.
    if (const voUndo::VCUndoManager* undo = dynamic_cast<const voUndo::VCUndoManager*>(other.m_undoManager))
        m_undoManager = new voUndo::VCUndoManager(*undo);
    m_undoRecording = 0;
    m_aboutImage = other.m_aboutImage;
    m_dragSelect = other.m_dragSelect;
    // The copy has not drawn anything yet, so it asks for a full redraw, while the dirty
    // rectangles and counters start empty.
    m_needFullRedraw = 1;
    m_embeddedGraphicManager = other.m_embeddedGraphicManager;
    std::copy(std::begin(other.m_cursors), std::end(other.m_cursors), std::begin(m_cursors));
    m_subclassedWindow = nullptr;
    m_paintCount = 0;
    m_redrawCount = 0;
    m_numDirty = 0;
    m_popupOpen = 0;
    m_reserved13b = other.m_reserved13b;
    m_dirtyBounds = VURect<short>();
    m_lastRedraw = VURect<short>();
    m_keySelection = other.m_keySelection;
    m_resContainer = other.m_resContainer;
    m_pressedToolbarButton = other.m_pressedToolbarButton;
    // A drawing context of its own when the other drew with its own; a shared one otherwise.
    m_own->ownGM.SetResContainer(m_resContainer);
    m_GM = other.m_GM == &other.m_own->ownGM ? &m_own->ownGM : other.m_GM;
    // This has to follow the choice of m_GM above. The copied windows still name the other GUI's
    // context, and the graph data finishes its creation with the context given here.
    for (VCStaticText* window : m_textWindows)
        window->m_gm = m_GM;
    for (VCGraphData* data : m_graphData)
        data->FinishCreate(m_GM);
    m_pluginWindow = other.m_pluginWindow;
    m_dirtyRects.clear();
    m_undoBefore.clear();
    m_buildTraces = other.m_buildTraces;
    m_own->visibleRegion = other.m_own->visibleRegion;
    std::copy(std::begin(other.m_own->presetModified), std::end(other.m_own->presetModified),
              std::begin(m_own->presetModified));
    m_own->pressedAt = other.m_own->pressedAt;
    m_own->valueRect = VURect<double>();
    m_own->background = other.m_own->background;
}

// Adds the controls to, or takes them from, the lists of the parameters they are registered with.
// Without an algorithm there are no lists, and nothing happens.
void CStandardGUI_X::RegisterControls(bool on)
{
    if (m_algorithm == nullptr)
        return;
    for (cControl_X* control : m_controls)
        for (const VCParamRegistrationData& r : control->m_paramData) {
            if (r.GetParamID() >= m_algorithm->m_params.size())
                continue;
            std::list<cControl_X*>& registered = m_algorithm->m_params[r.GetParamID()].m_controls;
            // Removing before adding keeps a control in a parameter's list at most once, even when
            // this runs twice with true or a control has two registrations for one parameter.
            registered.remove(control);
            if (on && r.IsRegisteredToUpdateController())
                registered.push_back(control);
        }
}

void CStandardGUI_X::PresetLoaded()
{
    // Only the flag of the active setup is cleared: slot 1 for B, slot 0 for A or when there is no
    // algorithm.
    m_own->presetModified[m_algorithm != nullptr && m_algorithm->m_activeSetup == eSetupB ? 1 : 0] = false;
    SetRefresh();
}

void CStandardGUI_X::PresetModified(EPluginSetup setup)
{
    // A and B serve directly as the index. Any other value of setup marks both as modified, and
    // PresetModifiedReset treats it in the same way.
    if (setup == eSetupA || setup == eSetupB)
        m_own->presetModified[setup] = true;
    else
        m_own->presetModified[0] = m_own->presetModified[1] = true;
    SetRefresh();
}

void CStandardGUI_X::SetupTitleChanged(EPluginSetup, const std::string*)
{
    SetRefresh();
}

void CStandardGUI_X::ActiveSetupChanged(EPluginSetup)
{
    SetRefresh();
}

long CStandardGUI_X::FinishCreate()
{
    // The algorithm's result is returned at the end but does not stop the remaining steps. An undo
    // manager that already exists is kept, along with its history.
    const long result = m_algorithm != nullptr ? m_algorithm->DefaultGUIFinishCreateSelf(this) : 0;
    if (m_undoManager == nullptr)
        CreateUndoManager();
    BuildSelectableList();
    return result;
}

void CStandardGUI_X::Dispose()
{
    // The algorithm's hook runs first, while the controls still exist. DeleteControls must come
    // before the release of m_GM, as it unregisters the rendered texts there.
    if (m_algorithm != nullptr)
        m_algorithm->DestroyDefaultGUISelf(this);
    UnbindWindow();
    RegisterControls(false);
    DeleteControls();
    if (m_GM != nullptr)
        m_GM->Release();
    m_pluginWindow = nullptr;
    m_active = 0;
    m_dirtyRects.clear();
    VCCursorUtilities::Reset();
}

// The description's plug-in-specific part: this library's descriptions carry none.
void CStandardGUI_X::ReadXML_PluginSpecific(const voXML::CXMLElement*) {}

cControl_X* CStandardGUI_X::CreateSpecificControls(std::string& className)
{
    return m_algorithm != nullptr ? m_algorithm->CreateSpecificControls(this, className) : nullptr;
}

// Answers for the first control in list order that has the automatable flag, not for a control
// chosen by the caller.
long CStandardGUI_X::GetControlAutomationInfo(ControllerAutomationInfoVer6* info)
{
    for (cControl_X* control : m_controls)
        if (control->HasFlag(eControlAutomatable))
            return control->GetControlAutomationInfo(info);
    return kGuiNoSuchControl;
}

// The length counts the terminating zero. For the name "Cutoff" and length 5, four characters are
// copied and the text becomes "Cuto". With a null text or a length of zero or less, nothing is
// written and 0 is returned.
long CStandardGUI_X::GetControlNameOfLength(unsigned long control, long length, char* text)
{
    if (control >= m_controls.size())
        return kGuiNoSuchControl;
    if (text == nullptr || length <= 0)
        return 0;
    const char* name = m_controls[control]->GetNamePtr();
    const size_t copied = std::min<size_t>(std::strlen(name), static_cast<size_t>(length) - 1);
    std::memcpy(text, name, copied);
    text[copied] = '\0';
    return 0;
}

long CStandardGUI_X::SetControllerValue(unsigned long control, double value)
{
    // The control number is a position in m_controls, so a number equal to the size is already out
    // of range. The other host calls here use the same test.
    if (control >= m_controls.size())
        return kGuiNoSuchControl;
    m_controls[control]->SetControllerValueSelf(value);
    return 0;
}

long CStandardGUI_X::SetAutomationRefCons(unsigned long control, long refCon1, long refCon2)
{
    if (control >= m_controls.size())
        return kGuiNoSuchControl;
    m_controls[control]->m_automationRefCon1 = static_cast<int32_t>(refCon1);
    m_controls[control]->m_automationRefCon2 = static_cast<int32_t>(refCon2);
    return 0;
}

long CStandardGUI_X::SetControlHighlightInfo(unsigned long control, bool highlighted, bool touched)
{
    if (control >= m_controls.size())
        return kGuiNoSuchControl;
    // Bit 0 stands for highlighted and bit 1 for touched, so both together give 3. The old value
    // is replaced as a whole.
    m_controls[control]->m_highlight = (highlighted ? 1u : 0u) | (touched ? 2u : 0u);
    m_controls[control]->SetRefresh();
    return 0;
}

long CStandardGUI_X::TranslateController(unsigned long control, double value, std::string& text)
{
    // The text is emptied before the number is checked, so a caller never sees an old text after a
    // failed call.
    text.clear();
    if (control >= m_controls.size())
        return kGuiNoSuchControl;
    return m_controls[control]->TranslateController(value, text);
}

long CStandardGUI_X::InsideWhichControl(const VCPoint<short>& where, long* control)
{
    cControl_X* found = ControlAt(where);
    // The index is optional: a caller that only wants to know whether a control was hit may pass
    // null. A miss gives -1 along with the error code.
    if (control != nullptr)
        *control = found != nullptr ? found->m_controlIndex : -1;
    return found != nullptr ? 0L : long(kGuiNoSuchControl);
}

void CStandardGUI_X::ActivateWindow(VCWindow& window)
{
    SetWindow(window);
    m_active = 1;
    SetRefresh();
}

void CStandardGUI_X::DeactivateWindow()
{
    m_active = 0;
    // Ends a drag still in progress, so that no control stays held after the window goes inactive.
    EndTracking(nullptr);
}

// The library keeps the host's hatch rectangle and draws no hatching.
void CStandardGUI_X::InitHatch(const VURect<short>& rect)
{
    m_hatchRect = rect;
}

void CStandardGUI_X::MoveHatch(const VCPoint<short>& where)
{
    VURect<short> moved;
    // Only the corner moves. A rectangle 100 wide and 50 high at left 20, top 10, moved to h 40, v
    // 30, keeps its size and gets left 40, top 30.
    moved.SetTopLeftWidthHeight(where.v, where.h, m_hatchRect.Width(), m_hatchRect.Height());
    InitHatch(moved);
}

void CStandardGUI_X::CreateUndoManager()
{
    // A former manager is deleted together with its history, so calling this again loses the
    // recorded steps.
    delete m_undoManager;
    voUndo::VCUndoManager* manager = new voUndo::VCUndoManager;
    // The limit is applied before the narrowing cast: 70000 becomes 65535, where the cast alone
    // would wrap it to 4464. Without an algorithm the level is 20.
    manager->setUndoLevel(static_cast<unsigned short>(
        m_algorithm != nullptr ? std::min<unsigned>(m_algorithm->GetUndoLevel(), 0xFFFFu) : 20u));
    m_undoManager = manager;
}

void CStandardGUI_X::AddUndoEventForSaveableSelectedControllers()
{
    if (m_undoManager == nullptr || m_selectedControl == nullptr || m_algorithm == nullptr)
        return;
    for (const VCParamRegistrationData& r : m_selectedControl->m_paramData)
        if (r.GetParamID() < m_algorithm->m_params.size() && Savable(m_algorithm->m_params[r.GetParamID()]))
            m_undoManager->addEvent(m_algorithm->m_params[r.GetParamID()].GetParamName());
}

// The control being changed: the one the mouse holds, else the selected one.
void CStandardGUI_X::RecordUndo(voUndo::EInsertToStackType insert, voUndo::EUndoType type)
{
    // Recording takes two calls. The eUndoBeginEdit call notes the states, and the call after the
    // edit compares them with the new ones and builds the command.
    cControl_X* control = m_trackedControl != nullptr ? m_trackedControl : m_selectedControl;
    if (m_algorithm == nullptr || m_undoManager == nullptr)
        return;
    if (type == voUndo::eUndoBeginEdit) {
        m_undoBefore.clear();
        // Set only when there is a control to record, so the closing call does nothing if the
        // begin call found none. A second begin call discards the first one's states.
        m_undoRecording = control != nullptr ? 1 : 0;
        if (control == nullptr)
            return;
        for (const VCParamRegistrationData& r : control->m_paramData)
            if (r.GetParamID() < m_algorithm->m_params.size() && Savable(m_algorithm->m_params[r.GetParamID()]))
                m_undoBefore.push_back(
                    UndoState{r.GetParamID(), m_algorithm->m_params[r.GetParamID()].m_state[m_algorithm->m_activeSetup]});
        return;
    }
    // Every type other than eUndoBeginEdit counts as the end of the edit. An end without a
    // matching begin is ignored.
    if (m_undoRecording == 0)
        return;
    m_undoRecording = 0;
    std::vector<ParamChangeCommand::Change> changes;
    for (const UndoState& before : m_undoBefore) {
        const sCONTROL_PARAM& p = m_algorithm->m_params[before.param];
        // Only parameters that really differ go into the command. If one of two noted parameters
        // went from 0.3 to 0.5 and the other still has 0.8, the command holds just the first, with
        // 0.3.
        if (p.m_state[m_algorithm->m_activeSetup] != before.state) {
            changes.push_back(ParamChangeCommand::Change{before.param, before.state});
            m_undoManager->addEvent(p.GetParamName());
        }
    }
    m_undoBefore.clear();
    // A click that changed nothing leaves no empty step in the undo history.
    if (changes.empty())
        return;
    const std::string name = std::string("Change ") + (control != nullptr ? control->GetNamePtr() : "");
    m_undoManager->InsertCommand(new ParamChangeCommand(name, static_cast<unsigned>(m_undoSerial++), m_algorithm,
                                                        std::move(changes)),
                                 insert);
}

bool CStandardGUI_X::IsPresetModified(EPluginSetup setup) const
{
    return m_own->presetModified[setup == eSetupB ? 1 : 0];
}

CVOImage& CStandardGUI_X::GetBackground()
{
    return m_own->background;
}

void CStandardGUI_X::PresetModifiedReset(EPluginSetup setup)
{
    if (setup == eSetupA || setup == eSetupB)
        m_own->presetModified[setup] = false;
    else
        m_own->presetModified[0] = m_own->presetModified[1] = false;
}

// This plug-in shows no toolbar of its own.
long CStandardGUI_X::ToolbarButtonUnderMouse(const VCPoint<short>&, bool* inside)
{
    if (inside != nullptr)
        *inside = false;
    return 0;
}

void CStandardGUI_X::NotifyToolbar_updateIndex(const char*) {}
void CStandardGUI_X::NotifyToolbar_update(const char*, std::string& text)
{
    text.clear();
}

// The GUI keeps a single selected control, so the answer is 0 or 1.
long CStandardGUI_X::GetNumSelectedControllers()
{
    return m_selectedControl != nullptr ? 1 : 0;
}

void CStandardGUI_X::BuildSelectableListSelf()
{
    // The selectable controls follow the horizontal tab order; the vertical order has no influence
    // here.
    m_selectables.assign(m_tabHorizontal.begin(), m_tabHorizontal.end());
}

// The toolbar commands.

void CStandardGUI_X::System_ExecuteAbout()
{
    if (m_aboutImage.IsValid())
        SetRefresh();
}

// The active setup's values go to the other setup.
void CStandardGUI_X::System_ExecuteCopy()
{
    if (m_algorithm == nullptr)
        return;
    const EPluginSetup from = m_algorithm->m_activeSetup;
    const EPluginSetup to = from == eSetupA ? eSetupB : eSetupA;
    for (sCONTROL_PARAM& p : m_algorithm->m_params) {
        // State and real-world value are copied together so that they still agree in the target
        // setup. The active setup's own values do not change. CopySetupSelf runs once all
        // parameters are done.
        p.m_state[to] = p.m_state[from];
        p.m_realWorld[to] = p.m_realWorld[from];
    }
    m_algorithm->CopySetupSelf(from, to);
}

void CStandardGUI_X::System_ExecuteHelp() {}

void CStandardGUI_X::System_ExecuteLoadPreset(VCPoint<short> where)
{
    CPresetsManager* manager = m_algorithm != nullptr ? m_algorithm->GetPresetsManager() : nullptr;
    // Loading runs inside UndoableSetupChange, so a menu that is closed without changing any state
    // adds no undo step.
    if (manager != nullptr)
        UndoableSetupChange("Load Preset", [&] { manager->LoadPresetMenu(CPublicAlg(m_algorithm), where); });
}

void CStandardGUI_X::System_ExecuteSavePreset(VCPoint<short> where)
{
    CPresetsManager* manager = m_algorithm != nullptr ? m_algorithm->GetPresetsManager() : nullptr;
    if (manager != nullptr)
        manager->SavePresetMenu(CPublicAlg(m_algorithm), where);
}

void CStandardGUI_X::System_ExecuteNextPreset()
{
    StepPreset(true);
}

void CStandardGUI_X::System_ExecutePrevPreset()
{
    StepPreset(false);
}

void CStandardGUI_X::StepPreset(bool next)
{
    CPresetsManager* manager = m_algorithm != nullptr ? m_algorithm->GetPresetsManager() : nullptr;
    if (manager == nullptr)
        return;
    const CPublicAlg algorithm(m_algorithm);
    unsigned long index = 0;
    std::string name;
    // The tests run in this order and stop at the first failure: no factory presets, no computable
    // index, no name. The preset is loaded only with a valid name.
    if (manager->GetNumFactoryPresets(algorithm) == 0 || manager->ComputePresetIndex(index, next, 1) != 0 ||
        manager->GetFactoryPresetName(algorithm, index, name) != 0)
        return;
    // The loader takes a modifiable char pointer, hence &name[0]. The change runs before
    // UndoableSetupChange returns, so the local variables captured by reference are still alive.
    UndoableSetupChange("Load Preset", [&] { manager->LoadFactoryPresetToPlugin(algorithm, &name[0]); });
}

void CStandardGUI_X::System_ExecutePluginSpecific(const std::string& command)
{
    if (m_algorithm == nullptr)
        return;
    // The algorithm takes a modifiable string, so it gets a copy and the caller's command stays
    // unchanged.
    std::string text = command;
    m_algorithm->ActivatePluginSpecificToolBarSelf(text);
}

void CStandardGUI_X::System_ExecuteUndo(unsigned short steps)
{
    // Stops early when the history runs out: asking for 5 steps with 3 available undoes 3. Without
    // a manager only the refresh remains. Redo works the same way.
    for (unsigned short i = 0; m_undoManager != nullptr && i < steps && m_undoManager->CanUndo(); ++i)
        m_undoManager->Undo();
    SetRefresh();
}

void CStandardGUI_X::System_ExecuteRedo(unsigned short steps)
{
    for (unsigned short i = 0; m_undoManager != nullptr && i < steps && m_undoManager->CanRedo(); ++i)
        m_undoManager->Redo();
    SetRefresh();
}

void CStandardGUI_X::System_ExecuteSwitch()
{
    if (m_algorithm == nullptr)
        return;
    const EPluginSetup other = m_algorithm->m_activeSetup == eSetupA ? eSetupB : eSetupA;
    // The GUI is told of the new setup only if the algorithm accepted the change.
    if (m_algorithm->ChangeActiveSetup(other))
        ActiveSetupChanged(other);
}

// Renaming needs a dialog of the host's; the plug-in has none.
void CStandardGUI_X::System_ExecuteRenameSetup() {}

// Every savable parameter to its reset value, as one undoable step.
void CStandardGUI_X::System_ExecuteReset()
{
    if (m_algorithm == nullptr)
        return;
    UndoableSetupChange("Reset", [this] {
        for (size_t i = 0; i < m_algorithm->m_params.size(); ++i) {
            const sCONTROL_PARAM& p = m_algorithm->m_params[i];
            // Parameters already at their reset state are skipped. If all of them are, nothing
            // changes and UndoableSetupChange records no step.
            if (Savable(p) && p.m_state[m_algorithm->m_activeSetup] != p.m_resetState) {
                m_algorithm->UpdateParamState(static_cast<unsigned long>(i), p.m_resetState);
                m_algorithm->NotifyParamValue(static_cast<unsigned long>(i));
            }
        }
    });
    SetRefresh();
}

// The change becomes one command when it changed a state of the active setup.
void CStandardGUI_X::UndoableSetupChange(const char* name, const std::function<void()>& change)
{
    // The snapshot must be taken before the change runs. Without an undo manager or an algorithm
    // it stays null, and the change still runs but is not recorded.
    std::unique_ptr<voUndo::VCUndoCommandPreset> before;
    if (m_undoManager != nullptr && m_algorithm != nullptr)
        before.reset(new voUndo::VCUndoCommandPreset(name, static_cast<unsigned>(m_undoSerial), m_algorithm,
                                                     m_algorithm->m_activeSetup));
    change();
    if (before == nullptr)
        return;
    const EPluginSetup setup = m_algorithm->m_activeSetup;
    // A switch to the other setup counts as a change by itself. The snapshot stores its setup as a
    // number, with 1 for B.
    bool changed = setup != (before->m_setup == 1 ? eSetupB : eSetupA);
    const std::vector<double>& states = before->GetStates();
    // Stops at the first differing state and compares exactly. The loop is bounded by the shorter
    // of the two lists, in case the counts differ.
    for (size_t i = 0; !changed && i < states.size() && i < m_algorithm->m_params.size(); ++i)
        changed = m_algorithm->m_params[i].m_state[setup] != states[i];
    // The serial number advances only when a command is really inserted. release() gives up the
    // GUI's ownership, as the command now goes to the undo manager; otherwise the snapshot is
    // deleted on return.
    if (changed) {
        ++m_undoSerial;
        m_undoManager->InsertCommand(before.release(), voUndo::eInsertToUndoStack);
    }
}

// <GUITree> with ViewRect_List (ViewRect elements, SubComp "QZKA" or "ZVKA;ZVKB", each with a Rect
// "left top width height"), Pict_List, TabOrder_List and Control_List; the whole form is described
// in the library's notes on the GUI description.
long CStandardGUI_X::InitDefaultGUI(cALGORITHM* algorithm)
{
    std::shared_ptr<const CXMLElement> root;
    const long read = voDesc::ReadShared(m_resContainer, kGuiType, kGuiId, "GUITree", root);
    long result = 0;
    if (read != 0) {
        // A missing description and one that cannot be parsed give different results, and only the
        // latter is traced.
        result = read == kAlgDescriptionMissing ? long(kGuiDescriptionMissing) : long(kGuiDescriptionMalformed);
        if (read != kAlgDescriptionMissing)
            voGui::Trace("GuiDescription", "the description does not parse");
    }
    if (algorithm != nullptr)
        m_algorithm = algorithm;
    RegisterControls(false);
    DeleteControls();
    const CXMLElement* views = root != nullptr ? root->FindChild("ViewRect_List") : nullptr;
    const std::string subType = algorithm != nullptr ? algorithm->GetAlgSubType().ToString() : std::string();
    // Takes the place of the children when there is no ViewRect_List, so the loop runs zero times
    // without a separate null test.
    const std::vector<CXMLElement*> none;
    // The first ViewRect that names the algorithm's subtype decides, and the loop ends there. An
    // unreadable rectangle in that element makes the whole description malformed.
    for (const CXMLElement* view : views != nullptr ? views->GetChildren() : none) {
        if (view->m_name.compare("ViewRect") != 0 || !voGui::NamesSubComponent(view->FindAttribute("SubComp"), subType))
            continue;
        VURect<short> rect;
        if (!voGui::ReadRect(voDesc::ChildText(view, "Rect"), rect)) {
            result = kGuiDescriptionMalformed;
            break;
        }
        m_viewRect = rect;
        m_hasView = 1;
        // The view's position is kept apart from the drawable area, which starts at 0,0. A Rect of
        // "10 20 300 200" gives an origin of left 10, top 20 and an area 300 wide and 200 high.
        m_windowOrigin = rect.TopLeft();
        SetDrawableRect(VURect<short>(0, 0, rect.Height(), rect.Width()));
        break;
    }
    if (root != nullptr && result == 0 && m_hasView != 0) {
        if (const char* version = root->FindAttribute("version"))
            m_descriptionVersion = static_cast<int16_t>(VUAtof(version));
        // The controls must be built before RegisterControls(true), which walks through m_controls
        // and their registrations.
        voGui::BuildControls(*this, algorithm, *root, subType);
        RegisterControls(true);
        LoadCursors();
        // The view size is passed on only when a plug-in window is already attached.
        if (m_pluginWindow != nullptr) {
            m_GM->SetViewSize(m_viewRect.Width(), m_viewRect.Height());
            SetRefresh();
        }
    }
    // The algorithm's own initialisation runs even if the description failed, but an error from
    // the description takes precedence in the returned value.
    const long self = algorithm != nullptr ? algorithm->InitDefaultGUISelf(this) : 0;
    return result != 0 ? result : self;
}

void CStandardGUI_X::LoadCursors()
{
    HMODULE module = m_resContainer != nullptr ? static_cast<HMODULE>(m_resContainer->GetModule()) : nullptr;
    // The four slots take the cursor resources numbered 1 to 4. Without a module they are set to
    // null.
    for (int i = 0; i < 4; ++i)
        m_cursors[i] = module != nullptr ? LoadCursorA(module, MAKEINTRESOURCEA(i + 1)) : nullptr;
}

void CStandardGUI_X::GetViewRect(VURect<short>* rect) const
{
    if (rect != nullptr)
        *rect = m_viewRect;
}

// Names are compared exactly. If two controls share a name, the one earlier in m_controls is
// found.
cControl_X* CStandardGUI_X::FindControl(const std::string& name) const
{
    for (cControl_X* control : m_controls)
        if (control->m_name == name)
            return control;
    return nullptr;
}
