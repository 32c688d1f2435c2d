// What a host does with the objects the project hands out, through the
// exported library only: the convergence record kept in an archive, a settings
// node of its own for an equation goal, and the answers of features and
// database items where the library once answered wrongly.
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "CQRDBasicArchive.h"
#include "features/QRDLoadingFromConfig.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

// Gives the tests a standard string to compare, search and print.
std::wstring Text(const CQRDString& s) { return std::wstring(s.c_str()); }

// A task text: two header lines, the elements, the root's end.
std::wstring Task(const std::wstring& body) { return L"host task\nversion 1\n" + body + L"</settings>\n"; }

// Writes one parameter element. An empty subId leaves the sub id element out altogether rather
// than writing an empty one. The value goes in unescaped, so it must already be fit for an
// attribute.
std::wstring Parameter(int index, int type, const std::wstring& value, const std::wstring& subId) {
    std::wstring text = L"<ExcelParameter index=\"" + std::to_wstring(index) + L"\">\n";
    text += L"<ExcelParameterType value=\"" + std::to_wstring(type) + L"\">\n";
    text += L"<ExcelParameterValue value=\"" + value + L"\">\n";
    if (!subId.empty()) text += L"<ExcelParameterLinkedSubId value=\"" + subId + L"\">\n";
    return text + L"</ExcelParameter>\n";
}

// The same collection element serves the project and a feature: placed at the root it belongs to
// the project, placed inside a feature's element it belongs to that feature.
std::wstring Parameters(const std::wstring& parameters) {
    return L"<ExcelParameterCollection index=\"0\">\n" + parameters + L"</ExcelParameterCollection>\n";
}

// A failed load is recorded with EXPECT, as ASSERT needs a function returning void. The project is
// returned even then, so later checks in the test may fail as a consequence.
boost::shared_ptr<IQRDProjectProperties> Load(const std::wstring& body) {
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    EXPECT_EQ(project->LoadFromText(Task(body).c_str()), 0);
    return project;
}

// Starts at -1, which no caller expects, so a GetValue that writes nothing is noticed.
double ValueOf(const boost::shared_ptr<IQRDExcelParam>& param) {
    double value = -1;
    param->GetValue(value);
    return value;
}

// The request carries the address of an empty pointer inside a boost::any. The type held there is
// what tells the item which interface is wanted, and the item fills the pointer through that
// address.
template <class I>
boost::shared_ptr<I> Query(const boost::shared_ptr<IQRDEDBItem>& item) {
    boost::shared_ptr<I> wanted;
    boost::any request(&wanted);
    EXPECT_EQ(item->QueryInterface(request), 0);
    return wanted;
}

// --- records and nodes a host builds ----------------------------------------------

TEST(HostUseBoundary, ConvergenceOptionsRoundTripThroughTheArchive) {
    const auto project = Load(
        L"<ConvergenceOptions index=\"0\">\n"
        L"<RefinementsTable size=\"3\"> 1 2.5 4 </RefinementsTable>\n"
        L"<Slv_AdvancedOptions size=\"2\"> Relax 0.3 </Slv_AdvancedOptions>\n"
        L"</ConvergenceOptions>\n");
    boost::shared_ptr<IQRDConvergenceOptions> convergence;
    ASSERT_EQ(project->GetConvergenceOptions(convergence), 0);
    ASSERT_TRUE(convergence);
    SConvergenceOptions options;
    ASSERT_EQ(convergence->GetOptions(options), 0);
    ASSERT_EQ(options.RefinementsTable.size(), 3u);

    std::vector<unsigned char> bytes;
    {
        // The block ends the writing archive before the reading one is opened on the same bytes.
        // The second constructor argument is true for storing and false for loading.
        CQRDBasicArchive out(bytes, true);
        ASSERT_TRUE(options.serialize(out));
    }
    SConvergenceOptions back;
    CQRDBasicArchive in(bytes, false);
    ASSERT_TRUE(back.serialize(in));
    // 1, 2.5 and 4 have exact binary forms, so plain equality is enough after the round trip.
    EXPECT_EQ(std::vector<double>(back.RefinementsTable.begin(), back.RefinementsTable.end()),
              (std::vector<double>{1, 2.5, 4}));
    ASSERT_EQ(back.Slv_AdvancedOptions.size(), 2u);
    EXPECT_EQ(Text(back.Slv_AdvancedOptions[0]), L"Relax");
    EXPECT_EQ(Text(back.Slv_AdvancedOptions[1]), L"0.3");
    // A record held through its base part still stores and loads.
    EXPECT_EQ(back.Numerical.MaxIter, options.Numerical.MaxIter);
}

