#pragma once
// The exact face built per test from a face record, placed in world space and
// not shared, and the face-pair distance steps that work on two of them.
// Until the exact face model is built no face can be made, so callers use the
// record's triangle mesh.
#include <vector>

#include "engine/DistanceResult.h"
#include "engine/OBB.h"
#include "engine/OBBTree.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"

class Vexil_Face;
class Surface3d;

class InstSetFace {
public:
    // A new face owned by the caller, or null for a kind it cannot serve.
    // No placement: the set's own coordinates.
    static InstSetFace* Create(Vexil_Face* record, const Transform3d* placement, const OBB* box);

    virtual ~InstSetFace() = default;
    // Null for a mesh face; a cone face's surface is a Cone3d.
    virtual Surface3d* GetSurface() = 0;
    // Appends one hit per crossing of origin + t AxisDirections[direction],
    // t > 0; true when it appended any.
    virtual bool CastAxisRay(const Point3d& origin, int direction,
                             std::vector<AxisRayHit>& hits) = 0;

    // The distance steps: 1 when a closer pair inside both faces was found
    // (written into the result, best lowered), 0 when none, -1 when a pair of
    // kinds has no exact algorithm. Points come in the order (face1, face2).
    static int SurfaceSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const OBB& box1,
                                      const OBB& box2, const Tolerance& tolerance, double* best,
                                      DistanceResult* result);
    static int VertexVertexDistance(InstSetFace* face1, InstSetFace* face2, double* best,
                                    DistanceResult* result);
    static int VertexEdgeDistance(InstSetFace* face1, InstSetFace* face2,
                                  const Tolerance& tolerance, double* best, DistanceResult* result);
    static int EdgeEdgeDistance(InstSetFace* face1, InstSetFace* face2, const Tolerance& tolerance,
                                double* best, DistanceResult* result);
    static int EdgeSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const OBB& box2,
                                   const Tolerance& tolerance, double* best,
                                   DistanceResult* result);
    static int VertexSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const OBB& box2,
                                     const Tolerance& tolerance, double* best,
                                     DistanceResult* result);

    Tolerance tolerance3d{1e-6, 1e-7};
    Tolerance tolerance2d{1e-6, 1e-7};

protected:
    InstSetFace() = default;
};
