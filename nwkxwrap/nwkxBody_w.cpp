/*
 * Forwards body, region and shell calls to the core by viewing a wrapper pointer as the core's own
 * pointer, so "this" is the core entity itself. Array outputs go straight to the core, which fills
 * the caller's pointers, except in booleanOld, which collects the results in a list and copies
 * them to a new array. Some methods reduce the core's result to 1 or 0 while others pass it on
 * raw, so a return value must be read method by method. Point imprinting takes more steps: it
 * searches for the nearest place on the body, then hands the work to the face or edge found there.
 */
#include "nwkxBody_w.h"

#include "nwkxCore.h"
#include "nwkxFace_w.h"
#include "nwkxPoint_w.h"

using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::toPoint;
using nwkx::detail::toUnit;
using nwkx::detail::wrap;

namespace {

// The cast is unchecked and keeps the address, so a null handle reaches the core as null.
kxBody_w* self(nwkxBody_w* b) { return core<kxBody_w>(b); }

// Body types the core and the wrapper share; any other reads as nwkxBodyOther.
constexpr int kLastSharedBodyType = 4;
// A point at most this far off the body counts as on it.
constexpr double kImprintGap = 1e-12;
// The core's sewing mode used by the add-in.
constexpr int kSewMode = 102;

// The two sides number the operations differently: wrapper 0 becomes core 2, wrapper 2 becomes
// core 1, and wrapper 1 becomes core 0. A value outside that set also becomes 0, so a new wrapper
// operation needs its own case here.
int coreBooleanOp(nwkxTypes_c::nwkxBooleanType op) {
    switch (static_cast<int>(op)) {
        case 0:
            return 2;
        case 2:
            return 1;
        default:
            return 0;
    }
}

// Gives the early exits of imprintPoint one shared outcome: 0 is returned and whichever outputs
// the caller supplied are cleared, so no stale handle is taken for an imprint.
int noImprint(nwkxVertex_w** vertex, nwkxEdge_w** edge) {
    if (vertex) *vertex = nullptr;
    if (edge) *edge = nullptr;
    return 0;
}

}  // namespace

// The count starts at 0 so that a core call that leaves it alone reads as no edges. The faces,
// vertices and regions getters work the same way.
int nwkxBody_w::getEdges(nwkxEdge_w*** edges) {
    int count = 0;
    self(this)->getEdges(&count, reinterpret_cast<kxEdge_w***>(edges));
    return count;
}

int nwkxBody_w::getFaces(nwkxFace_w*** faces) {
    int count = 0;
    self(this)->getFaces(&count, reinterpret_cast<kxFace_w***>(faces));
    return count;
}

int nwkxBody_w::getVertices(nwkxVertex_w*** vertices) {
    int count = 0;
    self(this)->getVertices(&count, reinterpret_cast<kxVertex_w***>(vertices));
    return count;
}

int nwkxBody_w::getRegions(nwkxRegion_w*** regions) {
    int count = 0;
    self(this)->getRegions(&count, reinterpret_cast<kxRegion_w***>(regions));
    return count;
}

nwkxFace_w* nwkxBody_w::getFirstFace() { return wrap<nwkxFace_w>(self(this)->getFirstFace()); }

nwkxEnt_w* nwkxBody_w::getEntFromId(int a, int b) {
    return wrap<nwkxEnt_w>(self(this)->getEntFromId(a, b));
}

// Values 0 to 4 mean the same on both sides and are cast directly. A core value of 3 stays 3,
// while 5 or -1 becomes nwkxBodyOther, so callers never see a number the wrapper's enum lacks.
nwkxTypes_c::nwkxBodyType nwkxBody_w::getType() {
    const int type = self(this)->getType();
    return type >= 0 && type <= kLastSharedBodyType ? static_cast<nwkxTypes_c::nwkxBodyType>(type)
                                                    : nwkxTypes_c::nwkxBodyOther;
}

int nwkxBody_w::isSheet() { return self(this)->isSheet(0); }

int nwkxBody_w::isSolid() { return self(this)->isSolid(0); }

// The core's code is returned unchanged; imprintPoint relies on 0 being the one value that lets an
// imprint without tolerance go on.
int nwkxBody_w::pointContainment(double point[3]) {
    return self(this)->pointContainment(toPoint(point));
}

unsigned nwkxBody_w::getMark() { return self(this)->getMark(); }

void nwkxBody_w::markBody(unsigned mark) { self(this)->markBody(mark); }

void nwkxBody_w::removeMark() { self(this)->removeMark(); }

nwkxBody_w* nwkxBody_w::copy() { return wrap<nwkxBody_w>(self(this)->copy(1, 0, 0, nullptr)); }

void nwkxBody_w::destroy(int option) { self(this)->destroy(option); }

