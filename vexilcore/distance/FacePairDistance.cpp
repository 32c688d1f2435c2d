// The steps of the face-pair distance: two surfaces, vertices, edges and
// their mixtures, each keeping only closest points that lie on both faces.
// Every step lowers best by what it accepts and writes the points in the
// order of its own arguments.
#include "distance/FacePairDistance.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "distance/DistanceBases.h"
#include "engine/DistanceResult.h"
#include "engine/OBB.h"
#include "engine/SurfacePolish.h"
#include "faces/InstSetFace.h"
#include "faces/PlaneFace.h"
#include "faces/SideEvents.h"
#include "geometry/Angles.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using vexil::detail::DistanceOf;
using vexil::detail::Minus;

namespace {
using vexil::detail::ToleranceRatio;
using vexil::detail::UnitOfSize;
constexpr int kNoExactAlgorithm = -1;
constexpr int kNothingAccepted = 0;
constexpr int kAccepted = 1;
// The surface step's pair is only a local minimum of the two surfaces: the
// boundary steps still follow.
constexpr int kAcceptedLocal = 2;
// A candidate must beat best by this much; the steps differ in how they
// compare (strict or not, distances or their squares) and keep their own way.
constexpr double kBestMargin = 1e-15;
// The margins below are stated at the engine's default tolerance and unit
// size and follow the engine's tolerance (lengths) and the arc length per
// parameter (parameter margins) from there.
// A closest point on a surface counts as in the face box this far outside.
constexpr double kFaceBoxMargin = 1e-8;
// Two parameter intervals overlap when they share this much.
constexpr double kOverlapMargin = 1e-8;
// Slack of an edge's parameter range and of the overlap of two ranges.
constexpr double kRangeMargin = 1e-9;
// Slack of the bounding-sphere test, on squared distances.
constexpr double kSphereMarginSq = 1e-9;
// Slack of the test of a ball against the other edge's line or circle.
constexpr double kCarrierMargin = 1e-9;
// A margin stated on a unit-speed parameter, on the parameter of c: angles
// of circles and ellipses run at the radius (the semi-major axis).
double ParamMargin(double margin, const Curve3d& c) {
    double speed = 1.0;
    if (c.GetKind() == CurveCircle) speed = static_cast<const Circle3d&>(c).radius;
    if (c.GetKind() == CurveEllipse) speed = static_cast<const Ellipse3d&>(c).semiMajor;
    return margin * ToleranceRatio() / UnitOfSize(speed);
}

bool InFaceBox(const Box3d& b, const Point3d& p) {
    const double m = kFaceBoxMargin * ToleranceRatio();
    return b.xmin - m <= p.x && p.x <= b.xmax + m && b.ymin - m <= p.y && p.y <= b.ymax + m &&
           b.zmin - m <= p.z && p.z <= b.zmax + m;
}

bool IsPoint(const Curve3d& c) { return c.GetKind() == CurvePoint; }
Point3d PointOf(const Curve3d& c) { return static_cast<const PointCrv3d&>(c).point; }

Point3d At(const Curve3d& c, double t) {
    Point3d p;
    return c.Evaluate(p, t);
}
Point3d At(const Edge3d& e, double t) {
    Point3d p;
    return e.Evaluate(p, t);
}
double MiddleParam(const Edge3d& e) { return 0.5 * (e.StartParam() + e.EndParam()); }

void WritePoints(const Point3d& onFirst, const Point3d& onSecond, DistanceResult* r) {
    r->pointA[0] = onFirst.x, r->pointA[1] = onFirst.y, r->pointA[2] = onFirst.z;
    r->pointB[0] = onSecond.x, r->pointB[1] = onSecond.y, r->pointB[2] = onSecond.z;
    r->status = vexil::kDistanceFound;
}

void Accept(double d, const Point3d& onFirst, const Point3d& onSecond, double* best,
            DistanceResult* r) {
    WritePoints(onFirst, onSecond, r);
    r->distance = d;
    *best = d;
}

// The face's intervals of a curve on its surface: inside, then boundary.
std::vector<ParamInterval> IntervalsOn(InstSetFace& face, Curve3d& curve) {
    std::vector<ParamInterval> inside, boundary;
    face.ClassifyCurve(curve, nullptr, inside, boundary);
    inside.insert(inside.end(), boundary.begin(), boundary.end());
    return inside;
}

// One vertex per boundary edge: its start when the edge runs against its
// loop, else its end, so a consistent loop lists each corner once. A cone
// face that reaches its apex also has the apex as a corner: no edge ends
// there, and the edge and surface classes do not find it as a closest point
// of a line or circle.
std::vector<Point3d> VerticesOf(InstSetFace& face) {
    face.BuildEdges();
    std::vector<Point3d> out;
    out.reserve(face.edges.size() + 1);
    for (size_t i = 0; i < face.edges.size(); ++i) {
        const Edge3d* e = face.edges[i].get();
        if (!e) continue;
        out.push_back(At(*e, face.EdgeSense(i) == 1 ? e->StartParam() : e->EndParam()));
    }
    const Surface3d* s = face.GetSurface();
    if (s && s->GetType() == SurfaceCone) {
        const Point3d& apex = static_cast<const Cone3d*>(s)->apex;
        if (face.ContainsPoint(apex)) out.push_back(apex);
    }
    return out;
}

bool HasSurfaces(InstSetFace* a, InstSetFace* b) { return a->GetSurface() && b->GetSurface(); }

// The curve boundary edge i is measured on: a cap's rim drawn by chords of
// a band's profile is measured on the profile, as the chords stray from it
// by more than the tolerance.
const Curve3d& MeasuredCurve(InstSetFace& face, size_t i) {
    if (auto* plane = dynamic_cast<PlaneFace*>(&face))
        if (const Curve3d* rim = plane->ClosedExactRim(i)) return *rim;
    return face.edges[i]->GetCurve();
}

// A closest point on a face's surface lies on the face: checked against the
// face, near its boundary too.
bool OnFace(InstSetFace& face, const Point3d& p) {
    return vexil::detail::FaceHoldsPoint(face, p, face.tolerance3d.linear);
}
}  // namespace

