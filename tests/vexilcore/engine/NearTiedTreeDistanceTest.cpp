// The tree distance where many triangle pairs lie within a hair of the
// answer: fine bands of long slanted triangles side by side, coplanar grids,
// slivers. Each answer is checked against every triangle pair two ways: the
// least of the leaf distances (the search may skip a pair only when it
// cannot be the answer, so it finds that least value exactly and never
// anything below it) and the independent long double distance.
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

// An n by n grid of the unit square at height z, two triangles a cell.
std::vector<Triangle> Grid(int n, float z) {
    std::vector<Triangle> out;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const float x0 = float(x) / float(n), y0 = float(y) / float(n);
            const float x1 = float(x + 1) / float(n), y1 = float(y + 1) / float(n);
            out.emplace_back(Vector3f{x0, y0, z}, Vector3f{x1, y0, z}, Vector3f{x0, y1, z});
            out.emplace_back(Vector3f{x1, y0, z}, Vector3f{x1, y1, z}, Vector3f{x0, y1, z});
        }
    return out;
}

// Triangles with no area: corners on a line, two corners equal, all three
// equal.
std::vector<Triangle> Slivers(std::mt19937& rng, int n) {
    std::uniform_real_distribution<float> u(-0.5f, 0.5f), f(0.0f, 1.0f);
    std::vector<Triangle> out;
    for (int i = 0; i < n; ++i) {
        const Vector3f a{u(rng), u(rng), u(rng)}, b{u(rng), u(rng), u(rng)};
        const float t = f(rng);
        Vector3f c{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        if (i % 3 == 1) c = a;
        out.emplace_back(a, b, i % 7 == 0 ? a : c);
    }
    return out;
}

// A rotation by small angles about x, y and z in turn.
void SmallRotation(double ax, double ay, double az, double R[9]) {
    const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    const double cz = std::cos(az), sz = std::sin(az);
    const double m[9] = {cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz,
                         cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz,
                         -sy,     sx * cy,                cx * cy};
    std::copy(m, m + 9, R);
}

Transform3d Placement(const double R[9], double x, double y, double z, double scale, double offset) {
    Transform3d t;
    t.Set(R, Vector3d{scale * x + offset, scale * y, scale * z}, scale);
    return t;
}

// Least of the leaf distances over every pair, first triangle from a.
double LeastLeafDistance(std::vector<Triangle>& a, const Transform3d& pa, std::vector<Triangle>& b,
                         const Transform3d& pb) {
    double best = 1e300;
    for (Triangle& x : a)
        for (Triangle& y : b) {
            DistanceResult r;
            x.Distance(&pa, &y, &pb, 0.0, &r);
            best = std::min(best, r.distance);
        }
    return best;
}

// Triangles without area are the union of their edges: the references on
// them read the edges alone (the area formulas divide by the area).
Real EdgesApart(const std::vector<Triangle>& a, const Transform3d& pa, const std::vector<Triangle>& b,
                const Transform3d& pb) {
    return std::sqrt(LeastOverPairs(a, pa, b, pb, [](const P* x, const P* y) {
        Real best = 1e30L;
        for (int e = 0; e < 3; ++e)
            for (int f = 0; f < 3; ++f)
                best = std::min(best, SegmentSegmentSq(x[e], x[(e + 1) % 3], y[f], y[(f + 1) % 3]));
        return best;
    }));
}

Real NearestEdge(const std::vector<Triangle>& mesh, const Transform3d& placement, const double p[3]) {
    Real best = 1e30L;
    const P q{p[0], p[1], p[2]};
    for (const Triangle& t : mesh) {
        P c[3];
        PlacedCorners(t, placement, c);
        for (int e = 0; e < 3; ++e) best = std::min(best, SegmentSegmentSq(q, q, c[e], c[(e + 1) % 3]));
    }
    return std::sqrt(best);
}

struct Scene {
    std::vector<Triangle> a, b;
    Transform3d pa, pb;
    bool slivers = false;  // every triangle without area (up to the corners' rounding)
};

// Both orders, no limit: the least leaf distance exactly, within rounding
// of the long double one, with points on the meshes that far apart; then
// limits at, just above and well above the answer.
void CheckScene(Scene& s, const char* what) {
    auto la = Leaves(s.a), lb = Leaves(s.b);
    const OBBTree ta(la), tb(lb);
    const double scale = s.pa.s;
    const double least[2] = {LeastLeafDistance(s.a, s.pa, s.b, s.pb),
                             LeastLeafDistance(s.b, s.pb, s.a, s.pa)};
    const double reference = static_cast<double>(s.slivers ? EdgesApart(s.a, s.pa, s.b, s.pb)
                                                           : AllPairs(s.a, s.pa, s.b, s.pb));
    // The leaves round their corners and distances to float, and far from
    // the origin measure to the float step of the coordinates.
    const double room = 1e-6 * (scale + reference) + 4.0 * FLT_EPSILON * std::fabs(s.pa.t.x);
    for (bool swapped : {false, true}) {
        const OBBTree& first = swapped ? tb : ta;
        const OBBTree& second = swapped ? ta : tb;
        const Transform3d& p1 = swapped ? s.pb : s.pa;
        const Transform3d& p2 = swapped ? s.pa : s.pb;
        DistanceResult out;
        OBBTree::Distance(&first, p1, &second, p2, 0.0, out);
        ASSERT_EQ(out.status, 0) << what;
        EXPECT_EQ(out.distance, least[swapped]) << what << " swapped " << swapped;
        EXPECT_NEAR(out.distance, reference, room) << what << " swapped " << swapped;
        const auto& meshA = swapped ? s.b : s.a;
        const auto& meshB = swapped ? s.a : s.b;
        const auto nearest = s.slivers ? NearestEdge : NearestTriangle;
        EXPECT_LT(static_cast<double>(nearest(meshA, p1, out.pointA)), room) << what;
        EXPECT_LT(static_cast<double>(nearest(meshB, p2, out.pointB)), room) << what;
        const double gap = std::hypot(out.pointA[0] - out.pointB[0], out.pointA[1] - out.pointB[1],
                                      out.pointA[2] - out.pointB[2]);
        EXPECT_NEAR(gap, out.distance, room) << what;
        if (!(out.distance > 0.0)) continue;
        // Only what lies below a limit counts: just above the answer finds
        // it with the same points, at the answer nothing is found.
        DistanceResult past;
        OBBTree::Distance(&first, p1, &second, p2, std::nextafter(out.distance, 1e300), past);
        ASSERT_EQ(past.status, 0) << what;
        EXPECT_EQ(past.distance, out.distance) << what;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(past.pointA[k], out.pointA[k]) << what;
            EXPECT_EQ(past.pointB[k], out.pointB[k]) << what;
        }
        DistanceResult at;
        OBBTree::Distance(&first, p1, &second, p2, out.distance, at);
        EXPECT_EQ(at.status, 2) << what;
        DistanceResult above;
        OBBTree::Distance(&first, p1, &second, p2, out.distance * 2.0, above);
        ASSERT_EQ(above.status, 0) << what;
        EXPECT_EQ(above.distance, out.distance) << what;
    }
}

