/*
 * Sets out what can be read from a battery item, on top of the name, GUID and path calls it
 * inherits. Results come back through reference parameters, and the int return is a separate
 * channel, so a caller declares its outputs first and passes them in. R0 to R3, C1 to C3, A and B
 * can each be read as a parameterised table or as one number under the matching _Value name. No
 * signature links the two forms or asks for an order of calls.
 */
#pragma once
// The battery and LED models. Their parameterised tables go to the parser with
// the caller's outputs as they are: a text without a row keeps them.
#include <cstdint>

#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBBattery : public IQRDEDBItem {
public:
    virtual int GetMaxElectricCharge(double& value) = 0;
    // A bare int with no enum behind it: nothing here lists the codes or their range, so a switch
    // on it needs a default branch.
    virtual int GetBatteryType(int& value) = 0;
    virtual int GetStructureOrder(int& value) = 0;
    // The six outputs describe one table. x and y are flat arrays holding the curves one after
    // another, and rowsPerParameter splits them: with entries 3 and 2, the first curve takes
    // indices 0 to 2 and the second 3 and 4.
    virtual int GetOCVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                            qrd_shared_array<double>& parameters,
                            qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                            int& parameterCount) = 0;
    // Give each table call fresh outputs. If rowCount still holds 5 from GetOCVTable and this text
    // has no row, it stays 5 and the old arrays stay too, so the earlier table would pass for this
    // one.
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
    // The _Value forms take no operating point, so a caller that needs the dependence on x or on a
    // parameter has to read the table of the same name.
    virtual int GetBattery_R0_Value(double& value) = 0;
    virtual int GetBattery_R1_Value(double& value) = 0;
    virtual int GetBattery_R2_Value(double& value) = 0;
    virtual int GetBattery_C1_Value(double& value) = 0;
    virtual int GetBattery_C2_Value(double& value) = 0;
    virtual int GetBattery_A_Value(double& value) = 0;
    virtual int GetBattery_B_Value(double& value) = 0;
    // Read this flag separately: the two voltage-drop getters below deliver only a number and
    // cannot tell whether limits are in use.
    virtual int GetIsVoltageLimits(bool& value) = 0;
    virtual int GetMinVoltageDrop(double& value) = 0;
    virtual int GetMaxVoltageDrop(double& value) = 0;
    virtual int GetBattery_ECTFile(CQRDString& value) = 0;
    // Declared away from R0 to R2. Position matters for virtual methods: on the common ABIs it
    // fixes the vtable slot, so moving this breaks callers that are not rebuilt.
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
