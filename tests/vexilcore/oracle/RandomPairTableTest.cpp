// The engine's own invariants and the oracle's answer, checked on seeded
// random pairs of every kind of exact part:
// - computeDistance answers 1 exactly when the collision test with touching
//   counted finds the pair, never 0 for a pair closer than the tolerance, and
//   1 whenever the pair collides with touching off;
// - swapping the two instances, or creating them in the other order, gives
//   the same status, the same distance within the tolerance and the same
//   points, swapped;
// - both points lie on their parts within the tolerance and their
//   separation is the distance;
// - the distance lies within one tolerance of the oracle's truth, never
//   below it by more; a gap of two tolerances collides in neither mode; a
//   touch collides only with touching counted; a crossing or a containment
//   collides with touching off.
// Failures still open are listed below as named kinds with their counts;
// the run must find exactly these, so a new kind of failure fails the test
// and a mended one is noticed. VEXIL_ORACLE_PAIR=n replays pair n alone
// and prints it whole; VEXIL_ORACLE_SEED and VEXIL_ORACLE_PAIRS run another
// sequence (without the list), VEXIL_ORACLE_LIST=1 prints each failing pair,
// VEXIL_ORACLE_EXAMPLES=file writes the first pair of every kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RandomPairs.h"
#include "engine/vexilcore.h"

namespace {

using namespace oracle;

constexpr uint64_t kSeed = 0x5eed0026;

// The list is the reference build's (GCC, no sanitizer). The sanitizers and
// clang build the same pairs but answer a handful at a decision's edge
// otherwise: they run the first pairs and hold the kinds to the list as a
// bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__clang__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
// The sanitizer lanes run the first pairs of the same sequence. Their
// allocator lays memory out otherwise, and the answers of swapped or
// reordered instances still depend on it for a few pairs with extrusion and
// revolution faces: there those kinds are printed, not held to the list.
constexpr int kPairs = 3000;
constexpr int kSanitizedPairs = 300;

// Failure kinds still open: (kind, pairs in the full run). The full run
// must find exactly these. The sanitizer lanes run the first pairs only, and
// the engine's answers to some pairs follow the order of its allocations
// (which those lanes' allocators change), so there every kind found must be
// listed and found no more often than listed.
struct OpenKind {
    const char* name;
    int pairs;
};
const std::vector<OpenKind> kOpenKinds = {
#include "OpenFailures.inc"
};

// What the engine answers for a pair.
struct Answer {
    int status = -1;
    double distance = -1.0;
    V3 p{}, q{};
};

struct EngineRun {
    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;

