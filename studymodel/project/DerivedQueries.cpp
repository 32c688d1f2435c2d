// Questions that combine root attributes, the ambient parameters, the regions
// and the porous features. Everything is worked out anew on every call; only
// the ambient parameters come from the project's per-load cache.
#include <boost/shared_ptr.hpp>
#include <cmath>
#include <limits>

#include "features/CAmbientParameters.h"
#include "features/CRegion.h"
#include "features/IQRDExcelParam.h"
#include "project/CProject.h"
#include "project/FeatureParameterValues.h"

using qrd::detail::FeatureParameter;
using qrd::detail::ParameterValue;

namespace {

// The ambient-parameter getters' status when the parameter (or the ambient
// parameters themselves) is missing.
constexpr int kAmbientParameterMissing = 1;

// The tolerance of the 1313, 1360 and 1362 tests, about 2.2e-16. A comparison with it is false for
// a NaN, so there a NaN reads as not set, the reverse of NonZero.
constexpr double kEps = std::numeric_limits<double>::epsilon();

typedef qrd_shared_array<boost::shared_ptr<IQRDRegion>> Regions;

// The regions as built without a geometry database; a failed read gives none.
Regions ReadRegions(IQRDProjectProperties& project, int* status = nullptr) {
    Regions regions;
    // status is optional because FlagInProject has no use for it, while GetIsParam1325InProject
    // needs it to tell a failed read from a project without regions.
    const int result = project.GetRegions(regions, boost::shared_ptr<IQRDGeometryDatabase>());
    if (status) *status = result;
    return regions;
}

// The ambient flag, else the first region that sets it.
template <typename AmbientFlag, typename RegionFlag>
bool FlagInProject(IQRDProjectProperties& project, AmbientFlag ambientFlag, RegionFlag regionFlag) {
    bool out = false;
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    // The flag getters' own results are dropped here and in the loop, so the false set beforehand
    // is the answer when a getter writes nothing.
    if (project.GetAmbientParameters(ambient) == eOK && ambient) ambientFlag(*ambient, out);
    // Returning here spares the regions from being built when the ambient flag already settles the
    // question.
    if (out) return true;
    for (const boost::shared_ptr<IQRDRegion>& region : ReadRegions(project)) {
        bool flag = false;
        if (region) regionFlag(*region, flag);
        if (flag) return true;
    }
    return false;
}

// Non-zero in the sense of the parameter flags: a NaN counts.
bool NonZero(double value) { return value != 0.0; }

}  // namespace

int CProject::GetIsHumidityInProject(bool& value) {
    value = FlagInProject(
        *this, [](const IQRDAmbientParameters& a, bool& f) { a.GetHumidityEnabled(f); },
        [](const IQRDRegion& r, bool& f) { r.GetHumidityEnabled(0, f); });
    return eOK;
}

int CProject::GetIsCavitationInProject(bool& value) {
    value = FlagInProject(
        *this, [](const IQRDAmbientParameters& a, bool& f) { a.GetCavitationEnabled(f); },
        [](const IQRDRegion& r, bool& f) { r.GetCavitationEnabled(f); });
    return eOK;
}

int CProject::GetIsPorousInProject(bool& value) {
    qrd_shared_array<boost::shared_ptr<IQRDPorousFeature>> features;
    qrd_shared_array<CQRDString> media;
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> bodies;
    // The status is dropped: the answer rests only on whether features came back filled. media and
    // bodies are there because the call demands them.
    GetPorousFeatures(boost::shared_ptr<IQRDGeometryDatabase>(), features, media, bodies);
    value = !features.empty();
    return eOK;
}

int CProject::GetIsParam1325InProject(bool& value) {
    constexpr int kType = 1325;
    // The answer starts as true so that the first non-zero value found can return at once. It
    // turns false in two places only: after a failed region read, and after a loop that found
    // nothing.
    value = true;
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    if (GetAmbientParameters(ambient) == eOK && ambient) {
        const boost::shared_ptr<IQRDExcelParam> param = FeatureParameter(*ambient, kType);
        if (param && NonZero(ParameterValue(param))) return eOK;
    }
    int status = eOK;
    const Regions regions = ReadRegions(*this, &status);
    // A failed region read is reported as "no" with eOK, not as an error. The ambient parameter
    // was tested first, so a non-zero value there gives true whatever the regions do.
    if (status != eOK) {
        value = false;
        return eOK;
    }
    for (const boost::shared_ptr<IQRDRegion>& region : regions) {
        if (!region) continue;
        const boost::shared_ptr<IQRDExcelParam> param = FeatureParameter(*region, kType);
        if (param && NonZero(ParameterValue(param))) return eOK;
    }
    value = false;
    return eOK;
}

int CProject::GetRadiationModel(int& value) {
    bool enabled = false;
    if (GetRadiationEnabled(enabled) != eOK) return eFailed;
    // Disabled radiation is a successful answer of -1, and the stored model is not looked at. With
    // radiation enabled, a missing "RadiationModel" gives eFailed instead.
    if (!enabled) {
        value = -1;
        return eOK;
    }
    return m_rootSettings.GetInt(L"RadiationModel", value) ? eOK : eFailed;
}

