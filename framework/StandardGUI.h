// The plug-in GUI base: the controls built from the GUI description, the link to the algorithm,
// the plug-in window and its drawing context, and the window, mouse, key and idle calls that the
// host interface forwards. Its bodies are the framework library's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "GuiBase.h"
#include "ResContainer.h"
#include "StaticText.h"
#include "SystemBar.h"
#include "Undo.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

class cALGORITHM;
class cControl_X;
class X_CToolbarButton;
struct BUFFER_HEADER;
struct ControllerAutomationInfoVer6;
struct PluginInstance;
class VCGraphData;
namespace voGui {
struct GuiState;
}

// What the algorithm tells its GUI; each notification does nothing unless the listener takes it.
class VCAlgorithmListener
{
public:
    virtual void PresetLoaded() {}                                         // 0
    virtual void PresetModified(EPluginSetup) {}                           // 1
    virtual void SetupTitleChanged(EPluginSetup, const std::string*) {}    // 2
    virtual void ActiveSetupChanged(EPluginSetup) {}                       // 3

protected:
    VCAlgorithmListener() {}
    VCAlgorithmListener(const VCAlgorithmListener&) {}
    VCAlgorithmListener& operator=(const VCAlgorithmListener&) { return *this; }
    // No destructor slot: the GUI is deleted through another of its bases.
    ~VCAlgorithmListener() {}
};

