/*
 * Checks two reduced order model features read from task file text: the export settings and the
 * PDoF model with its nodes. Export and Model build the concrete feature and hand out only its
 * public interface, obtained by a query, so most tests see what a client would see. Output
 * variables start with sentinels such as 9, -9 or "sentinel", because the getters differ in
 * whether they overwrite, clear or leave the caller's value when a key is absent or does not
 * convert. The node test also passes arrays that are already filled or shared.
 */
#include <gtest/gtest.h>

#include <string>

#include "FeatureTestSupport.h"
#include "ItemTask.h"
#include "ThermalNodeText.h"
#include "features/CROMFeatures.h"

namespace {

using qrd_test::Element;
using qrd_test::Elements;
using qrd_test::GuidText;
using qrd_test::ItemTask;
using qrd_test::List;
using qrd_test::LoadTask;
using qrd_test::MakeFeature;
using qrd_test::NodeBody;
using qrd_test::NodesText;
using qrd_test::Param;
using qrd_test::Query;
using qrd_test::Scalar;

typedef qrd_shared_array<IQRDPDoFROMFeature::Node> Nodes;

// The returned pointer must keep the feature alive, because the local feature pointer goes away
// when this function returns.
boost::shared_ptr<IQRDExportROM> Export(const std::wstring& body) {
    // The project takes the first "ExportROM" element under the root.
    CQRDProjectSettings node;
    EXPECT_TRUE(LoadTask(Element(L"ExportROM", 0, body)).GetChild(L"ExportROM", node, 0));
    auto feature = MakeFeature<CExportROM>(node);
    boost::shared_ptr<IQRDExportROM> rom;
    EXPECT_EQ(0, Query(*feature, rom));
    return rom;
}

// Unlike Export, this goes through an item task of a named collection and passes a null geometry
// database.
boost::shared_ptr<IQRDPDoFROMFeature> Model(const std::wstring& body) {
    auto feature = MakeFeature<CPDoFROMFeat>(ItemTask(L"Features_PDoF_ROM", L"PDoF_ROM", body),
                                             boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDPDoFROMFeature> model;
    EXPECT_EQ(0, Query(*feature, model));
    return model;
}

// The code asked for is matched as text, not as a number: 3 matches "3", but not "03", "+3" or
// "3.0", although those have the same numeric value.
TEST(ExportROM, FormatCodesMatchOnlyTheirExactDecimalText) {
    struct Case {
        std::wstring code;  // the one element of the list
        int format;
        bool match;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // the minus sign would be applied to a wider literal.
    const Case cases[] = {
        {L"3", 3, true},    {L"03", 3, false},  {L"+3", 3, false}, {L"3.0", 3, false},
        {L"-2", -2, true},  {L"2", -2, false},  {L"-2", 2, false}, {L"-02", -2, false},
        {L"0", 0, true},    {L"-0", 0, false},  {L"2147483647", 2147483647, true},
        {L"-2147483648", -2147483647 - 1, true},
    };
    for (const Case& c : cases) {
        // The code under test comes second in the first list, after "1", so a search that stopped
        // at the first entry would fail. The second list holds the code alone.
        auto rom = Export(List(L"ExportROM_BCI_ROM_Format", {L"1", c.code}) +
                          List(L"ExportROM_ThermalNetlist_Format", {c.code}));
        EXPECT_EQ(c.match, rom->HasBCIROMFormat(c.format)) << c.code.c_str() << " " << c.format;
        EXPECT_EQ(c.match, rom->HasThermalNetlistFormat(c.format)) << c.code.c_str();
        EXPECT_TRUE(rom->HasBCIROMFormat(1));
    }
    // Without list elements no format matches, not even 0 or a negative code.
    auto none = Export(L"");
    for (int format : {-1, 0, 1, 3}) {
        EXPECT_FALSE(none->HasBCIROMFormat(format));
        EXPECT_FALSE(none->HasThermalNetlistFormat(format));
    }
}

TEST(ExportROM, TypeAndDirectory) {
    // A negative type is accepted as it stands; no range check narrows the integer.
    auto rom = Export(Scalar(L"ExportROM_Type", L"-4") + Scalar(L"ExportROM_Directory", L"C:\\out"));
    int type = 9;
    CQRDString directory(L"sentinel");
    EXPECT_EQ(0, rom->GetExportROMType(type));
    EXPECT_EQ(-4, type);
    EXPECT_EQ(0, rom->GetExportROMDirectory(directory));
    EXPECT_EQ(L"C:\\out", std::wstring(directory.c_str()));

    struct Case {
        const char* name;
        std::wstring body;
    };
    // All three bodies lack a directory. The last type is one more than the largest int,
    // 2147483647, and must be refused rather than wrapped.
    const Case missing[] = {{"absent", L""},
                            {"not integers", Scalar(L"ExportROM_Type", L"1.5")},
                            {"out of range", Scalar(L"ExportROM_Type", L"2147483648")}};
    for (const Case& c : missing) {
        type = 9;
        directory = CQRDString(L"sentinel");
        auto bad = Export(c.body);
        // Both getters report 12, but they treat the caller's variable differently: the type keeps
        // its 9, while the directory is cleared to an empty string.
        EXPECT_EQ(12, bad->GetExportROMType(type)) << c.name;
        EXPECT_EQ(9, type) << c.name;
        EXPECT_EQ(12, bad->GetExportROMDirectory(directory)) << c.name;
        EXPECT_EQ(L"", std::wstring(directory.c_str())) << c.name;
    }
}

TEST(ExportROM, AnswersItsInterfaceOnlyAndReachesItsParentsByConversion) {
    CQRDProjectSettings node;
    ASSERT_TRUE(LoadTask(Element(L"ExportROM", 0, Scalar(L"Name", L"rom")))
                    .GetChild(L"ExportROM", node, 0));
    // The concrete feature is kept here, since Export would hand out only the interface and the
    // refused queries have to be made on the object itself.
    auto feature = MakeFeature<CExportROM>(node);
    boost::shared_ptr<IQRDParamCollFeature> params;
    boost::shared_ptr<qrd_task_file::IQRDFeature> plain;
    boost::shared_ptr<IQRDUnknown> unknown;
    // Queries match the feature's own interface and the root one, IQRDUnknown. The parent
    // interfaces in between are refused with 2, even though the C++ types are related.
    EXPECT_EQ(2, Query(*feature, params));
    EXPECT_EQ(2, Query(*feature, plain));
    EXPECT_EQ(0, Query(*feature, unknown));

    boost::shared_ptr<IQRDExportROM> rom;
    ASSERT_EQ(0, Query(*feature, rom));
    // This is a plain upcast, not a query, and it does reach the parameter operations that the
    // query refused.
    const IQRDParamCollFeature& asParams = *rom;
    CQRDString name;
    // GetName reports 1 when it has found the name, so a caller that takes nonzero for failure
    // would misread it.
    EXPECT_EQ(1, asParams.GetName(name));
    EXPECT_EQ(L"rom", std::wstring(name.c_str()));
    boost::shared_ptr<IQRDExcelParam> p1037;
    // The element has no parameters at all, yet the call succeeds and hands out an object for
    // 1037.
    EXPECT_EQ(0, asParams.GetExcelParam(1037, p1037));
    EXPECT_TRUE(p1037);
    int priority = 5;
    EXPECT_EQ(0, asParams.GetPriority(priority));
    EXPECT_EQ(-1, priority);
}

TEST(PDoFROM, NodesFromFreshReusedAndForeignArrays) {
    // The nodes differ in which parts are missing, so a value carried over from one node to the
    // next would show. In the last, the ids "1", "x", "3" stop at the one that does not convert,
    // leaving face 1.
    const std::wstring body =
        Elements(L"PDoF_ROM_Node",
                 {NodeBody(L"5", L"", L"", {}),
                  NodeBody(L"", L"2", L"300", {L"10", L"11", L"12"}),
                  NodeBody(L"", L"", L"", {L"1", L"x", L"3"})});
    auto model = Model(body);
    const std::wstring expected =
        L"[cap 5 gen - init - faces ],[cap - gen 2 init 300 faces 10,11,12],"
        L"[cap - gen - init - faces 1]";

    Nodes fresh;
    EXPECT_EQ(0, model->GetNodes(fresh));
    EXPECT_EQ(expected, NodesText(fresh));

    // Called again on the same array: same values, new parameter objects.
    const boost::shared_ptr<IQRDExcelParam> first = fresh[0].heatCapacity;
    EXPECT_EQ(0, model->GetNodes(fresh));
    EXPECT_EQ(expected, NodesText(fresh));
    EXPECT_NE(first.get(), fresh[0].heatCapacity.get());

    // An array filled by another model shows nothing of it.
    Nodes foreign;
    // Four nodes against the three of the model, so the array has to shrink as well as lose its
    // old values.
    auto other = Model(Elements(L"PDoF_ROM_Node",
                                {NodeBody(L"7", L"8", L"9", {L"4"}), NodeBody(L"7", L"8", L"9", {L"5"}),
                                 NodeBody(L"7", L"8", L"9", {L"6"}), NodeBody(L"1", L"1", L"1", {})}));
    EXPECT_EQ(0, other->GetNodes(foreign));
    // This copy shows whether GetNodes detaches from storage that is still in use: it must keep
    // its four nodes and "cap 7" after foreign has been refilled with three.
    const Nodes shared = foreign;  // the caller may still hold the old storage
    EXPECT_EQ(0, model->GetNodes(foreign));
    EXPECT_EQ(expected, NodesText(foreign));
    EXPECT_EQ(4u, shared.size());
    EXPECT_EQ(L"[cap 7 gen 8 init 9 faces 4]", L"[" + qrd_test::NodeText(shared[0]) + L"]");

    // No node children: the array is emptied.
    EXPECT_EQ(0, Model(L"")->GetNodes(foreign));
    EXPECT_EQ(0u, foreign.size());
}

TEST(PDoFROM, OnlyTheFirstChildOfAParameterIsRead) {
    // Two elements of the same name with indices 0 and 1 hold the values 1 and 2; the expected
    // text shows that the first wins and nothing is merged.
    const std::wstring node = Element(L"Node_Heat_Generation", 0, Param(1001, L"1")) +
                              Element(L"Node_Heat_Generation", 1, Param(1001, L"2"));
    Nodes nodes;
    EXPECT_EQ(0, Model(Element(L"PDoF_ROM_Node", 0, node))->GetNodes(nodes));
    EXPECT_EQ(L"[cap - gen 1 init - faces ]", NodesText(nodes));
}

TEST(PDoFROM, Scalars) {
    const wchar_t* geom = L"A3C62671-6A35-11D5-A8FC-00105A2E353F";
    const wchar_t* guid = L"A3C62672-6A35-11D5-A8FC-00105A2E353F";
    struct Case {
        const char* name;
        std::wstring body;
        int uuidResult;
        std::wstring uuid;
        std::wstring activeNode;
        std::wstring path;
        int probes;
    };
    // The text of the starting value {1, 0, 0, {}}, expected where the getter must not write at
    // all.
    const std::wstring untouchedGuid = L"00000001-0000-0000-0000-000000000000";
    // GeomUUID wins when both ids are present, and GUID serves when it is the only one. A text
    // that is no id still returns 0 but gives an all-zero id, whereas an absent one returns 12 and
    // leaves the variable alone.
    const Case cases[] = {
        {"all", Scalar(L"GeomUUID", geom) + Scalar(L"GUID", guid) + Scalar(L"ActiveNode", L"3") +
                    Scalar(L"PDoF_ROM_model_path", L"m.rom") + Scalar(L"PDoF_ROM_probes_count", L"4"),
         0, geom, L"3", L"m.rom", 4},
        {"GUID only", Scalar(L"GUID", guid), 0, guid, L"-9", L"", 0},
        {"unconvertible", Scalar(L"GeomUUID", L"nope") + Scalar(L"ActiveNode", L"x") +
                              Scalar(L"PDoF_ROM_probes_count", L"2.5"),
         0, L"00000000-0000-0000-0000-000000000000", L"-9", L"", 0},
        {"absent", L"", 12, untouchedGuid, L"-9", L"", 0},
    };
    for (const Case& c : cases) {
        auto model = Model(c.body);
        _GUID uuid{1, 0, 0, {}};
        int active = -9;
        CQRDString path(L"sentinel");
        EXPECT_EQ(c.uuidResult, model->GetGeomUUID(uuid)) << c.name;
        EXPECT_EQ(c.uuid, GuidText(uuid)) << c.name;
        // ActiveNode returns 0 in all rows, also where it is absent or "x"; only the unchanged -9
        // shows that nothing was read.
        EXPECT_EQ(0, model->GetActiveNode(active)) << c.name;
        EXPECT_EQ(c.activeNode, std::to_wstring(active)) << c.name;
        // An absent path is cleared and reported as success, unlike the export directory, which is
        // cleared but gives 12.
        EXPECT_EQ(0, model->GetModelPath(path)) << c.name;
        EXPECT_EQ(c.path, std::wstring(path.c_str())) << c.name;
        // The count is returned directly, with no result code, so absent and unconvertible texts
        // such as "2.5" both come out as 0.
        EXPECT_EQ(c.probes, model->GetProbesCount()) << c.name;
    }
}

TEST(PDoFROM, ParametersAreNotReachedThroughItsInterface) {
    // The concrete type is needed because the parameter operations below are called on the class,
    // not through IQRDPDoFROMFeature.
    auto feature = MakeFeature<CPDoFROMFeat>(ItemTask(L"Features_PDoF_ROM", L"PDoF_ROM", L""),
                                             boost::shared_ptr<IQRDGeometryDatabase>());
    boost::shared_ptr<IQRDParamCollFeature> params;
    boost::shared_ptr<qrd_task_file::IQRDFeature> plain;
    EXPECT_EQ(2, Query(*feature, params));
    EXPECT_EQ(2, Query(*feature, plain));
    // The class's own operations still see the base defaults.
    bool flag = true;
    // The flag starts as true, so reading false proves that the call wrote it.
    EXPECT_EQ(0, feature->GetExcelParam1037Flag(flag));
    EXPECT_FALSE(flag);
    boost::shared_ptr<IQRDExcelParam> p999;
    // For 999 an object is handed out although the body is empty.
    EXPECT_EQ(0, feature->GetExcelParam(999, p999));
    EXPECT_TRUE(p999);
}

}  // namespace
