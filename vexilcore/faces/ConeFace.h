#pragma once
// The exact face on one nappe of a cone. Region questions are answered in
// the plane across the axis, onto which the nappe projects one to one; the
// apex, which no boundary walk settles, is decided once and kept.
#include <cstdint>
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "faces/KeptBoundary.h"
#include "geometry/Cone3d.h"

class ConeFace : public InstSetFace {
public:
    ConeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    ~ConeFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    Surface3d* GetSurface() override { return &cone; }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                          const void* b, double& paramScale,
                                          double& paramOffset) override;
    void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                          const Vector3d& direction, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool ContainsPoint(const Point3d& p) override;
    bool IsOnBoundary(const Point3d& p) override;
    // The side of the boundary p lies on by the ruling through it: 1 inside
    // and 0 outside, farther than the tolerance from the boundary; -1 when
    // nearer, or at the apex.
    int RulingSide(const Point3d& p);
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // The boundary edges drawn through the transform with z dropped.
    void ProjectEdgesTo2d(const Transform3d& transform, std::vector<std::unique_ptr<Edge2d>>& out);
    // The curve moved along the axis into the plane through the apex; null
    // for a kind it does not know.
    std::unique_ptr<Curve3d> ProjectCurveToApexPlane(const Curve3d& curve);
    // Whether the apex belongs to the face; computed once.
    bool ApexInside();

    // The cone frame: apex at the origin, axis along z.
    Transform3d Frame() const;

    Cone3d cone;
    uint8_t apexChecked = 0;
    uint8_t apexInside = 0;

private:
    // The boundary in the cone frame, drawn once for the tolerances at hand.
    const std::vector<Edge2d*>& KeptRegion();

    vexil::detail::KeptBoundary keptBoundary;
};
