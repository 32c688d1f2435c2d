// The collision computation in broadphase mode: results across computations,
// set boxes, progress reports and cancel, verbose lines, and the modes whose
// later stages are not there yet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "EngineScene.h"
#include "engine/Vexil_Face.h"

namespace {
using enginetest::Matrix;
using enginetest::Scene;

// Two overlapping unit cubes and one apart.
class Computation : public ::testing::Test {
protected:
    // All three instances share one set whose box spans 0 to 1 on each axis. Shifting b by 0.5 in
    // x and y makes it overlap a, while c covers x from 5 to 6 and touches neither, so (a, b) is
    // the one pair a full computation can find.
    void SetUp() override {
        set = s.AddSet(0, 0, 0, 1, 1, 1);
        a = s.Place(set, Matrix());
        b = s.Place(set, Matrix::Translation(0.5, 0.5, 0));
        c = s.Place(set, Matrix::Translation(5, 0, 0));
    }
    // The out flag starts as the opposite of expectedColliding. With the default of false, an
    // engine that never wrote the flag would make this return true and break an EXPECT_FALSE. A
    // return code of 0 is required on every run, cancelled ones included.
    bool Compute(int mode) {
        bool colliding = !expectedColliding;
        EXPECT_EQ(s.engine->ComputeCollision(mode, &colliding), 0);
        return colliding;
    }
    std::size_t Results() const { return s.engine->instancePairResults.size(); }

    Scene s;
    Vexil_Set* set = nullptr;
    Vexil_Instance *a = nullptr, *b = nullptr, *c = nullptr;
    bool expectedColliding = false;
};

TEST_F(Computation, BroadphaseModeTurnsCandidatesIntoResultsWithoutFaceCallbacks) {
    // Gives the set a face, so that the zero callback count below shows the mode skipping faces
    // rather than having none to ask about.
    s.engine->createFace(set, nullptr, 0, nullptr);
    s.engine->setFaceBoxCallback(enginetest::CountFaceBox);
    s.engine->setFaceSurfaceTypeCallback(enginetest::CountFaceType);
    s.engine->setFaceSenseCallback(enginetest::CountFaceSense);
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));
    ASSERT_EQ(Results(), 1u);
    const InstancePair& p = s.engine->instancePairResults[0];
    // Compared as a set because which of a and b comes first depends on their addresses.
    EXPECT_EQ(std::set<const Vexil_Instance*>({p.first, p.second}),
              (std::set<const Vexil_Instance*>{a, b}));
    // A stored pair is ordered by address. std::less gives a total order even for pointers to
    // unrelated objects, which the plain < operator does not promise.
    EXPECT_TRUE(std::less<const Vexil_Instance*>()(p.first, p.second));
    EXPECT_TRUE(s.engine->facePairResults.empty());
    EXPECT_EQ(s.log.faceCallbacks, 0);
    EXPECT_EQ(s.engine->mode, CollisionBroadphasePairs);
    EXPECT_FALSE(a->isNew || b->isNew || c->isNew);
    EXPECT_TRUE(a->moved);  // the caller clears the moved flags
}

TEST_F(Computation, ResultsPersistUntilTheirInstancesMove) {
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));
    s.engine->clearMovedFlags();
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));  // nothing re-tested, result kept
    EXPECT_EQ(Results(), 1u);

    // b now covers x from 5.5 to 6.5, so it has left a (0 to 1) and overlaps c (5 to 6). The
    // result count stays 1 although the pair changes, hence the check of the members.
    s.engine->SetTransform(b, Matrix::Translation(5.5, 0, 0).m);
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));  // (a, b) dropped, (b, c) found
    ASSERT_EQ(Results(), 1u);
    EXPECT_EQ(std::set<const Vexil_Instance*>({s.engine->instancePairResults[0].first,
                                               s.engine->instancePairResults[0].second}),
              (std::set<const Vexil_Instance*>{b, c}));

    // Mode 3 drops every result; with nothing moved it finds nothing.
    s.engine->clearMovedFlags();
    EXPECT_FALSE(Compute(CollisionMovedFacePairs));
    EXPECT_EQ(Results(), 0u);
}

