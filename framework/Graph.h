// Graph primitives: the graph-data objects a graph control draws (made by the draw-class factory
// from a parameter's DrawClass), the owner of a graph's markers, and the graph controls. Drawing is
// the framework library's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Control.h"
#include "GuiBase.h"
#include "VorlaAPI.h"
#include "VorlaTypes.h"
#include "voXML.h"

class CMarker_X;

// The x of a graph point runs from 0 (the left end of the graph's axis) to this (the right end):
// the extent the program hands VUInit_ZPlain_Axes when it fills the points.
constexpr double kGraphPointsExtent = 500.0;

// A key as the marker home receives it (the platform's virtual key code).
typedef int32_t VEKeyCode;

// A point of a polygon.
struct sPointDescription
{
    VCPoint<double> point;
    VCRGBAColor color;
};

// A line of a line series.
struct sLineDescription
{
    VCPoint<double> from;
    VCPoint<double> to;
    VCRGBAColor color;
    double thickness = 1.0;
};

// What a graph draws: a drawable with the points the graph gave it (in the view), drawn into the
// drawing context given when it was finished.
class VORLA_API VCGraphData : public CDrawable, public CXMLable
{
public:
    VCGraphData() : m_gm(nullptr) {}
    VCGraphData(const VCGraphData&) = default;
    VCGraphData& operator=(const VCGraphData&) = default;
    ~VCGraphData() override;

    virtual void FinishCreate(CGraphicManagerAbs* gm);  // 7
    virtual VCGraphData* Clone() const;                 // 8
    virtual void DrawSelf() {}                          // 9

    void Draw()
    {
        if (!IsHidden())
            DrawSelf();
    }

    // The library's: the points to draw, in the view.
    std::vector<VCPoint<short>>& GetPoints() { return m_points; }

    std::string m_type;  // the DrawClass type
    std::string m_dataType;
    std::vector<VCPoint<short>> m_points;
    CGraphicManagerAbs* m_gm;  // not owned
};

class VORLA_API VCDrawGraph_ColorRect : public VCGraphData
{
public:
    VCGraphData* Clone() const override { return new VCDrawGraph_ColorRect(*this); }
    // Fills the drawable rectangle.
    void DrawSelf() override;
    void SetFillColor(VCRGBAColor& color) { m_fillColor = color; }

    VCRGBAColor m_fillColor;
};

class VORLA_API VCDrawGraph_Polygon : public VCGraphData
{
public:
    VCDrawGraph_Polygon() : m_closed(1), m_thickness(1) {}
    VCGraphData* Clone() const override { return new VCDrawGraph_Polygon(*this); }
    // The outline through the points, closed.
    void DrawSelf() override;
    sPointDescription& GetPoint(unsigned long i) { return m_pointDescriptions[i]; }
    VCRGBAColor GetOutlineColor() const { return m_outlineColor; }

    std::vector<sPointDescription> m_pointDescriptions;
    std::vector<sPointDescription> m_drawnPoints;
    uint8_t m_closed;
    int32_t m_thickness;
    VCRGBAColor m_outlineColor;
};

class VORLA_API VCDrawGraph_LineStrip : public VCGraphData
{
public:
    VCDrawGraph_LineStrip() : m_antialias(0), m_skipOutside(1), m_reserved(0), m_thickness(1) {}
    VCGraphData* Clone() const override { return new VCDrawGraph_LineStrip(*this); }
    // A line through the points in order.
    void DrawSelf() override;
    void SetLineColor(VCRGBAColor color) { m_lineColor = color; }

    uint8_t m_antialias;
    uint8_t m_skipOutside;  // points outside the drawable rectangle are held to its edge
    uint8_t m_reserved;
    int32_t m_thickness;
    VCRGBAColor m_lineColor;
};

class VORLA_API VCDrawGraph_SurroundScope : public VCDrawGraph_LineStrip
{
public:
    VCDrawGraph_SurroundScope() : m_channels(2) {}
    VCGraphData* Clone() const override { return new VCDrawGraph_SurroundScope(*this); }

    int32_t m_channels;
};

class VORLA_API VCDrawGraph_Text : public VCGraphData
{
public:
    VCGraphData* Clone() const override { return new VCDrawGraph_Text(*this); }
    // Each text at its point.
    void DrawSelf() override;

    std::vector<std::string> m_texts;
};

