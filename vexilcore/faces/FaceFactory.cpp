#include "faces/FaceFactory.h"

#include "engine/Vexil_Face.h"
#include "faces/FacePlacement.h"
#include "geometry/Surface3d.h"

namespace vexil::detail {

const FaceMakerTable& FaceMakers() {
    // Each face class names its maker on its own line when it lands; an
    // empty line leaves the kind to the record's mesh.
    static const FaceMakerTable makers = [] {
        FaceMakerTable t{};

        t[SurfacePlane] = MakePlaneFace;

        t[SurfaceSphere] = MakeSphereFace;

        t[SurfaceCylinder] = MakeCylinderFace;

        t[SurfaceCone] = MakeConeFace;

        t[SurfaceTorus] = MakeTorusFace;

        t[kMeshKind] = nullptr;

        t[SurfaceExtrusion] = MakeExtrudeFace;

        t[SurfaceRevolution] = MakeRevolveFace;

        t[kMeshKindToo] = nullptr;

        return t;
    }();
    return makers;
}

InstSetFace* CreateFace(Vexil_Face* record, const Transform3d* placement, const OBB* box,
                        const FaceMakerTable& makers) {
    if (!record) return nullptr;
    const int kind = record->GetSurfaceType();
    if (kind <= 0 || kind >= kFaceKindCount) return nullptr;
    const FaceMaker make = makers[size_t(kind)];
    if (!make) return nullptr;
    if (!IsMeshKind(kind)) {
        // A missing or unusable surface leaves the pair to the mesh.
        const Surface3d* surface = record->GetSurface();
        if (!surface || surface->GetType() != kind || !IsUsableSurface(*surface)) return nullptr;
    }
    return make(record, placement, box);
}
}  // namespace vexil::detail

InstSetFace* InstSetFace::Create(Vexil_Face* record, const Transform3d* placement,
                                 const OBB* box) {
    return vexil::detail::CreateFace(record, placement, box, vexil::detail::FaceMakers());
}
