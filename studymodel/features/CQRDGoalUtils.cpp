/*
 * Classifies goals by type number, decides where each can be offered, and supplies units and
 * calculation defaults. Simple predicates test one range table or a few numbers; the availability
 * checks combine them with the scope, analysis type or a flag. IsFEMGoal and IsCHTRelatedGoal feed
 * several of these checks, so editing their tables changes more than one answer. Two methods stand
 * apart: one derives a cell limit from physical memory, the other collects goal lists from a
 * manager object.
 */
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "CQRD_Utils.h"
#include "features/QRDRuleUtils.h"
#include "features/TypeRanges.h"

namespace {

using qrd::detail::InRanges;
using qrd::detail::LookUp;
using qrd::detail::TypeRange;
using qrd::detail::ValuedRange;

// Independent of kVector: types 41 to 43 are in both tables, 40 only in this one and 44 to 46 only
// in kVector.
constexpr TypeRange kIntegral[] = {{3, 4}, {6, 10}, {13, 13}, {15, 16}, {19, 19}, {21, 23}, {32, 34}, {37, 43}, {47, 47}, {61, 63}, {70, 70}, {72, 72}, {74, 74}, {76, 77}, {80, 81}, {84, 89}, {97, 97}, {106, 108}, {110, 114}, {120, 126}, {151, 152}, {156, 156}, {163, 165}, {168, 169}, {175, 175}, {180, 180}, {184, 186}, {188, 188}, {192, 194}, {198, 208}, {213, 213}, {215, 215}, {217, 219}, {240, 259}, {277, 288}, {294, 298}, {300, 301}, {304, 309}, {311, 316}};
constexpr TypeRange kVector[] = {{8, 10}, {21, 23}, {37, 39}, {41, 46}, {49, 51}, {58, 63}, {67, 69}, {229, 231}, {233, 235}, {237, 239}, {245, 247}, {249, 251}, {253, 255}, {257, 259}, {262, 264}, {282, 284}, {286, 288}};
constexpr TypeRange kCHTRelated[] = {{11, 11}, {32, 36}, {65, 83}, {100, 108}, {160, 160}, {162, 162}, {164, 164}, {174, 174}, {181, 186}, {189, 194}, {207, 217}};
constexpr TypeRange kRadiationRelated[] = {{32, 36}, {76, 83}, {100, 108}, {153, 156}, {171, 171}, {181, 186}, {189, 194}, {207, 217}};
// 25 types.
constexpr TypeRange kFEMGoals[] = {{260, 276}, {281, 288}};
// Accepted for every scope. It shares no type with kSHTONotVolume, which applies when the scope is
// not volume.
constexpr TypeRange kSHTOAnyScope[] = {{11, 11}, {65, 75}, {100, 108}, {110, 110}, {120, 126}, {146, 146}, {154, 154}, {198, 198}, {201, 201}, {205, 206}, {211, 213}, {218, 218}, {279, 280}, {304, 311}, {313, 316}};
constexpr TypeRange kSHTONotVolume[] = {{5, 6}, {32, 36}, {58, 63}, {76, 83}, {153, 153}, {156, 156}, {166, 169}, {181, 186}, {189, 194}, {207, 210}, {214, 217}, {312, 312}};
constexpr TypeRange kBulkAveraging[] = {{0, 2}, {12, 12}, {14, 14}, {17, 18}, {20, 20}, {28, 28}, {44, 46}, {48, 57}, {90, 92}, {98, 99}, {109, 109}, {127, 127}, {153, 155}, {158, 159}, {170, 173}, {177, 179}, {187, 187}, {299, 299}, {302, 303}};
// Disjoint from kConvergenceZero, which matters because the lookup stops at the first pair with a
// matching type. Types in neither table, such as 21 to 23, have no convergence value.
constexpr TypeRange kConvergenceOne[] = {{1, 2}, {4, 6}, {11, 15}, {32, 36}, {47, 47}, {52, 95}, {97, 119}, {127, 131}, {146, 146}, {151, 156}, {158, 158}, {163, 164}, {166, 173}, {177, 186}, {189, 196}, {207, 217}, {299, 301}, {312, 312}};
constexpr TypeRange kConvergenceZero[] = {{0, 0}, {3, 3}, {7, 10}, {16, 20}, {28, 30}, {37, 46}, {48, 51}, {120, 126}, {147, 150}, {176, 176}, {187, 187}, {220, 259}, {302, 311}};

// Goal types 110 and 126 are the two the UNM analysis offers.
constexpr TypeRange kUNMGoals[] = {{110, 110}, {126, 126}};
// Accepted by both geometry checks, for disabled and for enabled geometry, before the CHT table
// can decide.
constexpr TypeRange kAppliedToAnyGeometry[] = {{124, 124}, {310, 311}};

// No row below uses 42, so it marks a goal type without a row, for example 25.
constexpr int kFallbackUnit = 42;
constexpr ValuedRange kGoalUnits[] = {
    {219, 219, 2},
    {120, 123, 3},
    {2, 2, 4}, {159, 160, 4}, {162, 162, 4}, {179, 179, 4}, {222, 222, 4},
    {52, 52, 5}, {177, 177, 5},
    {7, 10, 7}, {19, 19, 7}, {37, 43, 7}, {244, 255, 7}, {281, 284, 7},
    {6, 6, 8}, {32, 34, 8}, {47, 47, 8}, {61, 63, 8}, {72, 72, 8}, {74, 74, 8}, {76, 77, 8}, {80, 81, 8}, {106, 108, 8}, {111, 112, 8}, {151, 152, 8}, {156, 156, 8}, {168, 169, 8}, {180, 180, 8}, {184, 186, 8}, {192, 194, 8}, {206, 208, 8}, {213, 213, 8}, {215, 215, 8}, {217, 217, 8}, {241, 241, 8}, {243, 243, 8}, {294, 296, 8}, {311, 312, 8}, {315, 315, 8},
    {4, 4, 11}, {84, 86, 11}, {97, 97, 11}, {110, 110, 11}, {163, 164, 11}, {175, 175, 11}, {300, 300, 11},
    {3, 3, 12}, {13, 13, 12}, {87, 89, 12}, {165, 165, 12}, {240, 240, 12}, {242, 242, 12}, {301, 301, 12},
    {0, 0, 14}, {17, 18, 14}, {147, 150, 14}, {202, 204, 14}, {232, 239, 14}, {297, 297, 14},
    {224, 224, 16},
    {5, 5, 18}, {35, 36, 18}, {58, 60, 18}, {73, 73, 18}, {78, 79, 18}, {82, 83, 18}, {118, 119, 18}, {153, 154, 18}, {166, 167, 18}, {181, 183, 18}, {189, 191, 18}, {209, 210, 18}, {214, 214, 18}, {216, 216, 18}, {227, 227, 18},
    {20, 20, 19}, {44, 46, 19}, {48, 51, 19}, {187, 187, 19}, {225, 225, 19}, {302, 303, 19},
    {1, 1, 20}, {11, 11, 20}, {64, 64, 20}, {98, 99, 20}, {129, 130, 20}, {146, 146, 20}, {170, 170, 20}, {223, 223, 20},
    {53, 53, 22},
    {57, 57, 23},
    {56, 56, 24},
    {54, 54, 25},
    {124, 126, 26},
    {71, 71, 28}, {100, 105, 28}, {211, 212, 28}, {221, 221, 28}, {291, 293, 28}, {310, 310, 28},
    {55, 55, 30},
    {12, 12, 32}, {14, 14, 32},
    {28, 28, 33},
    {15, 16, 35},
    {176, 176, 38},
    {21, 23, 39}, {256, 259, 39}, {285, 288, 39},
    {70, 70, 54}, {280, 280, 54}, {307, 309, 54}, {314, 314, 54},
    {65, 65, 55}, {201, 201, 55}, {218, 218, 55}, {304, 306, 55}, {313, 313, 55},
    {161, 161, 56}, {226, 226, 56},
    {75, 75, 57},
    {316, 316, 65},
    {66, 69, 66}, {290, 290, 66},
    {109, 109, 76},
    {220, 220, 87},
    {205, 205, 96},
    {131, 131, 102},
    {174, 174, 103},
    {115, 115, 105},
    {116, 116, 106},
    {114, 114, 107}, {200, 200, 107},
    {113, 113, 108}, {199, 199, 108},
    {128, 128, 109},
    {127, 127, 112}, {198, 198, 112}, {279, 279, 112},
    {155, 155, 114},
    {278, 278, 121},
    {178, 178, 125},
    {260, 260, 142}, {271, 276, 142},
    {261, 264, 143},
    {265, 270, 144},
    {228, 231, 146},
    {289, 289, 151},
};

// Goal scopes and the feature-type codes of goals.
constexpr int kScopeGlobal = 0;
constexpr int kScopeSurface = 1;
constexpr int kScopeVolume = 2;
constexpr int kScopeEquation = 3;
constexpr int kScopePoint = 4;
constexpr int kScopeNodal = 5;
constexpr int kFeatureGlobalGoal = 2;
constexpr int kFeatureSurfaceGoal = 3;
constexpr int kFeatureVolumeGoal = 4;
constexpr int kFeatureEquationGoal = 13;
constexpr int kFeaturePointGoal = 38;
constexpr int kFeatureNodalGoal = 134;
// Searched in both directions, so each scope and each feature type may occur once only; a repeated
// value would hide the later pair.
constexpr std::pair<int, int> kScopeFeatureTypes[] = {
    {kScopeGlobal, kFeatureGlobalGoal},   {kScopeSurface, kFeatureSurfaceGoal},
    {kScopeVolume, kFeatureVolumeGoal},   {kScopeEquation, kFeatureEquationGoal},
    {kScopePoint, kFeaturePointGoal},     {kScopeNodal, kFeatureNodalGoal},
};

constexpr int kConvergenceTableEnd = -1;

// The (goal type, convergence value) pairs, ended by a goal type of -1.
const std::vector<std::pair<int, int>>& ConvergenceTable() {
    // Built on the first call and shared afterwards. The language guarantees that concurrent first
    // calls build it just once, and nothing modifies it later.
    static const std::vector<std::pair<int, int>> table = [] {
        std::vector<std::pair<int, int>> pairs;
        for (const TypeRange& r : kConvergenceOne)
            for (int t = r.first; t <= r.last; ++t) pairs.emplace_back(t, 1);
        for (const TypeRange& r : kConvergenceZero)
            for (int t = r.first; t <= r.last; ++t) pairs.emplace_back(t, 0);
        // The end marker must come last, because GetGoalConvergenceType stops there and would miss
        // pairs behind it.
        pairs.emplace_back(kConvergenceTableEnd, -1);
        return pairs;
    }();
    return table;
}

// Indexed by level: 0 to 4 give 0, 5 gives 1, and 6 and 7 give 2.
constexpr int kSolverRefLevels[] = {0, 0, 0, 0, 0, 1, 2, 2};

// Cell budget: 100000 cells below 150 MiB of physical memory, else one block
// of 50000 cells for every 1228.8 bytes above it, rounded up to the next block.
constexpr uint64_t kMinimumMemory = 157286400;
constexpr double kBytesPerCell = 1228.8;
constexpr int kCellBlock = 50000;
constexpr int kSmallMachineCells = 100000;
// The largest multiple of the block that an int holds.
constexpr int kLargestCellCount = std::numeric_limits<int>::max() / kCellBlock * kCellBlock;

}  // namespace

