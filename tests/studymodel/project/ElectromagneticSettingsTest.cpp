/*
 * Each test feeds settings text to a project made by LoadedProject, calls one getter and compares
 * its return value and outputs with fixed expectations. Three of the tests are tables whose rows
 * each load a fresh project, so no row can influence another, and the row label is printed when a
 * check fails. The rows cover complete input as well as input with a switch off or a value
 * missing, because the outputs are checked even when a getter reports failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "features/CROMFeatures.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

const std::wstring kEMOn = Attribute(L"Electromagnetism", L"1");
const std::wstring kUUIDs = L"<EMDomainBodyUUIDs size=\"2\"> b1 b2 </EMDomainBodyUUIDs>\n";

TEST(EMDomain, BodiesOnlyWhenOnAndManual) {
    const struct {
        const char* label;
        std::wstring body;
        bool manual;
        std::size_t bodies;
    } cases[] = {
        {"off", Attribute(L"EMDomain_manual", L"1") + kUUIDs, false, 0},
        {"not manual", kEMOn + Attribute(L"EMDomain_manual", L"0") + kUUIDs, false, 0},
        {"manual", kEMOn + Attribute(L"EMDomain_manual", L"1") + kUUIDs, true, 2},
        {"manual, no list", kEMOn + Attribute(L"EMDomain_manual", L"1"), true, 0},
    };
    for (const auto& c : cases) {
        const SEMDomainInfo info = LoadedProject(c.body)->GetEMDomain();
        EXPECT_EQ(info.manual, c.manual) << c.label;
        // Stops the test on a wrong count, since the checks below index elements 0 and 1.
        ASSERT_EQ(info.bodyUUIDs.size(), c.bodies) << c.label;
        if (c.bodies == 2) {
            EXPECT_EQ(std::wstring(info.bodyUUIDs[0].c_str()), L"b1");
            EXPECT_EQ(std::wstring(info.bodyUUIDs[1].c_str()), L"b2");
        }
        EXPECT_EQ(info.otherUUIDs.size(), 0u) << c.label;
    }
}

TEST(EMTimeHarmonic, StopsAtTheFirstMissingValue) {
    const std::wstring both =
        Attribute(L"EMIsTimeHarmonic", L"1") + Attribute(L"EMTimeHarmonicFrequence", L"50.5");
    const struct {
        const char* label;
        std::wstring body;
        bool result;
        // With -1 stored, the expected order is 4294967295, the value -1 takes when converted to
        // an unsigned 32-bit number. In the last row an order of 3 is stored, yet 2 is expected:
        // the missing frequency ends the reading before the order is reached.
        uint32_t order;
        bool harmonic;
        double frequency;
    } cases[] = {
        {"off", both + Attribute(L"EMPolynomialOrder", L"3"), false, 2, false, 0.0},
        {"no order", kEMOn + both, false, 2, true, 50.5},
        {"order -1", kEMOn + both + Attribute(L"EMPolynomialOrder", L"-1"), true, 4294967295u, true,
         50.5},
        {"no frequency",
         kEMOn + Attribute(L"EMIsTimeHarmonic", L"1") + Attribute(L"EMPolynomialOrder", L"3"),
         false, 2, true, 0.0},
    };
    for (const auto& c : cases) {
        // No row expects 7 or 9.0, so an order of 2 or a frequency of 0.0 must have been written
        // by the getter, even where it returns false.
        SEMTimeHarmonicSettings s{7, true, 9.0};
        EXPECT_EQ(LoadedProject(c.body)->GetEMTimeHarmonic(s), c.result) << c.label;
        EXPECT_EQ(s.polynomialOrder, c.order) << c.label;
        EXPECT_EQ(s.isTimeHarmonic, c.harmonic) << c.label;
        EXPECT_EQ(s.frequency, c.frequency) << c.label;
    }
}

TEST(ExportROM, NewObjectOverTheNodeOrNotFound) {
    boost::shared_ptr<IQRDExportROM> out;
    EXPECT_EQ(LoadedProject(L"")->GetExportROM(out), 12);
    EXPECT_FALSE(out);

    const auto project =
        LoadedProject(Element(L"ExportROM", 0, Attribute(L"ExportROM_Directory", L"/tmp/rom")));
    boost::shared_ptr<IQRDExportROM> again;
    ASSERT_EQ(project->GetExportROM(out), 0);
    ASSERT_EQ(project->GetExportROM(again), 0);
    ASSERT_TRUE(out);
    EXPECT_NE(out, again);
    // A count of one shows that the project keeps no shared owner of the object it hands out.
    EXPECT_EQ(out.use_count(), 1);
    CQRDString directory;
    out->GetExportROMDirectory(directory);
    EXPECT_EQ(std::wstring(directory.c_str()), L"/tmp/rom");
}

TEST(ExportToNastran, BothTextsAreNeeded) {
    const struct {
        const char* label;
        std::wstring body;
        bool result;
        const wchar_t* file;
        const wchar_t* directory;
    } cases[] = {
        {"no node", L"", false, L"old", L"old"},
        {"both",
         Element(L"ExportProjectToNastran", 0,
                 Attribute(L"ExportProjectToNastran_FilePath", L"a.nas") +
                     Attribute(L"ExportProjectToNastran_NastranSolverOutputDirectory", L"out")),
         true, L"a.nas", L"out"},
        {"no directory",
         Element(L"ExportProjectToNastran", 0,
                 Attribute(L"ExportProjectToNastran_FilePath", L"a.nas")),
         false, L"a.nas", L""},
    };
    for (const auto& c : cases) {
        // Without the node both texts must stay "old". With only the file path present the call
        // still fails, but the path is already written and the directory has become empty.
        SNastranExportPaths paths{CQRDString(L"old"), CQRDString(L"old")};
        EXPECT_EQ(LoadedProject(c.body)->GetExportProjectToNastran(paths), c.result) << c.label;
        EXPECT_EQ(std::wstring(paths.filePath.c_str()), c.file) << c.label;
        EXPECT_EQ(std::wstring(paths.nastranSolverOutputDirectory.c_str()), c.directory) << c.label;
    }
}

}  // namespace