int InstSetFace::SurfaceSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box1,
                                        const Box3d& box2, const Tolerance& tolerance, double* best,
                                        DistanceResult* result) {
    if (!HasSurfaces(face1, face2)) return kNoExactAlgorithm;
    auto dist = SurfaceSurfaceDist::Create(face1->GetSurface(), face2->GetSurface(), &tolerance);
    if (!dist) return kNoExactAlgorithm;
    if (!dist->Compute()) return kNothingAccepted;
    const Box3d &b1 = box1, &b2 = box2;
    // A class may list local minima beside the surfaces' least distance;
    // a face pair answered at one of those may lie nearer on its boundary.
    double least = HUGE_VAL;
    for (const double d : dist->distances) least = std::min(least, d);
    int rc = kNothingAccepted;
    for (size_t i = 0; i < dist->distances.size(); ++i) {
        if (dist->distances[i] > *best - kBestMargin) continue;
        Curve3d& cA = *dist->closestA[i];
        Curve3d& cB = *dist->closestB[i];
        if (IsPoint(cA) && !InFaceBox(b1, PointOf(cA))) continue;
        if (IsPoint(cB) && !InFaceBox(b2, PointOf(cB))) continue;
        const std::vector<ParamInterval> IA = IntervalsOn(*face1, cA);
        if (IA.empty()) continue;
        const std::vector<ParamInterval> IB = IntervalsOn(*face2, cB);
        if (IB.empty()) continue;
        // The two closest sets share their parameter; the first common
        // stretch gives the pair.
        bool found = false;
        double t = 0.0;
        const double overlap = ParamMargin(kOverlapMargin, cA);
        for (const ParamInterval& a : IA) {
            for (const ParamInterval& b : IB) {
                if (b.hi - overlap >= a.lo && a.hi - overlap >= b.lo) {
                    t = std::max(a.lo, b.lo);
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) continue;
        const Point3d pA = At(cA, t), pB = At(cB, t);
        if ((IsPoint(cA) && !OnFace(*face1, pA)) || (IsPoint(cB) && !OnFace(*face2, pB))) continue;
        Accept(DistanceOf(pA, pB), pA, pB, best, result);
        rc = dist->distances[i] <= least + tolerance.linear ? kAccepted : kAcceptedLocal;
    }
    return rc;
}

int InstSetFace::VertexVertexDistance(InstSetFace* face1, InstSetFace* face2, double* best,
                                      DistanceResult* result) {
    const std::vector<Point3d> v1 = VerticesOf(*face1);
    const std::vector<Point3d> v2 = VerticesOf(*face2);
    if (v1.empty() || v2.empty()) return kNothingAccepted;
    double a = *best * *best;
    bool accepted = false;
    for (const Point3d& p : v1)
        for (const Point3d& q : v2) {
            const double dSq = DistanceSquared(p, q);
            if (a - kBestMargin > dSq) {
                WritePoints(p, q, result);
                a = dSq;
                accepted = true;
            }
        }
    // Without an acceptance the distance field takes the limit (status 2
    // stays, so nobody reads it).
    const double s = std::sqrt(a);
    if (s <= *best) {
        *best = s;
        result->distance = s;
    }
    return accepted ? kAccepted : kNothingAccepted;
}

int InstSetFace::VertexEdgeDistance(InstSetFace* face1, InstSetFace* face2,
                                    const Tolerance& tolerance, double* best,
                                    DistanceResult* result) {
    if (!HasSurfaces(face1, face2)) return kNoExactAlgorithm;
    const std::vector<Point3d> vertices = VerticesOf(*face1);
    face2->BuildEdges();
    int rc = kNothingAccepted;
    for (const Point3d& v : vertices) {
        for (size_t k = 0; k < face2->edges.size(); ++k) {
            const auto& edge = face2->edges[k];
            if (!edge) continue;
            const Curve3d& measured = MeasuredCurve(*face2, k);
            // The ball bounds the edge's own curve only.
            if (&measured == &edge->GetCurve() && PointFartherThan(v, *edge, *best)) continue;
            auto dist = PointCurveDist::Create(&v, &measured, &tolerance);
            if (!dist) return kNoExactAlgorithm;
            dist->Compute();
            for (const auto& c : dist->closestB) {
                Point3d p;
                if (IsPoint(*c)) {
                    p = PointOf(*c);
                    if (!HoldInEdgeRange(*edge, p)) continue;
                } else {
                    // The whole curve is equally near: any point of the edge.
                    p = At(*edge, MiddleParam(*edge));
                }
                const double e = DistanceOf(p, v);
                if (*best - kBestMargin > e) {
                    Accept(e, v, p, best, result);
                    rc = kAccepted;
                }
            }
        }
    }
    return rc;
}

int InstSetFace::EdgeEdgeDistance(InstSetFace* face1, InstSetFace* face2,
                                  const Tolerance& tolerance, double* best,
                                  DistanceResult* result) {
    if (!HasSurfaces(face1, face2)) return kNoExactAlgorithm;
    face1->BuildEdges();
    face2->BuildEdges();
    int rc = kNothingAccepted;
    for (size_t k1 = 0; k1 < face1->edges.size(); ++k1) {
        const auto& e1 = face1->edges[k1];
        if (!e1) continue;
        const Curve3d& m1 = MeasuredCurve(*face1, k1);
        for (size_t k2 = 0; k2 < face2->edges.size(); ++k2) {
            const auto& e2 = face2->edges[k2];
            if (!e2) continue;
            const Curve3d& m2 = MeasuredCurve(*face2, k2);
            // A profile against a polyline has no class: the chords then.
            const bool profiles = m1.GetKind() != CurvePolyline && m2.GetKind() != CurvePolyline;
            const Curve3d& c1 = profiles ? m1 : e1->GetCurve();
            const Curve3d& c2 = profiles ? m2 : e2->GetCurve();
            const bool firstIsLower = c1.GetKind() <= c2.GetKind();
            Edge3d& L = firstIsLower ? *e1 : *e2;
            Edge3d& U = firstIsLower ? *e2 : *e1;
            // The spheres bound the edges' own curves only.
            const bool own = &c1 == &e1->GetCurve() && &c2 == &e2->GetCurve();
            if (own && EdgesFartherThan(L, U, *best)) continue;
            auto dist = CurveCurveDist::Create(firstIsLower ? &c1 : &c2, firstIsLower ? &c2 : &c1,
                                               &tolerance);
            if (!dist) return kNoExactAlgorithm;
            dist->useLimit = true;
            dist->limit = *best;
            dist->Compute();
            for (size_t i = 0; i < dist->distances.size(); ++i) {
                if (dist->distances[i] > *best - kBestMargin) continue;
                const Curve3d& cL = *dist->closestA[i];
                const Curve3d& cU = *dist->closestB[i];
                Point3d p, q;
                double d = dist->distances[i];
                if (IsPoint(cL) && IsPoint(cU)) {
                    p = PointOf(cL);
                    q = PointOf(cU);
                    if (!HoldInEdgeRange(L, p) || !HoldInEdgeRange(U, q)) continue;
                } else if (IsPoint(cL)) {
                    p = PointOf(cL);
                    if (!HoldInEdgeRange(L, p)) continue;
                    q = At(U, MiddleParam(U));
                } else if (IsPoint(cU)) {
                    q = PointOf(cU);
                    if (!HoldInEdgeRange(U, q)) continue;
                    p = At(L, MiddleParam(L));
                } else if (!EdgeOverlapClosestPair(L, U, p, q)) {
                    continue;
                }
                // A point held at an edge's end measures its own pair.
                if (IsPoint(cL) || IsPoint(cU)) d = std::max(d, DistanceOf(p, q));
                if (d > *best - kBestMargin) continue;
                if (firstIsLower)
                    Accept(d, p, q, best, result);
                else
                    Accept(d, q, p, best, result);
                rc = kAccepted;
            }
        }
    }
    return rc;
}

int InstSetFace::EdgeSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box2,
                                     const Tolerance& tolerance, double* best,
                                     DistanceResult* result) {
    if (!HasSurfaces(face1, face2)) return kNoExactAlgorithm;
    face1->BuildEdges();
    const Box3d& b2 = box2;
    int rc = kNothingAccepted;
    for (size_t k = 0; k < face1->edges.size(); ++k) {
        const auto& edge = face1->edges[k];
        if (!edge) continue;
        const Curve3d& curve = MeasuredCurve(*face1, k);
        // A rim measured on its profile closes round the whole of it.
        const bool whole = &curve != &edge->GetCurve();
        // The ball bounds the edge's own curve only. It bounds only kinds
        // that have a class, so a skip never hides a missing one.
        if (!whole && EdgeFartherThan(*edge, *face2->GetSurface(), *best)) continue;
        auto dist = CurveSurfaceDist::Create(&curve, face2->GetSurface(), &tolerance);
        if (!dist) return kNoExactAlgorithm;
        if (!dist->Compute()) continue;
        for (size_t i = 0; i < dist->distances.size(); ++i) {
            const double d = dist->distances[i];
            if (d > *best - kBestMargin) continue;
            Curve3d& cC = *dist->closestA[i];
            Curve3d& cS = *dist->closestB[i];
            if (IsPoint(cC)) {
                Point3d p = PointOf(cC);
                if (!HoldInEdgeRange(*edge, p)) continue;
                if (IsPoint(cS)) {
                    const Point3d q = PointOf(cS);
                    if (!InFaceBox(b2, q) || !OnFace(*face2, q)) continue;
                    // A point held at the edge's end measures its own pair.
                    const double e = std::max(d, DistanceOf(p, q));
                    if (e > *best - kBestMargin) continue;
                    Accept(e, p, q, best, result);
                } else {
                    const std::vector<ParamInterval> I = IntervalsOn(*face2, cS);
                    if (I.empty()) continue;
                    const Point3d q = At(cS, 0.5 * (I[0].lo + I[0].hi));
                    const double e = std::max(d, DistanceOf(p, q));
                    if (e > *best - kBestMargin) continue;
                    Accept(e, p, q, best, result);
                }
                rc = kAccepted;
            } else if (IsPoint(cS)) {
                const Point3d q = PointOf(cS);
                if (!InFaceBox(b2, q) || !OnFace(*face2, q)) continue;
                // A rim's vertices lie on its profile.
                const Point3d p = At(*edge, whole ? edge->StartParam() : MiddleParam(*edge));
                Accept(d, p, q, best, result);
                rc = kAccepted;
            } else {
                // Both closest sets share the edge curve's parameter.
                const std::vector<ParamInterval> I = IntervalsOn(*face2, cS);
                const double lo =
                    whole ? -HUGE_VAL : std::min(edge->StartParam(), edge->EndParam());
                const double hi = whole ? HUGE_VAL : std::max(edge->StartParam(), edge->EndParam());
                const double overlap = ParamMargin(kOverlapMargin, curve);
                for (const ParamInterval& m : I) {
                    if (!(m.hi - overlap >= lo && hi - overlap >= m.lo)) continue;
                    const double v = 0.5 * (std::max(lo, m.lo) + std::min(hi, m.hi));
                    Accept(d, At(cC, v), At(cS, v), best, result);
                    rc = kAccepted;
                }
            }
        }
    }
    return rc;
}

int InstSetFace::VertexSurfaceDistance(InstSetFace* face1, InstSetFace* face2, const Box3d& box2,
                                       const Tolerance& tolerance, double* best,
                                       DistanceResult* result) {
    if (!HasSurfaces(face1, face2)) return kNoExactAlgorithm;
    const std::vector<Point3d> vertices = VerticesOf(*face1);
    const Box3d& b2 = box2;
    int rc = kNothingAccepted;
    for (const Point3d& v : vertices) {
        // Bounded surfaces all have a class, so a skip never hides a
        // missing one.
        if (PointFartherThan(v, *face2->GetSurface(), *best)) continue;
        auto dist = PointSurfaceDist::Create(&v, face2->GetSurface(), &tolerance);
        if (!dist) return kNoExactAlgorithm;
        dist->Compute();
        for (size_t i = 0; i < dist->distances.size(); ++i) {
            const double d = dist->distances[i];
            if (d > *best - kBestMargin) continue;
            Curve3d& cP = *dist->closestB[i];
            if (IsPoint(cP) && !InFaceBox(b2, PointOf(cP))) continue;
            const std::vector<ParamInterval> I = IntervalsOn(*face2, cP);
            if (I.empty()) continue;
            if (IsPoint(cP) && !OnFace(*face2, PointOf(cP))) continue;
            Accept(d, v, At(cP, I[0].lo), best, result);
            rc = kAccepted;
        }
    }
    return rc;
}

bool IsPointInEdgeRange(const Edge3d& edge, const Point3d& p) {
    Point3d held = p;
    return HoldInEdgeRange(edge, held);
}

bool HoldInEdgeRange(const Edge3d& edge, Point3d& p) {
    if (edge.GetKind() == CurveBSpline) return true;
    const Curve3d& curve = edge.GetCurve();
    const double t = curve.ParamOfPoint(p);
    const double s = edge.StartParam(), e = edge.EndParam();
    const double slack = ParamMargin(kRangeMargin, curve);
    // The curve answers in [0, period) on a periodic curve; a range may run
    // past the period or start below zero.
    const double period = curve.IsPeriodic() ? curve.Period() : 0.0;
    double nearest = HUGE_VAL, end = s;
    for (const double u : {t, t + period, t - period}) {
        if (s <= u && u <= e) return true;
        if (const double by = s - u; by > 0.0 && by < nearest) nearest = by, end = s;
        if (const double by = u - e; by > 0.0 && by < nearest) nearest = by, end = e;
    }
    if (!(nearest <= slack)) return false;
    // Within the slack past an end: the point is the end itself, so that
    // the pair it makes lies on the edge.
    p = At(edge, end);
    return true;
}

namespace {
struct Ball {
    Point3d centre;
    double radius;
};

const Box3d& PolylineBox(Polyline3d& polyline) {
    if (!polyline.box) {
        polyline.box = std::make_unique<Box3d>();
        for (const Point3d& p : polyline.points) polyline.box->Extend(p);
    }
    return *polyline.box;
}

Ball BallOf(Edge3d& edge) {
    switch (edge.GetKind()) {
        case CurveLine: {
            const double s = edge.StartParam(), e = edge.EndParam();
            return {At(edge, 0.5 * (s + e)), 0.5 * std::fabs(e - s)};
        }
        case CurveCircle: {
            const auto& c = static_cast<const Circle3d&>(edge.GetCurve());
            const double s = edge.StartParam(), e = edge.EndParam();
            // An arc of at most half a turn sees its chord at a right angle
            // or more, so it lies in the ball on that chord.
            if (std::fabs(e - s) > vexil::detail::kPi) return {c.centre, c.radius};
            const Point3d p = At(edge, s), q = At(edge, e);
            return {{0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z)},
                    0.5 * DistanceOf(p, q)};
        }
        case CurveEllipse: {
            // A host may give the semi-axes either way round.
            const auto& c = static_cast<const Ellipse3d&>(edge.GetCurve());
            return {c.centre, std::max(c.semiMajor, c.semiMinor)};
        }
        default: {
            const Box3d& b = PolylineBox(static_cast<Polyline3d&>(edge));
            const double side = std::max({b.xmax - b.xmin, b.ymax - b.ymin, b.zmax - b.zmin});
            return {{0.5 * (b.xmin + b.xmax), 0.5 * (b.ymin + b.ymax), 0.5 * (b.zmin + b.zmax)},
                    side};
        }
    }
}

// The distance from p to the edge's whole line or circle; zero for the
// other kinds, which bound nothing here.
double CarrierDistance(const Edge3d& edge, const Point3d& p) {
    const Curve3d& curve = edge.GetCurve();
    if (curve.GetKind() == CurveLine) {
        const auto& line = static_cast<const Line3d&>(curve);
        const Vector3d d = Minus(p, line.origin);
        const double along = Dot(d, line.direction);
        const double square = Dot(line.direction, line.direction);
        if (!(square > 0.0)) return 0.0;
        return std::sqrt(std::max(0.0, Dot(d, d) - along * along / square));
    }
    if (curve.GetKind() == CurveCircle) {
        const auto& circle = static_cast<const Circle3d&>(curve);
        const Vector3d d = Minus(p, circle.centre);
        const double height = Dot(d, circle.normal);
        const double across = std::sqrt(std::max(0.0, Dot(d, d) - height * height));
        return std::hypot(across - circle.radius, height);
    }
    return 0.0;
}

bool HasBallTest(int lower, int upper) {
    if (lower == CurveLine) return upper <= CurveEllipse;
    if (lower == CurveCircle)
        return upper == CurveCircle || upper == CurveEllipse || upper == CurvePolyline;
    return false;
}
}  // namespace

