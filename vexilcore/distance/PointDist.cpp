#include "distance/PointDist.h"

#include <cfloat>
#include <cmath>

#include "distance/DistanceGeometry.h"
#include "distance/StepSearch.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// | |a.b| - 1 | below this: the unit vectors are parallel.
constexpr double kParallel = 1e-9;
// Parameter offset of the local-minimum test of the ellipse's roots.
constexpr double kMinimumProbe = 1e-6;
// The B-spline's samples over [0, 1], its first step and its stop bound.
constexpr int kSplineSamples = 32;
constexpr double kSplineStep = 0.004032258064516129;
constexpr double kSplineStop = 5e-6;
// A foot within this of a segment's end lies on the segment.
constexpr double kSegmentSlack = 1e-9;

}  // namespace

double ConeClosestPoint(const Point3d& p, const Cone3d& cone, Point3d& Z) {
    const Vector3d w = Minus(p, cone.apex);
    Vector3d wHat = w;
    const double b = Normalize(wHat);
    const Vector3d& k = cone.axis;
    const double sinA = std::sin(cone.halfAngle);
    if (Dot(k, wHat) < -sinA) {
        Z = cone.apex;
        return DistanceSquared(Z, p);
    }
    const Vector3d e = UnitOf(CrossOf(k, CrossOf(wHat, k)));
    if (!IsNonZero(e) && b > 0.0) {
        // On the axis in front of the apex every point of one circle is
        // nearest; answer the one along the frame's first axis.
        Vector3d u, v;
        PerpendicularFrame(k, u, v);
        const double cosA = std::cos(cone.halfAngle);
        Z = Along(Along(cone.apex, b * cosA * cosA, k), b * sinA * cosA, u);
        const double d = b * sinA;
        return d * d;
    }
    const Vector3d g = UnitOf(Along(k, std::tan(cone.halfAngle), e));
    Z = Along(cone.apex, Dot(g, wHat) * b, g);
    return DistanceSquared(Z, p);
}

bool PointPlaneDist::Compute() {
    const auto& plane = static_cast<const Plane3d&>(*surface);
    const double h = plane.SignedDistance(*point);
    AddEntry(std::make_unique<PointCrv3d>(Along(*point, -h, plane.normal)), std::fabs(h));
    return true;
}

bool PointSphereDist::Compute() {
    const auto& sphere = static_cast<const Sphere3d&>(*surface);
    Vector3d u = Minus(*point, sphere.centre);
    const double len = Normalize(u);
    // At the centre every sphere point is nearest; one of them stands for all.
    if (len == 0.0) u = UnitX;
    AddEntry(std::make_unique<PointCrv3d>(Along(sphere.centre, sphere.radius, u)),
             std::fabs(len - sphere.radius));
    return true;
}

bool PointCylinderDist::Compute() {
    const auto& cyl = static_cast<const Cylinder3d&>(*surface);
    const Vector3d& a = cyl.axis.direction;
    const Point3d F = Along(cyl.axis.origin, Dot(Minus(*point, cyl.axis.origin), a), a);
    const double rho = DistanceOf(*point, F);
    if (tolerance->linear > rho) {
        // Centred on the axis, so that the set lies on the cylinder.
        AddEntry(std::make_unique<Circle3d>(F, a, cyl.radius), cyl.radius);
        return true;
    }
    AddPoint(Along(F, cyl.radius / rho, Minus(*point, F)));
    return true;
}

bool PointConeDist::Compute() {
    const auto& cone = static_cast<const Cone3d&>(*surface);
    const Vector3d w = Minus(*point, cone.apex);
    const Vector3d wHat = UnitOf(w);
    if (std::fabs(std::fabs(Dot(cone.axis, wHat)) - 1.0) >= kParallel) {
        Point3d Z;
        const double d2 = ConeClosestPoint(*point, cone, Z);
        AddEntry(std::make_unique<PointCrv3d>(Z), std::sqrt(d2));
        return true;
    }
    if (Dot(cone.axis, w) > 0.0) {
        const double len = Length(w);
        const double c = std::cos(cone.halfAngle);
        const double s = std::sin(cone.halfAngle);
        AddEntry(std::make_unique<Circle3d>(Along(cone.apex, c * c, w), cone.axis, len * s * c),
                 len * s);
        return true;
    }
    AddPoint(cone.apex);
    return true;
}

bool PointTorusDist::Compute() {
    const auto& torus = static_cast<const Torus3d&>(*surface);
    const Vector3d& k = torus.axis;
    const double R = SpineRadius(torus);
    const double r = torus.minorRadius;
    const Vector3d v = Minus(*point, torus.centre);
    const Vector3d vHat = UnitOf(v);
    if (!IsZeroVector(vHat) && std::fabs(std::fabs(Dot(k, vHat)) - 1.0) >= kParallel) {
        const Vector3d e = UnitOf(CrossOf(k, CrossOf(vHat, k)));
        const Point3d S = Along(torus.centre, R, e);
        Vector3d m = Minus(*point, S);
        if (Normalize(m) == 0.0) {
            // On the spine the whole tube circle about it is at distance r.
            AddEntry(std::make_unique<Circle3d>(S, UnitOf(CrossOf(k, e)), r), r);
            return true;
        }
        AddPoint(Along(S, r, m));
        return true;
    }
    const double h = IsZeroVector(vHat) ? 0.0 : Dot(v, k);
    const double L = std::sqrt(h * h + R * R);
    if (!(L > 0.0)) {
        // The centre of a torus without a spine circle: every point of it
        // is r away; the circle about the axis through the centre is one
        // such set.
        AddEntry(std::make_unique<Circle3d>(torus.centre, k, r), r);
        return true;
    }
    // r > R can put the nearest circle across the axis: radius and distance
    // are kept non-negative.
    AddEntry(std::make_unique<Circle3d>(Along(torus.centre, h * r / L, k), k,
                                        R * std::fabs(1.0 - r / L)),
             std::fabs(L - r));
    return true;
}

