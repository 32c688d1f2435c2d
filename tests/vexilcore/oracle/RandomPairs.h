#pragma once
// Seeded random pairs of exact parts with a known answer: two parts of any
// kind under a random rigid motion, scale (1e-3 ... 1e4) and offset
// (0 ... 1e6), moved along the oracle's nearest pair to a gap, an exact
// touch or a crossing, from outside, from inside a hole or from inside the
// other part (containment). The truth comes from the oracle alone.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "RandomParts.h"
#include "SurfaceOracle.h"

namespace oracle {

// The engine's tolerance at unit scale: the tolerance is this times the scale.
constexpr double kUnitTolerance = 1e-9;

// A point of the pose's frame back in the posed part's own coordinates.
inline V3 Unpose(const Pose& p, const V3& q) {
    const V3 d = q - p.t;
    return {(p.R[0] * d[0] + p.R[3] * d[1] + p.R[6] * d[2]) / p.s,
            (p.R[1] * d[0] + p.R[4] * d[1] + p.R[7] * d[2]) / p.s,
            (p.R[2] * d[0] + p.R[5] * d[1] + p.R[8] * d[2]) / p.s};
}

inline double Radius(const Part& p) {
    return 0.5 * analytic::Norm(V3{p.box[3] - p.box[0], p.box[4] - p.box[1], p.box[5] - p.box[2]});
}
inline V3 Centre(const Part& p) {
    return {0.5 * (p.box[0] + p.box[3]), 0.5 * (p.box[1] + p.box[4]), 0.5 * (p.box[2] + p.box[5])};
}
inline double SampleStep(const Part& p, double scale) { return 0.04 * Radius(p) * scale; }

enum class Start { kOutside, kHole, kInside };
enum class Goal { kGap, kTouch, kCross };
enum class State { kApart, kTouching, kCrossing, kContained, kContainedTouching, kUnsettled };

inline const char* StartName(Start s) { return s == Start::kOutside ? "outside" : s == Start::kHole ? "in the hole" : "inside"; }
inline const char* GoalName(Goal g) { return g == Goal::kGap ? "gap" : g == Goal::kTouch ? "touch" : "cross"; }
inline const char* StateName(State s) {
    switch (s) {
        case State::kApart: return "apart";
        case State::kTouching: return "touching";
        case State::kCrossing: return "crossing";
        case State::kContained: return "contained";
        case State::kContainedTouching: return "contained, touching inside";
        default: return "unsettled";
    }
}

struct Truth {
    State state = State::kUnsettled;
    double gap = 0.0;    // world units: the boundaries' distance (apart, contained)
    double depth = 0.0;  // world units: a point of one boundary this deep in the other (crossing)
    std::string why;     // for an unsettled pair
};

struct RandomPair {
    int index = 0;
    uint64_t seed = 0;
    PartSpec a, b;
    Part partA, partB;
    Pose poseA, poseB;  // world placements, a created first
    double scale = 1.0, offset = 0.0;
    Start start = Start::kOutside;
    Goal goal = Goal::kGap;
    double target = 0.0;  // in the first part's unit frame
    bool swapped = false;  // the construction's first part is b
    Truth truth;

    double Tolerance() const { return kUnitTolerance * scale; }
    std::string Describe() const {
        std::string s;
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "pair %d of seed 0x%" PRIx64 " (replay: VEXIL_ORACLE_SEED=0x%" PRIx64
                      " VEXIL_ORACLE_PAIR=%d)\n  scale %.6g (tolerance %.6g), offset %.6g, start %s, goal %s %.6g "
                      "(unit frame)%s\n",
                      index, seed, seed, index, scale, Tolerance(), offset, StartName(start), GoalName(goal), target,
                      swapped ? ", roles swapped" : "");
        s += buf;
        const auto pose = [&](const char* name, const PartSpec& spec, const Pose& p) {
            std::snprintf(buf, sizeof buf,
                          "  %s = %s\n      R = [%.17g %.17g %.17g; %.17g %.17g %.17g; %.17g %.17g %.17g]\n"
                          "      t = (%.17g, %.17g, %.17g), s = %.17g\n",
                          name, spec.Describe().c_str(), p.R[0], p.R[1], p.R[2], p.R[3], p.R[4], p.R[5], p.R[6],
                          p.R[7], p.R[8], p.t[0], p.t[1], p.t[2], p.s);
            s += buf;
        };
        pose("A", a, poseA);
        pose("B", b, poseB);
        std::snprintf(buf, sizeof buf, "  truth: %s, gap %.17g, depth %.6g%s%s\n", StateName(truth.state), truth.gap,
                      truth.depth, truth.why.empty() ? "" : ": ", truth.why.c_str());
        s += buf;
        return s;
    }
};

