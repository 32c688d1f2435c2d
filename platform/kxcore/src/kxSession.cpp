/*
 * Stands in for the session side of the kernel: each method records its call through a stub Entry
 * and answers from whatever a test has scripted for that name and object, doing no modelling
 * itself. Results not scripted fall back to stock objects, zero counts or the default precision.
 * Setters and destroy leave only a record, so setCurrent does not change what getCurrentPartition
 * returns.
 */
#include "kxSession.h"

#include "kxArena.h"
#include "kxLists.h"
#include "kxStub.h"
#include "kxTopology.h"

using kxcore::stub::Entry;

namespace {

// The session's precision when no test says otherwise.
constexpr double kDefaultPrecision = 1e-8;

}  // namespace

kxPartition_w* kxPartition_w::createEmpty(int option) {
    Entry e("kxPartition_w::createEmpty", nullptr, {option});
    return e.handleAs<kxPartition_w>(kxcore::stub::make<kxPartition_w>());
}

kxPMark_w* kxPartition_w::createPMark(int option) {
    Entry e("kxPartition_w::createPMark", this, {option});
    return e.handleAs<kxPMark_w>(kxcore::stub::make<kxPMark_w>());
}

void kxPartition_w::destroy() { Entry e("kxPartition_w::destroy", this, {}); }

int kxPartition_w::getBodies(kxBody_w*** bodies) {
    Entry e("kxPartition_w::getBodies", this, {bodies});
    const int written = e.putArray(0, bodies);
    return e.iret(written > 0 ? written : 0);
}

void kxPartition_w::setCurrent() { Entry e("kxPartition_w::setCurrent", this, {}); }

int kxPMark_w::rollto() {
    Entry e("kxPMark_w::rollto", this, {});
    return e.iret();
}

kxEnvironment_c* kxEnvironment_c::get() {
    static kxEnvironment_c environment;
    Entry e("kxEnvironment_c::get", nullptr, {});
    return &environment;
}

kxPartition_w* kxEnvironment_c::getCurrentPartition() {
    // Made once, so repeated unscripted calls agree on one partition, unlike createEmpty, which
    // calls make each time.
    static kxPartition_w* const initial = kxcore::stub::make<kxPartition_w>();
    Entry e("kxEnvironment_c::getCurrentPartition", this, {});
    return e.handleAs<kxPartition_w>(initial);
}

void kxEnvironment_c::getBodies(kxEntityArray_c& bodies) {
    Entry e("kxEnvironment_c::getBodies", this, {&bodies});
    // With no scripted slot 0 the array is left as the caller passed it.
    if (const auto* o = e.slot(0)) {
        for (const void* h : o->handles) bodies.add(static_cast<kxEnt_w*>(const_cast<void*>(h)));
    }
}

double kxEnvironment_c::getPrecision() {
    Entry e("kxEnvironment_c::getPrecision", this, {});
    return e.real(kDefaultPrecision);
}
