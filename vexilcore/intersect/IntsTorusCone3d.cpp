#include "intersect/IntsTorusCone3d.h"

#include <cmath>

#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/AssembleBranches.h"
#include "intersect/IntsLine2d.h"
#include "intersect/QuadricVec.h"
#include "intersect/ZeroCurves.h"
#include "intersect/TorusTangency.h"

namespace {
// Unit-direction bound of the coaxial test.
constexpr double kDirectionBound = 1e-9;
// A traced value below this lies behind the apex.
constexpr double kBehindApex = -1e-9;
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
    const bool touching = ints.status == IntsOne;
    for (double t : ints.parameters) {
        if (t < 0.0) continue;
        Vector3d up;
        Point3d centre;
        Add(torus.centre, Scale(h + t * ruling.direction.y, at, up), centre);
        AddCurve(std::make_unique<Circle3d>(centre, at, t * ruling.direction.x), touching);
    }
}

void IntsTorusCone3d::Traced(const Torus3d& torus, const Cone3d& cone, const Tolerance* tol) {
    const Vector3d& at = torus.axis;
    const Vector3d& ac = cone.axis;
    const double R = torus.majorRadius, r = torus.minorRadius;
    // The torus's grid follows every loop whole (the branches of the
    // rulings left loops in pieces); a spindle keeps the rulings.
    if (r <= std::fabs(R)) {
        for (auto& c : vexil::detail::TorusZeroPolylines(
                 torus, [&cone](const Point3d& p) { return vexil::detail::ConeField(cone, p); }, r,
                 true, tol->linear))
            AddCurve(std::move(c), false);
        return;
    }
    Vector3d e1, e2, e3;
    UnitCross(at, ac, e1);
    if (IsNonZero(e1)) {
        UnitCross(at, e1, e2);
    } else {
        PerpendicularFrame(at, e1, e2);
    }
    UnitCross(ac, e1, e3);

    // Local frame (at, e1, e2) at the torus centre: the torus axis is x.
    Vector3d pc;
    Subtract(cone.apex, torus.centre, pc);
    const double H = Dot(at, pc), I = Dot(e1, pc), J = Dot(e2, pc);
    const double tanA = std::tan(cone.halfAngle);
    const double L = H * H + I * I + J * J + R * R - r * r;
    const double c0 = L * L - 4.0 * R * R * (I * I + J * J);
    const double at3 = Dot(at, e3), e23 = Dot(e2, e3);
    const double atc = Dot(at, ac), e2c = Dot(e2, ac);
    std::vector<TraceSample> samples;
    samples.reserve(kTraceSampleCount);
    for (double phi = 0.0; phi < kTraceSweepEnd; phi += kTraceStep) {
        const double qx = atc + tanA * std::sin(phi) * at3;
        const double qy = tanA * std::cos(phi);
        const double qz = e2c + tanA * std::sin(phi) * e23;
        const double q2 = qx * qx + qy * qy + qz * qz;
        const double sigma = qx * H + qy * I + qz * J;
        samples.push_back({phi,
                           {c0, 4.0 * sigma * L - 8.0 * R * R * (qy * I + qz * J),
                            4.0 * sigma * sigma + 2.0 * L * q2 - 4.0 * R * R * (qy * qy + qz * qz),
                            4.0 * sigma * q2, q2 * q2}});
    }
    TraceBranchList branches;
    AssembleBranches(samples, branches, tol);

    for (const auto& branch : branches) {
        bool behind = false;
        for (const TracePair& p : branch->pairs) behind = behind || p.value < kBehindApex;
        if (behind) continue;
        std::vector<Point3d> points;
        points.reserve(branch->pairs.size());
        for (const TracePair& p : branch->pairs) {
            const double c = tanA * std::cos(p.angle), s = tanA * std::sin(p.angle);
            const Vector3d q{ac.x + c * e1.x + s * e3.x, ac.y + c * e1.y + s * e3.y,
                             ac.z + c * e1.z + s * e3.z};
            points.push_back(Point3d{cone.apex.x + p.value * q.x, cone.apex.y + p.value * q.y,
                                     cone.apex.z + p.value * q.z});
        }
        const bool closed = CoversFullSweep(*branch);
        AddCurve(std::make_unique<Polyline3d>(std::move(points), closed), false);
    }
}
