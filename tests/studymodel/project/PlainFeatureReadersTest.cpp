// The readers that only build and hand out one object per item.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "features/CExcelParameter.h"
#include "features/CLed.h"
#include "features/CLocalMeshFeature.h"
#include "features/CNetworkAsmFeature.h"
#include "features/CPorousFeature.h"
#include "features/CROMFeatures.h"
#include "features/CRegion.h"
#include "features/CUNMNA.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

typedef boost::shared_ptr<IQRDGeometryDatabase> Db;
// The dynamic class of every element, "-" for an empty one.
typedef std::vector<std::string> Classes;
typedef std::function<int(FakeProject&, const Db&, Classes&)> Run;

enum class Mode { kReplace, kAppend, kEmptiedThenAppend };

// Calls the reader on an array that holds one empty element.
template <class I, class Call>
Run Reader(Call call) {
    return [call](FakeProject& project, const Db& db, Classes& classes) {
        qrd_shared_array<boost::shared_ptr<I>> out;
        out.push_back({});
        const int status = call(project, db, out);
        classes.clear();
        for (const boost::shared_ptr<I>& element : out)
            classes.push_back(element ? typeid(*element).name() : "-");
        return status;
    };
}

struct Row {
    const char* name;
    const wchar_t* collectionKey;
    const wchar_t* itemKey;
    Mode mode;
    int noItemListStatus;  // absent, an empty list and items always give 0
    const char* builtClass;
    Run run;
};

template <class C>
const char* ClassName() {
    return typeid(C).name();
}

const Row kRows[] = {
    {"membranes", L"MembraneCollection", L"Membrane", Mode::kReplace, 12,
     ClassName<CMembraneFeature>(),
     Reader<IQRDMembrane>([](FakeProject& p, const Db& db, auto& out) { return p.GetMembranes(db, out); })},
    {"peltier elements", L"PeltierElementCollection", L"PeltierElement", Mode::kReplace, 12,
     ClassName<CPeltierElement>(),
     Reader<IQRDPeltierElement>(
         [](FakeProject& p, const Db& db, auto& out) { return p.GetPeltierElements(out, db); })},
    {"rotate regions", L"RotateRegionCollection", L"RotateRegion", Mode::kAppend, 12,
     ClassName<CRotReg>(),
     Reader<IQRDRotationRegion>([](FakeProject& p, const Db&, auto& out) { return p.GetRotateRegions(out); })},
    {"network assemblies", L"Features_Network_Assembly", L"Network_Assembly",
     Mode::kEmptiedThenAppend, 0, ClassName<CNetworkAsmFeature>(),
     Reader<IQRDNetworkAssemblyFeature>(
         [](FakeProject& p, const Db& db, auto& out) { return p.GetNetworkAssemblies(db, out); })},
    {"ROMs", L"Features_PDoF_ROM", L"PDoF_ROM", Mode::kEmptiedThenAppend, 0, ClassName<CPDoFROMFeat>(),
     Reader<IQRDPDoFROMFeature>([](FakeProject& p, const Db& db, auto& out) { return p.GetPDoFROMs(db, out); })},
    {"advanced PCBs", L"AdvancedPCBCollection", L"AdvancedPCB", Mode::kAppend, 12, ClassName<CUNMNA>(),
     Reader<IQRDUNMNA>([](FakeProject& p, const Db&, auto& out) { return p.GetAdvancedPCBs(out); })},
    {"user parameters", L"UserParameterCollection", L"UserParameter", Mode::kAppend, 0,
     ClassName<CExcelParameter>(),
     Reader<IQRDExcelParam>([](FakeProject& p, const Db&, auto& out) { return p.GetUserParameters(out); })},
    {"local meshes", L"Features_Local_Mesh", L"Local_Mesh", Mode::kEmptiedThenAppend, 0,
     ClassName<CLocalMeshFeature>(),
     Reader<IQRDLocalMeshSettings>([](FakeProject& p, const Db& db, auto& out) { return p.GetLocalMeshes(db, out); })},
    {"FEM local meshes", L"Features_FEM_Local_Mesh", L"FEM_Local_Mesh", Mode::kEmptiedThenAppend, 0,
     ClassName<CLocalMeshFeature>(),
     Reader<IQRDLocalMeshSettings>(
         [](FakeProject& p, const Db& db, auto& out) { return p.GetFEMLocalMeshes(db, out); })},
    {"FEM mesh regions", L"Features_FEM_Mesh_Region", L"FEM_Mesh_Region", Mode::kEmptiedThenAppend, 0,
     ClassName<CLocalMeshFeature>(),
     Reader<IQRDLocalMeshSettings>(
         [](FakeProject& p, const Db& db, auto& out) { return p.GetFEMMeshRegions(db, out); })},
    {"EM local meshes", L"Features_EM_Local_Mesh", L"EM_Local_Mesh", Mode::kEmptiedThenAppend, 0,
     ClassName<CLocalMeshFeature>(),
     Reader<IQRDLocalMeshSettings>(
         [](FakeProject& p, const Db& db, auto& out) { return p.GetEMLocalMeshes(db, out); })},
};

