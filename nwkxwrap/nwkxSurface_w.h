/*
 * Surface queries for callers that work in plain doubles: evaluation at a parameter pair, the way
 * back from a point to parameters, curvature, and the defining data of each surface kind. One
 * handle class serves all kinds, so the type system cannot stop a plane handle from reaching
 * getConeData; the caller has to know the kind before picking a getter. The class declares no data
 * of its own.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxSurface_w : public nwkxGeomEnt_w {
public:
    int evaluate(double u, double v, int a, int b, double point[3], double* derivatives,
                 double vector[3]);
    int evaluatePoint(double u, double v, double point[3]);
    int evaluateNormal(double u, double v, double normal[3]);
    int evaluateCurvature(double* a, double* b, double first[3], double second[3],
                          double third[3]);
    int reverseEvaluate(double point[3], double uv[2]);
    // Array parameters decay to pointers, so the outer bound of 2 is not enforced; supply both
    // rows of points and uvs.
    int findMinRadii(double* a, double* b, int* c, double* d, double points[2][3],
                     double uvs[2][2]);
    int getUVBox(double* first, double* second);
    int isLeftHandedUV();

    // The analytic kinds' data: every output is written; pass a handle of the kind.
    void getPlaneData(double point[3], double first[3], double second[3], double third[3]);
    void getCylinderData(double point[3], double axis[3], double* radius, double reference[3]);
    void getConeData(double point[3], double axis[3], double* a, double* b, double direction[3],
                     double second[3]);
    void getSphereData(double centre[3], double* radius, double first[3], double second[3]);
    void getTorusData(double centre[3], double first[3], double second[3], double* r1,
                      double* r2);
    void getExtrudeData(nwkxCurve_w** profile, double direction[3], int* flag);
    // Yields the direction alone; getExtrudeData also hands out the profile curve and a flag.
    void getSweptData(double direction[3]);
    void getRevSurfaceData(double point[3], double axis[3], nwkxCurve_w** profile);
    nwkxSurface_w* getOffsetSurfaceData(double* distance);
    int getData(double* a, double* b, int* c, int* d, int* e, int* f, int* g, int* h);
    int getBSurfaceData(int* a, int* b, int* c, int* d, int* e, int* f,
                        nwkxTypes_c::nwkxBSurfShapeType* shape, double** values) const;

    nwkxCurve_w* makeIsoCurve(int direction, double value);
    int insertNodeInBSurf(int direction, double value, int c);
};
