#include "intersect/IntsTorusTorus.h"

#include <algorithm>
#include <cmath>

#include "geometry/Circle3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"
#include "intersect/ZeroCurves.h"
#include "intersect/TorusQuarticRoots.h"
#include "intersect/TorusTangency.h"

namespace {
// 32 samples a sweep; the coarse step and the fine one near a tangency.
constexpr int kSweepSamples = 32;
constexpr double kCoarseStep = 0.19634954084936207;
constexpr double kFineStep = 0.01227184630308513;
constexpr double kFineStartInner = 2.945243112740431;
constexpr double kFineStartOuter = -0.19634954084936207;
// Reach margin of the sample circles.
constexpr double kReachMargin = 1e-9;
// Distance from a tangent configuration within which the sweep is refined.
constexpr double kNearTangent = 5e-5;
// Below these the sample circle's centre counts as on the first torus's
// axis, the circle's plane as horizontal and the quartic as lowered: the
// closed form has no defined value there and the sample gives no point.
constexpr double kAxisFloor = 1e-12;
constexpr double kLeadFloor = 1e-30;
// |nx| below this: the sample circle's normal lies in the plane of the
// first axis and the circle's centre.
constexpr double kPlaneInAxisBound = 1e-9;
constexpr int kSlotsParallel = 4;
constexpr int kSlotsGeneral = 8;
constexpr size_t kListReserve = 32;
// Sweep points closer than this (relative to the torus's size) are one.
constexpr double kSamePoint = 1e-12;

double Dist(const Point3d& a, const Point3d& b) { return std::sqrt(DistanceSquared(a, b)); }

Point3d Combine(const Point3d& o, double x, const Vector3d& ex, double y, const Vector3d& ey,
                double z, const Vector3d& ez) {
    return Point3d{o.x + x * ex.x + y * ey.x + z * ez.x, o.y + x * ex.y + y * ey.y + z * ez.y,
                   o.z + x * ex.z + y * ey.z + z * ez.z};
}

using Points = std::vector<Point3d>;

Points ReversedCopy(const Points& p) { return Points(p.rbegin(), p.rend()); }

void AppendTo(Points& to, const Points& from) { to.insert(to.end(), from.begin(), from.end()); }

// Positions first..last (1-based, inclusive) of from, appended to to.
void CopyRange(const Points& from, int first, int last, Points& to) {
    for (int i = std::max(first, 1); i <= last && i <= static_cast<int>(from.size()); ++i)
        to.push_back(from[static_cast<size_t>(i - 1)]);
}
}  // namespace

struct IntsTorusTorus::Frame {
    Transform3d toLocal, toWorld;
    Point3d World(const Point3d& p) const {
        Point3d out;
        return toWorld.ApplyToPoint(out, p);
    }
};

void IntsTorusTorus::Slot::Give(const Point3d& p) {
    points.push_back(p);
    if (state == -1) {
        markers.push_back(-1);
        indices.push_back(static_cast<int>(points.size()));
    }
    state = 1;
}

void IntsTorusTorus::Slot::Miss() {
    if (state == 1) {
        markers.push_back(1);
        indices.push_back(static_cast<int>(points.size()));
    }
    state = -1;
}

void IntsTorusTorus::CloseOpenRuns(std::vector<Slot>& slots, size_t count) {
    for (size_t i = 0; i < count && i < slots.size(); ++i) slots[i].Miss();
}

bool IntsTorusTorus::Compute() {
    const auto& a = static_cast<const Torus3d&>(*surfaceA);
    const auto& b = static_cast<const Torus3d&>(*surfaceB);
    const bool found =
        a.minorRadius > b.minorRadius ? Intersect(a, b, tolerance) : Intersect(b, a, tolerance);
    // A spindle's inner sheet is reached from its own circle of centres.
    const bool spindle = b.minorRadius > std::fabs(b.majorRadius);
    const bool fromA = AddTorusTangentPoints(*this, a, b);
    const bool fromB = spindle && AddTorusTangentPoints(*this, b, a);
    const bool any = fromA || fromB || found;
    vexil::detail::RefineCurvesInBoxes(*this);
    return any;
}

