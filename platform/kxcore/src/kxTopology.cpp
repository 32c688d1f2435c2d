/*
 * Stubs the kernel's topology classes, from bodies down to vertices, without holding any geometry
 * or links between them. Each method opens an Entry that records the call, then copies scripted
 * slots into the caller's outputs, where it has some, and returns a scripted value or a fallback.
 * Slot numbers are private to each method, so a test's script and the code here must agree on
 * them. Nothing carries over from one call to the next: a setter is only logged, and the matching
 * getter answers from its own script.
 */
#include "kxTopology.h"

#include "kxArena.h"
#include "kxGeometry.h"
#include "kxLists.h"
#include "kxMemory.h"
#include "kxStub.h"
#include "suPtrArray.h"

using kxcore::stub::Arg;
using kxcore::stub::Entry;

namespace {

// A count of entities the core reports: the scripted return, else the number
// of entities it handed out.
int countOf(const Entry& e, int written) { return e.iret(written > 0 ? written : 0); }

// Slots store const void*, so both casts are needed; nothing checks the type, and a script must
// supply a handle that really is a T.
template <class T>
T* asEntity(const void* h) {
    return static_cast<T*>(const_cast<void*>(h));
}

// Serves methods that deliver entities into a caller's collector instead of an allocated array, so
// there is no block to free. A null collector or a missing slot adds nothing.
void fill(const Entry& e, int n, suPtrArray* collector) {
    if (const auto* o = e.slot(n); o && collector) {
        for (const void* h : o->handles) collector->Add(const_cast<void*>(h));
    }
}

void fill(const Entry& e, int n, kxEntityList_c* list) {
    if (const auto* o = e.slot(n); o && list) {
        for (const void* h : o->handles) list->add(asEntity<kxEnt_w>(h));
    }
}

// An empty list yields null rather than indexing list[0], so a call with an empty argument list
// can still be recorded.
kxEnt_w* firstOf(const kxEntityList_c& list) { return list.count() > 0 ? list[0] : nullptr; }

}  // namespace

// ---- bodies ----------------------------------------------------------------

int kxBody_w::getEdges(int* count, kxEdge_w*** edges) {
    // Pattern for methods with a count pointer: putArray gets count and array for slot 0, and the
    // return value is scripted separately, so it does not follow from the number of edges. Methods
    // that return the number themselves use countOf instead.
    Entry e("kxBody_w::getEdges", this, {count, edges});
    e.putArray(0, count, edges);
    return e.iret();
}

int kxBody_w::getFaces(int* count, kxFace_w*** faces) {
    Entry e("kxBody_w::getFaces", this, {count, faces});
    e.putArray(0, count, faces);
    return e.iret();
}

int kxBody_w::getVertices(int* count, kxVertex_w*** vertices) {
    Entry e("kxBody_w::getVertices", this, {count, vertices});
    e.putArray(0, count, vertices);
    return e.iret();
}

int kxBody_w::getRegions(int* count, kxRegion_w*** regions) {
    Entry e("kxBody_w::getRegions", this, {count, regions});
    e.putArray(0, count, regions);
    return e.iret();
}

kxFace_w* kxBody_w::getFirstFace() {
    Entry e("kxBody_w::getFirstFace", this, {});
    return e.handleAs<kxFace_w>();
}

kxEnt_w* kxBody_w::getEntFromId(int a, int b) {
    Entry e("kxBody_w::getEntFromId", this, {a, b});
    return e.handleAs<kxEnt_w>();
}

int kxBody_w::getType() {
    Entry e("kxBody_w::getType", this, {});
    return e.iret();
}

int kxBody_w::isSheet(int option) {
    Entry e("kxBody_w::isSheet", this, {option});
    return e.iret();
}

int kxBody_w::isSolid(int option) {
    Entry e("kxBody_w::isSolid", this, {option});
    return e.iret();
}

int kxBody_w::pointContainment(const vqPoint_c& point) {
    Entry e("kxBody_w::pointContainment", this, {point});
    return e.iret();
}

unsigned kxBody_w::getMark() {
    Entry e("kxBody_w::getMark", this, {});
    // ret() is 64 bits wide and the cast keeps the low bits, so a scripted -1 reads as the largest
    // unsigned value.
    return static_cast<unsigned>(e.ret());
}

