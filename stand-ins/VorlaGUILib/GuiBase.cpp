// Bodies of the GUI's base records: drawables, selectables, images, the event record with the
// dispatcher of Windows messages, the cursor, and the shared readers of the GUI description's values.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>
#include <windowsx.h>

#include "GuiBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "Control.h"
#include "Descriptions.h"
#include "GuiInternals.h"
#include "ScaleFunctions.h"

// Gives the GUI's records their shared behaviour: repaint and visibility flags, selection range
// tests, image ids, the event record and the conversion of text to numbers, colours and
// rectangles. A Windows message enters through VCDispatcherWIN::HandleEvent, which classifies it,
// fills its one VCEventData and hands that to the callback. Where the last mouse press fell stays
// in m_state for DoMouseClickOutsideWindow to answer from. The cursor functions share one handle
// for the whole process. The voGui readers of values return false on bad text and write their
// output only on success, so a caller's default survives a failed read.
CDrawable::~CDrawable() {}

// A control's drawable part hands the request to the control's GUI.
void CDrawable::SetRefresh(const VURect<short>& rect)
{
    if (cControl_X* control = dynamic_cast<cControl_X*>(this))
        voGui::ControlRefresh(*control, &rect);
    else
        MarkRefresh(rect);
}

void CDrawable::SetRefresh()
{
    // The null rectangle tells ControlRefresh that no particular area was named.
    if (cControl_X* control = dynamic_cast<cControl_X*>(this))
        voGui::ControlRefresh(*control, nullptr);
    else
        m_needRefresh = true;
}

// Keeps only the fact that something needs drawing; the rectangle itself is not stored. An empty
// one leaves the flag as it was and does not cancel an earlier request.
void CDrawable::MarkRefresh(const VURect<short>& rect)
{
    if (!rect.IsEmpty())
        m_needRefresh = true;
}

bool CDrawable::NeedRefresh() const
{
    return m_needRefresh;
}

// The region is reduced to a yes or no: a drawable that is partly covered still counts as visible.
void CDrawable::SetVisible(const VCRegion& region)
{
    m_visible = !region.IsEmpty();
}

void CDrawable::SetVisible(bool visible)
{
    m_visible = visible;
}

void CDrawable::SetDrawableRect(const VURect<short>& rect)
{
    m_drawableRect = rect;
}

bool CDrawable::IsHidden() const
{
    return m_hidden;
}

// Independent of m_visible: neither flag changes the other, and no repaint is requested here.
void CDrawable::SetHidden(bool hidden)
{
    m_hidden = hidden;
}

CSelectable::~CSelectable() {}

// The selected control is the GUI's to keep.
void CSelectable::SetSelectionSelf(long) {}

// Both ends belong to the range: with limits 0 and 3, the values 0 to 3 pass while -1 and 4 do
// not. If the maximum lies below the minimum, nothing passes.
bool CSelectable::CanDoSelectionSelf(long selection) const
{
    return m_minSelection <= selection && selection <= m_maxSelection;
}

bool CSelectable::IsStrictSelectSelf()
{
    return false;
}

void CSelectable::SetModeSelf(unsigned long) {}

// Refuses every mode, in step with SetModeSelf above, which does nothing.
bool CSelectable::CanDoModeSelf(unsigned long) const
{
    return false;
}

bool CSelectable::CanSwapSelectionsSelf(const CSelectable*) const
{
    return false;
}

CSelectableHome::~CSelectableHome() {}

// Tab goes forward, shift-tab back.
long CSelectableHome::DirectionFromTabModifiers(VCEventData* event)
{
    return event != nullptr && event->m_shift ? -1 : 1;
}

void CSelectableHome::BuildSelectableListSelf() {}

// The list is emptied first, so calling this again rebuilds it instead of adding the same entries
// twice.
void CSelectableHome::BuildSelectableList()
{
    m_selectables.clear();
    BuildSelectableListSelf();
}

CVOImage::~CVOImage() {}

// The old image reference is dropped before the new id is known, since it belonged to the previous
// id. A null element or text that does not read leaves -1.
void CVOImage::ReadFromXML(const voXML::CXMLElement* element)
{
    int16_t id = -1;
    m_imageRef = nullptr;
    m_resID = element != nullptr && voGui::ReadImageId(voGui::TextOf(element), id) ? id : -1;
}

