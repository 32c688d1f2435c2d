/*
 * Checks a zooming item's boundary condition: its boundaries as a bit mask, its boundary value
 * with the priority that follows from it, and its field name. The mask and the value read the same
 * attribute name in two forms: a list of GUIDs feeds the mask, a plain scalar feeds the value, and
 * neither accepts the other's form. Calls go through the interface that Query fills in, apart from
 * one flag read on the concrete class.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "features/CResultsTranslationBC.h"

namespace {

using qrd_test::ItemTask;
using qrd_test::List;
using qrd_test::MakeFeature;
using qrd_test::Query;
using qrd_test::Scalar;

// The feature pointer is local, so after the return the caller holds the object only through bc.
boost::shared_ptr<IQRDResultsTranslationBC> Zooming(const std::wstring& body) {
    auto feature = MakeFeature<CResultsTranslationBC>(
        ItemTask(L"ZoomingBCCollection", L"ZoomingBC", body),
        boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDResultsTranslationBC> bc;
    EXPECT_EQ(0, Query(*feature, bc));
    return bc;
}

// k becomes the last digit of the first group, so Boundary(0) begins with A3C62670. It must stay a
// single digit for the text to keep the shape of a GUID.
std::wstring Boundary(int k) { return L"A3C6267" + std::to_wstring(k) + L"-6A35-11d5-A8FC-00105A2E353F"; }

TEST(ResultsTranslationBC, BoundaryMask) {
    struct Case {
        const char* name;
        std::wstring body;
        int mask;
    };
    // Boundary(k) sets bit k for k from 0 to 5: positions 0 and 2 give 1 + 4 = 5, and all six give
    // 63 in whatever order they are listed. Bits are combined, not added, so boundary 1 listed
    // twice stays 2. Letter case does not matter, but a GUID in braces is not recognised.
    const Case cases[] = {
        {"positions 0 and 2", List(L"ComputationalDomainBoundaries", {Boundary(0), Boundary(2)}), 5},
        {"lower case", List(L"ComputationalDomainBoundaries",
                            {L"a3c62670-6a35-11d5-a8fc-00105a2e353f",
                             L"a3c62672-6a35-11d5-a8fc-00105a2e353f"}),
         5},
        {"upper case", List(L"ComputationalDomainBoundaries",
                            {L"A3C62670-6A35-11D5-A8FC-00105A2E353F",
                             L"A3C62672-6A35-11D5-A8FC-00105A2E353F"}),
         5},
        // Listed twice, a boundary is still that one boundary.
        {"duplicate", List(L"ComputationalDomainBoundaries", {Boundary(1), Boundary(1)}), 2},
        {"braces", List(L"ComputationalDomainBoundaries", {L"{" + Boundary(0) + L"}"}), 0},
        {"all six", List(L"ComputationalDomainBoundaries",
                         {Boundary(5), Boundary(4), Boundary(3), Boundary(2), Boundary(1), Boundary(0)}),
         63},
        {"others ignored", List(L"ComputationalDomainBoundaries", {Boundary(6), L"x", Boundary(3)}), 8},
        {"absent", L"", 0},
        {"plain attribute", Scalar(L"ComputationalDomainBoundaries", L"3"), 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the mask is written even when no boundary matches.
        int mask = -1;
        EXPECT_EQ(0, Zooming(c.body)->GetBoundaryMask(mask)) << c.name;
        EXPECT_EQ(c.mask, mask) << c.name;
    }
}

TEST(ResultsTranslationBC, PriorityByBoundaryValue) {
    struct Case {
        std::wstring body;
        int result;     // of GetComputationalDomainBoundaries
        int value;      // its output, from -7
        int priority;   // from 55
    };
    // Values 1 to 4 step down from 1000 by 100 and 0 gives 601. For other values GetPriority
    // returns 0 but leaves the caller's 55. Text that is no number, a list or a missing attribute
    // gives 12 and leaves the value at -7.
    const Case cases[] = {
        {Scalar(L"ComputationalDomainBoundaries", L"0"), 0, 0, 601},
        {Scalar(L"ComputationalDomainBoundaries", L"1"), 0, 1, 1000},
        {Scalar(L"ComputationalDomainBoundaries", L"2"), 0, 2, 900},
        {Scalar(L"ComputationalDomainBoundaries", L"3"), 0, 3, 800},
        {Scalar(L"ComputationalDomainBoundaries", L"4"), 0, 4, 700},
        {Scalar(L"ComputationalDomainBoundaries", L"5"), 0, 5, 55},
        {Scalar(L"ComputationalDomainBoundaries", L"7"), 0, 7, 55},
        {Scalar(L"ComputationalDomainBoundaries", L"-1"), 0, -1, 55},
        {Scalar(L"ComputationalDomainBoundaries", L"two"), 12, -7, 55},
        {List(L"ComputationalDomainBoundaries", {Boundary(0)}), 12, -7, 55},
        {L"", 12, -7, 55},
    };
    for (const Case& c : cases) {
        auto bc = Zooming(c.body);
        int value = -7;
        int priority = 55;
        EXPECT_EQ(c.result, bc->GetComputationalDomainBoundaries(value)) << c.body.c_str();
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(0, bc->GetPriority(priority));
        EXPECT_EQ(c.priority, priority) << c.body.c_str();
    }
}

TEST(ResultsTranslationBC, FieldNameAndQuery) {
    CQRDString name(L"sentinel");
    EXPECT_EQ(0, Zooming(Scalar(L"FldName", L"results.fld"))->GetFldName(name));
    EXPECT_EQ(L"results.fld", std::wstring(name.c_str()));
    // The name still holds the text of the previous call, so the empty string shows that a failed
    // read clears it, unlike the boundary value above.
    EXPECT_EQ(12, Zooming(L"")->GetFldName(name));
    EXPECT_EQ(L"", std::wstring(name.c_str()));

    auto feature = MakeFeature<CResultsTranslationBC>(
        ItemTask(L"ZoomingBCCollection", L"ZoomingBC", L""),
        boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDParamCollFeature> params;
    // The feature does not hand out the parameter interface, yet its own class still answers for
    // the flag, which is cleared when the parameter is missing.
    EXPECT_EQ(2, Query(*feature, params));
    bool flag = true;
    EXPECT_EQ(0, feature->GetExcelParam1429Flag(flag));
    EXPECT_FALSE(flag);
}

}  // namespace
