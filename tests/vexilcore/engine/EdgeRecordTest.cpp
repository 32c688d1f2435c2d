// The edge record's lazy curve: what it asks the caller, the curve it builds
// per kind, and the recognition of sampled straight and circular edges.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The caller's edge: everything its callbacks answer, and how often they ran.
struct HostEdge {
    // The tests use 1 for a line, 2 for a circle, 4 for a tessellated edge, 5 for a B-spline or
    // evaluated edge, and 9 as a kind nobody handles.
    int kind = 1;
    // Parameter ends as the caller gives them, which may run backwards; putting them in order is
    // left to the record.
    double range[2] = {0, 1};
    double point[3] = {0, 0, 0};
    double direction[3] = {1, 0, 0};
    double centre[3] = {0, 0, 0};
    double normal[3] = {0, 0, 1};
    double xAxis[3] = {1, 0, 0};
    double radius = 1.0;
    // Tessellation answer and points.
    int tessAnswer = 0;
    // Flat x, y, z triples, so the point count is size / 3. Empty means a count of 0 and a null
    // array.
    std::vector<double> tessPoints;
    // B-spline data (answer 0 when given).
    int bsplineAnswer = 1;
    int degree = 1;
    // Flat x, y, z triples, like tessPoints.
    std::vector<double> controls;
    std::vector<double> knots;
    // Runs parallel to knots, one repeat count per distinct knot value.
    std::vector<int> multiplicities;
    // Must be set before the evaluation callback can run, since calling an empty std::function
    // throws.
    std::function<void(double, double*)> evaluate;
    int typeCalls = 0, rangeCalls = 0, tessCalls = 0, evalCalls = 0, freeCalls = 0;
    std::vector<double> tessTolerances;
};

// The caller's face: a plane {point, normal} or a cylinder {axis, radius}.
struct HostFace {
    // 1 is a plane, 2 a sphere and 3 a cylinder in these tests. The defaults describe the plane z
    // = 0.
    int type = 1;
    double point[3] = {0, 0, 0};
    // Read as the plane's normal or as the cylinder's axis, depending on which callback asks; the
    // sphere ignores it and takes point as its centre.
    double direction[3] = {0, 0, 1};
    double radius = 1.0;
};

// FreeArray receives nothing but the array, so the callbacks that allocate leave their edge here
// for it to count against.
HostEdge* current = nullptr;  // the edge whose arrays are being freed

int EdgeType(void* e, int* type) {
    auto* h = static_cast<HostEdge*>(e);
    ++h->typeCalls;
    *type = h->kind;
    return 0;
}
void EdgeRange(void* e, double r[2]) {
    auto* h = static_cast<HostEdge*>(e);
    ++h->rangeCalls;
    r[0] = h->range[0];
    r[1] = h->range[1];
}
void Copy3(double* out, const double* in) {
    for (int i = 0; i < 3; ++i) out[i] = in[i];
}
void EdgeLine(void* e, double p[3], double d[3]) {
    auto* h = static_cast<HostEdge*>(e);
    Copy3(p, h->point);
    Copy3(d, h->direction);
}
void EdgeCircle(void* e, double c[3], double n[3], double x[3], double* r) {
    auto* h = static_cast<HostEdge*>(e);
    Copy3(c, h->centre);
    Copy3(n, h->normal);
    Copy3(x, h->xAxis);
    *r = h->radius;
}
// Hands out an array whenever there are points, even with a failing answer, so the receiver owns
// memory after a failure too. Each tolerance is logged to show how the retries were made.
int EdgeTessellate(void* e, double tol, int* count, double** points) {
    auto* h = static_cast<HostEdge*>(e);
    ++h->tessCalls;
    h->tessTolerances.push_back(tol);
    current = h;
    *count = int(h->tessPoints.size() / 3);
    *points = h->tessPoints.empty() ? nullptr : new double[h->tessPoints.size()];
    for (size_t i = 0; i < h->tessPoints.size(); ++i) (*points)[i] = h->tessPoints[i];
    return h->tessAnswer;
}
int EdgeBSpline(void* e, int* degree, int* controlCount, double** controls, int* knotCount,
                int** multiplicities, double** knots) {
    auto* h = static_cast<HostEdge*>(e);
    current = h;
    // A refusal returns before any output is written or allocated, which leaves nothing to free.
    // Success hands over three arrays: controls, knots and multiplicities.
    if (h->bsplineAnswer != 0) return h->bsplineAnswer;
    *degree = h->degree;
    *controlCount = int(h->controls.size() / 3);
    *controls = new double[h->controls.size()];
    std::copy(h->controls.begin(), h->controls.end(), *controls);
    *knotCount = int(h->knots.size());
    *knots = new double[h->knots.size()];
    std::copy(h->knots.begin(), h->knots.end(), *knots);
    *multiplicities = new int[h->multiplicities.size()];
    std::copy(h->multiplicities.begin(), h->multiplicities.end(), *multiplicities);
    return 0;
}
// Fills in the position alone; the unnamed int and the last two outputs are ignored.
void EdgeEvaluate(void* e, double t, int, double p[3], double*, double*) {
    auto* h = static_cast<HostEdge*>(e);
    ++h->evalCalls;
    h->evaluate(t, p);
}
// The test's arrays are all new[]-allocated trivially destructible values.
void FreeArray(void* array) {
    // Null arrays are counted as well, because the delete below accepts null and does nothing.
    if (current) ++current->freeCalls;
    operator delete[](array);
}

