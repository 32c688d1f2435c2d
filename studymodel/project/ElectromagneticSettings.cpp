// The electromagnetic analysis settings and the export settings of the
// project, read from the root on every call.
#include <vector>

#include "features/CROMFeatures.h"
#include "project/CProject.h"

// The body UUIDs are read only for a manual domain. Without electromagnetism the caller gets a
// default record.
SEMDomainInfo CProject::GetEMDomain() {
    SEMDomainInfo record;
    if (!GetElectromagnetism()) return record;
    // A missing flag counts as not manual, and the flag is set back to false whatever the failed
    // read left in it.
    if (!m_rootSettings.GetBool(L"EMDomain_manual", record.manual) || !record.manual) {
        record.manual = false;
        return record;
    }
    m_rootSettings.GetStringArray(L"EMDomainBodyUUIDs", record.bodyUUIDs);
    return record;
}

// The value is reset first, so nothing of an earlier call survives. On false it may be partly
// filled: without EMPolynomialOrder, the flag and the frequency are already set.
bool CProject::GetEMTimeHarmonic(SEMTimeHarmonicSettings& value) {
    value = SEMTimeHarmonicSettings();
    if (!GetElectromagnetism()) return false;
    if (!m_rootSettings.GetBool(L"EMIsTimeHarmonic", value.isTimeHarmonic)) return false;
    if (!m_rootSettings.GetDouble(L"EMTimeHarmonicFrequence", value.frequency)) return false;
    unsigned order = 0;
    if (!m_rootSettings.GetUInt(L"EMPolynomialOrder", order)) return false;
    value.polynomialOrder = order;
    return true;
}

// Only the first ExportROM node is used; without one, out stays as the caller passed it.
int CProject::GetExportROM(boost::shared_ptr<IQRDExportROM>& out) {
    CQRDProjectSettings node;
    if (!m_rootSettings.GetChild(L"ExportROM", node, 0)) return eNotFound;
    out = boost::shared_ptr<CExportROM>(new CExportROM(node, true));
    return eOK;
}

// True needs both paths. If only the directory is missing, filePath has already been written.
bool CProject::GetExportProjectToNastran(SNastranExportPaths& value) {
    CQRDProjectSettings node;
    if (!m_rootSettings.GetChild(L"ExportProjectToNastran", node, 0)) return false;
    if (!node.GetString(L"ExportProjectToNastran_FilePath", value.filePath)) return false;
    return node.GetString(L"ExportProjectToNastran_NastranSolverOutputDirectory",
                          value.nastranSolverOutputDirectory);
}
