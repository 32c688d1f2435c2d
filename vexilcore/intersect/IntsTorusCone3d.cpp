#include "intersect/IntsTorusCone3d.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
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
    for (int k = 0; k < kExitHalvings; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi)) break;
        (tube.At(Times(mid, u)) < 0.0 ? lo : hi) = mid;
    }
    t = hi;
    return t <= reach;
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
    for (auto& c : vexil::detail::TorusZeroPolylines(
             torus, [&cone](const Point3d& p) { return vexil::detail::ConeField(cone, p); },
             torus.minorRadius, true, tol->linear))
        if (!onTip(*c)) AddCurve(std::move(c), false);
    if (state == Tip::kLoop) AddCurve(std::make_unique<Polyline3d>(std::move(tip), true), false);
    // A tip resting on the tube touches it at the apex alone.
    if (state == Tip::kResting) AddCurve(std::make_unique<PointCrv3d>(cone.apex), true);
}

IntsTorusCone3d::Tip IntsTorusCone3d::TipLoop(const Torus3d& torus, const Cone3d& cone,
                                              double tol, std::vector<Point3d>& loop,
                                              double& extent) {
    TubeAboutApex tube;
    tube.centre = Minus(torus.centre, cone.apex);
    tube.axis = torus.axis;
    tube.R = std::fabs(torus.majorRadius);
    tube.r = torus.minorRadius;
    tube.innerSheet = tube.r > tube.R && torus.majorRadius < 0.0;
    const double f0 = tube.At(Vector3d{0.0, 0.0, 0.0});
    if (!(f0 < kRestingBand * tol)) return Tip::kNone;
    if (!(f0 < -kRestingBand * tol)) return Tip::kResting;
    Vector3d e1, e2;
    PerpendicularFrame(cone.axis, e1, e2);
    const double ca = std::cos(cone.halfAngle), sa = std::sin(cone.halfAngle);
    const double reach = kTipReach * torus.minorRadius;
    loop.clear();
    loop.reserve(kTipRulings);
    extent = 0.0;
    for (int i = 0; i < kTipRulings; ++i) {
        const double phi = (2.0 * vexil::detail::kPi / kTipRulings) * i;
        const Vector3d u =
            Along(Times(ca, cone.axis), sa, Along(Times(std::cos(phi), e1), std::sin(phi), e2));
        double t = 0.0;
        if (!FirstExit(tube, u, reach, t)) return Tip::kNone;
        extent = std::max(extent, t);
        loop.push_back(Along(cone.apex, t, u));
    }
    return Tip::kLoop;
}
