// Graphs: the draw classes a graph's curve is drawn with, the marker home that turns marker
// positions into parameter values, the graph control with its axes and markers, the zoomable graph,
// and the markers themselves.

// The platform headers come before the framework headers (their DrawText macro).
#include <windows.h>

#include "Graph.h"

#include <algorithm>
#include <cmath>

#include "Controls.h"
#include "Descriptions.h"
#include "GuiInternals.h"
#include "StandardGUI.h"

namespace {

using voGui::Contains;
using voGui::Intersects;

double Clamp01(double v)
{
    // Infinity of either sign gives 0, as does a value that is not a number; callers rely on this
    // when a range has no width.
    return std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 0.0;
}

// Null for a null home as well as for a home that is not a graph.
VCGraph* GraphOf(VCMarkerHome* home)
{
    return dynamic_cast<VCGraph*>(home);
}

} // namespace

// Draw classes.

VCGraphData::~VCGraphData() {}

void VCGraphData::FinishCreate(CGraphicManagerAbs* gm)
{
    // The draw classes draw nothing while m_gm is null, so this must come before the first draw.
    m_gm = gm;
    m_visible = true;
}

VCGraphData* VCGraphData::Clone() const
{
    return new VCGraphData(*this);
}

void VCDrawGraph_ColorRect::DrawSelf()
{
    if (m_gm != nullptr)
        m_gm->FillRect(m_drawableRect, m_fillColor);
}

void VCDrawGraph_Polygon::DrawSelf()
{
    if (m_gm == nullptr || m_points.size() < 2)
        return;
    // The closing point goes into a copy, so repeated draws do not lengthen m_points.
    std::vector<VCPoint<short>> outline = m_points;
    if (m_closed != 0)
        outline.push_back(m_points.front());
    m_gm->DrawPolyline(outline.data(), outline.size(), m_outlineColor, m_thickness);
}

void VCDrawGraph_LineStrip::DrawSelf()
{
    if (m_gm == nullptr || m_points.size() < 2)
        return;
    std::vector<VCPoint<short>> line = m_points;
    // Outside points are moved to the nearest edge, not dropped, so the line runs along the
    // border. Right and bottom are exclusive: with left 10 and right 110, an h of 200 becomes 109.
    if (m_skipOutside != 0 && !m_drawableRect.IsEmpty())
        for (VCPoint<short>& p : line) {
            p.h = std::min<short>(std::max(p.h, m_drawableRect.left), static_cast<short>(m_drawableRect.right - 1));
            p.v = std::min<short>(std::max(p.v, m_drawableRect.top), static_cast<short>(m_drawableRect.bottom - 1));
        }
    m_gm->DrawPolyline(line.data(), line.size(), m_lineColor, std::max(1, m_thickness));
}

void VCDrawGraph_Text::DrawSelf()
{
    if (m_gm == nullptr)
        return;
    const VCFontInfo& font = m_gm->GetDefaultFont();
    // A text without a point, or a point without a text, is left out.
    for (size_t i = 0; i < m_texts.size() && i < m_points.size(); ++i) {
        VURect<short> box;
        // The point is the top left corner of a box 200 wide and four units higher than the font
        // size.
        box.SetTopLeftWidthHeight(m_points[i].v, m_points[i].h, 200, static_cast<short>(font.m_size + 4));
        m_gm->DrawString(m_texts[i], box, font, VCRGBAColor(255, 255, 255), eJustifyLeft);
    }
}

void VCDrawGraph_LineSeries::DrawSelf()
{
    if (m_gm == nullptr)
        return;
    // Line ends are held as fractions of a pixel and rounded only here.
    for (const sLineDescription& line : m_lines) {
        const VCPoint<short> ends[2] = {
            VCPoint<short>(static_cast<short>(std::lround(line.from.h)), static_cast<short>(std::lround(line.from.v))),
            VCPoint<short>(static_cast<short>(std::lround(line.to.h)), static_cast<short>(std::lround(line.to.v)))};
        m_gm->DrawPolyline(ends, 2, line.color, line.thickness);
    }
}

