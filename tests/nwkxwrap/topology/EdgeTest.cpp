// Edges: navigation, vertex kinds, the curve tag, matching and tracking ids.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

class EdgeTest : public KxTest {
protected:
    // The same address serves as wrapper object and core entity, so recorded core arguments can be
    // compared directly with wrapper pointers.
    nwkxEdge_w* edge = entity<nwkxEdge_w, kxEdge_w>();
};

TEST_F(EdgeTest, HandleGettersReturnTheCoresHandle) {
    const HandleGetter<nwkxEdge_w> rows[] = {
        {"kxEdge_w::getBody", [](nwkxEdge_w* e) -> void* { return e->getBody(); }},
        {"kxEdge_w::getEdgeCurve", [](nwkxEdge_w* e) -> void* { return e->getEdgeCurve(); }},
        {"kxEdge_w::getFirstCoEdge", [](nwkxEdge_w* e) -> void* { return e->getFirstFin(); }},
    };
    expectHandleGetters<kxCoEdge_w>(edge, rows);
}

TEST_F(EdgeTest, ForwardedResultsAndArguments) {
    nwkxCurve_w* curve = nullptr;
    int sense = 0;
    // out() numbers the core's outputs, so 1 is the sense. The curve output stays unscripted; the
    // test checks just that the caller's own slot reaches the core.
    stub::script("kxEdge_w::getOrientedCurve").returns(3).out(1, stub::ints({-1}));
    EXPECT_EQ(edge->getOrientedCurve(&curve, &sense), 3);
    EXPECT_EQ(sense, -1);
    EXPECT_EQ(only("kxEdge_w::getOrientedCurve").args.at(0).p, static_cast<const void*>(&curve));

    double tol = 0.0;
    stub::script("kxEdge_w::getTol").returns(2).out(0, stub::reals({1e-5}));
    EXPECT_EQ(edge->getTol(&tol), 2);
    EXPECT_EQ(tol, 1e-5);

    double p[3] = {1.0, -2.0, 3.5};
    stub::script("kxEdge_w::isPointOn").returns(7);
    EXPECT_EQ(edge->isPointOn(p, 0.25), 7);
    // The caller gives two arguments, but the core takes a third, which the wrapper fills with
    // null. The point is compared by its coordinates, not by address.
    const stub::Call on = only("kxEdge_w::isPointOn");
    EXPECT_EQ(on.args.at(0).v, xyz(p));
    EXPECT_EQ(on.args.at(1).d, 0.25);
    EXPECT_EQ(on.args.at(2).p, nullptr);

    stub::script("kxEdge_w::getConvertFeatTrackEdgeId").returns(-9);
    EXPECT_EQ(edge->getConvertFeatTrackEdgeId(), -9);
    edge->setConvertFeatTrackEdgeId(44);
    EXPECT_EQ(only("kxEdge_w::setConvertFeatTrackEdgeId").args.at(0).i, 44);
}

TEST_F(EdgeTest, FacesAreACountAndCoreArray) {
    auto* f1 = stub::make<kxFace_w>();
    auto* f2 = stub::make<kxFace_w>();
    // No return value is scripted: the 2 comes from the length of the list. The caller then
    // releases the array with nwkx_MemoryFree.
    stub::script("kxEdge_w::getFaces").out(0, stub::handles({f1, f2}));
    nwkxFace_w** faces = nullptr;
    ASSERT_EQ(edge->getFaces(&faces), 2);
    EXPECT_EQ(static_cast<void*>(faces[1]), static_cast<void*>(f2));
    nwkx_MemoryFree(faces);
}

TEST_F(EdgeTest, FinsCountStartsAtZero) {
    nwkxFin_w** fins = fake<nwkxFin_w*>(0x80);
    EXPECT_EQ(edge->getFins(&fins), 0) << "the core gave none";
    // With no fins the caller's pointer is left as it was, so after a result of 0 it must be
    // neither read nor freed.
    EXPECT_EQ(fins, fake<nwkxFin_w*>(0x80));

    auto* c = stub::make<kxCoEdge_w>();
    // The core's return of 0 does not matter here: three list entries give 3, and the repeated
    // handle is not merged.
    stub::script("kxEdge_w::getCoEdges").returns(0).out(0, stub::handles({c, c, c}));
    ASSERT_EQ(edge->getFins(&fins), 3);
    EXPECT_EQ(static_cast<void*>(fins[2]), static_cast<void*>(c));
    nwkx_MemoryFree(fins);
}

