#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include <cstdint>

#include "features/FeatureImpl.h"
#include "features/SourceForwarders.h"
#include "foundation/qrd_shared_array.h"

struct STracerSavingOptions {
    int32_t SavingUnit;
    bool PeriodicSavingOn;
    bool SaveMomentOn;
    double PeriodOfSaving;
    double StartMoment;
    qrd_shared_array<double> SaveMoments;
    int32_t PeriodOfSavingIterations;
    int32_t StartMomentIterations;
    qrd_shared_array<int32_t> SaveMomentsIterations;
};

struct STracerFinishConditions {
    bool AutomaticFinish;
    bool MaxIterationFinish;
    int32_t MaxIteration;
};

class IQRDTracerStudy : public virtual IQRDParamCollFeature {
public:
    virtual int GetTracersUUID(qrd_shared_array<CQRDString>& tracers) const = 0;
    // Fills what the task file gives; the result tells only whether
    // "SaveMomentsIterations" was read.
    virtual int GetSavingOptions(STracerSavingOptions& options) const = 0;
    // The result tells only whether "MaxIteration" was read.
    virtual int GetFinishConditions(STracerFinishConditions& conditions) const = 0;
    virtual int GetTracerStartFLD(CQRDString& fld) const = 0;
};

class IQRDTracerInitialCondition : public virtual IQRDParamCollFeature {
public:
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const = 0;
};

class IQRDTracerWallCondition : public virtual IQRDParamCollFeature {
public:
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const = 0;
    // The listed ids as written, duplicates kept; always 0.
    virtual int GetFacesKeys(qrd_shared_array<int32_t>& faces) const = 0;
};

class IQRDTracerSource : public virtual IQRDParamCollFeature {
public:
    virtual int GetTracerUUID(CQRDString& uuid) const = 0;
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const = 0;
};

class IQRDTracerSurfaceSource : public virtual IQRDTracerSource {
public:
    // Appends each selected face once; nothing without a geometry database.
    virtual int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const = 0;
};

// The project registers a volume source's bodies itself.
class IQRDTracerVolumeSource : public virtual IQRDTracerSource {};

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
    int GetFacesKeys(qrd_shared_array<int32_t>& faces) const override;
};

// The implementation base of both tracer sources; never handed out alone.
class CTracerSource : public qrd::detail::SourceForwarders {
public:
    CTracerSource(const CQRDProjectSettings& node,
                  const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);

    virtual int GetTracerUUID(CQRDString& uuid) const;
    virtual int GetParentTracerStudyUUID(CQRDString& uuid) const;
};

namespace qrd::detail {

// A tracer source's slots over CTracerSource. Its query answers
// IQRDTracerSource (through which IQRDUnknown goes), then the class's own.
template <class T, class I>
class TracerSourceBodies : public ForwardedSlotBodies<T, I, IQRDTracerSource, CTracerSource> {
    typedef ForwardedSlotBodies<T, I, IQRDTracerSource, CTracerSource> Bodies;

public:
    using Bodies::Bodies;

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

    int GetFaceIds(qrd_shared_array<int32_t>& faceIds) const override;
};

class CTracerVolumeSource
    : public qrd::detail::TracerSourceBodies<CTracerVolumeSource, IQRDTracerVolumeSource> {
    typedef qrd::detail::TracerSourceBodies<CTracerVolumeSource, IQRDTracerVolumeSource> Bodies;

public:
    CTracerVolumeSource(const CQRDProjectSettings& node,
                        const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                        bool mostDerived = true);
};
