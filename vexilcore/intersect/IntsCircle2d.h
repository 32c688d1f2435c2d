#pragma once
// Intersectors fixed on a full circle or on a circular arc; results are
// points in the curves' plane.
#include <vector>

#include "geometry/Circle2d.h"
#include "intersect/Intersector.h"

class Segment2d;

class IntsCircle2d : public Intersector {
public:
    explicit IntsCircle2d(Circle2d& fixed);
    ~IntsCircle2d() override;
    void Reset() override;

    bool IntersectSegment2d(Segment2d& segment);
    // Status 6 without points for coincident circles; no box test.
    bool IntersectCircle2d(const Circle2d& other);
    // 0 for status 0, the points for status 2, 1 for any other status.
    int CountPoints() const;

    Circle2d* circle;
    std::vector<Point2d> points;
};

class IntsCircularArc2d : public Intersector {
public:
    explicit IntsCircularArc2d(CircularArc2d& fixed);
    ~IntsCircularArc2d() override;
    void Reset() override;

    // Segments and circular or elliptic arcs; other kinds leave the state as
    // it was and give false.
    bool IntersectEdge2d(Edge2d& edge);
    bool IntersectSegment2d(Segment2d& segment);
    // Status 6 with the two ends of the common piece (lower angle of the
    // fixed arc first) when both arcs lie on one circle.
    bool IntersectCircularArc2d(CircularArc2d& other);

    CircularArc2d* arc;
    std::vector<Point2d> points;
};