bool IntsTorusTorus::Intersect(const Torus3d& first, const Torus3d& second, const Tolerance* tol) {
    const Vector3d& N1 = first.axis;
    const Vector3d& N2 = second.axis;
    Vector3d t;
    Subtract(second.centre, first.centre, t);
    if (IsParallel(N1, t) && IsParallel(N1, N2)) {
        Coaxial(first, second);
        return !curves.empty();
    }
    // One centre (nearly) on the other: the coaxial formula divides by the
    // centre distance and the frame needs a direction across the axis.
    const bool concentric = !IsNonZero(t);
    if (concentric && IsParallel(N1, N2)) {
        Concentric(first, second, tol->linear);
        return !curves.empty();
    }
    // A second centre on the first axis leaves no direction across it; the
    // sweep is then run the other way round, whose frame is defined. When the
    // first centre lies on the second axis as well, turning round gains
    // nothing (and would turn back for ever): the frame then takes its
    // direction across the axis from N1 x N2, as for concentric tori.
    if (!concentric && IsParallel(N1, t) && !IsParallel(N2, t))
        return Intersect(second, first, tol);

    Vector3d u, v;
    UnitCross(N1, t, u);
    if (!IsNonZero(u) || IsParallel(N1, t)) UnitCross(N1, N2, u);
    UnitCross(N1, u, v);
    Frame f;
    double rows[9];
    f.toLocal.SetRotation(MatrixFromAxes(rows, u, v, N1, false));
    Transform3d shift;
    shift.SetTranslation(Vector3d{-first.centre.x, -first.centre.y, -first.centre.z});
    f.toLocal.Compose(shift);
    f.toWorld = f.toLocal;
    f.toWorld.Invert();

    if (IsParallel(N1, N2)) {
        ContourLoops(first, second);
        return !curves.empty();
    }
    return GeneralSweep(first, second, f, tol) || !curves.empty();
}

// Meridian circles (rho - R1)^2 + z^2 = r1^2 and its mirror at -R1 against
// (rho - R2)^2 + (z - delta)^2 = r2^2; every meeting is a circle about the
// common axis. The radii are the geometric |R|.
void IntsTorusTorus::Coaxial(const Torus3d& first, const Torus3d& second) {
    const Vector3d& N1 = first.axis;
    Vector3d t;
    Subtract(second.centre, first.centre, t);
    const double d = Length(t);
    // The side of the second centre along N1, from the dot product: single
    // components of a nearly parallel offset carry only rounding.
    const double delta = Dot(N1, t) < 0.0 ? -d : d;
    const double R1 = std::fabs(first.majorRadius), r1 = first.minorRadius;
    const double R2 = std::fabs(second.majorRadius), r2 = second.minorRadius;
    for (double D : {R2 - R1, R2 + R1}) {
        const double E = D * D + d * d + r2 * r2 - r1 * r1;
        const double disc = d * d * (4.0 * r2 * r2 * (D * D + d * d) - E * E);
        if (disc < 0.0) continue;
        for (double sigma : {1.0, -1.0}) {
            double c = (-D * E + sigma * std::sqrt(disc)) / (2.0 * r2 * (D * D + d * d));
            double s = -(2.0 * r2 * D * c + D * D + d * d + r2 * r2 - r1 * r1) / (2.0 * r2 * delta);
            const double l = std::sqrt(c * c + s * s);
            c /= l;
            s /= l;
            Vector3d up;
            Point3d centre;
            Add(second.centre, Scale(r2 * s, N1, up), centre);
            AddCurve(std::make_unique<Circle3d>(centre, N1, R2 + r2 * c), false);
        }
    }
}

