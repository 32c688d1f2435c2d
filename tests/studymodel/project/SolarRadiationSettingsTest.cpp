/*
 * Checks three project readers: the solar radiation parameters, the satellite parameters and the
 * wavelength bands with their flag. Small helpers build attribute text, LoadedProject turns it
 * into a project, and the getter's status and outputs are compared with expected values. The
 * outputs mostly start with values the call should overwrite or, on failure, leave alone. The
 * readers treat bad input differently: the solar one falls back to a default direction, while the
 * satellite one stops at the first missing value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/IQRDProjectProperties.h"
#include "studymodel/project/ParameterTexts.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// Every output starts at 9 and the status at -1, values no test here expects, so a field the
// getter leaves unwritten cannot pass for a default.
struct Solar {
    int result = -1;
    double latitude = 9, date = 9, time = 9, zenith[3] = {9, 9, 9}, north[3] = {9, 9, 9};
    double angle = 9, cloudiness = 9, height = 9, turbidity = 9;
};

Solar CallSolar(const std::wstring& body) {
    Solar s;
    s.result = LoadedProject(body)->GetSolarRadiationParameters(
        s.latitude, s.date, s.time, s.zenith, s.north, s.angle, s.cloudiness, s.height,
        s.turbidity);
    return s;
}

// The status is 3, yet all outputs are written: zeros for the scalars, the x axis for the zenith
// and the y axis for north.
TEST(SolarRadiation, EmptyProjectGivesTheDefaultsAndFails) {
    const Solar s = CallSolar(L"");
    EXPECT_EQ(s.result, 3);
    const double scalars[] = {s.latitude,   s.date,   s.time,     s.angle,
                              s.cloudiness, s.height, s.turbidity};
    for (double v : scalars) EXPECT_EQ(v, 0.0);
    EXPECT_EQ(std::vector<double>(s.zenith, s.zenith + 3), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(std::vector<double>(s.north, s.north + 3), (std::vector<double>{0, 1, 0}));
}

TEST(SolarRadiation, ValuesAndDirectionsAreRead) {
    const Solar s = CallSolar(
        Attribute(L"SolarRadiation_Latitude", L"55.5") + Attribute(L"SolarRadiation_Date", L"2") +
        Attribute(L"SolarRadiation_Time", L"3") + Attribute(L"SolarRadiation_Angle", L"4") +
        Attribute(L"SolarRadiation_Cloudiness", L"0.25") +
        Attribute(L"SolarRadiation_HeightAboveSea", L"6") +
        Attribute(L"SolarRadiation_TurbidityFactor", L"7") +
        List(L"SolarRadiation_Zenith", {L"0", L"0", L"-1"}) +
        List(L"SolarRadiation_North", {L"1", L"2"}));
    // Success even though north has only two values; a direction of the wrong length does not fail
    // this reader.
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.latitude, 55.5);
    EXPECT_EQ(s.date, 2.0);
    EXPECT_EQ(s.time, 3.0);
    EXPECT_EQ(s.angle, 4.0);
    EXPECT_EQ(s.cloudiness, 0.25);
    EXPECT_EQ(s.height, 6.0);
    EXPECT_EQ(s.turbidity, 7.0);
    EXPECT_EQ(std::vector<double>(s.zenith, s.zenith + 3), (std::vector<double>{0, 0, -1}));
    // Two values are not a direction: the default stays.
    EXPECT_EQ(std::vector<double>(s.north, s.north + 3), (std::vector<double>{0, 1, 0}));
}

// The order is part of the contract: key i fills values[i]. Moving a key here breaks the check of
// 100 + i.
const wchar_t* const kValueKeys[21] = {L"SatelliteSolarRad_Planet_Mass",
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
                                       L"SatelliteSolarRad_Planet_BlackbodyTempDarkSide"};
// Position i fills types[i], expected as 10 + i, so this order matters in the same way.
const wchar_t* const kTypeKeys[6] = {L"SatelliteSolarRad_Planet_PosDefType",
                                     L"SatelliteSolarRad_Satellite_OrientationType",
                                     L"SatelliteSolarRad_Satellite_RefFirstVec",
                                     L"SatelliteSolarRad_Satellite_RefSecondVec",
                                     L"SatelliteSolarRad_Planet_BlackbodyTempSunlightSideType",
                                     L"SatelliteSolarRad_Planet_AtmosphereType"};

// Value i is 100 + i, type i is 10 + i; the key at skipValue is left out.
std::wstring Satellite(int skipValue,
                       const std::vector<std::wstring>& second = {L"4", L"5", L"6"}) {
    std::wstring body;
    // With skipValue at -1 no index matches and all 21 values are written.
    for (int i = 0; i < 21; ++i) {
        if (i != skipValue) body += Attribute(kValueKeys[i], std::to_wstring(100 + i));
    }
    body += List(L"SatelliteSolarRad_Satellite_FirstVec", {L"1", L"2", L"3"});
    body += List(L"SatelliteSolarRad_Satellite_SecondVec", second);
    for (int i = 0; i < 6; ++i) body += Attribute(kTypeKeys[i], std::to_wstring(10 + i));
    return body;
}

TEST(SatelliteSolarRadiation, AllValuesVectorsAndTypesAreRead) {
    double values[21] = {};
    double vectors[2][3] = {};
    int types[6] = {};
    ASSERT_EQ(LoadedProject(Satellite(-1))
                  ->GetSatelliteSolarRadParameters(values, vectors, types, 21, 2, 6),
              0);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(values[i], 100.0 + i) << i;
    // The six numbers run through both vectors: i = 4 is vectors[1][1], which holds 5.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(vectors[i / 3][i % 3], 1.0 + i) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(types[i], 10 + i) << i;
}

// The project text is complete, so the status 11 can only come from the counts.
TEST(SatelliteSolarRadiation, WrongCountsWriteNothing) {
    const auto project = LoadedProject(Satellite(-1));
    // The first three rows get one count wrong each, two too small and one too large; the last
    // shows that zero counts are refused as well.
    const int counts[][3] = {{20, 2, 6}, {21, 3, 6}, {21, 2, 5}, {0, 0, 0}};
    for (const auto& c : counts) {
        // The initializer sets the first element to -1 and the rest to 0, so only the first can
        // reveal a write.
        double values[21] = {-1};
        double vectors[2][3] = {{-1}};
        int types[6] = {-1};
        EXPECT_EQ(project->GetSatelliteSolarRadParameters(values, vectors, types, c[0], c[1], c[2]),
                  11);
        EXPECT_EQ(values[0], -1.0);
        EXPECT_EQ(vectors[0][0], -1.0);
        EXPECT_EQ(types[0], -1);
    }
}

// Key 5 is left out. Values before it are already stored when the read fails, so a caller must not
// use the outputs after status 3.
TEST(SatelliteSolarRadiation, AMissingValueStopsTheRead) {
    double values[21] = {};
    double vectors[2][3] = {};
    int types[6] = {};
    EXPECT_EQ(LoadedProject(Satellite(5))
                  ->GetSatelliteSolarRadParameters(values, vectors, types, 21, 2, 6),
              3);
    EXPECT_EQ(values[4], 104.0);
    // Key 6 is present in the text and would have given 106; the 0 shows that the read ended at
    // key 5.
    EXPECT_EQ(values[6], 0.0);
    EXPECT_EQ(types[0], 0);
}

TEST(SatelliteSolarRadiation, AShortVectorFails) {
    double values[21] = {};
    double vectors[2][3] = {};
    int types[6] = {};
    const int result = LoadedProject(Satellite(-1, {L"4", L"5"}))
                           ->GetSatelliteSolarRadParameters(values, vectors, types, 21, 2, 6);
    // A two-value vector is an error here, unlike the solar north direction. The types stay 0
    // because they are read after the vectors.
    EXPECT_EQ(result, 3);
    EXPECT_EQ(types[0], 0);
}

// The radiation switches that make the model 2 (spectral) or 1.
std::wstring Model(int model) {
    // Both attributes are needed: the "radiation off" case below shows that the flag stays false
    // when RadiationEnabled is 0.
    return Attribute(L"RadiationEnabled", L"1") +
           Attribute(L"RadiationModel", std::to_wstring(model));
}

std::wstring Spectrum(const std::wstring& enabled, const std::vector<std::wstring>& scopes) {
    return Attribute(L"EnableSpectrumDefinition", enabled) + List(L"WavelengthScopes", scopes);
}

// The flag is true when the spectrum switch is on, the model is 2 and parameter 1230 lies from 1
// up to but not including 2: 1.7 passes, 0.99 and 2 do not. With the flag true, a 1231 that is 0
// or missing empties the bands; otherwise they are returned whenever the switch is on. Missing
// bands give 3 but leave the flag true.
TEST(WavelengthScopes, TheFlagAndTheBands) {
    const std::vector<std::wstring> bands = {L"0.5", L"2", L"8"};
    const std::vector<double> read = {0.5, 2, 8};
    const struct {
        const char* label;
        std::wstring body;
        int result;
        bool flag;
        std::vector<double> scopes;
    } cases[] = {
        {"spectrum off",
         Spectrum(L"0", bands) + Model(2) + Ambient(L"", {{1230, L"1"}}),
         0,
         false,
         {}},
        {"switch missing", List(L"WavelengthScopes", bands), 3, false, {}},
        {"switch unreadable", Spectrum(L"on", bands), 3, false, {}},
        {"model 1", Spectrum(L"1", bands) + Model(1) + Ambient(L"", {{1230, L"1"}}), 0, false,
         read},
        {"radiation off",
         Spectrum(L"1", bands) + Attribute(L"RadiationEnabled", L"0") +
             Ambient(L"", {{1230, L"1"}}),
         0, false, read},
        {"1230 = 1.7, 1231 = 0",
         Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"1.7"}, {1231, L"0"}}),
         0,
         true,
         {}},
        {"1231 missing counts as 0",
         Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"1"}}),
         0,
         true,
         {}},
        {"1231 = 3", Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"1"}, {1231, L"3"}}),
         0, true, read},
        {"1231 NaN is not 0",
         Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"1"}, {1231, L"nan"}}), 0, true,
         read},
        {"1230 = 2", Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"2"}, {1231, L"0"}}),
         0, false, read},
        {"1230 = 0.99", Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"0.99"}}), 0,
         false, read},
        // Not 1, and never converted to int on the way.
        {"1230 NaN", Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"nan"}}), 0, false,
         read},
        {"1230 1e300", Spectrum(L"1", bands) + Model(2) + Ambient(L"", {{1230, L"1e300"}}), 0,
         false, read},
        {"1230 missing", Spectrum(L"1", bands) + Model(2) + Ambient(L""), 0, false, read},
        {"no ambient", Spectrum(L"1", bands) + Model(2), 0, false, read},
        // The flag still needs the spectrum switch on.
        {"spectrum off, 1230 = 1",
         Spectrum(L"0", bands) + Model(2) + Ambient(L"", {{1230, L"1"}}),
         0,
         false,
         {}},
        {"bands missing",
         Attribute(L"EnableSpectrumDefinition", L"1") + Model(2) +
             Ambient(L"", {{1230, L"1"}, {1231, L"1"}}),
         3,
         true,
         {}},
        {"bands unreadable", Spectrum(L"1", {L"1", L"x"}) + Model(1), 3, false, {}},
    };
    for (const auto& c : cases) {
        qrd_shared_array<double> scopes;
        // The call must replace the caller's content, so this -1 may not survive, not even in the
        // cases that fail or expect no bands.
        scopes.push_back(-1.0);
        // Starting from the opposite of the expected value proves that the call sets the flag in
        // every case, including those with status 3.
        bool flag = !c.flag;
        EXPECT_EQ(LoadedProject(c.body)->GetWavelengthScopes(scopes, flag), c.result) << c.label;
        EXPECT_EQ(flag, c.flag) << c.label;
        EXPECT_EQ(std::vector<double>(scopes.begin(), scopes.end()), c.scopes) << c.label;
    }
}

}  // namespace
