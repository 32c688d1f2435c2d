#pragma once
// The two abstract 3D curve bases: an unbounded parameterised curve and a
// bounded piece of one. The rest of the kernel moves, copies and classifies
// curves through these virtual operations and switches on GetKind for the
// specialised algorithms. Every operation that makes a new object hands it to
// the caller.
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/CurveKind.h"
#include "geometry/ParamInterval.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Vector3d.h"

struct Transform3d;
class Edge3d;

// Where a parameter lies on an edge.
enum ParamLocation : int32_t {
    Inside = 0,
    AtStart = 1,
    AtEnd = 2,
    Outside = 3,
};


class Curve3d : public vexil::detail::PooledObject {
public:
    virtual ~Curve3d() = default;
    virtual int GetKind() const = 0;
    virtual Point3d& Evaluate(Point3d& out, double t) const = 0;
    // Each output may be null and is then skipped.
    virtual bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const = 0;
    virtual double ParamOfPoint(const Point3d& p) const;
    virtual std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const = 0;
    virtual void MakeEdges(const std::vector<ParamInterval>& intervals,
                           std::vector<std::unique_ptr<Edge3d>>& out) const = 0;
    virtual std::unique_ptr<Curve3d> Clone() const = 0;
    // Null transform: a copy.
    virtual std::unique_ptr<Curve3d> Transformed(const Transform3d* transform) const;
    virtual std::unique_ptr<Curve3d> Reversed() const;
    virtual bool IsPeriodic() const;
    virtual double Period() const;
    virtual const Point3d& Origin() const;
    virtual const Vector3d& RefAxis() const;
    virtual double Radius() const;
    virtual bool IsExact() const;
    // When true and t is given, t receives the point's parameter.
    virtual bool IsPointOn(const Point3d& p, double* t) const;

protected:
    Curve3d() = default;
    Curve3d(const Curve3d&) = default;
    Curve3d& operator=(const Curve3d&) = default;
};

class Edge3d : public vexil::detail::PooledObject {
public:
    virtual ~Edge3d() = default;
    virtual int GetKind() const = 0;
    virtual const Curve3d& GetCurve() const = 0;
    virtual void TangentAt(const Point3d& p, Vector3d& out) const = 0;
    // Null transform: a plain copy.
    virtual std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const = 0;
    virtual double StartParam() const = 0;
    virtual double EndParam() const = 0;
    virtual Point3d& Evaluate(Point3d& out, double t) const;
    virtual bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const;
    // On a periodic supporting curve t wraps by the period; tol is compared
    // with fractions of a period there.
    virtual ParamLocation ClassifyParam(double t, const double* tol) const;

protected:
    Edge3d() = default;
    Edge3d(const Edge3d&) = default;
    Edge3d& operator=(const Edge3d&) = default;
};

namespace vexil::detail {
// Uniform scale rule of the curves: with a scale other than one a transformed
// direction is brought back to unit length and a length is multiplied by |s|;
// with scale one both are exactly the plain transform.
Vector3d& MapDirection(const Transform3d& transform, Vector3d& out, const Vector3d& v);
double MapLength(const Transform3d& transform, double length);
}  // namespace vexil::detail
