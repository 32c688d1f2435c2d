/*
 * Forwards the operations shared by wrapped entities to the core. A call casts this back to the
 * core type, runs the core method there, and wraps a returned handle on the way out, so no state
 * is kept on this side.
 */
#include "nwkxEnt_w.h"

#include <cstddef>

#include "nwkxCore.h"
#include "nwkxPartition_w.h"
#include "nwkxXform_w.h"

using nwkx::detail::core;
using nwkx::detail::wrap;

// The records are read through the wrapper's type without conversion, so a change of size or
// offset on either side has to stop the build.
static_assert(sizeof(nwkxTopEntClash) == sizeof(kxTopEntClash) &&
                  offsetof(nwkxTopEntClash, second) == offsetof(kxTopEntClash, second) &&
                  offsetof(nwkxTopEntClash, type) == offsetof(kxTopEntClash, type),
              "clash records are handed out as the core fills them");

void nwkx_MemoryFree(void* block) { kx_MemoryFree(block); }

int nwkxEnt_w::identity() const { return core<kxEnt_w>(this)->identity(); }

int nwkxEnt_w::isValid() { return core<kxEnt_w>(this)->isValid(); }

int nwkxEnt_w::getIdentifier() { return core<kxEnt_w>(this)->getNodeId(); }

nwkxPartition_w* nwkxEnt_w::getPartition() {
    return wrap<nwkxPartition_w>(core<kxEnt_w>(this)->getPartition());
}

int nwkxEnt_w::transform(nwkxXform_w* xform) {
    return core<kxEnt_w>(this)->transform(core<kxXform_w>(xform));
}

void nwkxEnt_w::destroy() { core<kxEnt_w>(this)->destroy(); }

// Expands to one forwarding definition per name in the core's type list, so a listed name also
// needs a declaration in nwkxEnt_w.
#define NWKX_TYPE_CODE(name) \
    int nwkxEnt_w::name() { return kxEnt_w::name(); }
KX_ENTITY_TYPES(NWKX_TYPE_CODE)
#undef NWKX_TYPE_CODE
