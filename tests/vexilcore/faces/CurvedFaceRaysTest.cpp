// Axis rays over every face of the fixture's capped cylinder and frustum:
// the parity of the crossings is the point's inside-ness, derived by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "geometry/Curve3d.h"

namespace {

using namespace analytic;

// The predicate is the reference answer, written from the solid's dimensions without using the
// engine's faces.
struct Solid {
    const char* name;
    Part part;
    std::function<bool(double, double, double)> inside;
};

TEST(CurvedFaceRays, CrossingParityIsInsideness) {
    const Solid solids[] = {
        {"capped cylinder", CappedCylinder(0.5, -1, 1),
         [](double x, double y, double z) { return x * x + y * y < 0.25 && std::fabs(z) < 1; }},
        {"frustum", ConeFrustum(0.5, 1, -1, 1),
         [](double x, double y, double z) {
             // The radius runs linearly from 0.5 at z = -1 to 1 at z = 1; at z = 0.15 it is
             // 0.7875.
             const double r = 0.5 + 0.25 * (z + 1);
             return std::hypot(x, y) < r && std::fabs(z) < 1;
         }},
    };
    const double values[] = {-1.5, -0.7, -0.2, 0, 0.15, 0.9, 1.3};
    for (const Solid& s : solids) {
        Vexil_Engine* engine = vexilCreateEngine();
        Install(engine);
        Part part = s.part;
        auto set = CreateSet(engine, part);
        std::vector<std::unique_ptr<InstSetFace>> faces;
        for (Vexil_Face* r : set->faceRecords) {
            // No placement is passed, so the rays and the predicate share the part's own frame.
            faces.emplace_back(InstSetFace::Create(r, nullptr, nullptr));
            ASSERT_NE(faces.back(), nullptr) << s.name;
        }
        int insideCount = 0;
        for (const double x : values)
            for (const double y : values)
                for (const double z : values) {
                    const bool inside = s.inside(x, y, z);
                    insideCount += inside ? 1 : 0;
                    for (int axis = 0; axis < 6; ++axis) {
                        int count = 0;
                        std::vector<AxisRayHit> hits;
                        for (auto& f : faces) {
                            // The list is reused from face to face, so it must be emptied before
                            // each cast or earlier crossings would be counted again and spoil the
                            // parity.
                            hits.clear();
                            if (f->CastAxisRay({x, y, z}, axis, hits)) count += int(hits.size());
                        }
                        // From the cylinder's centre a ray along x leaves once, which is odd. From
                        // (-1.5, 0, 0) it enters and leaves, which is even. All six directions
                        // must agree with the predicate.
                        EXPECT_EQ(count % 2 == 1, inside)
                            << s.name << " " << x << " " << y << " " << z << " axis " << axis;
                    }
                }
        // Guards against a grid of 343 points that hardly samples the interior, where always
        // answering "outside" would nearly pass.
        EXPECT_GT(insideCount, 5) << s.name;
        vexilDeleteEngine(engine);
    }
}
}  // namespace
