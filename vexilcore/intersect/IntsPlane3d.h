#pragma once
// The intersector fixed on a plane: crossings of segments, lines and circles
// with it, and the cut of triangles of tessellated faces.
#include <vector>

#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "intersect/Intersector.h"

class Plane3d;

class IntsPlane3d : public Intersector {
public:
    explicit IntsPlane3d(const Plane3d& plane);
    ~IntsPlane3d() override;

    // Status 0 and the points emptied; the cut segments and the coincident
    // segment and circle stay.
    void Reset() override;

    // Status 1 with one point, or 5 with the segment copied when it lies in the plane.
    bool IntersectSegment3d(const Segment3d& segment);
    // Status 1 with one point, or 3 (no point) when the line lies in the plane.
    bool IntersectLine3d(const Line3d& line);
    // Status 1 (touching) or 2 with the points, or 6 with the circle copied.
    bool IntersectCircle3d(const Circle3d& circle);
    // Appends the cut segments: status 5, or 13 with the three edges of a
    // triangle lying in the plane. An edge in the plane is reported only
    // when reportEdgeInPlane is set.
    bool IntersectTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2,
                           bool reportEdgeInPlane);

    Segment3d coincidentSegment{};
    // Unset: radius -2.
    Circle3d coincidentCircle{Point3d{}, Vector3d{}, Vector3d{}, -2.0};
    std::vector<Point3d> points;
    std::vector<Segment3d> cutSegments;

private:
    // The crossing of an edge whose ends lie on opposite sides.
    Point3d EdgeCrossing(const Point3d& p, const Point3d& q) const;

    const Plane3d* plane_;
};
