#include "intersect/IntsPlaneTorus3d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/AssembleRuns.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/TorusTangency.h"
#include "intersect/ZeroCurves.h"

namespace {
// The unit-direction bound of the across-axis and through-axis tests.
constexpr double kDirectionBound = 1e-9;
// Loops shallower than this share of r may fall between the sweep's
// samples; circles of centres sampled for them.
constexpr double kShallowShare = 0.05;
constexpr int kCentreSamples = 256;
// Sweep steps: coarse outside the region boxes, fine inside.
constexpr double kCoarseStep = 0.19634954084936207;
constexpr double kFineStep = 0.0007669903939428206;
// Planes whose angle with the axis lies in this range are swept over the
// tube angle, the others around the axis.
constexpr double kSteepLow = 0.7853981633974483;
constexpr double kSteepHigh = 2.356194490192345;
// Margin of the region-box membership test.
constexpr double kBoxMargin = 1e-8;
// Halvings of a step in which the sweep looks for the curve's turn.
constexpr int kTurnBisections = 48;
// Rays of a loop about an extreme of the plane's height on the tube, the
// halvings of each ray's bracket, and the farthest a ray reaches in either
// angle.
constexpr int kLoopRays = 128;
constexpr int kLoopBisections = 60;
constexpr double kLoopReach = 1.5707963267948966;
// Found curves nearer an extreme than this many loop sizes already hold its loop.
constexpr double kLoopHeld = 2.0;

Point3d Combine(const Point3d& o, double x, const Vector3d& ex, double y, const Vector3d& ey,
                double z, const Vector3d& ez) {
    return Point3d{o.x + x * ex.x + y * ey.x + z * ez.x, o.y + x * ex.y + y * ey.y + z * ez.y,
                   o.z + x * ex.z + y * ey.z + z * ez.z};
}

bool InBox(const Box3d& b, const Point3d& p) {
    return b.xmin - kBoxMargin <= p.x && p.x <= b.xmax + kBoxMargin && b.ymin - kBoxMargin <= p.y &&
           p.y <= b.ymax + kBoxMargin && b.zmin - kBoxMargin <= p.z && p.z <= b.zmax + kBoxMargin;
}

bool InAnyBox(const std::vector<Box3d*>& boxes, const Point3d& p) {
    for (const Box3d* b : boxes)
        if (b && InBox(*b, p)) return true;
    return false;
}
// Whether the plane cuts some circle of the tube by less than a share of r
// but more than the tolerance: the distance from the circle's centre to the
// plane's line in the circle's meridian plane, least along the circle of
// centres, comes within that depth below r.
bool ShallowCut(const Plane3d& plane, const Torus3d& torus, double tol) {
    Vector3d u, v;
    PerpendicularFrame(torus.axis, u, v);
    const Vector3d& n = plane.normal;
    const double R = std::fabs(torus.majorRadius), r = torus.minorRadius;
    const double base = Dot(n, torus.centre) - plane.d, nu = Dot(n, u), nv = Dot(n, v);
    const auto reach = [&](double t) {
        const double c = std::cos(t), s = std::sin(t);
        const double f = base + R * (nu * c + nv * s);
        // n along the meridian plane's normal -sin t u + cos t v.
        const double along = -nu * s + nv * c;
        const double across = 1.0 - along * along;
        return across > 1e-24 ? std::fabs(f) / std::sqrt(across) : HUGE_VAL;
    };
    const double step = vexil::detail::kTwoPi / kCentreSamples;
    double g[kCentreSamples];
    for (int i = 0; i < kCentreSamples; ++i) g[i] = reach(i * step);
    for (int i = 0; i < kCentreSamples; ++i) {
        const double before = g[(i + kCentreSamples - 1) % kCentreSamples];
        const double after = g[(i + 1) % kCentreSamples];
        if (!(g[i] <= before && g[i] <= after)) continue;
        const double least = reach(MinimumBetween((i - 1) * step, (i + 1) * step, reach));
        const double depth = r - std::min(least, g[i]);
        if (depth > tol && depth < kShallowShare * r) return true;
    }
    return false;
}

// The torus about the point at tube angle phi0 on the meridian of e0, in
// lengths along the two angles: (x, y) moves x along the circle of centres'
// direction and y along the tube circle, both measured at that point.
struct TubeChart {
    Point3d C{};
    Vector3d e0{}, k{}, a{};
    double Rg = 0.0, r = 0.0, phi0 = 0.0;
    Point3d At(double x, double y) const {
        const double theta = x / (Rg + r * std::cos(phi0)), phi = phi0 + y / r;
        const double w = Rg + r * std::cos(phi), ct = std::cos(theta), st = std::sin(theta);
        return Combine(C, w * ct, e0, w * st, k, r * std::sin(phi), a);
    }
    bool Within(double x, double y) const {
        return std::fabs(x / (Rg + r * std::cos(phi0))) <= kLoopReach &&
               std::fabs(y / r) <= kLoopReach;
    }
};

// How far along (dx, dy) from the chart's origin, where height is positive,
// height first falls to zero; negative when the ray leaves the chart's reach
// first. start: a length below the crossing's.
double RayZero(const TubeChart& chart, const Plane3d& plane, double sign, double dx, double dy,
               double start) {
    const auto height = [&](double t) {
        return sign * plane.SignedDistance(chart.At(t * dx, t * dy));
    };
    double inside = 0.0, outside = start;
    while (height(outside) > 0.0) {
        inside = outside;
        outside *= 2.0;
        if (!chart.Within(outside * dx, outside * dy)) return -1.0;
    }
    for (int i = 0; i < kLoopBisections; ++i) {
        const double mid = 0.5 * (inside + outside);
        (height(mid) > 0.0 ? inside : outside) = mid;
    }
    return 0.5 * (inside + outside);
}

// The loop about the tube's extreme point beyond the plane on the side sign
// (+1 the highest along the normal, -1 the deepest); empty when that point
// lies within tol of the plane or the loop is not one star about it.
// size: the loop's farthest point from the extreme.
std::vector<Point3d> ExtremeLoop(const Plane3d& plane, const Torus3d& torus, double sign,
                                 double tol, Point3d& extreme, double& size) {
    const Vector3d& n = plane.normal;
    TubeChart chart{};
    chart.C = torus.centre;
    chart.a = torus.axis;
    chart.Rg = std::fabs(torus.majorRadius);
    chart.r = torus.minorRadius;
    const double nz = Dot(n, chart.a);
    Vector3d along, flat;
    Subtract(n, Scale(nz, chart.a, along), flat);
    const double nw = Normalize(flat);
    if (nw == 0.0) return {};
    // The extreme lies in the meridian plane holding the normal, at the
    // tube angle whose direction is sign n there.
    Scale(sign, flat, chart.e0);
    Cross(chart.a, chart.e0, chart.k);
    chart.phi0 = std::atan2(sign * nz, nw);
    extreme = chart.At(0.0, 0.0);
    const double depth = sign * plane.SignedDistance(extreme);
    if (depth <= tol) return {};
    // The tube circle curves the most, with radius r: no crossing is nearer.
    const double least = 0.25 * std::sqrt(2.0 * depth * chart.r);
    // The loop's half-widths along the two angles scale the rays, so that
    // they spread evenly over a long loop.
    double ax = 0.0, ay = 0.0;
    for (const double s : {1.0, -1.0}) {
        const double x = RayZero(chart, plane, sign, s, 0.0, least);
        const double y = RayZero(chart, plane, sign, 0.0, s, least);
        if (x <= 0.0 || y <= 0.0) return {};
        ax = std::max(ax, x);
        ay = std::max(ay, y);
    }
    std::vector<Point3d> loop;
    size = 0.0;
    for (int i = 0; i < kLoopRays; ++i) {
        const double alpha = i * (vexil::detail::kTwoPi / kLoopRays);
        const double dx = ax * std::cos(alpha), dy = ay * std::sin(alpha);
        const double t = RayZero(chart, plane, sign, dx, dy, 0.25);
        if (t < 0.0) return {};
        loop.push_back(chart.At(t * dx, t * dy));
        Vector3d off;
        size = std::max(size, Length(Subtract(loop.back(), extreme, off)));
    }
    return loop;
}

bool HoldsPointNear(const SurfaceSurfaceIntersector& ints, const Point3d& p, double reach) {
    for (const auto& curve : ints.curves) {
        if (curve->GetKind() != CurvePolyline) continue;
        for (const Point3d& q : static_cast<const Polyline3d&>(*curve).points) {
            Vector3d off;
            if (Length(Subtract(q, p, off)) <= reach) return true;
        }
    }
    return false;
}
}  // namespace

