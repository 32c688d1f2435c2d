#include "faces/ExtrudeFace.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/SurfacePolish.h"
#include "engine/Vexil_Face.h"
#include "faces/FaceBounds.h"
#include "faces/CylinderFace.h"
#include "faces/CurveClassify.h"
#include "faces/CylinderUnwrap.h"
#include "faces/EdgeContact.h"
#include "faces/FaceChartTools.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/PlaneFace.h"
#include "faces/RegionClip2d.h"
#include "faces/RegionOverlap2d.h"
#include "faces/RevolveFace.h"
#include "faces/SideEvents.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Globals.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Round3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/BSplineBSpline2d.h"
#include "intersect/CircleBSpline3d.h"
#include "intersect/IntsPlane3d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/LineRound3d.h"
#include "intersect/ObliqueSection.h"
#include "intersect/QuadricVec.h"
#include "intersect/RoundRound3d.h"

namespace {
// Unit directions: parallel, or a plane holding the direction.
constexpr double kDirectionTolerance = 1e-9;
// How far a B-spline or polyline profile point may lie off its plane.
constexpr double kPlanarTolerance = 1e-6;
// Samples of an arc's image in the unrolled plane.
constexpr int kArcSamples = 33;
// Points of a section's stretch inside a plane face tried for depth.
constexpr int kStretchSamples = 9;
// Two cap crossings of one ruling line closer than this give no band.
constexpr double kCapGap = 1e-9;
// A ruling line this close to the seam of a closed profile lies on it.
constexpr double kSeamSlack = 1e-9;
// Two straight sides this close (squared) lie on one seam ruling.
constexpr double kSeamDistanceSquared = 1e-12;
// The polyline profile's parameter runs over [0, 1].
constexpr double kPolylinePeriod = 1.0;

bool Parallel(const Vector3d& a, const Vector3d& b) {
    return std::fabs(std::fabs(Dot(a, b)) - 1.0) < kDirectionTolerance;
}

// The period of a local profile's parameter when the profile is closed (an
// ellipse's angle, a closed polyline's [0, 1]); 0 for an open one or none.
double SeamPeriod(const Curve3d* local, double closeTol) {
    if (!local) return 0.0;
    if (local->GetKind() == CurveEllipse) return vexil::detail::kTwoPi;
    if (local->GetKind() != CurvePolyline) return 0.0;
    Point3d a, b;
    local->Evaluate(a, 0.0);
    local->Evaluate(b, 1.0);
    return std::sqrt(DistanceSquared(a, b)) < closeTol ? kPolylinePeriod : 0.0;
}

// The face's unrolled plane: world point p goes to (u . p, v . p, d . p),
// the profile of the face drawn in that frame at the profile's height.
struct Unrolled {
    Transform3d frame;
    double zp = 0.0;
    std::unique_ptr<Curve3d> local;  // Ellipse3d, Polyline3d or none
    double period = 0.0;             // of the local profile's parameter; 0: open or none

    Unrolled(const ExtrudeSurf3d& s, const Vector3d& d, const Plane3d& q, double closeTol) {
        Vector3d u, v;
        PerpendicularFrame(d, u, v);
        const double rows[9] = {u.x, u.y, u.z, v.x, v.y, v.z, d.x, d.y, d.z};
        frame.SetRotation(rows);
        Vector3d onPlane;
        Scale(q.d, q.normal, onPlane);
        zp = Dot(d, onPlane);
        const Curve3d& profile = *s.profile;
        if (profile.GetKind() == CurveEllipse) {
            const auto& e = static_cast<const Ellipse3d&>(profile);
            Point3d c;
            Vector3d x;
            frame.ApplyToPoint(c, e.centre);
            frame.ApplyToVector(x, e.xAxis);
            local = std::make_unique<Ellipse3d>(c, Vector3d{0, 0, 1}, x, e.semiMajor,
                                                e.semiMinor);
        } else if (profile.GetKind() == CurveBSpline) {
            const Polyline3d& poly = static_cast<const BSplineCurve3d&>(profile).GetPolyline();
            std::vector<Point3d> pts(poly.points.size());
            for (size_t i = 0; i < pts.size(); ++i) frame.ApplyToPoint(pts[i], poly.points[i]);
            local = std::make_unique<Polyline3d>(std::move(pts), poly.closed);
        }
        period = SeamPeriod(local.get(), closeTol);
    }

    Point2d Image(const Point3d& p) const {
        Point3d q;
        frame.ApplyToPoint(q, p);
        if (!local) return {0.0, q.z};
        const Point3d onPlane{q.x, q.y, zp};
        if (local->GetKind() == CurvePolyline)
            return {ProjectedParam(static_cast<const Polyline3d&>(*local), onPlane), q.z};
        return {local->ParamOfPoint(onPlane), q.z};
    }

