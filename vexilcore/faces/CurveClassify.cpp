#include "faces/CurveClassify.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/InstSetFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Circle2d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/SideCode.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsLine2d.h"
#include "intersect/LineLine3d.h"
#include "intersect/LinePoint3d.h"
#include "intersect/LinePolyline2d.h"
#include "intersect/LineRound3d.h"
#include "intersect/RoundRound3d.h"

namespace {
using vexil::detail::ToleranceRatio;
using vexil::detail::UnitOfSize;
constexpr double kTwoPi = 6.283185307179586;
// Slacks stated at the default tolerance and unit size: a closed curve's
// full period (a parameter), and the product of two heights over an
// ellipse's plane that counts as a crossing (a squared length).
constexpr double kFullPeriod = 1e-9;
constexpr double kCrossingHeights = 1e-10;
// Samples of a stretch of a closed curve judged on its own, and the
// halvings that find where it changes sides.
constexpr int kStretchSamples = 16;
constexpr int kStretchHalvings = 40;
// A polyline edge's end segment less this share of the parameter is where a
// chart hit counts as near that end; a crossing taken at an end vertex sits
// this far inside it (both parameters at unit speed).
constexpr double kEndShare = 1e-6;
constexpr double kEndInset = 1e-7;
// The full-period slack on c's parameter: angles run at the radius.
double FullPeriodSlack(const Curve3d& c) {
    double speed = 1.0;
    if (c.GetKind() == CurveCircle) speed = static_cast<const Circle3d&>(c).radius;
    if (c.GetKind() == CurveEllipse) speed = static_cast<const Ellipse3d&>(c).semiMajor;
    return kFullPeriod * ToleranceRatio() / UnitOfSize(speed);
}

double WrapPeriodic(double t, double period, double tol) {
    // One exact remainder: steps of a period stop moving a value far
    // larger than it (its spacing there is coarser than the period).
    if (period > 0.0 && std::isfinite(t) && (t < 0.0 || t > period)) {
        t = std::fmod(t, period);
        if (t < 0.0) t += period;
    }
    if (std::fabs(t) < tol) t = period;
    return t;
}

EventMap::iterator FindNear(EventMap& events, double t, double tol) {
    for (auto it = events.begin(); it != events.end(); ++it)
        if (std::fabs(it->first - t) < tol) return it;
    return events.end();
}

// Whether a hit the intersector took for a crossing only grazes the edge:
// two curves meeting at an angle theta with relative curvature k stay
// within theta^2 / (2 k) of each other between that hit and the one where
// they part again, so below the tolerance the curve runs along the edge
// there and touches it (a tangency of two ellipses comes back as one such
// point: one crossing would leave a closed curve on the wrong side for the
// rest of its period).
bool OnlyGrazes(InstSetFace& face, const Curve3d& curve, const Curve3d& edge, double tC, double tE,
                double tol) {
    Point3d p;
    Vector3d dC, d2C, dE, d2E, n, across;
    if (!curve.Derivatives(tC, &p, &dC, &d2C) || !edge.Derivatives(tE, nullptr, &dE, &d2E))
        return false;
    const double vc2 = Dot(dC, dC), ve2 = Dot(dE, dE);
    if (!(vc2 > 0.0) || !(ve2 > 0.0) || !face.NormalAt(p, n)) return false;
    Cross(n, dC, across);
    if (Normalize(across) == 0.0) return false;
    const double sine = Dot(across, dE) / std::sqrt(ve2);
    const double bend = std::fabs(Dot(across, d2C) / vc2 - Dot(across, d2E) / ve2);
    return std::isfinite(sine) && sine * sine <= 2.0 * bend * tol;
}

// Stores a merged code, dropping the event when it cancelled.
void StoreMerged(EventMap& events, EventMap::iterator at, int code) {
    if (code == EventRemoved)
        events.erase(at);
    else
        at->second = code;
}
}  // namespace

