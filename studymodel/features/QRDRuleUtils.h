/*
 * Answers questions about goal and parameter types and supplies default calculation controls,
 * through static methods that take all they need as arguments; neither class declares data. The
 * types come as 32-bit codes without enumerators, so callers pass cast numbers. The methods that
 * compute control values also serve each other: the reset of the numerical block draws on the
 * refinement level, the automatic refinement values and the cell limit declared beside it.
 */
#pragma once
// The exported, stateless rule utilities: goal types (CQRDGoalUtils) and
// feature-parameter types (CQRDExcelParamUtils).
#include "CQRDString.h"
#include "features/IQRDGoalsManager.h"
#include "features/QRDGoalEnums.h"
#include "features/SNumericalConvOpt.h"
#include "foundation/QRDAPI.h"
#include "foundation/qrd_shared_array.h"

class QRD_API CQRDGoalUtils {
public:
    CQRDGoalUtils& operator=(const CQRDGoalUtils& other);
    // A declared move assignment deletes the implicit copy constructor, so an object of this class
    // can be default-made and assigned to, but not constructed as a copy.
    CQRDGoalUtils& operator=(CQRDGoalUtils&& other);

    // Classifiers of a goal type.
    static bool GetIsIntegral(HvGoalTypes type);
    static bool GetIsVectorGoal(HvGoalTypes type);
    static bool GetIsGlobalGoalValidOnInternalFace(HvGoalTypes type);
    static bool IsCHTRelatedGoal(HvGoalTypes type);
    static bool IsRadiationRelatedGoal(HvGoalTypes type);
    static bool IsJouleHeatingRelatedGoal(HvGoalTypes type);
    static bool IsConcentrationRelatedGoal(HvGoalTypes type);
    static bool IsHVACRelatedGoal(HvGoalTypes type);
    static bool IsGasRelatedGoal(HvGoalTypes type);
    static bool IsTessalyCoSymRelatedGoal(HvGoalTypes type);
    static bool IsImmiscibleFluidRelatedGoal(HvGoalTypes type);
    static bool IsUnsupportedGoal(HvGoalTypes type);
    static bool IsAvailableForUNM(HvGoalTypes type);
    static bool IsAvailableForBCF(HvGoalTypes type);
    static bool IsGoalCanBeAppliedToDisabledGeometry(HvGoalTypes type);

    static bool IsAvailableForEM(HvGoalTypes type, bool flag);
    static bool IsAvailableForFEM(HvGoalTypes type, FEM_AnalysisTypes analysis);
    static bool IsGoalCanBeAppliedToEnabledGeometry(HvGoalTypes type, FEM_AnalysisTypes analysis);
    static bool IsAvailableForSHTO(HvGoalTypes type, HVGoalScope scope);
    static bool IsBulkAveragingAvailable(HvGoalTypes type, HVGoalScope scope);
    static bool PermitFreezing(bool first, bool second);
    static int GetStubControl(bool a, bool b, bool c, bool d);

    // Scopes are the codes 0 to 5 of HVGoalScope, while feature types have a code set of their
    // own, so neither may be cast to the other.
    static HVGoalScope GetScopeFromFeatureType(HvFeaturesTypes featureType);
    static HvFeaturesTypes GoalScopeToGoalFeatType(HVGoalScope scope);

    static HVUnitsEnum GetGoalUnitsID(HvGoalTypes type);
    // 1 or 0 from the convergence table; -1 for a type not in it.
    static int GetGoalConvergenceType(HvGoalTypes type);

    // ResetConvNumericals passes its autoRefinement as the flag and takes the three outputs as
    // AutorefStart, AutorefPeriod and RefRelax.
    static void CalcAutorefVolumes(bool flag, double& start, double& period, double& relax);
    static void CalcGoalTypeVolumes(double& first, double& second);
    static double GetAnalysisWindowLength();
    // Units other than 0 to 2 leave the outputs as they are.
    static void GetRefinementDefaults(bool flag, HvCalcControlUnits units, double& start,
                                      double& period, double& relax);
    // ResetConvNumericals stores the result twice, as MinRefinementNum and as RefLevel, so a
    // change here moves both.
    static int GetSolverRefLevel(int index);
    // The largest sensible cell count for this machine's physical memory.
    static int GetMaxPossibleCellsNumber();
    // Returns at once on null options. Otherwise it overwrites the block, so settings to be kept
    // must be applied after the call. The parameter named unused has no effect on the result.
    static void ResetConvNumericals(SNumericalConvOpt* options, bool manualMaxDV,
                                    int refinementLevel, bool autoRefinement, bool unused,
                                    HvResultsProcessingSpeedupData speedUp);

    // Asks the host's manager for the primary goals of the feature type's goal
    // kind; a null manager gives four empty arrays.
    static void GetPrimGoalList(const IQRDGoalsManager* manager, SGetPrimGoalList_data& data,
                                HvFeaturesTypes featureType, qrd_shared_array<HvGoalTypes>& types,
                                qrd_shared_array<int32_t>& ids,
                                qrd_shared_array<CQRDString>& firstNames,
                                qrd_shared_array<CQRDString>& secondNames);

private:
    static bool IsFEMGoal(HvGoalTypes type);
};

class QRD_API CQRDExcelParamUtils {
public:
    // The fixed int base lets the type hold -1; with no enumerators, callers must compare against
    // cast numbers.
    enum eCanBeLessOrEqualZero : int {};  // -1, 0 or 1

    CQRDExcelParamUtils& operator=(const CQRDExcelParamUtils& other);
    CQRDExcelParamUtils& operator=(CQRDExcelParamUtils&& other);

    static bool AllowChangeFocusForWrongValue(HVParameterType type);
    static bool IsAbsorptionParam(HVParameterType type);
    static QRDPromanePageControlLeftAlign_e GetCheckBoxPosition(HVParameterType type);
    // False, with minimum left alone, for a type without a minimum.
    static bool GetMinimumValue(HVParameterType type, double& minimum);
    static void GetSliderRange(HVParameterType type, double& minimum, double& maximum,
                               double& step);
    static HVExcelValueType GetValueType(HVParameterType type);
    static eCanBeLessOrEqualZero CanBeLessOrEqualZero(HVParameterType type);
    static bool ShowDependencyButton(HVParameterType type);
    static HVUnitsEnum GetUnitsType(HVParameterType type);
};
