/*
 * Checks how a project loaded from text answers for its units system, its warnings and its
 * reference parameters. Small builders write the section text, LoadedProject turns it into a
 * project, and the getters are then compared with values that can be worked out from an entry's
 * position. The units tests share one call helper that gathers the status and all five outputs.
 * Much of the checking is about what a getter does with its outputs when data is short, malformed
 * or absent: pad, clear, leave alone or fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/CReferenceParameters.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/project/LogCapture.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// Writes n rising numbers, so an entry tells its own position: key K, n 3 and first 5 give a K
// element with size 3 and the content 5 6 7. The size always matches the content here; the test
// that needs a broken list writes it by hand.
std::wstring IntList(const std::wstring& key, std::size_t n, int first) {
    std::wstring text = L"<" + key + L" size=\"" + std::to_wstring(n) + L"\">";
    for (std::size_t i = 0; i < n; ++i) text += L" " + std::to_wstring(first + static_cast<int>(i));
    return text + L" </" + key + L">\n";
}

// Units count from 1 and precisions from 1000, so entry i must read i + 1 and 1000 + i, and a swap
// of the two lists would show at once. The extra text lands inside the section, behind both lists.
std::wstring Units(std::size_t units, std::size_t precisions, const std::wstring& extra = L"") {
    return Element(L"UnitsSystem", 0,
                   IntList(L"UnitsSystem_ParameterUnit", units, 1) +
                       IntList(L"UnitsSystem_ParameterPrecision", precisions, 1000) + extra);
}

struct UnitsCall {
    int result;
    qrd_shared_array<int> units, precisions;
    qrd_shared_array<CQRDString> names, si2Unit, unit2Si;
};

// The project is a temporary and this pointer to it is gone when the call returns, so the tests
// read the arrays without holding the project.
UnitsCall CallUnits(const std::wstring& body) {
    UnitsCall call;
    call.result = LoadedProject(body)->GetUnitsSystem(call.units, call.precisions, call.names,
                                                      call.si2Unit, call.unit2Si);
    return call;
}

TEST(UnitsSystem, FullListsAreReadAsTheyStand) {
    LogCapture log;
    // The number at the end of an attribute name is the zero-based entry it belongs to. Entry 12
    // gets a name and 156, the last of 157, gets a conversion; all others must come back as empty
    // texts, not be missing.
    const UnitsCall c =
        CallUnits(Units(157, 157,
                        Attribute(L"UnitsSystem_ParameterCustomName12", L"mm") +
                            Attribute(L"UnitsSystem_ParameterCustomUnit2Si156", L"x*2")));
    ASSERT_EQ(c.result, 0);
    EXPECT_TRUE(log.records.empty());
    ASSERT_EQ(c.units.size(), 157u);
    EXPECT_EQ(c.units[156], 157);
    EXPECT_EQ(c.precisions[0], 1000);
    ASSERT_EQ(c.names.size(), 157u);
    ASSERT_EQ(c.si2Unit.size(), 157u);
    ASSERT_EQ(c.unit2Si.size(), 157u);
    for (std::size_t i = 0; i < 157; ++i) {
        EXPECT_EQ(std::wstring(c.names[i].c_str()), i == 12 ? L"mm" : L"") << i;
        EXPECT_EQ(std::wstring(c.si2Unit[i].c_str()), L"") << i;
        EXPECT_EQ(std::wstring(c.unit2Si[i].c_str()), i == 156 ? L"x*2" : L"") << i;
    }
}

TEST(UnitsSystem, AShortListIsLoggedOnceAndPaddedWithZeros) {
    LogCapture log;
    const UnitsCall c = CallUnits(Units(100, 100));
    ASSERT_EQ(c.result, 0);
    // Both lists are short, yet one record is expected for the section and not one for each list.
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, eQRDLogWarning);
    EXPECT_EQ(log.records[0].text, L"The number of units in task file is less than expected");
    ASSERT_EQ(c.units.size(), 157u);
    ASSERT_EQ(c.precisions.size(), 157u);
    EXPECT_EQ(c.units[99], 100);
    EXPECT_EQ(c.precisions[99], 1099);
    // Entries 0 to 99 keep what was read, and the 57 from 100 to 156 are filled up with 0 in both
    // arrays. The text arrays have the full length too.
    for (std::size_t i = 100; i < 157; ++i) {
        EXPECT_EQ(c.units[i], 0) << i;
        EXPECT_EQ(c.precisions[i], 0) << i;
    }
    EXPECT_EQ(c.names.size(), 157u);
}

// Being short is tolerated, but these are not: lists of unequal length, more than 157 entries even
// when both agree, a missing list, or text that is no number. In the last row both sizes are 2, so
// the length cannot be what fails.
TEST(UnitsSystem, BadSectionsFailWithoutCustomTexts) {
    const struct {
        const char* label;
        std::wstring body;
    } cases[] = {
        {"no section", L""},
        {"lengths differ", Units(157, 156)},
        {"too many", Units(158, 158)},
        {"no precisions",
         Element(L"UnitsSystem", 0, IntList(L"UnitsSystem_ParameterUnit", 157, 1))},
        {"unreadable unit",
         Element(L"UnitsSystem", 0,
                 L"<UnitsSystem_ParameterUnit size=\"2\"> 1 x </UnitsSystem_ParameterUnit>\n" +
                     IntList(L"UnitsSystem_ParameterPrecision", 2, 0))},
    };
    for (const auto& c : cases) {
        const UnitsCall call = CallUnits(c.body);
        EXPECT_EQ(call.result, 3) << c.label;
        // The arrays start empty, so size 0 means the call failed before it gave them their 157
        // entries.
        EXPECT_EQ(call.names.size(), 0u) << c.label;
        EXPECT_EQ(call.unit2Si.size(), 0u) << c.label;
    }
}

TEST(UnitsSystem, ASharedCallerArrayIsNotWrittenThrough) {
    qrd_shared_array<int> units;
    units.resize(157);
    units[0] = -5;
    // Taken after the write, so it holds -5 as well. If the reader filled the caller's storage in
    // place, the 1 it reads for entry 0 would show up here too; it has to give the caller's array
    // storage of its own first.
    const qrd_shared_array<int> kept = units;
    qrd_shared_array<int> precisions;
    qrd_shared_array<CQRDString> a, b, c;
    ASSERT_EQ(LoadedProject(Units(157, 157))->GetUnitsSystem(units, precisions, a, b, c), 0);
    EXPECT_EQ(units[0], 1);
    EXPECT_EQ(kept[0], -5);
}

TEST(Warnings, TheIndexIsWrittenWithItsSign) {
    const auto project = LoadedProject(Element(
        L"WarningsCollection", 0,
        Attribute(L"WarningName3", L"three") + Attribute(L"WarningCommentFormat3", L"c%d") +
            Attribute(L"WarningName-1", L"minus") + Attribute(L"WarningCommentFormat-1", L"m")));
    // Index -1 must find the attribute ending in -1. The format comes back as it stands, with %d
    // not filled in. Index 4 has no attributes, and then both outputs are emptied, which the stale
    // texts make visible, with status 0.
    const struct {
        int n;
        const wchar_t* name;
        const wchar_t* format;
    } cases[] = {{3, L"three", L"c%d"}, {-1, L"minus", L"m"}, {4, L"", L""}};
    for (const auto& c : cases) {
        CQRDString name(L"stale"), format(L"stale");
        EXPECT_EQ(project->GetWarning(c.n, name, format), 0);
        EXPECT_EQ(std::wstring(name.c_str()), c.name) << c.n;
        EXPECT_EQ(std::wstring(format.c_str()), c.format) << c.n;
    }
}

// A missing collection differs from a missing entry: the status is 0 in both cases, but here the
// caller's texts stay as they were.
TEST(Warnings, NoCollectionLeavesTheOutputs) {
    CQRDString name(L"keep"), format(L"too");
    EXPECT_EQ(LoadedProject(L"")->GetWarning(3, name, format), 0);
    EXPECT_EQ(std::wstring(name.c_str()), L"keep");
    EXPECT_EQ(std::wstring(format.c_str()), L"too");
}

TEST(ReferenceParameters, EachCallBuildsItsOwnObject) {
    const struct {
        const char* label;
        std::wstring body;
        bool isConst;
        double temperature;
    } cases[] = {
        {"no section", L"", false, 0.0},
        {"section",
         Element(L"ReferenceParameters", 0,
                 Attribute(L"IsConstTemperature", L"1") + Attribute(L"ConstTemperature", L"293.5")),
         true, 293.5},
    };
    // A project without the section still hands out an object rather than null or an error.
    for (const auto& c : cases) {
        const auto project = LoadedProject(c.body);
        boost::shared_ptr<IQRDReferenceParameters> out, again;
        ASSERT_EQ(project->GetReferenceParameters({}, out), 0) << c.label;
        ASSERT_EQ(project->GetReferenceParameters({}, again), 0) << c.label;
        ASSERT_TRUE(out) << c.label;
        // Both pointers are alive at this point, so different addresses prove two objects. The use
        // count of 1 then shows that the project keeps no reference of its own.
        EXPECT_NE(out, again) << c.label;
        EXPECT_EQ(out.use_count(), 1) << c.label;
        if (c.isConst) {
            // Both start away from the expected values, so the check passes only if the getter
            // writes them.
            bool isConst = false;
            double t = 0.0;
            out->GetConstTemperature(isConst, t);
            EXPECT_TRUE(isConst) << c.label;
            EXPECT_DOUBLE_EQ(t, c.temperature) << c.label;
        }
    }
}

}  // namespace
