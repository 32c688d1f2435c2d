#pragma once
// A boundary condition on a set of faces ("BC" element): its kind, the
// solver's rank of that kind, its parameter flags and its moving wall.
#include "CQRDString.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDBoundaryCondition : public IQRDConcCollFeature {
public:
    // "FlowConditionsTypes".
    virtual int GetFlowConditionsTypes(int& type) const = 0;
    virtual int GetExcelParam1000Value(int& value) const = 0;
    virtual int GetExcelParam1022Flag(bool& flag) const = 0;
    virtual int GetExcelParam1021Flag(bool& flag) const = 0;
    virtual int GetExcelParam1023Flag(bool& flag) const = 0;
    virtual int GetExcelParam1031Flag(bool& flag) const = 0;
    virtual int GetExcelParam1038Flag(bool& flag) const = 0;
    virtual int GetIsMovingWall(bool& moving) const = 0;
    virtual int GetWallVelocityType(int& type) const = 0;
    virtual int GetMovingWallDirectionType(bool& type) const = 0;
    // Only the kinds 0 to 2 carry the flag; any other kind gives false and 12.
    virtual int GetExcelParam1078Flag(bool& flag) const = 0;
    virtual int GetExcelParam1039Flag(bool& flag) const = 0;
    virtual int GetExcelParam1003Value(int& value) const = 0;
    // The flag of parameter 1005 with the value of parameter 601.
    virtual int GetExcelParam601Value(double& value, bool& flag) const = 0;
    virtual int GetMovingWallsFeatures(qrd_shared_array<CQRDString>& features) const = 0;
    virtual int GetMovingWallAxis(int& axis) const = 0;
    // Always 0: up to 16 numbers of the attribute over the identity.
    virtual int GetMovingWallFrameOfRefXform(double (&xform)[16]) const = 0;
    virtual int GetIsFlowOpening(bool& opening) const = 0;
    virtual int GetExcelParam1429Flag(bool& flag) const = 0;
};