// Makes a new object for an exact, case-sensitive type name. Null for an unknown name lets the
// caller report it.
VCGraphData* VMCreateDrawClass(const std::string& type)
{
    if (type == "DrawColorRect")
        return new VCDrawGraph_ColorRect;
    if (type == "DrawPolygon")
        return new VCDrawGraph_Polygon;
    if (type == "DrawLineStrip")
        return new VCDrawGraph_LineStrip;
    if (type == "DrawSurroundScope")
        return new VCDrawGraph_SurroundScope;
    if (type == "DrawText")
        return new VCDrawGraph_Text;
    if (type == "DrawClippedTexture")
        return new VCDrawGraph_ClippedTexture;
    if (type == "DrawGradientPipe")
        return new VCDrawGraph_GradientPipe;
    if (type == "DrawLineSeries")
        return new VCDrawGraph_LineSeries;
    return nullptr;
}

// The marker home: without axes of its own, a marker's place across the bounds is its parameters'
// place in their ranges.

VCMarkerHome::~VCMarkerHome() {}

void VCMarkerHome::UpdateMarkersRelease(CMarker_X* marker, bool released)
{
    // A release also takes the focus away; with released false there is just a redraw request.
    if (marker != nullptr && released)
        UpdateMarkersFocus(marker, false);
    RequestGraphicRefresh();
}

void VCMarkerHome::UpdateMarkersFocus(CMarker_X* marker, bool focused)
{
    if (marker == nullptr)
        return;
    marker->m_focused = focused ? 1 : 0;
    // The index is the one UpdateMarkersIndex gave the marker; -1 means that no marker has the
    // focus.
    m_focusedMarker = focused ? static_cast<int32_t>(marker->GetIndex()) : -1;
    marker->SetRefresh();
}

// The offsets are fractions of the bounds: from a centre at 50, a dh of 0.1 across a width of 200
// asks for 70. A positive dv moves down. The other overload then turns the place into values.
void VCMarkerHome::UpdateMarkersPosition(CMarker_X* marker, double dh, double dv)
{
    if (marker == nullptr)
        return;
    const VCPoint<short> center = marker->GetCenter();
    UpdateMarkersPosition(marker, VCPoint<short>(static_cast<short>(std::lround(center.h + dh * m_bounds.Width())),
                                                 static_cast<short>(std::lround(center.v + dv * m_bounds.Height()))));
}

void VCMarkerHome::UpdateMarkersPosition(CMarker_X* marker, VCPoint<short> where)
{
    // A graph places its markers on its axes.
    if (VCGraph* graph = dynamic_cast<VCGraph*>(this)) {
        graph->MoveMarkerOnAxes(marker, where);
        return;
    }
    // Empty bounds are refused because their width and height are divisors below.
    if (marker == nullptr || m_bounds.IsEmpty())
        return;
    // A negative answer means that the marker has no parameter for that direction, which is then
    // left alone.
    const long horizontal = marker->FindRegistration(eRegisterMouseHorizontal);
    const long vertical = marker->FindRegistration(eRegisterMouseVertical);
    // A redraw is asked for at the old place here, and again below once UpdateControlRect has
    // moved the marker.
    marker->SetRefresh();
    // With bounds from 100 to 300, a pointer at 150 gives 0.25.
    if (horizontal >= 0)
        marker->ChangeStateFraction(static_cast<size_t>(horizontal),
                                    Clamp01((where.h - m_bounds.left) / static_cast<double>(m_bounds.Width())));
    // Measured up from the bottom, so higher on the screen is a larger value: with bounds from 0
    // to 200, a v of 50 gives 0.75.
    if (vertical >= 0)
        marker->ChangeStateFraction(static_cast<size_t>(vertical),
                                    Clamp01((m_bounds.bottom - where.v) / static_cast<double>(m_bounds.Height())));
    // The marker is placed from the parameter's stored state, not from the pointer, so it shows
    // the value actually taken.
    marker->UpdateControlRect();
    marker->SetRefresh();
}

