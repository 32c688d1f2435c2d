#include "intersect/IntsTorusCone3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line2d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsLine2d.h"
#include "intersect/QuadricVec.h"
#include "intersect/TorusTangency.h"
#include "intersect/ZeroCurves.h"

namespace {
using vexil::detail::Along;
using vexil::detail::GoldenBracket;
using vexil::detail::GoldenSections;
using vexil::detail::Minus;
using vexil::detail::Times;

// Unit-direction bound of the coaxial test.
constexpr double kDirectionBound = 1e-9;
// An apex within this many tolerances of the tube rests on it: a loop
// there would be one of rounding.
constexpr double kRestingBand = 0.5;
// Rulings of a tip loop, as in the cone/cone tip sweep.
constexpr int kTipRulings = 60;
// A tip loop reaching this far from the apex, in minor radii, is as large
// as the grid's cells (a quarter of the minor radius): the grid follows it.
constexpr double kTipReach = 0.25;
// Steps out of the tube along one ruling, and halvings of the bracket of
// its exit.
constexpr int kExitSteps = 200;
constexpr int kExitHalvings = 64;
// Halvings of the step in which a grazing band's end is looked for, and
// the rulings across a band.
constexpr int kFoldHalvings = 48;
constexpr int kBandRulings = 32;

// The torus's signed distance (negative inside, the sheet of a spindle's
// major radius's sign) at apex + q, with its gradient when asked: the torus
// is held in a frame about the apex, so that a loop a few tolerances across
// far from the origin is not lost to the rounding of its coordinates.
struct TubeAboutApex {
    Vector3d centre;  // from the apex
    Vector3d axis;
    double R = 0.0, r = 0.0;
    bool innerSheet = false;

