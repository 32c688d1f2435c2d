// Faces and loops.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

// Runs the face and loop wrappers against a scripted core and checks the returned codes, the
// recorded arguments and the ownership of arrays. Two kinds of array reach the caller: those
// handed straight through from the core, which go back with nwkx_MemoryFree, and those the wrapper
// builds, which are released with delete[]. Success is judged per method: some need a core result
// of exactly 1, some accept other nonzero results, and some write outputs even on failure.
// IntersectCurveTest and ProjectCurvesTest extend the face fixture with a helper that has to
// script the core before the wrapper is called, while LoopTest holds a loop handle of its own.
class FaceTest : public KxTest {
protected:
    nwkxFace_w* face = entity<nwkxFace_w, kxFace_w>();
};

TEST_F(FaceTest, SimpleForwarding) {
    struct Row {
        const char* fn;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        int (*call)(nwkxFace_w*);
        int option;  // the fixed option passed to the core, or -1 for none
    };
    const Row rows[] = {
        {"kxFace_w::closeVertexGap", [](nwkxFace_w* f) { return f->closeVertexGap(); }, -1},
        {"kxFace_w::isConical", [](nwkxFace_w* f) { return f->isConical(); }, -1},
        {"kxFace_w::isCylindrical", [](nwkxFace_w* f) { return f->isCylindrical(); }, -1},
        {"kxFace_w::isFullCylinder", [](nwkxFace_w* f) { return f->isFullCylinder(); }, -1},
        {"kxFace_w::isPlanar", [](nwkxFace_w* f) { return f->isPlanar(); }, 0},
        {"kxFace_w::hasTrackingId2", [](nwkxFace_w* f) { return f->hasTrackingId(); }, 0},
        {"kxFace_w::getConvertFeatTrackFaceId",
         [](nwkxFace_w* f) { return f->getConvertFeatTrackFaceId(); }, -1},
    };
    for (const Row& row : rows) {
        stub::reset();
        // A value of -3 is neither 0 nor 1, so a wrapper that reduced the result to yes or no
        // would fail here.
        stub::script(row.fn).returns(-3);
        EXPECT_EQ(row.call(face), -3) << row.fn;
        const stub::Call call = only(row.fn);
        EXPECT_EQ(call.self, static_cast<const void*>(face));
        if (row.option >= 0) { EXPECT_EQ(call.args.at(0).i, row.option) << row.fn; }
    }
}

TEST_F(FaceTest, HandlesAndTrackingIds) {
    auto* body = stub::make<kxBody_w>();
    auto* surface = stub::make<kxPlane_w>();
    stub::script("kxFace_w::getBody").returnsHandle(body);
    stub::script("kxFace_w::getSurface").returnsHandle(surface);
    stub::script("kxFace_w::createSheetBodyWithSurfaceAttached").returnsHandle(body);
    EXPECT_EQ(static_cast<void*>(face->getBody()), static_cast<void*>(body));
    EXPECT_EQ(static_cast<void*>(face->getSurface()), static_cast<void*>(surface));
    EXPECT_EQ(static_cast<void*>(face->createSheetBodyWithSurfaceAttached(4)),
              static_cast<void*>(body));
    EXPECT_EQ(only("kxFace_w::createSheetBodyWithSurfaceAttached").args.at(0).i, 4);

    // 0xfffffffe and 0x80000000 have the top bit set, so these ids lie above the signed 32-bit
    // range and check that the unsigned value survives both directions. The id from
    // setConvertFeatTrackFaceId is signed instead, hence the -2.
    stub::script("kxFace_w::getTrackingId2").returns(0xfffffffe);
    EXPECT_EQ(face->getTrackingId(), 0xfffffffeu);
    face->setTrackingId(0x80000000u);
    face->removeTrackingId(7u);
    face->setConvertFeatTrackFaceId(-2);
    EXPECT_EQ(only("kxFace_w::setTrackingId2").args.at(0).i, 0x80000000);
    EXPECT_EQ(only("kxFace_w::removeTrackingId2").args.at(0).i, 7);
    EXPECT_EQ(only("kxFace_w::setConvertFeatTrackFaceId").args.at(0).i, -2);
}

