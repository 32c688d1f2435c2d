/*
 * Forwards partition, mark and session calls to the core. A partition can be created, made current
 * and listed, and a mark made on it can later be rolled to. The session calls start from the
 * core's single environment object instead of a handle, which is why they are static. Nothing is
 * cached here, so the current partition is asked for anew on each call.
 */
#include "nwkxPartition_w.h"

#include "nwkxCore.h"

using nwkx::detail::core;
using nwkx::detail::wrap;

// Assigning through two handles thus changes no partition; to refer to another one, assign the
// pointer itself.
nwkxPartition_w& nwkxPartition_w::operator=(const nwkxPartition_w&) { return *this; }

nwkxPartition_w& nwkxPartition_w::operator=(nwkxPartition_w&&) { return *this; }

nwkxPartition_w* nwkxPartition_w::createEmpty() {
    return wrap<nwkxPartition_w>(kxPartition_w::createEmpty(0));
}

nwkxPMark_w* nwkxPartition_w::createPMark() {
    return wrap<nwkxPMark_w>(core<kxPartition_w>(this)->createPMark(0));
}

void nwkxPartition_w::destroy() { core<kxPartition_w>(this)->destroy(); }

int nwkxPartition_w::getBodies(nwkxBody_w*** bodies) {
    return core<kxPartition_w>(this)->getBodies(reinterpret_cast<kxBody_w***>(bodies));
}

nwkxPartition_w* nwkxPartition_w::getCurrent() {
    return wrap<nwkxPartition_w>(kxEnvironment_c::get()->getCurrentPartition());
}

void nwkxPartition_w::setCurrent() { core<kxPartition_w>(this)->setCurrent(); }

int nwkxPMark_w::rollto() { return core<kxPMark_w>(this)->rollto(); }

nwkxPartition_w* nwkxSession_w::getCurrentPartition() { return nwkxPartition_w::getCurrent(); }

// Collects the bodies known to the environment, not those of one partition. With null for bodies
// it serves as a plain count: three bodies give 3 and no array is made.
int nwkxSession_w::getBodies(nwkxBody_w*** bodies) {
    kxEntityArray_c found;
    kxEnvironment_c::get()->getBodies(found);
    const int count = found.size();
    // With no bodies the caller's pointer is left alone. Otherwise the new array belongs to the
    // caller, to be released with delete[].
    if (count > 0 && bodies) {
        *bodies = new nwkxBody_w*[static_cast<unsigned>(count)];
        for (int i = 0; i < count; ++i) (*bodies)[i] = wrap<nwkxBody_w>(found[i]);
    }
    return count;
}

double nwkxSession_w::getPrecision() { return kxEnvironment_c::get()->getPrecision(); }