void kxBody_w::markBody(unsigned mark) { Entry e("kxBody_w::markBody", this, {mark}); }

void kxBody_w::removeMark() { Entry e("kxBody_w::removeMark", this, {}); }

kxBody_w* kxBody_w::copy(int a, int b, int c, kxPartition_w* partition) {
    Entry e("kxBody_w::copy", this, {a, b, c, partition});
    // The fallback body is made before handleAs runs, even when a script supplies another handle.
    // Without a script the caller still gets a body to work with.
    return e.handleAs<kxBody_w>(kxcore::stub::make<kxBody_w>());
}

void kxBody_w::destroy(int option) { Entry e("kxBody_w::destroy", this, {option}); }

int kxBody_w::transform(kxXform_w* xform, double tolerance) {
    Entry e("kxBody_w::transform", this, {xform, tolerance});
    return e.iret();
}

// Recorded with a null object, so a script registered for a particular body is never consulted;
// only the one under the name alone applies. The Entry is called x because e is already a
// parameter.
int kxBody_w::booleanOld(kxEntityList_c& targets, kxEntityList_c& tools, int a, int b, int c,
                         int d, kxTopEnt_w* entity, kxEntityList_c& results, int* count,
                         void* extra, int e, int f) {
    // The lists are recorded by their first entity: the callers pass one each.
    Entry x("kxBody_w::booleanOld", nullptr,
            {firstOf(targets), firstOf(tools), a, b, c, d, entity, results.count(), count, extra,
             e, f});
    // results.count() was recorded above, before this adds to the list, so the log shows its size
    // on entry: an empty list is logged as 0 even if slot 0 adds two results.
    fill(x, 0, &results);
    x.put(1, count);
    return x.iret();
}

int kxBody_w::imprintBody(kxBody_w* other, const kxImprintBodyOps_c& ops, int* count1,
                          kxEdge_w*** edges1, int* count2, kxEdge_w*** edges2) {
    Entry e("kxBody_w::imprintBody", this,
            {other, ops.imprintFirst, ops.imprintSecond, ops.keepTrackingIds, ops.tolerance, count1,
             edges1, count2, edges2});
    // Slot 0 feeds the first count and edge array, slot 1 the second; both carry edge handles, so
    // a mix-up in a script would exchange the two results without any error.
    e.putArray(0, count1, edges1);
    e.putArray(1, count2, edges2);
    return e.iret();
}

int kxBody_w::imprintCurve(kxCurve_w* curve, double range[2], int* nEdges, kxEdge_w*** edges,
                           int* nFaces, kxFace_w*** faces, int option) {
    // A non-null range must hold two doubles. Their values are copied into the record along with
    // the array's address.
    Entry e("kxBody_w::imprintCurve", this,
            {curve, Arg::reals(range, 2, range), nEdges, edges, nFaces, faces, option});
    e.putArray(0, nEdges, edges);
    e.putArray(1, nFaces, faces);
    return e.iret();
}

int kxBody_w::makeManifoldBodies(suPtrArray& first, suPtrArray& second, suPtrArray& third,
                                 void* extra1, void* extra2) {
    Entry e("kxBody_w::makeManifoldBodies", this,
            {first.GetSize(), second.GetSize(), third.GetSize(), extra1, extra2});
    fill(e, 0, &first);
    fill(e, 1, &second);
    fill(e, 2, &third);
    return e.iret();
}

int kxBody_w::sectionBodyWithSheet2(const kxBody_w* sheet, int* count1, kxBody_w*** bodies1,
                                    int* count2, kxBody_w*** bodies2, int* count3,
                                    kxFace_w*** faces1, int* count4, kxFace_w*** faces2,
                                    void* extra, int a, int b, int c, int d) {
    Entry e("kxBody_w::sectionBodyWithSheet2", this,
            {sheet, count1, bodies1, count2, bodies2, count3, faces1, count4, faces2, extra, a, b,
             c, d});
    // Slots 0 and 1 must hold body handles and slots 2 and 3 face handles, because a script stores
    // them as untyped pointers.
    e.putArray(0, count1, bodies1);
    e.putArray(1, count2, bodies2);
    e.putArray(2, count3, faces1);
    e.putArray(3, count4, faces2);
    return e.iret();
}

