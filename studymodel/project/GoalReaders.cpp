// The six goal readers: one section each, the goals filtered by analysis
// kind, the surface and volume goals with the faces and bodies they cover.
#include "project/GoalReaders.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <vector>

#include "features/CGoalFeature.h"
#include "features/QRDRuleUtils.h"
#include "project/CProject.h"
#include "project/FeatureCollectionReader.h"

using qrd::detail::BuildFeature;
using qrd::detail::FindSection;
using qrd::detail::Section;

namespace qrd::detail {

// The type is read before the kind is looked at, so a goal whose type can't be read is dropped
// even under kind 0. The project comes in as a plain reference because GetFEMAnalysisType isn't a
// const operation.
bool IsGoalForAnalysis(IQRDProjectProperties& project, const IQRDGoal& goal, int kind) {
    unsigned int type = 0;
    if (goal.GetGoalType(type) != eOK) return false;
    // The cast checks nothing: a number outside the enumeration goes on to the CQRDGoalUtils tests
    // as it is.
    const HvGoalTypes goalType = static_cast<HvGoalTypes>(type);
    switch (kind) {
        case 0:
            return true;
        case 1:
            return CQRDGoalUtils::IsAvailableForBCF(goalType);
        case 2:
            // Two tests joined by "or": the first depends on the analysis type the project
            // reports, the second on the goal type alone. A goal the structural test turns down is
            // therefore still kept if the network test takes it.
            return CQRDGoalUtils::IsAvailableForFEM(
                       goalType, static_cast<FEM_AnalysisTypes>(project.GetFEMAnalysisType())) ||
                   CQRDGoalUtils::IsAvailableForUNM(goalType);
        default:
            return false;
    }
}

}  // namespace qrd::detail

namespace {

// Appends each goal of the section that accept keeps. Before a goal goes in,
// onAccept sees its item and the index it is about to take.
template <class I, class Build, class Accept, class OnAccept>
void CollectGoals(const Section& section, qrd_shared_array<boost::shared_ptr<I>>& goals,
                  Build build, Accept accept, OnAccept onAccept) {
    // Without an item list nothing is built and the array keeps what it held, so the return leaves
    // no sign that the section was missing.
    if (!section.HasItemList()) return;
    // Room for the largest possible result. With 5 items of which 2 pass, space for 5 is set aside
    // and 2 are used.
    goals.reserve(goals.size() + section.items.size());
    for (const CQRDProjectSettings& item : section.items) {
        const boost::shared_ptr<I> goal = build(item);
        // The goal is dereferenced without a test, so build must return a non-null pointer. A
        // rejected item takes no index.
        if (!accept(*goal)) continue;
        // Must run before push_back, while size() is still the position the goal will get. If
        // items 0 and 2 pass and item 1 doesn't, onAccept sees indices 0 and 1, not 0 and 2.
        onAccept(item, static_cast<int>(goals.size()));
        goals.push_back(goal);
    }
}

// A reader of a kind that only lists its goals.
template <class Class, class I>
int ReadPlainGoals(CProject& project, const CQRDProjectSettings& root,
                   const wchar_t* collectionKey, const wchar_t* itemKey, int kind,
                   qrd_shared_array<boost::shared_ptr<I>>& goals) {
    // Cleared before the section is looked up, so a project without the section gives an empty
    // array and not the goals of an earlier call.
    goals.clear();
    CollectGoals(
        FindSection(root, collectionKey, itemKey), goals,
        [](const CQRDProjectSettings& item) {
            // These kinds refer to no faces or bodies here, so the feature is built with an empty
            // geometry pointer.
            return BuildFeature<Class, I>(item, boost::shared_ptr<IQRDGeometryDatabase>());
        },
        [&](const IQRDGoal& goal) { return qrd::detail::IsGoalForAnalysis(project, goal, kind); },
        [](const CQRDProjectSettings&, int) {});
    // A missing section, an unknown kind and a filter that drops every goal end the same way: eOK
    // with an empty array.
    return eOK;
}

// Whether a goal's GUID occurs in the formula. A goal without a GUID names
// nothing: the empty text would occur in every formula.
bool NamesAnyGoal(const CQRDString& formula,
                  const qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>>& goals) {
    // The array holds the goal under test as well, so a formula containing its own goal's GUID
    // counts as naming a goal.
    for (const boost::shared_ptr<IQRDEquationGoal>& goal : goals) {
        CQRDString guid;
        goal->GetGUID(guid);
        // Find gives a position, and 0 is a match at the very start of the formula, hence the test
        // against zero and not for a non-zero value.
        if (!guid.IsEmpty() && formula.Find(guid.c_str(), 0) >= 0) return true;
    }
    return false;
}

}  // namespace

// Callers of ReadPlainGoals name just the feature class; the interface type is deduced from the
// goals array.
int CProject::GetGlobalGoals(int goalAnalysisKind,
                             qrd_shared_array<boost::shared_ptr<IQRDGlobalGoal>>& goals) {
    return ReadPlainGoals<CGlobalGoalFeature>(*this, m_rootSettings, L"Features_Global_Goal",
                                              L"Global_Goal", goalAnalysisKind, goals);
}

int CProject::GetPointGoals(int goalAnalysisKind,
                            qrd_shared_array<boost::shared_ptr<IQRDPointGoal>>& goals) {
    return ReadPlainGoals<CPointGoalFeature>(*this, m_rootSettings, L"Features_Point_Goal",
                                             L"Point_Goal", goalAnalysisKind, goals);
}

