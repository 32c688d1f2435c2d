/*
 * Serves one mesh triangle as a leaf of a box tree: it builds its bounding box, projects its
 * corners on an axis, and answers overlap, distance and ray queries. The corners stay in float, in
 * the set's coordinates. The pair queries first place both triangles through their optional
 * transforms and then hand double points to the shared triangle routines, so the stored corners
 * are never changed. The ray query takes no transform, so its ray must already be in the corners'
 * coordinates.
 */
#include "engine/Triangle.h"

#include <cmath>

#include "engine/Triangle3d.h"
#include "engine/TrianglePairDistance.h"
#include "engine/TrianglesOverlap.h"

namespace {
// Padding of a triangle's box.
constexpr float kBoxPadding = 1e-4f;
// A cross product with every component below this: a degenerate triangle.
constexpr double kDegenerateCross = 1e-9;

bool HasNaN(const Vector3f& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// A comparison with NaN never moves a bound.
void Widen(float& lo, float& hi, float v) {
    if (v < lo) lo = v;
    if (v > hi) hi = v;
}

// Valid while lo does not exceed hi on each axis; a NaN bound fails those comparisons too, which
// GetOBB relies on to drop a bad start.
struct Interval {
    Vector3f lo, hi;
    bool IsValid() const { return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z; }
    void Add(const Vector3f& v) {
        Widen(lo.x, hi.x, v.x);
        Widen(lo.y, hi.y, v.y);
        Widen(lo.z, hi.z, v.z);
    }
};

Point3d Widened(const Vector3f& v) { return {v.x, v.y, v.z}; }

// A null transform means the corners are used as they stand.
Point3d Placed(const Vector3f& v, const Transform3f* t) {
    if (!t) return Widened(v);
    Vector3f moved;
    return Widened(t->ApplyToPoint(moved, v));
}

// Moved in double, then rounded to float as the mesh would hold it.
Point3d Placed(const Vector3f& v, const Transform3d* t) {
    if (!t) return Widened(v);
    Point3d moved;
    t->ApplyToPoint(moved, Widened(v));
    return {static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.z)};
}

void Store(const Point3d& p, double out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
}  // namespace

bool Triangle::GetOBB(OBB* out, int) const {
    if (!out) return false;
    const Vector3f& a = vertices[0];
    const Vector3f& b = vertices[1];
    const Vector3f& c = vertices[2];
    // The box starts at the first usable corner. A NaN in a start corner would stay, since Widen
    // cannot replace it, so a is taken only when it has none and b stands in otherwise.
    Interval box{b, b};
    if (!HasNaN(a)) {
        box = {a, a};
        box.Add(b);
    }
    // If b was the start and held a NaN, the box is invalid here and restarts at c alone.
    if (box.IsValid())
        box.Add(c);
    else
        box = {c, c};
    out->center = {(box.lo.x + box.hi.x) / 2.0f, (box.lo.y + box.hi.y) / 2.0f,
                   (box.lo.z + box.hi.z) / 2.0f};
    // The padding keeps a flat triangle's box from having zero thickness. Corners with x of 1, 4
    // and 2 give a centre of 2.5 and a half extent of 1.5001.
    out->halfExtents = {(box.hi.x - box.lo.x) / 2.0f + kBoxPadding,
                        (box.hi.y - box.lo.y) / 2.0f + kBoxPadding,
                        (box.hi.z - box.lo.z) / 2.0f + kBoxPadding};
    out->axes[0] = {1.0f, 0.0f, 0.0f};
    out->axes[1] = {0.0f, 1.0f, 0.0f};
    out->axes[2] = {0.0f, 0.0f, 1.0f};
    return true;
}

// The axis is not normalized, so the results scale with its length; both sides of a comparison
// must use the same axis.
void Triangle::ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const {
    for (int i = 0; i < 3; ++i) {
        const Vector3f& v = vertices[i];
        const float p = v.x * axis.x + v.y * axis.y + v.z * axis.z;
        // The first corner sets both outputs, whatever the caller left in them.
        if (i == 0 || p > outMax) outMax = p;
        if (i == 0 || p < outMin) outMin = p;
    }
}

bool Triangle::Collide(const Transform3f* myTransform, Vexil_Instance*, LeafGeometry* other,
                       const Transform3f* otherTransform, Vexil_Instance*, const OBB&, const OBB&,
                       std::vector<FacePair>*) {
    const auto* that = static_cast<const Triangle*>(other);
    Point3d p1 = Placed(vertices[0], myTransform), q1 = Placed(vertices[1], myTransform),
            r1 = Placed(vertices[2], myTransform);
    Point3d p2 = Placed(that->vertices[0], otherTransform),
            q2 = Placed(that->vertices[1], otherTransform),
            r2 = Placed(that->vertices[2], otherTransform);
    return TrianglesOverlap(p1, q1, r1, p2, q2, r2);
}

int Triangle::Distance(const Transform3d* myTransform, LeafGeometry* other,
                       const Transform3d* otherTransform, double, DistanceResult* out) {
    const auto* that = static_cast<const Triangle*>(other);
    double distance = 0.0, maxDistance = 0.0;
    Point3d onMine, onOther;
    TrianglePairDistance(Placed(vertices[0], myTransform), Placed(vertices[1], myTransform),
                         Placed(vertices[2], myTransform), Placed(that->vertices[0], otherTransform),
                         Placed(that->vertices[1], otherTransform),
                         Placed(that->vertices[2], otherTransform), distance, maxDistance, onMine,
                         onOther);
    // A null out skips the result; the return value is the same either way.
    if (out) {
        out->status = vexil::kDistanceFound;
        out->distance = static_cast<float>(distance);
        out->maxDistance = static_cast<float>(maxDistance);
        Store(onMine, out->pointA);
        Store(onOther, out->pointB);
    }
    return vexil::kDistanceFound;
}

int Triangle::AxisRayHit(const Point3d& origin, const Vector3d& direction,
                         std::vector<::AxisRayHit>& hits) const {
    const Point3d a = Widened(vertices[0]), b = Widened(vertices[1]), c = Widened(vertices[2]);
    Vector3d u, v, n;
    // The cross product's length is twice the area, so the test below depends on size: legs of
    // 2e-5 and 3e-5 at a right angle give 6e-10 and count as degenerate. Such a triangle has no
    // reliable normal for the plane that the ray test needs.
    Cross(Subtract(b, a, u), Subtract(c, a, v), n);
    if (std::fabs(n.x) < kDegenerateCross && std::fabs(n.y) < kDegenerateCross &&
        std::fabs(n.z) < kDegenerateCross)
        return 0;
    Point3d at;
    if (!Triangle3d(a, b, c).AxisRayHit(origin, direction, at)) return 0;
    hits.push_back({at, nullptr});
    return 1;
}
