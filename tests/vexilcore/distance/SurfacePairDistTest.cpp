// The surface/surface family: its factory, the edge cases of each class with
// hand-derived distances, and named configurations of every pair under rigid
// placements against the sampled oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "KindStubs.h"
#include "SurfacePairOracle.h"
#include "distance/SurfaceSurfaceDist.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

// The pair objects receive the address of this object, so it has namespace scope and outlives each
// of them. The edge cases with gaps of 0.5e-6 and 5e-7 are chosen to lie below its first value,
// 1e-6; changing that value changes what those cases test.
const Tolerance kTol{1e-6, 1e-7};

// Makes one surface of the requested type for the factory test. That test only looks at which
// class is created and never calls Compute, so the positions and sizes here do not affect its
// outcome.
std::unique_ptr<Surface3d> AnyOfType(int type) {
    switch (type) {
        case SurfacePlane: return std::make_unique<Plane3d>(UnitZ, 0.0);
        case SurfaceSphere: return std::make_unique<Sphere3d>(Point3d{0, 0, 5}, 1.0);
        case SurfaceCylinder: return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitX), 1.0);
        case SurfaceCone: return std::make_unique<Cone3d>(Point3d{0, 0, 3}, UnitZ, 0.4);
        case SurfaceTorus: return std::make_unique<Torus3d>(Point3d{0, 0, 9}, UnitZ, 3.0, 1.0);
        // Type numbers without a case above still need an object to hand to Create, so that its
        // answer for an unsupported type can be checked. In the factory test these are 0 and 6 to
        // 8.
        default: return std::make_unique<stubs::TypeOnlySurface>(type);
    }
}

// Tries all 81 ordered pairs of the types 0 to 8. Create must return the matching class for the 15
// pairs on or above the table's diagonal and null for the other 66, whether the types are swapped
// or unsupported.
TEST(SurfaceSurfaceFactory, UpperTriangleOnlyLowerTypeFirst) {
    // Rows are the first surface's type and columns the second's, in the order plane, sphere,
    // cylinder, cone, torus, which must match the type numbers 1 to 5. The pair 2/4 reads
    // table[1][3], the sphere/cone class, while 4/2 reads table[3][1], which is null. Pointers are
    // stored because type_info objects cannot be copied.
    const std::type_info* table[5][5] = {
        {&typeid(PlanePlaneDist), &typeid(PlaneSphereDist), &typeid(PlaneCylinderDist),
         &typeid(PlaneConeDist), &typeid(PlaneTorusDist)},
        {nullptr, &typeid(SphereSphereDist), &typeid(SphereCylinderDist), &typeid(SphereConeDist),
         &typeid(SphereTorusDist)},
        {nullptr, nullptr, &typeid(CylinderCylinderDist), &typeid(CylinderConeDist),
         &typeid(CylinderTorusDist)},
        {nullptr, nullptr, nullptr, &typeid(ConeConeDist), &typeid(ConeTorusDist)},
        {nullptr, nullptr, nullptr, nullptr, &typeid(TorusTorusDist)}};
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const int ta : types) {
        for (const int tb : types) {
            // Both surfaces are built anew for each pair, so even equal types give two different
            // addresses. The checks of A and B below can therefore tell a swapped pair from a
            // correct one.
            const auto a = AnyOfType(ta);
            const auto b = AnyOfType(tb);
            const auto d = SurfaceSurfaceDist::Create(a.get(), b.get(), &kTol);
            // Guards the lookup on the next line: type 0 would otherwise index row or column -1,
            // and 6 would run past the end.
            const bool inTable = ta >= 1 && ta <= 5 && tb >= 1 && tb <= 5;
            const std::type_info* want = inTable ? table[ta - 1][tb - 1] : nullptr;
            SCOPED_TRACE(testing::Message() << ta << "/" << tb);
            if (!want) {
                EXPECT_EQ(d, nullptr);
                continue;
            }
            // A fatal check, because the lines below dereference the pointer.
            ASSERT_NE(d, nullptr);
            // typeid applied to a reference to a polymorphic object yields its dynamic type, so
            // this compares the concrete class that was made and not the base class.
            const SurfaceSurfaceDist& made = *d;
            EXPECT_EQ(typeid(made), *want);
            EXPECT_EQ(d->A, a.get());
            EXPECT_EQ(d->B, b.get());
            // Creating a pair measures nothing: the list of distances stays empty until Compute
            // runs.
            EXPECT_TRUE(d->distances.empty());
        }
    }
}

