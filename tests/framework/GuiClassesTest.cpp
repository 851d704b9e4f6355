// The GUI classes as the program sees them: the order of their tables' slots, and the inline
// operations and defaults the plug-in relies on.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "Control.h"
#include "Controls.h"
#include "Graph.h"
#include "Menu.h"
#include "SmallPlugin.h"
#include "StandardGUI.h"
#include "StaticText.h"
#include "SystemBar.h"
#include "Undo.h"

using namespace smallplugin;

namespace {

// The table index a virtual call through the member-function pointer uses (the pointer holds one
// more than the byte offset of the entry).
template <class F>
long Entry(F pmf)
{
    // Under this layout a member-function pointer is two words, the function word and an
    // adjustment of this. Where the size differs, the decoding below would be meaningless, so the
    // build stops instead.
    static_assert(sizeof(F) == 2 * sizeof(void*), "a member-function pointer of this platform");
    uintptr_t ptr = 0;
    // Copies the first word out by bytes, since reading a member-function pointer through an
    // integer pointer would break the aliasing rules.
    std::memcpy(&ptr, &pmf, sizeof ptr);
    // An odd word marks a virtual function. With 8-byte pointers, 241 gives (241 - 1) / 8 = entry
    // 30. An even word is an ordinary address and gives -1, which matches no slot, so a function
    // that stops being virtual fails its row.
    return (ptr & 1) != 0 ? static_cast<long>((ptr - 1) / sizeof(void*)) : -1;
}

// A table that starts with a destructor holds it twice here (complete and deleting object), so
// slot s >= 1 is entry s + 1.
long AfterDestructor(long slot)
{
    // Slot 0 is the destructor and takes entries 0 and 1, so slot 1 is entry 2 and slot 29 is
    // entry 30.
    return slot + 1;
}

// One expected position: entry is what the compiler produced, slot is what the table should have,
// counted with the destructor as a single slot.
struct SlotRow
{
    const char* name;
    long entry;
    long slot;
};

// Compares each row and goes on after a mismatch. One virtual function inserted too early shifts
// all that follow, and the first name reported then shows where the shift begins.
void ExpectSlots(const char* table, const std::vector<SlotRow>& rows, bool hasDestructor)
{
    for (const SlotRow& row : rows)
        EXPECT_EQ(hasDestructor ? AfterDestructor(row.slot) : row.slot, row.entry) << table << "::" << row.name;
}

// Turns the function name into text for the message and takes its address through the named class.
// For an override this is the derived class's own declaration, so a row can prove that it reuses
// the slot of the base.
#define SLOT(cls, fn, slot) SlotRow{#fn, Entry(&cls::fn), slot}
// An overloaded name has no single address, so the cast to an exact member-pointer type picks the
// overload whose slot is meant.
#define SLOT_AS(cls, fn, type, slot) SlotRow{#fn, Entry(static_cast<type>(&cls::fn)), slot}

// The rows cover slots 1 to 46; with the destructor in slot 0 that makes 47. New virtual functions
// of the base would move the first slot of each derived class.
TEST(GuiSlotTables, ControlBaseHasItsFortySevenSlotsInOrder)
{
    typedef cControl_X C;
    ExpectSlots("cControl_X",
                {SLOT(C, SetSelectionSelf, 1), SLOT(C, CanDoSelectionSelf, 2), SLOT(C, IsStrictSelectSelf, 3),
                 SLOT(C, SetModeSelf, 4), SLOT(C, CanDoModeSelf, 5), SLOT(C, CanSwapSelectionsSelf, 6),
                 SLOT(C, FinishCreate, 7), SLOT(C, FinishCreateSelf, 8), SLOT(C, WriteToXMLSelf, 9),
                 SLOT(C, ReadFromXMLSelf, 10), SLOT(C, Move, 11), SLOT(C, Resize, 12), SLOT(C, GetBounds, 13),
                 SLOT(C, GetValueRectSelf, 14), SLOT(C, GetValueWinText, 15), SLOT(C, CanEnterText, 16),
                 SLOT(C, WhichParamIndexCanEnterText, 17), SLOT(C, GetControlAutomationInfo, 18),
                 SLOT(C, SetControllerValueSelf, 19), SLOT(C, TranslateController, 20), SLOT(C, IsPointInsideSelf, 21),
                 SLOT(C, DoYouIntersectSelf, 22), SLOT(C, UpdateDisabledMode, 23), SLOT(C, SetDisabled, 24),
                 SLOT(C, ClearDisabled, 25), SLOT(C, GetSelectionBitmapRect, 26),
                 SLOT(C, DrawDefaultSelectionLevel, 27), SLOT(C, DrawSelectionBitmap, 28), SLOT(C, DrawSelf, 29),
                 SLOT(C, UpdatePointerSelf, 30), SLOT(C, ChangeCursor, 31), SLOT(C, DoControlPopupMenuSelf, 32),
                 SLOT(C, MouseOver, 33), SLOT(C, MouseDown, 34), SLOT(C, MouseDrag, 35), SLOT(C, MouseUp, 36),
                 SLOT(C, MouseWheel, 37), SLOT(C, EnterText, 38), SLOT(C, Key, 39), SLOT(C, MouseDownSelf, 40),
                 SLOT(C, MouseDragSelf, 41), SLOT(C, MouseUpSelf, 42), SLOT(C, KeySelf, 43),
                 SLOT(C, MouseWheelSelf, 44), SLOT(C, MouseOverSelf, 45), SLOT(C, EnterTextSelf, 46)},
                true);
    // The drawable part keeps the drawable's seven slots.
    ExpectSlots("cControl_X's CDrawable",
                {SLOT_AS(CDrawable, SetRefresh, void (CDrawable::*)(const VURect<short>&), 1),
                 SLOT_AS(CDrawable, SetRefresh, void (CDrawable::*)(), 2), SLOT(CDrawable, NeedRefresh, 3),
                 SLOT_AS(CDrawable, SetVisible, void (CDrawable::*)(const VCRegion&), 4),
                 SLOT_AS(CDrawable, SetVisible, void (CDrawable::*)(bool), 5), SLOT(CDrawable, SetDrawableRect, 6)},
                true);
}

// The base ends at slot 46, so the first function a derived class adds gets 47, and sibling
// classes use the same number for different functions. An override whose signature no longer
// matched the base would become a new function at 47 or later, and its row with the base's number
// would fail.
TEST(GuiSlotTables, ControlFamilyAddsItsSlotsAfterTheBase)
{
    ExpectSlots("family",
                {SLOT(CSlider_X, SetThumbRect, 47), SLOT(CMarker_X, UpdateControlRect, 47),
                 SLOT(CMarker_X, CalcMarkerSize, 48), SLOT(CPopup_X, ClearPopupItems, 47),
                 SLOT(CPopup_X, CreatePopUpMenu, 48), SLOT(CPopup_X, ActivatePopUpMenu, 49),
                 SLOT(CIncDec, UpdateValue, 47), SLOT(VCGraph, DrawDependents, 47),
                 SLOT(VCZoomVerticesGraph, DrawDependents, 47)},
                true);
    // Overrides stay in the base's slots.
    ExpectSlots("overrides",
                {SLOT(CVuMeter_X, DoYouIntersectSelf, 22), SLOT(CVuMeter_X, MouseDragSelf, 41),
                 SLOT(CPopup_X, MouseDragSelf, 41), SLOT(CLRB_X, MouseDragSelf, 41), SLOT(VCGraph, DoYouIntersectSelf, 22),
                 SLOT(CToggle_X, DrawSelf, 29), SLOT(CSlider_X, MouseDownSelf, 40), SLOT(CMarker_X, KeySelf, 43)},
                true);
    ExpectSlots("VCTimer", {SLOT(VCTimer, Start, 1), SLOT(VCTimer, Stop, 2), SLOT(VCTimer, YourCallbackFunc, 3)}, true);
    ExpectSlots("VCStaticText",
                {SLOT(VCStaticText, ReadFromXML, 1), SLOT(VCStaticText, WriteToXML, 2), SLOT(VCStaticText, DrawText, 3)},
                true);
    ExpectSlots("VCDispatcherAbs",
                {SLOT(VCDispatcherAbs, InstallEventHandler, 1), SLOT(VCDispatcherAbs, HandleEvent, 2),
                 SLOT(VCDispatcherAbs, DoMouseClickOutsideWindow, 3)},
                true);
}

// These tables belong to separate class families, each counted from its own start. For VCGraphData
// only slots 7 to 9 are checked.
TEST(GuiSlotTables, GraphPrimitivesMenusAndUndoKeepTheirOrder)
{
    ExpectSlots("VCGraphData",
                {SLOT(VCGraphData, FinishCreate, 7), SLOT(VCGraphData, Clone, 8), SLOT(VCGraphData, DrawSelf, 9)}, true);
    typedef VCMarkerHome H;
    ExpectSlots("VCMarkerHome",
                {SLOT(H, UpdateMarkersRelease, 1), SLOT(H, RequestGraphicRefresh, 2), SLOT(H, UpdateMarkersFocus, 3),
                 SLOT_AS(H, UpdateMarkersPosition, void (H::*)(CMarker_X*, double, double), 4),
                 SLOT_AS(H, UpdateMarkersPosition, void (H::*)(CMarker_X*, VCPoint<short>), 5),
                 SLOT(H, UpdateMarkersKey, 6), SLOT(H, UpdateMarkersIndex, 7), SLOT(H, SetMasterMarker, 8),
                 SLOT(H, GetMasterMarker, 9)},
                true);
    typedef voUndo::VCUndoManagerAbs U;
    ExpectSlots("VCUndoManagerAbs",
                {SLOT(U, InsertCommand, 1), SLOT(U, Undo, 2), SLOT(U, Redo, 3), SLOT(U, CanUndo, 4), SLOT(U, CanRedo, 5),
                 SLOT(U, GetUndoStackSize, 6), SLOT(U, GetUndoCommandName, 7), SLOT(U, GetRedoStackSize, 8),
                 SLOT(U, GetRedoCommandName, 9), SLOT(U, setUndoLevel, 10), SLOT(U, getUndoLevel, 11),
                 SLOT(U, addEvent, 12), SLOT(U, clearEvents, 13), SLOT(U, getNumPendingEvents, 14), SLOT(U, IsDirty, 15),
                 SLOT(U, SetClean, 16)},
                true);
    typedef voUndo::Command K;
    // The comparison operator is a virtual function like the others and takes its place in the
    // order, here slot 2.
    ExpectSlots("Command",
                {SLOT(K, IsSameType, 1), SLOT(K, operator==, 2), SLOT(K, Execute, 3), SLOT(K, SetEvents, 4)}, true);
    typedef VCSystemBarListener L;
    // This table has no destructor, so slot and entry are the same number and the first function
    // is entry 0. A virtual destructor declared at the front would push each row two entries down.
    ExpectSlots("VCSystemBarListener",
                {SLOT(L, System_ExecuteAbout, 0), SLOT(L, System_ExecuteCopy, 1), SLOT(L, System_ExecuteHelp, 2),
                 SLOT(L, System_ExecuteLoadPreset, 3), SLOT(L, System_ExecuteSavePreset, 4),
                 SLOT(L, System_ExecuteNextPreset, 5), SLOT(L, System_ExecutePrevPreset, 6),
                 SLOT(L, System_ExecutePluginSpecific, 7), SLOT(L, System_ExecuteUndo, 8),
                 SLOT(L, System_ExecuteRedo, 9), SLOT(L, System_ExecuteSwitch, 10),
                 SLOT(L, System_ExecuteRenameSetup, 11), SLOT(L, System_ExecuteReset, 12)},
                false);
    typedef VCSystemBarBroadcaster B;
    // Lists the same thirteen commands in the same order as the listener's table, so a command
    // added to one has its counterpart at the same slot in the other.
    ExpectSlots("VCSystemBarBroadcaster",
                {SLOT(B, Broadcast_ExecuteAbout, 0), SLOT(B, Broadcast_ExecuteCopy, 1), SLOT(B, Broadcast_ExecuteHelp, 2),
                 SLOT(B, Broadcast_ExecuteLoadPreset, 3), SLOT(B, Broadcast_ExecuteSavePreset, 4),
                 SLOT(B, Broadcast_ExecuteNextPreset, 5), SLOT(B, Broadcast_ExecutePrevPreset, 6),
                 SLOT(B, Broadcast_ExecutePluginSpecific, 7), SLOT(B, Broadcast_ExecuteUndo, 8),
                 SLOT(B, Broadcast_ExecuteRedo, 9), SLOT(B, Broadcast_ExecuteSwitch, 10),
                 SLOT(B, Broadcast_ExecuteRenameSetup, 11), SLOT(B, Broadcast_ExecuteReset, 12)},
                false);
}

// Slots 0 to 48 make 49, and no offset for a destructor is applied. Giving this class a virtual
// destructor ahead of the others would move them all.
TEST(GuiSlotTables, StandardGuiHasItsFortyNineSlotsWithoutADestructor)
{
    typedef CStandardGUI_X G;
    ExpectSlots("CStandardGUI_X",
                {SLOT(G, PresetLoaded, 0), SLOT(G, PresetModified, 1), SLOT(G, SetupTitleChanged, 2),
                 SLOT(G, ActiveSetupChanged, 3), SLOT(G, SetPluginWindow, 4), SLOT(G, FinishCreate, 5),
                 SLOT(G, Dispose, 6), SLOT(G, ReadXML_PluginSpecific, 7), SLOT(G, CreateSpecificControls, 8),
                 SLOT(G, GetControlAutomationInfo, 9), SLOT(G, GetControlNameOfLength, 10),
                 SLOT(G, SetControllerValue, 11), SLOT(G, SetAutomationRefCons, 12),
                 SLOT(G, SetControlHighlightInfo, 13), SLOT(G, TranslateController, 14),
                 SLOT(G, InsideWhichControl, 15), SLOT(G, GetNumControllers, 16), SLOT(G, ActivateWindow, 17),
                 SLOT(G, DeactivateWindow, 18), SLOT(G, SetWindow, 19), SLOT(G, InitHatch, 20), SLOT(G, MoveHatch, 21),
                 SLOT(G, DoIdle, 22), SLOT(G, ModifyControlsOnMouseDown, 23), SLOT(G, ModifyControlsOnMouseDrag, 24),
                 SLOT(G, ModifyControlsOnMouseHover, 25), SLOT(G, ModifyControlsOnMouseUp, 26),
                 SLOT(G, ModifyControlsOnKey, 27), SLOT(G, ModifyControlsOnMouseWheel, 28),
                 SLOT(G, ModifyToolBarControlsOnMouseDown, 29), SLOT(G, ModifyToolBarControlsOnMouseUp, 30),
                 SLOT(G, ModifyControlsOnKeySelf, 31), SLOT(G, DoMouseDown, 32), SLOT(G, DoMouseMove, 33),
                 SLOT(G, DoMouseUp, 34), SLOT(G, DoMouseWheel, 35), SLOT(G, DoKey, 36), SLOT(G, CreateUndoManager, 37),
                 SLOT(G, AddUndoEventForSaveableSelectedControllers, 38), SLOT(G, RecordUndo, 39),
                 SLOT(G, PresetModifiedReset, 40), SLOT(G, ToolbarButtonUnderMouse, 41),
                 SLOT(G, NotifyToolbar_updateIndex, 42), SLOT(G, NotifyToolbar_update, 43),
                 SLOT(G, GetNumSelectedControllers, 44), SLOT(G, BuildSelectableList, 45), SLOT(G, DrawSelectRect, 46),
                 SLOT(G, EraseSelectRect, 47), SLOT(G, UpdateSelectRect, 48)},
                false);
}

// A call through the table itself reaches the override a subclass put in the slot.
class DrawRecorder : public CToggle_X
{
public:
    // The GUI may be null because the two overrides called by the test only count and do not touch
    // it.
    DrawRecorder() : CToggle_X(nullptr) {}
    void DrawSelf(CGraphicManagerAbs&) override { ++draws; }
    BUFFER_HEADER* MouseDownSelf(VCEventData*, VURect<double>*, bool& handled) override
    {
        // Set through the reference so the caller can see that the last argument of the raw call
        // arrived where it should.
        handled = true;
        ++presses;
        return nullptr;
    }
    int draws = 0;
    int presses = 0;
};

TEST(GuiSlotTables, ACallThroughTheTableEntryReachesTheOverride)
{
    DrawRecorder control;
    // The first word of a polymorphic object points to its table. The cast to cControl_X comes
    // first, so that the address is that of the control part, whose slots are meant.
    void** table = *reinterpret_cast<void***>(static_cast<cControl_X*>(&control));
    CGraphicManagerAbs gm;
    // A member function takes its object as a hidden first argument here, so the plain function
    // type names the control explicitly. Slot 29 is entry 30. The signature has to match the
    // override exactly, as the compiler cannot check it through the cast.
    reinterpret_cast<void (*)(cControl_X*, CGraphicManagerAbs&)>(table[AfterDestructor(29)])(&control, gm);
    bool handled = false;
    // Slot 40 is entry 41. The null event and rectangle are fine because the override reads
    // neither.
    reinterpret_cast<BUFFER_HEADER* (*)(cControl_X*, VCEventData*, VURect<double>*, bool&)>(
        table[AfterDestructor(40)])(&control, nullptr, nullptr, handled);
    EXPECT_EQ(1, control.draws);
    EXPECT_EQ(1, control.presses);
    EXPECT_TRUE(handled);
}

// Records the notifications; the base of the listener does nothing with them.
class Quiet : public VCAlgorithmListener
{
};

TEST(GuiBaseRecords, DefaultsAndInlineOperations)
{
    struct ImageCase
    {
        int16_t id;
        bool valid;
    };
    // 0 is a valid resource id and -1 stands for no image, so a check for non-zero would be wrong.
    // A valid id does not mean that the texture has been loaded.
    for (const ImageCase& c : {ImageCase{-1, false}, ImageCase{0, true}, ImageCase{102, true}, ImageCase{32767, true}}) {
        CVOImage image(c.id);
        EXPECT_EQ(c.valid, image.IsValid()) << c.id;
        EXPECT_FALSE(image.IsTextureLoaded());
    }
    struct IdText
    {
        const char* text;
        int16_t id;
    };
    // Blanks around the number are accepted. 150041 does not fit in 16 bits and gives -1; simply
    // cutting it down would give 150041 - 131072 = 18969, a believable but wrong id. A negative
    // number and a word give -1 as well.
    for (const IdText& c : {IdText{"15002", 15002}, IdText{" 102 ", 102}, IdText{"150041", -1}, IdText{"-3", -1},
                            IdText{"abc", -1}, IdText{"", -1}}) {
        voXML::CXMLElement element("Bitmap", "");
        element.AppendText(c.text, static_cast<int>(std::strlen(c.text)));
        // Starts from 7 so that a -1 afterwards shows that a failed read overwrites the earlier
        // id.
        CVOImage image(7);
        image.ReadFromXML(&element);
        EXPECT_EQ(c.id, image.GetResID()) << c.text;
    }

    // Opens the protected setter to the test. Two changes in a row are needed to tell the states
    // apart: after 1 and then 2, the current state is 2 and the previous one 1.
    struct HoverProbe : VCMouseHover
    {
        void Set(long s) { setHoverState(s); }
    } hover;
    hover.Set(1);
    hover.Set(2);
    EXPECT_EQ(2, hover.GetHoverState());
    EXPECT_EQ(1, hover.GetPreviousHoverState());
    HoverProbe copied(hover);
    EXPECT_EQ(1, copied.GetPreviousHoverState());

    cControl_X child(nullptr);
    // Bit 4 alone decides: 0x10 has only that bit, while 0x0F has the four bits below it and still
    // does not make a child.
    child.m_controlFlags = 0x10;
    EXPECT_TRUE(child.IsChild());
    child.m_controlFlags = 0x0F;
    EXPECT_FALSE(child.IsChild());

    struct SelectionCase
    {
        long start, end;
        bool selection;
    };
    CGraphicManagerAbs gm;
    // A zero at either end means that nothing is selected: 0 to 5 and 3 to 0 are no selection, 1
    // to 5 is one.
    for (const SelectionCase& c : {SelectionCase{0, 5, false}, SelectionCase{1, 5, true}, SelectionCase{3, 0, false}}) {
        VCSelectionTextWin text(gm);
        text.SetSelectedText(c.start, c.end);
        EXPECT_EQ(c.selection, text.IsSelection()) << c.start << "," << c.end;
    }

    // Code that leaves these fields alone gets exactly these values, so changing a default changes
    // the control such code creates.
    VCControlCreationOptionsBase base;
    EXPECT_EQ(99, base.m_id);
    EXPECT_EQ(0, base.m_left);
    VCListControlCreationOptions list;
    EXPECT_EQ(1, list.m_visibleItems);
    EXPECT_EQ(50, list.m_itemHeight);
    EXPECT_TRUE(list.m_items.empty());

    // Supplies the two handlers and leaves InstallEventHandler to the base, which is the function
    // under test.
    struct Dispatcher : VCDispatcherAbs
    {
        bool HandleEvent(VCEventMessage&) override { return false; }
        bool DoMouseClickOutsideWindow() override { return false; }
    } dispatcher;
    EXPECT_EQ(3, dispatcher.m_state);
    int owner = 0, data = 0;
    // Two different addresses are passed, so storing owner and user data the wrong way round would
    // show. A null third argument is accepted with result 0.
    EXPECT_EQ(0, dispatcher.InstallEventHandler(&owner, &data, nullptr));
    EXPECT_EQ(&data, dispatcher.GetUserData());
    EXPECT_EQ(&owner, dispatcher.m_owner);

    // Held and deleted as a VCTimer although it is a CIncDec. That relies on the timer's virtual
    // destructor; without it the delete would be undefined.
    VCTimer* timer = new CIncDec(nullptr);
    timer->SetInterval(0.25);
    EXPECT_EQ(0.25, timer->GetInterval());
    delete timer;

    // A listener that overrides nothing ignores every notification.
    Quiet quiet;
    // The calls go through the base reference and so through the table. There is no value to
    // compare: it is enough that each call returns.
    VCAlgorithmListener& listener = quiet;
    listener.PresetLoaded();
    listener.PresetModified(eSetupB);
    listener.ActiveSetupChanged(eSetupA);
}

TEST(GuiBaseRecords, TextWindowsCopyEveryFieldAndMarkRedrawOnChange)
{
    CGraphicManagerAbs gm;
    VCStaticText text(gm);
    // The flag is cleared before each change; otherwise one left from construction or from the
    // previous setter would hide a setter that does not mark.
    text.m_redraw = false;
    text.SetJustification(eJustifyRight);
    EXPECT_TRUE(text.m_redraw);
    text.m_redraw = false;
    VCFontInfo font;
    font.m_name = "Verdana";
    font.m_size = 14;
    font.m_weight = 700;
    text.SetFontInfo(font);
    EXPECT_TRUE(text.m_redraw);
    // The remaining fields get values that differ from one another, so a field left out of the
    // copy or mixed up with a neighbour shows up below.
    text.m_text = "label";
    text.m_textColor = VCRGBAColor(1, 2, 3, 4);
    text.m_truncation = eTruncateNone;
    // The third argument is the bottom edge, not the right one, so 1, 2, 3, 4 gives the bottom of
    // 3 expected below.
    text.SetDrawableRect(VURect<short>(1, 2, 3, 4));
    text.m_background.SetResID(160);
    text.m_showOnHover = true;
    VCStaticText copy(text);
    VCStaticText assigned(gm);
    assigned = text;
    // Copy constructor and assignment run through the same checks, so a new field needs one line
    // here to cover both.
    for (const VCStaticText* t : {&copy, &assigned}) {
        EXPECT_EQ(eJustifyRight, t->GetJustification());
        EXPECT_EQ("Verdana", t->m_font.m_name);
        EXPECT_EQ(14, t->m_font.m_size);
        EXPECT_EQ(700, t->m_font.m_weight);
        EXPECT_EQ("label", t->m_text);
        EXPECT_EQ(4, t->GetTextColor().alpha);
        EXPECT_EQ(eTruncateNone, t->m_truncation);
        EXPECT_EQ(3, t->m_rect.bottom);
        EXPECT_EQ(160, t->m_background.GetResID());
        EXPECT_TRUE(t->IsShowOnHover());
        EXPECT_EQ(&gm, t->m_gm);
    }
}

// The controls need an algorithm with parameters and a GUI to change them through.
class ControlFixture : public ::testing::Test
{
protected:
    // Adds nothing to the algorithm: the control tests read the parameters directly and need no
    // record of notifications.
    class Bare : public cALGORITHM
    {
    public:
        explicit Bare(VTResContainerType* container) : cALGORITHM(Component(), container) {}
    };