TEST_F(FaceTest, CoreArraysHandedThrough) {
    auto* other = entity<nwkxFace_w, kxFace_w>();
    auto* e = stub::make<kxEdge_w>();
    // No result is scripted, so the returned 1 goes with the single handle in the array. The same
    // holds for the navigation tests below.
    stub::script("kxFace_w::getCommonEdges").out(0, stub::handles({e}));
    nwkxEdge_w** edges = nullptr;
    EXPECT_EQ(face->getCommonEdges(other, &edges), 1);
    EXPECT_EQ(only("kxFace_w::getCommonEdges").args.at(0).p, static_cast<const void*>(other));
    // The array came straight from the core, so it is released through nwkx_MemoryFree.
    nwkx_MemoryFree(edges);

    // One triangle takes nine doubles, three corners of three coordinates. Index 3 is therefore
    // the x of the second corner.
    stub::script("kxFace_w::getTessTriangles")
        .returns(1)
        .out(0, stub::ints({1}))
        .out(1, stub::reals({0, 0, 0, 1, 0, 0, 0, 1, 0}));
    int count = 0;
    double* coordinates = nullptr;
    EXPECT_EQ(face->getTessTriangles(&count, &coordinates), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(coordinates[3], 1.0);
    nwkx_MemoryFree(coordinates);
}

TEST_F(FaceTest, ImprintFacesPassesReferences) {
    auto* e = stub::make<kxEdge_w>();
    auto* v = stub::make<kxVertex_w>();
    nwkxFace_w* set1[] = {face};
    nwkxFace_w* set2[] = {face, face};
    // Slots count from core argument 5, the first output: slot 0 is a, slot 3 is d, slot 4 is e1
    // and slot 7 is v2.
    stub::script("kxFace_w::imprintFaces")
        .returns(2)
        .out(0, stub::ints({1}))
        .out(3, stub::ints({4}))
        .out(4, stub::handles({e}))
        .out(7, stub::handles({v}));
    int a = 0, b = 0, c = 0, d = 0;
    nwkxEdge_w **e1 = nullptr, **e2 = nullptr;
    nwkxVertex_w **v1 = nullptr, **v2 = nullptr;
    EXPECT_EQ(nwkxFace_w::imprintFaces(1, set1, 2, set2, 5, a, b, c, d, e1, e2, v1, v2), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(static_cast<void*>(e1[0]), static_cast<void*>(e));
    EXPECT_EQ(static_cast<void*>(v2[0]), static_cast<void*>(v));
    // The slot for e2 was not scripted, so it stays null and only e1 and v2 have to be freed.
    EXPECT_EQ(e2, nullptr);
    const stub::Call call = only("kxFace_w::imprintFaces");
    EXPECT_EQ(call.args.at(2).i, 2);
    EXPECT_EQ(call.args.at(4).i, 5);
    // The reference parameters reach the core as the addresses of the caller's own variables, so
    // nothing is copied back afterwards.
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&a));
    EXPECT_EQ(call.args.at(9).p, static_cast<const void*>(&e1));
    nwkx_MemoryFree(e1);
    nwkx_MemoryFree(v2);
}

// Edges, loops and vertices are all scripted, so a missing validity check would show as a nonzero
// count. For an invalid face the result must be 0, the output pointer must keep its marker and
// none of the three core functions may be called.
TEST_F(FaceTest, NavigationOfAnInvalidFaceCallsNothing) {
    stub::script("kxEnt_w::isValid").returns(0);
    auto* e = stub::make<kxEdge_w>();
    for (const char* fn : {"kxFace_w::getEdges", "kxFace_w::getLoops", "kxFace_w::getVerts"}) {
        stub::script(fn).out(0, stub::handles({e}));
    }
    // One marker serves all three calls; the casts only change the type under which its address is
    // passed.
    void** out = fake<void*>(0x50);
    EXPECT_EQ(face->getEdges(reinterpret_cast<nwkxEdge_w***>(&out)), 0);
    EXPECT_EQ(face->getLoops(reinterpret_cast<nwkxLoop_w***>(&out)), 0);
    EXPECT_EQ(face->getVertices(reinterpret_cast<nwkxVertex_w***>(&out)), 0);
    EXPECT_EQ(out, fake<void*>(0x50));
    // Counts cannot be negative, so a sum of 0 means that each of the three is 0.
    EXPECT_EQ(stub::count("kxFace_w::getEdges") + stub::count("kxFace_w::getLoops") +
                  stub::count("kxFace_w::getVerts"),
              0);
}

