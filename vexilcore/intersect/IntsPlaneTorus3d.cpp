#include "intersect/IntsPlaneTorus3d.h"

#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/TorusTangency.h"
#include "intersect/ZeroCurves.h"

namespace {
// The unit-direction bound of the across-axis and through-axis tests.
constexpr double kDirectionBound = 1e-9;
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
    if (zPlus * zMinus > 0.0 && std::fabs(zPlus) > reach && std::fabs(zMinus) > reach)
        return false;

    const double c = Dot(n, a);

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

    // Otherwise on the torus's grid, which follows every loop whole and
    // looks between its nodes for loops smaller than a cell (a sweep at
    // fixed steps passed over a plane cutting the tube by a few
    // tolerances); the refined pass makes the curve exact in its boxes.
    for (auto& curve : vexil::detail::TorusZeroPolylines(
             torus, [&plane](const Point3d& p) { return plane.SignedDistance(p); }, r, true,
             tol->linear))
        AddCurve(std::move(curve), false);
    return !curves.empty();
}