    double At(const Vector3d& q, Vector3d* gradient = nullptr) const {
        const Vector3d w = Minus(q, centre);
        const double h = Dot(w, axis);
        const Vector3d radial = Along(w, -h, axis);
        const double rho = Length(radial);
        const double s = innerSheet ? rho + R : rho - R;
        const double d = std::hypot(s, h);
        if (gradient) {
            Vector3d e = radial;
            if (rho > 0.0) e = Times(1.0 / rho, radial);
            *gradient = d > 0.0 ? Times(1.0 / d, Along(Times(s, e), h, axis)) : axis;
        }
        return d - r;
    }
};

// The root of the field on the ray between a point inside (in) and one
// outside (out), either order.
double RootBetween(const TubeAboutApex& tube, const Vector3d& u, double in, double out) {
    for (int k = 0; k < kExitHalvings; ++k) {
        const double mid = 0.5 * (in + out);
        if (mid == in || mid == out) break;
        (tube.At(Times(mid, u)) < 0.0 ? in : out) = mid;
    }
    return in;
}

// The first exit from the tube of the ray from the apex along u, the apex
// at f0 < 0 inside: false when it lies beyond reach. A step by the depth
// stays inside (the ball of that radius lies in the tube), so the march
// never passes an earlier exit; Newton's guess, where it lands outside,
// closes the bracket at once on the tube's convex parts.
bool FirstExit(const TubeAboutApex& tube, const Vector3d& u, double reach, double& t) {
    Vector3d g;
    double lo = 0.0, flo = tube.At(Vector3d{0.0, 0.0, 0.0}, &g), hi = -1.0;
    if (!(flo < 0.0)) return false;
    for (int k = 0; k < kExitSteps; ++k) {
        const double safe = lo - flo;
        const double slope = Dot(g, u);
        const double guess = slope > 0.0 ? lo - flo / slope : safe;
        if (guess > safe && guess <= 2.0 * reach && !(tube.At(Times(guess, u)) < 0.0)) {
            hi = guess;
            break;
        }
        if (!(safe > lo) || safe > reach) return false;
        Vector3d gs;
        const double fs = tube.At(Times(safe, u), &gs);
        if (!(fs < 0.0)) {
            hi = safe;
            break;
        }
        lo = safe;
        flo = fs;
        g = gs;
    }
    if (hi < 0.0) return false;
    t = RootBetween(tube, u, lo, hi);
    return t <= reach;
}

TubeAboutApex TubeOf(const Torus3d& torus, const Cone3d& cone) {
    TubeAboutApex tube;
    tube.centre = Minus(torus.centre, cone.apex);
    tube.axis = torus.axis;
    tube.R = std::fabs(torus.majorRadius);
    tube.r = torus.minorRadius;
    tube.innerSheet = tube.r > tube.R && torus.majorRadius < 0.0;
    return tube;
}

// The cone's rulings as unit directions from the apex.
struct Rulings {
    Vector3d axis, e1, e2;
    double ca = 1.0, sa = 0.0;
    explicit Rulings(const Cone3d& cone)
        : axis(cone.axis), ca(std::cos(cone.halfAngle)), sa(std::sin(cone.halfAngle)) {
        PerpendicularFrame(cone.axis, e1, e2);
    }
    Vector3d At(double phi) const {
        return Along(Times(ca, axis), sa, Along(Times(std::cos(phi), e1), std::sin(phi), e2));
    }
};

// Samples of a ruling's least depth before the golden-section search, and
// the search's steps (on the ruling and across the rulings).
constexpr int kRaySamples = 24;
constexpr int kGoldenSteps = 48;

// Golden-section search of the least of f on [lo, hi]: its place.
template <class F>
double LeastIn(const F& f, double lo, double hi, double& least) {
    const GoldenBracket s = GoldenSections(f, lo, hi, std::less<double>(), kGoldenSteps);
    least = std::min(s.f1, s.f2);
    return s.f1 < s.f2 ? s.x1 : s.x2;
}

// The least of the tube's field on the ray from the apex along u up to
// reach, and where it is: near the apex the tube is about a quadric and the
// field along a ray has one least there.
double LeastAlong(const TubeAboutApex& tube, const Vector3d& u, double reach, double& at) {
    const auto f = [&](double t) { return tube.At(Times(t, u)); };
    const double h = reach / kRaySamples;
    int best = 0;
    double fb = f(0.0);
    for (int i = 1; i <= kRaySamples; ++i) {
        const double v = f(i * h);
        if (v < fb) {
            fb = v;
            best = i;
        }
    }
    double least = fb;
    at = LeastIn(f, std::max(0.0, (best - 1) * h), std::min(reach, (best + 1) * h), least);
    if (!(least < fb)) {
        at = best * h;
        least = fb;
    }
    return least;
}

// A cone whose apex lies just outside the tube, its side grazing into it
// near the apex: the rulings that dip into the tube form a band, each
// entering and leaving once within reach, the band's end rulings touching
// it. The loop runs along the entries, round the end, back along the exits.
// Every ruling dipping in leaves two loops round the axis. False when no
// ruling dips deeper than the resting band or one leaves beyond reach.
bool GrazingLoops(const TubeAboutApex& tube, const Rulings& rulings, double reach, double tol,
                  std::vector<std::vector<Point3d>>& loops) {
    const double step = 2.0 * vexil::detail::kPi / kTipRulings;
    double at = 0.0;
    const auto least = [&](double phi) { return LeastAlong(tube, rulings.At(phi), reach, at); };
    int best = 0;
    double gBest = least(0.0);
    for (int i = 1; i < kTipRulings; ++i) {
        const double g = least(i * step);
        if (g < gBest) {
            gBest = g;
            best = i;
        }
    }
    double gMin = gBest;
    double phiMin = LeastIn(least, (best - 1) * step, (best + 1) * step, gMin);
    if (!(gMin < gBest)) {
        phiMin = best * step;
        gMin = gBest;
    }
    if (!(gMin < -kRestingBand * tol)) return false;
    // The band's ends: the first rulings either side that stay out.
    double ends[2] = {0.0, 0.0};
    bool whole = false;
    for (int side = 0; side < 2 && !whole; ++side) {
        const double dir = side == 0 ? -1.0 : 1.0;
        double inside = phiMin, outside = phiMin;
        bool found = false;
        for (int k = 1; k <= kTipRulings / 2 && !found; ++k) {
            outside = phiMin + dir * k * step;
            if (least(outside) >= 0.0)
                found = true;
            else
                inside = outside;
        }
        if (!found) {
            whole = true;
            break;
        }
        for (int k = 0; k < kFoldHalvings; ++k) {
            const double mid = 0.5 * (inside + outside);
            (least(mid) < 0.0 ? inside : outside) = mid;
        }
        ends[side] = inside;
    }
    // Entry and exit of the ruling at phi; false when it leaves beyond reach.
    const auto crossings = [&](double phi, Point3d& entry, Point3d& exit) {
        const Vector3d u = rulings.At(phi);
        double t = 0.0;
        if (!(LeastAlong(tube, u, reach, t) < 0.0)) return false;
        if (!(tube.At(Times(reach, u)) >= 0.0)) return false;
        entry = Times(RootBetween(tube, u, t, 0.0), u);
        exit = Times(RootBetween(tube, u, t, reach), u);
        return true;
    };
    if (whole) {
        std::vector<Point3d> entries, exits;
        for (int i = 0; i < kTipRulings; ++i) {
            Point3d a, b;
            if (!crossings(i * step, a, b)) return false;
            entries.push_back(a);
            exits.push_back(b);
        }
        loops.push_back(std::move(entries));
        loops.push_back(std::move(exits));
        return true;
    }
    // Rulings crowd towards the ends, where the entry and the exit meet.
    const double mid = 0.5 * (ends[0] + ends[1]), half = 0.5 * (ends[1] - ends[0]);
    const auto fold = [&](double phi) {
        const Vector3d u = rulings.At(phi);
        double t = 0.0;
        LeastAlong(tube, u, reach, t);
        return Times(t, u);
    };
    std::vector<Point3d> entries{fold(ends[0])}, exits;
    for (int i = 1; i < kBandRulings; ++i) {
        Point3d a, b;
        if (!crossings(mid - half * std::cos(vexil::detail::kPi * i / kBandRulings), a, b))
            return false;
        entries.push_back(a);
        exits.push_back(b);
    }
    entries.push_back(fold(ends[1]));
    entries.insert(entries.end(), exits.rbegin(), exits.rend());
    loops.push_back(std::move(entries));
    return true;
}
}  // namespace

