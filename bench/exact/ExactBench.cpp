// The exact engine on the analytic host's parts at unit size, beside the
// peers a user would pick instead, in the same run:
// - face-pair distance per pair of analytic kinds and gap: Vexil_Face::Distance
//   against OpenCASCADE's BRepExtrema_DistShapeShape on the same faces;
// - instance distance (computeDistance) on pairs of parts against
//   BRepExtrema_DistShapeShape on the solids and FCL's distance on meshes of
//   chord error 1e-6;
// - the face-pair test per pair of kinds and contact state against
//   OpenCASCADE's section of the two faces and FCL's collision to the first
//   contact on meshes of chord error 1e-6.
// The scenes are in SceneBench.cpp. Every row is checked against the
// fixture's dense oracle before it is timed: the counters beside each time
// give the error of the row's answers (largest and mean over the common
// placements, from the double points), the allocations of one call and the
// peers' triangle counts. A row whose answer is off is labelled, not hidden.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ExactFixture.h"
#include "engine/DistanceResult.h"
#include "engine/OBB.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"

#ifdef VEXIL_BENCH_OCCT
#include "OcctPeer.h"
#endif
#ifdef VEXIL_BENCH_FCL
#include "FclPeer.h"
#endif

namespace exactbench {
double gEngineChord = kCoarseChord;
}  // namespace exactbench

namespace exactbench {
namespace {

using analytic::Pose;
using analytic::operator+;
using analytic::operator-;
using analytic::operator*;
using analytic::V3;

constexpr double kGaps[] = {1e-5, 1e-3, 0.1, 1.0};
// The face-level query is given a limit beyond every gap of the rows.
constexpr double kFaceLimit = 10.0;
constexpr double kInstanceGap = 0.05;
// Touching faces are placed tangent; the oracle confirms the gap is below
// kTouchingBound.
constexpr double kTouchingBound = 1e-7;
constexpr double kHostTolerance = 1e-6;
constexpr double kCrossingDepth = 0.05;
constexpr double kApartGap = 0.1;
// The oracle's distance of a row within this (relative) of its gap.
constexpr double kGapReached = 1e-3;

// The kind pairs i <= j, in order.
std::pair<int, int> KindPair(int index) {
    for (int i = 0, k = 0; i < 5; ++i)
        for (int j = i; j < 5; ++j, ++k)
            if (k == index) return {i, j};
    return {0, 0};
}
constexpr int kKindPairs = 15;

const KindFace& Kind(int kind) { return KindFaces()[size_t(kind)]; }
const analytic::Face& FaceOfKind(int kind) {
    return Parts()[size_t(Kind(kind).part)].faces[size_t(Kind(kind).face)];
}

std::string PairName(int a, int b) { return std::string(Kind(a).name) + "/" + Kind(b).name; }

// How far a system's points lie from their faces (face -1: from the part's
// boundary), A placed by the motion and B by the motion after relative.
double Off(int partA, int faceA, int partB, int faceB, const Pose& motion, const Pose& relative,
           const V3& a, const V3& b) {
    const auto& parts = Parts();
    const analytic::Part& pa = parts[size_t(partA)];
    const analytic::Part& pb = parts[size_t(partB)];
    return std::max(OffFace(pa, faceA < 0 ? nullptr : &pa.faces[size_t(faceA)], motion, a),
                    OffFace(pb, faceB < 0 ? nullptr : &pb.faces[size_t(faceB)], motion.After(relative), b));
}

// Every common motion's answer is checked first, its allocations counted;
// then the query is timed, cycling through the motions.
template <typename Query, typename Check>
void CheckThenTime(benchmark::State& state, size_t motions, Query query, Check check) {
    long long allocations = 0;
    for (size_t m = 0; m < motions; ++m) {
        const long long before = gAllocations.load();
        const auto answer = query(m);
        allocations += gAllocations.load() - before;
        check(m, answer);
    }
    size_t m = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(m));
        m = (m + 1) % motions;
    }
    state.counters["allocs"] = double(allocations) / double(motions);
}

void DistanceCounters(benchmark::State& state, double truth, const AnswerCheck& check,
                      const std::string& name) {
    state.counters["truth"] = truth;
    state.counters["err_max"] = check.largest;
    state.counters["err_mean"] = check.mean;
    state.counters["oracle_short"] = check.oracleShort;
    state.counters["answer_lo"] = check.lowest;
    state.counters["answer_hi"] = check.highest;
    state.SetLabel(name + (check.agrees ? "" : " OFF"));
}

// ------------------------------------------------------------ face pairs

