#include "intersect/IntsEllipse2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/PolyRoots.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::Dot2;

namespace {
using vexil::detail::UnitOfSize;
using vexil::detail::kTwoPi;
// Coincidence: centres and semi-axes (in tolerances), axis directions.
constexpr double kSameCentre = 1.0;
constexpr double kSameSemiAxis = 10.0;
constexpr double kParallelAxes = 1e-9;
// |R| = |1 - y^2/b^2| below this puts the point on the minor axis.
constexpr double kOnMinorAxis = 1e-9;
// Largest residual |X^2 + Y^2 - 1| on the other ellipse (normalised, so
// relative to its size) for a candidate point to lie on it, at the default
// tolerance ratio; a coarser tolerance widens it. The roots of a symmetric
// pair are double roots of the quartic, good to about 1e-8 only.
constexpr double kOnOtherEllipse = 1e-6;
// Roots closer than this (relative to the own minor semi-axis) are one
// double root that the solver split by rounding; their mean is accurate.
constexpr double kSameRoot = 1e-6;
// Points closer than this many tolerances are one point.
constexpr double kSamePoint = 1.0;
// Band of a segment's parameter range and of the angle ranges, in
// tolerances of arc length.
constexpr double kRangeBand = 1.0;

// Band on an angle of a curve of the given radius (the arc length per
// radian, to within the unit band).
double AngleBand(double radius) {
    return kRangeBand * ActiveLinearTolerance() / UnitOfSize(radius);
}

int32_t StatusOfCount(size_t n) {
    if (n >= 2) return IntsMany;
    return n == 1 ? IntsOne : IntsNothing;
}

bool OnEllipticArc(const EllipticArc2d& arc, const Point2d& p) {
    double theta = arc.ellipse.ParamOfPoint(p);
    if (theta < arc.startAngle) theta += kTwoPi;
    theta = vexil::detail::WrapToStart(theta, arc.startAngle, arc.endAngle);
    const double band = AngleBand(arc.ellipse.semiMajor);
    return arc.startAngle - band < theta && theta < arc.endAngle + band;
}

bool OnCircularArc(const CircularArc2d& arc, const Point2d& p) {
    double theta = arc.circle.ParamOfPoint(p);
    if (theta < arc.startAngle) theta += kTwoPi;
    theta = vexil::detail::WrapToStart(theta, arc.startAngle, arc.endAngle);
    const double band = AngleBand(arc.circle.radius);
    return arc.startAngle - band < theta && theta < arc.endAngle + band;
}

bool Coincide(const Ellipse2d& e1, const Ellipse2d& e2) {
    const double tol = ActiveLinearTolerance();
    return std::fabs(e1.centre.x - e2.centre.x) < kSameCentre * tol &&
           std::fabs(e1.centre.y - e2.centre.y) < kSameCentre * tol &&
           std::fabs(e1.semiMajor - e2.semiMajor) <= kSameSemiAxis * tol &&
           std::fabs(e1.semiMinor - e2.semiMinor) <= kSameSemiAxis * tol &&
           std::fabs(std::fabs(Dot2(e1.xAxis, e2.xAxis)) - 1.0) <= kParallelAxes &&
           std::fabs(std::fabs(Dot2(e1.yAxis, e2.yAxis)) - 1.0) <= kParallelAxes;
}

// Residual of a point (in the own frame) on the other ellipse given in that frame.
double Residual(const Ellipse2d& other, const Point2d& p) {
    const Point2d w{p.x - other.centre.x, p.y - other.centre.y};
    const double X = Dot2(w, other.xAxis) / other.semiMajor;
    const double Y = Dot2(w, other.yAxis) / other.semiMinor;
    return std::fabs(X * X + Y * Y - 1.0);
}

// The closed-form quartic roots can be off by 1e-5 where its thresholds
// snap; a few Newton steps on the polynomial bring them back, each step kept
// only while it lowers the polynomial's value.
constexpr int kPolishSteps = 4;

double PolyValue(const std::vector<double>& c, double y, double& slope) {
    double value = 0.0;
    slope = 0.0;
    for (size_t i = c.size(); i-- > 0;) {
        slope = slope * y + value;
        value = value * y + c[i];
    }
    return value;
}

double Polish(const std::vector<double>& c, double y) {
    double slope;
    double value = PolyValue(c, y, slope);
    for (int step = 0; step < kPolishSteps && slope != 0.0; ++step) {
        const double next = y - value / slope;
        double nextSlope;
        const double nextValue = PolyValue(c, next, nextSlope);
        if (!(std::fabs(nextValue) < std::fabs(value))) break;
        y = next;
        value = nextValue;
        slope = nextSlope;
    }
    return y;
}

// Sorted roots with each cluster of split double roots replaced by its mean.
RootList MergeSplitRoots(RootList roots, double scale) {
    std::sort(roots.begin(), roots.end());
    RootList merged;
    size_t first = 0;
    for (size_t i = 1; i <= roots.size(); ++i) {
        if (i < roots.size() && roots[i] - roots[i - 1] < kSameRoot * scale) continue;
        double sum = 0.0;
        for (size_t j = first; j < i; ++j) sum += roots[j];
        merged.push_back(sum / static_cast<double>(i - first));
        first = i;
    }
    return merged;
}

void AddDistinct(std::vector<Point2d>& kept, const Point2d& p, double samePoint) {
    for (const Point2d& q : kept)
        if (std::hypot(p.x - q.x, p.y - q.y) < samePoint) return;
    kept.push_back(p);
}
}  // namespace