// As neither assignment transfers anything, the target stays as it was; the methods below read no
// instance data.
CQRDGoalUtils& CQRDGoalUtils::operator=(const CQRDGoalUtils&) { return *this; }
CQRDGoalUtils& CQRDGoalUtils::operator=(CQRDGoalUtils&&) { return *this; }

bool CQRDGoalUtils::GetIsIntegral(HvGoalTypes t) { return InRanges(t, kIntegral); }
bool CQRDGoalUtils::GetIsVectorGoal(HvGoalTypes t) { return InRanges(t, kVector); }
bool CQRDGoalUtils::GetIsGlobalGoalValidOnInternalFace(HvGoalTypes t) { return t == 74; }
bool CQRDGoalUtils::IsCHTRelatedGoal(HvGoalTypes t) { return InRanges(t, kCHTRelated); }
bool CQRDGoalUtils::IsRadiationRelatedGoal(HvGoalTypes t) { return InRanges(t, kRadiationRelated); }
bool CQRDGoalUtils::IsJouleHeatingRelatedGoal(HvGoalTypes t) { return t >= 65 && t <= 74; }
bool CQRDGoalUtils::IsConcentrationRelatedGoal(HvGoalTypes t) {
    return (t >= 12 && t <= 15) || t == 97;
}
bool CQRDGoalUtils::IsHVACRelatedGoal(HvGoalTypes t) { return t == 98 || t == 99 || t == 109; }
bool CQRDGoalUtils::IsGasRelatedGoal(HvGoalTypes t) { return t == 28; }
bool CQRDGoalUtils::IsTessalyCoSymRelatedGoal(HvGoalTypes t) { return t == 72; }
bool CQRDGoalUtils::IsImmiscibleFluidRelatedGoal(HvGoalTypes t) { return t == 197; }
// Types 61 to 63 also stand in kIntegral and kVector, so being classified there does not mean that
// a goal is supported.
bool CQRDGoalUtils::IsUnsupportedGoal(HvGoalTypes t) { return t >= 61 && t <= 63; }
bool CQRDGoalUtils::IsFEMGoal(HvGoalTypes t) { return InRanges(t, kFEMGoals); }
bool CQRDGoalUtils::IsAvailableForUNM(HvGoalTypes t) { return InRanges(t, kUNMGoals); }

