// The control base: its parameters and how it changes them through the parameter model, its
// drawing with the hover, pressed, disabled and selection looks, and the base mouse, wheel and key
// handling that the control family builds on.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "Control.h"

#include <algorithm>
#include <cmath>

#include "Algorithm.h"
#include "Controls.h"
#include "Graph.h"
#include "GuiInternals.h"
#include "StandardGUI.h"

namespace {

using voGui::Union;
using voGui::Contains;
using voGui::Intersects;

// A knob covers its whole range over this many pixels of drag.
const double kKnobDragPixels = 200.0;
// The wheel moves this part of the range per notch (at least one state).
const double kWheelFraction = 1.0 / 40.0;

bool HasType(const VCParamRegistrationData& r, ERegisterTypeBit bit)
{
    // The 1 is widened to 64 bits before the shift; as a plain int it could not reach the register
    // types from bit 32 up.
    return (r.m_registerInfo.registerTypes & (uint64_t(1) << bit)) != 0;
}

// What a text window of the registration shows: a label's label, a pop-up's chosen item, or the
// value text with the units.
bool RegistrationText(const cControl_X& control, size_t i, std::string& text)
{
    sCONTROL_PARAM* p = control.GetParam(i);
    if (p == nullptr)
        return false;
    if (p->m_type == eParamTypeLabel) {
        text = p->GetLabelString();
        return true;
    }
    const CPopup_X* popup = dynamic_cast<const CPopup_X*>(&control);
    // Just the registration that holds the chosen item shows an item text; the pop-up's other
    // registrations go on to the value text below.
    if (popup != nullptr && static_cast<long>(i) == popup->m_registration) {
        double lowest = 0.0, highest = 0.0;
        voGui::StateRange(*p, lowest, highest);
        // Items count from 0 while states start at the lowest one: with a lowest state of 3, state
        // 5 is item 2.
        text = popup->ItemText(std::lround(control.GetState(i) - lowest));
        return true;
    }
    // The string is rebuilt from the active setup before it is read, so the window does not show
    // the text of an earlier state.
    p->UpdateValueString(control.GetGUI()->GetAlg()->m_activeSetup);
    p->GetValueString(text);
    if (!p->GetUnitsString().empty())
        text += " " + p->GetUnitsString();
    return true;
}

} // namespace

// A control's redraw is the GUI's redraw of the area it covers.
void voGui::ControlRefresh(cControl_X& control, const VURect<short>* rect)
{
    CStandardGUI_X* gui = control.GetGUI();
    // With a rectangle given, just that area is marked. The control's m_needRefresh flag and its
    // dependents are left alone.
    if (rect != nullptr) {
        control.MarkRefresh(*rect);
        if (gui != nullptr && !rect->IsEmpty())
            gui->SetRefresh(*rect);
        return;
    }
    VURect<short> bounds = control.GetBounds();
    // A marker moves inside its graph: the graph's area (with room for the marker at its edges)
    // holds both where it was and where it goes.
    if (const CMarker_X* marker = dynamic_cast<const CMarker_X*>(&control))
        if (const VCGraph* graph = dynamic_cast<const VCGraph*>(marker->GetMarkerHome())) {
            // Half the marker's size plus one pixel on each side: a marker 9 wide adds 5 left and
            // right, which covers it when its centre is on the graph's edge.
            const short h = static_cast<short>(marker->m_width / 2 + 1), v = static_cast<short>(marker->m_height / 2 + 1);
            const VURect<short>& area = graph->m_generalRect1;
            bounds = Union(bounds, VURect<short>(static_cast<short>(area.top - v), static_cast<short>(area.left - h),
                                                 static_cast<short>(area.bottom + v), static_cast<short>(area.right + h)));
        }
    control.MarkRefresh(bounds);
    control.m_needRefresh = true;
    if (gui != nullptr && !bounds.IsEmpty())
        gui->SetRefresh(bounds);
    // Dependents are redrawn with the control (one level: a dependent's own dependents are not).
    for (cControl_X* dependent : control.GetDependents()) {
        // A control listed as its own dependent was already marked above.
        if (dependent == nullptr || dependent == &control)
            continue;
        const VURect<short> theirs = dependent->GetBounds();
        dependent->MarkRefresh(theirs);
        dependent->m_needRefresh = true;
        if (gui != nullptr && !theirs.IsEmpty())
            gui->SetRefresh(theirs);
    }
}

