/*
 * Declares the tracer features as thin classes over templates that supply the common interface
 * operations, so a class adds only its own reads. The study and its two conditions sit directly on
 * FeatureImpl. The two sources share CTracerSource, which TracerSourceBodies joins to their
 * interfaces, so a query for a UUID passes through the template to CTracerSource and ends at the
 * project node. Features are linked to their study by UUID text, not by pointer.
 */
#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include <cstdint>

#include "features/FeatureImpl.h"
#include "features/IQRDTracerInitialCondition.h"
#include "features/IQRDTracerSource.h"
#include "features/IQRDTracerStudy.h"
#include "features/IQRDTracerSurfaceSource.h"
#include "features/IQRDTracerVolumeSource.h"
#include "features/IQRDTracerWallCondition.h"
#include "features/SourceForwarders.h"
#include "foundation/qrd_shared_array.h"

// FeatureImpl chooses its layers from what IQRDTracerStudy derives from, so a change to that
// interface's bases can change which operations this class inherits.
class CTracerStudy
    : public qrd::detail::FeatureImpl<CTracerStudy, IQRDTracerStudy, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CTracerStudy, IQRDTracerStudy, CParamCollFeature> Impl;

public:
    CTracerStudy(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool mostDerived = true);

    int GetTracersUUID(qrd_shared_array<CQRDString>& tracers) const override;
    int GetSavingOptions(STracerSavingOptions& options) const override;
    int GetFinishConditions(STracerFinishConditions& conditions) const override;
    int GetTracerStartFLD(CQRDString& fld) const override;
};

// The class passes itself as the first template argument because FeatureBodies casts this to that
// type when it answers QueryInterface.
class CTracerInitialCondition
    : public qrd::detail::FeatureImpl<CTracerInitialCondition, IQRDTracerInitialCondition,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CTracerInitialCondition, IQRDTracerInitialCondition,
                                     CParamCollFeature>
        Impl;

public:
    CTracerInitialCondition(const CQRDProjectSettings& node,
                            const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                            bool mostDerived = true);

    int GetParentTracerStudyUUID(CQRDString& uuid) const override;
};

class CTracerWallCondition
    : public qrd::detail::FeatureImpl<CTracerWallCondition, IQRDTracerWallCondition,
                                      CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CTracerWallCondition, IQRDTracerWallCondition,
                                     CParamCollFeature>
        Impl;

public:
    CTracerWallCondition(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         bool mostDerived = true);

    int GetParentTracerStudyUUID(CQRDString& uuid) const override;
    // eOK comes back even when no keys are stored, so test the array and not the code.
    int GetFacesKeys(qrd_shared_array<int32_t>& faces) const override;
};

// The implementation base of both tracer sources; never handed out alone.
class CTracerSource : public qrd::detail::SourceForwarders {
public:
    CTracerSource(const CQRDProjectSettings& node,
                  const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    // Virtual here and overridden in TracerSourceBodies, so a call through a CTracerSource
    // reference also reaches the final class.
    virtual int GetTracerUUID(CQRDString& uuid) const;
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const;
};

namespace qrd::detail {

// A tracer source's slots over CTracerSource. Its query answers
// IQRDTracerSource (through which IQRDUnknown goes), then the class's own.
template <class T, class I>
class TracerSourceBodies : public ForwardedSlotBodies<T, I, IQRDTracerSource, CTracerSource> {
    // Private to this template, so the sources below declare a Bodies of their own; the inherited
    // name would not be accessible in their constructors.
    typedef ForwardedSlotBodies<T, I, IQRDTracerSource, CTracerSource> Bodies;

public:
    using Bodies::Bodies;

    // The qualified call skips virtual dispatch; without the class name in front the override
    // would call itself without end.
    int GetTracerUUID(CQRDString& uuid) const override {
        return CTracerSource::GetTracerUUID(uuid);
    }
    int GetParentTracerStudyUUID(CQRDString& uuid) const override {
        return CTracerSource::GetParentTracerStudyUUID(uuid);
    }
};

}  // namespace qrd::detail

class CTracerSurfaceSource
    : public qrd::detail::TracerSourceBodies<CTracerSurfaceSource, IQRDTracerSurfaceSource> {
    typedef qrd::detail::TracerSourceBodies<CTracerSurfaceSource, IQRDTracerSurfaceSource> Bodies;

public:
    CTracerSurfaceSource(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         bool mostDerived = true);

    // Ids are appended to what faceIds already holds, so pass an empty array to get this source's
    // faces alone.
    int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const override;
};

// Needs no reads of its own: the tracer and study UUIDs come from CTracerSource.
class CTracerVolumeSource
    : public qrd::detail::TracerSourceBodies<CTracerVolumeSource, IQRDTracerVolumeSource> {
    typedef qrd::detail::TracerSourceBodies<CTracerVolumeSource, IQRDTracerVolumeSource> Bodies;

public:
    CTracerVolumeSource(const CQRDProjectSettings& node,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                        bool mostDerived = true);
};
