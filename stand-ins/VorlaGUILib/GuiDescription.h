// Building the controls of one sub-component from the GUI description.
#pragma once

#include <string>

#include "voXML.h"

class CStandardGUI_X;
class cALGORITHM;

namespace voGui {

// The flags, the background and the controllers of the sub-component (code) in the description's
// root, into the GUI: dependents and markers linked, tab orders made, each control finished.
void BuildControls(CStandardGUI_X& gui, cALGORITHM* algorithm, const voXML::CXMLElement& root, const std::string& code);

} // namespace voGui
