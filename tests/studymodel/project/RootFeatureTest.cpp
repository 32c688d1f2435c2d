// The root feature serves the project-level parameters: it holds the root's
// parameter collection and nothing else of the tree.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <string>

#include "features/CFeature.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// Deriving from CFeature lets the test call NodeOf from class scope and look at the node a feature
// holds. Only the static function is used; no NodePeek is created.
struct NodePeek : CFeature {
    static const CQRDProjectSettings& Of(const CFeature& feature) { return NodeOf(feature); }
};

// The index is fixed at 0, so a collection built from this text should take one parameter only;
// the second one below therefore goes into a collection of its own.
std::wstring Parameter(int type, int value) {
    return L"<ExcelParameter index=\"0\">\n<ExcelParameterType value=\"" + std::to_wstring(type) +
           L"\">\n<ExcelParameterValue value=\"" + std::to_wstring(value) +
           L"\">\n</ExcelParameter>\n";
}

TEST(RootFeature, HoldsTheRootParametersOnly) {
    const struct {
        const char* name;
        std::wstring body;
        bool hasCollection;
    } cases[] = {
        {"parameters among other elements",
         L"<ProjectName value=\"P\">\n<Features_BC index=\"0\">\n<BC index=\"0\">\n"
         L"<Name value=\"wall\">\n</BC>\n</Features_BC>\n"
         L"<ExcelParameterCollection index=\"0\">\n" + Parameter(9004, 40) +
             L"</ExcelParameterCollection>\n"
             // a second collection was never read
             L"<ExcelParameterCollection index=\"1\">\n" + Parameter(9005, 50) +
             L"</ExcelParameterCollection>\n",
         true},
        {"no parameters", L"<ProjectName value=\"P\">\n", false},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<FakeProject> project = FakeProject::Create();
        ASSERT_EQ(project->LoadFromText(TaskText(c.body).c_str()), 0) << c.name;
        // Must hold before the root feature is dereferenced on the next line.
        ASSERT_NE(project->RootFeature(), nullptr);
        const CQRDProjectSettings& node = NodePeek::Of(*project->RootFeature());
        // The loaded text has a ProjectName, so an empty attribute set shows that the root's
        // scalars are not carried over. Likewise the child count of 1 shows that Features_BC is
        // left out.
        EXPECT_TRUE(node.Attributes().empty()) << c.name;
        EXPECT_TRUE(node.ArrayAttributes().empty()) << c.name;
        EXPECT_EQ(node.Children().size(), c.hasCollection ? 1u : 0u) << c.name;
        boost::shared_ptr<IQRDExcelParam> param;
        if (!c.hasCollection) {
            EXPECT_EQ(project->GetProjectExcelParam(9004, param), eNotFound) << c.name;
            // Without a collection there is no such child for at() below to find.
            continue;
        }
        // The text has two collections and only the one at index 0 is held. That is why 9004 is
        // found with value 40 while 9005 is not found.
        EXPECT_EQ(node.Children().at(L"ExcelParameterCollection").size(), 1u);
        ASSERT_EQ(project->GetProjectExcelParam(9004, param), eOK);
        double value = 0.0;
        param->GetValue(value);
        EXPECT_EQ(value, 40.0);
        EXPECT_EQ(project->GetProjectExcelParam(9005, param), eNotFound);
    }
}

}  // namespace
