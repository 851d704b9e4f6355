// The ready-made controls: sliders and knobs, toggles, meters, radio buttons, text knobs, pop-up
// menus, multi-field editors, buttons, channel selectors, increment buttons with their timer, and
// scrollers.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "Controls.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Descriptions.h"
#include "GuiInternals.h"
#include "StandardGUI.h"

namespace {

using voGui::Contains;

// Integer division drops the half pixel: left 10 and right 15 give 12.
VCPoint<short> Center(const VURect<short>& r)
{
    return VCPoint<short>(static_cast<short>((r.left + r.right) / 2), static_cast<short>((r.top + r.bottom) / 2));
}

// The rectangle constructor takes top, left, bottom, right, not the left-first order of the
// description text.
VURect<double> AsDouble(const VURect<short>& r)
{
    return VURect<double>(r.top, r.left, r.bottom, r.right);
}

// The base that turns states into zero-based cells and menu ids; a missing parameter counts as
// starting at 0.
double Lowest(const sCONTROL_PARAM* p)
{
    double lowest = 0.0, highest = 0.0;
    if (p != nullptr)
        voGui::StateRange(*p, lowest, highest);
    return lowest;
}

// A rectangle of the class data, in the control's coordinates, moved into the view; false when it
// is missing or does not read.
bool ReadLocalRect(const cControl_X& control, const voXML::CXMLElement* element, const char* name, VURect<short>& rect)
{
    // A missing rectangle is passed over silently, while one that does not read is traced. In both
    // cases the caller's rectangle stays untouched, so its earlier value holds.
    const voXML::CXMLElement* child = element != nullptr ? element->FindChild(name) : nullptr;
    if (child == nullptr)
        return false;
    VURect<short> local;
    if (!voGui::ReadRect(voGui::TextOf(child), local)) {
        voGui::Trace("GuiDescription", std::string(name) + " does not read (" + control.m_name + ")");
        return false;
    }
    // The text is relative to the control, so it is shifted only after it has been read whole.
    rect = control.ToView(local);
    return true;
}

std::string RectText(const VURect<short>& r)
{
    // Writes left, top, width and height: left 5, top 10, right 25, bottom 40 become "5 10 20 30".
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.Width()) + " " +
           std::to_string(r.Height());
}

} // namespace

// Sliders and knobs.

CSlider_X::CSlider_X(CStandardGUI_X* gui)
    : cControl_X(gui),
      m_knob(0),
      m_thumbCenterH(0),
      m_thumbCenterV(0),
      m_grabOffsetH(0),
      m_grabOffsetV(0),
      m_pixelsForRange(200),
      m_lastState(-1),
      m_trackDrawn(0),
      m_reserved1(0),
      m_reserved2(0),
      m_reserved3(0)
{
    SetCopier(&cControl_X::CopyOf<CSlider_X>);
}

CSlider_X::~CSlider_X() {}

// The order matters: the thumb texture is loaded first because SetThumbRect takes the thumb's size
// from it, and the movement area gets its default before it is copied and used for placing the
// thumb.
void CSlider_X::FinishCreateSelf()
{
    if (m_gui != nullptr && m_gui->GetGM() != nullptr) {
        m_gui->GetGM()->LoadTexture(m_thumbImage);
    }
    // An empty rectangle means that the description gave none, and the whole control is used
    // instead.
    if (m_movementArea.IsEmpty())
        m_movementArea = m_generalRect1;
    if (m_backgroundPictRect.IsEmpty())
        m_backgroundPictRect = m_generalRect1;
    m_generalRect2 = m_movementArea;
    SetThumbRect(std::lround(GetState(0)));
}

// A knob adds nothing here, since the thumb image and its movement area belong to the plain
// slider.
voXML::CXMLElement* CSlider_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    if (parent == nullptr)
        return parent;
    if (m_knob == 0) {
        m_thumbImage.WriteToXML(parent);
        // Turns view coordinates back into the control's own, the reverse of ReadLocalRect: an
        // area starting at 110 in a control starting at 100 is written as 10.
        voDesc::AddText(parent, "ThumbMovementArea",
                        RectText(VURect<short>(static_cast<short>(m_movementArea.top - m_generalRect1.top),
                                               static_cast<short>(m_movementArea.left - m_generalRect1.left),
                                               static_cast<short>(m_movementArea.bottom - m_generalRect1.top),
                                               static_cast<short>(m_movementArea.right - m_generalRect1.left))));
    }
    return parent;
}

void CSlider_X::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM*)
{
    // Bitmap 1 is the thumb and Bitmap 2 the track; a sequence makes the slider a knob.
    m_knob = m_sequence.IsValid() && m_steps > 0 ? 1 : 0;
    // The images move down one slot. The thumb has to be taken out of the first slot before the
    // track overwrites it, and the second slot is emptied so that the track is not held twice.
    if (m_knob == 0) {
        m_thumbImage = m_image1;
        m_image1 = m_image2;
        m_image2 = CVOImage();
    }
    // The results are ignored on purpose of the defaults: a rectangle left empty is filled in by
    // FinishCreateSelf.
    ReadLocalRect(*this, element, "ThumbMovementArea", m_movementArea);
    ReadLocalRect(*this, element, "BackGroundPictRect", m_backgroundPictRect);
}

bool CSlider_X::DoYouIntersectSelf(const VURect<short>& rect, VCEventData* event) const
{
    return cControl_X::DoYouIntersectSelf(rect, event);
}

// Falls back to the whole control for a knob and for a thumb without a size. The pointer leads to
// a member, so it must not outlive the control.
VURect<short>* CSlider_X::GetSelectionBitmapRect()
{
    return m_knob != 0 || m_thumbRect.IsEmpty() ? &m_generalRect1 : &m_thumbRect;
}

VCPoint<short> CSlider_X::GetThumbCenter() const
{
    return VCPoint<short>(static_cast<short>(m_thumbCenterH), static_cast<short>(m_thumbCenterV));
}

