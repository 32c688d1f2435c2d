#include "faces/EdgeContact.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/SurfacePolish.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/ExtrudeFace.h"
#include "faces/RevolveFace.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/SweptPatch.h"
#include "intersect/ZeroCurves.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

// A range on a periodic curve that runs past 2 pi, as two pieces.
void SplitAtPeriod(const ParamInterval& r, bool periodic, std::vector<ParamInterval>& out) {
    if (periodic && r.hi > kTwoPi + 1e-8) {
        out.push_back({0.0, r.hi - kTwoPi});
        out.push_back({r.lo, kTwoPi});
    } else {
        out.push_back(r);
    }
}

bool Overlap(const ParamInterval& a, const ParamInterval& b, ParamInterval& common) {
    if (!(a.hi - 1e-8 >= b.lo && b.hi - 1e-8 >= a.lo)) return false;
    common = {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
    return true;
}

// The first overlap of the range with the list, by the rule of accept.
template <class Accept>
int FirstOverlap(const ParamInterval& range, const std::vector<ParamInterval>& list, bool periodic,
                 Accept accept, ParamInterval& common) {
    std::vector<ParamInterval> rangeParts;
    SplitAtPeriod(range, periodic, rangeParts);
    for (size_t i = 0; i < list.size(); ++i) {
        std::vector<ParamInterval> parts;
        SplitAtPeriod(list[i], periodic, parts);
        for (const auto& part : parts)
            for (const auto& r : rangeParts)
                if (Overlap(part, r, common) && accept(common)) return int(i);
    }
    return -1;
}

Point3d Middle(const Curve3d& curve, const ParamInterval& common) {
    Point3d p;
    curve.Evaluate(p, 0.5 * (common.lo + common.hi));
    return p;
}

Transform3d InverseOf(const Transform3d* placement) {
    Transform3d back;
    if (placement) {
        back = *placement;
        back.Invert();
    }
    return back;
}

// The record's normal at a placed point, placed and unit; false without one.
bool PlacedNormal(InstSetFace& face, const Point3d& p, Vector3d& n) {
    Point3d local;
    InverseOf(face.placement).ApplyToPoint(local, p);
    Vector3d m;
    if (!face.record->SurfaceNormal(local, m)) return false;
    if (face.placement)
        face.placement->ApplyToVector(n, m);
    else
        n = m;
    Normalize(n);
    return true;
}

// The normal curvature along a placed direction, in world units.
double PlacedCurvature(InstSetFace& face, const Point3d& p, const Vector3d& t) {
    const Transform3d back = InverseOf(face.placement);
    Point3d local;
    Vector3d d;
    back.ApplyToPoint(local, p);
    back.ApplyToVector(d, t);
    Normalize(d);
    const double k = face.record->NormalCurvature(local, d);
    const double s = face.placement ? std::fabs(face.placement->s) : 1.0;
    return s > 0.0 ? k / s : k;
}

int SenseIn(Vexil_Face* face, Vexil_Edge* edge) {
    if (!face) return 0;
    const auto& list = face->boundaryEdges;
    const auto at = std::find(list.begin(), list.end(), edge);
    if (at == list.end()) return 0;
    const size_t i = size_t(at - list.begin());
    return i < face->edgeSenses.size() ? int(face->edgeSenses[i]) : 0;
}

void PiecesOn(InstSetFace& face, const Curve3d& curve, std::vector<EdgePiece>& pieces,
              std::vector<Vexil_Edge*>& records) {
    switch (curve.GetKind()) {
        case CurveLine:
            face.CoincidentSegments(static_cast<const Line3d&>(curve), pieces, records);
            break;
        case CurveCircle:
            face.CoincidentArcs(static_cast<const Circle3d&>(curve), pieces, records);
            break;
        case CurveEllipse:
            face.CoincidentEllipticArcs(static_cast<const Ellipse3d&>(curve), pieces, records);
            break;
        default:
            break;
    }
}
}  // namespace

