/*
 * Declares two item classes that hand out the stored properties of a battery and of an LED, one
 * getter per property. Both are built alike: an item base that takes the published interface, an
 * API base and CSubstance, with one project settings node passed to the constructor. Results come
 * back through reference arguments, while the int return reports the outcome. The getters have
 * three shapes: a single value, a two-column table, and a table split by a parameter, which needs
 * four arrays and two counts.
 */
#pragma once
// The battery and LED models. Their parameterised tables go to the parser with
// the caller's outputs as they are: a text without a row keeps them.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBBattery.h"
#include "edb/IQRDEDBLed.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// The class passes itself to two of its base templates, so those bases can reach the concrete type
// without a virtual call. A new item copied from this pattern must change the name in both places,
// besides the interface in the first one.
class CBatterySubst : public qrd::detail::CItemCommon<IQRDEDBBattery, CBatterySubst>,
                      public CQRDAPIBaseClass<CBatterySubst>,
                      public CSubstance {
public:
    // Explicit, so a settings node is never turned into a battery item by an implicit conversion.
    explicit CBatterySubst(const CQRDProjectSettings& node);
    // The request carries a pointer to a boost::shared_ptr of the wanted interface, as
    // ConductivityOfSolid builds it. That pointer is filled in place and must outlive the call;
    // callers check both for eOK and for a non-empty pointer.
    int QueryInterface(boost::any& request) override;

    int GetMaxElectricCharge(double& value) override;
    int GetBatteryType(int& value) override;
    int GetStructureOrder(int& value) override;
    // The first three arrays share one type, and so do the two counts, so arguments in the wrong
    // order still compile. Pass fresh arrays and zeroed counts where an older table must not be
    // mistaken for a new result.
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
    // The open-circuit entry has a text as its second form, where the other parameterised tables
    // have a number.
    int GetOCVFormula(CQRDString& value) override;
    // Single-number counterpart of the table getter with the same suffix. The two forms are
    // separate calls with separate outputs, so the caller decides which one to ask for.
    int GetBattery_R0_Value(double& value) override;
    int GetBattery_R1_Value(double& value) override;
    int GetBattery_R2_Value(double& value) override;
    int GetBattery_C1_Value(double& value) override;
    int GetBattery_C2_Value(double& value) override;
    int GetBattery_A_Value(double& value) override;
    int GetBattery_B_Value(double& value) override;
    // The flag and the two limits are fetched separately, and the limit getters have no argument
    // for the flag. A caller that depends on it has to ask for it as well.
    int GetIsVoltageLimits(bool& value) override;
    int GetMinVoltageDrop(double& value) override;
    int GetMaxVoltageDrop(double& value) override;
    int GetBattery_ECTFile(CQRDString& value) override;
    // The R3 and C3 getters stand apart from the other suffixes but keep the same signatures.
    // Their position here does not matter to clients: the order of virtual functions is set by the
    // interface.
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

// Same layout of bases as the battery, with its own interface. A pure virtual method added to that
// interface must be overridden here before the class can be created again.
class CLedSubst : public qrd::detail::CItemCommon<IQRDEDBLed, CLedSubst>,
                  public CQRDAPIBaseClass<CLedSubst>,
                  public CSubstance {
public:
    explicit CLedSubst(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetThermalResistanceJunctionToBottomValue(double& value) override;
    int GetThermalResistanceJunctionToBottomType(int& value) override;
    // Two-column tables have no count outputs, so the number of rows has to be taken from the
    // arrays themselves.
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
    // Same six outputs as the battery tables, so the advice on fresh arrays and zeroed counts
    // holds for this getter and the two other temperature tables below.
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
    // Delivers one flag, in spite of the plural in its name.
    int GetRadiationProperties(bool& value) override;
};