    // The polyline parameter of the nearest point: boundary samples lie
    // off the profile's chords, and measuring from a chord's first vertex
    // instead would fold the image back at the vertices.
    static double ProjectedParam(const Polyline3d& poly, const Point3d& p) {
        const int count = poly.SegmentCount();
        const size_t n = poly.points.size();
        if (count <= 0 || n < 2) return 0.0;
        double best = -1.0, param = 0.0;
        for (int k = 0; k < count; ++k) {
            const Point3d& a = poly.points[size_t(k)];
            const Point3d& b = poly.points[size_t(k + 1) % n];
            Vector3d ab, ap;
            Subtract(b, a, ab);
            Subtract(p, a, ap);
            const double len2 = Dot(ab, ab);
            const double s = len2 > 0.0 ? std::clamp(Dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
            Vector3d off;
            Scale(s, ab, off);
            Subtract(ap, off, off);
            const double d = Dot(off, off);
            if (best < 0.0 || d < best) {
                best = d;
                param = (double(k) + s) / double(count);
            }
        }
        return param;
    }
};

// The 2D pieces of one boundary edge in the unrolled plane; the sampled
// images are cut at the seam of a closed profile.
void UnrollEdge(const ExtrudeFace& face, const Unrolled& chart, const Edge3d& edge,
                std::vector<std::unique_ptr<Edge2d>>& out) {
    std::vector<Point2d> images;
    switch (edge.GetKind()) {
        case CurveLine: {
            const auto& s = static_cast<const Segment3d&>(edge);
            Point3d a, b;
            s.line.Evaluate(a, -s.halfLength);
            s.line.Evaluate(b, s.halfLength);
            out.push_back(std::make_unique<Segment2d>(chart.Image(a), chart.Image(b)));
            return;
        }
        case CurveCircle:
        case CurveEllipse: {
            const double s = edge.StartParam(), t = edge.EndParam();
            for (int i = 0; i < kArcSamples; ++i) {
                Point3d p;
                edge.Evaluate(p, s + (t - s) * double(i) / double(kArcSamples - 1));
                images.push_back(chart.Image(p));
            }
            face.SplitAtProfileSeam(chart.local.get(), images, out);
            return;
        }
        case CurveBSpline:
        case CurvePolyline: {
            if (!chart.local) return;
            const Polyline3d& poly =
                edge.GetKind() == CurveBSpline
                    ? static_cast<const BSplineCurve3d&>(edge.GetCurve()).GetPolyline()
                    : static_cast<const Polyline3d&>(edge);
            for (const Point3d& p : poly.points) images.push_back(chart.Image(p));
            if (poly.closed && !poly.points.empty()) images.push_back(images.front());
            if (images.size() >= 2) face.SplitAtProfileSeam(chart.local.get(), images, out);
            return;
        }
        default:
            return;
    }
}

// Two nearby points of a profile, in the profile's running order.
void ProfileChord(const Curve3d& profile, Point3d& a, Point3d& b) {
    if (profile.GetKind() == CurveBSpline) {
        const auto& pts = static_cast<const BSplineCurve3d&>(profile).GetPolyline().points;
        if (pts.size() >= 2) {
            const size_t k = (pts.size() - 1) / 2;
            a = pts[k];
            b = pts[k + 1];
            return;
        }
    }
    profile.Evaluate(a, 0.5);
    profile.Evaluate(b, 0.6);
}

// +1 when the face's profile runs the way the chart's parameter grows and
// its direction agrees with the chart's height, -1 when one of the two is
// reversed: the sign that takes the face's loops (counter-clockwise about
// profile tangent x direction) to the chart's own turning sense.
int ChartTurning(const ExtrudeFace& face, const Unrolled& chart, const Vector3d& chartDirection) {
    Point3d a, b;
    ProfileChord(*face.surface->profile, a, b);
    double du = chart.Image(b).x - chart.Image(a).x;
    if (chart.period > 0.0) {
        if (du > chart.period / 2) du -= chart.period;
        if (du < -chart.period / 2) du += chart.period;
    }
    const int along = du < 0.0 ? -1 : 1;
    return Dot(face.Direction(), chartDirection) < 0.0 ? -along : along;
}

// The profile as a 2D B-spline in the frame that puts the reference
// profile plane at height 0.
bool FlatSpline(const BSplineCurve3d& profile, const Transform3d& t, BSplineCurve2d& out) {
    std::vector<Point2d> points;
    points.reserve(profile.controlPoints.size());
    for (const Point3d& p : profile.controlPoints) {
        Point3d q;
        t.ApplyToPoint(q, p);
        points.push_back({q.x, q.y});
    }
    return out.Init(profile.degree, points, profile.knots);
}

// This face's unrolled frame after a shift that brings its profile plane
// to height 0.
Transform3d FlatFrame(const Vector3d& d, const Plane3d& q) {
    Vector3d u, v;
    PerpendicularFrame(d, u, v);
    const double rows[9] = {u.x, u.y, u.z, v.x, v.y, v.z, d.x, d.y, d.z};
    Transform3d t;
    t.SetRotation(rows);
    Vector3d onPlane, moved;
    Scale(q.d, q.normal, onPlane);
    t.ApplyToVector(moved, onPlane);
    t.t = {-moved.x, -moved.y, -moved.z};
    return t;
}

// Both profiles as 2D B-splines in this face's flat frame; false unless
// both are B-splines that build.
bool FlatProfiles(const ExtrudeFace& a, const Plane3d& qa, const ExtrudeFace& b,
                  BSplineCurve2d& fa, BSplineCurve2d& fb, Transform3d& t) {
    const Curve3d& pa = *a.surface->profile;
    const Curve3d& pb = *b.surface->profile;
    if (pa.GetKind() != CurveBSpline || pb.GetKind() != CurveBSpline) return false;
    t = FlatFrame(a.Direction(), qa);
    return FlatSpline(static_cast<const BSplineCurve3d&>(pa), t, fa) &&
           FlatSpline(static_cast<const BSplineCurve3d&>(pb), t, fb);
}

// A contact point of the profiles and whether it is a tangency there.
struct RulingPoint {
    Point3d point;
    bool tangent = false;
};

// The common intervals of the ruling line with both lists: appended as
// pieces when a list is given; whether there were any.
bool CommonOnRuling(const Line3d& ruling, const std::vector<ParamInterval>& other,
                    const std::vector<ParamInterval>& own, std::vector<Edge3d*>* pieces) {
    if (other.empty() || own.empty()) return false;
    std::vector<ParamInterval> common;
    if (!IntersectIntervalLists(other, own, &common, false)) return false;
    if (pieces) {
        std::vector<std::unique_ptr<Edge3d>> made;
        ruling.MakeEdges(common, made);
        for (auto& e : made) pieces->push_back(e.release());
    }
    return true;
}

// Walks the ruling lines through the contact points: the partner's and
// this face's intervals on each (either classifier may refuse a line), and
// their common part. Without a pieces list the first common part answers.
template <class PartnerIntervals, class OwnIntervals>
uint8_t MeetOnRulings(const std::vector<RulingPoint>& contacts, const Vector3d& d,
                      bool reportTouching, std::vector<Edge3d*>* pieces,
                      PartnerIntervals partner, OwnIntervals own) {
    bool any = false;
    for (const RulingPoint& c : contacts) {
        if (c.tangent && !reportTouching) continue;
        Line3d ruling(c.point, d);
        std::vector<ParamInterval> theirs, mine;
        if (!partner(ruling, theirs)) continue;
        own(ruling, mine);
        if (CommonOnRuling(ruling, theirs, mine, pieces)) {
            any = true;
            if (!pieces) return 1;
        }
    }
    return any ? 1 : 0;
}

// Where the ruling line meets a circular or elliptic edge of the face, in
// the ruling's parameter (a unit line along the direction): the edge's
// plane cut by the ruling, the edge meeting the ruling at most once. The
// crossing of the sampled image, given as sampled, has the chord's height,
// off by its sag; it stands where the plane holds the ruling or the
// crossing is off the edge.
double ExactRoundCrossing(const Edge3d& edge, const Line3d& ruling, double sampled) {
    const auto& round = static_cast<const Round3d&>(edge.GetCurve());
    const double along = Dot(round.normal, ruling.direction);
    if (std::fabs(along) < kDirectionTolerance) return sampled;
    Vector3d w;
    Subtract(round.centre, ruling.origin, w);
    const double t = Dot(round.normal, w) / along;
    Point3d x;
    ruling.Evaluate(x, t);
    const double slack = vexil::detail::kTwoPi / double(kArcSamples - 1);
    // Within a sample step of the crossing the sampled chords found: the
    // chord's sag is far smaller than the step's length. (An ellipse states
    // its radius negated.)
    const double step = std::fabs(round.Radius()) * slack;
    if (!(std::fabs(t - sampled) < step) || !vexil::detail::OnRoundEdge(edge, x, slack, step))
        return sampled;
    return t;
}

// Whether p, on the plane face's plane, lies in the face clear of its rim
// by more than twice the tolerance. A band that passes through the plane
// only nearer the rim than that reaches into the face's solid by less than
// the tolerance there (its depth is at most the gap): a touch. (A crossing
// a few tolerances deep stands at least that far inside.)
bool ClearlyInside(PlaneFace& face, const Point3d& p, double tol) {
    return face.ContainsPoint(p) && vexil::detail::BoundaryGap(face, p) > 2.0 * tol;
}

// Whether p lies within the tolerance of the plane face (its foot in the
// face, or its rim that near).
bool NearPlaneFace(PlaneFace& face, const Point3d& p, double tol) {
    const double off = Dot(face.plane.normal, p) - face.plane.d;
    if (std::fabs(off) > tol) return false;
    const Point3d foot{p.x - off * face.plane.normal.x, p.y - off * face.plane.normal.y,
                       p.z - off * face.plane.normal.z};
    return face.ContainsPoint(foot) || vexil::detail::BoundaryGap(face, p) <= tol;
}

// The line parameter where the ruling line crosses the cap plane.
bool CapCrossing(const Plane3d& cap, const Line3d& ruling, double& t) {
    IntsPlane3d ints(cap);
    ints.IntersectLine3d(ruling);
    if (ints.points.empty()) return false;
    Vector3d w;
    Subtract(ints.points[0], ruling.origin, w);
    t = Dot(w, ruling.direction);
    return true;
}

// A plain band against a plain tube aslant its rulings. Each ruling line
// meets the tube's surface where its distance from the axis, a convex
// function of the height along the ruling, equals the radius: the pair
// comes down to closed forms on each ruling, searched over the profile.

// Rulings closer than this (the sine of their angle) to the tube's axis
// keep their meshes: along them the band reaches depth too slowly.
constexpr double kAslant = 0.05;
// Samples of the profile for the search over rulings, at the least and per
// span of a B-spline profile; the least values kept and refined.
constexpr int kRulingSamples = 128;
constexpr int kSamplesPerSpan = 8;
constexpr int kRefinedLeasts = 4;
constexpr int kGoldenSteps = 60;
// A crossing's depth is counted at points this many tolerances inside the
// band's caps, from contact points this many tolerances off the tube's rims.
constexpr double kCapHeld = 0.5;
constexpr double kRimHeld = 0.5;

// A tube face: the whole turn of its cylinder between two rim heights
// along the axis; side +1 when the part's solid lies inside the surface.
struct PlainTube {
    Point3d origin{};
    Vector3d axis{};
    double radius = 0.0, z0 = 0.0, z1 = 0.0;
    double side = 1.0;
};

// The face's rims: whole circles about its axis of its radius at two
// heights, with only straight seams along the axis besides.
bool TubeOf(CylinderFace& f, PlainTube& t) {
    const Cylinder3d& c = f.cylinder;
    t.origin = c.axis.origin;
    t.axis = c.axis.direction;
    t.radius = std::fabs(c.radius);
    if (!(Normalize(t.axis) > 0.0) || !(t.radius > 0.0) || !f.record || f.record->openBoundary)
        return false;
    const int sense = f.record->GetSense();
    if (sense != 1 && sense != 2) return false;
    t.side = sense == 2 ? -1.0 : 1.0;
    const double tol = f.tolerance3d.linear;
    f.BuildEdges();
    double heights[2];
    int rims = 0;
    for (const auto& e : f.edges) {
        if (!e) return false;
        if (e->GetKind() == CurveLine) {
            if (!IsParallel(static_cast<const Segment3d&>(*e).line.direction, t.axis)) return false;
            continue;
        }
        if (e->GetKind() != CurveCircle || rims == 2) return false;
        const auto& k = static_cast<const Circle3d&>(e->GetCurve());
        const Vector3d w = vexil::detail::Minus(k.centre, t.origin);
        const double h = Dot(w, t.axis);
        const Vector3d off{w.x - h * t.axis.x, w.y - h * t.axis.y, w.z - h * t.axis.z};
        if (!Parallel(k.normal, t.axis) || !(Length(off) <= tol) ||
            !(std::fabs(std::fabs(k.radius) - t.radius) <= tol) ||
            !(std::fabs(e->EndParam() - e->StartParam()) >= vexil::detail::kTwoPi * (1 - 1e-9)))
            return false;
        heights[rims++] = h;
    }
    if (rims != 2) return false;
    t.z0 = std::min(heights[0], heights[1]);
    t.z1 = std::max(heights[0], heights[1]);
    return t.z1 - t.z0 > tol;
}

// One ruling seen from the tube's axis, in its parameter t along the unit
// direction from its profile point: the distance from the axis |w + t e|
// (w and e the parts across the axis), least at tStar, and the height along
// the axis z + da t; the band holds t in [lo, hi].
struct RulingView {
    Vector3d w{}, e{};
    double ee = 0.0, tStar = 0.0, rhoMin = 0.0, z = 0.0, da = 0.0, lo = 0.0, hi = 0.0;

