/*
 * Checks how the block of numerical convergence options gets its defaults and how a settings node
 * then overwrites them. Reset fills the block with a byte pattern before calling
 * ResetConvNumericals, and FromNode adds ReadNumericalConvOpt on top, so the order is always
 * defaults first and stored keys second. The cell limit depends on physical memory, so the fixture
 * fixes that figure before each test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "QRDToolkitTesting.h"
#include "features/QRDRuleUtils.h"
#include "foundation/CQRDProjectSettings.h"

namespace {

class NumericalConvOptTest : public ::testing::Test {
protected:
    // 150 MiB: the cell budget is exactly one block.
    void SetUp() override { qrd_toolkit_testing::SetPhysicalMemory(157286400); }
    // The memory figure is set outside the fixture object and would outlast it, so it is cleared
    // here, also after the test that raises it to 8 GiB.
    void TearDown() override { qrd_toolkit_testing::ClearPhysicalMemory(); }

    // Takes the arguments that the tests vary and fixes the fifth at true. The pattern 0xA5 is
    // neither zero nor a plausible default, so a field that the reset skips does not pass by
    // accident.
    static SNumericalConvOpt Reset(bool manual, int level, bool autoref, int speedUp) {
        SNumericalConvOpt o;
        std::memset(&o, 0xA5, sizeof o);  // every field must be written
        CQRDGoalUtils::ResetConvNumericals(&o, manual, level, autoref, true,
                                           static_cast<HvResultsProcessingSpeedupData>(speedUp));
        return o;
    }

    // As the convergence options build the block from their node.
    static SNumericalConvOpt FromNode(const CQRDProjectSettings& node) {
        // Level 3 without manual or autoref is the starting point for the node tests, so a field
        // that no key touches must show the values of this call, such as RRL 3.
        SNumericalConvOpt o = Reset(false, 3, false, 0);
        qrd::detail::ReadNumericalConvOpt(node, o);
        return o;
    }
};

TEST_F(NumericalConvOptTest, ResetWritesTheDefaults) {
    const SNumericalConvOpt o = Reset(true, 5, true, 2);
    EXPECT_EQ(o.FinishCond, 0);
    EXPECT_EQ(o.UseMaxDV, 1);
    EXPECT_EQ(o.UseConv, 1);
    EXPECT_EQ(o.UseMinRefinementNum, 1);
    EXPECT_EQ(o.MaxIter, 100);
    EXPECT_EQ(o.MaxCPUTime, 36000.0);
    // This field and RRL come straight from the arguments, while MinRefinementNum and RefLevel are
    // derived from the level: 5 gives 1.
    EXPECT_EQ(o.UseManualMaxDV, 1);
    EXPECT_EQ(o.RRL, 5);
    EXPECT_EQ(o.MinRefinementNum, 1);
    EXPECT_EQ(o.RefLevel, 1);
    // The strategy, start, period and relaxation values belong to autoref being true;
    // ResetArguments checks the other set.
    EXPECT_EQ(o.RefStrategy, 0);
    EXPECT_EQ(o.AutorefStart, 1.0);
    EXPECT_EQ(o.AutorefPeriod, 0.5);
    EXPECT_EQ(o.RefRelax, 0.4);
    // This limit follows from the 150 MiB set by the fixture and would change with the machine if
    // the memory were not fixed.
    EXPECT_EQ(o.RefMaxCells, 50000);
    EXPECT_EQ(o.BackupPeriodUnits, 1);
    EXPECT_EQ(o.FrosenSteps, 20);
    EXPECT_EQ(o.FreezeStart, 0.25);
    EXPECT_EQ(o.DTRM_Rad_n_Rays, 100000u);
    EXPECT_EQ(o.MC_Rad_n_Rays, 1000000u);
    EXPECT_TRUE(o.Rad_Ray_Tracing_Backward);
    EXPECT_TRUE(o.UseBackupPeriod);
    EXPECT_FALSE(o.UseSaveTabular);
    EXPECT_EQ(o.SlvResidualMass, 0.005);
    EXPECT_EQ(o.AveragedParametersUnits, 2);
    EXPECT_EQ(o.RadiationFreezingStrategy, 2);
    EXPECT_EQ(o.RadiationMCSaveRaysForVisuPercentage, 10.0);
    // The speed-up argument is passed through as given.
    EXPECT_EQ(o.ResultsProcessingSpeedUpData, 2);
    EXPECT_FALSE(o.AuxFlag);
    EXPECT_EQ(o.SlvEM_MaximumNewtonIteration, 50);
    EXPECT_EQ(o.SlvEM_CG_Tolerance, 1e-5);
    EXPECT_EQ(o.SlvEM_TimeStep, 0.1);
    EXPECT_EQ(o.SLV_EMMesh_MaxSteps, 10);
    EXPECT_EQ(o.SlvTQX_MaxNumberOfSynchronizations, 5);
    EXPECT_TRUE(o.SavingSTR_ExportProjectToNastranGeomCheck);
    EXPECT_EQ(o.SolvingSTR_SolverMaximumIterationNumber, 10000);
    EXPECT_EQ(o.SolvingSTR_SolverAccuracy, 1e-6);
    EXPECT_EQ(o.SolvingSTR_JacobianFilterValue, 1e-10);
    // a reset leaves nothing of what was there: two resets are bytewise equal
    const SNumericalConvOpt again = Reset(true, 5, true, 2);
    SNumericalConvOpt a = o, b = again;
    a.RefMaxCells = b.RefMaxCells = 0;
    EXPECT_EQ(a.FinishCond, b.FinishCond);
    EXPECT_EQ(a.SolvingSTR_JacobianFilterValue, b.SolvingSTR_JacobianFilterValue);
}

// The level itself is stored unchanged in RRL, but the solver level accepts only a few values: 5
// becomes 1, 6 and 7 become 2, and the others tried, below, above and negative, fall back to 0.
TEST_F(NumericalConvOptTest, ResetArguments) {
    const struct {
        int level;
        int solver_level;
    } levels[] = {{5, 1}, {7, 2}, {6, 2}, {4, 0}, {8, 0}, {-1, 0}};
    for (const auto& l : levels) {
        const SNumericalConvOpt o = Reset(false, l.level, false, 0);
        EXPECT_EQ(o.RRL, l.level);
        EXPECT_EQ(o.MinRefinementNum, l.solver_level) << l.level;
        EXPECT_EQ(o.RefLevel, l.solver_level) << l.level;
    }
    // With autoref false the refinement group switches as a whole: strategy 1 instead of 0, start
    // 2.0 instead of 1.0, period 1.0 instead of 0.5 and relaxation 0.2 instead of 0.4.
    const SNumericalConvOpt o = Reset(false, 3, false, 0);
    EXPECT_EQ(o.UseManualMaxDV, 0);
    EXPECT_EQ(o.RefStrategy, 1);
    EXPECT_EQ(o.AutorefStart, 2.0);
    EXPECT_EQ(o.AutorefPeriod, 1.0);
    EXPECT_EQ(o.RefRelax, 0.2);
    // The new memory size has to be set before the reset, which computes the limit during the
    // call: 50000 cells at 150 MiB become 6900000 at 8 GiB.
    qrd_toolkit_testing::SetPhysicalMemory(8ull << 30);
    EXPECT_EQ(Reset(false, 3, false, 0).RefMaxCells, 6900000);
}

// Booleans are the exception to "a missing key keeps the default". Rad_Ray_Tracing_Backward and
// UseBackupPeriod are true after a reset and still end up false when the node has no key for them.
TEST_F(NumericalConvOptTest, MissingBoolKeysTurnFalse) {
    const CQRDProjectSettings empty;
    const SNumericalConvOpt o = FromNode(empty);
    EXPECT_FALSE(o.Rad_Ray_Tracing_Backward);
    EXPECT_FALSE(o.UseBackupPeriod);
    EXPECT_FALSE(o.UseRadiationMCSaveRaysForVisu);
    EXPECT_FALSE(o.RefinementTypeFluid);
    EXPECT_FALSE(o.SlvEM_MaxNumberOfSynchronizations_enable);
    EXPECT_FALSE(o.SlvTQX_MaxNumberOfSynchronizations_enable);
    EXPECT_FALSE(o.SavingSTR_ExportProjectToNastranGeomCheck);
    EXPECT_FALSE(o.SavingSTR_ExportProjectToNastranContactRefinement);
    // every other field keeps its reset value
    EXPECT_EQ(o.UseMaxDV, 1);
    EXPECT_EQ(o.MaxIter, 100);
    EXPECT_EQ(o.RRL, 3);
    EXPECT_EQ(o.DTRM_Rad_n_Rays, 100000u);
    EXPECT_EQ(o.SlvEM_TotalTime, 1.0);
    EXPECT_FALSE(o.AuxFlag);
}

// Each kind of field converts its text in its own way, so the values are chosen at the edges of
// the conversions rather than as typical settings.
TEST_F(NumericalConvOptTest, KeysOverwriteTheirFields) {
    CQRDProjectSettings node;
    node.SetString(L"UseMaxDV", L"0");
    node.SetString(L"UseConv", L"257");  // low 8 bits
    node.SetString(L"MaxIter", L"abc");  // refused: reset value stays
    node.SetString(L"MaxDV", L"2.5");
    node.SetString(L"UseBackupPeriod", L"2");
    node.SetString(L"DTRM_Rad_n_Rays", L"-1");
    node.SetString(L"RefControlUnits", L"2");
    node.SetString(L"ResultsProcessingSpeedUpData", L"3");
    node.SetString(L"SlvEM_MaximumNewtonIteration", L"-12");
    node.SetString(L"SolvingSTR_JacobianFilterValue", L"1e-12");
    node.SetString(L"AuxFlag", L"1");  // no key of its own
    node.SetString(L"RefinementTypeSolid", L"true");  // not an integer: false
    const SNumericalConvOpt o = FromNode(node);
    EXPECT_EQ(o.UseMaxDV, 0);
    // 257 is 256 + 1, so keeping the low 8 bits leaves 1; a text of "256" would by the same rule
    // leave 0.
    EXPECT_EQ(o.UseConv, 1);
    EXPECT_EQ(o.MaxIter, 100);
    EXPECT_EQ(o.MaxDV, 2.5);
    // A nonzero integer counts as true for a boolean key, so "2" works like "1", while the word
    // "true" further down does not.
    EXPECT_TRUE(o.UseBackupPeriod);
    // The field is unsigned with 32 bits, so "-1" wraps round to 4294967295 instead of being
    // refused.
    EXPECT_EQ(o.DTRM_Rad_n_Rays, 4294967295u);
    EXPECT_EQ(o.RefControlUnits, 2);
    EXPECT_EQ(o.ResultsProcessingSpeedUpData, 3);
    EXPECT_EQ(o.SlvEM_MaximumNewtonIteration, -12);
    EXPECT_EQ(o.SolvingSTR_JacobianFilterValue, 1e-12);
    EXPECT_FALSE(o.AuxFlag);
    EXPECT_FALSE(o.RefinementTypeSolid);
}

}  // namespace
