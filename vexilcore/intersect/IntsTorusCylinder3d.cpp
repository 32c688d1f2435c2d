#include "intersect/IntsTorusCylinder3d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/ZeroCurves.h"
#include "intersect/TorusTangency.h"

namespace {
// Unit-direction tests on the axes and the mid-plane test, relative to |w|.
constexpr double kDirectionBound = 1e-9;
// Radicands rounded this far below zero count as zero (equal-radii case).
constexpr double kRadicandSnap = 1e-9;
// Abscissae of the tangent-tube polyline: 33 per quarter.
constexpr int kTubeSteps = 32;
// Abscissae of the equal-radii polylines: 16 steps, 18 values.
constexpr int kEqualSteps = 16;
constexpr int kEqualSamples = 18;

Point3d Combine(const Point3d& o, double x, const Vector3d& ex, double y, const Vector3d& ey,
                double z, const Vector3d& ez) {
    return Point3d{o.x + x * ex.x + y * ey.x + z * ez.x, o.y + x * ex.y + y * ey.y + z * ez.y,
                   o.z + x * ex.z + y * ey.z + z * ez.z};
}

// The foot of the torus centre on the cylinder axis.
Point3d AxisFoot(const Torus3d& torus, const Cylinder3d& cylinder) {
    const Vector3d& D = cylinder.axis.direction;
    Vector3d mo;
    Subtract(torus.centre, cylinder.axis.origin, mo);
    Vector3d along;
    Point3d F;
    return Add(cylinder.axis.origin, Scale(Dot(mo, D), D, along), F);
}

// The in-plane axis from the torus centre towards the cylinder axis; an axis
// through the centre lends the direction across it.
double TowardsAxis(const Torus3d& torus, const Cylinder3d& cylinder, const Point3d& F,
                   Vector3d& a) {
    Subtract(F, torus.centre, a);
    const double d = Normalize(a);
    if (d == 0.0) UnitCross(cylinder.axis.direction, torus.axis, a);
    return d;
}
}  // namespace

bool IntsTorusCylinder3d::Compute() {
    const bool found = Intersect(static_cast<const Torus3d&>(*surfaceA),
                                 static_cast<const Cylinder3d&>(*surfaceB), tolerance);
    const bool any =
        AddTorusTangentPoints(*this, static_cast<const Torus3d&>(*surfaceA), *surfaceB) || found;
    vexil::detail::RefineCurvesInBoxes(*this);
    return any;
}

bool IntsTorusCylinder3d::Intersect(const Torus3d& torus, const Cylinder3d& cylinder,
                                    const Tolerance* tol) {
    const Vector3d& N = torus.axis;
    const Vector3d& D = cylinder.axis.direction;
    Vector3d w;
    Subtract(cylinder.axis.origin, torus.centre, w);
    const double dn = Dot(D, N);
    const bool axesParallel = std::fabs(std::fabs(dn) - 1.0) < kDirectionBound;
    const bool axesPerpendicular = std::fabs(dn) < kDirectionBound;
    const bool originInMidPlane = std::fabs(Dot(N, w)) < kDirectionBound * Length(w) * Length(N);
    const double t = tol->linear;
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;

    if (axesParallel && vexil::detail::IsOnAxis(w, N)) {
        Coaxial(torus, cylinder, t);
    } else if (axesPerpendicular && t > std::fabs(cylinder.radius - r) && originInMidPlane) {
        const double d = std::sqrt(cylinder.axis.DistanceSquared(torus.centre));
        if (t > std::fabs(R - d)) {
            TangentTube(torus, cylinder);
        } else {
            EqualRadii(torus, cylinder);
        }
    } else if (axesPerpendicular) {
        const double h0 = Dot(N, w);
        if (t > std::fabs(std::fabs(h0) - (r + cylinder.radius))) {
            if (!Resting(torus, cylinder, t)) return false;
        } else if (std::fabs(h0) <= r + cylinder.radius) {
            Traced(torus, cylinder, tol);
        }
    } else {
        Traced(torus, cylinder, tol);
    }
    return !curves.empty();
}

// The geometric radii |R| +- r: a negative R only turns the normals.
void IntsTorusCylinder3d::Coaxial(const Torus3d& torus, const Cylinder3d& cylinder, double tol) {
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;
    const double rho = cylinder.radius;
    if (tol > std::fabs(rho - (R - r)) || tol > std::fabs(rho - (R + r))) {
        AddCurve(std::make_unique<Circle3d>(torus.centre, torus.axis, rho), true);
    } else if (R - r < rho && rho < R + r) {
        const double h = std::sqrt(r * r - (rho - R) * (rho - R));
        Vector3d up;
        Point3d c;
        Scale(h, torus.axis, up);
        AddCurve(std::make_unique<Circle3d>(Add(torus.centre, up, c), torus.axis, rho), false);
        AddCurve(std::make_unique<Circle3d>(Subtract(torus.centre, up, c), torus.axis, rho), false);
    }
}

