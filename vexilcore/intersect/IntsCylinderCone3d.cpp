#include "intersect/IntsCylinderCone3d.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SmallLoopFolds.h"

using namespace vexil::detail;

namespace {
constexpr double kParallelAxes = 1e-9;
// Coarse and fine steps of the parallel-axes sweep.
constexpr double kCoarseStep = 0.19634954084936207;  // pi / 16
constexpr double kFineStep = 0.0007669903939428206;  // 2 pi / 8192
// The cylinder axis runs along a ruling of the cone within this.
constexpr double kRulingParallel = 1e-9;
// Margin of the apex tests.
constexpr double kApexMargin = 1e-9;
// The cylinder sweep: 120 samples of pi/60 along a ruling-parallel axis, 60
// of pi/30 otherwise.
constexpr int kRulingSamples = 120;
constexpr double kRulingStep = kPi / 60.0;
// Samples closing in on each side of a pole of the ruling-parallel sweep
// (each sqrt 2 nearer), and how far out, in sizes of the pair, they go.
constexpr int kPoleSamples = 96;
constexpr double kPoleReach = 1e6;
// Where 4 qA qC falls below this of qB^2, a root of the cone sweep's
// quadratic runs off.
constexpr double kNearPole = 1e-8;
constexpr int kGeneralSamples = 60;
constexpr double kGeneralStep = 0.10471975511965977;  // pi / 30
// The cone sweep: 64 coarse angles, each refined tenfold where roots appear
// or vanish.
constexpr int kConeSamples = 64;
constexpr double kConeStep = kTwoPi / 64.0;
constexpr int kConeSubSteps = 10;
constexpr double kConeSubStep = kTwoPi / 640.0;
// Runs of at most this many rulings with roots are loops the sweep crossed
// too few times to trace.
constexpr int kNarrowRun = 2;
constexpr double kApexInsideOffset = 0.04908738521234052;  // pi / 64
constexpr double kZeroDiscriminant = 1e-15;
constexpr double kMinConeHeight = 1e-9;
// Halvings of the step in which a fold of the cylinder sweep is looked for.
constexpr int kFoldBisections = 48;
// Golden-section steps for a maximum of the discriminant within two sweep
// steps (0.618^90 of them: below the spacing of doubles), halvings for the
// folds of a small loop, and the rulings sampled between them.
constexpr int kPeakSteps = 90;
constexpr int kSmallFoldBisections = 64;
constexpr int kSmallLoopRulings = 32;

void AddPolyline(SurfaceSurfaceIntersector& ints, std::vector<Point3d> points, bool closed) {
    ints.AddCurve(std::make_unique<Polyline3d>(std::move(points), closed), false);
}

std::vector<Point3d> ToVector(const std::deque<Point3d>& d) { return {d.begin(), d.end()}; }
}  // namespace

bool IntsCylinderCone3d::Compute() {
    return Intersect(static_cast<const Cylinder3d&>(*surfaceA), static_cast<const Cone3d&>(*surfaceB),
                     tolerance);
}

bool IntsCylinderCone3d::Intersect(const Cylinder3d& cylinder, const Cone3d& cone,
                                   const Tolerance* tol) {
    coneAxis = cone.axis;
    apex = cone.apex;
    radius = cylinder.radius;
    halfAngle = cone.halfAngle;
    tanHalfAngle = std::tan(halfAngle);
    const Vector3d& d = cylinder.axis.direction;
    if (AreLinesCoincident(tol, Line3d(apex, coneAxis), cylinder.axis)) {
        AddCurve(std::make_unique<Circle3d>(Along(apex, radius / tanHalfAngle, coneAxis), coneAxis,
                                            radius),
                 false);
        return true;
    }
    if (Abs(Abs(Dot(d, coneAxis)) - 1.0) >= kParallelAxes) return IntersectCrossing(cylinder, cone, tol);
    SweepParallel(cylinder.axis.origin);
    return true;
}