void nwkxBody_w::transform(nwkxXform_w* xform, double tolerance) {
    self(this)->transform(core<kxXform_w>(xform), tolerance);
}

// This body is the target and the tools come from the array, whose elements are already core
// handles and need no copying. The result is 1 only when the core answers exactly 1; any other
// code, even a nonzero one, becomes 0.
int nwkxBody_w::boolean(nwkxTypes_c::nwkxBooleanType op, int a, int b, nwkxBody_w** tools, int* c,
                        nwkxBody_w*** results, int* d) {
    return exactlyOne(kxBoolHelper_c::boolean2(coreBooleanOp(op), 0, a, 0, 0, self(this), b,
                                               reinterpret_cast<kxBody_w**>(tools), c,
                                               reinterpret_cast<kxBody_w***>(results), d, false));
}

int nwkxBody_w::booleanOld(nwkxBody_w* target, nwkxBody_w* tool, int a, int b, int c, int d,
                           kxTopEnt_w* entity, nwkxBody_w*** results, int* count, double*) {
    // This switch stays on until the results are wrapped and is turned off just before the return.
    // An early return added in between would have to turn it off too.
    kx_SetEnableOrDisableGenBodies(1);
    kxEntityList_c targets;
    kxEntityList_c tools;
    kxEntityList_c made;
    // The core works on lists here, so the single target and the single tool each go into a list
    // of one.
    targets.add(self(target));
    tools.add(self(tool));
    const int result =
        kxBody_w::booleanOld(targets, tools, a, b, c, d, entity, made, count, nullptr, -1, 0);
    *count = made.count();
    // The count now matches the list, and must not be null, since it is written unconditionally.
    // The results pointer may be null when only the count is wanted, and it is left untouched when
    // nothing was made. The array comes from new[] and is not kept here, so the caller has to
    // release it with delete[].
    if (*count > 0 && results) {
        *results = new nwkxBody_w*[static_cast<unsigned>(*count)];
        for (int i = 0; i < *count; ++i) (*results)[i] = wrap<nwkxBody_w>(made[i]);
    }
    kx_SetEnableOrDisableGenBodies(0);
    // This is the core's raw result, not the 1 or 0 that boolean gives.
    return result;
}

int nwkxBody_w::imprintBody(nwkxBody_w* other, int* count1, nwkxEdge_w*** edges1, int* count2,
                            nwkxEdge_w*** edges2) {
    // Both flags are set so that the imprint is requested on both bodies, matching the two edge
    // lists handed back.
    kxImprintBodyOps_c ops;
    ops.imprintFirst = 1;
    ops.imprintSecond = 1;
    return exactlyOne(self(this)->imprintBody(self(other), ops, count1,
                                              reinterpret_cast<kxEdge_w***>(edges1), count2,
                                              reinterpret_cast<kxEdge_w***>(edges2)));
}

int nwkxBody_w::imprintCurve(nwkxCurve_w* curve, double range[2], int* nEdges,
                             nwkxEdge_w*** edges, int* nFaces, nwkxFace_w*** faces) {
    return exactlyOne(self(this)->imprintCurve(core<kxCurve_w>(curve), range, nEdges,
                                               reinterpret_cast<kxEdge_w***>(edges), nFaces,
                                               reinterpret_cast<kxFace_w***>(faces), 1));
}

// Finds the spot on the body nearest to the point, then imprints there according to the kind of
// entity that was hit. Returns 0 with the outputs cleared when the point is rejected or the search
// fails.
int nwkxBody_w::imprintPoint(double point[3], nwkxVertex_w** vertex, nwkxEdge_w** edge,
                             double tolerance) {
    double nearest[3] = {point[0], point[1], point[2]};
    double params[2] = {0.0, 0.0};
    double distance = 0.0;
    nwkxTopEnt_w* sub = nullptr;
    int found = 0;
    if (tolerance > kImprintGap) {
        found = getNearestPoint(point, nearest, params, &distance, &sub);
        // With a tolerance of 0.001, a point 0.0005 away goes on to the imprint, while one 0.002
        // away is turned down. The tiny extra gap keeps rounding from rejecting a point right at
        // the limit.
        if (found && distance > tolerance + kImprintGap) return noImprint(vertex, edge);
    } else {
        // Without a tolerance only a point outside the solid can be imprinted.
        if (pointContainment(point) != 0) return noImprint(vertex, edge);
        found = getNearestPoint(point, nearest, params, &distance, &sub);
    }
    // A failed search has no nearest sub-entity.
    if (!found || !sub) return noImprint(vertex, edge);

    // The imprint uses the nearest position rather than the caller's point, which may lie slightly
    // off the face or edge.
    nwkxPoint_w* at = nwkxPoint_w::make(nearest);
    const int kind = sub->identity();
    // The entity's own type decides which cast is valid, so this test has to come before the
    // handle is used as a face or an edge.
    if (kind == nwkxEnt_w::faceType()) {
        return reinterpret_cast<nwkxFace_w*>(sub)->imprintPoint(at, vertex);
    }
    if (kind == nwkxEnt_w::edgeType()) {
        return core<kxEdge_w>(sub)->imprintPoint(core<kxPoint_w>(at),
                                                 reinterpret_cast<kxVertex_w**>(vertex),
                                                 reinterpret_cast<kxEdge_w**>(edge));
    }
    // Any other kind of entity, such as a vertex, takes no imprint.
    return 0;
}

