// The smallest host of the project model: load a task file, read a setting
// and a collection (the project's global goals, with their names).
#include <boost/shared_ptr.hpp>
#include <cstdio>

#include "features/IQRDGoal.h"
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
    return 0;
}