int FaceType(void* f, int* type) {
    *type = static_cast<HostFace*>(f)->type;
    return 0;
}
void FacePlane(void* f, double p[3], double n[3]) {
    auto* h = static_cast<HostFace*>(f);
    Copy3(p, h->point);
    Copy3(n, h->direction);
}
void FaceCylinder(void* f, double p[3], double d[3], double* r) {
    auto* h = static_cast<HostFace*>(f);
    Copy3(p, h->point);
    Copy3(d, h->direction);
    *r = h->radius;
}

void FaceSphere(void* f, double c[3], double* r) {
    auto* h = static_cast<HostFace*>(f);
    Copy3(c, h->point);
    *r = h->radius;
}

// Gives each test a fresh engine with the callbacks above installed, except tessellation, which a
// test registers itself when it needs it. The usual order is to describe a HostEdge, create its
// record, attach faces if recognition needs them, and then call LoadCurve.
class EdgeRecord : public ::testing::Test {
protected:
    EdgeRecord() {
        engine.setEdgeCurveTypeCallback(EdgeType);
        engine.setEdgeParamRangeCallback(EdgeRange);
        engine.setLineCallback(EdgeLine);
        engine.setCircleCallback(EdgeCircle);
        engine.setBSplineCurveCallback(EdgeBSpline);
        engine.setEvaluateCurveCallback(EdgeEvaluate);
        engine.setFreeArrayCallback(FreeArray);
        engine.setFaceSurfaceTypeCallback(FaceType);
        engine.setPlaneCallback(FacePlane);
        engine.setCylinderCallback(FaceCylinder);
        engine.setSphereCallback(FaceSphere);
        engine.createSet(&hostSet, &set);
    }
    // The HostEdge of a test body is already gone by now, while the engine member is destroyed
    // after this line. Clearing the pointer keeps a late FreeArray call from counting into a dead
    // object.
    ~EdgeRecord() override { current = nullptr; }

    // The address of h is what the callbacks get back as their first argument, so h must outlive
    // every load. The created kind stays 0 here, and the kind under test comes from EdgeType.
    Vexil_Edge* Edge(HostEdge& h, int createdKind = 0) {
        Vexil_Edge* e = nullptr;
        engine.createEdge(&h, createdKind, &e);
        return e;
    }
    // The edge must already exist, and the face has to be attached before LoadCurve to take part
    // in recognising the curve.
    Vexil_Face* Face(HostFace& h, Vexil_Edge* edge) {
        Vexil_Face* f = nullptr;
        engine.createFace(set, &h, 0, &f);
        engine.addEdgeToFace(edge, f, 1);
        return f;
    }

    Vexil_wrapper engine;
    // Its address serves as the host's handle for the set; the value is not used.
    int hostSet = 0;
    Vexil_Set* set = nullptr;
};

