/*
 * Lets a caller read a compressible liquid as an item and as a radiative medium. Temperature-like
 * dependence is not evaluated here: a getter returns either a number or two arrays, and
 * interpolation is the caller's work. GetTypeEquation yields a code, while the coefficient getters
 * take no such code, so the caller matches coefficients to equation.
 */
#pragma once
// The working fluids: gas, liquid and compressible liquid. Each getter reads
// one attribute; the value/table pairs are delivered side by side and the
// caller chooses.
#include "edb/IQRDEDBItem.h"
#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/qrd_shared_array.h"

// The radiative base is virtual, so a class that reaches it along several virtual paths holds one
// copy. In return, static_cast from that base down to this class does not compile; use
// dynamic_cast or the interface query.
class IQRDEDBCompressibleLiquid : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatCapValue(double& value) = 0;
    virtual int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetDensityValue(double& value) = 0;
    virtual int GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetDynViscValue(double& value) = 0;
    virtual int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetTypeEquation(int& value) = 0;
    virtual int GetReferencePressure(double& value) = 0;
    virtual int GetConstT_B_Value(double& value) = 0;
    virtual int GetConstT_B_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetConstT_C_Value(double& value) = 0;
    virtual int GetConstT_C_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetConstT_n_Value(double& value) = 0;
    virtual int GetConstT_n_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPressureDepViscCoeff_Value(double& value) = 0;
    virtual int GetPressureDepViscCoeff_Table(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y) = 0;
    virtual int GetCavitationTemperature(double& value) = 0;
    virtual int GetSaturationPressure(double& value) = 0;
    virtual int GetMolarMass(double& value) = 0;
};