int kxBody_w::sewBodies(int count, kxBody_w** bodies, double tolerance, int a, int b, int c,
                        int d, int e, int f, int* count1, kxBody_w*** sewn, int* count2,
                        kxBody_w*** others, void* extra) {
    Entry x("kxBody_w::sewBodies", nullptr,
            {count, bodies, tolerance, a, b, c, d, e, f, count1, sewn, count2, others, extra});
    x.putArray(0, count1, sewn);
    x.putArray(1, count2, others);
    return x.iret();
}

int kxBody_w::save(char* fileName, int a, int b, int c, int* scratch, int d) {
    Entry e("kxBody_w::save", this, {fileName, a, b, c, scratch, d});
    return e.iret();
}

int kxBody_w::save(const char* fileName, bool flag, int a, int count, kxBody_w** bodies, int b) {
    // The /static suffix keeps this overload apart from the member save, whose calls and scripts
    // would otherwise share one name.
    Entry e("kxBody_w::save/static", nullptr, {fileName, flag, a, count, bodies, b});
    return e.iret();
}

int kxBody_w::restore(const char* fileName, bool flag, int* count, kxBody_w*** bodies, int a,
                      int b) {
    Entry e("kxBody_w::restore", nullptr, {fileName, flag, count, bodies, a, b});
    e.putArray(0, count, bodies);
    return e.iret();
}

kxBody_w* kxSheet_w::makeCircle(double radius, const vqPoint_c& centre,
                                const vqUnitVector_c& normal) {
    Entry e("kxSheet_w::makeCircle", nullptr, {radius, centre, normal});
    return e.handleAs<kxBody_w>(kxcore::stub::make<kxBody_w>());
}

int kxBoolHelper_c::boolean2(int op, int a, int b, int c, int d, kxBody_w* target, int e,
                             kxBody_w** tools, int* f, kxBody_w*** results, int* g, bool flag) {
    Entry x("kxBoolHelper_c::boolean2", nullptr,
            {op, a, b, c, d, target, e, tools, f, results, g, flag});
    x.putArray(0, f, results);
    x.put(1, g);
    return x.iret();
}

// ---- regions and shells ----------------------------------------------------

int kxRegion_w::getShells(kxShell_w*** shells) {
    Entry e("kxRegion_w::getShells", this, {shells});
    // putArray runs first, as countOf's argument, and its result is the fallback count. With three
    // scripted handles and no scripted return the caller gets 3; a scripted return of 1 would win,
    // though three handles were handed out.
    return countOf(e, e.putArray(0, shells));
}

int kxRegion_w::isSolid() {
    Entry e("kxRegion_w::isSolid", this, {});
    return e.iret();
}

int kxShell_w::getFacesWithOrientation(kxFace_w*** faces, int** orientations) {
    Entry e("kxShell_w::getFacesWithOrientation", this, {faces, orientations});
    const int written = e.putArray(0, faces);
    // The return counts faces only. The orientations come from slot 1 as a separate array, so
    // script as many of them as faces, or a caller indexing both would run past the shorter one.
    e.putIntArray(1, orientations);
    return countOf(e, written);
}

// ---- faces -----------------------------------------------------------------

kxBody_w* kxFace_w::getBody() {
    Entry e("kxFace_w::getBody", this, {});
    return e.handleAs<kxBody_w>();
}

kxSurface_w* kxFace_w::getSurface() {
    Entry e("kxFace_w::getSurface", this, {});
    return e.handleAs<kxSurface_w>();
}

int kxFace_w::getCommonEdges(kxFace_w* other, kxEdge_w*** edges) {
    Entry e("kxFace_w::getCommonEdges", this, {other, edges});
    return countOf(e, e.putArray(0, edges));
}

int kxFace_w::getTessTriangles(int* count, double** coordinates) {
    Entry e("kxFace_w::getTessTriangles", this, {count, coordinates});
    // The count in slot 0 is not derived from the coordinates in slot 1, so the script must keep
    // the two consistent. The coordinate block belongs to the caller, to be released with
    // kx_MemoryFree.
    e.put(0, count);
    e.putRealArray(1, coordinates);
    return e.iret();
}

int kxFace_w::closeVertexGap() {
    Entry e("kxFace_w::closeVertexGap", this, {});
    return e.iret();
}

