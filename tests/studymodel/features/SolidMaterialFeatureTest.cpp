/*
 * Checks a solid material condition: the conductivity it finds for its material, its anisotropy
 * direction, its parameters and settings, and the bodies it covers. A Project builds the database
 * sections and one condition from the same task text, then keeps the feature and the interface
 * queried from it. For conductivity the condition's SolidSubUUID is looked up among the solids
 * first and among the boards only if no solid matches. Outputs start at sentinels, because several
 * reads return 0 even when they find nothing, and only the outputs or the log show it.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "studymodel/fakes/FakeProjectProperties.h"
#include "features/CSolidMaterialFeature.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::ItemNode;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::LogCapture;
using qrd_test::LogRecord;
using qrd_test::MakeFeature;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Query;
using qrd_test::Scalar;

// The condition points at kMaterial, while kOther is a valid GUID that must not match it. They
// differ in a single digit.
const wchar_t* const kMaterial = L"A3C62674-6A35-11D5-A8FC-00105A2E353F";
const wchar_t* const kOther = L"A3C62675-6A35-11D5-A8FC-00105A2E353F";

// A project with the database sections and one material condition.
struct Project {
    explicit Project(const std::wstring& condition, const std::wstring& sections = L"") {
        // The sections and the condition share one root, so the project passed to the condition
        // and the feature itself read the same task.
        const CQRDProjectSettings root = LoadTask(
            sections + Element(L"MaterialConditionCollection", 0,
                               Element(L"MaterialCondition", 0, condition)));
        project = boost::make_shared<FakeProjectProperties>(root);
        feature = MakeFeature<CSolidMaterialFeature>(
            ItemNode(root, L"MaterialConditionCollection", L"MaterialCondition"),
            boost::shared_ptr<IQRDGeometryDatabase>());
        // A fatal ASSERT cannot be used in a constructor, so a failed query is recorded here and
        // the test goes on.
        EXPECT_EQ(0, Query(*feature, condition_));
    }
    // Needs the query in the constructor to have succeeded, since the pointer is dereferenced
    // without a check.
    IQRDMaterialCondition& Condition() { return *condition_; }

    boost::shared_ptr<FakeProjectProperties> project;
    boost::shared_ptr<CSolidMaterialFeature> feature;
    boost::shared_ptr<IQRDMaterialCondition> condition_;
};

// The first solid is a decoy with another GUID and the value -99. A lookup that took the first
// entry without comparing GUIDs would return -99.
std::wstring Solids(const std::wstring& solid) {
    return Element(L"DB_Solids", 0,
                   Elements(L"Solid", {Scalar(L"GUID", kOther) + Scalar(L"HeatConValue", L"-99"),
                                       Scalar(L"GUID", kMaterial) + solid}));
}

// The board carries the same GUID as the material, so whether it is used depends only on the order
// of the lookup.
std::wstring PCBs(const std::wstring& pcb) {
    return Element(L"DB_PCBs", 0, Element(L"PCB", 0, Scalar(L"GUID", kMaterial) + pcb));
}

// Gathers the five outputs of one GetThermalConductivity call, so that a test can compare or print
// them together.
struct Conductivity {
    int type;
    double k1, k2, k3;
    bool found;
    // Compares doubles exactly. That suits the board rows, whose numbers are expected unchanged,
    // while the interpolated rows are compared with a tolerance instead.
    bool operator==(const Conductivity& o) const {
        return type == o.type && k1 == o.k1 && k2 == o.k2 && k3 == o.k3 && found == o.found;
    }
};
// Lets GoogleTest print the fields when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Conductivity& c) {
    return os << "type " << c.type << " k " << c.k1 << " " << c.k2 << " " << c.k3 << " found "
              << c.found;
}

Conductivity Ask(Project& p) {
    // Each number starts at a different value, so a result shows which slot was kept and which was
    // copied. A board without conductivities, for instance, gives -1, -2, -2: k3 took over k2's
    // value. The found flag starts true, so a false must have been written.
    Conductivity c{-5, -1, -2, -3, true};
    const boost::shared_ptr<IQRDProjectProperties> project = p.project;
    EXPECT_EQ(0, p.Condition().GetThermalConductivity(project, c.type, c.k1, c.k2, c.k3, c.found));
    return c;
}

TEST(SolidMaterial, ThermalConductivityOfTheSolid) {
    const std::wstring material = Scalar(L"SolidSubUUID", kMaterial);
    struct Case {
        const char* name;
        std::wstring solid;
        Conductivity expected;
    };
    // A table is a run of temperature and value pairs, read at 293.2, and it wins over the plain
    // value. Outside its range the nearest row counts. Type 0 and 1 use direction 1 for all three,
    // type 2 also reads direction 2 and repeats it for k3, and type 3 reads all three. A direction
    // without data takes the one before it, so "neither" ends as -1, -1, -1 and not -1, -2, -3.
    const Case cases[] = {
        // 10 + (20 - 10) / 100 * 20
        {"example", Scalar(L"ConductivityType", L"0") +
                        Scalar(L"HeatConTable", L"273.2\\10\\373.2\\20\\"),
         {0, 12.0, 12.0, 12.0, true}},
        {"above the table", Scalar(L"HeatConTable", L"300\\5\\400\\6\\"), {0, 5, 5, 5, true}},
        {"below the table", Scalar(L"HeatConTable", L"100\\1\\200\\2\\"), {0, 2, 2, 2, true}},
        {"one row above", Scalar(L"HeatConTable", L"400\\7\\"), {0, 7, 7, 7, true}},
        {"one row below", Scalar(L"HeatConTable", L"100\\7\\"), {0, 7, 7, 7, true}},
        // Repeated temperatures: the segment that holds 293.2 counts.
        {"step at the temperature",
         Scalar(L"HeatConTable", L"200\\1\\293.2\\5\\293.2\\9\\400\\10\\"), {0, 9, 9, 9, true}},
        // 7 + (8 - 7) / 50 * 43.2
        {"step below the temperature",
         Scalar(L"HeatConTable", L"200\\1\\250\\3\\250\\7\\300\\8\\"), {0, 7.864, 7.864, 7.864, true}},
        {"value without table", Scalar(L"HeatConValue", L"150"), {0, 150, 150, 150, true}},
        {"table before value",
         Scalar(L"HeatConValue", L"150") + Scalar(L"HeatConTable", L"273.2\\10\\373.2\\20\\"),
         {0, 12, 12, 12, true}},
        {"neither", L"", {0, -1, -1, -1, true}},
        {"type 1 ignores direction 2",
         Scalar(L"ConductivityType", L"1") + Scalar(L"HeatConValue", L"3") +
             Scalar(L"HeatConValue2", L"4"),
         {1, 3, 3, 3, true}},
        {"type 2 cascade",
         Scalar(L"ConductivityType", L"2") + Scalar(L"HeatConTable", L"273.2\\10\\373.2\\20\\") +
             Scalar(L"HeatConValue2", L"4") + Scalar(L"HeatConValue3", L"5"),
         {2, 12, 4, 4, true}},
        {"type 2 without direction 2",
         Scalar(L"ConductivityType", L"2") + Scalar(L"HeatConValue", L"3"), {2, 3, 3, 3, true}},
        {"type 2 table 2", Scalar(L"ConductivityType", L"2") + Scalar(L"HeatConValue", L"3") +
                               Scalar(L"HeatConTable2", L"0\\1\\1000\\2\\"),
         {2, 3, 1.2932, 1.2932, true}},
        {"type 3 all directions",
         Scalar(L"ConductivityType", L"3") + Scalar(L"HeatConValue", L"3") +
             Scalar(L"HeatConValue2", L"4") + Scalar(L"HeatConTable3", L"293.2\\6\\400\\8\\"),
         {3, 3, 4, 6, true}},
        {"type 3 without direction 3",
         Scalar(L"ConductivityType", L"3") + Scalar(L"HeatConValue", L"3") +
             Scalar(L"HeatConValue2", L"4"),
         {3, 3, 4, 4, true}},
        {"stored 4 reads as 3", Scalar(L"ConductivityType", L"4") + Scalar(L"HeatConValue3", L"9"),
         {3, -1, -1, 9, true}},
        {"other types count as 3", Scalar(L"ConductivityType", L"7"), {3, -1, -1, -1, true}},
        {"type not a number", Scalar(L"ConductivityType", L"x") + Scalar(L"HeatConValue", L"3") +
                                  Scalar(L"HeatConValue2", L"4"),
         {0, 3, 3, 3, true}},
    };
    for (const Case& c : cases) {
        // A board with the same GUID is present in every row. Had it been used, the type would be
        // 2 and k1 would be 1.
        Project p(material, Solids(c.solid) + PCBs(Scalar(L"EffectiveNormalConductivity", L"1")));
        const Conductivity got = Ask(p);
        EXPECT_EQ(c.expected.type, got.type) << c.name;
        // Interpolated values such as 7.864 carry rounding, hence the small tolerance.
        EXPECT_NEAR(c.expected.k1, got.k1, 1e-12) << c.name;
        EXPECT_NEAR(c.expected.k2, got.k2, 1e-12) << c.name;
        EXPECT_NEAR(c.expected.k3, got.k3, 1e-12) << c.name;
        EXPECT_TRUE(got.found) << c.name;
        // The project counts its board requests. Zero shows that the boards are not even asked for
        // once a solid matches, including a solid without any conductivity.
        EXPECT_EQ(0, p.project->pcbsCalls) << c.name;
    }
}

TEST(SolidMaterial, ThermalConductivityFallsBackToTheBoards) {
    const std::wstring material = Scalar(L"SolidSubUUID", kMaterial);
    // A solids section without the wanted material, so the search has to go on to the boards.
    const std::wstring otherSolid =
        Element(L"DB_Solids", 0, Element(L"Solid", 0, Scalar(L"GUID", kOther)));
    struct Case {
        const char* name;
        std::wstring condition;
        std::wstring sections;
        Conductivity expected;
    };
    // A board reports type 2, with the normal conductivity in k1 and the in-plane one in both k2
    // and k3. When nothing matches, the type and the three numbers stay as the caller had them and
    // only found changes, to false. A condition that names no material finds nothing even with a
    // board present.
    const Case cases[] = {
        {"board", material,
         otherSolid + PCBs(Scalar(L"EffectiveNormalConductivity", L"0.3") +
                           Scalar(L"EffectiveInPlaneConductivity", L"20")),
         {2, 0.3, 20, 20, true}},
        {"board without solids", material,
         PCBs(Scalar(L"EffectiveNormalConductivity", L"0.3") +
              Scalar(L"EffectiveInPlaneConductivity", L"20")),
         {2, 0.3, 20, 20, true}},
        {"board without conductivities", material, PCBs(L""), {2, -1, -2, -2, true}},
        {"nothing", material, otherSolid, {-5, -1, -2, -3, false}},
        {"no database", material, L"", {-5, -1, -2, -3, false}},
        {"no material", L"", otherSolid + PCBs(L""), {-5, -1, -2, -3, false}},
    };
    for (const Case& c : cases) {
        Project p(c.condition, c.sections);
        EXPECT_EQ(c.expected, Ask(p)) << c.name;
    }

    // Without a project nothing can be found.
    Project p(material, otherSolid);
    Conductivity c{-5, -1, -2, -3, true};
    // The result is 0 even here, so callers have to look at found and not at the return value.
    EXPECT_EQ(0, p.Condition().GetThermalConductivity({}, c.type, c.k1, c.k2, c.k3, c.found));
    EXPECT_EQ((Conductivity{-5, -1, -2, -3, false}), c);
}

TEST(SolidMaterial, MissingMaterialIsLogged) {
    Project p(L"", Solids(L""));
    // The capture starts after the project is built, so the list compared below covers only the
    // two calls that follow.
    LogCapture log;
    Ask(p);
    CQRDString uuid(L"sentinel");
    EXPECT_EQ(0, p.Condition().GetSolidSubUUID(uuid));
    EXPECT_EQ(L"", std::wstring(uuid.c_str()));
    // The same line is expected twice: once from the conductivity request in Ask and once from
    // GetSolidSubUUID, which also empties the text and still returns 0.
    const LogRecord line{2, L"Attribute SolidSubUUID was not found in task file"};
    EXPECT_EQ((std::vector<LogRecord>{line, line}), log.Records());
    EXPECT_TRUE(log.AllMarked());

    Project named(Scalar(L"SolidSubUUID", kOther));
    // Cleared after the second project is built, so anything logged while building it does not
    // count.
    log.Clear();
    EXPECT_EQ(0, named.Condition().GetSolidSubUUID(uuid));
    EXPECT_EQ(kOther, std::wstring(uuid.c_str()));
    EXPECT_TRUE(log.Records().empty());
}

TEST(SolidMaterial, InterpolateLinearStaysInsideItsRows) {
    const double xs[] = {0, 10, 20};
    const double ys[] = {1, 2, 4};
    // A null array or a count of zero gives 0.0, so that value can mean no data as well as a true
    // zero.
    EXPECT_EQ(0.0, CSolidMaterialFeature::InterpolateLinear(5, nullptr, ys, 3));
    EXPECT_EQ(0.0, CSolidMaterialFeature::InterpolateLinear(5, xs, nullptr, 3));
    EXPECT_EQ(0.0, CSolidMaterialFeature::InterpolateLinear(5, xs, ys, 0));
    EXPECT_EQ(1.0, CSolidMaterialFeature::InterpolateLinear(-5, xs, ys, 3));
    EXPECT_EQ(4.0, CSolidMaterialFeature::InterpolateLinear(25, xs, ys, 3));
    EXPECT_EQ(4.0, CSolidMaterialFeature::InterpolateLinear(20, xs, ys, 3));
    EXPECT_DOUBLE_EQ(1.5, CSolidMaterialFeature::InterpolateLinear(5, xs, ys, 3));
    // Between the rows (10, 2) and (20, 4), x = 15 lies halfway, so the result is 2 + (4 - 2) * 5
    // / 10 = 3. At x = 10, where two segments meet, the row's own value 2 comes back.
    EXPECT_DOUBLE_EQ(3.0, CSolidMaterialFeature::InterpolateLinear(15, xs, ys, 3));
    EXPECT_DOUBLE_EQ(2.0, CSolidMaterialFeature::InterpolateLinear(10, xs, ys, 3));
    // One row, whatever its temperature.
    EXPECT_EQ(2.0, CSolidMaterialFeature::InterpolateLinear(5, xs + 1, ys + 1, 1));
    // Moving both pointers by one leaves the single row (10, 2), which is asked from below with 5
    // and from above with 50.
    EXPECT_EQ(2.0, CSolidMaterialFeature::InterpolateLinear(50, xs + 1, ys + 1, 1));
}

TEST(SolidMaterial, AnisotropyDirection) {
    struct Case {
        const char* name;
        std::wstring body;
        std::wstring direction;
        bool found;
        int count;
    };
    // An empty list counts as found and clears the direction. An absent or unreadable one is not
    // found and leaves the caller's 9,9 in place, and the count is then the size of that kept
    // array, 2.
    const Case cases[] = {
        {"present", List(L"AnisotropyDirection", {L"0", L"0", L"1"}), L"0,0,1", true, 3},
        {"empty", List(L"AnisotropyDirection", {}), L"", true, 0},
        {"absent", L"", L"9,9", false, 2},
        {"not numbers", List(L"AnisotropyDirection", {L"1", L"y"}), L"9,9", false, 2},
    };
    for (const Case& c : cases) {
        Project p(c.body);
        qrd_shared_array<double> direction;
        direction.push_back(9);
        direction.push_back(9);
        qrd_shared_array<bool> found;
        // Three slots go in and exactly one is expected back, so the getter must set the size
        // itself.
        found.resize(3);
        int count = -1;
        EXPECT_EQ(0, p.Condition().GetAnisotropyDirection(0, direction, found, count)) << c.name;
        EXPECT_EQ(c.direction, Join(direction)) << c.name;
        // Fatal, because found[0] is read next.
        ASSERT_EQ(1u, found.size()) << c.name;
        EXPECT_EQ(c.found, found[0]) << c.name;
        EXPECT_EQ(c.count, count) << c.name;
    }
}

TEST(SolidMaterial, AbsorptionParameters) {
    struct Case {
        const char* name;
        std::wstring params;
        int result1313;
        bool isOne;
        int result1314;
        double value1314;
    };
    // The match with 1 has a tiny tolerance: 0.9999999999999999 is a different double, about
    // 1.1e-16 below 1, and still counts, while 1e-15 above does not. A parameter without a value
    // gives result 0, a missing one gives 1, and both write false or 0 to the output.
    const Case cases[] = {
        {"one", ParamCollection({Param(1313, L"1"), Param(1314, L"2.5")}), 0, true, 0, 2.5},
        {"one plus 1e-15", ParamCollection({Param(1313, L"1.000000000000001")}), 0, false, 1, 0},
        {"one minus half an ulp", ParamCollection({Param(1313, L"0.9999999999999999")}), 0, true,
         1, 0},
        {"no value", ParamCollection({Param(1313), Param(1314)}), 0, false, 0, 0},
        {"absent", L"", 1, false, 1, 0},
    };
    for (const Case& c : cases) {
        Project p(c.params);
        bool isOne = true;
        double value = -1;
        EXPECT_EQ(c.result1313, p.Condition().GetExcelParam1313IsOne(isOne)) << c.name;
        EXPECT_EQ(c.isOne, isOne) << c.name;
        EXPECT_EQ(c.result1314, p.Condition().GetExcelParam1314Value(value)) << c.name;
        EXPECT_EQ(c.value1314, value) << c.name;
    }
}

TEST(SolidMaterial, ScatterSettingsPointAndReserved) {
    struct Case {
        const char* name;
        std::wstring body;
        std::wstring bytes;
    };
    // YWJj is Base64 for "abc", hence 97,98,99. In the other rows the caller's 'x', code 120,
    // stays, and the result is still 0.
    const Case cases[] = {
        {"present", Scalar(L"MieScatterMaterial_settings_TAG", L"YWJj"), L"97,98,99"},
        {"absent", L"", L"120"},
        {"not Base64", Scalar(L"MieScatterMaterial_settings_TAG", L"@@"), L"120"},
    };
    for (const Case& c : cases) {
        Project p(c.body);
        qrd_shared_array<char> bytes;
        bytes.push_back('x');
        EXPECT_EQ(0, p.Condition().GetMieScatterMaterialSettings(bytes)) << c.name;
        // The bytes are turned into int so that they are compared as numbers and not as
        // characters.
        EXPECT_EQ(c.bytes, Join(bytes, [](char b) { return std::to_wstring(int(b)); })) << c.name;
    }

    // The point has four numbers, and a list that is not three long gives 0, 0, 0 rather than its
    // first three. The normal is read on its own and keeps its values.
    Project p(List(L"Point", {L"1", L"2", L"3", L"4"}) + List(L"Normal", {L"0", L"1", L"0"}));
    QRD3DPoint point{7, 7, 7}, normal{7, 7, 7};
    p.Condition().GetPointAndNormal(point, normal);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), (std::vector<double>{point.x, point.y, point.z}));
    EXPECT_EQ((std::vector<double>{0, 1, 0}), (std::vector<double>{normal.x, normal.y, normal.z}));

    bool reserved = true;
    EXPECT_EQ(0, p.Condition().Reserved0());
    EXPECT_EQ(0, p.Condition().Reserved2(reserved));
    EXPECT_FALSE(reserved);
    int priority = 5;
    EXPECT_EQ(0, p.Condition().GetPriority(priority));
    EXPECT_EQ(-1, priority);
    boost::shared_ptr<IQRDParamCollFeature> params;
    // Like the priority above, which is -1 for this feature, this is a fixed answer: the parameter
    // interface is not handed out.
    EXPECT_EQ(2, Query(*p.feature, params));
}

TEST(SolidMaterial, ContainsBody) {
    // The same GUID is listed in upper and lower case, and the search value is already parsed, so
    // the match is on the GUID and not on its text.
    Project p(List(L"BodiesIDs", {kMaterial, L"a3c62674-6a35-11d5-a8fc-00105a2e353f"}));
    EXPECT_TRUE(p.feature->ContainsBody(guid_utils::BuildGUIDFromString(kMaterial)));
    EXPECT_FALSE(p.feature->ContainsBody(guid_utils::BuildGUIDFromString(kOther)));
    // The null GUID is not contained as long as each listed text is a real GUID. The last project
    // below shows the other case.
    EXPECT_FALSE(p.feature->ContainsBody(_GUID{}));

    Project none(L"");
    EXPECT_FALSE(none.feature->ContainsBody(guid_utils::BuildGUIDFromString(kMaterial)));
    // A text that names no GUID stands for the null GUID.
    Project bad(List(L"BodiesIDs", {L"nope"}));
    EXPECT_TRUE(bad.feature->ContainsBody(_GUID{}));
}

}  // namespace
