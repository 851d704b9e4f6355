// The GUI description's controllers turned into controls: the class by its type (the algorithm makes
// the types the library does not know), the controller's rectangle, flags, images, dependents and
// parameters with their text and bitmap windows, then the class data, the tab orders and the links
// between graphs and markers. A controller that cannot be built is skipped with a trace; the rest
// of the window still builds.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "GuiDescription.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "Algorithm.h"
#include "Controls.h"
#include "Descriptions.h"
#include "Graph.h"
#include "GuiInternals.h"
#include "StandardGUI.h"

namespace {

using voXML::CXMLElement;

// Builds a window's controls from its XML description in passes, because the links between
// controls are given by name and need the full list. BuildControls sets the GUI's flags and
// background, then has Builder create and fill each controller meant for this window and appends
// the result to gui.m_controls. After that it resolves dependents and markers, fills the tab
// orders and calls FinishCreate. Tables turn the description's words into classes, bits and image
// slots. Builder holds the index of parameter names and records problems in the GUI's trace list.
struct ClassRow
{
    const char* type;
    cControl_X* (*make)(CStandardGUI_X* gui);
};

// Gives each class a function of the same signature, so that the table can hold plain pointers. A
// class listed there needs a constructor that takes the GUI pointer.
template <class T>
cControl_X* Make(CStandardGUI_X* gui)
{
    return new T(gui);
}

// Several types may share a class, as Slider and RotationKnob do; the type text itself is kept in
// m_classType. A type found here never reaches the algorithm's own CreateSpecificControls.
const ClassRow kClasses[] = {
    {"Toggle", &Make<CToggle_X>},
    {"Slider", &Make<CSlider_X>},
    {"RotationKnob", &Make<CSlider_X>},
    {"TextKnob", &Make<CDigitDisplay_X>},
    {"DigitDisplay", &Make<CDigitDisplay_X>},
    {"VU", &Make<CVuMeter_X>},
    {"Popup", &Make<CPopup_X>},
    {"RadioButton", &Make<CRadioButton_X>},
    {"Marker", &Make<CMarker_X>},
    {"Graph", &Make<VCGraph>},
    {"ZoomGraph", &Make<VCZoomVerticesGraph>},
    {"Button", &Make<CButton_X>},
    {"MultiField", &Make<X_CMultiField>},
    {"LRB", &Make<CLRB_X>},
    {"IncDec", &Make<CIncDec>},
    {"Scroller", &Make<CScroller>},
};

// The name is that of a child element of Flags, not its text.
struct FlagRow
{
    const char* name;
    EControlFlagBit bit;
};

// Names are compared letter for letter, so spellings such as ReciveTextEntery are part of the
// description's format and must stay as they are.
const FlagRow kFlags[] = {
    {"Automatable", eControlAutomatable},
    {"DisplayCursor", eControlDisplayCursor},
    {"text_temp_touch", eControlTextTempTouch},
    {"no_multiple_selection", eControlNoMultipleSelection},
    {"child_control", eControlChild},
    {"ReciveTextEntery", eControlReceiveTextEntry},
    {"Hidden", eControlHidden},
};

// The bit is a position, not a mask; ReadParam shifts 1 by it.
struct RegisterRow
{
    const char* name;
    ERegisterTypeBit bit;
};

// None has a bit of its own, so a parameter registered with it differs from one without any
// RegisterType.
const RegisterRow kRegisterTypes[] = {
    {"MouseUp", eRegisterMouseUp},
    {"MouseDown", eRegisterMouseDown},
    {"MouseVertical", eRegisterMouseVertical},
    {"MouseHorizontal", eRegisterMouseHorizontal},
    {"OptionReset", eRegisterOptionReset},
    {"CanDisable", eRegisterCanDisable},
    {"OnOff", eRegisterOnOff},
    {"PopUp", eRegisterPopUp},
    {"RadioButton", eRegisterRadioButton},
    {"None", eRegisterNone},
    {"MouseWheel", eRegisterMouseWheel},
};

// The name is matched against the Use attribute of a Bitmap in a BitmapList.
struct ImageUseRow
{
    const char* name;
    EControlImage use;
};

const ImageUseRow kImageUses[] = {
    {"Hover", eImageHover},
    {"Disabled", eImageDisabled},
    {"Pressed", eImagePressed},
    {"Selected", eImageSelected},
    {"Overlay", eImageOverlay},
};

// Works for the length of one BuildControls call and owns neither the GUI nor the algorithm, so
// both must outlive it.
class Builder
{
public:
    Builder(CStandardGUI_X& gui, cALGORITHM* algorithm) : m_gui(gui), m_algorithm(algorithm)
    {
        // If two parameters share a name, emplace keeps the index of the first. Without an
        // algorithm the index stays empty, and each Param in the description is then traced as
        // missing.
        if (algorithm != nullptr)
            for (size_t i = 0; i < algorithm->m_params.size(); ++i)
                m_paramIndex.emplace(algorithm->m_params[i].GetParamName(), static_cast<unsigned long>(i));
    }

