// Fins, vertices and points.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

class FinTest : public KxTest {
protected:
    nwkxFin_w* fin = entity<nwkxFin_w, kxCoEdge_w>();
};

TEST_F(FinTest, NavigationReturnsTheCoresHandles) {
    const HandleGetter<nwkxFin_w> rows[] = {
        {"kxCoEdge_w::edge", [](nwkxFin_w* f) -> void* { return f->getEdge(); }},
        {"kxCoEdge_w::face", [](nwkxFin_w* f) -> void* { return f->getFace(); }},
        {"kxCoEdge_w::loop", [](nwkxFin_w* f) -> void* { return f->getLoop(); }},
        {"kxCoEdge_w::next", [](nwkxFin_w* f) -> void* { return f->getNext(); }},
        {"kxCoEdge_w::partner", [](nwkxFin_w* f) -> void* { return f->getNextPartner(); }},
        {"kxCoEdge_w::getCurve", [](nwkxFin_w* f) -> void* { return f->getCurve(); }},
    };
    expectHandleGetters<kxEdge_w>(fin, rows);
}

TEST_F(FinTest, OrientedCurveNeedsSuccessAndACurve) {
    auto* curve = stub::make<kxLine_w>();
    // A curve comes back only when the result is nonzero and the handle is not null: 3 passes like
    // 1, while a curve offered with result 0 is dropped.
    const struct {
        int result;
        const void* curve;
        const void* expected;
    } rows[] = {{1, curve, curve}, {3, curve, curve}, {0, curve, nullptr}, {1, nullptr, nullptr}};
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kxCoEdge_w::getOrientedCurve")
            .returns(row.result)
            .out(0, stub::handles({row.curve}))
            .out(1, stub::ints({-1}));
        int sense = 0;
        EXPECT_EQ(static_cast<void*>(fin->getOrientedCurve(&sense)), row.expected) << row.result;
        // The sense is written even in rows that give no curve, because the caller's pointer goes
        // straight to the core; a changed sense is therefore no sign of success.
        EXPECT_EQ(sense, -1);
        EXPECT_EQ(only("kxCoEdge_w::getOrientedCurve").args.at(1).p,
                  static_cast<const void*>(&sense));
    }
}

TEST_F(FinTest, SenseAndSurfaceParamsAreForwarded) {
    stub::script("kxCoEdge_w::sameDirectionAsEdge").returns(-1);
    EXPECT_EQ(fin->isPositive(), -1);

    stub::script("kxCoEdge_w::findSurfParams")
        .returns(2)
        .out(0, stub::reals({0.25}))
        .out(1, stub::reals({0.75}));
    double u = 0, v = 0;
    EXPECT_EQ(fin->findSurfParams(0.5, &u, &v), 2);
    EXPECT_EQ(u, 0.25);
    EXPECT_EQ(v, 0.75);
    EXPECT_EQ(only("kxCoEdge_w::findSurfParams").args.at(0).d, 0.5);
}