    ControlFixture() : container(Container()), algorithm(container.get()), gui(container.get())
    {
        // The GUI is given only the container when built, so the algorithm is attached here,
        // before a test creates a control that reaches its parameters through the GUI.
        gui.m_algorithm = &algorithm;
    }

    // Builds a control in the order its set-up needs: rectangle and parameter first, then
    // FinishCreate, which completes the control from them. The 50 by 50 rectangle is what the
    // selection tests count on. The caller owns the result, which must go before the fixture's GUI
    // because it keeps a pointer to it.
    template <class T>
    std::unique_ptr<T> Make(unsigned long param, uint64_t types = 0)
    {
        std::unique_ptr<T> control(new T(&gui));
        control->m_generalRect1 = VURect<short>(0, 0, 50, 50);
        control->AddParam(param, types);
        control->FinishCreate();
        return control;
    }

    // The algorithm and the GUI hold raw pointers to the container, so it is declared first and
    // destroyed last.
    std::unique_ptr<VTResContainerType> container;
    Bare algorithm;
    CStandardGUI_X gui;
};

TEST_F(ControlFixture, DraggingOverAMeterAPopupOrAChannelSelectorChangesNothing)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<cControl_X> control;
        bool changes;
    };
    // A plain array, because the cases own their controls and cannot be copied. The meter, pop-up
    // and selector rows expect no change; the two knobs show that the same drag does work where it
    // should.
    Case cases[] = {
        {"meter", Make<CVuMeter_X>(kGain), false},
        {"pop-up", Make<CPopup_X>(kGain), false},
        {"channel selector", Make<CLRB_X>(kGain), false},
        {"knob", Make<CSlider_X>(kGain), true},
        {"text knob", Make<CDigitDisplay_X>(kGain), true},
    };
    for (Case& c : cases) {
        // Read again for each case, since all the controls share one parameter and the knob has
        // already moved it when the text knob's turn comes.
        const double before = algorithm.m_params[kGain].m_state[eSetupA];
        VCEventData event;
        VURect<double> valueRect(0, 0, 200, 200);
        // Stands in for the mouse press that comes before a drag.
        c.control->m_pressed = 1;
        // The result is null for each control, also for those that change the parameter, so it
        // says nothing about whether the drag had an effect.
        EXPECT_EQ(nullptr, c.control->MouseDrag(&event, 0.0, -40.0, &valueRect)) << c.what;
        EXPECT_EQ(c.changes, algorithm.m_params[kGain].m_state[eSetupA] != before) << c.what;
    }
}

