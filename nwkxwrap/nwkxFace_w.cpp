/*
 * Carries face and loop calls over to the core and brings the answers back in plain types. Entity
 * handles are only reinterpreted, whereas points, vectors and collectors pass through local core
 * objects and are copied out afterwards. Some array results are written by the core straight into
 * the caller's pointer, while others are built here with new[], so the two kinds differ in who
 * allocated them. What happens to the outputs on failure also differs from method to method, so
 * the return value has to be read first.
 */
#include "nwkxFace_w.h"

#include <memory>

#include "nwkxCore.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::toPoint;
using nwkx::detail::toTag;
using nwkx::detail::toUnit;
using nwkx::detail::toVector;
using nwkx::detail::wrap;

namespace {

// Casts the handle back to the core's face; no object is created, so the result lives exactly as
// long as the core's face does.
kxFace_w* self(nwkxFace_w* f) { return core<kxFace_w>(f); }

// Hands a collector out as a count and a new array the caller deletes.
template <class W>
void handOut(const suPtrArray& collector, int* count, W*** out) {
    // An empty collector gives a count of 0 and leaves *out as it was, so a caller should test the
    // count before touching the array. With two entries, count becomes 2 and *out points to two
    // handles.
    const int size = collector.GetSize();
    if (count) *count = size;
    if (out && size > 0) {
        *out = new W*[static_cast<unsigned>(size)];
        // The handles are copied as they stand. Deleting the array releases the list and not the
        // entities in it.
        for (int i = 0; i < size; ++i) (*out)[i] = static_cast<W*>(collector.GetAt(i));
    }
}

}  // namespace

nwkxBody_w* nwkxFace_w::getBody() { return wrap<nwkxBody_w>(self(this)->getBody()); }

nwkxSurface_w* nwkxFace_w::getSurface() { return wrap<nwkxSurface_w>(self(this)->getSurface()); }

// The core writes its array directly into the caller's pointer. That works only because a wrapper
// pointer and a core pointer are the same handle.
int nwkxFace_w::getCommonEdges(nwkxFace_w* other, nwkxEdge_w*** edges) {
    return self(this)->getCommonEdges(self(other), reinterpret_cast<kxEdge_w***>(edges));
}

int nwkxFace_w::getTessTriangles(int* count, double** coordinates) {
    return self(this)->getTessTriangles(count, coordinates);
}

int nwkxFace_w::closeVertexGap() { return self(this)->closeVertexGap(); }

nwkxBody_w* nwkxFace_w::createSheetBodyWithSurfaceAttached(int option) {
    return wrap<nwkxBody_w>(self(this)->createSheetBodyWithSurfaceAttached(option));
}

int nwkxFace_w::isConical() { return self(this)->isConical(); }

int nwkxFace_w::isCylindrical() { return self(this)->isCylindrical(); }

int nwkxFace_w::isFullCylinder() { return self(this)->isFullCylinder(); }

int nwkxFace_w::isPlanar() { return self(this)->isPlanar(0); }

// The four tracking calls go to the core's "2" set of methods. They have to stay on the same set,
// or an id stored by setTrackingId would not be the one read, tested or removed by the others.
unsigned nwkxFace_w::getTrackingId() { return self(this)->getTrackingId2(); }

void nwkxFace_w::setTrackingId(unsigned id) { self(this)->setTrackingId2(id); }

void nwkxFace_w::removeTrackingId(unsigned id) { self(this)->removeTrackingId2(id); }

int nwkxFace_w::hasTrackingId() { return self(this)->hasTrackingId2(0); }

int nwkxFace_w::getConvertFeatTrackFaceId() { return self(this)->getConvertFeatTrackFaceId(); }

void nwkxFace_w::setConvertFeatTrackFaceId(int id) { self(this)->setConvertFeatTrackFaceId(id); }

