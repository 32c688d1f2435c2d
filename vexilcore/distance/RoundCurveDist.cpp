#include "distance/RoundCurveDist.h"

#include <cfloat>
#include <cmath>
#include <functional>

#include "distance/CurvePairGeometry.h"
#include "distance/DistanceGeometry.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/PolyRoots.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
constexpr double kParallel = 1e-9;
// Semi-axes within this count as equal; radii too.
constexpr double kEqualAxes = 1e-9;
// The circle's centre this close to the ellipse's y-z plane leaves the
// crossing formula without a finite point: the general search measures it.
constexpr double kCentreOffAxis = 1e-9;
// Roots of sin t beyond this are not points of the ellipse.
constexpr double kSineSlack = 1e-12;
// Share of the tolerance by which B may stray from its copy in a plane
// parallel to A's, which the parallel closed forms measure instead of B.
constexpr double kFlatCopyStray = 1e-3;

Point3d At(const Curve3d& c, double t) {
    Point3d p;
    return c.Evaluate(p, t);
}

// Coaxial when the centres coincide or their offset runs along the normal.
bool CoaxialCentres(const Point3d& cA, const Vector3d& nA, const Point3d& cB) {
    const Vector3d d = Minus(cB, cA);
    return IsZeroVector(d) ||
           std::fabs(std::fabs(Dot(UnitOf(nA), UnitOf(d))) - 1.0) < kParallel;
}

// The parallel closed forms measure B's copy in a plane parallel to A's.
// Planes within kParallel may still turn B's rim out of that copy by far
// more than the tolerance, so that B's points land off B: such a pair is
// searched as a turned one.
bool MeasuredFlat(const Circle3d& a, const Circle3d& b, double tolerance) {
    if (!(std::fabs(std::fabs(Dot(a.normal, b.normal)) - 1.0) < kParallel)) return false;
    return b.radius * Length(CrossOf(a.normal, b.normal)) <= kFlatCopyStray * tolerance;
}
}  // namespace

bool CircleCircleDist::Compute() {
    const auto& ca = static_cast<const Circle3d&>(*A);
    const auto& cb = static_cast<const Circle3d&>(*B);
    const double rA = ca.radius, rB = cb.radius;
    if (MeasuredFlat(ca, cb, tolerance->linear)) {
        if (CoaxialCentres(ca.centre, ca.normal, cb.centre)) {
            const double dr = rA - rB;
            AddEntry(std::make_unique<Circle3d>(ca),
                     std::make_unique<Circle3d>(cb.centre, ca.normal, ca.xAxis, rB),
                     std::sqrt(DistanceSquared(ca.centre, cb.centre) + dr * dr));
            return true;
        }
        const RoundFrame frame(ca);
        const Transform3d& toLocal = frame.toLocal;
        const Transform3d& toWorld = frame.toWorld;
        const Point3d q = ApplyPoint(toLocal, cb.centre);
        const double x = q.x, y = q.y, z = q.z;
        const double o = std::sqrt(x * x + y * y);
        const double u = x / o, v = y / o;
        const auto pair = [&](const Point3d& pA, const Point3d& pB) {
            AddEntry(std::make_unique<PointCrv3d>(ApplyPoint(toWorld, pA)),
                     std::make_unique<PointCrv3d>(ApplyPoint(toWorld, pB)), DistanceOf(pA, pB));
        };
        if (o >= rA + rB) {
            pair({rA * u, rA * v, 0.0}, {x - rB * u, y - rB * v, z});
        } else if (rA > rB + o) {
            pair({rA * u, rA * v, 0.0}, {(rB + o) * u, (rB + o) * v, z});
        } else if (rB > rA + o) {
            pair({-rA * u, -rA * v, 0.0}, {x - rB * u, y - rB * v, z});
        } else {
            const double s = (o * o + rA * rA - rB * rB) / (2.0 * o);
            // Touching projections may round s past rA.
            const double h = std::sqrt(std::fmax(0.0, rA * rA - s * s));
            const Point3d P1{s * u - h * v, h * u + s * v, 0.0};
            const Point3d P2{s * u + h * v, s * v - h * u, 0.0};
            for (const Point3d& P : {P1, P2}) {
                AddEntry(std::make_unique<PointCrv3d>(ApplyPoint(toWorld, P)),
                         std::make_unique<PointCrv3d>(ApplyPoint(toWorld, Point3d{P.x, P.y, z})),
                         std::fabs(z));
            }
        }
        return true;
    }

    Transform3d toLocal;
    RoundWorldToLocal(ca, toLocal);
    const auto moved = cb.Transformed(&toLocal);
    const auto& b = static_cast<const Circle3d&>(*moved);
    const auto localA = [&](double t) {
        return Point3d{rA * std::cos(t), rA * std::sin(t), 0.0};
    };
    const auto f = [&](double t) {
        const Point3d p = localA(t);
        return DistanceSquared(p, CirclePointNear(b.centre, b.normal, b.xAxis, b.radius, p));
    };
    // Every local minimum over the first circle: the second's nearest point
    // to each of its points is unique, so these are all of the pair's. Two
    // minima closer than a sample's step pass for one and the search may
    // close on the higher: they lie apart on the other circle where that
    // one is the smaller, so both circles are searched and the pair's
    // answer is the same whichever comes first.
    std::vector<AngleMinimum> minima;
    TurnMinima(f, minima);
    for (const AngleMinimum& m : minima) {
        const Point3d pA = At(ca, m.angle);
        const Point3d p = Along(pA, -(Dot(cb.normal, pA) - Dot(cb.normal, cb.centre)), cb.normal);
        const Vector3d off = Minus(p, cb.centre);
        if (Length(off) < tolerance->linear) continue;
        AddPair(pA, At(cb, SignedAngleAbout(cb.xAxis, off, cb.normal)));
    }
    TurnMinima(
        [&](double s) {
            const Point3d pB = At(cb, s);
            return DistanceSquared(pB, CirclePointNear(ca.centre, ca.normal, ca.xAxis, rA, pB));
        },
        minima);
    for (const AngleMinimum& m : minima) {
        const Point3d pB = At(cb, m.angle);
        const Point3d p = Along(pB, -(Dot(ca.normal, pB) - Dot(ca.normal, ca.centre)), ca.normal);
        const Vector3d off = Minus(p, ca.centre);
        if (Length(off) < tolerance->linear) continue;
        AddPair(At(ca, SignedAngleAbout(ca.xAxis, off, ca.normal)), pB);
    }
    return true;
}