// A node made by CreateSettings is accepted as the source of a goal, and the formula and name
// written into it come back through the goal's getters.
TEST(HostUseBoundary, EquationGoalFromANodeTheHostBuilt) {
    const boost::shared_ptr<IQRDProjectSettings> node = QRDLoadingFromConfig::CreateSettings();
    ASSERT_TRUE(node);
    node->SetString(L"Formula", CQRDString(L"{a}*2"));
    node->SetString(L"Name", CQRDString(L"EG host"));
    node->SetInt(L"Goal_Type", 7);
    const boost::shared_ptr<IQRDProjectSettings> child = node->CreateSettings();
    ASSERT_TRUE(child);
    // Hangs a nested node under a name of the host's choice, to show that the goal still loads
    // from a node that has children.
    node->SetChild(L"Extra", child);

    const boost::shared_ptr<IQRDEquationGoal> goal =
        QRDLoadingFromConfig::LoadEquationGoal(node.get(), {});
    ASSERT_TRUE(goal);
    CQRDString formula;
    EXPECT_EQ(goal->GetFormula(formula), 0);
    EXPECT_EQ(Text(formula), L"{a}*2");
    CQRDString name;
    goal->GetName(name);
    EXPECT_EQ(Text(name), L"EG host");
    // The goal holds a copy: the host's later writes do not reach it.
    node->SetString(L"Formula", CQRDString(L"{b}"));
    EXPECT_EQ(goal->GetFormula(formula), 0);
    EXPECT_EQ(Text(formula), L"{a}*2");
}

// --- parameter lookup by reference ----------------------------------------------

