/*
 * Intersects two cylinders and hands the resulting curves to AddCurve. Parallel axes give lines; a
 * single touch gives a point curve; equal radii with meeting axes give two ellipses. Other pairs
 * are sampled in a frame built on the larger cylinder: the frame is filled first, then classified,
 * then swept by angle around the smaller one, giving polylines. The return value tells whether the
 * surfaces meet, not whether a curve was added: coincident cylinders return true with none.
 */
#include "intersect/IntsCylinderCylinder3d.h"

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Axes within this of |dA.dB| = 1 are parallel; below it of 0, perpendicular.
constexpr double kParallelAxes = 1e-9;
constexpr double kPerpendicularAxes = 1e-9;
// A ruling this close to parallel to the big cylinder's cross-section plane
// never meets it.
constexpr double kTinyK2 = 1e-18;
// Margin of the through-crossing test.
constexpr double kThroughMargin = 1e-8;
// The upper bound of cos(theta) counts as 1 within this.
constexpr double kUpperNearOne = 1e-13;
constexpr double kUpperAboveMinusOne = -0.9999999999999;
// Samples of a partial range and of a through crossing.
constexpr int kPartialSamples = 32;
constexpr int kThroughSamples = 32;
// Must change together with kThroughSamples: 32 steps of this size make exactly one full turn.
constexpr double kThroughStep = 0.19634954084936207;  // pi / 16

// The caller chooses the angle for cosines at or beyond the clamp, where std::acos could return
// NaN. With c = -3 the result is atMinusOne.
double ClampedAcos(double c, double atMinusOne, double atOne) {
    if (c <= -kAngleClamp) return atMinusOne;
    if (c >= kAngleClamp) return atOne;
    return std::acos(c);
}
}  // namespace

// The casts are unchecked, so both surfaces must really be Cylinder3d.
bool IntsCylinderCylinder3d::Compute() {
    return Intersect(static_cast<const Cylinder3d&>(*surfaceA),
                     static_cast<const Cylinder3d&>(*surfaceB), tolerance);
}

// Compares the axis distance v with the sum and the difference of the radii, from far apart to
// nested. Each band is eps wide on both sides, so the order of the tests matters.
bool IntsCylinderCylinder3d::IntersectParallel(const Cylinder3d& a, const Cylinder3d& b) {
    const Point3d& pa = a.axis.origin;
    const Point3d& pb = b.axis.origin;
    const Vector3d& da = a.axis.direction;
    const double ra = a.radius, rb = b.radius;
    const Vector3d ab = Minus(pb, pa);
    const Vector3d w = Along(ab, -Dot(ab, da), da);
    const double v = Length(w);
    const Vector3d wu = UnitOf(w);
    const double eps = ActiveLinearTolerance();
    if (v > ra + rb + eps) return false;
    if (v > ra + rb - eps) {
        // Weighting each origin by the other radius lands on the contact line: ra = 1, rb = 3, pa
        // at 0 and pb at 4 give 1.
        const Point3d o = Times(1.0 / (ra + rb), Plus(Times(ra, pb), Times(rb, pa)));
        AddCurve(std::make_unique<Line3d>(o, da), true);
        return true;
    }
    const double diff = Abs(ra - rb);
    if (v > diff + eps) {
        // h is the distance from A's axis to the plane of both lines, k their offset from the
        // plane of the axes. For ra = 3, rb = 4, v = 5, h is 1.8 and k is 2.4. The bands handled
        // before and after keep v above zero and the root real.
        const double h = (ra * ra - rb * rb + v * v) / (2.0 * v);
        const double k = std::sqrt(ra * ra - h * h);
        const Point3d mid = Along(pa, h, wu);
        const Vector3d side = CrossOf(da, wu);
        AddCurve(std::make_unique<Line3d>(Along(mid, k, side), da), false);
        AddCurve(std::make_unique<Line3d>(Along(mid, -k, side), da), false);
        return true;
    }
    if (v > diff - eps) {
        Point3d o;
        if (ra - rb > eps)
            o = Times(1.0 / (ra - rb), Minus(Times(ra, pb), Times(rb, pa)));
        else if (rb - ra > eps)
            o = Times(1.0 / (rb - ra), Minus(Times(rb, pa), Times(ra, pb)));
        else
            return true;  // one cylinder twice: coincident surfaces give no curve
        AddCurve(std::make_unique<Line3d>(o, da), true);
        return true;
    }
    // The smaller cylinder lies wholly inside the larger.
    return false;
}