// Turns a state into a fraction of the range, the fraction into the thumb's centre, and the centre
// into the thumb's rectangle. Drawing, pressing and pointer updates all place the thumb through
// here.
void CSlider_X::SetThumbRect(long state)
{
    const sCONTROL_PARAM* p = GetParam(0);
    double lowest = 0.0, highest = 0.0;
    if (p != nullptr)
        voGui::StateRange(*p, lowest, highest);
    // In a range of 0 to 100 the state 25 gives 0.25. States outside are held to the ends, and a
    // range without extent gives 0 instead of dividing by zero.
    const double fraction =
        highest > lowest ? std::min(1.0, std::max(0.0, (static_cast<double>(state) - lowest) / (highest - lowest))) : 0.0;
    const VURect<short>& area = m_movementArea.IsEmpty() ? m_generalRect1 : m_movementArea;
    const VCPoint<short> middle = Center(area);
    // A knob does not travel, so its centre stays in the middle of the area.
    if (m_knob != 0) {
        m_thumbCenterH = middle.h;
        m_thumbCenterV = middle.v;
    } else if (GetDirection() == eDirectionHorizontal) {
        // With the area starting at 20 and 200 wide, the fraction 0.25 puts the centre at 70.
        m_thumbCenterH = static_cast<int32_t>(std::lround(area.left + fraction * area.Width()));
        m_thumbCenterV = middle.v;
    } else {
        m_thumbCenterH = middle.h;
        // Vertical values grow upwards while coordinates grow downwards, so the way is measured
        // from the bottom: bottom 220, height 200 and fraction 0.25 give 170.
        m_thumbCenterV = static_cast<int32_t>(std::lround(area.bottom - fraction * area.Height()));
    }
    // Without a loaded texture the size is 0 and the rectangle is empty, but the centre is still
    // right.
    const short width = m_thumbImage.IsTextureLoaded() ? m_thumbImage.GetBoundRect().Width() : 0;
    const short height = m_thumbImage.IsTextureLoaded() ? m_thumbImage.GetBoundRect().Height() : 0;
    // Centres the thumb on the point: a width of 15 at centre 70 starts at 63.
    m_thumbRect.SetTopLeftWidthHeight(static_cast<short>(m_thumbCenterV - height / 2),
                                      static_cast<short>(m_thumbCenterH - width / 2), width, height);
    m_lastState = static_cast<int32_t>(state);
}

void CSlider_X::DrawSelf(CGraphicManagerAbs& gm)
{
    if (m_knob != 0) {
        cControl_X::DrawSelf(gm);
        return;
    }
    if (m_image1.IsValid()) {
        gm.DrawImage(m_image1, m_backgroundPictRect.TopLeft());
        m_trackDrawn = 1;
    }
    // The place is worked out again from the current state, so the thumb is right even if the
    // state changed without a pointer update.
    SetThumbRect(std::lround(GetState(0)));
    gm.DrawImage(m_thumbImage, m_thumbRect.TopLeft());
}

void CSlider_X::UpdatePointerSelf(unsigned long state)
{
    // A refresh is asked for before and after the move, once with the thumb at its old place and
    // once at the new one.
    SetRefresh();
    SetThumbRect(static_cast<long>(state));
    SetRefresh();
}

// A press on the thumb only notes where it was gripped; a press elsewhere in the control changes
// the state at once. A knob leaves the press to the base class.
BUFFER_HEADER* CSlider_X::MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled)
{
    if (m_knob != 0)
        return cControl_X::MouseDownSelf(event, valueRect, handled);
    handled = true;
    const VURect<short>& area = m_movementArea.IsEmpty() ? m_generalRect1 : m_movementArea;
    // Filled in before the event is looked at, so the caller gets the area even without an event.
    if (valueRect != nullptr)
        *valueRect = AsDouble(area);
    if (event == nullptr)
        return nullptr;
    const VCPoint<short> where = event->Where();
    // The hit test needs the thumb where the current state puts it, not where it was last drawn.
    SetThumbRect(std::lround(GetState(0)));
    if (Contains(m_thumbRect, where)) {
        // Keeps the distance from the thumb's centre: a pointer at 73 with the centre at 70 gives
        // 3. The state does not change.
        m_grabOffsetH = where.h - m_thumbCenterH;
        m_grabOffsetV = where.v - m_thumbCenterV;
        return nullptr;
    }
    // A press beside the thumb brings the thumb's centre to the pointer.
    m_grabOffsetH = m_grabOffsetV = 0;
    // The reverse of SetThumbRect: a pointer at 70 in an area starting at 20 and 200 wide gives
    // 0.25, and vertically the distance counts from the bottom. The minimum extent of 1 keeps an
    // empty area from dividing by zero.
    const double fraction = GetDirection() == eDirectionHorizontal
                                ? (where.h - area.left) / static_cast<double>(std::max<short>(1, area.Width()))
                                : (area.bottom - where.v) / static_cast<double>(std::max<short>(1, area.Height()));
    // A press can fall outside the movement area, so the fraction is held between 0 and 1.
    ChangeStateFraction(0, std::min(1.0, std::max(0.0, fraction)));
    return nullptr;
}

BUFFER_HEADER* CSlider_X::MouseUpSelf(VCEventData*)
{
    m_grabOffsetH = m_grabOffsetV = 0;
    return nullptr;
}

// Toggles.

CToggle_X::CToggle_X(CStandardGUI_X* gui) : cControl_X(gui)
{
    SetCopier(&cControl_X::CopyOf<CToggle_X>);
}

CToggle_X::~CToggle_X() {}

void CToggle_X::FinishCreateSelf()
{
    if (m_gui != nullptr && m_gui->GetGM() != nullptr)
        for (CVOImage& image : m_stateImages)
            m_gui->GetGM()->LoadTexture(image);
}

voXML::CXMLElement* CToggle_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    if (parent != nullptr)
        for (const CVOImage& image : m_stateImages)
            image.WriteToXML(parent);
    return parent;
}

