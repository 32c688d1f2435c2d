/*
 * Checks tree-to-tree distance queries against a brute-force answer and pins down how limits,
 * empty trees and refusing leaves are reported. The parameterised test builds two random triangle
 * soups, wraps each in a tree, places both at random and compares the query with the minimum over
 * all triangle pairs. It then feeds the distance found back in as a limit, slightly raised and
 * slightly lowered. The other tests use tiny hand-made trees, one of them with a scripted leaf
 * whose status and distance are known in advance.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "MeshFixtures.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"

namespace {
using namespace meshfix;

struct DistanceCase {
    const char* name;
    int countA, countB;
    double gap;  // centre offset of B along x
};

class TreeDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(TreeDistance, AgreesWithAllPairs) {
    const DistanceCase& k = GetParam();
    // One fixed-seed engine supplies both soups and then the placements, so changing a triangle
    // count also changes the placements drawn after it.
    std::mt19937 rng(41);
    std::vector<Triangle> a = Soup(rng, k.countA, 0.6f, 0.15f);
    std::vector<Triangle> b = Soup(rng, k.countB, 0.6f, 0.15f);
    auto la = Leaves(a), lb = Leaves(b);
    const OBBTree ta(la), tb(lb);
    for (int placement = 0; placement < 3; ++placement) {
        const Transform3d pa = RandomPlacement(rng, 0.2);
        Transform3d pb = RandomPlacement(rng, 0.2);
        pb.t.x += k.gap;
        Real expected = 1e30L;
        for (const Triangle& x : a) {
            P cx[3];
            PlacedCorners(x, pa, cx);
            for (const Triangle& y : b) {
                P cy[3];
                PlacedCorners(y, pb, cy);
                expected = std::min(expected, TriangleDistance(cx, cy));
            }
        }
        DistanceResult out;
        // The fifth argument is the distance limit, and 0.0 means no limit, so this call has to
        // find the true minimum.
        OBBTree::Distance(&ta, pa, &tb, pb, 0.0, out);
        ASSERT_EQ(out.status, 0) << k.name;
        EXPECT_NEAR(out.distance, static_cast<double>(expected), 1e-5) << k.name << " " << placement;
        // The points lie on the two placed meshes, the distance apart.
        EXPECT_LT(static_cast<double>(NearestTriangle(a, pa, out.pointA)), 1e-5);
        EXPECT_LT(static_cast<double>(NearestTriangle(b, pb, out.pointB)), 1e-5);
        const P gapVector = P{out.pointA[0], out.pointA[1], out.pointA[2]} -
                            P{out.pointB[0], out.pointB[1], out.pointB[2]};
        EXPECT_NEAR(static_cast<double>(len(gapVector)), out.distance, 1e-5);

        // A limit just above the answer finds the same; one below finds nothing.
        DistanceResult limited;
        OBBTree::Distance(&ta, pa, &tb, pb, out.distance + 0.01, limited);
        EXPECT_EQ(limited.status, 0);
        EXPECT_FLOAT_EQ(limited.distance, out.distance);
        // A limit of 0 would mean no limit, so the lowered limit must stay above it. With more
        // than 0.02 here it is at least 0.01, while a distance of 0.01 would turn into an
        // unlimited query.
        if (out.distance > 0.02f) {
            OBBTree::Distance(&ta, pa, &tb, pb, out.distance - 0.01, limited);
            // The raised-limit call left status 0 in this same object, so reading 2 proves that
            // the query wrote it again.
            EXPECT_EQ(limited.status, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Soups, TreeDistance,
                         ::testing::Values(DistanceCase{"apart", 150, 200, 2.5},
                                           DistanceCase{"near", 200, 150, 1.4},
                                           DistanceCase{"interleaved", 120, 120, 0.3},
                                           DistanceCase{"single triangles", 1, 1, 1.0}),
                         [](const ::testing::TestParamInfo<DistanceCase>& row) {
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names. A name such as "single triangles" has a space, so the index
                             // is used and the readable name goes into the failure messages.
                             return std::to_string(row.index);
                         });

TEST(TreeDistance, LimitDecidesStatusAndLeavesOutputAlone) {
    Triangle a({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Triangle b({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
    std::vector<LeafGeometry*> la{&a}, lb{&b};
    const OBBTree ta(la), tb(lb);
    const Transform3d identity;

    DistanceResult out;
    out.distance = 123.0f;
    out.maxDistance = 456.0f;
    out.pointA[0] = 7.0;
    // Marker values that the query would not produce. The triangles are 5 apart and the limit is
    // 3, so only the status may change.
    out.status = -1;
    OBBTree::Distance(&ta, identity, &tb, identity, 3.0, out);
    EXPECT_EQ(out.status, 2);
    EXPECT_EQ(out.distance, 123.0f);
    EXPECT_EQ(out.maxDistance, 456.0f);
    EXPECT_EQ(out.pointA[0], 7.0);

    // No limit: the root boxes' farthest distance starts the bound.
    OBBTree::Distance(&ta, identity, &tb, identity, 0.0, out);
    EXPECT_EQ(out.status, 0);
    EXPECT_FLOAT_EQ(out.distance, 5.0f);
    EXPECT_NEAR(out.pointB[2] - out.pointA[2], 5.0, 1e-6);
    EXPECT_FLOAT_EQ(out.maxDistance, static_cast<float>(std::sqrt(2.0 + 25.0)));

    const OBBTree empty(std::vector<LeafGeometry*>{});
    // With an empty tree the status depends on the limit: 3 without one, 2 with one.
    OBBTree::Distance(&ta, identity, &empty, identity, 0.0, out);
    EXPECT_EQ(out.status, 3);
    OBBTree::Distance(&ta, identity, &empty, identity, 1.0, out);
    EXPECT_EQ(out.status, 2);
}

// A leaf at a point inside a unit box (so that box bounds leave room for
// several candidates) that answers with a scripted status.
class PointLeaf final : public LeafGeometry {
public:
    PointLeaf(Vector3f at, int status) : at_(at), status_(status) {}
    bool GetOBB(OBB* out, int) const override {
        if (!out) return false;
        OBB::FromAABB(*out, AABB{{at_.x - 1, at_.y - 1, at_.z - 1}, {at_.x + 1, at_.y + 1, at_.z + 1}});
        return true;
    }
    void ProjectOnAxis(const Vector3f& axis, float& mx, float& mn) const override {
        const float c = at_.x * axis.x + at_.y * axis.y + at_.z * axis.z;
        const float r = std::fabs(axis.x) + std::fabs(axis.y) + std::fabs(axis.z);
        // The box has half-extent 1 on each axis, so its projected radius is the sum of the
        // absolute axis components. A leaf at x = -2 on axis (1, 0, 0) spans -3 to -1.
        mx = c + r;
        mn = c - r;
    }
    bool Collide(const Transform3f*, Vexil_Instance*, LeafGeometry*, const Transform3f*,
                 Vexil_Instance*, const OBB&, const OBB&, std::vector<FacePair>*) override {
        return false;
    }
    int Distance(const Transform3d*, LeafGeometry* other, const Transform3d*, double,
                 DistanceResult* out) override {
        // The cast is unchecked, so both trees must hold nothing but PointLeaf objects. Placements
        // are ignored too, which suits identity placements only.
        const auto* that = static_cast<const PointLeaf*>(other);
        const double d[3] = {that->at_.x - at_.x, that->at_.y - at_.y, that->at_.z - at_.z};
        // The higher status wins, so a refusal by either leaf refuses the pair: 0 against 2 gives
        // 2. The distance is still filled in, which makes a caller that ignores the status pick it
        // up.
        out->status = std::max(status_, that->status_);
        out->distance = static_cast<float>(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
        out->pointA[0] = at_.x;
        out->pointB[0] = that->at_.x;
        return out->status;
    }

private:
    Vector3f at_;
    int status_;
};

TEST(TreeDistance, LeafPairsWithoutAValidDistanceAreIgnored) {
    PointLeaf origin({0, 0, 0}, 0);
    // Distances from the origin are 1 (refused), 2 and 2.5. The gaps between the boxes are 0, 0
    // and 0.5, all below 2, so box bounds alone cannot settle the winner.
    PointLeaf nearButRefused({1, 0, 0}, 2), far({-2, 0, 0}, 0), farther({0, 2.5f, 0}, 0);
    std::vector<LeafGeometry*> la{&origin}, lb{&nearButRefused, &far, &farther};
    const OBBTree ta(la), tb(lb);
    const Transform3d identity;
    DistanceResult out;
    OBBTree::Distance(&ta, identity, &tb, identity, 0.0, out);
    EXPECT_EQ(out.status, 0);
    EXPECT_FLOAT_EQ(out.distance, 2.0f);
    EXPECT_EQ(out.pointB[0], -2.0);
}
}  // namespace
