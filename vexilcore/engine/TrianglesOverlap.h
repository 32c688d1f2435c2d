#pragma once
// The transversal crossing test of two triangles by orientation predicates.
// Coplanar triangles and triangles that only share a vertex or an edge, or
// merely touch, do not overlap: only a crossing beyond the 1e-10 bands counts.
#include "geometry/Vector3d.h"

// Sign of det(a - d, b - d, c - d): true for positive or zero (zero also sets
// the flag), false for negative. normalise scales the three differences to
// unit length first.
bool Orient3d(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d, bool& zero,
              bool normalise);

// The vertices may be reordered in place.
bool TrianglesOverlap(Point3d& p1, Point3d& q1, Point3d& r1, Point3d& p2, Point3d& q2,
                      Point3d& r2);
