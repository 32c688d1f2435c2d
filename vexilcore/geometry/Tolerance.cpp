/*
 * Decides whether two lines, conics or surfaces are the same geometry by comparing their defining
 * data. Sizes and positions are held to the caller's linear tolerance, while directions use a
 * fixed bound that the caller cannot loosen. The tolerance record is only read and must not be
 * null. Because the comparisons are strict, a default record with zero tolerances makes even
 * identical objects differ.
 */
#include "geometry/Tolerance.h"

#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Round3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {
// Fixed bound of the direction tests: relative to the lengths in IsParallel
// and IsPerpendicular, absolute on unit dot products elsewhere.
constexpr double kDirectionBound = 1e-9;

// |a . b| within the bound of 1: parallel unit vectors, either sense.
bool UnitParallel(const Vector3d& a, const Vector3d& b) {
    // Near parallel the dot product falls off as half the squared angle, so this bound admits
    // about 4.5e-5 radians, whereas the same bound in the perpendicular tests admits about 1e-9.
    return std::fabs(std::fabs(Dot(a, b)) - 1.0) < kDirectionBound;
}

bool Below(double value, const Tolerance* tol) { return std::fabs(value) < tol->linear; }
}  // namespace

bool IsParallel(const Vector3d& a, const Vector3d& b) {
    const double lengths = Length(a) * Length(b);
    return std::fabs(std::fabs(Dot(a, b)) - lengths) < kDirectionBound * lengths;
}

bool IsPerpendicular(const Vector3d& a, const Vector3d& b) {
    return std::fabs(Dot(a, b)) < kDirectionBound * Length(a) * Length(b);
}

bool IsPerpendicularUnit(const Vector3d& a, const Vector3d& b) {
    return std::fabs(Dot(a, b)) < kDirectionBound;
}

bool AreLinesCoincident(const Tolerance* tol, const Line3d& a, const Line3d& b) {
    if (!UnitParallel(a.direction, b.direction)) return false;
    const Vector3d w{a.origin.x - b.origin.x, a.origin.y - b.origin.y, a.origin.z - b.origin.z};
    // Removing the part of w along the line leaves the sideways offset, so origins may sit
    // anywhere along it. With direction (1, 0, 0) and w = (5, 0.001, 0), e is 5 and only 0.001 is
    // tested. Each coordinate is bounded separately, so the offset's length may slightly exceed
    // tol->linear.
    const double e = Dot(w, a.direction);
    return Below(w.x - e * a.direction.x, tol) && Below(w.y - e * a.direction.y, tol) &&
           Below(w.z - e * a.direction.z, tol);
}

bool AreCirclesCoincident(const Tolerance* tol, const Circle3d& a, const Circle3d& b) {
    return Below(a.radius - b.radius, tol) && Distance(a.Origin(), b.Origin()) < tol->linear &&
           IsParallel(a.normal, b.normal);
}

bool AreEllipsesCoincident(const Tolerance* tol, const Ellipse3d& a, const Ellipse3d& b) {
    // The reference axis may point either way, since a half turn maps an ellipse onto itself.
    return Below(a.semiMajor - b.semiMajor, tol) && Below(a.semiMinor - b.semiMinor, tol) &&
           Distance(a.Origin(), b.Origin()) < tol->linear && UnitParallel(a.normal, b.normal) &&
           UnitParallel(a.RefAxis(), b.RefAxis());
}

bool ArePlanesCoplanar(const Tolerance* tol, const Plane3d& p, const Plane3d& q) {
    const double c = Dot(p.normal, q.normal);
    if (std::fabs(std::fabs(c) - 1.0) >= kDirectionBound) return false;
    // Opposed normals describe the same plane with d negated: normals (0, 0, 1) and (0, 0, -1)
    // with d = -5 and 5 give s = -1 and a difference of 0.
    const double s = c < 0.0 ? -1.0 : 1.0;
    return Below(s * p.d - q.d, tol);
}

bool AreConesCoincident(const Tolerance* tol, const Cone3d& a, const Cone3d& b) {
    return std::fabs(a.halfAngle - b.halfAngle) < tol->angular &&
           Distance(a.apex, b.apex) < tol->linear &&
           std::fabs(Dot(a.axis, b.axis) - 1.0) < kDirectionBound;
}

bool AreSpheresCoincident(const Tolerance* tol, const Sphere3d& a, const Sphere3d& b) {
    return Below(a.radius - b.radius, tol) && Distance(a.centre, b.centre) < tol->linear;
}

bool AreToriCoincident(const Tolerance* tol, const Torus3d& a, const Torus3d& b) {
    return Distance(a.centre, b.centre) < tol->linear && Below(a.majorRadius - b.majorRadius, tol) &&
           Below(a.minorRadius - b.minorRadius, tol) && UnitParallel(a.axis, b.axis);
}

// The product is not normalised, so the result depends on the lengths of a and b; a zero vector
// passes under any positive tolerance, unlike in IsParallel.
bool IsCrossWithin(const Tolerance* tol, const Vector3d& a, const Vector3d& b) {
    Vector3d c;
    Cross(a, b, c);
    return Below(c.x, tol) && Below(c.y, tol) && Below(c.z, tol);
}
