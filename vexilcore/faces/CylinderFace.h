#pragma once
// The exact face on a circular cylinder. Region questions are answered in
// the unrolled strip of the face (arc length about the axis, height).
#include <memory>
#include <vector>

#include "faces/CylinderUnwrap.h"
#include "faces/InstSetFace.h"
#include "geometry/Cylinder3d.h"

class Circle3d;

class CylinderFace : public InstSetFace {
public:
    CylinderFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~CylinderFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool MayIntersect(InstSetFace* other, bool reportTouching) override;
    Surface3d* GetSurface() override { return &cylinder; }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                          const void* b, double& paramScale,
                                          double& paramOffset) override;
    void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                          const Vector3d& direction, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool ContainsPoint(const Point3d& p) override;
    bool IsOnBoundary(const Point3d& p) override;
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    bool MayIntersectCylinder(InstSetFace* other, bool reportTouching);
    // Inside by the line along the axis through p in the plane holding the
    // axis; a point on the axis is never inside.
    bool ContainsPointByAxisLine(const Point3d& p);
    void ClipUnwrappedPolyline(Polyline2d& polyline, std::vector<std::unique_ptr<Edge2d>>& pieces,
                               bool startsInside, std::vector<ParamInterval>& out);

    // The angle intervals of a circle about this face's axis lying in the
    // face, against the given edges; always true.
    bool CoaxialCircleIntervals(const std::vector<Edge3d*>& edges, const Circle3d& circle,
                                std::vector<ParamInterval>& out);

    // Empties out, then appends the edge's pieces in the strip of this
    // face's radius; always true.
    bool UnwrapEdge(const Edge3d& edge, const Transform3d& frame,
                    std::vector<std::unique_ptr<Edge2d>>& out);
    void UnwrapPolylineContinuous(const Polyline3d& polyline, const Transform3d& frame, double r,
                                  Polyline2d& out);
    // A whole ellipse of the cylinder, 33 points (129 for a very flat one).
    std::unique_ptr<Polyline2d> UnwrapEllipse(const Ellipse3d& ellipse);
    // The face's boundary in the frame: pieces per edge reversed by sense 1,
    // id 0, then closed along both seam lines. from, when given, receives
    // each piece's record edge (null for a closing piece).
    void UnwrappedBoundary(const Transform3d& frame, std::vector<std::unique_ptr<Edge2d>>& out,
                           std::vector<Vexil_Edge*>* from);

    Cylinder3d cylinder;
};

// The angle intervals of a circle between the crossings of the edges with
// its plane; startsInside: its angle 0 lies in the region. False when none.
bool CircleIntervalsFromCrossings(const std::vector<Edge3d*>& edges, const Circle3d& circle,
                                  bool startsInside, std::vector<ParamInterval>& out);

namespace vexil::detail {
// Whether p lies within tol of one of the face's boundary edges (circles,
// ellipses, lines and polylines; other kinds are not looked at).
bool NearBoundaryEdge(InstSetFace& face, const Point3d& p, double tol);
}  // namespace vexil::detail
