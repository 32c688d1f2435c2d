// Curves: construction, evaluation, queries, defining data and tessellation.
#include "nwkxwrap.h"
#include "nwkxwrap/support/KxFixture.h"

namespace nwkxtest {
namespace {

// Drives the curve wrapper nwkxCurve_w against a stubbed core: a test scripts what a core function
// returns and writes to its outputs, calls the wrapper, then compares the caller's variables and
// the recorded core arguments. Script output slots are numbered from the first output, not from
// the first argument, so slot 3 of evaluateCurvature is argument 4. gtest builds a new fixture for
// each test, so curve is a new B-curve handle every time, and tests for other kinds make their
// own. Buffers often start at markers such as -1 or 9, because much of the contract is about when
// caller memory must stay untouched.
class CurveTest : public KxTest {
protected:
    nwkxCurve_w* curve = entity<nwkxCurve_w, kxBcurve_w>();
};

TEST_F(CurveTest, Construction) {
    double point[3] = {1, 2, 3}, direction[3] = {0, 1, 0};
    // The line is kept because makeSPCurve takes it as its curve further down.
    nwkxCurve_w* line = nwkxCurve_w::createLine(point, direction);
    EXPECT_EQ(reinterpret_cast<nwkxEnt_w*>(line)->identity(), nwkxEnt_w::lineType());
    const stub::Call l = only("kxLine_w::make");
    EXPECT_EQ(l.args.at(0).v, xyz(point));
    EXPECT_EQ(l.args.at(1).v, xyz(direction));

    // The wrapper takes the radius first, but the core takes it third, after the point and
    // direction, so 4.0 must turn up as argument 2. The two trailing core arguments have no
    // counterpart in the wrapper and go in as null.
    nwkxCurve_w::createCircle(4.0, point, direction);
    const stub::Call c = only("kxCircle_w::make");
    EXPECT_EQ(c.args.at(0).v, xyz(point));
    EXPECT_EQ(c.args.at(1).v, xyz(direction));
    EXPECT_EQ(c.args.at(2).d, 4.0);
    EXPECT_EQ(c.args.at(3).p, nullptr);
    EXPECT_EQ(c.args.at(4).p, nullptr);

    // Unlike points and directions, which are compared by value, the knot and pole arrays must
    // reach the core by address, without a copy.
    double knots[2] = {}, poles[2] = {};
    nwkxCurve_w::makeBCurve(1, 2, 3, 4, knots, poles);
    const stub::Call b = only("kxBcurve_w::make");
    EXPECT_EQ(b.args.at(3).i, 4);
    EXPECT_EQ(b.args.at(4).p, static_cast<const void*>(knots));
    EXPECT_EQ(b.args.at(5).p, static_cast<const void*>(poles));

    auto* surface = entity<nwkxSurface_w, kxPlane_w>();
    nwkxCurve_w::makeSPCurve(surface, line);
    const stub::Call s = only("kxSpcurve_w::make");
    EXPECT_EQ(s.args.at(0).p, static_cast<const void*>(surface));
    EXPECT_EQ(s.args.at(1).p, static_cast<const void*>(line));
    // The caller supplies no third argument here, so the non-null pointer has to come from the
    // wrapper itself.
    EXPECT_NE(s.args.at(2).p, nullptr);
}

// A null point array ends the call before the core is reached, even though the count says 3.
TEST_F(CurveTest, SplineFitWithoutPointsIsNull) {
    EXPECT_EQ(nwkxCurve_w::makeSplineCurve(3, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(stub::calls().empty());
}

TEST_F(CurveTest, SplineFitPassesPointsTangentsAndTolerance) {
    double points[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    double start[3] = {1, 0, 0};
    double extra = 0.5;
    // Slot 1 makes the core hand out an integer array that makeSplineCurve does not pass on to its
    // caller. The wrapper is therefore the one that has to free it, which the freed block count at
    // the end confirms.
    stub::script("kxSpline_w::makeByFitting").out(1, stub::ints({3, 4}));
    EXPECT_NE(nwkxCurve_w::makeSplineCurve(3, points, start, nullptr, &extra), nullptr);
    const stub::Call call = only("kxSpline_w::makeByFitting");
    // The count of 3 means points, so nine doubles are passed on.
    EXPECT_EQ(call.args.at(0).v, std::vector<double>(points, points + 9));
    // The tolerance is not a parameter of makeSplineCurve; the wrapper supplies this fixed value.
    EXPECT_EQ(call.args.at(1).d, 1.0e-7);
    EXPECT_EQ(call.args.at(2).v, xyz(start));
    EXPECT_EQ(call.args.at(3).p, nullptr) << "no end tangent";
    EXPECT_EQ(call.args.at(4).p, static_cast<const void*>(&extra));
    EXPECT_EQ(call.args.at(6).p, nullptr);
    EXPECT_EQ(call.args.at(8).p, nullptr);
    EXPECT_EQ(stub::freedBlocks(), 1u) << "the fit's scratch array goes back";
}

// The wrapper copies 3 * (order + 1) doubles: 3 for order 0, 9 for order 2 and 30 for order 9. The
// buffer holds 33, so even the highest order leaves three markers that would show a copy running
// too far.
TEST_F(CurveTest, EvaluateCopiesOrderPlusOnePoints) {
    std::vector<double> derivatives;
    // Each value equals its index, so a shifted or reordered copy shows up at once. Thirty values
    // are exactly what order 9 needs.
    for (int i = 0; i < 30; ++i) derivatives.push_back(i);
    for (int order : {0, 2, 9}) {
        // Clears the previous order's call, so that the one inspected below belongs to this order.
        stub::reset();
        stub::script("kxCurve_w::evaluate").returns(1).out(0, stub::reals(derivatives));
        double values[33];
        std::fill(std::begin(values), std::end(values), -1.0);
        EXPECT_EQ(curve->evaluate(0.5, order, values), 1);
        for (int i = 0; i < 33; ++i) {
            EXPECT_EQ(values[i], i < 3 * (order + 1) ? i : -1.0) << order << ":" << i;
        }
        const stub::Call call = only("kxCurve_w::evaluate");
        EXPECT_EQ(call.args.at(0).d, 0.5);
        EXPECT_EQ(call.args.at(1).i, order);
        EXPECT_EQ(call.args.at(3).p, nullptr);
        EXPECT_EQ(call.args.at(4).p, nullptr);
    }
}

// Order 9 is the last one accepted. For order 10 the result is 0, the core is not called and the
// caller's buffer is not written, which is why three doubles are enough here.
TEST_F(CurveTest, EvaluateAboveOrderNineRefuses) {
    double values[3] = {-1, -1, -1};
    EXPECT_EQ(curve->evaluate(0.5, 10, values), 0);
    EXPECT_TRUE(stub::calls().empty());
    EXPECT_EQ(values[0], -1);
}

TEST_F(CurveTest, EvaluateNeedsExactlyOne) {
    // A core result of 2 is nonzero but still counts as failure: both overloads return 0 and drop
    // the scripted point instead of copying it.
    stub::script("kxCurve_w::evaluate").returns(2).out(0, stub::reals({1, 2, 3}));
    double values[3] = {-1, -1, -1};
    EXPECT_EQ(curve->evaluate(0.5, 0, values), 0);
    EXPECT_EQ(values[0], -1);
    double point[3] = {-1, -1, -1}, tangent[3] = {-1, -1, -1};
    EXPECT_EQ(curve->evaluate(0.5, point, tangent), 0);
    EXPECT_EQ(point[0], -1);
}

TEST_F(CurveTest, EvaluatePointAndTangent) {
    stub::script("kxCurve_w::evaluate")
        .returns(1)
        .out(0, stub::reals({1, 2, 3}))
        .out(1, stub::reals({0, 0, 1}));
    double point[3] = {}, tangent[3] = {};
    EXPECT_EQ(curve->evaluate(0.25, point, tangent), 1);
    EXPECT_EQ(xyz(point), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(tangent), (std::vector<double>{0, 0, 1}));
    // Either output may be null without changing the result.
    EXPECT_EQ(curve->evaluate(0.25, nullptr, tangent), 1);
    EXPECT_EQ(curve->evaluate(0.25, point, nullptr), 1);
    const stub::Call call = stub::last("kxCurve_w::evaluate");
    // The order stays 0 although a tangent is wanted, because the tangent has its own core
    // argument. That argument is non-null even in this last call, where the caller passed no
    // tangent, so the wrapper brings its own storage for it.
    EXPECT_EQ(call.args.at(1).i, 0);
    EXPECT_NE(call.args.at(3).p, nullptr);
}

// The core's result comes back unchanged, here 3 and then 0, unlike evaluate, which accepts just
// 1. Curvature and flag go to the core as the caller's own pointers, whereas the vectors are
// copied afterwards and only when the result allows it.
TEST_F(CurveTest, CurvaturePassesTheCallersValueThrough) {
    double curvature = 0.0;
    int flag = 0;
    double first[3] = {}, second[3] = {9, 9, 9};
    stub::script("kxCurve_w::evaluateCurvature")
        .returns(3)
        .out(0, stub::reals({1, 0, 0}))
        .out(3, stub::reals({0.125}))
        .out(4, stub::ints({1}));
    EXPECT_EQ(curve->evaluateCurvature(2.0, &curvature, first, nullptr, nullptr, &flag), 3);
    EXPECT_EQ(curvature, 0.125);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(xyz(first), (std::vector<double>{1, 0, 0}));
    const stub::Call call = only("kxCurve_w::evaluateCurvature");
    EXPECT_EQ(call.args.at(4).p, static_cast<const void*>(&curvature));
    EXPECT_EQ(call.args.at(5).p, static_cast<const void*>(&flag));

    // Slot 1 feeds the second vector. With result 0 its 1s must not replace the 9s.
    stub::script("kxCurve_w::evaluateCurvature").returns(0).out(1, stub::reals({1, 1, 1}));
    EXPECT_EQ(curve->evaluateCurvature(2.0, &curvature, nullptr, second, nullptr, &flag), 0);
    EXPECT_EQ(second[0], 9);
}

// The returned number is the count from output slot 1, not the core's result. Result 1 with count
// 4 gives 4, while result 2 with the same count gives 0 and leaves the point alone.
TEST_F(CurveTest, MinRadiusCountNeedsExactlyOne) {
    stub::script("kxCurve_w::findMinRadius")
        .returns(1)
        .out(1, stub::ints({4}))
        .out(3, stub::reals({1, 2, 3}));
    double a = 0, b = 0, c = 0, point[3] = {};
    EXPECT_EQ(curve->findMinRadius(&a, &b, point, &c), 4);
    EXPECT_EQ(xyz(point), (std::vector<double>{1, 2, 3}));

    stub::script("kxCurve_w::findMinRadius")
        .returns(2)
        .out(1, stub::ints({4}))
        .out(3, stub::reals({7, 7, 7}));
    double kept[3] = {9, 9, 9};
    EXPECT_EQ(curve->findMinRadius(&a, &b, kept, &c), 0);
    EXPECT_EQ(kept[0], 9);
    // A null point is accepted too; the answer is still 0 because the script with result 2 stays
    // in force.
    EXPECT_EQ(curve->findMinRadius(&a, &b, nullptr, &c), 0);
}

// Results such as 5 and -1 are passed on as they are, not reduced to 0 or 1.
TEST_F(CurveTest, ParameterQueriesAreForwarded) {
    double point[3] = {1, 2, 3}, other[3] = {4, 5, 6}, t = 0, range[2] = {}, params[2] = {};
    int a = 0, b = 0, c = 0, d = 0;
    stub::script("kxCurve_w::getParam").returns(5).out(0, stub::reals({0.5}));
    EXPECT_EQ(curve->getParam(point, &t), 5);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(only("kxCurve_w::getParam").args.at(0).v, xyz(point));

    stub::script("kxCurve_w::getParamBound").returns(-1).out(0, stub::reals({0, 2}));
    EXPECT_EQ(curve->getParamBound(point, other, range), -1);
    EXPECT_EQ(range[1], 2);
    EXPECT_EQ(only("kxCurve_w::getParamBound").args.at(1).v, xyz(other));

    stub::script("kxCurve_w::getInterval").returns(2).out(0, stub::reals({-1, 1}));
    EXPECT_EQ(curve->getInterval(range), 2);
    EXPECT_EQ(range[0], -1);

    // Slot 4 is the last of the five outputs, so the 8 has to land in d and not in one of the
    // other integers.
    stub::script("kxCurve_w::getEndParams").returns(3).out(4, stub::ints({8}));
    EXPECT_EQ(curve->getEndParams(params, &a, &b, &c, &d), 3);
    EXPECT_EQ(d, 8);

    // The shorter wrapper call maps to the core's getLengthByParams2, with null for the extra
    // third argument.
    stub::script("kxCurve_w::getLengthByParams2").returnsReal(3.5);
    EXPECT_EQ(curve->getLengthByParams(0.0, 1.0), 3.5);
    const stub::Call len = only("kxCurve_w::getLengthByParams2");
    EXPECT_EQ(len.args.at(1).d, 1.0);
    EXPECT_EQ(len.args.at(2).p, nullptr);
}

// The input point and the nearest point are both required; if either is null the result is 0 and
// the core is not called.
TEST_F(CurveTest, NearestPointNeedsBothPoints) {
    double point[3] = {1, 1, 1}, nearest[3] = {}, t = 0, distance = 0;
    EXPECT_EQ(curve->getNearestPointOnSpline(nullptr, &t, nearest, &distance), 0);
    EXPECT_EQ(curve->getNearestPointOnSpline(point, &t, nullptr, &distance), 0);
    EXPECT_TRUE(stub::calls().empty());

    stub::script("kxCurve_w::getNearestPt").returns(2).out(1, stub::reals({1, 0, 1}));
    EXPECT_EQ(curve->getNearestPointOnSpline(point, &t, nearest, &distance), 2);
    EXPECT_EQ(xyz(nearest), (std::vector<double>{1, 0, 1}));
    // With result 0 the 5s are dropped, so nearest keeps the 1 from the successful call before.
    stub::script("kxCurve_w::getNearestPt").returns(0).out(1, stub::reals({5, 5, 5}));
    EXPECT_EQ(curve->getNearestPointOnSpline(point, &t, nearest, &distance), 0);
    EXPECT_EQ(nearest[0], 1);
}

// Two wrapper methods share one core function. getSplinePtCoords turns the core's 4 into 1, and
// getSplineValue returns the middle coordinate, 2.0 out of {1, 2, 3}. On core result 0 the first
// leaves the point alone and the second returns 0.0.
TEST_F(CurveTest, SplinePointAndValue) {
    stub::script("kxCurve_w::getParamPnt").returns(4).out(0, stub::reals({1, 2, 3}));
    double point[3] = {};
    EXPECT_EQ(curve->getSplinePtCoords(0.3, point), 1);
    EXPECT_EQ(xyz(point), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(curve->getSplineValue(0.3), 2.0);
    const stub::Call call = stub::last("kxCurve_w::getParamPnt");
    EXPECT_EQ(call.args.at(0).d, 0.3);
    EXPECT_EQ(call.args.at(2).p, nullptr);

    stub::script("kxCurve_w::getParamPnt").returns(0).out(0, stub::reals({1, 2, 3}));
    double kept[3] = {9, 9, 9};
    EXPECT_EQ(curve->getSplinePtCoords(0.3, kept), 0);
    EXPECT_EQ(kept[0], 9);
    EXPECT_EQ(curve->getSplineValue(0.3), 0.0);
}

// The two getters judge success differently. Line data is copied for the nonzero result 2, which
// is also returned, while ellipse data needs exactly 1 and turns a 2 into 0.
TEST_F(CurveTest, LineAndEllipseDataOnSuccess) {
    auto* line = entity<nwkxCurve_w, kxLine_w>();
    stub::script("kxLine_w::getData")
        .returns(2)
        .out(0, stub::reals({1, 2, 3}))
        .out(1, stub::reals({0, 1, 0}));
    double p[3] = {}, d[3] = {};
    EXPECT_EQ(line->getLineData(p, d), 2);
    EXPECT_EQ(xyz(d), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(line->getLineData(nullptr, d), 2);
    stub::script("kxLine_w::getData").returns(0).out(0, stub::reals({5, 5, 5}));
    EXPECT_EQ(line->getLineData(p, nullptr), 0);
    // Still the 1 from the first call, since a result of 0 must not copy the scripted 5s.
    EXPECT_EQ(p[0], 1);

    auto* ellipse = entity<nwkxCurve_w, kxEllipse_w>();
    double a = 0, b = 0, c[3] = {}, u1[3] = {}, u2[3] = {9, 9, 9};
    stub::script("kxEllipse_w::getData")
        .returns(1)
        .out(0, stub::reals({3}))
        .out(2, stub::reals({1, 1, 1}))
        .out(3, stub::reals({1, 0, 0}));
    EXPECT_EQ(ellipse->getEllipseData(&a, &b, c, u1, nullptr), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(xyz(c), (std::vector<double>{1, 1, 1}));
    stub::script("kxEllipse_w::getData").returns(2).out(3, stub::reals({7, 7, 7}));
    EXPECT_EQ(ellipse->getEllipseData(&a, &b, c, u2, nullptr), 0);
    EXPECT_EQ(u2[0], 9);
}

TEST_F(CurveTest, CircleDataIsAlwaysOne) {
    // Even for a handle that is not a circle and a core that reports nothing.
    auto* line = entity<nwkxCurve_w, kxLine_w>();
    // Only the centre, slot 1, is scripted. The normal is still overwritten, which shows that the
    // copy does not depend on the core's result of 0.
    stub::script("kxCircle_w::getData").returns(0).out(1, stub::reals({1, 2, 3}));
    double radius = -1, centre[3] = {}, normal[3] = {9, 9, 9};
    EXPECT_EQ(line->getCircleData(&radius, centre, normal), 1);
    EXPECT_EQ(xyz(centre), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(xyz(normal), (std::vector<double>{0, 0, 1})) << "the core's unit default";
    EXPECT_EQ(only("kxCircle_w::getData").args.at(0).p, static_cast<const void*>(&radius));
    EXPECT_EQ(line->getCircleData(&radius, nullptr, nullptr), 1);
}

// The B-curve value layout for each kernel and flag; computed here by hand.
TEST_F(CurveTest, BCurveDataLayout) {
    // The three sizes differ, so a swap among the info entries cannot pass unnoticed.
    const int p = 2, q = 3, r = 4;
    std::vector<double> first, second;
    for (int i = 0; i < p * r; ++i) first.push_back(100 + i);
    for (int i = 0; i < 8; ++i) second.push_back(i);
    // leading is how many values of the second list go in front. It is 5 only when the kernel
    // query answers 1 and the flag is set, and 7 otherwise. With p * r = 8 the totals are 13 and
    // 15.
    const struct {
        bool alternative;
        int flag;
        int leading;
    } rows[] = {{false, 0, 7}, {false, 1, 7}, {true, 1, 5}, {true, 0, 7}};
    for (const auto& row : rows) {
        stub::reset();
        stub::script("kx_IsKernelBrakern").returns(row.alternative ? 1 : 0);
        // A set flag leaves the core as 6 but must reach info[3] as 1.
        stub::script("kxBcurve_w::getDataOld")
            .returns(1)
            .out(0, stub::ints({p}))
            .out(1, stub::ints({q}))
            .out(2, stub::ints({r}))
            .out(3, stub::reals(first))
            .out(4, stub::reals(second))
            .out(5, stub::ints({row.flag ? 6 : 0}));
        int info[4] = {};
        int total = 0;
        double* values = nullptr;
        ASSERT_EQ(curve->getBCurveData(info, &total, &values), 1);
        EXPECT_EQ(std::vector<int>(info, info + 4), (std::vector<int>{p, q, r, row.flag}));
        ASSERT_EQ(total, p * r + row.leading);
        // The second list comes first in the result, cut to leading values, and the complete first
        // list follows it. The 100 offset keeps the two apart.
        for (int i = 0; i < row.leading; ++i) EXPECT_EQ(values[i], i);
        for (int i = 0; i < p * r; ++i) EXPECT_EQ(values[row.leading + i], 100 + i);
        // The array is not one of the core's blocks, so it is released with delete[] and not with
        // nwkx_MemoryFree.
        EXPECT_FALSE(stub::isLive(values));
        delete[] values;
        const stub::Call call = only("kxBcurve_w::getDataOld");
        EXPECT_EQ(call.args.at(0).i, 1);
        EXPECT_EQ(call.args.at(4).i, 0) << "empty first list";
        EXPECT_EQ(call.args.at(5).i, 0) << "empty second list";
    }
}

// A null total means that no values are wanted: info is still filled, values stays null, and the
// kernel query, which matters just for the layout, is skipped. Entries 1 and 3 are unscripted and
// read 0.
TEST_F(CurveTest, BCurveDataWithoutValuesOnlyFillsInfo) {
    stub::script("kxBcurve_w::getDataOld").returns(1).out(0, stub::ints({2})).out(2, stub::ints({3}));
    int info[4] = {-1, -1, -1, -1};
    double* values = nullptr;
    EXPECT_EQ(curve->getBCurveData(info, nullptr, &values), 1);
    EXPECT_EQ(std::vector<int>(info, info + 4), (std::vector<int>{2, 0, 3, 0}));
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(stub::count("kx_IsKernelBrakern"), 0);

    // Result 2 counts as failure here, so neither info nor total may change.
    stub::script("kxBcurve_w::getDataOld").returns(2).out(0, stub::ints({5}));
    int kept[4] = {-1, -1, -1, -1};
    int total = -1;
    EXPECT_EQ(curve->getBCurveData(kept, &total, &values), 0);
    EXPECT_EQ(kept[0], -1);
    EXPECT_EQ(total, -1);
}

TEST_F(CurveTest, CurveOnSurfaceAndKnots) {
    auto* sp = entity<nwkxCurve_w, kxSpcurve_w>();
    auto* surface = stub::make<kxPlane_w>();
    auto* c2d = stub::make<kxLine_w>();
    stub::script("kxSpcurve_w::getData").returnsHandle(c2d).out(0, stub::handles({surface}));
    nwkxSurface_w* s = nullptr;
    // Wrapper and core handle types differ, so they are compared as void*: the same address has to
    // come out.
    EXPECT_EQ(static_cast<void*>(sp->getSPCurveData(&s)), static_cast<void*>(c2d));
    EXPECT_EQ(static_cast<void*>(s), static_cast<void*>(surface));

    stub::script("kxBcurve_w::insertKnot").returns(0);
    // The caller gets 1 although the core answered 0, so the core's result is not what is
    // returned.
    EXPECT_EQ(curve->insertKnotInBCurve(0.5), 1);
    const stub::Call knot = only("kxBcurve_w::insertKnot");
    EXPECT_EQ(knot.args.at(0).d, 0.5);
    EXPECT_EQ(knot.args.at(1).p, nullptr);
}

// Two points give six coordinates and two parameters. Both arrays are new ones made by the wrapper
// and belong to the caller, hence delete[]. The range array is split into two separate core
// arguments.
TEST_F(CurveTest, TessellationBuildsNewArrays) {
    stub::script("kxCurve_w::tesselate")
        .returns(2)
        .out(0, stub::reals({0, 0, 0, 1, 2, 3}))
        .out(1, stub::reals({0.0, 1.0}));
    double range[2] = {0, 1};
    double* points = nullptr;
    double* params = nullptr;
    EXPECT_EQ(curve->tesselate(range, &points, &params, 0.01, 0.1), 2);
    EXPECT_EQ(std::vector<double>(points, points + 6), (std::vector<double>{0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(params[1], 1.0);
    EXPECT_FALSE(stub::isLive(points));
    delete[] points;
    delete[] params;
    const stub::Call call = only("kxCurve_w::tesselate");
    EXPECT_EQ(call.args.at(0).d, 0.0);
    EXPECT_EQ(call.args.at(1).d, 1.0);
    EXPECT_EQ(call.args.at(4).d, 0.01);
    EXPECT_EQ(call.args.at(5).d, 0.1);
}

TEST_F(CurveTest, TessellationWithoutOutputsOrPoints) {
    stub::script("kxCurve_w::tesselate").returns(5).out(0, stub::reals({1, 1, 1}));
    double range[2] = {0, 1};
    // Null outputs are passed to the core as null, and its count of 5 is still returned.
    EXPECT_EQ(curve->tesselate(range, nullptr, nullptr, 0, 0), 5);
    const stub::Call call = only("kxCurve_w::tesselate");
    EXPECT_EQ(call.args.at(2).p, nullptr);
    EXPECT_EQ(call.args.at(3).p, nullptr);

    // A zero or negative count is returned as it is, and no arrays are made. The fake pointers are
    // mere markers that must come back unchanged and are not dereferenced here.
    for (int count : {0, -2}) {
        stub::script("kxCurve_w::tesselate").returns(count).out(0, stub::reals({1, 1, 1}));
        double* points = fake<double>(0xb0);
        double* params = fake<double>(0xb1);
        EXPECT_EQ(curve->tesselate(range, &points, &params, 0, 0), count);
        EXPECT_EQ(points, fake<double>(0xb0));
        EXPECT_EQ(params, fake<double>(0xb1));
    }
}

}  // namespace
}  // namespace nwkxtest