// Arrow keys step the parameter of their direction; other keys, and arrows without a parameter for
// that direction, stay unhandled for the caller.
void VCMarkerHome::UpdateMarkersKey(CMarker_X* marker, VEKeyCode key, bool& handled)
{
    handled = false;
    if (marker == nullptr)
        return;
    const long horizontal = marker->FindRegistration(eRegisterMouseHorizontal);
    const long vertical = marker->FindRegistration(eRegisterMouseVertical);
    long registration = -1;
    double step = 0.0;
    switch (key) {
    case VK_LEFT:
        registration = horizontal, step = -1.0;
        break;
    case VK_RIGHT:
        registration = horizontal, step = 1.0;
        break;
    case VK_UP:
        registration = vertical, step = 1.0;
        break;
    case VK_DOWN:
        registration = vertical, step = -1.0;
        break;
    default:
        return;
    }
    if (registration < 0)
        return;
    // Set before the change, so an arrow counts as used whatever state results.
    handled = true;
    marker->SetRefresh();
    // The step is in units of state, not pixels: state 10 with m_keyStep 2 and VK_DOWN asks for 8.
    // No range check is made here.
    marker->ChangeState(static_cast<size_t>(registration),
                        marker->GetState(static_cast<size_t>(registration)) + step * marker->m_keyStep);
    marker->UpdateControlRect();
    marker->SetRefresh();
}

// An index is a position in m_markers, with null slots counted, so this must run again after that
// list changes.
void VCMarkerHome::UpdateMarkersIndex()
{
    for (size_t i = 0; i < m_markers.size(); ++i)
        if (m_markers[i] != nullptr)
            m_markers[i]->SetIndex(static_cast<unsigned long>(i));
}

void VCMarkerHome::SetMasterMarker(long index)
{
    m_masterMarker = static_cast<int32_t>(index);
}

long VCMarkerHome::GetMasterMarker()
{
    return m_masterMarker;
}

// Graphs.

VCGraph::VCGraph(CStandardGUI_X* gui) : cControl_X(gui), m_verticalAxisParam(-1), m_graphData(nullptr)
{
    SetCopier(&cControl_X::CopyOf<VCGraph>);
}

VCGraph::~VCGraph() {}

void VCGraph::FinishCreateSelf()
{
    // Without a PlotRect in the description the whole control is the plot. This must be settled
    // before the bounds and the curve's drawable rectangle are taken from it.
    if (m_plotRect.IsEmpty())
        m_plotRect = m_generalRect1;
    m_generalRect2 = m_plotRect;
    SetBoundsRect(m_plotRect);
    if (m_gui != nullptr && m_gui->GetGM() != nullptr)
        m_gui->GetGM()->LoadTexture(m_background);
    // The curve's draw class: the algorithm's factories first, then the library's.
    sCONTROL_PARAM* p = GetParam(0);
    // Parameter 0 supplies both the curve and the horizontal axis. Without a draw class the graph
    // still draws its background and markers.
    if (p == nullptr || p->GetDrawClass().type.empty() || m_gui == nullptr)
        return;
    const sDrawClassInfo& info = p->GetDrawClass();
    cALGORITHM::DrawClassFactoryMap factories;
    m_gui->GetAlg()->PrepareDrawClassFactoryMapSelf(factories);
    const auto factory = factories.find(info.type);
    // A null factory entry falls back to the library's class, just as a missing one does.
    VCGraphData* data = factory != factories.end() && factory->second != nullptr ? factory->second()
                                                                                 : VMCreateDrawClass(info.type);
    if (data == nullptr) {
        voGui::Trace("GuiDescription", "no draw class " + info.type + " (" + m_name + ")");
        return;
    }
    data->m_type = info.type;
    data->m_dataType = info.data;
    // Only a line strip takes the described colour and thickness. The thickness is rounded to
    // whole units and is at least 1, so 0.3 still draws a line.
    if (auto* strip = dynamic_cast<VCDrawGraph_LineStrip*>(data)) {
        strip->SetLineColor(info.lineColor);
        strip->m_thickness = std::max(1, static_cast<int>(std::lround(info.lineThickness)));
    }
    data->SetDrawableRect(m_plotRect);
    data->FinishCreate(m_gui->GetGM());
    // The GUI's list holds the object as well; the graph keeps a plain pointer and does not delete
    // it in its destructor.
    m_gui->m_graphData.push_back(data);
    m_graphData = data;
}

voXML::CXMLElement* VCGraph::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    if (parent != nullptr)
        m_background.WriteToXML(parent);
    return parent;
}

