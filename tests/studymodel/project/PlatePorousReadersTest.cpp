// The perforated-plate, surface-source and zooming readers on faces and the
// porous reader on bodies with the database's porous media.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

#include "features/CPorousFeature.h"
#include "features/CResultsTranslationBC.h"
#include "features/CSource.h"
#include "studymodel/fakes/FakeGeometryDatabase.h"
#include "studymodel/fakes/FakeProject.h"
#include "studymodel/project/ReaderTestSupport.h"

using namespace reader_test;

namespace {

typedef qrd_shared_array<boost::shared_ptr<IQRDSlvFace>> Faces;

// One face reader: its keys and the call, giving the names it handed out.
struct FaceReader {
    const char* name;
    const wchar_t* collection;
    const wchar_t* item;
    std::function<int(CProject&, const boost::shared_ptr<IQRDGeometryDatabase>&,
                      std::vector<std::wstring>&, Faces&)>
        read;
};

template <class I, class Call>
FaceReader Reader(const char* name, const wchar_t* collection, const wchar_t* item, Call call) {
    return {name, collection, item,
            [call](CProject& project, const boost::shared_ptr<IQRDGeometryDatabase>& db,
                   std::vector<std::wstring>& names, Faces& faces) {
                qrd_shared_array<boost::shared_ptr<I>> features;
                features.push_back(boost::shared_ptr<I>());
                const int status = (project.*call)(db, features, faces);
                names = Names(features);
                return status;
            }};
}

const FaceReader kFaceReaders[] = {
    Reader<IQRDPerforatedPlateFeature>("plates", L"PerforatedPlateCollection", L"PerforatedPlate",
                                       &CProject::GetPerforatedPlates),
    Reader<IQRDSurfaceSource>("surface sources", L"SurfaceSourceCollection", L"SurfaceSource",
                              &CProject::GetSurfaceSources),
    Reader<IQRDResultsTranslationBC>("zooming", L"ZoomingBCCollection", L"ZoomingBC",
                                     &CProject::GetZoomingBCs),
};

TEST(FaceFeatureReaders, ItemsShareAFaceAndKeepExcludedListedFaces) {
    const auto db = boost::make_shared<FakeGeometryDatabase>();
    for (const FaceReader& reader : kFaceReaders) {
        SCOPED_TRACE(reader.name);
        const auto project = FakeProject::Create();
        AddSection(project->RootSettings(), reader.collection, reader.item, Shape::kItems,
                   {Named(L"a", {{}, {{L"Faces_Keys", {3}}}, {}, {}}),
                    Named(L"b", {{}, {{L"Faces_Keys", {3, 4}}, {L"Excluded_Faces_Keys", {4}}}, {}, {}})});
        std::vector<std::wstring> names;
        Faces faces;
        ASSERT_EQ(reader.read(*project, db, names, faces), eOK);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"b"}));
        EXPECT_EQ(View(faces), (FaceView{{3, {0, 1}}, {4, {1}}}));
    }
}

TEST(FaceFeatureReaders, SectionShapes) {
    struct Case {
        Shape shape;
        int status;
        std::vector<std::wstring> names;  // a null element passed in
    };
    const Case cases[] = {
        {Shape::kAbsent, eOK, {L"-"}},
        {Shape::kNoItemList, eNotFound, {L"-"}},
        {Shape::kEmptyList, eOK, {}},
    };
    const auto db = boost::make_shared<FakeGeometryDatabase>();
    for (const FaceReader& reader : kFaceReaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << reader.name << ", " << ShapeName(c.shape));
            const auto project = FakeProject::Create();
            AddSection(project->RootSettings(), reader.collection, reader.item, c.shape);
            std::vector<std::wstring> names;
            Faces faces;
            faces.push_back(boost::shared_ptr<IQRDSlvFace>());
            EXPECT_EQ(reader.read(*project, db, names, faces), c.status);
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(faces.size(), c.shape == Shape::kEmptyList ? 0u : 1u);
        }
    }
}

TEST(FaceFeatureReaders, ANullDatabaseBuildsFeaturesWithoutFaces) {
    for (const FaceReader& reader : kFaceReaders) {
        SCOPED_TRACE(reader.name);
        const auto project = FakeProject::Create();
        AddSection(project->RootSettings(), reader.collection, reader.item, Shape::kItems,
                   {Named(L"a", {{}, {{L"Faces_Keys", {3}}}, {}, {}})});
        std::vector<std::wstring> names;
        Faces faces;
        ASSERT_EQ(reader.read(*project, nullptr, names, faces), eOK);
        EXPECT_EQ(names, std::vector<std::wstring>{L"a"});
        EXPECT_TRUE(faces.empty());
    }
}

