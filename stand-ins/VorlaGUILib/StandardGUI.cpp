// The plug-in GUI base: the GUI description's view, the window and its drawing context, redraw
// requests carried out at idle, and the routing of mouse and key events. Controls are not built
// from the description yet (the control family makes them), so every controller index is unknown
// and events reach no control.
#include "StandardGUI.h"

#include <windows.h>

#include <cstring>
#include <sstream>

#include "Algorithm.h"
#include "Control.h"
#include "Descriptions.h"

namespace {

using voXML::CXMLElement;

const VCFourCC kGuiType(VFourCCValue("XGUI"));
const short kGuiId = 1000;

bool NamesSubComponent(const char* list, const std::string& code)
{
    std::istringstream codes(list != nullptr ? list : "");
    std::string each;
    while (std::getline(codes, each, ';'))
        if (voDesc::Trimmed(each) == code)
            return true;
    return false;
}

// "left top width height".
bool ReadRect(const std::string& text, VURect<short>& rect)
{
    std::istringstream words(text);
    double value[4] = {};
    std::string word;
    for (double& v : value) {
        if (!(words >> word) || !voDesc::ParseNumber(word, v) || v < -32768.0 || v > 32767.0)
            return false;
    }
    if (words >> word || value[2] < 0.0 || value[3] < 0.0 || value[0] + value[2] > 32767.0 ||
        value[1] + value[3] > 32767.0)
        return false;
    rect.SetTopLeftWidthHeight(static_cast<short>(value[1]), static_cast<short>(value[0]),
                               static_cast<short>(value[2]), static_cast<short>(value[3]));
    return true;
}

} // namespace

CStandardGUI_X::CStandardGUI_X(VTResContainerType* container)
    : m_algorithm(nullptr),
      m_undoManager(nullptr),
      m_dragSelect(false),
      m_embeddedGraphicManager(false),
      m_resContainer(container),
      m_pressedToolbarButton(nullptr),
      m_GM(nullptr),
      m_pluginWindow(nullptr),
      m_ownGM(new CGraphicManagerAbs),
      m_active(false),
      m_presetModified{false, false},
      m_trackingMouse(false)
{
    m_GM = m_ownGM.get();
}

CStandardGUI_X::~CStandardGUI_X()
{
    for (cControl_X* control : m_controls)
        delete control;
}

void CStandardGUI_X::PresetLoaded()
{
    m_presetModified[m_algorithm != nullptr && m_algorithm->m_activeSetup == eSetupB ? 1 : 0] = false;
    SetRefresh();
}

void CStandardGUI_X::PresetModified(EPluginSetup setup)
{
    if (setup == eSetupA || setup == eSetupB)
        m_presetModified[setup] = true;
    else
        m_presetModified[0] = m_presetModified[1] = true;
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
    const long result = m_algorithm != nullptr ? m_algorithm->DefaultGUIFinishCreateSelf(this) : 0;
    BuildSelectableList();
    return result;
}

void CStandardGUI_X::Dispose()
{
    if (m_algorithm != nullptr)
        m_algorithm->DestroyDefaultGUISelf(this);
    for (cControl_X* control : m_controls)
        delete control;
    m_controls.clear();
    m_selectables.clear();
    if (m_GM != nullptr)
        m_GM->Release();
    m_pluginWindow = nullptr;
    m_active = false;
    m_trackingMouse = false;
}

// The description's plug-in-specific part: this library's descriptions carry none.
void CStandardGUI_X::ReadXML_PluginSpecific(const voXML::CXMLElement*) {}

cControl_X* CStandardGUI_X::CreateSpecificControls(std::string& className)
{
    return m_algorithm != nullptr ? m_algorithm->CreateSpecificControls(this, className) : nullptr;
}

long CStandardGUI_X::GetControlAutomationInfo(ControllerAutomationInfoVer6*)
{
    return kGuiNoSuchControl;
}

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

long CStandardGUI_X::SetControllerValue(unsigned long, double)
{
    return kGuiNoSuchControl;
}

