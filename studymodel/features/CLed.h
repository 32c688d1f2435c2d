#pragma once
// Light-emitting diodes and Peltier elements placed on the geometry. The
// Peltier element finds the face opposite its selected one through the host's
// geometry database.
#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "foundation/IQRDGeometryDatabase.h"
#include "foundation/qrd_shared_array.h"

class IQRDLed : public virtual IQRDParamCollFeature {
public:
    // 11 without a database. The top faces are replaced when "Top_Faces_Keys"
    // is there; the faces are read only when the top faces then hold some.
    virtual int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         qrd_shared_array<int32_t>& topFaces,
                         qrd_shared_array<int32_t>& faces) const = 0;
    virtual int GetLEDSubstUUID(CQRDString& uuid) const = 0;
    virtual int Reserved2() const = 0;
    virtual int GetBodiesIDs(qrd_shared_array<CQRDString>& bodies) const = 0;
    virtual int Reserved4() const = 0;
    virtual int Reserved5() const = 0;
    virtual int Reserved6() const = 0;
    virtual int Reserved7() const = 0;
    virtual int Reserved8() const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
    virtual int Reserved10() const = 0;
    virtual int Reserved11() const = 0;
    // Always 0; the node is untouched when "ActiveNode" is no integer.
    virtual int GetActiveNode(int& node) const = 0;
};

class IQRDPeltierElement : public virtual IQRDParamCollFeature {
public:
    virtual int GetPeltierElementUUID(CQRDString& uuid) const = 0;
    // 11 without a database. Appends the selected face and the face of the
    // same body facing the other way, when there is one; clears nothing.
    virtual int GetFaces(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         qrd_shared_array<int32_t>& oppositeFaces,
                         qrd_shared_array<int32_t>& selectedFaces) const = 0;
    virtual int GetGeomUUID(_GUID& guid) const = 0;
};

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