    double Rho(double t) const {
        return Length(Vector3d{w.x + t * e.x, w.y + t * e.y, w.z + t * e.z});
    }
    double Z(double t) const { return z + da * t; }
    // Where the distance from the axis is R; false where it stays beyond.
    bool Roots(double R, double& a, double& b) const {
        if (!(rhoMin <= R)) return false;
        const double s = std::sqrt((R - rhoMin) * (R + rhoMin) / ee);
        a = tStar - s;
        b = tStar + s;
        return true;
    }
};

struct BandTube {
    const Curve3d* profile = nullptr;
    Vector3d d{};
    double c0 = 0.0, c1 = 0.0;  // the caps' heights along d
    PlainTube tube;
    double tol = 0.0;

    RulingView At(double u) const {
        Point3d p;
        profile->Evaluate(p, u);
        const Vector3d& a = tube.axis;
        RulingView v;
        const Vector3d w = vexil::detail::Minus(p, tube.origin);
        v.z = Dot(w, a);
        v.da = Dot(d, a);
        v.w = {w.x - v.z * a.x, w.y - v.z * a.y, w.z - v.z * a.z};
        v.e = {d.x - v.da * a.x, d.y - v.da * a.y, d.z - v.da * a.z};
        v.ee = Dot(v.e, v.e);
        v.tStar = -Dot(v.w, v.e) / v.ee;
        v.rhoMin = v.Rho(v.tStar);
        const double hp = Dot(d, p);
        v.lo = c0 - hp;
        v.hi = c1 - hp;
        return v;
    }

    // The ruling's stretch whose height along the axis lies in [z0 - g, z1 + g].
    bool AxialStretch(const RulingView& v, double g, double& a, double& b) const {
        const double lo = tube.z0 - g - v.z, hi = tube.z1 + g - v.z;
        if (v.da == 0.0) {
            if (lo > 0.0 || hi < 0.0) return false;
            a = -HUGE_VAL;
            b = HUGE_VAL;
            return true;
        }
        a = lo / v.da;
        b = hi / v.da;
        if (a > b) std::swap(a, b);
        return true;
    }

    // A point of the band within the tolerance of the tube's radius whose
    // height along the axis lies within the tolerance of the rims' (within
    // 1.5 tolerances of the face).
    bool Near(const RulingView& v) const {
        double a, b, ka, kb;
        if (!AxialStretch(v, tol, a, b) || !v.Roots(tube.radius + tol, ka, kb)) return false;
        a = std::max({a, v.lo, ka});
        b = std::min({b, v.hi, kb});
        if (!(a <= b)) return false;
        double ga, gb;
        return !(v.Roots(tube.radius - tol, ga, gb) && ga < a && b < gb);
    }

    // The distance from the face, in the plane through the axis, of the
    // ruling's points at the heights where it is least on some stretch.
    double Gap(const RulingView& v) const {
        double at[7] = {v.lo, v.hi, std::clamp(v.tStar, v.lo, v.hi)};
        int n = 3;
        double ra, rb, a, b;
        if (v.Roots(tube.radius, ra, rb)) {
            at[n++] = std::clamp(ra, v.lo, v.hi);
            at[n++] = std::clamp(rb, v.lo, v.hi);
        }
        if (AxialStretch(v, 0.0, a, b) && std::isfinite(a)) {
            at[n++] = std::clamp(a, v.lo, v.hi);
            at[n++] = std::clamp(b, v.lo, v.hi);
        }
        double best = HUGE_VAL;
        for (int i = 0; i < n; ++i) {
            const double t = at[i];
            const double z = v.Z(t);
            const double out = std::max({tube.z0 - z, z - tube.z1, 0.0});
            best = std::min(best, std::hypot(v.Rho(t) - tube.radius, out));
        }
        return best;
    }

    // How deep the band, held off its caps, reaches into the tube's solid
    // on this ruling (negative: how far it keeps out).
    double Reach(const RulingView& v) const {
        const double held = kCapHeld * tol;
        const double lo = v.lo + held, hi = v.hi - held;
        if (!(lo <= hi)) return -HUGE_VAL;
        if (tube.side > 0.0) return tube.radius - v.Rho(std::clamp(v.tStar, lo, hi));
        return std::max(v.Rho(lo), v.Rho(hi)) - tube.radius;
    }

    // The band passes through the tube's face: from a point of the ruling
    // on the surface inside both faces (off the rims), the ruling goes on
    // into the tube's solid deeper than the tolerance, within its rims,
    // while the band still holds it off its caps.
    bool Deep(const RulingView& v) const {
        double ha, hb, ea, eb;
        if (!v.Roots(tube.radius, ha, hb) ||
            !v.Roots(tube.radius - tube.side * tol, ea, eb))
            return false;
        const double held = kCapHeld * tol, rim = kRimHeld * tol;
        for (const bool upper : {true, false}) {
            const double x = upper ? hb : ha, deep = upper ? eb : ea;
            const double z = v.Z(x);
            if (x < v.lo || x > v.hi || z < tube.z0 + rim || z > tube.z1 - rim) continue;
            // Past the tube's rims the deeper point is beyond its caps, not in
            // its solid: a steep band pressed onto a rim meets the side below
            // it and gets deeper only over the cap.
            const double zDeep = v.Z(deep);
            if (zDeep < tube.z0 || zDeep > tube.z1) continue;
            if (deep >= v.lo + held && deep <= v.hi - held) return true;
        }
        return false;
    }
};

// The parameters of the least values of f over [u0, u1]: every sample, and
// the few lowest local least samples refined by golden sections between
// their neighbours.
template <class F>
void SampledLeasts(const F& f, double u0, double u1, int n, std::vector<double>& out) {
    std::vector<double> value(size_t(n) + 1);
    const double step = (u1 - u0) / n;
    for (int i = 0; i <= n; ++i) {
        out.push_back(u0 + i * step);
        value[size_t(i)] = f(out.back());
    }
    std::vector<int> lows;
    for (int i = 0; i <= n; ++i) {
        const double left = value[size_t(i > 0 ? i - 1 : n - 1)];
        const double right = value[size_t(i < n ? i + 1 : 1)];
        if (value[size_t(i)] <= left && value[size_t(i)] <= right) lows.push_back(i);
    }
    std::sort(lows.begin(), lows.end(),
              [&value](int a, int b) { return value[size_t(a)] < value[size_t(b)]; });
    if (lows.size() > size_t(kRefinedLeasts)) lows.resize(size_t(kRefinedLeasts));
    for (const int i : lows) {
        // The profile is closed: the ends' neighbours lie across its seam,
        // searched on this side of it.
        const double a = u0 + std::max(i - 1, 0) * step, b = u0 + std::min(i + 1, n) * step;
        const vexil::detail::GoldenBracket s =
            vexil::detail::GoldenSections(f, a, b, std::less_equal<double>(), kGoldenSteps);
        out.push_back(s.f1 <= s.f2 ? s.x1 : s.x2);
    }
}

// How deep a B-spline band's exact section by a plane face aslant its
// rulings reaches into the face: each profile point carried along d into
// the plane reaches as far as both its gap inside the face's boundary and
// its height between the caps' heights c0 and c1 allow, that height taken
// by the scale (the slope of the rulings through the plane measures how
// deep they cross it; a touch is measured along them).
double SectionReach(const BSplineCurve3d& profile, const Vector3d& d, PlaneFace& face, double c0,
                    double c1, double heightScale) {
    const Plane3d& plane = face.plane;
    const double nd = Dot(plane.normal, d);
    const auto reach = [&](double s) {
        Point3d p;
        profile.Evaluate(p, s);
        const double t = (plane.d - Dot(plane.normal, p)) / nd;
        const Point3d x{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
        const double h = Dot(x, d);
        const double gap = vexil::detail::BoundaryGap(face, x);
        return std::min(
            {face.ContainsPoint(x) ? gap : -gap, heightScale * (h - c0), heightScale * (c1 - h)});
    };
    std::vector<double> at;
    SampledLeasts([&reach](double s) { return -reach(s); }, profile.rangeStart, profile.rangeEnd,
                  kSamplesPerSpan * int(profile.controlPoints.size()), at);
    double best = -HUGE_VAL;
    for (const double s : at) best = std::max(best, reach(s));
    return best;
}
}  // namespace

ExtrudeFace::ExtrudeFace(Vexil_Face* r, const Transform3d* p, const OBB* b)
    : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceExtrusion)
        surface = vexil::detail::PlacedExtrusion(*static_cast<ExtrudeSurf3d*>(s), p);
    if (surface) {
        unitDirection = surface->direction;
        Normalize(unitDirection);
    }
}

