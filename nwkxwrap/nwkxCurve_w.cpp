/*
 * Creates, evaluates and takes apart curves through the core, converting between its point and
 * vector classes and the caller's plain arrays of doubles. Core answers generally land in local
 * objects first and are copied out once the call has succeeded, so a failed evaluation leaves the
 * caller's coordinates alone. Type-specific readers recast the same handle to a line, circle,
 * ellipse or spline without checking it, so the caller must know the curve's kind beforehand.
 * Arrays returned by getBCurveData and tesselate are allocated here and belong to the caller.
 */
#include "nwkxCurve_w.h"

#include "nwkxCore.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::toPoint;
using nwkx::detail::toUnit;
using nwkx::detail::toVector;
using nwkx::detail::wrap;

namespace {

kxCurve_w* self(nwkxCurve_w* c) { return core<kxCurve_w>(c); }

// evaluate() holds the point and nine derivatives for the core.
constexpr int kMaxDerivativeOrder = 9;
// Fitting tolerance of the add-in's splines.
constexpr double kSplineFitTolerance = 1.0e-7;

}  // namespace

nwkxCurve_w* nwkxCurve_w::createLine(double point[3], double direction[3]) {
    return wrap<nwkxCurve_w>(kxLine_w::make(toPoint(point), toUnit(direction)));
}

// The core takes centre, normal, then radius, so the order differs from this signature.
nwkxCurve_w* nwkxCurve_w::createCircle(double radius, double centre[3], double normal[3]) {
    return wrap<nwkxCurve_w>(
        kxCircle_w::make(toPoint(centre), toUnit(normal), radius, nullptr, nullptr));
}

nwkxCurve_w* nwkxCurve_w::makeBCurve(int a, int b, int c, int d, double* first, double* second) {
    return wrap<nwkxCurve_w>(kxBcurve_w::make(a, b, c, d, first, second));
}

nwkxCurve_w* nwkxCurve_w::makeSPCurve(nwkxSurface_w* surface, nwkxCurve_w* curve2d) {
    int scratch = 0;
    return wrap<nwkxCurve_w>(
        kxSpcurve_w::make(core<kxSurface_w>(surface), self(curve2d), &scratch));
}

// Points are packed as x, y, z, so a count of 4 reads 12 doubles. Either tangent may be null,
// independently of the other.
nwkxCurve_w* nwkxCurve_w::makeSplineCurve(int count, double* points, double* startTangent,
                                          double* endTangent, double* extra) {
    if (!points) return nullptr;
    vqVector_c start;
    vqVector_c end;
    if (startTangent) start = toVector(startTangent);
    if (endTangent) end = toVector(endTangent);
    suDynamicArray<vqPoint_c> fitted;
    for (int i = 0; i < count; ++i) fitted.Add(toPoint(points + 3 * i));
    int scratchCount = 0;
    int* scratchInts = nullptr;
    // A missing tangent must reach the core as null; passing the default vector instead would look
    // like a tangent the caller had asked for.
    kxCurve_w* spline = kxSpline_w::makeByFitting(
        fitted, kSplineFitTolerance, startTangent ? &start : nullptr, endTangent ? &end : nullptr,
        extra, &scratchCount, nullptr, &scratchInts, nullptr);
    // The fit's scratch array is the core's and nobody else holds it.
    kx_MemoryFree(scratchInts);
    return wrap<nwkxCurve_w>(spline);
}

// The caller's array must hold 3 * (order + 1) doubles. For order 2 that is 9: the point at 0 to
// 2, the first derivative at 3 to 5 and the second at 6 to 8.
int nwkxCurve_w::evaluate(double t, int order, double* values) {
    // Ten points are held for the core; a higher order would overrun them.
    if (order > kMaxDerivativeOrder) return 0;
    vqPoint_c points[kMaxDerivativeOrder + 1];
    // Only a result of exactly 1 counts as success; otherwise the caller's values stay as they
    // were.
    if (self(this)->evaluate(t, order, points, nullptr, nullptr) != 1) return 0;
    for (int i = 0; i <= order; ++i) copyOut(points[i], values + 3 * i);
    return 1;
}

