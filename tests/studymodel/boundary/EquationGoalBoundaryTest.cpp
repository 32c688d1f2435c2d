#include <gtest/gtest.h>

#include "features/QRDLoadingFromConfig.h"
#include "studymodel/fakes/FakeHostSettings.h"

namespace {

// A host holds no node of the model: its own settings and null both give
// nothing, and its settings are left as they were.
TEST(EquationGoalBoundary, HostSettingsGiveNoGoal) {
    FakeHostSettings host;
    host.SetString(L"Formula", CQRDString(L"{a}+1"));
    EXPECT_FALSE(QRDLoadingFromConfig::LoadEquationGoal(nullptr, {}));
    EXPECT_FALSE(QRDLoadingFromConfig::LoadEquationGoal(&host, {}));
    EXPECT_EQ(host.written.size(), 1u);
}

}  // namespace