// Slot 0 is the off image and slot 1 the on image, as DrawSelf picks them.
void CToggle_X::ReadFromXMLSelf(const voXML::CXMLElement*, cALGORITHM*)
{
    m_stateImages[0] = m_image1;
    m_stateImages[1] = m_image2;
}

void CToggle_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // A sequence with steps takes precedence over the two state images.
    if (m_sequence.IsValid() && m_steps > 0) {
        cControl_X::DrawSelf(gm);
        return;
    }
    // On means above the lowest state, so with a range of 0 to 3 the states 1, 2 and 3 all show as
    // on.
    const bool on = GetState(0) > Lowest(GetParam(0));
    // Without a valid on image the off image stands for both states.
    CVOImage& image = on && m_stateImages[1].IsValid() ? m_stateImages[1] : m_stateImages[0];
    gm.DrawImage(image, m_generalRect1.TopLeft());
    m_drawnFrame = on ? 1 : 0;
}

BUFFER_HEADER* CToggle_X::MouseDownSelf(VCEventData*, VURect<double>*, bool& handled)
{
    handled = true;
    // Press and release both offer the change, and ShouldChangeOn decides which of them carries it
    // out.
    if (ShouldChangeOn(eRegisterMouseDown))
        ChangeState(0, NextToggleState());
    return nullptr;
}

// Does nothing so that the base class's drag handling does not run: moving the pointer while
// pressing leaves the state alone.
BUFFER_HEADER* CToggle_X::MouseDragSelf(VCEventData*, double, double, VURect<double>*)
{
    return nullptr;
}

BUFFER_HEADER* CToggle_X::MouseUpSelf(VCEventData*)
{
    // A change on release also needs m_pressInside to be set, so not every release switches the
    // toggle.
    if (ShouldChangeOn(eRegisterMouseUp) && m_pressInside != 0)
        ChangeState(0, NextToggleState());
    return nullptr;
}

// Meters.

CVuMeter_X::CVuMeter_X(CStandardGUI_X* gui) : cControl_X(gui), m_level(0.0)
{
    SetCopier(&cControl_X::CopyOf<CVuMeter_X>);
}

CVuMeter_X::~CVuMeter_X() {}

void CVuMeter_X::FinishCreateSelf()
{
    m_level = GetStateFraction(0);
}

void CVuMeter_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // Read again at each draw, so the level follows the state without being told.
    m_level = GetStateFraction(0);
    if (m_sequence.IsValid() && m_steps > 0) {
        cControl_X::DrawSelf(gm);
        return;
    }
    const VCPoint<short> at = m_generalRect1.TopLeft();
    gm.DrawImage(m_image1, at);
    // The size used below comes from the lit image, so it must be loaded first. If that fails, the
    // unlit image already drawn stays as it is.
    if (!gm.LoadTexture(m_image2))
        return;
    // The lit image shows from the bottom (or the left) up to the level.
    const VURect<short> whole = m_image2.GetBoundRect();
    if (GetDirection() == eDirectionHorizontal) {
        // A level of 0.25 on a width of 120 lights the left 30 columns.
        const short lit = static_cast<short>(std::lround(m_level * whole.Width()));
        gm.DrawImagePart(m_image2, VURect<short>(0, 0, whole.Height(), lit), at);
    } else {
        // A level of 0.3 on a height of 100 lights 30 rows: top becomes 70, rows 70 to 100 are cut
        // out and drawn 70 below the control's top, so they cover the matching part of the unlit
        // image.
        const short lit = static_cast<short>(std::lround(m_level * whole.Height()));
        const short top = static_cast<short>(whole.Height() - lit);
        gm.DrawImagePart(m_image2, VURect<short>(top, 0, whole.Height(), whole.Width()),
                         VCPoint<short>(at.h, static_cast<short>(at.v + top)));
    }
}

// The state passed in is not needed, because DrawSelf fetches the level itself.
void CVuMeter_X::UpdatePointerSelf(unsigned long)
{
    SetRefresh();
}

// Radio buttons.

CRadioButton_X::CRadioButton_X(CStandardGUI_X* gui)
    : cControl_X(gui),
      m_reserved1(0),
      m_reserved2(0),
      m_horizontalDivisions(1),
      m_verticalDivisions(0),
      m_pressedCell(-1),
      m_drawnCell(-1),
      m_cellWidth(0),
      m_cellHeight(0),
      m_reserved3(0),
      m_reserved4(0)
{
    SetCopier(&cControl_X::CopyOf<CRadioButton_X>);
}

CRadioButton_X::~CRadioButton_X() {}

// The rows must be known before the cell size is worked out, and drawing and hit tests depend on
// that size.
void CRadioButton_X::FinishCreateSelf()
{
    // Zero rows means that the description named none; they then follow from the parameter's
    // number of states.
    if (m_verticalDivisions <= 0) {
        // A negative index means no radio button registration, and the first parameter is used.
        const sCONTROL_PARAM* p = GetParam(FindRegistration(eRegisterRadioButton) >= 0
                                                ? static_cast<size_t>(FindRegistration(eRegisterRadioButton))
                                                : 0);
        const long states = p != nullptr && p->GetNumStates() > 0 ? p->GetNumStates() : 1;
        // Rounds up so that every state gets a cell: 7 states in 3 columns need (7 + 2) / 3 = 3
        // rows.
        m_verticalDivisions = static_cast<int32_t>(std::max<long>(1, (states + m_horizontalDivisions - 1) / m_horizontalDivisions));
    }
    // Whole pixels only: a width of 100 in 3 columns gives cells of 33 and one pixel over, which
    // CellAt counts to the last column.
    m_cellWidth = static_cast<int16_t>(m_generalRect1.Width() / std::max(1, m_horizontalDivisions));
    m_cellHeight = static_cast<int16_t>(m_generalRect1.Height() / std::max(1, m_verticalDivisions));
}

