#pragma once
// The two bases of the parameter-plane curves: Curve2d (unbounded or closed
// curves that classify edges against themselves) and Edge2d (bounded curves
// with a cached box). The virtual order of both is fixed.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/CurveKind.h"
#include "geometry/SideCode.h"
#include "geometry/ParamInterval.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Vector3d.h"

class Edge2d;
class Edge3d;

// One hit of an edge on a curve: the parameter on the curve (signed distance
// for a line, angle for a circle or an ellipse) and a SideCode: 3 crossing,
// 17/18 a contact at an end of the edge by the side on which the edge lies
// next to it, 16 an arc lying on the curve.
struct EdgeHit2d {
    double param = 0.0;
    int32_t side = SideNothing;
};


namespace vexil::detail {
inline double Dot2(const Point2d& a, const Point2d& b) { return a.x * b.x + a.y * b.y; }

inline double Cross2(const Point2d& a, const Point2d& b) { return a.x * b.y - a.y * b.x; }

inline Point2d Minus(const Point2d& a, const Point2d& b) { return Point2d{a.x - b.x, a.y - b.y}; }

// Equality of two points within tol in x and in y.
inline bool SamePoint2d(const Point2d& a, const Point2d& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}

// The box cache of a full circle or ellipse, built on first use.
template <class Round>
Box2d* CachedBox(Round& curve) {
    return curve.box ? curve.box.get() : curve.ComputeBox();
}

// Whether an arc from start to end angle is a full turn (within 1e-9).
bool IsFullTurn(double start, double end);

// An angle already lifted above start that lies within 1e-9 short of a full
// turn beyond it, past end, is the start itself: rounding at the 2 pi wrap
// must not carry a point at an arc's start out of the arc.
double WrapToStart(double angle, double start, double end);

// Box rejection of the 2D intersectors: disjoint beyond a margin of 1e-9.
bool BoxesApart(const Box2d& own, const Box2d& other);
}  // namespace vexil::detail

class Curve2d : public vexil::detail::PooledObject {
public:
    virtual ~Curve2d() = default;
    virtual int GetKind() const = 0;
    virtual void Translate(const Point2d& v) = 0;
    virtual void Reverse() = 0;
    // Appends the hits of edge on this curve, unsorted and unmerged, leaving
    // both operands unchanged but for their caches. overlaps, when given,
    // receives the intervals of this curve that lie on the edge: only a
    // polyline curve fills it; lines, circles and ellipses report such pieces
    // through their hits (or not at all) and leave the list alone.
    virtual void IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                               std::vector<ParamInterval>* overlaps = nullptr) = 0;
    virtual Point2d& Evaluate(Point2d& out, double t) const = 0;
};

class Edge2d : public vexil::detail::PooledObject {
public:
    Edge2d() = default;
    Edge2d& operator=(const Edge2d&) = delete;
    virtual ~Edge2d() = default;

    // The cached box, built on first use; never overridden.
    virtual Box2d* GetBox();
    virtual int GetKind() const = 0;
    virtual void Translate(const Point2d& v) = 0;
    // Unit tangent in the edge's direction at a point of the edge.
    virtual Point2d& TangentAt(const Point2d& p, Point2d& out) = 0;
    // -1 off the edge, 0 at an end point, 1 inside.
    virtual int Locate(const Point2d& p) = 0;
    virtual Point2d& StartPoint(Point2d& out) const = 0;
    virtual Point2d& EndPoint(Point2d& out) const = 0;
    virtual void Reverse() = 0;
    // A new copy for the caller; the base has none to give.
    virtual std::unique_ptr<Edge2d> Clone() const;
    virtual Box2d* ComputeBox() = 0;

    // The 3D edge this one was mapped from; set by the face model, not cloned.
    Edge3d* sourceEdge = nullptr;
    int32_t id = -1;
    BoxSlot box;

protected:
    // Copies carry the id only: no source edge, no cached box.
    Edge2d(const Edge2d& other) : id(other.id) {}
};