bool CircleEllipseDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*A);
    const auto& el = static_cast<const Ellipse3d&>(*B);
    const double r = c.radius, a = el.semiMajor, b = el.semiMinor;
    if (AreParallel(c.normal, el.normal)) {
        if (std::fabs(a - b) < kEqualAxes && std::fabs(a - r) < kEqualAxes &&
            CoaxialCentres(c.centre, c.normal, el.centre)) {
            auto onB = std::make_unique<Circle3d>(el.centre, c.normal, c.xAxis, a);
            const double d = DistanceOf(At(c, 0.0), At(*onB, 0.0));
            AddEntry(std::make_unique<Circle3d>(c), std::move(onB), d);
            return true;
        }
        const RoundFrame frame(el);
        const Transform3d& toLocal = frame.toLocal;
        const Transform3d& toWorld = frame.toWorld;
        const Point3d q = ApplyPoint(toLocal, c.centre);
        const double x0 = q.x, y0 = q.y, z0 = q.z;
        if (std::fabs(x0) >= kCentreOffAxis) {
            const double a2 = a * a, b2 = b * b, x02 = x0 * x0, y02 = y0 * y0, r2 = r * r;
            const double c4 = (a - b) * (a - b) * (a + b) * (a + b);
            const double c3 = 4.0 * b * y0 * (a - b) * (a + b);
            const double c2 = 2.0 * b2 * x02 - 2.0 * b2 * r2 + 6.0 * b2 * y02 + 2.0 * a2 * b2 -
                              2.0 * a2 * y02 + 2.0 * a2 * x02 + 2.0 * a2 * r2 - 2.0 * a2 * a2;
            const double c1 = -4.0 * b * y0 * (y02 - r2 + a2 + x02);
            const double c0 = (x02 - r2 - 2.0 * x0 * a + a2 + y02) *
                              (x02 - r2 + 2.0 * x0 * a + a2 + y02);
            RootList roots;
            PolyRoots(roots, c4, c3, c2, c1, c0);
            PolishQuarticRoots(roots, c4, c3, c2, c1, c0);
            bool found = false;
            for (const double s : roots) {
                // A real root beyond +-1 is a crossing of the conics off the ellipse.
                if (!(std::fabs(s) <= 1.0 + kSineSlack)) continue;
                const double x =
                    ((a2 - b2) * s * s + 2.0 * b * y0 * s - x02 - y02 - a2 + r2) / (-2.0 * x0);
                const double y = b * s;
                if (!std::isfinite(x)) continue;
                AddEntry(std::make_unique<PointCrv3d>(ApplyPoint(toWorld, Point3d{x, y, z0})),
                         std::make_unique<PointCrv3d>(ApplyPoint(toWorld, Point3d{x, y, 0.0})),
                         std::fabs(z0));
                found = true;
            }
            if (found) return true;
        }
    }
    // Every local minimum over the ellipse, each ellipse point measured to
    // its nearest circle point.
    const auto nearest = [&](const Point3d& E) {
        return CirclePointNear(c.centre, c.normal, c.xAxis, r, E);
    };
    std::vector<AngleMinimum> minima;
    TurnMinima(
        [&](double t) {
            const Point3d E = At(el, t);
            return DistanceSquared(nearest(E), E);
        },
        minima);
    for (const AngleMinimum& m : minima) {
        const Point3d E = At(el, m.angle);
        AddPair(nearest(E), E);
    }
    return true;
}