// The caller's pointer holds a parameter of an earlier call; each reference
// must answer for itself, and only a text that is no reference leaves it.
TEST(HostUseBoundary, ParameterByReferenceNeverHandsBackTheCallersEarlierOne) {
    struct Row {
        const char* what;
        const wchar_t* reference;
        bool withProjectParameter;
        bool keepsEarlier;  // else: project-level when there is one, else empty
    };
    // A reference reads {feature type:feature GUID:parameter type:sub id}, here with an empty sub
    // id. The last row lacks the final colon and so is no reference, although its feature exists.
    const Row rows[] = {
        {"no feature, no ambient, project-level parameter", L"{0:FFFF:2999:}", true, false},
        {"no feature, no ambient, nothing", L"{0:FFFF:2999:}", false, false},
        {"unknown feature type", L"{77:FFFF:2999:}", true, false},
        {"found feature without the parameter", L"{0:BC01:2999:}", true, false},
        {"no reference at all", L"{0:BC01:2999}", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::wstring body;
        // Parameter 1003 with value 9 is present in each row, to supply the earlier pointer.
        // Parameter 2999 with value 5 is added on request, so the two can be told apart by value
        // as well as by address.
        std::wstring project = Parameter(0, 1003, L"9", L"");
        if (row.withProjectParameter) project += Parameter(1, 2999, L"5", L"");
        body += Parameters(project);
        body += L"<Features_BC index=\"0\">\n<BC index=\"0\">\n<GUID value=\"BC01\">\n</BC>\n"
                L"</Features_BC>\n";
        const auto loaded = Load(body);

        boost::shared_ptr<IQRDExcelParam> earlier;
        ASSERT_EQ(loaded->GetProjectExcelParam(1003, earlier), 0);
        // param starts out as the earlier parameter, while earlier keeps the original pointer for
        // the identity check below.
        boost::shared_ptr<IQRDExcelParam> param = earlier;
        CQRDString guid;
        // The status is 0 in each row, even when nothing is found or the text is no reference.
        // Only param tells the outcomes apart.
        EXPECT_EQ(loaded->GetExcelParamByReference(row.reference, guid, param), 0);
        // The trailing colon matters: it matches "{0:BC01:2999:}" but not "{0:BC01:2999}".
        const bool foundFeature = std::wstring(row.reference).find(L"BC01:2999:") != std::wstring::npos;
        if (row.keepsEarlier) {
            EXPECT_EQ(param.get(), earlier.get());
        } else if (foundFeature) {
            EXPECT_FALSE(param);
        } else if (row.withProjectParameter) {
            ASSERT_TRUE(param);
            EXPECT_EQ(ValueOf(param), 5.0);
        } else {
            EXPECT_FALSE(param);
        }
    }
}

// The first parameter of a type is the first the task file lists, whatever
// the order of the sub ids.
TEST(HostUseBoundary, FirstParameterOfATypeIsTheFirstListed) {
    struct Row {
        const wchar_t* firstSubId;
        const wchar_t* secondSubId;
    };
    // The rows come in swapped pairs, so a lookup ordered by sub id fails one row of each pair.
    // With "b" then "a" it would pick the second parameter and give 1.
    const Row rows[] = {{L"b", L"a"}, {L"a", L"b"}, {L"", L"z"}, {L"z", L""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "sub ids '" << CQRDStringA(row.firstSubId).c_str()
                                        << "' then '" << CQRDStringA(row.secondSubId).c_str() << "'");
        // The first listed parameter has the value 2 and the second 1 in each row, so a result of
        // 1 shows that the wrong one was taken.
        const std::wstring params =
            Parameter(0, 1001, L"2", row.firstSubId) + Parameter(1, 1001, L"1", row.secondSubId);
        // The same two parameters are placed at the root and inside the condition, as the project
        // and the feature are asked separately below.
        const auto project = Load(Parameters(params) + L"<Features_BC index=\"0\">\n<BC index=\"0\">\n" +
                                  Parameters(params) + L"</BC>\n</Features_BC>\n");
        boost::shared_ptr<IQRDExcelParam> param;
        ASSERT_EQ(project->GetProjectExcelParam(1001, param), 0);
        EXPECT_EQ(ValueOf(param), 2.0);

        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> bcs;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        project->GetBoundaryConditions(boost::make_shared<FakeGeometryDatabase>(), bcs, faces);
        ASSERT_EQ(bcs.size(), 1u);
        int value = 0;
        EXPECT_EQ(bcs[0]->GetExcelParam1001Value(value), 0);
        EXPECT_EQ(value, 2);
    }
}

// --- features and items --------------------------------------------------------------

// Truncated toward zero; NaN and values beyond the int range give 0.
TEST(HostUseBoundary, FemContactParameter1489TruncatesOrGivesZero) {
    struct Row {
        const wchar_t* value;
        int expected;
    };
    // The rows sit on both edges of int: 2147483647 is kept and 2147483648 gives 0. The smallest
    // int is written as a subtraction because the literal 2147483648 does not fit an int.
    const Row rows[] = {{L"7.9", 7},         {L"-7.9", -7},         {L"2147483647", 2147483647},
                        {L"-2147483648", -2147483647 - 1},          {L"2147483648", 0},
                        {L"-2147483649", 0}, {L"1e300", 0},         {L"nan", 0},
                        {L"inf", 0},         {L"-inf", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "value " << CQRDStringA(row.value).c_str());
        const auto project = Load(L"<FEMContactCollection index=\"0\">\n<FEMContact index=\"0\">\n" +
                                  Parameters(Parameter(0, 1489, row.value, L"")) +
                                  L"</FEMContact>\n</FEMContactCollection>\n");
        qrd_shared_array<boost::shared_ptr<IQRDFEMContact>> contacts;
        ASSERT_EQ(project->GetFEMContacts(boost::make_shared<FakeGeometryDatabase>(), contacts), 0);
        ASSERT_EQ(contacts.size(), 1u);
        // The getter returns the value with no status, so a 0 can mean a rejected value as well as
        // a true zero.
        EXPECT_EQ(contacts[0]->GetExcelParam1489Value(), row.expected);
    }
}

// A conductivity table with a cell that is no finite number is no table: 3,
// and the host's arrays keep what they held.
TEST(HostUseBoundary, SolidConductivityTableWithANonFiniteCellIsRejected) {
    struct Row {
        const wchar_t* table;
        int status;
    };
    const Row rows[] = {{L"0\\1.5\\100\\2.5\\", 0}, {L"0\\nan\\100\\2.5\\", 3},
                        {L"inf\\1\\", 3},           {L"0\\-inf\\", 3},
                        {L"0\\NaN\\", 3},           {L"0\\1e400\\", 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "table " << CQRDStringA(row.table).c_str());
        // The first literal is wrapped in std::wstring because two plain literals cannot be joined
        // with +.
        const auto project = Load(std::wstring(L"<DB_Solids index=\"0\">\n<Solid index=\"0\">\n") +
                                  L"<GUID value=\"5A000000-0000-0000-0000-000000000001\">\n"
                                  L"<HeatConTable value=\"" + row.table + L"\">\n"
                                  L"</Solid>\n</DB_Solids>\n");
        boost::shared_ptr<IQRDEDBSolids> solids;
        ASSERT_EQ(project->GetDBSolids(solids), 0);
        boost::shared_ptr<IQRDEDBItem> item;
        ASSERT_EQ(solids->GetItem(L"5A000000-0000-0000-0000-000000000001", item), 0);
        const boost::shared_ptr<IQRDEDBSolid> solid = Query<IQRDEDBSolid>(item);
        ASSERT_TRUE(solid);
        qrd_shared_array<double> x;
        qrd_shared_array<double> y;
        // 42 and 43 occur in no table. They must be gone after a success, which replaces the
        // contents instead of appending, and still be there after a rejection.
        x.push_back(42.0);
        y.push_back(43.0);
        EXPECT_EQ(solid->GetHeatConTable(x, y), row.status);
        for (const double v : x) EXPECT_TRUE(std::isfinite(v));
        for (const double v : y) EXPECT_TRUE(std::isfinite(v));
        if (row.status == 0) {
            EXPECT_EQ(std::vector<double>(x.begin(), x.end()), (std::vector<double>{0, 100}));
            EXPECT_EQ(std::vector<double>(y.begin(), y.end()), (std::vector<double>{1.5, 2.5}));
        } else {
            EXPECT_EQ(std::vector<double>(x.begin(), x.end()), std::vector<double>{42.0});
            EXPECT_EQ(std::vector<double>(y.begin(), y.end()), std::vector<double>{43.0});
        }
    }
}

// The radiation condition the model makes for a radiating LED names its
// medium by a GUID text without dashes; the database finds the medium by it.
TEST(HostUseBoundary, LedConditionMediumResolvesInTheDatabase) {
    // The chain runs from the LED through LEDSubstUUID to its database item, whose
    // RadiationProperties of 1 makes it radiate. The medium is stored under a dashed, lower-case
    // GUID.
    const auto project = Load(
        L"<LEDCollection index=\"0\">\n<LED index=\"0\">\n<GUID value=\"LED1\">\n"
        L"<Top_Faces_Keys size=\"1\"> 31 </Top_Faces_Keys>\n"
        L"<Faces_Keys size=\"1\"> 31 </Faces_Keys>\n"
        L"<LEDSubstUUID value=\"1ED00000-0000-0000-0000-000000000001\">\n"
        L"</LED>\n</LEDCollection>\n"
        L"<DB_LEDs index=\"0\">\n<DB_LED index=\"0\">\n"
        L"<GUID value=\"1ED00000-0000-0000-0000-000000000001\">\n"
        L"<RadiationProperties value=\"1\">\n"
        L"</DB_LED>\n</DB_LEDs>\n"
        L"<DB_RadiativeMedia index=\"0\">\n<RadiativeMedium index=\"0\">\n"
        L"<Name value=\"LED medium\">\n"
        L"<GUID value=\"b1cde582-6577-4426-a0c4-22c0dbc6aed6\">\n"
        L"</RadiativeMedium>\n</DB_RadiativeMedia>\n");
    qrd_shared_array<boost::shared_ptr<IQRDRadiationBC>> bcs;
    qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
    ASSERT_EQ(project->GetRadiationBCs(boost::make_shared<FakeGeometryDatabase>(), bcs, faces), 0);
    ASSERT_EQ(bcs.size(), 1u);
    CQRDString media;
    ASSERT_EQ(bcs[0]->GetRadiationMedia(media), 0);
    EXPECT_EQ(Text(media).find(L'-'), std::wstring::npos);

    boost::shared_ptr<IQRDEDBRadiativeSurfaces> surfaces;
    ASSERT_EQ(project->GetDBRadiativeMedia(surfaces), 0);
    boost::shared_ptr<IQRDEDBItem> item;
    // Looks the medium up with the condition's own text, unchanged, as a host would.
    ASSERT_EQ(surfaces->GetItem(media.c_str(), item), 0);
    CQRDString name;
    item->GetName(name);
    EXPECT_EQ(Text(name), L"LED medium");

    // Both spellings of one GUID name the same item; a short or dashed-wrong
    // text names none.
    struct Row {
        const wchar_t* text;
        int status;
    };
    // Braces, surrounding spaces and letter case do not matter. The failing rows have 31 digits,
    // 33 digits, one dash instead of four, and an X that is no hexadecimal digit.
    const Row rows[] = {{L"{B1CDE58265774426A0C422C0DBC6AED6}", 0},
                        {L" B1CDE582-6577-4426-A0C4-22C0DBC6AED6 ", 0},
                        {L"B1CDE58265774426A0C422C0DBC6AED", 20},
                        {L"B1CDE58265774426A0C422C0DBC6AED6A", 20},
                        {L"B1CDE582-65774426A0C422C0DBC6AED6", 20},
                        {L"B1CDE58265774426A0C422C0DBC6AEDX", 20}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << CQRDStringA(row.text).c_str());
        boost::shared_ptr<IQRDEDBItem> found;
        EXPECT_EQ(surfaces->GetItem(row.text, found), row.status);
        EXPECT_EQ(static_cast<bool>(found), row.status == 0);
    }
}

// The one operation that throws: a host catches the parser's error by type.
TEST(HostUseBoundary, OneDNetworkEntityErrorReachesTheHost) {
    struct Row {
        const wchar_t* text;
        bool throws;
    };
    // &amp; is decoded, while a numeric reference, an unknown entity name and a bare ampersand all
    // raise the parser's error.
    const Row rows[] = {{L"a &amp; b", false}, {L"a &#65; b", true}, {L"a &bogus; b", true},
                        {L"a & b", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << CQRDStringA(row.text).c_str());
        // Load expects status 0 even for the texts that throw later: the entities are decoded when
        // the network is asked for, not while the task is loaded.
        const auto project = Load(std::wstring(L"<OneD_Elements_Network_Features value=\"") +
                                  row.text + L"\">\n");
        bool caught = false;
        try {
            const SOneDNetworkTexts texts = project->GetOneDElementsNetwork();
            EXPECT_EQ(texts.features, "a & b");
        } catch (const boost::property_tree::xml_parser::xml_parser_error&) {
            caught = true;
        }
        // Compares both ways, so a missing exception fails the row just as an unexpected one does.
        EXPECT_EQ(caught, row.throws);
    }
}

}  // namespace
