/*
 * Evaluates surfaces and reads out the defining data of particular kinds of surface. The core
 * fills local point and vector objects, which are then copied into the caller's plain arrays,
 * while numbers are mostly written by the core directly. The evaluation calls check the result
 * before copying, but the getters for planes, cylinders and similar shapes return nothing and take
 * the kind of surface for granted. A caller therefore compares identity() with the type codes
 * first and then picks the matching getter.
 */
#include "nwkxSurface_w.h"

#include "nwkxCore.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::toPoint;
using nwkx::detail::wrap;

namespace {

kxSurface_w* self(nwkxSurface_w* s) { return core<kxSurface_w>(s); }

// Tells whether the handle may be cast to the core's B-surface class.
bool isSpline(nwkxSurface_w* s) { return self(s)->identity() == kxEnt_w::splineSurfType(); }

// Shapes the core and the wrapper share; any other reads as nwkxBSurfShapeOther.
constexpr int kFirstSharedShape = 1;
// The range is inclusive: a core value of 3 is still cast to the wrapper's enum, while 0 or 4
// falls outside it.
constexpr int kLastSharedShape = 3;
// The core's answer for a point where the curvature is not defined.
constexpr int kCurvatureUndefined = -1;

}  // namespace

// Anything but 1 from the core becomes 0, and point and vector are then left alone. derivatives is
// handed to the core itself, so it must be large enough for what a and b ask for.
int nwkxSurface_w::evaluate(double u, double v, int a, int b, double point[3],
                            double* derivatives, double vector[3]) {
    vqPoint_c p;
    vqVector_c w;
    if (self(this)->evaluate(0, u, v, a, b, &p, derivatives, &w) != 1) return 0;
    copyOut(p, point);
    copyOut(w, vector);
    return 1;
}

// The same core call as evaluate, with null for the outputs not wanted and zeros in place of a and
// b.
int nwkxSurface_w::evaluatePoint(double u, double v, double point[3]) {
    vqPoint_c p;
    if (self(this)->evaluate(0, u, v, 0, 0, &p, nullptr, nullptr) != 1) return 0;
    copyOut(p, point);
    return 1;
}

int nwkxSurface_w::evaluateNormal(double u, double v, double normal[3]) {
    vqVector_c w;
    if (self(this)->evaluate(0, u, v, 0, 0, nullptr, nullptr, &w) != 1) return 0;
    copyOut(w, normal);
    return 1;
}

// Has three outcomes: 1 with the vectors filled, 0 for failure, and -1 where the curvature is
// undefined. Compare the result with 1, since a plain truth test would take -1 for success and
// read vectors that were not written.
int nwkxSurface_w::evaluateCurvature(double* a, double* b, double first[3], double second[3],
                                     double third[3]) {
    vqUnitVector_c u1;
    vqUnitVector_c u2;
    vqUnitVector_c u3;
    const int result = self(this)->evaluateCurvature(a, b, &u1, &u2, &u3);
    // Has to be tested before the next line, which would otherwise fold this case into 0.
    if (result == kCurvatureUndefined) return kCurvatureUndefined;
    if (result != 1) return 0;
    copyOut(u1, first);
    copyOut(u2, second);
    copyOut(u3, third);
    return 1;
}

// Finds the parameters that belong to a point. uv is written on any non-zero result, and that
// result is passed on as the core gave it.
int nwkxSurface_w::reverseEvaluate(double point[3], double uv[2]) {
    kxSurfaceParam_c param;
    const int result = self(this)->reverseEvaluate(toPoint(point), &param);
    if (result) {
        uv[0] = param.u();
        uv[1] = param.v();
    }
    return result;
}

int nwkxSurface_w::findMinRadii(double* a, double* b, int* c, double* d, double points[2][3],
                                double uvs[2][2]) {
    vqPoint_c at[2];
    kxSurfaceParam_c params[2];
    if (self(this)->findMinRadii(a, b, c, d, at, params) != 1) return 0;
    // Both entries are copied on success, so points needs room for two triples and uvs for two
    // pairs.
    for (int i = 0; i < 2; ++i) {
        copyOut(at[i], points[i]);
        uvs[i][0] = params[i].u();
        uvs[i][1] = params[i].v();
    }
    return 1;
}

int nwkxSurface_w::getUVBox(double* first, double* second) {
    return self(this)->getUVBox(first, second);
}

int nwkxSurface_w::isLeftHandedUV() { return self(this)->isLeftHandedUV(); }

// The cast to a plane is made without a look at identity(), so this may be called only on a
// surface known to be one. The cylinder, cone, sphere, torus, extrusion and revolution getters
// below share that condition.
void nwkxSurface_w::getPlaneData(double point[3], double first[3], double second[3],
                                 double third[3]) {
    vqPoint_c p;
    vqVector_c w1;
    vqVector_c w2;
    vqVector_c w3;
    core<kxPlane_w>(this)->getPlaneData(&p, &w1, &w2, &w3);
    copyOut(p, point);
    copyOut(w1, first);
    copyOut(w2, second);
    copyOut(w3, third);
}

