#pragma once
// The body-key step shared by the initial-condition readers.
#include <boost/shared_ptr.hpp>

#include "foundation/CQRDProjectSettings.h"
#include "foundation/CSolverBody.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "project/RegisterSolverFace.h"

namespace qrd::detail {

// Each id of the item's "Faces_Keys" that the database resolves to a body
// registers that body under index with state 1; any other id registers a
// face in faces, or is skipped when faces is null.
void RegisterKeyBodies(const CQRDProjectSettings& item,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb, int index,
                       bool onlyKnownBodies, SolverBodyMap& bodies, SolverFaceList* faces);

}  // namespace qrd::detail
