// Every surface kind here is seen about an axis: a point of space maps to
// (height along the axis, distance from it), a map that brings no two
// points farther apart, so a region maps into the rectangle of its
// corners' heights and of its distances from the axis, and the surface
// into a curve of that half plane (a line for a plane or a cylinder, two
// lines for a cone, circles for a sphere or a torus, the profile's image
// for a surface of revolution). A surface whose curve misses the rectangle
// misses the region.
#include "faces/FaceBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/OBB.h"
#include "faces/InstSetFace.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/CurveKind.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace vexil::detail {
namespace {

// Faces closer than this many tolerances are left to the exact tests, which
// judge touching within one tolerance and look a few beyond the boxes.
constexpr double kReachTolerances = 8.0;
// The rounding of the bounds, relative to the coordinates and sizes in them.
constexpr double kRounding = 1e-12;
// Halvings of the other face's box, each half tested on its own, and the
// pieces tested at most, before a pair counts as near.
constexpr int kSplitDepth = 9;
constexpr int kSplitBudget = 24;
// How far from 1 the squared length of a float box's axis may be.
constexpr double kUnitAxis = 1e-5;
// Arcs of a circle or ellipse profile, each held by the triangle of its
// chord and its end tangents.
constexpr int kConicArcs = 16;
// Points of one convex hull in the plane across the axis; a larger set
// (a B-spline of high degree) keeps no distance from the axis.
constexpr int kHullCapacity = 16;

struct Axis {
    Point3d origin{};
    Vector3d along{}, across1{}, across2{};
};

bool MakeAxis(const Point3d& origin, const Vector3d& direction, Axis& out) {
    out.origin = origin;
    out.along = direction;
    if (!(Normalize(out.along) > 0.0)) return false;
    PerpendicularFrame(out.along, out.across1, out.across2);
    return true;
}

// Heights [h0, h1] and distances from the axis [r0, r1]; empty when a low
// end passes its high end.
struct Rect {
    double h0 = -HUGE_VAL, h1 = HUGE_VAL, r0 = 0.0, r1 = HUGE_VAL;
    bool Empty() const { return !(h0 <= h1 && r0 <= r1); }
    void Meet(const Rect& o) {
        h0 = std::max(h0, o.h0);
        h1 = std::min(h1, o.h1);
        r0 = std::max(r0, o.r0);
        r1 = std::min(r1, o.r1);
    }
    void Grow(double by) {
        h0 -= by;
        h1 += by;
        r0 = std::max(0.0, r0 - by);
        r1 += by;
    }
    bool Apart(const Rect& o) const { return o.h0 > h1 || o.h1 < h0 || o.r0 > r1 || o.r1 < r0; }
};

struct Flat {
    double x, y;
};

double Cross2(const Flat& o, const Flat& a, const Flat& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The squared distance from the origin to the segment ab.
double SegmentDistance(const Flat& a, const Flat& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double dd = dx * dx + dy * dy;
    const double s = dd > 0.0 ? std::clamp(-(a.x * dx + a.y * dy) / dd, 0.0, 1.0) : 0.0;
    const double x = a.x + s * dx, y = a.y + s * dy;
    return x * x + y * y;
}

// The distance from the origin to the convex hull of the points (0 inside),
// the hull by the monotone chain.
double HullDistance(Flat* p, int n) {
    std::sort(p, p + n, [](const Flat& a, const Flat& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    Flat hull[2 * kHullCapacity];
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 0.0) --k;
        hull[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 0.0) --k;
        hull[k++] = p[i];
    }
    if (k > 1) --k;  // the first point closes the chain
    if (k == 1) return std::sqrt(hull[0].x * hull[0].x + hull[0].y * hull[0].y);
    if (k == 2) return std::sqrt(SegmentDistance(hull[0], hull[1]));
    const Flat zero{0.0, 0.0};
    bool inside = true;
    double least = HUGE_VAL;
    for (int i = 0; i < k; ++i) {
        const Flat& a = hull[i];
        const Flat& b = hull[(i + 1) % k];
        if (Cross2(a, b, zero) < 0.0) inside = false;
        least = std::min(least, SegmentDistance(a, b));
    }
    return inside ? 0.0 : std::sqrt(least);
}

// The rectangle of the convex hull of the points about the axis.
Rect RectOf(const Point3d* points, int n, const Axis& axis) {
    Rect r{HUGE_VAL, -HUGE_VAL, 0.0, 0.0};
    Flat flat[kHullCapacity];
    for (int i = 0; i < n; ++i) {
        const Vector3d w{points[i].x - axis.origin.x, points[i].y - axis.origin.y,
                         points[i].z - axis.origin.z};
        const double h = Dot(w, axis.along);
        const double x = Dot(w, axis.across1), y = Dot(w, axis.across2);
        r.h0 = std::min(r.h0, h);
        r.h1 = std::max(r.h1, h);
        r.r1 = std::max(r.r1, x * x + y * y);
        if (i < kHullCapacity) flat[i] = {x, y};
    }
    r.r1 = std::sqrt(r.r1);
    r.r0 = n <= kHullCapacity ? HullDistance(flat, n) : 0.0;
    return r;
}

// A circle of the half plane about (h, r) = (0, centre) misses the rectangle.
bool CircleMisses(const Rect& rect, double centre, double radius) {
    const double dh = std::max({rect.h0, -rect.h1, 0.0});
    const double dr = std::max({rect.r0 - centre, centre - rect.r1, 0.0});
    if (dh * dh + dr * dr > radius * radius) return true;
    const double fh = std::max(std::fabs(rect.h0), std::fabs(rect.h1));
    const double fr = std::max(std::fabs(rect.r0 - centre), std::fabs(rect.r1 - centre));
    return fh * fh + fr * fr < radius * radius;
}

// The points of a line profile, o + t d, never enter the rectangle: over
// the stretch whose heights lie in it, the distance from the axis (a convex
// function of t) stays out of its range.
bool LineMisses(const Line3d& line, const Axis& axis, const Rect& rect) {
    const Vector3d w{line.origin.x - axis.origin.x, line.origin.y - axis.origin.y,
                     line.origin.z - axis.origin.z};
    const Vector3d& d = line.direction;
    const double hq = Dot(w, axis.along), dh = Dot(d, axis.along);
    const double px = Dot(w, axis.across1), py = Dot(w, axis.across2);
    const double qx = Dot(d, axis.across1), qy = Dot(d, axis.across2);
    const auto rho = [&](double t) {
        const double x = px + t * qx, y = py + t * qy;
        return std::sqrt(x * x + y * y);
    };
    const double qq = qx * qx + qy * qy;
    double least, most;
    if (dh != 0.0) {
        double t0 = (rect.h0 - hq) / dh, t1 = (rect.h1 - hq) / dh;
        if (t0 > t1) std::swap(t0, t1);
        const double tm = qq > 0.0 ? std::clamp(-(px * qx + py * qy) / qq, t0, t1) : t0;
        least = rho(tm);
        most = std::max(rho(t0), rho(t1));
    } else {
        if (hq < rect.h0 || hq > rect.h1) return true;
        least = qq > 0.0 ? rho(-(px * qx + py * qy) / qq) : rho(0.0);
        most = qq > 0.0 ? HUGE_VAL : least;
    }
    if (!std::isfinite(least)) return false;
    return least > rect.r1 || most < rect.r0;
}

// The triangle that holds arc i of kConicArcs of a circle or ellipse: the
// chord's ends and where the end tangents meet (an ellipse being a
// circle's affine image, the tangents meet at the middle angle).
void ArcTriangle(const Point3d& c, const Vector3d& x, const Vector3d& y, double a, double b, int i,
                 Point3d tri[3]) {
    const double step = 2.0 * M_PI / kConicArcs;
    const double stretch = 1.0 / std::cos(0.5 * step);
    const auto at = [&](double t, double s) {
        const double ca = s * a * std::cos(t), sb = s * b * std::sin(t);
        return Point3d{c.x + ca * x.x + sb * y.x, c.y + ca * x.y + sb * y.y,
                       c.z + ca * x.z + sb * y.z};
    };
    tri[0] = at(i * step, 1.0);
    tri[1] = at((i + 1) * step, 1.0);
    tri[2] = at((i + 0.5) * step, stretch);
}

// A circle or ellipse profile: each of its arcs lies in its triangle.
bool ConicMisses(const Point3d& c, const Vector3d& x, const Vector3d& y, double a, double b,
                 const Axis& axis, const Rect& rect) {
    for (int i = 0; i < kConicArcs; ++i) {
        Point3d tri[3];
        ArcTriangle(c, x, y, a, b, i, tri);
        if (!rect.Apart(RectOf(tri, 3, axis))) return false;
    }
    return true;
}

// A polygon of control points (or vertices) whose every window of
// `window` consecutive points holds the curve's piece over one span.
bool WindowsMiss(const std::vector<Point3d>& points, int window, const Axis& axis,
                 const Rect& rect) {
    const int n = int(points.size());
    if (n == 0 || window < 1) return false;
    if (n < window) window = n;
    for (int i = 0; i + window <= n; ++i)
        if (!rect.Apart(RectOf(points.data() + i, window, axis))) return false;
    return true;
}

bool ProfileMisses(const Curve3d& profile, const Axis& axis, const Rect& rect) {
    switch (profile.GetKind()) {
        case CurveLine:
            return LineMisses(static_cast<const Line3d&>(profile), axis, rect);
        case CurveCircle: {
            const auto& k = static_cast<const Circle3d&>(profile);
            return ConicMisses(k.centre, k.xAxis, k.yAxis, k.radius, k.radius, axis, rect);
        }
        case CurveEllipse: {
            const auto& e = static_cast<const Ellipse3d&>(profile);
            return ConicMisses(e.centre, e.xAxis, e.yAxis, e.semiMajor, e.semiMinor, axis, rect);
        }
        case CurveBSpline: {
            const auto& s = static_cast<const BSplineCurve3d&>(profile);
            return WindowsMiss(s.controlPoints, s.degree + 1, axis, rect);
        }
        case CurvePolyline:
            return WindowsMiss(static_cast<const Polyline3d&>(profile).points, 2, axis, rect);
        default:
            return false;
    }
}

double Size(const Point3d& p) { return std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z); }

// How far from the origin the surface's defining points and lengths reach.
double SurfaceSize(const Surface3d& s) {
    switch (s.GetType()) {
        case SurfacePlane: return std::fabs(static_cast<const Plane3d&>(s).d);
        case SurfaceSphere: {
            const auto& k = static_cast<const Sphere3d&>(s);
            return Size(k.centre) + std::fabs(k.radius);
        }
        case SurfaceCylinder: {
            const auto& k = static_cast<const Cylinder3d&>(s);
            return Size(k.axis.origin) + std::fabs(k.radius);
        }
        case SurfaceCone: return Size(static_cast<const Cone3d&>(s).apex);
        case SurfaceTorus: {
            const auto& k = static_cast<const Torus3d&>(s);
            return Size(k.centre) + std::fabs(k.majorRadius) + std::fabs(k.minorRadius);
        }
        default: return 0.0;
    }
}

// A box that bounds a face: unit axes and some extent (a caller without
// boxes hands over empty ones, which bound nothing).
bool Usable(const OBB* box) {
    if (!box || box->IsDegenerate()) return false;
    for (const Vector3f& a : box->axes) {
        const double n = double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z;
        if (!(std::fabs(n - 1.0) < kUnitAxis)) return false;
    }
    return true;
}

}  // namespace

