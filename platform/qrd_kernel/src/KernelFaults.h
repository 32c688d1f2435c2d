#pragma once
// The step a test asked to fail (QRDKernelTesting.h).
#include "QRDKernelTesting.h"

namespace qrd_kernel::detail {

bool StepFails(qrd_kernel_testing::Step step);

}  // namespace qrd_kernel::detail