// Indices and the drawn frame start at -1, meaning none yet. m_copier decides what Clone makes, so
// a derived class that leaves it as set here is copied as a plain cControl_X.
cControl_X::cControl_X(CStandardGUI_X* gui)
    : m_controlIndex(-1),
      m_automationRefCon1(0),
      m_automationRefCon2(0),
      m_highlight(0),
      m_leadParamIndex(0),
      m_direction(eDirectionVertical),
      m_steps(0),
      m_cursorID(0),
      m_disabled(0),
      m_pressed(0),
      m_dragging(0),
      m_selected(0),
      m_drawnFrame(-1),
      m_pressInside(0),
      m_gui(gui),
      m_userData(0),
      m_sequenceFrameHeight(0),
      m_controlFlags(0),
      m_copier(&cControl_X::CopyOf<cControl_X>),
      m_dragRest{0.0, 0.0},
      m_keyStep(1)
{
    m_visible = true;
}

cControl_X::cControl_X(const cControl_X& other) = default;
cControl_X& cControl_X::operator=(const cControl_X& other) = default;

cControl_X::~cControl_X() {}

void cControl_X::SetSelectionSelf(long selection)
{
    // The base class takes the new selection first; the redraw then shows it.
    CSelectable::SetSelectionSelf(selection);
    SetRefresh();
}

bool cControl_X::CanDoSelectionSelf(long selection) const
{
    // Hidden controls and children of other controls refuse selection before the base rule is
    // asked.
    return !IsHidden() && !IsChild() && CSelectable::CanDoSelectionSelf(selection);
}

bool cControl_X::IsStrictSelectSelf()
{
    return HasFlag(eControlNoMultipleSelection);
}

void cControl_X::SetModeSelf(unsigned long mode)
{
    UpdateDisabledMode(mode);
}

bool cControl_X::CanDoModeSelf(unsigned long) const
{
    // A mode here means disabling, so it is accepted just when a parameter was registered with the
    // can-disable type. FindRegistration gives -1 when there is none.
    return FindRegistration(eRegisterCanDisable) >= 0;
}

bool cControl_X::CanSwapSelectionsSelf(const CSelectable*) const
{
    return false;
}

void cControl_X::FinishCreate()
{
    // The order matters: the textures are loaded first because the frame height is computed from
    // the sequence's bounds, and FinishCreateSelf comes last so that a derived class finds the
    // images, frame height and rectangles ready. Without a graphics manager the images are skipped
    // and the rest still runs.
    CGraphicManagerAbs* gm = m_gui != nullptr ? m_gui->GetGM() : nullptr;
    if (gm != nullptr) {
        for (CVOImage* image : {&m_image1, &m_image2, &m_sequence})
            gm->LoadTexture(*image);
        for (CVOImage& image : m_bitmapList)
            gm->LoadTexture(image);
    }
    // The frames are stacked in one image: a sequence 640 pixels high with 64 steps has frames of
    // 10. The m_steps test also keeps the division from dividing by zero.
    if (m_sequence.IsTextureLoaded() && m_steps > 0)
        m_sequenceFrameHeight = static_cast<uint64_t>(m_sequence.GetBoundRect().Height() / m_steps);
    // A control given no value area of its own uses its whole rectangle for it.
    if (m_generalRect2.IsEmpty())
        m_generalRect2 = m_generalRect1;
    SetDrawableRect(m_generalRect1);
    FinishCreateSelf();
}

void cControl_X::FinishCreateSelf() {}

void cControl_X::Move(int h, int v)
{
    // An empty rectangle means that the area is not set. Moving it would leave it empty but with
    // stray coordinates, so it is left as it is.
    auto moved = [h, v](VURect<short>& r) {
        if (r.IsEmpty())
            return;
        r = VURect<short>(static_cast<short>(r.top + v), static_cast<short>(r.left + h), static_cast<short>(r.bottom + v),
                          static_cast<short>(r.right + h));
    };
    // Refreshing before and after the move marks both areas: the old place has to be repainted
    // without the control and the new one with it.
    SetRefresh();
    moved(m_generalRect1);
    moved(m_generalRect2);
    for (VCParamRegistrationData& r : m_paramData) {
        for (VCStaticText* window : {r.m_labelWin, r.m_valueWin, r.m_imageWin}) {
            if (window == nullptr)
                continue;
            // The window's rectangle is moved as a copy and handed back through SetDrawableRect,
            // the same way the control sets its own.
            VURect<short> rect = window->m_rect;
            moved(rect);
            window->SetDrawableRect(rect);
        }
        moved(r.m_imageRect);
    }
    SetDrawableRect(m_generalRect1);
    SetRefresh();
}

