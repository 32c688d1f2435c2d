#include "project/CProject.h"

#include <boost/filesystem/detail/utf8_codecvt_facet.hpp>
#include <boost/filesystem/path.hpp>
#include <string>

#include "features/CConvergenceOptions.h"

CProject::CProject() = default;

CProject::~CProject() = default;

namespace QRDLoadingFromConfig {

boost::shared_ptr<IQRDProjectProperties> Instance() {
    // The shared pointer hooks the weak self through enable_shared_from_this.
    return boost::shared_ptr<CProject>(new CProject());
}

}  // namespace QRDLoadingFromConfig

int CProject::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDProjectProperties>(this, request);
}

void CProject::ResetProject() {
    m_ambientParameters.reset();
    m_convergenceOptions.reset();
    m_rootFeature.reset();
    m_fluidGuids.clear();
    m_fluidListBuilt = false;
}

int CProject::FinishLoad(bool parsed) {
    if (!parsed) return eFailed;
    m_rootFeature = std::make_unique<qrd::detail::RootFeature>(
        m_rootSettings, boost::shared_ptr<IQRDGeometryDatabase>());
    return eOK;
}

// A null argument is refused before the reset: the project stays as it was.
int CProject::LoadFromFile(const wchar_t* path) {
    if (!path) return eFailed;
    ResetProject();
    // Task-file paths are UTF-8 on disk, whatever the process's locale.
    const boost::filesystem::detail::utf8_codecvt_facet utf8;
    const std::wstring widePath(path);
    return FinishLoad(m_rootSettings.LoadFromFile(boost::filesystem::path(widePath, utf8)));
}

int CProject::LoadFromText(const wchar_t* text) {
    if (!text) return eFailed;
    ResetProject();
    return FinishLoad(m_rootSettings.LoadFromText(text));
}

// Only success is cached: while the node is missing every call looks again.
int CProject::GetConvergenceOptions(boost::shared_ptr<IQRDConvergenceOptions>& out) {
    if (!m_convergenceOptions) {
        CQRDProjectSettings scratch;
        if (m_rootSettings.GetChild(L"ConvergenceOptions", scratch, 0))
            m_convergenceOptions =
                boost::shared_ptr<CConvergenceOptions>(new CConvergenceOptions(scratch));
    }
    out = m_convergenceOptions;
    return out ? eOK : eFailed;
}
