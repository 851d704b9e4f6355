/*
 * Gives a toggle its link cursor; both constructors set this class's own copier, so a copy made
 * through it is again a CHyperlinkToggle with this cursor handling.
 */
#include "HyperlinkToggle.h"

CHyperlinkToggle::CHyperlinkToggle(CStandardGUI_X* gui) : CToggle_X(gui)
{
    SetCopier(&cControl_X::CopyOf<CHyperlinkToggle>);
}

CHyperlinkToggle::CHyperlinkToggle(const CHyperlinkToggle& other) : CToggle_X(other)
{
    SetCopier(&cControl_X::CopyOf<CHyperlinkToggle>);
}

CHyperlinkToggle::~CHyperlinkToggle() {}

void CHyperlinkToggle::ChangeCursor(VCEventData*, bool hovering, bool*)
{
    if (hovering)
        VCCursorUtilities::SetCursor(LoadCursorA(nullptr, IDC_HAND));
    else
        VCCursorUtilities::Reset();
}
