// The engine interface: records, placements, results queries, the active
// list, tolerances, and deletion that leaves nothing dangling.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EngineScene.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "geometry/Globals.h"

namespace {
using enginetest::Matrix;
using enginetest::Scene;

// Scales, rotates, then translates: p -> R (s p) + t. The translation is added last and is not
// multiplied by s, so with s = 2 and t = (1, 2, 3) the origin still lands on (1, 2, 3).
Point3d Apply(const Transform3d& x, const Point3d& p) {
    const double q[3] = {x.s * p.x, x.s * p.y, x.s * p.z};
    return {x.R[0] * q[0] + x.R[1] * q[1] + x.R[2] * q[2] + x.t.x,
            x.R[3] * q[0] + x.R[4] * q[1] + x.R[5] * q[2] + x.t.y,
            x.R[6] * q[0] + x.R[7] * q[1] + x.R[8] * q[2] + x.t.z};
}

// The tolerance is absolute because cos(M_PI / 2) in doubles is about 6e-17 rather than 0, so
// coordinates that went through a quarter turn would fail an exact comparison.
void ExpectPoint(const Point3d& p, double x, double y, double z) {
    constexpr double kTol = 1e-12;
    EXPECT_NEAR(p.x, x, kTol);
    EXPECT_NEAR(p.y, y, kTol);
    EXPECT_NEAR(p.z, z, kTol);
}

const double kAxisZ[3] = {0, 0, 1};

TEST(EngineFactory, CreatesWithDefaultsAndDeletesOnlyItsOwn) {
    // The process-wide value is spoiled on purpose, so that finding 1e-9 in it below proves that
    // creating an engine writes the globals as well as the engine's own fields.
    LinearTolerance = 0.5;
    Vexil_Engine* e = vexilCreateEngine();
    // The factory hands out the base interface; the settings checked here are fields of the
    // concrete class, hence the cast.
    auto* w = dynamic_cast<Vexil_wrapper*>(e);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->linearTolerance, 1e-9);
    EXPECT_EQ(w->angularTolerance, 1e-4);
    EXPECT_EQ(w->faceTolerance.linear, 1e-9);
    EXPECT_EQ(w->faceTolerance.angular, 1e-10);
    EXPECT_EQ(LinearTolerance, 1e-9);
    EXPECT_EQ(AngularTolerance, 1e-4);
    EXPECT_EQ(CosAngularTolerance, std::cos(1e-4));
    EXPECT_FALSE(w->verbose || w->parallelMidphase || w->callbacksThreadSafe ||
                 w->reportTouching || w->reservedFlag);
    EXPECT_EQ(w->progress, nullptr);
    EXPECT_EQ(w->grid, nullptr);
    EXPECT_EQ(w->callbacks.getSetBox, nullptr);
    EXPECT_EQ(w->callbacks.freeArray, nullptr);
    vexilDeleteEngine(e);
    // Deleting null must be accepted.
    vexilDeleteEngine(nullptr);
    // A false condition must let the call return; if it ended the process, the tests after this
    // one would not run.
    vexil_assert(false);
}

TEST(EngineTolerance, IsSharedByAllEnginesOfTheProcess) {
    Scene first, second;
    // Changing one engine's tolerance also overwrites the globals, while the angular tolerance
    // keeps its default. The face tolerance follows the new value: linear 1e-6 and angular a tenth
    // of that, 1e-7, just as the default 1e-9 goes with 1e-10.
    second.engine->setTolerance(1e-6);
    EXPECT_EQ(LinearTolerance, 1e-6);
    EXPECT_EQ(AngularTolerance, 1e-4);
    EXPECT_EQ(second.engine->faceTolerance.linear, 1e-6);
    EXPECT_EQ(second.engine->faceTolerance.angular, 1e-7);
    EXPECT_EQ(first.engine->linearTolerance, 1e-9);  // the engine's own copy stays
    // The globals outlive both scenes, so the default is put back before the test ends.
    first.engine->setTolerance(1e-9);
    EXPECT_EQ(LinearTolerance, 1e-9);
}