// Two cone bands whose widest circles face each other across a gap, the
// second band twisted, turned and moved a little at random: thousands of
// pairs within 1e-4 of the answer, far more than the answer's own pair.
TEST(NearTiedTreeDistance, SlantedBandsSideBySide) {
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> turn(-0.02, 0.02), move(-0.005, 0.005);
    // gap along x, scale, offset of both placements
    const struct {
        double gap, scale, offset;
    } cases[] = {{0.05, 1.0, 0.0},  {0.002, 1.0, 0.0}, {1e-5, 1.0, 0.0},  {0.0, 1.0, 0.0},
                 {-0.01, 1.0, 0.0}, {0.05, 1e-3, 0.0}, {0.05, 1e4, 0.0},  {0.05, 1.0, 1e3},
                 {0.003, 1.0, 1e3}, {2e-7, 1.0, 0.0},  {6e-8, 1.0, 0.0}};
    for (const auto& c : cases) {
        for (int round = 0; round < 3; ++round) {
            Scene s;
            s.a = Band(150, 0.5, 0.0, 0.3, 1.0, 0.0);
            s.b = Band(170, 0.45, 0.0, 0.25, 1.0, 0.2 * round);
            double Ra[9], Rb[9];
            SmallRotation(turn(rng), turn(rng), turn(rng), Ra);
            if (round == 0) SmallRotation(0, 0, 0, Ra);
            SmallRotation(turn(rng), turn(rng), turn(rng) + M_PI * (round % 2), Rb);
            s.pa = Placement(Ra, 0.0, 0.0, 0.0, c.scale, c.offset);
            // Turned half a turn or not, the second band's nearest circle
            // point sits 0.45 before its centre along x.
            s.pb = Placement(Rb, 0.95 + c.gap, move(rng), move(rng), c.scale, c.offset);
            CheckScene(s, ("gap " + std::to_string(c.gap) + " scale " + std::to_string(c.scale) +
                           " offset " + std::to_string(c.offset) + " round " + std::to_string(round))
                              .c_str());
        }
    }
}

