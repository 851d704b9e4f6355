// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "DraggableClient.h"

#include "Control.h"
#include "OxilAudioMorvaneAlg.h"
#include "StandardGUI.h"

CDraggableClient::CDraggableClient() : m_gui(nullptr), m_algorithm(nullptr) {}

CDraggableClient::~CDraggableClient() {}

void CDraggableClient::SetOwners(CStandardGUI_X* gui, COxilAudioMorvaneAlg* algorithm)
{
    m_gui = gui;
    m_algorithm = algorithm;
}

LRESULT CDraggableClient::HitTest(int x, int y, LRESULT defaultResult)
{
    // With no GUI set there are no controls to ask, so every point goes on to the caption test
    // below.
    if (m_gui != nullptr) {
        const VCPoint<short> where(static_cast<short>(x), static_cast<short>(y));
        for (cControl_X* control : m_gui->m_controls) {
            // The system-effect edition's disable layer counts as background.
            if (m_algorithm != nullptr && m_algorithm->IsDisableLayerControl(control))
                continue;
            if (control->IsPointInside(where))
                return defaultResult;
        }
    }
    // The rectangle's bottom serves as the height, counted from y = 0. With a bottom of 30 in a
    // top-level window, y = 29 answers HTCAPTION and y = 30 HTTRANSPARENT; with a bottom of 0 both
    // answer HTCAPTION.
    const LONG captionHeight = m_captionRect.bottom;
    if (captionHeight == 0)
        return m_topLevel ? HTCAPTION : HTTRANSPARENT;
    return m_topLevel && y < captionHeight ? HTCAPTION : HTTRANSPARENT;
}
