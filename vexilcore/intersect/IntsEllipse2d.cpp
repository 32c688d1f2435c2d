#include "intersect/IntsEllipse2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::Dot2;

namespace {
// Intersectors are made per pair of edges: their points take the room that
// dropped ones left on the thread.
template <class Owner>
using PointRoom2d = vexil::detail::KeptRoom<std::vector<Point2d>, Owner>;
using vexil::detail::UnitOfSize;
using vexil::detail::kTwoPi;
// Coincidence: centres and semi-axes (in tolerances), axis directions.
constexpr double kSameCentre = 1.0;
constexpr double kSameSemiAxis = 10.0;
constexpr double kParallelAxes = 1e-9;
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

// The other ellipse's normalised implicit value F = X^2 + Y^2 - 1 along the
// own ellipse (axis-aligned at the origin): a trigonometric polynomial of
// degree 2 in the own eccentric angle, so at most four zeros and four
// extremes, which a fixed sampling separates.
struct AlongOwn {
    double a, b;  // own semi-axes
    // X = xc cos t + xs sin t + x0 and Y alike: the own point in the other
    // ellipse's frame, over its semi-axes A and B.
    double xc, xs, x0, yc, ys, y0, A, B;

    AlongOwn(double a_, double b_, const Ellipse2d& other)
        : a(a_), b(b_), A(other.semiMajor), B(other.semiMinor) {
        const Point2d& u = other.xAxis;
        const Point2d& v = other.yAxis;
        xc = a * u.x / A;
        xs = b * u.y / A;
        x0 = -Dot2(other.centre, u) / A;
        yc = a * v.x / B;
        ys = b * v.y / B;
        y0 = -Dot2(other.centre, v) / B;
    }

    Point2d At(double t) const { return Point2d{a * std::cos(t), b * std::sin(t)}; }
    // F, dF/dt and d2F/dt2 at the angle of cosine c and sine s.
    void Values(double c, double s, double& f, double& df, double& ddf) const {
        const double X = xc * c + xs * s + x0, Y = yc * c + ys * s + y0;
        const double dX = xs * c - xc * s, dY = ys * c - yc * s;
        // The second derivative of the point is minus its position.
        const double ddX = x0 - X, ddY = y0 - Y;
        f = X * X + Y * Y - 1.0;
        df = 2.0 * (X * dX + Y * dY);
        ddf = 2.0 * (dX * dX + dY * dY + X * ddX + Y * ddY);
    }
    void Values(double t, double& f, double& df, double& ddf) const {
        Values(std::cos(t), std::sin(t), f, df, ddf);
    }
    // Signed distance of the own point at t from the other ellipse, to first
    // order in F (exact enough for gaps of a few tolerances).
    double Gap(double t) const {
        const double c = std::cos(t), s = std::sin(t);
        const double X = xc * c + xs * s + x0, Y = yc * c + ys * s + y0;
        const double grad = 2.0 * std::hypot(X / A, Y / B);
        return grad > 0.0 ? (X * X + Y * Y - 1.0) / grad : 1.0;
    }
};

// Samples of the own angle: a trigonometric polynomial of degree 2 has its
// extremes far enough apart for this step.
constexpr int kSamples = 64;
constexpr int kRootSteps = 100;

struct SampleAngles {
    double t[kSamples], c[kSamples], s[kSamples];
    SampleAngles() {
        for (int i = 0; i < kSamples; ++i) {
            t[i] = kTwoPi * i / kSamples;
            c[i] = std::cos(t[i]);
            s[i] = std::sin(t[i]);
        }
    }
};
const SampleAngles& Samples() {
    static const SampleAngles samples;
    return samples;
}

// Zero of g on [lo, hi] where g rises through zero (rising) or falls:
// Newton steps kept inside the bracket, bisection where a step would leave
// it, done when a step would move the angle by a few of its units in the
// last place.
constexpr double kAngleStop = 4e-15;
template <class Fn>
double BracketedZero(const Fn& g, double lo, double hi, bool rising) {
    double t = 0.5 * (lo + hi);
    for (int step = 0; step < kRootSteps; ++step) {
        double v, slope;
        g(t, v, slope);
        if (v == 0.0) return t;
        if ((v < 0.0) == rising) lo = t; else hi = t;
        if (slope != 0.0 && std::fabs(v / slope) <= kAngleStop)
            return std::clamp(t - v / slope, lo, hi);
        double next = slope != 0.0 ? t - v / slope : lo;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (next <= lo || next >= hi) break;
        t = next;
    }
    return t;
}

void AddDistinct(std::vector<Point2d>& kept, const Point2d& p, double samePoint) {
    for (const Point2d& q : kept)
        if (std::hypot(p.x - q.x, p.y - q.y) < samePoint) return;
    kept.push_back(p);
}
}  // namespace

