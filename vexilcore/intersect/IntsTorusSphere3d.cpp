#include "intersect/IntsTorusSphere3d.h"

#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/AssembleRuns.h"
#include "intersect/ZeroCurves.h"

namespace {
// 32 samples a sweep, pi/16 apart.
constexpr int kSweepSamples = 32;
constexpr double kSweepStep = 0.19634954084936207;
// Below this |rho_xy Sy| the section circle of the tube sweep shrinks to a
// point on the axis and the sample has no isolated solution.
constexpr double kDivisorFloor = 1e-12;

Point3d Combine(const Point3d& o, double x, const Vector3d& ex, double y, const Vector3d& ey,
                double z, const Vector3d& ez) {
    return Point3d{o.x + x * ex.x + y * ey.x + z * ez.x, o.y + x * ex.y + y * ey.y + z * ez.y,
                   o.z + x * ex.z + y * ey.z + z * ez.z};
}

void Normalise2(double& c, double& s) {
    const double l = std::sqrt(c * c + s * s);
    if (l > 0.0) {
        c /= l;
        s /= l;
    }
}
}  // namespace

bool IntsTorusSphere3d::Compute() {
    const bool any = Intersect(static_cast<const Torus3d&>(*surfaceA),
                               static_cast<const Sphere3d&>(*surfaceB), tolerance);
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
    // loops apart where they turn back between samples); a spindle keeps
    // the sweep.
    if (r <= std::fabs(R)) {
        for (auto& c : vexil::detail::TorusZeroPolylines(
                 torus, [&sphere](const Point3d& p) { return vexil::detail::SphereField(sphere, p); },
                 std::min(r, rho), true, tol->linear))
            AddCurve(std::move(c), false);
        return !curves.empty();
    }
    Vector3d j;
    UnitCross(a, k, j);
    const double Sx = Dot(k, cs), Sy = Dot(j, cs), Sz = Dot(a, cs);
    const double lambda = std::sqrt(Sx * Sx + Sy * Sy);
    SweepRuns runs;
    for (int i = 0; i < kSweepSamples; ++i) {
        const double angle = i * kSweepStep;
        Point3d pA, pB;
        bool solved = false;
        if (lambda < rho / 2.0) {
            // Around the axis: the tube angle from X cos t + Y sin t + Z = 0.
            const double sp = std::sin(angle), cp = std::cos(angle);
            const double X = 2.0 * r * (R - Sy * sp);
            const double Y = -2.0 * r * Sz;
            const double Z = R * R + r * r + Sy * Sy + Sz * Sz - rho * rho - 2.0 * R * Sy * sp;
            double sol[4];
            solved = vexil::detail::SolveAngleEquation(X, Y, Z, false, sol);
            if (solved) {
                Normalise2(sol[0], sol[1]);
                Normalise2(sol[2], sol[3]);
                const double wA = R + r * sol[0], wB = R + r * sol[2];
                pA = Combine(C, wA * cp, k, wA * sp, j, r * sol[1], a);
                pB = Combine(C, wB * cp, k, wB * sp, j, r * sol[3], a);
            }
        } else {
            // Around the tube: the angle about the axis on each section circle.
            const double rxy = R + r * std::cos(angle);
            const double z = r * std::sin(angle);
            const double divisor = 2.0 * rxy * Sy;
            if (std::fabs(divisor) > kDivisorFloor) {
                const double sp = (rxy * rxy + Sy * Sy + (z - Sz) * (z - Sz) - rho * rho) / divisor;
                if (std::fabs(sp) <= 1.0) {
                    const double cp = std::sqrt(1.0 - sp * sp);
                    pA = Combine(C, rxy * cp, k, rxy * sp, j, z, a);
                    pB = Combine(C, -rxy * cp, k, rxy * sp, j, z, a);
                    solved = true;
                }
            }
        }
        if (solved) {
            runs.Solved(pA, pB);
        } else {
            runs.Unsolved();
        }
    }
    AssembleRuns(*this, runs);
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