TEST(EngineInstances, TakeIncreasingIdsAndStartNewActiveAndMoved) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    Vexil_Instance* a = s.Place(set, Matrix());
    Vexil_Instance* b = s.Place(set, Matrix());
    EXPECT_EQ(b->id, a->id + 1);
    EXPECT_TRUE(a->isNew && a->active && a->moved);
    // Placing an instance only records it. The set's box stays empty and marked dirty, and the
    // world box stays empty, because nothing has asked the host for a box yet.
    EXPECT_TRUE(a->worldBox.IsEmpty());
    EXPECT_TRUE(set->boxDirty);
    EXPECT_TRUE(set->box.IsEmpty());
    EXPECT_EQ(a->set, set);
    EXPECT_EQ(s.engine->clearMovedFlags(), 0);
    EXPECT_FALSE(a->moved || b->moved);
    // Clearing the results marks the instances as moved again, which undoes the clearMovedFlags
    // call above.
    s.engine->clearResults();
    EXPECT_TRUE(a->moved && b->moved);
}

TEST(EngineTransforms, MatrixIsReadRowMajorWithScaleAndIgnoredBottomRow) {
    Scene s;
    Vexil_Instance* a = s.Place(s.AddSet(0, 0, 0, 1, 1, 1), Matrix());
    Matrix m = Matrix::Rotation(kAxisZ, M_PI / 2, 1, 2, 3);
    // Entries 12 to 14 get nonzero values so that any use of them would show in the checks below;
    // of the bottom row only entry 15, the scale, may have an effect.
    m.m[12] = 5;
    m.m[13] = 6;
    m.m[14] = 7;
    m.m[15] = 2;
    // New instances start as moved, so the flag is lowered first; otherwise the check after
    // SetTransform would pass even if the call left it alone.
    s.engine->clearMovedFlags();
    ASSERT_EQ(s.engine->SetTransform(a, m.m), 0);
    EXPECT_TRUE(a->moved);
    const Transform3d& x = a->transform;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(x.R[3 * row + col], m.m[4 * row + col]);
    // The scale is stored apart from the rotation: R equals the input entries exactly and is not
    // multiplied by 2.
    EXPECT_EQ(x.s, 2.0);
    ExpectPoint(x.t, 1, 2, 3);
    // Rz(90°) of 2 (1, 0, 0) is (0, 2, 0); then the translation.
    ExpectPoint(Apply(x, {1, 0, 0}), 1, 4, 3);
    // Both calls report a null instance with 1 instead of dereferencing it.
    EXPECT_EQ(s.engine->SetTransform(nullptr, m.m), 1);
    EXPECT_EQ(s.engine->transformInstance(nullptr, m.m), 1);
}

TEST(EngineTransforms, TransformInstanceAppliesAfterTheCurrentPlacement) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    const Matrix shift = Matrix::Translation(1, 0, 0);

    Vexil_Instance* a = s.Place(set, Matrix());
    // Two unit shifts add up to 2 here because each call composes with the current placement.
    // SetTransform, used on b below, replaces the placement, so the same two calls leave a shift
    // of 1.
    s.engine->transformInstance(a, shift.m);
    s.engine->transformInstance(a, shift.m);
    ExpectPoint(a->transform.t, 2, 0, 0);

    Vexil_Instance* b = s.Place(set, Matrix());
    s.engine->SetTransform(b, shift.m);
    s.engine->SetTransform(b, shift.m);
    ExpectPoint(b->transform.t, 1, 0, 0);

    // Shift first, then the rotation: (1, 0, 0) -> (2, 0, 0) -> (0, 2, 0).
    Vexil_Instance* c = s.Place(set, shift);
    s.engine->clearMovedFlags();
    // The order shows in the result: rotating first would send (1, 0, 0) to (0, 1, 0) and then to
    // (1, 1, 0), not to (0, 2, 0).
    s.engine->transformInstance(c, Matrix::Rotation(kAxisZ, M_PI / 2).m);
    EXPECT_TRUE(c->moved);
    ExpectPoint(Apply(c->transform, {1, 0, 0}), 0, 2, 0);

    // Shift first, then a scale of 3: p -> 3 (p + (1, 0, 0)).
    Vexil_Instance* d = s.Place(set, shift);
    // An identity matrix with scale 3 must also scale the translation already in place: (1, 1, 0)
    // -> (2, 1, 0) -> (6, 3, 0). Leaving the old shift unscaled would give (4, 3, 0).
    Matrix scale;
    scale.m[15] = 3;
    s.engine->transformInstance(d, scale.m);
    ExpectPoint(Apply(d->transform, {1, 1, 0}), 6, 3, 0);
}

