#include "distance/LineCurveDist.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "distance/DistanceGeometry.h"
#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/PolyRoots.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
constexpr double kParallel = 1e-9;
// |dz| below this: the line runs parallel to the circle's plane.
constexpr double kPlaneParallel = 1e-9;
// |dz| below this: nearly parallel, measured in world coordinates.
constexpr double kNearlyParallel = 1e-6;
// Parameter offset of the local-minimum test of the quartic's roots.
constexpr double kRootProbe = 1e-6;
// Newton steps of the polish of a stationary pair on the circle's angle.
constexpr int kCircleNewtonSteps = 16;
// Halvings of an overshooting step of that polish.
constexpr int kCircleHalvings = 8;
// A step of that polish below this angle ends it.
constexpr double kCircleSettled = 1e-12;
// Angles of the circle sampled for the dips of its distance to the line
// when the quartic's closed form loses its roots.
constexpr int kDipSamples = 32;

Point3d Foot(const Line3d& line, const Point3d& p) {
    return Along(line.origin, Dot(Minus(p, line.origin), line.direction), line.direction);
}

// The angle of a point of the circle's plane that lies on the circle, in
// [0, 2 pi): taken from both coordinates, since acos of the first alone
// loses the angles near 0 and pi (a clamp short of 1 snaps them by up to
// 4.5e-5 of the radius, and acos itself is ill-conditioned there).
double AngleOfPlanePoint(double px, double py) {
    const double phi = std::atan2(py, px);
    return phi < 0.0 ? phi + kTwoPi : phi;
}

// Newton steps on the circle's angle for its squared distance to the line,
// taken from the cross product: near a tangency the quartic's roots lie in a
// tight cluster, and neither its closed form nor the double root taken at
// K's zero places the pair within the gap. The circle is
// (r cos phi, r sin phi, 0), the line o + t d with d of unit length. True
// when the steps settled in a minimum: no step lowers the distance further.
bool PolishCircleAngle(double& phi, double r, const Vector3d& o, const Vector3d& d) {
    const auto across = [&](double px, double py, double pz) {
        return CrossOf(Vector3d{px, py, pz}, d);
    };
    // The angle's cosine and sine kept with the squared distance there, so
    // an accepted step's point is not evaluated again.
    struct AtAngle {
        double c, s, f;
    };
    const auto at = [&](double a) {
        const double c = std::cos(a), s = std::sin(a);
        const Vector3d w = across(r * c - o.x, r * s - o.y, -o.z);
        return AtAngle{c, s, Dot(w, w)};
    };
    AtAngle here = at(phi);
    for (int i = 0; i < kCircleNewtonSteps; ++i) {
        if (here.f == 0.0) return true;
        const double c = here.c, s = here.s;
        const Vector3d w = across(r * c - o.x, r * s - o.y, -o.z);
        const Vector3d w1 = across(-r * s, r * c, 0.0);
        const Vector3d w2 = across(-r * c, -r * s, 0.0);
        const double slope = Dot(w, w1), bend = Dot(w1, w1) + Dot(w, w2);
        if (!(bend > 0.0)) return false;
        double step = slope / bend;
        AtAngle next = at(phi - step);
        // A step this short moves the pair by far less than any tolerance:
        // settled, the step kept only where it lowers the distance (halving
        // it would chase rounding).
        if (std::fabs(step) <= kCircleSettled) {
            if (next.f < here.f) phi -= step;
            return true;
        }
        // Halved while it overshoots: near a tangency the distance grows
        // faster than the bend at the start foretells.
        for (int h = 0; h < kCircleHalvings && !(next.f < here.f); ++h) {
            step *= 0.5;
            next = at(phi - step);
        }
        if (!(next.f < here.f)) return true;
        phi -= step, here = next;
    }
    return false;
}
}  // namespace