// What the array holds after the call: the caller's empty element stays
// unless the mode drops it; n new objects of the row's class.
Classes Expected(const Row& row, Shape shape, std::size_t n) {
    const bool read = shape == Shape::kEmptyList || shape == Shape::kItems;
    Classes classes;
    if (row.mode == Mode::kAppend || (row.mode == Mode::kReplace && !read)) classes.push_back("-");
    for (std::size_t i = 0; shape == Shape::kItems && i < n; ++i) classes.push_back(row.builtClass);
    return classes;
}

TEST(PlainFeatureReaders, StatusAndContentPerModeAndShape) {
    constexpr std::size_t kItems = 3;
    const Db fake = boost::make_shared<FakeGeometryDatabase>();
    for (const Row& row : kRows) {
        for (const Shape shape : {Shape::kAbsent, Shape::kNoItemList, Shape::kEmptyList, Shape::kItems}) {
            const boost::shared_ptr<FakeProject> project = FakeProject::Create();
            std::vector<CQRDProjectSettings> items;
            for (std::size_t i = 0; i < kItems; ++i) items.push_back(Named(L"item" + std::to_wstring(i)));
            AddSection(project->RootSettings(), row.collectionKey, row.itemKey, shape, items);
            Classes classes;
            const int status = row.run(*project, fake, classes);
            EXPECT_EQ(status, shape == Shape::kNoItemList ? row.noItemListStatus : 0)
                << row.name << " / " << ShapeName(shape);
            EXPECT_EQ(classes, Expected(row, shape, kItems)) << row.name << " / " << ShapeName(shape);
        }
    }
}

// An append reader called twice holds every object twice; the others end
// with exactly one call's objects.
TEST(PlainFeatureReaders, ASecondCallWithTheSameArray) {
    const boost::shared_ptr<FakeProject> project = FakeProject::Create();
    AddSection(project->RootSettings(), L"RotateRegionCollection", L"RotateRegion", Shape::kItems,
               {Named(L"a"), Named(L"b")});
    AddSection(project->RootSettings(), L"Features_Local_Mesh", L"Local_Mesh", Shape::kItems,
               {Named(L"m")});
    qrd_shared_array<boost::shared_ptr<IQRDRotationRegion>> regions;
    qrd_shared_array<boost::shared_ptr<IQRDLocalMeshSettings>> meshes;
    for (int call = 0; call < 2; ++call) {
        project->GetRotateRegions(regions);
        project->GetLocalMeshes({}, meshes);
    }
    EXPECT_EQ(Names(regions), (std::vector<std::wstring>{L"a", L"b", L"a", L"b"}));
    EXPECT_EQ(Names(meshes), (std::vector<std::wstring>{L"m"}));
}

}  // namespace
