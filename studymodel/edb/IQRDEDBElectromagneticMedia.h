#pragma once
// The electromagnetic properties of the media items. Most of them belong to
// solids only: on any other kind of item those getters do not look at the
// node and answer a fixed value. Results are booleans: true when a value was
// delivered.
#include <cstdint>

#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBElectromagneticMedia : public IQRDUnknown {
public:
    virtual bool GetMagneticPermeability(int& value) = 0;
    virtual bool GetRelativePermeabilityLinear_Table(
        qrd_shared_array<qrd_shared_array<double>>& lists) = 0;
    virtual bool GetRelativePermeabilityNonlinear_Table(qrd_shared_array<double>& x,
                                                        qrd_shared_array<double>& y,
                                                        qrd_shared_array<double>& parameters,
                                                        qrd_shared_array<int32_t>& rowsPerParameter,
                                                        int& rowCount, int& parameterCount) = 0;
    virtual bool GetElectricPermittivity(int& value) = 0;
    virtual bool GetPermittivityLinear_Table(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual bool GetPermittivityNonlinear_Table(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y,
                                                qrd_shared_array<double>& parameters,
                                                qrd_shared_array<int32_t>& rowsPerParameter,
                                                int& rowCount, int& parameterCount) = 0;
    virtual bool GetDemagnetization(bool& value) = 0;
    virtual bool GetDemagnetization_Table(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) = 0;
    virtual bool GetIronLoss(bool& value) = 0;
    // The Steinmetz coefficients with the keys of the iron-loss tables.
    virtual bool GetSteinmetzEquationCoeff(qrd_shared_array<double>& keys,
                                           qrd_shared_array<double>& coefficients) = 0;
    // True when one of the solid's conductivity codes in use is 0.
    virtual bool GetElectricalConductivity(bool& conductive) = 0;
    virtual bool GetResistivityValue(double& value) = 0;
    virtual bool GetResistivityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual bool GetUseElectroMagneticProp(bool& value) = 0;
    virtual bool GetIronLossTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                  qrd_shared_array<double>& parameters,
                                  qrd_shared_array<int32_t>& rowsPerParameter,
                                  qrd_shared_array<double>& keys,
                                  qrd_shared_array<int32_t>& parametersPerTable, int& rowCount,
                                  int& tableCount) = 0;
    virtual bool GetUseSteinmetzEquationCoeff(bool& value) = 0;
    virtual bool GetPermanentMagnetType(int& value) = 0;
    virtual bool GetLamination(bool& value) = 0;
    virtual bool GetLamination_thickness(double& value) = 0;
};
