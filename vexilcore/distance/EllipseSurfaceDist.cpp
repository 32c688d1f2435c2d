#include "distance/EllipseSurfaceDist.h"

#include <cfloat>
#include <cmath>
#include <functional>

#include "distance/DistanceGeometry.h"
#include "distance/PointDist.h"
#include "distance/StepSearch.h"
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
constexpr double kParallel = 1e-9;
// Sampling of the sphere and cylinder cases: the look behind the first
// sample, the sample step pi/8, the refinement's first step pi/64 and stop.
constexpr double kLookBehind = -0.09817477042468103;
constexpr double kSampleStep = 0.39269908169872414;
constexpr int kSamples = 16;
constexpr double kRefineStep = 0.04908738521234052;
constexpr double kAngleStop = 1e-6;
// The side test looks this far past a refined angle (the double just below
// 1e-5).
constexpr double kSideProbe = 9.999999999999999e-6;

Point3d EllipseAt(const Ellipse3d& e, double theta) {
    Point3d p;
    return e.Evaluate(p, theta);
}

struct TurningPoint {
    double angle;
    bool minimum;
};

// The shared method of the sphere and the cylinder: f is the distance of an
// ellipse point to the centre or the axis, rho the radius, toSurface the
// surface point facing an ellipse point.
template <class Dist>
bool SampledRound(Dist& self, const Ellipse3d& el, double rho,
                  const std::function<double(double)>& f,
                  const std::function<Point3d(const Point3d&)>& toSurface) {
    std::vector<TurningPoint> candidates;
    bool rising = f(0.0) > f(kLookBehind);
    double previous = f(0.0);
    // One sample past the full turn: a turning point between -pi/32 and 0
    // shows only there. It is dropped when the first sample already holds
    // the same kind of turn.
    for (int i = 1; i <= kSamples + 1; ++i) {
        const double theta = i * kSampleStep;
        const double value = f(theta);
        TurningPoint turn{theta - kSampleStep, false};
        bool found = false;
        if (value > previous && !rising) {
            turn.minimum = true;
            found = true;
            rising = true;
        } else if (previous > value && rising) {
            found = true;
            rising = false;
        }
        previous = value;
        if (!found) continue;
        if (i == kSamples + 1 && !candidates.empty() && candidates.front().angle == 0.0 &&
            candidates.front().minimum == turn.minimum)
            continue;
        candidates.push_back(turn);
    }
    bool any = false;
    for (TurningPoint& c : candidates) {
        HalvingSearch search;
        search.start = c.angle;
        search.step = kRefineStep;
        search.stop = kAngleStop;
        search.goal = c.minimum ? SearchGoal::Smallest : SearchGoal::Largest;
        search.order = SearchOrder::StepFirst;
        search.hasReference = true;
        search.reference = f(c.angle);
        search.strict = true;
        c.angle = ReversingHalving(search, f).param;
        const double delta = f(c.angle);
        const double after = f(c.angle + kSideProbe);
        if ((delta < rho && delta > after) || (delta > rho && delta < after)) {
            const Point3d P = EllipseAt(el, c.angle);
            self.Pair(P, toSurface(P));
            any = true;
        }
    }
    return any;
}
}  // namespace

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
    const double reach2 = a * a * nu.x * nu.x + b * b * nu.y * nu.y;
    if (reach2 - eta * eta > 0.0) return true;
    if (std::fabs(std::fabs(Dot(UnitOf(nu), UnitZ)) - 1.0) < kParallel) {
        const double h = plane.SignedDistance(el.centre);
        AddEntry(std::make_unique<Ellipse3d>(el),
                 std::make_unique<Ellipse3d>(Along(el.centre, -h, m), el.normal, el.xAxis, a, b),
                 std::fabs(h));
        return true;
    }
    const double v = std::sqrt(reach2);
    const double nu2 = Dot(nu, nu);
    for (const double sigma : {1.0, -1.0}) {
        const Point3d E{sigma * a * a * nu.x / v, sigma * b * b * nu.y / v, 0.0};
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
        return std::sqrt(cyl.axis.DistanceSquared(EllipseAt(el, theta)));
    };
    const auto toSurface = [&](const Point3d& P) {
        const Vector3d& k = cyl.axis.direction;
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
    for (const AnglePair& m : minima) AddPair(m.onCurve, m.onSurface);
    return true;
}
