/*
 * Declares the point wrapper, which makes point entities, reads their coordinates and transforms
 * them.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxPoint_w : public nwkxGeomEnt_w {
public:
    static nwkxPoint_w* make(double point[3]);
    void getPoint(double point[3]);
    nwkxBody_w* makeBody();
    void transform(nwkxXform_w* xform, double tolerance, nwkxPoint_w** result, int* flag);
};
