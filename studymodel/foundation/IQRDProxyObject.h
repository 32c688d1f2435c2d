#pragma once
// The solver's view of the geometry a feature selects: one proxy per face id
// and one per body, each listing the indices of the features that reference it.
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "QRDGuid.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class IQRDProxyObject : public virtual IQRDUnknown {
public:
    // Both proxies hold the int 0.
    virtual boost::any GetProxiedObject() const = 0;
};

class IQRDSlvBody : public IQRDProxyObject, public virtual IQRDUnknown {
public:
    virtual int GetGeometryBody(boost::shared_ptr<IQRDTopolBody>& body) const = 0;
    // False once a registration set the state flag, else what the database said.
    virtual int GetEffectiveGeometryFlag(bool& effective) const = 0;
    virtual int GetFeatureIndices(qrd_shared_array<int32_t>& indices) const = 0;
    virtual int GetStateFlag(bool& state) const = 0;
    virtual int GetVolume(double& volume) const = 0;
    virtual void GetGUID(_GUID& guid) const = 0;
};

class IQRDSlvFace : public IQRDProxyObject, public virtual IQRDUnknown {
public:
    virtual int GetId(int& faceId) const = 0;
    virtual int GetFeatureIndices(qrd_shared_array<int32_t>& indices) const = 0;
};
