// The surface pairs with a cone or a torus: cones by closed forms about the
// apex and the axis, tori through their spine circles, measured by a class
// of the curve families and then stepped out by the minor radius.
#include <cmath>
#include <utility>
#include <vector>

#include "distance/CircleSurfaceDist.h"
#include "distance/DistanceGeometry.h"
#include "distance/LineCurveDist.h"
#include "distance/LineSurfaceDist.h"
#include "distance/PointDist.h"
#include "distance/RoundCurveDist.h"
#include "distance/SurfaceSurfaceDist.h"
#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
constexpr double kParallel = 1e-9;
// Below this the apex sits on the plane, a direction vanishes, or two
// generators count as parallel.
constexpr double kSmall = 1e-9;
// How far past a spine point its kind (nearest or farthest) is read.
constexpr double kTurnProbe = 1e-3;
// The spines of two tori closer than this meet.
constexpr double kSpinesMeet = 1e-9;

bool IsAlong(const Vector3d& v, const Vector3d& axis) {
    return std::fabs(std::fabs(Dot(UnitOf(v), UnitOf(axis))) - 1.0) < kParallel;
}

Circle3d SpineOf(const Torus3d& t) { return Circle3d(t.centre, t.axis, SpineRadius(t)); }

std::unique_ptr<Circle3d> CircleAbout(const Vector3d& axis, const Point3d& centre, double radius) {
    return std::make_unique<Circle3d>(centre, axis, radius);
}

// The circle about the axis line (origin o, unit a) through p.
std::unique_ptr<Circle3d> CircleThrough(const Point3d& o, const Vector3d& a, const Point3d& p) {
    const Point3d centre = Along(o, Dot(Minus(p, o), a), a);
    return CircleAbout(a, centre, DistanceOf(p, centre));
}

const PointCrv3d* AsPoint(const std::unique_ptr<Curve3d>& c) {
    return c && c->GetKind() == CurvePoint ? static_cast<const PointCrv3d*>(c.get()) : nullptr;
}

// The first entry of an inner object whose two sides are points.
template <class Dist>
bool FirstPointPair(const Dist& d, Point3d& onA, Point3d& onB) {
    for (size_t i = 0; i < d.distances.size(); ++i) {
        const PointCrv3d* a = AsPoint(d.closestA[i]);
        const PointCrv3d* b = AsPoint(d.closestB[i]);
        if (a && b) {
            onA = a->point;
            onB = b->point;
            return true;
        }
    }
    return false;
}

// Every entry of an inner object whose two sides are points.
template <class Dist, class Visit>
void ForEachPointPair(const Dist& d, Visit&& visit) {
    for (size_t i = 0; i < d.distances.size(); ++i) {
        const PointCrv3d* a = AsPoint(d.closestA[i]);
        const PointCrv3d* b = AsPoint(d.closestB[i]);
        if (a && b) visit(a->point, b->point);
    }
}
}  // namespace

bool PlaneConeDist::Compute() {
    const auto& plane = static_cast<const Plane3d&>(*A);
    const auto& cone = static_cast<const Cone3d&>(*B);
    const Point3d& P = cone.apex;
    const Vector3d& n = plane.normal;
    const Point3d F = Along(P, -plane.SignedDistance(P), n);
    if (IsAlong(n, cone.axis)) {
        if (Dot(cone.axis, Minus(F, P)) < 0.0) AddPair(F, P);
        return true;
    }
    const Vector3d V = Minus(F, P);
    if (IsZeroVector(V)) return false;
    if (Dot(UnitOf(V), cone.axis) > 0.0) return true;
    AddPair(F, P);
    return true;
}