// Same centre, same axis: the meridian circles share their height, so
// they meet where rho = (r1^2 - r2^2 + R2^2 - R1^2) / (2 (R2 - R1)).
void IntsTorusTorus::Concentric(const Torus3d& first, const Torus3d& second, double tol) {
    const double R1 = std::fabs(first.majorRadius), r1 = first.minorRadius;
    const double R2 = std::fabs(second.majorRadius), r2 = second.minorRadius;
    // Equal core circles: one tube inside the other, or the same torus.
    if (!(std::fabs(R2 - R1) > tol)) return;
    const double rho = (r1 * r1 - r2 * r2 + R2 * R2 - R1 * R1) / (2.0 * (R2 - R1));
    const double z2 = r1 * r1 - (rho - R1) * (rho - R1);
    if (z2 < 0.0 && std::sqrt(-z2) >= tol) return;
    const double z = z2 > 0.0 ? std::sqrt(z2) : 0.0;
    const Vector3d& N1 = first.axis;
    Vector3d up;
    Point3d centre;
    if (z < tol) {
        AddCurve(std::make_unique<Circle3d>(first.centre, N1, rho), true);
        return;
    }
    AddCurve(std::make_unique<Circle3d>(Add(first.centre, Scale(z, N1, up), centre), N1, rho),
             false);
    AddCurve(std::make_unique<Circle3d>(Subtract(first.centre, Scale(z, N1, up), centre), N1, rho),
             false);
}

void IntsTorusTorus::IntersectCircleWithTorusSection(double R1, double r1, const Point3d& S,
                                                     double radius, std::vector<Slot>& slots) {
    const double h = S.z;
    const double s = std::sqrt(std::max(0.0, r1 * r1 - h * h));
    const double dh = std::sqrt(S.x * S.x + S.y * S.y);
    if (!(dh > kAxisFloor)) {
        CloseOpenRuns(slots, kSlotsParallel);
        return;
    }
    const double hx = S.x / dh, hy = S.y / dh;
    // e = h x z.
    const double ex = hy, ey = -hx;
    const double section[2] = {R1 + s, R1 - s};
    for (int k = 0; k < 2; ++k) {
        const double P = section[k];
        const double a = (P * P + dh * dh - radius * radius) / (2.0 * dh);
        const double disc = 4.0 * P * P * dh * dh - (P * P + dh * dh - radius * radius) *
                                                        (P * P + dh * dh - radius * radius);
        Slot& minus = slots[static_cast<size_t>(2 * k)];
        Slot& plus = slots[static_cast<size_t>(2 * k + 1)];
        if (disc >= 0.0) {
            const double b = std::sqrt(std::max(0.0, P * P - a * a));
            minus.Give(Point3d{a * hx - b * ex, a * hy - b * ey, h});
            plus.Give(Point3d{a * hx + b * ex, a * hy + b * ey, h});
        } else {
            minus.Miss();
            plus.Miss();
        }
    }
}

// The loops of the second torus's grid of angles against the first torus:
// its lines of constant tube angle are the sweep's sample circles, and the
// cells between them join a curve wherever it turns back between two
// circles, which the slots of a 32-sample sweep cannot follow (they left
// pieces of a loop apart, and loops of one or two points).
void IntsTorusTorus::ContourLoops(const Torus3d& first, const Torus3d& second) {
    using namespace vexil::detail;
    const double feature = std::min(first.minorRadius, second.minorRadius);
    for (auto& c : TorusZeroPolylines(
             second, [&first](const Point3d& p) { return TorusField(first, p); }, feature, true,
             tolerance->linear))
        AddCurve(std::move(c), false);
}