TEST_F(ControlFixture, ASelectionRectangleNeverCatchesAMeterOrAGraph)
{
    // Reaches well beyond the 0 to 50 rectangle of the controls. A refusal by the meter or the
    // graph therefore comes from their class, not their place; the toggle is caught by this
    // rectangle and missed by the one from 60 to 70.
    const VURect<short> all(-10, -10, 100, 100);
    EXPECT_FALSE(Make<CVuMeter_X>(kGain)->DoYouIntersect(all));
    EXPECT_FALSE(Make<VCGraph>(kFreq)->DoYouIntersect(all));
    EXPECT_TRUE(Make<CToggle_X>(kSwitch)->DoYouIntersect(all));
    EXPECT_FALSE(Make<CToggle_X>(kSwitch)->DoYouIntersect(VURect<short>(60, 60, 70, 70)));
}

TEST_F(ControlFixture, AMultiFieldEditorHasAllFieldsSelectedOnlyWhenEachIs)
{
    // Makes the protected question callable from the test.
    struct Probe : X_CMultiField
    {
        explicit Probe(CStandardGUI_X* gui) : X_CMultiField(gui) {}
        bool All() const { return AreAllFieldsSelected(); }
    };
    Probe fields(&gui);
    fields.AddParam(kSwitch, 0);
    fields.AddParam(kGain, 0);
    fields.AddParam(kFreq, 0);
    fields.FinishCreate();
    ASSERT_EQ(3u, fields.m_fields.size());
    // With three fields, counts of 0, 1 and 2 all fall short. The loop sets the count directly, to
    // test the comparison apart from the selecting below.
    for (uint32_t selected : {0u, 1u, 2u}) {
        fields.m_numSelected = selected;
        EXPECT_FALSE(fields.All()) << selected;
    }
    fields.m_numSelected = 3;
    EXPECT_TRUE(fields.All());
    // An index of 1 selects that one field, so not all are selected any more, while -1 selects
    // them all.
    fields.SetSelectionSelf(1);
    EXPECT_FALSE(fields.All());
    fields.SetSelectionSelf(-1);
    EXPECT_TRUE(fields.All());
}