voXML::CXMLElement* CRadioButton_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    if (parent != nullptr) {
        voDesc::AddText(parent, "NumHorizDivisions", std::to_string(m_horizontalDivisions));
        // After FinishCreateSelf this may be a derived row count, which is then read back as a
        // given one.
        voDesc::AddText(parent, "NumVertDivisions", std::to_string(m_verticalDivisions));
    }
    return parent;
}

void CRadioButton_X::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM*)
{
    long value = 0;
    // A count that does not read or lies outside 1 to 64 is ignored, leaving the former value. For
    // rows that starts as 0, which lets FinishCreateSelf derive them.
    if (voGui::ReadInt(voDesc::ChildText(element, "NumHorizDivisions"), value) && value >= 1 && value <= 64)
        m_horizontalDivisions = static_cast<int32_t>(value);
    if (voGui::ReadInt(voDesc::ChildText(element, "NumVertDivisions"), value) && value >= 1 && value <= 64)
        m_verticalDivisions = static_cast<int32_t>(value);
}

// Numbers the cells row by row from 0 and answers -1 for a point outside the control. Cells
// without a size also give -1, which keeps the divisions below from dividing by zero.
long CRadioButton_X::CellAt(VCPoint<short> where) const
{
    if (!Contains(m_generalRect1, where) || m_cellWidth <= 0 || m_cellHeight <= 0)
        return -1;
    // The upper limit catches the pixels left over by rounding: with 3 columns of 33, a point 99
    // pixels in would give column 3 and is held to 2.
    const long column = std::min<long>((where.h - m_generalRect1.left) / m_cellWidth, m_horizontalDivisions - 1);
    const long row = std::min<long>((where.v - m_generalRect1.top) / m_cellHeight, m_verticalDivisions - 1);
    return row * m_horizontalDivisions + column;
}

// The reverse of CellAt, in the control's own coordinates: with 3 columns, cell 5 is column 2 in
// row 1.
VURect<short> CRadioButton_X::CellRect(long cell) const
{
    const long column = cell % std::max(1, m_horizontalDivisions);
    const long row = cell / std::max(1, m_horizontalDivisions);
    VURect<short> rect;
    rect.SetTopLeftWidthHeight(static_cast<short>(row * m_cellHeight), static_cast<short>(column * m_cellWidth),
                               m_cellWidth, m_cellHeight);
    return rect;
}

void CRadioButton_X::DrawSelf(CGraphicManagerAbs& gm)
{
    const long registration = std::max<long>(0, FindRegistration(eRegisterRadioButton));
    gm.DrawImage(m_image1, m_generalRect1.TopLeft());
    // Cells start at 0 whatever the range: in a range starting at 1, state 1 is cell 0.
    const long cell = std::lround(GetState(static_cast<size_t>(registration)) - Lowest(GetParam(static_cast<size_t>(registration))));
    // A state without a cell shows only the plain image, and m_drawnCell keeps its last value.
    if (cell < 0 || cell >= static_cast<long>(m_horizontalDivisions) * m_verticalDivisions)
        return;
    const VURect<short> local = CellRect(cell);
    // The same local rectangle cuts the cell out of the second image, so that image must have the
    // layout of the whole control. Only the target is moved into the view.
    gm.DrawImagePart(m_image2, local, ToView(local).TopLeft());
    m_drawnCell = static_cast<int32_t>(cell);
}

void CRadioButton_X::UpdatePointerSelf(unsigned long)
{
    SetRefresh();
}

BUFFER_HEADER* CRadioButton_X::MouseDownSelf(VCEventData* event, VURect<double>*, bool& handled)
{
    handled = true;
    // Remembered for MouseUpSelf, which compares the cell of the release with it; -1 means that no
    // cell was hit.
    m_pressedCell = event != nullptr ? static_cast<int32_t>(CellAt(event->Where())) : -1;
    const size_t registration = static_cast<size_t>(std::max<long>(0, FindRegistration(eRegisterRadioButton)));
    if (m_pressedCell >= 0 && ShouldChangeOn(eRegisterMouseDown))
        ChangeState(registration, Lowest(GetParam(registration)) + m_pressedCell);
    return nullptr;
}

BUFFER_HEADER* CRadioButton_X::MouseUpSelf(VCEventData* event)
{
    const size_t registration = static_cast<size_t>(std::max<long>(0, FindRegistration(eRegisterRadioButton)));
    // A release counts only over the cell that was pressed, so sliding off it cancels the choice.
    if (event != nullptr && m_pressedCell >= 0 && CellAt(event->Where()) == m_pressedCell &&
        ShouldChangeOn(eRegisterMouseUp))
        ChangeState(registration, Lowest(GetParam(registration)) + m_pressedCell);
    // Forgets the press, so a later release without one cannot match.
    m_pressedCell = -1;
    return nullptr;
}

// Text knobs.

CDigitDisplay_X::CDigitDisplay_X(CStandardGUI_X* gui)
    : cControl_X(gui), m_pixelsForRange(200), m_digits(0), m_decimals(0), m_reserved1(0), m_reserved2(0)
{
    SetCopier(&cControl_X::CopyOf<CDigitDisplay_X>);
}

CDigitDisplay_X::~CDigitDisplay_X() {}

void CDigitDisplay_X::FinishCreateSelf()
{
    // One text for each parameter; until this has run, GetValueWinText has no place to keep its
    // text.
    m_texts.assign(m_paramData.size(), std::string());
}

voXML::CXMLElement* CDigitDisplay_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    return parent;
}

void CDigitDisplay_X::ReadFromXMLSelf(const voXML::CXMLElement*, cALGORITHM*) {}

bool CDigitDisplay_X::GetValueWinText(std::string* text)
{
    const bool shown = cControl_X::GetValueWinText(text);
    // The text pointer is followed only after the base class has answered true, so that answer
    // must mean that a text was filled in.
    if (shown && !m_texts.empty())
        m_texts[0] = *text;
    return shown;
}

bool CDigitDisplay_X::CanEnterText()
{
    return HasFlag(eControlReceiveTextEntry);
}

