#pragma once
// The starting state of the flow in a set of bodies. The project builds one
// for every initial condition and one for every fluid region, and tells the
// second kind its place in the region list.
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDInitialCondition : public virtual IQRDConcCollFeature {
public:
    virtual int GetExcelParam1039Flag(bool& flag) const = 0;
    // The bodies below are what a region, which keeps no bodies, answers.
    virtual void GetBodies(qrd_shared_array<_GUID>& /*bodies*/) const {}
    virtual bool IsRegion() const { return false; }
    virtual int GetRegionIndex() const { return -1; }
    virtual int GetExcelParam1429Flag(bool& flag) const = 0;
};
