#pragma once
// A fan of the flow model ("Fan" element): its curve, its type and the axis
// and frame of its outlet, with four settings from its parameters.
#include "features/FeatureImpl.h"
#include "features/IQRDFan.h"

class CFan : public qrd::detail::FeatureImpl<CFan, IQRDFan, CConcCollFeature> {
    typedef qrd::detail::FeatureImpl<CFan, IQRDFan, CConcCollFeature> Impl;

public:
    CFan(const CQRDProjectSettings& node,
         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool mostDerived = true);

    int GetPriority(int& priority) const override;

    int GetFanCurveUUID(CQRDString& uuid) const override;
    int GetOutletRotateAxis(char& axis) const override;
    int GetFanType(int& type) const override;
    int GetExcelParam1012Value(int& value) const override;
    int GetExcelParam1013Value(int& value) const override;
    int GetExcelParam1018Flag(bool& flag) const override;
    int GetExcelParam1019Flag(bool& flag) const override;
    int GetOutletFrameOfRefXform(double (&xform)[16]) const override;
};
