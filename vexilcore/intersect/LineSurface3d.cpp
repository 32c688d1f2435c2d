/*
 * Intersects one line with a cylinder, a cone or a torus by substituting origin + t direction into
 * the surface's equation and solving the resulting polynomial in t. Each test clears the shared
 * status and parameters, keeps the roots ahead of the line's origin, and sets the status from how
 * many were kept. An early return therefore leaves an empty list and IntsNothing.
 */
#include "intersect/LineSurface3d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/PolyRoots.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"

// Keeps the address of the line, which must outlive this object.
LineSurface3d::LineSurface3d(Line3d& fixed) : line(&fixed) {}

void LineSurface3d::Reset() {
    status = IntsNothing;
    parameters.clear();
}

namespace {
// Thresholds of the cone's quadratic: its discriminant and its degenerate
// leading and linear coefficients.
constexpr double kConeDiscriminant = 1e-9;
constexpr double kConeDegenerate = 1e-9;

// Counts stored entries, not distinct points, so a doubled root gives IntsMany.
void SetCountStatus(LineSurface3d& ints) {
    const size_t n = ints.parameters.size();
    ints.status = n == 0 ? IntsNothing : (n == 1 ? IntsOne : IntsMany);
}

// (n n^T - k I) v.
Vector3d ConeMatrixTimes(const Vector3d& n, double k, const Vector3d& v) {
    const double nv = Dot(n, v);
    return Vector3d{n.x * nv - k * v.x, n.y * nv - k * v.y, n.z * nv - k * v.z};
}
}  // namespace

// Drops the axial components by projecting onto u and v, which leaves a line against a circle in
// 2D. Radius 1 about z, origin (-3, 0, 0), direction x: qa = 1, qb = -6, qc = 8, disc = 4, stored
// as 4 then 2.
bool LineSurface3d::IntersectCylinder(const Cylinder3d& cylinder) {
    Reset();
    Vector3d u, v, w;
    PerpendicularFrame(cylinder.axis.direction, u, v);
    const Vector3d& d = line->direction;
    Subtract(line->origin, cylinder.axis.origin, w);
    const double du = Dot(d, u), dv = Dot(d, v), wu = Dot(w, u), wv = Dot(w, v);
    const double qa = du * du + dv * dv;
    const double qb = 2.0 * (dv * wv + du * wu);
    const double qc = wu * wu + wv * wv - cylinder.radius * cylinder.radius;
    const double disc = qb * qb - 4.0 * qa * qc;
    // qa is zero for a line parallel to the axis, and would be divided by below.
    if (disc < 0.0 || qa <= 0.0) return false;
    const double root = std::sqrt(disc);
    for (const double t : {(root - qb) / (2.0 * qa), (-qb - root) / (2.0 * qa)})
        if (t >= 0.0) parameters.push_back(t);
    SetCountStatus(*this);
    return !parameters.empty();
}

bool LineSurface3d::IntersectCone(const Cone3d& cone) {
    Reset();
    const Vector3d& n = cone.axis;
    const double c = std::cos(cone.halfAngle);
    const double k = c * c;
    const Vector3d& d = line->direction;
    Vector3d w;
    Subtract(line->origin, cone.apex, w);
    const Vector3d md = ConeMatrixTimes(n, k, d);
    const double a = Dot(d, md);
    const double b = Dot(w, md);
    const double cc = Dot(w, ConeMatrixTimes(n, k, w));
    // The quadratic is a t^2 + 2 b t + cc, with b half the linear coefficient, hence no factor 4.
    const double disc = b * b - a * cc;
    if (!(disc > kConeDiscriminant)) return false;
    std::vector<double> roots;
    // With no square term, as for a line parallel to a ruling, one crossing remains.
    if (std::fabs(a) < kConeDegenerate) {
        if (std::fabs(b) < kConeDegenerate) return false;
        roots.push_back(-cc / (2.0 * b));
    } else {
        const double s = std::sqrt(disc);
        roots.push_back((s - b) / a);
        roots.push_back((-b - s) / a);
    }
    for (const double t : roots) {
        if (!(t > 0.0)) continue;
        Point3d p, off;
        Subtract(line->Evaluate(p, t), cone.apex, off);
        // The squared equation also holds on the opposite nappe, so each root's side of the apex
        // is checked.
        if (Dot(off, n) > 0.0) parameters.push_back(t);
    }
    SetCountStatus(*this);
    return !parameters.empty();
}

bool LineSurface3d::IntersectTorus(const Torus3d& torus) {
    Reset();
    const Transform3d& toLocal = torus.BuildWorldToLocal();
    Point3d o;
    Vector3d d;
    toLocal.ApplyToPoint(o, line->origin);
    toLocal.ApplyToVector(d, line->direction);
    const double big = torus.majorRadius, small = torus.minorRadius;
    const double big2 = big * big;
    const double h = Dot(o, d);
    // In local coordinates the torus is (|p|^2 - R^2 - r^2)^2 = 4 R^2 (r^2 - z^2); q is the left
    // bracket at t = 0.
    const double q = Dot(o, o) - (big2 + small * small);
    std::vector<double> roots;
    PolyRoots(roots, 1.0, 4.0 * h, 2.0 * q + 4.0 * h * h + 4.0 * big2 * d.z * d.z,
              8.0 * big2 * o.z * d.z + 4.0 * h * q, q * q - 4.0 * big2 * (small * small - o.z * o.z));
    // The choice by index below needs ascending roots, including the negative ones. With radii 1
    // and 2, origin (-10, 0, 0) and direction x, the roots 7, 9, 11, 13 become 7, 13.
    std::sort(roots.begin(), roots.end());
    if (roots.size() == 4) {
        // A torus of negative major radius answers only its inner pair; a
        // spindle torus (tube through the axis) only its outer pair.
        if (big < 0.0)
            roots = {roots[1], roots[2]};
        else if (big < small)
            roots = {roots[0], roots[3]};
    }
    for (const double t : roots)
        if (t > 0.0) parameters.push_back(t);
    SetCountStatus(*this);
    return !parameters.empty();
}
