#include "project/CProject.h"

#include <boost/filesystem/detail/utf8_codecvt_facet.hpp>
#include <boost/filesystem/path.hpp>
#include <string>

#include "features/CAmbientParameters.h"
#include "features/CConvergenceOptions.h"

namespace {

const wchar_t kParameterCollection[] = L"ExcelParameterCollection";

// A per-load object over the first node of a root child list. Only success is
// cached: while the node is missing every call looks again.
template <typename I, typename Make>
int GetCached(const CQRDProjectSettings& root, const wchar_t* element, boost::shared_ptr<I>& cache,
              boost::shared_ptr<I>& out, Make make) {
    if (!cache) {
        CQRDProjectSettings scratch;
        if (root.GetChild(element, scratch, 0)) cache = make(scratch);
    }
    out = cache;
    return out ? eOK : eFailed;
}

}  // namespace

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
    // The root feature serves the project-level parameters alone, so it is
    // built over the root's parameter collection, not over a copy of the tree.
    CQRDProjectSettings parameters;
    const auto& children = m_rootSettings.Children();
    if (const auto collection = children.find(kParameterCollection);
        collection != children.end() && !collection->second.empty())
        parameters.SetChild(kParameterCollection, collection->second.front(), 0);
    m_rootFeature = std::make_unique<qrd::detail::RootFeature>(
        parameters, boost::shared_ptr<IQRDGeometryDatabase>());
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

// Made without a geometry database, like the root feature.
int CProject::GetAmbientParameters(boost::shared_ptr<IQRDAmbientParameters>& out) {
    return GetCached(m_rootSettings, L"AmbientParameter", m_ambientParameters, out,
                     [](const CQRDProjectSettings& node) {
                         return boost::shared_ptr<CAmbientParameters>(new CAmbientParameters(
                             node, boost::shared_ptr<IQRDGeometryDatabase>()));
                     });
}

int CProject::GetConvergenceOptions(boost::shared_ptr<IQRDConvergenceOptions>& out) {
    return GetCached(
        m_rootSettings, L"ConvergenceOptions", m_convergenceOptions, out,
        [](const CQRDProjectSettings& node) {
            return boost::shared_ptr<CConvergenceOptions>(new CConvergenceOptions(node));
        });
}
