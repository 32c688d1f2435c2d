#include "intersect/IntsConeCone3d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"
#include "intersect/SmallLoopFolds.h"

using namespace vexil::detail;

namespace {
// Half angles closer than this keep the surface order.
constexpr double kOrderBand = 1e-5;
constexpr double kParallelAxes = 1e-9;
// The second apex lies on a ruling of the first cone within this.
constexpr double kSharedRuling = 1e-9;
// Sweeps: 32 samples of pi/16, 120 of pi/60 (refined 256-fold in boxes), 60 of pi/30.
constexpr int kUnequalSamples = 32;
constexpr double kUnequalStep = kPi / 16.0;
constexpr int kEqualSamples = 120;
constexpr double kEqualStep = 0.05235987755982988;  // pi / 60
constexpr int kSubSamples = 256;
constexpr int kCrossSamples = 60;
constexpr double kCrossStep = kPi / 30.0;
// A vanishing leading coefficient of the ruling quadratic.
constexpr double kFlatQuadratic = 1e-9;
// Halvings of the step in which a fold of the sweep is looked for.
constexpr int kFoldBisections = 48;
// Golden-section steps for the greatest discriminant within two sweep steps
// (0.618^90 of them: below the spacing of doubles), and the rulings sampled
// across a small loop.
constexpr int kPeakSteps = 90;
constexpr int kSmallLoopRulings = 32;
// Sines within this of +-1 are the special angles pi/2 and 3 pi/2.
constexpr double kSineAtPole = 1e-8;
// Samples this close to a special angle are left out.
constexpr double kNearSpecial = 1e-4;

// The distance of p from the cone's nappe.
double GapToCone(const Cone3d& cone, const Point3d& p) {
    const Vector3d w = Minus(p, cone.apex);
    const double h = Dot(w, cone.axis);
    const double rho = Length(Along(w, -h, cone.axis));
    const double c = std::cos(cone.halfAngle), s = std::sin(cone.halfAngle);
    // Beyond the apex's normal cone the apex is the nearest point.
    if (rho * s + h * c < 0.0) return Length(w);
    return Abs(rho * c - h * s);
}
}  // namespace

bool IntsConeCone3d::Compute() {
    const auto& a = static_cast<const Cone3d&>(*surfaceA);
    const auto& b = static_cast<const Cone3d&>(*surfaceB);
    if (a.halfAngle > b.halfAngle + kOrderBand) return Intersect(b, a, tolerance);
    return Intersect(a, b, tolerance);
}

bool IntsConeCone3d::Intersect(const Cone3d& first, const Cone3d& second, const Tolerance* tol) {
    apex1 = first.apex;
    axis1 = first.axis;
    halfAngle1 = first.halfAngle;
    tan1 = std::tan(halfAngle1);
    halfAngle2 = second.halfAngle;
    tan2 = std::tan(halfAngle2);
    apex2 = second.apex;
    axis2 = second.axis;
    const bool coaxial = AreLinesCoincident(tol, Line3d(apex1, axis1), Line3d(apex2, axis2));
    const double mu = Dot(axis1, axis2);
    if (!coaxial) {
        if (Abs(Abs(mu) - 1.0) < kParallelAxes)
            IntersectParallel(tol);
        else
            IntersectCrossing(first, second, tol);
        return true;
    }
    if (mu < 0.0) {
        const Vector3d between = Minus(apex2, apex1);
        const double L = Length(between);
        if (tol->linear > L) {
            AddCurve(std::make_unique<PointCrv3d>(apex1), true);
            return true;
        }
        if (Dot(axis1, between) < 0.0) return false;
        const Point3d c = Along(apex1, tan2 * L / (tan1 + tan2), UnitOf(between));
        AddCurve(std::make_unique<Circle3d>(c, axis1, tan1 * tan2 * L / (tan1 + tan2)), false);
        return true;
    }
    if (!(tol->angular > Abs(halfAngle1 - halfAngle2))) IntersectCoaxial();
    return true;
}

void IntsConeCone3d::IntersectCoaxial() {
    sameSense = Dot(axis1, axis2) > 0.0;
    const double m = Dot(Minus(apex2, apex1), axis1);
    axialOffset = m;
    const double heights[2] = {m / (1.0 - tan1 / tan2), m / (tan1 / tan2 + 1.0)};
    for (double z : heights) {
        if (z >= 0.0 && z >= m)
            AddCurve(std::make_unique<Circle3d>(Along(apex1, z, axis1), axis1, z * tan1), false);
    }
}

