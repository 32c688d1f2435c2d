/*
 * Implements points, curves and surfaces as recorded calls answered from scripts; no geometry is
 * evaluated. A query builds an Entry from its arguments, fills its outputs from slots numbered in
 * output order and returns the scripted status. Factories named make return the scripted handle or
 * else a new entity, while getters that lead to another entity return null without a script. Only
 * a kxPoint_w keeps the values it was made from, so the data of other entities must be scripted
 * separately from their creation.
 */
#include "kxGeometry.h"

#include <vector>

#include "kxArena.h"
#include "kxLists.h"
#include "kxStub.h"

using kxcore::stub::Arg;
using kxcore::stub::Entry;

namespace {

// The fallback is an argument, so it is built before the script is consulted: a new T is made on
// each call, even when the scripted handle is what comes back.
template <class T>
T* made(const Entry& e) {
    return e.handleAs<T>(kxcore::stub::make<T>());
}

// Writes both parameters or neither: a slot with fewer than two reals leaves dst as the caller
// passed it.
void putParam(const Entry& e, int n, kxSurfaceParam_c* dst) {
    if (const auto* o = e.slot(n); o && dst && o->reals.size() >= 2) {
        dst->set(o->reals[0], o->reals[1]);
    }
}

}  // namespace

// ---- points ----------------------------------------------------------------

kxPoint_w* kxPoint_w::make(const vqPoint_c& point) {
    Entry e("kxPoint_w::make", nullptr, {point});
    // The coordinates go into the new entity, so getPoint() gives them back without a script.
    return e.handleAs<kxPoint_w>(kxcore::stub::make<kxPoint_w>(point));
}

vqPoint_c kxPoint_w::getPoint() {
    Entry e("kxPoint_w::getPoint", this, {});
    // Starts from the stored coordinates and lets slot 0 replace them in the copy, so a script
    // changes the answer but not the entity.
    vqPoint_c p = at_;
    e.put(0, &p);
    return p;
}

// No body is created: without a handle in slot 0 the caller's pointer stays as it was.
int kxPoint_w::makeBody(kxBody_w** body) {
    Entry e("kxPoint_w::makeBody", this, {body});
    e.putHandle(0, body);
    return e.iret();
}

// ---- curves ----------------------------------------------------------------

int kxCurve_w::evaluate(double t, int order, vqPoint_c* points, vqUnitVector_c* tangent,
                        void* extra) {
    Entry e("kxCurve_w::evaluate", this, {t, order, points, tangent, extra});
    // Slot 0: the point and its derivatives, three reals each; never more
    // than order + 1 of them.
    if (const auto* o = e.slot(0); o && points) {
        // Two limits apply. An incomplete triple at the end is ignored, and at most order + 1
        // triples are written, which is the room the caller provides: with order 1 and nine reals
        // scripted, points[0] and points[1] are set and the last three reals are left out.
        for (std::size_t i = 0; i * 3 + 2 < o->reals.size() && i <= static_cast<std::size_t>(order);
             ++i) {
            points[i].set(o->reals[3 * i], o->reals[3 * i + 1], o->reals[3 * i + 2]);
        }
    }
    e.put(1, tangent);
    return e.iret();
}

int kxCurve_w::evaluateCurvature(double t, vqUnitVector_c* first, vqUnitVector_c* second,
                                 vqUnitVector_c* third, double& curvature, int* flag) {
    Entry e("kxCurve_w::evaluateCurvature", this, {t, first, second, third, &curvature, flag});
    // curvature is a reference, so its address is taken to give it a slot like the pointer
    // outputs: it is slot 3 and flag slot 4.
    e.putEach(0, first, second, third, &curvature, flag);
    return e.iret();
}

int kxCurve_w::findMinRadius(double* a, int* count, double* b, vqPoint_c* point, double* c) {
    Entry e("kxCurve_w::findMinRadius", this, {a, count, b, point, c});
    e.putEach(0, a, count, b, point, c);
    return e.iret();
}

