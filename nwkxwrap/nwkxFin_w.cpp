/*
 * Walks and measures the use of an edge by a loop. Navigation calls forward to the core's co-edge
 * and wrap the neighbour it returns, so a caller can go round a loop with getNext or across to
 * another use of the edge with getNextPartner. The end points take a longer way: co-edge to
 * vertex, vertex to point, point to coordinates, and a gap in that chain ends in a result of 0.
 */
#include "nwkxFin_w.h"

#include "nwkxCore.h"
#include "nwkxPoint_w.h"
#include "nwkxVertex_w.h"

using nwkx::detail::copyOut;
using nwkx::detail::core;
using nwkx::detail::exactlyOne;
using nwkx::detail::fromTag;
using nwkx::detail::toTag;
using nwkx::detail::wrap;

namespace {

kxCoEdge_w* self(nwkxFin_w* f) { return core<kxCoEdge_w>(f); }

// The coordinates of a fin's end vertex. A fin of a closed edge has no vertex.
int vertexPoint(kxVertex_w* vertex, double point[3]) {
    // Leaving here keeps point unchanged, so a caller has to look at the return value before using
    // the coordinates.
    if (!vertex) return 0;
    // The point handle passes through a 32-bit integer tag.
    const int tag = toTag(wrap<nwkxVertex_w>(vertex)->getPoint());
    // A tag of 0 means that the vertex gave no point, and it must not be turned back into a handle
    // and called.
    if (!tag) return 0;
    fromTag<nwkxPoint_w>(tag)->getPoint(point);
    return 1;
}

}  // namespace

nwkxEdge_w* nwkxFin_w::getEdge() { return wrap<nwkxEdge_w>(self(this)->edge()); }

nwkxFace_w* nwkxFin_w::getFace() { return wrap<nwkxFace_w>(self(this)->face()); }

nwkxLoop_w* nwkxFin_w::getLoop() { return wrap<nwkxLoop_w>(self(this)->loop()); }

nwkxFin_w* nwkxFin_w::getNext() { return wrap<nwkxFin_w>(self(this)->next()); }

nwkxFin_w* nwkxFin_w::getNextPartner() { return wrap<nwkxFin_w>(self(this)->partner()); }

nwkxCurve_w* nwkxFin_w::getCurve() { return wrap<nwkxCurve_w>(self(this)->getCurve()); }

// Both conditions are needed: the result may report failure, and a reported success still counts
// as none without a curve.
nwkxCurve_w* nwkxFin_w::getOrientedCurve(int* sense) {
    kxCurve_w* curve = nullptr;
    const int result = self(this)->getOrientedCurve(&curve, sense);
    return result && curve ? wrap<nwkxCurve_w>(curve) : nullptr;
}

int nwkxFin_w::isPositive() { return self(this)->sameDirectionAsEdge(); }

int nwkxFin_w::findSurfParams(double t, double* u, double* v) {
    return self(this)->findSurfParams(t, u, v);
}

// Only a core result of 1 counts as success, and points is written only then. The first point goes
// to points[0] to points[2], the second to points[3] to points[5], so six doubles are needed.
// points may be null when only the curve data is wanted.
int nwkxFin_w::getGeometry(nwkxCurve_w** curve, int* sense, double points[6], double* a,
                           int* b) {
    vqPoint_c first;
    vqPoint_c second;
    const int result = self(this)->getData(1, reinterpret_cast<kxCurve_w**>(curve), sense, &first,
                                           &second, a, b);
    if (result != 1) return 0;
    if (points) {
        copyOut(first, points);
        copyOut(second, points + 3);
    }
    return 1;
}

int nwkxFin_w::getStartVertex(double point[3]) {
    return vertexPoint(self(this)->startVertex(), point);
}

int nwkxFin_w::getEndVertex(double point[3]) { return vertexPoint(self(this)->endVertex(), point); }
