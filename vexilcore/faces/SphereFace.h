#pragma once
// The exact face on a sphere. Its region is drawn in the longitude-latitude
// plane: boundary edges sampled into pieces, cut at the seam meridian and
// closed along the seam and the poles into loops with the region on their
// left.
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "faces/KeptBoundary.h"
#include "geometry/Polyline2d.h"
#include "geometry/Sphere3d.h"
#include "geometry/ThreadMemory.h"

class Circle3d;

namespace vexil::detail {
// Chart steps of a sphere of the given radius for lengths on it stated at
// unit size and the default tolerance: a latitude step is a length over r, a
// longitude step at a latitude a length over r cos(latitude) (held off zero
// at the poles); both follow the active tolerance, and stay bit for bit at
// unit size (powers of two).
struct ChartSteps {
    explicit ChartSteps(double radius);
    double Lat(double unitStep) const;
    double Lon(double unitStep, double lat) const;
    double ratio, meridian, radius;
};
}  // namespace vexil::detail

// The events of one clipped piece, in four sequences of one entry each;
// made for every curve classified, so kept in the thread's pool.
struct ClipRecord {
    static void* operator new(size_t size) { return vexil::detail::PoolTake(size); }
    static void operator delete(void* p, size_t size) noexcept { vexil::detail::PoolGive(p, size); }
    vexil::detail::PoolVector<Point3d> points3d;
    vexil::detail::PoolVector<int> codes;
    vexil::detail::PoolVector<double> params;
    vexil::detail::PoolVector<Point2d> points2d;
};

// The intervals of the clipped curve between each entering event and the
// leaving event after it; a stretch through the parameter origin is split
// at the period q.
void IntervalsFromRecords(const Curve3d& curve, std::vector<std::unique_ptr<ClipRecord>>& records,
                          double q, std::vector<ParamInterval>& out);

class SphereFace : public InstSetFace {
public:
    SphereFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~SphereFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    Surface3d* GetSurface() override { return &sphere; }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                          const void* b, double& paramScale,
                                          double& paramOffset) override;
    // A non-null unused pointer is read as the curve the edge is met with:
    // a great circle takes its normal as the polar axis.
    void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                          const Vector3d& direction, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool ContainsPoint(const Point3d& p) override;
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // The frame of the longitude-latitude chart about the centre. Its pole
    // is the axis of the face's first boundary circle, so that the rims of
    // caps, domes and zones are parallels, drawn exactly as lines of
    // constant latitude; world z when that axis is z or there is no circle.
    struct Chart {
        Vector3d x{1.0, 0.0, 0.0}, y{0.0, 1.0, 0.0}, z{0.0, 0.0, 1.0};
        bool turned = false;
    };
    const Chart& GetChart();
    // (longitude, latitude) of a point in the chart, and back.
    Point2d LonLat(const Point3d& q, const Chart& chart) const;
    Point3d OnChart(const Point2d& p);
    // Whether the edge is a circle about the chart's pole (within the
    // tolerance), and its latitude then.
    bool ParallelLatitude(const Edge3d& edge, const Chart& chart, double& lat) const;

    // Appends the longitude-latitude pieces of a circular arc or a polyline
    // in the world chart (pole along z); nothing for a null edge or any
    // other kind.
    void EdgeToLonLat(const Edge3d* edge, std::vector<std::unique_ptr<Edge2d>>& out) const;
    // The same in the given chart: a circle about its pole is a parallel,
    // its pieces at its exact latitude.
    void EdgeToChart(const Edge3d* edge, const Chart& chart,
                     std::vector<std::unique_ptr<Edge2d>>& out) const;
    // Simplifies and joins the pieces in place and, with close, closes them
    // along the seam and the poles. Every piece must be a Polyline2d.
    // A positive flatness is the simplification's own (in chart radians)
    // instead of the loops' 1e-7 at unit size.
    static void CloseLonLatLoops(std::vector<std::unique_ptr<Edge2d>>& pieces, bool close,
                                 double radius = 1.0, double flatness = 0.0);
    // The face's boundary loops, each tied to its source edge.
    void BuildLoops(std::vector<std::unique_ptr<Edge2d>>& out);
    // The same in the given chart.
    void BuildLoopsIn(const Chart& chart, std::vector<std::unique_ptr<Edge2d>>& out);

    // Appends the entering (+1), leaving (-1) and touching (0) events of
    // the clipped piece a crossing the boundary piece b.
    static void LonLatCrossings(Polyline2d& a, Polyline2d& b, ClipRecord& record,
                                double radius = 1.0);
    // One record per piece of the curve that meets the boundary; without
    // any, wholeInside tells whether the curve lies inside the region.
    void ClipCurve(const Edge3d* curve, std::vector<std::unique_ptr<ClipRecord>>& records,
                   bool& wholeInside);
    // Appends the angle intervals of a full circle inside the region; true
    // when the list holds any.
    bool CircleInsideIntervals(const Circle3d& circle, std::vector<ParamInterval>& out);
    // Whether two curves coincide within tolerance3d; false for polylines
    // and B-splines.
    bool CurvesCoincide(const Curve3d& a, const Curve3d& b) const;

    Sphere3d sphere;

private:
    // The face's loops in its chart, drawn once for the tolerances at hand.
    std::vector<std::unique_ptr<Edge2d>>& KeptLoops();

    Chart chart;
    bool chartReady = false;
    vexil::detail::KeptBoundary keptLoops;
};

// Whether a loop (its last point repeating the first) runs counter-clockwise.
// The radius is the sphere's, for the chart steps.
bool IsCounterClockwise2d(const Polyline2d& loop, double radius = 1.0);
// Whether p lies inside the loop or on it.
bool PointInLoop2d(const Point2d& p, const Polyline2d* loop, double radius = 1.0);
// The whole-sphere rectangle, counter-clockwise, id 0.
std::unique_ptr<Polyline2d> WholeSphereRectangle();
