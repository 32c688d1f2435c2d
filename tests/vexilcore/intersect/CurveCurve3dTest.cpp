/*
 * Tests the 3D curve intersectors against hit counts known from the geometry and by evaluating the
 * curves at the reported parameters. Configs lists the cases; a row's build function places two
 * curves under a transform, keeps them in a Built and constructs the intersector on them, and the
 * first test repeats this for several placements. Further tests cover coincidence records,
 * routines run explicitly after construction, circles on a sphere that cross in a very short
 * chord, and point curves. Parameters make sense only with the curves in the order they were
 * passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "geometry/BSplineCurve3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "intersect/CircleBSpline3d.h"
#include "intersect/LineLine3d.h"
#include "intersect/LinePoint3d.h"
#include "intersect/LineRound3d.h"
#include "intersect/RoundRound3d.h"
#include "vexilcore/geometry/CurveTestSupport.h"

namespace {
using namespace curvetest;

const Tolerance kTolerance{1e-6, 1e-7};
constexpr double kOnCurve = 1e-6;
// Separate bound for line pairs, whose hit joins two points that may really be apart: the crossing
// row below has a true gap of 5e-7.
constexpr double kOnCurveLineLine = 1e-6;

// A configuration's curves after a placement, and the intersector on them.
struct Built {
    // Filled by Place, first curve first; the test reads back curves[0] for paramsA and curves[1]
    // for paramsB. The curves live on the heap, so references to them survive growth of the
    // vector.
    std::vector<std::unique_ptr<Curve3d>> curves;
    std::unique_ptr<CurveCurveIntersector> ints;
    double onCurve = kOnCurve;
    // B-spline hits carry no B-spline parameter: their points are checked.
    bool secondIsBSpline = false;
};

// Stores a transformed copy and returns it under its own type. The cast is unchecked and relies on
// Transformed yielding the class of its input. The result refers to the stored copy, so a
// temporary may be passed in.
template <class T>
const T& Place(Built& b, const T& curve, const Transform3d& t) {
    b.curves.push_back(curve.Transformed(&t));
    return static_cast<const T&>(*b.curves.back());
}

// Takes its argument by value because Normalize works in place.
Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

Circle3d CircleAt(Point3d c, Vector3d n, double r) { return Circle3d(c, Unit(n), r); }

Ellipse3d EllipseAt(Point3d c, Vector3d n, Vector3d x, double a, double b) {
    return Ellipse3d(c, Unit(n), Unit(x), a, b);
}

// The section of the cylinder x^2 + y^2 = 1 by the plane through (0, 0, h)
// tilted by theta about the x axis.
Ellipse3d CylinderSection(double theta, double h) {
    // The semi-axes are 1 along x and 1 / c along (0, c, s). The long one ends at (0, 1, h +
    // tan(theta)), which lies on the cylinder. The cosine has to be positive, so theta must stay
    // within a quarter turn of 0.
    const double c = std::cos(theta), s = std::sin(theta);
    return Ellipse3d({0, 0, h}, {0, -s, c}, {0, c, s}, 1.0 / c, 1.0);
}

std::unique_ptr<BSplineCurve3d> Quadratic3d(Point3d a, Point3d b, Point3d c) {
    auto s = std::make_unique<BSplineCurve3d>();
    // Three control points with triple end knots make one quadratic Bezier piece on [0, 1] that
    // starts at a and ends at c.
    s->Init(2, {a, b, c}, {0, 0, 0, 1, 1, 1});
    return s;
}

// Dense samples, then a ternary refinement about the nearest one.
double DistanceToSpline(const BSplineCurve3d& s, const Point3d& p) {
    const int n = 2000;
    int best = 0;
    for (int i = 0; i <= n; ++i) {
        if (Dist(At(s, double(i) / n), p) < Dist(At(s, double(best) / n), p)) best = i;
    }
    // The bracket reaches one sample step to both sides, cut at the ends of [0, 1], and is assumed
    // to hold a single minimum. A round keeps two thirds of it, so 100 rounds shrink its width of
    // 0.001 far below double precision.
    double lo = std::fmax(0.0, (best - 1.0) / n), hi = std::fmin(1.0, (best + 1.0) / n);
    for (int k = 0; k < 100; ++k) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (Dist(At(s, m1), p) < Dist(At(s, m2), p)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return Dist(At(s, (lo + hi) / 2.0), p);
}

// One table row. build runs once per placement and must add two curves and set ints. In firstKind
// 0 is a crossing and 1 a touch; rows without hits, coincident ones included, use -1 because there
// is no first hit to look at.
struct Config {
    const char* name;
    std::function<void(Built&, const Transform3d&)> build;
    int hits;
    bool coincident;
    int firstKind;  // -1: not checked
};

// Captures the unplaced curves by value, so that a row can be built again from the same geometry
// for the next placement. Placing a before b fixes the order the checks rely on.
template <class Ints, class A, class B>
std::function<void(Built&, const Transform3d&)> Pair(A a, B b, int kind) {
    return [a, b, kind](Built& out, const Transform3d& t) {
        const A& pa = Place(out, a, t);
        const B& pb = Place(out, b, t);
        out.ints = std::make_unique<Ints>(pa, pb, kind, &kTolerance);
    };
}

// The surface kind handed to the intersector selects its method, and the curves are chosen to fit
// it. On the sphere of radius 2 the parallels satisfy 0.5^2 + 3.75 = 4 and 1^2 + 3 = 4. The torus
// circles share only (4, 0, 0), and the two tilted cylinder sections meet at (1, 0, 0) and (-1, 0,
// 0).
std::vector<Config> Configs() {
    const Vector3d z{0, 0, 1}, x{1, 0, 0}, y{0, 1, 0};
    // Zero hits need not mean that the curves are apart. Two unit circles with centres 1 apart
    // give 2 hits under SurfacePlane but 0 under SurfaceExtrusion, and the rows named as not
    // handled also hold curves that meet. Supporting such a pair would change these expectations.
    std::vector<Config> c = {
        {"plane: touching circles", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 1), CircleAt({2, 0, 0}, z, 1), SurfacePlane), 1, false, 1},
        {"plane: crossing circles", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 1), CircleAt({1, 0, 0}, z, 1), SurfacePlane), 2, false, 0},
        {"plane: one circle twice", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 1), CircleAt({0, 0, 0}, {0, 0, -1}, 1), SurfacePlane), 0, true, -1},
        {"plane: circle and ellipse", Pair<CircleEllipse3d>(CircleAt({0, 0, 0}, z, 1.5), EllipseAt({0, 0, 0}, z, x, 2, 1), SurfacePlane), 4, false, 0},
        {"plane: two ellipses", Pair<EllipseEllipse3d>(EllipseAt({0, 0, 0}, z, x, 2, 1), EllipseAt({0, 0, 0}, z, y, 2, 1), SurfacePlane), 4, false, 0},
        {"plane: line across a circle", Pair<LineCircle3d>(Line3d({-3, 0.5, 0}, x), CircleAt({0, 0, 0}, z, 1), SurfacePlane), 2, false, 0},
        {"plane: line tangent to a circle", Pair<LineCircle3d>(Line3d({-3, 1 + 5e-7, 0}, x), CircleAt({0, 0, 0}, z, 1), SurfacePlane), 1, false, 1},
        {"plane: line across an ellipse", Pair<LineEllipse3d>(Line3d({-3, 0.5, 0}, x), EllipseAt({0, 0, 0}, z, x, 2, 1), SurfacePlane), 2, false, 0},
        {"sphere: two great circles", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 2), CircleAt({0, 0, 0}, x, 2), SurfaceSphere), 2, false, 0},
        {"sphere: parallel circles", Pair<CircleCircle3d>(CircleAt({0, 0, 0.5}, z, std::sqrt(3.75)), CircleAt({0, 0, 1}, z, std::sqrt(3.0)), SurfaceSphere), 0, false, -1},
        {"sphere: circle and round ellipse", Pair<CircleEllipse3d>(CircleAt({0, 0, 0}, z, 2), EllipseAt({0, 0, 0}, x, y, 2, 2), SurfaceSphere), 2, false, 0},
        {"sphere: ellipses are not handled", Pair<EllipseEllipse3d>(EllipseAt({0, 0, 0}, z, x, 2, 2), EllipseAt({0, 0, 0}, x, y, 2, 2), SurfaceSphere), 0, false, -1},
        {"cylinder: circles at one height", Pair<CircleCircle3d>(CircleAt({0, 0, 1}, z, 1), CircleAt({0, 0, 1}, z, 1), SurfaceCylinder), 0, true, -1},
        {"cylinder: circles at two heights", Pair<CircleCircle3d>(CircleAt({0, 0, 1}, z, 1), CircleAt({0, 0, 2}, z, 1), SurfaceCylinder), 0, false, -1},
        {"cylinder: ruling across a circle", Pair<LineCircle3d>(Line3d({1, 0, -3}, z), CircleAt({0, 0, 0.5}, z, 1), SurfaceCylinder), 1, false, 0},
        {"cylinder: two sections", Pair<EllipseEllipse3d>(CylinderSection(0.3, 0), CylinderSection(-0.4, 0), SurfaceCylinder), 2, false, 0},
        {"cylinder: parallel sections", Pair<EllipseEllipse3d>(CylinderSection(0.3, 0), CylinderSection(0.3, 1), SurfaceCylinder), 0, false, -1},
        {"cylinder: circle and section", Pair<CircleEllipse3d>(CircleAt({0, 0, 0}, z, 1), CylinderSection(0.3, 0), SurfaceCylinder), 2, false, 0},
        {"cone: circles of two radii", Pair<CircleCircle3d>(CircleAt({0, 0, 1}, z, 1), CircleAt({0, 0, 2}, z, 2), SurfaceCone), 0, false, -1},
        {"cone: ruling across a circle", Pair<LineCircle3d>(Line3d({0, 0, 0}, Unit({1, 0, 1})), CircleAt({0, 0, 1}, z, 1), SurfaceCone), 1, false, 0},
        {"torus: outer and meridian circles", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 4), CircleAt({3, 0, 0}, y, 1), SurfaceTorus), 1, false, 0},
        {"torus: circle and ellipse not handled", Pair<CircleEllipse3d>(CircleAt({0, 0, 0}, z, 4), EllipseAt({3, 0, 0}, y, x, 1, 1), SurfaceTorus), 0, false, -1},
        {"other surface kind", Pair<CircleCircle3d>(CircleAt({0, 0, 0}, z, 1), CircleAt({1, 0, 0}, z, 1), SurfaceExtrusion), 0, false, -1},
        // Skew lines cross within the tolerance (1e-6 here), not beyond it.
        {"line/line crossing",
         [](Built& out, const Transform3d& t) {
             const Line3d& a = Place(out, Line3d({-1, 0, 0}, {1, 0, 0}), t);
             // b passes over (2, 0, 0) at a height of 5e-7, half the linear tolerance, which gives
             // one hit at 3 on a and 1 on b. The next two rows raise the gap to 3e-6 and 2e-4,
             // beyond the tolerance.
             const Line3d& b = Place(out, Line3d({2, -1, 5e-7}, {0, 1, 0}), t);
             out.ints = std::make_unique<LineLine3d>(a, b, &kTolerance);
             out.onCurve = kOnCurveLineLine;
         },
         1, false, 0},
        {"line/line skew by 3e-6",
         [](Built& out, const Transform3d& t) {
             const Line3d& a = Place(out, Line3d({-1, 0, 0}, {1, 0, 0}), t);
             const Line3d& b = Place(out, Line3d({2, -1, 3e-6}, {0, 1, 0}), t);
             out.ints = std::make_unique<LineLine3d>(a, b, &kTolerance);
         },
         0, false, -1},
        {"line/line skew by 2e-4",
         [](Built& out, const Transform3d& t) {
             const Line3d& a = Place(out, Line3d({-1, 0, 0}, {1, 0, 0}), t);
             const Line3d& b = Place(out, Line3d({2, -1, 2e-4}, {0, 1, 0}), t);
             out.ints = std::make_unique<LineLine3d>(a, b, &kTolerance);
         },
         0, false, -1},
        {"line/line coincident",
         [](Built& out, const Transform3d& t) {
             const Line3d& a = Place(out, Line3d({-1, 0, 0}, {1, 0, 0}), t);
             const Line3d& b = Place(out, Line3d({3, 0, 0}, {-1, 0, 0}), t);
             out.ints = std::make_unique<LineLine3d>(a, b, &kTolerance);
         },
         0, true, -1},
        {"circle/B-spline in the circle's plane",
         [](Built& out, const Transform3d& t) {
             const Circle3d& circle = Place(out, CircleAt({0, 0, 0}, {0, 0, 1}, 1), t);
             // Before placement x = 4t - 2 and y = 0.5 - 2t(1 - t). The curve starts outside the
             // unit circle, passes its centre at t = 0.5 and leaves again, hence two crossings.
             const BSplineCurve3d& s =
                 Place(out, *Quadratic3d({-2, 0.5, 0}, {0, -0.5, 0}, {2, 0.5, 0}), t);
             out.ints = std::make_unique<CircleBSpline3d>(circle, s);
             out.secondIsBSpline = true;
         },
         2, false, 0},
        {"line/B-spline on a plane",
         [](Built& out, const Transform3d& t) {
             const Line3d& l = Place(out, Line3d({-1, 0, 0}, {1, 0, 0}), t);
             const BSplineCurve3d& s =
                 Place(out, *Quadratic3d({0, -1, 0}, {1, 3, 0}, {2, -1, 0}), t);
             Point3d onPlane;
             Vector3d n;
             // The intersector is told which plane holds both curves, so the plane has to move
             // with them: its point is transformed as a point, its normal as a direction.
             t.ApplyToPoint(onPlane, Point3d{0, 0, 0});
             t.ApplyToVector(n, Vector3d{0, 0, 1});
             const Plane3d plane(n, onPlane);
             out.ints = std::make_unique<LineBspline3d>(l, s, plane);
             out.secondIsBSpline = true;
         },
         2, false, 0},
    };
    return c;
}

TEST(CurveCurve3d, SurfaceKindCasesUnderRigidPlacements) {
    std::mt19937 rng(41);
    // One default-constructed transform, then three random ones from a fixed seed. Gaps such as
    // 5e-7 are judged against an absolute tolerance, so the placements must preserve lengths.
    std::vector<Transform3d> placements(1);
    for (int i = 0; i < 3; ++i) placements.push_back(RandomPlacement(rng, 1.0));
    for (const Config& config : Configs()) {
        for (const Transform3d& t : placements) {
            Built b;
            config.build(b, t);
            const CurveCurveIntersector& ints = *b.ints;
            // A wrong count ends the test here, which keeps the read of kinds[0] within the stored
            // hits: rows with a firstKind expect at least one.
            ASSERT_EQ(ints.count, config.hits) << config.name;
            EXPECT_EQ(ints.coincident, config.coincident) << config.name;
            if (config.firstKind >= 0) {
                EXPECT_EQ(ints.kinds[0], config.firstKind) << config.name;
            }
            const Curve3d& a = *b.curves[0];
            const Curve3d& c = *b.curves[1];
            for (int k = 0; k < ints.count; ++k) {
                const Point3d pa = At(a, ints.paramsA[size_t(k)]);
                if (b.secondIsBSpline) {
                    // The B-spline side reports 0.0 instead of a parameter, so the first curve's
                    // point is measured against the whole spline. The cast holds because the two
                    // rows that set secondIsBSpline place the spline second.
                    EXPECT_EQ(ints.paramsB[size_t(k)], 0.0);
                    EXPECT_LT(DistanceToSpline(static_cast<const BSplineCurve3d&>(c), pa), 1e-6)
                        << config.name;
                } else {
                    EXPECT_LT(Dist(pa, At(c, ints.paramsB[size_t(k)])), b.onCurve) << config.name;
                }
            }
        }
    }
}

TEST(CurveCurve3d, CoincidenceRecords) {
    const Line3d a({0, 0, 0}, {1, 0, 0});
    const Line3d b({3, 0, 0}, {-1, 0, 0});
    // offset is the parameter on the first curve at which the second one starts, and reversed
    // gives its sense: b at s is a at 3 - s.
    LineLine3d lines(a, b, &kTolerance);
    EXPECT_TRUE(lines.coincident);
    EXPECT_NEAR(lines.offset, 3.0, 1e-12);
    EXPECT_TRUE(lines.reversed);
    // The same circle with a turned frame: B's angle 0 sits at A's pi/2.
    const Circle3d ca({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    const Circle3d cb({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0);
    CircleCircle3d circles(ca, cb, SurfacePlane, &kTolerance);
    EXPECT_TRUE(circles.coincident);
    EXPECT_NEAR(circles.offset, kPi / 2, 1e-9);
    EXPECT_FALSE(circles.reversed);
    // A circle that is the ellipse: the ellipse's start at the circle's pi.
    const Ellipse3d round({0, 0, 0}, {0, 0, -1}, {-1, 0, 0}, 1.0, 1.0);
    // The opposite normal makes the ellipse run backwards around the circle from (-1, 0, 0), so
    // its angle s falls at pi - s on the circle.
    CircleEllipse3d same(ca, round, SurfacePlane, &kTolerance);
    EXPECT_TRUE(same.coincident);
    EXPECT_EQ(same.count, 0);
    EXPECT_NEAR(same.offset, kPi, 1e-9);
    EXPECT_TRUE(same.reversed);
}

TEST(CurveCurve3d, CallersRunTheCoplanarRoutinesThemselves) {
    const Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.5);
    const Ellipse3d ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 1.0);
    // Without a surface kind and tolerance the constructor leaves the result empty; the hits
    // appear only once IntersectCoplanar is called.
    CircleEllipse3d ints(circle, ellipse);
    EXPECT_EQ(ints.caseKind, 0);
    EXPECT_EQ(ints.count, 0);
    ints.IntersectCoplanar(circle, ellipse);
    EXPECT_EQ(ints.count, 4);
    // A second run replaces the hits, so 4 must not become 8. From x^2 + y^2 = 2.25 and x^2 / 4 +
    // y^2 = 1 follow x^2 = 5/3 and y^2 = 7/12, with four sign combinations.
    ints.IntersectCoplanar();
    EXPECT_EQ(ints.count, 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_LT(Dist(At(circle, ints.paramsA[size_t(k)]), At(ellipse, ints.paramsB[size_t(k)])),
                  1e-9);
    }
    const Circle3d other({1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    const Circle3d unit({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    CircleCircle3d cc(unit, other);
    cc.IntersectCoplanar();
    EXPECT_EQ(cc.count, 2);
    // Control points in a row give the straight piece y = 0.5, which meets the unit circle at x =
    // +-sqrt(0.75).
    const std::unique_ptr<BSplineCurve3d> s = Quadratic3d({-2, 0.5, 0}, {0, 0.5, 0}, {2, 0.5, 0});
    CircleBSpline3d cb;
    EXPECT_EQ(cb.count, 0);
    cb.IntersectInPlane(unit, *s);
    EXPECT_EQ(cb.count, 2);
    BSplineEdge3d edge;
    edge.curve.Assign(*s);
    // Given a circle and an edge, the constructor intersects at once, with no call to
    // IntersectInPlane.
    CircleBSpline3d fromEdge(unit, edge);
    EXPECT_EQ(fromEdge.count, 2);
    const Line3d across({-3, 0, 0}, {1, 0, 0});
    LineEllipse3d le(across, ellipse, SurfacePlane, &kTolerance);
    EXPECT_EQ(le.count, 2);
    // Construction with a surface kind has already computed the hits at x = -2 and 2; computing
    // again must not append to them.
    le.Compute();
    EXPECT_EQ(le.count, 2);
}

// A parallel of the unit sphere at latitude kRim and a small circle of
// angular radius kSmall below it, crossing it at longitudes +-lon (or, for
// a negative lon, lying under it by -lon of latitude at its top). With the
// crossings' half chord h = cos(kRim) sin(lon) the line of the circles'
// planes passes within h^2 / (2 cos kRim) of tangency to the parallel and
// h^2 / (2 sin kSmall) to the small circle.
constexpr double kRim = 0.6, kSmall = 0.1;

struct SphereCircles {
    Circle3d parallel, small;
};

SphereCircles CirclesOnUnitSphere(double lon) {
    // The equation for c below can be written hypot(a, b) cos(c - atan2(a, b)) = cos(kSmall). It
    // has two solutions, and subtracting the arc cosine picks the lower: at lon = 0, c = 0.6 - 0.1
    // = 0.5. For a negative lon the circle's top, c + kSmall, lies at 0.6 + lon.
    const double a = std::sin(kRim), b = std::cos(kRim) * std::cos(std::fmax(lon, 0.0));
    // The small circle's centre latitude c: sin(kRim) sin c + cos(kRim)
    // cos c cos(lon) = cos(kSmall), on the side below the parallel.
    const double c = lon >= 0.0 ? std::atan2(a, b) - std::acos(std::cos(kSmall) / std::hypot(a, b))
                                : kRim + lon - kSmall;
    // d is the direction of the small circle's axis; its plane lies cos(kSmall) along d and its
    // radius is sin(kSmall). d has no y component, so (0, 1, 0) is perpendicular to it and can
    // serve as the start direction.
    const Vector3d d{std::cos(c), 0.0, std::sin(c)};
    return {Circle3d({0, 0, a}, {0, 0, 1}, {1, 0, 0}, std::cos(kRim)),
            Circle3d({std::cos(kSmall) * d.x, 0.0, std::cos(kSmall) * d.z}, d, {0, 1, 0},
                     std::sin(kSmall))};
}

// The crossings' chord is far shorter than the sphere, so the larger
// round lies within the tolerance of tangency to the line of the planes
// while the smaller crosses it clearly: the rounds still cross there.
TEST(CurveCurve3d, CirclesOnASphereCrossInAChordHiddenOnTheLargerOne) {
    struct Row {
        const char* name;
        double scale, offset;
    };
    // Size and distance from the origin vary separately. Near 1e6 neighbouring doubles are about
    // 1e-10 apart, already a tenth of the 1e-9 tolerance at unit scale.
    const Row rows[] = {{"small", 1e-3, 0.0},
                        {"unit", 1.0, 0.0},
                        {"large", 1e4, 0.0},
                        {"unit, far out", 1.0, 1e6},
                        {"large, far out", 1e4, 1e6}};
    // Half chords in tolerances of the unit sphere: the parallel then comes
    // 0.38 tolerances from tangency to the line, the small circle 3.1.
    const double tol = 1e-9;
    const double h = 2.5e-5;
    const double lon = std::asin(h / std::cos(kRim));
    std::mt19937 rng(7);
    for (const Row& row : rows) {
        const Vector3d axis = RandomUnit(rng);
        double R[9];
        AxisAngle(axis, 0.7, R);
        Transform3d t;
        t.Set(R, Point3d{row.offset, 0.0, 0.0}, row.scale);
        // The tolerance grows with the scale, which keeps the ratios of chord and tangency gap to
        // tolerance the same from row to row.
        const Tolerance scaled{tol * row.scale, 1e-7};
        for (const bool crossing : {true, false}) {
            // The negative value puts the small circle's top 3 tolerances below the parallel, far
            // enough that no hit may be reported.
            const SphereCircles local = CirclesOnUnitSphere(crossing ? lon : -3.0 * tol);
            Built b;
            const Circle3d& parallel = Place(b, local.parallel, t);
            const Circle3d& small = Place(b, local.small, t);
            // The result must not depend on which circle comes first, as only the larger one is
            // within the tolerance of tangency.
            for (const bool parallelFirst : {true, false}) {
                const CircleCircle3d ints(parallelFirst ? parallel : small,
                                          parallelFirst ? small : parallel, SurfaceSphere, &scaled);
                if (!crossing) {
                    EXPECT_EQ(ints.count, 0) << row.name;
                    continue;
                }
                ASSERT_EQ(ints.count, 2) << row.name;
                const Circle3d& first = parallelFirst ? parallel : small;
                const Circle3d& second = parallelFirst ? small : parallel;
                // The crossings at (kRim, +-lon) on the sphere.
                for (const double side : {1.0, -1.0}) {
                    const Point3d expected =
                        Apply(t, {std::cos(kRim) * std::cos(lon),
                                  side * std::cos(kRim) * std::sin(lon), std::sin(kRim)});
                    // Taking the nearer of the two hits leaves their order open.
                    double nearest = HUGE_VAL;
                    for (int k = 0; k < 2; ++k) {
                        EXPECT_EQ(ints.kinds[k], CurveHitCrossing) << row.name;
                        const Point3d p = At(first, ints.paramsA[k]);
                        EXPECT_LT(Dist(p, At(second, ints.paramsB[k])), scaled.linear) << row.name;
                        nearest = std::fmin(nearest, Dist(p, expected));
                    }
                    // Rounding far out moves the crossing along the chord,
                    // which meets the small circle at a sine of h / sin(kSmall).
                    const double along = 1e-15 * row.offset * std::sin(kSmall) / h;
                    // At unit scale far out the bound is 2.5e-7 + 1e-9 * 0.0998 / 2.5e-5, about
                    // 4.2e-6. That is well under the half chord of 2.5e-5, so a single crossing
                    // reported twice cannot satisfy both sides.
                    EXPECT_LT(nearest, 0.01 * h * row.scale + along) << row.name;
                }
            }
        }
    }
}

TEST(CurveCurve3d, PointCurves) {
    const Line3d line({1, 1, 1}, {0, 0, 1});
    // The point lies 2.5 along the unit direction from (1, 1, 1). The point curve's own parameter
    // is reported as 0.0, and the hit counts as touching, not crossing.
    LinePoint3d on(line, PointCrv3d({1, 1, 3.5}));
    ASSERT_EQ(on.count, 1);
    EXPECT_NEAR(on.paramsA[0], 2.5, 1e-12);
    EXPECT_EQ(on.paramsB[0], 0.0);
    EXPECT_EQ(on.kinds[0], CurveHitTouching);
    LinePoint3d off(line, PointCrv3d({1.1, 1, 3.5}));
    EXPECT_EQ(off.count, 0);
    const Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
    // (0, 2, 0) is a quarter turn from the start direction x, hence pi/2; on the ellipse below,
    // (-2, 0, 0) is the far end of the long axis, hence pi.
    CirclePoint3d onCircle(circle, PointCrv3d({0, 2, 0}));
    ASSERT_EQ(onCircle.count, 1);
    EXPECT_NEAR(onCircle.paramsA[0], kPi / 2, 1e-9);
    const Ellipse3d ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0, 1.0);
    EllipsePoint3d onEllipse(ellipse, PointCrv3d({-2, 0, 0}));
    ASSERT_EQ(onEllipse.count, 1);
    EXPECT_NEAR(onEllipse.paramsA[0], kPi, 1e-9);
    // Default construction holds no hits but already has the starting capacity of 10.
    PolylinePoint3d none;
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.capacity, 10);
}
}  // namespace