struct FaceRow {
    int a, b;  // kinds
    Placed placed;
};

// Null (the row skipped) when no placement reached the gap: the faces
// cross there, and the face-pair distance is only asked of faces apart.
const FaceRow* Reached(benchmark::State& state, const FaceRow& row, double gap) {
    if (std::fabs(row.placed.truth.distance - gap) <= kGapReached * gap) return &row;
    state.SkipWithError("no placement reached the gap");
    return nullptr;
}

const FaceRow& FaceRowOf(int pair, int gap) {
    static std::map<std::pair<int, int>, FaceRow> rows;
    auto it = rows.find({pair, gap});
    if (it == rows.end()) {
        const auto [a, b] = KindPair(pair);
        const auto& parts = Parts();
        const Placed p = PlaceNearGap(parts[size_t(Kind(a).part)], &FaceOfKind(a),
                                    parts[size_t(Kind(b).part)], &FaceOfKind(b), kGaps[gap], pair % 4);
        it = rows.emplace(std::make_pair(pair, gap), FaceRow{a, b, p}).first;
    }
    return it->second;
}

// The engine's transforms of A and B under each common motion.
struct PlacedPair {
    std::vector<Transform3d> a, b;
};
PlacedPair Transforms(EnginePair& ep, const Pose& relative) {
    PlacedPair out;
    for (const Pose& m : CommonMotions()) {
        ep.Place(m, m.After(relative));
        out.a.push_back(ep.a()->transform);
        out.b.push_back(ep.b()->transform);
    }
    return out;
}

// The check of a face-pair distance answer given as two points.
auto FaceAnswerCheck(const FaceRow& row, AnswerCheck& check) {
    return [&row, &check](size_t m, bool found, const V3& a, const V3& b) {
        check.Add(found, analytic::Norm(a - b),
                  Off(Kind(row.a).part, Kind(row.a).face, Kind(row.b).part, Kind(row.b).face,
                      CommonMotions()[m], row.placed.b, a, b));
    };
}

void BM_FaceDistance(benchmark::State& state) {
    const FaceRow* reached = Reached(state, FaceRowOf(int(state.range(0)), int(state.range(1))), kGaps[state.range(1)]);
    if (!reached) return;
    const FaceRow& row = *reached;
    auto& parts = Parts();
    EnginePair ep(parts[size_t(Kind(row.a).part)], parts[size_t(Kind(row.b).part)], false);
    const PlacedPair t = Transforms(ep, row.placed.b);
    Vexil_Face* fa = ep.FaceA(Kind(row.a).face);
    Vexil_Face* fb = ep.FaceB(Kind(row.b).face);
    AnswerCheck check(row.placed.truth.distance);
    const auto add = FaceAnswerCheck(row, check);
    CheckThenTime(
        state, t.a.size(),
        [&](size_t m) {
            DistanceResult r;
            fa->Distance(&t.a[m], fb, &t.b[m], kFaceLimit, &r);
            return r;
        },
        [&](size_t m, const DistanceResult& r) {
            add(m, r.status == 0, ToV3(r.pointA), ToV3(r.pointB));
        });
    DistanceCounters(state, row.placed.truth.distance, check, PairName(row.a, row.b));
}

void FaceArgs(benchmark::internal::Benchmark* b) {
    for (int pair = 0; pair < kKindPairs; ++pair)
        for (int gap = 0; gap < 4; ++gap) b->Args({pair, gap});
}
BENCHMARK(BM_FaceDistance)->Apply(FaceArgs)->Unit(benchmark::kMicrosecond)->MinTime(0.05);

#ifdef VEXIL_BENCH_OCCT
// The peer's shapes of every part and kind face, built once.
const occt::Shape& OcctPart(int part) {
    static std::map<int, occt::Shape> shapes;
    auto it = shapes.find(part);
    if (it == shapes.end())
        it = shapes.emplace(part, occt::Shape::OfPart(PartSpecs()[size_t(part)])).first;
    return it->second;
}
const occt::Shape& OcctKindFace(int kind) {
    static std::map<int, occt::Shape> faces;
    auto it = faces.find(kind);
    if (it == faces.end()) it = faces.emplace(kind, OcctPart(Kind(kind).part).FaceOf(FaceOfKind(kind))).first;
    return it->second;
}

// The two shapes under every common motion; false when either is missing.
bool PlacedShapes(benchmark::State& state, const occt::Shape& sa, const occt::Shape& sb,
                  const Pose& relative, std::vector<occt::Shape>& a, std::vector<occt::Shape>& b) {
    if (sa.Empty() || sb.Empty()) {
        state.SkipWithError("the peer's shape was not found");
        return false;
    }
    for (const Pose& m : CommonMotions()) {
        a.push_back(sa.Moved(m));
        b.push_back(sb.Moved(m.After(relative)));
    }
    return true;
}