bool CQRDGoalUtils::IsAvailableForBCF(HvGoalTypes t) {
    if (InRanges(t, kUNMGoals)) return true;
    // Rejects 260 to 278 and 281 to 288 in total: the FEM ranges plus 277 and 278. Types 279 and
    // 280 lie in the gap and pass.
    return t != 277 && t != 278 && !IsFEMGoal(t);
}

// Not the opposite of the check for enabled geometry. Type 100 is CHT related and so refused here
// but accepted there, type 0 is the reverse, and 110, 124, 126, 310 and 311 pass both.
bool CQRDGoalUtils::IsGoalCanBeAppliedToDisabledGeometry(HvGoalTypes t) {
    return InRanges(t, kAppliedToAnyGeometry) || !IsCHTRelatedGoal(t);
}

// The flag switches between two exclusive groups: six types need it set, 304 and 307 need it
// clear. Types 291 to 296 ignore it.
bool CQRDGoalUtils::IsAvailableForEM(HvGoalTypes t, bool flag) {
    switch (t) {
        case 291: case 292: case 293: case 294: case 295: case 296:
            return true;
        case 289: case 290: case 305: case 306: case 308: case 309:
            return flag;
        case 304: case 307:
            return !flag;
        default:
            return false;
    }
}

// Analysis types 1 and 5 share the FEM table, while 3 and 4 accept a single goal each. Any other
// value, 2 included, accepts none.
bool CQRDGoalUtils::IsAvailableForFEM(HvGoalTypes t, FEM_AnalysisTypes a) {
    switch (a) {
        case 1: case 5: return IsFEMGoal(t);
        case 3: return t == 278;
        case 4: return t == 277;
        default: return false;
    }
}

