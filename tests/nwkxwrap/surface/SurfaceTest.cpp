// Surfaces: evaluation, inverse, radii, defining data and edits.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

// Checks the surface wrappers for evaluation, inverse, radii, defining data and node insertion.
// Tests script a core answer, call the wrapper and compare the result, the written buffers and the
// recorded arguments. Three policies appear side by side: some methods write on an answer of 1,
// some on any non-zero answer, and the analytic getters regardless of the answer. Several methods
// also choose their core function by the kind of surface, or refuse without calling the core, so
// the fixture offers both a cylinder and a spline.
class SurfaceTest : public KxTest {
protected:
    // The general-purpose surface. It also receives the plane, cone, sphere and torus getters
    // below, which work because those wrappers forward without checking the kind.
    nwkxSurface_w* surface = entity<nwkxSurface_w, kxCylinder_w>();
    // Needed where a B-surface is treated differently from other kinds.
    nwkxSurface_w* spline = entity<nwkxSurface_w, kxBsurface_w>();
};

TEST_F(SurfaceTest, EvaluateWritesOnExactlyOne) {
    stub::script("kxSurface_w::evaluate")
        .returns(1)
        .out(0, stub::reals({1, 2, 3}))
        .out(2, stub::reals({0, 0, 1}));
    double point[3] = {}, vector[3] = {}, derivatives[6] = {};
    EXPECT_EQ(surface->evaluate(0.5, 0.25, 1, 2, point, derivatives, vector), 1);
    EXPECT_EQ(xyz(point), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(vector), (std::vector<double>{0, 0, 1}));
    // A null vector is allowed and doesn't change the result.
    EXPECT_EQ(surface->evaluate(0.5, 0.25, 1, 2, point, derivatives, nullptr), 1);
    const stub::Call call = stub::last("kxSurface_w::evaluate");
    // The core takes a leading 0 that the wrapper's caller never sees, so the two parameters start
    // at position 1. The derivatives buffer at position 6 is the caller's own.
    EXPECT_EQ(call.args.at(0).i, 0);
    EXPECT_EQ(call.args.at(1).d, 0.5);
    EXPECT_EQ(call.args.at(2).d, 0.25);
    EXPECT_EQ(call.args.at(3).i, 1);
    EXPECT_EQ(call.args.at(4).i, 2);
    EXPECT_EQ(call.args.at(6).p, static_cast<const void*>(derivatives));

    // An answer of 2 becomes 0 and the scripted point is dropped, leaving the 9s.
    stub::script("kxSurface_w::evaluate").returns(2).out(0, stub::reals({7, 7, 7}));
    double kept[3] = {9, 9, 9};
    EXPECT_EQ(surface->evaluate(0.5, 0.25, 1, 2, kept, derivatives, vector), 0);
    EXPECT_EQ(kept[0], 9);
}

// Both shortcuts reach the core's one evaluate function and differ in which output they ask for:
// the point at position 5 or the normal at position 7, with null for the rest.
TEST_F(SurfaceTest, PointAndNormalEvaluation) {
    stub::script("kxSurface_w::evaluate")
        .returns(1)
        .out(0, stub::reals({1, 2, 3}))
        .out(2, stub::reals({0, 1, 0}));
    double point[3] = {}, normal[3] = {};
    EXPECT_EQ(surface->evaluatePoint(1.0, 2.0, point), 1);
    EXPECT_EQ(xyz(point), (std::vector<double>{1, 2, 3}));
    const stub::Call p = stub::last("kxSurface_w::evaluate");
    // Both counts are 0 because no derivatives are wanted, and the derivative buffer is null to
    // match.
    EXPECT_EQ(p.args.at(3).i, 0);
    EXPECT_EQ(p.args.at(4).i, 0);
    EXPECT_NE(p.args.at(5).p, nullptr);
    EXPECT_EQ(p.args.at(6).p, nullptr);
    EXPECT_EQ(p.args.at(7).p, nullptr);

    EXPECT_EQ(surface->evaluateNormal(1.0, 2.0, normal), 1);
    EXPECT_EQ(xyz(normal), (std::vector<double>{0, 1, 0}));
    const stub::Call n = stub::last("kxSurface_w::evaluate");
    EXPECT_EQ(n.args.at(5).p, nullptr);
    EXPECT_NE(n.args.at(7).p, nullptr);

    stub::script("kxSurface_w::evaluate").returns(2).out(0, stub::reals({5, 5, 5}));
    double kept[3] = {9, 9, 9};
    EXPECT_EQ(surface->evaluatePoint(1.0, 2.0, kept), 0);
    EXPECT_EQ(surface->evaluateNormal(1.0, 2.0, kept), 0);
    EXPECT_EQ(kept[0], 9);
}