// The core makes a sheet here, and it is handed back under the general body handle.
nwkxBody_w* nwkxBody_w::makeCircle(double radius, double centre[3], double normal[3]) {
    return wrap<nwkxBody_w>(kxSheet_w::makeCircle(radius, toPoint(centre), toUnit(normal)));
}

// Only the three sizes leave this method; the pointer arrays are local and go away on return, so
// the caller cannot reach the bodies through them.
void nwkxBody_w::makeManifoldBodies(int& count1, int& count2, int& count3) {
    suPtrArray first;
    suPtrArray second;
    suPtrArray third;
    self(this)->makeManifoldBodies(first, second, third, nullptr, nullptr);
    count1 = first.GetSize();
    count2 = second.GetSize();
    count3 = third.GetSize();
}

int nwkxBody_w::sectionBodyWithSheet(nwkxBody_w const* sheet, int* count1, nwkxBody_w*** bodies1,
                                     int* count2, nwkxBody_w*** bodies2, int* count3,
                                     nwkxFace_w*** faces1, int* count4, nwkxFace_w*** faces2) {
    return exactlyOne(self(this)->sectionBodyWithSheet2(
        core<kxBody_w>(sheet), count1, reinterpret_cast<kxBody_w***>(bodies1), count2,
        reinterpret_cast<kxBody_w***>(bodies2), count3, reinterpret_cast<kxFace_w***>(faces1),
        count4, reinterpret_cast<kxFace_w***>(faces2), nullptr, 2, 0, 0, 0));
}

int nwkxBody_w::sewBodies1(int count, nwkxBody_w** bodies, double tolerance, int* count1,
                           nwkxBody_w*** sewn, int* count2, nwkxBody_w*** others) {
    return exactlyOne(kxBody_w::sewBodies(count, reinterpret_cast<kxBody_w**>(bodies), tolerance,
                                          1, 0, 0, 1, 0, kSewMode, count1,
                                          reinterpret_cast<kxBody_w***>(sewn), count2,
                                          reinterpret_cast<kxBody_w***>(others), nullptr));
}

// Forwards to the static version without using this body, so it takes part in the sewing only if
// it is also in the array.
int nwkxBody_w::sewBodies(int count, nwkxBody_w** bodies, double tolerance, int* count1,
                          nwkxBody_w*** sewn, int* count2, nwkxBody_w*** others) {
    return sewBodies1(count, bodies, tolerance, count1, sewn, count2, others);
}

// Unlike the static overload, this returns the core's result as it is. The scratch integer only
// gives the core somewhere to write.
int nwkxBody_w::save(char* fileName, int a, int b) {
    int scratch = 0;
    return self(this)->save(fileName, a, b, 0, &scratch, 0);
}

// Only a flag of exactly 1 turns the option on; a flag of 2 counts as off.
int nwkxBody_w::save(char const* fileName, int count, nwkxBody_w** bodies, int flag) {
    return exactlyOne(kxBody_w::save(fileName, flag == 1, -1, count,
                                     reinterpret_cast<kxBody_w**>(bodies), 0));
}

// Returns how many bodies were read, not the core's status. A call that leaves the count alone
// therefore gives 0, which callers can treat as nothing restored.
int nwkxBody_w::restore(char const* fileName, int flag, nwkxBody_w*** bodies) {
    int count = 0;
    kxBody_w::restore(fileName, flag == 1, &count, reinterpret_cast<kxBody_w***>(bodies), 0, 0);
    return count;
}

// Here the core returns its result directly instead of through a count argument, so it is passed
// on unchanged.
int nwkxRegion_w::getShells(nwkxShell_w*** shells) {
    return core<kxRegion_w>(this)->getShells(reinterpret_cast<kxShell_w***>(shells));
}

int nwkxRegion_w::isSolid() { return core<kxRegion_w>(this)->isSolid(); }

int nwkxShell_w::getFacesWithOrientation(nwkxFace_w*** faces, int** orientations) {
    return core<kxShell_w>(this)->getFacesWithOrientation(reinterpret_cast<kxFace_w***>(faces),
                                                          orientations);
}