void BM_FaceDistanceOcct(benchmark::State& state) {
    const FaceRow* reached = Reached(state, FaceRowOf(int(state.range(0)), int(state.range(1))), kGaps[state.range(1)]);
    if (!reached) return;
    const FaceRow& row = *reached;
    std::vector<occt::Shape> a, b;
    if (!PlacedShapes(state, OcctKindFace(row.a), OcctKindFace(row.b), row.placed.b, a, b)) return;
    AnswerCheck check(row.placed.truth.distance);
    const auto add = FaceAnswerCheck(row, check);
    CheckThenTime(
        state, a.size(), [&](size_t m) { return occt::Distance(a[m], b[m]); },
        [&](size_t m, const occt::DistanceAnswer& d) { add(m, d.done, d.a, d.b); });
    DistanceCounters(state, row.placed.truth.distance, check, PairName(row.a, row.b));
}
BENCHMARK(BM_FaceDistanceOcct)->Apply(FaceArgs)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
#endif

// -------------------------------------------------------- instance pairs

// Each part against the next and against the one four further on: every
// part in two pairs, every recipe met.
std::pair<int, int> PartPair(int index) {
    const int a = index / 2;
    return {a, (a + (index % 2 ? 4 : 1)) % kPartCount};
}
constexpr int kPartPairs = 2 * kPartCount;

std::string PartPairName(int a, int b) {
    return PartSpecs()[size_t(a)].name + "/" + PartSpecs()[size_t(b)].name;
}

const Placed& PartRowOf(int pair) {
    static std::map<int, Placed> rows;
    auto it = rows.find(pair);
    if (it == rows.end()) {
        const auto [a, b] = PartPair(pair);
        const auto& parts = Parts();
        it = rows.emplace(pair, PlaceNearGap(parts[size_t(a)], nullptr, parts[size_t(b)], nullptr,
                                           kInstanceGap, pair % 4))
                 .first;
    }
    return it->second;
}

void BM_InstanceDistance(benchmark::State& state) {
    const int pair = int(state.range(0));
    const int ia = PartPair(pair).first, ib = PartPair(pair).second;
    const Placed& row = PartRowOf(pair);
    auto& parts = Parts();
    EnginePair ep(parts[size_t(ia)], parts[size_t(ib)], false);
    ep.engine()->setTolerance(kHostTolerance);
    AnswerCheck check(row.truth.distance);
    long long allocations = 0;
    for (const Pose& m : CommonMotions()) {
        ep.Place(m, m.After(row.b));
        double d = 0, pa[3], pb[3];
        const long long before = gAllocations.load();
        const int rc = ep.engine()->computeDistance(ep.a(), ep.b(), 0.0, &d, pa, pb);
        allocations += gAllocations.load() - before;
        check.Add(rc == 0, analytic::Norm(ToV3(pa) - ToV3(pb)),
                  Off(ia, -1, ib, -1, m, row.b, ToV3(pa), ToV3(pb)));
    }
    // Timed under one generic motion: moving the instances is no part of
    // the query.
    const Pose& motion = CommonMotions()[1];
    ep.Place(motion, motion.After(row.b));
    for (auto _ : state) {
        double d = 0, pa[3], pb[3];
        benchmark::DoNotOptimize(ep.engine()->computeDistance(ep.a(), ep.b(), 0.0, &d, pa, pb));
    }
    state.counters["allocs"] = double(allocations) / double(CommonMotions().size());
    DistanceCounters(state, row.truth.distance, check, PartPairName(ia, ib));
}
BENCHMARK(BM_InstanceDistance)->DenseRange(0, kPartPairs - 1)->Unit(benchmark::kMicrosecond)->MinTime(0.05);

#ifdef VEXIL_BENCH_OCCT
void BM_InstanceDistanceOcct(benchmark::State& state) {
    const int pair = int(state.range(0));
    const int ia = PartPair(pair).first, ib = PartPair(pair).second;
    const Placed& row = PartRowOf(pair);
    std::vector<occt::Shape> a, b;
    if (!PlacedShapes(state, OcctPart(ia), OcctPart(ib), row.b, a, b)) return;
    AnswerCheck check(row.truth.distance);
    CheckThenTime(
        state, a.size(), [&](size_t m) { return occt::Distance(a[m], b[m]); },
        [&](size_t m, const occt::DistanceAnswer& d) {
            check.Add(d.done, analytic::Norm(d.a - d.b), Off(ia, -1, ib, -1, CommonMotions()[m], row.b, d.a, d.b));
        });
    DistanceCounters(state, row.truth.distance, check, PartPairName(ia, ib));
}
BENCHMARK(BM_InstanceDistanceOcct)->DenseRange(0, kPartPairs - 1)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
#endif

