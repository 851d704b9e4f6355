// The plug-in GUI base: the controls built from the GUI description, the link to the algorithm,
// the plug-in window and its drawing context, and the window, mouse, key and idle calls that the
// host interface forwards. Its bodies are the framework library's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "GuiBase.h"
#include "ResContainer.h"
#include "SystemBar.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

class cALGORITHM;
class cControl_X;
class X_CToolbarButton;
struct BUFFER_HEADER;
struct ControllerAutomationInfoVer6;
struct PluginInstance;
namespace voUndo {
class VCUndoManagerAbs;
typedef VCUndoManagerAbs VTUndoManagerType;
enum EInsertToStackType : int;
enum EUndoType : int;
} // namespace voUndo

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
    CStandardGUI_X(const CStandardGUI_X&) = delete;
    CStandardGUI_X& operator=(const CStandardGUI_X&) = delete;
    ~CStandardGUI_X() override;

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
    virtual void SetWindow(VCWindow& window);                                               // 19
    virtual void InitHatch(const VURect<short>& rect);                                      // 20
    virtual void MoveHatch(const VCPoint<short>& where);                                    // 21
    // Carries out the redraw that waits, whether the view is visible or not.
    virtual void DoIdle();                                                                  // 22
    virtual void ModifyControlsOnMouseDown(VCEventData* event, bool& handled);             // 23
    virtual void ModifyControlsOnMouseDrag(VCEventData* event);                            // 24
    virtual void ModifyControlsOnMouseHover(VCEventData* event);                           // 25
    virtual void ModifyControlsOnMouseUp(VCEventData* event);                              // 26
    virtual void ModifyControlsOnKey(VCEventData* event, bool& handled);                   // 27
    virtual void ModifyControlsOnMouseWheel(VCEventData* event);                           // 28
    virtual void ModifyToolBarControlsOnMouseDown(VCEventData* event, bool& handled);      // 29
    virtual void ModifyToolBarControlsOnMouseUp(VCEventData* event);                       // 30
    virtual BUFFER_HEADER* ModifyControlsOnKeySelf(VCEventData* event, bool& handled);     // 31
    // A press starts tracking the mouse until its release; the control under it gets the events.
    virtual long DoMouseDown(PluginInstance* instance, VCEventData* event);                // 32
    virtual long DoMouseMove(PluginInstance* instance, VCEventData* event);                // 33
    virtual long DoMouseUp(PluginInstance* instance, VCEventData* event);                  // 34
    virtual long DoMouseWheel(PluginInstance* instance, VCEventData* event);               // 35
    virtual long DoKey(PluginInstance* instance, VCEventData* event, bool& handled);       // 36
    virtual void CreateUndoManager();                                                       // 37
    virtual void AddUndoEventForSaveableSelectedControllers();                              // 38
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

    // The drawable part: the visible region given by the host, in the GUI's own coordinates.
    void SetVisible(const VCRegion& region) override;
    using CDrawable::SetVisible;

    // Reads the GUI description ("XGUI" 1000) when the module has it: the view rectangle of the
    // algorithm's sub-component. Then the algorithm's slot 61. 0, or kGuiDescriptionMissing /
    // kGuiDescriptionMalformed (the view stays empty).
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

    // The library's: whether the setup's preset was modified since it was loaded.
    bool IsPresetModified(EPluginSetup setup) const { return m_presetModified[setup == eSetupB ? 1 : 0]; }
    // The library's: whether a press is being tracked, and where it started.
    bool IsTrackingMouse() const { return m_trackingMouse; }

    std::vector<cControl_X*> m_controls;  // owned
    cALGORITHM* m_algorithm;              // not owned; set by the host interface
    VURect<short> m_viewRect;             // from the GUI description
    VURect<short> m_hatchRect;
    VCPoint<short> m_windowOrigin;        // the view's top left in the window
    vo::GuiFlags_type m_guiFlags;
    voUndo::VTUndoManagerType* m_undoManager;
    CVOImage m_aboutImage;
    bool m_dragSelect;
    bool m_embeddedGraphicManager;
    VTResContainerType* m_resContainer;   // not owned
    X_CToolbarButton* m_pressedToolbarButton;
    CGraphicManagerAbs* m_GM;             // the drawing context in use
    VCWindow* m_pluginWindow;             // not owned: the host's

    // The library's own.
    std::unique_ptr<CGraphicManagerAbs> m_ownGM;
    VCRegion m_visibleRegion;
    bool m_active;
    bool m_presetModified[kNumSetups];
    bool m_trackingMouse;
    VCPoint<short> m_pressedAt;
};
