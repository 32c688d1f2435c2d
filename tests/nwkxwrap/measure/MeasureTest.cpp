// Boxes, closest and nearest points, distances, mass properties, clashes,
// tessellation and generic identifiers.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

// Checks the measuring wrappers: what they return, when they write to the caller's buffers, and
// how they arrange arguments for the core. Tests script a core answer, call the wrapper on a body,
// edge, face or curve, and inspect the recorded call. Scripted output slots count the core's
// output parameters from 0, while args counts all its parameters, so the two numbers often differ
// for the same value. Success rules vary: some calls accept nothing but 1, others pass on any
// non-zero answer, and buffers prefilled with 9, 7 or -1 reveal an unwanted write.
class MeasureTest : public KxTest {
protected:
    // Built with the fixture object, before SetUp() resets the recorder, so the tests rely on the
    // entity outliving that reset.
    nwkxTopEnt_w* body = entity<nwkxTopEnt_w, kxBody_w>();
};

// The core answers in pairs per axis, minimum then maximum. The wrapper takes its elements 0, 2, 4
// first and then 1, 3, 5, so {1, 2, 3, 4, 5, 6} becomes {1, 3, 5, 2, 4, 6}.
TEST_F(MeasureTest, BoxPutsAllMinimaFirst) {
    stub::script("kxTopEnt_w::getBox").returns(1).out(0, stub::reals({1, 2, 3, 4, 5, 6}));
    double box[6] = {};
    EXPECT_EQ(body->getBox(box), 1);
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 3, 5, 2, 4, 6}));
}

// Answers other than 1, even the non-zero 2 and -1, turn into 0. The stub offers six values every
// time, so an unchanged -1 proves that the wrapper held them back.
TEST_F(MeasureTest, BoxNeedsExactlyOne) {
    for (int answer : {0, 2, -1}) {
        stub::script("kxTopEnt_w::getBox").returns(answer).out(0, stub::reals({1, 2, 3, 4, 5, 6}));
        double box[6] = {-1, -1, -1, -1, -1, -1};
        EXPECT_EQ(body->getBox(box), 0) << answer;
        EXPECT_EQ(box[0], -1);
        EXPECT_EQ(box[5], -1);
    }
}

// getClosestPoints and getFarthestPoints of both kinds share one contract.
struct PairCase {
    // Becomes the suffix of the generated test name, so it must be unique and limited to letters,
    // digits and underscores.
    const char* name;
    // Core function the row expects to be reached; it is both the one scripted and the one looked
    // up.
    const char* fn;
    // Untyped handles let one signature serve topological and geometric entities; the row's lambda
    // casts them back to its own wrapper type.
    int (*call)(void* self, void* other, double* first, double* second, double* distance,
                double* a, double* b);
};

// The geometric row expects the same core function as the topological closest row, since both
// kinds go through the core's topological class.
const PairCase kPairCases[] = {
    {"TopClosest", "kxTopEnt_w::closestApproach",
     [](void* s, void* o, double* p, double* q, double* d, double* a, double* b) {
         return static_cast<nwkxTopEnt_w*>(s)->getClosestPoints(static_cast<nwkxTopEnt_w*>(o), p,
                                                                q, d, a, b);
     }},
    {"TopFarthest", "kxTopEnt_w::getFarthestPoints",
     [](void* s, void* o, double* p, double* q, double* d, double* a, double* b) {
         return static_cast<nwkxTopEnt_w*>(s)->getFarthestPoints(static_cast<nwkxTopEnt_w*>(o), p,
                                                                 q, d, a, b);
     }},
    {"GeomClosest", "kxTopEnt_w::closestApproach",
     [](void* s, void* o, double* p, double* q, double* d, double* a, double* b) {
         return static_cast<nwkxGeomEnt_w*>(s)->getClosestPoints(static_cast<nwkxGeomEnt_w*>(o),
                                                                 p, q, d, a, b);
     }},
};

class PointPairTest : public KxTest, public ::testing::WithParamInterface<PairCase> {};

