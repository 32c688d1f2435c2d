// The base mesh and the project's geometries, read from the root on every
// call. Mesh values the file lacks keep what the caller passed in, apart from
// the flags, the channel settings and the channel tables, which always start
// from their defaults.
#include <boost/shared_array.hpp>
#include <cstddef>
#include <vector>

#include "QRDGuid.h"
#include "project/CProject.h"

namespace {

typedef CQRDProjectSettings Node;

// The low 8 bits of the 32-bit value: 300 gives 44.
void ReadLevel(const Node& node, const wchar_t* key, int8_t& out) {
    // Only a successful read writes out, so a missing key leaves the caller's level. The cast
    // makes the result signed: 200 arrives as -56.
    char value = 0;
    if (node.GetChar(key, value)) out = static_cast<int8_t>(value);
}

void ReadAxis(const Node& node, SMeshAxisSettings& axis) {
    qrd::detail::ListToArray(node, &Node::GetDoubleList, L"Points", axis.Points);
    qrd::detail::ListToArray(node, &Node::GetIntList, L"NumOfCells", axis.NumOfCells);
    qrd::detail::ListToArray(node, &Node::GetDoubleList, L"Ratio", axis.Ratio);
    qrd::detail::ListToArray(node, &Node::GetCharList, L"Manual", axis.Manual);
}

}  // namespace

// The result of each value read is ignored, so the status is eOK even when the file has no mesh
// section, and it does not tell which values came from the file.
int CProject::GetBaseMeshSettings(SBaseMeshSettings& settings) {
    Node node;
    // An empty node stands in for a missing section so that the resets further down still happen;
    // returning early would leave the caller's old channel tables in place.
    if (!m_rootSettings.GetChild(L"BaseMeshSettings", node, 0)) node = Node();
    node.GetInt(L"Nx", settings.Nx);
    node.GetInt(L"Ny", settings.Ny);
    node.GetInt(L"Nz", settings.Nz);
    // The index of the "ControlPoints" child is also the index of the axis slot. With two children
    // in the file, slots 0 and 1 are read from them and slot 2 from an empty node.
    for (int i = 0; i < 3; ++i) {
        Node axisNode;
        if (!node.GetChild(L"ControlPoints", axisNode, i)) axisNode = Node();
        ReadAxis(axisNode, settings.ControlPoints[i]);
    }
    ReadLevel(node, L"CaptureLevel", settings.CaptureLevel);
    ReadLevel(node, L"RefinementLevel", settings.RefinementLevel);
    node.GetDouble(L"CurvatureRefinementCriteria", settings.CurvatureRefinementCriteria);
    ReadLevel(node, L"ToleranceCriteriaRefinementLevel", settings.ToleranceCriteriaRefinementLevel);
    node.GetDouble(L"ToleranceCriteriaValue", settings.ToleranceCriteriaValue);
    node.GetDouble(L"CurvatureUnrefinementCriteria", settings.CurvatureUnrefinementCriteria);
    node.GetBool(L"EnableThinChannelRefinement", settings.EnableThinChannelRefinement);
    ReadLevel(node, L"CellPerGap", settings.CellPerGap);
    ReadLevel(node, L"MaxThinChannelRefinementLevel", settings.MaxThinChannelRefinementLevel);
    node.GetBool(L"EnableMaximumChannelsThickness", settings.EnableMaximumChannelsThickness);
    node.GetDouble(L"MaximumChannelsThickness", settings.MaximumChannelsThickness);
    node.GetBool(L"EnableMinimumChannelsThickness", settings.EnableMinimumChannelsThickness);
    node.GetDouble(L"MinimumChannelsThickness", settings.MinimumChannelsThickness);
    node.GetBool(L"RefineAllCells", settings.RefineAllCells);
    ReadLevel(node, L"AllCellsRefinementLevel", settings.AllCellsRefinementLevel);
    node.GetBool(L"RefineAllFluidCells", settings.RefineAllFluidCells);
    ReadLevel(node, L"FluidCellsRefinementLevel", settings.FluidCellsRefinementLevel);
    node.GetBool(L"RefineAllPartialCells", settings.RefineAllPartialCells);
    ReadLevel(node, L"PartialCellsRefinementLevel", settings.PartialCellsRefinementLevel);
    node.GetBool(L"RefineAllSolidCells", settings.RefineAllSolidCells);
    ReadLevel(node, L"SolidCellsRefinementLevel", settings.SolidCellsRefinementLevel);
    // Set before the read, because a read that misses its key leaves the variable alone and a
    // reused struct would keep an earlier value.
    settings.IgnoreThinChannelsHeight = 0.0;
    node.GetDouble(L"IgnoreThinChannelsHeight", settings.IgnoreThinChannelsHeight);
    settings.ChannelRefinementMethod = 0;
    node.GetInt(L"ChannelRefinementMethod", settings.ChannelRefinementMethod);
    // Both tables are emptied together, so distances from the file cannot end up beside levels the
    // caller had before.
    settings.ChannelRefinementTableDistances.clear();
    settings.ChannelRefinementTableLevels.clear();
    qrd::detail::ListToArray(node, &Node::GetDoubleList, L"ChannelRefinementTableDistances",
             settings.ChannelRefinementTableDistances);
    // These levels are read as doubles and do not pass through ReadLevel, so they are not cut to 8
    // bits.
    qrd::detail::ListToArray(node, &Node::GetDoubleList, L"ChannelRefinementTableLevels",
             settings.ChannelRefinementTableLevels);
    node.GetDouble(L"FEM_MeshElementSize", settings.FEM_MeshElementSize);
    node.GetDouble(L"EM_MeshElementSize", settings.EM_MeshElementSize);
    node.GetDouble(L"EM_CurvatureRefinementAngle", settings.EM_CurvatureRefinementAngle);
    node.GetDouble(L"EM_CurvatureMinimumElementSize", settings.EM_CurvatureMinimumElementSize);
    node.GetDouble(L"EM_MeshElementSizeInFluid", settings.EM_MeshElementSizeInFluid);
    return eOK;
}

