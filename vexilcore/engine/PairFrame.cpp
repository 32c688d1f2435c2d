#include "engine/PairFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Triangle.h"
#include "engine/TrianglesOverlap.h"
#include "geometry/Globals.h"

namespace vexil::detail {
namespace {
// Boxes with all three half extents below this overlap nothing.
constexpr double kDegenerateExtent = 1e-6;
// Gap still counted as overlap by the separating-axis test.
constexpr double kOverlapSlack = 1e-8;
// Subtracted from CosAngularTolerance for the near-parallel shortcut.
constexpr double kParallelSlack = 3e-8;
// The same test on float world boxes rounds each rotation entry it forms
// from float axes by a few float epsilons; the shortcut is widened by more.
constexpr double kParallelRounding = 1e-6;
// Float rounding of a world-coordinate box test: each placed centre
// coordinate is off by about two float roundings of the magnitudes that
// formed it (half a float epsilon each), and a projection sums three of them
// on each side. Twice that, with room to spare, is added to the slack.
constexpr double kWorldRoundingFactor = 8.0 * double(FLT_EPSILON);
// Coplanar within this fraction of the triangles' size.
constexpr double kCoplanarRelative = 1e-9;
// The quick rejection of a triangle pair keeps well clear of the
// orientation test's zero band, of the coplanar tolerance and of the
// rounding of a determinant of coordinates of the triangles' size.
constexpr double kOrientBand = 1e-10;
constexpr double kOneSideFactor = 10.0;
constexpr double kOneSideRounding = 64.0 * DBL_EPSILON;
// A record's box is padded by this in its set's coordinates, as
// OBB::FromAABB pads the float box of the same record.
constexpr double kRecordBoxPadding = 1e-4;
// The float box of the face tests covers the double box although each of
// its centre coordinates, axis entries and half extents is rounded once.
constexpr double kFloatBoxWidening = 4.0 * double(FLT_EPSILON);
// The frame's unit stays within 1 ... 2^60.
constexpr double kMaxUnitExponent = 60.0;

double Norm1(const Vector3d& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); }

bool Degenerate(const float h[3]) {
    return h[0] < kDegenerateExtent && h[1] < kDegenerateExtent && h[2] < kDegenerateExtent;
}

double At(const Point3d& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

void Difference(const Point3d& a, const Point3d& b, double out[3]) {
    out[0] = a.x - b.x;
    out[1] = a.y - b.y;
    out[2] = a.z - b.z;
}

void CrossOf(const double u[3], const double v[3], double out[3]) {
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

double DotOf(const double u[3], const double v[3]) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// Unnormalised normal of a triangle and its length.
double NormalOf(const Point3d p[3], double n[3]) {
    double u[3], v[3];
    Difference(p[1], p[0], u);
    Difference(p[2], p[0], v);
    CrossOf(u, v, n);
    return std::sqrt(DotOf(n, n));
}

bool NearPlane(const Point3d p[3], const double n[3], double length, const Point3d& origin,
               double tolerance) {
    for (int i = 0; i < 3; ++i) {
        double d[3];
        Difference(p[i], origin, d);
        if (std::fabs(DotOf(n, d)) > tolerance * length) return false;
    }
    return true;
}

struct Flat {
    double u, v;
};

// Interiors of two triangles in a plane overlap by more than the tolerance
// (touching along an edge or at a corner does not count).
bool InteriorsOverlap(const Flat a[3], const Flat b[3], double tolerance) {
    const Flat* polygons[2] = {a, b};
    for (const Flat* edges : polygons) {
        for (int i = 0; i < 3; ++i) {
            const Flat& p = edges[i];
            const Flat& q = edges[(i + 1) % 3];
            const double nu = -(q.v - p.v), nv = q.u - p.u;
            const double length = std::sqrt(nu * nu + nv * nv);
            if (length == 0.0) return false;
            double loA = DBL_MAX, hiA = -DBL_MAX, loB = DBL_MAX, hiB = -DBL_MAX;
            for (int k = 0; k < 3; ++k) {
                const double pa = a[k].u * nu + a[k].v * nv, pb = b[k].u * nu + b[k].v * nv;
                loA = std::min(loA, pa);
                hiA = std::max(hiA, pa);
                loB = std::min(loB, pb);
                hiB = std::max(hiB, pb);
            }
            const double gap = tolerance * length;
            if (hiA <= loB + gap || hiB <= loA + gap) return false;
        }
    }
    return true;
}
// Every vertex of other lies on one side of plane's plane, far beyond both the
// orientation bands and the coplanar tolerance: the triangles neither cross
// nor lie in one plane, whatever rounding the exact tests meet. size is the
// coordinate span of both triangles.
bool ClearlyOnOneSide(const Point3d plane[3], const Point3d other[3], double size) {
    double n[3];
    const double length = NormalOf(plane, n);
    const double margin = kOneSideFactor * (kOrientBand + kCoplanarRelative * size * length +
                                            kOneSideRounding * size * size * size);
    double side[3];
    for (int i = 0; i < 3; ++i) {
        double d[3];
        Difference(other[i], plane[0], d);
        side[i] = DotOf(n, d);
    }
    return (side[0] > margin && side[1] > margin && side[2] > margin) ||
           (side[0] < -margin && side[1] < -margin && side[2] < -margin);
}

// The largest coordinate span of two triangles.
double SpanOf(const Point3d a[3], const Point3d b[3]) {
    double size = 0.0;
    for (int k = 0; k < 3; ++k) {
        double lo = At(a[0], k), hi = lo;
        for (int i = 0; i < 3; ++i) {
            lo = std::min({lo, At(a[i], k), At(b[i], k)});
            hi = std::max({hi, At(a[i], k), At(b[i], k)});
        }
        size = std::max(size, hi - lo);
    }
    return size;
}
}  // namespace

double FrameUnit(double tolerance) {
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return 1.0;
    const double e = std::round(std::log2(kDefaultLinearTolerance / tolerance));
    if (e <= 0.0) return 1.0;
    return std::ldexp(1.0, int(std::min(e, kMaxUnitExponent)));
}

void RecordFrame::Set(const Transform3d& a, const Transform3d& b, double unit_) {
    unit = unit_;
    first = Transform3d{};
    first.s = unit * a.s;
    second = Transform3d{};
    const double d[3] = {b.t.x - a.t.x, b.t.y - a.t.y, b.t.z - a.t.z};
    double t[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double r = 0.0;
            for (int k = 0; k < 3; ++k) r += a.R[3 * k + i] * b.R[3 * k + j];
            second.R[3 * i + j] = r;
        }
        t[i] = a.R[i] * d[0] + a.R[3 + i] * d[1] + a.R[6 + i] * d[2];
    }
    second.t = {unit * t[0], unit * t[1], unit * t[2]};
    second.s = unit * b.s;
    toWorld = a;
    toWorld.s = 1.0 / unit;
}

void RecordFrame::PointToWorld(double p[3]) const {
    Point3d q;
    toWorld.ApplyToPoint(q, Point3d{p[0], p[1], p[2]});
    p[0] = q.x;
    p[1] = q.y;
    p[2] = q.z;
}

void BoxInFrame(const double box[6], const Transform3d& placement, FrameBox& out) {
    const double s = std::fabs(placement.s);
    Point3d centre;
    placement.ApplyToPoint(
        centre, Point3d{0.5 * (box[0] + box[3]), 0.5 * (box[1] + box[4]), 0.5 * (box[2] + box[5])});
    double half[3], reach[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < 3; ++j) half[j] = s * (0.5 * (box[j + 3] - box[j]) + kRecordBoxPadding);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) reach[i] += std::fabs(placement.R[3 * i + j]) * half[j];
    out.aligned.xmin = centre.x - reach[0];
    out.aligned.ymin = centre.y - reach[1];
    out.aligned.zmin = centre.z - reach[2];
    out.aligned.xmax = centre.x + reach[0];
    out.aligned.ymax = centre.y + reach[1];
    out.aligned.zmax = centre.z + reach[2];
    const double size = std::max({std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z)}) +
                        half[0] + half[1] + half[2];
    const double widening = kFloatBoxWidening * size;
    OBB& o = out.oriented;
    o.center = {float(centre.x), float(centre.y), float(centre.z)};
    for (int j = 0; j < 3; ++j)
        o.axes[j] = {float(placement.R[j]), float(placement.R[3 + j]), float(placement.R[6 + j])};
    o.halfExtents = {float(half[0] + widening), float(half[1] + widening),
                     float(half[2] + widening)};
}

