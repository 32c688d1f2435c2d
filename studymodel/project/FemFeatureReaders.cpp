// The structural analysis's boundary conditions and contacts.
#include "features/CFEMFeatures.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::OutputMode;
using qrd::detail::ReadFeatureCollection;

int CProject::GetFEMBCs(const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                        qrd_shared_array<boost::shared_ptr<IQRDFEMBC>>& bcs) {
    return ReadFeatureCollection<CFEMBC, IQRDFEMBC>(m_rootSettings, L"Features_FEM_BC", L"FEM_BC",
                                                    geometryDb, bcs, OutputMode::kAppend);
}

// Contacts are built without the host's geometry, whatever the caller passes.
int CProject::GetFEMContacts(const boost::shared_ptr<IQRDGeometryDatabase>& /*geometryDb*/,
                             qrd_shared_array<boost::shared_ptr<IQRDFEMContact>>& contacts) {
    return ReadFeatureCollection<CFEMContact, IQRDFEMContact>(
        m_rootSettings, L"FEMContactCollection", L"FEMContact",
        boost::shared_ptr<IQRDGeometryDatabase>(), contacts, OutputMode::kAppend);
}
