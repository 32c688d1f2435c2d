#pragma once
// The exact face built per test from a face record, placed in world space and
// not shared. Until the exact face model is built no face can be made:
// callers then use the record's triangle mesh.
#include <vector>

#include "engine/OBB.h"
#include "engine/OBBTree.h"
#include "geometry/Transform3d.h"

class Vexil_Face;
class Surface3d;

class InstSetFace {
public:
    // A new face owned by the caller, or null for a kind it cannot serve.
    // No placement: the set's own coordinates.
    static InstSetFace* Create(Vexil_Face* record, const Transform3d* placement, const OBB* box);

    virtual ~InstSetFace() = default;
    // Null for a mesh face.
    virtual Surface3d* GetSurface() = 0;
    // Appends one hit per crossing of origin + t AxisDirections[direction],
    // t > 0; true when it appended any.
    virtual bool CastAxisRay(const Point3d& origin, int direction,
                             std::vector<AxisRayHit>& hits) = 0;

protected:
    InstSetFace() = default;
};
