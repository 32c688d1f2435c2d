#pragma once
// The single-nappe circular cone: the points ahead of the apex along the
// axis whose direction from the apex makes halfAngle with the axis. Points
// behind the apex belong to no part of it.
#include "geometry/Surface3d.h"

class Segment3d;
class EllipticArc3d;
class Polyline3d;
struct Transform3d;

class Cone3d : public Surface3d {
public:
    Point3d apex{};
    // Unit, from the apex into the nappe.
    Vector3d axis{};
    double halfAngle = 0.0;

    // Codes of ClassifyPoint; they are not SideCode values.
    static constexpr int kOn = 0;
    static constexpr int kOutside = 1;
    static constexpr int kInside = -1;
    static constexpr int kBehind = 2;

    Cone3d() = default;
    Cone3d(const Point3d& a, const Vector3d& unitAxis, double angle)
        : apex(a), axis(unitAxis), halfAngle(angle) {}
    Cone3d(const Cone3d&) = default;
    Cone3d& operator=(const Cone3d&) = default;

    int GetType() const override { return SurfaceCone; }
    bool NormalAt(const Point3d& p, Vector3d& n) const override;
    bool IsPointOn(const Point3d& p) const override;
    int ClassifyEdge(Edge3d& edge) const override;

    int ClassifyPoint(const Point3d& p) const;
    int ClassifySegment(const Segment3d& segment) const;
    int ClassifyEllipticArc(EllipticArc3d& arc) const;
    int ClassifyPolyline(const Polyline3d& polyline) const;
    Transform3d& WorldToLocal(Transform3d& out) const;

private:
    // The largest value along the segment of w.axis - cos(halfAngle) |w|,
    // w the offset from the apex: positive where the segment is inside.
    double MaxInsideMargin(const Segment3d& segment) const;
    // Whether the axis ray meets the inside of the arc's corner rectangle.
    bool AxisPierces(const EllipticArc3d& arc) const;
};
