/*
 * Finds where two circles or ellipses lying on a common surface meet, giving each hit as a pair of
 * angles, first round then second. The constructors that take a surface kind sort the pair into a
 * case: 0 for one plane, 1 for rounds that cannot meet, 2 for planes that cross, -1 for a surface
 * kind not handled. Case 0 is solved in two dimensions in the frame of one of the rounds; case 2
 * meets the line common to both planes with each round and pairs the results. Cases 1 and -1 leave
 * the results without hits. Rounds that coincide give no hits either, but set the coincident flag
 * with an angular offset and a direction.
 */
#include "intersect/RoundRound3d.h"

#include <cmath>
#include <vector>

#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/LineRound3d.h"

namespace {
// ||nA . nB| - 1| below this: parallel planes.
constexpr double kParallel = 1e-9;

// Coplanar circles whose centres lie r1 + r2 or |r1 - r2| apart within the
// linear tolerance (the process-wide one when none is given).
bool TangentCircles(const Circle3d& a, const Circle3d& b, const Tolerance* tol) {
    const double linear = tol != nullptr ? tol->linear : ActiveLinearTolerance();
    const Vector3d w{b.centre.x - a.centre.x, b.centre.y - a.centre.y, b.centre.z - a.centre.z};
    // With radii 3 and 1, centres 4 apart touch from outside and centres 2 apart from inside.
    // Equal concentric circles would pass too (0 against 0), so coincidence has to be ruled out
    // before this is asked.
    const double d = std::sqrt(Dot(w, w));
    return std::fabs(d - (a.radius + b.radius)) <= linear ||
           std::fabs(d - std::fabs(a.radius - b.radius)) <= linear;
}

// The part of v along the frame's normal is dropped, so anything off the plane is projected onto
// it without notice.
Point2d InFrame(const Vector3d& v, const Round3d& frame) {
    return Point2d{Dot(v, frame.xAxis), Dot(v, frame.yAxis)};
}

// The other round's centre and axes in the reference round's frame.
void PlaceInFrame(const Round3d& other, const Round3d& reference, Point2d& centre, Point2d& x,
                  Point2d& y) {
    Vector3d w;
    // Only the centre is taken relative to the reference centre; the axes are directions and are
    // just turned into the frame.
    centre = InFrame(Subtract(other.centre, reference.centre, w), reference);
    x = InFrame(other.xAxis, reference);
    y = InFrame(other.yAxis, reference);
}

void SetEllipse2d(Ellipse2d& e, const Point2d& c, const Point2d& x, const Point2d& y, double a,
                  double b) {
    e.centre = c;
    e.xAxis = x;
    e.yAxis = y;
    e.semiMajor = a;
    e.semiMinor = b;
}
}  // namespace

// The addresses are kept, not copies, so both rounds and the tolerance must outlive any use of
// them through this object.
RoundRound3d::RoundRound3d(const Round3d& a, const Round3d& b, const Tolerance* tol)
    : roundA(&a), roundB(&b), tolerance(tol) {}

// Takes unit normals facing the same or opposite ways. As 1 - cos(angle) is about half the angle
// squared, the bound admits a tilt of about 4.5e-5 radians.
bool RoundRound3d::Parallel() const {
    return std::fabs(std::fabs(Dot(roundA->normal, roundB->normal)) - 1.0) < kParallel;
}

bool RoundRound3d::SamePlane() const {
    // Opposed normals give the same plane offsets of opposite sign: the plane z = 5 reads 5 with
    // normal +z and -5 with -z, and the factor -1 brings them together. This means something only
    // once Parallel holds.
    const double s = Dot(roundA->normal, roundB->normal) < 0.0 ? -1.0 : 1.0;
    return tolerance->linear >
           std::fabs(s * Dot(roundA->normal, roundA->centre) - Dot(roundB->normal, roundB->centre));
}

void RoundRound3d::ClearResults() {
    count = 0;
    coincident = false;
    offset = 0.0;
    reversed = false;
}

// Case 0 is not run here, since the derived constructors solve it themselves beforehand.
void RoundRound3d::RunCase() {
    if (caseKind == 2) Compute();
}

