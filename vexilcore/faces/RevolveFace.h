#pragma once
// The exact face on a surface of revolution. Partners sharing its axis meet
// it in parallels, found in one meridian plane and classified on both faces
// in angle intervals; every other partner goes to the field pair test. The
// region is drawn in the periodic square (angle about the axis, profile
// parameter), each boundary piece carrying in its id the side on which the
// region lies (0 left, 1 right).
#include <functional>
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "faces/KeptBoundary.h"
#include "geometry/RevolveSurf3d.h"
#include "intersect/RevolutionPatch.h"

class Circle3d;
class Plane3d;
class PlaneFace;
class SphereFace;
class CylinderFace;
class ConeFace;
class TorusFace;
class ExtrudeFace;

class RevolveFace : public InstSetFace {
public:
    RevolveFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~RevolveFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    // Two faces on one surface of revolution take the intersecting road.
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    Surface3d* GetSurface() override { return surface.get(); }
    // Marched on the exact surface; on the record's triangle tree where
    // the surface cannot be read.
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    // Strictly inside the region, in the face's exact chart; a face without
    // boundary edges holds its whole surface.
    bool ContainsPoint(const Point3d& p) override;
    // The intervals of the polyline's [0, 1] inside the region, the polyline
    // and the boundary drawn in the exact chart.
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // The pair handlers; each hands the pair to the field pair test
    // (IntersectByField) when the partner does not share the axis.
    bool IntersectPlaneFace(PlaneFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    bool IntersectCylinderFace(CylinderFace* other, bool reportTouching,
                               std::vector<Edge3d*>* pieces);
    bool IntersectSphereFace(SphereFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    bool IntersectConeFace(ConeFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    bool IntersectTorusFace(TorusFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    bool IntersectRevolveFace(RevolveFace* other, bool reportTouching,
                              std::vector<Edge3d*>* pieces);

    // The field pair test, and where it finds no crossing, a boundary edge
    // of either face passing through the other.
    bool ByField(InstSetFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    // The extrusion partner's field pair test, its grid on the band.
    bool ExtrusionByField(ExtrudeFace& band, bool reportTouching, std::vector<Edge3d*>* pieces);
    // Whether the two faces' meshes lie farther apart than the tolerance
    // and twice kNearReach of their chords' reach.
    bool MeshesApartBeyondReach(InstSetFace& other);
    // Whether a cone partner's apex lies in this face's solid beyond the
    // tolerance, beneath the face's region.
    bool ApexInside(InstSetFace& other);

    // The plane through the axis that holds the profile; false when the
    // profile is not planar through the axis.
    static bool MeridianPlane(const Curve3d& profile, const Line3d& axis, Plane3d& plane);
    // The meridian plane of this face's profile, holding the axis origin.
    bool ExactMeridian(Plane3d& plane) const;

    // The angle intervals of a circle about the axis lying inside the face;
    // whether there is any.
    bool CoaxialCircleIntervals(const Circle3d& circle, std::vector<ParamInterval>& out);
    // Moves the ends of a coaxial circle's angle intervals that the sampled
    // image of an elliptic boundary edge put off by the chords' sag onto the
    // circle's exact crossings with that edge.
    void SnapToEllipticEdges(const Circle3d& circle, std::vector<ParamInterval>& angles);
    // Appends the square pieces of an edge; sense 0 or 1 for a boundary
    // edge, -1 for a curve under test. frame maps world points into the
    // frame of the square's angle (z along the axis).
    void MapEdgeToSquare(const Edge3d& edge, int sense, std::vector<std::unique_ptr<Edge2d>>& out,
                         const Transform3d& frame, const Tolerance* tolerance) const;

    // The exact chart of the face: the angle about the axis, and the
    // profile parameter of the nearest profile point (run on beyond an
    // open profile's ends), an open profile's spread so that the stretch
    // the boundary spans fills the middle half of the square and what lies
    // far beyond stays clear of its sides.
    Point2d ChartPoint(const Point3d& p);

    std::unique_ptr<RevolveSurf3d> surface;

private:
    using SquareMap = std::function<Point2d(const Point3d&)>;
    void MapEdgeToSquareBy(const Edge3d& edge, int sense, std::vector<std::unique_ptr<Edge2d>>& out,
                           double linear, const SquareMap& square) const;
    // Builds the exact chart and the sided boundary drawn in it, once.
    bool PrepareChart();
    // The profile seen in the meridian half plane, built once; null when
    // it cannot be read.
    const vexil::detail::MeridianProfile* Picture();
    // False for a circle about the axis on the run-on of an open profile
    // past its ends, farther than the tolerance from the end: no part of
    // the face lies there.
    bool OnBoundedSurface(const Circle3d& circle);

    std::unique_ptr<vexil::detail::MeridianProfile> picture;
    bool chartTried = false, chartReady = false;
    double chartStart = 0.0, chartScale = 1.0;
    // The least speed of the profile parameter over its range.
    double chartLeastSpeed = 0.0;
    std::vector<std::unique_ptr<Edge2d>> chartBoundary;
    std::vector<Edge2d*> chartRegion;  // its pieces, nulls left out
    // The boundary in the frame of CoaxialCircleIntervals.
    vexil::detail::KeptBoundary coaxialBoundary;
};

namespace vexil::detail {
// Whether a boundary edge of x passes through y's surface inside y, clear
// of y's rim, beyond the tolerance on both sides of it.
bool EdgeCrossesFace(InstSetFace& x, InstSetFace& y);
// Whether the cone face passes through the other face about its apex: the
// apex lies a few tolerances off the other surface over that face, and one
// of the cone's rulings from it, within reach, meets the other surface
// inside the other face and comes out beyond on the other side.
bool ConeApexPassesThrough(ConeFace& cone, InstSetFace& across, double reach);
}  // namespace vexil::detail