bool EdgesFartherThan(Edge3d& lower, Edge3d& upper, double distance) {
    if (!HasBallTest(lower.GetKind(), upper.GetKind())) return false;
    const Ball a = BallOf(lower), b = BallOf(upper);
    const double reach = a.radius + b.radius + distance;
    // A squared length: the tolerance times the size.
    const double margin = kSphereMarginSq * ToleranceRatio() * UnitOfSize(reach);
    if (DistanceSquared(a.centre, b.centre) > reach * reach - margin) return true;
    // The distance to a line or circle moves no faster than the point, so
    // the other edge's ball keeps its points that far from the carrier
    // less the ball's radius.
    const double gap = std::max(CarrierDistance(lower, b.centre) - b.radius,
                                CarrierDistance(upper, a.centre) - a.radius);
    return gap > distance + kCarrierMargin * ToleranceRatio() * UnitOfSize(reach);
}

bool PointFartherThan(const Point3d& p, Edge3d& edge, double distance) {
    const int kind = edge.GetKind();
    if (kind != CurveLine && kind != CurveCircle && kind != CurveEllipse && kind != CurvePolyline)
        return false;
    const Ball b = BallOf(edge);
    const double gap = std::max(DistanceOf(p, b.centre) - b.radius, CarrierDistance(edge, p));
    return gap > distance + kCarrierMargin * ToleranceRatio() * UnitOfSize(b.radius + distance);
}

