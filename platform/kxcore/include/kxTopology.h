/*
 * Declares the topological entities a caller walks through: bodies, regions, shells, faces, loops,
 * coedges, edges and vertices, all built on kxTopEnt_w, which brings the shared box, distance and
 * clash queries. The entity classes add no data members; a constructor just hands its type code to
 * the base, and kxEnt_w::identity() answers with that code unless a script says otherwise. Results
 * come back through pointer or reference arguments beside an int or pointer return value. The
 * list, array and geometry classes are only forward declared, so a caller that passes a list or
 * array object must include its header too.
 */
#pragma once
// Topological entities of the stand-in core.
#include <cstdint>

#include "kxEnt.h"
#include "vqMath.h"

class kxBody_w;
class kxCoEdge_w;
class kxCurve_w;
class kxEdge_w;
class kxEntityList_c;
class kxFace_w;
class kxLoop_w;
class kxPartition_w;
class kxPoint_w;
class kxRealList_c;
class kxRegion_w;
class kxShell_w;
class kxSpcurve_w;
class kxSurface_w;
class kxVertex_w;
class suPtrArray;

// Options of a body-body imprint.
struct kxImprintBodyOps_c {
    // The options start at zero, so a caller sets just those that differ before passing the struct
    // to kxBody_w::imprintBody, which takes it by const reference and cannot write back into it.
    int imprintFirst = 0;
    int imprintSecond = 0;
    int keepTrackingIds = 0;
    double tolerance = 0.0;
};

class kxBody_w : public kxTopEnt_w {
public:
    kxBody_w() : kxTopEnt_w(bodyType()) {}

    // The triple pointer lets the callee aim the caller's own variable at an array.
    // Entry::putArray fills such a pair from a script and leaves both count and pointer alone when
    // the slot is not scripted, so start them at zero and null before the call.
    int getEdges(int* count, kxEdge_w*** edges);
    int getFaces(int* count, kxFace_w*** faces);
    int getVertices(int* count, kxVertex_w*** vertices);
    int getRegions(int* count, kxRegion_w*** regions);
    kxFace_w* getFirstFace();
    kxEnt_w* getEntFromId(int a, int b);
    int getType();
    int isSheet(int option);
    int isSolid(int option);
    int pointContainment(const vqPoint_c& point);
    unsigned getMark();
    void markBody(unsigned mark);
    void removeMark();
    kxBody_w* copy(int a, int b, int c, kxPartition_w* partition);
    void destroy(int option);
    int transform(kxXform_w* xform, double tolerance);

    static int booleanOld(kxEntityList_c& targets, kxEntityList_c& tools, int a, int b, int c,
                          int d, kxTopEnt_w* entity, kxEntityList_c& results, int* count,
                          void* extra, int e, int f);
    int imprintBody(kxBody_w* other, const kxImprintBodyOps_c& ops, int* count1,
                    kxEdge_w*** edges1, int* count2, kxEdge_w*** edges2);
    int imprintCurve(kxCurve_w* curve, double range[2], int* nEdges, kxEdge_w*** edges,
                     int* nFaces, kxFace_w*** faces, int option);
    int makeManifoldBodies(suPtrArray& first, suPtrArray& second, suPtrArray& third,
                           void* extra1, void* extra2);
    // Two body arrays and two face arrays come out of one call, and each count goes with the array
    // that follows it. Keep the pairs together when reading them: count3 says nothing about
    // bodies2.
    int sectionBodyWithSheet2(const kxBody_w* sheet, int* count1, kxBody_w*** bodies1,
                              int* count2, kxBody_w*** bodies2, int* count3, kxFace_w*** faces1,
                              int* count4, kxFace_w*** faces2, void* extra, int a, int b, int c,
                              int d);
    static int sewBodies(int count, kxBody_w** bodies, double tolerance, int a, int b, int c,
                         int d, int e, int f, int* count1, kxBody_w*** sewn, int* count2,
                         kxBody_w*** others, void* extra);
    // Both save overloads take six arguments, so the fifth normally picks one: an int* selects
    // this member, a kxBody_w** the static function. With a literal null there, the constness of
    // the file name and the type of the second argument decide instead.
    int save(char* fileName, int a, int b, int c, int* scratch, int d);
    static int save(const char* fileName, bool flag, int a, int count, kxBody_w** bodies, int b);
    static int restore(const char* fileName, bool flag, int* count, kxBody_w*** bodies, int a,
                       int b);
};

