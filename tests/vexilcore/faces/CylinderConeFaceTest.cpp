// Cylinder and cone faces over hand-made boundaries, against values worked
// out by hand and against dense samplers.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "FaceRecords.h"
#include "faces/RegionOverlap2d.h"
#include "faces/ConeFace.h"
#include "faces/CylinderFace.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "intersect/CurveCurveIntersector.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;

// Hand-made host descriptions become engine records, and records become face objects. A test first
// makes a record, then adds its boundary edges, and lastly builds the face from it, so that the
// edges are on the record by the time the face is created.
class CurvedFaces : public ::testing::Test {
protected:
    // Kind 3 takes p as a point of the axis, q as its direction and a as the radius; kind 4 takes
    // p as the apex, q as the axis and a as the half angle. The record starts without edges. The
    // sense, 1 or 2 in these tests, is written after the record is made.
    Vexil_Face* Record(int kind, const Vector3d& p, const Vector3d& q, double a, int sense = 1) {
        HostFace& h = faces.emplace_back();
        h.kind = kind;
        h.p = p;
        h.q = q;
        h.a = a;
        Vexil_Face* f = records.Face(h);
        f->sense.store(sense);
        return f;
    }
    // Adds a full circle to the record's boundary. The circle runs counter-clockwise about the
    // given normal, so flipping the normal reverses the loop, which decides on which side of it
    // the face lies.
    void Circle(Vexil_Face* f, const Vector3d& centre, const Vector3d& normal,
                const Vector3d& xAxis, double radius) {
        HostEdge& e = edges.emplace_back();
        e.kind = 2;
        e.point = centre;
        e.normal = normal;
        e.xAxis = xAxis;
        e.radius = radius;
        e.range[0] = 0;
        e.range[1] = kTwoPi;
        records.engine.addEdgeToFace(records.Edge(e), f, 0);
    }
    // Creates the face and hands its ownership to the caller, checking that the factory chose the
    // expected class. The check is an EXPECT because a function that returns a value cannot use
    // ASSERT; on a mismatch the caller gets null.
    template <class Face>
    static std::unique_ptr<Face> Built(Vexil_Face* f) {
        InstSetFace* made = InstSetFace::Create(f, nullptr, nullptr);
        auto* face = dynamic_cast<Face*>(made);
        EXPECT_NE(face, nullptr);
        // The failed cast leaves the object without an owner, so it is deleted here. If the
        // factory returned null, the delete does nothing.
        if (!face) delete made;
        return std::unique_ptr<Face>(face);
    }
    // The side of the cylinder r = 2 about z for 0 <= z <= 3; loops run
    // counter-clockwise about the outward normal.
    std::unique_ptr<CylinderFace> Capped(int sense = 1) {
        Vexil_Face* f = Record(3, {0, 0, 0}, {0, 0, 1}, 2.0, sense);
        // At (2, 0, 0) this loop heads along +y with the outward normal +x, so its left side is
        // +z, towards the face. The upper loop has the opposite normal, heads along -y there and
        // has the face below it on its left.
        Circle(f, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2.0);
        Circle(f, {0, 0, 3}, {0, 0, -1}, {1, 0, 0}, 2.0);
        return Built<CylinderFace>(f);
    }
    // A face with no boundary edges stands for the whole unbounded cylinder, which suits tests
    // that concern the surface alone.
    std::unique_ptr<CylinderFace> Bare(const Vector3d& o, const Vector3d& d, double r,
                                       int sense = 1) {
        return Built<CylinderFace>(Record(3, o, d, r, sense));
    }
    // The nappe of half angle alpha about +z from the origin, bounded by the
    // circles at the given heights (0 for none: the apex is in the face).
    std::unique_ptr<ConeFace> Cone(double alpha, double low, double high) {
        Vexil_Face* f = Record(4, {0, 0, 0}, {0, 0, 1}, alpha);
        // The radius follows from the height: with a half angle of pi / 6 the circle at height 2
        // has radius 2 * 0.577 = 1.155. The upper loop turns about -z and the lower one about +z,
        // so both keep the face on their left.
        Circle(f, {0, 0, high}, {0, 0, -1}, {1, 0, 0}, high * std::tan(alpha));
        if (low > 0) Circle(f, {0, 0, low}, {0, 0, 1}, {1, 0, 0}, low * std::tan(alpha));
        return Built<ConeFace>(f);
    }

    Records records;
    // Appending to a deque leaves references to its earlier elements valid, so a host entry stays
    // in place after a record has been made from it, however many faces and edges a test adds.
    std::deque<HostFace> faces;
    std::deque<HostEdge> edges;
};

