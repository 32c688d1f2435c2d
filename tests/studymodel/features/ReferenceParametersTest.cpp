/*
 * Checks the reference parameters of a project: a constant temperature, the list of temperature
 * conditions with the faces they select, and the lookup of a default parameter among those
 * conditions. Make builds the object from a node and an optional geometry database; the node comes
 * from the shared device task, from bodies written in the test, or is empty. FacesText and
 * NamesText flatten the results so that order and duplicates count in the comparison. The lookup
 * test also captures the log, because a default condition without the parameter is reported there
 * while the call itself still returns 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fakes/FakeGeometryDatabase.h"
#include "DeviceTestSupport.h"
#include "features/CExcelParameter.h"
#include "features/CReferenceParameters.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::LogCapture;
using qrd_test::LogRecord;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::Scalar;

typedef qrd_shared_array<boost::shared_ptr<IQRDReferenceTemperatureCondition>> Conditions;
typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;

// The database defaults to a null pointer, which is enough for tests that look at conditions but
// not at faces.
boost::shared_ptr<IQRDReferenceParameters> Make(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& db = {}) {
    return boost::make_shared<CReferenceParameters>(node, db);
}

CQRDProjectSettings Shared() {
    CQRDProjectSettings node;
    EXPECT_TRUE(qrd_test::DeviceTask().GetChild(L"ReferenceParameters", node, 0));
    return node;
}

// A "ReferenceParameters" node over the given condition bodies.
CQRDProjectSettings WithConditions(std::initializer_list<std::wstring> conditions) {
    const CQRDProjectSettings root =
        LoadTask(Element(L"ReferenceParameters", 0,
                         Element(L"ReferenceTemperatureConditionCollection", 0,
                                 Elements(L"ReferenceTemperatureCondition", conditions))));
    CQRDProjectSettings node;
    EXPECT_TRUE(root.GetChild(L"ReferenceParameters", node, 0));
    return node;
}

// "id:index" per face proxy.
std::wstring FacesText(const Faces& faces) {
    std::wstring out;
    // The indices tell which condition selected the face, as its position in the list of
    // conditions, so "2:2" is face 2 selected by the third one.
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        face->GetId(id);
        qrd_shared_array<int32_t> indices;
        face->GetFeatureIndices(indices);
        if (!out.empty()) out += L" ";
        out += std::to_wstring(id) + L":" + qrd_test::Join(indices);
    }
    return out;
}

// Each pointer is dereferenced without a check, so a null element left in the array would break
// the test rather than go unnoticed.
std::wstring NamesText(const Conditions& conditions) {
    std::wstring out;
    for (const auto& condition : conditions) {
        CQRDString name;
        condition->GetName(name);
        if (!out.empty()) out += L" ";
        out += name.c_str();
    }
    return out;
}

TEST(ReferenceParameters, ConstTemperature) {
    bool isConst = false;
    double temperature = 7.5;
    EXPECT_EQ(Make(Shared())->GetConstTemperature(isConst, temperature), 0);
    EXPECT_TRUE(isConst);
    EXPECT_EQ(temperature, 300.5);
    // A project without reference parameters hands out an empty node's.
    temperature = 7.5;
    EXPECT_EQ(Make(CQRDProjectSettings())->GetConstTemperature(isConst, temperature), 0);
    EXPECT_FALSE(isConst);
    EXPECT_EQ(temperature, 7.5);
}

TEST(ReferenceParameters, ConditionsAndFaces) {
    const auto database = boost::make_shared<FakeGeometryDatabase>();
    // Conditions do not depend on the database: without one their names still come back and only
    // the faces are missing. Within a single condition a repeated key counts once, so "4", "4"
    // gives one proxy, "4:0".
    const struct {
        const char* name;
        CQRDProjectSettings node;
        boost::shared_ptr<IQRDGeometryDatabase> database;
        std::wstring conditions;
        std::wstring faces;
    } cases[] = {
        // The middle condition selects nothing; a face two conditions select
        // comes twice, once with each index.
        {"shared file", Shared(), database, L"first second third", L"1:0 2:0 2:2"},
        {"no database", Shared(), nullptr, L"first second third", L""},
        {"no conditions", CQRDProjectSettings(), database, L"", L""},
        {"a face listed twice by one condition",
         WithConditions({Scalar(L"Name", L"a") + List(L"Faces_Keys", {L"4", L"4"})}), database,
         L"a", L"4:0"},
    };
    for (const auto& c : cases) {
        Conditions conditions;
        Faces faces;
        // The null entries make a call that appends instead of replacing visible, since they would
        // stay at the front of the arrays.
        conditions.push_back(nullptr);
        faces.push_back(nullptr);
        EXPECT_EQ(Make(c.node, c.database)->GetConditionsAndFaces(conditions, faces), 0) << c.name;
        EXPECT_EQ(NamesText(conditions), c.conditions) << c.name;
        EXPECT_EQ(FacesText(faces), c.faces) << c.name;
    }
}

TEST(ReferenceParameters, OnlyTheFirstCollectionCounts) {
    // Each collection holds its own condition with index 0, so the two differ only in which
    // collection they belong to; the second must be neither merged nor used in place of the first.
    const CQRDProjectSettings root = LoadTask(Element(
        L"ReferenceParameters", 0,
        Elements(L"ReferenceTemperatureConditionCollection",
                 {Element(L"ReferenceTemperatureCondition", 0, Scalar(L"Name", L"kept")),
                  Element(L"ReferenceTemperatureCondition", 0, Scalar(L"Name", L"ignored"))})));
    CQRDProjectSettings node;
    ASSERT_TRUE(root.GetChild(L"ReferenceParameters", node, 0));
    Conditions conditions;
    Faces faces;
    Make(node)->GetConditionsAndFaces(conditions, faces);
    EXPECT_EQ(NamesText(conditions), L"kept");
}

TEST(ReferenceParameters, DefaultParameter) {
    // The three parameters share type 1 and differ in value, so the value found tells which one
    // was picked. The validity mark is 1, 0 or absent.
    const std::wstring valid = Param(1, L"310", L"", Scalar(L"ExcelParameterValidity", L"1"));
    const std::wstring invalid = Param(1, L"320", L"", Scalar(L"ExcelParameterValidity", L"0"));
    const std::wstring unmarked = Param(1, L"330");
    // An empty param leaves out the whole collection, which makes a condition that lacks the
    // parameter rather than one with an empty value.
    const auto condition = [](const wchar_t* name, bool isDefault, const std::wstring& param) {
        return Scalar(L"Name", name) + (isDefault ? Scalar(L"Default", L"1") : L"") +
               (param.empty() ? L"" : ParamCollection({param}));
    };
    // The two blanks after "uuid" are intended: the id between them is empty in this lookup.
    const LogRecord missedInFirst{
        1, L"Parameter with type 1 and uuid  was not found in task file. Feature name first"};
    // The search goes through the default conditions in order. One that lacks the parameter is
    // logged and passed over, so the second supplies 310. One that has it ends the search, even if
    // it is unmarked or invalid; the result is then null, and the valid parameter behind it is not
    // used.
    const struct {
        const char* name;
        CQRDProjectSettings node;
        std::wstring value;  // empty: no parameter
        std::vector<LogRecord> log;
    } cases[] = {
        {"shared file: the third is the default", Shared(), L"310", {}},
        // Conditions that are not default are not asked.
        {"no default condition",
         WithConditions({condition(L"first", false, valid), condition(L"second", false, valid)}),
         L"",
         {}},
        {"the first default lacks it",
         WithConditions({condition(L"first", true, L""), condition(L"second", true, valid)}),
         L"310",
         {missedInFirst}},
        {"the first default has it unmarked",
         WithConditions({condition(L"first", true, unmarked), condition(L"second", true, valid)}),
         L"",
         {}},
        {"the first default has it marked invalid",
         WithConditions({condition(L"first", true, invalid), condition(L"second", true, valid)}),
         L"",
         {}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        boost::shared_ptr<IQRDExcelParam> param = boost::make_shared<CExcelParameter>(
            CQRDProjectSettings());  // a stale value the call must drop
        EXPECT_EQ(Make(c.node)->GetDefaultExcelParam(1, param), 0) << c.name;
        // A null parameter stays as empty text, which matches the rows that expect none.
        std::wstring value;
        if (param) value = qrd_test::StoredText(param, L"ExcelParameterValue");
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(log.Records(), c.log) << c.name;
        EXPECT_TRUE(log.AllMarked()) << c.name;
    }
}

TEST(ReferenceParameters, ConditionDefaultFlag) {
    Conditions conditions;
    Faces faces;
    Make(Shared())->GetConditionsAndFaces(conditions, faces);
    // The fatal check comes first because the loop indexes the three expected flags by condition.
    ASSERT_EQ(conditions.size(), 3u);
    const bool expected[] = {false, false, true};
    for (uint64_t i = 0; i < conditions.size(); ++i) {
        // The flag starts as the wrong answer, so each condition, default or not, must write its
        // own.
        bool isDefault = !expected[i];
        EXPECT_EQ(conditions[i]->GetDefault(isDefault), 0);
        EXPECT_EQ(isDefault, expected[i]) << i;
    }
}

}  // namespace
