/*
 * Picks the distance routine for two whole surfaces from their type codes and holds the
 * closed-form cases among planes, spheres and cylinders. Create only builds the object; no
 * distance exists until Compute runs on it. Each Compute casts A and B without a check, so it
 * relies on the type order that Create enforces. Isolated closest points go out through AddPair,
 * while closest points that fill lines or circles go out through AddEntry as two curves and their
 * distance. Where a Compute here returns false, nothing has been added.
 */
#include "distance/SurfaceSurfaceDist.h"

#include <cmath>

#include "distance/DistanceGeometry.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// |n.D| from this up: the cylinder's axis is not parallel to the plane.
constexpr double kAxisAcross = 1e-9;
// Squared centre distance below this: concentric spheres.
constexpr double kConcentric = 1e-15;
// Compared with 1 - |cos| of the angle between two axes, which is about half the angle squared, so
// axes up to roughly 4.5e-5 radians apart count as parallel.
constexpr double kParallel = 1e-9;

template <class Dist>
std::unique_ptr<SurfaceSurfaceDist> Make(const Surface3d* a, const Surface3d* b,
                                         const Tolerance* tol) {
    return std::make_unique<Dist>(a, b, tol);
}
}  // namespace

// Both surfaces must be non-null, and the lower type code must come first: a swapped pair gives
// null, as does a type outside plane to torus.
std::unique_ptr<SurfaceSurfaceDist> SurfaceSurfaceDist::Create(const Surface3d* a,
                                                               const Surface3d* b,
                                                               const Tolerance* tol) {
    const int ta = a->GetType();
    const int tb = b->GetType();
    if (ta < SurfacePlane || ta > SurfaceTorus || tb < ta || tb > SurfaceTorus) return nullptr;
    // The two codes become the digits of one key, first surface in the tens: types 2 and 3 give
    // 23, sphere against cylinder. This stays unique only while codes are single digits.
    switch (ta * 10 + tb) {
        case 11: return Make<PlanePlaneDist>(a, b, tol);
        case 12: return Make<PlaneSphereDist>(a, b, tol);
        case 13: return Make<PlaneCylinderDist>(a, b, tol);
        case 14: return Make<PlaneConeDist>(a, b, tol);
        case 15: return Make<PlaneTorusDist>(a, b, tol);
        case 22: return Make<SphereSphereDist>(a, b, tol);
        case 23: return Make<SphereCylinderDist>(a, b, tol);
        case 24: return Make<SphereConeDist>(a, b, tol);
        case 25: return Make<SphereTorusDist>(a, b, tol);
        case 33: return Make<CylinderCylinderDist>(a, b, tol);
        case 34: return Make<CylinderConeDist>(a, b, tol);
        case 35: return Make<CylinderTorusDist>(a, b, tol);
        case 44: return Make<ConeConeDist>(a, b, tol);
        case 45: return Make<ConeTorusDist>(a, b, tol);
        case 55: return Make<TorusTorusDist>(a, b, tol);
        default: return nullptr;
    }
}

bool PlanePlaneDist::Compute() { return false; }

bool PlaneSphereDist::Compute() {
    const auto& plane = static_cast<const Plane3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const Point3d& C = sphere.centre;
    const double r = sphere.radius;
    const double g = plane.SignedDistance(C);
    const Point3d F = Along(C, -g, plane.normal);
    const double l = DistanceOf(F, C);
    // A sphere that cuts the plane has no pair; one that just touches it passes. With the centre 5
    // above the plane and radius 2, the points lie at heights 0 and 3.
    if (l < r) return false;
    const Vector3d u = UnitOf(Minus(C, F));
    AddPair(F, Along(C, -r, u));
    return true;
}

bool PlaneCylinderDist::Compute() {
    const auto& plane = static_cast<const Plane3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const Point3d& O = cyl.axis.origin;
    const Vector3d& D = cyl.axis.direction;
    const double r = cyl.radius;
    // An unbounded cylinder whose axis is not parallel to the plane must cross it. Past this test
    // every axis point is equally far from the plane, so the axis origin can stand for all of
    // them.
    if (std::fabs(Dot(plane.normal, D)) >= kAxisAcross) return false;
    const double g = plane.SignedDistance(O);
    const Point3d F = Along(O, -g, plane.normal);
    const double l = DistanceOf(F, O);
    if (l < r) return false;
    const Vector3d u = UnitOf(Minus(F, O));
    const Point3d onB = Along(O, r, u);
    AddEntry(std::make_unique<Line3d>(F, D), std::make_unique<Line3d>(onB, D), DistanceOf(F, onB));
    return true;
}