// Needs no face of its own, as it works on the two lists given. The result arrays are passed as
// references to the caller's own pointers, so the core sets those pointers directly and nothing is
// copied here.
int nwkxFace_w::imprintFaces(int count1, nwkxFace_w** faces1, int count2, nwkxFace_w** faces2,
                             int option, int& a, int& b, int& c, int& d, nwkxEdge_w**& edges1,
                             nwkxEdge_w**& edges2, nwkxVertex_w**& vertices1,
                             nwkxVertex_w**& vertices2) {
    return kxFace_w::imprintFaces(count1, reinterpret_cast<kxFace_w**>(faces1), count2,
                                  reinterpret_cast<kxFace_w**>(faces2), option, a, b, c, d,
                                  reinterpret_cast<kxEdge_w**&>(edges1),
                                  reinterpret_cast<kxEdge_w**&>(edges2),
                                  reinterpret_cast<kxVertex_w**&>(vertices1),
                                  reinterpret_cast<kxVertex_w**&>(vertices2));
}

// Returns the number of edges, with the array going to the caller's pointer. An invalid face gives
// 0 and leaves that pointer unset, as in getLoops and getVertices.
int nwkxFace_w::getEdges(nwkxEdge_w*** edges) {
    int count = 0;
    // The validity test must come first, so that the core is not asked to walk the topology of a
    // face that no longer exists.
    if (self(this)->isValid()) self(this)->getEdges(&count, reinterpret_cast<kxEdge_w***>(edges));
    return count;
}

int nwkxFace_w::getLoops(nwkxLoop_w*** loops) {
    int count = 0;
    if (self(this)->isValid()) self(this)->getLoops(&count, reinterpret_cast<kxLoop_w***>(loops));
    return count;
}

int nwkxFace_w::getVertices(nwkxVertex_w*** vertices) {
    int count = 0;
    if (self(this)->isValid()) {
        self(this)->getVerts(&count, reinterpret_cast<kxVertex_w***>(vertices));
    }
    return count;
}

int nwkxFace_w::getOrientedSurface(nwkxSurface_w** surface, int* sense) {
    return exactlyOne(
        self(this)->getOrientedSurface(reinterpret_cast<kxSurface_w**>(surface), sense));
}

int nwkxFace_w::getUVBox(double first[2], double second[2]) {
    return exactlyOne(self(this)->getUVBox(first, second));
}

// The caller's array is written only on a non-zero result; otherwise it keeps its earlier
// contents.
int nwkxFace_w::getAPointInside(double point[3]) {
    vqPoint_c p;
    const int result = self(this)->getAPointInside(&p, nullptr);
    if (result) copyOut(p, point);
    return result;
}

// The caller must fill in result before the call, because it is read as well as written. When
// nothing is found it still holds the start value. The 2D value that the core also receives a slot
// for is dropped.
int nwkxFace_w::getPointOnFace(double point[3], double result[3]) {
    // result is both the start value and the answer.
    vqPoint_c p = toPoint(point);
    vqPoint_c q = toPoint(result);
    vq2DPoint_c scratch;
    const int found = self(this)->getPointOnFace(&p, &q, &scratch);
    if (found) copyOut(q, result);
    return found;
}

// Unlike the shorter overload, this one keeps input and output apart and writes both outputs
// whatever the result, so they mean something only after the return value has been checked. The
// direction is converted to a unit vector first, so its length carries no information.
int nwkxFace_w::getPointOnFace(double point[3], double direction[3], double outPoint[3],
                               double outDirection[3], int option) {
    vqPoint_c p;
    vqVector_c v;
    const int result =
        self(this)->getPointOnFace(toPoint(point), toUnit(direction), &p, &v, option);
    copyOut(p, outPoint);
    copyOut(v, outDirection);
    return result;
}

int nwkxFace_w::isPointOn(double point[3], int a, int b, nwkxEnt_w** hit) {
    return exactlyOne(self(this)->isPointOn(1, point, a, b, reinterpret_cast<kxEnt_w**>(hit)));
}

