#pragma once
// The infinite circular cylinder, with the quick classifications of points,
// boxes, edges and triangles that the face-pair test rejects or accepts
// with, and the recognition of a circle in a polyline around it.
#include <memory>
#include <vector>

#include "geometry/Line3d.h"
#include "geometry/Surface3d.h"

class CircularArc3d;
struct OBB;

class Cylinder3d : public Surface3d {
public:
    Line3d axis;
    double radius = 0.0;

    Cylinder3d() = default;
    Cylinder3d(const Line3d& axisLine, double r) : axis(axisLine), radius(r) {}
    Cylinder3d(const Cylinder3d&) = default;
    Cylinder3d& operator=(const Cylinder3d&) = default;

    int GetType() const override { return SurfaceCylinder; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    bool IsPointOn(const Point3d& p) const override;
    int ClassifyEdge(Edge3d& edge) const override;

    // A negative tol means the default band of 1e-8; 0 is used as it is.
    int ClassifyPoints(const Point3d* points, int count, double tol) const;
    int ClassifyObb(const OBB& box) const;
    int ClassifySegment(const Segment3d& segment) const;
    int ClassifyArc(const CircularArc3d& arc) const;
    int ClassifyTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2) const;
    // The arc of the cylinder's cross-section that the points run along, or
    // null when they do not lie in one cross-section.
    std::unique_ptr<CircularArc3d> ArcFromPolyline(const std::vector<Point3d>& points) const;
};
