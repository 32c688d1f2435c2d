// The three factories of this family: which class each kind pair gets, which
// pairs get null, and that the surface is not asked when the curve kind is
// already outside the table.
#include <gtest/gtest.h>

#include <typeinfo>

#include "distance/CircleSurfaceDist.h"
#include "distance/EllipseSurfaceDist.h"
#include "distance/LineCurveDist.h"
#include "distance/LineSurfaceDist.h"
#include "distance/PointDist.h"
#include "distance/SplineSurfaceDist.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Tolerance.h"
#include "DistanceOracle.h"

namespace {

// A curve that answers any kind code; nothing else of it is used.
class KindCurve final : public Curve3d {
public:
    // The kind code is the only thing that differs between two of these curves: the overrides
    // below give the same fixed answers whatever the code is, and Clone passes the code on.
    explicit KindCurve(int k) : kind(k) {}
    int kind;
    int GetKind() const override { return kind; }
    Point3d& Evaluate(Point3d& out, double) const override { return out = Point3d{}; }
    bool Derivatives(double, Point3d*, Vector3d*, Vector3d*) const override { return false; }
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval&) const override { return nullptr; }
    void MakeEdges(const std::vector<ParamInterval>&,
                   std::vector<std::unique_ptr<Edge3d>>&) const override {}
    std::unique_ptr<Curve3d> Clone() const override { return std::make_unique<KindCurve>(kind); }
};

// A surface that answers any type code and counts how often it is asked.
class TypeSurface final : public Surface3d {
public:
    explicit TypeSurface(int t) : type(t) {}
    int type;
    // Mutable because GetType is const and the factories receive the surface as a const object,
    // yet the count has to grow.
    mutable int asked = 0;
    int GetType() const override {
        // Counted before the return, so a count of zero proves that nobody asked for the type.
        ++asked;
        return type;
    }
};

// The distance objects keep the address of this tolerance, which the table test compares, so it
// lives at namespace scope and outlasts them.
const Tolerance kTol{1e-6, 1e-7};

struct Row {
    int kind;
    // Indexed by type code minus one, so the column order must follow the surface codes: plane,
    // code 1, is classes[0] and torus, code 5, is classes[4].
    const std::type_info* classes[5];  // plane, sphere, cylinder, cone, torus
};

// A row names its own curve kind, so rows may stand in any order; only the order within a row is
// fixed.
const Row kCurveSurfaceTable[] = {
    {CurveLine,
     {&typeid(LinePlaneDist), &typeid(LineSphereDist), &typeid(LineCylinderDist),
      &typeid(LineConeDist), &typeid(LineTorusDist)}},
    {CurveCircle,
     {&typeid(CirclePlaneDist), &typeid(CircleSphereDist), &typeid(CircleCylinderDist),
      &typeid(CircleConeDist), &typeid(CircleTorusDist)}},
    {CurveEllipse,
     {&typeid(EllipsePlaneDist), &typeid(EllipseSphereDist), &typeid(EllipseCylinderDist),
      &typeid(EllipseConeDist), &typeid(EllipseTorusDist)}},
    {CurveBSpline,
     {&typeid(BsplinePlaneDist), &typeid(BsplineSphereDist), &typeid(BsplineCylinderDist),
      &typeid(BsplineConeDist), &typeid(BsplineTorusDist)}},
    {CurvePolyline,
     {&typeid(PolylinePlaneDist), &typeid(PolylineSphereDist), &typeid(PolylineCylinderDist),
      &typeid(PolylineConeDist), &typeid(PolylineTorusDist)}},
};

TEST(CurveSurfaceFactory, EveryTablePairGetsItsClassWithEmptyEntries) {
    for (const Row& row : kCurveSurfaceTable) {
        const KindCurve curve(row.kind);
        // Counting from plane to torus relies on the five codes being consecutive. A gap would
        // pair a type with its neighbour's class.
        for (int type = SurfacePlane; type <= SurfaceTorus; ++type) {
            const TypeSurface surface(type);
            // The object stores the addresses it is given, so curve and surface are declared
            // before d and destroyed after it.
            auto d = CurveSurfaceDist::Create(&curve, &surface, &kTol);
            ASSERT_NE(d, nullptr) << row.kind << "/" << type;
            // typeid of a reference to a polymorphic object yields the class the factory really
            // made; typeid of the smart pointer would say nothing about it.
            const CurveSurfaceDist& made = *d;
            EXPECT_EQ(typeid(made), *row.classes[type - 1]) << row.kind << "/" << type;
            // Addresses are compared, not values: the object must refer to the caller's own curve,
            // surface and tolerance and not to copies.
            EXPECT_EQ(d->A, &curve);
            EXPECT_EQ(d->B, &surface);
            EXPECT_EQ(d->tolerance, &kTol);
            // Create only prepares the object. The three result lists stay empty until Compute is
            // called.
            EXPECT_TRUE(d->closestA.empty() && d->closestB.empty() && d->distances.empty());
            // Room for four entries is reserved in advance. The check is a lower bound because a
            // vector may allocate more than was requested.
            EXPECT_GE(d->closestA.capacity(), 4u);
            EXPECT_GE(d->closestB.capacity(), 4u);
            EXPECT_GE(d->distances.capacity(), 4u);
        }
    }
}