TEST_F(FaceTest, NavigationOfAValidFace) {
    // The edge handle also stands in for loops and vertices. That is enough because just the array
    // lengths 2, 1 and 3 are compared and the handles are not used.
    auto* e = stub::make<kxEdge_w>();
    stub::script("kxFace_w::getEdges").out(0, stub::handles({e, e}));
    stub::script("kxFace_w::getLoops").out(0, stub::handles({e}));
    stub::script("kxFace_w::getVerts").out(0, stub::handles({e, e, e}));
    nwkxEdge_w** edges = nullptr;
    nwkxLoop_w** loops = nullptr;
    nwkxVertex_w** vertices = nullptr;
    EXPECT_EQ(face->getEdges(&edges), 2);
    EXPECT_EQ(face->getLoops(&loops), 1);
    EXPECT_EQ(face->getVertices(&vertices), 3);
    nwkx_MemoryFree(edges);
    nwkx_MemoryFree(loops);
    nwkx_MemoryFree(vertices);
}

TEST_F(FaceTest, ExactlyOneResults) {
    // 2 is in the list to show that nonzero is not enough: these three methods return 1 for a core
    // result of 1 and 0 for the other two answers.
    for (int answer : {0, 1, 2}) {
        stub::reset();
        stub::script("kxFace_w::getOrientedSurface").returns(answer);
        stub::script("kxFace_w::getUVBox").returns(answer).out(0, stub::reals({0, 1}));
        stub::script("kxFace_w::isPointOn").returns(answer);
        nwkxSurface_w* surface = nullptr;
        int sense = 0;
        double lo[2] = {}, hi[2] = {};
        double p[3] = {1, 2, 3};
        nwkxEnt_w* hit = nullptr;
        const int expected = answer == 1 ? 1 : 0;
        EXPECT_EQ(face->getOrientedSurface(&surface, &sense), expected);
        EXPECT_EQ(face->getUVBox(lo, hi), expected);
        EXPECT_EQ(face->isPointOn(p, 6, 7, &hit), expected);
        const stub::Call on = only("kxFace_w::isPointOn");
        // The wrapper puts a fixed 1 in front, which moves the caller's point, two integers and
        // hit pointer to arguments 1 to 4.
        EXPECT_EQ(on.args.at(0).i, 1);
        EXPECT_EQ(on.args.at(1).p, static_cast<const void*>(p)) << "the array itself";
        EXPECT_EQ(on.args.at(2).i, 6);
        EXPECT_EQ(on.args.at(3).i, 7);
        EXPECT_EQ(on.args.at(4).p, static_cast<const void*>(&hit));
    }
}

