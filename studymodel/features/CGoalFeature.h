#pragma once
// The goal objects: one class template for the six kinds over one feature
// base, and the volume goal with the bodies it covers.
#include <boost/shared_ptr.hpp>

#include <type_traits>

#include "features/FeatureImpl.h"
#include "features/IQRDGoal.h"

// The feature part of every goal.
class CGoalBase : public CFeature {
public:
    CGoalBase(const CQRDProjectSettings& node,
              const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase);
    virtual ~CGoalBase();

    // "FeatureType" of the goal's own node copy becomes the code.
    void SetFeatureType(int code);

protected:
    // An equation goal is told by its node's "FeatureType", on each call.
    bool IsEquationGoal() const;
    // "Goal_Type" as the goal rules take it: -1 for an equation goal; false
    // when another goal has none that reads.
    bool ReadGoalType(int& goalType) const;
};

namespace qrd::detail {

// The bodies every goal kind shares.
template <class T, class I>
class GoalBodies : public FeatureBodies<T, I, CGoalBase> {
    static_assert(std::is_base_of_v<IQRDGoal, I>);

public:
    using FeatureBodies<T, I, CGoalBase>::FeatureBodies;

    int GetPriority(int& priority) const override {
        priority = 0;
        return eOK;
    }
    int GetGoalType(unsigned int& goalType) const override;
    int GetIsIntegral(bool& integral) const override;
    int GetGoalCalcValue(unsigned int& calcValue) const override;
    int GetGoalFluidFractionUUID(CQRDString& uuid) const override;
    int Reserved4() const override { return ReturnNotImplemented(); }
    int GetGoalUseInConvergence(bool& use) const override;
    int SetGoalUseInConvergence(bool use) override;
    int GetGoalUnits(unsigned int& units) const override;
    int GetGoalUsageType(unsigned int& usageType) const override;
};

template <class T, class I>
class PointGoalBodies : public GoalBodies<T, I> {
public:
    using GoalBodies<T, I>::GoalBodies;

    int GetPoint(double (&point)[3]) const override;
    int Reserved1() const override { return ReturnNotImplemented(); }
    int Reserved2() const override { return ReturnNotImplemented(); }
    int GetPointGoalMedia(unsigned int& media) const override;
    bool GetPointGoalInterpolate() const override;
};

template <class T, class I>
class NodalGoalBodies : public GoalBodies<T, I> {
public:
    using GoalBodies<T, I>::GoalBodies;

    int GetNodeID(unsigned int& nodeId) const override;
    int GetFeatureID(CQRDString& featureId) const override;
};

template <class T, class I>
class EquationGoalBodies : public GoalBodies<T, I> {
public:
    using GoalBodies<T, I>::GoalBodies;

    int GetFormula(CQRDString& formula) const override;
};

template <class T, class I>
using GoalKindBodies = std::conditional_t<
    std::is_base_of_v<IQRDPointGoal, I>, PointGoalBodies<T, I>,
    std::conditional_t<std::is_base_of_v<IQRDNodalGoal, I>, NodalGoalBodies<T, I>,
                       std::conditional_t<std::is_base_of_v<IQRDEquationGoal, I>,
                                          EquationGoalBodies<T, I>, GoalBodies<T, I>>>>;

}  // namespace qrd::detail

// The goal of one kind: answers I and IQRDUnknown, and always reports its
// kind's code as its feature type.
template <class I, class Pointer, int Code>
class CGoalFeature : public qrd::detail::GoalKindBodies<CGoalFeature<I, Pointer, Code>, I> {
    typedef qrd::detail::GoalKindBodies<CGoalFeature<I, Pointer, Code>, I> Bodies;

public:
    CGoalFeature(const CQRDProjectSettings& node,
                 const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                 bool /*mostDerived*/ = true)
        : Bodies(node, geometryDatabase) {
        this->SetFeatureType(Code);
    }
};

typedef CGoalFeature<IQRDGlobalGoal, boost::shared_ptr<IQRDGlobalGoal>, 2> CGlobalGoalFeature;
typedef CGoalFeature<IQRDSurfaceGoal, boost::shared_ptr<IQRDSurfaceGoal>, 3> CSurfaceGoalFeature;
typedef CGoalFeature<IQRDVolumeGoal, boost::shared_ptr<IQRDVolumeGoal>, 4> CVolumeGoalFeature;
typedef CGoalFeature<IQRDEquationGoal, boost::shared_ptr<IQRDEquationGoal>, 13>
    CEquationGoalFeature;
typedef CGoalFeature<IQRDPointGoal, boost::shared_ptr<IQRDPointGoal>, 38> CPointGoalFeature;
typedef CGoalFeature<IQRDNodalGoal, boost::shared_ptr<IQRDNodalGoal>, 134> CNodalGoalFeature;

// A volume goal with the bodies it covers and their volumes; both arrays are
// shared with whoever handed them in and whoever asks for them.
class CVolumeGoal : public CVolumeGoalFeature {
public:
    CVolumeGoal(const CQRDProjectSettings& node,
                const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                const qrd_shared_array<_GUID>& bodies, const qrd_shared_array<double>& bodyVolumes,
                bool mostDerived = true);

    void GetBodiesAndVolumes(qrd_shared_array<_GUID>& bodies,
                             qrd_shared_array<double>& volumes) const override;

private:
    qrd_shared_array<_GUID> m_bodies;
    qrd_shared_array<double> m_bodyVolumes;
};

// One body per operation for all six kinds.
extern template class qrd::detail::GoalBodies<CGlobalGoalFeature, IQRDGlobalGoal>;
extern template class qrd::detail::GoalBodies<CSurfaceGoalFeature, IQRDSurfaceGoal>;
extern template class qrd::detail::GoalBodies<CVolumeGoalFeature, IQRDVolumeGoal>;
extern template class qrd::detail::GoalBodies<CEquationGoalFeature, IQRDEquationGoal>;
extern template class qrd::detail::GoalBodies<CPointGoalFeature, IQRDPointGoal>;
extern template class qrd::detail::GoalBodies<CNodalGoalFeature, IQRDNodalGoal>;
extern template class qrd::detail::PointGoalBodies<CPointGoalFeature, IQRDPointGoal>;
extern template class qrd::detail::NodalGoalBodies<CNodalGoalFeature, IQRDNodalGoal>;
extern template class qrd::detail::EquationGoalBodies<CEquationGoalFeature, IQRDEquationGoal>;