void cControl_X::Resize(int width, int height)
{
    // The top left corner stays and negative sizes count as 0. The value area and the parameter
    // windows keep their places. As in Move, the area is marked before and after, so that
    // shrinking also repaints what is uncovered.
    SetRefresh();
    m_generalRect1.SetTopLeftWidthHeight(m_generalRect1.top, m_generalRect1.left, static_cast<short>(std::max(width, 0)),
                                         static_cast<short>(std::max(height, 0)));
    SetDrawableRect(m_generalRect1);
    SetRefresh();
}

VURect<short> cControl_X::GetBounds()
{
    // The parameters' windows may lie outside the control's own rectangle, so they are joined in.
    // ControlRefresh relies on this to repaint a value text that stands beside its control.
    VURect<short> bounds = m_generalRect1;
    for (const VCParamRegistrationData& r : m_paramData)
        for (const VCStaticText* window : {r.m_labelWin, r.m_valueWin, r.m_imageWin})
            if (window != nullptr)
                bounds = Union(bounds, window->m_rect);
    return bounds;
}

bool cControl_X::GetValueWinText(std::string* text)
{
    return text != nullptr && RegistrationText(*this, 0, *text);
}

bool cControl_X::CanEnterText()
{
    return false;
}

unsigned long cControl_X::WhichParamIndexCanEnterText()
{
    return m_leadParamIndex;
}

long cControl_X::GetControlAutomationInfo(ControllerAutomationInfoVer6*)
{
    return HasFlag(eControlAutomatable) ? 0L : long(kGuiNoSuchControl);
}

BUFFER_HEADER* cControl_X::SetControllerValueSelf(double value)
{
    // The value is a fraction of the first parameter's range and is held to 0 to 1 here.
    // ChangeStateFraction turns it into a state.
    ChangeStateFraction(0, std::min(1.0, std::max(0.0, value)));
    return nullptr;
}

long cControl_X::TranslateController(double value, std::string& text)
{
    sCONTROL_PARAM* p = GetParam(0);
    text.clear();
    if (p == nullptr)
        return kGuiNoSuchControl;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // This gives the text for a value without changing the parameter. With states 0 to 10, a value
    // of 0.25 is translated as state 2.5.
    p->TranslateValueString(lowest + std::min(1.0, std::max(0.0, value)) * (highest - lowest), text);
    return 0;
}

bool cControl_X::IsPointInsideSelf(const VCPoint<short>& where, VCEventData*) const
{
    return Contains(m_generalRect1, where);
}

bool cControl_X::DoYouIntersectSelf(const VURect<short>& rect, VCEventData*) const
{
    return Intersects(m_generalRect1, rect);
}

void cControl_X::UpdateDisabledMode(unsigned long mode)
{
    if (mode != 0)
        SetDisabled();
    else
        ClearDisabled();
}

void cControl_X::SetDisabled()
{
    // Leaving early when the state is already right saves a redraw; ClearDisabled does the same.
    if (m_disabled != 0)
        return;
    m_disabled = 1;
    SetRefresh();
}

void cControl_X::ClearDisabled()
{
    if (m_disabled == 0)
        return;
    m_disabled = 0;
    SetRefresh();
}

VURect<short>* cControl_X::GetSelectionBitmapRect()
{
    return &m_generalRect1;
}

void cControl_X::DrawDefaultSelectionLevel(CGraphicManagerAbs& gm, const VURect<short>& rect)
{
    gm.FrameRect(rect, VCRGBAColor(255, 255, 255, 160));
}

void cControl_X::DrawSelectionBitmap(CGraphicManagerAbs& gm)
{
    VURect<short>* rect = GetSelectionBitmapRect();
    // A null rectangle from GetSelectionBitmapRect means that no selection is drawn.
    if (rect == nullptr)
        return;
    if (m_bitmapList[eImageSelected].IsValid())
        gm.DrawImage(m_bitmapList[eImageSelected], rect->TopLeft());
    else
        DrawDefaultSelectionLevel(gm, *rect);
}

void cControl_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // An image sequence takes precedence over the single image. With neither, nothing is drawn
    // here and Draw still adds the texts and overlays.
    if (m_sequence.IsValid() && m_steps > 0)
        DrawSequenceFrame(gm, SequenceFrame(), m_generalRect1.TopLeft());
    else if (m_image1.IsValid())
        gm.DrawImage(m_image1, m_generalRect1.TopLeft());
}