void IntsTorusTorus::ParallelSweep(const Torus3d& first, const Torus3d& second, const Frame& f) {
    const double R1 = std::fabs(first.majorRadius), r1 = first.minorRadius;
    const double R2 = std::fabs(second.majorRadius), r2 = second.minorRadius;
    Point3d C2;
    Vector3d N2;
    f.toLocal.ApplyToPoint(C2, second.centre);
    f.toLocal.ApplyToVector(N2, second.axis);
    std::vector<Slot> slots(kSlotsParallel);
    for (int i = 0; i < kSweepSamples; ++i) {
        const double theta = i * kCoarseStep;
        const double rs = r2 * std::sin(theta);
        const Point3d S{C2.x + rs * N2.x, C2.y + rs * N2.y, C2.z + rs * N2.z};
        const double radius = std::fabs(R2 + r2 * std::cos(theta));
        const double h = S.z;
        if (std::fabs(h) > r1 + kReachMargin) {
            CloseOpenRuns(slots, kSlotsParallel);
            continue;
        }
        const double dh = std::sqrt(S.x * S.x + S.y * S.y);
        if (dh > std::sqrt(std::max(0.0, r1 * r1 - h * h)) + R1 + radius + kReachMargin) {
            CloseOpenRuns(slots, kSlotsParallel);
            continue;
        }
        IntersectCircleWithTorusSection(R1, r1, S, radius, slots);
    }

    // Cut each pass's two slots at the even slot's run boundaries.
    Points lists[4];
    for (int pass = 0; pass < 2; ++pass) {
        Slot& even = slots[static_cast<size_t>(2 * pass)];
        std::vector<int> m = even.markers, idx = even.indices;
        const int count = static_cast<int>(even.points.size());
        if (m.size() == 1 || m.size() == 3) {
            if (m.front() == -1) {
                m.push_back(1);
                idx.push_back(count);
            } else {
                m.insert(m.begin(), -1);
                idx.insert(idx.begin(), 1);
            }
        }
        for (int k = 0; k < 2; ++k) {
            const Points& src = slots[static_cast<size_t>(2 * pass + k)].points;
            Points& out = lists[2 * pass + k];
            const int n = static_cast<int>(src.size());
            if (m.size() == 2 && m[0] == 1) {
                CopyRange(src, idx[1], n, out);
                CopyRange(src, 1, idx[0], out);
            } else if (m.size() == 4 && m[0] == 1) {
                CopyRange(src, idx[3], n, out);
                CopyRange(src, 1, idx[0], out);
                CopyRange(src, idx[1], idx[2], out);
            } else if (m.size() == 4) {
                // Two runs inside the sweep, one after the other.
                CopyRange(src, idx[0], idx[1], out);
                CopyRange(src, idx[2], idx[3], out);
            } else {
                out = src;
            }
            for (Point3d& p : out) p = f.World(p);
        }
    }

    // The lists are chained by their nearest ends, as in the general sweep:
    // deciding the pairing from the outer lists alone leaves the inner
    // runs open when only they turn back between samples.
    std::vector<Points> chains(std::begin(lists), std::end(lists));
    ChainIntoLoops(chains, nullptr);
}

