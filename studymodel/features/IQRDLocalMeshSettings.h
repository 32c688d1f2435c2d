#pragma once
// Local mesh settings: a selection with the refinement levels and criteria
// the mesher applies there, and the finite-element ("FEM_") and
// electromagnetic ("EM_") element sizes of the same setting.
#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

// Scalar getters give 3 for a missing or unconvertible attribute; the list
// getters always give 0 and show absence by an empty array.
// One band of the distance refinement.
struct QRDDistanceRefinementLevel {
    double distance;
    int32_t level;
};


class IQRDLocalMeshSettings : public virtual IQRDParamCollFeature {
public:
    virtual int GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const = 0;
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces) const = 0;
    virtual int GetEdgesKeys(qrd_shared_array<int32_t>& edges) const = 0;
    virtual int GetRefineAllCells(bool& value) const = 0;
    virtual int GetRefineAllFluidCells(bool& value) const = 0;
    virtual int GetRefineAllPartialCells(bool& value) const = 0;
    virtual int GetRefineAllSolidCells(bool& value) const = 0;
    virtual int GetEnableThinChannelRefinement(bool& value) const = 0;
    virtual int GetEnableMaximumChannelsThickness(bool& value) const = 0;
    virtual int GetEnableMinimumChannelsThickness(bool& value) const = 0;
    virtual int GetCellPerGap(int& value) const = 0;
    virtual int GetMaxThinChannelRefinementLevel(int& value) const = 0;
    virtual int GetMaximumChannelsThickness(double& value) const = 0;
    virtual int GetMinimumChannelsThickness(double& value) const = 0;
    virtual int GetCaptureLevel(int& value) const = 0;
    virtual int GetRefinementLevel(int& value) const = 0;
    virtual int GetAllCellsRefinementLevel(int& value) const = 0;
    virtual int GetFluidCellsRefinementLevel(int& value) const = 0;
    virtual int GetPartialCellsRefinementLevel(int& value) const = 0;
    virtual int GetSolidCellsRefinementLevel(int& value) const = 0;
    virtual int GetCurvatureRefinementCriteria(double& value) const = 0;
    virtual int GetToleranceCriteriaRefinementLevel(int& value) const = 0;
    virtual int GetToleranceCriteriaValue(double& value) const = 0;
    // Triples of numbers; any other count gives no point.
    virtual int GetPoints(qrd_shared_array<QRD3DPoint>& points) const = 0;
    // Set to 0 first.
    virtual int GetIgnoreThinChannelsHeight(double& value) const = 0;
    // Pairs of numbers, the level truncated; an odd count gives no band.
    virtual int GetDistanceRefinementLevels(
        qrd_shared_array<QRDDistanceRefinementLevel>& levels) const = 0;
    virtual int Reserved26() const = 0;
    virtual int GetChannelRefinementMethod(int& value) const = 0;
    // Both emptied first; the distances stay when only the levels are missing.
    virtual int GetChannelRefinementTable(qrd_shared_array<double>& distances,
                                          qrd_shared_array<double>& levels) const = 0;
    virtual int GetFEMMeshElementSize(double& value) const = 0;
    // The low 8 bits of the integer; 0 first.
    virtual int GetFEMElementRefinementLevel(char& value) const = 0;
    virtual int GetExcelParam1490Value(double& value) const = 0;
    virtual qrd_shared_array<CQRDString> GetFEMLocalMeshRegionUuids() const = 0;
    virtual int GetEMMeshElementSize(double& value) const = 0;
    virtual int GetEMCurvatureRefinementAngle(double& value) const = 0;
    virtual int GetEMCurvatureMinimumElementSize(double& value) const = 0;
};
