#pragma once
// Point contacts of a torus with another analytic surface. The sampled
// torus intersectors step over a tangent point (the curve there shrinks to
// the point), so the contact is looked for on its own: the tube is the
// sweep of a ball along the centre circle, and it touches the other
// surface where the distance from the circle to that surface has a local
// minimum equal to the tube radius.
#include <vector>

#include "geometry/Vector3d.h"

class Surface3d;
class Torus3d;
class SurfaceSurfaceIntersector;

// Appends the points where the torus touches the other surface within
// tolerance, away from circles of contact (which the intersectors give
// themselves).
void TorusTangentPoints(const Torus3d& torus, const Surface3d& other, double tolerance,
                        std::vector<Point3d>& out);

// Adds those points to the intersector as touching point curves; true when
// it added any.
bool AddTorusTangentPoints(SurfaceSurfaceIntersector& ints, const Torus3d& torus,
                           const Surface3d& other);