// One draw per statement: the order in which a call's arguments are
// evaluated differs between compilers, and every compiler must build the
// same pairs.
inline Pose RandomRotation(Random& rng) {
    const analytic::V3 axis = rng.Direction();
    return Pose::Make(axis, rng.Uniform(0, analytic::kTwoPi), {0, 0, 0});
}

// The depth of a point of one boundary strictly inside the other part (or,
// from inside, strictly outside the container), in the first part's unit
// frame; -1 when none is found. The probes stop once one is deeper than
// enough: b's nearest point moved, tried in a, or a's nearest point tried in
// b moved (one of them holds where the other meets a sharp edge or an
// apex), then the points of either face about them.
inline double ProbedDepth(const RandomPair& rp, const SampledPart& sa, const Nearest& n1,
                          const Pose& frame1, const V3& e, bool inside, double enough) {
    double depth = -1.0;
    const V3 moved = n1.b + e;  // b's nearest point, moved
    if (inside) {
        if (!rp.a.Inside(moved)) depth = NearestPoint(sa, moved).distance;
    } else {
        if (KindClosed(rp.a.kind) && rp.a.Inside(moved)) depth = NearestPoint(sa, moved).distance;
        const V3 own = Unpose(frame1, n1.a);
        if (KindClosed(rp.b.kind) && rp.b.Inside(own)) {
            const SampledPart ob = Sample(rp.partB, Pose{}, SampleStep(rp.partB, 1));
            depth = std::max(depth, NearestPoint(ob, own).distance * frame1.s);
        }
    }
    if (depth <= enough && !inside && KindClosed(rp.a.kind)) {
        // Near an apex or a rim of a the moved nearest point can miss a:
        // the points of b's face about it, in rings of growing size.
        const analytic::Face& fb = rp.partB.faces[size_t(n1.faceB)];
        for (double ring = 1e-6; ring <= 0.1 && depth <= enough; ring *= 10)
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j) {
                    const double u = Clamp(n1.x[2] + ring * i / 3 * (fb.u1 - fb.u0), fb.u0, fb.u1);
                    const double v = Clamp(n1.x[3] + ring * j / 3 * (fb.v1 - fb.v0), fb.v0, fb.v1);
                    const V3 q = frame1(fb.at(u, v));
                    if (rp.a.Inside(q)) depth = std::max(depth, NearestPoint(sa, q).distance);
                }
    }
    if (depth <= enough && !inside && KindClosed(rp.b.kind)) {
        // And the points of a's face about its nearest point, in b moved.
        const analytic::Face& fa = rp.partA.faces[size_t(n1.faceA)];
        const SampledPart ob = Sample(rp.partB, Pose{}, SampleStep(rp.partB, 1));
        for (double ring = 1e-6; ring <= 0.1 && depth <= enough; ring *= 10)
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j) {
                    const double u = Clamp(n1.x[0] + ring * i / 3 * (fa.u1 - fa.u0), fa.u0, fa.u1);
                    const double v = Clamp(n1.x[1] + ring * j / 3 * (fa.v1 - fa.v0), fa.v0, fa.v1);
                    const V3 own = Unpose(frame1, fa.at(u, v));
                    if (rp.b.Inside(own))
                        depth = std::max(depth, NearestPoint(ob, own).distance * frame1.s);
                }
    }
    return depth;
}

