// Closed-form cases of the plane and sphere pairs: counts, order, touching
// bits and curve kinds, with the numbers derived by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "QuadricCheck.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConePlane3d.h"
#include "intersect/IntsConeSphere3d.h"
#include "intersect/IntsCylinderSphere3d.h"
#include "intersect/IntsPlaneCylinder3d.h"
#include "intersect/IntsPlaneSphere3d.h"
#include "intersect/IntsSphereSphere3d.h"

using namespace qcheck;

namespace {
// Runs the intersectors for plane, sphere, cylinder and cone pairs on surfaces whose common curves
// can be worked out by hand. Mostly a table of cases is walked: build the pair, call Compute(),
// compare its answer, then the number, kind and touching flag of the curves, and pass the curves
// with both surfaces' implicit equations to ExpectOnBoth. curves and touching run in parallel, one
// flag for each curve. The answer and the curves are checked apart because they can differ: one
// sphere given twice answers true without a curve, while a sphere touching a cylinder from inside
// can answer false and still leave polylines.
const Tolerance kTol{1e-6, 1e-7};
const Vector3d kZ{0, 0, 1};

// The cast is unchecked, so T must be the curve's real type; where the kind is not certain,
// compare GetKind() first. The index is checked, since at() throws when it is out of range.
template <class T>
const T& As(const SurfaceSurfaceIntersector& ints, size_t i) {
    return static_cast<const T&>(*ints.curves.at(i));
}

// The sphere's centre is at height centreZ over the plane z = 0, so |centreZ| against the radius
// decides the case. At height 1 with radius 2 the circle has radius sqrt(4 - 1) = sqrt 3. Negative
// heights check that the side of the plane does not matter.
TEST(IntsPlaneSphere3d, TouchCutAndMiss) {
    const Plane3d plane(kZ, 0.0);
    struct Case {
        double centreZ, radius;
        bool answer;
        int kind;  // -1 no curve
        bool touch;
        double circleRadius;
    } cases[] = {
        {2.0 + 5e-9, 2.0, true, CurvePoint, true, 0.0},
        {-2.0 + 5e-9, 2.0, true, CurvePoint, true, 0.0},
        {0.0, 2.0, true, CurveCircle, false, 2.0},
        {1.0, 2.0, true, CurveCircle, false, std::sqrt(3.0)},
        // Touching is told against the tolerance (1e-6 here): three
        // tolerances off is a miss.
        {2.0 + 3e-6, 2.0, false, -1, false, 0.0},
        {2.0 + 5e-7, 2.0, true, CurvePoint, true, 0.0},
    };
    for (const Case& c : cases) {
        const Sphere3d s(Point3d{1, 2, c.centreZ}, c.radius);
        IntsPlaneSphere3d ints(&plane, &s, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer);
        // Cases without a curve stop here, as everything below reads the first curve.
        if (c.kind < 0) {
            EXPECT_TRUE(ints.curves.empty());
            continue;
        }
        ASSERT_EQ(ints.curves.size(), 1u);
        EXPECT_EQ(ints.curves[0]->GetKind(), c.kind);
        EXPECT_EQ(ints.touching[0], c.touch);
        if (c.kind == CurveCircle) {
            const auto& circle = As<Circle3d>(ints, 0);
            EXPECT_NEAR(circle.radius, c.circleRadius, 1e-15);
            EXPECT_NEAR(circle.centre.z, 0.0, 1e-15);
        } else {
            // The touching point is the foot of the centre on the plane, not a point of the
            // sphere: with the centre at 2 + 5e-7 the sphere stops 5e-7 short, yet z is still 0.
            const auto& p = As<PointCrv3d>(ints, 0).point;
            EXPECT_NEAR(p.x, 1.0, 1e-15);
            EXPECT_NEAR(p.z, 0.0, 1e-15);
        }
    }
}

TEST(IntsPlaneCylinder3d, SectionsByAngleAndDistance) {
    const Plane3d plane(kZ, 0.0);
    const double r = 1.5;
    // The axis rises 60 degrees out of the plane, which is why the sine goes into z. The
    // semi-major axis is then 1.5 / 0.866 = 1.732.
    const double s60 = std::sin(kPi / 3.0), c60 = std::cos(kPi / 3.0);
    struct Case {
        Vector3d axisDir;
        double axisHeight;
        bool answer;
        int count, kind;
        bool touch;
        double major;
        double band;  // the shortcut's band: within linear of the true section
    } cases[] = {
        {{0, 0, 1}, 3.0, true, 1, CurveCircle, false, r, 1e-9},
        // 60 degrees to the axis: n.u = sin 60, semi-major r / sin 60 = 2r / sqrt 3.
        {{c60, 0, s60}, 0.5, true, 1, CurveEllipse, false, 2.0 * r / std::sqrt(3.0), 1e-9},
        // Nearly perpendicular: r/|k| - r below linear, a circle.
        {{1e-4, 0, 1}, 0.0, true, 1, CurveCircle, false, r, 1e-6},
        {{1, 0, 0}, 0.0, true, 2, CurveLine, false, 0.0, 1e-9},
        {{1, 0, 0}, r + 1e-7, true, 1, CurveLine, true, 0.0, 1e-6},
        {{1, 0, 0}, -r, true, 1, CurveLine, true, 0.0, 1e-9},
        {{1, 0, 0}, r + 1e-5, false, 0, -1, false, 0.0, 1e-9},
    };
    for (const Case& c : cases) {
        Vector3d u = c.axisDir;
        Normalize(u);
        const Cylinder3d cyl(Line3d(Point3d{0.3, -0.2, c.axisHeight}, u), r);
        // The axis direction has to be of unit length before it goes into the cylinder, since the
        // table gives the nearly perpendicular one as (1e-4, 0, 1).
        IntsPlaneCylinder3d ints(&plane, &cyl, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer);
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), c.kind);
            EXPECT_EQ(ints.touching[i], c.touch);
        }
        if (c.kind == CurveEllipse) {
            EXPECT_NEAR(As<Ellipse3d>(ints, 0).semiMajor, c.major, 1e-12);
            // The tilt stretches the section only along the axis's projection; across it the width
            // stays that of the cylinder, so the semi-minor axis is r at any angle.
            EXPECT_NEAR(As<Ellipse3d>(ints, 0).semiMinor, r, 1e-15);
        }
        if (c.count == 2) {
            // Through the axis: lines 2r apart, the -(u x n) side first.
            const Point3d& o0 = As<Line3d>(ints, 0).origin;
            const Point3d& o1 = As<Line3d>(ints, 1).origin;
            // The axis lies in the plane at y = -0.2, so the rulings are at y = 1.3 and y = -1.7,
            // and the first one has the larger y.
            EXPECT_NEAR(Len(Sub(o1, o0)), 2.0 * r, 1e-12);
            EXPECT_NEAR(o0.y - o1.y, 2.0 * r, 1e-12);  // u x n = -y for u = x, n = z
        }
        // The band is wider where a simpler curve stands in for the true section. For the axis
        // (1e-4, 0, 1) the true ellipse is longer than the circle by 1.5 * 5e-9 = 7.5e-9, and the
        // line for the axis at r + 1e-7 cannot lie on both surfaces, which are 1e-7 apart. Both
        // miss by more than 1e-9 but stay within the linear tolerance of 1e-6.
        ExpectOnBoth(ints, Of(plane), Of(cyl), c.band, "plane/cylinder");
    }
}

