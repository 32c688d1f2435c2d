#pragma once
// Exact faces kept on each thread between face-pair tests. A face record
// placed the same way in its pair's frame, with the same box and tolerance,
// gives the same face, so it is built once and shared by all its partners;
// a warm computation, whose placements a move in place leaves as they were,
// builds none.
#include "engine/OBB.h"
#include "geometry/Transform3d.h"

class InstSetFace;
class Vexil_Face;

namespace vexil::detail {

// One face of a pair test: the record, its placement in the pair's frame and
// its box there (null: none).
struct FaceRequest {
    Vexil_Face* record = nullptr;
    const Transform3d* placement = nullptr;
    const OBB* box = nullptr;
};

// The two faces of a pair test for the pair's linear tolerance, each null
// where its record gives no exact face. Both stay owned by this thread's
// cache and valid until the next call on this thread; the placement and box
// they point at are the cache's own copies.
void PlacedFacePair(const FaceRequest& a, const FaceRequest& b, double tolerance,
                    InstSetFace*& fa, InstSetFace*& fb);

}  // namespace vexil::detail