struct ExtrudeFace::Chart {
    std::unique_ptr<Unrolled> unrolled;
    // The boundary cut at the seam as ruling lines meet it, with the
    // circular or elliptic edge each piece is drawn from, or null.
    std::vector<std::unique_ptr<Edge2d>> curves;
    std::vector<const Edge3d*> rounds;
    // The boundary with the region on its left, closed along the seam.
    std::vector<std::unique_ptr<Edge2d>> region;
};

ExtrudeFace::~ExtrudeFace() = default;

const ExtrudeFace::Chart* ExtrudeFace::PrepareChart() {
    if (chartTried) return ownChart.get();
    chartTried = true;
    Plane3d q;
    if (!surface || !surface->profile || !ProfilePlane(*surface->profile, q, unitDirection))
        return nullptr;
    auto c = std::make_unique<Chart>();
    c->unrolled = std::make_unique<Unrolled>(*surface, unitDirection, q, tolerance3d.linear);
    BuildEdges();
    for (const auto& e : edges) {
        if (!e) continue;
        UnrollEdge(*this, *c->unrolled, *e, c->curves);
        const bool round = e->GetKind() == CurveCircle || e->GetKind() == CurveEllipse;
        c->rounds.resize(c->curves.size(), round ? e.get() : nullptr);
    }
    MapBoundaryTo2d(this, c->region);
    ownChart = std::move(c);
    return ownChart.get();
}

bool ExtrudeFace::ProfilePlane(const Curve3d& profile, Plane3d& plane, const Vector3d& d) {
    const auto flatAlong = [&plane, &d](const std::vector<Point3d>& pts) {
        if (pts.size() < 2) return false;
        plane = Plane3d(d, Dot(d, pts.front()));
        for (size_t i = 1; i < pts.size(); ++i)
            if (std::fabs(Dot(d, pts[i]) - plane.d) > kPlanarTolerance) return false;
        return true;
    };
    switch (profile.GetKind()) {
        case CurveLine: {
            const auto& l = static_cast<const Line3d&>(profile);
            plane = Plane3d(d, Dot(d, l.origin));
            return std::fabs(Dot(l.direction, d)) < kDirectionTolerance;
        }
        case CurveCircle:
        case CurveEllipse: {
            const auto& r = static_cast<const Round3d&>(profile);
            plane = Plane3d(r.normal, Dot(r.normal, r.centre));
            return Parallel(r.normal, d);
        }
        case CurveBSpline:
            return flatAlong(static_cast<const BSplineCurve3d&>(profile).GetPolyline().points);
        case CurvePolyline:
            return flatAlong(static_cast<const Polyline3d&>(profile).points);
        default:
            return false;
    }
}

bool ExtrudeFace::SplitAtProfileSeam(const Curve3d* localProfile,
                                     const std::vector<Point2d>& points,
                                     std::vector<std::unique_ptr<Edge2d>>& out) const {
    const double period = SeamPeriod(localProfile, tolerance3d.linear);
    if (period <= 0.0 || points.empty()) {
        out.push_back(std::make_unique<Polyline2d>(points, false));
        return false;
    }
    const double half = period / 2;
    std::vector<Point2d> piece{points.front()};
    // A piece left at one point (a sample on the seam itself) bounds nothing.
    const auto closeOff = [&out, &piece]() {
        const bool spread = std::any_of(piece.begin(), piece.end(), [&piece](const Point2d& p) {
            return p.x != piece.front().x || p.y != piece.front().y;
        });
        if (piece.size() >= 2 && spread) out.push_back(std::make_unique<Polyline2d>(piece, false));
        piece.clear();
    };
    for (size_t i = 1; i < points.size(); ++i) {
        const Point2d& prev = points[i - 1];
        const Point2d& q = points[i];
        if (std::fabs(q.x - prev.x) <= half) {
            piece.push_back(q);
        } else if (q.x > prev.x + half) {
            // Backwards through parameter 0.
            const double h = prev.y - (prev.y - q.y) * prev.x / (prev.x - q.x + period);
            piece.push_back({0.0, h});
            closeOff();
            piece = {{period, h}, q};
        } else {
            // Forwards through the end of the period.
            const double h = prev.y - (prev.y - q.y) * (period - prev.x) / (period - prev.x + q.x);
            piece.push_back({period, h});
            closeOff();
            piece = {{0.0, h}, q};
        }
    }
    closeOff();
    return true;
}

bool ExtrudeFace::ClassifyRulingLine(const Line3d& ruling, std::vector<ParamInterval>& out) {
    if (!surface || !IsParallel(ruling.direction, unitDirection)) return false;
    const Chart* prepared = PrepareChart();
    if (!prepared) return false;
    const Unrolled& chart = *prepared->unrolled;
    const auto& curves = prepared->curves;
    const auto& rounds = prepared->rounds;
    if (curves.empty()) return false;
    Line2d image;
    image.origin = chart.Image(ruling.origin);
    image.direction = {0.0, Dot(ruling.direction, unitDirection) < 0.0 ? -1.0 : 1.0};
    // A ruling line on the seam of a closed profile meets the cut pieces
    // from both ends of the period: each side alone only touches it.
    std::vector<double> columns{image.origin.x};
    if (chart.period > 0.0) {
        if (image.origin.x < kSeamSlack) columns.push_back(image.origin.x + chart.period);
        if (image.origin.x > chart.period - kSeamSlack)
            columns.push_back(image.origin.x - chart.period);
    }
    EventMap events;
    for (const double x : columns) {
        image.origin.x = x;
        std::vector<EdgeHit2d> hits;
        for (size_t k = 0; k < curves.size(); ++k) {
            const size_t first = hits.size();
            image.IntersectEdge(*curves[k], hits);
            if (rounds[k])
                for (size_t i = first; i < hits.size(); ++i)
                    hits[i].param = ExactRoundCrossing(*rounds[k], ruling, hits[i].param);
        }
        MergeSideEvents(events, hits);
    }
    if (events.empty()) return false;
    return SideEventsToIntervals(events, out);
}

uint8_t ExtrudeFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                   std::vector<Edge3d*>* pieces) {
    if (!other || !other->record) return 0;
    const int kind = other->record->GetSurfaceType();
    // A record built as a stand-in of another class goes by the surface
    // its face holds; without one its mesh decides.
    switch (kind) {
        case SurfacePlane:
            if (auto* f = dynamic_cast<PlaneFace*>(other))
                return IntersectPlaneFace(*f, reportTouching, pieces);
            return IntersectByField(other, reportTouching, pieces);
        case SurfaceCylinder:
            if (auto* f = dynamic_cast<CylinderFace*>(other))
                return IntersectCylinderFace(*f, reportTouching, pieces);
            return IntersectByField(other, reportTouching, pieces);
        case SurfaceExtrusion:
            if (auto* f = dynamic_cast<ExtrudeFace*>(other))
                return IntersectExtrudeFace(*f, reportTouching, pieces);
            return IntersectByField(other, reportTouching, pieces);
        case SurfaceRevolution:
            return other->IntersectFace(this, reportTouching, edgeContact, pieces);
        case SurfaceSphere:
        case SurfaceCone:
        case SurfaceTorus:
            return IntersectByField(other, reportTouching, pieces);
        case vexil::detail::kMeshKind:
        case vexil::detail::kMeshKindToo:
            return CollideTriangleTrees(other) ? 1 : 0;
        default:
            return 0;
    }
}

