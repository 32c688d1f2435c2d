#include "intersect/IntsConeSphere3d.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Transform3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Intervals of a sampled range (33 samples).
constexpr int kIntervals = 32;
constexpr int kSamples = kIntervals + 1;

// Every point of the list is its first (to rounding of the apex's image).
bool IsOnePoint(const std::vector<Point3d>& points, double band) {
    for (const Point3d& p : points)
        if (std::sqrt(DistanceSquared(p, points.front())) > band) return false;
    return true;
}

// Clamped to the domain only: a crossing a few tolerances deep spans an
// angle of a few 1e-5 about the axis, inside any fixed band below 1.
double ClampedAsin(double s) {
    if (s >= 1.0) return kHalfPi;
    if (s <= -1.0) return -kHalfPi;
    return std::asin(s);
}
}  // namespace

bool IntsConeSphere3d::Compute() {
    return Intersect(static_cast<const Cone3d&>(*surfaceA), static_cast<const Sphere3d&>(*surfaceB));
}

bool IntsConeSphere3d::Intersect(const Cone3d& cone, const Sphere3d& sphere) {
    const Point3d& q = cone.apex;
    const Vector3d& a = cone.axis;
    const double R = sphere.radius;
    const Vector3d w = Minus(sphere.centre, q);
    const double h = Dot(a, w);
    const double k = std::tan(cone.halfAngle);
    // The on-axis, apex and touching tests use the one tolerance.
    const double lin = tolerance ? tolerance->linear : ActiveLinearTolerance();

    // On the axis when the centre's distance from it is within the
    // tolerance (|w| - |h| is that distance squared over 2|w|: a centre
    // sqrt(2 |w| lin) off the axis would pass).
    if (Length(Along(w, -h, a)) <= lin) {
        if (h <= -R - lin) return false;
        if (h <= -R + lin) {
            AddCurve(std::make_unique<PointCrv3d>(q), true);
            return true;
        }
        const double sinA = std::sin(cone.halfAngle);
        if (h <= R / sinA - lin) {
            // (1/k^2 + 1) rho^2 - (2h/k) rho + (h^2 - R^2) = 0.
            const double qa = 1.0 / (k * k) + 1.0;
            const double qb = -2.0 * h / k;
            const double qc = h * h - R * R;
            const double root = std::sqrt(std::fmax(0.0, qb * qb - 4.0 * qa * qc));
            const double big = (-qb + root) / (2.0 * qa);
            AddCurve(std::make_unique<Circle3d>(Along(q, big / k, a), a, big), false);
            if (h > R + lin) {
                const double small = (-qb - root) / (2.0 * qa);
                AddCurve(std::make_unique<Circle3d>(Along(q, small / k, a), a, small), false);
            }
            return true;
        }
        if (h <= R / sinA + lin) {
            const double cosA = std::cos(cone.halfAngle);
            AddCurve(std::make_unique<Circle3d>(Along(q, R * cosA / k, a), a, R * cosA), true);
            return true;
        }
        return false;
    }

    // The ruling in the half-plane of the centre, and the centre's distance from it.
    const Vector3d g = UnitOf(Plus(UnitOf(Along(w, -h, a)), Times(1.0 / k, a)));
    // A centre behind the apex (its foot on the ruling's line lies on the
    // other nappe) is nearest to the apex itself: a sphere through the apex
    // touches the nappe there alone.
    const double gw = std::fmax(0.0, Dot(g, w));
    const double e = Length(Along(w, -gw, g));
    if (e > R + lin) return false;
    if (e > R - lin) {
        AddCurve(std::make_unique<PointCrv3d>(Along(q, gw, g)), true);
        return true;
    }
    return IntersectSampled(cone, sphere);
}