void AddEvent(double t, bool periodic, double period, int code, EventMap& events,
              const Tolerance* tolerance) {
    const double tol = tolerance->linear;
    if (periodic) t = WrapPeriodic(t, period, tol);
    const auto at = FindNear(events, t, tol);
    if (at == events.end()) {
        events.emplace(t, code);
        return;
    }
    int e = at->second;
    if (code == EventEndEnter || code == EventEndLeave) {
        const bool enter = code == EventEndEnter;
        if (e == EventEndEnter || e == EventEndLeave) {
            if (e == code)
                e = enter ? EventEnter : EventLeave;
            else
                e = EventTouch;
        } else if (e == EventStretchStart) {
            e = enter ? EventStartAtEnter : EventStartAtLeave;
        } else if (e == EventStretchEnd) {
            e = enter ? EventEndAtEnter : EventEndAtLeave;
        }
    } else if (code == EventStretchStart || code == EventStretchEnd) {
        const bool start = code == EventStretchStart;
        if (e == EventEndEnter) {
            e = start ? EventStartAtEnter : EventEndAtEnter;
        } else if (e == EventEndLeave) {
            e = start ? EventStartAtLeave : EventEndAtLeave;
        } else if ((e == EventStretchStart || e == EventStretchEnd) && e != code) {
            // A stretch that ends where another starts runs on.
            events.erase(at);
            return;
        }
    }
    StoreMerged(events, at, e);
}

void AppendInterval(int state, double a, double b, std::vector<ParamInterval>& inside,
                    std::vector<ParamInterval>& boundary, std::vector<ParamInterval>& outside) {
    const ParamInterval piece{std::min(a, b), std::max(a, b)};
    if (state == WalkInside)
        inside.push_back(piece);
    else if (state == WalkOnBoundary)
        boundary.push_back(piece);
    else if (state == WalkOutside)
        outside.push_back(piece);
}

bool EventsToIntervals(InstSetFace& face, const Curve3d& curve, const EventMap& events,
                       double start, double end, int initialState,
                       std::vector<ParamInterval>& inside, std::vector<ParamInterval>& boundary,
                       std::vector<ParamInterval>& outside) {
    int s = initialState;
    double prev = start;
    int error = 0;
    // A closed curve walked from an unknown state ends in the state it
    // began in; a hit missed or taken for a crossing (a tangency at a
    // chord's vertex) leaves it in the other one.
    int first = WalkUnknown;
    // The widest gap between touches: the state of a closed curve is read
    // at its middle, away from every event.
    double f = start, h = start, g = start;
    const auto widen = [&](double x) {
        if (x - g > h - f) {
            f = std::min(g, x);
            h = std::max(g, x);
        }
        g = x;
    };
    const auto decide = [&]() {
        Point3d p;
        curve.Evaluate(p, 0.5 * (f + h));
        s = face.ContainsPoint(p) ? WalkInside : WalkOutside;
    };
    for (const auto& [x, code] : events) {
        switch (code) {
            case EventEnter:
            case EventLeave:
                if (s == WalkOnBoundary) {
                    error = 4;
                } else if ((code == EventEnter && s == WalkInside) ||
                           (code == EventLeave && s == WalkOutside)) {
                    error = 6;
                } else {
                    if (s == WalkUnknown) {
                        decide();
                        first = s;
                    }
                    AppendInterval(s, prev, x, inside, boundary, outside);
                    s = code == EventEnter ? WalkInside : WalkOutside;
                }
                break;
            case EventTouch:
                widen(x);
                continue;  // prev stays
            case EventEndEnter:
            case EventEndLeave:
                error = 3;
                break;
            case EventStretchStart:
                s = WalkOnBoundary;
                break;
            case EventStretchEnd:
                if (s != WalkOnBoundary) error = 3;
                boundary.push_back({std::min(prev, x), std::max(prev, x)});
                break;
            case EventStartAtEnter:
            case EventStartAtLeave:
                if (s == WalkOnBoundary) {
                    error = 1;
                } else {
                    if (s == WalkUnknown) decide();
                    AppendInterval(s, prev, x, inside, boundary, outside);
                    s = WalkOnBoundary;
                }
                break;
            case EventEndAtEnter:
            case EventEndAtLeave:
                if (s != WalkOnBoundary) {
                    error = 2;
                } else {
                    boundary.push_back({std::min(prev, x), std::max(prev, x)});
                    s = code == EventEndAtLeave ? WalkOutside : WalkInside;
                }
                break;
            default:
                break;
        }
        prev = x;
    }
    if ((initialState != WalkUnknown && s != initialState) || error != 0) return false;
    if (first != WalkUnknown && s != first) return false;
    if (s == WalkUnknown) {
        widen(end);
        decide();
    }
    AppendInterval(s, prev, end, inside, boundary, outside);
    return true;
}

