#pragma once
// The broadphase: a uniform grid over the scene, fixed at the first
// computation and then updated instance by instance. Instances sharing a cell
// become candidate pairs when the caller's filter allows them, when one of
// them has moved or is new, and when their world boxes and oriented boxes
// overlap.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vexilcore.h"
#include "geometry/Box3d.h"

// Separating-axis test of an oriented box (axes = rows of boxAxes) against an
// axis-aligned cell, over the world axes, the box's axes and their nine cross
// products.
bool OrientedBoxOverlapsCell(const double boxCentre[3], const double boxHalf[3],
                             const double boxAxes[3][3], const double cellCentre[3],
                             const double cellHalf[3]);

class BroadphaseGrid {
public:
    // Cells per axis for a scene of count instances.
    static int32_t CellsPerAxis(std::size_t count);

    // Computes every instance's world box and lays the grid over them (and the
    // origin). The instances are not registered yet.
    static std::unique_ptr<BroadphaseGrid> Build(
        const std::vector<std::unique_ptr<Vexil_Instance>>& instances, void* gridUserData,
        PairFilterCallback filterPair);

    // Whether the scene has outgrown the grid: the cell count the instances
    // would now be given differs by a factor of two per axis, or the scene's
    // extent on some axis has grown past four times the grid's (or the whole
    // scene shrunk below a quarter of it). The extent is kept up to date by
    // UpdateWorldBox and Remove; the instances are read only when an instance
    // that bounded it has left.
    bool Outgrown(const std::vector<std::unique_ptr<Vexil_Instance>>& instances);

    // Recomputes the instance's world box, keeping the scene's extent.
    void UpdateWorldBox(Vexil_Instance* instance);
    // Registers the instance in the cells its placed box covers, replacing its
    // cell list. An instance with an empty world box is registered nowhere.
    void Insert(Vexil_Instance* instance);
    // Unregisters the instance, which leaves the scene.
    void Remove(Vexil_Instance* instance);
    // Registers a moved or new instance again; cells computed for the same
    // placement in this grid are reused.
    void Reinsert(Vexil_Instance* instance);
    // Candidates sorted by address and free of duplicates, from a walk of
    // every cell. movedOnly: only pairs with a moved instance; otherwise also
    // pairs with a new one. parallel: a large grid without a filter is walked
    // on worker threads; the pairs are the same.
    void FindPairs(std::vector<InstancePair>& out, bool movedOnly, bool parallel = false) const;
    // The same candidates from a walk of the cells of the changed instances
    // only (every moved and new instance must be among them). Without a
    // filter only: the filter is asked about every pair sharing a cell. Walks
    // every cell instead when that costs less.
    void FindPairsOf(const std::vector<Vexil_Instance*>& changed, std::vector<InstancePair>& out,
                     bool movedOnly, bool parallel = false) const;

    void CellsOfInstance(const Vexil_Instance& instance, std::vector<int32_t>& out) const;
    void CellsOfBox(const double min[3], const double max[3], std::vector<int32_t>& out) const;
    void CellsOfOrientedBox(const double centre[3], const double half[3],
                            const double axes[3][3], std::vector<int32_t>& out) const;

    int32_t CellIndex(int32_t i, int32_t j, int32_t k) const { return i + nx * (j + ny * k); }

    Box3d bounds;
    int32_t nx = 1, ny = 1, nz = 1;
    double cellSize[3] = {0.0, 0.0, 0.0};
    std::vector<std::vector<Vexil_Instance*>> cellLists;
    void* gridUserData = nullptr;
    PairFilterCallback filterPair = nullptr;

private:
    void Register(Vexil_Instance* instance);
    void Unregister(const Vexil_Instance& instance);
    // The scene's extent as boxes leave and arrive.
    void Leaving(const Box3d& box);
    void Arriving(const Box3d& box);

    uint64_t generation_ = 0;  // tells grids apart for the instances' cell caches
    std::size_t builtFor_ = 0;  // instances at the build
    // The origin and every registered world box; exact unless a box that
    // reached one of its faces has left since it was last computed.
    Box3d extent_;
    bool extentStale_ = false;
    // Entries of the cell lists, pairs of entries sharing a cell summed over
    // the cells, and instances registered in some cell.
    uint64_t entries_ = 0;
    uint64_t sharing_ = 0;
    uint64_t registered_ = 0;
    // The pair walk's working lists, kept between computations.
    struct CellEntry {
        Box3d box;
        Vexil_Instance* instance;
        bool active;
        bool changed;  // moved, or new where new instances count
    };
    mutable std::vector<InstancePair> candidates_;
    mutable std::vector<CellEntry> cellEntries_;
    mutable std::vector<InstancePair> pairBlock_;
    // One run of cells (or of changed instances) of a parallel walk.
    struct Walk {
        std::vector<CellEntry> entries;
        std::vector<InstancePair> block, pairs;
    };
    mutable std::vector<Walk> walks_;
    mutable std::vector<uint8_t> kept_;

    // Appends the qualifying pairs of cells [first, last) to candidates.
    void WalkCells(std::size_t first, std::size_t last, bool movedOnly,
                   std::vector<CellEntry>& entries, std::vector<InstancePair>& block,
                   std::vector<InstancePair>& candidates) const;
    // Appends the pairs of changed[first, last) with the instances sharing
    // their cells.
    void WalkChanged(const std::vector<Vexil_Instance*>& changed, std::size_t first,
                     std::size_t last, bool movedOnly,
                     std::vector<InstancePair>& candidates) const;
    // Appends the pairs of every run of a parallel walk to candidates_.
    void JoinWalks() const;
    // Sorts candidates_, drops repeats and pairs whose placed boxes are apart,
    // into out.
    void Distinct(std::vector<InstancePair>& out, bool split) const;

    // The clamped cell range [low, high] of [min - margin, max + margin] on axis.
    void AxisRange(int axis, double min, double max, double margin, int32_t& low,
                   int32_t& high) const;
    int32_t AxisCount(int axis) const { return axis == 0 ? nx : axis == 1 ? ny : nz; }
};