IntsEllipse2d::IntsEllipse2d(Ellipse2d& fixed) : ellipse(&fixed) {
    PointRoom2d<IntsEllipse2d>::Lend(points);
}

IntsEllipse2d::~IntsEllipse2d() { PointRoom2d<IntsEllipse2d>::Keep(points); }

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

    const AlongOwn along(own.semiMajor, own.semiMinor, moved);
    auto implicit = [&](double t, double& v, double& slope) {
        double ddf;
        along.Values(t, v, slope, ddf);
    };
    auto slopeOf = [&](double t, double& v, double& slope) {
        double f;
        along.Values(t, f, v, slope);
    };
    // Breakpoints: the samples and, between them, every extreme of F; F is
    // monotone between two breakpoints. The last is the first again, to the
    // bit.
    struct Break {
        double t, f;
        bool extreme;
    };
    Break breaks[2 * kSamples + 1];
    size_t n = 0;
    const SampleAngles& angles = Samples();
    double f0, df0, ddf;
    along.Values(1.0, 0.0, f0, df0, ddf);
    double tPrev = 0.0, dfPrev = df0;
    breaks[n++] = Break{0.0, f0, df0 == 0.0};
    for (int i = 1; i <= kSamples; ++i) {
        const double t = i < kSamples ? angles.t[i] : kTwoPi;
        double f = f0, df = df0;
        if (i < kSamples) along.Values(angles.c[i], angles.s[i], f, df, ddf);
        if (dfPrev != 0.0 && df != 0.0 && (dfPrev > 0.0) != (df > 0.0)) {
            const double tm = BracketedZero(slopeOf, tPrev, t, dfPrev < 0.0);
            double fm, dfm;
            along.Values(tm, fm, dfm, ddf);
            breaks[n++] = Break{tm, fm, true};
        }
        breaks[n++] = Break{t, f, df == 0.0};
        tPrev = t;
        dfPrev = df;
    }
    // An extreme within a tolerance of the other ellipse is one touching
    // point, whether F just misses zero there or just crosses it; the zero
    // on each side of it up to the next extremes (F is monotone there) is
    // that point too. Piece k runs from break k to break k + 1.
    const double samePoint = kSamePoint * tol;
    const size_t pieces = n - 1;
    bool owned[2 * kSamples] = {};
    const vexil::detail::Lent<std::vector<Point2d>> keptList;
    std::vector<Point2d>& kept = *keptList;
    for (size_t i = 0; i < pieces; ++i) {
        if (!breaks[i].extreme || std::fabs(along.Gap(breaks[i].t)) > samePoint) continue;
        AddDistinct(kept, along.At(breaks[i].t), samePoint);
        for (size_t k = i;; k = (k + 1) % pieces) {
            owned[k] = true;
            if (breaks[k + 1].extreme) break;
        }
        for (size_t k = (i + pieces - 1) % pieces;; k = (k + pieces - 1) % pieces) {
            owned[k] = true;
            if (breaks[k].extreme) break;
        }
    }
    for (size_t k = 0; k < pieces; ++k) {
        const Break& lo = breaks[k];
        const Break& hi = breaks[k + 1];
        if (owned[k] || (lo.f < 0.0) == (hi.f < 0.0)) continue;
        const double t = BracketedZero(implicit, lo.t, hi.t, lo.f < 0.0);
        if (std::fabs(along.Gap(t)) <= samePoint) AddDistinct(kept, along.At(t), samePoint);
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

IntsEllipticArc2d::IntsEllipticArc2d(EllipticArc2d& fixed) : arc(&fixed) {
    PointRoom2d<IntsEllipticArc2d>::Lend(points);
}

IntsEllipticArc2d::~IntsEllipticArc2d() { PointRoom2d<IntsEllipticArc2d>::Keep(points); }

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