bool EllipseEllipseDist::Compute() {
    const auto& ea = static_cast<const Ellipse3d&>(*A);
    const auto& eb = static_cast<const Ellipse3d&>(*B);
    if (AreParallel(ea.normal, eb.normal)) {
        const RoundFrame frame(ea);
        const Transform3d& toLocal = frame.toLocal;
        const Transform3d& toWorld = frame.toWorld;
        const auto movedB = eb.Transformed(&toLocal);
        const auto& b = static_cast<const Ellipse3d&>(*movedB);
        Ellipse2d first;
        first.centre = {0.0, 0.0};
        first.semiMajor = ea.semiMajor;
        first.semiMinor = ea.semiMinor;
        Ellipse2d second;
        second.centre = {b.centre.x, b.centre.y};
        second.xAxis = {b.xAxis.x, b.xAxis.y};
        second.yAxis = {b.yAxis.x, b.yAxis.y};
        second.semiMajor = eb.semiMajor;
        second.semiMinor = eb.semiMinor;
        IntsEllipse2d ints(first);
        if (ints.IntersectEllipse2d(second)) {
            size_t count = 0;
            if (ints.status == IntsMany) {
                count = ints.points.size();
            } else if (ints.status != IntsNothing && ints.status != IntsCoincidentEllipses) {
                count = ints.points.empty() ? 0 : 1;
            }
            const double zB = b.centre.z;
            for (size_t i = 0; i < count; ++i) {
                const Point2d& p = ints.points[i];
                AddEntry(std::make_unique<PointCrv3d>(ApplyPoint(toWorld, Point3d{p.x, p.y, 0.0})),
                         std::make_unique<PointCrv3d>(ApplyPoint(toWorld, Point3d{p.x, p.y, zB})),
                         std::fabs(zB));
            }
            return true;
        }
    }
    // Each point of one ellipse measured to its nearest point of the other
    // (exact, from the stationary angles in the other's plane), every local
    // minimum over the turn kept; both ways round, so that a pair whose
    // points are not each other's nearest on one side is found from the
    // other.
    std::vector<std::pair<Point3d, Point3d>> kept;
    const auto keep = [&](const Point3d& onA, const Point3d& onB) {
        for (const auto& [a, b] : kept) {
            if (DistanceOf(a, onA) <= tolerance->linear && DistanceOf(b, onB) <= tolerance->linear)
                return;
        }
        kept.emplace_back(onA, onB);
        AddPair(onA, onB);
    };
    const auto sweep = [&](const Ellipse3d& moving, const Ellipse3d& fixed, bool movingIsA) {
        Transform3d toFixed;
        RoundWorldToLocal(fixed, toFixed);
        Transform3d fromFixed = toFixed;
        fromFixed.Invert();
        const double a = fixed.semiMajor, b = fixed.semiMinor;
        std::vector<double> angles;
        const auto nearest = [&](const Point3d& p, Point3d& onFixed) {
            Point3d q;
            toFixed.ApplyToPoint(q, p);
            EllipseStationaryAngles(a, b, q.x, q.y, angles);
            double best = DBL_MAX;
            Point3d local{a, 0.0, 0.0};
            for (const double t : angles) {
                const Point3d e{a * std::cos(t), b * std::sin(t), 0.0};
                const double d = DistanceSquared(e, q);
                if (d < best) {
                    best = d;
                    local = e;
                }
            }
            if (best == DBL_MAX) best = DistanceSquared(local, q);
            fromFixed.ApplyToPoint(onFixed, local);
            return best;
        };
        Point3d onFixed;
        std::vector<AngleMinimum> minima;
        TurnMinima([&](double t) { return nearest(At(moving, t), onFixed); }, minima);
        for (const AngleMinimum& m : minima) {
            const Point3d P = At(moving, m.angle);
            nearest(P, onFixed);
            if (movingIsA) {
                keep(P, onFixed);
            } else {
                keep(onFixed, P);
            }
        }
    };
    sweep(ea, eb, true);
    sweep(eb, ea, false);
    return true;
}