TEST_F(Computation, EachSetBoxIsAskedExactlyOnceWithItsHandle) {
    Compute(CollisionBroadphasePairs);
    Compute(CollisionBroadphasePairs);
    // A set added after two computations must still be asked for its box, once, while the first
    // set is not asked again. The last computation uses another mode to show that the answer is
    // kept across modes too.
    Vexil_Set* late = s.AddSet(0, 0, 0, 2, 2, 2);
    s.Place(late, Matrix());
    Compute(CollisionBroadphasePairs);
    Compute(CollisionInstancePairs);
    const std::map<void*, int> expected = {{s.hostSets[0].get(), 1}, {s.hostSets[1].get(), 1}};
    EXPECT_EQ(s.log.setBoxCalls, expected);
    EXPECT_EQ(late->box.xmax, 2.0);
    EXPECT_FALSE(late->boxDirty);
}

TEST_F(Computation, WithoutTheSetBoxCallbackNothingIsPairedUntilItIsInstalled) {
    s.engine->setSetBoxCallback(nullptr);
    s.engine->setPairFilterCallback(enginetest::RecordFilter);
    // Without a box the set stays dirty and its instances get no grid cells, so no pair even
    // reaches the filter.
    EXPECT_FALSE(Compute(CollisionBroadphasePairs));
    EXPECT_TRUE(set->boxDirty);
    EXPECT_TRUE(a->cells.empty());
    EXPECT_TRUE(s.log.filterCalls.empty());
    s.engine->setSetBoxCallback(enginetest::RecordSetBox);
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));  // moved since creation: re-registered
    EXPECT_EQ(Results(), 1u);
    EXPECT_EQ(s.log.setBoxCalls[s.hostSets[0].get()], 1);
}

TEST_F(Computation, ProgressIsReportedOutOfAHundredAtTheFixedPoints) {
    std::vector<int> seen;
    ProgressCallback progress = [&](int& done, int& total) {
        EXPECT_EQ(total, 100);
        seen.push_back(done);
        return false;
    };
    // The engine is given the address of the local callback, so the callback has to live through
    // both computations below.
    s.engine->setProgressCallback(&progress);
    Compute(CollisionBroadphasePairs);
    EXPECT_EQ(seen, (std::vector<int>{25, 30, 40}));
    seen.clear();
    // The instance mode goes on past the broadphase, which adds the report at 50.
    Compute(CollisionInstancePairs);
    EXPECT_EQ(seen, (std::vector<int>{25, 30, 40, 50}));
}

// One cancel point and the state expected of the late instance d afterwards.
struct CancelCase {
    // The done value at which the progress callback returns true and so stops the computation.
    int at;
    int mode;
    bool registered;  // the late instance is in the grid
    bool newKept;     // ... and still new
};

class Cancel : public Computation, public ::testing::WithParamInterface<CancelCase> {};

// A completed computation, then b moves and d is created; the next one is
// cancelled at the given point.
TEST_P(Cancel, LeavesTheStateOfThePointWhereItStopped) {
    const CancelCase& k = GetParam();
    s.engine->setPairFilterCallback(enginetest::RecordFilter);
    ASSERT_TRUE(Compute(CollisionBroadphasePairs));
    s.engine->clearMovedFlags();
    // d covers x from 5.5 to 6.5 and overlaps c, so a computation that ran to its end would have a
    // new pair to report.
    Vexil_Instance* d = s.Place(s.AddSet(0, 0, 0, 1, 1, 1), Matrix::Translation(5.5, 0, 0));
    // b still overlaps a after this move. The empty result list below therefore shows that the old
    // pair was dropped before the cancel and not found again.
    s.engine->SetTransform(b, Matrix::Translation(0.5, 0, 0).m);
    // A marker no finished computation leaves behind, since those store a time of zero or more.
    // Finding it unchanged shows that a cancelled one stores no time.
    s.engine->elapsedSeconds = -1.0f;

    ProgressCallback progress = [&](int& done, int&) { return done == k.at; };
    s.engine->setProgressCallback(&progress);
    expectedColliding = false;
    EXPECT_FALSE(Compute(k.mode));
    EXPECT_TRUE(s.engine->cancelled);
    EXPECT_FALSE(s.engine->sets.back()->boxDirty);  // asked before the first report
    EXPECT_EQ(Results(), 0u);  // b's old result dropped, nothing new
    EXPECT_EQ(!d->cells.empty(), k.registered);
    EXPECT_EQ(d->isNew, k.newKept);
    EXPECT_EQ(s.engine->elapsedSeconds, -1.0f);
}