int kxCurve_w::getParam(const vqPoint_c& point, double* t) {
    Entry e("kxCurve_w::getParam", this, {point, t});
    e.put(0, t);
    return e.iret();
}

int kxCurve_w::getParamBound(const vqPoint_c& first, const vqPoint_c& second, double* range) {
    Entry e("kxCurve_w::getParamBound", this, {first, second, range});
    e.putReals(0, range, 2);
    return e.iret();
}

int kxCurve_w::getInterval(double* interval) {
    Entry e("kxCurve_w::getInterval", this, {interval});
    e.putReals(0, interval, 2);
    return e.iret();
}

int kxCurve_w::getEndParams(double* params, int* a, int* b, int* c, int* d) {
    Entry e("kxCurve_w::getEndParams", this, {params, a, b, c, d});
    // Both end parameters share slot 0, so a to d are slots 1 to 4 rather than 2 to 5.
    e.putReals(0, params, 2);
    e.putEach(1, a, b, c, d);
    return e.iret();
}

// The length is the scripted real, or 0.0 without one; the two parameters are recorded but do not
// influence it.
double kxCurve_w::getLengthByParams2(double t1, double t2, void* extra) {
    Entry e("kxCurve_w::getLengthByParams2", this, {t1, t2, extra});
    return e.real();
}

int kxCurve_w::getNearestPt(const vqPoint_c& point, double* t, vqPoint_c* nearest,
                            double* distance) {
    Entry e("kxCurve_w::getNearestPt", this, {point, t, nearest, distance});
    // The parameter comes first: t is slot 0, nearest 1 and distance 2.
    e.putEach(0, t, nearest, distance);
    return e.iret();
}

int kxCurve_w::getParamPnt(double t, vqPoint_c* point, void* extra1, void* extra2, void* extra3) {
    Entry e("kxCurve_w::getParamPnt", this, {t, point, extra1, extra2, extra3});
    e.put(0, point);
    return e.iret();
}

int kxCurve_w::tesselate(double t1, double t2, suDynamicArray<vqPoint_c>* points,
                         suDynamicArray<double>* params, double a, double b) {
    Entry e("kxCurve_w::tesselate", this, {t1, t2, points, params, a, b});
    // Slot 0: the points, three reals each; slot 1: their parameters.
    if (const auto* o = e.slot(0); o && points) {
        // Points are appended, so whatever the array already holds stays in front. A trailing
        // incomplete triple is dropped: seven reals add two points.
        for (std::size_t i = 0; i * 3 + 2 < o->reals.size(); ++i) {
            points->Add(vqPoint_c(o->reals[3 * i], o->reals[3 * i + 1], o->reals[3 * i + 2]));
        }
    }
    // Parameters are scripted apart from the points and are not matched against them, so a script
    // should give one parameter for every three reals of slot 0.
    if (const auto* o = e.slot(1); o && params) {
        for (double v : o->reals) params->Add(v);
    }
    return e.iret();
}

kxLine_w* kxLine_w::make(const vqPoint_c& point, const vqUnitVector_c& direction) {
    Entry e("kxLine_w::make", nullptr, {point, direction});
    return made<kxLine_w>(e);
}

int kxLine_w::getData(vqPoint_c* point, vqUnitVector_c* direction) {
    Entry e("kxLine_w::getData", this, {point, direction});
    e.put(0, point);
    e.put(1, direction);
    return e.iret();
}

kxCircle_w* kxCircle_w::make(const vqPoint_c& centre, const vqUnitVector_c& normal,
                             double radius, void* extra1, void* extra2) {
    Entry e("kxCircle_w::make", nullptr, {centre, normal, radius, extra1, extra2});
    return made<kxCircle_w>(e);
}