// Returns the parent itself when there is nothing to write, otherwise what AddText returns, so
// callers should not assume that they receive a new element.
voXML::CXMLElement* CVOImage::WriteToXML(voXML::CXMLElement* parent) const
{
    if (parent == nullptr || !IsValid())
        return parent;
    return voDesc::AddText(parent, "Bitmap", std::to_string(m_resID));
}

// HandleEvent assigns a fresh record before it fills in each message, so a field left without a
// start value here could carry over from one event to the next.
VCEventData::VCEventData()
    : m_whereH(0),
      m_whereV(0),
      m_wheelDelta(0),
      m_clickCount(0),
      m_controlID(0),
      m_command(0),
      m_keyCode(0),
      m_character(0),
      m_time(0),
      m_screenH(0),
      m_screenV(0),
      m_repeatCount(0),
      m_mouseButtons{},
      m_shift(false),
      m_control(false),
      m_alt(false),
      m_repeat(false),
      m_capsLock(false),
      m_eventType(eEventNone),
      m_userData(0),
      m_modalWindowOnMouseDown(false),
      m_reserved(0)
{
}

// Every field but the platform message, which belongs to the event that was delivered.
VCEventData::VCEventData(const VCEventData& other)
    : m_whereH(other.m_whereH),
      m_whereV(other.m_whereV),
      m_wheelDelta(other.m_wheelDelta),
      m_clickCount(other.m_clickCount),
      m_controlID(other.m_controlID),
      m_command(other.m_command),
      m_keyCode(other.m_keyCode),
      m_character(other.m_character),
      m_time(other.m_time),
      m_screenH(other.m_screenH),
      m_screenV(other.m_screenV),
      m_repeatCount(other.m_repeatCount),
      m_shift(other.m_shift),
      m_control(other.m_control),
      m_alt(other.m_alt),
      m_repeat(other.m_repeat),
      m_capsLock(other.m_capsLock),
      m_eventType(other.m_eventType),
      m_userData(other.m_userData),
      m_systemMsg(),
      m_modalWindowOnMouseDown(other.m_modalWindowOnMouseDown),
      m_reserved(other.m_reserved)
{
    // An array member cannot be initialised from another array in the list above, so the buttons
    // are copied here one by one.
    std::copy(other.m_mouseButtons, other.m_mouseButtons + kMouseButtonCount, m_mouseButtons);
}

// Points into the record itself, so it is good only as long as the event is. It has
// kMouseButtonCount entries, indexed by the button constants.
bool* VCEventData::GetMouseButtonPressed()
{
    return m_mouseButtons;
}

VCDispatcherAbs::~VCDispatcherAbs() {}

namespace {

// Covers keys, mouse leave and lost capture as well as the mouse. A double-click message arrives
// in place of the second press, so it must count as a press too, or that press would be lost.
// Anything not listed gives eEventNone, which HandleEvent declines.
VEEventTypes MouseEventType(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return eEventMouseDown;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return eEventMouseUp;
    case WM_MOUSEMOVE:
        return eEventMouseMove;
    case WM_MOUSEWHEEL:
        return eEventMouseWheel;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return eEventKeyDown;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return eEventKeyUp;
    case WM_MOUSELEAVE:
        return eEventMouseLeave;
    case WM_CAPTURECHANGED:
        return eEventCaptureLost;
    default:
        return eEventNone;
    }
}

} // namespace

