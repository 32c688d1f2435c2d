#pragma once
// The abstract base of every analytic and swept surface of the kernel. The
// face records build one per host face, the exact faces embed a copy, the
// surface-pair intersectors switch on GetType and the distance code reads
// the fields of the concrete classes.
#include <cstdint>

#include "engine/vexilcore.h"
#include "geometry/SideCode.h"
#include "geometry/Vector3d.h"

class Edge3d;

// GetType answers a SurfaceType of the exported header; the host's face
// types 6 and 9 are faces with a tessellation only, which no surface object
// answers.

class Surface3d {
public:
    virtual ~Surface3d() = default;
    virtual int GetType() const = 0;
    // The operations a surface does not offer answer false.
    virtual bool NormalAt(const Point3d& p, Vector3d& n) const;
    virtual bool ParamsOfPoint(const Point3d& p, double& u, double& v) const;
    virtual bool Evaluate(double u, double v, Point3d& p) const;
    virtual bool NormalAtParams(double u, double v, Vector3d& n) const;
    virtual bool IsPointOn(const Point3d& p) const;
    // SideCode of a bounded curve against the surface; 255 when the surface
    // cannot tell. The edge may fill its own caches (arc corners).
    virtual int ClassifyEdge(Edge3d& edge) const;

protected:
    Surface3d() = default;
    Surface3d(const Surface3d&) = default;
    Surface3d& operator=(const Surface3d&) = default;
};

namespace vexil::detail {
// The or of two codes; exactly 3 once both sides are present.
inline int CombineSides(int code, int more) {
    const int both = code | more;
    return (both & SideBoth) == SideBoth ? SideBoth : both;
}
}  // namespace vexil::detail
