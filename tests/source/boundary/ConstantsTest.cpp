/*
 * Pins the exported names, version texts, registry paths and numbers to exact values, calling the
 * text getters through a table of function pointers. A second table ties product codes to help
 * files and compares only the end of each path, because no install folder has been seeded.
 */
#include <cwchar>
#include <string>

#include "HVDefsFixture.h"

namespace {

TEST(ConstantsTest, FixedValues) {
    EXPECT_EQ(PrjAliasID(), 1002);
    EXPECT_EQ(PrjDate365(), 6675);
    EXPECT_EQ(PrjDateYear(), 2025);
    struct Case {
        const wchar_t* (*get)();
        const wchar_t* value;
    };
    const Case cases[] = {
        {PrjName, L"Halmira"},
        {PrjNameEx, L"Halmira 2025"},
        {PrjNameHAbout, L"Halmira 2025"},
        {PrjNameHAboutBranded, L"Halmira 2025"},
        {PrjNameSolverRegistry, L"Halmira 2025_2"},
        {PrjMAJOR, L"2025"},
        {PrjMINOR, L"2"},
        {PrjSPVer, L"2.0"},
        {PrjSEPAR, L" SP"},
        {PrjGSEPAR, L" "},
        {PrjADD, L".0"},
        {AppIDStandAloneSlv, L""},
        {PrjBrandedPrefix, L""},
        {PrjForCadSuffix, L""},
        {PrjForCadSuffixCadAware, L""},
        {StandAloneSlvServiceName, L"Remote Solver for Halmira 2025"},
        {SCMBranchName, L"git--rennic_2406.6675_06.01.2025"},
        {SoftName, L"SOFTWARE\\Qelto\\Nerith_Halvet 2025"},
        {AddInsTitle, L"Torvane Halmira 2025"},
        {AddInsDesc, L"Torvane Halmira 2025 - Fluid Flow Analysis for Torvane"},
        {AddInsGuid, L"{D08D09B9-5944-48DF-9269-936C312A2FEE}"},
        {AddIns_TITLE, L"Title"},
        {AddIns_DESC, L"Description"},
        {TV_reg_root, L"SOFTWARE\\Torvane"},
        {cu_TV_addins, L"SOFTWARE\\Torvane\\AddInsStartup"},
        {lm_TV_addins, L"SOFTWARE\\Torvane\\Torvane 2025\\AddIns"},
    };
    for (const auto& c : cases) {
        // A getter with nothing to say must still return an empty string, as AppIDStandAloneSlv
        // does, never null. The assertion stops the test at the first null.
        ASSERT_NE(c.get(), nullptr);
        EXPECT_STREQ(c.get(), c.value);
        EXPECT_EQ(c.get(), c.get());  // static text, same pointer every call
    }
    EXPECT_EQ(GetHVProductName(), 0);
}

using HelpNameTest = hv_fixture::HVDefsTest;

TEST_F(HelpNameTest, ProductCodesNameTheirHelpFiles) {
    // With no folders known the source-tree path still names the file.
    struct Case {
        int code;
        const wchar_t* file;
    };
    // Codes may share a file: 0 and 5 both give Halvet.chm, 7 and 11 both give RENNICD.chm.
    const Case cases[] = {{0, L"Halvet.chm"}, {1, L"RENNICA.chm"}, {2, L"RENNICB.chm"}, {3, L"RENNICC.chm"},
                          {4, L"Breezel.chm"}, {5, L"Halvet.chm"},  {7, L"RENNICD.chm"}, {8, L"RENNICE.chm"},
                          {10, L"RENNICF.chm"}, {11, L"RENNICD.chm"}};
    for (const auto& c : cases) {
        // Take copies the returned system string and frees it; the fixture's TearDown fails the
        // test if one is left alive.
        const std::wstring path = hv_fixture::Take(GetHVHelpPathCadAware_s(c.code));
        EXPECT_TRUE(path.ends_with(std::wstring(L"\\Docs\\") + c.file)) << c.code;
    }
    // Without a code the export names the same file as code 0.
    EXPECT_TRUE(hv_fixture::Take(GetHVHelpPath_s()).ends_with(L"\\Halvet.chm"));
}

}  // namespace
