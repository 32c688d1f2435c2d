// Bodies, regions and shells.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

// The wrapper pointer is the core object's own address seen through another type. That is why the
// tests can compare a recorded self or argument with the wrapper pointer directly, and why handles
// come back without any conversion.
class BodyTest : public KxTest {
protected:
    nwkxBody_w* body = entity<nwkxBody_w, kxBody_w>();
};

TEST_F(BodyTest, NavigationIsACountAndCoreArray) {
    struct Row {
        // Each lambda casts the untyped array to the type its getter wants, so one loop can check
        // all four getters alike.
        const char* fn;
        int (*call)(nwkxBody_w*, void*** out);
    };
    const Row rows[] = {
        {"kxBody_w::getEdges",
         [](nwkxBody_w* b, void*** o) { return b->getEdges(reinterpret_cast<nwkxEdge_w***>(o)); }},
        {"kxBody_w::getFaces",
         [](nwkxBody_w* b, void*** o) { return b->getFaces(reinterpret_cast<nwkxFace_w***>(o)); }},
        {"kxBody_w::getVertices",
         [](nwkxBody_w* b, void*** o) {
             return b->getVertices(reinterpret_cast<nwkxVertex_w***>(o));
         }},
        {"kxBody_w::getRegions",
         [](nwkxBody_w* b, void*** o) {
             return b->getRegions(reinterpret_cast<nwkxRegion_w***>(o));
         }},
    };
    for (const Row& row : rows) {
        // Drops the scripts and recorded calls of the row before; body itself stays usable after a
        // reset.
        stub::reset();
        // A marker address that is compared but never dereferenced. It shows that the getter
        // leaves the output alone when the core gives no entities.
        void** out = fake<void*>(0x10);
        EXPECT_EQ(row.call(body, &out), 0) << row.fn << ": the core gave none";
        EXPECT_EQ(out, fake<void*>(0x10));

        auto* e = stub::make<kxEdge_w>();
        // The core answers 0 while its list holds three handles. The expected 3 therefore comes
        // from the size of the list and not from the core's return value.
        stub::script(row.fn).returns(0).out(0, stub::handles({e, e, e}));
        ASSERT_EQ(row.call(body, &out), 3) << row.fn;
        EXPECT_EQ(out[2], static_cast<void*>(e));
        EXPECT_EQ(stub::last(row.fn).self, static_cast<const void*>(body));
        // The array belongs to the caller and goes back through nwkx_MemoryFree; the entities in
        // it are not freed with it.
        nwkx_MemoryFree(out);
    }
}

TEST_F(BodyTest, HandlesAndFixedOptions) {
    auto* face = stub::make<kxFace_w>();
    stub::script("kxBody_w::getFirstFace").returnsHandle(face);
    EXPECT_EQ(static_cast<void*>(body->getFirstFace()), static_cast<void*>(face));

    stub::script("kxBody_w::getEntFromId").returnsHandle(face);
    EXPECT_EQ(static_cast<void*>(body->getEntFromId(3, 4)), static_cast<void*>(face));
    const stub::Call id = only("kxBody_w::getEntFromId");
    EXPECT_EQ(id.args.at(0).i, 3);
    EXPECT_EQ(id.args.at(1).i, 4);

    nwkxBody_w* copied = body->copy();
    // No answer is scripted for the copy, so the stub supplies a body of its own; the identity
    // shows that it is seen as a body through the wrapper.
    EXPECT_EQ(reinterpret_cast<nwkxEnt_w*>(copied)->identity(), nwkxEnt_w::bodyType());
    const stub::Call copy = only("kxBody_w::copy");
    EXPECT_EQ(copy.args.at(0).i, 1);
    EXPECT_EQ(copy.args.at(1).i, 0);
    EXPECT_EQ(copy.args.at(2).i, 0);
    EXPECT_EQ(copy.args.at(3).p, nullptr) << "no partition";

    stub::script("kxBody_w::isSheet").returns(1);
    // A 2 shows that the core's answer is passed on as it is and not reduced to 0 or 1.
    stub::script("kxBody_w::isSolid").returns(2);
    EXPECT_EQ(body->isSheet(), 1);
    EXPECT_EQ(body->isSolid(), 2);
    EXPECT_EQ(only("kxBody_w::isSheet").args.at(0).i, 0);
    EXPECT_EQ(only("kxBody_w::isSolid").args.at(0).i, 0);
}

