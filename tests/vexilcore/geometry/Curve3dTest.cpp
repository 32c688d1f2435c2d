/*
 * Checks what 3D curves and edges answer about their kind, range, period and the location of a
 * parameter. Table rows are turned into a segment or an arc and passed to ClassifyParam, and a
 * separate test settles the unit of the tolerance on a periodic edge. The last two tests walk
 * arrays of curves and edges of differing kinds and compare their constant answers, including
 * which operations give null. Both depend on the order of those arrays: rows are addressed by
 * index afterwards, and the edge loop takes its index as the expected kind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CurveTestSupport.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"

namespace {
using curvetest::kPi;

// On a segment row start, end and t are positions on the x axis; on a periodic row they are
// angles, and t may lie whole turns away from the range. tol is in parameter units for a segment
// but a fraction of a turn for an arc, so 1e-9 there allows about 6.3e-9 rad.
struct ClassifyCase {
    const char* name;
    double start, end;  // arc angles, or segment range when periodic is false
    bool periodic;
    double tol, t;
    ParamLocation expected;
};

std::unique_ptr<Edge3d> MakeCaseEdge(const ClassifyCase& c) {
    if (c.periodic) {
        const Circle3d circle(ZeroPoint, UnitZ, UnitX, 1.0);
        return std::make_unique<CircularArc3d>(circle, ParamInterval{c.start, c.end});
    }
    // The segment over [start, end] of the x axis; its own range is [-h, h],
    // so the test shifts t by the midpoint.
    const Line3d line(ZeroPoint, UnitX);
    return line.MakeEdge(ParamInterval{c.start, c.end});
}

class ClassifyParamTable : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyParamTable, Location) {
    const ClassifyCase& c = GetParam();
    const auto edge = MakeCaseEdge(c);
    // Of the segment rows only the short edge has a midpoint other than 0: its own range is
    // [-5e-11, 5e-11], and t = 5e-11 is passed as 0. Both ends are then within 1e-9, and the start
    // must win.
    const double shift = c.periodic ? 0.0 : (c.start + c.end) / 2.0;
    EXPECT_EQ(edge->ClassifyParam(c.t - shift, &c.tol), c.expected) << c.name;
}

// A full turn has no ends, so angle 0 is Inside and not AtStart. A gap of 5e-10 rad is about 8e-11
// of a turn, below 1e-9, and still counts as full. On a partial arc t is first brought into range
// by whole turns: on [5, 7] the angle 0.5 becomes 6.783 and lies inside, while 7 - 2 pi, about
// 0.717, lands on the end.
const ClassifyCase kClassifyCases[] = {
    {"segment start", -1, 1, false, 1e-9, -1.0, AtStart},
    {"segment end", -1, 1, false, 1e-9, 1.0, AtEnd},
    {"segment middle", -1, 1, false, 1e-9, 0.0, Inside},
    {"segment beyond", -1, 1, false, 1e-9, 1.5, Outside},
    {"segment before", -1, 1, false, 1e-9, -1.5, Outside},
    {"segment end within tol", -1, 1, false, 1e-9, 1.0 + 5e-10, AtEnd},
    {"segment just beyond tol", -1, 1, false, 1e-9, 1.0 + 2e-9, Outside},
    {"short edge favours start", 0, 1e-10, false, 1e-9, 5e-11, AtStart},
    {"full circle 0", 0, 2 * kPi, true, 1e-9, 0.0, Inside},
    {"full circle pi", 0, 2 * kPi, true, 1e-9, kPi, Inside},
    {"full circle far", 0, 2 * kPi, true, 1e-9, -17.0, Inside},
    {"more than a turn", 0, 7.0, true, 1e-9, 3.0, Inside},
    {"a turn within tol", 0, 2 * kPi - 5e-10, true, 1e-9, 3.0, Inside},
    {"quarter: 2 pi is the start", 0, kPi / 2, true, 1e-9, 2 * kPi, AtStart},
    {"quarter: -3 pi/2 is the end", 0, kPi / 2, true, 1e-9, -3 * kPi / 2, AtEnd},
    {"quarter: pi wraps outside", 0, kPi / 2, true, 1e-9, kPi, Outside},
    {"quarter: inside after a turn", 0, kPi / 2, true, 1e-9, kPi / 4 + 4 * kPi, Inside},
    {"quarter: inside before a turn", 0, kPi / 2, true, 1e-9, kPi / 4 - 2 * kPi, Inside},
    {"quarter: end after two turns", 0, kPi / 2, true, 1e-9, kPi / 2 + 4 * kPi, AtEnd},
    {"quarter: middle of the gap", 0, kPi / 2, true, 1e-9, 1.5 * kPi, Outside},
    {"arc beyond 2 pi: inside", 5.0, 7.0, true, 1e-9, 0.5, Inside},
    {"arc beyond 2 pi: end", 5.0, 7.0, true, 1e-9, 7.0 - 2 * kPi, AtEnd},
};

INSTANTIATE_TEST_SUITE_P(Edges, ClassifyParamTable, ::testing::ValuesIn(kClassifyCases));

// The tolerance of a periodic edge is a fraction of a period, not an angle.
TEST(ClassifyParam, PeriodicToleranceIsAFractionOfThePeriod) {
    const Circle3d circle(ZeroPoint, UnitZ, UnitX, 1.0);
    const CircularArc3d arc(circle, ParamInterval{0.0, 1.0});
    // Read as an angle, 1e-3 would put the first probe, 5e-3 rad before the start, outside;
    // AtStart is right only when the tolerance is scaled by 2 pi to 6.28e-3 rad.
    const double tol = 1e-3;
    // 5e-3 rad is 8e-4 of a period: within tolerance of the start.
    EXPECT_EQ(arc.ClassifyParam(-5e-3, &tol), AtStart);
    // 1e-2 rad is 1.6e-3 of a period: beyond it.
    EXPECT_EQ(arc.ClassifyParam(-1e-2, &tol), Outside);
}

// Each row owns its curve, which makes rows move-only; the loop below therefore takes them by
// reference. period and radius are compared exactly, with 0 for curves that have none and the
// negated first radius for the ellipse.
struct KindRow {
    const char* name;
    std::unique_ptr<Curve3d> curve;
    int kind;
    bool periodic, exact;
    double period, radius;
};

TEST(CurveConstants, KindsAndConstantAnswers) {
    const Circle3d circle(Point3d{1, 2, 3}, UnitZ, UnitX, 2.5);
    const Ellipse3d ellipse(Point3d{1, 2, 3}, UnitZ, UnitX, 3.0, 2.0);
    auto spline = std::make_unique<BSplineCurve3d>();
    // Degree 1 with two points needs 2 + 1 + 1 = 4 knots. Init has to succeed before the spline is
    // moved into its row, as the local pointer is null from then on.
    ASSERT_TRUE(spline->Init(1, {Point3d{4, 5, 6}, Point3d{1, 1, 1}}, {0, 0, 1, 1}));
    KindRow rows[] = {
        {"line", std::make_unique<Line3d>(Point3d{1, 2, 3}, UnitY), CurveLine, false, true, 0, 0},
        {"circle", circle.Clone(), CurveCircle, true, true, 2 * kPi, 2.5},
        {"ellipse", ellipse.Clone(), CurveEllipse, true, true, 2 * kPi, -3.0},
        {"bspline", std::move(spline), CurveBSpline, false, false, 0, 0},
        {"polyline", std::make_unique<Polyline3d>(std::vector<Point3d>{{7, 8, 9}, {1, 0, 0}}, false),
         CurvePolyline, false, false, 0, 0},
        {"hyperbola", std::make_unique<Hyperbola3d>(), CurveHyperbola, false, false, 0, 0},
        {"parabola", std::make_unique<Parabola3d>(), CurveParabola, false, false, 0, 0},
        {"point", std::make_unique<PointCrv3d>(Point3d{1, 2, 3}), CurvePoint, false, true, 0, 0},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.curve->GetKind(), row.kind);
        EXPECT_EQ(row.curve->IsPeriodic(), row.periodic);
        EXPECT_EQ(row.curve->IsExact(), row.exact);
        EXPECT_EQ(row.curve->Period(), row.period);
        EXPECT_EQ(row.curve->Radius(), row.radius);
        const auto copy = row.curve->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), row.kind);
        // These three conditions use the numeric order of the kinds, so renumbering them changes
        // what is expected. Line, circle, ellipse and polyline can make an edge from a range; the
        // B-spline curve gives null.
        const bool hasEdges = row.kind <= CurveEllipse || row.kind == CurvePolyline;
        EXPECT_EQ(row.curve->MakeEdge(ParamInterval{0.0, 0.5}) != nullptr, hasEdges);
        const bool reverses = row.kind <= CurveEllipse;
        EXPECT_EQ(row.curve->Reversed() != nullptr, reverses);
        // The B-spline joins the line, circle and ellipse here: it can be transformed although it
        // gives null for Reversed.
        const bool transforms = row.kind <= CurveBSpline;
        Transform3d shift;
        shift.SetTranslation(Vector3d{1, 0, 0});
        EXPECT_EQ(row.curve->Transformed(&shift) != nullptr, transforms);
    }
    // Reference points and axes.
    EXPECT_EQ(rows[0].curve->Origin().z, 3.0);
    // The reference axis of a line is its direction, here UnitY.
    EXPECT_EQ(rows[0].curve->RefAxis().y, 1.0);
    EXPECT_EQ(rows[1].curve->Origin().y, 2.0);
    // The origin of a spline or polyline is its first point, while the default parabola has its
    // origin at x = 0.
    EXPECT_EQ(rows[3].curve->Origin().x, 4.0);
    EXPECT_EQ(rows[4].curve->Origin().x, 7.0);
    EXPECT_EQ(rows[6].curve->Origin().x, 0.0);
    EXPECT_EQ(rows[7].curve->Origin().z, 3.0);
    // This is a fixed answer and not the direction of the spline, whose points run from (4, 5, 6)
    // to (1, 1, 1), towards negative x.
    EXPECT_EQ(rows[3].curve->RefAxis().x, 1.0);
}

TEST(CurveConstants, EdgeKindsAndRanges) {
    const Circle3d circle(ZeroPoint, UnitZ, UnitX, 1.0);
    const Ellipse3d ellipse(ZeroPoint, UnitZ, UnitX, 2.0, 1.0);
    const Segment3d seg(Point3d{0, 0, 0}, Point3d{4, 0, 0});
    const CircularArc3d arc(circle, ParamInterval{0.5, 2.0});
    const EllipticArc3d earc(ellipse, ParamInterval{0.25, 3.0});
    const Polyline3d poly(std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}}, false);
    BSplineEdge3d bedge;
    ASSERT_TRUE(bedge.curve.Init(1, {Point3d{0, 0, 0}, Point3d{1, 1, 1}}, {2, 2, 5, 5}));
    // The order must follow the kind numbers 0 to 4, since the loop compares GetKind with the
    // index.
    const Edge3d* edges[] = {&seg, &arc, &earc, &bedge, &poly};
    // The segment of length 4 is centred on its midpoint and so runs from -2 to 2. Arcs keep the
    // angles they were given, the spline takes its range from the knots 2 and 5, and the single
    // polyline piece runs from 0 to 1.
    const double starts[] = {-2.0, 0.5, 0.25, 2.0, 0.0};
    const double ends[] = {2.0, 2.0, 3.0, 5.0, 1.0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(edges[k]->GetKind(), k);
        EXPECT_EQ(edges[k]->GetCurve().GetKind(), k);
        EXPECT_EQ(edges[k]->StartParam(), starts[k]);
        EXPECT_EQ(edges[k]->EndParam(), ends[k]);
        // A null transform gives a plain copy, so the start points must agree with zero tolerance.
        const auto copy = edges[k]->Transformed(nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), k);
        curvetest::ExpectPointNear(curvetest::At(*copy, starts[k]),
                                   curvetest::At(*edges[k], starts[k]), 0.0);
    }
    // A polyline is its own supporting curve.
    EXPECT_EQ(static_cast<const void*>(&poly.GetCurve()),
              static_cast<const void*>(static_cast<const Curve3d*>(&poly)));
}

}  // namespace