long CStandardGUI_X::SetAutomationRefCons(unsigned long, long, long)
{
    return kGuiNoSuchControl;
}

long CStandardGUI_X::SetControlHighlightInfo(unsigned long, bool, bool)
{
    return kGuiNoSuchControl;
}

long CStandardGUI_X::TranslateController(unsigned long, double, std::string& text)
{
    text.clear();
    return kGuiNoSuchControl;
}

long CStandardGUI_X::InsideWhichControl(const VCPoint<short>&, long* control)
{
    if (control != nullptr)
        *control = -1;
    return kGuiNoSuchControl;
}

void CStandardGUI_X::ActivateWindow(VCWindow& window)
{
    SetWindow(window);
    m_active = true;
    SetRefresh();
}

void CStandardGUI_X::DeactivateWindow()
{
    m_active = false;
    m_trackingMouse = false;
}

void CStandardGUI_X::SetWindow(VCWindow& window)
{
    SetPluginWindow(&window);
    if (m_GM != nullptr)
        m_GM->Init(&window);
}

void CStandardGUI_X::InitHatch(const VURect<short>& rect)
{
    SetRefresh(m_hatchRect);
    m_hatchRect = rect;
    SetRefresh(m_hatchRect);
}

void CStandardGUI_X::MoveHatch(const VCPoint<short>& where)
{
    VURect<short> moved;
    moved.SetTopLeftWidthHeight(where.v, where.h, m_hatchRect.Width(), m_hatchRect.Height());
    InitHatch(moved);
}

void CStandardGUI_X::DoIdle()
{
    HWND window = m_pluginWindow != nullptr ? static_cast<HWND>(m_pluginWindow->GetPlatformWindow()) : nullptr;
    if (!m_needRefresh || window == nullptr || !IsWindow(window))
        return;
    const VURect<short>& area = GetRefreshRect();
    RECT rect = {area.left + m_windowOrigin.h, area.top + m_windowOrigin.v, area.right + m_windowOrigin.h,
                 area.bottom + m_windowOrigin.v};
    // An empty area (a view without a size) stands for the whole window.
    InvalidateRect(window, area.IsEmpty() ? nullptr : &rect, FALSE);
    ClearRefresh();
}

// Without controls there is nothing for an event to modify.
void CStandardGUI_X::ModifyControlsOnMouseDown(VCEventData*, bool&) {}
void CStandardGUI_X::ModifyControlsOnMouseDrag(VCEventData*) {}
void CStandardGUI_X::ModifyControlsOnMouseHover(VCEventData*) {}
void CStandardGUI_X::ModifyControlsOnMouseUp(VCEventData*) {}
void CStandardGUI_X::ModifyControlsOnKey(VCEventData*, bool&) {}
void CStandardGUI_X::ModifyControlsOnMouseWheel(VCEventData*) {}
// This plug-in shows no toolbar.
void CStandardGUI_X::ModifyToolBarControlsOnMouseDown(VCEventData*, bool&) {}
void CStandardGUI_X::ModifyToolBarControlsOnMouseUp(VCEventData*) {}

BUFFER_HEADER* CStandardGUI_X::ModifyControlsOnKeySelf(VCEventData*, bool&)
{
    return nullptr;
}

long CStandardGUI_X::DoMouseDown(PluginInstance*, VCEventData* event)
{
    if (event == nullptr)
        return 0;
    bool handled = false;
    ModifyToolBarControlsOnMouseDown(event, handled);
    if (!handled)
        ModifyControlsOnMouseDown(event, handled);
    m_trackingMouse = true;
    m_pressedAt = event->Where();
    return 0;
}

long CStandardGUI_X::DoMouseMove(PluginInstance*, VCEventData* event)
{
    if (event == nullptr)
        return 0;
    if (m_trackingMouse)
        ModifyControlsOnMouseDrag(event);
    else
        ModifyControlsOnMouseHover(event);
    return 0;
}