bool RangeMeetsIntervals(const ParamInterval& range, const std::vector<ParamInterval>& list,
                         const Curve3d& curve, Point3d& at) {
    if (list.empty()) return false;
    ParamInterval common{};
    const auto any = [](const ParamInterval&) { return true; };
    if (FirstOverlap(range, list, curve.IsPeriodic(), any, common) < 0) return false;
    at = Middle(curve, common);
    return true;
}

bool RangeMeetsPieces(const ParamInterval& range, const std::vector<EdgePiece>& pieces,
                      const Curve3d& curve, Point3d& at, int& index) {
    if (pieces.empty()) return false;
    std::vector<ParamInterval> ranges;
    ranges.reserve(pieces.size());
    for (const EdgePiece& p : pieces) ranges.push_back({p.start, p.end});
    const bool periodic = curve.IsPeriodic();
    const auto notSeam = [&](const ParamInterval& c) {
        if (!periodic || c.hi - c.lo >= 0.01) return true;
        Point3d p, q;
        curve.Evaluate(p, c.lo);
        curve.Evaluate(q, c.hi);
        return DistanceSquared(p, q) > 1e-12;
    };
    ParamInterval common{};
    const int k = FirstOverlap(range, ranges, periodic, notSeam, common);
    if (k < 0) return false;
    at = Middle(curve, common);
    index = k;
    return true;
}

Point3d EdgePointAt(const Edge3d& edge, double t) {
    Point3d p;
    edge.Evaluate(p, std::clamp(t, edge.StartParam(), edge.EndParam()));
    return p;
}

int FaceSideAtEdge(const Edge3d& piece, InstSetFace& f, int sense, InstSetFace& g,
                   const Point3d& p) {
    Vector3d tau, nF, nG, w;
    piece.TangentAt(p, tau);
    if (!PlacedNormal(f, p, nF) || !PlacedNormal(g, p, nG)) return -1;
    Cross(nF, tau, w);
    if (sense == 1) Negate(w, w);
    if (g.record->GetSense() == 2) Negate(nG, nG);
    const double b = Dot(nG, w);
    if (b < -1e-9) return 1;
    if (b > 1e-9) return -1;
    // Leaving tangentially: the curvatures across the edge decide.
    double kF = PlacedCurvature(f, p, tau);
    double kG = PlacedCurvature(g, p, tau);
    if (std::fabs(kF - kG) < 1e-9) return 0;
    if (f.record->GetSense() == 2) {
        Negate(nF, nF);
        kF = -kF;
    }
    if (g.record->GetSense() == 2) kG = -kG;
    if (Dot(nF, nG) > 0.0) return 1;
    return kF > -kG ? 1 : -1;
}