void VCGraph::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm)
{
    // The image already read into m_image1 becomes the background, and m_image1 is emptied so that
    // it is held once.
    m_background = m_image1;
    m_image1 = CVOImage();
    if (const voXML::CXMLElement* plot = element != nullptr ? element->FindChild("PlotRect") : nullptr) {
        VURect<short> local;
        // The rectangle is given relative to the control and converted by ToView. If it does not
        // read, m_plotRect is left alone and FinishCreateSelf can supply the default.
        if (voGui::ReadRect(voGui::TextOf(plot), local))
            m_plotRect = ToView(local);
        else
            voGui::Trace("GuiDescription", "PlotRect does not read (" + m_name + ")");
    }
    const std::string axis = voDesc::ChildText(element, "VerticalAxis");
    if (!axis.empty() && algorithm != nullptr) {
        // The search runs to the end, so among parameters of the same name the last one is taken.
        // With no match the index stays negative and the vertical axis falls back to 0 to 1.
        for (size_t i = 0; i < algorithm->m_params.size(); ++i)
            if (algorithm->m_params[i].GetParamName() == axis)
                m_verticalAxisParam = static_cast<int32_t>(i);
        if (m_verticalAxisParam < 0)
            voGui::Trace("GuiDescription", "VerticalAxis names no parameter " + axis + " (" + m_name + ")");
    }
}

bool VCGraph::IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const
{
    return cControl_X::IsPointInsideSelf(where, event);
}

void VCGraph::EraseBG(CGraphicManagerAbs& gm)
{
    gm.DrawImage(m_background, m_generalRect1.TopLeft());
}

void VCGraph::DrawSelf(CGraphicManagerAbs& gm)
{
    // Background first, then curve, then markers, so each lies over the one before.
    EraseBG(gm);
    if (m_graphData != nullptr) {
        // The points are computed afresh at each draw, so they follow the parameter's current
        // graph data and the plot rectangle.
        m_graphData->GetPoints() = CurvePoints();
        m_graphData->SetDrawableRect(m_plotRect);
        m_graphData->Draw();
    }
    m_drawnPlot = m_plotRect;
    DrawDependents(gm);
}

void VCGraph::DrawDependents(CGraphicManagerAbs& gm)
{
    // Drawn in list order, so where markers overlap the later one is on top.
    for (CMarker_X* marker : m_markers)
        if (marker != nullptr)
            marker->Draw(gm);
}

// The inverse of RealWorldAtHorizontal within the range. On a logarithmic axis from 20 to 20000, a
// value of 200 lies at one third.
double VCGraph::HorizontalFraction(double realWorld) const
{
    const sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr)
        return 0.0;
    const double low = p->m_scale.m_minimum, high = p->m_scale.m_maximum;
    // Logarithms need positive numbers, so anything else takes the linear formula. If low equals
    // high the division here is not finite, and Clamp01 turns it into 0.
    if (p->GetScaleType() == "logarithmic" && low > 0.0 && high > 0.0 && realWorld > 0.0)
        return Clamp01((std::log(realWorld) - std::log(low)) / (std::log(high) - std::log(low)));
    return high != low ? Clamp01((realWorld - low) / (high - low)) : 0.0;
}

double VCGraph::RealWorldAtHorizontal(double fraction) const
{
    const sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr)
        return 0.0;
    fraction = Clamp01(fraction);
    const double low = p->m_scale.m_minimum, high = p->m_scale.m_maximum;
    // Equal distances are equal ratios: on an axis from 20 to 20000, a fraction of 0.5 gives about
    // 632.
    if (p->GetScaleType() == "logarithmic" && low > 0.0 && high > 0.0)
        return std::exp(std::log(low) + fraction * (std::log(high) - std::log(low)));
    return low + fraction * (high - low);
}

void VCGraph::VerticalRange(double& lowest, double& highest) const
{
    // These defaults stand when no valid axis parameter is set; otherwise the range is that of the
    // parameter's states, not its real-world values.
    lowest = 0.0;
    highest = 1.0;
    cALGORITHM* algorithm = m_gui != nullptr ? m_gui->GetAlg() : nullptr;
    if (algorithm == nullptr || m_verticalAxisParam < 0 ||
        static_cast<size_t>(m_verticalAxisParam) >= algorithm->m_params.size())
        return;
    voGui::StateRange(algorithm->m_params[static_cast<size_t>(m_verticalAxisParam)], lowest, highest);
}