// -1 is kept as a separate answer instead of being folded into 0, while 2 does become 0. The
// vectors are written for 1 alone, so a caller must not read them after -1.
TEST_F(SurfaceTest, CurvatureKeepsTheUndefinedAnswer) {
    const struct {
        int core;
        int result;
        bool written;
    } rows[] = {{1, 1, true}, {-1, -1, false}, {0, 0, false}, {2, 0, false}};
    for (const auto& row : rows) {
        stub::script("kxSurface_w::evaluateCurvature")
            .returns(row.core)
            .out(2, stub::reals({1, 0, 0}))
            .out(4, stub::reals({0, 0, 1}));
        double a = 0, b = 0, first[3] = {9, 9, 9}, third[3] = {9, 9, 9};
        // Passing null for the middle vector must not disturb the two around it, which come from
        // slots 2 and 4.
        EXPECT_EQ(surface->evaluateCurvature(&a, &b, first, nullptr, third), row.result);
        EXPECT_EQ(first[0], row.written ? 1.0 : 9.0) << row.core;
        EXPECT_EQ(third[2], row.written ? 1.0 : 9.0) << row.core;
    }
}

// The inverse passes on any answer and writes when it is non-zero, here 3. The minimum radii
// accept nothing but 1, so the two halves need different failure answers.
TEST_F(SurfaceTest, InverseAndRadii) {
    double point[3] = {1, 0, 0}, uv[2] = {9, 9};
    stub::script("kxSurface_w::reverseEvaluate").returns(3).out(0, stub::reals({0.5, 0.75}));
    EXPECT_EQ(surface->reverseEvaluate(point, uv), 3);
    EXPECT_EQ(uv[0], 0.5);
    EXPECT_EQ(uv[1], 0.75);
    EXPECT_EQ(only("kxSurface_w::reverseEvaluate").args.at(0).v, xyz(point));
    stub::script("kxSurface_w::reverseEvaluate").returns(0).out(0, stub::reals({1, 1}));
    EXPECT_EQ(surface->reverseEvaluate(point, uv), 0);
    // Still 0.5 from the successful call, not the 1 offered along with the failure.
    EXPECT_EQ(uv[0], 0.5);

    stub::script("kxSurface_w::findMinRadii")
        .returns(1)
        .out(4, stub::reals({1, 2, 3, 4, 5, 6}))
        .out(5, stub::reals({0.1, 0.2, 0.3, 0.4}));
    double a = 0, b = 0, d = 0, points[2][3] = {}, uvs[2][2] = {};
    int c = 0;
    EXPECT_EQ(surface->findMinRadii(&a, &b, &c, &d, points, uvs), 1);
    // The flat core arrays fill the two-row outputs in order: points[1][2] is flat index 5 and
    // holds 6, uvs[1][0] is flat index 2 and holds 0.3.
    EXPECT_EQ(points[1][2], 6);
    EXPECT_EQ(uvs[1][0], 0.3);
    stub::script("kxSurface_w::findMinRadii").returns(2).out(4, stub::reals({7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(surface->findMinRadii(&a, &b, &c, &d, points, uvs), 0);
    EXPECT_EQ(points[0][0], 1);
}

TEST_F(SurfaceTest, BoxAndHandednessAreForwarded) {
    double lo[2] = {}, hi[2] = {};
    // Slot 1 is the upper corner. The lower one is not scripted here.
    stub::script("kxSurface_w::getUVBox").returns(3).out(1, stub::reals({2, 4}));
    EXPECT_EQ(surface->getUVBox(lo, hi), 3) << "not reduced to 0 or 1";
    EXPECT_EQ(hi[1], 4);
    stub::script("kxSurface_w::isLeftHandedUV").returns(1);
    EXPECT_EQ(surface->isLeftHandedUV(), 1);
}

// The analytic getters write every output, whatever the core answered.
TEST_F(SurfaceTest, AnalyticDataIsWrittenUnconditionally) {
    // Prefilled with 9 so that any write shows. Vectors the core leaves alone come back as zeros,
    // so a caller can't count on old contents surviving, even when the core answers 0.
    double p[3] = {9, 9, 9}, a1[3] = {9, 9, 9}, a2[3] = {9, 9, 9}, a3[3] = {9, 9, 9};
    double r = 0, s = 0;

    stub::script("kxPlane_w::getPlaneData")
        .returns(0)
        .out(0, stub::reals({1, 2, 3}))
        .out(3, stub::reals({0, 0, 1}));
    surface->getPlaneData(p, a1, a2, a3);
    EXPECT_EQ(xyz(p), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(a1), (std::vector<double>{0, 0, 0})) << "the core left it";
    EXPECT_EQ(xyz(a3), (std::vector<double>{0, 0, 1}));

    // The core's parameters are all outputs in this call, so slot and argument numbers agree: slot
    // 2 and args 2 are both the radius.
    stub::script("kxCylinder_w::outputCylinder")
        .returns(0)
        .out(1, stub::reals({0, 1, 0}))
        .out(2, stub::reals({2.5}));
    surface->getCylinderData(p, a1, &r, a2);
    EXPECT_EQ(r, 2.5);
    EXPECT_EQ(xyz(a1), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(only("kxCylinder_w::outputCylinder").args.at(2).p, static_cast<const void*>(&r))
        << "the radius passes through";

    // Two scalars sit between the vectors, which puts the last axis in slot 5.
    stub::script("kxCone_w::outputCone").out(5, stub::reals({4, 4, 4}));
    surface->getConeData(p, a1, &r, &s, a2, a3);
    EXPECT_EQ(xyz(a3), (std::vector<double>{4, 4, 4}));
    const stub::Call cone = only("kxCone_w::outputCone");
    EXPECT_EQ(cone.args.at(2).p, static_cast<const void*>(&r));
    EXPECT_EQ(cone.args.at(3).p, static_cast<const void*>(&s));

    stub::script("kxSphere_w::getData")
        .out(0, stub::reals({5, 5, 5}))
        .out(1, stub::reals({1.5}));
    surface->getSphereData(p, &r, a1, a2);
    EXPECT_EQ(xyz(p), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(r, 1.5);
    EXPECT_EQ(only("kxSphere_w::getData").args.at(1).p, static_cast<const void*>(&r));

    // Both radii follow the three vectors, at slots 3 and 4.
    stub::script("kxTorus_w::getData").out(3, stub::reals({3})).out(4, stub::reals({0.5}));
    surface->getTorusData(p, a1, a2, &r, &s);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(s, 0.5);
}

TEST_F(SurfaceTest, SweptSurfaceData) {
    auto* profile = stub::make<kxLine_w>();
    // The suffix tells the core's overloads of this name apart: "/3" fills three outputs,
    // including the profile curve, and "/1" returns the curve and fills only the direction.
    stub::script("kxExtruSurface_w::getData/3")
        .out(0, stub::handles({profile}))
        .out(1, stub::reals({0, 0, 1}))
        .out(2, stub::ints({1}));
    nwkxCurve_w* got = nullptr;
    double direction[3] = {9, 9, 9};
    int flag = 0;
    surface->getExtrudeData(&got, direction, &flag);
    EXPECT_EQ(static_cast<void*>(got), static_cast<void*>(profile));
    EXPECT_EQ(xyz(direction), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(flag, 1);

    // Here the core returns the profile as its result, and the wrapper, having no parameter for
    // it, delivers the direction alone.
    stub::script("kxExtruSurface_w::getData/1").returnsHandle(profile).out(0, stub::reals({1, 0, 0}));
    surface->getSweptData(direction);
    EXPECT_EQ(xyz(direction), (std::vector<double>{1, 0, 0}));

    stub::script("kxRevSurface_w::getData").returnsHandle(profile).out(1, stub::reals({0, 1, 0}));
    double point[3] = {9, 9, 9}, axis[3] = {};
    got = nullptr;
    surface->getRevSurfaceData(point, axis, &got);
    EXPECT_EQ(static_cast<void*>(got), static_cast<void*>(profile));
    EXPECT_EQ(xyz(axis), (std::vector<double>{0, 1, 0}));
    // The core never set the point, so the 9s are replaced by zeros, as with the analytic getters.
    EXPECT_EQ(xyz(point), (std::vector<double>{0, 0, 0}));
    // The curve is the core's return value, so a caller may pass null for it; the core is still
    // asked, giving two calls in total.
    surface->getRevSurfaceData(point, axis, nullptr);
    EXPECT_EQ(stub::count("kxRevSurface_w::getData"), 2);
}

// The kind is checked before the core is asked. For a plane the method returns null, records no
// getData call and leaves the distance at -1, although a full answer is scripted.
TEST_F(SurfaceTest, OffsetDataOnlyForAnOffsetSurface) {
    auto* base = stub::make<kxPlane_w>();
    stub::script("kxOffsetSurface_w::getData").returnsHandle(base).out(0, stub::reals({0.5}));
    auto* plane = entity<nwkxSurface_w, kxPlane_w>();
    double distance = -1;
    EXPECT_EQ(plane->getOffsetSurfaceData(&distance), nullptr);
    EXPECT_EQ(distance, -1);
    EXPECT_EQ(stub::count("kxOffsetSurface_w::getData"), 0);

    auto* offset = entity<nwkxSurface_w, kxOffsetSurface_w>();
    EXPECT_EQ(static_cast<void*>(offset->getOffsetSurfaceData(&distance)),
              static_cast<void*>(base));
    EXPECT_EQ(distance, 0.5);
}

// The wrapper has eight outputs and the core nine parameters, so g and h move one place on, to
// positions 7 and 8. Slot 7 still lands in h, since the slot count doesn't include the null place.
TEST_F(SurfaceTest, GeneralDataHasNullInTheSeventhPlace) {
    double a = 0, b = 0;
    int c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    for (int answer : {1, 2}) {
        stub::reset();
        stub::script("kxSurface_w::getData").returns(answer).out(7, stub::ints({4}));
        EXPECT_EQ(surface->getData(&a, &b, &c, &d, &e, &f, &g, &h), answer == 1 ? 1 : 0);
        const stub::Call call = only("kxSurface_w::getData");
        EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&f));
        EXPECT_EQ(call.args.at(6).p, nullptr);
        EXPECT_EQ(call.args.at(7).p, static_cast<const void*>(&g));
        EXPECT_EQ(call.args.at(8).p, static_cast<const void*>(&h));
        // Holds for the answer 2 as well, although the result is then 0: the core writes through
        // the caller's pointers directly, so failure doesn't protect these outputs.
        EXPECT_EQ(h, 4);
    }
}

TEST_F(SurfaceTest, BSurfaceShapeIsClamped) {
    const struct {
        int core;
        int shape;
    } rows[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {4, 0}, {-1, 0}};
    int a, b, c, d, e, f;
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kxBsurface_w::getBSurfaceData2")
            .returns(5)
            .out(6, stub::ints({row.core}))
            .out(7, stub::reals({1, 2}));
        // -7 is none of the possible results, so an unwritten shape can be told from one clamped
        // to 0.
        auto shape = static_cast<nwkxTypes_c::nwkxBSurfShapeType>(-7);
        double* values = nullptr;
        const nwkxSurface_w* constSpline = spline;
        EXPECT_EQ(constSpline->getBSurfaceData(&a, &b, &c, &d, &e, &f, &shape, &values), 5);
        EXPECT_EQ(static_cast<int>(shape), row.shape) << row.core;
        EXPECT_TRUE(stub::isLive(values));
        // The values are the core's block, returned inside the loop because every row receives a
        // new one.
        nwkx_MemoryFree(values);
    }
    stub::script("kxBsurface_w::getBSurfaceData2").returns(3);
    // Shape and values may both be null; the result is passed on unchanged.
    EXPECT_EQ(spline->getBSurfaceData(&a, &b, &c, &d, &e, &f, nullptr, nullptr), 3);
    stub::script("kxBsurface_w::getBSurfaceData2").returns(0).out(6, stub::ints({2}));
    auto kept = static_cast<nwkxTypes_c::nwkxBSurfShapeType>(-7);
    // On 0 the shape isn't touched at all, so it stays -7 rather than being clamped to 0 or set to
    // the scripted 2.
    EXPECT_EQ(spline->getBSurfaceData(&a, &b, &c, &d, &e, &f, &kept, nullptr), 0);
    EXPECT_EQ(static_cast<int>(kept), -7);
}

TEST_F(SurfaceTest, IsoCurvesAndNodesDependOnTheKind) {
    auto* iso = stub::make<kxLine_w>();
    stub::script("kxBsurface_w::makeIsoCurve").returnsHandle(iso);
    stub::script("kxSurface_w::makeIsoCurve").returnsHandle(iso);
    EXPECT_EQ(static_cast<void*>(spline->makeIsoCurve(1, 0.5)), static_cast<void*>(iso));
    EXPECT_EQ(stub::count("kxBsurface_w::makeIsoCurve"), 1);
    // Checked before the cylinder's turn, so it shows that the spline call alone never reached the
    // general function.
    EXPECT_EQ(stub::count("kxSurface_w::makeIsoCurve"), 0);
    EXPECT_EQ(static_cast<void*>(surface->makeIsoCurve(0, 0.25)), static_cast<void*>(iso));
    const stub::Call general = only("kxSurface_w::makeIsoCurve");
    EXPECT_EQ(general.args.at(0).i, 0);
    EXPECT_EQ(general.args.at(1).d, 0.25);
    // The general function has a third parameter that the wrapper fills with null.
    EXPECT_EQ(general.args.at(2).p, nullptr);

    // Inserting a node makes sense for a B-surface alone; another kind gets 0 and the core is not
    // called.
    EXPECT_EQ(surface->insertNodeInBSurf(1, 0.5, 2), 0) << "a cylinder";
    EXPECT_EQ(stub::count("kxBsurface_w::insertNode"), 0);
    stub::script("kxBsurface_w::insertNode").returns(6);
    EXPECT_EQ(spline->insertNodeInBSurf(1, 0.5, 2), 6);
    const stub::Call node = only("kxBsurface_w::insertNode");
    EXPECT_EQ(node.args.at(0).i, 1);
    EXPECT_EQ(node.args.at(1).d, 0.5);
    EXPECT_EQ(node.args.at(2).i, 2);
    // A fixed trailing 0 follows the caller's three arguments, while the core's answer 6 comes
    // back unreduced.
    EXPECT_EQ(node.args.at(3).i, 0);
}

}  // namespace
}  // namespace nwkxtest
