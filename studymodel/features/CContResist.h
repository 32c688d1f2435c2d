/*
 * Declares two features built on one scheme: each passes itself, its public interface and
 * CParamCollFeature to FeatureImpl, and its constructor hands the node and geometry database to
 * that base. The overrides work on the members kept there, so neither class has data of its own.
 */
#pragma once
// Thermal conditions on faces: contact resistances and film conditions.
#include "features/FeatureImpl.h"
#include "features/IQRDContResist.h"
#include "features/IQRDFilmCondition.h"
#include "foundation/qrd_shared_array.h"

class CContResist
    : public qrd::detail::FeatureImpl<CContResist, IQRDContResist, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CContResist, IQRDContResist, CParamCollFeature> Impl;

public:
    // mostDerived is accepted but not read by the definition.
    CContResist(const CQRDProjectSettings& node,
                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                bool mostDerived = true);

    int SetContactResistanceType(int type) override;
    int GetContactResistanceType(int& type) const override;
    int GetSolidUUID(CQRDString& uuid) const override;
    int GetContCondUUID(CQRDString& uuid) const override;
    int GetContCondSolidSolidOnly(bool& solidSolidOnly) const override;
    int SetContCondSolidSolidOnly(bool solidSolidOnly) override;
};

// Read-only: it declares no setter, and its face ids depend on both the node and the geometry
// database.
class CFilmCondition
    : public qrd::detail::FeatureImpl<CFilmCondition, IQRDFilmCondition, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CFilmCondition, IQRDFilmCondition, CParamCollFeature> Impl;

public:
    CFilmCondition(const CQRDProjectSettings& node,
                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                   bool mostDerived = true);

    int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const override;
};