// One hand-worked configuration. The lower type must come first in a and b, since Create returns
// null for the reverse order.
struct EdgeCase {
    const char* name;
    // Functions instead of finished surfaces, so that the table can be copied from an initializer
    // list, which could not hold unique_ptr members, and each run builds its own objects.
    std::function<std::unique_ptr<Surface3d>()> a, b;
    // The expected return value of Compute. It is not the same as having entries: crossing spheres
    // expect true with no entries, while two parallel planes expect false, also with none.
    bool result;
    // The expected number of entries, where a negative number leaves the count unchecked but still
    // checks the smallest distance. The torus about a wider cylinder's axis uses -1 and expects 8
    // - 5 - 1 = 2.
    int entries;
    // The smallest stored distance, derived by hand (unused without entries).
    double best;
};

// The distance from a point on a cone's axis to a cone of half-angle 0.4 is its distance from the
// apex times this sine: about 1.168 for an apex 3 away. It must be defined above the table, whose
// initializer reads it; within one source file such objects are initialized in order of
// definition.
const double kS04 = std::sin(0.4);

const EdgeCase kEdgeCases[] = {
    {"two parallel planes", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Plane3d>(UnitZ, 2.0); }, false, 0, 0},
    // A gap below the tolerance is still measured: the caller decides
    // touching.
    {"sphere within tolerance of a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 1 + 0.5e-6}, 1.0); }, true, 1, 0.5e-6},
    {"sphere resting on a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0.5}, 0.5); }, true, 1, 0.0},
    {"cylinder 1e-9 above a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0.5 + 1e-9}, UnitX), 0.5); }, true, 1,
     1e-9},
    {"parallel cylinders 5e-7 apart",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 0.5); },
     [] { return std::make_unique<Cylinder3d>(Line3d({1 + 5e-7, 0, 0}, UnitZ), 0.5); }, true, 1,
     5e-7},
    {"crossed cylinders 3e-9 apart",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitX), 0.5); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 1 + 3e-9}, UnitY), 0.5); }, true, 1,
     3e-9},
    {"sphere above a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{1, 2, 4}, 1.0); }, true, 1, 3.0},
    {"cylinder axis at 2e-9 to a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 5}, Unit(1, 0, 2e-9)), 1.0); }, false, 0, 0},
    {"cylinder parallel to a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 5}, UnitX), 1.0); }, true, 1, 4.0},
    {"concentric spheres", [] { return std::make_unique<Sphere3d>(Point3d{1, 1, 1}, 1.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{1, 1, 1}, 3.0); }, true, 1, 2.0},
    {"crossing spheres", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 1.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{1.5, 0, 0}, 1.0); }, true, 0, 0},
    {"sphere inside a sphere", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 5.0); },
     [] { return std::make_unique<Sphere3d>(Point3d{1, 0, 0}, 1.0); }, true, 1, 3.0},
    {"sphere on a cylinder's axis", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 3}, 0.5); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 2.0); }, true, 1, 1.5},
    {"sphere inside a cylinder off its axis",
     [] { return std::make_unique<Sphere3d>(Point3d{0.5, 0, 0}, 0.5); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 2.0); }, true, 1, 1.0},
    // Wider than the tube and off its axis: the unbounded cylinder passes
    // through it.
    {"sphere around a cylinder off its axis",
     [] { return std::make_unique<Sphere3d>(Point3d{0.5, 0, 0}, 3.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 1.0); }, false, 0, 0},
    {"parallel cylinders", [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 1.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({5, 0, 0}, UnitZ), 1.0); }, true, 1, 3.0},
    {"parallel cylinders with axis origins apart along the axes",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 1.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 5, 7}, Unit(0, 0, -1)), 1.5); }, true, 1, 2.5},
    {"skew cylinders", [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitX), 0.5); },
     [] { return std::make_unique<Cylinder3d>(Line3d({3, 1, 2}, UnitY), 0.5); }, true, 1, 1.0},
    {"nested parallel cylinders", [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 3.0); },
     [] { return std::make_unique<Cylinder3d>(Line3d({0.5, 0, 0}, UnitZ), 1.0); }, false, 0, 0},
    {"cone opening away from a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 2}, UnitZ, 0.4); }, true, 1, 2.0},
    {"cone opening towards a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 2}, Unit(0, 0, -1), 0.4); }, true, 0, 0},
    {"cone with its apex on a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Cone3d>(Point3d{1, 2, 0}, Unit(1, 0, 1), 0.4); }, false, 0, 0},
    {"coaxial cones, B's apex in front of A's",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 0}, UnitZ, 0.4); },
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, 3}, UnitZ, 0.2); }, true, 1, 3.0 * kS04},
    // B upside down, its apex 6 along A's generator G = (0.8, 0, 1) / k and
    // 0.5 off it along the normal (1, 0, -0.8) / k, k = sqrt(1.64): the
    // generators face each other in opposite directions over a stretch of 6.
    {"opposed cones with facing generators",
     [] { return std::make_unique<Cone3d>(Point3d{0, 0, -1}, UnitZ, std::atan(0.8)); },
     [] {
         // B's apex is A's apex (0, 0, -1) plus 6G plus 0.5 times the normal. In x that is (6 *
         // 0.8 + 0.5) / k = 5.3 / k, and in z it is -1 + (6 - 0.5 * 0.8) / k = -1 + 5.6 / k, or
         // roughly (4.139, 0, 3.373).
         const double k = std::sqrt(1.64);
         // The half-angle must equal A's. With the axis reversed, B's generator facing A then runs
         // along -G, parallel to A's generator, and the gap stays 0.5 along the whole stretch.
         return std::make_unique<Cone3d>(Point3d{5.3 / k, 0, -1 + 5.6 / k}, Unit(0, 0, -1),
                                         std::atan(0.8));
     },
     true, 1, 0.5},
    {"torus lying flat below a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, -5}, UnitZ, 3.0, 1.0); }, true, 1, 4.0},
    {"torus lying flat above a plane", [] { return std::make_unique<Plane3d>(UnitZ, 0.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 5}, UnitZ, 3.0, 1.0); }, true, 1, 4.0},
    {"sphere inside a torus's tube", [] { return std::make_unique<Sphere3d>(Point3d{3.6, 0, 0}, 0.2); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, true, 1, 0.2},
    {"sphere at a torus's centre", [] { return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 1.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, true, 1, 1.0},
    {"tori whose spines meet", [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 0.5); },
     [] { return std::make_unique<Torus3d>(Point3d{6, 0, 0}, UnitY, 3.0, 0.5); }, true, 0, 0},
    {"torus about a wider cylinder's axis",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 8.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 2}, UnitZ, 5.0, 1.0); }, true, -1, 2.0},
    {"torus about a cylinder's axis through its tube",
     [] { return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, UnitZ), 5.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 2}, UnitZ, 5.0, 1.0); }, true, 0, 0},
    // The axis through (9, 0, 0) along (0, 0.3, 1) is nearest the spine at
    // (3, 0, 0), 6 away, and farthest at (-3, 0, 0), 12 away: outside by
    // 6 - 1 - 1, inside a radius 14 by 14 - 12 - 1, crossing a radius 8.
    // Each is the one local minimum: the farther pair outside and the nearer
    // inside are saddles of the surfaces' distance.
    {"torus outside a cylinder whose axis is symmetric to the spine",
     [] { return std::make_unique<Cylinder3d>(Line3d({9, 0, 0}, Unit(0, 0.3, 1)), 1.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, true, 1, 4.0},
    {"torus inside a cylinder whose axis is symmetric to the spine",
     [] { return std::make_unique<Cylinder3d>(Line3d({9, 0, 0}, Unit(0, 0.3, 1)), 14.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, true, 1, 1.0},
    {"torus across a cylinder whose axis is symmetric to the spine",
     [] { return std::make_unique<Cylinder3d>(Line3d({9, 0, 0}, Unit(0, 0.3, 1)), 8.0); },
     [] { return std::make_unique<Torus3d>(Point3d{0, 0, 0}, UnitZ, 3.0, 1.0); }, true, 0, 0},
};

// Runs each row through the factory and Compute, then compares the return value, the number of
// entries and the smallest distance. The non-fatal checks let later rows run after a mismatch, and
// the trace names the row that failed.
TEST(SurfaceSurfaceEdgeCases, ResultsEntriesAndDistances) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        // The pair is given raw pointers, so these owners have to stay alive for as long as it is
        // used.
        const auto a = c.a();
        const auto b = c.b();
        const auto d = SurfaceSurfaceDist::Create(a.get(), b.get(), &kTol);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Compute(), c.result);
        // Checks the stored entries against the surfaces themselves and also returns the smallest
        // distance, which is compared with the hand-derived one below.
        const double best = CheckPairEntries(*d, SurfacePairCheck(*a, *b));
        // The sign test comes before the cast: -1 converted to size_t would be a huge expected
        // count.
        if (c.entries >= 0) { EXPECT_EQ(d->distances.size(), static_cast<size_t>(c.entries)); }
        // The bound of 1e-11 is far below the smallest nonzero gap in the table, 1e-9. A gap
        // reported as exact contact would therefore fail instead of passing as rounding.
        if (c.entries != 0) { EXPECT_NEAR(best, c.best, 1e-12 * 10); }
        // A failed computation must not leave partial entries behind for a caller to read.
        if (!c.result) { EXPECT_TRUE(d->distances.empty()); }
    }
}