bool IntsTorusCone3d::Compute() {
    const bool found = Intersect(static_cast<const Torus3d&>(*surfaceA),
                                 static_cast<const Cone3d&>(*surfaceB), tolerance);
    const bool any =
        AddTorusTangentPoints(*this, static_cast<const Torus3d&>(*surfaceA), *surfaceB) || found;
    vexil::detail::RefineCurvesInBoxes(*this);
    return any;
}

bool IntsTorusCone3d::Intersect(const Torus3d& torus, const Cone3d& cone, const Tolerance* tol) {
    Vector3d pc;
    Subtract(cone.apex, torus.centre, pc);
    // An apex at the centre is on the axis too: the meridian section gives
    // the exact circles there.
    if (std::fabs(std::fabs(Dot(torus.axis, cone.axis)) - 1.0) < kDirectionBound &&
        vexil::detail::IsOnAxis(pc, torus.axis)) {
        Coaxial(torus, cone);
    } else {
        Traced(torus, cone, tol);
    }
    return !curves.empty();
}

// In a meridian half plane (x from the axis, y along the torus axis) the
// tube is a circle and the cone's ruling a ray from the apex.
void IntsTorusCone3d::Coaxial(const Torus3d& torus, const Cone3d& cone) {
    const Vector3d& at = torus.axis;
    Vector3d pc;
    const double h = Dot(Subtract(cone.apex, torus.centre, pc), at);
    Circle2d tube;
    tube.centre = Point2d{std::fabs(torus.majorRadius), 0.0};
    tube.radius = torus.minorRadius;
    Line2d ruling;
    ruling.origin = Point2d{0.0, h};
    const double sense = Dot(at, cone.axis) < 0.0 ? -1.0 : 1.0;
    ruling.direction = Point2d{std::sin(cone.halfAngle), sense * std::cos(cone.halfAngle)};
    Normalize2d(ruling.direction);
    IntsLine2d ints(ruling);
    ints.IntersectCircle2d(tube);
    if (ints.status != IntsOne && ints.status != IntsMany) return;
    // A ruling tangent to the tube: the surfaces touch along that circle.
    const bool tangent = ints.status == IntsOne;
    for (double t : ints.parameters) {
        if (t < 0.0) continue;
        Vector3d up;
        Point3d centre;
        Add(torus.centre, Scale(h + t * ruling.direction.y, at, up), centre);
        AddCurve(std::make_unique<Circle3d>(centre, at, t * ruling.direction.x), tangent);
    }
}

