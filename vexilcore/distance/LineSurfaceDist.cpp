/*
 * Answers line-to-surface queries in closed form, with one Compute per surface kind. The sphere,
 * cylinder and torus cases reduce to the distance from the line to a centre, an axis or a spine
 * circle, then step by the radius towards the line. The cone case solves for stationary pairs in a
 * frame set at the apex. Plane, sphere and cylinder return false when the line is not parallel to
 * the plane or passes inside the radius, whereas cone and torus return true even with no entry
 * added, so the entries must be looked at too.
 */
#include "distance/LineSurfaceDist.h"

#include <cmath>

#include "distance/DistanceGeometry.h"
#include "distance/LineCurveDist.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Compared with 1 - |cos|, which grows with the square of the angle: lines up to about 4.5e-5 rad
// off the axis still count as parallel.
constexpr double kParallel = 1e-9;
// |n.d| below this: the line runs parallel to the plane.
constexpr double kPlaneParallel = 1e-9;
// |Dz| below this: the line is perpendicular to the cone's axis.
constexpr double kPerpendicular = 1e-9;

// Both points are in world coordinates; they and distanceSquared mean something only once found is
// set.
struct ConeCandidate {
    Point3d onLine{};
    Point3d onCone{};
    bool found = false;
    double distanceSquared = 0.0;
};
}  // namespace

int LineConeClosestPoints(const Line3d& line, const Cone3d& cone, Point3d& onLine,
                          Point3d& onCone) {
    const Vector3d aHat = UnitOf(cone.axis);
    const Vector3d dHat = UnitOf(line.direction);
    if (std::fabs(std::fabs(Dot(dHat, aHat)) - 1.0) < kParallel) return -1;
    const double s = std::sin(cone.halfAngle);
    // The frame needs a line origin off the axis; any point of the line
    // serves, and one unit along it is off the axis when the origin is on it.
    Point3d origin = line.origin;
    Vector3d e2 = UnitOf(CrossOf(UnitOf(Minus(origin, cone.apex)), aHat));
    if (!IsNonZero(e2)) {
        origin = Along(origin, 1.0, dHat);
        e2 = UnitOf(CrossOf(UnitOf(Minus(origin, cone.apex)), aHat));
    }
    // e1 is the radial direction from the axis to the origin, so in the local frame the line
    // starts at y = 0 with x > 0.
    const Vector3d e1 = UnitOf(CrossOf(aHat, e2));
    double rows[9];
    Transform3d rotation;
    rotation.SetRotation(MatrixFromAxes(rows, e1, e2, aHat, false));
    Transform3d shift;
    shift.SetTranslation(Vector3d{-cone.apex.x, -cone.apex.y, -cone.apex.z});
    Transform3d toLocal;
    rotation.Product(toLocal, shift);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    Point3d O;
    toLocal.ApplyToPoint(O, origin);
    // Only rounding is cleared here, but the formulas below leave out O.y and rely on it being
    // zero.
    O.y = 0.0;
    Vector3d D;
    // The formulas below also count on D having unit length.
    toLocal.ApplyToVector(D, line.direction);

    // Of the stationary pairs, only those whose normal meets the axis above
    // the line point belong to this nappe; the nearest of them is kept.
    ConeCandidate best;
    // X is a point of the line and z0 the height where the normal through it meets the axis. The
    // cone lies z0 * s from that axis point, so Y is what remains of the way from X: with s = 0.5,
    // z0 = 2 and len = 3, Y is 2 from X.
    const auto consider = [&](const Point3d& X, double z0) {
        if (!(z0 > 0.0) || !IsFinitePoint(X)) return;
        const Vector3d v = Minus(Point3d{0.0, 0.0, z0}, X);
        if (!(v.z > 0.0)) return;
        Vector3d vHat = v;
        const double len = Normalize(vHat);
        const Point3d Y = Along(X, len - z0 * s, vHat);
        const double d2 = DistanceSquared(X, Y);
        if (best.found && !(d2 < best.distanceSquared)) return;
        best.found = true;
        best.distanceSquared = d2;
        toWorld.ApplyToPoint(best.onLine, X);
        toWorld.ApplyToPoint(best.onCone, Y);
    };

    if (std::fabs(D.z) < kPerpendicular) {
        const double g = std::sqrt(1.0 / (1.0 - s * s));
        // X is the line's point nearest the axis, |O.x * D.y| away from it. The normal rises from
        // there by that distance times the tangent of the half angle (g * s); both signs are tried
        // and consider drops the one that falls.
        const double mu = -D.x * O.x;
        const Point3d X{O.x + D.x * mu, D.y * mu, O.z + D.z * mu};
        for (const double sigma : {1.0, -1.0}) consider(X, sigma * g * s * O.x * D.y + O.z);
    } else {
        const double rho2 = D.x * D.x + D.y * D.y;
        const double kappa = s * s - rho2;
        const double B = 2.0 * D.x * kappa;
        const double A = kappa * rho2;
        const double E = D.z * D.z * s * s - D.x * D.x + s * s * D.x * D.x;
        const double M = D.x * O.x + D.z * O.z;
        const auto candidate = [&](double lambda) {
            // Lambda is the line parameter in units of O.x. The height passed on is where the
            // plane through X square to the line meets the axis. The quadratic asks that the join
            // have the slope of a cone normal; being squared, it also admits falling joins, which
            // consider rejects.
            const double N = lambda * O.x;
            consider(Along(O, N, D), (N + M) / D.z);
        };
        if (A == 0.0) {
            // The direction makes the half angle with the axis: the
            // quadratic drops to its linear part.
            if (B != 0.0) candidate(-E / B);
        } else {
            const double delta = B * B - 4.0 * A * E;
            if (delta <= 0.0) return -1;
            const double root = std::sqrt(delta);
            for (const double sign : {1.0, -1.0}) candidate((sign * root - B) / (2.0 * A));
        }
    }
    if (!best.found) return -1;
    onLine = best.onLine;
    onCone = best.onCone;
    return 0;
}

