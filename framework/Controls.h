// The framework's ready-made controls, made by the library from the class types of the GUI
// description, with the timer that some of them use. Drawing, mouse tracking and reading the class
// data are the framework library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Control.h"
#include "Menu.h"
#include "VorlaAPI.h"

class VCMarkerHome;

// A slider, or in its knob form (class type "RotationKnob") a knob drawn from a sequence of frames.
class VORLA_API CSlider_X : public cControl_X
{
public:
    explicit CSlider_X(CStandardGUI_X* gui);
    CSlider_X(const CSlider_X&) = default;
    CSlider_X& operator=(const CSlider_X&) = default;
    ~CSlider_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    // Bitmap 1 the thumb, Bitmap 2 the track, ThumbMovementArea, BackGroundPictRect; a
    // BitmapSequence with Steps makes it a knob.
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    bool DoYouIntersectSelf(const VURect<short>& rect, VCEventData* event) const override;    // 22
    VURect<short>* GetSelectionBitmapRect() override;                                          // 26
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    // A press off the thumb moves the thumb to the pointer first; the value rectangle becomes the
    // thumb's way.
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42
    // Places the thumb for the lead parameter's state.
    virtual void SetThumbRect(long state);                                                     // 47

    bool IsKnob() const { return m_knob != 0; }
    // The thumb's centre and rectangle, in the view.
    VCPoint<short> GetThumbCenter() const;
    VURect<short> GetThumbRect() const { return m_thumbRect; }

    int32_t m_knob;
    int32_t m_thumbCenterH;  // the thumb's centre in the view
    int32_t m_thumbCenterV;
    int32_t m_grabOffsetH;   // where the thumb was grabbed, from its centre
    int32_t m_grabOffsetV;
    int32_t m_pixelsForRange;  // knob form: the drag that covers the whole range
    int32_t m_lastState;
    int32_t m_trackDrawn;
    int32_t m_reserved1;
    int32_t m_reserved2;
    int32_t m_reserved3;
    VURect<short> m_movementArea;  // in the view
    VURect<short> m_thumbRect;     // in the view
    VURect<short> m_trackRect;     // in the view
    VURect<short> m_backgroundPictRect;
    CVOImage m_thumbImage;
};

// A toggle: each click moves its lead parameter to the next state.
class VORLA_API CToggle_X : public cControl_X
{
public:
    explicit CToggle_X(CStandardGUI_X* gui);
    CToggle_X(const CToggle_X&) = default;
    CToggle_X& operator=(const CToggle_X&) = default;
    ~CToggle_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    // Bitmap 1 state 0, Bitmap 2 the other states; or a BitmapSequence with Steps.
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    // A toggle does not follow drags.
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42

    CVOImage m_stateImages[2];
};

class VORLA_API CVuMeter_X : public cControl_X
{
public:
    explicit CVuMeter_X(CStandardGUI_X* gui);
    CVuMeter_X(const CVuMeter_X&) = default;
    CVuMeter_X& operator=(const CVuMeter_X&) = default;
    ~CVuMeter_X() override;

    void FinishCreateSelf() override;                                                          // 8
    // A meter is never caught by a selection rectangle.
    bool DoYouIntersectSelf(const VURect<short>&, VCEventData*) const override { return false; } // 22
    // Bitmap 1 unlit, Bitmap 2 lit up to the level (or the sequence's frame).
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    // A meter cannot be dragged.
    BUFFER_HEADER* MouseDragSelf(VCEventData*, double, double, VURect<double>*) override { return nullptr; } // 41

    double m_level;  // the fraction last drawn
};

// A grid of cells; a click on cell k sets state k.
class VORLA_API CRadioButton_X : public cControl_X
{
public:
    explicit CRadioButton_X(CStandardGUI_X* gui);
    CRadioButton_X(const CRadioButton_X&) = default;
    CRadioButton_X& operator=(const CRadioButton_X&) = default;
    ~CRadioButton_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42

    // The cell under the point (view coordinates), or -1.
    long CellAt(VCPoint<short> where) const;
    VURect<short> CellRect(long cell) const;

    uint64_t m_reserved1;
    uint64_t m_reserved2;
    int32_t m_horizontalDivisions;
    int32_t m_verticalDivisions;
    int32_t m_pressedCell;
    int32_t m_drawnCell;
    int16_t m_cellWidth;
    int16_t m_cellHeight;
    int16_t m_reserved3;
    int16_t m_reserved4;
};

