// Default parameters are one table per class shared by its features, and the
// parameters a node holds read the feature's copy of it in place: what a
// feature answers is what it answered when each held copies of its own.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FeatureTestSupport.h"
#include "TestFeatures.h"
#include "features/CBoundaryCondition.h"
#include "features/CExcelParameter.h"

namespace {

using qrd_test::Element;
using qrd_test::ItemNode;
using qrd_test::LoadTask;
using qrd_test::MakeFeature;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::ParamKeys;
using qrd_test::Scalar;
using qrd_test::StoredText;

typedef std::vector<std::pair<int, std::wstring>> Keys;

CQRDProjectSettings ConditionNode(const std::wstring& body) {
    return ItemNode(LoadTask(Element(L"Features_BC", 0, Element(L"BC", 0, body))), L"Features_BC",
                    L"BC");
}

boost::shared_ptr<IQRDExcelParam> ParamOf(const CFeature& feature, int type,
                                          const wchar_t* subId = L"") {
    boost::shared_ptr<IQRDExcelParam> param;
    EXPECT_EQ(feature.GetExcelParam(type, subId, param), 0) << type;
    return param;
}

// The node a feature reads, and the node a parameter reads.
struct NodePeek : CFeature {
    static const CQRDProjectSettings& Of(const CFeature& feature) { return NodeOf(feature); }
};
struct ElementPeek : CExcelParameter {
    static const CQRDProjectSettings& Of(const CExcelParameter& param) {
        return param.*(&ElementPeek::m_node);
    }
};

constexpr int kDefaultOnly = 1036;  // a boundary condition's default, in no node below
constexpr int kOwnType = 1037;      // a base default, given by the first node

TEST(DefaultParameters, OneObjectForEveryFeatureOfAClass) {
    const auto plain = MakeFeature<CBoundaryCondition>(ConditionNode(Scalar(L"Name", L"a")), nullptr);
    const auto own = MakeFeature<CBoundaryCondition>(
        ConditionNode(ParamCollection({Param(kOwnType, L"1")})), nullptr);
    // the default both lack is one object; the type one of them has is its own
    EXPECT_EQ(ParamOf(*plain, kDefaultOnly), ParamOf(*own, kDefaultOnly));
    EXPECT_NE(ParamOf(*plain, kOwnType), ParamOf(*own, kOwnType));
    EXPECT_EQ(StoredText(ParamOf(*plain, kOwnType), L"ExcelParameterValue"), L"0");
    EXPECT_EQ(StoredText(ParamOf(*own, kOwnType), L"ExcelParameterValue"), L"1");
    // and the one default hidden by the node is not listed beside it
    Keys ownKeys = ParamKeys(*own);
    EXPECT_EQ(ParamKeys(*plain).size(), ownKeys.size());
    EXPECT_EQ(std::count(ownKeys.begin(), ownKeys.end(), std::make_pair(kOwnType, std::wstring())), 1);
}

TEST(DefaultParameters, SettingATypeLaterKeepsItsDefaultAndLeavesOtherFeaturesAlone) {
    const CQRDProjectSettings node = ConditionNode(Scalar(L"Name", L"a"));
    const auto changed = MakeFeature<CBoundaryCondition>(node, nullptr);
    const boost::shared_ptr<IQRDExcelParam> shared = ParamOf(*changed, kDefaultOnly);
    const Keys before = ParamKeys(*changed);
    CQRDProjectSettings element;
    element.SetInt(L"ExcelParameterType", kDefaultOnly);
    changed->SetExcelParam(kDefaultOnly, CQRDString(L"x"),
                           boost::make_shared<CExcelParameter>(element));
    // the default stays under the empty sub id, the new one joins it
    EXPECT_EQ(ParamOf(*changed, kDefaultOnly, L""), shared);
    EXPECT_NE(ParamOf(*changed, kDefaultOnly, L"x"), shared);
    Keys expected = before;
    expected.insert(std::find(expected.begin(), expected.end(), std::make_pair(kDefaultOnly, std::wstring())) + 1,
                    {kDefaultOnly, L"x"});
    EXPECT_EQ(ParamKeys(*changed), expected);
    // replacing the default itself
    changed->SetExcelParam(kDefaultOnly, CQRDString(), boost::make_shared<CExcelParameter>(element));
    EXPECT_NE(ParamOf(*changed, kDefaultOnly, L""), shared);

    const auto fresh = MakeFeature<CBoundaryCondition>(node, nullptr);
    EXPECT_EQ(ParamKeys(*fresh), before);
    EXPECT_EQ(ParamOf(*fresh, kDefaultOnly), shared);
}

TEST(DefaultParameters, NodeParametersReadTheFeaturesCopyAndOutliveIt) {
    auto feature = MakeFeature<CBoundaryCondition>(
        ConditionNode(ParamCollection({Param(5, L"2.5", L"s1"), Param(6, L"7")})), nullptr);
    const boost::shared_ptr<IQRDExcelParam> param = ParamOf(*feature, 5, L"s1");
    const auto& elements = NodePeek::Of(*feature)
                               .Children()
                               .at(L"ExcelParameterCollection")
                               .front()
                               .Children()
                               .at(L"ExcelParameter");
    const auto* node_backed = dynamic_cast<const CExcelParameter*>(param.get());
    ASSERT_NE(node_backed, nullptr);
    EXPECT_EQ(&ElementPeek::Of(*node_backed), &elements[0]);
    feature.reset();
    double value = 0.0;
    EXPECT_EQ(param->GetValue(value), 1);
    EXPECT_EQ(value, 2.5);
    CQRDString subId;
    EXPECT_EQ(param->GetLinkedSubId(subId), 0);
    EXPECT_EQ(subId, L"s1");
}

// Features of different classes walk different tables: each has what its
// own constructors add, and the same type may have another value.
TEST(DefaultParameters, EachClassKeepsItsOwnDefaults) {
    const CQRDProjectSettings node = ConditionNode(Scalar(L"Name", L"a"));
    const auto condition = MakeFeature<CBoundaryCondition>(node, nullptr);
    const auto conc = MakeFeature<CTestConcFeature>(node);
    const auto flow = MakeFeature<CTestFlowFeature>(node);
    boost::shared_ptr<IQRDExcelParam> none;
    EXPECT_NE(conc->FindExcelParam(kDefaultOnly, none), 0);
    EXPECT_EQ(ParamKeys(*MakeFeature<CTestConcFeature>(node)), ParamKeys(*conc));
    EXPECT_EQ(ParamKeys(*MakeFeature<CTestFlowFeature>(node)), ParamKeys(*flow));
    EXPECT_GT(ParamKeys(*flow).size(), ParamKeys(*conc).size());
    EXPECT_EQ(ParamOf(*condition, kDefaultOnly),
              ParamOf(*MakeFeature<CBoundaryCondition>(node, nullptr), kDefaultOnly));
}

}  // namespace