bool SphereConeDist::Compute() {
    const auto& sphere = static_cast<const Sphere3d&>(*A);
    const auto& cone = static_cast<const Cone3d&>(*B);
    const Point3d& S = sphere.centre;
    const double rS = sphere.radius;
    const Point3d& P = cone.apex;
    const Vector3d& a = cone.axis;
    const double alpha = cone.halfAngle;
    const Vector3d D = Minus(S, P);
    if (IsAlong(D, a)) {
        if (Dot(a, D) > 0.0) {
            const double u = Length(D);
            const Vector3d Dh = UnitOf(D);
            const double c = std::cos(alpha), s = std::sin(alpha);
            const Point3d cA = Along(S, -rS * s, Dh);
            const Point3d cB = Along(P, u * c * c, Dh);
            const double dr = rS * c - u * c * s;
            AddEntry(CircleAbout(a, cA, rS * c), CircleAbout(a, cB, u * c * s),
                     std::sqrt(dr * dr + DistanceSquared(cA, cB)));
        } else if (DistanceOf(P, S) > rS) {
            AddPair(Along(S, rS, UnitOf(Minus(P, S))), P);
        }
    }
    Point3d Q;
    ConeClosestPoint(S, cone, Q);
    if (DistanceOf(Q, S) < rS) return true;
    AddPair(Along(S, rS, UnitOf(Minus(Q, S))), Q);
    return true;
}

bool CylinderConeDist::Compute() {
    const auto& cyl = static_cast<const Cylinder3d&>(*A);
    const auto& cone = static_cast<const Cone3d&>(*B);
    const double rC = cyl.radius;
    Point3d X, Y;
    if (LineConeClosestPoints(cyl.axis, cone, X, Y) == 0 && DistanceOf(X, Y) > rC &&
        DistanceOf(Y, X) > kSmall) {
        AddPair(Along(X, rC, UnitOf(Minus(Y, X))), Y);
    }
    const Point3d& P = cone.apex;
    const Line3d& L = cyl.axis;
    const Point3d F = Along(L.origin, Dot(Minus(P, L.origin), L.direction), L.direction);
    const Vector3d V = Minus(P, F);
    if (Length(V) <= kSmall) return true;
    AddPair(Along(F, rC, UnitOf(V)), P);
    return true;
}

