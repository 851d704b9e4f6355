// The plug-in window at work: its messages reach the GUI through a subclass (paint, mouse, wheel,
// keys, cursor), presses and keys go to the control under the pointer or the selected one, and
// what waits for a redraw is drawn into the back buffer at idle and copied to the window when it
// paints.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>
#include <commctrl.h>

#include "StandardGUI.h"

#include <algorithm>

#include "Algorithm.h"
#include "Control.h"
#include "Controls.h"
#include "Graph.h"
#include "GuiInternals.h"

namespace {

using voGui::Union;
using voGui::Intersects;
using voGui::Intersection;

// Redraw areas kept apart before they are merged into one.
const size_t kMaxDirtyRects = 8;

HWND WindowOf(const VCWindow* window)
{
    return window != nullptr ? static_cast<HWND>(window->GetPlatformWindow()) : nullptr;
}

bool IsMarkerOfAGraph(const cControl_X* control)
{
    const CMarker_X* marker = dynamic_cast<const CMarker_X*>(control);
    return marker != nullptr && marker->GetMarkerHome() != nullptr;
}

// The subclass of one GUI (its id is the GUI), so that two GUIs bound to one window each keep theirs.
LRESULT CALLBACK GuiWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data)
{
    CStandardGUI_X* gui = reinterpret_cast<CStandardGUI_X*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, GuiWindowProc, id);
        if (gui != nullptr)
            gui->WindowDestroyed();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    intptr_t result = 0;
    if (gui != nullptr && gui->HandleWindowMessage(&msg, result))
        return static_cast<LRESULT>(result);
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void CStandardGUI_X::SetWindow(VCWindow& window)
{
    SetPluginWindow(&window);
    if (m_GM != nullptr)
        m_GM->Init(&window);
    const bool another = WindowOf(&window) != m_subclassedWindow;
    BindWindow(WindowOf(&window));
    if (m_hasView != 0) {
        m_GM->SetViewSize(m_viewRect.Width(), m_viewRect.Height());
        if (another)
            SetRefresh();
    }
}

void CStandardGUI_X::BindWindow(void* platformWindow)
{
    HWND window = static_cast<HWND>(platformWindow);
    if (window == m_subclassedWindow)
        return;
    UnbindWindow();
    if (window == nullptr || !IsWindow(window))
        return;
    if (SetWindowSubclass(window, GuiWindowProc, reinterpret_cast<UINT_PTR>(this),
                          reinterpret_cast<DWORD_PTR>(this))) {
        m_subclassedWindow = window;
        m_windowBound = 1;
    }
}

void CStandardGUI_X::UnbindWindow()
{
    HWND window = static_cast<HWND>(m_subclassedWindow);
    if (window != nullptr && IsWindow(window)) {
        if (GetCapture() == window)
            ReleaseCapture();
        RemoveWindowSubclass(window, GuiWindowProc, reinterpret_cast<UINT_PTR>(this));
    }
    m_subclassedWindow = nullptr;
    m_windowBound = 0;
}

void CStandardGUI_X::WindowDestroyed()
{
    m_subclassedWindow = nullptr;
    m_windowBound = 0;
    EndTracking(nullptr);
}

// Drawing.

void CStandardGUI_X::SetRefresh(const VURect<short>& rect)
{
    CDrawable::SetRefresh(rect);
    if (rect.IsEmpty())
        return;
    VURect<short> added = rect;
    // Overlapping areas become one; past the limit every area becomes one.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_dirtyRects.begin(); it != m_dirtyRects.end(); ++it)
            if (Intersects(*it, added)) {
                added = Union(*it, added);
                m_dirtyRects.erase(it);
                merged = true;
                break;
            }
    }
    m_dirtyRects.push_back(added);
    if (m_dirtyRects.size() > kMaxDirtyRects) {
        VURect<short> all;
        for (const VURect<short>& r : m_dirtyRects)
            all = Union(all, r);
        m_dirtyRects.assign(1, all);
    }
    m_numDirty = static_cast<int32_t>(m_dirtyRects.size());
}

void CStandardGUI_X::SetRefresh()
{
    CDrawable::SetRefresh();
    m_needFullRedraw = 1;
    for (cControl_X* control : m_controls)
        control->m_needRefresh = true;
    if (!m_drawableRect.IsEmpty())
        SetRefresh(m_drawableRect);
}

