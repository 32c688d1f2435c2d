#pragma once
// A project over the sections of a task text that counts its solid and PCB
// getter calls; the project's own getters answer them.
#include <boost/shared_ptr.hpp>

#include "FakeProject.h"
#include "edb/EDBCollections.h"
#include "foundation/CQRDProjectSettings.h"

class FakeProjectProperties : public FakeProject {
public:
    explicit FakeProjectProperties(const CQRDProjectSettings& root) {
        RootSettings() = root;
        getDBSolids = [this](boost::shared_ptr<IQRDEDBSolids>& solids) {
            ++solidsCalls;
            return CProject::GetDBSolids(solids);
        };
        getDBPCBs = [this](boost::shared_ptr<IQRDEDBPCBs>& pcbs) {
            ++pcbsCalls;
            return CProject::GetDBPCBs(pcbs);
        };
    }

    int solidsCalls = 0;
    int pcbsCalls = 0;
};
