// Closed-form and sampled cases of the cylinder/cylinder, cylinder/cone and
// cone/cone pairs, with the numbers derived by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "QuadricCheck.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConeCone3d.h"
#include "intersect/IntsCylinderCone3d.h"
#include "intersect/IntsCylinderCylinder3d.h"

using namespace qcheck;

namespace {
const Tolerance kTol{1e-6, 1e-7};
const Vector3d kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// The cast is unchecked, so a caller has to know from its setup which curve kind sits at index i.
// Only the index is guarded: `at` throws when it is out of range. The reference points into
// ints.curves and lives no longer than that curve does.
template <class T>
const T& As(const SurfaceSurfaceIntersector& ints, size_t i) {
    return static_cast<const T&>(*ints.curves.at(i));
}

// A wrong kind is reported with EXPECT_EQ because the ASSERT macros need a function returning
// void. The cast therefore still runs after a mismatch.
const Polyline3d& Poly(const SurfaceSurfaceIntersector& ints, size_t i) {
    EXPECT_EQ(ints.curves.at(i)->GetKind(), CurvePolyline);
    return static_cast<const Polyline3d&>(*ints.curves.at(i));
}

// Parallel cylinders reduce to two circles in a cross-section. They are compared by gap against ra
// + rb and |ra - rb|: for radii 3 and 1, a gap of 2 is the inner tangency and 1 is nested.
TEST(IntsCylinderCylinder3d, ParallelAxes) {
    struct Case {
        double ra, rb, gap;
        // The return value and the number of curves are separate results. Two coincident cylinders
        // return true with an empty curve list, so an empty list alone does not mean the surfaces
        // are apart.
        bool answer;
        int count;
        bool touch;
    } cases[] = {
        {1, 1, 2, true, 1, true},    // outer tangency
        {1, 1, 1, true, 2, false},   // two crossings
        {3, 1, 2, true, 1, true},    // inner tangency
        {1, 3, 2, true, 1, true},    // inner tangency, B the big one
        {3, 1, 1, false, 0, false},  // nested
        {1, 1, 2.5, false, 0, false},
        {1, 1, 0, true, 0, false},   // one cylinder twice: no curve
    };
    for (const Case& c : cases) {
        const Cylinder3d a(Line3d(Point3d{0, 0, 0}, kZ), c.ra);
        // B's axis point is raised by 5 along the common direction, which leaves the gap at c.gap.
        // The result must not depend on where along its axis a cylinder is anchored.
        const Cylinder3d b(Line3d(Point3d{c.gap, 0, 5}, kZ), c.rb);
        IntsCylinderCylinder3d ints(&a, &b, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.ra << " " << c.rb << " " << c.gap;
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), CurveLine);
            // The flag list runs parallel to the curve list, so index i addresses the same result
            // in both.
            EXPECT_EQ(ints.touching[i], c.touch);
        }
        ExpectOnBoth(ints, Of(a), Of(b), 1e-12, "parallel cylinders");
    }
    // Axes 1 apart: origins at 0.5 along w and +-sqrt(0.75) along dA x w, + first.
    const Cylinder3d a(Line3d(Point3d{0, 0, 0}, kZ), 1.0), b(Line3d(Point3d{1, 0, 0}, kZ), 1.0);
    IntsCylinderCylinder3d two(&a, &b, &kTol);
    two.Compute();
    EXPECT_NEAR(As<Line3d>(two, 0).origin.x, 0.5, 1e-15);
    EXPECT_NEAR(As<Line3d>(two, 0).origin.y, std::sqrt(0.75), 1e-15);
    EXPECT_NEAR(As<Line3d>(two, 1).origin.y, -std::sqrt(0.75), 1e-15);
    // Radii 3 and 1, 2 apart: the line 3 from A's axis towards B's.
    const Cylinder3d big(Line3d(Point3d{0, 0, 0}, kZ), 3.0), small(Line3d(Point3d{2, 0, 0}, kZ), 1.0);
    IntsCylinderCylinder3d inner(&big, &small, &kTol);
    inner.Compute();
    EXPECT_NEAR(As<Line3d>(inner, 0).origin.x, 3.0, 1e-15);
}