void CStandardGUI_X::SetVisible(const VCRegion& region)
{
    m_own->visibleRegion = region;
    CDrawable::SetVisible(region);
}

void CStandardGUI_X::DoIdle()
{
    HWND window = WindowOf(m_pluginWindow);
    if (!m_needRefresh || window == nullptr || !IsWindow(window))
        return;
    std::vector<VURect<short>> areas;
    FlushRedraw(&areas);
    if (m_needFullRedraw != 0 && areas.empty()) {
        // A view without a size stands for the whole window.
        InvalidateRect(window, nullptr, FALSE);
    } else {
        for (const VURect<short>& area : areas) {
            RECT rect = {area.left + m_windowOrigin.h, area.top + m_windowOrigin.v, area.right + m_windowOrigin.h,
                         area.bottom + m_windowOrigin.v};
            InvalidateRect(window, &rect, FALSE);
        }
    }
    m_needFullRedraw = 0;
    ClearRefresh();
}

void CStandardGUI_X::FlushRedraw(std::vector<VURect<short>>* drawn)
{
    // Controls waiting for a redraw first take up their parameters' disabled modes, which may
    // widen what waits.
    if (m_algorithm != nullptr)
        for (cControl_X* control : m_controls)
            if (control->NeedRefresh())
                control->UpdateDisabledMode(DisabledModeOf(*control));
    std::vector<VURect<short>> areas;
    areas.swap(m_dirtyRects);
    m_numDirty = 0;
    for (const VURect<short>& area : areas)
        Redraw(area);
    if (drawn != nullptr)
        *drawn = areas;
}

unsigned long CStandardGUI_X::DisabledModeOf(const cControl_X& control) const
{
    unsigned long mode = 0;
    for (const VCParamRegistrationData& r : control.m_paramData)
        if (r.m_registerInfo.canDisable != 0 && r.GetParamID() < m_algorithm->m_params.size()) {
            const long paramMode = m_algorithm->m_params[r.GetParamID()].GetDisabledMode(m_algorithm->m_activeSetup);
            if (paramMode != 0)
                mode = static_cast<unsigned long>(paramMode);
        }
    return mode;
}

void CStandardGUI_X::Redraw(const VURect<short>& requested)
{
    if (m_GM == nullptr || m_GM->GetPixels() == nullptr)
        return;
    const VURect<short> view(0, 0, m_GM->GetViewHeight(), m_GM->GetViewWidth());
    const VURect<short> area = requested.IsEmpty() ? view : Intersection(requested, view);
    if (area.IsEmpty())
        return;
    m_GM->SetClipRect(area);
    if (m_own->background.IsValid() && m_GM->LoadTexture(m_own->background)) {
        m_GM->FillRect(area, VCRGBAColor(0, 0, 0));
        m_GM->DrawImagePart(m_own->background, area, area.TopLeft());
    } else {
        m_GM->FillRect(area, VCRGBAColor(0, 0, 0));
    }
    // In description order; a graph's markers are drawn by their graph.
    for (cControl_X* control : m_controls) {
        if (control->IsHidden() || IsMarkerOfAGraph(control))
            continue;
        if (Intersects(control->GetBounds(), area) ||
            (dynamic_cast<VCGraph*>(control) != nullptr && control->NeedRefresh()))
            control->Draw(*m_GM);
    }
    if (m_dragSelecting != 0)
        m_GM->FrameRect(m_selectRect, VCRGBAColor(255, 255, 255, 200));
    m_GM->SetClipRect(view);
    m_lastRedraw = area;
    ++m_redrawCount;
}

// Selection rectangles: a drag over the background frames the controls it touches.

void CStandardGUI_X::DrawSelectRect()
{
    m_dragSelecting = 1;
    SetRefresh(m_selectRect);
}

void CStandardGUI_X::EraseSelectRect()
{
    m_dragSelecting = 0;
    SetRefresh(m_selectRect);
}

void CStandardGUI_X::UpdateSelectRect(VCEventData* event)
{
    if (event == nullptr)
        return;
    SetRefresh(m_selectRect);
    const VCPoint<short> now = event->Where();
    m_selectRect = VURect<short>(std::min(now.v, m_own->pressedAt.v), std::min(now.h, m_own->pressedAt.h),
                                 static_cast<short>(std::max(now.v, m_own->pressedAt.v) + 1),
                                 static_cast<short>(std::max(now.h, m_own->pressedAt.h) + 1));
    // The first control the rectangle catches is selected; meters and graphs are never caught.
    cControl_X* caught = nullptr;
    for (cControl_X* control : m_controls)
        if (!control->IsChild() && control->DoYouIntersect(m_selectRect, event)) {
            caught = control;
            break;
        }
    SelectControl(caught);
    SetRefresh(m_selectRect);
}

