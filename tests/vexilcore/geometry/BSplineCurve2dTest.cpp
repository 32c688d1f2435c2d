/*
 * Checks the 2D B-spline curve against results computed another way. Evaluation, splitting and
 * reversal are compared with a separate de Boor reference, while intersections are compared with
 * sign changes of an implicit function sampled along that reference. Random trials use fixed
 * seeds, so a failure repeats. Trials that a sampled answer cannot judge are skipped, and counts
 * of the remaining ones keep such a test from passing without comparing anything. Small hand-made
 * quadratics cover caches, end points and tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Shapes2d.h"
#include "Spline2dSupport.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Line2d.h"
#include "geometry/Tolerance.h"

namespace {
using namespace spline2d;
using shapes2d::kPi;

TEST(BSplineCurve2d, InitRefusesAndEvaluatesLikeDeBoor) {
    BSplineCurve2d bad;
    // Seven knots do fit three points of degree 3 (3 + 3 + 1), so the refusal can only come from
    // the points: degree 3 needs at least four.
    EXPECT_FALSE(bad.Init(3, {{0, 0}, {1, 0}, {2, 0}}, {0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(bad.rangeStart, 1.0);
    Point2d out;
    // A curve that was refused has no control points, yet evaluating it must still give a defined
    // result.
    EXPECT_EQ(bad.Evaluate(out, 0.5).x, 0.0);
    std::mt19937 rng(3);
    for (int trial = 0; trial < 40; ++trial) {
        const SplineData s = RandomClamped(rng, -1.0, 2.0, 4);
        BSplineCurve2d c = Make(s);
        ASSERT_TRUE(c.clamped);
        const DeBoor ref{s};
        for (int i = 0; i <= 20; ++i) {
            // 21 parameters in steps of 0.15 from -1 to 2, so both end knots are evaluated too.
            const double t = -1.0 + 3.0 * i / 20;
            const Point2d r = ref.At(t);
            c.Evaluate(out, t);
            EXPECT_NEAR(out.x, r.x, 1e-12);
            EXPECT_NEAR(out.y, r.y, 1e-12);
        }
    }
}

TEST(BSplineCurve2d, SplitAndReverseKeepTheGeometry) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 20; ++trial) {
        const SplineData s = RandomClamped(rng, 0.0, 1.0);
        BSplineCurve2d c = Make(s);
        BSplineCurve2d after, before;
        ASSERT_TRUE(c.Split(0.4, &after, &before));
        const DeBoor ref{s};
        Point2d p;
        // Both halves are clamped at the cut, so the last control point of one and the first of
        // the other must be the curve point itself.
        EXPECT_LT(Dist(before.controlPoints.back(), ref.At(0.4)), 1e-12);
        EXPECT_LT(Dist(after.controlPoints.front(), ref.At(0.4)), 1e-12);
        // The halves keep the parameters of the original curve: 0.2 and 0.7 are passed on without
        // rescaling.
        EXPECT_LT(Dist(before.Evaluate(p, 0.2), ref.At(0.2)), 1e-12);
        EXPECT_LT(Dist(after.Evaluate(p, 0.7), ref.At(0.7)), 1e-12);
        BSplineCurve2d r(c);
        r.Reverse();
        // Reversal keeps the range, so on [0, 1] the point once at t is now at 1 - t; 0.3 is found
        // again at 0.7.
        EXPECT_EQ(r.rangeStart, c.rangeStart);
        for (double t : {0.0, 0.3, 0.65, 1.0})
            EXPECT_LT(Dist(r.Evaluate(p, 1.0 - t), ref.At(t)), 1e-12);
    }
    BSplineCurve2d c = Quadratic({0, 0}, {1, 1}, {2, 0});
    c.GetBox();
    BSplineCurve2d after, before;
    // Gives this output a box before the split, so that the last check can see the box being
    // emptied along with the curve.
    before.GetBox();
    // A cut at the range start puts the whole curve into the first output and leaves the second
    // one empty.
    ASSERT_TRUE(c.Split(0.0, &after, &before));
    EXPECT_EQ(after.controlPoints.size(), 3u);
    EXPECT_TRUE(before.controlPoints.empty());
    EXPECT_TRUE(before.box->IsEmpty());
}

TEST(BSplineCurve2d, CopiesCachesAndTranslation) {
    BSplineCurve2d c = Quadratic({0, 0}, {1, 2}, {2, 0});
    c.id = 4;
    BSplineCurve2d copy(c);
    // No box has been asked for yet, so there is none in the copy; the id is carried over.
    EXPECT_EQ(copy.box, nullptr);
    EXPECT_EQ(copy.id, 4);
    const Box2d b = *c.GetBox();
    // The box encloses the control points, not the curve: the middle control point is at y = 2,
    // while the curve only rises to y = 1.
    EXPECT_EQ(b.ymax, 2.0);
    Polyline2d& first = c.GetPolyline();
    EXPECT_EQ(first.id, 4);
    EXPECT_EQ(first.points.size(), 32u);
    c.Translate({1, 1});
    // The box and polyline were both built before the move, so these checks fail if either is left
    // at its old position.
    EXPECT_EQ(c.GetBox()->xmin, 1.0);
    Polyline2d& again = c.GetPolyline();
    EXPECT_NEAR(again.points.front().x, 1.0, 1e-15);
    EXPECT_NEAR(again.points.back().x, 3.0, 1e-15);
    Point2d sample;
    // Locate gives 1 on the curve, 0 at an end point and -1 elsewhere. After the move the curve
    // starts at (1, 1), which is why that point gives 0.
    EXPECT_EQ(c.Locate(c.Evaluate(sample, 15.0 / 31.0)), 1);  // a vertex of the polyline
    EXPECT_EQ(c.Locate({1, 1}), 0);
    EXPECT_EQ(c.Locate({9, 9}), -1);
}

TEST(BSplineCurve2d, AxisCrossingEdgeCases) {
    std::vector<Point2d> points;
    std::vector<bool> flags;
    BSplineCurve2d above = Quadratic({0, 1}, {1, 2}, {2, 1});
    // With every control y positive the curve cannot reach the axis, because it stays inside the
    // hull of its control points.
    EXPECT_FALSE(above.CrossingsWithXAxis(1e-6, 0, points, flags));
    EXPECT_TRUE(points.empty());
    // The curve rises at most 2.5e-10 above the axis and counts as lying on it. That gives one
    // point with its flag set, and a repeated call still returns true without listing the point
    // twice.
    BSplineCurve2d on = Quadratic({0, 0}, {1, 5e-10}, {2, 0});
    EXPECT_TRUE(on.CrossingsWithXAxis(1e-6, 0, points, flags));
    EXPECT_TRUE(on.CrossingsWithXAxis(1e-6, 0, points, flags));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(flags[0]);
    // Results are added to what the vectors hold, so they are emptied before two new points are
    // counted.
    points.clear();
    flags.clear();
    // y(t) = -(1 - t)^2 + 6 t (1 - t) - t^2 = 0 at t = (1 -+ sqrt(1/2)) / 2.
    BSplineCurve2d arch = Quadratic({0, -1}, {1, 3}, {2, -1});
    std::vector<double> params;
    EXPECT_TRUE(arch.CrossingsWithXAxis(1e-6, 0, points, flags, &params));
    ASSERT_EQ(points.size(), 2u);
    const double t0 = (1.0 - std::sqrt(0.5)) / 2.0;
    // Control x values 0, 1, 2 are evenly spaced, so x = 2t; the roots near 0.146 and 0.854 give x
    // near 0.293 and 1.707.
    EXPECT_NEAR(points[0].x, 2.0 * t0, 1e-7);
    EXPECT_NEAR(points[1].x, 2.0 * (1.0 - t0), 1e-7);
    EXPECT_FALSE(flags[0] || flags[1]);
    EXPECT_NEAR(params[0], t0, 1e-8);
}

TEST(BSplineCurve2d, SearchesAgreeWithDenseSampling) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(-1.5, 1.5), r(0.5, 2.0);
    int circles = 0, ellipses = 0, lines = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const SplineData s = RandomClamped(rng, 0.0, 1.0);
        BSplineCurve2d c = Make(s);
        const DeBoor ref{s};
        auto at = [&](double t) { return ref.At(t); };
        Circle2d circle;
        shapes2d::SetCircle(circle, {u(rng), u(rng)}, r(rng));
        // Signed distance to the circle: negative inside, zero on it, positive outside. Each shape
        // below gets a function of this kind, whose sign changes along the curve mark the expected
        // hits.
        auto fc = [&](Point2d p) {
            return std::hypot(p.x - circle.centre.x, p.y - circle.centre.y) - circle.radius;
        };
        if (Unambiguous(at, 0, 1, fc)) {
            std::vector<Point2d> pts, dirs;
            std::vector<double> params;
            c.IntersectCircle(circle, 1e-6, 0, pts, params, dirs);
            EXPECT_TRUE(SameSets(SignChanges(at, 0, 1, fc), pts, 1e-5)) << "circle " << trial;
            // Points and parameters are parallel lists: the curve at params[i] must lead back to
            // pts[i].
            for (size_t i = 0; i < pts.size(); ++i) EXPECT_LT(Dist(ref.At(params[i]), pts[i]), 1e-4);
            ++circles;
        }
        Ellipse2d ellipse;
        const double a = r(rng);
        shapes2d::SetEllipse(ellipse, {u(rng), u(rng)}, a, a * 0.6, u(rng));
        // Offsets are turned into the ellipse's axes and divided by the semi-axes, which maps the
        // ellipse to the unit circle. The value is therefore a relative measure, not a distance.
        auto fe = [&](Point2d p) {
            const Point2d w{p.x - ellipse.centre.x, p.y - ellipse.centre.y};
            const double x = (w.x * ellipse.xAxis.x + w.y * ellipse.xAxis.y) / ellipse.semiMajor;
            const double y = (w.x * ellipse.yAxis.x + w.y * ellipse.yAxis.y) / ellipse.semiMinor;
            return std::sqrt(x * x + y * y) - 1.0;
        };
        if (Unambiguous(at, 0, 1, fe, 5e-3)) {
            std::vector<Point2d> pts;
            std::vector<double> params;
            c.IntersectEllipse(ellipse, 1e-6, 8, pts, params);
            EXPECT_TRUE(SameSets(SignChanges(at, 0, 1, fe), pts, 1e-6)) << "ellipse " << trial;
            for (size_t i = 0; i < pts.size(); ++i) EXPECT_LT(Dist(ref.At(params[i]), pts[i]), 1e-9);
            ++ellipses;
        }
        Line2d line = shapes2d::MakeLine({u(rng), u(rng)}, {u(rng), u(rng)});
        // The cross product of the line direction and the offset from its origin is zero on the
        // line and has opposite signs on its two sides.
        auto fl = [&](Point2d p) {
            return line.direction.x * (p.y - line.origin.y) - line.direction.y * (p.x - line.origin.x);
        };
        if (Unambiguous(at, 0, 1, fl)) {
            std::vector<EdgeHit2d> hits;
            line.IntersectEdge(c, hits);
            std::vector<Point2d> pts;
            for (const EdgeHit2d& h : hits) {
                EXPECT_EQ(h.side, SideBoth);
                Point2d q;
                // A hit holds a parameter of the line, not of the curve, so the point is rebuilt
                // from the line.
                pts.push_back(line.Evaluate(q, h.param));
            }
            EXPECT_TRUE(SameSets(SignChanges(at, 0, 1, fl), pts, 1e-6)) << "line " << trial;
            ++lines;
        }
    }
    EXPECT_GT(circles, 20);
    EXPECT_GT(ellipses, 20);
    EXPECT_GT(lines, 20);
    std::vector<Point2d> pts;
    std::vector<double> params;
    Ellipse2d e;
    shapes2d::SetEllipse(e, {0, 0}, 2, 1);
    BSplineCurve2d through = Quadratic({-3, 0}, {0, 0.1}, {3, 0});
    EXPECT_FALSE(through.IntersectEllipse(e, 1e-6, 0, pts, params));
    EXPECT_TRUE(pts.empty());
}

TEST(BSplineCurve2d, TwoCurvesCrossWhereTheirSamplesDo) {
    std::mt19937 rng(23);
    int tried = 0;
    for (int trial = 0; trial < 40 && tried < 15; ++trial) {
        const SplineData sa = RandomClamped(rng, 0.0, 1.0, 3);
        const SplineData sb = RandomClamped(rng, 0.0, 1.0, 3);
        const DeBoor ra{sa}, rb{sb};
        // Crossings of two dense polylines of the curves.
        std::vector<Point2d> expected;
        const int n = 600;
        bool clear = true;
        for (int i = 0; i < n && clear; ++i) {
            const Point2d a0 = ra.At(double(i) / n), a1 = ra.At(double(i + 1) / n);
            for (int j = 0; j < n; ++j) {
                const Point2d b0 = rb.At(double(j) / n), b1 = rb.At(double(j + 1) / n);
                double x, y;
                if (SegmentCrossing2d(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y, x, y)) {
                    // Two crossings within 1e-2 of each other make the trial unusable, since
                    // matching by distance could pair them wrongly.
                    for (const Point2d& e : expected) clear = clear && Dist(e, {x, y}) > 1e-2;
                    expected.push_back({x, y});
                }
            }
        }
        if (!clear || expected.empty()) continue;
        ++tried;
        BSplineCurve2d a = Make(sa), b = Make(sb);
        std::vector<Point2d> pts;
        std::vector<double> params;
        std::vector<bool> flags;
        bool stop = false;
        a.IntersectBSpline(b, 1e-5, 0, pts, params, flags, &stop);
        EXPECT_FALSE(stop);
        // The tolerance is wide because the expected points come from chords, not from the curves
        // themselves.
        EXPECT_TRUE(SameSets(expected, pts, 1e-3)) << trial;
    }
    EXPECT_GE(tried, 5);
}

TEST(BSplineCurve2d, CoincidenceAndHelpers) {
    BSplineCurve2d a;
    a.Init(3, {{0, 0}, {1, 2}, {2, -1}, {4, 1}, {5, 0}}, UniformKnots(5, 3));
    BSplineCurve2d reversed(a);
    reversed.Reverse();
    const double tol = 1e-6;
    EXPECT_TRUE(a.IsCoincident(reversed, &tol));
    BSplineCurve2d moved(a);
    moved.Translate({0, 1e-3});
    // A shift of 1e-3 is too much for a tolerance of 1e-6 but is accepted by the loose one below.
    EXPECT_FALSE(a.IsCoincident(moved, &tol));
    const Tolerance loose{1e-2, 1e-3};
    EXPECT_TRUE(a.IsCoincident(moved, &loose));
    double x = 0, y = 0;
    // These segments overlap on one line from x = 1 to x = 2, so there is no single crossing point
    // to report.
    EXPECT_FALSE(SegmentCrossing2d(0, 0, 2, 0, 1, 0, 3, 0, x, y));
    EXPECT_TRUE(SegmentCrossing2d(0, 0, 2, 2, 0, 2, 2, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    const std::vector<Point2d> list = {{0, 0}, {1, 1}, {2, 2}};
    // The search begins at the given index and accepts small deviations. From index 2 the match at
    // index 1 is passed over, and a negative start finds nothing.
    EXPECT_TRUE(IsPointListed(list, 1, 3, {1, 1 + 5e-10}));
    EXPECT_FALSE(IsPointListed(list, 2, 3, {1, 1}));
    EXPECT_FALSE(IsPointListed(list, -1, 3, {1, 1}));
}
}  // namespace