void IntsCylinderCone3d::SweepParallel(const Point3d& origin) {
    const Vector3d off = Minus(origin, apex);
    Vector3d u = Along(off, -Dot(off, coneAxis), coneAxis);
    const double rho = Normalize(u);
    frameV = u;
    frameU = CrossOf(u, coneAxis);
    auto sample = [&](double theta) {
        const double e = radius * std::sin(theta) + rho;
        const double dd = radius * std::cos(theta);
        const double g = std::sqrt(e * e + dd * dd) / tanHalfAngle;
        return Along(Along(Along(apex, g, coneAxis), dd, frameU), e, u);
    };
    std::vector<Point3d> kept;
    double theta = 0.0;
    double step = kCoarseStep;
    do {
        const Point3d p = sample(theta);
        theta += step;
        if (regionBoxes.empty()) {
            kept.push_back(p);
            continue;
        }
        const bool inside = InRegionBoxes(regionBoxes, p);
        if (inside && step == kCoarseStep) {
            // Go back to this sample's angle and take it again with the fine step.
            theta -= kCoarseStep;
            step = kFineStep;
        } else if (inside) {
            kept.push_back(p);
        } else if (step == kFineStep) {
            step = kCoarseStep;
        } else {
            kept.push_back(p);
        }
    } while (theta < kTwoPi);
    if (kept.size() > 1) AddPolyline(*this, std::move(kept), true);
}

bool IntsCylinderCone3d::IntersectCrossing(const Cylinder3d& cylinder, const Cone3d&,
                                           const Tolerance* tol) {
    const Point3d& o = cylinder.axis.origin;
    const Vector3d& d = cylinder.axis.direction;
    const Point3d foot = Along(o, Dot(Minus(apex, o), d), d);
    const double lambda = DistanceOf(foot, apex);
    const double sigma = radius - lambda;
    const double kappa = Abs(Abs(Dot(d, coneAxis)) - std::cos(halfAngle));
    if (tol->linear > Abs(sigma)) AddCurve(std::make_unique<PointCrv3d>(apex), true);
    bool apexInside = false;
    const bool rulingParallel = kappa < kRulingParallel;
    if (rulingParallel) {
        if (Abs(sigma) < tol->linear && Dot(Minus(foot, apex), coneAxis) < 0.0) {
            AddCurve(std::make_unique<Line3d>(apex, d), true);
            return true;
        }
        apexInside = sigma > kApexMargin;
    }
    const double apexDistance = std::sqrt(cylinder.axis.DistanceSquared(apex));
    if (apexDistance >= radius + kApexMargin && tanHalfAngle * apexDistance - radius > 0.0) {
        frameU = UnitOf(CrossOf(coneAxis, d));
        frameV = CrossOf(frameU, coneAxis);
        const Vector3d g = CrossOf(d, frameU);
        const Vector3d off = Minus(o, apex);
        originLocal[0] = Dot(off, coneAxis);
        originLocal[1] = Dot(off, frameU);
        originLocal[2] = Dot(off, frameV);
        directionLocal[0] = Dot(d, coneAxis);
        directionLocal[1] = 0.0;
        directionLocal[2] = Dot(d, frameV);
        crossLocal[0] = Dot(g, coneAxis);
        crossLocal[1] = 0.0;
        crossLocal[2] = Dot(g, frameV);
        SweepCylinder(tol, d, rulingParallel, apexDistance);
    } else {
        SweepCone(cylinder, apexInside, rulingParallel, tol->linear);
    }
    return true;
}

void IntsCylinderCone3d::RulingQuadratic(double phi, double& x0, double& y0, double& z0,
                                         double& qa, double& qb, double& qc) const {
    const double t2 = tanHalfAngle * tanHalfAngle;
    const double cA = originLocal[0], cE1 = originLocal[1], cE2 = originLocal[2];
    const double dA = directionLocal[0], dE2 = directionLocal[2];
    const double gA = crossLocal[0], gE2 = crossLocal[2];
    x0 = radius * std::cos(phi) + cE1;
    y0 = radius * std::sin(phi) * gE2 + cE2;
    z0 = radius * std::sin(phi) * gA + cA;
    qa = dE2 * dE2 - t2 * dA * dA;
    qb = 2.0 * y0 * dE2 - 2.0 * t2 * z0 * dA;
    qc = x0 * x0 + y0 * y0 - t2 * z0 * z0;
}