std::unique_ptr<CurveCurveIntersector> MakeCurveIntersector(const Curve3d& a, const Curve3d& b,
                                                            InstSetFace& face) {
    const int kind = face.record ? face.record->GetSurfaceType() : 0;
    const Tolerance* tol = &face.tolerance3d;
    const int ka = a.GetKind(), kb = b.GetKind();
    if (ka == CurveLine) {
        const auto& line = static_cast<const Line3d&>(a);
        switch (kb) {
            case CurveLine:
                return std::make_unique<LineLine3d>(line, static_cast<const Line3d&>(b), tol);
            case CurveCircle:
                return std::make_unique<LineCircle3d>(line, static_cast<const Circle3d&>(b), kind,
                                                      tol);
            case CurveEllipse:
                return std::make_unique<LineEllipse3d>(line, static_cast<const Ellipse3d&>(b),
                                                       kind, tol);
            case CurvePoint:
                return std::make_unique<LinePoint3d>(line, static_cast<const PointCrv3d&>(b));
            default:
                break;
        }
    } else if (ka == CurveCircle) {
        const auto& circle = static_cast<const Circle3d&>(a);
        switch (kb) {
            case CurveCircle:
                return std::make_unique<CircleCircle3d>(circle, static_cast<const Circle3d&>(b),
                                                        kind, tol);
            case CurveEllipse:
                return std::make_unique<CircleEllipse3d>(circle, static_cast<const Ellipse3d&>(b),
                                                         kind, tol);
            case CurvePoint:
                return std::make_unique<CirclePoint3d>(circle, static_cast<const PointCrv3d&>(b));
            default:
                break;
        }
    } else if (ka == CurveEllipse) {
        const auto& ellipse = static_cast<const Ellipse3d&>(a);
        if (kb == CurveEllipse)
            return std::make_unique<EllipseEllipse3d>(ellipse, static_cast<const Ellipse3d&>(b),
                                                      kind, tol);
        if (kb == CurvePoint)
            return std::make_unique<EllipsePoint3d>(ellipse, static_cast<const PointCrv3d&>(b));
    } else if (ka == CurvePolyline) {
        if (kb == CurvePolyline)
            return face.IntersectPolylines(static_cast<const Polyline3d&>(a),
                                           static_cast<const Polyline3d&>(b));
        if (kb == CurvePoint) return std::make_unique<PolylinePoint3d>();
        return nullptr;
    }
    if (ka <= CurveEllipse && kb == CurvePolyline)
        return face.IntersectCurvePolyline(a, static_cast<const Polyline3d&>(b));
    return nullptr;
}

namespace {
// Whether the events are hits at points: crossings, touches and ends of
// edges (a curve through a corner whose hit on the other edge there fell
// outside that edge's range leaves one end alone), with no stretch along
// the boundary.
bool OnlyCrossings(const EventMap& events) {
    for (const auto& e : events)
        if (e.second != EventEnter && e.second != EventLeave && e.second != EventTouch &&
            e.second != EventEndEnter && e.second != EventEndLeave)
            return false;
    return true;
}
}  // namespace

