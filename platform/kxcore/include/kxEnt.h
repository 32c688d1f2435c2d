/*
 * Base layer of the core's entities: kxEnt_w carries the type code, node number and validity mark,
 * and the topological, geometric and transform classes build on it. Constructors pass a type code
 * down to the base, and the static type queries supply those codes. No method is virtual, so the
 * static type of a pointer decides which version of a redeclared method runs. The box and clash
 * records carry measurement results out to callers.
 */
#pragma once
// Entity base classes of the stand-in core: every entity, topological and
// geometric entities, transforms, and the measurement records.
#include <cstdint>

#include "vqMath.h"

class kxPartition_w;
class kxXform_w;

// The 41 entity-type queries, in one list so codes stay distinct.
#define KX_ENTITY_TYPES(X)                                                                      \
    X(assemblyType) X(assocDataType) X(attriDefType) X(attriType) X(blendingType) X(bodyType)    \
    X(cPointType) X(circleType) X(coedgeType) X(coneType) X(curveType) X(cylinderType)           \
    X(edgeType) X(ellipseType) X(extruType) X(faceType) X(foreignType) X(goemetryType)           \
    X(instanceType) X(intersectionType) X(lineType) X(listType) X(loopType) X(offsetType)        \
    X(parabolaType) X(planeType) X(pointType) X(regionType) X(revolvedType) X(shellType)         \
    X(sphereType) X(splineCurveType) X(splineSurfType) X(surfaceParametricType) X(surfaceType)   \
    X(topologyType) X(torusType) X(trimmedType) X(unknownType) X(vertexType) X(xformType)

class kxEnt_w {
public:
    explicit kxEnt_w(int type);

    int identity() const;
    int isValid();
    int getNodeId();
    kxPartition_w* getPartition();
    int transform(kxXform_w* xform);
    // Marks the entity without freeing its storage, so the address is not reused for another one.
    void destroy();

// Expands the list into one static int function per name, such as planeType(). A new entity type
// therefore needs only a new entry in the list to be declared here.
#define KX_DECLARE_TYPE(name) static int name();
    KX_ENTITY_TYPES(KX_DECLARE_TYPE)
#undef KX_DECLARE_TYPE

private:
    std::int32_t type_;
    std::int32_t node_;
    // Entities start valid.
    bool valid_ = true;
};

// A box as the core fills it: six values b[0] to b[5].
struct kxBox {
    // Stored as minimum and maximum per axis: x in b[0] and b[1], y in b[2] and b[3], z in b[4]
    // and b[5].
    double b[6];
};

class kxTopEnt_w;

// One clash between an entity of each set.
struct kxTopEntClash {
    // The wrapper hands these records out under its own type by a cast, so member order and types
    // must stay equal to nwkxTopEntClash.
    kxTopEnt_w* first;
    kxTopEnt_w* second;
    int type;
};

class kxTopEnt_w : public kxEnt_w {
public:
    explicit kxTopEnt_w(int type) : kxEnt_w(type) {}

    int getBox(kxBox& box);
    int closestApproach(kxTopEnt_w* other, vqPoint_c* first, vqPoint_c* second, double* distance,
                        double* a, double* b);
    int getFarthestPoints(kxTopEnt_w* other, vqPoint_c* first, vqPoint_c* second,
                          double* distance, double* a, double* b);
    int getNearestPoint(const vqPoint_c& point, vqPoint_c* nearest, double* params,
                        double* distance, kxTopEnt_w** entity, void* extra1, void* extra2,
                        int option);
    static int getMinDistance(int count1, kxTopEnt_w** set1, int count2, kxTopEnt_w** set2,
                              double* distance, kxTopEnt_w** a, kxTopEnt_w** b, vqPoint_c* first,
                              kxTopEnt_w** c, kxTopEnt_w** d, vqPoint_c* second);
    // The instance overload measures this entity and takes accuracy second; the static one below
    // measures a list and takes it third.
    int calcMprop(double* a, double accuracy, double* b, vqPoint_c* centre, double* extra1,
                  double* c, double* extra2, double* extra3, double* extra4, bool flag);
    static int calcMprop(int count, const kxTopEnt_w** entities, double accuracy,
                         vqPoint_c* centre, double* a, double* b, double* c, double* d);
    static int clash(int count1, kxTopEnt_w** set1, kxXform_w** xforms1, int count2,
                     kxTopEnt_w** set2, kxXform_w** xforms2, int a, int b, int* clashCount,
                     kxTopEntClash** clashes);
    static int nerithcadTessellate(int a, int* b, double* c, int d, int* e, int& f, int& g,
                                   int& h, int*& i1, int*& i2, int*& i3, double*& r1, int*& i4,
                                   double*& r2, int*& i5, int*& i6);
    std::int64_t getGenericId(int type);
    // The identifier comes first and the type second. Both are integers that convert implicitly,
    // so swapped arguments would compile without an error.
    void setGenericId(std::int64_t id, int type);
    int removeGenericIdType(int type);
};

class kxGeometry_w : public kxEnt_w {
public:
    explicit kxGeometry_w(int type) : kxEnt_w(type) {}

    // Hides the one-argument kxEnt_w::transform: calling that on a kxGeometry_w needs the base
    // class name in the call.
    int transform(kxXform_w* xform, double tolerance, kxGeometry_w** result, int* flag);
};

class kxXform_w : public kxEnt_w {
public:
    kxXform_w();

    static kxXform_w* make(double matrix[4][4]);
    // Takes the same parameter as kxEnt_w::transform but returns a transform instead of an int.
    // Through a kxEnt_w pointer the base version runs.
    kxXform_w* transform(kxXform_w* other);

    // The initialiser gives sixteen zeros, which is not an identity transform.
    double matrix[4][4] = {};
};