const wchar_t kKnown[] = L"00000000-0000-0000-0000-0000000000E1";
const wchar_t kStranger[] = L"00000000-0000-0000-0000-0000000000E2";

class PorousFeatures : public ::testing::Test {
protected:
    PorousFeatures() : project(FakeProject::Create()), db(boost::make_shared<FakeGeometryDatabase>()) {
        db->AddBody(Guid(kKnown), {{1, 2}, true, true, 0});
        guids.push_back(CQRDString(L"as passed"));
    }
    void Media(int count) {
        std::vector<CQRDProjectSettings> media;
        for (int i = 0; i < count; ++i)
            media.push_back(Item{{{L"GUID", L"medium-" + std::to_wstring(i)}}, {}, {}, {}}.Node());
        media.push_back(Item{}.Node());  // no "GUID": an empty text
        AddSection(project->RootSettings(), L"DB_PorousMedia", L"PorousMedium", Shape::kItems, media);
    }
    int Read() { return project->GetPorousFeatures(db, features, guids, bodies); }

    boost::shared_ptr<FakeProject> project;
    boost::shared_ptr<FakeGeometryDatabase> db;
    qrd_shared_array<boost::shared_ptr<IQRDPorousFeature>> features;
    qrd_shared_array<CQRDString> guids;
    qrd_shared_array<boost::shared_ptr<IQRDSlvBody>> bodies;
};

std::vector<std::wstring> Texts(const qrd_shared_array<CQRDString>& texts) {
    std::vector<std::wstring> out;
    for (const CQRDString& text : texts) out.emplace_back(text.c_str());
    return out;
}

TEST_F(PorousFeatures, OnlyKnownBodiesUnderEachFeature) {
    Media(2);
    AddSection(project->RootSettings(), L"PorousFeatureCollection", L"PorousFeature", Shape::kItems,
               {Named(L"p0", {{}, {}, {{L"BodiesIDs", {kKnown}}}, {}}),
                Named(L"p1", {{}, {}, {{L"BodiesIDs", {kStranger, kKnown}}}, {}})});
    ASSERT_EQ(Read(), eOK);
    EXPECT_EQ(Names(features), (std::vector<std::wstring>{L"p0", L"p1"}));
    EXPECT_EQ(Texts(guids), (std::vector<std::wstring>{L"medium-0", L"medium-1", L""}));
    ASSERT_EQ(bodies.size(), 1u);
    _GUID guid{};
    bodies[0]->GetGUID(guid);
    EXPECT_TRUE(Same(guid, Guid(kKnown)));
    EXPECT_EQ(Indices(*bodies[0]), (std::vector<int32_t>{0, 1}));
}

TEST_F(PorousFeatures, WithoutItemsTheMediaAreStillHandedOut) {
    Media(3);
    AddSection(project->RootSettings(), L"PorousFeatureCollection", L"PorousFeature",
               Shape::kNoItemList);
    EXPECT_EQ(Read(), eNotFound);
    EXPECT_EQ(Texts(guids), (std::vector<std::wstring>{L"medium-0", L"medium-1", L"medium-2", L""}));
    EXPECT_TRUE(features.empty());
    EXPECT_TRUE(bodies.empty());
}

TEST_F(PorousFeatures, NoFeatureCollectionLeavesEverything) {
    Media(3);
    EXPECT_EQ(Read(), eOK);
    EXPECT_EQ(Texts(guids), std::vector<std::wstring>{L"as passed"});
}

TEST_F(PorousFeatures, AMediumDatabaseThatCannotBeListedGives3) {
    AddSection(project->RootSettings(), L"PorousFeatureCollection", L"PorousFeature", Shape::kItems,
               {Named(L"p0", {{}, {}, {{L"BodiesIDs", {kKnown}}}, {}})});
    for (const Shape shape : {Shape::kAbsent, Shape::kNoItemList, Shape::kEmptyList}) {
        SCOPED_TRACE(ShapeName(shape));
        AddSection(project->RootSettings(), L"DB_PorousMedia", L"PorousMedium", shape);
        EXPECT_EQ(Read(), eFailed);
        EXPECT_TRUE(features.empty());
        EXPECT_TRUE(bodies.empty());
        EXPECT_EQ(Texts(guids), std::vector<std::wstring>{L"as passed"});
    }
}

}  // namespace