// Controls and selection.

cControl_X* CStandardGUI_X::ControlAt(const VCPoint<short>& where) const
{
    // Markers lie above their graph; otherwise the later control is above the earlier one.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (IsMarkerOfAGraph(*it) && (*it)->IsPointInside(where))
            return *it;
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
        if (!(*it)->IsChild() && !IsMarkerOfAGraph(*it) && (*it)->IsPointInside(where))
            return *it;
    return nullptr;
}

void CStandardGUI_X::SelectControl(cControl_X* control)
{
    if (control == m_selectedControl)
        return;
    if (m_selectedControl != nullptr) {
        m_selectedControl->m_selected = 0;
        m_selectedControl->SetRefresh();
    }
    m_selectedControl = control;
    if (control != nullptr) {
        control->m_selected = 1;
        control->SetSelectionSelf(control->GetMinSelection());
    }
}

// Mouse and keys.

void CStandardGUI_X::ModifyControlsOnMouseDown(VCEventData* event, bool& handled)
{
    handled = false;
    cControl_X* control = ControlAt(event->Where());
    if (!event->GetMouseButtonPressed()[eMouseButtonLeft]) {
        if (control != nullptr && event->GetMouseButtonPressed()[eMouseButtonRight])
            control->DoControlPopupMenuSelf(event);
        return;
    }
    SelectControl(control);
    if (control == nullptr) {
        if (m_dragSelect && !m_guiFlags.Has(vo::GuiFlags_type::eNoSelectRect)) {
            m_selectRect = VURect<short>();
            DrawSelectRect();
        }
        return;
    }
    m_trackedControl = control;
    m_own->valueRect = VURect<double>();
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoBeginEdit);
    TouchParams(*control, true);
    control->MouseDown(event, &m_own->valueRect, handled);
    // A control that is not held after the press (a pop-up whose menu took the release) is done.
    if (!control->IsPressed()) {
        TouchParams(*control, false);
        RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoEndEdit);
        m_trackedControl = nullptr;
        m_trackButton = -1;
    }
}

void CStandardGUI_X::ModifyControlsOnMouseDrag(VCEventData* event)
{
    const VCPoint<short> now = event->Where();
    const double dh = now.h - m_lastMouseH, dv = now.v - m_lastMouseV;
    m_lastMouseH = now.h;
    m_lastMouseV = now.v;
    if (m_trackedControl != nullptr) {
        if (dh != 0.0 || dv != 0.0)
            m_trackedControl->MouseDrag(event, dh, dv, &m_own->valueRect);
        return;
    }
    if (m_dragSelecting != 0)
        UpdateSelectRect(event);
}

void CStandardGUI_X::ModifyControlsOnMouseHover(VCEventData* event)
{
    cControl_X* control = event != nullptr ? ControlAt(event->Where()) : nullptr;
    if (control == m_hoverControl)
        return;
    bool changed = false;
    if (m_hoverControl != nullptr)
        m_hoverControl->MouseOver(event, false, &changed);
    m_hoverControl = control;
    if (control != nullptr)
        control->MouseOver(event, true, &changed);
}

void CStandardGUI_X::ModifyControlsOnMouseUp(VCEventData* event)
{
    if (m_dragSelecting != 0)
        EraseSelectRect();
    cControl_X* control = m_trackedControl;
    if (control == nullptr)
        return;
    control->MouseUp(event);
    TouchParams(*control, false);
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoEndEdit);
    m_trackedControl = nullptr;
}

void CStandardGUI_X::ModifyControlsOnKey(VCEventData* event, bool& handled)
{
    handled = false;
    cControl_X* control = m_selectedControl;
    if (control == nullptr)
        return;
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoBeginEdit);
    // Space and Return click a toggle or open a pop-up.
    if (event->m_keyCode == VK_SPACE || event->m_keyCode == VK_RETURN) {
        if (dynamic_cast<CToggle_X*>(control) != nullptr || dynamic_cast<CPopup_X*>(control) != nullptr ||
            dynamic_cast<CRadioButton_X*>(control) != nullptr) {
            VCEventData press(*event);
            VCPoint<short> middle((control->m_generalRect1.left + control->m_generalRect1.right) / 2,
                                  (control->m_generalRect1.top + control->m_generalRect1.bottom) / 2);
            press.SetWhere(middle.h, middle.v);
            press.GetMouseButtonPressed()[eMouseButtonLeft] = true;
            VURect<double> rect;
            control->MouseDown(&press, &rect, handled);
            control->MouseUp(&press);
            handled = true;
        }
    } else {
        control->Key(event, handled);
    }
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoEndEdit);
}