TEST_F(EdgeTest, FinTypeIsOneForAnyLaminarAnswer) {
    // Nonzero decides, not positive: 5 and -1 both give 1.
    const struct {
        int laminar;
        int type;
    } rows[] = {{0, 0}, {1, 1}, {5, 1}, {-1, 1}};
    for (const auto& row : rows) {
        stub::script("kxEdge_w::isLaminar").returns(row.laminar);
        EXPECT_EQ(edge->getFinType(), row.type) << row.laminar;
    }
}

TEST_F(EdgeTest, VertexTypeCountsTheEnds) {
    auto* v = stub::make<kxVertex_w>();
    // A second end without a first does not count: {v, v} gives 2, {v} gives 1, but {nullptr, v}
    // gives 0.
    const struct {
        std::vector<const void*> ends;
        int type;
    } rows[] = {
        {{}, 0},         // a closed edge without vertices
        {{v}, 1},        // only the first end
        {{v, v}, 2},     // both ends
        {{nullptr, v}, 0},
    };
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kxEdge_w::getVertices").out(0, stub::handles(row.ends));
        EXPECT_EQ(edge->getVertexType(), row.type) << row.ends.size();
    }
}

TEST_F(EdgeTest, GetVerticesFillsTheCallersPair) {
    auto* v1 = stub::make<kxVertex_w>();
    auto* v2 = stub::make<kxVertex_w>();
    stub::script("kxEdge_w::getVertices").returns(1).out(0, stub::handles({v1, v2}));
    // The caller supplies room for two handles, so unlike getFaces there is no array to free. The
    // return value is the core's own result, here 1, not the number of ends.
    nwkxVertex_w* ends[2] = {nullptr, nullptr};
    EXPECT_EQ(edge->getVertices(ends), 1);
    EXPECT_EQ(static_cast<void*>(ends[0]), static_cast<void*>(v1));
    EXPECT_EQ(static_cast<void*>(ends[1]), static_cast<void*>(v2));
}

