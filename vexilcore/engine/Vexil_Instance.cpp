/*
 * Places a set's box in the world and keeps the engine's list of changed instances in step with
 * placements. Creation and MarkMoved add the instance to that list and destruction removes it, so
 * the engine has to outlive its instances. World box and overlap test both derive from set->box
 * and transform, mostly through OrientedBox. A move does not refresh worldBox; ComputeWorldBox has
 * to run again afterwards.
 */
#include "engine/Vexil_Instance.h"

#include <atomic>
#include <cmath>

#include "engine/OBB.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {
// Shared by every engine in the process.
std::atomic<int32_t> nextInstanceId{0};

struct BoxFrame {
    double centre[3];
    double half[3];
};

BoxFrame FrameOf(const Box3d& b) {
    return {{(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, (b.zmin + b.zmax) / 2},
            {(b.xmax - b.xmin) / 2, (b.ymax - b.ymin) / 2, (b.zmax - b.zmin) / 2}};
}
}  // namespace

Vexil_Instance::Vexil_Instance(void* hostInstance_, Vexil_Set* set_, Vexil_wrapper* engine_)
    : hostInstance(hostInstance_), set(set_), id(nextInstanceId++), engine(engine_) {
    if (engine) engine->changed.Add(this);
}

Vexil_Instance::~Vexil_Instance() {
    if (engine) engine->changed.Remove(this);
}

void Vexil_Instance::MarkMoved() {
    moved = true;
    if (engine) engine->changed.Add(this);
}

void Vexil_Instance::ComputeWorldBox() {
    const Box3d& b = set->box;
    const Transform3d& x = transform;
    // Without rotation the corners map directly: scale 2 and shift 5 take xmin = -1 to 3. The
    // scale must be positive, or minimum and maximum would change places.
    if (x.RotationIsIdentity()) {
        worldBox = {x.s * b.xmin + x.t.x, x.s * b.ymin + x.t.y, x.s * b.zmin + x.t.z,
                    x.s * b.xmax + x.t.x, x.s * b.ymax + x.t.y, x.s * b.zmax + x.t.z};
        return;
    }
    const PlacedBox p = OrientedBox();
    double e[3];
    // Absolute values add up the reach of all three box axes: half extents of 1 turned 45 degrees
    // about z reach 0.707 + 0.707 = 1.414 along x.
    for (int i = 0; i < 3; ++i) {
        // Row i of R against the half extents along the set's axes.
        e[i] = std::fabs(x.R[3 * i]) * p.half[0] + std::fabs(x.R[3 * i + 1]) * p.half[1] +
               std::fabs(x.R[3 * i + 2]) * p.half[2];
    }
    worldBox = {p.centre[0] - e[0], p.centre[1] - e[1], p.centre[2] - e[2],
                p.centre[0] + e[0], p.centre[1] + e[1], p.centre[2] + e[2]};
}

PlacedBox Vexil_Instance::OrientedBox() const {
    const BoxFrame f = FrameOf(set->box);
    const Transform3d& x = transform;
    const double sc[3] = {x.s * f.centre[0], x.s * f.centre[1], x.s * f.centre[2]};
    PlacedBox p{};
    const double t[3] = {x.t.x, x.t.y, x.t.z};
    for (int i = 0; i < 3; ++i) {
        p.centre[i] = x.R[3 * i] * sc[0] + x.R[3 * i + 1] * sc[1] + x.R[3 * i + 2] * sc[2] + t[i];
        p.half[i] = x.s * f.half[i];
        for (int k = 0; k < 3; ++k) p.axes[i][k] = x.R[3 * k + i];
    }
    return p;
}

bool Vexil_Instance::BoxesOverlap(const Vexil_Instance& other) const {
    const PlacedBox a = OrientedBox();
    const PlacedBox b = other.OrientedBox();
    return OrientedBoxesOverlap(a.centre, a.half, a.axes, b.centre, b.half, b.axes);
}
