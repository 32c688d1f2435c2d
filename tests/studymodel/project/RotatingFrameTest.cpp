/*
 * Checks the status and the three outputs of GetGlobalRotateCoordSystem. Each case is a piece of
 * task text that LoadedProject turns into a project; the outputs start at 9 and are then compared
 * with the values read or the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/IQRDProjectProperties.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// The declared size is passed apart from the values, so the caller must keep the two in step, as
// in "0 1" with 2.
std::wstring Triple(const std::wstring& key, const std::wstring& values, int size) {
    return L"<" + key + L" size=\"" + std::to_wstring(size) + L"\"> " + values + L" </" + key +
           L">\n";
}

// A missing or unreadable point gives 3, but one of four values gives 0 and leaves the default
// origin. A missing omega or axis does not change the status.
TEST(GlobalRotateCoordSystem, OnlyTheOriginDecidesTheStatus) {
    const struct {
        const char* label;
        std::wstring body;
        int result;
        double omega;
        std::vector<double> axis, point;
    } cases[] = {
        {"empty", L"", 3, 0.0, {1, 0, 0}, {0, 0, 0}},
        {"all",
         Attribute(L"GlobalRotateCoordSystem_Omega", L"12.5") +
             Triple(L"GlobalRotateCoordSystem_Axis", L"0 0 1", 3) +
             Triple(L"GlobalRotateCoordSystem_Point", L"1 2 3", 3),
         0,
         12.5,
         {0, 0, 1},
         {1, 2, 3}},
        {"two axis values, four point values",
         Triple(L"GlobalRotateCoordSystem_Axis", L"0 1", 2) +
             Triple(L"GlobalRotateCoordSystem_Point", L"1 2 3 4", 4),
         0,
         0.0,
         {1, 0, 0},
         {0, 0, 0}},
        {"no point, omega and axis filled",
         Attribute(L"GlobalRotateCoordSystem_Omega", L"-2") +
             Triple(L"GlobalRotateCoordSystem_Axis", L"0 1 0", 3),
         3,
         -2.0,
         {0, 1, 0},
         {0, 0, 0}},
        {"unreadable point",
         Triple(L"GlobalRotateCoordSystem_Point", L"1 x 3", 3),
         3,
         0.0,
         {1, 0, 0},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // No case expects a 9, so an output the call failed to write would show up.
        double omega = 9, axis[3] = {9, 9, 9}, point[3] = {9, 9, 9};
        EXPECT_EQ(LoadedProject(c.body)->GetGlobalRotateCoordSystem(omega, axis, point), c.result)
            << c.label;
        EXPECT_EQ(omega, c.omega) << c.label;
        EXPECT_EQ(std::vector<double>(axis, axis + 3), c.axis) << c.label;
        EXPECT_EQ(std::vector<double>(point, point + 3), c.point) << c.label;
    }
}

}  // namespace
