#pragma once
// Reduced-order models: the export request and the placed PDoF model.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/PlainParamFeature.h"
#include "features/ThermalNode.h"
#include "foundation/qrd_shared_array.h"

class IQRDExportROM : public virtual IQRDParamCollFeature {
public:
    virtual int GetExportROMType(int& type) const = 0;
    // A code matches only its own decimal text: "03", "+3" and " 3" are not 3.
    virtual bool HasBCIROMFormat(int format) const = 0;
    virtual bool HasThermalNetlistFormat(int format) const = 0;
    virtual int GetExportROMDirectory(CQRDString& directory) const = 0;
};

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
    bool HasBCIROMFormat(int format) const override;
    bool HasThermalNetlistFormat(int format) const override;
    int GetExportROMDirectory(CQRDString& directory) const override;

    virtual int GetExcelParam1039Flag(bool& flag) const;
    virtual int GetExcelParam1429Flag(bool& flag) const;

private:
    bool HasFormat(const wchar_t* key, int format) const;
};

class IQRDPDoFROMFeature : public qrd_task_file::IQRDFeature {
public:
    typedef qrd::detail::ThermalNode Node;

    // One fresh record per "PDoF_ROM_Node" child; 0 always.
    virtual int GetNodes(qrd_shared_array<Node>& nodes) const = 0;
    virtual int GetGeomUUID(_GUID& uuid) const = 0;
    virtual int GetActiveNode(int& node) const = 0;
    virtual int GetModelPath(CQRDString& path) const = 0;
    virtual int GetProbesCount() const = 0;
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