    // Each line goes both to the GUI's own list, where it can be read after the build, and to the
    // debugger output. An empty controller name leaves out the brackets.
    void Trace(const std::string& what, const std::string& controller)
    {
        const std::string line = controller.empty() ? what : what + " (" + controller + ")";
        m_gui.m_buildTraces.push_back(line);
        voGui::Trace("GuiDescription", line);
    }

    // The image of an element's text, or no image (with a trace) when the id does not read.
    CVOImage Image(const CXMLElement* element, const std::string& controller)
    {
        CVOImage image;
        image.ReadFromXML(element);
        // Loading is tried only for an id that reads. A failed load is traced, and the image is
        // still returned.
        if (!image.IsValid())
            Trace("image id " + voGui::TextOf(element) + " does not read", controller);
        else if (!m_gui.GetGM()->LoadTexture(image))
            Trace("no PNG_ " + std::to_string(image.GetResID()), controller);
        return image;
    }

    cControl_X* Make(const std::string& type)
    {
        for (const ClassRow& row : kClasses)
            if (type == row.type)
                return row.make(&m_gui);
        // The algorithm gets a copy of the name, so the type that Build stores afterwards is still
        // the description's. The result may be null, which Build checks.
        std::string name = type;
        return m_gui.CreateSpecificControls(name);
    }

    // The cursor by what the control is (the algorithm's classes derive from the library's).
    static int CursorFor(const cControl_X& control)
    {
        // A knob gives 1 whatever its direction. A slider gives 2 only when it is horizontal, so
        // Both counts like vertical here.
        if (const CSlider_X* slider = dynamic_cast<const CSlider_X*>(&control))
            return !slider->IsKnob() && control.GetDirection() == eDirectionHorizontal ? 2 : 1;
        if (dynamic_cast<const CMarker_X*>(&control) != nullptr)
            return 3;
        if (dynamic_cast<const CDigitDisplay_X*>(&control) != nullptr || dynamic_cast<const CScroller*>(&control) != nullptr ||
            dynamic_cast<const X_CMultiField*>(&control) != nullptr)
            return control.GetDirection() == eDirectionHorizontal ? 2 : 1;
        if (dynamic_cast<const VCGraph*>(&control) != nullptr || dynamic_cast<const CVuMeter_X*>(&control) != nullptr)
            return 0;
        // Everything not named above, such as toggles, popups and buttons.
        return 4;
    }

