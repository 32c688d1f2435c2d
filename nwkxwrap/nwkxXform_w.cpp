/*
 * Builds and combines transforms through the core, returning wrapped handles.
 */
#include "nwkxXform_w.h"

#include <cstring>

#include "nwkxCore.h"

using nwkx::detail::core;
using nwkx::detail::wrap;

nwkxXform_w* nwkxXform_w::make(double matrix[4][4]) {
    double copy[4][4];
    // The core's parameter is not const, so it gets a copy and the caller's matrix cannot change.
    std::memcpy(copy, matrix, sizeof copy);
    return wrap<nwkxXform_w>(kxXform_w::make(copy));
}

nwkxXform_w* nwkxXform_w::transform(nwkxXform_w* other) {
    return wrap<nwkxXform_w>(core<kxXform_w>(this)->transform(core<kxXform_w>(other)));
}
