#pragma once
// The face known only by the caller's mesh (SurfaceTypes 6 and 9). Against a
// plane, sphere or cylinder face each triangle is tested as a small plane
// face; every other pair is left to the two faces' triangle trees.
#include <vector>

#include "faces/InstSetFace.h"

class Triangle;
class PlaneFace;

// A mesh triangle moved by its face's placement: the stored corners in
// their order, widened to double.
struct PlacedTriangle {
    Point3d corners[3];
};

class TessFace : public InstSetFace {
public:
    TessFace(Vexil_Face* record_, const Transform3d* placement_, const OBB* box_)
        : InstSetFace(record_, placement_, box_) {}

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace*, bool*) override { return false; }
    void MapBoundaryTo2d(InstSetFace*, std::vector<std::unique_ptr<Edge2d>>&) override {}
    bool CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) override {
        return CastAxisRayOnTree(origin, direction, hits);
    }

    // Each triangle against the plane face; 1 at the first that crosses
    // (or, with reportTouching, touches) it unless pieces are collected.
    uint8_t IntersectPlaneFace(PlaneFace& plane, bool reportTouching, std::vector<Edge3d*>* pieces);
    // Each triangle that may reach the face, as a plane face through the
    // general test.
    uint8_t IntersectSphereFace(InstSetFace& sphere, bool reportTouching,
                                std::vector<Edge3d*>* pieces);
    uint8_t IntersectCylinderFace(InstSetFace& cylinder, bool reportTouching,
                                  std::vector<Edge3d*>* pieces);

    // False when the cross product of the two sides has no component of
    // 1e-9 or more.
    static bool IsTriangleNonDegenerate(const Triangle& triangle);
    // True when the triangle cannot meet the face: boxes apart, or every
    // corner in the closed ball.
    static bool TriangleMissesSphereFace(const PlacedTriangle& triangle, InstSetFace& sphere);
    // True when the triangle cannot meet the face: not across the cylinder,
    // or boxes apart. The cylinder must be usable (IsUsableCylinder).
    static bool TriangleMissesCylinderFace(const PlacedTriangle& triangle, InstSetFace& cylinder);
    // Unit axis within 2e-9 on its square and a radius not negative.
    static bool IsUsableCylinder(InstSetFace& cylinder);
    // Whether the triangle's box, taken into the face record's coordinates,
    // lies apart from the record's box on some axis.
    static bool TriangleBoxApart(const PlacedTriangle& triangle, InstSetFace& face);

    static constexpr double kDegenerateCross = 1e-9;
    static constexpr double kUnitAxisSlack = 2e-9;

private:
    // The placed triangles one by one, degenerate ones skipped, each with
    // the float placement; stops at the first test answering 1 when no
    // pieces are collected.
    template <class Test>
    uint8_t EachTriangle(bool stopAtFirst, Test&& test);
    // The triangle as a plane face of its own, placed like this face
    // (placed: the placement as converted once for the test), through the
    // general test against other.
    uint8_t TriangleAgainst(const Triangle& triangle, const Transform3f& placed, InstSetFace& other,
                            bool reportTouching, std::vector<Edge3d*>* pieces);
};