bool EdgeWedgesOverlap(const Edge3d& eA, Vexil_Edge* rA, InstSetFace& a, const Edge3d& eB,
                       Vexil_Edge* rB, InstSetFace& b, const Point3d& p) {
    if (a.record->openBoundary && b.record->openBoundary) return false;
    Vexil_Face* va[2] = {rA->face1, rA->face2};
    Vexil_Face* vb[2] = {rB->face1, rB->face2};
    if (!va[1] && !vb[1]) return false;
    for (Vexil_Face* f : {va[0], va[1], vb[0], vb[1]})
        if (f && f->GetSurfaceType() >= 6) return false;
    if (!va[0] || !vb[0]) return false;
    Vector3d tA, tB;
    eA.TangentAt(p, tA);
    eB.TangentAt(p, tB);
    const Transform3d backA = InverseOf(a.placement), backB = InverseOf(b.placement);
    Point3d pA, pB;
    Vector3d lA, lB;
    backA.ApplyToPoint(pA, p);
    backA.ApplyToVector(lA, tA);
    backB.ApplyToPoint(pB, p);
    backB.ApplyToVector(lB, tB);
    const auto inFace = [](Vexil_Face* f, Vexil_Edge* e, const Point3d& q, const Vector3d& t) {
        Vector3d n, w{};
        if (f->SurfaceNormal(q, n)) {
            Cross(n, t, w);
            if (SenseIn(f, e) == 1) Negate(w, w);
        }
        return w;
    };
    const auto place = [](const Transform3d* t, const Vector3d& v) {
        Vector3d out = v;
        if (t) t->ApplyToVector(out, v);
        return out;
    };
    const Vector3d wA1 = place(a.placement, inFace(va[0], rA, pA, lA));
    const Vector3d wA2 = va[1] ? place(a.placement, inFace(va[1], rA, pA, lA)) : wA1;
    const Vector3d vB1 = place(b.placement, inFace(vb[0], rB, pB, lB));
    const Vector3d vB2 = vb[1] ? place(b.placement, inFace(vb[1], rB, pB, lB)) : vB1;
    const auto outward = [](Vexil_Face* f, const Point3d& q, const Transform3d* t) {
        Vector3d n{};
        if (f->SurfaceNormal(q, n) && f->GetSense() == 2) Negate(n, n);
        Vector3d out = n;
        if (t) t->ApplyToVector(out, n);
        return out;
    };
    const Vector3d n1 = outward(va[0], pA, a.placement);
    const Vector3d n2 = outward(vb[0], pB, b.placement);
    Vector3d axis;
    Cross(wA1, n1, axis);
    Normalize(axis);
    const double alpha = SignedAngleAbout(wA1, wA2, axis);
    const double aStart = va[1] ? alpha : kTwoPi, aEnd = kTwoPi;
    double b1 = SignedAngleAbout(wA1, vB1, axis), b2 = SignedAngleAbout(wA1, vB2, axis);
    double bStart, bEnd;
    if (SignedAngleAbout(vB1, n2, axis) < 3.141592653589793) {
        if (b1 < b2) b1 += kTwoPi;
        bStart = b2;
        bEnd = b1;
    } else {
        if (b2 < b1) b2 += kTwoPi;
        bStart = b1;
        bEnd = b2;
    }
    const auto meets = [&](double s, double e) { return e - 1e-6 >= aStart && aEnd - 1e-6 >= s; };
    if (meets(bStart, bEnd)) return true;
    if (bEnd - AngularTolerance > kTwoPi) return meets(bStart - kTwoPi, bEnd - kTwoPi);
    return false;
}

bool EdgeContact(InstSetFace& a, const std::vector<ParamInterval>& insA, InstSetFace& b,
                 const std::vector<ParamInterval>& insB, const Curve3d& curve,
                 const bool* touching) {
    const int kind = curve.GetKind();
    if (kind != CurveLine && kind != CurveCircle && kind != CurveEllipse) return false;
    const bool touch = touching && *touching;
    std::vector<EdgePiece> pieces[2];
    std::vector<Vexil_Edge*> records[2];
    PiecesOn(a, curve, pieces[0], records[0]);
    PiecesOn(b, curve, pieces[1], records[1]);
    InstSetFace* faces[2] = {&a, &b};
    const std::vector<ParamInterval>* ins[2] = {&insA, &insB};
    for (int x = 0; x < 2; ++x) {
        const int y = 1 - x;
        InstSetFace& X = *faces[x];
        InstSetFace& Y = *faces[y];
        for (size_t i = 0; i < pieces[x].size(); ++i) {
            const EdgePiece& piece = pieces[x][i];
            Vexil_Edge* r = records[x][i];
            const int s = SenseIn(X.record, r);
            const ParamInterval range{piece.start, piece.end};
            Point3d p;
            if (pieces[y].empty() && RangeMeetsIntervals(range, *ins[y], curve, p)) {
                if (touch) return true;
                if (!Y.record->openBoundary) {
                    const int e = FaceSideAtEdge(*piece.edge, X, s, Y, p);
                    return e == 1 || e == 0;
                }
                // On an open shell only a sheet passing through it counts:
                // X and its neighbour across the edge on opposite sides.
                Vexil_Face* across = r->face1 == X.record ? r->face2 : r->face1;
                if (!across) return false;
                std::unique_ptr<InstSetFace> neighbour(
                    InstSetFace::Create(across, X.placement, nullptr));
                if (!neighbour) return false;
                const int sN = SenseIn(across, r);
                return FaceSideAtEdge(*piece.edge, X, s, Y, p) *
                           FaceSideAtEdge(*piece.edge, *neighbour, sN, Y, p) ==
                       -1;
            }
            int k = -1;
            if (RangeMeetsPieces(range, pieces[y], curve, p, k)) {
                if (touch) return true;
                return EdgeWedgesOverlap(*piece.edge, r, X, *pieces[y][size_t(k)].edge,
                                         records[y][size_t(k)], Y, p);
            }
        }
    }
    return false;
}