void StretchesInside(InstSetFace& face, const Curve3d& curve, const EventMap& events,
                     std::vector<ParamInterval>& inside) {
    const double tolerance = face.tolerance3d.linear;
    const double period = curve.Period();
    // Cuts at the hits and at the start of the period.
    std::vector<double> at{0.0};
    for (const auto& e : events)
        if (e.first > 0.0 && e.first < period) at.push_back(e.first);
    at.push_back(period);
    const auto holds = [&](double t) {
        Point3d p;
        curve.Evaluate(p, t);
        return face.ContainsPoint(p);
    };
    // Where the curve goes from in (at lo) to out (at hi) or back.
    const auto change = [&](double lo, double hi) {
        const bool in = holds(lo);
        for (int k = 0; k < kStretchHalvings; ++k) {
            const double m = 0.5 * (lo + hi);
            (holds(m) == in ? lo : hi) = m;
        }
        return 0.5 * (lo + hi);
    };
    // A lost hit leaves a stretch partly in, mostly next to a hit found
    // (two edges' hits merged at a corner): each stretch is sampled at
    // steps doubling from both its ends (from about the tolerance) and
    // evenly between, and where its samples change sides the change is
    // found by halving.
    Vector3d d1;
    curve.Derivatives(0.0, nullptr, &d1, nullptr);
    const double speed = Length(d1);
    const double least = speed > 0.0 ? tolerance / speed : 1e-9 * period;
    std::vector<ParamInterval> found;
    std::vector<double> ts;
    for (size_t i = 0; i + 1 < at.size(); ++i) {
        const double a = at[i], b = at[i + 1];
        if (!(b > a)) continue;
        ts.clear();
        for (double e = least; e < 0.5 * (b - a); e *= 2.0) {
            ts.push_back(a + e);
            ts.push_back(b - e);
        }
        for (int k = 0; k < kStretchSamples; ++k)
            ts.push_back(a + (b - a) * (k + 0.5) / kStretchSamples);
        std::sort(ts.begin(), ts.end());
        double start = a, prev = ts.front();
        bool in = holds(prev);
        for (size_t k = 1; k < ts.size(); ++k) {
            const double t = ts[k];
            const bool here = holds(t);
            if (here != in) {
                const double c = change(prev, t);
                if (in) found.push_back({start, c});
                start = c;
                in = here;
            }
            prev = t;
        }
        if (in) found.push_back({start, b});
    }
    // Stretches that meet at a cut run on.
    for (const ParamInterval& f : found) {
        if (!inside.empty() && inside.back().hi == f.lo)
            inside.back().hi = f.hi;
        else
            inside.push_back(f);
    }
}

bool InstSetFace::ClassifyCurve(Curve3d& curve, Surface3d* other,
                                std::vector<ParamInterval>& inside,
                                std::vector<ParamInterval>& boundary) {
    if (curve.GetKind() == CurvePoint) return ClassifyPoint(curve, inside, boundary);
    if (curve.GetKind() == CurvePolyline) {
        ClipPolyline(static_cast<Polyline3d&>(curve), other, inside);
        return true;
    }
    EventMap events;
    CollectEvents(curve, other, events);
    double start = -std::numeric_limits<double>::max();
    double end = std::numeric_limits<double>::max();
    int state = WalkOutside;
    if (curve.IsPeriodic()) {
        start = 0.0;
        end = curve.Period();
        state = WalkUnknown;
        if (!events.empty()) {
            const int first = events.begin()->second;
            // A stretch along the boundary that wraps past the period.
            if (first == EventEndAtEnter || first == EventEndAtLeave) state = WalkOnBoundary;
        }
    }
    const vexil::detail::Lent<std::vector<ParamInterval>> outsideList;
    const bool paired =
        EventsToIntervals(*this, curve, events, start, end, state, inside, boundary, *outsideList);
    if (paired || !curve.IsPeriodic() || !OnlyCrossings(events)) return paired;
    // The hits do not pair up round the closed curve: each stretch between
    // two of them is judged at its middle instead.
    inside.clear();
    boundary.clear();
    StretchesInside(*this, curve, events, inside);
    return true;
}

