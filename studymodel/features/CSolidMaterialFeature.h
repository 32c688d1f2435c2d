#pragma once
// A solid material of the engineering database assigned to bodies, with its
// anisotropy, scattering settings and absorption parameters.
#include <boost/shared_ptr.hpp>

#include <set>

#include "QRDGuid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDMaterialCondition.h"
#include "features/QRD3DPoint.h"
#include "foundation/qrd_shared_array.h"

class IQRDProjectProperties;

class CSolidMaterialFeature
    : public qrd::detail::FeatureImpl<CSolidMaterialFeature, IQRDMaterialCondition,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CSolidMaterialFeature, IQRDMaterialCondition,
                                     CParamCollFeature>
        Impl;

public:
    // The conductivity is reported at this temperature.
    static constexpr double kReferenceTemperature = 293.2;

    CSolidMaterialFeature(const CQRDProjectSettings& node,
                          const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                          bool mostDerived = true);

    int Reserved0() override;
    int GetThermalConductivity(const boost::shared_ptr<IQRDProjectProperties>& project,
                               int& type, double& k1, double& k2, double& k3,
                               bool& found) override;
    int Reserved2(bool& out) override;
    int GetAnisotropyDirection(int unused, qrd_shared_array<double>& direction,
                               qrd_shared_array<bool>& found, int& count) override;
    int GetExcelParam1313IsOne(bool& isOne) override;
    int GetExcelParam1314Value(double& value) override;
    int GetSolidSubUUID(CQRDString& uuid) override;
    int GetMieScatterMaterialSettings(qrd_shared_array<char>& settings) override;
    void GetPointAndNormal(QRD3DPoint& point, QRD3DPoint& normal) override;

    // Whether "BodiesIDs" lists the body; the set is read on first use.
    bool ContainsBody(const _GUID body);

    // Piecewise linear over ascending xs, held at both ends; 0.0 without a
    // table. Never reads outside the n rows.
    static double InterpolateLinear(double t, const double* xs, const double* ys, int n);

private:
    struct GUIDLess {
        bool operator()(const _GUID& a, const _GUID& b) const;
    };

    // "SolidSubUUID", logged when absent.
    CQRDString ReadSolidSubUUID() const;

    std::set<_GUID, GUIDLess> m_bodies;
};
