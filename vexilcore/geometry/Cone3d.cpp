#include "geometry/Cone3d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Transform3d.h"

using vexil::detail::CombineSides;

namespace {
// Band of the cosine to the axis within which a chord between two points of
// the surface runs along a generator.
constexpr double kGeneratorBand = 1e-9;
// A point this close to the apex has the apex's normal (at the default
// tolerance; it follows the active one).
constexpr double kAtApex = 1e-9;

bool SamePoint(const Point3d& a, const Point3d& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The answers of the segment table that need no closer look; 0 otherwise.
int SegmentTable(int c0, int c1, double alongGenerator) {
    const int in = Cone3d::kInside, on = Cone3d::kOn;
    if (c0 == Cone3d::kBehind && c1 == Cone3d::kBehind) return SidePositive;
    if (c0 == in && c1 == in) return SideNegative;
    if (c0 == on && c1 == on) return alongGenerator < kGeneratorBand ? SideOn : SideTouchNegative;
    if (c0 == in || c1 == in) {
        const int other = c0 == in ? c1 : c0;
        return other == on ? SideTouchNegative : SideBoth;
    }
    return SideNothing;
}
}  // namespace

bool Cone3d::NormalAt(const Point3d& p, Vector3d& n) const {
    Vector3d w;
    Subtract(p, apex, w);
    if (Length(w) < kAtApex * vexil::detail::ToleranceRatio()) {
        Negate(axis, n);
        return true;
    }
    Normalize(w);
    Vector3d across;
    Cross(w, axis, across);
    Normalize(across);
    Cross(w, across, n);
    return true;
}

bool Cone3d::IsPointOn(const Point3d& p) const { return ClassifyPoint(p) == kOn; }

int Cone3d::ClassifyPoint(const Point3d& p) const {
    const double tol = ActiveLinearTolerance();
    if (SamePoint(p, apex, tol)) return kOn;
    Vector3d w, across;
    Subtract(p, apex, w);
    const double along = Dot(w, axis);
    if (along < 0.0) return kBehind;
    // The signed distance from the generator in the plane of the axis and p,
    // outward: a length, so the band is the tolerance at any size.
    const double d =
        Length(Cross(w, axis, across)) * std::cos(halfAngle) - along * std::sin(halfAngle);
    if (d > tol) return kOutside;
    if (d >= -tol) return kOn;
    return kInside;
}

int Cone3d::ClassifySegment(const Segment3d& segment) const {
    const double h = segment.halfLength;
    Point3d p0, p1;
    segment.line.Evaluate(p0, -h);
    segment.line.Evaluate(p1, h);
    const double alongGenerator =
        std::fabs(std::fabs(Dot(segment.line.direction, axis)) - std::cos(halfAngle));
    const int table = SegmentTable(ClassifyPoint(p0), ClassifyPoint(p1), alongGenerator);
    if (table != SideNothing) return table;

    // No end inside. A line whose closest approach to the axis lies behind
    // the apex cannot reach the nappe.
    const Line3d axisLine(apex, axis);
    double ta = 0.0, t = 0.0;
    LineLineClosestParams(axisLine, segment.line, ta, t);
    if (ta < 0.0) return SidePositive;
    // The cone widens along the axis, so the piece of the line inside it
    // need not hold the closest approach: judge by the largest inside margin
    // along the segment instead. Near the surface the margin is the depth
    // times sin(halfAngle).
    const double margin = MaxInsideMargin(segment);
    const double band = ActiveLinearTolerance() * std::sin(halfAngle);
    if (margin > band) return SideBoth;
    return margin > -band ? SideTouchPositive : SidePositive;
}

double Cone3d::MaxInsideMargin(const Segment3d& segment) const {
    // s(t) = w.axis - cos(halfAngle) |w| with w = p(t) - apex: positive
    // exactly inside the nappe, and concave in t, so its maximum over the
    // segment is at an end or at its one stationary point.
    const Line3d& line = segment.line;
    const double h = segment.halfLength, k = std::cos(halfAngle);
    Vector3d w0;
    Subtract(line.origin, apex, w0);
    auto margin = [&](double t) {
        const Vector3d w{w0.x + t * line.direction.x, w0.y + t * line.direction.y,
                         w0.z + t * line.direction.z};
        return Dot(w, axis) - k * Length(w);
    };
    double best = std::max(margin(-h), margin(h));
    const double c = Dot(line.direction, axis), m = Dot(w0, line.direction);
    const double n2 = std::max(0.0, Dot(w0, w0) - m * m);
    if (k * k > c * c) {
        const double t = c * std::sqrt(n2 / (k * k - c * c)) - m;
        if (-h < t && t < h) best = std::max(best, margin(t));
    }
    return best;
}

int Cone3d::ClassifyEllipticArc(EllipticArc3d& arc) const {
    if (!arc.cornersValid) {
        arc.ComputeCorners(arc.corners);
        arc.cornersValid = true;
    }
    int code = SideNothing;
    for (int i = 0; i < 4; ++i) {
        code = CombineSides(code, ClassifySegment(Segment3d(arc.corners[i], arc.corners[(i + 1) % 4])));
        if (code == SideBoth) break;
    }
    // Sides all outside still leave the nappe free to pass through the
    // rectangle's inside, where the arc may meet it; the axis then pierces
    // the rectangle.
    if ((code == SidePositive || code == SideTouchPositive) && AxisPierces(arc))
        return SideUndetermined;
    return code;
}

bool Cone3d::AxisPierces(const EllipticArc3d& arc) const {
    const Ellipse3d& e = arc.ellipse;
    const double denom = Dot(axis, e.normal);
    Vector3d w;
    const double reach = Dot(Subtract(arc.corners[0], apex, w), e.normal);
    // The axis meets the plane at reach / denom from the apex. Farther than
    // the farthest corner it misses the rectangle; asked so, a nearly
    // parallel axis needs no fixed bound on the denominator.
    double far = 0.0;
    for (const Point3d& c : arc.corners) far = std::max(far, Length(Subtract(c, apex, w)));
    if (denom == 0.0 || std::fabs(reach) > std::fabs(denom) * far) return false;
    const double t = reach / denom;
    if (t <= 0.0) return false;
    const Point3d x{apex.x + t * axis.x, apex.y + t * axis.y, apex.z + t * axis.z};
    // Corners 0 and 2 are the (max, max) and (min, min) corners.
    Vector3d fromMin, diagonal;
    Subtract(x, arc.corners[2], fromMin);
    Subtract(arc.corners[0], arc.corners[2], diagonal);
    const double u = Dot(fromMin, e.xAxis), v = Dot(fromMin, e.yAxis);
    return u > 0.0 && u < Dot(diagonal, e.xAxis) && v > 0.0 && v < Dot(diagonal, e.yAxis);
}

int Cone3d::ClassifyPolyline(const Polyline3d& polyline) const {
    const auto& points = polyline.points;
    int code = SideNothing;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        code = CombineSides(code, ClassifySegment(Segment3d(points[i], points[i + 1])));
        if (code == SideBoth) return code;
    }
    if (polyline.closed && points.size() > 1)
        code = CombineSides(code, ClassifySegment(Segment3d(points.front(), points.back())));
    return code;
}