TEST_F(ControlFixture, ControlCopiesAreWholeAndOfTheirOwnClass)
{
    // The types argument is a bit mask. The 1 is widened before the shift, so that a flag number
    // of 32 or more would not overflow an int.
    std::unique_ptr<CSlider_X> slider = Make<CSlider_X>(kGain, uint64_t(1) << eRegisterCanDisable);
    slider->m_name = "Gain";
    slider->m_thumbImage.SetResID(120);
    // The slider is made its own dependent on purpose: the copy must then name the original
    // slider, which shows that the pointer is copied and not redirected to the clone.
    slider->AddDependentPtr(slider.get());
    slider->m_bitmapList[eImageHover].SetResID(190);
    std::unique_ptr<cControl_X> copy(slider->Clone());
    ASSERT_NE(nullptr, copy);
    // Compares the class of the object itself, not of the pointer. A class without its own Clone
    // would return an object of a base class and lose the fields added below it.
    EXPECT_EQ(typeid(CSlider_X), typeid(*copy));
    const CSlider_X& same = static_cast<const CSlider_X&>(*copy);
    EXPECT_EQ("Gain", same.m_name);
    EXPECT_EQ(120, same.m_thumbImage.GetResID());
    EXPECT_EQ(190, same.m_bitmapList[eImageHover].GetResID());
    ASSERT_EQ(1u, same.m_paramData.size());
    EXPECT_EQ(static_cast<unsigned long>(kGain), same.m_paramData[0].GetParamID());
    EXPECT_EQ(slider.get(), same.GetDependents()[0]);  // dependents are shared
    EXPECT_EQ(&gui, same.GetGUI());

    std::unique_ptr<CMarker_X> marker = Make<CMarker_X>(kGain);
    // The index is a field of the marker class, so it survives only if the clone copies more than
    // the control base.
    marker->SetIndex(4);
    EXPECT_EQ(4u, marker->GetIndex());
    std::unique_ptr<cControl_X> markerCopy(marker->Clone());
    EXPECT_EQ(typeid(CMarker_X), typeid(*markerCopy));
    EXPECT_EQ(4u, static_cast<CMarker_X&>(*markerCopy).GetIndex());
}

