// The operations whose readers are still to come. Each answers through one
// shared body: 14 where the result is a status, else the empty value of its
// type. The two reserved places keep the body for good.
#include <type_traits>

#include "project/CProject.h"

namespace {

template <typename R>
R Pending() {
    if constexpr (std::is_same_v<R, int>) {
        return eNotImplemented;
    } else {
        return R{};
    }
}

}  // namespace

// --- Reserved places of the table --------------------------------------------

int CProject::ReservedOperation1() { return Pending<int>(); }
int CProject::ReservedOperation2() { return Pending<int>(); }

// --- Fans, contact resistances and devices -----------------------------------


// --- Electrical and FEM features ---------------------------------------------


// --- 1DHT runs and averaging nodes -------------------------------------------


// --- Units, warnings and reference parameters --------------------------------


// --- 1D network, FMU co-simulation and particle study ------------------------

SOneDNetworkTexts CProject::GetOneDElementsNetwork() { return Pending<SOneDNetworkTexts>(); }
int CProject::GetFMURelations(qrd_shared_array<fmu_cosimulation::relation>& /*relations*/) {
    return Pending<int>();
}
int CProject::GetFMUs(qrd_shared_array<fmu_cosimulation::info>& /*fmus*/) { return Pending<int>(); }
int CProject::GetParticleStudyBinary(qrd_shared_array<char>& /*data*/) { return Pending<int>(); }

// --- Electromagnetic settings and exports ------------------------------------

int CProject::GetNearAndFarFieldItems(qrd_shared_array<qrd_rpr::SNearAndFarFieldItem>& /*items*/) {
    return Pending<int>();
}
boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField> CProject::GetNearAndFarField() {
    return Pending<boost::shared_ptr<qrd_rpr::IQRD_NearAndFarField>>();
}