void IntsTorusTorus::IntersectCircleWithTorus(double R1, double r1, const Point3d& centre,
                                              const Vector3d& normal, double radius,
                                              std::vector<Slot>& slots, const Tolerance* tol) {
    auto missAll = [&slots] {
        for (Slot& s : slots) s.Miss();
    };
    // Turned about z so that the centre lies in the plane x = 0, at y = -dh.
    // A tube of no thickness has no tube angle to solve for.
    const double dh = std::sqrt(centre.x * centre.x + centre.y * centre.y);
    if (!(dh > kAxisFloor) || !(r1 > 0.0)) {
        missAll();
        return;
    }
    const Vector3d ex{-centre.y / dh, centre.x / dh, 0.0};   // z x S, unit
    const Vector3d ey{-centre.x / dh, -centre.y / dh, 0.0};  // z x ex
    const Vector3d ez{0.0, 0.0, 1.0};
    const double Sy = -dh, Sz = centre.z;
    const double nx = Dot(normal, ex), ny = Dot(normal, ey), nz = normal.z;
    const double nh2 = nx * nx + ny * ny;
    if (!(nh2 > kAxisFloor)) {
        missAll();
        return;
    }
    const double S2 = dh * dh + Sz * Sz;
    const double rho2 = radius * radius;
    // y = y0 + y1 c on the sphere of the sample circle, y0 = Y0 + Yz z.
    const double y1 = R1 * r1 / Sy;
    const double Y0 = (R1 * R1 + r1 * r1 + S2 - rho2) / (2.0 * Sy);
    const double Yz = -Sz / Sy;
    // nx x = U + V c on its plane, U = U0 + U1 z.
    const double V = -ny * y1;
    const double U0 = ny * (Sy - Y0) + nz * Sz;
    const double U1 = -ny * Yz - nz;
    const double nx2 = nx * nx;
    const double a2 = V * V + nx2 * y1 * y1 - nx2 * r1 * r1;
    const double A10 = 2.0 * U0 * V + 2.0 * nx2 * Y0 * y1 - 2.0 * nx2 * R1 * r1;
    const double A11 = 2.0 * U1 * V + 2.0 * nx2 * Yz * y1;
    const double A00 = U0 * U0 + nx2 * Y0 * Y0 - nx2 * R1 * R1;
    const double A01 = 2.0 * U0 * U1 + 2.0 * nx2 * Y0 * Yz;
    const double A02 = U1 * U1 + nx2 * Yz * Yz;
    // k = c^2 = 1 + K2 z^2; with P = a2 k + a0 the quartic is P^2 - k a1^2.
    const double K2 = -1.0 / (r1 * r1);
    const double P0 = a2 + A00, P1 = A01, P2 = a2 * K2 + A02;
    const double q4 = P2 * P2 - K2 * A11 * A11;
    const double q3 = 2.0 * P1 * P2 - 2.0 * K2 * A10 * A11;
    const double q2 = P1 * P1 + 2.0 * P0 * P2 - A11 * A11 - K2 * A10 * A10;
    const double q1 = 2.0 * P0 * P1 - 2.0 * A10 * A11;
    const double q0 = P0 * P0 - A10 * A10;
    const double scale = std::max({std::fabs(q3), std::fabs(q2), std::fabs(q1), std::fabs(q0)});
    double z[4] = {0.0, 0.0, 0.0, 0.0};
    int code = TorusQuarticNone;
    if (std::fabs(nx) < kPlaneInAxisBound) {
        // The normal lies in the plane of the axis and the centre: the
        // quartic is the square (V^2 k - U^2)^2, whose double roots the
        // slot solver loses to rounding. Its quadratic is solved instead,
        // one root in slot 0 and one in slot 2.
        const double qa = -(V * V / (r1 * r1) + U1 * U1);
        const double qb = -2.0 * U0 * U1;
        const double qc = V * V - U0 * U0;
        const double disc = qb * qb - 4.0 * qa * qc;
        if (qa != 0.0 && disc >= 0.0) {
            z[0] = (-qb - std::sqrt(disc)) / (2.0 * qa);
            z[2] = (-qb + std::sqrt(disc)) / (2.0 * qa);
            code = TorusQuarticAll;
        }
    } else if (std::fabs(q4) > kLeadFloor * scale && std::fabs(q4) > 0.0) {
        code = TorusQuarticRoots(q4, q3, q2, q1, q0, z);
    }
    // A sample circle whose normal lies in the plane of the axis and its
    // centre makes every root double, and both candidates of a root lie on
    // the circle: a point already given at this sample is not given again.
    std::vector<Point3d> given;
    auto isNew = [&given, tol](const Point3d& p) {
        for (const Point3d& g : given)
            if (Dist(g, p) < tol->linear) return false;
        return true;
    };
    for (int i = 0; i < 4; ++i) {
        const bool squared = std::fabs(nx) < kPlaneInAxisBound;
        const bool valid = (code == TorusQuarticAll && (!squared || i % 2 == 0)) ||
                           (code == TorusQuarticFirstPair && i < 2) ||
                           (code == TorusQuarticSecondPair && i >= 2);
        Slot& first = slots[static_cast<size_t>(i)];
        Slot& second = slots[static_cast<size_t>(i + 4)];
        const double zi = z[i];
        const double a1 = A10 + A11 * zi;
        if (!valid || (a1 == 0.0 && !squared) || (squared && V == 0.0)) {
            first.Miss();
            second.Miss();
            continue;
        }
        const double kz = 1.0 + K2 * zi * zi;
        // On the square, a2 k + a0 = 2 U^2 and a1 = 2 U V.
        double c = squared ? -(U0 + U1 * zi) / V : -(a2 * kz + A00 + A01 * zi + A02 * zi * zi) / a1;
        double s = zi / r1;
        const double l = std::sqrt(c * c + s * s);
        if (!std::isfinite(l) || l == 0.0) {
            first.Miss();
            second.Miss();
            continue;
        }
        c /= l;
        s /= l;
        const double w = R1 + r1 * c;
        const double zz = r1 * s;
        // The horizontal circle of radius w at height zz against the line
        // nx x + ny y = m in which the sample plane cuts its plane.
        const double m = ny * Sy + nz * (Sz - zz);
        const double discr = nh2 * w * w - m * m;
        Point3d cand[2];
        bool ok[2] = {false, false};
        if (discr >= 0.0) {
            const double nh = std::sqrt(nh2);
            const double fx = m * nx / nh2, fy = m * ny / nh2;
            const double len = std::sqrt(discr) / nh;
            const double dx = -ny / nh, dy = nx / nh;
            // The candidate whose x takes the minus sign first.
            const double sg = ny >= 0.0 ? 1.0 : -1.0;
            for (int k = 0; k < 2; ++k) {
                const double sk = k == 0 ? sg : -sg;
                const double x = fx + sk * len * dx, y = fy + sk * len * dy;
                const double dyS = y - Sy, dzS = zz - Sz;
                const double onSphere = std::sqrt(x * x + dyS * dyS + dzS * dzS) - radius;
                if (std::fabs(onSphere) < tol->linear) {
                    cand[k] = Combine(Point3d{}, x, ex, y, ey, zz, ez);
                    ok[k] = true;
                }
            }
        }
        ok[0] = ok[0] && isNew(cand[0]);
        if (ok[0]) given.push_back(cand[0]);
        ok[1] = ok[1] && isNew(cand[1]);
        if (ok[1]) given.push_back(cand[1]);
        if (ok[0]) {
            first.Give(cand[0]);
        } else {
            first.Miss();
        }
        if (ok[1]) {
            second.Give(cand[1]);
        } else {
            second.Miss();
        }
    }
}

