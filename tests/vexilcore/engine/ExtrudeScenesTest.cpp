// Extruded parts in whole engine scenes: against a plate, a parallel
// cylinder and a parallel extrusion, under two placements (one with scale
// 2), with and without touching counted, serial and parallel. Whether the
// extruded side itself is reported follows from the construction of each
// scene; the part pair's answer from that and the other faces' geometry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"

namespace {

using namespace analytic;

struct Answer {
    bool parts = false;  // the two instances collide
    bool side = false;   // the extruded side of the first part is in a colliding face pair
};

Answer RunScene(Part a, const Pose& pa, Part b, const Pose& pb, bool touching, bool parallel) {
    PlacedPair pair(a, pa, b, pb, touching, parallel);
    Vexil_Engine* engine = pair.engine;
    bool colliding = false;
    EXPECT_EQ(engine->ComputeCollision(CollisionFacePairs, &colliding), 0);
    Answer out;
    int n = 0;
    engine->getCollidingInstancePairs(0, nullptr, nullptr, &n);
    out.parts = n > 0;
    int count = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &count);
    std::vector<void*> fa(size_t(count) + 1), ia(size_t(count) + 1), fb(size_t(count) + 1),
        ib(size_t(count) + 1);
    engine->getCollidingFacePairs(count, fa.data(), ia.data(), fb.data(), ib.data(), &count);
    void* side = pair.a->faces[0].get();
    for (int i = 0; i < count; ++i)
        out.side = out.side || fa[size_t(i)] == side || fb[size_t(i)] == side;
    return out;
}

struct SceneRow {
    std::string name;
    Part a, b;
    V3 shift;          // of b in a's frame
    Answer plain;      // without touching
    Answer touching;   // with it
};

std::vector<SceneRow> Rows() {
    const Part ellipse = Extruded(EllipseProfile(0.8, 0.5), 1.0, 0.8);
    const Part spline = Extruded(BSplineProfile(0.6), 1.0, 0.6);
    std::vector<SceneRow> s;
    // A plate standing in x = 0.3 .. 0.5 cuts the ellipse's side on two
    // rulings (|x| < 0.8) and crosses both caps.
    s.push_back({"plate through the ellipse", ellipse, Box(0.1, 1, 1), {0.4, 0, 0.5},
                 {true, true}, {true, true}});
    // Its -x face tangent to the side at x = 0.8: the side only touches it,
    // the plate's volume lies outside.
    s.push_back({"plate on the ellipse", ellipse, Box(0.1, 1, 1), {0.9, 0, 0.5}, {false, false},
                 {true, true}});
    s.push_back({"plate beside the ellipse", ellipse, Box(0.1, 1, 1), {1.1, 0, 0.5},
                 {false, false}, {false, false}});
    // A cylinder of radius 0.2 about (0.8, 0): its section crosses the side.
    s.push_back({"cylinder through the side", ellipse, CappedCylinder(0.2, -1, 2), {0.8, 0, 0},
                 {true, true}, {true, true}});
    // Wholly inside the extruded solid: no face meets, the rays through the
    // extruded side's mesh find it contained.
    s.push_back({"cylinder inside the ellipse", ellipse, CappedCylinder(0.2, 0.2, 0.8),
                 {0, 0, 0}, {true, false}, {true, false}});
    // The spline's rounded square reaches no further than x = 0.6; a
    // cylinder of radius 0.2 about (1, 0) stays clear of it.
    s.push_back({"cylinder beside the spline", spline, CappedCylinder(0.2, -1, 2), {1.0, 0, 0},
                 {false, false}, {false, false}});
    s.push_back({"cylinder through the spline", spline, CappedCylinder(0.2, -1, 2), {0.6, 0.1, 0},
                 {true, true}, {true, true}});
    s.push_back({"splines side by side crossing", spline, spline, {0.7, 0.2, 0.3}, {true, true},
                 {true, true}});
    s.push_back({"splines apart", spline, spline, {1.5, 0.1, 0}, {false, false}, {false, false}});
    s.push_back({"ellipses crossing", ellipse, ellipse, {1.0, 0.3, 0.2}, {true, true},
                 {true, true}});
    return s;
}

TEST(ExtrudeScenes, PartsAndSidesCollideAsConstructed) {
    const Pose placements[] = {Pose::Make({0, 0, 1}, 0, {0, 0, 0}),
                               Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}, 2.0)};
    for (const SceneRow& row : Rows())
        for (const Pose& p : placements)
            for (const bool touching : {false, true}) {
                const Pose pb = p.After(Pose::Make({0, 0, 1}, 0, row.shift));
                const Answer want = touching ? row.touching : row.plain;
                const Answer serial = RunScene(row.a, p, row.b, pb, touching, false);
                EXPECT_EQ(serial.parts, want.parts)
                    << row.name << " scale " << p.s << (touching ? " touching" : "");
                EXPECT_EQ(serial.side, want.side)
                    << row.name << " scale " << p.s << (touching ? " touching" : "");
                const Answer par = RunScene(row.a, p, row.b, pb, touching, true);
                EXPECT_EQ(par.parts, serial.parts) << row.name << " parallel";
                EXPECT_EQ(par.side, serial.side) << row.name << " parallel";
            }
}

}  // namespace
