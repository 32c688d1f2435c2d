#pragma once
// The plane {p : normal . p = d}, and the kernel's classification of points,
// boxes and edges against a plane, with the routines that find where edges
// cross it.
#include <vector>

#include "geometry/Surface3d.h"

class Line3d;
class CircularArc3d;
class EllipticArc3d;
class Segment3d;
class BSplineEdge3d;
class Polyline3d;
struct OBB;

// Where an edge meets a plane: code 3 a crossing, 17 or 18 a touch at an end
// of the edge by the side the rest of the edge lies on.
struct PlaneEdgeHit {
    Point3d point{};
    int code = SideNothing;
};

class Plane3d : public Surface3d {
public:
    // Unit; zero for a plane built from collinear points.
    Vector3d normal{};
    double d = 0.0;

    Plane3d() = default;
    // Through three points, normal along (p2 - p1) x (p3 - p1).
    Plane3d(const Point3d& p1, const Point3d& p2, const Point3d& p3);
    // From a unit normal and a point on the plane.
    Plane3d(const Vector3d& unitNormal, const Point3d& point);
    Plane3d(const Vector3d& unitNormal, double offset) : normal(unitNormal), d(offset) {}
    Plane3d(const Plane3d&) = default;
    Plane3d& operator=(const Plane3d&) = default;

    void SetThroughLineAndPoint(const Line3d& line, const Point3d& q);

    int GetType() const override { return SurfacePlane; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    bool IsPointOn(const Point3d& p) const override;
    int ClassifyEdge(Edge3d& edge) const override;

    // tol <= 0 means the default band of 1e-6.
    int ClassifyPoints(const Point3d* points, int count, double tol) const;
    int ClassifyObb(const OBB& box) const;
    int ClassifyArc(CircularArc3d& arc) const;
    int ClassifyEllipticArc(EllipticArc3d& arc) const;

    // The crossings of edges with the plane, defined with the plane
    // intersector. Each routine answers whether it stored a hit.
    bool IntersectEdges(const std::vector<Edge3d*>& edges, std::vector<PlaneEdgeHit>& hits) const;
    bool IntersectSegment(const Segment3d& segment, std::vector<PlaneEdgeHit>& hits) const;
    bool IntersectArc(CircularArc3d& arc, std::vector<PlaneEdgeHit>& hits) const;
    bool IntersectEllipticArc(EllipticArc3d& arc, std::vector<PlaneEdgeHit>& hits) const;
    bool IntersectBSplineEdge(const BSplineEdge3d& edge, std::vector<PlaneEdgeHit>& hits) const;
    bool IntersectPolyline(const Polyline3d& polyline, std::vector<PlaneEdgeHit>& hits) const;

    // normal . p - d.
    double SignedDistance(const Point3d& p) const { return Dot(normal, p) - d; }
};
