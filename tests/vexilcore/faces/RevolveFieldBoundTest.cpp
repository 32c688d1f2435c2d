// A revolution face pair whose field test runs past the bound on its
// field's values is answered by the meshes: the same colliding and apart
// answers as the exact test where the contact is far beyond the meshes'
// chords. The bound is brought down by a scope about the computation (an
// enclosing scope's nearer bound holds inside).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Vexil_wrapper.h"
#include "intersect/RevolutionPatch.h"

namespace {

using namespace analytic;

// Whether the engine reports the pair colliding, and the face pairs it lists.
std::pair<bool, int> Collide(Part a, Part b, const Pose& bPose) {
    Vexil_Engine* engine = vexilCreateEngine();
    Install(engine);
    engine->setReportTouching(true);
    int ids[2] = {0, 1};
    const auto sa = CreateSet(engine, a);
    const auto sb = CreateSet(engine, b);
    Vexil_Instance* x = nullptr;
    const auto ma = Pose::Make({0, 0, 1}, 0, {0, 0, 0}).Matrix();
    const auto mb = bPose.Matrix();
    engine->createInstance(&ids[0], sa->set, &x, ma.data());
    engine->createInstance(&ids[1], sb->set, &x, mb.data());
    bool colliding = false;
    EXPECT_EQ(engine->ComputeCollision(0, &colliding), 0);
    int faces = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &faces);
    vexilDeleteEngine(engine);
    return {colliding, faces};
}

struct Case {
    const char* name;
    Part ring;
    Part other;
    Pose pose;
    bool colliding;
};

TEST(RevolveFieldBound, PastTheBoundTheMeshesAnswer) {
    // A ring of tube radius 0.5 about the circle of radius 2, and an
    // ellipse ring; a sphere of radius 0.3 off the axis beside the tube's
    // outer equator at x = 2.5 (2.6 for the ellipse's), crossing it by 0.1
    // or clear of it by 0.2.
    const Part ring = Revolved(CircleEdge({2, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.5), 2.5);
    Curve e = CircleEdge({2, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.6);
    e.code = kEllipse;
    e.r2 = 0.3;
    const Part ellipse = Revolved(e, 2.6);
    const Part ball = WholeSphere(0.3);
    const auto at = [](double x) { return Pose::Make({0, 0, 1}, 0, {x, 0.0, 0.0}); };
    const Case cases[] = {
        {"ring crossed", ring, ball, at(2.5 + 0.2), true},
        {"ring apart", ring, ball, at(2.5 + 0.5), false},
        {"ellipse crossed", ellipse, ball, at(2.6 + 0.2), true},
        {"ellipse apart", ellipse, ball, at(2.6 + 0.5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto exact = Collide(c.ring, c.other, c.pose);
        EXPECT_EQ(exact.first, c.colliding);
        vexil::detail::RevolutionFieldBudget none(0);
        const auto meshes = Collide(c.ring, c.other, c.pose);
        EXPECT_EQ(meshes.first, c.colliding);
        EXPECT_EQ(meshes.second, exact.second);
        // The apart pairs may be told apart before any field value.
        if (c.colliding) EXPECT_TRUE(none.Spent());
    }
}

}  // namespace
