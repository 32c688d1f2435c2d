#pragma once
// The face on an extrusion: a planar profile swept along a direction. Pairs
// with a plane holding the direction, a parallel cylinder or a parallel
// extrusion come down to straight ruling lines, each classified in the
// face's unrolled plane (profile parameter, height); spheres, cones, tori,
// extrusions that cross or are not both B-splines, and planes aslant a
// B-spline band go through the field pair test; a plane aslant an elliptic
// band is cut in its exact section; a tube aslant a plain band is met ruling
// by ruling in closed form.
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Plane3d.h"

class PlaneFace;
class CylinderFace;

class ExtrudeFace : public InstSetFace {
public:
    ExtrudeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~ExtrudeFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    // The boundary through the frame face's unrolled plane, each piece with
    // the region on its left; nothing unless the frame face is an extrusion.
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    Surface3d* GetSurface() override { return surface.get(); }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    // The intervals of a polyline on the surface inside the region, met
    // with the boundary in the unrolled plane (a closed profile's seam
    // crossed by the region's copies one period on).
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // The plane of a profile lying across the direction d (unit); false for
    // a profile that is not planar there or of a kind without a plane.
    static bool ProfilePlane(const Curve3d& profile, Plane3d& plane, const Vector3d& d);
    // The inside intervals of a line along the direction, in its own
    // parameter; false, out untouched, when the face cannot classify it.
    bool ClassifyRulingLine(const Line3d& ruling, std::vector<ParamInterval>& out);
    // Appends the unrolled points (profile parameter, height) as open 2D
    // polylines, cut where they cross the seam of a closed local profile;
    // false (one uncut polyline) for an open profile or none.
    bool SplitAtProfileSeam(const Curve3d* localProfile, const std::vector<Point2d>& points,
                            std::vector<std::unique_ptr<Edge2d>>& out) const;

    uint8_t IntersectPlaneFace(PlaneFace& other, bool reportTouching,
                               std::vector<Edge3d*>* pieces);
    // A plane across the direction against a plain band (two caps across
    // the direction, at most a seam between them): the section by the plane
    // classified on the plane face; a cap in the plane only touches it.
    // Other faces are left to the triangle trees.
    // 1 crossing (or touch when reported), 0 apart, -1 when the mesh must decide.
    int IntersectPlaneOblique(PlaneFace& other, bool reportTouching);
    // A plane aslant a plain elliptic or circular band: the exact section
    // ellipse between the caps, classified on the plane face; one that only
    // touches the face crosses where an edge by the rims runs through the
    // other part's solid deeper than the tolerance. -1 for other faces (left
    // to the triangle trees).
    int IntersectPlaneSection(PlaneFace& other, bool reportTouching,
                              std::vector<Edge3d*>* pieces);
    uint8_t IntersectPlaneAcross(PlaneFace& other, const Plane3d& profilePlane,
                                 bool reportTouching);
    // The planes of the two caps of a plain band; false for any other face.
    bool BandCaps(Plane3d caps[2]);
    uint8_t IntersectCylinderFace(CylinderFace& other, bool reportTouching,
                                  std::vector<Edge3d*>* pieces);
    // A tube (a cylinder face between two whole rims) aslant the rulings of
    // a plain band: each ruling meets the cylinder in closed form, searched
    // over the profile. 1 crossing (or within the tolerance when touching is
    // reported), 0 not, -1 for faces of other shapes (left to the meshes).
    int IntersectTubeAslant(CylinderFace& other, bool reportTouching);
    uint8_t IntersectExtrudeFace(ExtrudeFace& other, bool reportTouching,
                                 std::vector<Edge3d*>* pieces);
    // The field pair test, and where it finds nothing, a boundary edge of
    // either face passing through the other.
    uint8_t ByFieldOrEdges(InstSetFace& other, bool reportTouching,
                           std::vector<Edge3d*>* pieces);

    // The direction brought to unit length: heights and ruling lines are
    // measured along it whatever length the host gave.
    const Vector3d& Direction() const { return unitDirection; }

    std::unique_ptr<ExtrudeSurf3d> surface;

private:
    // The face's own unrolled plane and its boundary drawn there, built
    // once: the pair tests ask a face about many points.
    struct Chart;
    const Chart* PrepareChart();

    Vector3d unitDirection{};
    std::unique_ptr<Chart> ownChart;
    bool chartTried = false;
};