bool ConeConeDist::Compute() {
    const auto& ca = static_cast<const Cone3d&>(*A);
    const auto& cb = static_cast<const Cone3d&>(*B);
    const Point3d& PA = ca.apex;
    const Point3d& PB = cb.apex;
    const Vector3d& aA = ca.axis;
    const Vector3d& aB = cb.axis;
    const double alphaA = ca.halfAngle, alphaB = cb.halfAngle;
    const Vector3d D = Minus(PB, PA);
    const double g = Length(D);
    const Vector3d Dh = UnitOf(D);
    if (std::fabs(std::fabs(Dot(Dh, aA)) - 1.0) < kParallel) {
        if (Dot(aA, D) > 0.0) {
            const double c = std::cos(alphaA), s = std::sin(alphaA);
            AddEntry(CircleAbout(Dh, Along(PA, g * c * c, Dh), g * s * c),
                     std::make_unique<PointCrv3d>(PB), g * s);
        } else {
            const Vector3d E = UnitOf(Minus(PA, PB));
            const double c = std::cos(alphaB), s = std::sin(alphaB);
            AddEntry(std::make_unique<PointCrv3d>(PA),
                     CircleAbout(E, Along(PB, g * c * c, E), g * s * c), g * s);
        }
        return true;
    }
    const Vector3d W = UnitOf(CrossOf(Dh, aA));
    const Vector3d e = UnitOf(CrossOf(aA, W));
    const double gap = AngleBetween(aA, aB) - alphaA - alphaB;
    // Parallel generators within the threshold on either side: an angle gap
    // that rounds to zero or just below it has no closed-form pair.
    if (std::fabs(Dot(aB, W)) < kSmall && std::fabs(gap) < kSmall) {
        const Vector3d G = UnitOf(Along(aA, std::tan(alphaA), e));
        // Both lines start where both generators exist: from A's apex and
        // the foot of it on B's generator, moved on together where that foot
        // would lie behind B's apex, off the cone.
        const double c = Dot(Minus(PA, PB), G);
        const double t0 = std::fmax(0.0, -c);
        const Point3d onA = Along(PA, t0, G);
        const Point3d onB = Along(PB, c + t0, G);
        AddEntry(std::make_unique<Line3d>(onA, G), std::make_unique<Line3d>(onB, G),
                 std::sqrt(Line3d(onA, G).DistanceSquared(onB)));
        return true;
    }
    // Generators facing each other in opposite directions (B's apex beyond
    // A's rim, as a funnel over a cone): the two lines are a closed set
    // where their stretches from the apexes overlap.
    if (std::fabs(Dot(aB, W)) < kSmall) {
        const Vector3d G = UnitOf(Along(aA, std::tan(alphaA), e));
        const Vector3d toA = Minus(PA, PB);
        const Vector3d eB = UnitOf(Along(toA, -Dot(toA, aB), aB));
        const Vector3d GB = UnitOf(Along(aB, std::tan(alphaB), eB));
        const double reach = -Dot(toA, G);  // B's stretch ends there on A's line
        if (IsNonZero(eB) && std::fabs(Dot(G, GB) + 1.0) < kSmall && reach > 0.0) {
            const Point3d onB = Along(PB, Dot(toA, G), G);
            AddEntry(std::make_unique<Line3d>(PA, G), std::make_unique<Line3d>(onB, G),
                     std::sqrt(Line3d(PA, G).DistanceSquared(onB)));
            return true;
        }
    }
    // Every common normal away from the apexes: the normal line of a cone
    // at a point of its nappe meets the axis at X = apex + h axis (h > 0),
    // the point lying h sin(alpha) from X along the line, whose direction V
    // makes V.axis = -sigma sin(alpha) with sigma = +1 where the point lies
    // beyond X along sigma V. For each choice of the two sides V follows
    // from the two dot products, then X, Y and the line's length from a
    // linear system. Saddles and maxima come too: a caller keeps only pairs
    // on both faces, so any of them is an honest pair of points.
    const double c = Dot(aA, aB);
    const Vector3d n = CrossOf(aA, aB);
    const double nn = Dot(n, n);
    std::vector<std::pair<Point3d, Point3d>> kept;
    if (nn > kSmall) {
        const double sA = std::sin(alphaA), sB = std::sin(alphaB);
        for (const double sigmaA : {1.0, -1.0}) {
            for (const double sigmaB : {1.0, -1.0}) {
                const double dA = -sigmaA * sA, dB = -sigmaB * sB;
                const double al = (dA - c * dB) / (1.0 - c * c);
                const double be = (dB - c * dA) / (1.0 - c * c);
                const double inPlane = al * al + be * be + 2.0 * al * be * c;
                const double g2 = (1.0 - inPlane) / nn;
                if (!(g2 >= 0.0)) continue;
                for (const double sg : {1.0, -1.0}) {
                    if (sg < 0.0 && g2 == 0.0) continue;
                    const double ga = sg * std::sqrt(g2);
                    const Vector3d V = Along(Along(Times(al, aA), be, aB), ga, n);
                    // h aA - k aB + lambda V = PB - PA.
                    const Vector3d mB = Times(-1.0, aB);
                    const double det = Dot(aA, CrossOf(mB, V));
                    if (!(std::fabs(det) > kSmall)) continue;
                    const double h = Dot(D, CrossOf(mB, V)) / det;
                    const double k = Dot(aA, CrossOf(D, V)) / det;
                    if (!(h > 0.0) || !(k > 0.0)) continue;
                    const Point3d X = Along(PA, h, aA);
                    const Point3d Y = Along(PB, k, aB);
                    const Point3d P = Along(X, sigmaA * h * sA, V);
                    const Point3d Q = Along(Y, sigmaB * k * sB, V);
                    if (!IsFinitePoint(P) || !IsFinitePoint(Q)) continue;
                    // Two choices may lead to one normal.
                    bool known = false;
                    for (const auto& [p, q] : kept)
                        known = known || (DistanceOf(p, P) <= tolerance->linear &&
                                          DistanceOf(q, Q) <= tolerance->linear);
                    if (known) continue;
                    kept.emplace_back(P, Q);
                    AddPair(P, Q);
                }
            }
        }
    }
    Point3d Z;
    const double dA = ConeClosestPoint(PA, cb, Z);
    AddEntry(std::make_unique<PointCrv3d>(PA), std::make_unique<PointCrv3d>(Z), std::sqrt(dA));
    const double dB = ConeClosestPoint(PB, ca, Z);
    AddEntry(std::make_unique<PointCrv3d>(Z), std::make_unique<PointCrv3d>(PB), std::sqrt(dB));
    return true;
}