void CDigitDisplay_X::DrawSelf(CGraphicManagerAbs& gm)
{
    cControl_X::DrawSelf(gm);
}

// Pop-up menus.

CPopup_X::CPopup_X(CStandardGUI_X* gui) : cControl_X(gui), m_open(0), m_built(0), m_checkCurrent(1), m_registration(0)
{
    SetCopier(&cControl_X::CopyOf<CPopup_X>);
}

CPopup_X::~CPopup_X() {}

// Looks the registration up once for later openings of the menu; without one the first parameter
// is used.
void CPopup_X::FinishCreateSelf()
{
    m_registration = static_cast<int32_t>(std::max<long>(0, FindRegistration(eRegisterPopUp)));
}

namespace {

// Goes through the list depth first and shares one counter by reference, so ids run on through
// sub-menus: two items followed by a sub-menu of two get 0, 1, 2 and 3. Titles, separators and
// sub-menus use up no number. The ids matter because the pop-up uses them as states above the
// lowest.
void ReadMenuItems(const voXML::CXMLElement* list, VCMenuItemData& into, short& next)
{
    for (const voXML::CXMLElement* child : list->GetChildren()) {
        const std::string kind = child->GetName();
        if (kind == "MenuItem") {
            into.AddSubItem(new VCMenuItemData(voGui::TextOf(child).c_str(), next++));
        } else if (kind == "Separator") {
            into.AddSubItem(new VCMenuItemData_Seperator);
        } else if (kind == "Title") {
            into.AddSubItem(new VCMenuItemData_Title(voGui::TextOf(child).c_str()));
        } else if (kind == "SubMenu") {
            const char* text = child->FindAttribute("Text");
            VCMenuItemData* sub = into.AddSubItem(new VCMenuItemData_SubMenu(text != nullptr ? text : ""));
            ReadMenuItems(child, *sub, next);
        } else {
            // An unknown element is traced and skipped along with whatever it contains; the rest
            // of the list is still read.
            voGui::Trace("GuiDescription", "unknown menu element " + kind);
        }
    }
}

// The counterpart of ReadMenuItems. Ids are not written, since reading numbers the items again in
// the same order.
void WriteMenuItems(const VCMenuItemData& from, voXML::CXMLElement* into)
{
    for (const VCMenuItemData* item : from.getSubMenuItemVec()) {
        switch (item->GetKind()) {
        case VCMenuItemData::eKindItem:
            voDesc::AddText(into, "MenuItem", item->GetText());
            break;
        case VCMenuItemData::eKindSeparator:
            voDesc::AddText(into, "Separator");
            break;
        case VCMenuItemData::eKindTitle:
            voDesc::AddText(into, "Title", item->GetText());
            break;
        case VCMenuItemData::eKindSubMenu: {
            voXML::CXMLElement* sub = voDesc::AddText(into, "SubMenu");
            // The sub-menu's title is an attribute, which is where ReadMenuItems looks for it; the
            // child elements are left for its entries.
            sub->AddAttribute("Text", item->GetText().c_str());
            WriteMenuItems(*item, sub);
            break;
        }
        }
    }
}

// Searches depth first and gives null when no item has the id. Other kinds of entry are not
// compared, but their sub-items are searched.
const VCMenuItemData* FindItem(const VCMenuItemData& in, long id)
{
    for (const VCMenuItemData* item : in.getSubMenuItemVec()) {
        if (item->GetKind() == VCMenuItemData::eKindItem && item->GetID() == id)
            return item;
        if (const VCMenuItemData* found = FindItem(*item, id))
            return found;
    }
    return nullptr;
}

// Counts only entries that can be chosen, at any depth. For a menu read from a description this
// equals the number of ids given out.
long CountItems(const VCMenuItemData& in)
{
    long count = 0;
    for (const VCMenuItemData* item : in.getSubMenuItemVec())
        count += (item->GetKind() == VCMenuItemData::eKindItem ? 1 : 0) + CountItems(*item);
    return count;
}

// Sets the mark on each entry, not just the match, so the former check mark goes away. An id of -1
// clears them all in a menu numbered from 0.
void CheckItems(VCMenuItemData& in, long id)
{
    for (VCMenuItemData* item : in.getSubMenuItemVec()) {
        item->SetChecked(item->GetKind() == VCMenuItemData::eKindItem && item->GetID() == id);
        CheckItems(*item, id);
    }
}

} // namespace

voXML::CXMLElement* CPopup_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    // The list element is written even for an empty menu, since reading reports a pop-up without
    // it.
    if (parent != nullptr)
        WriteMenuItems(m_menuData.GetRootMenu(), voDesc::AddText(parent, "MenuItemList"));
    return parent;
}

void CPopup_X::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM*)
{
    // Clearing comes first so that a second reading replaces the items instead of adding to them;
    // without a list the menu stays empty.
    ClearPopupItems();
    const voXML::CXMLElement* list = element != nullptr ? element->FindChild("MenuItemList") : nullptr;
    if (list == nullptr) {
        voGui::Trace("GuiDescription", "pop-up without MenuItemList (" + m_name + ")");
        return;
    }
    short next = 0;
    ReadMenuItems(list, m_menuData.GetRootMenu(), next);
}

long CPopup_X::TranslateController(double value, std::string& text)
{
    const long items = GetNumItems();
    // Spreads 0 to 1 over the items: with 5 items, 0.6 becomes 2.4 and names item 2. Values
    // outside are held to the ends, and an empty menu gives an empty text and kGuiNoSuchControl.
    text = items > 0 ? ItemText(std::lround(std::min(1.0, std::max(0.0, value)) * (items - 1))) : std::string();
    return items > 0 ? 0L : long(kGuiNoSuchControl);
}

void CPopup_X::DrawSelf(CGraphicManagerAbs& gm)
{
    gm.DrawImage(m_image1, m_generalRect1.TopLeft());
}

