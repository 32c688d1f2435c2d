#pragma once
// Light-emitting diodes and Peltier elements placed on the geometry. The
// Peltier element finds the face opposite its selected one through the host's
// geometry database.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/qrd_shared_array.h"

class IQRDPeltierElement : public virtual IQRDParamCollFeature {
public:
    virtual int GetPeltierElementUUID(CQRDString& uuid) const = 0;
    // 11 without a database. Appends the selected face and the face of the
    // same body facing the other way, when there is one; clears nothing.
    virtual int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         qrd_shared_array<int32_t>& oppositeFaces,
                         qrd_shared_array<int32_t>& selectedFaces) const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
};