bool IntsCylinderCylinder3d::Intersect(const Cylinder3d& a, const Cylinder3d& b,
                                       const Tolerance* tol) {
    double ta = 0.0, tb = 0.0;
    const double delta = std::sqrt(LineLineClosestParams(a.axis, b.axis, ta, tb));
    const Vector3d& da = a.axis.direction;
    const Vector3d& db = b.axis.direction;
    const double ra = a.radius, rb = b.radius;
    const double cosAxes = Dot(da, db);
    // Must come first: everything below relies on the cross product of the axes being nonzero.
    if (Abs(Abs(cosAxes) - 1.0) < kParallelAxes) return IntersectParallel(a, b);

    if (tol->linear > Abs(delta - (ra + rb))) {
        Point3d qa, qb;
        a.axis.Evaluate(qa, ta);
        b.axis.Evaluate(qb, tb);
        AddCurve(std::make_unique<PointCrv3d>(Along(qa, ra, UnitOf(Minus(qb, qa)))), true);
        return true;
    }
    // The ellipses lie in the two planes that hold n and one bisector of the axes. The minor
    // radius is ra; the major one is ra stretched by the bisector's slant to the axes. For ra = 1
    // and axes at 60 degrees, majorP is 2 and majorQ about 1.155.
    if (tol->linear > Abs(ra - rb) && tol->linear > delta) {
        Point3d c;
        a.axis.Evaluate(c, ta);
        const Vector3d n = UnitOf(CrossOf(da, db));
        const Vector3d p = UnitOf(Plus(da, db));
        const Vector3d q = UnitOf(Minus(da, db));
        const double theta = ClampedAcos(cosAxes, kPi, 0.0);
        double majorP = ra / std::sin(theta / 2.0);
        double majorQ = ra / std::cos(theta / 2.0);
        if (Abs(cosAxes) < kPerpendicularAxes) majorP = majorQ = Sqrt2 * ra;
        AddCurve(std::make_unique<Ellipse3d>(c, UnitOf(CrossOf(p, n)), p, majorP, ra), false);
        AddCurve(std::make_unique<Ellipse3d>(c, UnitOf(CrossOf(q, n)), q, majorQ, ra), false);
        return true;
    }

    CrossingFrame frame;
    SetUpCrossing(frame, db, da, b.axis.origin, a.axis.origin, rb, ra);
    switch (ClassifyCrossing(frame)) {
        case 1: SamplePartial(frame); break;
        case 2: SampleThrough(frame); break;
        default: break;
    }
    // Repeats the two rejection tests of ClassifyCrossing, so the two must stay in step.
    return Abs(frame.k2) >= kTinyK2 && frame.R + frame.r > Abs(frame.c1) + kTinyK2;
}

// n is the common perpendicular of the axes, so c1 is their signed distance and the small axis has
// no component along n. On equal radii B takes the big role; R is never less than r.
void IntsCylinderCylinder3d::SetUpCrossing(CrossingFrame& f, const Vector3d& dB, const Vector3d& dA,
                                           const Point3d& oB, const Point3d& oA, double rB,
                                           double rA) {
    const bool aBig = rA > rB;
    f.R = aBig ? rA : rB;
    f.r = aBig ? rB : rA;
    f.O1 = aBig ? oA : oB;
    f.d1 = aBig ? dA : dB;
    const Point3d& o2 = aBig ? oB : oA;
    const Vector3d& d2 = aBig ? dB : dA;
    f.n = UnitOf(CrossOf(f.d1, d2));
    f.m = UnitOf(CrossOf(f.n, f.d1));
    const Vector3d c = Minus(o2, f.O1);
    f.c0 = Dot(c, f.d1);
    f.c1 = Dot(c, f.n);
    f.c2 = Dot(c, f.m);
    f.k0 = Dot(d2, f.d1);
    f.k2 = Dot(d2, f.m);
    const Vector3d w2 = UnitOf(CrossOf(d2, f.n));
    f.j0 = Dot(w2, f.d1);
    f.j2 = Dot(w2, f.m);
}