BUFFER_HEADER* CPopup_X::MouseDownSelf(VCEventData* event, VURect<double>*, bool& handled)
{
    handled = true;
    // Needed only to satisfy the call; the new state is set inside ActivatePopUpMenu.
    short chosen = -1;
    BUFFER_HEADER* buffers = ActivatePopUpMenu(event, chosen);
    // The menu took the release: the press is over.
    m_pressed = 0;
    SetRefresh();
    return buffers;
}

BUFFER_HEADER* CPopup_X::MouseOverSelf(VCEventData*, bool, bool*)
{
    return nullptr;
}

void CPopup_X::ClearPopupItems()
{
    // The entries and the platform menu built from them are dropped together, so no old menu can
    // be shown for new entries.
    m_menuData.GetRootMenu().ClearSubItems();
    m_menu.Destroy();
    m_built = 0;
}

void CPopup_X::CreatePopUpMenu(long checkedState)
{
    // With m_checkCurrent off, -1 stands for no item and no check mark appears.
    CheckItems(m_menuData.GetRootMenu(), m_checkCurrent != 0 ? checkedState : -1);
    m_built = m_menu.Build(m_menuData.GetRootMenu()) ? 1 : 0;
}

// Builds the menu, shows it under the control and turns the choice into a state. The chosen id
// stays -1 if the menu cannot be shown or is left without a choice.
BUFFER_HEADER* CPopup_X::ActivatePopUpMenu(VCEventData*, short& chosen)
{
    chosen = -1;
    const size_t registration = static_cast<size_t>(std::max(0, m_registration));
    const double lowest = Lowest(GetParam(registration));
    // Built anew for each opening so that the check mark follows the current state, taken relative
    // to the lowest one as the ids are.
    CreatePopUpMenu(std::lround(GetState(registration) - lowest));
    VCWindow* window = m_gui != nullptr ? m_gui->GetPluginWindow() : nullptr;
    HWND handle = window != nullptr ? static_cast<HWND>(window->GetPlatformWindow()) : nullptr;
    // A handle can only come through m_gui, so past this test m_gui is known to be set and is used
    // without another check.
    if (m_built == 0 || handle == nullptr || !IsWindow(handle))
        return nullptr;
    // Under the control, in screen coordinates.
    POINT at = {m_generalRect1.left + m_gui->m_windowOrigin.h, m_generalRect1.bottom + m_gui->m_windowOrigin.v};
    // The control's rectangle plus the window origin is a client position of the plug-in window,
    // while the menu is placed in screen coordinates.
    ClientToScreen(handle, &at);
    // Gives up the mouse if the plug-in window holds it from the press, so that the menu can
    // follow the pointer. A capture held by another window is left alone.
    if (GetCapture() == handle)
        ReleaseCapture();
    // Set only while Track runs, which returns once the menu has its answer.
    m_open = 1;
    const long id = m_menu.Track(handle, at.x, at.y);
    m_open = 0;
    m_menuData.m_chosenID = id;
    // A negative id means that nothing was chosen, and the parameter keeps its state.
    if (id < 0)
        return nullptr;
    chosen = static_cast<short>(id);
    // With a lowest state of 1, the item with id 2 sets state 3.
    ChangeState(registration, lowest + id);
    return nullptr;
}

// Takes the zero-based item id, not the raw parameter state; an id that is not found gives an
// empty text.
std::string CPopup_X::ItemText(long state) const
{
    const VCMenuItemData* item = FindItem(m_menuData.GetRootMenu(), state);
    return item != nullptr ? item->GetText() : std::string();
}

long CPopup_X::GetNumItems() const
{
    return CountItems(m_menuData.GetRootMenu());
}

// Multi-field editors.

X_CMultiField::X_CMultiField(CStandardGUI_X* gui)
    : cControl_X(gui), m_editing(0), m_allSelectedOnClick(0), m_currentField(0), m_separator(":"), m_numSelected(0),
      m_reserved(0)
{
    SetCopier(&cControl_X::CopyOf<X_CMultiField>);
}

X_CMultiField::~X_CMultiField() {}

void X_CMultiField::SetSelectionSelf(long selection)
{
    // -1 selects every field, another value the one field.
    if (selection < 0) {
        m_numSelected = static_cast<uint32_t>(m_fields.size());
    } else if (static_cast<size_t>(selection) < m_fields.size()) {
        // Choosing one field also makes it the current one, from which the tab key moves on.
        m_currentField = static_cast<int32_t>(selection);
        m_numSelected = 1;
    } else {
        // A field that does not exist selects nothing, and the current field stays where it was.
        m_numSelected = 0;
    }
    cControl_X::SetSelectionSelf(selection);
}

void X_CMultiField::FinishCreateSelf()
{
    // One field for each parameter, at the same index; selection, hit test and keys all rely on
    // this.
    m_fields.assign(m_paramData.size(), 0);
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i] = static_cast<int32_t>(std::lround(GetState(i)));
}

void X_CMultiField::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM*)
{
    m_fieldImage = m_image1;
    const std::string separator = voDesc::ChildText(element, "Separator");
    // An empty or missing separator keeps the colon set by the constructor.
    if (!separator.empty())
        m_separator = separator;
}

void X_CMultiField::DrawSelf(CGraphicManagerAbs& gm)
{
    gm.DrawImage(m_fieldImage, m_generalRect1.TopLeft());
    // The fields are only a rounded copy of the states and are renewed at each draw.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i] = static_cast<int32_t>(std::lround(GetState(i)));
}

BUFFER_HEADER* X_CMultiField::MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled)
{
    if (event != nullptr && !m_fields.empty() && m_generalRect1.Width() > 0) {
        // Multiplies before dividing, or whole-number division would lose the field: 50 pixels
        // into a width of 90 with 3 fields gives 150 / 90 = 1.
        const long field = (event->Where().h - m_generalRect1.left) * static_cast<long>(m_fields.size()) /
                           m_generalRect1.Width();
        // Holds the result to an existing field, since a point beyond the edges would fall
        // outside.
        SetSelectionSelf(std::min<long>(std::max<long>(field, 0), static_cast<long>(m_fields.size()) - 1));
    }
    // The field is selected before the base class handles the press.
    return cControl_X::MouseDownSelf(event, valueRect, handled);
}

