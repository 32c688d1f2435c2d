/*
 * Checks the getters of the tracer study, its initial condition, its wall condition and its two
 * sources. Nodes come either from the shared device data or from body text written in the case.
 * Most tests are tables: a loop turns each node into a feature through Handed, calls the getter on
 * preloaded outputs, and compares the result code and the outputs as text. The preloaded values
 * matter, because what a getter leaves behind on failure is part of what is pinned down. Here 0
 * means read, 3 missing or not convertible, and 12 a parameter that was not found.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../fakes/FakeGeometryDatabase.h"
#include "DeviceTestSupport.h"
#include "features/CTracerStudy.h"

namespace {

using qrd_test::Answer;
using qrd_test::AsText;
using qrd_test::DeviceItem;
using qrd_test::Getter;
using qrd_test::Handed;
using qrd_test::Ids;
using qrd_test::InlineItem;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::Scalar;

// A getter already tied to its class and its starting output, so that getters of different feature
// classes fit in one table. Given a node, it yields the result code with the output as text.
typedef std::function<Answer(const CQRDProjectSettings&)> Op;

// An item holding nothing but the given body, so a case can leave out or distort single keys; an
// empty body is the case where everything is missing.
CQRDProjectSettings Item(const std::wstring& body) { return InlineItem(L"C", L"I", body); }

// The study from the shared device data. Expected values such as start.fld, tracer-a and the
// maximum of 500 come from there, so a change to that data changes these tests.
CQRDProjectSettings Study() { return DeviceItem(L"TracerStudiesCollection", L"TracerStudy"); }

TEST(Tracer, TextGetters) {
    // The starting text of every getter below. The missing cases expect an empty text rather than
    // this one, so a failing text getter clears its output.
    const CQRDString text(L"sentinel");
    const CQRDProjectSettings empty = Item(L"");
    const CQRDProjectSettings wall =
        DeviceItem(L"TracerWallConditionCollection", L"TracerWallCondition");
    const CQRDProjectSettings source =
        DeviceItem(L"TracerSurfaceSourcesCollection", L"TracerSurfaceSource");
    const Op fld = Getter<CTracerStudy>(&IQRDTracerStudy::GetTracerStartFLD, text);
    const Op ic_parent = Getter<CTracerInitialCondition>(
        &IQRDTracerInitialCondition::GetParentTracerStudyUUID, text);
    const Op wall_parent =
        Getter<CTracerWallCondition>(&IQRDTracerWallCondition::GetParentTracerStudyUUID, text);
    const Op surface_tracer = Getter<CTracerSurfaceSource>(&IQRDTracerSource::GetTracerUUID, text);
    const Op surface_parent =
        Getter<CTracerSurfaceSource>(&IQRDTracerSource::GetParentTracerStudyUUID, text);
    const Op volume_tracer = Getter<CTracerVolumeSource>(&IQRDTracerSource::GetTracerUUID, text);
    const Op volume_parent =
        Getter<CTracerVolumeSource>(&IQRDTracerSource::GetParentTracerStudyUUID, text);
    qrd_test::CheckGetters({
        {"start field", fld, Study(), {0, L"start.fld"}},
        {"start field missing", fld, empty, {3, L""}},
        {"initial condition's study",
         ic_parent,
         Item(Scalar(L"ParentTracerStudyUUID", L"s")),
         {0, L"s"}},
        {"initial condition's study missing", ic_parent, empty, {3, L""}},
        {"wall's study", wall_parent, wall, {0, L"study"}},
        {"wall's study missing", wall_parent, empty, {3, L""}},
        {"surface source's tracer", surface_tracer, source, {0, L"tracer-a"}},
        {"surface source's tracer missing", surface_tracer, empty, {3, L""}},
        {"surface source's study", surface_parent, source, {0, L"study"}},
        {"surface source's study missing", surface_parent, empty, {3, L""}},
        {"volume source's tracer", volume_tracer, Item(Scalar(L"TracerUUID", L"t")), {0, L"t"}},
        {"volume source's study missing", volume_parent, empty, {3, L""}},
    });

    // Unlike the text getters, this one leaves its output alone on failure. The first call
    // replaces "old" instead of appending to it; the second gets the same array and returns 3, and
    // both names are still there.
    qrd_shared_array<CQRDString> tracers = qrd_test::Texts({L"old"});
    const boost::shared_ptr<IQRDTracerStudy> study = Handed<CTracerStudy, IQRDTracerStudy>(Study());
    EXPECT_EQ(study->GetTracersUUID(tracers), 0);
    EXPECT_EQ(Join(tracers), L"tracer-a tracer-b");
    EXPECT_EQ((Handed<CTracerStudy, IQRDTracerStudy>(empty)->GetTracersUUID(tracers)), 3);
    EXPECT_EQ(Join(tracers), L"tracer-a tracer-b");
}

// Puts every member into one line, so a single comparison also catches a member that changed
// unexpectedly. The order and the labels have to match the expected strings of the test below.
std::wstring OptionsText(const STracerSavingOptions& o) {
    return L"unit " + AsText(o.SavingUnit) + L", periodic " + AsText(o.PeriodicSavingOn) +
           L", moment " + AsText(o.SaveMomentOn) + L", period " + AsText(o.PeriodOfSaving) +
           L", start " + AsText(o.StartMoment) + L", moments " + Join(o.SaveMoments) +
           L", period it " + AsText(o.PeriodOfSavingIterations) + L", start it " +
           AsText(o.StartMomentIterations) + L", moments it " + Join(o.SaveMomentsIterations);
}

// The result is 0 exactly when the iteration moments were read. Every other member may be missing
// without an error, and may be filled although the call returns 3.
TEST(Tracer, SavingOptionsResultFollowsTheIterationMomentsAlone) {
    const std::wstring allButLast =
        Scalar(L"SavingUnit", L"2") + Scalar(L"PeriodicSavingOn", L"1") +
        Scalar(L"PeriodOfSaving", L"0.5") + Scalar(L"StartMoment", L"1.5") +
        Scalar(L"SaveMomentOn", L"1") + List(L"SaveMoments", {L"3", L"4"}) +
        Scalar(L"PeriodOfSavingIterations", L"10") + Scalar(L"StartMomentIterations", L"20");
    // The starting values set in the loop, as they print when the getter skips them.
    const std::wstring untouched =
        L"period 7.5, start 7.5, moments 9, period it 77, start it 77, moments it 9";
    // Ends just before the last list, so a case adds either the moments read ("30 40") or the kept
    // starting one ("9").
    const std::wstring filled =
        L"unit 2, periodic 1, moment 1, period 0.5, start 1.5, moments 3 4, period it 10, "
        L"start it 20, moments it ";
    const struct {
        const char* name;
        CQRDProjectSettings node;
        Answer expected;
    } cases[] = {
        {"shared file", Study(), {0, filled + L"30 40"}},
        // The unit is 0 and the flags false when absent; the rest stays.
        {"nothing", Item(L""), {3, L"unit 0, periodic 0, moment 0, " + untouched}},
        {"all but the iteration moments", Item(allButLast), {3, filled + L"9"}},
        {"only the iteration moments",
         Item(List(L"SaveMomentsIterations", {L"5"})),
         {0,
          L"unit 0, periodic 0, moment 0, period 7.5, start 7.5, moments 9, period it 77, "
          L"start it 77, moments it 5"}},
        // A list that does not convert is not copied.
        {"moments with a word",
         Item(List(L"SaveMoments", {L"1", L"x"}) + List(L"SaveMomentsIterations", {L"1", L"x"})),
         {3, L"unit 0, periodic 0, moment 0, " + untouched}},
    };
    for (const auto& c : cases) {
        // Built anew for each case so nothing carries over. The unit starts at 77 and the flags at
        // true, which makes their reset to 0 visible when the keys are absent.
        STracerSavingOptions options{77, true, true, 7.5, 7.5, {}, 77, 77, {}};
        // One old moment in each list tells replacing from appending: the full case expects "3 4",
        // not "9 3 4".
        options.SaveMoments.push_back(9.0);
        options.SaveMomentsIterations.push_back(9);
        const int result = Handed<CTracerStudy, IQRDTracerStudy>(c.node)->GetSavingOptions(options);
        EXPECT_EQ((Answer{result, OptionsText(options)}), c.expected) << c.name;
    }
}

// Same pattern as the saving options: MaxIteration alone decides the result. With both flags
// present but no maximum the call returns 3, yet the flags are filled in.
TEST(Tracer, FinishConditionsResultFollowsTheMaximumIterationAlone) {
    const struct {
        const char* name;
        CQRDProjectSettings node;
        Answer expected;
    } cases[] = {
        {"shared file", Study(), {0, L"1 1 500"}},
        {"nothing", Item(L""), {3, L"0 0 77"}},
        {"flags only",
         Item(Scalar(L"AutomaticFinish", L"1") + Scalar(L"MaxIterationFinish", L"1")),
         {3, L"1 1 77"}},
        {"maximum only", Item(Scalar(L"MaxIteration", L"5")), {0, L"0 0 5"}},
        {"maximum not an integer", Item(Scalar(L"MaxIteration", L"5.5")), {3, L"0 0 77"}},
    };
    for (const auto& c : cases) {
        // Flags start true and the maximum at 77, so "0 0 77" shows that absent flags are written
        // as false while a missing maximum, or one like 5.5, is not written at all.
        STracerFinishConditions conditions{true, true, 77};
        const int result =
            Handed<CTracerStudy, IQRDTracerStudy>(c.node)->GetFinishConditions(conditions);
        EXPECT_EQ((Answer{result, AsText(conditions.AutomaticFinish) + L" " +
                                      AsText(conditions.MaxIterationFinish) + L" " +
                                      AsText(conditions.MaxIteration)}),
                  c.expected)
            << c.name;
    }
}

// The wall's faces are taken as listed, repeats included, and the call returns 0 even without a
// list. A word cuts the list short: of 1, 2, x, 4 the first two remain, whereas the saving moments
// drop such a list whole.
TEST(Tracer, WallFacesKeepDuplicates) {
    const struct {
        const char* name;
        CQRDProjectSettings node;
        std::wstring expected;
    } cases[] = {
        {"shared file", DeviceItem(L"TracerWallConditionCollection", L"TracerWallCondition"),
         L"5 5 6"},
        {"absent", Item(L""), L""},
        {"a word ends the list", Item(List(L"Faces_Keys", {L"1", L"2", L"x", L"4"})), L"1 2"},
    };
    for (const auto& c : cases) {
        // Neither 8 nor 9 appears in an expected text, so the getter replaces the array, and an
        // absent list empties it.
        qrd_shared_array<int32_t> faces = Ids({8, 9});
        EXPECT_EQ(
            (Handed<CTracerWallCondition, IQRDTracerWallCondition>(c.node)->GetFacesKeys(faces)), 0)
            << c.name;
        EXPECT_EQ(Join(faces), c.expected) << c.name;
    }
}

// Contrasts with the wall: faces are distinct within one call, and they are added behind what the
// array already holds.
TEST(Tracer, SurfaceSourceFacesAreDistinctAndAppended) {
    const _GUID body = {0x20, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    const auto database = boost::make_shared<FakeGeometryDatabase>();
    FakeGeometryDatabase::Body b;
    // With the exclusions of withBody, 61 is dropped, 62 is present already from the face list,
    // and only 6 is added, which gives 5 62 6.
    b.faceIds = {6, 61, 62};
    database->AddBody(body, b);
    const CQRDProjectSettings shared =
        DeviceItem(L"TracerSurfaceSourcesCollection", L"TracerSurfaceSource");
    // A listed id is taken even when excluded; the body's excluded face is not.
    const CQRDProjectSettings withBody =
        Item(List(L"Faces_Keys", {L"5", L"62"}) + List(L"Excluded_Faces_Keys", {L"62", L"61"}) +
             List(L"BodiesIDs", {qrd_test::GuidText(body)}));
    // The two texts are the array after the first and the second call. Distinctness does not reach
    // across calls, so the second adds the same faces again. Without a database even listed faces
    // are not added, though the result stays 0.
    const struct {
        const char* name;
        CQRDProjectSettings node;
        boost::shared_ptr<IQRDGeometryDatabase> database;
        std::wstring once;
        std::wstring twice;
    } cases[] = {
        {"shared file", shared, database, L"0 5 6", L"0 5 6 5 6"},
        {"with a body", withBody, database, L"0 5 62 6", L"0 5 62 6 5 62 6"},
        {"no database", shared, nullptr, L"0", L"0"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<IQRDTracerSurfaceSource> source =
            Handed<CTracerSurfaceSource, IQRDTracerSurfaceSource>(c.node, c.database);
        qrd_shared_array<int32_t> ids = Ids({0});
        EXPECT_EQ(source->GetFaceIds(ids), 0) << c.name;
        EXPECT_EQ(Join(ids), c.once) << c.name;
        EXPECT_EQ(source->GetFaceIds(ids), 0) << c.name;
        EXPECT_EQ(Join(ids), c.twice) << c.name;
    }
}

// The feature slots of both sources are served by the shared source base.
TEST(Tracer, SourceFeatureSlots) {
    // Has to exist before the lookups, since the record count at the end covers everything logged
    // from here on.
    qrd_test::LogCapture log;
    const std::wstring body = Scalar(L"RotateAxis", L"257") + Scalar(L"Name", L"src") +
                              qrd_test::ParamCollection({qrd_test::Param(1037, L"1", L"a"),
                                                         qrd_test::Param(7, L"2", L"b")});
    CQRDProjectSettings node = Item(body);
    // Sixteen values from 1 to 16, so the last element being 16 shows that the whole matrix was
    // copied in order.
    node.SetDoubleArray(L"FeatureFrameOfRefXform", [&] {
        qrd_shared_array<double> values;
        for (int i = 1; i <= 16; ++i) values.push_back(i);
        return values;
    }());
    const boost::shared_ptr<IQRDTracerSource> sources[] = {
        Handed<CTracerSurfaceSource, IQRDTracerSource>(node),
        Handed<CTracerVolumeSource, IQRDTracerSource>(node),
    };
    for (const boost::shared_ptr<IQRDTracerSource>& source : sources) {
        bool flag = false;
        EXPECT_EQ(source->GetRotateAxis(flag), 0);
        EXPECT_TRUE(flag);  // 257 keeps 1 in its low byte
        EXPECT_EQ(source->GetExcelParam1037Flag(flag), 0);
        EXPECT_TRUE(flag);
        double xform[16] = {};
        EXPECT_EQ(source->GetFeatureFrameOfRefXform(xform), 0);
        EXPECT_EQ(xform[15], 16.0);
        boost::shared_ptr<IQRDExcelParam> param;
        EXPECT_EQ(source->GetExcelParam(7, param), 0);  // the only one of its type
        EXPECT_TRUE(param);
        // The pointer still holds the parameter found just before, so its being empty afterwards
        // shows that a miss resets the output.
        EXPECT_EQ(source->GetExcelParam(7, L"c", param), 12);
        EXPECT_FALSE(param);
        EXPECT_EQ(source->GetExcelParam(7, L"b", param), 0);
        EXPECT_TRUE(param);
    }
    // Two records in all also means that the successful lookups logged nothing.
    EXPECT_EQ(log.Records().size(), 2u);  // one miss per source
    // These two flags are asked of the class itself. The node has no parameter 1039 or 1429, and
    // that is not an error: the result is 0 and the flag false.
    const boost::shared_ptr<CTracerSurfaceSource> surface =
        qrd_test::MakeFeature<CTracerSurfaceSource>(node, nullptr);
    bool flag = true;
    EXPECT_EQ(surface->GetExcelParam1039Flag(flag), 0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(surface->GetExcelParam1429Flag(flag), 0);
    EXPECT_FALSE(flag);
}

}  // namespace