TEST_F(CurvedFaces, CylinderCoincidenceByRadiusAxisAndSenses) {
    struct Case {
        // A radius off by 1e-7 is within tolerance and one off by 0.1 is not. Differing senses
        // leave the surfaces coincident but turn the second answer to false.
        double r2;
        Vector3d d2;
        int s1, s2;
        bool coincident, same;
    } const cases[] = {
        {1 + 1e-7, {0, 0, 1}, 1, 1, true, true},
        {1 + 1e-7, {0, 0, -1}, 1, 1, true, true},  // the axis direction does not count
        {1.0, {0, 0, 1}, 1, 2, true, false},
        {1.1, {0, 0, 1}, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        auto a = Bare({0, 0, 0}, {0, 0, 1}, 1.0, c.s1);
        // The second axis origin is 4 further along the same line, so coincidence must compare
        // axes as lines and not by their origin points.
        auto b = Bare({0, 0, 4}, c.d2, c.r2, c.s2);
        // Starting from the opposite of the expected value makes the check fail if the call leaves
        // the flag unwritten.
        bool same = !c.same;
        EXPECT_EQ(a->IsCoincident(b.get(), &same), c.coincident) << c.r2;
        if (c.coincident) { EXPECT_EQ(same, c.same) << c.r2; }
    }
    auto cone = Cone(0.5, 0, 2);
    auto a = Bare({0, 0, 0}, {0, 0, 1}, 1.0);
    // A face of another kind is not coincident, and the caller may pass null for the sense flag.
    EXPECT_FALSE(a->IsCoincident(cone.get(), nullptr));
}

TEST_F(CurvedFaces, CylinderPairQuickRejectBySensesAndDistances) {
    // The senses matter at tangency. Two rods at distance 1 + 1 merely touch, so the pair is
    // dropped unless touching counts. With one sense reversed the same position must be kept.
    struct Case {
        const char* name;
        Vector3d o2, d2;
        double r1, r2;
        int s1, s2;
        bool touching, may;
    } const cases[] = {
        {"rods in outer tangency", {2, 0, 0}, {0, 0, 1}, 1, 1, 1, 1, false, false},
        {"rods in outer tangency, touching", {2, 0, 0}, {0, 0, 1}, 1, 1, 1, 1, true, true},
        {"rod against a bore", {2, 0, 0}, {0, 0, 1}, 1, 1, 1, 2, false, true},
        {"rod inside a bore, line contact", {1, 0, 0}, {0, 0, 1}, 2, 1, 2, 1, false, false},
        {"rod inside a bore, touching", {1, 0, 0}, {0, 0, 1}, 2, 1, 2, 1, true, true},
        {"rod inside a larger rod", {1, 0, 0}, {0, 0, 1}, 2, 1, 1, 1, false, true},
        {"apart", {5, 0, 0}, {0, 0, 1}, 1, 2, 1, 1, true, false},
        {"strictly inside", {1, 0, 0}, {0, 0, 1}, 3, 1, 1, 1, true, false},
        {"crossing axes apart", {0, 4, 0}, {1, 0, 0}, 1, 1, 1, 1, true, false},
        {"crossing axes meeting", {0, 1, 0}, {1, 0, 0}, 1, 1, 1, 1, true, true},
    };
    // For inner tangency the axis distance equals the difference of the radii, 2 - 1 = 1. A rod in
    // a bore is then just a line contact, whereas a rod in a larger rod is kept even without
    // touching. With crossing axes the distance between the lines is compared instead: 4 exceeds 1
    // + 1, and 1 does not.
    for (const Case& c : cases) {
        auto a = Bare({0, 0, 0}, {0, 0, 1}, c.r1, c.s1);
        auto b = Bare(c.o2, c.d2, c.r2, c.s2);
        EXPECT_EQ(a->MayIntersect(b.get(), c.touching), c.may) << c.name;
    }
}

TEST_F(CurvedFaces, TheCylinderQuickRejectKeepsEveryCrossingPair) {
    // Parallel cylinders: the surfaces cross when some point of one circle
    // section lies inside the other and some outside, found by sampling.
    std::mt19937 gen(27);
    // The fixed seed repeats the same sequence of generator values, and k or the printed radii
    // identify a failing pair.
    std::uniform_real_distribution<double> radius(0.2, 3.0), offset(-6.0, 6.0);
    int crossing = 0;
    for (int k = 0; k < 300; ++k) {
        const double rA = radius(gen), rB = radius(gen), x = offset(gen), y = offset(gen);
        const double l = std::hypot(x, y);
        // Pairs within 1e-3 of outer or inner tangency are skipped, because 2000 samples round the
        // circle could not tell a shallow crossing from a near miss.
        if (std::fabs(l - rA - rB) < 1e-3 || std::fabs(l - std::fabs(rA - rB)) < 1e-3) continue;
        bool in = false, out = false;
        for (int i = 0; i < 2000; ++i) {
            const double t = kTwoPi * i / 2000;
            // This is the distance from a point of A's circle to B's centre; comparing it with rB
            // puts the point inside or outside B.
            const double d = std::hypot(rA * std::cos(t) - x, rA * std::sin(t) - y);
            (d < rB ? in : out) = true;
        }
        auto a = Bare({0, 0, 0}, {0, 0, 1}, rA);
        auto b = Bare({x, y, 0}, {0, 0, 1}, rB);
        if (in && out) {
            ++crossing;
            EXPECT_TRUE(a->MayIntersect(b.get(), false)) << rA << " " << rB << " " << l;
        } else {
            // Here A's circle lies wholly on one side of B: the two are apart or one surrounds the
            // other. Both cases must be rejected even with touching counted, since near-tangent
            // pairs were skipped.
            EXPECT_FALSE(a->MayIntersect(b.get(), true)) << rA << " " << rB << " " << l;
        }
    }
    // Without a minimum count the test could pass with hardly any crossing pair to check.
    EXPECT_GT(crossing, 30);

    // Crossing axes: sampled over a long stretch of A, B's distance from its
    // axis less its radius changes sign exactly when the surfaces cross.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int crossed = 0, apart = 0;
    for (int k = 0; k < 200; ++k) {
        const double rA = radius(gen), rB = radius(gen);
        Vector3d d{unit(gen), unit(gen), unit(gen)};
        // Very short vectors are dropped, and so are axes within about 18 degrees of A's, which
        // could meet A's surface far outside the sampled stretch from -40 to 40.
        if (Normalize(d) < 0.2 || std::fabs(d.z) > 0.95) continue;
        const Vector3d o{offset(gen), offset(gen), offset(gen)};
        const Line3d axisB(o, d);
        bool in = false, out = false;
        for (int i = 0; i < 400 && !(in && out); ++i)
            for (int j = 0; j < 64; ++j) {
                const double z = -40 + 80.0 * i / 399, t = kTwoPi * j / 64;
                const double g = std::sqrt(axisB.DistanceSquared({rA * std::cos(t), rA * std::sin(t), z})) - rB;
                // Samples within 1e-3 of B's surface count for neither side, so a near touch is
                // not taken for a crossing. The outer loop stops as soon as both sides have been
                // seen.
                if (std::fabs(g) > 1e-3) (g < 0 ? in : out) = true;
            }
        auto a = Bare({0, 0, 0}, {0, 0, 1}, rA);
        auto b = Bare(o, d, rB);
        if (in && out) {
            ++crossed;
            // The quick test may let through a pair that does not cross, at the price of later
            // work, but rejecting a crossing pair would lose a collision.
            EXPECT_TRUE(a->MayIntersect(b.get(), false)) << k;
        } else if (out) {
            ++apart;
            EXPECT_FALSE(a->MayIntersect(b.get(), true)) << k;
        }
    }
    EXPECT_GT(crossed, 20);
    EXPECT_GT(apart, 20);
}

TEST_F(CurvedFaces, CylinderCurveImages) {
    auto face = Bare({0, 0, 0}, {0, 0, 1}, 2.0);
    // Unrolled, a generator becomes a vertical line and a coaxial circle a horizontal one, and
    // reversing the 3D curve reverses the image. The circle's scale is 0.5 = 1 / r, the radians
    // covered per unit of arc length.
    struct Case {
        std::unique_ptr<Curve3d> curve;
        double scale;
        Point2d direction;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<Line3d>(Point3d{2, 0, 0}, Vector3d{0, 0, 1}), 1.0, {0, 1}});
    cases.push_back({std::make_unique<Line3d>(Point3d{2, 0, 0}, Vector3d{0, 0, -1}), 1.0, {0, -1}});
    cases.push_back({std::make_unique<Circle3d>(Point3d{0, 0, 1}, Vector3d{0, 0, 1}, 2.0), 0.5, {1, 0}});
    cases.push_back({std::make_unique<Circle3d>(Point3d{0, 0, 1}, Vector3d{0, 0, -1}, 2.0), 0.5, {-1, 0}});
    for (const Case& c : cases) {
        double scale = 1.0, offset = 0.0;
        auto image = face->MapCurveTo2d(*c.curve, false, nullptr, nullptr, scale, offset);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetKind(), CurveLine);
        // The downcast relies on the kind check above, which ends the test if the image is not a
        // line.
        const auto& line = static_cast<const Line2d&>(*image);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        EXPECT_EQ(line.direction.x, c.direction.x);
        EXPECT_EQ(line.direction.y, c.direction.y);
        EXPECT_EQ(offset, 0.0);
    }
    double scale = 1.0, offset = 0.0;
    const Line3d line({2, 0, 0}, {0, 0, 1});
    // With the flag set the call gives no image, even for the generator that mapped in the first
    // case.
    EXPECT_EQ(face->MapCurveTo2d(line, true, nullptr, nullptr, scale, offset), nullptr);
}