// Bands placed at random about each other, crossing, nested or apart.
TEST(NearTiedTreeDistance, SlantedBandsAtRandom) {
    std::mt19937 rng(23);
    Scene s;
    s.a = Band(120, 0.5, 0.0, 0.3, 1.0, 0.0);
    s.b = Band(130, 0.2, -0.4, 0.45, 0.9, 0.7);
    for (int round = 0; round < 24; ++round) {
        s.pa = RandomPlacement(rng, 0.05);
        s.pb = RandomPlacement(rng, 0.3 + 0.1 * (round % 8));
        CheckScene(s, ("round " + std::to_string(round)).c_str());
    }
}

// Parallel grids: coplanar and overlapping (every overlapping pair at
// zero), coplanar side by side, one just above the other, and slightly
// tilted so that a whole row of pairs is nearly tied.
TEST(NearTiedTreeDistance, ParallelAndCoplanarGrids) {
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double tilted[9];
    SmallRotation(0.0, 1e-4, 0.0, tilted);
    const struct {
        const char* what;
        const double* R;
        double x, y, z;
    } cases[] = {{"coplanar overlapping", identity, 0.3, 0.2, 0.0},
                 {"coplanar side by side", identity, 1.01, 0.0, 0.0},
                 {"coplanar corner to corner", identity, 1.0, 1.0, 0.0},
                 {"coplanar shared edge", identity, 1.0, 0.0, 0.0},
                 {"stacked", identity, 0.013, 0.021, 1e-3},
                 {"stacked near contact", identity, 0.5, 0.0, 5e-8},
                 {"tilted above", tilted, 0.1, 0.0, 2e-4}};
    for (const auto& c : cases) {
        Scene s;
        s.a = Grid(12, 0.0f);
        s.b = Grid(10, 0.0f);
        s.pa.SetIdentity();
        s.pb = Placement(c.R, c.x, c.y, c.z, 1.0, 0.0);
        CheckScene(s, c.what);
    }
}

// Degenerate triangles on both sides, near each other at random.
TEST(NearTiedTreeDistance, Slivers) {
    std::mt19937 rng(29);
    Scene s;
    s.a = Slivers(rng, 150);
    s.b = Slivers(rng, 150);
    s.slivers = true;
    for (int round = 0; round < 12; ++round) {
        s.pa = RandomPlacement(rng, 0.05);
        s.pb = RandomPlacement(rng, 0.6 + 0.2 * (round % 4));
        CheckScene(s, ("round " + std::to_string(round)).c_str());
    }
}

}  // namespace