// Perpendicular axes 3 apart with radii 2 and 1 meet in one point, since 2 + 1 = 3. That point is
// 2 from the first axis towards the second, at x = 2. Equal radii with crossing axes give two
// ellipses instead.
TEST(IntsCylinderCylinder3d, CrossingTouchAndEqualEllipses) {
    const Cylinder3d a(Line3d(Point3d{0, 0, 0}, kZ), 2.0);
    const Cylinder3d b(Line3d(Point3d{3, 0, 0}, kY), 1.0);
    IntsCylinderCylinder3d touch(&a, &b, &kTol);
    EXPECT_TRUE(touch.Compute());
    ASSERT_EQ(touch.curves.size(), 1u);
    EXPECT_TRUE(touch.touching[0]);
    EXPECT_NEAR(As<PointCrv3d>(touch, 0).point.x, 2.0, 1e-15);

    struct Case {
        // For radius r and axes crossing at an angle t, the semi-major axes are r / sin(t / 2) and
        // r / cos(t / 2), in that order. At 60 degrees with r = 1 they are 1 / 0.5 = 2 and 1 /
        // 0.866 = 1.155; at 90 degrees both are sqrt(2).
        double angle, majorP, majorQ;
    } cases[] = {
        {kPi / 2.0, std::sqrt(2.0), std::sqrt(2.0)},
        {kPi / 3.0, 2.0, 2.0 / std::sqrt(3.0)},
    };
    for (const Case& c : cases) {
        const Cylinder3d e1(Line3d(Point3d{1, 2, 3}, kZ), 1.0);
        const Cylinder3d e2(Line3d(Point3d{1, 2, 3}, Vector3d{std::sin(c.angle), 0, std::cos(c.angle)}), 1.0);
        IntsCylinderCylinder3d ints(&e1, &e2, &kTol);
        EXPECT_TRUE(ints.Compute());
        ASSERT_EQ(ints.curves.size(), 2u);
        EXPECT_NEAR(As<Ellipse3d>(ints, 0).semiMajor, c.majorP, 1e-12);
        EXPECT_NEAR(As<Ellipse3d>(ints, 1).semiMajor, c.majorQ, 1e-12);
        // The ellipses are centred where the axes cross, at (1, 2, 3).
        EXPECT_NEAR(As<Ellipse3d>(ints, 0).centre.z, 3.0, 1e-12);
        ExpectOnBoth(ints, Of(e1), Of(e2), 1e-9, "equal cylinders");
    }
}

