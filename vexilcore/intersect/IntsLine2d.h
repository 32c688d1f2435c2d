#pragma once
// Intersectors fixed on a straight 2D curve: an unbounded line (results are
// parameters on it) and a segment (results are points).
#include <vector>

#include "geometry/Line2d.h"
#include "geometry/SmallList.h"
#include "intersect/Intersector.h"

class Circle2d;
class Ellipse2d;
class CircularArc2d;
class EllipticArc2d;
class Polyline2d;

class IntsLine2d : public Intersector {
public:
    explicit IntsLine2d(Line2d& fixed);
    // Leaves the coincident segment as it is.
    void Reset() override;

    // Status 1 with the crossing's parameter, or 5 when the segment lies on
    // the line (then copied into coincidentSegment).
    bool IntersectSegment2d(Segment2d& segment);
    bool IntersectCircle2d(const Circle2d& circle);
    bool IntersectEllipse2d(Ellipse2d& ellipse);
    bool IntersectCircularArc2d(CircularArc2d& arc);
    bool IntersectEllipticArc2d(EllipticArc2d& arc);
    // The crossings with the non-degenerate pieces, ascending, a value
    // within 1e-9 of a stored one left out; pieces on the line add nothing.
    bool IntersectPolyline2d(Polyline2d& polyline);

    Line2d* line;
    Segment2d coincidentSegment;
    // Signed distances from the line's origin.
    SmallList<double, 4> parameters;
};

class IntsSegment2d : public Intersector {
public:
    explicit IntsSegment2d(Segment2d& fixed);
    ~IntsSegment2d() override;
    void Reset() override;

    // Segments and circular or elliptic arcs; other kinds leave the state as
    // it was and give false.
    bool IntersectEdge2d(Edge2d& edge);
    // Status 1 with the crossing, or 5 with the ends of a collinear overlap
    // ordered along the fixed segment.
    bool IntersectSegment2d(Segment2d& other);

    Segment2d* segment;
    std::vector<Point2d> points;
};