class kxSheet_w : public kxBody_w {
public:
    // The result is typed as kxBody_w, so callers carry on with the body queries; kxSheet_w adds
    // nothing to a body beyond this factory.
    static kxBody_w* makeCircle(double radius, const vqPoint_c& centre,
                                const vqUnitVector_c& normal);
};

class kxBoolHelper_c {
public:
    static int boolean2(int op, int a, int b, int c, int d, kxBody_w* target, int e,
                        kxBody_w** tools, int* f, kxBody_w*** results, int* g, bool flag);
};

class kxRegion_w : public kxTopEnt_w {
public:
    kxRegion_w() : kxTopEnt_w(regionType()) {}

    // With no count argument, the int result is the only place the array's length can come back,
    // unlike kxBody_w::getRegions, which has a separate count.
    int getShells(kxShell_w*** shells);
    int isSolid();
};

class kxShell_w : public kxTopEnt_w {
public:
    kxShell_w() : kxTopEnt_w(shellType()) {}

    // Two arrays share the single int result, since neither has a count argument of its own.
    int getFacesWithOrientation(kxFace_w*** faces, int** orientations);
};

class kxFace_w : public kxTopEnt_w {
public:
    kxFace_w() : kxTopEnt_w(faceType()) {}

    kxBody_w* getBody();
    kxSurface_w* getSurface();
    int getCommonEdges(kxFace_w* other, kxEdge_w*** edges);
    int getTessTriangles(int* count, double** coordinates);
    int closeVertexGap();
    kxBody_w* createSheetBodyWithSurfaceAttached(int option);
    int isConical();
    int isCylindrical();
    int isFullCylinder();
    int isPlanar(int option);
    unsigned getTrackingId2();
    void setTrackingId2(unsigned id);
    void removeTrackingId2(unsigned id);
    int hasTrackingId2(int option);
    int getConvertFeatTrackFaceId();
    void setConvertFeatTrackFaceId(int id);
    // The output arrays are references to pointers, so the caller passes its variables themselves
    // and cannot pass null to decline one of them, as a kxEdge_w*** argument would allow.
    static int imprintFaces(int count1, kxFace_w** faces1, int count2, kxFace_w** faces2,
                            int option, int& a, int& b, int& c, int& d, kxEdge_w**& edges1,
                            kxEdge_w**& edges2, kxVertex_w**& vertices1, kxVertex_w**& vertices2);

    int getEdges(int* count, kxEdge_w*** edges);
    int getLoops(int* count, kxLoop_w*** loops);
    int getVerts(int* count, kxVertex_w*** vertices);
    int getOrientedSurface(kxSurface_w** surface, int* sense);
    int getUVBox(double* first, double* second);
    int getAPointInside(vqPoint_c* point, void* extra);
    // The number of arguments separates the two getPointOnFace overloads: three pointers here,
    // against a point and direction by reference plus outputs and an option in the next one.
    int getPointOnFace(vqPoint_c* point, vqPoint_c* result, vq2DPoint_c* scratch);
    int getPointOnFace(const vqPoint_c& point, const vqUnitVector_c& direction,
                       vqPoint_c* outPoint, vqVector_c* outDirection, int option);
    int isPointOn(int option, double* point, int a, int b, kxEnt_w** hit);
    int imprintCurve(kxCurve_w* curve, double range[2], int* edgeCount, kxEdge_w*** edges,
                     int* faceCount, kxFace_w*** faces);
    kxVertex_w* projectPoint(kxPoint_w* point);
    int intersect(kxCurve_w* curve, double range[2], int* count, vqPoint_c** points,
                  vq2DPoint_c** uvs, double** parameters, kxTopEnt_w*** entities, int** kinds);
    // The array holds ints, not kxFace_w pointers. Memory from arenaAlloc lies below 2^31, so the
    // address of an entity placed there fits an int without loss.
    static kxBody_w* makeSheetBody(int* faces, int count);
    static int projectCurves(vqVector_c* direction, int a, kxFace_w** faces, int b,
                             kxCurve_w** curves, double* c, double d, suPtrArray* first,
                             suPtrArray* second, suPtrArray* third);
    kxSurface_w* getTrimmedSurfaceData(int a, int b, int c, double d, int e, double f, int g,
                                       int h, int* count1, int* count2, kxSpcurve_w*** spcurves,
                                       kxTopEnt_w*** topology, kxGeometry_w*** geometry,
                                       double*** values, int** ints1, int** ints2);
};