TEST_F(BodyTest, TypeClampsUnknownCoreTypes) {
    const struct {
        int core;
        // Types 0 to 5 pass unchanged and anything outside becomes 5, on both sides of the range:
        // 7 gives 5, and so does -1.
        int type;
    } rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 5}, {-1, 5}};
    for (const auto& row : rows) {
        // Scripting the same function again replaces the answer before it, so this loop needs no
        // reset.
        stub::script("kxBody_w::getType").returns(row.core);
        EXPECT_EQ(static_cast<int>(body->getType()), row.type) << row.core;
    }
}

TEST_F(BodyTest, ContainmentMarksAndTransforms) {
    double p[3] = {1, 2, 3};
    stub::script("kxBody_w::pointContainment").returns(2);
    EXPECT_EQ(body->pointContainment(p), 2);
    EXPECT_EQ(only("kxBody_w::pointContainment").args.at(0).v, xyz(p));

    // All bits set: the mark must come back as an unsigned value with none of them lost.
    stub::script("kxBody_w::getMark").returns(0xffffffff);
    EXPECT_EQ(body->getMark(), 0xffffffffu);
    body->markBody(0x80000001u);
    // The top bit is set to catch a sign extension on the way to the core, which would record a
    // negative number here.
    EXPECT_EQ(only("kxBody_w::markBody").args.at(0).i, 0x80000001);
    body->removeMark();
    EXPECT_EQ(stub::count("kxBody_w::removeMark"), 1);

    body->destroy(6);
    EXPECT_EQ(only("kxBody_w::destroy").args.at(0).i, 6);

    auto* xform = entity<nwkxXform_w, kxXform_w>();
    stub::script("kxBody_w::transform").returns(9);
    body->transform(xform, 1e-5);
    const stub::Call t = only("kxBody_w::transform");
    EXPECT_EQ(t.args.at(0).p, static_cast<const void*>(xform));
    EXPECT_EQ(t.args.at(1).d, 1e-5);
}

TEST_F(BodyTest, BooleanMapsTheOperation) {
    const struct {
        int op;
        int core;
    } rows[] = {{0, 2}, {1, 0}, {2, 1}, {5, 0}, {-3, 0}};
    for (const auto& row : rows) {
        // Without a reset the calls of the earlier rows would still be recorded, and the check for
        // a single call below would not hold.
        stub::reset();
        EXPECT_EQ(body->boolean(static_cast<nwkxTypes_c::nwkxBooleanType>(row.op), 0, 0, nullptr,
                                nullptr, nullptr, nullptr),
                  0);
        EXPECT_EQ(only("kxBoolHelper_c::boolean2").args.at(0).i, row.core) << row.op;
    }
}