void InstSetFace::CollectEvents(Curve3d& curve, Surface3d* other, EventMap& events) {
    BuildEdges();
    const bool coneLine =
        record && record->GetSurfaceType() == SurfaceCone && curve.GetKind() == CurveLine;
    for (size_t i = 0; i < edges.size(); ++i) {
        Edge3d* edge = edges[i].get();
        if (!edge) continue;
        if (other && !(other->GetType() == SurfaceCone && curve.GetKind() == CurveLine)) {
            // The curve lies on other, so an edge wholly on one side of it
            // cannot meet the curve.
            const int side = other->ClassifyEdge(*edge);
            if (side == SidePositive || side == SideNegative) continue;
        }
        const int sense = EdgeSense(i);
        if (edge->GetKind() == CurvePolyline) {
            const auto& polyline = static_cast<const Polyline3d&>(edge->GetCurve());
            if (!polyline.closed && polyline.points.size() == 2) {
                const Segment3d segment(polyline.points[0], polyline.points[1]);
                AddEdgeEvents(curve, segment, sense, events);
                continue;
            }
        }
        AddEdgeEvents(curve, *edge, sense, events);
    }
    if (!coneLine) return;
    // A ruling of the cone meets no edge at the apex, yet enters or leaves
    // the face there.
    auto* cone = static_cast<Cone3d*>(GetSurface());
    if (!cone) return;
    const auto& line = static_cast<const Line3d&>(curve);
    const double a = curve.ParamOfPoint(cone->apex);
    int code = EventLeave;
    if (Dot(cone->axis, line.direction) > 0.0) {
        for (auto it = events.begin(); it != events.end();)
            it = it->first < a ? events.erase(it) : std::next(it);
        if (events.empty() || events.begin()->first == a) return;
        const int first = events.begin()->second;
        if (first == EventEnter)
            code = EventLeave;
        else if (first == EventLeave)
            code = EventEnter;
        else
            return;
    }
    events.emplace(a, code);
}

void InstSetFace::AddEdgeEvents(Curve3d& curve, const Edge3d& edge, int sense,
                                EventMap& events) {
    const Curve3d& support = edge.GetCurve();
    const bool curveFirst = curve.GetKind() <= support.GetKind();
    const auto ints = curveFirst ? MakeCurveIntersector(curve, support, *this)
                                 : MakeCurveIntersector(support, curve, *this);
    if (!ints) return;
    const double start = edge.StartParam(), end = edge.EndParam();
    const bool periodic = curve.IsPeriodic();
    const double period = periodic ? curve.Period() : 0.0;
    const double tol = tolerance3d.linear;
    // Events on a circle or an ellipse are merged by their angles: the
    // tolerance as an angle on a round of that size (a power of two, so
    // that at unit size it stays the length).
    Tolerance angle = tolerance3d;
    if (curve.GetKind() == CurveCircle)
        angle.linear = tol / vexil::detail::UnitOfSize(static_cast<const Circle3d&>(curve).radius);
    else if (curve.GetKind() == CurveEllipse)
        angle.linear =
            tol / vexil::detail::UnitOfSize(static_cast<const Ellipse3d&>(curve).semiMajor);
    if (ints->coincident) {
        const double slack = periodic ? FullPeriodSlack(curve) : 0.0;
        if (periodic && std::fabs(end - start - period) < slack) {
            events.emplace(0.0, EventStretchStart);
            events.emplace(period - slack, EventStretchEnd);
            return;
        }
        double a = ints->reversed ? ints->offset - end : ints->offset + start;
        double b = ints->reversed ? ints->offset - start : ints->offset + end;
        if (periodic) {
            a = WrapPeriodic(a, period, tol);
            b = WrapPeriodic(b, period, tol);
        }
        const auto mark = [&](double t, int atEnter, int atLeave, int cancels, int fresh) {
            const auto at = FindNear(events, t, tol);
            if (at == events.end()) {
                events.emplace(t, fresh);
            } else if (at->second == EventEndEnter) {
                at->second = atEnter;
            } else if (at->second == EventEndLeave) {
                at->second = atLeave;
            } else if (at->second == cancels || at->second == EventRemoved) {
                events.erase(at);
            }
        };
        mark(a, EventStartAtEnter, EventStartAtLeave, EventStretchEnd, EventStretchStart);
        mark(b, EventEndAtEnter, EventEndAtLeave, EventStretchStart, EventStretchEnd);
        return;
    }
    for (size_t k = 0; k < size_t(ints->count); ++k) {
        const double tC = curveFirst ? ints->paramsA[k] : ints->paramsB[k];
        const double tE = curveFirst ? ints->paramsB[k] : ints->paramsA[k];
        const ParamLocation loc = edge.ClassifyParam(tE, &tol);
        const bool touching = ints->kinds[k] == CurveHitTouching ||
                              (loc == Inside && OnlyGrazes(*this, curve, support, tC, tE, tol));
        bool side = CrossingSide(curve, edge, tC, tE, touching);
        if (sense == 1) side = !side;
        int code;
        if (loc == AtStart || loc == AtEnd) {
            if (touching && loc == AtStart) side = !side;
            code = side ? EventEndLeave : EventEndEnter;
        } else if (loc == Inside) {
            code = touching ? EventTouch : (side ? EventLeave : EventEnter);
        } else {
            continue;
        }
        AddEvent(tC, periodic, period, code, events, &angle);
    }
}