// The analysis type counts only for goals that the three tests before it do not accept. Type 270,
// for instance, needs analysis 1 or 5.
bool CQRDGoalUtils::IsGoalCanBeAppliedToEnabledGeometry(HvGoalTypes t, FEM_AnalysisTypes a) {
    if (InRanges(t, kUNMGoals) || InRanges(t, kAppliedToAnyGeometry) || IsCHTRelatedGoal(t))
        return true;
    return IsAvailableForFEM(t, a);
}

// Volume scope is the stricter case: type 75 is accepted with any scope, but 76 only when the
// scope is not volume.
bool CQRDGoalUtils::IsAvailableForSHTO(HvGoalTypes t, HVGoalScope s) {
    if (InRanges(t, kSHTOAnyScope)) return true;
    return s != kScopeVolume && InRanges(t, kSHTONotVolume);
}

bool CQRDGoalUtils::IsBulkAveragingAvailable(HvGoalTypes t, HVGoalScope s) {
    // Tested first, so these three scopes refuse even the types listed in kBulkAveraging.
    if (s == kScopeEquation || s == kScopePoint || s == kScopeNodal) return false;
    if (InRanges(t, kBulkAveraging)) return true;
    // Types 11 and 64 are missing from the table because they depend on the scope: global and
    // volume allow averaging, surface does not.
    return (t == 11 || t == 64) && (s == kScopeGlobal || s == kScopeVolume);
}