void IntsConeCone3d::IntersectParallel(const Tolerance* tol) {
    const Vector3d between = Minus(apex2, apex1);
    const double m = Dot(between, axis1);
    Vector3d u = Along(between, -m, axis1);
    const double D = Normalize(u);
    axialOffset = m;
    axisGap = D;
    frameE = u;
    frameN = CrossOf(u, axis1);
    sameSense = Dot(axis1, axis2) > 0.0;
    if (tol->angular > Abs(halfAngle1 - halfAngle2))
        IntersectParallelEqual();
    else
        IntersectParallelUnequal();
}

Point3d IntsConeCone3d::OnFirst(double z, double theta) const {
    const Vector3d radial = Plus(Times(std::cos(theta), frameN), Times(std::sin(theta), frameE));
    return Along(Along(apex1, z, axis1), z * tan1, radial);
}

bool IntsConeCone3d::Accepted(double z) const {
    return z >= 0.0 && (sameSense ? z >= axialOffset : z <= axialOffset);
}

void IntsConeCone3d::AddOpen(std::vector<Point3d> points) {
    if (points.size() > 1) AddCurve(std::make_unique<Polyline3d>(std::move(points), false), false);
}

// The two roots of each sample angle are the two sides of one loop where
// the roots turn complex somewhere in the sweep (they meet at the folds,
// found between the samples), and two loops round the axis where they are
// real at every angle: either way the curve is closed.
void IntsConeCone3d::IntersectParallelUnequal() {
    const double m = axialOffset, D = axisGap;
    const double qa = tan1 * tan1 - tan2 * tan2;
    const double qc = D * D - tan2 * tan2 * m * m;
    auto discAt = [&](double theta, double& qb) {
        qb = 2.0 * (tan2 * tan2 * m - D * tan1 * std::sin(theta));
        return qb * qb - 4.0 * qa * qc;
    };
    struct Sample {
        bool real = false;
        bool has1 = false, has2 = false;
        Point3d p1{}, p2{};
    };
    std::vector<Sample> samples(static_cast<size_t>(kUnequalSamples));
    bool allReal = true;
    for (int i = 0; i < kUnequalSamples; ++i) {
        const double theta = i * kUnequalStep;
        double qb = 0.0;
        const double disc = discAt(theta, qb);
        Sample& sm = samples[static_cast<size_t>(i)];
        sm.real = disc >= 0.0;
        allReal = allReal && sm.real;
        if (!sm.real) continue;
        const double z1 = (-qb + std::sqrt(disc)) / (2.0 * qa);
        const double z2 = (-qb - std::sqrt(disc)) / (2.0 * qa);
        if ((sm.has1 = Accepted(z1))) sm.p1 = OnFirst(z1, theta);
        if ((sm.has2 = Accepted(z2))) sm.p2 = OnFirst(z2, theta);
    }
    if (allReal) {
        std::vector<Point3d> list1, list2;
        for (const Sample& sm : samples) {
            if (sm.has1) list1.push_back(sm.p1);
            if (sm.has2) list2.push_back(sm.p2);
        }
        for (auto* list : {&list1, &list2}) {
            const bool whole = list->size() == samples.size();
            if (list->size() > 1)
                AddCurve(std::make_unique<Polyline3d>(std::move(*list), whole), false);
        }
        return;
    }
    // The fold between a real sample and a complex one.
    auto fold = [&](double real, double complex, std::vector<Point3d>& out) {
        for (int k = 0; k < kFoldBisections; ++k) {
            const double mid = 0.5 * (real + complex);
            double qb = 0.0;
            (discAt(mid, qb) >= 0.0 ? real : complex) = mid;
        }
        double qb = 0.0;
        discAt(real, qb);
        const double z = -qb / (2.0 * qa);
        if (Accepted(z)) out.push_back(OnFirst(z, real));
    };
    // Runs of real samples, starting after a complex one.
    int start = 0;
    while (samples[static_cast<size_t>(start)].real) ++start;
    for (int n = 0; n < kUnequalSamples;) {
        const int i = (start + n) % kUnequalSamples;
        if (!samples[static_cast<size_t>(i)].real) {
            ++n;
            continue;
        }
        int len = 0;
        while (n + len < kUnequalSamples &&
               samples[static_cast<size_t>((start + n + len) % kUnequalSamples)].real)
            ++len;
        // Angles unwrapped along the run.
        const double first = (start + n) * kUnequalStep, last = (start + n + len - 1) * kUnequalStep;
        std::vector<Point3d> loop;
        fold(first, first - kUnequalStep, loop);
        for (int k = 0; k < len; ++k) {
            const Sample& sm = samples[static_cast<size_t>((start + n + k) % kUnequalSamples)];
            if (sm.has1) loop.push_back(sm.p1);
        }
        fold(last, last + kUnequalStep, loop);
        for (int k = len - 1; k >= 0; --k) {
            const Sample& sm = samples[static_cast<size_t>((start + n + k) % kUnequalSamples)];
            if (sm.has2) loop.push_back(sm.p2);
        }
        if (loop.size() > 2) {
            AddCurve(std::make_unique<Polyline3d>(std::move(loop), true), false);
        } else {
            AddOpen(std::move(loop));
        }
        n += len;
    }
}

