#include "faces/InstSetFace.h"

// No exact face exists yet: every kind is left to the face's mesh, and no pair
// of kinds has an exact distance.
InstSetFace* InstSetFace::Create(Vexil_Face*, const Transform3d*, const OBB*) { return nullptr; }

namespace {
constexpr int kNoExactAlgorithm = -1;
}  // namespace

int InstSetFace::SurfaceSurfaceDistance(InstSetFace*, InstSetFace*, const OBB&, const OBB&,
                                        const Tolerance&, double*, DistanceResult*) {
    return kNoExactAlgorithm;
}
int InstSetFace::VertexVertexDistance(InstSetFace*, InstSetFace*, double*, DistanceResult*) {
    return 0;
}
int InstSetFace::VertexEdgeDistance(InstSetFace*, InstSetFace*, const Tolerance&, double*,
                                    DistanceResult*) {
    return kNoExactAlgorithm;
}
int InstSetFace::EdgeEdgeDistance(InstSetFace*, InstSetFace*, const Tolerance&, double*,
                                  DistanceResult*) {
    return kNoExactAlgorithm;
}
int InstSetFace::EdgeSurfaceDistance(InstSetFace*, InstSetFace*, const OBB&, const Tolerance&,
                                     double*, DistanceResult*) {
    return kNoExactAlgorithm;
}
int InstSetFace::VertexSurfaceDistance(InstSetFace*, InstSetFace*, const OBB&, const Tolerance&,
                                       double*, DistanceResult*) {
    return kNoExactAlgorithm;
}