bool IntsPlaneTorus3d::Compute() {
    const bool found = Intersect(static_cast<const Plane3d&>(*surfaceA),
                                 static_cast<const Torus3d&>(*surfaceB), tolerance);
    const bool any =
        AddTorusTangentPoints(*this, static_cast<const Torus3d&>(*surfaceB), *surfaceA) || found;
    vexil::detail::RefineCurvesInBoxes(*this);
    return any;
}

bool IntsPlaneTorus3d::Intersect(const Plane3d& plane, const Torus3d& torus, const Tolerance* tol) {
    const Vector3d& n = plane.normal;
    const Vector3d& a = torus.axis;
    const Point3d& C = torus.centre;
    const double R = torus.majorRadius;
    const double r = torus.minorRadius;
    Vector3d k, j;
    UnitCross(a, n, k);
    UnitCross(a, k, j);

    // The centre circle's two points at extreme distance from the plane.
    Vector3d Rj;
    Scale(R, j, Rj);
    Point3d top, bottom;
    const double zPlus = Dot(n, Add(C, Rj, top)) - plane.d;
    const double zMinus = Dot(n, Subtract(C, Rj, bottom)) - plane.d;
    // The tube's reach beyond r is the tolerance: a plane within it touches.
    const double reach = r + tol->linear;
    if (zPlus * zMinus > 0.0 && std::fabs(zPlus) > reach && std::fabs(zMinus) > reach) return false;

    const double nk = Dot(n, k), nj = Dot(n, j), nz = Dot(n, a);
    const double delta = plane.d - Dot(n, C);
    const double psi = AngleBetween(n, a);
    const double c = nz;

    if (std::fabs(std::fabs(c) - 1.0) < kDirectionBound) {
        // Across the axis: circles about it. The radii use |R|; a negative R
        // only turns the normals.
        const double Rg = std::fabs(R);
        const double h = c > 0.0 ? plane.d - Dot(n, C) : Dot(n, C) - plane.d;
        const double gap = r - std::fabs(h);
        Vector3d up;
        Point3d centre;
        Add(C, Scale(h, a, up), centre);
        if (tol->linear > std::fabs(gap)) {
            AddCurve(std::make_unique<Circle3d>(centre, n, Rg), true);
        } else if (gap > 0.0) {
            const double N = std::sqrt(r * r - h * h);
            AddCurve(std::make_unique<Circle3d>(centre, n, Rg + N), false);
            if (Rg - N > 0.0 && Rg - N >= tol->linear)
                AddCurve(std::make_unique<Circle3d>(centre, n, Rg - N), false);
        }
        return !curves.empty();
    }
    if (std::fabs(c) < kDirectionBound && tol->linear > std::fabs(Dot(n, C) - plane.d)) {
        // Through the axis: the tube's two sections.
        Vector3d Rk;
        Scale(R, k, Rk);
        Point3d centre;
        AddCurve(std::make_unique<Circle3d>(Add(C, Rk, centre), n, r), false);
        AddCurve(std::make_unique<Circle3d>(Subtract(C, Rk, centre), n, r), false);
        return !curves.empty();
    }

    // A spindle, or a plane cutting the tube so shallowly that the loop may
    // lie between the sweep's samples, goes to the torus's grid, which looks
    // between its nodes for loops smaller than a cell and covers a
    // spindle's sheet.
    if (r > std::fabs(R) || ShallowCut(plane, torus, tol->linear)) {
        for (auto& curve : vexil::detail::TorusZeroPolylines(
                 torus, [&plane](const Point3d& p) { return plane.SignedDistance(p); }, r, true,
                 tol->linear))
            AddCurve(std::move(curve), false);
        // A loop narrower than a cell may slip between the grid's nodes:
        // the two extremes of the plane's height on a ring's tube are known.
        for (const double sign : {1.0, -1.0}) {
            if (r > std::fabs(R)) break;
            Point3d extreme;
            double size = 0.0;
            auto loop = ExtremeLoop(plane, torus, sign, tol->linear, extreme, size);
            if (!loop.empty() && !HoldsPointNear(*this, extreme, kLoopHeld * size))
                AddCurve(std::make_unique<Polyline3d>(std::move(loop), true), false);
        }
        return !curves.empty();
    }
    const bool steep = kSteepLow < psi && psi < kSteepHigh;
    // The two points of the sweep at angle, false where it misses the plane.
    const auto sample = [&](double angle, Point3d& pA, Point3d& pB) {
        double cs[4];
        if (steep) {
            const double rho = R + r * std::cos(angle);
            const double z = r * std::sin(angle);
            if (!vexil::detail::SolveAngleEquation(nk * rho, nj * rho, nz * z - delta, true, cs))
                return false;
            pA = Combine(C, rho * cs[0], k, rho * cs[1], j, z, a);
            pB = Combine(C, rho * cs[2], k, rho * cs[3], j, z, a);
            return true;
        }
        const double cp = std::cos(angle), sp = std::sin(angle);
        const double e = nk * cp + nj * sp;
        if (!vexil::detail::SolveAngleEquation(r * e, r * nz, R * e - delta, true, cs))
            return false;
        const double wA = R + r * cs[0], wB = R + r * cs[2];
        pA = Combine(C, wA * cp, k, wA * sp, j, r * cs[1], a);
        pB = Combine(C, wB * cp, k, wB * sp, j, r * cs[3], a);
        return true;
    };
    // Where a run of solved samples begins or ends the curve turns back
    // between two samples: the points of the solved side next to the turn,
    // where both branches meet, close it instead of a chord.
    const auto turn = [&](double solvedAt, double missedAt, Point3d& pA, Point3d& pB) {
        for (int i = 0; i < kTurnBisections; ++i) {
            const double mid = 0.5 * (solvedAt + missedAt);
            Point3d qA, qB;
            (sample(mid, qA, qB) ? solvedAt : missedAt) = mid;
        }
        return sample(solvedAt, pA, pB);
    };
    const vexil::detail::Lent<SweepRuns> runList;
    SweepRuns& runs = *runList;
    Point3d fA, fB;
    double step = kCoarseStep;
    double angle = 0.0;
    // The sample before the first, for a run that begins at the sweep's start.
    bool lastSolved = sample(-kCoarseStep, fA, fB);
    double lastAngle = -kCoarseStep;
    const bool firstSolved = sample(0.0, fA, fB);
    if (firstSolved && !lastSolved && turn(0.0, -kCoarseStep, fA, fB)) runs.Solved(fA, fB);
    lastSolved = firstSolved;
    do {
        Point3d pA, pB;
        const bool solved = sample(angle, pA, pB);
        const double at = angle;
        angle += step;
        if (!solved) {
            if (lastSolved && turn(lastAngle, at, fA, fB)) runs.Solved(fA, fB);
            runs.Unsolved();
            lastSolved = false;
            lastAngle = at;
            continue;
        }
        if (!regionBoxes.empty()) {
            const bool inside = InAnyBox(regionBoxes, pA) || InAnyBox(regionBoxes, pB);
            if (inside && step == kCoarseStep) {
                // Back to this sample, to take it again at the fine step.
                angle -= kCoarseStep;
                step = kFineStep;
                continue;
            }
            if (!inside && step == kFineStep) {
                step = kCoarseStep;
                continue;
            }
        }
        if (!lastSolved && turn(at, lastAngle, fA, fB)) runs.Solved(fA, fB);
        runs.Solved(pA, pB);
        lastSolved = true;
        lastAngle = at;
    } while (angle < vexil::detail::kTwoPi);
    // A run that ends at the sweep's end turns back before its start.
    if (lastSolved && !firstSolved && turn(lastAngle, vexil::detail::kTwoPi, fA, fB))
        runs.Solved(fA, fB);

    AssembleRuns(*this, runs);
    return !curves.empty();
}