void RoundRound3d::Compute() {
    Plane3d planeA(roundA->normal, Dot(roundA->normal, roundA->centre));
    Plane3d planeB(roundB->normal, Dot(roundB->normal, roundB->centre));
    IntsPlanePlane3d planes(&planeA, &planeB, tolerance);
    planes.Intersect(planeA, planeB, tolerance);
    // Planes that do not meet in a single line leave the results as they were, without hits.
    if (planes.curves.size() != 1 || planes.curves[0]->GetKind() != CurveLine) return;
    // Met from its point nearest a's centre: from the point nearest the
    // world origin, far out, the rounds' squared distances cancel away the
    // digits that tell a crossing.
    const Line3d& through = static_cast<const Line3d&>(*planes.curves[0]);
    Vector3d w;
    const double along = Dot(Subtract(roundA->centre, through.origin, w), through.direction);
    Point3d start;
    // Both rounds are met with this one line, so their parameters along it can be compared
    // directly. For a line along x through the world origin and a centre at (1000, 2, 0), along is
    // 1000 and the new start is (1000, 0, 0).
    const Line3d line(through.Evaluate(start, along), through.direction);
    // Whatever is not a circle is cast to an ellipse, so no other kind of round may reach this
    // point.
    auto meet = [&](const Round3d& round) -> std::unique_ptr<LineRound3d> {
        if (round.GetKind() == CurveCircle) {
            return std::make_unique<LineCircle3d>(line, static_cast<const Circle3d&>(round),
                                                  SurfacePlane, tolerance);
        }
        return std::make_unique<LineEllipse3d>(line, static_cast<const Ellipse3d&>(round),
                                               SurfacePlane, tolerance);
    };
    const std::unique_ptr<LineRound3d> onA = meet(*roundA);
    if (onA->count == 0) return;
    const std::unique_ptr<LineRound3d> onB = meet(*roundB);
    if (onSphere && onA->count + onB->count == 3) {
        // Each round is its plane's section of the sphere, so the line's
        // points on one round lie on the other too. Where one round comes
        // within the tolerance of tangency to the line and the other crosses
        // it, the rounds cross at the crossing one's hits (a chord the
        // tolerance hides on the larger round); whether that only grazes is
        // the caller's to tell.
        const bool aCrosses = onA->count == 2;
        const LineRound3d& by = aCrosses ? *onA : *onB;
        // Pairing by line parameter would miss these hits. A circle of radius 100 that passes the
        // line by 0.001 has a half chord of about 0.45, so its single touching point lies far from
        // either end. Both hits of the crossing round are therefore taken, and the other round's
        // angle is read from the point itself, keeping a's angle first.
        for (int i = 0; i < 2; ++i) {
            Point3d p;
            line.Evaluate(p, by.paramsA[i]);
            const double onRound = by.paramsB[i];
            AddHit(aCrosses ? onRound : RoundAngleOfPoint(*roundA, p),
                   aCrosses ? RoundAngleOfPoint(*roundB, p) : onRound, CurveHitCrossing);
        }
        return;
    }
    const uint8_t kind = onA->count == 1 && onB->count == 1 ? CurveHitTouching : CurveHitCrossing;
    for (int i = 0; i < onA->count; ++i) {
        for (int j = 0; j < onB->count; ++j) {
            const size_t si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
            // paramsA runs along the line and paramsB is the angle on the round. With a met at -3
            // and 3 and b at 3 and 9, only the pair at 3 is a common point.
            if (std::fabs(onA->paramsA[si] - onB->paramsA[sj]) < tolerance->linear)
                AddHit(onA->paramsB[si], onB->paramsB[sj], kind);
        }
    }
}

// ---------------------------------------------------------------------------

CircleCircle3d::CircleCircle3d(const Circle3d& a, const Circle3d& b) : RoundRound3d(a, b) {}

CircleCircle3d::CircleCircle3d(const Circle3d& a, const Circle3d& b, int32_t surfaceKind,
                               const Tolerance* tol)
    : RoundRound3d(a, b, tol) {
    switch (surfaceKind) {
        case SurfacePlane:
            caseKind = 0;
            break;
        case SurfaceSphere:
        case SurfaceTorus:
            // Distinct parallel planes share no point, so those circles cannot meet.
            caseKind = Parallel() ? (SamePlane() ? 0 : 1) : 2;
            onSphere = surfaceKind == SurfaceSphere;
            break;
        case SurfaceCylinder: {
            // Circles of a cylinder lie square to its axis, so their heights along b's normal
            // alone tell whether they share a plane.
            const double gap = Dot(b.normal, a.centre) - Dot(b.normal, b.centre);
            caseKind = tol->linear > std::fabs(gap) ? 0 : 1;
            break;
        }
        case SurfaceCone:
            // On one side of the apex a cone's circles grow steadily with height, so equal radii
            // mean the same level and unequal ones cannot meet.
            caseKind = std::fabs(a.radius - b.radius) < tol->linear ? 0 : 1;
            break;
        default:
            caseKind = -1;
            break;
    }
    if (caseKind == 0) IntersectCoplanar();
    RunCase();
}

