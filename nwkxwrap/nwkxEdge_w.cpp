/*
 * Forwards edge queries, matching, imprinting and tracking identifiers to the core, using the edge
 * pointer itself as the core's handle. Results are mostly passed on raw; the matching calls reduce
 * them to 1 or 0, and the vertex and fin types are worked out here from simpler core answers.
 * Identifiers are 32-bit for callers but 64-bit in the core, so they are converted in both
 * directions.
 */
#include "nwkxEdge_w.h"

#include "nwkxCore.h"

using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::fromTag;
using nwkx::detail::toPoint;
using nwkx::detail::wrap;

namespace {

kxEdge_w* self(nwkxEdge_w* e) { return core<kxEdge_w>(e); }

}  // namespace

nwkxBody_w* nwkxEdge_w::getBody() { return wrap<nwkxBody_w>(self(this)->getBody()); }

nwkxCurve_w* nwkxEdge_w::getEdgeCurve() { return wrap<nwkxCurve_w>(self(this)->getEdgeCurve()); }

int nwkxEdge_w::getOrientedCurve(nwkxCurve_w** curve, int* sense) {
    return self(this)->getOrientedCurve(reinterpret_cast<kxCurve_w**>(curve), sense);
}

int nwkxEdge_w::getFaces(nwkxFace_w*** faces) {
    return self(this)->getFaces(reinterpret_cast<kxFace_w***>(faces));
}

int nwkxEdge_w::getFins(nwkxFin_w*** fins) {
    int count = 0;
    self(this)->getCoEdges(&count, reinterpret_cast<kxCoEdge_w***>(fins));
    return count;
}

nwkxFin_w* nwkxEdge_w::getFirstFin() { return wrap<nwkxFin_w>(self(this)->getFirstCoEdge()); }

// Any nonzero laminar answer from the core is reduced to 1.
int nwkxEdge_w::getFinType() { return self(this)->isLaminar() != 0 ? 1 : 0; }

int nwkxEdge_w::getVertices(nwkxVertex_w* vertices[2]) {
    return self(this)->getVertices(reinterpret_cast<kxVertex_w**>(vertices));
}

// Counts the end vertices: 0, 1 or 2. Both slots start as null so that an end the core does not
// fill reads as missing, and an empty first slot gives 0 without looking at the second.
int nwkxEdge_w::getVertexType() {
    kxVertex_w* ends[2] = {nullptr, nullptr};
    self(this)->getVertices(ends);
    if (!ends[0]) return 0;
    return ends[1] ? 2 : 1;
}

int nwkxEdge_w::getGeometry(nwkxCurve_w** curve, int* a, double* b, double* c, double* d,
                            double* e, int* f) {
    // The core answers the curve as its integer tag.
    int tag = 0;
    const int result = self(this)->param(&tag, a, b, c, d, e, f);
    // The curve is written only after a nonzero result and only if the caller asked for it; the
    // other outputs go directly to the core.
    if (result && curve) *curve = fromTag<nwkxCurve_w>(tag);
    return result;
}

int nwkxEdge_w::getTol(double* tolerance) { return self(this)->getTol(tolerance); }

int nwkxEdge_w::isPointOn(double point[3], double tolerance) {
    return self(this)->isPointOn(toPoint(point), tolerance, nullptr);
}

int nwkxEdge_w::isMatched(nwkxEdge_w* other, double tolerance) {
    kxRealList_c pairs;
    // The core needs a list to write pairs into, but only the yes or no answer leaves this method.
    return exactlyOne(self(this)->isMatched(self(other), tolerance, 1, 1, pairs, nullptr));
}

// The edges and lists the core fills are local and dropped, so callers learn only whether the
// match held.
int nwkxEdge_w::isExactMatched(nwkxEdge_w* other, double tolerance) {
    kxEdge_w* first = nullptr;
    kxEdge_w* second = nullptr;
    kxEntityList_c list1;
    kxEntityList_c list2;
    return exactlyOne(
        self(this)->isExactMatched(self(other), tolerance, &first, &second, list1, list2));
}

int nwkxEdge_w::imprintPoint(nwkxPoint_w* point, nwkxVertex_w** vertex, nwkxEdge_w** edge) {
    return self(this)->imprintPoint(core<kxPoint_w>(point), reinterpret_cast<kxVertex_w**>(vertex),
                                    reinterpret_cast<kxEdge_w**>(edge));
}

// Keeps the low 32 bits of the core's 64-bit value, which returns an identifier set through
// setTrackingId unchanged.
unsigned nwkxEdge_w::getTrackingId() {
    return static_cast<unsigned>(static_cast<std::uint64_t>(self(this)->getTrackingId()));
}

// Edge identifiers are unsigned: they widen with zeros.
void nwkxEdge_w::setTrackingId(unsigned id) {
    // Widening from unsigned keeps 4000000000 as it is; going through a signed int would store
    // -294967296 instead.
    self(this)->setTrackingId(static_cast<std::int64_t>(id));
}

void nwkxEdge_w::removeTrackingId(unsigned id) {
    // This must widen exactly as setTrackingId does, or large identifiers would not match the
    // stored ones.
    self(this)->removeTrackingId(static_cast<std::int64_t>(id));
}

int nwkxEdge_w::getConvertFeatTrackEdgeId() { return self(this)->getConvertFeatTrackEdgeId(); }

void nwkxEdge_w::setConvertFeatTrackEdgeId(int id) { self(this)->setConvertFeatTrackEdgeId(id); }