uint8_t ExtrudeFace::IntersectPlaneFace(PlaneFace& other, bool reportTouching,
                                        std::vector<Edge3d*>* pieces) {
    Plane3d q;
    const Vector3d& d = unitDirection;
    if (!surface || !ProfilePlane(*surface->profile, q, d))
        return CollideTriangleTrees(&other) ? 1 : 0;
    // A plane across the direction cuts the band along a copy of the profile.
    if (Parallel(other.plane.normal, d)) return IntersectPlaneAcross(other, q, reportTouching);
    if (std::fabs(Dot(other.plane.normal, d)) >= kDirectionTolerance) {
        if (surface->profile->GetKind() != CurveBSpline) {
            // An elliptic band is cut in an exact ellipse; other bands keep
            // their meshes (the field test there costs a scene's collision
            // test about twice its time).
            if (const int r = IntersectPlaneSection(other, reportTouching, pieces); r >= 0)
                return uint8_t(r);
            return CollideTriangleTrees(&other) ? 1 : 0;
        }
        if (!pieces)
            if (const int r = IntersectPlaneOblique(other, reportTouching); r >= 0) return uint8_t(r);
        return IntersectByField(&other, reportTouching, pieces);
    }
    IntsPlanePlane3d planes(&other.plane, &q, &tolerance3d);
    planes.Intersect(other.plane, q, &tolerance3d);
    if (planes.curves.empty() || planes.curves[0]->GetKind() != CurveLine) return 0;
    const Line3d trace = static_cast<const Line3d&>(*planes.curves[0]);
    std::vector<RulingPoint> contacts;
    const Curve3d& profile = *surface->profile;
    std::unique_ptr<CurveCurveIntersector> hits;
    if (profile.GetKind() == CurveEllipse) {
        auto e = std::make_unique<LineEllipse3d>(trace, static_cast<const Ellipse3d&>(profile),
                                                 1, &tolerance3d);
        e->Compute();
        hits = std::move(e);
    } else if (profile.GetKind() == CurveBSpline) {
        hits = std::make_unique<LineBspline3d>(trace, static_cast<const BSplineCurve3d&>(profile),
                                               q);
    } else {
        // A profile this pair cannot meet exactly still has its mesh.
        return CollideTriangleTrees(&other) ? 1 : 0;
    }
    for (int32_t i = 0; i < hits->count; ++i) {
        Point3d p;
        trace.Evaluate(p, hits->paramsA[size_t(i)]);
        contacts.push_back({p, hits->kinds[size_t(i)] == CurveHitTouching});
    }
    // The plane face's boundary intervals take no part.
    return MeetOnRulings(
        contacts, d, reportTouching, pieces,
        [&other](Line3d& ruling, std::vector<ParamInterval>& ins) {
            std::vector<ParamInterval> bnd;
            return other.ClassifyCurve(ruling, nullptr, ins, bnd);
        },
        [this](const Line3d& ruling, std::vector<ParamInterval>& own) {
            return ClassifyRulingLine(ruling, own);
        });
}

uint8_t ExtrudeFace::IntersectExtrudeFace(ExtrudeFace& other, bool reportTouching,
                                          std::vector<Edge3d*>* pieces) {
    Plane3d q, qo;
    const Vector3d& d = unitDirection;
    if (!surface || !other.surface) return CollideTriangleTrees(&other) ? 1 : 0;
    if (!Parallel(d, other.unitDirection) || !ProfilePlane(*surface->profile, q, d) ||
        !ProfilePlane(*other.surface->profile, qo, other.unitDirection))
        return ByFieldOrEdges(other, reportTouching, pieces);
    BSplineCurve2d mine, theirs;
    Transform3d t;
    // Two B-spline profiles meet exactly in the profile plane; the rest goes
    // through the field pair test.
    if (!FlatProfiles(*this, q, other, mine, theirs, t))
        return ByFieldOrEdges(other, reportTouching, pieces);
    const BSplineBSpline2d ints(mine, theirs, &tolerance2d);
    Transform3d back = t;
    back.Invert();
    std::vector<RulingPoint> contacts;
    for (int32_t i = 0; i < ints.count && size_t(i) < ints.points.size(); ++i) {
        Point3d p;
        back.ApplyToPoint(p, Point3d{ints.points[size_t(i)].x, ints.points[size_t(i)].y, 0.0});
        contacts.push_back({p, ints.kinds[size_t(i)] == CurveHitTouching});
    }
    return MeetOnRulings(
        contacts, d, reportTouching, pieces,
        [&other](const Line3d& ruling, std::vector<ParamInterval>& list) {
            return other.ClassifyRulingLine(ruling, list);
        },
        [this](const Line3d& ruling, std::vector<ParamInterval>& own) {
            return ClassifyRulingLine(ruling, own);
        });
}

bool ExtrudeFace::BandCaps(Plane3d caps[2]) {
    const Vector3d& d = unitDirection;
    BuildEdges();
    if (edges.size() != 2 && edges.size() != 4) return false;
    const Curve3d* cap[2] = {nullptr, nullptr};
    const Line3d* seam = nullptr;
    for (const auto& e : edges) {
        if (!e) return false;
        if (e->GetKind() == CurveLine) {
            const auto& s = static_cast<const Segment3d&>(*e);
            // Straight sides on two different rulings bound a part of the
            // profile that the caps know nothing of: only the seam of a
            // whole band, listed once or twice, leaves it a band.
            if (!IsParallel(s.line.direction, d) ||
                (seam && seam->DistanceSquared(s.line.origin) > kSeamDistanceSquared))
                return false;
            if (!seam) seam = &s.line;
            continue;
        }
        if (cap[1]) return false;
        cap[cap[0] ? 1 : 0] = &e->GetCurve();
    }
    return cap[0] && cap[1] && ProfilePlane(*cap[0], caps[0], d) &&
           ProfilePlane(*cap[1], caps[1], d);
}

uint8_t ExtrudeFace::IntersectPlaneAcross(PlaneFace& other, const Plane3d& profilePlane,
                                          bool reportTouching) {
    const Vector3d& d = unitDirection;
    Plane3d caps[2];
    if (!BandCaps(caps)) return CollideTriangleTrees(&other) ? 1 : 0;
    // Heights along d: the plane's and the caps' (a cap's plane normal is
    // d or -d).
    const auto height = [&d](const Plane3d& p) { return Dot(p.normal, d) < 0.0 ? -p.d : p.d; };
    const double h = height(other.plane);
    const double h0 = std::min(height(caps[0]), height(caps[1]));
    const double h1 = std::max(height(caps[0]), height(caps[1]));
    const double tol = tolerance3d.linear;
    if (h < h0 - tol || h > h1 + tol) return 0;
    // A cap within the tolerance of the plane lies in it: the band only
    // touches the plane there, along that cap.
    const bool atCap = h < h0 + tol || h > h1 - tol;
    if (atCap && !reportTouching) return 0;
    // The band's section by the plane: the profile moved into it.
    Transform3d shift;
    Scale(h - height(profilePlane), d, shift.t);
    std::unique_ptr<Curve3d> section = surface->profile->Transformed(&shift);
    if (!section) return CollideTriangleTrees(&other) ? 1 : 0;
    if (section->GetKind() == CurveBSpline)
        section = std::make_unique<Polyline3d>(
            static_cast<const BSplineCurve3d&>(*section).GetPolyline());
    std::vector<ParamInterval> inside, boundary;
    other.ClassifyCurve(*section, nullptr, inside, boundary);
    if (atCap) return inside.empty() && boundary.empty() ? 0 : 1;
    // A crossing is a stretch of the section inside the plane face longer
    // than the tolerance; shorter ones, or the section along its boundary,
    // only touch.
    for (const ParamInterval& i : inside) {
        Point3d a, m, b;
        section->Evaluate(a, i.lo);
        section->Evaluate(m, 0.5 * (i.lo + i.hi));
        section->Evaluate(b, i.hi);
        if (std::sqrt(DistanceSquared(a, m)) + std::sqrt(DistanceSquared(m, b)) > tol) return 1;
    }
    return reportTouching && !(inside.empty() && boundary.empty()) ? 1 : 0;
}