// An answer of 2 counts as success here and is returned unchanged, unlike getBox(), which accepts
// nothing but 1.
TEST_P(PointPairTest, PointsOnSuccessEachWhenWanted) {
    const PairCase& c = GetParam();
    void* self = stub::make<kxFace_w>();
    void* other = stub::make<kxEdge_w>();
    stub::script(c.fn)
        .returns(2)
        .out(0, stub::reals({1, 2, 3}))
        .out(1, stub::reals({4, 5, 6}))
        .out(2, stub::reals({0.5}));
    double p[3] = {}, q[3] = {}, d = 0, a = 0, b = 0;
    EXPECT_EQ(c.call(self, other, p, q, &d, &a, &b), 2);
    EXPECT_EQ(xyz(p), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(q), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(d, 0.5);
    const stub::Call call = only(c.fn);
    EXPECT_EQ(call.self, self);
    EXPECT_EQ(call.args.at(0).p, other);
    // Distance and the last two outputs reach the core as the caller's own pointers, at positions
    // 3 to 5 after the other entity and the two points.
    EXPECT_EQ(call.args.at(3).p, static_cast<const void*>(&d));
    EXPECT_EQ(call.args.at(4).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&b));

    // A null first point must not stop the call or change its result. The script set above still
    // applies.
    EXPECT_EQ(c.call(self, other, nullptr, q, &d, &a, &b), 2) << "first not wanted";
}

