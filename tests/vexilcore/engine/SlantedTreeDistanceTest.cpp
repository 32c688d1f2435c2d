// The tree distance on fine meshes of long slanted triangles (bands of
// cones and twisted bands, the meshes a revolved line gives at a small chord
// error), against the least distance over every triangle pair.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "MeshFixtures.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"

namespace {
using namespace meshfix;

struct SlantedCase {
    const char* name;
    int slices;
    double twist;  // of the second band
    double shift;  // of the second band's centre along x
};

class SlantedTreeDistance : public ::testing::TestWithParam<SlantedCase> {};

TEST_P(SlantedTreeDistance, AgreesWithAllPairsBothWays) {
    const SlantedCase& k = GetParam();
    std::vector<Triangle> a = Band(k.slices, 0.5, 0.0, 0.3, 1.0, 0.0);
    std::vector<Triangle> b = Band(k.slices, 0.2, -0.4, 0.45, 0.9, k.twist);
    auto la = Leaves(a), lb = Leaves(b);
    const OBBTree ta(la), tb(lb);
    std::mt19937 rng(5);
    for (int placement = 0; placement < 3; ++placement) {
        const Transform3d pa = RandomPlacement(rng, 0.05);
        Transform3d pb = RandomPlacement(rng, 0.05);
        pb.t.x += k.shift;
        const double expected = static_cast<double>(AllPairs(a, pa, b, pb));
        for (bool swapped : {false, true}) {
            DistanceResult out;
            if (swapped)
                OBBTree::Distance(&tb, pb, &ta, pa, 0.0, out);
            else
                OBBTree::Distance(&ta, pa, &tb, pb, 0.0, out);
            ASSERT_EQ(out.status, 0) << k.name;
            EXPECT_NEAR(out.distance, expected, 1e-6)
                << k.name << " " << placement << " " << swapped;
            // The points lie on their meshes, the distance apart.
            const auto& first = swapped ? b : a;
            const auto& second = swapped ? a : b;
            EXPECT_LT(static_cast<double>(NearestTriangle(first, swapped ? pb : pa, out.pointA)),
                      1e-6);
            EXPECT_LT(static_cast<double>(NearestTriangle(second, swapped ? pa : pb, out.pointB)),
                      1e-6);
            const double gap =
                std::hypot(out.pointA[0] - out.pointB[0], out.pointA[1] - out.pointB[1],
                           out.pointA[2] - out.pointB[2]);
            EXPECT_NEAR(gap, out.distance, 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, SlantedTreeDistance,
                         ::testing::Values(SlantedCase{"cones apart", 160, 0.0, 1.2},
                                           SlantedCase{"twisted apart", 160, 0.8, 1.1},
                                           SlantedCase{"cones crossing", 160, 0.3, 0.4},
                                           SlantedCase{"nested", 140, 1.5, 0.02}),
                         [](const ::testing::TestParamInfo<SlantedCase>& info) {
                             return std::to_string(info.index);
                         });

}  // namespace
