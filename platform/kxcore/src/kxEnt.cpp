/*
 * Implements the base entity, the queries shared by topological entities, and transforms, as
 * recorded calls with scripted answers. An entry point first builds an Entry from its arguments,
 * then copies scripted slots into its outputs and returns the scripted value or a fallback. Type,
 * node number and validity are real state kept in the entity and serve as fallbacks. Slot numbers
 * are a contract with the tests: renumbering an output here silently changes what existing scripts
 * fill.
 */
#include "kxEnt.h"

#include <atomic>
#include <cstring>

#include "kxArena.h"
#include "kxMemory.h"
#include "kxSession.h"
#include "kxStub.h"

using kxcore::stub::Arg;
using kxcore::stub::Entry;

namespace {

// KX_ENTITY_TYPES is expanded twice, here into indices and below into one function per type, so
// the two cannot drift apart. The position in that list sets the code: the first type gets 100,
// the third 102, and reordering the list renumbers them.
enum TypeIndex {
#define KX_TYPE_INDEX(name) k_##name,
    KX_ENTITY_TYPES(KX_TYPE_INDEX)
#undef KX_TYPE_INDEX
};

// The stand-in's own type codes; callers only compare them.
constexpr int kTypeCodeBase = 100;

// Atomic so that entities constructed on several threads still get distinct node numbers; the
// first one gets 1.
std::atomic<std::int32_t> nextNode{1};

}  // namespace