bool IntsConeSphere3d::IntersectSampled(const Cone3d& cone, const Sphere3d& sphere) {
    Transform3d toLocal;
    cone.WorldToLocal(toLocal);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    Point3d c;
    toLocal.ApplyToPoint(c, sphere.centre);
    const double R = sphere.radius;
    const double k = std::tan(cone.halfAngle);
    const double e = k * k + 1.0;
    const double rho = std::sqrt(c.x * c.x + c.y * c.y);
    const double band = tolerance ? tolerance->linear : ActiveLinearTolerance();
    // A sphere through the apex within the tolerance is taken through it:
    // every ruling then meets it at the apex and at one other root, and
    // the ranges part the rulings whose other root lies on the nappe (the
    // loop from the apex and back) from those where the apex is all. Its
    // rounding to either side would mix the two in one sampled curve.
    const bool throughApex = std::fabs(std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z) - R) <= band;
    const double h = throughApex ? 0.0 : c.x * c.x + c.y * c.y + c.z * c.z - R * R;

    std::vector<std::pair<double, double>> ranges;
    if (h <= 0.0 && !throughApex) {
        ranges.emplace_back(0.0, kTwoPi);
    } else {
        const double v = std::sqrt(h * e);
        double o = ClampedAsin(c.x / rho);
        if (c.y < 0.0) o = kPi - o;
        bool whole = false;
        const double x0 = (v - c.z) / (k * rho);
        if (x0 <= -1.0) {
            whole = true;
        } else {
            if (x0 < 1.0) {
                const double w0 = ClampedAsin(x0);
                ranges.emplace_back(kPi - w0 - o, w0 - o);
            }
            const double x1 = (-v - c.z) / (k * rho);
            if (x1 >= 1.0) {
                whole = true;
            } else if (x1 > -1.0) {
                const double w1 = ClampedAsin(x1);
                ranges.emplace_back(w1 - o + kTwoPi, kPi - w1 - o);
            }
        }
        if (whole) ranges.assign(1, {0.0, kTwoPi});
    }

    bool apexHeld = false;
    for (const auto& [ts, te] : ranges) {
        const vexil::detail::Lent<std::vector<Point3d>> firstList, secondList;
        std::vector<Point3d>& first = *firstList;
        std::vector<Point3d>& second = *secondList;
        for (int i = 0; i < kSamples; ++i) {
            const double th = ts + (te - ts) * i / kIntervals;
            const double ct = std::cos(th), st = std::sin(th);
            const double Q = -2.0 * (k * (c.x * ct + c.y * st) + c.z);
            const double D = Q * Q - 4.0 * e * h;
            const double Es = D > 0.0 ? std::sqrt(D) : 0.0;
            Point3d world;
            const double s1 = (Es - Q) / (2.0 * e);
            if (s1 >= 0.0) first.push_back(toWorld.ApplyToPoint(world, {s1 * k * ct, s1 * k * st, s1}));
            const double s2 = (-Q - Es) / (2.0 * e);
            if (s2 >= 0.0) second.push_back(toWorld.ApplyToPoint(world, {s2 * k * ct, s2 * k * st, s2}));
        }
        // A sphere through the apex gives the root 0 at every sample: that
        // list is the apex alone, where the nappe touches the sphere.
        const bool firstWhole = first.size() == kSamples && !IsOnePoint(first, band);
        const bool secondWhole = second.size() == kSamples && !IsOnePoint(second, band);
        const bool apexOnly = (first.size() == kSamples && !firstWhole) ||
                              (second.size() == kSamples && !secondWhole);
        if (firstWhole) AddCurve(std::make_unique<Polyline3d>(first, false), false);
        if (secondWhole) AddCurve(std::make_unique<Polyline3d>(second, false), false);
        if (apexOnly) AddCurve(std::make_unique<PointCrv3d>(cone.apex), true);
        apexHeld = apexHeld || apexOnly;
    }
    // A sphere through the apex that also crosses the nappe meets it in a
    // loop from the apex and back: the apex is kept as a touching point of
    // its own, for a sphere face whose rim passes through it (the sampled
    // loop reaches the apex only at its ends, which no face's
    // classification of the loop holds).
    if (!apexHeld && throughApex) AddCurve(std::make_unique<PointCrv3d>(cone.apex), true);
    return !curves.empty();
}