TEST_F(BodyTest, BooleanArgumentsAndResult) {
    auto* tool = entity<nwkxBody_w, kxBody_w>();
    auto* made = stub::make<kxBody_w>();
    nwkxBody_w* tools[] = {tool};
    int c = 0, d = 0;
    nwkxBody_w** results = nullptr;
    // Only a core answer of 1 counts as success; 2 and 0 both become 0.
    for (int answer : {1, 2, 0}) {
        stub::reset();
        stub::script("kxBoolHelper_c::boolean2").returns(answer).out(0, stub::handles({made}));
        EXPECT_EQ(body->boolean(static_cast<nwkxTypes_c::nwkxBooleanType>(0), 7, 1, tools, &c,
                                &results, &d),
                  answer == 1 ? 1 : 0);
        const stub::Call call = only("kxBoolHelper_c::boolean2");
        const std::vector<std::int64_t> ints = {call.args.at(1).i, call.args.at(2).i,
                                                call.args.at(3).i, call.args.at(4).i,
                                                call.args.at(6).i, call.args.at(11).i};
        // The list takes arguments 1 to 4, 6 and 11 in that order. The 7 is the caller's second
        // argument and the 1 is the number of tools; the zeros are what the wrapper fills in.
        EXPECT_EQ(ints, (std::vector<std::int64_t>{0, 7, 0, 0, 1, 0}));
        EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(body));
        EXPECT_EQ(call.args.at(7).p, static_cast<const void*>(tools));
        EXPECT_EQ(call.args.at(8).p, static_cast<const void*>(&c));
        EXPECT_EQ(call.args.at(9).p, static_cast<const void*>(&results));
        EXPECT_EQ(call.args.at(10).p, static_cast<const void*>(&d));
        // Holds for the failing answers too: the outputs are filled whatever the result, so the
        // array has to be freed in every round.
        EXPECT_EQ(c, 1);
        nwkx_MemoryFree(results);
    }
}

TEST_F(BodyTest, BooleanOldCollectsTheResultsAroundGeneratedBodies) {
    auto* tool = entity<nwkxBody_w, kxBody_w>();
    auto* r1 = stub::make<kxBody_w>();
    auto* r2 = stub::make<kxBody_w>();
    auto* sub = stub::make<kxFace_w>();
    // The 4 is returned unchanged, unlike in boolean, where everything but 1 becomes 0. The count
    // comes from the two handles in the list.
    stub::script("kxBody_w::booleanOld").returns(4).out(0, stub::handles({r1, r2}));
    nwkxBody_w** results = nullptr;
    int count = -1;
    double extra = 0;
    EXPECT_EQ(nwkxBody_w::booleanOld(body, tool, 1, 2, 3, 4, sub, &results, &count, &extra), 4);
    ASSERT_EQ(count, 2);
    // The results are not a block of the core's allocator but a copy made with new[], so the
    // caller releases them with delete[] and not with nwkx_MemoryFree.
    EXPECT_FALSE(stub::isLive(results));
    EXPECT_EQ(static_cast<void*>(results[0]), static_cast<void*>(r1));
    EXPECT_EQ(static_cast<void*>(results[1]), static_cast<void*>(r2));
    delete[] results;

    const std::vector<stub::Call> all = stub::calls();
    // The order matters: generated bodies are enabled with 1 before the operation and disabled
    // with 0 after it, so the setting does not stay on for later calls.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].fn, "kx_SetEnableOrDisableGenBodies");
    EXPECT_EQ(all[0].args.at(0).i, 1);
    EXPECT_EQ(all[1].fn, "kxBody_w::booleanOld");
    EXPECT_EQ(all[2].fn, "kx_SetEnableOrDisableGenBodies");
    EXPECT_EQ(all[2].args.at(0).i, 0);

    const stub::Call& call = all[1];
    EXPECT_EQ(call.args.at(0).p, static_cast<const void*>(body));
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(tool));
    EXPECT_EQ(call.args.at(2).i, 1);
    EXPECT_EQ(call.args.at(5).i, 4);
    EXPECT_EQ(call.args.at(6).p, static_cast<const void*>(sub));
    // The list is recorded as its size at the time of the call, before the stub fills it with the
    // two results.
    EXPECT_EQ(call.args.at(7).i, 0) << "an empty result list";
    EXPECT_EQ(call.args.at(8).p, static_cast<const void*>(&count));
    EXPECT_EQ(call.args.at(9).p, nullptr) << "the caller's extra is not used";
    EXPECT_EQ(call.args.at(10).i, -1);
    EXPECT_EQ(call.args.at(11).i, 0);
}