// A thin cylinder that passes wholly through a thick one leaves two closed loops, one where it
// enters and one where it leaves. One that is only partly inside has limited angle ranges instead,
// and each range gives two open curves.
TEST(IntsCylinderCylinder3d, ThroughAndPartialCrossings) {
    const Cylinder3d big(Line3d(Point3d{0, 0, 0}, kZ), 2.0);
    const Cylinder3d through(Line3d(Point3d{0, 0, 1}, kX), 1.0);
    IntsCylinderCylinder3d ints(&big, &through, &kTol);
    EXPECT_TRUE(ints.Compute());
    ASSERT_EQ(ints.curves.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Poly(ints, i).closed);
        EXPECT_EQ(Poly(ints, i).points.size(), 32u);
    }
    ExpectOnBoth(ints, Of(big), Of(through), 1e-9, "through");

    // Both sides are tried because the offset sign decides whether the valid angles lie round 0 or
    // round pi. The surfaces cross only partly since 2.5 lies between 2 - 1 and 2 + 1.
    for (double side : {-1.0, 1.0}) {
        // Axis lines 2.5 apart: the small cylinder passes partly through.
        const Cylinder3d bigShifted(Line3d(Point3d{0, 0, 0}, kZ), 2.0);
        const Cylinder3d moved(Line3d(Point3d{0, 2.5 * side, 0}, kX), 1.0);
        CrossingFrame f;
        // The frame is set up with the smaller cylinder first, so the ranges below are angles on
        // the cylinder of radius 1.
        IntsCylinderCylinder3d::SetUpCrossing(f, moved.axis.direction, bigShifted.axis.direction,
                                              moved.axis.origin, bigShifted.axis.origin, 1.0, 2.0);
        int count = 0;
        double r1[2], r2[2];
        IntsCylinderCylinder3d::CrossingRanges(f, count, r1, r2);
        EXPECT_EQ(IntsCylinderCylinder3d::ClassifyCrossing(f), 1);
        // The small cylinder is inside the big one where 2.5 plus or minus cos(angle) is at most
        // 2, so |cos(angle)| must reach 0.5. With c1 negative that is the arc within pi / 3 of
        // zero, which fits in a single range.
        if (f.c1 < 0) {
            ASSERT_EQ(count, 1);
            EXPECT_NEAR(r1[0], -kPi / 3.0, 1e-12);
            EXPECT_NEAR(r1[1], kPi / 3.0, 1e-12);
        } else {
            // Here the same arc is centred on pi, from 2 pi / 3 to 4 pi / 3, and it comes back as
            // two ranges that share the end pi.
            ASSERT_EQ(count, 2);
            EXPECT_NEAR(r1[0], 2.0 * kPi / 3.0, 1e-12);
            EXPECT_NEAR(r1[1], kPi, 1e-12);
            EXPECT_NEAR(r2[0], kPi, 1e-12);
            EXPECT_NEAR(r2[1], 4.0 * kPi / 3.0, 1e-12);
        }
        IntsCylinderCylinder3d sampled(&bigShifted, &moved, &kTol);
        EXPECT_TRUE(sampled.Compute());
        // Each angle range yields two curves, so the split at pi doubles the curve count from 2 to
        // 4. The intersector is given the big cylinder first here, the reverse of the frame's
        // order, and must reach the same ranges.
        ASSERT_EQ(sampled.curves.size(), static_cast<size_t>(2 * count));
        for (size_t i = 0; i < sampled.curves.size(); ++i) {
            EXPECT_FALSE(Poly(sampled, i).closed);
            EXPECT_EQ(Poly(sampled, i).points.size(), 32u);
        }
        ExpectOnBoth(sampled, Of(bigShifted), Of(moved), 1e-9, "partial");
    }
}

// The cone has a single nappe opening along its axis, so a coaxial cylinder meets it in one
// circle. For radius 1 and a half angle of 30 degrees that circle is at height 1 / tan(30
// degrees), about 1.732.
TEST(IntsCylinderCone3d, CoaxialAndParallel) {
    const double alpha = kPi / 6.0;
    const Cone3d cone(Point3d{0, 0, 0}, kZ, alpha);
    const Cylinder3d coaxial(Line3d(Point3d{0, 0, -4}, kZ), 1.0);
    IntsCylinderCone3d c1(&coaxial, &cone, &kTol);
    EXPECT_TRUE(c1.Compute());
    ASSERT_EQ(c1.curves.size(), 1u);
    EXPECT_NEAR(As<Circle3d>(c1, 0).centre.z, 1.0 / std::tan(alpha), 1e-14);
    // A zero margin demands the cylinder's own radius, not one recomputed from the cone.
    EXPECT_NEAR(As<Circle3d>(c1, 0).radius, 1.0, 0.0);

    // The apex is 0.4 from this axis and so inside the radius 1. Each ruling of the cone then
    // leaves the cylinder once, which makes the intersection one closed loop.
    const Cylinder3d parallel(Line3d(Point3d{0.4, 0, 0}, kZ), 1.0);
    IntsCylinderCone3d c2(&parallel, &cone, &kTol);
    EXPECT_TRUE(c2.Compute());
    ASSERT_EQ(c2.curves.size(), 1u);
    EXPECT_TRUE(Poly(c2, 0).closed);
    // The 32 samples cover the angles 0 to 31 pi / 16. A closed polyline does not repeat its first
    // point; the closed flag stands for the last edge.
    EXPECT_EQ(Poly(c2, 0).points.size(), 32u);
    ExpectOnBoth(c2, Of(parallel), Of(cone), 1e-9, "parallel axes");
    // Without boxes the samples sit at the cylinder angles k pi / 16, measured
    // from -y (u x a for u = +x towards the cylinder axis) towards +x.
    const auto& pts = Poly(c2, 0).points;
    for (size_t k = 0; k < pts.size(); ++k) {
        double th = std::atan2(pts[k].x - 0.4, -pts[k].y);
        // The small negative allowance keeps a first sample that rounds to just below zero at
        // zero. Without it that angle would be lifted to 2 pi and fail against k = 0.
        if (th < -1e-12) th += 2.0 * kPi;
        EXPECT_NEAR(th, static_cast<double>(k) * kPi / 16.0, 1e-12);
    }
}