// One attempt at building the pair; false when the draw does not give the
// start it asks for (the caller draws again from the same stream).
inline bool TryBuild(RandomPair& rp, Random& rng) {
    rp.scale = rng.LogUniform(1e-3, 1e4);
    rp.offset = rng.Uniform() < 0.3 ? 0.0 : rng.LogUniform(1, 1e6);
    const double g = rng.Uniform();
    rp.goal = g < 0.4 ? Goal::kGap : g < 0.6 ? Goal::kTouch : Goal::kCross;
    const double st = rng.Uniform();
    rp.start = st < 0.2 ? Start::kInside : st < 0.4 ? Start::kHole : Start::kOutside;
    int ka = rng.Below(kKindCount);
    const int kb = rng.Below(kKindCount);
    if (rp.start == Start::kInside)
        while (!KindClosed(ka)) ka = rng.Below(kKindCount);
    rp.a = PartSpec::Draw(ka, rng);
    rp.b = PartSpec::Draw(kb, rng);
    if (rp.start == Start::kHole && rp.a.Hole().second <= 0) rp.start = Start::kOutside;
    // A crossing is shown by a point of one boundary inside the other part,
    // which needs a solid on one side.
    if (rp.goal == Goal::kCross && rp.start != Start::kInside && !KindClosed(ka) && !KindClosed(kb))
        rp.goal = Goal::kTouch;
    rp.partA = rp.a.Build();
    rp.partB = rp.b.Build();
    const double ra = Radius(rp.partA), rb = Radius(rp.partB);
    const V3 cb = Centre(rp.partB);

    // b in a's unit frame.
    Pose local = RandomRotation(rng);
    V3 at;
    if (rp.start == Start::kOutside) {
        local.s = rng.LogUniform(0.5, 2);
        at = Centre(rp.partA) + (1.1 * (ra + local.s * rb)) * rng.Direction();
    } else if (rp.start == Start::kHole) {
        const auto [centre, r] = rp.a.Hole();
        local.s = r * rng.Uniform(0.3, 0.8) / rb;
        at = centre + (0.1 * r) * rng.Direction();
    } else {
        const auto [centre, room] = rp.a.Interior();
        local.s = room * rng.Uniform(0.2, 0.6) / rb;
        at = centre;
    }
    const V3 turned = local(cb);  // with t = 0
    local.t = at - turned;

    const analytic::V3 axis = rng.Direction();
    const double angle = rng.Uniform(0, analytic::kTwoPi);
    const Pose world0 = Pose::Make(axis, angle, rp.offset * rng.Direction(), rp.scale);
    rp.poseA = world0;
    Pose b0 = world0.After(local);
    const Pose frame0 = Relative(rp.poseA, b0);

    // The nearest pair at the start.
    const SampledPart sa = Sample(rp.partA, Pose{}, SampleStep(rp.partA, 1));
    const SampledPart sb = Sample(rp.partB, frame0, SampleStep(rp.partB, frame0.s));
    const Nearest n1 = NearestPair(sa, sb);
    if (!(n1.distance > 1e-6)) return false;
    if (rp.start == Start::kInside && !rp.a.Inside(n1.b)) return false;
    const V3 n = (1.0 / n1.distance) * (n1.b - n1.a);
    const double d0 = n1.distance;
    const double smaller = std::min(1.0, frame0.s * rb);
    switch (rp.goal) {
        case Goal::kGap:
            rp.target = rp.start == Start::kOutside ? rng.LogUniform(3 * kUnitTolerance, 0.5)
                                                    : rng.LogUniform(3 * kUnitTolerance, 0.9 * d0);
            break;
        case Goal::kTouch: rp.target = 0.0; break;
        case Goal::kCross: rp.target = -rng.LogUniform(3 * kUnitTolerance, 0.02 * smaller); break;
    }
    // Moved along the nearest pair's direction: every distance changes by at
    // most the move, so the pair's separation becomes the target.
    const V3 shift = (rp.target - d0) * n;
    Pose b1 = b0;
    const V3 worldShift = world0(shift) - world0(V3{0, 0, 0});
    b1.t = b0.t + worldShift;
    rp.poseB = b1;
    const Pose frame1 = Relative(rp.poseA, b1);
    // The move as the rounded placements make it, and the separation it
    // gives along n (the rounding across n slides the contact along the
    // tangent plane, a second-order change).
    const V3 e = frame1.t - frame0.t;
    const double sigma = d0 + analytic::Dot(e, n);
    const double tol = kUnitTolerance;
    Truth& t = rp.truth;
    const bool inside = rp.start == Start::kInside;
    if (sigma >= 0.5 * tol) {
        const SampledPart sb1 = Sample(rp.partB, frame1, SampleStep(rp.partB, frame1.s));
        const Nearest n2 = NearestPair(sa, sb1);
        const double known = analytic::Norm(n1.b + e - n1.a);
        // The nearer of the pair found here and the moved start pair (both
        // pairs of points on the parts, so neither lies below the truth).
        if (n2.distance <= 0.5 * tol) {
            t.state = State::kUnsettled;
            char buf[160];
            std::snprintf(buf, sizeof buf, "the start's search missed a pair that meets (%.6g against %.6g)", n2.distance, sigma);
            t.why = buf;
            return true;
        }
        t.state = inside ? State::kContained : State::kApart;
        t.gap = std::min(n2.distance, known) * rp.scale;
    } else if (sigma > -0.5 * tol) {
        // The move along n is first-order exact only where the contact is
        // smooth: a contact on an edge or at a corner of a face, slid across
        // n by the placements' rounding, can open by up to that slide. A
        // pair found at the final placements opened by no more decides
        // then; one farther apart is a search that missed the contact.
        const double slide = analytic::Norm(e - shift);
        if (slide + kPrecision > 0.5 * tol) {
            const SampledPart sb1 = Sample(rp.partB, frame1, SampleStep(rp.partB, frame1.s));
            const Nearest n2 = NearestPair(sa, sb1);
            if (n2.distance > 0.5 * tol && n2.distance <= slide + kPrecision) {
                t.state = inside ? State::kContained : State::kApart;
                t.gap = n2.distance * rp.scale;
                return true;
            }
        }
        // The start's search can stop short of the nearest pair (near an
        // apex, where the patch's pole gives its search little pull): the
        // move then presses one part into the other, shown by a point
        // deeper than the move's rounding allows.
        if (!inside) {
            const double deeper = 0.5 * tol + kPrecision;
            const double depth = ProbedDepth(rp, sa, n1, frame1, e, false, deeper);
            if (depth > deeper) {
                t.state = State::kCrossing;
                t.depth = depth * rp.scale;
                return true;
            }
        }
        t.state = inside ? State::kContainedTouching : State::kTouching;
    } else {
        const double depth = ProbedDepth(rp, sa, n1, frame1, e, inside, kPrecision);
        if (depth <= kPrecision) {
            t.state = State::kUnsettled;
            char buf[160];
            std::snprintf(buf, sizeof buf, "the crossing by %.6g is not shown by the probe points (depth %.6g)", -sigma, depth);
            t.why = buf;
            return true;
        }
        t.state = State::kCrossing;
        t.depth = depth * rp.scale;
    }
    return true;
}

inline uint64_t PairSeed(uint64_t seed, int index) {
    Random mix(seed ^ (0x632be59bd9b4e019ULL * uint64_t(index + 1)));
    return mix.Next();
}

inline RandomPair MakePair(uint64_t seed, int index) {
    RandomPair rp;
    rp.index = index;
    rp.seed = seed;
    Random rng(PairSeed(seed, index));
    for (int attempt = 0; attempt < 20; ++attempt) {
        rp.truth = Truth{};
        if (TryBuild(rp, rng)) break;
    }
    // The role of first part goes to either.
    if (rng.Uniform() < 0.5) {
        std::swap(rp.a, rp.b);
        std::swap(rp.partA, rp.partB);
        std::swap(rp.poseA, rp.poseB);
        rp.swapped = true;
    }
    return rp;
}

}  // namespace oracle
