/*
 * Declares two features that are built from a settings node and answer through their interfaces.
 * CExportROM lists its bases itself and therefore redeclares the common feature getters, whereas
 * CPDoFROMFeat takes its common part from a template and adds getters of its own. Most getters
 * return a status and fill a reference, but the format tests and the probe count return their
 * answer directly.
 */
#pragma once
// Reduced-order models: the export request and the placed PDoF model.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDExportROM.h"
#include "features/IQRDPDoFROMFeature.h"
#include "features/PlainParamFeature.h"
#include "features/ThermalNode.h"
#include "foundation/qrd_shared_array.h"

// The implementation base comes first, so the object begins with its feature
// part; the interface is reached by conversion.
class CExportROM : public CQRDAPIBaseClass<CExportROM>, public CParamCollFeature,
                   public IQRDExportROM {
public:
    // No geometry database: the request names no faces.
    explicit CExportROM(const CQRDProjectSettings& node, bool mostDerived = true);

    int QueryInterface(boost::any& request) override;

    int GetFeatureType(unsigned& featureType) const override;
    int GetName(CQRDString& name) const override;
    int SetName(const wchar_t* name) override;
    int GetGUID(CQRDString& guid) const override;
    int GetFeatureFrameOfRefXform(double (&xform)[16]) const override;
    int GetParentFeatureUUID(CQRDString& uuid) const override;

    int GetExcelParam(const int& type, const wchar_t* subId,
                      boost::shared_ptr<IQRDExcelParam>& param) const override;
    int GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const override;
    int GetExcelParam1037Flag(bool& flag) const override;
    int GetRotateAxis(bool& rotate) const override;

    int GetExportROMType(int& type) const override;
    // With a plain bool there is no status, so an absent format list and a list without this
    // format look alike to the caller.
    bool HasBCIROMFormat(int format) const override;
    bool HasThermalNetlistFormat(int format) const override;
    int GetExportROMDirectory(CQRDString& directory) const override;

    // Read in the same way as the 1037 flag, but declared virtual here and not marked as an
    // override.
    virtual int GetExcelParam1039Flag(bool& flag) const;
    virtual int GetExcelParam1429Flag(bool& flag) const;

private:
    // Common search behind both public format tests, which differ in the key they pass.
    bool HasFormat(const wchar_t* key, int format) const;
};

class CPDoFROMFeat : public qrd::detail::PlainParamFeature<CPDoFROMFeat, IQRDPDoFROMFeature> {
    typedef qrd::detail::PlainParamFeature<CPDoFROMFeat, IQRDPDoFROMFeature> Impl;

public:
    CPDoFROMFeat(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool mostDerived = true);

    int GetNodes(qrd_shared_array<Node>& nodes) const override;
    int GetGeomUUID(_GUID& uuid) const override;
    int GetActiveNode(int& node) const override;
    int GetModelPath(CQRDString& path) const override;
    int GetProbesCount() const override;
};