// Maps the parameter's stored graph for the active setup to pixels in the plot; empty when there
// is no parameter or no plot area.
std::vector<VCPoint<short>> VCGraph::CurvePoints() const
{
    std::vector<VCPoint<short>> points;
    sCONTROL_PARAM* p = GetParam(0);
    if (p == nullptr || m_plotRect.IsEmpty())
        return points;
    const EPluginSetup setup = m_gui->GetAlg()->m_activeSetup;
    const VCPoint<short>* graph = p->GetGraph(setup);
    // GetGraphSize is used as a byte count, so it is divided by the size of one point.
    const size_t count = graph != nullptr ? p->GetGraphSize(setup) / sizeof(VCPoint<short>) : 0;
    double yLow = 0.0, yHigh = 0.0;
    VerticalRange(yLow, yHigh);
    // One less than the size, so that fraction 1 falls on the last pixel inside: left 10 and width
    // 101 put 0.5 at 60 and 1 at 110.
    const double width = m_plotRect.Width() - 1, height = m_plotRect.Height() - 1;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // The stored h runs from 0 to kGraphPointsExtent, while v is in states of the vertical
        // axis. A range without height puts the curve on the bottom row.
        const double x = graph[i].h / kGraphPointsExtent;
        const double y = yHigh != yLow ? (graph[i].v - yLow) / (yHigh - yLow) : 0.0;
        points.push_back(VCPoint<short>(static_cast<short>(std::lround(m_plotRect.left + Clamp01(x) * width)),
                                        static_cast<short>(std::lround(m_plotRect.bottom - 1 - Clamp01(y) * height))));
    }
    return points;
}

// On a graph the horizontal parameter takes the real-world value of the graph's axis under the
// marker, and the vertical one the state of the vertical axis there.
void VCGraph::MoveMarkerOnAxes(CMarker_X* marker, VCPoint<short> where)
{
    // An empty plot has no axes to read a value from, so the marker stays where it is.
    if (marker == nullptr || m_plotRect.IsEmpty())
        return;
    const long horizontal = marker->FindRegistration(eRegisterMouseHorizontal);
    const long vertical = marker->FindRegistration(eRegisterMouseVertical);
    marker->SetRefresh();
    // The pixel becomes a real-world value on the graph's axis and then a state on the marker's
    // own scale, as the two parameters may differ. A pointer halfway along a 20 to 20000
    // logarithmic axis asks for the state of about 632.
    if (horizontal >= 0)
        if (sCONTROL_PARAM* p = marker->GetParam(static_cast<size_t>(horizontal)))
            marker->ChangeState(static_cast<size_t>(horizontal),
                                p->RealWorldToState(RealWorldAtHorizontal(
                                    (where.h - m_plotRect.left) / static_cast<double>(std::max(1, m_plotRect.Width() - 1)))));
    if (vertical >= 0) {
        double low = 0.0, high = 1.0;
        VerticalRange(low, high);
        // Counted from the last row upwards; the lower limit of 1 keeps a plot one pixel high from
        // dividing by zero.
        const double fraction =
            Clamp01((m_plotRect.bottom - 1 - where.v) / static_cast<double>(std::max(1, m_plotRect.Height() - 1)));
        // With an axis parameter the state is a whole number on that axis: a range of -120 to 120
        // at 0.75 gives 60. Otherwise the fraction applies to the marker's own parameter.
        if (m_verticalAxisParam >= 0)
            marker->ChangeState(static_cast<size_t>(vertical), std::lround(low + fraction * (high - low)));
        else
            marker->ChangeStateFraction(static_cast<size_t>(vertical), fraction);
    }
    marker->UpdateControlRect();
    marker->SetRefresh();
}

// Zoomable graphs: dragging the background moves the view, the curve and markers follow.

VCZoomVerticesGraph::VCZoomVerticesGraph(CStandardGUI_X* gui)
    : VCGraph(gui), m_zoomLevel(1), m_zooming(0), m_panning(0), m_reserved1(0), m_reserved2(0), m_view{}
{
    SetCopier(&cControl_X::CopyOf<VCZoomVerticesGraph>);
}