void CStandardGUI_X::ModifyControlsOnMouseWheel(VCEventData* event)
{
    cControl_X* control = ControlAt(event->Where());
    if (control == nullptr || event->m_wheelDelta == 0)
        return;
    cControl_X* held = m_trackedControl;
    m_trackedControl = control;
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoBeginEdit);
    VURect<double> rect;
    control->MouseWheel(event, 0.0, event->m_wheelDelta, &rect);
    RecordUndo(voUndo::eInsertToUndoStack, voUndo::eUndoEndEdit);
    m_trackedControl = held;
}

// This plug-in shows no toolbar.
void CStandardGUI_X::ModifyToolBarControlsOnMouseDown(VCEventData*, bool& handled)
{
    handled = false;
}

void CStandardGUI_X::ModifyToolBarControlsOnMouseUp(VCEventData*) {}

BUFFER_HEADER* CStandardGUI_X::ModifyControlsOnKeySelf(VCEventData* event, bool& handled)
{
    handled = false;
    if (event->m_control && (event->m_keyCode == 'Z' || event->m_keyCode == 'Y')) {
        const bool redo = event->m_keyCode == 'Y' || event->m_shift;
        if (redo)
            System_ExecuteRedo(1);
        else
            System_ExecuteUndo(1);
        handled = true;
        return nullptr;
    }
    // Tab and the arrow keys the selected control did not take move the selection.
    const bool vertical = event->m_keyCode == VK_UP || event->m_keyCode == VK_DOWN;
    const bool horizontal = event->m_keyCode == VK_LEFT || event->m_keyCode == VK_RIGHT;
    if (event->m_keyCode != VK_TAB && !vertical && !horizontal)
        return nullptr;
    const std::vector<cControl_X*>& order = vertical ? m_tabVertical : m_tabHorizontal;
    if (order.empty())
        return nullptr;
    const long step = event->m_keyCode == VK_TAB ? DirectionFromTabModifiers(event)
                      : event->m_keyCode == VK_UP || event->m_keyCode == VK_LEFT ? -1
                                                                                   : 1;
    const auto at = std::find(order.begin(), order.end(), m_selectedControl);
    const long count = static_cast<long>(order.size());
    const long index = at == order.end() ? (step > 0 ? 0 : count - 1)
                                         : ((at - order.begin()) + step + count) % count;
    SelectControl(order[static_cast<size_t>(index)]);
    handled = true;
    return nullptr;
}

long CStandardGUI_X::DoMouseDown(PluginInstance*, VCEventData* event)
{
    if (event == nullptr)
        return 0;
    bool handled = false;
    m_own->pressedAt = event->Where();
    m_lastMouseH = m_own->pressedAt.h;
    m_lastMouseV = m_own->pressedAt.v;
    m_trackButton = event->GetMouseButtonPressed()[eMouseButtonLeft] ? eMouseButtonLeft : eMouseButtonRight;
    ModifyToolBarControlsOnMouseDown(event, handled);
    if (!handled)
        ModifyControlsOnMouseDown(event, handled);
    // Tracked until the release, unless the control took the release itself (a pop-up's menu).
    m_trackingMouse = m_trackButton >= 0 ? 1 : 0;
    return 0;
}

long CStandardGUI_X::DoMouseMove(PluginInstance*, VCEventData* event)
{
    if (event == nullptr)
        return 0;
    if (m_trackingMouse != 0)
        ModifyControlsOnMouseDrag(event);
    else
        ModifyControlsOnMouseHover(event);
    return 0;
}

