#pragma once
// The intersector fixed on a 2D B-spline. Lines and segments are met by
// moving the curve's control points into the line's frame, where only the
// crossings with y = 0 have to be found; the other curves go to the curve's
// own subdivision searches. Results are points in the curves' plane.
#include <vector>

#include "geometry/BSplineCurve2d.h"
#include "intersect/Intersector.h"

class Line2d;
class Segment2d;
class Circle2d;
class Ellipse2d;
class CircularArc2d;
class EllipticArc2d;

class IntsBSplineCurve2d : public Intersector {
public:
    explicit IntsBSplineCurve2d(BSplineCurve2d& fixed);
    // Leaves the coincident flag as it is.
    void Reset() override;

    // Points with touching flags; no box test.
    bool IntersectLine2d(Line2d& line);
    bool IntersectSegment2d(Segment2d& segment);
    // Points with touching flags: set where the two tangents are parallel.
    bool IntersectCircle2d(Circle2d& circle);
    bool IntersectEllipse2d(Ellipse2d& ellipse);
    bool IntersectCircularArc2d(CircularArc2d& arc);
    bool IntersectEllipticArc2d(EllipticArc2d& arc);
    // Points with touching flags, or true with status 0, no points and the
    // coincident flag when the two curves coincide.
    bool IntersectBSplineCurve2d(BSplineCurve2d& other);

    BSplineCurve2d* curve;
    std::vector<Point2d> points;
    // One per point after the line, circle and B-spline operations only.
    std::vector<bool> touching;
    bool coincident = false;

private:
    // The crossings of the line (origin, unit direction) in plane
    // coordinates, with their flags.
    void CrossLine(const Point2d& origin, const Point2d& direction);
    bool Finish();
};
