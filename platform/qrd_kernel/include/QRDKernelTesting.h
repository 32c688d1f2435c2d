#pragma once
// Hooks for tests only: make one step of the kernel's object chain fail.
#include "QRDKernelAPI.h"

namespace qrd_kernel_testing {

enum class Step {
    None,        // nothing fails
    Instance,    // QRDInstance returns an empty pointer
    Service,     // GetObjectService fills an empty pointer
    Factory,     // GetObjectFactory returns null
    Create,      // CreateObject fills an empty pointer
    Initialise,  // InitFromText returns false
    Query,       // the object answers no IQRD_NearAndFarField query (2)
    ItemList,    // GetItems returns false and appends nothing
};

// From now on that step fails, until another step (or Step::None) is set.
QRD_KERNEL_API void SetFailingStep(Step step);
QRD_KERNEL_API Step GetFailingStep();

}  // namespace qrd_kernel_testing