// Reduces the core's number to a flag: 3 becomes 1, while 0 and -1 both become 0. The quantities
// are to be read from edgeCount and faceCount, not from the return value.
int nwkxFace_w::imprintCurve(nwkxCurve_w* curve, double range[2], int* edgeCount,
                             nwkxEdge_w*** edges, int* faceCount, nwkxFace_w*** faces) {
    return self(this)->imprintCurve(core<kxCurve_w>(curve), range, edgeCount,
                                    reinterpret_cast<kxEdge_w***>(edges), faceCount,
                                    reinterpret_cast<kxFace_w***>(faces)) > 0
               ? 1
               : 0;
}

// Works through the core's projectPoint, and success means that it gave back a vertex. When vertex
// is given it is written in either case, so an old handle does not survive a failed call.
int nwkxFace_w::imprintPoint(nwkxPoint_w* point, nwkxVertex_w** vertex) {
    kxVertex_w* made = self(this)->projectPoint(core<kxPoint_w>(point));
    if (vertex) *vertex = wrap<nwkxVertex_w>(made);
    return made ? 1 : 0;
}

// Returns 1 only when the core reports 1 and at least one hit. The core fills parameters, entities
// and kinds itself, while points and uvs are rebuilt here from its arrays of point objects. count
// must not be null, since it is read after the call.
int nwkxFace_w::intersectCurve(nwkxCurve_w* curve, double range[2], int* count, double*** points,
                               double*** uvs, double** parameters, nwkxTopEnt_w*** entities,
                               int** kinds) {
    kxArrayKeeper_c<vqPoint_c> hitPoints;
    kxArrayKeeper_c<vq2DPoint_c> hitPairs;
    // A null points or uvs is passed on as null, so the core is not asked for an array that nobody
    // wants.
    const int result = self(this)->intersect(
        core<kxCurve_w>(curve), range, count, points ? hitPoints.slot() : nullptr,
        uvs ? hitPairs.slot() : nullptr, parameters, reinterpret_cast<kxTopEnt_w***>(entities),
        kinds);
    // This test has to precede the conversion: count is used below as an array size, and a
    // negative value would turn into a huge unsigned one.
    if (result != 1 || *count < 1) return 0;
    const auto n = static_cast<unsigned>(*count);
    if (points) {
        *points = new double*[n];
        // One array of three doubles is made per hit. With two hits, (*points)[1][2] is the z of
        // the second, and the caller has two inner arrays to delete[] before the outer one.
        for (unsigned i = 0; i < n; ++i) {
            const vqPoint_c& p = hitPoints.get()[i];
            (*points)[i] = new double[3]{p.x(), p.y(), p.z()};
        }
    }
    // Same layout as points, but with two doubles per hit: u, then v.
    if (uvs) {
        *uvs = new double*[n];
        for (unsigned i = 0; i < n; ++i) {
            const vq2DPoint_c& uv = hitPairs.get()[i];
            (*uvs)[i] = new double[2]{uv.u(), uv.v()};
        }
    }
    return 1;
}

// Builds a temporary list of tags for the core and drops it on return; the caller's array of faces
// is only read.
nwkxBody_w* nwkxFace_w::makeSheetBody(int count, nwkxFace_w** faces) {
    // The core takes faces by their 32-bit tags.
    const auto size = static_cast<std::size_t>(count > 0 ? count : 0);
    // A count of zero or less gives an empty list, so the loop does not touch faces, and the core
    // still receives the count as given.
    auto tags = std::make_unique<int[]>(size);
    for (std::size_t i = 0; i < size; ++i) tags[i] = toTag(faces[i]);
    return wrap<nwkxBody_w>(kxFace_w::makeSheetBody(tags.get(), count));
}

