/*
 * Checks two readers of a loaded project: the base mesh settings and the geometry records. The
 * mesh tests start from a struct filled with marker values, read a composed section into it, and
 * tell by the markers which fields the reader wrote and which it left alone. The geometry tests
 * read an array of records with its count and check node order, optional and required keys, and
 * what remains after a failing node. Each read loads a fresh project from text.
 */
#include <gtest/gtest.h>

#include <boost/shared_array.hpp>
#include <cstring>
#include <string>
#include <vector>

#include "QRDGuid.h"
#include "project/IQRDProjectProperties.h"
#include "studymodel/foundation/SharedArrayViews.h"
#include "studymodel/project/ParameterTexts.h"
#include "studymodel/project/ProjectTestSupport.h"

namespace {

// Every field set to a value no reader would produce.
SBaseMeshSettings Stale() {
    // The markers are -7 for integers and -7.5 or -7.25 for doubles, so a kept value differs from
    // both a zero reset and a value read from the text.
    SBaseMeshSettings s;
    s.Nx = s.Ny = s.Nz = -7;
    for (SMeshAxisSettings& axis : s.ControlPoints) {
        // Each axis array holds one element, so a kept array also differs in length from most of
        // the lists the tests write.
        axis.Points = Array<double>({-7.5});
        axis.NumOfCells = Array<int32_t>({-7});
        axis.Ratio = Array<double>({-7.25});
        axis.Manual = Array<int8_t>({-7});
    }
    s.CaptureLevel = s.RefinementLevel = s.ToleranceCriteriaRefinementLevel = -7;
    s.CellPerGap = s.MaxThinChannelRefinementLevel = s.AllCellsRefinementLevel = -7;
    s.FluidCellsRefinementLevel = s.PartialCellsRefinementLevel = -7;
    s.SolidCellsRefinementLevel = -7;
    s.CurvatureRefinementCriteria = s.ToleranceCriteriaValue = -7.5;
    s.CurvatureUnrefinementCriteria = s.MaximumChannelsThickness = -7.5;
    s.MinimumChannelsThickness = s.IgnoreThinChannelsHeight = -7.5;
    s.FEM_MeshElementSize = s.EM_MeshElementSize = s.EM_CurvatureRefinementAngle = -7.5;
    s.EM_CurvatureMinimumElementSize = s.EM_MeshElementSizeInFluid = -7.5;
    // A bool has no room for a marker. The flags start as true so that a reset to false can be
    // seen.
    s.EnableThinChannelRefinement = s.EnableMaximumChannelsThickness = true;
    s.EnableMinimumChannelsThickness = s.RefineAllCells = s.RefineAllFluidCells = true;
    s.RefineAllPartialCells = s.RefineAllSolidCells = true;
    s.Reserved = -7;
    s.ChannelRefinementMethod = -7;
    // The tables start filled because the reader is expected to empty them when their lists are
    // missing.
    s.ChannelRefinementTableDistances = Array<double>({-7.5, -7.5});
    s.ChannelRefinementTableLevels = Array<double>({-7.5});
    return s;
}

// The settings are taken by value, so the reader fills a copy of the struct and the caller's own
// stays as it was. The default argument gives each call a new set of markers. The status is
// checked with EXPECT, so the settings come back for further checks even if it is not 0.
SBaseMeshSettings Read(const std::wstring& body, SBaseMeshSettings settings = Stale()) {
    EXPECT_EQ(LoadedProject(body)->GetBaseMeshSettings(settings), 0);
    return settings;
}

std::wstring BaseMesh(const std::wstring& body) { return Element(L"BaseMeshSettings", 0, body); }

TEST(BaseMeshSettings, EveryFieldFromItsKey) {
    // Three points go with two entries in each of the other lists, and the same text serves all
    // three axes.
    const std::wstring axis = List(L"Points", {L"0", L"0.5", L"2"}) +
                              List(L"NumOfCells", {L"10", L"20"}) +
                              List(L"Ratio", {L"1", L"-1.5"}) + List(L"Manual", {L"1", L"0"});
    // Each of the nine level keys gets its own number from 1 to 9, so two keys swapped in the
    // reader would show up in the comparison below. The flags use 1, 2 and -1 to show that nonzero
    // integers other than 1 also count as true.
    const SBaseMeshSettings s = Read(BaseMesh(
        Attribute(L"Nx", L"32") + Attribute(L"Ny", L"-4") + Attribute(L"Nz", L"2147483647") +
        Element(L"ControlPoints", 0, axis) + Element(L"ControlPoints", 1, axis) +
        Element(L"ControlPoints", 2, axis) + Attribute(L"CaptureLevel", L"1") +
        Attribute(L"RefinementLevel", L"2") + Attribute(L"CurvatureRefinementCriteria", L"0.25") +
        Attribute(L"ToleranceCriteriaRefinementLevel", L"3") +
        Attribute(L"ToleranceCriteriaValue", L"1e-3") +
        Attribute(L"CurvatureUnrefinementCriteria", L"0.5") +
        Attribute(L"EnableThinChannelRefinement", L"1") + Attribute(L"CellPerGap", L"4") +
        Attribute(L"MaxThinChannelRefinementLevel", L"5") +
        Attribute(L"EnableMaximumChannelsThickness", L"2") +
        Attribute(L"MaximumChannelsThickness", L"0.75") +
        Attribute(L"EnableMinimumChannelsThickness", L"-1") +
        Attribute(L"MinimumChannelsThickness", L"0.125") + Attribute(L"RefineAllCells", L"1") +
        Attribute(L"AllCellsRefinementLevel", L"6") + Attribute(L"RefineAllFluidCells", L"1") +
        Attribute(L"FluidCellsRefinementLevel", L"7") + Attribute(L"RefineAllPartialCells", L"1") +
        Attribute(L"PartialCellsRefinementLevel", L"8") + Attribute(L"RefineAllSolidCells", L"1") +
        Attribute(L"SolidCellsRefinementLevel", L"9") +
        Attribute(L"IgnoreThinChannelsHeight", L"1.5") +
        Attribute(L"ChannelRefinementMethod", L"2") +
        List(L"ChannelRefinementTableDistances", {L"0.1", L"0.2", L"0.3"}) +
        List(L"ChannelRefinementTableLevels", {L"1", L"2", L"3"}) +
        Attribute(L"FEM_MeshElementSize", L"0.01") + Attribute(L"EM_MeshElementSize", L"0.02") +
        Attribute(L"EM_CurvatureRefinementAngle", L"30") +
        Attribute(L"EM_CurvatureMinimumElementSize", L"0.003") +
        Attribute(L"EM_MeshElementSizeInFluid", L"0.04")));
    EXPECT_EQ(s.Nx, 32);
    EXPECT_EQ(s.Ny, -4);
    // The largest 32-bit signed integer must come through unchanged.
    EXPECT_EQ(s.Nz, 2147483647);
    for (const SMeshAxisSettings& a : s.ControlPoints) {
        EXPECT_EQ(Values(a.Points), (std::vector<double>{0, 0.5, 2}));
        EXPECT_EQ(Values(a.NumOfCells), (std::vector<int32_t>{10, 20}));
        EXPECT_EQ(Values(a.Ratio), (std::vector<double>{1, -1.5}));
        EXPECT_EQ(Values(a.Manual), (std::vector<int8_t>{1, 0}));
    }
    // The array follows the order in which the text numbers the levels, so the expected result is
    // simply 1 to 9.
    const int8_t levels[] = {s.CaptureLevel,
                             s.RefinementLevel,
                             s.ToleranceCriteriaRefinementLevel,
                             s.CellPerGap,
                             s.MaxThinChannelRefinementLevel,
                             s.AllCellsRefinementLevel,
                             s.FluidCellsRefinementLevel,
                             s.PartialCellsRefinementLevel,
                             s.SolidCellsRefinementLevel};
    EXPECT_EQ(std::vector<int8_t>(std::begin(levels), std::end(levels)),
              (std::vector<int8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const bool flags[] = {s.EnableThinChannelRefinement,
                          s.EnableMaximumChannelsThickness,
                          s.EnableMinimumChannelsThickness,
                          s.RefineAllCells,
                          s.RefineAllFluidCells,
                          s.RefineAllPartialCells,
                          s.RefineAllSolidCells};
    for (const bool f : flags) EXPECT_TRUE(f);
    EXPECT_EQ(s.CurvatureRefinementCriteria, 0.25);
    EXPECT_EQ(s.ToleranceCriteriaValue, 1e-3);
    EXPECT_EQ(s.CurvatureUnrefinementCriteria, 0.5);
    EXPECT_EQ(s.MaximumChannelsThickness, 0.75);
    EXPECT_EQ(s.MinimumChannelsThickness, 0.125);
    EXPECT_EQ(s.IgnoreThinChannelsHeight, 1.5);
    // The text has no key for this field, and the reader must leave the caller's value even when
    // the whole section is present.
    EXPECT_EQ(s.Reserved, -7);
    EXPECT_EQ(s.ChannelRefinementMethod, 2);
    EXPECT_EQ(Values(s.ChannelRefinementTableDistances), (std::vector<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(Values(s.ChannelRefinementTableLevels), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.FEM_MeshElementSize, 0.01);
    EXPECT_EQ(s.EM_MeshElementSize, 0.02);
    EXPECT_EQ(s.EM_CurvatureRefinementAngle, 30.0);
    EXPECT_EQ(s.EM_CurvatureMinimumElementSize, 0.003);
    EXPECT_EQ(s.EM_MeshElementSizeInFluid, 0.04);
}

// Without the section only the always-set fields change.
TEST(BaseMeshSettings, AMissingSectionKeepsTheCallersValues) {
    // A section without content must act like no section at all, so both bodies go through the
    // same checks.
    for (const std::wstring& body : {std::wstring(), BaseMesh(L"")}) {
        const SBaseMeshSettings s = Read(body);
        const SBaseMeshSettings stale = Stale();
        // Numbers and axis arrays keep their markers: a missing key is not read as zero.
        EXPECT_EQ(s.Nx, -7);
        EXPECT_EQ(s.Nz, -7);
        for (const SMeshAxisSettings& a : s.ControlPoints) {
            EXPECT_EQ(Values(a.Points), std::vector<double>{-7.5});
            EXPECT_EQ(Values(a.NumOfCells), std::vector<int32_t>{-7});
            EXPECT_EQ(Values(a.Ratio), std::vector<double>{-7.25});
            EXPECT_EQ(Values(a.Manual), std::vector<int8_t>{-7});
        }
        EXPECT_EQ(s.CaptureLevel, -7);
        EXPECT_EQ(s.SolidCellsRefinementLevel, -7);
        EXPECT_EQ(s.CurvatureRefinementCriteria, -7.5);
        EXPECT_EQ(s.EM_MeshElementSizeInFluid, -7.5);
        EXPECT_EQ(s.Reserved, -7);
        // The always-set fields.
        EXPECT_FALSE(s.EnableThinChannelRefinement);
        // The flags go from true to false, although their keys are missing just like those of the
        // kept fields.
        EXPECT_FALSE(s.EnableMaximumChannelsThickness);
        EXPECT_FALSE(s.EnableMinimumChannelsThickness);
        EXPECT_FALSE(s.RefineAllCells);
        EXPECT_FALSE(s.RefineAllFluidCells);
        EXPECT_FALSE(s.RefineAllPartialCells);
        EXPECT_FALSE(s.RefineAllSolidCells);
        // This height is reset to 0, while the other doubles checked above keep -7.5. Code that
        // fills in defaults before the read therefore loses its value here.
        EXPECT_EQ(s.IgnoreThinChannelsHeight, 0.0);
        EXPECT_EQ(s.ChannelRefinementMethod, 0);
        EXPECT_TRUE(s.ChannelRefinementTableDistances.empty());
        EXPECT_TRUE(s.ChannelRefinementTableLevels.empty());
        // The starting struct did hold two distances, so the empty table above is the reader's
        // work.
        EXPECT_EQ(stale.ChannelRefinementTableDistances.size(), 2u);
    }
}

// Covers the conversions on one flag, one level and one table. A level is read as a 32-bit integer
// and cut to 8 bits: 300 is 256 + 44 and gives 44, and 255 gives -1. 4294967296 does not fit in 32
// bits, so it counts as unreadable and the marker -7 stays; it is not cut to 0. A flag that is
// missing or unreadable becomes false. One bad element, the "x", leaves the whole table empty.
TEST(BaseMeshSettings, FlagsLevelsAndTables) {
    const struct {
        const char* label;
        std::wstring body;
        bool flag;
        int8_t level;
        std::vector<double> distances;
    } cases[] = {
        {"flag 0, level 300 wraps to 44",
         Attribute(L"RefineAllCells", L"0") + Attribute(L"AllCellsRefinementLevel", L"300") +
             List(L"ChannelRefinementTableDistances", {L"1", L"2"}),
         false,
         44,
         {1, 2}},
        {"flag missing, level -1", Attribute(L"AllCellsRefinementLevel", L"-1"), false, -1, {}},
        {"flag unreadable, level 255",
         Attribute(L"RefineAllCells", L"yes") + Attribute(L"AllCellsRefinementLevel", L"255"),
         false,
         -1,
         {}},
        {"level out of 32 bits is kept, an unreadable table stays empty",
         Attribute(L"RefineAllCells", L"1") + Attribute(L"AllCellsRefinementLevel", L"4294967296") +
             List(L"ChannelRefinementTableDistances", {L"1", L"x", L"3"}),
         true,
         -7,
         {}},
    };
    for (const auto& c : cases) {
        const SBaseMeshSettings s = Read(BaseMesh(c.body));
        EXPECT_EQ(s.RefineAllCells, c.flag) << c.label;
        EXPECT_EQ(s.AllCellsRefinementLevel, c.level) << c.label;
        EXPECT_EQ(Values(s.ChannelRefinementTableDistances), c.distances) << c.label;
    }
}

// Nodes are matched to axes by their position. Within a node, each list is taken on its own, so a
// missing list keeps that member's old array.
TEST(BaseMeshSettings, TwoControlPointNodesFillTwoAxes) {
    const SBaseMeshSettings s =
        Read(BaseMesh(Element(L"ControlPoints", 0, List(L"Points", {L"1", L"2"})) +
                      Element(L"ControlPoints", 1,
                              List(L"Points", {L"3"}) + List(L"NumOfCells", {L"4", L"5", L"6"}))));
    EXPECT_EQ(Values(s.ControlPoints[0].Points), (std::vector<double>{1, 2}));
    // The first node gives no NumOfCells, so the marker stays although Points of the same axis was
    // replaced.
    EXPECT_EQ(Values(s.ControlPoints[0].NumOfCells), std::vector<int32_t>{-7});
    EXPECT_EQ(Values(s.ControlPoints[1].Points), std::vector<double>{3});
    EXPECT_EQ(Values(s.ControlPoints[1].NumOfCells), (std::vector<int32_t>{4, 5, 6}));
    // The third axis has no node and keeps all four arrays.
    EXPECT_EQ(Values(s.ControlPoints[2].Points), std::vector<double>{-7.5});
    EXPECT_EQ(Values(s.ControlPoints[2].NumOfCells), std::vector<int32_t>{-7});
    EXPECT_EQ(Values(s.ControlPoints[2].Ratio), std::vector<double>{-7.25});
    EXPECT_EQ(Values(s.ControlPoints[2].Manual), std::vector<int8_t>{-7});
}

// The new Ratio has the same length as the old one, so writing into the old storage would be
// possible. The test demands a new array instead, because other holders may share the old one.
TEST(BaseMeshSettings, AxisListsReplaceTheMemberAndLeaveSharedCopies) {
    SBaseMeshSettings settings = Stale();
    settings.ControlPoints[0].Points = Array<double>({9, 9});
    settings.ControlPoints[0].Ratio = Array<double>({9, 9});
    // This second handle is taken before the read. It must still show 9, 9 afterwards.
    const qrd_shared_array<double> sharedRatio = settings.ControlPoints[0].Ratio;
    const SBaseMeshSettings s =
        Read(BaseMesh(Element(L"ControlPoints", 0,
                              List(L"Points", {L"1", L"2"}) + List(L"Ratio", {L"3", L"4"}) +
                                  List(L"NumOfCells", {L"1", L"2.5"}) +
                                  List(L"Manual", {L"1", L"257", L"-129"}))),
             settings);
    EXPECT_EQ(Values(s.ControlPoints[0].Points), (std::vector<double>{1, 2}));
    EXPECT_EQ(Values(s.ControlPoints[0].Ratio), (std::vector<double>{3, 4}));
    // Had the reader written in place, this handle would show 3, 4.
    EXPECT_EQ(Values(sharedRatio), (std::vector<double>{9, 9}));
    // "2.5" is no integer: the whole member stays.
    EXPECT_EQ(Values(s.ControlPoints[0].NumOfCells), std::vector<int32_t>{-7});
    // Each value keeps its low 8 bits.
    EXPECT_EQ(Values(s.ControlPoints[0].Manual), (std::vector<int8_t>{1, 1, 127}));
}

// A byte comparison is enough because a GUID struct is 16 bytes with no padding between its
// members.
bool Same(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// True only when no field of the record was filled: no body array, zero counts and types, and a
// zero GUID.
bool IsZero(const QRDProjectProperties::Geometry& g) {
    return !g.bodies && g.bodyCount == 0 && g.geomType == 0 && g.geomMeshType == 0 &&
           Same(g.geomUUID, _GUID{});
}

const wchar_t kGeom0[] = L"10000000-0000-0000-0000-000000000001";
const wchar_t kGeom1[] = L"10000000-0000-0000-0000-000000000002";
const wchar_t kBodyA[] = L"20000000-0000-0000-0000-00000000000A";
const wchar_t kBodyB[] = L"20000000-0000-0000-0000-00000000000B";

_GUID Guid(const wchar_t* text) { return guid_utils::BuildGUIDFromString(text); }

std::wstring GeometryNode(int index, const std::wstring& body) {
    return Element(L"Geometry", index, body);
}

// The three nodes differ in what they lack. The first is complete and lists B, A, B: the order and
// the repeated body must both survive. The second has an unreadable GeomMeshType and no body list.
// The third has a GUID text that cannot be read and an empty body list. None of these gaps fails
// the call, so the status is 0 for all three.
TEST(Geometry, RecordsInNodeOrder) {
    const auto project = LoadedProject(
        GeometryNode(0, Attribute(L"GeomUUID", kGeom0) + Attribute(L"GeomType", L"2") +
                            Attribute(L"GeomMeshType", L"1") +
                            List(L"BodiesIDs", {kBodyB, kBodyA, kBodyB})) +
        GeometryNode(1, Attribute(L"GeomUUID", kGeom1) + Attribute(L"GeomType", L"-3") +
                            Attribute(L"GeomMeshType", L"x")) +
        GeometryNode(2, Attribute(L"GeomUUID", L"not a guid") + Attribute(L"GeomType", L"0") +
                            List(L"BodiesIDs", {})));
    boost::shared_array<QRDProjectProperties::Geometry> records;
    // Starting from -1 shows that the reader wrote the count.
    int count = -1;
    ASSERT_EQ(project->GetGeometry(records, count), 0);
    // The count must be right before the records are indexed, so this check stops the test when it
    // fails.
    ASSERT_EQ(count, 3);
    const QRDProjectProperties::Geometry& g0 = records[0];
    EXPECT_TRUE(Same(g0.geomUUID, Guid(kGeom0)));
    EXPECT_EQ(g0.geomType, 2);
    EXPECT_EQ(g0.geomMeshType, 1);
    ASSERT_EQ(g0.bodyCount, 3);
    EXPECT_TRUE(Same(g0.bodies[0], Guid(kBodyB)));
    EXPECT_TRUE(Same(g0.bodies[1], Guid(kBodyA)));
    EXPECT_TRUE(Same(g0.bodies[2], Guid(kBodyB)));
    const QRDProjectProperties::Geometry& g1 = records[1];
    EXPECT_TRUE(Same(g1.geomUUID, Guid(kGeom1)));
    EXPECT_EQ(g1.geomType, -3);
    EXPECT_EQ(g1.geomMeshType, 0);  // unreadable
    EXPECT_EQ(g1.bodyCount, 0);
    // No list means a null body array, so callers must go by bodyCount before they touch bodies.
    EXPECT_FALSE(g1.bodies);
    const QRDProjectProperties::Geometry& g2 = records[2];
    // A GUID that is present but unreadable becomes the zero GUID and the call still succeeds. A
    // missing GeomUUID, by contrast, fails the read in the next test.
    EXPECT_TRUE(Same(g2.geomUUID, _GUID{}));
    EXPECT_EQ(g2.bodyCount, 0);
    // An empty list gives the same null array as no list.
    EXPECT_FALSE(g2.bodies);
}

// GeomUUID and GeomType are required. The first node that lacks one, or whose GeomType cannot be
// read, stops the read with status 3. Records filled before it stay, and the count still covers
// all three nodes.
TEST(Geometry, FromTheFailingNodeOnTheRecordsAreZero) {
    const std::wstring complete = Attribute(L"GeomUUID", kGeom0) + Attribute(L"GeomType", L"2") +
                                  Attribute(L"GeomMeshType", L"5") + List(L"BodiesIDs", {kBodyA});
    // This node is valid on its own, so a zero third record shows that reading stopped at the
    // second one.
    const std::wstring third = Attribute(L"GeomUUID", kGeom1) + Attribute(L"GeomType", L"1");
    const struct {
        const char* label;
        std::wstring second;
    } cases[] = {
        {"no GeomType", Attribute(L"GeomUUID", kGeom1) + Attribute(L"GeomMeshType", L"4") +
                            List(L"BodiesIDs", {kBodyB})},
        {"unreadable GeomType", Attribute(L"GeomUUID", kGeom1) + Attribute(L"GeomType", L"1.5")},
        {"no GeomUUID", Attribute(L"GeomType", L"1") + List(L"BodiesIDs", {kBodyB})},
    };
    for (const auto& c : cases) {
        const auto project = LoadedProject(GeometryNode(0, complete) + GeometryNode(1, c.second) +
                                           GeometryNode(2, third));
        boost::shared_array<QRDProjectProperties::Geometry> records;
        int count = -1;
        EXPECT_EQ(project->GetGeometry(records, count), 3) << c.label;
        // The count is 3 and not 1: it tells the size of the array, not how many records were
        // filled. After status 3 a caller cannot use it to find the valid ones.
        ASSERT_EQ(count, 3) << c.label;
        EXPECT_TRUE(Same(records[0].geomUUID, Guid(kGeom0))) << c.label;
        EXPECT_EQ(records[0].geomType, 2) << c.label;
        EXPECT_EQ(records[0].geomMeshType, 5) << c.label;
        ASSERT_EQ(records[0].bodyCount, 1) << c.label;
        EXPECT_TRUE(Same(records[0].bodies[0], Guid(kBodyA))) << c.label;
        // In two of the cases the second node has a readable GUID, and in two it lists a body.
        // None of that may remain, so a record is either complete or zero.
        EXPECT_TRUE(IsZero(records[1])) << c.label;
        EXPECT_TRUE(IsZero(records[2])) << c.label;
    }
}

TEST(Geometry, NoGeometryGives3AndNothing) {
    // The second body has an attribute named Geometry instead of a child element, and it must not
    // count as a geometry node.
    for (const std::wstring& body : {std::wstring(), Attribute(L"Geometry", L"1")}) {
        // The caller starts with an array of one zeroed record and a count of 9. Both must be
        // cleared, so nothing old is left to be read after status 3.
        boost::shared_array<QRDProjectProperties::Geometry> records(
            new QRDProjectProperties::Geometry[1]());
        int count = 9;
        EXPECT_EQ(LoadedProject(body)->GetGeometry(records, count), 3);
        EXPECT_FALSE(records);
        EXPECT_EQ(count, 0);
    }
}

}  // namespace