kxBody_w* kxFace_w::createSheetBodyWithSurfaceAttached(int option) {
    Entry e("kxFace_w::createSheetBodyWithSurfaceAttached", this, {option});
    // No make() fallback here, unlike makeSheetBody: a test that needs a body must script the
    // handle.
    return e.handleAs<kxBody_w>();
}

int kxFace_w::isConical() {
    Entry e("kxFace_w::isConical", this, {});
    return e.iret();
}

int kxFace_w::isCylindrical() {
    Entry e("kxFace_w::isCylindrical", this, {});
    return e.iret();
}

int kxFace_w::isFullCylinder() {
    Entry e("kxFace_w::isFullCylinder", this, {});
    return e.iret();
}

int kxFace_w::isPlanar(int option) {
    Entry e("kxFace_w::isPlanar", this, {option});
    return e.iret();
}

unsigned kxFace_w::getTrackingId2() {
    Entry e("kxFace_w::getTrackingId2", this, {});
    return static_cast<unsigned>(e.ret());
}

void kxFace_w::setTrackingId2(unsigned id) { Entry e("kxFace_w::setTrackingId2", this, {id}); }

void kxFace_w::removeTrackingId2(unsigned id) {
    Entry e("kxFace_w::removeTrackingId2", this, {id});
}

int kxFace_w::hasTrackingId2(int option) {
    Entry e("kxFace_w::hasTrackingId2", this, {option});
    return e.iret();
}

int kxFace_w::getConvertFeatTrackFaceId() {
    Entry e("kxFace_w::getConvertFeatTrackFaceId", this, {});
    return e.iret();
}

void kxFace_w::setConvertFeatTrackFaceId(int id) {
    Entry e("kxFace_w::setConvertFeatTrackFaceId", this, {id});
}

int kxFace_w::imprintFaces(int count1, kxFace_w** faces1, int count2, kxFace_w** faces2,
                           int option, int& a, int& b, int& c, int& d, kxEdge_w**& edges1,
                           kxEdge_w**& edges2, kxVertex_w**& vertices1,
                           kxVertex_w**& vertices2) {
    Entry e("kxFace_w::imprintFaces", nullptr,
            {count1, faces1, count2, faces2, option, &a, &b, &c, &d, &edges1, &edges2, &vertices1,
             &vertices2});
    // The four numbers use slots 0 to 3, so the arrays start at 4; adding a fifth number here
    // would shift each array slot and break scripts written for them.
    e.putEach(0, &a, &b, &c, &d);
    e.putArray(4, &edges1);
    e.putArray(5, &edges2);
    e.putArray(6, &vertices1);
    e.putArray(7, &vertices2);
    return e.iret();
}

int kxFace_w::getEdges(int* count, kxEdge_w*** edges) {
    Entry e("kxFace_w::getEdges", this, {count, edges});
    e.putArray(0, count, edges);
    return e.iret();
}

int kxFace_w::getLoops(int* count, kxLoop_w*** loops) {
    Entry e("kxFace_w::getLoops", this, {count, loops});
    e.putArray(0, count, loops);
    return e.iret();
}

int kxFace_w::getVerts(int* count, kxVertex_w*** vertices) {
    Entry e("kxFace_w::getVerts", this, {count, vertices});
    e.putArray(0, count, vertices);
    return e.iret();
}

int kxFace_w::getOrientedSurface(kxSurface_w** surface, int* sense) {
    Entry e("kxFace_w::getOrientedSurface", this, {surface, sense});
    e.putHandle(0, surface);
    e.put(1, sense);
    return e.iret();
}

int kxFace_w::getUVBox(double* first, double* second) {
    Entry e("kxFace_w::getUVBox", this, {first, second});
    // Each output takes at most two reals, so a longer script cannot write past a two-element
    // array: {0, 1, 5} stores 0 and 1.
    e.putReals(0, first, 2);
    e.putReals(1, second, 2);
    return e.iret();
}

int kxFace_w::getAPointInside(vqPoint_c* point, void* extra) {
    Entry e("kxFace_w::getAPointInside", this, {point, extra});
    e.put(0, point);
    return e.iret();
}

