#pragma once
// Light-emitting diodes and Peltier elements placed on the geometry. The
// Peltier element finds the face opposite its selected one through the host's
// geometry database.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDLed.h"
#include "features/IQRDPeltierElement.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/qrd_shared_array.h"

class CLed : public qrd::detail::FeatureImpl<CLed, IQRDLed, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CLed, IQRDLed, CParamCollFeature> Impl;

public:
    CLed(const CQRDProjectSettings& node,
         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool mostDerived = true);

    int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 qrd_shared_array<int32_t>& topFaces,
                 qrd_shared_array<int32_t>& faces) const override;
    int GetLEDSubstUUID(CQRDString& uuid) const override;
    int Reserved2() const override { return eOK; }
    int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const override;
    int Reserved4() const override { return eOK; }
    int Reserved5() const override { return eOK; }
    int Reserved6() const override { return eOK; }
    int Reserved7() const override { return eOK; }
    int Reserved8() const override { return eOK; }
    int GetGeomUUID(_GUID& guid) const override;
    int Reserved10() const override { return eOK; }
    int Reserved11() const override { return eOK; }
    int GetActiveNode(int& node) const override;
};

class CPeltierElement
    : public qrd::detail::FeatureImpl<CPeltierElement, IQRDPeltierElement, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CPeltierElement, IQRDPeltierElement, CParamCollFeature> Impl;

public:
    CPeltierElement(const CQRDProjectSettings& node,
                    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                    bool mostDerived = true);

    // Parameter 1109 (value 1); the constructor does not run it.
    void InitSpecificExcelParams() override;

    int GetPeltierElementUUID(CQRDString& uuid) const override;
    int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 qrd_shared_array<int32_t>& oppositeFaces,
                 qrd_shared_array<int32_t>& selectedFaces) const override;
    int GetGeomUUID(_GUID& guid) const override;

    // The first face of the body of the selected face whose unit normal is
    // the selected one's reversed; only directions count, not positions.
    bool FindOppositeFace(IQRDGeometryDatabase& geometryDatabase, int32_t& faceId) const;
};
