#pragma once
// The engine's record of a part: the caller's handle, its box in its own
// coordinates (asked once, at the first computation after creation) and its
// faces.
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Box3d.h"

class Vexil_wrapper;
class Vexil_Face;
class OBBTree;

class Vexil_Set {
public:
    Vexil_Set(void* hostSet_, Vexil_wrapper* engine_);
    ~Vexil_Set();
    Vexil_Set(const Vexil_Set&) = delete;
    Vexil_Set& operator=(const Vexil_Set&) = delete;

    // Gives every face its box; on the caller's thread.
    void LoadFaceBoxes();
    // Whether some shell of the set has no open edge; marks the faces of open
    // shells. Cached.
    bool IsClosed();

    void* hostSet = nullptr;
    Box3d box;  // empty until the caller's answer
    std::vector<std::unique_ptr<Vexil_Face>> faces;
    int32_t faceCount = 0;
    bool boxDirty = true;
    bool closed = false;
    bool closedKnown = false;
    Vexil_wrapper* engine = nullptr;
    // Over the faces; built by the first midphase that needs it and kept.
    std::unique_ptr<OBBTree> faceTree;
    // What the parallel midphase expects a pair with this set to cost: its
    // faces and the triangles loaded so far, counted once per computation.
    double workEstimate = 0.0;
    uint64_t workEstimateStamp = 0;
};