#ifdef VEXIL_BENCH_FCL
const fcl_peer::Mesh& FclPart(int part, int face = -1) {
    return fcl_peer::CachedMesh(part, face, kFineChord);
}

// The two meshes placed under every common motion.
struct PlacedMeshes {
    std::vector<std::unique_ptr<fcl_peer::Object>> a, b;
    double triangles = 0, megabytes = 0;
    PlacedMeshes(const fcl_peer::Mesh& ma, const fcl_peer::Mesh& mb, const Pose& relative)
        : triangles(double(ma.triangles + mb.triangles)), megabytes(double(ma.bytes + mb.bytes) / 1e6) {
        for (const Pose& m : CommonMotions()) {
            a.push_back(std::make_unique<fcl_peer::Object>(ma, m));
            b.push_back(std::make_unique<fcl_peer::Object>(mb, m.After(relative)));
        }
    }
    void Counters(benchmark::State& state) const {
        state.counters["triangles"] = triangles;
        state.counters["MB"] = megabytes;
    }
};

void BM_InstanceDistanceFcl(benchmark::State& state) {
    const int pair = int(state.range(0));
    const int ia = PartPair(pair).first, ib = PartPair(pair).second;
    const Placed& row = PartRowOf(pair);
    const PlacedMeshes placed(FclPart(ia), FclPart(ib), row.b);
    AnswerCheck check(row.truth.distance);
    CheckThenTime(
        state, placed.a.size(), [&](size_t m) { return fcl_peer::Distance(*placed.a[m], *placed.b[m]); },
        // The meshes' points lie within the chord error of the faces, so
        // they never beat the oracle.
        [&](size_t, const fcl_peer::DistanceAnswer& d) { check.Add(true, d.distance, 1e300); });
    placed.Counters(state);
    DistanceCounters(state, row.truth.distance, check, PartPairName(ia, ib));
}
BENCHMARK(BM_InstanceDistanceFcl)->DenseRange(0, kPartPairs - 1)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
#endif

// ------------------------------------------------------ the face-pair test

enum Contact { kApart, kCrossing, kTouching, kCoincident, kContacts };
const char* const kContactNames[] = {"apart", "crossing", "touching", "coincident"};

// B's placement for a state: the gap rows' construction, or for coincident
// faces of one kind the same surface turned about its own symmetry (all
// kind faces lie on surfaces about the z axis through the origin), the
// regions overlapping.
Pose CoincidentPose(int kind) {
    switch (kind) {
        case 0:
            return Pose::Make({0, 0, 1}, 0.5, {0.3, 0.2, 0});
        case 1:
            return Pose::Make({1, 1, 0}, 0.4, {0, 0, 0});
        case 2:
            return Pose::Make({0, 0, 1}, 0.7, {0, 0, 0.3});
        default:
            return Pose::Make({0, 0, 1}, 0.6, {0, 0, 0});
    }
}

struct NarrowRow {
    int a = 0, b = 0;
    int contact = 0;
    Pose relative;
    bool valid = false;
    std::string Name() const { return PairName(a, b) + " " + kContactNames[contact]; }
};

const NarrowRow& NarrowRowOf(int pair, int contact) {
    static std::map<std::pair<int, int>, NarrowRow> rows;
    auto it = rows.find({pair, contact});
    if (it == rows.end()) {
        NarrowRow row;
        std::tie(row.a, row.b) = KindPair(pair);
        row.contact = contact;
        const auto& parts = Parts();
        if (contact == kCoincident) {
            row.valid = row.a == row.b;
            row.relative = CoincidentPose(row.a);
        } else {
            const double gap = contact == kApart ? kApartGap : contact == kTouching ? 0.0 : -kCrossingDepth;
            const Placed p = PlaceNearGap(parts[size_t(Kind(row.a).part)], &FaceOfKind(row.a),
                                        parts[size_t(Kind(row.b).part)], &FaceOfKind(row.b), gap, pair % 4);
            row.relative = p.b;
            row.valid = contact != kTouching || p.truth.distance <= kTouchingBound;
        }
        it = rows.emplace(std::make_pair(pair, contact), row).first;
    }
    return it->second;
}

