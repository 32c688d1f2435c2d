/*
 * Declares the curve handle, one type for lines, circles, ellipses and splines alike. Static
 * makers return a new handle, general queries work through the parameter of the curve, and the
 * data readers suit one kind of curve each. Coordinates cross as plain arrays of doubles.
 */
#pragma once
#include "nwkxTopEnt_w.h"

class NWKXWRAP_API nwkxCurve_w : public nwkxGeomEnt_w {
public:
    static nwkxCurve_w* createLine(double point[3], double direction[3]);
    static nwkxCurve_w* createCircle(double radius, double centre[3], double normal[3]);
    static nwkxCurve_w* makeBCurve(int a, int b, int c, int d, double* first, double* second);
    static nwkxCurve_w* makeSPCurve(nwkxSurface_w* surface, nwkxCurve_w* curve2d);
    static nwkxCurve_w* makeSplineCurve(int count, double* points, double* startTangent,
                                        double* endTangent, double* extra);

    // The point and up to nine derivatives, three doubles each.
    int evaluate(double t, int order, double* values);
    // Chosen over the overload above by argument types: an integer second argument selects
    // derivatives, an array selects point and tangent.
    int evaluate(double t, double point[3], double tangent[3]);
    int evaluateCurvature(double t, double* curvature, double first[3], double second[3],
                          double third[3], int* flag);
    int findMinRadius(double* a, double* b, double point[3], double* c);
    int getParam(double point[3], double* t);
    int getParamBound(double first[3], double second[3], double* range);
    int getInterval(double* interval);
    int getEndParams(double* params, int* a, int* b, int* c, int* d);
    double getLengthByParams(double t1, double t2);
    // Returns 0 at once if point or nearest is null.
    int getNearestPointOnSpline(double point[3], double* t, double nearest[3], double* distance);
    int getSplinePtCoords(double t, double point[3]);
    double getSplineValue(double t);
    int getLineData(double point[3], double direction[3]);
    int getCircleData(double* radius, double centre[3], double normal[3]);
    int getEllipseData(double* a, double* b, double centre[3], double axis1[3], double axis2[3]);
    // Passing null for total or values still fills info.
    int getBCurveData(int info[4], int* total, double** values);
    nwkxCurve_w* getSPCurveData(nwkxSurface_w** surface);
    int insertKnotInBCurve(double t);
    // Points and params may each be null to skip that output; arrays that are returned must be
    // released with delete[].
    int tesselate(double range[2], double** points, double** params, double a, double b);
};

// A curve on a surface; reached only through curve and face signatures.
class NWKXWRAP_API nwkxSPCurve_w : public nwkxGeomEnt_w {};