int kxFace_w::getPointOnFace(vqPoint_c* point, vqPoint_c* result, vq2DPoint_c* scratch) {
    // Null pointers are tested before being dereferenced. The Entry comes before the puts because
    // it takes *result as the caller passed it. The /3 and /5 suffixes tell the two overloads
    // apart.
    Entry e("kxFace_w::getPointOnFace/3", this,
            {point ? Arg(*point) : Arg(nullptr), result ? Arg(*result) : Arg(nullptr), scratch});
    e.put(0, result);
    e.put(1, scratch);
    return e.iret();
}

int kxFace_w::getPointOnFace(const vqPoint_c& point, const vqUnitVector_c& direction,
                             vqPoint_c* outPoint, vqVector_c* outDirection, int option) {
    Entry e("kxFace_w::getPointOnFace/5", this, {point, direction, outPoint, outDirection, option});
    e.put(0, outPoint);
    e.put(1, outDirection);
    return e.iret();
}

int kxFace_w::isPointOn(int option, double* point, int a, int b, kxEnt_w** hit) {
    // Reads three doubles from point, so a non-null array must be at least that long; hit receives
    // a handle from slot 0.
    Entry e("kxFace_w::isPointOn", this, {option, Arg::reals(point, 3, point), a, b, hit});
    e.putHandle(0, hit);
    return e.iret();
}

int kxFace_w::imprintCurve(kxCurve_w* curve, double range[2], int* edgeCount, kxEdge_w*** edges,
                           int* faceCount, kxFace_w*** faces) {
    Entry e("kxFace_w::imprintCurve", this,
            {curve, Arg::reals(range, 2, range), edgeCount, edges, faceCount, faces});
    e.putArray(0, edgeCount, edges);
    e.putArray(1, faceCount, faces);
    return e.iret();
}

kxVertex_w* kxFace_w::projectPoint(kxPoint_w* point) {
    Entry e("kxFace_w::projectPoint", this, {point});
    return e.handleAs<kxVertex_w>();
}

// The outputs are separate blocks meant to run in step: slot 0 is the count, 1 the points, 2 the
// pairs, 3 the parameters, 4 the entities and 5 the kinds. None is checked against the count, so
// the script must supply matching lengths.
int kxFace_w::intersect(kxCurve_w* curve, double range[2], int* count, vqPoint_c** points,
                        vq2DPoint_c** uvs, double** parameters, kxTopEnt_w*** entities,
                        int** kinds) {
    Entry e("kxFace_w::intersect", this,
            {curve, Arg::reals(range, 2, range), count, points, uvs, parameters, entities, kinds});
    e.put(0, count);
    // Slot 1: hit points, three reals each; slot 2: hit pairs, two reals each.
    if (const auto* o = e.slot(1); o && points) {
        // Integer division ignores an incomplete last point: seven reals give n = 2, and the
        // seventh is not used.
        const std::size_t n = o->reals.size() / 3;
        // Allocated for n + 1 so that zero points still give a block; only the first n elements
        // are constructed, and the last stays zero bytes.
        auto* block = static_cast<vqPoint_c*>(kx_MemoryAlloc((n + 1) * sizeof(vqPoint_c)));
        for (std::size_t i = 0; i < n; ++i) {
            new (block + i) vqPoint_c(o->reals[3 * i], o->reals[3 * i + 1], o->reals[3 * i + 2]);
        }
        *points = block;
    }
    if (const auto* o = e.slot(2); o && uvs) {
        const std::size_t n = o->reals.size() / 2;
        auto* block = static_cast<vq2DPoint_c*>(kx_MemoryAlloc((n + 1) * sizeof(vq2DPoint_c)));
        // Reals are consumed in pairs: pair i starts at index 2 * i, so {0.1, 0.2, 0.3, 0.4} gives
        // (0.1, 0.2) and (0.3, 0.4).
        for (std::size_t i = 0; i < n; ++i) new (block + i) vq2DPoint_c(o->reals[2 * i], o->reals[2 * i + 1]);
        *uvs = block;
    }
    e.putRealArray(3, parameters);
    e.putArray(4, entities);
    e.putIntArray(5, kinds);
    return e.iret();
}

kxBody_w* kxFace_w::makeSheetBody(int* faces, int count) {
    // faces is an array of int, not of face pointers; count elements are copied into the log, so
    // count must not exceed its length.
    Entry e("kxFace_w::makeSheetBody", nullptr, {Arg::ints(faces, count, faces), count});
    return e.handleAs<kxBody_w>(kxcore::stub::make<kxBody_w>());
}

