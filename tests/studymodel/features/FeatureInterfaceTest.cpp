/*
 * Reads feature getters against small task texts built in memory and compares both the return code
 * and the output left behind. A body string is wrapped into a Features_Test item, loaded, and
 * handed as a node to a feature constructor. The table test turns getters of different output
 * types into one common operation, so each row is just a body and an expected answer. Outputs
 * start at sentinel values, which tells an untouched output from one that was written. The later
 * tests cover the 16-number transform, renaming, the default parameters of classes over different
 * bases, and the interface query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "TestFeatures.h"

namespace {

using qrd_test::Element;
using qrd_test::ItemNode;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Query;
using qrd_test::Answer;
using qrd_test::Scalar;

// Wraps body from the inside out, as entry 0 of Test inside entry 0 of Features_Test, then walks
// down the same two names to fetch the item. The names in the text and in the lookup must stay in
// step.
CQRDProjectSettings FeatureNode(const std::wstring& body) {
    return ItemNode(LoadTask(Element(L"Features_Test", 0, Element(L"Test", 0, body))),
                    L"Features_Test", L"Test");
}

// One shape for every getter in the table, whatever its output type: the feature goes in, and the
// return code with the output as text comes back.
typedef std::function<Answer(const CTestConcFeature&)> Op;

// Out is deduced from the getter and from the sentinel, and both must agree. That is why
// GetFeatureType gets 777u and GetPriority gets 777; swapping them would not compile.
template <class I, class Out>
Op Value(int (I::*op)(Out&) const, Out sentinel) {
    return qrd_test::Reading<CTestConcFeature>(op, sentinel);
}

// The written-out CQRDString parameter also selects that overload if a getter has several. A
// getter that empties its output answers an empty text here, one that leaves it alone answers
// "sentinel".
Op Text(int (qrd_task_file::IQRDFeature::*op)(CQRDString&) const) {
    return Value(op, CQRDString(L"sentinel"));
}

TEST(FeatureInterface, AttributesAndParameterValues) {
    using IF = qrd_task_file::IQRDFeature;
    const Op name = Text(&IF::GetName);
    const Op guid = Text(&IF::GetGUID);
    const Op parent = Text(&IF::GetParentFeatureUUID);
    // Called on the class object instead of through an IQRDFeature member pointer, so the sentinel
    // and the Answer are set up by hand in the shape Text produces.
    const Op frame_uuid = [](const CTestConcFeature& f) {
        CQRDString out(L"sentinel");
        const int result = f.GetFrameOfRefUUID(out);
        return Answer{result, out.c_str()};
    };
    // The output is unsigned, so a stored -1 comes back as 4294967295, the same 32 bits.
    // GetFeatureTypeValue below answers a plain -1 for an absent or unconvertible type.
    const Op type = Value(&IF::GetFeatureType, 777u);
    // This getter returns the value itself and has no code, so the 0 is a fixed filler and the
    // text alone decides the row.
    const Op type_value = [](const CTestConcFeature& f) {
        return Answer{0, std::to_wstring(f.GetFeatureTypeValue())};
    };
    const Op priority = Value(&IF::GetPriority, 777);
    // Bool outputs start at true and print as 1 or 0. An untouched flag therefore shows as 1, as
    // in the rotate rows with code 12, and a 0 proves that the getter wrote false.
    const Op rotate = Value(&IQRDParamCollFeature::GetRotateAxis, true);
    const Op flag1037 = Value(&IQRDParamCollFeature::GetExcelParam1037Flag, true);
    const Op flag1039 = Value(&IQRDTestConcFeature::GetExcelParam1039Flag, true);
    const Op flag1429 = Value(&IQRDTestConcFeature::GetExcelParam1429Flag, true);
    // Three outcomes are told apart: 3.7 is cut to 3, a parameter without a value gives 0 with
    // code 0, and an absent one gives 12 and leaves 777.
    const Op value1001 = Value(&IQRDConcCollFeature::GetExcelParam1001Value, 777);
    // The returned bool is mapped to 1 for found and 0 for not found, the reverse of the getters
    // whose 0 means success. Type 5 has no default in this class, so an empty body leaves out at
    // true.
    const Op as_bool5 = [](const CTestConcFeature& f) {
        bool out = true;
        const bool found = f.GetExcelParamAsBool(5, out);
        return Answer{found ? 1 : 0, std::to_wstring(out)};
    };
    // Type 1002 has the default 200 here, so even an empty body counts as found. A value in the
    // task replaces it and is cut toward zero: -2.9 becomes -2.
    const Op as_int = [](const CTestConcFeature& f) {
        int out = 777;
        const bool found = f.GetExcelParamAsInt(1002, out);
        return Answer{found ? 1 : 0, std::to_wstring(out)};
    };
    struct Case {
        const char* name;
        Op op;
        std::wstring body;
        Answer expected;
    };
    const Case cases[] = {
        // The name answers with the found flag, the other texts 0 / 12, all emptied first.
        {"name", name, Scalar(L"Name", L"Inlet"), {1, L"Inlet"}},
        {"name absent", name, L"", {0, L""}},
        {"guid", guid, Scalar(L"GUID", L"{g}"), {0, L"{g}"}},
        {"guid absent", guid, L"", {12, L""}},
        {"parent", parent, Scalar(L"ParentFeatureUUID", L"p"), {0, L"p"}},
        {"parent absent", parent, L"", {12, L""}},
        {"frame uuid", frame_uuid, Scalar(L"FrameOfRefUUID", L"f"), {0, L"f"}},
        {"frame uuid absent", frame_uuid, L"", {12, L""}},
        {"type", type, Scalar(L"FeatureType", L"13"), {0, L"13"}},
        {"type -1", type, Scalar(L"FeatureType", L"-1"), {0, L"4294967295"}},
        {"type absent", type, L"", {12, L"777"}},
        {"type unconvertible", type, Scalar(L"FeatureType", L"13.0"), {12, L"777"}},
        {"type value", type_value, Scalar(L"FeatureType", L"13"), {0, L"13"}},
        {"type value absent", type_value, L"", {0, L"-1"}},
        {"type value unconvertible", type_value, Scalar(L"FeatureType", L"x"), {0, L"-1"}},
        {"priority", priority, L"", {0, L"-1"}},
        // Kept in 8 bits: 256 does not rotate.
        {"rotate 2", rotate, Scalar(L"RotateAxis", L"2"), {0, L"1"}},
        {"rotate 256", rotate, Scalar(L"RotateAxis", L"256"), {0, L"0"}},
        {"rotate 0", rotate, Scalar(L"RotateAxis", L"0"), {0, L"0"}},
        {"rotate unconvertible", rotate, Scalar(L"RotateAxis", L"x"), {12, L"1"}},
        {"rotate absent", rotate, L"", {12, L"1"}},
        // The flags read the first parameter of the type, whatever its sub id.
        {"1037 default", flag1037, L"", {0, L"0"}},
        {"1037 NaN", flag1037, ParamCollection({Param(1037, L"nan", L"a")}), {0, L"1"}},
        {"1037 without a value", flag1037, ParamCollection({Param(1037)}), {0, L"0"}},
        {"1037 unconvertible", flag1037, ParamCollection({Param(1037, L"x")}), {0, L"0"}},
        {"1039 set", flag1039, ParamCollection({Param(1039, L"0.25")}), {0, L"1"}},
        {"1429 default", flag1429, L"", {0, L"0"}},
        {"1429 set", flag1429, ParamCollection({Param(1429, L"-1")}), {0, L"1"}},
        {"1001", value1001, ParamCollection({Param(1001, L"3.7")}), {0, L"3"}},
        {"1001 without a value", value1001, ParamCollection({Param(1001)}), {0, L"0"}},
        {"1001 absent", value1001, L"", {12, L"777"}},
        {"as bool absent", as_bool5, L"", {0, L"1"}},
        {"as bool zero", as_bool5, ParamCollection({Param(5, L"0")}), {1, L"0"}},
        {"as int default 1002", as_int, L"", {1, L"200"}},
        {"as int from the task", as_int, ParamCollection({Param(1002, L"-2.9")}), {1, L"-2"}},
    };
    for (const Case& c : cases) {
        // Each row gets a feature of its own, so no getter can see state left behind by an earlier
        // row.
        const auto feature = boost::make_shared<CTestConcFeature>(FeatureNode(c.body));
        // Capturing starts after construction, so the check below covers what the getter logs and
        // not what the constructor may log. Even absent and unconvertible values must be passed
        // over silently.
        qrd_test::LogCapture log;
        EXPECT_EQ(c.op(*feature), c.expected) << c.name;
        EXPECT_TRUE(log.Records().empty()) << c.name;
    }
}

// The getter answers 0 in each row, so the numbers alone show whether the stored transform or the
// fallback was used. Anything but exactly 16 convertible numbers falls back as a whole; no partly
// read transform is kept.
TEST(FeatureInterface, FrameOfReference) {
    std::vector<double> identity(16, 0.0);
    // Places 0, 4 and 8 are the diagonal of a 3x3 matrix stored in the first nine numbers. This is
    // not the 4x4 diagonal 0, 5, 10, 15; the last seven numbers stay zero.
    identity[0] = identity[4] = identity[8] = 1.0;
    std::vector<double> counting(16);
    // Gives 0.5, 1.5 up to 15.5, the values numbers() writes. They are all different and exact in
    // binary, so a shifted entry shows and plain equality is enough.
    for (int i = 0; i < 16; ++i) counting[static_cast<std::size_t>(i)] = i + 0.5;
    // Writes count values with a matching size attribute. A non-null bad replaces the eighth
    // value, at i == 7, which leaves the count right and the content unreadable.
    auto numbers = [](int count, const wchar_t* bad) {
        std::wstring text = L"<FeatureFrameOfRefXform size=\"" + std::to_wstring(count) + L"\">";
        for (int i = 0; i < count; ++i)
            text += L" " + ((bad && i == 7) ? std::wstring(bad) : std::to_wstring(i) + L".5");
        return text + L" </FeatureFrameOfRefXform>\n";
    };
    struct Case {
        const char* name;
        std::wstring body;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"absent", L"", identity},
        {"15 numbers", numbers(15, nullptr), identity},
        {"16 numbers", numbers(16, nullptr), counting},
        {"17 numbers", numbers(17, nullptr), identity},
        {"16 with one unconvertible", numbers(16, L"x"), identity},
        {"a scalar", Scalar(L"FeatureFrameOfRefXform", L"1"), identity},
    };
    for (const Case& c : cases) {
        const auto feature = boost::make_shared<CTestConcFeature>(FeatureNode(c.body));
        double xform[16];
        // No expected array contains -9, so an entry the getter failed to write makes the
        // comparison fail.
        std::fill(std::begin(xform), std::end(xform), -9.0);
        const qrd_task_file::IQRDFeature& as_feature = *feature;
        EXPECT_EQ(as_feature.GetFeatureFrameOfRefXform(xform), 0) << c.name;
        EXPECT_EQ(std::vector<double>(std::begin(xform), std::end(xform)), c.expected) << c.name;
    }
}

// The node is kept outside the feature so that it can be read again after the rename.
TEST(FeatureInterface, SetNameChangesTheOwnCopyOnly) {
    const CQRDProjectSettings node = FeatureNode(Scalar(L"Name", L"Inlet"));
    const auto feature = boost::make_shared<CTestParamFeature>(node);
    qrd_task_file::IQRDFeature& as_feature = *feature;
    EXPECT_EQ(as_feature.SetName(L"Outlet"), 0);
    CQRDString name;
    EXPECT_EQ(as_feature.GetName(name), 1);
    EXPECT_EQ(name, L"Outlet");
    std::wstring original;
    node.GetString(L"Name", original);
    EXPECT_EQ(original, L"Inlet");
    // A second feature built from the same node still reads Inlet, so the rename did not reach
    // settings that other objects share. The 1 is the found flag of GetName.
    EXPECT_EQ(CTestParamFeature(node).GetName(name), 1);
    EXPECT_EQ(name, L"Inlet");
}

TEST(FeatureInterface, ClassesOverEachBase) {
    const CQRDProjectSettings node = FeatureNode(Scalar(L"Name", L"Inlet"));
    const auto conc = boost::make_shared<CTestConcFeature>(node);
    const auto param = boost::make_shared<CTestParamFeature>(node);
    const auto flow = boost::make_shared<CTestFlowFeature>(node);
    const auto plain = boost::make_shared<CTestPlainFeature>(node);
    // The task gives no parameters, so these counts are purely the defaults that come with each
    // base.
    EXPECT_EQ(qrd_test::ParamKeys(*conc).size(), 10u);
    EXPECT_EQ(qrd_test::ParamKeys(*param).size(), 4u);
    EXPECT_EQ(qrd_test::ParamKeys(*flow).size(), 25u);
    EXPECT_TRUE(qrd_test::ParamKeys(*plain).empty());

    int priority = 0;
    EXPECT_EQ(static_cast<qrd_task_file::IQRDFeature&>(*param).GetPriority(priority), 0);
    // The class over the parameter base answers 700, while CTestConcFeature answers -1 in the
    // table above.
    EXPECT_EQ(priority, 700);
    EXPECT_EQ(static_cast<IQRDConcCollFeature&>(*conc).Reserved1(), 14);
    // Flags the interface does not declare are the class's own.
    bool flag = true;
    EXPECT_EQ(param->GetExcelParam1039Flag(flag), 0);
    EXPECT_FALSE(flag);
    CQRDString name;
    EXPECT_EQ(static_cast<qrd_task_file::IQRDFeature&>(*plain).GetName(name), 1);
    EXPECT_EQ(name, L"Inlet");
    int own = 0;
    EXPECT_EQ(plain->GetOwnValue(own), 0);
    EXPECT_EQ(own, 4);
}

TEST(FeatureInterface, QueryAnswersTheOwnInterfaceOnly) {
    const auto feature = boost::make_shared<CTestConcFeature>(FeatureNode(L""));
    boost::shared_ptr<IQRDTestConcFeature> own;
    boost::shared_ptr<IQRDUnknown> unknown;
    boost::shared_ptr<IQRDConcCollFeature> conc;
    boost::shared_ptr<IQRDParamCollFeature> param_coll;
    boost::shared_ptr<qrd_task_file::IQRDFeature> base;
    boost::shared_ptr<IQRDExcelParam> excel;
    boost::shared_ptr<IQRDTestParamFeature> other;
    EXPECT_EQ(Query(*feature, own), 0);
    // Compared with the pointer converted to that interface, because an object with several bases
    // can have a different address for each.
    EXPECT_EQ(own.get(), static_cast<IQRDTestConcFeature*>(feature.get()));
    EXPECT_EQ(Query(*feature, unknown), 0);
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(feature.get()));
    EXPECT_EQ(Query(*feature, conc), 2);
    EXPECT_EQ(Query(*feature, param_coll), 2);
    EXPECT_EQ(Query(*feature, base), 2);
    EXPECT_EQ(Query(*feature, excel), 2);
    EXPECT_EQ(Query(*feature, other), 2);
    // The parent interfaces are reached by converting the answer.
    param_coll = own;
    boost::shared_ptr<IQRDExcelParam> found;
    // The task body is empty, so the parameter found here is a default, stored under the empty sub
    // id.
    EXPECT_EQ(param_coll->GetExcelParam(1037, L"", found), 0);
    EXPECT_TRUE(found);
    // Four owners also prove that the refused queries left their pointers without a share in the
    // feature, and that found does not share ownership with it.
    EXPECT_EQ(own.use_count(), 4);  // feature, own, unknown, param_coll
}

}  // namespace