TEST(IntsCylinderCone3d, RegionBoxesRefineOnlyInsideThem) {
    const Cone3d cone(Point3d{0, 0, 0}, kZ, kPi / 6.0);
    const Cylinder3d parallel(Line3d(Point3d{0.4, 0, 0}, kZ), 1.0);
    IntsCylinderCone3d plain(&parallel, &cone, &kTol);
    plain.Compute();
    const auto& coarse = Poly(plain, 0).points;
    // A box around the first coarse sample only.
    const Point3d p0 = coarse[0];
    // The box reaches 0.05 each way from the sample, while neighbouring coarse samples are about
    // 0.196 apart in the xy plane. No other coarse sample falls inside it.
    Box3d box{p0.x - 0.05, p0.y - 0.05, p0.z - 0.05, p0.x + 0.05, p0.y + 0.05, p0.z + 0.05};
    IntsCylinderCone3d refined(&parallel, &cone, &kTol);
    // Boxes are handed over as pointers, so the box has to stay alive until Compute has run, and
    // they must be added before that call.
    refined.regionBoxes.push_back(&box);
    refined.Compute();
    const auto& fine = Poly(refined, 0).points;
    EXPECT_GT(fine.size(), coarse.size());
    // The refinement adds about one turn's worth of fine steps across the
    // box only: the rest of the loop keeps the coarse spacing.
    size_t fineSteps = 0;
    for (size_t i = 1; i < fine.size(); ++i)
        if (Len(Sub(fine[i], fine[i - 1])) < 0.01) ++fineSteps;
    // Coarse steps are at least 0.196 long, so a step below 0.01 can only come from refinement.
    // The loop is more than 2 pi long and would need over 628 such steps, so the limit of 400
    // rules out refining all of it.
    EXPECT_GT(fineSteps, 10u);
    EXPECT_LT(fineSteps, 400u);
    // Every sample taken at the fine spacing lies near the box.
    for (size_t i = 1; i < fine.size(); ++i) {
        if (Len(Sub(fine[i], fine[i - 1])) < 0.01) {
            const Point3d& q = fine[i];
            // The point tested is the later end of a short step, which may already have left the
            // box by up to that step's length. The 0.01 margin allows for this; z is not checked.
            EXPECT_TRUE(q.x >= box.xmin - 0.01 && q.x <= box.xmax + 0.01 && q.y >= box.ymin - 0.01 &&
                        q.y <= box.ymax + 0.01);
        }
    }
    ExpectOnBoth(refined, Of(parallel), Of(cone), 1e-9, "refined");
}

