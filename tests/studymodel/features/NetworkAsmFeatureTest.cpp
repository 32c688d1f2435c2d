/*
 * Builds network assembly elements as task file text, reads them through CNetworkAsmFeature and
 * compares the results with literals. Network turns a body into a feature, GetNetwork fills two
 * arrays that the caller owns, and NodesText and RibsText flatten those arrays so that one string
 * comparison covers all their fields. Because the arrays may already hold elements from an earlier
 * call, one test passes the same pair through several networks. The last test reads the scalars
 * and checks which interfaces the feature answers to.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "ThermalNodeText.h"
#include "features/CNetworkAsmFeature.h"

namespace {

using qrd_test::AsText;
using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::GuidText;
using qrd_test::ItemTask;
using qrd_test::Join;
using qrd_test::MakeFeature;
using qrd_test::NodeBody;
using qrd_test::NodesText;
using qrd_test::Param;
using qrd_test::ParamCollection;
using qrd_test::ParamText;
using qrd_test::Query;
using qrd_test::Scalar;

typedef IQRDNetworkAssemblyFeature::Node Node;
typedef IQRDNetworkAssemblyFeature::Rib Rib;

// The geometry database is a null pointer: nodes, ribs and scalars are read here from the element
// text alone.
boost::shared_ptr<CNetworkAsmFeature> Network(const std::wstring& body) {
    return MakeFeature<CNetworkAsmFeature>(
        ItemTask(L"Features_Network_Assembly", L"Network_Assembly", body),
        boost::shared_ptr<IQRDGeometryDatabase>());
}

// A rib prints as "[left-right r resistance p values]". A missing resistance shows as "-", and an
// empty parameter list leaves nothing after "p ", so the trailing blank in the expected strings
// matters.
std::wstring RibsText(const qrd_shared_array<Rib>& ribs) {
    return Join(ribs, [](const Rib& rib) {
        return L"[" + AsText(rib.leftNodeIndex) + L"-" + AsText(rib.rightNodeIndex) + L" r " +
               ParamText(rib.resistance) + L" p " + Join(rib.excelParameters, ParamText) + L"]";
    });
}

// An empty argument leaves its element out altogether, which is how the absent cases are made. The
// text in params goes in unchanged, so a caller can pass a collection element that has no
// parameters in it.
std::wstring RibBody(const std::wstring& left, const std::wstring& right,
                     const std::wstring& resistance, const std::wstring& params) {
    std::wstring body;
    if (!left.empty()) body += Scalar(L"LEFT_NODE_INDEX", left);
    if (!right.empty()) body += Scalar(L"RIGHT_NODE_INDEX", right);
    if (!resistance.empty()) body += Element(L"Rib_Resistance", 0, Param(1003, resistance));
    return body + params;
}


TEST(NetworkAssembly, NodesAndRibs) {
    struct Case {
        const char* name;
        std::wstring body;
        std::wstring nodes;
        std::wstring ribs;
    };
    // Face ids are read up to the first one that does not convert: "4", "x", "6" gives only 4. In
    // the last row the text "0--1" is left index 0, the separating dash and right index -1; the
    // "x" meant for the left index leaves it at 0.
    const Case cases[] = {
        {"empty network", L"", L"", L""},
        {"initial temperature only", Element(L"Network_Assembly_Node", 0, NodeBody(L"", L"", L"290", {})),
         L"[cap - gen - init 290 faces ]", L""},
        {"faces in order", Element(L"Network_Assembly_Node", 0, NodeBody(L"1", L"2", L"3", {L"10", L"11", L"12"})),
         L"[cap 1 gen 2 init 3 faces 10,11,12]", L""},
        {"faces before a bad id", Element(L"Network_Assembly_Node", 0, NodeBody(L"", L"", L"", {L"4", L"x", L"6"})),
         L"[cap - gen - init - faces 4]", L""},
        {"rib parameters in order",
         Element(L"Network_Assembly_Rib", 0,
                 RibBody(L"0", L"1", L"0.5",
                         ParamCollection({Param(1, L"7"), Param(2, L"8"), Param(3, L"9")}))),
         L"", L"[0-1 r 0.5 p 7,8,9]"},
        {"collection without parameters",
         Element(L"Network_Assembly_Rib", 0,
                 RibBody(L"2", L"3", L"", Element(L"ExcelParameterCollection", 0, L""))),
         L"", L"[2-3 r - p ]"},
        // Indices are stored as read, also past the nodes; a missing one stays 0.
        {"indices as read", Element(L"Network_Assembly_Rib", 0, RibBody(L"", L"99", L"", L"")) +
                               Element(L"Network_Assembly_Rib", 1, RibBody(L"x", L"-1", L"", L"")),
         L"", L"[0-99 r - p ],[0--1 r - p ]"},
    };
    for (const Case& c : cases) {
        auto feature = Network(c.body);
        qrd_shared_array<Node> nodes;
        qrd_shared_array<Rib> ribs;
        // An empty network is a success with two empty arrays, not an error, so the result is 0 in
        // each row.
        EXPECT_EQ(0, feature->GetNetwork(nodes, ribs)) << c.name;
        EXPECT_EQ(c.nodes, NodesText(nodes)) << c.name;
        EXPECT_EQ(c.ribs, RibsText(ribs)) << c.name;
    }
}

TEST(NetworkAssembly, ArraysReusedFromAnotherNetworkShowNothingOfIt) {
    // Two nodes and two ribs, with their fields filled, so that leftovers would show in the next
    // read as a second element, as "cap 1" or as indices 5-6.
    auto big = Network(
        Elements(L"Network_Assembly_Node",
                 {NodeBody(L"1", L"2", L"3", {L"1", L"2"}), NodeBody(L"4", L"5", L"6", {L"3"})}) +
        Elements(L"Network_Assembly_Rib",
                 {RibBody(L"5", L"6", L"1", ParamCollection({Param(1, L"1")})),
                  RibBody(L"7", L"8", L"2", ParamCollection({Param(1, L"2")}))}));
    // One node and one rib with nearly everything missing. The absent fields must come out as "-"
    // or 0 although the arrays held real values there before.
    auto small = Network(Element(L"Network_Assembly_Node", 0, NodeBody(L"", L"", L"", {L"9"})) +
                         Element(L"Network_Assembly_Rib", 0,
                                 RibBody(L"", L"", L"", ParamCollection({Param(1, L"3")}))));
    qrd_shared_array<Node> nodes;
    qrd_shared_array<Rib> ribs;
    ASSERT_EQ(0, big->GetNetwork(nodes, ribs));
    ASSERT_EQ(0, small->GetNetwork(nodes, ribs));
    EXPECT_EQ(L"[cap - gen - init - faces 9]", NodesText(nodes));
    EXPECT_EQ(L"[0-0 r - p 3]", RibsText(ribs));

    // Twice on the same arrays: no doubled parameter lists.
    ASSERT_EQ(0, small->GetNetwork(nodes, ribs));
    EXPECT_EQ(L"[0-0 r - p 3]", RibsText(ribs));

    // With no node or rib elements the arrays must still shrink to zero; returning early would
    // leave the elements of the previous network in place.
    ASSERT_EQ(0, Network(L"")->GetNetwork(nodes, ribs));
    EXPECT_EQ(0u, nodes.size());
    EXPECT_EQ(0u, ribs.size());
}

TEST(NetworkAssembly, ScalarsQueryAndPriority) {
    const wchar_t* geom = L"A3C62671-6A35-11D5-A8FC-00105A2E353F";
    // The geometry id is stored under the key "GUID" here, with no "GeomUUID" beside it.
    auto feature = Network(Scalar(L"GUID", geom) + Scalar(L"ActiveNode", L"2"));
    boost::shared_ptr<IQRDNetworkAssemblyFeature> network;
    ASSERT_EQ(0, Query(*feature, network));
    _GUID uuid{};
    EXPECT_EQ(0, network->GetGeomUUID(uuid));
    EXPECT_EQ(geom, GuidText(uuid));
    int active = -9;
    EXPECT_EQ(0, network->GetActiveNode(active));
    EXPECT_EQ(2, active);

    // The two getters differ on bad input. Without a "GUID" the first returns 12 and leaves Data1
    // at 5; "two" is no integer, yet the second returns 0 and leaves -9 in place, so its result
    // alone does not tell whether a value was read.
    auto bare = Network(Scalar(L"ActiveNode", L"two"));
    _GUID kept{5, 0, 0, {}};
    active = -9;
    EXPECT_EQ(12, bare->GetGeomUUID(kept));
    EXPECT_EQ(5u, kept.Data1);
    EXPECT_EQ(0, bare->GetActiveNode(active));
    EXPECT_EQ(-9, active);

    boost::shared_ptr<IQRDParamCollFeature> params;
    boost::shared_ptr<qrd_task_file::IQRDFeature> plain;
    // A query for either of these more general interfaces is refused with 2, although the priority
    // can be read through the network interface.
    EXPECT_EQ(2, Query(*feature, params));
    EXPECT_EQ(2, Query(*feature, plain));
    int priority = 5;
    EXPECT_EQ(0, network->GetPriority(priority));
    EXPECT_EQ(-1, priority);
}

}  // namespace
