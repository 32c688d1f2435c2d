#pragma once
// The kernel's approximate curve: vertices joined by straight segments, open
// or closed, at the same time an edge and a curve over [0, 1]. The parameter
// is spread evenly over the segments whatever their lengths: segment k covers
// [k / S, (k + 1) / S].
#include <list>
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Curve3d.h"

namespace vexil::detail {
// The edge side of a polyline transforms into a new polyline while its curve
// side answers null; this layer keeps the two Transformed apart.
class PolylineEdgeSide : public Edge3d {
public:
    std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const final {
        return TransformedEdge(transform);
    }

protected:
    PolylineEdgeSide() = default;
    PolylineEdgeSide(const PolylineEdgeSide&) = default;
    PolylineEdgeSide& operator=(const PolylineEdgeSide&) = default;
    virtual std::unique_ptr<Edge3d> TransformedEdge(const Transform3d* transform) const = 0;
};
}  // namespace vexil::detail

class Polyline3d : public vexil::detail::PolylineEdgeSide, public Curve3d {
public:
    std::vector<Point3d> points;
    // A closing segment joins the last vertex to the first.
    bool closed = false;
    // Filled once by the distance code with the polyline's box and kept;
    // null after every constructor but the copy.
    std::unique_ptr<Box3d> box;

    // No vertices; its user inserts them before any query.
    Polyline3d() = default;
    // An empty input becomes one vertex at the origin, closed.
    Polyline3d(const Point3d* vertices, int count, bool isClosed);
    Polyline3d(std::vector<Point3d> vertices, bool isClosed);
    Polyline3d(const std::list<Point3d>& vertices, bool isClosed);
    Polyline3d(const Polyline3d& other);
    Polyline3d& operator=(const Polyline3d& other);
    ~Polyline3d() override;

    int GetKind() const override { return CurvePolyline; }
    Point3d& Evaluate(Point3d& out, double t) const override;
    // first is the chord of the segment holding t (t = 1: the last one), not
    // scaled by the segment count; second is never written.
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;

    // Edge side.
    const Curve3d& GetCurve() const override { return *this; }
    void TangentAt(const Point3d& p, Vector3d& out) const override;
    double StartParam() const override { return 0.0; }
    double EndParam() const override { return 1.0; }

    // Curve side.
    // Exact only for points on the polyline: the distance from the nearest
    // segment's first vertex is used, not the projection.
    double ParamOfPoint(const Point3d& p) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    const Point3d& Origin() const override;

    int SegmentCount() const;
    // Farthest-vertex reduction of an open polyline of more than ten vertices.
    void Simplify(double tol);
    // Index of the open segment (the closing one is never a candidate) nearest
    // to p; a vertex that coincides with p answers its own segment at once.
    int NearestSegment(const Point3d& p) const;
    // Smallest distance from p to the segments, the closing one included.
    double DistanceToPoint(const Point3d& p) const;

protected:
    std::unique_ptr<Edge3d> TransformedEdge(const Transform3d* transform) const override;

private:
    void AddDefaultPoint();
    void SimplifyRange(size_t first, size_t last, double tol, std::vector<Point3d>& out) const;
    // Index of the vertex after vertex k along the polyline.
    size_t Next(size_t k) const;
};
