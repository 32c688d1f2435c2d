/*
 * Declares the face wrapper and the loop wrapper, which together lead from a face down to its
 * loops, edges, fins and vertices, and back up from a loop to its face. Neither class holds data,
 * since both are views of core handles. The list getters return the count and hand the array out
 * through a pointer to the caller's pointer. Static methods work on lists of faces and need no
 * particular face to be called on.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxFace_w : public nwkxTopEnt_w {
public:
    nwkxBody_w* getBody();
    nwkxSurface_w* getSurface();
    int getCommonEdges(nwkxFace_w* other, nwkxEdge_w*** edges);
    int getTessTriangles(int* count, double** coordinates);
    int closeVertexGap();
    nwkxBody_w* createSheetBodyWithSurfaceAttached(int option);
    int isConical();
    int isCylindrical();
    int isFullCylinder();
    int isPlanar();
    unsigned getTrackingId();
    void setTrackingId(unsigned id);
    void removeTrackingId(unsigned id);
    int hasTrackingId();
    int getConvertFeatTrackFaceId();
    void setConvertFeatTrackFaceId(int id);
    /* The four numbers and four arrays are references, so the caller must supply a variable for
       each and cannot pass null for one it does not need. */
    static int imprintFaces(int count1, nwkxFace_w** faces1, int count2, nwkxFace_w** faces2,
                            int option, int& a, int& b, int& c, int& d, nwkxEdge_w**& edges1,
                            nwkxEdge_w**& edges2, nwkxVertex_w**& vertices1,
                            nwkxVertex_w**& vertices2);

    int getEdges(nwkxEdge_w*** edges);
    int getLoops(nwkxLoop_w*** loops);
    int getVertices(nwkxVertex_w*** vertices);
    int getOrientedSurface(nwkxSurface_w** surface, int* sense);
    int getUVBox(double first[2], double second[2]);
    int getAPointInside(double point[3]);
    /* result is input and output at once: set it to a starting position before the call. */
    int getPointOnFace(double point[3], double result[3]);
    /* Told apart from the overload above by its argument count alone, and it writes its two
       outputs even when the return value is 0. */
    int getPointOnFace(double point[3], double direction[3], double outPoint[3],
                       double outDirection[3], int option);
    int isPointOn(double point[3], int a, int b, nwkxEnt_w** hit);
    int imprintCurve(nwkxCurve_w* curve, double range[2], int* edgeCount, nwkxEdge_w*** edges,
                     int* faceCount, nwkxFace_w*** faces);
    int imprintPoint(nwkxPoint_w* point, nwkxVertex_w** vertex);
    int intersectCurve(nwkxCurve_w* curve, double range[2], int* count, double*** points,
                       double*** uvs, double** parameters, nwkxTopEnt_w*** entities, int** kinds);
    static nwkxBody_w* makeSheetBody(int count, nwkxFace_w** faces);
    static int projectCurves(double direction[3], int a, nwkxFace_w** faces, int b,
                             nwkxCurve_w** curves, double* c, double d, int* count1,
                             nwkxEdge_w*** edges1, int* count2, nwkxFace_w*** faces2, int* count3,
                             nwkxEdge_w*** edges3);
    nwkxSurface_w* getTrimmedSurfaceData(int a, int b, int c, double d, int e, double f, int g,
                                         int h, int* count1, int* count2,
                                         nwkxSPCurve_w*** spcurves, int** ints1, int** ints2,
                                         nwkxTopEnt_w*** topology, nwkxGeomEnt_w*** geometry,
                                         double*** values);
};

/* A loop obtained from nwkxFace_w::getLoops. Its getEdges derives the edges from the same co-edges
   that getFins hands out as fins. */
class NWKXWRAP_API nwkxLoop_w : public nwkxTopEnt_w {
public:
    nwkxFace_w* getFace();
    int getFins(nwkxFin_w*** fins);
    int getEdges(nwkxEdge_w*** edges);
    int getVertices(nwkxVertex_w*** vertices);
    nwkxTypes_c::nwkxLoopType getType();
    int isIsolated();
};