void ExpectNear(const Point3d& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST_F(EdgeRecord, LineEdgeBecomesASegmentCentredOnItsRange) {
    HostEdge h;
    h.kind = 1;
    h.range[0] = 2;
    h.range[1] = 4;
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurveLine);
    const auto& s = static_cast<const Segment3d&>(*e->curve);
    // Range [2, 4] along x from the origin has its middle at 3 and reaches 1 to either side.
    ExpectNear(s.line.origin, 3, 0, 0);
    EXPECT_EQ(s.halfLength, 1.0);
    EXPECT_TRUE(e->loaded);
}

TEST_F(EdgeRecord, CircleEdgeRangeIsOrderedAndTheCallerIsAskedOnce) {
    HostEdge h;
    h.kind = 2;
    h.range[0] = 3;
    h.range[1] = 1;
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    // The second call must change nothing: the counters below stay at 1 because a curve is already
    // there.
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurveCircle);
    const auto& arc = static_cast<const CircularArc3d&>(*e->curve);
    // The caller gave 3 to 1, and the arc stores the ends in ascending order.
    EXPECT_EQ(arc.startAngle, 1.0);
    EXPECT_EQ(arc.endAngle, 3.0);
    EXPECT_EQ(h.typeCalls, 1);
    EXPECT_EQ(h.rangeCalls, 1);
}

TEST_F(EdgeRecord, UnknownKindKeepsNoCurveAndIsAskedAgain) {
    HostEdge h;
    h.kind = 9;
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    e->LoadCurve();
    EXPECT_FALSE(e->curve);
    // The kind is remembered from the first load, but with no curve to show for it the second load
    // asks for the range again.
    EXPECT_EQ(h.typeCalls, 1);
    EXPECT_EQ(h.rangeCalls, 2);
}

struct TessCase {
    const char* name;
    int answer;
    bool withPoints;
    int expectedCalls;
};

// Makes gtest print the row's name in failure messages instead of the struct's raw bytes.
void PrintTo(const TessCase& c, std::ostream* os) { *os << c.name; }

class Tessellation : public EdgeRecord, public ::testing::WithParamInterface<TessCase> {};