TEST(GraphPrimitives, DrawClassesCloneAsTheirOwnClassAndDrawOnlyWhenShown)
{
    std::vector<std::unique_ptr<VCGraphData>> made;
    for (const char* type : {"DrawColorRect", "DrawPolygon", "DrawLineStrip", "DrawSurroundScope", "DrawText",
                             "DrawClippedTexture", "DrawGradientPipe", "DrawLineSeries"}) {
        // Creates by the name of the class; the caller owns the object. An unknown name gives
        // null, as checked after the loop, so a caller has to test the result.
        std::unique_ptr<VCGraphData> data(VMCreateDrawClass(type));
        ASSERT_NE(nullptr, data) << type;
        data->m_type = type;
        // Filled in before cloning, so the clone is shown to carry the points over and not merely
        // to have the right class. The second coordinate is v, hence the 4 below.
        data->GetPoints().push_back(VCPoint<short>(3, 4));
        std::unique_ptr<VCGraphData> clone(data->Clone());
        EXPECT_EQ(typeid(*data), typeid(*clone)) << type;
        EXPECT_EQ(type, clone->m_type);
        ASSERT_EQ(1u, clone->GetPoints().size());
        EXPECT_EQ(4, clone->GetPoints()[0].v);
    }
    EXPECT_EQ(nullptr, VMCreateDrawClass("DrawNothing"));

    VCDrawGraph_ColorRect rect;
    EXPECT_EQ(0, rect.m_fillColor.red);
    EXPECT_EQ(0, rect.m_fillColor.blue);
    // Alpha is 255, so a rectangle whose colour nobody sets is still opaque.
    EXPECT_EQ(255, rect.m_fillColor.alpha);

    VCDrawGraph_GradientPipe pipe;
    pipe.m_colors.assign(5, 1);
    pipe.m_positions.assign(3, 2);
    // Colours and positions are used in pairs, so the size is that of the shorter list: 5 colours
    // and 3 positions give 3. A loop up to this size stays inside both.
    EXPECT_EQ(3u, pipe.size());

    // Draw decides whether to call DrawSelf. Hiding has to stop the call itself, so the count
    // stays 0 until the object is shown.
    struct Counting : VCGraphData
    {
        void DrawSelf() override { ++draws; }
        int draws = 0;
    } counting;
    counting.SetHidden(true);
    counting.Draw();
    EXPECT_EQ(0, counting.draws);
    counting.SetHidden(false);
    counting.Draw();
    EXPECT_EQ(1, counting.draws);

    VCDrawGraph_LineStrip strip;
    strip.SetLineColor(VCRGBAColor(1, 2, 3, 4));
    EXPECT_EQ(3, strip.m_lineColor.blue);
    EXPECT_EQ(4, strip.m_lineColor.alpha);
}