int Cone3d::ClassifyEdge(Edge3d& edge) const {
    switch (edge.GetKind()) {
        case CurveLine:
            return ClassifySegment(static_cast<const Segment3d&>(edge));
        case CurveCircle: {
            const Circle3d& circle = static_cast<const CircularArc3d&>(edge).circle;
            const Point3d& k = circle.centre;
            const int where = ClassifyPoint(k);
            if (where == kOn) return SideUndetermined;
            // The generator in the plane of the axis and k.
            Vector3d w;
            Subtract(k, apex, w);
            const double along = Dot(w, axis);
            Vector3d q{w.x - along * axis.x, w.y - along * axis.y, w.z - along * axis.z};
            // A centre on the axis: every generator is as near.
            if (Normalize(q) == 0.0) {
                Vector3d other;
                PerpendicularFrame(axis, q, other);
            }
            const double tanA = std::tan(halfAngle);
            Vector3d g{axis.x + tanA * q.x, axis.y + tanA * q.y, axis.z + tanA * q.z};
            Normalize(g);
            const double toGenerator = std::sqrt(Line3d(apex, g).DistanceSquared(k));
            if (toGenerator - circle.radius > ActiveLinearTolerance())
                return where == kInside ? SideNegative : SidePositive;
            return SideUndetermined;
        }
        case CurveEllipse:
            return ClassifyEllipticArc(static_cast<EllipticArc3d&>(edge));
        case CurveBSpline:
            return SideUndetermined;
        case CurvePolyline:
            return ClassifyPolyline(static_cast<const Polyline3d&>(edge));
        default:
            return SideNothing;
    }
}

Transform3d& Cone3d::WorldToLocal(Transform3d& out) const {
    // Deliberately mirrored: the rows u, v come from the frame of -axis, so
    // u x v = -axis and the determinant is -1. The cone faces and the
    // cone/sphere pair are written in this frame; keep it.
    Vector3d minusAxis, u, v;
    PerpendicularFrame(Negate(axis, minusAxis), u, v);
    double rows[9];
    MatrixFromAxes(rows, u, v, axis, false);
    const Vector3d t{-Dot(u, apex), -Dot(v, apex), -Dot(axis, apex)};
    return out.Set(rows, t, 1.0);
}
