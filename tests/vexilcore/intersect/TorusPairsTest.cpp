/*
 * Intersects a torus with a plane, sphere, cylinder, cone or second torus and holds the results to
 * geometry that can be worked out by hand. A test builds two surfaces, often moved by a Placement,
 * hands them with a tolerance to an intersector, calls Compute, and then reads curves and
 * touching, two lists that share an index. Fixed tables check kind, count, order and size of the
 * curves. Independently of that, ExpectOnBoth samples each curve and measures the points with the
 * distance functions below, which work from the surface objects and from nothing the intersectors
 * report. The last tests repeat this on scaled models, on seeded random pairs and through the
 * factory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "CoverageOracle.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsPlaneTorus3d.h"
#include "intersect/IntsTorusCone3d.h"
#include "intersect/IntsTorusCylinder3d.h"
#include "intersect/IntsTorusSphere3d.h"
#include "intersect/IntsTorusTorus.h"

namespace {

// Suits models a few units across. The tests that scale a model by s build their own tolerance,
// with the linear part multiplied by s and the second part left as it is.
const Tolerance kTol{1e-6, 1e-6};
// Result points are exact solutions per sample: they lie on both surfaces
// up to rounding of the closed forms.
constexpr double kOnSurface = 1e-6;

// The result also serves where a Point3d is wanted, so the tables below write points and
// directions alike.
Vector3d V(double x, double y, double z) { return Vector3d{x, y, z}; }
// Works on its own copy, so the caller's vector keeps its length.
Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

using coverage::Placement;

// The tables give their rows in a local frame, and the tests send points through Pt and directions
// through Dir. Kinds, counts and radii are expected unchanged in each placement, so a result that
// leaned on the world axes would show up in the turned ones.
const Placement kPlacements[] = {
    {},
    {Unit(V(1, 2, 3)), 0.7, V(0.5, -2, 3)},
    {Unit(V(-2, 0.5, 1)), 2.9, V(-10, 4, 1)},
};

// --- distances of a point from each surface ---------------------------------

double TorusDist(const Torus3d& t, const Point3d& p) {
    Vector3d v;
    Subtract(p, t.centre, v);
    // The point is reduced to the half plane through the axis: h is its height along the axis, rho
    // its distance from it. There the tube is a circle of the minor radius.
    const double h = Dot(v, t.axis);
    // Near the axis the two squares nearly cancel and rounding can leave a tiny negative number,
    // which would make sqrt return NaN.
    const double rho = std::sqrt(std::max(0.0, Dot(v, v) - h * h));
    const double R = std::fabs(t.majorRadius);
    // The half plane meets the circle about +R and also the mirrored one about -R, which matters
    // once the tube is thicker than R. With R 1 and r 1.5, the point rho 0.3, h 0.748 is 1.024
    // from the first centre but 1.5 from the second, so it lies on the inner sheet. Both sheets
    // count as on the torus here, whatever the sign of the major radius.
    return std::min(std::fabs(std::hypot(rho - R, h) - t.minorRadius),
                    std::fabs(std::hypot(rho + R, h) - t.minorRadius));
}
double PlaneDist(const Plane3d& s, const Point3d& p) { return std::fabs(s.SignedDistance(p)); }
double SphereDist(const Sphere3d& s, const Point3d& p) {
    return std::fabs(std::sqrt(DistanceSquared(p, s.centre)) - s.radius);
}
double CylinderDist(const Cylinder3d& c, const Point3d& p) {
    return std::fabs(std::sqrt(c.axis.DistanceSquared(p)) - c.radius);
}
// Distance to the cone's nappe ahead of the apex (points behind count far).
double ConeDist(const Cone3d& c, const Point3d& p) {
    Vector3d v;
    Subtract(p, c.apex, v);
    const double along = Dot(v, c.axis);
    const double radial = std::sqrt(std::max(0.0, Dot(v, v) - along * along));
    // The formula below also vanishes on lines that continue behind the apex when radial is
    // measured with its sign, so the side is settled first. The slack lets an apex pass that
    // rounding has put slightly behind itself, and 1e9 fails any bound used in this test.
    if (along < -kOnSurface) return 1e9;
    // In the half plane of along and radial the ruling is a line through the origin at halfAngle,
    // and this is the perpendicular distance to it. At 45 degrees, along 2 and radial 2 give 0,
    // while along 2 and radial 3 give 0.707.
    return std::fabs(radial * std::cos(c.halfAngle) - along * std::sin(c.halfAngle));
}

using DistFn = std::function<double(const Point3d&)>;

// Turns a result curve into points that can be measured. A circle gives twelve points spread over
// the full turn, a polyline its stored vertices, a point curve its one point. What happens between
// polyline vertices is not seen here; ExpectOnBoth looks at the segments itself.
std::vector<Point3d> PointsOf(const Curve3d& c) {
    std::vector<Point3d> out;
    switch (c.GetKind()) {
        case CurveCircle:
            for (int i = 0; i < 12; ++i) {
                Point3d p;
                out.push_back(c.Evaluate(p, i * 0.5235987755982988));
            }
            break;
        case CurvePolyline:
            out = static_cast<const Polyline3d&>(c).points;
            break;
        case CurvePoint:
            out.push_back(static_cast<const PointCrv3d&>(c).point);
            break;
        default:
            // The failure is recorded without stopping, and the empty list returned means the
            // caller measures nothing for this curve.
            ADD_FAILURE() << "unexpected curve kind " << c.GetKind();
    }
    return out;
}

// Every result point is finite and on both surfaces.
// With segments, every segment of a polyline stays near both surfaces too.
void ExpectOnBoth(const SurfaceSurfaceIntersector& ints, const DistFn& a, const DistFn& b,
                  const std::string& what, bool segments = true) {
    // A curve and its flag are matched by index, so the lists must be equally long. A failed
    // ASSERT leaves only this helper, and the calling test goes on with its next row.
    ASSERT_EQ(ints.curves.size(), ints.touching.size());
    for (const auto& c : ints.curves) {
        // Between its samples a polyline stays near the intersection: the
        // middle of every segment, the closing one included, lies within 0.35
        // of the segment's length of both surfaces (the sag of an arc of up
        // to 140 degrees). A chord across a missing piece of the curve
        // leaves them.
        if (segments && c->GetKind() == CurvePolyline) {
            const auto& pl = static_cast<const Polyline3d&>(*c);
            const auto& pts = pl.points;
            const size_t n = pts.size();
            // An open polyline of n points has n - 1 segments; a closed one gets one more, from
            // the last point back to the first. For 128 closed points that is 128 segments. Two
            // closed points are left at one segment, since the way back would repeat it. Writing i
            // + 1 < n rather than i < n - 1 matters for an empty list, where the unsigned n - 1
            // would wrap round.
            for (size_t i = 0; i + 1 < n || (pl.closed && i < n && n > 2); ++i) {
                const Point3d& p = pts[i];
                const Point3d& q = pts[(i + 1) % n];
                const Point3d mid = V((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
                const double len = std::sqrt(DistanceSquared(p, q));
                // An arc of angle a sags by tan(a / 4) / 2 of its chord, and 140 degrees gives
                // 0.7002 / 2 = 0.35. The bound grows with the segment, so it accepts coarse
                // sampling; the tight check is the one on the vertices below.
                EXPECT_LE(std::max(a(mid), b(mid)), 0.35 * len + kOnSurface)
                    << what << " segment " << i << " of " << n;
            }
        }
        for (const Point3d& p : PointsOf(*c)) {
            // Asked before the distances, because std::max(0.0, x) in the distance functions
            // returns 0 for a NaN x and so does not carry it through.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << what;
            // An absolute bound, made for models of unit size. The tests that scale their model
            // compare with kOnSurface * s instead of calling this helper.
            EXPECT_LT(a(p), kOnSurface) << what;
            EXPECT_LT(b(p), kOnSurface) << what;
        }
    }
}

// The ASSERT macros can only be used in functions that return void, so the kind is checked with
// EXPECT_EQ here. The reference points into the intersector's curve list and is good for as long
// as that curve lives.
const Circle3d& AsCircle(const std::unique_ptr<Curve3d>& c) {
    EXPECT_EQ(c->GetKind(), CurveCircle);
    return static_cast<const Circle3d&>(*c);
}
const Polyline3d& AsPolyline(const std::unique_ptr<Curve3d>& c) {
    EXPECT_EQ(c->GetKind(), CurvePolyline);
    return static_cast<const Polyline3d&>(*c);
}

// --- torus / cylinder -------------------------------------------------------

struct CylinderRow {
    const char* name;
    Point3d origin;
    Vector3d dir;
    double radius;
    // What Compute has to return. In this table false goes with empty kinds and touching strings.
    bool result;
    // Expected kinds in order (c circle, p polyline, o point); touching flags.
    const char* kinds;
    // One letter for each letter of kinds, read with the same index: t for a touching curve, - for
    // a crossing one. Both strings must be kept equally long when a row is added.
    const char* touching;
};

// The torus has R 3 and r 1, so a coaxial cylinder touches it at radius 3 + 1 = 4 or 3 - 1 = 2,
// crosses it in between and misses it at 5. The resting cylinders run along y with their nearest
// line at height 1 or -1, where the torus has its flat circle of radius 3: at x 1 the line meets
// that circle at y = +-sqrt(8), two points; at x 3 it meets it once; at x 5 it passes outside.
const CylinderRow kCylinderRows[] = {
    {"coaxial outer equator", V(0, 0, 5), V(0, 0, 1), 4.0, true, "c", "t"},
    {"coaxial inner equator", V(0, 0, -2), V(0, 0, -1), 2.0, true, "c", "t"},
    {"coaxial crossing", V(0, 0, 1), V(0, 0, 1), 3.5, true, "cc", "--"},
    {"coaxial outside", V(0, 0, 1), V(0, 0, 1), 5.0, false, "", ""},
    {"tangent tube", V(3, -1, 0), V(0, 1, 0), 1.0, true, "cp", "t-"},
    {"resting, two points", V(1, 7, 1.5), V(0, 1, 0), 0.5, true, "oo", "tt"},
    {"resting on the rim", V(3, 7, -1.5), V(0, 1, 0), 0.5, true, "o", "t"},
    {"resting beside", V(5, 7, 1.5), V(0, 1, 0), 0.5, false, "", ""},
    {"above", V(1, 0, 2), V(0, 1, 0), 0.5, false, "", ""},
    {"axis origin at the centre", V(0, 0, 0), V(0, 0, 1), 3.5, true, "cc", "--"},
};

// Checks the order of the results too: where a cylinder fits the tube, the touching circle has to
// come before the crossing polyline.
TEST(IntsTorusCylinder3d, KnownTopologies) {
    for (const Placement& pl : kPlacements) {
        for (const CylinderRow& row : kCylinderRows) {
            const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 3.0, 1.0);
            const Cylinder3d cyl(Line3d(pl.Pt(row.origin), pl.Dir(Unit(row.dir))), row.radius);
            IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
            EXPECT_EQ(ints.Compute(), row.result) << row.name;
            const std::string kinds = row.kinds, touch = row.touching;
            // Has to be an ASSERT, as the loop below indexes curves and touching by the length of
            // kinds. When it fails, the remaining rows and placements are not run.
            ASSERT_EQ(ints.curves.size(), kinds.size()) << row.name;
            for (size_t i = 0; i < kinds.size(); ++i) {
                const int kind = ints.curves[i]->GetKind();
                EXPECT_EQ(kind, kinds[i] == 'c'   ? CurveCircle
                                : kinds[i] == 'p' ? CurvePolyline
                                                  : CurvePoint)
                    << row.name << " " << i;
                EXPECT_EQ(ints.touching[i], touch[i] == 't') << row.name << " " << i;
            }
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return TorusDist(torus, p); },
                [&](const Point3d& p) { return CylinderDist(cyl, p); }, row.name);
        }
    }
}

TEST(IntsTorusCylinder3d, ExactShapesOfTheClosedForms) {
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    {
        const Cylinder3d cyl(Line3d(V(0, 0, 1), V(0, 0, 1)), 3.5);
        IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
        ASSERT_TRUE(ints.Compute());
        // At radius 3.5 the meridian circle about radius 3 is met at heights +-sqrt(1 - 0.5 *
        // 0.5), about 0.866. The upper circle comes first, although the cylinder's origin lies
        // above both.
        const double h = std::sqrt(1.0 - 0.25);
        EXPECT_NEAR(AsCircle(ints.curves[0]).centre.z, h, 1e-12);
        EXPECT_NEAR(AsCircle(ints.curves[1]).centre.z, -h, 1e-12);
        EXPECT_DOUBLE_EQ(AsCircle(ints.curves[0]).radius, 3.5);
    }
    {
        // Axis along y through (3, 0, 0) with the tube's own radius: the cylinder wraps the tube
        // there and touches it along the meridian circle at y 0, centre (3, 0, 0), radius 1. The
        // cylinder goes on and meets the ring again in the closed polyline.
        const Cylinder3d cyl(Line3d(V(3, -1, 0), V(0, 1, 0)), 1.0);
        IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
        ASSERT_TRUE(ints.Compute());
        const Circle3d& c = AsCircle(ints.curves[0]);
        // A squared distance under 1e-24 is a distance under 1e-12, the bound used for the heights
        // above.
        EXPECT_NEAR(DistanceSquared(c.centre, V(3, 0, 0)), 0.0, 1e-24);
        EXPECT_DOUBLE_EQ(c.radius, 1.0);
        const Polyline3d& p = AsPolyline(ints.curves[1]);
        EXPECT_EQ(p.points.size(), 128u);
        EXPECT_TRUE(p.closed);
    }
    {
        // An axis origin at the centre is on the axis: the same two circles
        // as for any other origin on it.
        const Cylinder3d cyl(Line3d(V(0, 0, 0), V(0, 0, 1)), 3.5);
        IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
        ASSERT_TRUE(ints.Compute());
        ASSERT_EQ(ints.curves.size(), 2u);
        const double h = std::sqrt(1.0 - 0.25);
        EXPECT_NEAR(AsCircle(ints.curves[0]).centre.z, h, 1e-12);
        EXPECT_NEAR(AsCircle(ints.curves[1]).centre.z, -h, 1e-12);
        EXPECT_DOUBLE_EQ(AsCircle(ints.curves[1]).radius, 3.5);
    }
}

TEST(IntsTorusCylinder3d, EqualRadiiAndAxisThroughTheCentre) {
    // Perpendicular axes, equal radii, axis in the mid-plane: at distance 2
    // from the centre and through the centre itself.
    for (double d : {2.0, 0.0, 3.5}) {
        // Both surfaces reach exactly height 1. The cylinder's top line x = d meets the torus's
        // top circle of radius 3 at y = +-sqrt(9 - d * d) when d is below 3, for d 2 at +-sqrt(5).
        // The two surfaces share a tangent plane there, so branches of the intersection can meet.
        // For d 3.5 the line passes outside the circle and there is no such point.
        const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
        const Cylinder3d cyl(Line3d(V(d, 5, 0), V(0, -1, 0)), 1.0);
        IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
        EXPECT_TRUE(ints.Compute()) << d;
        // In these configurations the results are expected as open polylines, so ExpectOnBoth
        // measures no closing segment for them.
        for (const auto& c : ints.curves) EXPECT_FALSE(AsPolyline(c).closed);
        ExpectOnBoth(
            ints, [&](const Point3d& p) { return TorusDist(torus, p); },
            [&](const Point3d& p) { return CylinderDist(cyl, p); }, "equal radii");
    }
}

TEST(IntsTorusCylinder3d, SpindleKeepsTheSheetOfItsSign) {
    // With r 1.5 above |R| 1 the tube crosses the axis, at height sqrt(1.5 * 1.5 - 1) = 1.118.
    // These two points split the surface: the outer sheet lies at least that far from the centre,
    // the inner one at most that far.
    const double ra = std::sqrt(1.5 * 1.5 - 1.0);
    for (double R : {1.0, -1.0}) {
        const Torus3d torus(V(0, 0, 0), V(0, 0, 1), R, 1.5);
        const Cylinder3d cyl(Line3d(V(0, 0, 0.3), V(1, 0, 0)), 0.4);
        IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
        EXPECT_TRUE(ints.Compute()) << R;
        for (const auto& c : ints.curves)
            for (const Point3d& p : PointsOf(*c)) {
                // TorusDist accepts both sheets and cannot tell them apart, but the distance from
                // the centre can: a positive major radius must give points of the outer sheet, a
                // negative one points of the inner.
                const double dist = Length(p);
                if (R > 0) { EXPECT_GT(dist, ra - kOnSurface); }
                if (R < 0) { EXPECT_LT(dist, ra + kOnSurface); }
            }
    }
}

// --- plane / torus ----------------------------------------------------------

TEST(IntsPlaneTorus3d, CirclesAcrossAndThroughTheAxis) {
    for (const Placement& pl : kPlacements) {
        const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 3.0, 1.0);
        // Takes the normal and a point in the local frame and places both, so a row reads the same
        // in each placement.
        auto plane = [&](Vector3d n, Point3d at) { return Plane3d(pl.Dir(Unit(n)), pl.Pt(at)); };
        struct Row {
            const char* name;
            Plane3d plane;
            // Expected circles in result order. Their number is also the expected count, and an
            // empty list means Compute must return false. At height 0.5 the circles have radii 3
            // +- sqrt(1 - 0.25), 3.866 and 2.134, with the outer one first.
            std::vector<double> radii;
            bool touching;
        } rows[] = {
            {"top", plane(V(0, 0, 1), V(0, 0, 1)), {3.0}, true},
            {"bottom, reversed normal", plane(V(0, 0, -1), V(0, 0, -1)), {3.0}, true},
            {"half height",
             plane(V(0, 0, 1), V(0, 0, 0.5)),
             {3.0 + std::sqrt(0.75), 3.0 - std::sqrt(0.75)},
             false},
            {"through the axis", plane(V(1, 0, 0), V(0, 0, 0)), {1.0, 1.0}, false},
            {"far above", plane(V(0, 0, 1), V(0, 0, 2.5)), {}, false},
        };
        for (const Row& row : rows) {
            IntsPlaneTorus3d ints(&row.plane, &torus, &kTol);
            EXPECT_EQ(ints.Compute(), !row.radii.empty()) << row.name;
            ASSERT_EQ(ints.curves.size(), row.radii.size()) << row.name;
            for (size_t i = 0; i < row.radii.size(); ++i) {
                EXPECT_NEAR(AsCircle(ints.curves[i]).radius, row.radii[i], 1e-9) << row.name;
                EXPECT_EQ(ints.touching[i], row.touching) << row.name;
            }
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return PlaneDist(row.plane, p); },
                [&](const Point3d& p) { return TorusDist(torus, p); }, row.name);
        }
    }
    // Through the axis: centres R along a x n, then opposite.
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    // Axis (0, 0, 1) cross normal (1, 0, 0) is (0, 1, 0), so the first centre is expected at y 3
    // and the second at y -3.
    const Plane3d plane(V(1, 0, 0), 0.0);
    IntsPlaneTorus3d ints(&plane, &torus, &kTol);
    ASSERT_TRUE(ints.Compute());
    EXPECT_NEAR(AsCircle(ints.curves[0]).centre.y, 3.0, 1e-12);
    EXPECT_NEAR(AsCircle(ints.curves[1]).centre.y, -3.0, 1e-12);
}

TEST(IntsPlaneTorus3d, InnerCircleLeftOutWhenItVanishes) {
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 0.5, 1.0);
    // At height 0.5 the circles would have radii 0.5 + 0.866 = 1.366 and 0.5 - 0.866 = -0.366. The
    // second does not exist as a circle and must not be reported.
    const Plane3d plane(V(0, 0, 1), 0.5);
    IntsPlaneTorus3d ints(&plane, &torus, &kTol);
    ASSERT_TRUE(ints.Compute());
    ASSERT_EQ(ints.curves.size(), 1u);
    EXPECT_NEAR(AsCircle(ints.curves[0]).radius, 0.5 + std::sqrt(0.75), 1e-12);
}

TEST(IntsPlaneTorus3d, SweptSectionsCloseIntoLoops) {
    for (const Placement& pl : kPlacements) {
        const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 3.0, 1.0);
        // The torus has R 3 and r 1, so its hole has radius 2. A plane along the axis at 1.5
        // passes through the hole and cuts two separate ovals; at 3 or 3.5 from the axis it misses
        // the hole and cuts one. A plane tilted slightly through the centre cuts one loop outside
        // the core circle and one inside it.
        struct Row {
            const char* name;
            Vector3d n;
            Point3d at;
            size_t loops;
        } rows[] = {
            {"flat, tilted through the tube everywhere", V(0.1, 0, 1), V(0, 0, 0), 2},
            {"steep, cutting both sides of the hole", V(1, 0, 0), V(1.5, 0, 0), 2},
            {"steep, one run wrapping through zero", V(1, 0, 0), V(3, 0, 0), 1},
            {"steep, one run inside the sweep", V(1, 0, 0), V(-3.5, 0, 0), 1},
            {"flat, one side of the tube", V(0.6, 0, 1), V(3.5, 0, 0.4), 1},
        };
        for (const Row& row : rows) {
            const Plane3d plane(pl.Dir(Unit(row.n)), pl.Pt(row.at));
            IntsPlaneTorus3d ints(&plane, &torus, &kTol);
            EXPECT_TRUE(ints.Compute()) << row.name;
            EXPECT_EQ(ints.curves.size(), row.loops) << row.name;
            // A closed polyline also has its closing segment measured in ExpectOnBoth, so a loop
            // closed across a gap would fail there.
            for (const auto& c : ints.curves) EXPECT_TRUE(AsPolyline(c).closed) << row.name;
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return PlaneDist(plane, p); },
                [&](const Point3d& p) { return TorusDist(torus, p); }, row.name);
        }
    }
}

TEST(IntsPlaneTorus3d, RegionBoxesRefineTheSweep) {
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    const Plane3d plane(V(1, 0, 0), 1.5);
    // The same section without a box, used as the yardstick for the number of points the box adds.
    IntsPlaneTorus3d coarse(&plane, &torus, &kTol);
    ASSERT_TRUE(coarse.Compute());
    size_t coarsePoints = 0;
    for (const auto& c : coarse.curves) coarsePoints += AsPolyline(c).points.size();

    // A box around the part of the section with y > 2.5.
    Box3d box{1.0, 2.5, -2.0, 2.0, 5.0, 2.0};
    IntsPlaneTorus3d fine(&plane, &torus, &kTol);
    // The intersector is given the address, so the box has to outlive the Compute call, and it
    // must be added before that call to have an effect.
    fine.regionBoxes.push_back(&box);
    ASSERT_TRUE(fine.Compute());
    size_t finePoints = 0;
    for (const auto& c : fine.curves) finePoints += AsPolyline(c).points.size();
    EXPECT_GT(finePoints, coarsePoints + 100);
    ExpectOnBoth(
        fine, [&](const Point3d& p) { return PlaneDist(plane, p); },
        [&](const Point3d& p) { return TorusDist(torus, p); }, "boxes");
    // In the box the chords keep within the tolerance of the curve (the
    // face classification decides sides on them): every chord's midpoint
    // lies on the plane and within the tolerance of the torus.
    size_t inBox = 0;
    for (const auto& c : fine.curves) {
        const auto& pts = AsPolyline(c).points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point3d m{0.5 * (pts[i].x + pts[i + 1].x), 0.5 * (pts[i].y + pts[i + 1].y),
                            0.5 * (pts[i].z + pts[i + 1].z)};
            // The box begins at y 2.5. Leaving a margin of 0.1 keeps out chords at its edge, where
            // one end may belong to the coarser sampling.
            if (m.y < 2.6) continue;
            ++inBox;
            // Far stricter than the 0.35 of a length in ExpectOnBoth. A chord of length L on an
            // arc of radius 1 sags by about L * L / 8, so staying within 1e-6 takes chords of
            // roughly 0.003.
            EXPECT_LE(TorusDist(torus, m), kTol.linear) << "chord " << i;
        }
    }
    // Makes sure the bound above was tested on a fair number of chords, not passed because none
    // lay in the box.
    EXPECT_GT(inBox, 100u);
}

// --- torus / sphere ---------------------------------------------------------

TEST(IntsTorusSphere3d, KnownTopologies) {
    for (const Placement& pl : kPlacements) {
        const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 2.0, 1.0);
        // The torus has R 2 and r 1. A centred sphere of radius 2 - 1 = 1 touches the inner
        // equator. A sphere of radius 1 centred on the core circle touches the tube along one
        // meridian circle, and a smaller one there stays inside and meets nothing. The last row's
        // centre is also 2 from the torus's centre, since sqrt(2 + 2) = 2, but off its mid-plane,
        // so it must not be taken for a centre on the core circle.
        struct Row {
            const char* name;
            Point3d centre;
            double radius;
            const char* kinds;  // c circle, p polyline
            // Read with the same index as kinds, so the two strings need equal length. Empty
            // strings mean that Compute must return false.
            const char* touching;
        } rows[] = {
            {"centred, crossing", V(0, 0, 0), 2.0, "cc", "--"},
            {"centred, touching the inner equator", V(0, 0, 0), 1.0, "c", "t"},
            {"on the axis above", V(0, 0, 1.5), 2.2, "cc", "--"},
            {"lying in the tube", V(0, 2, 0), 1.0, "c", "t"},
            {"inside the tube", V(2, 0, 0), 0.5, "", ""},
            {"round the tube", V(3, 0, 0), 1.0, "p", "-"},
            {"mid-plane, around the axis", V(0.5, 0, 0), 2.5, "pp", "--"},
            {"core distance off the plane", V(std::sqrt(2.0), 0, std::sqrt(2.0)), 1.0, "p", "-"},
        };
        for (const Row& row : rows) {
            const Sphere3d sphere(pl.Pt(row.centre), row.radius);
            IntsTorusSphere3d ints(&torus, &sphere, &kTol);
            const std::string kinds = row.kinds, touch = row.touching;
            EXPECT_EQ(ints.Compute(), !kinds.empty()) << row.name;
            ASSERT_EQ(ints.curves.size(), kinds.size()) << row.name;
            for (size_t i = 0; i < kinds.size(); ++i) {
                EXPECT_EQ(ints.curves[i]->GetKind(), kinds[i] == 'c' ? CurveCircle : CurvePolyline)
                    << row.name;
                EXPECT_EQ(ints.touching[i], touch[i] == 't') << row.name;
            }
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return TorusDist(torus, p); },
                [&](const Point3d& p) { return SphereDist(sphere, p); }, row.name);
        }
    }
}

TEST(IntsTorusSphere3d, CentredCirclesAndTheirScale) {
    // R = 2, r = 1, sphere of radius 2 at the centre: radius 1.75 at
    // heights +-sqrt(0.9375), upper first; the same model at 1/1000 scale
    // keeps two crossing circles.
    for (double s : {1.0, 1e-3}) {
        // Scaling the linear tolerance with the model keeps the question the same at both sizes.
        // At 1/1000 the radii are a few thousandths, and an unscaled tolerance would be a thousand
        // times coarser in proportion.
        const Tolerance tol{1e-6 * s, 1e-6};
        const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 2.0 * s, 1.0 * s);
        const Sphere3d sphere(V(0, 0, 0), 2.0 * s);
        IntsTorusSphere3d ints(&torus, &sphere, &tol);
        ASSERT_TRUE(ints.Compute());
        ASSERT_EQ(ints.curves.size(), 2u) << s;
        EXPECT_NEAR(AsCircle(ints.curves[0]).centre.z, std::sqrt(0.9375) * s, 1e-12);
        EXPECT_NEAR(AsCircle(ints.curves[1]).centre.z, -std::sqrt(0.9375) * s, 1e-12);
        // From rho^2 + z^2 = 4 and (rho - 2)^2 + z^2 = 1, subtracting gives 4 * rho = 7, so rho is
        // 1.75 and z^2 = 4 - 3.0625 = 0.9375.
        EXPECT_NEAR(AsCircle(ints.curves[0]).radius, 1.75 * s, 1e-12);
        EXPECT_FALSE(ints.touching[0]);
        EXPECT_FALSE(ints.touching[1]);
    }
}

// --- torus / cone -----------------------------------------------------------

TEST(IntsTorusCone3d, CoaxialAndSampledCones) {
    const double q = 0.7853981633974483;
    for (const Placement& pl : kPlacements) {
        const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 3.0, 1.0);
        // From the apex at height -3 a ruling at 45 degrees passes through the tube's centre at
        // radius 3, height 0, so it enters and leaves the tube: two circles. Turning the axis
        // round leaves the tube behind the apex, and the cone is one nappe, so nothing may be
        // found. From the centre, at 1.3 radians, the ruling passes 3 * cos(1.3) = 0.80 from the
        // tube's centre, less than r, and again gives two.
        struct Row {
            const char* name;
            Point3d apex;
            Vector3d axis;
            double half;
            int circles;  // -1: sampled, some polylines
        } rows[] = {
            {"coaxial, ruling crosses the tube twice", V(0, 0, -3), V(0, 0, 1), q, 2},
            {"coaxial, tube only behind the apex", V(0, 0, -3), V(0, 0, -1), q, 0},
            {"apex at the centre", V(0, 0, 0), V(0, 0, 1), 1.3, 2},
            {"tilted", V(1, 0.5, -3), Unit(V(0.2, 0.1, 1)), 0.6, -1},
            {"across the tube", V(3, -3, 0), V(0, 1, 0), 0.3, -1},
        };
        for (const Row& row : rows) {
            const Cone3d cone(pl.Pt(row.apex), pl.Dir(row.axis), row.half);
            IntsTorusCone3d ints(&torus, &cone, &kTol);
            const bool any = ints.Compute();
            // Coaxial rows have an exact count of circles. For the sampled rows just the kind and
            // the presence of a result are fixed, and the geometry is left to ExpectOnBoth.
            if (row.circles >= 0) {
                EXPECT_EQ(any, row.circles > 0) << row.name;
                ASSERT_EQ(ints.curves.size(), static_cast<size_t>(row.circles)) << row.name;
                for (const auto& c : ints.curves) EXPECT_EQ(c->GetKind(), CurveCircle);
            } else {
                EXPECT_TRUE(any) << row.name;
                for (const auto& c : ints.curves) EXPECT_EQ(c->GetKind(), CurvePolyline);
            }
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return TorusDist(torus, p); },
                [&](const Point3d& p) { return ConeDist(cone, p); }, row.name);
        }
    }
}

// --- torus / torus ----------------------------------------------------------

TEST(IntsTorusTorus, KnownTopologies) {
    for (const Placement& pl : kPlacements) {
        const Torus3d first(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), 3.0, 1.0);
        // The first torus spans radii 2 to 4. Touching outside: the second ring reaches in to 6.5
        // - 2 - 0.5 = 4. Touching inside: its tube ends at 4.5 - 3 + 0.5 = 2. The too thick row
        // has that distance as well, 2.5 - 1 + 0.5 = 2, but its opening of radius 0.5 cannot hold
        // a tube of radius 1, so the surfaces cross. With the axis turned towards the first torus,
        // the distance 6.5 gives no contact.
        struct Row {
            const char* name;
            Point3d centre;
            Vector3d axis;
            double R, r;
            // The expected touching flag follows from the letter: an o must be touching, a c must
            // not be. A single p stands for one or more closed polylines, so their number is not
            // compared.
            const char* kinds;  // c circle, o point, p polylines (any number)
        } rows[] = {
            {"coaxial, meridians crossing", V(0, 0, 1), V(0, 0, 1), 3.0, 1.0, "cc"},
            {"coaxial, meridians tangent", V(0, 0, 2), V(0, 0, -1), 3.0, 1.0, "cc"},
            {"perpendicular, touching outside", V(6.5, 0, 0), V(0, 1, 0), 2.0, 0.5, "o"},
            {"perpendicular, touching inside", V(4.5, 0, 0), V(0, 1, 0), 3.0, 0.5, "o"},
            {"inside distance, tube too thick", V(2.5, 0, 0), V(0, 1, 0), 1.0, 0.5, "p"},
            {"outside distance, axis towards", V(6.5, 0, 0), V(1, 0, 0), 2.0, 0.5, ""},
            {"concentric, crossing meridians", V(0, 0, 0), V(0, 0, 1), 3.5, 1.0, "cc"},
            {"parallel axes", V(4, 0, 0), V(0, 0, 1), 2.0, 1.0, "p"},
            {"crossed axes", V(3, 0, 0), V(1, 0, 0), 2.0, 0.5, "p"},
            {"crossed, general", V(2.5, 1, 0.3), Unit(V(1, 0.3, 0.2)), 1.5, 0.6, "p"},
            {"concentric, crossed axes", V(0, 0, 0), V(1, 0, 0), 3.0, 0.5, "p"},
            {"second centre on the first axis", V(0, 0, 0.5), V(1, 0, 0), 3.0, 0.5, "p"},
            {"apart", V(10, 0, 0), V(0, 1, 0), 2.0, 0.5, ""},
        };
        for (const Row& row : rows) {
            const Torus3d second(pl.Pt(row.centre), pl.Dir(row.axis), row.R, row.r);
            IntsTorusTorus ints(&first, &second, &kTol);
            const std::string kinds = row.kinds;
            EXPECT_EQ(ints.Compute(), !kinds.empty()) << row.name;
            if (kinds == "p") {
                EXPECT_FALSE(ints.curves.empty()) << row.name;
                for (const auto& c : ints.curves) {
                    EXPECT_TRUE(AsPolyline(c).closed) << row.name;
                    EXPECT_FALSE(ints.touching[0]);
                }
            } else {
                ASSERT_EQ(ints.curves.size(), kinds.size()) << row.name;
                for (size_t i = 0; i < kinds.size(); ++i) {
                    EXPECT_EQ(ints.curves[i]->GetKind(), kinds[i] == 'c' ? CurveCircle : CurvePoint)
                        << row.name;
                    EXPECT_EQ(ints.touching[i], kinds[i] == 'o') << row.name;
                }
            }
            // The general sweep keeps a root in its slot only as far as the
            // solver's slot order follows the curve: segments are checked on
            // the parallel sweep and on a crossing whose slots stay put.
            const std::string name = row.name;
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return TorusDist(first, p); },
                [&](const Point3d& p) { return TorusDist(second, p); }, row.name,
                name == "parallel axes" || name == "crossed axes");
        }
    }
}

TEST(IntsTorusTorus, CoaxialCircleShapes) {
    const Torus3d first(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    const Torus3d second(V(0, 0, 1), V(0, 0, 1), 3.0, 1.0);
    IntsTorusTorus ints(&first, &second, &kTol);
    ASSERT_TRUE(ints.Compute());
    ASSERT_EQ(ints.curves.size(), 2u);
    std::vector<double> radii;
    for (const auto& c : ints.curves) {
        // The meridian circles of radius 1 are centred at radius 3, heights 0 and 1. They cross
        // halfway, at height 0.5, and sqrt(1 - 0.25) = 0.866 to either side of radius 3.
        EXPECT_NEAR(AsCircle(c).centre.z, 0.5, 1e-12);
        // Either direction along the axis will do for the circle's normal.
        EXPECT_NEAR(std::fabs(AsCircle(c).normal.z), 1.0, 1e-12);
        radii.push_back(AsCircle(c).radius);
    }
    // The order of the two circles is not part of this check.
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(radii[0], 3.0 - std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(radii[1], 3.0 + std::sqrt(0.75), 1e-12);
}

TEST(IntsTorusTorus, OuterTouchingPointAndItsNearMiss) {
    const Torus3d first(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    // The second ring lies in the plane y = 0 and reaches in to x = 6.5 - 2 - 0.5 = 4, just where
    // the first torus ends, so the one common point is (4, 0, 0).
    const Torus3d touching(V(6.5, 0, 0), V(0, 1, 0), 2.0, 0.5);
    IntsTorusTorus ints(&first, &touching, &kTol);
    ASSERT_TRUE(ints.Compute());
    ASSERT_EQ(ints.curves.size(), 1u);
    const Point3d& p = static_cast<const PointCrv3d&>(*ints.curves[0]).point;
    EXPECT_NEAR(DistanceSquared(p, V(4, 0, 0)), 0.0, 1e-24);
    // Just overlapping: the refined sweep finds the small loop, on both.
    const Torus3d near(V(6.5 - 2e-5, 0, 0), V(0, 1, 0), 2.0, 0.5);
    IntsTorusTorus overlap(&first, &near, &kTol);
    overlap.Compute();
    ExpectOnBoth(
        overlap, [&](const Point3d& q) { return TorusDist(first, q); },
        [&](const Point3d& q) { return TorusDist(near, q); }, "near miss", false);
}

TEST(IntsTorusTorus, CrossedToriOfEveryModelSize) {
    // Lengths and the linear tolerance grow with s while the axes stay the same, so the surfaces
    // keep their relative position. The bound on the points goes from 1e-8 at the smallest size to
    // 1e-4 at the largest.
    for (double s : {0.01, 1.0, 30.0, 100.0}) {
        const Tolerance tol{1e-6 * s, 1e-6};
        const Torus3d first(V(0, 0, 0), V(0, 0, 1), 3 * s, 1 * s);
        const Torus3d second(V(2.5 * s, 1 * s, 0.3 * s), Unit(V(1, 0.3, 0.2)), 1.5 * s, 0.6 * s);
        IntsTorusTorus ints(&first, &second, &tol);
        EXPECT_TRUE(ints.Compute()) << s;
        EXPECT_GE(ints.curves.size(), 2u) << s;
        for (const auto& c : ints.curves)
            for (const Point3d& p : PointsOf(*c)) {
                EXPECT_LT(TorusDist(first, p), kOnSurface * s) << s;
                EXPECT_LT(TorusDist(second, p), kOnSurface * s) << s;
            }
    }
}

TEST(TorusPairs, TracedPairsOfEveryModelSize) {
    // The same configuration at several sizes gives as many curves, each on
    // both surfaces at its size.
    size_t atUnit[2] = {0, 0};
    // Size 1 has to stay first: its pass stores the curve counts in atUnit that the other sizes
    // are compared with.
    for (double s : {1.0, 0.01, 100.0, 1000.0}) {
        const Tolerance tol{1e-6 * s, 1e-6};
        const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3 * s, 1 * s);
        const Cylinder3d cyl(Line3d(V(3 * s, 0, 0), Unit(V(0, 1, 0.2))), 0.6 * s);
        // The apex scales with the model, the half angle does not, as an angle has no size.
        const Cone3d cone(V(3 * s, 0, -3 * s), V(0, 0, 1), 0.3);
        IntsTorusCylinder3d a(&torus, &cyl, &tol);
        IntsTorusCone3d b(&torus, &cone, &tol);
        EXPECT_TRUE(a.Compute()) << s;
        EXPECT_TRUE(b.Compute()) << s;
        if (s == 1.0) {
            atUnit[0] = a.curves.size();
            atUnit[1] = b.curves.size();
        }
        EXPECT_EQ(a.curves.size(), atUnit[0]) << s;
        EXPECT_EQ(b.curves.size(), atUnit[1]) << s;
        // The casts give both intersectors one element type for the list, and the pointer
        // comparison further down then picks the distance function that belongs to the pair.
        for (const SurfaceSurfaceIntersector* ints : {static_cast<SurfaceSurfaceIntersector*>(&a),
                                                      static_cast<SurfaceSurfaceIntersector*>(&b)})
            for (const auto& c : ints->curves)
                for (const Point3d& p : PointsOf(*c)) {
                    EXPECT_LT(TorusDist(torus, p), kOnSurface * s) << s;
                    EXPECT_LT(ints == &a ? CylinderDist(cyl, p) : ConeDist(cone, p), kOnSurface * s)
                        << s;
                }
    }
}

// --- random configurations --------------------------------------------------

// One draw a statement: the order in which a call's arguments are evaluated
// differs between compilers, and with it the random cases.
struct Rng {
    // The fixed seed makes a run repeatable. The draws form one sequence shared by all cases, so
    // adding, removing or moving a draw changes the configurations that come after it. The
    // standard fixes the generator's numbers but not how uniform_real_distribution maps them, so
    // cases may differ between standard libraries.
    std::mt19937 gen{20261219};
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    Vector3d Dir() {
        for (;;) {
            Vector3d v = Near(1.0);
            // Vectors for which Normalize gives 0.1 or less are drawn again, so no direction comes
            // from a nearly zero vector. A call can therefore use more than three numbers of the
            // sequence.
            if (Normalize(v) > 0.1) return v;
        }
    }
    Point3d Near(double s) {
        const double x = U(-s, s);
        const double y = U(-s, s);
        const double z = U(-s, s);
        return V(x, y, z);
    }
};

TEST(TorusPairs, RandomConfigurationsLieOnBothSurfaces) {
    Rng rng;
    // Results per pair kind, so that the check is not vacuous.
    int found[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 40; ++i) {
        // The ranges keep r below R, so the tube does not reach the axis here; the thick torus has
        // its own test above.
        const double R = rng.U(1.5, 4.0), r = rng.U(0.3, 1.4);
        const Point3d centre = rng.Near(2);
        // The major radius is negated in cases 0, 7, 14 and so on, six of the 40. The ranges drawn
        // below still use the positive R.
        const Torus3d torus(centre, rng.Dir(), i % 7 == 0 ? -R : R, r);
        const std::string tag = "case " + std::to_string(i);
        auto onTorus = [&](const Point3d& p) { return TorusDist(torus, p); };
        {
            Vector3d n = rng.Dir();
            // Every fifth plane holds the axis direction exactly or is across it.
            if (i % 5 == 1) Cross(torus.axis, rng.Dir(), n), Normalize(n);
            if (i % 5 == 2) n = torus.axis;
            Vector3d off;
            // The plane is shifted along its normal by up to the outer radius either way. Across
            // the axis, a shift beyond r already misses the torus, so some cases rightly give no
            // curve.
            const Plane3d plane(n, Add(torus.centre, Scale(rng.U(-R - r, R + r), n, off), off));
            IntsPlaneTorus3d ints(&plane, &torus, &kTol);
            ints.Compute();
            ExpectOnBoth(
                ints, [&](const Point3d& p) { return PlaneDist(plane, p); }, onTorus,
                "plane " + tag);
            found[0] += ints.curves.empty() ? 0 : 1;
        }
        {
            Point3d c = Add(torus.centre, rng.Near(R + r), c);
            if (i % 6 == 3) c = torus.centre;  // centred
            const Sphere3d sphere(c, rng.U(0.3, 2 * R));
            IntsTorusSphere3d ints(&torus, &sphere, &kTol);
            ints.Compute();
            ExpectOnBoth(
                ints, onTorus, [&](const Point3d& p) { return SphereDist(sphere, p); },
                "sphere " + tag);
            found[1] += ints.curves.empty() ? 0 : 1;
        }
        {
            Point3d o = Add(torus.centre, rng.Near(R), o);
            if (i % 6 == 4) o = torus.centre;  // axis through the centre
            Vector3d d = rng.Dir();
            // The cylinder is parallel to the torus's axis here, but its origin was drawn freely,
            // so it is in general not coaxial.
            if (i % 6 == 5) d = torus.axis;
            const Cylinder3d cyl(Line3d(o, d), rng.U(0.2, R + r));
            IntsTorusCylinder3d ints(&torus, &cyl, &kTol);
            ints.Compute();
            ExpectOnBoth(
                ints, onTorus, [&](const Point3d& p) { return CylinderDist(cyl, p); },
                "cylinder " + tag);
            found[2] += ints.curves.empty() ? 0 : 1;
        }
        {
            Point3d a = Add(torus.centre, rng.Near(R + r), a);
            if (i % 6 == 0) a = torus.centre;  // apex at the centre
            const Vector3d axis = rng.Dir();
            // The half angle stays well short of a right angle, 1.571, where the cone would
            // flatten into a plane.
            const Cone3d cone(a, axis, rng.U(0.15, 1.3));
            IntsTorusCone3d ints(&torus, &cone, &kTol);
            ints.Compute();
            ExpectOnBoth(
                ints, onTorus, [&](const Point3d& p) { return ConeDist(cone, p); }, "cone " + tag);
            found[3] += ints.curves.empty() ? 0 : 1;
        }
        {
            Point3d c = Add(torus.centre, rng.Near(R), c);
            Vector3d axis = rng.Dir();
            if (i % 6 == 1) c = torus.centre;  // concentric
            if (i % 6 == 2) {
                Vector3d up;
                Add(torus.centre, Scale(rng.U(-r, r), torus.axis, up), c);  // on the axis
            }
            // Cases 7, 19 and 31 satisfy both i % 6 == 1 and i % 4 == 3, and so give coaxial,
            // concentric tori. The centre moved along the axis needs an even i and parallel axes
            // an odd one, so these two do not combine.
            if (i % 4 == 3) axis = torus.axis;  // parallel axes
            const double major = rng.U(1.0, 3.5);
            const Torus3d other(c, axis, major, rng.U(0.3, 1.2));
            IntsTorusTorus ints(&torus, &other, &kTol);
            ints.Compute();
            // Vertices only: the general sweep may change slots along a curve, as described in
            // KnownTopologies, and the segment check would then measure jumps.
            ExpectOnBoth(
                ints, onTorus, [&](const Point3d& p) { return TorusDist(other, p); },
                "torus " + tag, false);
            found[4] += ints.curves.empty() ? 0 : 1;
        }
    }
    // The loop ignores what Compute returns, and an empty result passes ExpectOnBoth. This floor,
    // 10 of 40 cases for each kind of pair, is what notices an intersector that stops finding
    // curves.
    for (int k = 0; k < 5; ++k) EXPECT_GE(found[k], 10) << "pair kind " << k;
}

}  // namespace

namespace {

// The factory hands every torus pair to its intersector, torus first where
// the pair stores it so, and the result is the pair's geometry.
TEST(TorusPairs, FactoryRunsEveryTorusPair) {
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    const Plane3d plane(Unit(V(0.3, 0, 1)), 0.2);
    const Sphere3d sphere(V(3, 0, 0.5), 1.0);
    const Cylinder3d cylinder(Line3d(V(3, 0, 0), Unit(V(0, 1, 0.2))), 0.6);
    const Cone3d cone(V(3, 0, -3), V(0, 0, 1), 0.3);
    const Torus3d other(V(3, 0, 0), V(1, 0, 0), 2.0, 0.5);
    const struct {
        // The surface passed first to Create, with the torus second. The factory expects the lower
        // surface type in front, and a row added here has to respect that.
        const Surface3d* lower;
        // The functions capture the surfaces above by reference, so those must be declared before
        // the table and outlive it.
        DistFn dist;
    } rows[] = {
        {&plane, [&](const Point3d& p) { return PlaneDist(plane, p); }},
        {&sphere, [&](const Point3d& p) { return SphereDist(sphere, p); }},
        {&cylinder, [&](const Point3d& p) { return CylinderDist(cylinder, p); }},
        {&cone, [&](const Point3d& p) { return ConeDist(cone, p); }},
        {&other, [&](const Point3d& p) { return TorusDist(other, p); }},
    };
    for (const auto& row : rows) {
        auto ints = SurfaceSurfaceIntersector::Create(*row.lower, torus, &kTol);
        ASSERT_TRUE(ints) << row.lower->GetType();
        // A result is required from each row, so the surfaces are placed to meet the torus; the
        // sphere, for one, is centred inside the tube with the tube's own radius.
        EXPECT_TRUE(ints->Compute()) << row.lower->GetType();
        ExpectOnBoth(
            *ints, row.dist, [&](const Point3d& p) { return TorusDist(torus, p); },
            "factory " + std::to_string(row.lower->GetType()),
            row.lower->GetType() != SurfaceTorus);
    }
}

}  // namespace
