/*
 * Declares the feature that exposes one local mesh setting through the IQRDLocalMeshSettings
 * interface. The class adds no fields of its own: its getters look the values up in the node kept
 * by the feature base, so they reflect the node at the time of the call. Results come back through
 * reference parameters with a status as the return value, except for the region UUIDs. The private
 * readers at the end hold the common rule for missing keys.
 */
#pragma once
// Local mesh settings: a selection with the refinement levels and criteria
// the mesher applies there, and the finite-element ("FEM_") and
// electromagnetic ("EM_") element sizes of the same setting.
#include <cstdint>

#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDLocalMeshSettings.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

class CLocalMeshFeature
    : public qrd::detail::FeatureImpl<CLocalMeshFeature, IQRDLocalMeshSettings, CParamCollFeature> {
    // Names the long base type once, so that the constructor can initialise it.
    typedef qrd::detail::FeatureImpl<CLocalMeshFeature, IQRDLocalMeshSettings, CParamCollFeature>
        Impl;

public:
    // mostDerived has no effect on the object built.
    CLocalMeshFeature(const CQRDProjectSettings& node,
                      const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                      bool mostDerived = true);

    // The bodies come as GUIDs, the faces and edges as integer keys; an empty selection still
    // gives eOK.
    int GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const override;
    int GetFacesKeys(qrd_shared_array<int32_t>& faces) const override;
    int GetEdgesKeys(qrd_shared_array<int32_t>& edges) const override;
    int GetRefineAllCells(bool& value) const override;
    int GetRefineAllFluidCells(bool& value) const override;
    int GetRefineAllPartialCells(bool& value) const override;
    int GetRefineAllSolidCells(bool& value) const override;
    int GetEnableThinChannelRefinement(bool& value) const override;
    int GetEnableMaximumChannelsThickness(bool& value) const override;
    int GetEnableMinimumChannelsThickness(bool& value) const override;
    int GetCellPerGap(int& value) const override;
    int GetMaxThinChannelRefinementLevel(int& value) const override;
    int GetMaximumChannelsThickness(double& value) const override;
    int GetMinimumChannelsThickness(double& value) const override;
    int GetCaptureLevel(int& value) const override;
    int GetRefinementLevel(int& value) const override;
    int GetAllCellsRefinementLevel(int& value) const override;
    int GetFluidCellsRefinementLevel(int& value) const override;
    int GetPartialCellsRefinementLevel(int& value) const override;
    int GetSolidCellsRefinementLevel(int& value) const override;
    int GetCurvatureRefinementCriteria(double& value) const override;
    int GetToleranceCriteriaRefinementLevel(int& value) const override;
    int GetToleranceCriteriaValue(double& value) const override;
    // Gives an empty array with eOK when the stored numbers do not form whole points.
    int GetPoints(qrd_shared_array<QRD3DPoint>& points) const override;
    int GetIgnoreThinChannelsHeight(double& value) const override;
    int GetDistanceRefinementLevels(
        qrd_shared_array<QRDDistanceRefinementLevel>& levels) const override;
    // Fills a place in the interface that has no setting behind it here.
    int Reserved26() const override { return ReturnNotImplemented(); }
    int GetChannelRefinementMethod(int& value) const override;
    // The two arrays belong together and count only when the status is eOK.
    int GetChannelRefinementTable(qrd_shared_array<double>& distances,
                                  qrd_shared_array<double>& levels) const override;
    int GetFEMMeshElementSize(double& value) const override;
    // The level is narrowed to one byte, so values outside the range of char do not survive.
    int GetFEMElementRefinementLevel(char& value) const override;
    int GetExcelParam1490Value(double& value) const override;
    // Returned by value without a status; empty when there are no regions.
    qrd_shared_array<CQRDString> GetFEMLocalMeshRegionUuids() const override;
    int GetEMMeshElementSize(double& value) const override;
    int GetEMCurvatureRefinementAngle(double& value) const override;
    int GetEMCurvatureMinimumElementSize(double& value) const override;

private:
    // These readers return eOK or eFailed and take the node key as a wide string; a new plain
    // getter needs only a call to one of them.
    int Bool(const wchar_t* key, bool& value) const;
    int Int(const wchar_t* key, int& value) const;
    int Double(const wchar_t* key, double& value) const;
    // As Double, with the output set to 0 first.
    int ZeroedDouble(const wchar_t* key, double& value) const;
    // Has no status, unlike the readers above.
    void Ids(const wchar_t* key, qrd_shared_array<int32_t>& ids) const;
};