TEST_F(BodyTest, BooleanOldWithoutBodiesLeavesResults) {
    // The core writes 5 to the count but gives no bodies. The wrapper then stores the size of the
    // empty list, so the caller reads 0 and not 5.
    stub::script("kxBody_w::booleanOld").returns(1).out(1, stub::ints({5}));
    nwkxBody_w** results = fake<nwkxBody_w*>(0x20);
    int count = 9;
    EXPECT_EQ(nwkxBody_w::booleanOld(body, body, 0, 0, 0, 0, nullptr, &results, &count, nullptr),
              1);
    EXPECT_EQ(count, 0) << "overwritten with the list's size";
    // With nothing to hand over no array is made, so the caller's pointer keeps its old value and
    // must not be deleted on the strength of the returned 1.
    EXPECT_EQ(results, fake<nwkxBody_w*>(0x20));
}

TEST_F(BodyTest, ImprintsUseTheirFixedOptions) {
    auto* other = entity<nwkxBody_w, kxBody_w>();
    auto* e = stub::make<kxEdge_w>();
    stub::script("kxBody_w::imprintBody").returns(1).out(0, stub::handles({e}));
    int c1 = 0, c2 = 0;
    nwkxEdge_w **e1 = nullptr, **e2 = nullptr;
    EXPECT_EQ(body->imprintBody(other, &c1, &e1, &c2, &e2), 1);
    EXPECT_EQ(c1, 1);
    const stub::Call ib = only("kxBody_w::imprintBody");
    EXPECT_EQ(ib.args.at(0).p, static_cast<const void*>(other));
    // Two options are switched on by the wrapper itself; the caller has no parameter for them.
    EXPECT_EQ(ib.args.at(1).i, 1) << "first option field";
    EXPECT_EQ(ib.args.at(2).i, 1) << "second option field";
    EXPECT_EQ(ib.args.at(3).i, 0) << "the rest stay default";
    nwkx_MemoryFree(e1);

    auto* curve = entity<nwkxCurve_w, kxLine_w>();
    double range[2] = {0.25, 0.75};
    int nE = 0, nF = 0;
    nwkxEdge_w** edges = nullptr;
    nwkxFace_w** faces = nullptr;
    // Here too only 1 means success, so a core answer of 2 is reported as 0. In imprintBody above
    // the scripted answer is 1 and comes back as 1.
    stub::script("kxBody_w::imprintCurve").returns(2);
    EXPECT_EQ(body->imprintCurve(curve, range, &nE, &edges, &nF, &faces), 0) << "== 1";
    const stub::Call ic = only("kxBody_w::imprintCurve");
    EXPECT_EQ(ic.args.at(1).v, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(ic.args.at(6).i, 1);
}

// The imprint-point search and its tolerances.
class ImprintPointTest : public BodyTest {
protected:
    // Scripts the search's answer: the nearest point is always (1, 2, 3), while distance and
    // sub-entity vary by test. The distance is taken as given and need not agree with point, which
    // lies 0.0005 away.
    void scriptNearest(double distance, const void* sub) {
        stub::script("kxTopEnt_w::getNearestPoint")
            .returns(1)
            .out(0, stub::reals({1, 2, 3}))
            .out(2, stub::reals({distance}))
            .out(3, stub::handles({sub}));
    }
    // Differs from the nearest point in z, so a test can tell which of the two was imprinted.
    double point[3] = {1, 2, 3.0005};
    // Both outputs start as marker addresses. This separates the cases where imprintPoint clears
    // them to null from those where it does not touch them.
    nwkxVertex_w* vertex = fake<nwkxVertex_w>(0x30);
    nwkxEdge_w* edge = fake<nwkxEdge_w>(0x31);
};

TEST_F(ImprintPointTest, TooFarAwayImprintsNothing) {
    // 0.002 is beyond the tolerance of 0.001. The outputs are cleared and the face is never asked.
    scriptNearest(2e-3, stub::make<kxFace_w>());
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 1e-3), 0);
    EXPECT_EQ(vertex, nullptr);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(stub::count("kxFace_w::projectPoint"), 0);
}

