// The face factory's kind dispatch and surface checks, and the placement of
// each surface kind against hand-built images.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "FaceRecords.h"
#include "geometry/Globals.h"

namespace {

using namespace facerecords;

// The non-finite values feed the rows of the surface table that must be refused.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Quarter turn about z, then (10, 0, 0); scale as given.
Transform3d Placement(double s) {
    // The matrix sends (x, y, z) to (-y, x, z). The scale acts before the turn and the shift, so a
    // point (x, y, z) lands on (10 - s y, s x, s z); the expected values in the placement table
    // follow from this formula.
    const double r[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    Transform3d t;
    t.Set(r, Vector3d{10, 0, 0}, s);
    return t;
}

// The tolerance is absolute and applies to each component; passing 0 demands equal values.
void ExpectVec(const Vector3d& got, const Vector3d& want, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
// Compares with == and no tolerance, so a result must come from the same arithmetic as the
// expected value. A zero matches a zero of the other sign, and a NaN matches nothing.
void ExpectSameBits(const Vector3d& got, const Vector3d& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

class Factory : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test starts with its own Records.
    Records records;
};

TEST_F(Factory, KindsOutsideOneToNineGiveNoFace) {
    // 0 and 10 sit directly outside the range at either end; -1 and 100 cover a negative kind and
    // one far beyond it.
    for (const int kind : {0, -1, 10, 100}) {
        HostFace h;
        h.kind = kind;
        Vexil_Face* record = records.Face(h);
        EXPECT_EQ(InstSetFace::Create(record, nullptr, nullptr), nullptr) << kind;
        EXPECT_EQ(Probe(record), nullptr) << kind;
    }
    // A null record must be answered with no face as well, before its kind could be looked at.
    EXPECT_EQ(InstSetFace::Create(nullptr, nullptr, nullptr), nullptr);
}

// Every kind from 1 to 9 has a face class.
bool HasFaceClass(int kind) { return kind >= 1 && kind <= 9; }

TEST_F(Factory, FaceClassKindsBuildFacesOtherRecordsKeepTheirMesh) {
    // One host face is filled so that its values suit all the kinds at once. For example, a = 1 is
    // a radius for the sphere and cylinder, the larger radius of the torus, and a half angle below
    // kPi / 2 for the cone.
    HostFace h;
    h.p = {0, 0, 1};
    h.q = {0, 0, 1};
    h.a = 1;
    h.b = 0.5;
    // A revolution's profile: a line beside its axis.
    h.profileKind = 1;
    h.p0 = {1, 0, 0};
    h.p1 = {0, 0, 1};
    for (int kind = 1; kind <= 9; ++kind) {
        h.kind = kind;
        Vexil_Face* record = records.Face(h);
        std::unique_ptr<InstSetFace> face(InstSetFace::Create(record, nullptr, nullptr));
        if (HasFaceClass(kind)) {
            ASSERT_NE(face, nullptr) << kind;
            if (vexil::detail::IsMeshKind(kind)) continue;  // no surface: the mesh answers
            ASSERT_NE(face->GetSurface(), nullptr) << kind;
            // The surface's own type must equal the record's kind, which catches a dispatch that
            // builds a face of the wrong class.
            EXPECT_EQ(face->GetSurface()->GetType(), kind);
        } else {
            EXPECT_EQ(face, nullptr) << kind;
        }
    }
}

TEST_F(Factory, MeshKindsNeedNoSurface) {
    // These two kinds pass without a surface, whereas a sphere whose surface cannot be obtained
    // gets no face at all.
    for (const int kind : {6, 9}) {
        HostFace h;
        h.kind = kind;
        auto face = Probe(records.Face(h));
        ASSERT_NE(face, nullptr) << kind;
        EXPECT_EQ(face->GetSurface(), nullptr);
        Vector3d n;
        // With no surface to evaluate, the normal query must report failure through its return
        // value; n is not examined afterwards.
        EXPECT_FALSE(face->NormalAt({0, 0, 0}, n));
    }
}

TEST_F(Factory, CommonFieldsAreSetAsTheCallerGaveThem) {
    HostFace h;
    h.kind = 2;
    h.a = 1.0;
    Vexil_Face* record = records.Face(h);
    // The face keeps the addresses of the placement and the box, not copies. Both locals are
    // declared ahead of the face so that they are destroyed after it.
    const Transform3d placement = Placement(1.0);
    const OBB box{};
    std::unique_ptr<InstSetFace> face(
        vexil::detail::CreateFace(record, &placement, &box, ProbeTable()));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->record, record);
    EXPECT_EQ(face->placement, &placement);
    EXPECT_EQ(face->box, &box);
    // Creating a face builds no edges; the flag and the empty list must agree on that.
    EXPECT_FALSE(face->edgesBuilt);
    EXPECT_TRUE(face->edges.empty());
    // Outside every engine's computation, the face's own default.
    EXPECT_EQ(face->tolerance3d.linear, 1e-6);
    EXPECT_EQ(face->tolerance3d.angular, 1e-7);
    EXPECT_EQ(face->tolerance2d.linear, 1e-6);
    EXPECT_EQ(face->tolerance2d.angular, 1e-7);
}

// A face made while an engine computes takes that engine's tolerance (the
// linear one, and a tenth of it as the angular one), not a fixed length.
TEST_F(Factory, FacesTakeTheActiveTolerance) {
    HostFace h;
    h.kind = 2;
    h.a = 1.0;
    Vexil_Face* record = records.Face(h);
    const Transform3d placement = Placement(1.0);
    const OBB box{};
    // The values lie on both sides of the default 1e-6, so a face that fell back on the default
    // would fail in each round.
    for (double tol : {1e-12, 1e-9, 3e-5}) {
        // The scope has to be open before the face is created, because the tolerance is taken at
        // creation. It closes at the end of each round, ahead of the next value.
        ActiveToleranceScope scope(tol);
        std::unique_ptr<InstSetFace> face(
            vexil::detail::CreateFace(record, &placement, &box, ProbeTable()));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->tolerance3d.linear, tol);
        // The comparison is exact, so the angular tolerance has to match a division by 10;
        // multiplying by 0.1 could differ in the last bit.
        EXPECT_EQ(face->tolerance3d.angular, tol / 10);
        EXPECT_EQ(face->tolerance2d.linear, tol);
        EXPECT_EQ(face->tolerance2d.angular, tol / 10);
    }
}

struct SurfaceCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and use only
    // letters, digits and underscores, as gtest requires.
    const char* name;
    HostFace host;
    bool usable;
};

