#pragma once
// The convergence options read from a task file's "ConvergenceOptions" node.
#include "features/IQRDConvergenceOptions_def_impl.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"

class CConvergenceOptions : public IQRDConvergenceOptions_def_impl,
                            public CQRDAPIBaseClass<CConvergenceOptions> {
public:
    // Copies what it needs out of the node and keeps no node.
    explicit CConvergenceOptions(const CQRDProjectSettings& node, bool mostDerived = true);

    int QueryInterface(boost::any& request) override;
};
