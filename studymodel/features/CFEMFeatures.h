/*
 * Declares the two classes that serve finite-element data from a task-file element through the
 * host's interfaces. Both build on CParamCollFeature by way of FeatureImpl, which gives them the
 * node and the parameters, and add typed reads on top. The public getters override the interfaces,
 * while the private helpers hold the parsing they share and take the key or parameter type as an
 * argument.
 */
#pragma once
// The finite-element side of the analysis: boundary conditions and contacts.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDFEMBC.h"
#include "features/IQRDFEMContact.h"
#include "foundation/qrd_shared_array.h"

// The int getters return eOK in every case. From the bool getters, false means a failed read or,
// for the two GetUseAll ones, also a flag that is off or does not apply to the feature type.
class CFEMBC : public qrd::detail::FeatureImpl<CFEMBC, IQRDFEMBC, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CFEMBC, IQRDFEMBC, CParamCollFeature> Impl;

public:
    CFEMBC(const CQRDProjectSettings& node,
           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
           bool mostDerived = true);

    int GetFacesKeys(qrd_shared_array<int32_t>& keys) const override;
    int GetEdgesKeys(qrd_shared_array<int32_t>& keys) const override;
    int GetPoints(qrd_shared_array<int32_t>& points) const override;
    int GetRefCurves(qrd_shared_array<CQRDString>& curves) const override;
    bool GetRotateAxisVectors(double (&first)[3], double (&second)[3]) const override;
    bool GetNormal(double (&normal)[3]) const override;
    bool GetUseAllFaces() const override;
    // False can come with bodies partly filled, so the result has to be checked before the array
    // is used.
    bool GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const override;
    bool GetUseAllComponents() const override;
    bool GetPoint(double (&point)[3]) const override;

private:
    // The flag counts only for the listed feature types.
    bool ReadTypedFlag(const wchar_t* key, std::initializer_list<int> types) const;
};

// These getters have no status: an empty body array can mean an empty list or one with null GUIDs
// only, and a missing parameter shows only as its fallback.
class CFEMContact
    : public qrd::detail::FeatureImpl<CFEMContact, IQRDFEMContact, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CFEMContact, IQRDFEMContact, CParamCollFeature> Impl;

public:
    CFEMContact(const CQRDProjectSettings& node,
                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                bool mostDerived = true);

    qrd_shared_array<int32_t> GetFirstRegionFacesKeys() const override;
    qrd_shared_array<_GUID> GetFirstRegionBodiesIds() const override;
    qrd_shared_array<int32_t> GetSecondRegionFacesKeys() const override;
    qrd_shared_array<_GUID> GetSecondRegionBodiesIds() const override;
    int GetExcelParam1489Value() const override;
    double GetExcelParam1494Value() const override;
    double GetExcelParam1495Value() const override;

private:
    qrd_shared_array<int32_t> ReadFaces(const wchar_t* key) const;
    qrd_shared_array<_GUID> ReadBodies(const wchar_t* key) const;
    double ParamValue(int type, double fallback) const;
};