void cControl_X::ChangeCursor(VCEventData*, bool hovering, bool* changed)
{
    if (!HasFlag(eControlDisplayCursor))
        return;
    // Cursor numbers 1 to 4 stand for array entries 0 to 3. Another number, the end of hovering or
    // a missing GUI gives null, and the cursor is reset below.
    void* cursor = hovering && m_cursorID >= 1 && m_cursorID <= 4 && m_gui != nullptr
                       ? m_gui->m_cursors[m_cursorID - 1]
                       : nullptr;
    if (cursor != nullptr)
        VCCursorUtilities::SetCursor(cursor);
    else
        VCCursorUtilities::Reset();
    if (changed != nullptr)
        *changed = true;
}

void cControl_X::DoControlPopupMenuSelf(VCEventData*) {}

BUFFER_HEADER* cControl_X::MouseOver(VCEventData* event, bool hovering, bool* changed)
{
    // Just the entering and leaving of the control count. Repeated calls with the same state end
    // here, so the hover time is the tick of the last change.
    if (IsHovered() == hovering)
        return nullptr;
    setHoverState(hovering ? 1 : 0);
    m_hoverTime = static_cast<int32_t>(CGeneralSysUtils::TickCount());
    ChangeCursor(event, hovering, changed);
    // Hovering changes the look of the control only through this image, so without it no redraw is
    // needed.
    if (m_bitmapList[eImageHover].IsValid())
        SetRefresh();
    return MouseOverSelf(event, hovering, changed);
}

BUFFER_HEADER* cControl_X::MouseDown(VCEventData* event, VURect<double>* valueRect, bool& handled)
{
    handled = false;
    if (IsDisabled() || IsHidden())
        return nullptr;
    m_pressed = 1;
    m_pressInside = 1;
    // What an earlier drag left over must not count towards this one.
    m_dragRest[0] = m_dragRest[1] = 0.0;
    SetRefresh();
    // Alt+click gives the parameters that allow it their reset values.
    if (event != nullptr && event->m_alt) {
        bool reset = false;
        for (size_t i = 0; i < m_paramData.size(); ++i) {
            sCONTROL_PARAM* p = GetParam(i);
            if (p != nullptr && HasType(m_paramData[i], eRegisterOptionReset)) {
                ChangeState(i, p->m_resetState);
                reset = true;
            }
        }
        // A reset uses up the click, so MouseDownSelf does not run. When no parameter allows the
        // reset, Alt+click goes on as an ordinary press.
        if (reset) {
            handled = true;
            return nullptr;
        }
    }
    return MouseDownSelf(event, valueRect, handled);
}

BUFFER_HEADER* cControl_X::MouseDrag(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    // A switched-off control ignores drags and the wheel. MouseDown makes no such test, so a click
    // can still switch it on again.
    if (IsDisabled() || IsHidden() || IsSwitchedOff())
        return nullptr;
    if (event != nullptr)
        m_pressInside = IsPointInside(event->Where(), event) ? 1 : 0;
    m_dragging = 1;
    return MouseDragSelf(event, dh, dv, valueRect);
}

BUFFER_HEADER* cControl_X::MouseUp(VCEventData* event)
{
    // The press is remembered before the flags are cleared. Clearing comes ahead of the tests
    // below, so a control that was disabled or hidden during the press does not stay drawn as
    // pressed. A release without a press goes no further.
    const bool wasPressed = m_pressed != 0;
    m_pressed = 0;
    m_dragging = 0;
    if (wasPressed)
        SetRefresh();
    if (IsDisabled() || IsHidden() || !wasPressed)
        return nullptr;
    if (event != nullptr)
        m_pressInside = IsPointInside(event->Where(), event) ? 1 : 0;
    return MouseUpSelf(event);
}

BUFFER_HEADER* cControl_X::MouseWheel(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    if (IsDisabled() || IsHidden() || IsSwitchedOff())
        return nullptr;
    return MouseWheelSelf(event, dh, dv, valueRect);
}

BUFFER_HEADER* cControl_X::EnterText(const std::string& text, ETranslateTextRetType& result)
{
    // The result is set first, so each early return reports the text as rejected.
    result = eTranslateRejected;
    if (IsDisabled() || !CanEnterText())
        return nullptr;
    return EnterTextSelf(text, result);
}

BUFFER_HEADER* cControl_X::Key(VCEventData* event, bool& handled)
{
    handled = false;
    if (IsDisabled() || IsHidden() || event == nullptr)
        return nullptr;
    return KeySelf(event, handled);
}