int CProject::GetNodalGoals(int goalAnalysisKind,
                            qrd_shared_array<boost::shared_ptr<IQRDNodalGoal>>& goals) {
    return ReadPlainGoals<CNodalGoalFeature>(*this, m_rootSettings, L"Features_Nodal_Goal",
                                             L"Nodal_Goal", goalAnalysisKind, goals);
}

// The geometry check comes before the clear, so a call refused with eBadArgument leaves both
// arrays as they were.
int CProject::GetSurfaceGoals(int goalAnalysisKind,
                              const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                              qrd_shared_array<boost::shared_ptr<IQRDSurfaceGoal>>& goals,
                              qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& faces) {
    if (!geometryDb) return eBadArgument;
    // Starting from an empty array makes the index recorded with the faces equal to the goal's
    // position in the returned array.
    goals.clear();
    qrd::detail::SolverFaceList list;
    CollectGoals(
        FindSection(m_rootSettings, L"Features_Surface_Goal", L"Surface_Goal"), goals,
        [](const CQRDProjectSettings& item) {
            return BuildFeature<CSurfaceGoalFeature, IQRDSurfaceGoal>(
                item, boost::shared_ptr<IQRDGeometryDatabase>());
        },
        [&](const IQRDGoal& goal) {
            return qrd::detail::IsGoalForAnalysis(*this, goal, goalAnalysisKind);
        },
        [&](const CQRDProjectSettings& item, int index) {
            // Runs for accepted goals alone, so faces of a filtered-out goal don't enter the list.
            // The index ties the selection to its goal.
            item.ReadFaceSelection(geometryDb, index, list, L"Faces_Keys", true);
        });
    qrd::detail::HandOutFaces(list, faces);
    return eOK;
}

int CProject::GetVolumeGoals(int goalAnalysisKind,
                             const boost::shared_ptr<IQRDGeometryDatabase>& geometryDb,
                             bool onlyKnownBodies,
                             qrd_shared_array<boost::shared_ptr<IQRDVolumeGoal>>& goals,
                             qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    const Section section = FindSection(m_rootSettings, L"Features_Volume_Goal", L"Volume_Goal");
    if (!section.HasItemList()) return eOK;
    qrd::detail::SolverBodyMap map;
    CollectGoals(
        section, goals,
        [&](const CQRDProjectSettings& item) {
            std::vector<CQRDString> ids;
            item.GetStringList(L"BodiesIDs", ids);
            qrd_shared_array<_GUID> guids;
            guids.reserve(ids.size());
            // One GUID is made for each id text, in the same order, so positions in guids match
            // those in ids.
            for (const CQRDString& id : ids)
                guids.push_back(guid_utils::BuildGUIDFromString(id.c_str()));
            qrd_shared_array<double> bodyVolumes;
            qrd::detail::ListPrefixToArray(item, &CQRDProjectSettings::GetDoubleList,
                                           L"BodiesVolumes", bodyVolumes);
            // Made directly and not through BuildFeature, because this constructor also takes the
            // body GUIDs and volumes gathered above.
            return boost::shared_ptr<IQRDVolumeGoal>(
                new CVolumeGoal(item, geometryDb, guids, bodyVolumes, true));
        },
        [&](const IQRDGoal& goal) {
            return qrd::detail::IsGoalForAnalysis(*this, goal, goalAnalysisKind);
        },
        [&](const CQRDProjectSettings& item, int index) {
            item.ReadBodySelection(geometryDb, index, onlyKnownBodies, map);
        });
    qrd::detail::HandOutBodies(map, bodies);
    return eOK;
}

// Works in two passes: the goals are first collected without a filter by kind, then reordered by
// what their formulas name.
int CProject::GetEquationGoals(qrd_shared_array<boost::shared_ptr<IQRDEquationGoal>>& goals) {
    goals.clear();
    const Section section =
        FindSection(m_rootSettings, L"Features_Equation_Goal", L"Equation_Goal");
    CollectGoals(
        section, goals,
        [](const CQRDProjectSettings& item) {
            return BuildFeature<CEquationGoalFeature, IQRDEquationGoal>(
                item, boost::shared_ptr<IQRDGeometryDatabase>());
        },
        [](const IQRDGoal&) { return true; }, [](const CQRDProjectSettings&, int) {});
    if (!section.Present()) return eOK;
    // Goals whose formulas name no goal go first, so that a goal naming
    // another comes after the goals it can rest on.
    std::deque<boost::shared_ptr<IQRDEquationGoal>> ordered;
    // The first pass must be complete here, since a formula may name a goal that stands later in
    // the section. Given A naming nothing, B naming A, and C naming nothing, the queue grows as A,
    // then A B, then C A B.
    for (const boost::shared_ptr<IQRDEquationGoal>& goal : goals) {
        CQRDString formula;
        goal->GetFormula(formula);
        if (NamesAnyGoal(formula, goals)) {
            // Goals that name one keep the section's order among themselves.
            ordered.push_back(goal);
        } else {
            // Adding at the front reverses the order of the goals that name none.
            ordered.push_front(goal);
        }
    }
    // The queue is built apart from goals because the loop above walks that array and NamesAnyGoal
    // searches it. The assignment swaps in the same pointers in their new order.
    goals.assign(ordered.begin(), ordered.end());
    return eOK;
}