// Returns 0 for no crossing, 1 when the small cylinder only partly enters the big one, 2 when it
// passes right through. With R = 5 and r = 3, c1 = 9 gives 0, c1 = 4 gives 1 and c1 = 1 gives 2.
int IntsCylinderCylinder3d::ClassifyCrossing(const CrossingFrame& f) {
    if (Abs(f.k2) < kTinyK2) return 0;
    if (!(f.R + f.r > Abs(f.c1) + kTinyK2)) return 0;
    if (Abs(f.c1) > f.R - f.r && Abs(f.c1) < f.R + f.r) return 1;
    if (f.R - Abs(f.c1) - f.r + kThroughMargin > 0.0) return 2;
    return 0;
}

// Finds the angles where y = c1 + r cos(theta) stays within -R and R. For R = 5, r = 3, c1 = -4,
// upper is 3 and lower -1/3, giving one range of about -1.911 to 1.911. For c1 = 4, upper is 1/3,
// giving two mirrored ranges that meet at pi. range2 is written only when count is 2.
void IntsCylinderCylinder3d::CrossingRanges(const CrossingFrame& f, int& count, double range1[2],
                                            double range2[2]) {
    count = 0;
    const double upper = (f.R - f.c1) / f.r;
    const double lower = (-f.R - f.c1) / f.r;
    if (upper + kUpperNearOne >= 1.0) {
        const double beta = ClampedAcos(lower, kPi, kTwoPi);
        range1[0] = -beta;
        range1[1] = beta;
        count = 1;
    } else if (upper > kUpperAboveMinusOne) {
        const double gamma = ClampedAcos(upper, kPi, 0.0);
        const double beta = ClampedAcos(lower, kPi, 0.0);
        if (gamma > beta) return;
        range1[0] = gamma;
        range1[1] = beta;
        range2[0] = kTwoPi - beta;
        range2[1] = kTwoPi - gamma;
        count = 2;
    }
}

// Since y depends on theta alone, the big cylinder gives z as plus or minus g; s is then the
// position along the small axis that reaches this z. Divides by k2, so the frame must have passed
// ClassifyCrossing.
bool IntsCylinderCylinder3d::PointsAtAngle(const CrossingFrame& f, double theta, Point3d& plus,
                                           Point3d& minus) {
    const double st = std::sin(theta);
    const double y = f.c1 + f.r * std::cos(theta);
    const double rest = f.R * f.R - y * y;
    // Rounding at the end of a range can push rest just below zero.
    const double g = rest < 0.0 ? 0.0 : std::sqrt(rest);
    auto at = [&](double z) {
        const double s = (z - (f.c2 + f.r * st * f.j2)) / f.k2;
        const double x = f.c0 + f.r * st * f.j0 + s * f.k0;
        return Along(Along(Along(f.O1, x, f.d1), y, f.n), z, f.m);
    };
    plus = at(g);
    minus = at(-g);
    return true;
}

void IntsCylinderCylinder3d::SamplePartial(const CrossingFrame& f) {
    int count = 0;
    double ranges[2][2];
    CrossingRanges(f, count, ranges[0], ranges[1]);
    for (int r = 0; r < count; ++r) {
        const double ts = ranges[r][0], te = ranges[r][1];
        std::vector<Point3d> plus, minus;
        plus.reserve(kPartialSamples);
        minus.reserve(kPartialSamples);
        for (int j = 0; j < kPartialSamples; ++j) {
            Point3d p, m;
            // Dividing by one less than the sample count puts samples on both range ends. Where y
            // reaches R or -R there, g falls to zero and the plus and minus curves meet.
            PointsAtAngle(f, ts + j * (te - ts) / (kPartialSamples - 1), p, m);
            plus.push_back(p);
            minus.push_back(m);
        }
        AddCurve(std::make_unique<Polyline3d>(std::move(plus), false), false);
        AddCurve(std::make_unique<Polyline3d>(std::move(minus), false), false);
    }
}

void IntsCylinderCylinder3d::SampleThrough(const CrossingFrame& f) {
    std::vector<Point3d> plus, minus;
    plus.reserve(kThroughSamples);
    minus.reserve(kThroughSamples);
    // The last sample is one step short of a full turn, so the first point is not repeated.
    for (int k = 0; k < kThroughSamples; ++k) {
        Point3d p, m;
        PointsAtAngle(f, k * kThroughStep, p, m);
        plus.push_back(p);
        minus.push_back(m);
    }
    AddCurve(std::make_unique<Polyline3d>(std::move(plus), true), false);
    AddCurve(std::make_unique<Polyline3d>(std::move(minus), true), false);
}
