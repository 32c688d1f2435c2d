// The solid's getters that do more than one convention: the conductivity
// type, the direction triples and the stress-strain table.
#include <gtest/gtest.h>

#include <vector>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"

using namespace edb_test;

namespace {

// Each call builds a new item from the node. When used as Solid(node)->..., the temporary pointer
// keeps the item alive until the end of that full expression.
boost::shared_ptr<IQRDEDBSolid> Solid(const CQRDProjectSettings& node) {
    return ItemThroughCollection<IQRDEDBSolid, CSolids>(node);
}

TEST(Solid, ConductivityTypeReportsFourAsThreeAndAbsenceAsThree) {
    struct Row {
        const wchar_t* text;
        int status;
        int value;
    };
    // A stored 4 is handed out as 3, so a caller cannot tell it from a stored 3. In the last two
    // rows 3 is the status, not the value: the output keeps its 42, so the status must be checked
    // first.
    const Row rows[] = {
        {L"4", 0, 3}, {L"2", 0, 2}, {L"0", 0, 0}, {L"3", 0, 3}, {nullptr, 3, 42}, {L"x", 3, 42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? CQRDStringA(row.text).c_str() : "absent");
        CQRDProjectSettings node;
        if (row.text) node.SetString(L"ConductivityType", row.text);
        int value = 42;
        EXPECT_EQ(Solid(node)->GetConductivityType(value), row.status);
        EXPECT_EQ(value, row.value);
    }
}

// Member pointers let one test body run over all the getters of the same shape, which differ only
// in their keys.
typedef int (IQRDEDBSolid::*NumberTriple)(double&, double&, double&);
typedef int (IQRDEDBSolid::*TableTriple)(Arr&, Arr&, Arr&, Arr&, Arr&, Arr&);

// One quantity with its number getter and its table getter. The keys stand in the order of the
// getter's output parameters, and for tables each key fills two neighbouring arrays.
struct TripleRow {
    NumberTriple numbers;
    const wchar_t* numberKeys[3];
    TableTriple tables;
    const wchar_t* tableKeys[3];
};

// The direction suffixes are not the same throughout: elastic modulus and thermal expansion use
// XX, YY, ZZ, while Poisson's ratio and shear modulus use XY, XZ, YZ. A wrong order in a row would
// show up as numbers in the wrong outputs.
const TripleRow kTriples[] = {
    {&IQRDEDBSolid::GetElasticModulusValues,
     {L"ElasticModulusValueXX", L"ElasticModulusValueYY", L"ElasticModulusValueZZ"},
     &IQRDEDBSolid::GetElasticModulusTables,
     {L"ElasticModulusTableXX", L"ElasticModulusTableYY", L"ElasticModulusTableZZ"}},
    {&IQRDEDBSolid::GetPoissonsRatioValues,
     {L"PoissonsRatioValueXY", L"PoissonsRatioValueXZ", L"PoissonsRatioValueYZ"},
     &IQRDEDBSolid::GetPoissonsRatioTables,
     {L"PoissonsRatioTableXY", L"PoissonsRatioTableXZ", L"PoissonsRatioTableYZ"}},
    {&IQRDEDBSolid::GetThermalExpansionCoefValues,
     {L"ThermalExpansionCoefValueXX", L"ThermalExpansionCoefValueYY",
      L"ThermalExpansionCoefValueZZ"},
     &IQRDEDBSolid::GetThermalExpansionCoefTables,
     {L"ThermalExpansionCoefTableXX", L"ThermalExpansionCoefTableYY",
      L"ThermalExpansionCoefTableZZ"}},
    {&IQRDEDBSolid::GetShearModuleValues,
     {L"ShearModuleValueXY", L"ShearModuleValueXZ", L"ShearModuleValueYZ"},
     &IQRDEDBSolid::GetShearModuleTables,
     {L"ShearModuleTableXY", L"ShearModuleTableXZ", L"ShearModuleTableYZ"}},
};

TEST(Solid, NumberTriplesReadEveryKeyAndSucceedOnlyWithAllThree) {
    // Which keys the node holds (as 1, 2, 3), the status, the outputs.
    struct Case {
        bool present[3];
        int status;
        double values[3];
    };
    // Each key holds its own position as its number, so a mixed-up output is noticed. A missing
    // first key gives status 20, yet 2 and 3 still arrive: the getter goes on reading after a gap,
    // and a failing call may change some of the outputs.
    const Case cases[] = {
        {{true, true, true}, 0, {1, 2, 3}},        {{false, true, true}, 20, {-1, 2, 3}},
        {{true, false, true}, 20, {1, -1, 3}},     {{true, true, false}, 20, {1, 2, -1}},
        {{false, false, false}, 20, {-1, -1, -1}},
    };
    const wchar_t* const texts[] = {L"1", L"2", L"3"};
    for (const TripleRow& row : kTriples) {
        SCOPED_TRACE(CQRDStringA(row.numberKeys[0]).c_str());
        for (const Case& c : cases) {
            CQRDProjectSettings node;
            for (int k = 0; k < 3; ++k)
                if (c.present[k]) node.SetString(row.numberKeys[k], texts[k]);
            // The third output is called d because c already names the current case.
            double a = -1, b = -1, d = -1;
            EXPECT_EQ(((*Solid(node)).*row.numbers)(a, b, d), c.status);
            EXPECT_EQ(a, c.values[0]);
            EXPECT_EQ(b, c.values[1]);
            EXPECT_EQ(d, c.values[2]);
        }
    }
}

// The two failures act differently. An absent key empties its own pair, ends the call with 20 and
// leaves the later pairs alone. A rejected table empties its pair and lets the reading go on, and
// 3 is returned only if no later key is absent.
TEST(Solid, TableTriplesStopAtTheFirstMissingKeyButNotAtARejectedTable) {
    const wchar_t* const valid = L"1\\2\\";
    // A single field has no partner for the second column, so the table is rejected.
    const wchar_t* const rejected = L"1\\";
    // The text of each key (null: absent), the status, and per pair what it
    // then holds: 'f' filled {1}/{2}, 'e' empty, 'u' untouched.
    struct Case {
        const char* name;
        const wchar_t* texts[3];
        int status;
        // Three letters and the terminating zero of the string literal.
        char pairs[4];
    };
    // Take "eeu": the rejected first table empties pair 0, the absent second key empties pair 1
    // and stops the call, and pair 2 is never reached. The status is 20, since the absence
    // outweighs the earlier rejection.
    const Case cases[] = {
        {"all valid", {valid, valid, valid}, 0, "fff"},
        {"first valid, second absent", {valid, nullptr, valid}, 20, "feu"},
        {"first rejected, second absent", {rejected, nullptr, valid}, 20, "eeu"},
        {"first rejected, others valid", {rejected, valid, valid}, 3, "eff"},
        {"first absent", {nullptr, valid, valid}, 20, "euu"},
        {"third rejected", {valid, valid, rejected}, 3, "ffe"},
    };
    for (const TripleRow& row : kTriples) {
        SCOPED_TRACE(CQRDStringA(row.tableKeys[0]).c_str());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CQRDProjectSettings node;
            for (int k = 0; k < 3; ++k)
                if (c.texts[k]) node.SetString(row.tableKeys[k], c.texts[k]);
            Arr out[6];
            // Two nines differ from both other outcomes, a filled array of one element and an
            // empty one, so an untouched pair can be recognised.
            for (Arr& a : out) a = Array({9.0, 9.0});
            EXPECT_EQ(((*Solid(node)).*row.tables)(out[0], out[1], out[2], out[3], out[4], out[5]),
                      c.status);
            for (int k = 0; k < 3; ++k) {
                // Pair k lies at 2k and 2k+1, so the third table is in out[4] and out[5].
                const std::vector<double> x = Values(out[2 * k]);
                const std::vector<double> y = Values(out[2 * k + 1]);
                switch (c.pairs[k]) {
                    case 'f':
                        EXPECT_EQ(x, std::vector<double>{1});
                        EXPECT_EQ(y, std::vector<double>{2});
                        break;
                    case 'e':
                        EXPECT_TRUE(x.empty() && y.empty()) << k;
                        break;
                    default:
                        EXPECT_EQ(x, (std::vector<double>{9, 9})) << k;
                        EXPECT_EQ(y, (std::vector<double>{9, 9})) << k;
                }
            }
        }
    }
}