BoundRegion BoundRegion::Of(const OBB& box, double grownBy) {
    BoundRegion r;
    r.centre = {box.center.x, box.center.y, box.center.z};
    const Vector3f* a = box.axes;
    const double h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    for (int k = 0; k < 3; ++k) {
        r.axes[k] = {a[k].x, a[k].y, a[k].z};
        // The float axes are unit only to their rounding: grown by the
        // reach over the longest a unit axis may be shortened to.
        r.half[k] = std::fabs(h[k]) + grownBy * (1.0 + kUnitAxis);
    }
    return r;
}

BoundRegion BoundRegion::Of(const Box3d& box) {
    BoundRegion r;
    r.centre = {0.5 * (box.xmin + box.xmax), 0.5 * (box.ymin + box.ymax),
                0.5 * (box.zmin + box.zmax)};
    r.half[0] = 0.5 * (box.xmax - box.xmin);
    r.half[1] = 0.5 * (box.ymax - box.ymin);
    r.half[2] = 0.5 * (box.zmax - box.zmin);
    return r;
}

void BoundRegion::Corners(Point3d out[8]) const {
    for (int i = 0; i < 8; ++i) {
        Point3d p = centre;
        for (int k = 0; k < 3; ++k) {
            const double s = (i >> k) & 1 ? half[k] : -half[k];
            p.x += s * axes[k].x;
            p.y += s * axes[k].y;
            p.z += s * axes[k].z;
        }
        out[i] = p;
    }
}