// Concentric spheres are equally near in every direction, so the distance alone does not determine
// the points. This fixes the choice to the +X side of the centre (1, 1, 1): x = 1 + 1 = 2 on the
// inner sphere and 1 + 3 = 4 on the outer.
TEST(SurfaceSurfaceEdgeCases, ConcentricSpheresPairOnTheXSide) {
    Sphere3d a({1, 1, 1}, 1.0), b({1, 1, 1}, 3.0);
    SphereSphereDist d(&a, &b, &kTol);
    ASSERT_TRUE(d.Compute());
    ExpectPairs(Pairs(d), {{{2, 1, 1}, {4, 1, 1}, 2.0}}, 1e-12);
}

TEST(SurfaceSurfaceEdgeCases, ParallelCylindersGiveLinesCorrespondingAtEveryParameter) {
    // The axis origins differ by 3 in z on purpose. If each closest line started at the height of
    // its own axis origin, points at equal parameters would be hypot(3, 3), about 4.24, apart
    // instead of the true gap 5 - 1 - 1 = 3.
    Cylinder3d a(Line3d({0, 0, 0}, UnitZ), 1.0), b(Line3d({5, 0, 3}, UnitZ), 1.0);
    CylinderCylinderDist d(&a, &b, &kTol);
    ASSERT_TRUE(d.Compute());
    // Fatal, because the first closest curve on each side is read next.
    ASSERT_EQ(d.distances.size(), 1u);
    EXPECT_EQ(d.closestA[0]->GetKind(), CurveLine);
    EXPECT_EQ(d.closestB[0]->GetKind(), CurveLine);
    // The two lines must correspond on both sides of parameter 0, which also rules out lines that
    // run in opposite directions and agree at only one parameter.
    for (const double t : {-7.0, 0.0, 2.5}) EXPECT_NEAR(Dist(At(*d.closestA[0], t), At(*d.closestB[0], t)), 3.0, 1e-12);
}