int ExtrudeFace::IntersectPlaneOblique(PlaneFace& other, bool reportTouching) {
    // A plane oblique to the rulings crosses each of them once, never along
    // one: the band meets it only on the profile carried along the rulings
    // into the plane, clipped to the heights between the caps, and any
    // stretch of that section inside the plane face is a crossing.
    const Vector3d& d = unitDirection;
    Plane3d caps[2];
    if (!BandCaps(caps)) return -1;
    const auto height = [&d](const Plane3d& p) { return Dot(p.normal, d) < 0.0 ? -p.d : p.d; };
    const double tol = tolerance3d.linear;
    const double c0 = std::min(height(caps[0]), height(caps[1]));
    const double c1 = std::max(height(caps[0]), height(caps[1]));
    // Touching takes the band to its cap edges; a crossing keeps clear of them.
    const double h0 = reportTouching ? c0 - tol : c0 + tol;
    const double h1 = reportTouching ? c1 + tol : c1 - tol;
    if (!(h0 < h1)) return reportTouching ? -1 : 0;
    const Vector3d& n = other.plane.normal;
    const double nd = Dot(n, d);
    const auto& profile = static_cast<const BSplineCurve3d&>(*surface->profile).GetPolyline();
    std::vector<Point3d> carried;
    carried.reserve(profile.points.size() + 1);
    for (const Point3d& p : profile.points) {
        const double t = (other.plane.d - Dot(n, p)) / nd;
        carried.push_back({p.x + t * d.x, p.y + t * d.y, p.z + t * d.z});
    }
    if (profile.closed && !carried.empty()) carried.push_back(carried.front());
    // The stretches of the section between the two heights (linear along
    // each segment), with which of their points are the profile's own.
    struct Run {
        std::vector<Point3d> points;
        std::vector<bool> own;
    };
    std::vector<Run> runs;
    bool open = false;
    const auto at = [](const Point3d& a, const Point3d& b, double u) {
        return Point3d{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)};
    };
    for (size_t i = 0; i + 1 < carried.size(); ++i) {
        const Point3d &a = carried[i], &b = carried[i + 1];
        const double ha = Dot(a, d), hb = Dot(b, d);
        double u0 = 0.0, u1 = 1.0;
        if (ha != hb) {
            double lo = (h0 - ha) / (hb - ha), hi = (h1 - ha) / (hb - ha);
            if (lo > hi) std::swap(lo, hi);
            u0 = std::max(u0, lo);
            u1 = std::min(u1, hi);
        } else if (ha < h0 || ha > h1) {
            u1 = -1.0;
        }
        if (u0 > u1) {
            open = false;
            continue;
        }
        if (!open || u0 > 0.0) {
            runs.emplace_back();
            runs.back().points.push_back(at(a, b, u0));
            runs.back().own.push_back(u0 == 0.0);
        }
        runs.back().points.push_back(at(a, b, u1));
        runs.back().own.push_back(u1 == 1.0);
        open = u1 >= 1.0;
    }
    // The chords of the profile's polyline sag inside the band: a stretch
    // of their section is a crossing only where it holds a point of the
    // profile itself whose ruling reaches clear through the plane on both
    // sides (its ends deeper than the tolerance). Stretches not so settled
    // are left to the meshes.
    bool touches = false, unsettled = false;
    const double slope = std::fabs(nd);
    for (const Run& run : runs) {
        if (run.points.size() < 2) continue;
        Polyline3d section(run.points, false);
        const double m = double(run.points.size() - 1);
        std::vector<ParamInterval> inside, boundary;
        other.ClassifyCurve(section, nullptr, inside, boundary);
        for (const ParamInterval& i : inside) {
            for (size_t k = 0; k < run.points.size(); ++k) {
                const double u = double(k) / m;
                if (!run.own[k] || !(i.lo < u && u < i.hi)) continue;
                const double t = Dot(run.points[k], d);
                if (slope * std::min(t - c0, c1 - t) > 2.0 * tol &&
                    ClearlyInside(other, run.points[k], tol))
                    return 1;
            }
            Point3d a, mid, b;
            section.Evaluate(a, i.lo);
            section.Evaluate(mid, 0.5 * (i.lo + i.hi));
            section.Evaluate(b, i.hi);
            if (std::sqrt(DistanceSquared(a, mid)) + std::sqrt(DistanceSquared(mid, b)) > tol)
                unsettled = true;
        }
        touches = touches || !inside.empty() || !boundary.empty();
        // A run cut at a cap's height ends on the band's rim: within the
        // tolerance of the face, the two rims meet there, where the chords'
        // sag tells no side of the face's rim and the exact section does.
        for (const size_t k : {size_t(0), run.points.size() - 1})
            if (!run.own[k] && NearPlaneFace(other, run.points[k], tol)) unsettled = true;
    }
    // The chords cut off the profile's bulge between two vertices, where a
    // cap's rim through the plane by a few tolerances shows in no vertex of
    // theirs. The section's height turns at exact points of the profile: one
    // inside the plane face with its ruling through the plane on both sides
    // beyond the tolerance is a crossing.
    std::vector<Point3d> turns;
    SectionHeightTurns(static_cast<const BSplineCurve3d&>(*surface->profile), d, other.plane,
                       turns);
    for (const Point3d& p : turns) {
        const double t = Dot(p, d);
        if (slope * std::min(t - c0, c1 - t) > tol && ClearlyInside(other, p, tol)) return 1;
    }
    // A stretch of the chords' section inside the face that no point of the
    // profile's own settles: the band's exact section decides, a touch where
    // it comes within the tolerance of the face.
    const auto& exact = static_cast<const BSplineCurve3d&>(*surface->profile);
    if (unsettled) {
        if (SectionReach(exact, d, other, c0, c1, slope) > 2.0 * tol) return 1;
        return reportTouching && SectionReach(exact, d, other, c0, c1, 1.0) > -tol ? 1 : 0;
    }
    if (reportTouching && touches) return 1;
    // The exact section bulges past the chords' by their sag: a sliver of it
    // through the face's rim, thinner than that, leaves no stretch of the
    // chords' section in the face at all.
    if (SectionReach(exact, d, other, c0, c1, slope) > 2.0 * tol) return 1;
    return -1;
}

int ExtrudeFace::IntersectPlaneSection(PlaneFace& other, bool reportTouching,
                                       std::vector<Edge3d*>* pieces) {
    // The band meets a plane aslant its rulings only on the section, an
    // exact ellipse. Each ruling runs between the caps' heights c0 and c1
    // and crosses the plane at its section point's height h, so its two
    // ends lie |n.d| (h - c0) and |n.d| (c1 - h) from the plane.
    const Vector3d& d = unitDirection;
    Plane3d caps[2];
    ObliqueSection section;
    if (!BandCaps(caps) || !CutObliquely(*surface->profile, d, other.plane, section)) return -1;
    const auto height = [&d](const Plane3d& p) { return Dot(p.normal, d) < 0.0 ? -p.d : p.d; };
    const double tol = tolerance3d.linear;
    const double c0 = std::min(height(caps[0]), height(caps[1]));
    const double c1 = std::max(height(caps[0]), height(caps[1]));
    // The heights along a ruling within the tolerance of the plane.
    const double reach = tol / std::fabs(Dot(other.plane.normal, d));
    // A crossing needs the ruling through on both sides beyond the
    // tolerance; a touch, its end within the tolerance. A section no ruling
    // crosses deep enough is still followed for the touches by the rims.
    using Intervals = vexil::detail::Lent<std::vector<ParamInterval>>;
    const Intervals deepList, reachedList;
    auto &deep = *deepList, &reached = *reachedList;
    HeightIntervals(section, c0 + reach, c1 - reach, deep);
    HeightIntervals(section, c0 - reach, c1 + reach, reached);
    if (reached.empty()) return 0;
    // The section classified on the plane face, keeping its points of
    // contact with the boundary (a touch, no interval).
    Ellipse3d& curve = section.ellipse;
    EventMap events;
    other.CollectEvents(curve, nullptr, events);
    int state = WalkUnknown;
    if (!events.empty()) {
        const int first = events.begin()->second;
        if (first == EventEndAtEnter || first == EventEndAtLeave) state = WalkOnBoundary;
    }
    const Intervals insideList, boundaryList, outsideList;
    auto &inside = *insideList, &boundary = *boundaryList, &outside = *outsideList;
    if (!EventsToIntervals(other, curve, events, 0.0, curve.Period(), state, inside, boundary,
                           outside)) {
        // The boundary's hits do not pair up (a tangency taken as one
        // crossing): each stretch between two hits is judged at its middle.
        inside.clear();
        boundary.clear();
        StretchesInside(other, curve, events, inside);
    }
    const Intervals commonList;
    auto& common = *commonList;
    bool crossing = false;
    if (IntersectIntervalLists(inside, deep, &common, false)) {
        // A stretch no deeper in the plane face than its rim's reach of the
        // tolerance only touches it; its points (the exact ellipse's) tell,
        // not the interval, which a tangency taken as a crossing stretches.
        for (const ParamInterval& i : common) {
            for (int k = 1; k <= kStretchSamples && !crossing; ++k) {
                Point3d m;
                curve.Evaluate(m, i.lo + (i.hi - i.lo) * double(k) / double(kStretchSamples + 1));
                crossing = ClearlyInside(other, m, tol);
            }
            if (crossing) break;
        }
    }
    bool touching = false;
    if (!crossing) {
        // A section point up to the reach beyond a cap lies on the plane,
        // its ruling's end within the tolerance of the plane: the band
        // touches the face only where that end is near the face itself (the
        // face's rim may pass between the two, far from the band).
        const auto rimNear = [&](double s) {
            Point3d p;
            curve.Evaluate(p, s);
            const double h = Dot(p, d);
            const double beyond = h - std::clamp(h, c0, c1);
            if (std::fabs(beyond) <= tol) return true;
            Point3d e{p.x - beyond * d.x, p.y - beyond * d.y, p.z - beyond * d.z};
            return NearPlaneFace(other, e, tol);
        };
        const auto stretchNear = [&](const std::vector<ParamInterval>& list) {
            const Intervals metList;
            auto& met = *metList;
            if (!IntersectIntervalLists(list, reached, &met, false)) return false;
            for (const ParamInterval& i : met)
                for (int k = 0; k <= kStretchSamples + 1; ++k)
                    if (rimNear(i.lo + (i.hi - i.lo) * double(k) / double(kStretchSamples + 1)))
                        return true;
            return false;
        };
        touching = stretchNear(inside) || stretchNear(boundary);
        // Any meeting with the boundary (a touch leaves no interval).
        for (const auto& [s, code] : events)
            for (const ParamInterval& i : reached)
                if (!touching && i.lo <= s && s <= i.hi && rimNear(s)) touching = true;
    }
    if (touching && !reportTouching) {
        // Where the section only touches the face next to a rim, a corner or
        // an edge of either part may still pass through the other's solid in
        // the wedge there, deeper than the tolerance: every depth judged on
        // the section keeps clear of the rims that bound it.
        crossing =
            EdgeRunsThroughSolid(other, *this, tol) || EdgeRunsThroughSolid(*this, other, tol);
        touching = false;
    }
    if (pieces && (crossing || touching)) {
        common.clear();
        IntersectIntervalLists(inside, reached, &common, false);
        IntersectIntervalLists(boundary, reached, &common, false);
        std::vector<std::unique_ptr<Edge3d>> made;
        curve.MakeEdges(common, made);
        for (auto& e : made) pieces->push_back(e.release());
    }
    return crossing || touching ? 1 : 0;
}

