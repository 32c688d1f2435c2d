#pragma once
// The five bases of the distance classes, one per kind of pair. A distance
// object is made by its family's Create for one pair, computed once, read and
// deleted; it owns the closest points and closest sets it found. Entry i is
// element i of closestA, closestB and distances (as far as the base has them),
// always appended together.
#include <memory>
#include <vector>

#include "geometry/Curve3d.h"

class Surface3d;
struct Tolerance;

namespace vexil::detail {
using ClosestList = std::vector<std::unique_ptr<Curve3d>>;
// Most pairs leave one or two entries; four need no further allocation.
inline constexpr std::size_t kEntryRoom = 4;
}  // namespace vexil::detail

class SurfaceSurfaceDist {
public:
    virtual ~SurfaceSurfaceDist() = default;
    // False, with no entry, for a crossing or touching pair in the cases a
    // class tests; true otherwise, with the entries found (maybe none).
    virtual bool Compute() = 0;

    // The class of the table for the two SurfaceTypes, the lower type first;
    // null for the reversed order and for any type but 1 to 5.
    static std::unique_ptr<SurfaceSurfaceDist> Create(const Surface3d* a, const Surface3d* b,
                                                      const Tolerance* tol);

    // Not owned; the pair and the tolerance outlive the object.
    const Surface3d* A;
    const Surface3d* B;
    const Tolerance* tolerance;
    vexil::detail::ClosestList closestA;
    vexil::detail::ClosestList closestB;
    std::vector<double> distances;

    SurfaceSurfaceDist(const Surface3d* a, const Surface3d* b, const Tolerance* tol);
    SurfaceSurfaceDist(const SurfaceSurfaceDist&) = delete;
    SurfaceSurfaceDist& operator=(const SurfaceSurfaceDist&) = delete;

protected:
    void AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB, double distance);
    // Two closest points, the distance measured between them.
    void AddPair(const Point3d& onA, const Point3d& onB);
};

class CurveSurfaceDist {
public:
    virtual ~CurveSurfaceDist() = default;
    virtual bool Compute() = 0;

    // The class of the table for the curve's kind and the surface's type,
    // or null outside it; the curve kind is asked first.
    static std::unique_ptr<CurveSurfaceDist> Create(const Curve3d* curve, const Surface3d* surface,
                                                    const Tolerance* tol);

    const Curve3d* A;
    const Surface3d* B;
    const Tolerance* tolerance;
    vexil::detail::ClosestList closestA;
    vexil::detail::ClosestList closestB;
    std::vector<double> distances;

    CurveSurfaceDist(const Curve3d* a, const Surface3d* b, const Tolerance* tol);
    CurveSurfaceDist(const CurveSurfaceDist&) = delete;
    CurveSurfaceDist& operator=(const CurveSurfaceDist&) = delete;

protected:
    void AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB, double distance);
    void AddPair(const Point3d& onA, const Point3d& onB);
};

class CurveCurveDist {
public:
    virtual ~CurveCurveDist() = default;
    virtual bool Compute() = 0;

    // The class of the table for the two CurveKinds, the lower kind first but
    // a polyline before a B-spline; null for the reversed order, for a
    // B-spline before a polyline and for any kind but 0 to 4.
    static std::unique_ptr<CurveCurveDist> Create(const Curve3d* a, const Curve3d* b,
                                                  const Tolerance* tol);

    const Curve3d* A;
    const Curve3d* B;
    const Tolerance* tolerance;
    // 0 keeps the nearest stationary pairs, 2 the nearest and the farthest
    // (read by the line/circle class only).
    int extremaMode = 0;
    vexil::detail::ClosestList closestA;
    vexil::detail::ClosestList closestB;
    std::vector<double> distances;
    // Set by a caller that already holds a distance: parts of the curves
    // that cannot come closer than limit may be skipped.
    bool useLimit = false;
    double limit = -1.0;

    CurveCurveDist(const Curve3d* a, const Curve3d* b, const Tolerance* tol);
    CurveCurveDist(const CurveCurveDist&) = delete;
    CurveCurveDist& operator=(const CurveCurveDist&) = delete;

protected:
    void AddEntry(std::unique_ptr<Curve3d> onA, std::unique_ptr<Curve3d> onB, double distance);
    void AddPair(const Point3d& onA, const Point3d& onB);
};

class PointSurfaceDist {
public:
    virtual ~PointSurfaceDist() = default;
    // Every point class finds its entries and answers true.
    virtual bool Compute() = 0;

    // By SurfaceType 1 to 5; null for any other type.
    static std::unique_ptr<PointSurfaceDist> Create(const Point3d* point, const Surface3d* surface,
                                                    const Tolerance* tol);

    const Point3d* point;
    const Surface3d* surface;
    const Tolerance* tolerance;
    // The point itself is the closest point on its side.
    vexil::detail::ClosestList closestB;
    std::vector<double> distances;

    PointSurfaceDist(const Point3d* p, const Surface3d* s, const Tolerance* tol);
    PointSurfaceDist(const PointSurfaceDist&) = delete;
    PointSurfaceDist& operator=(const PointSurfaceDist&) = delete;

protected:
    void AddEntry(std::unique_ptr<Curve3d> onB, double distance);
    void AddPoint(const Point3d& onB);
};

class PointCurveDist {
public:
    virtual ~PointCurveDist() = default;
    virtual bool Compute() = 0;

    // By CurveKind 0 to 4; null for any other kind.
    static std::unique_ptr<PointCurveDist> Create(const Point3d* point, const Curve3d* curve,
                                                  const Tolerance* tol);

    const Point3d* point;
    const Curve3d* curve;
    const Tolerance* tolerance;
    // No distances: callers measure from the point they get.
    vexil::detail::ClosestList closestB;

    PointCurveDist(const Point3d* p, const Curve3d* c, const Tolerance* tol);
    PointCurveDist(const PointCurveDist&) = delete;
    PointCurveDist& operator=(const PointCurveDist&) = delete;

protected:
    void AddPoint(const Point3d& onB);
};