TEST_F(ImprintPointTest, WithoutToleranceAPointInsideIsNotSearched) {
    // With a tolerance of 0 the containment is asked first, and an answer of 1 ends the call with
    // cleared outputs, before the more detailed search.
    stub::script("kxBody_w::pointContainment").returns(1);
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 0.0), 0);
    EXPECT_EQ(vertex, nullptr);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(stub::count("kxTopEnt_w::getNearestPoint"), 0);
    EXPECT_EQ(stub::count("kxBody_w::pointContainment"), 1);
}

TEST_F(ImprintPointTest, ANearFaceImprintsThroughTheFace) {
    auto* sub = stub::make<kxFace_w>();
    auto* made = stub::make<kxVertex_w>();
    scriptNearest(5e-4, sub);
    // The face gives back a vertex handle and no count, so the wrapper itself turns a vertex it
    // received into the result 1.
    stub::script("kxFace_w::projectPoint").returnsHandle(made);
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 1e-3), 1);
    EXPECT_EQ(static_cast<void*>(vertex), static_cast<void*>(made));
    EXPECT_EQ(edge, fake<nwkxEdge_w>(0x31)) << "the face sets only the vertex";
    EXPECT_EQ(only("kxPoint_w::make").args.at(0).v, (std::vector<double>{1, 2, 3}))
        << "imprinted at the nearest point";
    EXPECT_EQ(only("kxFace_w::projectPoint").self, static_cast<const void*>(sub));
    // A positive tolerance goes straight to the search; the containment question belongs to the
    // zero tolerance alone.
    EXPECT_EQ(stub::count("kxBody_w::pointContainment"), 0);
}

TEST_F(ImprintPointTest, ADistanceAtTheToleranceStillImprints) {
    // The limit is inclusive: a distance equal to the tolerance is still near enough.
    scriptNearest(1e-3, stub::make<kxFace_w>());
    stub::script("kxFace_w::projectPoint").returnsHandle(stub::make<kxVertex_w>());
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 1e-3), 1);
}

TEST_F(ImprintPointTest, ANearEdgeImprintsThroughTheEdge) {
    auto* sub = stub::make<kxEdge_w>();
    scriptNearest(0.0, sub);
    // An answer of 0 lets the call with zero tolerance go on to the search, where a distance of 0
    // is within the tolerance of 0.
    stub::script("kxBody_w::pointContainment").returns(0);
    // The edge's own answer is the result, so 3 comes back as 3. The edge also gets the caller's
    // output addresses and fills them itself, unlike the face.
    stub::script("kxEdge_w::imprintPoint").returns(3);
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 0.0), 3);
    const stub::Call call = only("kxEdge_w::imprintPoint");
    EXPECT_EQ(call.self, static_cast<const void*>(sub));
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(&vertex));
    EXPECT_EQ(call.args.at(2).p, static_cast<const void*>(&edge));
}

TEST_F(ImprintPointTest, OtherSubEntitiesLeaveTheOutputs) {
    // A vertex is neither face nor edge. The result is 0, as when the point is too far away, but
    // the outputs keep their values; a caller cannot rely on null after every 0.
    scriptNearest(0.0, stub::make<kxVertex_w>());
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 1e-3), 0);
    EXPECT_EQ(vertex, fake<nwkxVertex_w>(0x30));
    EXPECT_EQ(edge, fake<nwkxEdge_w>(0x31));
}

TEST_F(ImprintPointTest, NoSubEntityImprintsNothing) {
    // The distance alone would qualify, but no sub-entity is given. The outputs are cleared and no
    // point is made.
    stub::script("kxTopEnt_w::getNearestPoint").returns(1).out(2, stub::reals({0.0}));
    EXPECT_EQ(body->imprintPoint(point, &vertex, &edge, 1e-3), 0);
    EXPECT_EQ(vertex, nullptr);
    EXPECT_EQ(edge, nullptr);
    EXPECT_EQ(stub::count("kxPoint_w::make"), 0);
}

