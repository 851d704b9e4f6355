// The algorithm's uses of the window's GUI pieces: the Unicode label windows, the meters-only
// tooltip and the two draggable clients.
// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "OxilAudioMorvaneAlg.h"

#include "Control.h"
#include "StandardGUI.h"
#include "UnicodeText.h"

// Makes the label window of the control's registration of its lead parameter a CUnicodeText on
// the GUI's graphic manager, in the place, font and colours of the text window it replaces. The
// framework shows a label parameter's text in its value window when it has no label window, so
// that one gives the place then. The GUI owns the new window with its other text windows.
void COxilAudioMorvaneAlg::SetControlUnicodeLabel(cControl_X* control, const wchar_t* text)
{
    CStandardGUI_X* gui = control != nullptr ? control->GetGUI() : nullptr;
    if (gui == nullptr || gui->GetGM() == nullptr)
        return;
    for (VCParamRegistrationData& registration : *control->GetParamDataVec()) {
        if (registration.GetParamID() != control->GetLeadParamIndex())
            continue;
        VCStaticText* place = registration.GetLabelWin() != nullptr ? registration.GetLabelWin() : registration.GetValueWin();
        if (place == nullptr)
            return;
        CUnicodeText* label = new CUnicodeText(*gui->GetGM());
        static_cast<VCStaticText&>(*label) = *place;
        // The rendered text of the window it copies is that window's.
        label->m_renderedText = nullptr;
        label->m_gm = gui->GetGM();
        label->m_redraw = true;
        label->m_unicodeText = text;
        gui->m_textWindows.push_back(label);
        registration.SetLabelWin(label);
        control->SetRefresh();
        return;
    }
}

void COxilAudioMorvaneAlg::SetMetersOnlyTooltip(bool shown)
{
    if (shown)
        m_tooltip.Create(GetPluginWindowHandle(), true, m_metersOnlyTooltipText);
    else
        m_tooltip.Destroy();
}

// The draggable clients stay attached and drag by the whole window until a GUI is shown again.
void COxilAudioMorvaneAlg::ForgetGui(const CStandardGUI_X* gui)
{
    if (m_GUI == gui)
        m_GUI = nullptr;
    for (CDraggableClient* client : {&m_firstDraggable, &m_secondDraggable})
        if (client->m_gui == gui)
            client->SetOwners(nullptr, this);
    if (m_setUpGui == gui)
        m_setUpGui = nullptr;
}

// Detaches the second, then the first client; attached: both get the GUI and this algorithm, the
// first takes the plug-in window and the second its top-level window, and with a caption each one
// drags only by its top 22 pixels.
void COxilAudioMorvaneAlg::SetDraggableClients(bool attached, bool withCaption)
{
    m_secondDraggable.Detach();
    m_firstDraggable.Detach();
    if (!attached)
        return;
    m_firstDraggable.SetOwners(m_GUI, this);
    m_secondDraggable.SetOwners(m_GUI, this);
    m_firstDraggable.Attach(GetPluginWindowHandle());
    m_secondDraggable.Attach(GetTopLevelWindow());
    if (withCaption) {
        m_firstDraggable.m_captionRect = RECT{0, 0, 0, 22};
        m_secondDraggable.m_captionRect = RECT{0, 0, 0, 22};
    }
}