// Points the object at another pair and solves it with the tolerance already held. That the
// circles share a plane is for the caller to ensure; it is not tested here.
void CircleCircle3d::IntersectCoplanar(const Circle3d& a, const Circle3d& b) {
    roundA = &a;
    roundB = &b;
    IntersectCoplanar();
}

void CircleCircle3d::IntersectCoplanar() {
    ClearResults();
    const Circle3d& a = static_cast<const Circle3d&>(*roundA);
    const Circle3d& b = static_cast<const Circle3d&>(*roundB);
    Circle2d reference;
    reference.radius = a.radius;
    Circle2d other;
    // A circle b facing the other way gets a left-handed pair of axes here, so angles read from it
    // still run in b's own direction: a point a quarter turn along a may be minus a quarter turn
    // along b.
    PlaceInFrame(b, a, other.centre, other.xAxis, other.yAxis);
    // A slight tilt between the planes shortens the projected axes, so they are brought back to
    // unit length.
    Normalize2d(other.xAxis);
    Normalize2d(other.yAxis);
    other.radius = b.radius;
    IntsCircle2d ints(reference);
    ints.IntersectCircle2d(other);
    if (ints.status == IntsCoincidentCircles) {
        coincident = true;
        Point2d start;
        // The offset is a's angle at b's start. If b's x axis lies along a's y axis it is a
        // quarter turn, and b's angle t falls on a at offset + t, or at offset - t when reversed.
        offset = reference.ParamOfPoint(other.Evaluate(start, 0.0));
        reversed = Dot(a.normal, b.normal) < 0.0;
        return;
    }
    const int found = ints.CountPoints();
    if (found == 2 && TangentCircles(a, b, tolerance)) {
        // Placing b in a's frame costs rounding of the coordinates' size, and
        // near tangency the two crossings split by its square root: circles
        // tangent within the tolerance touch at one point.
        const Point2d& p = ints.points[0];
        const Point2d& q = ints.points[1];
        // For two circles of radius 5 with centres 1e-12 short of 10 apart, the crossings lie
        // about 4.5e-6 apart. Their midpoint is on the line of centres, where the touch belongs.
        const Point2d m{0.5 * (p.x + q.x), 0.5 * (p.y + q.y)};
        AddHit(reference.ParamOfPoint(m), other.ParamOfPoint(m), CurveHitTouching);
        return;
    }
    const uint8_t kind = found == 1 ? CurveHitTouching : CurveHitCrossing;
    for (int i = 0; i < found && i < static_cast<int>(ints.points.size()); ++i) {
        const Point2d& p = ints.points[static_cast<size_t>(i)];
        AddHit(reference.ParamOfPoint(p), other.ParamOfPoint(p), kind);
    }
}

// ---------------------------------------------------------------------------

CircleEllipse3d::CircleEllipse3d(const Circle3d& circle, const Ellipse3d& ellipse)
    : RoundRound3d(circle, ellipse) {}

CircleEllipse3d::CircleEllipse3d(const Circle3d& circle, const Ellipse3d& ellipse,
                                 int32_t surfaceKind, const Tolerance* tol)
    : RoundRound3d(circle, ellipse, tol) {
    if (surfaceKind == SurfacePlane) {
        caseKind = 0;
    } else if (surfaceKind == SurfaceSphere || surfaceKind == SurfaceCylinder ||
               surfaceKind == SurfaceCone) {
        // No parallel test is needed on a cylinder or cone: parallel sections there have the same
        // shape, so a true ellipse's plane crosses the circle's.
        caseKind = 2;
        onSphere = surfaceKind == SurfaceSphere;
    } else {
        caseKind = -1;
    }
    if (caseKind == 0) IntersectCoplanar();
    RunCase();
}

void CircleEllipse3d::IntersectCoplanar(const Circle3d& circle, const Ellipse3d& ellipse) {
    roundA = &circle;
    roundB = &ellipse;
    IntersectCoplanar();
}