namespace {

// A surface seen about its axis: whether its curve misses a rectangle of
// the half plane (already grown by the margin).
struct SurfaceView {
    int kind = 0;
    Axis axis;
    double radius = 0.0, minor = 0.0;           // sphere, cylinder, torus
    double cosA = 0.0, sinA = 0.0;              // cone
    const Curve3d* profile = nullptr;           // revolution
    double grow = 0.0;

    bool Misses(const Rect& r) const {
        if (r.Empty()) return true;
        switch (kind) {
            case SurfacePlane: return r.h0 > 0.0 || r.h1 < 0.0;
            case SurfaceSphere: return CircleMisses(r, 0.0, radius);
            case SurfaceCylinder: return r.r0 > radius || r.r1 < radius;
            case SurfaceCone: {
                // r cos a - |h| sin a: zero on both nappes, and changing by
                // no more than the distance moved.
                const double nearH = r.h0 <= 0.0 && r.h1 >= 0.0
                                         ? 0.0
                                         : std::min(std::fabs(r.h0), std::fabs(r.h1));
                const double farH = std::max(std::fabs(r.h0), std::fabs(r.h1));
                return r.r0 * cosA - farH * sinA > 0.0 || r.r1 * cosA - nearH * sinA < 0.0;
            }
            // Where R + r cos v turns negative the tube shows mirrored.
            case SurfaceTorus:
                return CircleMisses(r, radius, minor) && CircleMisses(r, -radius, minor);
            case SurfaceRevolution: return ProfileMisses(*profile, axis, r);
            default: return false;
        }
    }
};

bool MakeView(const Surface3d& surface, const BoundRegion& first, double grow, SurfaceView& v) {
    v.kind = surface.GetType();
    v.grow = grow + kRounding * SurfaceSize(surface);
    switch (v.kind) {
        case SurfacePlane: {
            const auto& p = static_cast<const Plane3d&>(surface);
            const double nn = Dot(p.normal, p.normal);
            if (!(nn > 0.0)) return false;
            const double k = p.d / nn;
            return MakeAxis({k * p.normal.x, k * p.normal.y, k * p.normal.z}, p.normal, v.axis);
        }
        case SurfaceSphere: {
            const auto& k = static_cast<const Sphere3d&>(surface);
            // Seen along the way to the region, the sphere's near and far
            // sides bound it best.
            Vector3d toward{first.centre.x - k.centre.x, first.centre.y - k.centre.y,
                            first.centre.z - k.centre.z};
            if (!(Length(toward) > 0.0)) toward = {0.0, 0.0, 1.0};
            v.radius = std::fabs(k.radius);
            return MakeAxis(k.centre, toward, v.axis);
        }
        case SurfaceCylinder: {
            const auto& k = static_cast<const Cylinder3d&>(surface);
            v.radius = std::fabs(k.radius);
            return MakeAxis(k.axis.origin, k.axis.direction, v.axis);
        }
        case SurfaceCone: {
            const auto& k = static_cast<const Cone3d&>(surface);
            if (!(k.halfAngle > 0.0 && k.halfAngle < 0.5 * M_PI)) return false;
            v.cosA = std::cos(k.halfAngle);
            v.sinA = std::sin(k.halfAngle);
            return MakeAxis(k.apex, k.axis, v.axis);
        }
        case SurfaceTorus: {
            const auto& k = static_cast<const Torus3d&>(surface);
            v.radius = std::fabs(k.majorRadius);
            v.minor = std::fabs(k.minorRadius);
            return MakeAxis(k.centre, k.axis, v.axis);
        }
        case SurfaceRevolution: {
            const auto& k = static_cast<const RevolveSurf3d&>(surface);
            if (!k.profile) return false;
            v.profile = k.profile.get();
            v.grow += kRounding * (Size(k.axis.origin) + Size(k.profile->Origin()));
            return MakeAxis(k.axis.origin, k.axis.direction, v.axis);
        }
        default:
            return false;
    }
}

// The rectangle of a box about the axis, from its centre and its three
// edge vectors: across the axis the box shows as the sum of three segments
// about its centre's image, a hexagon.
Rect RegionRect(const BoundRegion& region, const Axis& axis) {
    const Vector3d w{region.centre.x - axis.origin.x, region.centre.y - axis.origin.y,
                     region.centre.z - axis.origin.z};
    const double h = Dot(w, axis.along);
    const Flat c{Dot(w, axis.across1), Dot(w, axis.across2)};
    double reach = 0.0;
    Flat g[3];
    for (int k = 0; k < 3; ++k) {
        const Vector3d& a = region.axes[k];
        reach += region.half[k] * std::fabs(Dot(a, axis.along));
        g[k] = {region.half[k] * Dot(a, axis.across1), region.half[k] * Dot(a, axis.across2)};
    }
    Rect r{h - reach, h + reach, 0.0, 0.0};
    double far = 0.0;
    for (int m = 0; m < 4; ++m) {
        const double s1 = m & 1 ? 1.0 : -1.0, s2 = m & 2 ? 1.0 : -1.0;
        const double x = g[0].x * s1 + g[1].x * s2 + g[2].x, y = g[0].y * s1 + g[1].y * s2 + g[2].y;
        far = std::max({far, (c.x + x) * (c.x + x) + (c.y + y) * (c.y + y),
                        (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y)});
    }
    r.r1 = std::sqrt(far);
    // The distance from the axis is the largest gap over all directions u
    // (-u.c less the hexagon's spread along u): reached across a side or
    // towards a corner, so the sides' normals and the corners' directions
    // give it exactly.
    const auto gapAlong = [&](double ux, double uy) {
        return -(ux * c.x + uy * c.y) - std::fabs(ux * g[0].x + uy * g[0].y) -
               std::fabs(ux * g[1].x + uy * g[1].y) - std::fabs(ux * g[2].x + uy * g[2].y);
    };
    double gap = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double n = std::sqrt(g[k].x * g[k].x + g[k].y * g[k].y);
        if (!(n > 0.0)) continue;
        gap = std::max({gap, gapAlong(-g[k].y / n, g[k].x / n), gapAlong(g[k].y / n, -g[k].x / n)});
    }
    for (int m = 0; m < 8; ++m) {
        const double s0 = m & 1 ? 1.0 : -1.0, s1 = m & 2 ? 1.0 : -1.0, s2 = m & 4 ? 1.0 : -1.0;
        const double x = c.x + s0 * g[0].x + s1 * g[1].x + s2 * g[2].x;
        const double y = c.y + s0 * g[0].y + s1 * g[1].y + s2 * g[2].y;
        const double n = std::sqrt(x * x + y * y);
        if (n > 0.0) gap = std::max(gap, gapAlong(-x / n, -y / n));
    }
    r.r0 = gap;
    return r;
}

