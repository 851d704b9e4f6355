// The control base as the GUI base holds its controls: a named control of a GUI. Its slots,
// images and parameter registrations come with the control family.
#pragma once

#include <string>

#include "VorlaAPI.h"

class CStandardGUI_X;

class VORLA_API cControl_X
{
public:
    explicit cControl_X(CStandardGUI_X* gui);
    cControl_X(const cControl_X&) = default;
    cControl_X& operator=(const cControl_X&) = default;
    virtual ~cControl_X();

    // The controller's Name in the GUI description.
    const char* GetNamePtr() const { return m_name.c_str(); }
    void SetName(const std::string& name) { m_name = name; }
    CStandardGUI_X* GetGUI() const { return m_gui; }

    std::string m_name;
    CStandardGUI_X* m_gui;  // not owned
};