bool CQRDGoalUtils::PermitFreezing(bool, bool) { return true; }

// With b set, a is ignored and d outranks c: d gives 1, otherwise c gives 25, otherwise 5. With b
// clear, only a counts, giving 5 or 1.
int CQRDGoalUtils::GetStubControl(bool a, bool b, bool c, bool d) {
    if (b) return d ? 1 : (c ? 25 : 5);
    return a ? 5 : 1;
}

// An unknown feature type comes back as global scope, so the result cannot distinguish it from
// feature type 2. The reverse mapping reports an unknown scope as -1.
HVGoalScope CQRDGoalUtils::GetScopeFromFeatureType(HvFeaturesTypes featureType) {
    for (const auto& entry : kScopeFeatureTypes)
        if (entry.second == featureType) return static_cast<HVGoalScope>(entry.first);
    return static_cast<HVGoalScope>(kScopeGlobal);
}

HvFeaturesTypes CQRDGoalUtils::GoalScopeToGoalFeatType(HVGoalScope scope) {
    for (const auto& entry : kScopeFeatureTypes)
        if (entry.first == scope) return static_cast<HvFeaturesTypes>(entry.second);
    return static_cast<HvFeaturesTypes>(-1);
}

HVUnitsEnum CQRDGoalUtils::GetGoalUnitsID(HvGoalTypes t) {
    return static_cast<HVUnitsEnum>(LookUp(t, kGoalUnits, kFallbackUnit));
}

// Returns 1 or 0 for listed types and -1 for the rest. A query for -1 also gives -1, since the end
// marker is checked before the comparison.
int CQRDGoalUtils::GetGoalConvergenceType(HvGoalTypes t) {
    for (const auto& pair : ConvergenceTable()) {
        if (pair.first == kConvergenceTableEnd) break;
        if (pair.first == t) return pair.second;
    }
    return -1;
}

void CQRDGoalUtils::CalcAutorefVolumes(bool flag, double& start, double& period, double& relax) {
    start = flag ? 1.0 : 2.0;
    period = flag ? 0.5 : 1.0;
    relax = flag ? 0.4 : 0.2;
}

void CQRDGoalUtils::CalcGoalTypeVolumes(double& first, double& second) {
    first = 1.0;
    second = 4.0;
}

double CQRDGoalUtils::GetAnalysisWindowLength() { return 0.5; }