void IntsConeCone3d::IntersectParallelEqual() {
    const double m = axialOffset, D = axisGap;
    const double ratio = m / D;
    if (Abs(Abs(ratio) - 1.0 / tan1) < kSharedRuling) {
        const double sigma = ratio > 0.0 ? 1.0 : -1.0;
        const Vector3d dir = Along(Times(std::cos(halfAngle1), axis1), sigma * std::sin(halfAngle1), frameE);
        AddCurve(std::make_unique<Line3d>(apex1, dir), true);
        return;
    }
    const bool open = 1.0 / tan1 > Abs(ratio);
    const double phi0 = open ? std::asin(m * tan1 / D) : 0.0;
    const double numerator = D * D - tan2 * tan2 * m * m;
    std::vector<Point3d> points;
    auto tryAt = [&](double theta, Point3d& at) {
        const double z = numerator / (2.0 * D * tan1 * std::sin(theta) - 2.0 * tan2 * tan2 * m);
        if (!Accepted(z)) return false;
        at = OnFirst(z, theta);
        points.push_back(at);
        return true;
    };
    bool refining = false;
    for (int h = open ? 1 : 0; h < kEqualSamples; ++h) {
        const double theta = phi0 + h * kEqualStep;
        Point3d x;
        if (!tryAt(theta, x) || regionBoxes.empty()) continue;
        if (!InRegionBoxes(regionBoxes, x)) {
            refining = false;
            continue;
        }
        if (refining) continue;
        for (int n = 1; n < kSubSamples; ++n) {
            Point3d sub;
            tryAt(theta + n * (kEqualStep / kSubSamples), sub);
        }
        refining = true;
        ++h;  // the sub-samples have covered the next coarse step
    }
    if (points.size() > 1) AddCurve(std::make_unique<Polyline3d>(std::move(points), !open), false);
}

void IntsConeCone3d::IntersectCrossing(const Cone3d& first, const Cone3d& second,
                                       const Tolerance* tol) {
    // An apex on the other cone within the tolerance, as a distance (the
    // cone's own test compares cosines, a band that widens with the
    // distance from its apex).
    if (DistanceOf(apex1, apex2) < tol->linear || GapToCone(second, apex1) <= tol->linear)
        AddCurve(std::make_unique<PointCrv3d>(apex1), true);
    else if (GapToCone(first, apex2) <= tol->linear) {
        AddCurve(std::make_unique<PointCrv3d>(apex2), true);
        apexRootBand = tol->linear;
    }
    CrossingFrame();
    const double E = axis2Local[0], F = axis2Local[2];
    const double theta = E != 0.0 ? std::atan(Abs(F / E)) : kHalfPi;
    const double J = Abs(halfAngle1 - halfAngle2);
    const double I = Abs(halfAngle1 + halfAngle2);
    const double K = tol->angular;
    if (K > Abs(theta - J) || K > Abs(theta - I))
        IntersectParallelRulings(first, tol);
    else if (J < theta && theta < I)
        IntersectOpenCrossing(tol);
    else
        IntersectClosedCrossing(tol->linear);
}

void IntsConeCone3d::CrossingFrame() {
    const Vector3d n = UnitOf(CrossOf(axis1, axis2));
    const Vector3d e = CrossOf(n, axis1);
    frameN = n;
    frameE = e;
    const Vector3d between = Minus(apex2, apex1);
    apex2Local[0] = Dot(between, axis1);
    apex2Local[1] = Dot(between, n);
    apex2Local[2] = Dot(between, e);
    axis2Local[0] = Dot(axis1, axis2);
    axis2Local[1] = 0.0;
    axis2Local[2] = Dot(axis2, e);
    const Vector3d an = CrossOf(axis2, n);
    axis2CrossLocal[0] = Dot(an, axis1);
    axis2CrossLocal[1] = 0.0;
    axis2CrossLocal[2] = Dot(an, e);
}

void IntsConeCone3d::SwapCones() {
    std::swap(apex1, apex2);
    std::swap(axis1, axis2);
    std::swap(halfAngle1, halfAngle2);
    std::swap(tan1, tan2);
    CrossingFrame();
}

Vector3d IntsConeCone3d::RulingDirection(double phi) const {
    const Vector3d an = CrossOf(axis2, frameN);
    return Plus(axis2, Times(tan2, Plus(Times(std::cos(phi), frameN), Times(std::sin(phi), an))));
}

