// The stand-in core itself: handles, recording, scripting and its allocator.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "kxArena.h"
#include "kxStub.h"
#include "kxcore.h"
#include "suPtrArray.h"

namespace {

namespace stub = kxcore::stub;

class KxStubTest : public ::testing::Test {
protected:
    // The stub keeps its scripts, call record and block counts globally, so each test must start
    // from a reset for its exact counts to hold.
    void SetUp() override { stub::reset(); }
};

TEST_F(KxStubTest, HandlesAreDistinctEntitiesBelowTwoToThe31) {
    std::set<std::uintptr_t> seen;
    for (int i = 0; i < 100; ++i) {
        auto h = reinterpret_cast<std::uintptr_t>(stub::make<kxFace_w>());
        // Some wrapper calls squeeze handles through 32 bits, and a tag is widened with its sign.
        // Staying below 1 << 31 lets a handle survive both, and nonzero keeps it apart from null.
        EXPECT_LT(h, std::uintptr_t{1} << 31);
        EXPECT_NE(h, 0u);
        seen.insert(h);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(KxStubTest, EntitiesKnowTheirType) {
    EXPECT_EQ(stub::make<kxFace_w>()->identity(), kxEnt_w::faceType());
    EXPECT_EQ(stub::make<kxCoEdge_w>()->identity(), kxEnt_w::coedgeType());
    EXPECT_EQ(stub::make<kxBsurface_w>()->identity(), kxEnt_w::splineSurfType());
    EXPECT_EQ(stub::make<kxOffsetSurface_w>()->identity(), kxEnt_w::offsetType());
    EXPECT_NE(stub::make<kxEdge_w>()->getNodeId(), stub::make<kxEdge_w>()->getNodeId());
}

TEST_F(KxStubTest, CallsRecordNameSelfAndArgumentsInOrder) {
    auto* face = stub::make<kxFace_w>();
    stub::reset();
    double at[3] = {1, 2, 3};
    face->isPointOn(1, at, 4, 5, nullptr);
    ASSERT_EQ(stub::calls().size(), 1u);
    const stub::Call call = stub::calls()[0];
    EXPECT_EQ(call.fn, "kxFace_w::isPointOn");
    EXPECT_EQ(call.self, static_cast<const void*>(face));
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.args[0].i, 1);
    EXPECT_EQ(call.args[1].p, static_cast<const void*>(at));
    // An array argument is kept twice: its address in p and its numbers in v.
    EXPECT_EQ(call.args[1].v, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(call.args[3].i, 5);
    // Asking for a call that never happened gives an empty Call, not an error.
    EXPECT_EQ(stub::last("kxFace_w::nothing").fn, "");
}

TEST_F(KxStubTest, AScriptForOneEntityWinsOverTheGeneralOne) {
    auto* a = stub::make<kxLoop_w>();
    auto* b = stub::make<kxLoop_w>();
    stub::script("kxLoop_w::isHole").returns(1);
    stub::script("kxLoop_w::isHole", b).returns(7);
    EXPECT_EQ(a->isHole(), 1);
    EXPECT_EQ(b->isHole(), 7);
    stub::reset();
    // b itself stays usable after the reset and falls back to the default answer 0.
    EXPECT_EQ(b->isHole(), 0) << "reset forgets scripts";
}

TEST_F(KxStubTest, UnscriptedOutputsStayAsPassed) {
    auto* edge = stub::make<kxEdge_w>();
    double tol = 42.0;
    // Without a script the call returns 0 and writes nothing, so the caller's start value shows
    // through.
    EXPECT_EQ(edge->getTol(&tol), 0);
    EXPECT_EQ(tol, 42.0);
    stub::script("kxEdge_w::getTol").out(0, stub::reals({0.5}));
    edge->getTol(&tol);
    EXPECT_EQ(tol, 0.5);
}

TEST_F(KxStubTest, ArraysComeFromACountingAllocator) {
    auto* body = stub::make<kxBody_w>();
    auto* f = stub::make<kxFace_w>();
    stub::script("kxBody_w::getFaces").out(0, stub::handles({f, f}));
    int count = 0;
    kxFace_w** faces = nullptr;
    body->getFaces(&count, &faces);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(stub::liveBlocks(), 1u);
    EXPECT_TRUE(stub::isLive(faces));
    kx_MemoryFree(faces);
    EXPECT_EQ(stub::liveBlocks(), 0u);
    EXPECT_EQ(stub::freedBlocks(), 1u);
    EXPECT_EQ(stub::badFrees(), 0u);
}

TEST_F(KxStubTest, BadFreesAreCountedNotPerformed) {
    void* block = kx_MemoryAlloc(8);
    kx_MemoryFree(block);
    kx_MemoryFree(block);
    int local = 0;
    // The second free of block and this address of a local both count as bad; the one good free
    // leaves freedBlocks at 1.
    kx_MemoryFree(&local);
    EXPECT_EQ(stub::freedBlocks(), 1u);
    EXPECT_EQ(stub::badFrees(), 2u);
}

TEST_F(KxStubTest, ArrayKeeperFreesOnScopeExit) {
    {
        // slot() exposes the keeper's pointer for a callee to fill; the block it holds when the
        // scope ends is freed.
        kxArrayKeeper_c<vqPoint_c> keeper;
        *keeper.slot() = static_cast<vqPoint_c*>(kx_MemoryAlloc(3 * sizeof(vqPoint_c)));
        EXPECT_EQ(stub::liveBlocks(), 1u);
    }
    EXPECT_EQ(stub::liveBlocks(), 0u);
    { kxArrayKeeper_c<int> empty; }
    // A keeper that was never filled must not count as a bad free.
    EXPECT_EQ(stub::badFrees(), 0u);
}

TEST_F(KxStubTest, CollectorsGoThroughTheBaseDestructor) {
    su_CPtrArray* collector = new suPtrArray;
    int x = 0;
    collector->Add(&x);
    EXPECT_EQ(collector->GetSize(), 1);
    EXPECT_EQ(collector->GetAt(0), &x);
    // Deleting through su_CPtrArray needs its destructor to be virtual. x is a local, so the
    // collector must not free what it points to.
    delete collector;
}

}  // namespace