TEST_F(CurvedFaces, CylinderRaysCrossings) {
    // A ray along x at y = 0.5 meets the circle of radius 2 where x * x = 4 - 0.25, at about plus
    // or minus 1.936.
    const double x = std::sqrt(4.0 - 0.25);
    struct Case {
        const char* name;
        bool capped;
        Point3d start;
        int direction;
        std::vector<Point3d> hits;
    } const cases[] = {
        {"along the axis", true, {0.5, 0, -1}, 2, {}},
        {"a face without edges", false, {-5, 0.5, 1}, 0, {{x, 0.5, 1}, {-x, 0.5, 1}}},
        {"through the capped side", true, {-5, 0.5, 1.5}, 0, {{x, 0.5, 1.5}, {-x, 0.5, 1.5}}},
        {"above the capped side", true, {-5, 0.5, 4}, 0, {}},
        // (2, 0, z) lies on the seam of the face's strip, inside the face.
        {"through the seam", true, {-5, 0, 1.5}, 0, {{2, 0, 1.5}, {-2, 0, 1.5}}},
        {"from inside", true, {0, 0, 1}, 4, {{0, -2, 1}}},
    };
    // The ray above the capped side passes at z = 4, outside heights 0 to 3, so its crossings with
    // the surface must be dropped by the boundary. The ray from inside runs along -y and meets the
    // wall once, as (0, 2, 1) lies behind its start.
    for (const Case& c : cases) {
        auto face = c.capped ? Capped() : Bare({0, 0, 0}, {0, 0, 1}, 2.0);
        std::vector<AxisRayHit> hits;
        EXPECT_EQ(face->CastAxisRay(c.start, c.direction, hits), !c.hits.empty()) << c.name;
        ASSERT_EQ(hits.size(), c.hits.size()) << c.name;
        for (size_t i = 0; i < hits.size(); ++i) {
            // The order of the hits is left open, so each one is looked up among the expected
            // points. The sizes were compared first, which catches missing or extra hits.
            bool found = false;
            for (const Point3d& w : c.hits)
                found |= std::sqrt(DistanceSquared(w, hits[i].point)) < 1e-9;
            EXPECT_TRUE(found) << c.name << " hit " << i;
            // These crossings lie in the face's interior, so no edge is reported with them.
            EXPECT_EQ(hits[i].edge, nullptr) << c.name;
        }
    }
}