TEST(EngineRecords, FacesAndEdgesKeepTheirLinks) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    // Only the addresses of these variables matter, as host handles; the test never reads their
    // values.
    int hostFaces[3], hostEdge;
    Vexil_Face* f[3];
    // The surface types 0, 3 and 6 differ, so the value 3 found in f[1] shows that each record
    // kept its own.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(s.engine->createFace(set, &hostFaces[i], 3 * i, &f[i]), 0);
    // The output pointer is optional: the face is still created and owned by the set, which is why
    // the count below is 4 and not 3.
    EXPECT_EQ(s.engine->createFace(set, nullptr, 0, nullptr), 0);
    EXPECT_EQ(set->faceCount, 4);
    ASSERT_EQ(set->faces.size(), 4u);
    EXPECT_EQ(set->faces[1].get(), f[1]);
    EXPECT_EQ(f[1]->surfaceType, 3);
    EXPECT_EQ(f[1]->sense, 0);
    EXPECT_EQ(f[1]->hostFace, &hostFaces[1]);
    EXPECT_EQ(f[1]->engine, s.engine.get());

    Vexil_Edge* e = nullptr;
    ASSERT_EQ(s.engine->createEdge(&hostEdge, 2, &e), 0);
    EXPECT_EQ(e->curveType, 2);
    EXPECT_EQ(e->hostEdge, &hostEdge);
    // Storing a curve type at creation does not raise curveTypeKnown.
    EXPECT_FALSE(e->curveTypeKnown || e->loaded);
    // The edge has room for two faces, yet adding it to a third still succeeds and is recorded on
    // the face's side. There boundaryEdges and edgeSenses run in parallel, so f[2] holds the edge
    // with sense 3 at index 0.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.engine->addEdgeToFace(e, f[i], i + 1), 0);
    EXPECT_EQ(e->face1, f[0]);
    EXPECT_EQ(e->face2, f[1]);  // a third face is not recorded in the edge
    ASSERT_EQ(f[2]->boundaryEdges.size(), 1u);
    EXPECT_EQ(f[2]->boundaryEdges[0], e);
    EXPECT_EQ(f[2]->edgeSenses[0], 3);

    const int values[3] = {7, 8, 9};
    EXPECT_EQ(s.engine->setFaceAttributes(f[0], values), 0);
    EXPECT_TRUE(f[0]->hasAttributes);
    EXPECT_EQ(f[0]->attributes[2], 9);
}

TEST(EngineRecords, InstanceNameIsCopiedWholeAndCanBeCleared) {
    Scene s;
    Vexil_Instance* a = s.Place(s.AddSet(0, 0, 0, 1, 1, 1), Matrix());
    // A long name with a distinct last character makes a truncated copy visible.
    std::string name(300, 'x');
    name[299] = 'y';
    s.engine->setInstanceName(a, name.c_str());
    name[0] = 'z';  // the engine keeps its own copy
    ASSERT_NE(a->name, nullptr);
    EXPECT_EQ(std::string(a->name.get()), std::string(299, 'x') + "y");
    s.engine->setInstanceName(a, nullptr);
    EXPECT_EQ(a->name, nullptr);
    // A null instance is ignored, with no result to check.
    s.engine->setInstanceName(nullptr, "ignored");
}