BUFFER_HEADER* X_CMultiField::KeySelf(VCEventData* event, bool& handled)
{
    if (event->m_keyCode == VK_TAB && !m_fields.empty()) {
        // Adding the number of fields keeps the remainder from going negative: shift and tab on
        // field 0 of 3 gives (0 - 1 + 3) % 3 = 2, and tab on field 2 returns to 0.
        SetSelectionSelf((m_currentField + (event->m_shift ? -1 : 1) + static_cast<long>(m_fields.size())) %
                         static_cast<long>(m_fields.size()));
        handled = true;
        return nullptr;
    }
    const int step = event->m_keyCode == VK_UP ? 1 : event->m_keyCode == VK_DOWN ? -1 : 0;
    // Other keys leave handled untouched, so the caller can still pass them on.
    if (step == 0 || m_fields.empty())
        return nullptr;
    handled = true;
    // Every selected field moves: all of them, or the current one.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (AreAllFieldsSelected() || static_cast<long>(i) == m_currentField)
            ChangeState(i, GetState(i) + step * m_keyStep);
    return nullptr;
}

// Buttons.

CButton_X::CButton_X(CStandardGUI_X* gui) : cControl_X(gui)
{
    SetCopier(&cControl_X::CopyOf<CButton_X>);
}

CButton_X::~CButton_X() {}

void CButton_X::SetSelectionSelf(long selection)
{
    cControl_X::SetSelectionSelf(selection);
}

void CButton_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // Without a valid pressed image the normal face stays.
    CVOImage& face = IsPressed() && m_image2.IsValid() ? m_image2 : m_image1;
    gm.DrawImage(face, m_generalRect1.TopLeft());
}

// Channel selectors.

CLRB_X::CLRB_X(CStandardGUI_X* gui) : cControl_X(gui), m_currentChannel(0), m_bothLinked(0), m_reserved1(0), m_reserved2(0)
{
    SetCopier(&cControl_X::CopyOf<CLRB_X>);
}

CLRB_X::~CLRB_X() {}

void CLRB_X::FinishCreateSelf()
{
    // Three equal segments in whole pixels: a width of 100 gives 33 each, and the last pixel
    // belongs to none of them.
    const short third = static_cast<short>(m_generalRect1.Width() / 3);
    for (int i = 0; i < 3; ++i)
        m_channelRects[i].SetTopLeftWidthHeight(m_generalRect1.top, static_cast<short>(m_generalRect1.left + i * third),
                                                third, m_generalRect1.Height());
    m_currentChannel = static_cast<int16_t>(std::lround(GetState(0)));
    // State 2, the third segment, is the one that counts as linked.
    m_bothLinked = m_currentChannel == 2 ? 1 : 0;
}

voXML::CXMLElement* CLRB_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    return parent;
}

void CLRB_X::ReadFromXMLSelf(const voXML::CXMLElement*, cALGORITHM*)
{
    m_channelImages[0] = m_image1;
    m_channelImages[1] = m_image2;
}

void CLRB_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // Held to 0 to 2 because it is the index into the three segments below.
    m_currentChannel = static_cast<int16_t>(std::min<long>(2, std::max<long>(0, std::lround(GetState(0)))));
    m_bothLinked = m_currentChannel == 2 ? 1 : 0;
    gm.DrawImage(m_channelImages[0], m_generalRect1.TopLeft());
    const VURect<short>& lit = m_channelRects[m_currentChannel];
    // The source is counted from the control's left edge and the target in view coordinates, so
    // the lit part lands on its own place in the plain image.
    gm.DrawImagePart(m_channelImages[1],
                     VURect<short>(0, static_cast<short>(lit.left - m_generalRect1.left), lit.Height(),
                                   static_cast<short>(lit.right - m_generalRect1.left)),
                     lit.TopLeft());
}

BUFFER_HEADER* CLRB_X::MouseDownSelf(VCEventData* event, VURect<double>*, bool& handled)
{
    handled = true;
    if (event == nullptr)
        return nullptr;
    // The index of the segment is the new state; a press outside all three changes nothing.
    for (int i = 0; i < 3; ++i)
        if (Contains(m_channelRects[i], event->Where()))
            ChangeState(0, i);
    return nullptr;
}

// The timer and the increment buttons.

namespace {

// The platform's callback receives only the timer's id, so this table leads back to the object. It
// is created at first use, and the entries are plain pointers that the timers add and remove
// themselves.
std::map<UINT_PTR, VCTimer*>& Timers()
{
    static std::map<UINT_PTR, VCTimer*> timers;
    return timers;
}

// Windows calls this through the message loop of the thread that started the timer, so that thread
// must keep dispatching messages.
void CALLBACK TimerTick(HWND, UINT, UINT_PTR id, DWORD)
{
    auto found = Timers().find(id);
    // A tick already queued can still arrive after its timer was stopped, and is then ignored. The
    // callback may stop its timer and erase this entry, so found must not be used after the call.
    if (found != Timers().end())
        found->second->YourCallbackFunc();
}

} // namespace

VCTimer::~VCTimer()
{
    // Takes the object out of the table, or a later tick would call into freed memory.
    Stop();
}

void VCTimer::Start()
{
    // A running timer is ended first; otherwise its id would be overwritten and it could no longer
    // be stopped.
    Stop();
    // The interval is in seconds: 0.08 becomes 80 milliseconds, and anything shorter than one
    // millisecond becomes 1.
    const UINT milliseconds = static_cast<UINT>(std::max(1.0, m_interval * 1000.0));
    const UINT_PTR id = SetTimer(nullptr, 0, milliseconds, TimerTick);
    // On failure the id stays 0 from Stop, so the object counts as not running.
    if (id == 0)
        return;
    m_platformTimer = id;
    Timers()[id] = this;
}