Point3d IntsCylinderCone3d::LocalToWorld(double x, double y, double z) const {
    return Along(Along(Along(apex, z, coneAxis), x, frameU), y, frameV);
}

void IntsCylinderCone3d::SweepCylinder(const Tolerance* tol, const Vector3d& d,
                                       bool rulingParallel, double apexDistance) {
    const double dA = directionLocal[0], dE2 = directionLocal[2];
    if (rulingParallel) {
        const double t2 = tanHalfAngle * tanHalfAngle;
        const double psi = (originLocal[2] * dE2 - t2 * originLocal[0] * dA) /
                           (radius * t2 * crossLocal[0] * dA - radius * crossLocal[2] * dE2);
        const bool open = Abs(psi) <= 1.0;
        const double phi0 = open ? std::asin(psi) : 0.0;
        // Each ruling meets the cone once, at s = -qc / qb; where qb turns
        // zero (at phi0 and pi - phi0) the point runs off along the ruling.
        // Between the two poles the rulings inside the tangent plane of the
        // generator meet the nappe: a shallow crossing along it is an arc
        // of rulings far narrower than the step, so the samples also close
        // in on both poles from either side, until the point is farther
        // than kPoleReach sizes of the pair.
        std::vector<double> angles;
        for (int i = open ? 1 : 0; i < kRulingSamples; ++i) angles.push_back(phi0 + i * kRulingStep);
        double other = kPi - phi0;
        if (open) {
            while (other <= phi0) other += kTwoPi;
            while (other > phi0 + kTwoPi) other -= kTwoPi;
            const double arcs[2][2] = {{phi0, other}, {other, phi0 + kTwoPi}};
            for (const auto& arc : arcs) {
                const double h = std::fmin(kRulingStep, 0.5 * (arc[1] - arc[0]));
                angles.push_back(0.5 * (arc[0] + arc[1]));
                for (int k = 1; k <= kPoleSamples; ++k) {
                    const double e = h * std::exp2(-0.5 * k);
                    angles.push_back(arc[0] + e);
                    angles.push_back(arc[1] - e);
                }
            }
            std::sort(angles.begin(), angles.end());
        }
        const double reach = kPoleReach * (radius + apexDistance);
        const double cosA = std::cos(halfAngle), sinA = std::sin(halfAngle);
        std::vector<std::deque<Point3d>> runs(1);
        for (double phi : angles) {
            double x0, y0, z0, qa, qb, qc;
            RulingQuadratic(phi, x0, y0, z0, qa, qb, qc);
            bool kept = false;
            if (qb != 0.0) {
                const double s = -qc / qb;
                const double y = y0 + s * dE2, z = z0 + s * dA;
                // Where qb is small (a ruling that passes the apex closely)
                // the root is rounded off the cone: such points, and those
                // on the nappe behind the apex, are no intersection.
                if (z >= 0.0 && Abs(s) <= reach &&
                    Abs(std::sqrt(x0 * x0 + y * y) * cosA - z * sinA) <= tol->linear) {
                    runs.back().push_back(LocalToWorld(x0, y, z));
                    kept = true;
                }
            }
            // A pole or a ruling behind the apex ends a run.
            if (!kept && !runs.back().empty()) runs.emplace_back();
        }
        if (runs.back().empty()) runs.pop_back();
        // Touching along the generator through the apex: every run lies
        // within the tolerance of it.
        const bool tangent = tol->linear > Abs(apexDistance - radius);
        if (tangent) {
            AddCurve(std::make_unique<Line3d>(apex, d), true);
            if (runs.empty()) runs.emplace_back();
            std::deque<Point3d>& list = runs.front();
            if (!list.empty() && DistanceOf(list.front(), apex) < DistanceOf(list.back(), apex))
                list.push_front(apex);
            else
                list.push_back(apex);
        }
        if (!open && runs.size() == 2) {
            // The turn's seam cut the one closed loop.
            runs[1].insert(runs[1].end(), runs[0].begin(), runs[0].end());
            runs.erase(runs.begin());
        }
        for (auto& run : runs)
            if (run.size() > 1)
                AddCurve(std::make_unique<Polyline3d>(ToVector(run), !open && runs.size() == 1),
                         tangent);
        return;
    }
    std::vector<Point3d> plus[2];
    std::deque<Point3d> minus[2];
    int k = 0;
    // Where the roots turn complex between two rulings the curve turns
    // back: the fold point there joins the two branches that meet at it,
    // which otherwise end a whole step short and are joined by a chord.
    auto real = [this](double phi) {
        double x0, y0, z0, qa, qb, qc;
        RulingQuadratic(phi, x0, y0, z0, qa, qb, qc);
        return qb * qb - 4.0 * qa * qc >= 0.0;
    };
    auto addFold = [&](double realPhi, double complexPhi, int list, bool atFront) {
        Point3d fold;
        if (!FoldPoint(realPhi, complexPhi, fold)) return;
        if (atFront) {
            plus[list].insert(plus[list].begin(), fold);
            minus[list].push_back(fold);
        } else {
            plus[list].push_back(fold);
            minus[list].push_front(fold);
        }
    };
    bool wasReal = real(0.0);
    double discs[kGeneralSamples];
    for (int i = 0; i < kGeneralSamples; ++i) {
        double x0, y0, z0, qa, qb, qc;
        RulingQuadratic(i * kGeneralStep, x0, y0, z0, qa, qb, qc);
        const double disc = qb * qb - 4.0 * qa * qc;
        discs[i] = disc;
        const bool isReal = disc >= 0.0;
        if (i > 0 && isReal != wasReal) {
            if (isReal) {
                addFold(i * kGeneralStep, (i - 1) * kGeneralStep, 1, false);
            } else {
                addFold((i - 1) * kGeneralStep, i * kGeneralStep, k, false);
            }
        }
        wasReal = isReal;
        if (disc < 0.0) {
            k = 1;
            continue;
        }
        const double root = std::sqrt(disc);
        const double sp = (-qb + root) / (2.0 * qa);
        const double sm = (-qb - root) / (2.0 * qa);
        if (z0 + sp * dA >= 0.0) plus[k].push_back(LocalToWorld(x0, y0 + sp * dE2, z0 + sp * dA));
        if (z0 + sm * dA >= 0.0) minus[k].push_front(LocalToWorld(x0, y0 + sm * dE2, z0 + sm * dA));
    }
    // Across the seam of the sweep.
    const bool firstReal = real(0.0);
    if (wasReal != firstReal) {
        const double last = (kGeneralSamples - 1) * kGeneralStep;
        if (wasReal) {
            addFold(last, kTwoPi, k, false);
        } else {
            addFold(kTwoPi, last, 0, true);
        }
    }
    SmallLoops(tol, discs, kGeneralSamples, kGeneralStep);
    if (plus[0].size() == kGeneralSamples) {
        AddPolyline(*this, std::move(plus[0]), true);
        const bool full = minus[0].size() == kGeneralSamples;
        if (minus[0].size() > 1) AddPolyline(*this, ToVector(minus[0]), full);
        return;
    }
    std::vector<Point3d> chain = std::move(plus[0]);
    chain.insert(chain.end(), minus[0].begin(), minus[0].end());
    chain.insert(chain.end(), minus[1].begin(), minus[1].end());
    chain.insert(chain.end(), plus[1].begin(), plus[1].end());
    if (chain.size() > 1) AddPolyline(*this, std::move(chain), true);
}