namespace {
using vexil::detail::Field;

// Newton steps that put a point onto a surface along its field's gradient.
constexpr int kFootSteps = 6;
// Rim edges farther from p than this many tolerances, and this many times
// p's depth beneath the face, leave the face's own depth standing (a wedge
// sharper than about 14 degrees is thinner farther out).
constexpr double kRimReachTolerances = 16.0;
constexpr double kRimReachDepths = 4.0;
// A foot's way from its point may differ from the field's value by this
// part of it (the field is a distance near its surface).
constexpr double kFootSlack = 1e-3;
// The depth, in tolerances, to which a point beneath a face and its
// neighbours is taken for the solid's own: far below parts' thicknesses.
constexpr double kTrustedDepth = 64.0;
// The step, in tolerances, that tells on which side of a surface a solid lies.
constexpr double kSideStep = 64.0;

Vector3d FieldGradient(const Field& f, const Point3d& x, double h) {
    return {(f({x.x + h, x.y, x.z}) - f({x.x - h, x.y, x.z})) / (2 * h),
            (f({x.x, x.y + h, x.z}) - f({x.x, x.y - h, x.z})) / (2 * h),
            (f({x.x, x.y, x.z + h}) - f({x.x, x.y, x.z - h})) / (2 * h)};
}

bool FootOnField(const Field& f, const Point3d& p, double h, Point3d& foot) {
    foot = p;
    for (int k = 0; k < kFootSteps; ++k) {
        const double v = f(foot);
        if (v == 0.0) break;
        const Vector3d g = FieldGradient(f, foot, h);
        const double gg = Dot(g, g);
        if (!(gg > 0.0)) return false;
        foot = {foot.x - v * g.x / gg, foot.y - v * g.y / gg, foot.z - v * g.z / gg};
    }
    return std::isfinite(foot.x) && std::isfinite(foot.y) && std::isfinite(foot.z);
}

// A face's surface field signed positive on its part's solid side, told by
// the record's normal and the face's sense at the foot of p.
struct SolidField {
    Field field;
    double sign = 0.0;
    double Depth(const Point3d& q) const { return sign * field(q); }
};

// The face's normal at a point of its surface: the record's, or for an
// extrusion (whose record gives none) the profile's tangent there across
// the direction, the way the band's loops turn; for a revolution (whose
// record gives none either) its placed surface's, which its sense turns as
// a record's.
bool NormalOf(InstSetFace& f, const Point3d& q, Vector3d& n) {
    if (PlacedNormal(f, q, n)) return true;
    if (auto* turned = dynamic_cast<RevolveFace*>(&f))
        return turned->surface && turned->surface->NormalAt(q, n) && Normalize(n) > 0.0;
    const auto* band = dynamic_cast<const ExtrudeFace*>(&f);
    if (!band || !band->surface || !band->surface->profile) return false;
    const Curve3d& profile = *band->surface->profile;
    const Vector3d& d = band->Direction();
    Plane3d plane;
    if (!ExtrudeFace::ProfilePlane(profile, plane, d)) return false;
    // q carried along the direction into the profile's plane.
    const double nd = Dot(plane.normal, d);
    if (!(std::fabs(nd) > 0.0)) return false;
    const double lift = (plane.d - Dot(plane.normal, q)) / nd;
    const Point3d inPlane{q.x + lift * d.x, q.y + lift * d.y, q.z + lift * d.z};
    // A B-spline finds its parameters on its polyline, which runs its way.
    const Curve3d* along = &profile;
    if (profile.GetKind() == CurveBSpline)
        along = &static_cast<const BSplineCurve3d&>(profile).GetPolyline();
    Vector3d t{};
    if (!along->Derivatives(along->ParamOfPoint(inPlane), nullptr, &t, nullptr)) return false;
    Cross(t, d, n);
    return Normalize(n) > 0.0;
}

bool SolidFieldOf(InstSetFace& f, const Point3d& p, double tol, SolidField& out,
                  Point3d& foot) {
    const Surface3d* s = f.GetSurface();
    if (!s || !f.record || f.record->openBoundary ||
        !vexil::detail::SurfaceSignedField(*s, out.field))
        return false;
    const int sense = f.record->GetSense();
    Vector3d n;
    if ((sense != 1 && sense != 2) || !FootOnField(out.field, p, 0.25 * tol, foot) ||
        !NormalOf(f, foot, n))
        return false;
    // The field measures the way to its surface only near it: the foot must
    // lie on the surface, as far from p as the field says.
    const double way = std::sqrt(DistanceSquared(p, foot));
    if (!(std::fabs(out.field(foot)) <= tol) ||
        !(std::fabs(way - std::fabs(out.field(p))) <= kFootSlack * way + tol))
        return false;
    const double h = (sense == 2 ? -kSideStep : kSideStep) * tol;
    const double outside = out.field({foot.x + h * n.x, foot.y + h * n.y, foot.z + h * n.z});
    if (!(std::fabs(outside) > 0.5 * std::fabs(h))) return false;
    out.sign = outside > 0.0 ? -1.0 : 1.0;
    return true;
}

}  // namespace