// The axis-aligned box about a box.
Box3d AlignedBox(const BoundRegion& region) {
    double e[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        const Vector3d& a = region.axes[k];
        e[0] += region.half[k] * std::fabs(a.x);
        e[1] += region.half[k] * std::fabs(a.y);
        e[2] += region.half[k] * std::fabs(a.z);
    }
    const Point3d& c = region.centre;
    return {c.x - e[0], c.y - e[1], c.z - e[2], c.x + e[0], c.y + e[1], c.z + e[2]};
}

// The region split in halves across its longest side, down to depth levels,
// each half tested with the rectangle of the fixed regions.
// A piece of the region outside the box, when one is given, is clear.
bool ClearOfSplit(const SurfaceView& view, const Rect& fixed, const Box3d* clip,
                  const BoundRegion& region, int depth, int& budget) {
    if (--budget < 0) return false;
    if (clip) {
        const Box3d own = AlignedBox(region);
        if (own.xmin > clip->xmax || own.xmax < clip->xmin || own.ymin > clip->ymax ||
            own.ymax < clip->ymin || own.zmin > clip->zmax || own.zmax < clip->zmin)
            return true;
    }
    Rect r = RegionRect(region, view.axis);
    r.Grow(view.grow);
    r.Meet(fixed);
    if (view.Misses(r)) return true;
    if (depth <= 0) return false;
    int longest = 0;
    for (int k = 1; k < 3; ++k)
        if (region.half[k] > region.half[longest]) longest = k;
    BoundRegion half = region;
    half.half[longest] *= 0.5;
    const Vector3d& a = region.axes[longest];
    const double s = half.half[longest];
    for (double side : {-1.0, 1.0}) {
        half.centre = {region.centre.x + side * s * a.x, region.centre.y + side * s * a.y,
                       region.centre.z + side * s * a.z};
        if (!ClearOfSplit(view, fixed, clip, half, depth - 1, budget)) return false;
    }
    return true;
}

}  // namespace