TEST_F(CurvedFaces, CylinderContainmentBothWays) {
    auto face = Capped();
    struct Case {
        Point3d p;
        bool inside;
    } const cases[] = {
        {{2, 0, 1.5}, true}, {{-2, 0, 2.9}, true}, {{0, 2, 3.5}, false},
        {{0, -2, -0.5}, false}, {{2, 0, 0}, false},  // on the edge: not strictly inside
    };
    // Two separate methods must give the same answer for each point, including a point on the
    // lower rim, which neither counts as inside.
    for (const Case& c : cases) {
        EXPECT_EQ(face->ContainsPoint(c.p), c.inside) << c.p.x << " " << c.p.z;
        EXPECT_EQ(face->ContainsPointByAxisLine(c.p), c.inside) << c.p.x << " " << c.p.z;
    }
    // The axis point has a height within the face's range but is 2 away from the surface, so
    // height alone must not be enough.
    EXPECT_FALSE(face->ContainsPointByAxisLine({0, 0, 1.5}));
}

TEST_F(CurvedFaces, CylinderPolylineClipping) {
    auto face = Capped();
    // Along a generator from z = 1 to z = 5: inside up to z = 3.
    Polyline3d up(std::vector<Point3d>{{2, 0, 1}, {2, 0, 5}}, false);
    std::vector<ParamInterval> inside;
    face->ClipPolyline(up, nullptr, inside);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].lo, 0.0, 1e-9);
    // Parameters run from 0 to 1 over the polyline. It covers 4 units of height and leaves the
    // face after 2, so the exit is at (3 - 1) / 4 = 0.5.
    EXPECT_NEAR(inside[0].hi, 0.5, 1e-9);
    // About the axis across the seam at z = 1.5, wholly inside.
    Polyline3d around;
    for (int i = -3; i <= 3; ++i) {
        const double a = kPi + 0.2 * i;
        // The seven vertices lie on the surface at angles pi - 0.6 to pi + 0.6, but the middle of
        // each chord is 2 * (1 - cos 0.1), about 0.01, below it. The clipping must still return
        // one unbroken interval.
        around.points.push_back({2 * std::cos(a), 2 * std::sin(a), 1.5});
    }
    inside.clear();
    face->ClipPolyline(around, nullptr, inside);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_NEAR(inside[0].lo, 0.0, 1e-9);
    EXPECT_NEAR(inside[0].hi, 1.0, 1e-9);
}

TEST_F(CurvedFaces, ConeApexAndContainment) {
    const double alpha = kPi / 6, t = std::tan(alpha);
    auto full = Cone(alpha, 0, 2);
    auto frustum = Cone(alpha, 1, 2);
    // The whole cone has one loop, which surrounds the apex; the frustum's second loop cuts it
    // off.
    EXPECT_TRUE(full->ApexInside());
    EXPECT_FALSE(frustum->ApexInside());
    // Within the linear tolerance of the apex the apex answer holds.
    EXPECT_TRUE(full->ContainsPoint({4e-7, 0, 0}));
    EXPECT_FALSE(frustum->ContainsPoint({4e-7, 0, 0}));
    struct Case {
        // Height 1 is the frustum's lower rim, so the point there is not strictly inside the
        // frustum, though it is interior to the whole cone. Height 2.5 is beyond the upper rim of
        // both.
        double h;
        bool inFull, inFrustum;
    } const cases[] = {{0.5, true, false}, {1.5, true, true}, {2.5, false, false}, {1.0, true, false}};
    for (const Case& c : cases) {
        // As 0.6 and 0.8 are the legs of a right triangle with hypotenuse 1, the point is at
        // distance h * t from the axis, on the cone and away from the coordinate planes.
        const Point3d p{-0.6 * c.h * t, 0.8 * c.h * t, c.h};
        EXPECT_EQ(full->ContainsPoint(p), c.inFull) << c.h;
        EXPECT_EQ(frustum->ContainsPoint(p), c.inFrustum) << c.h;
    }
}

TEST_F(CurvedFaces, ConeRaysAndImages) {
    const double alpha = kPi / 6, t = std::tan(alpha);
    auto frustum = Cone(alpha, 1, 2);
    std::vector<AxisRayHit> hits;
    EXPECT_TRUE(frustum->CastAxisRay({-5, 0, 1.5}, 0, hits));
    ASSERT_EQ(hits.size(), 2u);
    // At height 1.5 the radius is 1.5 * 0.577 = 0.866. Only the size of x is checked, because the
    // two hits may come in either order; the next check requires them to be opposite.
    EXPECT_NEAR(std::fabs(hits[0].point.x), 1.5 * t, 1e-9);
    EXPECT_NEAR(hits[0].point.x, -hits[1].point.x, 1e-9);
    hits.clear();
    // Height 0.5 is on the right nappe but below the lower rim at 1, so the boundary excludes both
    // crossings.
    EXPECT_FALSE(frustum->CastAxisRay({-5, 0, 0.5}, 0, hits));
    // Only the other nappe lies on this ray.
    EXPECT_FALSE(frustum->CastAxisRay({-5, 0, -1.5}, 0, hits));

    double scale = 1.0, offset = 0.0;
    const Line3d generator({0, 0, 0}, {std::sin(alpha), 0, std::cos(alpha)});
    auto line = frustum->MapCurveTo2d(generator, false, nullptr, nullptr, scale, offset);
    ASSERT_NE(line, nullptr);
    // The cone's images are views along its axis. A unit step on a generator covers just sin(pi /
    // 6) = 0.5 in the plane, so the factor back to the 3D parameter is 2.
    EXPECT_NEAR(scale, 1.0 / std::sin(alpha), 1e-12);
    const Circle3d circle({0, 0, 1.5}, {0, 0, 1}, 1.5 * t);
    auto flat = frustum->MapCurveTo2d(circle, false, nullptr, nullptr, scale, offset);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetKind(), CurveCircle);
    EXPECT_EQ(scale, 1.0);
    const auto& c2 = static_cast<const Circle2d&>(*flat);
    EXPECT_EQ(c2.centre.x, 0.0);
    EXPECT_EQ(c2.centre.y, 0.0);
    // A coaxial circle keeps its radius and parameter in this view, hence the scale of 1 and the
    // centre at the apex's image, the origin.
    EXPECT_NEAR(c2.radius, 1.5 * t, 1e-12);
}

