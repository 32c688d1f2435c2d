/*
 * Checks surface and volume heat sources: the cached value of parameter 1076, the parameter and
 * frame getters they share, and the body list of a volume source. The value is read from the item
 * when the source is built, and later reads and writes go to that copy, while the parameter object
 * keeps the stored text. Tests that need only the interface build through Source, and those that
 * call class members use MakeFeature.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CSource.h"

namespace {

using qrd_test::Param;
using qrd_test::ParamCollection;

// Neither type can be deduced from the argument, so callers name both the feature class and the
// interface it is handed out as.
template <class F, class I>
boost::shared_ptr<I> Source(const std::wstring& body) {
    return flow_test::HandOut<F, I>(flow_test::ItemOf(L"Sources", L"Source", body));
}

TEST(HeatSource, Param1076IsCachedTruncatedAtConstruction) {
    struct Row {
        const char* name;
        std::wstring body;
        int cached;
    };
    // The fraction is cut towards zero, so 3.9 gives 3 and -2.5 gives -2, not -3. A missing
    // parameter, one without a value and one that is no number all give 0. A sub id does not hide
    // the parameter.
    const Row rows[] = {
        {"whole", ParamCollection({Param(1076, L"12")}), 12},
        {"fraction", ParamCollection({Param(1076, L"3.9")}), 3},
        {"negative", ParamCollection({Param(1076, L"-2.5")}), -2},
        {"no number", ParamCollection({Param(1076, L"x")}), 0},
        {"no value", ParamCollection({Param(1076)}), 0},
        {"sub id", ParamCollection({Param(1076, L"5", L"b")}), 5},
        {"none", L"", 0},
    };
    for (const Row& row : rows) {
        const auto surface = Source<CSurfaceSource, IQRDSurfaceSource>(row.body);
        const auto volume = Source<CVolumeSource, IQRDVolumeSource>(row.body);
        int value = 777;
        EXPECT_EQ(surface->GetExcelParam1076Value(value), 0) << row.name;
        EXPECT_EQ(value, row.cached) << row.name;
        // Reset, so that the volume source cannot pass on the value left by the surface source.
        value = 777;
        EXPECT_EQ(volume->GetExcelParam1076Value(value), 0) << row.name;
        EXPECT_EQ(value, row.cached) << row.name;
    }
}

TEST(HeatSource, SettingTheValueChangesTheCacheNotTheParameter) {
    const auto source =
        Source<CSurfaceSource, IQRDSurfaceSource>(ParamCollection({Param(1076, L"3.9")}));
    EXPECT_EQ(source->SetExcelParam1076Value(7), 0);
    int value = 0;
    EXPECT_EQ(source->GetExcelParam1076Value(value), 0);
    EXPECT_EQ(value, 7);
    boost::shared_ptr<IQRDExcelParam> param;
    // Fatal on failure, because param is dereferenced below.
    ASSERT_EQ(source->GetExcelParam(1076, param), 0);
    double stored = 0;
    param->GetValue(stored);
    // The set value 7 reached only the cache. The parameter still holds 3.9 with its fraction,
    // both as a number and as text.
    EXPECT_EQ(stored, 3.9);
    EXPECT_EQ(qrd_test::StoredText(param, L"ExcelParameterValue"), L"3.9");
}

TEST(HeatSource, FeatureSlotsThroughTheSourceInterface) {
    const std::wstring body =
        qrd_test::Scalar(L"RotateAxis", L"256") +
        qrd_test::List(L"FeatureFrameOfRefXform",
                       {L"0", L"1", L"0", L"-1", L"0", L"0", L"0", L"0", L"1", L"0", L"0", L"0",
                        L"4", L"5", L"6", L"1"}) +
        ParamCollection({Param(1037, L"1"), Param(12, L"2", L"a"), Param(12, L"3", L"b")});
    const auto source = Source<CVolumeSource, IQRDVolumeSource>(body);
    // The parameter getters are called through the base interface, as a caller that does not know
    // it has a source would do.
    const IQRDParamCollFeature& asParams = *source;
    bool flag = false;
    EXPECT_EQ(asParams.GetExcelParam1037Flag(flag), 0);
    EXPECT_TRUE(flag);
    // Stored in 8 bits: 256 does not rotate.
    flag = true;
    EXPECT_EQ(asParams.GetRotateAxis(flag), 0);
    EXPECT_FALSE(flag);
    double frame[16] = {};
    EXPECT_EQ(source->GetFeatureFrameOfRefXform(frame), 0);
    EXPECT_EQ(flow_test::NumbersText(frame), L"0 1 0 -1 0 0 0 0 1 0 0 0 4 5 6 1");
    boost::shared_ptr<IQRDExcelParam> param;
    // Type 12 occurs twice, and the sub id decides: "b" gives 3 where "a" would give 2.
    EXPECT_EQ(asParams.GetExcelParam(12, L"b", param), 0);
    double value = 0;
    param->GetValue(value);
    EXPECT_EQ(value, 3.0);
    // Two of the type: the type alone names neither, and the miss is logged.
    qrd_test::LogCapture log;
    EXPECT_EQ(asParams.GetExcelParam(12, param), 12);
    // The pointer still held the "b" parameter from the lookup above, so the miss has to reset it.
    EXPECT_FALSE(param);
    EXPECT_EQ(log.Records().size(), 1u);
    int priority = 0;
    EXPECT_EQ(source->GetPriority(priority), 0);
    EXPECT_EQ(priority, -1);
}

TEST(HeatSource, ClassOwnFlagsReadTheirParameters) {
    const auto source = qrd_test::MakeFeature<CSurfaceSource>(
        flow_test::ItemOf(L"Sources", L"Source", ParamCollection({Param(1039, L"1")})),
        boost::shared_ptr<IQRDGeometryDatabase>());
    bool flag = false;
    EXPECT_EQ(source->GetExcelParam1039Flag(flag), 0);
    EXPECT_TRUE(flag);
    // Parameter 1429 is absent, and the flag is still true from the line above, so the getter must
    // write false itself.
    EXPECT_EQ(source->GetExcelParam1429Flag(flag), 0);
    EXPECT_FALSE(flag);
}

TEST(HeatSource, VolumeBodiesAreCopyOnWrite) {
    const auto volume =
        qrd_test::MakeFeature<CVolumeSource>(flow_test::ItemOf(L"Sources", L"Source", L""),
                                             boost::shared_ptr<IQRDGeometryDatabase>());
    const boost::shared_ptr<IQRDVolumeSource> handed = volume;
    qrd_shared_array<_GUID> bodies;
    // One element is put in first to show that an unset body list empties the caller's array.
    bodies.push_back(_GUID{9, 0, 0, {}});
    handed->GetBodies(bodies);
    EXPECT_TRUE(bodies.empty());

    qrd_shared_array<_GUID> given;
    given.push_back(_GUID{1, 0, 0, {}});
    given.push_back(_GUID{2, 0, 0, {}});
    volume->SetBodies(given);
    // Changes the caller's array after it was handed over. The stored first body must stay 1.
    given[0].Data1 = 5;
    handed->GetBodies(bodies);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].Data1, 1u);
    // The other direction: a change to an array that was handed out must not reach the source, so
    // the next read still gives 2.
    bodies[1].Data1 = 6;
    qrd_shared_array<_GUID> again;
    handed->GetBodies(again);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].Data1, 2u);
}

}  // namespace