bool PlaneTorusDist::Compute() {
    const auto& plane = static_cast<const Plane3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const Vector3d& a = torus.axis;
    const double R = SpineRadius(torus), r = torus.minorRadius;
    if (AreParallel(a, plane.normal)) {
        const double l = plane.SignedDistance(torus.centre);
        if (r <= std::fabs(l)) {
            const Point3d F = Along(torus.centre, -l, plane.normal);
            const Point3d facing = Along(torus.centre, r, UnitOf(Minus(F, torus.centre)));
            AddEntry(CircleAbout(a, F, R), CircleAbout(a, facing, R), std::fabs(l) - r);
        }
        return true;
    }
    const Circle3d spine = SpineOf(torus);
    CirclePlaneDist inner(&spine, &plane, tolerance);
    inner.Compute();
    Point3d K, F;
    if (FirstPointPair(inner, K, F)) AddPair(F, TorusPointFacing(torus, K, F));
    return true;
}

bool SphereTorusDist::Compute() {
    const auto& sphere = static_cast<const Sphere3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const Point3d& S = sphere.centre;
    const double rS = sphere.radius;
    const Point3d& T = torus.centre;
    const Vector3d& a = torus.axis;
    const double R = SpineRadius(torus), r = torus.minorRadius;
    const Vector3d W = Minus(S, T);
    if (!IsZeroVector(W) && !IsAlong(W, a)) {
        const Point3d Gn = NearerSpinePoint(torus, S);
        const Point3d Gf = OppositeSpinePoint(torus, S);
        const double X = DistanceOf(Gn, S), Y = DistanceOf(Gf, S);
        if (X > r + rS) {
            const Vector3d u = UnitOf(Minus(S, Gn));
            AddPair(Along(S, -rS, u), Along(Gn, r, u));
        } else if (Y < rS - r) {
            const Vector3d u = UnitOf(Minus(S, Gf));
            AddPair(Along(S, -rS, u), Along(Gf, -r, u));
        } else if (X < r - rS) {
            const Vector3d u = UnitOf(Minus(S, Gn));
            AddPair(Along(S, rS, u), Along(Gn, r, u));
        }
        return true;
    }
    if (!IsZeroVector(W)) {
        const double v = Length(W);
        const double s = std::sqrt(v * v + R * R);
        const Vector3d Wh = UnitOf(W);
        const Point3d cA = Along(S, -(v * rS / s), Wh);
        if (s > rS + r) {
            AddEntry(CircleAbout(a, cA, rS * R / s),
                     CircleAbout(a, Along(T, v * r / s, Wh), R * (1.0 - r / s)), s - r - rS);
        } else if (s < rS - r) {
            AddEntry(CircleAbout(a, cA, rS * R / s),
                     CircleAbout(a, Along(T, -(v * r / s), Wh), R * (1.0 + r / s)), rS - s - r);
        }
        return true;
    }
    if (rS < R - r) {
        AddEntry(CircleAbout(a, T, rS), CircleAbout(a, T, R - r), R - r - rS);
    } else if (rS > R + r) {
        AddEntry(CircleAbout(a, T, rS), CircleAbout(a, T, R + r), rS - R - r);
    }
    return true;
}