BUFFER_HEADER* cControl_X::MouseDownSelf(VCEventData*, VURect<double>* valueRect, bool& handled)
{
    // The value rectangle a drag is measured against: for a knob a way of kKnobDragPixels centred
    // on the control's value area.
    if (valueRect != nullptr) {
        const VURect<short>& area = m_generalRect2.IsEmpty() ? m_generalRect1 : m_generalRect2;
        // The way is centred on the middle, whatever the size of the control: an area from left 10
        // to right 30 has its middle at 20, and the rectangle runs from -80 to 120.
        const double midH = (area.left + area.right) / 2.0, midV = (area.top + area.bottom) / 2.0;
        *valueRect = VURect<double>(midV - kKnobDragPixels / 2, midH - kKnobDragPixels / 2, midV + kKnobDragPixels / 2,
                                    midH + kKnobDragPixels / 2);
    }
    HoldPressedParams(true);
    handled = true;
    return nullptr;
}

BUFFER_HEADER* cControl_X::MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    // A missing or empty value rectangle falls back to the knob's way, which also keeps the
    // divisions below away from zero.
    const double width = valueRect != nullptr && valueRect->right > valueRect->left ? valueRect->right - valueRect->left
                                                                                    : kKnobDragPixels;
    const double height = valueRect != nullptr && valueRect->bottom > valueRect->top ? valueRect->bottom - valueRect->top
                                                                                     : kKnobDragPixels;
    // Shift drags ten times finer.
    const double fine = event != nullptr && event->m_shift ? 0.1 : 1.0;
    // These two are looked up over all registrations, since the first parameter follows the
    // control's own direction just when none of them names a mouse axis.
    const long vertical = FindRegistration(eRegisterMouseVertical);
    const long horizontal = FindRegistration(eRegisterMouseHorizontal);
    for (size_t i = 0; i < m_paramData.size(); ++i) {
        const VCParamRegistrationData& r = m_paramData[i];
        double fraction = 0.0;
        int axis = -1;
        if (HasType(r, eRegisterMouseVertical) ||
            (i == 0 && vertical < 0 && horizontal < 0 && GetDirection() != eDirectionHorizontal)) {
            fraction = -dv / height;  // up raises the value
            axis = 1;
        } else if (HasType(r, eRegisterMouseHorizontal) ||
                   (i == 0 && vertical < 0 && horizontal < 0 && GetDirection() == eDirectionHorizontal)) {
            fraction = dh / width;
            axis = 0;
        }
        // A parameter tied to no axis, or one whose axis did not move, is left alone.
        if (axis < 0 || fraction == 0.0)
            continue;
        sCONTROL_PARAM* p = GetParam(i);
        if (p == nullptr)
            continue;
        double lowest = 0.0, highest = 0.0;
        voGui::StateRange(*p, lowest, highest);
        // Whole states only; what is left of the drag counts with the next one.
        const double moved = fraction * fine * (highest - lowest) + m_dragRest[axis];
        // trunc rounds towards zero, so the rest keeps the sign of the drag. With states 0 to 10
        // over 200 pixels, 15 pixels up give 0.75: no change, and 0.75 is kept. Another 15 make
        // 1.5: one state up, and 0.5 is kept.
        const double whole = std::trunc(moved);
        m_dragRest[axis] = moved - whole;
        if (whole != 0.0)
            ChangeState(i, GetState(i) + whole);
    }
    return nullptr;
}

BUFFER_HEADER* cControl_X::MouseUpSelf(VCEventData*)
{
    HoldPressedParams(false);
    return nullptr;
}

// A MouseDown parameter stands at its highest state while the control is pressed, at its lowest
// after the release.
void cControl_X::HoldPressedParams(bool pressed)
{
    // MouseDownSelf and MouseUpSelf call this as a pair. ChangeState skips labels and states that
    // are already set.
    for (size_t i = 0; i < m_paramData.size(); ++i)
        if (HasType(m_paramData[i], eRegisterMouseDown))
            if (const sCONTROL_PARAM* p = GetParam(i)) {
                double lowest = 0.0, highest = 0.0;
                voGui::StateRange(*p, lowest, highest);
                ChangeState(i, pressed ? highest : lowest);
            }
}

BUFFER_HEADER* cControl_X::KeySelf(VCEventData* event, bool& handled)
{
    sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr || p->m_type == eParamTypeLabel)
        return nullptr;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // Shift makes the step ten times larger here, while in a drag it makes the movement finer.
    const double step = static_cast<double>(m_keyStep) * (event->m_shift ? 10.0 : 1.0);
    const bool horizontal = GetDirection() == eDirectionHorizontal;
    double target = GetState(0);
    switch (event->m_keyCode) {
    case VK_UP:
        target += step;
        break;
    case VK_DOWN:
        target -= step;
        break;
    case VK_RIGHT:
        // Left and right belong to horizontal controls. Elsewhere handled stays false, so the
        // caller can use the key for something else. Up and down work in both directions.
        if (!horizontal)
            return nullptr;
        target += step;
        break;
    case VK_LEFT:
        if (!horizontal)
            return nullptr;
        target -= step;
        break;
    case VK_HOME:
        target = lowest;
        break;
    case VK_END:
        target = highest;
        break;
    default:
        return nullptr;
    }
    // The key counts as handled even at the end of the range, where ChangeState clamps the target
    // and changes nothing.
    handled = true;
    ChangeState(0, target);
    return nullptr;
}