// Returns false with m_event untouched when there is no message, no callback or no matching event
// type. Otherwise the result is the callback's own answer.
bool VCDispatcherWIN::HandleEvent(VCEventMessage& message)
{
    const MSG* msg = static_cast<const MSG*>(message.m_message);
    if (msg == nullptr || m_callBack == nullptr)
        return false;
    const VEEventTypes type = MouseEventType(msg->message);
    if (type == eEventNone)
        return false;
    VCEventData& event = m_event;
    // The same member record serves every message, so the pointer passed to the callback shows new
    // contents as soon as the next message is handled.
    event = VCEventData();
    event.m_eventType = type;
    event.m_time = static_cast<int32_t>(GetMessageTime());
    // The high bit of GetKeyState says that the key is held; for caps lock the low bit says that
    // it is switched on.
    event.m_shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    event.m_control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    event.m_alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    event.m_capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    // These macros keep the sign. Coordinates go negative on a monitor to the left of the primary
    // one or while the mouse is captured; an unsigned read would turn -5 into 65531.
    POINT where = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    if (type == eEventKeyDown || type == eEventKeyUp) {
        event.m_keyCode = static_cast<int32_t>(msg->wParam);
        // For key messages lParam holds a repeat count in its low 16 bits and the previous key
        // state in bit 30, not a point, which is why the position is set to zero below.
        event.m_repeatCount = static_cast<int32_t>(msg->lParam & 0xFFFF);
        event.m_repeat = (msg->lParam & (1 << 30)) != 0;
        where = POINT{0, 0};
    } else if (type == eEventMouseWheel) {
        // The wheel's point is on the screen.
        event.m_screenH = where.x;
        event.m_screenV = where.y;
        // Converts in place, so the screen position has to be saved before this call.
        ScreenToClient(msg->hwnd, &where);
        // Turns the delta into notches of 120: 240 becomes 2 and -120 becomes -1.
        event.m_wheelDelta = static_cast<int16_t>(GET_WHEEL_DELTA_WPARAM(msg->wParam) / WHEEL_DELTA);
    } else if (type != eEventMouseLeave && type != eEventCaptureLost) {
        // Mouse messages carry the keys with them.
        event.m_shift = (msg->wParam & MK_SHIFT) != 0;
        event.m_control = (msg->wParam & MK_CONTROL) != 0;
        // Converted in a copy, because the client position is still needed for the inside test and
        // for SetWhere.
        POINT screen = where;
        ClientToScreen(msg->hwnd, &screen);
        event.m_screenH = screen.x;
        event.m_screenV = screen.y;
        // On a press or release this marks the button the message is about, so it is also true on
        // the release. On a move it tells whether the left button is held.
        event.m_mouseButtons[eMouseButtonLeft] =
            msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK || msg->message == WM_LBUTTONUP ||
            (type == eEventMouseMove && (msg->wParam & MK_LBUTTON) != 0);
        event.m_mouseButtons[eMouseButtonRight] =
            msg->message == WM_RBUTTONDOWN || msg->message == WM_RBUTTONDBLCLK || msg->message == WM_RBUTTONUP;
        event.m_mouseButtons[eMouseButtonOther] =
            msg->message == WM_MBUTTONDOWN || msg->message == WM_MBUTTONDBLCLK || msg->message == WM_MBUTTONUP;
        // Only the left and right double-clicks give 2; single presses, releases and moves all
        // give 1.
        event.m_clickCount = msg->message == WM_LBUTTONDBLCLK || msg->message == WM_RBUTTONDBLCLK ? 2 : 1;
        if (type == eEventMouseDown) {
            RECT client = {};
            GetClientRect(msg->hwnd, &client);
            // 3 means that the press fell inside the client area and 4 outside it, which can
            // happen while the window holds the capture. PtInRect leaves out the right and bottom
            // edges: in a client 100 wide, 99 is inside and 100 is outside. Other events leave the
            // state alone.
            m_state = PtInRect(&client, where) ? 3 : 4;
        }
    }
    event.SetWhere(static_cast<short>(where.x), static_cast<short>(where.y));
    VCEventMessage platform;
    // The event refers to the caller's message and does not copy it. The const is cast away only
    // because the field takes a plain pointer.
    platform.m_message = const_cast<MSG*>(msg);
    event.SetSystemMsg(platform);
    return m_callBack(m_userData, type, &event, m_owner);
}

// Answers for the latest mouse press and stays the same until the next one.
bool VCDispatcherWIN::DoMouseClickOutsideWindow()
{
    return m_state == 4;
}

namespace {

// Null means that no control has set a cursor.
HCURSOR g_controlCursor = nullptr;

} // namespace

// A null cursor only clears the stored handle and leaves the cursor on screen as it is; Reset is
// what brings back the arrow.
void VCCursorUtilities::SetCursor(void* cursor)
{
    g_controlCursor = static_cast<HCURSOR>(cursor);
    if (g_controlCursor != nullptr)
        ::SetCursor(g_controlCursor);
}