bool IntsTorusTorus::GeneralSweep(const Torus3d& first, const Torus3d& second, const Frame& f,
                                  const Tolerance* tol) {
    const double R1 = std::fabs(first.majorRadius), r1 = first.minorRadius;
    const double R2 = std::fabs(second.majorRadius), r2 = second.minorRadius;
    const Vector3d& N1 = first.axis;
    const Vector3d& N2 = second.axis;
    Vector3d t;
    Subtract(second.centre, first.centre, t);
    double start = 0.0, step = kCoarseStep;
    Vector3d k = t;
    Normalize(k);
    // The tangent configurations: axes crossed, the second centre in the
    // first's mid-plane and the second's mid-plane holding the first axis.
    if (IsPerpendicularUnit(N1, N2) && IsNonZero(k) && IsPerpendicular(k, N1) &&
        IsPerpendicular(k, N2) && first.majorRadius > 0.0 && second.majorRadius > 0.0) {
        const double d = Length(t);
        const double Li = d - (R1 + R2 - r1 - r2);
        const double Lo = d - (R1 + R2 + r1 + r2);
        Vector3d along;
        Point3d p;
        // Inside, the points touch only when each tube fits the other's hole;
        // a thicker tube crosses the other torus along curves.
        const bool linked = r1 <= R2 - r2 && r2 <= R1 - r1;
        if (linked && tol->linear > std::fabs(Li)) {
            AddCurve(std::make_unique<PointCrv3d>(Add(first.centre, Scale(R1 - r1, k, along), p)),
                     true);
            return true;
        }
        if (tol->linear > std::fabs(Lo)) {
            AddCurve(std::make_unique<PointCrv3d>(Add(first.centre, Scale(R1 + r1, k, along), p)),
                     true);
            return true;
        }
        if (linked && std::fabs(Li) < kNearTangent) {
            start = kFineStartInner;
            step = kFineStep;
        } else if (std::fabs(Lo) < kNearTangent) {
            start = kFineStartOuter;
            step = kFineStep;
        }
    }

    // Away from the tangent configurations the grid follows every loop;
    // near them the loops are too small for it and the fine window of the
    // sweep below looks for them.
    if (step == kCoarseStep) {
        ContourLoops(first, second);
        return false;
    }

    Point3d C2;
    Vector3d n2;
    f.toLocal.ApplyToPoint(C2, second.centre);
    f.toLocal.ApplyToVector(n2, second.axis);
    std::vector<Slot> slots(kSlotsGeneral);
    for (Slot& s : slots) {
        s.points.reserve(kListReserve);
        s.markers.reserve(kListReserve);
        s.indices.reserve(kListReserve);
    }
    for (int j = 0; j < kSweepSamples; ++j) {
        const double theta = start + j * step;
        const double rs = r2 * std::sin(theta);
        const Point3d S{C2.x + rs * n2.x, C2.y + rs * n2.y, C2.z + rs * n2.z};
        const double radius = std::fabs(R2 + r2 * std::cos(theta));
        if (Length(S) > (R1 + r1) + radius + kReachMargin) {
            CloseOpenRuns(slots, kSlotsGeneral);
            continue;
        }
        IntersectCircleWithTorus(R1, r1, S, n2, radius, slots, tol);
    }

    // Each slot is cut into its runs first; a run of a single point stays,
    // to be chained with the others (clearing short slots before the cut
    // dropped whole runs of the tangent window).
    std::vector<Points> lists;
    for (Slot& s : slots) {
        if (s.points.empty()) continue;
        const std::vector<int>& m = s.markers;
        const std::vector<int>& idx = s.indices;
        const int n = static_cast<int>(s.points.size());
        Points main;
        if (m.size() == 2 && m[0] == 1) {
            CopyRange(s.points, idx[1], n, main);
            CopyRange(s.points, 1, idx[0], main);
            lists.push_back(std::move(main));
        } else if (m.size() == 4 && m[0] == 1) {
            CopyRange(s.points, idx[3], n, main);
            CopyRange(s.points, 1, idx[0], main);
            lists.push_back(std::move(main));
            Points extra;
            CopyRange(s.points, idx[1], idx[2], extra);
            lists.push_back(std::move(extra));
        } else if (m.size() == 4) {
            CopyRange(s.points, idx[0], idx[1], main);
            lists.push_back(std::move(main));
            Points extra;
            CopyRange(s.points, idx[2], idx[3], extra);
            lists.push_back(std::move(extra));
        } else {
            lists.push_back(s.points);
        }
    }

    ChainIntoLoops(lists, &f);
    return false;
}

