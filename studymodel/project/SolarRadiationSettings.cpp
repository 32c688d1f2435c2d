// The settings of radiation from outside the model: the sun over a terrestrial
// site and the sun on a spacecraft, and the wavelength bands of a spectral
// definition, read from the root on every call.
#include <array>
#include <cmath>
#include <vector>

#include "features/CAmbientParameters.h"
#include "project/CProject.h"
#include "project/FeatureParameterValues.h"

namespace {

// A direction takes the list's converted values only when there are exactly three.
void ReadDirection(const CQRDProjectSettings& root, const wchar_t* key, double out[3]) {
    std::vector<double> values;
    // The result is not looked at; the size check decides, so three values count even if the call
    // reports a failure.
    root.GetDoubleList(key, values);
    // The caller's default stays in place: a zenith list of two values leaves (1, 0, 0).
    if (values.size() != 3) return;
    for (std::size_t i = 0; i < 3; ++i) out[i] = values[i];
}

// The strict counterpart of ReadDirection: an unreadable list or a count other than three is a
// failure, and out is left untouched in both cases.
bool ReadVector(const CQRDProjectSettings& root, const wchar_t* key, double out[3]) {
    std::vector<double> values;
    if (!root.GetDoubleList(key, values) || values.size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) out[i] = values[i];
    return true;
}

// These three must agree with the bounds 21, 2 and 6 in the signature of
// GetSatelliteSolarRadParameters. The language does not enforce those bounds, as array parameters
// are passed as pointers.
constexpr int kSatelliteValueCount = 21;
constexpr int kSatelliteVectorCount = 2;
constexpr int kSatelliteTypeCount = 6;

// Built once; a function-local static is initialised safely from any thread.
const std::array<const wchar_t*, kSatelliteValueCount>& SatelliteValueKeys() {
    // The order is the contract with the caller: key i fills values[i], so the albedo, nineteenth
    // in the list, goes to values[18]. Moving a key shifts what callers read, and an initialiser
    // with too few entries would still compile and leave null keys at the end.
    static const std::array<const wchar_t*, kSatelliteValueCount> keys = {
        L"SatelliteSolarRad_Planet_Mass",
        L"SatelliteSolarRad_Planet_Radius",
        L"SatelliteSolarRad_Planet_SemimajorAxis",
        L"SatelliteSolarRad_Planet_SolarDecination",
        L"SatelliteSolarRad_Planet_SunRightAscension",
        L"SatelliteSolarRad_Planet_Period",
        L"SatelliteSolarRad_Planet_CurrentTime",
        L"SatelliteSolarRad_Planet_MeanLongitude",
        L"SatelliteSolarRad_Planet_NorthPoleDeclination",
        L"SatelliteSolarRad_Planet_NorthPoleAscension",
        L"SatelliteSolarRad_Orbit_Eccentricity",
        L"SatelliteSolarRad_Orbit_SemimajorAxis",
        L"SatelliteSolarRad_Orbit_Inclination",
        L"SatelliteSolarRad_Orbit_LOTAN",
        L"SatelliteSolarRad_Orbit_PeriapsisArg",
        L"SatelliteSolarRad_Orbit_T0",
        L"SatelliteSolarRad_Satellite_T0",
        L"SatelliteSolarRad_Satellite_W",
        L"SatelliteSolarRad_Planet_Albedo",
        L"SatelliteSolarRad_Planet_BlackbodyTempSunlightSide",
        L"SatelliteSolarRad_Planet_BlackbodyTempDarkSide",
    };
    return keys;
}

// Key i fills types[i], from the position type in types[0] to the atmosphere type in types[5].
// They are kept apart from the value keys because they are read as integers.
constexpr std::array<const wchar_t*, kSatelliteTypeCount> kSatelliteTypeKeys = {
    L"SatelliteSolarRad_Planet_PosDefType",
    L"SatelliteSolarRad_Satellite_OrientationType",
    L"SatelliteSolarRad_Satellite_RefFirstVec",
    L"SatelliteSolarRad_Satellite_RefSecondVec",
    L"SatelliteSolarRad_Planet_BlackbodyTempSunlightSideType",
    L"SatelliteSolarRad_Planet_AtmosphereType",
};

}  // namespace