uint8_t ExtrudeFace::ByFieldOrEdges(InstSetFace& other, bool reportTouching,
                                    std::vector<Edge3d*>* pieces) {
    if (vexil::detail::FacesApart(*this, other)) return 0;
    // Each mesh strays from its face by at most the chords' reach: meshes
    // farther apart than both reaches and the tolerance hold apart faces,
    // and spare the field its grid.
    if (record && other.record) {
        DistanceResult r;
        r.status = vexil::kDistanceNoneBelowLimit;
        const double limit =
            tolerance3d.linear + 2.0 * vexil::detail::PolishReach(*this, other);
        record->MeshDistance(placement, other.record, other.placement, limit, r);
        if (r.status == vexil::kDistanceNoneBelowLimit) return 0;
    }
    if (IntersectNearByField(&other, reportTouching, pieces) != 0) return 1;
    // A crossing shallower than the zero curves' chords next to a boundary
    // (a band's corner through a bore's wall) shows as an edge of one face
    // piercing the other.
    if (pieces) return 0;
    return vexil::detail::EdgeCrossesFace(*this, other) ||
                   vexil::detail::EdgeCrossesFace(other, *this)
               ? 1
               : 0;
}

uint8_t ExtrudeFace::IntersectCylinderFace(CylinderFace& other, bool reportTouching,
                                           std::vector<Edge3d*>* pieces) {
    Plane3d q;
    const Vector3d& d = unitDirection;
    const Line3d& axis = other.cylinder.axis;
    if (!surface || !ProfilePlane(*surface->profile, q, d))
        return CollideTriangleTrees(&other) ? 1 : 0;
    if (!Parallel(axis.direction, d)) {
        if (const int r = IntersectTubeAslant(other, reportTouching); r >= 0) return uint8_t(r);
        // A tube nearly along the rulings (or not a plain tube): the meshes'
        // chords hide a touch of two nearly parallel ruled surfaces.
        return ByFieldOrEdges(other, reportTouching, pieces);
    }
    // A plain band between two copies of the profile: its caps bound every
    // ruling line.
    Plane3d caps[2];
    const bool useCaps = BandCaps(caps);
    const Circle3d section(axis.origin, axis.direction, other.cylinder.radius);
    const Curve3d& profile = *surface->profile;
    std::vector<RulingPoint> contacts;
    const auto add = [&contacts, &section](double angle, bool tangent) {
        Point3d p;
        section.Evaluate(p, angle);
        contacts.push_back({p, tangent});
    };
    if (profile.GetKind() == CurveEllipse) {
        CircleEllipse3d ce(section, static_cast<const Ellipse3d&>(profile));
        ce.IntersectCoplanar(section, static_cast<const Ellipse3d&>(profile));
        if (!ce.coincident)
            for (int32_t i = 0; i < ce.count; ++i)
                if (reportTouching || ce.kinds[size_t(i)] == CurveHitCrossing)
                    add(ce.paramsA[size_t(i)], ce.kinds[size_t(i)] == CurveHitTouching);
    } else if (profile.GetKind() == CurveBSpline) {
        CircleBSpline3d cb;
        cb.IntersectInPlane(section, static_cast<const BSplineCurve3d&>(profile));
        for (int32_t i = 0; i < cb.count; ++i)
            add(cb.paramsA[size_t(i)], cb.kinds[size_t(i)] == CurveHitTouching);
    } else {
        return CollideTriangleTrees(&other) ? 1 : 0;
    }
    return MeetOnRulings(
        contacts, d, reportTouching, pieces,
        [&other](Line3d& ruling, std::vector<ParamInterval>& ins) {
            std::vector<ParamInterval> bnd;
            return other.ClassifyCurve(ruling, nullptr, ins, bnd);
        },
        [this, useCaps, &caps](const Line3d& ruling, std::vector<ParamInterval>& own) {
            if (!useCaps) return ClassifyRulingLine(ruling, own);
            double t1 = 0.0, t2 = 0.0;
            if (CapCrossing(caps[1], ruling, t2) && CapCrossing(caps[0], ruling, t1) &&
                std::fabs(t1 - t2) > kCapGap)
                own.push_back({std::min(t1, t2), std::max(t1, t2)});
            return true;
        });
}

int ExtrudeFace::IntersectTubeAslant(CylinderFace& other, bool reportTouching) {
    Plane3d caps[2];
    BandTube pair;
    const Curve3d* profile = surface ? surface->profile.get() : nullptr;
    if (!profile || !BandCaps(caps) || !TubeOf(other, pair.tube)) return -1;
    double u0 = 0.0, u1 = vexil::detail::kTwoPi;
    int samples = kRulingSamples;
    if (profile->GetKind() == CurveBSpline) {
        const auto& b = static_cast<const BSplineCurve3d&>(*profile);
        if (!(b.rangeStart < b.rangeEnd)) return -1;
        u0 = b.rangeStart;
        u1 = b.rangeEnd;
        samples = std::max(samples, kSamplesPerSpan * int(b.controlPoints.size()));
    } else if (profile->GetKind() != CurveEllipse) {
        return -1;
    }
    const Vector3d& d = unitDirection;
    const double da = Dot(d, pair.tube.axis);
    if (!(1.0 - da * da >= kAslant * kAslant)) return -1;
    const auto height = [&d](const Plane3d& p) { return Dot(p.normal, d) < 0.0 ? -p.d : p.d; };
    pair.profile = profile;
    pair.d = d;
    pair.c0 = std::min(height(caps[0]), height(caps[1]));
    pair.c1 = std::max(height(caps[0]), height(caps[1]));
    pair.tol = tolerance3d.linear;
    // The rulings nearest the face, and those reaching deepest into its
    // solid, each where the sampled values are least, refined.
    std::vector<double> at;
    SampledLeasts([&pair](double u) { return pair.Gap(pair.At(u)); }, u0, u1, samples, at);
    if (!reportTouching)
        SampledLeasts([&pair](double u) { return -pair.Reach(pair.At(u)); }, u0, u1, samples,
                      at);
    bool near = false;
    for (const double u : at) {
        const RulingView v = pair.At(u);
        if (!reportTouching && pair.Deep(v)) return 1;
        near = near || pair.Near(v);
    }
    return reportTouching && near ? 1 : 0;
}