TEST_F(FaceTest, PointInsideIsCopiedOnSuccess) {
    // Here a result of 2 does count as success: it is returned unchanged and the point is copied.
    // Only the 0 below leaves the caller's array as it was.
    stub::script("kxFace_w::getAPointInside").returns(2).out(0, stub::reals({4, 5, 6}));
    double p[3] = {};
    EXPECT_EQ(face->getAPointInside(p), 2);
    EXPECT_EQ(xyz(p), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(only("kxFace_w::getAPointInside").args.at(1).p, nullptr);

    stub::script("kxFace_w::getAPointInside").returns(0).out(0, stub::reals({7, 7, 7}));
    double q[3] = {9, 9, 9};
    EXPECT_EQ(face->getAPointInside(q), 0);
    EXPECT_EQ(q[0], 9);
}

// The result array is both input and output. Its incoming values {0.5, 0.25, 0} are sent to the
// core as the second argument, and they are replaced only when the call succeeds. A caller
// therefore has to fill it before calling.
TEST_F(FaceTest, PointOnFaceStartsFromTheResult) {
    double point[3] = {1, 1, 1};
    double result[3] = {0.5, 0.25, 0};
    // The number after the slash picks the core overload by its argument count; the overload with
    // a direction is scripted as /5.
    stub::script("kxFace_w::getPointOnFace/3").returns(1).out(0, stub::reals({1, 1, 0}));
    EXPECT_EQ(face->getPointOnFace(point, result), 1);
    EXPECT_EQ(xyz(result), (std::vector<double>{1, 1, 0}));
    const stub::Call call = only("kxFace_w::getPointOnFace/3");
    EXPECT_EQ(call.args.at(0).v, xyz(point));
    EXPECT_EQ(call.args.at(1).v, (std::vector<double>{0.5, 0.25, 0})) << "the incoming result";
    EXPECT_NE(call.args.at(2).p, nullptr);

    // The 8s are dropped on result 0, so result keeps {1, 1, 0} from the first call.
    stub::script("kxFace_w::getPointOnFace/3").returns(0).out(0, stub::reals({8, 8, 8}));
    EXPECT_EQ(face->getPointOnFace(point, result), 0);
    EXPECT_EQ(xyz(result), (std::vector<double>{1, 1, 0}));
}

// Unlike the overload without a direction, this one overwrites its outputs even when it returns 0,
// so callers must look at the result and not at whether the point changed.
TEST_F(FaceTest, PointOnFaceAlongADirectionAlwaysWritesThePoint) {
    double point[3] = {0, 0, 5}, direction[3] = {0, 0, -1};
    double out[3] = {9, 9, 9}, outDir[3] = {9, 9, 9};
    stub::script("kxFace_w::getPointOnFace/5").returns(0).out(0, stub::reals({0, 0, 1}));
    EXPECT_EQ(face->getPointOnFace(point, direction, out, outDir, 3), 0);
    EXPECT_EQ(xyz(out), (std::vector<double>{0, 0, 1})) << "written whatever the result";
    // The direction slot was not scripted, yet the 9s are gone: zeros are copied over them.
    EXPECT_EQ(xyz(outDir), (std::vector<double>{0, 0, 0}));
    const stub::Call call = only("kxFace_w::getPointOnFace/5");
    EXPECT_EQ(call.args.at(0).v, xyz(point));
    EXPECT_EQ(call.args.at(1).v, xyz(direction));
    EXPECT_EQ(call.args.at(4).i, 3);
    // The output direction may be null.
    EXPECT_EQ(face->getPointOnFace(point, direction, out, nullptr, 3), 0);
}

// Any positive core result becomes 1, so 3 gives 1, while 0 and -1 both give 0. The number of
// imprinted items is not to be read from the result; the two count parameters are there for that.
TEST_F(FaceTest, ImprintCurveIsOneForAPositiveResult) {
    auto* curve = entity<nwkxCurve_w, kxLine_w>();
    double range[2] = {0, 1};
    const struct {
        int core;
        int result;
    } rows[] = {{0, 0}, {1, 1}, {3, 1}, {-1, 0}};
    for (const auto& row : rows) {
        stub::script("kxFace_w::imprintCurve").returns(row.core);
        int ec = 0, fc = 0;
        nwkxEdge_w** edges = nullptr;
        nwkxFace_w** faces = nullptr;
        EXPECT_EQ(face->imprintCurve(curve, range, &ec, &edges, &fc, &faces), row.result);
    }
    // The loop does not reset the stub, so four calls are on record and the last one is inspected.
    // The two range values arrive together as one argument.
    EXPECT_EQ(stub::last("kxFace_w::imprintCurve").args.at(1).v, (std::vector<double>{0, 1}));
}

TEST_F(FaceTest, ImprintPointProjects) {
    auto* point = entity<nwkxPoint_w, kxPoint_w>();
    auto* v = stub::make<kxVertex_w>();
    nwkxVertex_w* vertex = fake<nwkxVertex_w>(0x60);
    // Nothing is scripted yet, so there is no vertex: the result is 0, and the marker is
    // overwritten with null. This differs from the methods here that leave their outputs alone on
    // failure.
    EXPECT_EQ(face->imprintPoint(point, &vertex), 0);
    EXPECT_EQ(vertex, nullptr);
    stub::script("kxFace_w::projectPoint").returnsHandle(v);
    // The 1 stems from a vertex handle coming back, since projectPoint returns a handle and not a
    // code.
    EXPECT_EQ(face->imprintPoint(point, &vertex), 1);
    EXPECT_EQ(static_cast<void*>(vertex), static_cast<void*>(v));
    EXPECT_EQ(stub::last("kxFace_w::projectPoint").args.at(0).p, static_cast<const void*>(point));
}

// Adds a curve, a range and common output variables to the face fixture for the intersection
// tests.
class IntersectCurveTest : public FaceTest {
protected:
    // Result and hit count are set separately so that they can disagree. The arrays are the same
    // whatever the count: six coordinates, four pair values and two parameters, enough for two
    // hits.
    void scriptHits(int result, int hits) {
        stub::script("kxFace_w::intersect")
            .returns(result)
            .out(0, stub::ints({hits}))
            .out(1, stub::reals({1, 2, 3, 4, 5, 6}))
            .out(2, stub::reals({0.1, 0.2, 0.3, 0.4}))
            .out(3, stub::reals({0.25, 0.75}));
    }
    nwkxCurve_w* curve = entity<nwkxCurve_w, kxLine_w>();
    double range[2] = {-1, 1};
    int count = 0;
    double* parameters = nullptr;
};

// The core delivers flat arrays, and the wrapper splits them into one small array per hit. Hit i
// takes its point from offset 3 * i and its pair from 2 * i, so uvs[1] holds {0.3, 0.4}.
TEST_F(IntersectCurveTest, HitsBecomeNewArraysOfArrays) {
    scriptHits(1, 2);
    double** points = nullptr;
    double** uvs = nullptr;
    EXPECT_EQ(face->intersectCurve(curve, range, &count, &points, &uvs, &parameters, nullptr,
                                   nullptr),
              1);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(xyz(points[0]), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(points[1]), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(uvs[1][0], 0.3);
    EXPECT_EQ(uvs[1][1], 0.4);
    EXPECT_EQ(parameters[1], 0.75);
    EXPECT_EQ(stub::liveBlocks(), 1u) << "the core's hit arrays went back; parameters remain";
    // Every hit has its own point and pair array, so these go first and the outer arrays after
    // them. The parameters are the core's own array and need nwkx_MemoryFree instead.
    for (int i = 0; i < count; ++i) {
        delete[] points[i];
        delete[] uvs[i];
    }
    delete[] points;
    delete[] uvs;
    nwkx_MemoryFree(parameters);
}

// Null for points and pairs is passed on as null to the core as well, while the hit count and
// parameters are still requested. The range goes over by value as a pair.
TEST_F(IntersectCurveTest, WithoutPointsOrPairsNothingIsAllocated) {
    scriptHits(1, 2);
    EXPECT_EQ(face->intersectCurve(curve, range, &count, nullptr, nullptr, &parameters, nullptr,
                                   nullptr),
              1);
    const stub::Call call = only("kxFace_w::intersect");
    EXPECT_EQ(call.args.at(3).p, nullptr) << "no hit points asked";
    EXPECT_EQ(call.args.at(4).p, nullptr) << "no hit pairs asked";
    EXPECT_EQ(call.args.at(1).v, (std::vector<double>{-1, 1}));
    nwkx_MemoryFree(parameters);
}

TEST_F(IntersectCurveTest, NoHitOrFailureIsZero) {
    // Three ways to end at 0: success without a hit, a result other than 1 despite two hits, and
    // plain failure with two hits. In all of them points must keep its marker.
    const struct {
        int result;
        int count;
    } rows[] = {{1, 0}, {2, 2}, {0, 2}};
    for (const auto& row : rows) {
        stub::reset();
        scriptHits(row.result, row.count);
        double** points = fake<double*>(0x70);
        EXPECT_EQ(face->intersectCurve(curve, range, &count, &points, nullptr, &parameters,
                                       nullptr, nullptr),
                  0);
        EXPECT_EQ(points, fake<double*>(0x70));
        // The parameter array is released in each round even though the wrapper returned 0.
        nwkx_MemoryFree(parameters);
    }
}

TEST_F(FaceTest, SheetBodyTakesTheFacesLowBits) {
    auto* f1 = stub::make<kxFace_w>();
    auto* f2 = stub::make<kxFace_w>();
    nwkxFace_w* faces[] = {reinterpret_cast<nwkxFace_w*>(f1), reinterpret_cast<nwkxFace_w*>(f2)};
    EXPECT_NE(nwkxFace_w::makeSheetBody(2, faces), nullptr);
    const stub::Call call = only("kxFace_w::makeSheetBody");
    EXPECT_EQ(call.args.at(0).iv,
              (std::vector<std::int64_t>{static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(f1)),
                                         static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(f2))}));
    EXPECT_EQ(call.args.at(1).i, 2);

    // With a count of 0 the core is still called, and the two handles in faces must be ignored.
    stub::reset();
    nwkxFace_w::makeSheetBody(0, faces);
    const stub::Call empty = only("kxFace_w::makeSheetBody");
    EXPECT_NE(empty.args.at(0).p, nullptr) << "an empty array, not none";
    EXPECT_TRUE(empty.args.at(0).iv.empty());
    EXPECT_EQ(empty.args.at(1).i, 0);
}