TEST(IntsPlaneCylinder3d, AxisParallelEntryGivesTheTwoRulings) {
    const Plane3d plane(Vector3d{0, 1, 0}, 0.25);
    const Cylinder3d cyl(Line3d(Point3d{0, 0, 0}, Vector3d{0, 0, 1}), 1.0);
    IntsPlaneCylinder3d ints(&plane, &cyl, &kTol);
    // The plane y = 0.25 is parallel to the axis and nearer to it than the radius 1, so the
    // rulings are at x = +-sqrt(1 - 0.0625) = +-0.968.
    ASSERT_TRUE(ints.IntersectAxisParallel());
    ASSERT_EQ(ints.curves.size(), 2u);
    ExpectOnBoth(ints, Of(plane), Of(cyl), 1e-12, "axis parallel");
    IntsPlaneCylinder3d far(&plane, &cyl, &kTol);
    const Plane3d away(Vector3d{0, 1, 0}, 1.0);
    // The surfaces passed in count here, not those from the constructor, whose plane would give
    // two rulings. At distance 1.0 = r the plane only touches the cylinder, and this entry answers
    // false without a curve, whereas Compute() reports such a contact as one touching line in the
    // table above.
    EXPECT_FALSE(far.IntersectAxisParallel(away, cyl, &kTol));
    EXPECT_TRUE(far.curves.empty());
}

