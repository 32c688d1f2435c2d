// A cone's tip pushed a few tolerances into a torus's tube: the loop where
// the cone leaves the tube is a hundredth of the depth across for a slender
// tip, far smaller than the torus grid's cells, and the cone's field on the
// torus dips by only a hundredth of the depth. Each case is built along the
// tube's outward normal at a site off the grid's nodes; a dense sampler on a
// small ball around the loop checks it both ways, its points are checked on
// both surfaces against the loop's own size, and the same tip pulled out or
// resting on the tube gives no crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CoverageOracle.h"
#include "geometry/Tolerance.h"

namespace {

using coverage::Add;
using coverage::Mul;
using coverage::Shape;

// The tilted ring of every case at size s (R 0.6 s, r 0.2 s), moved by
// `offset` sizes along a fixed direction.
struct Tube {
    Point3d centre;
    Vector3d axis, e1, e2;
    double R, r;
};

Tube TubeAt(double s, double offset) {
    Tube t;
    const Vector3d far = coverage::UnitV({0.6, -0.48, 0.64});
    t.centre = Add({0.3 * s, -0.7 * s, 0.2 * s}, Mul(offset * s, far));
    t.axis = coverage::UnitV({0.2, -0.3, 1.0});
    coverage::Across(t.axis, t.e1, t.e2);
    t.R = 0.6 * s;
    t.r = 0.2 * s;
    return t;
}

// A tip standing on the tube at (phi, theta): its axis the outward normal
// there leant by `lean` towards the tube's circle through the site.
struct TipCase {
    const char* name;
    double phi, theta;
    double lean;
    double halfAngle;
};

// Outer and upper sites: the tangent plane supports the ring, so every
// ruling leaves the tube once near the apex. The inner one lies on the
// saddle side, where the ring bends towards the tip.
constexpr TipCase kTips[] = {
    {"outer", 0.3171, 0.4113, 0.0, 0.01},
    {"outer leaning", 0.3171, 0.4113, 0.5, 0.01},
    {"upper wide", 4.4012, 1.1391, 0.2, 0.3},
    {"inner", 2.0517, 2.9, 0.0, 0.01},
    {"inner leaning", 2.0517, 2.9, 0.2, 0.01},
};

struct Built {
    Shape torus, cone;
    Point3d apex;
    Vector3d axis;
    Point3d site;
};

// The apex at depth inside the tube (negative: outside) along the normal.
Built Build(const TipCase& k, double s, double offset, double depth) {
    const Tube t = TubeAt(s, offset);
    const Vector3d radial = Add(Mul(std::cos(k.phi), t.e1), Mul(std::sin(k.phi), t.e2));
    const Vector3d n = Add(Mul(std::cos(k.theta), radial), Mul(std::sin(k.theta), t.axis));
    const Vector3d along = coverage::CrossV(t.axis, radial);
    const Point3d site = Add(Add(t.centre, Mul(t.R, radial)), Mul(t.r, n));
    const Vector3d axis = coverage::UnitV(Add(Mul(std::cos(k.lean), n), Mul(std::sin(k.lean), along)));
    const Point3d apex = Add(site, Mul(-depth, n));
    return {Shape::Of(Torus3d(t.centre, t.axis, t.R, t.r)), Shape::Of(Cone3d(apex, axis, k.halfAngle)),
            apex, axis, site};
}

std::unique_ptr<SurfaceSurfaceIntersector> Intersected(const Built& b, const Tolerance& tol) {
    // The factory takes the lower SurfaceType first.
    auto ints = b.cone.kind <= b.torus.kind
                    ? SurfaceSurfaceIntersector::Create(*b.cone.surface, *b.torus.surface, &tol)
                    : SurfaceSurfaceIntersector::Create(*b.torus.surface, *b.cone.surface, &tol);
    if (ints) ints->Compute();
    return ints;
}

size_t Crossings(const SurfaceSurfaceIntersector& ints) {
    return static_cast<size_t>(std::count(ints.touching.begin(), ints.touching.end(), false));
}

constexpr double kDepths[] = {3.0, 10.0, 100.0, 1000.0};
constexpr double kScales[] = {1e-3, 1.0, 1e4};

std::string What(const TipCase& k, double s, double offset, double depth) {
    return std::string(k.name) + " scale " + std::to_string(s) + " offset " +
           std::to_string(offset) + " depth " + std::to_string(depth) + " tol";
}

TEST(TorusConeTip, LoopOfATipInsideTheTubeIsFoundWhole) {
    for (const TipCase& k : kTips)
        for (double s : kScales)
            for (double m : kDepths) {
                const Tolerance tol{1e-9 * s, 1e-9};
                const double depth = m * tol.linear;
                const Built b = Build(k, s, 0.0, depth);
                const std::string what = What(k, s, 0.0, m);
                const auto ints = Intersected(b, tol);
                ASSERT_TRUE(ints) << what;
                EXPECT_GE(Crossings(*ints), 1u) << what;
                // Near the apex the tube is its tangent plane: the loop is the
                // plane's section of the cone, whose rulings meet it between
                // depth / cos(lean -+ alpha) from the apex.
                const double a = k.halfAngle;
                const double nearest = depth / std::cos(std::max(0.0, k.lean - a));
                const double farthest = depth / std::cos(k.lean + a);
                const double across = farthest * std::sin(a) + 0.5 * (farthest - nearest);
                // On both surfaces, far within the loop's own size (the
                // engine's tolerance is larger than the whole loop at the
                // smaller depths), and within its reach of the apex.
                const double on = 1e-3 * across + 1e-14 * s;
                for (size_t i = 0; i < ints->curves.size(); ++i) {
                    if (ints->touching[i]) continue;
                    const coverage::Chain ch = coverage::ChainOf(*ints->curves[i], b.apex, s);
                    for (const Point3d& p : ch.points) {
                        const double off = std::max(std::fabs(b.torus.Signed(p)),
                                                    std::fabs(b.cone.Signed(p)));
                        EXPECT_LE(off, on) << what << ": a point off the surfaces";
                        EXPECT_LE(coverage::Len(coverage::Sub(p, b.apex)), 1.01 * farthest)
                            << what << ": a point beyond the tip's reach";
                        if (off > on) break;
                    }
                }
                // Both ways against the sampler on a ball a few loop sizes
                // wide about the axis's meeting with the tangent plane.
                const double W = 4.0 * across;
                const Point3d c = Add(b.apex, Mul(depth / std::cos(k.lean), b.axis));
                coverage::Settings set;
                set.scale = W;
                set.gridStep = 1.0 / 60;
                set.onSurface = 1e-3;
                set.tolerance = tol.linear;
                const bool coneFirst = b.cone.kind <= b.torus.kind;
                const Shape& first = coneFirst ? b.cone : b.torus;
                const Shape& second = coneFirst ? b.torus : b.cone;
                auto again = SurfaceSurfaceIntersector::Create(*first.surface, *second.surface, &tol);
                const coverage::Report rep = coverage::Check(*again, first, second, c, W, set, what);
                EXPECT_GT(rep.sampled, 10u) << what << ": the sampler saw no loop";
            }
}

// Resting on the tube (by construction, also far from the origin, where the
// placement's rounding is a tenth of the tolerance) the tip only touches, at
// its apex; a few tolerances out it neither crosses nor touches. Far out,
// deep tips still cross.
TEST(TorusConeTip, RestingOrApartIsNoCrossing) {
    for (const TipCase& k : kTips)
        for (double s : kScales)
            for (double offset : {0.0, 1e6})
                for (double m : {0.0, -3.0, -10.0, 100.0, 1000.0}) {
                    if (m > 0.0 && offset == 0.0) continue;  // the test above
                    const Tolerance tol{1e-9 * s, 1e-9};
                    const Built b = Build(k, s, offset, m * tol.linear);
                    const std::string what = What(k, s, offset, m);
                    const auto ints = Intersected(b, tol);
                    ASSERT_TRUE(ints) << what;
                    if (m > 0.0) {
                        EXPECT_GE(Crossings(*ints), 1u) << what;
                        continue;
                    }
                    EXPECT_EQ(Crossings(*ints), 0u) << what;
                    double nearest = 1e300;
                    for (size_t i = 0; i < ints->curves.size(); ++i) {
                        if (!ints->touching[i]) continue;
                        const coverage::Chain ch = coverage::ChainOf(*ints->curves[i], b.apex, s);
                        nearest = std::min(nearest, coverage::ChainDistance(ch, b.apex));
                    }
                    if (m == 0.0)
                        EXPECT_LE(nearest, tol.linear) << what << ": no touching result at the apex";
                    else
                        EXPECT_EQ(nearest, 1e300) << what << ": a gap touches";
                }
}

// A slender cone whose apex stands just outside the outer tube, its lowest
// ruling along the ring's circle dipping below the tangent plane by beta:
// that ruling runs at most rho sin^2(beta) / 2 - gap into the tube (rho the
// ring's radius of curvature along its circle at the site), between about
// gap / sin(beta) and 2 rho sin(beta) from the apex. Only rulings within a
// few hundredths of a radian of it dip in: a sliver, far smaller than the
// grid's cells, found on the rulings when the grid finds nothing.
struct Grazing {
    Built built;
    Vector3d low, across;  // the lowest ruling; the cone's radial unit across it
    double sinBeta, rho;
};

Grazing GrazingAt(double s, double gap, double dip) {
    const double phi = 0.3171, theta = 0.4113, a = 0.01;
    const Tube t = TubeAt(s, 0.0);
    const Vector3d radial = Add(Mul(std::cos(phi), t.e1), Mul(std::sin(phi), t.e2));
    const Vector3d n = Add(Mul(std::cos(theta), radial), Mul(std::sin(theta), t.axis));
    const Vector3d along = coverage::CrossV(t.axis, radial);
    const Point3d site = Add(Add(t.centre, Mul(t.R, radial)), Mul(t.r, n));
    const double rho = (t.R + t.r * std::cos(theta)) / std::cos(theta);
    const double sinBeta = std::sqrt(2.0 * std::max(0.0, dip + gap) / rho);
    const double cosBeta = std::sqrt(1.0 - sinBeta * sinBeta);
    const Vector3d low = Add(Mul(cosBeta, along), Mul(-sinBeta, n));
    const Vector3d up = Add(Mul(sinBeta, along), Mul(cosBeta, n));  // across low, towards n
    const Vector3d axis = Add(Mul(std::cos(a), low), Mul(std::sin(a), up));
    const Point3d apex = Add(site, Mul(gap, n));
    Grazing g;
    g.built = {Shape::Of(Torus3d(t.centre, t.axis, t.R, t.r)), Shape::Of(Cone3d(apex, axis, a)),
               apex, axis, site};
    g.low = low;
    g.across = Add(Mul(std::sin(a), low), Mul(-std::cos(a), up));  // radial of the lowest ruling
    g.sinBeta = sinBeta;
    g.rho = rho;
    return g;
}

TEST(TorusConeTip, GrazingSliverNearTheApexIsFound) {
    for (double s : kScales)
        for (double gapTol : {3.0, 100.0})
            for (double m : {3.0, 10.0, 100.0}) {
                const Tolerance tol{1e-9 * s, 1e-9};
                const Grazing g = GrazingAt(s, gapTol * tol.linear, m * tol.linear);
                const Built& b = g.built;
                const std::string what = "grazing scale " + std::to_string(s) + " gap " +
                                         std::to_string(gapTol) + " dip " + std::to_string(m);
                const auto ints = Intersected(b, tol);
                ASSERT_TRUE(ints) << what;
                EXPECT_GE(Crossings(*ints), 1u) << what;
                const double length = 2.0 * g.rho * g.sinBeta;
                std::vector<coverage::Chain> chains;
                const double on = 1e-3 * m * tol.linear + 1e-14 * s;
                for (size_t i = 0; i < ints->curves.size(); ++i) {
                    if (ints->touching[i]) continue;
                    chains.push_back(coverage::ChainOf(*ints->curves[i], b.apex, s));
                    for (const Point3d& p : chains.back().points) {
                        const double off = std::max(std::fabs(b.torus.Signed(p)),
                                                    std::fabs(b.cone.Signed(p)));
                        EXPECT_LE(off, on) << what << ": a point off the surfaces";
                        if (off > on) break;
                    }
                }
                // The sampler: the cone's own rulings about the lowest one,
                // each scanned for the torus's sign changes and bisected.
                const Vector3d a = b.axis;
                const Vector3d q = coverage::CrossV(a, g.across);
                const double ca = std::cos(0.01), sa = std::sin(0.01);
                size_t sampled = 0, missed = 0;
                double worst = 0.0;
                constexpr int kPsi = 400, kT = 2000;
                for (int i = 0; i <= kPsi; ++i) {
                    const double psi = -0.2 + 0.4 * i / kPsi;
                    const Vector3d u = Add(Mul(ca, a), Mul(sa, Add(Mul(std::cos(psi), g.across),
                                                                   Mul(std::sin(psi), q))));
                    const auto f = [&](double t) { return b.torus.Signed(Add(b.apex, Mul(t, u))); };
                    double t0 = 0.0, f0 = f(0.0);
                    for (int j = 1; j <= kT; ++j) {
                        const double t1 = 2.0 * length * j / kT, f1 = f(t1);
                        if ((f0 < 0.0) != (f1 < 0.0)) {
                            double lo = t0, hi = t1;
                            for (int k = 0; k < 60; ++k) {
                                const double mid = 0.5 * (lo + hi);
                                ((f(mid) < 0.0) == (f0 < 0.0) ? lo : hi) = mid;
                            }
                            const Point3d p = Add(b.apex, Mul(0.5 * (lo + hi), u));
                            ++sampled;
                            double best = 1e300;
                            for (const coverage::Chain& ch : chains)
                                best = std::min(best, coverage::ChainDistance(ch, p));
                            worst = std::max(worst, best);
                            // The loop resolved to a fiftieth of its length.
                            if (best > 0.02 * length) ++missed;
                        }
                        t0 = t1;
                        f0 = f1;
                    }
                }
                EXPECT_GT(sampled, 10u) << what << ": the sampler saw no sliver";
                EXPECT_EQ(missed, 0u) << what << ": " << missed << " of " << sampled
                                      << " true points off the result (worst " << worst
                                      << ", length " << length << ")";
            }
}

// The same tip with its lowest ruling 3 tolerances short of the tube, or
// grazing it exactly: no crossing.
TEST(TorusConeTip, GrazingApartOrTouchingIsNoCrossing) {
    for (double s : kScales)
        for (double gapTol : {3.0, 100.0})
            for (double m : {0.0, -3.0}) {
                const Tolerance tol{1e-9 * s, 1e-9};
                const Grazing g = GrazingAt(s, gapTol * tol.linear, m * tol.linear);
                const auto ints = Intersected(g.built, tol);
                ASSERT_TRUE(ints);
                EXPECT_EQ(Crossings(*ints), 0u) << "grazing scale " << s << " gap " << gapTol
                                                << " dip " << m;
            }
}

}  // namespace