void nwkxSurface_w::getCylinderData(double point[3], double axis[3], double* radius,
                                    double reference[3]) {
    vqPoint_c p;
    vqUnitVector_c along;
    vqUnitVector_c ref;
    // The core takes the radius by reference, so radius must not be null; the same holds in
    // getSphereData.
    core<kxCylinder_w>(this)->outputCylinder(&p, &along, *radius, &ref);
    copyOut(p, point);
    copyOut(along, axis);
    copyOut(ref, reference);
}

void nwkxSurface_w::getConeData(double point[3], double axis[3], double* a, double* b,
                                double direction[3], double second[3]) {
    vqPoint_c p;
    vqUnitVector_c along;
    vqUnitVector_c towards;
    vqPoint_c p2;
    core<kxCone_w>(this)->outputCone(&p, &along, a, b, &towards, &p2);
    copyOut(p, point);
    copyOut(along, axis);
    copyOut(towards, direction);
    copyOut(p2, second);
}

void nwkxSurface_w::getSphereData(double centre[3], double* radius, double first[3],
                                  double second[3]) {
    vqPoint_c c;
    vqUnitVector_c u1;
    vqUnitVector_c u2;
    core<kxSphere_w>(this)->getData(c, *radius, &u1, &u2);
    copyOut(c, centre);
    copyOut(u1, first);
    copyOut(u2, second);
}

void nwkxSurface_w::getTorusData(double centre[3], double first[3], double second[3],
                                 double* r1, double* r2) {
    vqPoint_c c;
    vqUnitVector_c u1;
    vqUnitVector_c u2;
    core<kxTorus_w>(this)->getData(&c, &u1, &u2, r1, r2);
    copyOut(c, centre);
    copyOut(u1, first);
    copyOut(u2, second);
}

void nwkxSurface_w::getExtrudeData(nwkxCurve_w** profile, double direction[3], int* flag) {
    vqUnitVector_c along;
    core<kxExtruSurface_w>(this)->getData(reinterpret_cast<kxCurve_w**>(profile), &along, flag);
    copyOut(along, direction);
}

// Gives only the direction of an extruded surface, for callers with no use for the profile curve
// that getExtrudeData also returns.
void nwkxSurface_w::getSweptData(double direction[3]) {
    vqUnitVector_c along;
    core<kxExtruSurface_w>(this)->getData(&along);
    copyOut(along, direction);
}

void nwkxSurface_w::getRevSurfaceData(double point[3], double axis[3], nwkxCurve_w** profile) {
    vqPoint_c p;
    vqUnitVector_c along;
    // The profile is the core's return value here, not an output argument as for an extrusion, so
    // it is stored separately and may be skipped with a null profile.
    kxCurve_w* curve = core<kxRevSurface_w>(this)->getData(&p, &along);
    copyOut(p, point);
    copyOut(along, axis);
    if (profile) *profile = wrap<nwkxCurve_w>(curve);
}

// Checks the kind itself, so it can be tried on any surface: one that is not an offset gives null
// and leaves distance unwritten.
nwkxSurface_w* nwkxSurface_w::getOffsetSurfaceData(double* distance) {
    if (self(this)->identity() != kxSurface_w::offsetType()) return nullptr;
    return wrap<nwkxSurface_w>(core<kxOffsetSurface_w>(this)->getData(distance));
}

int nwkxSurface_w::getData(double* a, double* b, int* c, int* d, int* e, int* f, int* g, int* h) {
    // The null fills a slot in the middle of the core's list that callers are not offered. It
    // keeps g and h in their proper places behind it.
    return exactlyOne(self(this)->getData(a, b, c, d, e, f, nullptr, g, h));
}

int nwkxSurface_w::getBSurfaceData(int* a, int* b, int* c, int* d, int* e, int* f,
                                   nwkxTypes_c::nwkxBSurfShapeType* shape,
                                   double** values) const {
    int coreShape = 0;
    const int result =
        core<kxBsurface_w>(this)->getBSurfaceData2(a, b, c, d, e, f, &coreShape, values);
    // shape is optional and is set only on success. A core shape of 2 is cast as it is, and 7
    // becomes nwkxBSurfShapeOther, so callers never see a value the enum does not name.
    if (result && shape) {
        *shape = coreShape >= kFirstSharedShape && coreShape <= kLastSharedShape
                     ? static_cast<nwkxTypes_c::nwkxBSurfShapeType>(coreShape)
                     : nwkxTypes_c::nwkxBSurfShapeOther;
    }
    return result;
}

nwkxCurve_w* nwkxSurface_w::makeIsoCurve(int direction, double value) {
    // A spline surface is called through its own core class, and other kinds through the general
    // surface class.
    if (isSpline(this)) {
        return wrap<nwkxCurve_w>(core<kxBsurface_w>(this)->makeIsoCurve(direction, value, nullptr));
    }
    return wrap<nwkxCurve_w>(self(this)->makeIsoCurve(direction, value, nullptr));
}

// Returns 0 for a surface that is not a spline, before the cast to the B-surface class that would
// be wrong for it.
int nwkxSurface_w::insertNodeInBSurf(int direction, double value, int c) {
    if (!isSpline(this)) return 0;
    return core<kxBsurface_w>(this)->insertNode(direction, value, c, 0);
}