// With an answer of 0 both points keep their 9s although the stub supplies coordinates. The
// distance is not checked, because the core writes through that pointer directly.
TEST_P(PointPairTest, FailureWritesNoPoint) {
    const PairCase& c = GetParam();
    stub::script(c.fn).returns(0).out(0, stub::reals({1, 2, 3})).out(1, stub::reals({4, 5, 6}));
    double p[3] = {9, 9, 9}, q[3] = {9, 9, 9}, d = 0, a = 0, b = 0;
    EXPECT_EQ(c.call(stub::make<kxFace_w>(), stub::make<kxFace_w>(), p, q, &d, &a, &b), 0);
    EXPECT_EQ(xyz(p), (std::vector<double>{9, 9, 9}));
    EXPECT_EQ(xyz(q), (std::vector<double>{9, 9, 9}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PointPairTest, ::testing::ValuesIn(kPairCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MeasureTest, NearestPointOfATopologicalEntity) {
    auto* sub = stub::make<kxFace_w>();
    // Slot 0 is the nearest point, 2 the distance and 3 the entity hit. Slot 1 would be the
    // parameters, which this script leaves unset.
    stub::script("kxTopEnt_w::getNearestPoint")
        .returns(1)
        .out(0, stub::reals({0, 0, 1}))
        .out(2, stub::reals({0.125}))
        .out(3, stub::handles({sub}));
    double point[3] = {0, 0, 2}, nearest[3] = {}, params[2] = {}, distance = 0;
    nwkxTopEnt_w* hit = nullptr;
    EXPECT_EQ(body->getNearestPoint(point, nearest, params, &distance, &hit), 1);
    EXPECT_EQ(xyz(nearest), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(distance, 0.125);
    EXPECT_EQ(static_cast<void*>(hit), static_cast<void*>(sub));
    const stub::Call call = only("kxTopEnt_w::getNearestPoint");
    EXPECT_EQ(call.args.at(0).v, xyz(point));
    EXPECT_EQ(call.args.at(2).p, static_cast<const void*>(params));
    // The last three core arguments have no counterpart in the wrapper's signature and are fixed
    // at null, null and 0.
    EXPECT_EQ(call.args.at(5).p, nullptr);
    EXPECT_EQ(call.args.at(6).p, nullptr);
    EXPECT_EQ(call.args.at(7).i, 0);
}

// A caller who doesn't want the entity passes null, and the core sees that null at position 4
// rather than a substitute slot.
TEST_F(MeasureTest, NearestPointWithoutEntitySlot) {
    stub::script("kxTopEnt_w::getNearestPoint").returns(1).out(0, stub::reals({0, 0, 1}));
    double point[3] = {0, 0, 2}, nearest[3] = {}, distance = 0;
    EXPECT_EQ(body->getNearestPoint(point, nearest, nullptr, &distance, nullptr), 1);
    EXPECT_EQ(only("kxTopEnt_w::getNearestPoint").args.at(4).p, nullptr);
    EXPECT_EQ(nearest[2], 1.0);
}

// The geometric version has no entity parameter, yet it calls the same core function. Its result
// is passed on as given: 0 leaves the point untouched, 3 writes it.
TEST_F(MeasureTest, NearestPointOfAGeometricEntity) {
    auto* curve = entity<nwkxGeomEnt_w, kxLine_w>();
    stub::script("kxTopEnt_w::getNearestPoint").returns(0).out(0, stub::reals({1, 1, 1}));
    double point[3] = {3, 2, 1}, nearest[3] = {7, 7, 7}, distance = 0;
    EXPECT_EQ(curve->getNearestPoint(point, nearest, nullptr, &distance), 0);
    EXPECT_EQ(nearest[0], 7) << "failure writes nothing";
    const stub::Call call = only("kxTopEnt_w::getNearestPoint");
    EXPECT_EQ(call.self, static_cast<const void*>(curve));
    EXPECT_EQ(call.args.at(4).p, nullptr) << "no sub-entity for geometry";

    stub::script("kxTopEnt_w::getNearestPoint").returns(3).out(0, stub::reals({1, 1, 1}));
    EXPECT_EQ(curve->getNearestPoint(point, nearest, nullptr, &distance), 3);
    EXPECT_EQ(xyz(nearest), (std::vector<double>{1, 1, 1}));
}

// Distance goes to slot 0, the two points to slots 3 and 6, with entity outputs between them. The
// sets are handed over as the caller's own arrays, without a copy.
TEST_F(MeasureTest, MinDistanceIsExactlyOne) {
    auto* e1 = entity<nwkxTopEnt_w, kxEdge_w>();
    auto* e2 = entity<nwkxTopEnt_w, kxFace_w>();
    nwkxTopEnt_w* set1[] = {e1};
    nwkxTopEnt_w* set2[] = {e2};
    stub::script("kxTopEnt_w::getMinDistance")
        .returns(1)
        .out(0, stub::reals({2.0}))
        .out(3, stub::reals({1, 0, 0}))
        .out(6, stub::reals({3, 0, 0}));
    double d = 0, p[3] = {}, q[3] = {};
    nwkxTopEnt_w *a = nullptr, *b = nullptr, *c = nullptr, *dd = nullptr;
    EXPECT_EQ(nwkxTopEnt_w::getMinDistance(1, set1, 1, set2, &d, &a, &b, p, &c, &dd, q), 1);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(q[0], 3.0);
    const stub::Call call = only("kxTopEnt_w::getMinDistance");
    EXPECT_EQ(call.args.at(0).i, 1);
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(set1));
    EXPECT_EQ(call.args.at(3).p, static_cast<const void*>(set2));
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(8).p, static_cast<const void*>(&c));

    EXPECT_EQ(nwkxTopEnt_w::getMinDistance(1, set1, 1, set2, &d, &a, &b, nullptr, &c, &dd, nullptr),
              1) << "points not wanted";

    // An answer of 2 is reported as 0 and the offered {5, 5, 5} never reaches r, so the rule here
    // is stricter than for the nearest point.
    stub::script("kxTopEnt_w::getMinDistance").returns(2).out(3, stub::reals({5, 5, 5}));
    double r[3] = {9, 9, 9};
    EXPECT_EQ(nwkxTopEnt_w::getMinDistance(1, set1, 1, set2, &d, &a, &b, r, &c, &dd, q), 0);
    EXPECT_EQ(r[0], 9);
}

// Validity is asked first. When it is 0 the method returns 0 before calculating, so the centre
// keeps its 9s and no calcMprop call is recorded.
TEST_F(MeasureTest, MassPropertiesOfAnInvalidEntityCallNothing) {
    stub::script("kxEnt_w::isValid").returns(0);
    double a = 0, b = 0, c = 0, centre[3] = {9, 9, 9};
    EXPECT_EQ(body->calcMassprops(1e-3, &a, &b, centre, &c), 0);
    EXPECT_EQ(stub::count("kxTopEnt_w::calcMprop"), 0);
    EXPECT_EQ(centre[0], 9);
}

// The tolerance comes first in the wrapper but second in the core call, after &a. The core's
// positions 4 and 6 to 8 are filled with null and position 9 with false.
TEST_F(MeasureTest, MassPropertiesArgumentOrderAndCentre) {
    stub::script("kxTopEnt_w::calcMprop")
        .returns(3)
        .out(0, stub::reals({8.0}))
        .out(2, stub::reals({0.5, 0.5, 0.5}));
    double a = 0, b = 0, c = 0, centre[3] = {};
    EXPECT_EQ(body->calcMassprops(0.01, &a, &b, centre, &c), 3);
    EXPECT_EQ(a, 8.0);
    EXPECT_EQ(xyz(centre), (std::vector<double>{0.5, 0.5, 0.5}));
    const stub::Call call = only("kxTopEnt_w::calcMprop");
    EXPECT_EQ(call.args.at(0).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(1).d, 0.01);
    EXPECT_EQ(call.args.at(2).p, static_cast<const void*>(&b));
    EXPECT_EQ(call.args.at(4).p, nullptr);
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&c));
    for (int i : {6, 7, 8}) EXPECT_EQ(call.args.at(static_cast<std::size_t>(i)).p, nullptr);
    EXPECT_EQ(call.args.at(9).i, 0) << "false";

    // The answer 3 above was returned as it stood; 0 is the failure that leaves the centre
    // unwritten.
    stub::script("kxTopEnt_w::calcMprop").returns(0).out(2, stub::reals({1, 1, 1}));
    double kept[3] = {9, 9, 9};
    EXPECT_EQ(body->calcMassprops(0.01, &a, &b, kept, &c), 0);
    EXPECT_EQ(kept[0], 9);
}