// The row of the benchmark's arguments; null (the row skipped) when the
// oracle did not confirm its placement.
const NarrowRow* NarrowRowFor(benchmark::State& state) {
    const NarrowRow& row = NarrowRowOf(int(state.range(0)), int(state.range(1)));
    if (row.valid) return &row;
    state.SkipWithError("the oracle did not confirm the placement");
    return nullptr;
}

// Touching counts in every row; only the apart faces are free.
bool Expected(int contact) { return contact != kApart; }

// Checks and times a contact query, reporting how many motions it got right.
template <typename Query>
void NarrowRun(benchmark::State& state, const NarrowRow& row, size_t motions, Query query) {
    int right = 0;
    CheckThenTime(state, motions, query,
                  [&](size_t, bool hit) { right += hit == Expected(row.contact) ? 1 : 0; });
    state.counters["expected"] = Expected(row.contact);
    state.counters["right"] = double(right) / double(motions);
    state.SetLabel(row.Name() + (right == int(motions) ? "" : " OFF"));
}

void BM_NarrowPhase(benchmark::State& state) {
    const NarrowRow* row = NarrowRowFor(state);
    if (!row) return;
    auto& parts = Parts();
    EnginePair ep(parts[size_t(Kind(row->a).part)], parts[size_t(Kind(row->b).part)], true);
    ep.engine()->setTolerance(kHostTolerance);
    const PlacedPair t = Transforms(ep, row->relative);
    Vexil_Face* fa = ep.FaceA(Kind(row->a).face);
    Vexil_Face* fb = ep.FaceB(Kind(row->b).face);
    // The face leaves' boxes, placed as the midphase places them.
    std::vector<OBB> ba, bb;
    for (size_t m = 0; m < t.a.size(); ++m) {
        OBB la, lb, wa, wb;
        fa->GetOBB(&la, 0);
        fb->GetOBB(&lb, 0);
        Transform3f fta, ftb;
        fta.SetFrom(t.a[m]);
        ftb.SetFrom(t.b[m]);
        ba.push_back(OBB::Transformed(wa, fta, la));
        bb.push_back(OBB::Transformed(wb, ftb, lb));
    }
    NarrowRun(state, *row, t.a.size(), [&](size_t m) {
        return Vexil_wrapper::NarrowPhaseFacePair(ep.engine(), fa, t.a[m], fb, t.b[m], ba[m], bb[m]) == 1;
    });
}

void NarrowArgs(benchmark::internal::Benchmark* b) {
    for (int pair = 0; pair < kKindPairs; ++pair)
        for (int contact = 0; contact < kContacts; ++contact) {
            const auto [x, y] = KindPair(pair);
            if (contact != kCoincident || x == y) b->Args({pair, contact});
        }
}
BENCHMARK(BM_NarrowPhase)->Apply(NarrowArgs)->Unit(benchmark::kMicrosecond)->MinTime(0.05);

#ifdef VEXIL_BENCH_OCCT
void BM_NarrowPhaseOcct(benchmark::State& state) {
    const NarrowRow* row = NarrowRowFor(state);
    if (!row) return;
    std::vector<occt::Shape> a, b;
    if (!PlacedShapes(state, OcctKindFace(row->a), OcctKindFace(row->b), row->relative, a, b)) return;
    NarrowRun(state, *row, a.size(), [&](size_t m) { return occt::SectionItems(a[m], b[m]) > 0; });
}
BENCHMARK(BM_NarrowPhaseOcct)->Apply(NarrowArgs)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
#endif

#ifdef VEXIL_BENCH_FCL
void BM_NarrowPhaseFcl(benchmark::State& state) {
    const NarrowRow* row = NarrowRowFor(state);
    if (!row) return;
    const PlacedMeshes placed(FclPart(Kind(row->a).part, Kind(row->a).face),
                              FclPart(Kind(row->b).part, Kind(row->b).face), row->relative);
    NarrowRun(state, *row, placed.a.size(),
              [&](size_t m) { return fcl_peer::Collide(*placed.a[m], *placed.b[m]); });
    placed.Counters(state);
}
BENCHMARK(BM_NarrowPhaseFcl)->Apply(NarrowArgs)->Unit(benchmark::kMicrosecond)->MinTime(0.05);
#endif

}  // namespace
}  // namespace exactbench

// --engine_chord=X sets the chord error of the meshes our engine asks for
// (its fallback where a face pair has no exact method); the rest go to
// Google Benchmark.
int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--engine_chord=", 0) == 0)
            exactbench::gEngineChord = std::atof(arg.c_str() + 15);
        else
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
