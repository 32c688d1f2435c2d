/*
 * Declares the root of the entity wrappers: what can be asked of an entity whatever its kind, and
 * the type codes that tell the kinds apart. A caller holding a general handle compares identity()
 * with one of the static codes before treating the handle as a more specific wrapper.
 */
#pragma once
#include "nwkxTypes.h"

// Any core entity. A wrapper pointer is the core's own handle, reinterpreted:
// wrappers are never constructed and hold nothing.
class NWKXWRAP_API nwkxEnt_w {
public:
    // Derived wrappers are covered too, since their implicit default constructors become deleted
    // with this one. Handles therefore come out of wrapper calls and are used through pointers.
    nwkxEnt_w() = delete;

    int identity() const;
    int isValid();
    int getIdentifier();
    nwkxPartition_w* getPartition();
    int transform(nwkxXform_w* xform);
    void destroy();

    // The core's entity-type codes, to compare with identity().
    static int assemblyType();
    static int assocDataType();
    static int attriDefType();
    static int attriType();
    static int blendingType();
    static int bodyType();
    static int cPointType();
    static int circleType();
    static int coedgeType();
    static int coneType();
    static int curveType();
    static int cylinderType();
    static int edgeType();
    static int ellipseType();
    static int extruType();
    static int faceType();
    static int foreignType();
    // The macro in the source file generates the definition from the listed name, so this spelling
    // cannot be changed here alone.
    static int goemetryType();
    static int instanceType();
    static int intersectionType();
    static int lineType();
    static int listType();
    static int loopType();
    static int offsetType();
    static int parabolaType();
    static int planeType();
    static int pointType();
    static int regionType();
    static int revolvedType();
    static int shellType();
    static int sphereType();
    static int splineCurveType();
    static int splineSurfType();
    static int surfaceParametricType();
    static int surfaceType();
    static int topologyType();
    static int torusType();
    static int trimmedType();
    static int unknownType();
    static int vertexType();
    static int xformType();
};