BUFFER_HEADER* cControl_X::MouseWheelSelf(VCEventData*, double, double dv, VURect<double>*)
{
    long registration = FindRegistration(eRegisterMouseWheel);
    // Without a wheel registration the wheel turns the first parameter. If there are no parameters
    // at all, GetParam gives null below.
    if (registration < 0)
        registration = 0;
    sCONTROL_PARAM* p = GetParam(static_cast<size_t>(registration));
    if (p == nullptr || p->m_type == eParamTypeLabel || dv == 0.0)
        return nullptr;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // A range of 127 gives 127 / 40 = 3.175, so 3 states per notch. A range of 10 gives 0.25,
    // which rounds to 0 and is raised to 1; otherwise the wheel would do nothing on short ranges.
    const double notch = std::max(1.0, std::round((highest - lowest) * kWheelFraction));
    ChangeState(static_cast<size_t>(registration), GetState(static_cast<size_t>(registration)) + dv * notch);
    return nullptr;
}

BUFFER_HEADER* cControl_X::MouseOverSelf(VCEventData*, bool, bool*)
{
    return nullptr;
}

BUFFER_HEADER* cControl_X::EnterTextSelf(const std::string& text, ETranslateTextRetType& result)
{
    result = eTranslateRejected;
    sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr)
        return nullptr;
    double realWorld = 0.0;
    // GetParam returned a parameter, so the GUI, its algorithm and the first registration are
    // known to exist.
    result = m_gui->GetAlg()->TranslateTextToRealWorld(m_paramData[0].GetParamID(), text, realWorld);
    // The algorithm reads the text as a real-world value, which the parameter converts into a
    // state. Text that is not accepted changes nothing, and result tells the caller.
    if (result == eTranslateAccepted)
        ChangeState(0, p->RealWorldToState(realWorld));
    return nullptr;
}

// The layers go on from back to front: the control's own image, the pressed or hover image, the
// disabled image, the parameters' windows, the overlay and the selection. The dimming is set anew
// for each group and is back at the caller's value after the windows.
void cControl_X::Draw(CGraphicManagerAbs& gm)
{
    if (IsHidden())
        return;
    // Disabled or switched off: drawn dimmed, or under its disabled image when it has one (its
    // texts still dimmed). A control drawn inside another (a graph's marker) keeps the other's look.
    const bool disabledImage = IsDisabled() && m_bitmapList[eImageDisabled].IsValid();
    const bool dim = IsDisabled() || IsSwitchedOff();
    const bool outerDimmed = gm.IsDimmed();
    gm.SetDimmed(outerDimmed || (dim && !disabledImage));
    DrawSelf(gm);
    // Pressed wins over hovered, as the pointer is usually over the control during a press.
    if (IsPressed() && m_bitmapList[eImagePressed].IsValid())
        gm.DrawImage(m_bitmapList[eImagePressed], m_generalRect1.TopLeft());
    else if (IsHovered() && m_bitmapList[eImageHover].IsValid())
        gm.DrawImage(m_bitmapList[eImageHover], m_generalRect1.TopLeft());
    // The disabled image already carries the disabled look, so the control's own dimming is taken
    // off before it is drawn.
    gm.SetDimmed(outerDimmed);
    if (disabledImage)
        gm.DrawImage(m_bitmapList[eImageDisabled], m_generalRect1.TopLeft());
    gm.SetDimmed(outerDimmed || dim);
    // The text and bitmap windows of the parameters. A label window given to a registration (the
    // plug-in's localised labels) is drawn in the place of its text window.
    for (size_t i = 0; i < m_paramData.size(); ++i) {
        VCParamRegistrationData& r = m_paramData[i];
        if (r.m_labelWin != nullptr) {
            r.m_labelWin->DrawText(gm);
        } else if (r.m_valueWin != nullptr) {
            std::string text;
            // The first registration asks GetValueWinText, and its text is also kept in
            // m_valueText. The others get their text straight from RegistrationText.
            const bool shown = i == 0 ? GetValueWinText(&text) : RegistrationText(*this, i, text);
            if (shown && i == 0)
                m_valueText = text;
            r.m_valueWin->SetText(text);
            r.m_valueWin->DrawText(gm);
        }
        if (r.m_imageWin != nullptr) {
            if (auto* bitmap = dynamic_cast<voGui::VCBitmapWin*>(r.m_imageWin)) {
                double lowest = 0.0, highest = 0.0;
                if (sCONTROL_PARAM* p = GetParam(i))
                    voGui::StateRange(*p, lowest, highest);
                // The bitmap's state counts from 0 at the lowest state. Without a parameter, both
                // the state and the lowest are 0.
                bitmap->m_state = std::lround(GetState(i) - lowest);
            }
            r.m_imageWin->DrawText(gm);
        }
    }
    gm.SetDimmed(outerDimmed);
    if (m_bitmapList[eImageOverlay].IsValid())
        gm.DrawImage(m_bitmapList[eImageOverlay], m_generalRect1.TopLeft());
    if (m_selected != 0)
        DrawSelectionBitmap(gm);
    // The refresh mark goes once everything has been drawn.
    ClearRefresh();
}