// The cone has one nappe, opening towards +z. For a plane off the apex, |n.z| of the unit normal
// against sin 30 = 0.5 decides the kind: (0.2, 0, 1) gives 0.98, an ellipse; (1, 0, 0.3) gives
// 0.29, a hyperbola; exactly 0.5 gives a parabola. Through the apex these shrink to a point, two
// generators or one touching generator.
TEST(IntsConePlane3d, ConicSections) {
    const double alpha = kPi / 6.0;  // 30 degrees
    const Cone3d cone(Point3d{0, 0, 0}, kZ, alpha);
    struct Case {
        const char* name;
        Vector3d normal;
        double d;
        bool answer;
        int count, kind;
        bool touch;
    } cases[] = {
        {"apex, perpendicular", {0, 0, 1}, 0.0, true, 1, CurvePoint, true},
        {"circle", {0, 0, 1}, 2.0, true, 1, CurveCircle, false},
        {"mirror nappe only", {0, 0, 1}, -2.0, false, 0, -1, false},
        {"axis in plane", {1, 0, 0}, 0.0, true, 2, CurveLine, false},
        {"hyperbola, axis parallel", {1, 0, 0}, 1.0, true, 1, CurveHyperbola, false},
        // Plane normal at 30 degrees to the side: parallel to a generator.
        {"parabola", {std::cos(alpha), 0, -std::sin(alpha)}, -1.0, true, 1, CurveParabola, false},
        {"parabola on the mirror nappe", {std::cos(alpha), 0, -std::sin(alpha)}, 1.0, false, 0, -1, false},
        {"tangent along generator", {std::cos(alpha), 0, -std::sin(alpha)}, 0.0, true, 1, CurveLine, true},
        {"ellipse", {0.2, 0, 1}, 2.0, true, 1, CurveEllipse, false},
        {"hyperbola, steep", {1, 0, 0.3}, 0.5, true, 1, CurveHyperbola, false},
        {"two generators", {1, 0, 0.3}, 0.0, true, 2, CurveLine, false},
    };
    for (const Case& c : cases) {
        Vector3d n = c.normal;
        Normalize(n);
        // Only the normal is scaled to unit length, so d is the plane's signed distance from the
        // apex at the origin. Its sign picks the nappe: the slanted plane with d = -1 meets the
        // axis at z = 2, with d = 1 at z = -2, where the cone has no surface.
        const Plane3d plane(n, c.d);
        IntsConePlane3d ints(&cone, &plane, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.name;
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count)) << c.name;
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), c.kind) << c.name;
            EXPECT_EQ(ints.touching[i], c.touch) << c.name;
        }
        ExpectOnBoth(ints, Of(cone), Of(plane), 1e-9, c.name);
    }
}

