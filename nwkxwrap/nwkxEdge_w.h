/*
 * Gives callers an edge handle from which they reach the body, faces, fins, vertices and curve
 * around it, test or imprint points, and keep tracking ids. The class adds no data members and
 * must stay that way, because an edge pointer is the core's own handle reinterpreted.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxEdge_w : public nwkxTopEnt_w {
public:
    nwkxBody_w* getBody();
    nwkxCurve_w* getEdgeCurve();
    int getOrientedCurve(nwkxCurve_w** curve, int* sense);
    int getFaces(nwkxFace_w*** faces);
    int getFins(nwkxFin_w*** fins);
    nwkxFin_w* getFirstFin();
    int getFinType();
    /* The array parameter is really a plain pointer, so the compiler does not check that the
       caller provides two slots. */
    int getVertices(nwkxVertex_w* vertices[2]);
    int getVertexType();
    int getGeometry(nwkxCurve_w** curve, int* a, double* b, double* c, double* d, double* e,
                    int* f);
    int getTol(double* tolerance);
    int isPointOn(double point[3], double tolerance);
    int isMatched(nwkxEdge_w* other, double tolerance);
    int isExactMatched(nwkxEdge_w* other, double tolerance);
    int imprintPoint(nwkxPoint_w* point, nwkxVertex_w** vertex, nwkxEdge_w** edge);
    unsigned getTrackingId();
    void setTrackingId(unsigned id);
    void removeTrackingId(unsigned id);
    int getConvertFeatTrackEdgeId();
    void setConvertFeatTrackEdgeId(int id);
};