// Where the apex lies relative to the cylinder separates the cases: far outside, exactly on it
// (the axis is 1 away and the radius is 1), or inside with the axis through the apex.
TEST(IntsCylinderCone3d, CrossingAxes) {
    const double alpha = kPi / 6.0;
    const Cone3d cone(Point3d{0, 0, 0}, kZ, alpha);
    struct Case {
        const char* name;
        Point3d origin;
        Vector3d dir;
        double r;
        bool apexPoint;
        bool sampled;
    } cases[] = {
        // Across the nappe, far above the apex: the cylinder sweep.
        {"through the nappe", {0, -5, 6}, {0, 1, 0}, 0.5, false, true},
        // The apex on the cylinder: its touching point comes first.
        {"apex on the cylinder", {0, 1, 0}, {1, 0, 0}, 1.0, true, true},
        // The apex inside a tilted cylinder: the cone sweep.
        {"apex inside", {0, 0, 0}, {0.3, 0, 1}, 0.8, false, true},
    };
    for (const Case& c : cases) {
        Vector3d d = c.dir;
        Normalize(d);
        const Cylinder3d cyl(Line3d(c.origin, d), c.r);
        IntsCylinderCone3d ints(&cyl, &cone, &kTol);
        EXPECT_TRUE(ints.Compute()) << c.name;
        ASSERT_FALSE(ints.curves.empty()) << c.name;
        // This checks both directions: an apex on the cylinder must come first as a point, and
        // without one the first curve must not be a point.
        EXPECT_EQ(ints.curves[0]->GetKind() == CurvePoint, c.apexPoint) << c.name;
        if (c.apexPoint) { EXPECT_TRUE(ints.touching[0]); }
        bool poly = false;
        for (const auto& curve : ints.curves) poly = poly || curve->GetKind() == CurvePolyline;
        EXPECT_EQ(poly, c.sampled) << c.name;
        ExpectOnBoth(ints, Of(cyl), Of(cone), 1e-9, c.name);
    }
}

// The joining step is called on its own with hand-made branches. The cone and cylinder are only
// needed to construct the intersector; the points do not lie on them.
TEST(IntsCylinderCone3d, ChainBranches) {
    const Cone3d cone(Point3d{0, 0, 0}, kZ, 0.5);
    const Cylinder3d cyl(Line3d(Point3d{0, 0, 0}, kX), 1.0);
    {
        IntsCylinderCone3d ints(&cyl, &cone, &kTol);
        // A single branch whose ends are 1 apart stays open.
        std::vector<std::vector<Point3d>> one{{{0, 0, 0}, {1, 0, 0}}};
        ints.ChainBranches(one);
        ASSERT_EQ(ints.curves.size(), 1u);
        EXPECT_FALSE(Poly(ints, 0).closed);
    }
    {
        // Two halves of a loop, the second stored backwards: one closed curve.
        IntsCylinderCone3d ints(&cyl, &cone, &kTol);
        std::vector<std::vector<Point3d>> two{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                              {{0, 1, 0}, {1, 1, 0}, {2, 0.1, 0}}};
        ints.ChainBranches(two);
        // The first half ends at (2, 0, 0), and the nearest end of the second half is its last
        // point, (2, 0.1, 0). The second half is therefore appended in reverse, which puts y = 0.1
        // at index 3. All six points are kept, with none merged at the joins.
        ASSERT_EQ(ints.curves.size(), 1u);
        EXPECT_TRUE(Poly(ints, 0).closed);
        EXPECT_EQ(Poly(ints, 0).points.size(), 6u);
        EXPECT_NEAR(Poly(ints, 0).points[3].y, 0.1, 0.0);
    }
    {
        // A two-point branch that closes on itself is dropped.
        IntsCylinderCone3d ints(&cyl, &cone, &kTol);
        std::vector<std::vector<Point3d>> far{{{0, 0, 0}, {0.1, 0, 0}}, {{50, 0, 0}, {50, 1, 0}, {51, 0, 0}}};
        ints.ChainBranches(far);
        ASSERT_EQ(ints.curves.size(), 1u);
        // The branch 50 away is neither joined to the short one nor lost with it, and keeps its
        // three points.
        EXPECT_EQ(Poly(ints, 0).points.size(), 3u);
    }
}

