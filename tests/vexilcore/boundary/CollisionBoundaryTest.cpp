// Collision and distance queries through the loaded library alone, on scenes
// of tessellated solids, in the modes a host uses.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/MeshHost.h"
#include "engine/vexilcore.h"

namespace {

using meshhost::Part;
using meshhost::Placement;

// Owns the loaded library, one engine and the parts the engine was given, so a test can build a
// scene by adding parts and then query it.
class LoadedEngine {
public:
    // Each step depends on the one before, and a failure leaves the engine null. The tests check
    // that first, because Add and the pair counters use it unchecked.
    LoadedEngine() : handle_(dlopen(VEXILCORE_LIB, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) return;
        create_ = reinterpret_cast<Vexil_Engine* (*)()>(dlsym(handle_, "vexilCreateEngine"));
        delete_ = reinterpret_cast<void (*)(Vexil_Engine*)>(dlsym(handle_, "vexilDeleteEngine"));
        if (create_) engine = create_();
        if (engine) meshhost::Install(engine);
    }
    // The engine goes before the library that holds its code. The parts are members and are
    // destroyed after this body, so they are still there while the engine is being deleted.
    ~LoadedEngine() {
        if (engine && delete_) delete_(engine);
        if (handle_) dlclose(handle_);
    }
    // A copy would delete the engine and close the handle a second time.
    LoadedEngine(const LoadedEngine&) = delete;
    LoadedEngine& operator=(const LoadedEngine&) = delete;

    Vexil_Instance* Add(Part part, const Placement& at = Placement()) {
        // The engine gets the part's address as its host handle. Allocating each part by itself
        // keeps that address fixed while the vector grows.
        parts.push_back(std::make_unique<Part>(std::move(part)));
        Vexil_Set* set = meshhost::CreateSet(engine, *parts.back());
        Vexil_Instance* instance = nullptr;
        engine->createInstance(parts.back().get(), set, &instance, at.m);
        return instance;
    }
    // Only the count is used; the four arrays are parallel and need the 64 places announced to the
    // engine.
    int FacePairs() {
        int count = 0;
        std::vector<void*> a(64), b(64), c(64), d(64);
        engine->getCollidingFacePairs(64, a.data(), b.data(), c.data(), d.data(), &count);
        return count;
    }
    int InstancePairs() {
        int count = 0;
        void* a[8];
        void* b[8];
        engine->getCollidingInstancePairs(8, a, b, &count);
        return count;
    }

    Vexil_Engine* engine = nullptr;
    std::vector<std::unique_ptr<Part>> parts;

private:
    void* handle_;
    Vexil_Engine* (*create_)() = nullptr;
    void (*delete_)(Vexil_Engine*) = nullptr;
};

// Expected answers for a scene. Colliding and touching faces are kept apart because a body wholly
// inside a closed one collides without any face crossing.
struct Case {
    const char* name;
    bool colliding;
    bool faces;
};

// The number is also the row in kCases, so the two must be changed together. A box here is given
// by its centre and half sizes: size 1 spans -1 to 1.
void Build(LoadedEngine& e, int which) {
    switch (which) {
        case 0:
            e.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
            e.Add(meshhost::Cylinder(0.5, -2, 2, 16), Placement(0.8, 0.3, 0, 0.2));
            break;
        case 1:
            e.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
            // The sphere reaches down to about x 1.3 and the box ends at 1, which leaves a gap.
            e.Add(meshhost::Sphere(0, 0, 0, 1, 16, 8), Placement(2.3, 0.4, 0));
            break;
        case 2:
            e.Add(meshhost::Sphere(0, 0, 0, 4, 24, 12));
            e.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(0.3, 0.2, -0.4, 0.7));
            break;
        default:
            // The same inner box and placement as in the scene before, but the outer shell is
            // open. It encloses no volume, so no collision is expected.
            e.Add(meshhost::OpenBox(0, 0, 0, 4));
            e.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(0.3, 0.2, -0.4, 0.7));
            break;
    }
}

const Case kCases[] = {{"Overlapping", true, true},
                       {"Apart", false, false},
                       {"InsideClosed", true, false},
                       {"InsideOpen", false, false}};

class Boundary : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(Boundary, AnswersPerSceneModeAndMidphase) {
    const auto [which, mode, parallel] = GetParam();
    const Case& c = kCases[which];
    LoadedEngine e;
    ASSERT_NE(e.engine, nullptr) << dlerror();
    e.engine->setParallelMidphase(parallel);
    Build(e, which);
    // Starts as the wrong answer, so the check fails if the query does not write its result.
    bool colliding = !c.colliding;
    EXPECT_EQ(e.engine->ComputeCollision(mode, &colliding), 0);
    EXPECT_EQ(colliding, c.colliding) << c.name;
    EXPECT_EQ(e.InstancePairs(), c.colliding ? 1 : 0);
    // Face pairs are expected only where surfaces cross, and not even there in the mode that stops
    // at instance pairs.
    EXPECT_EQ(e.FacePairs() > 0, c.faces && mode != CollisionInstancePairs);
}

// Four scenes, four modes and both midphase settings make 32 tests, with names such as
// InsideOpenMode2Serial.
INSTANTIATE_TEST_SUITE_P(Scenes, Boundary,
                         ::testing::Combine(::testing::Range(0, 4), ::testing::Values(0, 2, 3, 4),
                                            ::testing::Bool()),
                         [](const auto& row) {
                             return std::string(kCases[std::get<0>(row.param)].name) + "Mode" +
                                    std::to_string(std::get<1>(row.param)) +
                                    (std::get<2>(row.param) ? "Parallel" : "Serial");
                         });

TEST(BoundaryDistance, ApartInstancesReportTheirGap) {
    LoadedEngine e;
    ASSERT_NE(e.engine, nullptr);
    Vexil_Instance* a = e.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
    // The first box ends at x 1 and this one starts at 3.5 - 1 = 2.5, hence the distance of 1.5
    // and the x values of the two nearest points.
    Vexil_Instance* b = e.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(3.5, 0, 0));
    double d = 0, pa[3], pb[3];
    EXPECT_EQ(e.engine->computeDistance(a, b, 0.0, &d, pa, pb), 0);
    EXPECT_NEAR(d, 1.5, 1e-6);
    EXPECT_NEAR(pa[0], 1.0, 1e-6);
    EXPECT_NEAR(pb[0], 2.5, 1e-6);
    // Spans x -0.1 to 0.3, wholly inside the first box. There is no gap to measure, and the call
    // says so by returning 1 instead of 0.
    Vexil_Instance* c = e.Add(meshhost::Box(0, 0, 0, 0.2, 0.2, 0.2), Placement(0.1, 0, 0));
    EXPECT_EQ(e.engine->computeDistance(a, c, 0.0, &d, pa, pb), 1);
}

}  // namespace
