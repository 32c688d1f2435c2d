#pragma once
// The exact face on a torus. Its region is drawn in the periodic (u, v)
// square, every boundary piece carrying in its id the side on which the
// region lies (0 left, 1 right).
#include <memory>
#include <vector>

#include "faces/InstSetFace.h"
#include "faces/KeptBoundary.h"
#include "geometry/Torus3d.h"

class Circle3d;

class TorusFace : public InstSetFace {
public:
    TorusFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
    // Frees the torus's cached frames with the face.
    ~TorusFace() override;

    uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                          std::vector<Edge3d*>* pieces) override;
    bool IsCoincident(InstSetFace* other, bool* sameOrientation) override;
    void MapBoundaryTo2d(InstSetFace* frameFace,
                         std::vector<std::unique_ptr<Edge2d>>& out) override;
    Surface3d* GetSurface() override { return &torus; }
    bool CastAxisRay(const Point3d& origin, int direction,
                     std::vector<AxisRayHit>& hits) override;
    // Null unless the curve is a circle.
    std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                          const void* b, double& paramScale,
                                          double& paramOffset) override;
    void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                          const Vector3d& direction, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) override;
    bool ContainsPoint(const Point3d& p) override;
    // Within the tolerance of a boundary edge: a touch point there (a tip
    // resting on the patch's rim) is on the face's boundary.
    bool IsOnBoundary(const Point3d& p) override;
    void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                      std::vector<ParamInterval>& inside) override;

    // Appends the square pieces of an edge; sense 0 or 1 for a boundary
    // edge, -1 for any other curve.
    void MapEdgeToSquare(const Edge3d& edge, int sense, std::vector<std::unique_ptr<Edge2d>>& out,
                         const Tolerance* tolerance) const;
    // Closes a horn torus's boundary along v = pi.
    void CloseHornSeam(std::vector<std::unique_ptr<Edge2d>>& pieces) const;
    // The angle intervals of a circle coaxial with the torus inside the face.
    void CoaxialCircleIntervals(const Circle3d& circle, std::vector<ParamInterval>& out);
    // The record's sense of edge i, inverted on a torus of negative R.
    int FlippedSense(size_t i) const;
    // Appends the pieces of boundary edge i with its flipped sense; the
    // index of the first piece.
    size_t MapBoundaryEdge(size_t i, int& sense, std::vector<std::unique_ptr<Edge2d>>& out);
    // The sided boundary; withHorn: closed along v = pi on a horn torus.
    void SidedBoundary(std::vector<std::unique_ptr<Edge2d>>& out, bool withHorn);
    // For a face on the same torus, its edges in the frame of this one:
    // whether the two regions share area (with touching, also whether they
    // meet), decided on the torus itself, so across the square's seams.
    bool CoincidentRegionsMeet(TorusFace& other, bool touching);

    Torus3d torus;

private:
    // The sided boundary closed on a horn torus, drawn once for the
    // tolerances at hand.
    const std::vector<Edge2d*>& KeptRegion();

    vexil::detail::KeptBoundary keptBoundary;
};

// Whether a boundary edge of one face, one of the two on a torus, passes
// through the other's surface at a point inside the other face, with
// stretches on both sides of it farther than the tolerance. The faces then
// cross along a curve from that point; the torus pairs' sampled curves pass
// the boundary by their chord error, so a crossing of a few tolerances
// there is seen only on the edge. Surfaces other than plane, sphere,
// cylinder, cone and torus are not searched. With touching reported (the
// faces' meshTouching), also whether an edge of one comes within the
// tolerance of an edge of the other: faces that meet only on their
// boundaries touch there.
bool EdgePiercesTorusPair(InstSetFace& a, InstSetFace& b);

// The inside intervals, in the polyline's own 0..1, of a polyline cut into
// square pieces, against a sided boundary.
void ClipSquarePieces(const std::vector<std::unique_ptr<Edge2d>>& pieces,
                      const std::vector<Edge2d*>& boundary, std::vector<ParamInterval>& out);
