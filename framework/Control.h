// The control base: a selectable, drawable control of a GUI with its hover state, the parameters it
// shows, its dependents, images and rectangles, and the 47 hooks of its table. Drawing, hit testing,
// mouse tracking and reading from the GUI description are the framework library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Algorithm.h"
#include "ControlParam.h"
#include "GuiBase.h"
#include "ParamRegistration.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

class CStandardGUI_X;
class cALGORITHM;
struct BUFFER_HEADER;
struct ControllerAutomationInfoVer6;

// Bits of a control's flags (the controller's Flags in the GUI description).
enum EControlFlagBit : uint32_t
{
    eControlAutomatable = 0,
    eControlDisplayCursor = 1,
    eControlTextTempTouch = 2,
    eControlNoMultipleSelection = 3,
    eControlChild = 4,
    eControlReceiveTextEntry = 5,
    eControlHidden = 6,
};

// Bits of a registration's RegisterType entries (VCRegisterInfo::registerTypes).
enum ERegisterTypeBit : uint32_t
{
    eRegisterMouseUp = 0,
    eRegisterMouseDown = 1,
    eRegisterMouseVertical = 2,
    eRegisterMouseHorizontal = 3,
    eRegisterOptionReset = 4,
    eRegisterCanDisable = 5,
    eRegisterOnOff = 6,
    eRegisterPopUp = 7,
    eRegisterRadioButton = 8,
    eRegisterNone = 9,
    eRegisterMouseWheel = 10,
};

// The mouse movement that changes a control's value.
enum EControlDirection : int32_t
{
    eDirectionVertical = 0,
    eDirectionHorizontal = 1,
    eDirectionBoth = 2,
};

// The images of a control's BitmapList, by use.
enum EControlImage
{
    eImageHover = 0,
    eImageDisabled = 1,
    eImagePressed = 2,
    eImageSelected = 3,
    eImageOverlay = 4,
    kNumListImages = 5,
};

class VORLA_API cControl_X : public CSelectable, public CDrawable, public VCMouseHover
{
public:
    explicit cControl_X(CStandardGUI_X* gui);
    cControl_X(const cControl_X& other);
    cControl_X& operator=(const cControl_X& other);