int kxCircle_w::getData(double* radius, vqPoint_c* centre, vqUnitVector_c* normal, void* extra) {
    Entry e("kxCircle_w::getData", this, {radius, centre, normal, extra});
    // The radius is slot 0, ahead of centre and normal, and extra has no slot. The order differs
    // from kxCircle_w::make, where the centre comes first.
    e.putEach(0, radius, centre, normal);
    return e.iret();
}

int kxEllipse_w::getData(double* a, double* b, vqVector_c* centre, vqUnitVector_c* axis1,
                         vqUnitVector_c* axis2) {
    Entry e("kxEllipse_w::getData", this, {a, b, centre, axis1, axis2});
    e.putEach(0, a, b, centre, axis1, axis2);
    return e.iret();
}

// The two double arrays are recorded as addresses, not by content, so a test that checks their
// values must read them while the caller still holds them.
kxBcurve_w* kxBcurve_w::make(int a, int b, int c, int d, double* first, double* second) {
    Entry e("kxBcurve_w::make", nullptr, {a, b, c, d, first, second});
    return made<kxBcurve_w>(e);
}

int kxBcurve_w::getDataOld(int option, int* p, int* q, int* r, kxRealList_c& first,
                           kxRealList_c& second, int* flag) {
    // The lists are recorded through count() before anything is added, so the call shows what it
    // gave on entry, not after the result.
    Entry e("kxBcurve_w::getDataOld", this,
            {option, p, q, r, first.count(), second.count(), flag});
    e.putEach(0, p, q, r);
    // Slots 3 and 4 are whole lists appended to the caller's, whatever their length; flag follows
    // as slot 5.
    if (const auto* o = e.slot(3)) {
        for (double v : o->reals) first.add(v);
    }
    if (const auto* o = e.slot(4)) {
        for (double v : o->reals) second.add(v);
    }
    e.put(5, flag);
    return e.iret();
}

int kxBcurve_w::insertKnot(double t, void* extra1, void* extra2, void* extra3) {
    Entry e("kxBcurve_w::insertKnot", this, {t, extra1, extra2, extra3});
    return e.iret();
}

kxCurve_w* kxSpline_w::makeByFitting(const suDynamicArray<vqPoint_c>& points, double tolerance,
                                     vqVector_c* startTangent, vqVector_c* endTangent,
                                     double* extra, int* scratchCount, void* extra2,
                                     int** scratchInts, void* extra3) {
    // The points are flattened into x, y, z order and recorded by value, so a test can check them
    // after the caller's array is gone. Two points give six reals.
    std::vector<double> flat;
    for (int i = 0; i < points.GetSize(); ++i) {
        flat.insert(flat.end(), {points[i].x(), points[i].y(), points[i].z()});
    }
    // Either tangent may be null. Testing it first avoids dereferencing null and records a null
    // argument, while a given tangent is recorded by its components.
    Entry e("kxSpline_w::makeByFitting", nullptr,
            {Arg::reals(std::move(flat)), tolerance,
             startTangent ? Arg(*startTangent) : Arg(nullptr),
             endTangent ? Arg(*endTangent) : Arg(nullptr), extra, scratchCount, extra2,
             scratchInts, extra3});
    // The count and the int array are scripted separately, so a script that fills slot 1 should
    // set slot 0 to the matching length.
    e.put(0, scratchCount);
    e.putIntArray(1, scratchInts);
    return e.handleAs<kxCurve_w>(kxcore::stub::make<kxSpline_w>());
}

kxSpcurve_w* kxSpcurve_w::make(kxSurface_w* surface, kxCurve_w* curve2d, int* scratch) {
    Entry e("kxSpcurve_w::make", nullptr, {surface, curve2d, scratch});
    return made<kxSpcurve_w>(e);
}

// The surface and curve given to make() are not remembered. A test scripts both answers here: the
// surface in slot 0 and the curve as the returned handle, which is null otherwise.
kxCurve_w* kxSpcurve_w::getData(kxSurface_w** surface) {
    Entry e("kxSpcurve_w::getData", this, {surface});
    e.putHandle(0, surface);
    return e.handleAs<kxCurve_w>();
}

