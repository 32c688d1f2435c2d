/*
 * Answers questions about a goal from its settings node, with one set of template bodies serving
 * six goal kinds. The constructor of each kind stamps its code into the node as "FeatureType", and
 * that stamp later decides whether ReadGoalType gives the fixed equation value or the stored
 * "Goal_Type". The type, integral and units getters build on that reading, while getters such as
 * GetFormula read a single key. The template bodies are defined here and not in the header, so
 * other files reach them through the explicit instantiations below.
 */
#include "features/CGoalFeature.h"

#include <algorithm>
#include <vector>

#include "features/QRDRuleUtils.h"

namespace {

// Must stay equal to the code 13 in the CEquationGoalFeature typedef, since IsEquationGoal
// compares the stamped "FeatureType" with it.
constexpr int kEquationGoalType = 13;
// The goal type an equation goal reports: all bits set.
constexpr int kEquationGoalTypeValue = -1;

}  // namespace

// --- CGoalBase -------------------------------------------------------------

CGoalBase::CGoalBase(const CQRDProjectSettings& node,
                     const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CFeature(node, geometryDatabase) {}

CGoalBase::~CGoalBase() = default;

// Replaces whatever type the node came with. A later call with another code would also change
// which branch ReadGoalType and GetGoalUnits take.
void CGoalBase::SetFeatureType(int code) { m_node.SetInt(L"FeatureType", code); }

bool CGoalBase::IsEquationGoal() const { return GetFeatureTypeValue() == kEquationGoalType; }

// For an equation goal a stored "Goal_Type" is not looked at, so the reading cannot fail for that
// kind.
bool CGoalBase::ReadGoalType(int& goalType) const {
    if (IsEquationGoal()) {
        goalType = kEquationGoalTypeValue;
        return true;
    }
    return m_node.GetInt(L"Goal_Type", goalType);
}

// --- the shared goal bodies --------------------------------------------------

namespace qrd::detail {

// The -1 of an equation goal leaves here as the largest unsigned value, 4294967295 with a 32-bit
// int.
template <class T, class I>
int GoalBodies<T, I>::GetGoalType(unsigned int& goalType) const {
    // Reading into a local keeps the caller's variable untouched when there is no type.
    int type = 0;
    if (!this->ReadGoalType(type)) return eNotFound;
    goalType = static_cast<unsigned int>(type);
    return eOK;
}

// Without a goal type there is no rule to apply: 12, the output left alone.
template <class T, class I>
int GoalBodies<T, I>::GetIsIntegral(bool& integral) const {
    int type = 0;
    if (!this->ReadGoalType(type)) return eNotFound;
    integral = CQRDGoalUtils::GetIsIntegral(static_cast<HvGoalTypes>(type));
    return eOK;
}

template <class T, class I>
int GoalBodies<T, I>::GetGoalCalcValue(unsigned int& calcValue) const {
    return this->m_node.GetUInt(L"Goal_Calc_Value", calcValue) ? eOK : eNotFound;
}

template <class T, class I>
int GoalBodies<T, I>::GetGoalFluidFractionUUID(CQRDString& uuid) const {
    return this->m_node.GetString(L"Goal_Fluid_Fraction_UUID", uuid) ? eOK : eNotFound;
}

template <class T, class I>
int GoalBodies<T, I>::GetGoalUseInConvergence(bool& use) const {
    return this->m_node.GetBool(L"Goal_Use_In_Convergence", use) ? eOK : eNotFound;
}

// The change goes into the node, where GetGoalUseInConvergence reads it back; the answer is eOK in
// every case.
template <class T, class I>
int GoalBodies<T, I>::SetGoalUseInConvergence(bool use) {
    this->m_node.SetBool(L"Goal_Use_In_Convergence", use);
    return eOK;
}

// An equation goal has no type to derive units from, so its units are stored under "Units". The
// other kinds get theirs from the goal type through CQRDGoalUtils.
template <class T, class I>
int GoalBodies<T, I>::GetGoalUnits(unsigned int& units) const {
    if (this->IsEquationGoal()) {
        // The result of this read is not passed on: eOK comes back with or without a stored
        // "Units", so a caller should set its variable beforehand.
        this->m_node.GetUInt(L"Units", units);
        return eOK;
    }
    int type = 0;
    if (!this->ReadGoalType(type)) return eNotFound;
    units = static_cast<unsigned int>(CQRDGoalUtils::GetGoalUnitsID(static_cast<HvGoalTypes>(type)));
    return eOK;
}

template <class T, class I>
int GoalBodies<T, I>::GetGoalUsageType(unsigned int& usageType) const {
    return this->m_node.GetUInt(L"Goal_Usage_Type", usageType) ? eOK : eNotFound;
}

template <class T, class I>
int PointGoalBodies<T, I>::GetPoint(double (&point)[3]) const {
    std::vector<double> numbers;
    // Exactly three numbers make a point. A list of two or six gives eNotFound, and because the
    // copy comes after this test the caller's array then keeps its old contents.
    if (!this->m_node.GetDoubleList(L"Points", numbers) || numbers.size() != 3) return eNotFound;
    std::copy(numbers.begin(), numbers.end(), point);
    return eOK;
}

template <class T, class I>
int PointGoalBodies<T, I>::GetPointGoalMedia(unsigned int& media) const {
    // The answer is 1 for a value read and 0 for none, not one of the status codes that GetPoint
    // returns.
    return this->m_node.GetUInt(L"PointGoal_Media", media) ? 1 : 0;
}

template <class T, class I>
bool PointGoalBodies<T, I>::GetPointGoalInterpolate() const {
    // Interpolation is on unless the node says otherwise; only a stored false turns it off.
    bool interpolate = true;
    if (!this->m_node.GetBool(L"PointGoal_Interpolate", interpolate)) return true;
    return interpolate;
}

template <class T, class I>
int NodalGoalBodies<T, I>::GetNodeID(unsigned int& nodeId) const {
    // 1 means read and 0 means absent, as in GetPointGoalMedia.
    return this->m_node.GetUInt(L"NodeID", nodeId) ? 1 : 0;
}

template <class T, class I>
int NodalGoalBodies<T, I>::GetFeatureID(CQRDString& featureId) const {
    return this->m_node.GetString(L"FeatureID", featureId) ? 1 : 0;
}

template <class T, class I>
int EquationGoalBodies<T, I>::GetFormula(CQRDString& formula) const {
    return this->m_node.GetString(L"Formula", formula) ? eOK : eNotFound;
}

// Each line pairs with an extern template declaration in the header, which keeps other files from
// instantiating the class themselves. A new goal kind needs both, or its methods fail to link.
// Point, nodal and equation goals are listed twice, once for the shared bodies and once for their
// own.
template class GoalBodies<CGlobalGoalFeature, IQRDGlobalGoal>;
template class GoalBodies<CSurfaceGoalFeature, IQRDSurfaceGoal>;
template class GoalBodies<CVolumeGoalFeature, IQRDVolumeGoal>;
template class GoalBodies<CEquationGoalFeature, IQRDEquationGoal>;
template class GoalBodies<CPointGoalFeature, IQRDPointGoal>;
template class GoalBodies<CNodalGoalFeature, IQRDNodalGoal>;
template class PointGoalBodies<CPointGoalFeature, IQRDPointGoal>;
template class NodalGoalBodies<CNodalGoalFeature, IQRDNodalGoal>;
template class EquationGoalBodies<CEquationGoalFeature, IQRDEquationGoal>;

}  // namespace qrd::detail

// --- CVolumeGoal -----------------------------------------------------------

CVolumeGoal::CVolumeGoal(const CQRDProjectSettings& node,
                         const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                         const qrd_shared_array<_GUID>& bodies,
                         const qrd_shared_array<double>& bodyVolumes, bool mostDerived)
    : CVolumeGoalFeature(node, geometryDatabase, mostDerived),
      m_bodies(bodies),
      m_bodyVolumes(bodyVolumes) {}

// Both outputs are replaced, whatever they held before.
void CVolumeGoal::GetBodiesAndVolumes(qrd_shared_array<_GUID>& bodies,
                                      qrd_shared_array<double>& volumes) const {
    bodies = m_bodies;
    volumes = m_bodyVolumes;
}