// Named configurations of every pair: each is placed rigidly in several
// ways and checked against the sampled oracle away from crossing.
struct OracleCase {
    const char* name;
    // The lower type comes first here too. Each function is called once per case, and the placed
    // copies are made from its result.
    std::function<std::unique_ptr<Surface3d>()> a, b;
    // The best entry must be the truth (closed forms and refined searches
    // on a configuration with one minimum); otherwise only invariants.
    bool truth;
};

// Short builders that return the base type, so that the table's lambdas convert without further
// casts. The plane holds the points p with Dot(n, p) = d, so a plane through q with unit normal m
// is Pl(m, Dot(m, q)).
std::unique_ptr<Surface3d> Pl(const Vector3d& n, double d) { return std::make_unique<Plane3d>(n, d); }
std::unique_ptr<Surface3d> Sp(const Point3d& c, double r) { return std::make_unique<Sphere3d>(c, r); }
// The axis passes through o along d, and the cylinder is unbounded in both directions.
std::unique_ptr<Surface3d> Cy(const Point3d& o, const Vector3d& d, double r) {
    return std::make_unique<Cylinder3d>(Line3d(o, d), r);
}
// The cone starts at its apex p and opens along a only; alpha is the angle in radians between the
// axis and a generator.
std::unique_ptr<Surface3d> Co(const Point3d& p, const Vector3d& a, double alpha) {
    return std::make_unique<Cone3d>(p, a, alpha);
}
// R is the radius of the spine circle about the axis a, and r is the radius of the tube around
// that spine.
std::unique_ptr<Surface3d> To(const Point3d& c, const Vector3d& a, double R, double r) {
    return std::make_unique<Torus3d>(c, a, R, r);
}