// The ambient getter reads a signed value; the unsigned output keeps its bits.
int CProject::GetAmbientFlowType(unsigned& value) {
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    if (GetAmbientParameters(ambient) != eOK || !ambient) return eFailed;
    // Seeded with the caller's value, so that if GetFlowType leaves its argument alone the caller
    // gets the same bits back. With 32-bit integers a flow type of -1 comes out as 4294967295.
    int flowType = static_cast<int>(value);
    const int result = ambient->GetFlowType(flowType);
    value = static_cast<unsigned>(flowType);
    return result;
}

namespace {

// The shared frame of the getters that answer 1 for a missing parameter:
// set runs only when the ambient parameter of the type exists.
template <typename Set>
int WithAmbientParameter(IQRDProjectProperties& project, int type, Set set) {
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    if (project.GetAmbientParameters(ambient) != eOK || !ambient) return kAmbientParameterMissing;
    const boost::shared_ptr<IQRDExcelParam> param = FeatureParameter(*ambient, type);
    if (!param) return kAmbientParameterMissing;
    set(*param);
    return eOK;
}

int AmbientFlag(IQRDProjectProperties& project, int type, bool& value) {
    // Cleared before the lookup, so a missing parameter gives false together with status 1, and a
    // caller that ignores the status still has a defined value.
    value = false;
    return WithAmbientParameter(project, type, [&value](const IQRDExcelParam& param) {
        double v = 0.0;
        param.GetValue(v);
        value = NonZero(v);
    });
}

}  // namespace

// These four differ only in the parameter type. The test is against exact zero, so 0.5 and -1 both
// give true.
int CProject::GetAmbientParam1227Flag(bool& value) { return AmbientFlag(*this, 1227, value); }
int CProject::GetAmbientParam1228Flag(bool& value) { return AmbientFlag(*this, 1228, value); }
int CProject::GetAmbientParam1304Flag(bool& value) { return AmbientFlag(*this, 1304, value); }
int CProject::GetAmbientParam1307Flag(bool& value) { return AmbientFlag(*this, 1307, value); }

int CProject::GetAmbientParam1313IsOne(bool& value) {
    value = false;
    return WithAmbientParameter(*this, 1313, [&value](const IQRDExcelParam& param) {
        double v = 0.0;
        param.GetValue(v);
        // The bound is strict: 1 + kEps differs from 1 by exactly kEps and fails, so in effect
        // only 1.0 and the double just below it pass.
        value = std::fabs(v - 1.0) < kEps;
    });
}

int CProject::GetAmbientParam1314Value(double& value) {
    value = 0.0;
    return WithAmbientParameter(*this, 1314,
                                [&value](const IQRDExcelParam& param) { param.GetValue(value); });
}

int CProject::GetAmbientParam999PathToFile(CQRDString& value) {
    value = CQRDString();
    return WithAmbientParameter(
        *this, 999, [&value](const IQRDExcelParam& param) { param.GetPathToFile(0, value); });
}

int CProject::GetAmbientParam1360Flag(bool& value) {
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    // Without ambient parameters the result is eOK and value keeps what the caller passed in, so
    // set it before the call. The getters built on WithAmbientParameter clear their output and
    // answer 1 instead.
    if (GetAmbientParameters(ambient) != eOK || !ambient) return eOK;
    value = std::fabs(ParameterValue(FeatureParameter(*ambient, 1360))) > kEps;
    return eOK;
}

// Parameter 1362 switches the setting on, 1364 must select mode 1, and only then is 1363 read as
// the value. Each early return leaves value at 0.0, so enabled can be true with a value of 0.0.
// The status is eOK on every path.
int CProject::GetAmbientParam1362Settings(bool& enabled, double& value) {
    enabled = false;
    value = 0.0;
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    if (GetAmbientParameters(ambient) != eOK || !ambient) return eOK;
    enabled = std::fabs(ParameterValue(FeatureParameter(*ambient, 1362))) > kEps;
    if (!enabled) return eOK;
    const boost::shared_ptr<IQRDExcelParam> mode = FeatureParameter(*ambient, 1364);
    // Compared as a double: converting a NaN or an out-of-range value to int
    // is undefined.
    if (!mode || std::trunc(ParameterValue(mode)) != 1.0) return eOK;
    const boost::shared_ptr<IQRDExcelParam> setting = FeatureParameter(*ambient, 1363);
    if (setting) value = ParameterValue(setting);
    return eOK;
}

bool CProject::GetFluidFlow() {
    bool fluidFlow = false;
    // A stored "FluidFlow" wins. Only without it is the answer derived, as the opposite of heat
    // transfer in solids only.
    if (m_rootSettings.GetBool(L"FluidFlow", fluidFlow)) return fluidFlow;
    bool solidsOnly = false;
    GetHeatTransferInSolidsOnly(solidsOnly);
    return !solidsOnly;
}

bool CProject::GetIsFlowAnalysis() {
    if (GetFEMAnalysisType() == 0) return true;
    bool fluidFlow = false;
    // Only the presence of "FluidFlow" counts here: without it the answer is false, although
    // GetFluidFlow could still derive true for the same root. When it is present, heat transfer
    // alone is enough, so a stored false can still give true.
    if (!m_rootSettings.GetBool(L"FluidFlow", fluidFlow)) return false;
    bool heatTransfer = false;
    GetHeatTransfer(heatTransfer);
    if (heatTransfer) return true;
    return GetFluidFlow();
}
