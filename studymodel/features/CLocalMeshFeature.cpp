/*
 * Hands out local mesh settings by reading the node afresh on each call. Small private readers
 * turn a missing key into eFailed, and the plain flags, levels and sizes are one-line calls to
 * them. The selection and list getters work differently: they answer eOK even when there is
 * nothing to hand out, so their callers must look at the array and not at the status. Points and
 * distance levels are stored as flat lists of numbers and regrouped here.
 */
#include "features/CLocalMeshFeature.h"

#include <vector>

#include "features/DeviceFeatureReads.h"

// The last argument is ignored, and nothing is read from the settings in this body.
CLocalMeshFeature::CLocalMeshFeature(
    const CQRDProjectSettings& node,
    const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase, bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

// --- readings ----------------------------------------------------------------

int CLocalMeshFeature::Bool(const wchar_t* key, bool& value) const {
    // The status is the only sign of a missing key; a caller must not take the flag alone as an
    // answer.
    return m_node.GetBool(key, value) ? eOK : eFailed;
}

int CLocalMeshFeature::Int(const wchar_t* key, int& value) const {
    return m_node.GetInt(key, value) ? eOK : eFailed;
}

int CLocalMeshFeature::Double(const wchar_t* key, double& value) const {
    return m_node.GetDouble(key, value) ? eOK : eFailed;
}

// A failed read still gives eFailed, which tells a missing size from a stored 0.
int CLocalMeshFeature::ZeroedDouble(const wchar_t* key, double& value) const {
    value = 0.0;
    return Double(key, value);
}

// Gives no status, so GetFacesKeys and GetEdgesKeys answer eOK whatever was found.
void CLocalMeshFeature::Ids(const wchar_t* key, qrd_shared_array<int32_t>& ids) const {
    qrd::detail::ListPrefixToArray(m_node, &CQRDProjectSettings::GetIntList, key, ids);
}

// --- the selection -----------------------------------------------------------

int CLocalMeshFeature::GetBodiesIDs(qrd_shared_array<_GUID>& bodies) const {
    std::vector<CQRDString> texts;
    // The result is not tested: with no list the texts stay empty, and the caller gets an empty
    // array with eOK.
    m_node.GetStringList(L"BodiesIDs", texts);
    bodies.clear();
    bodies.reserve(texts.size());
    // One GUID is added per text in stored order; no text is filtered out here.
    for (const CQRDString& text : texts)
        bodies.push_back(guid_utils::BuildGUIDFromString(text.c_str()));
    return eOK;
}

int CLocalMeshFeature::GetFacesKeys(qrd_shared_array<int32_t>& faces) const {
    Ids(L"Faces_Keys", faces);
    return eOK;
}

int CLocalMeshFeature::GetEdgesKeys(qrd_shared_array<int32_t>& edges) const {
    Ids(L"Edges_Keys", edges);
    return eOK;
}

// Coordinates are stored as one flat list x, y, z, x, y, z.
int CLocalMeshFeature::GetPoints(qrd_shared_array<QRD3DPoint>& points) const {
    points.clear();
    std::vector<double> values;
    m_node.GetDoubleList(L"Points", values);
    // A list that does not divide into threes is dropped whole: 6 numbers give two points, 7 give
    // none. Without this test the last step of the loop would read past the end.
    if (values.empty() || values.size() % 3 != 0) return eOK;
    points.reserve(values.size() / 3);
    for (std::size_t i = 0; i < values.size(); i += 3)
        points.push_back(QRD3DPoint{values[i], values[i + 1], values[i + 2]});
    return eOK;
}

// The stored list alternates between the two fields of a level, so four numbers make two entries.
int CLocalMeshFeature::GetDistanceRefinementLevels(
    qrd_shared_array<QRDDistanceRefinementLevel>& levels) const {
    levels.clear();
    std::vector<double> values;
    m_node.GetDoubleList(L"DistanceRefinementLevels", values);
    // An odd count leaves no partner for the last number, so the whole list is dropped and the
    // caller gets an empty array with eOK.
    if (values.empty() || values.size() % 2 != 0) return eOK;
    levels.reserve(values.size() / 2);
    // Each step takes a pair: the first number goes in as it is, while the second, stored as a
    // double like the rest, is converted to an integer.
    for (std::size_t i = 0; i < values.size(); i += 2)
        levels.push_back(
            QRDDistanceRefinementLevel{values[i], qrd::detail::TruncateToInt(values[i + 1])});
    return eOK;
}

// --- flags, levels and sizes -------------------------------------------------

int CLocalMeshFeature::GetRefineAllCells(bool& value) const {
    // This and the following flag getters do not treat a missing key as false; they answer
    // eFailed.
    return Bool(L"RefineAllCells", value);
}
int CLocalMeshFeature::GetRefineAllFluidCells(bool& value) const {
    return Bool(L"RefineAllFluidCells", value);
}
int CLocalMeshFeature::GetRefineAllPartialCells(bool& value) const {
    return Bool(L"RefineAllPartialCells", value);
}
int CLocalMeshFeature::GetRefineAllSolidCells(bool& value) const {
    return Bool(L"RefineAllSolidCells", value);
}
int CLocalMeshFeature::GetEnableThinChannelRefinement(bool& value) const {
    return Bool(L"EnableThinChannelRefinement", value);
}
int CLocalMeshFeature::GetEnableMaximumChannelsThickness(bool& value) const {
    return Bool(L"EnableMaximumChannelsThickness", value);
}
int CLocalMeshFeature::GetEnableMinimumChannelsThickness(bool& value) const {
    return Bool(L"EnableMinimumChannelsThickness", value);
}
int CLocalMeshFeature::GetCellPerGap(int& value) const { return Int(L"CellPerGap", value); }
int CLocalMeshFeature::GetMaxThinChannelRefinementLevel(int& value) const {
    return Int(L"MaxThinChannelRefinementLevel", value);
}
// The thickness is handed out whether or not GetEnableMaximumChannelsThickness reports true, so
// the caller has to combine the two. The minimum thickness works the same way.
int CLocalMeshFeature::GetMaximumChannelsThickness(double& value) const {
    return Double(L"MaximumChannelsThickness", value);
}
int CLocalMeshFeature::GetMinimumChannelsThickness(double& value) const {
    return Double(L"MinimumChannelsThickness", value);
}
int CLocalMeshFeature::GetCaptureLevel(int& value) const { return Int(L"CaptureLevel", value); }
int CLocalMeshFeature::GetRefinementLevel(int& value) const {
    return Int(L"RefinementLevel", value);
}
int CLocalMeshFeature::GetAllCellsRefinementLevel(int& value) const {
    return Int(L"AllCellsRefinementLevel", value);
}
int CLocalMeshFeature::GetFluidCellsRefinementLevel(int& value) const {
    return Int(L"FluidCellsRefinementLevel", value);
}
int CLocalMeshFeature::GetPartialCellsRefinementLevel(int& value) const {
    return Int(L"PartialCellsRefinementLevel", value);
}
int CLocalMeshFeature::GetSolidCellsRefinementLevel(int& value) const {
    return Int(L"SolidCellsRefinementLevel", value);
}
int CLocalMeshFeature::GetCurvatureRefinementCriteria(double& value) const {
    return Double(L"CurvatureRefinementCriteria", value);
}
int CLocalMeshFeature::GetToleranceCriteriaRefinementLevel(int& value) const {
    return Int(L"ToleranceCriteriaRefinementLevel", value);
}
int CLocalMeshFeature::GetToleranceCriteriaValue(double& value) const {
    return Double(L"ToleranceCriteriaValue", value);
}
// Unlike the two channel thicknesses, this height is set to 0 before the read.
int CLocalMeshFeature::GetIgnoreThinChannelsHeight(double& value) const {
    return ZeroedDouble(L"IgnoreThinChannelsHeight", value);
}
int CLocalMeshFeature::GetChannelRefinementMethod(int& value) const {
    return Int(L"ChannelRefinementMethod", value);
}

int CLocalMeshFeature::GetChannelRefinementTable(qrd_shared_array<double>& distances,
                                                 qrd_shared_array<double>& levels) const {
    // Both arrays are emptied before the first read, so a failure on the distances does not leave
    // old levels behind.
    distances.clear();
    levels.clear();
    if (!m_node.GetDoubleArray(L"ChannelRefinementTableDistances", distances)) return eFailed;
    // When only the levels are missing, the answer is eFailed although distances has already been
    // filled; use the arrays only after eOK. Their lengths are not compared here.
    return m_node.GetDoubleArray(L"ChannelRefinementTableLevels", levels) ? eOK : eFailed;
}

int CLocalMeshFeature::GetFEMMeshElementSize(double& value) const {
    return ZeroedDouble(L"FEM_MeshElementSize", value);
}

int CLocalMeshFeature::GetFEMElementRefinementLevel(char& value) const {
    // The output is 0 when the level is missing, together with eFailed.
    value = 0;
    int level = 0;
    if (!m_node.GetInt(L"FEM_ElementRefinementLevel", level)) return eFailed;
    // Only the low eight bits survive: 3 stays 3, 259 also becomes 3, and 200 turns into -56 where
    // char is signed.
    value = static_cast<char>(level & 0xFF);
    return eOK;
}

int CLocalMeshFeature::GetExcelParam1490Value(double& value) const {
    // This value is looked up through the feature itself and not directly in the node, and a
    // missing one gives eNotFound where the neighbouring getters give eFailed.
    return qrd::detail::ReadParamValue(*this, 1490, value) ? eOK : eNotFound;
}

// There is no status to return, so a missing list and an empty one look the same to the caller.
qrd_shared_array<CQRDString> CLocalMeshFeature::GetFEMLocalMeshRegionUuids() const {
    qrd_shared_array<CQRDString> uuids;
    std::vector<CQRDProjectSettings> children;
    if (!m_node.GetChildren(L"FEM_LocalMeshRegionUuids", children)) return uuids;
    uuids.reserve(children.size());
    for (const CQRDProjectSettings& child : children) {
        CQRDString uuid;
        // A child without a readable "FeatureUUID" is passed over, so the result can be shorter
        // than the child list and its positions need not match the children's.
        if (child.GetString(L"FeatureUUID", uuid)) uuids.push_back(uuid);
    }
    return uuids;
}

// The three electromagnetic sizes and angles share the zeroed reading, so after a failure the
// caller gets eFailed and not a leftover value.
int CLocalMeshFeature::GetEMMeshElementSize(double& value) const {
    return ZeroedDouble(L"EM_MeshElementSize", value);
}
int CLocalMeshFeature::GetEMCurvatureRefinementAngle(double& value) const {
    return ZeroedDouble(L"EM_CurvatureRefinementAngle", value);
}
int CLocalMeshFeature::GetEMCurvatureMinimumElementSize(double& value) const {
    return ZeroedDouble(L"EM_CurvatureMinimumElementSize", value);
}