namespace {
// A lower bound of the distance from p to the whole surface, or -1 for kinds
// without one: each surface lies at one distance from its centre, axis,
// plane or spine circle, and the distance to that moves no faster than p.
double SurfaceGap(const Surface3d& surface, const Point3d& p) {
    switch (surface.GetType()) {
        case SurfacePlane:
            return std::fabs(static_cast<const Plane3d&>(surface).SignedDistance(p));
        case SurfaceSphere: {
            const auto& sphere = static_cast<const Sphere3d&>(surface);
            return std::fabs(DistanceOf(p, sphere.centre) - sphere.radius);
        }
        case SurfaceCylinder: {
            const auto& cylinder = static_cast<const Cylinder3d&>(surface);
            const Vector3d d = Minus(p, cylinder.axis.origin);
            const double along = Dot(d, cylinder.axis.direction);
            const double square = Dot(cylinder.axis.direction, cylinder.axis.direction);
            if (!(square > 0.0)) return -1.0;
            return std::fabs(std::sqrt(std::max(0.0, Dot(d, d) - along * along / square)) -
                             cylinder.radius);
        }
        case SurfaceTorus: {
            const auto& torus = static_cast<const Torus3d&>(surface);
            const Vector3d d = Minus(p, torus.centre);
            const double height = Dot(d, torus.axis);
            const double across = std::sqrt(std::max(0.0, Dot(d, d) - height * height));
            return std::fabs(std::hypot(across - torus.majorRadius, height) - torus.minorRadius);
        }
        default:
            return -1.0;
    }
}
}  // namespace

