// The midphase: candidate instance pairs tested serially, or in a parallel
// loop whose per-pair results are merged in candidate order.
#include "engine/Midphase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>
#include <ppl.h>

#include "engine/OBBTree.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {
constexpr int kProgressBeforeTrees = 60;
constexpr int kProgressAfterTrees = 70;
constexpr int kProgressMerged = 90;
constexpr float kMillisecondsPerSecond = 1000.0f;
// The costliest pairs of the parallel midphase go out one at a time, this
// many per worker; the rest in runs of this many.
constexpr size_t kSinglePairsPerWorker = 4;
constexpr size_t kPairRun = 8;

long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SecondsSince(long long startMs) {
    return double(float(NowMilliseconds() - startMs) / kMillisecondsPerSecond);
}

InstancePair Ordered(Vexil_Instance* a, Vexil_Instance* b) {
    if (std::less<Vexil_Instance*>()(b, a)) return {b, a};
    return {a, b};
}

bool HasLeaves(const OBBTree* tree) { return tree && tree->count > 0; }

// A set's faces plus the triangles they have loaded, counted once per stamp.
double WorkEstimate(Vexil_Set& set, uint64_t stamp) {
    if (set.workEstimateStamp != stamp) {
        double w = 1.0;
        for (const auto& face : set.faces) w += 1.0 + double(face->triangles.size());
        set.workEstimate = w;
        set.workEstimateStamp = stamp;
    }
    return set.workEstimate;
}

// Steps shared by the serial and the parallel test, on prepared sets.
bool CollidePrepared(Vexil_Instance* a, Vexil_Instance* b, std::vector<FacePair>* list) {
    const OBBTree* treeA = a->set->faceTree.get();
    const OBBTree* treeB = b->set->faceTree.get();
    if (HasLeaves(treeA) && HasLeaves(treeB) &&
        OBBTree::CollidePlaced(treeA, a->transform, a, treeB, b->transform, b, list)) {
        return true;
    }
    return OBBTree::Containment(treeA, a->transform, a, treeB, b->transform, b);
}
}  // namespace

void vexil::detail::PrepareSet(Vexil_Set& set) {
    if (!set.faceTree) {
        set.LoadFaceBoxes();
        std::vector<LeafGeometry*> leaves;
        leaves.reserve(set.faces.size());
        for (const auto& face : set.faces) leaves.push_back(face.get());
        set.faceTree = std::make_unique<OBBTree>(leaves);
    }
    set.IsClosed();
}

bool CollideInstancePair(Vexil_Instance* a, Vexil_Instance* b, std::vector<FacePair>* list) {
    vexil::detail::PrepareSet(*a->set);
    vexil::detail::PrepareSet(*b->set);
    return CollidePrepared(a, b, list);
}

int CollideInstancePairTask(OBBCollisionParams& params) {
    std::vector<FacePair>* list = params.mode == CollisionInstancePairs ? nullptr
                                                                        : params.faceResults;
    params.result = CollidePrepared(params.pair->first, params.pair->second, list);
    return params.result ? 1 : 0;
}

void Vexil_wrapper::SerialMidphase(const std::vector<InstancePair>& candidates) {
    const long long t0 = verbose ? NowMilliseconds() : 0;
    std::vector<FacePair>* list = mode == CollisionInstancePairs ? nullptr : &facePairResults;
    for (const InstancePair& pair : candidates) {
        if (!CollideInstancePair(pair.first, pair.second, list)) continue;
        instancePairResults.push_back(Ordered(pair.first, pair.second));
        if (mode == CollisionFirstInstancePair) return;
    }
    if (verbose) {
        std::printf(" Midphase(OBB Serial) init time %f seconds \n", 0.0);
        std::printf(" Midphase(OBB Serial) collision time %f seconds \n", SecondsSince(t0));
    }
}

void Vexil_wrapper::ParallelMidphase(const std::vector<InstancePair>& candidates) {
    if (ReportProgress(kProgressBeforeTrees)) return;
    // Workers only read set-level data: everything they need is built here.
    ++scratch.stamp;
    scratch.cost.resize(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
        Vexil_Set& a = *candidates[i].first->set;
        Vexil_Set& b = *candidates[i].second->set;
        vexil::detail::PrepareSet(a);
        vexil::detail::PrepareSet(b);
        scratch.cost[i] = WorkEstimate(a, scratch.stamp) + WorkEstimate(b, scratch.stamp);
    }
    if (ReportProgress(kProgressAfterTrees)) return;
    const size_t pairsBefore = instancePairResults.size();
    const size_t facesBefore = facePairResults.size();
    RunParallelMidphase(candidates);
    if (ReportProgress(kProgressMerged)) {
        // A cancel here takes back what this computation merged, as at every
        // other cancel point.
        instancePairResults.resize(pairsBefore);
        facePairResults.resize(facesBefore);
    }
}

void Vexil_wrapper::RunParallelMidphase(const std::vector<InstancePair>& candidates) {
    const long long t0 = verbose ? NowMilliseconds() : 0;
    const size_t n = candidates.size();
    std::vector<std::vector<FacePair>>& lists = scratch.lists;
    std::vector<OBBCollisionParams>& params = scratch.params;
    if (lists.size() < n) lists.resize(n);
    params.resize(n);
    for (size_t i = 0; i < n; ++i) {
        lists[i].clear();
        params[i] = {mode, &candidates[i], &lists[i], false};
    }
    if (n == 1) {
        CollideInstancePairTask(params[0]);
    } else if (n > 1) {
        // The costliest pairs start first and every worker takes the next
        // pair as it gets free, so no long pair is left to run alone at the
        // end. The merge below stays in candidate order.
        std::vector<uint32_t>& order = scratch.order;
        order.resize(n);
        std::iota(order.begin(), order.end(), 0u);
        const std::vector<double>& cost = scratch.cost;
        // The order is total (ties go by index), so it does not depend on
        // the sort.
        const auto costlier = [&cost](uint32_t x, uint32_t y) {
            return cost[x] != cost[y] ? cost[x] > cost[y] : x < y;
        };
        std::sort(order.begin(), order.end(), costlier);
        // Pairs are handed out one by one while they are costly, then in
        // small runs, so that the shared counter is not fought over.
        std::atomic<size_t> next{0};
        const size_t workers = std::min<size_t>(n, std::max(1u, std::thread::hardware_concurrency()));
        const size_t singles = std::min(n, workers * kSinglePairsPerWorker);
        Concurrency::parallel_for(size_t(0), workers, [&](size_t) {
            for (;;) {
                const size_t seen = next.load(std::memory_order_relaxed);
                const size_t run = seen < singles ? 1 : kPairRun;
                const size_t k = next.fetch_add(run);
                if (k >= n) return;
                for (size_t e = std::min(n, k + run), i = k; i < e; ++i)
                    CollideInstancePairTask(params[order[i]]);
            }
        });
    }
    for (size_t i = 0; i < n; ++i) {
        if (!params[i].result) continue;
        instancePairResults.push_back(Ordered(params[i].pair->first, params[i].pair->second));
        facePairResults.insert(facePairResults.end(), lists[i].begin(), lists[i].end());
    }
    if (verbose) {
        std::printf(" Midphase(OBB Parallel-OpenMP) collision time %f seconds \n",
                    SecondsSince(t0));
    }
}
