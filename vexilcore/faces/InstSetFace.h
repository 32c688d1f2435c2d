#pragma once
// The exact face built per test from a face record, placed by the caller's
// placement (the face-pair test and the face distance place both faces in the
// frame of their pair) and not shared, and the face-pair distance steps that
// work on two of them.
// A record whose surface is missing or unusable gives no face, so callers
// use the record's triangle mesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DistanceResult.h"
#include "engine/OBB.h"
#include "engine/OBBTree.h"
#include "geometry/Box3d.h"
#include "geometry/Curve2d.h"
#include "geometry/ParamInterval.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"
#include "intersect/CurveCurveIntersector.h"
#include "faces/SideEvents.h"

class Vexil_Face;
class Vexil_Edge;
class Surface3d;
class Curve3d;
class Edge3d;
class Polyline3d;
class Circle3d;
class Ellipse3d;
class Line3d;

// A part of a boundary edge lying on a given curve: a copy of that part and
// its parameter range on the curve.
struct EdgePiece {
    std::unique_ptr<Edge3d> edge;
    double start = 0.0;
    double end = 0.0;
};

class InstSetFace {
public:
    // From the thread's pool: faces across a rim are made and dropped
    // within a pair test.
    static void* operator new(size_t size) { return vexil::detail::PoolTake(size); }
    static void operator delete(void* p, size_t size) noexcept { vexil::detail::PoolGive(p, size); }

    // A new face owned by the caller, or null for a kind it cannot serve or
    // a record whose surface is missing or unusable. No placement: the set's
    // own coordinates.
    static InstSetFace* Create(Vexil_Face* record, const Transform3d* placement, const OBB* box);

