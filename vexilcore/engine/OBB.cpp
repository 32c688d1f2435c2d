/*
 * Builds, moves, merges and measures oriented boxes, each held as a centre, three axes and half
 * extents in float. Two-box queries first place both boxes in a common space, then test separating
 * axes in double, or bound the distance by corner passes in both directions followed by one edge
 * pass. Merging keeps the first box's axes or takes new ones from a rectangle fitted to the
 * projected corners of both boxes, and then measures the extents afresh over all sixteen corners.
 * The corner and edge tables fix a numbering that the edge rules depend on.
 */
#include "engine/OBB.h"

#include <cfloat>
#include <cmath>
#include <utility>

#include "geometry/Globals.h"

namespace {
// Half extents all below this: a degenerate box.
constexpr double kDegenerateExtent = 1e-6;
// Padding of a face box turned into an oriented box.
constexpr float kAABBPadding = 1e-4f;
// Gap still counted as overlap by the separating-axis test.
constexpr double kOverlapSlack = 1e-8;
// Subtracted from CosAngularTolerance for the near-parallel shortcut.
constexpr double kParallelSlack = 3e-8;
// A corner this close (squared) to the other box settles the lower bound.
constexpr float kCornerContactSq = 1e-6f;
// A corner coordinate above this has its farthest box side at -h, any other at +h. Near zero both
// sides are about equally far, so the choice there hardly moves the upper bound.
constexpr float kFarSide = 1e-6f;
// Edge directions with a smaller squared cross component are parallel.
constexpr double kEdgeParallelSq = 1e-9;
// Compared with edge length times distance, because the edge vector is not normalised: along an
// edge of length 2, a point must lie more than 5e-7 outside to count.
constexpr float kHullEdgeSlack = 1e-6f;

// Corners 0 to 3 run round the +z face and 4 to 7 repeat that order on the -z face. kEdges,
// EdgeAxis and EdgeCannotTouch all rest on this numbering.
constexpr int kCornerSign[8][3] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1},
                                   {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
// Edges 0 to 3 ring the +z face and 4 to 7 the -z face, alternating between x and y; 8 to 11 run
// along z. Edge 0 joins corners 0 and 1, so it runs along x at y = +h, z = +h.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

Vector3f Sub(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3f AddF(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3f Mul(const Vector3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float DotF(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3f CrossF(const Vector3f& a, const Vector3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// An index other than 0 or 1 means z, so callers keep k within 0 to 2.
float& At(Vector3f& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
float At(const Vector3f& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
double At(const Point3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// The box frame: axes as columns, centre as translation.
Transform3f FrameOf(const OBB& box) {
    Transform3f f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) f.R[3 * r + c] = At(box.axes[c], r);
    f.t = box.center;
    return f;
}

Vector3f SignedHalf(const OBB& box, int corner) {
    return {static_cast<float>(kCornerSign[corner][0]) * box.halfExtents.x,
            static_cast<float>(kCornerSign[corner][1]) * box.halfExtents.y,
            static_cast<float>(kCornerSign[corner][2]) * box.halfExtents.z};
}

// A null transform means the box already lies in the common space.
OBB Placed(const OBB& box, const Transform3f* t) {
    if (!t) return box;
    OBB out;
    return OBB::Transformed(out, *t, box);
}

// World to the local frame of box (origin at its centre, along its axes),
// built in double and rounded to float.
Transform3f LocalMapOf(const OBB& box) {
    Transform3d rot;
    // The rows are the box axes, the transpose of the matrix in FrameOf. That undoes the rotation
    // only while the axes are unit length and mutually perpendicular.
    double rows[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows[3 * r + c] = At(box.axes[r], c);
    rot.SetRotation(rows);
    Transform3d shift;
    shift.SetTranslation(Vector3d{-static_cast<double>(box.center.x),
                                  -static_cast<double>(box.center.y),
                                  -static_cast<double>(box.center.z)});
    // The shift has to act before the rotation, since the centre is given in world coordinates.
    rot.Compose(shift);
    Transform3f out;
    return out.SetFrom(rot);
}

// Corners of other relative to frame: updates the running squared bounds.
void CornerPass(const OBB& frame, const OBB& other, float& lowerSq, float& upperSq) {
    OBB local;
    OBB::Transformed(local, LocalMapOf(frame), other);
    Vector3f corners[8];
    OBB::CornersUnder(local, corners, IdentityTransform3f);
    const Vector3f& h = frame.halfExtents;
    // For each corner, near is the corner clamped to the box, so a corner inside gives 0, and far
    // is the box corner farthest from it. With h = (1, 1, 1) and c = (3, 0.5, 0), near is (1, 0.5,
    // 0) with square 4, and far is (-1, -1, 1) with square 19.25.
    float passMax = 0.0f, passMin = FLT_MAX;
    for (const Vector3f& c : corners) {
        Vector3f far, near;
        for (int k = 0; k < 3; ++k) {
            const float hk = At(h, k), ck = At(c, k);
            At(far, k) = ck > kFarSide ? -hk : hk;
            At(near, k) = ck > hk ? hk : (ck < -hk ? -hk : ck);
        }
        const Vector3f df = Sub(far, c), dn = Sub(near, c);
        const float farSq = DotF(df, df), nearSq = DotF(dn, dn);
        if (farSq > passMax) passMax = farSq;
        if (nearSq < passMin) passMin = nearSq;
    }
    // The bounds are shared by both passes, so each pass may only lower the minimum and raise the
    // maximum. A lower bound that starts at 0 stays 0.
    if (passMin < lowerSq) lowerSq = passMin;
    if (passMax > upperSq) upperSq = passMax;
}

// Axis of A's edge i in its local frame, and its fixed coordinates.
int EdgeAxis(int i) { return i >= 8 ? 2 : (i % 2 == 0 ? 0 : 1); }

// Strict on both ends: an edge that touches the limit plane is not beyond it and still gets
// measured.
bool BothBeyond(double p, double q, double limit, bool above) {
    return above ? (p > limit && q > limit) : (p < limit && q < limit);
}

// Whether B's edge (p, q) cannot be closest to A's edge i (half extents h).
bool EdgeCannotTouch(int i, const Point3d& p, const Point3d& q, const double h[3]) {
    // These six tests drop a B edge lying wholly past the face opposite A's edge, where another
    // part of A is nearer. Edge 0 sits at z = +h, so a B edge with both ends below z = -h is
    // skipped.
    if (i <= 3 && BothBeyond(p.z, q.z, -h[2], false)) return true;
    if (i >= 4 && i <= 7 && BothBeyond(p.z, q.z, h[2], true)) return true;
    if ((i == 0 || i == 4 || i == 8 || i == 9) && BothBeyond(p.y, q.y, -h[1], false)) return true;
    if ((i == 2 || i == 6 || i == 10 || i == 11) && BothBeyond(p.y, q.y, h[1], true)) return true;
    if ((i == 1 || i == 5 || i == 9 || i == 10) && BothBeyond(p.x, q.x, h[0], true)) return true;
    if ((i == 3 || i == 7 || i == 8 || i == 11) && BothBeyond(p.x, q.x, -h[0], false)) return true;
    const int k = EdgeAxis(i);
    // Along the edge's own direction, a B edge wholly past either end has its nearest point at a
    // corner of A, which CornerPass covers.
    return BothBeyond(At(p, k), At(q, k), -h[k], false) || BothBeyond(At(p, k), At(q, k), h[k], true);
}

// Accepts the ends in either order and is false when they are equal. The ends themselves are
// excluded because they are corners, already measured by CornerPass.
bool StrictlyBetween(double v, double a, double b) {
    return (a < v && v < b) || (b < v && v < a);
}

// Closest approach of A's edges to B's edges, both in A's frame.
void EdgePass(const OBB& A, const OBB& B, float& lowerSq) {
    const double h[3] = {A.halfExtents.x, A.halfExtents.y, A.halfExtents.z};
    Point3d a[8], b[8], bw[8];
    // A's corners need no rotation here, as the pass works in A's own frame with its centre at the
    // origin.
    for (int c = 0; c < 8; ++c)
        a[c] = Point3d{kCornerSign[c][0] * h[0], kCornerSign[c][1] * h[1], kCornerSign[c][2] * h[2]};
    OBB::GetCorners(B, bw);
    const Point3d ca{A.center.x, A.center.y, A.center.z};
    for (int c = 0; c < 8; ++c) {
        Vector3d rel;
        Subtract(bw[c], ca, rel);
        for (int k = 0; k < 3; ++k) {
            const Vector3d axis{A.axes[k].x, A.axes[k].y, A.axes[k].z};
            (k == 0 ? b[c].x : (k == 1 ? b[c].y : b[c].z)) = Dot(rel, axis);
        }
    }
    // Starts from the corner result, so this pass can only lower the bound. CornerPass therefore
    // has to run first.
    double best = lowerSq;
    for (int i = 0; i < 12; ++i) {
        // A's edge runs along k, so seen along k it is a single point in the (u, v) plane and B's
        // edge is a segment. The closest approach becomes a point-to-line problem in two
        // dimensions.
        const int k = EdgeAxis(i), u = (k + 1) % 3, v = (k + 2) % 3;
        const Point3d& ae = a[kEdges[i][0]];
        for (int j = 0; j < 12; ++j) {
            const Point3d& p = b[kEdges[j][0]];
            const Point3d& q = b[kEdges[j][1]];
            if (EdgeCannotTouch(i, p, q, h)) continue;
            const double du = At(q, u) - At(p, u), dv = At(q, v) - At(p, v);
            const double dd = du * du + dv * dv;
            // dd is the squared length of B's edge seen along k. Near zero the edges are parallel
            // and t would divide by almost nothing; the corner passes supply the distance of such
            // pairs.
            if (!(dd > kEdgeParallelSq)) continue;
            const double wu = At(p, u) - At(ae, u), wv = At(p, v) - At(ae, v);
            // Foot of the perpendicular from A's edge onto B's line. For edge 0 of a box with h =
            // (1, 1, 1) and B's edge from (0, 0, 3) to (0, 4, 3), du = 4, wu = -1 and t = 0.25,
            // which gives the point (0, 1, 3) and a squared distance of 4.
            const double t = -(wu * du + wv * dv) / dd;
            const Point3d on{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
            if (!StrictlyBetween(At(on, k), -h[k], h[k])) continue;
            // One coordinate strictly inside is enough to show that t lies between 0 and 1. A
            // coordinate in which B's edge does not vary fails the test, so all three are tried.
            if (!(StrictlyBetween(on.x, p.x, q.x) || StrictlyBetween(on.y, p.y, q.y) ||
                  StrictlyBetween(on.z, p.z, q.z)))
                continue;
            const double eu = At(on, u) - At(ae, u), ev = At(on, v) - At(ae, v);
            const double distSq = eu * eu + ev * ev;
            if (distSq < best) best = distSq;
        }
    }
    lowerSq = static_cast<float>(best);
}

// Returns the squared length; Distance merely compares two of these, so no root is needed.
float HalfDiagonal(const OBB& box) { return DotF(box.halfExtents, box.halfExtents); }
}  // namespace

AABB& AABB::Extend(const Vector3f& p) {
    // The first point has to replace both bounds, because the stored limits of an empty box are
    // not real coordinates.
    if (IsEmpty()) {
        min = max = p;
        return *this;
    }
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
    if (p.z > max.z) max.z = p.z;
    return *this;
}

// The axis need not be unit length; the results scale with it. For a box from (0, 0, 0) to (2, 4,
// 6) and the axis (1, -1, 0), outMax is 2 and outMin is -4.
void AABB::ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const {
    const Vector3f centre = Mul(AddF(min, max), 0.5f);
    const Vector3f half = Mul(Sub(max, min), 0.5f);
    outMax = outMin = DotF(max, axis);
    for (int c = 0; c < 8; ++c) {
        const Vector3f corner{centre.x + static_cast<float>(kCornerSign[c][0]) * half.x,
                              centre.y + static_cast<float>(kCornerSign[c][1]) * half.y,
                              centre.z + static_cast<float>(kCornerSign[c][2]) * half.z};
        const float d = DotF(corner, axis);
        if (d > outMax) outMax = d;
        if (d < outMin) outMin = d;
    }
}

// All three extents have to be tiny. A flat box or a thin rod is not degenerate and still takes
// part in the overlap test.
bool OBB::IsDegenerate() const {
    return halfExtents.x < kDegenerateExtent && halfExtents.y < kDegenerateExtent &&
           halfExtents.z < kDegenerateExtent;
}

// Each input is a half axis whose length becomes the half extent: (0, 3, 4) gives extent 5 and
// axis (0, 0.6, 0.8). A vector too short to normalise gets the coordinate axis of its index
// instead, which need not be perpendicular to the other two.
OBB& OBB::FromAxes(OBB& out, const Vector3f& centre, const Vector3f& a0, const Vector3f& a1,
                   const Vector3f& a2) {
    static const Vector3f kUnit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3f* in[3] = {&a0, &a1, &a2};
    out.center = centre;
    for (int i = 0; i < 3; ++i) {
        const Vector3f& a = *in[i];
        const float len = static_cast<float>(std::sqrt(static_cast<double>(DotF(a, a))));
        At(out.halfExtents, i) = len;
        out.axes[i] = static_cast<double>(len) < kDegenerateExtent ? kUnit[i] : Mul(a, 1.0f / len);
    }
    return out;
}

OBB& OBB::FromAABB(OBB& out, const AABB& box) {
    out.center = Mul(AddF(box.min, box.max), 0.5f);
    out.axes[0] = {1, 0, 0};
    out.axes[1] = {0, 1, 0};
    out.axes[2] = {0, 0, 1};
    const Vector3f half = Mul(Sub(box.max, box.min), 0.5f);
    // The padding gives a flat face some thickness: a face with equal z limits gets a half extent
    // of 1e-4 in z, well above the degenerate limit.
    out.halfExtents = {half.x + kAABBPadding, half.y + kAABBPadding, half.z + kAABBPadding};
    return out;
}

OBB& OBB::Transformed(OBB& out, const Transform3f& transform, const OBB& box) {
    // Built in a local so that out may be the same object as box.
    OBB result;
    transform.ApplyToPoint(result.center, box.center);
    if (transform.ScaleIsOne()) {
        for (int i = 0; i < 3; ++i) transform.ApplyToVector(result.axes[i], box.axes[i]);
        result.halfExtents = box.halfExtents;
    } else {
        // The image of the box: rotated unit axes, half extents times |s|.
        Transform3f rotation = transform;
        // With the scale left in, the axes would lose their unit length. The sign of a negative
        // scale can be dropped because a box is symmetric about its centre: at scale -2, half
        // extents (1, 2, 3) become (2, 4, 6).
        rotation.s = 1.0f;
        for (int i = 0; i < 3; ++i) rotation.ApplyToVector(result.axes[i], box.axes[i]);
        const float s = std::fabs(transform.s);
        result.halfExtents = Mul(box.halfExtents, s);
    }
    out = result;
    return out;
}

void OBB::CornersUnder(const OBB& box, Vector3f out[8], const Transform3f& transform) {
    // Joins both maps into one, box frame first and transform second, so each corner is mapped
    // once. Corners come out in kCornerSign order.
    Transform3f m = transform;
    m.Compose(FrameOf(box));
    for (int c = 0; c < 8; ++c) m.ApplyToPoint(out[c], SignedHalf(box, c));
}

// The arithmetic is in float and widened only at the end, so the corners carry float precision in
// spite of their type.
void OBB::GetCorners(const OBB& box, Point3d out[8]) {
    const Transform3f frame = FrameOf(box);
    const bool rotate = !frame.RotationIsIdentity();
    for (int c = 0; c < 8; ++c) {
        Vector3f v = SignedHalf(box, c);
        if (rotate) frame.ApplyToVector(v, v);
        v = AddF(box.center, v);
        out[c] = Point3d{v.x, v.y, v.z};
    }
}

Box3d& OBB::ToBox3d(const OBB& box, Box3d& out) {
    // The reach along a world axis is the sum of each half extent times the size of that axis's
    // component. A box with half extents of 1 turned by 45 degrees about z reaches about 1.414 in
    // x and y.
    double r[3];
    for (int k = 0; k < 3; ++k) {
        r[k] = 0.0;
        for (int i = 0; i < 3; ++i)
            r[k] += std::fabs(static_cast<double>(At(box.halfExtents, i) * At(box.axes[i], k)));
    }
    out.xmin = box.center.x - r[0];
    out.ymin = box.center.y - r[1];
    out.zmin = box.center.z - r[2];
    out.xmax = box.center.x + r[0];
    out.ymax = box.center.y + r[1];
    out.zmax = box.center.z + r[2];
    return out;
}

bool OBB::Overlaps(const OBB& a, const Transform3f* ta, const OBB& b, const Transform3f* tb) {
    // Degenerate boxes never overlap anything here. PlacedBoxesOverlap has no such check, so a
    // direct caller gets the plain axis test.
    if (a.IsDegenerate() || b.IsDegenerate()) return false;
    return PlacedBoxesOverlap(Placed(a, ta), Placed(b, tb));
}

bool OBB::PlacedBoxesOverlap(const OBB& pa, const OBB& pb) {
    double ca[3], cb[3], ha[3], hb[3], ra[3][3], rb[3][3];
    for (int k = 0; k < 3; ++k) {
        ca[k] = At(pa.center, k);
        cb[k] = At(pb.center, k);
        ha[k] = At(pa.halfExtents, k);
        hb[k] = At(pb.halfExtents, k);
        for (int c = 0; c < 3; ++c) {
            ra[k][c] = At(pa.axes[k], c);
            rb[k][c] = At(pb.axes[k], c);
        }
    }
    return OrientedBoxesOverlap(ca, ha, ra, cb, hb, rb);
}

bool OrientedBoxesOverlap(const double centreA[3], const double a[3], const double A[3][3],
                          const double centreB[3], const double b[3], const double B[3][3]) {
    // A and B hold one unit axis per row. R[i][j] is the cosine between axis i of A and axis j of
    // B, and t is the centre offset expressed along A's axes.
    const double T[3] = {centreB[0] - centreA[0], centreB[1] - centreA[1], centreB[2] - centreA[2]};
    double R[3][3], absR[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = A[i][0] * B[j][0] + A[i][1] * B[j][1] + A[i][2] * B[j][2];
            absR[i][j] = std::fabs(R[i][j]);
        }
        t[i] = T[0] * A[i][0] + T[1] * A[i][1] + T[2] * A[i][2];
    }
    // Sums run left to right as the axis table writes them.
    for (int i = 0; i < 3; ++i) {
        const double right = a[i] + b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        // Boxes are apart when the centre offset along an axis exceeds the sum of both reaches.
        // Two aligned cubes with half extents of 1 and centres 2 apart give 2 against 2, so
        // touching counts as overlap.
        if (std::fabs(t[i]) > right + kOverlapSlack) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double tj = T[0] * B[j][0] + T[1] * B[j][1] + T[2] * B[j][2];
        const double right = b[j] + a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        if (std::fabs(tj) > right + kOverlapSlack) return false;
    }
    // When an axis of A is parallel to one of B, the cross products add no direction beyond the
    // six face axes already tested, or vanish. For nearly parallel axes the early true leans
    // towards reporting overlap.
    const double nearParallel = CosAngularTolerance - kParallelSlack;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (absR[i][j] > nearParallel) return true;
    // Edge axes A_i x B_j. The left side takes the other two axes of A in
    // cyclic order; the right side sums the terms lower index first, so the
    // rounding is the same for every pair.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        const int ip = i == 0 ? 1 : 0, iq = i == 2 ? 1 : 2;
        for (int j = 0; j < 3; ++j) {
            const int jp = j == 0 ? 1 : 0, jq = j == 2 ? 1 : 2;
            // The cross axis is not normalised, so both sides carry the sine of the angle between
            // the edges. For i = 0, j = 1 the reach of A is a[1] * absR[2][1] + a[2] * absR[1][1].
            const double left = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            const double right = a[ip] * absR[iq][j] + a[iq] * absR[ip][j] +
                                 b[jp] * absR[i][jq] + b[jq] * absR[i][jp];
            if (left > right + kOverlapSlack) return false;
        }
    }
    return true;
}

void OBB::Distance(const OBB& a, const Transform3f* ta, const OBB& b, const Transform3f* tb,
                   float* lower, float& upper) {
    const OBB pa = Placed(a, ta), pb = Placed(b, tb);
    // With a null lower, the overlap and edge steps are skipped and upper is simply the largest
    // corner distance.
    float lowerSq = lower ? FLT_MAX : 0.0f;
    float upperSq = 0.0f;
    // Both directions are needed for the lower bound, as a corner of either box may be the one
    // nearest to a face of the other.
    CornerPass(pa, pb, lowerSq, upperSq);
    CornerPass(pb, pa, lowerSq, upperSq);
    if (lower && lowerSq > kCornerContactSq) {
        // Tested ahead of the edges because boxes can pass through each other with every corner
        // well outside the other box. Upper then becomes the root of FLT_MAX, about 1.8e19, and
        // bounds nothing.
        if (OBB::Overlaps(a, ta, b, tb)) {
            lowerSq = 0.0f;
            upperSq = FLT_MAX;
        } else if (HalfDiagonal(pa) > HalfDiagonal(pb)) {
            // One call covers all 144 edge pairs, so the boxes are not swapped for a second one;
            // the box with the longer diagonal supplies the frame.
            EdgePass(pa, pb, lowerSq);
        } else {
            EdgePass(pb, pa, lowerSq);
        }
    }
    if (lower) *lower = std::sqrt(lowerSq);
    upper = std::sqrt(upperSq);
}

OBB& OBB::Merge(const OBB& a, OBB& out, const OBB& b) {
    // b's corners are brought into a's frame, where a is centred on the origin and aligned with
    // the axes, so the tests below reduce to comparing coordinates.
    const Transform3f frame = FrameOf(a);
    Transform3f toLocal = frame;
    toLocal.Invert();
    Vector3f bl[8];
    CornersUnder(b, bl, toLocal);
    const Vector3f& h = a.halfExtents;
    const float hSq = DotF(h, h);
    bool keptV = false;
    float bestSq = 0.0f;
    Vector3f v{}, mid{};
    for (const Vector3f& q : bl) {
        if (-h.x < q.x && q.x < h.x && -h.y < q.y && q.y < h.y && -h.z < q.z && q.z < h.z)
            continue;
        // Corners within a's half diagonal do not steer the new axes, though they still count in
        // the final extents. Passing this test also means q differs from the box corner c, so d
        // has a length and can be normalised.
        if (!(DotF(q, q) > hSq)) continue;
        const Vector3f c{q.x > 0 ? h.x : -h.x, q.y > 0 ? h.y : -h.y, q.z > 0 ? h.z : -h.z};
        const Vector3f d = Sub(q, c);
        if (DotF(d, d) > bestSq) {
            bestSq = DotF(d, d);
            v = d;
            // The plane for the refit passes midway between a's corner and the protruding corner
            // of b, perpendicular to the line joining them.
            mid = AddF(c, Mul(d, 0.5f));
            keptV = true;
        }
    }
    OBB result;
    result.center = a.center;
    for (int i = 0; i < 3; ++i) result.axes[i] = a.axes[i];
    if (keptV) {
        Vector3f n = v;
        Normalize3f(n);
        static constexpr int kRefitOrder[8][3] = {{1, 1, 1},  {1, 1, -1},  {1, -1, 1},
                                                  {1, -1, -1}, {-1, 1, 1}, {-1, 1, -1},
                                                  {-1, -1, 1}, {-1, -1, -1}};
        Vector3f pts[16];
        for (int c = 0; c < 8; ++c)
            pts[c] = {static_cast<float>(kRefitOrder[c][0]) * h.x,
                      static_cast<float>(kRefitOrder[c][1]) * h.y,
                      static_cast<float>(kRefitOrder[c][2]) * h.z};
        for (int c = 0; c < 8; ++c) pts[8 + c] = bl[c];
        // Drops each point onto that plane along n, as the hull works on coplanar points.
        for (Vector3f& p : pts) p = AddF(p, Mul(n, DotF(Sub(mid, p), n)));
        PlanarHull hull(n, mid);
        for (int k = 0; k < 3; ++k) hull.Append(pts[k]);
        // AddPoint expects vertices counterclockwise about n. If the first vertex lies outside the
        // edge between the other two, the triangle runs clockwise, and swapping two vertices
        // reverses it.
        if (hull.IsOutsideEdge(pts[0], 1)) hull.SwapVertices(0, 2);
        for (int k = 3; k < 16; ++k) hull.AddPoint(pts[k]);
        OBB rect;
        // Without a positive-area rectangle the fallback axes need not be
        // perpendicular to n; a's own axes still give an enclosing box.
        if (hull.BoundingRect(rect))
            for (int i = 0; i < 3; ++i) frame.ApplyToVector(result.axes[i], rect.axes[i]);
    }
    // The extents come from the real corners, not the projected ones, so the result encloses both
    // boxes, up to float rounding, whichever axes were chosen.
    Vector3f all[16];
    CornersUnder(a, all, IdentityTransform3f);
    for (int c = 0; c < 8; ++c) frame.ApplyToPoint(all[8 + c], bl[c]);
    Vector3f centre{};
    for (int k = 0; k < 3; ++k) {
        float lo = DotF(all[0], result.axes[k]), hi = lo;
        for (const Vector3f& p : all) {
            const float d = DotF(p, result.axes[k]);
            if (d < lo) lo = d;
            if (d > hi) hi = d;
        }
        // The interval's midpoint gives the centre's coordinate along this axis: lo = -1 and hi =
        // 3 give half = 2 and midpoint 1. Summing axis times midpoint yields the centre only for
        // perpendicular unit axes.
        const float half = (hi - lo) / 2.0f;
        At(result.halfExtents, k) = half;
        centre = AddF(centre, Mul(result.axes[k], lo + half));
    }
    result.center = centre;
    out = result;
    return out;
}

PlanarHull::PlanarHull(const Vector3f& normal, const Vector3f& planePoint)
    : normal_(normal), planePoint_(planePoint), vertices_(std::make_unique<Vector3f[]>(kCapacity)) {}

// A point past the capacity is dropped without notice. No orientation or position is checked here,
// unlike in AddPoint.
void PlanarHull::Append(const Vector3f& p) {
    if (count_ < kCapacity) V(count_++) = p;
}

void PlanarHull::SwapVertices(int i, int j) { std::swap(V(i), V(j)); }

bool PlanarHull::IsOutsideEdge(const Vector3f& p, int i) const {
    const Vector3f& vi = V(i);
    const Vector3f e = Sub(V((i + 1) % count_), vi);
    // The normal crossed with the edge points inward for counterclockwise vertices, so a negative
    // product means outside. The hull has to hold at least one vertex, since the index wraps by
    // count_.
    return DotF(CrossF(normal_, e), Sub(p, vi)) < -kHullEdgeSlack;
}

void PlanarHull::AddPoint(const Vector3f& p) {
    const int n = count_;
    int i = 0;
    while (i < n && !IsOutsideEdge(p, i)) ++i;
    // Inside every edge, or outside by no more than the slack: the hull stays as it is.
    if (i == n) return;
    const int s = i + 1;
    int j = s;
    while (j < n) {
        const Vector3f& vj = V(j);
        const Vector3f e = Sub(V((j + 1) % n), vj);
        if (DotF(CrossF(normal_, e), Sub(p, vj)) > 0.0f) break;  // strictly inside edge j
        ++j;
    }
    // Vertices s to j - 1 give way to p. In the square (0, 0), (1, 0), (1, 1), (0, 1), the point
    // (2, 2) has i = 1, s = 2, j = 3 and replaces (1, 1), while (2, 0.5) has j = 2, removes none
    // and is inserted at index 2.
    const int removed = j - s;
    if (n - removed + 1 > kCapacity) return;
    // Shift the tail from j to s + 1, then put p at s.
    const int tail = n - j;
    // When exactly one vertex goes, p takes its slot and the tail is already in place. Otherwise
    // the old and new ranges can overlap, hence the temporary copy.
    if (removed != 1) {
        Vector3f moved[kCapacity];
        for (int k = 0; k < tail; ++k) moved[k] = V(j + k);
        for (int k = 0; k < tail; ++k) V(s + 1 + k) = moved[k];
    }
    V(s) = p;
    count_ = n - removed + 1;
}

// Climbs from start to a neighbour as long as the projection on d does not fall, first forwards
// and, if no forward step was possible, backwards. This relies on projections that rise and fall
// once round the hull.
int PlanarHull::ExtremeVertex(const Vector3f& d, int start) const {
    auto proj = [&](int k) { return DotF(Sub(V(k), planePoint_), d); };
    int cur = start % count_;
    int steps = 0;
    // The step limit ends the walk when all projections are equal, because ties keep moving on.
    while (steps < count_ - 1) {
        const int next = (cur + 1) % count_;
        if (proj(next) < proj(cur)) break;
        cur = next;
        ++steps;
    }
    if (steps == 0) {
        while (steps < count_ - 1) {
            const int prev = (cur + count_ - 1) % count_;
            if (proj(prev) < proj(cur)) break;
            cur = prev;
            ++steps;
        }
    }
    return cur % count_;
}

bool PlanarHull::BoundingRect(OBB& out) const {
    float best = 0.0f;
    Vector3f bestE{}, bestW{};
    float bestWidth = 0.0f, bestHeight = 0.0f;
    int o = 0, m = 0, u = 0;
    for (int i = 0; i < count_; ++i) {
        Vector3f e = Sub(V((i + 1) % count_), V(i));
        Vector3f w = CrossF(normal_, e);
        Normalize3f(e);
        Normalize3f(w);
        // Each search starts at the previous edge's answer, as the extreme vertices shift little
        // from one edge to the next.
        o = ExtremeVertex(w, o);
        m = ExtremeVertex(Mul(e, -1.0f), m);
        u = ExtremeVertex(e, u);
        // Width is the spread along the edge and height the reach inward from it. For an edge of
        // length 4 on a 4 by 2 rectangle these are 4 and 2, giving half axes of 2 and 1.
        const float width = DotF(Sub(V(u), V(m)), e);
        const float height = DotF(Sub(V(o), V(i)), w);
        const float area = width * height;
        if (area > best) {
            best = area;
            bestE = e;
            bestW = w;
            bestWidth = width;
            bestHeight = height;
        }
    }
    // The centre is the plane point, not the rectangle's middle, so Merge takes just the axes and
    // measures its own extents. If no area was positive, the zero vectors make FromAxes substitute
    // coordinate axes and the result is false.
    OBB::FromAxes(out, planePoint_, normal_, Mul(bestE, bestWidth / 2.0f),
                  Mul(bestW, bestHeight / 2.0f));
    return best > 0.0f;
}
