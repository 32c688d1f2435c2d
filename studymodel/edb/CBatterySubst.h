#pragma once
// The battery and LED models. Their parameterised tables go to the parser with
// the caller's outputs as they are: a text without a row keeps them.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBBattery : public IQRDEDBItem {
public:
    virtual int GetMaxElectricCharge(double& value) = 0;
    virtual int GetBatteryType(int& value) = 0;
    virtual int GetStructureOrder(int& value) = 0;
    virtual int GetOCVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                            qrd_shared_array<double>& parameters,
                            qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                            int& parameterCount) = 0;
    virtual int GetBattery_R0(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_R1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_R2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_C1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_C2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_A(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                             qrd_shared_array<double>& parameters,
                             qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                             int& parameterCount) = 0;
    virtual int GetBattery_B(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                             qrd_shared_array<double>& parameters,
                             qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                             int& parameterCount) = 0;
    virtual int GetOCVFormula(CQRDString& value) = 0;
    virtual int GetBattery_R0_Value(double& value) = 0;
    virtual int GetBattery_R1_Value(double& value) = 0;
    virtual int GetBattery_R2_Value(double& value) = 0;
    virtual int GetBattery_C1_Value(double& value) = 0;
    virtual int GetBattery_C2_Value(double& value) = 0;
    virtual int GetBattery_A_Value(double& value) = 0;
    virtual int GetBattery_B_Value(double& value) = 0;
    virtual int GetIsVoltageLimits(bool& value) = 0;
    virtual int GetMinVoltageDrop(double& value) = 0;
    virtual int GetMaxVoltageDrop(double& value) = 0;
    virtual int GetBattery_ECTFile(CQRDString& value) = 0;
    virtual int GetBattery_R3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_C3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                              qrd_shared_array<double>& parameters,
                              qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                              int& parameterCount) = 0;
    virtual int GetBattery_R3_Value(double& value) = 0;
    virtual int GetBattery_C3_Value(double& value) = 0;
};

class IQRDEDBLed : public IQRDEDBItem {
public:
    virtual int GetThermalResistanceJunctionToBottomValue(double& value) = 0;
    virtual int GetThermalResistanceJunctionToBottomType(int& value) = 0;
    virtual int GetThermalResistanceJunctionToBottomTable(qrd_shared_array<double>& x,
                                                          qrd_shared_array<double>& y) = 0;
    virtual int GetThermalResistanceJunctionToTopValue(double& value) = 0;
    virtual int GetUseThermalResistanceJunctionToTop(bool& value) = 0;
    virtual int GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetVoltageSensitivityTable(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) = 0;
    virtual int GetRadiantFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetRadiantFluxSensitivityTable(qrd_shared_array<double>& x,
                                               qrd_shared_array<double>& y) = 0;
    virtual int GetLuminousFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetLuminousFluxSensitivityTable(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y) = 0;
    virtual int GetReferenceTemperatureTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetCurrentVoltageTemperatureTable(qrd_shared_array<double>& x,
                                                  qrd_shared_array<double>& y,
                                                  qrd_shared_array<double>& parameters,
                                                  qrd_shared_array<int32_t>& rowsPerParameter,
                                                  int& rowCount, int& parameterCount) = 0;
    virtual int GetCurrentRadiantFluxTemperatureTable(qrd_shared_array<double>& x,
                                                      qrd_shared_array<double>& y,
                                                      qrd_shared_array<double>& parameters,
                                                      qrd_shared_array<int32_t>& rowsPerParameter,
                                                      int& rowCount, int& parameterCount) = 0;
    virtual int GetTemperatureDependenceType(int& value) = 0;
    virtual int GetCurrentLuminousFluxTemperatureTable(qrd_shared_array<double>& x,
                                                       qrd_shared_array<double>& y,
                                                       qrd_shared_array<double>& parameters,
                                                       qrd_shared_array<int32_t>& rowsPerParameter,
                                                       int& rowCount, int& parameterCount) = 0;
    virtual int GetRadiationProperties(bool& value) = 0;
};

class CBatterySubst : public qrd::detail::CItemCommon<IQRDEDBBattery, CBatterySubst>,
                      public CQRDAPIBaseClass<CBatterySubst>,
                      public CSubstance {
public:
    explicit CBatterySubst(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetMaxElectricCharge(double& value) override;
    int GetBatteryType(int& value) override;
    int GetStructureOrder(int& value) override;
    int GetOCVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                    qrd_shared_array<double>& parameters,
                    qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                    int& parameterCount) override;
    int GetBattery_R0(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_R1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_R2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_C1(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_C2(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_A(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                     qrd_shared_array<double>& parameters,
                     qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                     int& parameterCount) override;
    int GetBattery_B(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                     qrd_shared_array<double>& parameters,
                     qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                     int& parameterCount) override;
    int GetOCVFormula(CQRDString& value) override;
    int GetBattery_R0_Value(double& value) override;
    int GetBattery_R1_Value(double& value) override;
    int GetBattery_R2_Value(double& value) override;
    int GetBattery_C1_Value(double& value) override;
    int GetBattery_C2_Value(double& value) override;
    int GetBattery_A_Value(double& value) override;
    int GetBattery_B_Value(double& value) override;
    int GetIsVoltageLimits(bool& value) override;
    int GetMinVoltageDrop(double& value) override;
    int GetMaxVoltageDrop(double& value) override;
    int GetBattery_ECTFile(CQRDString& value) override;
    int GetBattery_R3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_C3(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                      qrd_shared_array<double>& parameters,
                      qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                      int& parameterCount) override;
    int GetBattery_R3_Value(double& value) override;
    int GetBattery_C3_Value(double& value) override;
};

class CLedSubst : public qrd::detail::CItemCommon<IQRDEDBLed, CLedSubst>,
                  public CQRDAPIBaseClass<CLedSubst>,
                  public CSubstance {
public:
    explicit CLedSubst(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetThermalResistanceJunctionToBottomValue(double& value) override;
    int GetThermalResistanceJunctionToBottomType(int& value) override;
    int GetThermalResistanceJunctionToBottomTable(qrd_shared_array<double>& x,
                                                  qrd_shared_array<double>& y) override;
    int GetThermalResistanceJunctionToTopValue(double& value) override;
    int GetUseThermalResistanceJunctionToTop(bool& value) override;
    int GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetVoltageSensitivityTable(qrd_shared_array<double>& x,
                                   qrd_shared_array<double>& y) override;
    int GetRadiantFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetRadiantFluxSensitivityTable(qrd_shared_array<double>& x,
                                       qrd_shared_array<double>& y) override;
    int GetLuminousFluxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetLuminousFluxSensitivityTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) override;
    int GetReferenceTemperatureTable(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    int GetCurrentVoltageTemperatureTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                          qrd_shared_array<double>& parameters,
                                          qrd_shared_array<int32_t>& rowsPerParameter,
                                          int& rowCount, int& parameterCount) override;
    int GetCurrentRadiantFluxTemperatureTable(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y,
                                              qrd_shared_array<double>& parameters,
                                              qrd_shared_array<int32_t>& rowsPerParameter,
                                              int& rowCount, int& parameterCount) override;
    int GetTemperatureDependenceType(int& value) override;
    int GetCurrentLuminousFluxTemperatureTable(qrd_shared_array<double>& x,
                                               qrd_shared_array<double>& y,
                                               qrd_shared_array<double>& parameters,
                                               qrd_shared_array<int32_t>& rowsPerParameter,
                                               int& rowCount, int& parameterCount) override;
    int GetRadiationProperties(bool& value) override;
};
