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

class IQRDLed : public virtual IQRDParamCollFeature {
public:
    // 11 without a database. The top faces are replaced when "Top_Faces_Keys"
    // is there; the faces are read only when the top faces then hold some.
    virtual int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         qrd_shared_array<int32_t>& topFaces,
                         qrd_shared_array<int32_t>& faces) const = 0;
    virtual int GetLEDSubstUUID(CQRDString& uuid) const = 0;
    virtual int Reserved2() const = 0;
    virtual int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const = 0;
    virtual int Reserved4() const = 0;
    virtual int Reserved5() const = 0;
    virtual int Reserved6() const = 0;
    virtual int Reserved7() const = 0;
    virtual int Reserved8() const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    virtual int Reserved10() const = 0;
    virtual int Reserved11() const = 0;
    // Always 0; the node is untouched when "ActiveNode" is no integer.
    virtual int GetActiveNode(int& node) const = 0;
};