class VORLA_API CStandardGUI_X : public VCAlgorithmListener,
                                 public VCSystemBarListener,
                                 public CSelectableHome,
                                 public CXMLable,
                                 public CDrawable
{
public:
    explicit CStandardGUI_X(VTResContainerType* container);
    // Copies every field: the controls, their text windows and graph data are copied whole (the
    // copies' dependents and windows point at the copy's own); the algorithm, the window and the
    // container are shared. A copy has no window of its own until it is given one, and its
    // controls are not registered with the algorithm's parameters.
    CStandardGUI_X(const CStandardGUI_X& other);
    CStandardGUI_X& operator=(const CStandardGUI_X& other);

    // The primary table, in slot order.
    void PresetLoaded() override;                                                           // 0
    // Marks the setup's preset as modified; a setup other than A or B marks both.
    void PresetModified(EPluginSetup setup) override;                                      // 1
    void SetupTitleChanged(EPluginSetup setup, const std::string* title) override;         // 2
    void ActiveSetupChanged(EPluginSetup setup) override;                                  // 3
    virtual void SetPluginWindow(VCWindow* window) { m_pluginWindow = window; }             // 4
    // Lets the algorithm finish its part of the GUI (slot 59) and answers its result.
    virtual long FinishCreate();                                                            // 5
    // Lets the algorithm release its part (slot 62), deletes the controls and lets the window go.
    virtual void Dispose();                                                                 // 6
    virtual void ReadXML_PluginSpecific(const voXML::CXMLElement* element);                 // 7
    // The algorithm's slot 63 for a class type the library does not make.
    virtual cControl_X* CreateSpecificControls(std::string& className);                    // 8
    virtual long GetControlAutomationInfo(ControllerAutomationInfoVer6* info);              // 9
    virtual long GetControlNameOfLength(unsigned long control, long length, char* text);   // 10
    virtual long SetControllerValue(unsigned long control, double value);                  // 11
    virtual long SetAutomationRefCons(unsigned long control, long refCon1, long refCon2);  // 12
    virtual long SetControlHighlightInfo(unsigned long control, bool highlighted, bool touched); // 13
    virtual long TranslateController(unsigned long control, double value, std::string& text); // 14
    virtual long InsideWhichControl(const VCPoint<short>& where, long* control);           // 15
    virtual unsigned long GetNumControllers() { return static_cast<unsigned long>(m_controls.size()); } // 16
    // Binds the window and its drawing context, and asks for a redraw of the whole view.
    virtual void ActivateWindow(VCWindow& window);                                         // 17
    virtual void DeactivateWindow();                                                        // 18
    // Binds the window: its messages reach the GUI (paint, mouse, keys) and its drawing context
    // draws the view's back buffer.
    virtual void SetWindow(VCWindow& window);                                               // 19
    virtual void InitHatch(const VURect<short>& rect);                                      // 20
    virtual void MoveHatch(const VCPoint<short>& where);                                    // 21
    // Draws what waits for a redraw into the back buffer and asks the window to paint it.
    virtual void DoIdle();                                                                  // 22
    virtual void ModifyControlsOnMouseDown(VCEventData* event, bool& handled);             // 23
    virtual void ModifyControlsOnMouseDrag(VCEventData* event);                            // 24
    virtual void ModifyControlsOnMouseHover(VCEventData* event);                           // 25
    virtual void ModifyControlsOnMouseUp(VCEventData* event);                              // 26
    virtual void ModifyControlsOnKey(VCEventData* event, bool& handled);                   // 27
    virtual void ModifyControlsOnMouseWheel(VCEventData* event);                           // 28
    virtual void ModifyToolBarControlsOnMouseDown(VCEventData* event, bool& handled);      // 29
    virtual void ModifyToolBarControlsOnMouseUp(VCEventData* event);                       // 30
    // Keys no control took: Tab and the arrows move the selection, Ctrl+Z and Ctrl+Y undo and redo.
    virtual BUFFER_HEADER* ModifyControlsOnKeySelf(VCEventData* event, bool& handled);     // 31
    // A press starts tracking the mouse until its release; the control under it gets the events.
    virtual long DoMouseDown(PluginInstance* instance, VCEventData* event);                // 32
    virtual long DoMouseMove(PluginInstance* instance, VCEventData* event);                // 33
    virtual long DoMouseUp(PluginInstance* instance, VCEventData* event);                  // 34
    virtual long DoMouseWheel(PluginInstance* instance, VCEventData* event);               // 35
    virtual long DoKey(PluginInstance* instance, VCEventData* event, bool& handled);       // 36
    // An undo manager of the algorithm's undo level.
    virtual void CreateUndoManager();                                                       // 37
    virtual void AddUndoEventForSaveableSelectedControllers();                              // 38
    // Begin: keeps the selected controls' states; end: makes a command of what changed.
    virtual void RecordUndo(voUndo::EInsertToStackType insert, voUndo::EUndoType type);    // 39
    virtual void PresetModifiedReset(EPluginSetup setup);                                   // 40
    virtual long ToolbarButtonUnderMouse(const VCPoint<short>& where, bool* inside);       // 41
    virtual void NotifyToolbar_updateIndex(const char* name);                              // 42
    virtual void NotifyToolbar_update(const char* name, std::string& text);                // 43
    virtual long GetNumSelectedControllers();                                               // 44
    virtual void BuildSelectableList() { CSelectableHome::BuildSelectableList(); }          // 45
    virtual void DrawSelectRect();                                                          // 46
    virtual void EraseSelectRect();                                                         // 47
    virtual void UpdateSelectRect(VCEventData* event);                                      // 48

    // The toolbar commands.
    void System_ExecuteAbout() override;
    void System_ExecuteCopy() override;
    void System_ExecuteHelp() override;
    void System_ExecuteLoadPreset(VCPoint<short> where) override;
    void System_ExecuteSavePreset(VCPoint<short> where) override;
    void System_ExecuteNextPreset() override;
    void System_ExecutePrevPreset() override;
    void System_ExecutePluginSpecific(const std::string& command) override;
    void System_ExecuteUndo(unsigned short steps) override;
    void System_ExecuteRedo(unsigned short steps) override;
    void System_ExecuteSwitch() override;
    void System_ExecuteRenameSetup() override;
    void System_ExecuteReset() override;

    // The selectable-home part: the controls in the horizontal tab order.
    void BuildSelectableListSelf() override;

    // The drawable part: the visible region given by the host, in the GUI's own coordinates; a
    // redraw request of the whole GUI redraws every control.
    void SetVisible(const VCRegion& region) override;
    using CDrawable::SetVisible;
    void SetRefresh(const VURect<short>& rect) override;
    void SetRefresh() override;

    // Reads the GUI description ("XGUI" 1000) when the module has it: the view rectangle, the
    // background and the controls of the algorithm's sub-component. Then the algorithm's slot 61.
    // 0, or kGuiDescriptionMissing / kGuiDescriptionMalformed (the view stays empty).
    long InitDefaultGUI(cALGORITHM* algorithm);
    void GetViewRect(VURect<short>* rect) const;

    cALGORITHM* GetAlg() const { return m_algorithm; }
    CGraphicManagerAbs* GetGM() const { return m_GM; }
    void SetGM(CGraphicManagerAbs* gm) { m_GM = gm; }
    VCWindow* GetPluginWindow() const { return m_pluginWindow; }
    VTResContainerType* GetPluginResourceRef() const { return m_resContainer; }
    CVOImage* GetAboutImage() { return &m_aboutImage; }
    voUndo::VTUndoManagerType* GetUndoManagerRef() const { return m_undoManager; }
    X_CToolbarButton* GetPressedToolbarButton() const { return m_pressedToolbarButton; }
    void ResetPressedToolbarButtonMember() { m_pressedToolbarButton = nullptr; }
    void SetDragSelect(bool on) { m_dragSelect = on; }
    void SetEmbededGraphicManager(bool on) { m_embeddedGraphicManager = on; }

    // The library's operations.
    // Whether the setup's preset was modified since it was loaded.
    bool IsPresetModified(EPluginSetup setup) const;
    // Whether a press is being tracked.
    bool IsTrackingMouse() const { return m_trackingMouse != 0; }
    // The control of that name, or null.
    cControl_X* FindControl(const std::string& name) const;
    // The topmost control that is drawn and hit at the point, or null.
    cControl_X* ControlAt(const VCPoint<short>& where) const;
    cControl_X* GetSelectedControl() const { return m_selectedControl; }
    void SelectControl(cControl_X* control);
    cControl_X* GetTrackedControl() const { return m_trackedControl; }
    // Redraws the area (the background, then every control over it) into the back buffer and
    // asks the window to paint it; the whole view when the area is empty.
    void Redraw(const VURect<short>& area);
    // Whether something waits for a redraw.
    bool IsRedrawPending() const { return !m_dirtyRects.empty(); }
    CVOImage& GetBackground();
    // Why controllers of the description were skipped, one line each.
    const std::vector<std::string>& GetBuildTraces() const { return m_buildTraces; }
    const std::vector<cControl_X*>& GetTabOrder(bool vertical) const { return vertical ? m_tabVertical : m_tabHorizontal; }
    // Draws what waits into the back buffer without asking the window to paint; the areas drawn
    // go to the vector when one is given.
    void FlushRedraw(std::vector<VURect<short>>* drawn);
    // Ends a tracked press as if the button had been released (at the last point without an event).
    void EndTracking(VCEventData* event);
    // The window's subclass procedure hands its messages here; true when the GUI took the message.
    bool HandleWindowMessage(void* message, intptr_t& result);
    // The bound window is being destroyed.
    void WindowDestroyed();

    // 1
    int16_t m_descriptionVersion;
    // 2
    std::vector<cControl_X*> m_controls;  // owned
    // 3
    std::vector<VCStaticText*> m_textWindows;  // owned: the controls' text and bitmap windows
    // 4
    VCDispatcherWIN* m_dispatcher;  // owned
    cControl_X* m_trackedControl;   // the control a press went to, until its release
    cControl_X* m_hoverControl;
    cControl_X* m_selectedControl;
    uint64_t m_lastClickTime;
    cALGORITHM* m_algorithm;        // not owned; set by the host interface
    // 5
    uint8_t m_active;
    uint8_t m_dragSelecting;
    VURect<short> m_viewRect;       // from the GUI description
    uint8_t m_hasView;
    VURect<short> m_hatchRect;
    VCPoint<short> m_windowOrigin;  // the view's top left in the window
    // 6
    vo::GuiFlags_type m_guiFlags;
    // 7
    uint8_t m_trackingMouse;
    int32_t m_lastMouseH;           // the last point of a tracked press
    int32_t m_lastMouseV;
    VURect<short> m_selectRect;
    uint64_t m_undoSerial;          // the next command's id
    int32_t m_trackButton;          // the button pressed, -1 once its control took the release
    int32_t m_wheelRest;
    // 8
    std::vector<VCGraphData*> m_graphData;  // owned: the graphs' draw classes
    uint8_t m_windowBound;          // the window's messages reach the GUI
    // 9
    voUndo::VTUndoManagerType* m_undoManager;  // owned
    int32_t m_undoRecording;
    // 10
    CVOImage m_aboutImage;
    // 11
    std::vector<cControl_X*> m_tabHorizontal;  // not owned
    // 12
    bool m_dragSelect;
    uint8_t m_needFullRedraw;
    bool m_embeddedGraphicManager;
    // 13
    void* m_cursors[4];             // cursor resources 1 to 4 of the module
    void* m_subclassedWindow;
    uint64_t m_paintCount;
    uint64_t m_redrawCount;
    std::unique_ptr<voGui::GuiState> m_own;  // the library's further state
    int32_t m_numDirty;
    uint64_t m_popupOpen;
    uint64_t m_reserved13b;
    VURect<short> m_dirtyBounds;
    VURect<short> m_lastRedraw;
    int32_t m_keySelection;
    std::vector<cControl_X*> m_tabVertical;  // not owned
    // 14
    VTResContainerType* m_resContainer;   // not owned
    // 15
    X_CToolbarButton* m_pressedToolbarButton;
    // 16
    CGraphicManagerAbs* m_GM;             // the drawing context in use
    // 17
    VCWindow* m_pluginWindow;             // not owned: the host's
    // 18
    std::vector<VURect<short>> m_dirtyRects;  // what waits for a redraw, in the view
    struct UndoState
    {
        unsigned long param;
        double state;
    };
    std::vector<UndoState> m_undoBefore;
    std::vector<std::string> m_buildTraces;

    // Last, so that the primary table keeps the 49 slots above: the object is deleted through its
    // other bases.
    ~CStandardGUI_X() override;

private:
    static bool DispatchEvent(void* userData, VEEventTypes type, VCEventData* event, void* owner);
    void CopyFrom(const CStandardGUI_X& other);
    void DeleteControls();
    void RegisterControls(bool on);
    void BindWindow(void* platformWindow);
    void UnbindWindow();
    void LoadCursors();
    unsigned long DisabledModeOf(const cControl_X& control) const;
    void TouchParams(cControl_X& control, bool touch);
    void StepPreset(bool next);
    void UndoableSetupChange(const char* name, const std::function<void()>& change);
};
