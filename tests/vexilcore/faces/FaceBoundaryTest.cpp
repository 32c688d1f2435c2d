// The face's lazily built boundary, the edge-hit rule of the ray test, the
// edge through a point, and the defaults every face class inherits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <random>
#include <thread>
#include <utility>

#include "FaceRecords.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace facerecords;

void ExpectVec(const Vector3d& got, const Vector3d& want, double tol = 1e-12) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The triangle (0,0,0) (1,0,0) (0,1,0) of the plane z = 0, its three edges
// with the senses 0, 1, 0 (the middle edge given against the loop).
// The triangle (0,0) (1,0) (0,1) of z = 0; reversed: every edge curve runs
// the other way, its sense turned.
struct TriangleFace {
    explicit TriangleFace(Records& r, bool reversed = false) {
        plane.kind = 1;
        plane.q = {0, 0, 1};
        const Vector3d from[3] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}};
        const Vector3d to[3] = {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
        record = r.Face(plane);
        const int senses[3] = {0, 1, 0};
        for (int i = 0; i < 3; ++i) {
            Records::Line(e[i], reversed ? to[i] : from[i], reversed ? from[i] : to[i]);
            edges[i] = r.Edge(e[i]);
            r.engine.addEdgeToFace(edges[i], record, reversed ? 1 - senses[i] : senses[i]);
        }
    }
    HostFace plane;
    HostEdge e[3];
    Vexil_Edge* edges[3] = {};
    Vexil_Face* record = nullptr;
};

class Boundary : public ::testing::Test {
protected:
    Records records;
};