void IntsTorusCone3d::Traced(const Torus3d& torus, const Cone3d& cone, const Tolerance* tol) {
    // A slender tip a few tolerances into the tube dips the cone's field on
    // the torus by a hundredth of that: its loop, far smaller than the
    // grid's cells, is traced on the tip's rulings instead, and the grid's
    // pieces of it are left out.
    std::vector<Point3d> tip;
    double extent = 0.0;
    const Tip state = TipLoop(torus, cone, tol->linear, tip, extent);
    const double ball = 2.0 * extent + tol->linear;
    const auto onTip = [&](const Curve3d& c) {
        if (state != Tip::kLoop || c.GetKind() != CurvePolyline) return false;
        for (const Point3d& p : static_cast<const Polyline3d&>(c).points)
            if (!(DistanceSquared(p, cone.apex) <= ball * ball)) return false;
        return true;
    };
    // The torus's grid follows every loop whole (the branches of the
    // rulings left loops in pieces, and missed loops between them); a
    // spindle's grid covers the sheet of its major radius's sign.
    bool found = false;
    for (auto& c : vexil::detail::TorusZeroPolylines(
             torus, [&cone](const Point3d& p) { return vexil::detail::ConeField(cone, p); },
             torus.minorRadius, true, tol->linear))
        if (!onTip(*c)) {
            AddCurve(std::move(c), false);
            found = true;
        }
    // An apex just outside the tube: where the grid found nothing, the
    // tip's side may still graze into it along a sliver near the apex.
    if (!found && state == Tip::kNone) {
        const TubeAboutApex tube = TubeOf(torus, cone);
        const double reach = kTipReach * torus.minorRadius;
        std::vector<std::vector<Point3d>> loops;
        const double f0 = tube.At(Vector3d{0.0, 0.0, 0.0});
        if (!(f0 < kRestingBand * tol->linear) && f0 < reach &&
            GrazingLoops(tube, Rulings(cone), reach, tol->linear, loops))
            for (auto& loop : loops) {
                for (Point3d& p : loop) p = vexil::detail::Plus(cone.apex, p);
                AddCurve(std::make_unique<Polyline3d>(std::move(loop), true), false);
            }
    }
    if (state == Tip::kLoop) AddCurve(std::make_unique<Polyline3d>(std::move(tip), true), false);
    // A tip resting on the tube touches it at the apex alone.
    if (state == Tip::kResting) AddCurve(std::make_unique<PointCrv3d>(cone.apex), true);
}

IntsTorusCone3d::Tip IntsTorusCone3d::TipLoop(const Torus3d& torus, const Cone3d& cone,
                                              double tol, std::vector<Point3d>& loop,
                                              double& extent) {
    const TubeAboutApex tube = TubeOf(torus, cone);
    const double f0 = tube.At(Vector3d{0.0, 0.0, 0.0});
    if (!(f0 < kRestingBand * tol)) return Tip::kNone;
    if (!(f0 < -kRestingBand * tol)) return Tip::kResting;
    const Rulings rulings(cone);
    const double reach = kTipReach * torus.minorRadius;
    loop.clear();
    loop.reserve(kTipRulings);
    extent = 0.0;
    for (int i = 0; i < kTipRulings; ++i) {
        const double phi = (2.0 * vexil::detail::kPi / kTipRulings) * i;
        const Vector3d u = rulings.At(phi);
        double t = 0.0;
        if (!FirstExit(tube, u, reach, t)) return Tip::kNone;
        extent = std::max(extent, t);
        loop.push_back(Along(cone.apex, t, u));
    }
    return Tip::kLoop;
}