// ---- surfaces --------------------------------------------------------------

int kxSurface_w::evaluate(int option, double u, double v, int a, int b, vqPoint_c* point,
                          double* derivatives, vqVector_c* vector) {
    Entry e("kxSurface_w::evaluate", this, {option, u, v, a, b, point, derivatives, vector});
    e.put(0, point);
    // The slot's own size is passed as the limit, so the script alone decides how many doubles are
    // written. It must not hold more than the caller's derivatives array has room for, which
    // depends on the orders asked for.
    if (const auto* o = e.slot(1)) e.putReals(1, derivatives, static_cast<int>(o->reals.size()));
    e.put(2, vector);
    return e.iret();
}

int kxSurface_w::evaluateCurvature(double* a, double* b, vqUnitVector_c* first,
                                   vqUnitVector_c* second, vqUnitVector_c* third) {
    Entry e("kxSurface_w::evaluateCurvature", this, {a, b, first, second, third});
    e.putEach(0, a, b, first, second, third);
    return e.iret();
}

int kxSurface_w::reverseEvaluate(const vqPoint_c& point, kxSurfaceParam_c* param) {
    Entry e("kxSurface_w::reverseEvaluate", this, {point, param});
    putParam(e, 0, param);
    return e.iret();
}

int kxSurface_w::findMinRadii(double* a, double* b, int* c, double* d, vqPoint_c points[2],
                              kxSurfaceParam_c params[2]) {
    Entry e("kxSurface_w::findMinRadii", this, {a, b, c, d, points, params});
    e.putEach(0, a, b, c, d);
    // Each pair is written whole or not at all: five reals in slot 4 change neither point, six set
    // both. Slot 5 works the same way with four reals, two for each parameter pair.
    if (const auto* o = e.slot(4); o && points && o->reals.size() >= 6) {
        points[0].set(o->reals[0], o->reals[1], o->reals[2]);
        points[1].set(o->reals[3], o->reals[4], o->reals[5]);
    }
    if (const auto* o = e.slot(5); o && params && o->reals.size() >= 4) {
        params[0].set(o->reals[0], o->reals[1]);
        params[1].set(o->reals[2], o->reals[3]);
    }
    return e.iret();
}

int kxSurface_w::getUVBox(double* first, double* second) {
    Entry e("kxSurface_w::getUVBox", this, {first, second});
    // Each argument is a pair with a slot of its own, so a box takes two slots of two reals, not
    // one slot of four.
    e.putReals(0, first, 2);
    e.putReals(1, second, 2);
    return e.iret();
}

int kxSurface_w::isLeftHandedUV() {
    Entry e("kxSurface_w::isLeftHandedUV", this, {});
    return e.iret();
}

int kxSurface_w::getData(double* a, double* b, int* c, int* d, int* e, int* f, void* extra,
                         int* g, int* h) {
    // Named x because e is a parameter here. extra is recorded but has no slot, so g is slot 6 and
    // h slot 7.
    Entry x("kxSurface_w::getData", this, {a, b, c, d, e, f, extra, g, h});
    x.putEach(0, a, b, c, d, e, f, g, h);
    return x.iret();
}

// Unlike the make() factories, this has no fallback entity: the result is null unless a handle is
// scripted.
kxCurve_w* kxSurface_w::makeIsoCurve(int direction, double value, void* extra) {
    Entry e("kxSurface_w::makeIsoCurve", this, {direction, value, extra});
    return e.handleAs<kxCurve_w>();
}

int kxPlane_w::getPlaneData(vqPoint_c* point, vqVector_c* first, vqVector_c* second,
                            vqVector_c* third) {
    Entry e("kxPlane_w::getPlaneData", this, {point, first, second, third});
    e.putEach(0, point, first, second, third);
    return e.iret();
}