namespace {

// A node's record, or false when it lacks "GeomUUID" or a readable "GeomType".
bool ReadGeometry(const Node& node, QRDProjectProperties::Geometry& record) {
    CQRDString uuid;
    if (!node.GetString(L"GeomUUID", uuid)) return false;
    record.geomUUID = guid_utils::BuildGUIDFromString(uuid.c_str());
    if (!node.GetInt(L"GeomMeshType", record.geomMeshType)) record.geomMeshType = 0;
    // The GUID and the mesh type are already written when this fails, so after false the record is
    // half filled and must be dropped.
    if (!node.GetInt(L"GeomType", record.geomType)) return false;
    std::vector<CQRDString> bodies;
    node.GetStringList(L"BodiesIDs", bodies);
    if (!bodies.empty()) {
        record.bodies = boost::shared_array<GUID>(new GUID[bodies.size()]);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            record.bodies[static_cast<std::ptrdiff_t>(i)] =
                guid_utils::BuildGUIDFromString(bodies[i].c_str());
    }
    record.bodyCount = static_cast<int32_t>(bodies.size());
    return true;
}

}  // namespace

int CProject::GetGeometry(boost::shared_array<QRDProjectProperties::Geometry>& records,
                          int& count) {
    // Emptied first, so a project without geometries hands back null and 0 instead of the caller's
    // earlier records.
    records.reset();
    count = 0;
    std::vector<Node> nodes;
    if (!m_rootSettings.GetChildren(L"Geometry", nodes) || nodes.empty()) return eFailed;
    // Value-initialised: the records from a failing node on stay zero.
    records = boost::shared_array<QRDProjectProperties::Geometry>(
        new QRDProjectProperties::Geometry[nodes.size()]());
    // The count covers every node before any is read, and a failure does not lower it. If the
    // third of five nodes fails, the caller gets eFailed, a count of 5, records 0 and 1 filled and
    // 2 to 4 zero. GetMaterialConditions ignores the status and checks its index against this
    // count.
    count = static_cast<int>(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A new record for each node keeps the bodies of one geometry out of the next, and keeps a
        // half-read record out of the array.
        QRDProjectProperties::Geometry record;
        if (!ReadGeometry(nodes[i], record)) return eFailed;
        records[static_cast<std::ptrdiff_t>(i)] = record;
    }
    return eOK;
}