void VCTimer::Stop()
{
    // An id of 0 means not running, which makes repeated calls harmless.
    if (m_platformTimer == 0)
        return;
    // A timer without a window is ended by the id that SetTimer gave out, so the id is cleared
    // only at the end.
    KillTimer(nullptr, static_cast<UINT_PTR>(m_platformTimer));
    Timers().erase(static_cast<UINT_PTR>(m_platformTimer));
    m_platformTimer = 0;
}

CIncDec::CIncDec(CStandardGUI_X* gui)
    : CToggle_X(gui), m_reserved1(0), m_holding(0), m_up(1), m_repeats(0), m_reserved2(0), m_firstDelay(400),
      m_repeatDelay(80), m_reserved3(0)
{
    // Runs after the CToggle_X constructor has set its own copier, so the one for the full class
    // is set last.
    SetCopier(&cControl_X::CopyOf<CIncDec>);
}

CIncDec::~CIncDec()
{
    // Stops the ticks while the object is still whole, before the base destructors run.
    Stop();
}

void CIncDec::FinishCreateSelf()
{
    CToggle_X::FinishCreateSelf();
}

voXML::CXMLElement* CIncDec::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const
{
    return CToggle_X::WriteToXMLSelf(parent, algorithm);
}

void CIncDec::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm)
{
    CToggle_X::ReadFromXMLSelf(element, algorithm);
}

// Makes the first step at once and then starts the timer, which repeats the step through
// YourCallbackFunc until the release.
BUFFER_HEADER* CIncDec::MouseDownSelf(VCEventData* event, VURect<double>*, bool& handled)
{
    handled = true;
    // The upper half counts up and the lower half down: with top 100 and bottom 140, a press at
    // 119 goes up and one at 120 goes down. A missing event counts as up.
    m_up = event == nullptr || event->Where().v < (m_generalRect1.top + m_generalRect1.bottom) / 2 ? 1 : 0;
    m_holding = 1;
    m_repeats = 0;
    BUFFER_HEADER* buffers = UpdateValue();
    // The delays are kept in milliseconds and the timer wants seconds: 400 becomes 0.4.
    SetInterval(m_firstDelay / 1000.0);
    Start();
    return buffers;
}

// Does nothing, so the direction set by the press holds even if the pointer moves to the other
// half.
BUFFER_HEADER* CIncDec::MouseDragSelf(VCEventData*, double, double, VURect<double>*)
{
    return nullptr;
}

BUFFER_HEADER* CIncDec::MouseUpSelf(VCEventData*)
{
    // Cleared along with the timer, so that a tick still coming through would stop instead of
    // stepping.
    m_holding = 0;
    Stop();
    return nullptr;
}

// The single step shared by the press and the repeats, in the direction that the press chose.
BUFFER_HEADER* CIncDec::UpdateValue()
{
    ChangeState(0, GetState(0) + (m_up != 0 ? m_keyStep : -m_keyStep));
    return nullptr;
}

void CIncDec::YourCallbackFunc()
{
    // Also ends the repeats when the control is disabled while the button is held.
    if (m_holding == 0 || IsDisabled()) {
        Stop();
        return;
    }
    ++m_repeats;
    // Only the first tick changes the pace, from the first delay to the shorter repeat delay. With
    // 400 and 80 the steps come at about 0, 400, 480 and 560 milliseconds after the press.
    if (m_repeats == 1) {
        SetInterval(m_repeatDelay / 1000.0);
        // The platform timer keeps the interval it was started with, so a new one takes effect
        // only after a restart.
        Start();
    }
    UpdateValue();
}

// Scrollers.

CScroller::CScroller(CStandardGUI_X* gui)
    : cControl_X(gui), m_pageSize(0), m_position(0), m_reserved1(0), m_reserved2(0), m_dragging(0), m_reserved3(0),
      m_reserved4(0), m_vertical(1)
{
    SetCopier(&cControl_X::CopyOf<CScroller>);
}

CScroller::~CScroller() {}

void CScroller::FinishCreateSelf()
{
    // Settled once here; DrawSelf goes by this flag and does not ask for the direction again.
    m_vertical = GetDirection() == eDirectionHorizontal ? 0 : 1;
}

void CScroller::DrawSelf(CGraphicManagerAbs& gm)
{
    gm.DrawImage(m_image1, m_generalRect1.TopLeft());
    // The knob's size is read below, so it must be loaded; otherwise only the track is shown.
    if (!gm.LoadTexture(m_image2))
        return;
    const double fraction = GetStateFraction(0);
    const VURect<short> knob = m_image2.GetBoundRect();
    // The way to travel is the width less the knob, which keeps the knob inside at both ends: a
    // width of 200, a knob of 20 and the fraction 0.5 put it 90 from the left.
    const short h = m_vertical != 0 ? m_generalRect1.left
                                    : static_cast<short>(m_generalRect1.left +
                                                         std::lround(fraction * (m_generalRect1.Width() - knob.Width())));
    // Vertically the knob rises from the bottom: bottom 200, height 200, knob 20 and fraction 0.25
    // give 200 - 20 - 45 = 135.
    const short v = m_vertical != 0 ? static_cast<short>(m_generalRect1.bottom - knob.Height() -
                                                         std::lround(fraction * (m_generalRect1.Height() - knob.Height())))
                                    : m_generalRect1.top;
    m_knobRect.SetTopLeftWidthHeight(v, h, knob.Width(), knob.Height());
    gm.DrawImage(m_image2, VCPoint<short>(h, v));
}

void CScroller::UpdatePointerSelf(unsigned long)
{
    SetRefresh();
}

BUFFER_HEADER* CScroller::MouseDownSelf(VCEventData*, VURect<double>* valueRect, bool& handled)
{
    handled = true;
    m_dragging = 1;
    // Hands back the whole control as the value area, not just the part the knob travels.
    if (valueRect != nullptr)
        *valueRect = AsDouble(m_generalRect1);
    return nullptr;
}

BUFFER_HEADER* CScroller::MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    return cControl_X::MouseDragSelf(event, dh, dv, valueRect);
}
