/*
 * Checks the 3D B-spline curve and the edge built on it against independent calculations: a
 * recursive de Boor evaluation, finite differences, Bezier formulas and a dense scan for plane
 * crossings. RandomClamped makes the input, Make turns it into a curve, and DeBoor evaluates the
 * same data without using the class. Further tests pin down which knot vectors are accepted, what
 * happens to cached polylines and samples when curves are copied, split or transformed, and how
 * finely adaptive sampling divides a curve. Fixed seeds make every random case repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "CurveTestSupport.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Globals.h"

namespace {
using namespace curvetest;

// Plain input for a curve: n control points of degree p go with n + p + 1 knots in non-decreasing
// order.
struct SplineData {
    int p;
    std::vector<Point3d> points;
    std::vector<double> knots;
};

// Clamped knots over [lo, hi] with random interior knots, some repeated.
SplineData RandomClamped(std::mt19937& rng, double lo, double hi) {
    // Between p + 1 and p + 6 control points are made, so the number of interior knots, n - p - 1,
    // runs from 0 to 5. With none, the curve is a single Bezier span.
    std::uniform_int_distribution<int> degree(1, 4), extra(0, 5), coin(0, 4);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    SplineData s;
    s.p = degree(rng);
    const int n = s.p + 1 + extra(rng);
    for (int i = 0; i < n; ++i) s.points.push_back(RandomPoint(rng, 5.0));
    std::vector<double> inner;
    while (static_cast<int>(inner.size()) < n - s.p - 1) {
        // Interior knots stay at least 5% of the range away from both ends, so the end knots keep
        // a multiplicity of exactly p + 1.
        const double k = lo + (hi - lo) * (0.05 + 0.9 * u(rng));
        inner.push_back(k);
        // About one knot in five is doubled, provided there is still room; without the size check
        // the knot vector could become one too long.
        if (coin(rng) == 0 && static_cast<int>(inner.size()) < n - s.p - 1) inner.push_back(k);
    }
    std::sort(inner.begin(), inner.end());
    // p + 1 copies at each end plus n - p - 1 interior knots make the n + p + 1 that Init expects.
    s.knots.assign(static_cast<size_t>(s.p + 1), lo);
    s.knots.insert(s.knots.end(), inner.begin(), inner.end());
    s.knots.insert(s.knots.end(), static_cast<size_t>(s.p + 1), hi);
    return s;
}

// Independent reference: the recursive de Boor scheme over the span found
// by a plain search (the last non-empty span at the end knot).
struct DeBoor {
    // Only a reference is held, so the data must outlive this object.
    const SplineData& s;
    int Span(double t) const {
        const int m = static_cast<int>(s.knots.size());
        int k = -1;
        for (int i = 0; i + 1 < m; ++i) {
            // Spans are half-open, so an empty span between equal knots can never match, and a
            // parameter on a repeated knot gets the span to its right.
            if (s.knots[size_t(i)] <= t && t < s.knots[size_t(i + 1)]) k = i;
        }
        if (k < 0) {
            for (int i = m - 2; i >= 0; --i) {
                if (s.knots[size_t(i)] < s.knots[size_t(i + 1)]) return i;
            }
        }
        return k;
    }
    // Point i of level r blends points i - 1 and i of the level below; level 0 is the control
    // points. Starting from level p at span k, the recursion reaches control points k - p to k, so
    // k must be at least p, as it is with clamped knots.
    Point3d Level(int r, int i, double t) const {
        if (r == 0) return s.points[size_t(i)];
        const double ui = s.knots[size_t(i)];
        // The divisor cannot be zero here: the interval from knot i to knot i + p + 1 - r contains
        // the non-empty span that Span chose.
        const double alpha = (t - ui) / (s.knots[size_t(i + s.p + 1 - r)] - ui);
        const Point3d a = Level(r - 1, i - 1, t), b = Level(r - 1, i, t);
        return Point3d{(1 - alpha) * a.x + alpha * b.x, (1 - alpha) * a.y + alpha * b.y,
                       (1 - alpha) * a.z + alpha * b.z};
    }
    Point3d At(double t) const { return Level(s.p, Span(t), t); }
};

std::unique_ptr<BSplineCurve3d> Make(const SplineData& s) {
    auto c = std::make_unique<BSplineCurve3d>();
    // A non-fatal check is needed because the fatal ASSERT macros only work in functions that
    // return void.
    EXPECT_TRUE(c->Init(s.p, s.points, s.knots));
    return c;
}

// Tells whether t lies close to a knot. A difference quotient taken across a knot would mix two
// polynomial pieces and say nothing about the derivative of either.
bool NearKnot(const SplineData& s, double t, double gap) {
    for (double k : s.knots) {
        if (std::fabs(k - t) < gap) return true;
    }
    return false;
}

TEST(BSplineCurve3d, AgreesWithRecursiveDeBoor) {
    std::mt19937 rng(71);
    for (int i = 0; i < 60; ++i) {
        // The start cycles through -2, -1 and 0 and the length through 0.5 to 3.5; i = 5 gives the
        // range from 0 to 1.5.
        const double lo = -2.0 + i % 3, hi = lo + 0.5 + i % 4;
        const SplineData s = RandomClamped(rng, lo, hi);
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        EXPECT_TRUE(c.clamped);
        EXPECT_EQ(c.rangeStart, lo);
        EXPECT_EQ(c.rangeEnd, hi);
        const DeBoor ref{s};
        std::uniform_real_distribution<double> t(lo, hi);
        for (int j = 0; j < 20; ++j) {
            const double u = t(rng);
            ExpectPointNear(At(c, u), ref.At(u), 1e-12);
        }
        ExpectPointNear(At(c, lo), s.points.front(), 1e-13);
        ExpectPointNear(At(c, hi), s.points.back(), 1e-13);
        // Parameters beyond the range are held at the nearest end and not extrapolated.
        ExpectPointNear(At(c, hi + 3.0), s.points.back(), 1e-13);
        ExpectPointNear(At(c, lo - 3.0), s.points.front(), 1e-13);
    }
}

TEST(BSplineCurve3d, DerivativeAgreesWithFiniteDifferences) {
    std::mt19937 rng(73);
    for (int i = 0; i < 40; ++i) {
        // Ranges other than [0, 1]: the derivative is in the curve's own units.
        const double lo = -3.0 + i % 5, hi = lo + 0.25 + i % 7;
        const SplineData s = RandomClamped(rng, lo, hi);
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        std::uniform_real_distribution<double> t(lo, hi);
        for (int j = 0; j < 10; ++j) {
            const double u = t(rng);
            // The gap is 100 times the difference step of 1e-6 used below, so both samples stay in
            // one span.
            if (NearKnot(s, u, 1e-4)) continue;
            Point3d p;
            // The second derivative starts with marker values, and the check below shows that the
            // call leaves it untouched although it returns true.
            Vector3d d1, d2{3, 3, 3};
            ASSERT_TRUE(c.Derivatives(u, &p, &d1, &d2));
            ExpectPointNear(d2, Vector3d{3, 3, 3}, 0.0);
            ExpectPointNear(p, At(c, u), 0.0);
            const Vector3d fd = FiniteFirst(c, u, 1e-6);
            // The allowance grows with the derivative, which can be large when the range is as
            // short as 0.25.
            ExpectPointNear(d1, fd, 1e-5 * (1.0 + Length(fd)));
        }
    }
    // A line from (0,0,0) to (2,4,6) over [0, 0.5]: derivative 4 (1, 2, 3)
    // everywhere, at the very end too.
    BSplineCurve3d line;
    ASSERT_TRUE(line.Init(1, {Point3d{0, 0, 0}, Point3d{2, 4, 6}}, {0, 0, 0.5, 0.5}));
    for (double u : {0.0, 0.2, 0.49, 0.5}) {
        Vector3d d1;
        // Outputs that are not wanted may be passed as null.
        ASSERT_TRUE(line.Derivatives(u, nullptr, &d1, nullptr));
        ExpectPointNear(d1, Vector3d{4, 8, 12}, 1e-12);
    }
}

TEST(BSplineCurve3d, InitRules) {
    BSplineCurve3d c;
    // Three bad inputs: too few points for degree 3, degree 0, and a single point for degree 1.
    // The first has a knot count that fits, so its points alone must cause the refusal.
    EXPECT_FALSE(c.Init(3, {Point3d{}, Point3d{}, Point3d{}}, {0, 0, 0, 0, 1, 1, 1}));
    EXPECT_FALSE(c.Init(0, {Point3d{}, Point3d{}}, {0, 1}));
    EXPECT_FALSE(c.Init(1, {Point3d{}}, {0, 0, 1}));
    EXPECT_TRUE(c.controlPoints.empty());
    // The range of a curve without data runs backwards, from 1 to -1, so no parameter lies inside
    // it, and evaluation gives the zero point.
    EXPECT_EQ(c.rangeStart, 1.0);
    EXPECT_EQ(c.rangeEnd, -1.0);
    ExpectPointNear(At(c, 0.5), ZeroPoint, 0.0);

    ASSERT_TRUE(c.Init(1, {Point3d{0, 0, 0}, Point3d{1, 1, 1}}, {0, 0, 1, 1}));
    EXPECT_TRUE(c.clamped);
    EXPECT_EQ(c.rangeStart, 0.0);
    EXPECT_EQ(c.rangeEnd, 1.0);
    EXPECT_EQ(c.basisWork.size(), 10u);
    // A knot vector of any other length is refused and the curve kept.
    EXPECT_FALSE(c.Init(1, {Point3d{5, 5, 5}, Point3d{6, 6, 6}}, {0, 0, 0, 1, 1}));
    EXPECT_FALSE(c.Init(1, {Point3d{5, 5, 5}, Point3d{6, 6, 6}}, {0, 1, 2, 3, 4, 5}));
    ExpectPointNear(c.controlPoints[0], ZeroPoint, 0.0);
}

// The short convention (outermost knot left out at each end) is completed.
TEST(BSplineCurve3d, ShortKnotVectorIsCompleted) {
    const std::vector<Point3d> P = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
    BSplineCurve3d c;
    ASSERT_TRUE(c.Init(3, P, {0, 0, 0, 1, 1, 1}));
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots; the six given were extended by one at each
    // end.
    ASSERT_EQ(c.knots.size(), 8u);
    EXPECT_TRUE(c.clamped);
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
        // Bezier form of the single cubic span.
        const double b0 = (1 - t) * (1 - t) * (1 - t), b1 = 3 * t * (1 - t) * (1 - t),
                     b2 = 3 * t * t * (1 - t), b3 = t * t * t;
        const Point3d expect{b0 * P[0].x + b1 * P[1].x + b2 * P[2].x + b3 * P[3].x,
                             b0 * P[0].y + b1 * P[1].y + b2 * P[2].y + b3 * P[3].y,
                             b0 * P[0].z + b1 * P[1].z + b2 * P[2].z + b3 * P[3].z};
        ExpectPointNear(At(c, t), expect, 1e-14);
    }
}

TEST(BSplineCurve3d, ClampedQuadraticCases) {
    const std::vector<Point3d> P = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const auto made = Make({2, P, {0, 0, 0, 0.5, 1, 1, 1}});
    const BSplineCurve3d& c = *made;
    EXPECT_TRUE(c.clamped);
    ExpectPointNear(At(c, 1.0), P[3], 0.0);
    ExpectPointNear(At(c, 0.0), P[0], 0.0);
    ExpectPointNear(At(c, 1.5), P[3], 0.0);
    // Starts with an impossible multiplicity, so that an output left unwritten would be noticed.
    int s = -7;
    // Returns the span index and the multiplicity of the parameter as a knot. 0.5 is knot 3 and
    // occurs once, while 0.25 lies within span 2 and is no knot. The end value 1.0 belongs to the
    // last non-empty span, 3, not to one of the empty spans behind it.
    EXPECT_EQ(c.FindSpanMult(0.5, s), 3);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(c.FindSpanMult(0.25, s), 2);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(c.FindSpanMult(1.0, s), 3);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(c.FindSpanMult(0.0, s), 2);
    EXPECT_EQ(s, 3);
    ExpectPointNear(c.Origin(), P[0], 0.0);
}

// Lagrange extrapolation of the quadratic through three samples.
Point3d Quadratic(const BSplineCurve3d& c, double a, double b, double d, double t) {
    const double la = (t - b) * (t - d) / ((a - b) * (a - d));
    const double lb = (t - a) * (t - d) / ((b - a) * (b - d));
    const double ld = (t - a) * (t - b) / ((d - a) * (d - b));
    const Point3d A = At(c, a), B = At(c, b), D = At(c, d);
    return Point3d{la * A.x + lb * B.x + ld * D.x, la * A.y + lb * B.y + ld * D.y,
                   la * A.z + lb * B.z + ld * D.z};
}

// Spans below the degree and spans past the last control point both use a
// span that has full support, so evaluation never reads past the arrays.
TEST(BSplineCurve3d, UnclampedKnotsUseAFullSpan) {
    const std::vector<Point3d> P = {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}};
    // With three points of degree 2 only the span from 2 to 3 has all three basis functions,
    // though the range covers all knots from 0 to 5.
    const auto made = Make({2, P, {0, 1, 2, 3, 4, 5}});
    const BSplineCurve3d& c = *made;
    EXPECT_FALSE(c.clamped);
    EXPECT_EQ(c.rangeStart, 0.0);
    EXPECT_EQ(c.rangeEnd, 5.0);
    // The samples at 2.2, 2.5 and 2.8 lie in that full span, so every parameter outside it must
    // continue the same quadratic. Weights reach about 68 in size at t = 5, which magnifies
    // rounding.
    for (double t : {0.5, 5.0, 4.5, 3.5}) {
        ExpectPointNear(At(c, t), Quadratic(c, 2.2, 2.5, 2.8, t), 1e-11);
    }
}

TEST(BSplineCurve3d, SplitHalvesReproduceTheCurve) {
    std::mt19937 rng(79);
    for (int i = 0; i < 40; ++i) {
        const SplineData s = RandomClamped(rng, -1.0, 2.0);
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        std::uniform_real_distribution<double> at(-0.9, 1.9);
        // A random parameter, and now and then an existing interior knot.
        double t = at(rng);
        // More than 2p + 2 knots means that there is an interior one, and the first of them has
        // index p + 1. Cutting there tests a knot that already has some multiplicity.
        if (i % 4 == 0 && s.knots.size() > size_t(2 * s.p + 2)) t = s.knots[size_t(s.p + 1)];
        BSplineCurve3d after, before;
        ASSERT_TRUE(c.Split(t, &after, &before));
        EXPECT_EQ(before.rangeStart, -1.0);
        EXPECT_EQ(before.rangeEnd, t);
        EXPECT_EQ(after.rangeStart, t);
        EXPECT_EQ(after.rangeEnd, 2.0);
        EXPECT_TRUE(before.clamped);
        EXPECT_TRUE(after.clamped);
        // The cut end of each half is clamped, so its outermost control point is the curve point
        // at t.
        ExpectPointNear(before.controlPoints.back(), At(c, t), 1e-12);
        ExpectPointNear(after.controlPoints.front(), At(c, t), 1e-12);
        for (int j = 0; j <= 10; ++j) {
            // Each half is sampled over its own range, both ends included, with the parameters of
            // the original curve.
            const double ub = -1.0 + (t + 1.0) * j / 10, ua = t + (2.0 - t) * j / 10;
            ExpectPointNear(At(before, ub), At(c, ub), 1e-11);
            ExpectPointNear(At(after, ua), At(c, ua), 1e-11);
        }
    }
}

TEST(BSplineCurve3d, SplitAtTheEndsAndOutside) {
    const std::vector<Point3d> P = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 0, 0}};
    const auto made = Make({2, P, {0, 0, 0, 0.5, 1, 1, 1}});
    const BSplineCurve3d& c = *made;
    BSplineCurve3d after, before;
    // This output starts out with a curve and a cached polyline, so anything left over from before
    // the split would show up.
    ASSERT_TRUE(before.Init(1, {Point3d{}, Point3d{1, 1, 1}}, {0, 0, 1, 1}));
    before.GetPolyline();
    // A cut at the range start gives the whole curve to the first output and resets the second; a
    // cut at the range end does the opposite.
    ASSERT_TRUE(c.Split(0.0, &after, &before));
    EXPECT_EQ(after.controlPoints.size(), 4u);
    EXPECT_EQ(after.knots, c.knots);
    EXPECT_TRUE(before.controlPoints.empty());
    EXPECT_EQ(before.cachedPolyline, nullptr);
    EXPECT_EQ(before.rangeStart, 1.0);
    ASSERT_TRUE(c.Split(1.0, &after, &before));
    EXPECT_EQ(before.controlPoints.size(), 4u);
    EXPECT_TRUE(after.controlPoints.empty());
    // Either output may be left out.
    ASSERT_TRUE(c.Split(0.5, nullptr, &before));
    ExpectPointNear(before.controlPoints.back(), At(c, 0.5), 1e-15);
    // Outside the range there is nothing to split.
    EXPECT_FALSE(c.Split(1.5, &after, &before));
}

TEST(BSplineCurve3d, PolylineCacheAndCopies) {
    BSplineCurve3d straight;
    std::vector<Point3d> P;
    for (int i = 0; i < 5; ++i) P.push_back(Point3d{double(i), 2.0 * i, 1.0});
    // Evenly spaced points on one line: samples between the ends add nothing and are dropped,
    // leaving a polyline of two points.
    ASSERT_TRUE(straight.Init(3, P, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    const Polyline3d& poly = straight.GetPolyline();
    // A second request must return the same object, not build a new one.
    EXPECT_EQ(&poly, &straight.GetPolyline());
    ASSERT_EQ(poly.points.size(), 2u);
    ExpectPointNear(poly.points[1], P[4], 1e-14);

    std::mt19937 rng(5);
    const SplineData s = RandomClamped(rng, 0.0, 1.0);
    const auto madeCurved = Make(s);
    BSplineCurve3d& curved = *madeCurved;
    const Polyline3d& cp = curved.GetPolyline();
    EXPECT_LE(cp.points.size(), 32u);
    for (const Point3d& v : cp.points) {
        // Every kept vertex is a sample of the curve.
        double best = 1e300;
        // The polyline is thinned from 32 even samples at i / 31, so each vertex must coincide
        // with one of them.
        for (int i = 0; i < 32; ++i) best = std::fmin(best, Dist(v, At(curved, i / 31.0)));
        EXPECT_LT(best, 1e-14);
    }
    BSplineCurve3d copy;
    copy.Assign(curved);
    ASSERT_NE(copy.cachedPolyline, nullptr);
    // The copy owns a polyline of its own with equal contents; sharing one would tie the two
    // curves together.
    EXPECT_NE(copy.cachedPolyline.get(), curved.cachedPolyline.get());
    EXPECT_EQ(copy.cachedPolyline->points.size(), cp.points.size());
    const auto clone = curved.Clone();
    ExpectPointNear(At(*clone, 0.3), At(curved, 0.3), 0.0);
    EXPECT_NE(static_cast<const BSplineCurve3d&>(*clone).cachedPolyline, nullptr);
    // Assigning over a curve that already has a polyline must replace it with the new source's,
    // here the one with two points.
    copy.Assign(straight);
    EXPECT_EQ(copy.cachedPolyline->points.size(), 2u);
}

TEST(BSplineCurve3d, TransformedMovesTheControlPoints) {
    std::mt19937 rng(83);
    for (double scale : {1.0, 2.0}) {
        const SplineData s = RandomClamped(rng, 0.0, 3.0);
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        const Transform3d t = RandomPlacement(rng, scale);
        const auto moved = c.Transformed(&t);
        const auto& m = static_cast<const BSplineCurve3d&>(*moved);
        EXPECT_EQ(m.knots, c.knots);
        EXPECT_EQ(m.degree, c.degree);
        // The source never built a polyline, and transforming does not create one.
        EXPECT_EQ(m.cachedPolyline, nullptr);
        // Moving the control points moves the whole curve, because each curve point is a weighted
        // mean of them with weights that sum to 1.
        for (double u : {0.0, 0.7, 1.9, 3.0}) ExpectPointNear(At(m, u), Apply(t, At(c, u)), 1e-11);
    }
}

// With control x at the Greville abscissae the curve's x is its parameter,
// so each chord's parameters can be read off its end points.
TEST(BSplineCurve3d, AdaptiveSamplingMeetsItsChordBound) {
    std::mt19937 rng(89);
    for (int i = 0; i < 6; ++i) {
        SplineData s = RandomClamped(rng, 0.0, 1.0);
        for (size_t j = 0; j < s.points.size(); ++j) {
            double g = 0;
            // Control point j gets the mean of knots j + 1 to j + p as its x. For degree 2 and
            // knots 0, 0, 0, 0.5, 1, 1, 1 this gives 0, 0.25, 0.75, 1.
            for (int r = 1; r <= s.p; ++r) g += s.knots[j + size_t(r)];
            s.points[j].x = g / s.p;
        }
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        std::vector<Point3d> out;
        Point3d prev = At(c, 0.0);
        for (int k = 1; k < 32; ++k) {
            const Point3d next = At(c, k / 31.0);
            // Each call appends to the same list, and the end of one stretch is the start of the
            // next. The strict increase checked below shows that the shared point is not stored
            // twice.
            c.SampleAdaptive(prev, next, (k - 1) / 31.0, k / 31.0, out);
            prev = next;
        }
        // 31 stretches give at least 31 chords, hence 32 points.
        ASSERT_GE(out.size(), 32u);
        ExpectPointNear(out.front(), At(c, 0.0), 0.0);
        ExpectPointNear(out.back(), At(c, 1.0), 1e-15);
        for (size_t k = 0; k + 1 < out.size(); ++k) {
            const double t0 = out[k].x, t1 = out[k + 1].x;
            EXPECT_LT(t0, t1);
            const Point3d mid{(out[k].x + out[k + 1].x) / 2, (out[k].y + out[k + 1].y) / 2,
                              (out[k].z + out[k + 1].z) / 2};
            const bool close = Dist(At(c, (t0 + t1) / 2), mid) < 1e-5 + 1e-12;
            // A chord may miss the distance bound only once it is shorter than 1e-6 in parameter.
            // A degree 1 curve with a doubled interior knot can jump there, and no amount of
            // halving would bring such a chord close.
            EXPECT_TRUE(close || t1 - t0 < 1e-6) << k;
        }
    }
    // A straight control polygon gives its two end points only.
    BSplineCurve3d line;
    ASSERT_TRUE(line.Init(2, {Point3d{0, 0, 0}, Point3d{1, 1, 1}, Point3d{2, 2, 2}},
                          {0, 0, 0, 1, 1, 1}));
    std::vector<Point3d> out;
    line.SampleAdaptive(Point3d{0, 0, 0}, Point3d{2, 2, 2}, 0.0, 1.0, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectPointNear(out[1], Point3d{2, 2, 2}, 0.0);
}

// Builds a single Bezier span whose control z values are given. Control x is the index, so x = (n
// - 1) t, and a parameter can be read from the x of a result.
std::unique_ptr<BSplineCurve3d> WithZ(const std::vector<double>& z) {
    std::vector<Point3d> P;
    for (size_t i = 0; i < z.size(); ++i) P.push_back(Point3d{double(i), 0.5, z[i]});
    std::vector<double> knots(z.size(), 0.0);
    // The first half keeps its zeros and the added half is ones; three values give 0, 0, 0, 1, 1,
    // 1.
    knots.resize(2 * z.size(), 1.0);
    auto c = std::make_unique<BSplineCurve3d>();
    EXPECT_TRUE(c->Init(int(z.size()) - 1, P, knots));
    return c;
}

// Zeros between non-zero values are skipped: 1, 0, 2 has no change, and -1, 0, 1, 0, -2 has two.
// Zeros at the start or end count as one change, so a curve that begins or ends on the plane is
// not missed. All zeros give none.
TEST(BSplineCurve3d, ZSignChanges) {
    EXPECT_EQ(WithZ({1, 2, 3})->CountZSignChanges(), 0);
    EXPECT_EQ(WithZ({1, -1, -1, 1})->CountZSignChanges(), 2);
    EXPECT_EQ(WithZ({0, 0, 1, 2})->CountZSignChanges(), 1);
    EXPECT_EQ(WithZ({1, 0, 2})->CountZSignChanges(), 0);
    EXPECT_EQ(WithZ({1, 2, 0})->CountZSignChanges(), 1);
    EXPECT_EQ(WithZ({0, 0, 0})->CountZSignChanges(), 0);
    EXPECT_EQ(WithZ({-1, 0, 1, 0, -2})->CountZSignChanges(), 2);
}

TEST(BSplineCurve3d, CrossingsWithXYPlaneInParameterOrder) {
    std::vector<Point3d> out;
    EXPECT_FALSE(WithZ({1, 2, 0.5, 3})->CrossingsWithXYPlane(1e-10, out));
    EXPECT_TRUE(out.empty());
    // Bezier z = 1 - 6 t (1 - t): roots (1 -+ 1/sqrt 3) / 2; x = 3 t.
    ASSERT_TRUE(WithZ({1, -1, -1, 1})->CrossingsWithXYPlane(1e-10, out));
    ASSERT_EQ(out.size(), 2u);
    const double r = 1.0 / std::sqrt(3.0);
    // The roots are near 0.211 and 0.789, so x is near 0.634 and 2.366.
    EXPECT_NEAR(out[0].x, 3 * (1 - r) / 2, 1e-8);
    EXPECT_NEAR(out[1].x, 3 * (1 + r) / 2, 1e-8);
    EXPECT_NEAR(out[0].z, 0.0, 1e-8);
    // One change: plain bisection, appended after what is there.
    ASSERT_TRUE(WithZ({-1, 3})->CrossingsWithXYPlane(1e-10, out));
    ASSERT_EQ(out.size(), 3u);
    // Here z = -1 + 4t, which is zero at t = 0.25, and with two control points x equals t.
    EXPECT_NEAR(out[2].x, 0.25, 1e-8);
}

// Against a dense scan of z with bisection of each sign change.
TEST(BSplineCurve3d, CrossingsAgreeWithADenseScan) {
    std::mt19937 rng(97);
    std::uniform_real_distribution<double> z(-1.0, 1.0);
    int compared = 0;
    for (int i = 0; i < 30; ++i) {
        SplineData s = RandomClamped(rng, 0.0, 1.0);
        // Only z is redrawn, around zero, so that many curves cross the plane.
        for (Point3d& p : s.points) p.z = z(rng);
        const auto made = Make(s);
    const BSplineCurve3d& c = *made;
        std::vector<double> roots;
        const int samples = 4000;
        for (int k = 0; k < samples; ++k) {
            double lo = double(k) / samples, hi = double(k + 1) / samples;
            if ((At(c, lo).z > 0) == (At(c, hi).z > 0)) continue;
            // The midpoint replaces whichever end has the same sign, so the root stays enclosed.
            // Sixty halvings of a 1/4000 step reach the limit of double precision.
            for (int b = 0; b < 60; ++b) {
                const double m = (lo + hi) / 2;
                ((At(c, lo).z > 0) == (At(c, m).z > 0) ? lo : hi) = m;
            }
            roots.push_back((lo + hi) / 2);
        }
        std::vector<Point3d> out;
        const bool found = c.CrossingsWithXYPlane(1e-12, out);
        EXPECT_EQ(found, !roots.empty());
        ASSERT_EQ(out.size(), roots.size()) << i;
        for (size_t k = 0; k < roots.size(); ++k) {
            // Results are compared by index, which relies on crossings being returned in
            // increasing parameter order, as the scan finds them.
            ExpectPointNear(out[k], At(c, roots[k]), 1e-7);
            ++compared;
        }
    }
    EXPECT_GT(compared, 10);
}

TEST(BSplineEdge3d, TangentFromCachedSamples) {
    BSplineEdge3d edge;
    const std::vector<Point3d> P = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 2}};
    ASSERT_TRUE(edge.curve.Init(3, P, {0, 0, 0, 0, 2, 2, 2, 2}));
    EXPECT_EQ(edge.StartParam(), 0.0);
    EXPECT_EQ(edge.EndParam(), 2.0);
    EXPECT_TRUE(edge.samples.empty());
    Vector3d a, b;
    const Point3d p = At(edge, 0.7);
    edge.TangentAt(p, a);
    // The first tangent request fills the sample list; the unchanged data pointer after the second
    // shows that the list is reused.
    EXPECT_EQ(edge.samples.size(), 36u);
    const Point3d* first = edge.samples.data();
    edge.TangentAt(p, b);
    EXPECT_EQ(edge.samples.data(), first);
    ExpectPointNear(a, b, 0.0);
    Vector3d d1;
    ASSERT_TRUE(edge.Derivatives(0.7, nullptr, &d1, nullptr));
    Normalize(d1);
    // The tangent comes from a chord between samples, so it only approximates the derivative's
    // direction; 0.999 allows about 2.6 degrees.
    EXPECT_GT(Dot(a, d1), 0.999);
    // A sample point takes its own chord.
    edge.TangentAt(edge.samples[10], b);
    // At a stored sample the chord runs forward to the next sample, not back to the previous one.
    Vector3d chord{edge.samples[11].x - edge.samples[10].x, edge.samples[11].y - edge.samples[10].y,
                   edge.samples[11].z - edge.samples[10].z};
    Normalize(chord);
    ExpectPointNear(b, chord, 1e-15);
}

TEST(BSplineEdge3d, TransformedCarriesTheMovedPolyline) {
    std::mt19937 rng(101);
    BSplineEdge3d edge;
    const SplineData s = RandomClamped(rng, 0.0, 1.0);
    ASSERT_TRUE(edge.curve.Init(s.p, s.points, s.knots));
    const Transform3d t = RandomPlacement(rng, 1.5);
    const auto moved = edge.Transformed(&t);
    const auto& m = static_cast<const BSplineEdge3d&>(*moved);
    // The tangent samples are left for the new edge to build when needed, while the polyline is
    // already there.
    EXPECT_TRUE(m.samples.empty());
    ASSERT_NE(m.curve.cachedPolyline, nullptr);
    const Polyline3d& src = edge.curve.GetPolyline();
    ASSERT_EQ(m.curve.cachedPolyline->points.size(), src.points.size());
    for (size_t k = 0; k < src.points.size(); ++k) {
        // The tolerance is zero because each vertex must be the transformed source vertex itself,
        // not a new sample of the moved curve.
        ExpectPointNear(m.curve.cachedPolyline->points[k], Apply(t, src.points[k]), 0.0);
    }
    for (double u : {0.1, 0.5, 0.9}) ExpectPointNear(At(m, u), Apply(t, At(edge, u)), 1e-11);
    // A null transform gives an unmoved copy.
    const auto copy = edge.Transformed(nullptr);
    ExpectPointNear(At(*copy, 0.4), At(edge, 0.4), 0.0);
}

}  // namespace