bool LinePlaneDist::Compute() {
    const auto& line = static_cast<const Line3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    if (std::fabs(Dot(plane.normal, line.direction)) >= kPlaneParallel) return false;
    // The line's origin dropped onto the plane; with the same direction it gives a whole line of
    // nearest points, not one pair.
    const Point3d origin = Along(line.origin, -plane.SignedDistance(line.origin), plane.normal);
    AddEntry(std::make_unique<Line3d>(line), std::make_unique<Line3d>(origin, line.direction),
             std::sqrt(line.DistanceSquared(origin)));
    return true;
}

bool LineSphereDist::Compute() {
    const auto& line = static_cast<const Line3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const double rho = sphere.radius;
    const double D = std::sqrt(line.DistanceSquared(sphere.centre));
    // A line that just touches passes this test and gets an entry of distance about zero.
    if (D < rho) return false;
    const Point3d f = Along(line.origin, Dot(Minus(sphere.centre, line.origin), line.direction),
                            line.direction);
    Vector3d u = Minus(sphere.centre, f);
    const double L = Normalize(u);
    AddEntry(std::make_unique<PointCrv3d>(f),
             std::make_unique<PointCrv3d>(Along(sphere.centre, -rho, u)), L - rho);
    return true;
}

bool LineCylinderDist::Compute() {
    const auto& line = static_cast<const Line3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const double rho = cyl.radius;
    double tL = 0.0, tX = 0.0;
    const double D2 = LineLineClosestParams(line, cyl.axis, tL, tX);
    // D2 is a squared distance, hence the squared radius. With a positive radius, passing this
    // test also keeps P off F, so the direction below is defined.
    if (D2 < rho * rho) return false;
    Point3d P, F;
    line.Evaluate(P, tL);
    cyl.axis.Evaluate(F, tX);
    AddPair(P, Along(F, rho, UnitOf(Minus(P, F))));
    return true;
}

bool LineConeDist::Compute() {
    Point3d X, Y;
    if (LineConeClosestPoints(static_cast<const Line3d&>(*A), static_cast<const Cone3d&>(*B), X,
                              Y) == 0) {
        AddPair(X, Y);
    }
    return true;
}

bool LineTorusDist::Compute() {
    const auto& line = static_cast<const Line3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const double R = SpineRadius(torus);
    const double r = torus.minorRadius;
    // On the axis a whole circle of the torus is equally near, while the spine search would answer
    // with a single point. With R = 5 and r = 2 the circle has radius 3 and lies 3 away.
    if (AreParallel(line.direction, torus.axis) && line.ContainsPoint(torus.centre)) {
        AddEntry(std::make_unique<PointCrv3d>(torus.centre),
                 std::make_unique<Circle3d>(torus.centre, torus.axis, std::fabs(R - r)),
                 std::fabs(R - r));
        return true;
    }
    const Circle3d spine(torus.centre, torus.axis, R);
    LineCircleDist spineDist(&line, &spine, tolerance);
    spineDist.Compute();
    for (size_t i = 0; i < spineDist.distances.size(); ++i) {
        const Curve3d* onLine = spineDist.closestA[i].get();
        const Curve3d* onSpine = spineDist.closestB[i].get();
        // Pairs no farther than r from the spine touch or enter the tube and are dropped. The kind
        // checks must come before the casts below.
        if (!(spineDist.distances[i] > r) || onLine->GetKind() != CurvePoint ||
            onSpine->GetKind() != CurvePoint)
            continue;
        const Point3d& Pl = static_cast<const PointCrv3d*>(onLine)->point;
        const Point3d& Ps = static_cast<const PointCrv3d*>(onSpine)->point;
        // The join is square to the spine, so the tube point lies on it, r from the spine point
        // towards the line.
        AddPair(Pl, Along(Ps, -r, UnitOf(Minus(Ps, Pl))));
    }
    return true;
}