class VORLA_API VCDrawGraph_ClippedTexture : public VCGraphData
{
public:
    VCDrawGraph_ClippedTexture()
        : m_clipH(1), m_clipV(1), m_width(0), m_height(0), m_sourceH(0), m_sourceV(0), m_offsetH(0), m_offsetV(0),
          m_frames(0), m_resID(-1), m_reserved(0)
    {
    }
    VCGraphData* Clone() const override { return new VCDrawGraph_ClippedTexture(*this); }

    uint8_t m_clipH;
    uint8_t m_clipV;
    int32_t m_width;
    int32_t m_height;
    int16_t m_sourceH;
    int16_t m_sourceV;
    int16_t m_offsetH;
    int16_t m_offsetV;
    int16_t m_frames;
    int16_t m_resID;
    uint64_t m_reserved;
};

class VORLA_API VCDrawGraph_GradientPipe : public VCGraphData
{
public:
    VCDrawGraph_GradientPipe() : m_reserved1(0), m_reserved2(0), m_reserved3(0), m_width(1), m_a(0), m_b(0), m_c(0), m_d(0) {}
    VCGraphData* Clone() const override { return new VCDrawGraph_GradientPipe(*this); }
    unsigned long size() const
    {
        return static_cast<unsigned long>(m_colors.size() < m_positions.size() ? m_colors.size() : m_positions.size());
    }

    std::vector<int32_t> m_colors;
    std::vector<int32_t> m_positions;
    uint64_t m_reserved1;
    uint64_t m_reserved2;
    uint64_t m_reserved3;
    int32_t m_width;
    int32_t m_a;
    int32_t m_b;
    int32_t m_c;
    int32_t m_d;
};

class VORLA_API VCDrawGraph_LineSeries : public VCGraphData
{
public:
    VCGraphData* Clone() const override { return new VCDrawGraph_LineSeries(*this); }
    void DrawSelf() override;
    sLineDescription& GetLine(unsigned long i) { return m_lines[i]; }

    std::vector<sLineDescription> m_lines;
};

// Makes the graph-data object of a DrawClass type that the library knows ("DrawColorRect",
// "DrawPolygon", "DrawLineStrip", "DrawSurroundScope", "DrawText", "DrawClippedTexture",
// "DrawGradientPipe", "DrawLineSeries"), or null.
VORLA_API VCGraphData* VMCreateDrawClass(const std::string& type);

// The owner of a graph's markers: it keeps them in its bounds and hears when they move.
class VORLA_API VCMarkerHome
{
public:
    VCMarkerHome() : m_masterMarker(-1), m_focusedMarker(-1), m_reserved(0) {}
    VCMarkerHome(const VCMarkerHome&) = default;
    VCMarkerHome& operator=(const VCMarkerHome&) = default;

    virtual ~VCMarkerHome();                                                               // 0
    virtual void UpdateMarkersRelease(CMarker_X* marker, bool released);                  // 1
    virtual void RequestGraphicRefresh() {}                                                // 2
    virtual void UpdateMarkersFocus(CMarker_X* marker, bool focused);                     // 3
    // Moves the marker by a fraction of the bounds (h, v).
    virtual void UpdateMarkersPosition(CMarker_X* marker, double dh, double dv);          // 4
    // Moves the marker's centre to the point (view coordinates), held inside the bounds.
    virtual void UpdateMarkersPosition(CMarker_X* marker, VCPoint<short> where);          // 5
    virtual void UpdateMarkersKey(CMarker_X* marker, VEKeyCode key, bool& handled);       // 6
    // Numbers the markers in their order.
    virtual void UpdateMarkersIndex();                                                     // 7
    virtual void SetMasterMarker(long index);                                              // 8
    virtual long GetMasterMarker();                                                        // 9

    VURect<short> GetBoundsRect() const { return m_bounds; }
    void SetBoundsRect(const VURect<short>& bounds) { m_bounds = bounds; }
    // The library's: the markers it owns (not owned), in index order.
    std::vector<CMarker_X*>& GetMarkers() { return m_markers; }

    int32_t m_masterMarker;
    int32_t m_focusedMarker;
    int32_t m_reserved;
    VURect<short> m_bounds;  // in the view
    std::vector<CMarker_X*> m_markers;
};