bool ExtrudeFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (!other || !other->record || other->record->GetSurfaceType() != SurfaceExtrusion)
        return false;
    auto* g = dynamic_cast<ExtrudeFace*>(other);
    Plane3d q, qg;
    if (!g || !surface || !g->surface || !Parallel(unitDirection, g->unitDirection) ||
        !ProfilePlane(*surface->profile, q, unitDirection) ||
        !ProfilePlane(*g->surface->profile, qg, g->unitDirection))
        return false;
    BSplineCurve2d mine, theirs;
    Transform3d t;
    if (!FlatProfiles(*this, q, *g, mine, theirs, t)) return false;
    if (!mine.IsCoincident(theirs, &tolerance2d)) return false;
    if (sameOrientation) {
        // The normals follow profile tangent x direction and the senses:
        // a profile or a direction running the other way turns them too.
        const Unrolled chart(*surface, unitDirection, q, tolerance3d.linear);
        const bool alike = ChartTurning(*this, chart, unitDirection) ==
                           ChartTurning(*g, chart, unitDirection);
        const bool sensesEqual = record->GetSense() == g->record->GetSense();
        *sameOrientation = alike == sensesEqual;
    }
    return true;
}

void ExtrudeFace::MapBoundaryTo2d(InstSetFace* frameFace,
                                  std::vector<std::unique_ptr<Edge2d>>& out) {
    auto* frame = dynamic_cast<ExtrudeFace*>(frameFace);
    Plane3d q;
    if (!frame || !frame->surface || !surface ||
        !ProfilePlane(*frame->surface->profile, q, frame->unitDirection))
        return;
    const Unrolled chart(*frame->surface, frame->unitDirection, q, tolerance3d.linear);
    const bool flip = ChartTurning(*this, chart, frame->unitDirection) < 0;
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        const size_t first = out.size();
        UnrollEdge(*this, chart, *edges[i], out);
        // Region on the left in the chart: the edge's sense in its loop, and
        // the loop's turning in this chart.
        const bool reverse = (EdgeSense(i) == 1) != flip;
        for (size_t k = first; k < out.size(); ++k) {
            if (reverse) out[k]->Reverse();
            out[k]->id = 0;
        }
    }
    // The loops cut at the seam are closed along both of its sides, so that
    // the region test sees whole loops.
    if (chart.period > 0.0)
        for (const double x : {0.0, chart.period}) {
            Line2d seam = vexil::detail::SeamLine(x);
            CloseAlongSeam(seam, out);
        }
}

void ExtrudeFace::ClipPolyline(Polyline3d& polyline, Surface3d*,
                               std::vector<ParamInterval>& inside) {
    if (polyline.points.empty() || !surface || !surface->profile) return;
    if (record && record->boundaryEdges.empty()) {
        inside.push_back({0.0, 1.0});
        return;
    }
    const Chart* prepared = PrepareChart();
    if (!prepared || prepared->region.empty()) return;
    const Unrolled& chart = *prepared->unrolled;
    // Work lists lent by the thread: a face pair's field test classifies
    // every zero curve here.
    using vexil::detail::Lent;
    const Lent<std::vector<Edge2d*>> regionList;
    const Lent<std::vector<Point2d>> imageList, shiftedList;
    const Lent<std::vector<ParamInterval>> foundList, partList;
    std::vector<Edge2d*>& region = *regionList;
    for (const auto& e : prepared->region) region.push_back(e.get());
    // The images, kept continuous across the seam: a curve running round a
    // closed profile leaves the chart on one side and comes back on the
    // other, so the region is met one period on as well.
    std::vector<Point2d>& image = *imageList;
    image.reserve(polyline.points.size() + 1);
    for (const Point3d& p : polyline.points) image.push_back(chart.Image(p));
    if (polyline.closed) image.push_back(image.front());
    const double period = chart.period;
    double lo = image.front().x, hi = lo;
    for (size_t i = 1; i < image.size(); ++i) {
        if (period > 0.0) {
            while (image[i].x - image[i - 1].x > period / 2) image[i].x -= period;
            while (image[i].x - image[i - 1].x < -period / 2) image[i].x += period;
        }
        lo = std::min(lo, image[i].x);
        hi = std::max(hi, image[i].x);
    }
    std::vector<ParamInterval>& found = *foundList;
    const int k0 = period > 0.0 ? int(std::floor(lo / period)) : 0;
    const int k1 = period > 0.0 ? int(std::floor(hi / period)) : 0;
    for (int k = k0; k <= k1; ++k) {
        std::vector<Point2d>& shifted = *shiftedList;
        shifted.assign(image.begin(), image.end());
        for (Point2d& p : shifted) p.x -= double(k) * period;
        Polyline2d flat(shifted, false);
        const bool startsInside = PointInRegion2d(flat.points.front(), region, nullptr);
        std::vector<ParamInterval>& part = *partList;
        ClipPolylineToRegion(region, flat, startsInside, part);
        found.insert(found.end(), part.begin(), part.end());
    }
    // The copies' pieces meet at the seam: one interval each.
    std::sort(found.begin(), found.end(),
              [](const ParamInterval& a, const ParamInterval& b) { return a.lo < b.lo; });
    for (const ParamInterval& i : found) {
        if (!inside.empty() && i.lo <= inside.back().hi + kSeamSlack)
            inside.back().hi = std::max(inside.back().hi, i.hi);
        else
            inside.push_back(i);
    }
}

bool ExtrudeFace::CastAxisRay(const Point3d& origin, int direction,
                              std::vector<AxisRayHit>& hits) {
    // The mesh's chords cut inside the band: a point between them and the
    // band, as near a wall as a part resting on it puts it, would be taken
    // for outside. The band is crossed where the ray, carried along the
    // rulings into the profile's plane, crosses the profile.
    const Vector3d& e = AxisDirections[direction];
    const Vector3d& d = unitDirection;
    Plane3d q;
    if (!surface || !surface->profile || !ProfilePlane(*surface->profile, q, d))
        return CastAxisRayOnTree(origin, direction, hits);
    const Curve3d& profile = *surface->profile;
    const double md = Dot(q.normal, d);
    if ((profile.GetKind() != CurveEllipse && profile.GetKind() != CurveBSpline) ||
        !(std::fabs(md) >= kDirectionTolerance))
        return CastAxisRayOnTree(origin, direction, hits);
    // A ray along the rulings crosses no band.
    if (IsParallel(e, d)) return false;
    const double lift = (q.d - Dot(q.normal, origin)) / md;
    const Point3d start{origin.x + lift * d.x, origin.y + lift * d.y, origin.z + lift * d.z};
    const double ed = Dot(q.normal, e) / md;
    Vector3d w{e.x - ed * d.x, e.y - ed * d.y, e.z - ed * d.z};
    const double speed = Normalize(w);
    if (!(speed > 0.0)) return false;
    const Line3d trace(start, w);
    std::unique_ptr<CurveCurveIntersector> crossings;
    if (profile.GetKind() == CurveEllipse) {
        auto c = std::make_unique<LineEllipse3d>(trace, static_cast<const Ellipse3d&>(profile), 1,
                                                 &tolerance3d);
        c->Compute();
        crossings = std::move(c);
    } else {
        crossings =
            std::make_unique<LineBspline3d>(trace, static_cast<const BSplineCurve3d&>(profile), q);
    }
    const size_t before = hits.size();
    for (int32_t i = 0; i < crossings->count; ++i) {
        // A tangent line meets the band without passing through it.
        if (crossings->kinds[size_t(i)] == CurveHitTouching) continue;
        const double t = crossings->paramsA[size_t(i)] / speed;
        if (!(t > 0.0)) continue;
        Point3d foot;
        trace.Evaluate(foot, crossings->paramsA[size_t(i)]);
        const Point3d at{origin.x + t * e.x, origin.y + t * e.y, origin.z + t * e.z};
        // Within the band's heights: its ruling there, classified.
        std::vector<ParamInterval> along;
        if (!ClassifyRulingLine(Line3d(foot, d), along)) continue;
        const double h = Dot(vexil::detail::Minus(at, foot), d);
        for (const ParamInterval& k : along)
            if (k.lo <= h && h <= k.hi) {
                hits.push_back({at, nullptr});
                break;
            }
    }
    return hits.size() > before;
}

namespace vexil::detail {
InstSetFace* MakeExtrudeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new ExtrudeFace(record, placement, box);
}
}  // namespace vexil::detail