bool CylinderTorusDist::Compute() {
    const auto& cyl = static_cast<const Cylinder3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const Line3d& L = cyl.axis;
    const double rC = cyl.radius;
    const Vector3d& a = torus.axis;
    const Point3d& T = torus.centre;
    const double R = SpineRadius(torus), r = torus.minorRadius;
    if (AreParallel(a, L.direction) && L.ContainsPoint(T)) {
        if (rC > r + R) {
            AddEntry(CircleAbout(a, T, rC), CircleAbout(a, T, r + R), rC - r - R);
        } else if (rC < R - r) {
            AddEntry(CircleAbout(a, T, rC), CircleAbout(a, T, R - r), R - r - rC);
        } else {
            return true;
        }
    }
    const Circle3d spine = SpineOf(torus);
    // The axis anchored across from the torus centre: from an origin far
    // along it the line/spine quartic may lose its roots to rounding.
    const Vector3d along = UnitOf(L.direction);
    const Line3d axis(Along(L.origin, Dot(Minus(T, L.origin), along), along), along);
    LineCircleDist inner(&axis, &spine, tolerance);
    inner.extremaMode = 2;
    inner.Compute();
    if (inner.distances.empty()) return true;
    // Each stationary pair of the axis and the spine is a common normal of
    // the two surfaces; of its point pairs those that are local minima are
    // kept: the tube outside the cylinder at a nearest pair, the tube inside
    // it or the cylinder inside the tube at a farthest one (the spine
    // point's distance from the axis a little way either side tells which).
    // Where the surfaces cross near one pair, the others still serve a face
    // that the crossing misses.
    const auto axisDistance = [&](double theta) {
        Point3d p;
        return std::sqrt(L.DistanceSquared(spine.Evaluate(p, theta)));
    };
    for (size_t i = 0; i < inner.distances.size(); ++i) {
        const PointCrv3d* x = AsPoint(inner.closestA[i]);
        const PointCrv3d* k = AsPoint(inner.closestB[i]);
        if (!x || !k) continue;
        const Point3d& X = x->point;
        const Point3d& K = k->point;
        const double delta = DistanceOf(X, K);
        const Vector3d u = UnitOf(Minus(K, X));
        if (!IsNonZero(u)) continue;
        const double theta = spine.ParamOfPoint(K);
        const double before = axisDistance(theta - kTurnProbe),
                     after = axisDistance(theta + kTurnProbe);
        const bool nearest = !(before < delta) && !(after < delta);
        const bool farthest = !(before > delta) && !(after > delta);
        if (nearest && delta > rC + r) AddPair(Along(X, rC, u), Along(K, -r, u));
        if (farthest && delta + r < rC) AddPair(Along(X, rC, u), Along(K, r, u));
        if (farthest && delta + rC < r) AddPair(Along(X, -rC, u), Along(K, -r, u));
    }
    return true;
}

bool ConeTorusDist::Compute() {
    const auto& cone = static_cast<const Cone3d&>(*A);
    const auto& torus = static_cast<const Torus3d&>(*B);
    const Point3d& P = cone.apex;
    const Vector3d& a = cone.axis;
    const Point3d& T = torus.centre;
    const double R = SpineRadius(torus), r = torus.minorRadius;
    if (AreParallel(a, torus.axis) && (IsZeroVector(Minus(P, T)) || IsAlong(Minus(P, T), a))) {
        Vector3d u, v;
        PerpendicularFrame(a, u, v);
        const Point3d K = Along(T, R, u);
        const Vector3d G = UnitOf(Along(a, std::tan(cone.halfAngle), u));
        const Point3d F = Along(P, Dot(Minus(K, P), G), G);
        const double h = Dot(Minus(F, P), a);
        if (h > kSmall) {
            const Point3d J = Along(K, r, UnitOf(Minus(F, K)));
            AddEntry(CircleThrough(P, a, F), CircleThrough(P, a, J), DistanceOf(J, F));
        } else {
            const Point3d J = Along(K, r, UnitOf(Minus(P, K)));
            AddEntry(std::make_unique<PointCrv3d>(P), CircleThrough(P, a, J), DistanceOf(J, P));
        }
        return true;
    }
    const Circle3d spine = SpineOf(torus);
    CircleConeDist inner(&spine, &cone, tolerance);
    inner.Compute();
    // Every local minimum of the spine's distance is one of the tube's: a
    // bounded face may hold any of them.
    ForEachPointPair(inner, [&](const Point3d& K, const Point3d& Q) {
        if (DistanceOf(K, Q) > r) AddPair(Q, TorusPointFacing(torus, K, Q));
    });
    // The apex, where the cone has no normal, may be nearest: inside the
    // tube or out.
    const Point3d K = NearerSpinePoint(torus, P);
    if (!IsZeroVector(Minus(P, K))) AddPair(P, TorusPointFacing(torus, K, P));
    return true;
}

