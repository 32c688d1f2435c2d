/*
 * Checks what CFEMBC and CFEMContact answer when their settings are present, absent or malformed.
 * Each test writes a task item as text, builds the feature from it through BC or Contact, and
 * reads it back through the interface that the feature hands out. Outputs are filled with marker
 * values before most calls, so a test can tell an output left alone from one that was emptied or
 * overwritten. The two classes treat bad list entries differently, and the tests pin each
 * behaviour separately.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "features/CFEMFeatures.h"

namespace {

using qrd_test::Answer;
using qrd_test::GuidText;
using qrd_test::ItemTask;
using qrd_test::Join;
using qrd_test::List;
using qrd_test::MakeFeature;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Query;
using qrd_test::Scalar;

const wchar_t* const kGuidA = L"A3C62670-6A35-11D5-A8FC-00105A2E353F";
const wchar_t* const kGuidB = L"A3C62675-6A35-11D5-A8FC-00105A2E353F";
const wchar_t* const kNullGuid = L"00000000-0000-0000-0000-000000000000";

// The local feature goes away on return while the tests keep calling through bc, so the pointer
// from Query has to keep the object alive. EXPECT is used because the fatal ASSERT macros work
// only in functions that return void.
boost::shared_ptr<IQRDFEMBC> BC(const std::wstring& body) {
    boost::shared_ptr<IQRDFEMBC> bc;
    auto feature = MakeFeature<CFEMBC>(ItemTask(L"Features_FEM_BC", L"FEM_BC", body),
                                       boost::shared_ptr<IQRDGeometryDatabase>());
    EXPECT_EQ(0, Query(*feature, bc));
    return bc;
}

boost::shared_ptr<IQRDFEMContact> Contact(const std::wstring& body) {
    boost::shared_ptr<IQRDFEMContact> contact;
    auto feature = MakeFeature<CFEMContact>(
        ItemTask(L"FEMContactCollection", L"FEMContact", body),
        boost::shared_ptr<IQRDGeometryDatabase>());
    EXPECT_EQ(0, Query(*feature, contact));
    return contact;
}

// No case lists -7 as a key, so a result of "-7" means the getter left the array alone, while an
// empty text means that it replaced the content with nothing.
qrd_shared_array<int32_t> Sentinel() {
    qrd_shared_array<int32_t> ids;
    ids.push_back(-7);
    return ids;
}

// The return value is 0 in every case, so callers can't learn from it whether a list was there.
// Only the array shows that.
TEST(FEMBC, IdListsAnswerZeroAndTouchTheArrayOnlyWhenTheListConverts) {
    typedef int (IQRDFEMBC::*IdGetter)(qrd_shared_array<int32_t>&) const;
    struct Case {
        const char* name;
        IdGetter op;
        std::wstring body;
        std::wstring expected;
    };
    // Conversion is all or nothing: {3, x} leaves -7 rather than a partial 3, and 1.5 is refused
    // as an integer. A list that is present with no entries does convert, so it clears the array,
    // unlike an absent one.
    const Case cases[] = {
        {"faces", &IQRDFEMBC::GetFacesKeys, List(L"Faces_Keys", {L"3", L"1"}), L"3,1"},
        {"faces absent", &IQRDFEMBC::GetFacesKeys, L"", L"-7"},
        {"faces bad", &IQRDFEMBC::GetFacesKeys, List(L"Faces_Keys", {L"3", L"x"}), L"-7"},
        {"faces empty", &IQRDFEMBC::GetFacesKeys, List(L"Faces_Keys", {}), L""},
        {"edges", &IQRDFEMBC::GetEdgesKeys, List(L"Edges_Keys", {L"5"}), L"5"},
        {"edges absent", &IQRDFEMBC::GetEdgesKeys, List(L"Faces_Keys", {L"5"}), L"-7"},
        {"points", &IQRDFEMBC::GetPoints, List(L"Points", {L"9", L"8"}), L"9,8"},
        {"points bad", &IQRDFEMBC::GetPoints, List(L"Points", {L"1.5"}), L"-7"},
    };
    for (const Case& c : cases) {
        auto bc = BC(c.body);
        qrd_shared_array<int32_t> ids = Sentinel();
        // The inner parentheses are needed because a call binds tighter than the member pointer
        // operator.
        EXPECT_EQ(0, ((*bc).*c.op)(ids)) << c.name;
        EXPECT_EQ(c.expected, Join(ids)) << c.name;
    }

    qrd_shared_array<CQRDString> curves;
    curves.push_back(CQRDString(L"old"));
    // The same array goes through both calls. The absent list keeps "old", then the present one
    // replaces it; appending would give "old,c1,c2".
    EXPECT_EQ(0, BC(L"")->GetRefCurves(curves));
    EXPECT_EQ(L"old", Join(curves));
    EXPECT_EQ(0, BC(List(L"RefCurves", {L"c1", L"c2"}))->GetRefCurves(curves));
    EXPECT_EQ(L"c1,c2", Join(curves));
}

TEST(FEMBC, FlagsCountOnlyForTheirFeatureTypes) {
    struct Case {
        const char* name;
        std::wstring type;  // empty: no "FeatureType"
        std::wstring allFaces;
        std::wstring allComponents;
        bool useAllFaces;
        bool useAllComponents;
    };
    // The faces flag counts for types 184 and 193, the components flag for 194 alone. In the row
    // "194" both are set, yet only components answers true, and its value 2 shows that a number
    // other than 1 counts as set. Zero, text that is no number and an absent flag all read as
    // false.
    const Case cases[] = {
        {"184", L"184", L"1", L"1", true, false},
        {"193", L"193", L"1", L"", true, false},
        {"194", L"194", L"1", L"2", false, true},
        {"194 zero", L"194", L"", L"0", false, false},
        {"194 not a number", L"194", L"", L"yes", false, false},
        {"other type", L"12", L"1", L"1", false, false},
        {"no type", L"", L"1", L"1", false, false},
        {"184 flag absent", L"184", L"", L"", false, false},
    };
    for (const Case& c : cases) {
        std::wstring body;
        // An empty string in a case leaves the element out altogether instead of writing an empty
        // one.
        if (!c.type.empty()) body += Scalar(L"FeatureType", c.type);
        if (!c.allFaces.empty()) body += Scalar(L"UseAllFaces", c.allFaces);
        if (!c.allComponents.empty()) body += Scalar(L"UseAllComponents", c.allComponents);
        auto bc = BC(body);
        EXPECT_EQ(c.useAllFaces, bc->GetUseAllFaces()) << c.name;
        EXPECT_EQ(c.useAllComponents, bc->GetUseAllComponents()) << c.name;
    }
}

TEST(FEMBC, VectorsNeedTheirLeadingNumbersAndNeverReadPastTheList) {
    struct Case {
        const char* name;
        std::wstring body;
        // The three bools are the expected return values, and the texts beside them are the
        // expected contents of the output arrays.
        bool axis;
        std::wstring first, second;
        bool normal;
        std::wstring normalText;
        bool point;
        std::wstring pointText;
    };
    const std::wstring untouched = L"-1,-1,-1";
    // RotateAxis needs six numbers, the first three for one vector and the rest for the other;
    // Normal and Point need three each. Extra entries aren't looked at, so the x in seventh place
    // does no harm. With x in fourth place even the first vector stays at -1, though its own three
    // numbers are good: nothing may be written before all six have converted.
    const Case cases[] = {
        {"all present",
         List(L"RotateAxis", {L"1", L"2", L"3", L"4", L"5", L"6"}) +
             List(L"Normal", {L"0", L"0", L"1"}) + List(L"Point", {L"7", L"8", L"9"}),
         true, L"1,2,3", L"4,5,6", true, L"0,0,1", true, L"7,8,9"},
        {"longer lists use the first numbers",
         List(L"RotateAxis", {L"1", L"2", L"3", L"4", L"5", L"6", L"x"}) +
             List(L"Normal", {L"1", L"2", L"3", L"4"}),
         true, L"1,2,3", L"4,5,6", true, L"1,2,3", false, untouched},
        {"short lists", List(L"RotateAxis", {L"1", L"2", L"3", L"4", L"5"}) +
                            List(L"Normal", {L"1", L"2"}) + List(L"Point", {}),
         false, untouched, untouched, false, untouched, false, untouched},
        {"bad number inside",
         List(L"RotateAxis", {L"1", L"2", L"3", L"x", L"5", L"6"}) +
             List(L"Point", {L"1", L"y", L"3"}),
         false, untouched, untouched, false, untouched, false, untouched},
        {"absent", L"", false, untouched, untouched, false, untouched, false, untouched},
    };
    // Taking the array by reference keeps its length in the type, so only arrays of exactly three
    // doubles are accepted.
    auto text = [](const double (&v)[3]) {
        return qrd_test::AsText(v[0]) + L"," + qrd_test::AsText(v[1]) + L"," +
               qrd_test::AsText(v[2]);
    };
    for (const Case& c : cases) {
        auto bc = BC(c.body);
        double first[3] = {-1, -1, -1}, second[3] = {-1, -1, -1};
        double normal[3] = {-1, -1, -1}, point[3] = {-1, -1, -1};
        EXPECT_EQ(c.axis, bc->GetRotateAxisVectors(first, second)) << c.name;
        EXPECT_EQ(c.first, text(first)) << c.name;
        EXPECT_EQ(c.second, text(second)) << c.name;
        EXPECT_EQ(c.normal, bc->GetNormal(normal)) << c.name;
        EXPECT_EQ(c.normalText, text(normal)) << c.name;
        EXPECT_EQ(c.point, bc->GetPoint(point)) << c.name;
        EXPECT_EQ(c.pointText, text(point)) << c.name;
    }
}

// A false return doesn't mean an untouched array: the first GUID is appended before the null one
// ends the reading, and the one after it is never reached.
TEST(FEMBC, BodiesAppendAndStopAtTheNullGuid) {
    auto bc = BC(List(L"BodiesIDs", {kGuidA, kNullGuid, kGuidB}));
    qrd_shared_array<_GUID> bodies;
    EXPECT_FALSE(bc->GetBodiesIDs(bodies));
    EXPECT_EQ(kGuidA, Join(bodies, GuidText));

    auto twice = BC(List(L"BodiesIDs", {kGuidA, kGuidB}));
    qrd_shared_array<_GUID> again;
    // The getter doesn't clear its output, so two calls on a list of two leave four entries. A
    // caller that wants just this list must pass an empty array.
    EXPECT_TRUE(twice->GetBodiesIDs(again));
    EXPECT_TRUE(twice->GetBodiesIDs(again));
    EXPECT_EQ(std::wstring(kGuidA) + L"," + kGuidB + L"," + kGuidA + L"," + kGuidB,
              Join(again, GuidText));

    // An absent list counts as success and adds nothing, which keeps the size at four.
    EXPECT_TRUE(BC(L"")->GetBodiesIDs(again));
    EXPECT_EQ(4u, again.size());
}

// Unlike the bodies of CFEMBC, an unreadable or null GUID is passed over here and reading goes on,
// so the entry after "not-a-guid" still arrives. Face keys stay all or nothing: {4, x} gives an
// empty array, not 4.
TEST(FEMContact, BodiesSkipTheNullGuidAndFacesNeedTheWholeList) {
    auto contact = Contact(List(L"FirstRegionBodiesIds", {kGuidA, L"not-a-guid", kGuidB}) +
                           List(L"SecondRegionBodiesIds", {kNullGuid}) +
                           List(L"FirstRegionFacesKeys", {L"4", L"x"}) +
                           List(L"SecondRegionFacesKeys", {L"4", L"5"}));
    EXPECT_EQ(std::wstring(kGuidA) + L"," + kGuidB,
              Join(contact->GetFirstRegionBodiesIds(), GuidText));
    EXPECT_EQ(L"", Join(contact->GetSecondRegionBodiesIds(), GuidText));
    EXPECT_EQ(L"", Join(contact->GetFirstRegionFacesKeys()));
    EXPECT_EQ(L"4,5", Join(contact->GetSecondRegionFacesKeys()));

    auto empty = Contact(L"");
    EXPECT_TRUE(empty->GetFirstRegionBodiesIds().empty());
    EXPECT_TRUE(empty->GetSecondRegionFacesKeys().empty());
}

TEST(FEMContact, ParameterValuesAndTheirDefaults) {
    struct Case {
        const char* name;
        std::wstring params;
        int v1489;
        double v1494, v1495;
    };
    // 1489 is read as an int and loses its fraction, so -2.7 gives -2 where rounding down would
    // give -3. The last row stores 1495 under the sub id {s}, and the getter finds it although it
    // takes no sub id.
    const Case cases[] = {
        {"defaults", L"", 0, 0.0001, 0.01},
        {"present", ParamCollection({Param(1489, L"-2.7"), Param(1494, L"0.5"), Param(1495, L"3")}),
         -2, 0.5, 3.0},
        {"truncated toward zero", ParamCollection({Param(1489, L"2.9")}), 2, 0.0001, 0.01},
        // A parameter without a value reads as 0.0: the default is for a missing parameter.
        {"no value", ParamCollection({Param(1494)}), 0, 0.0, 0.01},
        {"any sub id", ParamCollection({Param(1495, L"7", L"{s}")}), 0, 0.0001, 7.0},
    };
    for (const Case& c : cases) {
        auto contact = Contact(c.params);
        EXPECT_EQ(c.v1489, contact->GetExcelParam1489Value()) << c.name;
        EXPECT_DOUBLE_EQ(c.v1494, contact->GetExcelParam1494Value()) << c.name;
        EXPECT_DOUBLE_EQ(c.v1495, contact->GetExcelParam1495Value()) << c.name;
    }
}

// Query answers 2 for an interface the feature doesn't offer and 0 for one it does, including the
// root IQRDUnknown. Starting priority at 5 proves that the -1 was written by the call.
TEST(FEMFeatures, AnswerOnlyTheirOwnInterface) {
    auto bc = MakeFeature<CFEMBC>(ItemTask(L"Features_FEM_BC", L"FEM_BC", L""),
                                  boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDParamCollFeature> params;
    boost::shared_ptr<IQRDFEMContact> contact;
    boost::shared_ptr<IQRDUnknown> unknown;
    EXPECT_EQ(2, Query(*bc, params));
    EXPECT_EQ(2, Query(*bc, contact));
    EXPECT_EQ(0, Query(*bc, unknown));
    int priority = 5;
    EXPECT_EQ(0, static_cast<IQRDFEMBC&>(*bc).GetPriority(priority));
    EXPECT_EQ(-1, priority);
}

}  // namespace
