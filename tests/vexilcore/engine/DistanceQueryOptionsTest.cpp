// The distance query decides contact with touching reported, yet leaves the
// engine's options alone, so queries on one engine may run on several
// threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Vexil_wrapper.h"
#include "engine/vexilcore.h"

namespace {
using analytic::Part;
using analytic::Pose;

// A box [-1, 1]^3 and two spheres of radius 1/2: one 1.5 from the box's +x
// wall, one resting on its +y wall (touching only).
struct Scene {
    Scene() {
        engine = vexilCreateEngine();
        analytic::Install(engine);
        sBox = analytic::CreateSet(engine, box);
        sSphere = analytic::CreateSet(engine, sphere);
        const auto m0 = Pose{}.Matrix();
        const auto m1 = Pose::Make({0, 0, 1}, 0, {3, 0, 0}).Matrix();
        const auto m2 = Pose::Make({0, 0, 1}, 0, {0, 1.5, 0}).Matrix();
        engine->createInstance(&hosts[0], sBox->set, &boxAt, m0.data());
        engine->createInstance(&hosts[1], sSphere->set, &apart, m1.data());
        engine->createInstance(&hosts[2], sSphere->set, &resting, m2.data());
    }
    ~Scene() { vexilDeleteEngine(engine); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Part box = analytic::Box(1, 1, 1);
    Part sphere = analytic::WholeSphere(0.5);
    Vexil_Engine* engine = nullptr;
    std::unique_ptr<analytic::SetHandles> sBox, sSphere;
    int hosts[3] = {1, 2, 3};
    Vexil_Instance* boxAt = nullptr;
    Vexil_Instance* apart = nullptr;
    Vexil_Instance* resting = nullptr;
};

constexpr double kGap = 1.5;     // wall x = 1 to the sphere's surface at x = 2.5
constexpr double kFloatTol = 1e-6;  // the distance comes back through a float

TEST(DistanceQueryOptions, TouchingIsReportedAndTheOptionStaysAsItWas) {
    for (const bool option : {false, true}) {
        Scene s;
        s.engine->setReportTouching(option);
        double d = -1;
        double pa[3], pb[3];
        EXPECT_EQ(s.engine->computeDistance(s.boxAt, s.resting, 0.0, &d, pa, pb),
                  DistanceColliding);
        EXPECT_EQ(static_cast<Vexil_wrapper*>(s.engine)->reportTouching, option);
        // The collision query still follows the option: the resting sphere
        // only touches.
        bool colliding = !option;
        s.engine->ComputeCollision(CollisionInstancePairs, &colliding);
        EXPECT_EQ(colliding, option);
    }
}

// Queries on four threads, a fifth watching the option: every answer is the
// closed form and the option never changes.
TEST(DistanceQueryOptions, ConcurrentQueriesOnOneEngine) {
    Scene s;
    auto* wrapper = static_cast<Vexil_wrapper*>(s.engine);
    std::atomic<bool> done{false};
    std::atomic<int> optionSeen{0};
    std::thread watcher([&] {
        while (!done.load()) {
            if (wrapper->reportTouching) optionSeen.fetch_add(1);
            std::this_thread::yield();
        }
    });
    constexpr int kThreads = 4, kRounds = 12;
    std::vector<std::thread> workers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                double d = -1;
                double pa[3], pb[3];
                if ((i + t) % 2 == 0) {
                    const int rc = s.engine->computeDistance(s.boxAt, s.apart, 0.0, &d, pa, pb);
                    if (rc != DistanceFound || std::fabs(d - kGap) > kFloatTol ||
                        std::fabs(pa[0] - 1.0) > kFloatTol || std::fabs(pb[0] - 2.5) > kFloatTol)
                        wrong.fetch_add(1);
                } else if (s.engine->computeDistance(s.boxAt, s.resting, 0.0, &d, pa, pb) !=
                           DistanceColliding) {
                    wrong.fetch_add(1);
                }
            }
        });
    }
    for (auto& w : workers) w.join();
    done = true;
    watcher.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(optionSeen.load(), 0);
    EXPECT_FALSE(wrapper->reportTouching);
}

}  // namespace