bool InstSetFace::CrossingSide(const Curve3d& curve, const Edge3d& edge, double tC, double tE,
                               bool touching) {
    Point3d p;
    Vector3d dC, d2C, dE, d2E, n, across;
    curve.Derivatives(tC, &p, &dC, &d2C);
    Normalize(dC);
    if (!NormalAt(p, n)) n = Vector3d{};
    edge.GetCurve().Derivatives(tE, nullptr, &dE, &d2E);
    Normalize(dE);
    Cross(n, dC, across);
    if (!touching) return Dot(across, dE) > 0.0;
    return Dot(across, d2C) > Dot(across, d2E);
}

namespace {
bool WithinEach(const Vector3d& a, const Vector3d& b, double tol) {
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

template <class Round, class Arc>
void CoincidentRounds(InstSetFace& face, const Round& round, int kind,
                      bool (*same)(const Tolerance*, const Round&, const Round&),
                      const Round& (*of)(const Arc&), std::vector<EdgePiece>& pieces,
                      std::vector<Vexil_Edge*>& records) {
    face.BuildEdges();
    for (size_t i = 0; i < face.edges.size(); ++i) {
        const Edge3d* e = face.edges[i].get();
        if (!e || e->GetKind() != kind) continue;
        const auto& arc = static_cast<const Arc&>(*e);
        const Round& r = of(arc);
        if (!same(&face.tolerance3d, r, round)) continue;
        const double span = arc.endAngle - arc.startAngle;
        double lo = 0.0, hi = kTwoPi;
        if (std::fabs(span - kTwoPi) >= FullPeriodSlack(r)) {
            Point3d p;
            if (WithinEach(r.normal, round.normal, 1e-9))
                e->Evaluate(p, arc.startAngle);
            else
                e->Evaluate(p, arc.endAngle);
            const double a = round.ParamOfPoint(p);
            lo = std::min(a, a + span);
            hi = std::max(a, a + span);
        }
        pieces.push_back({e->Transformed(nullptr), lo, hi});
        records.push_back(face.record->boundaryEdges[i]);
    }
}
const Circle3d& CircleOf(const CircularArc3d& a) { return a.circle; }
const Ellipse3d& EllipseOf(const EllipticArc3d& a) { return a.ellipse; }
}  // namespace

void InstSetFace::CoincidentArcs(const Circle3d& circle, std::vector<EdgePiece>& pieces,
                                 std::vector<Vexil_Edge*>& records) {
    CoincidentRounds<Circle3d, CircularArc3d>(*this, circle, CurveCircle, AreCirclesCoincident,
                                              CircleOf, pieces, records);
}

void InstSetFace::CoincidentEllipticArcs(const Ellipse3d& ellipse, std::vector<EdgePiece>& pieces,
                                         std::vector<Vexil_Edge*>& records) {
    CoincidentRounds<Ellipse3d, EllipticArc3d>(*this, ellipse, CurveEllipse,
                                               AreEllipsesCoincident, EllipseOf, pieces, records);
}

void InstSetFace::CoincidentSegments(const Line3d& line, std::vector<EdgePiece>& pieces,
                                     std::vector<Vexil_Edge*>& records) {
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge3d* e = edges[i].get();
        if (!e) continue;
        Vexil_Edge* rec = record->boundaryEdges[i];
        if (e->GetKind() == CurveLine) {
            const auto& segment = static_cast<const Segment3d&>(*e);
            if (!AreLinesCoincident(&tolerance3d, segment.line, line)) continue;
            Point3d p, q;
            e->Evaluate(p, e->StartParam());
            e->Evaluate(q, e->EndParam());
            const double a = line.ParamOfPoint(p), b = line.ParamOfPoint(q);
            pieces.push_back({e->Transformed(nullptr), std::min(a, b), std::max(a, b)});
            records.push_back(rec);
        } else if (e->GetKind() == CurvePolyline) {
            const auto& poly = static_cast<const Polyline3d&>(e->GetCurve());
            const double tol2 = tolerance3d.linear * tolerance3d.linear;
            for (size_t k = 0; k + 1 < poly.points.size(); ++k) {
                const Point3d& p = poly.points[k];
                const Point3d& q = poly.points[k + 1];
                if (line.DistanceSquared(p) > tol2 || line.DistanceSquared(q) > tol2) continue;
                const double a = line.ParamOfPoint(p), b = line.ParamOfPoint(q);
                pieces.push_back({std::make_unique<Segment3d>(p, q), std::min(a, b),
                                  std::max(a, b)});
                records.push_back(rec);
            }
        }
    }
}