    // Returns null when the name, class type, rectangle or class itself is unusable. Later
    // problems are only traced and the control is kept. The first three checks come before Make,
    // so no control is created just to be thrown away.
    std::unique_ptr<cControl_X> Build(const CXMLElement& element)
    {
        const char* nameAttribute = element.FindAttribute("Name");
        const std::string name = nameAttribute != nullptr ? nameAttribute : "";
        if (name.empty()) {
            Trace("controller without a Name", name);
            return nullptr;
        }
        const CXMLElement* classElement = element.FindChild("Class");
        const char* typeAttribute = classElement != nullptr ? classElement->FindAttribute("Type") : nullptr;
        // This also covers a missing Class element, so classElement can be used below without
        // another check.
        if (typeAttribute == nullptr) {
            Trace("controller without a Class Type", name);
            return nullptr;
        }
        VURect<short> rect;
        if (!voGui::ReadRect(voDesc::ChildText(&element, "ControlRect"), rect)) {
            Trace("ControlRect missing or malformed", name);
            return nullptr;
        }
        const std::string type = typeAttribute;
        // Owned here until BuildControls takes it over, so leaving early frees the control.
        std::unique_ptr<cControl_X> control(Make(type));
        if (control == nullptr) {
            Trace("no control of class " + type, name);
            return nullptr;
        }
        control->m_gui = &m_gui;
        // Set before the readers below run, because they put m_name into their traces.
        control->SetName(name);
        control->m_classType = type;
        const char* subComp = element.FindAttribute("SubComp");
        control->m_subComp = subComp != nullptr ? subComp : "";
        control->m_generalRect1 = rect;
        control->SetDrawableRect(rect);

        // A missing Direction, the word Vertical and an unknown word all leave the direction that
        // the control was constructed with; only the unknown word is traced.
        const std::string direction = voDesc::ChildText(&element, "Direction");
        if (direction == "Horizontal")
            control->SetDirection(eDirectionHorizontal);
        else if (direction == "Both")
            control->SetDirection(eDirectionBoth);
        else if (!direction.empty() && direction != "Vertical")
            Trace("unknown Direction " + direction, name);
        // A missing, unreadable or negative value keeps the control's own maximum, without a
        // trace.
        long maxSelection = 0;
        if (voGui::ReadInt(voDesc::ChildText(&element, "MaxSelection"), maxSelection) && maxSelection >= 0)
            control->m_maxSelection = static_cast<int32_t>(maxSelection);
        ReadFlags(element, *control);
        for (const CXMLElement* list : voGui::ChildrenNamed(&element, "NameList"))
            for (const CXMLElement* alias : voGui::ChildrenNamed(list, "Name"))
                control->m_nameList.push_back(voGui::TextOf(alias));
        // Only names are stored at this point, since a dependent may come later in the
        // description; BuildControls turns them into pointers.
        for (const CXMLElement* list : voGui::ChildrenNamed(&element, "DependentsList"))
            for (const CXMLElement* dependent : voGui::ChildrenNamed(list, "Control"))
                control->m_dependentNames.push_back(voGui::TextOf(dependent));
        for (const CXMLElement* list : voGui::ChildrenNamed(&element, "BitmapList"))
            ReadBitmapList(*list, *control);
        // One ParameterList is read, whereas the lists above may occur more than once and add up.
        if (const CXMLElement* params = element.FindChild("ParameterList"))
            for (const CXMLElement* param : voGui::ChildrenNamed(params, "Param"))
                ReadParam(*param, *control);

        // The class data every class shares, then the class's own.
        const std::vector<const CXMLElement*> bitmaps = voGui::ChildrenNamed(classElement, "Bitmap");
        // The place among the Bitmap children decides: the first is m_image1 and the second
        // m_image2. Further ones are not read here.
        if (bitmaps.size() > 0)
            control->m_image1 = Image(bitmaps[0], name);
        if (bitmaps.size() > 1)
            control->m_image2 = Image(bitmaps[1], name);
        if (const CXMLElement* sequence = classElement->FindChild("BitmapSequence")) {
            control->m_sequence = Image(sequence, name);
            long steps = 0;
            // The sequence needs a frame count from 1 to 4096. Without one the image is dropped
            // again, so that a sequence never stays beside a count that was not read for it.
            if (!voGui::ReadInt(voDesc::ChildText(classElement, "Steps"), steps) || steps < 1 || steps > 4096) {
                Trace("BitmapSequence without a Steps count", name);
                control->m_sequence = CVOImage();
            } else {
                control->m_steps = static_cast<int32_t>(steps);
            }
        }
        // Called once the shared fields are filled, so the class's own reader can build on them or
        // replace them.
        control->ReadFromXMLSelf(classElement, m_algorithm);
        // Depends on the direction, so it has to follow both the Direction element and the class's
        // own reader.
        control->m_cursorID = CursorFor(*control);
        return control;
    }

    void ReadFlags(const CXMLElement& element, cControl_X& control)
    {
        const CXMLElement* flags = element.FindChild("Flags");
        if (flags == nullptr)
            return;
        // The presence of an element sets its flag, whatever it contains. Nothing here clears a
        // flag that the control already had.
        for (const CXMLElement* flag : flags->GetChildren()) {
            bool known = false;
            for (const FlagRow& row : kFlags)
                if (std::strcmp(flag->GetName(), row.name) == 0) {
                    control.SetFlag(row.bit, true);
                    known = true;
                }
            if (!known)
                Trace(std::string("unknown flag ") + flag->GetName(), control.m_name);
        }
        // Passes the flag on to the drawable part, whose IsHidden is what the tab orders ask.
        control.SetHidden(control.HasFlag(eControlHidden));
    }

    void ReadBitmapList(const CXMLElement& list, cControl_X& control)
    {
        for (const CXMLElement* bitmap : voGui::ChildrenNamed(&list, "Bitmap")) {
            const char* use = bitmap->FindAttribute("Use");
            bool known = false;
            for (const ImageUseRow& row : kImageUses)
                if (use != nullptr && std::strcmp(use, row.name) == 0) {
                    // If a Use occurs twice, the later bitmap replaces the earlier one.
                    control.GetListImage(row.use) = Image(bitmap, control.m_name);
                    known = true;
                }
            if (!known)
                Trace(std::string("BitmapList entry of unknown Use ") + (use != nullptr ? use : ""), control.m_name);
        }
    }

