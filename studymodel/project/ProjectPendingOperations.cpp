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

// --- Derived project queries -------------------------------------------------

int CProject::GetIsHumidityInProject(bool& /*value*/) { return Pending<int>(); }
int CProject::GetRadiationModel(int& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientFlowType(unsigned& /*value*/) { return Pending<int>(); }
int CProject::GetIsCavitationInProject(bool& /*value*/) { return Pending<int>(); }
int CProject::GetIsPorousInProject(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1227Flag(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1228Flag(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1304Flag(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1307Flag(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1313IsOne(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1314Value(double& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam999PathToFile(CQRDString& /*value*/) { return Pending<int>(); }
int CProject::GetIsParam1325InProject(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1360Flag(bool& /*value*/) { return Pending<int>(); }
int CProject::GetAmbientParam1362Settings(bool& /*enabled*/, double& /*value*/) {
    return Pending<int>();
}
bool CProject::GetFluidFlow() { return Pending<bool>(); }
bool CProject::GetIsFlowAnalysis() { return Pending<bool>(); }

// --- Fans, contact resistances and devices -----------------------------------


// --- Electrical and FEM features ---------------------------------------------


// --- 1DHT runs and averaging nodes -------------------------------------------


// --- Material conditions -----------------------------------------------------

int CProject::GetMaterialConditions(int /*geometryIndex*/,
                                    boost::shared_ptr<IQRDMaterialCondition>& /*condition*/) {
    return Pending<int>();
}

// --- Mesh, geometry and rotating frame ---------------------------------------

int CProject::GetBaseMeshSettings(SBaseMeshSettings& /*settings*/) { return Pending<int>(); }
int CProject::GetGeometry(boost::shared_array<QRDProjectProperties::Geometry>& /*records*/,
                          int& /*count*/) {
    return Pending<int>();
}

// --- Solar radiation and wavelengths -----------------------------------------

int CProject::GetWavelengthScopes(qrd_shared_array<double>& /*scopes*/, bool& /*flag*/) {
    return Pending<int>();
}

// --- Units, warnings and reference parameters --------------------------------