TEST_F(CurvedFaces, ACylinderRejectsAConeFaceLyingInsideIt) {
    struct Case {
        const char* name;
        Vector3d apex, axis;
        // The cone's widest circle has radius 0.5 * tan 0.2, about 0.1, so on the cylinder's axis
        // it is far from the wall at 1. In the last case the apex itself lies on the wall and the
        // cone opens inwards, so with touching counted the pair must be kept.
        bool full, may;
    } const cases[] = {
        {"frustum inside", {0, 0, 0}, {0, 0, 1}, false, false},
        {"full cone, apex on the axis", {0, 0, 0}, {0, 0, 1}, true, false},
        {"full cone, apex on the surface", {1, 0, 0}, {-1, 0, 0}, true, true},
    };
    for (const Case& c : cases) {
        const double alpha = 0.2;
        Vexil_Face* f = Record(4, c.apex, c.axis, alpha);
        // The circles need an x axis perpendicular to the cone's axis: x serves for the axis along
        // z, and y for the one along x.
        const Vector3d x = std::fabs(c.axis.z) > 0.5 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0};
        const auto at = [&](double h) {
            return Vector3d{c.apex.x + h * c.axis.x, c.apex.y + h * c.axis.y, c.apex.z + h * c.axis.z};
        };
        // The loop directions are those of the Cone helper, written relative to the case's axis
        // because here the apex and axis vary.
        Circle(f, at(0.5), {-c.axis.x, -c.axis.y, -c.axis.z}, x, 0.5 * std::tan(alpha));
        if (!c.full) Circle(f, at(0.25), c.axis, x, 0.25 * std::tan(alpha));
        auto cone = Built<ConeFace>(f);
        auto cylinder = Bare({0, 0, 0}, {0, 0, 1}, 1.0);
        EXPECT_EQ(cylinder->MayIntersect(cone.get(), true), c.may) << c.name;
    }
}

// The region of each boundary piece lies on its left: at the piece's start
// the step to the left of the tangent is inside the face's region.
void ExpectRegionOnTheLeft(const std::vector<std::unique_ptr<Edge2d>>& pieces, const char* name) {
    // The region test takes plain pointers; the pieces still own the edges and must outlive this
    // list.
    std::vector<Edge2d*> raw;
    for (const auto& p : pieces) raw.push_back(p.get());
    for (const auto& p : pieces) {
        Point2d s, e, t;
        p->StartPoint(s);
        p->EndPoint(e);
        const Point2d mid{0.5 * (s.x + e.x), 0.5 * (s.y + e.y)};
        p->TangentAt(s, t);
        // A straight piece: probe beside its midpoint; a round one: beside its start.
        const Point2d at = p->GetKind() == CurveLine ? mid : s;
        // On a straight piece the probe moves to the midpoint, away from the corners, where a
        // small step sideways from an end could land beside the neighbouring piece.
        if (p->GetKind() == CurveLine) p->TangentAt(mid, t);
        // Turning the tangent a quarter turn counter-clockwise gives the left side: for the
        // tangent (1, 0) the left probe is 1e-3 above the point and the right one 1e-3 below.
        const Point2d left{at.x - 1e-3 * t.y, at.y + 1e-3 * t.x};
        const Point2d right{at.x + 1e-3 * t.y, at.y - 1e-3 * t.x};
        EXPECT_TRUE(PointInRegion2d(left, raw, nullptr)) << name;
        EXPECT_FALSE(PointInRegion2d(right, raw, nullptr)) << name;
    }
}

TEST_F(CurvedFaces, BoundariesInTheCoincidentFrameKeepTheRegionOnTheLeft) {
    // The sense must not affect the direction of the mapped boundary, so both values are held to
    // the same checks.
    for (const int sense : {1, 2}) {
        auto face = Capped(sense);
        std::vector<std::unique_ptr<Edge2d>> pieces;
        // Mapping a face into its own frame is the simplest coincident pair and lets the expected
        // region be read off directly.
        face->MapBoundaryTo2d(face.get(), pieces);
        // Two circles across the strip and one closing piece on each seam line.
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_NE(pieces[0]->sourceEdge, nullptr);
        // The closing pieces come after the mapped edges and have no source edge, since they stem
        // from cutting the strip open and not from the face's boundary.
        EXPECT_EQ(pieces[3]->sourceEdge, nullptr);
        ExpectRegionOnTheLeft(pieces, "capped cylinder");
        Point2d inside{0.3, 1.5}, above{0.3, 3.5};
        std::vector<Edge2d*> raw;
        for (const auto& p : pieces) raw.push_back(p.get());
        EXPECT_TRUE(PointInRegion2d(inside, raw, nullptr));
        EXPECT_FALSE(PointInRegion2d(above, raw, nullptr));
    }
    const double alpha = kPi / 6;
    for (const double low : {0.0, 1.0}) {
        auto cone = Cone(alpha, low, 2);
        std::vector<std::unique_ptr<Edge2d>> pieces;
        cone->MapBoundaryTo2d(cone.get(), pieces);
        // The cone's view along its axis needs no cut, so there is one piece per circle: two for
        // the frustum and one for the whole cone.
        ASSERT_EQ(pieces.size(), low > 0 ? 2u : 1u);
        ExpectRegionOnTheLeft(pieces, low > 0 ? "frustum" : "full cone");
    }
    // Another kind gives no frame.
    auto cone = Cone(alpha, 0, 2);
    auto cylinder = Capped();
    std::vector<std::unique_ptr<Edge2d>> none;
    // With a face of the other kind the call must leave the output list untouched, in either
    // direction.
    cylinder->MapBoundaryTo2d(cone.get(), none);
    cone->MapBoundaryTo2d(cylinder.get(), none);
    EXPECT_TRUE(none.empty());
}