TEST(CurveSurfaceFactory, PairsOutsideTheTableGetNull) {
    // Swept surfaces, the tessellated codes and unknown ones.
    for (const int kind : {0, 1, 2, 3, 4}) {
        // Kinds 0 to 4 are the ones with a row in the table, so a null here can only be due to the
        // surface type.
        const KindCurve curve(kind);
        for (const int type : {0, 6, 7, 8, 9, 42}) {
            const TypeSurface surface(type);
            EXPECT_EQ(CurveSurfaceDist::Create(&curve, &surface, &kTol), nullptr)
                << kind << "/" << type;
        }
    }
    // Hyperbola, parabola, point and unknown kinds: the surface is not asked.
    for (const int kind : {5, 6, 7, 8, -1}) {
        const KindCurve curve(kind);
        // A plane is in the table for the five supported curve kinds, so the null must come from
        // the curve kind. A fresh surface per kind starts the count at zero again.
        const TypeSurface surface(SurfacePlane);
        EXPECT_EQ(CurveSurfaceDist::Create(&curve, &surface, &kTol), nullptr) << kind;
        EXPECT_EQ(surface.asked, 0) << kind;
    }
    // Real objects of those kinds as well.
    const Hyperbola3d hyperbola;
    const PointCrv3d point(Point3d{1, 2, 3});
    const Plane3d plane(UnitZ, 0.0);
    EXPECT_EQ(CurveSurfaceDist::Create(&hyperbola, &plane, &kTol), nullptr);
    EXPECT_EQ(CurveSurfaceDist::Create(&point, &plane, &kTol), nullptr);
    const Line3d line(Point3d{}, UnitX);
    // The extrusion takes ownership of a copy of the line, so the original can still serve as the
    // curve in the two checks below. A line is a supported kind, so those nulls are due to the
    // swept surfaces.
    const ExtrudeSurf3d extrusion(UnitZ, std::make_unique<Line3d>(line));
    const RevolveSurf3d revolution(Line3d(Point3d{}, UnitZ), Line3d(Point3d{1, 0, 0}, UnitZ));
    EXPECT_EQ(CurveSurfaceDist::Create(&line, &extrusion, &kTol), nullptr);
    EXPECT_EQ(CurveSurfaceDist::Create(&line, &revolution, &kTol), nullptr);
}

TEST(PointFactories, TablesAndNulls) {
    const Point3d p{1, 2, 3};
    const std::type_info* surfaceClasses[] = {&typeid(PointPlaneDist), &typeid(PointSphereDist),
                                              &typeid(PointCylinderDist), &typeid(PointConeDist),
                                              &typeid(PointTorusDist)};
    for (int type = SurfacePlane; type <= SurfaceTorus; ++type) {
        const TypeSurface surface(type);
        auto d = PointSurfaceDist::Create(&p, &surface, &kTol);
        ASSERT_NE(d, nullptr);
        const PointSurfaceDist& made = *d;
        // Same offset as in the curve table: type 3, the cylinder, is looked up at index 2.
        EXPECT_EQ(typeid(made), *surfaceClasses[type - 1]);
        EXPECT_EQ(d->point, &p);
        EXPECT_GE(d->closestB.capacity(), 4u);
        EXPECT_GE(d->distances.capacity(), 4u);
    }
    // These codes lie on both sides of the valid range 1 to 5, so both ends of the table are
    // tested.
    for (const int type : {0, 6, 7, 8, 9}) {
        const TypeSurface surface(type);
        EXPECT_EQ(PointSurfaceDist::Create(&p, &surface, &kTol), nullptr) << type;
    }
    const std::type_info* curveClasses[] = {&typeid(PointLineDist), &typeid(PointCircleDist),
                                            &typeid(PointEllipseDist), &typeid(PointBsplineDist),
                                            &typeid(PointPolylineDist)};
    for (int kind = CurveLine; kind <= CurvePolyline; ++kind) {
        const KindCurve curve(kind);
        auto d = PointCurveDist::Create(&p, &curve, &kTol);
        ASSERT_NE(d, nullptr);
        const PointCurveDist& made = *d;
        // Curve kinds start at 0 and index the array directly, while surface types start at 1 and
        // need the offset.
        EXPECT_EQ(typeid(made), *curveClasses[kind]);
        EXPECT_GE(d->closestB.capacity(), 4u);
    }
    // Kind 5 is the first past the polyline, and -1 lies below the line, where an unchecked table
    // lookup would read before its start.
    for (const int kind : {5, 6, 7, -1}) {
        const KindCurve curve(kind);
        EXPECT_EQ(PointCurveDist::Create(&p, &curve, &kTol), nullptr) << kind;
    }
}

TEST(CurveCurveBase, ConstructorDefaults) {
    const Line3d a(Point3d{}, UnitX), b(Point3d{0, 1, 0}, UnitY);
    // Built directly and never computed, so the values checked are those the constructor leaves:
    // no limit in use, and -1 as the stored limit.
    LineLineDist d(&a, &b, &kTol);
    EXPECT_EQ(d.extremaMode, 0);
    EXPECT_FALSE(d.useLimit);
    EXPECT_EQ(d.limit, -1.0);
    EXPECT_GE(d.closestA.capacity(), 4u);
}

// Deleting an object after a false Compute touches no curve.
TEST(CurveSurfaceFactory, FalseComputeLeavesNothing) {
    // The line slopes through the plane: from (0,0,1) along (1,0,1) it reaches z = 0 at (-1,0,0).
    // Compute must then return false and leave the lists empty.
    const Line3d line(Point3d{0, 0, 1}, oracle::Unit(1, 0, 1));
    const Plane3d plane(UnitZ, 0.0);
    auto d = CurveSurfaceDist::Create(&line, &plane, &kTol);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Compute());
    EXPECT_TRUE(d->closestA.empty() && d->closestB.empty() && d->distances.empty());
}

}  // namespace
