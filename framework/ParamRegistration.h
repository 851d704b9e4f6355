// How a control shows one parameter: one registration per parameter that the control shows.
#pragma once

#include <cstdint>

#include "VorlaAPI.h"
#include "VorlaTypes.h"

class VCStaticText;

// How the control reacts to the parameter (from the control's RegisterType entries).
struct VCRegisterInfo
{
    uint64_t registerTypes = 0;  // one bit per RegisterType entry
    uint8_t mouseButton = 0;
    uint8_t modifiers = 0;
    uint8_t canDisable = 0;
    uint8_t updateGraphics = 0;
};

class VCParamRegistrationData
{
public:
    VCParamRegistrationData() {}
    VORLA_API VCParamRegistrationData(const VCParamRegistrationData& other);
    VORLA_API ~VCParamRegistrationData();
    // Every field; the windows are shared, not duplicated.
    VCParamRegistrationData& operator=(const VCParamRegistrationData& other) = default;

    unsigned long GetParamID() const { return m_paramID; }
    bool IsRegisteredToUpdateController() const { return m_registeredToUpdateController; }
    double GetFixedState() const { return m_fixedState; }
    void SetFixedState(double state) { m_fixedState = state; }
    VURect<short> GetImageRect() const { return m_imageRect; }
    void SetImageRect(VURect<short> rect) { m_imageRect = rect; }
    bool HasImageWin() const { return !m_imageRect.IsEmpty(); }
    VCRegisterInfo& GetRegisterInfo() { return m_registerInfo; }
    VCStaticText* GetLabelWin() const { return m_labelWin; }
    VCStaticText* GetUnitsWin() const { return m_unitsWin; }
    VCStaticText* GetValueWin() const { return m_valueWin; }
    VORLA_API void SetLabelWin(VCStaticText* window);

    // The library's own: the control that holds the registration, its position in the
    // control's list, and the state the control last drew.
    void* m_control = nullptr;
    uint64_t m_position = 0;
    double m_drawnState = 0.0;
    uint32_t m_paramID = 0;
    bool m_registeredToUpdateController = false;
    double m_fixedState = 0.0;
    VURect<short> m_imageRect;
    VCRegisterInfo m_registerInfo;
    VCStaticText* m_labelWin = nullptr;  // not owned
    VCStaticText* m_unitsWin = nullptr;
    VCStaticText* m_valueWin = nullptr;
    VCStaticText* m_imageWin = nullptr;
};