bool SphereSphereDist::Compute() {
    const auto& sa = static_cast<const Sphere3d&>(*A);
    const auto& sb = static_cast<const Sphere3d&>(*B);
    const Point3d& cA = sa.centre;
    const Point3d& cB = sb.centre;
    const double rA = sa.radius, rB = sb.radius;
    if (DistanceSquared(cA, cB) < kConcentric) {
        // Concentric spheres have no centre-to-centre direction to normalise, and any direction
        // gives the same gap, so a fixed one is used.
        const Vector3d X{1.0, 0.0, 0.0};
        AddPair(Along(cA, rA, X), Along(cB, rB, X));
        return true;
    }
    const Vector3d u = UnitOf(Minus(cB, cA));
    const double m = DistanceOf(cB, cA);
    if (m > rA + rB) {
        AddPair(Along(cA, rA, u), Along(cB, -rB, u));
    } else if (rA > rB && rA - rB > m) {
        // B lies inside A, and the gap is narrowest on the side towards B's centre. Radii 10 and 2
        // with centres 3 apart give points at 10 and 5 along u.
        AddPair(Along(cA, rA, u), Along(cB, rB, u));
    } else if (rB > rA && rB - rA > m) {
        // A lies inside B, so the narrowest gap is on the side away from B's centre, hence both
        // negative signs.
        AddPair(Along(cA, -rA, u), Along(cB, -rB, u));
    }
    return true;
}

bool SphereCylinderDist::Compute() {
    const auto& sphere = static_cast<const Sphere3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const Point3d& C = sphere.centre;
    const double rS = sphere.radius, rC = cyl.radius;
    const Vector3d& D = cyl.axis.direction;
    const double q = std::sqrt(cyl.axis.DistanceSquared(C));
    if (tolerance->linear > q) {
        AddEntry(std::make_unique<Circle3d>(C, D, rS), std::make_unique<Circle3d>(C, D, rC),
                 std::fabs(rS - rC));
        return true;
    }
    // The foot of the sphere's centre on the axis; the dot product is a length along the axis only
    // because D is a unit vector.
    const Point3d F = Along(cyl.axis.origin, Dot(Minus(C, cyl.axis.origin), D), D);
    const Vector3d u = UnitOf(Minus(C, F));
    const double t = DistanceOf(C, F);
    if (rC + rS > t && t > std::fabs(rS - rC)) return false;
    if (t > rC + rS) {
        AddPair(Along(C, -rS, u), Along(F, rC, u));
        return true;
    }
    // Off the axis, a sphere wider than the cylinder's section always meets
    // the unbounded cylinder; only a sphere inside the tube stays apart.
    if (rS >= rC) return false;
    AddPair(Along(C, rS, u), Along(F, rC, u));
    return true;
}

bool CylinderCylinderDist::Compute() {
    const auto& ca = static_cast<const Cylinder3d&>(*A);
    const auto& cb = static_cast<const Cylinder3d&>(*B);
    const Line3d& la = ca.axis;
    const Line3d& lb = cb.axis;
    const double rA = ca.radius, rB = cb.radius;
    double tA = 0.0, tB = 0.0;
    const double d = std::sqrt(LineLineClosestParams(la, lb, tA, tB));
    // Axes that meet leave no direction across them (radii of zero only).
    if (d < rA + rB || !(d > 0.0)) return false;
    const Vector3d& DA = la.direction;
    if (std::fabs(std::fabs(Dot(DA, lb.direction)) - 1.0) < kParallel) {
        // The offset between the axes taken across them, so that both origins
        // lie on their cylinders wherever the axis origins sit.
        const Vector3d w = Minus(lb.origin, la.origin);
        // Its length is the axis distance d, so the factors rA / d and rB / d below step exactly
        // one radius; d is above zero here.
        const Vector3d across = Along(w, -Dot(w, DA), DA);
        const Point3d PA = Along(la.origin, rA / d, across);
        const Point3d BO = Along(lb.origin, -rB / d, across);
        // Slides B's origin along the axis until it faces PA. With A along z from the origin, B's
        // axis origin at (10, 0, 7) and radii 2 and 3, PA is (2, 0, 0), BO (7, 0, 7) and B1 (7, 0,
        // 0), a distance of 5.
        const Point3d B1 = Along(BO, Dot(Minus(PA, BO), DA), DA);
        AddEntry(std::make_unique<Line3d>(PA, DA), std::make_unique<Line3d>(B1, DA),
                 std::sqrt(Line3d(BO, DA).DistanceSquared(PA)));
        return true;
    }
    Point3d PA, PB;
    la.Evaluate(PA, tA);
    lb.Evaluate(PB, tB);
    // For skew axes the closest axis points span the common perpendicular, so each surface point
    // lies one radius along it towards the other axis.
    const Vector3d u = UnitOf(Minus(PB, PA));
    AddPair(Along(PA, rA, u), Along(PB, -rB, u));
    return true;
}
