// A coaxial circle clipped to a torus face whose region spans the last
// quarter of the square in u, the circle starting one radian before u = 0:
// its arcs come back shifted by that radian and split where they pass the
// circle's own start.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "FaceRecords.h"
#include "faces/TorusFace.h"
#include "geometry/Circle3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;

Vector3d Direction(const Point3d& from, const Point3d& to) {
    Vector3d d{to.x - from.x, to.y - from.y, to.z - from.z};
    Normalize(d);
    return d;
}

TEST(TorusCoaxialCircle, AShiftedStartSplitsTheArcAtTheCirclesOrigin) {
    Records records;
    HostFace h;
    h.kind = 5;
    h.q = {0, 0, 1};
    h.a = 3;
    h.b = 1;
    Vexil_Face* record = records.Face(h);
    std::unique_ptr<TorusFace> bare(
        static_cast<TorusFace*>(InstSetFace::Create(record, nullptr, nullptr)));
    ASSERT_TRUE(bare);
    const Torus3d& torus = bare->torus;
    // Where the square's u runs, from the surface's own points on v = 0.
    const auto outer = [&torus](double u) {
        Point3d p;
        torus.Evaluate(u, 0.0, p);
        return p;
    };
    const Point3d centre{0, 0, 0};
    // Meridians at u = 1.5 pi and u = 0, each about its direction of growing
    // u, so that each starts on the outer equator running towards -z (v
    // falling); the first has the region u > 1.5 pi on its left, the second
    // the region u < 2 pi on its right (sense 1).
    std::deque<HostEdge> edges;
    for (const double u : {1.5 * kPi, 0.0}) {
        HostEdge& e = edges.emplace_back();
        e.kind = 2;
        const Point3d p = outer(u);
        const Vector3d x = Direction(centre, p);
        e.point = {3 * x.x, 3 * x.y, 3 * x.z};
        e.normal = Direction(outer(u - 1e-4), outer(u + 1e-4));
        e.xAxis = x;
        e.radius = 1;
        e.range[0] = 0;
        e.range[1] = kTwoPi;
        records.engine.addEdgeToFace(records.Edge(e), record, u == 0.0 ? 1 : 0);
    }
    std::unique_ptr<TorusFace> face(
        static_cast<TorusFace*>(InstSetFace::Create(record, nullptr, nullptr)));
    ASSERT_TRUE(face);
    // The region, by the face's own point test: the last quarter in u.
    for (int i = 0; i < 64; ++i) {
        const double u = kTwoPi * (i + 0.5) / 64;
        for (const double v : {0.3, 2.0, 4.0}) {
            Point3d p;
            torus.Evaluate(u, v, p);
            EXPECT_EQ(u > 1.5 * kPi, face->ContainsPoint(p)) << u << " " << v;
        }
    }
    // The outer equator with its x axis at u = -1: the face's u in
    // [1.5 pi, 2 pi] is the circle's angle in [1 + 1.5 pi, 1 + 2 pi], which
    // passes the circle's start: [1 + 1.5 pi, 2 pi] and [0, 1].
    const Vector3d start = Direction(centre, outer(-1.0));
    const Circle3d equator(centre, {0, 0, 1}, start, 4.0);
    std::vector<ParamInterval> out;
    face->CoaxialCircleIntervals(equator, out);
    ASSERT_EQ(2u, out.size());
    EXPECT_NEAR(1 + 1.5 * kPi, out[0].lo, 1e-9);
    EXPECT_NEAR(kTwoPi, out[0].hi, 1e-9);
    EXPECT_NEAR(0.0, out[1].lo, 1e-9);
    EXPECT_NEAR(1.0, out[1].hi, 1e-9);
    // Both arcs lie in the face: their middles are on it.
    for (const ParamInterval& i : out) {
        Point3d mid;
        equator.Evaluate(mid, 0.5 * (i.lo + i.hi));
        EXPECT_TRUE(face->ContainsPoint(mid)) << i.lo;
    }
    // Starting on the region's first meridian, the arc [2 pi, 2.5 pi] moves
    // down whole to [0, pi / 2]; starting 0.2 into it, the arc
    // [2 pi - 0.2, 2.5 pi - 0.2] splits into [2 pi - 0.2, 2 pi] and
    // [0, pi / 2 - 0.2].
    struct Row {
        double startU;
        std::vector<ParamInterval> want;
    } rows[] = {{1.5 * kPi, {{0, 0.5 * kPi}}},
                {1.5 * kPi + 0.2, {{kTwoPi - 0.2, kTwoPi}, {0, 0.5 * kPi - 0.2}}}};
    for (const Row& row : rows) {
        out.clear();
        const Vector3d x = Direction(centre, outer(row.startU));
        face->CoaxialCircleIntervals(Circle3d(centre, {0, 0, 1}, x, 4.0), out);
        ASSERT_EQ(row.want.size(), out.size()) << row.startU;
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_NEAR(row.want[k].lo, out[k].lo, 1e-9) << row.startU;
            EXPECT_NEAR(row.want[k].hi, out[k].hi, 1e-9) << row.startU;
        }
    }
}

}  // namespace