bool PointLineDist::Compute() {
    const auto& line = static_cast<const Line3d&>(*curve);
    AddPoint(Along(line.origin, Dot(Minus(*point, line.origin), line.direction), line.direction));
    return true;
}

bool PointCircleDist::Compute() {
    const auto& c = static_cast<const Circle3d&>(*curve);
    const Point3d nearest = NearestCirclePoint(c.centre, c.normal, c.radius, *point);
    if (c.radius > 0.0 && DistanceSquared(nearest, c.centre) == 0.0) {
        // On the axis the whole circle is equally close, not its centre.
        closestB.push_back(std::make_unique<Circle3d>(c));
        return true;
    }
    AddPoint(nearest);
    return true;
}

bool PointEllipseDist::Compute() {
    const auto& el = static_cast<const Ellipse3d&>(*curve);
    const Vector3d w = Minus(*point, el.centre);
    const double x = Dot(w, el.xAxis);
    const double y = Dot(w, el.yAxis);
    const auto D = [&](double t) {
        Point3d e;
        return DistanceSquared(*point, el.Evaluate(e, t));
    };
    std::vector<double> angles;
    EllipseStationaryAngles(el.semiMajor, el.semiMinor, x, y, angles);
    for (const double theta : angles) {
        const double d0 = D(theta);
        if (D(theta + kMinimumProbe) > d0 && D(theta - kMinimumProbe) > d0) {
            Point3d e;
            AddPoint(el.Evaluate(e, theta));
        }
    }
    return true;
}

bool PointBsplineDist::Compute() {
    const auto& spline = static_cast<const BSplineCurve3d&>(*curve);
    // A curve without control points has no point to offer.
    if (spline.controlPoints.empty()) return true;
    const auto f = [&](double u) { return DistanceSquared(SplinePoint(spline, u), *point); };
    int nearest = 0;
    double best = DBL_MAX;
    for (int i = 0; i < kSplineSamples; ++i) {
        const double v = f(i / 31.0);
        if (v < best) {
            best = v;
            nearest = i;
        }
    }
    double t = nearest / 31.0;
    double s = kSplineStep;
    double previous = 0.0;
    bool first = true;
    while (std::fabs(s) > kSplineStop) {
        const double v = f(t);
        if (!first && !(v < previous)) s = -s / 2.0;
        first = false;
        previous = v;
        // Kept on the curve: beyond an end every trial sees the end point,
        // and the halving steps would never bring the search back.
        t = ClampUnit(t + s);
    }
    AddPoint(SplinePoint(spline, t));
    return true;
}

bool PointPolylineDist::Compute() {
    const auto& poly = static_cast<const Polyline3d&>(*curve);
    const std::vector<Point3d>& V = poly.points;
    if (V.empty()) return true;
    // The nearest point over every segment, the closing one of a closed
    // polyline included: the segments beside the nearest vertex need not
    // hold it.
    Point3d best = V[0];
    double bestD2 = DistanceSquared(best, *point);
    const int segs = poly.SegmentCount();
    for (int i = 0; i < segs; ++i) {
        const Point3d& p0 = V[static_cast<size_t>(i)];
        const Point3d& p1 = V[(static_cast<size_t>(i) + 1) % V.size()];
        Segment3d seg;
        seg.Set(p0, p1);
        const double tau = Dot(Minus(*point, seg.line.origin), seg.line.direction);
        Point3d F;
        if (-seg.halfLength - kSegmentSlack <= tau && tau <= seg.halfLength + kSegmentSlack) {
            F = Along(seg.line.origin, tau, seg.line.direction);
        } else {
            F = tau < 0.0 ? p0 : p1;
        }
        const double d2 = DistanceSquared(F, *point);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = F;
        }
    }
    AddPoint(best);
    return true;
}

std::unique_ptr<PointSurfaceDist> PointSurfaceDist::Create(const Point3d* p, const Surface3d* s,
                                                           const Tolerance* tol) {
    switch (s->GetType()) {
        case SurfacePlane: return std::make_unique<PointPlaneDist>(p, s, tol);
        case SurfaceSphere: return std::make_unique<PointSphereDist>(p, s, tol);
        case SurfaceCylinder: return std::make_unique<PointCylinderDist>(p, s, tol);
        case SurfaceCone: return std::make_unique<PointConeDist>(p, s, tol);
        case SurfaceTorus: return std::make_unique<PointTorusDist>(p, s, tol);
        default: return nullptr;
    }
}

std::unique_ptr<PointCurveDist> PointCurveDist::Create(const Point3d* p, const Curve3d* c,
                                                       const Tolerance* tol) {
    switch (c->GetKind()) {
        case CurveLine: return std::make_unique<PointLineDist>(p, c, tol);
        case CurveCircle: return std::make_unique<PointCircleDist>(p, c, tol);
        case CurveEllipse: return std::make_unique<PointEllipseDist>(p, c, tol);
        case CurveBSpline: return std::make_unique<PointBsplineDist>(p, c, tol);
        case CurvePolyline: return std::make_unique<PointPolylineDist>(p, c, tol);
        default: return nullptr;
    }
}
