// The plug-in window at work: its messages reach the GUI through a subclass (paint, mouse, wheel,
// keys, cursor), presses and keys go to the control under the pointer or the selected one, and
// what waits for a redraw is drawn into the back buffer at idle and copied to the window when it
// paints.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "StandardGUI.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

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

// The windows that GUIs are bound to. Ours is one procedure for all of them, found by the window
// alone (no window property read per message): for each window the procedure it took the place
// of, and the GUIs bound to it, the latest last. A message goes to the latest GUI first and on to
// the earlier ones while none takes it, as a stack of subclasses would pass it, then to the
// previous procedure.
struct BoundWindow
{
    WNDPROC previous = nullptr;
    std::vector<CStandardGUI_X*> guis;
};

std::mutex g_boundLock;
std::map<HWND, BoundWindow> g_boundWindows;

template <bool kUnicode>
LRESULT CALLBACK GuiWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LONG_PTR OurProcedure(bool unicode)
{
    return unicode ? reinterpret_cast<LONG_PTR>(&GuiWindowProc<true>) : reinterpret_cast<LONG_PTR>(&GuiWindowProc<false>);
}

LONG_PTR WindowProcedure(HWND window, bool unicode)
{
    return unicode ? GetWindowLongPtrW(window, GWLP_WNDPROC) : GetWindowLongPtrA(window, GWLP_WNDPROC);
}

LONG_PTR SetWindowProcedure(HWND window, bool unicode, LONG_PTR procedure)
{
    return unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, procedure)
                   : SetWindowLongPtrA(window, GWLP_WNDPROC, procedure);
}

// Ours takes the window's messages, unless it does already (a GUI is bound to it, or ours was
// put back by a procedure that lay over it): installing it twice would make it its own previous.
bool Adopt(HWND window, CStandardGUI_X* gui)
{
    const bool unicode = IsWindowUnicode(window) != FALSE;
    std::lock_guard<std::mutex> lock(g_boundLock);
    BoundWindow& bound = g_boundWindows[window];
    if (bound.guis.empty() && WindowProcedure(window, unicode) != OurProcedure(unicode)) {
        bound.previous = reinterpret_cast<WNDPROC>(SetWindowProcedure(window, unicode, OurProcedure(unicode)));
        if (bound.previous == nullptr) {
            g_boundWindows.erase(window);
            return false;
        }
    }
    bound.guis.push_back(gui);
    return true;
}

// The last GUI gone, the window gets its previous procedure back even when another procedure
// was installed over ours since (as removing the last of a stack of subclasses does). One that
// lay over ours may still call ours, which then forwards to the previous procedure.
void Release(HWND window, CStandardGUI_X* gui)
{
    const bool alive = IsWindow(window) != FALSE;
    const bool unicode = alive && IsWindowUnicode(window) != FALSE;
    std::lock_guard<std::mutex> lock(g_boundLock);
    const auto found = g_boundWindows.find(window);
    if (found == g_boundWindows.end())
        return;
    std::vector<CStandardGUI_X*>& guis = found->second.guis;
    guis.erase(std::remove(guis.begin(), guis.end(), gui), guis.end());
    if (!guis.empty())
        return;
    const bool onTop = alive && WindowProcedure(window, unicode) == OurProcedure(unicode);
    if (alive)
        SetWindowProcedure(window, unicode, reinterpret_cast<LONG_PTR>(found->second.previous));
    if (onTop || !alive)
        g_boundWindows.erase(found);
}

// The GUI to ask after the one asked last (null: the latest), or null when none is left; and the
// procedure to pass the message on to.
CStandardGUI_X* NextGui(HWND window, const CStandardGUI_X* asked, WNDPROC& previous)
{
    std::lock_guard<std::mutex> lock(g_boundLock);
    const auto found = g_boundWindows.find(window);
    if (found == g_boundWindows.end()) {
        previous = nullptr;
        return nullptr;
    }
    previous = found->second.previous;
    const std::vector<CStandardGUI_X*>& guis = found->second.guis;
    if (asked == nullptr)
        return guis.empty() ? nullptr : guis.back();
    const auto at = std::find(guis.begin(), guis.end(), asked);
    return at != guis.end() && at != guis.begin() ? *(at - 1) : nullptr;
}

template <bool kUnicode>
LRESULT PassOn(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (previous == nullptr)
        return kUnicode ? DefWindowProcW(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
    return kUnicode ? CallWindowProcW(previous, window, message, wParam, lParam)
                    : CallWindowProcA(previous, window, message, wParam, lParam);
}

// A GUI may unbind itself, or end, while it handles a message: each is looked up again.
template <bool kUnicode>
LRESULT CALLBACK GuiWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = nullptr;
    if (message == WM_NCDESTROY) {
        std::vector<CStandardGUI_X*> guis;
        {
            std::lock_guard<std::mutex> lock(g_boundLock);
            const auto found = g_boundWindows.find(window);
            if (found != g_boundWindows.end()) {
                previous = found->second.previous;
                guis.swap(found->second.guis);
                g_boundWindows.erase(found);
            }
        }
        for (CStandardGUI_X* gui : guis)
            gui->WindowDestroyed();
        return PassOn<kUnicode>(previous, window, message, wParam, lParam);
    }
    MSG msg = {};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    for (CStandardGUI_X* gui = NextGui(window, nullptr, previous); gui != nullptr;
         gui = NextGui(window, gui, previous)) {
        intptr_t result = 0;
        if (gui->HandleWindowMessage(&msg, result))
            return static_cast<LRESULT>(result);
    }
    return PassOn<kUnicode>(previous, window, message, wParam, lParam);
}

// The image, drawn at its place, leaves no pixel of the area that shows what lay under it.
bool CoversOpaquely(const CVOImage& image, const VURect<short>& area)
{
    const ImageData* data = static_cast<const ImageData*>(image.GetImageRef());
    return data != nullptr && voGui::ImagePixels(data) != nullptr && data->m_opaque != 0 && area.left >= 0 &&
           area.top >= 0 && area.right <= data->m_width && area.bottom <= data->m_height;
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
    if (Adopt(window, this)) {
        m_subclassedWindow = window;
        m_windowBound = 1;
    }
}

void CStandardGUI_X::UnbindWindow()
{
    HWND window = static_cast<HWND>(m_subclassedWindow);
    if (window != nullptr && GetCapture() == window)
        ReleaseCapture();
    if (window != nullptr)
        Release(window, this);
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
    const bool background = m_own->background.IsValid() && m_GM->LoadTexture(m_own->background);
    if (!background || !CoversOpaquely(m_own->background, area))
        m_GM->FillRect(area, VCRGBAColor(0, 0, 0));
    if (background)
        m_GM->DrawImagePart(m_own->background, area, area.TopLeft());
    // In description order; a graph's markers are drawn by their graph. The class tests come
    // last: they cost more than the others, and most controls lie outside the area.
    for (cControl_X* control : m_controls) {
        if (control->IsHidden())
            continue;
        if (!Intersects(control->GetBounds(), area) &&
            !(control->NeedRefresh() && dynamic_cast<VCGraph*>(control) != nullptr))
            continue;
        if (!IsMarkerOfAGraph(control))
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
