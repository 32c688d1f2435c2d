#pragma once
// A chain of parameter-plane points, open or closed: the sampled form of
// boundary edges and curves, and the cached approximation of a 2D B-spline.
// It is an edge and, through its second base, a curve over [0, 1] whose
// parameter gives every piece the same share whatever its length. Geometric
// work goes through a lazily built list of Segment2d pieces, piece i always
// running from point i to point i + 1 (degenerate pieces included).
#include <memory>
#include <vector>

#include "geometry/Curve2d.h"
#include "geometry/Line2d.h"

class CircularArc2d;
class EllipticArc2d;

class Polyline2d : public Edge2d, public Curve2d {
public:
    Polyline2d(const Point2d* vertices, int count, bool isClosed);
    Polyline2d(const std::vector<Point2d>& vertices, bool isClosed);
    // Points, closed flag and id; no box, pieces or source edge.
    Polyline2d(const Polyline2d& other);
    ~Polyline2d() override;

    int GetKind() const override;
    // Moves the points, a cached non-empty box and built pieces alike.
    void Translate(const Point2d& v) override;
    Point2d& TangentAt(const Point2d& p, Point2d& out) override;
    int Locate(const Point2d& p) override;
    Point2d& StartPoint(Point2d& out) const override;
    // The last stored point, also for a closed polyline.
    Point2d& EndPoint(Point2d& out) const override;
    // Drops the pieces; they are rebuilt on demand.
    void Reverse() override;
    std::unique_ptr<Edge2d> Clone() const override;
    Box2d* ComputeBox() override;

    // Hits carry this polyline's parameter. overlaps, when given, receives
    // the parameter intervals of this polyline that lie along a segment
    // edge: the segment case fills it, and through it the B-spline case (its
    // cached polyline's pieces) and the polyline case (the other's pieces).
    // The circular and elliptic arc cases leave it alone.
    void IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                       std::vector<ParamInterval>* overlaps = nullptr) override;
    // Needs two points or more.
    Point2d& Evaluate(Point2d& out, double t) const override;

    // Builds the pieces once; nothing for fewer than two points.
    void BuildSegments();
    // Farthest-point reduction of an open polyline of more than ten points.
    void Simplify(double tol);
    // n - 1 pieces when open, n when closed.
    int SegmentCount() const;
    // The polyline parameter of line parameter s on piece i.
    double ParamOnPiece(int i, double s) const;

    std::vector<Point2d> points;
    bool closed = false;
    // Shelved when dropped: the polylines a face pair draws and drops build
    // their pieces again each time.
    using PieceList = std::vector<Segment2d>;
    std::unique_ptr<PieceList, vexil::detail::Shelved<PieceList>::Return> pieces;

private:
    void ReduceRange(size_t i, size_t j, double tolSquared, std::vector<Point2d>& out) const;
    void IntersectPieceSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits,
                               std::vector<ParamInterval>* overlaps);
    void IntersectPieceArc(CircularArc2d& arc, std::vector<EdgeHit2d>& hits);
    void IntersectPieceEllipticArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits);
    void IntersectPolyline(Polyline2d& other, std::vector<EdgeHit2d>& hits,
                           std::vector<ParamInterval>* overlaps);
};
