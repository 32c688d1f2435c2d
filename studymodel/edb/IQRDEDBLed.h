/*
 * Describes an LED through thermal resistances, curves and families of curves. Voltage, radiant
 * flux and luminous flux each come in two shapes: a plain table with a sensitivity table beside
 * it, and one parameterised table. GetTemperatureDependenceType supplies a code, but no table
 * getter takes it, so choosing a shape is the caller's step.
 */
#pragma once
// The battery and LED models. Their parameterised tables go to the parser with
// the caller's outputs as they are: a text without a row keeps them.
#include <cstdint>

#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBLed : public IQRDEDBItem {
public:
    virtual int GetThermalResistanceJunctionToBottomValue(double& value) = 0;
    // The code is read apart from the value and the table; neither of those calls reports which
    // form is in force.
    virtual int GetThermalResistanceJunctionToBottomType(int& value) = 0;
    virtual int GetThermalResistanceJunctionToBottomTable(qrd_shared_array<double>& x,
                                                          qrd_shared_array<double>& y) = 0;
    virtual int GetThermalResistanceJunctionToTopValue(double& value) = 0;
    // Only the top resistance has a use flag, and GetThermalResistanceJunctionToTopValue does not
    // return it, so check both before relying on the number.
    virtual int GetUseThermalResistanceJunctionToTop(bool& value) = 0;
    // The base table and its sensitivity table are separate x, y pairs. No signature promises
    // equal length or the same x points, so do not index one with the other's row number.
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
    // Clear the arrays and both counts before each of the three parameterised calls; otherwise a
    // voltage table left in them could be taken for a flux table when the next text has no row.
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