double IntsCylinderCone3d::Discriminant(double phi) const {
    double x0, y0, z0, qa, qb, qc;
    RulingQuadratic(phi, x0, y0, z0, qa, qb, qc);
    return qb * qb - 4.0 * qa * qc;
}

void IntsCylinderCone3d::SmallLoops(const Tolerance* tol, const double* discs, int count,
                                    double step) {
    const double dA = directionLocal[0], dE2 = directionLocal[2];
    const double cosA = std::cos(halfAngle), sinA = std::sin(halfAngle);
    for (int i = 0; i < count; ++i) {
        const double here = discs[i];
        if (!(here < 0.0) || here < discs[(i + count - 1) % count] || here < discs[(i + 1) % count])
            continue;
        // Golden section for the maximum on the two steps about sample i.
        const double lo = (i - 1) * step, hi = (i + 1) * step;
        const GoldenBracket s =
            GoldenSections([this](double phi) { return Discriminant(phi); }, lo, hi, std::greater<double>(), kPeakSteps, 0.0);
        const double peak = s.f1 > s.f2 ? s.x1 : s.x2;
        double x0, y0, z0, qa, qb, qc;
        RulingQuadratic(peak, x0, y0, z0, qa, qb, qc);
        if (!(qa > 0.0)) continue;
        // Where the ruling comes closest to the cone: its depth there, a
        // distance from the cone (negative inside).
        const double sv = -qb / (2.0 * qa);
        const double y = y0 + sv * dE2, z = z0 + sv * dA;
        if (!(z >= 0.0)) continue;
        const double depth = std::sqrt(x0 * x0 + y * y) * cosA - z * sinA;
        const double disc = qb * qb - 4.0 * qa * qc;
        if (Abs(depth) <= tol->linear || (disc >= 0.0 && depth > -tol->linear)) {
            AddCurve(std::make_unique<PointCrv3d>(LocalToWorld(x0, y, z)), true);
            continue;
        }
        if (!(disc >= 0.0)) continue;
        // The folds on either side, where the roots meet.
        const auto discAt = [&](double phi) { return Discriminant(phi); };
        const double from = FoldBetween(discAt, peak, lo, kSmallFoldBisections),
                     to = FoldBetween(discAt, peak, hi, kSmallFoldBisections);
        std::vector<Point3d> plus, minus;
        for (int j = 0; j <= kSmallLoopRulings; ++j) {
            const double phi = TowardsFolds(from, to, j, kSmallLoopRulings);
            RulingQuadratic(phi, x0, y0, z0, qa, qb, qc);
            const double root = std::sqrt(std::fmax(0.0, qb * qb - 4.0 * qa * qc));
            const double sp = (-qb + root) / (2.0 * qa), sm = (-qb - root) / (2.0 * qa);
            if (z0 + sp * dA >= 0.0) plus.push_back(LocalToWorld(x0, y0 + sp * dE2, z0 + sp * dA));
            if (j > 0 && j < kSmallLoopRulings && z0 + sm * dA >= 0.0)
                minus.push_back(LocalToWorld(x0, y0 + sm * dE2, z0 + sm * dA));
        }
        plus.insert(plus.end(), minus.rbegin(), minus.rend());
        if (plus.size() >= 3) AddPolyline(*this, std::move(plus), true);
    }
}

