// The entity base, transforms, partitions, marks and the session.
#include <set>

#include "nwkxwrap/support/KxFixture.h"
#include "nwkxwrap.h"

namespace nwkxtest {
namespace {

// Checks the wrapper's basic entity, transform, partition and session calls against a recording
// stub of the core. A test scripts what a core function answers, calls the wrapper, then compares
// the returned value and the recorded receiver and arguments. Wrapper handles are core pointers
// under another type, so comparing addresses is enough to prove that a handle passed through. The
// body queries also pin down who owns a returned array, and the fixture's teardown fails a test
// that leaves a core block live.
class FrameTest : public KxTest {};

// Answers such as -7 and 123456 show that the value comes back as it is, not reduced to 0 or 1.
TEST_F(FrameTest, EntityQueriesForwardTheCoreAnswer) {
    struct Row {
        const char* fn;
        int (*call)(nwkxEnt_w*);
    };
    const Row rows[] = {
        {"kxEnt_w::identity", [](nwkxEnt_w* e) { return e->identity(); }},
        {"kxEnt_w::isValid", [](nwkxEnt_w* e) { return e->isValid(); }},
        {"kxEnt_w::getNodeId", [](nwkxEnt_w* e) { return e->getIdentifier(); }},
        {"kxEnt_w::transform", [](nwkxEnt_w* e) { return e->transform(nullptr); }},
    };
    for (const Row& row : rows) {
        for (int answer : {0, 1, -7, 123456}) {
            // Resetting for every answer keeps the recorded count at one, which only() demands.
            // The entity is made after the reset.
            stub::reset();
            auto* ent = entity<nwkxEnt_w, kxFace_w>();
            stub::script(row.fn).returns(answer);
            EXPECT_EQ(row.call(ent), answer) << row.fn;
            EXPECT_EQ(only(row.fn).self, static_cast<const void*>(ent)) << row.fn;
        }
    }
}

// Nothing is scripted here, so the stub entity answers from its own state: a face type code, valid
// until destroy(), then 0 through the same handle.
TEST_F(FrameTest, EntityDefaultsComeFromTheCoreEntity) {
    auto* face = entity<nwkxFace_w, kxFace_w>();
    EXPECT_EQ(face->identity(), nwkxEnt_w::faceType());
    EXPECT_EQ(face->isValid(), 1);
    face->destroy();
    EXPECT_EQ(only("kxEnt_w::destroy").self, static_cast<const void*>(face));
    EXPECT_EQ(face->isValid(), 0);
}

TEST_F(FrameTest, TransformAndPartitionPassHandles) {
    auto* ent = entity<nwkxEnt_w, kxEdge_w>();
    auto* xform = entity<nwkxXform_w, kxXform_w>();
    ent->transform(xform);
    EXPECT_EQ(only("kxEnt_w::transform").args.at(0).p, static_cast<const void*>(xform));

    auto* partition = stub::make<kxPartition_w>();
    stub::script("kxEnt_w::getPartition").returnsHandle(partition);
    EXPECT_EQ(static_cast<void*>(ent->getPartition()), static_cast<void*>(partition));
}

TEST_F(FrameTest, TypeCodesAreTheCoresAndDistinct) {
    struct Row {
        int (*wrapper)();
        int (*core)();
    };
    const Row rows[] = {
#define ROW(name) {&nwkxEnt_w::name, &kxEnt_w::name},
        KX_ENTITY_TYPES(ROW)
#undef ROW
    };
    // A new entity type in the list changes this count and the one below, so both numbers must
    // move together.
    ASSERT_EQ(std::size(rows), 41u);
    std::set<int> codes;
    for (const Row& row : rows) {
        EXPECT_EQ(row.wrapper(), row.core());
        codes.insert(row.wrapper());
    }
    // A set drops duplicates, so 41 codes from 41 rows means no two types share one.
    EXPECT_EQ(codes.size(), 41u);
}

TEST_F(FrameTest, XformMakeHandsTheCoreACopyOfTheMatrix) {
    double m[4][4];
    // Sixteen different values, row by row: m[1][2] is i = 6 and holds 0.0, m[3][3] is i = 15 and
    // holds 4.5. A transposed or shifted copy would fail below.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = 0.5 * i - 3.0;
    nwkxXform_w* made = nwkxXform_w::make(m);
    const stub::Call call = only("kxXform_w::make");
    ASSERT_EQ(call.args.at(0).v.size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(call.args[0].v[i], 0.5 * i - 3.0) << i;
    EXPECT_NE(call.args[0].p, static_cast<const void*>(m)) << "the caller's matrix itself";
    EXPECT_EQ(reinterpret_cast<nwkxEnt_w*>(made)->identity(), nwkxEnt_w::xformType());
}

TEST_F(FrameTest, XformComposeReturnsTheCoresTransform) {
    auto* a = entity<nwkxXform_w, kxXform_w>();
    auto* b = entity<nwkxXform_w, kxXform_w>();
    auto* composed = stub::make<kxXform_w>();
    stub::script("kxXform_w::transform").returnsHandle(composed);
    EXPECT_EQ(static_cast<void*>(a->transform(b)), static_cast<void*>(composed));
    const stub::Call call = only("kxXform_w::transform");
    // Receiver and argument are checked separately because swapping a and b would still return the
    // scripted handle.
    EXPECT_EQ(call.self, static_cast<const void*>(a));
    EXPECT_EQ(call.args.at(0).p, static_cast<const void*>(b));
}

// Copy and move assignment both return the left object and reach no core function, so a partition
// handle can't be duplicated or emptied by assigning it.
TEST_F(FrameTest, PartitionAssignmentChangesNothing) {
    auto* left = reinterpret_cast<nwkxPartition_w*>(stub::make<kxPartition_w>());
    auto* right = reinterpret_cast<nwkxPartition_w*>(stub::make<kxPartition_w>());
    EXPECT_EQ(&(*left = *right), left);
    EXPECT_EQ(&(*left = std::move(*right)), left);
    EXPECT_TRUE(stub::calls().empty());
}

// The wrapper methods take no options; the core gets a fixed 0 as first argument from
// createEmpty() and from createPMark().
TEST_F(FrameTest, PartitionOperationsUseFixedOptions) {
    nwkxPartition_w* partition = nwkxPartition_w::createEmpty();
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(only("kxPartition_w::createEmpty").args.at(0).i, 0);

    nwkxPMark_w* mark = partition->createPMark();
    ASSERT_NE(mark, nullptr);
    const stub::Call call = only("kxPartition_w::createPMark");
    EXPECT_EQ(call.self, static_cast<const void*>(partition));
    EXPECT_EQ(call.args.at(0).i, 0);

    stub::script("kxPMark_w::rollto").returns(4);
    EXPECT_EQ(mark->rollto(), 4);
    EXPECT_EQ(only("kxPMark_w::rollto").self, static_cast<const void*>(mark));

    partition->setCurrent();
    partition->destroy();
    EXPECT_EQ(only("kxPartition_w::setCurrent").self, static_cast<const void*>(partition));
    EXPECT_EQ(only("kxPartition_w::destroy").self, static_cast<const void*>(partition));
}

// The array handed out is the core's own block, so the caller returns it with nwkx_MemoryFree. One
// free covers the array, however many bodies it lists.
TEST_F(FrameTest, PartitionBodiesAreTheCoresArray) {
    auto* partition = reinterpret_cast<nwkxPartition_w*>(stub::make<kxPartition_w>());
    auto* b1 = stub::make<kxBody_w>();
    auto* b2 = stub::make<kxBody_w>();
    stub::script("kxPartition_w::getBodies").out(0, stub::handles({b1, b2}));
    nwkxBody_w** bodies = nullptr;
    ASSERT_EQ(partition->getBodies(&bodies), 2);
    ASSERT_TRUE(stub::isLive(bodies));
    EXPECT_EQ(static_cast<void*>(bodies[0]), static_cast<void*>(b1));
    EXPECT_EQ(static_cast<void*>(bodies[1]), static_cast<void*>(b2));
    nwkx_MemoryFree(bodies);
    EXPECT_EQ(stub::freedBlocks(), 1u);
}

TEST_F(FrameTest, CurrentPartitionIsTheSameThroughBothEntries) {
    auto* current = stub::make<kxPartition_w>();
    stub::script("kxEnvironment_c::getCurrentPartition").returnsHandle(current);
    EXPECT_EQ(static_cast<void*>(nwkxPartition_w::getCurrent()), static_cast<void*>(current));
    EXPECT_EQ(static_cast<void*>(nwkxSession_w::getCurrentPartition()),
              static_cast<void*>(current));
    // Both entries fetch the environment anew, one get() per call.
    EXPECT_EQ(stub::count("kxEnvironment_c::get"), 2);
}

TEST_F(FrameTest, SessionBodiesCountWithoutArray) {
    auto* b = stub::make<kxBody_w>();
    // The same body three times still counts as 3: the wrapper neither filters duplicates nor
    // needs somewhere to put the array.
    stub::script("kxEnvironment_c::getBodies").out(0, stub::handles({b, b, b}));
    EXPECT_EQ(nwkxSession_w::getBodies(nullptr), 3);
}

TEST_F(FrameTest, SessionWithoutBodiesLeavesThePointer) {
    // A recognisable non-null value shows that an empty result leaves the caller's pointer alone
    // instead of setting it to null. It must not be dereferenced or deleted.
    nwkxBody_w** bodies = fake<nwkxBody_w*>(0x40);
    EXPECT_EQ(nwkxSession_w::getBodies(&bodies), 0);
    EXPECT_EQ(bodies, fake<nwkxBody_w*>(0x40));
}

// Unlike the partition query, this one copies the handles into an array from new[], so it is
// released with delete[] and not with nwkx_MemoryFree.
TEST_F(FrameTest, SessionBodiesAreANewArrayTheCallerDeletes) {
    auto* b1 = stub::make<kxBody_w>();
    auto* b2 = stub::make<kxBody_w>();
    stub::script("kxEnvironment_c::getBodies").out(0, stub::handles({b1, b2}));
    nwkxBody_w** bodies = nullptr;
    ASSERT_EQ(nwkxSession_w::getBodies(&bodies), 2);
    EXPECT_FALSE(stub::isLive(bodies)) << "a wrapper array, not the core's";
    EXPECT_EQ(static_cast<void*>(bodies[0]), static_cast<void*>(b1));
    EXPECT_EQ(static_cast<void*>(bodies[1]), static_cast<void*>(b2));
    delete[] bodies;
}

TEST_F(FrameTest, SessionPrecisionIsForwarded) {
    stub::script("kxEnvironment_c::getPrecision").returnsReal(2.5e-7);
    EXPECT_EQ(nwkxSession_w::getPrecision(), 2.5e-7);
}

TEST_F(FrameTest, MemoryFreeReturnsACoreBlockOnce) {
    void* block = kx_MemoryAlloc(24);
    nwkx_MemoryFree(block);
    EXPECT_EQ(stub::freedBlocks(), 1u);
    EXPECT_FALSE(stub::isLive(block));
    // Freeing null is accepted and does not raise the count of freed blocks.
    nwkx_MemoryFree(nullptr);
    EXPECT_EQ(stub::freedBlocks(), 1u);
}

}  // namespace
}  // namespace nwkxtest
