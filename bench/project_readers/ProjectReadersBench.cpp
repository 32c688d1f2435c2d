// The boundary-condition reader over one condition that lists n distinct
// faces, and the face registration alone: the indexed list against a walk of
// a plain list, the way the registration was first written.
#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "features/CBoundaryCondition.h"
#include "foundation/CSolverFace.h"
#include "project/IQRDProjectProperties.h"
#include "project/RegisterSolverFace.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"

namespace {

typedef std::list<boost::shared_ptr<IQRDSlvFace>> WalkedList;

// The reference: find the face by asking every proxy for its id.
void RegisterByWalk(int featureIndex, int faceId, WalkedList& faces) {
    boost::shared_ptr<CSolverFace> proxy;
    for (const boost::shared_ptr<IQRDSlvFace>& face : faces) {
        int id = 0;
        if (face && face->GetId(id) == eOK && id == faceId) {
            proxy = boost::dynamic_pointer_cast<CSolverFace>(face);
            if (!proxy) return;
            break;
        }
    }
    if (!proxy) {
        proxy.reset(new CSolverFace(faceId, true));
        faces.push_back(proxy);
    }
    proxy->AddFeatureIndex(featureIndex);
}

// n distinct face ids in a fixed shuffled order, each met twice (two features).
std::vector<int> FaceIds(int n) {
    std::vector<int> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 1000);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    return ids;
}

template <class List>
std::vector<std::pair<int, std::vector<int32_t>>> View(const List& faces) {
    std::vector<std::pair<int, std::vector<int32_t>>> view;
    for (const auto& face : faces) {
        int id = 0;
        face->GetId(id);
        qrd_shared_array<int32_t> indices;
        face->GetFeatureIndices(indices);
        view.emplace_back(id, std::vector<int32_t>(indices.begin(), indices.end()));
    }
    return view;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void RegisterIndexed(const std::vector<int>& ids, qrd::detail::SolverFaceList& list) {
    const std::set<int> none;
    for (int feature = 0; feature < 2; ++feature)
        for (const int id : ids) RegisterSolverFace(feature, id, none, false, list);
}

void RegisterWalked(const std::vector<int>& ids, WalkedList& list) {
    for (int feature = 0; feature < 2; ++feature)
        for (const int id : ids) RegisterByWalk(feature, id, list);
}

// Above this size the walk is too slow to serve as the check; the expected
// list is then written down directly: every id in input order with 0 and 1.
constexpr std::size_t kLargestWalkedCheck = 10000;

void CheckSameRegistration(const std::vector<int>& ids) {
    qrd::detail::SolverFaceList indexed;
    RegisterIndexed(ids, indexed);
    std::vector<std::pair<int, std::vector<int32_t>>> expected;
    if (ids.size() <= kLargestWalkedCheck) {
        WalkedList walked;
        RegisterWalked(ids, walked);
        expected = View(walked);
    } else {
        for (const int id : ids) expected.push_back({id, {0, 1}});
    }
    if (indexed.size() != ids.size() || View(indexed) != expected)
        Fail("the indexed registration differs from the walk");
}

void BM_RegisterIndexed(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    CheckSameRegistration(ids);
    for (auto _ : state) {
        qrd::detail::SolverFaceList list;
        RegisterIndexed(ids, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_RegisterWalk(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    CheckSameRegistration(ids);
    for (auto _ : state) {
        WalkedList list;
        RegisterWalked(ids, list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

// One "BC" item listing the faces, loaded through the project's entry.
boost::shared_ptr<IQRDProjectProperties> ProjectWithFaces(const std::vector<int>& ids) {
    std::wstring text = L"benchmark task\nversion 1\n<Features_BC index=\"0\">\n<BC index=\"0\">\n";
    text += L"<Name value=\"wall\">\n<FlowConditionsTypes value=\"301\">\n";
    text += L"<Faces_Keys size=\"" + std::to_wstring(ids.size()) + L"\">";
    for (const int id : ids) text += L" " + std::to_wstring(id);
    text += L" </Faces_Keys>\n</BC>\n</Features_BC>\n</settings>\n";
    boost::shared_ptr<IQRDProjectProperties> project = QRDLoadingFromConfig::Instance();
    if (project->LoadFromText(text.c_str()) != 0) Fail("the task text did not load");
    return project;
}

void BM_GetBoundaryConditions(benchmark::State& state) {
    const std::vector<int> ids = FaceIds(static_cast<int>(state.range(0)));
    const boost::shared_ptr<IQRDProjectProperties> project = ProjectWithFaces(ids);
    const boost::shared_ptr<IQRDGeometryDatabase> db = boost::make_shared<FakeGeometryDatabase>();
    {
        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> bcs;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        project->GetBoundaryConditions(db, bcs, faces);
        if (bcs.size() != 1 || faces.size() != ids.size()) Fail("the reader lost faces");
        for (std::size_t i = 0; i < ids.size(); ++i) {
            int id = 0;
            faces[i]->GetId(id);
            if (id != ids[i]) Fail("the reader changed the face order");
        }
    }
    for (auto _ : state) {
        qrd_shared_array<boost::shared_ptr<IQRDBoundaryCondition>> bcs;
        qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> faces;
        project->GetBoundaryConditions(db, bcs, faces);
        benchmark::DoNotOptimize(faces.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_GetBoundaryConditions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The walk is quadratic: 10^5 faces would take minutes per run.
BENCHMARK(BM_RegisterWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