    void ReadParam(const CXMLElement& param, cControl_X& control)
    {
        const char* name = param.FindAttribute("Name");
        const auto found = name != nullptr ? m_paramIndex.find(name) : m_paramIndex.end();
        // An unknown parameter is skipped whole, with its text and bitmap windows.
        if (found == m_paramIndex.end()) {
            Trace(std::string("no parameter ") + (name != nullptr ? name : "(none)"), control.m_name);
            return;
        }
        uint64_t types = 0;
        for (const CXMLElement* entry : voGui::ChildrenNamed(&param, "RegisterType")) {
            const std::string text = voGui::TextOf(entry);
            bool known = false;
            for (const RegisterRow& row : kRegisterTypes)
                if (text == row.name) {
                    // Several types add up in one mask: positions 1 and 3 give 2 + 8 = 10. The
                    // shift is done in 64 bits so that positions above 31 would work too.
                    types |= uint64_t(1) << row.bit;
                    known = true;
                }
            if (!known)
                Trace("unknown RegisterType " + text, control.m_name);
        }
        // Graphics are updated unless the description clearly says otherwise; a missing or
        // unreadable value means true.
        bool updateGraphics = true;
        const CXMLElement* update = param.FindChild("UpdateGraphics");
        if (update != nullptr && !voGui::ReadBool(voGui::TextOf(update), updateGraphics)) {
            Trace("UpdateGraphics does not read", control.m_name);
            updateGraphics = true;
        }
        // The parameter is registered before its windows are read, so a malformed window costs
        // only that window.
        VCParamRegistrationData& registration = control.AddParam(found->second, types, updateGraphics);
        if (const CXMLElement* text = param.FindChild("TextWin")) {
            VURect<short> rect;
            // Here the rectangle is only tested; the text window reads its own data from the same
            // element below.
            if (!voGui::ReadRect(voDesc::ChildText(text, "PositionRect"), rect)) {
                Trace("TextWin PositionRect missing or malformed", control.m_name);
            } else {
                VCStaticText* window = new VCStaticText(*m_gui.GetGM());
                // The GUI's list gets the window as soon as it exists; the registration holds a
                // second pointer to the same object.
                m_gui.m_textWindows.push_back(window);
                window->ReadFromXML(text);
                if (const CXMLElement* erase = text->FindChild("EraseBitmap"))
                    window->m_background = Image(erase, control.m_name);
                registration.m_valueWin = window;
            }
        }
        if (const CXMLElement* bitmap = param.FindChild("BitmapWin")) {
            VURect<short> rect;
            if (!voGui::ReadRect(voDesc::ChildText(bitmap, "PositionRect"), rect)) {
                Trace("BitmapWin PositionRect missing or malformed", control.m_name);
            } else {
                voGui::VCBitmapWin* window = new voGui::VCBitmapWin(*m_gui.GetGM());
                // Bitmap windows share the list of the text windows.
                m_gui.m_textWindows.push_back(window);
                // No reader of the window's own is called here, unlike for the text window, so the
                // rectangle has to be set by hand.
                window->SetDrawableRect(rect);
                // Images are stored in the order of their elements. One that does not read still
                // takes its place, so the images after it keep their positions.
                if (const CXMLElement* sequence = bitmap->FindChild("ImageSequence"))
                    for (const CXMLElement* image : voGui::ChildrenNamed(sequence, "Image"))
                        window->m_images.GetImageVec()->push_back(Image(image, control.m_name));
                registration.m_imageWin = window;
                registration.SetImageRect(rect);
            }
        }
    }

    CStandardGUI_X& m_gui;
    // May be null; the class reader is then handed null as well.
    cALGORITHM* m_algorithm;
    // From a parameter's name to its position in the algorithm's m_params.
    std::map<std::string, unsigned long> m_paramIndex;
};

// Keeps the order of the list and passes over unknown names, child controls and hidden controls
// without a trace. A null list gives an empty order. The controls must already be built with their
// flags read, since both tests depend on that.
void ReadTabOrder(const CXMLElement* list, const CStandardGUI_X& gui, std::vector<cControl_X*>& order)
{
    order.clear();
    for (const CXMLElement* entry : voGui::ChildrenNamed(list, "Control"))
        if (cControl_X* control = gui.FindControl(voGui::TextOf(entry)))
            if (!control->IsChild() && !control->IsHidden())
                order.push_back(control);
}

} // namespace

