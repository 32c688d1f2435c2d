#pragma once
// A fan of the flow model ("Fan" element): its curve, its type and the axis
// and frame of its outlet, with four settings from its parameters.
#include "CQRDString.h"
#include "features/IQRDFeature.h"

class IQRDFan : public virtual IQRDConcCollFeature {
public:
    virtual int GetFanCurveUUID(CQRDString& uuid) const = 0;
    virtual int GetOutletRotateAxis(char& axis) const = 0;
    virtual int GetFanType(int& type) const = 0;
    virtual int GetExcelParam1012Value(int& value) const = 0;
    virtual int GetExcelParam1013Value(int& value) const = 0;
    virtual int GetExcelParam1018Flag(bool& flag) const = 0;
    virtual int GetExcelParam1019Flag(bool& flag) const = 0;
    // Always 0: the identity unless the attribute holds exactly 16 numbers.
    virtual int GetOutletFrameOfRefXform(double (&xform)[16]) const = 0;
};
