/*
 * Converts between coordinate triples and the core's point entities. Coordinates are copied in and
 * out, while points and bodies travel as handles.
 */
#include "nwkxPoint_w.h"

#include "nwkxCore.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::toPoint;
using nwkx::detail::wrap;

nwkxPoint_w* nwkxPoint_w::make(double point[3]) {
    return wrap<nwkxPoint_w>(kxPoint_w::make(toPoint(point)));
}

void nwkxPoint_w::getPoint(double point[3]) { copyOut(core<kxPoint_w>(this)->getPoint(), point); }

// Returns null when the core reports failure, so the body handle is never passed on without a
// success.
nwkxBody_w* nwkxPoint_w::makeBody() {
    kxBody_w* body = nullptr;
    return core<kxPoint_w>(this)->makeBody(&body) ? wrap<nwkxBody_w>(body) : nullptr;
}

void nwkxPoint_w::transform(nwkxXform_w* xform, double tolerance, nwkxPoint_w** result, int* flag) {
    core<kxGeometry_w>(this)->transform(core<kxXform_w>(xform), tolerance,
                                        reinterpret_cast<kxGeometry_w**>(result), flag);
}