// The meaning of the arguments depends on the kind. p is a point, centre or apex, and q a normal,
// axis or extrusion direction, which the sphere leaves empty. a is a radius, the cone's half
// angle, the torus's major radius or the extruded ellipse's first semi-axis; b is the torus's
// minor radius or the second semi-axis.
HostFace Host(int kind, Vector3d p, Vector3d q, double a, double b = 0.0, Vector3d x = {1, 0, 0},
              int profileKind = 0) {
    HostFace h;
    h.kind = kind;
    h.p = p;
    h.q = q;
    h.a = a;
    h.b = b;
    h.x = x;
    h.profileKind = profileKind;
    if (profileKind == 2) {  // a circle about (3, 0, 0) in the xz plane
        // p0 is the centre, p1 the normal of the circle's plane and p2 a direction within it,
        // while a supplies the radius. With radius 1 the circle spans x from 2 to 4 and stays
        // clear of a z axis through the origin.
        h.p0 = {3, 0, 0};
        h.p1 = {0, 1, 0};
        h.p2 = {1, 0, 0};
    }
    return h;
}

class SurfaceCheck : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceCheck, UnusableSurfacesGiveNoFace) {
    Records records;
    HostFace h = GetParam().host;
    auto face = Probe(records.Face(h));
    // Comparing the two booleans tests both directions: a usable surface must give a face and an
    // unusable one must not.
    EXPECT_EQ(face != nullptr, GetParam().usable);
}

