#pragma once
// The project's reference-temperature settings: a constant temperature, and
// the reference-temperature conditions with the faces each selects.
#include <boost/shared_ptr.hpp>

#include "features/FeatureImpl.h"
#include "features/IQRDReferenceParameters.h"
#include "features/IQRDReferenceTemperatureCondition.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/qrd_shared_array.h"

class CReferenceTemperatureCondition
    : public qrd::detail::FeatureImpl<CReferenceTemperatureCondition,
                                      IQRDReferenceTemperatureCondition, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CReferenceTemperatureCondition,
                                     IQRDReferenceTemperatureCondition, CParamCollFeature>
        Impl;

public:
    // Conditions are made only this way, owned and self-linked.
    static boost::shared_ptr<CReferenceTemperatureCondition> Create(
        const CQRDProjectSettings& node,
        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    CReferenceTemperatureCondition(const CQRDProjectSettings& node,
                                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                                   bool mostDerived = true);

    // Unlike other features, a condition also answers IQRDParamCollFeature.
    int QueryInterface(boost::any& request) override;
    int GetDefault(bool& isDefault) const override;

    // The condition's own face selection, each proxy carrying featureIndex.
    void ReadFaces(int featureIndex, qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) const;
};

class CReferenceParameters : public IQRDReferenceParameters,
                             public CQRDAPIBaseClass<CReferenceParameters> {
public:
    // Builds the conditions of the first "ReferenceTemperatureConditionCollection".
    CReferenceParameters(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         bool mostDerived = true);

    int QueryInterface(boost::any& request) override;
    int GetDefaultExcelParam(int type, boost::shared_ptr<IQRDExcelParam>& param) const override;
    int GetConstTemperature(bool& isConst, double& temperature) const override;
    int GetConditionsAndFaces(
        qrd_shared_array<boost::shared_ptr<IQRDReferenceTemperatureCondition>>& conditions,
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) const override;

private:
    CQRDProjectSettings m_settings;
    boost::shared_ptr<IQRDGeometryDatabase> m_geometryDatabase;
    qrd_shared_array<boost::shared_ptr<CReferenceTemperatureCondition>> m_conditions;
};