bool cControl_X::IsPointInside(const VCPoint<short>& where, VCEventData* event) const
{
    return !IsHidden() && IsPointInsideSelf(where, event);
}

bool cControl_X::DoYouIntersect(const VURect<short>& rect, VCEventData* event) const
{
    return !IsHidden() && DoYouIntersectSelf(rect, event);
}

bool cControl_X::IsSwitchedOff() const
{
    // One on/off parameter standing at exactly 0 is enough to switch the control off. A
    // registration whose parameter cannot be found does not count, because GetState would return 0
    // for it too.
    for (size_t i = 0; i < m_paramData.size(); ++i)
        if (HasType(m_paramData[i], eRegisterOnOff) && GetParam(i) != nullptr && GetState(i) == 0.0)
            return true;
    return false;
}

// The returned reference points into m_paramData, so another AddParam may move the entry and leave
// it dangling. Finish with it before adding the next parameter.
VCParamRegistrationData& cControl_X::AddParam(unsigned long index, uint64_t registerTypes, bool updateGraphics)
{
    VCParamRegistrationData registration;
    registration.m_control = this;
    // The size before the push is the index that the new entry will have.
    registration.m_position = m_paramData.size();
    registration.m_paramID = static_cast<uint32_t>(index);
    registration.m_registeredToUpdateController = updateGraphics;
    registration.m_registerInfo.registerTypes = registerTypes;
    registration.m_registerInfo.canDisable = (registerTypes >> eRegisterCanDisable) & 1;
    registration.m_registerInfo.updateGraphics = updateGraphics ? 1 : 0;
    // The first parameter added becomes the lead one, which WhichParamIndexCanEnterText reports.
    if (m_paramData.empty())
        m_leadParamIndex = static_cast<uint32_t>(index);
    m_paramData.push_back(registration);
    return m_paramData.back();
}

long cControl_X::FindRegistration(ERegisterTypeBit type) const
{
    // The first match in the order of the AddParam calls wins.
    for (size_t i = 0; i < m_paramData.size(); ++i)
        if (HasType(m_paramData[i], type))
            return static_cast<long>(i);
    return -1;
}

sCONTROL_PARAM* cControl_X::GetParam(size_t registration) const
{
    cALGORITHM* algorithm = m_gui != nullptr ? m_gui->GetAlg() : nullptr;
    // Each link may be missing: the GUI, the algorithm, the registration or the parameter itself.
    // All of these give null, and callers have to test for it. The pointer goes into the
    // algorithm's own list, so it is looked up anew for each use instead of being stored.
    if (algorithm == nullptr || registration >= m_paramData.size())
        return nullptr;
    const unsigned long index = m_paramData[registration].GetParamID();
    return index < algorithm->m_params.size() ? &algorithm->m_params[index] : nullptr;
}

double cControl_X::GetState(size_t registration) const
{
    const sCONTROL_PARAM* p = GetParam(registration);
    // A missing parameter reads as 0. Where that must differ from a real state of 0, test GetParam
    // first, as IsSwitchedOff does.
    return p != nullptr ? p->m_state[m_gui->GetAlg()->m_activeSetup] : 0.0;
}

double cControl_X::GetStateFraction(size_t registration) const
{
    const sCONTROL_PARAM* p = GetParam(registration);
    if (p == nullptr)
        return 0.0;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // A parameter with a single state has no range to divide by.
    if (highest == lowest)
        return 0.0;
    return std::min(1.0, std::max(0.0, (GetState(registration) - lowest) / (highest - lowest)));
}