TEST_F(CurvedFaces, ConeCoincidenceFollowsTheSenses) {
    auto a = Cone(kPi / 6, 1, 2);
    // This face has no edges and the opposite sense, yet it coincides with the frustum: the
    // surfaces are compared, not the boundaries.
    auto b = Built<ConeFace>(Record(4, {0, 0, 0}, {0, 0, 1}, kPi / 6, 2));
    // Moving the apex by 0.1 along the common axis gives a parallel cone, not the same one.
    auto c = Built<ConeFace>(Record(4, {0, 0, 0.1}, {0, 0, 1}, kPi / 6, 1));
    // The flag starts true and must become false for the opposite sense, then true again for the
    // face with itself, so both values are seen to be written.
    bool same = true;
    EXPECT_TRUE(a->IsCoincident(b.get(), &same));
    EXPECT_FALSE(same);
    EXPECT_TRUE(a->IsCoincident(a.get(), &same));
    EXPECT_TRUE(same);
    EXPECT_FALSE(a->IsCoincident(c.get(), nullptr));
    auto cylinder = Capped();
    EXPECT_FALSE(a->IsCoincident(cylinder.get(), nullptr));
}

TEST_F(CurvedFaces, RulingsThroughTheApexEnterOrLeaveThere) {
    const double alpha = kPi / 6, c = std::cos(alpha);
    // The direction has unit length, so the line's parameter is a distance, and the ruling reaches
    // height h at distance h / c from the apex.
    const Vector3d d{std::sin(alpha), 0, c};
    struct Case {
        const char* name;
        double low;        // 0: a whole cone
        double start;      // the line's origin at start * d from the apex
        double direction;  // along d (+1) or against it (-1)
        std::vector<ParamInterval> inside;
    } const cases[] = {
        {"whole cone, upwards", 0, -1, 1, {{1, 1 + 2 / c}}},
        {"whole cone, downwards", 0, 3 / c, -1, {{1 / c, 3 / c}}},
        {"frustum, upwards", 1, -1, 1, {{1 + 1 / c, 1 + 2 / c}}},
        {"frustum, downwards", 1, 3 / c, -1, {{1 / c, 2 / c}}},
    };
    for (const Case& k : cases) {
        auto face = Cone(alpha, k.low, 2);
        Line3d line({k.start * d.x, 0, k.start * d.z},
                    {k.direction * d.x, 0, k.direction * d.z});
        std::vector<ParamInterval> inside, boundary;
        face->ClassifyCurve(line, nullptr, inside, boundary);
        ASSERT_EQ(inside.size(), k.inside.size()) << k.name;
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_NEAR(inside[i].lo, k.inside[i].lo, 1e-7) << k.name;
            EXPECT_NEAR(inside[i].hi, k.inside[i].hi, 1e-7) << k.name;
        }
    }
}

TEST_F(CurvedFaces, AnEllipseMeetsPolylineEdgesOnTheUnrolledCylinder) {
    // The section by the plane of normal (sin f, 0, cos f) through (0, 0, 5):
    // the point at parameter t has angle t and height 5 - r tan f cos t.
    auto face = Bare({0, 0, 0}, {0, 0, 1}, 2.0);
    const double f = 0.4, s = std::sin(f), c = std::cos(f), r = 2.0;
    // The plane cuts the cylinder in an ellipse with half axis r / c along the slope and r across
    // it. The centre plus (r / c) cos t along (c, 0, -s) has x = r cos t, which is why the
    // parameter equals the angle.
    const Ellipse3d ellipse({0, 0, 5}, {s, 0, c}, {c, 0, -s}, r / c, r);
    for (const double angle : {1.0, -2.5, 0.05, 3.0, 0.3, -0.2, 1.6}) {
        // A generator from height 0 to 10 at that angle.
        Polyline3d edge(std::vector<Point3d>{{r * std::cos(angle), r * std::sin(angle), 0},
                                             {r * std::cos(angle), r * std::sin(angle), 10}},
                        false);
        auto hits = face->IntersectCurvePolyline(ellipse, edge);
        ASSERT_NE(hits, nullptr);
        // Each generator crosses the section once, including those at -0.2 and 0.05 on either side
        // of angle 0; a second hit there would be a duplicate.
        ASSERT_EQ(hits->count, 1) << angle;
        // Adding a turn before the remainder brings negative angles into 0 to 2 pi: -2.5 becomes
        // about 3.78. The returned parameter gets the same treatment before the comparison.
        const double t = std::fmod(angle + kTwoPi, kTwoPi);
        const double height = 5 - r * std::tan(f) * std::cos(t);
        // The chart holds 33 samples: heights are off by up to the chord
        // error, and the angle read back through acos of the x share is
        // ill-conditioned near the parameters 0 and pi.
        const double chord = r * std::tan(f) * (kTwoPi / 32) * (kTwoPi / 32) / 8;
        // The chord error is about 0.0041 here. Dividing by sin t widens the bound near the
        // ellipse's ends: about 0.03 at angle 0.05, but about 0.0025 at 1.6.
        const double tol = 1e-3 + 2 * s * chord / ((r / c) * std::fabs(std::sin(t)));
        EXPECT_NEAR(std::fmod(hits->paramsA[0] + kTwoPi, kTwoPi), t, tol) << angle;
        // The edge runs from height 0 to 10 with parameters 0 to 1, so the tolerance of 1e-3
        // allows 0.01 of height, more than the chord error.
        EXPECT_NEAR(hits->paramsB[0], height / 10, 1e-3) << angle;
    }
}