// At 25 d is not yet in the grid; at 30 and 40 it is registered but still new; at 50 the new flag
// is already cleared. The last case needs the instance mode because the broadphase mode never
// reports 50.
INSTANTIATE_TEST_SUITE_P(Points, Cancel,
                         ::testing::Values(CancelCase{25, CollisionBroadphasePairs, false, true},
                                           CancelCase{30, CollisionBroadphasePairs, true, true},
                                           CancelCase{40, CollisionBroadphasePairs, true, true},
                                           CancelCase{50, CollisionInstancePairs, true, false}));

TEST_F(Computation, CancelBeforeTheFirstGridLeavesNoGrid) {
    // Returns true on every report, so the computation stops at the first one, before the grid is
    // created.
    ProgressCallback progress = [](int&, int&) { return true; };
    s.engine->setProgressCallback(&progress);
    EXPECT_FALSE(Compute(CollisionBroadphasePairs));
    EXPECT_EQ(s.engine->grid, nullptr);
    EXPECT_TRUE(a->isNew);
}

TEST_F(Computation, ACancelDoesNotOutliveItsComputation) {
    ProgressCallback progress = [](int&, int&) { return true; };
    s.engine->setProgressCallback(&progress);
    EXPECT_FALSE(Compute(CollisionBroadphasePairs));
    // The same engine runs again without a callback, so a cancelled flag left over from the first
    // run would show up here.
    s.engine->setProgressCallback(nullptr);
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));
    EXPECT_FALSE(s.engine->cancelled);
    EXPECT_GE(s.engine->elapsedSeconds, 0.0f);
}

TEST_F(Computation, SetsWithoutFacesNeverCollideInTheMidphase) {
    // The broadphase mode is left out because it turns overlapping boxes straight into results,
    // without looking at faces.
    for (const int mode : {0, 2, 3, 4}) {
        // Results kept from an earlier computation count for colliding, so each mode has to start
        // from an empty list.
        s.engine->clearResults();
        EXPECT_FALSE(Compute(mode)) << mode;
        EXPECT_EQ(Results(), 0u);
        EXPECT_TRUE(s.engine->facePairResults.empty());
        EXPECT_EQ(s.engine->faceTestsCompared, 0);
    }
    // Old results still count for colliding.
    s.engine->clearResults();
    EXPECT_TRUE(Compute(CollisionBroadphasePairs));
    // With the moved flags cleared, the (a, b) result survives the next computation and makes it
    // report a collision, though the midphase itself finds none.
    s.engine->clearMovedFlags();
    EXPECT_TRUE(Compute(CollisionFacePairs));
}

// The time lines carry whole milliseconds as seconds.
std::string MaskTimes(const std::string& text) {
    // Three free digits must be followed by three literal zeros: "time 0.012000 seconds" is
    // masked, while "time 0.012345 seconds" stays as it is and fails the comparison.
    static const std::regex time(R"(time [0-9]+\.[0-9]{3}000 seconds)");
    return std::regex_replace(text, time, "time T seconds");
}

TEST_F(Computation, VerboseLinesOfABroadphaseComputation) {
    s.engine->setVerbose(true);
    ::testing::internal::CaptureStdout();
    Compute(CollisionBroadphasePairs);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(MaskTimes(out),
              "Computing Collision ... \n"
              " Broadphase time T seconds \n"
              "    1 pairs colliding. \n"
              "------------------------------- \n"
              "Result: 1 set pairs colliding. \n"
              "------------------------------- \n");
}

TEST_F(Computation, VerboseLinesOfAnInstanceComputationAndOfACancel) {
    s.engine->setVerbose(true);
    ::testing::internal::CaptureStdout();
    // The broadphase line counts the one pair of overlapping boxes, but the set has no faces to
    // compare, so the final result is 0.
    Compute(CollisionInstancePairs);
    EXPECT_EQ(MaskTimes(::testing::internal::GetCapturedStdout()),
              "Computing Collision ... \n"
              " Broadphase time T seconds \n"
              "    1 pairs colliding. \n"
              " Midphase(OBB Serial) init time T seconds \n"
              " Midphase(OBB Serial) collision time T seconds \n"
              "  Total face pair compared: 0 \n"
              "  Narrow phase: 0 face pairs colliding. \n"
              "------------------------------- \n"
              "Result: 0 set pairs colliding. \n"
              "------------------------------- \n");

    // A cancel at 40 comes before the broadphase time line is printed, which leaves the opening
    // line alone and no time to mask.
    ProgressCallback progress = [](int& done, int&) { return done == 40; };
    s.engine->setProgressCallback(&progress);
    ::testing::internal::CaptureStdout();
    Compute(CollisionBroadphasePairs);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Computing Collision ... \n");
}

}  // namespace