// Only units 0 looks at the flag. With the flag set it gives 1.0, 0.5 and 0.4, the same as units
// 2; with it clear, 2.0, 1.0 and 0.2. For units beyond 0 to 2 the outputs are not written, so the
// caller's values remain.
void CQRDGoalUtils::GetRefinementDefaults(bool flag, HvCalcControlUnits units, double& start,
                                          double& period, double& relax) {
    switch (units) {
        case 0:
            CalcAutorefVolumes(flag, start, period, relax);
            return;
        case 1:
            start = 100.0;
            period = 50.0;
            relax = 40.0;
            return;
        case 2:
            start = 1.0;
            period = 0.5;
            relax = 0.4;
            return;
        default:
            return;
    }
}

int CQRDGoalUtils::GetSolverRefLevel(int index) {
    // Derived from the array, so the bounds test follows when levels are added. An index outside
    // the array gives 0.
    constexpr int count = static_cast<int>(sizeof kSolverRefLevels / sizeof kSolverRefLevels[0]);
    return index >= 0 && index < count ? kSolverRefLevels[index] : 0;
}

// Every 1228.8 bytes above the minimum count as one cell. With 1 GiB, 916455424 bytes remain,
// which makes 745813 cells; the integer division by 50000 gives 14, and one more block brings the
// result to 750000.
int CQRDGoalUtils::GetMaxPossibleCellsNumber() {
    uint64_t memory = 0;
    uint64_t available = 0;
    CQRD_Utils::GetPhysicalMemoryInfo(memory, available);
    // Must precede the subtraction, which is unsigned and would wrap to a huge number for smaller
    // values. If memory is still 0 after the query, this line answers as well.
    if (memory < kMinimumMemory) return kSmallMachineCells;
    const double quotient = static_cast<double>(memory - kMinimumMemory) / kBytesPerCell;
    // Converting a double of 2147483648 or more to int is undefined, so such quotients are
    // answered before the cast.
    if (!(quotient < 2147483648.0)) return kSmallMachineCells;
    const int n = static_cast<int>(quotient);
    // Computed in 64 bits because the added block can exceed an int: the largest n gives 42950
    // blocks, or 2147500000 cells, which is then reduced to 2147450000.
    const int64_t cells = int64_t(kCellBlock) * (1 + n / kCellBlock);
    // Near the top of the int range the next block no longer fits.
    if (cells > kLargestCellCount) return kLargestCellCount;
    return static_cast<int>(cells);
}

// Passes data to the one manager query that fits the feature type, then copies its four lists to
// the outputs. Entries of data are not cleared here. A feature type without a case, such as the
// equation goal 13, triggers no query, and whatever data already held is copied.
void CQRDGoalUtils::GetPrimGoalList(const IQRDGoalsManager* manager, SGetPrimGoalList_data& data,
                                    HvFeaturesTypes featureType,
                                    qrd_shared_array<HvGoalTypes>& types,
                                    qrd_shared_array<int32_t>& ids,
                                    qrd_shared_array<CQRDString>& firstNames,
                                    qrd_shared_array<CQRDString>& secondNames) {
    types.clear();
    ids.clear();
    firstNames.clear();
    secondNames.clear();
    // Placed after the clearing, so a null manager leaves four empty arrays instead of old
    // results.
    if (!manager) return;
    switch (featureType) {
        case kFeatureGlobalGoal: manager->GetGlobalPrimGoals(data); break;
        case kFeatureSurfaceGoal: manager->GetSurfacePrimGoals(data); break;
        case kFeatureVolumeGoal: manager->GetVolumePrimGoals(data); break;
        case kFeaturePointGoal: manager->GetPointPrimGoals(data); break;
        case kFeatureNodalGoal: manager->GetNodalPrimGoals(data); break;
        default: break;
    }
    if (!data.goalTypes.empty()) types.assign(data.goalTypes.begin(), data.goalTypes.end());
    if (!data.goalIds.empty()) ids.assign(data.goalIds.begin(), data.goalIds.end());
    firstNames = data.firstNames;
    secondNames = data.secondNames;
}