// The quadratic g s^2 + o s + c whose roots are the points of the second
// cone's ruling at phi on the first cone, in s = t - t0 from the ruling's
// point nearest the first apex, with the ruling's direction (b, w, f) in
// the frame (axis1, frameN, frameE). Taken about that point, a ruling
// passing within a few tolerances of the first apex (a tip resting on the
// second cone) keeps its roots: about the second apex, c is a difference of
// squares of the apexes' distance and the near-double roots carry the
// square root of its rounding.
IntsConeCone3d::RulingQuadratic IntsConeCone3d::QuadraticOfRuling(double phi) const {
    const double h0 = apex2Local[0], h1 = apex2Local[1], h2 = apex2Local[2];
    const double sp = std::sin(phi);
    RulingQuadratic q;
    q.b = axis2Local[0] + tan2 * sp * axis2CrossLocal[0];
    q.w = tan2 * std::cos(phi);
    q.f = axis2Local[2] + tan2 * sp * axis2CrossLocal[2];
    q.t0 = -(h0 * q.b + h1 * q.w + h2 * q.f) / (q.b * q.b + q.w * q.w + q.f * q.f);
    q.near[0] = h0 + q.t0 * q.b;
    q.near[1] = h1 + q.t0 * q.w;
    q.near[2] = h2 + q.t0 * q.f;
    const double m0 = q.near[0], m1 = q.near[1], m2 = q.near[2];
    const double t1sq = tan1 * tan1;
    q.g = q.w * q.w + q.f * q.f - t1sq * q.b * q.b;
    q.o = 2.0 * (m1 * q.w + m2 * q.f - t1sq * m0 * q.b);
    q.disc = q.o * q.o - 4.0 * q.g * (m1 * m1 + m2 * m2 - t1sq * m0 * m0);
    return q;
}

bool IntsConeCone3d::PointsOnRuling(double phi, Point3d& first, bool& hasFirst, Point3d& second,
                                    bool& hasSecond, int* atApex) const {
    const RulingQuadratic q = QuadraticOfRuling(phi);
    if (Abs(q.g) <= kFlatQuadratic) return false;
    if (q.disc < 0.0) return false;
    hasFirst = hasSecond = false;
    if (atApex) *atApex = 0;
    auto at = [&](double s, Point3d& out, int which) {
        const double z = q.near[0] + s * q.b;
        out = Along(Along(Along(apex1, z, axis1), q.near[1] + s * q.w, frameN),
                    q.near[2] + s * q.f, frameE);
        // The apex's own root, on either side of it by rounding.
        if (DistanceOf(out, apex2) <= apexRootBand) {
            if (atApex) *atApex |= which;
            return false;
        }
        return q.t0 + s >= 0.0 && z >= 0.0;
    };
    hasFirst = at((std::sqrt(q.disc) - q.o) / (2.0 * q.g), first, 1);
    hasSecond = at((-q.o - std::sqrt(q.disc)) / (2.0 * q.g), second, 2);
    return true;
}

int IntsConeCone3d::SpecialAngles(double& x, double& y) const {
    const double E = axis2Local[0], F = axis2Local[2];
    const double aq = 1.0 + tan1 * tan1;
    const double Q = std::sqrt((1.0 + tan2 * tan2) * aq);
    const double s1 = (-E * aq - Q) / (tan2 * F * aq);
    const double s2 = (Q - E * aq) / (tan2 * F * aq);
    int count = 0;
    if (Abs(s1 - 1.0) <= kSineAtPole || Abs(s2 - 1.0) <= kSineAtPole) {
        x = kHalfPi;
        count = 1;
    }
    if (Abs(s1 + 1.0) <= kSineAtPole || Abs(s2 + 1.0) <= kSineAtPole) {
        // Both poles at once: the second angle is the first pole's.
        if (count == 1) y = kHalfPi;
        x = 3.0 * kHalfPi;
        ++count;
    }
    if (count != 0) return count;
    for (double s : {s1, s2}) {
        if (Abs(s) <= 1.0) {
            const double as = std::asin(s);
            x = s < 0.0 ? as + kTwoPi : as;
            y = kPi - as;
            return 2;
        }
    }
    return 0;
}

int IntsConeCone3d::RulingRootsReal(double phi) const {
    const RulingQuadratic q = QuadraticOfRuling(phi);
    if (Abs(q.g) <= kFlatQuadratic) return -1;
    return q.disc >= 0.0 ? 1 : 0;
}

