#pragma once
// A project whose single operations a test scripts; an operation without a
// script answers as the project does. Made through Create, so the interface
// query works as on a project from the entry.
#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

#include "project/CProject.h"

class FakeProject : public CProject {
public:
    static boost::shared_ptr<FakeProject> Create() {
        return boost::shared_ptr<FakeProject>(new FakeProject());
    }

    std::function<int(boost::shared_ptr<IQRDEDBSolids>&)> getDBSolids;
    std::function<int(boost::shared_ptr<IQRDEDBPCBs>&)> getDBPCBs;
    std::function<int(boost::shared_ptr<IQRDAmbientParameters>&)> getAmbientParameters;
    std::function<int(boost::shared_ptr<IQRDConvergenceOptions>&)> getConvergenceOptions;
    std::function<int(const int&, boost::shared_ptr<IQRDExcelParam>&)> getProjectExcelParam;

    int GetDBSolids(boost::shared_ptr<IQRDEDBSolids>& out) override {
        return getDBSolids ? getDBSolids(out) : CProject::GetDBSolids(out);
    }
    int GetDBPCBs(boost::shared_ptr<IQRDEDBPCBs>& out) override {
        return getDBPCBs ? getDBPCBs(out) : CProject::GetDBPCBs(out);
    }
    int GetAmbientParameters(boost::shared_ptr<IQRDAmbientParameters>& out) override {
        return getAmbientParameters ? getAmbientParameters(out)
                                    : CProject::GetAmbientParameters(out);
    }
    int GetConvergenceOptions(boost::shared_ptr<IQRDConvergenceOptions>& out) override {
        return getConvergenceOptions ? getConvergenceOptions(out)
                                     : CProject::GetConvergenceOptions(out);
    }
    int GetProjectExcelParam(const int& type, boost::shared_ptr<IQRDExcelParam>& param) override {
        return getProjectExcelParam ? getProjectExcelParam(type, param)
                                    : CProject::GetProjectExcelParam(type, param);
    }

    // The project's own state, for tests of what a load keeps and drops.
    CQRDProjectSettings& RootSettings() { return m_rootSettings; }
    bool& FluidListBuilt() { return m_fluidListBuilt; }
    std::vector<CQRDString>& FluidGuids() { return m_fluidGuids; }
    const boost::shared_ptr<IQRDAmbientParameters>& CachedAmbientParameters() const {
        return m_ambientParameters;
    }
    const boost::shared_ptr<IQRDConvergenceOptions>& CachedConvergenceOptions() const {
        return m_convergenceOptions;
    }

protected:
    // A test's own double may derive and add its own construction.
    FakeProject() = default;
};
