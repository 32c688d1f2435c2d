/*
 * Checks the getters of CFan against small task items, mostly through one table. Each row pairs a
 * getter with an item body and the expected return code and output text, and CheckGetters runs the
 * rows through the IQRDFan interface. The getters for single values mostly return 12 and leave the
 * output alone when the value is missing, whereas the frame getter returns 0 and falls back to a
 * fixed frame. A second test calls two flag getters on the class itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "features/CFan.h"

namespace {

using flow_test::Answer;
using qrd_test::List;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Scalar;

typedef flow_test::GetterCase<IQRDFan> Case;

template <class I, class Out>
std::function<Answer(const IQRDFan&)> Get(int (I::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<IQRDFan>(op, sentinel);
}

// The last entry is passed as text so that a case can spoil just that one while the element still
// has sixteen entries.
std::wstring Sixteen(const std::wstring& last) {
    std::wstring text = L"<OutletFrameOfRefXform size=\"16\">";
    for (int i = 1; i <= 15; ++i) text += L" " + std::to_wstring(i);
    return text + L" " + last + L" </OutletFrameOfRefXform>\n";
}

TEST(Fan, Getters) {
    const auto curve = Get(&IQRDFan::GetFanCurveUUID, CQRDString(L"sentinel"));
    const auto type = Get(&IQRDFan::GetFanType, 777);
    // The output is a char, so it is cast to int to be compared as a number; an untouched 'z'
    // shows as 122.
    const auto axis = [](const IQRDFan& fan) {
        char out = 'z';
        const int result = fan.GetOutletRotateAxis(out);
        return Answer{result, std::to_wstring(static_cast<int>(out))};
    };
    const auto p1012 = Get(&IQRDFan::GetExcelParam1012Value, 777);
    const auto p1013 = Get(&IQRDFan::GetExcelParam1013Value, 777);
    // The two flags start from opposite values: a stored 0 must turn 1018 from true to false, and
    // a stored nan must turn 1019 from false to true.
    const auto f1018 = Get(&IQRDFan::GetExcelParam1018Flag, true);
    const auto f1019 = Get(&IQRDFan::GetExcelParam1019Flag, false);
    const auto priority = Get(&qrd_task_file::IQRDFeature::GetPriority, 777);
    const auto p1001 = Get(&IQRDConcCollFeature::GetExcelParam1001Value, 777);
    const auto frame = [](const IQRDFan& fan) {
        double out[16];
        // An entry that the getter fails to write would show up as 42.
        std::fill(std::begin(out), std::end(out), 42.0);
        const int result = fan.GetOutletFrameOfRefXform(out);
        return Answer{result, flow_test::NumbersText(out)};
    };
    // The ones sit at indices 0, 4 and 8, so the first nine numbers form a 3x3 identity and the
    // other seven are zero, the last one included.
    const std::wstring identity = L"1 0 0 0 1 0 0 0 1 0 0 0 0 0 0 0";
    // An absent curve differs from the other missing values: its text is emptied instead of
    // keeping the sentinel. 258 is 256 + 2, so 2 remains, and 3.9 is cut to 3.
    const std::vector<Case> cases = {
        {"curve", curve, Scalar(L"FanCurveUUID", L"{c}"), {0, L"{c}"}, L""},
        {"curve absent", curve, L"", {12, L""}, L""},
        {"type", type, Scalar(L"FanType", L"2"), {0, L"2"}, L""},
        {"type absent", type, L"", {12, L"777"}, L""},
        {"type no number", type, Scalar(L"FanType", L"fast"), {12, L"777"}, L""},
        // Kept in 8 bits.
        {"axis", axis, Scalar(L"OutletRotateAxis", L"1"), {0, L"1"}, L""},
        {"axis 258", axis, Scalar(L"OutletRotateAxis", L"258"), {0, L"2"}, L""},
        {"axis absent", axis, L"", {12, L"122"}, L""},
        {"axis no number", axis, Scalar(L"OutletRotateAxis", L"y"), {12, L"122"}, L""},
        {"1012", p1012, ParamCollection({Param(1012, L"3.9", L"s")}), {0, L"3"}, L""},
        {"1012 absent", p1012, L"", {12, L"777"}, L""},
        {"1013 no value", p1013, ParamCollection({Param(1013)}), {0, L"0"}, L""},
        {"1013 absent", p1013, L"", {12, L"777"}, L""},
        {"1018 half", f1018, ParamCollection({Param(1018, L"0.5")}), {0, L"1"}, L""},
        {"1018 zero", f1018, ParamCollection({Param(1018, L"0")}), {0, L"0"}, L""},
        {"1018 absent", f1018, L"", {12, L"1"}, L""},
        {"1019 nan", f1019, ParamCollection({Param(1019, L"nan")}), {0, L"1"}, L""},
        {"1019 absent", f1019, L"", {12, L"0"}, L""},
        {"priority", priority, L"", {0, L"700"}, L""},
        {"1001 absent", p1001, L"", {12, L"777"}, L""},
        // The frame is taken only whole.
        {"frame absent", frame, L"", {0, identity}, L""},
        {"frame sixteen", frame, Sixteen(L"16"),
         {0, L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"}, L""},
        {"frame twelve", frame,
         List(L"OutletFrameOfRefXform",
              {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10", L"11", L"12"}),
         {0, identity}, L""},
        {"frame one text", frame, Sixteen(L"x"), {0, identity}, L""},
    };
    flow_test::CheckGetters<CFan, IQRDFan>(L"Features_Fan", L"Fan", cases);
}

TEST(Fan, ClassOwnFlagsReadTheirParameters) {
    const auto fan = qrd_test::MakeFeature<CFan>(
        flow_test::ItemOf(L"Features_Fan", L"Fan", ParamCollection({Param(1039, L"1")})),
        boost::shared_ptr<IQRDGeometryDatabase>());
    bool flag = false;
    EXPECT_EQ(fan->GetExcelParam1039Flag(flag), 0);
    EXPECT_TRUE(flag);
    // 1429 isn't in the item, yet the call succeeds. The flag is still true from the call before,
    // so false proves that it was written.
    EXPECT_EQ(fan->GetExcelParam1429Flag(flag), 0);
    EXPECT_FALSE(flag);
}

}  // namespace
