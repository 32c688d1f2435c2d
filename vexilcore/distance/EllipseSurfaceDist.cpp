/*
 * Finds the closest pairs of an ellipse with a plane, sphere, cylinder, cone or torus. The plane
 * is solved in closed form in the ellipse's own frame; the other four search the ellipse's angle
 * over a full turn and turn the local minima into entries. Every Compute casts A and B without a
 * check, so the object must have been made for the matching kinds. All of them return true, even
 * when no entry was added.
 */
#include "distance/EllipseSurfaceDist.h"

#include <cmath>
#include <functional>

#include "distance/DistanceGeometry.h"
#include "distance/PointDist.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Allowed shortfall of the cosine from 1. As 1 - cos t is about t*t/2, this accepts tilts up to
// roughly 4.5e-5 radians.
constexpr double kParallel = 1e-9;
Point3d EllipseAt(const Ellipse3d& e, double theta) {
    Point3d p;
    return e.Evaluate(p, theta);
}

// The shared method of the sphere and the cylinder: f is the distance of an
// ellipse point to the centre or the axis, rho the radius, toSurface the
// surface point facing an ellipse point. Every local minimum of the gap
// gives a pair, those beside a crossing of the unbounded surface too.
template <class Dist>
bool SampledRound(Dist& self, const Ellipse3d& el, double rho,
                  const std::function<double(double)>& f,
                  const std::function<Point3d(const Point3d&)>& toSurface) {
    std::vector<AngleMinimum> minima;
    TurnMinima(
        [&](double theta) {
            // Squared so that points inside and outside count alike: with rho 5, distances 3 and 7
            // both give 4. The signed gap would instead draw the search towards the centre or
            // axis.
            const double gap = f(theta) - rho;
            return gap * gap;
        },
        minima);
    for (const AngleMinimum& m : minima) {
        const Point3d P = EllipseAt(el, m.angle);
        // The squared value in m.value is not used; Pair measures the distance afresh from the two
        // points.
        self.Pair(P, toSurface(P));
    }
    return true;
}
}  // namespace

// In the ellipse's frame the plane is nu . q = eta and the ellipse lies in z = 0, so only the
// extremes of nu . q over the ellipse matter.
bool EllipsePlaneDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& plane = static_cast<const Plane3d&>(*B);
    const Vector3d& m = plane.normal;
    Transform3d toLocal;
    RoundWorldToLocal(el, toLocal);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    Vector3d nu;
    toLocal.ApplyToVector(nu, m);
    Point3d onPlane;
    toLocal.ApplyToPoint(onPlane, Times(plane.d, m));
    const double eta = Dot(nu, onPlane);
    const double a = el.semiMajor, b = el.semiMinor;
    // Square of the largest nu . q on the ellipse. With a = 2, b = 1 and nu = (0.6, 0, 0.8) it is
    // 1.44, so values run from -1.2 to 1.2.
    const double reach2 = a * a * nu.x * nu.x + b * b * nu.y * nu.y;
    // The plane cuts the ellipse when eta lies strictly within that range, and no entry is left.
    // Touching (equality) goes on and gets its pair.
    if (reach2 - eta * eta > 0.0) return true;
    // Has to precede the division by v, which is 0 when nu is along z. Here the whole ellipse is
    // equally near, so the entry is the ellipse and its copy shifted onto the plane.
    if (std::fabs(std::fabs(Dot(UnitOf(nu), UnitZ)) - 1.0) < kParallel) {
        const double h = plane.SignedDistance(el.centre);
        AddEntry(std::make_unique<Ellipse3d>(el),
                 std::make_unique<Ellipse3d>(Along(el.centre, -h, m), el.normal, el.xAxis, a, b),
                 std::fabs(h));
        return true;
    }
    const double v = std::sqrt(reach2);
    const double nu2 = Dot(nu, nu);
    // The two ends of the range, one nearest and one farthest. In the example above with eta = 2
    // the gaps are 0.8 and 3.2; with eta = -2 they swap, so readers must compare distances and not
    // rely on order.
    for (const double sigma : {1.0, -1.0}) {
        const Point3d E{sigma * a * a * nu.x / v, sigma * b * b * nu.y / v, 0.0};
        // Foot of the perpendicular from E to the plane; dividing by nu2 keeps it right if nu is
        // not exactly of unit length.
        const Point3d p = Along(E, -(Dot(nu, E) - eta) / nu2, nu);
        Point3d Ew, pw;
        toWorld.ApplyToPoint(Ew, E);
        toWorld.ApplyToPoint(pw, p);
        AddPair(Ew, pw);
    }
    return true;
}

bool EllipseSphereDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& sphere = static_cast<const Sphere3d&>(*B);
    const auto f = [&](double theta) { return DistanceOf(EllipseAt(el, theta), sphere.centre); };
    const auto toSurface = [&](const Point3d& P) {
        return Along(sphere.centre, sphere.radius, UnitOf(Minus(P, sphere.centre)));
    };
    // AddPair is protected, so the free function SampledRound cannot call it. A struct local to
    // this member function can, and passes the pairs on.
    struct Sink {
        EllipseSphereDist* self;
        void Pair(const Point3d& a, const Point3d& b) { self->AddPair(a, b); }
    } sink{this};
    return SampledRound(sink, el, sphere.radius, f, toSurface);
}

bool EllipseCylinderDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& cyl = static_cast<const Cylinder3d&>(*B);
    const auto f = [&](double theta) {
        // The root is needed because SampledRound subtracts the radius from a length, not from a
        // square.
        return std::sqrt(cyl.axis.DistanceSquared(EllipseAt(el, theta)));
    };
    const auto toSurface = [&](const Point3d& P) {
        const Vector3d& k = cyl.axis.direction;
        // Foot of P on the axis, which needs a direction of unit length. It is not limited along
        // the axis, so the cylinder counts as endless.
        const Point3d F = Along(cyl.axis.origin, Dot(Minus(P, cyl.axis.origin), k), k);
        return Along(F, cyl.radius, UnitOf(Minus(P, F)));
    };
    struct Sink {
        EllipseCylinderDist* self;
        void Pair(const Point3d& a, const Point3d& b) { self->AddPair(a, b); }
    } sink{this};
    return SampledRound(sink, el, cyl.radius, f, toSurface);
}

bool EllipseConeDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& cone = static_cast<const Cone3d&>(*B);
    std::vector<AnglePair> minima;
    ConeAngleMinima([&](double theta) { return EllipseAt(el, theta); }, cone, minima);
    for (const AnglePair& m : minima) {
        // Stores the distance that came with the cone's closest point, where AddPair would measure
        // it again.
        AddEntry(std::make_unique<PointCrv3d>(m.onCurve), std::make_unique<PointCrv3d>(m.onSurface),
                 m.distance);
    }
    return true;
}

bool EllipseTorusDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    std::vector<AnglePair> minima;
    TorusAngleMinima(el, torus, minima);
    // May run zero times, since TorusAngleMinima drops minima lying on the spine circle.
    for (const AnglePair& m : minima) AddPair(m.onCurve, m.onSurface);
    return true;
}
