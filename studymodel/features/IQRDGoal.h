#pragma once
// The goals: quantities the host monitors while it solves and may use as
// convergence criteria, one interface per kind.
#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

class IQRDGoal : public virtual qrd_task_file::IQRDFeature, public virtual IQRDUnknown {
public:
    virtual int GetGoalType(unsigned int& goalType) const = 0;
    virtual int GetIsIntegral(bool& integral) const = 0;
    virtual int GetGoalCalcValue(unsigned int& calcValue) const = 0;
    virtual int GetGoalFluidFractionUUID(CQRDString& uuid) const = 0;
    virtual int Reserved4() const = 0;
    virtual int GetGoalUseInConvergence(bool& use) const = 0;
    virtual int SetGoalUseInConvergence(bool use) = 0;
    virtual int GetGoalUnits(unsigned int& units) const = 0;
    virtual int GetGoalUsageType(unsigned int& usageType) const = 0;
};

class IQRDGlobalGoal : public virtual IQRDGoal {};

class IQRDSurfaceGoal : public virtual IQRDGoal {};

class IQRDVolumeGoal : public virtual IQRDGoal {
public:
    // Only a goal that holds bodies answers; the interface's own body is empty.
    virtual void GetBodiesAndVolumes(qrd_shared_array<_GUID>& /*bodies*/,
                                     qrd_shared_array<double>& /*volumes*/) const {}
};

class IQRDPointGoal : public virtual IQRDGoal {
public:
    virtual int GetPoint(double (&point)[3]) const = 0;
    virtual int Reserved1() const = 0;
    virtual int Reserved2() const = 0;
    // 1 when read, 0 when not.
    virtual int GetPointGoalMedia(unsigned int& media) const = 0;
    virtual bool GetPointGoalInterpolate() const = 0;
};

class IQRDNodalGoal : public virtual IQRDGoal {
public:
    // Both answer 1 when read, 0 when not.
    virtual int GetNodeID(unsigned int& nodeId) const = 0;
    virtual int GetFeatureID(CQRDString& featureId) const = 0;
};

class IQRDEquationGoal : public virtual IQRDGoal {
public:
    virtual int GetFormula(CQRDString& formula) const = 0;
};
