/*
 * Serves two features straight from their settings node: a request to export a model and a placed
 * model with its nodes. CExportROM inherits its interface and its implementation base side by
 * side, so it forwards the common feature getters to CParamCollFeature by hand. The remaining
 * getters look up a key in m_node on each call and cache nothing. Status conventions differ: the
 * export getters turn a missing key into eNotFound, while several getters of the placed model
 * return eOK whether or not the key was there.
 */
#include "features/CROMFeatures.h"

#include <string>
#include <vector>

#include "features/FeatureReading.h"

CExportROM::CExportROM(const CQRDProjectSettings& node, bool /*mostDerived*/)
    : CParamCollFeature(node, {}) {}

int CExportROM::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDExportROM>(this, request);
}

int CExportROM::GetFeatureType(unsigned& featureType) const {
    return CParamCollFeature::GetFeatureType(featureType);
}
int CExportROM::GetName(CQRDString& name) const { return CParamCollFeature::GetName(name); }
int CExportROM::SetName(const wchar_t* name) { return CParamCollFeature::SetName(name); }
int CExportROM::GetGUID(CQRDString& guid) const { return CParamCollFeature::GetGUID(guid); }
int CExportROM::GetFeatureFrameOfRefXform(double (&xform)[16]) const {
    return CParamCollFeature::GetFeatureFrameOfRefXform(xform);
}
int CExportROM::GetParentFeatureUUID(CQRDString& uuid) const {
    return CParamCollFeature::GetParentFeatureUUID(uuid);
}

int CExportROM::GetExcelParam(const int& type, const wchar_t* subId,
                              boost::shared_ptr<IQRDExcelParam>& param) const {
    return CParamCollFeature::GetExcelParam(type, subId, param);
}
int CExportROM::GetExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) const {
    return CParamCollFeature::GetExcelParam(type, L"", param);
}
int CExportROM::GetExcelParam1037Flag(bool& flag) const {
    // The status tells whether the parameter could be read, and flag carries its value, so a
    // parameter that reads as false still returns eOK.
    return GetExcelParamAsBool(1037, flag) ? eOK : eNotFound;
}
int CExportROM::GetExcelParam1039Flag(bool& flag) const {
    return GetExcelParamAsBool(1039, flag) ? eOK : eNotFound;
}
int CExportROM::GetExcelParam1429Flag(bool& flag) const {
    return GetExcelParamAsBool(1429, flag) ? eOK : eNotFound;
}
int CExportROM::GetRotateAxis(bool& rotate) const {
    return qrd::detail::ReadRotateAxis(m_node, rotate);
}

int CExportROM::GetExportROMType(int& type) const {
    return m_node.GetInt(L"ExportROM_Type", type) ? eOK : eNotFound;
}

bool CExportROM::HasFormat(const wchar_t* key, int format) const {
    // The codes are stored as a list of texts, so the number is turned into text and compared with
    // whole entries: format 1 matches "1" but neither "12" nor "01". A missing key gives false,
    // the same answer as a list without the format.
    std::vector<std::wstring> codes;
    if (!m_node.GetStringList(key, codes)) return false;
    const std::wstring wanted = std::to_wstring(format);
    for (const std::wstring& code : codes) {
        if (code == wanted) return true;
    }
    return false;
}

bool CExportROM::HasBCIROMFormat(int format) const {
    return HasFormat(L"ExportROM_BCI_ROM_Format", format);
}

bool CExportROM::HasThermalNetlistFormat(int format) const {
    return HasFormat(L"ExportROM_ThermalNetlist_Format", format);
}

int CExportROM::GetExportROMDirectory(CQRDString& directory) const {
    return m_node.GetString(L"ExportROM_Directory", directory) ? eOK : eNotFound;
}

CPDoFROMFeat::CPDoFROMFeat(const CQRDProjectSettings& node,
                           const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                           bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {}

int CPDoFROMFeat::GetNodes(qrd_shared_array<Node>& nodes) const {
    qrd::detail::FillRecords(m_node, L"PDoF_ROM_Node", nodes,
                             qrd::detail::ReadThermalNode<Node>);
    return eOK;
}

int CPDoFROMFeat::GetGeomUUID(_GUID& uuid) const { return qrd::detail::ReadGeomUUID(m_node, uuid); }

int CPDoFROMFeat::GetActiveNode(int& node) const {
    // The result of the lookup is dropped, so eOK does not prove that the node names an active
    // node.
    m_node.GetInt(L"ActiveNode", node);
    return eOK;
}

int CPDoFROMFeat::GetModelPath(CQRDString& path) const {
    m_node.GetString(L"PDoF_ROM_model_path", path);
    return eOK;
}

int CPDoFROMFeat::GetProbesCount() const {
    int count = 0;
    // The return value is the count itself, not a status. An absent key yields 0, which callers
    // cannot tell from a stored 0.
    return m_node.GetInt(L"PDoF_ROM_probes_count", count) ? count : 0;
}
