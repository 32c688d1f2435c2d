// The collision computation: set boxes, stale results, broadphase, then per
// mode the results or the midphase; progress reports, cancel, timings.
#include <chrono>
#include <cstdio>

#include "engine/BroadphaseGrid.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {
constexpr int kProgressTotal = 100;
constexpr int kProgressResultsDropped = 25;
constexpr int kProgressGridUpdated = 30;
constexpr int kProgressPairsFound = 40;
constexpr int kProgressBeforeMidphase = 50;
constexpr float kMillisecondsPerSecond = 1000.0f;

// Wall milliseconds from a monotonic clock.
long long NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SecondsSince(long long startMs) {
    return double(float(NowMilliseconds() - startMs) / kMillisecondsPerSecond);
}
}  // namespace

bool Vexil_wrapper::ReportProgress(int done) {
    if (!progress) return false;
    int total = kProgressTotal;
    cancelled = (*progress)(done, total);
    return cancelled;
}

void Vexil_wrapper::RefreshSetBoxes() {
    // Without the callback a set keeps its empty box (and is asked once the
    // callback is there).
    if (!callbacks.getSetBox) return;
    for (auto& set : sets) {
        if (!set->boxDirty) continue;
        double b[6];
        callbacks.getSetBox(set->hostSet, b);
        set->box = {b[0], b[1], b[2], b[3], b[4], b[5]};
        set->boxDirty = false;
    }
}

void Vexil_wrapper::DropStaleResults() {
    if (mode == CollisionMovedFacePairs) {
        instancePairResults.clear();
        facePairResults.clear();
        resultIndex.Clear();
        return;
    }
    // Found through the moved instances' chains in the index, or by one pass
    // over the results when many instances moved.
    resultIndex.DropMoved(changed.List(), instances, instancePairResults, facePairResults);
}

bool Vexil_wrapper::Broadphase(std::vector<InstancePair>& out) {
    // Only the moved and new instances are visited: every one of them is in
    // the changed list.
    if (!grid) {
        grid = BroadphaseGrid::Build(instances, callbacks.gridUserData, callbacks.filterPair);
        for (auto& instance : instances) grid->Insert(instance.get());
    } else {
        for (Vexil_Instance* instance : changed.List()) grid->UpdateWorldBox(instance);
        if (grid->Outgrown(instances)) {
            // A grid sized for a few instances would pair nearly everything
            // with everything: lay a new one, keeping what the first build
            // copied from the caller.
            auto rebuilt = BroadphaseGrid::Build(instances, grid->gridUserData, grid->filterPair);
            for (auto& instance : instances) rebuilt->Insert(instance.get());
            grid = std::move(rebuilt);
        } else {
            // The filter is asked in cell order, and an instance joins the
            // end of its cells' lists: in creation order, as a walk over all
            // instances would insert them.
            if (grid->filterPair) changed.SortByCreation();
            for (Vexil_Instance* instance : changed.List()) grid->Reinsert(instance);
        }
    }
    if (ReportProgress(kProgressGridUpdated)) return false;
    // Every candidate holds a moved or new instance, so without a filter only
    // their cells need walking; the filter is asked about every pair sharing
    // a cell.
    const bool movedOnly = mode == CollisionMovedFacePairs;
    if (grid->filterPair) {
        grid->FindPairs(out, movedOnly, parallelMidphase);
    } else {
        grid->FindPairsOf(changed.List(), out, movedOnly, parallelMidphase);
    }
    if (ReportProgress(kProgressPairsFound)) return false;
    changed.ClearNew();
    return true;
}

void Vexil_wrapper::RunMidphase(const std::vector<InstancePair>& candidates) {
    // First-hit mode stops at one pair, which a parallel loop cannot honour.
    if (parallelMidphase && mode != CollisionFirstInstancePair) {
        ParallelMidphase(candidates);
    } else {
        SerialMidphase(candidates);
    }
}

int Vexil_wrapper::ComputeCollision(int modeArg, bool* colliding) {
    const long long start = NowMilliseconds();
    if (verbose) std::printf("Computing Collision ... \n");
    mode = modeArg;
    // A cancel belongs to the computation that received it.
    cancelled = false;
    RefreshSetBoxes();
    DropStaleResults();
    // What this computation appends is indexed on every way out.
    vexil::detail::ResultIndex::Appending appending(resultIndex, instancePairResults,
                                                    facePairResults);

    // The stage clocks feed only the verbose lines.
    const long long ticks = verbose ? NowMilliseconds() : 0;
    *colliding = false;
    if (ReportProgress(kProgressResultsDropped)) return 0;

    std::vector<InstancePair>& candidates = scratch.candidates;
    if (!Broadphase(candidates)) return 0;
    if (verbose) {
        std::printf(" Broadphase time %f seconds \n", SecondsSince(ticks));
        std::printf("    %d pairs colliding. \n", int(candidates.size()));
    }

    if (mode == CollisionBroadphasePairs) {
        instancePairResults.insert(instancePairResults.end(), candidates.begin(),
                                   candidates.end());
    } else {
        if (ReportProgress(kProgressBeforeMidphase)) return 0;
        faceTestsCompared = 0;
        faceTestsColliding = 0;
        RunMidphase(candidates);
        if (verbose) {
            std::printf("  Total face pair compared: %d \n", int(faceTestsCompared));
            std::printf("  Narrow phase: %d face pairs colliding. \n", int(faceTestsColliding));
        }
        if (cancelled) return 0;
    }

    elapsedSeconds = float(SecondsSince(start));
    if (verbose) {
        std::printf("------------------------------- \n");
        std::printf("Result: %d set pairs colliding. \n", int(instancePairResults.size()));
        std::printf("------------------------------- \n");
    }
    *colliding = !instancePairResults.empty();
    return 0;
}