bool PointFartherThan(const Point3d& p, const Surface3d& surface, double distance) {
    return SurfaceGap(surface, p) >
           distance + kCarrierMargin * ToleranceRatio() * UnitOfSize(distance);
}

bool EdgeFartherThan(Edge3d& edge, const Surface3d& surface, double distance) {
    const int kind = edge.GetKind();
    if (kind != CurveLine && kind != CurveCircle && kind != CurveEllipse && kind != CurvePolyline)
        return false;
    const Ball b = BallOf(edge);
    return SurfaceGap(surface, b.centre) - b.radius >
           distance + kCarrierMargin * ToleranceRatio() * UnitOfSize(b.radius + distance);
}

namespace {
// The range [t0, t0 + span] of the second arc seen on the first circle or
// ellipse, whose reference radius is r1; the second runs the other way round
// when the normals oppose.
ParamInterval ArcOnFirst(const Round3d& first, double r1, const Round3d& second,
                         const Edge3d& secondEdge) {
    const Point3d s = At(secondEdge, secondEdge.StartParam());
    const Vector3d off = Minus(s, first.centre);
    const Vector3d flat = vexil::detail::UnitOf(
        Minus(off, vexil::detail::Times(Dot(off, first.normal), first.normal)));
    const Point3d onFirst = vexil::detail::Along(first.centre, r1, flat);
    const double t0 = first.ParamOfPoint(onFirst);
    const double span = secondEdge.EndParam() - secondEdge.StartParam();
    if (Dot(first.normal, second.normal) > 0.0) return {t0, t0 + span};
    ParamInterval out{t0 - span, t0};
    if (t0 - span < 0.0) out = {out.lo + vexil::detail::kTwoPi, out.hi + vexil::detail::kTwoPi};
    return out;
}
}  // namespace