#define KX_DEFINE_TYPE(name) \
    int kxEnt_w::name() { return kTypeCodeBase + k_##name; }
KX_ENTITY_TYPES(KX_DEFINE_TYPE)
#undef KX_DEFINE_TYPE

kxEnt_w::kxEnt_w(int type) : type_(type), node_(nextNode++) {}

int kxEnt_w::identity() const {
    Entry e("kxEnt_w::identity", this, {});
    return e.iret(type_);
}

// The flag that destroy() clears is only the fallback, so a script for isValid wins over it in
// both directions.
int kxEnt_w::isValid() {
    Entry e("kxEnt_w::isValid", this, {});
    return e.iret(valid_ ? 1 : 0);
}

int kxEnt_w::getNodeId() {
    Entry e("kxEnt_w::getNodeId", this, {});
    return e.iret(node_);
}

// Entities do not know their partition, so the answer is null until a test scripts a handle.
kxPartition_w* kxEnt_w::getPartition() {
    Entry e("kxEnt_w::getPartition", this, {});
    return e.handleAs<kxPartition_w>();
}

int kxEnt_w::transform(kxXform_w* xform) {
    Entry e("kxEnt_w::transform", this, {xform});
    return e.iret();
}

// Only marks the entity as invalid and frees nothing, so a test can still call it afterwards and
// have those calls recorded.
void kxEnt_w::destroy() {
    Entry e("kxEnt_w::destroy", this, {});
    valid_ = false;
}

// Slot 0 holds all six box values. A shorter list fills only the leading ones, and without a
// script the box keeps what the caller put in it.
int kxTopEnt_w::getBox(kxBox& box) {
    Entry e("kxTopEnt_w::getBox", this, {&box});
    e.putReals(0, box.b, 6);
    return e.iret();
}

int kxTopEnt_w::closestApproach(kxTopEnt_w* other, vqPoint_c* first, vqPoint_c* second,
                                double* distance, double* a, double* b) {
    Entry e("kxTopEnt_w::closestApproach", this, {other, first, second, distance, a, b});
    // putEach numbers the outputs in argument order: first is slot 0, second 1, distance 2, a 3
    // and b 4. getFarthestPoints uses the same layout.
    e.putEach(0, first, second, distance, a, b);
    return e.iret();
}

int kxTopEnt_w::getFarthestPoints(kxTopEnt_w* other, vqPoint_c* first, vqPoint_c* second,
                                  double* distance, double* a, double* b) {
    Entry e("kxTopEnt_w::getFarthestPoints", this, {other, first, second, distance, a, b});
    e.putEach(0, first, second, distance, a, b);
    return e.iret();
}

// The two params share slot 1, so distance is slot 2 and entity slot 3. extra1 and extra2 are
// recorded but have no slot.
int kxTopEnt_w::getNearestPoint(const vqPoint_c& point, vqPoint_c* nearest, double* params,
                                double* distance, kxTopEnt_w** entity, void* extra1,
                                void* extra2, int option) {
    Entry e("kxTopEnt_w::getNearestPoint", this,
            {point, nearest, params, distance, entity, extra1, extra2, option});
    e.put(0, nearest);
    e.putReals(1, params, 2);
    e.put(2, distance);
    e.putHandle(3, entity);
    return e.iret();
}

int kxTopEnt_w::getMinDistance(int count1, kxTopEnt_w** set1, int count2, kxTopEnt_w** set2,
                               double* distance, kxTopEnt_w** a, kxTopEnt_w** b,
                               vqPoint_c* first, kxTopEnt_w** c, kxTopEnt_w** d,
                               vqPoint_c* second) {
    // Recorded with a null self, so a script for this call has to be set for every entity. The two
    // sets are recorded as addresses, not element by element.
    Entry e("kxTopEnt_w::getMinDistance", nullptr,
            {count1, set1, count2, set2, distance, a, b, first, c, d, second});
    e.put(0, distance);
    e.putHandle(1, a);
    e.putHandle(2, b);
    e.put(3, first);
    e.putHandle(4, c);
    e.putHandle(5, d);
    e.put(6, second);
    return e.iret();
}

int kxTopEnt_w::calcMprop(double* a, double accuracy, double* b, vqPoint_c* centre,
                          double* extra1, double* c, double* extra2, double* extra3,
                          double* extra4, bool flag) {
    Entry e("kxTopEnt_w::calcMprop", this,
            {a, accuracy, b, centre, extra1, c, extra2, extra3, extra4, flag});
    // The slots skip the extra arguments, which are recorded but never written: a is 0, b 1,
    // centre 2 and c 3.
    e.putEach(0, a, b, centre, c);
    return e.iret();
}

int kxTopEnt_w::calcMprop(int count, const kxTopEnt_w** entities, double accuracy,
                          vqPoint_c* centre, double* a, double* b, double* c, double* d) {
    // The suffix keeps this overload's scripts and counts apart from the other calcMprop. The
    // layout differs as well: centre is slot 0 here and slot 2 there.
    Entry e("kxTopEnt_w::calcMprop/static", nullptr, {count, entities, accuracy, centre, a, b, c, d});
    e.putEach(0, centre, a, b, c, d);
    return e.iret();
}

int kxTopEnt_w::clash(int count1, kxTopEnt_w** set1, kxXform_w** xforms1, int count2,
                      kxTopEnt_w** set2, kxXform_w** xforms2, int a, int b, int* clashCount,
                      kxTopEntClash** clashes) {
    Entry e("kxTopEnt_w::clash", nullptr,
            {count1, set1, xforms1, count2, set2, xforms2, a, b, clashCount, clashes});
    // Slot 0: the clashing pairs, two handles a record.
    if (const auto* o = e.slot(0); o && clashCount && clashes) {
        // Two handles make one record, so an odd one at the end is dropped: five handles give two
        // records.
        const std::size_t n = o->handles.size() / 2;
        // The extra record keeps the request above zero bytes when no pair clashes, so the caller
        // still gets a block to release. The block comes from the core's allocator and goes back
        // through kx_MemoryFree.
        auto* records = static_cast<kxTopEntClash*>(kx_MemoryAlloc((n + 1) * sizeof(kxTopEntClash)));
        for (std::size_t i = 0; i < n; ++i) {
            records[i].first = static_cast<kxTopEnt_w*>(const_cast<void*>(o->handles[2 * i]));
            records[i].second = static_cast<kxTopEnt_w*>(const_cast<void*>(o->handles[2 * i + 1]));
            records[i].type = 1;
        }
        *clashCount = static_cast<int>(n);
        *clashes = records;
    }
    return e.iret();
}

int kxTopEnt_w::nerithcadTessellate(int a, int* b, double* c, int d, int* e, int& f, int& g,
                                    int& h, int*& i1, int*& i2, int*& i3, double*& r1,
                                    int*& i4, double*& r2, int*& i5, int*& i6) {
    // The Entry is called x because e is already a parameter. Slots start at f: a to e are
    // recorded only, even the pointers among them.
    Entry x("kxTopEnt_w::nerithcadTessellate", nullptr,
            {a, b, c, d, e, &f, &g, &h, &i1, &i2, &i3, &r1, &i4, &r2, &i5, &i6});
    x.putEach(0, &f, &g, &h);
    x.putIntArray(3, &i1);
    x.putIntArray(4, &i2);
    x.putIntArray(5, &i3);
    x.putRealArray(6, &r1);
    // The slots follow the argument order, so the two real arrays, 6 and 8, sit between int
    // arrays. Each array is scripted on its own, and a script must keep its length consistent with
    // the counts in slots 0 to 2.
    x.putIntArray(7, &i4);
    x.putRealArray(8, &r2);
    x.putIntArray(9, &i5);
    x.putIntArray(10, &i6);
    return x.iret();
}

std::int64_t kxTopEnt_w::getGenericId(int type) {
    Entry e("kxTopEnt_w::getGenericId", this, {type});
    return e.ret();
}

// Records the id without storing it: a later getGenericId still answers from its own script, or 0
// without one.
void kxTopEnt_w::setGenericId(std::int64_t id, int type) {
    Entry e("kxTopEnt_w::setGenericId", this, {id, type});
}

int kxTopEnt_w::removeGenericIdType(int type) {
    Entry e("kxTopEnt_w::removeGenericIdType", this, {type});
    return e.iret();
}

int kxGeometry_w::transform(kxXform_w* xform, double tolerance, kxGeometry_w** result, int* flag) {
    Entry e("kxGeometry_w::transform", this, {xform, tolerance, result, flag});
    e.putHandle(0, result);
    e.put(1, flag);
    return e.iret();
}

kxXform_w::kxXform_w() : kxEnt_w(xformType()) {}

kxXform_w* kxXform_w::make(double m[4][4]) {
    Entry e("kxXform_w::make", nullptr, {Arg::reals(&m[0][0], 16, m)});
    // A scripted handle is returned as it is, and the matrix is then not copied into it. A missing
    // or null handle leads to a new transform that holds the given values.
    if (const void* h = e.handle()) return static_cast<kxXform_w*>(const_cast<void*>(h));
    auto* x = kxcore::stub::make<kxXform_w>();
    // The size comes from the member because m, as a function parameter, is only a pointer to its
    // first row.
    std::memcpy(x->matrix, m, sizeof x->matrix);
    return x;
}

// Nothing is multiplied: without a scripted handle the result is a new transform into which
// neither operand's matrix is copied. A test that depends on the product has to script the handle.
kxXform_w* kxXform_w::transform(kxXform_w* other) {
    Entry e("kxXform_w::transform", this, {other});
    if (const void* h = e.handle()) return static_cast<kxXform_w*>(const_cast<void*>(h));
    return kxcore::stub::make<kxXform_w>();
}