TEST_F(CurvedFaces, TheFactoryPlacesCylinderAndConeFaces) {
    Transform3d placement;
    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // a quarter turn about z
    placement.Set(quarter, {1, 2, 3}, 2.0);
    std::unique_ptr<InstSetFace> cyl(
        InstSetFace::Create(Record(3, {1, 0, 0}, {1, 0, 0}, 0.5), &placement, nullptr));
    auto* c = dynamic_cast<CylinderFace*>(cyl.get());
    ASSERT_NE(c, nullptr);
    // (1, 0, 0) scaled by 2, turned onto (0, 2, 0), then moved.
    EXPECT_NEAR(c->cylinder.axis.origin.x, 1, 1e-12);
    EXPECT_NEAR(c->cylinder.axis.origin.y, 4, 1e-12);
    EXPECT_NEAR(c->cylinder.axis.direction.y, 1, 1e-12);
    // Lengths take the placement's scale, so the radius 0.5 becomes 1; the axis direction above is
    // turned but remains a unit vector.
    EXPECT_NEAR(c->cylinder.radius, 1.0, 1e-12);
    std::unique_ptr<InstSetFace> cone(
        InstSetFace::Create(Record(4, {0, 1, 0}, {0, 0, 1}, 0.3), &placement, nullptr));
    auto* k = dynamic_cast<ConeFace*>(cone.get());
    ASSERT_NE(k, nullptr);
    // The apex (0, 1, 0) is scaled to (0, 2, 0), turned onto (-2, 0, 0) and moved by (1, 2, 3),
    // giving (-1, 2, 3).
    EXPECT_NEAR(k->cone.apex.x, -1, 1e-12);
    EXPECT_NEAR(k->cone.apex.y, 2, 1e-12);
    EXPECT_NEAR(k->cone.axis.z, 1, 1e-12);
    // A uniform scale does not change angles, so the half angle must come through exactly.
    EXPECT_EQ(k->cone.halfAngle, 0.3);
    EXPECT_EQ(k->apexChecked, 0);
}

TEST_F(CurvedFaces, CoaxialCirclesClippedToTheFace) {
    // Builds the face's 3D edges and returns plain pointers to them. The face keeps ownership, so
    // the list is valid only while the face and its edges exist.
    const auto raw = [](InstSetFace& f) {
        f.BuildEdges();
        std::vector<Edge3d*> out;
        for (const auto& e : f.edges) out.push_back(e.get());
        return out;
    };
    auto capped = Capped();
    std::vector<ParamInterval> out;
    EXPECT_TRUE(capped->CoaxialCircleIntervals(raw(*capped), Circle3d({0, 0, 1.5}, {0, 0, 1}, 2.0), out));
    ASSERT_EQ(out.size(), 1u);
    // A circle between the two rims meets no edge and lies in the face, so its single interval
    // spans a whole turn.
    EXPECT_NEAR(out[0].hi - out[0].lo, kTwoPi, 1e-12);
    // The output still holds the previous interval here, so the empty result also shows that the
    // call clears it.
    capped->CoaxialCircleIntervals(raw(*capped), Circle3d({0, 0, 4}, {0, 0, 1}, 2.0), out);
    EXPECT_TRUE(out.empty());
    // With no edges given there is no boundary to clip against, and the circle at height 4,
    // rejected just before, is kept.
    capped->CoaxialCircleIntervals({}, Circle3d({0, 0, 4}, {0, 0, 1}, 2.0), out);
    ASSERT_EQ(out.size(), 1u);

    // The band of angles from 5 through 0 to 1 + 2 pi, heights 0 to 3.
    Vexil_Face* f = Record(3, {0, 0, 0}, {0, 0, 1}, 2.0);
    const auto at = [](double a, double z) { return Vector3d{2 * std::cos(a), 2 * std::sin(a), z}; };
    HostEdge& bottom = edges.emplace_back();
    bottom.kind = 2;
    bottom.radius = 2;
    // Ending at 2 pi + 1 and not at 1 keeps the range increasing through angle 0. The four edges
    // then follow one another: bottom forwards, up at angle 1, top backwards, down at angle 5.
    bottom.range[0] = 5;
    bottom.range[1] = kTwoPi + 1;
    records.engine.addEdgeToFace(records.Edge(bottom), f, 0);
    HostEdge& up = edges.emplace_back();
    Records::Line(up, at(1, 0), at(1, 3));
    records.engine.addEdgeToFace(records.Edge(up), f, 0);
    HostEdge& top = edges.emplace_back();  // clockwise about +z: angle -t
    top.kind = 2;
    top.point = {0, 0, 3};
    top.normal = {0, 0, -1};
    top.radius = 2;
    // The start 2 pi - 1 is angle 1 and the end 4 pi - 5 is angle 5, so the top runs from where
    // the upward line ends to where the downward one starts.
    top.range[0] = kTwoPi - 1;
    top.range[1] = kTwoPi + (kTwoPi - 5);
    records.engine.addEdgeToFace(records.Edge(top), f, 0);
    HostEdge& down = edges.emplace_back();
    Records::Line(down, at(5, 3), at(5, 0));
    records.engine.addEdgeToFace(records.Edge(down), f, 0);
    auto band = Built<CylinderFace>(f);
    EXPECT_TRUE(band->ContainsPoint(at(0, 1.5)));
    EXPECT_FALSE(band->ContainsPoint(at(3, 1.5)));
    band->CoaxialCircleIntervals(raw(*band), Circle3d({0, 0, 1.5}, {0, 0, 1}, {1, 0, 0}, 2.0), out);
    ASSERT_EQ(out.size(), 1u);
    // The clipped circle comes back as one interval from 5 to about 7.28, running past 2 pi and
    // not split in two at angle 0.
    EXPECT_NEAR(out[0].lo, 5, 1e-9);
    EXPECT_NEAR(out[0].hi, 1 + kTwoPi, 1e-9);
}
}  // namespace