int kxFace_w::projectCurves(vqVector_c* direction, int a, kxFace_w** faces, int b,
                            kxCurve_w** curves, double* c, double d, suPtrArray* first,
                            suPtrArray* second, suPtrArray* third) {
    Entry e("kxFace_w::projectCurves", nullptr,
            {direction ? Arg(*direction) : Arg(nullptr), a, faces, b, curves, c, d, first, second,
             third});
    // The three collectors are filled from slots 0 to 2 in order, and fill skips one that is null,
    // so a caller may leave out results it does not want.
    fill(e, 0, first);
    fill(e, 1, second);
    fill(e, 2, third);
    return e.iret();
}

kxSurface_w* kxFace_w::getTrimmedSurfaceData(int a, int b, int c, double d, int e, double f,
                                             int g, int h, int* count1, int* count2,
                                             kxSpcurve_w*** spcurves, kxTopEnt_w*** topology,
                                             kxGeometry_w*** geometry, double*** values,
                                             int** ints1, int** ints2) {
    // Returns a surface handle rather than a status, so the handle is what a caller has to test.
    // The Entry is named x because e is a parameter.
    Entry x("kxFace_w::getTrimmedSurfaceData", this,
            {a, b, c, d, e, f, g, h, count1, count2, spcurves, topology, geometry, values, ints1,
             ints2});
    x.put(0, count1);
    x.put(1, count2);
    // Slots 2 to 4 hold handle arrays and slots 5 and 6 integer arrays. The counts in slots 0 and
    // 1 are scripted on their own; neither is computed from these arrays.
    x.putArray(2, spcurves);
    x.putArray(3, topology);
    x.putArray(4, geometry);
    x.putIntArray(5, ints1);
    x.putIntArray(6, ints2);
    return x.handleAs<kxSurface_w>();
}

// ---- loops -----------------------------------------------------------------

kxFace_w* kxLoop_w::face() {
    Entry e("kxLoop_w::face", this, {});
    return e.handleAs<kxFace_w>();
}

int kxLoop_w::getCoEdges(kxCoEdge_w*** coedges) {
    // Scripts for the two overloads are separate: /1 returns the number of co-edges, while /2
    // passes the number through count and returns a scripted status.
    Entry e("kxLoop_w::getCoEdges/1", this, {coedges});
    return countOf(e, e.putArray(0, coedges));
}

int kxLoop_w::getCoEdges(int* count, kxCoEdge_w*** coedges) {
    Entry e("kxLoop_w::getCoEdges/2", this, {count, coedges});
    e.putArray(0, count, coedges);
    return e.iret();
}

int kxLoop_w::getVertices(kxVertex_w*** vertices) {
    Entry e("kxLoop_w::getVertices", this, {vertices});
    return countOf(e, e.putArray(0, vertices));
}

int kxLoop_w::isHole() {
    Entry e("kxLoop_w::isHole", this, {});
    return e.iret();
}

int kxLoop_w::isPeripheral() {
    Entry e("kxLoop_w::isPeripheral", this, {});
    return e.iret();
}

int kxLoop_w::isWire() {
    Entry e("kxLoop_w::isWire", this, {});
    return e.iret();
}

int kxLoop_w::isIsolated() {
    Entry e("kxLoop_w::isIsolated", this, {});
    return e.iret();
}

// ---- co-edges --------------------------------------------------------------

kxEdge_w* kxCoEdge_w::edge() {
    Entry e("kxCoEdge_w::edge", this, {});
    return e.handleAs<kxEdge_w>();
}

kxFace_w* kxCoEdge_w::face() {
    Entry e("kxCoEdge_w::face", this, {});
    return e.handleAs<kxFace_w>();
}

kxLoop_w* kxCoEdge_w::loop() {
    Entry e("kxCoEdge_w::loop", this, {});
    return e.handleAs<kxLoop_w>();
}

kxCoEdge_w* kxCoEdge_w::next() {
    // A script registered under the name alone gives the same answer for each co-edge. To walk a
    // loop, register one per object, for instance A to B, B to C and C back to A; otherwise a walk
    // that waits to return to its start may not end.
    Entry e("kxCoEdge_w::next", this, {});
    return e.handleAs<kxCoEdge_w>();
}

