// A torus face's boundary drawn in its square for the coincident-face test,
// cut by the seams and closed along the square's sides: the loops hold
// exactly the points of the patch, by a dense sampler over the whole torus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "faces/RegionOverlap2d.h"
#include "geometry/Curve2d.h"
#include "geometry/Curve3d.h"
#include "geometry/Surface3d.h"

namespace {

using namespace analytic;

bool InRange(double x, double lo, double hi, double margin) {
    // x and the range taken modulo 2 pi, the range shorter than a turn.
    const double d = std::fmod(std::fmod(x - lo, kTwoPi) + kTwoPi, kTwoPi);
    if (d < margin || d > kTwoPi - margin || std::fabs(d - (hi - lo)) < margin) return false;
    return d < hi - lo;
}

TEST(TorusChartLoops, TheClosedLoopsHoldThePatch) {
    struct Row {
        const char* name;
        double u0, u1, v0, v1;
        int sense;
    } rows[] = {
        {"inside the square", 0.2, 1.4, 0.2, 2, 1},
        {"across v = 0", 0.2, 1.4, -1, 1, 1},
        {"across v = 0, reversed", 0.2, 1.4, -1, 1, 2},
        // The square's u starts half a turn from the fixture's angle.
        {"across u = 0", 2.5, 3.8, 0.5, 2, 1},
        {"across both seams", 2.5, 3.8, -1, 1, 1},
        {"a band round the ring", 0, kTwoPi, -1, 1, 1},
    };
    const double margin = 0.02;
    for (const Row& row : rows) {
        Vexil_wrapper engine;
        Install(&engine);
        Part part = TorusPatch(2, 0.5, row.u0, row.u1, row.v0, row.v1);
        part.faces[0].sense = row.sense;
        auto set = CreateSet(&engine, part);
        std::unique_ptr<InstSetFace> face(
            InstSetFace::Create(set->faceRecords[0], nullptr, nullptr));
        ASSERT_TRUE(face) << row.name;
        std::vector<std::unique_ptr<Edge2d>> boundary;
        face->MapBoundaryTo2d(face.get(), boundary);
        std::vector<Edge2d*> region;
        for (auto& e : boundary) region.push_back(e.get());
        const Face& patch = part.faces[0];
        const bool band = row.u1 - row.u0 >= kTwoPi;
        int inside = 0, checked = 0;
        for (int i = 0; i < 90; ++i)
            for (int j = 0; j < 90; ++j) {
                const double U = kTwoPi * (i + 0.37) / 90, V = kTwoPi * (j + 0.61) / 90;
                const bool inU = band || InRange(U, row.u0, row.u1, margin);
                const bool nearU = !band && !inU && !InRange(U, row.u1, row.u0 + kTwoPi, margin);
                const bool inV = InRange(V, row.v0, row.v1, margin);
                const bool nearV = !inV && !InRange(V, row.v1, row.v0 + kTwoPi, margin);
                if (nearU || nearV) continue;
                const V3 p = patch.at(U, V);
                Point2d uv;
                face->GetSurface()->ParamsOfPoint(Point3d{p[0], p[1], p[2]}, uv.x, uv.y);
                const bool want = inU && inV;
                inside += want ? 1 : 0;
                ++checked;
                EXPECT_EQ(want, PointInRegion2d(uv, region, nullptr))
                    << row.name << " at " << U << " " << V;
            }
        EXPECT_GT(inside, 100) << row.name;
        EXPECT_GT(checked - inside, 100) << row.name;
    }
}

}  // namespace