TEST_F(BodyTest, CircleAndManifoldSplit) {
    double centre[3] = {1, 0, 0}, normal[3] = {0, 0, 1};
    nwkxBody_w* sheet = nwkxBody_w::makeCircle(2.5, centre, normal);
    EXPECT_NE(sheet, nullptr);
    const stub::Call circle = only("kxSheet_w::makeCircle");
    EXPECT_EQ(circle.args.at(0).d, 2.5);
    EXPECT_EQ(circle.args.at(1).v, xyz(centre));
    EXPECT_EQ(circle.args.at(2).v, xyz(normal));

    auto* b = stub::make<kxBody_w>();
    // The second list is left unscripted, so it must be counted as 0. The same handle repeated
    // counts each time: two in the first list and four in the third.
    stub::script("kxBody_w::makeManifoldBodies")
        .out(0, stub::handles({b, b}))
        .out(2, stub::handles({b, b, b, b}));
    // Starting at -1 shows that all three counts are written, the empty one included.
    int c1 = -1, c2 = -1, c3 = -1;
    body->makeManifoldBodies(c1, c2, c3);
    EXPECT_EQ(c1, 2);
    EXPECT_EQ(c2, 0);
    EXPECT_EQ(c3, 4);
    const stub::Call split = only("kxBody_w::makeManifoldBodies");
    EXPECT_EQ(split.args.at(0).i, 0) << "empty collectors";
    EXPECT_EQ(split.args.at(3).p, nullptr);
    EXPECT_EQ(split.args.at(4).p, nullptr);
}

TEST_F(BodyTest, SectionAndSewUseFixedValues) {
    auto* sheet = entity<nwkxBody_w, kxBody_w>();
    int n[4] = {};
    nwkxBody_w **b1 = nullptr, **b2 = nullptr;
    nwkxFace_w **f1 = nullptr, **f2 = nullptr;
    stub::script("kxBody_w::sectionBodyWithSheet2").returns(1);
    EXPECT_EQ(body->sectionBodyWithSheet(sheet, &n[0], &b1, &n[1], &b2, &n[2], &f1, &n[3], &f2), 1);
    const stub::Call section = only("kxBody_w::sectionBodyWithSheet2");
    EXPECT_EQ(section.args.at(0).p, static_cast<const void*>(sheet));
    EXPECT_EQ(section.args.at(8).p, static_cast<const void*>(&f2));
    EXPECT_EQ(section.args.at(9).p, nullptr);
    // The caller has no parameter for this value or the two checked beside it; the wrapper adds
    // them after the eight output addresses.
    EXPECT_EQ(section.args.at(10).i, 2);
    EXPECT_EQ(section.args.at(13).i, 0);

    nwkxBody_w* bodies[] = {body, sheet};
    int c1 = 0, c2 = 0;
    nwkxBody_w **sewn = nullptr, **others = nullptr;
    // The static and the instance form must lead to the same static core call, so a body to be
    // sewn has to be in the array; calling through it does not add it.
    for (bool instance : {false, true}) {
        stub::reset();
        stub::script("kxBody_w::sewBodies").returns(1);
        const int result = instance ? sheet->sewBodies(2, bodies, 1e-4, &c1, &sewn, &c2, &others)
                                    : nwkxBody_w::sewBodies1(2, bodies, 1e-4, &c1, &sewn, &c2,
                                                             &others);
        EXPECT_EQ(result, 1);
        const stub::Call sew = only("kxBody_w::sewBodies");
        EXPECT_EQ(sew.self, nullptr) << "the body itself is not used";
        EXPECT_EQ(sew.args.at(0).i, 2);
        EXPECT_EQ(sew.args.at(1).p, static_cast<const void*>(bodies));
        EXPECT_EQ(sew.args.at(2).d, 1e-4);
        std::vector<std::int64_t> fixed;
        for (std::size_t i = 3; i <= 8; ++i) fixed.push_back(sew.args.at(i).i);
        // These are arguments 3 to 8, set by the wrapper between the tolerance and the outputs.
        EXPECT_EQ(fixed, (std::vector<std::int64_t>{1, 0, 0, 1, 0, 102}));
        EXPECT_EQ(sew.args.at(13).p, nullptr);
    }
    // Any answer but 1 is reported as 0, here 3.
    stub::script("kxBody_w::sewBodies").returns(3);
    EXPECT_EQ(nwkxBody_w::sewBodies1(2, bodies, 1e-4, &c1, &sewn, &c2, &others), 0);
}