class kxLoop_w : public kxTopEnt_w {
public:
    kxLoop_w() : kxTopEnt_w(loopType()) {}

    kxFace_w* face();
    int getCoEdges(kxCoEdge_w*** coedges);
    // This overload has a separate count argument; the one above has only its int result to carry
    // a length. Switching a call from one to the other therefore changes where the caller must
    // look for the number of coedges.
    int getCoEdges(int* count, kxCoEdge_w*** coedges);
    int getVertices(kxVertex_w*** vertices);
    int isHole();
    int isPeripheral();
    int isWire();
    int isIsolated();
};

class kxCoEdge_w : public kxTopEnt_w {
public:
    // A coedge stands for one use of an edge by a loop, so an edge shared by two faces has a
    // coedge on each side. That is why direction is asked of the coedge, relative to its edge, in
    // sameDirectionAsEdge().
    kxCoEdge_w() : kxTopEnt_w(coedgeType()) {}

    kxEdge_w* edge();
    kxFace_w* face();
    kxLoop_w* loop();
    kxCoEdge_w* next();
    kxCoEdge_w* partner();
    kxCurve_w* getCurve();
    int getOrientedCurve(kxCurve_w** curve, int* sense);
    int sameDirectionAsEdge();
    int findSurfParams(double t, double* u, double* v);
    int getData(int option, kxCurve_w** curve, int* sense, vqPoint_c* first, vqPoint_c* second,
                double* a, int* b);
    kxVertex_w* startVertex();
    kxVertex_w* endVertex();
};

class kxEdge_w : public kxTopEnt_w {
public:
    kxEdge_w() : kxTopEnt_w(edgeType()) {}

    kxBody_w* getBody();
    kxCurve_w* getEdgeCurve();
    int getOrientedCurve(kxCurve_w** curve, int* sense);
    int getFaces(kxFace_w*** faces);
    int getCoEdges(int* count, kxCoEdge_w*** coedges);
    kxCoEdge_w* getFirstCoEdge();
    int isLaminar();
    // No array is handed out here: the parameter is a plain pointer to the caller's storage, which
    // needs room for two handles. The compiler does not check the 2, and there is nothing to free.
    int getVertices(kxVertex_w* vertices[2]);
    int param(int* curve, int* a, double* b, double* c, double* d, double* e, int* f);
    int getTol(double* tolerance);
    int isPointOn(const vqPoint_c& point, double tolerance, void* extra);
    int isMatched(kxEdge_w* other, double tolerance, int a, int b, kxRealList_c& pairs,
                  void* extra);
    int isExactMatched(kxEdge_w* other, double tolerance, kxEdge_w** first, kxEdge_w** second,
                       kxEntityList_c& list1, kxEntityList_c& list2);
    int imprintPoint(kxPoint_w* point, kxVertex_w** vertex, kxEdge_w** edge);
    // Edge and vertex tracking ids are 64 bits wide, while kxFace_w::getTrackingId2 gives an
    // unsigned, so keeping one of these in an int can cut it short.
    std::int64_t getTrackingId();
    void setTrackingId(std::int64_t id);
    void removeTrackingId(std::int64_t id);
    int getConvertFeatTrackEdgeId();
    void setConvertFeatTrackEdgeId(int id);
};

class kxVertex_w : public kxTopEnt_w {
public:
    kxVertex_w() : kxTopEnt_w(vertexType()) {}

    kxBody_w* getBody();
    kxPoint_w* getPoint();
    int getEdges(kxEdge_w*** edges, int** senses);
    int getFaces(kxEntityList_c* faces);
    int getTol(double* tolerance);
    std::int64_t getTrackingId();
    void setTrackingId(std::int64_t id);
};