VCZoomVerticesGraph::~VCZoomVerticesGraph() {}

void VCZoomVerticesGraph::FinishCreateSelf()
{
    // The base comes first because it may still fill in m_plotRect, which is copied next.
    VCGraph::FinishCreateSelf();
    m_visibleRect = m_plotRect;
}

voXML::CXMLElement* VCZoomVerticesGraph::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const
{
    return VCGraph::WriteToXMLSelf(parent, algorithm);
}

void VCZoomVerticesGraph::ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm)
{
    VCGraph::ReadFromXMLSelf(element, algorithm);
}

bool VCZoomVerticesGraph::IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const
{
    return VCGraph::IsPointInsideSelf(where, event);
}

void VCZoomVerticesGraph::SetDisabled()
{
    // Ends a pan in progress, so later drags are ignored until the next mouse down.
    m_panning = 0;
    VCGraph::SetDisabled();
}

void VCZoomVerticesGraph::ClearDisabled()
{
    VCGraph::ClearDisabled();
}

void VCZoomVerticesGraph::DrawSelf(CGraphicManagerAbs& gm)
{
    EraseBG(gm);
    if (m_graphData != nullptr) {
        std::vector<VCPoint<short>> points = CurvePoints();
        // The view offset is rounded once and added to every point, so the curve moves without
        // changing shape: a view of 12.4 and -3.0 shifts it by 12 and -3.
        const short dh = static_cast<short>(std::lround(m_view[0])), dv = static_cast<short>(std::lround(m_view[1]));
        for (VCPoint<short>& p : points)
            p = VCPoint<short>(static_cast<short>(p.h + dh), static_cast<short>(p.v + dv));
        m_graphData->GetPoints() = points;
        m_graphData->SetDrawableRect(m_plotRect);
        m_graphData->Draw();
    }
    DrawDependents(gm);
}

void VCZoomVerticesGraph::UpdatePointerSelf(unsigned long)
{
    SetRefresh();
}

BUFFER_HEADER* VCZoomVerticesGraph::MouseDownSelf(VCEventData*, VURect<double>*, bool& handled)
{
    handled = true;
    m_panning = 1;
    return nullptr;
}

BUFFER_HEADER* VCZoomVerticesGraph::MouseDragSelf(VCEventData*, double dh, double dv, VURect<double>*)
{
    // Only a drag that began with MouseDownSelf on this graph moves the view.
    if (m_panning == 0)
        return nullptr;
    // Summed as doubles and rounded only when drawn, so several drags of less than a pixel still
    // add up.
    m_view[0] += dh;
    m_view[1] += dv;
    SetRefresh();
    return nullptr;
}

BUFFER_HEADER* VCZoomVerticesGraph::MouseUpSelf(VCEventData*)
{
    m_panning = 0;
    return nullptr;
}

void VCZoomVerticesGraph::DrawDependents(CGraphicManagerAbs& gm)
{
    VCGraph::DrawDependents(gm);
}

// Markers.

CMarker_X::CMarker_X(CStandardGUI_X* gui)
    : cControl_X(gui),
      m_size16(0),
      m_grabbed(0),
      m_focused(0),
      m_reserved1(0),
      m_reserved2(0),
      m_centerH(0),
      m_centerV(0),
      m_width(0),
      m_height(0),
      m_index(0),
      m_reserved3(0),
      m_home(nullptr)
{
    SetCopier(&cControl_X::CopyOf<CMarker_X>);
}

CMarker_X::~CMarker_X() {}

void CMarker_X::SetSelectionSelf(long selection)
{
    // After the base has taken the selection, the home gives this marker the focus, which also
    // lights its image.
    cControl_X::SetSelectionSelf(selection);
    if (m_home != nullptr)
        m_home->UpdateMarkersFocus(this, true);
}

void CMarker_X::FinishCreateSelf()
{
    // Keeps the described rectangle, since UpdateControlRect overwrites m_generalRect1. A marker
    // without a home is centred on this copy.
    m_boundsInHome = m_generalRect1;
    if (m_gui != nullptr && m_gui->GetGM() != nullptr) {
        m_gui->GetGM()->LoadTexture(m_normalImage);
        m_gui->GetGM()->LoadTexture(m_selectedImage);
        // Must precede UpdateControlRect, which needs the size and replaces the rectangle that the
        // size may come from.
        CalcMarkerSize(*m_gui->GetGM());
    }
    UpdateControlRect();
}