IntsEllipse2d::IntsEllipse2d(Ellipse2d& fixed) : ellipse(&fixed) {}

void IntsEllipse2d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsEllipse2d::IntersectLine2d(Line2d& line) {
    Reset();
    IntsLine2d ints(line);
    if (!ints.IntersectEllipse2d(*ellipse)) return false;
    status = ints.status;
    for (double t : ints.parameters) {
        Point2d p;
        points.push_back(line.Evaluate(p, t));
    }
    return true;
}

bool IntsEllipse2d::IntersectEllipse2d(Ellipse2d& other) {
    Reset();
    if (BoxesApart(*CachedBox(*ellipse), *CachedBox(other))) return false;
    const Ellipse2d& e1 = *ellipse;
    if (Coincide(e1, other)) {
        status = IntsCoincidentEllipses;
        return true;
    }
    // Both in the own ellipse's frame, where it is axis-aligned at the
    // origin, in units that bring its size into the unit band: the quartic's
    // coefficients mix powers of the size.
    const Point2d& u1 = e1.xAxis;
    const Point2d& w1 = e1.yAxis;
    const double unit = UnitOfSize(e1.semiMajor);
    const double tol = ActiveLinearTolerance() / unit;
    Ellipse2d own;
    own.semiMajor = e1.semiMajor / unit;
    own.semiMinor = e1.semiMinor / unit;
    Ellipse2d moved;
    const Point2d dc{other.centre.x - e1.centre.x, other.centre.y - e1.centre.y};
    moved.centre = Point2d{Dot2(dc, u1) / unit, Dot2(dc, w1) / unit};
    moved.xAxis = Point2d{Dot2(other.xAxis, u1), Dot2(other.xAxis, w1)};
    moved.yAxis = Point2d{Dot2(other.yAxis, u1), Dot2(other.yAxis, w1)};
    moved.semiMajor = other.semiMajor / unit;
    moved.semiMinor = other.semiMinor / unit;

    double p[6], q[6];
    own.ConicCoefficients(p);
    moved.ConicCoefficients(q);
    // Eliminating x leaves a quartic in y (the resultant of the two conics
    // written as quadratics in x).
    const double K = p[3] * q[0] - q[3] * p[0];
    const double G = p[3] * q[2] - q[3] * p[2];
    const double H = p[3] * q[5] - q[3] * p[5];
    const double D = q[3] * p[1] - p[3] * q[1];
    const double J = q[3] * p[4] - p[3] * q[4];
    const double L0 = p[0] * q[1] - p[1] * q[0];
    const double L1 = p[2] * q[1] - q[2] * p[1] + p[0] * q[4] - p[4] * q[0];
    const double L2 = p[5] * q[1] - q[5] * p[1] + p[2] * q[4] - q[2] * p[4];
    const double L3 = p[5] * q[4] - q[5] * p[4];
    const std::vector<double> coeffs{D * L0 - K * K, D * L1 + J * L0 - 2.0 * K * G,
                                     J * L1 + D * L2 - 2.0 * K * H - G * G,
                                     J * L2 + D * L3 - 2.0 * G * H, J * L3 - H * H};
    RootList roots;
    if (!PolyRootsOfCoeffs(roots, coeffs)) return false;
    for (double& y : roots) y = Polish(coeffs, y);

    const double a1 = own.semiMajor, b1 = own.semiMinor;
    const double samePoint = kSamePoint * tol;
    const double onOther = kOnOtherEllipse * std::fmax(1.0, tol / vexil::kDefaultLinearTolerance);
    std::vector<Point2d> kept;
    for (double y : MergeSplitRoots(roots, b1)) {
        const double R = 1.0 - y * y / (b1 * b1);
        if (std::fabs(R) < kOnMinorAxis) {
            AddDistinct(kept, Point2d{0.0, y}, samePoint);
            continue;
        }
        if (R < 0.0) continue;
        // Both mirror candidates: a symmetric pair shares its y.
        const double x = a1 * std::sqrt(R);
        for (const Point2d& c : {Point2d{x, y}, Point2d{-x, y}})
            if (Residual(moved, c) < onOther) AddDistinct(kept, c, samePoint);
    }
    for (Point2d k : kept) {
        k.x *= unit;
        k.y *= unit;
        points.push_back(
            Point2d{e1.centre.x + k.x * u1.x + k.y * w1.x, e1.centre.y + k.x * u1.y + k.y * w1.y});
    }
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

// ---------------------------------------------------------------------------

IntsEllipticArc2d::IntsEllipticArc2d(EllipticArc2d& fixed) : arc(&fixed) {}

void IntsEllipticArc2d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsEllipticArc2d::IntersectSegment2d(Segment2d& segment) {
    Reset();
    if (BoxesApart(*arc->GetBox(), *segment.GetBox())) return false;
    IntsLine2d ints(segment.line);
    if (!ints.IntersectEllipse2d(arc->ellipse)) return false;
    const double h = segment.halfLength;
    for (double t : ints.parameters) {
        Point2d p;
        if (std::fabs(t) < h + kRangeBand * ActiveLinearTolerance() &&
            OnEllipticArc(*arc, segment.line.Evaluate(p, t)))
            points.push_back(p);
    }
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

bool IntsEllipticArc2d::IntersectCircularArc2d(CircularArc2d& other) {
    Reset();
    if (BoxesApart(*arc->GetBox(), *other.GetBox())) return false;
    Ellipse2d asEllipse;
    asEllipse.centre = other.circle.centre;
    asEllipse.semiMajor = other.circle.radius;
    asEllipse.semiMinor = other.circle.radius;
    asEllipse.xAxis = other.circle.xAxis;
    asEllipse.yAxis = other.circle.yAxis;
    IntsEllipse2d ints(arc->ellipse);
    if (!ints.IntersectEllipse2d(asEllipse) || ints.status == IntsCoincidentEllipses) return false;
    for (const Point2d& p : ints.points)
        if (OnCircularArc(other, p) && OnEllipticArc(*arc, p)) points.push_back(p);
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

bool IntsEllipticArc2d::IntersectEllipticArc2d(EllipticArc2d& other) {
    Reset();
    if (BoxesApart(*arc->GetBox(), *other.GetBox())) return false;
    IntsEllipse2d ints(arc->ellipse);
    if (!ints.IntersectEllipse2d(other.ellipse) || ints.status == IntsCoincidentEllipses ||
        ints.points.empty())
        return false;
    for (const Point2d& p : ints.points)
        if (OnEllipticArc(other, p) && OnEllipticArc(*arc, p)) points.push_back(p);
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}