double EdgeGap(InstSetFace& face, size_t i, const Point3d& p) {
    face.BuildEdges();
    if (i >= face.edges.size() || !face.edges[i]) return HUGE_VAL;
    const Edge3d& e = *face.edges[i];
    Point3d nearest;
    vexil::detail::NearestOnEdge(e, p, nearest);
    const double chordGap = std::sqrt(DistanceSquared(nearest, p));
    const auto* band = dynamic_cast<const ExtrudeFace*>(&face);
    const auto* poly = dynamic_cast<const Polyline3d*>(&e.GetCurve());
    vexil::detail::ExtrusionRim rim;
    if (!band || !band->surface || !poly || poly->points.size() < 2 ||
        !vexil::detail::ExtrusionRimAlong(*band->surface, *poly, face.tolerance3d.linear, rim))
        return chordGap;
    double chord = 0.0;
    for (size_t k = 1; k < poly->points.size(); ++k)
        chord = std::max(chord, DistanceSquared(poly->points[k - 1], poly->points[k]));
    const Point3d on = rim.At(rim.Nearest(p));
    return poly->DistanceToPoint(on) <= std::sqrt(chord) ? std::sqrt(DistanceSquared(on, p))
                                                          : chordGap;
}

double RimGap(InstSetFace& face, const Point3d& p) {
    if (!dynamic_cast<const ExtrudeFace*>(&face)) return vexil::detail::BoundaryGap(face, p);
    face.BuildEdges();
    double gap = HUGE_VAL;
    for (size_t i = 0; i < face.edges.size(); ++i) gap = std::min(gap, EdgeGap(face, i, p));
    return gap;
}