// Each kind has a valid row next to rows that spoil one input. The cone's half angle must lie
// strictly between 0 and kPi / 2, so both end values are refused. A torus may have a negative
// major radius, but its minor radius must not be zero. Points, radii and profile values must be
// finite, and directions must not be zero.
INSTANTIATE_TEST_SUITE_P(
    Table, SurfaceCheck,
    ::testing::Values(
        SurfaceCase{"Plane", Host(1, {0, 0, 1}, {0, 0, 1}, 0), true},
        SurfaceCase{"PlaneZeroNormal", Host(1, {0, 0, 1}, {0, 0, 0}, 0), false},
        SurfaceCase{"PlaneNaNPoint", Host(1, {kNaN, 0, 1}, {0, 0, 1}, 0), false},
        SurfaceCase{"Sphere", Host(2, {1, 2, 3}, {}, 2), true},
        SurfaceCase{"SphereZeroRadius", Host(2, {1, 2, 3}, {}, 0), false},
        SurfaceCase{"SphereNegativeRadius", Host(2, {1, 2, 3}, {}, -1), false},
        SurfaceCase{"SphereInfiniteCentre", Host(2, {kInf, 2, 3}, {}, 1), false},
        SurfaceCase{"Cylinder", Host(3, {0, 0, 0}, {0, 0, 1}, 1), true},
        SurfaceCase{"CylinderZeroAxis", Host(3, {0, 0, 0}, {0, 0, 0}, 1), false},
        SurfaceCase{"CylinderZeroRadius", Host(3, {0, 0, 0}, {0, 0, 1}, 0), false},
        SurfaceCase{"Cone", Host(4, {0, 0, 0}, {0, 0, 1}, 0.5), true},
        SurfaceCase{"ConeFlat", Host(4, {0, 0, 0}, {0, 0, 1}, 0), false},
        SurfaceCase{"ConeRightAngle", Host(4, {0, 0, 0}, {0, 0, 1}, kPi / 2), false},
        SurfaceCase{"ConeNegativeAngle", Host(4, {0, 0, 0}, {0, 0, 1}, -0.2), false},
        SurfaceCase{"ConeZeroAxis", Host(4, {0, 0, 0}, {0, 0, 0}, 0.5), false},
        SurfaceCase{"Torus", Host(5, {0, 0, 0}, {0, 0, 1}, 3, 1), true},
        SurfaceCase{"TorusNegativeMajor", Host(5, {0, 0, 0}, {0, 0, 1}, -3, 1), true},
        SurfaceCase{"TorusZeroMinor", Host(5, {0, 0, 0}, {0, 0, 1}, 3, 0), false},
        SurfaceCase{"TorusNaNMajor", Host(5, {0, 0, 0}, {0, 0, 1}, kNaN, 1), false},
        SurfaceCase{"Extrusion", Host(7, {0, 0, 0}, {0, 0, 2}, 2, 1), true},
        SurfaceCase{"ExtrusionZeroDirection", Host(7, {0, 0, 0}, {0, 0, 0}, 2, 1), false},
        SurfaceCase{"ExtrusionNaNProfile", Host(7, {0, 0, 0}, {0, 0, 2}, kNaN, 1), false},
        SurfaceCase{"Revolution", Host(8, {0, 0, 0}, {0, 0, 1}, 1, 0, {1, 0, 0}, 2), true},
        SurfaceCase{"RevolutionInfiniteProfileRadius",
                    Host(8, {0, 0, 0}, {0, 0, 1}, kInf, 0, {1, 0, 0}, 2), false},
        SurfaceCase{"RevolutionZeroAxis", Host(8, {0, 0, 0}, {0, 0, 0}, 1, 0, {1, 0, 0}, 2),
                    false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Factory, AMissingSurfaceCallbackGivesNoFace) {
    // The sphere itself is valid, so the missing callback is the one reason left for getting no
    // face.
    records.engine.setSphereCallback(nullptr);
    HostFace h = Host(2, {0, 0, 0}, {}, 1);
    EXPECT_EQ(Probe(records.Face(h)), nullptr);
}

// Placed images of one record surface of each kind under Placement(2),
// worked out by hand; the null placement copies the record exactly and the
// same rotation at scale 1 is bit-identical to the unscaled rule.
struct PlacementCase {
    const char* name;
    HostFace host;
    std::function<void(Surface3d& placed)> checkScaled;
    // Runs twice per row, once for Placement(1) and once for no placement with the identity as t.
    // Its expectations must therefore hold for both, either by being computed from t or by being
    // the same number in each case.
    std::function<void(Surface3d& placed, Surface3d& record, const Transform3d& t)> checkUnscaled;
};

class SurfacePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(SurfacePlacement, MapsTheSurfaceToItsImage) {
    Records records;
    HostFace h = GetParam().host;
    Vexil_Face* record = records.Face(h);
    // The record's own surface, which the unscaled checks use as the source of their expected
    // values.
    Surface3d* own = record->GetSurface();
    ASSERT_NE(own, nullptr);

    const Transform3d scaled = Placement(2.0), unscaled = Placement(1.0);
    auto a = Probe(record, &scaled), b = Probe(record, &unscaled), c = Probe(record);
    // All three faces must exist before their surfaces are dereferenced below.
    ASSERT_TRUE(a && b && c);
    GetParam().checkScaled(*a->GetSurface());
    GetParam().checkUnscaled(*b->GetSurface(), *own, unscaled);
    // No placement: bit for bit the record's own values, as the identity
    // (whose shortcuts skip all arithmetic) gives them.
    GetParam().checkUnscaled(*c->GetSurface(), *own, Transform3d{});
}

template <class S>
S& As(Surface3d& s) {
    // The dynamic_cast turns a surface of an unexpected class into a test failure.
    EXPECT_NE(dynamic_cast<S*>(&s), nullptr);
    return static_cast<S&>(s);
}

// Apply and Turn compute expected values through Transform3d itself, so that they can be compared
// without a tolerance. They are used with unscaled transforms only; the scaled expectations are
// written out as numbers.
Point3d Apply(const Transform3d& t, const Point3d& p) {
    Point3d out;
    return t.ApplyToPoint(out, p);
}
Vector3d Turn(const Transform3d& t, const Vector3d& v) {
    Vector3d out;
    t.ApplyToVector(out, v);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SurfacePlacement,
    ::testing::Values(
        PlacementCase{
            "PlaneAcrossTheTurn", Host(1, {3, 0, 0}, {1, 0, 0}, 0),
            [](Surface3d& s) {
                auto& p = As<Plane3d>(s);
                // The normal (1, 0, 0) turns to (0, 1, 0) and stays a unit vector despite the
                // scale of 2. The offset is the normal's dot product with a point of the plane: 0
                // * 10 + 1 * 6 = 6.
                ExpectVec(p.normal, {0, 1, 0});
                EXPECT_NEAR(p.d, 6.0, 1e-12);  // through R(2 (3, 0, 0)) + t = (10, 6, 0)
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<Plane3d>(s);
                ExpectSameBits(p.normal, Turn(placement, As<Plane3d>(r).normal));
                // The same number fits both runs. Under Placement(1) the point (3, 0, 0) goes to
                // (10, 3, 0) and the normal to (0, 1, 0), giving 3; without a placement, (1, 0, 0)
                // and (3, 0, 0) also give 3.
                EXPECT_EQ(p.d, 3.0);
            }},
        PlacementCase{
            "Sphere", Host(2, {1, 2, 3}, {}, 4),
            [](Surface3d& s) {
                auto& p = As<Sphere3d>(s);
                // The turn takes (2, 4, 6) to (-4, 2, 6), and adding 10 to x gives 6.
                ExpectVec(p.centre, {6, 2, 6});  // R (2, 4, 6) + t
                EXPECT_EQ(p.radius, 8.0);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<Sphere3d>(s);
                ExpectSameBits(p.centre, Apply(placement, As<Sphere3d>(r).centre));
                EXPECT_EQ(p.radius, As<Sphere3d>(r).radius);
            }},
        PlacementCase{
            "Cylinder", Host(3, {1, 0, 0}, {1, 0, 0}, 1.5),
            [](Surface3d& s) {
                auto& p = As<Cylinder3d>(s);
                // The origin doubles to (2, 0, 0), turns to (0, 2, 0) and shifts to (10, 2, 0).
                // The direction is turned but not scaled, while the radius doubles from 1.5 to 3.
                ExpectVec(p.axis.origin, {10, 2, 0});
                ExpectVec(p.axis.direction, {0, 1, 0});
                EXPECT_EQ(p.radius, 3.0);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<Cylinder3d>(s);
                ExpectSameBits(p.axis.origin, Apply(placement, As<Cylinder3d>(r).axis.origin));
                EXPECT_EQ(p.radius, As<Cylinder3d>(r).radius);
            }},
        PlacementCase{
            "Cone", Host(4, {0, 0, 1}, {0, 0, 1}, 0.3),
            [](Surface3d& s) {
                auto& p = As<Cone3d>(s);
                ExpectVec(p.apex, {10, 0, 2});
                ExpectVec(p.axis, {0, 0, 1});
                // A uniform scale leaves angles alone, so the half angle must come through
                // exactly, while the apex height doubles from 1 to 2.
                EXPECT_EQ(p.halfAngle, 0.3);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<Cone3d>(s);
                ExpectSameBits(p.apex, Apply(placement, As<Cone3d>(r).apex));
                EXPECT_EQ(p.halfAngle, As<Cone3d>(r).halfAngle);
            }},
        PlacementCase{
            "TorusOfNegativeMajorRadius", Host(5, {0, 1, 0}, {0, 1, 0}, -3, 1),
            [](Surface3d& s) {
                auto& p = As<Torus3d>(s);
                // The centre (0, 1, 0) doubles to (0, 2, 0), turns to (-2, 0, 0) and shifts to (8,
                // 0, 0).
                ExpectVec(p.centre, {8, 0, 0});
                ExpectVec(p.axis, {-1, 0, 0});
                // The sign of the major radius survives the scaling: -3 * 2 = -6.
                EXPECT_EQ(p.majorRadius, -6.0);
                EXPECT_EQ(p.minorRadius, 2.0);
                // Both must still be unset on the placed torus.
                EXPECT_FALSE(p.worldToLocal);
                EXPECT_FALSE(p.localToWorld);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<Torus3d>(s);
                ExpectSameBits(p.centre, Apply(placement, As<Torus3d>(r).centre));
                EXPECT_EQ(p.majorRadius, As<Torus3d>(r).majorRadius);
                EXPECT_EQ(p.minorRadius, As<Torus3d>(r).minorRadius);
            }},
        PlacementCase{
            "EllipticExtrusion", Host(7, {1, 0, 0}, {0, 0, 3}, 2, 1),
            [](Surface3d& s) {
                auto& p = As<ExtrudeSurf3d>(s);
                ExpectVec(p.direction, {0, 0, 3});  // the record's length
                // The kind is confirmed before the static_cast to Ellipse3d. A failed ASSERT
                // leaves just this lambda, which has to return void for that.
                ASSERT_EQ(p.profile->GetKind(), 2);
                const auto& e = static_cast<const Ellipse3d&>(*p.profile);
                ExpectVec(e.Origin(), {10, 2, 0});
                ExpectVec(e.RefAxis(), {0, 1, 0});
                // The semi-axes 2 and 1 double to 4 and 2, while the extrusion direction above
                // keeps its length of 3.
                EXPECT_NEAR(e.Radius(), -4.0, 1e-12);  // an ellipse answers -a
                EXPECT_NEAR(e.semiMinor, 2.0, 1e-12);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<ExtrudeSurf3d>(s);
                ExpectSameBits(p.direction, Turn(placement, As<ExtrudeSurf3d>(r).direction));
            }},
        PlacementCase{
            "CircleRevolution", Host(8, {0, 0, 0}, {0, 0, 2}, 1, 0, {1, 0, 0}, 2),
            [](Surface3d& s) {
                auto& p = As<RevolveSurf3d>(s);
                ExpectVec(p.axis.origin, {10, 0, 0});
                // The direction keeps the record's length of 2: it is neither normalised nor
                // doubled.
                ExpectVec(p.axis.direction, {0, 0, 2});
                // The profile's own kind number is not the host's profileKind: the circle is 2
                // there and 1 here.
                ASSERT_EQ(p.profile->GetKind(), 1);
                // The circle's centre (3, 0, 0) doubles to (6, 0, 0), turns to (0, 6, 0) and
                // shifts to (10, 6, 0).
                ExpectVec(p.profile->Origin(), {10, 6, 0});
                EXPECT_EQ(p.profile->Radius(), 2.0);
            },
            [](Surface3d& s, Surface3d& r, const Transform3d& placement) {
                auto& p = As<RevolveSurf3d>(s);
                ExpectSameBits(p.axis.origin, Apply(placement, As<RevolveSurf3d>(r).axis.origin));
                ExpectSameBits(p.axis.direction,
                               Turn(placement, As<RevolveSurf3d>(r).axis.direction));
                EXPECT_EQ(p.profile->Radius(), As<RevolveSurf3d>(r).profile->Radius());
            }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Factory, ATranslatedPlaneMovesItsOffsetAndKeepsAUnitNormal) {
    HostFace h = Host(1, {0, 0, 2}, {0, 0, 1}, 0);
    Vexil_Face* record = records.Face(h);
    Transform3d shift;
    shift.SetTranslation(Vector3d{1, 2, 3});
    auto face = Probe(record, &shift);
    ASSERT_NE(face, nullptr);
    auto& plane = static_cast<Plane3d&>(*face->GetSurface());
    ExpectVec(plane.normal, {0, 0, 1}, 0);
    // The offset grows by the shift's part along the normal: 2 + (0, 0, 1) . (1, 2, 3) = 5. The x
    // and y parts slide the plane within itself.
    EXPECT_NEAR(plane.d, 5.0, 1e-15);
    // A second face from the same record, made without a placement, still has offset 2, so placing
    // the first one did not alter the record's surface.
    auto copy = Probe(record);
    auto& own = static_cast<Plane3d&>(*copy->GetSurface());
    ExpectSameBits(own.normal, {0, 0, 1});
    EXPECT_EQ(own.d, 2.0);
}

}  // namespace