// Extends the face fixture with three scripted result lists and the handles they contain.
class ProjectCurvesTest : public FaceTest {
protected:
    // The lists hold two edges, one face and one edge. The first length differs from the others,
    // and e2 appears in both edge lists.
    void script(int result) {
        stub::script("kxFace_w::projectCurves")
            .returns(result)
            .out(0, stub::handles({e1, e2}))
            .out(1, stub::handles({f}))
            .out(2, stub::handles({e2}));
    }
    // Members are initialised in the order of declaration, so f has to stay above faces, which
    // takes its value from it.
    kxEdge_w* e1 = stub::make<kxEdge_w>();
    kxEdge_w* e2 = stub::make<kxEdge_w>();
    kxFace_w* f = stub::make<kxFace_w>();
    nwkxFace_w* faces[1] = {reinterpret_cast<nwkxFace_w*>(f)};
    double c = 0.5;
};

// On result 1 all three lists are copied into arrays made by the wrapper, with their lengths in
// n1, n2 and n3. The caller owns the arrays and releases them with delete[]; the edges and faces
// inside are only referred to.
TEST_F(ProjectCurvesTest, SuccessHandsOutThreeNewArrays) {
    script(1);
    double direction[3] = {0, 0, -1};
    int n1 = 0, n2 = 0, n3 = 0;
    nwkxEdge_w **edges1 = nullptr, **edges3 = nullptr;
    nwkxFace_w** faces2 = nullptr;
    EXPECT_EQ(nwkxFace_w::projectCurves(direction, 1, faces, 2, nullptr, &c, 1e-3, &n1, &edges1,
                                        &n2, &faces2, &n3, &edges3),
              1);
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(n2, 1);
    EXPECT_EQ(n3, 1);
    EXPECT_EQ(static_cast<void*>(edges1[1]), static_cast<void*>(e2));
    EXPECT_EQ(static_cast<void*>(faces2[0]), static_cast<void*>(f));
    EXPECT_EQ(static_cast<void*>(edges3[0]), static_cast<void*>(e2));
    delete[] edges1;
    delete[] faces2;
    delete[] edges3;
    const stub::Call call = only("kxFace_w::projectCurves");
    EXPECT_EQ(call.args.at(0).v, xyz(direction));
    EXPECT_EQ(call.args.at(1).i, 1);
    EXPECT_EQ(call.args.at(3).i, 2);
    // c goes over by address, so the core sees the caller's own variable.
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&c));
    EXPECT_EQ(call.args.at(6).d, 1e-3);
}