bool IntsConeCone3d::FoldPoint(double real, double complex, Point3d& out) const {
    for (int i = 0; i < kFoldBisections; ++i) {
        const double mid = 0.5 * (real + complex);
        (RulingRootsReal(mid) == 1 ? real : complex) = mid;
    }
    Point3d p, q;
    bool hasP = false, hasQ = false;
    if (!PointsOnRuling(real, p, hasP, q, hasQ) || !hasP || !hasQ) return false;
    out = Point3d{0.5 * (p.x + q.x), 0.5 * (p.y + q.y), 0.5 * (p.z + q.z)};
    return true;
}

// Between two rulings whose roots are real on one side and complex on the
// other the curve turns back: without the fold point there, the two
// branches that meet at it end a whole step short of it and a chord cuts
// the turn.
void IntsConeCone3d::SweepRuling(SweepLists& lists, double phi) const {
    const bool isFirst = lists.rulings++ == 0;
    const int real = RulingRootsReal(phi);
    const bool turns = lists.lastReal >= 0 && real >= 0 && real != lists.lastReal;
    Point3d fold;
    const bool folds = turns && (real == 1 ? FoldPoint(phi, lists.lastPhi, fold)
                                           : FoldPoint(lists.lastPhi, phi, fold));
    lists.lastPhi = phi;
    lists.lastReal = real;
    const int at = lists.rulings;
    const auto pushP = [&lists, at](const Point3d& x) {
        lists.plus[lists.k].push_back(x);
        lists.plusAt[lists.k].push_back(at);
    };
    const auto pushQ = [&lists, at](const Point3d& x) {
        lists.minus[lists.k].push_front(x);
        lists.minusAt[lists.k].push_front(at);
    };
    if (folds && real == 0) {
        // The run ends at the fold.
        pushP(fold);
        pushQ(fold);
    }
    Point3d p, q;
    bool hasP = false, hasQ = false;
    int atApex = 0;
    if (!PointsOnRuling(phi, p, hasP, q, hasQ, &atApex)) {
        lists.k = 1;
        lists.lastP = lists.lastQ = false;
        lists.lastPAtApex = lists.lastQAtApex = false;
        return;
    }
    if (folds) {
        // A run starts at the fold.
        pushP(fold);
        pushQ(fold);
    }
    const bool pAtApex = (atApex & 1) != 0, qAtApex = (atApex & 2) != 0;
    if ((hasP && lists.lastPAtApex) || (pAtApex && lists.lastP)) pushP(apex2);
    if (hasP) pushP(p);
    if ((hasQ && lists.lastQAtApex) || (qAtApex && lists.lastQ)) pushQ(apex2);
    if (hasQ) pushQ(q);
    lists.lastP = hasP;
    lists.lastQ = hasQ;
    lists.lastPAtApex = pAtApex;
    lists.lastQAtApex = qAtApex;
    if (isFirst) {
        lists.firstP = hasP;
        lists.firstQ = hasQ;
    }
    ++lists.swept;
    lists.plusGiven[lists.k] += hasP ? 1 : 0;
    lists.minusGiven[lists.k] += hasQ ? 1 : 0;
}

// Near a special angle the ruling's root runs off to infinity: a whole
// branch of the curve lies between the coarse ruling next to it and the
// band left out around it. Halving the distance to the special angle from
// the coarse step down to that band follows the branch out.
void IntsConeCone3d::ApproachSamples(double from, double to, double x, double y,
                                     std::vector<double>& kept) {
    const vexil::detail::Lent<std::vector<double>> outList;
    std::vector<double>& out = *outList;
    for (double special : {x, y})
        for (double s : {special - kTwoPi, special, special + kTwoPi})
            for (double d = kCrossStep / 2.0; d >= kNearSpecial; d /= 2.0)
                for (double phi : {s - d, s + d})
                    if (phi > from && phi < to) out.push_back(phi);
    std::sort(out.begin(), out.end());
    kept.clear();
    for (double phi : out) {
        bool near = false;
        for (double s : {x, y})
            for (double w : {s - kTwoPi, s, s + kTwoPi}) near = near || Abs(phi - w) < kNearSpecial;
        if (!near) kept.push_back(phi);
    }
}

void IntsConeCone3d::SweepLists::clear() {
    // The plus lists went to curves whole: they take room dropped ones left.
    for (int i = 0; i < 2; ++i) {
        plus[i].clear();
        vexil::detail::KeptRoom<std::vector<Point3d>>::Lend(plus[i]);
        minus[i].clear();
        plusAt[i].clear();
        minusAt[i].clear();
        plusGiven[i] = minusGiven[i] = 0;
    }
    k = 0;
    lastPhi = 0.0;
    lastReal = -1;
    swept = 0;
    rulings = 0;
    firstP = firstQ = lastP = lastQ = false;
    lastPAtApex = lastQAtApex = false;
}

