#pragma once
// The nearest pair of two exact faces polished from a mesh's nearest pair:
// for face pairs that no distance class serves (extrusions, revolutions),
// whose triangle distance is off by the meshes' chord error. A local Newton
// search runs on the two exact surfaces and on their boundary edges, seeded
// at the mesh pair, and keeps only pairs that lie on both faces.
#include "engine/DistanceResult.h"
#include "geometry/Vector3d.h"

class Edge3d;
class InstSetFace;

namespace vexil::detail {

// r holds the mesh's pair (status found) in the faces' coordinates; on
// return it holds the polished pair when one settled on both faces (true).
// Otherwise r keeps the better of the mesh pair and the nearest pair found
// on the faces, and the answer is false: the distance is an estimate.
// tolerance: the linear tolerance in those coordinates. edgeDips: short of
// a contact, the edges are also searched for dips below the pair found (a
// question of crossing alone keeps the pair by the meshes').
bool PolishOnFaces(InstSetFace& f1, InstSetFace& f2, double tolerance, DistanceResult& r,
                   bool edgeDips = true);

// How far below its mesh distance the polished distance of the two faces
// may lie: their meshes' chords, bounded by a small part of the faces' size.
// A face pair is polished when its mesh distance is within this of the
// distance to beat.
double PolishReach(InstSetFace& f1, InstSetFace& f2);

// Whether p (on the face's surface within the tolerance) lies in the face:
// the face's own test, or for extrusions and revolutions the ruling line or
// the parallel through p classified on the face.
bool FaceHoldsPoint(InstSetFace& face, const Point3d& p, double tolerance);

// The parameter of the edge's point nearest q (at: the point), sampled and
// refined by golden sections.
double NearestOnEdge(const Edge3d& e, const Point3d& q, Point3d& at);

// How far p lies from the face's boundary edges (infinite without edges).
double BoundaryGap(InstSetFace& face, const Point3d& p);

}  // namespace vexil::detail