// A value shown as text (class types "TextKnob" and "DigitDisplay"), dragged like a knob.
class VORLA_API CDigitDisplay_X : public cControl_X
{
public:
    explicit CDigitDisplay_X(CStandardGUI_X* gui);
    CDigitDisplay_X(const CDigitDisplay_X&) = default;
    CDigitDisplay_X& operator=(const CDigitDisplay_X&) = default;
    ~CDigitDisplay_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    bool GetValueWinText(std::string* text) override;                                          // 15
    bool CanEnterText() override;                                                              // 16
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29

    int32_t m_pixelsForRange;
    int16_t m_digits;
    int16_t m_decimals;
    int16_t m_reserved1;
    int16_t m_reserved2;
    std::vector<std::string> m_texts;  // the texts last drawn
};

// A draggable point of a graph (its marker home).
class VORLA_API CMarker_X : public cControl_X
{
public:
    explicit CMarker_X(CStandardGUI_X* gui);
    CMarker_X(const CMarker_X&) = default;
    CMarker_X& operator=(const CMarker_X&) = default;
    ~CMarker_X() override;

    void SetSelectionSelf(long selection) override;                                            // 1
    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    // Inside its image's rectangle at its position.
    bool IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const override;   // 21
    bool DoYouIntersectSelf(const VURect<short>& rect, VCEventData* event) const override;    // 22
    VURect<short>* GetSelectionBitmapRect() override;                                          // 26
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    // The marker follows the pointer inside its home's bounds.
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42
    BUFFER_HEADER* KeySelf(VCEventData* event, bool& handled) override;                        // 43
    // Places the marker for its parameters' values in its home's bounds.
    virtual void UpdateControlRect();                                                          // 47
    virtual void CalcMarkerSize(CGraphicManagerAbs& gm);                                       // 48

    unsigned long GetIndex() const { return m_index; }
    void SetIndex(unsigned long index) { m_index = static_cast<uint32_t>(index); }
    void SetMarkerHome(VCMarkerHome* home) { m_home = home; }
    VCMarkerHome* GetMarkerHome() const { return m_home; }
    // The marker's centre in the view.
    VCPoint<short> GetCenter() const { return VCPoint<short>(m_centerH, m_centerV); }

    int16_t m_size16;
    int32_t m_grabbed;
    uint8_t m_focused;
    uint64_t m_reserved1;
    uint64_t m_reserved2;
    VURect<short> m_markerRect;  // in the view
    VURect<short> m_lastDrawn;
    VURect<short> m_selectionRect;
    int32_t m_centerH;
    int32_t m_centerV;
    int32_t m_width;
    int32_t m_height;
    CVOImage m_normalImage;
    CVOImage m_selectedImage;
    VURect<short> m_boundsInHome;
    uint32_t m_index;
    int32_t m_reserved3;
    VCMarkerHome* m_home;  // not owned
};

// A pop-up menu: a click opens the menu, the chosen item sets the state.
class VORLA_API CPopup_X : public cControl_X
{
public:
    explicit CPopup_X(CStandardGUI_X* gui);
    CPopup_X(const CPopup_X&) = default;
    CPopup_X& operator=(const CPopup_X&) = default;
    ~CPopup_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    // MenuItemList (MenuItem, Separator, Title, SubMenu) and Bitmap 1, the face.
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    long TranslateController(double value, std::string& text) override;                       // 20
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    // A pop-up cannot be dragged.
    BUFFER_HEADER* MouseDragSelf(VCEventData*, double, double, VURect<double>*) override { return nullptr; } // 41
    BUFFER_HEADER* MouseOverSelf(VCEventData* event, bool hovering, bool* changed) override;  // 45
    virtual void ClearPopupItems();                                                            // 47
    // Builds the platform menu with the item of that state checked.
    virtual void CreatePopUpMenu(long checkedState);                                           // 48
    // Shows the menu under the control and sets the state of the item chosen (chosen: its state,
    // -1 when none).
    virtual BUFFER_HEADER* ActivatePopUpMenu(VCEventData* event, short& chosen);              // 49

    VCMenuData* getMenuData() { return &m_menuData; }
    // The text of the item of that state (empty when none).
    std::string ItemText(long state) const;
    long GetNumItems() const;

    uint8_t m_open;
    uint8_t m_built;
    uint8_t m_checkCurrent;
    int32_t m_registration;  // the registration the menu chooses
    VCMenu m_menu;
    VCMenuData m_menuData;
    VCMenuEx m_menuEx;
};

