// The plug-in's GUI object: the framework's GUI base with the activation hook and the mouse
// presses of one button kept away from the framework.
#pragma once

#include "StandardGUI.h"

class CMyGUI : public CStandardGUI_X
{
public:
    explicit CMyGUI(VTResContainerType* container);
    ~CMyGUI() override;

    void SetMouseSwallow() { m_mouseSwallow = true; }

    void ActivateWindow(VCWindow& window) override;                          // 17
    // With the mouse-swallow flag set, a press or release of button 2 reaches no control.
    long DoMouseDown(PluginInstance* instance, VCEventData* event) override;  // 32
    long DoMouseUp(PluginInstance* instance, VCEventData* event) override;    // 34

    bool m_mouseSwallow;  // set by the algorithm right after it makes the GUI
};