    // 1. Frees the boundary edges.
    virtual ~InstSetFace();
    // 2. 1 when the two faces collide; the pair test of the kinds no surface
    // intersector covers. pieces, when given, receives the overlapping pieces
    // of the intersection curves.
    virtual uint8_t IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                  std::vector<Edge3d*>* pieces) = 0;
    // 3. Both faces on one surface within tolerance3d; sameOrientation, when
    // given, tells whether the outward normals agree (senses counted).
    virtual bool IsCoincident(InstSetFace* other, bool* sameOrientation) = 0;
    // 4. Appends this face's boundary drawn in the frame face's chart, each
    // piece with the region on its left.
    virtual void MapBoundaryTo2d(InstSetFace* frameFace,
                                 std::vector<std::unique_ptr<Edge2d>>& out) = 0;
    // 5. False only when the faces certainly do not meet.
    virtual bool MayIntersect(InstSetFace* other, bool reportTouching);
    // 6. Null for a mesh face.
    virtual Surface3d* GetSurface();
    // 7. The surface's normal; false without a surface.
    virtual bool NormalAt(const Point3d& p, Vector3d& n);
    // 8. Appends one hit per crossing of origin + t AxisDirections[direction],
    // t > 0; a hit on a boundary edge only when CountsEdgeHit accepts it.
    virtual bool CastAxisRay(const Point3d& origin, int direction,
                             std::vector<AxisRayHit>& hits) = 0;
    // 9. The chart image of a curve on the surface; u of the image is
    // u * paramScale + paramOffset on the curve (both preset by the caller
    // to 1 and 0). A set flag or a non-null a or b gives null.
    virtual std::unique_ptr<Curve2d> MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                                  const void* b, double& paramScale,
                                                  double& paramOffset);
    // 10. Appends the edge drawn in the frame of the line through origin
    // along direction.
    virtual void MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                                  const Vector3d& direction, double t,
                                  std::vector<std::unique_ptr<Edge2d>>& out);
    // 11. Appends the parameter intervals of the curve inside the face and on
    // its boundary; true when the walk was consistent.
    virtual bool ClassifyCurve(Curve3d& curve, Surface3d* other, std::vector<ParamInterval>& inside,
                               std::vector<ParamInterval>& boundary);
    // 12. {0, 1} into the boundary or the inside list; always true.
    virtual bool ClassifyPoint(const Curve3d& pointCurve, std::vector<ParamInterval>& inside,
                               std::vector<ParamInterval>& boundary);
    // 13. Inside the face region (the boundary by each class's rule).
    virtual bool ContainsPoint(const Point3d& p);
    // 14. No class decides the boundary of a point: false.
    virtual bool IsOnBoundary(const Point3d& p);
    // 15. A curve on the face against a polyline boundary edge, met in the
    // face's chart; hits carry the curve's parameter and the polyline's [0, 1].
    virtual std::unique_ptr<CurveCurveIntersector> IntersectCurvePolyline(const Curve3d& curve,
                                                                          const Polyline3d& edge);
    // 16. Two polylines never intersect here: null.
    virtual std::unique_ptr<CurveCurveIntersector> IntersectPolylines(const Polyline3d& a,
                                                                      const Polyline3d& b);
    // 17. Appends the intervals of a polyline on the surface that fall inside
    // the region.
    virtual void ClipPolyline(Polyline3d& polyline, Surface3d* other,
                              std::vector<ParamInterval>& inside);

    // Copies the record's edges once, moved by the placement, under the
    // record's own lock (each edge's curve is loaded there when missing).
    void BuildEdges();
    // Whether a ray along dir hitting the boundary edge at q counts for this
    // face: whether the ray, moved a hair across itself by a shift fixed by
    // dir alone, passes through the face there (the edges meeting at a vertex
    // bound it together), so a crossing counts for one face of the edge
    // whichever way the edge runs. A ray along the face counts nowhere. Reads
    // the record's unplaced geometry, so only for faces built without a
    // placement.
    bool CountsEdgeHit(const Vector3d& dir, const Point3d& q, Vexil_Edge* edge);
    // The record's sense of its i-th boundary edge (0 when none was given).
    int EdgeSense(size_t i) const;

    // The classification events of every boundary edge against a curve on
    // the face; edges wholly on one side of other are skipped.
    void CollectEvents(Curve3d& curve, Surface3d* other, EventMap& events);
    // The events of one edge; sense 1: the edge runs against its loop.
    void AddEdgeEvents(Curve3d& curve, const Edge3d& edge, int sense, EventMap& events);
    // Whether the curve enters the face across the edge at the given
    // parameters (true: it leaves, seen along the edge's left side).
    bool CrossingSide(const Curve3d& curve, const Edge3d& edge, double tC, double tE,
                      bool touching);
    // The boundary edges lying on the given curve as pieces on it, each with
    // its edge record.
    void CoincidentArcs(const Circle3d& circle, std::vector<EdgePiece>& pieces,
                        std::vector<Vexil_Edge*>& records);
    void CoincidentEllipticArcs(const Ellipse3d& ellipse, std::vector<EdgePiece>& pieces,
                                std::vector<Vexil_Edge*>& records);
    void CoincidentSegments(const Line3d& line, std::vector<EdgePiece>& pieces,
                            std::vector<Vexil_Edge*>& records);

    // Whether the two faces, on one surface, share area (with touching, also
    // when their boundaries only meet).
    bool CoincidentOverlap(InstSetFace* other, bool reportTouching);
    // Copies of the polyline edges of each face lying on the other's surface.
    bool BoundaryPolylinesOnOther(InstSetFace* other, std::vector<std::unique_ptr<Polyline3d>>& out);
    // The general pair test over the surfaces' intersection curves: 1 when
    // the faces collide. pieces: the overlapping curve pieces; boxes: a
    // refined pass near these boxes.
    uint8_t IntersectGeneral(InstSetFace* other, bool reportTouching, bool edgeContact,
                             std::vector<Edge3d*>* pieces, std::vector<Box3d*>* boxes);
    // The exact pair test for faces no dedicated class covers: the zero
    // curves of one surface's signed field on the other's parameter patch
    // (this face's when it has one) near the two boxes, cut to both faces.
    // 1 when one face passes through the other beyond the tolerance, or,
    // with reportTouching, when they meet within it; the mesh answers when
    // neither surface has a patch or the partner no field.
    uint8_t IntersectByField(InstSetFace* other, bool reportTouching, std::vector<Edge3d*>* pieces);
    // IntersectByField on a partner (not null) that FacesApart did not part
    // from this face already: for handlers that ask it before cheaper
    // checks of their own, so that the pair asks once.
    uint8_t IntersectNearByField(InstSetFace* other, bool reportTouching,
                                 std::vector<Edge3d*>* pieces);
    // The pair answered on the two records' triangle trees, placed: true at
    // the first pair of triangles that meet. For the pairs no exact handler
    // settles.
    bool CollideTriangleTrees(InstSetFace* other);
    // The ray crossings counted on the record's triangle tree, in the
    // record's own coordinates: the ray cast of the faces measured by their
    // mesh.
    bool CastAxisRayOnTree(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits);

    // The distance steps: 1 when a closer pair inside both faces was found
    // (written into the result, best lowered), 0 when none, -1 when a pair of
    // kinds has no exact algorithm. Points come in the order (face1, face2).
    // The boxes are the faces' boxes in the coordinates the faces are placed
    // in, built there in double.
    static int SurfaceSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box1,
                                      const Box3d& box2, const Tolerance& tolerance, double* best,
                                      DistanceResult* result);
    static int VertexVertexDistance(InstSetFace* face1, InstSetFace* face2, double* best,
                                    DistanceResult* result);
    static int VertexEdgeDistance(InstSetFace* face1, InstSetFace* face2,
                                  const Tolerance& tolerance, double* best, DistanceResult* result);
    static int EdgeEdgeDistance(InstSetFace* face1, InstSetFace* face2, const Tolerance& tolerance,
                                double* best, DistanceResult* result);
    static int EdgeSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box2,
                                   const Tolerance& tolerance, double* best,
                                   DistanceResult* result);
    static int VertexSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box2,
                                     const Tolerance& tolerance, double* best,
                                     DistanceResult* result);

    // The tolerance of the engine computing on this thread; the narrow phase
    // and the distance procedure set the pair's own.
    Tolerance tolerance3d = ActiveFaceTolerance();
    Tolerance tolerance2d = ActiveFaceTolerance();
    const OBB* box = nullptr;  // not owned; may be null
    bool edgesBuilt = false;
    std::vector<std::unique_ptr<Edge3d>> edges;  // in the record's order, placed
    Vexil_Face* record = nullptr;                // not owned
    const Transform3d* placement = nullptr;      // not owned; null: the set's coordinates
    // The engine's touching option, set by the narrow phase: with it,
    // coplanar triangles of open shells meet in the mesh fallback too.
    bool meshTouching = false;

    // While an engine computes on this thread (an ActiveToleranceScope is
    // open), its linear tolerance with an angular one of a tenth of it; a
    // face used on its own, outside every engine, keeps these.
    static Tolerance ActiveFaceTolerance();
    static constexpr double kFaceLinearTolerance = 1e-6;
    static constexpr double kFaceAngularTolerance = 1e-7;

    InstSetFace(const InstSetFace&) = delete;
    InstSetFace& operator=(const InstSetFace&) = delete;

protected:
    InstSetFace(Vexil_Face* record_, const Transform3d* placement_, const OBB* box_)
        : box(box_), record(record_), placement(placement_) {}
};

// The first edge whose curve parameter of p lies strictly inside its range
// and whose point there is within the active linear tolerance of p in each coordinate.
bool FindEdgeThroughPoint(const Point3d& p, const std::vector<Edge3d*>& edges, int& index);
bool FindEdgeThroughPoint(const Point3d& p, const std::vector<std::unique_ptr<Edge3d>>& edges,
                          int& index);