bool cControl_X::ChangeState(size_t registration, double state)
{
    sCONTROL_PARAM* p = GetParam(registration);
    // Without the finite test a NaN would come out of the clamp below as the lowest state, and an
    // infinity as one end of the range.
    if (p == nullptr || p->m_type == eParamTypeLabel || !std::isfinite(state))
        return false;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    state = std::min(highest, std::max(lowest, state));
    // A toggle holds whole states, so 0.4 becomes 0 and 0.5 becomes 1.
    if (p->m_type == eParamTypeToggle)
        state = std::floor(state + 0.5);
    // The comparison comes after clamping and rounding, so dragging on past the end of the range
    // sends no more notifications.
    if (state == GetState(registration))
        return false;
    cALGORITHM* algorithm = m_gui->GetAlg();
    const unsigned long index = m_paramData[registration].GetParamID();
    // The state is stored first, because the notification carries just the index, and the redraw
    // reads the state from the parameter.
    algorithm->UpdateParamState(index, state);
    algorithm->NotifyParamValue(index);
    SetRefresh();
    return true;
}

bool cControl_X::ChangeStateFraction(size_t registration, double fraction)
{
    sCONTROL_PARAM* p = GetParam(registration);
    if (p == nullptr)
        return false;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // The fraction is not limited here; ChangeState clamps the resulting state to the range.
    return ChangeState(registration, lowest + fraction * (highest - lowest));
}

VURect<short> cControl_X::ToView(const VURect<short>& local) const
{
    // Local coordinates count from the control's top left corner. For a control at left 50, a
    // local left of 5 becomes 55.
    return VURect<short>(static_cast<short>(local.top + m_generalRect1.top),
                         static_cast<short>(local.left + m_generalRect1.left),
                         static_cast<short>(local.bottom + m_generalRect1.top),
                         static_cast<short>(local.right + m_generalRect1.left));
}

cControl_X* cControl_X::Clone() const
{
    // The copy is made by the function in m_copier, so its type is the one that function makes.
    // The copy constructor takes the pointer along.
    return m_copier != nullptr ? m_copier(*this) : nullptr;
}

long cControl_X::SequenceFrame() const
{
    if (m_steps <= 0)
        return 0;
    const sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr)
        return 0;
    // A toggle's sequence has a frame per state; any other control's frames cover its range.
    if (p->m_type == eParamTypeToggle) {
        double lowest = 0.0, highest = 0.0;
        voGui::StateRange(*p, lowest, highest);
        // Held to the frames that exist: with 2 frames, a third state still shows frame 1.
        return std::min<long>(m_steps - 1, std::max<long>(0, std::lround(GetState(0) - lowest)));
    }
    // Multiplying by m_steps - 1 puts the top of the range on the last frame. With 64 frames, half
    // way is 31.5, which rounds to frame 32.
    return std::lround(GetStateFraction(0) * (m_steps - 1));
}

void cControl_X::DrawSequenceFrame(CGraphicManagerAbs& gm, long frame, VCPoint<short> where)
{
    if (!gm.LoadTexture(m_sequence) || m_steps <= 0)
        return;
    const short height = static_cast<short>(m_sequence.GetBoundRect().Height() / m_steps);
    // The frame number is held to the sequence and turned into its top row: with frames 10 high,
    // frame 3 covers rows 30 to 40.
    const short top = static_cast<short>(std::min<long>(std::max<long>(frame, 0), m_steps - 1) * height);
    gm.DrawImagePart(m_sequence, VURect<short>(top, 0, static_cast<short>(top + height), m_sequence.GetBoundRect().Width()),
                     where);
    // The number is kept as it was asked for, before the limit applied above.
    m_drawnFrame = static_cast<int32_t>(frame);
}

bool cControl_X::ShouldChangeOn(ERegisterTypeBit press) const
{
    const bool up = FindRegistration(eRegisterMouseUp) >= 0;
    const bool down = FindRegistration(eRegisterMouseDown) >= 0;
    if (press == eRegisterMouseUp)
        return up;
    // A control with neither registration changes on the press. With just MouseUp it waits for the
    // release, and with both it answers yes to each.
    return down || !up;
}

double cControl_X::NextToggleState() const
{
    const sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr)
        return 0.0;
    double lowest = 0.0, highest = 0.0;
    voGui::StateRange(*p, lowest, highest);
    // The state is rounded before the step, and past the highest it wraps to the lowest. With
    // states 0 to 2, state 1 leads to 2 and state 2 back to 0.
    const double next = std::floor(GetState(0) + 0.5) + 1.0;
    return next > highest ? lowest : next;
}