    EngineRun(RandomPair& rp, bool bFirst) {
        analytic::Install(engine);
        engine->setTolerance(rp.Tolerance());
        const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
        if (bFirst) {
            sb = analytic::CreateSet(engine, rp.partB);
            sa = analytic::CreateSet(engine, rp.partA);
            engine->createInstance(&ids[1], sb->set, &xb, mb.data());
            engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        } else {
            sa = analytic::CreateSet(engine, rp.partA);
            sb = analytic::CreateSet(engine, rp.partB);
            engine->createInstance(&ids[0], sa->set, &xa, ma.data());
            engine->createInstance(&ids[1], sb->set, &xb, mb.data());
        }
    }
    ~EngineRun() { vexilDeleteEngine(engine); }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    bool Collides(bool touching) {
        engine->clearResults();
        engine->setReportTouching(touching);
        bool colliding = false;
        engine->ComputeCollision(CollisionInstancePairs, &colliding);
        return colliding;
    }
    Answer Distance(bool swap) {
        Answer out;
        double p[3] = {0, 0, 0}, q[3] = {0, 0, 0};
        out.status = swap ? engine->computeDistance(xb, xa, 0.0, &out.distance, p, q)
                          : engine->computeDistance(xa, xb, 0.0, &out.distance, p, q);
        out.p = {p[0], p[1], p[2]};
        out.q = {q[0], q[1], q[2]};
        if (swap) std::swap(out.p, out.q);
        return out;
    }
};

std::string Show(const Answer& a) {
    char buf[320];
    std::snprintf(buf, sizeof buf, "status %d, distance %.17g, on A (%.17g, %.17g, %.17g), on B (%.17g, %.17g, %.17g)",
                  a.status, a.distance, a.p[0], a.p[1], a.p[2], a.q[0], a.q[1], a.q[2]);
    return buf;
}

// The failures of one pair: each a kind (the invariant) and what was seen.
struct Findings {
    std::vector<std::pair<std::string, std::string>> items;
    void Add(const std::string& kind, const std::string& seen) { items.push_back({kind, seen}); }
};

std::string Fmt(const char* format, double a, double b = 0, double c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// Whether an answer is the truth rounded to float (the distance kept as a
// float on the way).
bool ThroughFloat(double answer, double truth) {
    return double(float(answer)) == answer && std::fabs(answer - truth) <= 0x1.0p-23 * std::fabs(truth);
}

struct Checked {
    Findings findings;
    std::string engineLines;
};

Checked Check(RandomPair& rp) {
    Checked out;
    Findings& f = out.findings;
    const double tol = rp.Tolerance();
    // World points carry the rounding of their coordinates: the slack of a
    // point on its part and of a separation.
    const double ulp = 0x1.0p-52 * (rp.offset + 4 * rp.scale);
    const double slack = tol + 8 * ulp;

    EngineRun run(rp, false);
    const bool off = run.Collides(false);
    const bool on = run.Collides(true);
    const Answer ab = run.Distance(false);
    const Answer ba = run.Distance(true);
    EngineRun reversed(rp, true);
    const Answer rev = reversed.Distance(false);
    out.engineLines = std::string("  engine: collides with touching off ") + (off ? "yes" : "no") +
                      ", with touching on " + (on ? "yes" : "no") + "\n  distance(A, B): " + Show(ab) +
                      "\n  distance(B, A): " + Show(ba) + "\n  B created first: " + Show(rev) + "\n";

    // The engine against itself.
    if (ab.status > 1) f.Add("no answer", Fmt("status %g", ab.status));
    if ((ab.status == DistanceColliding) != on) f.Add("distance status differs from the collision test", "");
    if (off && !on) f.Add("collides only with touching off", "");
    if (ab.status == DistanceFound && !(ab.distance > tol))
        f.Add("status 0 within the tolerance", Fmt("distance %.6g, tolerance %.6g", ab.distance, tol));
    if (ba.status != ab.status) f.Add("swapped instances: status differs", Fmt("%g against %g", ba.status, ab.status));
    if (rev.status != ab.status) f.Add("creation order: status differs", Fmt("%g against %g", rev.status, ab.status));
    // A nearest pair is fixed only to the flatness of the distance there:
    // points that move by sqrt(2 tol size) along the surfaces change the
    // separation by no more than the tolerance, so two answers within the
    // tolerance may stand that far apart.
    const double pointSlack = slack + std::sqrt(2.0 * tol * rp.scale);
    const auto same = [&](const Answer& x, const char* what) {
        if (x.status != DistanceFound || ab.status != DistanceFound) return;
        if (std::fabs(x.distance - ab.distance) > tol)
            f.Add(std::string(what) + ": distance differs", Fmt("%.17g against %.17g", x.distance, ab.distance));
        else if (analytic::Norm(x.p - ab.p) > pointSlack || analytic::Norm(x.q - ab.q) > pointSlack)
            f.Add(std::string(what) + ": points differ",
                  Fmt("by %.6g and %.6g", analytic::Norm(x.p - ab.p), analytic::Norm(x.q - ab.q)));
    };
    same(ba, "swapped instances");
    same(rev, "creation order");

    // The points on their parts, in each part's own frame.
    double truthBound = std::numeric_limits<double>::infinity();
    if (ab.status == DistanceFound) {
        const SampledPart oa = Sample(rp.partA, Pose{}, SampleStep(rp.partA, 1));
        const SampledPart ob = Sample(rp.partB, Pose{}, SampleStep(rp.partB, 1));
        const Nearest na = NearestPoint(oa, Unpose(rp.poseA, ab.p));
        const Nearest nb = NearestPoint(ob, Unpose(rp.poseB, ab.q));
        const double offA = na.distance * rp.poseA.s, offB = nb.distance * rp.poseB.s;
        if (offA > slack || offB > slack) f.Add("point off its part", Fmt("on A by %.6g, on B by %.6g", offA, offB));
        const double separation = analytic::Norm(ab.p - ab.q);
        if (std::fabs(separation - ab.distance) > slack)
            f.Add(std::string("separation of the points differs from the distance") +
                      (ThroughFloat(ab.distance, separation) ? " (through float)" : ""),
                  Fmt("%.17g against %.17g", analytic::Norm(ab.p - ab.q), ab.distance));
        // The engine's points, put back on the parts, bound the truth (to
        // the rounding of their world coordinates, which the oracle's own
        // gap, found in the unit frame, does not carry).
        truthBound = analytic::Norm(rp.poseA(na.a) - rp.poseB(nb.a)) + 8 * ulp;
    }

    // The engine against the truth.
    const Truth& t = rp.truth;
    switch (t.state) {
        case State::kApart: {
            const double gap = std::min(t.gap, truthBound);
            if (gap >= 2 * tol) {
                if (off) f.Add("gap collides", Fmt("gap %.6g (%.3g tolerances)", gap, gap / tol));
                else if (on) f.Add("gap touches", Fmt("gap %.6g (%.3g tolerances)", gap, gap / tol));
            } else if (off) {
                f.Add("gap collides", Fmt("gap %.6g (%.3g tolerances)", gap, gap / tol));
            }
            if (ab.status == DistanceFound) {
                const char* how = ThroughFloat(ab.distance, gap) ? " (through float)" : "";
                if (ab.distance < gap - tol)
                    f.Add(std::string("distance below the truth") + how,
                          Fmt("%.17g for %.17g (%.3g tolerances)", ab.distance, gap, (gap - ab.distance) / tol));
                else if (ab.distance > gap + tol)
                    f.Add(std::string("distance above the truth") + how,
                          Fmt("%.17g for %.17g (%.3g tolerances)", ab.distance, gap, (ab.distance - gap) / tol));
            }
            break;
        }
        case State::kTouching:
            if (off) f.Add("touch collides with touching off", "");
            if (!on) f.Add("touch missed", "");
            break;
        case State::kCrossing:
            if (t.depth >= 2 * tol && !off) f.Add("crossing missed", Fmt("depth %.6g (%.3g tolerances)", t.depth, t.depth / tol));
            else if (!on) f.Add("crossing missed", Fmt("depth %.6g (%.3g tolerances)", t.depth, t.depth / tol));
            break;
        case State::kContained:
        case State::kContainedTouching:
            if (!off || !on) f.Add("containment missed", Fmt("gap %.6g", t.gap));
            break;
        case State::kUnsettled: break;
    }
    return out;
}

// Kinds of part grouped by the faces that meet in them.
const char* Family(int kind) {
    switch (kind) {
        case kBox: case kBlock: case kPlate: return "box";
        case kBoreBlock: case kHolePlate: return "bore";
        case kCylinder: return "cylinder";
        case kSphere: case kSphereCap: case kSphereBand: case kDome: return "sphere";
        case kFrustum: case kCone: return "cone";
        case kTorusPatch: case kTorusRing: return "torus";
        case kEllipseExtrusion: case kSplineExtrusion: return "extrusion";
        default: return "revolution";
    }
}

// A failure kind: the invariant and the two parts' kinds (in a fixed order).
std::string KindOf(const RandomPair& rp, const std::string& invariant) {
    std::string a = Family(rp.a.kind), b = Family(rp.b.kind);
    if (b < a) std::swap(a, b);
    return a + " / " + b + ": " + invariant;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? int(std::strtol(v, nullptr, 0)) : fallback;
}

TEST(RandomPairTable, InvariantsAndOracleHoldButForTheListedKinds) {
    const char* seedText = std::getenv("VEXIL_ORACLE_SEED");
    const uint64_t seed = seedText && *seedText ? std::strtoull(seedText, nullptr, 0) : kSeed;
    const int one = EnvInt("VEXIL_ORACLE_PAIR", -1);
    const int defaultCount = kSanitized ? kSanitizedPairs : kPairs;
    const int count = EnvInt("VEXIL_ORACLE_PAIRS", defaultCount);
    const bool listEach = EnvInt("VEXIL_ORACLE_LIST", 0) != 0;

    std::map<std::string, int> found;           // failure kind -> pairs
    std::map<std::string, std::string> example;  // failure kind -> the first pair's report
    std::vector<std::string> unsettled;
    std::map<std::string, int> byInvariant;  // invariant -> pairs
    int failingAtOrigin = 0, failingFar = 0;
    std::map<std::string, int> states;
    const int first = one >= 0 ? one : 0, last = one >= 0 ? one + 1 : count;
    for (int i = first; i < last; ++i) {
        RandomPair rp = MakePair(seed, i);
        ++states[StateName(rp.truth.state)];
        if (rp.truth.state == State::kUnsettled) unsettled.push_back(rp.Describe());
        const Checked c = Check(rp);
        std::set<std::string> kinds, invariants;
        if (!c.findings.items.empty()) ++(rp.offset == 0 ? failingAtOrigin : failingFar);
        for (const auto& [invariant, seen] : c.findings.items) {
            if (invariants.insert(invariant).second) ++byInvariant[invariant];
            const std::string k = KindOf(rp, invariant);
            if (!kinds.insert(k).second) continue;
            ++found[k];
            if (listEach) std::printf("pair %d: %s\n", i, k.c_str());
            if (!example.count(k)) example[k] = rp.Describe() + c.engineLines + "  seen: " + seen + "\n";
        }
        if (one >= 0) {
            std::printf("%s%s", rp.Describe().c_str(), c.engineLines.c_str());
            for (const auto& [invariant, seen] : c.findings.items) std::printf("  FAILS %s: %s\n", invariant.c_str(), seen.c_str());
            EXPECT_TRUE(c.findings.items.empty()) << rp.Describe();
            return;
        }
    }

    std::printf("random pairs: %d of seed 0x%llx; truths:", count, static_cast<unsigned long long>(seed));
    for (const auto& [s, n] : states) std::printf(" %s %d,", s.c_str(), n);
    std::printf("\noracle precision %.3g of the size; pairs it cannot settle: %zu\n", kPrecision, unsettled.size());
    for (const std::string& u : unsettled) std::printf("unsettled %s", u.c_str());
    std::printf("pairs failing: %d (%d at the origin, %d offset); by invariant:\n", failingAtOrigin + failingFar,
                failingAtOrigin, failingFar);
    for (const auto& [k, n] : byInvariant) std::printf("  %5d  %s\n", n, k.c_str());
    std::printf("failure kinds open (%zu):\n", found.size());
    for (const auto& [k, n] : found) std::printf("  %5d  %s\n", n, k.c_str());
    if (const char* path = std::getenv("VEXIL_ORACLE_EXAMPLES")) {
        if (FILE* out = std::fopen(path, "w")) {
            for (const auto& [k, text] : example) std::fprintf(out, "### %s (%d pairs)\n%s\n", k.c_str(), found[k], text.c_str());
            std::fclose(out);
        }
    }
    if (count != defaultCount) return;  // no expectation for another count

    std::map<std::string, int> expected;
    for (const OpenKind& k : kOpenKinds) expected[k.name] = k.pairs;
    bool differs = false;
    const auto layoutDependent = [](const std::string& k) {
        return k.find("swapped instances") != std::string::npos || k.find("creation order") != std::string::npos;
    };
    for (const auto& [k, n] : found) {
        if (kSanitized && layoutDependent(k)) continue;
        const auto it = expected.find(k);
        if (it == expected.end()) {
            ADD_FAILURE() << "a new kind of failure: " << k << " (" << n << " pairs); first:\n" << example[k];
            differs = true;
        } else if (kSanitized ? n > it->second : n != it->second) {
            ADD_FAILURE() << "failure kind " << k << ": " << n << " pairs, listed " << it->second << "; first:\n"
                          << example[k];
            differs = true;
        }
    }
    if (!kSanitized)
        for (const auto& [k, n] : expected)
            if (!found.count(k)) {
                ADD_FAILURE() << "failure kind " << k << " no longer happens (listed " << n
                              << " pairs): take it off the list";
                differs = true;
            }
    if (differs && !kSanitized) {
        std::printf("OpenFailures.inc as this run finds it:\n");
        for (const auto& [k, n] : found) std::printf("    {\"%s\", %d},\n", k.c_str(), n);
    }
}

}  // namespace