bool LineLineDist::Compute() {
    const auto& a = static_cast<const Line3d&>(*A);
    const auto& b = static_cast<const Line3d&>(*B);
    if (AreParallel(a.direction, b.direction)) {
        const Point3d origin =
            Along(b.origin, Dot(Minus(a.origin, b.origin), b.direction), b.direction);
        AddEntry(std::make_unique<Line3d>(a), std::make_unique<Line3d>(origin, a.direction),
                 std::sqrt(a.DistanceSquared(b.origin)));
        return true;
    }
    double tA = 0.0, tB = 0.0;
    LineLineClosestParams(a, b, tA, tB);
    Point3d pa, pb;
    AddPair(a.Evaluate(pa, tA), b.Evaluate(pb, tB));
    return true;
}

bool LineCircleDist::Compute() {
    const auto& L = static_cast<const Line3d&>(*A);
    const auto& circle = static_cast<const Circle3d&>(*B);
    const Point3d& c = circle.centre;
    const Vector3d& n = circle.normal;
    const double r = circle.radius;
    const Vector3d oc = Minus(L.origin, c);

    Vector3d J;
    if (IsZeroVector(oc)) {
        J = circle.xAxis;
    } else if (AreParallel(oc, n)) {
        J = circle.xAxis;
    } else {
        J = UnitOf(CrossOf(CrossOf(n, oc), n));
    }
    const double alpha = SignedAngleAbout(J, circle.xAxis, n);
    const auto circleAt = [&](double phi) {
        Point3d p;
        return circle.Evaluate(p, phi - alpha);
    };
    const auto lineAt = [&](double t) {
        Point3d p;
        return L.Evaluate(p, t);
    };

    Transform3d toFrame;
    toFrame.SetWorldToFrame(Line3d(c, J), n);
    const auto local = L.Transformed(&toFrame);
    const auto& Lp = static_cast<const Line3d&>(*local);
    const double x0 = Lp.origin.x, y0 = Lp.origin.y, z0 = Lp.origin.z;
    const double dx = Lp.direction.x, dy = Lp.direction.y, dz = Lp.direction.z;

    if (std::fabs(dz) < kPlaneParallel && extremaMode == 0) {
        const double tf = -(x0 * dx + y0 * dy);
        const double fx = x0 + tf * dx, fy = y0 + tf * dy;
        const double R = std::sqrt(fx * fx + fy * fy);
        if (tolerance->linear > R) {
            const Point3d F = Foot(L, c);
            const double d = std::sqrt(L.DistanceSquared(c));
            AddEntry(std::make_unique<PointCrv3d>(Along(F, r, L.direction)),
                     std::make_unique<PointCrv3d>(Along(c, r, L.direction)), d);
            AddEntry(std::make_unique<PointCrv3d>(Along(F, -r, L.direction)),
                     std::make_unique<PointCrv3d>(Along(c, -r, L.direction)), d);
        } else if (R >= r || tolerance->linear > std::fabs(R - r)) {
            AddPair(lineAt(tf), circleAt(std::atan2(fy, fx)));
        } else {
            const double w = std::sqrt(r * r - R * R);
            for (const double sign : {1.0, -1.0}) {
                const double t = tf + sign * w;
                const double phi = AngleOfPlanePoint(x0 + t * dx, y0 + t * dy);
                AddEntry(std::make_unique<PointCrv3d>(lineAt(t)),
                         std::make_unique<PointCrv3d>(circleAt(phi)), std::fabs(z0));
            }
        }
        return true;
    }

    if (std::fabs(std::fabs(dz) - 1.0) < kParallel) {
        const double tStar = dz > 0.0 ? -z0 : z0;
        AddEntry(std::make_unique<PointCrv3d>(lineAt(tStar)),
                 std::make_unique<PointCrv3d>(circleAt(0.0)), std::fabs(x0 - r));
        if (extremaMode == 2) {
            AddEntry(std::make_unique<PointCrv3d>(lineAt(tStar)),
                     std::make_unique<PointCrv3d>(circleAt(kPi)), std::fabs(x0) + r);
        }
        return true;
    }

    if (std::fabs(dz) < kNearlyParallel) {
        const Vector3d& d = L.direction;
        const Point3d F = Foot(L, c);
        const double m = DistanceOf(F, c);
        const double h = Dot(Minus(F, c), n);
        const double S = r * r - (m * m - h * h);
        if (S >= 0.0) {
            const double s = std::sqrt(S);
            for (const double sign : {1.0, -1.0}) {
                const Point3d onLine = Along(F, sign * s, d);
                // Dropped onto the circle: the line is only nearly parallel
                // to its plane.
                AddPair(onLine, NearestCirclePoint(c, n, r, Along(onLine, -h, n)));
            }
        }
        const Vector3d e = CrossOf(n, d);
        for (const double sign : {1.0, -1.0}) {
            const Point3d C = Along(c, sign * r, e);
            AddPair(Foot(L, C), NearestCirclePoint(c, n, r, C));
        }
        return true;
    }

    const double dx2 = dx * dx, dy2 = dy * dy, dz2 = dz * dz, r2 = r * r;
    const double x02 = x0 * x0, z02 = z0 * z0;
    const double c4 = 1.0 - dz2;
    const double c3 = 2.0 * (2.0 * dx2 * dx * x0 + dx2 * z0 * dz + x0 * dz2 * dx +
                             2.0 * dx * x0 * dy2 + dy2 * dz * z0);
    const double c2 = 6.0 * dx2 * dx2 * x02 - r2 * dy2 * dy2 + 6.0 * dx2 * dz2 * x02 +
                      6.0 * dx2 * dx * x0 * dz * z0 + 4.0 * dz2 * dz * z0 * dx * x0 +
                      7.0 * dy2 * dx2 * x02 - r2 * dx2 * dx2 + 6.0 * dy2 * dx * x0 * dz * z0 +
                      dz2 * dy2 * z02 + z02 * dz2 * dx2 - 2.0 * dx2 * r2 * dy2 + x02 * dy2 * dy2 +
                      2.0 * dy2 * x02 * dz2 + x02 * dz2 * dz2;
    const double c1 =
        -2.0 * x0 *
        (r2 * dx * dy2 - x02 * dy2 * dx - 2.0 * x02 * dx2 * dx + r2 * dx2 * dx - z02 * dz2 * dx -
         dz2 * x02 * dx - 3.0 * x0 * dx2 * dz * z0 - z0 * x0 * dz2 * dz - dy2 * x0 * dz * z0);
    const double c0 = -x02 * (x0 * dx + r * dx + z0 * dz) * (r * dx - x0 * dx - z0 * dz);
    // The quartic is the product of the nearest- and farthest-side
    // conditions K rho = +-D. Where K and D vanish at the same parameter
    // both sides are stationary there and the quartic has a double root that
    // the closed form gives twice, split or not at all; that root is taken
    // from K's zero once, with both circle points, and divided out.
    const double e = dx2 + dy2;
    const double tK = -(x0 * dx + z0 * dz) / (e + dz2);
    const double tD = -x0 * dx / e;
    const bool bothSides = std::fabs(tK - tD) <= tolerance->linear;
    RootList roots;
    // A line nearly touching the circle gives the quartic two roots so close
    // that its closed form may take them for a complex pair and find none.
    bool lost = false;
    if (bothSides) {
        // Divided twice by (t - tK); the remainders are rounding only.
        const double b3 = c4, b2 = c3 + tK * b3, b1 = c2 + tK * b2;
        const double a1 = b2 + tK * b3, a0 = b1 + tK * a1;
        PolyRoots(roots, 0.0, 0.0, b3, a1, a0);
    } else {
        lost = !PolyRoots(roots, c4, c3, c2, c1, c0);
    }
    PolishQuarticRoots(roots, c4, c3, c2, c1, c0);

    // One stationary pair is reported once, however many roots lead to it.
    std::vector<std::pair<Point3d, Point3d>> kept;
    const auto keep = [&](double t, const Point3d& C) {
        const Point3d onLine = lineAt(t);
        const double q0 = DistanceSquared(C, onLine);
        // The probe follows the pair's size: a fixed step is lost in the
        // rounding of squared distances of large parts.
        const double probe =
            kRootProbe * UnitOfSize(std::max({r, DistanceOf(onLine, c), std::sqrt(q0)}));
        const double qPlus = DistanceSquared(C, lineAt(t + probe));
        const double qMinus = DistanceSquared(C, lineAt(t - probe));
        if (extremaMode != 2 && !(qPlus > q0 && qMinus > q0)) return;
        for (const auto& [l, k] : kept) {
            if (DistanceOf(l, onLine) <= tolerance->linear && DistanceOf(k, C) <= tolerance->linear)
                return;
        }
        kept.emplace_back(onLine, C);
        AddEntry(std::make_unique<PointCrv3d>(onLine), std::make_unique<PointCrv3d>(C),
                 std::sqrt(q0));
    };
    // The pair at the circle's angle polished, its line point the foot; a
    // pair only tried is kept where the polish settles.
    const auto keepPolished = [&](double phi, bool tried) {
        if (!PolishCircleAngle(phi, r, {x0, y0, z0}, {dx, dy, dz}) && tried) return;
        const double px = r * std::cos(phi), py = r * std::sin(phi);
        keep((px - x0) * dx + (py - y0) * dy - z0 * dz, circleAt(phi));
    };
    if (bothSides) {
        // The circle points across the line's shadow direction; the one on
        // the side of the shadow point first.
        const double side = dy * x0 > 0.0 ? -1.0 : 1.0;
        const double phi = std::atan2(side * dx, -side * dy);
        keepPolished(phi, false);
        keepPolished(phi + kPi, false);
    }
    for (const double t : roots) {
        const double K = t * (dx2 + dy2 + dz2) + x0 * dx + z0 * dz;
        const double D = r * (t * (dx2 + dy2) + x0 * dx);
        double phi = std::atan2(t * dy * K / D, (x0 + t * dx) * K / D);
        // D = 0 leaves the sign open: the circle point towards the line's
        // shadow is taken.
        const double shadow = std::atan2(t * dy, x0 + t * dx);
        if (!std::isfinite(phi)) phi = shadow;
        keepPolished(phi, false);
        // Where K and D nearly vanish together their signs are rounding and
        // may put a nearest pair on the far side: the near side is tried too.
        if (extremaMode != 2 && std::cos(phi - shadow) < 0.0) keepPolished(shadow, true);
    }
    if (lost) {
        // The dips of the squared distance over the circle's angle, each
        // polished; kept where the polish settles.
        const auto squared = [&](double phi) {
            const Vector3d w = CrossOf(
                Vector3d{r * std::cos(phi) - x0, r * std::sin(phi) - y0, -z0}, {dx, dy, dz});
            return Dot(w, w);
        };
        double f[kDipSamples];
        for (int k = 0; k < kDipSamples; ++k) f[k] = squared(kTwoPi * k / kDipSamples);
        for (int k = 0; k < kDipSamples; ++k) {
            const double before = f[(k + kDipSamples - 1) % kDipSamples];
            const double after = f[(k + 1) % kDipSamples];
            if (f[k] <= before && f[k] <= after) keepPolished(kTwoPi * k / kDipSamples, true);
        }
    }
    return true;
}

bool LineEllipseDist::Compute() {
    const auto& L = static_cast<const Line3d&>(*A);
    const auto& el = static_cast<const Ellipse3d&>(*B);
    Transform3d toLocal;
    RoundWorldToLocal(el, toLocal);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    const auto local = L.Transformed(&toLocal);
    const auto& Lp = static_cast<const Line3d&>(*local);
    const double a = el.semiMajor, b = el.semiMinor;
    const auto P = [&](double theta) {
        return Point3d{a * std::cos(theta), b * std::sin(theta), 0.0};
    };
    const auto f = [&](double theta) { return std::sqrt(Lp.DistanceSquared(P(theta))); };
    // Every local minimum over the turn: a bounded edge may hold any.
    std::vector<AngleMinimum> minima;
    TurnMinima(f, minima);
    for (const AngleMinimum& m : minima) {
        const Point3d onEllipse = P(m.angle);
        Point3d footWorld, ellipseWorld;
        toWorld.ApplyToPoint(footWorld, Foot(Lp, onEllipse));
        toWorld.ApplyToPoint(ellipseWorld, onEllipse);
        AddPair(footWorld, ellipseWorld);
    }
    return true;
}
