/*
 * Mouse presses and drags go to the framework's handlers first and then to UpdateTooltip, which
 * reads the parameter and thumb position they leave behind. Release goes through the base and then
 * HideTooltip. Both paths also report the dragging state to the algorithm object. The tooltip
 * window is created in the constructor if the GUI already has a window, and otherwise on a later
 * update.
 */
#include "TooltipSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "OxilAudioMorvaneAlg.h"
#include "StandardGUI.h"

CTooltipSlider::CTooltipSlider(CStandardGUI_X* gui) : CSlider_X(gui)
{
    SetCopier(&cControl_X::CopyOf<CTooltipSlider>);
    if (HWND window = PluginWindow())
        m_tooltip.Create(window, false, nullptr);
}

CTooltipSlider::CTooltipSlider(const CTooltipSlider& other) : CSlider_X(other)
{
    // Set again for the copy, so that copying it in turn yields this class too.
    SetCopier(&cControl_X::CopyOf<CTooltipSlider>);
}

CTooltipSlider::~CTooltipSlider()
{
    m_tooltip.Destroy();
}

HWND CTooltipSlider::PluginWindow() const
{
    const VCWindow* window = m_gui != nullptr ? m_gui->GetPluginWindow() : nullptr;
    return window != nullptr ? static_cast<HWND>(window->GetPlatformWindow()) : nullptr;
}

bool CTooltipSlider::EnsureTooltip()
{
    if (!m_tooltip.IsCreated())
        if (HWND window = PluginWindow())
            m_tooltip.Create(window, false, nullptr);
    return m_tooltip.IsCreated();
}

void CTooltipSlider::SetDragging(bool dragging)
{
    // dynamic_cast of null gives null, so a missing GUI or an algorithm of another class makes
    // this a no-op.
    if (auto* algorithm = dynamic_cast<COxilAudioMorvaneAlg*>(m_gui != nullptr ? m_gui->GetAlg() : nullptr))
        algorithm->SetSliderDragging(dragging);
}

// The volume in whole units (cut toward zero), left of the thumb and centred on it.
void CTooltipSlider::UpdateTooltip()
{
    if (EnsureTooltip()) {
        const sCONTROL_PARAM* p = GetParam(0);
        const double value = p != nullptr ? p->m_realWorld[eSetupA] : 0.0;
        // The limits keep the conversion inside the range of long long, and a non-finite value
        // shows 0. For example, 42.9 becomes 42 and -0.5 becomes 0.
        const long long whole =
            std::isfinite(value) ? static_cast<long long>(std::max(-1e15, std::min(1e15, std::trunc(value)))) : 0;
        wchar_t text[32];
        std::swprintf(text, sizeof text / sizeof text[0], L"%lld", whole);
        RECT size = {};
        m_tooltip.GetWindowRect(&size);
        // With the thumb's left edge at 100, its centre at 50 and a tooltip of 30 by 20, the
        // anchor is (70, 40).
        const int width = size.right - size.left, height = size.bottom - size.top;
        // A child window cannot own the tooltip: its top-level window does, and the tooltip is
        // placed in that window's client coordinates.
        POINT anchor = {m_thumbRect.left - width, GetThumbCenter().v - height / 2};
        MapWindowPoints(PluginWindow(), GetParent(m_tooltip.GetWindow()), &anchor, 1);
        m_tooltip.Show(true, anchor.x, anchor.y, text);
    }
    // Reported even when no tooltip could be made, since the dragging state does not depend on it.
    SetDragging(true);
}

void CTooltipSlider::HideTooltip()
{
    if (m_tooltip.IsCreated())
        m_tooltip.Show(false, 0, 0, nullptr);
    m_tooltip.m_visible = false;
    SetDragging(false);
}

BUFFER_HEADER* CTooltipSlider::MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled)
{
    BUFFER_HEADER* result = CSlider_X::MouseDownSelf(event, valueRect, handled);
    UpdateTooltip();
    return result;
}

BUFFER_HEADER* CTooltipSlider::MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    // The slider has no drag of its own: the control base moves it.
    BUFFER_HEADER* result = cControl_X::MouseDragSelf(event, dh, dv, valueRect);
    UpdateTooltip();
    return result;
}

BUFFER_HEADER* CTooltipSlider::MouseUpSelf(VCEventData* event)
{
    BUFFER_HEADER* result = CSlider_X::MouseUpSelf(event);
    HideTooltip();
    return result;
}
