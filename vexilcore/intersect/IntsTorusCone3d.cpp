#include "intersect/IntsTorusCone3d.h"

#include <cmath>

#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsLine2d.h"
#include "intersect/QuadricVec.h"
#include "intersect/ZeroCurves.h"
#include "intersect/TorusTangency.h"

namespace {
// Unit-direction bound of the coaxial test.
constexpr double kDirectionBound = 1e-9;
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
    // The torus's grid follows every loop whole (the branches of the
    // rulings left loops in pieces, and missed loops between them); a
    // spindle's grid covers the sheet of its major radius's sign.
    for (auto& c : vexil::detail::TorusZeroPolylines(
             torus, [&cone](const Point3d& p) { return vexil::detail::ConeField(cone, p); },
             torus.minorRadius, true, tol->linear))
        AddCurve(std::move(c), false);
}