// A control of several fields selected one by one or together.
class VORLA_API X_CMultiField : public cControl_X
{
public:
    explicit X_CMultiField(CStandardGUI_X* gui);
    X_CMultiField(const X_CMultiField&) = default;
    X_CMultiField& operator=(const X_CMultiField&) = default;
    ~X_CMultiField() override;

    void SetSelectionSelf(long selection) override;                                            // 1
    void FinishCreateSelf() override;                                                          // 8
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* KeySelf(VCEventData* event, bool& handled) override;                        // 43

    uint8_t m_editing;
    uint8_t m_allSelectedOnClick;
    CVOImage m_fieldImage;
    int32_t m_currentField;
    std::string m_separator;
    std::vector<int32_t> m_fields;  // one value per field
    uint32_t m_numSelected;
    int32_t m_reserved;

protected:
    bool AreAllFieldsSelected() const { return m_numSelected == m_fields.size(); }
};

// A push button: state 1 while pressed.
class VORLA_API CButton_X : public cControl_X
{
public:
    explicit CButton_X(CStandardGUI_X* gui);
    CButton_X(const CButton_X&) = default;
    CButton_X& operator=(const CButton_X&) = default;
    ~CButton_X() override;

    void SetSelectionSelf(long selection) override;  // 1
    void DrawSelf(CGraphicManagerAbs& gm) override;  // 29
};

// A left, right or both channels selector.
class VORLA_API CLRB_X : public cControl_X
{
public:
    explicit CLRB_X(CStandardGUI_X* gui);
    CLRB_X(const CLRB_X&) = default;
    CLRB_X& operator=(const CLRB_X&) = default;
    ~CLRB_X() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    // A channel selector cannot be dragged.
    BUFFER_HEADER* MouseDragSelf(VCEventData*, double, double, VURect<double>*) override { return nullptr; } // 41

    short GetCurrentChan() const { return m_currentChannel; }
    bool AreBothChannelsLinked() const { return m_bothLinked != 0; }

    int16_t m_currentChannel;  // 0 left, 1 right, 2 both
    int16_t m_bothLinked;
    uint64_t m_reserved1;
    uint64_t m_reserved2;
    VURect<short> m_channelRects[3];
    CVOImage m_channelImages[6];  // off and on for left, right, both
    CVOImage m_linkImages[3];
    std::vector<int32_t> m_channelStates;
};

// A polymorphic timer; the subclass supplies the tick.
class VORLA_API VCTimer
{
public:
    VCTimer() : m_interval(0.1), m_platformTimer(0) {}
    VCTimer(const VCTimer&) = default;
    VCTimer& operator=(const VCTimer&) = default;

    virtual ~VCTimer();                // 0
    // Ticks every interval (seconds) on the thread that started it.
    virtual void Start();              // 1
    virtual void Stop();               // 2
    virtual void YourCallbackFunc() = 0;  // 3

    double GetInterval() const { return m_interval; }
    void SetInterval(double seconds) { m_interval = seconds; }
    bool IsRunning() const { return m_platformTimer != 0; }

    double m_interval;
    uint64_t m_platformTimer;
};

// A toggle that steps its lead parameter up (upper half) or down (lower half) and repeats while held.
class VORLA_API CIncDec : public CToggle_X, public VCTimer
{
public:
    explicit CIncDec(CStandardGUI_X* gui);
    CIncDec(const CIncDec&) = default;
    CIncDec& operator=(const CIncDec&) = default;
    ~CIncDec() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42
    // One step in the held direction.
    virtual BUFFER_HEADER* UpdateValue();                                                      // 47

    void YourCallbackFunc() override;  // timer 3

    uint64_t m_reserved1;
    uint8_t m_holding;
    uint8_t m_up;
    int32_t m_repeats;
    uint64_t m_reserved2;
    int32_t m_firstDelay;  // milliseconds before repeating
    int32_t m_repeatDelay;
    int32_t m_reserved3;
};

// A scroll bar over the lead parameter's range.
class VORLA_API CScroller : public cControl_X
{
public:
    explicit CScroller(CStandardGUI_X* gui);
    CScroller(const CScroller&) = default;
    CScroller& operator=(const CScroller&) = default;
    ~CScroller() override;

    void FinishCreateSelf() override;                                                          // 8
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41

    int32_t m_pageSize;
    int32_t m_position;
    uint64_t m_reserved1;
    uint64_t m_reserved2;
    uint8_t m_dragging;
    uint64_t m_reserved3;
    uint64_t m_reserved4;
    uint8_t m_vertical;
    VURect<short> m_knobRect;
};
