#include "intersect/IntsTorusSphere3d.h"

#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/TorusTangency.h"
#include "intersect/ZeroCurves.h"


bool IntsTorusSphere3d::Compute() {
    const auto& torus = static_cast<const Torus3d&>(*surfaceA);
    const bool found = Intersect(torus, static_cast<const Sphere3d&>(*surfaceB), tolerance);
    // The sphere's own test takes a single touch on a ring; a spindle's
    // contacts (its inner sheet's too) are searched as for the other pairs.
    const bool spindle = torus.minorRadius > std::fabs(torus.majorRadius);
    const bool any = (spindle && AddTorusTangentPoints(*this, torus, *surfaceB)) || found;
    vexil::detail::RefineCurvesInBoxes(*this);
    return any;
}

bool IntsTorusSphere3d::Intersect(const Torus3d& torus, const Sphere3d& sphere,
                                  const Tolerance* tol) {
    const Point3d& C = torus.centre;
    const Vector3d& a = torus.axis;
    const Point3d& S = sphere.centre;
    const double R = torus.majorRadius;
    const double r = torus.minorRadius;
    const double rho = sphere.radius;
    const double q = std::sqrt(Line3d(C, a).DistanceSquared(S));
    Vector3d cs;
    Subtract(S, C, cs);
    Vector3d k;
    UnitCross(a, cs, k);
    // A centre too near the axis for a frame is on it, whatever the tolerance.
    if (tol->linear > q || !IsNonZero(k)) {
        CentredOnAxis(torus, sphere, tol->linear);
        return !curves.empty();
    }
    // In the tube: the centre on the centre circle (in the mid-plane too, or
    // the circle found would not lie on the torus) and the radii equal.
    if (tol->linear > std::fabs(std::fabs(R) - Length(cs)) && tol->linear > std::fabs(Dot(cs, a)) &&
        tol->linear > std::fabs(r - rho)) {
        AddCurve(std::make_unique<Circle3d>(S, k, rho), true);
        return true;
    }

    // A sphere that only touches the torus at one point leaves the sweep
    // nothing to sample: the point is found here.
    if (IsolatedTouch(torus, sphere, tol->linear)) return true;

    // The torus's grid follows every loop whole (32 samples left pieces of
    // loops apart where they turn back between samples); a spindle's grid
    // covers the sheet of its major radius's sign.
    for (auto& c : vexil::detail::TorusZeroPolylines(
             torus, [&sphere](const Point3d& p) { return vexil::detail::SphereField(sphere, p); },
             std::min(r, rho), true, tol->linear))
        AddCurve(std::move(c), false);
    return !curves.empty();
}

// In a half plane through the axis the sphere's and the tube's meridian
// circles meet at heights z (from the centre) with G z^2 + F z + E = 0.
void IntsTorusSphere3d::CentredOnAxis(const Torus3d& torus, const Sphere3d& sphere, double tol) {
    const Point3d& C = torus.centre;
    const Vector3d& a = torus.axis;
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;
    const double rho = sphere.radius;
    Vector3d cs;
    const double h = Dot(Subtract(sphere.centre, C, cs), a);
    const double w = R * R + rho * rho - r * r - h * h;
    const double G = 4.0 * h * h + 4.0 * R * R;
    const double F = 4.0 * h * w - 8.0 * R * R * h;
    const double E = w * w - 4.0 * R * R * (rho * rho - h * h);
    const double disc = F * F - 4.0 * G * E;
    if (!(G > 0.0)) return;
    auto add = [&](double z, bool touch) {
        const double radius2 = rho * rho - (z - h) * (z - h);
        if (!(radius2 > 0.0)) return;
        Vector3d up;
        Point3d centre;
        Add(C, Scale(z, a, up), centre);
        AddCurve(std::make_unique<Circle3d>(centre, a, std::sqrt(radius2)), touch);
    };
    auto exists = [&](double z) { return rho * rho - (z - h) * (z - h) > 0.0; };
    // The meridian circles touching (centres rho + r apart, or rho - r with
    // the tube's circle inside the sphere's) is decided on that distance:
    // the heights' gap grows with the square root of a near miss, so a
    // sphere touching within rounding would otherwise come out as apart.
    const double d = std::hypot(R, h);
    if (d > tol &&
        (tol > std::fabs(d - (rho + r)) || (rho > r && tol > std::fabs(d - (rho - r))))) {
        const double k = rho / d;
        if (R * k > tol) {
            Vector3d up;
            Point3d centre;
            Add(C, Scale(h * (1.0 - k), a, up), centre);
            AddCurve(std::make_unique<Circle3d>(centre, a, R * k), true);
            return;
        }
    }
    // Tangency is decided on the gap between the two heights, a length, so
    // that the decision does not change with the size of the model.
    const double gap = std::sqrt(std::fabs(disc)) / G;
    if (tol > gap) {
        add(-F / (2.0 * G), true);
    } else if (disc > 0.0) {
        const double z1 = (std::sqrt(disc) - F) / (2.0 * G);
        const double z2 = (-std::sqrt(disc) - F) / (2.0 * G);
        const bool both = exists(z1) && exists(z2);
        add(z1, !both);
        add(z2, !both);
    }
}

// The sphere meets the torus at one point only when its distance from the
// spine is extreme there: resting on the tube from outside (nearest spine
// point at rho + r), inside the tube against its wall (nearest at r - rho),
// or holding the whole torus against its outer equator (farthest at
// rho - r). The point lies on the line from the sphere centre to that spine
// point, at r from the spine.
bool IntsTorusSphere3d::IsolatedTouch(const Torus3d& torus, const Sphere3d& sphere, double tol) {
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;
    const double rho = sphere.radius;
    Vector3d cs, up, radial;
    Subtract(sphere.centre, torus.centre, cs);
    Subtract(cs, Scale(Dot(cs, torus.axis), torus.axis, up), radial);
    Normalize(radial);
    if (!IsNonZero(radial)) return false;
    // side +1: the spine point on the centre's side of the axis, -1 the far
    // one; the touching point lies at r from it towards (+1) or away from
    // (-1) the sphere centre.
    const auto touch = [&](double side, double towards, double distance) {
        Vector3d w, d;
        Point3d spine, x;
        Add(torus.centre, Scale(side * R, radial, w), spine);
        const double dist = Length(Subtract(sphere.centre, spine, d));
        if (!(tol > std::fabs(dist - distance)) || !(dist > tol)) return false;
        Add(spine, Scale(towards * r / dist, d, w), x);
        // x must lie on the spine point's side of the axis, or the tube
        // there is another part of a self-crossing torus.
        Subtract(x, torus.centre, w);
        if (!(side * Dot(w, radial) > tol)) return false;
        AddCurve(std::make_unique<PointCrv3d>(x), true);
        return true;
    };
    return touch(1.0, 1.0, rho + r) || (r > rho && touch(1.0, 1.0, r - rho)) ||
           (rho > r && touch(-1.0, -1.0, rho - r));
}
