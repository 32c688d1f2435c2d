#include "faces/InstSetFace.h"

InstSetFace* InstSetFace::Create(Vexil_Face*, const Transform3d*, const OBB*) { return nullptr; }