// Projects through the core into up to three collectors, then turns these into arrays for the
// caller. Which outputs are wanted is told by the pointers: a null edges1, faces2 or edges3 means
// that the core gets no collector for it, and the matching count, if given, is then 0.
int nwkxFace_w::projectCurves(double direction[3], int a, nwkxFace_w** faces, int b,
                              nwkxCurve_w** curves, double* c, double d, int* count1,
                              nwkxEdge_w*** edges1, int* count2, nwkxFace_w*** faces2,
                              int* count3, nwkxEdge_w*** edges3) {
    vqVector_c along;
    // A missing direction has to reach the core as null and not as some default vector, so the
    // vector is converted only when there is one.
    if (direction) along = toVector(direction);
    suPtrArray first;
    suPtrArray second;
    suPtrArray third;
    const int result = kxFace_w::projectCurves(
        direction ? &along : nullptr, a, reinterpret_cast<kxFace_w**>(faces), b,
        reinterpret_cast<kxCurve_w**>(curves), c, d, edges1 ? &first : nullptr,
        faces2 ? &second : nullptr, edges3 ? &third : nullptr);
    // The first list is handed out whatever the result, while the other two follow only on
    // success. After a zero result count2, count3 and their arrays are therefore unchanged, and
    // count1 is still set.
    handOut(first, count1, edges1);
    if (result) {
        handOut(second, count2, faces2);
        handOut(third, count3, edges3);
    }
    return result;
}

// Both int arrays have the same type, so exchanging ints1 and ints2 in the call would still
// compile; their order needs care when this list is edited.
nwkxSurface_w* nwkxFace_w::getTrimmedSurfaceData(int a, int b, int c, double d, int e, double f,
                                                 int g, int h, int* count1, int* count2,
                                                 nwkxSPCurve_w*** spcurves, int** ints1,
                                                 int** ints2, nwkxTopEnt_w*** topology,
                                                 nwkxGeomEnt_w*** geometry, double*** values) {
    // The core takes the two int arrays last.
    return wrap<nwkxSurface_w>(self(this)->getTrimmedSurfaceData(
        a, b, c, d, e, f, g, h, count1, count2, reinterpret_cast<kxSpcurve_w***>(spcurves),
        reinterpret_cast<kxTopEnt_w***>(topology), reinterpret_cast<kxGeometry_w***>(geometry),
        values, ints1, ints2));
}

nwkxFace_w* nwkxLoop_w::getFace() { return wrap<nwkxFace_w>(core<kxLoop_w>(this)->face()); }

int nwkxLoop_w::getFins(nwkxFin_w*** fins) {
    return core<kxLoop_w>(this)->getCoEdges(reinterpret_cast<kxCoEdge_w***>(fins));
}

// Gives one entry per co-edge, so an edge that the loop runs along twice is listed twice. The
// count is returned even when edges is null.
int nwkxLoop_w::getEdges(nwkxEdge_w*** edges) {
    int count = 0;
    core<kxLoop_w>(this)->getCoEdges(&count, reinterpret_cast<kxCoEdge_w***>(edges));
    if (edges && count > 0) {
        // The core's array of co-edges becomes, in place, the array of their edges.
        auto** slots = reinterpret_cast<kxTopEnt_w**>(*edges);
        // Each slot is read as a co-edge and then overwritten with its edge, so a slot must be
        // visited once only. No second array is needed because both are handles of the same size.
        for (int i = 0; i < count; ++i) slots[i] = static_cast<kxCoEdge_w*>(slots[i])->edge();
    }
    return count;
}

int nwkxLoop_w::getVertices(nwkxVertex_w*** vertices) {
    return core<kxLoop_w>(this)->getVertices(reinterpret_cast<kxVertex_w***>(vertices));
}

// The tests run in order and the first that holds decides, so a loop the core calls both a hole
// and a wire is reported as a hole. Changing the order would change the answer for such loops.
nwkxTypes_c::nwkxLoopType nwkxLoop_w::getType() {
    kxLoop_w* loop = core<kxLoop_w>(this);
    if (loop->isHole()) return nwkxTypes_c::nwkxLoopHole;
    if (loop->isPeripheral()) return nwkxTypes_c::nwkxLoopPeripheral;
    if (loop->isWire()) return nwkxTypes_c::nwkxLoopWire;
    return nwkxTypes_c::nwkxLoopOther;
}

int nwkxLoop_w::isIsolated() { return core<kxLoop_w>(this)->isIsolated(); }