void IntsConeCone3d::CloseSeam(SweepLists& lists, double firstPhi, double period) const {
    const int first = RulingRootsReal(firstPhi);
    if (lists.lastReal < 0 || first < 0 || first == lists.lastReal) return;
    const double end = firstPhi + period;
    Point3d fold;
    if (lists.lastReal == 1) {
        if (!FoldPoint(lists.lastPhi, end, fold)) return;
        lists.plus[lists.k].push_back(fold);
        lists.plusAt[lists.k].push_back(lists.rulings);
        lists.minus[lists.k].push_front(fold);
        lists.minusAt[lists.k].push_front(lists.rulings);
    } else {
        // Before the first run: it starts at sample 0 in the first lists.
        if (!FoldPoint(end, lists.lastPhi, fold)) return;
        lists.plus[0].insert(lists.plus[0].begin(), fold);
        lists.plusAt[0].insert(lists.plusAt[0].begin(), 1);
        lists.minus[0].push_back(fold);
        lists.minusAt[0].push_back(1);
    }
}

void IntsConeCone3d::JoinSeam(SweepLists& lists) {
    if (lists.k != 1) return;  // no break: the lists close by themselves
    if (lists.firstP && lists.lastP) {
        lists.plus[1].insert(lists.plus[1].end(), lists.plus[0].begin(), lists.plus[0].end());
        lists.plusAt[1].insert(lists.plusAt[1].end(), lists.plusAt[0].begin(), lists.plusAt[0].end());
        lists.plus[0].clear();
        lists.plusAt[0].clear();
        lists.plusGiven[1] += lists.plusGiven[0];
        lists.plusGiven[0] = 0;
    }
    if (lists.firstQ && lists.lastQ) {
        // The second root runs backwards: the runs before the first break come first.
        lists.minus[1].insert(lists.minus[1].begin(), lists.minus[0].begin(), lists.minus[0].end());
        lists.minusAt[1].insert(lists.minusAt[1].begin(), lists.minusAt[0].begin(),
                                lists.minusAt[0].end());
        lists.minus[0].clear();
        lists.minusAt[0].clear();
        lists.minusGiven[1] += lists.minusGiven[0];
        lists.minusGiven[0] = 0;
    }
}

void IntsConeCone3d::AddSweepPolylines(SweepLists& lists, bool closeFull) {
    // Closed exactly when every ruling of the sweep gave the list a point.
    const int period = lists.rulings;
    auto add = [&](std::vector<Point3d> pts, const std::vector<int>& at, size_t given) {
        AddRuns(std::move(pts), at, closeFull && given == lists.swept, period);
    };
    const vexil::detail::Lent<std::vector<int>> minusAtList;
    std::vector<int>& minusAt = *minusAtList;
    add(std::move(lists.plus[0]), lists.plusAt[0], lists.plusGiven[0]);
    minusAt.assign(lists.minusAt[0].begin(), lists.minusAt[0].end());
    add({lists.minus[0].begin(), lists.minus[0].end()}, minusAt, lists.minusGiven[0]);
    add(std::move(lists.plus[1]), lists.plusAt[1], lists.plusGiven[1]);
    minusAt.assign(lists.minusAt[1].begin(), lists.minusAt[1].end());
    add({lists.minus[1].begin(), lists.minus[1].end()}, minusAt, lists.minusGiven[1]);
}

void IntsConeCone3d::AddRuns(std::vector<Point3d> pts, const std::vector<int>& at, bool closed,
                             int period) {
    if (pts.size() <= 1) return;
    // Neighbours from rulings next to each other (or one ruling: a fold),
    // also across the seam of the sweep.
    const auto next = [period](int a, int b) {
        const int d = std::abs(a - b);
        return d <= 1 || d >= period - 1;
    };
    std::vector<size_t> cuts;
    for (size_t i = 1; i < pts.size(); ++i)
        if (!next(at[i - 1], at[i])) cuts.push_back(i);
    if (cuts.empty()) {
        const bool closes = closed && next(at.back(), at.front());
        AddCurve(std::make_unique<Polyline3d>(std::move(pts), closes), false);
        return;
    }
    // Open runs from cut to cut; round a closed curve the last one goes on
    // through its start.
    size_t first = 0;
    if (closed && next(at.back(), at.front())) {
        std::rotate(pts.begin(), pts.begin() + long(cuts[0]), pts.end());
        const size_t shift = cuts[0];
        for (size_t& c : cuts) c -= shift;
        first = 1;
    }
    std::vector<size_t> starts{0};
    for (size_t i = first; i < cuts.size(); ++i) starts.push_back(cuts[i]);
    starts.push_back(pts.size());
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        if (starts[i + 1] - starts[i] > 1)
            AddCurve(std::make_unique<Polyline3d>(
                         std::vector<Point3d>(pts.begin() + long(starts[i]),
                                              pts.begin() + long(starts[i + 1])),
                         false),
                     false);
}