// With half angles of 45 degrees the radius equals the height above the apex. Facing cones 2 apart
// satisfy z = 2 - z, hence the circle of radius 1 at z = 1.
TEST(IntsConeCone3d, CoaxialCases) {
    const double q = kPi / 4.0;
    struct Case {
        const char* name;
        Point3d apexB;
        Vector3d axisB;
        double angleB;
        // True does not promise curves: the shifted copy returns true and adds none, although its
        // surface runs parallel to the first. Cones facing away from each other return false.
        bool answer;
        int count;
        double radius, centreZ;
    } cases[] = {
        {"facing, 2 apart", {0, 0, 2}, {0, 0, -1}, q, true, 1, 1.0, 1.0},
        {"facing away", {0, 0, -2}, {0, 0, -1}, q, false, 0, 0, 0},
        {"same apex, other angle", {0, 0, 0}, {0, 0, 1}, q / 2.0, true, 2, 0.0, 0.0},
        {"shifted copy", {0, 0, 1}, {0, 0, 1}, q, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Cone3d a(Point3d{0, 0, 0}, kZ, q), b(c.apexB, c.axisB, c.angleB);
        IntsConeCone3d ints(&a, &b, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer) << c.name;
        ASSERT_EQ(ints.curves.size(), static_cast<size_t>(c.count)) << c.name;
        for (size_t i = 0; i < ints.curves.size(); ++i) {
            EXPECT_EQ(ints.curves[i]->GetKind(), CurveCircle);
            // Two cones with one apex, one sense and different angles give two circles of radius
            // zero at that apex, not a point curve.
            EXPECT_NEAR(As<Circle3d>(ints, i).radius, c.radius, 1e-14) << c.name;
            EXPECT_NEAR(As<Circle3d>(ints, i).centre.z, c.centreZ, 1e-14) << c.name;
        }
    }
    // One sense, apexes apart: the circle where the wider cone overtakes.
    const Cone3d narrow(Point3d{0, 0, 0}, kZ, 0.3), wide(Point3d{0, 0, 1}, kZ, 0.6);
    IntsConeCone3d ints(&narrow, &wide, &kTol);
    ints.Compute();
    ASSERT_EQ(ints.curves.size(), 1u);
    // Setting z tan(0.3) equal to (z - 1) tan(0.6) and solving for z gives this expression, about
    // 1.825. It is positive and above the second apex because the upper cone is the wider one.
    const double z = 1.0 / (1.0 - std::tan(0.3) / std::tan(0.6));
    EXPECT_NEAR(As<Circle3d>(ints, 0).centre.z, z, 1e-12);
    ExpectOnBoth(ints, Of(narrow), Of(wide), 1e-9, "coaxial one sense");
}

// Compute makes the cone with the smaller half angle the first one and swaps the apexes along with
// the angles. Angles that differ by only 5e-6 count as equal, and then the argument order is kept.
TEST(IntsConeCone3d, OrderOfTheCones) {
    const Cone3d a(Point3d{0, 0, 0}, kZ, 0.5), b(Point3d{3, 0, 0}, kX, 0.2);
    IntsConeCone3d swapped(&a, &b, &kTol);
    swapped.Compute();
    EXPECT_EQ(swapped.halfAngle1, 0.2);
    EXPECT_EQ(swapped.apex1.x, 3.0);
    const Cone3d c(Point3d{3, 0, 0}, kX, 0.5 + 5e-6);
    IntsConeCone3d kept(&a, &c, &kTol);
    kept.Compute();
    EXPECT_EQ(kept.halfAngle1, 0.5);
    const Cone3d d(Point3d{3, 0, 0}, kX, 0.5 - 5e-6);
    IntsConeCone3d keptToo(&a, &d, &kTol);
    keptToo.Compute();
    // This is the decisive case: the second cone is narrower by 5e-6, yet no swap takes place.
    EXPECT_EQ(keptToo.halfAngle1, 0.5);
}

TEST(IntsConeCone3d, ParallelAxesSampled) {
    // Unequal angles, parallel axes: every point on both cones.
    const Cone3d a(Point3d{0, 0, 0}, kZ, 0.4), b(Point3d{1, 0, 0.5}, kZ, 0.7);
    IntsConeCone3d ints(&a, &b, &kTol);
    EXPECT_TRUE(ints.Compute());
    ASSERT_FALSE(ints.curves.empty());
    ExpectOnBoth(ints, Of(a), Of(b), 1e-9, "parallel unequal");
    // Equal angles, the second apex ahead: an open curve.
    const Cone3d e(Point3d{1, 0, 0.5}, kZ, 0.4);
    IntsConeCone3d equal(&a, &e, &kTol);
    EXPECT_TRUE(equal.Compute());
    // Subtracting the equations of two parallel cones with equal angles cancels the squares and
    // leaves a plane. The curve is the branch of a hyperbola in that plane, so it runs outwards
    // without closing.
    ASSERT_EQ(equal.curves.size(), 1u);
    EXPECT_FALSE(Poly(equal, 0).closed);
    ExpectOnBoth(equal, Of(a), Of(e), 1e-9, "parallel equal");
    // Equal angles, second apex on a ruling of the first: the shared ruling.
    const double t = std::tan(0.4);
    // At height 1 the first cone has radius tan(0.4), which puts this apex on it. The second cone
    // lies inside the first and touches it along the ruling through both apexes.
    const Cone3d onRuling(Point3d{t, 0, 1}, kZ, 0.4);
    IntsConeCone3d shared(&a, &onRuling, &kTol);
    shared.Compute();
    ASSERT_EQ(shared.curves.size(), 1u);
    EXPECT_EQ(shared.curves[0]->GetKind(), CurveLine);
    EXPECT_TRUE(shared.touching[0]);
    // The shared part of the ruling starts at the second apex.
    const auto& ruling = As<Line3d>(shared, 0);
    // The distance between the apexes is 1 / cos(0.4), about 1.086. Sampling starts there because
    // the part of the ruling between the apexes belongs to the first cone only.
    const double start = Len(Sub(onRuling.apex, a.apex));
    for (double s = start; s < start + 4.0; s += 0.5) {
        Point3d p;
        ruling.Evaluate(p, s);
        EXPECT_NEAR(Of(a)(p), 0.0, 1e-9);
        EXPECT_NEAR(Of(onRuling)(p), 0.0, 1e-9);
    }
}

TEST(IntsConeCone3d, RegionBoxesRefineTheEqualAnglesSweep) {
    const Cone3d a(Point3d{0, 0, 0}, kZ, 0.4), e(Point3d{1, 0, 0.5}, kZ, 0.4);
    IntsConeCone3d plain(&a, &e, &kTol);
    plain.Compute();
    // This is a copy, so the coarse samples can serve as the reference for all the runs below.
    const auto coarse = Poly(plain, 0).points;
    // A box far from the curve changes nothing.
    Box3d away{50, 50, 50, 51, 51, 51};
    IntsConeCone3d untouched(&a, &e, &kTol);
    untouched.regionBoxes.push_back(&away);
    untouched.Compute();
    ASSERT_EQ(Poly(untouched, 0).points.size(), coarse.size());
    for (size_t i = 0; i < coarse.size(); ++i)
        EXPECT_EQ(Len(Sub(Poly(untouched, 0).points[i], coarse[i])), 0.0);
    // A box around one coarse sample: 255 sub-samples after it, the next coarse one skipped.
    const Point3d p = coarse[coarse.size() / 2];
    Box3d near{p.x - 1e-9, p.y - 1e-9, p.z - 1e-9, p.x + 1e-9, p.y + 1e-9, p.z + 1e-9};
    IntsConeCone3d refined(&a, &e, &kTol);
    refined.regionBoxes.push_back(&near);
    refined.Compute();
    const auto& fine = Poly(refined, 0).points;
    // One coarse sample inside the box costs 255 extra points and saves one, a net gain of 254.
    EXPECT_EQ(fine.size(), coarse.size() + 255u - 1u);
    // The margin is 1e-8: a box 5e-9 beyond the sample refines, one 2e-8 beyond does not.
    struct Gap {
        double gap;
        size_t count;
    } gaps[] = {{5e-9, coarse.size() + 254u}, {2e-8, coarse.size()}};
    for (const Gap& g : gaps) {
        // Only x separates this box from the sample; the y and z spans contain it. The gap in x
        // alone therefore decides whether the margin is met.
        Box3d beside{p.x + g.gap, p.y - 1e-3, p.z - 1e-3, p.x + g.gap + 1e-3, p.y + 1e-3, p.z + 1e-3};
        IntsConeCone3d ints(&a, &e, &kTol);
        ints.regionBoxes.push_back(&beside);
        ints.Compute();
        EXPECT_EQ(Poly(ints, 0).points.size(), g.count) << g.gap;
    }
    ExpectOnBoth(refined, Of(a), Of(e), 1e-9, "refined cone sweep");
}

// A 45 degree cone has radius 1 at height 1, so the apex (1, 0, 1) lies on it. The apex is
// reported before any sampled curve and is returned unchanged, hence the zero margin on x.
TEST(IntsConeCone3d, ApexResults) {
    const Cone3d a(Point3d{0, 0, 0}, kZ, kPi / 4.0);
    // The second apex on the first cone, the axes crossing: its point first, touching.
    const Cone3d b(Point3d{1, 0, 1}, Vector3d{1, 0, 0}, 0.3);
    IntsConeCone3d ints(&a, &b, &kTol);
    EXPECT_TRUE(ints.Compute());
    ASSERT_FALSE(ints.curves.empty());
    EXPECT_EQ(ints.curves[0]->GetKind(), CurvePoint);
    EXPECT_TRUE(ints.touching[0]);
    EXPECT_NEAR(ints.curves[0]->Origin().x, 1.0, 0.0);
    ExpectOnBoth(ints, Of(a), Of(b), 1e-9, "apex on cone");
    // Coaxial cones facing each other with a common apex: one touching point.
    const Cone3d facing(Point3d{0, 0, 0}, Vector3d{0, 0, -1}, 0.3);
    IntsConeCone3d common(&a, &facing, &kTol);
    EXPECT_TRUE(common.Compute());
    ASSERT_EQ(common.curves.size(), 1u);
    EXPECT_EQ(common.curves[0]->GetKind(), CurvePoint);
}

TEST(IntsConeCone3d, CommonApexOpenCrossingGivesTwoRulings) {
    // Axes 0.5 rad apart, half angles 0.4 and 0.3: |a1 - a2| < 0.5 < a1 + a2.
    const Cone3d a(Point3d{1, 2, 3}, kZ, 0.3);
    const Cone3d b(Point3d{1, 2, 3}, Vector3d{std::sin(0.5), 0, std::cos(0.5)}, 0.4);
    IntsConeCone3d ints(&a, &b, &kTol);
    EXPECT_TRUE(ints.Compute());
    size_t lines = 0;
    // Only lines are counted, so further results such as a point at the apex do not break the
    // test.
    for (const auto& c : ints.curves) lines += c->GetKind() == CurveLine ? 1u : 0u;
    EXPECT_EQ(lines, 2u);
    ExpectOnBoth(ints, Of(a), Of(b), 1e-9, "common apex");
}

// Two cones have parallel rulings when the angle between their axes lies between the difference
// and the sum of the half angles. The open case has 0.64 between 0.3 and 0.7 and runs to infinity;
// the closed one has 1.57 against a sum of 0.8. Only the points' fit to both surfaces is checked,
// not whether the curves close.
TEST(IntsConeCone3d, CrossingAxesSampled) {
    const Cone3d a(Point3d{0, 0, 0}, kZ, 0.5);
    struct Case {
        const char* name;
        Point3d apex;
        Vector3d axis;
        double angle;
    } cases[] = {
        {"closed crossing", {0, -4, 3}, {0, 1, 0}, 0.3},
        {"open crossing", {0, -4, 3}, {0, 0.6, 0.8}, 0.2},
        {"mixed", {1, -3, 1}, {0.2, 0.9, 0.3}, 0.4},
    };
    for (const Case& c : cases) {
        // The table's axes need not have unit length; the third one is about 0.97 long.
        Vector3d ax = c.axis;
        Normalize(ax);
        const Cone3d b(c.apex, ax, c.angle);
        IntsConeCone3d ints(&a, &b, &kTol);
        EXPECT_TRUE(ints.Compute()) << c.name;
        EXPECT_FALSE(ints.curves.empty()) << c.name;
        ExpectOnBoth(ints, Of(a), Of(b), 1e-9, c.name);
    }
}
}  // namespace