namespace {
// The chart ellipse against one polyline piece, exactly: each segment's line
// with the ellipse, so a decision near the piece does not hang on chords.
// Hits carry the ellipse's angle and the piece's parameter (segment count
// per unit); a vertex on the ellipse is one hit.
std::unique_ptr<CurveCurveIntersector> EllipsePolyline(Ellipse2d& ellipse, Polyline2d& piece,
                                                       const Tolerance* tol) {
    auto out = std::make_unique<CurveCurveIntersector>();
    if (!ellipse.box) ellipse.ComputeBox();
    const Box2d* eb = ellipse.box.get();
    const Box2d* pb = piece.GetBox();
    const double margin = tol->linear;
    if (eb && pb &&
        (eb->xmin > pb->xmax + margin || pb->xmin > eb->xmax + margin ||
         eb->ymin > pb->ymax + margin || pb->ymin > eb->ymax + margin))
        return out;
    const int segments = piece.SegmentCount();
    piece.BuildSegments();
    if (!piece.pieces || segments <= 0) return out;
    std::vector<Point2d> found;
    for (int i = 0; i < segments; ++i) {
        Segment2d& segment = (*piece.pieces)[size_t(i)];
        const double h = segment.halfLength;
        if (!(h > 0.0) || 2.0 * h < tol->linear) continue;
        IntsLine2d ints(segment.line);
        if (!ints.IntersectEllipse2d(ellipse)) continue;
        for (double t : ints.parameters) {
            if (!(-h - tol->linear <= t && t <= h + tol->linear)) continue;
            Point2d p;
            segment.line.Evaluate(p, t);
            const bool seen = std::any_of(found.begin(), found.end(), [&](const Point2d& q) {
                return std::hypot(p.x - q.x, p.y - q.y) < tol->linear;
            });
            if (seen) continue;
            found.push_back(p);
            const double along = std::clamp((t + h) / (2.0 * h), 0.0, 1.0);
            out->AddHit(ellipse.ParamOfPoint(p), (double(i) + along) / double(segments),
                        CurveHitCrossing);
        }
    }
    return out;
}
}  // namespace

std::unique_ptr<CurveCurveIntersector> IntersectCurve2dPolyline(InstSetFace& face, Curve2d& curve,
                                                                Polyline2d& piece) {
    const Tolerance* tol = &face.tolerance2d;
    switch (curve.GetKind()) {
        case 0:
            return std::make_unique<LinePolyline2d>(static_cast<Line2d&>(curve), piece, tol);
        case 1:
            return std::make_unique<CirclePolyline2d>(static_cast<Circle2d&>(curve), piece, tol);
        case 4:
            return std::make_unique<PolylinePolyline2d>(static_cast<Polyline2d&>(curve), piece,
                                                        tol);
        case 2:
            return EllipsePolyline(static_cast<Ellipse2d&>(curve), piece, tol);
        default:
            return nullptr;
    }
}