TEST_F(BodyTest, SaveAndRestore) {
    char name[] = "body.sav";
    stub::script("kxBody_w::save").returns(5);
    EXPECT_EQ(body->save(name, 3, 4), 5);
    const stub::Call one = only("kxBody_w::save");
    EXPECT_EQ(one.args.at(0).s, "body.sav");
    EXPECT_EQ(one.args.at(1).i, 3);
    EXPECT_EQ(one.args.at(2).i, 4);
    EXPECT_EQ(one.args.at(3).i, 0);
    // The wrapper supplies this object itself; the caller passes only the name and two numbers.
    EXPECT_NE(one.args.at(4).p, nullptr);
    EXPECT_EQ(one.args.at(5).i, 0);

    nwkxBody_w* bodies[] = {body};
    const struct {
        int flag;
        int answer;
        int result;
        bool coreFlag;
    } rows[] = {{1, 1, 1, true}, {2, 1, 1, false}, {0, 2, 0, false}};
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kxBody_w::save/static").returns(row.answer);
        EXPECT_EQ(nwkxBody_w::save("all.sav", 1, bodies, row.flag), row.result);
        const stub::Call all = only("kxBody_w::save/static");
        EXPECT_EQ(all.args.at(1).i, row.coreFlag ? 1 : 0);
        EXPECT_EQ(all.args.at(2).i, -1);
        EXPECT_EQ(all.args.at(3).i, 1);
        EXPECT_EQ(all.args.at(5).i, 0);
    }

    auto* b = stub::make<kxBody_w>();
    // The core answers 1 for success, but the caller gets 3, the number of bodies in the list.
    stub::script("kxBody_w::restore").returns(1).out(0, stub::handles({b, b, b}));
    nwkxBody_w** restored = nullptr;
    EXPECT_EQ(nwkxBody_w::restore("three.sav", 1, &restored), 3);
    const stub::Call r = only("kxBody_w::restore");
    EXPECT_EQ(r.args.at(0).s, "three.sav");
    EXPECT_EQ(r.args.at(1).i, 1);
    EXPECT_EQ(r.args.at(4).i, 0);
    EXPECT_EQ(r.args.at(5).i, 0);
    nwkx_MemoryFree(restored);
}

TEST_F(BodyTest, RegionsAndShells) {
    auto* region = entity<nwkxRegion_w, kxRegion_w>();
    auto* shell = entity<nwkxShell_w, kxShell_w>();
    // No return value is scripted: the result 1 is the size of the list.
    stub::script("kxRegion_w::getShells").out(0, stub::handles({shell}));
    nwkxShell_w** shells = nullptr;
    EXPECT_EQ(region->getShells(&shells), 1);
    EXPECT_EQ(shells[0], shell);
    nwkx_MemoryFree(shells);
    stub::script("kxRegion_w::isSolid").returns(1);
    EXPECT_EQ(region->isSolid(), 1);

    auto* f = stub::make<kxFace_w>();
    // Two parallel lists: the orientation at an index belongs to the face at the same index. They
    // arrive as separate blocks, so each is freed on its own.
    stub::script("kxShell_w::getFacesWithOrientation")
        .out(0, stub::handles({f, f}))
        .out(1, stub::ints({1, 0}));
    nwkxFace_w** faces = nullptr;
    int* orientations = nullptr;
    EXPECT_EQ(shell->getFacesWithOrientation(&faces, &orientations), 2);
    EXPECT_EQ(orientations[0], 1);
    nwkx_MemoryFree(faces);
    nwkx_MemoryFree(orientations);
}

}  // namespace
}  // namespace nwkxtest
