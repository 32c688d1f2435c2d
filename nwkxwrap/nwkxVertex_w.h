/*
 * Vertex handle giving access to the body, point, edges and faces around it, its tolerance and a
 * tracking identifier.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxVertex_w : public nwkxTopEnt_w {
public:
    nwkxBody_w* getBody();
    nwkxPoint_w* getPoint();
    int getEdges(nwkxEdge_w*** edges, int** a);
    int getFaces(nwkxFace_w*** faces);
    int getTol(double* tolerance);
    unsigned getTrackingId();
    void setTrackingId(int id);
};
