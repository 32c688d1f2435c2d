#pragma once
// The exact face on a plane, and the tools that work in a plane's 2D frame:
// edges drawn through a transform, a circle clipped to a plane face, and one
// mesh triangle tested against a plane face.
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "faces/KeptBoundary.h"
#include "geometry/Plane3d.h"

class Circle3d;

class PlaneFace : public InstSetFace {
public:
    PlaneFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~PlaneFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool MayIntersect(InstSetFace* other, bool reportTouching) override;
    Surface3d* GetSurface() override { return &plane; }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                          const void* b, double& paramScale,
                                          double& paramOffset) override;
    void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                          const Vector3d& direction, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool ClassifyCurve(Curve3d& curve, Surface3d* other, std::vector<ParamInterval>& inside,
                       std::vector<ParamInterval>& boundary) override;
    bool ContainsPoint(const Point3d& p) override;
    std::unique_ptr<CurveCurveIntersector> IntersectCurvePolyline(
        const Curve3d& curve, const Polyline3d& polyline) override;
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // The cylinder case of MayIntersect.
    bool MayIntersectCylinder(InstSetFace* cylinderFace, bool reportTouching);
    // Whether the mesh triangle crosses the face (or, with reportTouching,
    // touches it).
    bool TriangleIntersect(const Point3d& v0, const Point3d& v1, const Point3d& v2,
                           bool reportTouching);

    // The plane's frame: rows u, v, n from PerpendicularFrame(n).
    Transform3d Frame() const;
    // The exact rim that boundary edge i draws by chords when the edge
    // closes round the whole of it; null otherwise.
    const Curve3d* ClosedExactRim(size_t edge);

    Plane3d plane;

private:
    // The frame moved onto the plane, and the boundary drawn in it once for
    // the tolerances at hand.
    Transform3d InPlaneFrame() const;
    const std::vector<Edge2d*>& KeptRegion();

    vexil::detail::KeptBoundary keptBoundary;

    // The exact B-spline of a band's cap rim that a sampled boundary edge
    // stands for, built once per face.
    struct ExactRim;
    const std::vector<std::unique_ptr<ExactRim>>& PrepareRims();
    // Whether an exact rim lies near enough to p to decide; inside then says
    // whether p lies inside the face by it, held off it by the margin.
    bool InsideByExactRim(const Point3d& p, double margin, bool& inside);
    // Sets the inside of a closed curve right where it dips across an
    // exact rim beside a chord it does not meet.
    void AddRimDips(const Curve3d& curve, std::vector<ParamInterval>& inside);

    std::vector<std::unique_ptr<ExactRim>> rims;
    bool rimsTried = false;
};

// The 3D edge drawn through the transform with z dropped; null for a kind
// it does not know.
std::unique_ptr<Edge2d> MapEdgeTo2d(const Edge3d& edge, const Transform3d& transform);
// The angle intervals of a circle lying in the face's plane that lie inside
// the region of the edges; whether there is any.
bool ClipCircleToRegion(const Circle3d& circle, const std::vector<Edge3d*>& edges,
                        std::vector<ParamInterval>& out);