double DepthInSolid(InstSetFace& face, const Point3d& p) {
    const double tol = face.tolerance3d.linear;
    SolidField own;
    Point3d foot;
    if (!SolidFieldOf(face, p, tol, own, foot)) return -HUGE_VAL;
    const double d = own.Depth(p);
    if (!(d > 0.0)) return d;
    // Deeper, the part's far side may come nearer than its faces next to
    // this one: not told here.
    if (!(d <= kTrustedDepth * tol)) return -HUGE_VAL;
    if (!vexil::detail::FaceHoldsPoint(face, foot, tol)) return -HUGE_VAL;
    // Next to a rim the solid is the wedge between the face and the face
    // across that rim edge.
    face.BuildEdges();
    const double reach = std::max(kRimReachTolerances * tol, kRimReachDepths * d);
    double least = d;
    for (size_t i = 0; i < face.edges.size() && i < face.record->boundaryEdges.size(); ++i) {
        const auto& e = face.edges[i];
        if (!e) continue;
        if (!(EdgeGap(face, i, p) <= reach)) continue;
        Vexil_Edge* r = face.record->boundaryEdges[i];
        Vexil_Face* across = r ? (r->face1 == face.record ? r->face2 : r->face1) : nullptr;
        if (!across || across == face.record) return -HUGE_VAL;
        std::unique_ptr<InstSetFace> neighbour(InstSetFace::Create(across, face.placement, nullptr));
        if (!neighbour) return -HUGE_VAL;
        neighbour->tolerance3d = neighbour->tolerance2d = face.tolerance3d;
        SolidField side;
        Point3d sideFoot;
        if (!SolidFieldOf(*neighbour, p, tol, side, sideFoot)) return -HUGE_VAL;
        least = std::min(least, side.Depth(p));
    }
    return least;
}

namespace {
// Samples along an edge for where it passes the other surface, and the
// finer samples about each such place.
constexpr int kEdgeSamples = 128;
constexpr int kBracketSteps = 32;
constexpr int kBisections = 80;

// The greatest of f over [lo, hi] by golden sections (f concave there).
template <class F>
double GreatestBetween(double lo, double hi, const F& f, double& at) {
    const auto s = vexil::detail::GoldenSections(f, lo, hi, std::greater_equal<double>(),
                                                 kBisections);
    at = s.f1 >= s.f2 ? s.x1 : s.x2;
    return std::max(s.f1, s.f2);
}

// The places in [lo, hi] where depth(t) changes its sign, each bisected.
template <class F>
void SignChanges(double lo, double hi, const F& depth, std::vector<double>& out) {
    const double sub = (hi - lo) / kBracketSteps;
    double t0 = lo, d0 = depth(lo);
    for (int k = 1; k <= kBracketSteps; ++k) {
        const double t1 = k == kBracketSteps ? hi : lo + k * sub, d1 = depth(t1);
        if ((d0 > 0.0) != (d1 > 0.0)) {
            double a = t0, b = t1;
            for (int h = 0; h < kBisections; ++h) {
                const double m = 0.5 * (a + b);
                if (!(m > a && m < b)) break;
                ((depth(m) > 0.0) == (d0 > 0.0) ? a : b) = m;
            }
            out.push_back(0.5 * (a + b));
        }
        t0 = t1;
        d0 = d1;
    }
}

// The face across y's rim edge nearest p, built in y's frame.
std::unique_ptr<InstSetFace> AcrossNearestRim(InstSetFace& y, const Point3d& p) {
    double best = HUGE_VAL;
    size_t nearest = y.edges.size();
    for (size_t k = 0; k < y.edges.size() && k < y.record->boundaryEdges.size(); ++k) {
        if (!y.edges[k]) continue;
        Point3d q;
        vexil::detail::NearestOnEdge(*y.edges[k], p, q);
        if (DistanceSquared(q, p) < best) {
            best = DistanceSquared(q, p);
            nearest = k;
        }
    }
    if (nearest == y.edges.size()) return nullptr;
    Vexil_Edge* r = y.record->boundaryEdges[nearest];
    Vexil_Face* across = r ? (r->face1 == y.record ? r->face2 : r->face1) : nullptr;
    if (!across || across == y.record) return nullptr;
    std::unique_ptr<InstSetFace> n(InstSetFace::Create(across, y.placement, nullptr));
    if (n) n->tolerance3d = n->tolerance2d = y.tolerance3d;
    return n;
}
}  // namespace