TEST(EngineOptions, SettersStoreTheirValues) {
    Scene s;
    Vexil_wrapper& e = *s.engine;
    e.setReservedFlag(true);
    e.setCallbacksThreadSafe(true);
    e.setParallelMidphase(true);
    e.setReportTouching(true);
    e.setVerbose(true);
    e.noOperation();
    EXPECT_TRUE(e.reservedFlag && e.callbacksThreadSafe && e.parallelMidphase &&
                e.reportTouching && e.verbose);
    // The engine stores the address of this local and not a copy, so the variable must outlive its
    // use; the pointer is reset to null before the test ends.
    ProgressCallback progress = [](int&, int&) { return false; };
    e.setProgressCallback(&progress);
    EXPECT_EQ(e.progress, &progress);
    e.setProgressCallback(nullptr);
    EXPECT_EQ(e.progress, nullptr);
    int token;
    e.setGridUserData(&token);
    e.setPairFilterCallback(enginetest::RecordFilter);
    EXPECT_EQ(e.callbacks.gridUserData, &token);
    EXPECT_EQ(e.callbacks.filterPair, enginetest::RecordFilter);
}

// Four coincident unit boxes: six instance-pair results.
class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
        // The loop variable is a reference to the pointer, so the assignment fills inst itself.
        // All four instances share one set and one placement, giving 4 * 3 / 2 = 6 pairs.
        for (auto*& p : inst) p = s.Place(set, Matrix());
        bool colliding = false;
        ASSERT_EQ(s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding), 0);
        ASSERT_TRUE(colliding);
        ASSERT_EQ(s.engine->instancePairResults.size(), 6u);
    }
    // With capacity 0 the query writes no pairs and reports the total, so null arrays are fine.
    // Starting from -1 exposes a call that never sets the count.
    int Count() {
        int count = -1;
        s.engine->getCollidingInstancePairs(0, nullptr, nullptr, &count);
        return count;
    }
    Scene s;
    Vexil_Instance* inst[4] = {};
};

