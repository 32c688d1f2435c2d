/*
 * Decides whether a face known by its triangles meets another face, choosing the method from the
 * other face's surface kind. Planes, spheres and cylinders go through one shared triangle loop,
 * which loads the record's triangles, skips slivers and hands the test both the stored and the
 * placed corners. For spheres and cylinders a cheap rejection runs first, and the survivors become
 * temporary plane faces for the general test. Where the exact surface is not available, the answer
 * falls back to colliding the two triangle trees.
 */
#include "faces/TessFace.h"

#include <cmath>

#include "engine/Triangle.h"
#include "engine/Vexil_Face.h"
#include "faces/FaceFactory.h"
#include "faces/PlaneFace.h"
#include "geometry/Cylinder3d.h"
#include "geometry/SideCode.h"
#include "geometry/Sphere3d.h"
#include "geometry/Surface3d.h"

namespace {
// A face without a record gives 0, which IntersectFace answers like an unlisted kind: no contact,
// and no mesh test.
int KindOf(const InstSetFace* f) { return f->record ? f->record->GetSurfaceType() : 0; }

Transform3f FloatPlacement(const Transform3d* placement) {
    Transform3f t;
    if (placement) t.SetFrom(*placement);
    return t;
}

// The transform runs in float and only the result is widened, so the double corners carry float
// precision.
PlacedTriangle Place(const Triangle& triangle, const Transform3f& placement) {
    PlacedTriangle out;
    for (int i = 0; i < 3; ++i) {
        Vector3f q;
        placement.ApplyToPoint(q, triangle.vertices[i]);
        out.corners[i] = Point3d{q.x, q.y, q.z};
    }
    return out;
}

template <class S>
const S* SurfaceAs(InstSetFace& face, int kind) {
    // The type check is what makes the static_cast valid; callers must expect null for a missing
    // surface as well as for another kind.
    const Surface3d* s = face.GetSurface();
    return s && s->GetType() == kind ? static_cast<const S*>(s) : nullptr;
}
}  // namespace

uint8_t TessFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                std::vector<Edge3d*>* pieces) {
    switch (KindOf(other)) {
        case SurfacePlane:
            // Only a real plane face has the triangle test; anything else
            // standing in for one is left to the meshes.
            if (auto* plane = dynamic_cast<PlaneFace*>(other))
                return IntersectPlaneFace(*plane, reportTouching, pieces);
            break;
        case SurfaceSphere:
            return IntersectSphereFace(*other, reportTouching, pieces);
        case SurfaceCylinder:
            return IntersectCylinderFace(*other, reportTouching, pieces);
        case SurfaceCone:
        // TorusFace::IntersectFace passes a mesh face's pair on to this method, so handing it back
        // from here would recurse without end.
        case SurfaceTorus:
        case vexil::detail::kMeshKind:
        case vexil::detail::kMeshKindToo:
            break;
        case SurfaceExtrusion:
        case SurfaceRevolution:
            // The roles are swapped: the swept face runs the test, and this is the only branch
            // that uses edgeContact.
            return other->IntersectFace(this, reportTouching, edgeContact, pieces);
        default:
            return 0;
    }
    return CollideTriangleTrees(other) ? 1 : 0;
}

template <class Test>
uint8_t TessFace::EachTriangle(bool stopAtFirst, Test&& test) {
    if (!record->LoadTriangles()) return 0;
    // Once per test, not per triangle.
    const Transform3f placed = FloatPlacement(placement);
    uint8_t result = 0;
    for (const Triangle& triangle : record->triangles) {
        if (!IsTriangleNonDegenerate(triangle)) continue;
        if (test(triangle, Place(triangle, placed), placed)) result = 1;
        // When pieces are collected the loop runs on after a hit, so later triangles are still
        // tested; result stays 1 once set.
        if (result && stopAtFirst) break;
    }
    return result;
}

uint8_t TessFace::IntersectPlaneFace(PlaneFace& plane, bool reportTouching,
                                     std::vector<Edge3d*>* pieces) {
    return EachTriangle(!pieces, [&](const Triangle&, const PlacedTriangle& t, const Transform3f&) {
        return plane.TriangleIntersect(t.corners[0], t.corners[1], t.corners[2], reportTouching);
    });
}

uint8_t TessFace::IntersectSphereFace(InstSetFace& sphere, bool reportTouching,
                                      std::vector<Edge3d*>* pieces) {
    if (!SurfaceAs<Sphere3d>(sphere, SurfaceSphere)) return CollideTriangleTrees(&sphere) ? 1 : 0;
    return EachTriangle(
        !pieces, [&](const Triangle& triangle, const PlacedTriangle& t, const Transform3f& placed) {
            // Rejecting here spares building a temporary face and its box for a triangle that
            // cannot meet the sphere.
            if (TriangleMissesSphereFace(t, sphere)) return false;
            return TriangleAgainst(triangle, placed, sphere, reportTouching, pieces) == 1;
        });
}

uint8_t TessFace::IntersectCylinderFace(InstSetFace& cylinder, bool reportTouching,
                                        std::vector<Edge3d*>* pieces) {
    // A cylinder that cannot be tested exactly still has its mesh; letting
    // every triangle miss it would hide a clash.
    if (!IsUsableCylinder(cylinder)) return CollideTriangleTrees(&cylinder) ? 1 : 0;
    return EachTriangle(
        !pieces, [&](const Triangle& triangle, const PlacedTriangle& t, const Transform3f& placed) {
            if (TriangleMissesCylinderFace(t, cylinder)) return false;
            return TriangleAgainst(triangle, placed, cylinder, reportTouching, pieces) == 1;
        });
}

