#pragma once
// Base of the intersectors of two analytic surfaces, one class per pair of
// surface kinds. An intersector is made by Create, computed once, read and
// deleted; it owns its result curves until then.
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Curve3d.h"
#include "geometry/ThreadMemory.h"

class Surface3d;
struct Tolerance;

class SurfaceSurfaceIntersector : public vexil::detail::PooledObject {
public:
    virtual ~SurfaceSurfaceIntersector() = default;
    // Runs the pair routine; callers read curves and touching afterwards.
    virtual bool Compute() = 0;

    // The intersector of the pair (a, b) when a's SurfaceType is the lower
    // one and the pair is covered; null otherwise. Six pairs store their
    // operands the other way round (see surfaceA).
    static std::unique_ptr<SurfaceSurfaceIntersector> Create(const Surface3d& a,
                                                             const Surface3d& b,
                                                             const Tolerance* tol);

    // The only way a pair routine stores a result; the curve is the
    // intersector's in every case. With exactOnly set an approximate curve
    // is dropped at once.
    void AddCurve(std::unique_ptr<Curve3d> curve, bool touchingOnly);

    // Not owned; they and the tolerance must outlive the intersector.
    const Surface3d* surfaceA;
    const Surface3d* surfaceB;
    const Tolerance* tolerance;
    // Results in the order added; touching[i] belongs to curves[i] and is set
    // where the surfaces meet along curves[i] without crossing.
    vexil::detail::PoolVector<std::unique_ptr<Curve3d>> curves;
    vexil::detail::PoolVector<bool> touching;
    bool exactOnly = false;
    // Not owned. The sampling pairs refine their step near these boxes.
    std::vector<Box3d*> regionBoxes;

protected:
    SurfaceSurfaceIntersector(const Surface3d* a, const Surface3d* b, const Tolerance* tol)
        : surfaceA(a), surfaceB(b), tolerance(tol) {}
    SurfaceSurfaceIntersector(const SurfaceSurfaceIntersector&) = delete;
    SurfaceSurfaceIntersector& operator=(const SurfaceSurfaceIntersector&) = delete;
};