long CStandardGUI_X::DoMouseUp(PluginInstance*, VCEventData* event)
{
    if (event == nullptr || !m_trackingMouse)
        return 0;
    ModifyToolBarControlsOnMouseUp(event);
    ModifyControlsOnMouseUp(event);
    m_trackingMouse = false;
    return 0;
}

long CStandardGUI_X::DoMouseWheel(PluginInstance*, VCEventData* event)
{
    if (event != nullptr)
        ModifyControlsOnMouseWheel(event);
    return 0;
}

long CStandardGUI_X::DoKey(PluginInstance*, VCEventData* event, bool& handled)
{
    handled = false;
    if (event == nullptr)
        return 0;
    ModifyControlsOnKey(event, handled);
    if (!handled)
        ModifyControlsOnKeySelf(event, handled);
    return 0;
}

// No undo manager is made: undo of control edits comes with the controls.
void CStandardGUI_X::CreateUndoManager() {}
void CStandardGUI_X::AddUndoEventForSaveableSelectedControllers() {}
void CStandardGUI_X::RecordUndo(voUndo::EInsertToStackType, voUndo::EUndoType) {}

void CStandardGUI_X::PresetModifiedReset(EPluginSetup setup)
{
    if (setup == eSetupA || setup == eSetupB)
        m_presetModified[setup] = false;
    else
        m_presetModified[0] = m_presetModified[1] = false;
}

long CStandardGUI_X::ToolbarButtonUnderMouse(const VCPoint<short>&, bool* inside)
{
    if (inside != nullptr)
        *inside = false;
    return 0;
}

void CStandardGUI_X::NotifyToolbar_updateIndex(const char*) {}
void CStandardGUI_X::NotifyToolbar_update(const char*, std::string&) {}

long CStandardGUI_X::GetNumSelectedControllers()
{
    return 0;
}

// Drag selection frames controls; there are none to frame.
void CStandardGUI_X::DrawSelectRect() {}
void CStandardGUI_X::EraseSelectRect() {}
void CStandardGUI_X::UpdateSelectRect(VCEventData*) {}

void CStandardGUI_X::SetVisible(const VCRegion& region)
{
    m_visibleRegion = region;
    CDrawable::SetVisible(region);
}

// <GUITree> with ViewRect_List: ViewRect elements (SubComp "QZKA" or "ZVKA;ZVKB") each with a
// Rect "left top width height". The Control_List's controllers are built with the control family.
long CStandardGUI_X::InitDefaultGUI(cALGORITHM* algorithm)
{
    std::unique_ptr<CXMLElement> root;
    const long read = voDesc::Read(m_resContainer, kGuiType, kGuiId, "GUITree", root);
    long result = 0;
    if (read != 0)
        result = read == kAlgDescriptionMissing ? long(kGuiDescriptionMissing) : long(kGuiDescriptionMalformed);
    const CXMLElement* views = root != nullptr ? root->FindChild("ViewRect_List") : nullptr;
    const std::string subType = algorithm != nullptr ? algorithm->GetAlgSubType().ToString() : std::string();
    const std::vector<CXMLElement*> none;
    for (const CXMLElement* view : views != nullptr ? views->GetChildren() : none) {
        if (view->m_name.compare("ViewRect") != 0 || !NamesSubComponent(view->FindAttribute("SubComp"), subType))
            continue;
        VURect<short> rect;
        if (!ReadRect(voDesc::ChildText(view, "Rect"), rect)) {
            result = kGuiDescriptionMalformed;
            break;
        }
        m_viewRect = rect;
        m_windowOrigin = rect.TopLeft();
        SetDrawableRect(VURect<short>(0, 0, rect.Height(), rect.Width()));
        break;
    }
    const long self = algorithm != nullptr ? algorithm->InitDefaultGUISelf(this) : 0;
    return result != 0 ? result : self;
}

void CStandardGUI_X::GetViewRect(VURect<short>* rect) const
{
    if (rect != nullptr)
        *rect = m_viewRect;
}