void IntsConeCone3d::IntersectParallelRulings(const Cone3d& first, const Tolerance* tol) {
    if (first.ClassifyPoint(apex2) != Cone3d::kOn) {
        // A common apex is a distance below the linear tolerance (not its
        // square: apexes far apart would otherwise count as one).
        const double rho = std::sqrt(DistanceSquared(apex2, apex1));
        const bool commonApex = tol->linear > rho;
        if (commonApex ||
            (rho > 0.0 &&
             tol->angular > Abs(std::acos(std::fmin(1.0, Abs(apex2Local[0]) / rho)) - halfAngle1))) {
            double sigma = axis2Local[0] > 0.0 ? 1.0 : -1.0;
            if (halfAngle2 > halfAngle1) sigma = -sigma;
            const Vector3d dir =
                UnitOf(Along(Times(std::cos(halfAngle1), axis1), sigma * std::sin(halfAngle1), frameE));
            AddCurve(std::make_unique<Line3d>(apex1, dir), false);
            if (commonApex) return;
        }
    }
    double x = 0.0, y = 0.0;
    if (SpecialAngles(x, y) != 1) return;
    const vexil::detail::Lent<SweepLists> sweepList;
    SweepLists& lists = *sweepList;
    const vexil::detail::Lent<std::vector<double>> extras;
    ApproachSamples(x, x + kCrossStep, x, x, *extras);
    for (double phi : *extras) SweepRuling(lists, phi);
    for (int i = 1; i < kCrossSamples; ++i) SweepRuling(lists, x + i * kCrossStep);
    ApproachSamples(x + (kCrossSamples - 1) * kCrossStep, x + kTwoPi, x, x, *extras);
    for (double phi : *extras) SweepRuling(lists, phi);
    AddSweepPolylines(lists, false);
}

void IntsConeCone3d::IntersectOpenCrossing(const Tolerance* tol) {
    double x = 0.0, y = 0.0;
    if (SpecialAngles(x, y) != 2) return;
    const Vector3d between = Minus(apex2, apex1);
    if (tol->linear > Length(between)) {
        for (double phi : {x, y})
            AddCurve(std::make_unique<Line3d>(apex1, UnitOf(Plus(between, RulingDirection(phi)))), false);
        return;
    }
    const vexil::detail::Lent<SweepLists> sweepList;
    SweepLists& lists = *sweepList;
    const vexil::detail::Lent<std::vector<double>> extras;
    for (int i = 0; i < kCrossSamples; ++i) {
        const double phi = i * kCrossStep;
        if (i > 0) {
            ApproachSamples(phi - kCrossStep, phi, x, y, *extras);
            for (double extra : *extras) SweepRuling(lists, extra);
        }
        if (Abs(phi - x) < kNearSpecial || Abs(phi - y) < kNearSpecial) continue;
        SweepRuling(lists, phi);
    }
    ApproachSamples((kCrossSamples - 1) * kCrossStep, kTwoPi, x, y, *extras);
    for (double extra : *extras) SweepRuling(lists, extra);
    CloseSeam(lists, 0.0, kTwoPi);
    SmallLoops(tol->linear);
    // Across a special angle the root has run off to infinity: no chord there.
    const auto inSeam = [&](double s) { return s == 0.0 || s > lists.lastPhi; };
    if (!inSeam(x) && !inSeam(y)) JoinSeam(lists);
    AddSweepPolylines(lists, true);
}