// The first list is handed out before the result matters, so after a failure n1 is 2 and edges1 is
// a real array that must still be deleted. The second and third outputs keep their markers.
TEST_F(ProjectCurvesTest, FailureStillReportsTheFirstCollector) {
    script(0);
    int n1 = -1, n2 = -1, n3 = -1;
    nwkxEdge_w **edges1 = nullptr, **edges3 = fake<nwkxEdge_w*>(0x90);
    nwkxFace_w** faces2 = fake<nwkxFace_w*>(0x91);
    EXPECT_EQ(nwkxFace_w::projectCurves(nullptr, 0, faces, 1, nullptr, &c, 0, &n1, &edges1, &n2,
                                        &faces2, &n3, &edges3),
              0);
    EXPECT_EQ(n1, 2);
    EXPECT_EQ(n2, -1);
    EXPECT_EQ(n3, -1);
    EXPECT_EQ(faces2, fake<nwkxFace_w*>(0x91));
    EXPECT_EQ(edges3, fake<nwkxEdge_w*>(0x90));
    delete[] edges1;
    EXPECT_EQ(only("kxFace_w::projectCurves").args.at(0).p, nullptr) << "no direction";
}

// A null array pointer means that this result is not wanted, and the core gets null in place of
// the matching collector. On success the counts are still written, as 0, even though the script
// offers handles.
TEST_F(ProjectCurvesTest, CollectorsOnlyForWantedResults) {
    script(1);
    int n1 = -1, n2 = -1, n3 = -1;
    EXPECT_EQ(nwkxFace_w::projectCurves(nullptr, 0, faces, 1, nullptr, &c, 0, &n1, nullptr, &n2,
                                        nullptr, &n3, nullptr),
              1);
    const stub::Call call = only("kxFace_w::projectCurves");
    EXPECT_EQ(call.args.at(7).p, nullptr);
    EXPECT_EQ(call.args.at(8).p, nullptr);
    EXPECT_EQ(call.args.at(9).p, nullptr);
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 0);
    EXPECT_EQ(n3, 0);
}