voXML::CXMLElement* CMarker_X::WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM*) const
{
    if (parent != nullptr) {
        m_normalImage.WriteToXML(parent);
        m_selectedImage.WriteToXML(parent);
    }
    return parent;
}

void CMarker_X::ReadFromXMLSelf(const voXML::CXMLElement*, cALGORITHM*)
{
    // The two images already read become the normal and the selected picture, and the general
    // slots are emptied.
    m_normalImage = m_image1;
    m_selectedImage = m_image2;
    m_image1 = m_image2 = CVOImage();
}

void CMarker_X::CalcMarkerSize(CGraphicManagerAbs& gm)
{
    // The described rectangle gives the size unless the normal image loads, in which case the
    // image's own size replaces it.
    m_width = m_generalRect1.Width();
    m_height = m_generalRect1.Height();
    if (gm.LoadTexture(m_normalImage)) {
        m_width = m_normalImage.GetBoundRect().Width();
        m_height = m_normalImage.GetBoundRect().Height();
    }
    m_size16 = static_cast<int16_t>(std::max(m_width, m_height));
}

// Places the marker from its parameters' current values and never changes them. Whatever alters a
// value must call this afterwards for the rectangles to follow.
void CMarker_X::UpdateControlRect()
{
    VCGraph* graph = GraphOf(m_home);
    if (m_home == nullptr) {
        m_centerH = (m_boundsInHome.left + m_boundsInHome.right) / 2;
        m_centerV = (m_boundsInHome.top + m_boundsInHome.bottom) / 2;
    } else {
        // A graph's markers live in its plot area, which can be smaller than the control; other
        // homes offer their whole bounds.
        const VURect<short> bounds = graph != nullptr ? graph->m_plotRect : m_home->GetBoundsRect();
        const long horizontal = FindRegistration(eRegisterMouseHorizontal);
        const long vertical = FindRegistration(eRegisterMouseVertical);
        // A direction without a parameter stays at the middle.
        double hFraction = 0.5, vFraction = 0.5;
        if (horizontal >= 0) {
            const sCONTROL_PARAM* p = GetParam(static_cast<size_t>(horizontal));
            // On a graph the place comes from the real-world value on the graph's axis, so a
            // marker sits under the matching part of the curve even if its own scale differs.
            // Elsewhere the parameter's own range decides.
            hFraction = graph != nullptr && p != nullptr
                            ? graph->HorizontalFraction(p->m_realWorld[m_gui->GetAlg()->m_activeSetup])
                            : GetStateFraction(static_cast<size_t>(horizontal));
        }
        if (vertical >= 0) {
            double low = 0.0, high = 1.0;
            if (graph != nullptr && graph->m_verticalAxisParam >= 0) {
                graph->VerticalRange(low, high);
                // The state is placed on the axis parameter's range, undoing the calculation in
                // MoveMarkerOnAxes.
                vFraction = high != low ? Clamp01((GetState(static_cast<size_t>(vertical)) - low) / (high - low)) : 0.0;
            } else {
                vFraction = GetStateFraction(static_cast<size_t>(vertical));
            }
        }
        // The last pixel is left plus width less one: left 100, width 201 and a fraction of 0.25
        // give 150.
        m_centerH = static_cast<int32_t>(std::lround(bounds.left + hFraction * std::max(0, bounds.Width() - 1)));
        // Fraction 0 is the bottom row and 1 the top: with top 0 and bottom 101 they give 100 and
        // 0.
        m_centerV = static_cast<int32_t>(std::lround(bounds.bottom - 1 - vFraction * std::max(0, bounds.Height() - 1)));
    }
    // Halves are whole numbers, so a width of 15 around a centre at 50 runs from 43 to 58.
    m_markerRect.SetTopLeftWidthHeight(static_cast<short>(m_centerV - m_height / 2),
                                       static_cast<short>(m_centerH - m_width / 2), static_cast<short>(m_width),
                                       static_cast<short>(m_height));
    // Every rectangle is moved together, so that hit tests, selection and drawing agree on the
    // marker's place.
    m_generalRect1 = m_markerRect;
    m_generalRect2 = m_markerRect;
    m_selectionRect = m_markerRect;
    SetDrawableRect(m_markerRect);
}

