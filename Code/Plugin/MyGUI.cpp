/*
 * Passes window activation and mouse events to the framework's GUI base, adds the algorithm's
 * first-time set-up once the base has activated the window, and ends swallowed button events with
 * 0.
 */
#include "MyGUI.h"

#include "OxilAudioMorvaneAlg.h"

namespace {

// A null event is not taken for the button, so it still goes on to the base.
bool IsButtonTwo(VCEventData* event)
{
    return event != nullptr && event->GetMouseButtonPressed()[eMouseButtonOther];
}

} // namespace

CMyGUI::CMyGUI(VTResContainerType* container) : CStandardGUI_X(container), m_mouseSwallow(false) {}

CMyGUI::~CMyGUI() {}

void CMyGUI::ActivateWindow(VCWindow& window)
{
    CStandardGUI_X::ActivateWindow(window);
    // The set-up runs its steps only the first time.
    if (auto* algorithm = dynamic_cast<COxilAudioMorvaneAlg*>(m_algorithm))
        algorithm->SetupOnFirstActivate();
}

long CMyGUI::DoMouseDown(PluginInstance* instance, VCEventData* event)
{
    if (m_mouseSwallow && IsButtonTwo(event))
        return 0;
    return CStandardGUI_X::DoMouseDown(instance, event);
}

long CMyGUI::DoMouseUp(PluginInstance* instance, VCEventData* event)
{
    if (m_mouseSwallow && IsButtonTwo(event))
        return 0;
    return CStandardGUI_X::DoMouseUp(instance, event);
}