// Each output is set to a default before its key is read, so all of them are written even when
// keys are missing. Only the last read, the turbidity factor, decides the status: eOK does not
// prove that a latitude or a date was present, and on eFailed the other outputs have been filled
// all the same.
int CProject::GetSolarRadiationParameters(double& latitude, double& date, double& time,
                                          double zenith[3], double north[3], double& angle,
                                          double& cloudiness, double& heightAboveSea,
                                          double& turbidityFactor) {
    const CQRDProjectSettings& root = m_rootSettings;
    latitude = 0.0;
    root.GetDouble(L"SolarRadiation_Latitude", latitude);
    date = 0.0;
    root.GetDouble(L"SolarRadiation_Date", date);
    time = 0.0;
    root.GetDouble(L"SolarRadiation_Time", time);
    // The defaults are perpendicular, zenith along x and north along y. Each is replaced on its
    // own, with no check against the other.
    zenith[0] = 1.0;
    zenith[1] = 0.0;
    zenith[2] = 0.0;
    ReadDirection(root, L"SolarRadiation_Zenith", zenith);
    north[0] = 0.0;
    north[1] = 1.0;
    north[2] = 0.0;
    ReadDirection(root, L"SolarRadiation_North", north);
    angle = 0.0;
    root.GetDouble(L"SolarRadiation_Angle", angle);
    cloudiness = 0.0;
    root.GetDouble(L"SolarRadiation_Cloudiness", cloudiness);
    heightAboveSea = 0.0;
    root.GetDouble(L"SolarRadiation_HeightAboveSea", heightAboveSea);
    turbidityFactor = 0.0;
    return root.GetDouble(L"SolarRadiation_TurbidityFactor", turbidityFactor) ? eOK : eFailed;
}

// Has no defaults and stops at the first key that cannot be read, leaving what was written before
// it. If the sixth value key is missing, values[0] to values[4] are new while vectors and types
// are untouched, so the outputs are complete only on eOK.
int CProject::GetSatelliteSolarRadParameters(double values[21], double vectors[2][3], int types[6],
                                             int valueCount, int vectorCount, int typeCount) {
    // The counts must match exactly, so larger arrays are refused too, and nothing has been
    // written at this point.
    if (valueCount != kSatelliteValueCount || vectorCount != kSatelliteVectorCount ||
        typeCount != kSatelliteTypeCount) {
        return eBadArgument;
    }
    const CQRDProjectSettings& root = m_rootSettings;
    const auto& keys = SatelliteValueKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!root.GetDouble(keys[i], values[i])) return eFailed;
    }
    if (!ReadVector(root, L"SatelliteSolarRad_Satellite_FirstVec", vectors[0])) return eFailed;
    if (!ReadVector(root, L"SatelliteSolarRad_Satellite_SecondVec", vectors[1])) return eFailed;
    for (std::size_t i = 0; i < kSatelliteTypeKeys.size(); ++i) {
        if (!root.GetInt(kSatelliteTypeKeys[i], types[i])) return eFailed;
    }
    return eOK;
}

// Works in two stages: the list is read when the spectrum definition is enabled, then the ambient
// parameters set the flag and may empty the list. The status covers only the two reads from the
// root; a failure to get the model or the ambient parameters does not change it.
int CProject::GetWavelengthScopes(qrd_shared_array<double>& scopes, bool& flag) {
    scopes.clear();
    flag = false;
    bool enabled = false;
    bool ok = m_rootSettings.GetBool(L"EnableSpectrumDefinition", enabled);
    // An enabled definition without a readable list gives eFailed. With the definition disabled
    // the list is not read, and the status is that of the switch.
    if (enabled && ok) ok = m_rootSettings.GetDoubleArray(L"WavelengthScopes", scopes);
    int model = -1;
    GetRadiationModel(model);
    boost::shared_ptr<IQRDAmbientParameters> ambient;
    GetAmbientParameters(ambient);
    constexpr int kSpectralModel = 2;
    if (ambient && model == kSpectralModel) {
        using qrd::detail::FeatureParameter;
        using qrd::detail::ParameterValue;
        // Compared as a double: converting a NaN or an out-of-range value to
        // int is undefined.
        flag = std::trunc(ParameterValue(FeatureParameter(*ambient, 1230))) == 1.0 && enabled;
        const double bands = ParameterValue(FeatureParameter(*ambient, 1231));
        // With 1230 at 1, the definition enabled and 1231 at 0, a list that was read comes back
        // empty with the flag true. The comparison is exact, so 0.5 keeps the list; with the flag
        // false the list stays whatever 1231 holds.
        if (flag && bands == 0.0) scopes.clear();
    }
    return ok ? eOK : eFailed;
}