bool SurfaceClearOfRegions(const Surface3d& surface, const BoundRegion* regions, int count,
                           double margin, int splits, const Box3d* clip) {
    if (count <= 0) return false;
    double size = 0.0;
    for (int i = 0; i < count; ++i)
        size = std::max(size, Size(regions[i].centre) + regions[i].half[0] + regions[i].half[1] +
                                  regions[i].half[2]);
    SurfaceView view;
    if (!MakeView(surface, regions[0], margin + kRounding * size, view)) return false;
    Rect fixed;
    for (int i = 0; i + 1 < count; ++i) fixed.Meet(RegionRect(regions[i], view.axis));
    fixed.Grow(view.grow);
    Box3d grown;
    if (clip) {
        const double g = view.grow;
        grown = {clip->xmin - g, clip->ymin - g, clip->zmin - g,
                 clip->xmax + g, clip->ymax + g, clip->zmax + g};
    }
    int budget = kSplitBudget;
    return ClearOfSplit(view, fixed, clip ? &grown : nullptr, regions[count - 1], splits, budget);
}

bool SurfaceClearOfRegion(const Surface3d& surface, const BoundRegion& region, double margin) {
    return SurfaceClearOfRegions(surface, &region, 1, margin, 0, nullptr);
}

namespace {

// Pieces of an extrusion tested at most, each halved along the direction
// up to kPrismDepth times, and how steeply the direction must cross the
// profile's plane for heights over it to measure the sweep.
constexpr int kPrismBudget = 200;
constexpr int kPrismDepth = 6;
constexpr double kSteepSweep = 1e-3;

// A circle or ellipse swept along a direction: a point of the surface at
// height s over the profile's plane (in lengths of the direction) lies on
// the sweep of one arc's triangle, in the prism of that triangle over any
// stretch of heights holding s.
struct SweptConic {
    Point3d centre{};
    Vector3d x{}, y{}, normal{}, direction{};
    double a = 0.0, b = 0.0;
    double across = 0.0;  // direction . normal

