/*
 * Answers vertex queries by calling the core vertex behind the handle and wrapping the entities it
 * returns. getEdges lets the core fill the caller's array pointers, while getFaces builds an array
 * itself because the core delivers faces in a kxEntityList_c.
 */
#include "nwkxVertex_w.h"

#include "nwkxCore.h"

using nwkx::detail::core;
using nwkx::detail::wrap;

namespace {

kxVertex_w* self(nwkxVertex_w* v) { return core<kxVertex_w>(v); }

}  // namespace

nwkxBody_w* nwkxVertex_w::getBody() { return wrap<nwkxBody_w>(self(this)->getBody()); }

nwkxPoint_w* nwkxVertex_w::getPoint() { return wrap<nwkxPoint_w>(self(this)->getPoint()); }

int nwkxVertex_w::getEdges(nwkxEdge_w*** edges, int** a) {
    return self(this)->getEdges(reinterpret_cast<kxEdge_w***>(edges), a);
}

int nwkxVertex_w::getFaces(nwkxFace_w*** faces) {
    // A null faces asks for the count alone, and no array is made.
    if (!faces) return self(this)->getFaces(nullptr);
    kxEntityList_c found;
    const int count = self(this)->getFaces(&found);
    // A negative count gives an empty array but is still returned as it came. If the count is 3
    // and the list holds 2, the third entry is null, since indexing past the list would throw.
    const int size = count > 0 ? count : 0;
    *faces = new nwkxFace_w*[static_cast<unsigned>(size)];
    for (int i = 0; i < size; ++i) {
        (*faces)[i] = i < found.count() ? wrap<nwkxFace_w>(found[i]) : nullptr;
    }
    return count;
}

int nwkxVertex_w::getTol(double* tolerance) { return self(this)->getTol(tolerance); }

unsigned nwkxVertex_w::getTrackingId() {
    // Keeps the low 32 bits without a sign: a core value of -1 reads as 4294967295.
    return static_cast<unsigned>(static_cast<std::uint64_t>(self(this)->getTrackingId()));
}

// Vertex identifiers are signed: they widen with their sign.
void nwkxVertex_w::setTrackingId(int id) { self(this)->setTrackingId(static_cast<std::int64_t>(id)); }