void IntsConeCone3d::IntersectClosedCrossing(double linear) {
    // The second cone's rulings sweep the curve, unless the first apex lies
    // inside the second cone's solid: each of the first cone's rulings
    // leaves that solid once, so they trace the loop round its axis however
    // small (a slender tip through the second cone's side), where the
    // second cone's rulings cross only a sliver of it. A sweep that finds
    // nothing is tried the other way too.
    const Vector3d fromApex2 = Minus(apex1, apex2);
    const bool tipInside = Dot(fromApex2, axis2) > std::cos(halfAngle2) * Length(fromApex2);
    const vexil::detail::Lent<SweepLists> sweepList;
    SweepLists& lists = *sweepList;
    int loops = 0;
    const auto sweep = [this, &lists, &loops, linear] {
        for (int i = 0; i < kCrossSamples; ++i) SweepRuling(lists, i * kCrossStep);
        CloseSeam(lists, 0.0, kTwoPi);
        loops += SmallLoops(linear);
    };
    if (tipInside) SwapCones();
    sweep();
    const bool empty = lists.plus[0].empty() && lists.plus[1].empty() &&
                       lists.minus[0].empty() && lists.minus[1].empty() && loops == 0;
    if (!tipInside && empty) {
        SwapCones();
        lists.clear();
        sweep();
    }
    if (tipInside || empty) SwapCones();
    const int period = lists.rulings;
    if (lists.plus[0].size() == kCrossSamples) {
        AddRuns(std::move(lists.plus[0]), lists.plusAt[0], true, period);
        std::vector<Point3d> minus(lists.minus[0].begin(), lists.minus[0].end());
        const bool full = minus.size() == kCrossSamples;
        AddRuns(std::move(minus), {lists.minusAt[0].begin(), lists.minusAt[0].end()}, full,
                period);
        return;
    }
    std::vector<Point3d> chain = std::move(lists.plus[0]);
    std::vector<int>& at = lists.plusAt[0];
    chain.insert(chain.end(), lists.minus[0].begin(), lists.minus[0].end());
    at.insert(at.end(), lists.minusAt[0].begin(), lists.minusAt[0].end());
    chain.insert(chain.end(), lists.minus[1].begin(), lists.minus[1].end());
    at.insert(at.end(), lists.minusAt[1].begin(), lists.minusAt[1].end());
    chain.insert(chain.end(), lists.plus[1].begin(), lists.plus[1].end());
    at.insert(at.end(), lists.plusAt[1].begin(), lists.plusAt[1].end());
    AddRuns(std::move(chain), at, true, period);
}

int IntsConeCone3d::SmallLoops(double linear) {
    const auto disc = [this](double phi) {
        const RulingQuadratic q = QuadraticOfRuling(phi);
        return q.disc;
    };
    double discs[kCrossSamples];
    for (int i = 0; i < kCrossSamples; ++i) discs[i] = disc(i * kCrossStep);
    const double cosA = std::cos(halfAngle1), sinA = std::sin(halfAngle1);
    // The point of the ruling at phi, s from its point nearest the first
    // apex, when it lies on both nappes kept.
    const auto at = [this](const RulingQuadratic& q, double s, Point3d& out) {
        const double z = q.near[0] + s * q.b;
        if (!(q.t0 + s >= 0.0 && z >= 0.0)) return false;
        out = Along(Along(Along(apex1, z, axis1), q.near[1] + s * q.w, frameN),
                    q.near[2] + s * q.f, frameE);
        return true;
    };
    int added = 0;
    for (int i = 0; i < kCrossSamples; ++i) {
        const double here = discs[i];
        if (!(here < 0.0) || here < discs[(i + kCrossSamples - 1) % kCrossSamples] ||
            here < discs[(i + 1) % kCrossSamples])
            continue;
        const double lo = (i - 1) * kCrossStep, hi = (i + 1) * kCrossStep;
        const GoldenBracket b = GoldenSections(disc, lo, hi, std::greater<double>(), kPeakSteps, 0.0);
        const double peak = b.f1 > b.f2 ? b.x1 : b.x2;
        const RulingQuadratic q = QuadraticOfRuling(peak);
        if (!(q.g > kFlatQuadratic)) continue;
        // Where the ruling comes nearest the first cone: its depth there, a
        // distance from the cone (negative inside).
        const double sv = -q.o / (2.0 * q.g);
        const double z = q.near[0] + sv * q.b;
        const double y = q.near[1] + sv * q.w, x = q.near[2] + sv * q.f;
        if (!(z >= 0.0 && q.t0 + sv >= 0.0)) continue;
        const double depth = std::sqrt(x * x + y * y) * cosA - z * sinA;
        if (Abs(depth) <= linear || (q.disc >= 0.0 && depth > -linear)) {
            Point3d p;
            if (at(q, sv, p)) {
                AddCurve(std::make_unique<PointCrv3d>(p), true);
                ++added;
            }
            continue;
        }
        if (!(q.disc >= 0.0)) continue;
        const double from = FoldBetween(disc, peak, lo, kFoldBisections),
                     to = FoldBetween(disc, peak, hi, kFoldBisections);
        std::vector<Point3d> plus, minus;
        for (int j = 0; j <= kSmallLoopRulings; ++j) {
            const double phi = TowardsFolds(from, to, j, kSmallLoopRulings);
            const RulingQuadratic r = QuadraticOfRuling(phi);
            const double root = std::sqrt(std::fmax(0.0, r.disc));
            Point3d p;
            if (at(r, (root - r.o) / (2.0 * r.g), p)) plus.push_back(p);
            if (j > 0 && j < kSmallLoopRulings && at(r, (-r.o - root) / (2.0 * r.g), p))
                minus.push_back(p);
        }
        plus.insert(plus.end(), minus.rbegin(), minus.rend());
        if (plus.size() >= 3) {
            AddCurve(std::make_unique<Polyline3d>(std::move(plus), true), false);
            ++added;
        }
    }
    return added;
}
