#pragma once
// Intersectors fixed on a full ellipse or on an elliptic arc; results are
// points in the curves' plane.
#include <vector>

#include "geometry/Ellipse2d.h"
#include "intersect/Intersector.h"

class Line2d;
class Segment2d;
class CircularArc2d;

class IntsEllipse2d : public Intersector {
public:
    explicit IntsEllipse2d(Ellipse2d& fixed);
    ~IntsEllipse2d() override;
    void Reset() override;

    bool IntersectLine2d(Line2d& line);
    // Up to four points; status 8 without points for coincident ellipses.
    // A point where the curves touch is reported once: curves passing
    // within the tolerance of each other, or crossing by less, touch at
    // one point; a clearance wider than the tolerance meets nothing.
    bool IntersectEllipse2d(Ellipse2d& other);

    Ellipse2d* ellipse;
    std::vector<Point2d> points;
};

class IntsEllipticArc2d : public Intersector {
public:
    explicit IntsEllipticArc2d(EllipticArc2d& fixed);
    ~IntsEllipticArc2d() override;
    void Reset() override;

    bool IntersectSegment2d(Segment2d& segment);
    // An arc of a coincident circle gives false.
    bool IntersectCircularArc2d(CircularArc2d& other);
    bool IntersectEllipticArc2d(EllipticArc2d& other);

    EllipticArc2d* arc;
    std::vector<Point2d> points;
};
