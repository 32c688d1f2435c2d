#pragma once
#include "nwkxTopEnt_w.h"

// One use of an edge by a loop (the core's co-edge).
class NWKXWRAP_API nwkxFin_w : public nwkxTopEnt_w {
public:
    nwkxEdge_w* getEdge();
    nwkxFace_w* getFace();
    nwkxLoop_w* getLoop();
    nwkxFin_w* getNext();
    nwkxFin_w* getNextPartner();
    nwkxCurve_w* getCurve();
    nwkxCurve_w* getOrientedCurve(int* sense);
    int isPositive();
    int findSurfParams(double t, double* u, double* v);
    int getGeometry(nwkxCurve_w** curve, int* sense, double points[6], double* a, int* b);
    int getStartVertex(double point[3]);
    int getEndVertex(double point[3]);
};