    bool Of(const ExtrudeSurf3d& e) {
        if (!e.profile) return false;
        const Curve3d& p = *e.profile;
        if (p.GetKind() != CurveCircle && p.GetKind() != CurveEllipse) return false;
        const auto& round = static_cast<const Round3d&>(p);
        centre = round.centre;
        x = round.xAxis;
        y = round.yAxis;
        normal = round.normal;
        direction = e.direction;
        if (p.GetKind() == CurveCircle) {
            a = b = std::fabs(static_cast<const Circle3d&>(p).radius);
        } else {
            a = std::fabs(static_cast<const Ellipse3d&>(p).semiMajor);
            b = std::fabs(static_cast<const Ellipse3d&>(p).semiMinor);
        }
        across = Dot(direction, normal);
        return std::fabs(across) > kSteepSweep * Length(direction) * Length(normal);
    }
    double Height(const Point3d& q) const {
        return Dot(Vector3d{q.x - centre.x, q.y - centre.y, q.z - centre.z}, normal) / across;
    }
};

bool BoxesApart(const Box3d& p, const Box3d& q) {
    return p.xmin > q.xmax || p.xmax < q.xmin || p.ymin > q.ymax || p.ymax < q.ymin ||
           p.zmin > q.zmax || p.zmax < q.zmin;
}

// A surface seen about its axis, the rectangle of the region its face lies
// in fixed, both grown by the margin; a sphere is seen along the way to
// each piece tested, which bounds a piece off its axis best.
struct SweepTest {
    const Surface3d& surface;
    const BoundRegion& own;
    double margin;
    Box3d ownBox;
    SurfaceView view;
    Rect fixed;