uint8_t TessFace::TriangleAgainst(const Triangle& triangle, const Transform3f& placed,
                                  InstSetFace& other, bool reportTouching,
                                  std::vector<Edge3d*>* pieces) {
    // The leaf is built from the stored corners, not the placed ones, because the face below
    // receives the placement itself; placed corners would be moved twice. Leaf and boxes are
    // declared before the face, which is given pointers to them, so they outlive it.
    Vexil_Face leaf(triangle, record->engine);
    // The leaf's box is in the set's coordinates; the face is placed, so
    // its box is too.
    OBB own, placedBox;
    OBB::FromAABB(own, *leaf.aabb);
    const OBB* box_ = &own;
    if (placement) box_ = &OBB::Transformed(placedBox, placed, own);
    PlaneFace face(&leaf, placement, box_);
    return face.IntersectGeneral(&other, reportTouching, false, pieces, nullptr);
}

bool TessFace::IsTriangleNonDegenerate(const Triangle& triangle) {
    const Vector3f* v = triangle.vertices;
    const Point3d p{v[0].x, v[0].y, v[0].z}, q{v[1].x, v[1].y, v[1].z}, r{v[2].x, v[2].y, v[2].z};
    Vector3d a, b, n;
    // The limit is absolute, so it depends on the model's units: perpendicular sides of 1e-5 give
    // a component of 1e-10 and the triangle is skipped, while sides of 1e-4 give 1e-8 and it is
    // kept.
    Cross(Subtract(q, p, a), Subtract(r, p, b), n);
    return !(std::fabs(n.x) < kDegenerateCross && std::fabs(n.y) < kDegenerateCross &&
             std::fabs(n.z) < kDegenerateCross);
}

bool TessFace::TriangleBoxApart(const PlacedTriangle& triangle, InstSetFace& face) {
    const AABB* box = face.record ? face.record->aabb.get() : nullptr;
    // Without a usable box nothing can be ruled out, so the triangle goes on to the fuller test.
    if (!box || box->IsEmpty()) return false;
    Transform3d back;
    // The record's box is in unplaced coordinates, so the placed corners are taken back by the
    // inverse placement rather than the box being moved, which keeps both boxes aligned to the
    // same axes.
    if (face.placement) {
        back = *face.placement;
        back.Invert();
    }
    AABB mine;
    for (const Point3d& c : triangle.corners) {
        Point3d q;
        back.ApplyToPoint(q, c);
        mine.Extend(Vector3f{float(q.x), float(q.y), float(q.z)});
    }
    // The comparisons are strict: a triangle ending at x = 2 is not apart from a box starting at x
    // = 2, so contact at a shared border still reaches the later test.
    return mine.max.x < box->min.x || mine.min.x > box->max.x || mine.max.y < box->min.y ||
           mine.min.y > box->max.y || mine.max.z < box->min.z || mine.min.z > box->max.z;
}

bool TessFace::TriangleMissesSphereFace(const PlacedTriangle& triangle, InstSetFace& sphere) {
    if (TriangleBoxApart(triangle, sphere)) return true;
    const Sphere3d* s = SurfaceAs<Sphere3d>(sphere, SurfaceSphere);
    if (!s) return false;
    // A triangle with every corner in the closed ball lies in it: the ball
    // is convex. A corner on the sphere counts as in.
    for (const Point3d& c : triangle.corners) {
        Vector3d w;
        // One corner outside settles it: with radius 5, corners at distances 3, 4 and 5 are a
        // miss, but 3, 4 and 5.1 are not. The centre is compared with placed corners, so
        // GetSurface has to give the sphere in placed coordinates.
        if (Length(Subtract(c, s->centre, w)) > s->radius) return false;
    }
    return true;
}

bool TessFace::IsUsableCylinder(InstSetFace& cylinder) {
    const Cylinder3d* c = SurfaceAs<Cylinder3d>(cylinder, SurfaceCylinder);
    if (!c) return false;
    const Vector3d& d = c->axis.direction;
    const double square = Dot(d, d);
    // A slack of 2e-9 on the square allows about 1e-9 on the length itself. A NaN axis fails both
    // comparisons, and a radius of zero passes.
    return square > 1.0 - kUnitAxisSlack && square < 1.0 + kUnitAxisSlack && !(c->radius < 0.0);
}

bool TessFace::TriangleMissesCylinderFace(const PlacedTriangle& triangle, InstSetFace& cylinder) {
    // True here means only that no exact test is possible, so callers must check usability first,
    // as IntersectCylinderFace does to reach its mesh fallback. The check also guarantees that the
    // pointer dereferenced next is not null.
    if (!IsUsableCylinder(cylinder)) return true;
    const auto& c = *SurfaceAs<Cylinder3d>(cylinder, SurfaceCylinder);
    const int side =
        c.ClassifyTriangle(triangle.corners[0], triangle.corners[1], triangle.corners[2]);
    // Only a triangle on both sides, or one whose side could not be settled, can still cross the
    // surface; the box test then checks it against the face's actual extent.
    if (side != SideBoth && side != SideUndetermined) return true;
    return TriangleBoxApart(triangle, cylinder);
}

namespace vexil::detail {
// The object comes from a plain new, so whoever receives the pointer has to take ownership of it.
InstSetFace* MakeTessFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new TessFace(record, placement, box);
}
}  // namespace vexil::detail
