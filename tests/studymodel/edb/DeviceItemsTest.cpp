// The rules of the second group of items beyond their conventions: the real
// gas's external property set, the fan curve's repeated flow getters and the
// battery's block tables.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <type_traits>
#include <vector>

#include "EdbTestSupport.h"
#include "edb/EDBCollections.h"
#include "studymodel/foundation/VtableSlot.h"

using namespace edb_test;

namespace {

// Checks device items through their interfaces, mostly on nodes built by hand and passed through a
// one-item collection. The real gas must deliver its flag and its name by separate rules, and the
// fan curve's flow getters must give the same answers as its fan-flow getters, even when a derived
// class overrides those. The battery test follows one table text into flat arrays with counts.
// Compile-time checks at the end fix which kinds convert to the radiative interface.
TEST(RealGas, UseNistDeliversTheNameOnlyWhenSet) {
    struct Case {
        const char* name;
        const wchar_t* use;
        const wchar_t* nistName;
        bool useNist;
        const wchar_t* outName;
        bool result;
    };
    // The flag and the result are separate answers: "on without a name" delivers true as the flag
    // but returns false. With "off" the name comes back empty although the node has one, and the
    // call still succeeds.
    const Case cases[] = {
        {"off", L"0", L"set", false, L"", true},
        {"on with a name", L"1", L"set", true, L"set", true},
        {"on without a name", L"1", nullptr, true, L"", false},
        {"missing", nullptr, L"set", false, L"", false},
        {"a word", L"yes", L"set", false, L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQRDProjectSettings node;
        // A null entry leaves the attribute out altogether, which is another case than an
        // attribute with an empty text.
        if (c.use) node.SetString(L"UseNist", c.use);
        if (c.nistName) node.SetString(L"NistName", c.nistName);
        const auto gas = ItemThroughCollection<IQRDEDBRealGas, CRealGases>(node);
        // Starts as the opposite of the expected flag, so the getter must write it even when it
        // fails. The stale name likewise has to be replaced in every case.
        bool useNist = !c.useNist;
        CQRDString name = L"stale";
        EXPECT_EQ(gas->GetUseNist(useNist, name), c.result);
        EXPECT_EQ(useNist, c.useNist);
        EXPECT_EQ(name, c.outName);
    }
    // The last of the real gas's 42 getters.
    EXPECT_EQ(SlotOf(&IQRDEDBRealGas::GetUseNist), 50u);
}

// A fan curve whose fan-flow getters answer otherwise: the flow getters must
// reach them through the interface.
class CRetunedFan : public CFanCurve {
  public:
    using CFanCurve::CFanCurve;
    // Neither 99 nor 7 can come from the node used below, which holds 0.5 and would give status 0.
    int GetFanFlowValue(double& value) override {
        value = 99;
        return 7;
    }
    int GetFanFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>&) override {
        x.clear();
        return 8;
    }
};

TEST(FanCurve, FlowGettersRepeatTheFanFlowGetters) {
    struct Case {
        const char* name;
        const wchar_t* value;
        const wchar_t* table;
        int valueStatus, tableStatus;
        double out;
    };
    // The first table is the single pair 1 and 2. "1\\" has an x without its y and is refused with
    // 3, while an absent table gives 20. The 42 is the preset of the loop, left untouched on
    // failure.
    const Case cases[] = {
        {"present", L"0.5", L"1\\2\\", 0, 0, 0.5},
        {"absent", nullptr, nullptr, 20, 20, 42},
        {"rejected table", nullptr, L"1\\", 20, 3, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQRDProjectSettings node;
        if (c.value) node.SetString(L"FanFlowValue", c.value);
        if (c.table) node.SetString(L"FanFlowTable", c.table);
        const auto fan = ItemThroughCollection<IQRDEDBFan, CFanCurves>(node);
        double fanFlow = 42, flow = 42;
        EXPECT_EQ(fan->GetFanFlowValue(fanFlow), c.valueStatus);
        EXPECT_EQ(fan->GetFlowValue(flow), c.valueStatus);
        EXPECT_EQ(fanFlow, c.out);
        EXPECT_EQ(flow, c.out);
        // All four start with the same content, so comparing the pairs also covers the failing
        // cases, where both getters must leave the arrays in the same state.
        Arr x1 = Array({9.0}), y1 = x1, x2 = x1, y2 = x1;
        EXPECT_EQ(fan->GetFanFlowTable(x1, y1), c.tableStatus);
        EXPECT_EQ(fan->GetFlowTable(x2, y2), c.tableStatus);
        EXPECT_EQ(Values(x1), Values(x2));
        EXPECT_EQ(Values(y1), Values(y2));
    }

    // Held by the interface pointer, as a caller would hold it. A GetFlowValue that read the node
    // directly would return 0.5 with status 0 and miss the override.
    const boost::shared_ptr<IQRDEDBFan> retuned =
        boost::make_shared<CRetunedFan>(Node({{L"FanFlowValue", L"0.5"}}));
    double flow = 0;
    // Must not be empty beforehand, or the clearing done by the override could not be seen.
    Arr x = Array({9.0}), y = x;
    EXPECT_EQ(retuned->GetFlowValue(flow), 7);
    EXPECT_EQ(flow, 99);
    EXPECT_EQ(retuned->GetFlowTable(x, y), 8);
    EXPECT_TRUE(x.empty());
}

TEST(Battery, OcvTableWithTwoBlocks) {
    // The text has two blocks: parameter 25 with three pairs and parameter 40 with two.
    const auto battery = ItemThroughCollection<IQRDEDBBattery, CBatteriesSubsts>(
        Node({{L"OCVTable", L"25!0\\3.1\\50\\3.6\\100\\4.1\\!40!0\\3.2\\100\\4.2\\"}}));
    Arr x, y, parameters;
    IntArr rows;
    int rowCount = 0, blockCount = 0;
    EXPECT_EQ(battery->GetOCVTable(x, y, parameters, rows, rowCount, blockCount), 0);
    EXPECT_EQ(Values(parameters), (std::vector<double>{25, 40}));
    EXPECT_EQ(Values(rows), (std::vector<int32_t>{3, 2}));
    // The total over the blocks, 3 + 2. All pairs lie one after another in x and y, so the second
    // block starts at index 3, the row count of the first.
    EXPECT_EQ(rowCount, 5);
    EXPECT_EQ(blockCount, 2);
    EXPECT_EQ(Values(x), (std::vector<double>{0, 50, 100, 0, 100}));
    EXPECT_EQ(Values(y), (std::vector<double>{3.1, 3.6, 4.1, 3.2, 4.2}));
}

// The steam and the combustible carry no radiative base, so no pointer of
// theirs converts to one.
static_assert(!std::is_convertible_v<IQRDEDBSteam*, IQRDEDBRadiativeMedia*>);
// Also true for a base that is private or ambiguous, which the conversion test above would not
// reveal.
static_assert(!std::is_base_of_v<IQRDEDBRadiativeMedia, IQRDEDBSteam>);
static_assert(!std::is_base_of_v<IQRDEDBRadiativeMedia, CSteam>);
static_assert(!std::is_convertible_v<IQRDEDBCombustible*, IQRDEDBRadiativeMedia*>);
// The counterpart that has to hold: it shows that the conversion test can succeed for this
// interface, so the negative checks mean something.
static_assert(std::is_convertible_v<IQRDEDBRealGas*, IQRDEDBRadiativeMedia*>);

}  // namespace