// Asks for order 0, the point alone, plus the unit tangent. Either output array may be null,
// because copyOut skips it.
int nwkxCurve_w::evaluate(double t, double point[3], double tangent[3]) {
    vqPoint_c p;
    vqUnitVector_c tangentAt;
    if (self(this)->evaluate(t, 0, &p, &tangentAt, nullptr) != 1) return 0;
    copyOut(p, point);
    copyOut(tangentAt, tangent);
    return 1;
}

int nwkxCurve_w::evaluateCurvature(double t, double* curvature, double first[3],
                                   double second[3], double third[3], int* flag) {
    vqUnitVector_c u1;
    vqUnitVector_c u2;
    vqUnitVector_c u3;
    // The curvature pointer is dereferenced for the call and must not be null, while the three
    // vector arrays may be. Any nonzero result counts as success here and is returned unchanged.
    const int result = self(this)->evaluateCurvature(t, &u1, &u2, &u3, *curvature, flag);
    if (result) {
        copyOut(u1, first);
        copyOut(u2, second);
        copyOut(u3, third);
    }
    return result;
}

// Returns the core's count, not its status, so a failed call and a search that finds nothing both
// give 0.
int nwkxCurve_w::findMinRadius(double* a, double* b, double point[3], double* c) {
    int count = 0;
    vqPoint_c p;
    if (self(this)->findMinRadius(a, &count, b, &p, c) != 1) return 0;
    copyOut(p, point);
    return count;
}

int nwkxCurve_w::getParam(double point[3], double* t) {
    return self(this)->getParam(toPoint(point), t);
}

int nwkxCurve_w::getParamBound(double first[3], double second[3], double* range) {
    return self(this)->getParamBound(toPoint(first), toPoint(second), range);
}

int nwkxCurve_w::getInterval(double* interval) { return self(this)->getInterval(interval); }

int nwkxCurve_w::getEndParams(double* params, int* a, int* b, int* c, int* d) {
    return self(this)->getEndParams(params, a, b, c, d);
}

double nwkxCurve_w::getLengthByParams(double t1, double t2) {
    return self(this)->getLengthByParams2(t1, t2, nullptr);
}

int nwkxCurve_w::getNearestPointOnSpline(double point[3], double* t, double nearest[3],
                                         double* distance) {
    // The point is read before the core is called and the nearest position is the purpose of the
    // call, so both are required. The parameter and distance pointers go to the core as given.
    if (!point || !nearest) return 0;
    vqPoint_c p;
    const int result = self(this)->getNearestPt(toPoint(point), t, &p, distance);
    if (result) copyOut(p, nearest);
    return result;
}

int nwkxCurve_w::getSplinePtCoords(double t, double point[3]) {
    vqPoint_c p;
    if (!self(this)->getParamPnt(t, &p, nullptr, nullptr, nullptr)) return 0;
    copyOut(p, point);
    return 1;
}

// Takes a curve parameter, not an x coordinate, and returns the y of the point there: a point at
// (2, 5, 0) gives 5. A failed evaluation gives 0.0, which cannot be told from a real y of zero.
double nwkxCurve_w::getSplineValue(double t) {
    vqPoint_c p;
    return self(this)->getParamPnt(t, &p, nullptr, nullptr, nullptr) ? p.y() : 0.0;
}

int nwkxCurve_w::getLineData(double point[3], double direction[3]) {
    vqPoint_c p;
    vqUnitVector_c along;
    const int result = core<kxLine_w>(this)->getData(&p, &along);
    if (result) {
        copyOut(p, point);
        copyOut(along, direction);
    }
    return result;
}

