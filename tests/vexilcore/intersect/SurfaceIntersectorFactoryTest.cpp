/*
 * Checks which intersector SurfaceSurfaceIntersector::Create returns for ordered pairs of surface
 * kinds, the state it starts in, and how AddCurve fills its result lists. A table of expected
 * pairs drives two of the tests: one asks for every ordered pair and expects null where the table
 * has no row, the other runs Compute on each row. The intersector holds its operands and tolerance
 * by address, so the tests declare those before it. The curves and touching lists run in parallel,
 * one bit per curve, and the AddCurve tests check that they stay in step when a curve is refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsConeCone3d.h"
#include "intersect/IntsConePlane3d.h"
#include "intersect/IntsConeSphere3d.h"
#include "intersect/IntsCylinderCone3d.h"
#include "intersect/IntsCylinderCylinder3d.h"
#include "intersect/IntsCylinderSphere3d.h"
#include "intersect/IntsPlaneCylinder3d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/IntsPlaneSphere3d.h"
#include "intersect/IntsPlaneTorus3d.h"
#include "intersect/IntsSphereSphere3d.h"
#include "intersect/IntsTorusCone3d.h"
#include "intersect/IntsTorusCylinder3d.h"
#include "intersect/IntsTorusSphere3d.h"
#include "intersect/IntsTorusTorus.h"

namespace {

// One surface of each kind, indexed by SurfaceType (6 unused).
struct Surfaces {
    Plane3d plane{UnitZ, 0.0};
    Sphere3d sphere{ZeroPoint, 1.0};
    Cylinder3d cylinder{Line3d(ZeroPoint, UnitZ), 1.0};
    Cone3d cone{ZeroPoint, UnitZ, 0.5};
    Torus3d torus{ZeroPoint, UnitZ, 3.0, 1.0};
    // Swept along z, the x axis gives a flat sheet, yet the pairs are looked up under kind 7, not
    // as a plane.
    ExtrudeSurf3d extrude{UnitZ, std::make_unique<Line3d>(ZeroPoint, UnitX)};
    // The profile is parallel to the axis at distance 1, so the shape is that of the cylinder
    // above. It still counts as kind 8, for which no pair is expected.
    RevolveSurf3d revolve{Line3d(ZeroPoint, UnitZ), Line3d(Point3d{1, 0, 0}, UnitZ)};

    // The pointer is to a member, valid only while this object lives. Callers dereference it
    // unchecked, so they must pass a type listed here.
    const Surface3d* OfType(int type) const {
        switch (type) {
            case 1: return &plane;
            case 2: return &sphere;
            case 3: return &cylinder;
            case 4: return &cone;
            case 5: return &torus;
            case 7: return &extrude;
            case 8: return &revolve;
            default: return nullptr;
        }
    }
};

// An expected result for the operands in the order (a, b). The rows all have a <= b; the swapped
// order is expected to give null.
struct PairRow {
    int a, b;
    // A type_index can be copied and compared, which a row kept in a vector needs; a type_info
    // cannot be copied.
    std::type_index cls;
    bool reversed;  // surfaceA is the second argument
};

const std::vector<PairRow>& PairTable() {
    static const std::vector<PairRow> rows = {
        {1, 1, typeid(IntsPlanePlane3d), false},
        {1, 2, typeid(IntsPlaneSphere3d), false},
        {1, 3, typeid(IntsPlaneCylinder3d), false},
        {1, 4, typeid(IntsConePlane3d), true},
        {1, 5, typeid(IntsPlaneTorus3d), false},
        {2, 2, typeid(IntsSphereSphere3d), false},
        {2, 3, typeid(IntsCylinderSphere3d), true},
        {2, 4, typeid(IntsConeSphere3d), true},
        {2, 5, typeid(IntsTorusSphere3d), true},
        {3, 3, typeid(IntsCylinderCylinder3d), false},
        {3, 4, typeid(IntsCylinderCone3d), false},
        {3, 5, typeid(IntsTorusCylinder3d), true},
        {4, 4, typeid(IntsConeCone3d), false},
        {4, 5, typeid(IntsTorusCone3d), true},
        {5, 5, typeid(IntsTorusTorus), false},
    };
    return rows;
}

// Matches the order exactly: (1, 2) finds the plane and sphere row, (2, 1) finds nothing. The rows
// are static, so the pointer stays valid.
const PairRow* FindRow(int a, int b) {
    for (const PairRow& row : PairTable())
        if (row.a == a && row.b == b) return &row;
    return nullptr;
}

TEST(SurfaceIntersectorFactory, EveryPairOfKinds) {
    Surfaces s;
    // Two distinct surfaces of one kind, so the operand order is visible on
    // equal-type pairs too.
    Surfaces t;
    const Tolerance tol{1e-6, 1e-7};
    const int kinds[] = {1, 2, 3, 4, 5, 7, 8};
    int made = 0;
    for (int a : kinds) {
        for (int b : kinds) {
            const Surface3d& first = *s.OfType(a);
            const Surface3d& second = *t.OfType(b);
            auto ints = SurfaceSurfaceIntersector::Create(first, second, &tol);
            const PairRow* row = FindRow(a, b);
            SCOPED_TRACE(testing::Message() << a << "," << b);
            if (!row) {
                EXPECT_EQ(ints, nullptr);
                continue;
            }
            ASSERT_NE(ints, nullptr);
            ++made;
            // Applied to a reference to a polymorphic object, typeid gives the class actually
            // made; applied to the pointer it would give the base pointer's type.
            const SurfaceSurfaceIntersector& ref = *ints;
            EXPECT_EQ(std::type_index(typeid(ref)), row->cls);
            // Addresses are compared, not shapes. For (1, 4) the row is reversed: the cone, passed
            // second, must be surfaceA and the plane surfaceB.
            EXPECT_EQ(ints->surfaceA, row->reversed ? &second : &first);
            EXPECT_EQ(ints->surfaceB, row->reversed ? &first : &second);
            EXPECT_EQ(ints->tolerance, &tol);
            EXPECT_TRUE(ints->curves.empty());
            EXPECT_TRUE(ints->touching.empty());
            EXPECT_TRUE(ints->regionBoxes.empty());
            EXPECT_FALSE(ints->exactOnly);
        }
    }
    // Five kinds pair up in 5 * 6 / 2 = 15 ways with a <= b. The other 34 of the 49 ordered pairs
    // give null.
    EXPECT_EQ(made, 15);
}

TEST(SurfaceIntersectorFactory, PairMembersStartAsMarked) {
    Surfaces s;
    const Tolerance tol{1e-6, 1e-7};
    auto made = SurfaceSurfaceIntersector::Create(s.cylinder, s.cone, &tol);
    auto* cc = dynamic_cast<IntsCylinderCone3d*>(made.get());
    ASSERT_NE(cc, nullptr);
    // Lengths cannot be negative, so a zero sum means that each vector is zero.
    EXPECT_EQ(Length(cc->coneAxis) + Length(cc->frameU) + Length(cc->frameV) + Length(cc->apex),
              0.0);
    const double twelve[12] = {cc->radius,           cc->halfAngle,         cc->tanHalfAngle,
                               cc->originLocal[0],   cc->originLocal[1],    cc->originLocal[2],
                               cc->directionLocal[0], cc->directionLocal[1], cc->directionLocal[2],
                               cc->crossLocal[0],    cc->crossLocal[1],     cc->crossLocal[2]};
    // The marker is stored, not computed, so exact equality is right.
    for (double v : twelve) EXPECT_EQ(v, -1.0);

    Surfaces t;
    auto made2 = SurfaceSurfaceIntersector::Create(s.cone, t.cone, &tol);
    auto* kk = dynamic_cast<IntsConeCone3d*>(made2.get());
    ASSERT_NE(kk, nullptr);
    EXPECT_FALSE(kk->sameSense);
    EXPECT_EQ(kk->halfAngle1 + kk->halfAngle2 + kk->tan1 + kk->tan2 + kk->axialOffset + kk->axisGap,
              0.0);
    EXPECT_EQ(Length(kk->axis1) + Length(kk->axis2) + Length(kk->apex1) + Length(kk->apex2), 0.0);
}

TEST(SurfaceIntersectorFactory, NoCurveBeforeThePairRoutinesExist) {
    Surfaces s;
    const Tolerance tol{1e-6, 1e-7};
    for (const PairRow& row : PairTable()) {
        // A fresh second set keeps the operands distinct objects on rows such as (3, 3).
        Surfaces t;
        auto ints = SurfaceSurfaceIntersector::Create(*s.OfType(row.a), *t.OfType(row.b), &tol);
        ASSERT_NE(ints, nullptr);
        ints->Compute();
        // Compute must leave one bit per curve, whether it adds curves or none.
        EXPECT_EQ(ints->curves.size(), ints->touching.size());
    }
}

// AddCurve on an intersector of no particular pair.
class AddCurveTest : public testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: ints takes the addresses of
    // s.plane, s.sphere and tol, so it must come after them.
    Surfaces s;
    Tolerance tol{1e-6, 1e-7};
    std::unique_ptr<SurfaceSurfaceIntersector> ints =
        SurfaceSurfaceIntersector::Create(s.plane, s.sphere, &tol);

    static std::unique_ptr<Curve3d> SampledCurve() {
        const Point3d pts[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        return std::make_unique<Polyline3d>(pts, 3, false);
    }
};

TEST_F(AddCurveTest, KeepsCurvesAndBitsInOrder) {
    ints->AddCurve(std::make_unique<Circle3d>(ZeroPoint, UnitZ, 1.0), false);
    ints->AddCurve(std::make_unique<PointCrv3d>(Point3d{1, 2, 3}), true);
    ints->AddCurve(SampledCurve(), false);
    ints->AddCurve(std::make_unique<Line3d>(ZeroPoint, UnitX), true);
    ASSERT_EQ(ints->curves.size(), 4u);
    ASSERT_EQ(ints->touching.size(), 4u);
    const int kinds[4] = {CurveCircle, CurvePoint, CurvePolyline, CurveLine};
    const bool bits[4] = {false, true, false, true};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ints->curves[i]->GetKind(), kinds[i]);
        EXPECT_EQ(ints->touching[i], bits[i]);
    }
    // Four curves are held and room for a fifth must already be there. Plain doubling from one (1,
    // 2, 4) would stop at 4 and fail.
    EXPECT_GE(ints->curves.capacity(), 5u);
}

TEST_F(AddCurveTest, ExactOnlyDropsApproximations) {
    ints->exactOnly = true;
    // The polyline is refused whole: neither the curve nor its bit may be stored, or later bits
    // would pair with the wrong curves.
    ints->AddCurve(SampledCurve(), true);
    EXPECT_TRUE(ints->curves.empty());
    EXPECT_TRUE(ints->touching.empty());
    ints->AddCurve(std::make_unique<Circle3d>(ZeroPoint, UnitZ, 2.0), true);
    ints->AddCurve(std::make_unique<Ellipse3d>(ZeroPoint, UnitZ, UnitX, 2.0, 1.0), false);
    ints->AddCurve(SampledCurve(), false);
    ASSERT_EQ(ints->curves.size(), 2u);
    EXPECT_EQ(ints->curves[0]->GetKind(), CurveCircle);
    EXPECT_EQ(ints->curves[1]->GetKind(), CurveEllipse);
    // The bits are those of the circle and the ellipse. Had the refused polylines left theirs, the
    // list would read true, true, false, false.
    EXPECT_EQ(std::vector<bool>(ints->touching.begin(), ints->touching.end()),
              (std::vector<bool>{true, false}));
}

}  // namespace