TEST(IntsConePlane3d, CircleAndParabolaNumbers) {
    const double alpha = kPi / 6.0;
    const Cone3d cone(Point3d{1, 1, 1}, kZ, alpha);
    const Plane3d across(kZ, 3.0);
    // No tolerance is given here, so Compute() must also work with a null one. The plane is 2
    // above the apex, which makes the radius 2 tan 30 = 1.155.
    IntsConePlane3d ints(&cone, &across, nullptr);
    ASSERT_TRUE(ints.Compute());
    EXPECT_NEAR(As<Circle3d>(ints, 0).radius, 2.0 * std::tan(alpha), 1e-14);
    EXPECT_NEAR(As<Circle3d>(ints, 0).centre.z, 3.0, 1e-14);
    // The parabola's vertex lies on the plane and on the generator nearest it.
    const Plane3d slant(Vector3d{std::cos(alpha), 0, -std::sin(alpha)}, -1.0);
    // This plane meets the cone's axis at z = 3.73, above the apex at z = 1, so the parabola is on
    // the real nappe.
    IntsConePlane3d par(&cone, &slant, nullptr);
    ASSERT_TRUE(par.Compute());
    const auto& p = As<Parabola3d>(par, 0);
    EXPECT_NEAR(slant.SignedDistance(p.vertex), 0.0, 1e-12);
    EXPECT_NEAR(Of(cone)(p.vertex), 0.0, 1e-12);
}

// With A at the origin and B at dx on the x axis, the common points lie at x = (dx^2 + ra^2 -
// rb^2) / (2 dx). Radii 3 and 1 at distance 2 give (4 + 9 - 1) / 4 = 3; radii 1 and 3 give (4 + 1
// - 9) / 4 = -1. The circle's radius is sqrt(ra^2 - x^2), here sqrt(1 - 0.25). For dx = 0 the
// formula has no value, and equal spheres answer true with no curve.
TEST(IntsSphereSphere3d, TouchingCirclesAndNesting) {
    struct Case {
        double ra, rb, dx;
        bool answer;
        int kind;
        double px;  // touching point x or circle centre x
        double radius;
    } cases[] = {
        {1, 1, 2, true, CurvePoint, 1.0, 0.0},
        {1, 1, 1, true, CurveCircle, 0.5, std::sqrt(3.0) / 2.0},
        {3, 1, 2, true, CurvePoint, 3.0, 0.0},    // B inside A, touching
        {1, 3, 2, true, CurvePoint, -1.0, 0.0},   // A inside B: the point is on A's far side
        {1, 3, 1, false, -1, 0, 0},               // nested without contact
        {1, 1, 2.1, false, -1, 0, 0},
        {2, 2, 0, true, -1, 0, 0},                // one sphere twice: no curve
    };
    for (const Case& c : cases) {
        const Sphere3d a(Point3d{0, 0, 0}, c.ra), b(Point3d{c.dx, 0, 0}, c.rb);
        IntsSphereSphere3d ints(&a, &b, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.ra << " " << c.rb << " " << c.dx;
        if (c.kind < 0) {
            EXPECT_TRUE(ints.curves.empty());
            continue;
        }
        ASSERT_EQ(ints.curves.size(), 1u);
        EXPECT_EQ(ints.curves[0]->GetKind(), c.kind);
        EXPECT_EQ(ints.touching[0], c.kind == CurvePoint);
        // Origin() serves both kinds, giving the touching point or the circle's centre, so one
        // expected px is enough.
        const Point3d& p = ints.curves[0]->Origin();
        EXPECT_NEAR(p.x, c.px, 1e-15);
        if (c.kind == CurveCircle) { EXPECT_NEAR(As<Circle3d>(ints, 0).radius, c.radius, 1e-15); }
        ExpectOnBoth(ints, Of(a), Of(b), 1e-12, "spheres");
    }
}

// The cylinder has radius 1 about z, so the centre's distance from the axis decides: 3 = 2 + 1
// touches from outside, 0.5 = 1 - 0.5 from inside, both at (1, 0, 1), and 3.5 is too far. On the
// axis only the radii matter, with R = 0.5 too small to reach the wall.
TEST(IntsCylinderSphere3d, ExactCases) {
    const Cylinder3d cyl(Line3d(Point3d{0, 0, 0}, kZ), 1.0);
    struct Case {
        const char* name;
        Point3d centre;
        double R;
        bool answer;
        int count, kind;
        bool touch;
    } cases[] = {
        // Tangent along the equator: a touching circle.
        {"on axis, equal", {0, 0, 2}, 1.0, true, 1, CurveCircle, true},
        {"on axis, larger", {0, 0, 2}, 2.0, true, 2, CurveCircle, false},
        {"on axis, smaller", {0, 0, 2}, 0.5, false, 0, -1, false},
        {"outside, touching", {3, 0, 1}, 2.0, true, 1, CurvePoint, true},
        {"inside, touching", {0.5, 0, 1}, 0.5, true, 1, CurvePoint, true},
        {"apart", {3.5, 0, 1}, 2.0, false, 0, -1, false},
    };
    for (const Case& c : cases) {
        const Sphere3d s(c.centre, c.R);
        IntsCylinderSphere3d ints(&cyl, &s, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.name;
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count)) << c.name;
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), c.kind) << c.name;
            EXPECT_EQ(ints.touching[i], c.touch) << c.name;
        }
        ExpectOnBoth(ints, Of(cyl), Of(s), 1e-12, c.name);
    }
    // Two circles at P + g u first, g = sqrt(R^2 - r^2).
    const Sphere3d big(Point3d{0, 0, 2}, 2.0);
    IntsCylinderSphere3d two(&cyl, &big, &kTol);
    // The answer for this pair is already checked in the table; only the order and the heights
    // 3.732 and 0.268 matter here.
    two.Compute();
    EXPECT_NEAR(two.curves[0]->Origin().z, 2.0 + std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(two.curves[1]->Origin().z, 2.0 - std::sqrt(3.0), 1e-14);
}