    bool Aim(const BoundRegion& toward) {
        if (!MakeView(surface, toward, margin, view)) return false;
        fixed = RegionRect(own, view.axis);
        fixed.Grow(view.grow);
        return true;
    }
    // The piece of the given corners and aligned box: the surface's face
    // points within the margin of it lie in that box grown, and in the
    // aligned box of the face's region.
    bool Misses(const Point3d* corners, int n, const Box3d& aligned) {
        const double g = view.grow;
        const Box3d near{
            std::max(aligned.xmin - g, ownBox.xmin), std::max(aligned.ymin - g, ownBox.ymin),
            std::max(aligned.zmin - g, ownBox.zmin), std::min(aligned.xmax + g, ownBox.xmax),
            std::min(aligned.ymax + g, ownBox.ymax), std::min(aligned.zmax + g, ownBox.zmax)};
        if (near.IsEmpty()) return true;
        if (view.kind == SurfaceSphere) {
            BoundRegion centroid;
            for (int k = 0; k < n; ++k) {
                centroid.centre.x += corners[k].x / n;
                centroid.centre.y += corners[k].y / n;
                centroid.centre.z += corners[k].z / n;
            }
            if (!Aim(centroid)) return false;
        }
        Rect r = RectOf(corners, n, view.axis);
        r.Grow(view.grow);
        r.Meet(fixed);
        r.Meet(RegionRect(BoundRegion::Of(near), view.axis));
        return view.Misses(r);
    }
};

// The prism of a triangle over heights [s0, s1] is clear of the surface,
// or lies outside the clip; else its halves are.
bool PrismClear(SweepTest& test, const Box3d& clip, const Point3d tri[3], const Vector3d& d,
                double s0, double s1, int depth, int& budget) {
    if (--budget < 0) return false;
    Point3d corners[6];
    for (int k = 0; k < 3; ++k) {
        corners[k] = {tri[k].x + s0 * d.x, tri[k].y + s0 * d.y, tri[k].z + s0 * d.z};
        corners[k + 3] = {tri[k].x + s1 * d.x, tri[k].y + s1 * d.y, tri[k].z + s1 * d.z};
    }
    Box3d own{HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const Point3d& c : corners) {
        own.xmin = std::min(own.xmin, c.x);
        own.ymin = std::min(own.ymin, c.y);
        own.zmin = std::min(own.zmin, c.z);
        own.xmax = std::max(own.xmax, c.x);
        own.ymax = std::max(own.ymax, c.y);
        own.zmax = std::max(own.zmax, c.z);
    }
    if (BoxesApart(own, clip)) return true;
    if (test.Misses(corners, 6, own)) return true;
    if (depth <= 0) return false;
    const double middle = 0.5 * (s0 + s1);
    return PrismClear(test, clip, tri, d, s0, middle, depth - 1, budget) &&
           PrismClear(test, clip, tri, d, middle, s1, depth - 1, budget);
}

}  // namespace