TEST_F(ResultsTest, InstancePairQueryHonoursCapacity) {
    void* a[6] = {};
    void* b[6] = {};
    int count = -1;
    // With a positive capacity the count is the number of pairs written, 2 of the 6 here, and
    // later slots stay null.
    EXPECT_EQ(s.engine->getCollidingInstancePairs(2, a, b, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_NE(a[0], nullptr);
    EXPECT_NE(a[1], nullptr);
    EXPECT_EQ(a[2], nullptr);
    EXPECT_EQ(s.engine->getCollidingInstancePairs(0, a, b, &count), 0);
    EXPECT_EQ(count, 6);
    // If one output array is missing, nothing is written to the other and the count is the total,
    // as with capacity 0; a[2] is therefore still null.
    EXPECT_EQ(s.engine->getCollidingInstancePairs(6, a, nullptr, &count), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(a[2], nullptr);
    // A capacity above the number of results is harmless to these six-element arrays, since only
    // the 6 existing pairs are written, in the order of instancePairResults.
    EXPECT_EQ(s.engine->getCollidingInstancePairs(10, a, b, &count), 0);
    EXPECT_EQ(count, 6);
    for (int i = 0; i < 6; ++i) {
        const InstancePair& p = s.engine->instancePairResults[std::size_t(i)];
        EXPECT_EQ(a[i], p.first->hostInstance);
        EXPECT_EQ(b[i], p.second->hostInstance);
    }
}

TEST_F(ResultsTest, FacePairQueriesReadTheFaceResults) {
    int hostFaceA, hostFaceB;
    Vexil_Face* fa = nullptr;
    Vexil_Face* fb = nullptr;
    s.engine->createFace(inst[0]->set, &hostFaceA, 1, &fa);
    s.engine->createFace(inst[0]->set, &hostFaceB, 1, &fb);
    // The result is inserted by hand, so the queries are tested without running a face-level
    // collision.
    s.engine->facePairResults.push_back({inst[0], fa, inst[1], fb});

    void* faceA[2] = {};
    void* instA[2] = {};
    void* faceB[2] = {};
    void* instB[2] = {};
    int count = -1;
    // One missing array turns this query into a pure count too, leaving faceA untouched.
    EXPECT_EQ(s.engine->getCollidingFacePairs(2, faceA, instA, faceB, nullptr, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(faceA[0], nullptr);
    EXPECT_EQ(s.engine->getCollidingFacePairs(2, faceA, instA, faceB, instB, &count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(faceA[0], &hostFaceA);
    EXPECT_EQ(instA[0], inst[0]->hostInstance);
    EXPECT_EQ(faceB[0], &hostFaceB);
    EXPECT_EQ(instB[0], inst[1]->hostInstance);

    bool out = false;
    EXPECT_EQ(s.engine->isFaceColliding(fb, inst[1], &out), 0);
    EXPECT_TRUE(out);
    // Face and instance must match on the same side of a pair: fb was recorded with inst[1], so
    // asking about it in inst[0] gives false although both occur in the one result.
    EXPECT_EQ(s.engine->isFaceColliding(fb, inst[0], &out), 0);
    EXPECT_FALSE(out);
    EXPECT_EQ(s.engine->isFaceColliding(fa, inst[0], nullptr), 1);
}

TEST_F(ResultsTest, RemoveInstanceResultsDropsOnlyThatInstancesPairs) {
    // Each of the four instances takes part in 3 of the 6 pairs, so removing one leaves 3.
    s.engine->removeInstanceResults(inst[2]);
    EXPECT_EQ(Count(), 3);
    for (const InstancePair& p : s.engine->instancePairResults) {
        EXPECT_NE(p.first, inst[2]);
        EXPECT_NE(p.second, inst[2]);
    }
    s.engine->clearResults();
    EXPECT_EQ(Count(), 0);
}

// Without dropping the results first, deletion must not leave results, grid
// cells or the active list pointing at the freed instance (ASan checks the
// reads below).
TEST_F(ResultsTest, DeletingAnInstanceDropsItsResultsAndCells) {
    // The handle is read before the deletion, because inst[1] must not be dereferenced afterwards;
    // later lines only compare its pointer value.
    void* const deletedHost = inst[1]->hostInstance;
    ASSERT_EQ(s.engine->deleteInstance(inst[1]), 0);
    EXPECT_EQ(Count(), 3);
    void* a[6];
    void* b[6];
    int count = 0;
    s.engine->getCollidingInstancePairs(6, a, b, &count);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(a[i], deletedHost);
        EXPECT_NE(b[i], deletedHost);
    }
    for (const auto& cell : s.engine->grid->cellLists)
        for (const Vexil_Instance* p : cell) EXPECT_NE(p, inst[1]);
    // A second delete of the same pointer is refused without touching it.
    EXPECT_EQ(s.engine->deleteInstance(inst[1]), 1);
    bool colliding = false;
    // Recomputing from scratch must find the same 3 pairs, which would fail if the deleted
    // instance still took part.
    s.engine->clearResults();
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_EQ(Count(), 3);
}

TEST_F(ResultsTest, DeletingASetDeletesItsInstancesAndTheirResults) {
    Vexil_Set* other = s.AddSet(0, 0, 0, 1, 1, 1);
    Vexil_Instance* kept = s.Place(other, Matrix());
    bool colliding = false;
    // The earlier results were not cleared: the run adds the 4 pairs of the new instance to the 6
    // already held, without duplicates, making 10.
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    ASSERT_EQ(Count(), 10);
    // Four of the five instances belong to this set, and any pair among the five includes at least
    // one of them, so no result survives.
    ASSERT_EQ(s.engine->deleteSet(inst[0]->set), 0);
    ASSERT_EQ(s.engine->instances.size(), 1u);
    EXPECT_EQ(s.engine->instances[0].get(), kept);
    EXPECT_EQ(Count(), 0);
    s.engine->clearResults();
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_FALSE(colliding);
}

TEST_F(ResultsTest, DeletedInstanceLeavesTheActiveList) {
    Vexil_Instance* list[2] = {inst[0], inst[1]};
    ASSERT_EQ(s.engine->setActiveInstances(2, list), 0);
    ASSERT_EQ(s.engine->deleteInstance(inst[0]), 0);
    // Re-activating the listed instances must not touch the deleted one.
    EXPECT_EQ(s.engine->setActiveInstances(0, nullptr), 0);
    EXPECT_TRUE(inst[1]->active);
    EXPECT_FALSE(inst[2]->active);
}

TEST(EngineDeletion, SetOfAnotherEngineIsRefusedAfterItsInstancesGo) {
    Scene mine, other;
    Vexil_Set* foreign = other.AddSet(0, 0, 0, 1, 1, 1);
    mine.Place(foreign, Matrix());
    mine.Place(mine.AddSet(0, 0, 0, 1, 1, 1), Matrix());
    // The call removes this engine's instance of the foreign set and then returns 1, because the
    // set is not its own to delete. The other engine still holds the set.
    EXPECT_EQ(mine.engine->deleteSet(foreign), 1);
    EXPECT_EQ(mine.engine->instances.size(), 1u);
    EXPECT_EQ(other.engine->sets.size(), 1u);
}

TEST(EngineDeletion, ReleaseAllThenDestructionFreesEverythingOnce) {
    Vexil_Engine* e = vexilCreateEngine();
    auto* w = static_cast<Vexil_wrapper*>(e);
    double box[6] = {0, 0, 0, 1, 1, 1};
    // The callback ignores the handle and always writes the unit box, so the contents of the array
    // above are not used; the array only supplies a handle.
    w->setSetBoxCallback([](void*, double b[6]) {
        for (int i = 0; i < 6; ++i) b[i] = i < 3 ? 0.0 : 1.0;
    });
    Vexil_Set* set = nullptr;
    Vexil_Instance* a = nullptr;
    Vexil_Instance* b = nullptr;
    Vexil_Edge* edge = nullptr;
    Vexil_Face* face = nullptr;
    e->createSet(box, &set);
    e->createFace(set, nullptr, 1, &face);
    e->createEdge(nullptr, 1, &edge);
    e->addEdgeToFace(edge, face, 1);
    const Matrix id;
    e->createInstance(nullptr, set, &a, id.m);
    e->createInstance(nullptr, set, &b, id.m);
    Vexil_Instance* list[2] = {a, b};
    e->setActiveInstances(2, list);
    bool colliding = false;
    e->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_TRUE(colliding);
    // The engine must be left empty yet still valid, so that deleting it next does not free the
    // same records a second time.
    e->releaseAll();
    EXPECT_TRUE(w->instances.empty() && w->sets.empty() && w->edges.empty());
    EXPECT_TRUE(w->instancePairResults.empty());
    vexilDeleteEngine(e);
}

TEST(EngineActiveInstances, NonzeroCountReplacesTheListZeroReactivatesIt) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    Vexil_Instance* inst[4];
    for (auto*& p : inst) p = s.Place(set, Matrix());
    EXPECT_EQ(s.engine->setActiveInstances(0, nullptr), 0);  // no list yet: nothing
    EXPECT_EQ(s.engine->activeInstances, nullptr);
    // A nonzero count without an array is an error.
    EXPECT_EQ(s.engine->setActiveInstances(2, nullptr), 1);

    Vexil_Instance* two[2] = {inst[1], inst[3]};
    ASSERT_EQ(s.engine->setActiveInstances(2, two), 0);
    EXPECT_FALSE(inst[0]->active);
    EXPECT_TRUE(inst[1]->active);
    EXPECT_FALSE(inst[2]->active);
    EXPECT_TRUE(inst[3]->active);
    ASSERT_EQ(s.engine->activeInstances->size(), 2u);

    inst[1]->active = false;  // re-marked from the list
    ASSERT_EQ(s.engine->setActiveInstances(0, nullptr), 0);
    // Reactivating also empties the list, while the active flags it set remain.
    EXPECT_TRUE(s.engine->activeInstances->empty());
    EXPECT_TRUE(inst[1]->active && inst[3]->active);
    EXPECT_FALSE(inst[0]->active || inst[2]->active);  // stay inactive

    Vexil_Instance* one[1] = {inst[0]};
    // A negative count is not treated like zero: it replaces the list with an empty one, so every
    // instance becomes inactive, even the one in the array.
    ASSERT_EQ(s.engine->setActiveInstances(-1, one), 0);  // negative: none listed
    for (auto* p : inst) EXPECT_FALSE(p->active);
}

}  // namespace