Transform3d Widened(const Transform3f& f) {
    Transform3d d;
    for (int i = 0; i < 9; ++i) d.R[i] = f.R[i];
    d.t = {f.t.x, f.t.y, f.t.z};
    d.s = f.s;
    return d;
}

void PairFrame::Set(const Transform3d& a, double extentA, const Transform3d& b, double extentB) {
    const double d[3] = {b.t.x - a.t.x, b.t.y - a.t.y, b.t.z - a.t.z};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double r = 0.0;
            for (int k = 0; k < 3; ++k) r += a.R[3 * k + i] * b.R[3 * k + j];
            R[i][j] = r;
            absR[i][j] = std::fabs(r);
        }
        t[i] = a.R[i] * d[0] + a.R[3 + i] * d[1] + a.R[6 + i] * d[2];
    }
    sA = a.s;
    sB = b.s;
    absSA = std::fabs(a.s);
    absSB = std::fabs(b.s);
    const double magnitude =
        Norm1(a.t) + absSA * extentA + Norm1(b.t) + absSB * extentB;
    slack = kOverlapSlack + kWorldRoundingFactor * magnitude;
    const double cut = CosAngularTolerance - kParallelSlack - kParallelRounding;
    nearParallel = false;
    for (const auto& row : absR)
        for (const double v : row) nearParallel = nearParallel || v > cut;
}

