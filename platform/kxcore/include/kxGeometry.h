/*
 * Class tree of the core's geometry: points, curves and surfaces under kxGeometry_w, with a
 * subclass for each analytic or spline kind. Each default constructor fixes the entity's type
 * code, which is how a kind is recognised at run time, as there are no virtual methods. General
 * evaluation sits in kxCurve_w and kxSurface_w, while the subclasses add factories and getters for
 * the data that defines their kind. A base pointer must be cast to the right subclass before such
 * a getter can be called.
 */
#pragma once
// Geometric entities of the stand-in core: points, curves and surfaces.
#include "kxEnt.h"
#include "suDynamicArray.h"
#include "vqMath.h"

class kxBody_w;
// Only declared here; code that calls getDataOld also needs kxLists.h for the full type.
class kxRealList_c;

// A parameter pair on a surface.
class kxSurfaceParam_c {
public:
    // A default pair is (0, 0), which is also a legitimate parameter pair, so it cannot serve as a
    // mark for "not set".
    kxSurfaceParam_c() = default;
    kxSurfaceParam_c(double u, double v) : u_(u), v_(v) {}
    double u() const { return u_; }
    double v() const { return v_; }
    void set(double u, double v) {
        u_ = u;
        v_ = v;
    }

private:
    double u_ = 0.0;
    double v_ = 0.0;
};

class kxPoint_w : public kxGeometry_w {
public:
    // Without an argument the position is whatever a default vqPoint_c holds.
    kxPoint_w() : kxGeometry_w(pointType()) {}
    explicit kxPoint_w(const vqPoint_c& at) : kxGeometry_w(pointType()), at_(at) {}

    static kxPoint_w* make(const vqPoint_c& point);
    vqPoint_c getPoint();
    // The new body comes back through the pointer argument; the int is the call's result.
    int makeBody(kxBody_w** body);

private:
    vqPoint_c at_;
};

// Common evaluation for every curve kind. Results go through pointers, and the int return reports
// the outcome, except in getLengthByParams2, which returns the length itself.
class kxCurve_w : public kxGeometry_w {
public:
    kxCurve_w() : kxGeometry_w(curveType()) {}
    // Lets a subclass put its own type code in place of the general curveType.
    explicit kxCurve_w(int type) : kxGeometry_w(type) {}

    int evaluate(double t, int order, vqPoint_c* points, vqUnitVector_c* tangent, void* extra);
    // curvature is a reference and so must be supplied, while the neighbouring outputs are
    // pointers.
    int evaluateCurvature(double t, vqUnitVector_c* first, vqUnitVector_c* second,
                          vqUnitVector_c* third, double& curvature, int* flag);
    int findMinRadius(double* a, int* count, double* b, vqPoint_c* point, double* c);
    int getParam(const vqPoint_c& point, double* t);
    int getParamBound(const vqPoint_c& first, const vqPoint_c& second, double* range);
    int getInterval(double* interval);
    int getEndParams(double* params, int* a, int* b, int* c, int* d);
    double getLengthByParams2(double t1, double t2, void* extra);
    int getNearestPt(const vqPoint_c& point, double* t, vqPoint_c* nearest, double* distance);
    int getParamPnt(double t, vqPoint_c* point, void* extra1, void* extra2, void* extra3);
    // Fills two arrays supplied by the caller, one for points and one for parameters.
    int tesselate(double t1, double t2, suDynamicArray<vqPoint_c>* points,
                  suDynamicArray<double>* params, double a, double b);
};

class kxLine_w : public kxCurve_w {
public:
    kxLine_w() : kxCurve_w(lineType()) {}

    static kxLine_w* make(const vqPoint_c& point, const vqUnitVector_c& direction);
    int getData(vqPoint_c* point, vqUnitVector_c* direction);
};

class kxCircle_w : public kxCurve_w {
public:
    kxCircle_w() : kxCurve_w(circleType()) {}

    static kxCircle_w* make(const vqPoint_c& centre, const vqUnitVector_c& normal, double radius,
                            void* extra1, void* extra2);
    int getData(double* radius, vqPoint_c* centre, vqUnitVector_c* normal, void* extra);
};

class kxEllipse_w : public kxCurve_w {
public:
    kxEllipse_w() : kxCurve_w(ellipseType()) {}

    // The centre is a vqVector_c here, whereas kxCircle_w gives a vqPoint_c, so code shared
    // between the two has to convert.
    int getData(double* a, double* b, vqVector_c* centre, vqUnitVector_c* axis1,
                vqUnitVector_c* axis2);
};

class kxBcurve_w : public kxCurve_w {
public:
    kxBcurve_w() : kxCurve_w(splineCurveType()) {}

    static kxBcurve_w* make(int a, int b, int c, int d, double* first, double* second);
    // The two lists are references to the caller's collectors, so no core array has to be freed
    // for them.
    int getDataOld(int option, int* p, int* q, int* r, kxRealList_c& first,
                   kxRealList_c& second, int* flag);
    int insertKnot(double t, void* extra1, void* extra2, void* extra3);
};

// Adds a factory and no data of its own; a default-made object carries the same type code as a
// kxBcurve_w.
class kxSpline_w : public kxBcurve_w {
public:
    // Returns a plain kxCurve_w, so the signature does not promise a B-curve; check the type
    // before casting down.
    static kxCurve_w* makeByFitting(const suDynamicArray<vqPoint_c>& points, double tolerance,
                                    vqVector_c* startTangent, vqVector_c* endTangent,
                                    double* extra, int* scratchCount, void* extra2,
                                    int** scratchInts, void* extra3);
};

