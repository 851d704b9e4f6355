// Bodies of the GUI's base records: drawables, selectables, images, the drawing context, the event
// record and the control base.
#include "GuiBase.h"

#include <windows.h>

#include <algorithm>

#include "Control.h"

namespace {

// The smallest rectangle that holds both; an empty one adds nothing.
VURect<short> Union(const VURect<short>& a, const VURect<short>& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return VURect<short>(std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                         std::max(a.right, b.right));
}

} // namespace

CDrawable::~CDrawable() {}

void CDrawable::SetRefresh(const VURect<short>& rect)
{
    if (rect.IsEmpty())
        return;
    m_refreshRect = Union(m_refreshRect, rect);
    m_needRefresh = true;
}

void CDrawable::SetRefresh()
{
    m_refreshRect = Union(m_refreshRect, m_drawableRect);
    m_needRefresh = true;
}

bool CDrawable::NeedRefresh() const
{
    return m_needRefresh;
}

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

CSelectable::~CSelectable() {}

void CSelectable::SetSelectionSelf(long selection)
{
    m_selection = static_cast<int32_t>(std::min<long>(std::max<long>(selection, m_minSelection), m_maxSelection));
}

bool CSelectable::CanDoSelectionSelf(long selection) const
{
    return m_minSelection <= selection && selection <= m_maxSelection;
}

bool CSelectable::IsStrictSelectSelf()
{
    return false;
}

void CSelectable::SetModeSelf(unsigned long) {}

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

void CSelectableHome::BuildSelectableList()
{
    m_selectables.clear();
    BuildSelectableListSelf();
}

CVOImage::~CVOImage() {}

CGraphicManagerAbs::CGraphicManagerAbs() : m_window(nullptr), m_initialized(false), m_embedded(false) {}

CGraphicManagerAbs::~CGraphicManagerAbs() {}

bool CGraphicManagerAbs::Init(const VCWindow* window)
{
    m_window = window;
    m_initialized = window != nullptr && IsWindow(static_cast<HWND>(window->GetPlatformWindow()));
    return m_initialized;
}

void CGraphicManagerAbs::Release()
{
    m_window = nullptr;
    m_initialized = false;
}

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
      m_mouseButtons{},
      m_shift(false),
      m_control(false),
      m_alt(false),
      m_repeat(false),
      m_modalWindowOnMouseDown(false)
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
      m_shift(other.m_shift),
      m_control(other.m_control),
      m_alt(other.m_alt),
      m_repeat(other.m_repeat),
      m_systemMsg(),
      m_modalWindowOnMouseDown(other.m_modalWindowOnMouseDown)
{
    std::copy(other.m_mouseButtons, other.m_mouseButtons + kMouseButtonCount, m_mouseButtons);
}

bool* VCEventData::GetMouseButtonPressed()
{
    return m_mouseButtons;
}

cControl_X::cControl_X(CStandardGUI_X* gui) : m_gui(gui) {}

cControl_X::~cControl_X() {}
