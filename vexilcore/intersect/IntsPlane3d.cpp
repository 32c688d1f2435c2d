#include "intersect/IntsPlane3d.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// |n.e| up to this: the segment or line runs parallel to the plane.
constexpr double kParallel = 1e-9;
// A parallel segment or line within this of the plane lies in it.
constexpr double kInPlane = 1e-9;
// A crossing may lie this far beyond a segment's end.
constexpr double kSegmentSlack = 1e-8;
// Parallel test and offset band of a circle's plane (a length at the
// default tolerance).
constexpr double kCircleParallel = 1e-9;
constexpr double kCircleInPlane = 1e-6;
// The tolerance of the plane/plane trace of a circle's plane.
constexpr Tolerance kTraceTolerance{1e-6, 1e-7};
// Discriminant band of a circle's touching point: the square of the half
// chord, about twice the radius times the depth of the crossing, at unit
// radius and the default tolerance.
constexpr double kTouch = 1e-9;
// Height band of a triangle's corner on the plane.
constexpr double kCornerOnPlane = 1e-6;

int SideOf(double s) {
    if (s < -kCornerOnPlane) return -1;
    if (s > kCornerOnPlane) return 1;
    return 0;
}

bool SamePoint(const Point3d& a, const Point3d& b) {
    const double t = ActiveLinearTolerance();
    return Abs(a.x - b.x) <= t && Abs(a.y - b.y) <= t && Abs(a.z - b.z) <= t;
}
}  // namespace

// Made per edge a plane meets: the points take the room that dropped ones
// left on the thread.
using PointRoom = vexil::detail::KeptRoom<std::vector<Point3d>, IntsPlane3d>;

IntsPlane3d::IntsPlane3d(const Plane3d& plane) : plane_(&plane) { PointRoom::Lend(points); }

IntsPlane3d::~IntsPlane3d() { PointRoom::Keep(points); }

void IntsPlane3d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsPlane3d::IntersectSegment3d(const Segment3d& segment) {
    Reset();
    const double k = Dot(plane_->normal, segment.line.direction);
    const double sigma = plane_->SignedDistance(segment.line.origin);
    if (Abs(k) > kParallel) {
        const double t = -sigma / k;
        if (!(Abs(t) < segment.halfLength + kSegmentSlack)) return false;
        status = IntsOne;
        Point3d p;
        points.push_back(segment.Evaluate(p, t));
        return true;
    }
    if (Abs(sigma) > kInPlane) return false;
    status = IntsOverlap;
    coincidentSegment = segment;
    return true;
}

bool IntsPlane3d::IntersectLine3d(const Line3d& line) {
    Reset();
    const double k = Dot(plane_->normal, line.direction);
    const double sigma = plane_->SignedDistance(line.origin);
    if (Abs(k) > kParallel) {
        status = IntsOne;
        Point3d p;
        points.push_back(line.Evaluate(p, -sigma / k));
        return true;
    }
    if (Abs(sigma) > kInPlane) return false;
    status = IntsLineInPlane;
    return true;
}

bool IntsPlane3d::IntersectCircle3d(const Circle3d& circle) {
    Reset();
    const double k = Dot(plane_->normal, circle.normal);
    if (Abs(Abs(k) - 1.0) < kCircleParallel) {
        const double offset = k < 0.0 ? -plane_->d : plane_->d;
        if (!(Abs(offset - Dot(circle.normal, circle.centre)) < kCircleInPlane * ToleranceRatio()))
            return false;
        status = IntsCoincidentCircles;
        coincidentCircle = circle;
        return true;
    }
    const Plane3d circlePlane(circle.normal, Dot(circle.normal, circle.centre));
    IntsPlanePlane3d trace(plane_, &circlePlane, &kTraceTolerance);
    trace.Intersect(*plane_, circlePlane, &kTraceTolerance);
    if (trace.curves.empty()) return false;
    const auto& line = static_cast<const Line3d&>(*trace.curves.front());
    const Vector3d lc = Minus(line.origin, circle.centre);
    const Vector3d& u = line.direction;
    const double f = Dot(lc, u);
    const double D = f * f - (Dot(lc, lc) - circle.radius * circle.radius);
    const double touch = kTouch * ToleranceRatio() * UnitOfSize(circle.radius);
    if (D < -touch) return false;
    if (D < touch) {
        status = IntsOne;
        points.push_back(Along(line.origin, -f, u));
        return true;
    }
    status = IntsMany;
    const double g = std::sqrt(D);
    points.push_back(Along(line.origin, -(f + g), u));
    points.push_back(Along(line.origin, g - f, u));
    return true;
}

Point3d IntsPlane3d::EdgeCrossing(const Point3d& p, const Point3d& q) const {
    const double sp = plane_->SignedDistance(p);
    const double sq = plane_->SignedDistance(q);
    const Point3d pp = Along(p, -sp, plane_->normal);
    const Point3d qq = Along(q, -sq, plane_->normal);
    return Along(pp, Abs(sp) / (Abs(sp) + Abs(sq)), Minus(qq, pp));
}

bool IntsPlane3d::IntersectTriangle(const Point3d& p0, const Point3d& p1, const Point3d& p2,
                                    bool reportEdgeInPlane) {
    Reset();
    const Point3d* corner[3] = {&p0, &p1, &p2};
    int side[3];
    int onPlane = 0;
    for (int i = 0; i < 3; ++i) {
        side[i] = SideOf(plane_->SignedDistance(*corner[i]));
        if (side[i] == 0) ++onPlane;
    }
    if (side[0] == side[1] && side[1] == side[2]) {
        if (side[0] != 0) return false;
        for (int i = 0; i < 3; ++i) cutSegments.emplace_back(*corner[i], *corner[(i + 1) % 3]);
        status = IntsTriangleInPlane;
        return true;
    }
    if (onPlane == 0) {
        Point3d x[2];
        int found = 0;
        for (int i = 0; i < 3 && found < 2; ++i) {
            const int j = (i + 1) % 3;
            if (side[i] != side[j]) x[found++] = EdgeCrossing(*corner[i], *corner[j]);
        }
        status = IntsOverlap;
        if (SamePoint(x[0], x[1])) return false;
        cutSegments.emplace_back(x[0], x[1]);
        return true;
    }
    if (onPlane == 2) {
        if (!reportEdgeInPlane) return false;
        const Point3d* ends[2];
        int n = 0;
        for (int i = 0; i < 3; ++i)
            if (side[i] == 0) ends[n++] = corner[i];
        status = IntsOverlap;
        cutSegments.emplace_back(*ends[0], *ends[1]);
        return true;
    }
    // One corner on the plane.
    const int on = side[0] == 0 ? 0 : (side[1] == 0 ? 1 : 2);
    const int lo = on == 0 ? 1 : 0;
    const int hi = on == 2 ? 1 : 2;
    if (side[lo] == side[hi]) return false;
    status = IntsOverlap;
    cutSegments.emplace_back(*corner[on], EdgeCrossing(*corner[lo], *corner[hi]));
    return true;
}
