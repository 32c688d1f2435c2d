#pragma once
// The working fluids: gas, liquid and compressible liquid. Each getter reads
// one attribute; the value/table pairs are delivered side by side and the
// caller chooses.
#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBGas : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetDynViscValue(double& value) = 0;
    virtual int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatCapValue(double& value) = 0;
    virtual int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetIsentrIndex(double& value) = 0;
    virtual int GetMolarMass(double& value) = 0;
    virtual int GetFileNameHypersonicTable(CQRDString& value) = 0;
};
