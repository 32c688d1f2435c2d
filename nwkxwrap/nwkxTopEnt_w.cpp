/*
 * Forwards measurements to the core and translates between the caller's double arrays and
 * vqPoint_c. The core writes points into locals, which are copied out only on success, so a failed
 * call leaves the caller's point arrays as they were. Scalar outputs such as distance are handed
 * to the core directly and have no such guarantee. Arrays of handles are reinterpreted rather than
 * converted, which works only while a wrapper pointer and its core pointer are the same address.
 */
#include "nwkxTopEnt_w.h"

#include "nwkxCore.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::toPoint;

// Only a core result of exactly 1 counts as success; any other value becomes 0 and box is not
// written.
int nwkxTopEnt_w::getBox(double box[6]) {
    kxBox b{};
    if (core<kxTopEnt_w>(this)->getBox(b) != 1) return 0;
    // The core keeps minimum and maximum per axis; callers take all minima first.
    const double ordered[6] = {b.b[0], b.b[2], b.b[4], b.b[1], b.b[3], b.b[5]};
    // A core box of x 0 to 2, y 1 to 5 and z -1 to 3 arrives as {0, 2, 1, 5, -1, 3} and leaves as
    // {0, 1, -1, 2, 5, 3}.
    for (int i = 0; i < 6; ++i) box[i] = ordered[i];
    return 1;
}

int nwkxTopEnt_w::getClosestPoints(nwkxTopEnt_w* other, double first[3], double second[3],
                                   double* distance, double* a, double* b) {
    vqPoint_c p1;
    vqPoint_c p2;
    const int result = core<kxTopEnt_w>(this)->closestApproach(core<kxTopEnt_w>(other), &p1, &p2,
                                                               distance, a, b);
    // Any non-zero result copies the points and is returned unchanged, unlike getBox, which
    // accepts 1 alone.
    if (result) {
        copyOut(p1, first);
        copyOut(p2, second);
    }
    return result;
}

// Keeps the same contract as getClosestPoints: raw core result, points copied only when it is
// non-zero.
int nwkxTopEnt_w::getFarthestPoints(nwkxTopEnt_w* other, double first[3], double second[3],
                                    double* distance, double* a, double* b) {
    vqPoint_c p1;
    vqPoint_c p2;
    const int result = core<kxTopEnt_w>(this)->getFarthestPoints(core<kxTopEnt_w>(other), &p1,
                                                                 &p2, distance, a, b);
    if (result) {
        copyOut(p1, first);
        copyOut(p2, second);
    }
    return result;
}

// The core stores its own entity pointer directly in the caller's handle slot, so no wrapping step
// follows. Only nearest waits for success; params, distance and entity hold whatever the core left
// there.
int nwkxTopEnt_w::getNearestPoint(double point[3], double nearest[3], double* params,
                                  double* distance, nwkxTopEnt_w** entity) {
    vqPoint_c p;
    const int result = core<kxTopEnt_w>(this)->getNearestPoint(
        toPoint(point), &p, params, distance, reinterpret_cast<kxTopEnt_w**>(entity), nullptr,
        nullptr, 0);
    if (result) copyOut(p, nearest);
    return result;
}

int nwkxTopEnt_w::getMinDistance(int count1, nwkxTopEnt_w** set1, int count2,
                                 nwkxTopEnt_w** set2, double* distance, nwkxTopEnt_w** a,
                                 nwkxTopEnt_w** b, double first[3], nwkxTopEnt_w** c,
                                 nwkxTopEnt_w** d, double second[3]) {
    vqPoint_c p1;
    vqPoint_c p2;
    const int result = kxTopEnt_w::getMinDistance(
        count1, reinterpret_cast<kxTopEnt_w**>(set1), count2,
        reinterpret_cast<kxTopEnt_w**>(set2), distance, reinterpret_cast<kxTopEnt_w**>(a),
        reinterpret_cast<kxTopEnt_w**>(b), &p1, reinterpret_cast<kxTopEnt_w**>(c),
        reinterpret_cast<kxTopEnt_w**>(d), &p2);
    // Results are narrowed to 1 or 0 here, so a caller cannot tell one failure code from another.
    if (result != 1) return 0;
    copyOut(p1, first);
    copyOut(p2, second);
    return 1;
}