kxCoEdge_w* kxCoEdge_w::partner() {
    Entry e("kxCoEdge_w::partner", this, {});
    return e.handleAs<kxCoEdge_w>();
}

kxCurve_w* kxCoEdge_w::getCurve() {
    Entry e("kxCoEdge_w::getCurve", this, {});
    return e.handleAs<kxCurve_w>();
}

int kxCoEdge_w::getOrientedCurve(kxCurve_w** curve, int* sense) {
    Entry e("kxCoEdge_w::getOrientedCurve", this, {curve, sense});
    e.putHandle(0, curve);
    e.put(1, sense);
    return e.iret();
}

int kxCoEdge_w::sameDirectionAsEdge() {
    Entry e("kxCoEdge_w::sameDirectionAsEdge", this, {});
    return e.iret();
}

int kxCoEdge_w::findSurfParams(double t, double* u, double* v) {
    Entry e("kxCoEdge_w::findSurfParams", this, {t, u, v});
    e.put(0, u);
    e.put(1, v);
    return e.iret();
}

int kxCoEdge_w::getData(int option, kxCurve_w** curve, int* sense, vqPoint_c* first,
                        vqPoint_c* second, double* a, int* b) {
    Entry e("kxCoEdge_w::getData", this, {option, curve, sense, first, second, a, b});
    e.putHandle(0, curve);
    // The curve is a handle and goes through putHandle, so the rest start at slot 1: sense 1,
    // first 2, second 3, a 4, b 5.
    e.putEach(1, sense, first, second, a, b);
    return e.iret();
}

kxVertex_w* kxCoEdge_w::startVertex() {
    Entry e("kxCoEdge_w::startVertex", this, {});
    return e.handleAs<kxVertex_w>();
}

kxVertex_w* kxCoEdge_w::endVertex() {
    Entry e("kxCoEdge_w::endVertex", this, {});
    return e.handleAs<kxVertex_w>();
}

// ---- edges -----------------------------------------------------------------

kxBody_w* kxEdge_w::getBody() {
    Entry e("kxEdge_w::getBody", this, {});
    return e.handleAs<kxBody_w>();
}

kxCurve_w* kxEdge_w::getEdgeCurve() {
    Entry e("kxEdge_w::getEdgeCurve", this, {});
    return e.handleAs<kxCurve_w>();
}

int kxEdge_w::getOrientedCurve(kxCurve_w** curve, int* sense) {
    Entry e("kxEdge_w::getOrientedCurve", this, {curve, sense});
    e.putHandle(0, curve);
    e.put(1, sense);
    return e.iret();
}

int kxEdge_w::getFaces(kxFace_w*** faces) {
    Entry e("kxEdge_w::getFaces", this, {faces});
    return countOf(e, e.putArray(0, faces));
}

int kxEdge_w::getCoEdges(int* count, kxCoEdge_w*** coedges) {
    Entry e("kxEdge_w::getCoEdges", this, {count, coedges});
    e.putArray(0, count, coedges);
    return e.iret();
}

kxCoEdge_w* kxEdge_w::getFirstCoEdge() {
    Entry e("kxEdge_w::getFirstCoEdge", this, {});
    return e.handleAs<kxCoEdge_w>();
}

int kxEdge_w::isLaminar() {
    Entry e("kxEdge_w::isLaminar", this, {});
    return e.iret();
}

int kxEdge_w::getVertices(kxVertex_w* vertices[2]) {
    Entry e("kxEdge_w::getVertices", this, {vertices});
    if (const auto* o = e.slot(0); o && vertices) {
        // The caller's array has room for two, so further handles are dropped. With one handle
        // scripted, vertices[1] keeps its earlier value, and with none both do.
        for (std::size_t i = 0; i < o->handles.size() && i < 2; ++i) {
            vertices[i] = asEntity<kxVertex_w>(o->handles[i]);
        }
    }
    return e.iret();
}

int kxEdge_w::param(int* curve, int* a, double* b, double* c, double* d, double* e, int* f) {
    // Named x since e is the output for slot 5. putEach runs through the parameters in order, so
    // curve is slot 0 and f slot 6.
    Entry x("kxEdge_w::param", this, {curve, a, b, c, d, e, f});
    x.putEach(0, curve, a, b, c, d, e, f);
    return x.iret();
}

