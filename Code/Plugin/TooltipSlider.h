// The system-volume slider of the meters-only window: while it is dragged, a tracking tooltip to
// the left of its thumb shows the volume.
#pragma once

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "Controls.h"
#include "CustomTooltip.h"

class CTooltipSlider : public CSlider_X
{
public:
    explicit CTooltipSlider(CStandardGUI_X* gui);
    // A copy makes its own tooltip when it is first pressed.
    CTooltipSlider(const CTooltipSlider& other);
    ~CTooltipSlider() override;                                                                 // 0
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                    // 42

    // Makes the tooltip when it has none and the GUI has a window; true when it exists.
    bool EnsureTooltip();
    const CCustomTooltip& GetTooltip() const { return m_tooltip; }

    CCustomTooltip m_tooltip;

private:
    HWND PluginWindow() const;
    void UpdateTooltip();
    void HideTooltip();
    void SetDragging(bool dragging);
};
