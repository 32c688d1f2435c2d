#pragma once
// Tracer studies and the initial conditions, wall conditions and sources that
// belong to a study ("ParentTracerStudyUUID"). A missing attribute gives 3.
#include <cstdint>

#include "CQRDString.h"
#include "features/IQRDFeature.h"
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
