/*
 * Checks the flow feature classes in three stages: the default parameters each class starts with,
 * the interfaces each object answers, and the values read from a shared task file. The first stage
 * creates objects through factories that return the common CFeature base, so one table covers all
 * classes. The other two mostly work on objects handed out as an interface, and so see what a user
 * of that interface sees. Several getters run in a row on the same variables, which makes the
 * value a variable holds before a call part of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CAmbientParameters.h"
#include "features/CBoundaryCondition.h"
#include "features/CFan.h"
#include "features/CInitialCondition.h"
#include "features/CRadiationBC.h"
#include "features/CRegion.h"
#include "features/CSource.h"

namespace {

using flow_test::Answers;
using flow_test::Refuses;
using qrd_test::Param;
using qrd_test::ParamCollection;

// Returns the common base, so classes with nothing else in common can sit in one table.
typedef std::function<boost::shared_ptr<CFeature>(const CQRDProjectSettings&)> Factory;

// F must be constructible from a node and a geometry database. The database pointer is empty here,
// and the tests using these factories read parameters only.
template <class F>
Factory Make() {
    return [](const CQRDProjectSettings& node) -> boost::shared_ptr<CFeature> {
        return qrd_test::MakeFeature<F>(node, boost::shared_ptr<IQRDGeometryDatabase>());
    };
}

// The defaults field is the number of parameters a feature holds when its item node is empty. A
// class whose default set changes needs its row in Kinds() changed too.
struct Kind {
    const char* name;
    Factory make;
    std::size_t defaults;
};

// Built on first use and shared by the two tests that walk all classes. A class added here must
// hold types 999, 1037, 1039 and 1429 by default, since the first test looks them up for each row.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"ambient", Make<CAmbientParameters>(), 10},
        {"boundary condition", Make<CBoundaryCondition>(), 53},
        {"fan", Make<CFan>(), 10},
        {"initial condition", Make<CInitialCondition>(), 25},
        {"region", Make<CRegion>(), 25},
        {"rotating region", Make<CRotReg>(), 4},
        {"rotating-region feature", Make<CRotationRegionFeature>(), 4},
        {"surface source", Make<CSurfaceSource>(), 4},
        {"volume source", Make<CVolumeSource>(), 4},
        {"radiation condition", Make<CRadiationBC>(), 4},
        {"radiation source", Make<CRadiationSource>(), 4},
    };
    return kinds;
}

TEST(FlowFeatures, DefaultCountsPerClass) {
    const CQRDProjectSettings bare = flow_test::ItemOf(L"C", L"I", L"");
    for (const Kind& kind : Kinds()) {
        const auto feature = kind.make(bare);
        const auto keys = qrd_test::ParamKeys(*feature);
        // Where the count is 4, the four types looked up below are the whole set, so nothing else
        // can have slipped in.
        EXPECT_EQ(keys.size(), kind.defaults) << kind.name;
        // The four every parameter feature holds.
        for (const int type : {999, 1037, 1039, 1429}) {
            boost::shared_ptr<IQRDExcelParam> param;
            EXPECT_EQ(feature->FindExcelParam(type, param), 0) << kind.name << " " << type;
        }
        // Defaults sit under the empty sub id, which is what sets them apart from the parameter
        // with sub id z in the next test.
        for (const auto& key : keys) EXPECT_EQ(key.second, L"") << kind.name;
    }
}

// The task parameter has sub id z and the default has none, so the map could hold both under type
// 1037. The unchanged count shows that the type alone decides: a fan stays at 10 instead of
// growing to 11.
TEST(FlowFeatures, TaskFileParameterOfADefaultTypeWins) {
    // Type 1037 is in every default set; the task file's stands alone.
    const CQRDProjectSettings node =
        flow_test::ItemOf(L"C", L"I", ParamCollection({Param(1037, L"5", L"z")}));
    for (const Kind& kind : Kinds()) {
        const auto feature = kind.make(node);
        const auto keys = qrd_test::ParamKeys(*feature);
        EXPECT_EQ(keys.size(), kind.defaults) << kind.name;
        // Counts by type and ignores the sub id, so a default left next to the task's parameter
        // would give 2.
        EXPECT_EQ(std::count_if(keys.begin(), keys.end(),
                                [](const auto& key) { return key.first == 1037; }),
                  1)
            << kind.name;
        boost::shared_ptr<IQRDExcelParam> param;
        // ASSERT stops the test here, because param is dereferenced next. The lookup names no sub
        // id and still finds the entry stored under z.
        ASSERT_EQ(feature->FindExcelParam(1037, param), 0);
        double value = 0;
        param->GetValue(value);
        EXPECT_EQ(value, 5.0) << kind.name;
    }
}

// One type stands for each set: 1108 for the concentration parameters and 400 for the flow
// parameters. Rows with false matter as much as those with true, since they show that the class
// does not add a set it should lack.
TEST(FlowFeatures, SpecificSetsOnlyWhereTheClassRunsThem) {
    const CQRDProjectSettings bare = flow_test::ItemOf(L"C", L"I", L"");
    struct Row {
        const char* name;
        Factory make;
        bool concentration;  // 1108 and the rest
        bool flow;           // 0 = 101325, 400 = 293.2
    };
    const Row rows[] = {
        {"ambient", Make<CAmbientParameters>(), true, false},
        {"fan", Make<CFan>(), true, false},
        {"initial condition", Make<CInitialCondition>(), true, true},
        {"region", Make<CRegion>(), true, true},
        {"rotating-region feature", Make<CRotationRegionFeature>(), false, false},
        {"rotating region", Make<CRotReg>(), false, false},
    };
    for (const Row& row : rows) {
        const auto feature = row.make(bare);
        boost::shared_ptr<IQRDExcelParam> param;
        // The lookup result is turned into a bool first, so a set that is wrongly present fails
        // just like one that is missing.
        EXPECT_EQ(feature->FindExcelParam(1108, param) == 0, row.concentration) << row.name;
        EXPECT_EQ(feature->FindExcelParam(400, param) == 0, row.flow) << row.name;
        // The remaining checks read types 0 and 400, which belong to the flow set; here only the
        // initial condition and the region get that far.
        if (!row.flow) continue;
        double value = 0;
        ASSERT_EQ(feature->FindExcelParam(0, param), 0);
        param->GetValue(value);
        EXPECT_EQ(value, 101325.0) << row.name;
        ASSERT_EQ(feature->FindExcelParam(400, param), 0);
        param->GetValue(value);
        // The comparison is exact. 293.2 has no exact binary form, so the stored default must be
        // the same double as this literal.
        EXPECT_EQ(value, 293.2) << row.name;
    }
}

// --- interface query -------------------------------------------------------------

typedef qrd_task_file::IQRDFeature IF;
typedef IQRDParamCollFeature IP;
typedef IQRDConcCollFeature IC;

// Hands out an F built from an empty item as its interface I. The queries below then start from an
// interface pointer and not from the class.
template <class F, class I>
boost::shared_ptr<I> Bare() {
    return flow_test::HandOut<F, I>(flow_test::ItemOf(L"C", L"I", L""));
}

// Each block lists what an object must answer and what it must refuse. The refusals cover general
// interfaces such as IQRDFeature as well as those of related classes, so an interface added to a
// class by mistake shows up here.
TEST(FlowFeatures, QueryAnswersEachClassListOnly) {
    {
        // Puts the block's name into failure messages until the closing brace, which is why each
        // class has a scope of its own.
        SCOPED_TRACE("ambient");
        const auto ambient = Bare<CAmbientParameters, IQRDAmbientParameters>();
        const std::vector<flow_test::QueryExpectation> expected = {
            Answers<IQRDAmbientParameters>("ambient"), Answers<IQRDEDBRadiationPattern>("pattern"),
            Refuses<IF>("feature"), Refuses<IP>("param"), Refuses<IC>("conc"),
            Refuses<IQRDRadiationSource>("radiation source")};
        flow_test::CheckQueries(*ambient, expected);
        // The same answers from the pattern interface, and the same identity.
        boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
        ASSERT_EQ(qrd_test::Query(*ambient, pattern), 0);
        // The conversion goes through the pattern pointer, so the queries enter the object from
        // its second interface. Both entries must lead to the same answers.
        IQRDUnknown& fromPattern = *pattern;
        flow_test::CheckQueries(fromPattern, expected);
        // Two interface pointers belong to one object when their IQRDUnknown answers are equal,
        // the identity rule known from COM. Comparing the interface pointers themselves would not
        // do, as their addresses may differ.
        EXPECT_EQ(flow_test::Ask<IQRDUnknown>(fromPattern).identity,
                  flow_test::Ask<IQRDUnknown>(*ambient).identity);
        // IQRDUnknown is the ambient interface's own, not the pattern's.
        const IQRDUnknown* ambientUnknown = ambient.get();
        EXPECT_EQ(flow_test::Ask<IQRDUnknown>(fromPattern).identity, ambientUnknown);
        boost::shared_ptr<IQRDAmbientParameters> back;
        ASSERT_EQ(qrd_test::Query(fromPattern, back), 0);
        // Completes the round trip: from ambient to the pattern and back must end at the very same
        // pointer.
        EXPECT_EQ(back.get(), ambient.get());
    }
    {
        SCOPED_TRACE("radiation source");
        // Follows the ambient block: two interfaces answered, the same list checked from both, and
        // one identity. The radiation condition's interface is refused although the classes are
        // related by name.
        const auto source = Bare<CRadiationSource, IQRDRadiationSource>();
        const std::vector<flow_test::QueryExpectation> expected = {
            Answers<IQRDRadiationSource>("source"), Answers<IQRDEDBRadiationPattern>("pattern"),
            Refuses<IF>("feature"), Refuses<IP>("param"), Refuses<IQRDRadiationBC>("bc")};
        flow_test::CheckQueries(*source, expected);
        boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
        ASSERT_EQ(qrd_test::Query(*source, pattern), 0);
        IQRDUnknown& fromPattern = *pattern;
        flow_test::CheckQueries(fromPattern, expected);
        const IQRDUnknown* sourceUnknown = source.get();
        // The identity must be the IQRDUnknown reached through the radiation source interface,
        // even when the question is put to the pattern.
        EXPECT_EQ(flow_test::Ask<IQRDUnknown>(fromPattern).identity, sourceUnknown);
    }
    {
        SCOPED_TRACE("boundary condition");
        // The temporary shared pointer lives until the full expression ends, so the object
        // outlasts the check without a named variable.
        flow_test::CheckQueries(*Bare<CBoundaryCondition, IQRDBoundaryCondition>(),
                                {Answers<IQRDBoundaryCondition>("bc"), Refuses<IF>("feature"),
                                 Refuses<IP>("param"), Refuses<IC>("conc"),
                                 Refuses<IQRDFan>("fan")});
    }
    {
        SCOPED_TRACE("fan");
        // Fan and boundary condition refuse each other's interface, so a caller cannot mistake one
        // for the other.
        flow_test::CheckQueries(*Bare<CFan, IQRDFan>(),
                                {Answers<IQRDFan>("fan"), Refuses<IF>("feature"),
                                 Refuses<IP>("param"), Refuses<IC>("conc"),
                                 Refuses<IQRDBoundaryCondition>("bc")});
    }
    {
        SCOPED_TRACE("initial condition");
        flow_test::CheckQueries(*Bare<CInitialCondition, IQRDInitialCondition>(),
                                {Answers<IQRDInitialCondition>("ic"), Refuses<IF>("feature"),
                                 Refuses<IP>("param"), Refuses<IC>("conc"),
                                 Refuses<IQRDRegion>("region")});
    }
    {
        SCOPED_TRACE("region");
        // Region and initial condition have equally many defaults and both carry the flow set, yet
        // each refuses the other's interface.
        flow_test::CheckQueries(*Bare<CRegion, IQRDRegion>(),
                                {Answers<IQRDRegion>("region"),
                                 Refuses<IQRDInitialCondition>("ic"), Refuses<IF>("feature"),
                                 Refuses<IP>("param"), Refuses<IC>("conc")});
    }
    {
        SCOPED_TRACE("rotating region");
        flow_test::CheckQueries(*Bare<CRotReg, IQRDRotationRegion>(),
                                {Answers<IQRDRotationRegion>("rot"), Refuses<IF>("feature"),
                                 Refuses<IP>("param")});
    }
    {
        SCOPED_TRACE("rotating-region feature");
        // The one class in this test that answers IQRDParamCollFeature; the others refuse it. In
        // turn it refuses IQRDRotationRegion, which CRotReg answers.
        flow_test::CheckQueries(*Bare<CRotationRegionFeature, IP>(),
                                {Answers<IP>("param"), Refuses<IF>("feature"),
                                 Refuses<IC>("conc"), Refuses<IQRDRotationRegion>("rot")});
    }
    {
        SCOPED_TRACE("surface source");
        // A source answers the shared IQRDSource next to its own interface, but not that of the
        // other kind of source.
        const auto surface = Bare<CSurfaceSource, IQRDSurfaceSource>();
        const std::vector<flow_test::QueryExpectation> expected = {
            Answers<IQRDSource>("source"), Answers<IQRDSurfaceSource>("surface"),
            Refuses<IF>("feature"), Refuses<IP>("param"), Refuses<IQRDVolumeSource>("volume")};
        flow_test::CheckQueries(*surface, expected);
        boost::shared_ptr<IQRDSource> common;
        ASSERT_EQ(qrd_test::Query(*surface, common), 0);
        // Asks again from the shared interface, which must still lead back to the surface
        // interface.
        flow_test::CheckQueries(*common, expected);
        // IQRDUnknown goes through IQRDSource, the first of the list.
        const IQRDUnknown* viaSource = common.get();
        EXPECT_EQ(flow_test::Ask<IQRDUnknown>(*surface).identity, viaSource);
    }
    {
        SCOPED_TRACE("volume source");
        const auto volume = Bare<CVolumeSource, IQRDVolumeSource>();
        const std::vector<flow_test::QueryExpectation> expected = {
            Answers<IQRDSource>("source"), Answers<IQRDVolumeSource>("volume"),
            Refuses<IF>("feature"), Refuses<IP>("param"), Refuses<IQRDSurfaceSource>("surface")};
        // The surface list with the two kinds swapped, again checked from both interfaces.
        flow_test::CheckQueries(*volume, expected);
        boost::shared_ptr<IQRDSource> common;
        ASSERT_EQ(qrd_test::Query(*volume, common), 0);
        flow_test::CheckQueries(*common, expected);
    }
    {
        SCOPED_TRACE("radiation condition");
        flow_test::CheckQueries(*Bare<CRadiationBC, IQRDRadiationBC>(),
                                {Answers<IQRDRadiationBC>("bc"), Refuses<IF>("feature"),
                                 Refuses<IP>("param"), Refuses<IQRDRadiationSource>("source")});
    }
}

// The request asks for an interface that the plain query does answer, so the 2 comes from the Ex
// call itself and not from an unknown interface.
TEST(FlowFeatures, QueryExIsNeverAnswered) {
    const auto ambient = Bare<CAmbientParameters, IQRDAmbientParameters>();
    boost::shared_ptr<IQRDAmbientParameters> out;
    // The any holds the address of a typed shared pointer, so it carries both the wanted interface
    // and the place for the answer.
    boost::any request(&out);
    EXPECT_EQ(ambient->QueryInterfaceEx(request), 2);
    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    ASSERT_EQ(qrd_test::Query(*ambient, pattern), 0);
    // The pattern interface has its own way into the call, and it must refuse the same request
    // too.
    EXPECT_EQ(pattern->QueryInterfaceEx(request), 2);
    EXPECT_FALSE(out);
}

// --- the shared task file --------------------------------------------------------

class FlowTaskFile : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so each starts from a freshly loaded file.
    void SetUp() override { root_ = qrd_test::LoadTaskFile("flow_features.task"); }

    // Takes entry index of item inside the first entry of collection and hands it out as I. The
    // boundary conditions use indices 0 and 1; the others rely on the default 0.
    template <class F, class I>
    boost::shared_ptr<I> Item(const wchar_t* collection, const wchar_t* item, int index = 0) {
        return flow_test::HandOut<F, I>(qrd_test::ItemNode(root_, collection, item, index));
    }

    CQRDProjectSettings root_;
};

TEST_F(FlowTaskFile, AmbientParameters) {
    CQRDProjectSettings node;
    // This node sits directly under the root and not inside a collection, so Item cannot fetch it.
    ASSERT_TRUE(root_.GetChild(L"AmbientParameter", node, 0));
    const auto ambient = flow_test::HandOut<CAmbientParameters, IQRDAmbientParameters>(node);
    // The starting values differ from what the file should deliver, so a getter that writes
    // nothing is noticed. External keeps its 777 because that getter answers 12.
    int flowType = 0, wall = 0, external = 777;
    bool humidity = false, cavitation = true;
    CQRDString solid;
    EXPECT_EQ(ambient->GetFlowType(flowType), 0);
    EXPECT_EQ(flowType, 2);
    EXPECT_EQ(ambient->GetHumidityEnabled(humidity), 0);
    EXPECT_TRUE(humidity);
    EXPECT_EQ(ambient->GetWallConditions(wall), 0);
    EXPECT_EQ(wall, 4);
    EXPECT_EQ(ambient->GetExternalWallConditions(external), 12);
    EXPECT_EQ(external, 777);
    EXPECT_EQ(ambient->GetSolidSubUUID(solid), 0);
    EXPECT_EQ(solid, CQRDString(L"5A1D0000-0000-0000-0000-000000000001"));
    {
        // The capture spans this one call. The getter succeeds with false but leaves one log
        // record, which the size check pins down.
        qrd_test::LogCapture log;
        EXPECT_EQ(ambient->GetCavitationEnabled(cavitation), 0);
        EXPECT_FALSE(cavitation);
        EXPECT_EQ(log.Records().size(), 1u);
    }
    EXPECT_EQ(flow_test::PatternUuid(*ambient),
              (flow_test::Answer{0, L"AB000000-0000-0000-0000-0000000000CD"}));
    EXPECT_EQ(flow_test::PatternTable(*ambient), (flow_test::Answer{0, L"[0 90] [1 0.5]"}));
    // The file's 1002 stands instead of the default 200.
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(ambient->GetExcelParam(1002, param), 0);
    int value = 0;
    param->GetIntValue(value);
    EXPECT_EQ(value, 350);
}

TEST_F(FlowTaskFile, BoundaryConditions) {
    // Entries 0 and 1 of the same list are read in turn into the same variables, so the order of
    // the calls matters below.
    const auto inlet = Item<CBoundaryCondition, IQRDBoundaryCondition>(L"Features_BC", L"BC", 0);
    int priority = 0;
    bool flag = false;
    EXPECT_EQ(inlet->GetPriority(priority), 0);
    EXPECT_EQ(priority, 990);
    EXPECT_EQ(inlet->GetIsFlowOpening(flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(inlet->GetExcelParam1078Flag(flag), 0);
    EXPECT_TRUE(flag);
    // Set back to true so that the false expected next must come from the getter.
    flag = true;
    EXPECT_EQ(inlet->GetExcelParam1031Flag(flag), 0);
    EXPECT_FALSE(flag);

    const auto wall = Item<CBoundaryCondition, IQRDBoundaryCondition>(L"Features_BC", L"BC", 1);
    // Priority still holds 990 from the inlet, so the 0 can only have been written by this call.
    EXPECT_EQ(wall->GetPriority(priority), 0);
    EXPECT_EQ(priority, 0);
    EXPECT_EQ(wall->GetIsMovingWall(flag), 0);
    EXPECT_TRUE(flag);
    double frame[16];
    EXPECT_EQ(wall->GetMovingWallFrameOfRefXform(frame), 0);
    EXPECT_EQ(flow_test::NumbersText(frame), L"0.5 0.25 2 0 1 0 0 0 1 0 0 0 0 0 0 0");
    // Here code 12 comes with a changed output: flag was true after GetIsMovingWall and is now
    // false. A caller cannot count on 12 leaving the output alone, as RotateAxis does.
    EXPECT_EQ(wall->GetExcelParam1078Flag(flag), 12);
    EXPECT_FALSE(flag);

    // Built as the class itself and not handed out as an interface, in order to call the
    // GetFacesKeys that fills a std::vector. The region test below uses the form that fills a
    // shared array.
    const auto reader = qrd_test::MakeFeature<CBoundaryCondition>(
        qrd_test::ItemNode(root_, L"Features_BC", L"BC", 0),
        boost::shared_ptr<IQRDGeometryDatabase>());
    std::vector<int> keys;
    EXPECT_EQ(reader->GetFacesKeys(keys), 0);
    EXPECT_EQ(keys, (std::vector<int>{4, 8, 15}));
}

TEST_F(FlowTaskFile, FanAndRegions) {
    const auto fan = Item<CFan, IQRDFan>(L"Features_Fan", L"Fan");
    // The axis is a small number kept in a char: the file gives the value 2, not the character
    // '2'.
    char axis = 0;
    bool flag = false;
    CQRDString curve;
    EXPECT_EQ(fan->GetOutletRotateAxis(axis), 0);
    EXPECT_EQ(axis, 2);
    EXPECT_EQ(fan->GetExcelParam1018Flag(flag), 0);
    EXPECT_TRUE(flag);
    EXPECT_EQ(fan->GetFanCurveUUID(curve), 0);
    EXPECT_EQ(curve, CQRDString(L"FA000000-0000-0000-0000-000000000001"));

    const auto start =
        Item<CInitialCondition, IQRDInitialCondition>(L"InitialConditionsCollection",
                                                      L"InitialConditions");
    boost::shared_ptr<IQRDExcelParam> param;
    ASSERT_EQ(start->GetExcelParam(1, param), 0);
    double temperature = 0;
    param->GetValue(temperature);
    EXPECT_EQ(temperature, 310.0);
    // Initial condition and region have much in common, and this call tells which of the two an
    // object is.
    EXPECT_FALSE(start->IsRegion());

    const auto region = Item<CRegion, IQRDRegion>(L"RegionCollection", L"Region");
    int flowType = 0;
    EXPECT_EQ(region->GetFlowType(flowType), 0);
    EXPECT_EQ(flowType, 3);
    qrd_shared_array<CQRDString> substances;
    EXPECT_EQ(region->GetFluidSubstancesUUID(0, substances), 0);
    // Comparing the whole array as text checks the count, the order and the entries at once.
    EXPECT_EQ(flow_test::ArrayText(substances),
              L"[11000000-0000-0000-0000-000000000001 11000000-0000-0000-0000-000000000002]");
    qrd_shared_array<int32_t> faces;
    EXPECT_EQ(region->GetFacesKeys(faces), 0);
    EXPECT_EQ(flow_test::ArrayText(faces), L"[7 9]");
    EXPECT_TRUE(region->IsDisconnectedFromTopology());

    const auto rotor = Item<CRotReg, IQRDRotationRegion>(L"RotateRegionCollection",
                                                         L"RotateRegion");
    // Starts as seven zeros. The expected 1 to 7 are all different, so a skipped or swapped
    // setting shows.
    double settings[7] = {};
    EXPECT_EQ(rotor->GetRotateRegionSettings(settings), 0);
    EXPECT_EQ(flow_test::NumbersText(settings), L"1 2 3 4 5 6 7");
    _GUID guid{};
    EXPECT_EQ(rotor->GetGeomUUID(guid), 0);
    // Data1 holds the leading 32 bits and Data4[7] is the last byte, so both ends of the
    // identifier are checked. The structure started zeroed, so neither value can be left over.
    EXPECT_EQ(guid.Data1, 0x0000000Au);
    EXPECT_EQ(guid.Data4[7], 0x0B);
}

TEST_F(FlowTaskFile, SourcesAndRadiation) {
    const auto heater = Item<CSurfaceSource, IQRDSurfaceSource>(L"SurfaceSourceCollection",
                                                                L"SurfaceSource");
    int value = 0;
    EXPECT_EQ(heater->GetExcelParam1076Value(value), 0);
    EXPECT_EQ(value, 3);
    const auto chip =
        Item<CVolumeSource, IQRDVolumeSource>(L"VolumeSourceCollection", L"VolumeSource");
    // Replaces the 3 read from the heater, so the 0 below must have been written by this getter.
    value = 777;
    EXPECT_EQ(chip->GetExcelParam1076Value(value), 0);
    EXPECT_EQ(value, 0);

    const auto window = Item<CRadiationBC, IQRDRadiationBC>(L"RadiationBCCollection",
                                                            L"RadiationBC");
    CQRDString media;
    EXPECT_EQ(window->GetRadiationMedia(media), 0);
    EXPECT_EQ(media, CQRDString(L"Glass"));

    const auto lamp = Item<CRadiationSource, IQRDRadiationSource>(L"RadiationSourceCollection",
                                                                  L"RadiationSource");
    EXPECT_EQ(flow_test::PatternUuid(*lamp),
              (flow_test::Answer{0, L"AB000000-0000-0000-0000-0000000000EF"}));
    // A code other than 0 does not mean empty output here: 3 comes with two arrays of one entry
    // each, while the ambient table answered 0 with two entries each.
    EXPECT_EQ(flow_test::PatternTable(*lamp), (flow_test::Answer{3, L"[9] [8]"}));
}

}  // namespace