// Chains the lists end to end, each time to the nearest free end, until a
// list's own start is nearer than any other: that list is a loop. Points
// are in the first torus's frame when f is given, in world otherwise.
void IntsTorusTorus::ChainIntoLoops(std::vector<std::vector<Point3d>>& lists, const Frame* f) {
    for (bool any = true; any;) {
        any = false;
        for (size_t K = 0; K < lists.size(); ++K) {
            if (lists[K].empty()) continue;
            any = true;
            Points& L = lists[K];
            double b = Dist(L.back(), L.front());
            int candidate = -1;
            bool reversed = false;
            for (size_t J = 0; J < lists.size(); ++J) {
                if (J == K || lists[J].empty()) continue;
                const double y = Dist(L.back(), lists[J].front());
                const double o = Dist(L.back(), lists[J].back());
                if (b > y && y < o) {
                    candidate = static_cast<int>(J);
                    reversed = false;
                    b = y;
                } else if (b > o && y > o) {
                    candidate = static_cast<int>(J);
                    reversed = true;
                    b = o;
                }
            }
            if (candidate < 0) {
                Points world;
                world.reserve(L.size() + 1);
                for (const Point3d& p : L) world.push_back(f ? f->World(p) : p);
                AddLoop(std::move(world));
                L.clear();
            } else {
                Points& J = lists[static_cast<size_t>(candidate)];
                AppendTo(L, reversed ? ReversedCopy(J) : J);
                J.clear();
            }
        }
    }
}

// A loop of the sweep as a whole curve: a closed polyline needs three
// distinct points; two make an open one, and a single one (a loop smaller
// than the sweep's step) is that point.
void IntsTorusTorus::AddLoop(std::vector<Point3d> points) {
    const Torus3d& t = static_cast<const Torus3d&>(*surfaceA);
    const double same = kSamePoint * (std::fabs(t.majorRadius) + t.minorRadius);
    Points distinct;
    for (const Point3d& p : points) {
        bool seen = false;
        for (const Point3d& q : distinct) seen = seen || Dist(p, q) <= same;
        if (!seen) distinct.push_back(p);
        if (distinct.size() >= 3) break;
    }
    if (distinct.size() >= 3) {
        AddCurve(std::make_unique<Polyline3d>(std::move(points), true), false);
    } else if (distinct.size() == 2) {
        AddCurve(std::make_unique<Polyline3d>(std::move(distinct), false), false);
    } else if (!distinct.empty()) {
        AddCurve(std::make_unique<PointCrv3d>(distinct.front()), false);
    }
}