// A block is a parameter, "!", and its table of pairs, with another "!" before the next block. The
// text gives parameter 10 with (0,1), (0.1,2) and parameter 20 with (0,3), (0.1,4). All points go
// into one x and one y array, and the row counts {2,2} tell where to cut: the second block starts
// at index 2.
TEST(Solid, StressStrainTableWithTwoBlocks) {
    const auto solid =
        Solid(Node({{L"EngineeringStressStrainTable", L"10!0\\1\\0.1\\2\\!20!0\\3\\0.1\\4\\"}}));
    // Copies of an array share storage at first, so the three outputs begin as one. Their
    // different results show that the getter separates them before writing.
    Arr x = Array({9.0}), y = x, parameters = x;
    IntArr rows = Array<int32_t>({9});
    int rowCount = -1, blockCount = -1;
    EXPECT_EQ(solid->GetEngineeringStressStrainTable(x, y, parameters, rows, rowCount, blockCount),
              0);
    EXPECT_EQ(Values(x), (std::vector<double>{0, 0.1, 0, 0.1}));
    EXPECT_EQ(Values(y), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Values(parameters), (std::vector<double>{10, 20}));
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{2, 2}));
    // The row count is the total over all blocks, 2 + 2, and not the length of one block.
    EXPECT_EQ(rowCount, 4);
    EXPECT_EQ(blockCount, 2);
}

