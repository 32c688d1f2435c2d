#pragma once
// Contact of two faces along an edge lying on one of their intersection
// curves, where no stretch of the curve lies inside both faces: an edge of one
// face lying inside the other, or edges of both lying on each other.
#include <vector>

#include "faces/InstSetFace.h"

class Curve3d;
class Vexil_Edge;

// True when the two placed faces collide through an edge lying on the curve;
// ins: each face's inside intervals of the curve.
bool EdgeContact(InstSetFace& a, const std::vector<ParamInterval>& insA, InstSetFace& b,
                 const std::vector<ParamInterval>& insB, const Curve3d& curve,
                 const bool* touching);
// The middle of the first overlap (more than 1e-8) of the range with an
// interval of the list; periodic curves are split at 2 pi first.
bool RangeMeetsIntervals(const ParamInterval& range, const std::vector<ParamInterval>& list,
                         const Curve3d& curve, Point3d& at);
// The same against the pieces' ranges, with the index of the piece met; on a
// periodic curve an overlap that is only the seam point does not count.
bool RangeMeetsPieces(const ParamInterval& range, const std::vector<EdgePiece>& pieces,
                      const Curve3d& curve, Point3d& at, int& index);
// The edge's point at t, t clamped to the edge's parameter range.
Point3d EdgePointAt(const Edge3d& edge, double t);
// 1 when the face leaves the edge on the inner side of the other face, -1
// on its outer side, 0 tangent to it with equal curvature.
int FaceSideAtEdge(const Edge3d& piece, InstSetFace& face, int sense, InstSetFace& other,
                   const Point3d& at);
// Whether the material wedges of the two solids about a common edge share
// more than a bounding direction.
bool EdgeWedgesOverlap(const Edge3d& pieceA, Vexil_Edge* edgeA, InstSetFace& a,
                       const Edge3d& pieceB, Vexil_Edge* edgeB, InstSetFace& b,
                       const Point3d& at);

// How far p lies from the face's boundary edge i (from its boundary, for
// RimGap). An extrusion's rims are polylines whose chords stray from the
// rim by their sag, far more than the tolerance: each is measured on the
// lifted profile it stands for, where the profile's nearest point lies
// along the polyline (a partial rim's profile runs on past its ends).
double EdgeGap(InstSetFace& face, size_t i, const Point3d& p);
double RimGap(InstSetFace& face, const Point3d& p);
// How deep p lies in the solid of face's part, as the face and, next to its
// rim, the faces across its rim edges show it: the least of their depths
// (each the distance from its surface, positive on the solid's side), where
// p lies beneath the face itself. Near a rim the solid is the wedge between
// the face and its neighbour, thinner there than the face's depth alone
// says. -HUGE_VAL where it cannot be told (p not beneath the face, an open
// shell, a neighbour without a surface, or p deeper than a few dozen
// tolerances, where the part's far side may be nearer).
double DepthInSolid(InstSetFace& face, const Point3d& p);
// Whether a boundary edge of x runs deeper than depth into the solid of y's
// part beneath y: where the edge passes y's surface next to y's rim, the
// stretch between its crossings of y's surface and of the surface across
// that rim, searched for the wedge's greatest depth.
bool EdgeRunsThroughSolid(InstSetFace& x, InstSetFace& y, double depth);
