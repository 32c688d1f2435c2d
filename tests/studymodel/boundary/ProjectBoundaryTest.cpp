#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include "project/IQRDProjectProperties.h"

namespace {

// The host's road through the library's boundary: a project from the entry, a
// task text, an interface asked for from host code, two attributes.
TEST(ProjectBoundary, HostLoadsAndReadsAProject) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    ASSERT_TRUE(project);
    const wchar_t* text =
        L"host task\nversion 1\n<ProjectName value=\"Host project\">\n"
        L"<ProblemType value=\"4\">\n</settings>\n";
    ASSERT_EQ(project->LoadFromText(text), 0);

    boost::shared_ptr<IQRDUnknown> unknown;
    boost::any request(&unknown);
    ASSERT_EQ(project->QueryInterface(request), 0);
    EXPECT_EQ(unknown.get(), static_cast<IQRDUnknown*>(project.get()));
    EXPECT_EQ(project.use_count(), 2);

    CQRDString name;
    EXPECT_EQ(project->GetProjectName(name), 0);
    EXPECT_EQ(name, L"Host project");
    unsigned problem = 0;
    EXPECT_EQ(project->GetProblemType(problem), 0);
    EXPECT_EQ(problem, 4u);

    unknown.reset();
    project.reset();
    EXPECT_FALSE(project);
}

}  // namespace
