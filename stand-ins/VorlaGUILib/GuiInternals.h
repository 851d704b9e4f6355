// What the GUI bodies of the framework library share: traces, the skin-image cache, the bitmap
// window, the readers of the GUI description's value forms, and the parameter scale ranges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "GuiBase.h"
#include "StaticText.h"
#include "VorlaTypes.h"
#include "voXML.h"

class cControl_X;
class CStandardGUI_X;

namespace voGui {

// Rectangles: the smallest one that holds both (an empty one adds nothing), the common part (empty
// when none), whether they overlap, whether one holds a point (left and top inside, right and
// bottom outside).
inline VURect<short> Union(const VURect<short>& a, const VURect<short>& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return VURect<short>(a.top < b.top ? a.top : b.top, a.left < b.left ? a.left : b.left,
                         a.bottom > b.bottom ? a.bottom : b.bottom, a.right > b.right ? a.right : b.right);
}

inline VURect<short> Intersection(const VURect<short>& a, const VURect<short>& b)
{
    const VURect<short> r(a.top > b.top ? a.top : b.top, a.left > b.left ? a.left : b.left,
                          a.bottom < b.bottom ? a.bottom : b.bottom, a.right < b.right ? a.right : b.right);
    return r.IsEmpty() ? VURect<short>() : r;
}

inline bool Intersects(const VURect<short>& a, const VURect<short>& b)
{
    return !Intersection(a, b).IsEmpty();
}

inline bool Contains(const VURect<short>& r, const VCPoint<short>& p)
{
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// A control's redraw request (the whole control without a rectangle): marks it and hands the area
// to its GUI; a graph's marker takes its graph's area along, a whole control its dependents.
void ControlRefresh(cControl_X& control, const VURect<short>* rect);

// "{VorlaGUI} <part>: <text>" on the debugger output.
void Trace(const char* part, const std::string& text);

// The "PNG_" resource of the module with its size, or null when it is missing or is no PNG. Its
// pixels come with ImagePixels; the answer stays valid until the process ends.
const ImageData* FindImage(void* module, int id);
// The image's pixels, decoded at the first call, once per process; null when they do not decode.
const uint32_t* ImagePixels(const ImageData* image);
// How many images were decoded so far.
unsigned long DecodeCount();

// Value forms of the GUI description.
// "left top width height": four integers, width and height not negative, inside 16 bits.
bool ReadRect(const std::string& text, VURect<short>& rect);
// "#RRGGBB" or "#RRGGBBAA".
bool ReadColor(const std::string& text, VCRGBAColor& color);
// An image id 0..32767.
bool ReadImageId(const std::string& text, int16_t& id);
// "true", "yes", "1" / "false", "no", "0".
bool ReadBool(const std::string& text, bool& value);
bool ReadInt(const std::string& text, long& value);
// The sub-component list ("ABCD;EFGH") names the code.
bool NamesSubComponent(const char* list, const std::string& code);
std::string TextOf(const voXML::CXMLElement* element);
std::vector<const voXML::CXMLElement*> ChildrenNamed(const voXML::CXMLElement* element, const char* name);

// The lowest and highest state of the parameter (both 0 without a scale).
void StateRange(const sCONTROL_PARAM& param, double& lowest, double& highest);

// UTF-8 and the platform's wide text.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

// What the GUI keeps beyond the fields it shares with the program.
struct GuiState
{
    CGraphicManagerAbs ownGM;  // the drawing context while none other is given
    VCRegion visibleRegion;
    bool presetModified[kNumSetups] = {false, false};
    VCPoint<short> pressedAt;
    VURect<double> valueRect;  // what the tracked control gave at its press
    CVOImage background;
};

// A bitmap window: image k of its sequence for the state k of its parameter.
class VCBitmapWin : public VCStaticText
{
public:
    explicit VCBitmapWin(CGraphicManagerAbs& gm) : VCStaticText(gm), m_state(0) {}

    void DrawText(CGraphicManagerAbs& gm) override;

    CVOImageContainer m_images;
    long m_state;
};

} // namespace voGui