namespace {
// Tube of `inner` inside the tube of `outer`: over the inner spine's angle,
// the outer tube point facing each inner spine point, for the smallest gap
// between that point and the inner spine. Pairs are (outer, inner).
template <class Add>
void NestedTubeSearch(const Torus3d& outer, const Torus3d& inner, Add&& add) {
    const Circle3d spineIn = SpineOf(inner);
    const double Ro = SpineRadius(outer);
    const auto facing = [&](const Point3d& p) {
        const Point3d s = NearestCirclePoint(outer.centre, outer.axis, Ro, p);
        return Along(s, -outer.minorRadius, UnitOf(Minus(s, p)));
    };
    const auto spineAt = [&](double angle) {
        Point3d p;
        return spineIn.Evaluate(p, angle);
    };
    // Every local minimum over the inner spine of the room left between the
    // spine and the outer wall: a bounded face may hold any. Where that room
    // is less than the inner tube's radius the tubes cross there.
    std::vector<AngleMinimum> minima;
    TurnMinima(
        [&](double angle) {
            const Point3d p = spineAt(angle);
            return outer.minorRadius -
                   DistanceOf(p, NearestCirclePoint(outer.centre, outer.axis, Ro, p));
        },
        minima);
    for (const AngleMinimum& m : minima) {
        if (!(m.value > inner.minorRadius)) continue;
        const Point3d p = spineAt(m.angle);
        const Point3d q = facing(p);
        add(q, Along(p, inner.minorRadius, UnitOf(Minus(q, p))));
    }
}
}  // namespace

bool TorusTorusDist::Compute() {
    const auto& ta = static_cast<const Torus3d&>(*A);
    const auto& tb = static_cast<const Torus3d&>(*B);
    const Vector3d& aA = ta.axis;
    const Vector3d& aB = tb.axis;
    const double rA = ta.minorRadius, rB = tb.minorRadius;
    const Vector3d D = Minus(tb.centre, ta.centre);
    const bool coaxial =
        Length(D) <= kSmall || (std::fabs(std::fabs(Dot(aA, aB)) - 1.0) < kParallel &&
                                std::fabs(std::fabs(Dot(UnitOf(D), aA)) - 1.0) < kParallel);
    const Circle3d spineA = SpineOf(ta);
    if (coaxial) {
        const Vector3d& uA = spineA.xAxis;
        const Point3d PA0 = Along(ta.centre, SpineRadius(ta), uA);
        // B's spine point in the half-plane of A's: B's own frame may turn
        // otherwise when its axis is opposite.
        const Point3d PB0 = Along(tb.centre, SpineRadius(tb), uA);
        const Vector3d V = Minus(PB0, PA0);
        if (IsZeroVector(V)) {
            AddPair(Along(PA0, rA, uA), Along(PB0, rB, uA));
            return true;
        }
        const Vector3d Vh = UnitOf(V);
        const Point3d QA = Along(PA0, rA, Vh);
        const Point3d QB = Along(PB0, -rB, Vh);
        const Circle3d frameB = SpineOf(tb);
        const auto through = [&](const Point3d& p) {
            const Point3d centre = Along(tb.centre, Dot(Minus(p, tb.centre), aB), aB);
            return std::make_unique<Circle3d>(centre, aB, frameB.xAxis, DistanceOf(p, centre));
        };
        AddEntry(through(QA), through(QB), DistanceOf(QA, QB));
        return true;
    }
    const Circle3d spineB = SpineOf(tb);
    CircleCircleDist inner(&spineA, &spineB, tolerance);
    inner.Compute();
    if (inner.distances.empty()) return true;
    double m = inner.distances[0];
    for (const double d : inner.distances) m = std::fmin(m, d);
    if (m < kSpinesMeet) return true;
    if (m < std::fabs(rA - rB)) {
        // The thinner tube runs inside the thicker one.
        if (rA > rB) {
            NestedTubeSearch(ta, tb,
                             [&](const Point3d& onA, const Point3d& onB) { AddPair(onA, onB); });
        } else {
            NestedTubeSearch(tb, ta,
                             [&](const Point3d& onB, const Point3d& onA) { AddPair(onA, onB); });
        }
    }
    // Each local minimum of the spines' distance beyond both tubes is one of
    // the surfaces' (the thinner tube may leave the thicker one elsewhere);
    // those where the tubes cross are left out.
    ForEachPointPair(inner, [&](const Point3d& SA, const Point3d& SB) {
        if (!(DistanceOf(SA, SB) > rA + rB)) return;
        const Vector3d X = UnitOf(Minus(SB, SA));
        AddPair(Along(SA, rA, X), Along(SB, -rB, X));
    });
    return true;
}
