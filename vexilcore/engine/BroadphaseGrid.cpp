#include "engine/BroadphaseGrid.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <functional>
#include <ppl.h>

#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"

namespace {
// The grid is laid a little wider than the scene.
constexpr double kBoundsGrowth = 1.05;
// About four instances per cell: n = cube root of N/4, plus one.
constexpr double kInstancesPerCellInverse = 0.25;
constexpr double kCubeRootExponent = 0.3333333333333333;
// Margin of an axis-aligned box's cell range, and of an oriented box's extent.
constexpr double kCellMargin = 1e-8;
// Slack of the box-against-cell separating-axis test.
constexpr double kCellSeparationSlack = 1e-5;
// Slack of the world-box overlap test of a candidate pair.
constexpr double kWorldBoxSlack = 1e-8;
// A grid is rebuilt when the wanted cells per axis differ by this factor, or
// the scene's extent by this one.
constexpr int32_t kOutgrowFactor = 2;
constexpr double kExtentFactor = 4.0;
// Pairs are gathered in blocks so that the candidate vector grows in large steps.
constexpr std::size_t kPairBlock = 256;
// Caps the candidate reservation of crowded cells; the vector grows past it on demand.
constexpr uint64_t kMaxCandidateReserve = uint64_t(1) << 22;
// With the parallel option, grids of this many cells are walked in this many
// runs of cells on worker threads; smaller grids are not worth the threads.
constexpr std::size_t kParallelCells = 256;
constexpr std::size_t kWalkRuns = 64;
// The same for walks from this many changed instances.
constexpr std::size_t kParallelChanged = 512;
// What a pair test on a cell's gathered entries costs, in reads of an
// instance record: weighs a walk of every cell against one from the changed
// instances.
constexpr uint64_t kPairTestsPerRead = 4;

// Cell index of coordinate x on an axis, clamped into [0, n - 1]. A degenerate
// axis (size 0, or NaN bounds) and a NaN coordinate map to cell 0.
int32_t AxisIndex(double x, double origin, double size, int32_t n) {
    if (!(size > 0.0)) return 0;
    const double q = (x - origin) / size;
    if (!(q >= 0.0)) return 0;
    if (q >= double(n)) return n - 1;
    return int32_t(q);
}

double BoundsMin(const Box3d& b, int axis) { return axis == 0 ? b.xmin : axis == 1 ? b.ymin : b.zmin; }

// The origin and every non-empty world box.
Box3d SceneExtent(const std::vector<std::unique_ptr<Vexil_Instance>>& instances) {
    Box3d scene{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (const auto& instance : instances) {
        const Box3d& w = instance->worldBox;
        if (w.IsEmpty()) continue;
        scene.Extend({w.xmin, w.ymin, w.zmin});
        scene.Extend({w.xmax, w.ymax, w.zmax});
    }
    return scene;
}

// Whether the instance starts pairs: it is active and has moved, or is new
// where new instances count.
bool Changed(const Vexil_Instance& instance, bool movedOnly) {
    return instance.active && (instance.moved || (!movedOnly && instance.isNew));
}

bool WorldBoxesApart(const Box3d& a, const Box3d& b) {
    return b.xmin - kWorldBoxSlack > a.xmax || a.xmin - kWorldBoxSlack > b.xmax ||
           b.ymin - kWorldBoxSlack > a.ymax || a.ymin - kWorldBoxSlack > b.ymax ||
           b.zmin - kWorldBoxSlack > a.zmax || a.zmin - kWorldBoxSlack > b.zmax;
}

InstancePair Ordered(Vexil_Instance* a, Vexil_Instance* b) {
    return std::less<const Vexil_Instance*>()(a, b) ? InstancePair{a, b} : InstancePair{b, a};
}

bool PairLess(const InstancePair& p, const InstancePair& q) {
    const std::less<const Vexil_Instance*> less;
    if (p.first != q.first) return less(p.first, q.first);
    return less(p.second, q.second);
}

}  // namespace

bool OrientedBoxOverlapsCell(const double boxCentre[3], const double boxHalf[3],
                             const double boxAxes[3][3], const double cellCentre[3],
                             const double cellHalf[3]) {
    const double T[3] = {boxCentre[0] - cellCentre[0], boxCentre[1] - cellCentre[1],
                         boxCentre[2] - cellCentre[2]};
    const auto separated = [&](const double L[3]) {
        const double t = std::fabs(T[0] * L[0] + T[1] * L[1] + T[2] * L[2]);
        const double rCell = cellHalf[0] * std::fabs(L[0]) + cellHalf[1] * std::fabs(L[1]) +
                             cellHalf[2] * std::fabs(L[2]);
        double rBox = 0.0;
        for (int j = 0; j < 3; ++j) {
            rBox += boxHalf[j] * std::fabs(boxAxes[j][0] * L[0] + boxAxes[j][1] * L[1] +
                                           boxAxes[j][2] * L[2]);
        }
        return t > rCell + rBox + kCellSeparationSlack;
    };
    static constexpr double kWorld[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& L : kWorld) {
        if (separated(L)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        if (separated(boxAxes[j])) return false;
    }
    for (const auto& e : kWorld) {
        for (int j = 0; j < 3; ++j) {
            const double* a = boxAxes[j];
            const double L[3] = {e[1] * a[2] - e[2] * a[1], e[2] * a[0] - e[0] * a[2],
                                 e[0] * a[1] - e[1] * a[0]};
            if (separated(L)) return false;
        }
    }
    return true;
}

std::unique_ptr<BroadphaseGrid> BroadphaseGrid::Build(
    const std::vector<std::unique_ptr<Vexil_Instance>>& instances, void* gridUserData,
    PairFilterCallback filterPair) {
    static std::atomic<uint64_t> builds{0};
    auto grid = std::make_unique<BroadphaseGrid>();
    grid->generation_ = ++builds;
    grid->builtFor_ = instances.size();
    // The origin is always inside the scene; an empty world box contributes
    // nothing and is registered nowhere.
    for (const auto& instance : instances) instance->ComputeWorldBox();
    const Box3d scene = SceneExtent(instances);
    grid->extent_ = scene;
    const auto spread = [](double lo, double hi, double& outLo, double& outHi) {
        const double c = (hi + lo) / 2;
        const double h = (hi - lo) / 2 * kBoundsGrowth;
        outLo = c - h;
        outHi = c + h;
    };
    Box3d& b = grid->bounds;
    spread(scene.xmin, scene.xmax, b.xmin, b.xmax);
    spread(scene.ymin, scene.ymax, b.ymin, b.ymax);
    spread(scene.zmin, scene.zmax, b.zmin, b.zmax);

    const int32_t n = CellsPerAxis(instances.size());
    grid->nx = grid->ny = grid->nz = n;
    grid->cellSize[0] = (b.xmax - b.xmin) / n;
    grid->cellSize[1] = (b.ymax - b.ymin) / n;
    grid->cellSize[2] = (b.zmax - b.zmin) / n;
    grid->cellLists.resize(std::size_t(n) * std::size_t(n) * std::size_t(n));
    grid->gridUserData = gridUserData;
    grid->filterPair = filterPair;
    return grid;
}

int32_t BroadphaseGrid::CellsPerAxis(std::size_t count) {
    return int32_t(std::pow(double(count) * kInstancesPerCellInverse, kCubeRootExponent)) + 1;
}

bool BroadphaseGrid::Outgrown(const std::vector<std::unique_ptr<Vexil_Instance>>& instances) {
    if (instances.size() != builtFor_) {
        const int32_t wanted = CellsPerAxis(instances.size());
        if (wanted >= kOutgrowFactor * nx || kOutgrowFactor * wanted <= nx) return true;
    }
    if (extentStale_) {
        extent_ = SceneExtent(instances);
        extentStale_ = false;
    }
    const Box3d& scene = extent_;
    const double sceneSize[3] = {scene.xmax - scene.xmin, scene.ymax - scene.ymin,
                                 scene.zmax - scene.zmin};
    const double gridSize[3] = {bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin,
                                bounds.zmax - bounds.zmin};
    bool shrunk = nx > 1;
    for (int k = 0; k < 3; ++k) {
        if (sceneSize[k] > kExtentFactor * gridSize[k]) return true;
        shrunk = shrunk && kExtentFactor * sceneSize[k] < gridSize[k];
    }
    return shrunk;
}

void BroadphaseGrid::Leaving(const Box3d& box) {
    if (box.IsEmpty()) return;
    // Another box or the origin may reach as far; only a scan can tell.
    if (box.xmin <= extent_.xmin || box.ymin <= extent_.ymin || box.zmin <= extent_.zmin ||
        box.xmax >= extent_.xmax || box.ymax >= extent_.ymax || box.zmax >= extent_.zmax)
        extentStale_ = true;
}

void BroadphaseGrid::Arriving(const Box3d& box) {
    if (box.IsEmpty()) return;
    extent_.Extend({box.xmin, box.ymin, box.zmin});
    extent_.Extend({box.xmax, box.ymax, box.zmax});
}

void BroadphaseGrid::UpdateWorldBox(Vexil_Instance* instance) {
    Leaving(instance->worldBox);
    instance->ComputeWorldBox();
    Arriving(instance->worldBox);
}

void BroadphaseGrid::Insert(Vexil_Instance* instance) {
    if (!instance) return;
    instance->cells.clear();
    instance->cellsGrid = 0;
    if (instance->worldBox.IsEmpty()) return;
    CellsOfInstance(*instance, instance->cells);
    instance->cellsPlacement = instance->transform;
    instance->cellsGrid = generation_;
    Register(instance);
}

void BroadphaseGrid::Remove(Vexil_Instance* instance) {
    if (!instance) return;
    Leaving(instance->worldBox);
    Unregister(*instance);
    instance->cells.clear();
    instance->cellsGrid = 0;
}

void BroadphaseGrid::Reinsert(Vexil_Instance* instance) {
    if (!instance) return;
    const Transform3d& was = instance->cellsPlacement;
    const Transform3d& now = instance->transform;
    const bool same = instance->cellsGrid == generation_ && !instance->worldBox.IsEmpty() &&
                      std::memcmp(was.R, now.R, sizeof now.R) == 0 && was.t.x == now.t.x &&
                      was.t.y == now.t.y && was.t.z == now.t.z && was.s == now.s;
    if (!same) {
        Unregister(*instance);
        Insert(instance);
        return;
    }
    // Same cells. The order within a cell decides only the order of the
    // filter's calls: with a filter the instance goes to the end of each of
    // its cells' lists as a fresh insertion would put it; without one it
    // stays where it is.
    if (!filterPair) return;
    Unregister(*instance);
    Register(instance);
}

void BroadphaseGrid::Register(Vexil_Instance* instance) {
    for (const int32_t c : instance->cells) {
        auto& list = cellLists[std::size_t(c)];
        sharing_ += list.size();
        list.push_back(instance);
    }
    entries_ += instance->cells.size();
    if (!instance->cells.empty()) ++registered_;
}

void BroadphaseGrid::Unregister(const Vexil_Instance& instance) {
    bool listed = false;
    for (const int32_t c : instance.cells) {
        auto& list = cellLists[std::size_t(c)];
        // Once: a cell is listed once per instance.
        const auto at = std::find(list.begin(), list.end(), &instance);
        if (at == list.end()) continue;
        if (filterPair) {
            list.erase(at);  // the filter is asked in list order
        } else {
            *at = list.back();
            list.pop_back();
        }
        sharing_ -= list.size();
        --entries_;
        listed = true;
    }
    if (listed) --registered_;
}

void BroadphaseGrid::AxisRange(int axis, double min, double max, double margin, int32_t& low,
                               int32_t& high) const {
    const double origin = BoundsMin(bounds, axis);
    const int32_t n = AxisCount(axis);
    low = AxisIndex(min - margin, origin, cellSize[axis], n);
    high = AxisIndex(max + margin, origin, cellSize[axis], n);
}

void BroadphaseGrid::CellsOfInstance(const Vexil_Instance& instance,
                                     std::vector<int32_t>& out) const {
    const Transform3d& x = instance.transform;
    if (x.RotationIsIdentity()) {
        const Box3d& b = instance.set->box;
        const double min[3] = {x.s * b.xmin + x.t.x, x.s * b.ymin + x.t.y, x.s * b.zmin + x.t.z};
        const double max[3] = {x.s * b.xmax + x.t.x, x.s * b.ymax + x.t.y, x.s * b.zmax + x.t.z};
        CellsOfBox(min, max, out);
        return;
    }
    const PlacedBox p = instance.OrientedBox();
    CellsOfOrientedBox(p.centre, p.half, p.axes, out);
}

void BroadphaseGrid::CellsOfBox(const double min[3], const double max[3],
                                std::vector<int32_t>& out) const {
    int32_t low[3], high[3];
    for (int a = 0; a < 3; ++a) AxisRange(a, min[a], max[a], kCellMargin, low[a], high[a]);
    for (int32_t i = low[0]; i <= high[0]; ++i)
        for (int32_t j = low[1]; j <= high[1]; ++j)
            for (int32_t k = low[2]; k <= high[2]; ++k) out.push_back(CellIndex(i, j, k));
}

void BroadphaseGrid::CellsOfOrientedBox(const double centre[3], const double half[3],
                                        const double axes[3][3],
                                        std::vector<int32_t>& out) const {
    int32_t low[3], high[3];
    for (int a = 0; a < 3; ++a) {
        const double e = half[0] * std::fabs(axes[0][a]) + half[1] * std::fabs(axes[1][a]) +
                         half[2] * std::fabs(axes[2][a]) + kCellMargin;
        AxisRange(a, centre[a] - e, centre[a] + e, 0.0, low[a], high[a]);
    }
    const double cellHalf[3] = {cellSize[0] / 2, cellSize[1] / 2, cellSize[2] / 2};
    const auto border = [&](int axis, int32_t index) {
        return index == 0 || index == AxisCount(axis) - 1;
    };
    for (int32_t i = low[0]; i <= high[0]; ++i) {
        for (int32_t j = low[1]; j <= high[1]; ++j) {
            for (int32_t k = low[2]; k <= high[2]; ++k) {
                if (!(border(0, i) || border(1, j) || border(2, k))) {
                    const double cellCentre[3] = {bounds.xmin + (i + 0.5) * cellSize[0],
                                                  bounds.ymin + (j + 0.5) * cellSize[1],
                                                  bounds.zmin + (k + 0.5) * cellSize[2]};
                    if (!OrientedBoxOverlapsCell(centre, half, axes, cellCentre, cellHalf))
                        continue;
                }
                out.push_back(CellIndex(i, j, k));
            }
        }
    }
}

void BroadphaseGrid::WalkCells(std::size_t first, std::size_t last, bool movedOnly,
                               std::vector<CellEntry>& entries, std::vector<InstancePair>& block,
                               std::vector<InstancePair>& candidates) const {
    // Kept between walks: a fresh block would be cleared on every call.
    if (block.size() < kPairBlock) block.resize(kPairBlock);
    std::size_t filled = 0;
    for (std::size_t cell = first; cell < last; ++cell) {
        const auto& list = cellLists[cell];
        if (list.size() < 2) continue;
        // What the pair loop reads of each instance, side by side.
        entries.clear();
        for (Vexil_Instance* instance : list) {
            const bool any = instance->moved || (!movedOnly && instance->isNew);
            entries.push_back({instance->worldBox, instance, instance->active, any});
        }
        for (std::size_t ia = 0; ia < entries.size(); ++ia) {
            const CellEntry& ea = entries[ia];
            Vexil_Instance* a = ea.instance;
            for (std::size_t ib = ia + 1; ib < entries.size(); ++ib) {
                const CellEntry& eb = entries[ib];
                Vexil_Instance* b = eb.instance;
                const bool qualifies = ea.active && eb.active && (ea.changed || eb.changed);
                // The filter sees every pair sharing a cell, before any other test.
                if (filterPair && filterPair(a->hostInstance, b->hostInstance) == 1) continue;
                if (!qualifies) continue;
                if (WorldBoxesApart(ea.box, eb.box)) continue;
                if (filled == kPairBlock) {
                    candidates.insert(candidates.end(), block.begin(),
                                      block.begin() + std::ptrdiff_t(kPairBlock));
                    filled = 0;
                }
                block[filled++] = Ordered(a, b);
            }
        }
    }
    candidates.insert(candidates.end(), block.begin(), block.begin() + std::ptrdiff_t(filled));
}

void BroadphaseGrid::FindPairs(std::vector<InstancePair>& out, bool movedOnly,
                               bool parallel) const {
    out.clear();
    std::vector<InstancePair>& candidates = candidates_;
    candidates.clear();
    // The host's filter is called in cell order, on the caller's thread.
    const bool split = parallel && !filterPair && cellLists.size() >= kParallelCells;
    if (split) {
        // Runs of cells walked at once.
        walks_.resize(kWalkRuns);
        const std::size_t cells = cellLists.size();
        Concurrency::parallel_for(std::size_t(0), kWalkRuns, [&](std::size_t k) {
            Walk& w = walks_[k];
            w.pairs.clear();
            WalkCells(cells * k / kWalkRuns, cells * (k + 1) / kWalkRuns, movedOnly, w.entries,
                      w.block, w.pairs);
        });
        JoinWalks();
    } else {
        candidates.reserve(std::size_t(std::min(sharing_ / 4, kMaxCandidateReserve)));
        WalkCells(0, cellLists.size(), movedOnly, cellEntries_, pairBlock_, candidates);
    }
    Distinct(out, split);
}

void BroadphaseGrid::WalkChanged(const std::vector<Vexil_Instance*>& changed, std::size_t first,
                                 std::size_t last, bool movedOnly,
                                 std::vector<InstancePair>& candidates) const {
    // Each pair of two changed instances is found from both, and once per
    // shared cell; the sort takes the repeats out as it does for a walk of
    // every cell.
    for (std::size_t i = first; i < last; ++i) {
        Vexil_Instance* a = changed[i];
        if (!Changed(*a, movedOnly)) continue;
        const Box3d boxA = a->worldBox;
        for (const int32_t c : a->cells) {
            for (Vexil_Instance* b : cellLists[std::size_t(c)]) {
                if (b == a || !b->active || WorldBoxesApart(boxA, b->worldBox)) continue;
                candidates.push_back(Ordered(a, b));
            }
        }
    }
}

void BroadphaseGrid::FindPairsOf(const std::vector<Vexil_Instance*>& changed,
                                 std::vector<InstancePair>& out, bool movedOnly,
                                 bool parallel) const {
    // A walk of every cell reads each entry once and then tests the pairs of
    // gathered entries; a walk from the changed instances reads every entry
    // of their cells: about the cells of an instance times the length of the
    // list an entry sits in.
    const double whole = double(entries_) + double(sharing_ / kPairTestsPerRead);
    const double perInstance =
        registered_ && entries_ ? double(2 * sharing_ + entries_) / double(registered_) : 0.0;
    if (filterPair || double(changed.size()) * perInstance >= whole) {
        FindPairs(out, movedOnly, parallel);
        return;
    }
    out.clear();
    std::vector<InstancePair>& candidates = candidates_;
    candidates.clear();
    const bool split = parallel && changed.size() >= kParallelChanged;
    if (split) {
        walks_.resize(kWalkRuns);
        const std::size_t n = changed.size();
        Concurrency::parallel_for(std::size_t(0), kWalkRuns, [&](std::size_t k) {
            Walk& w = walks_[k];
            w.pairs.clear();
            WalkChanged(changed, n * k / kWalkRuns, n * (k + 1) / kWalkRuns, movedOnly, w.pairs);
        });
        JoinWalks();
    } else {
        WalkChanged(changed, 0, changed.size(), movedOnly, candidates);
    }
    Distinct(out, split);
}

void BroadphaseGrid::JoinWalks() const {
    // Joined in run order, though only the sort decides the order.
    std::size_t total = 0;
    for (const Walk& w : walks_) total += w.pairs.size();
    candidates_.reserve(total);
    for (const Walk& w : walks_)
        candidates_.insert(candidates_.end(), w.pairs.begin(), w.pairs.end());
}

void BroadphaseGrid::Distinct(std::vector<InstancePair>& out, bool split) const {
    std::vector<InstancePair>& candidates = candidates_;
    std::sort(candidates.begin(), candidates.end(),
              [](const InstancePair& p, const InstancePair& q) { return PairLess(p, q); });
    const std::size_t n = candidates.size();
    // A pair is kept once, and only when the placed boxes overlap.
    const auto keeps = [&candidates](std::size_t i) {
        const InstancePair& p = candidates[i];
        if (i > 0 && p.first == candidates[i - 1].first && p.second == candidates[i - 1].second)
            return false;
        return p.first->BoxesOverlap(*p.second);
    };
    out.reserve(n / 2);
    if (!split) {
        for (std::size_t i = 0; i < n; ++i)
            if (keeps(i)) out.push_back(candidates[i]);
        return;
    }
    std::vector<uint8_t>& kept = kept_;  // bytes, so that threads never share one
    kept.resize(n);
    Concurrency::parallel_for(std::size_t(0), kWalkRuns, [&](std::size_t k) {
        for (std::size_t i = n * k / kWalkRuns, e = n * (k + 1) / kWalkRuns; i < e; ++i)
            kept[i] = keeps(i) ? 1 : 0;
    });
    for (std::size_t i = 0; i < n; ++i)
        if (kept[i]) out.push_back(candidates[i]);
}
