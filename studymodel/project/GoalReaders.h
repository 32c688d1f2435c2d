#pragma once
// The analysis filter the goal readers apply.
#include "features/IQRDGoal.h"
#include "project/IQRDProjectProperties.h"

namespace qrd::detail {

// Kind 0 keeps every goal whose type reads, 1 the goals of the flow solver,
// 2 those of the structural analysis the project names or of the network
// solver; any other kind keeps none. A goal without a type never passes.
bool IsGoalForAnalysis(IQRDProjectProperties& project, const IQRDGoal& goal, int kind);

}  // namespace qrd::detail
