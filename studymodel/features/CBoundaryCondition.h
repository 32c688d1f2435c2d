#pragma once
// A boundary condition on a set of faces ("BC" element): its kind, the
// solver's rank of that kind, its parameter flags and its moving wall.
#include <vector>

#include "features/FeatureImpl.h"
#include "features/IQRDBoundaryCondition.h"
#include "foundation/qrd_shared_array.h"

// Whether a flow-conditions type is one of the eleven flow openings.
bool IsFlowOpeningType(const int& type);

class CBoundaryCondition : public qrd::detail::FeatureImpl<CBoundaryCondition, IQRDBoundaryCondition,
                                                           CConcCollFeature> {
    typedef qrd::detail::FeatureImpl<CBoundaryCondition, IQRDBoundaryCondition, CConcCollFeature>
        Impl;

public:
    CBoundaryCondition(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    // 12 and the priority untouched for a kind without a rank.
    int GetPriority(int& priority) const override;
    void InitSpecificExcelParams() override;

    int GetFlowConditionsTypes(int& type) const override;
    int GetExcelParam1000Value(int& value) const override;
    int GetExcelParam1022Flag(bool& flag) const override;
    int GetExcelParam1021Flag(bool& flag) const override;
    int GetExcelParam1023Flag(bool& flag) const override;
    int GetExcelParam1031Flag(bool& flag) const override;
    int GetExcelParam1038Flag(bool& flag) const override;
    int GetIsMovingWall(bool& moving) const override;
    int GetWallVelocityType(int& type) const override;
    int GetMovingWallDirectionType(bool& type) const override;
    int GetExcelParam1078Flag(bool& flag) const override;
    int GetExcelParam1003Value(int& value) const override;
    int GetExcelParam601Value(double& value, bool& flag) const override;
    int GetMovingWallsFeatures(qrd_shared_array<CQRDString>& features) const override;
    int GetMovingWallAxis(int& axis) const override;
    int GetMovingWallFrameOfRefXform(double (&xform)[16]) const override;
    int GetIsFlowOpening(bool& opening) const override;

    // "Faces_Keys", for the project's reader; 12 when missing or unreadable.
    int GetFacesKeys(std::vector<int>& keys) const;

private:
    int ParamFlag(int type, bool& flag) const;
    int ParamValue(int type, int& value) const;
};