void IntsTorusCylinder3d::TangentTube(const Torus3d& torus, const Cylinder3d& cylinder) {
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;
    const Vector3d& N = torus.axis;
    const Point3d F = AxisFoot(torus, cylinder);
    Vector3d a, b;
    TowardsAxis(torus, cylinder, F, a);
    Cross(N, a, b);
    Normalize(b);
    AddCurve(std::make_unique<Circle3d>(F, cylinder.axis.direction, a, r), true);

    // Local (x, y, z) along (a, b, N): the second branch of the tangent tube
    // is y^2 = 4 R (R - x) over x in [R - r, R].
    std::vector<Point3d> P, Q;
    P.reserve(2 * kTubeSteps + 1);
    Q.reserve(2 * kTubeSteps - 1);
    const Point3d& M = torus.centre;
    for (int l = 0; l <= kTubeSteps; ++l) {
        const double x = (R - r) + l * r / kTubeSteps;
        const double ry = (R - x) * R;
        const double y = ry > 0.0 ? 2.0 * std::sqrt(ry) : 0.0;
        const double rz = r * r - (x - R) * (x - R);
        const double z = rz > 0.0 ? std::sqrt(rz) : 0.0;
        P.push_back(Combine(M, x, a, y, b, z, N));
        if (l >= 1) P.insert(P.begin(), Combine(M, x, a, y, b, -z, N));
        if (l < kTubeSteps) {
            Q.push_back(Combine(M, x, a, -y, b, -z, N));
            if (l >= 1) Q.insert(Q.begin(), Combine(M, x, a, -y, b, z, N));
        }
    }
    P.insert(P.end(), Q.begin(), Q.end());
    AddCurve(std::make_unique<Polyline3d>(std::move(P), true), false);
}

void IntsTorusCylinder3d::EqualRadii(const Torus3d& torus, const Cylinder3d& cylinder) {
    const double R = std::fabs(torus.majorRadius);
    const double r = torus.minorRadius;
    const Vector3d& N = torus.axis;
    const Point3d F = AxisFoot(torus, cylinder);
    Vector3d a, b;
    const double d = TowardsAxis(torus, cylinder, F, a);
    UnitCross(N, a, b);

    const double low = d - r;
    const double high = std::min(d + r, R + r);
    const double step = (high - low) / kEqualSteps;
    const double mid = (d + R) / 2.0;
    auto snap = [](double v) { return (v > -kRadicandSnap && v < 0.0) ? 0.0 : v; };
    // Local points (x, y, z) with y, z >= 0 on the two sheets |p_xy| = R +- (x - d).
    std::vector<Point3d> first, second;
    for (int l = 0; l < kEqualSamples; ++l) {
        double x = low + l * step;
        if (mid < x && x < mid + step) x = mid;
        if (R + r < x && x < R + r + step) x = R + r;
        const double G = snap(r * r - (x - d) * (x - d));
        const double H = snap((R - d) * (R - d) + 2.0 * x * (R - d));
        const double K = snap((R + d) * (R + d) - 2.0 * x * (R + d));
        if (G < 0.0) continue;
        const double z = std::sqrt(G);
        if (H >= 0.0) first.push_back(Point3d{x, std::sqrt(H), z});
        if (K >= 0.0) second.push_back(Point3d{x, std::sqrt(K), z});
    }
    // The four mirror images in y and z, each of both lists.
    const double signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (const auto& s : signs) {
        for (const std::vector<Point3d>* list : {&first, &second}) {
            if (list->empty()) continue;
            std::vector<Point3d> world;
            world.reserve(list->size());
            for (const Point3d& p : *list)
                world.push_back(Combine(torus.centre, p.x, a, s[0] * p.y, b, s[1] * p.z, N));
            AddCurve(std::make_unique<Polyline3d>(std::move(world), false), false);
        }
    }
}

bool IntsTorusCylinder3d::Resting(const Torus3d& torus, const Cylinder3d& cylinder, double tol) {
    const double R = std::fabs(torus.majorRadius);
    const Vector3d& N = torus.axis;
    const Vector3d& D = cylinder.axis.direction;
    Vector3d w, e;
    Subtract(cylinder.axis.origin, torus.centre, w);
    Cross(N, D, e);
    Normalize(e);
    const double L = Dot(e, w);
    const bool onCircle = tol > std::fabs(std::fabs(L) - R);
    if (std::fabs(L) > R && !onCircle) return false;
    const double s = Dot(N, w) > 0.0 ? 1.0 : -1.0;
    const Point3d P0 = Combine(torus.centre, L, e, s * torus.minorRadius, N, 0.0, D);
    if (onCircle) {
        AddCurve(std::make_unique<PointCrv3d>(P0), true);
        return true;
    }
    const double t = std::sqrt(R * R - L * L);
    AddCurve(std::make_unique<PointCrv3d>(Combine(P0, t, D, 0.0, D, 0.0, D)), true);
    AddCurve(std::make_unique<PointCrv3d>(Combine(P0, -t, D, 0.0, D, 0.0, D)), true);
    return true;
}

void IntsTorusCylinder3d::Traced(const Torus3d& torus, const Cylinder3d& cylinder,
                                 const Tolerance* tol) {
    // The torus's grid follows every loop whole (the branches of 64 rulings
    // left loops in pieces whose ends lie apart wherever a loop turns back
    // between two rulings, and missed loops between them); a spindle's grid
    // covers the sheet of its major radius's sign.
    for (auto& c : vexil::detail::TorusZeroPolylines(
             torus,
             [&cylinder](const Point3d& p) { return vexil::detail::CylinderField(cylinder, p); },
             std::min(torus.minorRadius, cylinder.radius), true, tol->linear))
        AddCurve(std::move(c), false);
}