TEST_F(Boundary, IsBuiltOnceInRecordOrderAndMovedByThePlacement) {
    TriangleFace t(records);
    const double rz[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    Transform3d placement;
    placement.Set(rz, Vector3d{0, 0, 5}, 2.0);
    auto face = Probe(t.record, &placement);
    ASSERT_NE(face, nullptr);
    face->BuildEdges();
    face->BuildEdges();
    EXPECT_TRUE(face->edgesBuilt);
    ASSERT_EQ(face->edges.size(), 3u);
    for (const HostEdge& h : t.e) EXPECT_EQ(h.curveCalls.load(), 1);
    // The host's direction is kept whatever the sense: the second edge still
    // runs from R(2 (0,1,0)) + t to R(2 (1,0,0)) + t.
    const std::pair<Vector3d, Vector3d> ends[3] = {
        {{0, 0, 5}, {0, 2, 5}}, {{-2, 0, 5}, {0, 2, 5}}, {{-2, 0, 5}, {0, 0, 5}}};
    for (int i = 0; i < 3; ++i) {
        const Edge3d& e = *face->edges[size_t(i)];
        Point3d a, b;
        ExpectVec(e.Evaluate(a, e.StartParam()), ends[i].first);
        ExpectVec(e.Evaluate(b, e.EndParam()), ends[i].second);
    }
    EXPECT_EQ(face->EdgeSense(1), 1);
    EXPECT_EQ(face->EdgeSense(7), 0);
    // The record keeps its own unplaced curve.
    Point3d p;
    ExpectVec(t.edges[1]->curve->Evaluate(p, t.edges[1]->curve->EndParam()), {1, 0, 0});
}

TEST_F(Boundary, ARecordWithoutEdgesGivesAnEmptyBoundary) {
    HostFace h;
    h.kind = 1;
    h.q = {0, 0, 1};
    auto face = Probe(records.Face(h));
    face->BuildEdges();
    EXPECT_TRUE(face->edgesBuilt);
    EXPECT_TRUE(face->edges.empty());
}

TEST_F(Boundary, AnEdgeWithoutACurveKeepsItsPlaceAsANullEntry) {
    // The i-th boundary edge goes with the record's i-th sense, so an edge of
    // an unknown curve kind stays in the list, empty, for callers to skip.
    TriangleFace t(records);
    HostEdge unknown;
    unknown.kind = 99;
    records.engine.addEdgeToFace(records.Edge(unknown), t.record, 1);
    auto face = Probe(t.record);
    face->BuildEdges();
    ASSERT_EQ(face->edges.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(face->edges[i], nullptr);
    EXPECT_EQ(face->edges[3], nullptr);
    EXPECT_EQ(face->EdgeSense(3), 1);
    int index = -1;
    EXPECT_TRUE(FindEdgeThroughPoint({0.5, 0, 0}, face->edges, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(FindEdgeThroughPoint({9, 9, 9}, face->edges, index));  // walks past the null
}

// Faces of two records sharing edges, built on eight threads at once: every
// edge's curve is asked from the caller once, and every face gets all of its
// edges.
void BuildOnThreads(bool callbacksThreadSafe) {
    Records records;
    records.engine.setCallbacksThreadSafe(callbacksThreadSafe);
    HostFace top, bottom;
    top.kind = bottom.kind = 1;
    top.q = {0, 0, 1};
    bottom.q = {0, 0, -1};
    Vexil_Face* a = records.Face(top);
    Vexil_Face* b = records.Face(bottom);
    std::array<HostEdge, 12> hosts;
    for (size_t i = 0; i < hosts.size(); ++i) {
        Records::Line(hosts[i], {double(i), 0, 0}, {double(i), 1, 0});
        Vexil_Edge* e = records.Edge(hosts[i]);
        records.engine.addEdgeToFace(e, a, 0);
        if (i % 2 == 0) records.engine.addEdgeToFace(e, b, 1);
    }
    std::vector<std::thread> threads;
    std::array<size_t, 8> counts{};
    for (size_t k = 0; k < 8; ++k)
        threads.emplace_back([&, k] {
            for (int round = 0; round < 4; ++round) {
                auto face = Probe(k % 2 ? a : b);
                face->BuildEdges();
                counts[k] = face->edges.size();
                for (const auto& e : face->edges) ASSERT_NE(e, nullptr);
            }
        });
    for (auto& t : threads) t.join();
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(counts[k], k % 2 ? 12u : 6u);
    for (const HostEdge& h : hosts) EXPECT_EQ(h.curveCalls.load(), 1);
}

TEST(BoundaryThreads, EachEdgeIsLoadedOnceUnderTheEngineLock) { BuildOnThreads(false); }
TEST(BoundaryThreads, EachEdgeIsLoadedOnceWithThreadSafeCallbacks) { BuildOnThreads(true); }

// The unit cube of six plane records with outward normals, each loop
// counter-clockwise about its normal; an edge shared by two faces runs along
// the loop of the first (sense 0) and against the loop of the second
// (sense 1).
struct Cube {
    explicit Cube(Records& r) {
        const Vector3d normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        std::map<std::pair<int, int>, Vexil_Edge*> made;
        for (size_t f = 0; f < 6; ++f) {
            const Vector3d n = normals[f];
            hosts[f].kind = 1;
            hosts[f].q = n;
            hosts[f].p = {n.x > 0 ? 1.0 : 0.0, n.y > 0 ? 1.0 : 0.0, n.z > 0 ? 1.0 : 0.0};
            records_[f] = r.Face(hosts[f]);
            // Corners of the face ordered counter-clockwise about n.
            const int axis = n.x != 0 ? 0 : (n.y != 0 ? 1 : 2);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const double side = (n.x + n.y + n.z) > 0 ? 1.0 : 0.0;
            const double su[4] = {0, 1, 1, 0}, sv[4] = {0, 0, 1, 1};
            int corner[4];
            for (int k = 0; k < 4; ++k) {
                double p[3];
                p[axis] = side;
                p[u] = su[k];
                p[v] = sv[k];
                corner[k] = int(p[0]) + 2 * int(p[1]) + 4 * int(p[2]);
            }
            // (u, v, axis) is right-handed, so this order runs counter-
            // clockwise about +axis; reverse it for a negative normal.
            if (side == 0.0) std::swap(corner[1], corner[3]);
            for (int k = 0; k < 4; ++k) {
                const int from = corner[k], to = corner[(k + 1) % 4];
                const auto key = std::minmax(from, to);
                auto found = made.find(key);
                if (found == made.end()) {
                    edgeHosts.emplace_back();
                    Records::Line(edgeHosts.back(), Corner(from), Corner(to));
                    Vexil_Edge* e = r.Edge(edgeHosts.back());
                    made[key] = e;
                    r.engine.addEdgeToFace(e, records_[f], 0);
                    edges.push_back({e, Corner(from), Corner(to)});
                } else {
                    r.engine.addEdgeToFace(found->second, records_[f], 1);
                }
            }
        }
    }
    static Vector3d Corner(int c) { return {double(c & 1), double((c >> 1) & 1), double((c >> 2) & 1)}; }
    static bool Inside(const Vector3d& p) {
        return p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1 && p.z > 0 && p.z < 1;
    }
    struct EdgeRef {
        Vexil_Edge* edge;
        Vector3d a, b;
    };
    std::array<HostFace, 6> hosts;
    std::array<Vexil_Face*, 6> records_{};
    std::deque<HostEdge> edgeHosts;
    std::vector<EdgeRef> edges;
};

TEST_F(Boundary, AHitOnASharedEdgeCountsOnceWhereTheRayCrossesTheSolid) {
    Cube cube(records);
    ASSERT_EQ(cube.edges.size(), 12u);
    std::vector<std::unique_ptr<ProbeFace>> faces;
    for (Vexil_Face* f : cube.records_) faces.push_back(Probe(f));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), along(0.1, 0.9);
    int crossing = 0, grazing = 0;
    for (const Cube::EdgeRef& e : cube.edges) {
        for (int trial = 0; trial < 40; ++trial) {
            Vector3d dir{unit(rng), unit(rng), unit(rng)};
            const double l = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
            dir = {dir.x / l, dir.y / l, dir.z / l};
            const double s = along(rng);
            const Vector3d q{e.a.x + s * (e.b.x - e.a.x), e.a.y + s * (e.b.y - e.a.y),
                             e.a.z + s * (e.b.z - e.a.z)};
            int counted = 0;
            for (auto& face : faces) {
                const auto& list = face->record->boundaryEdges;
                if (std::find(list.begin(), list.end(), e.edge) == list.end()) continue;
                counted += face->CountsEdgeHit(dir, q, e.edge) ? 1 : 0;
            }
            // Independently: whether the ray passes from outside to inside
            // (or back) at q.
            const double h = 1e-6;
            const bool before = Cube::Inside({q.x - h * dir.x, q.y - h * dir.y, q.z - h * dir.z});
            const bool after = Cube::Inside({q.x + h * dir.x, q.y + h * dir.y, q.z + h * dir.z});
            if (before != after) {
                ++crossing;
                EXPECT_EQ(counted, 1);
            } else {
                ++grazing;
                EXPECT_NE(counted, 1);
            }
        }
    }
    EXPECT_GT(crossing, 50);
    EXPECT_GT(grazing, 50);
}

TEST_F(Boundary, AnEdgeHitNeedsTheSurfaceNormalAndAnEdgeCurve) {
    // A z ray through an edge counts when the ray moved a hair towards +x
    // (then +y) passes through the face: by hand, (0.5 + e, e^2) lies inside,
    // (0.5 + e, 0.5 + e^2) beyond the long side, (e, 0.5 + e^2) inside; the
    // corner (1, 0) is met with (1 + e, e^2), outside. The answer is the same
    // both ways along the ray and whichever way the edges run.
    struct EdgeHitCase {
        int edge;
        Vector3d q;
        bool counts;
    };
    const EdgeHitCase cases[] = {{0, {0.5, 0, 0}, true},
                                 {1, {0.5, 0.5, 0}, false},
                                 {2, {0, 0.5, 0}, true},
                                 {0, {1, 0, 0}, false},
                                 {1, {1, 0, 0}, false}};
    for (const bool reversed : {false, true}) {
        TriangleFace t(records, reversed);
        auto face = Probe(t.record);
        for (const EdgeHitCase& c : cases)
            for (const double up : {1.0, -1.0})
                EXPECT_EQ(face->CountsEdgeHit({0, 0, up}, c.q, t.edges[c.edge]), c.counts)
                    << "edge " << c.edge << ", reversed " << reversed << ", dir " << up;
        // A ray in the plane of the face runs along it: no crossing there.
        EXPECT_FALSE(face->CountsEdgeHit({0, 1, 0}, {0.5, 0, 0}, t.edges[0]));
        EXPECT_FALSE(face->CountsEdgeHit({0, -1, 0}, {0.5, 0, 0}, t.edges[0]));
    }
    TriangleFace t(records);
    auto face = Probe(t.record);
    EXPECT_FALSE(face->CountsEdgeHit({0, 0, 1}, {0.5, 0, 0}, nullptr));
    // An edge of no known curve kind has no curve: the hit does not count.
    HostEdge unknown;
    unknown.kind = 99;
    Vexil_Edge* odd = records.Edge(unknown);
    EXPECT_FALSE(face->CountsEdgeHit({0, 0, 1}, {0.5, 0, 0}, odd));
    // A record without a surface gives no normal.
    HostFace mesh;
    mesh.kind = 6;
    Vexil_Face* meshRecord = records.Face(mesh);
    records.engine.addEdgeToFace(t.edges[0], meshRecord, 0);
    auto meshFace = Probe(meshRecord);
    EXPECT_FALSE(meshFace->CountsEdgeHit({0, 0, 1}, {0.5, 0, 0}, t.edges[0]));
}

TEST(FindEdgeThroughPoint, TakesTheFirstEdgeWithThePointStrictlyInside) {
    Segment3d seg;
    seg.Set(Point3d{0, 0, 0}, Point3d{2, 0, 0});
    CircularArc3d arc(Circle3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0), {0, kPi});
    Polyline3d empty;  // no vertices: no segment to look at
    Polyline3d bent(std::vector<Point3d>{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}}, false);
    const std::vector<Edge3d*> edges{&empty, &seg, &arc, &bent};
    struct Row {
        Point3d p;
        bool found;
        int index;
    } rows[] = {
        {{1, 0, 0}, true, 1},
        {{std::sqrt(0.5), std::sqrt(0.5), 0}, true, 2},
        {{0, 1, 0}, true, 2},
        {{1, 0.5, 1}, true, 3},
        {{2, 0, 0}, false, 0},                 // an end is not inside
        {{1.5, 2 * LinearTolerance, 0}, false, 0},  // off by more than the tolerance
        // Off the segment, but on the arc just past its start: inside it.
        {{1, 2 * LinearTolerance, 0}, true, 2},
        {{0, -1, 0}, false, 0},                // on the circle, outside the arc
    };
    for (const Row& r : rows) {
        int index = -1;
        EXPECT_EQ(FindEdgeThroughPoint(r.p, edges, index), r.found) << r.p.x << " " << r.p.y;
        if (r.found) {
            EXPECT_EQ(index, r.index);
        }
    }
    std::vector<std::unique_ptr<Edge3d>> owned;
    owned.push_back(std::make_unique<Segment3d>(seg));
    int index = -1;
    EXPECT_TRUE(FindEdgeThroughPoint({0.5, 0, 0}, owned, index));
    EXPECT_EQ(index, 0);
}

TEST_F(Boundary, InheritedDefaults) {
    TriangleFace t(records);
    auto face = Probe(t.record);
    const PointCrv3d point(Point3d{0.2, 0.2, 0});
    std::vector<ParamInterval> inside, boundary;
    EXPECT_TRUE(face->ClassifyPoint(point, inside, boundary));
    EXPECT_TRUE(inside.empty());
    EXPECT_TRUE(boundary.empty());
    face->contains = true;
    EXPECT_TRUE(face->ClassifyCurve(const_cast<PointCrv3d&>(point), nullptr, inside, boundary));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].lo, 0.0);
    EXPECT_EQ(inside[0].hi, 1.0);
    EXPECT_TRUE(boundary.empty());
    EXPECT_FALSE(face->IsOnBoundary({0, 0, 0}));
    EXPECT_TRUE(face->MayIntersect(face.get(), true));
    Polyline3d a(std::vector<Point3d>{{0, 0, 0}, {1, 1, 0}}, false);
    Polyline3d b(std::vector<Point3d>{{1, 0, 0}, {0, 1, 0}}, false);
    EXPECT_EQ(face->IntersectPolylines(a, b), nullptr);
    double scale = 1, offset = 0;
    EXPECT_EQ(face->MapCurveTo2d(a, false, nullptr, nullptr, scale, offset), nullptr);
    Vector3d n;
    ASSERT_TRUE(face->NormalAt({0.3, 0.3, 0}, n));
    ExpectVec(n, {0, 0, 1});
}

}  // namespace
