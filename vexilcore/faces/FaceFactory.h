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

// The maker of each face class, defined beside its class. A maker that the
// table does not name yet needs no definition.
InstSetFace* MakePlaneFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeSphereFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeCylinderFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeConeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeTorusFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeTessFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeExtrudeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);
InstSetFace* MakeRevolveFace(Vexil_Face* record, const Transform3d* placement, const OBB* box);

// The table InstSetFace::Create uses.
const FaceMakerTable& FaceMakers();
// InstSetFace::Create over a given table.
InstSetFace* CreateFace(Vexil_Face* record, const Transform3d* placement, const OBB* box,
                        const FaceMakerTable& makers);
// SurfaceTypes 6 and 9: a face of the record's triangles.
inline constexpr int kMeshKind = 6;
inline constexpr int kMeshKindToo = 9;
inline bool IsMeshKind(int kind) { return kind == kMeshKind || kind == kMeshKindToo; }
}  // namespace vexil::detail
