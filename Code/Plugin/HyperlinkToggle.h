// The logo of every page: a toggle that shows the hand cursor while the mouse is over it.
#pragma once

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "Controls.h"

class CHyperlinkToggle : public CToggle_X
{
public:
    explicit CHyperlinkToggle(CStandardGUI_X* gui);
    CHyperlinkToggle(const CHyperlinkToggle& other);
    ~CHyperlinkToggle() override;                                                    // 0
    void ChangeCursor(VCEventData* event, bool hovering, bool* changed) override;   // 31
};