class kxSurface_w;

class kxSpcurve_w : public kxCurve_w {
public:
    // Uses the general curveType, so the type code alone cannot tell this kind from a plain
    // kxCurve_w.
    kxSpcurve_w() : kxCurve_w(curveType()) {}

    static kxSpcurve_w* make(kxSurface_w* surface, kxCurve_w* curve2d, int* scratch);
    // Returns the curve and writes the surface it belongs with through the argument, the same pair
    // that make takes in.
    kxCurve_w* getData(kxSurface_w** surface);
};

// Common evaluation for every surface kind, with the nine-argument getData for general properties.
// Subclasses that declare their own getData hide this one.
class kxSurface_w : public kxGeometry_w {
public:
    kxSurface_w() : kxGeometry_w(surfaceType()) {}
    explicit kxSurface_w(int type) : kxGeometry_w(type) {}

    int evaluate(int option, double u, double v, int a, int b, vqPoint_c* point,
                 double* derivatives, vqVector_c* vector);
    int evaluateCurvature(double* a, double* b, vqUnitVector_c* first, vqUnitVector_c* second,
                          vqUnitVector_c* third);
    int reverseEvaluate(const vqPoint_c& point, kxSurfaceParam_c* param);
    // Both arrays need room for two entries, as the bound in a parameter is not enforced.
    int findMinRadii(double* a, double* b, int* c, double* d, vqPoint_c points[2],
                     kxSurfaceParam_c params[2]);
    int getUVBox(double* first, double* second);
    int isLeftHandedUV();
    int getData(double* a, double* b, int* c, int* d, int* e, int* f, void* extra, int* g,
                int* h);
    kxCurve_w* makeIsoCurve(int direction, double value, void* extra);
};

class kxPlane_w : public kxSurface_w {
public:
    kxPlane_w() : kxSurface_w(planeType()) {}

    // The three directions are vqVector_c, not the vqUnitVector_c that the other analytic surfaces
    // use, so the types do not promise unit length.
    int getPlaneData(vqPoint_c* point, vqVector_c* first, vqVector_c* second, vqVector_c* third);
};

class kxCylinder_w : public kxSurface_w {
public:
    kxCylinder_w() : kxSurface_w(cylinderType()) {}

    // radius is a reference and cannot be left out, unlike the pointer arguments around it.
    int outputCylinder(vqPoint_c* point, vqUnitVector_c* axis, double& radius,
                       vqUnitVector_c* reference);
};

class kxCone_w : public kxSurface_w {
public:
    kxCone_w() : kxSurface_w(coneType()) {}

    // second is a point although it follows a direction; do not read it as another axis.
    int outputCone(vqPoint_c* point, vqUnitVector_c* axis, double* a, double* b,
                   vqUnitVector_c* direction, vqPoint_c* second);
};

class kxSphere_w : public kxSurface_w {
public:
    kxSphere_w() : kxSurface_w(sphereType()) {}

    // Hides kxSurface_w::getData, so the general query on a sphere needs the base class name in
    // the call.
    int getData(vqPoint_c& centre, double& radius, vqUnitVector_c* first, vqUnitVector_c* second);
};

class kxTorus_w : public kxSurface_w {
public:
    kxTorus_w() : kxSurface_w(torusType()) {}

    // Two radii follow the two directions, and all five outputs are pointers, unlike the
    // references in kxSphere_w::getData.
    int getData(vqPoint_c* centre, vqUnitVector_c* first, vqUnitVector_c* second, double* r1,
                double* r2);
};

class kxExtruSurface_w : public kxSurface_w {
public:
    kxExtruSurface_w() : kxSurface_w(extruType()) {}

    // This overload writes the profile through its first argument; the one below returns the curve
    // and writes only the direction.
    int getData(kxCurve_w** profile, vqUnitVector_c* direction, int* flag);
    kxCurve_w* getData(vqUnitVector_c* direction);
};

class kxRevSurface_w : public kxSurface_w {
public:
    kxRevSurface_w() : kxSurface_w(revolvedType()) {}

    // The profile curve is the return value, while the point and axis come back through the
    // arguments.
    kxCurve_w* getData(vqPoint_c* point, vqUnitVector_c* axis);
};

class kxOffsetSurface_w : public kxSurface_w {
public:
    kxOffsetSurface_w() : kxSurface_w(offsetType()) {}

    // The returned surface is a separate entity from this one, with the offset distance written
    // through the argument.
    kxSurface_w* getData(double* distance);
};

class kxBsurface_w : public kxSurface_w {
public:
    kxBsurface_w() : kxSurface_w(splineSurfType()) {}

    // shape is a plain int here; the wrapper's enumeration keeps 1 to 3 and maps any other value
    // to 0.
    int getBSurfaceData2(int* a, int* b, int* c, int* d, int* e, int* f, int* shape,
                         double** values) const;
    // Redeclares the kxSurface_w method with the same parameters. It is not virtual, so this
    // version runs only when the call is made through a kxBsurface_w.
    kxCurve_w* makeIsoCurve(int direction, double value, void* extra);
    int insertNode(int direction, double value, int c, int d);
};
