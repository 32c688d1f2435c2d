// The engine as a host reaches it: the library loaded at run time, the free
// functions resolved by name, and a scene driven through the interface alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "engine/vexilcore.h"

namespace {

using CreateFn = Vexil_Engine* (*)();
using DeleteFn = void (*)(Vexil_Engine*);
using AssertFn = void (*)(bool);

// Lower corner first, then upper corner, each as x, y, z.
struct HostBox {
    double box[6];
};

// The engine passes back the pointer that was given to createSet, so every set in this test must
// be created with a HostBox.
void SetBox(void* hostSet, double box[6]) {
    for (int i = 0; i < 6; ++i) box[i] = static_cast<HostBox*>(hostSet)->box[i];
}

// Kept outside the function because the filter is registered as a plain function pointer and has
// no place for state of its own.
int filterCalls = 0;
// The answer 0 lets a pair through: the pairs are still expected in the results although each call
// returns it.
int CountingFilter(void*, void*) {
    ++filterCalls;
    return 0;
}

// Makes a distinct host handle out of a small number. It is only compared, never followed.
void* Host(int k) { return reinterpret_cast<void*>(std::uintptr_t(k)); }

// Loads the library for one test and unloads it at the end of the scope. Any engine must be
// destroyed before that, since its code goes away with the library.
struct Library {
    Library() : handle(dlopen(VEXILCORE_LIB, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle) dlclose(handle);
    }
    template <typename F>
    F Get(const char* name) const {
        // A name the library does not export gives null, which the export test relies on. The type
        // is the caller's word; nothing checks it against the function.
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    void* handle;
};

// Reads the instance pairs with the smaller pointer first, so that the order within a pair, and
// among pairs, does not matter. Eight places suffice: four instances form at most six pairs. A
// count left at -1 gives an empty set.
std::set<std::pair<void*, void*>> Pairs(Vexil_Engine* e) {
    void* a[8];
    void* b[8];
    int count = -1;
    e->getCollidingInstancePairs(8, a, b, &count);
    std::set<std::pair<void*, void*>> out;
    for (int i = 0; i < count; ++i) out.insert(a[i] < b[i] ? std::pair{a[i], b[i]} : std::pair{b[i], a[i]});
    return out;
}

TEST(VexilcoreBoundary, ExportsTheFactoryAndHidesTheImplementation) {
    // The factory functions are looked up under their plain names, the C++ members and the vtable
    // under their mangled ones.
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    EXPECT_NE(lib.Get<CreateFn>("vexilCreateEngine"), nullptr);
    EXPECT_NE(lib.Get<DeleteFn>("vexilDeleteEngine"), nullptr);
    EXPECT_NE(lib.Get<AssertFn>("vexil_assert"), nullptr);
    EXPECT_NE(lib.Get<void*>("_ZTV12Vexil_Engine"), nullptr);  // vtable for Vexil_Engine
    // The implementation class and the grid stay inside.
    EXPECT_EQ(lib.Get<void*>("_ZN13Vexil_wrapperC1Ev"), nullptr);
    EXPECT_EQ(lib.Get<void*>("_ZN14BroadphaseGrid6InsertEP14Vexil_Instance"), nullptr);
    EXPECT_EQ(lib.Get<void*>("LinearTolerance"), nullptr);
}

TEST(VexilcoreBoundary, DrivesABroadphaseSceneThroughTheInterface) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    const auto create = lib.Get<CreateFn>("vexilCreateEngine");
    const auto destroy = lib.Get<DeleteFn>("vexilDeleteEngine");
    ASSERT_TRUE(create && destroy);
    lib.Get<AssertFn>("vexil_assert")(true);

    Vexil_Engine* e = create();
    ASSERT_NE(e, nullptr);
    e->setSetBoxCallback(SetBox);
    e->setPairFilterCallback(CountingFilter);
    HostBox cube{{0, 0, 0, 1, 1, 1}}, bar{{0, 0, 0, 2, 1, 1}};
    Vexil_Set *cubeSet = nullptr, *barSet = nullptr;
    ASSERT_EQ(e->createSet(&cube, &cubeSet), 0);
    ASSERT_EQ(e->createSet(&bar, &barSet), 0);
    ASSERT_EQ(e->createFace(cubeSet, nullptr, 1, nullptr), 0);

    // Matrices are stored row by row, with the translation in the fourth column and a scale factor
    // as the last number. The cube under the second one spans x 2.5 to 4.5 and y and z 0 to 2.
    double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double scaled[16] = {1, 0, 0, 2.5, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};  // [2.5, 4.5]^3
    // A quarter turn about z: x becomes 0.5 - y and y becomes x - 0.5.
    double turned[16] = {0, -1, 0, 0.5, 1, 0, 0, -0.5, 0, 0, 1, 0, 0, 0, 0, 1};
    double beside[16] = {1, 0, 0, 4, 0, 1, 0, 0.5, 0, 0, 1, 0.5, 0, 0, 0, 1};
    Vexil_Instance* inst[4] = {};
    ASSERT_EQ(e->createInstance(Host(1), cubeSet, &inst[0], identity), 0);
    ASSERT_EQ(e->createInstance(Host(2), cubeSet, &inst[1], scaled), 0);
    ASSERT_EQ(e->createInstance(Host(3), barSet, &inst[2], turned), 0);  // x -0.5..0.5, y -0.5..1.5
    ASSERT_EQ(e->createInstance(Host(4), cubeSet, &inst[3], beside), 0);
    e->setInstanceName(inst[0], "first");

    int reports = 0;
    // Returning false lets the query go on. The engine is given the address of this local object,
    // so it has to stay alive until the callback is reset near the end.
    ProgressCallback progress = [&](int&, int&) {
        ++reports;
        return false;
    };
    e->setProgressCallback(&progress);
    bool colliding = false;
    ASSERT_EQ(e->ComputeCollision(CollisionBroadphasePairs, &colliding), 0);
    EXPECT_TRUE(colliding);
    EXPECT_EQ(reports, 3);
    EXPECT_GT(filterCalls, 0);
    // The first cube (x 0 to 1) meets the turned bar (x up to 0.5), and the scaled one (x up to
    // 4.5) meets the cube starting at x 4. The two groups lie 1.5 apart in x.
    const std::set<std::pair<void*, void*>> both = {{Host(1), Host(3)}, {Host(2), Host(4)}};
    EXPECT_EQ(Pairs(e), both);

    e->clearMovedFlags();
    // Sends the bar to x 10 to 12, which ends its pair. The other pair did not move and must still
    // be reported by the second query.
    double away[16] = {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ASSERT_EQ(e->transformInstance(inst[2], away), 0);
    ASSERT_EQ(e->ComputeCollision(CollisionBroadphasePairs, &colliding), 0);
    EXPECT_TRUE(colliding);
    const std::set<std::pair<void*, void*>> kept = {{Host(2), Host(4)}};
    EXPECT_EQ(Pairs(e), kept);

    ASSERT_EQ(e->deleteInstance(inst[3]), 0);
    // The pair vanishes with its instance, without another query. Deleting the same handle again
    // is answered with 1.
    EXPECT_TRUE(Pairs(e).empty());
    EXPECT_EQ(e->deleteInstance(inst[3]), 1);
    double distance = -1;
    double pa[3], pb[3];
    // The refused query must leave the distance at its -1.
    EXPECT_NE(e->computeDistance(inst[0], inst[1], 0.0, &distance, pa, pb), 0);
    EXPECT_EQ(distance, -1);
    e->setProgressCallback(nullptr);
    destroy(e);
    destroy(nullptr);
}

}  // namespace