namespace voGui {

void BuildControls(CStandardGUI_X& gui, cALGORITHM* algorithm, const CXMLElement& root, const std::string& code)
{
    Builder builder(gui, algorithm);

    std::vector<bool>& flags = gui.m_guiFlags.GetVec();
    // Resets all flags first, so nothing remains from an earlier description. Below, the mere
    // presence of an element switches its flag on.
    flags.assign(vo::GuiFlags_type::kNumFlags, false);
    if (const CXMLElement* list = root.FindChild("Flag_List")) {
        flags[vo::GuiFlags_type::eNoSelectRect] = list->FindChild("NoSelectRect") != nullptr;
        flags[vo::GuiFlags_type::eSceneGraph] = list->FindChild("SceneGraph") != nullptr;
    }

    if (const CXMLElement* pictures = root.FindChild("Pict_List"))
        for (const CXMLElement* bitmap : ChildrenNamed(pictures, "Bitmap")) {
            const char* type = bitmap->FindAttribute("Type");
            // The first bitmap of type Base that names this sub component becomes the background,
            // and the search ends there. The null test must come before strcmp.
            if (type == nullptr || std::strcmp(type, "Base") != 0 || !NamesSubComponent(bitmap->FindAttribute("SubComp"), code))
                continue;
            gui.GetBackground() = builder.Image(bitmap, "background");
            break;
        }

    if (const CXMLElement* list = root.FindChild("Control_List"))
        for (const CXMLElement* element : ChildrenNamed(list, "cCONTROLLER")) {
            // One description can serve several windows: a controller is built only where its
            // SubComp list names this code, and one without the attribute is built nowhere.
            if (!NamesSubComponent(element->FindAttribute("SubComp"), code))
                continue;
            const char* name = element->FindAttribute("Name");
            // Links and tab orders find controls by name, so the first of that name stays and
            // later ones are not built. A missing name is let through for Build to trace.
            if (name != nullptr && gui.FindControl(name) != nullptr) {
                builder.Trace("a second controller of that name", name);
                continue;
            }
            std::unique_ptr<cControl_X> control = builder.Build(*element);
            if (control == nullptr)
                continue;
            // The index is the position that the control is about to take. Skipped controllers
            // leave no gap: if the second of three fails, the other two get 0 and 1.
            control->m_controlIndex = static_cast<int32_t>(gui.m_controls.size());
            // Ownership passes from the unique_ptr to the GUI's list.
            gui.m_controls.push_back(control.release());
        }

    // Dependents by name; a graph's marker dependents are its markers, in their order.
    for (cControl_X* control : gui.m_controls) {
        for (const std::string& name : control->m_dependentNames) {
            cControl_X* dependent = gui.FindControl(name);
            // A control that names itself is refused in the same way as an unknown name.
            if (dependent == nullptr || dependent == control) {
                builder.Trace("no dependent " + name, control->m_name);
                continue;
            }
            control->AddDependentPtr(dependent);
            VCGraph* graph = dynamic_cast<VCGraph*>(control);
            CMarker_X* marker = dynamic_cast<CMarker_X*>(dependent);
            // A marker belongs to the first graph that names it. A later graph still gets it as a
            // dependent, but not among its markers.
            if (graph != nullptr && marker != nullptr && marker->GetMarkerHome() == nullptr) {
                marker->SetMarkerHome(graph);
                graph->GetMarkers().push_back(marker);
            }
        }
        // Runs once the graph's dependents have all been seen, so its marker list is complete;
        // graphs without markers are included.
        if (VCGraph* graph = dynamic_cast<VCGraph*>(control))
            graph->UpdateMarkersIndex();
    }

    const CXMLElement* tabs = root.FindChild("TabOrder_List");
    // If the list exists but lacks one of its two parts, that order ends up empty. The order of
    // creation is used only when there is no TabOrder_List at all, and then for both directions.
    if (tabs != nullptr) {
        ReadTabOrder(tabs->FindChild("TabHORIZ"), gui, gui.m_tabHorizontal);
        ReadTabOrder(tabs->FindChild("TabVERT"), gui, gui.m_tabVertical);
    } else {
        gui.m_tabHorizontal.clear();
        for (cControl_X* control : gui.m_controls)
            if (!control->IsChild() && !control->IsHidden())
                gui.m_tabHorizontal.push_back(control);
        gui.m_tabVertical = gui.m_tabHorizontal;
    }

    // Graphs first, so that their markers find the graph's plot when they place themselves.
    for (cControl_X* control : gui.m_controls)
        if (dynamic_cast<VCGraph*>(control) != nullptr)
            control->FinishCreate();
    // The remaining controls, markers among them, finish in list order. By now each control has
    // its dependents and the tab orders are set, so FinishCreate can count on both.
    for (cControl_X* control : gui.m_controls)
        if (dynamic_cast<VCGraph*>(control) == nullptr)
            control->FinishCreate();
}

} // namespace voGui