TEST(IntsCylinderSphere3d, LargerSphereTouchingFromInsideIsSampled) {
    // R = 1.5 > r = 1 with the centre R - r from the axis: the sphere crosses
    // the cylinder along a closed curve through the touching point.
    const Cylinder3d cyl(Line3d(Point3d{0, 0, 0}, kZ), 1.0);
    // The touching point is (-1, 0, 0), at 1.5 from the centre. At angle a around the cylinder the
    // section has z = +-sqrt(1 + cos a), so its upper and lower halves reach +-1.414 at a = 0 and
    // meet at the touching point.
    const Sphere3d s(Point3d{0.5, 0, 0}, 1.5);
    IntsCylinderSphere3d ints(&cyl, &s, &kTol);
    // A false answer comes with two filled polylines here, so a caller cannot take false to mean
    // that there are no curves.
    EXPECT_FALSE(ints.Compute());
    ASSERT_EQ(ints.curves.size(), 2u);
    for (const auto& c : ints.curves) {
        EXPECT_EQ(c->GetKind(), CurvePolyline);
        EXPECT_EQ(static_cast<const Polyline3d&>(*c).points.size(), 33u);
    }
    ExpectOnBoth(ints, Of(cyl), Of(s), 1e-9, "inner touch sampled");
}

// At 45 degrees the cone's side is h sin 45 away from a centre at height h. For h = 3 that is
// 2.12, out of reach of R = 1, while h = 2 sqrt 2 gives exactly R = 2, a touching circle. With the
// apex inside, h = 0.5 and R = 1, the equation 2z^2 - z - 0.75 = 0 has the roots 0.911 and -0.411;
// the negative one belongs to the mirror nappe, so one circle remains.
TEST(IntsConeSphere3d, CentreOnTheAxis) {
    const double alpha = kPi / 4.0;
    const Cone3d cone(Point3d{0, 0, 0}, kZ, alpha);
    struct Case {
        const char* name;
        double h, R;
        bool answer;
        int count, kind;
        bool touch;
    } cases[] = {
        {"behind the apex", -2.0, 1.0, false, 0, -1, false},
        {"touching the apex", -1.0, 1.0, true, 1, CurvePoint, true},
        {"apex inside", 0.5, 1.0, true, 1, CurveCircle, false},
        {"two circles", 3.0, 2.5, true, 2, CurveCircle, false},
        {"inscribed", 2.0 * std::sqrt(2.0), 2.0, true, 1, CurveCircle, true},
        {"inside the cone", 3.0, 1.0, false, 0, -1, false},
    };
    for (const Case& c : cases) {
        const Sphere3d s(Point3d{0, 0, c.h}, c.R);
        IntsConeSphere3d ints(&cone, &s, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.name;
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count)) << c.name;
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), c.kind) << c.name;
            EXPECT_EQ(ints.touching[i], c.touch) << c.name;
        }
        ExpectOnBoth(ints, Of(cone), Of(s), 1e-9, c.name);
        if (c.count == 2) {
            // The larger circle comes first: for h = 3 and R = 2.5 the circles are at z = 2.435
            // and z = 0.565, and on this cone the radius equals z.
            EXPECT_GT(As<Circle3d>(ints, 0).radius, As<Circle3d>(ints, 1).radius);
        }
    }
}