TEST_F(FaceTest, TrimmedSurfaceDataTakesTheIntArraysLast) {
    auto* surface = stub::make<kxBsurface_w>();
    // Slot 0 fills count1 and slot 5 fills ints1, which is why ints1 is the one array to free
    // afterwards.
    stub::script("kxFace_w::getTrimmedSurfaceData")
        .returnsHandle(surface)
        .out(0, stub::ints({2}))
        .out(5, stub::ints({8, 9}));
    int count1 = 0, count2 = 0;
    nwkxSPCurve_w** spcurves = nullptr;
    int *ints1 = nullptr, *ints2 = nullptr;
    nwkxTopEnt_w** topology = nullptr;
    nwkxGeomEnt_w** geometry = nullptr;
    double** values = nullptr;
    nwkxSurface_w* got = face->getTrimmedSurfaceData(1, 2, 3, 0.5, 5, 0.25, 7, 8, &count1, &count2,
                                                     &spcurves, &ints1, &ints2, &topology,
                                                     &geometry, &values);
    EXPECT_EQ(static_cast<void*>(got), static_cast<void*>(surface));
    EXPECT_EQ(count1, 2);
    EXPECT_EQ(ints1[1], 9);
    nwkx_MemoryFree(ints1);
    const stub::Call call = only("kxFace_w::getTrimmedSurfaceData");
    EXPECT_EQ(call.args.at(3).d, 0.5);
    EXPECT_EQ(call.args.at(5).d, 0.25);
    EXPECT_EQ(call.args.at(7).i, 8);
    // In the wrapper the two integer arrays come right after spcurves. In the core they stand
    // last, so topology, geometry and values each move forward by two places, to arguments 11, 12
    // and 13.
    EXPECT_EQ(call.args.at(10).p, static_cast<const void*>(&spcurves));
    EXPECT_EQ(call.args.at(11).p, static_cast<const void*>(&topology));
    EXPECT_EQ(call.args.at(12).p, static_cast<const void*>(&geometry));
    EXPECT_EQ(call.args.at(13).p, static_cast<const void*>(&values));
    EXPECT_EQ(call.args.at(14).p, static_cast<const void*>(&ints1));
    EXPECT_EQ(call.args.at(15).p, static_cast<const void*>(&ints2));
}

