#pragma once
// A single point seen as a curve: the isolated touching point of two
// surfaces, and the closest point of the distance code.
#include "geometry/Curve3d.h"

class PointCrv3d : public Curve3d {
public:
    Point3d point{};

    explicit PointCrv3d(const Point3d& p) : point(p) {}
    PointCrv3d(const PointCrv3d&) = default;
    PointCrv3d& operator=(const PointCrv3d&) = default;

    int GetKind() const override { return CurvePoint; }
    // The point, whatever t is.
    Point3d& Evaluate(Point3d& out, double t) const override;
    // A point has no derivatives: false, nothing written.
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    const Point3d& Origin() const override { return point; }
    bool IsExact() const override { return true; }
};