// Records the toolbar commands it hears.
class Listener : public VCSystemBarListener
{
public:
    // The log is held by reference and shared between listeners, so it also records the order
    // among them; it has to outlive them.
    Listener(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void System_ExecuteAbout() override { m_log.push_back(m_name + " about"); }
    void System_ExecuteUndo(unsigned short steps) override { m_log.push_back(m_name + " undo " + std::to_string(steps)); }
    void System_ExecutePluginSpecific(const std::string& command) override { m_log.push_back(m_name + " " + command); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

TEST(ToolbarCommands, ABroadcasterCallsEveryListenerInTheOrderOfInsertion)
{
    VCSystemBarBroadcaster none;
    // With no listener inserted, a broadcast does nothing.
    none.Broadcast_ExecuteAbout();
    none.Broadcast_ExecuteReset();
    std::vector<std::string> log;
    Listener a(log, "A"), b(log, "B");
    VCSystemBarBroadcaster broadcaster;
    // The broadcaster keeps the pointer and does not own the listener: both are local objects
    // here, and they must stay alive as long as it broadcasts.
    broadcaster.insert(&a);
    broadcaster.insert(&b);
    broadcaster.Broadcast_ExecuteAbout();
    broadcaster.Broadcast_ExecuteUndo(3);
    broadcaster.Broadcast_ExecutePluginSpecific("x");
    broadcaster.Broadcast_ExecuteSwitch();  // neither takes it
    // Each command reaches A before B, with its argument unchanged, before the next command
    // starts. The switch command leaves no entry, as these listeners do not override it.
    EXPECT_EQ((std::vector<std::string>{"A about", "B about", "A undo 3", "B undo 3", "A x", "B x"}), log);
    log.clear();
    VCSystemBarBroadcaster twice;
    // Inserting a listener twice is not filtered out, so it hears each command twice. A caller
    // that wants one call has to insert it once.
    twice.insert(&a);
    twice.insert(&a);
    twice.Broadcast_ExecuteAbout();
    EXPECT_EQ((std::vector<std::string>{"A about", "A about"}), log);
}

// Counts how often it ran; each run flips its value.
class Flip : public voUndo::Command
{
public:
    Flip(const char* name, int& value) : Command(name, 0), m_value(value) {}
    // The cast yields null for another class and for a null pointer, so both count as a different
    // type.
    bool IsSameType(const Command* other) const override { return dynamic_cast<const Flip*>(other) != nullptr; }
    bool operator==(const Command& other) const override { return IsSameType(&other) && other.getName() == getName(); }
    // Negation undoes itself: 1 becomes -1, and a second run makes it 1 again. The same Execute
    // can therefore serve undo and redo.
    void Execute() override { m_value = -m_value; }

private:
    int& m_value;
};

TEST(Undo, PendingEventsAndTheBaseDefaults)
{
    // Fills in what the base leaves open, with the least possible, so that the pending-event and
    // dirty functions called below are the base's own. InsertCommand takes ownership, and having
    // no stack, it deletes the command.
    struct Abs : voUndo::VCUndoManagerAbs
    {
        void InsertCommand(voUndo::VTUndoCommandType* command, voUndo::EInsertToStackType) override { delete command; }
        void Undo() override {}
        void Redo() override {}
        bool CanUndo() const override { return false; }
        bool CanRedo() const override { return false; }
        uint64_t GetUndoStackSize() const override { return 0; }
        std::string GetUndoCommandName(unsigned) const override { return ""; }
        uint64_t GetRedoStackSize() const override { return 0; }
        std::string GetRedoCommandName(unsigned) const override { return ""; }
        void setUndoLevel(unsigned short) override {}
        unsigned short getUndoLevel() const override { return 0; }
    } base;
    // The base reports 1 pending event before and after an event is added: its addEvent keeps
    // nothing, and the number is no real count.
    EXPECT_EQ(1u, base.getNumPendingEvents());
    EXPECT_FALSE(base.IsDirty());
    base.addEvent("x");
    EXPECT_EQ(1u, base.getNumPendingEvents());

    voUndo::VCUndoManager manager;
    manager.addEvent("PARAM_A");
    // Events are held by name without duplicates, so a parameter that changes many times during
    // one action counts once.
    manager.addEvent("PARAM_A");
    EXPECT_EQ(1u, manager.getNumPendingEvents());
    manager.addEvent("PARAM_B");
    EXPECT_EQ(2u, manager.getNumPendingEvents());
    manager.clearEvents();
    EXPECT_EQ(0u, manager.getNumPendingEvents());

    int value = 1;
    Flip command("Flip", value);
    std::set<std::string> events = {"a", "b"};
    command.SetEvents(events);
    // Passes the command its own events. A SetEvents that cleared its set before copying could end
    // up empty here.
    command.SetEvents(command.getEvents());
    EXPECT_EQ(events, command.getEvents());
}

TEST(Undo, CommandsGoBackAndForthWithinTheUndoLevel)
{
    voUndo::VCUndoManager manager;
    manager.setUndoLevel(2);
    int values[3] = {1, 1, 1};
    manager.addEvent("first's parameter");
    // Inserting does not run the command: each value is still 1 afterwards, and the first Undo
    // makes it -1. The manager owns the commands, which is why they are created with new and not
    // deleted here.
    manager.InsertCommand(new Flip("first", values[0]), voUndo::eInsertToUndoStack);
    manager.InsertCommand(new Flip("second", values[1]), voUndo::eInsertToUndoStack);
    manager.InsertCommand(new Flip("third", values[2]), voUndo::eInsertToUndoStack);
    EXPECT_EQ(2u, manager.GetUndoStackSize());  // the oldest went
    // Index 0 is the newest command. With a level of 2, the third insert pushed out "first".
    EXPECT_EQ("third", manager.GetUndoCommandName(0));
    EXPECT_EQ("second", manager.GetUndoCommandName(1));
    EXPECT_EQ("", manager.GetUndoCommandName(2));
    EXPECT_TRUE(manager.IsDirty());
    // Counts the three inserts, not the two commands that remain on the stack.
    EXPECT_EQ(3, manager.GetCleanCount());
    EXPECT_EQ(0u, manager.getNumPendingEvents());  // the first command took the pending event

    manager.Undo();
    // Undo ran only the newest command, so the second value is still 1. The command moves to the
    // redo side, where its name is found next.
    EXPECT_EQ(-1, values[2]);
    EXPECT_EQ(1, values[1]);
    EXPECT_TRUE(manager.CanRedo());
    EXPECT_EQ("third", manager.GetRedoCommandName(0));
    manager.Undo();
    manager.Undo();  // nothing more to undo
    EXPECT_EQ(-1, values[1]);
    EXPECT_FALSE(manager.CanUndo());
    manager.Redo();
    // After two undos the last one undone, "second", is redone first, and its value goes from -1
    // back to 1. "third" is still waiting to be redone.
    EXPECT_EQ(1, values[1]);
    EXPECT_EQ("second", manager.GetUndoCommandName(0));
    manager.SetClean();
    EXPECT_FALSE(manager.IsDirty());
    // A new command empties what could be redone.
    manager.InsertCommand(new Flip("fourth", values[0]), voUndo::eInsertToUndoStack);
    // "third" could be redone until this insert, so the result really comes from the new command.
    EXPECT_FALSE(manager.CanRedo());

    voUndo::VCUndoManager copy(manager);
    EXPECT_EQ(manager.GetUndoStackSize(), copy.GetUndoStackSize());
    EXPECT_EQ(manager.GetCleanCount(), copy.GetCleanCount());
}

TEST(Menus, ItemTreesCopyWholeAndAMenuWithItsOwnDataStaysWithItsCopy)
{
    VCMenuItemData root;
    root.AddSubItem(new VCMenuItemData("One", 0));
    root.AddSubItem(new VCMenuItemData_Seperator);
    // AddSubItem returns the item it was given, so the nested item can be added to it directly.
    // The parent owns its items from then on.
    VCMenuItemData* sub = root.AddSubItem(new VCMenuItemData_SubMenu("More"));
    sub->AddSubItem(new VCMenuItemData("Two", 1));
    // An item that was given no id has -1, which keeps it apart from "One" with its valid id 0.
    EXPECT_EQ(-1, VCMenuItemData().GetID());
    EXPECT_EQ("", VCMenuItemData().GetText());

    VCMenuItemData copy(root);
    ASSERT_EQ(3u, copy.getSubMenuItemVec().size());
    // Each copied item is an object of its own, down to the nested level. With shared items, both
    // trees would delete them.
    EXPECT_NE(root.getSubMenuItemVec()[0], copy.getSubMenuItemVec()[0]);
    EXPECT_EQ(VCMenuItemData::eKindSeparator, copy.getSubMenuItemVec()[1]->GetKind());
    EXPECT_EQ("Two", copy.getSubMenuItemVec()[2]->getSubMenuItemVec()[0]->GetText());
    // Assigning an item one of its own sub-items keeps the sub-item's tree.
    copy = *copy.getSubMenuItemVec()[2];
    // The source of that assignment lived inside the target's own tree, so its text and items had
    // to be taken over before the old items were freed.
    EXPECT_EQ("More", copy.GetText());
    ASSERT_EQ(1u, copy.getSubMenuItemVec().size());
    EXPECT_EQ("Two", copy.getSubMenuItemVec()[0]->GetText());

    VCMenuEx menu;
    menu.GetMenuData()->GetRootMenu().AddSubItem(new VCMenuItemData("One", 0));
    VCMenuEx menuCopy(menu);
    // The pointer has to be set to the copy's own data. Copying it as it was would leave the copy
    // reading from the original menu, even after that is destroyed.
    EXPECT_EQ(&menuCopy.m_ownData, menuCopy.GetMenuData());
    EXPECT_EQ(1u, menuCopy.GetMenuData()->GetRootMenu().getSubMenuItemVec().size());
    VCMenuData elsewhere;
    menu.SetMenuData(&elsewhere);
    VCMenuEx pointed(menu);
    // Data set from outside is not duplicated: the copy points to the same object, which must
    // outlive both menus.
    EXPECT_EQ(&elsewhere, pointed.GetMenuData());
    EXPECT_EQ(nullptr, pointed.GetMenuRef());

    VCMenu platform;
    ASSERT_TRUE(platform.Build(root));
    EXPECT_NE(nullptr, platform.GetMenuRef());
    // Windows counts only the top level: "One", the separator and the "More" entry make 3, and
    // "Two" inside the sub-menu is not included.
    EXPECT_EQ(3, GetMenuItemCount(static_cast<HMENU>(platform.GetMenuRef())));
    // A copy starts without a platform handle, because two objects holding one handle would both
    // destroy it.
    VCMenu platformCopy(platform);
    EXPECT_EQ(nullptr, platformCopy.GetMenuRef());  // the platform menu is not shared
    platform.Destroy();
    // Destroy also clears the handle, so that a destroyed menu cannot be used or destroyed again
    // through it.
    EXPECT_EQ(nullptr, platform.GetMenuRef());
}

TEST(StandardGuiBase, AGuiWithoutControlsAndItsToolbarMember)
{
    // Declared before the GUIs because both keep a pointer to it: the copy uses the same
    // container, while its drawing context is its own.
    auto container = Container();
    CStandardGUI_X gui(container.get());
    EXPECT_EQ(0u, gui.GetNumControllers());
    gui.ResetPressedToolbarButtonMember();
    EXPECT_EQ(nullptr, gui.GetPressedToolbarButton());
    CStandardGUI_X copy(gui);
    EXPECT_EQ(0u, copy.GetNumControllers());
    EXPECT_EQ(container.get(), copy.GetPluginResourceRef());
    EXPECT_NE(gui.GetGM(), copy.GetGM());  // each drew with its own drawing context
}

} // namespace