// Does nothing unless a cursor was set through SetCursor, so repeated calls do not force the arrow
// over a cursor chosen elsewhere.
void VCCursorUtilities::Reset()
{
    if (g_controlCursor == nullptr)
        return;
    g_controlCursor = nullptr;
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void* VCCursorUtilities::GetCursor()
{
    return g_controlCursor;
}

// Milliseconds that wrap to zero after about 49.7 days; unsigned subtraction of two readings still
// gives the right interval across the wrap.
uint32_t CGeneralSysUtils::TickCount()
{
    return GetTickCount();
}

namespace voGui {

void Trace(const char* part, const std::string& text)
{
    // Longer text is cut to 1023 characters, and the closing line break is then lost with the
    // rest.
    char line[1024];
    std::snprintf(line, sizeof line, "{VorlaGUI} %s: %s\n", part, text.c_str());
    OutputDebugStringA(line);
}

// Reads four whole numbers in the order left, top, width, height: "10 20 100 50" has its left edge
// at 10 and its top at 20. The setter takes top before left, hence the swapped indexes.
bool ReadRect(const std::string& text, VURect<short>& rect)
{
    std::istringstream words(text);
    long value[4] = {};
    std::string word;
    for (long& v : value)
        if (!(words >> word) || !ReadInt(word, v) || v < -32768 || v > 32767)
            return false;
    // A fifth word is refused, and so are negative sizes. The far edges must fit a short as well:
    // left 32000 with width 1000 would end at 33000 and fails.
    if (words >> word || value[2] < 0 || value[3] < 0 || value[0] + value[2] > 32767 || value[1] + value[3] > 32767)
        return false;
    rect.SetTopLeftWidthHeight(static_cast<short>(value[1]), static_cast<short>(value[0]),
                               static_cast<short>(value[2]), static_cast<short>(value[3]));
    return true;
}

// Takes # followed by three or four pairs of hex digits in either case. Without a fourth pair the
// last byte stays 255: "#FF8000" gives 255, 128, 0, 255.
bool ReadColor(const std::string& raw, VCRGBAColor& color)
{
    const std::string text = voDesc::Trimmed(raw);
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        unsigned value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0)
                return false;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        // i takes the values 1, 3, 5 and 7, so i / 2 gives the byte positions 0 to 3.
        bytes[i / 2] = static_cast<uint8_t>(value);
    }
    color = VCRGBAColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool ReadInt(const std::string& raw, long& value)
{
    const std::string text = voDesc::Trimmed(raw);
    // Eleven characters leave room for a sign and ten digits, and keep the sum below well inside a
    // long long.
    if (text.empty() || text.size() > 11)
        return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = static_cast<long>(text[0] == '-' ? -v : v);
    return true;
}

// Negative numbers are refused, which leaves -1 free to mean "no image" in CVOImage.
bool ReadImageId(const std::string& text, int16_t& id)
{
    long value = 0;
    if (!ReadInt(text, value) || value < 0 || value > 32767)
        return false;
    id = static_cast<int16_t>(value);
    return true;
}

// The words are matched exactly, in lower case: "True" fails and leaves value unchanged.
bool ReadBool(const std::string& raw, bool& value)
{
    const std::string text = voDesc::Trimmed(raw);
    if (text == "true" || text == "yes" || text == "1")
        value = true;
    else if (text == "false" || text == "no" || text == "0")
        value = false;
    else
        return false;
    return true;
}

// Looks for the code among entries separated by semicolons, ignoring blanks around each entry, so
// "A; B" names "B". A null list names nothing, so an element without the attribute matches no
// code.
bool NamesSubComponent(const char* list, const std::string& code)
{
    std::istringstream codes(list != nullptr ? list : "");
    std::string each;
    while (std::getline(codes, each, ';'))
        if (voDesc::Trimmed(each) == code)
            return true;
    return false;
}

std::string TextOf(const voXML::CXMLElement* element)
{
    return element != nullptr ? voDesc::Text(element) : std::string();
}

// Looks at direct children only and keeps their order. The pointers still belong to the element's
// tree.
std::vector<const voXML::CXMLElement*> ChildrenNamed(const voXML::CXMLElement* element, const char* name)
{
    std::vector<const voXML::CXMLElement*> found;
    if (element == nullptr)
        return found;
    for (const voXML::CXMLElement* child : element->GetChildren())
        if (std::strcmp(child->GetName(), name) == 0)
            found.push_back(child);
    return found;
}

void StateRange(const sCONTROL_PARAM& param, double& lowest, double& highest)
{
    // Labels keep 0 to 0, as the scale functions are not asked about them.
    lowest = highest = 0.0;
    if (param.m_type != eParamTypeLabel)
        voScale::StateRange(param, lowest, highest);
}

std::wstring Widen(const std::string& text)
{
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (text.empty())
        return std::wstring();
    // The first call only measures and the second fills the string. With the length passed
    // explicitly, no terminator is counted and embedded zeros survive; a failed measurement gives
    // an empty string.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(size, 0)), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // Measured and then filled, as in Widen. The last two arguments must be null for UTF-8, or the
    // call fails.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &narrow[0], size, nullptr, nullptr);
    return narrow;
}

} // namespace voGui
