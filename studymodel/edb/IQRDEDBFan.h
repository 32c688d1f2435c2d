/*
 * Exposes a fan's curve, geometry and swirl settings as separate reads. Type codes and flags come
 * from their own getters, and the numeric getters do not take them as input, so a caller reads the
 * codes first and then picks the values that apply.
 */
#pragma once
// The fan curve and the small device items: IGBT and current-voltage
// characteristics, contact conductance, electrical resistance, membrane.
#include "edb/IQRDEDBItem.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBFan : public IQRDEDBItem {
public:
    virtual int GetFanCurveType(int& value) = 0;
    virtual int GetFanFlowValue(double& value) = 0;
    virtual int GetFanFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    // A second pair beside GetFanFlowValue and GetFanFlowTable, with the same signatures: mixing
    // up the two pairs still compiles.
    virtual int GetFlowValue(double& value) = 0;
    virtual int GetFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetFanType(int& value) = 0;
    virtual int GetRefDensity(double& value) = 0;
    virtual int GetRotorSpeed(double& value) = 0;
    virtual int GetOuterDiameter(double& value) = 0;
    virtual int GetHubDiameter(double& value) = 0;
    // Direction is a bool, and nothing here says which sense true stands for.
    virtual int GetDirRotation(bool& value) = 0;
    virtual int GetCircumVelValue(double& value) = 0;
    virtual int GetCircumVelType(int& value) = 0;
    virtual int GetPressureDropType(int& value) = 0;
    virtual int GetUseRefDensity(bool& value) = 0;
    virtual int GetFanCurveUseSwirl(bool& value) = 0;
    virtual int GetRadialVelocity_Table(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) = 0;
    virtual int GetTangentialVelocity_Table(qrd_shared_array<double>& x,
                                            qrd_shared_array<double>& y) = 0;
};