namespace {

// A face judging points and curves at the tolerance of an engine at unit size.
template <class Face>
void AtUnitTolerance(Face& face) {
    // Both tolerances are replaced together, so that points judged in space and in the unrolled
    // plane follow the same limit. This has to happen before the face is asked to classify
    // anything.
    face.tolerance3d = face.tolerance2d = Tolerance{1e-9, 1e-8};
}

}  // namespace

// A small closed loop on the nappe of half angle 0.5 (rim at z = 1) a few
// tolerances to a few hundred below the rim, or as far above it, round the
// axis: below, the whole loop lies in the face; above, none of it.
TEST_F(CurvedFaces, LoopsJustInsideAConeRimAreInside) {
    constexpr double kTol = 1e-9;
    const double alpha = 0.5;
    auto face = Cone(alpha, 0, 1);
    ASSERT_TRUE(face);
    // The face as built accepts a point 4e-7 from its apex, far coarser than the gaps of 3e-9 to
    // 3e-7 used below, so it needs the finer tolerance.
    AtUnitTolerance(*face);
    // The point of the nappe at distance l from the apex along the ruling
    // at angle theta.
    const auto onNappe = [alpha](double l, double theta) {
        const double r = l * std::sin(alpha), z = l * std::cos(alpha);
        return Point3d{r * std::cos(theta), r * std::sin(theta), z};
    };
    const double rim = 1.0 / std::cos(alpha);  // the rim's distance from the apex
    for (double below : {3.0, 30.0, 300.0}) {
        for (int k = 0; k < 16; ++k) {
            const double theta0 = kTwoPi * k / 16;
            for (double side : {1.0, -1.0}) {
                // The loop's nearest point to the rim lies below * kTol from it
                // along the ruling; its size is 50 tolerances.
                const double size = 50 * kTol;
                // For side 1 the loop's highest point is l0 + size = rim - below * kTol, just
                // under the rim. For side -1 the centre lies beyond the rim and the lowest point
                // is the same distance above it.
                const double l0 = rim - side * (below * kTol + size);
                std::vector<Point3d> pts;
                for (int j = 0; j < 24; ++j) {
                    const double u = kTwoPi * j / 24;
                    // Dividing by the rim circle's radius, rim * sin(alpha) = 0.546, turns the
                    // length into an angle, so the loop is nearly round on the surface.
                    pts.push_back(onNappe(l0 + size * std::cos(u),
                                          theta0 + size * std::sin(u) / (rim * std::sin(alpha))));
                }
                Polyline3d loop(std::move(pts), true);
                std::vector<ParamInterval> inside, boundary;
                face->ClassifyCurve(loop, nullptr, inside, boundary);
                // The loop may be reported in several intervals, so their lengths are added; a
                // closed polyline has a total parameter length of 1.
                double covered = 0.0;
                for (const ParamInterval& i : inside) covered += i.hi - i.lo;
                if (side > 0)
                    EXPECT_NEAR(covered, 1.0, 1e-12)
                        << below << " tolerances below the rim at angle " << theta0;
                else
                    EXPECT_EQ(covered, 0.0)
                        << below << " tolerances above the rim at angle " << theta0;
            }
        }
    }
}

// A point of a rim of the cylinder's side or the cone's lies on the face's
// boundary; a point of the surface three tolerances inside is inside, three
// beyond the rim neither.
TEST_F(CurvedFaces, RimPointsLieOnTheBoundary) {
    constexpr double kTol = 1e-9;
    auto cylinder = Capped();
    auto cone = Cone(0.5, 0, 1);
    ASSERT_TRUE(cylinder && cone);
    AtUnitTolerance(*cylinder);
    AtUnitTolerance(*cone);
    const double c = std::cos(0.5), s = std::sin(0.5), rim = 1.0 / c;
    struct Case {
        InstSetFace* face;
        Point3d p;
        int expected;  // 1 inside, 0 on the boundary, -1 neither
    };
    std::vector<Case> cases;
    for (int k = 0; k < 8; ++k) {
        // The offset of 0.1 keeps the points off angle 0, where the cylinder's strip has its seam,
        // so the rims alone decide the answer.
        const double t = kTwoPi * k / 8 + 0.1;
        const double ct = std::cos(t), st = std::sin(t);
        cases.push_back({cylinder.get(), {2 * ct, 2 * st, 3}, 0});
        cases.push_back({cylinder.get(), {2 * ct, 2 * st, 0}, 0});
        cases.push_back({cylinder.get(), {2 * ct, 2 * st, 3 - 3 * kTol}, 1});
        cases.push_back({cylinder.get(), {2 * ct, 2 * st, 3 + 3 * kTol}, -1});
        // The cone's steps of three tolerances are taken along the ruling, so each point remains
        // on the surface and its distance from the rim is exactly the step.
        for (const auto& [l, expected] : {std::pair{rim, 0}, std::pair{rim - 3 * kTol, 1},
                                          std::pair{rim + 3 * kTol, -1}})
            cases.push_back({cone.get(), {l * s * ct, l * s * st, l * c}, expected});
    }
    for (const Case& k : cases) {
        // A single point is classified as a curve of no extent, through the same call that handles
        // lines and loops.
        PointCrv3d point(k.p);
        std::vector<ParamInterval> inside, boundary;
        k.face->ClassifyCurve(point, nullptr, inside, boundary);
        // The boundary list is looked at first, so a rim point counts as boundary even if an
        // inside interval is reported too.
        const int got = !boundary.empty() ? 0 : !inside.empty() ? 1 : -1;
        EXPECT_EQ(got, k.expected) << "at (" << k.p.x << ", " << k.p.y << ", " << k.p.z << ")";
    }
}