void CircleEllipse3d::IntersectCoplanar() {
    ClearResults();
    const Circle3d& circle = static_cast<const Circle3d&>(*roundA);
    const Ellipse3d& ellipse = static_cast<const Ellipse3d&>(*roundB);
    // The ellipse is the reference although it is the second round, which puts it in standard
    // position at the origin; the circle is carried into its frame as an ellipse with equal
    // semi-axes.
    Ellipse2d reference;
    SetEllipse2d(reference, Point2d{}, Point2d{1.0, 0.0}, Point2d{0.0, 1.0}, ellipse.semiMajor,
                 ellipse.semiMinor);
    Ellipse2d projected;
    Point2d c, x, y;
    PlaceInFrame(circle, ellipse, c, x, y);
    SetEllipse2d(projected, c, x, y, circle.radius, circle.radius);
    IntsEllipse2d ints(reference);
    ints.IntersectEllipse2d(projected);
    if (ints.status == IntsCoincidentEllipses) {
        // The circle's angle of the ellipse's start point.
        coincident = true;
        Point2d start;
        offset = projected.ParamOfPoint(reference.Evaluate(start, 0.0));
        // The offset keeps the sense it has for two circles, the first round's angle at the
        // second's start, even though the reference is the second round here.
        reversed = Dot(circle.normal, ellipse.normal) < 0.0;
        return;
    }
    if (ints.status != IntsOne && ints.status != IntsMany) return;
    // A single point is a tangency: the circle touches the ellipse there,
    // as coplanar circles do.
    const uint8_t kind = ints.points.size() == 1 ? CurveHitTouching : CurveHitCrossing;
    for (const Point2d& p : ints.points) {
        // The circle's angle goes first, because the circle is roundA whatever frame the points
        // were found in.
        AddHit(projected.ParamOfPoint(p), reference.ParamOfPoint(p), kind);
    }
}

// ---------------------------------------------------------------------------

EllipseEllipse3d::EllipseEllipse3d(const Ellipse3d& a, const Ellipse3d& b) : RoundRound3d(a, b) {}

EllipseEllipse3d::EllipseEllipse3d(const Ellipse3d& a, const Ellipse3d& b, int32_t surfaceKind,
                                   const Tolerance* tol)
    : RoundRound3d(a, b, tol) {
    if (surfaceKind == SurfacePlane) {
        caseKind = 0;
    } else if (surfaceKind == SurfaceCylinder || surfaceKind == SurfaceCone) {
        // Parallel sections are either in one plane, where they may coincide, or apart and never
        // meeting; only tilted planes go on to Compute.
        caseKind = Parallel() ? (SamePlane() ? 0 : 1) : 2;
    } else {
        caseKind = -1;
    }
    if (caseKind == 0) IntersectCoplanar();
    RunCase();
}

void EllipseEllipse3d::IntersectCoplanar(const Ellipse3d& a, const Ellipse3d& b) {
    roundA = &a;
    roundB = &b;
    IntersectCoplanar();
}

void EllipseEllipse3d::IntersectCoplanar() {
    ClearResults();
    const Ellipse3d& a = static_cast<const Ellipse3d&>(*roundA);
    const Ellipse3d& b = static_cast<const Ellipse3d&>(*roundB);
    Ellipse2d reference;
    SetEllipse2d(reference, Point2d{}, Point2d{1.0, 0.0}, Point2d{0.0, 1.0}, a.semiMajor,
                 a.semiMinor);
    Ellipse2d other;
    Point2d c, x, y;
    PlaceInFrame(b, a, c, x, y);
    // The axes of b go in as projected, so an ellipse facing the other way keeps its own direction
    // of angle in the hits.
    SetEllipse2d(other, c, x, y, b.semiMajor, b.semiMinor);
    IntsEllipse2d ints(reference);
    ints.IntersectEllipse2d(other);
    if (ints.status == IntsCoincidentEllipses) {
        coincident = true;
        Point2d start;
        offset = reference.ParamOfPoint(other.Evaluate(start, 0.0));
        reversed = Dot(a.normal, b.normal) < 0.0;
        return;
    }
    // Any other status leaves the cleared results standing, with no hits and not coincident.
    if (ints.status != IntsOne && ints.status != IntsMany) return;
    for (const Point2d& p : ints.points) {
        AddHit(reference.ParamOfPoint(p), other.ParamOfPoint(p), CurveHitCrossing);
    }
}