// This static overload is recorded under its own "/static" name, apart from the member version.
// Here the count, set and tolerance come first, followed by the centre and four plain outputs.
// Listing one body twice is passed on as given.
TEST_F(MeasureTest, MassPropertiesOfASet) {
    const nwkxTopEnt_w* set[] = {body, body};
    stub::script("kxTopEnt_w::calcMprop/static").returns(1).out(0, stub::reals({1, 2, 3}));
    double centre[3] = {}, a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(nwkxTopEnt_w::calcMprop(2, set, 1e-4, centre, &a, &b, &c, &d), 1);
    EXPECT_EQ(xyz(centre), (std::vector<double>{1, 2, 3}));
    const stub::Call call = only("kxTopEnt_w::calcMprop/static");
    EXPECT_EQ(call.args.at(0).i, 2);
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(set));
    EXPECT_EQ(call.args.at(2).d, 1e-4);
    EXPECT_EQ(call.args.at(4).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(7).p, static_cast<const void*>(&d));
    EXPECT_EQ(nwkxTopEnt_w::calcMprop(2, set, 1e-4, nullptr, &a, &b, &c, &d), 1);
}

TEST_F(MeasureTest, ClashRecordsAreTheCoresArray) {
    auto* e1 = entity<nwkxTopEnt_w, kxBody_w>();
    auto* e2 = entity<nwkxTopEnt_w, kxBody_w>();
    auto* x = entity<nwkxXform_w, kxXform_w>();
    nwkxTopEnt_w* set1[] = {e1};
    nwkxTopEnt_w* set2[] = {e2};
    nwkxXform_w* xf1[] = {x};
    nwkxXform_w* xf2[] = {x};
    // Four handles make two records, because a clash record overlays two adjacent handles: {e1,
    // e2} and then {e2, e1}. The reported count is therefore 2, not 4.
    stub::script("kxTopEnt_w::clash").returns(1).out(0, stub::handles({e1, e2, e2, e1}));
    int count = 0;
    nwkxTopEntClash* clashes = nullptr;
    EXPECT_EQ(nwkxTopEnt_w::clash(1, set1, xf1, 1, set2, xf2, 3, 4, &count, &clashes), 1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(clashes[0].first, e1);
    EXPECT_EQ(clashes[0].second, e2);
    EXPECT_EQ(clashes[1].first, e2);
    const stub::Call call = only("kxTopEnt_w::clash");
    EXPECT_EQ(call.args.at(2).p, static_cast<const void*>(xf1));
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(xf2));
    EXPECT_EQ(call.args.at(6).i, 3);
    EXPECT_EQ(call.args.at(7).i, 4);
    // The records live in the core's block, so the caller frees them once through the wrapper.
    nwkx_MemoryFree(clashes);
}

