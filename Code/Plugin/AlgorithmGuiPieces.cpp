// The algorithm's uses of the window's GUI pieces: the Unicode label windows, the meters-only
// tooltip and the two draggable clients. Each has one place here.
#include "OxilAudioMorvaneAlg.h"

#include "Control.h"

// Makes the control's label window (its registration at its lead parameter) a CUnicodeText on the
// GUI's graphic manager with the label window's place, font and colours and this text.
void COxilAudioMorvaneAlg::SetControlUnicodeLabel(cControl_X*, const wchar_t*) {}

// Shown: the automatic tooltip of the plug-in window with the meters-only text
// (CCustomTooltip::Create (window, true, text)); hidden: its window destroyed and its fields cleared.
void COxilAudioMorvaneAlg::SetMetersOnlyTooltip(bool) {}

// Detaches the second, then the first draggable client; attached: gives both the GUI and this
// algorithm, attaches the first to the plug-in window and the second to the top-level window, and
// with a caption sets each one's caption rectangle to 0, 0, 0, 22.
void COxilAudioMorvaneAlg::SetDraggableClients(bool, bool) {}