    // The table, in slot order.
    ~cControl_X() override;                                                                        // 0
    void SetSelectionSelf(long selection) override;                                                // 1
    bool CanDoSelectionSelf(long selection) const override;                                        // 2
    bool IsStrictSelectSelf() override;                                                            // 3
    void SetModeSelf(unsigned long mode) override;                                                 // 4
    bool CanDoModeSelf(unsigned long mode) const override;                                         // 5
    bool CanSwapSelectionsSelf(const CSelectable* other) const override;                           // 6
    // Places the control's images and text windows, then FinishCreateSelf.
    virtual void FinishCreate();                                                                   // 7
    virtual void FinishCreateSelf();                                                               // 8
    virtual voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const     // 9
    {
        return parent;
    }
    // The class data of the controller's Class element.
    virtual void ReadFromXMLSelf(const voXML::CXMLElement*, cALGORITHM*) {}                       // 10
    // Moves by (h, v) pixels, with its text windows.
    virtual void Move(int h, int v);                                                               // 11
    virtual void Resize(int width, int height);                                                    // 12
    // The rectangle the control covers, with its text and bitmap windows.
    virtual VURect<short> GetBounds();                                                             // 13
    virtual void GetValueRectSelf(VURect<short>&) {}                                               // 14
    // The lead parameter's text as a text window shows it; false without a parameter.
    virtual bool GetValueWinText(std::string* text);                                               // 15
    virtual bool CanEnterText();                                                                   // 16
    virtual unsigned long WhichParamIndexCanEnterText();                                           // 17
    virtual long GetControlAutomationInfo(ControllerAutomationInfoVer6* info);                     // 18
    // Sets the lead parameter's state from a host controller value from 0 to 1.
    virtual BUFFER_HEADER* SetControllerValueSelf(double value);                                   // 19
    virtual long TranslateController(double value, std::string& text);                             // 20
    virtual bool IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const;         // 21
    virtual bool DoYouIntersectSelf(const VURect<short>& rect, VCEventData* event) const;          // 22
    // Disables the control while the mode is not 0.
    virtual void UpdateDisabledMode(unsigned long mode);                                           // 23
    virtual void SetDisabled();                                                                    // 24
    virtual void ClearDisabled();                                                                  // 25
    virtual VURect<short>* GetSelectionBitmapRect();                                               // 26
    virtual void DrawDefaultSelectionLevel(CGraphicManagerAbs& gm, const VURect<short>& rect);     // 27
    virtual void DrawSelectionBitmap(CGraphicManagerAbs& gm);                                      // 28
    // The control's own face: its first image (or its sequence's frame of the lead state).
    virtual void DrawSelf(CGraphicManagerAbs& gm);                                                 // 29
    virtual void UpdatePointerSelf(unsigned long) {}                                               // 30
    // With DisplayCursor: the control's cursor while hovering, the window's otherwise.
    virtual void ChangeCursor(VCEventData* event, bool hovering, bool* changed);                   // 31
    virtual void DoControlPopupMenuSelf(VCEventData* event);                                       // 32
    // The public mouse and key operations refuse a disabled control and otherwise reach the hooks.
    virtual BUFFER_HEADER* MouseOver(VCEventData* event, bool hovering, bool* changed);            // 33
    virtual BUFFER_HEADER* MouseDown(VCEventData* event, VURect<double>* valueRect, bool& handled); // 34
    virtual BUFFER_HEADER* MouseDrag(VCEventData* event, double dh, double dv, VURect<double>* valueRect); // 35
    virtual BUFFER_HEADER* MouseUp(VCEventData* event);                                            // 36
    virtual BUFFER_HEADER* MouseWheel(VCEventData* event, double dh, double dv, VURect<double>* valueRect); // 37
    virtual BUFFER_HEADER* EnterText(const std::string& text, ETranslateTextRetType& result);      // 38
    virtual BUFFER_HEADER* Key(VCEventData* event, bool& handled);                                 // 39
    // The base hooks: a press resets (Alt with OptionReset) and fills the value rectangle; a drag
    // moves the registrations that follow the mouse (MouseVertical, MouseHorizontal, or the lead
    // parameter along the control's direction) by the drag over the value rectangle; the wheel and
    // the keys step the lead parameter.
    virtual BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled); // 40
    virtual BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect); // 41
    virtual BUFFER_HEADER* MouseUpSelf(VCEventData* event);                                        // 42
    virtual BUFFER_HEADER* KeySelf(VCEventData* event, bool& handled);                             // 43
    virtual BUFFER_HEADER* MouseWheelSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect); // 44
    virtual BUFFER_HEADER* MouseOverSelf(VCEventData* event, bool hovering, bool* changed);        // 45
    virtual BUFFER_HEADER* EnterTextSelf(const std::string& text, ETranslateTextRetType& result);  // 46

    using CDrawable::SetVisible;

    std::vector<VCParamRegistrationData>* GetParamDataVec() { return &m_paramData; }
    long GetAutomationRefCon1() const { return m_automationRefCon1; }
    long GetAutomationRefCon2() const { return m_automationRefCon2; }
    unsigned long GetLeadParamIndex() const { return m_leadParamIndex; }
    void AddDependentPtr(cControl_X* control) { m_dependents.push_back(control); }
    void ClearDependentsList() { m_dependents.clear(); }
    bool IsChild() const { return (m_controlFlags & (1u << eControlChild)) != 0; }
    VURect<short> GetGeneralRect1() const { return m_generalRect1; }
    VURect<short> GetGeneralRect2() const { return m_generalRect2; }

    // The controller's Name in the GUI description.
    const char* GetNamePtr() const { return m_name.c_str(); }
    void SetName(const std::string& name) { m_name = name; }
    CStandardGUI_X* GetGUI() const { return m_gui; }

    // The library's operations.
    // Draws the control as it stands: hidden draws nothing; the pressed, hover or disabled image
    // when it has one, else DrawSelf (dimmed when disabled or switched off); then its text and
    // bitmap windows, its overlay and its selection.
    void Draw(CGraphicManagerAbs& gm);
    bool IsPointInside(const VCPoint<short>& where, VCEventData* event = nullptr) const;
    bool DoYouIntersect(const VURect<short>& rect, VCEventData* event = nullptr) const;
    bool IsDisabled() const { return m_disabled != 0; }
    // A registration with OnOff whose parameter's state is 0 switches the control off.
    bool IsSwitchedOff() const;
    bool IsPressed() const { return m_pressed != 0; }
    bool IsHovered() const { return m_hoverState != 0; }
    bool HasFlag(EControlFlagBit bit) const { return (m_controlFlags & (1u << bit)) != 0; }
    void SetFlag(EControlFlagBit bit, bool on)
    {
        m_controlFlags = on ? (m_controlFlags | (1u << bit)) : (m_controlFlags & ~(1u << bit));
    }
    EControlDirection GetDirection() const { return static_cast<EControlDirection>(m_direction); }
    void SetDirection(EControlDirection direction) { m_direction = direction; }
    const std::string& GetClassType() const { return m_classType; }
    const std::vector<cControl_X*>& GetDependents() const { return m_dependents; }
    CVOImage& GetListImage(EControlImage use) { return m_bitmapList[use]; }
    // Registers the parameter (RegisterType bits of ERegisterTypeBit); the first one is the lead.
    VCParamRegistrationData& AddParam(unsigned long index, uint64_t registerTypes, bool updateGraphics = true);
    // The index of the first registration with the register type, or -1.
    long FindRegistration(ERegisterTypeBit type) const;
    // The parameter of registration i (null without the algorithm or the parameter).
    sCONTROL_PARAM* GetParam(size_t registration) const;
    // The parameter's state in the active setup, and its place from 0 (lowest state) to 1.
    double GetState(size_t registration) const;
    double GetStateFraction(size_t registration) const;
    // Changes the parameter through the parameter model: kept within its scale, the algorithm's
    // parameter-change hook runs, the host hears of it; answers whether the state changed.
    bool ChangeState(size_t registration, double state);
    bool ChangeStateFraction(size_t registration, double fraction);
    // Moves a rectangle of the control's own coordinates into the view.
    VURect<short> ToView(const VURect<short>& local) const;
    // A copy of the control of its own class (made by the copier its class set), or null.
    cControl_X* Clone() const;
    template <class T>
    static cControl_X* CopyOf(const cControl_X& control)
    {
        return new T(static_cast<const T&>(control));
    }
    typedef cControl_X* (*Copier)(const cControl_X&);
    // Each class of the family sets its own; a class derived outside the library sets its own too,
    // so that copies of a GUI copy its controls whole.
    void SetCopier(Copier copier) { m_copier = copier; }

    // 1
    std::vector<VCParamRegistrationData> m_paramData;
    // 2
    int32_t m_controlIndex;  // its place in the GUI's controls
    int32_t m_automationRefCon1;
    int32_t m_automationRefCon2;
    uint64_t m_highlight;    // bit 0 highlighted, bit 1 touched (by the host)
    // 3
    uint32_t m_leadParamIndex;
    int32_t m_direction;     // EControlDirection
    int32_t m_steps;         // frames of the bitmap sequence
    int32_t m_cursorID;      // cursor resource 1 to 4, 0 for none
    int32_t m_disabled;
    int32_t m_pressed;
    int32_t m_dragging;
    int32_t m_selected;
    int32_t m_drawnFrame;
    int32_t m_pressInside;   // the pointer is over the control during a press
    // 4
    std::vector<cControl_X*> m_dependents;  // not owned
    // 5
    std::vector<std::string> m_nameList;
    std::string m_name;
    CStandardGUI_X* m_gui;  // not owned
    uint64_t m_userData;
    // 6
    CVOImage m_image1;  // the class's first and second images
    CVOImage m_image2;
    CVOImage m_bitmapList[kNumListImages];
    CVOImage m_sequence;  // m_steps frames stacked top to bottom
    uint64_t m_sequenceFrameHeight;
    // 7
    std::string m_classType;
    std::string m_subComp;
    std::string m_valueText;  // what the lead parameter's text window last showed
    // 8
    uint32_t m_controlFlags;
    Copier m_copier;
    std::vector<std::string> m_dependentNames;  // resolved once every control is built
    double m_dragRest[2];  // the part of a drag not yet turned into whole states (h, v)
    // 9
    VURect<short> m_generalRect1;  // the control's rectangle, in the view
    VURect<short> m_generalRect2;  // its value area, in the view
    int32_t m_keyStep;  // states a key press moves (Shift: ten times)

protected:
    // The frame of the sequence for the lead state (0 without a sequence).
    long SequenceFrame() const;
    void DrawSequenceFrame(CGraphicManagerAbs& gm, long frame, VCPoint<short> where);
    bool ShouldChangeOn(ERegisterTypeBit press) const;
    // The next state of a toggle's lead parameter: +1, wrapping to the lowest after the highest.
    double NextToggleState() const;
    void HoldPressedParams(bool pressed);
};