bool EdgeOverlapClosestPair(const Edge3d& lower, const Edge3d& upper, Point3d& onLower,
                            Point3d& onUpper) {
    switch (lower.GetKind()) {
        case CurveLine: {
            const Curve3d& line = lower.GetCurve();
            const double a = line.ParamOfPoint(At(upper, upper.StartParam()));
            const double b = line.ParamOfPoint(At(upper, upper.EndParam()));
            const double lo = std::max(lower.StartParam(), std::min(a, b));
            const double hi = std::min(lower.EndParam(), std::max(a, b));
            if (lo > hi + ParamMargin(kRangeMargin, line)) return false;
            onLower = At(lower, 0.5 * (lo + hi));
            if (upper.GetKind() == CurveLine) {
                const auto& other = static_cast<const Line3d&>(upper.GetCurve());
                onUpper = At(other, other.ParamOfPoint(onLower));
            } else {
                // A line along a round's axis is equally near all of it.
                onUpper = At(upper, MiddleParam(upper));
            }
            return true;
        }
        case CurveCircle:
        case CurveEllipse: {
            if (upper.GetKind() != lower.GetKind()) return false;
            const auto& first = static_cast<const Round3d&>(lower.GetCurve());
            const auto& second = static_cast<const Round3d&>(upper.GetCurve());
            const bool circles = lower.GetKind() == CurveCircle;
            const double r1 = circles ? static_cast<const Circle3d&>(first).radius
                                      : static_cast<const Ellipse3d&>(first).semiMajor;
            const double r2 = circles ? static_cast<const Circle3d&>(second).radius
                                      : static_cast<const Ellipse3d&>(second).semiMajor;
            const std::vector<ParamInterval> mine{{lower.StartParam(), lower.EndParam()}};
            const std::vector<ParamInterval> theirs{ArcOnFirst(first, r1, second, upper)};
            std::vector<ParamInterval> common;
            if (!IntersectIntervalLists(mine, theirs, &common, true)) return false;
            onLower = At(lower, 0.5 * (common[0].lo + common[0].hi));
            const Vector3d off = Minus(onLower, first.centre);
            if (circles) {
                const double len = Length(off);
                onUpper = vexil::detail::Along(second.centre, len > 0.0 ? r2 / len : 0.0, off);
            } else {
                onUpper = vexil::detail::Along(second.centre, r2 / r1, off);
            }
            return true;
        }
        default:
            return false;
    }
}