TEST_F(MeasureTest, TessellationArraysAreAllTheCores) {
    stub::script("kxTopEnt_w::nerithcadTessellate")
        .returns(5)
        .out(0, stub::ints({3}))
        .out(1, stub::ints({4}))
        .out(2, stub::ints({6}));
    // Scripting the same function again adds to the earlier settings: the result 5 and the three
    // counts stay in force. Slots 6 and 8 are the real arrays; an integer array starts with its
    // own slot number, so two swapped arrays would show up, as in i1[0] = 3 and i6[0] = 10.
    for (int slot = 3; slot <= 10; ++slot) {
        stub::script("kxTopEnt_w::nerithcadTessellate")
            .out(slot, slot == 6 || slot == 8 ? stub::reals({0.5, 1.5}) : stub::ints({slot, 1}));
    }
    int b[2] = {}, e[2] = {};
    double c[2] = {};
    int f = 0, g = 0, h = 0;
    int *i1 = nullptr, *i2 = nullptr, *i3 = nullptr, *i4 = nullptr, *i5 = nullptr, *i6 = nullptr;
    double *r1 = nullptr, *r2 = nullptr;
    // Counts and arrays are passed by reference, which is why no addresses are taken here; the
    // core still receives the address of f.
    EXPECT_EQ(nwkxTopEnt_w::nerithcadTessellate(7, b, c, 8, e, f, g, h, i1, i2, i3, r1, i4, r2, i5,
                                                i6),
              5);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(g, 4);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(i1[0], 3);
    EXPECT_EQ(i6[0], 10);
    EXPECT_EQ(r2[1], 1.5);
    const stub::Call call = only("kxTopEnt_w::nerithcadTessellate");
    EXPECT_EQ(call.args.at(0).i, 7);
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(b));
    EXPECT_EQ(call.args.at(3).i, 8);
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&f));
    // Eight separate core blocks come back, and the caller owes one free for each. Missing one
    // would fail the teardown check.
    for (void* block : {static_cast<void*>(i1), static_cast<void*>(i2), static_cast<void*>(i3),
                        static_cast<void*>(r1), static_cast<void*>(i4), static_cast<void*>(r2),
                        static_cast<void*>(i5), static_cast<void*>(i6)}) {
        EXPECT_TRUE(stub::isLive(block));
        nwkx_MemoryFree(block);
    }
}

// The wrapper takes the type before the identifier and the core wants them the other way round.
// Widening keeps the sign, so -5 arrives as a 64-bit -5 and not as 4294967291.
TEST_F(MeasureTest, GenericIdsWidenWithTheirSignAndComeBackAsTheLowHalf) {
    body->setGenericId(7, -5);
    const stub::Call set = only("kxTopEnt_w::setGenericId");
    EXPECT_EQ(set.args.at(0).i, std::int64_t{-5}) << "the identifier comes first";
    EXPECT_EQ(set.args.at(1).i, 7);

    const struct {
        std::int64_t core;
        int id;
    } rows[] = {{-5, -5}, {0x100000002, 2}, {0xffffffff, -1}, {0x7fffffff, 0x7fffffff}};
    for (const auto& row : rows) {
        stub::script("kxTopEnt_w::getGenericId").returns(row.core);
        EXPECT_EQ(body->getGenericId(3), row.id) << row.core;
    }
    // Four reads were recorded by now, so only() would fail and the latest call is taken instead.
    EXPECT_EQ(stub::last("kxTopEnt_w::getGenericId").args.at(0).i, 3);

    stub::script("kxTopEnt_w::removeGenericIdType").returns(-2);
    EXPECT_EQ(body->removeGenericId(9), -2);
    EXPECT_EQ(only("kxTopEnt_w::removeGenericIdType").args.at(0).i, 9);
}

}  // namespace
}  // namespace nwkxtest