TEST_F(FinTest, GeometryCopiesBothPointsOnExactlyOne) {
    auto* curve = stub::make<kxLine_w>();
    // getData takes a leading input that out() does not count, so output 0 is the curve, and
    // outputs 2 and 3 are the two points.
    stub::script("kxCoEdge_w::getData")
        .returns(1)
        .out(0, stub::handles({curve}))
        .out(2, stub::reals({1, 2, 3}))
        .out(3, stub::reals({4, 5, 6}));
    nwkxCurve_w* c = nullptr;
    int sense = 0;
    double points[6] = {};
    double a = 0;
    int b = 0;
    EXPECT_EQ(fin->getGeometry(&c, &sense, points, &a, &b), 1);
    EXPECT_EQ(static_cast<void*>(c), static_cast<void*>(curve));
    // The two triples are packed one after the other: {1, 2, 3} fills points[0] to points[2] and
    // {4, 5, 6} fills points[3] to points[5].
    EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(only("kxCoEdge_w::getData").args.at(0).i, 1);

    // A result of 2 is reported as 0. The core delivers sevens, yet the caller's array keeps its
    // -1, so the points must pass through the wrapper's own storage first.
    stub::script("kxCoEdge_w::getData").returns(2).out(2, stub::reals({7, 7, 7}));
    double untouched[6] = {-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(fin->getGeometry(&c, &sense, untouched, &a, &b), 0);
    EXPECT_EQ(untouched[0], -1);
    EXPECT_EQ(untouched[5], -1);
}

TEST_F(FinTest, GeometryWithoutPointsStillAnswers) {
    stub::script("kxCoEdge_w::getData").returns(1).out(2, stub::reals({1, 2, 3}));
    int sense = 0;
    // Curve, points and the last two outputs may all be null; the core is still called and its
    // success returned.
    EXPECT_EQ(fin->getGeometry(nullptr, &sense, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(only("kxCoEdge_w::getData").args.at(0).i, 1);
}

TEST_F(FinTest, EndVerticesGiveTheirPoints) {
    double at[3] = {1.5, -2.0, 4.0};
    auto* point = kxPoint_w::make(vqPoint_c(at));
    auto* start = stub::make<kxVertex_w>();
    auto* end = stub::make<kxVertex_w>();
    stub::script("kxCoEdge_w::startVertex").returnsHandle(start);
    stub::script("kxCoEdge_w::endVertex").returnsHandle(end);
    // The script is bound to start, so getPoint on end finds no script and returns null. That lets
    // one test cover both outcomes: 1 with coordinates, and 0 with the caller's array unchanged.
    stub::script("kxVertex_w::getPoint", start).returnsHandle(point);

    double p[3] = {};
    EXPECT_EQ(fin->getStartVertex(p), 1);
    EXPECT_EQ(xyz(p), xyz(at));

    double q[3] = {9, 9, 9};
    EXPECT_EQ(fin->getEndVertex(q), 0) << "the end vertex gives no point";
    EXPECT_EQ(xyz(q), (std::vector<double>{9, 9, 9}));
}

TEST_F(FinTest, AFinWithoutVertexGivesNoPoint) {
    double q[3] = {9, 9, 9};
    EXPECT_EQ(fin->getStartVertex(q), 0);
    EXPECT_EQ(fin->getEndVertex(q), 0);
    EXPECT_EQ(xyz(q), (std::vector<double>{9, 9, 9}));
    // The missing vertex has to be noticed before use: getPoint must not be called on a null
    // handle.
    EXPECT_EQ(stub::count("kxVertex_w::getPoint"), 0);
}

TEST_F(FinTest, PointHandlePassesThroughThirtyTwoBits) {
    // A handle whose low half is zero reads as no point.
    auto* start = stub::make<kxVertex_w>();
    stub::script("kxCoEdge_w::startVertex").returnsHandle(start);
    // 1 << 32 is a non-null 64-bit handle, but its low 32 bits are zero. The wrapper then sees
    // null and never asks kxPoint_w for coordinates, so a handle has to fit in 32 bits to work
    // here.
    stub::script("kxVertex_w::getPoint").returnsHandle(fake<void>(std::uintptr_t{1} << 32));
    double q[3] = {9, 9, 9};
    EXPECT_EQ(fin->getStartVertex(q), 0);
    EXPECT_EQ(stub::count("kxPoint_w::getPoint"), 0);
}

class VertexTest : public KxTest {
protected:
    nwkxVertex_w* vertex = entity<nwkxVertex_w, kxVertex_w>();
};

TEST_F(VertexTest, HandlesAndForwardedResults) {
    auto* body = stub::make<kxBody_w>();
    auto* point = stub::make<kxPoint_w>();
    stub::script("kxVertex_w::getBody").returnsHandle(body);
    stub::script("kxVertex_w::getPoint").returnsHandle(point);
    EXPECT_EQ(static_cast<void*>(vertex->getBody()), static_cast<void*>(body));
    EXPECT_EQ(static_cast<void*>(vertex->getPoint()), static_cast<void*>(point));

    double tol = 0;
    stub::script("kxVertex_w::getTol").returns(1).out(0, stub::reals({3e-6}));
    EXPECT_EQ(vertex->getTol(&tol), 1);
    EXPECT_EQ(tol, 3e-6);
}

TEST_F(VertexTest, EdgesAreTwoCoreArrays) {
    auto* e = stub::make<kxEdge_w>();
    // The arrays run in parallel: edges[1] goes with senses[1]. Each is a separate core block, so
    // the caller frees both, which the count of 2 confirms.
    stub::script("kxVertex_w::getEdges").out(0, stub::handles({e, e})).out(1, stub::ints({1, -1}));
    nwkxEdge_w** edges = nullptr;
    int* senses = nullptr;
    ASSERT_EQ(vertex->getEdges(&edges, &senses), 2);
    EXPECT_EQ(static_cast<void*>(edges[0]), static_cast<void*>(e));
    EXPECT_EQ(senses[1], -1);
    nwkx_MemoryFree(edges);
    nwkx_MemoryFree(senses);
    EXPECT_EQ(stub::freedBlocks(), 2u);
}

TEST_F(VertexTest, FacesWithoutArrayOnlyCount) {
    auto* f = stub::make<kxFace_w>();
    stub::script("kxVertex_w::getFaces").out(0, stub::handles({f, f, f}));
    // A null array pointer asks for the count alone; there is then no array for the caller to
    // release.
    EXPECT_EQ(vertex->getFaces(nullptr), 3);
    EXPECT_EQ(only("kxVertex_w::getFaces").args.at(0).p, nullptr) << "no list for the core";
}

TEST_F(VertexTest, FacesAreANewArrayInListOrder) {
    auto* f1 = stub::make<kxFace_w>();
    auto* f2 = stub::make<kxFace_w>();
    stub::script("kxVertex_w::getFaces").out(0, stub::handles({f2, f1}));
    nwkxFace_w** faces = nullptr;
    ASSERT_EQ(vertex->getFaces(&faces), 2);
    // This array is not a block of the core's allocator, so it is released with delete[];
    // nwkx_MemoryFree, right for the edge arrays above, would be wrong here.
    EXPECT_FALSE(stub::isLive(faces));
    EXPECT_EQ(static_cast<void*>(faces[0]), static_cast<void*>(f2));
    EXPECT_EQ(static_cast<void*>(faces[1]), static_cast<void*>(f1));
    delete[] faces;
}

TEST_F(VertexTest, NoFacesStillGivesAnEmptyArray) {
    nwkxFace_w** faces = nullptr;
    EXPECT_EQ(vertex->getFaces(&faces), 0);
    // Even a count of 0 hands over a new array that must be deleted, unlike the fins of an edge,
    // where the pointer stays untouched.
    EXPECT_NE(faces, nullptr);
    delete[] faces;
}

TEST_F(VertexTest, TrackingIdsWidenWithTheirSign) {
    // Vertex ids are sign-extended on the way in: -1 arrives as a 64-bit -1. last() is used
    // because the setter is called twice.
    vertex->setTrackingId(-1);
    EXPECT_EQ(stub::last("kxVertex_w::setTrackingId").args.at(0).i, std::int64_t{-1});
    vertex->setTrackingId(0x7fffffff);
    EXPECT_EQ(stub::last("kxVertex_w::setTrackingId").args.at(0).i, std::int64_t{0x7fffffff});

    // Reading cuts to the low 32 bits: 0x1fffffffe loses bit 32 and gives 0xfffffffe.
    stub::script("kxVertex_w::getTrackingId").returns(0x1fffffffe);
    EXPECT_EQ(vertex->getTrackingId(), 0xfffffffeu);
}

class PointTest : public KxTest {};

TEST_F(PointTest, MakeAndRead) {
    double at[3] = {0.5, 1e10, -3.25};
    nwkxPoint_w* point = nwkxPoint_w::make(at);
    EXPECT_EQ(only("kxPoint_w::make").args.at(0).v, xyz(at));
    double back[3] = {};
    point->getPoint(back);
    EXPECT_EQ(xyz(back), xyz(at));
}

TEST_F(PointTest, MakeBodyNeedsSuccess) {
    auto* point = entity<nwkxPoint_w, kxPoint_w>();
    auto* body = stub::make<kxBody_w>();
    stub::script("kxPoint_w::makeBody").returns(1).out(0, stub::handles({body}));
    EXPECT_EQ(static_cast<void*>(point->makeBody()), static_cast<void*>(body));
    // The core supplies a body but answers 0, so the wrapper must return null and not pass on the
    // handle.
    stub::script("kxPoint_w::makeBody").returns(0).out(0, stub::handles({body}));
    EXPECT_EQ(point->makeBody(), nullptr);
}

TEST_F(PointTest, TransformPassesItsArguments) {
    auto* point = entity<nwkxPoint_w, kxPoint_w>();
    auto* xform = entity<nwkxXform_w, kxXform_w>();
    auto* moved = stub::make<kxPoint_w>();
    // The core answers 0 yet both outputs are filled in: transform does not hold them back because
    // of that result.
    stub::script("kxGeometry_w::transform").returns(0).out(0, stub::handles({moved})).out(1, stub::ints({1}));
    nwkxPoint_w* result = nullptr;
    int flag = 0;
    point->transform(xform, 1e-3, &result, &flag);
    EXPECT_EQ(static_cast<void*>(result), static_cast<void*>(moved));
    EXPECT_EQ(flag, 1);
    // The call is recorded under kxGeometry_w, the name it must also be scripted by, though it is
    // made on a point.
    const stub::Call call = only("kxGeometry_w::transform");
    EXPECT_EQ(call.self, static_cast<const void*>(point));
    EXPECT_EQ(call.args.at(0).p, static_cast<const void*>(xform));
    EXPECT_EQ(call.args.at(1).d, 1e-3);
}

}  // namespace
}  // namespace nwkxtest
