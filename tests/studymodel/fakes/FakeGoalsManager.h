/*
 * Plays back goal lists that a test stores beforehand under the name of an operation. Each goal
 * getter passes its own name to one common routine, which logs the call and rebuilds the caller's
 * record from the list of that name. The reserved operations are only logged and return 0.
 */
#pragma once
// A goals manager as the host would implement it: each goal kind has its own
// scripted list, and every call is recorded.
#include <map>
#include <string>
#include <vector>

#include "features/IQRDGoalsManager.h"

class FakeGoalsManager : public IQRDGoalsManager {
public:
    // The list that GetXxxPrimGoals leaves in the record, by operation name.
    struct GoalList {
        std::vector<int> types;
        std::vector<int32_t> ids;
        std::vector<std::wstring> first;
        std::vector<std::wstring> second;
    };

    // The key has to match the method name letter for letter; under any other name the list is
    // never found and the getter delivers an empty record.
    void Script(const std::string& operation, GoalList list) { lists_[operation] = std::move(list); }
    const std::vector<std::string>& calls() const { return calls_; }

    int Reserved1() const override { return Record("Reserved1"); }
    int Reserved2() const override { return Record("Reserved2"); }
    int Reserved3() const override { return Record("Reserved3"); }
    int GetGlobalPrimGoals(SGetPrimGoalList_data& d) const override {
        return Fill("GetGlobalPrimGoals", d);
    }
    int GetSurfacePrimGoals(SGetPrimGoalList_data& d) const override {
        return Fill("GetSurfacePrimGoals", d);
    }
    int GetVolumePrimGoals(SGetPrimGoalList_data& d) const override {
        return Fill("GetVolumePrimGoals", d);
    }
    int GetPointPrimGoals(SGetPrimGoalList_data& d) const override {
        return Fill("GetPointPrimGoals", d);
    }
    int Reserved4() const override { return Record("Reserved4"); }
    int GetNodalPrimGoals(SGetPrimGoalList_data& d) const override {
        return Fill("GetNodalPrimGoals", d);
    }

private:
    int Record(const std::string& name) const {
        calls_.push_back(name);
        return 0;
    }

    int Fill(const std::string& name, SGetPrimGoalList_data& d) const {
        Record(name);
        const auto it = lists_.find(name);
        const GoalList empty;
        // Both choices are const objects, so the reference binds without a copy. The local empty
        // list lives until the function returns.
        const GoalList& list = it == lists_.end() ? empty : it->second;
        // The record is reset first, so nothing is left over from an earlier call, even for an
        // operation without a list.
        d = SGetPrimGoalList_data();
        // The four lists are copied independently, so a test can script lengths that do not match.
        for (int t : list.types) d.goalTypes.push_back(static_cast<HvGoalTypes>(t));
        for (int32_t id : list.ids) d.goalIds.push_back(id);
        for (const auto& s : list.first) d.firstNames.push_back(CQRDString(s));
        for (const auto& s : list.second) d.secondNames.push_back(CQRDString(s));
        return 7;  // results are ignored
    }

    std::map<std::string, GoalList> lists_;
    // Mutable because the interface's methods are const but still have to log.
    mutable std::vector<std::string> calls_;
};