bool IntsCylinderCone3d::FoldPoint(double real, double complex, Point3d& out) const {
    double x0, y0, z0, qa, qb, qc;
    for (int i = 0; i < kFoldBisections; ++i) {
        const double mid = 0.5 * (real + complex);
        RulingQuadratic(mid, x0, y0, z0, qa, qb, qc);
        (qb * qb - 4.0 * qa * qc >= 0.0 ? real : complex) = mid;
    }
    RulingQuadratic(real, x0, y0, z0, qa, qb, qc);
    if (!(Abs(qa) > 0.0)) return false;
    const double s = -qb / (2.0 * qa);
    const double dA = directionLocal[0], dE2 = directionLocal[2];
    if (!(z0 + s * dA >= 0.0)) return false;
    out = LocalToWorld(x0, y0 + s * dE2, z0 + s * dA);
    return true;
}

void IntsCylinderCone3d::SweepCone(const Cylinder3d& cylinder, bool apexInside,
                                   bool rulingParallel, double linear) {
    const Vector3d x = UnitOf(CrossOf(coneAxis, cylinder.axis.direction));
    const Vector3d y = UnitOf(CrossOf(x, coneAxis));
    double rows[9];
    Transform3d toLocal;
    toLocal.SetRotation(MatrixFromAxes(rows, x, y, coneAxis, false));
    Transform3d shift;
    shift.SetTranslation(Times(-1.0, apex));
    toLocal.Compose(shift);
    Transform3d toWorld = toLocal;
    toWorld.Invert();
    Vector3d dl;
    Point3d cl;
    toLocal.ApplyToVector(dl, cylinder.axis.direction);
    toLocal.ApplyToPoint(cl, cylinder.axis.origin);
    const double r = cylinder.radius;
    const double t = tanHalfAngle;
    const double reach =
        kPoleReach * (r + std::sqrt(std::fmax(0.0, Dot(cl, cl) - Dot(cl, dl) * Dot(cl, dl))));

    std::vector<std::vector<Point3d>> branches;
    std::vector<Point3d> listA, listB;
    bool previous = false;
    // A run of rulings with roots too short to trace its loop (two
    // rulings give two chords that do not close) is traced again by the
    // small loops.
    std::vector<double> narrow;
    int runRulings = 0;
    double runPhi = 0.0;
    auto flush = [&] {
        if (runRulings > 0 && runRulings <= kNarrowRun) narrow.push_back(runPhi);
        runRulings = 0;
        if (listA.size() >= 2) branches.push_back(std::move(listA));
        if (listB.size() >= 2) branches.push_back(std::move(listB));
        listA.clear();
        listB.clear();
    };
    // Roots at phi: true when the discriminant is not negative.
    auto roots = [&](double phi, double& zA, double& zB) {
        const Vector3d q{t * std::sin(phi), t * std::cos(phi), 1.0};
        const double qd = Dot(q, dl);
        const double qA = Dot(q, q) - qd * qd;
        const double qB = -2.0 * (Dot(q, cl) - qd * Dot(cl, dl));
        const double qC = Dot(cl, cl) - Dot(cl, dl) * Dot(cl, dl) - r * r;
        double disc = qB * qB - 4.0 * qA * qC;
        // Rounded off zero, relative to its terms: next to the ruling along
        // the axis all three coefficients are small.
        if (Abs(disc) < kZeroDiscriminant * (qB * qB + Abs(4.0 * qA * qC))) disc = 0.0;
        if (disc < 0.0) return false;
        zA = (-qB - std::sqrt(disc)) / (2.0 * qA);
        zB = (-qB + std::sqrt(disc)) / (2.0 * qA);
        if (rulingParallel && Abs(4.0 * qA * qC) < kNearPole * qB * qB) {
            // Next to the ruling parallel to the axis one root runs off:
            // the near one without cancellation, the far one beyond reach.
            const double half = -0.5 * (qB + (qB < 0.0 ? -1.0 : 1.0) * std::sqrt(disc));
            const double nearRoot = qC / half;
            const double farRoot = qA > 0.0 ? half / qA : (half > 0.0 ? HUGE_VAL : -HUGE_VAL);
            zA = std::fmin(nearRoot, farRoot);
            zB = std::fmax(nearRoot, farRoot);
        }
        return true;
    };
    bool interrupted = false;
    auto take = [&](double phi) {
        double zA = 0.0, zB = 0.0;
        const bool has = roots(phi, zA, zB);
        if (!has) {
            interrupted = true;
            if (previous) flush();
        } else {
            ++runRulings;
            runPhi = phi;
            const Vector3d q{t * std::sin(phi), t * std::cos(phi), 1.0};
            // A root rounded off the cylinder (next to a double root, or to
            // the ruling along the axis) is no intersection.
            auto onCylinder = [&](double z) {
                return Abs(Length(CrossOf(Minus(Times(z, q), cl), dl)) - r) <= linear;
            };
            Point3d world;
            if (zA >= kMinConeHeight && zA <= reach && onCylinder(zA))
                listA.push_back(toWorld.ApplyToPoint(world, Times(zA, q)));
            if (zB >= kMinConeHeight && zB <= reach && onCylinder(zB))
                listB.push_back(toWorld.ApplyToPoint(world, Times(zB, q)));
        }
        previous = has;
    };
    // With the axis along a ruling of the cone (at phi 0 or pi in this
    // frame) that ruling meets the cylinder at infinity: a shallow
    // crossing along it is a curve that runs off there within a sliver of
    // angles far narrower than the step. Samples close in on both sides of
    // it, each sqrt 2 nearer, until the point is beyond reach.
    std::vector<double> extra;
    if (rulingParallel) {
        for (double pole : {0.0, kPi, kTwoPi})
            for (int k = 1; k <= kPoleSamples; ++k) {
                const double e = kApexInsideOffset * std::exp2(-0.5 * k);
                if (pole - e > 0.0) extra.push_back(pole - e);
                if (pole + e < kTwoPi) extra.push_back(pole + e);
            }
        std::sort(extra.begin(), extra.end());
    }
    size_t nextExtra = 0;
    auto takeUpTo = [&](double phi) {
        for (; nextExtra < extra.size() && extra[nextExtra] < phi; ++nextExtra)
            take(extra[nextExtra]);
        take(phi);
    };
    size_t coarseA = 0, coarseB = 0;
    const double phi0 = apexInside ? kApexInsideOffset : 0.0;
    for (int g = 0; g < kConeSamples; ++g) {
        const double phi = g * kConeStep + phi0;
        double zA = 0.0, zB = 0.0;
        const bool has = roots(phi, zA, zB);
        if (g > 0 && has != previous) {
            // Roots appear or vanish in the interval before phi: walk it in
            // tenths from the previous coarse angle, ending on phi itself.
            const double from = (g - 1) * kConeStep + phi0;
            for (int j = 1; j < kConeSubSteps; ++j) takeUpTo(from + j * kConeSubStep);
        }
        const size_t beforeA = listA.size(), beforeB = listB.size();
        takeUpTo(phi);
        coarseA += listA.size() > beforeA ? 1 : 0;
        coarseB += listB.size() > beforeB ? 1 : 0;
    }
    for (; nextExtra < extra.size(); ++nextExtra) take(extra[nextExtra]);
    ConeSmallLoops(toWorld, cl, dl, r, phi0, linear, narrow);
    // A list that took a point at every coarse ruling, with no sample in
    // between without roots, went once round the cone: a whole loop, whose
    // closing chord a single open branch would leave out.
    const bool wholeA = !interrupted && coarseA == static_cast<size_t>(kConeSamples);
    const bool wholeB = !interrupted && coarseB == static_cast<size_t>(kConeSamples);
    if (wholeA != wholeB) {
        std::vector<Point3d>& whole = wholeA ? listA : listB;
        AddPolyline(*this, std::move(whole), true);
        whole.clear();
    }
    flush();
    ChainBranches(branches);
}