// The cones sharing an apex are the one row with truth set to false: they touch there, so the
// distance is zero and only the general checks apply. The nested tori appear in both orders
// because their types are equal and the factory accepts either order.
const OracleCase kOracleCases[] = {
    {"plane/sphere", [] { return Pl(Unit(0, 0.3, 1), 0.5); }, [] { return Sp({1, 2, 5}, 1.5); }, true},
    {"plane/cylinder parallel", [] { return Pl(UnitZ, -1.0); }, [] { return Cy({1, 0, 3}, Unit(1, 1, 0), 1.2); }, true},
    {"sphere/sphere apart", [] { return Sp({0, 0, 0}, 1.0); }, [] { return Sp({3, 2, 1}, 1.5); }, true},
    {"sphere/sphere nested", [] { return Sp({0, 0, 0}, 4.0); }, [] { return Sp({1, 0.5, 0}, 1.5); }, true},
    {"sphere/cylinder apart", [] { return Sp({4, 1, 2}, 1.0); }, [] { return Cy({0, 0, 0}, Unit(0, 1, 1), 1.5); }, true},
    {"sphere/cylinder inside", [] { return Sp({0.5, 0.2, 3}, 0.7); }, [] { return Cy({0, 0, 0}, UnitZ, 2.5); }, true},
    {"cylinder/cylinder skew", [] { return Cy({0, 0, 0}, UnitX, 1.0); }, [] { return Cy({1, 2, 4}, Unit(0.3, 1, 0.2), 0.8); }, true},
    {"cylinder/cylinder parallel", [] { return Cy({0, 0, 0}, UnitZ, 1.0); }, [] { return Cy({3, 2, 5}, UnitZ, 0.5); }, true},
    {"plane/cone away", [] { return Pl(UnitZ, 0.0); }, [] { return Co({0, 0, 2}, Unit(0.1, 0, 1), 0.3); }, true},
    {"sphere/cone general", [] { return Sp({4, 0, 4}, 0.8); }, [] { return Co({0, 0, 0}, UnitZ, 0.3); }, true},
    {"sphere/cone on axis", [] { return Sp({0, 0, 5}, 0.8); }, [] { return Co({0, 0, 0}, UnitZ, 0.4); }, true},
    {"sphere/cone behind apex", [] { return Sp({0.5, 0, -3}, 0.8); }, [] { return Co({0, 0, 0}, UnitZ, 0.4); }, true},
    {"cylinder/cone", [] { return Cy({6, 0, 0}, UnitZ, 0.5); }, [] { return Co({0, 0, 0}, UnitZ, 0.3); }, true},
    {"cylinder/cone skew", [] { return Cy({6, 1, 0}, Unit(0.2, 1, 0.3), 0.5); }, [] { return Co({0, 0, 0}, UnitZ, 0.3); }, true},
    {"cone/cone coaxial", [] { return Co({0, 0, 0}, UnitZ, 0.5); }, [] { return Co({0, 0, 3}, UnitZ, 0.2); }, true},
    {"cone/cone parallel generators",
     [] { return Co({0, 0, 0}, UnitZ, 0.3); },
     [] { return Co({4, 0, 0}, Unit(std::sin(0.7), 0, std::cos(0.7)), 0.4); }, true},
    {"cone/cone general", [] { return Co({0, 0, 0}, UnitZ, 0.3); }, [] { return Co({5, 1, 2}, Unit(1, 0.2, -0.3), 0.25); }, true},
    {"cone/cone sharing the apex", [] { return Co({0, 0, 0}, UnitZ, 0.3); }, [] { return Co({0, 0, 0}, UnitX, 0.25); }, false},
    {"plane/torus flat", [] { return Pl(UnitZ, 0.0); }, [] { return To({1, 1, 4}, UnitZ, 3.0, 1.0); }, true},
    {"plane/torus tilted", [] { return Pl(UnitZ, 0.0); }, [] { return To({1, 1, 8}, Unit(0.4, 0, 1), 3.0, 1.0); }, true},
    {"sphere/torus outside", [] { return Sp({7, 1, 2}, 1.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"sphere/torus in tube", [] { return Sp({3.3, 0.1, 0.2}, 0.3); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"sphere/torus on axis", [] { return Sp({0, 0, 4}, 1.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"sphere/torus swallowing it", [] { return Sp({0.3, 0, 0.2}, 9.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"cylinder/torus coaxial", [] { return Cy({0, 0, 0}, UnitZ, 8.0); }, [] { return To({0, 0, 2}, UnitZ, 5.0, 1.0); }, true},
    {"cylinder/torus outside", [] { return Cy({9, 1, 0}, Unit(0.2, 0.3, 1), 1.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"cylinder/torus outside, axis symmetric to the spine",
     [] { return Cy({9, 0, 0}, Unit(0, 0.3, 1), 1.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"cylinder/torus inside, axis symmetric to the spine",
     [] { return Cy({9, 0, 0}, Unit(0, 0.3, 1), 14.0); }, [] { return To({0, 0, 0}, UnitZ, 3.0, 1.0); }, true},
    {"cone/torus coaxial", [] { return Co({0, 0, 0}, UnitZ, 0.4); }, [] { return To({0, 0, 8}, UnitZ, 1.0, 0.5); }, true},
    {"cone/torus general", [] { return Co({0, 0, 0}, UnitZ, 0.3); }, [] { return To({8, 0, 3}, UnitX, 2.0, 0.5); }, true},
    {"torus/torus coaxial", [] { return To({0, 0, 0}, UnitZ, 3.0, 0.5); }, [] { return To({0, 0, 4}, UnitZ, 3.0, 1.0); }, true},
    {"torus/torus coaxial, opposite axes", [] { return To({0, 0, 0}, UnitZ, 3.0, 0.5); },
     [] { return To({0, 0, 4}, Unit(0, 0, -1), 2.0, 1.0); }, true},
    {"torus/torus apart", [] { return To({0, 0, 0}, UnitZ, 3.0, 0.5); }, [] { return To({9, 1, 1}, Unit(1, 1, 0), 2.0, 0.7); }, true},
    {"torus/torus nested, B in A's tube",
     [] { return To({0, 0, 0}, UnitZ, 5.0, 2.0); }, [] { return To({5.3, 0, 0.1}, UnitY, 0.5, 0.3); }, true},
    {"torus/torus nested, A in B's tube",
     [] { return To({5.3, 0, 0.1}, UnitY, 0.5, 0.3); }, [] { return To({0, 0, 0}, UnitZ, 5.0, 2.0); }, true},
};

// Moves both surfaces of a case by the same rigid placement, which leaves their distance
// unchanged, so a result that depends on orientation or position shows up as a mismatch with the
// oracle.
TEST(SurfaceSurfaceOracle, NamedConfigurationsUnderPlacements) {
    for (const OracleCase& c : kOracleCases) {
        // The unplaced originals are kept for the whole loop: every placement starts from them, so
        // rounding does not build up, and the check at the end rebuilds from them.
        const auto a0 = c.a();
        const auto b0 = c.b();
        for (const Placement& pl : Placements()) {
            SCOPED_TRACE(c.name);
            const auto a = PlacedSurface(*a0, pl);
            const auto b = PlacedSurface(*b0, pl);
            const auto d = SurfaceSurfaceDist::Create(a.get(), b.get(), &kTol);
            ASSERT_NE(d, nullptr);
            const bool result = d->Compute();
            const double best = CheckPairEntries(*d, SurfacePairCheck(*a, *b));
            if (!result) { EXPECT_TRUE(d->distances.empty()); }
            // Measured from the surfaces alone, without the pair object, so an error in Compute
            // cannot carry over into the value it is compared with.
            const double truth = SurfaceSurfaceTruth(*a, *b);
            // Never nearer than the surfaces are.
            if (std::isfinite(best)) { EXPECT_GE(best, truth - 1e-7); }
            // There is no finiteness guard here, unlike the lower bound above: a case that should
            // have an entry but yields an infinite best fails. Distances up to 1e-3 are skipped as
            // crossing or touching, where a nearest pair need not be stored.
            if (c.truth && truth > 1e-3) { EXPECT_NEAR(best, truth, 1e-6); }
            // The inputs stay as they were.
            const Point3d probe{1.5, -2.0, 0.7};
            // Building the surface again from the same original and placement repeats the same
            // arithmetic, so the comparison can demand exactly zero. Any change that Compute made
            // to A's anchor would show.
            EXPECT_EQ(Dist(AnchorOf(*a), AnchorOf(*PlacedSurface(*a0, pl))), 0.0);
            // B is compared through its distance to an arbitrary point, which also depends on its
            // direction and size and not just its position.
            EXPECT_EQ(SurfaceDistance(*b, probe), SurfaceDistance(*PlacedSurface(*b0, pl), probe));
        }
    }
}

}  // namespace

namespace {

// A cylinder's axis through (0, 0, 3) along a = (cos 0.3, 0, sin 0.3) beside
// a torus about z of radii 2 and 0.5: the spine's distance from the axis is
// least at its points (2, 0, 0) and (-2, 0, 0), each pair along the common
// normal through those points. The axis line is given by an origin far
// along it, at scales over the range.
TEST(CylinderTorusDist, AxisGivenFarAlongItKeepsBothPairs) {
    const double c = std::cos(0.3), s = std::sin(0.3);
    const Vector3d a = Unit(c, 0, s);
    // Every length in the scene is multiplied by this factor, so the expected points and distances
    // scale with it and an absolute threshold inside the computation would show at one end of the
    // range.
    for (const double scale : {1e-3, 1.0, 1e4}) {
        for (const double far : {0.0, 1e4, 1e6}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " far " << far);
            // This is scale * ((0, 0, 3) + far * a), another point of the same axis, so the
            // expected pairs do not depend on far. At scale 1 and far 1e4 it is about (9553.4, 0,
            // 2958.2).
            const Point3d origin{far * scale * c, 0, (3 + far * s) * scale};
            const Cylinder3d cylinder(Line3d(origin, a), scale);
            const Torus3d torus(Point3d{0, 0, 0}, UnitZ, 2 * scale, 0.5 * scale);
            std::vector<Pair> want;
            for (const double x : {2.0, -2.0}) {
                // The foot of the spine point (x, 0, 0) on the axis, and the
                // unit normal from the foot to it.
                const double h = x * c - 3 * s;
                // h is the spine point's position along the axis, measured from (0, 0, 3) before
                // scaling. For x = 2 it is about 1.024, which puts the foot near (0.978, 0, 3.303)
                // at scale 1.
                const Point3d foot{h * c * scale, 0, (3 + h * s) * scale};
                // The vector from the foot to the spine point, not yet of unit length; dividing by
                // d below normalizes it. Everything lies in the plane y = 0, so there is no y
                // part.
                const double ux = x * scale - foot.x, uz = -foot.z;
                const double d = std::hypot(ux, uz);
                // From the foot, one cylinder radius outwards gives the point on the cylinder;
                // from the spine point, one tube radius back gives the point on the torus. The gap
                // is d less both radii, 1 + 0.5 at scale 1: about 3.457 - 1.5 = 1.957 for x = 2
                // and 2.275 - 1.5 = 0.775 for x = -2.
                want.push_back({Point3d{foot.x + scale * ux / d, 0, foot.z + scale * uz / d},
                                Point3d{x * scale - 0.5 * scale * ux / d, 0, -0.5 * scale * uz / d},
                                d - 1.5 * scale});
            }
            CylinderTorusDist dist(&cylinder, &torus, &kTol);
            ASSERT_TRUE(dist.Compute());
            // The tolerance follows the scene's size and doubles at far = 1e6, since coordinates
            // that large carry coarser rounding: near 1e6 neighbouring doubles are already about
            // 1e-10 apart.
            ExpectPairs(Pairs(dist), want, 1e-9 * scale * (1 + far * 1e-6));
        }
    }
}

// A negative major radius only turns the normals: every surface kind, a
// torus too, gets from it what it gets from the torus with |R|, finite
// points included, also for a spindle torus and a plane through the
// centre.
TEST(TorusWithNegativeMajorRadius, SurfacePairsMeasureTheSameSurface) {
    // A fixed seed, so a failing trial number in the trace can be reproduced.
    std::mt19937 rng(11);
    // With a tube radius of 1, the first value gives a ring torus and the second, smaller than the
    // tube, a spindle torus that passes through itself.
    for (const double R : {3.0, 0.6}) {
        for (int trial = 0; trial < 6; ++trial) {
            const Point3d c = curvetest::RandomPoint(rng, 2.0);
            const Vector3d n = curvetest::RandomUnit(rng);
            // The two tori differ only in the sign of the major radius, so any difference between
            // their results comes from how that sign is handled.
            const Torus3d positive(c, n, R, 1.0), negative(c, n, -R, 1.0);
            const Point3d q = curvetest::RandomPoint(rng, 6.0);
            const Vector3d m = curvetest::RandomUnit(rng);
            // The first plane passes through the random point q, the second through the torus's
            // centre at right angles to its axis, which makes it the plane of the spine. Both
            // offsets rely on the normals having unit length.
            const std::unique_ptr<Surface3d> others[] = {
                Pl(m, Dot(m, q)), Pl(n, Dot(n, c)), Sp(q, 0.8), Cy(q, m, 0.7), Co(q, m, 0.4),
                To(q, m, 2.0, 0.5)};
            for (const auto& other : others) {
                SCOPED_TRACE(testing::Message() << "R " << R << " trial " << trial << " type "
                                                << other->GetType());
                // The torus goes second because its type is the highest of the five; for the other
                // torus the types are equal, which the factory also accepts.
                const auto a = SurfaceSurfaceDist::Create(other.get(), &positive, &kTol);
                const auto b = SurfaceSurfaceDist::Create(other.get(), &negative, &kTol);
                ASSERT_NE(b, nullptr);
                // This runs both computations, and the entries compared below exist only after it.
                EXPECT_EQ(a->Compute(), b->Compute());
                // The entries are checked against the negative torus itself, so agreement between
                // the two results is not the only evidence. The returned smallest distance is not
                // needed.
                CheckPairEntries(*b, SurfacePairCheck(*other, negative));
                ExpectPairs(Pairs(*b), Pairs(*a), 1e-9);
            }
        }
    }
}

}  // namespace