class LoopTest : public KxTest {
protected:
    nwkxLoop_w* loop = entity<nwkxLoop_w, kxLoop_w>();
};

TEST_F(LoopTest, TypePrecedence) {
    // Hole wins over peripheral, and peripheral over wire, giving types 1, 2 and 3, with 0 if none
    // applies. The last row shows that any nonzero answer will do: a hole answer of 2 still gives
    // type 1.
    const struct {
        int hole, peripheral, wire, type;
    } rows[] = {{1, 1, 1, 1}, {0, 1, 1, 2}, {0, 0, 1, 3}, {0, 0, 0, 0}, {2, 0, 0, 1}};
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kxLoop_w::isHole").returns(row.hole);
        stub::script("kxLoop_w::isPeripheral").returns(row.peripheral);
        stub::script("kxLoop_w::isWire").returns(row.wire);
        EXPECT_EQ(static_cast<int>(loop->getType()), row.type);
        // A hole settles the type at once, so the peripheral query must be skipped in that case
        // and made once otherwise.
        EXPECT_EQ(stub::count("kxLoop_w::isPeripheral"), row.hole ? 0 : 1);
    }
}

TEST_F(LoopTest, EdgesReplaceTheCoEdgesInPlace) {
    auto* c1 = stub::make<kxCoEdge_w>();
    auto* c2 = stub::make<kxCoEdge_w>();
    auto* e1 = stub::make<kxEdge_w>();
    auto* e2 = stub::make<kxEdge_w>();
    stub::script("kxLoop_w::getCoEdges/2").out(0, stub::handles({c1, c2}));
    // The second argument ties the answer to one object, so each co-edge can return its own edge
    // and the order can be checked.
    stub::script("kxCoEdge_w::edge", c1).returnsHandle(e1);
    stub::script("kxCoEdge_w::edge", c2).returnsHandle(e2);
    nwkxEdge_w** edges = nullptr;
    ASSERT_EQ(loop->getEdges(&edges), 2);
    // The wrapper fetches the co-edges and overwrites each entry with its edge in the same array.
    // The array therefore still belongs to the core's allocator and must go back through
    // nwkx_MemoryFree, not delete[].
    EXPECT_TRUE(stub::isLive(edges)) << "still the core's array";
    EXPECT_EQ(static_cast<void*>(edges[0]), static_cast<void*>(e1));
    EXPECT_EQ(static_cast<void*>(edges[1]), static_cast<void*>(e2));
    nwkx_MemoryFree(edges);

    nwkxEdge_w** none = fake<nwkxEdge_w*>(0xa0);
    // The reset drops the scripts, so the loop has no co-edges. The result is then 0 and the
    // output pointer is left as it was.
    stub::reset();
    EXPECT_EQ(loop->getEdges(&none), 0);
    EXPECT_EQ(none, fake<nwkxEdge_w*>(0xa0));
}

TEST_F(LoopTest, ForwardedQueries) {
    auto* face = stub::make<kxFace_w>();
    auto* fin = stub::make<kxCoEdge_w>();
    auto* vertex = stub::make<kxVertex_w>();
    stub::script("kxLoop_w::face").returnsHandle(face);
    // Fins are the core's co-edges, fetched through the one-argument overload, whereas getEdges
    // uses the one with two arguments.
    stub::script("kxLoop_w::getCoEdges/1").out(0, stub::handles({fin}));
    stub::script("kxLoop_w::getVertices").out(0, stub::handles({vertex, vertex}));
    stub::script("kxLoop_w::isIsolated").returns(1);
    EXPECT_EQ(static_cast<void*>(loop->getFace()), static_cast<void*>(face));
    nwkxFin_w** fins = nullptr;
    nwkxVertex_w** vertices = nullptr;
    EXPECT_EQ(loop->getFins(&fins), 1);
    EXPECT_EQ(loop->getVertices(&vertices), 2);
    EXPECT_EQ(loop->isIsolated(), 1);
    // Both arrays were passed straight through from the core, so both go back to it.
    nwkx_MemoryFree(fins);
    nwkx_MemoryFree(vertices);
}

}  // namespace
}  // namespace nwkxtest