int nwkxTopEnt_w::calcMassprops(double accuracy, double* a, double* b, double centre[3],
                                double* c) {
    kxTopEnt_w* self = core<kxTopEnt_w>(this);
    // An invalid entity is turned away before the core measures it, so no output is touched in
    // that case.
    if (!self->isValid()) return 0;
    vqPoint_c p;
    const int result =
        self->calcMprop(a, accuracy, b, &p, nullptr, c, nullptr, nullptr, nullptr, false);
    if (result) copyOut(p, centre);
    return result;
}

// One core call covers the whole list, so centre is a single point and not one per entity.
int nwkxTopEnt_w::calcMprop(int count, nwkxTopEnt_w const** entities, double accuracy,
                            double centre[3], double* a, double* b, double* c, double* d) {
    vqPoint_c p;
    const int result = kxTopEnt_w::calcMprop(
        count, reinterpret_cast<const kxTopEnt_w**>(entities), accuracy, &p, a, b, c, d);
    if (result) copyOut(p, centre);
    return result;
}

// The clash records are the core's own array, not a copy. The cast needs nwkxTopEntClash and
// kxTopEntClash to keep the same layout, two pointers and then an int, so change both together.
int nwkxTopEnt_w::clash(int count1, nwkxTopEnt_w** set1, nwkxXform_w** xforms1, int count2,
                        nwkxTopEnt_w** set2, nwkxXform_w** xforms2, int a, int b,
                        int* clashCount, nwkxTopEntClash** clashes) {
    return kxTopEnt_w::clash(count1, reinterpret_cast<kxTopEnt_w**>(set1),
                             reinterpret_cast<kxXform_w**>(xforms1), count2,
                             reinterpret_cast<kxTopEnt_w**>(set2),
                             reinterpret_cast<kxXform_w**>(xforms2), a, b, clashCount,
                             reinterpret_cast<kxTopEntClash**>(clashes));
}

// The pointer references let the core replace the caller's own pointers, so whatever they held
// before the call may be lost.
int nwkxTopEnt_w::nerithcadTessellate(int a, int* b, double* c, int d, int* e, int& f, int& g,
                                      int& h, int*& i1, int*& i2, int*& i3, double*& r1,
                                      int*& i4, double*& r2, int*& i5, int*& i6) {
    return kxTopEnt_w::nerithcadTessellate(a, b, c, d, e, f, g, h, i1, i2, i3, r1, i4, r2, i5,
                                           i6);
}

int nwkxTopEnt_w::getGenericId(int type) {
    // Callers keep 32-bit identifiers: the low half of the core's value.
    const auto id = static_cast<std::uint64_t>(core<kxTopEnt_w>(this)->getGenericId(type));
    // A core value of 0x100000005 comes back as 5, and 0xFFFFFFFF comes back as -1.
    return static_cast<int>(static_cast<std::uint32_t>(id));
}

void nwkxTopEnt_w::setGenericId(int type, int id) {
    // The identifier widens with its sign, so -1 is passed as a 64-bit -1, whose low half reads as
    // -1 again. The core takes the identifier first and the type second, the reverse of this
    // method.
    core<kxTopEnt_w>(this)->setGenericId(static_cast<std::int64_t>(id), type);
}

int nwkxTopEnt_w::removeGenericId(int type) {
    return core<kxTopEnt_w>(this)->removeGenericIdType(type);
}

// Borrows the topological version by recasting both handles. That holds only because the method
// reads no wrapper member and merely turns the handles into core pointers.
int nwkxGeomEnt_w::getClosestPoints(nwkxGeomEnt_w* other, double first[3], double second[3],
                                    double* distance, double* a, double* b) {
    return reinterpret_cast<nwkxTopEnt_w*>(this)->getClosestPoints(
        reinterpret_cast<nwkxTopEnt_w*>(other), first, second, distance, a, b);
}

int nwkxGeomEnt_w::getNearestPoint(double point[3], double nearest[3], double* params,
                                   double* distance) {
    vqPoint_c p;
    // A geometric handle is passed through the core's topological interface here. The entity slot
    // is null because this signature has nowhere to report one.
    const int result = core<kxTopEnt_w>(this)->getNearestPoint(toPoint(point), &p, params,
                                                               distance, nullptr, nullptr,
                                                               nullptr, 0);
    if (result) copyOut(p, nearest);
    return result;
}