bool EdgeRunsThroughSolid(InstSetFace& x, InstSetFace& y, double depth) {
    const Surface3d* s = y.GetSurface();
    Field field;
    if (!s || !y.record || y.record->openBoundary || !vexil::detail::SurfaceSignedField(*s, field))
        return false;
    const double tol = y.tolerance3d.linear;
    x.BuildEdges();
    y.BuildEdges();
    for (const auto& e : x.edges) {
        if (!e) continue;
        const double a = e->StartParam(), b = e->EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b > a)) continue;
        const auto at = [&](double t) { return EdgePointAt(*e, t); };
        // Where the edge comes nearest y's surface or passes through it.
        const double step = (b - a) / kEdgeSamples;
        const vexil::detail::Lent<std::vector<double>> samples;
        std::vector<double>& f = *samples;
        f.resize(kEdgeSamples + 1);
        for (int i = 0; i <= kEdgeSamples; ++i) f[size_t(i)] = std::fabs(field(at(a + i * step)));
        for (int i = 0; i <= kEdgeSamples; ++i) {
            if ((i > 0 && f[size_t(i)] > f[size_t(i - 1)]) ||
                (i < kEdgeSamples && f[size_t(i)] > f[size_t(i + 1)]))
                continue;
            const double lo = a + std::max(0, i - 2) * step;
            const double hi = a + std::min(kEdgeSamples, i + 2) * step;
            // Refined to where the edge passes nearest: the wedge there is
            // y's solid side and the solid side of the face across y's rim
            // nearest.
            double tn = 0.0;
            GreatestBetween(lo, hi, [&](double t) { return -std::fabs(field(at(t))); }, tn);
            const Point3d near = at(tn);
            SolidField own, side;
            Point3d foot;
            if (!SolidFieldOf(y, near, tol, own, foot)) continue;
            const auto neighbour = AcrossNearestRim(y, near);
            const bool wedge = neighbour && SolidFieldOf(*neighbour, near, tol, side, foot);
            const auto ownAt = [&](double t) { return own.Depth(at(t)); };
            const auto sideAt = [&](double t) { return side.Depth(at(t)); };
            const auto inWedge = [&](double t) {
                return wedge ? std::min(ownAt(t), sideAt(t)) : ownAt(t);
            };
            // The stretches between the edge's crossings of the two
            // surfaces; one inside both is where it runs in the wedge.
            const vexil::detail::Lent<std::vector<double>> cutList;
            std::vector<double>& cuts = *cutList;
            cuts.assign({lo, hi});
            SignChanges(lo, hi, ownAt, cuts);
            if (wedge) SignChanges(lo, hi, sideAt, cuts);
            std::sort(cuts.begin(), cuts.end());
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                if (!(cuts[k + 1] > cuts[k]) || !(inWedge(0.5 * (cuts[k] + cuts[k + 1])) > 0.0))
                    continue;
                double w = 0.0;
                const double most = GreatestBetween(cuts[k], cuts[k + 1], inWedge, w);
                if (!(most > depth)) continue;
                // A point twice the depth in, on the flank next to where
                // the edge enters, where the wedge is the solid.
                if (most > 2.0 * depth) {
                    const bool rising = inWedge(cuts[k]) <= inWedge(cuts[k + 1]);
                    double in = w, out = rising ? cuts[k] : cuts[k + 1];
                    for (int h = 0; h < kBisections; ++h) {
                        const double m = 0.5 * (in + out);
                        if (m == in || m == out) break;
                        (inWedge(m) > 2.0 * depth ? in : out) = m;
                    }
                    w = in;
                }
                if (DepthInSolid(y, at(w)) > depth) return true;
            }
        }
    }
    return false;
}