// A retry needs both a failing answer and no points. A success without points is accepted at once,
// and a failure that still brought points is used as it is.
TEST_P(Tessellation, RetriesFinerOnlyWhenAFailureGaveNoPoints) {
    engine.setTessellateCurveCallback(EdgeTessellate);
    HostEdge h;
    h.kind = 4;
    h.tessAnswer = GetParam().answer;
    if (GetParam().withPoints) h.tessPoints = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    EXPECT_EQ(h.tessCalls, GetParam().expectedCalls);
    // Each retry is ten times finer, and the fourth attempt is the last. The values are compared
    // exactly.
    const std::vector<double> expected = {1e-4, 1e-5, 1e-6, 1e-7};
    for (int i = 0; i < h.tessCalls; ++i) EXPECT_EQ(h.tessTolerances[size_t(i)], expected[size_t(i)]);
    // Even when all attempts came back empty the record ends up with a polyline, not with a null
    // curve.
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurvePolyline);
    const auto& poly = static_cast<const Polyline3d&>(*e->curve);
    if (GetParam().withPoints) {
        // Tessellations are kept as given, not thinned.
        ASSERT_EQ(poly.points.size(), 3u);
        ExpectNear(poly.points[1], 1, 1, 0);
    }
    // One free in each row: four empty attempts still lead to a single call, which then carries a
    // null array.
    EXPECT_EQ(h.freeCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, Tessellation,
                         ::testing::Values(TessCase{"ZeroNoPoints", 0, false, 1},
                                           TessCase{"FailedNoPoints", 1, false, 4},
                                           TessCase{"FailedWithPoints", 1, true, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// The B-spline callback refuses by default, so the points come from evaluate. Over t in [0, 2] it
// runs from (1, 0, 0) to (5, 8, 0), always in the direction (1, 2, 0), within the default plane z
// = 0.
TEST_F(EdgeRecord, EvaluatedStraightEdgeNextToAPlaneBecomesASegment) {
    HostEdge h;
    h.kind = 5;
    h.range[0] = 0;
    h.range[1] = 2;
    // A straight edge run at uneven speed, so samples are not evenly spaced.
    h.evaluate = [](double t, double* p) {
        p[0] = 1 + t * t;
        p[1] = 2 * t * t;
        p[2] = 0;
    };
    HostFace plane;
    Vexil_Edge* e = Edge(h);
    Face(plane, e);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurveLine);
    Point3d a, b;
    // The segment has its own parameters, so its ends are compared as points and not against the
    // range 0 to 2.
    e->curve->Evaluate(a, e->curve->StartParam());
    e->curve->Evaluate(b, e->curve->EndParam());
    ExpectNear(a, 1, 0, 0, 1e-12);
    ExpectNear(b, 5, 8, 0, 1e-12);
    EXPECT_GT(h.evalCalls, 32);
}

// Quarter circle of radius 2 about the z axis at height 1, sampled by the
// caller at angles [a0, a1].
std::vector<double> CirclePoints(double a0, double a1, int n) {
    // n counts intervals, so n + 1 points come back and both end angles are included.
    std::vector<double> pts;
    for (int i = 0; i <= n; ++i) {
        const double a = a0 + (a1 - a0) * i / n;
        pts.insert(pts.end(), {2 * std::cos(a), 2 * std::sin(a), 1.0});
    }
    return pts;
}

TEST_F(EdgeRecord, TessellatedCircleOnACylinderBecomesAnArc) {
    engine.setTessellateCurveCallback(EdgeTessellate);
    HostEdge h;
    h.kind = 4;
    // Thirteen samples over 1.5 radians, all at distance 2 from the z axis and therefore on the
    // cylinder below.
    h.tessPoints = CirclePoints(0.25, 1.75, 12);
    HostFace cylinder;
    cylinder.type = 3;
    cylinder.radius = 2;
    Vexil_Edge* e = Edge(h);
    Face(cylinder, e);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurveCircle);
    const auto& arc = static_cast<const CircularArc3d&>(*e->curve);
    EXPECT_NEAR(arc.circle.radius, 2.0, 1e-9);
    ExpectNear(arc.circle.centre, 0, 0, 1, 1e-9);
    Point3d a, b;
    arc.Evaluate(a, arc.StartParam());
    arc.Evaluate(b, arc.EndParam());
    // The arc spans the samples' angles, whichever way the circle runs.
    EXPECT_NEAR(std::fabs(arc.endAngle - arc.startAngle), 1.5, 1e-9);
    const double ends[2][2] = {{2 * std::cos(0.25), 2 * std::sin(0.25)},
                               {2 * std::cos(1.75), 2 * std::sin(1.75)}};
    // The recognised circle may run against the samples. The arc's start is matched to whichever
    // sample end it hits, and its end must then be the other one.
    const bool forward = std::hypot(a.x - ends[0][0], a.y - ends[0][1]) < 1e-9;
    const double* first = forward ? ends[0] : ends[1];
    const double* last = forward ? ends[1] : ends[0];
    ExpectNear(a, first[0], first[1], 1, 1e-9);
    ExpectNear(b, last[0], last[1], 1, 1e-9);
}

TEST_F(EdgeRecord, EdgeBetweenAPlaneAndASphereBecomesTheirCircle) {
    // Plane z = 0.6 cuts the unit sphere in the circle of radius 0.8.
    engine.setTessellateCurveCallback(EdgeTessellate);
    HostEdge h;
    h.kind = 4;
    // Nine samples from angle 0.2 to 0.2 + 0.15 * 8 = 1.4, a span of 1.2. The radius is sqrt(1 -
    // 0.6 * 0.6) = 0.8.
    for (int i = 0; i <= 8; ++i) {
        const double a = 0.2 + 0.15 * i;
        h.tessPoints.insert(h.tessPoints.end(), {0.8 * std::cos(a), 0.8 * std::sin(a), 0.6});
    }
    HostFace plane, sphere;
    plane.point[2] = 0.6;
    sphere.type = 2;
    sphere.radius = 1.0;
    Vexil_Edge* e = Edge(h);
    Face(plane, e);
    Face(sphere, e);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    ASSERT_EQ(e->curve->GetKind(), CurveCircle);
    const auto& arc = static_cast<const CircularArc3d&>(*e->curve);
    EXPECT_NEAR(arc.circle.radius, 0.8, 1e-9);
    ExpectNear(arc.circle.centre, 0, 0, 0.6, 1e-9);
    EXPECT_NEAR(arc.endAngle - arc.startAngle, 1.2, 1e-9);
    Point3d a, b;
    arc.Evaluate(a, arc.StartParam());
    arc.Evaluate(b, arc.EndParam());
    // Whichever way the circle runs, the arc's ends are the first and last samples.
    const Point3d p0{0.8 * std::cos(0.2), 0.8 * std::sin(0.2), 0.6};
    const Point3d p1{0.8 * std::cos(1.4), 0.8 * std::sin(1.4), 0.6};
    const double d00 = std::hypot(a.x - p0.x, a.y - p0.y), d01 = std::hypot(a.x - p1.x, a.y - p1.y);
    // The start must hit one of the two end samples; the nearer one is taken, and the arc's end is
    // held to the other.
    EXPECT_LT(std::min(d00, d01), 1e-9);
    const Point3d& other = d00 < d01 ? p1 : p0;
    EXPECT_LT(std::hypot(b.x - other.x, b.y - other.y), 1e-9);
}

// Both planes are z = 1, so they do not cross in a curve that could replace the samples, and the
// bent points are no straight line either. The samples must survive as they are.
TEST_F(EdgeRecord, CurvedEdgeBetweenCoincidentPlanesStaysAPolyline) {
    engine.setTessellateCurveCallback(EdgeTessellate);
    HostEdge h;
    h.kind = 4;
    h.tessPoints = CirclePoints(0.0, 1.0, 6);
    HostFace p1, p2;
    p1.point[2] = p2.point[2] = 1;
    Vexil_Edge* e = Edge(h);
    Face(p1, e);
    Face(p2, e);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    EXPECT_EQ(e->curve->GetKind(), CurvePolyline);
}

// A degree-1 B-spline from (0,0,0) to (10,0,0) over knots [0, 1].
void StraightBSpline(HostEdge& h) {
    // The point at t is (10t, 0, 0), which makes expected ends easy to read off. The
    // multiplicities add up to 4, as two control points of degree 1 require: 2 + 1 + 1.
    h.kind = 5;
    h.bsplineAnswer = 0;
    h.degree = 1;
    h.controls = {0, 0, 0, 10, 0, 0};
    h.knots = {0, 1};
    h.multiplicities = {2, 2};
}

struct RangeCase {
    const char* name;
    double t0, t1;
    double x0, x1;  // expected ends of the sampled edge
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class BSplineRange : public EdgeRecord, public ::testing::WithParamInterface<RangeCase> {};

// An edge often covers part of its B-spline, so sampling must follow the edge's range. That range
// is put in order and cut to the knots [0, 1]: -1 to 0.5 becomes 0 to 0.5, giving x from 0 to 5.
// With no overlap, as for 3 to 4, the whole curve is sampled.
TEST_P(BSplineRange, SamplesTheEdgesOwnRangeClippedToTheKnots) {
    HostEdge h;
    StraightBSpline(h);
    h.range[0] = GetParam().t0;
    h.range[1] = GetParam().t1;
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    // No face is attached here, and the straight samples stay a polyline.
    ASSERT_EQ(e->curve->GetKind(), CurvePolyline);
    const auto& poly = static_cast<const Polyline3d&>(*e->curve);
    ExpectNear(poly.points.front(), GetParam().x0, 0, 0);
    ExpectNear(poly.points.back(), GetParam().x1, 0, 0);
    // Controls, knots and multiplicities are each given back once, and the usable B-spline makes
    // the evaluation callback unnecessary.
    EXPECT_EQ(h.freeCalls, 3);
    EXPECT_EQ(h.evalCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BSplineRange,
                         ::testing::Values(RangeCase{"Inside", 0.2, 0.6, 2, 6},
                                           RangeCase{"Reversed", 0.6, 0.2, 2, 6},
                                           RangeCase{"Overhanging", -1, 0.5, 0, 5},
                                           RangeCase{"Disjoint", 3, 4, 0, 10}),
                         [](const auto& row) { return std::string(row.param.name); });

// The callback itself answers 0 and delivers its arrays; it is the data that gets turned down,
// with a knot total of 1 where 4 are needed. The unit circle given to evaluate differs from the
// B-spline's straight line, so the points show which source was used.
TEST_F(EdgeRecord, RefusedKnotVectorFallsBackToTheEvaluationCallback) {
    HostEdge h;
    StraightBSpline(h);
    h.knots = {0};
    h.multiplicities = {1};  // too few knots for two control points
    h.range[0] = 0;
    h.range[1] = 1;
    h.evaluate = [](double t, double* p) {
        p[0] = std::cos(t);
        p[1] = std::sin(t);
        p[2] = 0;
    };
    Vexil_Edge* e = Edge(h);
    e->LoadCurve();
    ASSERT_TRUE(e->curve);
    const auto& poly = static_cast<const Polyline3d&>(*e->curve);
    ExpectNear(poly.points.front(), 1, 0, 0);
    ExpectNear(poly.points.back(), std::cos(1.0), std::sin(1.0), 0);
    EXPECT_GE(h.evalCalls, 32);
    // Every sample lies on the unit circle.
    for (const Point3d& p : poly.points) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
}

TEST(EdgeFromCurve, PointsRunningBackwardsGiveTheArcOfTheReversedCircle) {
    const Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    std::vector<Point3d> pts;
    // The angles fall from 1.0 to 0.4, against the circle's own direction.
    for (double a : {1.0, 0.8, 0.6, 0.4}) pts.push_back({std::cos(a), std::sin(a), 0});
    const Polyline3d poly(pts, false);
    const auto edge = EdgeFromCurveThroughPoints(circle, poly);
    ASSERT_TRUE(edge);
    ASSERT_EQ(edge->GetKind(), CurveCircle);
    // Parameters must still rise along the edge, so the circle is reversed and angle a becomes 2 *
    // pi - a. The start is about 5.283 and the end about 5.883, a span of 0.6.
    EXPECT_NEAR(edge->StartParam(), 2 * kPi - 1.0, 1e-9);
    EXPECT_NEAR(edge->EndParam(), 2 * kPi - 0.4, 1e-9);
    Point3d a;
    edge->Evaluate(a, edge->StartParam());
    EXPECT_NEAR(a.x, std::cos(1.0), 1e-9);
    EXPECT_NEAR(a.y, std::sin(1.0), 1e-9);
}

TEST(EdgeFromCurve, ForwardPointsAcrossTheSeamAndPointsOffTheCurve) {
    const Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    std::vector<Point3d> pts;
    // The points pass angle 0, where the circle's parameter wraps round. Taking the angles without
    // care for this could give the long way, about 5.683, instead of 0.6.
    for (double a : {-0.3, -0.1, 0.1, 0.3}) pts.push_back({std::cos(a), std::sin(a), 0});
    const auto edge = EdgeFromCurveThroughPoints(circle, Polyline3d(pts, false));
    ASSERT_TRUE(edge);
    // The short way through angle 0, from the first point to the last.
    EXPECT_NEAR(edge->EndParam() - edge->StartParam(), 0.6, 1e-9);
    Point3d a, b, m;
    edge->Evaluate(a, edge->StartParam());
    edge->Evaluate(b, edge->EndParam());
    // The ends alone would also fit the long way round; the middle parameter landing at x = 1
    // shows that the arc passes through angle 0.
    edge->Evaluate(m, (edge->StartParam() + edge->EndParam()) / 2);
    EXPECT_NEAR(a.y, std::sin(-0.3), 1e-9);
    EXPECT_NEAR(b.y, std::sin(0.3), 1e-9);
    EXPECT_NEAR(m.x, 1.0, 1e-9);
    // This point is 1 away from the circle, and a single point off the curve is enough to get no
    // edge at all.
    pts.push_back({2, 0, 0});
    EXPECT_FALSE(EdgeFromCurveThroughPoints(circle, Polyline3d(pts, false)));
}

}  // namespace
