#pragma once
// The tolerance record that callers own and hand to the coincidence
// predicates, the intersectors and the distance code, and the predicates
// that decide whether two objects are the same geometry. Every comparison is
// strict; a predicate stops at its first failing test.
#include "geometry/Vector3d.h"

class Line3d;
class Circle3d;
class Ellipse3d;
class Plane3d;
class Cone3d;
class Sphere3d;
class Torus3d;

struct Tolerance {
    // Distances: radii, centres, apexes, offsets, per-coordinate offsets.
    double linear = 0.0;
    // Radians; only AreConesCoincident reads it.
    double angular = 0.0;
};

// Either sense, relative to the lengths; a zero vector is parallel and
// perpendicular to nothing.
bool IsParallel(const Vector3d& a, const Vector3d& b);
bool IsPerpendicular(const Vector3d& a, const Vector3d& b);
// For unit vectors: an absolute bound on the dot product.
bool IsPerpendicularUnit(const Vector3d& a, const Vector3d& b);

bool AreLinesCoincident(const Tolerance* tol, const Line3d& a, const Line3d& b);
bool AreCirclesCoincident(const Tolerance* tol, const Circle3d& a, const Circle3d& b);
bool AreEllipsesCoincident(const Tolerance* tol, const Ellipse3d& a, const Ellipse3d& b);
bool ArePlanesCoplanar(const Tolerance* tol, const Plane3d& p, const Plane3d& q);
// Opposite axes are different cones.
bool AreConesCoincident(const Tolerance* tol, const Cone3d& a, const Cone3d& b);
bool AreSpheresCoincident(const Tolerance* tol, const Sphere3d& a, const Sphere3d& b);
// Opposite axes count; the major radii compare with their signs.
bool AreToriCoincident(const Tolerance* tol, const Torus3d& a, const Torus3d& b);
// Each component of a x b below tol->linear.
bool IsCrossWithin(const Tolerance* tol, const Vector3d& a, const Vector3d& b);