bool PairFrame::BoxesOverlap(const float centreA[3], const float halfA[3], const float centreB[3],
                             const float halfB[3]) const {
    MappedBox b;
    Map(centreB, halfB, b);
    return BoxesOverlap(centreA, halfA, b);
}

void PairFrame::Map(const float centreB[3], const float halfB[3], MappedBox& out) const {
    out.degenerate = Degenerate(halfB);
    const double x = sB * centreB[0], y = sB * centreB[1], z = sB * centreB[2];
    for (int k = 0; k < 3; ++k) out.half[k] = absSB * halfB[k];
    for (int i = 0; i < 3; ++i) {
        out.centre[i] = R[i][0] * x + R[i][1] * y + R[i][2] * z + t[i];
        out.reach[i] = out.half[0] * absR[i][0] + out.half[1] * absR[i][1] + out.half[2] * absR[i][2];
    }
}

bool PairFrame::BoxesOverlap(const float centreA[3], const float halfA[3],
                             const MappedBox& mapped) const {
    if (mapped.degenerate || Degenerate(halfA)) return false;
    const double a[3] = {absSA * halfA[0], absSA * halfA[1], absSA * halfA[2]};
    const double* b = mapped.half;
    double T[3];
    for (int i = 0; i < 3; ++i) {
        T[i] = mapped.centre[i] - sA * centreA[i];
        if (std::fabs(T[i]) > a[i] + mapped.reach[i] + slack) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double tj = T[0] * R[0][j] + T[1] * R[1][j] + T[2] * R[2][j];
        if (std::fabs(tj) > b[j] + a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + slack)
            return false;
    }
    if (nearParallel) return true;
    // Edge axes A_i x B_j; the first tree's axes are the frame's.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double left = std::fabs(T[i2] * R[i1][j] - T[i1] * R[i2][j]);
            const double right = a[i1] * absR[i2][j] + a[i2] * absR[i1][j] +
                                 b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            if (left > right + slack) return false;
        }
    }
    return true;
}

bool CoplanarSameFacingOverlap(const Point3d first[3], const Point3d second[3]) {
    double n1[3], n2[3];
    const double l1 = NormalOf(first, n1), l2 = NormalOf(second, n2);
    if (!(l1 > 0.0) || !(l2 > 0.0) || DotOf(n1, n2) <= 0.0) return false;
    const double size = SpanOf(first, second);
    const double tolerance = kCoplanarRelative * size;
    if (!NearPlane(second, n1, l1, first[0], tolerance) ||
        !NearPlane(first, n2, l2, second[0], tolerance))
        return false;
    // Drop the normal's largest coordinate; the SAT below does not care
    // about the orientation this gives the projections.
    int k = 0;
    if (std::fabs(n1[1]) > std::fabs(n1[k])) k = 1;
    if (std::fabs(n1[2]) > std::fabs(n1[k])) k = 2;
    const int u = (k + 1) % 3, v = (k + 2) % 3;
    Flat a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = {At(first[i], u), At(first[i], v)};
        b[i] = {At(second[i], u), At(second[i], v)};
    }
    return InteriorsOverlap(a, b, tolerance);
}

bool TrianglesMeet(const PairFrame& frame, const Triangle& first, bool firstInA,
                   const Triangle& second, bool coplanarMeets) {
    Point3d p[3], q[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = firstInA ? frame.OfA(first.vertices[i]) : frame.OfB(first.vertices[i]);
        q[i] = firstInA ? frame.OfB(second.vertices[i]) : frame.OfA(second.vertices[i]);
    }
    const double span = SpanOf(p, q);
    if (ClearlyOnOneSide(p, q, span) || ClearlyOnOneSide(q, p, span)) return false;
    Point3d p1 = p[0], q1 = p[1], r1 = p[2], p2 = q[0], q2 = q[1], r2 = q[2];
    if (TrianglesOverlap(p1, q1, r1, p2, q2, r2)) return true;
    return coplanarMeets && CoplanarSameFacingOverlap(p, q);
}

}  // namespace vexil::detail