TEST(IntsConeSphere3d, OffAxisTouchAndSampled) {
    const double alpha = kPi / 4.0;
    const Cone3d cone(Point3d{0, 0, 0}, kZ, alpha);
    // A sphere of radius 1 tangent to the generator x = z from outside.
    const double s2 = std::sqrt(0.5);
    // The centre is built by going 3 along the generator to (2.121, 0, 2.121) and then 1 outwards
    // along the side's normal (s2, 0, -s2). It ends up exactly one radius from the side.
    const Sphere3d touching(Point3d{3.0 * s2 + s2, 0, 3.0 * s2 - s2}, 1.0);
    IntsConeSphere3d touch(&cone, &touching, &kTol);
    EXPECT_TRUE(touch.Compute());
    ASSERT_EQ(touch.curves.size(), 1u);
    EXPECT_EQ(touch.curves[0]->GetKind(), CurvePoint);
    EXPECT_TRUE(touch.touching[0]);
    ExpectOnBoth(touch, Of(cone), Of(touching), 1e-9, "cone/sphere touch");
    // A sphere centred on the cone's surface cuts it along two branches.
    const Sphere3d cut(Point3d{2, 0, 2}, 0.5);
    IntsConeSphere3d sampled(&cone, &cut, &kTol);
    EXPECT_TRUE(sampled.Compute());
    ASSERT_FALSE(sampled.curves.empty());
    // The number of polylines is left open; only their kind and their place on both surfaces are
    // fixed.
    for (const auto& c : sampled.curves) EXPECT_EQ(c->GetKind(), CurvePolyline);
    ExpectOnBoth(sampled, Of(cone), Of(cut), 1e-9, "cone/sphere sampled");
}

// A centre off the axis by far more than the tolerance yet by less than
// sqrt(2 |w| tolerance) is not on the axis: the curves it gives lie on both
// surfaces (circles about the axis would miss them by about the offset).
TEST(IntsConeSphere3d, CentreJustOffTheAxisIsNotOnIt) {
    const Cone3d cone(Point3d{0, 0, 0}, kZ, kPi / 6.0);
    // With |w| = 2 the bound sqrt(2 * 2 * 1e-9) is 6.3e-5, so offsets of 1e-8 and 1e-6 fall
    // between it and the tolerance of 1e-9. The coarser kTol would not do, as neither offset
    // exceeds its 1e-6.
    const Tolerance engine{1e-9, 1e-10};
    for (double off : {1e-8, 1e-6}) {
        SCOPED_TRACE(off);
        const Sphere3d s(Point3d{off, 0, 2}, 1.5);
        IntsConeSphere3d ints(&cone, &s, &engine);
        ints.Compute();
        ASSERT_FALSE(ints.curves.empty());
        // The band of 1e-9 is below both offsets, so circles centred on the axis, which miss by
        // about the offset, would fail here.
        ExpectOnBoth(ints, Of(cone), Of(s), 1e-9, "just off the axis");
    }
}
}  // namespace