long CStandardGUI_X::DoMouseUp(PluginInstance*, VCEventData* event)
{
    if (event == nullptr || m_trackingMouse == 0)
        return 0;
    ModifyToolBarControlsOnMouseUp(event);
    ModifyControlsOnMouseUp(event);
    m_trackingMouse = 0;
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

void CStandardGUI_X::EndTracking(VCEventData* event)
{
    if (m_trackingMouse == 0)
        return;
    VCEventData last;
    last.SetWhere(static_cast<short>(m_lastMouseH), static_cast<short>(m_lastMouseV));
    ModifyControlsOnMouseUp(event != nullptr ? event : &last);
    m_trackingMouse = 0;
}

void CStandardGUI_X::TouchParams(cControl_X& control, bool touch)
{
    if (m_algorithm == nullptr)
        return;
    for (const VCParamRegistrationData& r : control.m_paramData) {
        if ((r.m_registerInfo.registerTypes & (uint64_t(1) << eRegisterNone)) != 0 ||
            r.GetParamID() >= m_algorithm->m_params.size())
            continue;
        if (touch)
            m_algorithm->Touch(r.GetParamID());
        else
            m_algorithm->Release(r.GetParamID());
    }
}

// The window's messages.

bool CStandardGUI_X::DispatchEvent(void* userData, VEEventTypes type, VCEventData* event, void*)
{
    CStandardGUI_X* gui = static_cast<CStandardGUI_X*>(userData);
    const MSG* msg = static_cast<const MSG*>(event->GetSystemMsg()->m_message);
    HWND window = msg != nullptr ? msg->hwnd : nullptr;
    // Client coordinates to the view's.
    event->SetWhere(static_cast<short>(event->m_whereH - gui->m_windowOrigin.h),
                    static_cast<short>(event->m_whereV - gui->m_windowOrigin.v));
    switch (type) {
    case eEventMouseDown:
        SetFocus(window);
        SetCapture(window);
        gui->DoMouseDown(nullptr, event);
        if (!gui->IsTrackingMouse() && GetCapture() == window)
            ReleaseCapture();
        return true;
    case eEventMouseUp:
        gui->DoMouseUp(nullptr, event);
        if (GetCapture() == window)
            ReleaseCapture();
        return true;
    case eEventMouseMove: {
        TRACKMOUSEEVENT leave = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        TrackMouseEvent(&leave);
        gui->DoMouseMove(nullptr, event);
        return true;
    }
    case eEventMouseWheel:
        gui->DoMouseWheel(nullptr, event);
        return true;
    case eEventKeyDown: {
        bool handled = false;
        gui->DoKey(nullptr, event, handled);
        return handled;
    }
    case eEventMouseLeave:
        if (gui->m_trackingMouse == 0)
            gui->ModifyControlsOnMouseHover(nullptr);
        return true;
    case eEventCaptureLost:
        // Another window took the mouse: the press ends where it was last seen.
        if (reinterpret_cast<HWND>(msg->lParam) != window)
            gui->EndTracking(nullptr);
        return false;
    default:
        return false;
    }
}

bool CStandardGUI_X::HandleWindowMessage(void* message, intptr_t& result)
{
    MSG* msg = static_cast<MSG*>(message);
    result = 0;
    switch (msg->message) {
    case WM_PAINT: {
        if (m_GM == nullptr || m_GM->GetPixels() == nullptr)
            return false;
        FlushRedraw(nullptr);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(msg->hwnd, &paint);
        if (dc != nullptr) {
            SetViewportOrgEx(dc, m_windowOrigin.h, m_windowOrigin.v, nullptr);
            const VURect<short> area(static_cast<short>(paint.rcPaint.top - m_windowOrigin.v),
                                     static_cast<short>(paint.rcPaint.left - m_windowOrigin.h),
                                     static_cast<short>(paint.rcPaint.bottom - m_windowOrigin.v),
                                     static_cast<short>(paint.rcPaint.right - m_windowOrigin.h));
            m_GM->Present(dc, area);
        }
        EndPaint(msg->hwnd, &paint);
        ++m_paintCount;
        return true;
    }
    case WM_ERASEBKGND:
        if (m_GM == nullptr || m_GM->GetPixels() == nullptr)
            return false;
        result = 1;
        return true;
    case WM_SETCURSOR:
        if (LOWORD(msg->lParam) == HTCLIENT && VCCursorUtilities::GetCursor() != nullptr) {
            SetCursor(static_cast<HCURSOR>(VCCursorUtilities::GetCursor()));
            result = TRUE;
            return true;
        }
        return false;
    case WM_GETDLGCODE:
        result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return true;
    default: {
        VCEventMessage platform;
        platform.m_message = msg;
        return m_dispatcher != nullptr && m_dispatcher->HandleEvent(platform);
    }
    }
}