void IntsCylinderCone3d::ConeSmallLoops(const Transform3d& toWorld, const Point3d& cl,
                                        const Vector3d& dl, double r, double phi0,
                                        double linear, const std::vector<double>& narrow) {
    // The ruling at phi in the cone's frame, apex at the origin: the squared
    // distance of its point at height z from the cylinder's axis, less r^2,
    // is qA z^2 + qB z + qC.
    const double t = tanHalfAngle;
    const auto coefficients = [&](double phi, double& qA, double& qB, double& qC) {
        const Vector3d q{t * std::sin(phi), t * std::cos(phi), 1.0};
        const double qd = Dot(q, dl);
        qA = Dot(q, q) - qd * qd;
        qB = -2.0 * (Dot(q, cl) - qd * Dot(cl, dl));
        qC = Dot(cl, cl) - Dot(cl, dl) * Dot(cl, dl) - r * r;
    };
    const auto disc = [&](double phi) {
        double qA, qB, qC;
        coefficients(phi, qA, qB, qC);
        return qB * qB - 4.0 * qA * qC;
    };
    double discs[kConeSamples];
    for (int g = 0; g < kConeSamples; ++g) discs[g] = disc(g * kConeStep + phi0);
    // Whether a narrow run lies within a step of the sample at phi.
    const auto narrowNear = [&](double phi) {
        for (double n : narrow) {
            const double off = std::remainder(n - phi, kTwoPi);
            if (Abs(off) <= kConeStep) return true;
        }
        return false;
    };
    for (int i = 0; i < kConeSamples; ++i) {
        const double here = discs[i];
        if (!(here < 0.0 || narrowNear(i * kConeStep + phi0)) ||
            here < discs[(i + kConeSamples - 1) % kConeSamples] ||
            here < discs[(i + 1) % kConeSamples])
            continue;
        // A loop of rulings narrower than the step: the discriminant's
        // greatest value on the two steps about sample i decides.
        const double lo = (i - 1) * kConeStep + phi0, hi = (i + 1) * kConeStep + phi0;
        const GoldenBracket s = GoldenSections(disc, lo, hi, std::greater<double>(), kPeakSteps, 0.0);
        const double peak = s.f1 > s.f2 ? s.x1 : s.x2;
        double qA, qB, qC;
        coefficients(peak, qA, qB, qC);
        if (!(qA > 0.0)) continue;
        // Where the ruling comes nearest the cylinder's axis: its depth
        // there, a distance from the cylinder (negative inside).
        const double zv = -qB / (2.0 * qA);
        if (!(zv >= kMinConeHeight)) continue;
        const double depth = std::sqrt(std::fmax(0.0, qA * zv * zv + qB * zv + qC + r * r)) - r;
        const double d = qB * qB - 4.0 * qA * qC;
        const auto world = [&](double phi, double z) {
            Point3d w;
            return toWorld.ApplyToPoint(w, Times(z, Vector3d{t * std::sin(phi), t * std::cos(phi), 1.0}));
        };
        if (Abs(depth) <= linear || (d >= 0.0 && depth > -linear)) {
            AddCurve(std::make_unique<PointCrv3d>(world(peak, zv)), true);
            continue;
        }
        if (!(d >= 0.0)) continue;
        const double from = FoldBetween(disc, peak, lo, kSmallFoldBisections),
                     to = FoldBetween(disc, peak, hi, kSmallFoldBisections);
        std::vector<Point3d> plus, minus;
        for (int j = 0; j <= kSmallLoopRulings; ++j) {
            const double phi = TowardsFolds(from, to, j, kSmallLoopRulings);
            coefficients(phi, qA, qB, qC);
            const double root = std::sqrt(std::fmax(0.0, qB * qB - 4.0 * qA * qC));
            const double zp = (-qB + root) / (2.0 * qA), zm = (-qB - root) / (2.0 * qA);
            if (zp >= kMinConeHeight) plus.push_back(world(phi, zp));
            if (j > 0 && j < kSmallLoopRulings && zm >= kMinConeHeight)
                minus.push_back(world(phi, zm));
        }
        plus.insert(plus.end(), minus.rbegin(), minus.rend());
        if (plus.size() >= 3) AddPolyline(*this, std::move(plus), true);
    }
}

