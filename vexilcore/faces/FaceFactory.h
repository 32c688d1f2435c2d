#pragma once
// The factory's table: one maker per SurfaceType 0..9. Each face class fills
// its kind's entry when it lands; an empty entry gives no face, so the pair
// keeps the record's triangle mesh.
#include <array>

#include "faces/InstSetFace.h"

namespace vexil::detail {
// Builds the face of its kind from the record, its placement and box; the
// record's surface has been checked usable for every kind that has one.
using FaceMaker = InstSetFace* (*)(Vexil_Face* record, const Transform3d* placement,
                                   const OBB* box);
inline constexpr int kFaceKindCount = 10;
using FaceMakerTable = std::array<FaceMaker, kFaceKindCount>;

// The table InstSetFace::Create uses.
const FaceMakerTable& FaceMakers();
// InstSetFace::Create over a given table.
InstSetFace* CreateFace(Vexil_Face* record, const Transform3d* placement, const OBB* box,
                        const FaceMakerTable& makers);
// SurfaceTypes 6 and 9: a face of the record's triangles.
inline bool IsMeshKind(int kind) { return kind == 6 || kind == 9; }
}  // namespace vexil::detail
