// The process's system object, its one object service and that service's
// factory.
#include "QRDKernel.h"

#include <atomic>

#include "CNearAndFarField.h"
#include "KernelFaults.h"
#include "QRDKernelTesting.h"

namespace qrd_kernel::detail {
namespace {

using qrd_kernel_testing::Step;

std::atomic<Step> g_failingStep{Step::None};

class CObjectService final : public IQRDObjectService, private IQRDObjectFactory {
public:
    IQRDObjectFactory* GetObjectFactory() override {
        if (StepFails(Step::Factory)) return nullptr;
        return this;
    }

private:
    void CreateObject(boost::shared_ptr<IQRDKernelObject>& out, int typeCode) override {
        out.reset();
        if (StepFails(Step::Create) || typeCode != kQRDNearAndFarFieldObject) return;
        // Owned by a shared pointer from the start, so its weak self is set.
        out = boost::shared_ptr<CNearAndFarField>(new CNearAndFarField());
    }
};

class CSystem final : public IQRDSystem {
public:
    void GetObjectService(boost::shared_ptr<IQRDObjectService>& out) override {
        if (StepFails(Step::Service)) {
            out.reset();
            return;
        }
        out = m_service;
    }

private:
    const boost::shared_ptr<IQRDObjectService> m_service{new CObjectService()};
};

}  // namespace

bool StepFails(Step step) { return g_failingStep.load() == step; }

}  // namespace qrd_kernel::detail

boost::shared_ptr<IQRDSystem> QRDInstance() {
    using qrd_kernel::detail::StepFails;
    // Built once; a function-local static is initialised safely from any thread.
    static const boost::shared_ptr<IQRDSystem> system(new qrd_kernel::detail::CSystem());
    if (StepFails(qrd_kernel_testing::Step::Instance)) return {};
    return system;
}

namespace qrd_kernel_testing {

void SetFailingStep(Step step) { qrd_kernel::detail::g_failingStep.store(step); }

Step GetFailingStep() { return qrd_kernel::detail::g_failingStep.load(); }

}  // namespace qrd_kernel_testing