// A graph control: its lead parameter's curve (drawn by the draw class of the parameter) over its
// background, then its markers.
class VORLA_API VCGraph : public cControl_X, public VCMarkerHome
{
public:
    explicit VCGraph(CStandardGUI_X* gui);
    VCGraph(const VCGraph&) = default;
    VCGraph& operator=(const VCGraph&) = default;
    ~VCGraph() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    // Bitmap 1 the background, PlotRect, VerticalAxis.
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    bool IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const override;   // 21
    // A selection rectangle never selects a graph.
    bool DoYouIntersectSelf(const VURect<short>&, VCEventData*) const override { return false; } // 22
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    // Draws the markers.
    virtual void DrawDependents(CGraphicManagerAbs& gm);                                       // 47

    // The library's: where the marker home places a marker of the graph (view coordinates): its
    // parameters take the axes' values under the point.
    void MoveMarkerOnAxes(CMarker_X* marker, VCPoint<short> where);

    // The axes: where a real-world value of the graph parameter's scale lies across the plot (0 at
    // the left, 1 at the right; logarithmic for a logarithmic scale), and back.
    double HorizontalFraction(double realWorld) const;
    double RealWorldAtHorizontal(double fraction) const;
    // The curve of the active setup as the graph draws it: its points in the view (x from 0 to
    // kGraphPointsExtent across the plot, y a state of the vertical axis from its bottom).
    std::vector<VCPoint<short>> CurvePoints() const;
    // The vertical axis: the state range of the VerticalAxis parameter (0 to 1 without one).
    void VerticalRange(double& lowest, double& highest) const;

    VURect<short> m_plotRect;   // in the view
    VURect<short> m_drawnPlot;
    int32_t m_verticalAxisParam;  // parameter index, -1 for none
    CVOImage m_background;
    VCGraphData* m_graphData;  // the curve's draw class (the GUI owns it)

protected:
    virtual void EraseBG(CGraphicManagerAbs& gm);  // 48
};

// A graph whose view of its data can be zoomed and moved.
class VORLA_API VCZoomVerticesGraph : public VCGraph
{
public:
    explicit VCZoomVerticesGraph(CStandardGUI_X* gui);
    VCZoomVerticesGraph(const VCZoomVerticesGraph&) = default;
    VCZoomVerticesGraph& operator=(const VCZoomVerticesGraph&) = default;
    ~VCZoomVerticesGraph() override;

    void FinishCreateSelf() override;                                                          // 8
    voXML::CXMLElement* WriteToXMLSelf(voXML::CXMLElement* parent, cALGORITHM* algorithm) const override; // 9
    void ReadFromXMLSelf(const voXML::CXMLElement* element, cALGORITHM* algorithm) override;  // 10
    bool IsPointInsideSelf(const VCPoint<short>& where, VCEventData* event) const override;   // 21
    void SetDisabled() override;                                                               // 24
    void ClearDisabled() override;                                                             // 25
    void DrawSelf(CGraphicManagerAbs& gm) override;                                            // 29
    void UpdatePointerSelf(unsigned long state) override;                                      // 30
    BUFFER_HEADER* MouseDownSelf(VCEventData* event, VURect<double>* valueRect, bool& handled) override; // 40
    // Dragging the background moves the view of the data.
    BUFFER_HEADER* MouseDragSelf(VCEventData* event, double dh, double dv, VURect<double>* valueRect) override; // 41
    BUFFER_HEADER* MouseUpSelf(VCEventData* event) override;                                   // 42
    void DrawDependents(CGraphicManagerAbs& gm) override;                                      // 47

    // The marker-home part asks the control to redraw.
    void RequestGraphicRefresh() override { cControl_X::SetRefresh(); }

    int32_t m_zoomLevel;
    VURect<short> m_zoomRect;
    uint8_t m_zooming;
    uint8_t m_panning;
    uint8_t m_reserved1;
    VURect<short> m_visibleRect;
    uint64_t m_reserved2;
    double m_view[17];  // the library's: offsets and scales of the view
};

// A range of a zoomed graph: the data's bounds and the view's.
struct VCGraphZoomRange
{
    VCGraphZoomRange() : dataLeft(0), dataTop(0), dataRight(1), dataBottom(1), viewLeft(0), viewTop(0), viewRight(1), viewBottom(1) {}
    VCGraphZoomRange(const VCGraphZoomRange& other) = default;
    VCGraphZoomRange& operator=(const VCGraphZoomRange& other) = default;

    double dataLeft, dataTop, dataRight, dataBottom;
    double viewLeft, viewTop, viewRight, viewBottom;
};