int kxEdge_w::getTol(double* tolerance) {
    Entry e("kxEdge_w::getTol", this, {tolerance});
    e.put(0, tolerance);
    return e.iret();
}

int kxEdge_w::isPointOn(const vqPoint_c& point, double tolerance, void* extra) {
    // The point and tolerance are only logged; no distance is measured, so a test that needs a hit
    // must script the return.
    Entry e("kxEdge_w::isPointOn", this, {point, tolerance, extra});
    return e.iret();
}

int kxEdge_w::isMatched(kxEdge_w* other, double tolerance, int a, int b, kxRealList_c& pairs,
                        void* extra) {
    Entry e("kxEdge_w::isMatched", this, {other, tolerance, a, b, &pairs, extra});
    return e.iret();
}

int kxEdge_w::isExactMatched(kxEdge_w* other, double tolerance, kxEdge_w** first,
                             kxEdge_w** second, kxEntityList_c& list1, kxEntityList_c& list2) {
    Entry e("kxEdge_w::isExactMatched", this,
            {other, tolerance, first, second, list1.count(), list2.count()});
    e.putHandle(0, first);
    e.putHandle(1, second);
    return e.iret();
}

int kxEdge_w::imprintPoint(kxPoint_w* point, kxVertex_w** vertex, kxEdge_w** edge) {
    Entry e("kxEdge_w::imprintPoint", this, {point, vertex, edge});
    e.putHandle(0, vertex);
    e.putHandle(1, edge);
    return e.iret();
}

std::int64_t kxEdge_w::getTrackingId() {
    Entry e("kxEdge_w::getTrackingId", this, {});
    // Uses ret() rather than iret() so that an id above the int range comes back whole, for
    // example 4294967296.
    return e.ret();
}

void kxEdge_w::setTrackingId(std::int64_t id) { Entry e("kxEdge_w::setTrackingId", this, {id}); }

void kxEdge_w::removeTrackingId(std::int64_t id) {
    Entry e("kxEdge_w::removeTrackingId", this, {id});
}

int kxEdge_w::getConvertFeatTrackEdgeId() {
    Entry e("kxEdge_w::getConvertFeatTrackEdgeId", this, {});
    return e.iret();
}

void kxEdge_w::setConvertFeatTrackEdgeId(int id) {
    Entry e("kxEdge_w::setConvertFeatTrackEdgeId", this, {id});
}

// ---- vertices --------------------------------------------------------------

kxBody_w* kxVertex_w::getBody() {
    Entry e("kxVertex_w::getBody", this, {});
    return e.handleAs<kxBody_w>();
}

kxPoint_w* kxVertex_w::getPoint() {
    Entry e("kxVertex_w::getPoint", this, {});
    return e.handleAs<kxPoint_w>();
}

int kxVertex_w::getEdges(kxEdge_w*** edges, int** senses) {
    Entry e("kxVertex_w::getEdges", this, {edges, senses});
    const int written = e.putArray(0, edges);
    // senses runs parallel to edges but has its own slot, and countOf looks only at the edges, so
    // both slots need the same length.
    e.putIntArray(1, senses);
    return countOf(e, written);
}

int kxVertex_w::getFaces(kxEntityList_c* faces) {
    Entry e("kxVertex_w::getFaces", this, {faces});
    fill(e, 0, faces);
    const auto* o = e.slot(0);
    // The count is taken from the slot, not from the list, which may be null or have held entries
    // before: two scripted faces give 2 in either case, unless a return is scripted.
    return e.iret(o ? static_cast<int>(o->handles.size()) : 0);
}

int kxVertex_w::getTol(double* tolerance) {
    Entry e("kxVertex_w::getTol", this, {tolerance});
    // The tolerance is written only from slot 0, so an unscripted call leaves the caller's value
    // in place, whatever the return says.
    e.put(0, tolerance);
    return e.iret();
}

std::int64_t kxVertex_w::getTrackingId() {
    Entry e("kxVertex_w::getTrackingId", this, {});
    return e.ret();
}

void kxVertex_w::setTrackingId(std::int64_t id) {
    Entry e("kxVertex_w::setTrackingId", this, {id});
}