TEST_F(EdgeTest, GeometryWidensTheCurveTagWithItsSign) {
    // The tag is sign-extended to pointer width: 0x7fffffff keeps its value, while -0x10 turns
    // into all ones except the low four bits. Zero extension would pass the first two rows and
    // fail the last two.
    const struct {
        std::int64_t tag;
        std::uintptr_t handle;
    } rows[] = {
        {0x1234, 0x1234},
        {0x7fffffff, 0x7fffffff},
        {-1, ~std::uintptr_t{0}},
        {-0x10, ~std::uintptr_t{0xf}},
    };
    for (const auto& row : rows) {
        stub::script("kxEdge_w::param").returns(1).out(0, stub::ints({row.tag}));
        nwkxCurve_w* curve = nullptr;
        EXPECT_EQ(edge->getGeometry(&curve, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
                  1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(curve), row.handle) << row.tag;
    }
}

TEST_F(EdgeTest, GeometryOutputsAndFailure) {
    int a = 0;
    int f = 0;
    double b = 0, c = 0, d = 0, e = 0;
    stub::script("kxEdge_w::param")
        .returns(4)
        .out(0, stub::ints({0x55}))
        .out(1, stub::ints({2}))
        .out(2, stub::reals({0.5}))
        .out(5, stub::reals({1.5}))
        .out(6, stub::ints({9}));
    // No curve wanted: the other outputs still come back with the core's result.
    EXPECT_EQ(edge->getGeometry(nullptr, &a, &b, &c, &d, &e, &f), 4);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(e, 1.5);
    EXPECT_EQ(f, 9);
    const stub::Call call = only("kxEdge_w::param");
    // The caller passed null for the curve, yet the core still gets a slot, because the tag has to
    // be read before it can be widened to a handle. By contrast, a and f are handed to the core
    // directly.
    EXPECT_NE(call.args.at(0).p, nullptr) << "the tag slot is the wrapper's own";
    EXPECT_EQ(call.args.at(1).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(6).p, static_cast<const void*>(&f));

    stub::script("kxEdge_w::param").returns(0).out(0, stub::ints({0x55}));
    // The core writes tag 0x55 but answers 0, so the handle must keep its 0x99: a failed call
    // leaves the curve alone.
    nwkxCurve_w* curve = fake<nwkxCurve_w>(0x99);
    EXPECT_EQ(edge->getGeometry(&curve, &a, &b, &c, &d, &e, &f), 0);
    EXPECT_EQ(curve, fake<nwkxCurve_w>(0x99));
}

TEST_F(EdgeTest, MatchingIsExactlyOne) {
    auto* other = entity<nwkxEdge_w, kxEdge_w>();
    // 2 and -1 are true as C++ conditions but must still give 0; an answer of exactly 1 is the one
    // match.
    for (int answer : {0, 1, 2, -1}) {
        // Drops the previous row's calls, so that only() looks at this row's call for each name.
        stub::reset();
        stub::script("kxEdge_w::isMatched").returns(answer);
        stub::script("kxEdge_w::isExactMatched").returns(answer);
        EXPECT_EQ(edge->isMatched(other, 1e-4), answer == 1 ? 1 : 0);
        EXPECT_EQ(edge->isExactMatched(other, 2e-4), answer == 1 ? 1 : 0);

        const stub::Call m = only("kxEdge_w::isMatched");
        EXPECT_EQ(m.args.at(0).p, static_cast<const void*>(other));
        EXPECT_EQ(m.args.at(1).d, 1e-4);
        // The caller sets just the other edge and the tolerance. The wrapper adds two flags of 1,
        // a slot of its own and a null last argument.
        EXPECT_EQ(m.args.at(2).i, 1);
        EXPECT_EQ(m.args.at(3).i, 1);
        EXPECT_NE(m.args.at(4).p, nullptr);
        EXPECT_EQ(m.args.at(5).p, nullptr);

        const stub::Call x = only("kxEdge_w::isExactMatched");
        EXPECT_EQ(x.args.at(1).d, 2e-4);
        EXPECT_NE(x.args.at(2).p, nullptr);
        EXPECT_NE(x.args.at(3).p, nullptr);
        EXPECT_EQ(x.args.at(4).i, 0) << "an empty first list";
        EXPECT_EQ(x.args.at(5).i, 0) << "an empty second list";
    }
}

TEST_F(EdgeTest, ImprintPointIsForwarded) {
    auto* point = entity<nwkxPoint_w, kxPoint_w>();
    auto* v = stub::make<kxVertex_w>();
    // Output 0 is the vertex although the point is argument 0: out() counts outputs alone, while
    // args counts inputs too.
    stub::script("kxEdge_w::imprintPoint").returns(6).out(0, stub::handles({v}));
    nwkxVertex_w* vertex = nullptr;
    nwkxEdge_w* split = nullptr;
    EXPECT_EQ(edge->imprintPoint(point, &vertex, &split), 6);
    EXPECT_EQ(static_cast<void*>(vertex), static_cast<void*>(v));
    EXPECT_EQ(only("kxEdge_w::imprintPoint").args.at(0).p, static_cast<const void*>(point));
}

TEST_F(EdgeTest, TrackingIdsAreTheLowHalfAndWidenWithZeros) {
    // Reading keeps the low 32 bits: 0x100000005 gives 5 and -1 gives 0xffffffff, so core ids that
    // differ above bit 31 look the same here.
    const struct {
        std::int64_t core;
        unsigned id;
    } gets[] = {{5, 5u}, {0x100000005, 5u}, {-1, 0xffffffffu}, {0x7fffffff80000000, 0x80000000u}};
    for (const auto& row : gets) {
        stub::script("kxEdge_w::getTrackingId").returns(row.core);
        EXPECT_EQ(edge->getTrackingId(), row.id) << row.core;
    }
    edge->setTrackingId(0xffffffffu);
    edge->removeTrackingId(0x80000000u);
    // The unsigned id reaches the core as 4294967295, not -1. A vertex id of -1 is widened with
    // its sign instead, so the two setters are not interchangeable.
    EXPECT_EQ(only("kxEdge_w::setTrackingId").args.at(0).i, std::int64_t{0xffffffff});
    EXPECT_EQ(only("kxEdge_w::removeTrackingId").args.at(0).i, std::int64_t{0x80000000});
}

}  // namespace
}  // namespace nwkxtest