// With no "!" in the text there is no block. The call still reports success and empties the arrays
// but does not write the counts, so a caller has to initialise them or go by the array sizes.
TEST(Solid, StressStrainTextWithoutSeparatorsClearsTheArraysAndKeepsTheCounts) {
    const auto solid = Solid(Node({{L"EngineeringStressStrainTable", L"10"}}));
    Arr x = Array({9.0}), y = x, parameters = x;
    IntArr rows = Array<int32_t>({9});
    int rowCount = -1, blockCount = -1;
    EXPECT_EQ(solid->GetEngineeringStressStrainTable(x, y, parameters, rows, rowCount, blockCount),
              0);
    EXPECT_TRUE(x.empty() && y.empty() && parameters.empty() && rows.empty());
    EXPECT_EQ(rowCount, -1);
    EXPECT_EQ(blockCount, -1);
}

TEST(Solid, OwnAndElectromagneticResistivityReadTheSameText) {
    const auto solid =
        Solid(Node({{L"ResistivityValue", L"0.25"}, {L"ResistivityTable", L"1\\2\\"}}));
    boost::shared_ptr<IQRDEDBElectromagneticMedia> media;
    ASSERT_EQ(Query(*solid, media), 0);
    double own = 0, mixed = 0;
    Arr x1, y1, x2, y2;
    // The two interfaces report success in opposite ways: the solid's own getter returns 0, the
    // electromagnetic one a true value. Code that moves from one to the other has to turn its
    // check around.
    EXPECT_EQ(solid->GetResistivityValue(own), 0);
    EXPECT_TRUE(media->GetResistivityValue(mixed));
    EXPECT_EQ(own, 0.25);
    EXPECT_EQ(mixed, 0.25);
    EXPECT_EQ(solid->GetResistivityTable(x1, y1), 0);
    EXPECT_TRUE(media->GetResistivityTable(x2, y2));
    EXPECT_EQ(Values(x1), Values(x2));
    EXPECT_EQ(Values(y1), Values(y2));
}

}  // namespace
