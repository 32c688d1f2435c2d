/*
 * Tells on which side of a plane points, boxes and edges lie, and builds planes from points or
 * from a line and a point. Points are judged by signed height against a band and their codes
 * merged. Boxes, segments, splines and polylines reduce to lists of points, while arcs first pass
 * a test on their whole circle or ellipse and fall back to four cached corners. The bands are
 * lengths, so they hold their meaning only with a unit normal.
 */
#include "geometry/Plane3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "engine/OBB.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"

using vexil::detail::CombineSides;
using vexil::detail::kPi;

namespace {
// On-plane band of IsPointOn.
constexpr double kOnPlane = 1e-9;
// Default band of the point classification (segments, control polygons,
// boxes, arc corners).
constexpr double kPointBand = 1e-6;
// Polylines are sampled curves: a wider band.
constexpr double kPolylineBand = 1e-4;
// Slack of the arc span and reach tests.
constexpr double kArcSlack = 1e-9;

int SideOfHeight(double s, double tol) {
    if (s < -tol) return SideNegative;
    if (s > tol) return SidePositive;
    return SideOn;
}

// No band here: a height of exactly 0 counts as negative.
int SideOfSign(double e) { return e > 0.0 ? SidePositive : SideNegative; }

// Steps common to circular and elliptic arcs: judged by the centre when the
// planes are parallel, else by the reach of the curve's largest radius m.
// Answers 0 when the arc must be looked at further.
int ClassifyRoundByReach(const Plane3d& plane, const Round3d& round, double m, double reach,
                         double& e, double& heightSq) {
    const double a = std::fabs(Dot(round.normal, plane.normal));
    e = plane.SignedDistance(round.centre);
    if (a > CosAngularTolerance) return SideOfHeight(e, ActiveLinearTolerance());
    if (std::fabs(e) - reach > m) return SideOfSign(e);
    // The circle's greatest rise above its centre, squared: m times the sine of the tilt. With m =
    // 5 and a = 0.6 this is 0.64 * 25 = 16, so the circle reaches 4 to either side of its centre's
    // height. An ellipse stays within the same bound.
    heightSq = (1.0 - a * a) * m * m;
    const double low = std::fabs(e) - ActiveLinearTolerance();
    if (low * low > heightSq) return SideOfSign(e);
    return SideNothing;
}
}  // namespace

Plane3d::Plane3d(const Point3d& p1, const Point3d& p2, const Point3d& p3) {
    Vector3d a, b;
    Cross(Subtract(p2, p1, a), Subtract(p3, p1, b), normal);
    Normalize(normal);
    d = Dot(normal, p1);
}

Plane3d::Plane3d(const Vector3d& unitNormal, const Point3d& point)
    : normal(unitNormal), d(Dot(unitNormal, point)) {}

// q must lie off the line, or the cross product vanishes and leaves no normal.
void Plane3d::SetThroughLineAndPoint(const Line3d& line, const Point3d& q) {
    Vector3d w;
    Cross(line.direction, Subtract(q, line.origin, w), normal);
    Normalize(normal);
    d = Dot(normal, q);
}

bool Plane3d::NormalAt(const Point3d&, Vector3d& n) const {
    n = normal;
    return true;
}

// Much tighter than the classification: a point at height 5e-7 is SideOn for ClassifyPoints with
// its default band, yet fails here.
bool Plane3d::IsPointOn(const Point3d& p) const { return std::fabs(SignedDistance(p)) < kOnPlane; }

int Plane3d::ClassifyPoints(const Point3d* points, int count, double tol) const {
    if (count <= 0) return SideNothing;
    if (tol <= 0.0) tol = kPointBand;
    int code = SideNothing;
    for (int i = 0; i < count; ++i) {
        code = CombineSides(code, SideOfHeight(SignedDistance(points[i]), tol));
        if (code == SideBoth) break;
    }
    return code;
}

int Plane3d::ClassifyObb(const OBB& box) const {
    Point3d corners[8];
    OBB::GetCorners(box, corners);
    return ClassifyPoints(corners, 8, kPointBand);
}

int Plane3d::ClassifyArc(CircularArc3d& arc) const {
    double e = 0.0, heightSq = 0.0;
    const int early = ClassifyRoundByReach(*this, arc.circle, arc.circle.radius, kArcSlack, e,
                                           heightSq);
    if (early != SideNothing) return early;
    const double span = arc.endAngle - arc.startAngle;
    const double high = std::fabs(e) + ActiveLinearTolerance();
    if (heightSq < high * high && span > kPi + kArcSlack)
        return e > 0.0 ? SideTouchPositive : SideTouchNegative;
    // An arc over half a turn whose circle passes through the plane is answered SideBoth without
    // locating the arc, so the code means a possible crossing.
    if (span > kPi + kArcSlack) return SideBoth;
    // The corners are cached in the arc, hence the non-const parameter. Code that changes the
    // arc's shape must clear cornersValid, or the old corners are classified.
    if (!arc.cornersValid) {
        arc.ComputeCorners(arc.corners);
        arc.cornersValid = true;
    }
    return ClassifyPoints(arc.corners, 4, kPointBand);
}

int Plane3d::ClassifyEllipticArc(EllipticArc3d& arc) const {
    const Ellipse3d& ellipse = arc.ellipse;
    const double m = std::max(ellipse.semiMajor, ellipse.semiMinor);
    double e = 0.0, heightSq = 0.0;
    const int early = ClassifyRoundByReach(*this, ellipse, m, 0.0, e, heightSq);
    if (early != SideNothing) return early;
    if (!arc.cornersValid) {
        arc.ComputeCorners(arc.corners);
        arc.cornersValid = true;
    }
    return ClassifyPoints(arc.corners, 4, kPointBand);
}

int Plane3d::ClassifyEdge(Edge3d& edge) const {
    switch (edge.GetKind()) {
        case CurveLine: {
            const auto& segment = static_cast<const Segment3d&>(edge);
            Point3d ends[2];
            segment.line.Evaluate(ends[0], -segment.halfLength);
            segment.line.Evaluate(ends[1], segment.halfLength);
            return ClassifyPoints(ends, 2, kPointBand);
        }
        case CurveCircle:
            return ClassifyArc(static_cast<CircularArc3d&>(edge));
        case CurveEllipse:
            return ClassifyEllipticArc(static_cast<EllipticArc3d&>(edge));
        case CurveBSpline: {
            // The curve lies in the convex hull of its control points, so control points on one
            // side prove the same of the curve. SideBoth does not prove a crossing.
            const auto& points = static_cast<const BSplineEdge3d&>(edge).curve.controlPoints;
            return ClassifyPoints(points.data(), static_cast<int>(points.size()), kPointBand);
        }
        case CurvePolyline: {
            const auto& points = static_cast<const Polyline3d&>(edge).points;
            return ClassifyPoints(points.data(), static_cast<int>(points.size()), kPolylineBand);
        }
        default:
            return SideNothing;
    }
}