std::unique_ptr<CurveCurveIntersector> InstSetFace::IntersectCurvePolyline(
    const Curve3d& curve, const Polyline3d& polyline) {
    auto out = std::make_unique<CurveCurveIntersector>();
    if (polyline.points.size() < 2) return out;
    std::vector<std::unique_ptr<Edge2d>> pieces;
    MapEdgeToFrame2d(polyline, &curve, curve.Origin(), curve.RefAxis(), curve.Radius(), pieces);
    double scale = 1.0, offset = 0.0;
    const auto chart = MapCurveTo2d(curve, false, nullptr, nullptr, scale, offset);
    if (!chart || pieces.empty()) return out;
    const bool ellipseOnCylinder = curve.GetKind() == CurveEllipse && record &&
                                   record->GetSurfaceType() == SurfaceCylinder && GetSurface();
    const double n = double(pieces.size());
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k]->GetKind() != CurvePolyline) continue;
        const auto hits =
            IntersectCurve2dPolyline(*this, *chart, static_cast<Polyline2d&>(*pieces[k]));
        if (!hits) continue;
        for (size_t h = 0; h < size_t(hits->count); ++h) {
            double t = hits->paramsA[h] * scale + offset;
            if (ellipseOnCylinder) {
                // The chart is the unwrapped cylinder: (u, v) back to space.
                const auto& ellipse = static_cast<const Ellipse3d&>(curve);
                const auto* cyl = static_cast<const Cylinder3d*>(GetSurface());
                Point2d uv;
                chart->Evaluate(uv, hits->paramsA[h]);
                Point3d q;
                ellipse.Evaluate(q, 3.141592653589793);
                Vector3d shift;
                Add(q, Scale(uv.y, cyl->axis.direction, shift), q);
                Vector3d w;
                Subtract(q, cyl->axis.origin, w);
                Point3d foot;
                Add(cyl->axis.origin, Scale(Dot(w, cyl->axis.direction), cyl->axis.direction, shift),
                    foot);
                Vector3d x;
                Subtract(q, foot, x);
                Normalize(x);
                const Circle3d around(foot, cyl->axis.direction, x, cyl->radius);
                Point3d onCircle;
                around.Evaluate(onCircle, uv.x / cyl->radius);
                t = ellipse.ParamOfPoint(onCircle);
            }
            out->AddHit(t, (double(k) + hits->paramsB[h]) / n, hits->kinds[h]);
        }
    }
    if (!ellipseOnCylinder || polyline.closed) return out;
    const Point3d& v0 = polyline.points[0];
    const Point3d& v1 = polyline.points[1];
    if (WithinEach(v0, v1, tolerance3d.linear)) return out;
    // A polyline edge crossing the ellipse's plane in an end segment where
    // the chart found no hit: the crossing is taken at its end vertex.
    const auto& ellipse = static_cast<const Ellipse3d&>(curve);
    const double m = double(polyline.points.size());
    const Point3d& w0 = polyline.points[polyline.points.size() - 2];
    const Point3d& w1 = polyline.points.back();
    // Slacks on the polyline's parameter, stated at unit speed: the
    // parameter runs at (m - 1) times an end segment's length there. Kept
    // within the end segments' first half.
    const auto fraction = [&](double slack, const Point3d& p, const Point3d& q) {
        Vector3d d;
        Subtract(q, p, d);
        const double speed = (m - 1.0) * Length(d);
        return std::min(slack * ToleranceRatio() / UnitOfSize(speed), 0.5 / (m - 1.0));
    };
    const double early0 = fraction(kEndShare, v0, v1), late0 = fraction(kEndShare, w0, w1);
    const auto height = [&](const Point3d& p) {
        Vector3d w;
        Subtract(p, ellipse.centre, w);
        return Dot(w, ellipse.normal);
    };
    const auto footParam = [&](const Point3d& p) {
        Vector3d w;
        Point3d foot;
        Subtract(p, Scale(height(p), ellipse.normal, w), foot);
        return ellipse.ParamOfPoint(foot);
    };
    bool early = false, late = false;
    for (size_t h = 0; h < size_t(out->count); ++h) {
        early = early || out->paramsB[h] < 1.0 / (m - 1.0) - early0;
        late = late || out->paramsB[h] > 1.0 - (1.0 / (m - 1.0) - late0);
    }
    const double crossing = kCrossingHeights * ToleranceRatio() * UnitOfSize(ellipse.semiMajor);
    if (!early && height(v0) * height(v1) < -crossing)
        out->AddHit(footParam(v0), fraction(kEndInset, v0, v1), 0);
    if (!late && height(w0) * height(w1) < -crossing)
        out->AddHit(footParam(w1), 1.0 - fraction(kEndInset, w0, w1), 0);
    return out;
}
