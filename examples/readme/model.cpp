// The smallest host of the project model: load a task file, read a setting,
// a collection (the project's global goals) and the items of a database
// section (its solids).
#include <boost/shared_ptr.hpp>
#include <cstdio>

#include "project/IQRDProjectProperties.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (project->LoadFromFile(CQRDString(argv[1]).c_str()) != 0) return 1;

    CQRDString name;
    project->GetProjectName(name);
    std::printf("project: %s\n", CQRDStringA(name.c_str()).c_str());

    // Every object the project hands out is the caller's, by shared pointer.
    qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>> goals;
    project->GetGlobalGoals(0, goals);  // 0: goals of every analysis
    for (const boost::shared_ptr<IQRDGlobalGoal>& goal : goals) {
        CQRDString goalName;
        goal->GetName(goalName);
        std::printf("global goal: %s\n", CQRDStringA(goalName.c_str()).c_str());
    }

    // A database section lists its items (GetItem finds one by its GUID).
    boost::shared_ptr<IQRDEDBSolids> solids;
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    if (project->GetDBSolids(solids) == 0 && solids->GetItems(items) == 0) {
        for (const boost::shared_ptr<IQRDEDBItem>& item : items) {
            CQRDString solidName, guid;
            item->GetName(solidName);
            item->GetGUID(guid);
            std::printf("solid: %s {%s}\n", CQRDStringA(solidName.c_str()).c_str(),
                        CQRDStringA(guid.c_str()).c_str());
        }
    }
    return 0;
}