bool SurfaceClearOfExtrusion(const Surface3d& surface, const BoundRegion& own,
                             const ExtrudeSurf3d& extrusion, const BoundRegion& sweptRegion,
                             const Box3d& clip, double margin) {
    SweptConic sweep;
    if (clip.IsEmpty()) return true;
    if (!sweep.Of(extrusion)) return false;
    const BoundRegion region = BoundRegion::Of(clip);
    const double size =
        std::max(Size(region.centre) + region.half[0] + region.half[1] + region.half[2],
                 Size(sweep.centre) + sweep.a + sweep.b);
    SweepTest test{surface, own, margin + kRounding * size, AlignedBox(own), {}, {}};
    if (!test.Aim(region)) return false;
    // The heights of the corners of the clip and of the swept region bound
    // those of the face's points in both; the clip is grown for the
    // rounding of the prisms.
    double s0 = -HUGE_VAL, s1 = HUGE_VAL;
    for (const BoundRegion* r : {&region, &sweptRegion}) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        Point3d corners[8];
        r->Corners(corners);
        for (const Point3d& c : corners) {
            lo = std::min(lo, sweep.Height(c));
            hi = std::max(hi, sweep.Height(c));
        }
        s0 = std::max(s0, lo);
        s1 = std::min(s1, hi);
    }
    // No height both allow: the face has no point in the clip.
    if (s0 > s1) return true;
    if (!(s0 <= s1)) return false;
    const double g = test.view.grow;
    const Box3d grown{clip.xmin - g, clip.ymin - g, clip.zmin - g,
                      clip.xmax + g, clip.ymax + g, clip.zmax + g};
    int budget = kPrismBudget;
    for (int i = 0; i < kConicArcs; ++i) {
        Point3d tri[3];
        ArcTriangle(sweep.centre, sweep.x, sweep.y, sweep.a, sweep.b, i, tri);
        if (!PrismClear(test, grown, tri, sweep.direction, s0, s1, kPrismDepth, budget))
            return false;
    }
    return true;
}

bool FacesApart(InstSetFace& a, InstSetFace& b) {
    Surface3d* sa = a.GetSurface();
    Surface3d* sb = b.GetSurface();
    if (!sa || !sb || !Usable(a.box) || !Usable(b.box)) return false;
    const double reach =
        kReachTolerances * std::max(a.tolerance3d.linear, b.tolerance3d.linear);
    if (!(reach >= 0.0)) return false;
    Box3d ba, bb;
    OBB::ToBox3d(*a.box, ba);
    OBB::ToBox3d(*b.box, bb);
    // Each face lies on its surface, in its own box and within the reach of
    // the other's box.
    const auto clear = [reach](const Surface3d& s, const OBB& own, const Box3d& ownBox,
                               const OBB& far, const Box3d& farBox) {
        const Box3d common{std::max(ownBox.xmin, farBox.xmin - reach),
                           std::max(ownBox.ymin, farBox.ymin - reach),
                           std::max(ownBox.zmin, farBox.zmin - reach),
                           std::min(ownBox.xmax, farBox.xmax + reach),
                           std::min(ownBox.ymax, farBox.ymax + reach),
                           std::min(ownBox.zmax, farBox.zmax + reach)};
        if (common.IsEmpty()) return true;
        const BoundRegion regions[3] = {BoundRegion::Of(common), BoundRegion::Of(own, 0.0),
                                        BoundRegion::Of(far, reach)};
        return SurfaceClearOfRegions(s, regions, 3, 0.0, kSplitDepth, &common);
    };
    if (clear(*sa, *a.box, ba, *b.box, bb) || clear(*sb, *b.box, bb, *a.box, ba)) return true;
    // An extrusion, which has no view of its own, bounds itself by prisms.
    const auto clearOfSweep = [reach](const Surface3d& s, const OBB& own, const Box3d& ownBox,
                                      const Surface3d& e, const OBB& eOwn, const Box3d& eBox) {
        if (e.GetType() != SurfaceExtrusion) return false;
        const Box3d common{
            std::max(eBox.xmin, ownBox.xmin - reach), std::max(eBox.ymin, ownBox.ymin - reach),
            std::max(eBox.zmin, ownBox.zmin - reach), std::min(eBox.xmax, ownBox.xmax + reach),
            std::min(eBox.ymax, ownBox.ymax + reach), std::min(eBox.zmax, ownBox.zmax + reach)};
        return SurfaceClearOfExtrusion(s, BoundRegion::Of(own, 0.0),
                                       static_cast<const ExtrudeSurf3d&>(e),
                                       BoundRegion::Of(eOwn, 0.0), common, reach);
    };
    return clearOfSweep(*sa, *a.box, ba, *sb, *b.box, bb) ||
           clearOfSweep(*sb, *b.box, bb, *sa, *a.box, ba);
}

}  // namespace vexil::detail