bool IntsCylinderCone3d::ChainBranches(std::vector<std::vector<Point3d>>& branches) {
    if (branches.empty()) return true;
    if (branches.size() == 1) {
        if (branches[0].size() > 1) AddPolyline(*this, std::move(branches[0]), false);
        return true;
    }
    bool any = true;
    while (any) {
        any = false;
        for (size_t i = 0; i < branches.size(); ++i) {
            std::vector<Point3d>& bi = branches[i];
            if (bi.empty()) continue;
            any = true;
            double gap = DistanceOf(bi.front(), bi.back());
            size_t best = branches.size();
            bool backwards = false;
            for (size_t j = 0; j < branches.size(); ++j) {
                if (j == i || branches[j].empty()) continue;
                const double fwd = DistanceOf(bi.back(), branches[j].front());
                const double bwd = DistanceOf(bi.back(), branches[j].back());
                if (gap > fwd && bwd > fwd) {
                    best = j;
                    backwards = false;
                    gap = fwd;
                } else if (gap > bwd && fwd > bwd) {
                    best = j;
                    backwards = true;
                    gap = bwd;
                }
            }
            if (best == branches.size()) {
                if (bi.size() >= 3) AddPolyline(*this, std::move(bi), true);
                bi.clear();
                continue;
            }
            std::vector<Point3d>& other = branches[best];
            if (backwards)
                bi.insert(bi.end(), other.rbegin(), other.rend());
            else
                bi.insert(bi.end(), other.begin(), other.end());
            other.clear();
        }
    }
    return true;
}