int nwkxCurve_w::getCircleData(double* radius, double centre[3], double normal[3]) {
    vqPoint_c c;
    vqUnitVector_c n;
    core<kxCircle_w>(this)->getData(radius, &c, &n, nullptr);
    copyOut(c, centre);
    copyOut(n, normal);
    return 1;
}

int nwkxCurve_w::getEllipseData(double* a, double* b, double centre[3], double axis1[3],
                                double axis2[3]) {
    // The core gives this centre as a vector rather than a point; copyOut accepts both.
    vqVector_c c;
    vqUnitVector_c u1;
    vqUnitVector_c u2;
    if (core<kxEllipse_w>(this)->getData(a, b, &c, &u1, &u2) != 1) return 0;
    copyOut(c, centre);
    copyOut(u1, axis1);
    copyOut(u2, axis2);
    return 1;
}

// Fills info with three integers and a flag reduced to 0 or 1, then, if both total and values are
// given, one array joining the core's two lists. The caller releases that array with delete[].
int nwkxCurve_w::getBCurveData(int info[4], int* total, double** values) {
    int p = 0;
    int q = 0;
    int r = 0;
    int flag = 0;
    kxRealList_c first;
    kxRealList_c second;
    if (core<kxBcurve_w>(this)->getDataOld(1, &p, &q, &r, first, second, &flag) != 1) return 0;
    info[0] = p;
    info[1] = q;
    info[2] = r;
    info[3] = flag ? 1 : 0;
    if (total && values) {
        // The size of the leading block depends on the kernel and the flag. With p = 3, q = 4, r =
        // 5 it is 9, or 6 when the kernel test holds and the flag is set. The trailing block is p
        // * r = 15, so the totals are 24 or 21.
        const int leading = kx_IsKernelBrakern() ? (flag ? r + 1 : r + q) : q + r;
        const int trailing = p * r;
        *total = trailing + leading;
        const int size = *total > 0 ? *total : 0;
        // Values the core's lists do not hold read as 0 rather than past their end.
        auto at = [](const kxRealList_c& list, int i) { return i < list.count() ? list[i] : 0.0; };
        *values = new double[static_cast<unsigned>(size)];
        // The core's second list comes first in the output. With a leading size of 9, entries 0 to
        // 8 come from the second list and entry 9 is element 0 of the first.
        for (int i = 0; i < size; ++i) {
            (*values)[i] = i < leading ? at(second, i) : at(first, i - leading);
        }
    }
    return 1;
}

nwkxCurve_w* nwkxCurve_w::getSPCurveData(nwkxSurface_w** surface) {
    return wrap<nwkxCurve_w>(
        core<kxSpcurve_w>(this)->getData(reinterpret_cast<kxSurface_w**>(surface)));
}

int nwkxCurve_w::insertKnotInBCurve(double t) {
    core<kxBcurve_w>(this)->insertKnot(t, nullptr, nullptr, nullptr);
    return 1;
}

int nwkxCurve_w::tesselate(double range[2], double** points, double** params, double a, double b) {
    suDynamicArray<vqPoint_c> at;
    suDynamicArray<double> along;
    // An output the caller does not want is passed as null, so the core is not asked to fill it.
    const int count = self(this)->tesselate(range[0], range[1], points ? &at : nullptr,
                                            params ? &along : nullptr, a, b);
    // Zero or a negative result is returned before anything is allocated, so the caller must not
    // read or free the arrays then.
    if (count <= 0) return count;
    const auto n = static_cast<unsigned>(count);
    // Entries the core did not fill read as 0 rather than past its arrays.
    if (points) {
        *points = new double[3 * n];
        // Each point takes three doubles, so point 2 starts at index 6 of the array.
        for (int i = 0; i < count; ++i) {
            copyOut(i < at.GetSize() ? at[i] : vqPoint_c(), *points + 3 * i);
        }
    }
    if (params) {
        *params = new double[n];
        for (int i = 0; i < count; ++i) (*params)[i] = i < along.GetSize() ? along[i] : 0.0;
    }
    return count;
}