bool CMarker_X::IsPointInsideSelf(const VCPoint<short>& where, VCEventData*) const
{
    return Contains(m_markerRect, where);
}

bool CMarker_X::DoYouIntersectSelf(const VURect<short>& rect, VCEventData*) const
{
    return Intersects(m_markerRect, rect);
}

VURect<short>* CMarker_X::GetSelectionBitmapRect()
{
    return &m_selectionRect;
}

void CMarker_X::DrawSelf(CGraphicManagerAbs& gm)
{
    // Values can change without a drag, so the place is worked out again before drawing.
    UpdateControlRect();
    // Focus, grab or selection each light the marker, but without a valid selected image the
    // normal one is drawn.
    const bool lit = (m_focused != 0 || m_grabbed != 0 || m_selected != 0) && m_selectedImage.IsValid();
    gm.DrawImage(lit ? m_selectedImage : m_normalImage, m_markerRect.TopLeft());
    m_lastDrawn = m_markerRect;
}

void CMarker_X::UpdatePointerSelf(unsigned long)
{
    // One request covers the place before the move and the second the place after it.
    SetRefresh();
    UpdateControlRect();
    SetRefresh();
}

BUFFER_HEADER* CMarker_X::MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled)
{
    handled = true;
    m_grabbed = 1;
    // Brings the centre up to date before the grab offset is measured from it.
    UpdateControlRect();
    if (valueRect != nullptr) {
        // The home's bounds are handed back as the area for the drag, or the marker's own
        // rectangle when it has no home.
        const VURect<short> bounds = m_home != nullptr ? m_home->GetBoundsRect() : m_generalRect1;
        *valueRect = VURect<double>(bounds.top, bounds.left, bounds.bottom, bounds.right);
    }
    if (event != nullptr) {
        // The distance from centre to pointer is kept so that the marker does not jump when
        // grabbed off centre. A negative one passes through uint32_t: -3 is stored as 4294967293
        // and MouseDragSelf casts it back to -3.
        m_reserved1 = static_cast<uint64_t>(static_cast<uint32_t>(event->Where().h - m_centerH));
        m_reserved2 = static_cast<uint64_t>(static_cast<uint32_t>(event->Where().v - m_centerV));
    }
    if (m_home != nullptr)
        m_home->UpdateMarkersFocus(this, true);
    SetRefresh();
    return nullptr;
}

BUFFER_HEADER* CMarker_X::MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect)
{
    // Without a home nothing can turn a position into values, so the base class handles the drag.
    if (m_home == nullptr || event == nullptr)
        return cControl_X::MouseDragSelf(event, dh, dv, valueRect);
    // The marker's centre follows the pointer, less where it was grabbed.
    const int32_t grabH = static_cast<int32_t>(static_cast<uint32_t>(m_reserved1));
    const int32_t grabV = static_cast<int32_t>(static_cast<uint32_t>(m_reserved2));
    // Uses the pointer's absolute place, not dh and dv, so rounding does not build up over a drag.
    // A pointer at 130 with a grab offset of 4 asks for a centre at 126.
    m_home->UpdateMarkersPosition(this, VCPoint<short>(static_cast<short>(event->Where().h - grabH),
                                                       static_cast<short>(event->Where().v - grabV)));
    return nullptr;
}

BUFFER_HEADER* CMarker_X::MouseUpSelf(VCEventData*)
{
    // Cleared before the home is told; the home then removes the focus too, so only a selection
    // can keep the marker lit.
    m_grabbed = 0;
    if (m_home != nullptr)
        m_home->UpdateMarkersRelease(this, true);
    SetRefresh();
    return nullptr;
}

BUFFER_HEADER* CMarker_X::KeySelf(VCEventData* event, bool& handled)
{
    if (m_home == nullptr)
        return cControl_X::KeySelf(event, handled);
    // The home sets handled, since it knows which directions have a parameter to step.
    m_home->UpdateMarkersKey(this, event->m_keyCode, handled);
    return nullptr;
}
