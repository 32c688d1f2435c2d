/*
 * Declares the handle types for bodies, regions and shells. Their pointers are the core's own
 * pointers under another type, obtained from calls such as makeCircle, copy or restore rather than
 * by constructing an object. Bodies lead to regions, and regions to shells, through the getters.
 */
#pragma once
#include "nwkxTopEnt_w.h"

/* Add no data members or virtual functions: the memory behind a pointer belongs to the core, so a
   field declared here would overlay the core's data. */
class NWKXWRAP_API nwkxBody_w : public nwkxTopEnt_w {
public:
    int getEdges(nwkxEdge_w*** edges);
    int getFaces(nwkxFace_w*** faces);
    int getVertices(nwkxVertex_w*** vertices);
    int getRegions(nwkxRegion_w*** regions);
    nwkxFace_w* getFirstFace();
    nwkxEnt_w* getEntFromId(int a, int b);
    nwkxTypes_c::nwkxBodyType getType();
    int isSheet();
    int isSolid();
    int pointContainment(double point[3]);
    unsigned getMark();
    void markBody(unsigned mark);
    void removeMark();
    nwkxBody_w* copy();
    void destroy(int option);
    void transform(nwkxXform_w* xform, double tolerance);

    int boolean(nwkxTypes_c::nwkxBooleanType op, int a, int b, nwkxBody_w** tools, int* c,
                nwkxBody_w*** results, int* d);
    /* Static, so the target is an argument and not this body. The count must be valid, while
       results may be null. */
    static int booleanOld(nwkxBody_w* target, nwkxBody_w* tool, int a, int b, int c, int d,
                          kxTopEnt_w* entity, nwkxBody_w*** results, int* count, double* extra);
    int imprintBody(nwkxBody_w* other, int* count1, nwkxEdge_w*** edges1, int* count2,
                    nwkxEdge_w*** edges2);
    int imprintCurve(nwkxCurve_w* curve, double range[2], int* nEdges, nwkxEdge_w*** edges,
                     int* nFaces, nwkxFace_w*** faces);
    int imprintPoint(double point[3], nwkxVertex_w** vertex, nwkxEdge_w** edge, double tolerance);
    static nwkxBody_w* makeCircle(double radius, double centre[3], double normal[3]);
    void makeManifoldBodies(int& count1, int& count2, int& count3);
    int sectionBodyWithSheet(nwkxBody_w const* sheet, int* count1, nwkxBody_w*** bodies1,
                             int* count2, nwkxBody_w*** bodies2, int* count3, nwkxFace_w*** faces1,
                             int* count4, nwkxFace_w*** faces2);
    static int sewBodies1(int count, nwkxBody_w** bodies, double tolerance, int* count1,
                          nwkxBody_w*** sewn, int* count2, nwkxBody_w*** others);
    int sewBodies(int count, nwkxBody_w** bodies, double tolerance, int* count1,
                  nwkxBody_w*** sewn, int* count2, nwkxBody_w*** others);
    /* Saves this body alone; the static overload below takes an array of bodies and ignores any
       object it is called through. */
    int save(char* fileName, int a, int b);
    static int save(char const* fileName, int count, nwkxBody_w** bodies, int flag);
    /* The return value is the number of bodies, not a status. */
    static int restore(char const* fileName, int flag, nwkxBody_w*** bodies);
};

class NWKXWRAP_API nwkxRegion_w : public nwkxTopEnt_w {
public:
    int getShells(nwkxShell_w*** shells);
    int isSolid();
};

class NWKXWRAP_API nwkxShell_w : public nwkxTopEnt_w {
public:
    int getFacesWithOrientation(nwkxFace_w*** faces, int** orientations);
};
