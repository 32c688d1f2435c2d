#pragma once
// A placed instance of a set: its placement, its world box and the grid cells
// it is registered in, and the flags that decide which pairs a computation
// re-tests.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Transform3d.h"

class Vexil_wrapper;
class Vexil_Set;

// The set's box under the instance's placement: centre R (s c) + t, axes the
// columns of R (as rows here), half extents s h.
struct PlacedBox {
    double centre[3];
    double half[3];
    double axes[3][3];
};

class Vexil_Instance {
public:
    // Takes the next number of the process-wide instance counter; listed with
    // its engine's changed instances, as it is new.
    Vexil_Instance(void* hostInstance_, Vexil_Set* set_, Vexil_wrapper* engine_);
    ~Vexil_Instance();
    Vexil_Instance(const Vexil_Instance&) = delete;
    Vexil_Instance& operator=(const Vexil_Instance&) = delete;

    // Stores the placed set box's axis-aligned world box in worldBox.
    void ComputeWorldBox();
    PlacedBox OrientedBox() const;
    // Oriented-box test of the two placed set boxes.
    bool BoxesOverlap(const Vexil_Instance& other) const;
    // Sets the moved flag and lists the instance with its engine's changed
    // instances; every change of placement goes through here.
    void MarkMoved();

    std::vector<int32_t> cells;  // grid cells this instance is registered in
    // The placement and grid the cells were computed for; an instance moved
    // in place keeps its cells without computing them again.
    Transform3d cellsPlacement;
    uint64_t cellsGrid = 0;  // 0: none
    void* hostInstance = nullptr;
    Vexil_Set* set = nullptr;
    Transform3d transform;
    Box3d worldBox;
    int32_t id = 0;
    std::unique_ptr<char[]> name;
    bool moved = false;
    bool isNew = true;
    bool active = true;
    Vexil_wrapper* engine = nullptr;
    // Place in the engine's list of changed instances (kNotListed when not).
    std::size_t changedSlot = ~std::size_t(0);
    // First link of this instance's chain of results in the engine's result
    // index (none: ~0).
    std::size_t resultChain = ~std::size_t(0);
};
