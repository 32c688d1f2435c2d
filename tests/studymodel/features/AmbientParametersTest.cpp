/*
 * Checks the ambient parameters' getters against small task texts. A test builds an element body,
 * hands it out as the interface, and compares the result code, the output and what was logged.
 * Outputs start from sentinel values, which tells a getter that writes a default from one that
 * leaves its output alone. The remaining tests cover repeated logging, the radiation pattern reads
 * and the operations inherited from the feature.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CAmbientParameters.h"

namespace {

using flow_test::Answer;
using flow_test::GetterCase;
using flow_test::NotFound;
using qrd_test::Scalar;

typedef IQRDAmbientParameters IA;
typedef GetterCase<IA> Case;

boost::shared_ptr<IA> Ambient(const std::wstring& body) {
    return flow_test::HandOut<CAmbientParameters, IA>(
        flow_test::ItemOf(L"Ambient", L"AmbientParameter", body));
}

// Out is deduced from both the getter and the sentinel, so the two must agree exactly. That is why
// text getters are given a CQRDString and not a bare literal.
template <class Out>
std::function<Answer(const IA&)> Get(int (IA::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<IA>(op, sentinel);
}

TEST(AmbientParameters, GettersReplaceAndLogWhatIsMissing) {
    const auto flow = Get(&IA::GetFlowType, 777);
    // The flag sentinels are true because a missing flag has to come back as false; a getter that
    // wrote nothing would show 1.
    const auto cavitation = Get(&IA::GetCavitationEnabled, true);
    const auto humidity = Get(&IA::GetHumidityEnabled, true);
    const auto particles = Get(&IA::GetUseParticles, true);
    const auto wall = Get(&IA::GetWallConditions, 777);
    const auto external = Get(&IA::GetExternalWallConditions, 777);
    const auto solid = Get(&IA::GetSolidSubUUID, CQRDString(L"sentinel"));
    const auto outer = Get(&IA::GetDefaultOuterRadiationSurfaceUUID, CQRDString(L"sentinel"));
    const auto media = Get(&IA::GetDefaultRadiationMediaUUID, CQRDString(L"sentinel"));
    // Flow type, flags and texts answer 0 even when the attribute is missing, so the log entry is
    // the only sign of it. For example, FlowType "x" gives result 0 and value 1, just as an absent
    // one does, while UseParticles "2" reads as true without an entry.
    const std::vector<Case> cases = {
        {"flow type", flow, Scalar(L"FlowType", L"2"), {0, L"2"}, L""},
        {"flow type negative", flow, Scalar(L"FlowType", L"-3"), {0, L"-3"}, L""},
        {"flow type absent", flow, L"", {0, L"1"}, NotFound(L"FlowType")},
        {"flow type no number", flow, Scalar(L"FlowType", L"x"), {0, L"1"}, NotFound(L"FlowType")},
        {"cavitation", cavitation, Scalar(L"CavitationEnabled", L"1"), {0, L"1"}, L""},
        {"cavitation off", cavitation, Scalar(L"CavitationEnabled", L"0"), {0, L"0"}, L""},
        {"cavitation absent", cavitation, L"", {0, L"0"}, NotFound(L"CavitationEnabled")},
        {"humidity absent", humidity, L"", {0, L"0"}, NotFound(L"HumidityEnabled")},
        {"humidity text", humidity, Scalar(L"HumidityEnabled", L"yes"), {0, L"0"},
         NotFound(L"HumidityEnabled")},
        {"particles two", particles, Scalar(L"UseParticles", L"2"), {0, L"1"}, L""},
        {"particles absent", particles, L"", {0, L"0"}, NotFound(L"UseParticles")},
        // The wall conditions fail silently and leave the output alone.
        {"wall", wall, Scalar(L"WallConditions", L"4"), {0, L"4"}, L""},
        {"wall absent", wall, L"", {12, L"777"}, L""},
        {"wall no number", wall, Scalar(L"WallConditions", L"4.5"), {12, L"777"}, L""},
        {"external", external, Scalar(L"ExternalWallConditions", L"-1"), {0, L"-1"}, L""},
        {"external absent", external, L"", {12, L"777"}, L""},
        // Texts are emptied when missing.
        {"solid", solid, Scalar(L"SolidSubUUID", L"{s}"), {0, L"{s}"}, L""},
        {"solid absent", solid, L"", {0, L""}, NotFound(L"SolidSubUUID")},
        {"outer", outer, Scalar(L"DefaultOuterRadiationSurfaceUUID", L"{o}"), {0, L"{o}"}, L""},
        {"outer absent", outer, L"", {0, L""}, NotFound(L"DefaultOuterRadiationSurfaceUUID")},
        {"media", media, Scalar(L"DefaultRadiationMediaUUID", L""), {0, L""}, L""},
        {"media absent", media, L"", {0, L""}, NotFound(L"DefaultRadiationMediaUUID")},
    };
    flow_test::CheckGetters<CAmbientParameters, IA>(L"Ambient", L"AmbientParameter", cases);
}

TEST(AmbientParameters, EveryCallOnAMissingAttributeLogsAgain) {
    // The element is built before the capture starts, so the counts below belong to the getter
    // calls alone.
    const auto ambient = Ambient(L"");
    qrd_test::LogCapture log;
    int flowType = 0;
    bool flag = true;
    for (int call = 1; call <= 3; ++call) {
        EXPECT_EQ(ambient->GetFlowType(flowType), 0);
        EXPECT_EQ(log.Records().size(), static_cast<std::size_t>(call));
    }
    EXPECT_EQ(ambient->GetCavitationEnabled(flag), 0);
    ASSERT_EQ(log.Records().size(), 4u);
    // Three flow type calls filled records 0 to 2, so the entry of the other getter is at index 3.
    EXPECT_EQ(log.Records()[3].text, NotFound(L"CavitationEnabled"));
}

TEST(AmbientParameters, PatternPartReadsItsOwnCopyOfTheElement) {
    const auto ambient =
        Ambient(Scalar(L"Name", L"Air") + Scalar(L"RadiationPatternUUID", L"{p}") +
                Scalar(L"RadiationPatternTable", L"0\\1\\90\\0.5\\"));
    ASSERT_EQ(ambient->SetName(L"Renamed"), 0);
    CQRDString name;
    // The result is 1 even though the name is delivered, so a nonzero result does not mean failure
    // here.
    EXPECT_EQ(ambient->GetName(name), 1);
    EXPECT_EQ(name, CQRDString(L"Renamed"));
    // The pattern part has no name to show the rename, but reads the
    // element's own table and GUID.
    EXPECT_EQ(flow_test::PatternUuid(*ambient), (Answer{0, L"{p}"}));
    // The table text alternates between the two arrays: 0 and 90 go to the first, 1 and 0.5 to the
    // second.
    EXPECT_EQ(flow_test::PatternTable(*ambient), (Answer{0, L"[0 90] [1 0.5]"}));
}

TEST(AmbientParameters, PatternWithoutTableOrUuidGivesThree) {
    const auto ambient = Ambient(L"");
    // An empty element cannot supply 9 and 8; they are what the arrays held before the call, and a
    // failed read leaves them there.
    EXPECT_EQ(flow_test::PatternTable(*ambient), (Answer{3, L"[9] [8]"}));
    EXPECT_EQ(flow_test::PatternUuid(*ambient), (Answer{3, L""}));
    // A text that is no table gives 3 as well.
    const auto broken = Ambient(Scalar(L"RadiationPatternTable", L"0\\1\\90\\"));
    // Three values leave 90 without a partner, so the text is refused.
    EXPECT_EQ(flow_test::PatternTable(*broken).result, 3);
}

TEST(AmbientParameters, InheritedOperationsKeepTheFeatureBodies) {
    // Only parameter 1039 is given. A missing flag such as 1429 reads as false with result 0,
    // whereas the missing value 1001 answers 12 and leaves 777 in place.
    const auto ambient = Ambient(qrd_test::ParamCollection({qrd_test::Param(1039, L"1")}));
    int priority = 777;
    EXPECT_EQ(ambient->GetPriority(priority), 0);
    EXPECT_EQ(priority, -1);
    bool flag = false;
    EXPECT_EQ(ambient->GetExcelParam1039Flag(flag), 0);
    EXPECT_TRUE(flag);
    flag = true;
    EXPECT_EQ(ambient->GetExcelParam1429Flag(flag), 0);
    EXPECT_FALSE(flag);
    int value = 777;
    EXPECT_EQ(ambient->GetExcelParam1001Value(value), 12);
    EXPECT_EQ(value, 777);
    EXPECT_EQ(ambient->Reserved1(), 14);
}

}  // namespace