int kxCylinder_w::outputCylinder(vqPoint_c* point, vqUnitVector_c* axis, double& radius,
                                 vqUnitVector_c* reference) {
    Entry e("kxCylinder_w::outputCylinder", this, {point, axis, &radius, reference});
    e.putEach(0, point, axis, &radius, reference);
    return e.iret();
}

int kxCone_w::outputCone(vqPoint_c* point, vqUnitVector_c* axis, double* a, double* b,
                         vqUnitVector_c* direction, vqPoint_c* second) {
    Entry e("kxCone_w::outputCone", this, {point, axis, a, b, direction, second});
    // Slots follow the argument order: point 0, axis 1, a 2, b 3, direction 4 and second 5.
    e.putEach(0, point, axis, a, b, direction, second);
    return e.iret();
}

int kxSphere_w::getData(vqPoint_c& centre, double& radius, vqUnitVector_c* first,
                        vqUnitVector_c* second) {
    Entry e("kxSphere_w::getData", this, {&centre, &radius, first, second});
    e.putEach(0, &centre, &radius, first, second);
    return e.iret();
}

int kxTorus_w::getData(vqPoint_c* centre, vqUnitVector_c* first, vqUnitVector_c* second,
                       double* r1, double* r2) {
    Entry e("kxTorus_w::getData", this, {centre, first, second, r1, r2});
    e.putEach(0, centre, first, second, r1, r2);
    return e.iret();
}

int kxExtruSurface_w::getData(kxCurve_w** profile, vqUnitVector_c* direction, int* flag) {
    // The number after the slash is the argument count and keeps the two getData overloads apart
    // in scripts and counts. Here the profile is slot 0 and direction slot 1.
    Entry e("kxExtruSurface_w::getData/3", this, {profile, direction, flag});
    e.putHandle(0, profile);
    e.put(1, direction);
    e.put(2, flag);
    return e.iret();
}

// The profile is the returned handle in this overload, which moves direction down to slot 0. A
// script written for the three-argument form does not apply here.
kxCurve_w* kxExtruSurface_w::getData(vqUnitVector_c* direction) {
    Entry e("kxExtruSurface_w::getData/1", this, {direction});
    e.put(0, direction);
    return e.handleAs<kxCurve_w>();
}

kxCurve_w* kxRevSurface_w::getData(vqPoint_c* point, vqUnitVector_c* axis) {
    Entry e("kxRevSurface_w::getData", this, {point, axis});
    e.put(0, point);
    e.put(1, axis);
    return e.handleAs<kxCurve_w>();
}

// The underlying surface is the returned handle, null without a script, and distance is slot 0.
kxSurface_w* kxOffsetSurface_w::getData(double* distance) {
    Entry e("kxOffsetSurface_w::getData", this, {distance});
    e.put(0, distance);
    return e.handleAs<kxSurface_w>();
}

int kxBsurface_w::getBSurfaceData2(int* a, int* b, int* c, int* d, int* e, int* f, int* shape,
                                   double** values) const {
    Entry x("kxBsurface_w::getBSurfaceData2", this, {a, b, c, d, e, f, shape, values});
    x.putEach(0, a, b, c, d, e, f, shape);
    // The values go out as an array from the core's allocator, which the caller releases through
    // kx_MemoryFree. Its length is not reported by this slot, so the scripted ints have to agree
    // with it.
    x.putRealArray(7, values);
    return x.iret();
}

kxCurve_w* kxBsurface_w::makeIsoCurve(int direction, double value, void* extra) {
    // Recorded under its own class name, so a script for kxSurface_w::makeIsoCurve has no effect
    // on this one.
    Entry e("kxBsurface_w::makeIsoCurve", this, {direction, value, extra});
    return e.handleAs<kxCurve_w>();
}

// Only records the request and returns the scripted status. A later getBSurfaceData2 answers as
// before unless the test changes its script.
int kxBsurface_w::insertNode(int direction, double value, int c, int d) {
    Entry e("kxBsurface_w::insertNode", this, {direction, value, c, d});
    return e.iret();
}
