/*
 * Checks the radiation boundary condition and the radiation source as read from task file
 * elements. Condition and Source wrap a body in its collection and hand out the public interface.
 * The tests then cover text getters, the rule for which parameter types exist, the radiation
 * pattern built from the source's own element, and the general feature operations that a source
 * shares with other parameter features.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CRadiationBC.h"

namespace {

using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Scalar;

boost::shared_ptr<IQRDRadiationBC> Condition(const std::wstring& body) {
    return flow_test::HandOut<CRadiationBC, IQRDRadiationBC>(
        flow_test::ItemOf(L"RadiationBCCollection", L"RadiationBC", body));
}

boost::shared_ptr<IQRDRadiationSource> Source(const std::wstring& body) {
    return flow_test::HandOut<CRadiationSource, IQRDRadiationSource>(
        flow_test::ItemOf(L"RadiationSourceCollection", L"RadiationSource", body));
}

TEST(RadiationBC, MediaText) {
    // The getter starts from "sentinel", so the absent row, with 12 and an empty text, shows that
    // the variable is cleared even on failure. A key that is present but empty gives 0 instead.
    const auto media = qrd_test::Reading<IQRDRadiationBC>(&IQRDRadiationBC::GetRadiationMedia,
                                                           CQRDString(L"sentinel"));
    const std::vector<flow_test::GetterCase<IQRDRadiationBC>> cases = {
        {"media", media, Scalar(L"RadiationMedia", L"Glass"), {0, L"Glass"}, L""},
        {"media empty", media, Scalar(L"RadiationMedia", L""), {0, L""}, L""},
        {"media absent", media, L"", {12, L""}, L""},
    };
    flow_test::CheckGetters<CRadiationBC, IQRDRadiationBC>(L"RadiationBCCollection",
                                                           L"RadiationBC", cases);
}

TEST(RadiationBC, HasExcelParamWhateverTheSubId) {
    // Only 5 and 1037 are stored, each with a third argument that the query does not mention and
    // that must not hide them.
    const auto bc = Condition(ParamCollection({Param(5, L"1", L"a"), Param(1037, L"1", L"b")}));
    struct Row {
        int type;
        bool has;
    };
    // 999, 1039 and 1429 are reported as present although the collection lacks them; types such as
    // 1108 and 1002 need a stored parameter.
    const Row rows[] = {{999, true}, {1037, true}, {1039, true}, {1429, true}, {5, true},
                        {0, false},  {1108, false}, {1002, false}, {-1, false}};
    for (const Row& row : rows) {
        // Starting from the opposite of the expected answer makes a call that writes nothing fail.
        bool has = !row.has;
        EXPECT_EQ(bc->HasExcelParam(row.type, has), 0) << row.type;
        EXPECT_EQ(has, row.has) << row.type;
    }
}

TEST(RadiationSource, PatternOfTheSourceElement) {
    // The table text is a flat list of values, each ended by a backslash. They are dealt out
    // alternately to two columns: 0, 1, 45, 0.7 becomes [0 45] and [1 0.7].
    const auto source = Source(Scalar(L"RadiationPatternUUID", L"{lamp}") +
                               Scalar(L"RadiationPatternTable", L"0\\1\\45\\0.7\\"));
    // Renaming the source must not disturb the pattern, which comes from its element.
    source->SetName(L"Renamed");
    EXPECT_EQ(flow_test::PatternUuid(*source), (flow_test::Answer{0, L"{lamp}"}));
    EXPECT_EQ(flow_test::PatternTable(*source), (flow_test::Answer{0, L"[0 45] [1 0.7]"}));
}

TEST(RadiationSource, WithoutTableGivesThreeAndStillAnswersQueries) {
    // Three values cannot be paired, so the table is refused with 3, the same result as for no
    // table at all.
    const auto broken = Source(Scalar(L"RadiationPatternTable", L"0\\1\\45\\"));
    EXPECT_EQ(flow_test::PatternTable(*broken).result, 3);

    const auto bare = Source(L"");
    EXPECT_EQ(flow_test::PatternTable(*bare), (flow_test::Answer{3, L"[9] [8]"}));
    EXPECT_EQ(flow_test::PatternUuid(*bare), (flow_test::Answer{3, L""}));
    boost::shared_ptr<IQRDEDBRadiationPattern> pattern;
    ASSERT_EQ(qrd_test::Query(*bare, pattern), 0);
    boost::shared_ptr<IQRDRadiationSource> again;
    // The way back from the pattern to the source must lead to the same object, not to a copy,
    // hence the pointer comparison.
    IQRDUnknown& fromPattern = *pattern;
    EXPECT_EQ(qrd_test::Query(fromPattern, again), 0);
    EXPECT_EQ(again.get(), bare.get());
}

TEST(RadiationSource, FeaturePartAsEveryParameterFeature) {
    const auto source = Source(Scalar(L"Name", L"Lamp") + ParamCollection({Param(1039, L"1")}));
    int priority = 0;
    EXPECT_EQ(source->GetPriority(priority), 0);
    EXPECT_EQ(priority, -1);
    CQRDString name;
    EXPECT_EQ(source->GetName(name), 1);
    EXPECT_EQ(name, CQRDString(L"Lamp"));
    boost::shared_ptr<IQRDExcelParam> param;
    EXPECT_EQ(source->GetExcelParam(1039, param), 0);
    // The flag getters are called on the class itself, so this object is made without going
    // through the interface.
    const auto object = qrd_test::MakeFeature<CRadiationSource>(
        flow_test::ItemOf(L"R", L"RadiationSource", ParamCollection({Param(1039, L"1")})),
        boost::shared_ptr<IQRDGeometryDatabase>());
    bool flag = false;
    EXPECT_EQ(object->GetExcelParam1039Flag(flag), 0);
    EXPECT_TRUE(flag);
    // The flag is still true from the call before, so the false expected here must have been
    // written by this one.
    EXPECT_EQ(object->GetExcelParam1429Flag(flag), 0);
    EXPECT_FALSE(flag);
}

}  // namespace
